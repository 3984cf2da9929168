// Window and client rectangles with the frame, moves and sizes with their
// messages, z-order among siblings, show states and style-driven frames.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"

using wintest::kDefault;
using wintest::MakeWindow;

namespace {

bool Eq(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct FrameCase {
    DWORD style;
    DWORD exStyle;
    RECT client;  // for a 300 x 200 window
};
const FrameCase kFrames[] = {
    {WS_POPUP, 0, {0, 0, 300, 200}},
    {WS_POPUP | WS_BORDER, 0, {0, 0, 298, 198}},
    {WS_OVERLAPPEDWINDOW, 0, {0, 0, 292, 173}},             // 4-pixel sizing frame, 19-pixel caption
    {WS_POPUP | WS_CAPTION, 0, {0, 0, 294, 175}},           // 3-pixel dialog frame
    {WS_POPUP, WS_EX_CLIENTEDGE, {0, 0, 296, 196}},
    {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 283, 183}},
};

TEST(Geometry, ClientAreaFollowsTheFrameStyles) {
    for (const auto& c : kFrames) {
        HWND w = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, c.style, nullptr,
                            RECT{10, 20, 310, 220}, c.exStyle);
        RECT wr{};
        RECT cr{};
        GetWindowRect(w, &wr);
        GetClientRect(w, &cr);
        EXPECT_TRUE(Eq(wr, RECT{10, 20, 310, 220})) << std::hex << c.style;
        EXPECT_TRUE(Eq(cr, c.client)) << std::hex << c.style << " " << cr.right << "x" << cr.bottom;
        // AdjustWindowRectEx is the inverse for frames without scroll bars.
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            RECT adj = c.client;
            AdjustWindowRectEx(&adj, c.style, FALSE, c.exStyle);
            EXPECT_EQ(adj.right - adj.left, 300);
            EXPECT_EQ(adj.bottom - adj.top, 200);
        }
        DestroyWindow(w);
    }
}

TEST(Geometry, ChildCoordinatesMapThroughTheParentsClientArea) {
    HWND frame = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, WS_OVERLAPPEDWINDOW, nullptr,
                            RECT{100, 50, 500, 350});
    HWND child = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, WS_CHILD | WS_BORDER, frame,
                            RECT{5, 6, 55, 46});
    RECT wr{};
    GetWindowRect(child, &wr);
    // Frame client origin is (104, 73): 4-pixel frame, 19-pixel caption.
    EXPECT_TRUE(Eq(wr, RECT{109, 79, 159, 119}));
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 80);
    ScreenToClient(frame, &p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 7);
    POINT q{1, 1};
    MapWindowPoints(child, frame, &q, 1);
    EXPECT_EQ(q.x, 7);
    EXPECT_EQ(q.y, 8);
    EXPECT_EQ(WindowFromPoint(POINT{110, 80}), nullptr);  // hidden windows are not hit
    ShowWindow(frame, SW_SHOW);
    ShowWindow(child, SW_SHOW);
    EXPECT_EQ(WindowFromPoint(POINT{110, 80}), child);
    EXPECT_EQ(WindowFromPoint(POINT{300, 300}), frame);
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT{6, 7}), child);
    DestroyWindow(frame);
}

TEST(Geometry, MoveAndSizeSendWmMoveAndWmSize) {
    std::vector<std::pair<UINT, LPARAM>> got;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM lp) -> LRESULT {
        if (msg == WM_SIZE || msg == WM_MOVE) got.emplace_back(msg, lp);
        return kDefault;
    }, WS_POPUP, nullptr, RECT{0, 0, 100, 100});
    got.clear();
    MoveWindow(w, 10, 20, 100, 100, TRUE);  // move only
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, WM_MOVE);
    EXPECT_EQ(got[0].second, MAKELPARAM(10, 20));
    got.clear();
    SetWindowPos(w, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, WM_SIZE);
    EXPECT_EQ(got[0].second, MAKELPARAM(40, 30));
    RECT wr{};
    GetWindowRect(w, &wr);
    EXPECT_TRUE(Eq(wr, RECT{10, 20, 50, 50}));
    got.clear();
    SetWindowPos(w, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);  // nothing changes
    EXPECT_TRUE(got.empty());
    DestroyWindow(w);
}

TEST(Geometry, ZOrderAmongSiblings) {
    HWND parent = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; });
    auto make = [&] { return MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, WS_CHILD, parent); };
    HWND a = make();
    HWND b = make();
    HWND c = make();
    auto order = [&] {
        std::vector<HWND> v;
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
        return v;
    };
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));  // creation order
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
    SetWindowPos(b, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
    EXPECT_EQ(GetWindow(c, GW_HWNDFIRST), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), c);
    DestroyWindow(parent);
}

