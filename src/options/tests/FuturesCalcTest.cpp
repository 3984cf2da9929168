// The futures page of the calculator sheet on the chain's fixture (asset
// USDINR at 83.2500, domestic rate 7.00, the host clock's day 30 days before
// the maturity): cost of carry and fair price as the list shows them, the
// conditions, the exclusions, the row reports, the filters and the report.
#include <gtest/gtest.h>

#include <string>

#include "options/CFAOCalc.h"
#include "options/CFuturesCalc.h"
#include "options/tests/OptionChainWindowFixture.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"
#include "test-support/WindowText.h"

namespace octest {
namespace {

using F = CFuturesCalc;
using testsupport::WindowText;

// Adds a futures instrument beside the options one to the base's services, so that the page has
// FUTCUR to offer.
class FuturesServices : public Services {
public:
    std::vector<ui::InstrumentEntry> GetInstruments() override { return {{"FUTCUR", 250}, {"OPTCUR", 1050}}; }
};

// Tokens count up from 601 in the type the database uses. Most names tell why a contract drops out
// of the results; kOverflow serves as a spare for tests that add one more contract.
enum : int32_t { kNear = 601, kFar, kExpired, kNoLtp, kNoSpot, kOverflow };
// An asset token for which this fixture stores no asset and no price, so a contract on it has no
// spot.
constexpr int32_t kNoAsset = 99;

// Stores futures that differ in one respect each, then works the page through messages. OpenPage
// must succeed before the other helpers are used, as they go through sheet and page.
class FuturesCalc : public ChainWindowTest {
public:
    void SetUp() override {
        ChainWindowTest::SetUp();
        // The main window is handed over first, because from the next line on the program asks
        // this object and not the base's.
        futuresServices.main = main;
        ui::SetUiServices(&futuresServices);
        platform::fw::CommonDialogService::Instance().Clear();
        maturity = expiry;
        // Two futures maturing in 30 days, listed in two expiries of "INRCC".
        AddFuture(kNear, "INRCC", expiry, maturity, 836150000);
        // Prices carry seven decimals, so 839000000 is 83.9000. Both contracts mature on the same
        // day and differ only in listed expiry and price, so a different cost of carry comes from
        // the price alone.
        AddFuture(kFar, "INRCC", expiry + 86400, maturity, 839000000);
        // Under "INRXP": one maturing today, one without a trade, one without an asset.
        AddFuture(kExpired, "INRXP", expiry, CUtility::AddExpiryTimeOfDay(today), 835000000);
        // A last price of 0 makes AddFuture store no market data at all.
        AddFuture(kNoLtp, "INRXP", expiry + 86400, maturity, 0);
        AddFuture(kNoSpot, "INRXP", expiry + 2 * 86400, maturity, 835000000, kNoAsset);
        // The asset as the logon's download leaves it: 4 price decimals, its deal price.
        ASSET_INIT_SOURCE a{};
        a.asset.asset_token = kAsset;
        dbtest::Put(a.asset.asset_name, "USDINR");
        a.asset.price_precision = 4;
        a.asset.domestic_interest_rate = 400;
        ASSERT_EQ(db_.InitialiseAssetDB(a), 0);
        ldb_asset_info price{};
        price.asset_token = kAsset;
        // With seven decimals this is 83.2500, the spot that every expected value below starts
        // from.
        price.deal_price = 832500000;
        ASSERT_EQ(db_.WriteAssetInfo(price), 0);
        session.GetUtility().LoadInstrumentMaps();
    }
    void TearDown() override {
        // Asks for the open sheet instead of using the member, which is still null if a test
        // failed before OpenPage stored it.
        if (CFAOCalc* s = CFAOCalc::GetOpen(); s && s->m_hWnd) s->DestroyWindow();
        PumpPending();
        platform::fw::CommonDialogService::Instance().Clear();
        ChainWindowTest::TearDown();
    }
    void AddFuture(int32_t token, const char* symbol, int32_t expiryTime, int32_t maturityTime, int32_t last,
                   int32_t asset = kAsset) {
        // A future has no strike and no option type, which the records express as -1 and "XX".
        ldb_security_info s = Contract(token, "FUTCUR", symbol, expiryTime, -1, "XX");
        s.asset_token = asset;
        // The maturity is kept apart from the listed expiry. The days of carry run to this date,
        // and the report prints it as the maturity date.
        s.master_long_28 = maturityTime;
        AddContract(s);
        if (last > 0) AddMarketInfo(token, last);
    }
    // The sheet opened and its "CD" tab chosen.
    F* OpenPage() {
        EXPECT_EQ(CFAOCalc::ShowOptionsCalculator(), 1);
        PumpPending();
        sheet = CFAOCalc::GetOpen();
        if (!sheet) return nullptr;
        // A page's window is created when its tab is first chosen, so the page can be asked for
        // its controls only after this.
        sheet->SetActivePage(1);
        PumpPending();
        page = dynamic_cast<F*>(sheet->GetActivePage());
        // Null for a wrong page or one without a window, so that a test can stop at its first
        // assertion.
        return page && page->m_hWnd ? page : nullptr;
    }
    std::string Text(UINT id) const { return WindowText(::GetDlgItem(page->m_hWnd, static_cast<int>(id))); }
    void Type(UINT id, const std::string& text) {
        ::SetDlgItemText(page->m_hWnd, static_cast<int>(id), text.c_str());
        // Setting the text notifies the page as typing would, which is how the filters of the
        // amount fields come to act.
        PumpPending();
    }
    void Condition(int c) {
        ::SendDlgItemMessage(page->m_hWnd, F::kCondition, CB_SETCURSEL, static_cast<WPARAM>(c), 0);
        ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(F::kCondition, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, F::kCondition)));
    }
    void Press(UINT id) {
        ::SendMessage(sheet->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(sheet->m_hWnd, static_cast<int>(id))));
        PumpPending();
    }
    void Run(const char* symbol, const char* rate = "", const char* spot = "", const char* dividend = "",
             int condition = futcalc::kAllCC) {
        // Every field not given is emptied, so nothing carries over from an earlier run. The
        // expiry is the exception: it keeps what the test typed or left there.
        Type(F::kSymbolEdit, symbol);
        Type(F::kInterest, rate);
        Type(F::kSpot, spot);
        Type(F::kDividend, dividend);
        Condition(condition);
        Press(CFAOCalc::kCalculate);
    }
    std::string Cell(int row, int column) const {
        // Starts zeroed, so a cell that does not exist reads as empty, just like one without text.
        char text[64] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendDlgItemMessage(page->m_hWnd, F::kResultList, LVM_GETITEMTEXT, static_cast<WPARAM>(row),
                             reinterpret_cast<LPARAM>(&item));
        return text;
    }
    int Rows() const {
        return static_cast<int>(::SendDlgItemMessage(page->m_hWnd, F::kResultList, LVM_GETITEMCOUNT, 0, 0));
    }
    std::string Status() const { return Text(F::kStatus); }
    std::string ColumnTitle(int column) const {
        char text[64] = {};
        LVCOLUMN c{};
        // The mask asks for the title text; without it the buffer would not be filled.
        c.mask = LVCF_TEXT;
        c.pszText = text;
        c.cchTextMax = sizeof text;
        ::SendDlgItemMessage(page->m_hWnd, F::kResultList, LVM_GETCOLUMN, static_cast<WPARAM>(column),
                             reinterpret_cast<LPARAM>(&c));
        return text;
    }
    // The sheet on its "CD" tab, as the program sizes it.
    bool SavePicture() const {
        // Pending changes are handled before the redraw, and the redraw paints the children too,
        // so the picture holds the finished window.
        PumpPending();
        ::RedrawWindow(sheet->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        return platform::display::SaveWindowPng(sheet->m_hWnd, testsupport::OutputPath("futures_calculator.png"));
    }
    static void Key(UINT vk) {
        // The key goes to the window that has the focus, so a test gives the list the focus first.
        platform::display::InjectKeyPress(vk);
        PumpPending();
    }

    FuturesServices futuresServices;
    CFAOCalc* sheet = nullptr;
    // Borrowed like sheet: the page lives as long as its sheet, which TearDown destroys.
    F* page = nullptr;
    int32_t maturity = 0;
};

