// The two bond calculators in the running terminal: the demo dealer uploads
// the host's master files and logs on against the host simulator;
// Ctrl+Shift+Y opens the yield calculator, where the dealer picks the yield,
// types 8 and presses Calculate; Ctrl+Y opens the future price/yield
// calculator once, with its instrument and the price as the given quantity,
// and from a FUTIRC row of the market watch filled with the bond's maturity
// and coupon from the asset master.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "LogonEndToEnd.h"
#include "OptionContractEndToEnd.h"
#include "localdb/CKorvexDB.h"
#include "runtime/CUtility.h"
#include "app/CAppSession.h"
#include "options/CPriceYieldCalc.h"
#include "options/CYieldCalculator.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpPending;
using testsupport::PumpUntil;
using testsupport::WindowText;
using P = CPriceYieldCalc;
using Y = CYieldCalculator;

class BondCalculatorsEndToEnd : public logone2e::OptionContractEndToEnd {
protected:
    void SetUp() override {
        OptionContractEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        LogOn();
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        if (Y* y = Y::GetOpen()) y->DestroyWindow();
        if (P* p = P::GetOpen()) p->DestroyWindow();
        OptionContractEndToEnd::TearDown();
    }
    static void Press(UINT key) {
        platform::display::InjectKeyPress(key);
        PumpPending();
    }
    static std::string Text(HWND d, UINT id) { return WindowText(::GetDlgItem(d, static_cast<int>(id))); }
};

TEST_F(BondCalculatorsEndToEnd, CtrlShiftYConvertsATypedYield) {
    t.Frame()->SetFocus();
    PressKey('Y', {VK_CONTROL, VK_SHIFT});
    Y* y = Y::GetOpen();
    ASSERT_NE(y, nullptr) << BoxTexts();
    ASSERT_TRUE(y->IsWindowVisible());
    const HWND d = y->GetSafeHwnd();
    ::SetFocus(::GetDlgItem(d, static_cast<int>(Y::kInputField)));
    for (int i = 0; i < Y::kInputYield; ++i) Press(VK_DOWN);
    EXPECT_EQ(Text(d, Y::kInputField), "Yield");
    ::SetFocus(::GetDlgItem(d, static_cast<int>(Y::kYield)));
    Press('8');
    ::SetFocus(::GetDlgItem(d, static_cast<int>(Y::kCalculate)));
    Press(VK_SPACE);
    EXPECT_EQ(Text(d, Y::kValuationPrice), "98.0445");
    EXPECT_EQ(Text(d, Y::kQuotePrice), "92.1775");
    EXPECT_EQ(Text(d, Y::kDiscountYield), "7.8225");
    EXPECT_EQ(Text(d, Y::kYield), "8.0000");
    EXPECT_EQ(Text(d, Y::kMessage), "");
    EXPECT_TRUE(platform::display::SaveWindowPng(d, testsupport::OutputPath("yield_calculator_live.png")));
    // The command again: still the one dialog.
    t.Frame()->SetFocus();
    PressKey('Y', {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(Y::GetOpen(), y);
}

TEST_F(BondCalculatorsEndToEnd, CtrlYOpensThePriceYieldCalculatorOnce) {
    t.Frame()->SetFocus();
    PressKey('Y', {VK_CONTROL});
    P* p = P::GetOpen();
    ASSERT_NE(p, nullptr) << BoxTexts();
    ASSERT_TRUE(p->IsWindowVisible());
    const HWND d = p->GetSafeHwnd();
    EXPECT_EQ(WindowText(d), "Future Price / Yield Calculator");
    EXPECT_EQ(Text(d, P::kInstrument), "FUTIRC");
    EXPECT_EQ(Text(d, P::kCarryMethod), "Simple Interest");
    EXPECT_EQ(::IsDlgButtonChecked(d, static_cast<int>(P::kPriceOption)), BST_CHECKED);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, static_cast<int>(P::kPrice))));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, static_cast<int>(P::kYield))));
    // Calculate with nothing typed: the contract is looked for first.
    ::SetFocus(::GetDlgItem(d, static_cast<int>(P::kCalculate)));
    Press(VK_SPACE);
    EXPECT_EQ(Text(d, P::kMessage), "Not a valid contract.");
    EXPECT_TRUE(platform::display::SaveWindowPng(d, testsupport::OutputPath("price_yield_calculator_live.png")));
    t.Frame()->SetFocus();
    PressKey('Y', {VK_CONTROL});
    EXPECT_EQ(P::GetOpen(), p);
}

// The interest-rate future on the host's ten-year bond, picked in the market
// watch: Ctrl+Y fills the calculator from the row, the bond's maturity and
// coupon coming from its asset master line, its price from the broadcast.
TEST_F(BondCalculatorsEndToEnd, CtrlYOnAFutircRowFillsTheBondFromTheAssetMaster) {
    CAppSession& s = t.Session();
    const hostmaster::ContractLine* future = Future("FUTIRC");
    ASSERT_NE(future, nullptr);
    const int32_t assetToken = std::atoi(future->fields[1].c_str());
    const hostmaster::ContractLine* bond = nullptr;
    for (const auto& l : lines)
        if (std::atoi(l.fields[0].c_str()) == assetToken) bond = &l;
    ASSERT_NE(bond, nullptr);
    ASSERT_GT(bond->fields.size(), 28u);
    char maturity[16] = {};
    ASSERT_TRUE(s.GetUtility().ExchTimeToDateText(std::atoi(bond->fields[28].c_str()), maturity));
    const std::string coupon = bond->fields[13];  // percent times 100
    ASSERT_EQ(coupon, "726");
    // The bond's price, from the host's broadcast.
    CKorvexDB* db = s.m_pDatabase;
    ASSERT_EQ(sim.Command("emit 7213 asset=" + std::to_string(assetToken)).substr(0, 2), "ok");
    int32_t dealPrice = 0;
    ASSERT_TRUE(PumpUntil([&] {
        ldb_asset_info a{};
        return db->GetAssetInfoFromDB(assetToken, &a) == 0 && (dealPrice = a.deal_price) > 0;
    }, 15000)) << sim.Log();
    ASSERT_NO_FATAL_FAILURE(SelectFuture(*future));
    PressKey('Y', {VK_CONTROL});
    P* p = P::GetOpen();
    ASSERT_NE(p, nullptr) << BoxTexts();
    const HWND d = p->GetSafeHwnd();
    char expiry[16] = {};
    ASSERT_TRUE(s.GetUtility().ExchTimeToDateText(std::atoi(future->fields[6].c_str()), expiry));
    ASSERT_TRUE(PumpUntil([&] { return Text(d, P::kSymbol) == future->fields[3]; }, 10000)) << Text(d, P::kMessage);
    EXPECT_EQ(Text(d, P::kExpiry), expiry);
    EXPECT_EQ(Text(d, P::kSettExpiry), s.GetUtility().AddWorkingDays(expiry));
    EXPECT_EQ(Text(d, P::kMaturity), maturity);
    EXPECT_EQ(Text(d, P::kCoupon), "7.26");
    char price[32];
    std::snprintf(price, sizeof price, "%3.4lf", dealPrice / 1e7);
    EXPECT_EQ(Text(d, P::kUnderlyingPrice), price);

    EXPECT_TRUE(platform::display::SaveWindowPng(d, testsupport::OutputPath("price_yield_calculator_futirc_live.png")));
}

}  // namespace
