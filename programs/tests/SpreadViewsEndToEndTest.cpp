// The spread views end to end: the demo dealer logs on against the host
// simulator; Ctrl+F7's inquiry window, with the near and next USDINR futures
// typed in and Enter, opens the spread market by price of the pair, which the
// terminal holds no depth for: it asks the host (1022) and shows its answer
// (1023); the host's broadcast (7211) of the pair moves it live once a spread
// order rests; the order, filled by the host, shows in the spread activity
// log asked for in Alt+F2's inquiry window and, by Ctrl+F8, in the spread
// order status with its leg trades.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppCommands.h"
#include "common/CommandIds.h"
#include "common/OrderEntrySettings.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "inquiry/CComInquiryWnd.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "orderentry/COrderEntryDefault.h"
#include "orderentry/COrderWindow.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "spread/CMultiLegOrderWindow.h"
#include "spread/CSpdActivityLog.h"
#include "spread/CSpdMBPDetails.h"
#include "spread/CSpdOrderStatusWin.h"
#include "test-support/ModalScript.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"

namespace {

using namespace logone2e;

constexpr UINT kCommandOrderEntryDefaults = 32809;
// The inquiry window's modes of the spread depth and the spread activity log.
constexpr int kInquirySpreadMarketByPrice = 3;
constexpr int kInquirySpreadActivityLog = 8;

class SpreadViewsEndToEnd : public LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        g_ClientDetail[1] = CLIENT_DETAIL{};
    }
    // The upload, the demo dealer's logon with its downloads, and the PRO PAN
    // saved in the order-entry defaults (a spread order needs it).
    void LogOn() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        for (const hostmaster::ContractLine& l : lines)
            if (l.fields.size() > 6 && l.text.find("|FUTCUR|USDINR|") != std::string::npos) futures.push_back(&l);
        ASSERT_GE(futures.size(), 2u);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << BoxTexts() << "\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        // The host clock has ticked once, as it has long before a dealer's
        // first inquiry: the windows' "as of" times come from its tick.
        ASSERT_TRUE(PumpUntil([] { return !GetSysTime().GetTimeText().empty(); }, 5000));
        testsupport::ModalScript script;
        script.Add([&] {
            HWND dialog = ::FindWindow(nullptr, "Order Entry Default");
            if (!dialog) return false;
            ::SetWindowText(::GetDlgItem(dialog, COrderEntryDefault::kProPan), "ABCDE1234F");
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(COrderEntryDefault::kSave, BN_CLICKED), 0);
            ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        script.Start();
        AfxGetApp()->OnCmdMsg(kCommandOrderEntryDefaults, CN_COMMAND, nullptr, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 15000)) << BoxTexts();
        nearToken = std::atoi(futures[0]->fields[0].c_str());
        farToken = std::atoi(futures[1]->fields[0].c_str());
    }
    static std::string ExpiryOf(const hostmaster::ContractLine& l) {
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(l.fields[6].c_str()), text, nullptr);
        return text;
    }
    // A key as the dealer presses it, with Ctrl or Alt held when asked:
    // through the thread's key translation, the frame's accelerators first.
    void PressKey(UINT key, UINT held = 0) {
        if (held) {
            // The thread sees the modifier down once its key message is taken.
            platform::display::InjectKey(held, true, 0);
            PumpUntil([held] { return ::GetKeyState(static_cast<int>(held)) < 0; }, 5000);
        }
        const HWND focus = ::GetFocus();
        const bool alt = held == VK_MENU;
        MSG m{focus ? focus : t.Frame()->GetSafeHwnd(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key,
              alt ? static_cast<LPARAM>(1L << 29) : 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        if (held) platform::display::InjectKey(held, false, 0);
        testsupport::PumpPending();
    }
    // The inquiry window in a spread mode, shown for the dealer to type in
    // (with the switch that submits a selected spread row at once left off).
    CComInquiryWnd* InquiryWindow(int mode) {
        CAppSession& s = t.Session();
        if (s.m_Switches[kSwitchDisableInquiry].load() != 0) t.Frame()->SendMessage(WM_COMMAND, ID_DISABLE_INQUIRY, 0);
        // Ctrl+F7 for the spread depth, Alt+F2 for the spread activity log.
        if (mode == kInquirySpreadMarketByPrice) PressKey(VK_F7, VK_CONTROL);
        else PressKey(VK_F2, VK_MENU);
        CComInquiryWnd* inquiry = nullptr;
        PumpUntil(
            [&] {
                inquiry = FindView<CComInquiryWnd>(s, kKindComInquiryWnd);
                return inquiry && inquiry->GetMode() == mode && ::IsWindowVisible(::GetParent(inquiry->GetSafeHwnd()));
            },
            15000);
        testsupport::PumpPending();
        return inquiry && inquiry->GetMode() == mode ? inquiry : nullptr;
    }
    // Both legs of the pair typed into the criteria bar, then Enter.
    void EnterThePair(CComInquiryWnd& inquiry) {
        inquiry.GetCtrl(CComInquiryWnd::kInstrument)->SetWindowText("FUTCUR");
        inquiry.GetCtrl(CComInquiryWnd::kSymbol)->SetWindowText("USDINR");
        inquiry.GetCtrl(CComInquiryWnd::kExpiry)->SetWindowText(ExpiryOf(*futures[0]).c_str());
        inquiry.GetCtrl(CComInquiryWnd::kLeg2Instrument)->SetWindowText("FUTCUR");
        inquiry.GetCtrl(CComInquiryWnd::kLeg2Symbol)->SetWindowText("USDINR");
        inquiry.GetCtrl(CComInquiryWnd::kLeg2Expiry)->SetWindowText(ExpiryOf(*futures[1]).c_str());
        inquiry.GetCtrl(CComInquiryWnd::kLeg2Expiry)->SetFocus();
        platform::display::InjectKeyPress(VK_RETURN);
        testsupport::PumpPending();
    }
    // How many requests of a code the host received, from its transcript.
    int Requests(int wanted) {
        const std::string file = sim.Folder() + "/transcript.txt";
        if (sim.Command("dump " + file).substr(0, 2) != "ok") return 0;
        std::ifstream in(file);
        std::string line;
        int count = 0;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string ms, channel, direction, bytes, hex;
            fields >> ms >> channel >> direction >> bytes >> hex;
            if (channel.rfind("tcp#", 0) != 0 || direction != "in" || hex.size() < 2 * 34) continue;
            if (std::stoi(hex.substr(2 * 32, 4), nullptr, 16) == wanted) ++count;
        }
        return count;
    }
    static std::string GridText(CGridCtrl& g) {
        std::string all;
        for (int r = 0; r < g.GetRowCount(); ++r) {
            for (int c = 0; c < g.GetColumnCount(); ++c) all += g.GetCellText(r, c) + "|";
            all += "\n";
        }
        return all;
    }
    std::string DepthText() const {
        return mbp ? GridText(*mbp->GetBuyGrid()) + "--\n" + GridText(*mbp->GetSellGrid()) : "none";
    }
    // A sell spread of one lot at a difference of 0.0250 from the spread row
    // of the market watch by F1, as a dealer enters it; its order number.
    double PlaceSpreadOrder() {
        CAppSession& s = t.Session();
        CMarketWatch* watch = nullptr;
        if (!PumpUntil([&] { return (watch = FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; }, 15000))
            return 0;
        std::vector<MW_PAIR_ITEM> pairs{{nearToken, farToken, 2}};
        watch->SendMessage(WM_MW_ADD_SPREADS, 0, reinterpret_cast<LPARAM>(&pairs));
        CGridCtrl& grid = *watch->GetGrid();
        int row = 0;
        while (row < grid.GetRowCount() && !(watch->GetRowType(row) == kMwSpread && watch->GetRowToken(row) == nearToken))
            ++row;
        if (row == grid.GetRowCount()) return 0;
        grid.SelectRow(row);
        watch->SetFocus();
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(watch->GetSafeHwnd()))))
            frame->MDIActivate();
        t.Frame()->SendMessage(WM_COMMAND, ID_BUY_ORDER_ENTRY, 0);
        CMultiLegOrderWindow* window = nullptr;
        if (!PumpUntil(
                [&] {
                    window = FindView<CMultiLegOrderWindow>(s, kKindMultiLegOrderWindow);
                    return window && ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
                },
                15000))
            return 0;
        testsupport::PumpPending();
        auto type = [&](int control, const std::string& text) {
            window->GetCtrl(control)->SetFocus();
            if (auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(control))) e->SetSel(0, -1);
            for (char c : text) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
            testsupport::PumpPending();
        };
        type(FLD_QUANTITY, "1");
        type(FLD_PRICE_INT, "0.0250");
        window->GetCtrl(FLD_QUANTITY)->SetFocus();
        platform::display::InjectKeyPress(VK_RETURN, 1);
        testsupport::PumpPending();
        if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
            window->SetFocus();
            platform::display::InjectKeyPress(VK_CONTROL, 1);
            testsupport::PumpPending();
        }
        if (!PumpUntil([&] { return window->GetEntryState() == COrderWindow::kComplete; }, 15000)) return 0;
        window->SetFocus();
        platform::display::InjectKeyPress(VK_ESCAPE);
        testsupport::PumpPending();
        // The host's confirmation stores the order in the terminal's records.
        double number = 0;
        PumpUntil(
            [&] {
                SpdRecordList all;
                if (s.m_pDatabase->GetSpreadInfo(all) != 0) return false;
                for (const auto& r : all)
                    if (r->order_number > 0) number = r->order_number;
                return number > 0;
            },
            15000);
        return number;
    }

    std::vector<hostmaster::ContractLine> lines;
    std::vector<const hostmaster::ContractLine*> futures;
    int32_t nearToken = 0, farToken = 0;
    CSpdMBPDetails* mbp = nullptr;
};

