// The MDI tests' fixtures: the headless display, a stand-in for the session
// (its window registry, focus history, z-order levels and scales, reached by
// the frames through the services' link), a fake of the shell's services, a
// test main frame with its MDI client, a view class that records every hook
// it is called with, and frames opened as the window factory opens them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "common/WindowKinds.h"
#include "common/WndCreateInfo.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "platform/window/MessageBox.h"
#include "runtime/tests/FakeSessionLink.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"

namespace mditest {

// The registry as the session keeps it: per kind a fixed number of entries
// (two for the message window, market by price and the asset window with
// the index window, five for the market watch, one for the rest), filled at
// the first hole and closed up as a window is taken out.
class FakeWindowList {
public:
    static int Capacity(int kind) {
        if (kind < 0 || kind >= kWindowKindCount) return 0;
        if (kind == kKindMessageWindow || kind == kKindMBP || kind == kKindAssetWindow) return 2;
        return kind == kKindMarketWatch ? 5 : 1;
    }
    int Register(int kind, CWnd* window, DWORD threadId, int shown = 1);
    bool Unregister(int kind, CWnd* window);
    bool ClearEntry(int kind, int index);
    void SetCount(int kind, int count);
    int Count(int kind) const;
    bool GetEntry(int kind, int index, TASK_INFO& out) const;
    CWnd* GetWindow(int kind, int index) const;
    // The handle the entry's window had when it was entered, as the session keeps it.
    HWND GetHandle(int kind, int index) const;
    bool SetFreeFlag(int kind, int index, int flag);
    std::vector<TASK_INFO> Entries(int kind) const;

private:
    // Views register on their own UI threads: every operation takes the lock.
    std::vector<TASK_INFO>& List(int kind);
    const std::vector<TASK_INFO>* Find(int kind, int index) const;
    mutable std::recursive_mutex lock;
    std::map<int, std::vector<TASK_INFO>> lists;
    std::map<int, int> counts;
    std::map<const CWnd*, HWND> handles;  // read on the registering thread
};

// The session as the frames see it: the registry, the focus history with
// its recording switch, the shared focus flag, the z-order levels and the
// screen and theme scales, under the names the session gives them.
class FakeShellSession : public FakeSessionLink {
public:
    FakeWindowList g_WindowList;
    std::vector<HWND> m_FocusHistory;
    int m_FocusHistoryRecording = 0;
    int m_SharedFocusFlag = 1;
    std::vector<WNDZORDER> m_ZOrderList;
    float m_ScreenScaleX = 1.0f, m_ScreenScaleY = 1.0f;
    float m_ThemeScaleX = 1.0f, m_ThemeScaleY = 1.0f;
    RECT m_DefaultWindowRect{};

    // The factors and default rectangle of a screen, as the session works them out.
    void ComputeScreenScale(int width, int height);
    void SetMainFrame(CWnd* frame) { mainFrame = frame; }
    int GetSharedFocusFlag() const { return m_SharedFocusFlag; }

