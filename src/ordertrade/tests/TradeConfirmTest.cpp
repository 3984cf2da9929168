// Trade confirmations (2222) on a test user database: the two lines, the
// trade record, the order's new version (normal and spread orders), the
// duplicate, the traded quantities and their market watch posts; the fill
// arithmetic of disclosed and minimum-fill orders; the branch number; a
// program killed while it stores a day of trades.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "KilledChild.h"
#include "UserDbTest.h"
#include "platform/dbengine/EngineSettings.h"
#include "localdb/MessageTransaction.h"
#include "ordertrade/TradeConfirmations.h"
#include "platform/sys/Process.h"

using namespace ottest;

namespace {

constexpr double kOrder = 1100000000000777.0;
constexpr int32_t kToken = 4711;
constexpr int32_t kFillTime = 1482900000;

// A trade of the order: a buy of `fill` leaving `remaining`, a USDINR future
// of the member's own account on the regular lot.
HostBytes Trade(int32_t fill, int32_t remaining, int32_t fillNumber = 501, int16_t side = 1) {
    HostBytes t(2222, 0, 296);
    const int32_t logTime = kFillTime + 1;
    std::memcpy(&t.bytes[4], &logTime, 4);
    t.bytes[37] = 3;
    t.BeDouble(40, kOrder);
    t.Text(48, "DEM01");
    t.Be32(54, 1234);
    t.Text(58, "DEM01     ");
    t.Be16(68, side);
    t.Be32(70, 500);
    t.Be32(78, remaining);
    t.Be32(86, 725000000);
    t.bytes[90] = kOrderFlagDay;  // terms, least significant byte first
    t.Be32(96, fillNumber);
    t.Be32(100, fill);
    t.Be32(104, 725000000);
    t.Be32(108, 500 - remaining);
    t.Text(112, "  ");
    t.Be32(114, kFillTime);
    t.Be32(132, kToken);
    t.Text(136, "FUTCUR");
    t.Text(142, "USDINR    ");
    t.Be32(152, 1482883200);
    t.Be32(156, -1);
    t.Text(160, "XX");
    t.bytes[164] = 'O';
    t.bytes[166] = '1';
    t.Text(182, "DEM01       ");
    t.Text(210, "ABCDE1234F");
    for (int i = 0; i < 8; ++i) t.bytes[236 + i] = uint8_t(i + 1);
    return t;
}

ldb_order_info OpenOrder(int32_t remaining, int32_t disclosed = 0, int32_t disclosedLeft = 0, int32_t minFill = 0,
                         char terms = 0, double number = kOrder) {
    ldb_order_info o{};
    o.status = 1;
    o.row_kind = 1;
    o.order_number = number;
    dbtest::Put(o.instrument_name, "FUTCUR");
    dbtest::Put(o.symbol, "USDINR");
    o.quantity = 500;
    o.quantity_remaining = remaining;
    o.disclosed_quantity = disclosed;
    o.disclosed_quantity_remaining = disclosedLeft;
    o.minimum_fill_quantity = minFill;
    o.all_or_none = terms;
    o.buy_sell = 1;
    o.pro_client = 2;
    o.entry_time = 100;
    dbtest::Put(o.counter_broker_id, "CP001");
    return o;
}

struct Result {
    int stored;
    std::string line1, line2;
    int16_t lines;
};

class TradeConfirmTest : public UserDbTest {
protected:
    void SetUp() override {
        link.session.m_UserType = 1;
        UserDbTest::SetUp();
    }
    void Seed(const ldb_order_info& o) { ASSERT_EQ(db_.AddOrdTrdLDB(&o, 1), 0); }
    Result Store(HostBytes& t) {
        MSG_AREA_RECORD r{};
        const int stored = helper.StoreTrade(t.Message(), &r, r.lines[0]);
        last = r;
        return {stored, r.lines[0], r.lines[1], r.line_count};
    }
    // The message record of the last trade shown, stored as the message
    // server's handler stores it after the trade's own commit.
    void StoreMessageRecord() { ASSERT_EQ(db_.AddMessageRecord(last, 1, 1), 0); }
    // A fresh order and fill number for each case of a table.
    void NextCase() {
        order += 1;
        fillNumber += 10;
    }
    HostBytes CaseTrade(int32_t fill, int32_t remaining) {
        HostBytes t = Trade(fill, remaining, fillNumber);
        t.BeDouble(40, order);
        return t;
    }
    std::vector<ldb_order_info> Rows() {
        std::vector<ldb_order_info> rows;
        db_.ReadOrderVersions(order, rows, 1);
        return rows;
    }
    // The order's current version (row kind 1); fails when there is not exactly one.
    ldb_order_info Current() {
        ldb_order_info found{};
        int n = 0;
        for (const auto& r : Rows())
            if (r.row_kind == 1) found = r, ++n;
        EXPECT_EQ(n, 1);
        return found;
    }
    std::vector<ldb_order_info> Fills() {
        std::vector<ldb_order_info> out;
        for (const auto& r : Rows())
            if (r.row_kind == 2) out.push_back(r);
        return out;
    }
    TRDQTYDATA Totals() {
        TRDQTYDATA q{};
        helper.GetTradedQuantities(kToken, &q);
        return q;
    }
    // The trade stored as the message server stores it inside the message's
    // transaction: the trade, its message record, then the commit of both.
    struct Together {
        int shown;
        int record;      // AddMessageRecord's answer
        localdb::MessageTransaction::Ended ended;
        size_t postsBeforeCommit;
    };
    Together StoreTogether(HostBytes& t, CKorvexDB* committer = nullptr) {
        localdb::MessageTransaction together(committer ? *committer : db_, 1);
        const Result r = Store(t);
        const int record = db_.AddMessageRecord(last, 1, 1);
        const size_t before = link.posts.size();
        return {r.stored, record, together.Commit(), before};
    }
    bool LastRecordStored() { return db_.IsSameMessageStored(last, 1) == 0; }
    MSG_AREA_RECORD last{};
    double order = kOrder;
    int32_t fillNumber = 501;
};

TEST_F(TradeConfirmTest, PartFillWritesTheLinesTheRecordsAndTheTotals) {
    Seed(OpenOrder(500));
    HostBytes t = Trade(100, 400);
    const Result r = Store(t);
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(r.line1, "23:10:00  M/C :3  TRD : BOUGHT for Ord 1100000000000777   O U FUTCUR USDINR 27DEC2026 N  100 OF");
    EXPECT_EQ(r.line2, "\t\t500 at 72.5000000 Amt 7250000.00 PAN ABCDE1234F Trd 501   Usr 1234   Br 7  \t");
    EXPECT_STREQ(last.category, "TRD");
    EXPECT_STREQ(last.symbol, "USDINR");
    EXPECT_STREQ(last.member_id, "DEM01");
    EXPECT_EQ(last.price, -1);
    EXPECT_EQ(last.copy_flag, '1');
    EXPECT_EQ(last.message_time, kFillTime + 1);

    const ldb_order_info order = Current();
    EXPECT_EQ(order.status, 3);
    EXPECT_EQ(order.quantity_remaining, 400);
    EXPECT_EQ(order.activity_time, kFillTime);
    EXPECT_EQ(order.trade_version_flag, '1');
    EXPECT_EQ(order.entry_time, 100);
    EXPECT_EQ(order.confirmation_value_304[0], 8);  // the trade's 8-byte value, reversed as one
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 1u);
    const ldb_order_info& f = fills[0];
    EXPECT_EQ(f.status, 11);
    EXPECT_EQ(f.fill_number, 501);
    EXPECT_EQ(f.fill_quantity, 100);
    EXPECT_EQ(f.fill_price, 725000000);
    EXPECT_EQ(f.fill_time, kFillTime);
    EXPECT_EQ(f.trade_type, 1);
    EXPECT_EQ(f.pro_client, 2);
    EXPECT_STREQ(f.counter_broker_id, "CP001");  // the order's five-character code
    EXPECT_EQ(f.user_id, 1234);
    EXPECT_EQ(f.book_type, 1);
    EXPECT_EQ(f.market_type, 1);
    EXPECT_EQ(f.validity, '0');
    EXPECT_EQ(f.cover_uncover, 'U');
    EXPECT_EQ(f.branch_number, 7);
    EXPECT_EQ(std::string(f.pan, 10), "ABCDE1234F");
    EXPECT_EQ(std::string(f.broker_id), "DEM01");
    int history = 0;
    for (const auto& row : Rows()) history += row.row_kind == 0;
    EXPECT_EQ(history, 1);  // the version before the fill

