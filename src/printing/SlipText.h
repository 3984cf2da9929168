// The texts every slip family prints: fields copied from records, times,
// dates, prices and the common words.
#pragma once

#include <cstdint>
#include <string>

#include "common/FieldText.h"
#include "runtime/TextPrintf.h"

namespace sliptext {

// Copies up to count bytes into field (size bytes, zeroed first), dropping
// control bytes and DEL, stops at a NUL, always terminates within the field
// and cuts trailing blanks.
void CopyText(char* field, size_t size, const char* from, size_t count);
template <size_t N>
void CopyText(char (&field)[N], const char* from, size_t count) {
    CopyText(field, N, from, count);
}
template <size_t N>
void CopyText(char (&field)[N], const uint8_t* from, size_t count) {
    CopyText(field, N, reinterpret_cast<const char*>(from), count);
}

// As CopyText, keeping trailing blanks.
void CopyTextKeepBlanks(char* field, size_t size, const char* from, size_t count);
template <size_t N>
void CopyTextKeepBlanks(char (&field)[N], const uint8_t* from, size_t count) {
    CopyTextKeepBlanks(field, N, reinterpret_cast<const char*>(from), count);
}

// A terminated field as a string (never past its size).
using localdb::FieldText;

// Derivatives prices and strikes are in units of 10^-7.
constexpr double kCdPriceScale = 10000000.0;

using runtime::Printf;

// "HH:MM:SS" of an exchange time.
std::string TimeText(int32_t t);
// DDMONYYYY of an exchange time; 0 is today by the host clock.
std::string DateText(int32_t t);
// The date part of an exchange date-time (an expiry); empty for 0, which
// means no expiry was given (not the day the exchange time starts).
std::string ExpiryText(int32_t t);
// A derivatives price (units of 10^-7) with the symbol's decimals, width 3.
std::string CdPrice(int32_t value, const std::string& symbol);
// The same with the decimals given.
std::string CdPriceWith(int32_t value, int decimals);
// The symbol's price decimals (7 when unknown).
int PriceDecimals(const std::string& symbol);
// A capital-market price (hundredths) as "%.2f".
std::string CmPrice(int32_t value);

// 1 "BUY", any other value "SELL".
const char* BuySellWord(int buySell);
// 1-7 "RL".."AU"; any other book type empty.
const char* BookTypeWord(int bookType);
// 1 "CLI", 2 "PRO", else empty.
const char* ProClientWord(int proClient);
// "O" "OPEN", else "CLOSE".
const char* OpenCloseWord(char c);
// "U" "UNCOVERED", else "COVERED".
const char* CoverWord(char c);

// A quantity of 0 is "None ".
std::string QuantityOrNone(int32_t quantity);

}  // namespace sliptext
