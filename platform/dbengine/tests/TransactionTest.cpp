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

// A writer adds entries above everything its sub-databases hold by appending
// and the rest in place; its lookups skip the search for values above them
// all. Whatever the order, every key and the storage order must come out as
// a model of the records says: a store that already holds records, values
// rising, falling and repeated, a rewrite that moves a key above all others
// (it must then be found, and refused to a new record), a delete, an
// aborted writer, and an emptying in the middle of a transaction.
TEST_F(Transactions, AddsInAnyOrderLeaveEveryKeyAsAModelOfTheRecords) {
    DB_TASK* t = Open();
    DB_TASK* other = Open();
    std::vector<Item> model;  // in storage (id) order
    auto add = [&](int32_t token, const char* name, int16_t side, double price, uint8_t flag) {
        Item it = MakeItem(token, name, side, price);
        it.flag = flag;
        it.blk[0] = uint8_t(token % 3);
        ASSERT_EQ(Add(t, it), S_OKAY) << token;
        model.push_back(it);
    };
    auto find = [&](int32_t token) { return d_keyfind(kToken, &token, t, 0); };
    auto tokensBy = [&](auto less) {
        std::vector<Item> sorted = model;
        std::stable_sort(sorted.begin(), sorted.end(), less);  // equal values: in id order
        std::vector<int32_t> out;
        for (const Item& it : sorted) out.push_back(it.token);
        return out;
    };
    auto check = [&](DB_TASK* reader, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(StorageTokens(reader), tokensBy([](const Item&, const Item&) { return false; }));
        EXPECT_EQ(WalkTokens(reader, kToken), tokensBy([](const Item& a, const Item& b) { return a.token < b.token; }));
        EXPECT_EQ(WalkTokens(reader, kNameSide), tokensBy([](const Item& a, const Item& b) {
                      int c = std::memcmp(a.name, b.name, sizeof a.name);
                      return c != 0 ? c < 0 : a.side != b.side ? a.side < b.side : a.price < b.price;
                  }));
        EXPECT_EQ(WalkTokens(reader, kPrice), tokensBy([](const Item& a, const Item& b) { return a.price < b.price; }));
        EXPECT_EQ(WalkTokens(reader, kFlagBlk), tokensBy([](const Item& a, const Item& b) {
                      return a.flag != b.flag ? a.flag < b.flag : std::memcmp(a.blk, b.blk, 4) < 0;
                  }));
    };

    for (int32_t k = 100; k < 110; ++k) add(k, k % 2 ? "mm" : "mn", 1, 50.0 + k, 5);
    ASSERT_EQ(d_trbegin("load", t), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "w", t, 0), S_OKAY);
    for (int32_t k = 200; k < 230; ++k) {
        ASSERT_EQ(find(k), S_NOMATCH) << k;
        // Three names in turn, prices falling, flags rising then repeating.
        add(k, k % 3 == 0 ? "aa" : k % 3 == 1 ? "zz" : "mm", int16_t(k % 2), 300.0 - k, uint8_t(k / 10));
        ASSERT_EQ(find(k), S_OKAY) << k;
    }
    add(50, "mm", 1, 60.0, 5);    // below everything
    add(150, "mm", 1, 150.0, 5);  // between the stored and the new
    add(300, "zz", 1, 71.0, 21);  // every value but the token repeats 229's
    ASSERT_EQ(find(105), S_OKAY);
    ASSERT_EQ(find(106 - 1000), S_NOMATCH);

    // A rewrite moves token 50 above every other: found, and taken.
    ASSERT_EQ(find(50), S_OKAY);
    Item moved = Current(t);
    moved.token = 400;
    ASSERT_EQ(d_recwrite(&moved, t, 0), S_OKAY);
    for (Item& it : model)
        if (it.token == 50) it = moved;
    EXPECT_EQ(find(400), S_OKAY);
    EXPECT_EQ(Add(t, MakeItem(400, "new")), S_DUPLICATE);
    add(401, "aa", 0, 1.0, 0);
    // The last added goes; a new one takes its token again.
    ASSERT_EQ(find(401), S_OKAY);
    ASSERT_EQ(d_delete(t, 0), S_OKAY);
    model.pop_back();
    EXPECT_EQ(find(401), S_NOMATCH);
    add(401, "ab", 0, 2.0, 0);
    check(t, "inside the load");
    ASSERT_EQ(d_trend(t), S_OKAY);
    check(other, "after the load");

    // An aborted writer's adds are gone, and the next writer knows it.
    ASSERT_EQ(d_trbegin("aborted", t), S_OKAY);
    for (int32_t k = 500; k < 505; ++k) ASSERT_EQ(Add(t, MakeItem(k, "zz", 1, 999.0)), S_OKAY);
    ASSERT_EQ(d_trabort(t), S_OKAY);
    ASSERT_EQ(d_trbegin("after abort", t), S_OKAY);
    EXPECT_EQ(find(502), S_NOMATCH);
    add(450, "zz", 1, 998.0, 9);
    add(502, "zz", 1, 999.5, 9);
    ASSERT_EQ(d_trend(t), S_OKAY);
    check(other, "after the aborted writer");

    // Emptied inside a transaction, then loaded again in any order.
    ASSERT_EQ(d_trbegin("reload", t), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "w", t, 0), S_OKAY);
    ASSERT_EQ(d_initfile(kItemFile, t, 0), S_OKAY);
    model.clear();
    EXPECT_EQ(find(105), S_NOMATCH);
    for (int32_t k : {10, 20, 15, 30, 5, 40}) add(k, k % 20 ? "bb" : "ba", 1, 1.0 * k, uint8_t(k % 4));
    EXPECT_EQ(Add(t, MakeItem(15, "again")), S_DUPLICATE);
    check(t, "inside the reload");
    ASSERT_EQ(d_trend(t), S_OKAY);
    check(other, "after the reload");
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

// Transactions over two stores leave them unsynced until a checkpoint. The
// pages one checkpoint window frees are all the next one may reuse, so the
// windows must stay alike: a store taking many transactions then stays near
// the size its data needs, where windows that each grew the file a little
// more than the last would grow it without end.
TEST_F(Transactions, StoresTakingManyTransactionsOverBothStayNearTheirDataSize) {
    DB_TASK* t = Open();
    auto run = [&](int32_t from, int32_t to) {
        for (int32_t k = from; k < to; ++k) {
            Item it = MakeItem(k, "grow", static_cast<int16_t>(k % 7), k * 0.25, k);
            Pair p{k, -k};
            ASSERT_EQ(d_trbegin("g", t), S_OKAY);
            ASSERT_EQ(d_reclock(kItem, "w", t, 0), S_OKAY);
            ASSERT_EQ(d_fillnew(kItem, &it, t, 0), S_OKAY);
            ASSERT_EQ(d_fillnew(kPair, &p, t, 0), S_OKAY);
            ASSERT_EQ(d_trend(t), S_OKAY);
        }
    };
    run(0, 1500);
    const auto before = std::filesystem::file_size(DbPath("item.dat"));
    run(1500, 3000);
    const auto after = std::filesystem::file_size(DbPath("item.dat"));
    // The later transactions add 1500 small records: some 100 KiB of data.
    EXPECT_LT(after, before + (2u << 20)) << before << " -> " << after;
    EXPECT_EQ(StorageTokens(t).size(), 3000u);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace dbtest
