// A dealer logs on: the real terminal, in-process, against the host simulator
// on free loopback ports. The logon view is filled in and confirmed as a dealer
// does it; the frame gets the end of logon and the message window the
// download's lines.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <functional>

#include "HostMasterFiles.h"
#include "HostTestSupport.h"
#include "LogonEndToEnd.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CSignOff.h"
#include "app/CVRANMain.h"
#include "common/WindowMessages.h"
#include "demosetup/DemoSettings.h"
#include "harness/TerminalHarness.h"
#include "host/CLoginStatus.h"
#include "host/CLogon.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/StdCtrls.h"
#include "marketwatch/CMarketWatch.h"
#include "common/WindowKinds.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "runtime/MarketWatchNumbers.h"
#include "runtime/CKorvThread.h"
#include "messages/CMessageWindow.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/MessageBox.h"
#include "runtime/CRegistry.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

using namespace logone2e;

// What the frame's picture shows of a view's frame: the pixels, over the part
// that the MDI client shows, where the frame's picture differs from the view
// frame's own picture; and, over the view in the same part, the lit pixels
// (text on the dark grid) in each of `bands` bands of equal height.
struct SeenInFrame {
    int differing = -1;
    std::vector<int> lit;
};

SeenInFrame SeeInFrame(CVRANMain* main, CWnd* view, int bands) {
    SeenInFrame seen;
    const HWND child = ::GetParent(view->GetSafeHwnd());
    testsupport::PumpPending();
    auto framePicture = platform::display::Compose(main->GetSafeHwnd());
    auto ownPicture = platform::display::Compose(child);
    if (!framePicture || !ownPicture) return seen;
    RECT frame{}, own{}, grid{}, shown{};
    ::GetWindowRect(main->GetSafeHwnd(), &frame);
    ::GetWindowRect(child, &own);
    ::GetWindowRect(view->GetSafeHwnd(), &grid);
    ::GetClientRect(main->m_hWndMDIClient, &shown);
    ::MapWindowPoints(main->m_hWndMDIClient, nullptr, reinterpret_cast<POINT*>(&shown), 2);
    shown = {std::max(shown.left, own.left), std::max(shown.top, own.top), std::min(shown.right, own.right),
             std::min(shown.bottom, own.bottom)};
    seen.differing = 0;
    seen.lit.assign(static_cast<size_t>(bands), 0);
    for (int y = shown.top; y < shown.bottom; ++y) {
        for (int x = shown.left; x < shown.right; ++x) {
            const COLORREF p = framePicture->Pixel(x - frame.left, y - frame.top);
            seen.differing += p != ownPicture->Pixel(x - own.left, y - own.top);
            const bool onGrid = x >= grid.left && x < grid.right && y >= grid.top && y < grid.bottom;
            // Lit: the light text of the built-in colour scheme (white or orange) on its dark ground.
            if (onGrid && GetRValue(p) > 0x80 && GetGValue(p) > 0x80)
                ++seen.lit[static_cast<size_t>((y - shown.top) * bands / (shown.bottom - shown.top))];
        }
    }
    return seen;
}

TEST_F(LogonEndToEnd, TheLogonViewAppearsAndTheHostAcceptsTheDemoDealer) {
    for (int c : {CLogon::kMarket, CLogon::kUserId, CLogon::kMemberId, CLogon::kPassword, CLogon::kNewPassword,
                  CLogon::kConfirm, CLogon::kCancel, CLogon::kExit})
        ASSERT_NE(logon->GetCtrl(c), nullptr) << c;
    EXPECT_EQ(TextOf(logon->GetCtrl(CLogon::kMarket)), "CD");
    EXPECT_FALSE(t.SaveFramePng("e2e_logon_view.png").empty());

    LogOnAsTheDemoDealer();
    EXPECT_TRUE(logon->IsTimerRunning());
    ASSERT_TRUE(PumpUntil([&] { return sim.LogContains("user 1001 logged on"); }, 15000)) << sim.Log();
    // The host's reply reaches the view and is deciphered and stored.
    CMarketSession& market = t.Session().GetMarketSession(1);
    ASSERT_TRUE(PumpUntil([&] { return market.m_UserId == 1001; }, 15000));
    EXPECT_STREQ(market.m_MemberId, "DEM01");
    EXPECT_EQ(market.m_UserType, 0);
    EXPECT_GT(market.m_LogonTime, 0);
    EXPECT_FALSE(t.SaveFramePng("e2e_logon_sent.png").empty());
}

// The host refuses: its text on the status line, the view reset and usable;
// the right password then logs on.
TEST_F(LogonEndToEnd, AWrongPasswordShowsTheHostsTextAndTheNextLogonWorks) {
    CAppSession& s = t.Session();
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("1001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("wrong123");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    ASSERT_TRUE(PumpUntil([&] { return !logon->IsTimerRunning(); }, 15000)) << sim.Log();
    EXPECT_EQ(logon->GetStatusText(), "Invalid Password ");  // the host's first sentence
    EXPECT_EQ(TextOf(logon->GetCtrl(CLogon::kUserId)), "");
    EXPECT_TRUE(logon->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
    EXPECT_EQ(s.GetMarketSession(1).m_LogonInProgress.load(), 0);
    EXPECT_FALSE(s.IsMarketLoggedOn(1));
    EXPECT_FALSE(t.SaveFramePng("logon_refused.png").empty());

    LogOnAsTheDemoDealer();
    EXPECT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0; }, 30000)) << "boxes: " << BoxTexts();
    EXPECT_EQ(s.m_LogonInProgress, 0);  // down again at the end of logon
}

