#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "platform/controls/KeyCodes.h"
#include "platform/window/Clock.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

using namespace ctltest;
namespace vk = platform::controls::vk;

namespace {

using testsupport::WindowText;

struct Fixture : ::testing::Test {
    ServicesScope scope;
    platform::TestClock clock;
    Fixture() { platform::SetClock(&clock); }
    ~Fixture() override { platform::SetClock(nullptr); }
    Parent parent{400, 300};
    std::vector<Note> Scrolls() const {
        std::vector<Note> s;
        for (const auto& n : parent.notes)
            if (n.msg == WM_HSCROLL || n.msg == WM_VSCROLL) s.push_back(n);
        return s;
    }
    void Advance(uint64_t ms) {
        clock.Advance(ms);
        testsupport::PumpPending();
    }
};

// --- Tooltips ------------------------------------------------------------------------------

struct ToolTipTest : Fixture {
    HWND tip = nullptr;
    HWND target = nullptr;
    int needText = 0;
    void SetUp() override {
        tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                             parent.hwnd(), nullptr, nullptr, nullptr);
        target = parent.Make(WC_STATIC, "", SS_NOTIFY, 50, 50, 100, 40, 5);
        parent.onNotify = [this](NMHDR* h) -> LRESULT {
            if (h->code == TTN_NEEDTEXT) {
                ++needText;
                auto* di = reinterpret_cast<NMTTDISPINFO*>(h);
                strcpy(di->szText, "from callback");
            }
            return 0;
        };
    }
    void TearDown() override { DestroyWindow(tip); }
    void Hover(HWND w, int x, int y) { SendMessage(w, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y))); }
};

