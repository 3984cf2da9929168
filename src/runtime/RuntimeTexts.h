#pragma once
// String-table texts that the runtime helpers look up by id.

#include "platform/base/WinTypes.h"

namespace runtime {

const char* Text(UINT id);              // "" when the table has no such text
const char* MonthAbbrev(int month);     // "JAN".."DEC" for 1..12, "" otherwise
int MonthFromAbbrev(const char* text);  // 1..12 when text starts with a month name as stored, else 0

}  // namespace runtime