TEST_F(FuturesCalc, CostOfCarryRowsByFallingDifference) {
    ASSERT_NE(OpenPage(), nullptr);
    EXPECT_EQ(Text(F::kInstrumentCombo), "FUTCUR");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page->m_hWnd, F::kInstrumentCombo)));
    // These four belong to options. They are checked as disabled too, since a hidden control could
    // otherwise still take input.
    for (UINT hidden : {F::kMarketCombo, F::kSeriesEdit, F::kStrikeEdit, F::kOptionTypeCombo}) {
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page->m_hWnd, static_cast<int>(hidden)))) << hidden;
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page->m_hWnd, static_cast<int>(hidden)))) << hidden;
    }
    Run("INRCC", "7.00");
    ASSERT_EQ(Rows(), 2) << Status();
    // 83.9000 differs more from the rate (-2.46) than 83.6150 (1.68).
    char farExpiry[12] = {};
    ASSERT_TRUE(session.GetUtility().ExchTimeToDateText(expiry + 86400, farExpiry));
    // The carry is the continuous yearly rate from spot to last price: ln(83.9000 / 83.2500) * 365
    // / 30 is 9.46 %. The last column is the typed rate less the carry, 7.00 - 9.46 = -2.46.
    const std::vector<std::string> first = {"FUTCUR", "INRCC", farExpiry, "83.2500", "9.46", "-2.46"};
    // In the same way ln(83.6150 / 83.2500) * 365 / 30 gives 5.32 %, and 7.00 - 5.32 is 1.68.
    const std::vector<std::string> second = {"FUTCUR", "INRCC", expiryText, "83.2500", "5.32", "1.68"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(Cell(0, c), first[static_cast<size_t>(c)]) << c;
        EXPECT_EQ(Cell(1, c), second[static_cast<size_t>(c)]) << c;
    }
    EXPECT_EQ(Status(), "Total 2 record(s). ");
    EXPECT_EQ(ColumnTitle(4), "CC (%)");
    // The emptied fields stay empty; a typed spot takes the place of the asset's.
    Run("INRCC", "", "83.2500", "0.0500");
    ASSERT_EQ(Rows(), 2) << Status();
    // The dividend comes off the spot first: ln(83.6150 / 83.2000) * 365 / 30 is 6.05 %.
    EXPECT_EQ(Cell(1, 4), "6.05");
    // An empty rate counts as 0 when all contracts are listed, so the difference is the negated
    // carry.
    EXPECT_EQ(Cell(1, 5), "-6.05");
    EXPECT_EQ(Text(F::kInterest), "");
    EXPECT_TRUE(SavePicture());
}

