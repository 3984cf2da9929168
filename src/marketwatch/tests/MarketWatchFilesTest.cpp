// The market watch view's files: an export imported again into an emptied
// watch, a missing contract with its log entry, the export and import
// dialogs and refusals, printing into the print list, the portfolio
// hand-over, and the temporary definitions file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "marketwatch/tests/MwViewFixture.h"
#include "printing/CPrintView.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/registry/Registry.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace {

// The print view, keeping the commands it is sent in place of printing.
class RecordingPrintView : public CPrintView {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(wParam);
        // TRUE reports the command as handled, and the base class is not called, so no printing or
        // preview starts.
        return TRUE;
    }
    std::vector<WPARAM> commands;
};

// The tests set `open` and `visible` to choose the page's answers, then read `opened` and `sent`
// to see what the market watch did with it.
class FakePortfolioPage : public CPortfolioPage {
public:
    int IsOpen() override { return open; }
    int IsVisible() override { return visible; }
    // Opening does not have to make the page visible: with `visibleAfterOpen` at 0 it ends up open
    // but hidden, the case in which no contracts may be sent.
    void Open() override {
        ++opened;
        open = 1;
        visible = visibleAfterOpen;
    }
    // Each call keeps its own copy of the list, so `sent.size()` counts the hand-overs and
    // `sent[0].size()` the contracts in the first one.
    void AddContracts(std::vector<MWPORTFDATA>& list) override { sent.push_back(list); }
    int open = 0, visible = 0, visibleAfterOpen = 1, opened = 0;
    std::vector<std::vector<MWPORTFDATA>> sent;
};

