// The main frame's logon road: the broadcast start opens the logon view, a
// completed logon loads the user's settings and opens the standard windows,
// and a closed connection takes the terminal back to the logon view.
#include <cstdio>

#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "app/CAppCommands.h"
#include "app/CAppFactory.h"
#include "app/CAboutDlg.h"
#include "app/CAppCommandEnv.h"
#include "app/CAppRegistry.h"
#include "app/CommandStates.h"
#include "app/CAppSession.h"
#include "app/CAppSessionDatabaseFiles.h"
#include "app/CKORVEXApp.h"
#include "app/CVRANMain.h"
#include "app/ShellMenus.h"
#include "app/ShellHooks.h"
#include "app/UserLayout.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/FamilyShared.h"
#include "platform/controls/Menu.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/CDialog.h"
#include "platform/window/MessageBox.h"
#include "runtime/CKorvThread.h"
#include "runtime/CUtility.h"

namespace {

// Gives the MDI child frame around a view, or the window itself when its direct parent is not one,
// so the result is null only for a null argument. Callers use this both to hide or track the outer
// window and to tell a framed window (result differs) from a bare one.
CWnd* FrameOf(CWnd* window) {
    CWnd* parent = window ? window->GetParent() : nullptr;
    return dynamic_cast<CMDIChildWnd*>(parent) ? parent : window;
}

void HideFrame(CMDIChildWnd* frame) {
    if (frame && CUtility::IsValidWindow(frame)) frame->ShowWindow(SW_HIDE);
}

// The lookup's own result is dropped: callers here take empty text to mean the user has no saved
// value and apply their default.
std::string UserValue(const char* name, int market) {
    std::string text;
    CAppRegistry().GetUserValue(name, text, market);
    return text;
}

// Does nothing until the shell has installed the hook. The logon moves progress through 0, 100,
// 200 and 650 with show 1, and OnLogonProgressDone ends it with 1000 and show 0.
void SetLogonStatus(const char* text, int progress, int show) {
    if (auto& set = shell::GetHooks().setLogonStatus) set(text, progress, show);
}

// "0" gives 0, empty or "1" gives 1, anything else leaves the flag.
void ReadOptionFlag(const char* name, int market, std::atomic<int32_t>& flag) {
    const std::string v = UserValue(name, market);
    if (v == "0") flag.store(0);
    else if (v.empty() || v == "1") flag.store(1);
}

}  // namespace

// Notes which broadcast has started; only the first call goes on to open the logon view, and later
// ones return 0 after setting their flag.
LRESULT CVRANMain::OnBroadcastStarted(WPARAM n, LPARAM) {
    CAppSession* s = GetAppSession();
    if (!s) return -1;
    // WPARAM is unsigned, so this one test also turns away a negative value cast to it; accepted
    // indexes are 0 to 5.
    if (n < 6) s->m_BroadcastStarted[n] = 1;
    if (s->m_LogonViewOpened) return 0;
    // Set before the view is built, so a broadcast message handled during the creation cannot
    // start a second one. OnConnectionClosed sets it again for the logon view it brings back.
    s->m_LogonViewOpened = 1;
    CAppFactory factory;
    if (!factory.CreateLogon(true)) return -1;
    factory.StartPrintThreadHandler();
    factory.CreateReportWnd(true);
    // The newest logon window sits at count - 1, for example slot 0 when one is open.
    CWnd* logon = s->GetRegisteredWindow(kKindLogon, s->GetWindowCount(kKindLogon) - 1);
    // FrameOf gives null only for a null window, so inside this block logon needs no check of its
    // own.
    if (CWnd* frame = FrameOf(logon)) {
        s->TrackWindow(frame, 1, 0);
        frame->SetFocus();
        // Focus goes to the frame first and the view last, so the keyboard ends up in the view.
        logon->SetFocus();
    }
    if (!CAppRegistry().WriteDefaultUserSettings())
        ::MessageBox(m_hWnd, "Setting Default Registry Values unsuccessful", AfxGetAppName(), MB_OK);
    if (auto& load = shell::GetHooks().loadSchemeFile) load(s->m_ColorSchemeName, 1, 0);
    return 0;
}