TEST_F(ToolTipTest, WindowToolShowsAfterTheInitialDelayAndPops) {
    TOOLINFO ti{sizeof ti, TTF_IDISHWND | TTF_SUBCLASS, parent.hwnd(), reinterpret_cast<UINT_PTR>(target), {}, nullptr,
                const_cast<char*>("Last traded price"), 0, nullptr};
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 300);
    Hover(target, 10, 10);
    Advance(200);
    EXPECT_FALSE(IsWindowVisible(tip));
    Advance(150);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(WindowText(tip), "Last traded price");
    auto s = Render(tip);
    SavePng(*s, "tooltip");
    EXPECT_GT(CountColour(*s, RECT{0, 0, s->Width(), s->Height()}, GetSysColor(COLOR_INFOBK)), 50);
    EXPECT_GT(CountDark(*s, RECT{0, 0, s->Width(), s->Height()}), 30);
    SendMessage(target, WM_LBUTTONDOWN, 1, MAKELPARAM(10, 10));  // a click hides it
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ToolTipTest, RectangleToolWithCallbackText) {
    TOOLINFO ti{sizeof ti, TTF_SUBCLASS, parent.hwnd(), 9, {0, 0, 40, 40}, nullptr, LPSTR_TEXTCALLBACK, 0, nullptr};
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    Hover(parent.hwnd(), 100, 100);  // outside the rectangle
    Advance(1000);
    EXPECT_FALSE(IsWindowVisible(tip));
    Hover(parent.hwnd(), 10, 10);
    Advance(600);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(needText, 1);
    EXPECT_EQ(WindowText(tip), "from callback");
    Advance(5100);  // the automatic pop
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ToolTipTest, TrackingToolAtAnAbsolutePosition) {
    TOOLINFO ti{sizeof ti, TTF_TRACK | TTF_ABSOLUTE, parent.hwnd(), 3, {}, nullptr, const_cast<char*>("tracked"), 0,
                nullptr};
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessage(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(120, 80));
    SendMessage(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT r{};
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 80);
    Advance(20000);  // tracking tips stay until deactivated
    EXPECT_TRUE(IsWindowVisible(tip));
    SendMessage(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ToolTipTest, CentredTipSitsUnderTheTool) {
    TOOLINFO ti{sizeof ti, TTF_IDISHWND | TTF_SUBCLASS | TTF_CENTERTIP, parent.hwnd(),
                reinterpret_cast<UINT_PTR>(target), {}, nullptr, const_cast<char*>("centre"), 0, nullptr};
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    Hover(target, 3, 3);
    Advance(600);
    RECT tr{}, r{};
    GetWindowRect(target, &tr);
    GetWindowRect(tip, &r);
    EXPECT_NEAR((r.left + r.right) / 2, (tr.left + tr.right) / 2, 1);
    EXPECT_GE(r.top, tr.bottom);
}

TEST_F(ToolTipTest, BalloonRenders) {
    DestroyWindow(tip);
    tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_BALLOON, 0, 0, 0, 0, parent.hwnd(),
                         nullptr, nullptr, nullptr);
    TOOLINFO ti{sizeof ti, TTF_TRACK, parent.hwnd(), 4, {}, nullptr, const_cast<char*>("Balloon text"), 0, nullptr};
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessage(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    auto s = Render(tip);
    SavePng(*s, "balloon");
    EXPECT_EQ(s->Pixel(0, 0), GetSysColor(COLOR_WINDOW));  // a rounded corner
    EXPECT_GT(CountDark(*s, RECT{0, 0, s->Width(), s->Height()}), 30);
}

// --- Spin, slider, progress -------------------------------------------------------------------

TEST_F(Fixture, SpinStepsTheBuddyAndAsksFirst) {
    HWND edit = parent.Make(WC_EDIT, "", ES_NUMBER, 10, 10, 80, 20, 70);
    HWND spin = parent.Make(UPDOWN_CLASS, "", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 16,
                            20, 71);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY, 0, 0)), edit);
    RECT er{}, sr{};
    GetWindowRect(edit, &er);
    GetWindowRect(spin, &sr);
    EXPECT_EQ(sr.left, er.right);  // beside the buddy
    SendMessage(spin, UDM_SETRANGE32, 0, 1500);
    SendMessage(spin, UDM_SETPOS32, 0, 998);
    EXPECT_EQ(WindowText(edit), "998");
    Click(spin, 8, 2);   // up
    Click(spin, 8, 2);
    EXPECT_EQ(WindowText(edit), "1,000");
    Key(edit, vk::kDown);  // the buddy's arrow keys
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 999);
    bool refuse = true;
    parent.onNotify = [&](NMHDR* h) -> LRESULT { return h->code == UDN_DELTAPOS && refuse; };
    Click(spin, 8, 18);
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 999);
    std::vector<UINT> codes;
    for (auto& n : Scrolls()) codes.push_back(n.code);
    EXPECT_EQ(codes, (std::vector<UINT>{SB_THUMBPOSITION, SB_ENDSCROLL, SB_THUMBPOSITION, SB_ENDSCROLL,
                                        SB_THUMBPOSITION, SB_ENDSCROLL, SB_ENDSCROLL}));
    EXPECT_EQ(Scrolls()[2].pos, 1000);
}

TEST_F(Fixture, SpinRendersBothArrows) {
    HWND spin = parent.Make(UPDOWN_CLASS, "", 0, 0, 0, 16, 24, 74);
    auto s = Render(spin);
    SavePng(*s, "spin");
    EXPECT_GT(CountDark(*s, RECT{3, 2, 13, 11}), 4);   // up
    EXPECT_GT(CountDark(*s, RECT{3, 13, 13, 22}), 4);  // down
}

TEST_F(Fixture, SpinClampsOrWraps) {
    HWND spin = parent.Make(UPDOWN_CLASS, "", UDS_WRAP, 0, 0, 16, 20, 72);
    SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(3, 1));  // upper 3, lower 1
    SendMessage(spin, UDM_SETPOS, 0, MAKELPARAM(3, 0));
    Click(spin, 8, 2);
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(SendMessage(spin, UDM_GETPOS, 0, 0))), 1);
    HWND plain = parent.Make(UPDOWN_CLASS, "", 0, 20, 0, 16, 20, 73);
    SendMessage(plain, UDM_SETRANGE32, 0, 5);
    SendMessage(plain, UDM_SETPOS32, 0, 5);
    Click(plain, 8, 2);
    EXPECT_EQ(SendMessage(plain, UDM_GETPOS32, 0, 0), 5);
}

