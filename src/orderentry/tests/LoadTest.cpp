// Loading stored orders for modification and cancellation: the fill of the
// order record from every stored form, the results of each loader, the
// stored values the following request returns to the host, and stored
// spread orders.
#include <climits>
#include <functional>

#include "OrderEntryFixture.h"

using namespace oetest;

namespace {

constexpr const char* kNumber = "2026000000042";
constexpr double kNumberValue = 2026000000042.0;

ldb_order_info Stored() {
    ldb_order_info r{};
    r.status = 1;
    r.row_kind = 1;
    r.order_number = kNumberValue;
    Put(r.instrument_name, "FUTCUR");
    Put(r.symbol, "USDINR");
    Put(r.series, "XX");
    r.expiry_date = ExpiryTime(kExpiry);
    r.strike_price = -1;
    Put(r.option_type, "XX");
    r.quantity_remaining = 8;
    r.quantity = 10;
    r.signed_price = -805000000;
    Put(r.broker_id, "DEM01");
    r.buy_sell = 1;
    Put(r.account_number, "ACC1");
    r.yes_no_flag = 'Y';
    r.book_type = 1;
    r.market_type = 1;
    r.entry_time = 1000;
    r.activity_time = 1100;
    r.open_close = 'O';
    Put(r.participant_code, "PART01");
    r.cover_uncover = 'U';
    r.confirmation_value_252 = 2;
    r.validity = '0';
    r.price_kind = '0';
    r.user_id = 1234;
    r.branch_number = 7;  // the branch (32 bits from 260)
    r.confirmation_value_290 = 1;
    Put(r.pan, "ABCDE1234F");
    for (int i = 0; i < 8; ++i) r.confirmation_value_304[i] = static_cast<uint8_t>(0x20 + i);
    return r;
}

ldb_auction_order_info StoredAuction(char role) {
    const ldb_order_info o = Stored();
    ldb_auction_order_info a{};
    std::memcpy(&a, &o, sizeof a);
    a.book_type = 7;
    Put(a.symbol, "AUCINR");
    a.expiry_date = -1;
    a.order_key_part = 12;  // the auction number
    a.confirmation_char_168 = role;
    return a;
}

ldb_spd_order_info StoredSpread(int16_t direction, int32_t difference) {
    ldb_spd_order_info s{};
    s.activity = 1;
    s.current_flag = 1;
    s.order_number = kNumberValue;
    Put(s.leg1_instrument, "FUTCUR");
    Put(s.leg1_symbol, "USDINR");
    s.leg1_expiry = ExpiryTime(kExpiry);
    s.leg1_strike = -1;
    Put(s.leg1_option_type, "XX");
    s.leg1.remaining_quantity = 3;
    s.leg1.filled_quantity = 1;
    s.leg1.open_close = 'O';
    s.leg1.cover_flag = 'U';
    Put(s.leg2_instrument, "FUTCUR");
    Put(s.leg2_symbol, "USDINR");
    s.leg2_expiry = ExpiryTime("30JAN2027");
    s.leg2_strike = -1;
    Put(s.leg2_option_type, "XX");
    s.leg2.buy_sell = direction;
    s.leg2.open_close = 'C';
    s.leg2.cover_flag = 'V';
    s.leg3.open_close = 'A';
    s.leg3.cover_flag = 'B';
    s.price_difference = difference;
    s.order_field_b = 1;  // client
    Put(s.account_number, "ACC1");
    Put(s.participant, "PART01");
    s.yes_no_flag = 'Y';
    s.book_type = 1;
    s.entry_time = 3000;
    s.activity_time = 3100;
    Put(s.remarks, "SPREAD");
    s.flag_char = '1';
    s.order_type = 5;
    Put(s.user_text, "ABCDE1234F");
    return s;
}

}  // namespace

class LoadTest : public OrderEntryTest {
protected:
    ORDER_INFO Load(const ldb_order_info& stored, int16_t operation = 3) {
        EXPECT_EQ(Add(1, REC_USR_ORDER, stored), 0);
        ORDER_INFO r{};
        r.operation = operation;
        SPREAD_ENTRY spread{};
        loader = NewOrder();
        EXPECT_EQ(loader->LoadForChange(kNumber, &r, &spread), 0);
        return r;
    }
    std::unique_ptr<COrderFO> loader;
};