// A window that records the portfolio lists and commands it is sent (the
// security list page, the main frame, the print view).
class RecordingWindow : public CWnd {
public:
    // `style` decides the starting visibility: 0 leaves the window hidden, WS_VISIBLE shows it.
    explicit RecordingWindow(DWORD style) {
        CreateEx(0, AfxRegisterWndClass(0), "page", WS_POPUP | style, 0, 0, 10, 10, nullptr, nullptr);
    }
    // The window is destroyed here, while the object is still a RecordingWindow; the check covers
    // a window that is already gone.
    ~RecordingWindow() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    std::vector<size_t> lists;
    std::vector<WPARAM> commands;
    std::function<void()> onCommand;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SECLIST_ADD_CONTRACTS) {
            // lParam points to the sender's vector. Only its size is kept, so nothing here refers
            // to the vector once the message has returned.
            lists.push_back(reinterpret_cast<std::vector<MWPORTFDATA>*>(lParam)->size());
            return 1;
        }
        if (message == WM_COMMAND) {
            commands.push_back(wParam);
            // The callback runs inside the message, after the command is recorded. What it changes
            // is therefore in place when a sender that waits for the message goes on.
            if (onCommand) onCommand();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A watch with contracts in rows 0, 1, 3 and 4 and a gap at row 2, on a mapped D: drive. The view
// is not opened by SetUp, so a test can add further records before it calls Open().
class FilesTest : public mwviewtest::WatchFixture {
protected:
    void SetUp() override {
        WatchFixture::SetUp();
        MapDriveD();
        // The dialog service is one shared instance. Answers and log entries left by an earlier
        // test would upset the checks that count its requests.
        platform::fw::CommonDialogService::Instance().Clear();
        store.CreateEx(0, AfxRegisterWndClass(0), "store", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchDBHandler, &store, ::GetCurrentThreadId(), 0);
        ListWatches({{{1, 5}, "MW1"}});
        AddInstruments();
        AddContract(1001, "USDINR");
        // The strike is the price times 10,000,000: 832500000 shows as 83.2500. This contract
        // shares symbol and expiry with 1001, so only instrument, strike and option type tell the
        // two apart.
        AddContract(1004, "USDINR", "OPTCUR", 832500000, "CE");
        AddContract(1002, "EURINR");
        AddContract(1003, "GBPINR");
        StoreEntry(0, 1001);
        StoreEntry(1, 1002);
        StoreEntry(3, 1003);  // row 2 stays empty
        StoreEntry(4, 1004);
        // D: must be mapped before this. The folder holds the definition file, and an import
        // refuses to start when the parent folder is missing; the user folder on the next line
        // takes the temporary file.
        ASSERT_TRUE(platform::CreateFolderTree("D:\\VranCDData-QWX\\MWBackup"));
        ASSERT_TRUE(platform::CreateFolderTree("D:\\VRANCDDB-QWX\\User1234"));
        CMarketWatch::SetPortfolioPage(&page);
    }
    void TearDown() override {
        // The page pointer is static and `page` is a member of the fixture, so it is reset before
        // the fixture goes away. The view is then closed while the store's window still exists,
        // and the base class is torn down last.
        CMarketWatch::SetPortfolioPage(nullptr);
        Close();
        session.g_WindowList.Unregister(kKindMktWatchDBHandler, &store);
        store.DestroyWindow();
        WatchFixture::TearDown();
    }
    void AddInstruments() {
        ldb_instrument_info i{};
        i.instrument_id = 201;
        std::memcpy(i.instrument_name, "FUTCUR", 6);
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, i), 0);
        // The record is used again for the second instrument. Both names have six characters, so
        // the new one fully replaces the old.
        i.instrument_id = 1002;
        std::memcpy(i.instrument_name, "OPTCUR", 6);
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, i), 0);
    }
    // The defaults describe a future: strike -1 and option type "XX". `instrument` needs at least
    // six characters and `type` at least two, because those numbers of bytes are copied whatever
    // the text's length. A failed ASSERT here ends only this helper, not the test that called it.
    void AddContract(int32_t token, const char* symbol, const char* instrument = "FUTCUR", int32_t strike = -1,
                     const char* type = "XX") {
        // The zeroed record supplies the bytes after each text, as the copies below bring no
        // terminator with them.
        ldb_security_info c{};
        c.token = token;
        std::memcpy(c.instrument_name, instrument, 6);
        std::memcpy(c.symbol, symbol, std::strlen(symbol));
        std::memcpy(c.series, "XX", 2);
        std::memcpy(c.option_type, type, 2);
        std::memcpy(c.contract_name, symbol, std::strlen(symbol));
        c.expiry_date = CUtility::ExpiryTextToExchTime("29DEC2026");
        c.strike_price = strike;
        c.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    // Call it after the records the view should show are stored. The window is registered once it
    // exists, and the pump handles messages already posted before the test looks at the grid. The
    // returned reference is good until Close().
    CMarketWatch& Open() {
        view = std::make_unique<CMarketWatch>();
        view->CreateEx(0, AfxRegisterWndClass(0), "Market Watch", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 300),
                       nullptr, 0);
        session.RegisterWindow(kKindMarketWatch, view.get(), ::GetCurrentThreadId(), 1);
        testsupport::PumpPending();
        return *view;
    }
    // Does nothing when no view was opened, as in the temporary file test, so TearDown can call it
    // every time. The view leaves the window list before its window is destroyed, so the list does
    // not keep a pointer to a dead view.
    void Close() {
        if (!view) return;
        session.g_WindowList.Unregister(kKindMarketWatch, view.get());
        if (view->GetSafeHwnd()) view->DestroyWindow();
        view.reset();
        testsupport::PumpPending();
    }
    std::string Cell(int row, int col) { return view->GetGrid()->GetCellText(row, col); }
    // Clears rows 0 to 5, which covers the rows filled in SetUp, and selects row 0, since the
    // import tests expect their first record there.
    void EmptyRows() {
        for (int r = 0; r < 6; ++r) view->UnsubscribeToken(r);
        view->GetGrid()->SelectRow(0);
    }
    // Reads in binary, so the log's "\r\n" can be checked as written. A path that does not resolve
    // gives "<unresolved>", but a file that cannot be opened gives "" just like an empty one.
    std::string Read(const std::string& windowsPath) {
        std::string native;
        if (!platform::ResolvePath(windowsPath, native)) return "<unresolved>";
        std::ifstream in(native, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // `name` is relative to the root of D:, so "in.csv" is read back as "D:\in.csv". The stream is
    // a temporary and closes at the end of the statement, so the file is complete before an import
    // opens it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(drive.path + "/" + name, std::ios::binary) << text;
    }
    // Queues the reply for a file dialog, so it has to be called before the export or import that
    // shows the dialog.
    static void Answer(bool ok, const std::string& path) {
        platform::fw::CommonDialogAnswer a;
        a.ok = ok;
        a.path = path;
        platform::fw::CommonDialogService::Instance().PushAnswer(a);
    }
    std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }

    CMktWatchDBHandler store{session};
    std::unique_ptr<CMarketWatch> view;
    FakePortfolioPage page;
};

