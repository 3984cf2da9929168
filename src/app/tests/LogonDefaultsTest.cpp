/*
 * Feeds stored logon texts and small data files to the parsing and copying functions and checks
 * what they make of short, overlong and malformed input. Output variables are often filled with
 * marker values first, so that a field the parser leaves alone can be told from one it sets. The
 * file checks work in a temporary folder mapped to drive T, and the mapping is reset at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/LogonDefaults.h"
#include "platform/sys/File.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

using namespace logondefaults;

TEST(LogonDefaults, OrderEntryDefaultModes) {
    struct C {
        const char* value;
        int mode, second;
    };
    // With 9 and 7 preset, an empty text changes neither field. A first part that is no number
    // gives mode 0, while a second part such as "y" or "23" leaves the preset 7 in place.
    const C cases[] = {{"1", 1, 7}, {"1;2", 1, 2}, {"0;1", 0, 1}, {"", 9, 7}, {"x;y", 0, 7}, {"1;23", 1, 7}};
    for (const C& c : cases) {
        LOGON_DEFAULTS d;
        d.orderEntryMode = 9;
        d.orderEntrySecondMode = 7;
        ParseOrderEntryDefault(c.value, d);
        EXPECT_EQ(d.orderEntryMode, c.mode) << c.value;
        EXPECT_EQ(d.orderEntrySecondMode, c.second) << c.value;
    }
}

TEST(LogonDefaults, ClientDetailFieldsAreCutAndChecked) {
    CLIENT_DETAIL d{};
    // The account is cut to 10 characters and the participant to 12, so the overlong texts end as
    // "ACCOUNT123" and "PARTICIPANT-".
    ParseClientDetail("42;ACCOUNT12345678;2;1;PARTICIPANT-CODE-LONG", d);
    EXPECT_EQ(d.remember_account, 42);
    EXPECT_STREQ(d.account, "ACCOUNT123");
    EXPECT_EQ(d.pro_cli, 2);
    EXPECT_EQ(d.remember_participant, 1);
    EXPECT_STREQ(d.participant, "PARTICIPANT-");

    CLIENT_DETAIL e{};
    e.remember_account = 5;
    // The 3 is not taken over as pro_cli, unlike the 2 above; the field ends as 0.
    ParseClientDetail("abc;;3;0;", e);
    EXPECT_EQ(e.remember_account, 5);  // not a number: the reset value stays
    EXPECT_STREQ(e.account, "");
    EXPECT_EQ(e.pro_cli, 0);
    EXPECT_EQ(e.remember_participant, 0);

    CLIENT_DETAIL f{};
    ParseClientDetail("", f);
    EXPECT_EQ(f.remember_account, 0);
    ParseClientDetail("7;A;1;1;B;C", f);  // the rest of the text is the last field
    EXPECT_STREQ(f.participant, "B;C");
}

TEST(LogonDefaults, CrossCurrency) {
    struct C {
        const char* value;
        int flag;
        const char* text;
    };
    // Both outputs are overwritten even for an empty text. The flag is 1 just for "1" followed by
    // a colon: "2:EURUSD" gives 0 but still delivers its text, and "1" without a colon gives 0 and
    // no text.
    const C cases[] = {{"1:USDINR", 1, "USDINR"}, {"2:EURUSD", 0, "EURUSD"}, {"1", 0, ""}, {"", 0, ""}, {"x:Y", 0, "Y"}};
    for (const C& c : cases) {
        int flag = 5;
        std::string text = "old";
        ParseCrossCurrency(c.value, flag, text);
        EXPECT_EQ(flag, c.flag) << c.value;
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST(LogonDefaults, MppFileAndPriceDifferenceCopy) {
    testsupport::TempFolder dir;
    platform::SetDriveMap({{'T', dir.path}});
    const std::string folder = "T:";
    EXPECT_EQ(ReadMPPFile(folder + "\\missing.dat"), 0.0);
    auto write = [&](const std::string& name, const std::string& text) {
        platform::CrtFile* f = platform::FOpen(folder + "\\" + name, "wb");
        // A fatal assertion returns from the lambda alone, which must therefore return void.
        ASSERT_NE(f, nullptr);
        platform::FWrite(text.data(), 1, text.size(), f);
        platform::FClose(f);
    };
    // The value comes from the first line; the 9 on the second is ignored.
    write("MPP1.dat", "2.5\n9\n");
    EXPECT_EQ(ReadMPPFile(folder + "\\MPP1.dat"), 2.5);
    write("MPP2.dat", "abc\n");
    EXPECT_EQ(ReadMPPFile(folder + "\\MPP2.dat"), 0.0);

    EXPECT_EQ(CopyPriceDiff(folder + "\\none.dat", folder + "\\out.dat"), 0);
    write("short.dat", "0123456789");
    ASSERT_EQ(CopyPriceDiff(folder + "\\short.dat", folder + "\\out.dat"), 1);
    // Larger than the 48-byte limit of the copy, so the reads below would show more than 48 bytes
    // if the limit were not kept.
    char buffer[64] = {};
    platform::CrtFile* f = platform::FOpen(folder + "\\out.dat", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(platform::FRead(buffer, 1, sizeof buffer, f), 10u);  // no padding to 48
    platform::FClose(f);
    write("long.dat", std::string(100, 'x'));
    // The target still holds the 10 bytes of the previous copy and is replaced, not appended to:
    // 48 bytes come back, not 58.
    ASSERT_EQ(CopyPriceDiff(folder + "\\long.dat", folder + "\\out.dat"), 1);
    f = platform::FOpen(folder + "\\out.dat", "rb");
    EXPECT_EQ(platform::FRead(buffer, 1, sizeof buffer, f), 48u);
    platform::FClose(f);
    platform::ResetDriveMap();
}