// Builds the windows in list order and stops with -1 at the first that cannot be created; those
// already made stay. OnLogonComplete goes on whatever the result.
int CVRANMain::CreateStandardWindows() {
    CAppSession* s = GetAppSession();
    CAppFactory f;
    for (int kind : {16, 15, 9, 20, 21, 22, 28, 33}) {
        CMDIChildWnd* frame = f.Create(kind, true);
        if (!frame) return -1;
        HideFrame(frame);
    }
    // Only standard view 1 gets these two kinds, and they are the only ones of this method left
    // visible.
    if (s && s->m_StandardView == 1) {
        for (int kind : {64, 65}) {
            CMDIChildWnd* frame = f.Create(kind, true);
            if (!frame) return -1;
            frame->ShowWindow(SW_SHOW);
        }
    }
    // Kind 5 is listed twice on purpose of the loop: each entry is a separate Create call, so two
    // windows of it are asked for.
    for (int kind : {5, 5, 68, 73, 74}) {
        CMDIChildWnd* frame = f.Create(kind, true);
        if (!frame) return -1;
        HideFrame(frame);
    }
    return 0;
}

void CVRANMain::CreateBuyBackDialog() {
    if (auto& make = shell::GetHooks().createBuyBackDialog) make(this);
}

void CVRANMain::ShowMenuBar(bool show) {
    CAppSession* s = GetAppSession();
    if (!s) return;
    // Loaded once and kept in the session. SetMenu with null only detaches a menu and does not
    // destroy it, so the same handle serves each later show.
    if (!s->m_hMainMenu) s->m_hMainMenu = ::LoadMenu(nullptr, shell::kMainMenu);
    ::SetMenu(m_hWnd, show ? s->m_hMainMenu : nullptr);
    ::DrawMenuBar(m_hWnd);
    // Remembered for a second market's logon, which puts the menu back only if it was showing.
    s->m_MenuShown = show ? 1 : 0;
}

bool CVRANMain::IsToolBarShown() const {
    // In MFC the toolbar's view command and the bar's control id are the same number, which is why
    // the command id finds the bar.
    CControlBar* bar = GetControlBar(ID_VIEW_TOOLBAR);
    return bar && bar->GetSafeHwnd() && bar->IsVisible();
}

// Fills one market's trading defaults from the saved user values and publishes them at the end. It
// may stop at a message box when the self trade choice was never saved. The session must exist, as
// it is used unchecked.
void CVRANMain::ReadTradingDefaults(int market) {
    CAppSession* s = GetAppSession();
    LOGON_DEFAULTS& d = s->m_LogonDefaults[market == 1 ? 1 : 0];
    // Emptied before parsing, so that details of an earlier logon do not show through where the
    // saved text is silent.
    d.clientDetail = CLIENT_DETAIL{};
    logondefaults::ParseOrderEntryDefault(UserValue("Order Entry Default", market), d);
    logondefaults::ParseClientDetail(UserValue("Client Detail", market), d.clientDetail);
    // A reference into the session's holder: the database read and the reset below both write
    // straight to the session's record.
    ldb_ord_default_info& record = s->GetOrderDefaultHolder().GetOrderDefault(market);
    if (d.orderEntryMode == 1) {
        // A return of 0 counts as a successful read. The order of the tests keeps quantity_mode
        // from being judged after a failed one.
        if (s->m_pDatabase && s->m_pDatabase->GetOrdDefault(record, static_cast<int16_t>(market)) == 0 &&
            record.quantity_mode == 2)
            d.markingFlag = 1;
        logondefaults::ParseCrossCurrency(UserValue("Cross Currency Value", market), d.crossCurrencyFlag,
                                          d.crossCurrencyText);
        const std::string col = UserValue("COL Default Value", market);
        // The present colDefault is handed over as the fallback, so an empty text keeps the
        // current number.
        if (!col.empty()) d.colDefault = logondefaults::ReadInt(col, d.colDefault);
        s->ResetDefaultAccount(1, "", market);
    } else {
        // In the other modes the order defaults go back to their blank state, so nothing from an
        // earlier mode 1 logon stays in force.
        record = ldb_ord_default_info{};
        d.markingFlag = 0;
        d.crossCurrencyFlag = 0;
        d.crossCurrencyText.clear();
        d.colDefault = 0;
    }
    const std::string slicing = UserValue("User Level Order Slicing Value", market);
    // Only the exact text "1" turns slicing on; "0", empty or anything else gives 0. It has to
    // follow the reset of clientDetail above, which would wipe it.
    d.clientDetail.slicing = slicing == "1" ? 1 : 0;
    const std::string stp = UserValue("STP Default Value", market);
    if (!stp.empty()) {
        d.stpDefault = logondefaults::ReadInt(stp, 0);
    } else {
        d.stpDefault = 0;
        // The default is stored before the question is asked, so the value is no longer empty at
        // the next logon and the dealer is not asked again, whatever the answer.
        CAppRegistry().SetUserValue("STP Default Value", "0", market);
        if (::MessageBox(m_hWnd,
                         "Self Trade Prevention Option is set to 'Cancel Passive Order' by default. \n"
                         "Do you want to change it?",
                         "Self Trade Prevention Option", MB_YESNO) == IDYES) {
            // Dispatched by a direct call, not posted, so the command's handler has run before the
            // value is read again on the next line.
            if (CWinApp* app = AfxGetApp()) app->OnCmdMsg(ID_ORDER_ENTRY_DEFAULT, CN_COMMAND, nullptr, nullptr);
            d.stpDefault = logondefaults::ReadInt(UserValue("STP Default Value", market), 0);
            // Still 0 after the dealer said yes means the default was kept; that outcome is logged
            // and stored. Any other number is taken as it was saved.
            if (d.stpDefault == 0) {
                char line[160];
                std::snprintf(line, sizeof line, "%s %s", "Self Trade Prevention Option has been set to ",
                              "'Cancel Passive Order'.");
                CUtility::WriteStpLog(line);
                CAppRegistry().SetUserValue("STP Default Value", "0", market);
            }
        }
    }
    d.proPan = UserValue("PRO PAN Value", market);
    if (d.proPan.empty()) CAppRegistry().SetUserValue("PRO PAN Value", "", market);
    // Published last, once every field above has its final value for this market.
    logondefaults::PublishOrderEntrySettings(d, market);
}