    EXPECT_EQ(Totals().bought, 100);
    EXPECT_EQ(Totals().sold, 0);
    ASSERT_EQ(link.posts.size(), 1u);
    EXPECT_EQ(link.posts[0].token, kToken);
    EXPECT_EQ(link.posts[0].bought, 100);
}

TEST_F(TradeConfirmTest, LineVariants) {
    struct Case {
        const char* name;
        void (*change)(HostBytes&);
        void (*session)(CMarketSession&);
        std::vector<std::string> present;  // in line 1 + line 2
        std::vector<std::string> absent;
    } cases[] = {
        {"book 9", [](HostBytes& t) { t.bytes[166] = '9'; }, nullptr, {"27DEC2026   100 OF"}, {" N "}},
        {"option", [](HostBytes& t) { t.Be32(156, 720000000), t.Text(160, "CE"); }, nullptr,
         {"27DEC2026 72.0000 CE N  100 OF"}, {}},
        {"closing", [](HostBytes& t) { t.bytes[164] = 'X'; }, nullptr, {"   **** U FUTCUR"}, {}},
        {"sale", [](HostBytes& t) { t.Be16(68, 2); }, nullptr, {"TRD : SOLD for Ord"}, {"BOUGHT"}},
        {"other account", [](HostBytes& t) { t.Text(58, "ACC1      "), t.Text(182, "PART1       "); }, nullptr,
         {"Amt 7250000.00 CLI ACC1 PAN ABCDE1234F Trd ", "   Pcpt PART1 Usr"}, {}},
        {"no PAN", [](HostBytes& t) { t.Text(210, "          "); }, nullptr, {"Amt 7250000.00 Trd "}, {"PAN"}},
        {"CLI account", [](HostBytes& t) { t.Text(58, "CLI       "); }, nullptr, {"Amt 7250000.00 CLI Trd "},
         {"PAN"}},
        {"CLI client", [](HostBytes& t) { t.Text(58, "CLIENT7   "); }, nullptr, {"Amt 7250000.00 CLI Trd "},
         {"CLIENT7", "PAN"}},
        {"other broker, member account",
         [](HostBytes& t) { t.Text(48, "OTH01"), t.Text(182, "PART1       "); }, nullptr,
         {"Amt 7250000.00 CLI DEM01 Trd ", "   Usr"}, {"PAN", "Pcpt"}},
        {"other broker, own account", [](HostBytes& t) { t.Text(48, "OTH01"), t.Text(58, "OTH01     "); }, nullptr,
         {"Amt 7250000.00 Trd "}, {"CLI"}},
        {"other broker, long account", [](HostBytes& t) { t.Text(48, "OTH01"), t.Text(58, "OTH01XYZ  "); },
         nullptr, {"Amt 7250000.00 CLI OTH01XYZ Trd "}, {"PAN"}},
        {"user type 6", [](HostBytes& t) { t.bytes[35] = 0x01, t.bytes[36] = 0x2C; },
         [](CMarketSession& s) { s.m_UserType = 6; }, {"Usr 1234   Br 300  \t"}, {}},
        {"price past the range", [](HostBytes& t) { t.Be32(104, int32_t(0x80000000u)); }, nullptr,
         {"\t\t500 at *** Amt 21474836.48 "}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        helper.SetInstrumentType(4);
        link.session.m_UserType = 1;
        if (c.session) c.session(link.session);
        Seed(OpenOrder(500, 0, 0, 0, 0, order));
        HostBytes t = CaseTrade(100, 400);
        c.change(t);
        const Result r = Store(t);
        EXPECT_EQ(r.stored, 1);
        const std::string text = r.line1 + r.line2;
        EXPECT_LE(r.line1.size(), 150u);
        EXPECT_LE(r.line2.size(), 150u);
        for (const auto& s : c.present) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
        for (const auto& s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << s << "\n" << text;
    }
}

TEST_F(TradeConfirmTest, StoredFieldsOfUnknownBookAndUserTypeSix) {
    link.session.m_UserType = 6;
    ldb_order_info o = OpenOrder(500);
    o.version_time = 777;
    Seed(o);
    HostBytes t = Trade(100, 400);
    t.bytes[166] = '9';
    t.bytes[35] = 0x01;
    t.bytes[36] = 0x2C;
    ASSERT_EQ(Store(t).stored, 1);
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].book_type, 9);
    EXPECT_EQ(fills[0].market_type, -1);
    EXPECT_EQ(fills[0].branch_number, 300);
    EXPECT_EQ(fills[0].version_time, 0);  // the order reference is not kept for user type 6
}

