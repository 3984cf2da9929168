// The definitions store on a test database: the definition file both ways,
// the rebuild rules, each request of WM_MW_STORE, the composition row of
// WM_VIEW_REQUEST, the save modes and the four stored broadcasts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "marketwatch/WatchRows.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/registry/Registry.h"
#include "platform/sys/FileHook.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "runtime/MarketWatchNumbers.h"
#include "test-support/TempFolder.h"
#include "ui/CGridCtrl.h"

namespace mwtest {
namespace {

// The expected file names in the tests spell this number out ("MW-1234CD.dat"), so the two must
// change together.
constexpr int kUser = 1234;

// Runs the store against the family test database, with the registry and drive D redirected to
// temporary folders. The watch list lives in the globals MarketWatchEntries and MarketWatchNames,
// outside the fixture, so SetUp copies both and TearDown puts them back; without that, one test's
// list would leak into the next.
class StoreTest : public familytest::FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registry.path);
        platform::SetDriveMap({{'D', drive.path}});
        // Two bytes are copied: the drive letter and its terminating null.
        std::memcpy(session.GetConfig(0).m_Current.LogDrive, "D", 2);
        std::memcpy(session.GetConfig(1).m_Current.LogDrive, "D", 2);
        session.m_pDatabase = &db_;
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_UserId = kUser;
        session.GetMarketSession(0).m_UserId = kUser;
        savedEntries = MarketWatchEntries;
        savedNames = MarketWatchNames;
        // Tests start with watch 1 listed with a count of 3; those that need another list call
        // List again.
        List({{1, 3}});
    }
    void TearDown() override {
        MarketWatchEntries = savedEntries;
        MarketWatchNames = savedNames;
        platform::ResetDriveMap();
        platform::SetRegistryFolder(savedRegistry);
        FamilyTest::TearDown();
    }
    // Fills both globals with five slots, where {0, -1} and an empty name stand for an unused
    // slot. Each entry is the watch number followed by its row count, and a negative number marks
    // a closed watch. At most five watches may be passed, since the slots are indexed without a
    // check.
    static void List(const std::vector<MARKET_WATCH_ENTRY>& watches) {
        MarketWatchEntries.assign(5, MARKET_WATCH_ENTRY{0, -1});
        MarketWatchNames.assign(5, "");
        for (size_t i = 0; i < watches.size(); ++i) {
            MarketWatchEntries[i] = watches[i];
            MarketWatchNames[i] = "MW" + std::to_string(watches[i][0]);
        }
    }
    // Turns the store's "D:\\..." path into the path on disk through the drive map, so that
    // standard streams and std::filesystem can open the same file the store uses.
    std::string NativeFile(int market) {
        std::string native;
        platform::ResolvePath(store.DefinitionFilePath(market, false), native);
        return native;
    }
    // The folder has to exist first, because an ofstream does not create it. Binary mode keeps the
    // line feeds as given, and the temporary stream closes at the end of the statement, so the
    // text is on disk before the store reads it.
    void WriteFile(const std::string& text) {
        platform::CreateFolderTree(CUtility::GetPath(1, 13));
        std::ofstream(NativeFile(1), std::ios::binary) << text;
    }
    // A file that is missing reads as an empty string.
    std::string ReadFile(int market) {
        std::ifstream in(NativeFile(market), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // One contract of each sort that the definition file can name: security 1001, spread pair
    // 4711/4712 and asset 12. Rows that name another token, such as 9999, are meant to be refused
    // by the load.
    void AddContracts() {
        ldb_security_info c{};
        c.token = 1001;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
        ldb_spdcontract_info s{};
        s.leg1_token = 4711;
        s.leg2_token = 4712;
        ASSERT_EQ(Add(-1, REC_COM_SPDCONTRACT, s), 0);
        ldb_asset_info a{};
        a.asset_token = 12;
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    }
    // The call's own answer is not looked at, so the tests judge by the rows alone. Passing -1
    // reads the rows of a deleted watch.
    std::vector<ldb_watch_composition> Watch(int16_t watch) {
        std::vector<ldb_watch_composition> rows;
        db_.ReadWatchComposition(watch, rows, 1, 600);
        return rows;
    }
    // The list is stored as number, count and name: the entry {1, 3} named "MW1" reads "1,3,MW1".
    std::string PaneInfo(int market = 1) {
        std::string text;
        CAppRegistry().GetUserValue("PaneInfo", text, market);
        return text;
    }

    testsupport::TempFolder registry{"mwreg"};
    testsupport::TempFolder drive{"mwdrive"};
    std::string savedRegistry;
    std::vector<MARKET_WATCH_ENTRY> savedEntries;
    std::vector<std::string> savedNames;
    CAppSession session;
    // The store is built on the session, so it must be declared after it; members are destroyed in
    // reverse order, which also lets the store go first.
    CMktWatchDBHandler store{session};
};

// The second argument picks the name for reading. With a dealer logged on, reading goes to the
// dealer's file (77) while writing stays with the user's own (1234), so a dealer session does not
// write over the file it reads.
TEST_F(StoreTest, TheFileIsNamedForTheUserAndMarketAndTheDealerWhenRead) {
    EXPECT_EQ(store.DefinitionFilePath(1, false), "D:\\VranCDData-QWX\\MWBackup\\MW-1234CD.dat");
    EXPECT_EQ(store.DefinitionFilePath(0, false), "D:\\VranCDData-QWX\\MWBackup\\MW-1234.dat");
    session.GetMarketSession(1).m_DealerUserType = 2;
    session.GetMarketSession(1).m_DealerId = 77;
    EXPECT_EQ(store.DefinitionFilePath(1, true), "D:\\VranCDData-QWX\\MWBackup\\MW-77CD.dat");
    EXPECT_EQ(store.DefinitionFilePath(1, false), "D:\\VranCDData-QWX\\MWBackup\\MW-1234CD.dat");
}

// A version 101 line holds watch, row, kind, token, second token and flag. This version 100 line
// also has six fields, but in another order: the leading 9 shows up in none of the values checked,
// 0 is the row, 5 the kind, and the tokens come last. The stored row must still end up with a flag
// of 1.
TEST_F(StoreTest, AVersion100SpreadRowLoadsWithItsFlag) {
    AddContracts();
    WriteFile("KorvexMW\t100\n9\t1\t0\t5\t4711\t4712\n");
    store.LoadMWFile();
    const auto rows = Watch(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].entry_number, 0);
    EXPECT_EQ(rows[0].entry_type, 5);
    EXPECT_EQ(rows[0].token, 4711);
    EXPECT_EQ(rows[0].first_value, 4712);
    EXPECT_EQ(rows[0].second_value, 1);
}

