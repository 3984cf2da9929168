// The options calculator sheet on the chain's fixture (asset 83.2500 with a
// foreign rate of 4.00, domestic rate 7.00, future 83.6150, options 30 days
// out): worked cases against the test's own closed forms, the status line,
// many contracts, the virtual list, the report and the sheet's openings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "options/CFAOCalc.h"
#include "options/tests/OptionChainWindowFixture.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"
#include "test-support/WindowText.h"

namespace octest {
namespace {

using C = COptionsCalc;
using optcalc::CalDispData;
using testsupport::WindowText;

// ---- The test's own closed forms --------------------------------------------------
double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
// Differs from N only by the case of its letter: N is the cumulative normal distribution, n its
// density. Mixing them up still compiles, so take care when editing the formulas below.
double n(double x) { return std::exp(-x * x / 2) / std::sqrt(2 * M_PI); }
// Raw derivatives, not scaled to market units: theta is per year, vega and rho per 1.00 of
// volatility or rate. A vega of 9.5198 thus means about 0.0952 of price for one volatility point,
// and a theta of -4.9759 about -0.0136 for one day.
struct Greeks {
    double price, delta, gamma, theta, vega, rho;
};
// Takes one rate for both drift and discount, so callers pass the net rate (domestic less foreign)
// and the spot itself is not discounted. Rates and volatility are fractions and t is in years; s,
// k, v and t must be above zero, because d1 takes a logarithm and divides by v * sqrt(t).
Greeks BlackScholes(bool call, double s, double k, double r, double v, double t) {
    // For 83.25 against 83.50 at a net 0.03, volatility 0.065 and 30/365 years: the numerator is
    // -0.0029985 + 0.0026394 = -0.00036, v * sqrt(t) is 0.01864, so d1 is about -0.0193 and d2
    // about -0.0379. N(d1) then gives the call delta of 0.4923.
    const double d1 = (std::log(s / k) + (r + v * v / 2) * t) / (v * std::sqrt(t)), d2 = d1 - v * std::sqrt(t);
    const double disc = std::exp(-r * t);
    Greeks g{};
    g.gamma = n(d1) / (s * v * std::sqrt(t));
    // Gamma and vega are set before the branch because a call and a put of the same strike share
    // them; the worked rows show 0.2571 and 9.5198 for both types.
    g.vega = s * n(d1) * std::sqrt(t);
    if (call) {
        g.price = s * N(d1) - k * disc * N(d2);
        g.delta = N(d1);
        g.theta = -s * n(d1) * v / (2 * std::sqrt(t)) - r * k * disc * N(d2);
        g.rho = k * t * disc * N(d2);
    } else {
        g.price = k * disc * N(-d2) - s * N(-d1);
        // Follows from put-call parity: a call delta of 0.4923 makes the put's -0.5077.
        g.delta = N(d1) - 1;
        // The interest term changes sign for a put. Since N(d2) + N(-d2) = 1, put theta exceeds
        // call theta by r * k * disc: 0.03 * 83.5 * 0.99754 = 2.4988, which is -2.4771 less
        // -4.9759.
        g.theta = -s * n(d1) * v / (2 * std::sqrt(t)) + r * k * disc * N(-d2);
        g.rho = -k * t * disc * N(-d2);
    }
    return g;
}
// The future's price already holds the drift, so the rate is absent from d1 and serves only to
// discount. The test passes the same net rate here as to BlackScholes. The preconditions are the
// same too: f, k, v and t above zero.
double Black76(bool call, double f, double k, double r, double v, double t) {
    const double d1 = (std::log(f / k) + v * v / 2 * t) / (v * std::sqrt(t)), d2 = d1 - v * std::sqrt(t);
    const double disc = std::exp(-r * t);
    return call ? disc * (f * N(d1) - k * N(d2)) : disc * (k * N(-d2) - f * N(-d1));
}
// Expected values are compared as text, so they are rounded here to the four decimals the cells
// show; a difference in the last digit fails the test.
std::string F4(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", v);
    return t;
}

// The shell's instruments, as the logon's download lists them.
class CalcServices : public Services {
public:
    // OPTCUR has to be in this list for the tests to name a contract: Name() picks it from the
    // page's combo by its exact text.
    std::vector<ui::InstrumentEntry> GetInstruments() override {
        return {{"FUTCUR", 250}, {"OPTCUR", 1050}, {"OPTIRC", 1060}};
    }
};

// Drives the real sheet through its window controls. A test stores the result of Open() in page,
// names a contract, types the inputs, presses Calculate and reads the rows or the status line. The
// typed fields keep their text between presses, so a test that reuses the page must overwrite
// whatever it no longer wants.
class OptionsCalculator : public ChainWindowTest {
public:
    // The base set-up runs first, and main is copied into the services before they are installed,
    // so the sheet finds a complete set when it opens.
    void SetUp() override {
        ChainWindowTest::SetUp();
        calcServices.main = main;
        ui::SetUiServices(&calcServices);
        // The stored selection is reached through the class, not through a page, so it outlasts a
        // sheet. Emptying it keeps one test's contract from prefilling the next test's page.
        C::StoredSelection() = CONTRACT_SELECTION{};
        platform::fw::CommonDialogService::Instance().Clear();
    }
    // Undoes the set-up from the outside in: the sheet goes first and its pending messages are
    // handled while the base fixture still stands. A test may have closed the sheet already, hence
    // the checks on the pointer and the window handle.
    void TearDown() override {
        if (CFAOCalc* s = CFAOCalc::GetOpen(); s && s->m_hWnd) s->DestroyWindow();
        PumpPending();
        platform::fw::CommonDialogService::Instance().Clear();
        ChainWindowTest::TearDown();
    }
    // Sets sheet but not page: the caller stores the returned pointer itself. It may be called
    // again while a sheet is open, which returns the page of that same sheet. Null means that no
    // sheet came up.
    C* Open() {
        EXPECT_EQ(CFAOCalc::ShowOptionsCalculator(), 1);
        PumpPending();
        sheet = CFAOCalc::GetOpen();
        return sheet ? &sheet->OptionsPage() : nullptr;
    }
    std::string Text(UINT id) const { return WindowText(::GetDlgItem(page->m_hWnd, static_cast<int>(id))); }
    // Replaces the whole text in one go, not key by key. The filter test pastes and injects keys
    // instead, because there the way the text arrives matters.
    void Type(UINT id, const std::string& text) {
        ::SetDlgItemText(page->m_hWnd, static_cast<int>(id), text.c_str());
        PumpPending();
    }
    void Choose(UINT combo, const char* text) {
        // Starting at -1 searches the list from its top, and the exact form matches the whole
        // entry and not a prefix. An entry that is not found fails the assertion, but this leaves
        // only the helper; the test itself runs on.
        const LRESULT i = ::SendDlgItemMessage(page->m_hWnd, static_cast<int>(combo), CB_FINDSTRINGEXACT,
                                               static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        ASSERT_GE(i, 0) << text;
        ::SendDlgItemMessage(page->m_hWnd, static_cast<int>(combo), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
    // Sends the click's command straight to the window, so it does not depend on the button being
    // visible or enabled. The handler has finished when SendMessage returns; the pump then handles
    // what it posted. The default target is the sheet, which holds Calculate, Save As and Exit.
    void Press(UINT id, HWND where = nullptr) {
        HWND target = where ? where : sheet->m_hWnd;
        ::SendMessage(target, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(target, static_cast<int>(id))));
        PumpPending();
    }
    // One contract as the dealer names it: symbol, expiry, strike and type.
    void Name(const char* strike, const char* type, const std::string& expiry = "") {
        Choose(C::kInstrumentCombo, "OPTCUR");
        Type(C::kSymbolEdit, "USDINR");
        // An empty expiry argument stands for the fixture's expiry, so this helper can't blank the
        // field. An empty strike is passed on as it is and widens the choice to every strike.
        Type(C::kExpiryEdit, expiry.empty() ? expiryText : expiry);
        Type(C::kStrikeEdit, strike);
        Choose(C::kOptionTypeCombo, type);
    }
    // All four fields are overwritten, so an empty string clears what an earlier case typed.
    // Filling the volatility asks for a price, filling the premium asks for the volatility that
    // gives it, and filling both is refused. The future price is not touched; tests that need it
    // type it separately.
    void Inputs(const char* spot, const char* premium, const char* vol, const char* rate = "7.00") {
        Type(C::kSpotPrice, spot);
        Type(C::kPremium, premium);
        Type(C::kVolatility, vol);
        Type(C::kInterestRate, rate);
    }
    void Model(bool black76) {
        // CheckDlgButton sets the state without sending a click to the page, so no handler runs.
        // Both buttons are therefore set by hand, and so is the enabling of the future price
        // field.
        page->CheckDlgButton(C::kBlackScholes, black76 ? BST_UNCHECKED : BST_CHECKED);
        page->CheckDlgButton(C::kBlack76, black76 ? BST_CHECKED : BST_UNCHECKED);
        ::EnableWindow(::GetDlgItem(page->m_hWnd, C::kFuturePrice), black76);
    }
    // The reference points into the page's own results, so fetch it again after the next
    // Calculate. An index past the end throws from at(), so tests check the size first.
    const CalDispData& Row(size_t i) const { return page->Results().at(i); }
    std::string Status() const { return Text(C::kStatus); }
    // The key goes to whichever window has the focus, so set the focus before calling this.
    static void Key(UINT vk) {
        platform::display::InjectKeyPress(vk);
        PumpPending();
    }

    CalcServices calcServices;
    CFAOCalc* sheet = nullptr;
    // Null until a test stores the result of Open() here. The helpers use it unchecked, which is
    // why tests assert on it right after opening.
    C* page = nullptr;
};

// kYears is 0.082192, the text the Years cell must show. kNet is the domestic 7.00 less the
// foreign 4.00, as a fraction.
constexpr double kYears = 30.0 / 365, kNet = 0.03;

// ---- Worked cases -----------------------------------------------------------------------
struct Worked {
    // Also decides where underlying is typed: into the future price for Black-76, into the spot
    // price otherwise.
    bool black76;
    const char* underlying;
    // Exactly one of premium and vol is filled in each case, which selects between searching for
    // the volatility and pricing from it.
    const char* premium;
    const char* vol;
    const char* strike;
    const char* type;
    const char* texts[7];  // Imp Volatility, Option Price, Delta, Gamma, Theta, Vega, Rho
};
// The first two rows check each other by parity: 0.5971 - 0.6415 = -0.0444, which is 83.25 less
// the discounted strike of 83.2944. The last row has no solution: a put at 83.7500 is worth at
// least 83.5437 - 83.25 = 0.2937, so no volatility gives 0.2000. The volatility and the Greeks
// then show *** while the typed premium stays.
const Worked kWorked[] = {
    {false, "83.2500", "", "6.50", "83.5000", "CE", {"6.50", "0.5971", "0.4923", "0.2571", "-4.9759", "9.5198", "3.3196"}},
    {false, "83.2500", "", "6.50", "83.5000", "PE",
     {"6.50", "0.6415", "-0.5077", "0.2571", "-2.4771", "9.5198", "-3.5266"}},
    {false, "83.2500", "0.5000", "", "83.5000", "CE",
     {"5.48", "0.5000", "0.4896", "0.3049", "-4.3806", "9.5183", "3.3090"}},
    {true, "83.6150", "0.5000", "", "83.5000", "CE",
     {"4.62", "0.5000", "0.5440", "0.3582", "-2.6704", "9.5050", "3.6976"}},
    {true, "83.6150", "0.4000", "", "83.5000", "PE",
     {"4.77", "0.4000", "-0.4572", "0.3466", "-2.7611", "9.5083", "-3.1753"}},
    {false, "83.2500", "0.2000", "", "83.7500", "PE", {"***", "0.2000", "***", "***", "***", "***", "***"}},
};

TEST_F(OptionsCalculator, WorkedCasesToTheFourthDecimal) {
    page = Open();
    ASSERT_NE(page, nullptr);
    for (const Worked& w : kWorked) {
        SCOPED_TRACE(std::string(w.type) + " " + w.premium + " " + w.vol + (w.black76 ? " B76" : " BS"));
        Model(w.black76);
        Name(w.strike, w.type);
        // All inputs are typed anew in each round because one page serves every case. Under
        // Black-76 the spot is left empty, so a model that read the wrong field would show up
        // here.
        Inputs(w.black76 ? "" : w.underlying, w.premium, w.vol);
        Type(C::kFuturePrice, w.black76 ? w.underlying : "0.0000");
        Press(CFAOCalc::kCalculate);
        ASSERT_EQ(page->Results().size(), 1u) << Status();
        const CalDispData& r = Row(0);
        // Relies on the seven text indexes running without a gap from the implied volatility to
        // rho, in the order of Worked::texts.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(r.text[static_cast<size_t>(optcalc::kTextImpliedVol + i)], w.texts[i]) << i;
        EXPECT_EQ(r.text[optcalc::kTextStrike], w.strike);
        EXPECT_EQ(r.text[optcalc::kTextInterestRate], "7.00");
        EXPECT_EQ(r.text[optcalc::kTextYears], "0.082192");
    }
}

TEST_F(OptionsCalculator, VolatilityTypedRowsMatchTheClosedForm) {
    page = Open();
    ASSERT_NE(page, nullptr);
    // The put comes last on purpose of the lines after the loop, which read Row(0) as the put.
    // Keep the order true, false.
    for (bool call : {true, false}) {
        Name("83.5000", call ? "CE" : "PE");
        Inputs("83.2500", "", "6.50");
        Press(CFAOCalc::kCalculate);
        ASSERT_EQ(page->Results().size(), 1u);
        const Greeks g = BlackScholes(call, 83.25, 83.5, kNet, 0.065, kYears);
        const CalDispData& r = Row(0);
        EXPECT_EQ(r.text[optcalc::kTextOptionPrice], F4(g.price));
        EXPECT_EQ(r.text[optcalc::kTextDelta], F4(g.delta));
        EXPECT_EQ(r.text[optcalc::kTextGamma], F4(g.gamma));
        EXPECT_EQ(r.text[optcalc::kTextTheta], F4(g.theta));
        EXPECT_EQ(r.text[optcalc::kTextVega], F4(g.vega));
        EXPECT_EQ(r.text[optcalc::kTextRho], F4(g.rho));
    }
    // A premium searched under either model prices back to itself at the volatility found.
    const double v = std::stod(Row(0).text[optcalc::kTextImpliedVol]) / 100;
    // Row(0) is the put priced at 6.50, so v is 0.065. The tolerances cover a volatility shown to
    // two decimals of a percent: half a step is 0.00005, and times a vega of about 9.5 that is
    // just under 0.0005 of price.
    EXPECT_NEAR(BlackScholes(false, 83.25, 83.5, kNet, v, kYears).price, 0.6415, 0.0005);
    EXPECT_NEAR(Black76(true, 83.615, 83.5, kNet, 0.0462, kYears), 0.5, 0.001);
}

TEST_F(OptionsCalculator, OnTheExpiryDayTheSearchRunsOneDayButTheGreeksSeeNoTime) {
    page = Open();
    ASSERT_NE(page, nullptr);
    char today[12] = {};
    // The local buffer hides the fixture's member of the same name, so the member needs this->.
    ASSERT_TRUE(session.GetUtility().ExchTimeToDateText(this->today + 36000, today));
    Name("83.5000", "CE", today);
    Inputs("83.2500", "0.1000", "");
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 1u) << Status();
    const CalDispData& r = Row(0);
    EXPECT_EQ(r.text[optcalc::kTextImpliedVol], "11.39");
    EXPECT_EQ(r.text[optcalc::kTextOptionPrice], "0.1000");
    // At zero years d1 would divide by v * sqrt(0), so the five Greeks from delta to rho are
    // expected as ***. The volatility above still comes out because the search counts one day.
    for (int i = optcalc::kTextDelta; i <= optcalc::kTextRho; ++i) EXPECT_EQ(r.text[static_cast<size_t>(i)], "***");
    // The search's own closed form: one day to run.
    const double v = std::stod(r.text[optcalc::kTextImpliedVol]) / 100;
    EXPECT_NEAR(BlackScholes(true, 83.25, 83.5, kNet, v, 1.0 / 365).price, 0.1, 0.0005);
}

// A "CA" contract is searched as the call it is priced as.
TEST_F(OptionsCalculator, AnAmericanCallIsSearchedAsACall) {
    // Same symbol, expiry and strike as the fixture's CE contract, so only the type tells the two
    // apart. The expected 5.48 is the call's figure from the worked cases; a search as a put would
    // end near 5.0.
    ldb_security_info ca = Contract(2001, "OPTCUR", "USDINR", expiry, kStrike8350, "CA");
    ASSERT_NO_FATAL_FAILURE(AddContract(ca));
    page = Open();
    ASSERT_NE(page, nullptr);
    Name("83.5000", "CA");
    Inputs("83.2500", "0.5000", "");
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 1u) << Status();
    EXPECT_EQ(Row(0).text[optcalc::kTextImpliedVol], "5.48");
    EXPECT_EQ(Row(0).text[optcalc::kTextOptionPrice], "0.5000");
}

// ---- The status line --------------------------------------------------------------------
TEST_F(OptionsCalculator, StatusTexts) {
    page = Open();
    ASSERT_NE(page, nullptr);
    Name("83.5000", "CE");
    Inputs("83.2500", "", "6.50");
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 1u);

