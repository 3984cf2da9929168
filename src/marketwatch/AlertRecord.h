// A price alert as the user's alert file stores it: a raw 48-byte
// little-endian record, with the limits of the set and the names and colours
// its conditions and severities show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

struct ALERT {
    int16_t market_type;     // book-type index; -1: none chosen, matches nothing
    uint8_t pad0[2];
    int32_t token;
    int32_t enabled;
    int16_t condition;       // 0-5, see kAlertConditions
    uint8_t pad1[2];
    double percentage;       // conditions 1, 3, 5
    int32_t trigger_value;   // conditions 0-3 a price in host units, 4-5 a quantity
    int16_t severity;        // 0 HIGH, 1 MEDIUM, 2 LOW
    uint8_t pad2[2];
    int32_t warning_sound;
    int32_t one_time;
    int16_t auto_close_secs; // 0: the pop-up stays until closed
    uint8_t pad3[2];
    uint8_t reserved[4];
};
static_assert(sizeof(ALERT) == 48);
static_assert(offsetof(ALERT, market_type) == 0 && offsetof(ALERT, token) == 4 && offsetof(ALERT, enabled) == 8);
static_assert(offsetof(ALERT, condition) == 12 && offsetof(ALERT, percentage) == 16);
static_assert(offsetof(ALERT, trigger_value) == 24 && offsetof(ALERT, severity) == 28);
static_assert(offsetof(ALERT, warning_sound) == 32 && offsetof(ALERT, one_time) == 36);
static_assert(offsetof(ALERT, auto_close_secs) == 40 && offsetof(ALERT, reserved) == 44);

namespace alerts {

constexpr int kMaxAlerts = 50;
constexpr int kMaxEnabled = 10;
constexpr int kConditionCount = 6;

inline constexpr std::array<const char*, kConditionCount> kConditionTexts = {
    "LTP >= Trigger Price",
    "LTP >= % of Trigger Price",
    "LTP <= Trigger Price",
    "LTP <= % of Trigger Price",
    "Traded Quantity >= Trigger Quantity",
    "Traded Quantity >= % of Trigger Quantity",
};
inline constexpr std::array<const char*, 3> kSeverityNames = {"HIGH", "MEDIUM", "LOW"};

// The condition's text; empty outside 0-5 (such an alert never fires).
inline const char* ConditionText(int condition) {
    return condition >= 0 && condition < kConditionCount ? kConditionTexts[condition] : "";
}
// The severity's name; empty outside 0-2.
inline const char* SeverityName(int severity) { return severity >= 0 && severity < 3 ? kSeverityNames[severity] : ""; }

struct SEVERITY_LOOK {
    COLORREF text;
    COLORREF back;
    const char* sound;  // below market 0's data folder
};
inline SEVERITY_LOOK SeverityLook(int severity) {
    switch (severity) {
    case 0: return {RGB(255, 255, 0), RGB(255, 0, 0), "\\Sound\\high.wav"};
    case 1: return {RGB(0, 255, 255), RGB(0, 0, 255), "\\Sound\\medium.wav"};
    case 2: return {RGB(255, 255, 0), RGB(0, 155, 30), "\\Sound\\low.wav"};
    default: return {RGB(0, 255, 0), RGB(255, 255, 0), "\\Sound\\low.wav"};
    }
}

// A derivatives contract (token above 1000) has prices in units of 10^-7;
// a security's are hundredths.
inline bool IsDerivative(int32_t token) { return token > 1000; }
inline double PriceScale(int32_t token) { return IsDerivative(token) ? 10000000.0 : 100.0; }

}  // namespace alerts
