// The reply dispatcher: each code's text, result and filled order record,
// the error texts, and the replies too short for their code.

#include <gtest/gtest.h>

#include <vector>

#include "HostBytes.h"
#include "common/OrderFlags.h"
#include "common/TransactionCodes.h"
#include "platform/window/MessageBox.h"

using namespace ottest;

namespace {

// A reply as the interactive connection hands it on: header in machine
// order, body big-endian.
struct Reply : HostBytes {
    explicit Reply(int16_t code, int16_t error = 0, size_t length = 316) : HostBytes(code, error, length) {}
    void ErrorText(const std::string& s) {
        std::memset(&bytes[54], ' ', 128);
        Text(54, s);
    }
};

class ReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        helper.SetLink(&link);
        platform::MessageBoxService::Instance().Clear();
    }
    int Dispatch(Reply& r, ORDER_INFO& order) {
        text.clear();
        code = -1;
        return helper.ProcessReply(r.Message(), &order, nullptr, &code, text);
    }
    DecimalsLink link;
    COTHostHelperFOImpl helper;
    std::string text;
    int code = -1;
};

TEST_F(ReplyTest, ErrorTextIsCutAfterItsLastFullStop) {
    struct Case {
        const char* raw;
        const char* expected;
    } cases[] = {
        {"Order price is out of range. Check it. trailing word", "Order price is out of range. Check it."},
        {"no full stop at all", ""},
        {"Ends here.", "Ends here."},
    };
    for (const Case& c : cases) {
        Reply r(2001, 16273);
        r.ErrorText(c.raw);
        EXPECT_EQ(COTHostHelperFOImpl::GetReplyErrorText(r.Message()), c.expected) << c.raw;
    }
}

TEST_F(ReplyTest, OrderReplies) {
    ORDER_INFO order = LimitOrder();
    Reply ok(2001);
    ok.BeDouble(98, 1100000000012345.0);
    EXPECT_EQ(Dispatch(ok, order), 1);
    EXPECT_EQ(code, 2001);
    EXPECT_EQ(text, "Order Number  1100000000012345 ");

    Reply zero(2041);
    EXPECT_EQ(Dispatch(zero, order), 1);
    EXPECT_EQ(text, "Invalid order number received from host.");

    // An error code is a failure shown with the host's text, whatever the book.
    Reply rejected(2071, 16387);
    rejected.ErrorText("Order does not exist.");
    EXPECT_EQ(Dispatch(rejected, order), 0);
    EXPECT_EQ(text, "Order does not exist.");
}

TEST_F(ReplyTest, AuctionEntryErrorComesBeforeTheCodeTable) {
    ORDER_INFO order = LimitOrder();
    order.book_type = 7;
    Reply r(1234, 16000);  // even an unknown code
    r.ErrorText("Auction not open. x");
    EXPECT_EQ(Dispatch(r, order), 0);
    EXPECT_EQ(code, 1234);
    EXPECT_EQ(text, "Auction not open.");

    order.operation = 3;  // a modification goes through the table
    Reply mod(2044, 0);
    mod.BeDouble(98, 7.0);
    EXPECT_EQ(Dispatch(mod, order), 1);
    EXPECT_EQ(text, "Order Number  7 ");
}

TEST_F(ReplyTest, MassCancelAndPlainReplies) {
    ORDER_INFO order = LimitOrder();
    Reply ok(2061);
    EXPECT_EQ(Dispatch(ok, order), 1);
    EXPECT_EQ(text, "Cancel Orders Requested.");
    Reply bad(2061, 16001);
    bad.ErrorText("No orders.");
    EXPECT_EQ(Dispatch(bad, order), 0);
    EXPECT_EQ(text, "No orders.");
    for (int16_t c : {5581, 5583}) {
        Reply r(c);
        EXPECT_EQ(Dispatch(r, order), 1);
        EXPECT_EQ(text, "");
    }
    Reply unknown(4242);
    EXPECT_EQ(Dispatch(unknown, order), 0);
    EXPECT_EQ(text, "Invalid Trans Code 4242 received from Host. Contact Support");
}