    // Both typed: the message, and the earlier rows stay.
    Type(C::kPremium, "0.5000");
    // This refusal differs from the ones in the table below: it leaves the earlier row standing,
    // whereas those must leave the results empty.
    Press(CFAOCalc::kCalculate);
    EXPECT_EQ(Status(), "Both Premium and Volatility should not be entered");
    EXPECT_EQ(page->Results().size(), 1u);
    // With the premium cleared only the volatility remains, so the cases below get past the check
    // for both and reach the check on the contract.
    Type(C::kPremium, "");

    struct Case {
        const char* symbol;
        const char* strike;
        const char* type;
        const char* status;
    };
    // The strikes 83.6000 and 85.0000 differ in kind: the first has no contract, while the second
    // exists but is suspended. The last case names no single contract, so it gets the message for
    // an empty search instead.
    const Case cases[] = {
        {"", "83.5000", "CE", "Symbol input is required"},
        {"USDINR", "83.6000", "CE", "Not a valid contract"},
        {"USDINR", "85.0000", "CE", "Contract is suspended in the normal market."},
        {"EURINR", "", "ALL", "No contracts found for the given symbol"},
    };
    for (const Case& c : cases) {
        Name(c.strike, c.type);
        // Name() has just typed USDINR, so the case's own symbol must be typed after it.
        Type(C::kSymbolEdit, c.symbol);
        Press(CFAOCalc::kCalculate);
        EXPECT_EQ(Status(), c.status) << c.symbol << " " << c.strike;
        EXPECT_TRUE(page->Results().empty()) << c.status;
    }
}

// An asset line found by the key is no option: it is refused, not priced as the contract before it.
TEST_F(OptionsCalculator, AContractFoundWithAnAssetTokenIsNotValid) {
    // The strike is stored with seven implied decimals: 836000000 is the 83.6000 typed below. The
    // contract exists under that key, so the refusal must come from its token and not from a
    // failed look-up.
    ASSERT_NO_FATAL_FAILURE(AddContract(Contract(900, "OPTCUR", "USDINR", expiry, 836000000, "CE")));
    page = Open();
    ASSERT_NE(page, nullptr);
    // A valid contract is priced first, so that there is an earlier row and contract which the
    // refused one could wrongly reuse.
    Name("83.5000", "CE");
    Inputs("83.2500", "", "6.50");
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 1u);
    Name("83.6000", "CE");
    Press(CFAOCalc::kCalculate);
    EXPECT_EQ(Status(), "Not a valid contract");
    EXPECT_TRUE(page->Results().empty());
}