TEST_F(FilesTest, AnExportImportsBackIntoAnEmptiedWatchInOrder) {
    CMarketWatch& w = Open();
    ASSERT_EQ(Cell(3, mwcol::kSymbol), "GBPINR");
    Answer(true, "D:\\watch.csv");
    w.ExportRows(CMarketWatch::kRangeFull);
    EXPECT_EQ(w.GetGrid()->GetRangeTop(), -1);  // the full range's highlight is cleared
    const std::string text = Read("D:\\watch.csv");
    const auto requests = platform::fw::CommonDialogService::Instance().Log();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, platform::fw::CommonDialogKind::kSaveFile);
    EXPECT_EQ(requests[0].fileName, "MWDataExport");
    EXPECT_EQ(requests[0].defaultExt, "csv");
    // Titles and rows take the same, visible, columns: hidden "Value Date" is in neither.
    std::istringstream lines(text);
    std::string title, first;
    std::getline(lines, title);
    std::getline(lines, first);
    EXPECT_EQ(title.rfind("Mkt,Instrument,Symbol,Expiry,Strike,", 0), 0u) << title;
    EXPECT_EQ(title.find("Value Date"), std::string::npos);
    // The import skips a record with fewer commas than the title line, so a row exported with
    // fewer columns than the titles would be lost on the way back.
    EXPECT_EQ(std::count(title.begin(), title.end(), ','), std::count(first.begin(), first.end(), ','));
    EXPECT_EQ(first.rfind("N,FUTCUR,USDINR,29DEC2026,", 0), 0u) << first;

    EmptyRows();
    ASSERT_EQ(Cell(0, mwcol::kSymbol), "");
    ASSERT_TRUE(platform::CreateFolderTree("D:\\VranCDData-QWX"));
    Answer(true, "D:\\watch.csv");
    w.StartImport();
    EXPECT_EQ(Cell(0, mwcol::kSymbol), "USDINR");
    EXPECT_EQ(Cell(1, mwcol::kSymbol), "EURINR");
    // The empty row was exported as a blank record, which takes up a row on import. That is what
    // keeps GBPINR at row 3 and the option at row 4.
    EXPECT_EQ(Cell(2, mwcol::kSymbol), "");
    EXPECT_EQ(Cell(3, mwcol::kSymbol), "GBPINR");
    EXPECT_EQ(w.GetRowToken(3), 1003);
    EXPECT_EQ(w.GetRowToken(4), 1004);
    EXPECT_EQ(Cell(4, mwcol::kStrike), "83.2500");
    EXPECT_EQ(Cell(4, mwcol::kOptionType), "CE");
    EXPECT_EQ(Read(CMarketWatch::ImportLogPath(1)), "");  // emptied at the start, nothing rejected
}