TEST_F(TradeConfirmTest, FullFillAndOverFill) {
    Seed(OpenOrder(100));
    HostBytes t = Trade(100, 0);
    ASSERT_EQ(Store(t).stored, 1);
    EXPECT_EQ(Current().status, 4);
    EXPECT_EQ(Current().quantity_remaining, 0);

    // A further fill of a done order: it stays done with nothing remaining,
    // the trade is kept and the over-fill logged.
    HostBytes more = Trade(30, 0, 502);
    ASSERT_EQ(Store(more).stored, 1);
    EXPECT_EQ(Current().status, 4);
    EXPECT_EQ(Current().quantity_remaining, 0);
    EXPECT_EQ(Fills().size(), 2u);
    ASSERT_EQ(link.logged.size(), 1u);
    EXPECT_NE(link.logged[0].find("502"), std::string::npos);
    EXPECT_EQ(Totals().bought, 130);
}

TEST_F(TradeConfirmTest, DuplicateWritesNothing) {
    Seed(OpenOrder(500));
    HostBytes t = Trade(100, 400);
    ASSERT_EQ(Store(t).stored, 1);
    StoreMessageRecord();
    const size_t rows = Rows().size();
    HostBytes again = Trade(100, 400);
    const Result r = Store(again);
    EXPECT_EQ(r.stored, 0);
    EXPECT_EQ(r.line1, "");
    EXPECT_EQ(Rows().size(), rows);
    EXPECT_EQ(Current().quantity_remaining, 400);
    EXPECT_EQ(Totals().bought, 100);
    EXPECT_EQ(link.posts.size(), 1u);
    // The same fill number on the other side is another trade.
    HostBytes sale = Trade(100, 300, 501, 2);
    EXPECT_EQ(Store(sale).stored, 1);
    EXPECT_EQ(Totals().sold, 100);
}

// The trade committed, its message record not (the program died between the
// two): the copy the host sends again is shown and stored, once.
TEST_F(TradeConfirmTest, DuplicateWithoutItsMessageRecordIsShownOnce) {
    Seed(OpenOrder(500));
    HostBytes first = Trade(100, 400);
    const Result shown = Store(first);
    ASSERT_EQ(shown.stored, 1);
    // Another trade of the same second has its record: it is not this one's.
    HostBytes other = Trade(50, 350, 502);
    ASSERT_EQ(Store(other).stored, 1);
    StoreMessageRecord();
    const size_t rows = Rows().size();

    HostBytes again = Trade(100, 400);
    const Result r = Store(again);
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(r.line1, shown.line1);
    EXPECT_EQ(r.line2, shown.line2);
    EXPECT_EQ(Rows().size(), rows);
    EXPECT_EQ(Totals().bought, 150);
    EXPECT_EQ(link.posts.size(), 2u);
    StoreMessageRecord();
    HostBytes third = Trade(100, 400);
    EXPECT_EQ(Store(third).stored, 0);
}