// ---- Many contracts ---------------------------------------------------------------------
TEST_F(OptionsCalculator, AllTypesListTheCallAndThePutOfTheStrike) {
    page = Open();
    ASSERT_NE(page, nullptr);
    Name("83.5000", "ALL");
    Inputs("83.2500", "", "6.50");
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 2u) << Status();
    EXPECT_EQ(Row(0).text[optcalc::kTextOptionType], "CE");
    EXPECT_EQ(Row(1).text[optcalc::kTextOptionType], "PE");
    EXPECT_EQ(Row(0).text[optcalc::kTextOptionPrice], "0.5971");
    EXPECT_EQ(Row(1).text[optcalc::kTextOptionPrice], "0.6415");
    // The status line describes the first row without any key being pressed, and counts rows from
    // one.
    EXPECT_EQ(Status(), "Selected Contract:  OPTCUR  USDINR  " + expiryText + "  83.5000  CE  (1 of 2 Contracts )");
}

TEST_F(OptionsCalculator, AnEmptyStrikeListsEveryStrikeOfTheExpiryInKeyOrder) {
    page = Open();
    ASSERT_NE(page, nullptr);
    Name("", "CE");
    Inputs("83.2500", "", "6.50");
    Press(CFAOCalc::kCalculate);
    std::vector<std::string> strikes;
    for (const CalDispData& r : page->Results()) {
        EXPECT_EQ(r.text[optcalc::kTextExpiry], expiryText);
        EXPECT_EQ(r.text[optcalc::kTextOptionType], "CE");
        strikes.push_back(r.text[optcalc::kTextStrike]);
    }
    // 85.0000 is in the list although naming that strike alone is refused as suspended: the check
    // applies to a single named contract, not to a listing.
    EXPECT_EQ(strikes, (std::vector<std::string>{"83.2500", "83.5000", "83.7500", "84.0000", "84.2500", "84.7500",
                                                 "85.0000"}));
}

