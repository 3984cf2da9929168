// The trade object on a test database: the look-up, the modification checks
// with their error fields, and the requests the real host helper posts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "orderentry/tests/OrderEntryFixture.h"
#include "trades/CTrade.h"

namespace {

using namespace oetest;

// The object under test takes ORDER_INFO while the tests edit TRADE_INFO, so the same bytes are
// read as either type. The copy takes sizeof ORDER_INFO bytes and AsTrade takes sizeof TRADE_INFO,
// so neither reads past its source only as long as both structs have the same size. Both must also
// stay plain data, since memcpy runs no constructors.
ORDER_INFO AsOrder(const TRADE_INFO& t) {
    ORDER_INFO o;
    std::memcpy(&o, &t, sizeof o);
    return o;
}
TRADE_INFO AsTrade(const ORDER_INFO& o) {
    TRADE_INFO t;
    std::memcpy(&t, &o, sizeof t);
    return t;
}

// SetUp stores trades 701 to 706, which the tests name by number. Loaded looks one up through a
// new trade object and leaves the filled form in the member of the same name, from which a test
// builds its change.
class TradeObjectTest : public OrderEntryTest {
protected:
    void SetUp() override {
        OrderEntryTest::SetUp();
        // A contract without a regular lot.
        ldb_security_info noLot = Contract(5010, "FUTCUR", "CHFINR");
        // Trade 705 is in this contract, so its modification case meets a lot size of zero.
        noLot.price_param_2 = 0;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, noLot), 0);
        // The two sides of 701 are separate records with one fill number. The look-up joins them,
        // which is why it reports side 3 and gives ACC1 as the buy account and ACC2 as the sell
        // account.
        AddSide(701, 1, "DEM01", "OTH02", "ACC1", "PART01");
        AddSide(701, 2, "DEM01", "OTH02", "ACC2", "PART01");
        AddSide(702, 1, "", "OTH02", "ACC1", "PART01");   // an empty broker id
        // Status 13 in place of the default 11 is what makes the look-up refuse this trade as
        // cancelled.
        AddSide(703, 1, "DEM01", "OTH02", "ACC1", "PART01", 13);
        // Only the sell side is stored, so this trade loads with side 2 and serves the one-sided
        // cases. Its quantity of 20 leaves room for a smaller one that breaks the lot size.
        AddSide(704, 2, "DEM01", "OTH02", "ACC1", "PART01", 11, "EURINR", 20);
        AddSide(705, 1, "DEM01", "OTH02", "ACC1", "PART01", 11, "CHFINR", 10);
        AddSide(706, 1, "DEM0", "OTH02", "ACC1", "PART01");  // only the start of the member id
    }

    void AddSide(int32_t number, int16_t side, const char* broker, const char* counter, const char* account,
                 const char* participant, int16_t status = 11, const char* symbol = "USDINR",
                 int32_t quantity = 10) {
        ldb_order_info r{};
        r.status = status;
        r.row_kind = 2;
        // Doubling the fill number keeps the order numbers of the two sides apart and clear of the
        // next trade's: 701 gives 2403 and 2404, and 702 starts at 2405.
        r.order_number = 1000.0 + number * 2 + side;
        Put(r.instrument_name, "FUTCUR");
        Put(r.symbol, symbol);
        Put(r.series, "XX");
        r.expiry_date = ExpiryTime(kExpiry);
        r.strike_price = -1;
        Put(r.option_type, "XX");
        Put(r.broker_id, broker);
        Put(r.counter_broker_id, counter);
        r.buy_sell = side;
        r.pro_client = 1;
        Put(r.account_number, account);
        Put(r.participant_code, participant);
        // Only ACC1 gets a PAN, so trade 701 has one on its buy side and none on its sell side.
        Put(r.pan, std::string(account) == "ACC1" ? "ABCDE1234F" : "");
        r.market_type = 1;
        r.book_type = 1;
        r.open_close = 'O';
        r.cover_uncover = 'U';
        r.fill_number = number;
        r.fill_quantity = quantity;
        r.fill_price = 805000000;
        r.fill_time = DayTime(kToday) + 36000 + number;
        // A fatal assertion in a helper returns from the helper only. SetUp goes on after a failed
        // insert, though the test is still marked as failed.
        ASSERT_EQ(Add(1, REC_USR_ORDER, r), 0);
    }

    // The returned object keeps the trade it loaded, and the later checks compare against that.
    // The loaded member is overwritten on every call, also when the look-up fails, so copy it
    // before calling again.
    std::unique_ptr<CTradeFO> Loaded(int32_t number, int16_t operation, int* result = nullptr) {
        auto t = std::make_unique<CTradeFO>(link.get());
        ORDER_INFO r{};
        // The operation has to be set before the look-up because it affects the outcome: for trade
        // 702 a modification ends in 61743 and a cancellation in 61708.
        r.operation = operation;
        const int got = t->LoadTrade(number, &r);
        if (result) *result = got;
        loaded = AsTrade(r);
        return t;
    }

    // This is a reference into the live session, so a user type or category set through it must be
    // in place before Loaded is called.
    CMarketSession& Cd() { return session.GetMarketSession(1); }
    TRADE_INFO loaded{};
};