// Runs in three parts: values read for either market, then a branch on whether this is the first
// market to log on, then closing steps common to both. The first logon builds the toolbar and the
// windows; a second market's logon finds them there and only restores the menu and toolbar.
// Returns -1 without a session, toolbar or asset window.
LRESULT CVRANMain::OnLogonComplete(WPARAM marketParam, LPARAM) {
    CAppSession* s = GetAppSession();
    if (!s) return -1;
    const int m = static_cast<int>(marketParam) == 1 ? 1 : 0;
    CAppRegistry registry;
    registry.SetUserValue("Online Print", "1|1", m);
    // Taken once at the start, so both tests of it below agree even if the count changes while
    // windows are created and messages handled.
    const bool first = s->GetLoggedOnMarketCount() == 0;
    if (first) {
        if (s->m_pDatabase) s->m_pDatabase->FillAllInstrumentMap();
        // Stays 1 through the whole first logon; OnLogonProgressDone clears it, and that runs from
        // a message posted by OnLogonDone.
        s->m_LoggingOn = 1;
        userlayout::LoadStandardTheme(m);
    }
    // Whether the order windows look accounts up in the debarred list; the
    // debarred client master keeps it current from here on.
    g_DebarredClientsPresent = s->m_pDatabase && s->m_pDatabase->IsDebarredCliDBEmpty() != 1 ? 1 : 0;
    // The user's view values (menu, toolbar, report printing).
    const std::string user = std::to_string(s->GetMarketSession(m).m_UserId);
    // A user whose settings cannot be read gets the present ones saved under his id.
    if (!s->GetConfig(m).ReadUserConfig(user, m)) s->GetConfig(m).SaveUserConfig(user, m);
    // A copy, so toolbar and menu changes made while the windows are built do not alter what is
    // applied near the end of the first logon.
    const USER_VIEW_SETTINGS view = s->GetConfig(m).m_View;
    ResetOnlineBackupOptions();
    LoadOnlineBackupOptions();

    if (!first) {
        if (s->m_MenuShown) ShowMenuBar(true);
        // The command toggles the bar, so it is posted only when the bar is hidden now but was
        // visible before.
        if (s->m_ToolbarWasVisible && !IsToolBarShown()) PostMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    } else {
        CUtility::CheckOsChange();
        s->GetUtility().LoadInstrumentMaps();
        s->GetUtility().LoadInstrumentPrecision();
        s->SetLastLogonMarket(m);
        s->SetCurrentUserId(s->GetMarketSession(m).m_UserId);
        // The toolbar outlives a log-off, which merely hides it, so a new logon in the same run
        // finds it and skips the creation.
        if (!GetControlBar(ID_VIEW_TOOLBAR)) {
            if (CreateToolBar() != 1) return -1;
            if (view.Toolbar) SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
        }
        s->GetUtility().LoadAssetMap();  // the assets' interest-rate data
        // The session's number is replaced only when the database read returns 0; otherwise the
        // old one stands.
        if (int32_t seq = 0; s->m_pDatabase && s->m_pDatabase->GetUniqueSeqNo(&seq, static_cast<int16_t>(m)) == 0)
            s->m_UniqueSeqNo = seq;
        // Taken from and written for market 1, whichever market is logging on.
        registry.SetUserValue("Batch1EndTime", std::to_string(s->GetMarketSession(1).m_Batch1EndTime), 1);
        // The user's saved buttons and place; the bar laid out again; the
        // buttons that are not customisable hidden.
        if (GetToolBar()) {
            userlayout::ReadToolbarSettings(m);
            registry.GetColorSchemeName(m);
            // Two toggles in a row leave the visibility as it was while forcing a hide and a show.
            // They are sent, not posted, so both are over before the fixed buttons are hidden.
            SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
            SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
        }
        // Depends on the data words that CreateToolBar gave the buttons through
        // SetToolbarButtonData.
        HideFixedToolbarButtons();
        CAppFactory factory;
        // CloseAllWindows sets the counts back to 0, so the first logon after a lost connection
        // builds this window anew.
        if (s->GetWindowCount(kKindMessageWindow) == 0) factory.CreateMessageWindow(true);
        // OnConnectionClosed empties the tracked list, so the frame is entered again at each first
        // logon.
        if (CWnd* w = FrameOf(s->GetRegisteredWindow(kKindMessageWindow, 0))) s->TrackWindow(w, 1, 0);
        if (s->GetWindowCount(kKindMessageServer) == 0) factory.CreateMessageServer(true);
        // Asked of thread 5 through its window, as the handler belongs to that thread. SendMessage
        // waits until the thread has dealt with it.
        if (s->GetWindowCount(kKindUIHelperThdHdlr) == 0)
            if (HWND w = CKorvThread::GetThreadWindow(5)) ::SendMessage(w, WM_THREAD_CREATE_HANDLER, 61, 0);
        SetLogonStatus("Logon in Progress ..", 0, 1);
        CreateStandardWindows();
        SetLogonStatus("Logon in Progress ..", 100, 1);
        // Stricter than ReadOptionFlag: empty or "1" gives 1 and everything else gives 0, so "2"
        // means 0 here but would leave an option flag untouched.
        const auto priceFont = [&](const char* name) {
            const std::string v = UserValue(name, m);
            return v.empty() || v == "1" ? 1 : 0;
        };
        s->m_MarketWatchPriceFont = priceFont("MarketWatchPriceFont");
        s->m_AssetWindowPriceFont = priceFont("AssetWindowPriceFont");
        if (CMDIChildWnd* watch = factory.CreateMarketWatch(true)) watch->ShowWindow(SW_SHOW);
        SetLogonStatus("Logon in Progress ..", 200, 1);
        CreateBuyBackDialog();
        factory.StartTickerThreadHandler();
        factory.CreateFOTicker(true);
        CMDIChildWnd* asset = factory.CreateAssetWindow(true);
        if (!asset) return -1;
        if (CWnd* a = FrameOf(s->GetRegisteredWindow(kKindAssetWindow, 0))) {
            // Out of sight while the rest is built; the part common to both logons shows it again
            // without activating it.
            a->ShowWindow(SW_HIDE);
            s->TrackWindow(a, 1, 0);
        }
        if (s->GetWindowCount(kKindFullMessageWindow) == 0) factory.CreateFullMessageWindow(true);
        if (CWnd* w = FrameOf(s->GetRegisteredWindow(kKindFullMessageWindow, 0))) s->TrackWindow(w, 1, 0);
        // Every window opened so far is hidden and free to be taken again by
        // its command; the security chart dialog keeps its own flag.
        for (int kind = 0; kind < kWindowKindCount; ++kind) {
            if (kind == kKindSecGraph) continue;
            // Walks the full capacity and not the window count, since used slots need not be next
            // to each other.
            for (int i = 0; i < CWindowRegistry::Capacity(kind); ++i) {
                TASK_INFO entry{};
                if (s->GetRegistryEntry(kind, i, entry) && entry.window) s->g_WindowList.SetFreeFlag(kind, i, 1);
            }
        }
        ShowMenuBar(view.Menu != 0);
        // Sent only when the saved wish and the present state differ: saved 1 with a visible bar
        // sends nothing, saved 1 with a hidden bar sends one toggle. This settles the final state
        // whatever the earlier toggles left.
        if ((view.Toolbar != 0) != IsToolBarShown()) SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
        RepaintAfterLogon();
        if (auto& remove = shell::GetHooks().deleteTemporaryThemes) remove();
        if (auto& create = shell::GetHooks().createStandardTheme) create();
        ModifyStyle(0, WS_MINIMIZEBOX);
        const std::string primary = UserValue("DisablePrimary", m);
        // Both a missing value and the fallback for the number are 1.
        s->m_Switches[kSwitchDisableInquiry] = primary.empty() ? 1 : logondefaults::ReadInt(primary, 1);
        ReadOptionFlag("OrderConfirmation", m, s->m_Switches[kSwitchWarningCheck]);
        ReadOptionFlag("OrderPriceFocus", m, s->m_Switches[kSwitchLimitPriceFocus]);
        ReadOptionFlag("ImpVolatility", m, s->m_Switches[kSwitchImpliedVolatility]);
        ReadOptionFlag("OptionGreeks", m, s->m_Switches[kSwitchOptionGreeks]);
        s->m_Switches[kSwitchOrdEntryFromMW] = ReadDefaultFromMW(m);
    }
    // Both kinds of logon.
    if (CWnd* a = FrameOf(s->GetRegisteredWindow(kKindAssetWindow, 0)); CUtility::IsValidWindow(a))
        a->ShowWindow(SW_SHOWNOACTIVATE);
    // Each logon window still alive is enabled, hidden and told the new state. The view is kept,
    // not destroyed, because a closed connection brings it back.
    for (int i = 0; i < s->GetWindowCount(kKindLogon); ++i) {
        CWnd* logon = s->GetRegisteredWindow(kKindLogon, i);
        if (!CUtility::IsValidWindow(logon)) continue;
        logon->EnableWindow(TRUE);
        if (CWnd* f = FrameOf(logon)) f->ShowWindow(SW_HIDE);
        s->LoadMainFrameAccelerators(shell::kLoggedOnAccelerators);
        // Posted, so the logon view handles it after the current handler has returned to the
        // message loop.
        logon->PostMessage(WM_LOGON_STATE, 0, 0);
    }
    // Can wait at the self trade question, in which case everything below waits for the dealer's
    // answer too.
    ReadTradingDefaults(m);
    {
        // Declared before the files object that is built on it, so it is destroyed after it.
        CAppSessionDbFilesEnv env(*s);
        if (std::unique_ptr<CDatabaseFiles> files = MakeSessionDatabaseFiles(*s, env)) files->CreateUserFolders();
    }
    // The protection file belongs to market 1 alone, while the price difference file is copied at
    // either logon.
    if (m == 1) LoadMPPFile();
    CopyPriceDiffFile();
    // Switched on only after the standard windows are built, so the focus changes of their
    // creation are not recorded; the market watch's focus just below comes after it.
    s->m_FocusHistoryRecording = 1;
    if (CWnd* watch = FrameOf(s->GetRegisteredWindow(kKindMarketWatch, 0)); CUtility::IsValidWindow(watch))
        watch->SetFocus();
    SetLogonStatus("Logon in Progress ..", 650, 1);
    // Created only when slot 0 holds no living option chain, so the second market's logon does not
    // add another.
    if (!CUtility::IsValidWindow(s->GetRegisteredWindow(kKindOptionChain, 0))) CUtility::CreateHiddenOptionChain();
    s->m_SwitchOverFlag.store(registry.GetSwitchOverFlag(m));
    s->m_DefaultWindowsOpened = 1;
    return 0;
}

