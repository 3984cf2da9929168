// The order status object: the 1030 request byte by byte for each direction,
// the 1031 reply read within its count and its bytes, and the status of an
// order read from a test database with its trades and field texts.
#include <gtest/gtest.h>

#include "OrderStatusFixture.h"
#include "orderbook/COrderStatusFO.h"
#include "orderbook/OrderStatusWire.h"

namespace {

using namespace ordstattest;

// The key as a vector, because EXPECT_EQ on raw arrays would compare addresses and not the eight
// bytes.
std::vector<uint8_t> KeyBytes(uint8_t b) { return std::vector<uint8_t>(8, b); }

// Everything but the continuation key stays zero, so a key found in a request can be traced to the
// row that gave it.
ORDER_STATUS_ACTIVITY_REC Row(uint8_t key) {
    ORDER_STATUS_ACTIVITY_REC r{};
    std::memset(r.continuation_key, key, 8);
    return r;
}

class OrderStatusRequestTest : public OrderStatusBench {};

// Runs one request per direction against a 70-byte image built by hand. Comparing whole buffers
// means a byte not set in the image must be zero, so a field written at a wrong offset fails as
// surely as a wrong value.
TEST_F(OrderStatusRequestTest, EachDirectionSendsItsKeyAndSide) {
    CMarketSession& cd = session.GetMarketSession(1);
    cd.m_UserType = 2;
    // The two bytes differ so that a swapped byte order would show: the request must carry 01 then
    // 02.
    cd.m_UserTraderNumber = 0x0102;
    std::memcpy(cd.m_MemberId, "TM123", 6);
    struct Case {
        char direction;
        bool rows;
        uint8_t key;
        uint8_t side;
    };
    // With rows keyed 0xAA and 0xBB held, 'D' continues from the last row's key and 'U' from the
    // first row's. Without rows both send a zero key, as ' ', 'H' and 'E' do in either case shown.
    // The side is the record's 2 for D, U, H and E, but 0 for a blank and for the unknown 'X',
    // which is still sent with its own letter.
    const Case cases[] = {
        {' ', true, 0x00, 0},    {'D', true, 0xBB, 2},    {'U', true, 0xAA, 2}, {'H', true, 0x00, 2},
        {'E', true, 0x00, 2},    {'D', false, 0x00, 2},   {'U', false, 0x00, 2}, {'X', true, 0x00, 0},
    };
    for (const Case& c : cases) {
        COrderStatusFO status;
        status.SetHostSender(&sender);
        ORDER_STATUS_RECORD record{};
        record.order.buy_sell = 2;
        status.SetStatusRecord(record);
        const OrderStatusTrades rows = c.rows ? OrderStatusTrades{Row(0xAA), Row(0xBB)} : OrderStatusTrades{};
        // The sender belongs to the fixture and keeps every post, so it is emptied for the count
        // of one below to hold in each pass.
        sender.sent.clear();
        ASSERT_EQ(status.SendStatusRequest(rows, kOrder, c.direction), 1);
        ASSERT_EQ(sender.sent.size(), 1u);
        const std::vector<uint8_t>& b = sender.sent[0];
        ASSERT_EQ(b.size(), 70u);
        std::vector<uint8_t> expected(70, 0);
        expected[8] = expected[9] = ' ';
        expected[10] = 0x06, expected[11] = 0x04;  // 1030 in machine order
        // The same number as the message's size checked above; the bytes after it stay zero.
        expected[38] = 70;
        // The high byte at 40 stays zero: unlike the code at 10, this number goes high byte first.
        expected[41] = 2;                           // user type
        std::memcpy(expected.data() + 42, "TM123", 5);
        expected[48] = 0x01, expected[49] = 0x02;  // branch
        uint64_t bits;
        std::memcpy(&bits, &kOrder, 8);
        // The order number travels as the raw bits of its double, high byte first: i = 0 takes the
        // shift of 56 and i = 7 the shift of 0.
        for (int i = 0; i < 8; ++i) expected[50 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        std::memset(expected.data() + 58, c.key, 8);
        expected[67] = c.side;
        expected[68] = static_cast<uint8_t>(c.direction);
        EXPECT_EQ(b, expected) << "direction '" << c.direction << "' rows " << c.rows;
    }
}

// The recording sender stores the bytes even when it refuses them, so the refusal shows only in
// the return value, 0 in place of 1.
TEST_F(OrderStatusRequestTest, ARefusedPostIsReported) {
    COrderStatusFO status;
    status.SetHostSender(&sender);
    sender.accept = false;
    EXPECT_EQ(status.SendStatusRequest({}, kOrder, ' '), 0);
}

class OrderStatusReplyTest : public OrderStatusBench {
protected:
    // Made anew from the vector's current pointer and size at each call, so a reply that a test
    // has patched or shortened is seen as it now stands. The vector must outlive the call that
    // reads it.
    static HostMessage View(std::vector<uint8_t>& b) { return HostMessage{b.data(), b.size()}; }
};

TEST_F(OrderStatusReplyTest, FieldsGoToTheRecordAndTheContractComesFromTheToken) {
    std::vector<uint8_t> b = StatusReply(0x01, {{7, 100, kPrice745, 0x11, 500}, {8, 300, kPrice750, 0x22, 600}});
    COrderStatusFO status;
    ASSERT_EQ(status.ProcessStatusReply(View(b)), 1);
    const ORDER_STATUS_RECORD& r = status.Record();
    const ldb_order_info& o = r.order;
    EXPECT_EQ(int(r.market), 1);
    EXPECT_EQ(int(r.user_type), 0);
    EXPECT_EQ(double(o.order_number), kOrder);
    EXPECT_EQ(int(o.buy_sell), 2);
    EXPECT_EQ(o.open_close, 'C');
    // The padding blanks are kept, and a terminator must follow the ten wire characters for this
    // comparison to hold.
    EXPECT_STREQ(o.account_number, "ACC9      ");
    EXPECT_STREQ(o.participant_code, "PART1       ");
    EXPECT_EQ(int(o.quantity), 500);
    EXPECT_EQ(int(o.quantity_remaining), 200);
    EXPECT_EQ(int(o.disclosed_quantity), 50);
    EXPECT_EQ(int(o.disclosed_quantity_remaining), 0);
    EXPECT_EQ(int(o.minimum_fill_quantity), 25);
    // The reply carries 300 at offset 64, which agrees with 500 ordered less 200 remaining.
    EXPECT_EQ(int(orderstatus::QuantityTraded(o)), 300);
    EXPECT_EQ(int(o.good_till_date), 7777);
    EXPECT_EQ(o.cover_uncover, ' ');
    EXPECT_STREQ(o.symbol, "USDINR");
    EXPECT_STREQ(o.instrument_name, "FUTCUR");
    // The reply has no symbol, instrument or expiry of its own; these three come from the contract
    // found by token.
    EXPECT_EQ(int(o.expiry_date), inqtest::ExpiryTime(inqtest::kExpiry));

    OrderStatusTrades rows;
    // The record and the trades are read by two separate calls over the same bytes; this one fills
    // only the caller's rows.
    status.LoadReplyTrades(View(b), rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].trade_number, 8);
    EXPECT_EQ(rows[1].trade_quantity, 300);
    EXPECT_EQ(rows[1].trade_price, kPrice750);
    EXPECT_EQ(rows[1].trade_time, 600);
    EXPECT_EQ(std::vector<uint8_t>(rows[0].continuation_key, rows[0].continuation_key + 8), KeyBytes(0x11));

    // An unknown token leaves the contract empty.
    wire::PutBe32(b.data() + 44, 999);
    // The same object still holds USDINR from the first reply, so this shows that the old contract
    // is cleared and that an unknown token does not make the reply fail.
    ASSERT_EQ(status.ProcessStatusReply(View(b)), 1);
    EXPECT_STREQ(status.Record().order.symbol, "");
}

// Validity is a character, so '0' (DAY) and a zero byte (no validity bit set) are different
// results.
TEST_F(OrderStatusReplyTest, TermsBitsGiveValidityAllOrNoneAndMarketFlag) {
    struct Case {
        uint8_t terms;
        char validity;
        char aon;
        int marketFlag;
    };
    // Bit 0x02 gives '1', 0x08 gives '0', 0x04 gives '2', 0x01 sets all-or-none and 0x10 the
    // market flag. When validity bits meet, 0x0C (08 + 04) gives '0', so DAY wins over GTC. 0x19
    // is 10 + 08 + 01 and sets all three results at once.
    const Case cases[] = {
        {0x02, '1', 0, 0}, {0x08, '0', 0, 0}, {0x04, '2', 0, 0}, {0x0A, '1', 0, 0},  // IOC wins over DAY
        {0x0C, '0', 0, 0}, {0x00, 0, 0, 0},   {0x01, 0, '1', 0}, {0x10, 0, 0, 1},   {0x19, '0', '1', 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = StatusReply(c.terms, {});
        COrderStatusFO status;
        ASSERT_EQ(status.ProcessStatusReply(View(b)), 1);
        const ldb_order_info& o = status.Record().order;
        EXPECT_EQ(o.validity, c.validity) << int(c.terms);
        EXPECT_EQ(o.all_or_none, c.aon) << int(c.terms);
        EXPECT_EQ(int(orderstatus::MarketFlag(o)), c.marketFlag) << int(c.terms);
    }
}

TEST_F(OrderStatusReplyTest, TradesAreReadUpToTheCountAndTheBytes) {
    const std::vector<ReplyTrade> three = {{1, 10, kPrice745, 1, 1}, {2, 20, kPrice745, 2, 2}, {3, 30, kPrice745, 3, 3}};
    struct Case {
        int count;
        size_t cut;  // bytes taken off the end
        size_t rows;
    };
    // Three trades make 120 + 3 * 30 = 210 bytes. Cutting 1 leaves the third trade incomplete, so
    // two are read; cutting 60 leaves 150 bytes and one trade. A count of 50 stops at the three
    // present. 65531 is -5 as a signed 16-bit number and gives no rows.
    const Case cases[] = {{3, 0, 3}, {1, 0, 1}, {50, 0, 3}, {3, 1, 2}, {3, 60, 1}, {65531, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b = StatusReply(0, three, c.count);
        b.resize(b.size() - c.cut);
        COrderStatusFO status;
        ASSERT_EQ(status.ProcessStatusReply(View(b)), 1);
        OrderStatusTrades rows;
        status.LoadReplyTrades(View(b), rows);
        EXPECT_EQ(rows.size(), c.rows) << "count " << c.count << " cut " << c.cut;
    }
}

// The good reply goes first so that there is a record to lose. The error text starts at offset 52
// for market 0 and 54 for market 1, and ends before the first full stop or, without one, at the
// zero byte.
TEST_F(OrderStatusReplyTest, AnErrorReplyChangesNothingAndItsTextIsReadPerMarket) {
    COrderStatusFO status;
    std::vector<uint8_t> good = StatusReply(0, {});
    ASSERT_EQ(status.ProcessStatusReply(View(good)), 1);
    std::vector<uint8_t> cd = StatusErrorReply(1, "Order does not exist. Check the number.");
    EXPECT_EQ(status.ProcessStatusReply(View(cd)), 0);
    EXPECT_EQ(double(status.Record().order.order_number), kOrder) << "the record stays";
    EXPECT_EQ(OrderStatusErrorText(View(cd), 1), "Order does not exist");
    std::vector<uint8_t> cm = StatusErrorReply(0, "Not yours. Really");
    EXPECT_EQ(OrderStatusErrorText(View(cm), 0), "Not yours");
    std::vector<uint8_t> whole = StatusErrorReply(1, "No full stop here");
    EXPECT_EQ(OrderStatusErrorText(View(whole), 1), "No full stop here");
    // A market other than 0 and 1 gives an empty text, even though the bytes hold one.
    EXPECT_EQ(OrderStatusErrorText(View(whole), 2), "");
    // A text that runs to the end of the bytes is cut there.
    std::vector<uint8_t> shortText(60, 0);
    // 54 + 6 = 60, so neither a full stop nor a zero byte follows the text inside the vector.
    std::memcpy(shortText.data() + 54, "ABCDEF", 6);
    EXPECT_EQ(OrderStatusErrorText(View(shortText), 1), "ABCDEF");
}

class OrderStatusLocalTest : public OrderStatusBench {
protected:
    // Reads the stored row back and hands it to the status object, whose text getters work on that
    // record. Only the order number of the argument is used, so the row must have been added
    // first. An ASSERT here leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void Load(const ldb_order_info& order) {
        ASSERT_EQ(status.ReadOrder(order.order_number, 1, &record), 1);
        record.market = 1;
        status.SetStatusRecord(record);
    }
    // The buffer starts zeroed, so a getter that writes nothing yields an empty string.
    std::string Text(void (COrderStatus::*get)(char*)) {
        char t[kOrderStatusTextSize] = {};
        (status.*get)(t);
        return t;
    }
    COrderStatusFO status;
    ORDER_STATUS_RECORD record{};
};

// Fills 20 and 30 share time 2000 and are ordered by number; fill 10 comes last with time 3000.
// Rows of status 11, 12 and 17 all count as trades.
TEST_F(OrderStatusLocalTest, TradesComeInTimeThenNumberOrderAndEndAtAnotherOrder) {
    AddRow(OrderRow());
    AddRow(TradeRow(kOrder, 30, 100, kPrice745, 2000));
    AddRow(TradeRow(kOrder, 10, 200, kPrice750, 3000, 12));
    AddRow(TradeRow(kOrder, 20, 300, kPrice750, 2000, 17));
    AddRow(OrderRow(kOrder + 1));
    AddRow(TradeRow(kOrder + 1, 40, 5, kPrice750, 1000));  // the next order's trade ends the scan
    ASSERT_NO_FATAL_FAILURE(Load(OrderRow()));
    OrderStatusTrades rows{Row(0x77)};  // rows already held stay
    char traded[kOrderStatusTextSize] = {};
    status.LoadTrades(rows, traded);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].trade_number, 20);
    EXPECT_EQ(rows[2].trade_number, 30);
    EXPECT_EQ(rows[3].trade_number, 10);
    EXPECT_EQ(rows[3].trade_quantity, 200);
    EXPECT_EQ(rows[3].trade_price, kPrice750);
    EXPECT_EQ(rows[3].trade_time, 3000);
    // Trades read from the database carry a zero continuation key, unlike those of a host reply.
    EXPECT_EQ(std::vector<uint8_t>(rows[3].continuation_key, rows[3].continuation_key + 8), KeyBytes(0));
    EXPECT_STREQ(traded, "TRD");
}