TEST_F(FilesTest, AMissingContractLeavesAnEmptyRowAndOneLogEntry) {
    CMarketWatch& w = Open();
    EmptyRows();
    // The titles are in another order than an export writes them, so the fields must be found by
    // title. Of the four records the short one takes no row, which puts EURINR in row 2 and not in
    // row 3.
    Write("in.csv",
          "Symbol,Mkt,Expiry,Instrument\n"
          "USDINR,N,29DEC2026,FUTCUR\n"
          "JPYINR,N,29DEC2026,FUTCUR\n"
          "EURINR,N,29DEC2026\n"  // a comma short: skipped, no log entry
          "\"EURINR\",N,29DEC2026,FUTCUR\n");
    // A contract that is not found does not fail the import: the result is still 1 and no message
    // box appears, only the log entry.
    EXPECT_EQ(w.ImportCSV("D:\\in.csv"), 1);
    EXPECT_EQ(Cell(0, mwcol::kSymbol), "USDINR");
    EXPECT_EQ(Cell(1, mwcol::kSymbol), "");
    EXPECT_EQ(w.GetRowToken(1), 0);
    EXPECT_EQ(Cell(2, mwcol::kSymbol), "EURINR");
    // The entry's line feeds reach the file as "\r\n". A future has no option type and no strike,
    // so both fields after the expiry are empty.
    EXPECT_EQ(Read(CMarketWatch::ImportLogPath(1)),
              "FUTCUR,JPYINR,,29DEC2026,,,\r\nSecurity does not exist.(Check if insufficient data to Import )\r\n");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FilesTest, SpreadAndAssetRecordsTakeOneRowEach) {
    ldb_spdcontract_info spread{};
    spread.leg1_token = 1001;
    spread.leg2_token = 1003;
    std::memcpy(spread.leg1_instrument, "FUTCUR", 6);
    std::memcpy(spread.leg1_symbol, "USDINR", 6);
    std::memcpy(spread.leg2_instrument, "FUTCUR", 6);
    std::memcpy(spread.leg2_symbol, "GBPINR", 6);
    // The spread is found by this name, which the import file gives in its Expiry column;
    // 26JAN2027 matches no stored spread.
    std::memcpy(spread.spread_name, "29DEC2026", 9);
    ASSERT_EQ(Add(-1, REC_COM_SPDCONTRACT, spread), 0);
    ldb_asset_info asset{};
    asset.asset_token = 12;
    std::memcpy(asset.asset_name, "US DOLLAR", 9);
    asset.price_precision = 4;
    ASSERT_EQ(Add(-1, REC_COM_ASSET, asset), 0);
    CMarketWatch& w = Open();
    EmptyRows();
    // An asset is looked up by the name in its Symbol field. Its Instrument field must still hold
    // some text, because an empty instrument ends the reading of a record before the symbol.
    Write("pairs.csv",
          "Mkt,Instrument,Symbol,Expiry,Match Type\n"
          "S,FUTCUR,USDINR,29DEC2026,DIR\n"
          "S,FUTCUR,USDINR,26JAN2027,NOR\n"  // no such spread: logged, row left empty
          "T,ASSET,US DOLLAR,,\n"
          "N,FUTCUR,EURINR,29DEC2026,\n");
    ASSERT_EQ(w.ImportCSV("D:\\pairs.csv"), 1);
    EXPECT_EQ(w.GetRowType(0), kMwSpread);
    // "DIR" in the Match Type column is read as match type 2.
    EXPECT_EQ(w.GetMatchType(0), 2);
    EXPECT_EQ(w.GetRowType(1), 0);
    EXPECT_EQ(w.GetRowType(2), kMwAsset);
    EXPECT_EQ(w.GetRowToken(2), 12);
    EXPECT_EQ(w.GetRowToken(3), 1002);
    EXPECT_EQ(Read(CMarketWatch::ImportLogPath(1)).rfind("FUTCUR,USDINR,,26JAN2027,,,\r\nSecurity does not exist.", 0), 0u);
}

TEST_F(FilesTest, SixHundredRecordsGiveFiveHundredRows) {
    CMarketWatch& w = Open();
    EmptyRows();
    std::string text = "Mkt,Instrument,Symbol,Expiry\n";
    // Three commas match the title line's three, so these records count as blank and not as short
    // ones.
    for (int i = 0; i < 600; ++i) text += ",,,\n";  // blank records: every one takes a row
    // Turns the first blank record into a contract to mark the row where the import starts. The
    // count stays at 600, so the EURINR line added next is record 601.
    text.replace(text.find(",,,\n"), 4, "N,FUTCUR,USDINR,29DEC2026\n");
    text += "N,FUTCUR,EURINR,29DEC2026\n";
    Write("many.csv", text);
    // Without the store: 500 single-row stores, each its own transaction, are slow on a test disk.
    session.g_WindowList.Unregister(kKindMktWatchDBHandler, &store);
    ASSERT_EQ(w.ImportCSV("D:\\many.csv"), 1);
    CGridCtrl& g = *w.GetGrid();
    EXPECT_EQ(g.GetRowCount(), 500);
    EXPECT_EQ(w.GetRowToken(0), 1001);
    EXPECT_EQ(g.FindRowByData(1002, 0, 0), -1);  // the 601st record is not read
    // The selection ends on the last row filled, at position 499 of 500.
    EXPECT_EQ(g.GetRowPosition(g.GetSelectedRow()), 499);
}

