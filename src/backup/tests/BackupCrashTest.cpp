// Timer runs killed at random points: every destination holds the lines of
// the runs completed before the kill, whole and as a run writes them, and a
// following run completes and leaves no temporary file behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <set>
#include <thread>

#include "BackupFixture.h"
#include "CrashFixture.h"

using namespace backup;

namespace bktest {
namespace {

class CrashTest : public BackupTest {
protected:
    void SeedDay() {
        LDB_DB_CONTEXT* c = db_.GetDbContext(1);
        CRDMAppDatabase& e = db_.Engine();
        ASSERT_EQ(e.TrBegin(c), 0);
        ASSERT_EQ(e.RecLock(REC_USR_ORDER, c->dbn, "w", c), 0);
        for (int i = 0; i < kCrashRecords; ++i) {
            ldb_order_info o = Order(1 + i);
            o.entry_time = CrashDayStart() + i;
            o.buy_sell = i % 2 ? 1 : 2;
            ASSERT_EQ(e.FillNew(REC_USR_ORDER, c->dbn, &o, c), 0);
            ldb_order_info t = Trade(100001 + i, 1 + i);
            t.fill_time = CrashDayStart() + i;
            ASSERT_EQ(e.FillNew(REC_USR_ORDER, c->dbn, &t, c), 0);
        }
        ASSERT_EQ(e.TrEnd(c), 0);
    }
    // The whole day's file of a category, as one run writes it.
    std::string Reference(int category, const char* file) {
        SelectOnly(category);
        folder = "D:\\Reference";
        std::filesystem::create_directories(drive.path + "/Reference");
        EXPECT_EQ(Run(), kBackupDone);
        folder = "D:\\Backup";
        std::ifstream f(drive.path + "/Reference/" + file, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // How many periods a destination holds: it must be the first periods of
    // the reference, each whole; -1 when it is anything else.
    static int Periods(const std::string& content, const std::string& reference) {
        size_t end = 0;
        for (int p = 0; p <= kCrashPeriods; ++p) {
            if (content.size() == end) return reference.compare(0, end, content) == 0 ? p : -1;
            for (int n = 0; n < kCrashPeriodSeconds && end < reference.size(); ++n)
                end = reference.find('\n', end) + 1;
        }
        return -1;
    }
    pid_t Spawn(int firstOrder, int firstTrade) {
        const std::string a = std::to_string(firstOrder), b = std::to_string(firstTrade);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            execl(BACKUP_CRASH_CHILD, BACKUP_CRASH_CHILD, root_.c_str(), drive.path.c_str(), a.c_str(), b.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }
    bool NoTemporaries() const {
        for (const auto& e : std::filesystem::directory_iterator(drive.path + "/Backup"))
            if (e.path().extension() == ".tmp") return false;
        return true;
    }
};

TEST_F(CrashTest, AKilledTimerRunLosesNoLineAndLeavesNoPiece) {
    ASSERT_NO_FATAL_FAILURE(SeedDay());
    const std::string orders = Reference(kCategoryOrder, "ORDERCD.TXT");
    const std::string trades = Reference(kCategoryTrade, "TRADECD.TXT");
    ASSERT_EQ(Periods(orders, orders), kCrashPeriods);
    ASSERT_EQ(Periods(trades, trades), kCrashPeriods);
    CloseAll();  // the child opens the database itself

    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayMs(5, 700);
    int orderPeriods = 0, tradePeriods = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        if (orderPeriods == kCrashPeriods && tradePeriods == kCrashPeriods) {
            std::filesystem::remove(Destination("ORDERCD.TXT"));
            std::filesystem::remove(Destination("TRADECD.TXT"));
            orderPeriods = tradePeriods = 0;
        }
        const pid_t child = Spawn(orderPeriods, tradePeriods);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const int o = Periods(Read("ORDERCD.TXT"), orders), t = Periods(Read("TRADECD.TXT"), trades);
        ASSERT_GE(o, orderPeriods);
        ASSERT_GE(t, tradePeriods);
        orderPeriods = o;
        tradePeriods = t;
    }
    const pid_t child = Spawn(orderPeriods, tradePeriods);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read("ORDERCD.TXT"), orders);
    EXPECT_EQ(Read("TRADECD.TXT"), trades);
    EXPECT_TRUE(NoTemporaries());
}

// The dialog's periodic backup killed at random points: its files hold whole
// lines of the day only, and a periodic backup started anew (its first run
// replaces the files) writes every record of the day once.
TEST_F(CrashTest, AKilledPeriodicBackupLeavesWholeLinesAndStartsAfresh) {
    ASSERT_NO_FATAL_FAILURE(SeedDay());
    const std::string orders = Reference(kCategoryOrder, "ORDERCD.TXT");
    const std::string trades = Reference(kCategoryTrade, "TRADECD.TXT");
    CloseAll();  // the child opens the database itself
    auto lines = [](const std::string& text) {
        std::set<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.insert(line);
        return out;
    };
    const std::set<std::string> orderLines = lines(orders), tradeLines = lines(trades);
    auto wholeLinesOfTheDay = [&](const std::string& content, const std::set<std::string>& day) {
        if (!content.empty() && content.back() != '\n') return false;
        std::istringstream in(content);
        for (std::string line; std::getline(in, line);)
            if (!day.count(line)) return false;
        return true;
    };
    auto spawn = [&](int first, int ticks) {
        const std::string a = std::to_string(first), b = std::to_string(ticks);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            execl(BACKUP_DIALOG_CRASH_CHILD, BACKUP_DIALOG_CRASH_CHILD, root_.c_str(), drive.path.c_str(), a.c_str(),
                  b.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    };
    std::mt19937 random(20261231);
    std::uniform_int_distribution<int> delayMs(50, 1500);
    int killedAfterARun = 0;
    const int rounds = 6;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // The last kill waits for the child's first run, so at least one kill
        // lands among the runs however slowly a loaded machine starts the child.
        const bool afterFirstRun = round == rounds - 1;
        if (afterFirstRun) std::filesystem::remove(Destination("ORDERCD.TXT"));
        const pid_t child = spawn(1, kCrashPeriods);
        ASSERT_GT(child, 0);
        if (afterFirstRun) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (Read("ORDERCD.TXT").empty() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(wholeLinesOfTheDay(Read("ORDERCD.TXT"), orderLines));
        EXPECT_TRUE(wholeLinesOfTheDay(Read("TRADECD.TXT"), tradeLines));
        killedAfterARun += Read("ORDERCD.TXT").empty() ? 0 : 1;
    }
    EXPECT_GT(killedAfterARun, 0);  // some kills fell among the runs
    // Started anew at the day's end: one run over the whole day.
    const pid_t child = spawn(kCrashPeriods, 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read("ORDERCD.TXT"), orders);
    EXPECT_EQ(Read("TRADECD.TXT"), trades);
    EXPECT_TRUE(NoTemporaries());
}

}  // namespace
}  // namespace bktest