// Each refused line breaks one rule and is otherwise well formed where it can be, so a rule that
// stops working shows as a fourth row. The save then has to give back the three accepted rows in
// canonical form.
TEST_F(StoreTest, OnlyValidRowsOfKnownContractsLoadAndSavingWritesThemBack) {
    AddContracts();
    WriteFile(
        "KorvexMW\t101\n"
        "1\t0\t1\t1001\t0\t0\n"
        "1\t1\t5\t4711\t4712\t2\n"
        "1\t2\t6\t12\t99\t0\n"       // an asset: its second token is dropped
        "1\t3\t8\t1001\t0\t0\n"      // kind 8
        "1\t501\t1\t1001\t0\t0\n"    // row 501
        "1\t4\t5\t4711\t4712\t4\n"   // flag 4
        "2\t0\t1\t1001\t0\t0\n"      // watch 2 is not listed
        "1\t5\t1\t9999\t0\t0\n"      // unknown contract
        "1\t6\t1\n"                  // not six integers
        "1\t7\t1\t1001\t0\t0 and more\n"
        "garbage\n");
    store.LoadMWFile();
    const auto rows = Watch(1);
    // Rows 0, 1 and 2 are left; the line with text after its sixth integer is refused as a whole,
    // not cut short.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].entry_type, 6);
    EXPECT_EQ(rows[2].first_value, 0);

    EXPECT_EQ(store.SaveMWFile(1), 1);
    // The asset row comes back with 0 where the file had 99, so a load followed by a save
    // normalises the file.
    EXPECT_EQ(ReadFile(1), "KorvexMW\t101\n1\t0\t1\t1001\t0\t0\n1\t1\t5\t4711\t4712\t2\n1\t2\t6\t12\t0\t0\n");
    EXPECT_TRUE(platform::IsReadOnly(store.DefinitionFilePath(1, false)));
    EXPECT_EQ(store.SaveMWFile(1), 1);  // read-only is no obstacle to the store itself

    // A marked (closed) watch keeps its rows in the file: it can be opened again after a rebuild.
    List({{-1, 3}});
    EXPECT_EQ(store.SaveMWFile(1), 1);
    EXPECT_EQ(ReadFile(1), "KorvexMW\t101\n1\t0\t1\t1001\t0\t0\n1\t1\t5\t4711\t4712\t2\n1\t2\t6\t12\t0\t0\n");
}

