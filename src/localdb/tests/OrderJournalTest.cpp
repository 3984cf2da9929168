// The order journal: each event supersedes the current version and adds the
// next; fills are rows of their own. Checked after each event of an order's
// life, with the single-row reads and maintenance walks around it.
#include <gtest/gtest.h>

#include "localdb/tests/OrderTestDb.h"
#include "platform/sys/StringTable.h"

using namespace ordertest;

namespace {

// A fill starts as a copy of the order's row, so order number and side match, and then becomes
// kind 2 with status 11. Buys hold their price negated in signed_price while a fill price is
// positive: -831000000 becomes 831000000, and a sell's price passes unchanged.
ldb_order_info FillRow(const ldb_order_info& order, int32_t fillNumber, int32_t qty, int32_t time) {
    ldb_order_info f = order;
    f.row_kind = 2;
    f.status = 11;
    f.fill_number = fillNumber;
    f.fill_quantity = qty;
    f.fill_price = order.signed_price < 0 ? -order.signed_price : order.signed_price;
    f.fill_time = time;
    return f;
}

class OrderJournalTest : public OrderDbTest {};

// The same struct v is changed and recorded again for each event, so fields left alone carry over
// into the next version. Four versions and two fills must result.
TEST_F(OrderJournalTest, EventsSupersedeTheCurrentVersionAndKeepHistory) {
    const double no = 1001;
    ldb_order_info v = Order(no, 1, 830000000, 100);
    ASSERT_EQ(db_.AddOrdTrdLDB(&v, 1), 0);
    EXPECT_EQ(CurrentVersion(no).status, 1);

    v.status = 2;  // modification: a new price
    v.signed_price = -831000000;
    v.activity_time = 110;
    ASSERT_EQ(Record(v), 0);
    EXPECT_EQ(CurrentVersion(no).signed_price, -831000000);

    v.status = 3;  // partial fill
    v.quantity_remaining = 60;
    v.activity_time = 120;
    const ldb_order_info fill1 = FillRow(v, 501, 40, 120);
    ASSERT_EQ(Record(v, &fill1), 0);
    EXPECT_EQ(CurrentVersion(no).quantity_remaining, 60);

    v.status = 4;  // full fill
    v.quantity_remaining = 0;
    v.activity_time = 130;
    const ldb_order_info fill2 = FillRow(v, 502, 60, 130);
    ASSERT_EQ(Record(v, &fill2), 0);

    const std::vector<ldb_order_info> rows = Rows(no);
    int versions[3] = {};
    for (const auto& r : rows) ++versions[r.row_kind];
    EXPECT_EQ(versions[0], 3);  // entry, modification, partial fill superseded
    EXPECT_EQ(versions[1], 1);  // one current version
    EXPECT_EQ(versions[2], 2);  // two fills
    for (const auto& r : rows)
        if (r.row_kind == 0) {
            // A superseded row keeps the status it had while current. Status 4 must not turn up
            // here, since no event has followed the full fill.
            EXPECT_TRUE(r.status == 1 || r.status == 2 || r.status == 3) << r.status;
        }
    EXPECT_EQ(CurrentVersion(no).status, 4);

    std::vector<ldb_order_info> open;
    db_.GetDisplayRecordsForOutOrdVList(open);
    EXPECT_TRUE(open.empty());
}

TEST_F(OrderJournalTest, CancellationAndRejectionEndTheOrder) {
    ldb_order_info a = Order(2001, 2, 830000000, 100);
    ldb_order_info b = Order(2002, 1, 830000000, 100);
    ldb_order_info c = Order(2003, 1, 830000000, 100);
    for (auto* r : {&a, &b, &c}) ASSERT_EQ(db_.AddOrdTrdLDB(r, 1), 0);

    a.status = 5;
    Put(a.activity_code, "OC");
    ASSERT_EQ(Record(a), 0);
    EXPECT_EQ(CurrentVersion(2001).status, 5);

    // A system cancellation of a partly traded order: the version is rejected.
    b.status = 3;
    // The entry must first be superseded by a partly traded version, because the fate of that
    // version is what depends on the rejection code.
    ASSERT_EQ(Record(b), 0);
    ldb_order_info rej = b;
    rej.status = 6;
    const ORDER_INDEX_B_KEY kb = Current(2002);
    ASSERT_EQ(db_.AddOrdRejLDB(&rej, &kb, 16677, 1), 0);
    // Code 16677 must leave one kind 0 row with status 6 and one current row. The entry is
    // superseded too, but with status 1, so the status test keeps it out of the count.
    int superseded6 = 0, current = 0;
    for (const auto& r : Rows(2002)) {
        if (r.row_kind == 0 && r.status == 6) ++superseded6;
        if (r.row_kind == 1) ++current;
    }
    EXPECT_EQ(superseded6, 1);
    EXPECT_EQ(current, 1);

    // Any other code leaves a partly traded version current beside the rejection.
    c.status = 3;
    ASSERT_EQ(Record(c), 0);
    rej = c;
    rej.status = 6;
    const ORDER_INDEX_B_KEY kc = Current(2003);
    ASSERT_EQ(db_.AddOrdRejLDB(&rej, &kc, 16000, 1), 0);
    current = 0;
    // Adding the comparison counts a match as 1. Two current rows are expected, as code 16000 does
    // not supersede the status 3 version when the rejection is added.
    for (const auto& r : Rows(2003)) current += r.row_kind == 1;
    EXPECT_EQ(current, 2);
}

TEST_F(OrderJournalTest, CloseOfMarketCancelsEveryOpenOrder) {
    const POST_CLOSE_BLOCK close{0, 5000};
    EXPECT_EQ(db_.UpdateOrderLDBForPostClose(&close), 0);
    EXPECT_TRUE(All<ldb_order_info>(1, REC_USR_ORDER).empty());

    ldb_order_info open1 = Order(3001, 1, 830000000, 100);
    ldb_order_info open2 = Order(3002, 2, 830000000, 101, 2);
    ldb_order_info done = Order(3003, 2, 830000000, 102, 4);
    for (auto* r : {&open1, &open2, &done}) ASSERT_EQ(db_.AddOrdTrdLDB(r, 1), 0);
    ASSERT_EQ(db_.UpdateOrderLDBForPostClose(&close), 0);

    for (double no : {3001.0, 3002.0}) {
        const ldb_order_info cur = CurrentVersion(no);
        EXPECT_EQ(cur.status, 5);
        EXPECT_EQ(cur.activity_time, 5000);
        EXPECT_STREQ(cur.activity_code, "OC");
        int superseded = 0;
        // The replaced version still carries status 1 for 3001 and 2 for 3002. A count of 1 shows
        // that the close added a version and did not overwrite the old one.
        for (const auto& r : Rows(no)) superseded += r.row_kind == 0 && (r.status == 1 || r.status == 2);
        EXPECT_EQ(superseded, 1) << no;
    }
    EXPECT_EQ(CurrentVersion(3003).status, 4);
    EXPECT_EQ(Rows(3003).size(), 1u);
}

// The fill is stored without an order row, which is enough for the check. The last key member is
// the side: 777 as a buy returns 1 and logs an error, 777 as a sell returns 0 and logs nothing.
TEST_F(OrderJournalTest, DuplicateFillIsFoundByNumberAndSide) {
    ldb_order_info v = Order(4001, 1, 830000000, 100, 4);
    const ldb_order_info fill = FillRow(v, 777, 100, 100);
    ASSERT_EQ(db_.AddOrdTrdLDB(&fill, 1), 0);
    EXPECT_EQ(db_.CheckForDuplicateTrade(ORDER_INDEX_L_KEY{777, 2, 1}, 1), 1);
    ASSERT_EQ(services_.log.size(), 1u);
    EXPECT_EQ(services_.log[0], "Error# 2222");
    EXPECT_EQ(db_.CheckForDuplicateTrade(ORDER_INDEX_L_KEY{777, 2, 2}, 1), 0);
    EXPECT_EQ(services_.log.size(), 1u);
}

// The change supersedes the stored fill and adds a new kind 2 row for each side found under the
// fill number, so two sides sharing number 900 give two superseded and two new rows.
TEST_F(OrderJournalTest, ParticipantChangeOnBothSidesAddsTwoRows) {
    // A trade between two accounts of this user: both sides are fill rows.
    const ldb_order_info buy = FillRow(Order(5001, 1, 830000000, 100, 4), 900, 10, 100);
    const ldb_order_info sell = FillRow(Order(5002, 2, 830000000, 100, 4), 900, 10, 100);
    ASSERT_EQ(db_.AddOrdTrdLDB(&buy, 1), 0);
    ASSERT_EQ(db_.AddOrdTrdLDB(&sell, 1), 0);
    ASSERT_EQ(db_.ReadTrdInfoOnPcptMod(1, ORDER_FILL_KEY{900, 2, {}, 100}, "PBUY", "PSELL"), 0);
    int current = 0, superseded = 0;
    // This scans the whole record type, so the counts hold while these two fills are the only
    // orders stored. Fill 901 must therefore be added after the loop.
    for (const auto& r : All<ldb_order_info>(1, REC_USR_ORDER)) {
        if (r.row_kind == 2) {
            ++current;
            EXPECT_EQ(r.status, 12);
            EXPECT_STREQ(r.activity_code, "TM");
            EXPECT_STREQ(r.buy_participant_code, "PBUY");
            EXPECT_STREQ(r.sell_participant_code, "PSELL");
            // As a signed 32-bit value 0x80000001 is -2147483647, so a buy's sort price comes
            // before a sell's 0 in ascending order.
            EXPECT_EQ(r.sort_price, r.buy_sell == 1 ? static_cast<int32_t>(0x80000001u) : 0);
        }
        superseded += r.row_kind == 0;
    }
    EXPECT_EQ(current, 2);
    EXPECT_EQ(superseded, 2);

    // One side only: exactly one new row.
    const ldb_order_info lone = FillRow(Order(5003, 1, 830000000, 100, 4), 901, 10, 100);
    ASSERT_EQ(db_.AddOrdTrdLDB(&lone, 1), 0);
    ASSERT_EQ(db_.ReadTrdInfoOnPcptMod(1, ORDER_FILL_KEY{901, 2, {}, 0}, "X", "Y"), 0);
    int rows901 = 0;
    for (const auto& r : All<ldb_order_info>(1, REC_USR_ORDER)) rows901 += r.fill_number == 901;
    EXPECT_EQ(rows901, 2);
}

// With 0 as its last argument the rewrite relies on the preceding read having positioned the
// engine on the same key. The cases run from no read, through a read overtaken by another, to the
// right read and one already used up.
TEST_F(OrderJournalTest, FlagZeroRewriteNeedsItsOwnPositionedRead) {
    ldb_order_info a = Order(6001, 1, 830000000, 100);
    ldb_order_info b = Order(6002, 1, 830000000, 100);
    ASSERT_EQ(db_.AddOrdTrdLDB(&a, 1), 0);
    ASSERT_EQ(db_.AddOrdTrdLDB(&b, 1), 0);
    const ORDER_INDEX_B_KEY ka = Current(6001);

    ASSERT_EQ(db_.BeginTransaction(1), 0);
    ASSERT_EQ(db_.LockRecordType(REC_USR_ORDER, "w", 1), 0);
    // No read: refused, nothing written.
    a.status = 9;
    EXPECT_EQ(db_.RewriteOrdTrdLDB_Ptr_sIndexB(&ka, &a, 1, 0), kLdbOrderNotWritten);
    // A read, then another read that moves the engine elsewhere: refused.
    ldb_order_info cur{};
    ASSERT_EQ(db_.ReadOrderTradeIndexB(&ka, &cur, 1, 0), 0);
    const ORDER_INDEX_B_KEY kb = Current(6002);
    ldb_order_info other{};
    ASSERT_EQ(db_.GetGEOrder(kb, &other, 1), 0);
    // GetGEOrder has left the engine on 6002, so without the refusal the data of 6001 could land
    // on the wrong row.
    EXPECT_EQ(db_.RewriteOrdTrdLDB(ka, &a, 1, 0), kLdbOrderNotWritten);
    // A read followed by its rewrite: done, and only once.
    ASSERT_EQ(db_.ReadOrderTradeIndexB(&ka, &cur, 1, 0), 0);
    EXPECT_EQ(db_.RewriteOrdTrdLDB(ka, &a, 1, 0), 0);
    // The successful rewrite used up the read, so a second one needs a new read first.
    EXPECT_EQ(db_.RewriteOrdTrdLDB(ka, &a, 1, 0), kLdbOrderNotWritten);
    db_.EndTransaction(1);
    EXPECT_EQ(CurrentVersion(6001).status, 9);
    EXPECT_EQ(CurrentVersion(6002).status, 1);
}

TEST_F(OrderJournalTest, RefusedLocksAreFailures) {
    ldb_order_info a = Order(7001, 1, 830000000, 100);
    ASSERT_EQ(db_.AddOrdTrdLDB(&a, 1), 0);
    const ORDER_INDEX_B_KEY ka = Current(7001);
    platform::dbengine::SetLockWaitMs(20);
    // The lock lasts until hold goes out of scope at the end of the test. The row and its key are
    // prepared above because a write after this point is refused.
    LockHolder hold(db_, REC_USR_ORDER);
    ldb_order_info out{};
    const ORDER_INDEX_L_KEY lk{0, 1, 1};
    EXPECT_EQ(db_.ReadOrderTradeIndexL(&lk, &out, 1), kLdbLockRefused);
    const ORDER_FILL_KEY fk{0, 1, {}, 0};
    EXPECT_EQ(db_.ReadTrdIdxFillNoRec(&fk, &out, 1), kLdbLockRefused);
    EXPECT_EQ(db_.UpdateLDBIndexBRec(&ka, 2000, 5, 1), kLdbLockRefused);
    STOP_NOTIFICATION stop{};
    stop.key = ka;
    stop.market = 1;
    EXPECT_EQ(db_.UpdateOnStopNotfnLDB(stop), kLdbLockRefused);
    OrderRecordList open;
    EXPECT_EQ(db_.ReadOrderTradeIndexForRTO(&ka, open, 1), kLdbLockRefused);
    std::vector<ldb_order_info> rows;
    ORDER_INDEX_G_KEY gk{};
    EXPECT_EQ(db_.GetMultipleOrdInfo(&gk, rows, 1), kLdbLockRefused);
    // Adding reports the failed write and not the refused lock, so a caller cannot test for
    // kLdbLockRefused alone.
    EXPECT_EQ(db_.AddOrdTrdLDB(&a, 1), kLdbOrderNotWritten);
}

TEST_F(OrderJournalTest, SingleReadsAndWalks) {
    for (double no : {8001.0, 8002.0, 8003.0}) {
        ldb_order_info v = Order(no, 1, 830000000, 100);
        ASSERT_EQ(db_.AddOrdTrdLDB(&v, 1), 0);
    }
    // Order 8002 ends with three rows: statuses 1 and 2 superseded, status 5 current. With one row
    // each for 8001 and 8003 the table holds five, and the walks below differ in which of them
    // they take.
    ldb_order_info v = Order(8002, 1, 830000000, 100, 2);
    ASSERT_EQ(Record(v), 0);
    v.status = 5;
    ASSERT_EQ(Record(v), 0);

    // Open orders from order number 0 on: zeroed blocks but number and status.
    OrderRecordList open;
    const ORDER_INDEX_B_KEY zero{};
    ASSERT_EQ(db_.ReadOrderTradeIndexForRTO(&zero, open, 1), 0);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->order_number, 8001);
    EXPECT_EQ(open[0]->status, 1);
    EXPECT_EQ(open[0]->quantity, 0);
    EXPECT_EQ(open[0]->symbol[0], '\0');

