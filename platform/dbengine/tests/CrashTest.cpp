#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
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

// What the transactions over both stores left: items, notes and pairs by
// token, and the running totals on the first item and pair.
struct BothStores {
    std::set<int32_t> items, notes, pairs;
    int32_t firstQty = 0, firstB = 0;
};

BothStores ReadBothStores(DB_TASK* t) {
    BothStores b;
    for (int s = d_recfrst(kItem, t, 0); s == S_OKAY; s = d_recnext(t, 0)) {
        Item it{};
        EXPECT_EQ(d_recread(&it, t, 0), S_OKAY);
        b.items.insert(it.token);
        if (it.token == 1) b.firstQty = it.qty;
    }
    for (int s = d_recfrst(kNote, t, 0); s == S_OKAY; s = d_recnext(t, 0)) {
        int32_t n = 0;
        EXPECT_EQ(d_recread(&n, t, 0), S_OKAY);
        b.notes.insert(n);
    }
    for (int s = d_recfrst(kPair, t, 0); s == S_OKAY; s = d_recnext(t, 0)) {
        Pair p{};
        EXPECT_EQ(d_recread(&p, t, 0), S_OKAY);
        b.pairs.insert(p.a);
        if (p.a == 1) b.firstB = p.b;
    }
    return b;
}