TEST_F(TradeObjectTest, LookUpOutcomes) {
    struct Case {
        const char* name;
        int32_t number;
        int16_t userType, category, operation;
        int result, error, field;
        int16_t side;
    };
    // An error and field of -1 mean no error. Side is 1 for buy, 2 for sell and 3 for both, and is
    // compared only where the result is 1, so its value in the refused rows has no effect.
    const Case cases[] = {
        {"number 0", 0, 0, 0, 1, 0, 61763, 95, 0},
        {"both sides", 701, 0, 0, 1, 1, -1, -1, 3},
        {"one side", 704, 0, 0, 1, 1, -1, -1, 2},
        {"cancelled", 703, 0, 0, 2, 0, 61770, 93, 1},
        {"missing, dealer", 999, 0, 0, 1, 0, 65051, 91, 0},
        {"missing, manager asks the host", 999, 4, 0, 1, 0, 61686, 71, 0},
        {"manager, one side only", 704, 5, 0, 1, 0, 61686, 71, 2},
        {"own rule, empty broker id, modification", 702, 0, 4, 1, 0, 61743, 94, 0},
        {"own rule, empty broker id, cancellation", 702, 0, 4, 2, 0, 61708, 94, 0},
        {"own rule, partial broker id", 706, 0, 4, 1, 0, 61743, 94, 0},
        {"own rule, own trade", 701, 0, 4, 1, 1, -1, -1, 3},
    };
    for (const Case& c : cases) {
        // Both values are set in every pass, because the session outlives the pass and a manager's
        // type would otherwise carry over into the next case.
        Cd().m_UserType = c.userType;
        Cd().m_UserCategory = c.category;
        // No case expects -2, so it cannot pass for a real result.
        int result = -2;
        auto t = Loaded(c.number, c.operation, &result);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(t->ErrorId(), c.error) << c.name;
        EXPECT_EQ(t->ErrorField(), c.field) << c.name;
        if (c.result == 1) {
            const int16_t side = t->Loaded().side;
            EXPECT_EQ(side, c.side) << c.name;
        }
    }
}

TEST_F(TradeObjectTest, LoadFillsTheTradeForm) {
    Cd().m_UserType = 0;
    auto t = Loaded(701, 1);
    EXPECT_EQ(localdb::FieldText(loaded.instrument_name), "FUTCUR");
    EXPECT_EQ(localdb::FieldText(loaded.symbol), "USDINR");
    EXPECT_EQ(localdb::FieldText(loaded.expiry_date), kExpiry);
    EXPECT_EQ(localdb::FieldText(loaded.strike_price), "-1");
    EXPECT_EQ(localdb::FieldText(loaded.quantity), "10");
    // The stored price 805000000 is scaled by ten million, which gives 80.5 and, with four
    // decimals, this text.
    EXPECT_EQ(localdb::FieldText(loaded.price), "80.5000");
    EXPECT_EQ(localdb::FieldText(loaded.buy_account), "ACC1");
    EXPECT_EQ(localdb::FieldText(loaded.sell_account), "ACC2");
    EXPECT_EQ(localdb::FieldText(loaded.buy_pan), "ABCDE1234F");
    EXPECT_EQ(localdb::FieldText(loaded.buy_broker_id), "DEM01");
    EXPECT_EQ(localdb::FieldText(loaded.market_type), "1");
    EXPECT_EQ(localdb::FieldText(loaded.user_id), "1234");
    const int32_t number = loaded.trade_number;
    EXPECT_EQ(number, 701);
}