TEST_F(Fixture, SpinStopsRepeatingWhenItLosesTheMouse) {
    HWND spin = parent.Make(UPDOWN_CLASS, "", 0, 0, 0, 16, 20, 75);
    SendMessage(spin, UDM_SETRANGE32, 0, 100);
    SendMessage(spin, UDM_SETPOS32, 0, 10);
    SendMessage(spin, WM_LBUTTONDOWN, 1, MAKELPARAM(8, 2));
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 11);
    SetCapture(parent.hwnd());  // e.g. a message box the step brought up
    SendMessage(spin, WM_TIMER, 1, 0);
    SendMessage(spin, WM_TIMER, 1, 0);
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 11);
    ReleaseCapture();
}

TEST_F(Fixture, SliderKeysDragAndReleasedCapture) {
    HWND slider = parent.Make(TRACKBAR_CLASS, "", TBS_HORZ, 0, 0, 216, 30, 1120);
    SendMessage(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 200));
    SendMessage(slider, TBM_SETPOS, TRUE, 100);
    Key(slider, vk::kRight);
    EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 101);
    Key(slider, vk::kNext);
    EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 121);
    RECT thumb{};
    SendMessage(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int cx = (thumb.left + thumb.right) / 2, cy = (thumb.top + thumb.bottom) / 2;
    SendMessage(slider, WM_LBUTTONDOWN, 1, MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy)));
    SendMessage(slider, WM_MOUSEMOVE, 1, MAKELPARAM(static_cast<WORD>(cx + 50), static_cast<WORD>(cy)));
    SendMessage(slider, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(cx + 50), static_cast<WORD>(cy)));
    const LRESULT pos = SendMessage(slider, TBM_GETPOS, 0, 0);
    EXPECT_NEAR(pos, 171, 2);
    std::vector<UINT> codes;
    for (auto& n : parent.notes) codes.push_back(n.code);
    EXPECT_EQ(codes, (std::vector<UINT>{TB_LINEDOWN, TB_ENDTRACK, TB_PAGEDOWN, TB_ENDTRACK, TB_THUMBTRACK,
                                        TB_THUMBPOSITION, TB_ENDTRACK, NM_RELEASEDCAPTURE}));
    EXPECT_EQ(parent.notes.back().msg, static_cast<UINT>(WM_NOTIFY));
    EXPECT_EQ(parent.notes.back().id, 1120);
    auto s = Render(slider);
    SavePng(*s, "slider");
    EXPECT_GT(CountDark(*s, RECT{0, 0, 216, 30}), 50);  // channel, ticks, thumb edges
}

TEST_F(Fixture, SliderLetsGoOfTheThumbWhenItLosesTheMouse) {
    HWND slider = parent.Make(TRACKBAR_CLASS, "", TBS_HORZ, 0, 0, 216, 30, 1121);
    SendMessage(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 200));
    SendMessage(slider, TBM_SETPOS, TRUE, 100);
    RECT thumb{};
    SendMessage(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int cx = (thumb.left + thumb.right) / 2, cy = (thumb.top + thumb.bottom) / 2;
    SendMessage(slider, WM_LBUTTONDOWN, 1, MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy)));
    SetCapture(parent.hwnd());
    SendMessage(slider, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(cx + 50), static_cast<WORD>(cy)));
    EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 100);
    ReleaseCapture();
}

TEST_F(Fixture, ProgressStepsWrapAndRenders) {
    HWND bar = parent.Make(PROGRESS_CLASS, "", PBS_SMOOTH, 0, 0, 204, 20, 80);
    SendMessage(bar, PBM_SETRANGE32, 0, 50);
    SendMessage(bar, PBM_SETSTEP, 20, 0);
    SendMessage(bar, PBM_STEPIT, 0, 0);
    SendMessage(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 40);
    SendMessage(bar, PBM_STEPIT, 0, 0);  // past the end: round again
    EXPECT_LT(SendMessage(bar, PBM_GETPOS, 0, 0), 40);
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 25, 0), SendMessage(bar, PBM_GETPOS, 0, 0) == 25 ? 25 : SendMessage(bar, PBM_GETPOS, 0, 0));
    SendMessage(bar, PBM_SETPOS, 25, 0);
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 999, 0), 25);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 50);
    SendMessage(bar, PBM_SETPOS, 25, 0);
    auto s = Render(bar);
    SavePng(*s, "progress");
    const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(CountColour(*s, RECT{2, 2, 100, 18}, hl), 1000);  // the first half filled
    EXPECT_EQ(CountColour(*s, RECT{104, 2, 202, 18}, hl), 0);
}