// One transaction of the all-or-nothing tests: an item with a note beside
// it in one store and a pair in the other, and the first item and pair
// rewritten in both (so each store holds writes that depend on the earlier
// ones). False on any failure.
bool TransactBoth(DB_TASK* t, int32_t k) {
    Item it = MakeItem(k, "both", static_cast<int16_t>(k % 7), k * 0.25, k);
    Pair p{k, k};
    int32_t note = k;
    if (d_trbegin("c", t) != S_OKAY || d_fillnew(kItem, &it, t, 0) != S_OKAY ||
        d_fillnew(kNote, &note, t, 0) != S_OKAY || d_fillnew(kPair, &p, t, 0) != S_OKAY)
        return false;
    int32_t one = 1;
    if (k > 1) {
        Item first{};
        Pair fp{};
        if (d_keyfind(kToken, &one, t, 0) != S_OKAY || d_recread(&first, t, 0) != S_OKAY) return false;
        first.qty = k;
        if (d_recwrite(&first, t, 0) != S_OKAY) return false;
        if (d_keyfind(kPairA, &one, t, 0) != S_OKAY || d_recread(&fp, t, 0) != S_OKAY) return false;
        fp.b = k;
        if (d_recwrite(&fp, t, 0) != S_OKAY) return false;
    }
    return d_trend(t) == S_OKAY;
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

// The child: one transaction over both stores after the other.
[[noreturn]] void TransactForever(int fd, int32_t from, int killStep) {
    g_stepsToKill = killStep;
    SetCommitStepHook(KillAtStep);
    DB_TASK* t = nullptr;
    if (d_opentask(&t) != S_OKAY || d_open("TestDb", "s", t) != S_OKAY) _exit(2);
    for (int32_t k = from;; ++k) {
        if (!TransactBoth(t, k)) _exit(3);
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
        BothStores b = ReadBothStores(t);
        partial += b.items != b.pairs;
        EXPECT_EQ(b.items, b.pairs) << "round " << round;
        EXPECT_EQ(b.items, b.notes) << "round " << round;
        EXPECT_EQ(b.firstQty, b.firstB) << "round " << round;
        for (int32_t c : committed) EXPECT_TRUE(b.items.count(c)) << "lost committed transaction " << c;
        ExpectKeysAgree(t, b.items.size());
        next = b.items.empty() ? next : *b.items.rbegin() + 1;
        Close(t);
    }
    EXPECT_EQ(partial, 0);
    EXPECT_GE(committed.size(), 20u);
}

// ---- a power loss: whatever the stores' unsynced commits left on the disk ----

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// The stores as they were when the first transaction after a checkpoint
// had journalled their bases and none had committed yet.
std::vector<std::string> g_storePaths;
std::vector<std::string> g_atBase;
void CopyStoresAtFirstStep(int step, int) {
    if (step != 0 || !g_atBase.empty()) return;
    for (const std::string& p : g_storePaths) g_atBase.push_back(ReadFile(p));
}

// The worst a power loss can leave of a store: the file as it was at the
// base, with the meta pages of the last commit on the disk and every page
// written since (and the file's growth) holding garbage.
std::string WorstImage(const std::string& atBase, const std::string& now) {
    constexpr size_t kPage = 4096;
    std::mt19937 rng(7);
    std::string image = now;
    for (size_t at = 2 * kPage; at < image.size(); at += kPage) {
        size_t n = std::min(kPage, image.size() - at);
        if (at + n <= atBase.size() && atBase.compare(at, n, now, at, n) == 0) continue;
        for (size_t i = 0; i < n; ++i) image[at + i] = static_cast<char>(rng());
    }
    return image;
}

TEST_F(Crash, EveryReportedTransactionSurvivesAPowerLossWhateverOfTheStoresReachedTheDisk) {
    DB_TASK* t = Open();
    for (int32_t k = 1; k <= 40; ++k) ASSERT_TRUE(TransactBoth(t, k));
    Close(t);  // the checkpoint: every store synced, the journal empty

    g_storePaths = {DbPath("item.dat"), DbPath("pair.dat")};
    g_atBase.clear();
    SetCommitStepHook(CopyStoresAtFirstStep);
    t = Open();
    std::set<int32_t> committed, loneItems, lonePairs;
    for (int32_t k = 41; k <= 70; ++k) {
        ASSERT_TRUE(TransactBoth(t, k));
        committed.insert(k);
        if (k % 10 == 0) {
            // One-file commits on stores left unsynced: a write outside any
            // transaction and a transaction on one store.
            Item lone = MakeItem(1000 + k, "lone");
            ASSERT_EQ(Add(t, lone), S_OKAY);
            loneItems.insert(1000 + k);
            Pair p{1000 + k, 0};
            ASSERT_EQ(d_trbegin("p", t), S_OKAY);
            ASSERT_EQ(d_fillnew(kPair, &p, t, 0), S_OKAY);
            ASSERT_EQ(d_trend(t), S_OKAY);
            lonePairs.insert(1000 + k);
        }
        if (k == 55) {
            // A one-file commit too large for the journal: a checkpoint goes
            // first, and the base is taken again after it.
            ASSERT_EQ(d_trbegin("big", t), S_OKAY);
            for (int32_t i = 0; i < 6000; ++i) {
                ASSERT_EQ(Add(t, MakeItem(2000 + i, "big")), S_OKAY);
                loneItems.insert(2000 + i);
            }
            ASSERT_EQ(d_trend(t), S_OKAY);
            g_atBase.clear();
        }
    }
    SetCommitStepHook(nullptr);
    ASSERT_EQ(g_atBase.size(), 2u);
    std::vector<std::string> now = {ReadFile(g_storePaths[0]), ReadFile(g_storePaths[1])};
    std::string journal = ReadFile(DbPath("TestDb.journal"));
    ASSERT_FALSE(journal.empty());
    Close(t);

    // Another database's item store, to stand in for a file put in place
    // while the database was closed.
    MakeDatabase("Other");
    DB_TASK* o = Open("Other");
    for (int32_t k = 1; k <= 5; ++k) ASSERT_EQ(Add(o, MakeItem(500 + k, "other")), S_OKAY);
    Close(o);
    std::string otherItems = ReadFile(DbPath("item.dat", "Other"));

    struct Image {
        const char* what;
        std::vector<std::string> stores;
    };
    const Image images[] = {
        {"nothing of the unsynced commits landed", g_atBase},
        {"the last meta pages landed, every other page written since is garbage",
         {WorstImage(g_atBase[0], now[0]), WorstImage(g_atBase[1], now[1])}},
        {"everything landed", now},
    };
    for (const Image& image : images) {
        SCOPED_TRACE(image.what);
        for (size_t i = 0; i < 2; ++i) WriteFile(g_storePaths[i], image.stores[i]);
        WriteFile(DbPath("TestDb.journal"), journal);
        t = Open();
        BothStores b = ReadBothStores(t);
        for (int32_t k : loneItems) EXPECT_EQ(b.items.erase(k), 1u) << "lost one-file commit " << k;
        for (int32_t k : lonePairs) EXPECT_EQ(b.pairs.erase(k), 1u) << "lost one-file commit " << k;
        for (int32_t k : committed) EXPECT_TRUE(b.items.count(k)) << "lost committed transaction " << k;
        EXPECT_EQ(b.items, b.pairs);
        EXPECT_EQ(b.items, b.notes);
        EXPECT_EQ(b.firstQty, 70);
        EXPECT_EQ(b.firstB, 70);
        ExpectKeysAgree(t, b.items.size() + loneItems.size());
        // The stores take new transactions.
        EXPECT_TRUE(TransactBoth(t, 71));
        Close(t);
    }

    // A store put in place of one the journal holds a base of is not
    // rolled back to that base: it reads as it was written.
    WriteFile(g_storePaths[0], otherItems);
    WriteFile(DbPath("TestDb.journal"), journal);
    t = Open();
    EXPECT_EQ(StorageTokens(t), (std::vector<int32_t>{501, 502, 503, 504, 505}));
    EXPECT_EQ(WalkTokens(t, kToken), (std::vector<int32_t>{501, 502, 503, 504, 505}));
    Close(t);
}

// A transaction over both stores that changes its own writes: a new item
// rewritten with every key moving and rewritten back, one deleted, an older
// item rewritten, a key rebuilt midway, then more writes on the rebuilt key.
int RewritingTransaction(DB_TASK* t) {
    int s = d_trbegin("mixed", t);
    auto step = [&](int status) {
        if (s == S_OKAY) s = status;
    };
    auto rewrite = [&](int32_t token, auto change) {
        Item it{};
        step(d_keyfind(kToken, &token, t, 0));
        step(d_recread(&it, t, 0));
        change(it);
        step(d_recwrite(&it, t, 0));
    };
    auto add = [&](Item it) { step(d_fillnew(kItem, &it, t, 0)); };
    add(MakeItem(10, "ten", 1, 10.5, 1));
    add(MakeItem(11, "eleven", 2, 11.5));
    int32_t note = 10;
    step(d_fillnew(kNote, &note, t, 0));
    Pair p{10, 1};
    step(d_fillnew(kPair, &p, t, 0));
    rewrite(10, [](Item& it) {
        std::memcpy(it.name, "moved", 6);
        it.price = 99;
        it.flag = 3;
        it.blk[0] = 7;
    });
    int32_t gone = 11;
    step(d_keyfind(kToken, &gone, t, 0));
    step(d_delete(t, 0));
    rewrite(1, [](Item& it) { it.qty = 41; });
    step(d_initfile(kPriceFile, t, 0));
    rewrite(10, [](Item& it) { it.price = 10.5; });
    add(MakeItem(12, "twelve", 1, 12.5));
    rewrite(12, [](Item& it) { it.price = 1.25; });
    int32_t a = 1;
    step(d_keyfind(kPairA, &a, t, 0));
    step(d_recread(&p, t, 0));
    p.b = 77;
    step(d_recwrite(&p, t, 0));
    step(d_trend(t));
    return s;
}

// Everything a database shows: every record in storage order and every key's walk.
std::string Contents(DB_TASK* t) {
    std::string out;
    for (int32_t type : {kItem, kNote, kPair}) {
        char rec[sizeof(Item)];
        for (int s = d_recfrst(type, t, 0); s == S_OKAY; s = d_recnext(t, 0)) {
            std::memset(rec, 0, sizeof rec);
            EXPECT_EQ(d_recread(rec, t, 0), S_OKAY);
            out.append(rec, sizeof rec);
        }
        out += '|';
    }
    for (int32_t key : {kToken, kNameSide, kPrice, kFlagBlk, kPairA}) {
        for (int s = d_keyfrst(key, t, 0); s == S_OKAY; s = d_keynext(key, t, 0)) {
            Item it{};  // an item or a pair: the token or a leads
            EXPECT_EQ(d_recread(&it, t, 0), S_OKAY);
            out += std::to_string(it.token) + ",";
        }
        out += '|';
    }
    return out;
}

// The journal holds what the transaction left in its stores: replayed after
// a kill before either store committed, it gives what a normal commit gives,
// and the record counters go on from there.
TEST_F(Crash, AJournalledTransactionReplaysToWhatItsCommitLeaves) {
    MakeDatabase("Ref");
    auto prepare = [](DB_TASK* t) {
        for (int32_t k : {1, 2, 3}) ASSERT_EQ(Add(t, MakeItem(k, "old", 1, k)), S_OKAY);
        Pair p{1, 2};
        ASSERT_EQ(d_fillnew(kPair, &p, t, 0), S_OKAY);
    };
    DB_TASK* ref = Open("Ref");
    prepare(ref);
    ASSERT_EQ(RewritingTransaction(ref), S_OKAY);
    DB_TASK* t = Open();
    prepare(t);
    Close(t);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        g_stepsToKill = 1;  // past the journal's record, before either store commits
        SetCommitStepHook(KillAtStep);
        DB_TASK* c = nullptr;
        if (d_opentask(&c) != S_OKAY || d_open("TestDb", "s", c) != S_OKAY) _exit(2);
        RewritingTransaction(c);
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself: " << status;
    t = Open();
    EXPECT_EQ(Contents(t), Contents(ref));
    for (DB_TASK* task : {t, ref}) {
        ASSERT_EQ(Add(task, MakeItem(20, "after")), S_OKAY);
        Pair p{20, 0};
        ASSERT_EQ(d_fillnew(kPair, &p, task, 0), S_OKAY);
    }
    EXPECT_EQ(Contents(t), Contents(ref));
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace dbtest