TEST_F(FuturesCalc, ConditionsKeepOnlyTheRowsTheyName) {
    ASSERT_NE(OpenPage(), nullptr);
    struct Case {
        int condition;
        const char* rate;
        int rows;
    };
    // Costs of carry 5.32 and 9.46.
    const Case cases[] = {
        {futcalc::kLess, "9.46", 1},      {futcalc::kLessEqual, "9.46", 2}, {futcalc::kEqual, "9.46", 1},
        {futcalc::kEqual, "9.45", 0},     {futcalc::kGreaterEqual, "5.32", 2}, {futcalc::kGreater, "5.32", 1},
    };
    // The carry is compared as shown, with two decimals. Unrounded the two are about 9.4626 and
    // 5.3227, yet 9.46 counts as equal and 5.32 is not greater than 5.32. A rate of 9.45 matches
    // neither.
    for (const Case& c : cases) {
        Run("INRCC", c.rate, "", "", c.condition);
        EXPECT_EQ(Rows(), c.rows) << c.condition << " " << c.rate;
        // The page's own list of contracts must shrink with the rows, since both are to describe
        // the same results.
        EXPECT_EQ(page->Contracts().size(), static_cast<size_t>(c.rows));
        EXPECT_EQ(Status(), "Total " + std::to_string(c.rows) + " record(s). ");
    }
}

