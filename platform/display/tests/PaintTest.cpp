#include <cstdlib>
#include <string>

#include "DisplayFixture.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"
#include "test-support/OutputPath.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

using testsupport::OutputPath;

size_t Paints(const std::vector<Logged>& all, HWND w) {
    size_t n = 0;
    for (const auto& l : all)
        if (l.hwnd == w && l.msg == WM_PAINT) ++n;
    return n;
}

}  // namespace

using Painting = DisplayTest;

TEST_F(Painting, ChildrenComposeInZOrderClippedToTheirParents) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 10, 10, 200, 150, kWhite);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 20, 20, 80, 80, kRed, top);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 60, 60, 100, 100, kBlue, top);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 150, 100, 100, 100, kGreen, top);
    HWND grand = Make(WS_CHILD | WS_VISIBLE, -10, -10, 40, 40, kYellow, a);
    HWND hidden = Make(WS_CHILD, 0, 0, 200, 150, kGreen, top);
    ASSERT_TRUE(top && a && b && c && grand && hidden);
    PumpAll();
    // Later children sit below earlier ones until raised.
    EXPECT_EQ(At(top, 70, 70), kRed);
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpAll();
    struct Probe {
        int x, y;
        COLORREF c;
    };
    const Probe probes[] = {
        {5, 5, kWhite},      // parent
        {25, 25, kYellow},   // grandchild, inside its parent
        {15, 15, kWhite},    // grandchild's part outside its parent is cut
        {70, 70, kBlue},     // raised child covers the other
        {30, 70, kRed},
        {160, 110, kGreen},  // partly outside the parent
        {199, 149, kGreen},
    };
    auto picture = platform::display::Compose(top);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 200);
    for (const auto& p : probes) EXPECT_EQ(picture->Pixel(p.x, p.y), p.c) << p.x << "," << p.y;
    EXPECT_TRUE(platform::display::SaveWindowPng(top, OutputPath("vran_display_children.png")));
    // One child on its own renders too.
    auto alone = platform::display::Compose(a);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->Width(), 80);
    EXPECT_EQ(alone->Pixel(40, 40), kRed);
}

TEST_F(Painting, WindowShapedByARoundRectRegion) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, kWhite);
    HWND tip = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 60, kBlue, top);
    SetWindowRgn(tip, CreateRoundRectRgn(0, 0, 100, 60, 30, 30), TRUE);
    PumpAll();
    EXPECT_EQ(At(top, 11, 11), kWhite);  // a cut corner shows the parent
    EXPECT_EQ(At(top, 60, 40), kBlue);
    HRGN back = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(tip, back), COMPLEXREGION);
    DeleteObject(back);
}

TEST_F(Painting, InvalidatingGivesOnePaintOnTheOwnersThread) {
    Worker worker;
    HWND w = nullptr;
    worker.Run([&] { w = Make(WS_POPUP | WS_VISIBLE, 300, 300, 50, 50, kGreen); });
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return At(w, 10, 10) == kGreen; }, 10000));
    ClearLog();
    SetWindowLongPtr(w, GWLP_USERDATA, static_cast<LONG_PTR>(kRed));
    RECT part{0, 0, 20, 20};
    InvalidateRect(w, &part, TRUE);  // from another thread
    ASSERT_TRUE(PumpUntil([&] { return At(w, 5, 5) == kRed; }, 10000));
    worker.Run([] {});  // a later paint would come before or after these
    worker.Run([] {});
    auto all = Messages(w, WM_PAINT, WM_PAINT);
    EXPECT_EQ(Paints(all, w), 1u);
    for (const auto& l : all) EXPECT_EQ(l.thread, worker.Id());
    // Two invalidations before the owner paints make one paint.
    ClearLog();
    worker.Run([&] {
        RECT a{0, 0, 5, 5}, b{10, 10, 15, 15};
        InvalidateRect(w, &a, TRUE);
        InvalidateRect(w, &b, TRUE);
    });
    ASSERT_TRUE(PumpUntil([&] { return Paints(Messages(w, WM_PAINT, WM_PAINT), w) >= 1; }, 10000));
    worker.Run([] {});
    worker.Run([] {});
    EXPECT_EQ(Paints(Messages(w, WM_PAINT, WM_PAINT), w), 1u);
    EXPECT_EQ(At(w, 30, 30), kGreen);  // outside the invalid part nothing was drawn
    worker.Run([&] { DestroyWindow(w); });
}

