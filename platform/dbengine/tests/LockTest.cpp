#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/dbengine/tests/TestDb.h"

namespace dbtest {
namespace {

using Locks = EngineTest;
using Clock = std::chrono::steady_clock;

TEST_F(Locks, SharedLocksShareExclusiveLocksExclude) {
    SetLockWaitMs(30);
    DB_TASK* a = Open();
    DB_TASK* b = Open();
    ASSERT_EQ(d_reclock(kItem, "r", a, 0), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "r", a, 0), S_OKAY);  // re-requesting a held lock
    EXPECT_EQ(d_reclock(kItem, "r", b, 0), S_OKAY);
    EXPECT_EQ(d_reclock(kItem, "w", a, 0), S_LOCKED);  // another reader is there
    ASSERT_EQ(d_recfree(kItem, b, 0), S_OKAY);
    EXPECT_EQ(d_reclock(kItem, "w", a, 0), S_OKAY);  // upgrade as the only reader
    EXPECT_EQ(d_reclock(kItem, "x", a, 0), S_OKAY);
    EXPECT_EQ(d_reclock(kItem, "r", b, 0), S_LOCKED);
    EXPECT_EQ(d_reclock(kPair, "x", b, 0), S_OKAY);  // another type, another file
    EXPECT_EQ(d_reclock(kItem, "q", b, 0), S_BADLOCK);
    ASSERT_EQ(d_recfree(kItem, a, 0), S_OKAY);
    EXPECT_EQ(d_reclock(kItem, "r", b, 0), S_OKAY);
    EXPECT_EQ(ErrorCount(), 1);  // only the bad mode; refusals are ordinary answers
}

TEST_F(Locks, AWaitIsGrantedWhenTheHolderFreesAndRefusedAfterTheBound) {
    DB_TASK* a = Open();
    DB_TASK* b = Open();
    ASSERT_EQ(d_reclock(kItem, "w", a, 0), S_OKAY);
    std::promise<void> waiting;
    auto result = std::async(std::launch::async, [&] {
        waiting.set_value();
        return d_reclock(kItem, "r", b, 0);
    });
    waiting.get_future().wait();
    EXPECT_EQ(result.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);  // it blocks
    ASSERT_EQ(d_recfree(kItem, a, 0), S_OKAY);
    EXPECT_EQ(result.get(), S_OKAY);

    SetLockWaitMs(120);
    auto start = Clock::now();
    EXPECT_EQ(d_reclock(kItem, "w", a, 0), S_LOCKED);
    auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(Locks, FreeAllUndoesAPartialLockAll) {
    SetLockWaitMs(20);
    DB_TASK* a = Open();
    DB_TASK* b = Open();
    ASSERT_EQ(d_reclock(kPair, "r", b, 0), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "w", a, 0), S_OKAY);
    ASSERT_EQ(d_reclock(kPair, "w", a, 0), S_LOCKED);
    ASSERT_EQ(d_freeall(a, 0), S_OKAY);
    EXPECT_EQ(d_reclock(kItem, "w", b, 0), S_OKAY);
}

TEST_F(Locks, AWriteTakesTheFileOnlyUnderAWriteLockSoNobodyHangs) {
    SetLockWaitMs(200);
    DB_TASK* a = Open();
    DB_TASK* b = Open();
    // B reads pairs under a shared lock; A writes items and then wants pairs.
    ASSERT_EQ(d_reclock(kPair, "r", b, 0), S_OKAY);
    ASSERT_EQ(d_trbegin("a", a), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "w", a, 0), S_OKAY);
    ASSERT_EQ(Add(a, MakeItem(1)), S_OKAY);
    auto aWants = std::async(std::launch::async, [&] { return d_reclock(kPair, "w", a, 0); });
    // Meanwhile B wants to write A's file, without a lock of its own.
    auto start = Clock::now();
    int bWrite = Add(b, MakeItem(2));
    int aLock = aWants.get();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(bWrite == S_LOCKED || aLock == S_LOCKED) << bWrite << " " << aLock;
    EXPECT_EQ(d_trend(a), S_OKAY);
    d_recfree(kPair, b, 0);
    EXPECT_EQ(WalkTokens(b, kToken).front(), 1);
}

TEST_F(Locks, AnExclusiveLockMakesItsHolderTheOnlyWriterOfTheWholeFile) {
    SetLockWaitMs(30);
    DB_TASK* a = Open();
    DB_TASK* b = Open();
    ASSERT_EQ(d_reclock(kItem, "w", a, 0), S_OKAY);
    EXPECT_EQ(d_reclock(kNote, "r", b, 0), S_OKAY);  // reading the other type goes on
    ASSERT_EQ(d_recfree(kNote, b, 0), S_OKAY);
    EXPECT_EQ(d_reclock(kNote, "w", b, 0), S_LOCKED);  // writing the same file waits for A
    int32_t n = 5;
    EXPECT_EQ(d_fillnew(kNote, &n, b, 0), S_LOCKED);
    EXPECT_EQ(d_fillnew(kNote, &n, a, 0), S_OKAY);  // A holds the file's writer
    ASSERT_EQ(d_recfree(kItem, a, 0), S_OKAY);
    EXPECT_EQ(d_fillnew(kNote, &n, b, 0), S_OKAY);
}

