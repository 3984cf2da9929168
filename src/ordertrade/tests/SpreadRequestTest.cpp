// The 480-byte multi-leg request by kind and operation, and the unpacking of
// a spread order record into the multi-leg details.

#include <gtest/gtest.h>

#include "OTTestSupport.h"
#include "common/OrderFlags.h"

using namespace ottest;

namespace {

// Builds multi-leg order blocks, sends them through the helper over a fake link and compares the
// posted bytes at literal offsets. Leg supplies the contract fields that Block combines into an
// order of a given kind; a test then alters the block, sends it and reads the request through
// Last. The second leg starts at offset 320 and the third at 400, 80 bytes each. The last test
// feeds a posted request into the unpacking, so its second half depends on the send.
SPREAD_LEG Leg(const char* symbol, int side, int32_t quantity, int32_t price, int32_t token) {
    SPREAD_LEG l{};
    Set(l.instrument_name, "FUTCUR");
    Set(l.symbol, symbol);
    l.expiry = 1500000000;
    l.strike = -1;
    Set(l.option_type, "XX");
    l.side = side;
    Set(l.price, "72.5");
    l.quantity = quantity;
    l.token = token;
    l.price_units = price;
    l.ca_level = 1;
    return l;
}

// Kinds 0 and 1 carry one price difference, 2500, in the first leg; kinds 2 and 3 price each leg,
// 725000000 being 72.5 times 10,000,000. The operation stays 0, an entry.
SPREAD_ORDER_BLOCK Block(int kind) {
    SPREAD_ORDER_BLOCK b{};
    b.legs[0] = Leg("USDINR", 1, 10, kind <= 1 ? 2500 : 725000000, 11);
    b.legs[1] = Leg("USDINR", 2, 10, 726000000, 12);
    if (kind == 3) b.legs[2] = Leg("EURINR", 1, 5, 801000000, 13);
    b.kind = kind;
    b.client = 1;
    Set(b.account, "ACC1");
    Set(b.participant, "PART1");
    Set(b.remarks, "REMARKS");
    return b;
}

struct SpreadRequestTest : ::testing::Test {
    FakeLink link;
    COTHostHelperFOImpl helper;
    void SetUp() override {
        helper.SetLink(&link);
        // The default is global and another test sets it to 1, so it is reset to keep the tests
        // independent of their order.
        g_StpDefault.store(0);
    }
    // Needs at least one posted request, since back() on an empty container is undefined; the
    // tests assert a successful send first.
    std::vector<uint8_t> Last() { return link.posted.back(); }
};

TEST_F(SpreadRequestTest, SpreadAndThreeLegEntries) {
    const SPREAD_ORDER_BLOCK spread = Block(0);
    ASSERT_EQ(helper.SendOrderRequest480(&spread), 1);
    EXPECT_EQ(link.announcedAt, std::vector<size_t>{0});  // while it was built, before its post
    auto r = Last();
    ASSERT_EQ(r.size(), 480u);
    EXPECT_EQ(Native16(r, 10), 2100);
    EXPECT_EQ(Native16(r, 38), 480);
    EXPECT_EQ(Be32(r, 54), 11);
    EXPECT_EQ(Be32(r, 74), 1500000000);
    EXPECT_EQ(Be32(r, 78), -1);
    EXPECT_EQ(Bytes(r, 82, 2), "XX");
    EXPECT_EQ(Be16(r, 116), 1);
    // A spread's price goes to 316 alone: both leg prices stay 0, although the block's second leg
    // holds 726000000.
    EXPECT_EQ(Be32(r, 140), 0);
    EXPECT_EQ(Be32(r, 316), 2500);
    EXPECT_EQ(Be32(r, 320 + 62), 0);
    EXPECT_EQ(Be32(r, 320 + 0), 12);
    EXPECT_EQ(Be16(r, 320 + 40), 2);
    EXPECT_EQ(FlagsLe(r, 164), 0x0008);
    EXPECT_EQ(FlagsLe(r, 394), 0x0008);
    EXPECT_EQ(Bytes(r, 106, 10), "ACC1      ");
    EXPECT_EQ(Bytes(r, 202, 12), "PART1       ");
    // The literal text REMARKS is sent as blanks, while a real remark such as HEDGE below goes out
    // as typed.
    EXPECT_EQ(Bytes(r, 177, 24), std::string(24, ' '));
    EXPECT_EQ(Be16(r, 214), 1);
    // The block leaves user and branch at 0, so 1234 and 7 do not come from it; the modification
    // below sends the block's own 555 and 9.
    EXPECT_EQ(Be32(r, 168), 1234);
    EXPECT_EQ(Be16(r, 166), 7);
    EXPECT_EQ(Be32(r, 220), 1);
    EXPECT_EQ(helper.GetSequenceNumber(), 1);
    EXPECT_EQ(Bytes(r, 400, 80).substr(0, 4), std::string(4, '\0'));

    SPREAD_ORDER_BLOCK three = Block(3);
    three.all_or_none = 1;
    ASSERT_EQ(helper.SendOrderRequest480(&three), 1);
    r = Last();
    EXPECT_EQ(Native16(r, 10), 2104);
    EXPECT_EQ(Be32(r, 140), 725000000);
    EXPECT_EQ(Be32(r, 320 + 62), 726000000);
    EXPECT_EQ(Be32(r, 400 + 62), 801000000);
    EXPECT_EQ(Be32(r, 316), 0);
    EXPECT_EQ(Be32(r, 156), 10);
    EXPECT_EQ(Be32(r, 320 + 70), 10);
    EXPECT_EQ(Be32(r, 400 + 70), 5);
    // Two- and three-leg orders are IOC on every leg, DAY on the others only.
    EXPECT_EQ(FlagsLe(r, 164), 0x0003);
    // 0x000B is all-or-none 0x1, IOC 0x2 and DAY 0x8 together.
    EXPECT_EQ(FlagsLe(r, 394), 0x000B);
    EXPECT_EQ(FlagsLe(r, 474), 0x000B);
    EXPECT_EQ(Be32(r, 220), 2);
}

TEST_F(SpreadRequestTest, TwoLegModificationAndCancellation) {
    SPREAD_ORDER_BLOCK b = Block(2);
    b.operation = 2;
    b.order_number = 2026000000099.0;
    b.entry_time = 111;
    b.last_modified_time = 222;
    b.quantity_traded = 3;
    b.user_id = 555;
    b.branch_id = 9;
    b.client = 2;
    Set(b.legs[1].price, "MARKET");
    for (int i = 0; i < 8; ++i) b.activity_ref[i] = static_cast<uint8_t>(i + 1);
    g_StpDefault.store(1);
    ASSERT_EQ(helper.SendOrderRequest480(&b), 1);
    auto r = Last();
    EXPECT_EQ(Native16(r, 10), 2118);
    EXPECT_EQ(FlagsLe(r, 164), 0x1002);
    // The modification bit 0x1000 joins IOC and DAY (0x100A), and the MARKET price adds 0x40 on
    // this leg alone.
    EXPECT_EQ(FlagsLe(r, 394), 0x104A);
    EXPECT_EQ(FlagsLe(r, 474), 0x100A);
    EXPECT_EQ(Be16(r, 320 + 38), 2);
    EXPECT_EQ(BeDouble(r, 98), 2026000000099.0);
    EXPECT_EQ(Be32(r, 152), 111);
    EXPECT_EQ(Be32(r, 160), 222);
    EXPECT_EQ(Be32(r, 136), 3);
    EXPECT_EQ(Be32(r, 168), 555);
    EXPECT_EQ(Be16(r, 166), 9);
    // The eight bytes are reversed as one value: 1 to 8 in the block arrive as 8 to 1.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r[256 + i], 8 - i);
    // Client 2 replaces the block's ACC1 with the member's own code.
    EXPECT_EQ(Bytes(r, 106, 10), "DEM01     ");
    EXPECT_EQ(Be16(r, 214), 2);
    EXPECT_EQ(r[218], 0x10);

    b.operation = 1;
    ASSERT_EQ(helper.SendOrderRequest480(&b), 1);
    r = Last();
    EXPECT_EQ(Native16(r, 10), 2106);
    EXPECT_EQ(FlagsLe(r, 164) & 0x1000, 0);
    EXPECT_EQ(Be32(r, 320 + 50), 0);
    EXPECT_EQ(Be32(r, 320 + 54), 10);
    EXPECT_EQ(Be32(r, 400 + 54), 0);

    link.postFails = 1;
    // A failed post must not use up a sequence number.
    const int32_t before = helper.GetSequenceNumber();
    EXPECT_EQ(helper.SendOrderRequest480(&b), 0);
    EXPECT_EQ(helper.GetSequenceNumber(), before);
}

TEST_F(SpreadRequestTest, SpreadCollateralAndUnpacking) {
    SPREAD_ORDER_BLOCK b = Block(1);
    b.flag_byte = 1;
    b.ioc = 1;
    Set(b.remarks, "HEDGE");
    b.legs[1].side = 1;  // leg 2 buys
    b.legs[0].side = 2;
    ASSERT_EQ(helper.SendOrderRequest480(&b), 1);
    auto r = Last();
    EXPECT_EQ(r[218], 0x02);
    EXPECT_EQ(r[320 + 77], 0x02);
    EXPECT_EQ(FlagsLe(r, 164), 0x0002);
    EXPECT_EQ(Bytes(r, 177, 5), "HEDGE");

    SPREAD_ORDER_REQUEST record;
    // The raw copy requires a record no larger than the 480 posted bytes.
    std::memcpy(&record, r.data(), sizeof record);
    MULTILEG_ORDER_DETAILS d;
    helper.UnpackSpreadOrderDetails(record, &d);
    EXPECT_EQ(d.spread_direction, 0);
    EXPECT_EQ(d.legs[0].side, 2);
    EXPECT_EQ(d.legs[1].side, 1);
    // 2500 is 0.00025, shown as 0.0003 at four decimals; it is negative here, where the first leg
    // sells and the second buys.
    EXPECT_STREQ(d.legs[0].price_difference, "-0.0003");
    EXPECT_EQ(d.legs[0].quantity, 10);
    EXPECT_EQ(std::string(d.legs[0].symbol, 6), "USDINR");
    EXPECT_EQ(d.legs[1].expiry, 1500000000);
    EXPECT_EQ(d.legs[1].strike, -1);
    // The blanks that pad the account to ten characters in the request are gone after unpacking.
    EXPECT_STREQ(d.account, "ACC1");
    EXPECT_STREQ(d.remarks, "HEDGE");
    EXPECT_EQ(d.pro_client, 1);
    EXPECT_EQ(d.legs[2].quantity, 0);
}

}  // namespace