// --- Scroll bars and scrolling ------------------------------------------------------------------

TEST_F(Fixture, ScrollBarControlEmitsEveryCode) {
    HWND sb = parent.Make(WC_SCROLLBAR, "", SBS_VERT, 0, 0, 16, 200, 90);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 10, 50, 0};
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 50);
    SendMessage(sb, WM_LBUTTONDOWN, 1, MAKELPARAM(8, 4));      // top arrow
    SendMessage(sb, WM_LBUTTONUP, 0, MAKELPARAM(8, 4));
    SendMessage(sb, WM_LBUTTONDOWN, 1, MAKELPARAM(8, 196));    // bottom arrow, held
    Advance(450);                                               // repeats
    SendMessage(sb, WM_LBUTTONUP, 0, MAKELPARAM(8, 196));
    SendMessage(sb, WM_LBUTTONDOWN, 1, MAKELPARAM(8, 20));     // page area above the thumb
    SendMessage(sb, WM_LBUTTONUP, 0, MAKELPARAM(8, 20));
    Key(sb, vk::kEnd);
    std::vector<UINT> codes;
    for (auto& n : Scrolls()) codes.push_back(n.code);
    const std::vector<UINT> want = {SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL,
                                    SB_PAGEUP, SB_ENDSCROLL, SB_BOTTOM, SB_ENDSCROLL};
    EXPECT_EQ(codes, want) << Describe(parent.notes);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 50);  // the owner moves the bar, not the bar itself
}

TEST_F(Fixture, ThumbTrackingReportsPositions) {
    HWND sb = parent.Make(WC_SCROLLBAR, "", SBS_HORZ, 0, 0, 216, 16, 91);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 100, 1, 0, 0};
    SetScrollInfo(sb, SB_CTL, &si, TRUE);
    SendMessage(sb, WM_LBUTTONDOWN, 1, MAKELPARAM(20, 8));  // the thumb at the left end
    SendMessage(sb, WM_MOUSEMOVE, 1, MAKELPARAM(110, 8));
    SCROLLINFO track{sizeof track, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(sb, SB_CTL, &track);
    SendMessage(sb, WM_LBUTTONUP, 0, MAKELPARAM(110, 8));
    const auto s = Scrolls();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].code, SB_THUMBTRACK);
    EXPECT_EQ(s[1].code, SB_THUMBPOSITION);
    EXPECT_EQ(s[2].code, SB_ENDSCROLL);
    EXPECT_EQ(s[0].pos, track.nTrackPos);
    EXPECT_NEAR(s[1].pos, 50, 3);
    auto img = Render(sb);
    SavePng(*img, "scrollbar");
}

TEST_F(Fixture, ThumbDraggedFromTheMiddleMovesOnFromWhereItStood) {
    HWND sb = parent.Make(WC_SCROLLBAR, "", SBS_HORZ, 0, 0, 216, 16, 92);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 100, 1, 50, 0};
    SetScrollInfo(sb, SB_CTL, &si, TRUE);
    // The thumb of position 50 stands in the middle of the track: a press on
    // it and 46 pixels to the right (a quarter of the track) is about 75.
    SendMessage(sb, WM_LBUTTONDOWN, 1, MAKELPARAM(108, 8));
    SendMessage(sb, WM_MOUSEMOVE, 1, MAKELPARAM(154, 8));
    SendMessage(sb, WM_LBUTTONUP, 0, MAKELPARAM(154, 8));
    const auto s = Scrolls();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].code, SB_THUMBTRACK);
    EXPECT_NEAR(s[0].pos, 75, 3);
    EXPECT_NEAR(s[1].pos, 75, 3);
}

