// The full message window over a real user database: pages (the shared
// boundary message, Page Up to the start, Page Down at the end), the offline
// filters reached through the database's host, Copy Full, Page export, the
// market tabs, the download banner, and a picture of a page.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "localdb/Dictionaries.h"
#include "localdb/FamilyShared.h"
#include "localdb/LdbHost.h"
#include "localdb/tests/DbRootTest.h"
#include "messages/CFullMessageWindow.h"
#include "messages/MessageFilterLinks.h"
#include "messages/MessageGlobals.h"
#include "platform/controls/Controls.h"
#include "platform/dbengine/EngineSettings.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/gfx/Images.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "app/CAppRegistry.h"
#include "platform/registry/Registry.h"
#include "ui/CMDIChild.h"

namespace {

// The database's host as the program's is: the paging filter is the window's.
class ForwardingHost : public CLdbHost {
public:
    bool PassesMessageFilter(const ldb_message_info& m) override { return MessagePassesOfflineFilter(m); }
};

constexpr int kRows = 6;

class FullMessageWindowTest : public dbtest::DbRootTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        root_ = dbtest::MakeTempFolder("fullmsg");
        ASSERT_FALSE(root_.empty());
        ASSERT_NO_FATAL_FAILURE(StartRoot());
        CopyInitialTo("User812");
        localdb::SetHost(&host);
        localdb::SetSequenceNumberMode(false);
        ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        ASSERT_EQ(db_.OpenDatabase(0, "User812", "s", 1, nullptr), 0);
        g_MsgDownloadActive.store(0);
        g_MultiStreamDownload.store(0);
        platform::MessageBoxService::Instance().Clear();
        platform::fw::CommonDialogService::Instance().Clear();
        session.m_pDatabase = &db_;
        session.m_FullMessageRows = kRows;
        session.SetCurrentMarket(1);
        session.SetThreadId(0, GetCurrentThreadId());
        session.SetUserDbFlag(0, 1, 1);
        session.GetMarketSession(1).m_LoggedOn.store(1);
        window = std::make_unique<CFullMessageWindow>();
        window->CreateEx(0, AfxRegisterWndClass(0), "Full Messages", WS_POPUP | WS_VISIBLE,
                         CRect(0, 0, 900, kRows * CFullMessageWindow::kRowHeight + 4), nullptr, 0);
        session.g_WindowList.Register(kKindFullMessageWindow, window.get(), GetCurrentThreadId());
    }
    void TearDown() override {
        session.g_WindowList.Unregister(kKindFullMessageWindow, window.get());
        window->DestroyWindow();
        window.reset();
        CloseAll();
        localdb::SetHost(nullptr);
        db_.TerminateTFS();
        dbtest::RemoveFolder(root_);
        g_MsgDownloadActive.store(0);
    }
    // Message n (time n * 100) of `lines` lines "m<n>/<line>".
    void Store(int n, int lines, const char* code = "ORD") {
        ldb_message_info m{};
        m.message_time = n * 100;
        m.host_sequence_low = uint32_t(n);
        dbtest::Put(m.category, code);
        m.line_count = int16_t(lines);
        for (int i = 0; i < lines; ++i) std::snprintf(m.lines[i], sizeof m.lines[i], "m%d/%d", n, i);
        m.market_index = 1;
        m.stream = 1;
        ASSERT_EQ(db_.AddMessage(m, 1), 0);
    }
    // The rows as "m<n>/<line>" texts, "" for empty rows.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (int r = 0; r < kRows; ++r) out.push_back(window->GetGrid()->GetCellText(r, 0));
        return out;
    }
    static std::vector<std::string> Lines(std::initializer_list<std::pair<int, int>> messages, int rows = kRows) {
        std::vector<std::string> out;
        for (auto [n, lines] : messages)
            for (int i = 0; i < lines; ++i) out.push_back("m" + std::to_string(n) + "/" + std::to_string(i));
        while (int(out.size()) < rows) out.push_back("");
        return out;
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream got;
        got << in.rdbuf();
        return got.str();
    }

    CAppSession session;
    ForwardingHost host;
    std::unique_ptr<CFullMessageWindow> window;
};

TEST_F(FullMessageWindowTest, NoStoredMessage) {
    window->ShowView(0, 0);
    EXPECT_EQ(Rows(), Lines({}));
    EXPECT_EQ(window->GetNoMessagesFlag(), 1);
    window->OnKey(VK_HOME);
    EXPECT_EQ(window->GetAtFirstPageFlag(), 0);  // the page keys do nothing
    window->OnMenuCommand(CFullMessageWindow::kExportFull);
    window->OnMenuCommand(CFullMessageWindow::kCopyFull);
    EXPECT_TRUE(platform::fw::CommonDialogService::Instance().Log().empty());
}

