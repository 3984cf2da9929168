/*
 * Sets up a whole backup environment for each test and runs the engine in it. SetUp opens a user
 * and a common database, maps drive D to a temporary folder, adds four contracts and fills the
 * link and options with values that let records through. Tests then store records made by the
 * factory functions, choose a category and call Run, which resolves the destination paths and runs
 * the backup over the shared categories and options. The files it writes are read back through
 * native paths under the mapped drive. TearDown undoes the process-wide settings along with the
 * databases.
 */
#include "BackupFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sys/ExchangeTime.h"
#include "platform/sys/Paths.h"
#include "runtime/CUtility.h"

namespace bktest {

// The result counts from the exchange's epoch, not the host's. Add CUtility::kExchEpochOffset to
// get a host time, as SetUp does for the link's clock.
int32_t ExchTime(const char* date, const char* time) {
    int16_t d[3] = {1980, 1, 1}, t[4] = {0, 0, 0, 0};
    return CUtility::DateTimeTextToExchTime(d, date, t, time);
}

// Contracts and records both take their expiry from here, so the two agree to the second.
int32_t ExpiryTime() { return CUtility::AddExpiryTimeOfDay(ExchTime(kExpiry, "00:00:00")); }

void BackupTest::SetUp() {
    platform::SetExchangeUtcOffset(19800);  // the exchange's zone, 05:30 east
    root_ = dbtest::MakeTempFolder("backupdb");
    ASSERT_FALSE(root_.empty());
    // A fatal assertion inside StartRoot would return from StartRoot alone; this wrapper ends
    // SetUp as well.
    ASSERT_NO_FATAL_FAILURE(StartRoot());
    CopyInitialTo("User4711");
    ASSERT_EQ(db_.OpenDatabase(0, "User4711", "s", 1, nullptr), 0);
    ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
    // Paths such as D:\Backup\ORDERCD.TXT now land below drive.path. VranCDData-QWX is the
    // engine's work folder and Backup the destination.
    platform::SetDriveMap({{'D', drive.path}});
    std::filesystem::create_directories(drive.path + "/VranCDData-QWX");
    std::filesystem::create_directories(drive.path + "/Backup");
    link.db = &db_;
    link.hostTime = ExchTime("17DEC2026", "12:00:00") + CUtility::kExchEpochOffset;
    link.session.logged_on = true;
    link.session.logged_off = false;
    link.session.broker_id = "BRK01";
    link.session.session_user_id = 4711;
    // Strikes carry seven decimals, so 752500000 is 75.25, and futures use -1 with option type XX.
    // The GS series contract is there for auction records.
    AddContract("FUTCUR", "USDINR", "XX", ExpiryTime(), -1, "XX", "USDINR 26DEC2026");
    AddContract("OPTCUR", "USDINR", "XX", ExpiryTime(), 752500000, "CE", "USDINR 26DEC2026 75.25 CE");
    AddContract("FUTCUR", "USDINR", "GS", ExpiryTime(), -1, "XX", "USDINR AUCTION");
    AddContract("FUTCUR", "EURINR", "XX", ExpiryTime(), -1, "XX", "EURINR 26DEC2026");
    for (BACKUP_CATEGORY& c : categories) c = BACKUP_CATEGORY{};
    Put(options.client_account, "All");
    Put(options.instrument, "ALL");
    Put(options.option_type, "ALL");
    // Time bounds are inclusive, so 0 to INT32_MAX shuts no record out until a test narrows them.
    options.start_time = 0;
    options.end_time = INT32_MAX;
    Put(options.member_id, "MEM01");
    Put(options.branch_id, "7");
    Put(options.user_id, "4711");
}

// The databases are closed before their folder is removed. The drive map and the zone outlive the
// fixture object, so they are put back for the next test.
void BackupTest::TearDown() {
    CloseAll();
    db_.TerminateTFS();
    dbtest::RemoveFolder(root_);
    platform::ResetDriveMap();
    platform::UseConfiguredExchangeZone();
}

// A buy order stores its price negative with seven decimals: 83.5 becomes -835000000. Sell cases
// set the positive value. row_kind is 1 for an order, 2 for a trade and 0 for a superseded row.
ldb_order_info BackupTest::Order(double number, int16_t status) {
    ldb_order_info r{};
    r.status = status;
    r.row_kind = 1;
    r.order_number = number;
    Put(r.instrument_name, "FUTCUR");
    Put(r.symbol, "USDINR");
    Put(r.series, "XX");
    r.expiry_date = ExpiryTime();
    r.strike_price = -1;
    Put(r.option_type, "XX");
    r.quantity = r.quantity_remaining = 10;
    r.signed_price = -835000000;
    Put(r.broker_id, "BRK01");
    r.buy_sell = 1;
    r.pro_client = 1;
    Put(r.account_number, "CLI001");
    r.book_type = 1;
    r.market_type = 1;
    r.entry_time = ExchTime("17DEC2026", "10:00:00");
    r.open_close = 'O';
    r.branch_number = 7;  // branch id
    r.user_id = 4711;
    return r;
}

// Starts from the order and turns it into a fill of 5 out of 10. Unlike signed_price, fill_price
// is positive even for this buy.
ldb_order_info BackupTest::Trade(double number, int32_t tradeNumber, int16_t status) {
    ldb_order_info r = Order(number, status);
    r.row_kind = 2;
    r.fill_number = tradeNumber;
    r.fill_quantity = 5;
    r.fill_price = 835000000;
    r.fill_time = ExchTime("17DEC2026", "11:00:00");
    return r;
}

// order_kind carries the number of legs. Leg 3 is filled in even for two legs, but its quantity
// stays 0 until a test sets it.
ldb_spd_order_info BackupTest::Spread(double number, int legs) {
    ldb_spd_order_info r{};
    r.activity = 1;
    r.current_flag = 1;
    r.order_number = number;
    r.order_kind = static_cast<int16_t>(legs);
    Put(r.leg1_instrument, "FUTCUR");
    Put(r.leg1_symbol, "USDINR");
    r.leg1_expiry = ExpiryTime();
    r.leg1_strike = -1;
    Put(r.leg1_option_type, "XX");
    Put(r.leg2_instrument, "FUTCUR");
    Put(r.leg2_symbol, "EURINR");
    r.leg2_expiry = ExpiryTime();
    r.leg2_strike = -1;
    Put(r.leg2_option_type, "XX");
    Put(r.leg3_instrument, "OPTCUR");
    Put(r.leg3_symbol, "USDINR");
    r.leg3_expiry = ExpiryTime();
    r.leg3_strike = 752500000;
    Put(r.leg3_option_type, "CE");
    r.leg1.buy_sell = 1;
    r.leg1.order_quantity = 10;
    r.leg1.leg_price = -835000000;
    r.leg1.open_close = 'O';
    r.leg2.buy_sell = 2;
    r.leg2.order_quantity = 10;
    r.leg2.leg_price = 905000000;
    r.leg2.open_close = 'C';
    r.leg3.buy_sell = 1;
    r.leg3.leg_price = 12500000;
    r.leg3.open_close = 'O';
    r.leg3.cover_flag = 'V';
    Put(r.account_number, "CLI001");
    r.book_type = 1;
    r.market_type = 1;
    r.order_field_a = 7;
    r.entry_time = ExchTime("17DEC2026", "10:30:00");
    return r;
}

// The first argument of Add is the number SetUp opened the database with: 1 for User4711, -1 for
// ComVranCDDB.
void BackupTest::AddOrder(const ldb_order_info& r) { ASSERT_EQ(Add(1, REC_USR_ORDER, r), 0); }

// The copy relies on the auction record having the same leading layout as the order record and
// being no larger.
void BackupTest::AddAuction(const ldb_order_info& r) {
    ldb_auction_order_info a{};
    std::memcpy(&a, &r, sizeof a);
    ASSERT_EQ(Add(1, REC_USR_AUCTION_ORDER, a), 0);
}

void BackupTest::AddSpread(const ldb_spd_order_info& r) { ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, r), 0); }

