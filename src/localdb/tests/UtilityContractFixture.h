// A contract record as the utility's tests put it into the common database.
#pragma once

#include <algorithm>
#include <cstring>

#include "localdb/records/CommonRecords.h"
#include "runtime/CUtility.h"

namespace utilitytest {

template <size_t N>
void SetText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

inline ldb_security_info Contract(int32_t token, const char* inst, const char* sym, const char* expiry, int32_t strike,
                                  const char* opt, int16_t decimals, int32_t multiplier) {
    ldb_security_info s{};
    s.token = token;
    s.asset_token = 1;
    SetText(s.instrument_name, inst);
    SetText(s.symbol, sym);
    SetText(s.series, "XX");
    s.expiry_date = CUtility::ExpiryTextToExchTime(expiry);
    s.strike_price = strike;
    SetText(s.option_type, opt);
    s.security_flags = 15;
    s.update_time = token;
    s.price_precision = decimals;
    s.price_multiplier = multiplier;
    s.price_param_3 = token * 3;
    s.price_param_2 = token * 2;
    return s;
}

}  // namespace utilitytest