TEST_F(OptionsCalculator, EachAssetPricesAtItsOwnForeignRate) {
    ASSERT_NO_FATAL_FAILURE(AddAsset(2, "USDINR2", 832500000, 500));
    ldb_security_info other = Contract(2002, "OPTCUR", "USDINR", expiry, kStrike8350, "PA");
    // The contract keeps the symbol USDINR but belongs to asset 2, whose foreign rate is 5.00. The
    // rate must therefore be found by the asset token; going by the symbol would price it at 4.00.
    other.asset_token = 2;
    ASSERT_NO_FATAL_FAILURE(AddContract(other));
    page = Open();
    ASSERT_NE(page, nullptr);
    Name("83.5000", "ALL");
    Inputs("83.2500", "", "6.50");
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 3u) << Status();
    // The PA row at 7.00 - 5.00; the PE row at 7.00 - 4.00.
    const CalDispData* pa = nullptr;
    const CalDispData* pe = nullptr;
    for (const CalDispData& r : page->Results()) {
        if (r.text[optcalc::kTextOptionType] == "PA") pa = &r;
        if (r.text[optcalc::kTextOptionType] == "PE") pe = &r;
    }
    // The rows are picked by type, not by position, so the test does not depend on where PA sorts.
    // Both must be found before the pointers are used.
    ASSERT_TRUE(pa && pe);
    EXPECT_EQ(pe->text[optcalc::kTextOptionPrice], F4(BlackScholes(false, 83.25, 83.5, 0.03, 0.065, kYears).price));
    // The lower net rate makes the put dearer: with a rho of -3.5266, a fall of 0.01 adds about
    // 0.035 to 0.6415. The two rows can't pass with each other's rate.
    EXPECT_EQ(pa->text[optcalc::kTextOptionPrice], F4(BlackScholes(false, 83.25, 83.5, 0.02, 0.065, kYears).price));
}

TEST_F(OptionsCalculator, AnEmptiedRateIsTheOneTypedBefore) {
    page = Open();
    ASSERT_NE(page, nullptr);
    Name("83.5000", "CE");
    Inputs("83.2500", "", "6.50", "8.00");
    Press(CFAOCalc::kCalculate);
    Type(C::kInterestRate, "");
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 1u);
    EXPECT_EQ(Row(0).text[optcalc::kTextInterestRate], "8.00");
    // The net rate is 8.00 - 4.00 = 0.04. Neither the default 7.00 nor an empty field read as zero
    // would give this price.
    EXPECT_EQ(Row(0).text[optcalc::kTextOptionPrice], F4(BlackScholes(true, 83.25, 83.5, 0.04, 0.065, kYears).price));
}