struct RangeCase {
    int min, max;
    UINT page;
    int pos;
    int wantPos;
};
const RangeCase kRanges[] = {
    {0, 100, 10, 95, 91},  // the last page ends at max
    {0, 100, 0, 150, 100},
    {10, 20, 0, 5, 10},
    {0, 9, 20, 3, 0},      // page larger than the range
};

TEST_F(Fixture, FrameBarsClampHideAndStayDisabled) {
    HWND w = parent.Make(WC_STATIC, "", WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 150, 92);
    for (const auto& c : kRanges) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, c.min, c.max, c.page, c.pos, 0};
        EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, FALSE), c.wantPos) << c.max << " " << c.page;
    }
    // Nothing to scroll: the bar goes and the client area grows ...
    RECT before{}, after{};
    SCROLLINFO big{sizeof big, SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
    SetScrollInfo(w, SB_HORZ, &big, FALSE);
    GetClientRect(w, &before);
    SCROLLINFO none{sizeof none, SIF_RANGE | SIF_PAGE, 0, 10, 20, 0, 0};
    SetScrollInfo(w, SB_HORZ, &none, FALSE);
    GetClientRect(w, &after);
    EXPECT_GT(after.bottom, before.bottom);
    EXPECT_FALSE(GetWindowLongPtr(w, GWL_STYLE) & WS_HSCROLL);
    // ... unless it is to stay, disabled.
    SetScrollInfo(w, SB_HORZ, &big, FALSE);
    none.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(w, SB_HORZ, &none, FALSE);
    EXPECT_TRUE(GetWindowLongPtr(w, GWL_STYLE) & WS_HSCROLL);
    ShowScrollBar(w, SB_BOTH, FALSE);
    EXPECT_FALSE(GetWindowLongPtr(w, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
}

TEST_F(Fixture, FrameBarMouseScrollsTheWindow) {
    std::vector<std::pair<UINT, UINT>> got;
    HWND w = parent.Make(WC_STATIC, "", WS_VSCROLL, 0, 0, 200, 150, 93);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 100, 10, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, FALSE);
    RECT bar{};
    ASSERT_TRUE(platform::controls::WindowScrollBarRect(w, SB_VERT, bar));
    RECT wr{};
    GetWindowRect(w, &wr);
    POINT arrow{wr.left + (bar.left + bar.right) / 2, wr.top + bar.bottom - 3};
    EXPECT_TRUE(platform::controls::WindowScrollBarMouse(w, WM_NCLBUTTONDOWN, arrow));
    EXPECT_TRUE(platform::controls::WindowScrollBarMouse(w, WM_LBUTTONUP, arrow));
    EXPECT_FALSE(platform::controls::WindowScrollBarMouse(w, WM_NCLBUTTONDOWN, POINT{wr.left + 2, wr.top + 2}));
}

TEST_F(Fixture, ScrollWindowMovesChildrenOnlyForTheWholeArea) {
    HWND host = parent.Make(WC_STATIC, "", 0, 0, 0, 300, 200, 94);
    HWND child = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 15, host, nullptr, nullptr, nullptr);
    auto pos = [&] {
        RECT r{};
        GetWindowRect(child, &r);
        POINT p{r.left, r.top};
        ScreenToClient(host, &p);
        return p;
    };
    ValidateRect(host, nullptr);
    ScrollWindow(host, -5, 0, nullptr, nullptr);
    EXPECT_EQ(pos().x, 5);
    RECT upd{};
    EXPECT_TRUE(GetUpdateRect(host, &upd, FALSE));
    RECT part{0, 100, 300, 200};
    ScrollWindow(host, 0, 7, &part, nullptr);
    EXPECT_EQ(pos().y, 20);
    RECT gap{};
    ScrollWindowEx(host, 0, -10, nullptr, nullptr, nullptr, &gap, SW_SCROLLCHILDREN);
    EXPECT_EQ(pos().y, 10);
    EXPECT_EQ(gap.top, 190);
    EXPECT_EQ(gap.bottom, 200);
}

}  // namespace