TEST_F(ReplyTest, SpreadReplies) {
    ORDER_INFO order = LimitOrder();
    struct Case {
        int16_t code, error;
        const char* expected;
    } cases[] = {
        {2154, 16606, "Quantity is greater than freeze quantity."},
        {2154, 16607, "Spread order entry not allowed."},
        {2101, 0, "Order Number  42  Requested."},
        {2156, 0, "Order Number  42  Requested."},
        {2101, 16273, "Price out of range."},  // any other error: the host's text
    };
    for (const Case& c : cases) {
        Reply r(c.code, c.error);
        r.BeDouble(98, 42.0);
        if (c.error != 0) r.ErrorText("Price out of range.");
        EXPECT_EQ(Dispatch(r, order), 0);
        EXPECT_EQ(text, c.expected) << c.code << " " << c.error;
    }
}

TEST_F(ReplyTest, TradeReplies) {
    ORDER_INFO order = LimitOrder();
    Reply r(5441);
    r.Be32(72, 98765);
    EXPECT_EQ(Dispatch(r, order), 1);
    EXPECT_EQ(text, "Trade Number  98765  requested.");
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);

    Reply zero(5439);
    EXPECT_EQ(Dispatch(zero, order), 1);
    EXPECT_EQ(text, "Trade Number");
    ASSERT_EQ(platform::MessageBoxService::Instance().Count(), 1u);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back(),
              "Warning - Invalid Trade Number generated to this trade! Contact Support..");

    Reply bad(5570, 16500);
    bad.ErrorText("Trade is not yours.");
    EXPECT_EQ(Dispatch(bad, order), 0);
    EXPECT_EQ(text, "Trade is not yours.");
}

TEST_F(ReplyTest, CancelCount) {
    ORDER_INFO order = LimitOrder();
    link.session.m_UserType = 4;
    // The inquiry set the quick-cancellation mark; orders to cancel keep it
    // (the next step is the mass cancellation), nothing to cancel and an
    // error clear it so that the next quick cancellation asks again.
    g_QuickCancelPending.store(1);
    Reply some(1731);
    some.Be16(72, 3);
    some.Be16(74, 2);
    EXPECT_EQ(Dispatch(some, order), 1);
    EXPECT_EQ(text, "5 orders available to cancel. Press Confirm to Cancel");
    EXPECT_EQ(helper.m_QuickCancelOutcome.load(), 27);
    EXPECT_EQ(g_QuickCancelPending.load(), 1);

    Reply none(1731);
    EXPECT_EQ(Dispatch(none, order), 0);
    EXPECT_EQ(text, "You have NO ORDERS TO CANCEL for this request.");
    EXPECT_EQ(helper.m_QuickCancelOutcome.load(), 100);
    EXPECT_EQ(g_QuickCancelPending.load(), 0);

    g_QuickCancelPending.store(1);
    link.session.m_UserType = 5;
    Reply negative(1731);
    negative.Be16(72, -3);
    EXPECT_EQ(Dispatch(negative, order), 0);
    EXPECT_EQ(text, "Invalid order count received from host.");
    EXPECT_EQ(helper.m_QuickCancelOutcome.load(), 2);
    EXPECT_EQ(g_QuickCancelPending.load(), 0);

    Reply bad(1731, 1);
    bad.ErrorText("Bad criteria.");
    EXPECT_EQ(Dispatch(bad, order), 0);
    EXPECT_EQ(text, "Bad criteria.");
    EXPECT_EQ(helper.m_QuickCancelOutcome.load(), 2);
    EXPECT_EQ(g_QuickCancelPending.load(), 0);
}

TEST_F(ReplyTest, AuctionDetails) {
    ORDER_INFO order = LimitOrder();
    order.side = 2;
    Reply r(1741, 0, 62);
    r.Be16(40, 12);
    r.Be16(42, 2);
    r.Text(44, "USDINR    ");
    r.Text(54, "GS");
    r.Be16(56, 3);
    r.Be16(58, 125);
    r.Be16(60, 61);
    EXPECT_EQ(Dispatch(r, order), 1);
    EXPECT_STREQ(order.symbol, "USDINR");
    EXPECT_STREQ(order.series, "GS");
    EXPECT_STREQ(order.auction_number, "12");
    EXPECT_EQ(order.settlement_choice, 3);
    EXPECT_STREQ(order.first_time, "02:05");
    EXPECT_STREQ(order.second_time, "01:01");
    EXPECT_EQ(order.auction_role, 'C');
    EXPECT_STREQ(order.price, "MARKET");
}