TEST_F(OptionsCalculator, Black76WithoutAFuturePriceTakesTheFutureOfTheContractHandedOver) {
    Select("OPTCUR", "USDINR", expiryText, "83.5000", "CE");
    // Must come before Open(), since the page takes its contract from the selection as it opens.
    session.SetMarketWatchSelection(watch.row);
    page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(C::kFuturePrice), "83.6150");
    Model(true);
    Inputs("", "0.5000", "");
    // Clears the prefilled 83.6150, so the price in the row can only come from the contract handed
    // over. The 4.62 equals the worked Black-76 call, where the same price was typed.
    Type(C::kFuturePrice, "");
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 1u) << Status();
    EXPECT_EQ(Row(0).text[optcalc::kTextFuture], "83.6150");
    EXPECT_EQ(Row(0).text[optcalc::kTextImpliedVol], "4.62");
}

// ---- The lists ----------------------------------------------------------------------------
TEST_F(OptionsCalculator, TheColumnsFollowTheCheckedModel) {
    page = Open();
    ASSERT_NE(page, nullptr);
    Name("83.5000", "CE");
    Inputs("83.2500", "", "6.50");
    // Both underlyings are filled so that each model has one to show and one to hide. Column 0 is
    // the spot and column 9 the future; the one the model does not use reads 0.0000. The computed
    // price in column 3 is the same either way, because CellText shows a finished row and does not
    // reprice it.
    Type(C::kFuturePrice, "83.6150");
    Press(CFAOCalc::kCalculate);
    const CalDispData& r = Row(0);
    EXPECT_EQ(optcalc::CellText(r, 0, optcalc::kBlackScholes), "83.2500");
    EXPECT_EQ(optcalc::CellText(r, 9, optcalc::kBlackScholes), "0.0000");
    EXPECT_EQ(optcalc::CellText(r, 0, optcalc::kBlack76), "0.0000");
    EXPECT_EQ(optcalc::CellText(r, 9, optcalc::kBlack76), "83.6150");
    EXPECT_EQ(optcalc::CellText(r, 3, optcalc::kBlack76), "0.5971");
    EXPECT_EQ(optcalc::DetailText(r), "  " + expiryText + "     83.5000  CE ");
}