TEST_F(LoadTest, AStoredOrderFillsEveryRowOfTheRecord) {
    const ORDER_INFO r = Load(Stored());
    EXPECT_EQ(r.side, 1);
    EXPECT_EQ(localdb::FieldText(r.instrument_name), "FUTCUR");
    EXPECT_EQ(localdb::FieldText(r.symbol), "USDINR");
    EXPECT_EQ(localdb::FieldText(r.expiry_date), "26DEC2026");
    EXPECT_EQ(localdb::FieldText(r.strike_price), "-1");
    EXPECT_EQ(localdb::FieldText(r.option_type), "XX");
    EXPECT_EQ(r.price_kind, 'L');
    EXPECT_EQ(localdb::FieldText(r.price), "80.5000");
    EXPECT_EQ(localdb::FieldText(r.quantity), "8");
    EXPECT_EQ(localdb::FieldText(r.second_quantity), "10");
    EXPECT_EQ(r.pro_client, 2);
    EXPECT_EQ(localdb::FieldText(r.account), "ACC1");
    EXPECT_EQ(localdb::FieldText(r.pan), "ABCDE1234F");
    EXPECT_EQ(r.validity, 1);
    EXPECT_EQ(localdb::FieldText(r.disclosed_quantity), "Disclosed");
    EXPECT_EQ(localdb::FieldText(r.trigger_price), "TrgPrice");
    EXPECT_EQ(localdb::FieldText(r.remarks), "Remarks");
    EXPECT_EQ(localdb::FieldText(r.participant), "PART01");
    EXPECT_EQ(r.book_type, 1);
    EXPECT_EQ(localdb::FieldText(r.first_time), "00:30");
    EXPECT_EQ(localdb::FieldText(r.second_time), "01:00");
    EXPECT_EQ(r.entry_time, 1000);
    EXPECT_EQ(r.last_modified_time, 1100);
    EXPECT_EQ(r.quantity_traded, 2);
    EXPECT_EQ(localdb::FieldText(r.user_id), "1234");
    EXPECT_EQ(localdb::FieldText(r.branch_id), "7");
    EXPECT_EQ(r.carried_flag, 1);
    EXPECT_EQ(r.collateral_kind, 1);
    EXPECT_EQ(r.open_close, 'O');
    EXPECT_EQ(r.order_letter, 'U');
    EXPECT_EQ(r.activity_ref[7], 0x27);
    EXPECT_EQ(r.order_number, kNumberValue);
    EXPECT_EQ(loader->ErrorMessage(), 0);  // nothing can be sent before a validation
    EXPECT_EQ(std::memcmp(&loader->Original(), &r, sizeof r), 0);
}