TEST_F(Locks, TwoDatabasesLockedInOppositeOrdersEndWithARefusal) {
    MakeDatabase("Second");
    SetLockWaitMs(200);
    DB_TASK* a1 = Open("TestDb");
    DB_TASK* a2 = Open("Second");
    DB_TASK* b1 = Open("TestDb");
    DB_TASK* b2 = Open("Second");
    ASSERT_EQ(d_reclock(kItem, "w", a1, 0), S_OKAY);
    ASSERT_EQ(d_reclock(kItem, "w", b2, 0), S_OKAY);
    auto a = std::async(std::launch::async, [&] { return d_reclock(kItem, "w", a2, 0); });
    auto b = std::async(std::launch::async, [&] { return d_reclock(kItem, "w", b1, 0); });
    int ra = a.get(), rb = b.get();
    EXPECT_TRUE(ra == S_LOCKED || rb == S_LOCKED);
}

TEST_F(Locks, UnlockedReadsAreSafeAgainstAConcurrentWriter) {
    DB_TASK* writer = Open();
    std::atomic<bool> done{false};
    std::thread reader([&] {
        DB_TASK* r = nullptr;
        d_opentask(&r);
        ASSERT_EQ(d_open("TestDb", "s", r), S_OKAY);
        Item it{};
        while (!done.load()) {
            int32_t last = INT32_MIN;
            for (int s = d_keyfrst(kToken, r, 0); s == S_OKAY; s = d_keynext(kToken, r, 0)) {
                if (d_recread(&it, r, 0) == S_OKAY) {
                    EXPECT_GT(it.token, last);
                    last = it.token;
                }
            }
        }
        d_closetask(r);
    });
    for (int32_t k = 0; k < 400; ++k) {
        ASSERT_EQ(Add(writer, MakeItem(k)), S_OKAY);
        if (k % 3 == 0) {
            ASSERT_EQ(d_keyfind(kToken, &k, writer, 0), S_OKAY);
            ASSERT_EQ(d_delete(writer, 0), S_OKAY);
        }
    }
    done = true;
    reader.join();
}

}  // namespace
}  // namespace dbtest

namespace dbtest {
namespace {

TEST_F(Locks, SevenThreadsWithSharedAndOwnDatabasesOpenAndWriteAtOnce) {
    MakeDatabase("User1");
    MakeDatabase("User2");
    constexpr int kThreads = 7, kRounds = 60;
    std::atomic<int> failures{0};
    auto work = [&](int n) {
        // Each thread: the common database, and a user database that its
        // two market contexts may both name.
        DB_TASK *common = nullptr, *cm = nullptr, *cd = nullptr;
        d_opentask(&common);
        d_opentask(&cm);
        d_opentask(&cd);
        const char* user = n % 2 ? "User1" : "User2";
        if (d_open("TestDb", "s", common) || d_open(user, "s", cm) || d_open(user, "s", cd)) ++failures;
        for (int i = 0; i < kRounds; ++i) {
            Item it = MakeItem(n * 1000 + i, "t", static_cast<int16_t>(n), i);
            DB_TASK* t = i % 3 == 0 ? common : (i % 3 == 1 ? cm : cd);
            if (d_trbegin("w", t) || d_reclock(kItem, "w", t, 0) || d_fillnew(kItem, &it, t, 0) || d_trend(t))
                ++failures;
            if (d_reclock(kItem, "r", t, 0) == S_OKAY) {
                int seen = 0;
                for (int s = d_keyfrst(kNameSide, t, 0); s == S_OKAY && seen < 20; s = d_keynext(kNameSide, t, 0))
                    ++seen;
                d_recfree(kItem, t, 0);
            } else {
                ++failures;
            }
            if (i % 10 == 0) {  // a short-lived database opened and closed again
                DB_TASK* tmp = nullptr;
                d_opentask(&tmp);
                if (d_open("User1", "s", tmp) != S_OKAY) ++failures;
                d_keyfrst(kToken, tmp, 0);
                d_closetask(tmp);
            }
        }
        d_closetask(common);
        d_closetask(cm);
        d_closetask(cd);
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n) threads.emplace_back(work, n);
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    DB_TASK* c = Open("TestDb");
    DB_TASK* u1 = Open("User1");
    DB_TASK* u2 = Open("User2");
    size_t total = WalkTokens(c, kToken).size() + WalkTokens(u1, kToken).size() + WalkTokens(u2, kToken).size();
    EXPECT_EQ(total, size_t(kThreads * kRounds));
}

}  // namespace
}  // namespace dbtest

namespace dbtest {
namespace {

using Locks = EngineTest;

std::string& LastErrorText() {
    static std::string s;
    return s;
}
void KeepErrorText(int, const char* text) { LastErrorText() = text; }

TEST_F(Locks, ASecondProcessIsRefusedAtOpenWhileTheFirstHoldsTheDatabase) {
    int up[2], down[2];
    ASSERT_EQ(pipe(up), 0);
    ASSERT_EQ(pipe(down), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DB_TASK* t = nullptr;
        char c = d_opentask(&t) == S_OKAY && d_open("TestDb", "s", t) == S_OKAY ? 'y' : 'n';
        if (write(up[1], &c, 1) != 1 || read(down[0], &c, 1) != 1) _exit(2);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(up[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    DB_TASK* t = nullptr;
    ASSERT_EQ(d_opentask(&t), S_OKAY);
    d_set_dberr(KeepErrorText, t);
    EXPECT_EQ(d_open("TestDb", "s", t), S_DBINUSE);
    EXPECT_NE(LastErrorText().find("open in another process"), std::string::npos) << LastErrorText();
    ASSERT_EQ(write(down[1], "x", 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(d_open("TestDb", "s", t), S_OKAY);  // free again once the other process is gone
    d_closetask(t);
    for (int fd : {up[0], up[1], down[0], down[1]}) close(fd);
}

}  // namespace
}  // namespace dbtest
