// The MDI tests' fixtures: the headless display, a session, a fake of the
// shell's services, a test main frame with its MDI client, a view class that
// records every hook it is called with, and frames opened as the window
// factory opens them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "app/CAppSession.h"
#include "common/WndCreateInfo.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "platform/window/MessageBox.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"

namespace mditest {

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
    std::unique_ptr<CAppSession> session;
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