TEST_F(LoadTest, StoredVariantsFillTheirRows) {
    struct Case {
        const char* name;
        std::function<void(ldb_order_info&)> edit;
        std::function<void(const ORDER_INFO&)> check;
    };
    const Case cases[] = {
        {"sell", [](ldb_order_info& s) { s.buy_sell = 2; s.signed_price = 805000000; },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.side, 2); EXPECT_EQ(localdb::FieldText(r.price), "80.5000"); }},
        {"market letter", [](ldb_order_info& s) { s.price_kind = '1'; },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.price_kind, 'A'); EXPECT_EQ(localdb::FieldText(r.price), "Market"); }},
        {"no price", [](ldb_order_info& s) { s.signed_price = 0; },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.price_kind, 'M'); EXPECT_EQ(localdb::FieldText(r.price), "Market"); }},
        {"largest price", [](ldb_order_info& s) { s.signed_price = INT32_MAX; },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.price_kind, 'M'); }},
        {"IOC", [](ldb_order_info& s) { s.validity = '1'; }, [](const ORDER_INFO& r) { EXPECT_EQ(r.validity, 2); }},
        {"GTC", [](ldb_order_info& s) { s.validity = '2'; }, [](const ORDER_INFO& r) { EXPECT_EQ(r.validity, 3); }},
        {"days", [](ldb_order_info& s) { s.validity = '3'; s.good_till_date = 5; },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.validity, 5); EXPECT_EQ(localdb::FieldText(r.good_till_days), "5"); }},
        {"date", [](ldb_order_info& s) { s.validity = '3'; s.good_till_date = ExpiryTime("10DEC2026"); },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.validity, 4); EXPECT_EQ(localdb::FieldText(r.good_till_date), "10DEC2026"); }},
        {"stop loss", [](ldb_order_info& s) { s.book_type = 3; s.signed_trigger_price = -802500000;
                                              s.all_or_none = '0'; },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.book_type, 3); EXPECT_EQ(r.trigger_kind, 4);
                                   EXPECT_EQ(localdb::FieldText(r.trigger_price), "80.2500");
                                   EXPECT_EQ(localdb::FieldText(r.min_fill_quantity), "Min Fill"); }},
        {"touch", [](ldb_order_info& s) { s.book_type = 3; s.confirmation_flag = 1; },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.book_type, 10); EXPECT_EQ(r.trigger_kind, 3); }},
        {"negotiated", [](ldb_order_info& s) { s.book_type = 4; Put(s.counter_broker_id, "CP1  "); },
         [](const ORDER_INFO& r) { EXPECT_EQ(localdb::FieldText(r.counterparty_id), "CP1"); }},
        {"all or none", [](ldb_order_info& s) { s.book_type = 2; s.all_or_none = '1'; },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.fill_condition, 1); }},
        {"minimum fill", [](ldb_order_info& s) { s.book_type = 2; s.all_or_none = '0'; s.minimum_fill_quantity = 5; },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.fill_condition, 2); EXPECT_EQ(localdb::FieldText(r.min_fill_quantity), "5"); }},
        {"disclosed", [](ldb_order_info& s) { s.disclosed_quantity = 5; },
         [](const ORDER_INFO& r) { EXPECT_EQ(localdb::FieldText(r.disclosed_quantity), "5"); }},
        {"own order", [](ldb_order_info& s) { Put(s.account_number, "DEM01"); },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.pro_client, 1); EXPECT_EQ(localdb::FieldText(r.account), ""); }},
        {"option", [](ldb_order_info& s) { Put(s.instrument_name, "OPTCUR"); s.strike_price = 745000000;
                                           Put(s.option_type, "CE"); },
         [](const ORDER_INFO& r) { EXPECT_EQ(localdb::FieldText(r.strike_price), "74.5000"); EXPECT_EQ(localdb::FieldText(r.option_type), "CE"); }},
        {"remarks", [](ldb_order_info& s) { Put(s.remarks, "HELLO"); },
         [](const ORDER_INFO& r) { EXPECT_EQ(localdb::FieldText(r.remarks), "HELLO"); }},
        {"not carried", [](ldb_order_info& s) { s.yes_no_flag = 'N'; },
         [](const ORDER_INFO& r) { EXPECT_EQ(r.carried_flag, 0); }},
    };
    double number = kNumberValue;
    for (const Case& c : cases) {
        ldb_order_info s = Stored();
        s.order_number = ++number;
        c.edit(s);
        ASSERT_EQ(Add(1, REC_USR_ORDER, s), 0) << c.name;
        ORDER_INFO r{};
        r.operation = 3;
        SPREAD_ENTRY spread{};
        auto order = NewOrder();
        ASSERT_EQ(order->LoadForChange(std::to_string(static_cast<long long>(number)).c_str(), &r, &spread), 0)
            << c.name;
        c.check(r);
    }
}

TEST_F(LoadTest, EveryLoadForChangeResult) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        int16_t operation;
        int result;
        int field;
    };
    auto status = [this](int16_t s) {
        return [this, s] {
            ldb_order_info r = Stored();
            r.status = s;
            ASSERT_EQ(Add(1, REC_USR_ORDER, r), 0);
        };
    };
    const Case cases[] = {
        {"stored", [this] { ASSERT_EQ(Add(1, REC_USR_ORDER, Stored()), 0); }, 3, 0, -1},
        {"fully traded", status(4), 3, 61706, 74},
        {"cancelled", status(5), 4, 61707, 75},
        {"not in the book", status(6), 4, 61709, 76},
        {"auction modification", [this] { ASSERT_EQ(Add(1, REC_USR_AUCTION_ORDER, StoredAuction('C')), 0); },
         3, 61710, 77},
        {"stored spread", [this] { ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, StoredSpread(1, 0)), 0); }, 4, 70, -1},
        {"spread fully traded", [this] {
             ldb_spd_order_info s = StoredSpread(1, 0);
             s.activity = 4;
             ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, s), 0);
         }, 4, 102, 74},
        {"nowhere for user type 0", [this] { session.GetMarketSession(1).m_UserType = 0; }, 3, 68, 68},
        {"asked of the host", [] {}, 3, 71, 71},
        {"the host cannot be asked", [this] { otLink->failFrom = 0; }, 4, 103, 103},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        c.setup();
        ORDER_INFO r{};
        r.operation = c.operation;
        SPREAD_ENTRY spread{};
        auto order = NewOrder();
        EXPECT_EQ(order->LoadForChange(kNumber, &r, &spread), c.result) << c.name;
        if (c.field != -1) {
            EXPECT_EQ(order->ErrorField(), c.field) << c.name;
        }
    }
    // The inquiry went out as 1710 for the modification.
    TearDown();
    SetUp();
    ORDER_INFO r{};
    r.operation = 3;
    SPREAD_ENTRY spread{};
    auto order = NewOrder();
    ASSERT_EQ(order->LoadForChange(kNumber, &r, &spread), 71);
    std::string text;
    int32_t field = 0;
    EXPECT_EQ(order->GetErrorText(text, field), 61686);
    EXPECT_EQ(text, "Retrieving...");
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Code(requests[0]), 1710);
}

