// The mass cancellation request: placeholders by their leading characters,
// the kill switches' filters, the quick-cancellation mark and the order
// window's notice.

#include <gtest/gtest.h>

#include "OTTestSupport.h"
#include "common/OrderFlags.h"
#include "runtime/CUtility.h"

using namespace ottest;

namespace {

// Checks the mass cancellation request at fixed byte offsets: a filter goes into the helper and
// the built request is read back from the fake link. SendKillSwitch takes just a level, while
// SendMassCancel takes a filter that the test has altered after MakeKillSwitchFilter. Last() needs
// a posted request, so the tests assert a send result of 1 before they read.
struct MassCancelTest : ::testing::Test {
    FakeLink link;
    COTHostHelperFOImpl helper;
    void SetUp() override { helper.SetLink(&link); }
    std::vector<uint8_t> Last() { return link.posted.back(); }
};

TEST_F(MassCancelTest, UserKillSwitch) {
    // Set beforehand so that the 0 read after the send proves that the send cleared it.
    g_QuickCancelPending.store(1);
    ASSERT_EQ(helper.SendKillSwitch(1), 1);
    EXPECT_EQ(g_QuickCancelPending.load(), 0);
    EXPECT_EQ(link.massCancelNotices, 1);
    const auto r = Last();
    ASSERT_EQ(r.size(), 316u);
    EXPECT_EQ(Native16(r, 10), 2060);
    EXPECT_EQ(Bytes(r, 8, 2), "SY");
    EXPECT_EQ(Be32(r, 54), -1);
    EXPECT_EQ(Bytes(r, 58, 16), std::string(16, ' '));
    EXPECT_EQ(Be32(r, 74), 0);
    EXPECT_EQ(Be32(r, 78), 0);
    EXPECT_EQ(Bytes(r, 82, 2), "  ");
    EXPECT_EQ(Be16(r, 116), 8);
    EXPECT_EQ(Be16(r, 118), 3);
    EXPECT_EQ(r[201], 'A');
    EXPECT_EQ(Be16(r, 214), 3);
    EXPECT_EQ(Bytes(r, 106, 10), std::string(10, ' '));
    EXPECT_EQ(Bytes(r, 172, 5), "DEM01");
    EXPECT_EQ(Be32(r, 168), 1234);
    EXPECT_EQ(Be16(r, 166), 7);
    EXPECT_EQ(r[218], 0x08);
    EXPECT_EQ(r[40], ' ');
    EXPECT_EQ(r[46], ' ');
    EXPECT_EQ(Be32(r, 220), 0) << "no sequence number";
    EXPECT_EQ(helper.GetSequenceNumber(), 0);
}

TEST_F(MassCancelTest, MemberKillSwitchAndFilters) {
    ASSERT_EQ(helper.SendKillSwitch(0), 1);
    // Level 0 leaves user and branch at 0, where level 1 sent 1234 and 7 from the session.
    EXPECT_EQ(Be32(Last(), 168), 0);
    EXPECT_EQ(Be16(Last(), 166), 0);

    ORDER_INFO f = helper.MakeKillSwitchFilter(1);
    f.book_type = 7;
    Set(f.expiry_date, "26DEC2026");
    f.open_close = '2';
    f.pro_client = 2;
    Set(f.account_filter, "CLI");
    Set(f.second_account, "ALT1");
    Set(f.symbol, "symbol");  // case-sensitive: not the placeholder
    ASSERT_EQ(helper.SendMassCancel(f), 1);
    auto r = Last();
    // Under book 7 this field is -1 although the filter names a date; the book 10 request below
    // carries the converted date.
    EXPECT_EQ(Be32(r, 74), -1);
    EXPECT_EQ(r[201], 'C');
    EXPECT_EQ(Be16(r, 214), 1);
    EXPECT_EQ(Bytes(r, 106, 10), std::string(10, ' ')) << "the second account text is blanked";
    EXPECT_EQ(Bytes(r, 64, 10), "symbol    ");

    f.book_type = 10;
    f.pro_client = 1;
    Set(f.strike_price, "74.5");
    Set(f.option_type, "CE");
    ASSERT_EQ(helper.SendMassCancel(f), 1);
    r = Last();
    // Book 10 does not go out as such: it becomes book 3 plus a flag bit at offset 164.
    EXPECT_EQ(Be16(r, 116), 3);
    EXPECT_EQ(FlagsLe(r, 164), 0x0010);
    EXPECT_EQ(Be32(r, 74), CUtility::ExpiryTextToExchTime("26DEC2026"));
    // Prices travel multiplied by 10,000,000, so 74.5 becomes 745000000.
    EXPECT_EQ(Be32(r, 78), 745000000);
    EXPECT_EQ(Bytes(r, 82, 2), "CE");
    EXPECT_EQ(Bytes(r, 106, 10), "DEM01     ");
    // The filter's values are swapped on the way out: pro_client 1 is sent as 2, and 2 was sent as
    // 1 above.
    EXPECT_EQ(Be16(r, 214), 2);

    link.postFails = 1;
    EXPECT_EQ(helper.SendKillSwitch(1), 0);
}

}  // namespace