// An order record as the inquiry answers it: a stop-loss sell of 100, 40
// traded, at 72.5 triggered at 72.4.
Reply OrderRecord(int16_t book, uint16_t flags, int32_t goodTill) {
    Reply r(1711);
    r.bytes[40] = 'I';
    r.Be32(54, 4711);
    r.Text(58, "FUTCUR");
    r.Text(64, "USDINR    ");
    r.Text(82, "XX");
    r.Text(86, "CP001");
    r.BeDouble(98, 1100000000000777.0);
    r.Text(106, "ACC1      ");
    r.Be16(116, book);
    r.Be16(118, 2);
    r.Be32(128, 100);
    r.Be32(136, 40);
    r.Be32(140, 725000000);
    r.Be32(144, 724000000);
    r.Be32(148, goodTill);
    r.Be32(152, 1111);
    r.Be32(160, 2222);
    r.Flags(flags);
    r.Be16(166, 3);
    r.Be32(168, 1234);
    r.Text(172, "DEM01");
    std::memset(&r.bytes[177], ' ', 24);
    r.Text(177, "hedge");
    r.bytes[201] = 'C';
    r.Text(202, "PART1       ");
    r.Be16(214, 1);
    r.bytes[218] = kAddFlagCol | kAddFlagBoc;
    r.Text(240, "ABCDE1234F");
    for (int i = 0; i < 8; ++i) r.bytes[256 + i] = uint8_t(i + 1);
    return r;
}

TEST_F(ReplyTest, OrderInquiryFillsTheRecord) {
    ORDER_INFO order{};
    order.operation = 3;
    Reply r = OrderRecord(3, kOrderFlagStopLoss | kOrderFlagMinimumFill, 999);
    EXPECT_EQ(Dispatch(r, order), 1);
    EXPECT_EQ(text, "ORD MOD");
    EXPECT_EQ(order.token, 4711);
    EXPECT_STREQ(order.instrument_name, "FUTCUR");
    EXPECT_STREQ(order.symbol, "USDINR");
    EXPECT_EQ(order.order_number, 1100000000000777.0);
    EXPECT_EQ(order.book_type, 3);
    EXPECT_EQ(order.side, 2);
    EXPECT_STREQ(order.quantity, "100");
    EXPECT_EQ(order.quantity_traded, 40);
    EXPECT_EQ(order.price_kind, 'L');
    EXPECT_STREQ(order.price, "72.5000");
    EXPECT_STREQ(order.trigger_price, "72.4000");
    EXPECT_EQ(order.validity, 5);
    EXPECT_EQ(std::string(order.good_till_days, strnlen(order.good_till_days, 3)), "999");
    EXPECT_EQ(order.trigger_kind, 4);
    EXPECT_EQ(order.fill_condition, 2);
    EXPECT_EQ(order.entry_time, 1111);
    EXPECT_EQ(order.last_modified_time, 2222);
    EXPECT_STREQ(order.branch_id, "3");
    EXPECT_STREQ(order.user_id, "1234");
    EXPECT_STREQ(order.remarks, "hedge");
    EXPECT_EQ(order.open_close, 'C');
    EXPECT_STREQ(order.participant, "PART1");
    EXPECT_EQ(order.pro_client, 2);
    EXPECT_STREQ(order.account, "ACC1");
    EXPECT_EQ(order.collateral_kind, 3);
    EXPECT_STREQ(order.pan, "ABCDE1234F");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(order.activity_ref[i], 8 - i);
}

TEST_F(ReplyTest, OrderInquiryBooksAndValidity) {
    {
        ORDER_INFO order{};
        order.book_type = 9;
        Reply r = OrderRecord(6, 0, 1000);  // book 6 leaves the record's book; 1000 is a date
        EXPECT_EQ(Dispatch(r, order), 1);
        EXPECT_EQ(text, "CXL ORDER");
        EXPECT_EQ(order.book_type, 9);
        EXPECT_EQ(order.validity, 4);
        EXPECT_STRNE(order.good_till_date, "");
    }
    {
        ORDER_INFO order{};
        Reply r = OrderRecord(3, kOrderFlagMarketIfTouched | kOrderFlagDay, 0);
        Dispatch(r, order);
        EXPECT_EQ(order.book_type, 10);
        EXPECT_EQ(order.trigger_kind, 3);
        EXPECT_EQ(order.validity, 1);
    }
    {
        ORDER_INFO order{};
        Reply r = OrderRecord(4, kOrderFlagAtOpening, 0);
        Dispatch(r, order);
        EXPECT_EQ(order.book_type, 4);
        EXPECT_STREQ(order.counterparty_id, "CP001");
        EXPECT_EQ(order.price_kind, 'A');
        EXPECT_STREQ(order.price, "");
    }
    {
        ORDER_INFO order{};
        Reply r = OrderRecord(7, 0, 55);
        Dispatch(r, order);
        EXPECT_EQ(order.book_type, 7);
        EXPECT_STREQ(order.expiry_date, "-1");
        EXPECT_STREQ(order.option_type, "XX");
        EXPECT_STREQ(order.series, "GS");
        EXPECT_STREQ(order.auction_number, "55");
        EXPECT_STREQ(order.pan, "");  // not in the auction record
    }
}

