// The child of the crash test: timer runs of the order and the trade
// category over the periods from the ones given on, into D:\Backup.
//   backup_crash_child <database root> <drive D folder> <first order period> <first trade period>
#include <cstdlib>
#include <cstring>

#include "CrashFixture.h"
#include "FakeBackupLink.h"
#include "backup/CFOOnlineBackup.h"
#include "localdb/CRDMDB.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/sys/Paths.h"

using namespace backup;

namespace {

// Cuts the text to N - 1 bytes and fills the rest with zeros, so the field always ends in a zero.
template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

// Backs up one period of one category. The categories, options and engine are new each time, so no
// state of theirs passes from one period to the next.
int RunPeriod(bktest::FakeLink& link, int category, int period) {
    BACKUP_CATEGORY categories[kCategoryCount];
    BACKUP_CATEGORY& c = categories[category];
    c.include = c.open_buy = c.close_buy = c.open_sell = c.close_sell = 1;
    BACKUP_OPTIONS options;
    Put(options.client_account, "All");
    Put(options.instrument, "ALL");
    Put(options.option_type, "ALL");
    options.start_time = bktest::CrashDayStart() + period * bktest::kCrashPeriodSeconds;
    // Ends one second before the next period starts, so neighbours share no second. With a length
    // of 60, period 2 would run from second 120 to 179.
    options.end_time = options.start_time + bktest::kCrashPeriodSeconds - 1;
    CFOOnlineBackup engine(&link);
    engine.SetSilent(1);
    std::string folder = "D:\\Backup";
    engine.ResolveBackupPath(category, folder, categories);
    return engine.RunBackup(0, 0, categories, &options, CFOOnlineBackup::kMarketAll);
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes 2 to 5 tell which step of the set-up failed.
    if (argc != 5) return 2;
    CRDMDB db;
    if (db.InitializeTFS(argv[1]) != 0) return 3;
    if (db.OpenDatabase(0, "User4711", "s", 1, nullptr) != 0) return 4;
    if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0) return 5;
    // Must come before the runs, which write to drive D.
    platform::SetDriveMap({{'D', argv[2]}});
    platform::SetExchangeUtcOffset(19800);
    bktest::FakeLink link;
    link.db = &db;
    link.session.logged_on = true;
    link.session.logged_off = false;
    const int firstOrder = std::atoi(argv[3]), firstTrade = std::atoi(argv[4]);
    // Orders go before trades in each period, so a kill can leave orders one period ahead. That is
    // why each category has its own first period.
    for (int p = 0; p < bktest::kCrashPeriods; ++p) {
        if (p >= firstOrder)
            if (const int r = RunPeriod(link, kCategoryOrder, p); r != kBackupDone) return r;
        if (p >= firstTrade)
            if (const int r = RunPeriod(link, kCategoryTrade, p); r != kBackupDone) return r;
    }
    return 0;
}