// The 255 x's make up one piece, which is not a row and is dropped. Reading resumes at
// "1\t0\t1\t1001", which is row 0. The asset line ends the file without a line feed and must still
// count as row 1.
TEST_F(StoreTest, LinesAreReadInPiecesOf255AndTheLastNeedsNoLineFeed) {
    AddContracts();
    // The tail after 255 characters of a long line reads as a line of its own.
    WriteFile("KorvexMW\t101\n" + std::string(255, 'x') + "1\t0\t1\t1001\t0\t0\n1\t1\t6\t12\t0\t0");
    store.LoadMWFile();
    const auto rows = Watch(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].token, 1001);
    EXPECT_EQ(rows[1].token, 12);
}

// The rows below the header are valid and their contract is known, so an empty watch can be put
// down to the header alone. The empty text covers a file with no header.
TEST_F(StoreTest, AForeignHeaderOrVersionLoadsNothing) {
    AddContracts();
    for (const char* text : {"OtherMW\t101\n1\t0\t1\t1001\t0\t0\n", "KorvexMW\t102\n1\t0\t1\t1001\t0\t0\n", ""}) {
        WriteFile(text);
        store.LoadMWFile();
        EXPECT_TRUE(Watch(1).empty()) << text;
    }
}

// Goes through three starts on the same database: nothing stored, a stored copy that agrees with
// the list, and a dealer logon on top of that same copy.
TEST_F(StoreTest, AFirstStartRebuildsAndAConsistentCopyIsLeftStanding) {
    List({});
    store.PrepareStore();  // no list stored: "1,0,MW1" and the blank records
    EXPECT_EQ(PaneInfo(), "1,0,MW1");
    EXPECT_EQ(MarketWatchEntries[0], (MARKET_WATCH_ENTRY{1, 0}));
    EXPECT_EQ(All<ldb_watch_record>(1, REC_USR_WATCH_RECORD).size(), 500u);
    EXPECT_EQ(All<ldb_watch_composition>(1, REC_USR_WATCH_COMPOSITION).size(), 1000u);  // two slots of 500

    AddContracts();
    // The fields run watch, row, token, kind, padding, second token, flag. This row takes the
    // place of the placeholder at row 0.
    ldb_watch_composition row{1, 0, 1001, 1, {}, 0, 0};
    int16_t status = 0;
    db_.UpdateWatchComposition(1, 0, &row, &status, 1, 1);
    ldb_watch_record record{};
    record.token = 1001;
    record.entry_type = 1;
    db_.WriteWatchRecord(1001, 1, 0, &record, 1, 1);
    // The count in the list must match the one row just stored, and it has to reach the registry
    // before PrepareStore runs. Row, record and list then agree, which is the case that is left
    // standing.
    CUtility::SetMarketWatchEntry(1, 1);
    CMktWatchDBHandler::WriteWatchList(1);
    store.PrepareStore();
    EXPECT_EQ(All<ldb_watch_record>(1, REC_USR_WATCH_RECORD).size(), 500u);  // nothing rebuilt
    // The size alone would not tell, as a rebuild also yields 500 records; the surviving token
    // shows that the rows were not replaced.
    EXPECT_EQ(Watch(1).at(0).token, 1001);

    // A dealer logon always rebuilds.
    session.GetMarketSession(1).m_DealerUserType = 1;
    store.PrepareStore();
    EXPECT_EQ(All<ldb_watch_record>(1, REC_USR_WATCH_RECORD).size(), 500u);
    EXPECT_EQ(Watch(1).at(0).token, -1);  // a placeholder again: no file to load
}