    // Modification and cancellation texts: the first later event counts.
    ORDER_INDEX_B_KEY first{};
    first.order_number = 8002;
    first.row_kind = 0;
    std::string mod, cxl, rej;
    // The walk from the entry ends at the modification, so the later cancellation of the same
    // order leaves cxl empty.
    EXPECT_EQ(db_.GetOSInd(first, mod, cxl, rej, 1), 0);
    EXPECT_EQ(mod, "MOD");
    EXPECT_EQ(cxl, "");

    // A fill number that is not stored walks back to the start of the key.
    ldb_order_info out{};
    ORDER_INDEX_B_KEY wanted{};
    wanted.order_number = 8003;
    wanted.row_kind = 2;
    wanted.fill_number = 42;
    EXPECT_EQ(db_.ReadTradeIndexB(1, wanted, &out), 1);

    std::vector<double> numbers;
    EXPECT_EQ(db_.GetAllOrdTrdForPrint(numbers, 1, 1), 0);
    EXPECT_EQ(numbers, (std::vector<double>{8001, 8002, 8003}));

    // Only the third selector is set, and it picks status 5: between 8000 and 8010 that leaves the
    // current version of 8002.
    const int32_t cancellationsOnly[4] = {0, 0, 1, 0};
    OrderRecordList slips;
    EXPECT_EQ(db_.ReadOfflnPrintOrder(slips, cancellationsOnly, 1, 1, 8000, 8010), 0);
    ASSERT_EQ(slips.size(), 1u);
    EXPECT_EQ(slips[0]->status, 5);

    ASSERT_EQ(db_.UpdateTmpOrdInfo(1), 0);
    EXPECT_EQ(Count(1, REC_USR_TMP_ORDER, sizeof(ldb_order_info)), All<ldb_order_info>(1, REC_USR_ORDER).size());
}

}  // namespace