TEST_F(TradeConfirmTest, RefusedLockStoresNothingButWritesTheLine) {
    Seed(OpenOrder(500));
    {
        dbtest::HeldOnOtherThread holder(
            [&] {
                db_.OpenDatabase(0, "User4711", "s", 1, nullptr);
                db_.LockRecordType(REC_USR_ORDER, "x", 1);
            },
            [&] {
                db_.FreeRecordLock(REC_USR_ORDER, 1);
                db_.CloseDatabase(1, nullptr);
            });
        platform::dbengine::SetLockWaitMs(50);
        HostBytes t = Trade(100, 400);
        const Result r = Store(t);
        platform::dbengine::SetLockWaitMs(10000);
        holder.Release();
        EXPECT_EQ(r.stored, 1);  // shown: the line is written
        EXPECT_NE(r.line1.find("100 OF"), std::string::npos);
        ASSERT_EQ(link.logged.size(), 1u);
        EXPECT_EQ(link.logged[0], "Trade 501 of order 1100000000000777 not stored");
        EXPECT_TRUE(link.posts.empty());
        TRDQTYDATA q{};
        EXPECT_EQ(helper.GetTradedQuantities(kToken, &q), 0);
    }
    EXPECT_TRUE(Fills().empty());
    EXPECT_EQ(Current().quantity_remaining, 500);
    // The trade re-sent once the lock is free is stored then.
    HostBytes again = Trade(100, 400);
    EXPECT_EQ(Store(again).stored, 1);
    EXPECT_EQ(Fills().size(), 1u);
    EXPECT_EQ(Totals().bought, 100);
}

TEST_F(TradeConfirmTest, CategoryThreeKeepsNoTotals) {
    link.session.m_UserCategory = 3;
    Seed(OpenOrder(500));
    HostBytes t = Trade(100, 400);
    ASSERT_EQ(Store(t).stored, 1);
    EXPECT_EQ(Fills().size(), 1u);
    TRDQTYDATA q{};
    EXPECT_EQ(helper.GetTradedQuantities(kToken, &q), 0);
    EXPECT_TRUE(link.posts.empty());
}

TEST_F(TradeConfirmTest, ShortConfirmationWritesNothing) {
    Seed(OpenOrder(500));
    HostBytes t = Trade(100, 400);
    t.bytes.resize(200);
    EXPECT_EQ(Store(t).stored, 0);
    EXPECT_EQ(last.line_count, 0);
    EXPECT_TRUE(Fills().empty());
}

TEST_F(TradeConfirmTest, DisclosedAndMinimumFillArithmetic) {
    struct Case {
        int32_t remaining, disclosed, disclosedLeft, minFill;
        char terms;
        int32_t fill;
        int32_t wantRemaining, wantDisclosed, wantDisclosedLeft, wantMinFill;
        int16_t status;
    } cases[] = {
        {400, 0, 0, 350, 0, 100, 300, 0, 0, 300, 3},         // minimum fill lowered to what remains
        {400, 0, 0, 100, 0, 100, 300, 0, 0, 100, 3},
        {400, 100, 100, 0, 0, 100, 300, 100, 100, 0, 3},     // the disclosed part refilled
        {150, 100, 100, 0, 0, 100, 50, 50, 50, 0, 3},        // refilled with what remains
        {400, 100, 100, 0, 0, 30, 370, 100, 70, 0, 3},
        {400, 100, 100, 80, '0', 30, 370, 100, 100, 80, 3},  // below the minimum fill: refilled
        {400, 100, 100, 80, '1', 30, 370, 100, 70, 80, 3},   // all-or-none: not
        {200, 100, 100, 80, '0', 150, 50, 50, 50, 50, 3},    // the minimum fill lowered to what remains
        {100, 100, 100, 0, 0, 100, 0, 0, 0, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.remaining << "/" << c.disclosed << "/" << c.disclosedLeft << "/"
                                          << c.minFill << " fill " << c.fill);
        NextCase();
        Seed(OpenOrder(c.remaining, c.disclosed, c.disclosedLeft, c.minFill, c.terms, order));
        HostBytes t = CaseTrade(c.fill, c.remaining - c.fill);
        ASSERT_EQ(Store(t).stored, 1);
        const ldb_order_info o = Current();
        EXPECT_EQ(o.quantity_remaining, c.wantRemaining);
        EXPECT_EQ(o.disclosed_quantity, c.wantDisclosed);
        EXPECT_EQ(o.disclosed_quantity_remaining, c.wantDisclosedLeft);
        EXPECT_EQ(o.minimum_fill_quantity, c.wantMinFill);
        EXPECT_EQ(o.status, c.status);
    }
}

// A two-leg order: leg 1 buys USDINR, leg 2 EURINR, 100 each.
ldb_spd_order_info TwoLegOrder() {
    ldb_spd_order_info s{};
    s.activity = 1;
    s.current_flag = 1;
    s.order_number = kOrder;
    s.order_kind = 2;
    dbtest::Put(s.leg1_instrument, "FUTCUR");
    dbtest::Put(s.leg1_symbol, "USDINR");
    s.leg1_expiry = 1482883200;
    s.leg1_strike = -1;
    dbtest::Put(s.leg1_option_type, "XX");
    s.leg1.remaining_quantity = 100;
    dbtest::Put(s.leg2_instrument, "FUTCUR");
    dbtest::Put(s.leg2_symbol, "EURINR");
    s.leg2_expiry = 1482883200;
    s.leg2_strike = -1;
    dbtest::Put(s.leg2_option_type, "XX");
    s.leg2.remaining_quantity = 100;
    s.leg1_last_fill_number = 7;
    return s;
}

