// The message area panes: the ring, the rows by height, the download banner,
// export, and pictures of both panes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "messages/CMessageWindow.h"
#include "messages/MessageGlobals.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "platform/controls/Controls.h"
#include "platform/sys/Paths.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/window/MessageBox.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "ui/CMDIChild.h"

namespace {

// Far fewer pixels than any line's text covers.
constexpr int kLineInk = 100;

class MessageWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        g_MsgDownloadActive.store(0);
        platform::MessageBoxService::Instance().Clear();
        platform::fw::CommonDialogService::Instance().Clear();
    }
    void TearDown() override {
        for (auto& p : panes)
            if (p && p->m_hWnd) {
                session.g_WindowList.Unregister(kKindMessageWindow, p.get());
                p->DestroyWindow();
            }
        g_MsgDownloadActive.store(0);
    }
    CMessageWindow& Open(int i, int height = CMessageWindow::kTallHeight) {
        panes[i] = std::make_unique<CMessageWindow>();
        panes[i]->CreateEx(0, AfxRegisterWndClass(0), "Messages", WS_POPUP | WS_VISIBLE,
                           CRect(0, i * 200, 1280, i * 200 + height), nullptr, 0);
        session.g_WindowList.Register(kKindMessageWindow, panes[i].get(), GetCurrentThreadId());
        return *panes[i];
    }
    static void Send(CMessageWindow& w, const std::string& joined, int lines, int market = 1) {
        ::SendMessage(w.GetSafeHwnd(), WM_MSG_AREA_TEXT, (WPARAM(market) << 16) | WPARAM(lines),
                      reinterpret_cast<LPARAM>(joined.c_str()));
    }
    static std::string Line(int i) { return "10:05:" + std::to_string(10 + i) + "  M/C :1  line " + std::to_string(i); }
    static std::shared_ptr<platform::gfx::MemorySurface> Save(CMessageWindow& w, const std::string& name) {
        w.UpdateWindow();
        testsupport::PumpPending();
        auto picture = platform::display::Compose(w.GetSafeHwnd());
        EXPECT_TRUE(picture && picture->SavePng(testsupport::OutputPath(name))) << name;
        return picture;
    }
    // Pixels of a grid row's cell, inside its edges, not of the colour of
    // the cell's corner (its background): the ink of the text it shows.
    static int Ink(platform::gfx::MemorySurface& picture, CMessageWindow& w, int row) {
        CRect r = w.GetGrid()->GetCellRect(row, 0);
        ::MapWindowPoints(w.GetGrid()->GetSafeHwnd(), w.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
        r.DeflateRect(2, 2);
        const COLORREF back = picture.Pixel(r.left, r.top);
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) ink += picture.Pixel(x, y) != back ? 1 : 0;
        return ink;
    }

    CAppSession session;
    std::unique_ptr<CMessageWindow> panes[2];
};

TEST_F(MessageWindowTest, ThirteenLinesKeepTheNewestTwelve) {
    CMessageWindow& w = Open(0);
    for (int i = 1; i <= 13; ++i) Send(w, Line(i), 1);
    const MessageLineRing& ring = w.GetLineRing();
    EXPECT_EQ(ring.count, 12);
    EXPECT_EQ(ring.next, 1);
    EXPECT_EQ(std::string(ring.lines[0]), Line(13));
    EXPECT_EQ(std::string(ring.lines[1]), Line(2));
    // A long line is cut at 150 characters.
    w.AddLine(std::string(300, 'x').c_str(), 1);
    EXPECT_EQ(std::strlen(w.GetLineRing().lines[1]), 150u);
}