TEST_F(Painting, WorkerOwnedChildInsideAMainThreadWindow) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, kBlue);
    Worker worker;
    HWND child = nullptr;
    worker.Run([&] { child = Make(WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, kYellow, top); });
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(child, nullptr), worker.Id());
    ASSERT_TRUE(PumpUntil([&] { return At(top, 60, 60) == kYellow && At(top, 10, 10) == kBlue; }, 10000));
    worker.Run([&] { DestroyWindow(child); });
}

TEST_F(Painting, WorkerMakesATopLevelWindowWhileTheMainThreadSends) {
    Worker worker;
    HWND host = nullptr;
    worker.Run([&] { host = Make(WS_POPUP, 0, 0, 10, 10, kWhite); });
    ASSERT_NE(host, nullptr);
    // The worker's window makes a top-level window when asked; the main thread is
    // blocked in SendMessage meanwhile, and the screen window is still made.
    static std::atomic<HWND> made{nullptr};
    made = nullptr;
    SetWindowLongPtr(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == 0x8000 + 5) {
            HWND t = CreateWindowEx(0, DisplayTest::kClass, "Popup", WS_POPUP | WS_VISIBLE, 40, 40, 60, 30, nullptr,
                                    nullptr, nullptr, nullptr);
            made = t;
            return platform::display::HasNativeWindow(t) ? 1 : 0;
        }
        return DefWindowProc(h, m, wp, lp);
    }));
    LRESULT hadNative = SendMessage(host, 0x8000 + 5, 0, 0);
    EXPECT_EQ(hadNative, 1);
    ASSERT_NE(made.load(), nullptr);
    EXPECT_TRUE(platform::display::HasNativeWindow(made.load()));
    worker.Run([&] {
        DestroyWindow(made.load());
        DestroyWindow(host);
    });
    EXPECT_FALSE(platform::display::HasNativeWindow(made.load()));
}

TEST_F(Painting, DeviceContextsOutsidePaint) {
    HWND top = CreateWindowEx(0, kClass, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120, nullptr, nullptr,
                              nullptr, nullptr);
    SetWindowLongPtr(top, GWLP_USERDATA, static_cast<LONG_PTR>(kWhite));
    PumpAll();
    HDC dc = GetDC(top);
    ASSERT_NE(dc, nullptr);
    RECT r{0, 0, 10, 10};
    CBrush red(kRed);
    CDC::FromHandle(dc)->FillRect(&r, &red);
    // A window's context reports the screen as its device.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 768);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(ReleaseDC(top, dc), 1);
    EXPECT_EQ(ReleaseDC(top, dc), 0);  // only once
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    RECT wr;
    GetWindowRect(top, &wr);
    int cx = origin.x - wr.left, cy = origin.y - wr.top;
    EXPECT_GT(cy, cx);  // a caption above the client area
    EXPECT_EQ(At(top, cx + 2, cy + 2), kRed);
    EXPECT_EQ(At(top, cx + 12, cy + 12), kWhite);
    COLORREF caption = At(top, cx + 5, 5);
    EXPECT_TRUE(caption == GetSysColor(COLOR_ACTIVECAPTION) || caption == GetSysColor(COLOR_INACTIVECAPTION));
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(screen, &tm));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_TRUE(platform::display::SaveWindowPng(top, OutputPath("vran_display_frame.png")));
    EXPECT_TRUE(platform::display::SaveScreenPng(OutputPath("vran_display_screen.png")));
}

TEST_F(Painting, AContextReleasedTwiceFreesNothingElse) {
    // The second release of a handle is refused, and it can neither free nor
    // draw on a context made after the first release (which may sit at the
    // freed context's address).
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, kWhite);
    PumpAll();
    HDC first = GetDC(top);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ReleaseDC(top, first), 1);
    HDC second = GetDC(top);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(ReleaseDC(top, first), 0);
    EXPECT_EQ(DeleteDC(first), FALSE);
    EXPECT_EQ(CDC::FromHandle(first), nullptr);
    RECT r{0, 0, 10, 10};
    HBRUSH blue = CreateSolidBrush(kBlue);
    EXPECT_EQ(FillRect(first, &r, blue), 0);  // a stale handle draws nothing
    EXPECT_EQ(FillRect(second, &r, blue), 1);
    EXPECT_EQ(GetPixel(second, 5, 5), kBlue);
    EXPECT_EQ(ReleaseDC(top, second), 1);

    // Memory contexts: DeleteDC frees once; a window's context is not its to free.
    HDC mem = CreateCompatibleDC(nullptr);
    EXPECT_EQ(DeleteDC(mem), TRUE);
    HDC mem2 = CreateCompatibleDC(nullptr);
    EXPECT_NE(mem2, mem);
    EXPECT_EQ(DeleteDC(mem), FALSE);
    EXPECT_EQ(ReleaseDC(top, mem2), 0);
    EXPECT_NE(SetPixel(mem2, 0, 0, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(mem2, 0, 0), kRed);
    HDC win = GetDC(top);
    EXPECT_EQ(DeleteDC(win), FALSE);
    EXPECT_EQ(GetPixel(win, 5, 5), kBlue);
    EXPECT_EQ(ReleaseDC(top, win), 1);
    EXPECT_EQ(DeleteDC(mem2), TRUE);
    DeleteObject(blue);
}