TEST_F(TradeConfirmTest, SpreadLegFill) {
    const ldb_spd_order_info s = TwoLegOrder();
    ASSERT_EQ(db_.AddSpdOrdConOutLDB(&s, 1), 0);
    HostBytes leg2 = Trade(40, 60);
    leg2.Text(142, "EURINR    ");
    leg2.Be32(108, 40);
    ASSERT_EQ(Store(leg2).stored, 1);
    std::vector<ldb_spd_order_info> versions;
    ASSERT_EQ(db_.ReadSpdOrderVersions(kOrder, versions, 1), 0);
    const ldb_spd_order_info* current = nullptr;
    int currents = 0;
    for (const auto& v : versions)
        if (v.current_flag == 1) current = &v, ++currents;
    ASSERT_EQ(currents, 1);
    EXPECT_EQ(versions.size(), 2u);
    EXPECT_EQ(current->leg2.remaining_quantity, 60);
    EXPECT_EQ(current->leg1.remaining_quantity, 100);
    EXPECT_EQ(current->leg2.filled_quantity, 40);
    EXPECT_EQ(current->leg2_last_fill_number, 501);
    EXPECT_EQ(current->leg2_last_fill_quantity, 40);
    EXPECT_EQ(current->leg1_last_fill_number, -1);
    EXPECT_EQ(current->activity, 5);
    EXPECT_EQ(current->activity_time, kFillTime);
    EXPECT_EQ(current->host_stamp[0], 8);
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].trade_type, 1);  // a leg of a two-leg order
    EXPECT_EQ(fills[0].pro_client, 2);      // broker and account alike
    EXPECT_STREQ(fills[0].broker_id, "DEM01");

    // The other leg's full fill leaves leg 1 open.
    HostBytes leg1 = Trade(100, 0, 502);
    ASSERT_EQ(Store(leg1).stored, 1);
    ASSERT_EQ(db_.ReadSpdOrderVersions(kOrder, versions, 1), 0);
    for (const auto& v : versions)
        if (v.current_flag == 1) current = &v;
    EXPECT_EQ(current->leg1.remaining_quantity, 0);
    EXPECT_EQ(current->activity, 5);
}

// A fill takes the order's own fields from the version it retires: a
// normal order's, or else the spread order's current version.
TEST_F(TradeConfirmTest, AFillCarriesItsOrdersFields) {
    ldb_order_info o = OpenOrder(500);
    o.pro_client = 1;
    o.signed_trigger_price = 123;
    dbtest::Put(o.remarks, "ORDER TEXT");
    o.confirmation_char_168 = 'Z';
    o.settlement_period = 55;
    o.version_time = 777;
    Seed(o);
    HostBytes t = Trade(100, 400);
    ASSERT_EQ(Store(t).stored, 1);
    auto fills = Fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].pro_client, 1);
    EXPECT_EQ(fills[0].signed_trigger_price, 123);
    EXPECT_STREQ(fills[0].remarks, "ORDER TEXT");
    EXPECT_EQ(fills[0].confirmation_char_168, 'Z');
    EXPECT_EQ(fills[0].settlement_period, 55);
    EXPECT_EQ(fills[0].version_time, 777);
    EXPECT_EQ(fills[0].fill_time, kFillTime);

    NextCase();
    ldb_spd_order_info s = TwoLegOrder();
    s.order_number = order;
    s.leg1.trigger_price = 321;
    dbtest::Put(s.remarks, "SPREAD TEXT");
    s.order_field_c = 66;
    s.confirmation_time = 888;
    ASSERT_EQ(db_.AddSpdOrdConOutLDB(&s, 1), 0);
    HostBytes leg = CaseTrade(40, 60);
    ASSERT_EQ(Store(leg).stored, 1);
    fills = Fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].signed_trigger_price, 321);
    EXPECT_STREQ(fills[0].remarks, "SPREAD TEXT");
    EXPECT_EQ(fills[0].settlement_period, 66);
    EXPECT_EQ(fills[0].version_time, 888);
    EXPECT_EQ(fills[0].trade_type, 1);
}

// The contract's precision and multiplier are kept between trades, and read
// again once another thread has committed to the contracts.
TEST_F(TradeConfirmTest, TradeLinesFollowAContractChangedOnAnotherThread) {
    ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
    ldb_security_info contract{};
    contract.token = kToken;
    dbtest::Put(contract.instrument_name, "FUTCUR");
    dbtest::Put(contract.symbol, "USDINR");
    contract.price_precision = 4;
    contract.price_multiplier = 1000;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, contract), 0);
    auto tradeLine = [&] {
        NextCase();
        Seed(OpenOrder(500, 0, 0, 0, 0, order));
        HostBytes t = CaseTrade(100, 400);
        const std::string line = Store(t).line2;
        return line.substr(0, line.find(" PAN"));
    };
    EXPECT_EQ(tradeLine(), "\t\t500 at 72.5000 Amt 7250000.00");
    EXPECT_EQ(tradeLine(), "\t\t500 at 72.5000 Amt 7250000.00");  // kept
    std::thread([&] {
        ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
        CRDMAppDatabase& e = db_.Engine();
        char key[11] = "USDINR";
        ldb_security_info row{};
        ASSERT_EQ(e.TrBegin(c), 0);
        ASSERT_EQ(e.RecLock(REC_COM_SECURITY, c->dbn, "w", c), 0);
        ASSERT_EQ(e.FindRead(c->dbn, KEY_SEC_SYMBOL, key, &row, c), 0);
        row.price_precision = 2;
        row.price_multiplier = 10;
        ASSERT_EQ(e.RecWrite(c->dbn, &row, c), 0);
        ASSERT_EQ(e.TrEnd(c), 0);
        db_.CloseDatabase(-1, nullptr);
    }).join();
    EXPECT_EQ(tradeLine(), "\t\t500 at 72.50 Amt 72500.00");
}

