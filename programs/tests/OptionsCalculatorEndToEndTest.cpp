// The options calculator end to end: the demo dealer logs on against the host
// simulator, selects a USDINR call in the market watch and presses
// Ctrl+PgUp; the sheet shows the call with the host's asset price, the
// FUTCUR last price and the market's interest rate; a typed volatility and
// a click on Calculate give the row the test computes with its own closed form.
#include <cmath>
#include <cstdio>
#include <string>

#include "OptionContractEndToEnd.h"
#include "localdb/CKorvexDB.h"
#include "localdb/VolIntRates.h"
#include "options/CFAOCalc.h"
#include "options/CFuturesCalc.h"
#include "platform/controls/ListViewDefs.h"
#include "runtime/CSysTime.h"

namespace {

using namespace logone2e;
using C = COptionsCalc;

double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double BlackScholesCall(double s, double k, double r, double v, double t) {
    const double d1 = (std::log(s / k) + (r + v * v / 2) * t) / (v * std::sqrt(t)), d2 = d1 - v * std::sqrt(t);
    return s * N(d1) - k * std::exp(-r * t) * N(d2);
}

class OptionsCalculatorEndToEnd : public OptionContractEndToEnd {
protected:
    std::string Text(HWND page, UINT id) const {
        char buf[128] = {};
        ::GetDlgItemText(page, static_cast<int>(id), buf, sizeof buf);
        return buf;
    }
    // A left click in the middle of a control, as the dealer's mouse gives it.
    void Click(HWND control) {
        RECT r{};
        ::GetWindowRect(control, &r);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, x, y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, x, y);
        testsupport::PumpPending();
    }
    void Keys(const std::string& text) {
        for (char c : text) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
        testsupport::PumpPending();
    }
};

