// The frame layout and the default hit test, and the caption buttons' commands.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include <vector>

#include "platform/window/NonClient.h"

using wintest::kDefault;
using wintest::MakeWindow;

namespace {

struct HitCase {
    POINT pt;  // window coordinates of a 300 x 200 window at (100, 100)
    LRESULT code;
};
// WS_OVERLAPPEDWINDOW: 4-pixel sizing frame, 19-pixel caption (buttons 15 wide).
const HitCase kHits[] = {
    {{150, 100}, HTCLIENT},
    {{150, 10}, HTCAPTION},
    {{291, 8}, HTCLOSE},      // 279..294
    {{270, 8}, HTMAXBUTTON},  // 262..277
    {{250, 8}, HTMINBUTTON},  // 247..262
    {{8, 8}, HTSYSMENU},
    {{0, 100}, HTLEFT},
    {{299, 100}, HTRIGHT},
    {{150, 0}, HTTOP},
    {{150, 199}, HTBOTTOM},
    {{0, 0}, HTTOPLEFT},
    {{299, 199}, HTBOTTOMRIGHT},
    {{2, 195}, HTBOTTOMLEFT},
    {{296, 3}, HTTOPRIGHT},
    {{-1, 50}, HTNOWHERE},
};

TEST(NonClient, HitTestFindsEachPartOfASizableFrame) {
    HWND w = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, WS_OVERLAPPEDWINDOW, nullptr,
                        RECT{100, 100, 400, 300});
    for (const auto& c : kHits) {
        const LPARAM at = MAKELPARAM(static_cast<WORD>(100 + c.pt.x), static_cast<WORD>(100 + c.pt.y));
        EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, at), c.code) << c.pt.x << "," << c.pt.y;
    }
    platform::NonClientParts p{};
    ASSERT_TRUE(platform::GetNonClientParts(w, &p));
    EXPECT_EQ(p.frame, 4);
    EXPECT_TRUE(p.sizable);
    EXPECT_EQ(p.client.top, 23);
    DestroyWindow(w);
}

TEST(NonClient, FixedFramesScrollBarsAndMenuBar) {
    // A top-level window's id argument is its menu: any non-null value gives a menu bar.
    HWND w = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; },
                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VSCROLL, nullptr, RECT{0, 0, 200, 100}, 0, 1);
    ASSERT_TRUE(w);
    platform::NonClientParts p{};
    ASSERT_TRUE(platform::GetNonClientParts(w, &p));
    EXPECT_FALSE(p.sizable);
    EXPECT_EQ(p.frame, 3);
    EXPECT_EQ(p.menuBar.top, 22);
    EXPECT_EQ(p.client.top, 41);
    EXPECT_EQ(p.vScroll.right - p.vScroll.left, 17);
    EXPECT_EQ(p.maxButton.right, 0);  // no maximise box
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(1, 50)), HTBORDER);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(100, 30)), HTMENU);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(190, 60)), HTVSCROLL);
    DestroyWindow(w);
}

TEST(NonClient, CaptionButtonsBecomeSystemCommands) {
    bool closed = false;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_CLOSE) {
            closed = true;
            return 0;  // keep the window
        }
        return kDefault;
    }, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{0, 0, 300, 200});
    auto drain = [] {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    };
    SendMessage(w, WM_NCLBUTTONUP, HTMAXBUTTON, 0);
    drain();
    EXPECT_TRUE(IsZoomed(w));
    SendMessage(w, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    drain();
    EXPECT_FALSE(IsZoomed(w));
    SendMessage(w, WM_NCLBUTTONUP, HTMINBUTTON, 0);
    drain();
    EXPECT_TRUE(IsIconic(w));
    SendMessage(w, WM_NCLBUTTONUP, HTCLOSE, 0);
    drain();
    EXPECT_TRUE(closed);
    DestroyWindow(w);
}

}  // namespace

namespace {

struct DragLog {
    std::vector<UINT> messages;
    UINT lastSide = 0;
    int minWidth = 0;
};
DragLog* g_drag = nullptr;

LRESULT DragProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENTERSIZEMOVE || msg == WM_EXITSIZEMOVE || msg == WM_MOVING || msg == WM_SIZING)
        g_drag->messages.push_back(msg);
    if (msg == WM_SIZING) {
        g_drag->lastSide = static_cast<UINT>(wParam);
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (r->right - r->left < g_drag->minWidth) r->left = r->right - g_drag->minWidth;  // the handler's bound
    }
    return kDefault;
}

// Queues the pointer's moves (client coordinates of the window as it stands)
// and the release, then presses on `hit` at `at` (screen).
void Drag(HWND w, UINT hit, POINT at, POINT to, bool escape = false) {
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    PostMessage(w, WM_MOUSEMOVE, 0x0001 /* the left button */,
                MAKELPARAM(static_cast<WORD>(to.x - origin.x), static_cast<WORD>(to.y - origin.y)));
    if (escape) PostMessage(w, WM_KEYDOWN, 0x1B, 1);
    else PostMessage(w, WM_LBUTTONUP, 0, 0);
    SendMessage(w, WM_NCLBUTTONDOWN, hit, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

}  // namespace

TEST(NonClient, CaptionAndBorderPressesMoveAndSizeThroughTheWindowsHandlers) {
    DragLog log;
    g_drag = &log;
    HWND w = MakeWindow(DragProc, WS_OVERLAPPEDWINDOW, nullptr, RECT{100, 100, 400, 300});
    Drag(w, HTCAPTION, POINT{250, 110}, POINT{280, 150});
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 140);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(log.messages, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_MOVING, WM_EXITSIZEMOVE}));
    EXPECT_EQ(GetCapture(), nullptr);

    log.messages.clear();
    log.minWidth = 250;
    Drag(w, HTLEFT, POINT{130, 200}, POINT{230, 200});  // would be 200 wide
    GetWindowRect(w, &r);
    EXPECT_EQ(log.lastSide, static_cast<UINT>(WMSZ_LEFT));
    EXPECT_EQ(r.right, 430);
    EXPECT_EQ(r.right - r.left, 250);

    // Esc puts the window back where the drag began.
    Drag(w, HTBOTTOMRIGHT, POINT{429, 339}, POINT{500, 400}, true);
    RECT after{};
    GetWindowRect(w, &after);
    EXPECT_EQ(after.left, r.left);
    EXPECT_EQ(after.right, r.right);
    EXPECT_EQ(after.bottom, r.bottom);
    DestroyWindow(w);
    g_drag = nullptr;
}