void CVRANMain::LoadOnlineBackupOptions() {
    CAppSession* s = GetAppSession();
    const int market = s ? s->GetCurrentMarket() : 0;
    // The loader gets a reader bound to the current market, or to market 0 when there is no
    // session.
    onlinebackup::LoadOptions(m_OnlineBackupOptions, [market](const char* name) { return UserValue(name, market); });
}

// RDW_UPDATENOW paints before the call returns. Without it the bar and message window would wait
// for a paint message until the long logon handler had finished.
void CVRANMain::RepaintAfterLogon() {
    constexpr UINT kNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
    if (CToolBar* bar = GetToolBar())
        if (CWnd* dock = bar->GetParent(); CUtility::IsValidWindow(dock)) dock->RedrawWindow(nullptr, nullptr, kNow);
    CAppSession* s = GetAppSession();
    CWnd* message = s ? s->GetRegisteredWindow(kKindMessageWindow, 0) : nullptr;
    if (!CUtility::IsValidWindow(message)) return;
    message->RedrawWindow(nullptr, nullptr, kNow);
    // FrameOf returns the window itself when it has no MDI child parent; the comparison avoids
    // painting that window twice.
    if (CWnd* frame = FrameOf(message); frame != message && CUtility::IsValidWindow(frame))
        frame->RedrawWindow(nullptr, nullptr, kNow | RDW_ALLCHILDREN);  // the frame and its tab strip
}

