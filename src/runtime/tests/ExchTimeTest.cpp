#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/window/Window.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/tests/ExchangeZoneFixture.h"

namespace {

// Exchange time from a UTC-free oracle: seconds between 1980-01-01 and the date.
int64_t Oracle(int year, int month, int day, int h = 0, int m = 0, int s = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    return static_cast<int64_t>(timegm(&tm)) - 315532800;
}

struct TextCase {
    const char* date;
    const char* time;
    int year, month, day, h, m, s;
};
const TextCase kTexts[] = {
    {"01JAN1980", nullptr, 1980, 1, 1, 0, 0, 0},
    {"01JAN1980", "00:00:01", 1980, 1, 1, 0, 0, 1},
    {"31DEC1999", "23:59:59", 1999, 12, 31, 23, 59, 59},
    {"01JAN2000", nullptr, 2000, 1, 1, 0, 0, 0},
    {"29FEB2000", "10:05", 2000, 2, 29, 10, 5, 0},
    {"28FEB2001", "10:05:30", 2001, 2, 28, 10, 5, 30},
    {"31JAN2009", nullptr, 2009, 1, 31, 0, 0, 0},
    {"30APR2010", nullptr, 2010, 4, 30, 0, 0, 0},
    {"19JAN2038", "03:14:08", 2038, 1, 19, 3, 14, 8},  // 2^31 seconds after 1970
    {"31DEC2040", "23:00:00", 2040, 12, 31, 23, 0, 0},
    {"01JAN2045", nullptr, 2045, 1, 1, 0, 0, 0},
};

}  // namespace

TEST(DateTimeTextToExchTime, CountsGregorianSecondsFrom1980) {
    for (const auto& c : kTexts) {
        int16_t dp[3] = {}, tp[3] = {};
        const int32_t t = CUtility::DateTimeTextToExchTime(dp, c.date, tp, c.time);
        EXPECT_EQ(static_cast<int64_t>(t), Oracle(c.year, c.month, c.day, c.h, c.m, c.s)) << c.date;
        EXPECT_EQ(dp[0], c.year) << c.date;
        EXPECT_EQ(dp[1], c.month) << c.date;
        EXPECT_EQ(dp[2], c.day) << c.date;
    }
}

TEST(DateTimeTextToExchTime, LeapYearsFollowTheGregorianRule) {
    auto at = [](const char* d) { return CUtility::DateTimeTextToExchTime(nullptr, d, nullptr, nullptr); };
    EXPECT_EQ(at("01MAR2000") - at("28FEB2000"), 2 * 86400);  // 2000 is a leap year
    EXPECT_EQ(at("01MAR2096") - at("28FEB2096"), 2 * 86400);
    // 2100 is not: as exchange times those dates wrap past 32 bits, the difference does not.
    EXPECT_EQ(static_cast<uint32_t>(at("01MAR2100")) - static_cast<uint32_t>(at("28FEB2100")), 86400u);
}

TEST(DateTimeTextToExchTime, AbsentTextsUseThePartsInHand) {
    int16_t dp[3] = {2009, 1, 5};
    EXPECT_EQ(CUtility::DateTimeTextToExchTime(dp, " ", nullptr, "10:00"), Oracle(2009, 1, 5, 10));
    EXPECT_EQ(CUtility::DateTimeTextToExchTime(dp, "", nullptr, ""), Oracle(2009, 1, 5));
    EXPECT_EQ(CUtility::DateTimeTextToExchTime(dp, nullptr, nullptr, nullptr), Oracle(2009, 1, 5));
}

