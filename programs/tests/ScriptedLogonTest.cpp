// The frame's logon road in the real terminal, driven by the messages the
// broadcast window and the logon helper send (no host): the logon view once,
// the first logon on an empty registry, the end of logon, a second logon, the
// connection's loss and a host that cannot be reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ScriptedLogon.h"
#include "app/CAppRegistry.h"
#include "common/OrderEntrySettings.h"
#include "demosetup/DemoSettings.h"
#include "common/OrderFlags.h"
#include "localdb/FamilyShared.h"
#include "platform/controls/Menu.h"
#include "app/CAppCommands.h"
#include "app/ShellMenus.h"
#include "host/CLogon.h"
#include "localdb/CKorvexDB.h"
#include "platform/framework/ControlBar.h"
#include "runtime/CKorvThread.h"
#include "runtime/CUtility.h"

namespace {

using scriptedlogon::Record;

std::string UserValue(const char* name, int market) {
    std::string v;
    CAppRegistry().GetUserValue(name, v, market);
    return v;
}

int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// True when `order` appears in `made` in that order (others may lie between).
bool InOrder(const std::vector<int>& made, const std::vector<int>& order) {
    auto at = made.begin();
    for (int kind : order) {
        at = std::find(at, made.end(), kind);
        if (at == made.end()) return false;
        ++at;
    }
    return true;
}

// By handle: a view may be another thread's; its frame is this one's.
HWND FrameOf(HWND view) {
    const HWND parent = view ? ::GetParent(view) : nullptr;
    return parent && dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(parent)) ? parent : view;
}

bool FrameVisible(CAppSession& s, int kind, int index = 0) {
    const HWND f = FrameOf(s.GetRegisteredWindowHandle(kind, index));
    return f && ::IsWindow(f) && ::IsWindowVisible(f);
}

const char* const kGpxNotRunning = "GPX not Running Please Start GPX";

// A window that records the messages it gets.
class Recorder : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER) messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> messages;
};
const char* const kStpQuestion =
    "Self Trade Prevention Option is set to 'Cancel Passive Order' by default. \nDo you want to change it?";

class ScriptedLogon : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.Configure());
        platform::controls::SetMenuBarHandling(true);  // as the program's start does
        ASSERT_TRUE(t.Start());
        scriptedlogon::Install(record);
        // The logon view's placeholder: no host is there to log on to.
        shell::SetViewClass(kKindLogon, nullptr);
    }
    void TearDown() override {
        scriptedlogon::Uninstall(record);
        shell::SetViewClass(kKindLogon, RUNTIME_CLASS(CLogon));
        CAppSession& s = t.Session();
        if (t.Running() && s.GetLoggedOnMarketCount() > 0) t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
        EXPECT_TRUE(t.Close());
        platform::controls::SetMenuBarHandling(false);
    }
    harness::TerminalHarness t;
    Record record;
};

TEST_F(ScriptedLogon, TwoBroadcastStartsOpenOneLogonView) {
    CAppSession& s = t.Session();
    CVRANMain* frame = t.Frame();
    const int before = s.GetWindowCount(kKindLogon);
    EXPECT_EQ(frame->SendMessage(WM_BCAST_STARTED, 1, 0), before == 0 ? 0 : 0);
    EXPECT_EQ(frame->SendMessage(WM_BCAST_STARTED, 2, 0), 0);
    EXPECT_EQ(s.GetWindowCount(kKindLogon), std::max(before, 1));
    EXPECT_EQ(s.m_BroadcastStarted[1], 1);
    EXPECT_EQ(s.m_BroadcastStarted[2], 1);
    EXPECT_EQ(s.m_LogonViewOpened, 1);
    EXPECT_TRUE(FrameVisible(s, kKindLogon));
}