// Text that is missing gives 1, and 1 is also the fallback handed to the number reader.
int CVRANMain::ReadDefaultFromMW(int market) {
    const std::string v = UserValue("DefaultFromMW", market);
    return v.empty() ? 1 : logondefaults::ReadInt(v, 1);
}

void CVRANMain::LoadMPPFile() {
    CAppSession* s = GetAppSession();
    const int user = s->GetMarketSession(1).m_UserId;
    // With user id 42 the name becomes MPP42.dat in the folder for path kind 3.
    const std::string path = CUtility::GetPath(1, 3) + "\\MPP" + std::to_string(user) + ".dat";
    s->GetMarketSession(1).m_MarketPriceProtection = logondefaults::ReadMPPFile(path);
}

// The id comes from market 1's session even when market 0 is logging on. For id 42
// Pricediff42CD.dat is copied to Pricediff42.dat; the CD ending is dropped on the way.
void CVRANMain::CopyPriceDiffFile() {
    CAppSession* s = GetAppSession();
    const std::string user = std::to_string(s->GetMarketSession(1).m_UserId);
    // The source lives in the platform's data folder (path kind 0).
    const std::string source = CUtility::GetPath(1, 0) + "\\Pricediff" + user + "CD.dat";
    const std::string destination = CUtility::GetPath(1, 7) + "\\Pricediff" + user + ".dat";
    logondefaults::CopyPriceDiff(source, destination);
}