TEST_F(FuturesCalc, FairPriceOfTheFirstContract) {
    ASSERT_NE(OpenPage(), nullptr);
    // The symbol has two futures; the expiry singles out the nearer one.
    Type(F::kExpiryEdit, expiryText);
    Run("INRCC", "7.00", "", "", futcalc::kFairPrice);
    EXPECT_EQ(ColumnTitle(4), "Fair Price");
    ASSERT_EQ(Rows(), 1) << Status();
    EXPECT_EQ(Cell(0, 3), "83.2500");
    // The spot grown at the continuous rate for 30 days: 83.2500 * exp(0.07 * 30 / 365) is
    // 83.7304. The last traded price plays no part.
    EXPECT_EQ(Cell(0, 4), "83.7304");
    // A fair price has no carry to compare with the rate, so the last column stays empty.
    EXPECT_EQ(Cell(0, 5), "");
    // A contract whose maturity has come: no price.
    Type(F::kExpiryEdit, expiryText);
    Run("INRXP", "7.00", "", "", futcalc::kFairPrice);
    // This expiry picks the contract that matures on the fixture's current day. Zero days left
    // already count as expired, and the message takes the place of a row.
    EXPECT_EQ(Status(), "The contract has expired.");
    EXPECT_EQ(Rows(), 0);
    // Choosing the condition alone restores the title, with no calculation in between.
    Condition(futcalc::kAllCC);
    EXPECT_EQ(ColumnTitle(4), "CC (%)");
}

TEST_F(FuturesCalc, ValidationTextsInTheirOrder) {
    ASSERT_NE(OpenPage(), nullptr);
    // An empty symbol is reported first, and the focus goes to the field to be filled.
    Run("", "7.00", "", "", futcalc::kFairPrice);
    EXPECT_EQ(Status(), "Please provide symbol information for Fair Price calculation.");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page->m_hWnd, F::kSymbolEdit));
    Type(F::kExpiryEdit, "");
    Run("INRCC", "7.00", "", "", futcalc::kFairPrice);
    EXPECT_EQ(Status(), "Please provide expiry date for Fair Price calculation.");
    // 90 exceeds the typed spot of 80. Since both values are on the page, this is refused before
    // any contract is looked at.
    Run("INRCC", "7.00", "80", "90");
    EXPECT_EQ(Status(), "Dividend specified should be less than the spot price.");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page->m_hWnd, F::kDividend));
    // A condition that compares needs a rate to compare with, whereas listing all contracts
    // accepts an empty one.
    Run("INRCC", "", "", "", futcalc::kLess);
    EXPECT_EQ(Status(), "Please provide interest rate.");
    Run("NOSUCH");
    EXPECT_EQ(Status(), "No securities found. ");
}

TEST_F(FuturesCalc, ExclusionsAreNamedInTheStatus) {
    ASSERT_NE(OpenPage(), nullptr);
    Run("INRXP", "7.00");
    EXPECT_EQ(Rows(), 0);
    // Each of the three contracts fails for its own reason, and the reasons are joined in one line
    // with the spacing shown. The total still appears, as 0.
    EXPECT_EQ(Status(), "Total 0 record(s). Contracts ignored due to having expired ,unavailable LTP  ,unavailable "
                        "spot price ");
    // The asset's spot under a dividend of 90: every priced contract goes.
    Run("INRCC", "7.00", "", "90");
    // The spot field is empty, so the earlier comparison of the two typed values does not apply.
    // The dividend of 90 meets the asset's 83.2500 only contract by contract, and none remains.
    EXPECT_EQ(Status(), "Prices for all the securities could not be obtained.");
    // No prices at all.
    ldb_security_info s = Contract(kOverflow, "FUTCUR", "INRNP", expiry, -1, "XX");
    // Stored without market data. Unlike the mixed group above, here no contract has a price, so
    // the general message replaces the total and its reasons.
    AddContract(s);
    Run("INRNP", "7.00");
    EXPECT_EQ(Status(), "Prices for all the securities could not be obtained.");
}

TEST_F(FuturesCalc, RowReportsFollowTheKeys) {
    ASSERT_NE(OpenPage(), nullptr);
    // A third row, so that the middle one can be told from both ends.
    AddFuture(kOverflow, "INRCC", expiry + 2 * 86400, maturity, 837000000);
    Run("INRCC", "7.00");
    ASSERT_EQ(Rows(), 3) << Status();
    HWND list = ::GetDlgItem(page->m_hWnd, F::kResultList);
    ::SetFocus(list);
    LVITEM state{};
    // Only the bits named in the mask are changed. The row needs the focus as well as the
    // selection, because the keys move on from the focused row.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    // All three rows fit on one page of the list, so paging down lands on the last. The report
    // counts from 1.
    Key(VK_NEXT);
    EXPECT_EQ(Status(), "Selected contract:  3 of total 3 contracts");
    // The selection cannot move any further, yet the report stays as it was.
    Key(VK_NEXT);
    EXPECT_EQ(Status(), "Selected contract:  3 of total 3 contracts");
    Key(VK_HOME);
    EXPECT_EQ(Status(), "Selected contract:  1 of total 3 contracts");
    Key(VK_DOWN);
    EXPECT_EQ(Status(), "Selected contract:  2 of total 3 contracts");
    Key(VK_END);
    EXPECT_EQ(Status(), "Selected contract:  3 of total 3 contracts");
}

