// The advanced option calculator on the chain's market: the taken selection
// and its prices, checks that start, add and remove results, the rates'
// orders, repricing by model, reopening, the valuation and search messages,
// the input strip, the export and the pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/WindowMessages.h"
#include "localdb/LdbRuntimeReader.h"
#include "options/CAdvanceOptionCalc.h"
#include "options/tests/OptionChainWindowFixture.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"
#include "ui/UiServices.h"

namespace {

using advcalc::kResCalculated;
using advcalc::kResDomesticRate;
using advcalc::kResForeignRate;
using advcalc::kResFuturePrice;
using advcalc::kResPremium;
using advcalc::kResVolatility;
using C = CAdvanceOptionCalc;
using testsupport::PumpPending;

// Answers what the calculator asks of the program's services. With chainFlag at 0 the selection
// comes from the market watch row that SetUp fills; a test that sets it to 1 makes the chain
// member the source instead.
class CalcServices : public ui::CUiServices {
public:
    std::vector<ui::InstrumentEntry> GetInstruments() override {
        return {{"FUTCUR", 250}, {"OPTCUR", 1050}, {"OPTIRC", 1060}};
    }
    // Returned by reference, so the list has to be a member that outlives the call. No test fills
    // it, so the calculator always sees an empty list.
    const std::vector<double>& GetExpiryDates() override { return dates; }
    int GetOptionChainSelectionFlag() override { return chainFlag; }
    // Succeeds even while chain is still blank, so a test that raises chainFlag must fill chain as
    // well.
    bool GetOptionChainSelection(ui::SelectedContract& out) override {
        out = chain;
        return true;
    }
    std::vector<double> dates;
    int chainFlag = 0;
    ui::SelectedContract chain;
};

// Puts the calculator on the chain's market with a watch window beside it. The helpers below act
// on the open window through its controls, so Open has to come first in each test.
class AdvanceOptionCalcTest : public octest::ChainTest {
public:
    static void SetUpTestSuite() {
        ChainTest::SetUpTestSuite();
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        ChainTest::SetUp();
        platform::MessageBoxService::Instance().Clear();
        platform::fw::CommonDialogService::Instance().Clear();
        // The utility keeps a pointer to a member of this fixture, which is why TearDown takes it
        // back before the fixture goes.
        session.GetUtility().SetDbReader(&reader);
        session.GetUtility().LoadInstrumentMaps();
        ui::SetUiServices(&services);
        InstallPricing();
        // The market watch's selected row: the 83.5 call.
        ASSERT_TRUE(watch.CreateEx(0, AfxRegisterWndClass(0), "watch", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr));
        // The watch is registered only once its window exists. Its filled row is then the
        // selection a calculator opened with chainFlag 0 takes.
        session.SetRegistryEntry(kKindMarketWatch, 0, &watch, ::GetCurrentThreadId());
        watch.rowType = 1;
        dbtest::Put(watch.row.book_type, "N");
        dbtest::Put(watch.row.instrument_name, "OPTCUR");
        dbtest::Put(watch.row.symbol, "USDINR");
        // Copied with the field's size as the limit, so a longer text would be cut and still be
        // terminated.
        std::snprintf(watch.row.expiry_date, sizeof watch.row.expiry_date, "%s", expiryText.c_str());
        dbtest::Put(watch.row.strike_price, "83.5000");
        dbtest::Put(watch.row.option_type, "CE");
    }
    void TearDown() override {
        // A test that failed before opening leaves the pointer null. The calculator goes first,
        // while the services, the reader and the watch it may still use are in place.
        if (calc) {
            calc->DestroyWindow();  // deletes it
            calc = nullptr;
        }
        PumpPending();
        session.ClearRegistryEntry(kKindMarketWatch, 0);
        watch.DestroyWindow();
        // The services object is a member of this fixture as well, so the global pointer must not
        // outlast it.
        ui::SetUiServices(nullptr);
        platform::MessageBoxService::Instance().Clear();
        platform::fw::CommonDialogService::Instance().Clear();
        session.GetUtility().SetDbReader(nullptr);
        ChainTest::TearDown();
    }
    C& Open() {
        // Open hands back the window already there if there is one, so a test may call it twice
        // and keep its reference.
        calc = CAdvanceOptionCalc::Open();
        EXPECT_NE(calc, nullptr);
        PumpPending();
        return *calc;
    }
    std::string Edit(UINT id) const {
        // Zeroed beforehand, so a control that gives nothing reads as an empty string. Texts
        // beyond 63 characters would be cut.
        char text[64] = {};
        ::GetDlgItemText(calc->GetSafeHwnd(), static_cast<int>(id), text, sizeof text);
        return text;
    }
    void Type(UINT id, const char* text) { ::SetDlgItemText(calc->GetSafeHwnd(), static_cast<int>(id), text); }
    void Click(UINT id) {
        ::SendMessage(::GetDlgItem(calc->GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
        PumpPending();
    }
    // A check as the user's click on the box makes it.
    void Check(int row, bool on = true) {
        // The check box is the state image held from bit 12 up: index 2 is checked, 1 is
        // unchecked. Changing it makes the list notify its parent, and through that the calculator
        // prices the row or drops its result.
        calc->Contracts().SetItemState(row, INDEXTOSTATEIMAGEMASK(on ? 2 : 1), LVIS_STATEIMAGEMASK);
        PumpPending();
    }
    int FindContract(int32_t token) {
        // The token is kept as the row's item data, so a contract is found wherever the listing
        // puts it. The -1 for a contract not listed is also what the tests of exclusions look for.
        for (int r = 0; r < calc->Contracts().GetItemCount(); ++r)
            if (calc->Contracts().GetItemData(r) == static_cast<DWORD_PTR>(token)) return r;
        return -1;
    }
    std::vector<std::string> Result(int row) {
        // Reads the whole list anew on each call, so it shows the latest repricing. A row past the
        // end gives an empty vector, which compares unequal to an expected row but must not be
        // indexed by column.
        auto rows = C::Rows(calc->Results(), advcalc::kResultColumnCount);
        return row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : std::vector<std::string>{};
    }
    std::string Today() const { return "15JUN2026"; }  // the fixture's host clock
    void Search(const char* option = "ALL") {
        // Expiry and strike are emptied so that only the symbol and the option type narrow the
        // listing. Each search lists its contracts anew, so row numbers found before it no longer
        // hold.
        Type(C::kSymbolEdit, "USDINR");
        Type(C::kExpiryEdit, "");
        Type(C::kStrikeEdit, "");
        // The start index of -1 searches the combo from its first entry. Selecting by CB_SETCURSEL
        // sends no notification, so the choice counts when the search button reads it.
        const LRESULT at = ::SendDlgItemMessage(calc->GetSafeHwnd(), C::kOptionTypeCombo, CB_FINDSTRINGEXACT,
                                                static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(option));
        ::SendDlgItemMessage(calc->GetSafeHwnd(), C::kOptionTypeCombo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        Click(C::kSearch);
    }
    static bool SavePicture(HWND window, const std::string& name) {
        // Pending messages may still change the layout, so they run first. The redraw then paints
        // the window and its children at once, before the picture is taken.
        PumpPending();
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        return platform::display::SaveWindowPng(window, testsupport::OutputPath(name));
    }

    // Reads the database of the base fixture, which is constructed before this member and
    // destroyed after it.
    CLdbRuntimeReader reader{db_};
    CalcServices services;
    octest::FakeWatch watch;
    // Not owned: the window deletes itself when destroyed, so TearDown only sets this back to
    // null.
    CAdvanceOptionCalc* calc = nullptr;
};

// Follows the window from opening through its price source, rate and model buttons to a second
// opening, each step building on the state the one before left.
TEST_F(AdvanceOptionCalcTest, OpensWithTheSelectionAndItsPrices) {
    C& c = Open();
    ASSERT_EQ(c.Contracts().GetItemCount(), 1);
    // The first column holds the check box and has no text. The premium starts empty, while the
    // volatility starts as 0.0000.
    EXPECT_EQ(C::Rows(c.Contracts(), C::kContractColumnCount)[0],
              (std::vector<std::string>{"", "OPTCUR", "USDINR", expiryText, "83.5000", "CE", "", "0.0000"}));
    EXPECT_EQ(c.Contracts().GetItemData(0), static_cast<DWORD_PTR>(octest::kCall8350));
    // No future expiry to choose: the spot price; the option's future beside it.
    EXPECT_EQ(Edit(C::kSpotPrice), "83.2500");
    EXPECT_EQ(Edit(C::kFuturePrice), "83.6150");
    EXPECT_EQ(Edit(C::kValuationDate), Today());
    EXPECT_EQ(c.CheckedModel(), advcalc::Model::kBlackScholes);
    // Black Scholes prices from the spot, so the future's price is shown but cannot be edited.
    // Black 76 turns the two around further down.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(c.GetSafeHwnd(), C::kFuturePrice)));

    // "Future Expiry" with nothing to choose: Refresh leaves the edits alone.
    Type(C::kSpotPrice, "80.0000");
    // The typed 80.0000 tells a field left alone from one filled again with 83.2500.
    Click(C::kRefresh);
    EXPECT_EQ(Edit(C::kSpotPrice), "80.0000");
    // "Spot Price": the asset's price again, the expiry combo off.
    Click(C::kSpotSource);
    EXPECT_EQ(Edit(C::kSpotPrice), "83.2500");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(c.GetSafeHwnd(), C::kFutureExpiryCombo)));
    // "&Reset" puts the stored rates back (the foreign one only under Garman Kohlhagen).
    Type(C::kDomesticRate, "8.00");
    Click(C::kReset);
    EXPECT_EQ(Edit(C::kDomesticRate), "7.00");
    EXPECT_EQ(Edit(C::kForeignRate), "");
    Click(C::kGarmanKohlhagen);
    // Reset fills the foreign rate only while the chosen model uses it, so the same button gives
    // an empty field before the model change and 4.00 after it.
    Click(C::kReset);
    EXPECT_EQ(Edit(C::kForeignRate), "4.00");
    Click(C::kBlack76);
    EXPECT_EQ(Edit(C::kForeignRate), "");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(c.GetSafeHwnd(), C::kSpotPrice)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(c.GetSafeHwnd(), C::kFuturePrice)));

