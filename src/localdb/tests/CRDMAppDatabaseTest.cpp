// The engine wrapper: folded results, ranged reads, locks, lock-all orders,
// the transaction counter and the error log entry.
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unistd.h>

#include "LdbTestDb.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

using namespace ldbtest;

namespace {

// Tests built on this fixture start with the common database open as context -1 and three
// securities in it. The tokens 10, 20 and 30 leave gaps, so a lookup value can hit a key, fall
// between two, or lie beyond either end.
class WrapperTest : public LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
        for (int32_t token : {10, 20, 30}) {
            ldb_security_info s{};
            s.token = token;
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0);
        }
    }
};

// One lookup and its outcome: expectResult is 0 for a hit and 1 for a miss, and expectToken is 0
// on a miss because the output record starts zeroed and its token must stay that way.
struct RangeCase {
    const char* what;
    int32_t value;
    int expectResult;
    int32_t expectToken;
};

TEST_F(WrapperTest, RangedReadsPickTheRightNeighbour) {
    using Read = int16_t (CRDMAppDatabase::*)(int16_t, int32_t, const void*, void*, LDB_DB_CONTEXT*);
    // The five reads share one signature, so a member pointer lets a single loop drive them all.
    struct Table {
        Read read;
        std::vector<RangeCase> cases;
    };
    const Table tables[] = {
        {&CRDMAppDatabase::FindGERead, {{"GE equal", 20, 0, 20}, {"GE between", 15, 0, 20}, {"GE above all", 31, 1, 0}}},
        {&CRDMAppDatabase::FindGTRead, {{"GT equal", 20, 0, 30}, {"GT between", 25, 0, 30}, {"GT at top", 30, 1, 0}}},
        {&CRDMAppDatabase::FindLERead, {{"LE equal", 20, 0, 20}, {"LE between", 25, 0, 20}, {"LE below all", 5, 1, 0}}},
        {&CRDMAppDatabase::FindLTRead, {{"LT equal", 20, 0, 10}, {"LT between", 15, 0, 10}, {"LT at bottom", 10, 1, 0}}},
        {&CRDMAppDatabase::FindRead, {{"exact", 30, 0, 30}, {"exact missing", 25, 1, 0}}},
    };
    LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
    CRDMAppDatabase& e = db_.Engine();
    // One lock spans all the cases. The loop checks with EXPECT rather than ASSERT, so a failing
    // case cannot return early and skip the RecFree below.
    ASSERT_EQ(e.RecLock(REC_COM_SECURITY, 0, "r", c), 0);
    for (const auto& t : tables) {
        for (const auto& rc : t.cases) {
            // A new zeroed record for each case keeps the token found by the previous one from
            // satisfying this one.
            ldb_security_info out{};
            // The same value separates the reads: 15 lies between 10 and 20, so FindGERead must
            // give 20 and FindLTRead 10. The parentheses are needed because a call binds tighter
            // than the member-pointer operator.
            EXPECT_EQ((e.*t.read)(0, KEY_SEC_TOKEN, &rc.value, &out, c), rc.expectResult) << rc.what;
            EXPECT_EQ(out.token, rc.expectToken) << rc.what;
        }
    }
    e.RecFree(REC_COM_SECURITY, 0, c);
}

TEST_F(WrapperTest, EngineFailuresFoldToOne) {
    LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
    CRDMAppDatabase& e = db_.Engine();
    EXPECT_EQ(e.RecLock(99999, 0, "r", c), 1);  // unknown record type
    EXPECT_EQ(e.RecLock(REC_COM_SECURITY, 0, "q", c), 1);  // unknown mode
    EXPECT_EQ(e.InitFile(999, 0, c), 1);
    ldb_security_info out{};
    EXPECT_EQ(e.RecFirstRead(REC_COM_CLIENT, 0, &out, c), 1);  // empty type
}

