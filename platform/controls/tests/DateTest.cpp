/*
 * Checks date formatting, parsing and arithmetic as plain functions, then the month calendar and
 * the date picker as live windows. The window tests share a fixture whose parent handler records
 * each notification code, and the date carried by a change, so that a user's change can be told
 * from one the program made. Within a test, each key press starts from the date the one before it
 * left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/DateMath.h"
#include "platform/controls/KeyCodes.h"
#include "test-support/WindowText.h"

namespace {

using testsupport::WindowText;

using namespace ctltest;
using platform::controls::MakeDate;
namespace vk = platform::controls::vk;

SYSTEMTIME At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    SYSTEMTIME st = MakeDate(y, mo, d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    return st;
}
// Seconds are left out, so they take no part in comparisons made through this text. Even with each
// field at 65535 the result has 29 characters and fits the buffer.
std::string Ymd(const SYSTEMTIME& st) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
    return buf;
}

TEST(DateFormat, RoundTripsThroughCustomFormats) {
    struct Case {
        const char* format;
        SYSTEMTIME st;
        const char* text;
    };
    // Quoted text in a format is literal, as in 'th of'. The two-digit year 49 has to be read back
    // as 2049, and 03:30 PM as hour 15. Rows whose format lacks the date or the year use those of
    // 18 December 2026, to match the seed that parsing starts from.
    const Case cases[] = {
        {"ddMMMyyyy", At(2026, 12, 18), "18Dec2026"},
        {"ddMMMyyyy", At(2000, 2, 29), "29Feb2000"},
        {"dd/MM/yyyy", At(2027, 1, 5), "05/01/2027"},
        {"HH:mm", At(2026, 12, 18, 9, 5), "09:05"},
        {"dd MMMM yyyy", At(2026, 9, 30), "30 September 2026"},
        {"d-M-yy", At(2049, 3, 7), "7-3-49"},
        {"hh:mm tt", At(2026, 12, 18, 15, 30), "03:30 PM"},
        {"ddd dd'th of' MMM", At(2026, 12, 18), "Fri 18th of Dec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(platform::controls::FormatDateTime(c.st, c.format), c.text);
        SYSTEMTIME back = At(2026, 12, 18);  // fields the format lacks come from here
        ASSERT_TRUE(platform::controls::ParseDateTime(c.text, c.format, back));
        EXPECT_EQ(back.wDay, c.st.wDay);
        EXPECT_EQ(back.wMonth, c.st.wMonth);
        EXPECT_EQ(back.wYear, c.st.wYear);
        EXPECT_EQ(back.wHour, c.st.wHour);
        EXPECT_EQ(back.wMinute, c.st.wMinute);
    }
    SYSTEMTIME st = At(2026, 12, 18);
    // The refusals cover a day past the month's end, an unknown month name, two year digits where
    // four are due, 29 February outside a leap year and a trailing character. They share one st,
    // so a partial write by any of them shows in the check after the loop.
    for (const char* bad : {"32Dec2026", "18Dex2026", "18Dec26", "29Feb2027", "18Dec2026x", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(platform::controls::ParseDateTime(bad, "ddMMMyyyy", st));
    }
    EXPECT_EQ(Ymd(st), "2026-12-18 00:00");  // untouched by the failures
}

TEST(DateMath, CalendarArithmetic) {
    EXPECT_EQ(Ymd(platform::controls::AddDays(At(2026, 12, 31), 1)), "2027-01-01 00:00");
    EXPECT_EQ(Ymd(platform::controls::AddDays(At(2024, 3, 1), -1)), "2024-02-29 00:00");
    // There is no 31 February, so the day is cut back to the month's last, the 28th in 2027.
    EXPECT_EQ(Ymd(platform::controls::AddMonths(At(2027, 1, 31), 1)), "2027-02-28 00:00");
    EXPECT_EQ(Ymd(platform::controls::AddMonths(At(2026, 12, 15), -12)), "2025-12-15 00:00");
    EXPECT_EQ(platform::controls::DayOfWeek(2026, 12, 18), 5);  // a Friday
    // Days of the week count from Sunday as 0, so this Thursday is 4.
    EXPECT_EQ(platform::controls::DayOfWeek(1970, 1, 1), 4);
}

struct DateFixture : ::testing::Test {
    ServicesScope services;
    Parent parent{400, 300};
    std::vector<UINT> codes;
    std::vector<SYSTEMTIME> changes;
    void SetUp() override {
        platform::controls::RegisterCommonControlClasses();
        parent.onNotify = [this](NMHDR* hdr) -> LRESULT {
            codes.push_back(hdr->code);
            // The header is the first member of the larger structure, and its code tells which
            // structure that is, so the cast has to follow the test of the code.
            if (hdr->code == DTN_DATETIMECHANGE) changes.push_back(reinterpret_cast<NMDATETIMECHANGE*>(hdr)->st);
            if (hdr->code == MCN_SELCHANGE) changes.push_back(reinterpret_cast<NMSELCHANGE*>(hdr)->stSelStart);
            return 0;
        };
    }
    // codes and changes are declared after parent and so destroyed before it. Without this line, a
    // notification sent while the parent goes away would reach vectors that no longer exist.
    void TearDown() override { parent.onNotify = nullptr; }
    static SYSTEMTIME Sel(HWND cal) {
        SYSTEMTIME st{};
        SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
        return st;
    }
    // A function that returns a value cannot use ASSERT, so a wrong reply is recorded as a failure
    // and the date, zero unless filled in, is still returned.
    static SYSTEMTIME Picked(HWND dtp) {
        SYSTEMTIME st{};
        EXPECT_EQ(SendMessage(dtp, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
        return st;
    }
};

TEST_F(DateFixture, CalendarKeysStepAcrossMonthAndYearEnds) {
    HWND cal = parent.Make(MONTHCAL_CLASS, "", 0, 10, 10, 0, 0, 1);
    ASSERT_NE(cal, nullptr);
    // Made without a size, it takes the size it needs.
    RECT need{}, have{};
    SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    GetClientRect(cal, &have);
    EXPECT_GE(have.right, need.right);
    EXPECT_GE(have.bottom, need.bottom);
    EXPECT_GT(need.right, 150);

    SYSTEMTIME start = At(2026, 12, 31);
    ASSERT_TRUE(SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&start)));
    EXPECT_TRUE(codes.empty());  // setting it is not a user's change
    struct Step {
        UINT key;
        bool ctrl;
        const char* expect;
    };
    // Arrows move by a day or a week, the Page keys by a month, or by a year with Ctrl. From 31
    // January, Page Down is cut back to 28 February. End on the 28th changes nothing, so eleven
    // keys give ten notifications.
    const Step steps[] = {
        {vk::kRight, false, "2027-01-01 00:00"}, {vk::kLeft, false, "2026-12-31 00:00"},
        {vk::kDown, false, "2027-01-07 00:00"},  {vk::kUp, false, "2026-12-31 00:00"},
        {vk::kNext, false, "2027-01-31 00:00"},  {vk::kNext, false, "2027-02-28 00:00"},
        {vk::kPrior, true, "2026-02-28 00:00"},  {vk::kEnd, false, "2026-02-28 00:00"},
        {vk::kHome, false, "2026-02-01 00:00"},  {vk::kPrior, false, "2026-01-01 00:00"},
        {vk::kLeft, false, "2025-12-31 00:00"},
    };
    for (const Step& s : steps) {
        services.services.SetKeyDown(vk::kControl, s.ctrl);
        Key(cal, s.key);
        EXPECT_EQ(Ymd(Sel(cal)), s.expect);
    }
    services.services.SetKeyDown(vk::kControl, false);
    // One notification per change; End on the last day changed nothing.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), MCN_SELCHANGE), 10);
    EXPECT_EQ(Ymd(changes.back()), "2025-12-31 00:00");

    // A range keeps the selection inside it.
    SYSTEMTIME range[2] = {At(2025, 12, 1), At(2026, 1, 10)};
    SendMessage(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    // A month on from 31 December 2025 would be 31 January, past the maximum, so the selection
    // stops at 10 January and the second press leaves it there.
    Key(cal, vk::kNext);
    Key(cal, vk::kNext);
    EXPECT_EQ(Ymd(Sel(cal)), "2026-01-10 00:00");
    SYSTEMTIME outside = At(2027, 1, 1);
    EXPECT_FALSE(SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&outside)));
}

TEST_F(DateFixture, CalendarKeepsReportingToItsFirstParent) {
    HWND cal = parent.Make(MONTHCAL_CLASS, "", WS_BORDER, 10, 10, 0, 0, 1005);
    Parent other(300, 300);
    std::vector<UINT> otherCodes;
    other.onNotify = [&](NMHDR* hdr) -> LRESULT {
        otherCodes.push_back(hdr->code);
        return 0;
    };
    SetParent(cal, other.hwnd());  // moved so that it is not clipped, as a popup under an edit is
    RECT need{};
    SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    const int x = need.right / 2, y = need.bottom / 2 + 5;  // a day in the grid
    DoubleClick(cal, x, y);
    EXPECT_NE(std::find(codes.begin(), codes.end(), MCN_SELECT), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), NM_DBLCLK), codes.end());
    EXPECT_TRUE(otherCodes.empty());
    // The handler refers to otherCodes, which is destroyed before other, so it is removed while
    // both are alive.
    other.onNotify = nullptr;
    DestroyWindow(cal);
}

TEST_F(DateFixture, PickerCustomFormatFieldsAndText) {
    HWND dtp = parent.Make(DATETIMEPICK_CLASS, "", 0, 10, 10, 120, 22, 2);
    ASSERT_NE(dtp, nullptr);
    SendMessage(dtp, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("ddMMMyyyy"));
    SYSTEMTIME st = At(2026, 12, 31);
    ASSERT_TRUE(SendMessage(dtp, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
    EXPECT_EQ(WindowText(dtp), "31Dec2026");
    EXPECT_TRUE(changes.empty());
    SetFocus(dtp);

    // Fields step and wrap on their own: the day after 31 is the 1st of the same month.
    Key(dtp, vk::kUp);
    EXPECT_EQ(WindowText(dtp), "01Dec2026");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(Ymd(changes[0]), "2026-12-01 00:00");
    Key(dtp, vk::kRight);  // month
    // December wraps to January and the year stays 2026, since a field does not carry into the
    // next.
    Key(dtp, vk::kUp);
    EXPECT_EQ(WindowText(dtp), "01Jan2026");
    Key(dtp, vk::kRight);  // year
    Key(dtp, vk::kDown);
    EXPECT_EQ(WindowText(dtp), "01Jan2025");
    Key(dtp, vk::kLeft);
    Key(dtp, vk::kLeft);  // back to the day: typed digits fill it
    // Two digits complete the day, and the picker then moves on to the month by itself, which is
    // why the Up below changes the month.
    Type(dtp, "29");
    EXPECT_EQ(WindowText(dtp), "29Jan2025");
    Key(dtp, vk::kUp);  // now on the month: February has no 29th in 2025
    EXPECT_EQ(WindowText(dtp), "28Feb2025");

    // The text in the picker's own format round-trips.
    const std::string shown = WindowText(dtp);
    SetWindowText(dtp, "05Mar2027");
    EXPECT_EQ(Ymd(Picked(dtp)), "2027-03-05 00:00");
    SetWindowText(dtp, shown.c_str());
    EXPECT_EQ(Ymd(Picked(dtp)), "2025-02-28 00:00");
    EXPECT_FALSE(SetWindowText(dtp, "nonsense"));
    EXPECT_EQ(WindowText(dtp), "28Feb2025");

    SYSTEMTIME bad = At(2026, 2, 30);
    EXPECT_FALSE(SendMessage(dtp, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
    EXPECT_FALSE(SendMessage(dtp, DTM_SETSYSTEMTIME, GDT_NONE, 0));  // only with DTS_SHOWNONE
}

TEST_F(DateFixture, PickerTimeWithUpDown) {
    HWND dtp = parent.Make(DATETIMEPICK_CLASS, "", DTS_UPDOWN | DTS_TIMEFORMAT, 10, 10, 80, 22, 3);
    SendMessage(dtp, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("HH:mm"));
    SYSTEMTIME st = At(2026, 12, 18, 23, 59);
    SendMessage(dtp, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    EXPECT_EQ(WindowText(dtp), "23:59");
    Key(dtp, vk::kRight);
    Key(dtp, vk::kUp);
    EXPECT_EQ(WindowText(dtp), "23:00");  // minutes wrap without carrying into the hour
    // The up-down pair steps the current field.
    Click(dtp, 80 - 8, 5);
    EXPECT_EQ(WindowText(dtp), "23:01");
    // In the 22-pixel height, y = 5 hits the upper button and y = 17 the lower. Two presses take
    // 23:01 to 23:00 and then, wrapping within the minutes, to 23:59.
    Click(dtp, 80 - 8, 17);
    Click(dtp, 80 - 8, 17);
    EXPECT_EQ(WindowText(dtp), "23:59");
    EXPECT_EQ(Ymd(Picked(dtp)), "2026-12-18 23:59");
    EXPECT_EQ(SendMessage(dtp, DTM_GETMONTHCAL, 0, 0), 0);
    Key(dtp, vk::kF4);  // no calendar for a time
    EXPECT_EQ(SendMessage(dtp, DTM_GETMONTHCAL, 0, 0), 0);
}

TEST_F(DateFixture, PickerDropDownCalendar) {
    HWND dtp = parent.Make(DATETIMEPICK_CLASS, "", 0, 10, 10, 120, 22, 4);
    SendMessage(dtp, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>("ddMMMyyyy"));
    SYSTEMTIME st = At(2026, 12, 31);
    SendMessage(dtp, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    Key(dtp, vk::kF4);
    HWND cal = reinterpret_cast<HWND>(SendMessage(dtp, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(Ymd(Sel(cal)), "2026-12-31 00:00");
    EXPECT_NE(std::find(codes.begin(), codes.end(), DTN_DROPDOWN), codes.end());
    Key(dtp, vk::kRight);  // the calendar takes the keys while it is down
    Key(dtp, vk::kReturn);
    EXPECT_EQ(SendMessage(dtp, DTM_GETMONTHCAL, 0, 0), 0);
    // Closing destroys the calendar window, so a handle from DTM_GETMONTHCAL serves one opening
    // and has to be asked for again after the next.
    EXPECT_FALSE(IsWindow(cal));
    EXPECT_EQ(WindowText(dtp), "01Jan2027");
    EXPECT_NE(std::find(codes.begin(), codes.end(), DTN_CLOSEUP), codes.end());
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(Ymd(changes.back()), "2027-01-01 00:00");

    // Esc closes it and keeps the date.
    Key(dtp, vk::kF4);
    Key(dtp, vk::kRight);
    // Right has moved the calendar to 2 January, but Escape drops that day and the picker stays on
    // the 1st.
    Key(dtp, vk::kEscape);
    EXPECT_EQ(WindowText(dtp), "01Jan2027");
    EXPECT_EQ(SendMessage(dtp, DTM_GETMONTHCAL, 0, 0), 0);
}

}  // namespace