    int RegisterWindow(int kind, CWnd* window, DWORD threadId, int shown) override {
        return g_WindowList.Register(kind, window, threadId, shown);
    }
    bool UnregisterWindow(int kind, CWnd* window) override { return g_WindowList.Unregister(kind, window); }
    int GetRegistryCapacity(int kind) const override { return FakeWindowList::Capacity(kind); }
    int GetWindowCount(int kind) const override { return g_WindowList.Count(kind); }
    CWnd* GetRegisteredWindow(int kind, int index) const override { return g_WindowList.GetWindow(kind, index); }
    HWND GetRegisteredWindowHandle(int kind, int index) const override { return g_WindowList.GetHandle(kind, index); }
    bool GetRegistryEntry(int kind, int index, TASK_INFO& out) const override {
        return g_WindowList.GetEntry(kind, index, out);
    }
    std::vector<TASK_INFO> GetRegisteredEntries(int kind) const override { return g_WindowList.Entries(kind); }
    bool SetRegistryFreeFlag(int kind, int index, int flag) override { return g_WindowList.SetFreeFlag(kind, index, flag); }
    void AddToFocusHistory(HWND frame) override {
        if (m_FocusHistoryRecording == 1 && frame) m_FocusHistory.push_back(frame);
    }
    const std::vector<HWND>& GetFocusHistory() const override { return m_FocusHistory; }
    // The frame shown before takes the focus (and re-enters the history);
    // the hidden frame leaves the history. With none, the main frame.
    void RestoreFocusAfterHide(HWND frame) override;
    void FocusMainWindow() override;
    int SetSharedFocusFlag(int value) override { return std::exchange(m_SharedFocusFlag, value); }
    void UpdateZOrder(CWnd* frame, uint8_t level) override;
    void RemoveFromZOrder(CWnd* frame) override;
    const std::vector<WNDZORDER>& GetZOrderList() const override { return m_ZOrderList; }
    void GetScreenFactors(float& x, float& y) const override {
        x = m_ScreenScaleX;
        y = m_ScreenScaleY;
    }
    void GetThemeFactors(float& x, float& y) const override {
        x = m_ThemeScaleX;
        y = m_ThemeScaleY;
    }
    RECT GetDefaultWindowRect() const override { return m_DefaultWindowRect; }
};

class ShellFake : public uitest::FakeUiServices {
public:
    int IsLoggedOn() override { return loggedOn; }
    int GetMainBarHeight() override { return barHeight; }
    bool IsMainToolBarShown() override { return toolBarShown; }
    int GetMainToolBarHeight() override { return barHeight + 2; }
    bool MainFrameHasMenu() override { return hasMenu; }
    void PlaceMessageWindow(CWnd* frame) override { placed.push_back(frame); }
    int GetStandardView() override { return standardView; }
    int GetPreviousView() override { return previousView; }
    int GetResetView() override { return resetView; }
    int GetLayoutFlag() override { return layoutFlag; }
    RECT GetMarketWatchRect() override { return marketWatchRect; }
    RECT GetAssetRect() override { return assetRect; }
    void SetMarketWatchReturnFlag(int flag) override { marketWatchReturn = flag; }

    int loggedOn = 0;
    int barHeight = 26;
    bool toolBarShown = true;
    bool hasMenu = true;
    std::vector<CWnd*> placed;
    int standardView = 1, previousView = 1, resetView = 0, layoutFlag = 0;
    RECT marketWatchRect{0, 0, 0, 0};
    RECT assetRect{0, 0, 0, 0};
    int marketWatchReturn = 0;
};

// A view that records its hooks. The kind and the defaults come from the
// test, since the frame makes views by their class alone.
class TestView : public CMDIChildView {
    DECLARE_DYNCREATE(TestView)
public:
    static int s_kind;
    static std::function<void(CMDIChild&)> s_defaults;
    TestView();

    int SetPaneTitle(const std::string& title) override;
    void SetFocusFlag(int value) override;
    int ShowView(int request, int extra) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    uint16_t SaveWindowState(BYTE** blob) override;
    int RestoreSettings() override;
    int StoreSettings(int unused) override;
    int GetWindowKind() override;
    void SyncFrameScrollBar() override;
    void OnControlEnter(int id, LPARAM value) override;
    void OnNavigationKey(int id) override;
    void OnControlKey(int id, int key, LPARAM value) override;
    void OnDefaultAction() override;
    void OnEscape() override;
    void OnArrowKey(int id) override;
    void OnControlClick(int keyFlags, int x, int y) override;
    void OnClick(int x, int y) override;

    std::vector<std::string> calls;
    int acceptTitle = 1;
    void Note(const std::string& s) { calls.push_back(s); }
};

struct MdiTest : ::testing::Test {
    static void SetUpTestSuite();
    std::unique_ptr<FakeShellSession> session;
    ShellFake shell;
    CMDIFrameWnd* main = nullptr;

    void SetUp() override;
    void TearDown() override;

    // A frame as the window factory opens it: the record, then the window.
    CMDIChild* Open(int kind, CRect rect = CRect(10, 10, 310, 210), int slot = 0,
                    DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                    const CRuntimeClass* cls = RUNTIME_CLASS(TestView));
    static TestView* ViewOf(CMDIChild* f) { return dynamic_cast<TestView*>(f->GetView()); }
    // The frame's rectangle in the MDI client.
    CRect InClient(CMDIChild* f) const;
    TASK_INFO Entry(int kind, int index) const;
};

// Saves the window as it is composed to the test output and compares it with
// the picture in golden/ (VRAN_UPDATE_GOLDEN=1 writes that picture anew).
// Returns the pixels that differ by more than a shade; -1 when unreadable.
// A null window takes the whole screen.
long SaveAndCompare(HWND hwnd, const std::string& name);

}  // namespace mditest
