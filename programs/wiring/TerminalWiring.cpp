#include "wiring/TerminalWiring.h"

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analytics/CAnalyticsPricing.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "app/CTempLogOffTimeout.h"
#include "app/CVRANMain.h"
#include "app/ShellHooks.h"
#include "backup/BackupWiring.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "depth/DepthWiring.h"
#include "host/CAppLogonHelperLink.h"
#include "host/CLoginStatus.h"
#include "host/CLogon.h"
#include "host/CX25.h"
#include "host/HostConnectionCreators.h"
#include "host/HostLinkServices.h"
#include "common/ColourRecords.h"
#include "inquiry/CActivityLogInq.h"
#include "inquiry/CComInquiryWnd.h"
#include "inquiry/InquiryDialogs.h"
#include "limits/LimitsWiring.h"
#include "marketwatch/CAlertConfigDlg.h"
#include "marketwatch/CInqDBHandler.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "offline/OfflineWiring.h"
#include "messages/CFullMessageWindow.h"
#include "messages/CMessageServer.h"
#include "messages/CMessageWindow.h"
#include "messages/COnLineFilterDialog.h"
#include "messages/CMsgServerTH.h"
#include "messages/MessageGlobals.h"
#include "messages/MessageWindowsLink.h"
#include "options/COptionChain.h"
#include "options/CTransactionCost.h"
#include "options/OptionsWiring.h"
#include "charts/ChartsWiring.h"
#include "orderbook/COutstandingOrdersInq.h"
#include "trades/CPreviousTradesInq.h"
#include "orderbook/OrderLogWiring.h"
#include "reports/CReportWnd.h"
#include "orderentry/COrderEntryDefault.h"
#include "orderentry/OrderEntryWiring.h"
#include "spread/CMultiLegOrderWindow.h"
#include "spread/SpreadViewsWiring.h"
#include "trades/TradeLogWiring.h"
#include "themes/ColourSchemeWiring.h"
#include "spread/CSpdOutOrdDetails.h"
#include "ordertrade/CKillSwitch.h"
#include "ordertrade/OTWiring.h"
#include "platform/controls/Controls.h"
#include "platform/print/Printers.h"
#include "platform/print/Spooler.h"
#include "printing/COTOfflinePrint.h"
#include "positions/CNetPosSheet.h"
#include "positions/CPortfolioMonitorDlg.h"
#include "positions/PositionUpload.h"
#include "posttrade/BulkUploadWiring.h"
#include "posttrade/ExPlWiring.h"
#include "posttrade/GiveUpWiring.h"
#include "posttrade/MultipleTradeWiring.h"
#include "localdb/upload/CUploadNp.h"
#include "printing/COTOnlinePrint.h"
#include "printing/COTPrintHandler.h"
#include "printing/CPrintThrdHndlr.h"
#include "printing/CPrintView.h"
#include "printing/PrintFailureBox.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "securities/CSecListSheet.h"
#include "runtime/FeatureLinks.h"
#include "securities/SecuritiesWiring.h"
#include "localdb/LdbHost.h"
#include "ui/CCustomizeToolbarDialog.h"
#include "ui/CKorvexTip.h"
#include "ui/CKXTabCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"
#include "ui/UiServices.h"
#include "wiring/CPlaceholderView.h"
#include "wiring/MarketWatchLinks.h"
#include "wiring/SessionUiServices.h"
#include "wiring/TerminalLdbHost.h"
#include "wiring/TerminalLogOff.h"