TEST_F(MessageWindowTest, RowsShownByHeight) {
    CMessageWindow& tall = Open(0);
    CMessageWindow& low = Open(1, 60);
    for (int i = 1; i <= 5; ++i) {
        Send(tall, Line(i), 1);
        Send(low, Line(i), 1);
    }
    EXPECT_EQ(tall.VisibleRows(), 12);
    EXPECT_EQ(tall.GetGrid()->GetCellText(11, 0), Line(5));
    EXPECT_EQ(tall.GetGrid()->GetCellText(7, 0), Line(1));
    EXPECT_EQ(tall.GetGrid()->GetCellText(6, 0), "");
    EXPECT_EQ(low.VisibleRows(), 2);
    EXPECT_EQ(low.GetGrid()->GetCellText(1, 0), Line(5));
    EXPECT_EQ(low.GetGrid()->GetCellText(0, 0), Line(4));
    EXPECT_EQ(low.GetShownLines().size(), 2u);
    // Two lines of one record, separated by a newline.
    Send(tall, Line(6) + "\n" + Line(7), 2);
    EXPECT_EQ(tall.GetGrid()->GetCellText(11, 0), Line(7));
    EXPECT_EQ(tall.GetGrid()->GetCellText(10, 0), Line(6));
    // Made low, the pane shows its two newest lines and no row keeps an older one.
    tall.MoveWindow(0, 0, 1280, 60);
    ASSERT_EQ(tall.VisibleRows(), 2);
    EXPECT_EQ(tall.GetGrid()->GetCellText(1, 0), Line(7));
    EXPECT_EQ(tall.GetGrid()->GetCellText(0, 0), Line(6));
    for (int r = 2; r < 12; ++r) EXPECT_EQ(tall.GetGrid()->GetCellText(r, 0), "") << r;
}

TEST_F(MessageWindowTest, DuringTheDownloadLinesAreHeldAndTheBannerStays) {
    CMessageWindow& w = Open(0);
    Send(w, Line(1), 1);
    g_MsgDownloadActive.store(1);
    w.ShowDownloadBanner("CD - Message Area Download In Progress", 1);
    Send(w, Line(2), 1);
    EXPECT_EQ(w.GetLineRing().count, 2);
    EXPECT_EQ(w.GetGrid()->GetCellText(0, 0), "CD - Message Area Download In Progress");
    EXPECT_EQ(w.GetGrid()->GetCellAlignment(0, 0), 6);
    EXPECT_EQ(w.GetGrid()->GetCellText(11, 0), "");
    Save(w, "message_window_download.png");
    g_MsgDownloadActive.store(0);
    w.ShowRingAgain();
    EXPECT_EQ(w.GetGrid()->GetCellAlignment(0, 0), 0);
    EXPECT_EQ(w.GetGrid()->GetCellText(11, 0), Line(2));
    EXPECT_EQ(w.GetGrid()->GetCellText(0, 0), "");  // the banner's row, which no line fills
}

TEST_F(MessageWindowTest, ExportWritesTheShownLinesOldestFirst) {
    testsupport::TempFolder folder{"msgexport"};
    CMessageWindow& w = Open(0);
    for (int i = 1; i <= 5; ++i) Send(w, Line(i), 1);
    platform::SetDriveMap({{'E', folder.path}, {'P', "/proc"}});
    const std::string path = folder.path + "/export.txt";
    platform::fw::CommonDialogAnswer ok;
    ok.ok = true;
    ok.path = "E:\\export.txt";
    platform::fw::CommonDialogService::Instance().PushAnswer(ok);
    w.OnMenuCommand(CMessageWindow::kExportFull);
    std::ifstream in(path);
    std::stringstream got;
    got << in.rdbuf();
    std::string want;
    for (int i = 1; i <= 5; ++i) want += Line(i) + "\r\n";  // a text file
    EXPECT_EQ(got.str(), want);
    const auto log = platform::fw::CommonDialogService::Instance().Log();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().fileName.find("MessageWindow DataExport.txt"), std::string::npos);

    // The newest row selected: only the newest line.
    w.GetGrid()->SelectRow(11);
    platform::fw::CommonDialogService::Instance().PushAnswer(ok);
    w.OnMenuCommand(CMessageWindow::kExportSelection);
    std::ifstream again(path);
    std::stringstream one;
    one << again.rdbuf();
    EXPECT_EQ(one.str(), Line(5) + "\r\n");

    // A file that cannot be opened.
    ok.path = "P:\\export.txt";  // no file can be made there, not even by root
    platform::fw::CommonDialogService::Instance().PushAnswer(ok);
    w.OnMenuCommand(CMessageWindow::kExportFull);
    const auto boxes = platform::MessageBoxService::Instance().Log();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "ERROR ! File Could not be opened for Saving Messages ");
    platform::ResetDriveMap();
}