TEST_F(SpreadViewsEndToEnd, TheDepthIsAskedForFollowsTheBroadcastAndTheFilledOrderShowsWithItsLegTrades) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    CAppSession& s = t.Session();
    ldb_spmkt_info stored{};
    ASSERT_NE(s.m_pDatabase->GetSpdMktInfo(nearToken, farToken, &stored), 0) << "a depth is already stored";

    // The spread market by price asked for in the inquiry window: nothing
    // stored, so the host is asked and its answer fills the grids.
    CComInquiryWnd* inquiry = InquiryWindow(kInquirySpreadMarketByPrice);
    ASSERT_NE(inquiry, nullptr) << BoxTexts();
    EnterThePair(*inquiry);
    ASSERT_TRUE(PumpUntil([&] { return Requests(TC_SPD_MBP_REQ) == 1; }, 15000)) << sim.Log();
    ASSERT_TRUE(PumpUntil(
        [&] {
            mbp = FindView<CSpdMBPDetails>(s, kKindSpdMBPDetails);
            return mbp && ::IsWindowVisible(::GetParent(mbp->GetSafeHwnd())) &&
                   !mbp->GetBuyGrid()->GetCellText(0, 0).empty() && mbp->GetStatusText().empty();
        },
        15000))
        << (mbp ? mbp->GetStatusText() : "no window") << "\ninquiry status [" << inquiry->GetStatusText() << "]\n"
        << DepthText() << BoxTexts() << sim.Log();
    EXPECT_EQ(Requests(TC_SPD_MBP_REQ), 1) << "the answer is taken without asking again";
    // The host's side without orders: five levels a tick apart, 150 in all.
    EXPECT_FALSE(mbp->GetSellGrid()->GetCellText(4, 0).empty()) << DepthText();
    EXPECT_NE(mbp->LabelText(CSpdMBPDetails::kTotalBuy).find("150"), std::string::npos)
        << mbp->LabelText(CSpdMBPDetails::kTotalBuy);
    EXPECT_NE(mbp->LabelText(CSpdMBPDetails::kLeg1Symbol).find("USDINR"), std::string::npos);

    // A resting spread order of the pair, then the host's broadcast of its
    // depth: the order's difference shows in the open window.
    const double number = PlaceSpreadOrder();
    ASSERT_GT(number, 0) << BoxTexts() << "\n" << sim.Log();
    ASSERT_EQ(sim.Command("emit 7211 pair=" + std::to_string(nearToken) + "," + std::to_string(farToken) + " via=udp")
                  .substr(0, 2),
              "ok");
    ASSERT_TRUE(PumpUntil([&] { return DepthText().find("0.0250") != std::string::npos; }, 15000))
        << DepthText() << sim.Log();
    CWnd* frame = CWnd::FromHandle(::GetParent(mbp->GetSafeHwnd()));
    frame->UpdateWindow();
    testsupport::PumpPending();
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(frame->GetSafeHwnd(), "spread_mbp_e2e.png").empty());

    // The host fills the order; its legs trade together.
    char fill[64];
    std::snprintf(fill, sizeof fill, "fill %.0f 1", number);
    ASSERT_EQ(sim.Command(fill).substr(0, 2), "ok") << sim.Log();
    CMultiLegOrderStatus probe;
    ASSERT_TRUE(PumpUntil(
        [&] {
            SPD_ORDER_STATUS_MSG m{};
            std::vector<LEG_TRD> rows;
            return probe.ReadSpreadOrder(number, 1, &m) == 1 && probe.LoadLegTrades(rows, m) == 0;
        },
        15000))
        << sim.Log();

    // The activity log of the pair shows the order.
    inquiry = InquiryWindow(kInquirySpreadActivityLog);
    ASSERT_NE(inquiry, nullptr) << BoxTexts();
    EnterThePair(*inquiry);
    char numberText[32];
    std::snprintf(numberText, sizeof numberText, "%.0f", number);
    CSpdActivityLog* log = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            log = FindView<CSpdActivityLog>(s, kKindSpdActivityLog);
            return log && ::IsWindowVisible(::GetParent(log->GetSafeHwnd())) &&
                   GridText(*log->GetListGrid()).find(numberText) != std::string::npos;
        },
        15000))
        << (log ? GridText(*log->GetListGrid()) : "no log") << "\ninquiry status [" << inquiry->GetStatusText() << "] "
        << BoxTexts();

    CWnd* logFrame = CWnd::FromHandle(::GetParent(log->GetSafeHwnd()));
    logFrame->UpdateWindow();
    testsupport::PumpPending();
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(logFrame->GetSafeHwnd(), "spread_activity_log_e2e.png").empty());

    // From the log, Ctrl+F8: the spread order status; the dealer types the number.
    if (auto* f = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(log->GetSafeHwnd())))) f->MDIActivate();
    log->SetFocus();
    PressKey(VK_F8, VK_CONTROL);
    CSpdOrderStatusWin* status = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            status = FindView<CSpdOrderStatusWin>(s, kKindSpdOrderStatusWin);
            return status && ::IsWindowVisible(::GetParent(status->GetSafeHwnd())) && status->GetMode() == 0;
        },
        15000))
        << BoxTexts() << (status ? " status window mode " + std::to_string(status->GetMode()) : " no status window")
        << (status && ::IsWindowVisible(::GetParent(status->GetSafeHwnd())) ? " shown" : " hidden");
    // The command's request reaches the window after it opens: it is taken first.
    testsupport::PumpPending();
    status->SetCtrlText(CSpdOrderStatusWin::kEditOrderNo, numberText);
    status->GetCtrl(CSpdOrderStatusWin::kEditOrderNo)->SetFocus();
    platform::display::InjectKeyPress(VK_RETURN);
    testsupport::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return status->GetLegTrades().size() >= 2 && status->GetMode() == 1; }, 15000))
        << "mode " << status->GetMode() << ", " << status->GetLegTrades().size() << " rows, number "
        << status->CtrlText(CSpdOrderStatusWin::kEditOrderNo) << ", message " << status->MessageText();
    const std::vector<LEG_TRD>& trades = status->GetLegTrades();
    EXPECT_STREQ(trades[0].leg, "LEG1");
    EXPECT_STREQ(trades[1].leg, "LEG2");
    const int32_t traded1 = trades[0].leg_traded, traded2 = trades[1].leg_traded;
    EXPECT_EQ(traded1, 1);
    EXPECT_EQ(traded2, 1);
    EXPECT_EQ(status->GetGrid(CSpdOrderStatusWin::kOrder)->GetCellText(0, 0), numberText);
    EXPECT_FALSE(status->GetGrid(CSpdOrderStatusWin::kTrades)->GetCellText(1, 0).empty())
        << GridText(*status->GetGrid(CSpdOrderStatusWin::kTrades));
}

}  // namespace
