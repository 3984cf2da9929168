#include <climits>

#include "platform/window/MessageBox.h"

#include "platform/dbengine/tests/TestDb.h"

namespace dbtest {
namespace {

using Navigation = EngineTest;

TEST_F(Navigation, TypedValuesSortAsTuplesWithSignAndSentinels) {
    DB_TASK* t = Open();
    const int32_t tokens[] = {5, -1, INT32_MAX, -2147483647, 0, -100};
    for (int32_t tok : tokens) ASSERT_EQ(Add(t, MakeItem(tok)), S_OKAY);
    EXPECT_EQ(WalkTokens(t, kToken), (std::vector<int32_t>{-2147483647, -100, -1, 0, 5, INT32_MAX}));

    // Doubles numerically (order numbers -1.0 and 1e16, negated prices).
    const double prices[] = {1e16, -1.0, 0.5, -3.5, -0.0};
    int32_t tok = 100;
    for (double p : prices) ASSERT_EQ(Add(t, MakeItem(tok++, "p", 1, p)), S_OKAY);
    std::vector<double> seen;
    for (int s = d_keyfrst(kPrice, t, 0); s == S_OKAY; s = d_keynext(kPrice, t, 0)) {
        Item it = Current(t);
        if (it.token >= 100 && it.token < 200) seen.push_back(it.price);
    }
    EXPECT_EQ(seen, (std::vector<double>{-3.5, -1.0, 0.0, 0.5, 1e16}));
}

TEST_F(Navigation, TextsCompareCaseSensitiveUpToTheirTerminatorAndBytesUnsigned) {
    DB_TASK* t = Open();
    struct Row {
        int32_t token;
        const char* name;
        int16_t side;
    };
    // "AB" < "ABC" < "B" < "a"; equal names order by side (signed), then price.
    const Row rows[] = {{1, "a", 1}, {2, "B", 1}, {3, "ABC", 1}, {4, "AB", 2}, {5, "AB", -3}};
    for (const auto& r : rows) ASSERT_EQ(Add(t, MakeItem(r.token, r.name, r.side)), S_OKAY);
    EXPECT_EQ(WalkTokens(t, kNameSide), (std::vector<int32_t>{5, 4, 3, 2, 1}));

    // Bytes after the terminator do not take part in a text comparison.
    Item junk = MakeItem(6, "AB", 2);
    junk.name[3] = 'Z';
    ASSERT_EQ(Add(t, junk), S_OKAY);
    NameSideKey k{};
    std::strcpy(k.name, "AB");
    k.side = 2;
    ASSERT_EQ(d_keyfind(kNameSide, &k, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 4);
    ASSERT_EQ(d_keynext(kNameSide, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 6);

    // uint8 and byte blocks compare unsigned.
    Item hi = MakeItem(7), lo = MakeItem(8);
    hi.flag = 200;
    lo.flag = 100;
    lo.blk[0] = 0xFF;
    ASSERT_EQ(Add(t, hi), S_OKAY);
    ASSERT_EQ(Add(t, lo), S_OKAY);
    ASSERT_EQ(d_keylast(kFlagBlk, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 7);
    ASSERT_EQ(d_keyprev(kFlagBlk, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 8);
}

// The range reads of the callers: find, then next or prev as they do it.
int FindGE(DB_TASK* t, double v) {
    int s = d_keyfind(kPrice, &v, t, 0);
    return s == S_NOMATCH ? d_keynext(kPrice, t, 0) : s;
}
int FindGT(DB_TASK* t, double v) {
    d_keyfind(kPrice, &v, t, 0);
    return d_keynext(kPrice, t, 0);
}
int FindLE(DB_TASK* t, double v) {
    int s = d_keyfind(kPrice, &v, t, 0);
    return s == S_NOMATCH ? d_keyprev(kPrice, t, 0) : s;
}
int FindLT(DB_TASK* t, double v) {
    d_keyfind(kPrice, &v, t, 0);
    return d_keyprev(kPrice, t, 0);
}

TEST_F(Navigation, DuplicatesKeepInsertionOrderAndRangeFindsLandRight) {
    DB_TASK* t = Open();
    // price 10: tokens 1,2,3 (in that order); price 20: tokens 4,5; price 30: token 6.
    const std::pair<int32_t, double> rows[] = {{2, 10}, {4, 20}, {3, 10}, {6, 30}, {5, 20}, {1, 10}};
    for (auto [tok, p] : rows) ASSERT_EQ(Add(t, MakeItem(tok, "x", 1, p)), S_OKAY);
    EXPECT_EQ(WalkTokens(t, kPrice), (std::vector<int32_t>{2, 3, 1, 4, 5, 6}));

    struct Case {
        int (*find)(DB_TASK*, double);
        double value;
        int status;
        int32_t token;
    };
    const Case cases[] = {
        {FindGE, 20, S_OKAY, 4},  {FindGE, 15, S_OKAY, 4},    {FindGE, 31, S_NOTFOUND, 0},
        {FindGT, 10, S_OKAY, 3},  {FindGT, 15, S_OKAY, 4},    {FindGT, 30, S_NOTFOUND, 0},
        {FindLE, 20, S_OKAY, 4},  {FindLE, 25, S_OKAY, 5},    {FindLE, 5, S_NOTFOUND, 0},
        {FindLT, 20, S_OKAY, 1},  {FindLT, 25, S_OKAY, 5},    {FindLT, 10, S_NOTFOUND, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.find(t, c.value), c.status) << c.value;
        if (c.status == S_OKAY) {
            EXPECT_EQ(Current(t).token, c.token) << c.value;
        }
    }
    // The exact find lands on the first of equal duplicates.
    double v = 20;
    ASSERT_EQ(d_keyfind(kPrice, &v, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 4);
    EXPECT_EQ(ErrorCount(), 0);  // not found and end of walk are ordinary answers
}

TEST_F(Navigation, PositionsWithoutAFindAndOnAnEmptyKey) {
    DB_TASK* t = Open();
    EXPECT_EQ(d_keyfrst(kToken, t, 0), S_NOTFOUND);
    EXPECT_EQ(d_keylast(kToken, t, 0), S_NOTFOUND);
    EXPECT_EQ(d_keynext(kToken, t, 0), S_NOTFOUND);
    int32_t tok = 3;
    EXPECT_EQ(d_keyfind(kToken, &tok, t, 0), S_NOMATCH);
    EXPECT_EQ(d_recread(nullptr, t, 0), S_NOCR);
    EXPECT_EQ(d_recfrst(kItem, t, 0), S_NOTFOUND);
    for (int32_t k : {1, 2, 3}) ASSERT_EQ(Add(t, MakeItem(k)), S_OKAY);
    DB_TASK* u = Open();
    ASSERT_EQ(d_keynext(kToken, u, 0), S_OKAY);  // no position: first
    EXPECT_EQ(Current(u).token, 1);
    ASSERT_EQ(d_keyprev(kPrice, u, 0), S_OKAY);  // no position: last
    EXPECT_EQ(Current(u).token, 3);
    // After the end of a walk the next walk starts again from the first entry.
    ASSERT_EQ(d_keylast(kToken, u, 0), S_OKAY);
    EXPECT_EQ(d_keynext(kToken, u, 0), S_NOTFOUND);
    ASSERT_EQ(d_keynext(kToken, u, 0), S_OKAY);
    EXPECT_EQ(Current(u).token, 1);
    EXPECT_EQ(ErrorCount(), 1);  // only the read without a current record
}

TEST_F(Navigation, AFailedFindLeavesTheKeyBetweenItsNeighbours) {
    DB_TASK* t = Open();
    for (int32_t k : {10, 20, 30}) ASSERT_EQ(Add(t, MakeItem(k)), S_OKAY);
    struct Case {
        int32_t value;
        bool forward;
        int status;
        int32_t token;
    };
    const Case cases[] = {{15, true, S_OKAY, 20}, {15, false, S_OKAY, 10}, {5, false, S_NOTFOUND, 0},
                          {5, true, S_OKAY, 10},  {35, true, S_NOTFOUND, 0}, {35, false, S_OKAY, 30}};
    for (const auto& c : cases) {
        ASSERT_EQ(d_keyfind(kToken, &c.value, t, 0), S_NOMATCH);
        int s = c.forward ? d_keynext(kToken, t, 0) : d_keyprev(kToken, t, 0);
        ASSERT_EQ(s, c.status) << c.value << c.forward;
        if (s == S_OKAY) {
            EXPECT_EQ(Current(t).token, c.token);
        }
    }
}

TEST_F(Navigation, WalksGoOnAcrossDeletesRewritesAndOtherTasksInserts) {
    DB_TASK* t = Open();
    DB_TASK* other = Open();
    for (int32_t k : {1, 2, 3, 4, 5}) ASSERT_EQ(Add(t, MakeItem(k, "w", 1, k * 10.0)), S_OKAY);

    // Deleting the current record during a walk: next reaches its successor.
    int32_t tok = 2;
    ASSERT_EQ(d_keyfind(kToken, &tok, t, 0), S_OKAY);
    ASSERT_EQ(d_delete(t, 0), S_OKAY);
    EXPECT_EQ(d_recread(nullptr, t, 0), S_NOCR);
    ASSERT_EQ(d_keynext(kToken, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 3);

    // Another task inserts and deletes around this task's position.
    ASSERT_EQ(Add(other, MakeItem(35)), S_OKAY);
    tok = 4;
    ASSERT_EQ(d_keyfind(kToken, &tok, other, 0), S_OKAY);
    ASSERT_EQ(d_delete(other, 0), S_OKAY);
    ASSERT_EQ(d_keynext(kToken, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 5);
    ASSERT_EQ(d_keynext(kToken, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 35);

    // A rewrite that moves the current record on a key: the walk goes on from
    // the record's new place.
    double p = 10;
    ASSERT_EQ(d_keyfind(kPrice, &p, t, 0), S_OKAY);  // token 1
    Item it = Current(t);
    it.price = 45;  // between 40 (deleted) and 50
    ASSERT_EQ(d_recwrite(&it, t, 0), S_OKAY);
    ASSERT_EQ(d_keynext(kPrice, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 5);
    ASSERT_EQ(d_keyprev(kPrice, t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 1);
    EXPECT_EQ(WalkTokens(t, kPrice), (std::vector<int32_t>{35, 3, 1, 5}));
    // Every key agrees with the data after the rewrite.
    EXPECT_EQ(WalkTokens(t, kToken), (std::vector<int32_t>{1, 3, 5, 35}));
}

TEST_F(Navigation, StorageOrderIsInsertionOrderAndDuplicatesAreRefused) {
    DB_TASK* t = Open();
    for (int32_t k : {30, 10, 20}) ASSERT_EQ(Add(t, MakeItem(k)), S_OKAY);
    EXPECT_EQ(StorageTokens(t), (std::vector<int32_t>{30, 10, 20}));
    EXPECT_EQ(d_recnext(t, 0), S_NOTFOUND);

    // A duplicate of the unique key writes nothing and is not an error.
    ASSERT_EQ(Add(t, MakeItem(10, "dup")), S_DUPLICATE);
    EXPECT_EQ(StorageTokens(t), (std::vector<int32_t>{30, 10, 20}));
    EXPECT_EQ(WalkTokens(t, kPrice).size(), 3u);
    // d_fillnew makes the new record current.
    ASSERT_EQ(Add(t, MakeItem(40, "new")), S_OKAY);
    EXPECT_EQ(Current(t).token, 40);
    // A rewrite onto another record's unique value is refused too.
    Item it = Current(t);
    it.token = 30;
    EXPECT_EQ(d_recwrite(&it, t, 0), S_DUPLICATE);
    EXPECT_EQ(WalkTokens(t, kToken), (std::vector<int32_t>{10, 20, 30, 40}));
    EXPECT_EQ(ErrorCount(), 0);
    // Deleting in the middle of a storage walk: next goes on.
    ASSERT_EQ(d_recfrst(kItem, t, 0), S_OKAY);
    ASSERT_EQ(d_delete(t, 0), S_OKAY);
    ASSERT_EQ(d_recnext(t, 0), S_OKAY);
    EXPECT_EQ(Current(t).token, 10);
}

TEST_F(Navigation, UnknownNumbersAreRealErrors) {
    DB_TASK* t = Open();
    EXPECT_EQ(d_keyfrst(999, t, 0), S_INVKEY);
    EXPECT_EQ(d_recfrst(12345, t, 0), S_INVREC);
    EXPECT_EQ(d_keyfrst(kToken, t, 1), S_INVDB);
    EXPECT_EQ(d_initfile(77, t, 0), S_INVFILE);
    EXPECT_EQ(ErrorCount(), 4);
    EXPECT_STREQ(d_errorname(S_LOCKED), "S_LOCKED");
    EXPECT_STRNE(d_errorstr(S_NOTFOUND), d_errorstr(S_NOMATCH));

    platform::MessageBoxService::Instance().Clear();
    DisplayErrorNow(0, 0, "Error-Initializing TFS (%s - %s ) \n", d_errorname(S_IOERR), d_errorstr(S_IOERR));
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              (std::vector<std::string>{"Error-Initializing TFS (S_IOERR - database file error ) \n"}));
}

}  // namespace
}  // namespace dbtest