TEST_F(FuturesCalc, TypingFiltersOfTheAmounts) {
    ASSERT_NE(OpenPage(), nullptr);
    Type(F::kInterest, "12345.678");
    // At most three digits before the point and two after it are kept. The surplus is dropped, not
    // rounded: .678 becomes .67.
    EXPECT_EQ(Text(F::kInterest), "123.67");
    Type(F::kDividend, "abc");
    // Characters that cannot be part of an amount are removed, which leaves nothing here.
    EXPECT_EQ(Text(F::kDividend), "");
    Type(F::kDividend, "0.0500");
    EXPECT_EQ(Text(F::kDividend), "0.05");
}

TEST_F(FuturesCalc, AFuturesSelectionFillsThePage) {
    ASSERT_NE(OpenPage(), nullptr);
    Select("FUTCUR", "USDINR", expiryText, "", "");
    // The sheet is already open, so this call hands the new selection to the pages that exist; the
    // page pointer stays valid.
    CFAOCalc::ShowOptionsCalculator();
    PumpPending();
    EXPECT_EQ(Text(F::kSymbolEdit), "USDINR");
    EXPECT_EQ(Text(F::kExpiryEdit), expiryText);
    // Spot and rate are filled from the asset's data, not from the selection. The dividend has no
    // such source and stays empty.
    EXPECT_EQ(Text(F::kSpot), "83.2500");
    EXPECT_EQ(Text(F::kInterest), "7.00");
    EXPECT_EQ(Text(F::kDividend), "");
    // An option's selection resets it.
    Select("OPTCUR", "USDINR", expiryText, "83.5000", "CE");
    CFAOCalc::ShowOptionsCalculator();
    PumpPending();
    // The futures page does not keep the old contract when the selection belongs to an option, so
    // no future is left standing beside it.
    EXPECT_EQ(Text(F::kSymbolEdit), "");
    EXPECT_EQ(Text(F::kSpot), "");
}