// Acts only when WPARAM carries the logon state message's own number. The handler is sent its
// rebuild first, so that is finished before the hook runs and the market watches hear of the
// logon.
LRESULT CVRANMain::OnLogonDone(WPARAM w, LPARAM) {
    CAppSession* s = GetAppSession();
    if (w != WM_LOGON_STATE || !s) return 0;
    // By handle: the message server's handler lives on its own thread.
    if (HWND handler = s->GetRegisteredWindowHandle(kKindMsgServerTH, 0); handler && ::IsWindow(handler))
        ::SendMessage(handler, WM_REBUILD_TRADED_QTY, 0, 0);
    if (auto& done = shell::GetHooks().logonDone) done();
    // Looks at slots 0 to 4 and passes over empty or dead ones, so gaps do not matter.
    for (int i = 0; i < 5; ++i)
        if (CWnd* watch = s->GetRegisteredWindow(kKindMarketWatch, i); CUtility::IsValidWindow(watch))
            watch->PostMessage(WM_LOGON_DONE, 0, 0);
    // Posted last: messages posted to windows of one thread come out in order, so market watches
    // on this thread get theirs before the progress is closed.
    PostMessage(WM_LOGON_PROGRESS_DONE, 0, 0);
    return 0;
}

// The end of the logon: closes the status display, puts focus in a visible window and clears the
// flag set by OnLogonComplete, then asks the message server for its view.
LRESULT CVRANMain::OnLogonProgressDone(WPARAM, LPARAM) {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    SetLogonStatus("Logon in Progress ..", 1000, 0);
    if (CWnd* w = CUtility::GetFirstVisibleWindow()) w->SetFocus();
    s->m_LoggingOn = 0;
    if (CWnd* server = s->GetRegisteredWindow(kKindMessageServer, 0); CUtility::IsValidWindow(server))
        server->PostMessage(WM_VIEW_REQUEST, 0, 0);
    return 0;
}

// ---- Connection loss and log-off ------------------------------------------------

void CVRANMain::DestroyObjectTable() {
    // Frees the objects in slots 1 to 42, apart from the skipped ones. Each is destroyed by the
    // thread that made it, since Windows lets only the creating thread destroy a window.
    CAppSession* s = GetAppSession();
    const DWORD mainThread = ::GetCurrentThreadId();
    for (int slot = 1; slot <= 42; ++slot) {
        // The price alert dialog (21) stays too: it watches the feed across
        // logoffs and logons until its thread ends.
        if (slot == 21 || slot == 25 || slot == 26 || slot == 27 || slot == 31) continue;
        // A copy, so its pointers stay usable after the slot is cleared below.
        const OBJECT_TABLE_ENTRY entry = s->GetObjectEntry(slot);
        if (!entry.object) continue;
        if (entry.thread_id != 0 && entry.thread_id != mainThread) {
            // Sent, so the owning thread has handled the request before the next slot is looked
            // at. The slot is not cleared from here.
            if (HWND w = CKorvThread::GetThreadWindow(s->GetThreadIndex(entry.thread_id)))
                ::SendMessage(w, WM_THREAD_DELETE_OBJECT, static_cast<WPARAM>(slot), 0);
            continue;
        }
        // Cleared before the destruction, so code that runs while the window goes down cannot find
        // the dying object in the table.
        s->ClearObjectEntry(slot);
        if (entry.window && CUtility::IsValidWindow(entry.window)) entry.window->DestroyWindow();
        // An object that is itself the window is not deleted here; one that only holds a window,
        // or has none, is.
        if (entry.object != entry.window || !entry.window) delete entry.object;
    }
}