TEST_F(TradeConfirmTest, FillOfNoLegLeavesTheSpreadOrder) {
    const ldb_spd_order_info s = TwoLegOrder();
    ASSERT_EQ(db_.AddSpdOrdConOutLDB(&s, 1), 0);
    HostBytes other = Trade(40, 60);
    other.Text(142, "GBPINR    ");
    other.Text(58, "ACC1      ");
    ASSERT_EQ(Store(other).stored, 1);
    std::vector<ldb_spd_order_info> versions;
    ASSERT_EQ(db_.ReadSpdOrderVersions(kOrder, versions, 1), 0);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].current_flag, 1);
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].trade_type, 2);
    EXPECT_EQ(fills[0].pro_client, 1);  // another account than the broker's
    EXPECT_EQ(Totals().bought, 40);
}

// The trade's type by the order it fills: a regular order's and a leg of a
// two- or three-leg order are regular-lot trades; a leg of a spread order,
// or an order of neither book, a spread trade.
TEST_F(TradeConfirmTest, TradeTypeFollowsTheKindOfOrder) {
    struct Case {
        const char* what;
        int16_t orderKind;  // 0 a regular order, -1 no stored order, else the spread order's kind
        int16_t type;
    };
    const Case cases[] = {
        {"regular order", 0, 1},   {"spread leg", 1, 2}, {"two-leg order", 2, 1},
        {"three-leg order", 3, 1}, {"no order", -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        if (c.orderKind == 0) {
            Seed(OpenOrder(500, 0, 0, 0, 0, order));
        } else if (c.orderKind > 0) {
            ldb_spd_order_info s = TwoLegOrder();
            s.order_number = order;
            s.order_kind = c.orderKind;
            ASSERT_EQ(db_.AddSpdOrdConOutLDB(&s, 1), 0);
        }
        HostBytes t = CaseTrade(40, 60);
        ASSERT_EQ(Store(t).stored, 1);
        const auto fills = Fills();
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].trade_type, c.type);
    }
}

TEST_F(TradeConfirmTest, InsideAMessagesTransactionTheTradeCommitsWithItsRecord) {
    Seed(OpenOrder(500));
    HostBytes t = Trade(100, 400);
    const Together s = StoreTogether(t);
    EXPECT_EQ(s.shown, 1);
    EXPECT_EQ(s.record, 0);
    EXPECT_EQ(s.ended, localdb::MessageTransaction::Ended::kTogether);
    EXPECT_EQ(s.postsBeforeCommit, 0u);  // the totals move once the trade is committed
    ASSERT_EQ(link.posts.size(), 1u);
    EXPECT_EQ(link.posts[0].bought, 100);
    EXPECT_EQ(Fills().size(), 1u);
    EXPECT_EQ(Current().quantity_remaining, 400);
    EXPECT_TRUE(LastRecordStored());
    EXPECT_TRUE(link.logged.empty());
}

// A message record that cannot be stored never costs the trade: a refused
// lock leaves the trade to commit alone; a commit of both that fails has the
// trade stored again on its own (or found stored, when the engine took the
// commit before a store failed, as a message store too full for the record
// does).
TEST_F(TradeConfirmTest, ARecordThatCannotBeStoredLeavesTheTradeStored) {
    using Ended = localdb::MessageTransaction::Ended;
    enum class Fault { kLockRefused, kStoreFull, kCommitFails };
    struct Case {
        const char* name;
        Fault fault;
    } cases[] = {{"lock refused", Fault::kLockRefused},
                 {"commit fails", Fault::kCommitFails},
                 {"message store full", Fault::kStoreFull}};  // last: the stores stay small
    BatchEndFails failing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        link.posts.clear();
        std::unique_ptr<dbtest::HeldOnOtherThread> holder;
        if (c.fault == Fault::kStoreFull) {
            ASSERT_NO_FATAL_FAILURE(FillMessageStore());
        } else if (c.fault == Fault::kLockRefused) {
            holder = std::make_unique<dbtest::HeldOnOtherThread>(
                [&] {
                    db_.OpenDatabase(0, "User4711", "s", 1, nullptr);
                    db_.LockRecordType(REC_USR_MESSAGE, "x", 1);
                },
                [&] {
                    db_.FreeRecordLock(REC_USR_MESSAGE, 1);
                    db_.CloseDatabase(1, nullptr);
                });
            platform::dbengine::SetLockWaitMs(50);
        }
        Seed(OpenOrder(500, 0, 0, 0, 0, order));
        HostBytes t = CaseTrade(100, 400);
        const Together s = StoreTogether(t, c.fault == Fault::kCommitFails ? &failing : nullptr);
        platform::dbengine::SetLockWaitMs(10000);
        if (holder) holder->Release();
        EXPECT_EQ(s.shown, 1);
        switch (c.fault) {
            case Fault::kLockRefused:
                EXPECT_NE(s.record, 0);
                EXPECT_EQ(s.ended, Ended::kTogether);
                break;
            case Fault::kStoreFull: EXPECT_NE(s.ended, Ended::kTogether); break;
            case Fault::kCommitFails: EXPECT_EQ(s.ended, Ended::kStepAlone); break;
        }
        EXPECT_EQ(Fills().size(), 1u);
        EXPECT_EQ(Current().quantity_remaining, 400);
        ASSERT_EQ(link.posts.size(), 1u);  // the totals moved once
        EXPECT_FALSE(LastRecordStored());
        EXPECT_TRUE(link.logged.empty());
    }
}