    // A second command shows it again and takes the selection anew.
    EXPECT_EQ(CAdvanceOptionCalc::Open(), calc);
    PumpPending();
    EXPECT_EQ(c.Contracts().GetItemCount(), 1);
    // Cancel only hides the window. It still exists afterwards, so TearDown has to destroy it.
    c.OnCancel();
    EXPECT_FALSE(::IsWindowVisible(c.GetSafeHwnd()));
}

TEST_F(AdvanceOptionCalcTest, TakesTheChainsSelectionWhileItIsTheSourceAndOnlyOptions) {
    // Set before Open, since the opening already takes the selection. The watch still holds the
    // call, so getting the put proves that the chain was asked.
    services.chainFlag = 1;
    services.chain = {"OPTCUR", "USDINR", expiryText, "83.5000", "PE", 'N'};
    C& c = Open();
    ASSERT_EQ(c.Contracts().GetItemCount(), 1);
    EXPECT_EQ(c.Contracts().GetItemData(0), static_cast<DWORD_PTR>(octest::kPut8350));
    // A future is no contract for the calculator: nothing is taken.
    services.chain = {"FUTCUR", "USDINR", expiryText, "", "", 'N'};
    ::SendMessage(c.GetSafeHwnd(), WM_ADVCALC_REOPEN, 0, 0);
    // The put taken at opening is gone as well: a selection that cannot be used empties the list
    // and the symbol instead of leaving the old contract.
    EXPECT_EQ(c.Contracts().GetItemCount(), 0);
    EXPECT_EQ(Edit(C::kSymbolEdit), "");
}