// An expired password: the host's text, user and member kept, the new
// password asked for.
TEST_F(LogonEndToEnd, AnExpiredPasswordKeepsUserAndMember) {
    ASSERT_EQ(sim.Command("expire 1001").substr(0, 2), "ok");
    LogOnAsTheDemoDealer();
    ASSERT_TRUE(PumpUntil([&] { return !logon->IsTimerRunning(); }, 15000)) << sim.Log();
    EXPECT_FALSE(logon->GetStatusText().empty());
    EXPECT_EQ(TextOf(logon->GetCtrl(CLogon::kUserId)), "1001") << logon->GetStatusText() << "\n" << sim.Log();
    EXPECT_EQ(TextOf(logon->GetCtrl(CLogon::kMemberId)), "DEM01");
    EXPECT_EQ(TextOf(logon->GetCtrl(CLogon::kPassword)), "");
    EXPECT_FALSE(t.Session().IsMarketLoggedOn(1));

    // The new password, typed twice, logs on.
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("demo1001");
    logon->GetCtrl(CLogon::kNewPassword)->SetWindowText("fresh123");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    EXPECT_EQ(logon->GetStatusText(), "Retype New Password to confirm");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("demo1001");
    logon->GetCtrl(CLogon::kNewPassword)->SetWindowText("fresh123");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    EXPECT_TRUE(PumpUntil([&] { return t.Session().IsMarketLoggedOn(1) != 0; }, 30000))
        << logon->GetStatusText() << "\n" << sim.Log();
}

// The logon runs to its end: the databases open on every thread, the frame
// gets the end of logon, the message download brings the message the host
// kept, and a message sent after the logon follows it into the window.
TEST_F(LogonEndToEnd, TheFrameGetsTheEndOfLogonAndTheMessageWindowFills) {
    CAppSession& s = t.Session();
    ASSERT_EQ(sim.Command("history 1 Welcome to the demo exchange.").substr(0, 2), "ok");
    LogOnAsTheDemoDealer();
    const bool loggedOn = PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0; }, 30000);
    EXPECT_FALSE(t.SaveFramePng("e2e_after_logon.png").empty());
    ASSERT_TRUE(loggedOn) << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(s.GetLoggedOnMarketCount(), 1);
    EXPECT_EQ(s.GetCurrentMarket(), 1);
    // The view's end of logon: the dealer's ids remembered, no logon awaited.
    EXPECT_EQ(CAppRegistry().GetAppValue("CD User ID"), "1001");
    EXPECT_EQ(CAppRegistry().GetAppValue("CD Member ID"), "DEM01");
    EXPECT_EQ(s.m_LogonViewOpened, 0);
    for (int thread = 0; thread < 7; ++thread) {
        EXPECT_EQ(s.GetCommonDbFlag(thread), 1) << thread;
        EXPECT_EQ(s.GetUserDbFlag(thread, 1), 1) << thread;
    }
    // The end of logon opened the broadcast store: one hidden view on thread 4.
    EXPECT_EQ(s.GetWindowCount(16), 1);
    // Thread 4's view: looked at by handle.
    if (const HWND store = s.GetRegisteredWindowHandle(16, 0)) {
        EXPECT_FALSE(::IsWindowVisible(::GetParent(store)));
        EXPECT_EQ(::GetWindowThreadProcessId(store, nullptr),
                  ::GetWindowThreadProcessId(CKorvThread::GetThreadWindow(4), nullptr));
    } else {
        ADD_FAILURE() << "no broadcast store after logon";
    }

    CMessageWindow* messages = nullptr;
    auto shows = [&](const std::string& text) {
        return PumpUntil(
            [&] {
                messages = FindView<CMessageWindow>(s, 4);
                if (!messages) return false;
                for (const std::string& line : messages->GetShownLines())
                    if (line.find(text) != std::string::npos) return true;
                return false;
            },
            30000);
    };
    const bool downloaded = shows("Welcome to the demo exchange.");
    EXPECT_FALSE(t.SaveFramePng("e2e_messages.png").empty());
    ASSERT_TRUE(downloaded) << "message window " << (messages ? "open" : "not open") << "; boxes: " << BoxTexts()
                            << "\nhostsim log:\n" << sim.Log();
    EXPECT_TRUE(PumpUntil([&] { return s.GetMarketSession(1).m_DownloadComplete.load() == 1; }, 30000));
    ASSERT_EQ(sim.Command("message 1 Members are reminded to check their positions.").substr(0, 2), "ok");
    EXPECT_TRUE(shows("Members are reminded to check their positions."));
    // A market status over the broadcast feed.
    ASSERT_EQ(sim.Command("status open 1 The normal market has opened.").substr(0, 2), "ok");
    EXPECT_TRUE(shows("The normal market has opened.")) << "hostsim log:\n" << sim.Log();
    // The message window sits in the frame's bottom band, inside the screen.
    RECT shown{}, client{};
    ::GetWindowRect(::GetParent(messages->GetSafeHwnd()), &shown);
    ::GetClientRect(t.Frame()->GetSafeHwnd(), &client);
    ::MapWindowPoints(t.Frame()->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_GT(shown.top, client.bottom - 80);
    EXPECT_LT(shown.top + 30, client.bottom);
    EXPECT_FALSE(t.SaveFramePng("e2e_logged_on.png").empty());
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(messages->GetSafeHwnd()), "message_window.png").empty());
    // A dealer sees them in the frame: nothing covers the message area, its
    // two lines are lit, and the logs stand above it.
    const SeenInFrame small = SeeInFrame(t.Frame(), messages, 2);
    EXPECT_EQ(small.differing, 0);
    for (size_t line = 0; line < small.lit.size(); ++line) EXPECT_GT(small.lit[line], 20) << line;
    for (int kind : {kKindOutstandingVListWnd, kKindPrevTradesVListWnd}) {
        RECT log{};
        ::GetWindowRect(::GetParent(s.GetRegisteredWindow(kind, 0)->GetSafeHwnd()), &log);
        EXPECT_LE(log.bottom, shown.top) << kind;
        EXPECT_GT(log.bottom, shown.top - 20) << kind;
    }
    // The Message Window command makes the area large, over the logs, and
    // small again.
    t.Frame()->SendMessage(WM_COMMAND, 32791, 0);
    ::GetWindowRect(::GetParent(messages->GetSafeHwnd()), &shown);
    EXPECT_EQ(shown.bottom - shown.top, 196);
    const SeenInFrame large = SeeInFrame(t.Frame(), messages, 4);
    EXPECT_FALSE(t.SaveFramePng("e2e_messages_large.png").empty());
    EXPECT_EQ(large.differing, 0);
    EXPECT_GT(large.lit[3], 40);  // the lines fill the last rows, the newest at the bottom
    t.Frame()->SendMessage(WM_COMMAND, 32791, 0);
    ::GetWindowRect(::GetParent(messages->GetSafeHwnd()), &shown);
    EXPECT_EQ(shown.bottom - shown.top, 36);
    EXPECT_EQ(SeeInFrame(t.Frame(), messages, 1).differing, 0);
    // The Full Message Window command, with the area large, makes it small
    // again under the full window.
    t.Frame()->SendMessage(WM_COMMAND, 32791, 0);
    t.Frame()->SendMessage(WM_COMMAND, 32787, 0);
    CWnd* full = s.GetRegisteredWindow(kKindFullMessageWindow, 0);
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(::GetParent(full->GetSafeHwnd())) != FALSE; }, 5000));
    ::GetWindowRect(::GetParent(messages->GetSafeHwnd()), &shown);
    EXPECT_EQ(shown.bottom - shown.top, 36);
    EXPECT_EQ(SeeInFrame(t.Frame(), messages, 1).differing, 0);
    EXPECT_FALSE(t.SaveFramePng("e2e_full_messages.png").empty());
    t.Frame()->SendMessage(WM_COMMAND, 32787, 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(::GetParent(full->GetSafeHwnd())); }, 5000));
    // The program's wiring installed the order and trade helper: a host's
    // order confirmation is stored in the dealer's user database.
    const double orderNumber = 1200000000000001.0;
    ASSERT_EQ(sim.Command("emit 2073 order_number=1200000000000001 quantity=25 quantity_left=25").substr(0, 2), "ok");
    std::vector<ldb_order_info> versions;
    EXPECT_TRUE(PumpUntil(
        [&] {
            versions.clear();
            return s.m_pDatabase->ReadOrderVersions(orderNumber, versions, 1) == 0 && !versions.empty();
        },
        30000))
        << "hostsim log:\n" << sim.Log();
    // Its line reaches the message window through the message server.
    EXPECT_TRUE(shows("CONFIRMED"));
    EXPECT_EQ(sim.Command("faults"), "ok 0");

    // The link's loss closes every thread's contexts and the broadcast store.
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    EXPECT_TRUE(CAppSession::IsWindowShown(logon));
    EXPECT_TRUE(PumpUntil([&] { return s.GetWindowCount(16) == 0; }, 10000));
    EXPECT_FALSE(t.SaveFramePng("e2e_back_at_logon.png").empty());
    for (int thread = 0; thread < 7; ++thread) {
        EXPECT_EQ(s.GetCommonDbFlag(thread), 0) << thread;
        EXPECT_EQ(s.GetUserDbFlag(thread, 1), 0) << thread;
    }
}