TEST_F(LoadTest, AnotherMembersOrderIsRefused) {
    session.GetMarketSession(1).m_UserCategory = 4;
    const struct {
        const char* broker;
        int16_t operation;
        int result;
        int message;
    } cases[] = {
        {"DEM01", 4, 1, -1},
        {"OTH01", 3, 102, 61743},
        {"OTH01", 4, 102, 61708},
        {"", 4, 102, 61708},  // an empty stored id is another member's too
        {"DEM", 4, 102, 61708},
    };
    double number = kNumberValue;
    for (const auto& c : cases) {
        ldb_order_info s = Stored();
        s.order_number = ++number;
        Put(s.broker_id, c.broker);
        Put(s.account_number, "ACC1");
        ASSERT_EQ(Add(1, REC_USR_ORDER, s), 0);
        ORDER_INFO r{};
        r.operation = c.operation;
        auto order = NewOrder();
        EXPECT_EQ(order->LoadOrderForBook(std::to_string(static_cast<long long>(number)).c_str(), &r), c.result)
            << c.broker;
        if (c.message != -1) {
            EXPECT_EQ(order->ErrorMessage(), c.message) << c.broker;
        }
    }
}

TEST_F(LoadTest, ACancellationTakesTheContractsToken) {
    const ORDER_INFO r = Load(Stored(), 4);
    EXPECT_EQ(r.token, kUsdInr);
}

TEST_F(LoadTest, UnchangedModificationIsRefusedAndAChangeCarriesTheStoredValues) {
    ORDER_INFO r = Load(Stored());
    Put(r.remarks, "REMARKS");
    EXPECT_EQ(loader->Validate(r), 0);
    EXPECT_EQ(loader->ErrorMessage(), 61744);
    EXPECT_EQ(loader->ErrorField(), 72);
    Put(r.quantity, "12");
    ASSERT_EQ(loader->Validate(r), 1) << loader->ErrorMessage();
    ASSERT_EQ(loader->SendOrder(), 1);
    auto order = NewOrder();
    ORDER_INFO c = Load(Stored(), 4);
    ASSERT_EQ(loader->Validate(c), 1);
    ASSERT_EQ(loader->SendOrder(), 1);
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    const struct {
        int16_t code;
        int32_t quantity;
    } expected[] = {{2040, 12}, {2070, 10}};
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<uint8_t>& q = requests[i];
        EXPECT_EQ(Code(q), expected[i].code);
        EXPECT_EQ(Be32(q, 132), expected[i].quantity) << i;
        EXPECT_EQ(Be32(q, 152), 1000) << i;  // stored values returned unchanged
        EXPECT_EQ(Be32(q, 160), 1100) << i;
        EXPECT_EQ(Be32(q, 136), 2) << i;
        EXPECT_EQ(Be32(q, 168), 1234) << i;
        EXPECT_EQ(Be16(q, 166), 7) << i;
        EXPECT_EQ(Be32(q, 54), kUsdInr) << i;
    }
}