TEST_F(WrapperTest, TransactionCounterCountsEveryBeginAcrossThreads) {
    // A separate object is used so that the count starts at 0 whatever the fixture has already
    // done through db_.
    CRDMDB fresh;
    LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
    EXPECT_EQ(fresh.Engine().TransactionCount(), 0);
    ASSERT_EQ(fresh.Engine().TrBegin(c), 0);
    EXPECT_EQ(fresh.Engine().TransactionCount(), 1);
    fresh.Engine().TrAbort(c);
    OnOtherThread([&] {
        LDB_DB_CONTEXT* own = fresh.GetDbContext(-1);
        ASSERT_EQ(fresh.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        fresh.Engine().TrBegin(own);
        fresh.Engine().TrAbort(own);
        fresh.CloseDatabase(-1, nullptr);
    });
    // One begin on each thread gives 2. Both were aborted, so this also shows that an abort does
    // not take its begin back out of the count.
    EXPECT_EQ(fresh.Engine().TransactionCount(), 2);
}

TEST_F(WrapperTest, RecLockWaitsForTheHolderAndIsRefusedAfterTheBound) {
    LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
    CRDMAppDatabase& e = db_.Engine();
    ASSERT_EQ(e.TrBegin(c), 0);
    // The lock is taken inside the transaction and has no RecFree of its own; TrEnd further down
    // is what lets it go.
    ASSERT_EQ(e.RecLock(REC_COM_SECURITY, 0, "w", c), 0);

    // A short bound makes the refusal come quickly, since the holder keeps its lock throughout
    // this first half.
    platform::dbengine::SetLockWaitMs(50);
    // The start value -1 is neither granted (0) nor refused (1), so a thread that stops before
    // RecLock cannot pass the check.
    int refused = -1;
    OnOtherThread([&] {
        ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        LDB_DB_CONTEXT* own = db_.GetDbContext(-1);
        refused = db_.Engine().RecLock(REC_COM_SECURITY, 0, "r", own);
        db_.CloseDatabase(-1, nullptr);
    });
    EXPECT_EQ(refused, 1);

    // A waiter is granted as soon as the holder's transaction ends.
    platform::dbengine::SetLockWaitMs(10000);
    std::mutex m;
    std::condition_variable cv;
    bool opened = false;
    std::atomic<int> granted{-1};
    std::thread waiter([&] {
        db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr);
        {
            std::lock_guard<std::mutex> lock(m);
            opened = true;
        }
        cv.notify_one();
        LDB_DB_CONTEXT* own = db_.GetDbContext(-1);
        granted = db_.Engine().RecLock(REC_COM_SECURITY, 0, "r", own);
        db_.Engine().RecFree(REC_COM_SECURITY, 0, own);
        db_.CloseDatabase(-1, nullptr);
    });
    {
        std::unique_lock<std::mutex> lock(m);
        // The predicate covers a notify sent before this wait begins as well as a spurious wakeup.
        // The flag is written and read under m.
        cv.wait(lock, [&] { return opened; });
    }
    // This must come before the join: the waiter cannot finish while the lock is held, and joining
    // first would run out its 10000 ms and end in a refusal.
    e.TrEnd(c);
    waiter.join();
    EXPECT_EQ(granted.load(), 0);
}

TEST_F(WrapperTest, FreeAllAfterLockAllLeavesNothingLocked) {
    OpenUser(1);
    LDB_DB_CONTEXT* common = db_.GetDbContext(-1);
    LDB_DB_CONTEXT* user = db_.GetDbContext(1);
    CRDMAppDatabase& e = db_.Engine();
    ASSERT_EQ(e.LockAllCommon(common), 0);
    ASSERT_EQ(e.LockAllUser(user), 0);
    EXPECT_EQ(e.FreeAllCommon(common), 0);
    EXPECT_EQ(e.FreeAllUser(user), 0);

    // With a short bound, a lock left behind shows up as a prompt refusal in the loops below.
    platform::dbengine::SetLockWaitMs(50);
    OnOtherThread([&] {
        ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        ASSERT_EQ(db_.OpenDatabase(0, UserDbName().c_str(), "s", 1, nullptr), 0);
        LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
        LDB_DB_CONTEXT* u = db_.GetDbContext(1);
        // Walking the order list itself means that a type added to it is checked here too. Each
        // lock is freed before the next is asked for, and the printed number tells which type was
        // still held.
        for (int32_t rec : localdb::CommonLockOrder()) {
            EXPECT_EQ(db_.Engine().RecLock(rec, 0, "x", c), 0) << rec;
            db_.Engine().RecFree(rec, 0, c);
        }
        for (int32_t rec : localdb::UserLockOrder()) {
            EXPECT_EQ(db_.Engine().RecLock(rec, 0, "x", u), 0) << rec;
            db_.Engine().RecFree(rec, 0, u);
        }
        db_.CloseDatabase(-1, nullptr);
        db_.CloseDatabase(1, nullptr);
    });
}

