// The option chain end to end: the demo dealer logs on against the host
// simulator, puts a USDINR call of its generated market in the market watch
// and presses Ctrl+Shift+F7; the chain, made hidden at the logon, shows the
// three strikes of that expiry; the host's prices of two options move their
// cells, the underlying's 7213 its label; under Black-76 a futures trade
// moves the futures label and reprices the chain; Esc hides it.
#include <cstdlib>
#include <fstream>
#include <string>

#include "HostMasterFiles.h"
#include "inquiry/CLiqSchUI.h"
#include "LogonEndToEnd.h"
#include "OptionContractEndToEnd.h"
#include "app/CKORVEXApp.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "options/COptionChain.h"
#include "orderentry/COrderWindow.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "runtime/CUtility.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"
#include "ui/UiServices.h"

namespace {

using namespace logone2e;
using namespace ocgrid;

class OptionChainEndToEnd : public OptionContractEndToEnd {
protected:
    int RowOf(COptionChain& oc, int32_t strike) {
        for (int r = 0; r < oc.Grid()->GetRowCount(); ++r)
            if (const OC_ROW* row = oc.Rows().Find(r); row && row->strike == strike) return r;
        return -1;
    }

    // The contract a dialog of the dialog base (the liquidity schedule)
    // opens with, read from its fields; the dialog is closed again.
    struct DialogContract {
        std::string instrument, symbol, strike, optionType;
    };
    DialogContract OpenedDialogContract() {
        CAppSession& s = t.Session();
        t.App().OpenLiquiditySchedule();
        auto* dialog = dynamic_cast<CLiqSchUI*>(s.m_pLiqSchWindow);
        EXPECT_NE(dialog, nullptr) << BoxTexts();
        if (!dialog) return {};
        testsupport::PumpPending();
        const HWND d = dialog->GetSafeHwnd();
        auto combo = [d](int id) {
            const HWND h = ::GetDlgItem(d, id);
            const LRESULT at = ::SendMessage(h, CB_GETCURSEL, 0, 0);
            char text[64] = {};
            if (at >= 0) ::SendMessage(h, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
            return std::string(text);
        };
        auto edit = [d](int id) {
            char text[64] = {};
            ::GetDlgItemText(d, id, text, sizeof text);
            return std::string(text);
        };
        DialogContract c{combo(CLiqSchUI::kInstrumentCombo), edit(CLiqSchUI::kSymbolEdit), edit(CLiqSchUI::kStrikeEdit),
                         combo(CLiqSchUI::kOptionTypeCombo)};
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CLiqSchUI::kExit, BN_CLICKED), 0);
        testsupport::PumpPending();
        EXPECT_EQ(s.m_pLiqSchWindow, nullptr);
        return c;
    }

};