TEST_F(TradeObjectTest, ModificationChecks) {
    Cd().m_UserType = 0;
    struct Case {
        const char* name;
        int32_t trade;
        std::function<void(TRADE_INFO&)> change;
        int accepted, error, field;
    };
    // The lambda keeps only the pointer, which stays valid because the callers pass string
    // literals.
    auto qty = [](const char* q) { return [q](TRADE_INFO& t) { Put(t.quantity, q); }; };
    // The account and participant cases also set quantity 4, which is accepted on its own, so a
    // refusal there comes from the other field. For trade 704, 12 is below the held 20 and so
    // passes the size check, but leaves 2 over a multiple of 5. The ten digits are copied without
    // a closing zero.
    const Case cases[] = {
        {"unchanged", 701, [](TRADE_INFO&) {}, 0, 61768, 86},
        {"smaller quantity", 701, qty("4"), 1, -1, -1},
        {"larger quantity", 701, qty("11"), 0, 61771, 99},
        {"quantity 0 over a minimum lot", 701, qty("0"), 0, 10063, 101},
        {"ten digits", 701, [](TRADE_INFO& t) { std::memcpy(t.quantity, "1234567890", 10); }, 0, 10038, 8},
        {"a decimal point", 701, qty("4.5"), 0, 10038, 8},
        {"not a multiple of 5", 704, qty("12"), 0, 10040, 96},
        {"regular lot 0 refused, not divided by", 705, qty("4"), 0, 10040, 96},
        {"account typed as account", 701, [](TRADE_INFO& t) { Put(t.quantity, "4"); Put(t.buy_account, "account"); },
         0, 10067, 89},
        {"own account, other participant", 701,
         [](TRADE_INFO& t) { Put(t.quantity, "4"); Put(t.sell_account, "DEM01"); }, 0, 10066, 83},
        {"own account, own participant", 701,
         [](TRADE_INFO& t) { Put(t.quantity, "4"); Put(t.buy_account, "DEM01"); Put(t.buy_participant, "DEM01"); },
         1, -1, -1},
        {"debarred account", 701, [](TRADE_INFO& t) { Put(t.quantity, "4"); Put(t.buy_account, "BADACC"); }, 0,
         65320, 89},
        {"unknown participant", 701, [](TRADE_INFO& t) { Put(t.quantity, "4"); Put(t.buy_participant, "NOBODY"); },
         0, 10007, 82},
        {"inactive participant", 701, [](TRADE_INFO& t) { Put(t.quantity, "4"); Put(t.sell_participant, "PART02"); },
         0, 10008, 85},
        {"unknown instrument", 701, [](TRADE_INFO& t) { Put(t.quantity, "4"); Put(t.instrument_name, "FUTXYZ"); },
         0, 10060, 2},
    };
    for (const Case& c : cases) {
        auto t = Loaded(c.trade, 1);
        // Changing a copy of the form just loaded leaves the other fields equal to the held trade.
        TRADE_INFO m = loaded;
        m.operation = 1;
        c.change(m);
        EXPECT_EQ(t->SetTrade(AsOrder(m)) != 0 ? 1 : 0, c.accepted) << c.name;
        std::string text;
        int32_t field = 0;
        EXPECT_EQ(t->GetErrorText(text, field), c.error) << c.name;
        EXPECT_EQ(field, c.field) << c.name;
        EXPECT_EQ(text.empty(), c.error == -1) << c.name;
    }
}

TEST_F(TradeObjectTest, PansAndChangeTests) {
    Cd().m_UserType = 0;
    auto t = Loaded(701, 1);
    // The array must be writable, since the check trims the trailing blanks in place. It holds
    // twelve characters and a closing zero.
    char participant[13] = "PART01  ";
    EXPECT_EQ(t->CheckAccountPan(1, "ACC1", participant), 0);
    EXPECT_STREQ(participant, "PART01");
    EXPECT_EQ(t->GetAccountPan("ACC1  ", "PART01"), "ABCDE1234F");
    EXPECT_EQ(t->CheckAccountPan(2, "ACC2", participant), 1);  // in the master without a PAN
    EXPECT_EQ(t->ErrorId(), 65422);
    EXPECT_EQ(t->ErrorField(), 90);
    EXPECT_EQ(t->CheckAccountPan(1, "NOSUCH", participant), 1);
    // Field 89 belongs to the buy account and 90, seen above, to the sell account; the first
    // argument picks the side.
    EXPECT_EQ(t->ErrorField(), 89);
    EXPECT_EQ(t->GetAccountPan("NOSUCH", ""), "");
    EXPECT_EQ(t->IsBuyAccountChanged("ACC1"), 0);
    // ACC2 is the account of the sell side, yet it counts as a change here because only the buy
    // side is compared.
    EXPECT_EQ(t->IsBuyAccountChanged("ACC2"), 1);
    EXPECT_EQ(t->IsSellParticipantChanged("PART01"), 0);
    EXPECT_EQ(t->IsPanChanged("ABCDE1234F", 1), 0);
    // The sell side was stored without a PAN, so giving one is a change.
    EXPECT_EQ(t->IsPanChanged("ABCDE1234F", 2), 1);
    EXPECT_EQ(t->Reserved(1, 2, 3, 4), 0);
}