TEST_F(LoadTest, AuctionLoaders) {
    ASSERT_EQ(Add(1, REC_USR_AUCTION_ORDER, StoredAuction('I')), 0);
    ORDER_INFO r{};
    r.operation = 4;
    auto order = NewOrder();
    EXPECT_EQ(order->LoadAuctionOriginal(kNumber, &r), 0);
    EXPECT_EQ(order->ErrorMessage(), 61705);
    EXPECT_EQ(order->ErrorField(), 79);
    auto again = NewOrder();
    EXPECT_EQ(again->LoadOrder(kNumber, &r), 102);
    // A competitor's order loads, with its auction number.
    ldb_auction_order_info competitor = StoredAuction('C');
    competitor.order_number = kNumberValue + 1;
    ASSERT_EQ(Add(1, REC_USR_AUCTION_ORDER, competitor), 0);
    ORDER_INFO c{};
    c.operation = 4;
    auto loader2 = NewOrder();
    EXPECT_EQ(loader2->LoadAuctionOriginal("2026000000043", &c), 1);
    EXPECT_EQ(localdb::FieldText(c.auction_number), "12");
    EXPECT_EQ(c.token, kAuction);
    ORDER_INFO d{};
    d.operation = 4;
    EXPECT_EQ(NewOrder()->LoadOrder("2026000000043", &d), 3);
}

TEST_F(LoadTest, LoadOrderAsksTheHostOnlyForOtherUserTypes) {
    ORDER_INFO r{};
    r.operation = 4;
    auto order = NewOrder();
    EXPECT_EQ(order->LoadOrder(kNumber, &r), 2);
    EXPECT_EQ(order->ErrorMessage(), 61686);
    EXPECT_EQ(order->ErrorField(), 71);
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Code(requests[0]), 1720);
    session.GetMarketSession(1).m_UserType = 0;
    auto local = NewOrder();
    EXPECT_EQ(local->LoadOrder(kNumber, &r), 68);
    EXPECT_EQ(local->ErrorMessage(), 61709);
    otLink->failFrom = 0;
    session.GetMarketSession(1).m_UserType = 1;
    auto failed = NewOrder();
    EXPECT_EQ(failed->LoadOrder(kNumber, &r), 1);
    EXPECT_EQ(failed->ErrorMessage(), 61722);
    EXPECT_EQ(failed->ErrorField(), 103);
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(LoadTest, StoredSpreadOrdersFillTheEntry) {
    struct Case {
        const char* name;
        int16_t direction;
        int32_t difference;
        int32_t kind;
        int32_t side0;
        const char* price;
    };
    const Case cases[] = {
        {"BSP", 1, 2500000, 0, 2, "-0.2500"},
        {"BSP of 0", 1, 0, 0, 2, "0.0000"},
        {"SSP", 2, 2500000, 1, 1, "0.2500"},
    };
    double number = kNumberValue;
    for (const Case& c : cases) {
        ldb_spd_order_info s = StoredSpread(c.direction, c.difference);
        s.order_number = ++number;
        ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, s), 0);
        SPREAD_ENTRY e{};
        auto order = NewOrder();
        ASSERT_EQ(order->LoadSpreadOrChange(number, 1, &e, 1), 0) << c.name;
        EXPECT_EQ(e.kind, c.kind) << c.name;
        EXPECT_EQ(e.legs[0].side, c.side0) << c.name;
        EXPECT_EQ(e.legs[1].side, 3 - c.side0) << c.name;
        EXPECT_EQ(localdb::FieldText(e.legs[0].price), c.price) << c.name;
        EXPECT_EQ(e.legs[0].quantity, 3);
        EXPECT_EQ(e.legs[1].quantity, 0);
        EXPECT_EQ(localdb::FieldText(e.legs[1].price), "");
        EXPECT_EQ(e.legs[1].expiry, ExpiryTime("30JAN2027"));
        EXPECT_EQ(e.legs[2].flag_letter_1, 'A');
        EXPECT_EQ(e.legs[2].flag_letter_2, 'B');
        EXPECT_EQ(localdb::FieldText(e.legs[2].symbol), "");
        EXPECT_EQ(e.all_or_none, 1);
        EXPECT_EQ(e.client, 1);
        EXPECT_EQ(localdb::FieldText(e.account), "ACC1");
        EXPECT_EQ(e.entry_time, 3000);
        EXPECT_EQ(e.last_modified_time, 3100);
        EXPECT_EQ(e.quantity_traded, 1);
        EXPECT_EQ(e.carried_flag, 1);
        EXPECT_EQ(e.flag_byte, 5);
        EXPECT_EQ(e.order_number, number);
    }
    // A proprietary order loads without its account but with its participant and PAN.
    ldb_spd_order_info own = StoredSpread(1, 0);
    own.order_number = ++number;
    own.order_field_b = 2;
    ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, own), 0);
    SPREAD_ENTRY e{};
    ASSERT_EQ(NewOrder()->LoadSpreadOrChange(number, 1, &e, 1), 0);
    EXPECT_EQ(e.client, 2);
    EXPECT_EQ(localdb::FieldText(e.account), "");
    EXPECT_EQ(localdb::FieldText(e.participant), "PART01");
    EXPECT_EQ(localdb::FieldText(e.pan), "ABCDE1234F");
}