// The milestone's start: the host's master files, uploaded from the log drive
// before the first logon, are the host's contracts; the logon then fills the
// contract lists without asking for an upload and adds what only the host's
// updates carry.
TEST_F(LogonEndToEnd, TheUploadedMasterFilesAreTheHostsContracts) {
    CAppSession& s = t.Session();
    const std::string drive = t.DriveFolder('D');
    const std::vector<hostmaster::ContractLine> lines = hostmaster::WriteMasterFiles(drive);
    ASSERT_FALSE(lines.empty());
    const hostmaster::ContractLine* first = hostmaster::FindContract(lines, "FUTCUR");  // the host's first future
    const int32_t future = first ? std::atoi(first->fields[0].c_str()) : 0;
    ASSERT_NE(future, 0);

    logon->OnControlEnter(CLogon::kUpload, 0);
    EXPECT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
    platform::MessageBoxService::Instance().Clear();
    LogOnAsTheDemoDealer();
    ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0; }, 30000))
        << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    const auto boxes = platform::MessageBoxService::Instance().Texts();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), std::string("No Security in LDB. Please Upload")), 0)
        << BoxTexts();
    ASSERT_NE(s.m_pDatabase, nullptr);
    ldb_security_info contract{};
    EXPECT_EQ(s.m_pDatabase->GetContractInfo(future, &contract), 0);
    ldb_instrument_info instrument{};
    EXPECT_EQ(s.m_pDatabase->GetInstrumentInfo("FUTCUR", &instrument), 0);  // from the host's 7324
    const CComboBox* below = s.GetSymbolList(false);
    const CComboBox* above = s.GetSymbolList(true);
    EXPECT_GT((below ? below->GetCount() : 0) + (above ? above->GetCount() : 0), 0);
}

