// An exercise request's chain of records: one current record per request
// number and kind, the records of earlier confirmations superseded, written
// all or nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "localdb/tests/OrderTestDb.h"

namespace {

constexpr double kNumber = 7001;

class ExPlChainTest : public ordertest::OrderDbTest {
protected:
    static ldb_expl_info Request(char type, int16_t status, int32_t quantity = 10) {
        ldb_expl_info r{};
        r.request_number = kNumber;
        r.row_kind = 1;
        r.request_type = type;
        r.request_status = status;
        r.quantity = quantity;
        return r;
    }
    std::vector<ldb_expl_info> Rows(char type) {
        std::vector<ldb_expl_info> out;
        for (const auto& r : All<ldb_expl_info>(1, REC_USR_EXPL))
            if (r.request_number == kNumber && r.request_type == type) out.push_back(r);
        std::sort(out.begin(), out.end(),
                  [](const ldb_expl_info& a, const ldb_expl_info& b) { return a.request_status < b.request_status; });
        return out;
    }
    int Current(char type, ldb_expl_info* out) {
        return db_.GetExPLOnExplNo(EXPL_NUMBER_KEY{kNumber, 1, type, {}}, out, 1);
    }
};

TEST_F(ExPlChainTest, EachConfirmationSupersedesTheCurrentRecord) {
    ASSERT_EQ(db_.AddExPlRec(Request('E', 1), 1), kLdbOk);
    ASSERT_EQ(db_.AddExPlRec(Request('P', 1), 1), kLdbOk);  // the same number, the other kind
    EXPECT_EQ(db_.SupersedeExPlRec(Request('E', 2, 20), 1), kLdbOk);
    EXPECT_EQ(db_.SupersedeExPlRec(Request('E', 3, 20), 1), kLdbOk);

    const std::vector<ldb_expl_info> rows = Rows('E');
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].row_kind, 0);
    EXPECT_EQ(rows[1].row_kind, 0);
    EXPECT_EQ(rows[2].row_kind, 1);
    EXPECT_EQ(rows[0].quantity, 10);  // a superseded record keeps what it held
    ldb_expl_info current{};
    ASSERT_EQ(Current('E', &current), kLdbOk);
    EXPECT_EQ(current.request_status, 3);
    EXPECT_EQ(current.quantity, 20);
    // Two superseded records under one key value: the key admits duplicates.
    ldb_expl_info superseded{};
    EXPECT_EQ(db_.GetExPLOnExplNo(EXPL_NUMBER_KEY{kNumber, 0, 'E', {}}, &superseded, 1), kLdbOk);
    EXPECT_EQ(superseded.row_kind, 0);

    // The liquidation of the same number is untouched.
    const std::vector<ldb_expl_info> liquidation = Rows('P');
    ASSERT_EQ(liquidation.size(), 1u);
    EXPECT_EQ(liquidation[0].row_kind, 1);
    EXPECT_EQ(liquidation[0].request_status, 1);
}

TEST_F(ExPlChainTest, NoCurrentRecordWritesNothing) {
    EXPECT_EQ(db_.SupersedeExPlRec(Request('E', 3), 1), kLdbNotFound);
    ASSERT_EQ(db_.AddExPlRec(Request('P', 1), 1), kLdbOk);
    EXPECT_EQ(db_.SupersedeExPlRec(Request('E', 3), 1), kLdbNotFound);  // another kind is no match
    EXPECT_EQ(Count(1, REC_USR_EXPL, sizeof(ldb_expl_info)), 1u);
    ldb_expl_info out{};
    EXPECT_NE(Current('E', &out), kLdbOk);
}

TEST_F(ExPlChainTest, ARefusedLockWritesNothing) {
    ASSERT_EQ(db_.AddExPlRec(Request('E', 1), 1), kLdbOk);
    platform::dbengine::SetLockWaitMs(20);
    {
        ldbtest::LockHolder hold(db_, REC_USR_EXPL);
        EXPECT_EQ(db_.SupersedeExPlRec(Request('E', 2), 1), kLdbLockRefused);
        ldb_expl_info out{};
        EXPECT_EQ(Current('E', &out), kLdbLockRefused);
    }
    ASSERT_EQ(Rows('E').size(), 1u);
    EXPECT_EQ(Rows('E')[0].row_kind, 1);
}

// A store without room for one more record: the supersession is abandoned
// whole, and the request keeps its one current record.
TEST_F(ExPlChainTest, AFailedWriteLeavesTheChainAsItWas) {
    struct MapSize {
        ~MapSize() { platform::dbengine::SetMapSizeBytes(size_t(4) << 30); }
    } restore;
    CloseAll();
    platform::dbengine::SetMapSizeBytes(256 * 1024);
    OpenUser(1);
    ASSERT_EQ(db_.AddExPlRec(Request('E', 1), 1), kLdbOk);
    ldb_expl_info filler = Request('P', 1);
    int added = 0;
    for (filler.request_number = 100000; added < 100000 && db_.AddExPlRec(filler, 1) == kLdbOk; ++added)
        filler.request_number = 100001 + added;
    ASSERT_GT(added, 0);
    ASSERT_LT(added, 100000);

    EXPECT_EQ(db_.SupersedeExPlRec(Request('E', 2), 1), kLdbOrderNotWritten);
    const std::vector<ldb_expl_info> rows = Rows('E');
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].row_kind, 1);
    EXPECT_EQ(rows[0].request_status, 1);
}

}  // namespace
