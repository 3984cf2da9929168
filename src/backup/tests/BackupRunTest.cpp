// A run over a fixture database: which records each criterion takes, the
// result codes and boxes, the file names, and the whole-file replacement.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>

#include "BackupFixture.h"

using namespace backup;

namespace bktest {
namespace {

using Strings = std::vector<std::string>;

// One case of the selection: what it changes and the order (or trade)
// numbers the file is to hold, in the store's order.
struct FilterCase {
    const char* name;
    int category;
    std::function<void(BACKUP_OPTIONS&, BACKUP_CATEGORY*, BackupSessionValues&)> change;
    // An empty list also means that the run must end with the category's code for no records.
    Strings expected;
};

// Seeds rows that differ from each other in a few fields, so that each criterion picks out a
// recognisable set of numbers.
class FilterTest : public BackupTest {
protected:
    // With open options, orders 1001, 1002, 1005 and 1008 remain. 1003 is superseded, 1004 is a
    // trade, and 1006 and 1007 fail on their status.
    void SeedOrders() {
        ldb_order_info a = Order(1001);  // client, open buy, branch 7, user 4711
        AddOrder(a);
        ldb_order_info b = Order(1002);  // pro: the broker's own account, close sell
        // The broker's id as account goes with pro_client 2. User 4712 differs from the options'
        // 4711, so an admin sees this order after asking for that user.
        Put(b.account_number, "BRK01");
        b.pro_client = 2;
        b.buy_sell = 2;
        b.open_close = 'C';
        b.user_id = 4712;
        AddOrder(b);
        ldb_order_info c = Order(1003);  // a superseded version
        c.row_kind = 0;
        AddOrder(c);
        ldb_order_info d = Trade(1004, 599, 15);  // a superseded row of status 15: kept, a trade
        d.row_kind = 0;
        AddOrder(d);
        ldb_order_info e = Order(1005);  // option 75.25 CE, book type 2, entered 12:00
        Put(e.instrument_name, "OPTCUR");
        e.strike_price = 752500000;
        Put(e.option_type, "CE");
        e.book_type = 2;
        // Two hours after the other orders, so a time window around 10:00 leaves it out.
        e.entry_time = ExchTime("17DEC2026", "12:00:00");
        AddOrder(e);
        ldb_order_info f = Order(1006, 9);  // statuses 9 and 10 are never written
        AddOrder(f);
        ldb_order_info g = Order(1007, 10);
        AddOrder(g);
        ldb_order_info h = Order(1008);  // EURINR, account CLI002, branch 8
        Put(h.symbol, "EURINR");
        Put(h.account_number, "CLI002");
        // Differs from the options' branch 7, which keeps the order out of an admin's run until
        // branch 8 is asked for.
        h.branch_number = 8;
        AddOrder(h);
    }
    // Trade numbers 501 to 506 cover the participant, the confirmed status and superseded rows.
    // Together with trade 599 from SeedOrders, the trade file holds seven candidates.
    void SeedTrades() {
        AddOrder(Trade(2001, 501));  // own participant empty
        // Status 17 is what the confirm criterion looks for, and this is the one row that has it.
        ldb_order_info b = Trade(2002, 502, 17);  // confirmed, give-up to PART1
        Put(b.participant_code, "PART1");
        AddOrder(b);
        ldb_order_info c = Trade(2003, 503);
        Put(c.participant_code, "BRK01");  // own broker: no give-up
        AddOrder(c);
        // Among superseded rows, statuses 14 to 16 are kept and others dropped: 504 and 505 are
        // written, 506 with status 12 is not.
        ldb_order_info d = Trade(2004, 504, 14);  // superseded row of status 14: kept
        d.row_kind = 0;
        AddOrder(d);
        ldb_order_info e = Trade(2005, 505, 16);
        e.row_kind = 0;
        AddOrder(e);
        ldb_order_info f = Trade(2006, 506, 12);
        f.row_kind = 0;
        AddOrder(f);
    }
};

// Orders and trades lie in the same store, so each case also shows that the other kind stays out
// of its file.
TEST_F(FilterTest, EachCriterionTakesTheRecordsItNames) {
    SeedOrders();
    SeedTrades();
    auto none = [](BACKUP_OPTIONS&, BACKUP_CATEGORY*, BackupSessionValues&) {};
    const int O = kCategoryOrder, T = kCategoryTrade;
    // Expected numbers follow the order of the store, which is why 599 comes before 501. A strike
    // that does not parse takes nothing instead of switching the criterion off. The last case ends
    // at 10:59:59: the trades' order entry at 10:00 would pass, so the empty result shows that the
    // fill time at 11:00 is what counts.
    const FilterCase cases[] = {
        {"everything", O, none, {"1001", "1002", "1005", "1008"}},
        {"pro for a dealer", O, [](auto& o, auto*, auto&) { Put(o.client_account, "Pro"); }, {"1002"}},
        {"all client for a dealer", O, [](auto& o, auto*, auto&) { Put(o.client_account, "All Client"); },
         {"1001", "1005", "1008"}},
        {"pro for an admin", O,
         [](auto& o, auto*, auto& s) {
             Put(o.client_account, "Pro");
             s.user_type = kUserTypeAdmin;
             // The blanks around the number must not stop it from matching user 4712.
             Put(o.user_id, " 4712 ");
         },
         {"1002"}},
        {"all client for an admin", O,
         [](auto& o, auto*, auto& s) {
             Put(o.client_account, "All Client");
             // For an admin the user and branch also apply. Order 1008 is a client's order but
             // belongs to branch 8, so it drops out here although a dealer gets it.
             s.user_type = kUserTypeAdmin;
         },
         {"1001", "1005"}},
        {"admin's user and branch", O,
         [](auto& o, auto*, auto& s) {
             s.user_type = kUserTypeAdmin;
             // User 4711 stays in force beside the new branch, and 1008 is the order that has
             // both.
             Put(o.branch_id, "8");
         },
         {"1008"}},
        {"one account", O, [](auto& o, auto*, auto&) { Put(o.client_account, "CLI002"); }, {"1008"}},
        {"symbol", O, [](auto& o, auto*, auto&) { Put(o.symbol, "EURINR"); }, {"1008"}},
        {"instrument", O, [](auto& o, auto*, auto&) { Put(o.instrument, "OPTCUR"); }, {"1005"}},
        {"option type", O, [](auto& o, auto*, auto&) { Put(o.option_type, "CE"); }, {"1005"}},
        {"option type XX takes all", O, [](auto& o, auto*, auto&) { Put(o.option_type, "XX"); },
         {"1001", "1002", "1005", "1008"}},
        {"strike 75.25", O, [](auto& o, auto*, auto&) { Put(o.strike, "75.25"); }, {"1005"}},
        {"strike that is no number", O, [](auto& o, auto*, auto&) { Put(o.strike, "75,25"); }, {}},
        {"expiry", O, [](auto& o, auto*, auto&) { Put(o.expiry, kExpiry); }, {"1001", "1002", "1005", "1008"}},
        {"another expiry", O, [](auto& o, auto*, auto&) { Put(o.expiry, "27DEC2026"); }, {}},
        {"book type 2", O, [](auto& o, auto*, auto&) { o.book_type = 2; }, {"1005"}},
        {"open buy only", O,
         [](auto&, auto* c, auto&) { c[kCategoryOrder].close_buy = c[kCategoryOrder].open_sell =
                                         c[kCategoryOrder].close_sell = 0; },
         {"1001", "1005", "1008"}},
        {"close sell only", O,
         [](auto&, auto* c, auto&) { c[kCategoryOrder].open_buy = c[kCategoryOrder].close_buy =
                                         c[kCategoryOrder].open_sell = 0; },
         {"1002"}},
        {"time bounds inclusive", O,
         [](auto& o, auto*, auto&) {
             // Start and end are the same second, so the orders entered exactly at 10:00:00 pass
             // only if both bounds are inclusive.
             o.start_time = ExchTime("17DEC2026", "10:00:00");
             o.end_time = ExchTime("17DEC2026", "10:00:00");
         },
         {"1001", "1002", "1008"}},
        {"order numbers inclusive", O,
         [](auto& o, auto*, auto&) {
             // 1003 and 1004 lie inside the range as well but still fail the row rules, so a
             // number range does not bring them back.
             o.order_number_from = 1002;
             o.order_number_to = 1005;
         },
         {"1002", "1005"}},
        {"order number from only", O, [](auto& o, auto*, auto&) { o.order_number_from = 1005; }, {"1005", "1008"}},
        {"trades: flag rule with 14 to 16", T, none, {"599", "501", "502", "503", "504", "505"}},
        {"give up to a participant", T,
         [](auto& o, auto* c, auto&) {
             // Give-up with a participant takes just that participant's trades. Without one, as in
             // the next case, it drops 503 alone, whose participant is the own broker, and keeps
             // trades with an empty participant.
             c[kCategoryTrade].extra_flag1 = 1;
             Put(o.participant, "PART1");
         },
         {"502"}},
        {"give up without participant", T, [](auto&, auto* c, auto&) { c[kCategoryTrade].extra_flag1 = 1; },
         {"599", "501", "502", "504", "505"}},
        {"confirm", T, [](auto&, auto* c, auto&) { c[kCategoryTrade].extra_flag2 = 1; }, {"502"}},
        {"trade numbers inclusive", T,
         [](auto& o, auto*, auto&) {
             // Both ends belong to the range, so 502 and 503 are written.
             o.trade_number_from = 502;
             o.trade_number_to = 503;
         },
         {"502", "503"}},
        {"trade time bounds", T,
         [](auto& o, auto*, auto&) { o.end_time = ExchTime("17DEC2026", "10:59:59"); },
         {}},
    };
    // Saved once so that each case starts from the same state and the order of the table does not
    // matter.
    const BACKUP_OPTIONS baseOptions = options;
    const BackupSessionValues baseSession = link.session;
    for (const FilterCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        options = baseOptions;
        link.session = baseSession;
        // Comes before the change, because several cases switch off sides or set extra flags in
        // the category that this call resets.
        SelectOnly(fc.category);
        fc.change(options, categories, link.session);
        const int code = Run();
        const std::string file = fc.category == O ? "ORDERCD.TXT" : "TRADECD.TXT";
        // An empty expectation asks for the code of no orders or no trades; the file is then
        // emptied, so its list of first columns is empty too.
        EXPECT_EQ(code, fc.expected.empty() ? (fc.category == O ? kBackupNoOrders : kBackupNoTrades) : kBackupDone);
        EXPECT_EQ(FirstColumns(file), fc.expected);
    }
}

// The three runs write the same file. Each replaces the earlier content, so the normal run no
// longer holds 3001 and the auction run no longer holds 1001.
TEST_F(FilterTest, AuctionRecordsFollowTheNormalOnesAndTheMarketTypeChoosesThem) {
    AddOrder(Order(1001));
    ldb_order_info a = Order(3001);
    // Series GS matches the auction contract that SetUp adds.
    Put(a.series, "GS");
    a.book_type = 7;
    AddAuction(a);
    SelectOnly(kCategoryOrder);
    EXPECT_EQ(Run(CFOOnlineBackup::kMarketAll), kBackupDone);
    EXPECT_EQ(FirstColumns("ORDERCD.TXT"), (Strings{"1001", "3001"}));
    EXPECT_EQ(Run(CFOOnlineBackup::kMarketNormal), kBackupDone);
    EXPECT_EQ(FirstColumns("ORDERCD.TXT"), (Strings{"1001"}));
    EXPECT_EQ(Run(CFOOnlineBackup::kMarketAuction), kBackupDone);
    EXPECT_EQ(FirstColumns("ORDERCD.TXT"), (Strings{"3001"}));
}

// Six spreads go in and three come out: 4003 has no contract for leg 2, 4004 is superseded, and
// 4005 is kept by its status but is no order.
TEST_F(FilterTest, SpreadCriteriaMatchAnyLegAndAMissingLegContractLeavesOnlyThatSpreadOut) {
    AddSpread(Spread(4001));
    ldb_spd_order_info three = Spread(4002, 3);
    AddSpread(three);
    ldb_spd_order_info lost = Spread(4003);
    Put(lost.leg2_symbol, "GBPINR");  // no such contract
    AddSpread(lost);
    ldb_spd_order_info old = Spread(4004);
    old.current_flag = 0;
    AddSpread(old);
    ldb_spd_order_info kept = Spread(4005);
    kept.current_flag = 0;
    kept.activity = 14;  // kept, but no order: not written
    AddSpread(kept);
    // Stored after the spread without a contract, so its presence in the file shows that the run
    // went on past the failure.
    AddSpread(Spread(4006));
    SelectOnly(kCategorySpread);
    EXPECT_EQ(Run(), kBackupDone);
    auto orderNumbers = [&] {
        Strings out;
        std::istringstream in(Read("SPREADCD.TXT"));
        std::string line;
        while (std::getline(in, line)) {
            // The order number of a spread line sits in the 16 characters from offset 3, padded on
            // the left, so FirstColumns does not serve here.
            std::string n = line.substr(3, 16);
            out.push_back(n.substr(n.find_first_not_of(' ')));
        }
        return out;
    };
    EXPECT_EQ(orderNumbers(), (Strings{"4001", "4002", "4006"}));
    // The spread left out is reported once in the link's log by its number, while the run still
    // answers done.
    ASSERT_EQ(link.log.size(), 1u);
    EXPECT_NE(link.log[0].find("4003"), std::string::npos);
    // The symbol is compared as a beginning, so EUR finds EURINR in leg 2 although leg 1 is
    // USDINR.
    Put(options.symbol, "EUR");  // a beginning of leg 2's symbol
    EXPECT_EQ(Run(), kBackupDone);
    EXPECT_EQ(orderNumbers(), (Strings{"4001", "4002", "4006"}));
    Put(options.symbol, "");
    // The two-leg records also carry 75.25 in their unused leg 3. That 4001 and 4006 stay out
    // shows that legs beyond order_kind are not compared.
    Put(options.strike, "75.25");  // leg 3 of the three-leg order
    EXPECT_EQ(Run(), kBackupDone);
    EXPECT_EQ(orderNumbers(), (Strings{"4002"}));
    Put(options.strike, "");
    // Equal bounds take exactly one spread, so both ends are inclusive.
    options.spread_number_from = 4002;
    options.spread_number_to = 4002;
    EXPECT_EQ(Run(), kBackupDone);
    EXPECT_EQ(orderNumbers(), (Strings{"4002"}));
}

class ResultTest : public BackupTest {};

// The store stays empty. Each step puts right the cause of the code before it, so the next check
// is the one that answers.
TEST_F(ResultTest, ChecksBeforeTheDatabase) {
    EXPECT_EQ(Run(), kBackupNothingSelected);
    // The same empty selection has a code of its own for member type 3.
    link.session.member_type = 3;
    EXPECT_EQ(Run(), kBackupNothingSelectedMemberType3);
    SelectOnly(kCategoryOrder);
    // The category is still included; without a side it could match nothing, and the run says so
    // with a separate code.
    categories[kCategoryOrder].open_buy = categories[kCategoryOrder].close_buy =
        categories[kCategoryOrder].open_sell = categories[kCategoryOrder].close_sell = 0;
    EXPECT_EQ(Run(), kBackupNoSides);
    SelectOnly(kCategoryTrade);
    // The database is neither open nor can it be opened, so the attempt to open it fails as well.
    link.dbOpen = link.opens = false;
    EXPECT_EQ(Run(), kBackupDbNotOpen);
    EXPECT_EQ(link.messages.front(), "Error while opening  Individual database");
    // The run ended before touching the destination, so no empty file is left behind.
    EXPECT_FALSE(Exists("TRADECD.TXT"));
}

// The store holds no records, so each category comes out empty by itself. An interactive run shows
// one box and empties the old file; a silent run does neither.
TEST_F(ResultTest, AnEmptyCategoryAloneEndsTheRunWithItsCodeAndEmptiesItsFile) {
    struct Case {
        int category;
        int code;
        const char* file;
        const char* message;
    } cases[] = {
        {kCategoryOrder, kBackupNoOrders, "ORDERCD.TXT",
         "No order satisfies given parameters. Not creating backup for orders."},
        {kCategoryTrade, kBackupNoTrades, "TRADECD.TXT",
         "No trade satisfies given parameters. Not creating backup for trades."},
        {kCategorySpread, kBackupNoSpreads, "SPREADCD.TXT",
         "No spread satisfies given parameters. Not creating backup for spread."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Old content is needed to tell an emptied file from one that was never touched.
        Write(c.file, "old\n");
        link.messages.clear();
        SelectOnly(c.category);
        EXPECT_EQ(Run(), c.code);
        EXPECT_EQ(link.messages, Strings{c.message});
        EXPECT_EQ(Read(c.file), "");
        // A timer run shows nothing and leaves the file as it was.
        Write(c.file, "old\n");
        link.messages.clear();
        silent = 1;
        EXPECT_EQ(Run(), c.code);
        EXPECT_TRUE(link.messages.empty());
        EXPECT_EQ(Read(c.file), "old\n");
        // Put back so that the next category starts with an interactive run again.
        silent = 0;
    }
}

// The empty order category is reported and its file emptied, but it does not stop the trades, and
// the result is that of the category that had records.
TEST_F(ResultTest, NoOrdersBesideTradesCopiesTheTradesAndAnswersDone) {
    AddOrder(Trade(2001, 501));
    SelectOnly(kCategoryOrder);
    // Copies the include flag and the four sides, so both categories are selected alike.
    categories[kCategoryTrade] = categories[kCategoryOrder];
    Write("ORDERCD.TXT", "old\n");
    EXPECT_EQ(Run(), kBackupDone);
    EXPECT_EQ(link.messages, Strings{"No order satisfies given parameters. Not creating backup for orders."});
    EXPECT_EQ(Read("ORDERCD.TXT"), "");
    EXPECT_EQ(FirstColumns("TRADECD.TXT"), Strings{"501"});
    // Both empty: the last category's code.
    options.end_time = 0;
    // An end time of 0 lies before the order's entry and the trade's fill, so the trade is now
    // left out too.
    EXPECT_EQ(Run(), kBackupNoTrades);
}

// Free space must be strictly greater than what is needed. For an old file of 300 bytes and 300
// bytes of new lines, 600 free bytes end the run and 601 let it finish.
TEST_F(ResultTest, FreeSpaceNotAboveWhatTheNewFilesNeedEndsWith49AndKeepsTheOldFiles) {
    AddOrder(Order(1001));
    SelectOnly(kCategoryOrder);
    ASSERT_EQ(Run(), kBackupDone);
    const std::string before = Read("ORDERCD.TXT");
    // A timer run needs the old file and the new lines together.
    silent = 1;
    link.freeBytes = before.size() * 2;
    EXPECT_EQ(Run(), kBackupDiskFull);
    EXPECT_EQ(Read("ORDERCD.TXT"), before);
    link.freeBytes = before.size() * 2 + 1;
    EXPECT_EQ(Run(), kBackupDone);
    // The silent run added its lines to the old content instead of replacing it, so the same order
    // now stands there twice.
    EXPECT_EQ(Read("ORDERCD.TXT"), before + before);
    // The destination's file system and the work folder's were asked.
    bool askedWork = false, askedDestination = false;
    // The list covers the runs so far, so it is searched for the two folders without relying on
    // the order of the questions.
    for (const std::string& p : link.freeAsked) {
        askedWork |= p == "D:\\VranCDData-QWX\\";
        askedDestination |= p == "D:\\Backup\\";
    }
    EXPECT_TRUE(askedWork);
    EXPECT_TRUE(askedDestination);
    // No room for the temporary lines in the work folder.
    silent = 0;
    // Ten bytes are less than a single order line, so the run fails before it reaches the
    // destination and the file keeps both copies.
    link.freeBytes = 10;
    EXPECT_EQ(Run(), kBackupDiskFull);
    EXPECT_EQ(Read("ORDERCD.TXT"), before + before);
}

// One record per category is stored, so no run can end early with a code for no records.
TEST_F(ResultTest, ADestinationThatCannotBeWrittenGivesTheCategorysCode) {
    AddOrder(Order(1001));
    AddOrder(Trade(2001, 501));
    AddSpread(Spread(4001));
    const struct {
        int category;
        int code;
        const char* file;
    } cases[] = {{kCategoryOrder, kBackupOrderFileUnwritable, "ORDERCD.TXT"},
                 {kCategoryTrade, kBackupTradeFileUnwritable, "TRADECD.TXT"},
                 {kCategorySpread, kBackupSpreadFileUnwritable, "SPREADCD.TXT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A folder in the file's place cannot be opened or replaced as a file, and this works even
        // for a user whom file permissions do not stop.
        std::filesystem::create_directory(Destination(c.file));  // a folder of the file's name
        SelectOnly(c.category);
        EXPECT_EQ(Run(), c.code);
        // Removes just an empty folder, so it also shows that the run put nothing inside.
        std::filesystem::remove(Destination(c.file));
    }
}

// Free space looks sufficient beforehand here; it is the write itself that fails. The size limit
// is set in a child process, so the test process can go on writing files normally.
TEST_F(ResultTest, AFileSystemThatRunsOutOfRoomEndsWith49AndLeavesTheOldFileWhole) {
    for (int i = 0; i < 20; ++i) AddOrder(Order(1001 + i));
    SelectOnly(kCategoryOrder);
    ASSERT_EQ(Run(), kBackupDone);
    const std::string before = Read("ORDERCD.TXT");
    // A timer run adds the lines again; the child may write files only up to
    // a little more than the old file.
    silent = 1;
    // Buffered output would otherwise be copied into the child by fork and could appear twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process. Ignored, it lets the write fail with an error
        // that the engine can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The new whole file would hold the 20 old lines and the 20 new ones, about twice the old
        // size, so 100 spare bytes cannot be enough.
        const rlimit limit{before.size() + 100, before.size() + 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Leaves without running destructors or exit handlers, so the child does not remove the
        // folders and databases the parent still uses. The result code travels as the exit status.
        _exit(Run());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a child that returned a code from one that was ended by a signal, for which the exit
    // status means nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kBackupDiskFull);
    EXPECT_EQ(Read("ORDERCD.TXT"), before);
    // The half-written temporary beside the destination has to be gone after the failure too.
    EXPECT_FALSE(Exists("ORDERCD.TXT.tmp"));
}

// Stands for an earlier run that was cut off. Its piece must neither stay behind nor find its way
// into the new file.
TEST_F(ResultTest, ALeftoverTemporaryIsRemovedByTheNextRun) {
    AddOrder(Order(1001));
    Write("ORDERCD.TXT.tmp", "a piece");
    SelectOnly(kCategoryOrder);
    EXPECT_EQ(Run(), kBackupDone);
    EXPECT_FALSE(Exists("ORDERCD.TXT.tmp"));
    EXPECT_EQ(FirstColumns("ORDERCD.TXT"), Strings{"1001"});
}

class FileNameTest : public BackupTest {};

// The date comes from the link's clock, which SetUp puts on 17 December 2026.
TEST_F(FileNameTest, TheDateGoesBeforeTheFirstTxtWhateverItsCase) {
    CFOOnlineBackup engine(&link);
    EXPECT_EQ(engine.MakeBackupFileName("ORDERCD.TXT", ""), "ORDERCD_17Dec2026.TXT");
    EXPECT_EQ(engine.MakeBackupFileName("orders.txt", ""), "orders_17Dec2026.txt");
    // Without an extension the name gets the date and then .TXT.
    EXPECT_EQ(engine.MakeBackupFileName("orders", ""), "orders_17Dec2026.TXT");
    // The first .TXT is the one that counts, so the second stays at the end. The folder is joined
    // with a backslash, and the next case shows that one already there is not doubled.
    EXPECT_EQ(engine.MakeBackupFileName("a.TXT.TXT", "D:\\Backup"), "D:\\Backup\\a_17Dec2026.TXT.TXT");
    EXPECT_EQ(engine.MakeBackupFileName("ORDERCD.TXT", "D:\\Backup\\"), "D:\\Backup\\ORDERCD_17Dec2026.TXT");
}

// The answer is 0 when the resolved file exists and 2 when it does not yet; other values mean that
// the path cannot be used.
TEST_F(FileNameTest, ResolvedPathsAndTheirAnswers) {
    CFOOnlineBackup engine(&link);
    SelectOnly(kCategoryOrder);
    std::string withSlash = "D:\\Backup\\", without = "D:\\Backup";
    EXPECT_EQ(engine.ResolveBackupPath(kCategoryOrder, withSlash, categories), 2);
    EXPECT_EQ(engine.ResolveBackupPath(kCategoryOrder, without, categories), 2);
    EXPECT_EQ(withSlash, "D:\\Backup\\ORDERCD.TXT");
    EXPECT_EQ(without, withSlash);
    // The name differs from ORDERCD.TXT in case alone, and the existing file must still be found,
    // as on Windows.
    Write("ordercd.txt", "x\n");  // found whatever its case
    std::string again = "D:\\Backup";
    EXPECT_EQ(engine.ResolveBackupPath(kCategoryOrder, again, categories), 0);
    engine.SetAppendDate(1);
    // A file name set in the category replaces the default one, and the date goes into it in the
    // same way.
    categories[kCategoryOrder].file_name = "orders.txt";
    std::string dated = "D:\\Backup";
    engine.ResolveBackupPath(kCategoryOrder, dated, categories);
    EXPECT_EQ(dated, "D:\\Backup\\orders_17Dec2026.txt");
    // Paths the drive map refuses.
    for (const char* refused : {"Q:\\Backup", "D:\\..\\..\\etc"}) {
        // Drive Q has no mapping, and the second path would climb out of the folder that stands
        // for drive D.
        std::string path = refused;
        const int r = engine.ResolveBackupPath(kCategoryOrder, path, categories);
        EXPECT_NE(r, 0) << refused;
        EXPECT_NE(r, 2) << refused;
    }
    // The drive is mapped but the folder does not exist. That differs from an absent file in an
    // existing folder, so 2 is not the answer either.
    std::string missing = "D:\\NoSuchFolder";
    const int r = engine.ResolveBackupPath(kCategoryOrder, missing, categories);
    EXPECT_NE(r, 0);
    EXPECT_NE(r, 2);
}

TEST_F(FileNameTest, AnAppendDateRunWritesTheDatedFile) {
    AddOrder(Order(1001));
    SelectOnly(kCategoryOrder);
    appendDate = 1;
    EXPECT_EQ(Run(), kBackupDone);
    EXPECT_EQ(FirstColumns("ORDERCD_17Dec2026.TXT"), Strings{"1001"});
    // The plain name must not appear beside the dated one, so a dated run leaves an undated backup
    // alone.
    EXPECT_FALSE(Exists("ORDERCD.TXT"));
}

}  // namespace
}  // namespace bktest