void BackupTest::AddContract(const char* instrument, const char* symbol, const char* series, int32_t expiry,
                             int32_t strike, const char* optionType, const char* name) {
    // Static, so tokens go on rising from 5001 across the tests of one process and no two
    // contracts share one.
    static int32_t token = 5000;
    ldb_security_info c{};
    c.token = ++token;
    Put(c.instrument_name, instrument);
    Put(c.symbol, symbol);
    Put(c.series, series);
    c.expiry_date = expiry;
    c.strike_price = strike;
    Put(c.option_type, optionType);
    Put(c.contract_name, name);
    Put(c.master_text_52, "SHORT");
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
}

void BackupTest::SelectOnly(int category) {
    for (BACKUP_CATEGORY& c : categories) c = BACKUP_CATEGORY{};
    BACKUP_CATEGORY& c = categories[category];
    c.include = 1;
    // Spreads have no side switches to set, so theirs stay 0; the other categories get all four.
    c.open_buy = c.close_buy = c.open_sell = c.close_sell = category != backup::kCategorySpread;
}

// A new engine is made per call, so no state of an earlier run carries over. The append-date
// switch has to be set before the paths are resolved, because the date becomes part of the file
// name there.
int BackupTest::Run(char market) {
    CFOOnlineBackup engine(&link);
    engine.SetSilent(silent);
    engine.SetAppendDate(appendDate);
    for (int c = 0; c < backup::kCategoryCount; ++c) {
        if (!categories[c].include) continue;
        // A copy, since ResolveBackupPath rewrites its argument in place, from D:\Backup to
        // D:\Backup\ORDERCD.TXT for instance.
        std::string path = folder;
        engine.ResolveBackupPath(c, path, categories);
    }
    // With nothing included a path is still resolved, and RunBackup is left to answer with its own
    // code.
    if (!categories[0].include && !categories[1].include && !categories[2].include) {
        std::string path = folder;
        engine.ResolveBackupPath(0, path, categories);
    }
    return engine.RunBackup(0, 0, categories, &options, market);
}

std::string BackupTest::Destination(const std::string& name) const { return drive.path + "/Backup/" + name; }

// An absent file and an empty one read the same; Exists tells them apart.
std::string BackupTest::Read(const std::string& name) const {
    std::ifstream f(Destination(name), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void BackupTest::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(Destination(name), std::ios::binary | std::ios::trunc);
    f << bytes;
}

bool BackupTest::Exists(const std::string& name) const { return std::filesystem::exists(Destination(name)); }

// Blanks around the number are cut, so a line starting "  1001 ," gives "1001". A line without a
// comma counts as one column, and a blank column gives "".
std::vector<std::string> BackupTest::FirstColumns(const std::string& name) const {
    std::vector<std::string> out;
    std::istringstream in(Read(name));
    std::string line;
    while (std::getline(in, line)) {
        std::string first = line.substr(0, line.find(','));
        const size_t a = first.find_first_not_of(' '), b = first.find_last_not_of(' ');
        out.push_back(a == std::string::npos ? "" : first.substr(a, b - a + 1));
    }
    return out;
}

}  // namespace bktest