TEST_F(AdvanceOptionCalcTest, ChecksPriceRowsUnderEachModel) {
    C& c = Open();
    // The volatility is given before the check because the check prices the row with what it holds
    // at that moment.
    c.ApplyInput(0, advcalc::kKindVolatility, "6.5");
    Check(0);
    ASSERT_EQ(c.Results().GetItemCount(), 1);
    // Black Scholes uses neither a foreign rate nor a future price, so those columns show 0.0 and
    // 0.0000. "Premium" names the value that was calculated, here from the volatility of 6.5.
    EXPECT_EQ(Result(0), (std::vector<std::string>{"USDINR", expiryText, "83.5000", "CE", "83.2500", "0.5971", "6.5000",
                                                   "0.4923", "0.2571", "-4.9759", "9.5198", "3.3196", Today(), "0.0",
                                                   "7.00", "Premium", "0.0000"}));
    // Choosing a model reprices the rows already listed without a new check: the premium goes from
    // 0.5971 to 0.5900.
    Click(C::kGarmanKohlhagen);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(c.GetSafeHwnd(), C::kForeignRate)));
    EXPECT_EQ(Result(0)[kResPremium], "0.5900");
    EXPECT_EQ(Result(0)[kResForeignRate], "4.00");
    Click(C::kBlack76);
    // Black 76 starts from the future's price, so now the spot column is the one that shows zero.
    EXPECT_EQ(Result(0)[kResFuturePrice], "83.6150");
    EXPECT_EQ(Result(0)[advcalc::kResSpot], "0.0000");

    // A typed premium beside the volatility: the premium is priced; then a
    // premium alone searches the volatility.
    Click(C::kBlackScholes);
    // The row is still checked, so the input takes effect at once. The premium is now 0.0971 below
    // the 0.5971 priced at 6.5; divided by the vega of 9.5198 that is about 1.02 points of
    // volatility, which leads to the 5.48 or so expected below.
    c.ApplyInput(0, advcalc::kKindPremium, "0.5");
    EXPECT_EQ(Result(0)[kResCalculated], "Volatility");
    EXPECT_EQ(Result(0)[kResVolatility], "5.4796");
    // Repricing a searched row searches again from its own premium.
    Click(C::kBlack76);
    // The premium is the input here and stays 0.5000 across the change of model, while the
    // volatility is solved again. Pricing from the old 5.4796 would have altered the premium the
    // user typed.
    EXPECT_EQ(Result(0)[kResPremium], "0.5000");
    EXPECT_EQ(Result(0)[kResVolatility], "4.6183");

    // No kind chosen: the text is dropped.
    c.ApplyInput(0, advcalc::kKindNone, "9");
    // The contract row keeps the text as typed, 0.5, where the result row shows 0.5000.
    EXPECT_EQ(c.Contracts().GetItemText(0, C::kConPremium), "0.5");
}