TEST(DateTimeTextToExchTime, BadTextsGiveAValueWithoutOverrun) {
    // Unknown month name: month 0; short, over-long and non-numeric texts stay in bounds.
    int16_t dp[3] = {};
    CUtility::DateTimeTextToExchTime(dp, "05XYZ2009", nullptr, nullptr);
    EXPECT_EQ(dp[0], 2009);
    EXPECT_EQ(dp[1], 0);
    EXPECT_EQ(dp[2], 5);
    // Each text is read as typed: day, month name and year joined to one number
    // (what does not read as digits counts 0), a month below 1 as January; the
    // time "1" is 01:00. The result wraps to 32 bits as exchange times do.
    const std::string longText(5000, '9');
    struct Bad {
        const char* date;
        int year, month, day;
    };
    const Bad bad[] = {
        {"0", 0, 1, 0},              // "000": the day before 1 January of year 0
        {"05J", 0, 1, 5},            // unknown month: "0005"
        {"05JANab", 0, 1, 0},        // "ab0105" reads as 0
        {"ABCDEFGHI", 0, 1, 0},      // "FGHI00AB" reads as 0
        {"-1JAN-999", -9, 1, -1},    // "-99901-1" reads as -99901
        {longText.c_str(), 9999, 1, 99},  // "99990099": month 0, day 99
    };
    for (const Bad& b : bad) {
        const int32_t t = CUtility::DateTimeTextToExchTime(nullptr, b.date, nullptr, "1");
        const auto expect = static_cast<int32_t>(static_cast<uint32_t>(Oracle(b.year, b.month, b.day, 1)));
        EXPECT_EQ(t, expect) << std::string(b.date).substr(0, 12);
    }
}

TEST(ExpiryTime, IsFourteenThirtyOfTheDay) {
    EXPECT_EQ(CUtility::ExpiryTextToExchTime("31DEC2009"), Oracle(2009, 12, 31) + 52200);
    EXPECT_EQ(CUtility::AddExpiryTimeOfDay(1000), 53200);
}

// The thread keeps its last conversion: texts in turn, repeated, one a
// prefix of another and ones too long to keep each get their own value.
TEST(ExpiryTime, EachTextInTurnGetsItsOwnValue) {
    const std::string longText = "31DEC2009 AND MORE TEXT";
    const char* texts[] = {"31DEC2009", "31DEC2009", "01JAN2027", "31DEC2009", "31DEC200", "",
                           "31DEC2009", longText.c_str(), "01JAN2027", longText.c_str(), "1"};
    for (const char* t : texts) {
        int16_t parts[3] = {1980, 1, 1};
        const int32_t expect =
            CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, t, nullptr, nullptr));
        EXPECT_EQ(CUtility::ExpiryTextToExchTime(t), expect) << t;
    }
    EXPECT_NE(CUtility::ExpiryTextToExchTime("01JAN2027"), CUtility::ExpiryTextToExchTime("31DEC2009"));
}

using ExchTimeText = ExchangeZoneTest;

TEST_F(ExchTimeText, RoundTripsAroundCenturyAndMonthEnds) {
    for (const auto& c : kTexts) {
        if (c.year > 2047) continue;  // beyond the signed 32-bit range
        const int32_t t = CUtility::DateTimeTextToExchTime(nullptr, c.date, nullptr, c.time);
        char date[16] = {}, time[16] = {};
        CUtility::ExchTimeToDateTimeText(t, date, time);
        EXPECT_STREQ(date, c.date);
        char expect[16];
        std::snprintf(expect, sizeof expect, "%02d:%02d:%02d", c.h, c.m, c.s);
        EXPECT_STREQ(time, expect) << c.date;
    }
}

TEST_F(ExchTimeText, SplitExchTimeTakesTheCenturyFromTheValue) {
    struct Case {
        uint32_t t;
        int year, yy, month, day, hour;
    };
    const Case cases[] = {
        {0, 1980, 80, 1, 1, 0},
        {631151999, 1999, 99, 12, 31, 23},
        {631152000, 2000, 0, 1, 1, 0},
        {3979454295u, 2106, 106, 2, 7, 11},  // the last value before the sum overflows
        {3979454296u, 1980, 80, 1, 1, 0},   // shown as 1 January 1980
        {0xFFFFFFFFu, 1980, 80, 1, 1, 0},
    };
    for (const auto& c : cases) {
        int16_t year = 0, dp[3] = {}, tp[4] = {-1, -1, -1, -1};
        CUtility::SplitExchTime(c.t, year, dp, tp);
        EXPECT_EQ(year, c.year) << c.t;
        EXPECT_EQ(dp[0], c.yy) << c.t;
        EXPECT_EQ(dp[1], c.month) << c.t;
        EXPECT_EQ(dp[2], c.day) << c.t;
        EXPECT_EQ(tp[0], c.hour) << c.t;
        EXPECT_EQ(tp[3], 0);
    }
}

