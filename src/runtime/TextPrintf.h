// A printf-style text as a string, for the writers of slips, logs and
// exported lines that build their lines piece by piece.
#pragma once

#include <string>

namespace runtime {

// The formatted text, cut to 511 characters.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace runtime
