// The advanced option calculator end to end: the demo dealer logs on against
// the host simulator and selects a USDINR call in the market watch; Shift+PgUp
// opens the calculator with that call as its first contract and the host's
// prices in its edits; F4 on the row, a volatility typed in the strip and the
// row's check box price it as the closed form says; Esc hides the calculator
// and the next Shift+PgUp reprices and keeps the result.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "HostMasterFiles.h"
#include "OptionContractEndToEnd.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/VolIntRates.h"
#include "marketwatch/CMarketWatch.h"
#include "options/CAdvanceOptionCalc.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "runtime/CUtility.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "ui/CGridCtrl.h"

namespace {

using namespace logone2e;
using C = CAdvanceOptionCalc;

double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double Density(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * std::numbers::pi); }

class AdvancedCalculatorEndToEnd : public OptionContractEndToEnd {
protected:
    void TearDown() override {
        if (C* c = C::GetOpen()) c->DestroyWindow();  // deletes it
        OptionContractEndToEnd::TearDown();
    }
    void LogOn() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        logon->OnControlEnter(CLogon::kUpload, 0);
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil([&] { return (logon = FindView<CLogon>(s, 1)) != nullptr; }, 10000));
        LogOnAndWaitForDownloads();
    }
    // The middle-strike USDINR call of the earliest expiry: its future's
    // expiry is the first the calculator offers.
    const hostmaster::ContractLine* MiddleCall() const {
        int32_t low = 0, high = 0, first = 0;
        auto usdOption = [](const hostmaster::ContractLine& l) {
            return l.fields.size() > 8 && l.fields[2] == "OPTCUR" && l.fields[3] == "USDINR";
        };
        for (const auto& l : lines)
            if (usdOption(l)) {
                const int32_t e = std::atoi(l.fields[6].c_str());
                first = first == 0 ? e : std::min(first, e);
            }
        for (const auto& l : lines)
            if (usdOption(l) && std::atoi(l.fields[6].c_str()) == first) {
                const int32_t k = std::atoi(l.fields[7].c_str());
                low = low == 0 ? k : std::min(low, k);
                high = std::max(high, k);
            }
        const hostmaster::ContractLine* best = nullptr;
        for (const auto& l : lines)
            if (usdOption(l) && std::atoi(l.fields[6].c_str()) == first && l.fields[8] == "CE") {
                const int32_t k = std::atoi(l.fields[7].c_str());
                if (!best || std::abs(k - (low + high) / 2) < std::abs(std::atoi(best->fields[7].c_str()) - (low + high) / 2))
                    best = &l;
            }
        return best;
    }
    static std::string Edit(C& c, UINT id) {
        char text[64] = {};
        ::GetDlgItemText(c.GetSafeHwnd(), static_cast<int>(id), text, sizeof text);
        return text;
    }
};