// The host's refusals, each as the dealer sees it: the host's first sentence
// (or the view's own text) on the status line, the view reset for the next
// try, the market not logged on.
struct Refusal {
    const char* name;
    const char* command;  // to the host before the logon; "" for none
    const char* user;
    const char* password;
    const char* status;
    const char* box;      // a message box the terminal shows, "" for none
    bool linkClosed;      // the terminal closes the host link itself
    const char* userAfter;  // the user id field after the refusal
};

const Refusal kRefusals[] = {
    {"short", "short 1001 on", "1001", "demo1001", "User is already logged on ", "", false, ""},
    {"refuse", "refuse 1001 16041 Trading Member is suspended. Call the exchange.", "1001", "demo1001",
     "Trading Member is suspended ", "", false, ""},
    {"administrator", "", "6001", "admn6001", "Admin user not supported ", "", true, ""},
    {"refuse_step", "refuse-step 1111 16002 System is busy. Please try again.", "1001", "demo1001", "System is busy ",
     "", true, ""},
    // No link: the fields stay as typed for another try.
    {"listen_off", "listen off", "1001", "demo1001", "Interactive connection is not available",
     "GPX not Running Please Start GPX", false, "1001"},
};

class LogonRefusals : public LogonEndToEnd, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LogonRefusals, TheDealerSeesWhyAndMayTryAgain) {
    const Refusal& r = GetParam();
    CAppSession& s = t.Session();
    if (*r.command) {
        ASSERT_EQ(sim.Command(r.command).substr(0, 2), "ok");
    }
    logon->GetCtrl(CLogon::kUserId)->SetWindowText(r.user);
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText(r.password);
    logon->OnControlEnter(CLogon::kConfirm, 0);
    EXPECT_EQ(s.m_LogonInProgress, 1);
    ASSERT_TRUE(PumpUntil([&] { return !logon->IsTimerRunning() && logon->GetStatusText() == r.status; }, 15000))
        << "status [" << logon->GetStatusText() << "]; boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(s.GetMarketSession(1).m_LogonInProgress.load(), 0);
    EXPECT_EQ(s.m_LogonInProgress, 0);  // the configuration pages may save again
    EXPECT_FALSE(s.IsMarketLoggedOn(1));
    EXPECT_EQ(TextOf(logon->GetCtrl(CLogon::kUserId)), r.userAfter);
    EXPECT_TRUE(logon->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
    if (*r.box) {
        const auto texts = platform::MessageBoxService::Instance().Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(r.box)), texts.end()) << BoxTexts();
    }
    if (r.linkClosed) {
        // A close with host replies still unread reaches the host as a reset.
        EXPECT_TRUE(PumpUntil(
            [&] { return sim.LogContains("closed by the terminal") || sim.LogContains("closed: read failed"); },
            15000))
            << sim.Log();
    }
    EXPECT_FALSE(t.SaveFramePng(std::string("logon_refused_") + r.name + ".png").empty());
}

INSTANTIATE_TEST_SUITE_P(Host, LogonRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A control user names the dealer he logs on for; the dealer's logon then
// runs to its end.
TEST_F(LogonEndToEnd, AControlUserLogsOnForADealer) {
    CAppSession& s = t.Session();
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("2001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("ctrl2001");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    ASSERT_TRUE(PumpUntil([&] { return logon->GetStatusText() == "Please enter the Dealer Id"; }, 15000))
        << logon->GetStatusText() << "\n" << sim.Log();
    EXPECT_TRUE(logon->GetCtrl(CLogon::kDealerId)->IsWindowVisible());
    EXPECT_FALSE(logon->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
    EXPECT_FALSE(t.SaveFramePng("e2e_dealer_step.png").empty());
    logon->GetCtrl(CLogon::kDealerId)->SetWindowText("1001");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    EXPECT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0; }, 30000))
        << logon->GetStatusText() << "; boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_TRUE(sim.LogContains("control user 2001 acts for dealer 1001"));
}

// A host that never answers: thirty seconds on the test clock, then the
// view's own text and the fields back for another try. (The host grants the
// link no frames, so the logon request never leaves the terminal.)
TEST_F(LogonEndToEnd, NoReplyWithinThirtySecondsTimesOut) {
    CAppSession& s = t.Session();
    ASSERT_EQ(sim.Command("invite 0").substr(0, 2), "ok");
    hosttest::TestClockScope clock;
    LogOnAsTheDemoDealer();
    ASSERT_TRUE(PumpUntil([&] { return sim.LogContains("connection 1 accepted"); }, 15000)) << sim.Log();
    testsupport::PumpPending();
    clock.clock.Advance(29000);
    testsupport::PumpPending();
    EXPECT_TRUE(logon->IsTimerRunning());
    EXPECT_EQ(logon->GetStatusText(), "Sending Logon message to Host - Please wait");
    clock.clock.Advance(1000);
    ASSERT_TRUE(PumpUntil([&] { return !logon->IsTimerRunning(); }, 15000));
    EXPECT_EQ(logon->GetStatusText(),
              "Connection to the System cannot be established - please try again. If the problem continues, please "
              "call support.");
    EXPECT_EQ(s.GetMarketSession(1).m_LogonInProgress.load(), 0);
    EXPECT_EQ(s.m_LogonInProgress, 0);
    EXPECT_FALSE(s.IsMarketLoggedOn(1));
    EXPECT_TRUE(logon->GetCtrl(CLogon::kUserId)->IsWindowEnabled());
}