TEST_F(OptionsCalculator, TheVirtualListAsksOnlyForVisibleCellsAndDetailsFollowTheTopRow) {
    // Adds the strikes 86.0000 to 93.2500 in steps of 0.2500, enough rows to make the list scroll.
    for (int i = 0; i < 30; ++i) ASSERT_NO_FATAL_FAILURE(AddOption(3000 + i, 860000000 + i * 2500000, "CE"));
    page = Open();
    ASSERT_NE(page, nullptr);
    int asked = 0, highest = -1;
    // The hook receives the row of each cell the list asks for. The highest row asked tells
    // whether the list stayed within its view or walked through all results.
    page->SetDisplayHook([&](int row, int) {
        ++asked;
        highest = std::max(highest, row);
    });
    Name("", "ALL");
    Inputs("83.2500", "", "6.50");
    Press(CFAOCalc::kCalculate);
    const int rows = static_cast<int>(page->Results().size());
    ASSERT_GE(rows, 40);
    HWND list = ::GetDlgItem(page->m_hWnd, C::kResultList);
    HWND details = ::GetDlgItem(page->m_hWnd, C::kDetailsList);
    ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpPending();
    const int visible = static_cast<int>(::SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_GT(asked, 0);
    // LVM_GETCOUNTPERPAGE counts fully visible rows only. With rows numbered from 0, index visible
    // is the one that may show in part at the bottom, so it is still allowed.
    EXPECT_LT(highest, visible + 1);
    EXPECT_EQ(::SendMessage(details, LVM_GETITEMCOUNT, 0, 0), C::kDetailRows);
    // Scrolled down: the details start at the new top row.
    ::SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(rows - 1), FALSE);
    ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpPending();
    const int top = static_cast<int>(::SendMessage(list, LVM_GETTOPINDEX, 0, 0));
    ASSERT_GT(top, 0);
    char text[64] = {};
    LVITEM item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessage(details, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
    // Row 0 of the details is compared with result row top, so details that stayed at the first
    // result would fail.
    EXPECT_EQ(std::string(text), optcalc::DetailText(Row(static_cast<size_t>(top))));
}

struct KeyCase {
    unsigned key;
    // A selected of -1 means no row is selected. A row of -1 is the answer when there is nowhere
    // to move to.
    int selected, top, count, row;
};
TEST(OptionsCalculatorKeys, TheRowTheListMovesTo) {
    // The paging cases imply a step of five rows. Page Down goes to top + 5 first (3 to 5) and
    // from beyond it a further five (6 to 11); Page Up goes to the top row first (6 to 2), then
    // five back (8 to 3), held at 0. The ends differ: Up on row 0 gives -1, while Down on the last
    // row gives that row again.
    const KeyCase cases[] = {
        {VK_UP, 3, 0, 10, 2},   {VK_UP, 0, 0, 10, -1},  {VK_DOWN, 3, 0, 10, 4},  {VK_DOWN, 9, 2, 10, 9},
        {VK_PRIOR, 6, 2, 10, 2}, {VK_PRIOR, 2, 2, 10, 0}, {VK_PRIOR, 8, 8, 20, 3}, {VK_NEXT, 3, 0, 10, 5},
        {VK_NEXT, 6, 0, 20, 11}, {VK_NEXT, 8, 4, 10, 9},  {VK_NEXT, 0, 0, 0, -1},  {VK_UP, -1, 0, 10, -1},
        {'A', 3, 0, 10, -1},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(optcalc::KeyTargetRow(c.key, c.selected, c.top, c.count), c.row)
            << c.key << " " << c.selected << " " << c.top << " " << c.count;
}

TEST_F(OptionsCalculator, KeysAtTheListsEndsShowTheRowMovedTo) {
    page = Open();
    ASSERT_NE(page, nullptr);
    Name("83.5000", "ALL");
    Inputs("83.2500", "", "6.50");
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 2u);
    // The list needs the focus before the keys are injected. With two rows, Page Down from row 0
    // is held at row 1, and Up on the first row or Down on the last leaves the status line as it
    // was.
    HWND list = ::GetDlgItem(page->m_hWnd, C::kResultList);
    ::SetFocus(list);
    const std::string first = "Selected Contract:  OPTCUR  USDINR  " + expiryText + "  83.5000  CE  (1 of 2 Contracts )";
    const std::string second = "Selected Contract:  OPTCUR  USDINR  " + expiryText + "  83.5000  PE  (2 of 2 Contracts )";
    Key(VK_UP);
    EXPECT_EQ(Status(), first);
    Key(VK_NEXT);
    EXPECT_EQ(Status(), second);
    Key(VK_DOWN);
    EXPECT_EQ(Status(), second);
    Key(VK_PRIOR);
    EXPECT_EQ(Status(), first);
}

// ---- The report ---------------------------------------------------------------------------
std::string ReadBack(const std::string& path) {
    platform::CrtFilePtr f(platform::FOpen(path, "rb"));
    if (!f) return "<missing>";
    std::string s;
    char buf[4096];
    size_t got;
    while ((got = platform::FRead(buf, 1, sizeof buf, f.get())) > 0) s.append(buf, got);
    return s;
}
// Lets the expected text be written with plain newlines and turns each into CR LF. The input must
// hold no carriage return of its own, or it would be doubled.
std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST_F(OptionsCalculator, TheReportOfThreeRowsAndOfNoneByteForByte) {
    testsupport::TempFolder drive{"optcalc"};
    // Paths on R: now lead into the temporary folder, so the dialog answers can look like the ones
    // a user gives. The mapping is not tied to this test's objects and must be reset at the end.
    platform::SetDriveMap({{'R', drive.path}});
    const std::string folder = "R:\\optcalc";
    ASSERT_TRUE(platform::CreateFolderTree(folder));
    page = Open();
    ASSERT_NE(page, nullptr);
    char date[12] = {};
    ASSERT_TRUE(session.GetUtility().ExchTimeToDateText(today + 36000, date));
    // Taken from the page, not from a clock, because the report is expected to repeat the time the
    // page shows.
    const std::string time = Text(C::kTime);
    const std::string head = "\t\t\tOPTIONS DATA\n"
                             "-----------------------------------------------------------\n"
                             "\t Data As Of\t Date: " + std::string(date) + "\tTime: " + time + "\n"
                             "-----------------------------------------------------------\n";
    // Ends without a newline, and so must the file, since the whole content is compared.
    const std::string tail = "\n\t\t\t-------------------------------------------\n\t\t\t\tEnd of Report"
                             "\n\t\t\t-------------------------------------------";
    // The answer is queued before the button is pressed because the dialog is answered while the
    // press is still being handled.
    auto save = [&](const std::string& name) {
        platform::fw::CommonDialogAnswer a;
        a.ok = true;
        a.path = folder + "\\" + name;
        platform::fw::CommonDialogService::Instance().PushAnswer(a);
        Press(CFAOCalc::kSaveAs);
        return ReadBack(a.path);
    };
    // With no rows the report is the head directly followed by the tail.
    EXPECT_EQ(save("empty.txt"), Crlf(head + tail));
    const auto asked = platform::fw::CommonDialogService::Instance().Log().back();
    EXPECT_EQ(asked.fileName, "Calculations_opt_Blackscholes.txt");
    EXPECT_EQ(asked.defaultExt, "txt");

    Name("83.5000", "ALL");
    Inputs("83.2500", "", "6.50");
    Type(C::kFuturePrice, "0.0000");
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 2u);
    // Both rows come from the same inputs, so only the type, the price and the Greeks vary. Each
    // block closes with its own ruled line, which is why the blocks can be joined without a
    // separator.
    auto rowText = [&](const char* type, const char* price, const char* greeks[5]) {
        std::string s = std::string("\tInstrument Name\t: OPTCUR\n\tSymbol\t\t: USDINR\n\tExpiry Date\t: ") + expiryText +
                        "\n\tStrike Price\t: 83.5000\n\tOption Type\t: " + type +
                        "\n\tSpot Price\t: 83.2500\n\tInterest Rate\t: 7.00\n\tFuture Price\t: 0.0000\n"
                        "\tImp Volatility\t: 6.50\n\tOption Price\t: " + price + "\n";
        const char* labels[5] = {"\tDelta\t\t: ", "\tGamma\t\t: ", "\tTheta\t\t: ", "\tVega\t\t: ", "\tRho\t\t: "};
        for (int i = 0; i < 5; ++i) s += std::string(labels[i]) + greeks[i] + "\n";
        return s + "-----------------------------------------------------------\n";
    };
    const char* call[5] = {"0.4923", "0.2571", "-4.9759", "9.5198", "3.3196"};
    const char* put[5] = {"-0.5077", "0.2571", "-2.4771", "9.5198", "-3.5266"};
    EXPECT_EQ(save("two.txt"), Crlf(head + rowText("CE", "0.5971", call) + rowText("PE", "0.6415", put) + tail));
    // The user's data folder first, until a report is saved.
    EXPECT_EQ(platform::fw::CommonDialogService::Instance().Log().back().initialDir, CUtility::GetPath(1, 3));
    // The empty report saved earlier did not count: the dialog for the two rows still began in the
    // data folder. Only the dialog after that one comes with no starting folder.
    save("again.txt");
    EXPECT_EQ(platform::fw::CommonDialogService::Instance().Log().back().initialDir, "");

    // A name the folder refuses: a folder of that name is there.
    ASSERT_TRUE(platform::CreateFolderTree(folder + "\\taken.txt"));
    // Queued by hand and not through save(), which would try to read the file back.
    platform::fw::CommonDialogAnswer refused;
    refused.ok = true;
    refused.path = folder + "\\taken.txt";
    platform::fw::CommonDialogService::Instance().PushAnswer(refused);
    Press(CFAOCalc::kSaveAs);
    EXPECT_EQ(Status(), "Error opening file");
    // The drive map is shared by the whole process, so it is put back for the tests that follow.
    platform::ResetDriveMap();
}