TEST_F(FilesTest, ImportRefusals) {
    CMarketWatch& w = Open();
    EXPECT_EQ(w.ImportCSV("D:\\none.csv"), 0);
    // The Expiry title is missing, so the file is refused for its titles although it has a record.
    // The next file has all four key titles but nothing under them.
    Write("few.csv", "Mkt,Instrument,Symbol\nN,FUTCUR,USDINR\n");
    EXPECT_EQ(w.ImportCSV("D:\\few.csv"), 0);
    Write("empty.csv", "Mkt,Instrument,Symbol,Expiry\n");
    EXPECT_EQ(w.ImportCSV("D:\\empty.csv"), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error Opening File. Cannot Import",
                                                 "Insufficient fields. Cannot Import Market Watch",
                                                 "Import File does not contain any records."}));
    // No log folder: the import does not start, and no dialog is shown.
    platform::MessageBoxService::Instance().Clear();
    ASSERT_TRUE(platform::DeleteFolderTree("D:\\VranCDData-QWX"));
    w.StartImport();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error Opening Log File."}));
    // No dialog request was logged, which shows that the log file is opened before the user is
    // asked for a file.
    EXPECT_TRUE(platform::fw::CommonDialogService::Instance().Log().empty());
    // A cancelled export writes nothing.
    Answer(false, "");
    w.ExportRows(CMarketWatch::kRangeFull);
    EXPECT_EQ(platform::FindFiles("D:\\*.csv").size(), 2u);  // few.csv and empty.csv
}

TEST_F(FilesTest, PrintingFillsThePrintList) {
    CMarketWatch& w = Open();
    // Because the view is deleted along with its window, neither `printView` nor `lines` may be
    // used after DestroyWindow() below.
    auto* printView = new RecordingPrintView;  // deletes itself with its window
    ASSERT_TRUE(printView->CreateEx(0, AfxRegisterWndClass(0), "AnyWindowName", WS_POPUP, 0, 0, 0, 0, nullptr,
                                    nullptr));
    session.m_pPrintView = printView;
    w.PrintRows(CMarketWatch::kRangeFull);
    EXPECT_EQ(printView->commands, (std::vector<WPARAM>{57609}));
    const std::vector<std::string>& lines = printView->m_lines;
    // Two heading texts and the title line come first, so grid row n is at lines[n + 3]. Rows 0 to
    // 4 need 3 + 5 = 8 lines, and the empty row 2 is lines[5].
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Market Watch");
    EXPECT_EQ(lines[1], "End of Market Watch");
    // The column titles head every page, centred over their columns.
    const std::string mkt = w.GetGrid()->GetColumnTitle(0);
    EXPECT_NE(lines[2].find(mkt), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].find("FUTCUR"), std::string::npos) << lines[2];
    // Each column is as wide as its title or its longest text.
    const size_t second = mkt.size() > 6 ? mkt.size() + 3 : 9;
    // Columns are three spaces apart. "FUTCUR" is 6 wide, so the second column starts at 6 + 3 =
    // 9, or further right if the first title is longer than 6.
    EXPECT_EQ(lines[3].rfind("FUTCUR", 0), 0u) << lines[3];
    EXPECT_EQ(lines[3].find("USDINR   29DEC2026"), second) << lines[3];
    EXPECT_EQ(lines[5], "");  // the empty row
    // The highlighted rows only: one row still prints as a row under the titles.
    w.GetGrid()->SelectRange(1, 0, 1, 1);
    w.PrintRows(CMarketWatch::kRangeSelected);
    // `lines` refers to the view's own list, so it now shows the second print: three heading lines
    // and one row, cut to the two highlighted columns.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "FUTCUR" + std::string(second - 6, ' ') + "EURINR");
    // While the view prints or previews, its lines are left alone.
    printView->m_bPrinting = 1;
    w.PrintRows(CMarketWatch::kRangeFull);
    // The two earlier prints sent one command each; the third adds none.
    EXPECT_EQ(printView->commands.size(), 2u);
    printView->DestroyWindow();
    EXPECT_EQ(session.m_pPrintView, nullptr);
}