TEST_F(FullMessageWindowTest, PagesShareTheirBoundaryMessage) {
    const int lines[] = {2, 3, 2, 1, 3, 2};
    for (int n = 1; n <= 6; ++n) Store(n, lines[n - 1]);
    window->ShowView(0, 0);
    EXPECT_EQ(Rows(), Lines({{4, 1}, {5, 3}, {6, 2}}));

    // The first page: message 3 does not fit below messages 1 and 2.
    window->OnKey(VK_HOME);
    EXPECT_EQ(Rows(), Lines({{1, 2}, {2, 3}}));
    EXPECT_EQ(window->GetPageLastRow(), 4);
    // Page Down shows it on top.
    window->OnKey(VK_NEXT);
    EXPECT_EQ(Rows(), Lines({{3, 2}, {4, 1}, {5, 3}}));
    // The bottom message of a page is the top of the next.
    window->OnKey(VK_NEXT);
    EXPECT_EQ(Rows(), Lines({{5, 3}, {6, 2}}));
    // Nothing follows: Page Down changes nothing.
    window->OnKey(VK_NEXT);
    EXPECT_EQ(Rows(), Lines({{5, 3}, {6, 2}}));
    // Page Up shows the old top message at the bottom.
    window->OnKey(VK_PRIOR);
    EXPECT_EQ(Rows(), Lines({{3, 2}, {4, 1}, {5, 3}}));
    // Reaching the oldest message shows the first page; further Page Up does nothing.
    window->OnKey(VK_PRIOR);
    EXPECT_EQ(Rows(), Lines({{1, 2}, {2, 3}}));
    EXPECT_EQ(window->GetAtFirstPageFlag(), 1);
    window->OnKey(VK_PRIOR);
    EXPECT_EQ(Rows(), Lines({{1, 2}, {2, 3}}));
    window->OnKey(VK_END);
    EXPECT_EQ(Rows(), Lines({{4, 1}, {5, 3}, {6, 2}}));
    EXPECT_EQ(window->GetAtFirstPageFlag(), 0);
}

TEST_F(FullMessageWindowTest, OfflineFiltersNarrowThePagesUntilEscape) {
    Store(1, 1, "SYS");
    Store(2, 1, "ORD");
    Store(3, 2, "SYS");
    auto sys = std::make_unique<Filter>();
    sys->market = "CD";
    std::strcpy(sys->message_code, "SYS");
    window->GetOffLineFilter().AddFilter(std::move(sys));
    window->ShowView(0, 0);
    EXPECT_EQ(Rows(), Lines({{1, 1}, {3, 2}}));
    // Esc drops the filters: the next show lists every message.
    window->OnEscape();
    EXPECT_TRUE(window->GetOffLineFilter().GetFilters().empty());
    window->ShowView(0, 0);
    EXPECT_EQ(Rows(), Lines({{1, 1}, {2, 1}, {3, 2}}));
}

TEST_F(FullMessageWindowTest, CopyFullEndsEveryLineAndTheText) {
    Store(1, 2);
    Store(2, 1);
    window->ShowView(0, 0);
    window->OnMenuCommand(CFullMessageWindow::kCopyFull);
    ASSERT_TRUE(::OpenClipboard(window->GetSafeHwnd()));
    HANDLE block = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(block, nullptr);
    const char* text = static_cast<const char*>(::GlobalLock(block));
    const std::string want = "m1/0\nm1/1\nm2/0\n";
    ASSERT_EQ(::GlobalSize(block), want.size() + 1);
    EXPECT_EQ(std::string(text, want.size()), want);
    EXPECT_EQ(text[want.size()], '\0');
    ::GlobalUnlock(block);
    ::CloseClipboard();
}

