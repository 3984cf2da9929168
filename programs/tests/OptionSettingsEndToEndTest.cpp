// The dealer's option pricing settings: the demo dealer logs on against the
// host simulator, whose download writes the assets and the first settings; Ctrl+Shift+V opens the settings
// dialog on them, the dealer gives USDINR a volatility and a foreign rate of
// his own and chooses his own values for both; the market watch decoder
// prices with them, and the next Ctrl+Shift+V opens a fresh dialog on what
// was stored.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LogonEndToEnd.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/VolIntRates.h"
#include "common/CommandIds.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "options/CTransactionCost.h"
#include "positions/CPortfolioMonitorDlg.h"
#include "options/CVolForIntRate.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpPending;
using testsupport::PumpUntil;
using testsupport::WindowText;
using D = CVolForIntRate;
using E = CModifyVolIntRate;

// Each test here starts already logged on, with the downloads finished and no message boxes on
// record. The helpers act through injected keys and button clicks, then pump messages so that what
// those cause has happened before the next check.
class OptionSettingsEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked
        // about here before the logon goes on.
        if (HasFatalFailure()) return;
        LogOnAndWaitForDownloads();
        // Boxes shown during logon would otherwise appear in BoxTexts(), and the first test
        // compares that text exactly.
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        // A test that stops early can leave the settings dialog open; it is destroyed while the
        // session behind it still exists.
        if (D* d = D::GetOpen()) d->DestroyWindow();
        LogonEndToEnd::TearDown();
    }
    // Ctrl+Shift+V as the dealer presses it: the frame's accelerators first.
    D* PressCtrlShiftV() {
        platform::display::InjectKey(VK_CONTROL, true, 0);
        platform::display::InjectKey(VK_SHIFT, true, 0);
        // Injected keys arrive through the message queue. GetKeyState is negative while a key is
        // down, so V is sent only once both modifiers count as held.
        PumpUntil([] { return ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) < 0; }, 5000);
        MSG key{::GetFocus() ? ::GetFocus() : t.Frame()->GetSafeHwnd(), WM_KEYDOWN, 'V', 0, 0, {}};
        // As in the framework's own loop, a message that PreTranslateMessage consumes is not
        // dispatched a second time.
        if (!AfxGetApp()->PreTranslateMessage(&key)) {
            ::TranslateMessage(&key);
            ::DispatchMessage(&key);
        }
        platform::display::InjectKey(VK_SHIFT, false, 0);
        platform::display::InjectKey(VK_CONTROL, false, 0);
        PumpPending();
        D* d = D::GetOpen();
        // A hidden dialog gives null just as a missing one does, so the callers' null check covers
        // both.
        return d && d->IsWindowVisible() ? d : nullptr;
    }
    static void Click(HWND dialog, UINT id) {
        ::SendMessage(::GetDlgItem(dialog, static_cast<int>(id)), BM_CLICK, 0, 0);
        PumpPending();
    }
    static void TypeInto(HWND dialog, UINT id, const std::string& keys) {
        HWND edit = ::GetDlgItem(dialog, static_cast<int>(id));
        ::SetFocus(edit);
        ::SendMessage(edit, EM_SETSEL, 0, -1);
        // Digits and capital letters have virtual key codes equal to their characters, but '.' is
        // 0x2E, which is VK_DELETE, so the period needs its own key code.
        for (char c : keys) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
        PumpPending();
    }
    static bool Checked(D& d, UINT id) { return d.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
    CMktWatchThrdHndlr* Decoder() {
        // The first entry of this kind whose window really is a decoder; the cast gives null for
        // anything else and the search goes on.
        for (const TASK_INFO& e : t.Session().GetRegisteredEntries(kKindMktWatchThrdHndlr))
            if (auto* d = dynamic_cast<CMktWatchThrdHndlr*>(e.window)) return d;
        return nullptr;
    }
};

