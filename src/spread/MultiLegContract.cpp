/*
 * Turns the expiry and strike texts of a leg into the numbers its record holds, and fills that
 * record from a request's texts through the same two conversions.
 */
#include "spread/MultiLegContract.h"

#include <cstdlib>

#include "common/OrderRecords.h"
#include "runtime/CUtility.h"

namespace multileg {

int32_t ExpiryOf(const std::string& text) {
    int16_t parts[3] = {1980, 1, 1};
    const std::string day = text.substr(0, 11);
    const int32_t t = CUtility::DateTimeTextToExchTime(parts, day.c_str(), nullptr, nullptr);
    // A text that gives no date stays 0: adding the time of day to it would make it look like a
    // real expiry.
    return t > 0 ? CUtility::AddExpiryTimeOfDay(t) : 0;
}

int32_t StrikeOf(const std::string& text) {
    if (text.empty()) return -1;
    std::string implied = text;
    CUtility::ToImpliedDecimalText(implied);
    return static_cast<int32_t>(std::strtol(implied.c_str(), nullptr, 10));
}

void FillLegContract(SPREAD_ENTRY_LEG& leg, const std::string& instrument, const std::string& symbol,
                     const std::string& expiry, const std::string& strike, const std::string& optionType) {
    Copy(leg.instrument_name, instrument);
    Copy(leg.symbol, symbol);
    leg.expiry = ExpiryOf(expiry);
    leg.strike = StrikeOf(strike);
    Copy(leg.option_type, optionType.empty() ? "XX" : optionType);
    leg.entry_ca_level = 99;
}

}  // namespace multileg