// Counts rows through one long run of checks, searches and a reopening; each count depends on
// those before it.
TEST_F(AdvanceOptionCalcTest, ResultsStartAddAndGoAway) {
    C& c = Open();
    Check(0);  // the taken contract: volatility 0.0000 prices zeros
    ASSERT_EQ(c.Results().GetItemCount(), 1);
    Search("CE");
    // Looked up after the search, because the tokens stay the same while the rows are listed anew.
    const int call8325 = FindContract(octest::kCall8325), call8375 = FindContract(octest::kCall8375);
    ASSERT_GE(call8325, 0);
    Check(call8325);
    Check(call8375);
    Check(0);  // the first row listed: the search gives it the focus again
    EXPECT_EQ(c.Results().GetItemCount(), 4);  // later checks add, across searches
    // Unchecking takes away only that contract's result, so four rows become three.
    Check(call8375, false);
    EXPECT_EQ(c.Results().GetItemCount(), 3);
    // A new search keeps the results: its unchecked rows remove nothing.
    Search();
    EXPECT_EQ(c.Results().GetItemCount(), 3);
    // The search leaves out the contract that is not eligible and the asset itself, though both
    // are in the database.
    EXPECT_EQ(FindContract(octest::kIneligible), -1);
    EXPECT_EQ(FindContract(octest::kAsset), -1);
    EXPECT_GE(FindContract(octest::kPut8350), 0);
    EXPECT_GE(FindContract(octest::kNamesake), 0);  // the symbol is a prefix

    // Reopening reprices and keeps the results; the next check starts afresh.
    ::SendMessage(c.GetSafeHwnd(), WM_ADVCALC_REOPEN, 0, 0);
    // The flag, not the number of rows, decides whether the next check clears the list. That is
    // how three old results can stand here and still give way to a single new one.
    EXPECT_FALSE(c.ResultsStarted());
    EXPECT_EQ(c.Results().GetItemCount(), 3);
    Check(0);
    EXPECT_EQ(c.Results().GetItemCount(), 1);

    // The reopened list holds one contract and it is already checked, so selecting all adds no
    // second row for it.
    c.SelectAll();
    EXPECT_EQ(c.Results().GetItemCount(), 1);
    c.ClearAll();
    EXPECT_EQ(c.Results().GetItemCount(), 0);
}

