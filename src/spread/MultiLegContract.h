// A leg's contract as the multi-leg form and its requests read it: the expiry
// and strike from their texts, and a leg filled from a request's contract.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

struct SPREAD_ENTRY_LEG;

namespace multileg {

// Text into a fixed field, cut to leave its terminator.
template <size_t N>
void Copy(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// The expiry time of a "DD-MMM-YYYY" text (its first 11 characters); 0 when it reads as none.
int32_t ExpiryOf(const std::string& text);
// The strike in implied decimals; -1 for an empty text.
int32_t StrikeOf(const std::string& text);

// A request's contract into a leg: names, expiry, strike, option type ("XX"
// for none) and the leg's level.
void FillLegContract(SPREAD_ENTRY_LEG& leg, const std::string& instrument, const std::string& symbol,
                     const std::string& expiry, const std::string& strike, const std::string& optionType);

}  // namespace multileg
