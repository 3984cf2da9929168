// The chart dialog's typing rules and its checks of the fields before a
// request, one case per message.
#include <gtest/gtest.h>

#include <string>

#include "charts/ChartInput.h"
#include "runtime/CUtility.h"

namespace {

using namespace charts;

// Types the text one character at a time at the end, as the field's update
// notifications see it.
std::string Type(TYPED_TEXT (*rule)(const std::string&, int), const std::string& keys) {
    // The rule sees the text after every key, with the caret at its end, and its answer is what
    // the next key is added to. A refused character is therefore gone before the next one arrives.
    std::string text;
    for (char ch : keys) {
        text.push_back(ch);
        text = rule(text, static_cast<int>(text.size())).text;
    }
    return text;
}

TEST(ChartTyping, Times) {
    // The colon may be typed or left out. It is not added right after the hour, as "1a2" ends as
    // "12"; it comes with a later key.
    EXPECT_EQ(Type(ApplyTimeTyping, "0930"), "09:30");
    EXPECT_EQ(Type(ApplyTimeTyping, "09:30"), "09:30");
    EXPECT_EQ(Type(ApplyTimeTyping, "2359"), "23:59");
    EXPECT_EQ(Type(ApplyTimeTyping, "24"), "2");  // 4 after a 2 is refused
    EXPECT_EQ(Type(ApplyTimeTyping, "3"), "");
    EXPECT_EQ(Type(ApplyTimeTyping, "1790"), "17:0");  // 9 cannot start the minutes: ':' then refused
    // A full time has five characters, so the 5 is dropped.
    EXPECT_EQ(Type(ApplyTimeTyping, "12:345"), "12:34");
    EXPECT_EQ(Type(ApplyTimeTyping, "1a2"), "12");
    // The caret stands behind the x at 2; taking the x out moves it back by one, to 1.
    const TYPED_TEXT mid = ApplyTimeTyping("1x2", 2);  // typed in the middle: removed, caret kept
    EXPECT_EQ(mid.text, "12");
    EXPECT_EQ(mid.caret, 1);
}

TEST(ChartTyping, DatesAndExpiries) {
    EXPECT_EQ(Type(ApplyDateTyping, "29AUG2008"), "29AUG2008");
    // The A is refused where the day's second digit belongs, and the final 1 because nine
    // characters are already there.
    EXPECT_EQ(Type(ApplyDateTyping, "2A9AUG20081"), "29AUG2008");
    EXPECT_EQ(Type(ApplyExpiryTyping, "APR2025"), "APR2025");
    // The leading 4 and the 1 inside the month are refused, as letters belong there; the last 5
    // would be an eighth character.
    EXPECT_EQ(Type(ApplyExpiryTyping, "4AP1R20255"), "APR2025");
}

TEST(ChartChecks, RequiredFieldsInOrder) {
    struct Case {
        std::string symbol, expiry, strike;
        bool strikeNeeded;
        std::string start, end, text;
        int field;
    } cases[] = {
        {"", "", "", true, "", "", "Please Enter Symbol", kFieldSymbol},
        {"USDINR", "", "", true, "", "", "Please Enter Expiry Date", kFieldExpiry},
        {"USDINR", "APR2025", "", true, "", "", "Please Enter Strike Price", kFieldStrike},
        {"USDINR", "APR2025", "", false, "", "", "Please Enter Start Time/Date", kFieldStart},
        {"USDINR", "APR2025", "", false, "09:00", "", "Please Enter End Time/Date", kFieldEnd},
        {"USDINR", "APR2025", "", false, "09:00", "17:00", "", kFieldNone},
    };
    // Rows fill in one field more at a time, so the first empty field decides the message. Rows
    // three and four differ only in strikeNeeded: without it the empty strike is passed over and
    // the start is reported.
    for (const Case& k : cases) {
        const FIELD_FAULT f = CheckRequired(k.symbol, k.expiry, k.strike, k.strikeNeeded, k.start, k.end);
        EXPECT_EQ(f.text, k.text);
        EXPECT_EQ(f.field, k.field) << k.text;
    }
}

TEST(ChartChecks, DayIntervals) {
    struct Case {
        std::string start, end, text;
        int field;
    } cases[] = {
        {"09:0", "17:00", "Enter Complete Start Time in HH:MM format", kFieldStart},
        {"09:00", "17:0", "Enter Complete End Time in HH:MM format", kFieldEnd},
        {"24:00", "17:00", "Hour should be in the Range 0 to 23", kFieldStart},
        {"09:00", "25:00", "Hour should be in the Range 0 to 23", kFieldEnd},
        {"09:60", "17:00", "Minute should be in the Range 0 to 59", kFieldStart},
        {"09:00", "17:70", "Minute should be in the Range 0 to 59", kFieldEnd},
        {"17:01", "17:00", "Start Time should be less than End Time", kFieldStart},
        {"17:00", "17:00", "", kFieldNone},
        {"09:00", "17:00", "", kFieldNone},
    };
    // Completeness comes first, then the ranges, then the order of the two times. "09:0" fails for
    // its length, "09:60" is long enough and fails for its minutes. Equal times pass, but 17:01 to
    // 17:00 does not.
    for (const Case& k : cases) {
        const FIELD_FAULT f = CheckDayInterval(k.start, k.end);
        EXPECT_EQ(f.text, k.text) << k.start << "-" << k.end;
        EXPECT_EQ(f.field, k.field) << k.start << "-" << k.end;
    }
}

TEST(ChartChecks, HistoricalIntervals) {
    // A fixed current date keeps the results the same on whatever day the test runs.
    const int32_t today = CUtility::ExpiryTextToExchTime("15MAR2026");
    struct Case {
        std::string start, end, text;
        int field;
    } cases[] = {
        {"29AUG200", "15MAR2026", "Enter Complete Start Date in DDMMMYYYY format", kFieldStart},
        {"29AUG2008", "15MAR202", "Enter Complete End Date in DDMMMYYYY format", kFieldEnd},
        {"31FEB2008", "15MAR2026", "Enter Valid Start Date", kFieldStart},
        {"29AUG2008", "15XYZ2026", "Enter Valid End Date", kFieldEnd},
        {"16MAR2026", "16MAR2026", "Start Date should not be greater than Current Date", kFieldStart},
        {"29AUG2008", "16MAR2026", "End Date should not be greater than Current Date", kFieldEnd},
        {"15MAR2026", "15MAR2026", "Start Date should be less than End Date", kFieldStart},
        {"14MAR2026", "01MAR2026", "Start Date should be less than End Date", kFieldStart},
        {"29AUG2008", "15MAR2026", "", kFieldNone},
    };
    // The comparison with today comes before the one between the dates: 16MAR2026 twice is
    // reported as past today, not as equal. 15MAR2026 twice gets through that check, since today
    // itself is allowed, and then fails because the start must be earlier, unlike the day
    // intervals. 31FEB2008 has its full length but is no date.
    for (const Case& k : cases) {
        // Set to 0 again for each case, so nothing carries over from the one before.
        int32_t from = 0, to = 0;
        const FIELD_FAULT f = CheckHistoricalInterval(k.start, k.end, today, from, to);
        // The intervals are printed on failure because several rows share one message.
        EXPECT_EQ(f.text, k.text) << k.start << "-" << k.end;
        EXPECT_EQ(f.field, k.field) << k.start << "-" << k.end;
    }
}

}  // namespace