TEST_F(OptionChainEndToEnd, AnOptionRowOpensItsLiveChainAndEscHidesIt) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    // Made hidden at the logon.
    COptionChain* oc = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (oc = FindView<COptionChain>(s, kKindOptionChain)) != nullptr; }, 15000))
        << BoxTexts();
    EXPECT_TRUE(oc->IsCreatedHidden());
    EXPECT_FALSE(::IsWindowVisible(::GetParent(oc->GetSafeHwnd())));

    const int32_t middle = MiddleStrike();
    const hostmaster::ContractLine* call = Option(middle, "CE");
    const hostmaster::ContractLine* put = Option(middle, "PE");
    ASSERT_NE(call, nullptr);
    ASSERT_NE(put, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectOption(*call));
    PressKey(VK_F7, {VK_CONTROL, VK_SHIFT});
    ASSERT_TRUE(PumpUntil([&] { return oc->IsGridActive(); }, 15000))
        << BoxTexts() << " shown " << ::IsWindowVisible(::GetParent(oc->GetSafeHwnd())) << " inputs "
        << oc->CtrlText(COptionChain::kInstrument) << "|" << oc->CtrlText(COptionChain::kSymbol) << "|"
        << oc->CtrlText(COptionChain::kExpiry);
    EXPECT_TRUE(::IsWindowVisible(::GetParent(oc->GetSafeHwnd())));
    EXPECT_EQ(oc->Grid()->GetRowCount(), 3);
    const int r = RowOf(*oc, middle);
    ASSERT_EQ(r, 1);  // ascending: the middle strike in the middle
    EXPECT_EQ(oc->Divider().GetSide(), kCallSide);
    EXPECT_EQ(oc->Grid()->GetSelectedRow(), r);
    EXPECT_EQ(s.GetOptionChainFlag(), 1);
    EXPECT_EQ(oc->LabelText(COptionChain::kLabelShownSymbol), "USDINR");

    // The host's prices of the two options reach their cells.
    const std::string callToken = call->fields[0], putToken = put->fields[0];
    ASSERT_EQ(sim.Command("price " + callToken + " 0.6500 bid=0.6400 ask=0.6600").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("price " + putToken + " 0.3500 bid=0.3400 ask=0.3600").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + callToken + "," + putToken + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return oc->CellText(r, kCallLtp) == "0.6500" && oc->CellText(r, kPutLtp) == "0.3500"; },
                          15000))
        << oc->CellText(r, kCallLtp) << " " << oc->CellText(r, kPutLtp) << "\n" << sim.Log();
    EXPECT_EQ(oc->CellText(r, kCallBid), "0.6400");
    EXPECT_EQ(oc->CellText(r, kCallOffer), "0.6600");
    EXPECT_EQ(oc->CellText(r, kPutBid), "0.3400");
    EXPECT_TRUE(oc->Grid()->IsCellHighlighted(r, kCallLtp));
    // The underlying's price.
    ASSERT_EQ(sim.Command("emit 7213 asset=1").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return oc->LabelText(COptionChain::kLabelUnderlyingValue) != "-"; }, 15000));

    // Black-76, and a futures trade reprices the volatilities.
    oc->SendMessage(WM_COMMAND, COptionChain::kBlack76, 0);
    const std::string putIv = oc->CellText(r, kPutIv);
    const int32_t futures = oc->Data().GetFuturesToken();
    ASSERT_NE(futures, 0);
    ASSERT_EQ(sim.Command("price " + std::to_string(futures) + " 84.5000").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + std::to_string(futures) + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return oc->LabelText(COptionChain::kLabelFuturesValue) == "84.5000"; }, 15000))
        << oc->LabelText(COptionChain::kLabelFuturesValue);
    // The reprice prices the put on the new futures price (the call's premium
    // lies below its value there: it has none, and its cell is left).
    EXPECT_TRUE(PumpUntil([&] { return oc->CellText(r, kPutIv) != putIv; }, 15000)) << putIv;
    EXPECT_TRUE(oc->Grid()->IsCellHighlighted(r, kPutIv));
    EXPECT_EQ(oc->Data().GetPricingModel(), 'K');
    EXPECT_TRUE(oc->IsRadioChecked(COptionChain::kBlack76));
    EXPECT_FALSE(t.SaveFramePng("option_chain_live.png").empty());

    // Esc in the header hides the chain.
    oc->GetCtrl(COptionChain::kInstrument)->SetFocus();
    PressKey(VK_ESCAPE, {});
    testsupport::PumpPending();
    EXPECT_FALSE(::IsWindowVisible(::GetParent(oc->GetSafeHwnd())));
    EXPECT_EQ(s.GetOptionChainFlag(), 0);
    EXPECT_TRUE(oc->Data().GetHeldTokens().empty());
}