// The two rates differ on recalculation: the foreign one is read from the store again, the
// domestic one stays as typed.
TEST_F(AdvanceOptionCalcTest, RecalculateTakesTheStoredForeignRateAndTheTypedDomestic) {
    C& c = Open();
    Click(C::kGarmanKohlhagen);
    c.ApplyInput(0, advcalc::kKindVolatility, "6.5");
    Type(C::kForeignRate, "5.00");
    // Both typed values differ from the stored 4.00 and 7.00, so each result shows which source
    // was used.
    Type(C::kDomesticRate, "8.00");
    Check(0);
    EXPECT_EQ(Result(0)[kResForeignRate], "5.00");  // a check: the edits win
    Click(C::kRecalculate);
    EXPECT_EQ(Result(0)[kResForeignRate], "4.00");
    EXPECT_EQ(Result(0)[kResDomesticRate], "8.00");
    // Rates are held in hundredths of a percent: 400 is the 4.00 shown in the list.
    EXPECT_EQ(c.Rates().foreign, 400);
}

TEST_F(AdvanceOptionCalcTest, RefusesShortAndInvalidDatesAndUnknownSymbols) {
    C& c = Open();
    auto& boxes = platform::MessageBoxService::Instance();
    // The first text has 7 characters where DDMMMYYYY needs 9. The second has the full length but
    // names a day February never has, so it reaches the later test.
    struct DateCase {
        const char* text;
        const char* message;
    } cases[] = {{"15JUN26", "Enter Complete Valuation Date in DDMMMYYYY format"},
                 {"31FEB2026", "Enter Valid Valuation Date"}};
    for (const DateCase& d : cases) {
        boxes.Clear();
        Type(C::kValuationDate, d.text);
        Check(0);
        ASSERT_EQ(boxes.Texts().size(), 1u) << d.text;
        EXPECT_EQ(boxes.Texts()[0], d.message);
        EXPECT_EQ(c.Results().GetItemCount(), 0);
        // Shifting the state right by 12 leaves the image index, and 1 is the unchecked box. As
        // the refusal takes the check back, the next case's check is a change again and is
        // noticed.
        EXPECT_EQ(c.Contracts().GetItemState(0, LVIS_STATEIMAGEMASK) >> 12, 1u) << "unchecked again";
    }
    // Cleared once for both searches, so the comparison below also proves the order of the
    // messages and that each search gave one.
    boxes.Clear();
    Type(C::kSymbolEdit, "");
    Click(C::kSearch);
    Type(C::kSymbolEdit, "JPYINR");
    Click(C::kSearch);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Symbol input is required.",
                                                       "No contracts found for the given symbol"}));
}