TEST_F(FullMessageWindowTest, PageExportCoversTheWrittenRowsOnly) {
    testsupport::TempFolder folder{"fullexport"};
    Store(1, 2);
    Store(2, 3);
    Store(3, 2);
    window->ShowView(0, 0);
    window->OnKey(VK_HOME);  // messages 1 and 2: rows 0-4, row 5 empty
    platform::SetDriveMap({{'E', folder.path}});
    platform::fw::CommonDialogAnswer ok;
    ok.ok = true;
    ok.path = "E:\\page.txt";
    platform::fw::CommonDialogService::Instance().PushAnswer(ok);
    window->OnMenuCommand(CFullMessageWindow::kExportPage);
    EXPECT_EQ(ReadFile(folder.path + "/page.txt"), "m1/0\nm1/1\nm2/0\nm2/1\nm2/2\n");
    const auto log = platform::fw::CommonDialogService::Instance().Log();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().fileName.find("FullMessageWindow DataExport.txt"), std::string::npos);
    platform::ResetDriveMap();
}

TEST_F(FullMessageWindowTest, MarketTabsAndTheDownloadBanner) {
    Store(1, 1);
    window->ShowView(0, 0);
    CKXTabCtrl* tabs = window->GetTabStrip();
    ASSERT_NE(tabs, nullptr);
    CRect r;
    tabs->GetWindowRect(&r);
    EXPECT_EQ(tabs->GetItemCount(), 1);
    EXPECT_EQ(r.Width(), 23);
    EXPECT_EQ(r.Height(), 52);
    // One market: N selects it again and reads its newest page.
    window->OnKey('N');
    testsupport::PumpPending();
    EXPECT_EQ(window->GetMarket(), 1);
    EXPECT_EQ(Rows(), Lines({{1, 1}}));

    // None logged on: the switch stops after trying both.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    window->SwitchMarket();
    EXPECT_EQ(window->GetMarket(), 1);
    testsupport::PumpPending();
    session.GetMarketSession(1).m_LoggedOn.store(1);

    session.GetMarketSession(0).m_LoggedOn.store(1);
    window->ShowView(0, 0);
    tabs->GetWindowRect(&r);
    EXPECT_EQ(tabs->GetItemCount(), 2);
    EXPECT_EQ(r.Height(), 115);

    g_MsgDownloadActive.store(1);
    window->ShowView(0, 0);
    EXPECT_EQ(window->GetGrid()->GetCellText(0, 0), "Full Message Display - Download in Progress");
    EXPECT_EQ(window->GetGrid()->GetCellAlignment(0, 0), 6);
    window->OnKey(VK_HOME);  // keys other than N do nothing
    EXPECT_EQ(window->GetAtFirstPageFlag(), 0);
}

TEST_F(FullMessageWindowTest, PictureOfAPage) {
    const char* texts[] = {"10:01:05  M/C :1  Market is now open.",
                           "10:02:17  M/C :1  ORDER CONFIRMED  USDINR  FUTCUR  27JAN2027  Buy 10 @ 83.2500",
                           "10:02:18  M/C :1  TRADE CONFIRMED  USDINR  FUTCUR  27JAN2027  Buy 10 @ 83.2500",
                           "10:05:40  M/C :1  ORDER CANCELLED  EURINR  FUTCUR  27JAN2027  Sell 5 @ 90.1000"};
    for (int n = 0; n < 4; ++n) {
        ldb_message_info m{};
        m.message_time = (n + 1) * 100;
        m.host_sequence_low = uint32_t(n + 1);
        dbtest::Put(m.category, "ORD");
        m.line_count = 1;
        std::snprintf(m.lines[0], sizeof m.lines[0], "%s", texts[n]);
        m.market_index = 1;
        ASSERT_EQ(db_.AddMessage(m, 1), 0);
    }
    window->ShowView(0, 0);
    window->ToggleGridLines();
    window->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(window->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("full_message_window.png")));
    // The market tab lies whole inside its strip at the window's right edge.
    CKXTabCtrl* tabs = window->GetTabStrip();
    ASSERT_NE(tabs, nullptr);
    CRect strip, tab;
    tabs->GetClientRect(&strip);
    ASSERT_TRUE(tabs->SendMessage(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab)));
    EXPECT_LE(tab.right, strip.right);
    EXPECT_GE(tab.left, strip.left);
}

