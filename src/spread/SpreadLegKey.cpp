#include "spread/SpreadLegKey.h"

#include <cstdlib>

#include "runtime/CUtility.h"

namespace spread {

int32_t LegExpiry(const INQ_CRITERIA_LEG& leg) {
    int16_t parts[3] = {1980, 1, 1};
    const std::string date = FieldText(leg.expiry_date);
    return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, date.c_str(), nullptr, nullptr));
}

bool IsFuturesLeg(const INQ_CRITERIA_LEG& leg) { return FieldText(leg.strike_price) == "-1"; }

int32_t LegStrike(const INQ_CRITERIA_LEG& leg) {
    if (IsFuturesLeg(leg)) return -1;
    std::string text = FieldText(leg.strike_price);
    CUtility::ToImpliedDecimalText(text);
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace spread