TEST(TradeBranchTest, BytesToBranchNumber) {
    struct Case {
        int16_t values[7];
        int16_t want;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0x01, 0x2C}, 300},
        {{0, 0, 0, 0, 0, 0, 0x05}, 5},
        {{0, 0x12, 0x34, 0x56, 0x78, 0x00, 0x10}, 0x0010},
        {{0, 0, 0, 0, 0, 0xFF, 0xFF}, -1},
        {{0, 0, 0, 0, 0, 0x80, 0x00}, static_cast<int16_t>(0x8000)},
    };
    for (const Case& c : cases) EXPECT_EQ(COTHostHelperFOImpl::BytesToBranchNumber(c.values, 6), c.want);
}


// ---- A program killed while it stores a day's trades ------------------------------

constexpr int kDayOrders = 30;
constexpr int kFillsEach = 3;
constexpr int kDayTrades = kDayOrders * kFillsEach;
constexpr const char* kRootVariable = "OT_KILLED_TRADES_ROOT";
constexpr const char* kKillStepVariable = "OT_KILLED_TRADES_STEP";

double DayOrder(int o) { return 9000.0 + o; }

// Trade i of the day: each order's fills in turn, 100 of the order's 300 each.
HostBytes DayTrade(int i) {
    const int o = i % kDayOrders, fill = i / kDayOrders;
    HostBytes t = Trade(100, 300 - 100 * (fill + 1), 7000 + i);
    t.BeDouble(40, DayOrder(o));
    return t;
}

// A child's helper on the test's database at `root`.
struct ChildHelper {
    CRDMDB db;
    UserDbLink link;
    COTHostHelperFOImpl helper;
    bool Open(const char* root) {
        if (db.InitializeTFS(root) != 0 || db.OpenDatabase(0, "User4711", "s", 1, nullptr) != 0) return false;
        link.db = &db;
        helper.SetLink(&link);
        return true;
    }
};

// The child: stores the whole day from the start (a download after a crash
// re-sends it all), one byte on the progress descriptor per trade.
TEST(TradeKilledChild, DISABLED_StoreTheDay) {
    const char* root = std::getenv(kRootVariable);
    if (root == nullptr) GTEST_SKIP();
    ChildHelper child;
    ASSERT_TRUE(child.Open(root));
    CRDMDB& db = child.db;
    COTHostHelperFOImpl& helper = child.helper;
    for (int i = 0; i < kDayTrades; ++i) {
        HostBytes t = DayTrade(i);
        MSG_AREA_RECORD r{};
        helper.StoreTrade(t.Message(), &r, r.lines[0]);
        const char done = 1;
        if (::write(kProgressFd, &done, 1) != 1) break;
    }
    db.CloseDatabase(1, nullptr);
}

// The child: one trade stored as the message server's handler stores it, the
// trade's own commit, then the message record; it says when the trade is
// committed and waits there to be killed, before the record.
TEST(TradeKilledChild, DISABLED_TradeThenItsMessageRecord) {
    const char* root = std::getenv(kRootVariable);
    if (root == nullptr) GTEST_SKIP();
    ChildHelper child;
    ASSERT_TRUE(child.Open(root));
    CRDMDB& db = child.db;
    COTHostHelperFOImpl& helper = child.helper;
    HostBytes t = Trade(100, 400);
    MSG_AREA_RECORD r{};
    ASSERT_EQ(helper.StoreTrade(t.Message(), &r, r.lines[0]), 1);
    const char done = 1;
    ASSERT_EQ(::write(kProgressFd, &done, 1), 1);
    ::pause();
    db.AddMessageRecord(r, 1, 1);
    db.CloseDatabase(1, nullptr);
}

// The child: the day stored from the start as the message server stores it,
// each new trade with its message record in one transaction; it kills itself
// at the commit step the test names (counted over the whole run).
int g_commitStepsLeft = -1;
void KillAtCommitStep(int, int) {
    if (g_commitStepsLeft-- == 0) ::kill(::getpid(), SIGKILL);
}

TEST(TradeKilledChild, DISABLED_StoreTheDayWithRecords) {
    const char* root = std::getenv(kRootVariable);
    const char* step = std::getenv(kKillStepVariable);
    if (root == nullptr || step == nullptr) GTEST_SKIP();
    g_commitStepsLeft = std::atoi(step);
    platform::dbengine::SetCommitStepHook(KillAtCommitStep);
    ChildHelper child;
    ASSERT_TRUE(child.Open(root));
    for (int i = 0; i < kDayTrades; ++i) {
        HostBytes t = DayTrade(i);
        MSG_AREA_RECORD r{};
        localdb::MessageTransaction together(child.db, 1);
        // A duplicate whose record is stored is neither shown nor stored again.
        if (child.helper.StoreTrade(t.Message(), &r, r.lines[0]) == 1) child.db.AddMessageRecord(r, 1, 1);
        together.Commit();
    }
    platform::dbengine::SetCommitStepHook(nullptr);
    child.db.CloseDatabase(1, nullptr);
}