// Neither order has trade rows of its own. The plain one shows nothing; the filled one shows TRD
// from its traded quantity alone, and the trade stored right after it, under another number, must
// not be taken as its own.
TEST_F(OrderStatusLocalTest, TradedIndicatorFollowsTradesOrTradedQuantity) {
    ldb_order_info plain = OrderRow();
    AddRow(plain);
    ldb_order_info filled = OrderRow(kOrder + 1);
    filled.confirmation_value_252 = 40;  // traded, its trade rows not stored
    AddRow(filled);
    AddRow(TradeRow(kOrder + 2, 1, 5, kPrice750, 10));  // the next order's trade
    for (const auto& [order, expected] : {std::pair{plain, ""}, std::pair{filled, "TRD"}}) {
        ASSERT_NO_FATAL_FAILURE(Load(order));
        OrderStatusTrades rows;
        char traded[kOrderStatusTextSize] = {};
        status.LoadTrades(rows, traded);
        EXPECT_TRUE(rows.empty());
        EXPECT_STREQ(traded, expected) << order.order_number;
    }
}

// Status 5 alone gives CXL and forces the balance to 0, although 120 is still stored as remaining.
// Quantities are right-aligned in nine characters.
TEST_F(OrderStatusLocalTest, CancelledOrderShowsNoBalanceAndCxlWithoutACancellationRow) {
    ldb_order_info r = OrderRow();
    r.status = 5;
    r.quantity_remaining = 120;
    AddRow(r);
    ASSERT_NO_FATAL_FAILURE(Load(r));
    EXPECT_EQ(Text(&COrderStatus::GetBalanceQtyText), "        0");
    char mod[4] = {}, cxl[4] = {}, trd[4] = {}, rej[4] = {};
    status.GetIndicatorTexts(mod, cxl, trd, rej);
    EXPECT_STREQ(cxl, "CXL");
    EXPECT_STREQ(mod, "");
    EXPECT_STREQ(trd, "");
    EXPECT_STREQ(rej, "");
}

