// Each thread sees only its own contexts; transactions and record-type locks
// grouped by a caller; the -44 checks.

#include <cstring>

#include "LdbTestDb.h"

using namespace ldbtest;

namespace {

TEST_F(LdbTest, EachThreadSeesOnlyItsOwnContexts) {
    // The main thread's table lives as long as the process, so an earlier
    // open in the same process has renamed its contexts: the names a table
    // starts with are checked on a new one.
    LdbContextTable fresh;
    EXPECT_STREQ(fresh.Get(1)->name, "IdvVranCDDB");
    EXPECT_STREQ(fresh.Get(0)->name, "IdvVranCDDB");
    EXPECT_STREQ(fresh.Get(-1)->name, "ComVranCDDB");
    LDB_DB_CONTEXT* mainCd = db_.GetDbContext(1);
    ASSERT_NE(mainCd, nullptr);
    EXPECT_EQ(mainCd->task, nullptr);
    EXPECT_NE(db_.GetDbContext(0), mainCd);
    EXPECT_NE(db_.GetDbContext(-1), mainCd);
    OpenUser(1);

    LDB_DB_CONTEXT* workerCd = nullptr;
    DB_TASK* workerTask = nullptr;
    OnOtherThread([&] {
        workerCd = db_.GetDbContext(1);
        EXPECT_EQ(workerCd->task, nullptr);  // the main thread's open is not seen here
        EXPECT_STREQ(workerCd->name, "IdvVranCDDB");
        ASSERT_EQ(db_.OpenDatabase(0, UserDbName().c_str(), "s", 1, nullptr), 0);
        workerTask = workerCd->task;
        db_.CloseDatabase(1, nullptr);
    });
    EXPECT_NE(workerCd, mainCd);
    EXPECT_NE(workerTask, mainCd->task);
    EXPECT_NE(mainCd->task, nullptr);  // the worker's close left the main context open
    EXPECT_STREQ(mainCd->name, UserDbName().c_str());
}

TEST_F(LdbTest, BoundTableServesTheBindingThread) {
    LdbContextTable appTable;
    localdb::BindThreadContexts(&appTable);
    EXPECT_EQ(db_.GetDbContext(1), appTable.Get(1));
    localdb::BindThreadContexts(nullptr);
    EXPECT_NE(db_.GetDbContext(1), appTable.Get(1));
}

TEST_F(LdbTest, MarketIndexOutsideTheRangeIsRefused) {
    OpenUser(1);
    for (int16_t market : {int16_t(2), int16_t(-2), int16_t(44)}) {
        EXPECT_EQ(db_.LockRecordType(REC_USR_ORDER, "w", market), -44) << market;
        EXPECT_EQ(db_.FreeRecordLock(REC_USR_ORDER, market), -44) << market;
        EXPECT_EQ(db_.GetDbContext(market), nullptr);
    }
    EXPECT_EQ(db_.GetDbContext(1)->task != nullptr, true);
}

TEST_F(LdbTest, CallerGroupsWritesUnderItsOwnTransactionAndLock) {
    OpenUser(1);
    ASSERT_EQ(db_.BeginTransaction(1), 0);
    ASSERT_EQ(db_.LockRecordType(REC_USR_AUCTION_ORDER, "w", 1), 0);
    ldb_auction_order_info rec{};
    rec.order_number = 7;
    rec.row_kind = 1;
    LDB_DB_CONTEXT* c = db_.GetDbContext(1);
    ASSERT_EQ(db_.Engine().FillNew(REC_USR_AUCTION_ORDER, c->dbn, &rec, c), 0);
    ASSERT_EQ(db_.AbortTransaction(1), 0);
    EXPECT_EQ(Count(1, REC_USR_AUCTION_ORDER, sizeof rec), 0u);

    ASSERT_EQ(db_.BeginTransaction(1), 0);
    ASSERT_EQ(db_.LockRecordType(REC_USR_AUCTION_ORDER, "w", 1), 0);
    ASSERT_EQ(db_.Engine().FillNew(REC_USR_AUCTION_ORDER, c->dbn, &rec, c), 0);
    ASSERT_EQ(db_.EndTransaction(1), 0);
    EXPECT_EQ(Count(1, REC_USR_AUCTION_ORDER, sizeof rec), 1u);
}

// Operations inside a batch join its transaction: they are all there after
// its end and none after its abort.
TEST_F(LdbTest, OperationsInABatchCommitWithItOrNotAtAll) {
    OpenUser(1);
    auto add = [&](const char* name) {
        ldb_portf_info p{};
        std::memcpy(p.portfolio_name, name, std::strlen(name));
        p.kind = 'U';
        return db_.AddPortfRecord(p, 1);
    };
    ASSERT_EQ(db_.BeginBatch(1), 0);
    EXPECT_NE(db_.BeginBatch(1), 0);  // one at a time
    ASSERT_EQ(add("ONE"), 0);
    ASSERT_EQ(add("TWO"), 0);
    ASSERT_EQ(db_.AbortBatch(1), 0);
    EXPECT_EQ(Count(1, REC_USR_PORTF, sizeof(ldb_portf_info)), 0u);

    ASSERT_EQ(db_.BeginBatch(1), 0);
    ASSERT_EQ(add("ONE"), 0);
    ASSERT_EQ(add("TWO"), 0);
    ASSERT_EQ(db_.EndBatch(1), 0);
    EXPECT_EQ(Count(1, REC_USR_PORTF, sizeof(ldb_portf_info)), 2u);
    EXPECT_NE(db_.EndBatch(1), 0);  // none open
    EXPECT_EQ(add("THREE"), 0);     // outside a batch: its own transaction again
    EXPECT_EQ(Count(1, REC_USR_PORTF, sizeof(ldb_portf_info)), 3u);
}

TEST_F(LdbTest, RefusedWriteLockLeavesNoTransactionOpen) {
    OpenUser(1);
    ASSERT_EQ(db_.SetUpdateTime(100, 1), -2);  // creates the record
    // Another thread holds the logon record's type.
    LockHolder holder(db_, REC_USR_LOGON);
    platform::dbengine::SetLockWaitMs(50);
    EXPECT_EQ(db_.UpdateUserStatus('N', 200, 1), -2);
    EXPECT_EQ(db_.SetLogonStatusFlag(0, 1), -2);
    // No transaction was left open: a new one begins at once.
    EXPECT_EQ(db_.BeginTransaction(1), 0);
    EXPECT_EQ(db_.AbortTransaction(1), 0);
    holder.Release();
    platform::dbengine::SetLockWaitMs(10000);
    auto recs = All<ldb_user_logon_info>(1, REC_USR_LOGON);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].last_update_time, 100);
    EXPECT_EQ(recs[0].update_status, 0);
}

TEST_F(LdbTest, ReadThatFindsNothingFreesItsReadLock) {
    OpenUser(1);
    ldb_user_logon_info out{};
    EXPECT_EQ(db_.GetUpdateTime(&out, 1), -2);
    platform::dbengine::SetLockWaitMs(50);
    OnOtherThread([&] {
        db_.OpenDatabase(0, UserDbName().c_str(), "s", 1, nullptr);
        EXPECT_EQ(db_.LockRecordType(REC_USR_LOGON, "x", 1), 0);
        db_.FreeRecordLock(REC_USR_LOGON, 1);
        db_.CloseDatabase(1, nullptr);
    });
}

}  // namespace
