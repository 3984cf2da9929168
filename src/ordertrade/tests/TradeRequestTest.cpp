// Trade cancellation and modification requests with their marks, and the
// inquiries 1700, 1710/1720, 1730 and 1740, byte by byte.

#include <gtest/gtest.h>

#include <functional>

#include "OTTestSupport.h"
#include "common/OrderFlags.h"
#include "runtime/CUtility.h"

using namespace ottest;

namespace {

// The trade that the tests copy and then change. Paired buy and sell fields hold different values
// (BUYACC and SELLACC, 'C' and 'O', 'U' and 'V'), so a packet that swaps the two sides fails a
// check. Only the buying side has a PAN.
TRADE_INFO Trade() {
    TRADE_INFO t{};
    t.operation = 2;
    Set(t.instrument_name, "FUTCUR");
    Set(t.symbol, "USDINR");
    Set(t.expiry_date, "26DEC2026");
    Set(t.strike_price, "-1");
    Set(t.option_type, "XX");
    Set(t.quantity, "4");
    Set(t.buy_account, "BUYACC");
    Set(t.sell_account, "SELLACC");
    Set(t.buy_broker_id, "DEM01");
    Set(t.sell_broker_id, "OTH02");
    Set(t.market_type, "1");
    t.side = 1;
    t.sell_open_close = 'O';
    t.buy_open_close = 'C';
    t.buy_cover_uncover = 'U';
    t.sell_cover_uncover = 'V';
    t.trade_quantity = 10;
    t.trade_price = 725000000;
    t.trade_number = 5;
    Set(t.buy_participant, "BPART");
    Set(t.sell_participant, "SPART");
    Set(t.user_id, "1234");
    Set(t.buy_pan, "ABCDE1234F");
    return t;
}

struct TradeRequestTest : ::testing::Test {
    FakeLink link;
    // Declared after the link, so it is destroyed first, while the link it points to still exists.
    COTHostHelperFOImpl helper;
    void SetUp() override { helper.SetLink(&link); }
    // Returns a copy, so a later send leaves a packet already taken unchanged. At least one packet
    // must have been posted, as back() on an empty vector is undefined.
    std::vector<uint8_t> Last() { return link.posted.back(); }
};

TEST_F(TradeRequestTest, CancellationInBothVariants) {
    ASSERT_EQ(helper.SendTradeCancellation(Trade()), 1);
    auto r = Last();
    ASSERT_EQ(r.size(), 234u);
    // The fields at 10 and 38 are read in native byte order, those of the body in big-endian
    // order. The one at 38 repeats the packet's length.
    EXPECT_EQ(Native16(r, 10), 5440);
    EXPECT_EQ(Native16(r, 38), 234);
    EXPECT_EQ(Bytes(r, 8, 2), std::string(2, '\0'));
    EXPECT_EQ(Bytes(r, 44, 6), "FUTCUR");
    EXPECT_EQ(Bytes(r, 50, 10), "USDINR    ");
    // The expected value comes from the shared conversion routine, so this checks where the expiry
    // is placed, not how it is converted.
    EXPECT_EQ(Be32(r, 60), CUtility::ExpiryTextToExchTime("26DEC2026"));
    EXPECT_EQ(Be32(r, 64), -1);
    EXPECT_EQ(Bytes(r, 68, 2), "XX");
    EXPECT_EQ(Be32(r, 72), 5);
    EXPECT_EQ(Be32(r, 76), 10);
    EXPECT_EQ(Be32(r, 80), 725000000);
    EXPECT_EQ(r[84], '1');
    EXPECT_EQ(r[85], 'C');
    // Zero although the trade's quantity text is "4"; a modification carries its new quantity
    // here.
    EXPECT_EQ(Be32(r, 86), 0);
    EXPECT_EQ(Bytes(r, 90, 10), "DEM01OTH02");
    EXPECT_EQ(Be32(r, 100), 1234);
    EXPECT_EQ(r[104], '1');
    EXPECT_EQ(r[105], 'O');
    // Texts are filled with blanks to a fixed width: 10 characters for an account or a PAN, 12 for
    // a participant.
    EXPECT_EQ(Bytes(r, 106, 20), "BUYACC    SELLACC   ");
    EXPECT_EQ(Bytes(r, 126, 24), "BPART       SPART       ");
    EXPECT_EQ(r[150], 'U');
    EXPECT_EQ(r[151], 'V');
    EXPECT_EQ(Bytes(r, 154, 20), "ABCDE1234F          ");
    EXPECT_EQ(Bytes(r, 174, 60), std::string(60, ' '));
    // A cancellation leaves no marks behind under its trade number.
    EXPECT_EQ(helper.GetTradeModMarks(5, nullptr), 0);

    TRADE_INFO option = Trade();
    Set(option.strike_price, "74.5");
    Set(option.option_type, "CE");
    // This variant ignores the contract details: strike 74.5 and type CE still go out as -1 and
    // XX, and the last 80 bytes are zeros where the other variant writes the PAN and blanks.
    ASSERT_EQ(helper.SendTradeCancellationNoExpiry(option), 1);
    r = Last();
    EXPECT_EQ(Be32(r, 60), -1);
    EXPECT_EQ(Be32(r, 64), -1);
    EXPECT_EQ(Bytes(r, 68, 2), "XX");
    EXPECT_EQ(Bytes(r, 154, 80), std::string(80, '\0'));
}

TEST_F(TradeRequestTest, ModificationMarksByRequestingSide) {
    // The expected marks depend on the requesting side: a new sell account counts for side 2
    // (0x02) but not for side 1 (0x00). The fourth case makes five changes and expects five bits,
    // 0xEC. Cases two to four together cover all eight bits.
    struct Case { int16_t side; std::function<void(TRADE_INFO&)> change; uint8_t marks; };
    const Case cases[] = {
        {1, [](TRADE_INFO& t) { Set(t.sell_account, "NEWACC"); }, 0x00},
        {2, [](TRADE_INFO& t) { Set(t.sell_account, "NEWACC"); }, 0x02},
        {1, [](TRADE_INFO& t) { Set(t.buy_account, "NEWACC"); t.buy_open_close = 'O'; }, 0x11},
        {3, [](TRADE_INFO& t) {
             Set(t.buy_participant, "P1");
             Set(t.sell_participant, "P2");
             t.buy_cover_uncover = 'V';
             t.sell_cover_uncover = 'U';
             t.sell_open_close = 'C';
         }, 0xEC},
    };
    int32_t number = 100;
    for (const Case& c : cases) {
        TRADE_INFO booked = Trade();
        booked.side = c.side;
        // Numbers run from 101 to 104, so each case looks up marks of its own.
        booked.trade_number = ++number;
        // Copied once side and number are set, so the two records differ only in operation,
        // quantity and the case's change. The new quantity sets no mark, as the first case shows.
        TRADE_INFO modified = booked;
        modified.operation = 1;
        Set(modified.quantity, "7");
        c.change(modified);
        ASSERT_EQ(helper.SendTradeModification(modified, booked), 1);
        EXPECT_EQ(Native16(Last(), 10), 5445);
        EXPECT_EQ(Be32(Last(), 86), 7);
        // No case expects 0xFF, so an output left unwritten is noticed, even where the marks are
        // 0.
        uint8_t marks = 0xFF;
        ASSERT_EQ(helper.GetTradeModMarks(number, &marks), 1);
        EXPECT_EQ(marks, c.marks) << number;
    }
    // A failed post stores no marks.
    link.postFails = 1;
    TRADE_INFO booked = Trade();
    booked.trade_number = 900;
    EXPECT_EQ(helper.SendTradeModificationNoExpiry(booked, booked), 0);
    EXPECT_EQ(helper.GetTradeModMarks(900, nullptr), 0);
}

TEST_F(TradeRequestTest, Inquiries) {
    link.session.m_UserType = 4;
    // The inquiries report success differently: 0 here, 71 from SendRequest58 and 1 from
    // SendRequest1740. With a failing post they answer 3, 103 and 0.
    EXPECT_EQ(helper.SendRequest1700(5), 0);
    auto r = Last();
    ASSERT_EQ(r.size(), 54u);
    EXPECT_EQ(Native16(r, 10), 1700);
    EXPECT_EQ(Bytes(r, 8, 2), "  ");
    EXPECT_EQ(Be32(r, 40), 5);
    EXPECT_EQ(Be16(r, 44), 4);
    EXPECT_EQ(Bytes(r, 46, 5), "DEM01");
    EXPECT_EQ(Be16(r, 52), 7);

    // The second argument picks the code: 1 sends 1720, 2 sends 1710.
    EXPECT_EQ(helper.SendRequest58(2026000000042.0, 1), 71);
    r = Last();
    ASSERT_EQ(r.size(), 58u);
    EXPECT_EQ(Native16(r, 10), 1720);
    EXPECT_EQ(BeDouble(r, 50), 2026000000042.0);
    EXPECT_EQ(Be16(r, 48), 7);
    EXPECT_EQ(helper.SendRequest58(1.0, 2), 71);
    EXPECT_EQ(Native16(Last(), 10), 1710);

    EXPECT_EQ(helper.SendRequest1740("USDINR", 17, 2), 1);
    r = Last();
    ASSERT_EQ(r.size(), 44u);
    EXPECT_EQ(Bytes(r, 8, 2), "US");
    EXPECT_EQ(Be16(r, 40), 17);
    EXPECT_EQ(Be16(r, 42), 2);

    link.postFails = 1;
    EXPECT_EQ(helper.SendRequest1700(5), 3);
    EXPECT_EQ(helper.SendRequest58(1.0, 1), 103);
    EXPECT_EQ(helper.SendRequest1740("US", 1, 1), 0);
    EXPECT_EQ(helper.GetSequenceNumber(), 0) << "inquiries take no number";
}

TEST_F(TradeRequestTest, QuickCancellationInquiry) {
    // The flag is global and outlives the fixture, so it is cleared at the start as well as at the
    // end, which a failed ASSERT would skip.
    g_QuickCancelPending.store(0);
    ORDER_INFO o = LimitOrder();
    o.book_type = 10;
    o.side = 3;
    o.open_close = '1';
    Set(o.branch_id, "12");
    Set(o.user_id, "555");
    Set(o.account_filter, "CLI9");
    ASSERT_EQ(helper.SendRequest1730(o), 1);
    EXPECT_EQ(g_QuickCancelPending.load(), 1);
    auto r = Last();
    ASSERT_EQ(r.size(), 106u);
    EXPECT_EQ(Native16(r, 10), 1730);
    EXPECT_EQ(Bytes(r, 8, 2), "US");
    EXPECT_EQ(Be32(r, 42), 4711);
    EXPECT_EQ(Bytes(r, 46, 16), "FUTCURUSDINR    ");
    EXPECT_EQ(Be32(r, 62), CUtility::ExpiryTextToExchTime("26DEC2026"));
    EXPECT_EQ(Be32(r, 66), -1);
    EXPECT_EQ(r[74], '3');
    EXPECT_EQ(r[75], '1');
    EXPECT_EQ(Be16(r, 76), 3);  // MT as 3 with the trigger mark
    EXPECT_EQ(Be16(r, 78), 1);
    EXPECT_EQ(Bytes(r, 80, 5), "DEM01");
    EXPECT_EQ(Be16(r, 86), 12);
    EXPECT_EQ(Be32(r, 88), 555);
    EXPECT_EQ(Bytes(r, 92, 10), "CLI9      ");
    EXPECT_EQ(Be16(r, 102), 1);

    // Second send: the expiry becomes -1, the 'O' goes out as a zero byte, and the account field
    // is zeros although the filter still holds CLI9.
    o.book_type = 7;
    o.open_close = 'O';
    o.pro_client = 1;
    ASSERT_EQ(helper.SendRequest1730(o), 1);
    r = Last();
    EXPECT_EQ(Be32(r, 62), -1);
    EXPECT_EQ(r[75], 0);
    EXPECT_EQ(Be16(r, 78), 0);
    EXPECT_EQ(Bytes(r, 92, 10), std::string(10, '\0'));
    EXPECT_EQ(Be16(r, 102), 2);

    o.pro_client = 2;
    Set(o.account_filter, "ACCOUNT");
    Set(o.second_account, "ALT1");
    ASSERT_EQ(helper.SendRequest1730(o), 1);
    // Neither the word ACCOUNT nor ALT1 reaches the field; it is blank, not zero as in the send
    // before.
    EXPECT_EQ(Bytes(Last(), 92, 10), std::string(10, ' '));
    g_QuickCancelPending.store(0);
}

}  // namespace