TEST_F(OrderStatusLocalTest, IndicatorsOfModifiedAndRejectedOrders) {
    for (int16_t st : {2, 6}) {
        // Each status gets its own order number, so Load cannot pick up the row of the earlier
        // pass. Whole numbers of this size are exact in a double, so the sum is too.
        ldb_order_info r = OrderRow(kOrder + st);
        r.status = st;
        AddRow(r);
        ASSERT_NO_FATAL_FAILURE(Load(r));
        char mod[4] = {}, cxl[4] = {}, trd[4] = {}, rej[4] = {};
        status.GetIndicatorTexts(mod, cxl, trd, rej);
        EXPECT_STREQ(mod, st == 2 ? "MOD" : "");
        EXPECT_STREQ(rej, st == 6 ? "REJ" : "");
    }
}

TEST_F(OrderStatusLocalTest, PriceTexts) {
    struct Case {
        int16_t side;
        int32_t stored;
        char flag;
        const char* shown;
    };
    // Buys are stored negative and sells positive; the text drops the sign and scales by 10^7, so
    // 745000000 shows as 74.5000. ATO comes from -1 on a buy, from the largest 32-bit value on a
    // sell, or from flag '1' whatever the price. Zero is Market only with flag '2'.
    const Case cases[] = {
        {1, -kPrice745, '0', "74.5000"}, {2, kPrice745, '0', "74.5000"}, {1, -1, '0', "ATO"},
        {2, 2147483647, '0', "ATO"},     {2, kPrice745, '1', "ATO"},     {2, 0, '2', "Market"},
        {2, 0, '0', "0.0000"},
    };
    double n = kOrder;
    for (const Case& c : cases) {
        ldb_order_info r = OrderRow(++n);
        r.buy_sell = c.side;
        r.signed_price = c.stored;
        r.price_kind = c.flag;
        AddRow(r);
        ASSERT_NO_FATAL_FAILURE(Load(r));
        EXPECT_EQ(Text(&COrderStatus::GetOrderPriceText), c.shown) << c.stored << " " << c.flag;
    }
    ldb_order_info stop = OrderRow(++n);
    stop.buy_sell = 1;
    stop.signed_trigger_price = -kPrice750;
    AddRow(stop);
    ASSERT_NO_FATAL_FAILURE(Load(stop));
    EXPECT_EQ(Text(&COrderStatus::GetTriggerPriceText), "75.0000");
    // A zero trigger price shows as an empty text, whereas a zero order price shows as 0.0000. The
    // record is set directly here, without going through the database.
    stop.signed_trigger_price = 0;
    record.order = stop;
    status.SetStatusRecord(record);
    EXPECT_EQ(Text(&COrderStatus::GetTriggerPriceText), "");
}

