// Two threads write orders while a third pages through them and a fourth
// reads them without locks: every row read is whole, and no version is lost.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <thread>

#include "localdb/tests/OrderTestDb.h"

using namespace ordertest;

namespace {

// Every row of an order carries its number in user_id, and its disclosed
// quantity is twice its open quantity: a torn row breaks one of the two.
bool Whole(const ldb_order_info& r) {
    return r.user_id == static_cast<int32_t>(r.order_number) && r.disclosed_quantity == 2 * r.quantity_remaining &&
           std::strcmp(r.symbol, "USDINR") == 0;
}

// Row filter and receiver for the pager: it accepts current versions of the side asked for and
// copies them out.
class AcceptOpenBuys : public IOutstandingOrderWindow {
public:
    int TestRecord(const ORDER_CRITERIA_KEY*, const ldb_order_info* r, int side, int* stop, int) override {
        // A row of the other side ends the paging through stop instead of merely being skipped.
        if (r->buy_sell != side) {
            *stop = 1;
            return 0;
        }
        return r->row_kind == 1;
    }
    void AddRow(const ldb_order_info* r, int, void* out) override {
        // The void pointer is the &rows that the pager passes in, so the two types must stay the
        // same.
        static_cast<std::vector<ldb_order_info>*>(out)->push_back(*r);
    }
    int TestTotalsRecord(const ORDER_CRITERIA_KEY*, const ldb_order_info*, int*) override { return 1; }
    int TestNewContract(const ORDER_CRITERIA_KEY*, const ldb_order_info*, const char*) override { return 1; }
    char* OptionTypeFilter() override { return filter; }
    char filter[3] = {};
};

class OrderConcurrencyTest : public OrderDbTest {
protected:
    // Called on the thread that does the work, so each thread opens and closes the database for
    // itself. If the open fails, work does not run.
    void OnOwnContext(const std::function<void()>& work) {
        ASSERT_EQ(db_.OpenDatabase(0, ldbtest::UserDbName().c_str(), "s", 1, nullptr), 0);
        work();
        db_.CloseDatabase(1, nullptr);
    }

    // Entry, a partial fill and a full fill of one order.
    void WriteOrder(double no) {
        ldb_order_info v = Order(no, 1, 800000000 + static_cast<int32_t>(no), static_cast<int32_t>(no));
        v.user_id = static_cast<int32_t>(no);
        v.disclosed_quantity = 2 * v.quantity_remaining;
        ASSERT_EQ(db_.AddOrdTrdLDB(&v, 1), 0);
        for (int fill = 1; fill <= 2; ++fill) {
            v.status = fill == 1 ? 3 : 4;
            v.quantity_remaining = fill == 1 ? 50 : 0;
            v.disclosed_quantity = 2 * v.quantity_remaining;
            // Copied after the quantities are set, so the fill row also keeps the two rules that
            // Whole checks.
            ldb_order_info f = v;
            f.row_kind = 2;
            f.status = 11;
            // Unique over all orders: order 1000 gets fills 10001 and 10002, order 2059 gets 20591
            // and 20592.
            f.fill_number = static_cast<int32_t>(no) * 10 + fill;
            f.fill_quantity = 50;
            ASSERT_EQ(Record(v, &f), 0) << no;
        }
    }
};

TEST_F(OrderConcurrencyTest, NoTornRowAndNoLostVersion) {
    constexpr int kPerWriter = 60;
    // Set before any thread starts and equal to the number of writer threads; the readers loop
    // until it is 0.
    std::atomic<int> writersLeft{2};
    std::atomic<int> torn{0};
    std::atomic<int> pages{0}, lookups{0};

    auto writer = [&](int base) {
        OnOwnContext([&] {
            for (int i = 0; i < kPerWriter; ++i) WriteOrder(base + i);
        });
        // Outside OnOwnContext, so it is counted down even when the open or a write fails.
        // Otherwise the readers would never stop.
        --writersLeft;
    };
    auto pager = [&] {
        OnOwnContext([&] {
            AcceptOpenBuys window;
            ldb_order_info first[2] = {}, last[2] = {};
            const int32_t atStart[2] = {0, 0};
            while (writersLeft.load() > 0) {
                std::vector<ldb_order_info> rows;
                ORDER_CRITERIA_KEY c = Criteria(1);
                db_.GetAllFOLDBOORecords(1, &c, &rows, 20, 1, &window, first, last, 1, 0, atStart);
                // Only the rows handed over are judged; the return value of the page call is not.
                for (const auto& r : rows) torn += !Whole(r);
                ++pages;
            }
        });
    };
    auto unlocked = [&] {
        OnOwnContext([&] {
            while (writersLeft.load() > 0) {
                ORDER_ACTIVITY_KEY high{};
                Put(high.instrument_name, "FUTCUR");
                Put(high.symbol, "USDINR");
                Put(high.series, "XX");
                high.expiry_date = kExpiry;
                high.strike_price = -1;
                Put(high.option_type, "XX");
                high.market_type = 1;
                // Far above the highest number written, 2059, so the search below this key meets
                // the orders of the contract from the top.
                high.order_number = 1e16;
                ldb_order_info r{};
                // Finding nothing, as before the first write, is not an error.
                if (db_.GetLTOrder(high, &r, 1) == 0) torn += !Whole(r);
                ++lookups;
            }
        });
    };

    // The bases are 1000 apart and a writer uses 60 numbers, so the two never write the same
    // order.
    std::thread t1(writer, 1000), t2(writer, 2000), t3(pager), t4(unlocked);
    t1.join();
    t2.join();
    t3.join();
    t4.join();
    EXPECT_EQ(torn.load(), 0);
    // Zero here would mean that a reader never ran beside a writer, and a torn count of 0 would
    // prove nothing.
    EXPECT_GT(pages.load(), 0);
    EXPECT_GT(lookups.load(), 0);

    const auto rows = All<ldb_order_info>(1, REC_USR_ORDER);
    // Five rows an order: the entry, two later versions and two fills. For 120 orders that is 600.
    EXPECT_EQ(rows.size(), 2u * kPerWriter * 5);
    std::map<double, std::array<int, 3>> kinds;
    for (const auto& r : rows) {
        EXPECT_TRUE(Whole(r));
        // A new order starts with three zeros. The row kind is the index: 0 superseded, 1 current,
        // 2 fill.
        ++kinds[r.order_number][r.row_kind];
    }
    EXPECT_EQ(kinds.size(), 2u * kPerWriter);
    for (const auto& [no, k] : kinds) {
        // Of the three versions the last is current and the two before it are superseded; a lost
        // update would change these counts.
        EXPECT_EQ(k[0], 2) << no;
        EXPECT_EQ(k[1], 1) << no;
        EXPECT_EQ(k[2], 2) << no;
        EXPECT_EQ(CurrentVersion(no).status, 4) << no;
    }
}

}  // namespace