TEST_F(ExchTimeText, TextForms) {
    const int32_t t = CUtility::DateTimeTextToExchTime(nullptr, "05JAN2009", nullptr, "14:30:07");
    char date[16], time[16];
    CUtility::ExchTimeToDateTimeTextSp(t, date, time, 1);
    EXPECT_STREQ(date, "05 JAN 2009");
    CUtility::ExchTimeToDateTimeTextHM(t, date, time, 0);
    EXPECT_STREQ(date, "05 JAN 2009");
    EXPECT_STREQ(time, "14:30");
    CUtility::ExchTimeToDateTimeTextHM(t, nullptr, time, 1);
    EXPECT_STREQ(time, "14:30:07");
    CUtility::ExchTimeToTimeText(t, time);
    EXPECT_STREQ(time, "14:30:07");
    CUtility util;
    EXPECT_EQ(util.ExchTimeToDateText(t, date), 1);
    EXPECT_STREQ(date, "05JAN2009");
    EXPECT_EQ(util.ExchTimeToDateText(CUtility::DateTimeTextToExchTime(nullptr, "31DEC1999", nullptr, nullptr), date),
              1);
    EXPECT_STREQ(date, "31DEC1999");
}

TEST_F(ExchTimeText, TodayComesFromTheCurrentMarketsClock) {
    SetLocalNow(2009, 1, 5, 23, 0, 0);
    CUtility util;
    char date[16] = {};
    ASSERT_EQ(util.ExchTimeToDateText(0, date), 1);
    EXPECT_STREQ(date, "05JAN2009");
    util.CurrentMarketOffset = [] { return int64_t{3600}; };  // the host is an hour ahead
    util.ExchTimeToDateText(0, date);
    EXPECT_STREQ(date, "06JAN2009");
    int32_t today = 0;
    ASSERT_EQ(util.GetTodayExchTime(today), 1);
    EXPECT_EQ(today, Oracle(2009, 1, 6));
    EXPECT_EQ(util.TimeTextToExchTime("10:20:30"), Oracle(2009, 1, 6, 10, 20, 30));
}

TEST_F(ExchTimeText, HostOffsetAndPcTexts) {
    SetLocalNow(2010, 3, 4, 9, 8, 7);
    const int32_t hostNow = CUtility::DateTimeTextToExchTime(nullptr, "04MAR2010", nullptr, "09:08:17");
    EXPECT_EQ(CUtility::ComputeHostOffset(hostNow), 10);
    EXPECT_EQ(CUtility::GetTodayText(), "03/04/10");
    std::string out;
    CUtility::FormatCurrentTime(out, "%H-%M-%S");
    EXPECT_EQ(out, "09-08-07");
    char text[16] = "unchanged";
    CUtility::TimeToTimeText(0, text);
    EXPECT_STREQ(text, "unchanged");
    CUtility::TimeToTimeText(WallSeconds(), text);
    EXPECT_STREQ(text, "09:08:07");
}

// A time converted again after the zone changed follows the new zone, however
// often it was converted before (the texts keep recent conversions); with TZ
// set, a TZ changed is taken at the next text.
TEST_F(ExchTimeText, TextsFollowAZoneChangedBetweenThem) {
    const int32_t t = CUtility::DateTimeTextToExchTime(nullptr, "05JAN2009", nullptr, "23:30:07");
    CUtility util;
    char date[16] = {}, time[16] = {};
    for (int i = 0; i < 3; ++i) {
        CUtility::ExchTimeToTimeText(t, time);
        util.ExchTimeToDateText(t, date);
    }
    EXPECT_STREQ(time, "23:30:07");
    EXPECT_STREQ(date, "05JAN2009");
    platform::SetExchangeUtcOffset(kIst + 3600);
    CUtility::ExchTimeToTimeText(t, time);
    EXPECT_STREQ(time, "00:30:07");
    util.ExchTimeToDateText(t, date);
    EXPECT_STREQ(date, "06JAN2009");
    CUtility::ExchTimeToDateTimeText(t, date, time);
    EXPECT_STREQ(date, "06JAN2009");
    EXPECT_STREQ(time, "00:30:07");

    // The process's own zone, by TZ (unless the settings pin one).
    const char* saved = std::getenv("TZ");
    const std::string had = saved ? saved : "";
    platform::UseConfiguredExchangeZone();
    setenv("TZ", "UTC0", 1);
    tzset();
    if (platform::ExchangeUtcOffset(0) == 0) {
        const int32_t noon = CUtility::DateTimeTextToExchTime(nullptr, "05JAN2009", nullptr, "12:00:00");
        const std::string first = [&] {
            CUtility::ExchTimeToTimeText(noon, time);
            return std::string(time);
        }();
        setenv("TZ", "XYZ-3", 1);  // three hours east
        CUtility::ExchTimeToTimeText(noon, time);
        int16_t year = 0, dp[3] = {}, tp[4] = {};
        CUtility::SplitExchTime(uint32_t(noon), year, dp, tp);
        EXPECT_EQ(int(tp[0]), (std::atoi(first.c_str()) + 3) % 24);
        EXPECT_EQ(std::atoi(time), (std::atoi(first.c_str()) + 3) % 24) << first << " then " << time;
    }
    if (saved) setenv("TZ", had.c_str(), 1); else unsetenv("TZ");
    tzset();
}