TEST_F(ReplyTest, TradeInquiryFillsTheTradeForm) {
    ORDER_INFO record{};
    record.operation = 1;
    Reply r(1701);
    r.Text(44, "FUTCUR");
    r.Text(50, "USDINR    ");
    r.Be32(64, -1);
    r.Be32(72, 555);
    r.Be32(76, 20);
    r.Be32(80, 731234000);
    r.bytes[85] = 'O';
    r.Text(90, "DEM01");
    r.Text(95, "OTH02");
    r.bytes[104] = '1';
    r.bytes[105] = 'C';
    r.Text(106, "BUYACC    ");
    r.Text(154, "ABCDE1234F");
    EXPECT_EQ(Dispatch(r, record), 1);
    EXPECT_EQ(text, "Press Confirm to Mod");
    TRADE_INFO t;
    std::memcpy(&t, &record, sizeof t);
    EXPECT_STREQ(t.symbol, "USDINR");
    EXPECT_STREQ(t.strike_price, "-1");
    EXPECT_EQ(t.trade_number, 555);
    EXPECT_STREQ(t.quantity, "20");
    EXPECT_STREQ(t.second_quantity, "20");
    EXPECT_STREQ(t.price, "73.1234");
    EXPECT_EQ(t.buy_open_close, 'O');
    EXPECT_EQ(t.sell_open_close, 'C');
    EXPECT_STREQ(t.buy_broker_id, "DEM01");
    EXPECT_STREQ(t.sell_broker_id, "OTH02");
    EXPECT_EQ(t.side, 1);
    EXPECT_STREQ(t.buy_account, "BUYACC");
    EXPECT_STREQ(t.buy_pan, "ABCDE1234F");
    EXPECT_EQ(t.buy_cover_uncover, 'U');
}