namespace wiring {

namespace {

// Blocks of 128 KB and more come from their own mappings, from the process's
// start: otherwise, after the first large free the allocator raises that bound
// and serves the local database's per-file buffers from the heap, zeroed and so
// resident (about 150 MB of a large market's logon).
const int kMappedBlocks = mallopt(M_MMAP_THRESHOLD, 128 * 1024);

}  // namespace

namespace {

// The host connection's settings, answered from the two configuration records
// and the default profile.
// The shared tooltip is owned by the main frame: it ends with the frame's
// window, and the session forgets it first.
class CSessionToolTip : public CKorvexTip {
protected:
    void PostNcDestroy() override {
        if (CAppSession* s = GetAppSession(); s && s->m_pToolTip == this) s->m_pToolTip = nullptr;
        delete this;
    }
};

class ConfigHostSettings : public CHostSettings {
public:
    // A field of the market's record; a per-market setting beside the record
    // (the default initial password) from the market's profile.
    std::string GetValue(int market, const std::string& name) const override {
        CAppSession* s = GetAppSession();
        if (!s) return "";
        const std::string fromRecord = s->GetConfig(market).GetValue(name);
        if (!fromRecord.empty()) return fromRecord;
        CAppRegistry registry;
        const std::string profile = registry.GetProfileName(market);
        return profile.empty() ? "" : registry.GetProfileValue(profile, name);
    }
    std::string GetAlternateValue(int market, const std::string& name) const override {
        CAppSession* s = GetAppSession();
        return s ? s->GetConfig(market).GetValue(name, true) : "";
    }
    std::string GetProfileValue(const std::string& name) const override {
        CAppSession* s = GetAppSession();
        if (!s) return "";
        const std::string fromRecord = s->GetConfig(1).GetValue(name);
        if (!fromRecord.empty()) return fromRecord;
        CAppRegistry registry;
        const std::string value = registry.GetProfileValue(s->m_ProfileName, name);
        return value.empty() ? registry.GetAppValue(name) : value;
    }
};

class EchoBoxPresenter : public platform::MessageBoxPresenter {
public:
    int Present(const platform::MessageBoxRequest& request) override {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return platform::MessageBoxService::DefaultAnswer(request.type);
    }
};

}  // namespace

void InstallHeadlessBoxEcho() {
    static EchoBoxPresenter presenter;
    platform::MessageBoxService::Instance().SetPresenter(&presenter);
}

void InstallTerminalWiring() {
    // The views' edits, labels and buttons are these window classes.
    platform::controls::RegisterControls();
    static ConfigHostSettings hostSettings;
    SetHostSettings(&hostSettings);
    // The window framework and the local database reach the session's shared
    // fonts, lookup lists and expiry dates through these.
    static CSessionUiServices uiServices;
    ui::SetUiServices(&uiServices);
    // The local database asks the session, the settings and the windows.
    static CTerminalLdbHost ldbHost;
    localdb::SetHost(&ldbHost);
    // Printing failures go to the terminal's own log, beside its other failures.
    platform::print::SetPrintReporter([](const std::string& text) { CUtility::WriteAppLog(text); });
    // A job the spooler could not give is told by the main thread, one box at a time.
    platform::print::SetPrintFailureHandler([](const std::string& text) { printfailure::Show(text); });
    RegisterPrintThreadHandler();
    COTPrintHandler::InstallSlipBuilders();
    RegisterHostConnectionCreators();
    RegisterMarketWatchCreators();
    RegisterMessageServerHandler();
    CMessageServer::SetFilterMaker([](int index) -> std::unique_ptr<COnLineFilter> {
        CAppSession* s = GetAppSession();
        if (!s) return nullptr;
        return std::make_unique<COnLineFilterDialog>(index, *s, s->m_pDatabase);
    });
    // The logon view, and its helper's way to the session, the database and the
    // host; the message download's stream values come back through a hook,
    // since the host connection lies below the message server.
    static std::unique_ptr<CAppLogonHelperLink> logonLink;
    if (CAppSession* s = GetAppSession()) {
        auto link = std::make_unique<CAppLogonHelperLink>(*s);
        link->onMessageStreams = [](int multiStream, int streamsLeft) {
            g_MultiStreamDownload = multiStream;
            g_MsgStreamsLeft = streamsLeft;
        };
        CLogon::SetHelperLink(link.get());
        logonLink = std::move(link);
        shell::SetViewClass(kKindLogon, RUNTIME_CLASS(CLogon));
        RegisterColourRecord({kKindLogon, sizeof(COLOR_LOGON), WindowColourRecord<CLogon, COLOR_LOGON, &CLogon::Colours>});
        RegisterColourRecord(
            {kKindVRANMain, sizeof(COLORREF), WindowColourRecord<CVRANMain, COLORREF, &CVRANMain::FrameColour>});
    }
    if (CAppSession* s = GetAppSession()) InstallOrderEntry(*s, nullptr);
    InstallSpreadWindows();
    InstallSpreadViews();
    InstallSpreadOutstanding();
    InstallOffline();
    // The order and trade host helper on the session's database object (the
    // application made it; each market's user database opens in it at
    // logon): it stores the host's confirmations and trades, and loads the
    // local order sequence number once logon is done.
    if (CAppSession* s = GetAppSession()) InstallOTHostHelper(*s, s->m_pDatabase);
    shell::SetViewClass(kKindMessageWindow, RUNTIME_CLASS(CMessageWindow));
    shell::SetViewClass(kKindFullMessageWindow, RUNTIME_CLASS(CFullMessageWindow));
    shell::SetViewClass(kKindMessageServer, RUNTIME_CLASS(CMessageServer));
    shell::SetViewClass(kKindMktWatchDBHandler, RUNTIME_CLASS(CMktWatchDBHandler));
    shell::SetViewClass(kKindInqDBHandler, RUNTIME_CLASS(CInqDBHandler));
    shell::SetViewClass(kKindMarketWatch, RUNTIME_CLASS(CMarketWatch));
    RegisterColourRecord({kKindMessageWindow, sizeof(COLOR_MESSAGE),
                          WindowColourRecord<CMessageWindow, COLOR_MESSAGE, &CMessageWindow::Colours>});
    RegisterColourRecord({kKindFullMessageWindow, sizeof(COLOR_FULLMSGDISPLAY),
                          WindowColourRecord<CFullMessageWindow, COLOR_FULLMSGDISPLAY, &CFullMessageWindow::Colours>});
    RegisterColourRecord({kKindMarketWatch, sizeof(COLOR_MKTWATCH),
                          WindowColourRecord<CMarketWatch, COLOR_MKTWATCH, &CMarketWatch::GetColours>});
    themes::InstallColourSchemes();
    InstallInquiryWindows();
    InstallInquiryViews();
    InstallOrderBook();
    InstallTrades();
    InstallOrderLog();
    InstallTradeLog();
    RegisterDepthViews();
    InstallReports();
    // The exercise and position-liquidation replies and confirmations, and
    // their stored requests' slips.
    InstallExPl();
    // The bulk trade cancellation and modification uploads.
    InstallBulkUploads();
    // The give-up trades dialog, on the bulk uploads' link.
    InstallGiveUpTrades();
    // The multiple trade cancellation and modification dialog, on the same link.
    InstallMultipleTrade();
    InstallMarketWatchLinks();
    RUNTIME_FEATURES features = GetRuntimeFeatures();
    features.messages = &GetMessageWindowsLink();
    features.pricing = &GetAnalyticsPricing();
    SetRuntimeFeatures(features);

    shell::Hooks& p = shell::GetHooks();
    p.makeChildFrame = [](WND_CREATE_INFO* info) -> CMDIChildWnd* {
        auto* frame = new CMDIChild;
        frame->SetCreateInfo(info);
        return frame;
    };
    p.createTabStrip = [](CWnd* frame) {
        auto* f = dynamic_cast<CMDIChild*>(frame);
        return f ? f->CreateTabStrip() : 0;
    };
    p.addPane = [](CWnd* frame, int select) {
        auto* f = dynamic_cast<CMDIChild*>(frame);
        return f ? f->AddPane(select) : 0;
    };
    // The market watch's frame keeps its tab strip, with the tab scroll bar
    // beside it, even while it holds one pane.
    p.setFixedTabStrip = [](CWnd* frame) {
        if (auto* f = dynamic_cast<CMDIChild*>(frame)) f->SetTabScrollBar(1);
    };
    p.initLastPaneDefaults = [](CWnd* frame) {
        auto* f = dynamic_cast<CMDIChild*>(frame);
        CKXTabCtrl* tabs = f ? f->GetTabCtrl() : nullptr;
        if (!tabs || !::IsWindow(tabs->m_hWnd)) return;
        if (CMDIChildView* view = f->GetTabView(tabs->GetItemCount() - 1)) view->InitFrameDefaults();
    };
    // The factory's first market watch opens the saved pane list's open
    // panes as tabs of its frame.
    p.openMarketWatchPanes = [] {
        std::vector<int> numbers;
        return CUtility::GetOpenMarketWatchNumbers(numbers);
    };
    p.setNumberedTabs = [](CWnd* frame) {
        if (auto* f = dynamic_cast<CMDIChild*>(frame); f && !f->GetTabCtrl()) f->SetNumberedTabs(1);
    };
    p.showSystemConfiguration = [](CWnd* parent, int page) { CSysConfiguration::Run(parent, page); };
    p.runLogOffDialog = [](CWnd* parent) { return RunLogOffDialog(parent); };
    // The status dialog the frame keeps while it restores the user's windows,
    // and the logon view's market list emptied when the connection is gone.
    p.setLogonStatus = CLoginStatus::Report;
    p.advanceLogonStatus = CLoginStatus::Advance;
    p.clearLogonEntry = [](CWnd* view) {
        if (auto* logon = dynamic_cast<CLogon*>(view)) logon->ClearMarketList();
    };
    // The hidden print view every window prints its lists through; it ends
    // with the frame's window.
    p.createPrintView = [](CWnd* frame) -> CWnd* {
        auto* view = new CPrintView;
        // A failed window deletes its object (PostNcDestroy).
        if (!view->CreatePrintWindow(frame)) return nullptr;
        return view;
    };
    p.createToolTip = [](CWnd* frame) -> CWnd* {
        auto* tip = new CSessionToolTip;
        // A failed window deletes its object (PostNcDestroy).
        if (!tip->Create(frame)) return nullptr;
        return tip;
    };
    // The shell hands over the active MDI child where it has no view: our
    // views are no framework views, so the frame's active view is never set.
    // The frame stands for the view it holds.
    static auto viewOf = [](CWnd* w) -> CMDIChildView* {
        if (auto* frame = dynamic_cast<CMDIChild*>(w)) return frame->GetView();
        return dynamic_cast<CMDIChildView*>(w);
    };
    p.fillRequest = [](CWnd* view, OT_INIT_INFO* info) {
        CMDIChildView* v = viewOf(view);
        return v ? v->GetSelection(info) : 0;
    };
    p.setFocusFlag = [](CWnd* view, int value) {
        if (CMDIChildView* v = viewOf(view)) v->SetFocusFlag(value);
    };
    // Until their subsystems register them, a command's dialog or tool window
    // is a box that names it.
    if (!p.showCommandDialog)
        p.showCommandDialog = [](CWnd* frame, unsigned command) {
            ::MessageBox(frame ? frame->GetSafeHwnd() : nullptr,
                         ("Dialog of command " + std::to_string(command) + " (not built yet)").c_str(), "VRAN-FXD",
                         MB_OK);
        };
    if (!p.showToolWindow)
        p.showToolWindow = [](CWnd* frame, unsigned command, int) {
            ::MessageBox(frame ? frame->GetSafeHwnd() : nullptr,
                         ("Tool window of command " + std::to_string(command) + " (not built yet)").c_str(),
                         "VRAN-FXD", MB_OK);
        };
    p.showToolWindow = [other = p.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command == ID_PRICE_ALERTS) {
            CAlertConfigDlg::Open();
        } else if (command == ID_ONLINE_PRINT) {
            COTOnlinePrint::Open(frame);
        } else if (command == ID_OFFLINE_PRINT) {
            COTOfflinePrint::Open(frame);
        } else if (CSecListSheet::RunCommand(frame, command)) {
            // the security list sheet's three commands
        } else if (other) {
            other(frame, command, slot);
        }
    };
    p.customizeToolbar = [](CControlBar* bar) {
        CCustomizeToolbarDialog dialog;
        dialog.SetToolBar(bar);
        dialog.DoModal();
    };
    // The lockout interval dialog is the shell's own; other commands go on to
    // their subsystems' dialogs.
    p.showCommandDialog = [other = p.showCommandDialog](CWnd* frame, unsigned command) {
        if (command == ID_AUTO_LOCK_INTERVAL) {
            CTempLogOffTimeout dialog(frame);
            dialog.DoModal();
        } else if (RunOrderEntryDefaultCommand(command, frame) || RunKillSwitchCommand(command, frame) ||
                   RunNetPositionCommand(command, frame) || RunPortfolioMonitorCommand(command, frame)) {
            // the order entry's defaults, the kill switches and the net position sheet
        } else if (other) {
            other(frame, command);
        }
    };
    // The net position page's Upload stores carried positions through the upload loader.
    positions::SetPositionFileLoader([](const std::string& path) {
        CAppSession* s = GetAppSession();
        if (!s || !s->m_pDatabase) return -1;
        CUploadNp loader(*s->m_pDatabase);
        return loader.Upload(path);
    });
    // The inquiry dialogs take their commands first, then hand the rest on.
    InstallInquiryDialogs();
    p.logonDone = [] { OTHostHelperEndOfLogon(); };
    p.settingsRead = [] { CX25::InstallRoutes(GetHostSettings().GetProfileValue("X25Routes")); };
    shell::SetPlaceholderViewClass(RUNTIME_CLASS(CPlaceholderView));
    // The asset window, the tickers, the market watch's descriptor band and
    // the folder's dialogs (their commands go before the hooks above).
    securities::Install();
    // The online backup dialog of the main frame's command.
    backup::Install();
    // The option settings' command, and the portfolio monitor's "S&et Charges".
    options::Install();
    // The option chain, made hidden at logon and shown by its command.
    shell::SetViewClass(kKindOptionChain, RUNTIME_CLASS(COptionChain));
    // The index store view that the logon makes (kind 15).
    charts::Install();
    positions::SetTransactionChargesRunner(&CTransactionCost::Run);
    // The client pick list and the client master, for the order and trade
    // windows and for the main frame's command.
    InstallLimits();
}

void EndTerminalWiring() {
    UninstallOTHostHelper();
    positions::SetTransactionChargesRunner(nullptr);
    positions::SetPositionFileLoader(nullptr);
    platform::print::SetPrintFailureHandler(nullptr);
    COTPrintHandler::DeleteInstance();
}

int ApplyX25Routes(const char* routes) {
    if (!routes) return 0;
    CX25::InstallRoutes(routes);
    return 1;
}

}  // namespace wiring