TEST_F(FullMessageWindowTest, FrameDefaultsSavedStateAndTheUsersGridLines) {
    CMDIChild frame;  // its record only
    window->m_pFrame = &frame;
    window->InitFrameDefaults();
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    const FRAME_STATE& st = frame.GetState();
    EXPECT_EQ(st.rect.top, 5);
    EXPECT_EQ(st.rect.bottom, 800 - caption - 8);
    EXPECT_EQ(st.min_height, 800 - caption - 36);
    EXPECT_EQ(st.tab_mode, 2);
    EXPECT_EQ(st.zorder_level, 48);
    EXPECT_EQ(window->GetWindowKind(), 10001);

    // The state blob: the grid-lines flag and the title.
    window->ToggleGridLines();
    frame.SetTitle("Messages of the day");
    BYTE* blob = nullptr;
    const uint16_t length = window->SaveWindowState(&blob);
    ASSERT_NE(blob, nullptr);
    CFullMessageWindow other;
    other.RestoreWindowState(blob, length);
    delete[] blob;
    EXPECT_EQ(other.GetGridLinesFlag(), 1);
    EXPECT_EQ(other.m_strTitle, "Messages of the day");
    window->m_pFrame = nullptr;

    // The user's value: an empty one is written as "0|" and hides the lines.
    testsupport::TempFolder registry{"fullmsgreg"};
    const std::string saved = platform::RegistryFolder();
    platform::SetRegistryFolder(registry.path);
    session.GetMarketSession(1).m_UserId = 1001;
    CAppRegistry values;
    values.SetUserValue("Full Msg Wnd0", "", 1);
    EXPECT_EQ(window->RestoreSettings(), 1);
    EXPECT_EQ(window->GetGridLinesFlag(), 0);
    std::string stored;
    values.GetUserValue("Full Msg Wnd0", stored, 1);
    EXPECT_EQ(stored, "0|");
    values.SetUserValue("Full Msg Wnd0", "1|", 1);
    window->RestoreSettings();
    EXPECT_EQ(window->GetGridLinesFlag(), 1);
    window->ToggleGridLines();
    EXPECT_EQ(window->StoreSettings(0), 1);
    values.GetUserValue("Full Msg Wnd0", stored, 1);
    EXPECT_EQ(stored, "0|");
    platform::SetRegistryFolder(saved);
}

// Clicks a button of the offline filter dialog once its modal run has begun.
class DialogClicker : public CWnd {
public:
    static constexpr UINT kClick = WM_APP + 7;
    COffLineFilter* dialog = nullptr;
    DialogClicker() { CreateEx(0, AfxRegisterWndClass(0), "clicker", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~DialogClicker() override { DestroyWindow(); }
    // The button, then Cancel should the dialog still be open (the test never hangs).
    void ClickSoon(COffLineFilter& d, UINT id) {
        dialog = &d;
        PostMessage(kClick, id, 0);
        PostMessage(kClick, COffLineFilter::kCancelButton, 0);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kClick && dialog && dialog->m_hWnd && dialog->IsWindowVisible())
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(UINT(wParam), BN_CLICKED), 0);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(FullMessageWindowTest, TheFilterKeyRunsTheDialog) {
    Store(1, 1, "SYS");
    Store(2, 1, "ORD");
    window->ShowView(0, 0);
    DialogClicker clicker;
    // View with the fields as they open: one filter of the whole period.
    clicker.ClickSoon(window->GetOffLineFilter(), COffLineFilter::kView);
    window->OnKey('F');
    ASSERT_EQ(window->GetOffLineFilter().GetFilters().size(), 1u);
    EXPECT_EQ(Rows(), Lines({{1, 1}, {2, 1}}));
    EXPECT_TRUE(platform::MessageBoxService::Instance().Log().empty());  // the stored times were read
    // Cancel drops every filter and puts the window away.
    clicker.ClickSoon(window->GetOffLineFilter(), COffLineFilter::kCancelButton);
    window->OnKey('F');
    EXPECT_TRUE(window->GetOffLineFilter().GetFilters().empty());
    TASK_INFO entry{};
    ASSERT_TRUE(session.g_WindowList.GetEntry(kKindFullMessageWindow, 0, entry));
    EXPECT_EQ(entry.free_flag, 1);
}

// Command 8 and the U key open the shell's System Configuration window over
// the main frame.
TEST_F(FullMessageWindowTest, SystemConfigurationOpensOverTheMainFrame) {
    CWnd frame;
    session.SetMainFrame(&frame);
    std::vector<std::pair<CWnd*, int>> shown;
    shell::Hooks saved = shell::GetHooks();
    shell::GetHooks().showSystemConfiguration = [&](CWnd* parent, int page) { shown.emplace_back(parent, page); };
    window->OnMenuCommand(CFullMessageWindow::kSysConfig);
    window->OnKey('U');
    shell::GetHooks() = saved;
    session.SetMainFrame(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    for (auto [parent, page] : shown) {
        EXPECT_EQ(parent, &frame);
        EXPECT_EQ(page, 0);
    }
}

}  // namespace