// Pumps as the application's loop does, through its message filter, where
// the idle lock is checked.
bool PumpThroughTheApplication(const std::function<bool()>& done, int boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            AfxGetApp()->PumpMessage();
        else
            PumpUntil([] { return false; }, 5);
    }
    return done();
}

// A dealer's logon to its end, with the message download done.
void LogOnToTheEnd(harness::TerminalHarness& t, hosttest::HostSim& sim) {
    CAppSession& s = t.Session();
    CMarketSession& market = s.GetMarketSession(1);
    ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
        << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
}

// A host whose system time-out is one idle second.
class IdleLockEndToEnd : public LogonEndToEnd {
protected:
    IdleLockEndToEnd() : LogonEndToEnd("timeout_period = 1\n") {}
};

// The screen lock against the host: after a real logon the idle lock opens the
// sign-off window at the password, and the logon's password unlocks it.
TEST_F(IdleLockEndToEnd, IdleLockUnlocksWithTheLogonPassword) {
    CAppSession& s = t.Session();
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    CMarketSession& market = s.GetMarketSession(1);
    ASSERT_EQ(std::strlen(market.m_PasswordVerifier), 96u);  // the password itself is not kept
    EXPECT_FALSE(CAppSession::IsWindowShown(logon));
    EXPECT_EQ(market.m_SystemValues70[8], 1);  // the host's period, taken from its system status reply
    auto* frame = dynamic_cast<CVRANMain*>(s.GetMainFrame());
    ASSERT_NE(frame, nullptr);

    int locked = 0;
    testsupport::ModalScript unlock;
    unlock.Add([&] {
        CSignOff& d = frame->GetSignOff();
        if (!d.GetSafeHwnd()) return false;
        locked = d.m_PasswordFlag;
        ::SetWindowText(::GetDlgItem(d.GetSafeHwnd(), CSignOff::kPassword), "demo1001");
        d.SendMessage(WM_COMMAND, IDOK, 0);
        return true;
    });
    unlock.Start();
    ASSERT_TRUE(PumpThroughTheApplication([&] { return unlock.Done() && !frame->GetSignOff().GetSafeHwnd(); }, 15000));
    EXPECT_EQ(locked, 1);
    EXPECT_TRUE(s.IsMarketLoggedOn(1));
    EXPECT_EQ(s.m_SignOffShowing, 0);
}

// The dealer closes the terminal while logged on and signs off for good in
// the sign-off window; false when the window stayed open (a refusal).
bool SignOffForGood(CAppSession& s) {
    auto* frame = dynamic_cast<CVRANMain*>(s.GetMainFrame());
    if (!frame) return false;
    testsupport::ModalScript signOff;
    signOff.Add([&] {
        CSignOff& d = frame->GetSignOff();
        if (!d.GetSafeHwnd()) return false;
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CSignOff::kPermanent, BN_CLICKED), 0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CSignOff::kEnter, BN_CLICKED), 0);
        return true;
    });
    bool refused = false;
    signOff.Add([&] {  // a refused sign-off leaves the window open: back to work
        CSignOff& d = frame->GetSignOff();
        if (!d.GetSafeHwnd()) return true;
        // Signed off: the frame's handling of the closed connection ends the window.
        if (!s.IsMarketLoggedOn(1)) return false;
        refused = true;
        d.EndDialog(IDCANCEL);
        return true;
    });
    signOff.Start();
    frame->SendMessage(WM_CLOSE);  // the close box while logged on: the sign-off window
    return !refused;
}

// A permanent sign-off closes the host link and brings the logon view back
// (the market watch answers the settings step's save request).
TEST_F(LogonEndToEnd, PermanentSignOffClosesTheLinkAndShowsTheLogonView) {
    CAppSession& s = t.Session();
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(SignOffForGood(s)) << "boxes: " << BoxTexts();
    EXPECT_FALSE(s.IsMarketLoggedOn(1));
    EXPECT_TRUE(PumpUntil([&] { return sim.LogContains("closed"); }, 15000)) << sim.Log();
    EXPECT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    EXPECT_EQ(s.m_LogonViewOpened, 1);
    EXPECT_FALSE(t.SaveFramePng("e2e_signed_off.png").empty());
}

// Two market watches made, one closed and the other deleted; after a sign-off
// and a new logon the closed one is offered again and the deleted one is gone.
TEST_F(LogonEndToEnd, MarketWatchPanesComeBackAsLeftAtTheNextLogon) {
    CAppSession& s = t.Session();
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    auto watch = [&](int i) { return dynamic_cast<CMarketWatch*>(s.GetRegisteredWindow(kKindMarketWatch, i)); };
    ASSERT_NE(watch(0), nullptr);
    const int before = CUtility::CountMarketWatches();
    ASSERT_LE(before, 3);
    watch(0)->SendMessage(WM_COMMAND, 9045, 0);
    watch(0)->SendMessage(WM_COMMAND, 9045, 0);
    ASSERT_EQ(CUtility::CountMarketWatches(), before + 2);
    const int closed = CUtility::GetPaneNumberAt(before);
    const int deleted = CUtility::GetPaneNumberAt(before + 1);
    watch(0)->SendMessage(WM_COMMAND, 505 + before, 0);       // close the first new one
    watch(0)->SendMessage(WM_COMMAND, 510 + before + 1, 0);   // delete the second (Yes)
    testsupport::PumpPending();
    ASSERT_EQ(CUtility::FindMarketWatchNumber(deleted), -1);
    ASSERT_EQ(MarketWatchEntries[static_cast<size_t>(before)][0], -closed);
    ASSERT_TRUE(SignOffForGood(s)) << "boxes: " << BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));

    // The next logon reads the list its store wrote.
    {
        std::lock_guard<std::recursive_mutex> lock(MarketWatchLock);
        MarketWatchEntries.assign(5, MARKET_WATCH_ENTRY{0, -1});
        MarketWatchNames.assign(5, "");
    }
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PumpUntil([&] { return watch(0) != nullptr; }, 15000));
    EXPECT_EQ(CUtility::CountMarketWatches(), before + 1);
    EXPECT_EQ(CUtility::FindMarketWatchNumber(deleted), -1);
    EXPECT_EQ(CUtility::FindMarketWatchNumber(closed), before);
    EXPECT_EQ(MarketWatchEntries[static_cast<size_t>(before)][0], -closed);
    EXPECT_EQ(s.g_WindowList.Count(kKindMarketWatch), before);
    watch(0)->SendMessage(WM_COMMAND, 500 + before, 0);  // open it again
    testsupport::PumpPending();
    EXPECT_EQ(s.g_WindowList.Count(kKindMarketWatch), before + 1);
    EXPECT_EQ(MarketWatchEntries[static_cast<size_t>(before)][0], closed);
}