TEST_F(OrderStatusLocalTest, ValidityTermsAndQuantities) {
    struct Case {
        char validity;
        const char* shown;
        bool date;
    };
    // A zero validity byte is shown like '3', as GTD with its date; the other three leave the date
    // empty even though one is stored.
    const Case cases[] = {{'0', "DAY", false}, {'1', "IOC", false}, {'2', "GTC", false}, {'3', "GTD", true},
                          {0, "GTD", true}};
    double n = kOrder;
    for (const Case& c : cases) {
        ldb_order_info r = OrderRow(++n);
        r.validity = c.validity;
        // Noon of the day, so the date text must drop the time of day.
        r.good_till_date = inqtest::DayTime("04JUL2026") + 12 * 3600;
        AddRow(r);
        ASSERT_NO_FATAL_FAILURE(Load(r));
        EXPECT_EQ(Text(&COrderStatus::GetValidityText), c.shown);
        EXPECT_EQ(Text(&COrderStatus::GetGTDDateText), c.date ? "04JUL2026" : "") << c.shown;
    }
    // Both all-or-none and a minimum fill are set, and AON wins. Once all-or-none is cleared
    // below, the same 25 makes the terms MF.
    ldb_order_info aon = OrderRow(++n);
    aon.all_or_none = '1';
    aon.minimum_fill_quantity = 25;
    aon.quantity = 1000000000;
    aon.disclosed_quantity_remaining = 0;
    AddRow(aon);
    ASSERT_NO_FATAL_FAILURE(Load(aon));
    EXPECT_EQ(Text(&COrderStatus::GetOrderTermsText), "AON");
    EXPECT_EQ(Text(&COrderStatus::GetMinFillQtyText), "       25");
    EXPECT_EQ(Text(&COrderStatus::GetDisclosedQtyText), "");
    char big[kOrderStatusTextSize] = {};
    // 1000000000 has ten digits and does not fit the nine-character field, so stars are shown;
    // 999999999 just fits.
    COrderStatus::FormatQuantity(aon.quantity, big);
    EXPECT_STREQ(big, "***");
    COrderStatus::FormatQuantity(999999999, big);
    EXPECT_STREQ(big, "999999999");
    record.order.all_or_none = 0;
    status.SetStatusRecord(record);
    EXPECT_EQ(Text(&COrderStatus::GetOrderTermsText), "MF");
}

