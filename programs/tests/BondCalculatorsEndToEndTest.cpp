// The two bond calculators in the running terminal: the demo dealer logs on
// against the host simulator; Ctrl+Shift+Y opens the yield calculator, where
// the dealer picks the yield, types 8 and presses Calculate; Ctrl+Y opens the
// future price/yield calculator once, with its instrument and the price as
// the given quantity.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "LogonEndToEnd.h"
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

class BondCalculatorsEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        LogOnAndWaitForDownloads();
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        if (Y* y = Y::GetOpen()) y->DestroyWindow();
        if (P* p = P::GetOpen()) p->DestroyWindow();
        LogonEndToEnd::TearDown();
    }
    // A key as the dealer presses it: the frame's accelerators first.
    void PressKey(UINT key, std::initializer_list<UINT> held) {
        for (UINT h : held) {
            platform::display::InjectKey(h, true, 0);
            PumpUntil([h] { return ::GetKeyState(static_cast<int>(h)) < 0; }, 5000);
        }
        const HWND focus = ::GetFocus();
        MSG m{focus ? focus : t.Frame()->GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        for (UINT h : held) platform::display::InjectKey(h, false, 0);
        PumpPending();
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

}  // namespace