// A click on the put of the chain's middle row makes it the contract the chain
// hands on; a right click shows the menu; F1 opens the order window preset
// with that put at its offer price.
TEST_F(OptionChainEndToEnd, OrderFromAPutRowOfTheChain) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    COptionChain* oc = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (oc = FindView<COptionChain>(s, kKindOptionChain)) != nullptr; }, 15000));
    const int32_t middle = MiddleStrike();
    const hostmaster::ContractLine* call = Option(middle, "CE");
    const hostmaster::ContractLine* put = Option(middle, "PE");
    ASSERT_NE(call, nullptr);
    ASSERT_NE(put, nullptr);
    ASSERT_NO_FATAL_FAILURE(SelectOption(*call));
    PressKey(VK_F7, {VK_CONTROL, VK_SHIFT});
    ASSERT_TRUE(PumpUntil([&] { return oc->IsGridActive(); }, 15000)) << BoxTexts();
    const int r = RowOf(*oc, middle);
    ASSERT_EQ(r, 1);
    const std::string putToken = put->fields[0];
    ASSERT_EQ(sim.Command("price " + putToken + " 0.3500 bid=0.3400 ask=0.3600").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7208 tokens=" + putToken + " via=udp").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return oc->CellText(r, kPutOffer) == "0.3600"; }, 15000)) << sim.Log();
    EXPECT_EQ(oc->Divider().GetSide(), kCallSide);

    // The click on the put's offer cell moves the selection to the puts side.
    CGridCtrl& g = *oc->Grid();
    CRect cell = g.GetCellRect(r, g.GetColumnPosition(kPutOffer));
    g.ClientToScreen(&cell);
    const CPoint at = cell.CenterPoint();
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, at.x, at.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, at.x, at.y);
    ASSERT_TRUE(PumpUntil([&] { return oc->Divider().GetSide() == kPutSide; }, 15000))
        << "side " << oc->Divider().GetSide() << " at " << at.x << "," << at.y;
    EXPECT_EQ(g.GetSelectedRow(), r);
    EXPECT_EQ(s.GetOptionChainFlag(), 1);
    CONTRACT_SELECTION handed{};
    oc->GetSelectedContract(handed);
    char strike[16] = {};
    std::snprintf(strike, sizeof strike, "%.4f", middle / 1e7);
    EXPECT_STREQ(handed.strike_price, strike);
    EXPECT_STREQ(handed.option_type, "PE");
    // What the dialogs and inquiry windows ask of the terminal while the chain is the source.
    ui::SelectedContract fromChain;
    EXPECT_EQ(ui::Services().GetOptionChainSelectionFlag(), 1);
    ASSERT_TRUE(ui::Services().GetOptionChainSelection(fromChain));
    EXPECT_EQ(fromChain.symbol, "USDINR");
    EXPECT_EQ(fromChain.strike, strike);
    EXPECT_EQ(fromChain.optionType, "PE");

    // A right click opens the chain's menu at the cursor; Esc closes it.
    std::string menuPicture;
    testsupport::ModalScript script;
    // The picture once the menu is up, taken without pumping: the menu's loop runs the steps.
    int tries = 0;
    script.Add([&] {
        if (oc->MenusOpened() == 0) return false;
        if (++tries < 4) return false;
        // The menu's window under the cursor painted before the picture.
        if (HWND popup = ::WindowFromPoint(POINT{at.x + 8, at.y + 8})) ::UpdateWindow(popup);
        auto screen = platform::display::ComposeScreen();
        menuPicture = screen && screen->SavePng(testsupport::OutputPath("option_chain_menu.png")) ? "saved" : "";
        return true;
    });
    script.Add([&] {
        platform::display::InjectKeyPress(VK_ESCAPE, 0);
        return true;
    });
    script.Start();
    platform::display::InjectMouseButton(platform::display::MouseButton::kRight, true, at.x, at.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kRight, false, at.x, at.y);
    EXPECT_TRUE(PumpUntil([&] { return script.Done(); }, 15000));
    testsupport::PumpPending();
    EXPECT_FALSE(menuPicture.empty());
    EXPECT_EQ(oc->Divider().GetSide(), kPutSide);

    // F1: the order window preset with the put at its offer.
    PressKey(VK_F1, {});
    COrderWindow* order = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            order = FindView<COrderWindow>(s, kKindOrderWindow);
            return order && order->GetRequest() && ::IsWindowVisible(::GetParent(order->GetSafeHwnd()));
        },
        15000))
        << BoxTexts();
    testsupport::PumpPending();
    const OT_INIT_INFO& request = *order->GetRequest();
    EXPECT_EQ(request.side, 1);
    EXPECT_STREQ(request.instrument, "OPTCUR");
    EXPECT_STREQ(request.symbol, "USDINR");
    EXPECT_STREQ(request.strike, strike);
    EXPECT_STREQ(request.optionType, "PE");
    EXPECT_EQ(std::atof(request.price), 0.36);
    // The quantity is the order defaults' (the demo's mode puts the contract's lot in);
    // the chain's offer quantity reaches the initiator, as its own tests show.
    EXPECT_EQ(order->FieldText(FLD_OPTION_TYPE), "PE");
    EXPECT_FALSE(t.SaveFramePng("order_from_chain.png").empty());

    // Enter places it: the host's book holds a buy under the put's token.
    order->GetCtrl(FLD_QUANTITY)->SetFocus();
    platform::display::InjectKeyPress(VK_RETURN, 1);
    testsupport::PumpPending();
    // Ctrl confirms once the window asks for it (a notice box may come first).
    ASSERT_TRUE(PumpUntil(
        [&] {
            if (order->GetEntryState() == COrderWindow::kWaitingConfirm) {
                order->SetFocus();
                platform::display::InjectKeyPress(VK_CONTROL, 1);
            }
            return order->GetEntryState() == COrderWindow::kComplete;
        },
        15000))
        << "state " << order->GetEntryState() << " " << order->LabelText(2) << "; boxes " << BoxTexts();
    const std::string file = sim.Folder() + "/book.txt";
    bool held = false;
    ASSERT_TRUE(PumpUntil(
        [&] {
            if (sim.Command("book dump " + file).substr(0, 2) != "ok") return false;
            std::ifstream in(file);
            std::string line;
            while (std::getline(in, line))
                if (line.rfind("order ", 0) == 0) {
                    auto f = hosttest::AnswerFields("ok " + line.substr(line.find(' ', 6) + 1));
                    held = held || f["token"] == putToken;
                }
            return held;
        },
        15000))
        << sim.Log();

    // A contract dialog opened while the chain is the source presets its put.
    ASSERT_EQ(ui::Services().GetOptionChainSelectionFlag(), 1);
    const DialogContract fromThePut = OpenedDialogContract();
    EXPECT_EQ(fromThePut.instrument, "OPTCUR");
    EXPECT_EQ(fromThePut.symbol, "USDINR");
    EXPECT_EQ(fromThePut.strike, strike);
    EXPECT_EQ(fromThePut.optionType, "PE");

    // Esc in the chain's header (the order window in front takes the first):
    // the chain hides and the market watch is the source again.
    for (int i = 0; i < 3 && ::IsWindowVisible(::GetParent(oc->GetSafeHwnd())); ++i) {
        oc->GetCtrl(COptionChain::kInstrument)->SetFocus();
        PressKey(VK_ESCAPE, {});
    }
    EXPECT_FALSE(::IsWindowVisible(::GetParent(oc->GetSafeHwnd())));
    EXPECT_EQ(ui::Services().GetOptionChainSelectionFlag(), 0);
    // The next dialog takes the market watch's row: the call.
    const DialogContract fromTheWatch = OpenedDialogContract();
    EXPECT_EQ(fromTheWatch.instrument, "OPTCUR");
    EXPECT_EQ(fromTheWatch.symbol, "USDINR");
    EXPECT_EQ(fromTheWatch.strike, strike);
    EXPECT_EQ(fromTheWatch.optionType, "CE");
}

}  // namespace