TEST_F(OptionSettingsEndToEnd, TheDealersOwnValuesAreStoredAndTheDecoderPricesWithThem) {
    CKorvexDB& db = *t.Session().m_pDatabase;
    D* d = PressCtrlShiftV();
    ASSERT_NE(d, nullptr) << BoxTexts();
    // The logon's first settings: Black & Scholes and the exchange's values.
    EXPECT_TRUE(Checked(*d, D::kBlackScholes));
    EXPECT_TRUE(Checked(*d, D::kVolatilityExchange));
    EXPECT_TRUE(Checked(*d, D::kForeignExchange));
    EXPECT_TRUE(Checked(*d, D::kDomesticExchange));
    ASSERT_EQ(d->Rows().size(), 1u) << BoxTexts();
    EXPECT_EQ(d->Rows()[0][D::kColName], "USDINR");
    // The list row carries the asset's token as its item data; it is the key for the database
    // reads and the decoder's rates below.
    const auto usd = static_cast<int32_t>(d->List().GetItemData(0));
    const ldb_asset_info asset = [&] {
        ldb_asset_info a{};
        db.GetAssetInfoFromDB(usd, &a);
        return a;
    }();
    // Until the dealer saves a value of his own, the custom column shows the exchange's
    // volatility.
    EXPECT_EQ(d->Rows()[0][D::kColCustomVolatility], d->Rows()[0][D::kColExchVolatility]);
    EXPECT_TRUE(platform::display::SaveWindowPng(d->GetSafeHwnd(), testsupport::OutputPath("vol_rates_live.png")));

    // Space selects the row; Modify; 7.5000 and 4.00 typed; Save.
    d->List().SetFocus();
    platform::display::InjectKeyPress(VK_SPACE);
    PumpPending();
    testsupport::ModalScript script;
    bool running = false;
    // Queues one action on the editor. A step that returns false is tried again later, so it waits
    // for the editor to be visible. The action pumps messages, which can bring the script back
    // into the same step; running stops it from starting twice. act is captured by copy because
    // the parameter is gone by the time the step runs.
    auto step = [&](const std::function<void(HWND)>& act) {
        script.Add([&, act] {
            HWND editor = d->Editor().GetSafeHwnd();
            if (running || !editor || !::IsWindowVisible(editor)) return false;
            running = true;
            act(editor);
            running = false;
            return true;
        });
    };
    step([&](HWND editor) {
        TypeInto(editor, E::kVolatility, "7.5000");
        TypeInto(editor, E::kForeignRate, "4.00");
    });
    step([&](HWND editor) { Click(editor, IDOK); });
    // The script starts before the click, which is a SendMessage: the editor can run its own loop
    // inside it, and the steps must already be waiting.
    script.Start();
    Click(d->GetSafeHwnd(), D::kModify);
    PumpUntil([&] { return script.Done(); });
    EXPECT_EQ(script.Abandoned(), 0);
    // Volatility is stored in ten-thousandths, so 7.5000 becomes 75000; the foreign rate is stored
    // in hundredths, so 4.00 becomes 400.
    EXPECT_EQ(localdb::ReadVolIntRateRow(db, kVolRowAsset, usd).custom_volatility, 75000) << BoxTexts();
    EXPECT_EQ(localdb::ReadVolIntRateRow(db, kVolRowAsset, usd).custom_foreign_rate, 400);
    EXPECT_EQ(d->Rows()[0][D::kColCustomVolatility], "7.5000");
    CMktWatchThrdHndlr* decoder = Decoder();
    ASSERT_NE(decoder, nullptr);
    // The exchange's rate still applies.
    EXPECT_EQ(decoder->GetForeignRates().at(usd), localdb::ExchangeForeignRate(asset));

    // His own volatility and foreign rate; Exit, Yes.
    Click(d->GetSafeHwnd(), D::kVolatilityCustom);
    Click(d->GetSafeHwnd(), D::kForeignCustom);
    Click(d->GetSafeHwnd(), D::kExit);
    EXPECT_EQ(D::GetOpen(), nullptr);
    EXPECT_EQ(BoxTexts(), "[Do You Want To Save the Settings] ");
    // The choice between exchange and own values sits in a row per setting, apart from the asset's
    // row that holds the numbers.
    EXPECT_EQ(localdb::ReadVolIntRateRow(db, kVolRowVolatility).choice, 'U');
    EXPECT_EQ(localdb::ReadVolIntRateRow(db, kVolRowForeignRate).choice, 'U');
    EXPECT_EQ(localdb::EffectiveVolatility(db, usd), 75000);
    EXPECT_EQ(decoder->GetForeignRates().at(usd), 400);

    // A fresh dialog reads them back; the main window is the dealer's again.
    ::SetActiveWindow(t.Frame()->GetSafeHwnd());
    if (!::GetFocus()) ::SetFocus(t.Frame()->GetSafeHwnd());
    PumpPending();
    D* again = PressCtrlShiftV();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Checked(*again, D::kVolatilityCustom));
    EXPECT_TRUE(Checked(*again, D::kForeignCustom));
    EXPECT_TRUE(Checked(*again, D::kBlackScholes));
    EXPECT_EQ(again->Rows()[0][D::kColCustomVolatility], "7.5000");
    EXPECT_EQ(again->Rows()[0][D::kColCustomForeignRate], "4.00");
}

