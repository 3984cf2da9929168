#include "DisplayFixture.h"
#include "platform/display/Input.h"
#include "platform/window/Clock.h"

using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

using Mouse = DisplayTest;

TEST_F(Mouse, ClicksGoToTheWindowUnderThePointInClientCoordinates) {
    HWND back = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, RGB(255, 255, 255));
    HWND child = Make(WS_CHILD | WS_VISIBLE, 50, 50, 50, 50, RGB(255, 0, 0), back);
    PumpAll();
    ClearLog();
    InjectMouseButton(MouseButton::kLeft, true, 160, 170);
    InjectMouseButton(MouseButton::kLeft, false, 160, 170);
    PumpUntil([&] { return !Messages(child, WM_LBUTTONUP, WM_LBUTTONUP).empty(); });
    auto downs = Messages(nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lp), 10);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lp), 20);
    EXPECT_EQ(downs[0].wp & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(GetActiveWindow(), back);
}

TEST_F(Mouse, TransparentHitTestPassesToTheWindowBelow) {
    HWND lower = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, RGB(255, 255, 255));
    HWND upper = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, RGB(0, 0, 0));
    PumpAll();
    ClearLog();
    transparentWnd = upper;
    InjectMouseButton(MouseButton::kRight, true, 30, 30);
    PumpUntil([&] { return !Messages(lower, WM_RBUTTONDOWN, WM_RBUTTONDOWN).empty(); });
    EXPECT_EQ(Messages(lower, WM_RBUTTONDOWN, WM_RBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(Messages(upper, WM_RBUTTONDOWN, WM_RBUTTONDOWN).empty());
    InjectMouseButton(MouseButton::kRight, false, 30, 30);
}

TEST_F(Mouse, DoubleClicksOnlyForClassesThatAsk) {
    platform::TestClock clock;
    platform::SetClock(&clock);
    HWND dbl = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, RGB(255, 255, 255), nullptr, kDblClass);
    HWND plain = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, RGB(255, 255, 255));
    PumpAll();
    ClearLog();
    auto click = [](int x, int y) {
        InjectMouseButton(MouseButton::kLeft, true, x, y);
        InjectMouseButton(MouseButton::kLeft, false, x, y);
    };
    click(10, 10);
    clock.Advance(100);
    click(11, 10);
    click(210, 10);
    clock.Advance(100);
    click(210, 10);
    clock.Advance(100);
    click(10, 10);
    clock.Advance(1000);
    click(10, 10);  // too late for a double click
    PumpUntil([&] { return Messages(nullptr, WM_LBUTTONUP, WM_LBUTTONUP).size() == 6; });
    EXPECT_EQ(Messages(dbl, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(Messages(dbl, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), 3u);
    EXPECT_EQ(Messages(plain, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), 2u);
    EXPECT_TRUE(Messages(plain, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK).empty());
    platform::SetClock(nullptr);
}

TEST_F(Mouse, LeaveHoverCaptureAndClip) {
    platform::TestClock clock;
    platform::SetClock(&clock);
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, RGB(255, 255, 255));
    HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, RGB(255, 255, 255));
    PumpAll();
    InjectMouseMove(50, 50);
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE | TME_HOVER, a, 300};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    ClearLog();
    clock.Advance(400);
    PumpUntil([&] { return !Messages(a, WM_MOUSEHOVER, WM_MOUSEHOVER).empty(); });
    EXPECT_EQ(Messages(a, WM_MOUSEHOVER, WM_MOUSEHOVER).size(), 1u);
    InjectMouseMove(250, 50);
    PumpUntil([&] { return !Messages(a, WM_MOUSELEAVE, WM_MOUSELEAVE).empty(); });
    EXPECT_EQ(Messages(a, WM_MOUSELEAVE, WM_MOUSELEAVE).size(), 1u);
    EXPECT_FALSE(Messages(b, WM_MOUSEMOVE, WM_MOUSEMOVE).empty());

    // With capture every move goes to the capturing window, in its coordinates.
    SetCapture(a);
    ClearLog();
    InjectMouseMove(260, 40);
    PumpUntil([&] { return !Messages(a, WM_MOUSEMOVE, WM_MOUSEMOVE).empty(); });
    auto moves = Messages(a, WM_MOUSEMOVE, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lp), 260);
    EXPECT_TRUE(Messages(b, WM_MOUSEMOVE, WM_MOUSEMOVE).empty());
    ReleaseCapture();

    RECT box{10, 10, 50, 50};
    ClipCursor(&box);
    InjectMouseMove(500, 5);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 49);
    EXPECT_EQ(p.y, 10);
    ClipCursor(nullptr);
    platform::SetClock(nullptr);
}

TEST_F(Mouse, FramePartsGiveNonClientMessages) {
    HWND frame = CreateWindowEx(0, kClass, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
    PumpAll();
    ClearLog();
    RECT wr;
    GetWindowRect(frame, &wr);
    POINT client{0, 0};
    ClientToScreen(frame, &client);
    int capY = (wr.top + client.y) / 2;  // half way down the caption
    InjectMouseButton(MouseButton::kLeft, true, wr.left + 40, capY);
    InjectMouseButton(MouseButton::kLeft, false, wr.left + 40, capY);
    InjectMouseButton(MouseButton::kLeft, true, wr.left + 1, wr.top + 100);
    InjectMouseButton(MouseButton::kLeft, false, wr.left + 1, wr.top + 100);
    PumpUntil([&] { return Messages(frame, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN).size() == 2; });
    auto nc = Messages(frame, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN);
    ASSERT_EQ(nc.size(), 2u);
    EXPECT_EQ(static_cast<LRESULT>(nc[0].wp), HTCAPTION);
    EXPECT_EQ(static_cast<LRESULT>(nc[1].wp), HTLEFT);
    EXPECT_EQ(GET_X_LPARAM(nc[0].lp), wr.left + 40);  // screen coordinates
    EXPECT_TRUE(Messages(frame, WM_LBUTTONDOWN, WM_LBUTTONDOWN).empty());
}