// Adds a real grid, because OnStoreRows takes the rows to store from a grid and not from the
// request. The parent window stays hidden and exists to own the grid.
class StoreRowsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        parent.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        font.CreatePointFont(80, "Arial");
        grid = std::make_unique<CGridCtrl>(CRect(0, 0, 600, 400), &parent, 100, WS_CHILD, 11, 36, &font, RGB(0, 0, 0),
                                           RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 160), "", 0);
        // Row writes slots 0, 1, 2 and 4, so five slots are the least that will do.
        grid->SetRowDataSlots(5);
    }
    // The grid is a child of the parent window and goes before it; the base comes last because the
    // store and database belong to it.
    void TearDown() override {
        grid.reset();
        parent.DestroyWindow();
        StoreTest::TearDown();
    }
    // Slot 0 holds the token, 1 the kind, 2 the second token and 4 the flag; slot 3 is left alone.
    // The text in column 15 is the last price, stored as a whole number: "83.2500" becomes
    // 832500000.
    void Row(int r, int32_t token, int kind, int32_t second = 0, int32_t flag = 0) {
        grid->SetRowData(r, token, 0);
        grid->SetRowData(r, kind, 1);
        grid->SetRowData(r, second, 2);
        grid->SetRowData(r, flag, 4);
        grid->SetCellText(r, 0, "FUTCUR", 0);
        grid->SetCellText(r, 1, "USDINR", 0);
        grid->SetCellText(r, 15, "83.2500", 0);
    }
    // Fills the request by position and calls the handler directly, without a window message. The
    // market defaults to 1, the fixture's current one.
    LRESULT Store(int first, int last, int watch, int mark, int save, int del, int reload, int16_t market = 1) {
        MW_STORE_REQUEST q{first, last, watch, mark, save, del, reload, market};
        return store.OnStoreRows(q, grid.get());
    }
    CWnd parent;
    CFont font;
    std::unique_ptr<CGridCtrl> grid;
};