// The portfolio monitor's "S&et Charges" runs the transaction cost dialog:
// a cost set there is stored for every futures instrument of the host.
TEST_F(OptionSettingsEndToEnd, ThePortfolioMonitorsChargesButtonSetsTheCosts) {
    CKorvexDB& db = *t.Session().m_pDatabase;
    testsupport::ModalScript script;
    bool running = false;
    CPortfolioMonitorDlg* monitor = nullptr;
    HWND costs = nullptr;
    std::string caption, status;
    script.Add([&] {
        // The monitor can be registered before its window exists, so the step also waits for the
        // handle.
        monitor = dynamic_cast<CPortfolioMonitorDlg*>(t.Session().GetRegisteredWindow(kKindPortfolioMonitorDlg, 0));
        if (!monitor || !monitor->m_hWnd) return false;
        // Posted: the charges dialog's loop runs the next steps.
        ::PostMessage(::GetDlgItem(monitor->m_hWnd, CPortfolioMonitorDlg::kSetCharges), BM_CLICK, 0, 0);
        return true;
    });
    // Inside the charges dialog's own loop.
    script.Add([&] {
        // The charges dialog is recognised as the visible active window that is not the monitor.
        costs = ::GetActiveWindow();
        if (running || !costs || costs == monitor->m_hWnd || !::IsWindowVisible(costs)) return false;
        running = true;
        caption = WindowText(costs);
        HWND stt = ::GetDlgItem(costs, static_cast<int>(CTransactionCost::kBoxes[kCostProBuy][kCostStt]));
        ::SetFocus(stt);
        for (char c : std::string("0.0250")) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : UINT(c));
        running = false;
        return true;
    });
    script.Add([&] {
        // The keys were only queued by the step before; Set is clicked once the box shows the
        // whole number.
        if (running || WindowText(::GetDlgItem(costs, static_cast<int>(CTransactionCost::kBoxes[kCostProBuy][kCostStt]))) != "0.0250")
            return false;
        running = true;
        Click(costs, CTransactionCost::kSet);
        // Read before Exit, which takes the status control away with the dialog.
        status = WindowText(::GetDlgItem(costs, CTransactionCost::kStatus));
        Click(costs, CTransactionCost::kExit);
        running = false;
        return true;
    });
    script.Add([&] {
        // The monitor is closed only after the charges dialog's window is gone.
        if (running || ::IsWindow(costs)) return false;
        monitor->SendMessage(WM_COMMAND, MAKEWPARAM(CPortfolioMonitorDlg::kExit, BN_CLICKED), 0);
        return true;
    });
    script.Start();
    t.Frame()->SendMessage(WM_COMMAND, ID_PORTFOLIO_MONITOR, 0);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30000)) << BoxTexts();
    EXPECT_EQ(script.Abandoned(), 0) << BoxTexts();
    EXPECT_EQ(caption, "Set Transaction Cost");
    EXPECT_EQ(status, "Transaction cost set successfully.");
    ldb_transaction_cost_inst record{};
    // The name selects the record to read; the zeroed struct supplies the terminator that the six
    // copied bytes lack.
    std::memcpy(record.instrument_name, "FUTCUR", 6);
    ASSERT_EQ(db.ReadTransactionCostFromDB(record, 1), 0);
    EXPECT_DOUBLE_EQ(record.rates[kCostProBuy][kCostStt], 0.025);
    // STT is the only cost entered for this side, so the total equals it.
    EXPECT_DOUBLE_EQ(record.rates[kCostProBuy][kCostTotal], 0.025);
}

}  // namespace