// Closes the registered windows kind by kind and empties their slots. Windows of other threads are
// closed by message, dialogs of this thread are ended, and other windows go together with their
// frame.
void CVRANMain::CloseAllWindows() {
    CAppSession* s = GetAppSession();
    const DWORD mainThread = ::GetCurrentThreadId();
    s->ClearZOrderList();
    for (int kind = 1; kind < kWindowKindCount; ++kind) {
        // Kind 59, the price alert dialog, keeps its entry: the feed reaches
        // it there after the next logon.
        if (kind == kKindLogon || kind == kKindReportWnd || kind == kKindSecGraph || kind == kKindAlertConfigDlg)
            continue;
        const int capacity = CWindowRegistry::Capacity(kind);
        for (int i = 0; i < capacity; ++i) {
            TASK_INFO entry{};
            if (!s->GetRegistryEntry(kind, i, entry) || !entry.window) continue;
            CWnd* window = entry.window;
            const bool dialog = dynamic_cast<CDialog*>(window) != nullptr;
            if (entry.thread_id != 0 && entry.thread_id != mainThread) {
                // The thread is told kind and slot, not a pointer, and the slot is cleared only
                // after the send returns. A dialog of another thread gets no message here; only
                // its slot is cleared.
                if (!dialog)
                    if (HWND w = CKorvThread::GetThreadWindow(s->GetThreadIndex(entry.thread_id)))
                        ::SendMessage(w, WM_THREAD_DESTROY_WINDOW, static_cast<WPARAM>(kind), i);
            } else if (CUtility::IsValidWindow(window)) {
                if (dialog) {
                    // A dialog outside the object table is ended too, never left
                    // working for a logged-off session.
                    static_cast<CDialog*>(window)->EndDialog(IDCANCEL);
                } else if (CWnd* frame = FrameOf(window); CUtility::IsValidWindow(frame) && frame != this) {
                    // One frame can hold several registered windows, and destroying it takes them
                    // all. If slots 0 and 2 share a frame, slot 2 is cleared while slot 0 is
                    // handled, so the outer loop never touches a pointer to a destroyed window.
                    for (int j = i + 1; j < capacity; ++j) {
                        TASK_INFO later{};
                        if (s->GetRegistryEntry(kind, j, later) && later.window && FrameOf(later.window) == frame)
                            s->ClearRegistryEntry(kind, j);
                    }
                    // Emptied before DestroyWindow, so handlers running during the destruction no
                    // longer find this window registered.
                    s->ClearRegistryEntry(kind, i);
                    frame->DestroyWindow();
                }
            }
            // Covers the paths that have not cleared the slot yet: ended dialogs, windows of other
            // threads and windows already dead.
            s->ClearRegistryEntry(kind, i);
        }
        // The next logon relies on this, since it creates several windows only when their count is
        // 0.
        s->SetWindowCount(kind, 0);
    }
}

