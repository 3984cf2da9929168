// The texts of the stored settings values: a volatility (percent x 10,000) and
// a rate (percent x 100) shown with their decimals and read back from what
// was typed, and the typing filters run over an edit control.
#pragma once

#include <cstdint>
#include <string>

#include "options/RateInputFilters.h"
#include "platform/base/WinTypes.h"

namespace options {

constexpr int kVolatilityDecimals = 4;
constexpr int kRateDecimals = 2;

// "12.5000" for 125000 with 4 decimals, in the terminal's number format.
std::string ScaledText(int32_t value, int decimals);
// The whole part of the typed decimal times 10^decimals (truncated, never
// rounded: "12.3456" with 4 gives 123456, "6.505" with 2 gives 650); 0 for
// a text that holds no number ("", ".").
int32_t ScaledValue(const std::string& text, int decimals);

// Runs a filter over an edit after a change of its text and writes back
// what it changed (text and caret).
using TypingFilter = EditText (*)(const EditText&);
void FilterEdit(HWND edit, TypingFilter filter);

}  // namespace options
