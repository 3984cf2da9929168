#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "platform/dbengine/tests/TestDb.h"

namespace dbtest {
namespace {

using Crash = EngineTest;

// The child: one synced transaction per record, each reported on the pipe
// once d_trend has answered.
[[noreturn]] void InsertForever(int fd, int32_t from) {
    DB_TASK* t = nullptr;
    if (d_opentask(&t) != S_OKAY || d_open("TestDb", "s", t) != S_OKAY) _exit(2);
    for (int32_t k = from;; ++k) {
        Item it = MakeItem(k, "crash", static_cast<int16_t>(k % 7), -k * 0.5, k);
        Pair p{k, -k};
        if (d_trbegin("c", t) != S_OKAY || d_reclock(kItem, "w", t, 0) != S_OKAY ||
            d_fillnew(kItem, &it, t, 0) != S_OKAY || d_fillnew(kPair, &p, t, 0) != S_OKAY || d_trend(t) != S_OKAY)
            _exit(3);
        if (write(fd, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) _exit(4);
    }
}

// Every key holds exactly the records of its data file.
void ExpectKeysAgree(DB_TASK* t, size_t records) {
    for (int32_t key : {kToken, kNameSide, kPrice, kFlagBlk}) {
        std::set<int32_t> seen;
        for (int s = d_keyfrst(key, t, 0); s == S_OKAY; s = d_keynext(key, t, 0)) {
            Item it{};
            ASSERT_EQ(d_recread(&it, t, 0), S_OKAY);
            EXPECT_TRUE(seen.insert(it.token).second) << key;
        }
        EXPECT_EQ(seen.size(), records) << key;
    }
    size_t pairs = 0;
    for (int s = d_keyfrst(kPairA, t, 0); s == S_OKAY; s = d_keynext(kPairA, t, 0)) ++pairs;
    size_t stored = 0;
    for (int s = d_recfrst(kPair, t, 0); s == S_OKAY; s = d_recnext(t, 0)) ++stored;
    EXPECT_EQ(pairs, stored);
}

TEST_F(Crash, CommittedRecordsSurviveAKillAtAnyPoint) {
    std::mt19937 rng(12345);
    std::set<int32_t> committed;
    int32_t next = 1;
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            InsertForever(fds[1], next);
        }
        close(fds[1]);
        int want = std::uniform_int_distribution<int>(1, 40)(rng);
        int32_t k;
        for (int got = 0; got < want && read(fds[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k); ++got)
            committed.insert(k);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k)) committed.insert(k);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself: " << status;

        DB_TASK* t = Open();
        std::set<int32_t> found;
        Item it{};
        for (int s = d_recfrst(kItem, t, 0); s == S_OKAY; s = d_recnext(t, 0)) {
            ASSERT_EQ(d_recread(&it, t, 0), S_OKAY);
            found.insert(it.token);
        }
        for (int32_t c : committed) EXPECT_TRUE(found.count(c)) << "lost committed record " << c;
        ExpectKeysAgree(t, found.size());
        next = found.empty() ? next : *found.rbegin() + 1;
        Close(t);
    }
    EXPECT_GE(committed.size(), 6u);
}

}  // namespace
}  // namespace dbtest