// ---- The sheet ------------------------------------------------------------------------------
TEST_F(OptionsCalculator, TheSheetsButtonsAndOneSheetForTwoOpenings) {
    page = Open();
    ASSERT_NE(page, nullptr);
    CFAOCalc* first = sheet;
    EXPECT_EQ(WindowText(first->m_hWnd), "Options Calculator");
    // The result is not stored, as the page is the same one; only the sheet pointer matters for
    // the comparison.
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(sheet, first);
    HWND calc = ::GetDlgItem(sheet->m_hWnd, IDOK), save = ::GetDlgItem(sheet->m_hWnd, 12321),
         exitButton = ::GetDlgItem(sheet->m_hWnd, IDCANCEL);
    EXPECT_EQ(WindowText(calc), "&Calculate");
    EXPECT_EQ(WindowText(save), "&Save As");
    EXPECT_EQ(WindowText(exitButton), "E&xit");
    RECT a{}, b{}, c{};
    ::GetWindowRect(calc, &a);
    ::GetWindowRect(save, &b);
    ::GetWindowRect(exitButton, &c);
    EXPECT_LT(a.left, b.left);
    EXPECT_LT(b.left, c.left);
    EXPECT_TRUE(::IsWindowEnabled(save));
    // The next window in the order of siblings is also the next tab stop candidate, so this checks
    // the keyboard order besides the positions on screen.
    EXPECT_EQ(::GetWindow(calc, GW_HWNDNEXT), save);

    // Closing the page ends the sheet; the next opening builds a new one.
    ::SendMessage(page->m_hWnd, WM_CLOSE, 0, 0);
    PumpPending();
    EXPECT_EQ(CFAOCalc::GetOpen(), nullptr);
    // The fixture's page still points at the closed sheet's page, so only sheet may be used from
    // here on.
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(sheet->m_hWnd));
}

TEST_F(OptionsCalculator, OpeningsFillOrResetThePage) {
    // An option of the normal market: prefilled, focus on Premium.
    Select("OPTCUR", "USDINR", expiryText, "83.5000", "CE");
    session.SetMarketWatchSelection(watch.row);
    page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(C::kSymbolEdit), "USDINR");
    EXPECT_EQ(Text(C::kStrikeEdit), "83.5000");
    EXPECT_EQ(Text(C::kInterestRate), "7.00");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page->m_hWnd, C::kPremium));
    // Only the volatility is typed. The contract and the rate are already there from the opening,
    // and one row proves they are enough to calculate.
    Type(C::kVolatility, "6.50");
    Press(CFAOCalc::kCalculate);
    EXPECT_EQ(page->Results().size(), 1u);

    // Exit hides; the next opening empties the results.
    Press(CFAOCalc::kExit);
    // Unlike WM_CLOSE on the page, Exit keeps the sheet alive, so page remains valid for the
    // openings that follow.
    EXPECT_FALSE(::IsWindowVisible(sheet->m_hWnd));
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(sheet->m_hWnd));
    EXPECT_TRUE(page->Results().empty());

    // A futures selection resets, focus on Instrument.
    Select("FUTCUR", "USDINR", expiryText, "", "XX");
    session.SetMarketWatchSelection(watch.row);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text(C::kSymbolEdit), "");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page->m_hWnd, C::kInstrumentCombo));

    // An option of the spot book: an empty selection, the default rate.
    Select("OPTCUR", "USDINR", expiryText, "83.5000", "CE");
    // Select() fills the row, so the book type is changed after it and before the row is handed to
    // the session.
    dbtest::Put(watch.row.book_type, "S");
    session.SetMarketWatchSelection(watch.row);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text(C::kSymbolEdit), "");
    EXPECT_EQ(Text(C::kStrikeEdit), "");
    EXPECT_EQ(Text(C::kInterestRate), "7.00");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page->m_hWnd, C::kInstrumentCombo));

    // The chain as the source but no chain window: reset.
    Select("OPTCUR", "USDINR", expiryText, "83.5000", "CE");
    session.SetMarketWatchSelection(watch.row);
    // Two conditions are needed here: the flag names the chain as the source, and clearing its
    // registry entry takes its window away. The market watch row set just before is a valid
    // option, so a page that fell back on it would show USDINR.
    session.m_OptionChainFlag = 1;
    session.ClearRegistryEntry(kKindOptionChain, 0);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text(C::kSymbolEdit), "");
    session.m_OptionChainFlag = 0;
}