class KilledTradesTest : public TradeConfirmTest {
protected:
    int StartChild(int* progress, const char* child = "TradeKilledChild.DISABLED_StoreTheDay") {
        return ottest::StartChild(child, kRootVariable, root_, progress);
    }
    // Every order: one current version whose remaining quantity matches the
    // fills stored, each fill once, and one version per fill besides the first.
    void ExpectEveryFillOnce(int round, bool whole) {
        for (int o = 0; o < kDayOrders; ++o) {
            order = DayOrder(o);
            SCOPED_TRACE(testing::Message() << "round " << round << " order " << o);
            const auto fills = Fills();
            std::vector<int32_t> numbers;
            for (const auto& f : fills) numbers.push_back(f.fill_number);
            std::sort(numbers.begin(), numbers.end());
            EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
            const ldb_order_info current = Current();
            EXPECT_EQ(current.quantity_remaining, 300 - 100 * static_cast<int32_t>(fills.size()));
            EXPECT_EQ(Rows().size(), 1 + 2 * fills.size());
            if (whole) {
                EXPECT_EQ(fills.size(), static_cast<size_t>(kFillsEach));
                EXPECT_EQ(current.status, 4);
            }
        }
    }
};

TEST_F(KilledTradesTest, EveryFillStoredOnceAndEveryOrderKeepsItsCurrentVersion) {
    for (int o = 0; o < kDayOrders; ++o) Seed(OpenOrder(300, 0, 0, 0, 0, DayOrder(o)));
    CloseAll();  // one process writes a database at a time
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    constexpr int kRounds = 7;  // six kills, then a whole pass
    for (int round = 0; round < kRounds; ++round) {
        int progress = -1;
        const int pid = StartChild(&progress);
        ASSERT_GT(pid, 0);
        const bool last = round == kRounds - 1;
        const int wanted = last ? kDayTrades : std::uniform_int_distribution<int>(1, kDayTrades - 1)(random);
        const int seen = ReadProgress(progress, wanted);
        if (!last) ::kill(pid, SIGKILL);
        int code = 0;
        ASSERT_TRUE(platform::WaitProcess(pid, code, 60000));
        ::close(progress);
        if (last) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(seen, kDayTrades);
        } else {
            EXPECT_EQ(code, 128 + SIGKILL) << "the child ended before it was killed";
        }
        ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
        ExpectEveryFillOnce(round, last);
        CloseAll();
    }
    ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);  // the fixture closes it
}

TEST_F(KilledTradesTest, KilledBetweenTheTradeAndItsMessageRecordTheResentTradeIsShownOnce) {
    Seed(OpenOrder(500));
    CloseAll();
    int progress = -1;
    const int pid = StartChild(&progress, "TradeKilledChild.DISABLED_TradeThenItsMessageRecord");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(ReadProgress(progress, 1), 1);
    ::kill(pid, SIGKILL);
    int code = 0;
    ASSERT_TRUE(platform::WaitProcess(pid, code, 60000));
    ::close(progress);
    EXPECT_EQ(code, 128 + SIGKILL);
    ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
    ASSERT_EQ(Fills().size(), 1u);

    // The download after the restart sends the trade again, and the host a
    // copy of it under another sequence number.
    HostBytes again = Trade(100, 400);
    const Result r = Store(again);
    EXPECT_EQ(r.stored, 1);
    EXPECT_NE(r.line2.find("Trd 501"), std::string::npos) << r.line2;
    StoreMessageRecord();
    HostBytes copy = Trade(100, 400);
    EXPECT_EQ(Store(copy).stored, 0);
    EXPECT_EQ(Fills().size(), 1u);
    EXPECT_EQ(Current().quantity_remaining, 400);
}

// Killed at any step of the commits, each trade and its message record are
// both stored or neither is; the day stored again after each kill holds each
// fill and each record once.
TEST_F(KilledTradesTest, KilledWhileATradeCommitsWithItsRecordLeavesBothOrNeither) {
    for (int o = 0; o < kDayOrders; ++o) Seed(OpenOrder(300, 0, 0, 0, 0, DayOrder(o)));
    CloseAll();
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    int killed = 0;
    for (int round = 0; round < 8; ++round) {
        const bool last = round == 7;
        // A commit of two stores takes a few steps; the last round is never killed.
        const int step = last ? 1 << 30 : std::uniform_int_distribution<int>(0, 3 * kDayTrades)(random);
        ::setenv(kKillStepVariable, std::to_string(step).c_str(), 1);
        int progress = -1;
        const int pid = StartChild(&progress, "TradeKilledChild.DISABLED_StoreTheDayWithRecords");
        ::unsetenv(kKillStepVariable);
        ASSERT_GT(pid, 0);
        int code = 0;
        ASSERT_TRUE(platform::WaitProcess(pid, code, 60000));
        ::close(progress);
        if (code == 128 + SIGKILL)
            ++killed;
        else
            ASSERT_EQ(code, 0);
        ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
        SCOPED_TRACE(testing::Message() << "round " << round << " killed at step " << step);
        std::vector<int32_t> fills;
        for (int o = 0; o < kDayOrders; ++o) {
            order = DayOrder(o);
            for (const auto& f : Fills()) fills.push_back(f.fill_number);
        }
        std::vector<int32_t> recorded;
        for (const auto& m : All<ldb_message_info>(1, REC_USR_MESSAGE)) {
            const std::string line(m.lines[1], strnlen(m.lines[1], sizeof m.lines[1]));
            const size_t at = line.find("Trd ");
            if (at != std::string::npos) recorded.push_back(std::atoi(line.c_str() + at + 4));
        }
        std::sort(fills.begin(), fills.end());
        std::sort(recorded.begin(), recorded.end());
        EXPECT_EQ(fills, recorded);
        if (last) {
            EXPECT_EQ(fills.size(), static_cast<size_t>(kDayTrades));
        }
        ExpectEveryFillOnce(round, last);
        CloseAll();
    }
    EXPECT_GE(killed, 1);
    ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);  // the fixture closes it
}

}  // namespace