TEST(Geometry, StyleChangeRecalculatesTheFrame) {
    std::vector<UINT> got;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_STYLECHANGING || msg == WM_STYLECHANGED || msg == WM_SIZE) got.push_back(msg);
        return kDefault;
    }, WS_POPUP, nullptr, RECT{0, 0, 100, 100});
    got.clear();
    const LONG_PTR old = SetWindowLongPtr(w, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VSCROLL));
    EXPECT_EQ(static_cast<DWORD>(old), WS_POPUP);
    RECT cr{};
    GetClientRect(w, &cr);
    EXPECT_EQ(cr.right, 100);  // not until the frame is recalculated
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    GetClientRect(w, &cr);
    EXPECT_EQ(cr.right, 83);
    EXPECT_EQ(got, (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED, WM_SIZE}));
    DestroyWindow(w);
}

TEST(Geometry, MaximiseMinimiseRestoreAndPlacement) {
    platform::SetScreenSize(1024, 768);
    std::vector<WPARAM> kinds;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        if (msg == WM_SIZE) kinds.push_back(wp);
        return kDefault;
    }, WS_POPUP, nullptr, RECT{10, 10, 210, 110});
    kinds.clear();
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_TRUE(IsWindowVisible(w));
    RECT wr{};
    GetWindowRect(w, &wr);
    EXPECT_TRUE(Eq(wr, RECT{0, 0, 1024, 768}));
    WINDOWPLACEMENT wp{};
    GetWindowPlacement(w, &wp);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_TRUE(Eq(wp.rcNormalPosition, RECT{10, 10, 210, 110}));
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    GetWindowRect(w, &wr);
    EXPECT_TRUE(Eq(wr, RECT{10, 10, 210, 110}));
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds[0], SIZE_MAXIMIZED);
    EXPECT_EQ(kinds[1], SIZE_RESTORED);
    EXPECT_EQ(kinds.back(), SIZE_MINIMIZED);
    ShowWindow(w, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(w));
    DestroyWindow(w);
    platform::SetScreenSize(1280, 1024);
}

TEST(Geometry, TextClassAndIds) {
    HWND parent = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; });
    HWND child = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, WS_CHILD, parent,
                            RECT{0, 0, 1, 1}, 0, 1001);
    EXPECT_TRUE(SetWindowText(child, "Thread Handler"));
    char buf[8];
    EXPECT_EQ(GetWindowText(child, buf, sizeof buf), 7);  // truncated, terminated
    EXPECT_STREQ(buf, "Thread ");
    EXPECT_EQ(GetWindowTextLength(child), 14);
    EXPECT_EQ(GetDlgCtrlID(child), 1001);
    EXPECT_EQ(GetDlgItem(parent, 1001), child);
    char cls[32];
    GetClassName(child, cls, sizeof cls);
    EXPECT_STREQ(cls, "WinTest");
    EXPECT_TRUE(IsChild(parent, child));
    EXPECT_FALSE(IsChild(child, parent));
    EXPECT_EQ(GetAncestor(child, GA_ROOT), parent);
    EXPECT_EQ(RegisterWindowMessage("x-test"), RegisterWindowMessage("X-TEST"));
    EXPECT_GE(RegisterWindowMessage("x-test"), kFirstRegisteredMessage);
    DestroyWindow(parent);
}

}  // namespace

namespace {

TEST(Classes, ClassAttributesChangeForEveryWindowOfTheClass) {
    static int brushA;
    static int brushB;
    LPCSTR cls = wintest::ClassWithBrush("WinTestClassLong", CS_DBLCLKS, reinterpret_cast<HBRUSH>(&brushA));
    HWND w1 = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, WS_POPUP, nullptr, RECT{0, 0, 1, 1},
                         0, 0, cls);
    HWND w2 = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, WS_POPUP, nullptr, RECT{0, 0, 1, 1},
                         0, 0, cls);
    EXPECT_EQ(SetClassLongPtr(w1, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(&brushB)),
              reinterpret_cast<ULONG_PTR>(&brushA));
    EXPECT_EQ(GetClassBackground(w2), reinterpret_cast<HBRUSH>(&brushB));
    EXPECT_EQ(GetClassLongPtr(w2, GCL_STYLE), static_cast<ULONG_PTR>(CS_DBLCLKS));
    EXPECT_EQ(GetClassLongPtr(nullptr, GCL_STYLE), 0u);
    DestroyWindow(w1);
    DestroyWindow(w2);
}

}  // namespace

TEST(Geometry, OnlyLayeredTopLevelWindowsTakeBlendingAttributes) {
    auto none = [](HWND, UINT, WPARAM, LPARAM) { return kDefault; };
    HWND plain = MakeWindow(none);
    EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 100, LWA_ALPHA));
    SetWindowLong(plain, GWL_EXSTYLE, GetWindowLong(plain, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
    ASSERT_TRUE(SetLayeredWindowAttributes(plain, RGB(1, 2, 3), 100, LWA_ALPHA | 0x100));
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(plain, &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(1, 2, 3));
    EXPECT_EQ(alpha, 100);
    EXPECT_EQ(flags, LWA_ALPHA);  // unknown bits are dropped
    HWND child = MakeWindow(none, WS_CHILD, plain, RECT{0, 0, 10, 10}, WS_EX_LAYERED);
    EXPECT_FALSE(SetLayeredWindowAttributes(child, 0, 100, LWA_ALPHA));
    EXPECT_FALSE(GetLayeredWindowAttributes(child, nullptr, &alpha, nullptr));
    DestroyWindow(plain);
}