TEST_F(OptionsCalculator, PictureOfTheSheetWithThreeRows) {
    page = Open();
    ASSERT_NE(page, nullptr);
    Name("83.5000", "ALL");
    Inputs("83.2500", "", "6.50");
    Press(CFAOCalc::kCalculate);
    Name("83.7500", "CE");
    Press(CFAOCalc::kCalculate);
    Name("", "CE");
    Type(C::kStrikeEdit, "");
    Choose(C::kOptionTypeCombo, "ALL");
    Type(C::kExpiryEdit, expiryText);
    Name("83.5000", "ALL");
    // Added while the sheet is open and after earlier calculations. The next Calculate must find
    // it, which makes three rows: CE, PE and CA of one strike.
    ASSERT_NO_FATAL_FAILURE(AddContract(Contract(2003, "OPTCUR", "USDINR", expiry, kStrike8350, "CA")));
    Press(CFAOCalc::kCalculate);
    ASSERT_EQ(page->Results().size(), 3u) << Status();
    PumpPending();
    ::RedrawWindow(sheet->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    // Checks only that the picture could be written; its content is not compared with anything.
    EXPECT_TRUE(platform::display::SaveWindowPng(sheet->m_hWnd, testsupport::OutputPath("options_calculator.png")));
}

// ---- The calculators' look-ups of a selection -------------------------------------------------
TEST_F(OptionsCalculator, TheUnderlyingPriceAndTheFutureOfASelection) {
    ldb_asset_info gbp{};
    gbp.asset_token = 3;
    // Seven implied decimals: 1052500000 is 105.2500, shown to the four places of price_precision.
    gbp.deal_price = 1052500000;
    gbp.price_precision = 4;
    dbtest::Put(gbp.asset_name, "GBPINR");
    ASSERT_EQ(Add(-1, REC_COM_ASSET, gbp), 0);
    ldb_security_info option = Contract(2100, "OPTCUR", "GBPINR", expiry, 1050000000, "CE");
    option.asset_token = 3;
    ASSERT_NO_FATAL_FAILURE(AddContract(option));
    ldb_security_info future = Contract(2101, "FUTCUR", "GBPINR", expiry, -1, "XX");
    future.asset_token = 3;
    ASSERT_NO_FATAL_FAILURE(AddContract(future));
    struct Case {
        const char* instrument;
        const char* symbol;
        const char* strike;
        const char* type;
        int found;
        const char* text;
        int32_t futureToken;
    };
    // A failed look-up must leave the caller's text alone, hence "kept". The future is found
    // independently of the option: the missing strike 86.0000 still yields the USDINR future. A
    // symbol without contracts, or an instrument that is neither option nor future, yields token
    // 0.
    const Case cases[] = {
        {"OPTCUR", "GBPINR", "105.0000", "CE", 1, "105.2500", 2101},
        {"FUTCUR", "GBPINR", "", "XX", 1, "105.2500", 2101},
        {"OPTCUR", "USDINR", "85.0000", "CE", 0, "kept", kFutures},  // suspended
        {"OPTCUR", "USDINR", "86.0000", "CE", 0, "kept", kFutures},  // no such contract
        {"OPTCUR", "JPYINR", "1.0000", "CE", 0, "kept", 0},
        {"CASHX", "GBPINR", "", "", 0, "kept", 0},
    };
    for (const Case& c : cases) {
        Select(c.instrument, c.symbol, expiryText, c.strike, c.type);
        std::string text = "kept";
        EXPECT_EQ(session.GetUtility().GetUnderlyingPriceText(watch.row, text), c.found) << c.instrument << c.strike;
        EXPECT_EQ(text, c.text) << c.instrument << " " << c.symbol << " " << c.strike;
        // Starts at a value no case expects, so a token of 0 proves that the call wrote it. The
        // call returns 1 even then, so a caller has to test the token as well.
        int32_t token = -1;
        EXPECT_EQ(session.GetUtility().GetFutureTokenForOption(watch.row, &token), 1);
        EXPECT_EQ(token, c.futureToken) << c.instrument << " " << c.symbol;
    }
}

// ---- What the dealer types -------------------------------------------------------------------
TEST_F(OptionsCalculator, TheFiltersKeepNumbersWithinTheirDigits) {
    page = Open();
    ASSERT_NE(page, nullptr);
    struct Case {
        UINT id;
        const char* typed;
        const char* kept;
    };
    // The cases fit one rule: drop the character before the caret, and if the rest still breaks
    // the form, empty the field. "6.505" becomes "6.50" and "1234" becomes "123", but "1234.5"
    // would leave "1234." with four digits before the point, so nothing is kept. A lone point
    // passes, being the start of a number.
    const Case cases[] = {
        {C::kVolatility, "6.50", "6.50"},         {C::kVolatility, "1234.5", ""},
        {C::kVolatility, "6.505", "6.50"},        {C::kSpotPrice, "83.2500000", "83.2500000"},
        {C::kSpotPrice, "83.25000001", "83.2500000"}, {C::kInterestRate, "7.00", "7.00"},
        {C::kPremium, "1.2.3", ""},               {C::kPremium, "1a2", ""},
        {C::kInterestRate, "1234", "123"},        {C::kSpotPrice, ".", "."},
    };
    for (const Case& c : cases) {
        // Pasted over the whole field: the caret ends after the text.
        HWND edit = ::GetDlgItem(page->m_hWnd, static_cast<int>(c.id));
        ::SetWindowText(edit, "");
        ::SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.typed));
        PumpPending();
        EXPECT_EQ(Text(c.id), c.kept) << c.typed;
    }
    // Typed: a character that breaks the form is dropped.
    ::SetWindowText(::GetDlgItem(page->m_hWnd, C::kVolatility), "");
    ::SetFocus(::GetDlgItem(page->m_hWnd, C::kVolatility));
    // Virtual-key codes equal the character for digits and capital letters only, so the point and
    // the x are translated. The text grows to "6.5", the second point is dropped, 0 gives "6.50",
    // and the third decimal and the letter are dropped.
    for (char ch : std::string("6.5.05x")) platform::display::InjectKeyPress(ch == '.' ? VK_OEM_PERIOD : ch == 'x' ? 'X' : ch);
    PumpPending();
    EXPECT_EQ(Text(C::kVolatility), "6.50");
}

TEST_F(OptionsCalculator, TypedExtremesNeverShowANumberThatIsNotOne) {
    page = Open();
    ASSERT_NE(page, nullptr);
    // The columns are spot, premium, volatility and rate. A lone point gets through the filter
    // without being a number, so it is tried along with zeros and the largest values.
    const char* inputs[][4] = {
        {"999.9999999", "", "999.99", "0"}, {"999.9999999", ".", "", "0"}, {".", "", "0", "."},
        {"0", "999.9999999", "", "999.99"},
    };
    for (const auto& in : inputs) {
        for (bool black76 : {false, true}) {
            Model(black76);
            Name("83.5000", "ALL");
            Inputs(in[0], in[1], in[2], in[3]);
            // The future takes the same extreme as the spot, so either model meets it in the price
            // it uses.
            Type(C::kFuturePrice, in[0]);
            Press(CFAOCalc::kCalculate);
            // Inputs that can't be priced must still give a row for each contract; the check is on
            // what the cells say.
            ASSERT_EQ(page->Results().size(), 2u) << Status();
            for (const CalDispData& r : page->Results())
                for (const std::string& t : r.text) {
                    EXPECT_EQ(t.find("nan"), std::string::npos) << in[0] << " " << in[1] << " " << in[2];
                    EXPECT_EQ(t.find("inf"), std::string::npos) << in[0] << " " << in[1] << " " << in[2];
                }
        }
    }
}

// ---- Typed extremes never show a number that is not one --------------------------------------
TEST(OptionsCalculatorRows, NoTextIsEverNanOrInf) {
    // Fills the row's values directly, without a window, to reach NaN and infinities whatever the
    // typed inputs can produce.
    optcalc::RowValues v;
    v.decimals = 4;
    v.sigma = std::nan("");
    v.years = 0.08;
    v.spot = 999.9999999;
    v.computedPremium = INFINITY;
    v.delta = -INFINITY;
    v.gamma = std::nan("");
    v.future = std::nan("");
    v.rememberedRate = 999.99;
    const CalDispData r = optcalc::BuildRow(v);
    for (const std::string& t : r.text) {
        EXPECT_EQ(t.find("nan"), std::string::npos) << t;
        EXPECT_EQ(t.find("inf"), std::string::npos) << t;
    }
    // 999.9999999 rounds up at four decimals, so the cell needs one digit more before the point
    // than was typed.
    EXPECT_EQ(r.text[optcalc::kTextSpot], "1000.0000");
    EXPECT_EQ(r.text[optcalc::kTextInterestRate], "999.99");
    EXPECT_EQ(r.text[optcalc::kTextOptionPrice], "***");
}

}  // namespace
}  // namespace octest