TEST_F(FilesTest, APortfolioTakesTheFoundContractsOfTheRange) {
    CMarketWatch& w = Open();
    page.open = 1;
    page.visible = 1;
    // Rows 0 to 3 are highlighted, which leaves out the option in row 4.
    w.GetGrid()->SelectRange(0, 0, 3, 5);
    w.CreatePortfolioFrom(CMarketWatch::kRangeSelected);
    ASSERT_EQ(page.sent.size(), 1u);
    const auto& list = page.sent[0];
    ASSERT_EQ(list.size(), 3u);  // the empty row gives none; row 4 is outside
    EXPECT_EQ(list[0].token, 1001);
    EXPECT_EQ(list[2].token, 1003);
    EXPECT_STREQ(list[0].market_letter, "N");
    EXPECT_STREQ(list[0].symbol, "USDINR");
    EXPECT_STREQ(list[0].instrument, "FUTCUR");
    EXPECT_STREQ(list[0].security_name, "USDINR");
    EXPECT_EQ(list[0].expiry, CUtility::ExpiryTextToExchTime("29DEC2026"));
    EXPECT_EQ(list[0].strike, -1);
    EXPECT_EQ(page.opened, 0);
    // Full: every row; the page is opened first, and a hidden page gets nothing.
    page.open = 0;
    page.visibleAfterOpen = 0;
    w.CreatePortfolioFrom(CMarketWatch::kRangeFull);
    EXPECT_EQ(page.opened, 1);
    EXPECT_EQ(page.sent.size(), 1u);
    EXPECT_EQ(w.GetGrid()->GetRangeTop(), -1);
    // An empty range.
    w.GetGrid()->SelectRange(2, 0, 2, 3);
    // Row 2 holds no contract. The page is still open but hidden from the step before, and the
    // message is shown all the same.
    w.CreatePortfolioFrom(CMarketWatch::kRangeSelected);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"Please select at least one security/contract to create the portfolio."}));
}

TEST_F(FilesTest, TheDefaultPageIsTheRegisteredSecurityList) {
    // With no page set, the market watch looks for the security list in the session's window list
    // instead.
    CMarketWatch::SetPortfolioPage(nullptr);
    CMarketWatch& w = Open();
    RecordingWindow frame(0), list(WS_VISIBLE);
    session.SetMainFrame(&frame);
    // Not open: the main frame is asked to open it, then the list goes to it.
    frame.onCommand = [&] { session.RegisterWindow(kKindSecurityList, &list, ::GetCurrentThreadId(), 1); };
    // The list is registered only while the frame handles the command, so CreatePortfolio() must
    // look for it again afterwards to find it.
    w.GetGrid()->SelectRange(0, 0, 1, 5);
    w.CreatePortfolio();
    EXPECT_EQ(frame.commands, (std::vector<WPARAM>{7019}));
    EXPECT_EQ(list.lists, (std::vector<size_t>{2}));
    // Open but hidden: nothing is sent.
    list.ShowWindow(SW_HIDE);
    w.CreatePortfolio();
    EXPECT_EQ(list.lists.size(), 1u);
    // The list is already registered, so the main frame is not asked to open it again.
    EXPECT_EQ(frame.commands.size(), 1u);
    // `list` and `frame` are locals, so the session must let go of both before the test returns.
    session.g_WindowList.Unregister(kKindSecurityList, &list);
    session.SetMainFrame(nullptr);
}

TEST_F(FilesTest, TheTemporaryFileCopiesTheDefinitionFile) {
    const std::string definition = CMktWatchDBHandler::DefinitionFilePath(&session, 1, false);
    EXPECT_EQ(definition, "D:\\VranCDData-QWX\\MWBackup\\MW-1234CD.dat");
    // No definition file: an empty mark.
    EXPECT_EQ(CMarketWatch::TempFileExists(1), 0);
    // With nothing to copy the call still succeeds and leaves an empty file. TempFileExists()
    // proves that the file is there, as Read() alone would also give "" for a missing one.
    EXPECT_EQ(CMarketWatch::CopyToTempFile(1), 1);
    EXPECT_EQ(CMarketWatch::TempFileExists(1), 1);
    EXPECT_EQ(Read("D:\\VRANCDDB-QWX\\User1234\\MWTemp.dat"), "");
    // A definition file is copied over it.
    std::string native;
    ASSERT_TRUE(platform::ResolvePath(definition, native));
    std::ofstream(native, std::ios::binary) << "101\n1,0,1001,1,0,0\n";
    // The empty file from the first copy is still in place, so this also checks that an existing
    // temporary file is overwritten.
    EXPECT_EQ(CMarketWatch::CopyToTempFile(1), 1);
    EXPECT_EQ(Read("D:\\VRANCDDB-QWX\\User1234\\MWTemp.dat"), "101\n1,0,1001,1,0,0\n");
    // A read-only mark is removed all the same.
    ASSERT_TRUE(platform::SetReadOnly("D:\\VRANCDDB-QWX\\User1234\\MWTemp.dat", true));
    // Windows refuses to delete a read-only file, so the attribute has to be cleared before the
    // deletion can succeed.
    EXPECT_EQ(CMarketWatch::DeleteTempFile(1), 1);
    EXPECT_EQ(CMarketWatch::TempFileExists(1), 0);
}

}  // namespace
