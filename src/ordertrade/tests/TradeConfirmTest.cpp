// Trade confirmations (2222) on a test user database: the two lines, the
// trade record, the order's new version (normal and spread orders), the
// duplicate, the traded quantities and their market watch posts; the fill
// arithmetic of disclosed and minimum-fill orders; the branch number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostBytes.h"
#include "localdb/Dictionaries.h"  // before the fixture, which uses its folder name
#include "localdb/tests/DbRootTest.h"
#include "ordertrade/TradeConfirmations.h"

using namespace ottest;

namespace {

constexpr double kOrder = 1100000000000777.0;
constexpr int32_t kToken = 4711;
constexpr int32_t kFillTime = 1482900000;

struct TradeLink : DecimalsLink {
    CKorvexDB* db = nullptr;
    std::vector<MW_TRDQTY_UPDATE> posts;
    CKorvexDB* UserDb() override { return db; }
    int PostToMarketWatches(const MW_TRDQTY_UPDATE& u) override {
        posts.push_back(u);
        return 1;
    }
};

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
                         char terms = 0) {
    ldb_order_info o{};
    o.status = 1;
    o.row_kind = 1;
    o.order_number = kOrder;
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

class TradeConfirmTest : public dbtest::DbRootTest {
protected:
    void SetUp() override {
        root_ = dbtest::MakeTempFolder("ottrades");
        ASSERT_FALSE(root_.empty());
        ASSERT_NO_FATAL_FAILURE(StartRoot());
        CopyInitialTo("User4711");
        ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
        link.db = &db_;
        link.session.m_UserType = 1;
        helper.SetLink(&link);
    }
    void TearDown() override {
        CloseAll();
        db_.TerminateTFS();
        dbtest::RemoveFolder(root_);
    }
    void Seed(const ldb_order_info& o) { ASSERT_EQ(db_.AddOrdTrdLDB(&o, 1), 0); }
    Result Store(HostBytes& t) {
        MSG_AREA_RECORD r{};
        const int stored = helper.StoreTrade(t.Message(), &r, r.lines[0]);
        last = r;
        return {stored, r.lines[0], r.lines[1], r.line_count};
    }
    std::vector<ldb_order_info> Rows() {
        std::vector<ldb_order_info> rows;
        db_.ReadOrderVersions(kOrder, rows, 1);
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
    TradeLink link;
    COTHostHelperFOImpl helper;
    MSG_AREA_RECORD last{};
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
    EXPECT_EQ(f.fill_value_288, 1);
    EXPECT_EQ(f.pro_client, 2);
    EXPECT_STREQ(f.counter_broker_id, "CP001");  // the order's five-character code
    EXPECT_EQ(f.user_id, 1234);
    EXPECT_EQ(f.book_type, 1);
    EXPECT_EQ(f.market_type, 1);
    EXPECT_EQ(f.validity, '0');
    EXPECT_EQ(f.cover_uncover, 'U');
    EXPECT_EQ(f.confirmation_value_260, 7);
    EXPECT_EQ(std::string(f.confirmation_text_292, 10), "ABCDE1234F");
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

}  // namespace