// ---- The report ---------------------------------------------------------------------------
std::string ReadBack(const std::string& path) {
    // Opened through the platform layer, so the mapped drive letter works, and in binary mode, so
    // the line ends arrive as written.
    platform::CrtFilePtr f(platform::FOpen(path, "rb"));
    // A text no report contains, which keeps a missing file apart from an empty one.
    if (!f) return "<missing>";
    std::string s;
    char buf[4096];
    size_t got;
    while ((got = platform::FRead(buf, 1, sizeof buf, f.get())) > 0) s.append(buf, got);
    return s;
}
// Expected texts are written with plain line feeds, while the report ends its lines with CR LF.
// The input must not hold CR LF already, or the CR would be doubled.
std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Saves reports in turn before a calculation, after a carry and after a fair price, then tries the
// answers and paths that write nothing.
TEST_F(FuturesCalc, TheReportBeforeAndAfterACalculation) {
    testsupport::TempFolder drive{"futcalc"};
    platform::SetDriveMap({{'R', drive.path}});
    ASSERT_NE(OpenPage(), nullptr);
    char date[12] = {};
    // Ten hours into the fixture's day, so the conversion gives that day's date.
    ASSERT_TRUE(session.GetUtility().ExchTimeToDateText(today + 36000, date));
    // Taken from the page, because the report repeats the time shown there.
    const std::string time = Text(F::kTime);
    const std::string rule = "==================================\n";
    const std::string head = "\t\t\tFUTURES DATA\n" + rule + "\t Data As Of\t Date: " + date + "\tTime: " + time + "\n";
    const std::string tail = "\n\t\t\t-------------------------------------------\n\t\t\t\tEnd of Report"
                             "\n\t\t\t-------------------------------------------";
    // Queues the dialog's answer first, since the button opens the dialog and needs it at once,
    // then gives back what stands in the file afterwards.
    auto save = [&](const std::string& path, bool ok = true) {
        platform::fw::CommonDialogAnswer a;
        a.ok = ok;
        a.path = path;
        platform::fw::CommonDialogService::Instance().PushAnswer(a);
        Press(CFAOCalc::kSaveAs);
        return ReadBack(a.path);
    };
    // Nothing has been calculated, so there are no contract blocks and empty inputs appear as ***.
    // The folder "reports" does not exist yet on the temporary drive; one missing level is
    // created.
    EXPECT_EQ(save("R:\\reports\\none.txt"),
              Crlf(head + "\t Carrying Cost Calculation(s)\n\t Displaying all Carrying Cost's  with input Interest "
                          "rate = ***\n\tInput spot\t= ***\n\tInput dividend\t= ***\n" + rule + tail));
    const auto asked = platform::fw::CommonDialogService::Instance().Log().back();
    EXPECT_EQ(asked.fileName, "Calculations_fut.txt");
    EXPECT_EQ(asked.defaultExt, "txt");
    EXPECT_EQ(Status(), " Data successfully saved in file.");

    Run("INRCC", "9.46", "", "", futcalc::kEqual);
    ASSERT_EQ(Rows(), 1) << Status();
    const std::string block = "\tInstrument Name\t: FUTCUR\n\tSymbol\t\t: INRCC\n\tExpiry Date\t: ";
    char farExpiry[12] = {};
    ASSERT_TRUE(session.GetUtility().ExchTimeToDateText(expiry + 86400, farExpiry));
    platform::MessageBoxService::Instance().Clear();
    // The carry prints as 9.46 and matches the rate, yet the difference shows -0.00: it is taken
    // from the unrounded carry of about 9.4626 and is slightly below zero.
    EXPECT_EQ(save("R:\\reports\\equal.txt"),
              Crlf(head + "\t Carrying Cost Calculation(s)\n\t Displaying all Carrying Cost's equal to 9.46%\n"
                          "\tInput spot\t= ***\n\tInput dividend\t= ***\n" + rule + block + farExpiry +
                   "\n\tSpot Price\t\t: 83.2500\n\tLT Price\t\t: 83.9000\n\tMaturity Date\t: " + expiryText +
                   "\n\tCarrying Cost\t: 9.46%\n\tDifference\t\t: -0.00\n"
                   "-----------------------------------------------------------\n" + tail));

    Type(F::kExpiryEdit, expiryText);
    Run("INRCC", "7.00", "", "", futcalc::kFairPrice);
    // The heading shows *** because no dividend was typed, while the contract's block prints the
    // 0.00 used in the calculation.
    EXPECT_EQ(save("R:\\reports\\fair.txt"),
              Crlf(head + "\t Fair Price Calculation\n\tInput spot\t= ***\n\tInput dividend\t= ***\n" + rule +
                   block + expiryText +
                   "\n\tSpot Price\t\t: 83.2500\n\tInterest%\t\t: 7.00\n\tDividend\t\t: 0.00\n\tMaturity Date\t\t: " +
                   expiryText + "\n\tFair Price\t\t: 83.7304\n"
                   "-----------------------------------------------------------\n" + tail));

    // The file is there: No keeps it and empties the status line.
    platform::MessageBoxService::Instance().Clear();
    platform::MessageBoxService::Instance().PushAnswer(IDNO);
    const std::string kept = ReadBack("R:\\reports\\fair.txt");
    // The page now holds carry results, so writing them would visibly change the fair price report
    // on the disk.
    Run("INRCC", "7.00");
    save("R:\\reports\\fair.txt");
    ASSERT_FALSE(platform::MessageBoxService::Instance().Texts().empty());
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts().back(),
              "R:\\reports\\fair.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadBack("R:\\reports\\fair.txt"), kept);
    EXPECT_EQ(Status(), "");
    // A name without a folder; a folder two levels down.
    save("nofolder.txt");
    EXPECT_EQ(Status(), " Please specify a valid file.");
    // Two folders are missing on this path, and only a single missing level is created, so the
    // save is refused.
    save("R:\\a\\b\\c.txt");
    EXPECT_EQ(Status(), " Error : Inaccessible file path specified.");
    // The drive map is global and would otherwise point later tests to a folder that is gone.
    platform::ResetDriveMap();
}

}  // namespace
}  // namespace octest
