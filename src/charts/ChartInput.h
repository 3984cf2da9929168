// What the security chart dialog lets be typed into its interval and expiry
// fields, and how it checks the fields before a request: each check names
// the message to show and the field that takes the focus.
#pragma once

#include <cstdint>
#include <string>

namespace charts {

// The chart dialog's fields that a check can point at.
enum ChartField : int {
    kFieldNone = 0,
    kFieldInstrument = 1047,
    kFieldSymbol = 1040,
    kFieldExpiry = 1211,
    kFieldStrike = 1043,
    kFieldStart = 1188,
    kFieldEnd = 1189,
};

struct FIELD_FAULT {
    std::string text;  // empty: nothing wrong
    int field = kFieldNone;
    bool ok() const { return text.empty(); }
};

// A field's text after a rule removed the character before the caret or
// put a ':' in.
struct TYPED_TEXT {
    std::string text;
    int caret = 0;
};

// "HH:MM": digits at 1-2 and 4-5, hours to 23, minutes' first digit to 5; a
// digit typed third gets its ':' put before it.
TYPED_TEXT ApplyTimeTyping(const std::string& text, int caret);
// "DDMMMYYYY": digits at 1-2 and 6-9, letters at 3-5.
TYPED_TEXT ApplyDateTyping(const std::string& text, int caret);
// "MMMYYYY": letters at 1-3, digits at 4-7.
TYPED_TEXT ApplyExpiryTyping(const std::string& text, int caret);

// The required fields, in the dialog's order; strikeNeeded for options.
FIELD_FAULT CheckRequired(const std::string& symbol, const std::string& expiry, const std::string& strike,
                          bool strikeNeeded, const std::string& start, const std::string& end);

// A Day interval "HH:MM" to "HH:MM"; equal times pass.
FIELD_FAULT CheckDayInterval(const std::string& start, const std::string& end);
// A Historical interval of two dates up to today (the exchange time of 14:30
// of today, as the dates are compared);
// the start must lie before the end. The dates as exchange times of 14:30
// go to startTime and endTime.
FIELD_FAULT CheckHistoricalInterval(const std::string& start, const std::string& end, int32_t today,
                                    int32_t& startTime, int32_t& endTime);

// The message for a contract field CheckContractFields named.
FIELD_FAULT ContractFault(char wrong);

// Hours and minutes of a checked "HH:MM".
inline int TimeHours(const std::string& t) { return (t[0] - '0') * 10 + (t[1] - '0'); }
inline int TimeMinutes(const std::string& t) { return (t[3] - '0') * 10 + (t[4] - '0'); }

}  // namespace charts
