#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/CAppSession.h"
#include "common/CFocusFrame.h"
#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"

namespace {

class TestFrame : public CWnd, public CFocusFrame {
public:
    TestFrame() {
        CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr);
    }
    uint8_t GetViewMode() const override { return viewMode; }
    uint8_t GetFocusReturn() const override { return focusReturn; }
    void FocusActiveView() override {
        ++focused;
        ::SetFocus(m_hWnd);
    }
    uint8_t viewMode = 0;
    uint8_t focusReturn = 2;
    int focused = 0;
};

class FocusHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr);
        session.SetMainFrame(&main);
        session.m_FocusHistoryRecording = 1;
        for (auto& f : frames) f = std::make_unique<TestFrame>();
    }
    HWND H(int i) { return frames[static_cast<size_t>(i)]->GetSafeHwnd(); }
    TestFrame& F(int i) { return *frames[static_cast<size_t>(i)]; }

    CAppSession session;
    CWnd main;
    std::unique_ptr<TestFrame> frames[4];
};

TEST_F(FocusHistoryTest, HidingTheOnlyVisibleFrameFocusesTheMainWindow) {
    session.AddToFocusHistory(H(0));
    session.RestoreFocusAfterHide(H(0));
    EXPECT_TRUE(session.GetFocusHistory().empty());
    EXPECT_EQ(GetFocus(), main.GetSafeHwnd());
}

TEST_F(FocusHistoryTest, TheFrameShownBeforeGetsTheFocusBack) {
    for (int i = 0; i < 3; ++i) session.AddToFocusHistory(H(i));
    session.RestoreFocusAfterHide(H(2));
    EXPECT_EQ(F(1).focused, 1);
    EXPECT_EQ(F(0).focused, 0);
    EXPECT_EQ(session.GetFocusHistory(), (std::vector<HWND>{H(0), H(1), H(1)}));
}

TEST_F(FocusHistoryTest, FramesNoLongerVisibleAreDroppedOnTheWay) {
    for (int i = 0; i < 3; ++i) session.AddToFocusHistory(H(i));
    F(1).ShowWindow(SW_HIDE);
    session.RestoreFocusAfterHide(H(2));
    EXPECT_EQ(F(0).focused, 1);
    EXPECT_EQ(session.GetFocusHistory(), (std::vector<HWND>{H(0), H(0)}));
}

TEST_F(FocusHistoryTest, AFrameThatHandsTheFocusOnSendsItToTheMarketWatch) {
    CWnd view;  // the market watch's view inside frame 3
    view.CreateEx(0, AfxRegisterWndClass(0), "mw", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, H(3), nullptr);
    session.g_WindowList.Register(kKindMarketWatch, &view, GetCurrentThreadId(), 1);
    session.AddToFocusHistory(H(0));
    session.AddToFocusHistory(H(1));
    F(0).focusReturn = 1;
    session.RestoreFocusAfterHide(H(1));
    EXPECT_EQ(F(3).focused, 1);
    EXPECT_EQ(F(0).focused, 0);
    EXPECT_EQ(session.GetFocusHistory(), (std::vector<HWND>{H(0), H(3)}));
    session.g_WindowList.Unregister(kKindMarketWatch, &view);
}

TEST_F(FocusHistoryTest, AFrameInAViewModeFocusesTheMainWindowAndKeepsTheHistory) {
    session.AddToFocusHistory(H(0));
    session.AddToFocusHistory(H(1));
    F(1).viewMode = 2;
    session.RestoreFocusAfterHide(H(1));
    EXPECT_EQ(GetFocus(), main.GetSafeHwnd());
    EXPECT_EQ(F(0).focused, 0);
    EXPECT_EQ(session.GetFocusHistory().size(), 2u);
}

TEST_F(FocusHistoryTest, NothingIsRecordedWhileRecordingIsOff) {
    session.m_FocusHistoryRecording = 0;
    session.AddToFocusHistory(H(0));
    EXPECT_TRUE(session.GetFocusHistory().empty());
}

}  // namespace