// The price font the dealer chose in the market watch is the one the next
// logon shows, normal or enlarged.
TEST_F(LogonEndToEnd, ThePriceFontChosenBeforeALogOffIsTheNextLogons) {
    CAppSession& s = t.Session();
    auto watch = [&] { return dynamic_cast<CMarketWatch*>(s.GetRegisteredWindow(kKindMarketWatch, 0)); };
    constexpr int kPriceColumn = mwcol::kBuyPrice, kSwitchPriceFont = 9011;
    for (const int chosen : {0, 1}) {
        SCOPED_TRACE(chosen);
        LogOnAsTheDemoDealer();
        LogOnToTheEnd(t, sim);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PumpUntil([&] { return watch() != nullptr; }, 15000));
        if (s.m_MarketWatchPriceFont != chosen) watch()->SendMessage(WM_COMMAND, kSwitchPriceFont, 0);
        ASSERT_EQ(s.m_MarketWatchPriceFont, chosen);
        ASSERT_EQ(watch()->GetGrid()->GetColumnType(kPriceColumn), chosen == 1 ? 7 : 2);
        ASSERT_TRUE(SignOffForGood(s)) << "boxes: " << BoxTexts();
        ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));

        LogOnAsTheDemoDealer();
        LogOnToTheEnd(t, sim);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PumpUntil([&] { return watch() != nullptr; }, 15000));
        EXPECT_EQ(s.m_MarketWatchPriceFont, chosen);
        EXPECT_EQ(watch()->GetGrid()->GetColumnType(kPriceColumn), chosen == 1 ? 7 : 2);
        ASSERT_TRUE(SignOffForGood(s)) << "boxes: " << BoxTexts();
        ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    }
}

// The end of logon hands the order and trade helper the local order sequence
// number stored in the user database, so that request numbering goes on from
// where the last session left it.
TEST_F(LogonEndToEnd, TheNextLogonContinuesTheStoredOrderSequence) {
    CAppSession& s = t.Session();
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    ASSERT_NE(GetOTHostHelper(), nullptr);
    const int32_t first = GetOTHostHelperFO()->GetSequenceNumber();
    ASSERT_EQ(s.m_pDatabase->StoreUniqueSeqNo(first + 41, 1), 0);
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    EXPECT_EQ(GetOTHostHelperFO()->GetSequenceNumber(), first);
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(PumpUntil([&] { return GetOTHostHelperFO()->GetSequenceNumber() == first + 41; }, 15000))
        << GetOTHostHelperFO()->GetSequenceNumber();
}

CWnd* LogonStatusDialog(CAppSession& s) {
    CWnd* dialog = s.GetObjectEntry(CLoginStatus::kObjectSlot).window;
    return dialog && ::IsWindow(dialog->GetSafeHwnd()) ? dialog : nullptr;
}