TEST_F(MessageWindowTest, PicturesOfBothPanes) {
    CMessageWindow& first = Open(0);
    CMessageWindow& second = Open(1);
    for (int i = 1; i <= 12; ++i) Send(first, Line(i) + "  Market is now open.", 1);
    for (int i = 1; i <= 4; ++i) Send(second, Line(i) + "  ORDER CONFIRMED", 1);
    auto full = Save(first, "message_window_panes.png");
    auto four = Save(second, "message_window_panes_second.png");
    ASSERT_TRUE(full && four);
    // The full pane shows a line in each of its twelve rows; the other its
    // four lines in the bottom rows and nothing above them.
    for (int row = 0; row < 12; ++row) {
        EXPECT_GT(Ink(*full, first, row), kLineInk) << "row " << row;
        if (row < 8)
            EXPECT_EQ(Ink(*four, second, row), 0) << "row " << row;
        else
            EXPECT_GT(Ink(*four, second, row), kLineInk) << "row " << row;
    }
    // The newest line ("line 12", at 10:05:22) is longer and darker than the
    // oldest ("line 1", at 10:05:11): the rows show their own lines.
    EXPECT_GT(Ink(*full, first, 11), Ink(*full, first, 0));
}

// The market watch as the message window asks it for its contract.
class FakeMarketWatch : public CMDIChildView {
public:
    int GetSelection(OT_INIT_INFO* info) override {
        std::strcpy(info->symbol, "USDINR");
        info->source = 7;
        return 1;
    }
};

TEST_F(MessageWindowTest, FrameDefaultsColoursAndTheMarketWatchSelection) {
    CMessageWindow& w = Open(0);
    CMDIChild frame;  // its record only
    w.m_pFrame = &frame;
    w.InitFrameDefaults();
    const FRAME_STATE& st = frame.GetState();
    EXPECT_EQ(st.rect.top, 800 - 36);  // the bottom strip of the screen
    EXPECT_EQ(st.rect.bottom, 800);
    EXPECT_EQ(st.min_height, 36);
    EXPECT_EQ(st.max_height, 36);
    EXPECT_EQ(st.max_width, 1280);
    EXPECT_EQ(st.view_mode, 3);
    EXPECT_EQ(st.tab_mode, 3);
    EXPECT_EQ(st.zorder_level, 50);
    w.m_pFrame = nullptr;

    // The colour code's record, then its notice.
    EXPECT_EQ(w.m_crTabText, RGB(255, 255, 255));
    w.SetColourRecord(COLOR_MESSAGE{RGB(0, 0, 128), RGB(255, 255, 0)});
    w.SendMessage(WM_COLOURS_CHANGED, 0, 0);
    EXPECT_EQ(w.GetGrid()->GetDefaultBackColour(), RGB(0, 0, 128));
    EXPECT_EQ(w.m_crTabBack, RGB(0, 0, 128));

    // No market watch shown: the record stays as it is.
    OT_INIT_INFO info{};
    EXPECT_EQ(w.GetSelection(&info), 1);
    EXPECT_EQ(info.source, 0);
    FakeMarketWatch watch;
    watch.CreateEx(0, AfxRegisterWndClass(0), "Market Watch", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    session.g_WindowList.Register(kKindMarketWatch, &watch, GetCurrentThreadId());
    session.SetSharedFocusFlag(0);
    EXPECT_EQ(w.GetSelection(&info), 1);
    EXPECT_STREQ(info.symbol, "USDINR");
    EXPECT_EQ(info.source, 18);
    EXPECT_EQ(session.GetSharedFocusFlag(), 1);
    session.g_WindowList.Unregister(kKindMarketWatch, &watch);
    watch.DestroyWindow();
}

// The pane's System Configuration command opens the shell's window over the
// main frame.
TEST_F(MessageWindowTest, SystemConfigurationOpensOverTheMainFrame) {
    CMessageWindow& w = Open(0);
    CWnd frame;
    session.SetMainFrame(&frame);
    std::vector<std::pair<CWnd*, int>> shown;
    shell::Hooks saved = shell::GetHooks();
    shell::GetHooks().showSystemConfiguration = [&](CWnd* parent, int page) { shown.emplace_back(parent, page); };
    w.OnMenuCommand(CMessageWindow::kSysConfig);
    shell::GetHooks() = saved;
    session.SetMainFrame(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, &frame);
    EXPECT_EQ(shown[0].second, 0);
}

}  // namespace
