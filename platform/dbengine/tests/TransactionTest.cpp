#include "platform/dbengine/tests/TestDb.h"

namespace dbtest {
namespace {

using Transactions = EngineTest;

TEST_F(Transactions, AbortRollsBackEveryWriteOfTheTransaction) {
    DB_TASK* t = Open();
    ASSERT_EQ(Add(t, MakeItem(1, "keep", 1, 1.0)), S_OKAY);
    ASSERT_EQ(d_trbegin("txn# 1", t), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "w", t, 0), S_OKAY);
    ASSERT_EQ(Add(t, MakeItem(2)), S_OKAY);
    Pair p{7, 8};
    ASSERT_EQ(d_fillnew(kPair, &p, t, 0), S_OKAY);  // a second data file, locked implicitly
    int32_t tok = 1;
    ASSERT_EQ(d_keyfind(kToken, &tok, t, 0), S_OKAY);
    Item it = Current(t);
    it.price = 99;
    ASSERT_EQ(d_recwrite(&it, t, 0), S_OKAY);
    ASSERT_EQ(d_initfile(kPairFile, t, 0), S_OKAY);
    ASSERT_EQ(d_trabort(t), S_OKAY);

    EXPECT_EQ(StorageTokens(t), (std::vector<int32_t>{1}));
    ASSERT_EQ(d_keyfind(kToken, &tok, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).price, 1.0);
    double moved = 99;
    EXPECT_EQ(d_keyfind(kPrice, &moved, t, 0), S_NOMATCH);
    EXPECT_EQ(d_recfrst(kPair, t, 0), S_NOTFOUND);
}

TEST_F(Transactions, OwnWritesAreSeenOthersSeeThemAtTheEnd) {
    DB_TASK* t = Open();
    DB_TASK* other = Open();
    ASSERT_EQ(d_trbegin("txn# 1", t), S_OKAY);
    ASSERT_EQ(Add(t, MakeItem(5)), S_OKAY);
    ASSERT_EQ(Add(t, MakeItem(6)), S_OKAY);
    EXPECT_EQ(WalkTokens(t, kToken), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(WalkTokens(other, kToken), (std::vector<int32_t>{}));  // unlocked read of the last commit
    ASSERT_EQ(d_trend(t), S_OKAY);
    EXPECT_EQ(WalkTokens(other, kToken), (std::vector<int32_t>{5, 6}));

    // Writes outside a transaction commit by themselves.
    ASSERT_EQ(Add(t, MakeItem(7)), S_OKAY);
    EXPECT_EQ(WalkTokens(other, kToken), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(d_trend(t), S_TRNOTACT);
    ASSERT_EQ(d_trbegin("a", t), S_OKAY);
    EXPECT_EQ(d_trbegin("b", t), S_TRACTIVE);
    EXPECT_EQ(d_trend(t), S_OKAY);
}

TEST_F(Transactions, WriteLocksLastUntilTheEndOfTheTransaction) {
    SetLockWaitMs(50);
    DB_TASK* t = Open();
    DB_TASK* other = Open();
    ASSERT_EQ(d_trbegin("x", t), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "w", t, 0), S_OKAY);
    ASSERT_EQ(d_recfree(kItem, t, 0), S_OKAY);  // kept: freed with the transaction
    EXPECT_EQ(d_reclock(kItem, "r", other, 0), S_LOCKED);
    ASSERT_EQ(d_trend(t), S_OKAY);
    EXPECT_EQ(d_reclock(kItem, "r", other, 0), S_OKAY);
    EXPECT_EQ(d_recfree(kItem, other, 0), S_OKAY);
    // A read lock survives the end of the transaction, until d_recfree.
    ASSERT_EQ(d_trbegin("y", t), S_OKAY);
    ASSERT_EQ(d_reclock(kPair, "r", t, 0), S_OKAY);
    ASSERT_EQ(d_trend(t), S_OKAY);
    EXPECT_EQ(d_reclock(kPair, "w", other, 0), S_LOCKED);
    ASSERT_EQ(d_recfree(kPair, t, 0), S_OKAY);
    EXPECT_EQ(d_reclock(kPair, "w", other, 0), S_OKAY);
    ASSERT_EQ(d_recfree(kPair, other, 0), S_OKAY);
    // A shared lock taken over for a write in a transaction is shared again after it.
    ASSERT_EQ(d_reclock(kItem, "r", t, 0), S_OKAY);
    ASSERT_EQ(d_trbegin("z", t), S_OKAY);
    ASSERT_EQ(Add(t, MakeItem(1)), S_OKAY);
    EXPECT_EQ(d_reclock(kItem, "r", other, 0), S_LOCKED);
    ASSERT_EQ(d_trend(t), S_OKAY);
    EXPECT_EQ(d_reclock(kItem, "r", other, 0), S_OKAY);
    EXPECT_EQ(d_recfree(kItem, other, 0), S_OKAY);
    EXPECT_EQ(d_reclock(kItem, "w", other, 0), S_LOCKED);
    ASSERT_EQ(d_recfree(kItem, t, 0), S_OKAY);
    EXPECT_EQ(d_reclock(kItem, "w", other, 0), S_OKAY);
}

TEST_F(Transactions, EmptyingFilesInsideAndOutsideATransaction) {
    DB_TASK* t = Open();
    for (int32_t k : {1, 2, 3}) ASSERT_EQ(Add(t, MakeItem(k)), S_OKAY);
    Pair p{1, 2};
    ASSERT_EQ(d_fillnew(kPair, &p, t, 0), S_OKAY);

    // Inside a transaction: undone by the abort, done by the end.
    ASSERT_EQ(d_trbegin("t", t), S_OKAY);
    ASSERT_EQ(d_initfile(kItemFile, t, 0), S_OKAY);
    EXPECT_EQ(WalkTokens(t, kToken).size(), 0u);
    ASSERT_EQ(d_trabort(t), S_OKAY);
    EXPECT_EQ(WalkTokens(t, kToken).size(), 3u);
    ASSERT_EQ(d_trbegin("t", t), S_OKAY);
    ASSERT_EQ(d_initialize(t, 0), S_OKAY);
    ASSERT_EQ(d_trend(t), S_OKAY);
    EXPECT_EQ(StorageTokens(t).size(), 0u);
    EXPECT_EQ(d_recfrst(kPair, t, 0), S_NOTFOUND);

    // Outside: at once. A key file's number rebuilds that key from its data,
    // so it never loses records the data file still holds.
    for (int32_t k : {4, 5}) ASSERT_EQ(Add(t, MakeItem(k)), S_OKAY);
    ASSERT_EQ(d_initfile(kTokenFile, t, 0), S_OKAY);
    EXPECT_EQ(WalkTokens(t, kToken), (std::vector<int32_t>{4, 5}));
    ASSERT_EQ(d_initfile(kItemFile, t, 0), S_OKAY);
    EXPECT_EQ(WalkTokens(t, kToken).size(), 0u);
    EXPECT_EQ(WalkTokens(t, kNameSide).size(), 0u);
    // Ids keep counting: new records still follow storage order.
    for (int32_t k : {9, 8}) ASSERT_EQ(Add(t, MakeItem(k)), S_OKAY);
    EXPECT_EQ(StorageTokens(t), (std::vector<int32_t>{9, 8}));
}

// A writer's record ids follow the store's counter as every earlier writer
// left it: an aborted one hands its ids back, a committed one keeps them, and
// another task may take the next ones before this task writes again.
TEST_F(Transactions, RecordIdsFollowTheCounterWhicheverWayTheLastWriterEnded) {
    DB_TASK* t = Open();
    DB_TASK* other = Open();
    int32_t token = 0;
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "abort");
        std::vector<int32_t> want = StorageTokens(t);
        ASSERT_EQ(d_trbegin("first", t), S_OKAY);
        ASSERT_EQ(Add(t, MakeItem(++token)), S_OKAY);
        if (commit) {
            ASSERT_EQ(d_trend(t), S_OKAY);
            want.push_back(token);
        } else {
            ASSERT_EQ(d_trabort(t), S_OKAY);
        }
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(Add(other, MakeItem(++token)), S_OKAY);
            want.push_back(token);
        }
        ASSERT_EQ(d_trbegin("second", t), S_OKAY);
        ASSERT_EQ(Add(t, MakeItem(++token)), S_OKAY);
        ASSERT_EQ(d_trend(t), S_OKAY);
        want.push_back(token);
        EXPECT_EQ(StorageTokens(other), want);
        EXPECT_EQ(WalkTokens(other, kToken), want);
    }
}

TEST_F(Transactions, AFullStoreIsAStatusAndTheTransactionRollsBack) {
    SetMapSizeBytes(256 * 1024);
    DB_TASK* t = Open();
    ASSERT_EQ(Add(t, MakeItem(-1)), S_OKAY);  // creates the small store
    ASSERT_EQ(d_trbegin("big", t), S_OKAY);
    int s = S_OKAY;
    int32_t k = 0;
    while (s == S_OKAY && k < 100000) s = Add(t, MakeItem(k++));
    EXPECT_EQ(s, S_MAPFULL);
    EXPECT_EQ(Add(t, MakeItem(k + 1)), S_TRFAILED);
    EXPECT_EQ(d_trend(t), S_TRFAILED);
    EXPECT_EQ(StorageTokens(t), (std::vector<int32_t>{-1}));
    EXPECT_EQ(Add(t, MakeItem(5)), S_OKAY);  // the store is usable again
}

}  // namespace
}  // namespace dbtest
