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

// The kill of the all-or-nothing test: at the n-th step of a commit over
// several stores (counting every step of every transaction).
int g_stepsToKill = -1;
void KillAtStep(int, int) {
    if (g_stepsToKill-- == 0) kill(getpid(), SIGKILL);
}

// The child: each transaction writes an item with a note beside it in one
// store and a pair in the other, and rewrites the first item in both (so
// each store holds writes that depend on the earlier ones).
[[noreturn]] void TransactForever(int fd, int32_t from, int killStep) {
    g_stepsToKill = killStep;
    SetCommitStepHook(KillAtStep);
    DB_TASK* t = nullptr;
    if (d_opentask(&t) != S_OKAY || d_open("TestDb", "s", t) != S_OKAY) _exit(2);
    for (int32_t k = from;; ++k) {
        Item it = MakeItem(k, "both", static_cast<int16_t>(k % 7), k * 0.25, k);
        Pair p{k, k};
        int32_t note = k;
        if (d_trbegin("c", t) != S_OKAY || d_fillnew(kItem, &it, t, 0) != S_OKAY ||
            d_fillnew(kNote, &note, t, 0) != S_OKAY || d_fillnew(kPair, &p, t, 0) != S_OKAY)
            _exit(3);
        // The running total: the first item's qty and the first pair's b.
        int32_t one = 1;
        if (k > 1) {
            Item first{};
            Pair fp{};
            if (d_keyfind(kToken, &one, t, 0) != S_OKAY || d_recread(&first, t, 0) != S_OKAY) _exit(5);
            first.qty = k;
            if (d_recwrite(&first, t, 0) != S_OKAY) _exit(6);
            if (d_keyfind(kPairA, &one, t, 0) != S_OKAY || d_recread(&fp, t, 0) != S_OKAY) _exit(7);
            fp.b = k;
            if (d_recwrite(&fp, t, 0) != S_OKAY) _exit(8);
        }
        if (d_trend(t) != S_OKAY) _exit(9);
        if (write(fd, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) _exit(4);
    }
}

TEST_F(Crash, ATransactionOverTwoStoresIsWhollyThereOrWhollyAbsentAfterAKill) {
    std::mt19937 rng(2026);
    std::set<int32_t> committed;
    int32_t next = 1;
    int partial = 0;
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Steps per transaction: the half-written record, then 0, 1 and 2
        // stores committed.
        int killStep = std::uniform_int_distribution<int>(0, 4 * 6 - 1)(rng);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            TransactForever(fds[1], next, killStep);
        }
        close(fds[1]);
        int32_t k;
        while (read(fds[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k)) committed.insert(k);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself: " << status;

        DB_TASK* t = Open();
        std::set<int32_t> items, notes, pairs;
        int32_t firstQty = 0, firstB = 0;
        for (int s = d_recfrst(kItem, t, 0); s == S_OKAY; s = d_recnext(t, 0)) {
            Item it = Current(t);
            items.insert(it.token);
            if (it.token == 1) firstQty = it.qty;
        }
        for (int s = d_recfrst(kNote, t, 0); s == S_OKAY; s = d_recnext(t, 0)) {
            int32_t n = 0;
            ASSERT_EQ(d_recread(&n, t, 0), S_OKAY);
            notes.insert(n);
        }
        for (int s = d_recfrst(kPair, t, 0); s == S_OKAY; s = d_recnext(t, 0)) {
            Pair p{};
            ASSERT_EQ(d_recread(&p, t, 0), S_OKAY);
            pairs.insert(p.a);
            if (p.a == 1) firstB = p.b;
        }
        partial += items != pairs;
        EXPECT_EQ(items, pairs) << "round " << round;
        EXPECT_EQ(items, notes) << "round " << round;
        EXPECT_EQ(firstQty, firstB) << "round " << round;
        for (int32_t c : committed) EXPECT_TRUE(items.count(c)) << "lost committed transaction " << c;
        ExpectKeysAgree(t, items.size());
        next = items.empty() ? next : *items.rbegin() + 1;
        Close(t);
    }
    EXPECT_EQ(partial, 0);
    EXPECT_GE(committed.size(), 20u);
}

}  // namespace
}  // namespace dbtest