// The status dialog stands over the frame, at its place in the progress,
// while the dealer's windows open; it is hidden once the logon's progress is
// done and goes with the session's objects when the link is lost.
TEST_F(LogonEndToEnd, TheLogonStatusShowsWhileTheWindowsOpenAndGoesAtTheEnd) {
    CAppSession& s = t.Session();
    LogOnAsTheDemoDealer();
    // The frame's end of logon runs inside one message: the pump stops right
    // after it, before the progress is done.
    ASSERT_TRUE(testsupport::PumpOneByOneUntil(
        [&] {
            CWnd* d = LogonStatusDialog(s);
            return d && ::IsWindowVisible(d->GetSafeHwnd());
        },
        30000))
        << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_TRUE(platform::display::SaveScreenPng(testsupport::OutputPath("e2e_logon_status.png")));
    const HWND dialog = LogonStatusDialog(s)->GetSafeHwnd();
    const HWND bar = ::GetDlgItem(dialog, CLoginStatus::kProgress);
    EXPECT_EQ(testsupport::WindowText(::GetDlgItem(dialog, CLoginStatus::kText)), "Logon in Progress ..");
    EXPECT_EQ(::SendMessage(bar, PBM_GETPOS, 0, 0), 650);
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), t.Frame()->GetSafeHwnd());
    EXPECT_EQ(s.m_LoggingOn, 1);
    // Painted already, though the thread was busy: along the bar's middle
    // line most of the first 60% is filled, the last 30% is the empty
    // background.
    RECT d{}, b{};
    ::GetWindowRect(dialog, &d);
    ::GetClientRect(bar, &b);
    ::MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&b), 2);
    if (auto picture = platform::display::Compose(dialog)) {
        const int y = (b.top + b.bottom) / 2 - d.top, left = b.left - d.left, width = b.right - b.left;
        const COLORREF empty = picture->Pixel(left + width * 95 / 100, y);
        int filled = 0, emptyTail = 0;
        for (int x = width * 5 / 100; x < width * 60 / 100; ++x) filled += picture->Pixel(left + x, y) != empty;
        for (int x = width * 70 / 100; x < width * 95 / 100; ++x) emptyTail += picture->Pixel(left + x, y) == empty;
        EXPECT_GT(filled, width * 55 / 100 / 2);
        EXPECT_EQ(emptyTail, width * 95 / 100 - width * 70 / 100);
    } else {
        ADD_FAILURE() << "no picture of the status dialog";
    }

    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    EXPECT_EQ(s.m_LoggingOn, 0);
    ASSERT_TRUE(::IsWindow(dialog));
    EXPECT_FALSE(::IsWindowVisible(dialog));
    EXPECT_EQ(::SendMessage(bar, PBM_GETPOS, 0, 0), 1000);
    EXPECT_TRUE(platform::display::SaveScreenPng(testsupport::OutputPath("e2e_logon_status_gone.png")));

    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(LogonStatusDialog(s), nullptr);
    // The next logon makes it again.
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    LogOnAsTheDemoDealer();
    ASSERT_TRUE(testsupport::PumpOneByOneUntil([&] { return LogonStatusDialog(s) != nullptr; }, 30000));
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    ASSERT_NE(LogonStatusDialog(s), nullptr);
    EXPECT_FALSE(::IsWindowVisible(LogonStatusDialog(s)->GetSafeHwnd()));
}

// A paint of the logon view while the dealer is logged on offers the markets
// still to log on ("CM"); once the link is lost the view offers the default
// market again, and the dealer logs on with it.
TEST_F(LogonEndToEnd, AfterTheLinksLossTheLogonViewOffersTheDefaultMarketAgain) {
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    logon->SendMessage(WM_PAINT, 0, 0);
    ASSERT_EQ(TextOf(logon->GetCtrl(CLogon::kMarket)), "CM");
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    logon->SendMessage(WM_PAINT, 0, 0);
    EXPECT_EQ(TextOf(logon->GetCtrl(CLogon::kMarket)), "CD");
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
}