TEST_F(AdvanceOptionCalcTest, InputStripKeepsAnEmptyValueAndEscapeChangesNothing) {
    C& c = Open();
    // The strip edits the row that is selected and focused, so the row is given both states first.
    c.Contracts().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // EditContractRow does not return until the strip closes, so what happens meanwhile has to be
    // scripted before the call.
    testsupport::ModalScript script;
    bool stayed = false, pictured = false;
    // Asked for again on each use, because the strip has no window yet when the script is written.
    auto strip = [&] { return c.InputStrip().GetSafeHwnd(); };
    // The first step waits until the strip is shown; the second then works on a visible window.
    script.Add([&] { return strip() && ::IsWindowVisible(strip()); });
    script.Add([&] {
        pictured = SavePicture(strip(), "advanced_calculator_strip.png");
        ::SendMessage(strip(), WM_COMMAND, CAdvanceOptionCalcInput::kTake, 0);  // Enter on an empty value
        // Taking an empty value must leave the strip open, so this is noted before the cancel
        // closes it.
        stayed = ::IsWindow(strip()) && ::IsWindowVisible(strip());
        ::SendMessage(strip(), WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    script.Start();
    c.EditContractRow();
    // Shows that the steps really ran; otherwise the flags below would only hold their starting
    // values.
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(c.Contracts().GetItemText(0, C::kConVolatility), "0.0000");
    EXPECT_EQ(c.InputStrip().m_nKind, advcalc::kKindVolatility);  // the row's volatility was offered
}

TEST_F(AdvanceOptionCalcTest, ExportsTheRowsAsShown) {
    C& c = Open();
    testsupport::TempFolder folder;
    // Maps drive X: to the temporary folder. The calculator gets a drive path, while the test
    // reads the same file by its real path.
    platform::SetDriveMap({{'X', folder.path}});
    const std::string path = "X:\\out.csv";
    {
        // No rows: the title line alone.
        ASSERT_TRUE(c.ExportResults(path));
        // The inner block closes this stream before the same path is exported again further down.
        std::ifstream empty(folder.path + "/out.csv");
        std::string line, rest;
        std::getline(empty, line);
        EXPECT_EQ(line.substr(0, 14), "Symbol,Expiry,");
        EXPECT_FALSE(std::getline(empty, rest));
    }
    Search("CE");
    for (int32_t token : {octest::kCall8325, octest::kCall8350, octest::kCall8375, octest::kCall8400,
                          octest::kCall8425}) {
        const int row = FindContract(token);
        ASSERT_GE(row, 0);
        // Each row gets its own volatility before the check, since the search lists the contracts
        // without the one typed earlier.
        c.ApplyInput(row, advcalc::kKindVolatility, "6.5");
        Check(row);
    }
    ASSERT_EQ(c.Results().GetItemCount(), 5);
    // A second search's puts stand beside the calls.
    Search("PE");
    for (int32_t token : {octest::kPut8350, octest::kPut8375}) {
        const int row = FindContract(token);
        ASSERT_GE(row, 0);
        c.ApplyInput(row, advcalc::kKindVolatility, "6.5");
        Check(row);
    }
    // Five calls kept from the first search and two puts from this one.
    ASSERT_EQ(c.Results().GetItemCount(), 7);
    EXPECT_TRUE(SavePicture(c.GetSafeHwnd(), "advanced_calculator.png"));
    // The user drags the last column first: the file keeps the creation order.
    std::vector<int> order(advcalc::kResultColumnCount);
    // With 17 columns, (i + 16) % 17 gives 16, 0, 1 and so on up to 15: the last column moves to
    // the front and the others follow in order. The constant has to match the column count for
    // this to be a valid order.
    for (int i = 0; i < advcalc::kResultColumnCount; ++i) order[static_cast<size_t>(i)] = (i + 16) % 17;
    c.Results().GetHeaderCtrl()->SendMessage(HDM_SETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));

    ASSERT_TRUE(c.ExportResults(path));
    std::ifstream in(folder.path + "/out.csv");
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string t = Today();
    // What the rows have in common from the valuation date on. The date is the fixture's, so the
    // text does not depend on the day of the run.
    const std::string tail = "," + t + ",0.0,7.00,Premium,0.0000\r\n";
    const std::string golden =
        "Symbol,Expiry,Strike Price,Option Type,Spot Price,Premium,Implied Volatility,Delta,Gamma,Theta,Vega,Rho,"
        "Valuation Date,Foreign Int Rate,Domestic Int Rate,Calculated,Future Price\r\n"
        "USDINR," + expiryText + ",83.2500,CE,83.2500,0.7260,6.5000,0.5563,0.2546,-5.0950,9.4265,3.7469," + t +
        ",0.0,7.00,Premium,0.0000\r\n"
        "USDINR," + expiryText + ",83.5000,CE,83.2500,0.5971,6.5000,0.4923,0.2571,-4.9759,9.5198,3.3196" + tail +
        "USDINR," + expiryText + ",83.7500,CE,83.2500,0.4842,6.5000,0.4287,0.2530,-4.7608,9.3691,2.8935" + tail +
        "USDINR," + expiryText + ",84.0000,CE,83.2500,0.3868,6.5000,0.3671,0.2427,-4.4591,8.9879,2.4798" + tail +
        "USDINR," + expiryText + ",84.2500,CE,83.2500,0.3043,6.5000,0.3088,0.2270,-4.0863,8.4065,2.0883" + tail;
    const std::string file = bytes.str();
    // The golden text covers the title and the five calls in the order they were checked. The puts
    // behind them are covered by the line count alone.
    EXPECT_EQ(file.substr(0, golden.size()), golden);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 8);  // the title and seven rows, unquoted
    EXPECT_EQ(file.find('"'), std::string::npos);

    // The file names follow the model; a file that cannot be written is no save.
    EXPECT_EQ(C::ProposedFileName(advcalc::Model::kBlackScholes), "IVGreekValues_BS");
    EXPECT_EQ(C::ProposedFileName(advcalc::Model::kGarmanKohlhagen), "IVGreekValues_GK");
    EXPECT_EQ(C::ProposedFileName(advcalc::Model::kBlack76), "IVGreekValues_B7");
    platform::fw::CommonDialogAnswer answer;
    answer.ok = true;
    answer.path = "X:\\blocked.csv";
    // Its temporary file's place is taken by a folder that is not empty.
    ASSERT_TRUE(std::filesystem::create_directories(folder.path + "/blocked.csv.tmp/inside"));
    // Queued before the click, because the save dialog takes its answer while the click is still
    // being handled.
    platform::fw::CommonDialogService::Instance().PushAnswer(answer);
    platform::MessageBoxService::Instance().Clear();
    Click(C::kSave);
    const auto asked = platform::fw::CommonDialogService::Instance().Log();
    ASSERT_FALSE(asked.empty());
    // No test step changed the model, so the proposed name is the Black Scholes one.
    EXPECT_EQ(asked.back().fileName, "IVGreekValues_BS");
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              (std::vector<std::string>{"The file could not be saved."}));
    // The map is shared by the whole process, so it is undone before the folder goes away.
    platform::ResetDriveMap();
}

}  // namespace