// A first logon with nothing stored for the user: the defaults, the status
// dialog's steps, the windows in their order and hidden, then the end of
// logon; a second logon restores only menu and toolbar; the connection's loss
// leaves the Part's survivors.
TEST_F(ScriptedLogon, FirstLogonSecondLogonAndTheConnectionsLoss) {
    CAppSession& s = t.Session();
    CVRANMain* frame = t.Frame();
    auto* oldThread4 = s.GetThread(4);
    ASSERT_EQ(scriptedlogon::FirstLogon(t), 0);

    EXPECT_EQ(UserValue("Online Print", 1), "1|1");
    ASSERT_NE(s.m_pDatabase, nullptr);
    EXPECT_EQ(g_DebarredClientsPresent.load(), s.m_pDatabase->IsDebarredCliDBEmpty() != 1 ? 1 : 0);
    const USER_VIEW_SETTINGS view = s.GetConfig(1).m_View;
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()) != nullptr, view.Menu != 0);
    EXPECT_EQ(s.m_MenuShown, view.Menu != 0 ? 1 : 0);
    EXPECT_EQ(frame->IsToolBarShown(), view.Toolbar != 0);
    for (int sw : {kSwitchDisableInquiry, kSwitchWarningCheck, kSwitchLimitPriceFocus, kSwitchImpliedVolatility,
                   kSwitchOptionGreeks, kSwitchOrdEntryFromMW})
        EXPECT_EQ(s.m_Switches[sw].load(), 1) << sw;
    // The self-trade prevention default: asked once, "0" stored.
    const auto boxes = platform::MessageBoxService::Instance().Texts();
    EXPECT_EQ(Count(boxes, kStpQuestion), 1);
    EXPECT_EQ(UserValue("STP Default Value", 1), "0");
    EXPECT_EQ(s.m_LogonDefaults[1].stpDefault, 0);
    EXPECT_EQ(UserValue("Batch1EndTime", 1), "0");
    EXPECT_EQ(UserValue("SM_CXSCREEN", 1), "1024");
    EXPECT_EQ(frame->GetOnlineBackupOptions().intervalMinute, 1);
    EXPECT_EQ(frame->GetOnlineBackupOptions().loaded, 0);

    EXPECT_EQ(record.progress, (std::vector<int>{0, 100, 200, 650}));
    EXPECT_EQ(s.m_LoggingOn, 1);
    // The windows in the Part's order; all but the market watch hidden.
    EXPECT_TRUE(InOrder(record.kinds, {4, 19, 16, 15, 9, 20, 21, 22, 28, 33, 64, 65, 5, 5, 68, 73, 74, 7, 3, 6, 10}))
        << ::testing::PrintToString(record.kinds);
    for (int kind : {16, 15, 9, 20, 21, 22, 28, 33, 68, 73, 74, 19}) {
        EXPECT_EQ(s.GetWindowCount(kind), 1) << kind;
        EXPECT_FALSE(FrameVisible(s, kind)) << kind;
    }
    EXPECT_EQ(s.GetWindowCount(5), 2);
    EXPECT_TRUE(FrameVisible(s, 64));  // the StandardView setting 1
    EXPECT_TRUE(FrameVisible(s, 65));
    EXPECT_TRUE(FrameVisible(s, kKindMarketWatch));
    EXPECT_FALSE(FrameVisible(s, kKindLogon));
    // Every window so far may be taken again by its command, but the message
    // window: the standard theme, put in force at the first logon, placed and
    // showed it, and a shown frame is in use.
    for (int kind : {5, 9, 16, 20, 28, 33, 7}) {
        TASK_INFO entry{};
        ASSERT_TRUE(s.GetRegistryEntry(kind, 0, entry)) << kind;
        EXPECT_EQ(entry.free_flag, 1) << kind;
    }
    TASK_INFO message{};
    ASSERT_TRUE(s.GetRegistryEntry(kKindMessageWindow, 0, message));
    EXPECT_EQ(message.free_flag, 0);
    EXPECT_TRUE(FrameVisible(s, kKindMessageWindow));
    EXPECT_TRUE(frame->GetStyle() & WS_MINIMIZEBOX);
    EXPECT_EQ(s.m_FocusHistoryRecording, 1);

    // The end of logon: 1317 to the message server's thread handler, the
    // status dialog at 1000 and hidden, logging-on over, and the download
    // request (1250) to the message server. Recorders stand in for the two:
    // the helper and the download would reach for a host that is not there.
    Recorder handler, server;
    TASK_INFO realHandler{}, realServer{};
    ASSERT_TRUE(s.GetRegistryEntry(27, 0, realHandler));
    ASSERT_TRUE(s.GetRegistryEntry(kKindMessageServer, 0, realServer));
    for (Recorder* r : {&handler, &server})
        ASSERT_TRUE(r->CreateEx(0, AfxRegisterWndClass(0), "recorder", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    s.g_WindowList.SetEntry(27, 0, &handler, ::GetCurrentThreadId());
    s.g_WindowList.SetEntry(kKindMessageServer, 0, &server, ::GetCurrentThreadId());
    EXPECT_EQ(frame->SendMessage(WM_LOGON_DONE, 7, 0), 0);  // not 1226: nothing
    testsupport::PumpPending();
    EXPECT_EQ(record.progress.size(), 4u);
    EXPECT_TRUE(handler.messages.empty());
    frame->SendMessage(WM_LOGON_DONE, WM_LOGON_STATE, 0);
    EXPECT_EQ(handler.messages, std::vector<UINT>{WM_REBUILD_TRADED_QTY});
    ASSERT_TRUE(testsupport::PumpUntil([&] { return s.m_LoggingOn == 0; }, 10000));
    testsupport::PumpPending();
    EXPECT_EQ(server.messages, std::vector<UINT>{WM_VIEW_REQUEST});
    s.g_WindowList.SetEntry(27, 0, realHandler.window, realHandler.thread_id);
    s.g_WindowList.SetEntry(kKindMessageServer, 0, realServer.window, realServer.thread_id);
    EXPECT_EQ(record.progress.back(), 1000);
    EXPECT_EQ(record.shown.back(), 0);
    EXPECT_EQ(Count(platform::MessageBoxService::Instance().Texts(), kGpxNotRunning), 0);
    s.GetMarketSession(1).m_LoggedOn.store(1);  // the logon view's part
    EXPECT_FALSE(t.SaveFramePng("after_logon.png").empty());

    // A second logon (CM) with its STP default stored: menu and toolbar come
    // back, nothing else is made and nothing is asked.
    const size_t made = record.kinds.size();
    ::SetMenu(frame->GetSafeHwnd(), nullptr);
    s.m_MenuShown = 1;
    s.m_ToolbarWasVisible = 1;
    if (frame->IsToolBarShown()) frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    scriptedlogon::SetDealer(s, 0, 2002);
    CAppRegistry().SetUserValue("STP Default Value", "2", 0);
    platform::MessageBoxService::Instance().Clear();
    EXPECT_EQ(frame->SendMessage(WM_LOGON_STATE, 0, 0), 0);
    testsupport::PumpPending();
    EXPECT_EQ(record.kinds.size(), made);
    EXPECT_NE(::GetMenu(frame->GetSafeHwnd()), nullptr);
    EXPECT_TRUE(frame->IsToolBarShown());
    EXPECT_EQ(Count(platform::MessageBoxService::Instance().Texts(), kStpQuestion), 0);
    EXPECT_EQ(s.m_LogonDefaults[0].stpDefault, 2);
    EXPECT_EQ(record.progress.back(), 650);
    s.GetMarketSession(0).m_LoggedOn.store(1);

    // The connection's loss: back at the logon view.
    s.SetCurrentMarket(1);
    EXPECT_EQ(frame->SendMessage(WM_CLOSE_CONNECTION, 1, 0), 0);
    EXPECT_EQ(s.GetLoggedOnMarketCount(), 0);
    for (int kind = 2; kind <= 80; ++kind)
        if (kind != 42 && kind != 67) {
            EXPECT_EQ(s.GetWindowCount(kind), 0) << kind;
        }
    EXPECT_EQ(s.GetWindowCount(kKindLogon), 1);
    EXPECT_EQ(s.GetWindowCount(42), 1);  // the hidden report window
    EXPECT_EQ(s.GetRegisteredWindow(0, 0), frame);
    EXPECT_TRUE(FrameVisible(s, kKindLogon));
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    EXPECT_EQ(s.m_MenuShown, 0);
    EXPECT_FALSE(frame->IsToolBarShown());
    EXPECT_EQ(s.m_FocusHistoryRecording, 0);
    EXPECT_EQ(s.m_LogonViewOpened, 1);
    for (int thread = 0; thread < 7; ++thread) {
        EXPECT_EQ(s.GetCommonDbFlag(thread), 0) << thread;
        EXPECT_EQ(s.GetUserDbFlag(thread, 1), 0) << thread;
    }
    auto* newThread4 = s.GetThread(4);
    EXPECT_NE(newThread4, nullptr);
    EXPECT_NE(newThread4, oldThread4);
    EXPECT_NE(CKorvThread::GetThreadWindow(4), nullptr);
    for (int slot : {1, 2, 3, 5, 6}) EXPECT_NE(CKorvThread::GetThreadWindow(slot), nullptr) << slot;
    // A new broadcast session opens no second logon view.
    frame->SendMessage(WM_BCAST_STARTED, 1, 0);
    EXPECT_EQ(s.GetWindowCount(kKindLogon), 1);
    EXPECT_FALSE(t.SaveFramePng("after_logoff.png").empty());
}

// The end of logon hands the user's stored order-entry defaults to order
// entry: the settings every order window starts from, and the stored default
// record into the initiator's slot of the market.
class ScriptedLogonWithDatabases : public ScriptedLogon {
protected:
    void SetUp() override {
        // The databases are there before the terminal starts, as a dealer's are.
        ASSERT_TRUE(t.Configure());
        std::string error;
        ASSERT_EQ(demosetup::WriteDemoDatabases(error), 1) << error;
        ScriptedLogon::SetUp();
    }
};

TEST_F(ScriptedLogonWithDatabases, TheOrderEntryDefaultsReachOrderEntry) {
    CAppSession& s = t.Session();
    CVRANMain* frame = t.Frame();
    frame->SendMessage(WM_BCAST_STARTED, 1, 0);
    scriptedlogon::SetDealer(s, 1, 1001);
    ASSERT_EQ(s.OpenCommonDB(1), 1);
    ASSERT_EQ(s.OpenIndividualDB(1), 1);
    ldb_ord_default_info stored{};
    std::memcpy(stored.default_quantity, "25", 2);
    stored.quantity_mode = 2;
    ASSERT_NE(s.m_pDatabase, nullptr);
    ASSERT_EQ(s.m_pDatabase->AddOrdDefault(stored, 1), 0);
    const std::pair<const char*, const char*> values[] = {
        {"Order Entry Default", "1;1"},   {"Client Detail", "1;ACC01;2;1;PART01"},
        {"Cross Currency Value", "1:250"}, {"COL Default Value", "1"},
        {"STP Default Value", "1"},       {"PRO PAN Value", "ABCDE1234F"},
        {"User Level Order Slicing Value", "1"}};
    for (const auto& [name, value] : values) ASSERT_EQ(CAppRegistry().SetUserValue(name, value, 1), 1) << name;

    EXPECT_EQ(frame->SendMessage(WM_LOGON_STATE, 1, 0), 0);
    testsupport::PumpPending();
    EXPECT_EQ(g_OrdDefEnabled[1].load(), 1);
    EXPECT_EQ(g_ClientAcWarning[1].load(), 1);
    EXPECT_EQ(g_ClientDetail[1].remember_account, 1);
    EXPECT_STREQ(g_ClientDetail[1].account, "ACC01");
    EXPECT_EQ(g_ClientDetail[1].pro_cli, 2);
    EXPECT_STREQ(g_ClientDetail[1].participant, "PART01");
    EXPECT_EQ(g_ClientDetail[1].slicing, 1);
    EXPECT_EQ(g_CrossCcyDefOn.load(), 1);
    EXPECT_EQ(g_CrossCcyQty, "250");
    EXPECT_EQ(g_ColDefault.load(), 1);
    EXPECT_EQ(g_StpDefault.load(), 1);
    EXPECT_EQ(g_ProPan, "ABCDE1234F");
    EXPECT_EQ(g_FixedQtyMode.load(), 1);  // the stored record's quantity mode 2
    // The initiator's slot (the session's holder is the initiator in a
    // program's run; the process's first terminal installs it).
    COrderDefaultHolder& holder = s.GetOrderDefaultHolder();
    EXPECT_STREQ(holder.GetOrderDefault(1).default_quantity, "25");
    EXPECT_STREQ(holder.GetOrderDefault(1).account_number, "ACCOUNT");  // not a client of the master
    s.GetMarketSession(1).m_LoggedOn.store(1);

    // The defaults switched off: the initiator's slot and the quantity
    // defaults are cleared at the next logon.
    frame->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    frame->SendMessage(WM_BCAST_STARTED, 1, 0);
    scriptedlogon::SetDealer(s, 1, 1001);
    ASSERT_EQ(CAppRegistry().SetUserValue("Order Entry Default", "0;0", 1), 1);
    frame->SendMessage(WM_LOGON_STATE, 1, 0);
    testsupport::PumpPending();
    EXPECT_EQ(g_OrdDefEnabled[1].load(), 0);
    EXPECT_EQ(g_FixedQtyMode.load(), 0);
    EXPECT_EQ(g_CrossCcyDefOn.load(), 0);
    EXPECT_EQ(g_ColDefault.load(), 0);
    EXPECT_EQ(holder.GetOrderDefault(1).default_quantity[0], '\0');
    s.GetMarketSession(1).m_LoggedOn.store(1);
    g_StpDefault = 0;
    g_ProPan.clear();
    g_ClientDetail[1] = CLIENT_DETAIL{};
}

// A host that cannot be reached while CD's logon is pending: the logon's
// connection is closed (only that market: the logon was in progress) and the
// logon view says so; with nothing pending nothing happens.
TEST_F(ScriptedLogon, HostNotAvailableDuringALogon) {
    CAppSession& s = t.Session();
    CVRANMain* frame = t.Frame();
    shell::SetViewClass(kKindLogon, RUNTIME_CLASS(CLogon));  // the view that answers 1285
    frame->SendMessage(WM_BCAST_STARTED, 1, 0);
    ASSERT_NE(dynamic_cast<CLogon*>(s.GetRegisteredWindow(kKindLogon, 0)), nullptr);
    platform::MessageBoxService::Instance().Clear();
    EXPECT_EQ(frame->SendMessage(WM_HOST_NOT_AVAILABLE, 0, 0), 1);
    EXPECT_EQ(s.GetWindowCount(kKindLogon), 1);

    scriptedlogon::SetDealer(s, 1, 1001);
    s.GetMarketSession(1).m_LogonInProgress.store(1);
    s.m_LogonInProgress = 1;
    const int windows = s.GetWindowCount(kKindLogon) + s.GetWindowCount(42);
    EXPECT_EQ(frame->SendMessage(WM_HOST_NOT_AVAILABLE, 0, 0), 1);
    EXPECT_EQ(s.GetMarketSession(1).m_LoggedOn.load(), 0);
    EXPECT_EQ(s.GetWindowCount(kKindLogon) + s.GetWindowCount(42), windows);
    EXPECT_EQ(s.GetMarketSession(1).m_LogonInProgress.load(), 0);  // the logon view ended the attempt
    EXPECT_EQ(s.m_LogonInProgress, 0);
    EXPECT_TRUE(FrameVisible(s, kKindLogon));

    // The logon's link closed while it runs (the host's market status changing,
    // say): only that link goes, and the logon view ends the attempt.
    auto* logon = dynamic_cast<CLogon*>(s.GetRegisteredWindow(kKindLogon, 0));
    ASSERT_NE(logon, nullptr);
    logon->ShowStatus(nullptr);
    s.GetMarketSession(1).m_LogonInProgress.store(1);
    s.m_LogonInProgress = 1;
    EXPECT_EQ(frame->SendMessage(WM_CLOSE_CONNECTION, 1, 0), 0);
    EXPECT_EQ(s.GetWindowCount(kKindLogon) + s.GetWindowCount(42), windows);
    EXPECT_EQ(s.GetMarketSession(1).m_LogonInProgress.load(), 0);
    EXPECT_EQ(s.m_LogonInProgress, 0);
    EXPECT_EQ(logon->GetStatusText(), "Interactive connection is not available");
}

}  // namespace
