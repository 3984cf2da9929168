// The six fields that name a contract (instrument, symbol, series, expiry,
// strike and option type), copied between the keys and records that carry
// them under these names. Each text takes the width of the field it goes
// into, which is never wider than the one it comes from.
#pragma once

#include <cstring>

namespace contract {

template <typename To, typename From>
void CopyFields(To& to, const From& from) {
    static_assert(sizeof to.instrument_name <= sizeof from.instrument_name && sizeof to.symbol <= sizeof from.symbol &&
                      sizeof to.series <= sizeof from.series && sizeof to.option_type <= sizeof from.option_type,
                  "a contract's text is copied into a field no wider than its own");
    std::memcpy(to.instrument_name, from.instrument_name, sizeof to.instrument_name);
    std::memcpy(to.symbol, from.symbol, sizeof to.symbol);
    std::memcpy(to.series, from.series, sizeof to.series);
    to.expiry_date = from.expiry_date;
    to.strike_price = from.strike_price;
    std::memcpy(to.option_type, from.option_type, sizeof to.option_type);
}

}  // namespace contract