TEST_F(WrapperTest, LockAllRefusedPartWayReleasesWhatItTook) {
    // Another thread holds the last type of the common order.
    dbtest::HeldOnOtherThread holder(
        [&] {
            db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr);
            db_.Engine().RecLock(REC_COM_CROSSCURRENCY, 0, "x", db_.GetDbContext(-1));
        },
        [&] {
            db_.Engine().RecFree(REC_COM_CROSSCURRENCY, 0, db_.GetDbContext(-1));
            db_.CloseDatabase(-1, nullptr);
        });
    platform::dbengine::SetLockWaitMs(50);
    LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
    // The refusal comes at the end of the order, when the earlier types have already been granted,
    // so there is something to give back.
    EXPECT_EQ(db_.Engine().LockAllCommon(c), 1);
    holder.Release();
    // The first type of the order is free again for another thread.
    OnOtherThread([&] {
        db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr);
        LDB_DB_CONTEXT* own = db_.GetDbContext(-1);
        // The test never calls FreeAllCommon, so this grant depends on LockAllCommon having undone
        // its own locks.
        EXPECT_EQ(db_.Engine().RecLock(REC_COM_SECURITY, 0, "x", own), 0);
        db_.Engine().RecFree(REC_COM_SECURITY, 0, own);
        db_.CloseDatabase(-1, nullptr);
    });
}

// Runs in a folder of its own, since the log lies in the current directory.
class ErrorLogTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        // The old directory is saved before the change so that TearDown can return to it; the
        // current directory belongs to the whole process, and later tests would otherwise start in
        // root_.
        saved_ = buf;
        ASSERT_EQ(chdir(root_.c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(saved_.c_str()), 0);
        WrapperTest::TearDown();
    }
    std::string saved_;
};

TEST_F(ErrorLogTest, EngineErrorsAreAppendedToTheApplicationLog) {
    LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
    EXPECT_EQ(db_.Engine().RecLock(99999, 0, "r", c), 1);
    EXPECT_EQ(db_.Engine().InitFile(999, 0, c), 1);
    std::ifstream in(root_ + "/appln.log", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two entries, each opening with a line break and ending with one (CR LF
    // in the text-mode log).
    size_t first = log.find("\r\n ERROR: Time: ");
    ASSERT_EQ(first, 0u) << log;
    // Searching from position 1 skips the match at 0, so a hit here is a second entry.
    EXPECT_NE(log.find("\r\n ERROR: Time: ", 1), std::string::npos) << log;
    EXPECT_NE(log.find("  Date: "), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

// The engine's errors and the utility's own entries go through one writer:
// the same bytes on a pinned clock.
platform::PinnedWallClock g_pinnedClock(1798798830LL * 1000);  // 2027-01-01 10:20:30 UTC

TEST_F(ErrorLogTest, EngineErrorsAndUtilityEntriesShareOneWriter) {
    const char* savedTz = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards
    // savedTz serves only to tell whether TZ was set.
    const std::string tz = savedTz ? savedTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    platform::SetClock(&g_pinnedClock);
    char message[] = "no such key";
    CRDMAppDatabase::RDMErrHandler(1, message);
    CUtility::WriteAppLog("no such key");
    platform::SetClock(nullptr);
    // A variable that was unset has to be removed again, since an empty TZ is not the same as
    // none. The tzset that follows makes the C library take up the change.
    if (savedTz) setenv("TZ", tz.c_str(), 1); else unsetenv("TZ");
    tzset();
    std::ifstream in(root_ + "/appln.log", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string entry = "\r\n ERROR: Time: 10:20:30  Date:  1/ 1/2027 \r\n no such key\r\n";
    EXPECT_EQ(log, entry + entry);
}

TEST_F(ErrorLogTest, UnwritableLogIsReportedToTheUser) {
    // A directory under the log's name makes opening it for writing fail, without relying on file
    // permissions.
    std::filesystem::create_directory(root_ + "/appln.log");
    platform::MessageBoxService::Instance().Clear();
    LDB_DB_CONTEXT* c = db_.GetDbContext(-1);
    // The caller still gets the engine's own result of 1, even though the error could not be
    // logged.
    EXPECT_EQ(db_.Engine().RecLock(99999, 0, "r", c), 1);
    auto texts = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Error opening Application Log File.");
}

TEST(ErrorLogEntry, PadsFieldsWithBlanks) {
    std::tm t{};
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    t.tm_mday = 7;
    t.tm_mon = 2;
    t.tm_year = 124;
    // tm_mon counts from 0 and tm_year from 1900, so 2 and 124 print as 3 and 2024, with the day
    // first. Line breaks are plain LF here, as no file is involved.
    EXPECT_EQ(CUtility::FormatAppLogEntry(t, "no such key"),
              "\n ERROR: Time:  9: 5: 3  Date:  7/ 3/2024 \n no such key\n");
    t.tm_hour = 23;
    t.tm_mday = 31;
    t.tm_mon = 11;
    // An empty message keeps its line, leaving just the leading blank. Two-digit fields get no
    // padding, while the unchanged 5 and 3 still do.
    EXPECT_EQ(CUtility::FormatAppLogEntry(t, ""), "\n ERROR: Time: 23: 5: 3  Date: 31/12/2024 \n \n");
}

}  // namespace