// 1723/1725: a three-leg order record of the 480-byte layout into the
// multi-leg details; an error gives the host's text and leaves them; a
// reply without the third leg block is a failed communication.
TEST_F(ReplyTest, MultiLegDetails) {
    Reply r(1725, 0, 480);
    r.Text(58, "FUTCUR");
    r.Text(64, "USDINR    ");
    r.Be32(74, 1482883200);
    r.Be32(78, -1);
    r.Text(82, "XX");
    r.Be16(84, 2);
    r.BeDouble(98, 1100000000000888.0);
    r.Text(106, "ACC1      ");
    r.Be32(128, 30);
    r.Be32(136, 5);
    r.Be32(152, 111);
    r.Be32(160, 222);
    r.Flags(kOrderFlagAllOrNone | kOrderFlagMark100);
    r.Be16(166, 7);
    r.Be32(168, 1234);
    r.Text(177, "hedge                   ");
    r.bytes[201] = 'O';
    r.Text(202, "PART1       ");
    r.Be16(214, 1);
    r.bytes[218] = kAddFlagCol;
    r.Text(240, "ABCDE1234F");
    r.Be32(250, 99);
    r.Be16(254, 3);
    for (int i = 0; i < 8; ++i) r.bytes[256 + i] = uint8_t(i + 1);
    r.Be32(316, 25000);  // 0.0025
    r.Text(324, "FUTCUR");
    r.Text(330, "EURINR    ");
    r.Be32(340, 1485561600);
    r.Be32(344, -1);
    r.Text(348, "XX");
    r.Be16(360, 1);  // leg 2 buys
    r.Be32(370, 20);
    r.bytes[396] = 'C';
    r.Text(404, "FUTCUR");
    r.Text(410, "GBPINR    ");
    r.Be32(450, 10);
    MULTILEG_ORDER_DETAILS d;
    std::memset(&d, 0x55, sizeof d);
    text.clear();
    ASSERT_EQ(helper.ProcessReply(r.Message(), nullptr, &d, &code, text), 1);
    EXPECT_EQ(code, 1725);
    EXPECT_STREQ(d.legs[0].instrument_name, "FUTCUR");
    EXPECT_STREQ(d.legs[0].symbol, "USDINR");
    EXPECT_STREQ(d.legs[0].option_type, "XX");
    EXPECT_EQ(d.legs[0].expiry, 1482883200);
    EXPECT_EQ(d.legs[0].strike, -1);
    EXPECT_EQ(d.legs[0].ca_level, 2);
    EXPECT_EQ(d.legs[0].quantity, 30);
    EXPECT_EQ(d.legs[0].open_close, 'O');
    EXPECT_EQ(d.legs[0].cover_uncover, 'U');
    EXPECT_STREQ(d.legs[0].price_difference, "0.0025");
    EXPECT_EQ(d.spread_direction, 0);
    EXPECT_EQ(d.legs[0].side, 2);
    EXPECT_EQ(d.legs[1].side, 1);
    EXPECT_EQ(d.legs[2].side, 0);
    EXPECT_STREQ(d.legs[1].symbol, "EURINR");
    EXPECT_EQ(d.legs[1].expiry, 1485561600);
    EXPECT_EQ(d.legs[1].quantity, 20);
    EXPECT_EQ(d.legs[1].open_close, 'C');
    EXPECT_STREQ(d.legs[2].symbol, "GBPINR");
    EXPECT_EQ(d.legs[2].quantity, 10);
    EXPECT_STREQ(d.account, "ACC1");
    EXPECT_STREQ(d.participant, "PART1");
    EXPECT_STREQ(d.pan, "ABCDE1234F");
    EXPECT_STREQ(d.remarks, "hedge");
    EXPECT_EQ(d.reference_a, 99);
    EXPECT_EQ(d.reference_b, 3);
    EXPECT_EQ(d.order_number, 1100000000000888.0);
    EXPECT_EQ(d.time_stamp_a, 111);
    EXPECT_EQ(d.time_stamp_b, 222);
    EXPECT_EQ(d.filled_quantity, 5);
    EXPECT_EQ(d.user_id, 1234);
    EXPECT_EQ(d.branch_id, 7);
    EXPECT_EQ(d.all_or_none, 1);
    EXPECT_EQ(d.flag_100, 1);
    EXPECT_EQ(d.collateral_flag, 1);
    EXPECT_EQ(d.pro_client, 1);
    EXPECT_EQ(d.activity_ref[0], 8);  // the reference is one 8-byte value
    EXPECT_EQ(d.activity_ref[7], 1);

    // Leg 2 sells: the other direction.
    r.Be16(360, 2);
    ASSERT_EQ(helper.ProcessReply(r.Message(), nullptr, &d, &code, text), 1);
    EXPECT_EQ(d.spread_direction, 1);
    EXPECT_EQ(d.legs[0].side, 1);
    EXPECT_EQ(d.legs[1].side, 2);

    Reply error(1723, 16000, 316);
    error.ErrorText("Spread not allowed. x");
    std::memset(&d, 0x55, sizeof d);
    EXPECT_EQ(helper.ProcessReply(error.Message(), nullptr, &d, &code, text), 0);
    EXPECT_EQ(text, "Spread not allowed.");
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&d)[0], 0x55);

    Reply shortReply(1723, 0, 316);
    EXPECT_EQ(helper.ProcessReply(shortReply.Message(), nullptr, &d, &code, text), 0);
    EXPECT_EQ(text, "Communications has failed - Call Support");
}