TEST_F(OptionsCalculatorEndToEnd, CtrlPgUpPrefillsTheSelectedCallAndCalculatePricesIt) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    CKorvexDB* db = s.m_pDatabase;
    ASSERT_NE(db, nullptr);
    const int32_t middle = MiddleStrike();
    const hostmaster::ContractLine* call = Option(middle, "CE");
    ASSERT_NE(call, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectOption(*call));
    // The future of the call's expiry trades at the host's price, and the broadcast brings it.
    ldb_security_info option{};
    ASSERT_EQ(db->GetSecurityInfoByToken(std::atoi(call->fields[0].c_str()), &option), 0);
    int32_t futureToken = 0, futureLast = 0;
    ASSERT_EQ(db->GetInstrumentByContract("USDINR", option.expiry_date, "FUTCUR", &futureToken), 0);
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + std::to_string(futureToken) + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return db->GetMarketInfoByMarket(futureToken, &futureLast) == 0 && futureLast > 0; },
                          15000))
        << sim.Log();
    // The underlying's price, from the host's broadcast.
    ASSERT_EQ(sim.Command("emit 7213 asset=" + std::to_string(option.asset_token)).substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] {
        ldb_asset_info a{};
        return db->ReadAssetInfo(option.asset_token, &a) == 0 && a.deal_price > 0;
    }, 15000)) << sim.Log();
    PressKey(VK_PRIOR, {VK_CONTROL});
    CFAOCalc* sheet = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (sheet = CFAOCalc::GetOpen()) && ::IsWindowVisible(sheet->m_hWnd); }, 15000))
        << BoxTexts();
    const HWND page = sheet->OptionsPage().m_hWnd;
    ASSERT_NE(page, nullptr);

    // What the store holds from the host: the option, its asset, the future of its expiry, the market's rate.
    ldb_asset_info asset{};
    ASSERT_EQ(db->ReadAssetInfo(option.asset_token, &asset), 0);
    char spot[32];
    std::snprintf(spot, sizeof spot, "%.*f", asset.price_precision, asset.deal_price / 1e7);
    char future[32];
    std::snprintf(future, sizeof future, "%.4f", futureLast / 1e7);
    const double domestic = localdb::ExchangeDomesticRate(*db) / 100.0;
    char rate[16];
    std::snprintf(rate, sizeof rate, "%0.2f", domestic);
    char strike[16];
    std::snprintf(strike, sizeof strike, "%.4f", middle / 1e7);

    EXPECT_EQ(Text(page, C::kSymbolEdit), "USDINR");
    EXPECT_EQ(Text(page, C::kStrikeEdit), strike);
    EXPECT_EQ(Text(page, C::kOptionTypeCombo), "CE");
    EXPECT_EQ(Text(page, C::kSpotPrice), spot);
    EXPECT_EQ(Text(page, C::kFuturePrice), future);
    EXPECT_EQ(Text(page, C::kInterestRate), rate);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page, C::kPremium));
    EXPECT_EQ(Text(page, C::kTime).size(), 8u);

    // The dealer types the volatility and clicks Calculate.
    Click(::GetDlgItem(page, C::kVolatility));
    ASSERT_EQ(::GetFocus(), ::GetDlgItem(page, C::kVolatility));
    Keys("6.50");
    EXPECT_EQ(Text(page, C::kVolatility), "6.50");
    Click(::GetDlgItem(sheet->m_hWnd, CFAOCalc::kCalculate));
    ASSERT_TRUE(PumpUntil([&] { return sheet->OptionsPage().Results().size() == 1; }, 15000))
        << Text(page, C::kStatus);

    // The test's own closed form, on the host clock's day.
    const double foreign = localdb::EffectiveForeignRate(*db, option.asset_token) / 100.0;
    char today[12] = {}, expiry[12] = {};
    const int64_t now = GetSysTime().ComputeHostTime() - CUtility::kExchEpochOffset;
    ASSERT_TRUE(s.GetUtility().ExchTimeToDateText(static_cast<int32_t>(now), today));
    ASSERT_TRUE(s.GetUtility().ExchTimeToDateText(option.expiry_date, expiry));
    const int64_t days = (static_cast<int64_t>(CUtility::DateTimeTextToExchTime(nullptr, expiry, nullptr, nullptr)) -
                          CUtility::DateTimeTextToExchTime(nullptr, today, nullptr, nullptr)) / 86400;
    ASSERT_GT(days, 0);
    const double years = static_cast<double>(days) / 365;
    const double price = BlackScholesCall(std::atof(spot), middle / 1e7, (domestic - foreign) / 100, 0.065, years);
    const int decimals = s.GetUtility().GetPriceDecimals("USDINR");
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.*f", decimals, price);
    const optcalc::CalDispData& row = sheet->OptionsPage().Results().front();
    EXPECT_EQ(row.text[optcalc::kTextOptionPrice], expected) << "S " << spot << " r " << domestic - foreign
                                                             << " T " << years;
    EXPECT_EQ(row.text[optcalc::kTextImpliedVol], "6.50");
    EXPECT_EQ(row.text[optcalc::kTextSpot], spot);
    EXPECT_NE(Text(page, C::kStatus).find("Selected Contract:  OPTCUR  USDINR"), std::string::npos);
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(sheet->m_hWnd, "options_calculator_live.png").empty());

    // Exit hides the sheet; it stays for the next opening.
    Click(::GetDlgItem(sheet->m_hWnd, CFAOCalc::kExit));
    EXPECT_FALSE(::IsWindowVisible(sheet->m_hWnd));
    EXPECT_EQ(CFAOCalc::GetOpen(), sheet);
}