// Contracts stand at rows 0, 2 and 4, with gaps between them, and the request runs on to row 10.
// The gaps are stored as well, so that each row keeps its position in the watch.
TEST_F(StoreRowsTest, RowsAreClippedToTheLastContractAndTheWatchCounted) {
    Row(0, 1001, 1);
    Row(2, 4711, 5, 4712, 3);
    Row(4, 1003, 1);
    EXPECT_EQ(Store(0, 10, 1, 0, 0, 0, 0), 1);
    const auto rows = Watch(1);
    ASSERT_EQ(rows.size(), 5u);  // positions 0 to 4 only
    EXPECT_EQ(rows[1].token, 0);
    EXPECT_EQ(rows[1].entry_type, -1);
    EXPECT_EQ(rows[2].first_value, 4712);
    EXPECT_EQ(rows[2].second_value, 3);
    // The count is 5, the positions up to the last contract, and not the 3 contracts.
    EXPECT_EQ(MarketWatchEntries[0], (MARKET_WATCH_ENTRY{1, 5}));
    EXPECT_EQ(PaneInfo(), "1,5,MW1");
    EXPECT_EQ(All<ldb_watch_record>(1, REC_USR_WATCH_RECORD).size(), 0u);  // neither mark nor save

    // First above last: the two are swapped.
    Row(1, 1002, 1);
    // Taken as given, 3 to 1 would be an empty range; swapped, it covers row 1, where the new
    // contract stands.
    EXPECT_EQ(Store(3, 1, 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(Watch(1).at(1).token, 1002);
}

// Marking and saving are separate flags of the request, so each gets its own call. The asset row
// (kind 6) is there to show that marking skips it when it writes values.
TEST_F(StoreRowsTest, MarkStoresTheRowsValuesAndClosesTheWatchSaveWritesTheOtherMarketsFile) {
    Row(0, 1001, 1);
    Row(1, 12, 6);
    EXPECT_EQ(Store(0, 1, 1, 1, 0, 0, 0), 1);
    EXPECT_EQ(MarketWatchEntries[0], (MARKET_WATCH_ENTRY{-1, 3}));  // negated, count left
    const auto records = All<ldb_watch_record>(1, REC_USR_WATCH_RECORD);
    ASSERT_EQ(records.size(), 1u);  // not for the asset row
    EXPECT_EQ(records[0].token, 1001);
    // At most seven bytes are taken from the fixed-size field, so the comparison does not run past
    // it if no null follows the six letters.
    EXPECT_STREQ(std::string(records[0].instrument_name, 7).c_str(), "FUTCUR");
    EXPECT_EQ(records[0].row_numbers_48[4], 832500000);  // the last price times 10^7

    // The mark left the watch as -1, so it is listed again before the save is tried.
    List({{1, 3}});
    EXPECT_FALSE(platform::FileExists(store.DefinitionFilePath(0, false)));
    EXPECT_EQ(Store(0, 1, 1, 0, 1, 0, 0, 0), 1);  // market 0 is not the current one
    EXPECT_TRUE(platform::FileExists(store.DefinitionFilePath(0, false)));
}

// A row's values saved from the watch's rows are those their texts show:
// the same record as from the same texts typed into the grid's own cells.
TEST_F(StoreRowsTest, ValuesHeldByTheRowsAreSavedAsTheirTextsShowThem) {
    using namespace mwcol;
    // The grid is given a pointer to this local object, which is why the source is taken away
    // again at the end of the test, before the object goes.
    CWatchRows rows;
    grid->SetRowSource(&rows);
    grid->SetRowData(0, 1001, 0);
    grid->SetRowData(0, 1, 1);
    grid->SetRowData(1, 4711, 0);
    grid->SetRowData(1, 5, 1);  // a spread pair
    grid->SetRowData(1, 4712, 2);
    for (int r : {0, 1}) {
        rows.SetKeyText(r, kInstrument, "FUTCUR");
        rows.SetKeyText(r, kSymbol, "USDINR");
        rows.SetText(r, kExpiry, "26DEC2026");
        rows.SetPrice(r, kStrike, 832512500, 2);  // a tie at two decimals
        rows.SetText(r, kOptionType, "CE");
        rows.SetInteger(r, kBuyVolume, 1500);
        rows.SetPrice(r, kBuyPrice, 832512345, 4);
        rows.SetPrice(r, kSellPrice, -832519999, 4);
        rows.SetInteger(r, kSellVolume, -7);
        rows.SetPrice(r, kLtp, 832515000, -1);  // the row's default: shown at two
        rows.SetNumber(r, kSpread, 0.0125, 4);
        rows.SetText(r, kMoney, "OTM");
        rows.SetInteger(r, kTraded, 2147483647);
        rows.SetText(r, kLtpIndicator, "-");
        rows.SetNumber(r, kPercent, 1.005, 2);  // below the tie as a double
        rows.SetPrice(r, kChange, 1234567, 3);
        rows.SetInteger(r, kContractOi, 42);
        rows.SetPrice(r, kHigh, 2147483647, 6);
        rows.SetPrice(r, kLow, 5, 0);
        rows.SetNumber(r, kCc, 7.1234567, 2);
    }
    rows.SetText(0, kSpread, "");  // an empty spread is saved as none
    // First pass: the values still sit in the row source as numbers with their decimals.
    ASSERT_EQ(Store(0, 1, 1, 1, 0, 0, 0), 1);
    const auto fromRows = All<ldb_watch_record>(1, REC_USR_WATCH_RECORD);
    ASSERT_EQ(fromRows.size(), 2u);

    // Copies what the grid shows into its own cells, so that the second pass has nothing but text
    // to work from.
    for (int r : {0, 1})
        for (int c = 0; c < kCount; ++c) grid->SetCellText(r, c, grid->GetCellText(r, c).c_str(), 0);
    // If the row source still held a value, both passes would read the same numbers and the
    // comparison would prove nothing.
    for (int r : {0, 1})
        for (int c = 0; c < kCount; ++c) ASSERT_EQ(rows.Held(r, c), nullptr);  // the grid's own texts now
    ASSERT_EQ(Store(0, 1, 1, 1, 0, 0, 0), 1);
    const auto fromTexts = All<ldb_watch_record>(1, REC_USR_WATCH_RECORD);
    ASSERT_EQ(fromTexts.size(), 2u);
    // Whole records are compared, so any field that the two ways of reading fill differently shows
    // up, including those no other line here names.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(std::memcmp(&fromRows[i], &fromTexts[i], sizeof(ldb_watch_record)), 0) << "row " << i;
    // The row held 832512345, or 83.2512345. At four decimals it shows as 83.2512, and that is
    // what is saved: 832512000. Saving the exact number would fail here.
    EXPECT_EQ(static_cast<int32_t>(fromRows[0].row_numbers_48[1]), 832512000);  // the buy price as shown
    EXPECT_EQ(fromRows[0].row_flags[2], '-');
    grid->SetRowSource(nullptr);
}

// Deleting does not remove rows: it moves them to watch number -1. The request names row 0 alone,
// yet all three rows of the watch move.
TEST_F(StoreRowsTest, DeleteRewritesTheWatchsRowsAndUnlistsItReloadRebuildsFromTheFile) {
    Row(0, 1001, 1);
    Row(1, 1002, 1);
    Row(2, 1003, 1);
    Store(0, 2, 1, 0, 0, 0, 0);
    const std::string pane = PaneInfo();
    EXPECT_EQ(Store(0, 0, 1, 0, 0, 1, 0), 1);
    const auto gone = Watch(-1);
    EXPECT_EQ(gone.size(), 3u);
    EXPECT_TRUE(Watch(1).empty());
    EXPECT_EQ(CUtility::FindMarketWatchNumber(1), -1);
    EXPECT_EQ(PaneInfo(), pane);  // the registry is not written
    // Watch 4 is in no slot. The request still answers 1, and the three rows already under -1 stay
    // as they were.
    EXPECT_EQ(Store(0, 0, 4, 0, 0, 1, 0), 1);  // an unlisted watch: nothing rewritten
    EXPECT_EQ(Watch(-1).size(), 3u);

    AddContracts();
    // The load takes rows of listed watches only, and the delete above has unlisted watch 1.
    List({{1, 3}});
    WriteFile("KorvexMW\t101\n1\t0\t1\t1001\t0\t0\n");
    EXPECT_EQ(Store(0, 0, 1, 0, 0, 0, 1), 1);
    // One row in the whole table: the rebuild has also cleared the three that the delete left
    // under -1.
    ASSERT_EQ(All<ldb_watch_composition>(1, REC_USR_WATCH_COMPOSITION).size(), 1u);
    EXPECT_EQ(Watch(1).at(0).token, 1001);
}

// Kind 5 is a spread row and kind 7 is not, though both carry a second token. The kind doubles as
// the row number, so the two rows do not overwrite each other. ShowView gets the record's size in
// the high word of wParam and the pooled copy in lParam.
TEST_F(StoreTest, AComposedRowKeepsAFlagForSpreadRowsOnly) {
    for (int16_t kind : {5, 7}) {
        ldb_watch_composition row{1, kind, 4711, kind, {}, 4712, 2};
        CUtility& utility = session.GetUtility();
        MSG_POOL_NODE* node = utility.CopyToPooledBuffer(&row, sizeof row);
        store.ShowView(MAKEWPARAM(0, sizeof row), reinterpret_cast<LPARAM>(node));
    }
    const auto rows = Watch(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].second_value, 2);
    ldb_watch_composition cross{};
    // Read by watch and row, this shows that the second token survives for kind 7 and just the
    // flag is cleared.
    ASSERT_EQ(db_.GetWatchComposition(1, 7, &cross, 1), 0);
    EXPECT_EQ(cross.first_value, 4712);
    EXPECT_EQ(cross.second_value, 0);
}

// The stored list is emptied before each mode, so that a write by an earlier mode cannot pass for
// one by the current mode. Modes 3 and 5 must leave it without the list.
TEST_F(StoreTest, SaveModesOneTwoFourAndSixWriteTheWatchList) {
    for (int mode = 1; mode <= 6; ++mode) {
        CAppRegistry().SetUserValue("PaneInfo", "", 1);
        store.OnSaveSettings(1, mode);
        EXPECT_EQ(PaneInfo() == "1,3,MW1", mode == 1 || mode == 2 || mode == 4 || mode == 6) << mode;
    }
}

// The packets build on each other: 7202 overwrites the values that 7130 stored for tokens 21 and
// 22, so the order of the sends matters.
TEST_F(StoreTest, FourBroadcastsAreStoredBySegment) {
    auto send = [&](const Packet& p, int segment) {
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.bytes.data(), p.bytes.size());
        store.OnBcastData(MAKEWPARAM(segment, p.bytes.size()), reinterpret_cast<LPARAM>(node));
    };
    // A lookup that fails comes back with token -1, which keeps "no record" apart from a record
    // whose open interest is 0.
    auto oiOf = [&](int32_t token) {
        ldb_oi_info r{};
        return db_.GetOIInfo(token, &r) == 0 ? r : ldb_oi_info{-1, {}, 0, 0, 0, 0, 0, 0, 0};
    };
    // The count sits in the header at offset 12, in host order, and the records of 8 bytes start
    // at 40: 40 + 2 * 8 = 56 bytes. The other packets here carry big-endian fields after the
    // header.
    Packet oi(7130, 56);
    oi.Host16(12, 2).Be32(40, 21).Be32(44, 500).Be32(48, 22).Be32(52, 600);
    send(oi, 0);
    EXPECT_EQ(oiOf(21).open_interest, 500);
    EXPECT_EQ(oiOf(22).open_interest, 600);

    // Entries of 86 bytes start at 42, each with its token first and its open interest at +82. The
    // second entry's value is therefore at 42 + 86 + 82 = 210, the last four bytes of the 214.
    Packet stats(7201, 42 + 2 * 86);
    stats.Be16(40, 2).Be32(42, 31).Be32(42 + 82, 700).Be32(42 + 86, 32).Be32(42 + 86 + 82, 800);
    send(stats, 0);
    EXPECT_EQ(oiOf(31).token, -1);  // the capital market's is not stored
    send(stats, 1);
    EXPECT_EQ(oiOf(31).value_8, 700);
    EXPECT_EQ(oiOf(32).open_interest, 800);  // every entry, not the first alone

    // Entries are 26 bytes here, with the open interest at +14 and two more values at +18 and +22;
    // the one at +18 is stored as value_20.
    Packet ticker(7202, 42 + 2 * 26);
    ticker.Be16(40, 2).Be32(42, 21).Be32(42 + 14, 900).Be32(42 + 18, 1).Be32(42 + 22, 2);
    ticker.Be32(42 + 26, 22).Be32(42 + 26 + 14, 950);
    send(ticker, 1);
    EXPECT_EQ(oiOf(21).open_interest, 900);
    EXPECT_EQ(oiOf(21).value_20, 1);
    EXPECT_EQ(oiOf(22).open_interest, 950);

    // The auction's values go into the record of token 1001 and kind 1, so that record is written
    // first.
    ldb_watch_record placeholder{};
    placeholder.token = 1001;
    placeholder.entry_type = 1;
    ASSERT_EQ(db_.WriteWatchRecord(1001, 1, 0, &placeholder, 1, 1), 0);
    Packet auction(1131, 80);
    // The value at offset 46 is stored as row_field_40 and the price at 66 as row_numbers_48[4].
    // With 0x20 in byte 48, the first two row flags read '#' and a space.
    auction.Be32(40, 1001).Be16(44, 1).Be16(46, 4);
    auction.bytes[48] = 0x20;
    auction.Be32(66, 832500000);
    send(auction, 1);
    ldb_watch_record w{};
    ASSERT_EQ(db_.GetWatchRecord(1001, 1, 0, &w, 1), 0);
    EXPECT_EQ(w.row_flags[0], '#');
    EXPECT_EQ(w.row_flags[1], ' ');
    EXPECT_EQ(w.row_field_40, 4);
    EXPECT_EQ(w.row_numbers_48[4], 832500000);
}