// Two cases. During a logon attempt only the market concerned is dropped and the windows stay.
// Otherwise both markets are logged off, whichever link closed, and the terminal is taken down to
// the logon view.
LRESULT CVRANMain::OnConnectionClosed(WPARAM marketParam, LPARAM) {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    const int m = static_cast<int>(marketParam) == 1 ? 1 : 0;
    if (s->m_LogonInProgress) {
        s->GetMarketSession(m).m_LoggedOn.store(0);
        if (CWnd* w = s->GetConnectionWindow(m); CUtility::IsValidWindow(w)) w->SendMessage(WM_CLOSE_CONNECTION, 0, 0);
        // The attempt cannot go on without its link: the logon view ends it,
        // frees its fields and clears the logon flags, so the dealer can try
        // again.
        if (CWnd* logon = s->GetRegisteredWindow(kKindLogon, 0); CUtility::IsValidWindow(logon))
            logon->SendMessage(WM_HOST_NOT_AVAILABLE, 0, 0);
        return 0;
    }
    // Both flags go down before anything is closed, so code that runs during the teardown already
    // sees a logged-off session.
    s->GetMarketSession(0).m_LoggedOn.store(0);
    s->GetMarketSession(1).m_LoggedOn.store(0);
    for (int market : {0, 1})
        if (CWnd* w = s->GetConnectionWindow(market); CUtility::IsValidWindow(w))
            w->SendMessage(WM_CLOSE_CONNECTION, static_cast<WPARAM>(m), 0);
    // Table objects go before the registered windows, and the databases are closed only after
    // both, when the windows that could still read them are gone.
    DestroyObjectTable();
    CloseAllWindows();
    s->ResetMarketSession(s->GetCurrentMarket());
    s->CloseCommonDatabases();
    s->CloseIndividualDatabases(s->GetCurrentMarket());
    // Done after the closing, so focus changes caused by disappearing windows are thrown away as
    // well.
    s->ClearFocusHistory();
    s->m_FocusHistoryRecording = 0;
    s->m_DefaultWindowsOpened = 0;
    // The frames closed above are gone: the list is emptied, not walked.
    s->ClearTrackedWindows();
    CWnd* logon = s->GetRegisteredWindow(kKindLogon, s->GetWindowCount(kKindLogon) - 1);
    // The logon frame was in the list just emptied, so it is entered again as the only tracked
    // window.
    if (CWnd* f = FrameOf(logon)) s->TrackWindow(f, 1, 0);
    CWnd* firstLogon = s->GetRegisteredWindow(kKindLogon, 0);
    if (CUtility::IsValidWindow(firstLogon)) {
        if (auto& clear = shell::GetHooks().clearLogonEntry) clear(firstLogon);
        // Marks the kept logon view as open, so a later broadcast start does not create another.
        s->m_LogonViewOpened = 1;
        CUtility::ShowLogonView();
        firstLogon->EnableWindow(TRUE);
        // ShowSignOff installs this hook while its modal window is up, so a sign-off window still
        // open is ended here.
        if (auto& end = shell::GetHooks().endSignOff) end();
        s->LoadMainFrameAccelerators(CKORVEXApp::kLoggedOffAccelerators);
        ShowMenuBar(false);
        // The command toggles, so it is sent only while the bar is visible; sending it regardless
        // would show a hidden bar.
        if (IsToolBarShown()) SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    }
    CKorvThread::RestartThread(4);
    return 0;
}

LRESULT CVRANMain::OnHostNotAvailable(WPARAM, LPARAM) {
    CAppSession* s = GetAppSession();
    if (!s) return 1;
    const bool cm = s->GetMarketSession(0).m_LogonInProgress.load() != 0;
    const bool cd = s->GetMarketSession(1).m_LogonInProgress.load() != 0;
    if (cm || cd) {
        // Market 0 is named when both are logging on. Being sent, the close is handled before the
        // logon view is told below.
        SendMessage(WM_CLOSE_CONNECTION, cm ? 0 : 1, 0);
        if (CWnd* logon = s->GetRegisteredWindow(kKindLogon, 0); CUtility::IsValidWindow(logon))
            logon->SendMessage(WM_HOST_NOT_AVAILABLE, 0, 0);
    }
    return 1;
}

// Returns 1 when the market's database was closed; a missing session or a failed close shows the
// message and returns 0.
LRESULT CVRANMain::OnCloseThreadDB(WPARAM marketParam, LPARAM) {
    CAppSession* s = GetAppSession();
    if (s && s->CloseIndividualDB(static_cast<int>(marketParam))) return 1;
    char text[96];
    std::snprintf(text, sizeof text, "Error while closing individual database for thread %d", 0);
    ::MessageBox(m_hWnd, text, AfxGetAppName(), MB_OK);
    return 0;
}

BOOL CVRANMain::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // The keypad "/" and "*" of the accelerator table are the active view's own
    // commands, handled in its OnCommand.
    if (code == CN_COMMAND && !handlerInfo && (id == ID_ORDER_TOGGLE_MARKET_PRICE || id == ID_ORDER_RESET_ROW))
        if (CMDIChildWnd* active = MDIGetActive(); active && active->m_hWnd)
            if (CWnd* view = reinterpret_cast<CWnd*>(active->GetActiveView()); view && view->m_hWnd) {
                // Returning TRUE ends the routing, so the frame does not handle the key as well. A
                // non-null handlerInfo only asks who would handle the command, which is why that
                // case is left to the base class.
                view->SendMessage(WM_COMMAND, id, 0);
                return TRUE;
            }
    if (code == CN_UPDATE_COMMAND_UI && extra)
        if (CAppSession* s = GetAppSession()) {
            // The command table decides first; a command it does not handle falls through to the
            // framework's own routing.
            const COMMAND_STATE state = GetCommandState(id, *s, GetAppCommandEnv());
            if (state.handled) {
                auto* ui = static_cast<CCmdUI*>(extra);
                ui->Enable(state.enabled ? TRUE : FALSE);
                // A negative value means the command has no check mark, so the item's mark is left
                // alone.
                if (state.checked >= 0) ui->SetCheck(state.checked);
                return TRUE;
            }
        }
    return CMDIFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CVRANMain::OnAbout() {
    CAboutDlg dialog(this);
    dialog.DoModal();
}