// The sheet's "CD" tab on a USDINR future picked in the market watch: Ctrl+PgUp
// opens the sheet, a click on the tab shows the page, Ctrl+PgUp again fills it
// from the row (the asset's price, the market's rate); the dealer types the
// rate and clicks Calculate; the row's cost of carry is the test's own.
TEST_F(OptionsCalculatorEndToEnd, TheCdTabWorksOutTheCostOfCarryOfTheSelectedFuture) {
    using F = CFuturesCalc;
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    CKorvexDB* db = s.m_pDatabase;
    const hostmaster::ContractLine* line = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
    ASSERT_NE(line, nullptr);
    const int32_t token = std::atoi(line->fields[0].c_str());
    ldb_security_info future{};
    ASSERT_EQ(db->GetSecurityInfoByToken(token, &future), 0);
    int32_t last = 0;
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + std::to_string(token) + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return db->GetMarketInfoByMarket(token, &last) == 0 && last > 0; }, 15000))
        << sim.Log();
    ASSERT_EQ(sim.Command("emit 7213 asset=" + std::to_string(future.asset_token)).substr(0, 2), "ok");
    ldb_asset_info asset{};
    ASSERT_TRUE(PumpUntil([&] { return db->ReadAssetInfo(future.asset_token, &asset) == 0 && asset.deal_price > 0; },
                          15000)) << sim.Log();
    ASSERT_NO_FATAL_FAILURE(SelectFuture(*line));
    PressKey(VK_PRIOR, {VK_CONTROL});
    CFAOCalc* sheet = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (sheet = CFAOCalc::GetOpen()) && ::IsWindowVisible(sheet->m_hWnd); }, 15000))
        << BoxTexts();
    // The dealer clicks the "CD" tab.
    const std::vector<RECT> tabs = sheet->TabRects();
    ASSERT_EQ(tabs.size(), 2u);
    POINT at{(tabs[1].left + tabs[1].right) / 2, (tabs[1].top + tabs[1].bottom) / 2};
    ::ClientToScreen(sheet->m_hWnd, &at);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, at.x, at.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, at.x, at.y);
    testsupport::PumpPending();
    auto* page = dynamic_cast<F*>(sheet->GetActivePage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_hWnd, nullptr);
    const HWND p = page->m_hWnd;
    // Back to the row: the command fills the page that now has a window.
    CMarketWatch* watch = FindView<CMarketWatch>(s, kKindMarketWatch);
    ASSERT_NE(watch, nullptr);
    watch->SetFocus();
    PressKey(VK_PRIOR, {VK_CONTROL});
    char expiry[12] = {};
    ASSERT_TRUE(s.GetUtility().ExchTimeToDateText(future.expiry_date, expiry));
    ASSERT_TRUE(PumpUntil([&] { return Text(p, F::kSymbolEdit) == "USDINR"; }, 10000));
    EXPECT_EQ(Text(p, F::kExpiryEdit), expiry);
    char spot[32];
    std::snprintf(spot, sizeof spot, "%3.*f", asset.price_precision, asset.deal_price / 1e7);
    EXPECT_EQ(Text(p, F::kSpot), spot);
    // The dealer types the rate over the market's and clicks Calculate.
    Click(::GetDlgItem(p, F::kInterest));
    ::SendDlgItemMessage(p, F::kInterest, EM_SETSEL, 0, -1);
    Keys("7.50");
    EXPECT_EQ(Text(p, F::kInterest), "7.50");
    Click(::GetDlgItem(sheet->m_hWnd, CFAOCalc::kCalculate));
    ASSERT_TRUE(PumpUntil([&] { return page->Contracts().size() == 1; }, 15000)) << Text(p, F::kStatus);
    EXPECT_EQ(Text(p, F::kStatus), "Total 1 record(s). ");
    // The test's own cost of carry, to the maturity, on the host clock's day.
    char today[12] = {}, maturity[12] = {};
    const int64_t now = GetSysTime().ComputeHostTime() - CUtility::kExchEpochOffset;
    ASSERT_TRUE(s.GetUtility().ExchTimeToDateText(static_cast<int32_t>(now), today));
    ASSERT_TRUE(s.GetUtility().ExchTimeToDateText(future.master_long_28, maturity));
    const int64_t days = (static_cast<int64_t>(CUtility::DateTimeTextToExchTime(nullptr, maturity, nullptr, nullptr)) -
                          CUtility::DateTimeTextToExchTime(nullptr, today, nullptr, nullptr)) / 86400;
    ASSERT_GT(days, 0);
    const double cc = std::log(static_cast<double>(last) / asset.deal_price) / (static_cast<double>(days) / 365) * 100;
    char ccText[32], diff[32];
    std::snprintf(ccText, sizeof ccText, "%.2f", cc);
    std::snprintf(diff, sizeof diff, "%.2f", 7.5f - static_cast<float>(cc));
    char cell[64] = {};
    LVITEM item{};
    item.pszText = cell;
    item.cchTextMax = sizeof cell;
    item.iSubItem = 4;
    ::SendDlgItemMessage(p, F::kResultList, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(cell, ccText) << "F " << last << " S " << asset.deal_price << " days " << days;
    item.iSubItem = 5;
    ::SendDlgItemMessage(p, F::kResultList, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(cell, diff);
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(sheet->m_hWnd, "futures_calculator_live.png").empty());
}

}  // namespace