// The application log is ".\\appln.log" of the working folder: the test runs
// in a folder of its own.
class StoreLogTest : public StoreTest {
protected:
    // The log's path is relative, so the folder change decides where it is written. The earlier
    // folder is noted first, for TearDown to return to.
    void SetUp() override {
        StoreTest::SetUp();
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        savedCwd = buf;
        ASSERT_EQ(chdir(cwd.path.c_str()), 0);
    }
    // The process must leave the temporary folder before the fixture's members, that folder among
    // them, are destroyed.
    void TearDown() override {
        EXPECT_EQ(chdir(savedCwd.c_str()), 0);
        StoreTest::TearDown();
    }
    void Send(const Packet& p, int segment) {
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.bytes.data(), p.bytes.size());
        store.OnBcastData(MAKEWPARAM(segment, p.bytes.size()), reinterpret_cast<LPARAM>(node));
    }
    // How many log entries name the text.
    size_t Logged(const std::string& text) {
        std::ifstream in(cwd.path + "/appln.log", std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t n = 0;
        // Counts occurrences, not lines, and a missing log counts as 0.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }
    testsupport::TempFolder cwd{"mwlog"};
    std::string savedCwd;
};

// A feed repeats its values constantly, so a lock held for a while would flood the log. Each code
// and token is logged once: 7130 and 7202 both fail for token 21 and get an entry each.
TEST_F(StoreLogTest, BroadcastValuesARefusedLockKeepsOutAreLoggedOncePerContract) {
    Packet oi(7130, 56);
    oi.Host16(12, 2).Be32(40, 21).Be32(44, 500).Be32(48, 22).Be32(52, 600);
    Packet ticker(7202, 42 + 26);
    ticker.Be16(40, 1).Be32(42, 21).Be32(42 + 14, 900);
    // Three rounds of two 7130 records and one 7202 record make nine refused writes, which must
    // leave three entries.
    WithTypeHeldElsewhere(-1, REC_COM_OPEN_INTEREST, [&] {
        for (int i = 0; i < 3; ++i) {
            Send(oi, 0);
            Send(ticker, 1);
        }
    });
    EXPECT_EQ(Logged("Market watch store: 7130 open interest of token 21 not stored (answer -3)"), 1u);
    EXPECT_EQ(Logged("Market watch store: 7130 open interest of token 22 not stored (answer -3)"), 1u);
    EXPECT_EQ(Logged("Market watch store: 7202 open interest of token 21 not stored (answer -3)"), 1u);
    // Nothing got in while the lock was held: token 21 has no record yet.
    ldb_oi_info r{};
    EXPECT_EQ(db_.GetOIInfo(21, &r), -2);

    ldb_watch_record row{};
    row.token = 1001;
    row.entry_type = 1;
    // Written before the type is locked, as this write would be refused too.
    ASSERT_EQ(db_.WriteWatchRecord(1001, 1, 0, &row, 1, 1), 0);
    Packet auction(1131, 80);
    auction.Be32(40, 1001).Be16(44, 1).Be32(66, 832500000);
    WithTypeHeldElsewhere(1, REC_USR_WATCH_RECORD, [&] {
        for (int i = 0; i < 3; ++i) Send(auction, 1);
    });
    EXPECT_EQ(Logged("Market watch store: 1131 values of token 1001, kind 1 not stored"), 1u);

    // Once the lock is free the values are stored and nothing more is logged.
    Send(oi, 0);
    Send(auction, 1);
    EXPECT_EQ(db_.GetOIInfo(21, &r), 0);
    EXPECT_EQ(r.open_interest, 500);
    ldb_watch_record w{};
    ASSERT_EQ(db_.GetWatchRecord(1001, 1, 0, &w, 1), 0);
    EXPECT_EQ(w.row_numbers_48[4], 832500000);
    // Three entries for open interest and one for the auction; the two successful sends have added
    // none.
    EXPECT_EQ(Logged("Market watch store:"), 4u);
}


// Refuses every rename: a new file never takes the definition file's name.
class RefuseRenames : public platform::FileHook {
public:
    // Copies and deletions are not claimed by the hook, so the store can still remove its
    // temporary file after the refused rename, which the test checks.
    platform::FileHookResult CopyFile(const std::string&, const std::string&, bool) override {
        return platform::FileHookResult::kNotMine;
    }
    platform::FileHookResult RenameFile(const std::string&, const std::string&) override {
        return platform::FileHookResult::kFailed;
    }
    platform::FileHookResult DeleteFile(const std::string&) override { return platform::FileHookResult::kNotMine; }
};

// A save writes a ".tmp" file beside the definition file and then renames it. The test makes each
// of the two steps fail in turn and then lets a save succeed, to show that neither failure blocks
// the next one.
TEST_F(StoreLogTest, ASaveThatDoesNotCompleteKeepsTheEarlierFile) {
    AddContracts();
    WriteFile("KorvexMW\t101\n1\t0\t1\t1001\t0\t0\n");
    store.LoadMWFile();
    ASSERT_EQ(store.SaveMWFile(1), 1);
    const std::string earlier = ReadFile(1);
    ASSERT_EQ(earlier, "KorvexMW\t101\n1\t0\t1\t1001\t0\t0\n");
    // The extra row makes the new content differ from the file on disk; otherwise an unchanged
    // file would prove nothing.
    ldb_watch_composition spread{1, 1, 4711, 5, {}, 4712, 2};
    int16_t status = 0;
    db_.UpdateWatchComposition(1, 1, &spread, &status, 1, 1);

    const std::string temp = NativeFile(1) + ".tmp";
    RefuseRenames refuse;
    platform::RegisterFileHook(&refuse);
    EXPECT_EQ(store.SaveMWFile(1), 0);
    // The hook is a local object known by its address, and the saves that follow need renames to
    // work again.
    platform::RegisterFileHook(nullptr);
    EXPECT_EQ(ReadFile(1), earlier);
    EXPECT_FALSE(std::filesystem::exists(temp));
    // The earlier file must be read-only again even though the save failed.
    EXPECT_TRUE(platform::IsReadOnly(store.DefinitionFilePath(1, false)));

    // A directory that bears the temporary file's name makes the open itself fail, before there is
    // anything to rename.
    std::filesystem::create_directory(temp);  // the new file cannot be opened
    EXPECT_EQ(store.SaveMWFile(1), 0);
    EXPECT_EQ(ReadFile(1), earlier);
    // One entry for each of the two failed saves: these are not reduced to a single one.
    EXPECT_EQ(Logged("Market watch store: the definition file " + store.DefinitionFilePath(1, false) +
                     " could not be written; the earlier one is kept"),
              2u);
    std::filesystem::remove(temp);

    EXPECT_EQ(store.SaveMWFile(1), 1);
    EXPECT_EQ(ReadFile(1), earlier + "1\t1\t5\t4711\t4712\t2\n");
    EXPECT_FALSE(std::filesystem::exists(temp));
}

}  // namespace
}  // namespace mwtest