// Only a caption shows the focus and the title: a captioned child's caption
// follows the focus moving between the children inside it, and its new title
// is drawn, while the bordered fields inside keep their frames however often
// they are disabled and enabled.
TEST_F(Painting, ChildCaptionsFollowTheFocusAndTheirTitles) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, kWhite);
    HWND a = Make(WS_CHILD | WS_VISIBLE | WS_CAPTION, 10, 10, 180, 120, kRed, top);
    HWND b = Make(WS_CHILD | WS_VISIBLE | WS_CAPTION, 200, 10, 180, 120, kBlue, top);
    HWND fieldA = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 60, 20, kGreen, a);
    HWND fieldB = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 60, 20, kGreen, b);
    ASSERT_TRUE(top && a && b && fieldA && fieldB);
    PumpAll();
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF inactive = GetSysColor(COLOR_INACTIVECAPTION);
    ASSERT_NE(active, inactive);
    auto captionOf = [&](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return At(top, r.right - 10, r.top + 8);  // right of the title
    };
    SetFocus(fieldA);
    PumpAll();
    EXPECT_EQ(captionOf(a), active);
    EXPECT_EQ(captionOf(b), inactive);
    SetFocus(fieldB);
    PumpAll();
    EXPECT_EQ(captionOf(a), inactive);
    EXPECT_EQ(captionOf(b), active);

    RECT fr;
    GetWindowRect(fieldB, &fr);
    const COLORREF border = At(top, fr.left, fr.top + 5);
    EXPECT_NE(border, kGreen);
    for (int i = 0; i < 3; ++i) {
        EnableWindow(fieldB, FALSE);
        EnableWindow(fieldB, TRUE);
    }
    PumpAll();
    EXPECT_EQ(At(top, fr.left, fr.top + 5), border);
    EXPECT_EQ(At(top, fr.left + 5, fr.top + 5), kGreen);

    RECT ar;
    GetWindowRect(a, &ar);
    auto titleRow = [&] {
        std::vector<COLORREF> row;
        for (int x = ar.left + 4; x < ar.left + 90; ++x) row.push_back(At(top, x, ar.top + 10));
        return row;
    };
    SetWindowText(a, "i");
    PumpAll();
    const auto before = titleRow();
    SetWindowText(a, "WWWWWWWW");
    PumpAll();
    EXPECT_NE(titleRow(), before);
    EXPECT_TRUE(platform::display::SaveWindowPng(top, OutputPath("vran_display_child_captions.png")));
}

// The focus leaving a captioned window and coming back before anything is
// composed (a focused field disabled, then the focus given to the next one)
// paints its caption no time at all; it still shows the focus afterwards.
TEST_F(Painting, FocusThatComesBackBeforeAFramePaintsNoCaption) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, kWhite);
    HWND a = Make(WS_CHILD | WS_VISIBLE | WS_CAPTION, 10, 10, 300, 120, kRed, top);
    HWND price = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 60, 20, kGreen, a);
    HWND quantity = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 80, 10, 60, 20, kGreen, a);
    ASSERT_TRUE(top && a && price && quantity);
    SetFocus(price);
    PumpAll();
    RECT r;
    GetWindowRect(a, &r);
    ASSERT_EQ(At(top, r.right - 10, r.top + 8), GetSysColor(COLOR_ACTIVECAPTION));
    ClearLog();
    EnableWindow(price, FALSE);  // the focus goes with it
    SetFocus(quantity);
    PumpAll();
    EXPECT_TRUE(Messages(a, WM_NCPAINT, WM_NCPAINT).empty());
    EXPECT_EQ(At(top, r.right - 10, r.top + 8), GetSysColor(COLOR_ACTIVECAPTION));
    // A focus that moves away is shown.
    HWND other = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 320, 10, 60, 20, kGreen, top);
    SetFocus(other);
    EXPECT_EQ(At(top, r.right - 10, r.top + 8), GetSysColor(COLOR_INACTIVECAPTION));
    PumpAll();
    EXPECT_EQ(Messages(a, WM_NCPAINT, WM_NCPAINT).size(), 1u);
}
