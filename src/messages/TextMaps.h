// The formatter's two text tables: host error code to text, reason code to
// word. Filled once at construction and only read afterwards.
#pragma once

#include <unordered_map>

using CTextMap = std::unordered_map<int, const char*>;
