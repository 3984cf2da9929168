// The data stamp readers keep their reads by: every commit on a file moves
// it, whichever task made it; reads, aborted writes and other files leave it;
// and a file opened anew never gives an earlier value again.
#include <set>

#include "platform/dbengine/tests/TestDb.h"

namespace dbtest {
namespace {

using Stamps = EngineTest;

TEST_F(Stamps, EveryCommitOnTheFileMovesItWhicheverTaskMadeIt) {
    DB_TASK* reader = Open();
    DB_TASK* writer = Open();
    ASSERT_EQ(Add(writer, MakeItem(1)), S_OKAY);
    Pair p{1, 2};
    ASSERT_EQ(d_fillnew(kPair, &p, writer, 0), S_OKAY);
    auto items = [&] { return d_datastamp(kItem, reader, 0); };
    auto pairs = [&] { return d_datastamp(kPair, reader, 0); };
    std::set<uint64_t> seen{items()};
    ASSERT_NE(items(), 0u);
    EXPECT_EQ(d_datastamp(kNote, reader, 0), items());  // the same file
    EXPECT_EQ(d_datastamp(kItem, writer, 0), items());
    EXPECT_EQ(d_datastamp(12345, reader, 0), 0u);  // no such record type, and no error reported
    EXPECT_EQ(d_datastamp(kItem, reader, 3), 0u);  // no such database
    const uint64_t pairStamp = pairs();

    auto moved = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(seen.insert(items()).second);
        EXPECT_EQ(pairs(), pairStamp);
    };
    // A read moves nothing.
    EXPECT_EQ(WalkTokens(reader, kToken), (std::vector<int32_t>{1}));
    EXPECT_FALSE(seen.insert(items()).second);

    ASSERT_EQ(Add(writer, MakeItem(2)), S_OKAY);
    moved("a write of its own");

    ASSERT_EQ(d_trbegin("t", writer), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "w", writer, 0), S_OKAY);
    ASSERT_EQ(Add(writer, MakeItem(3)), S_OKAY);
    EXPECT_EQ(d_datastamp(kItem, writer, 0), 0u);  // its own writes are not committed
    EXPECT_FALSE(seen.insert(items()).second);
    ASSERT_EQ(d_trabort(writer), S_OKAY);
    EXPECT_FALSE(seen.insert(items()).second);  // nothing committed

    ASSERT_EQ(d_trbegin("t", writer), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "w", writer, 0), S_OKAY);
    ASSERT_EQ(Add(writer, MakeItem(4)), S_OKAY);
    EXPECT_FALSE(seen.insert(items()).second);
    ASSERT_EQ(d_trend(writer), S_OKAY);
    moved("a transaction's end");

    int32_t token = 4;
    ASSERT_EQ(d_keyfind(kToken, &token, writer, 0), S_OKAY);
    ASSERT_EQ(d_delete(writer, 0), S_OKAY);
    moved("a delete");

    ASSERT_EQ(d_initfile(kItemFile, writer, 0), S_OKAY);
    moved("the file emptied");

    // One transaction over both files moves both.
    ASSERT_EQ(d_trbegin("t", writer), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "w", writer, 0), S_OKAY);
    ASSERT_EQ(d_reclock(kPair, "w", writer, 0), S_OKAY);
    ASSERT_EQ(Add(writer, MakeItem(5)), S_OKAY);
    Pair q{3, 4};
    ASSERT_EQ(d_fillnew(kPair, &q, writer, 0), S_OKAY);
    ASSERT_EQ(d_trend(writer), S_OKAY);
    EXPECT_TRUE(seen.insert(items()).second);
    EXPECT_NE(pairs(), pairStamp);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(Stamps, AFileOpenedAnewNeverGivesAnEarlierValue) {
    std::set<uint64_t> seen;
    for (int round = 0; round < 3; ++round) {
        DB_TASK* t = Open();
        const uint64_t opened = d_datastamp(kItem, t, 0);
        if (round == 0) {
            EXPECT_EQ(opened, 0u);  // no file yet
        } else {
            ASSERT_NE(opened, 0u);
            EXPECT_TRUE(seen.insert(opened).second) << "round " << round;
        }
        ASSERT_EQ(Add(t, MakeItem(10 + round)), S_OKAY);
        EXPECT_TRUE(seen.insert(d_datastamp(kItem, t, 0)).second) << "round " << round;
        Close(t);  // the last task: the database closes
    }
}

}  // namespace
}  // namespace dbtest