// A two- or three-leg order comes back with a price (or the market mark) per
// leg: each leg keeps its own side and price and the details its order type.
TEST_F(ReplyTest, MultiLegDetailsOfTwoAndThreeLegOrdersKeepEachLegsSideAndPrice) {
    struct Case {
        const char* name;
        bool third;
        int16_t leg1Kind;  // price kind at 96: 2 market
        int32_t type;
        const char* prices[3];
    };
    const Case cases[] = {
        {"2L", false, 0, 2, {"83.2750", "83.3000", ""}},
        {"2L, leg 1 at market", false, 2, 2, {"MARKET", "83.3000", ""}},
        {"3L", true, 0, 3, {"83.2750", "83.3000", "83.3250"}},
    };
    for (const Case& c : cases) {
        Reply r(1723, 0, 480);
        r.Text(58, "FUTCUR");
        r.Text(64, "USDINR    ");
        r.Be16(96, c.leg1Kind);
        r.Be16(118, 1);
        r.Be32(128, 4);
        r.Be32(140, 832750000);
        r.Be32(324 - 4, 1002);
        r.Text(324, "FUTCUR");
        r.Text(330, "USDINR    ");
        r.Be16(360, 2);
        r.Be32(370, 4);
        r.Be32(382, 833000000);
        if (c.third) {
            r.Be32(400, 1003);
            r.Text(404, "FUTCUR");
            r.Text(410, "USDINR    ");
            r.Be16(440, 1);
            r.Be32(450, 4);
            r.Be32(462, 833250000);
        }
        MULTILEG_ORDER_DETAILS d{};
        ASSERT_EQ(helper.ProcessReply(r.Message(), nullptr, &d, &code, text), 1) << c.name;
        const int32_t type = d.spread_direction;
        EXPECT_EQ(type, c.type) << c.name;
        const int32_t sides[3] = {d.legs[0].side, d.legs[1].side, d.legs[2].side};
        EXPECT_EQ(sides[0], 1) << c.name;
        EXPECT_EQ(sides[1], 2) << c.name;
        EXPECT_EQ(sides[2], c.third ? 1 : 0) << c.name;
        for (int n = 0; n < 3; ++n) EXPECT_STREQ(d.legs[n].price_difference, c.prices[n]) << c.name << " leg " << n + 1;
    }
}

TEST_F(ReplyTest, ShortRepliesAreFailedCommunications) {
    ORDER_INFO order = LimitOrder();
    for (int16_t c : {2001, 1711, 1701, 1731, 5441, 2154}) {
        Reply r(c, 0, 60);
        EXPECT_EQ(Dispatch(r, order), 0) << c;
        EXPECT_EQ(code, c);
        EXPECT_EQ(text, "Communications has failed - Call Support") << c;
    }
    Reply errorWithoutText(1711, 5, 100);
    EXPECT_EQ(Dispatch(errorWithoutText, order), 0);
    EXPECT_EQ(text, "Communications has failed - Call Support");
    ASSERT_FALSE(link.logged.empty());
    EXPECT_EQ(link.logged.back(), "Short reply from host: code 1711 length 100");
    ORDER_INFO auction = LimitOrder();
    auction.book_type = 7;
    Reply auctionShort(2005, 16000, 100);
    EXPECT_EQ(Dispatch(auctionShort, auction), 0);
    EXPECT_EQ(text, "Communications has failed - Call Support");
    Reply headerOnly(2001, 0, 20);
    EXPECT_EQ(Dispatch(headerOnly, order), 0);
}

// Every reply the dispatcher reads past its header is refused one byte short
// of its length in the catalogue, with a log entry, and read at that length.
// Each reply is exactly what arrived: under the address sanitizer a read past
// it is out of bounds.
TEST_F(ReplyTest, EachReplyOneByteShortIsAFailedCommunication) {
    size_t checked = 0;
    for (const HOST_CODE_LENGTH& row : kHostCodeLengths) {
        if (row.reply == 0) continue;
        SCOPED_TRACE(row.code);
        for (size_t length : {size_t(row.reply) - 1, size_t(row.reply)}) {
            ORDER_INFO order = LimitOrder();
            MULTILEG_ORDER_DETAILS legs{};
            Reply r(row.code, 0, length);
            if (length >= 106) r.BeDouble(98, 42.0);  // an order number, where the reply has one
            link.logged.clear();
            text.clear();
            helper.ProcessReply(r.Message(), &order, &legs, &code, text);
            const bool refused = text == "Communications has failed - Call Support";
            EXPECT_EQ(refused, length < row.reply) << length;
            if (refused) {
                ASSERT_FALSE(link.logged.empty());
                EXPECT_EQ(link.logged.back(), "Short reply from host: code " + std::to_string(row.code) +
                                                  " length " + std::to_string(length));
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 30u);
}

}  // namespace