// A second logon of the same trading day keeps what the first stored: the
// day's messages and orders stay in the user database, and each stream's
// download asks the host only for what follows the highest sequence stored.
TEST_F(LogonEndToEnd, ASecondLogonOfTheDayKeepsItsMessagesAndAsksOnlyForWhatFollows) {
    CAppSession& s = t.Session();
    ASSERT_EQ(sim.Command("history 1 Welcome to the demo exchange.").substr(0, 2), "ok");
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    auto shows = [&](const std::string& text) {
        return PumpUntil(
            [&] {
                auto* messages = FindView<CMessageWindow>(s, 4);
                if (!messages) return false;
                for (const std::string& line : messages->GetShownLines())
                    if (line.find(text) != std::string::npos) return true;
                return false;
            },
            30000);
    };
    ASSERT_TRUE(shows("Welcome to the demo exchange.")) << sim.Log();
    ASSERT_EQ(sim.Command("message 1 Members are reminded to check their positions.").substr(0, 2), "ok");
    ASSERT_TRUE(shows("Members are reminded to check their positions."));
    const double orderNumber = 1200000000000001.0;
    ASSERT_EQ(sim.Command("emit 2073 order_number=1200000000000001 quantity=25 quantity_left=25").substr(0, 2), "ok");
    std::vector<ldb_order_info> versions;
    ASSERT_TRUE(PumpUntil(
        [&] { return s.m_pDatabase->ReadOrderVersions(orderNumber, versions, 1) == 0 && !versions.empty(); }, 30000));
    ASSERT_TRUE(shows("CONFIRMED"));
    // The confirmation's message record is stored after its line is shown.
    ASSERT_TRUE(PumpUntil(
        [&] {
            std::vector<std::string> stored;
            s.m_pDatabase->GetAllFilteredMsgLines(stored, 1);
            return std::any_of(stored.begin(), stored.end(),
                               [](const std::string& l) { return l.find("CONFIRMED") != std::string::npos; });
        },
        30000));
    // The messages and the confirmation came on stream 1.
    uint32_t seq[2] = {0, 0};
    ASSERT_EQ(s.m_pDatabase->GetLastSeqNo(seq, 1, 1), 0);
    const uint64_t stored = (uint64_t(seq[1]) << 32) | seq[0];
    ASSERT_NE(stored, 0u);

    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    const std::string asked = "download of stream 1 after " + std::to_string(stored) + ": 0 messages";
    EXPECT_TRUE(PumpUntil([&] { return sim.LogContains(asked); }, 15000)) << asked << "\n" << sim.Log();
    versions.clear();
    EXPECT_EQ(s.m_pDatabase->ReadOrderVersions(orderNumber, versions, 1), 0);
    EXPECT_EQ(versions.size(), 1u);
    // The stored messages, each once.
    std::vector<std::string> lines;
    s.m_pDatabase->GetAllFilteredMsgLines(lines, 1);
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    for (const char* text : {"Welcome to the demo exchange.", "Members are reminded to check their positions."})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(text) != std::string::npos; }),
                  1)
            << text << "\n" << all;
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// Broadcast messages stored in one session, a log-off, messages kept by the
// host meanwhile on both streams, a logon: the feed's records carry no host
// sequence, so stream 1, which holds only those, starts after the highest
// host sequence stored, as with nothing stored on it, and what was sent in
// between is downloaded and stored once.
TEST_F(LogonEndToEnd, BroadcastMessagesStoredBeforeALogOffDoNotMoveTheNextDownload) {
    CAppSession& s = t.Session();
    ASSERT_EQ(sim.Command("history 2 Kept on stream two.").substr(0, 2), "ok");
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    auto stored = [&](const std::string& text) {
        std::vector<std::string> lines;
        s.m_pDatabase->GetAllFilteredMsgLines(lines, 1);
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    ASSERT_TRUE(PumpUntil([&] { return stored("Kept on stream two.") == 1; }, 30000)) << sim.Log();
    uint32_t seq[2] = {0, 0};
    ASSERT_EQ(s.m_pDatabase->GetLastSeqNo(seq, 2, 1), 0);
    const uint64_t streamTwo = (uint64_t(seq[1]) << 32) | seq[0];
    ASSERT_NE(streamTwo, 0u);
    ASSERT_EQ(sim.Command("status open 1 The normal market has opened.").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 6501 via=udp text=A message of the feed.").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil(
        [&] { return stored("The normal market has opened.") == 1 && stored("A message of the feed.") == 1; }, 30000))
        << sim.Log();

    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    for (const char* kept : {"history 1 Sent on stream one while away.", "history 2 Sent on stream two while away."})
        ASSERT_EQ(sim.Command(kept).substr(0, 2), "ok");
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    for (int stream : {1, 2}) {
        const std::string asked =
            "download of stream " + std::to_string(stream) + " after " + std::to_string(streamTwo) + ": 1 messages";
        EXPECT_TRUE(PumpUntil([&] { return sim.LogContains(asked); }, 15000)) << asked << "\n" << sim.Log();
    }
    for (const char* text : {"Sent on stream one while away.", "Sent on stream two while away.", "Kept on stream two.",
                             "The normal market has opened.", "A message of the feed."})
        EXPECT_TRUE(PumpUntil([&] { return stored(text) == 1; }, 15000)) << text << ": " << stored(text);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// The dealer types a contract of the host's into an empty market watch row:
// the terminal asks the host for its quote, the row shows "?" until the
// host's reply fills it and leaves the update column blank.
TEST_F(LogonEndToEnd, AContractTypedIntoTheMarketWatchGetsTheHostsQuote) {
    CAppSession& s = t.Session();
    const std::vector<hostmaster::ContractLine> lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
    const hostmaster::ContractLine* contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
    ASSERT_NE(contract, nullptr);
    const int32_t token = std::atoi(contract->fields[0].c_str());
    char expiry[32] = {};
    CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), expiry, nullptr);
    logon->OnControlEnter(CLogon::kUpload, 0);
    ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
    LogOnAsTheDemoDealer();
    LogOnToTheEnd(t, sim);
    if (HasFatalFailure()) return;
    // A last price of the host's own, so the row shows where its quote came from.
    ASSERT_EQ(sim.Command("price " + std::to_string(token) + " 83.2500 hold").substr(0, 2), "ok");

    CMarketWatch* watch = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (watch = FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; }, 15000));
    CGridCtrl& grid = *watch->GetGrid();
    int row = logone2e::FirstFreeRow(*watch);
    ASSERT_LT(row, grid.GetRowCount());
    grid.SelectRow(row);
    watch->SendMessage(WM_COMMAND, 7007, 0);
    ASSERT_TRUE(grid.IsEditingRow());
    auto editor = [&](int col) { return grid.GetColumnEditor(col); };
    std::string instrument;
    editor(mwcol::kInstrument)->GetWindowText(instrument);
    EXPECT_EQ(instrument, "FUTCUR");
    editor(mwcol::kSymbol)->SetWindowText("USDINR");
    editor(mwcol::kExpiry)->SetWindowText(expiry);
    editor(mwcol::kExpiry)->SetFocus();
    editor(mwcol::kExpiry)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    // The row as it is the moment it is added, before the reply can be seen.
    ASSERT_EQ(::GetWindowThreadProcessId(watch->GetSafeHwnd(), nullptr), ::GetCurrentThreadId());
    testsupport::PumpOneByOneUntil([&] { return watch->GetRowToken(row) != 0; }, 15000);
    EXPECT_FALSE(grid.IsEditingRow());
    ASSERT_EQ(watch->GetRowToken(row), token) << "row " << row << ": " << grid.GetCellText(row, mwcol::kUpdate)
                                              << "; boxes: " << BoxTexts();
    EXPECT_EQ(grid.GetCellText(row, mwcol::kSymbol), "USDINR");
    EXPECT_EQ(grid.GetCellText(row, mwcol::kUpdate), "?");

    const bool answered = PumpUntil([&] { return grid.GetCellText(row, mwcol::kUpdate) == " "; }, 15000);
    EXPECT_FALSE(t.SaveFramePng("e2e_market_watch_quote.png").empty());
    ASSERT_TRUE(answered) << "update [" << grid.GetCellText(row, mwcol::kUpdate) << "]; boxes: " << BoxTexts()
                          << "\nhostsim log:\n" << sim.Log() << sim.Command("faults");
    EXPECT_DOUBLE_EQ(std::atof(grid.GetCellText(row, mwcol::kLtp).c_str()), 83.25);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