TEST_F(OrderStatusLocalTest, ProCliSideBookAndCollateralTexts) {
    struct Case {
        const char* broker;
        const char* account;
        int16_t proClient;
        const char* shown;
    };
    // In these cases PRO appears just where pro_client is 2 and the account is MEMB1, the member
    // id the bench puts in the session. With those two met, the broker may be MEMB1 or OTHER.
    const Case cases[] = {{"MEMB1", "MEMB1", 2, "PRO"}, {"MEMB1", "ACC1", 2, "CLI"}, {"MEMB1", "MEMB1", 1, "CLI"},
                          {"OTHER", "MEMB1", 2, "PRO"}, {"OTHER", "ACC1", 1, "CLI"}};
    for (const Case& c : cases) {
        ldb_order_info r = OrderRow();
        dbtest::Put(r.broker_id, c.broker);
        dbtest::Put(r.account_number, c.account);
        r.pro_client = c.proClient;
        record.order = r;
        status.SetStatusRecord(record);
        EXPECT_EQ(Text(&COrderStatus::GetProCliText), c.shown) << c.broker << " " << c.account;
    }
    ldb_order_info r = OrderRow();
    r.buy_sell = 1;
    r.open_close = 'C';
    // Type 0 gives a single blank, not an empty text, and type 3 joins the texts of 2 and 1.
    for (int type = 0; type <= 3; ++type) {
        r.confirmation_value_290 = static_cast<int16_t>(type);
        record.order = r;
        status.SetStatusRecord(record);
        const char* expected[] = {" ", "COL", "BOC", "BOC-COL"};
        char t[kOrderStatusTextSize] = {};
        status.GetCollOrderTypeText(t);
        EXPECT_STREQ(t, expected[type]);
    }
    EXPECT_EQ(Text(&COrderStatus::GetBuySellText), "Buy");
    EXPECT_EQ(Text(&COrderStatus::GetOpenCloseText), "CLOSE");
    // The double must print as all sixteen digits, with no exponent or decimals.
    EXPECT_EQ(Text(&COrderStatus::GetOrderNumberText), "1100000000012345");
}

TEST_F(OrderStatusLocalTest, AnOrderNotStoredIsNotReadAndTheLogonIsChecked) {
    ORDER_STATUS_RECORD before{};
    before.user_type = 3;
    EXPECT_EQ(status.ReadOrder(kOrder, 1, &before), 0);
    EXPECT_EQ(int(before.user_type), 3) << "the destination stays";
    int id = 0;
    EXPECT_EQ(status.CheckMarketLogon(1, id), 1);
    // The same call is made before and after the logon flag is cleared, so the change from 1 to 0
    // comes from the flag alone. The refusal also fills in the id.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    EXPECT_EQ(status.CheckMarketLogon(1, id), 0);
    EXPECT_EQ(id, 61260);
    COrderStatus base;  // the base allows every market and asks nothing
    EXPECT_EQ(base.CheckMarketLogon(1, id), 1);
    // The base reports success although it has been given no host sender.
    EXPECT_EQ(base.SendStatusRequest({}, kOrder, ' '), 1);
    EXPECT_TRUE(sender.sent.empty());
}

}  // namespace
