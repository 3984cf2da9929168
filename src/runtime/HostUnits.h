// A price text in host units (value x 10^7), the one reading that order entry
// checks and order requests share.
#pragma once

#include <cstdint>
#include <string>

#include "common/OrderRecords.h"

namespace runtime {

// Host units of a decimal text in 64 bits; 0 for a text that holds no number
// or does not start with a digit, a point or a minus. Out of the 32-bit range
// the value stays exact.
int64_t HostUnits(const std::string& text);

// A price text's kind, host units, decimals and C-library reading, the one
// reading of it that order checks and requests share.
void ReadPriceText(const std::string& text, ORDER_PRICE_TEXT& out);
void ReadOrderPrices(const ORDER_INFO& order, ORDER_PRICES& out);

}  // namespace runtime