TEST_F(ExchTimeText, MonthTextToNumberKnowsOnlyTheStoredNames) {
    std::string s = "MAR2010";
    CUtility::MonthTextToNumber(s);
    EXPECT_EQ(s, "03");
    s = "mar";
    CUtility::MonthTextToNumber(s);
    EXPECT_EQ(s, "mar");
}

namespace {

// A main frame that counts the caption repaints the host clock asks for.
int g_captionPaints = 0;
LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCPAINT) ++g_captionPaints;
    return DefWindowProc(hwnd, msg, wp, lp);
}
HWND MakeFrame() {
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "S1aClockFrame";
    RegisterClass(&wc);
    return CreateWindowEx(0, "S1aClockFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                          nullptr);
}

}  // namespace

TEST_F(ExchTimeText, HostClockTicksOnlyOnANewSecond) {
    SetLocalNow(2010, 3, 4, 9, 8, 7);
    CSysTime host;
    const int32_t logon = CUtility::DateTimeTextToExchTime(nullptr, "04MAR2010", nullptr, "10:00:00");
    host.SetHostTime(logon);
    EXPECT_EQ(host.ComputeHostTime(), int64_t{logon} + CUtility::kExchEpochOffset);
    HWND frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    host.SetMainFrame(frame);
    g_captionPaints = 0;
    host.OnTimerTick();
    EXPECT_EQ(host.GetTimeText(), "10:00:00");
    EXPECT_EQ(host.GetHostTime(), int64_t{logon} + CUtility::kExchEpochOffset);
    EXPECT_EQ(host.GetCaptionText(), std::string(12, ' ') + "04 Mar 2010" + std::string(4, ' ') + "10:00:00");
    EXPECT_EQ(g_captionPaints, 1);
    host.OnTimerTick();  // the same second: nothing changes
    EXPECT_EQ(g_captionPaints, 1);
    clock.Advance(1000);
    host.OnTimerTick();
    EXPECT_EQ(host.GetTimeText(), "10:00:01");
    EXPECT_EQ(g_captionPaints, 2);
    DestroyWindow(frame);
    clock.Advance(1000);
    host.OnTimerTick();  // no frame: the time moves on, nothing is painted
    EXPECT_EQ(host.GetTimeText(), "10:00:02");
    EXPECT_EQ(g_captionPaints, 2);
}

TEST_F(ExchTimeText, TheOneHostClockTicksFromTheMessageLoop) {
    SetLocalNow(2010, 3, 4, 9, 8, 7);
    CSysTime& host = GetSysTime();
    host.SetHostTime(CUtility::DateTimeTextToExchTime(nullptr, "04MAR2010", nullptr, "09:08:07"));
    // Move the clock a second at a time and pump until the timer has ticked, with a bound.
    MSG msg;
    for (int i = 0; i < 20 && host.GetHostTime() != WallSeconds(); ++i) {
        clock.Advance(1000);
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.lParam != 0)
                reinterpret_cast<TIMERPROC>(msg.lParam)(nullptr, WM_TIMER, msg.wParam, msg.time);  // a thread timer
            else
                DispatchMessage(&msg);
        }
    }
    ASSERT_EQ(host.GetHostTime(), WallSeconds());
    char expect[16] = {};
    CUtility::TimeToTimeText(WallSeconds(), expect);
    EXPECT_EQ(host.GetTimeText(), expect);
    char text[16] = {};
    CUtility::ExchTimeToTimeText(0, text);  // time 0: the host clock's text
    EXPECT_STREQ(text, expect);
}