TEST_F(AdvancedCalculatorEndToEnd, ShiftPageUpPricesTheSelectedCallAndReopensWithIt) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    const hostmaster::ContractLine* call = MiddleCall();
    ASSERT_NE(call, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectOption(*call));
    const int32_t token = std::atoi(call->fields[0].c_str());
    CKorvexDB& db = *s.m_pDatabase;
    ldb_security_info contract{};
    ASSERT_EQ(db.GetSecurityInfoByToken(token, &contract), 0);

    // The host trades the call's future at 83.6150.
    int32_t futureToken = 0, futurePrice = 0;
    ASSERT_EQ(db.GetInstrumentByContract("USDINR", contract.expiry_date, "FUTCUR", &futureToken), 0);
    ASSERT_EQ(sim.Command("price " + std::to_string(futureToken) + " 83.6150").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + std::to_string(futureToken) + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] {
        return db.GetMarketInfoByMarket(futureToken, &futurePrice) == 0 && futurePrice == 836150000;
    }, 15000)) << futurePrice << "\n" << sim.Log();

    PressKey(VK_PRIOR, {VK_SHIFT});
    C* c = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (c = C::GetOpen()) != nullptr && c->IsWindowVisible(); }, 10000))
        << BoxTexts();
    ASSERT_EQ(c->Contracts().GetItemCount(), 1);
    EXPECT_EQ(c->Contracts().GetItemData(0), static_cast<DWORD_PTR>(token));
    EXPECT_EQ(c->Contracts().GetItemText(0, C::kConSymbol), "USDINR");
    EXPECT_EQ(c->Contracts().GetItemText(0, C::kConOptionType), "CE");

    // "Future Expiry" with its first expiry: the future's traded price is the
    // underlying, and the option's future stands beside it.
    const std::string spotText = Edit(*c, C::kSpotPrice), futureText = Edit(*c, C::kFuturePrice);
    EXPECT_EQ(spotText, "83.6150");
    EXPECT_EQ(futureText, "83.6150");

    // F4 on the row opens the strip: the dealer types 6.5 as the volatility.
    c->Contracts().SetFocus();
    c->Contracts().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    testsupport::ModalScript script;
    script.Add([&] { return c->InputStrip().GetSafeHwnd() && ::IsWindowVisible(c->InputStrip().GetSafeHwnd()); });
    script.Add([&] {
        HWND value = ::GetDlgItem(c->InputStrip().GetSafeHwnd(), CAdvanceOptionCalcInput::kValue);
        ::SetFocus(value);
        ::SendMessage(value, EM_SETSEL, 0, -1);
        for (UINT k : {UINT('6'), VK_OEM_PERIOD, UINT('5')}) platform::display::InjectKeyPress(k);
        return true;
    });
    script.Add([&] {
        platform::display::InjectKeyPress(VK_RETURN);
        return true;
    });
    script.Start();
    PressKey(VK_F4, {});
    ASSERT_TRUE(PumpUntil([&] { return script.Done() && !c->InputStrip().GetSafeHwnd(); }, 10000));
    EXPECT_EQ(c->Contracts().GetItemText(0, C::kConVolatility), "6.5");

    // The dealer checks the row with the space bar.
    c->Contracts().SetFocus();
    platform::display::InjectKeyPress(VK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return c->Results().GetItemCount() == 1; }, 10000)) << BoxTexts();
    EXPECT_TRUE(platform::display::SaveWindowPng(c->GetSafeHwnd(), testsupport::OutputPath("advanced_calculator_live.png")));

    // Black-Scholes at r = rd - rf on the spot edit, 6.5 %, from today to the expiry.
    const double S = std::atof(spotText.c_str()), K = contract.strike_price / 1e7, v = 0.065;
    const double r = (localdb::EffectiveDomesticRate(db) -
                      localdb::EffectiveForeignRate(db, contract.asset_token)) / 10000.0;
    char expiry[16] = {};
    s.GetUtility().ExchTimeToDateText(contract.expiry_date, expiry);
    const double T = CUtility::YearsBetween(Edit(*c, C::kValuationDate), expiry);
    ASSERT_GT(T, 0);
    const double d1 = (std::log(S / K) + (r + v * v / 2) * T) / (v * std::sqrt(T)), d2 = d1 - v * std::sqrt(T);
    const double premium = S * N(d1) - K * std::exp(-r * T) * N(d2);
    const double want[] = {premium, N(d1), Density(d1) / (S * v * std::sqrt(T))};
    const int columns[] = {advcalc::kResPremium, advcalc::kResDelta, advcalc::kResGamma};
    auto row = [&] { return C::Rows(c->Results(), advcalc::kResultColumnCount).front(); };
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::atof(row()[static_cast<size_t>(columns[i])].c_str()), want[i], 1.5e-4) << columns[i];
    EXPECT_EQ(row()[advcalc::kResCalculated], "Premium");
    EXPECT_EQ(row()[advcalc::kResVolatility], "6.5000");
    const auto priced = row();

    // Esc hides it; Shift+PgUp shows it again, repriced, with the result kept.
    PressKey(VK_ESCAPE, {});
    EXPECT_FALSE(c->IsWindowVisible());
    t.Frame()->SetFocus();
    PressKey(VK_PRIOR, {VK_SHIFT});
    ASSERT_TRUE(PumpUntil([&] { return c->IsWindowVisible() && !c->ResultsStarted(); }, 10000));
    EXPECT_EQ(C::GetOpen(), c);
    ASSERT_EQ(c->Results().GetItemCount(), 1);
    EXPECT_EQ(row(), priced);
    EXPECT_EQ(c->Contracts().GetItemCount(), 1);
    EXPECT_EQ(c->Contracts().GetItemData(0), static_cast<DWORD_PTR>(token));
}

}  // namespace