// Two- and three-leg orders are stored with their own kind and a price per
// leg; loading one for a change keeps both (a spread's direction and price
// difference do not apply to them).
TEST_F(LoadTest, StoredTwoAndThreeLegOrdersKeepTheirTypeSidesAndLegPrices) {
    struct Case {
        const char* name;
        int16_t kind;
        int16_t sides[3];
        int32_t prices[3];  // as stored: a buy's negated
        char priceKind[3];
        const char* texts[3];
    };
    const Case cases[] = {
        {"2L buy, sell", 2, {1, 2, 0}, {-832750000, 833000000, 0}, {'0', '0', '0'}, {"83.2750", "83.3000", ""}},
        {"2L sell, buy at market", 2, {2, 1, 0}, {832500000, 0, 0}, {'0', '2', '0'}, {"83.2500", "MARKET", ""}},
        {"3L", 3, {1, 2, 1}, {-10000, 20000, -30000}, {'0', '0', '0'}, {"0.0010", "0.0020", "0.0030"}},
    };
    double number = kNumberValue + 100;
    for (const Case& c : cases) {
        ldb_spd_order_info s = StoredSpread(c.sides[1], 0);
        s.order_number = ++number;
        s.order_kind = c.kind;
        s.order_field_b = 2;  // own
        Put(s.account_number, "DEM01");
        Put(s.leg3_instrument, "FUTCUR");
        Put(s.leg3_symbol, "USDINR");
        s.leg3_expiry = ExpiryTime("26FEB2027");
        s.leg3_strike = -1;
        Put(s.leg3_option_type, "XX");
        LDB_SPD_LEG_FIGURES* legs[3] = {&s.leg1, &s.leg2, &s.leg3};
        for (int n = 0; n < 3; ++n) {
            legs[n]->buy_sell = c.sides[n];
            legs[n]->leg_price = c.prices[n];
            legs[n]->price_kind = c.priceKind[n];
            legs[n]->remaining_quantity = 4 + n;
        }
        ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, s), 0);
        SPREAD_ENTRY e{};
        ASSERT_EQ(NewOrder()->LoadSpreadOrChange(number, 1, &e, 1), 0) << c.name;
        EXPECT_EQ(e.kind, c.kind) << c.name;
        for (int n = 0; n < c.kind; ++n) {
            const int32_t side = e.legs[n].side, quantity = e.legs[n].quantity;
            EXPECT_EQ(side, c.sides[n]) << c.name << " leg " << n + 1;
            EXPECT_EQ(quantity, 4 + n) << c.name << " leg " << n + 1;
            EXPECT_EQ(localdb::FieldText(e.legs[n].price), c.texts[n]) << c.name << " leg " << n + 1;
        }
        EXPECT_EQ(localdb::FieldText(e.legs[2].symbol), c.kind == 3 ? "USDINR" : "") << c.name;
        const int32_t client = e.client;
        EXPECT_EQ(client, 2) << c.name;
        EXPECT_EQ(localdb::FieldText(e.account), "") << c.name;  // an own order's account is the member id: not carried
    }
}

TEST_F(LoadTest, AnAuctionSpreadRecordCountsAsAbsent) {
    ldb_spd_order_info s = StoredSpread(1, 0);
    s.book_type = 7;
    ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, s), 0);
    SPREAD_ENTRY e{};
    g_OrderListLoad = 1;
    EXPECT_EQ(NewOrder()->LoadSpreadOrChange(kNumberValue, 1, &e, 1), -1);
    EXPECT_EQ(NewOrder()->LoadSpreadOrder("999", &e), 0);
    g_OrderListLoad = 0;
    EXPECT_TRUE(Requests().empty());
    session.GetMarketSession(1).m_UserType = 0;
    EXPECT_EQ(NewOrder()->LoadSpreadOrChange(kNumberValue, 1, &e, 1), 68);
    session.GetMarketSession(1).m_UserType = 1;
    EXPECT_EQ(NewOrder()->LoadSpreadOrChange(kNumberValue, 1, &e, 1), 71);
    EXPECT_EQ(Code(Requests().back()), 1720);
}