TEST_F(TradeObjectTest, BlankFilledPanIsNoPan) {
    Cd().m_UserType = 0;
    ldb_order_info r{};
    r.status = 11;
    r.row_kind = 2;
    r.order_number = 9001;
    Put(r.instrument_name, "FUTCUR");
    Put(r.symbol, "USDINR");
    r.expiry_date = ExpiryTime(kExpiry);
    r.strike_price = -1;
    Put(r.broker_id, "DEM01");
    r.buy_sell = 1;
    Put(r.account_number, "DEM01");
    Put(r.participant_code, "DEM01");
    // The field holds ten blanks and not zeros, so a plain test for an empty string would take it
    // for a PAN.
    std::memset(r.pan, ' ', 10);
    r.fill_number = 808;
    r.fill_quantity = 5;
    ASSERT_EQ(Add(1, REC_USR_ORDER, r), 0);
    auto t = Loaded(808, 1);
    EXPECT_EQ(t->IsPanChanged("", 1), 0);
    EXPECT_EQ(t->IsPanChanged("ABCDE1234F", 1), 1);
}

TEST_F(TradeObjectTest, RequestsThroughTheHelper) {
    Cd().m_UserType = 0;
    // A cancellation is kept unchecked and goes out alone as 5440, on either path.
    for (bool first : {true, false}) {
        auto t = Loaded(701, 2);
        TRADE_INFO c = loaded;
        c.operation = 2;
        // A modification would be refused for this text, so acceptance shows that the quantity is
        // not looked at.
        Put(c.quantity, "garbage");
        ASSERT_EQ(t->SetTrade(AsOrder(c)), 1);
        ASSERT_EQ(first ? t->SendTradeRequest() : t->SendTradeRequestAlt(), 1);
        const auto r = Requests();
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // posted.
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(Code(r.back()), 5440);
        EXPECT_EQ(Be32(r.back(), 72), 701);
    }
    // A modification carries the new quantity and the loaded one.
    for (bool first : {true, false}) {
        auto t = Loaded(701, 1);
        TRADE_INFO m = loaded;
        m.operation = 1;
        Put(m.quantity, "4");
        ASSERT_EQ(t->SetTrade(AsOrder(m)), 1);
        ASSERT_EQ(first ? t->SendTradeRequest() : t->SendTradeRequestAlt(), 1);
        const auto r = Requests();
        EXPECT_EQ(Code(r.back()), 5445);
        // Offset 76 holds the loaded quantity, 10, and offset 86 the new one, 4.
        EXPECT_EQ(Be32(r.back(), 76), 10);
        EXPECT_EQ(Be32(r.back(), 86), 4);
    }
    // With an error pending nothing goes out.
    const size_t before = Requests().size();
    auto t = Loaded(701, 1);
    TRADE_INFO same = loaded;
    same.operation = 1;
    // An unchanged modification is refused, which leaves the pending error this step needs.
    EXPECT_EQ(t->SetTrade(AsOrder(same)), 0);
    EXPECT_EQ(t->SendTradeRequest(), 0);
    EXPECT_EQ(Requests().size(), before);
}

TEST_F(TradeObjectTest, HostRequestPostedOrNot) {
    Cd().m_UserType = 4;
    // No side is stored for 888, so the look-up misses and a manager's session asks the host for
    // the trade. The result is still an error, 61686, with the trade number at offset 40 of the
    // request.
    auto t = Loaded(888, 1);
    EXPECT_EQ(t->ErrorId(), 61686);
    auto r = Requests();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(Code(r.back()), 1700);
    EXPECT_EQ(Be32(r.back(), 40), 888);
    // Failure starts at the number of posts made so far, so the request above stands and the next
    // one is refused, turning 61686 into 61722.
    otLink->failFrom = otLink->posts;
    auto refused = Loaded(889, 1);
    EXPECT_EQ(refused->ErrorId(), 61722);
    EXPECT_EQ(refused->ErrorField(), 92);
}

TEST_F(TradeObjectTest, NoErrorText) {
    CTradeFO t(link.get());
    // Both outputs start with other values, so the checks show that the call resets them even when
    // there is no error.
    std::string text = "x";
    int32_t field = 5;
    EXPECT_EQ(t.GetErrorText(text, field), -1);
    EXPECT_EQ(field, -1);
    EXPECT_TRUE(text.empty());
}

}  // namespace
