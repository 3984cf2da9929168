// The sdl backend on a real display (Xvfb in CI) or, without one, on SDL's
// dummy video driver: a window is shown, painted, presented and captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/Sound.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/Images.h"
#include "platform/window/Window.h"
#include "test-support/OutputPath.h"

// Last: its macros would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT && GetWindowLongPtr(hwnd, GWLP_USERDATA)) {
        // A plain window of the colour it was given.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        if (CDC* cdc = CDC::FromHandle(dc))
            cdc->FillSolidRect(&rc, static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) {
            CDC* cdc = CDC::FromHandle(dc);
            RECT rc;
            GetClientRect(hwnd, &rc);
            cdc->FillSolidRect(&rc, RGB(0, 128, 255));
            cdc->SetBkMode(TRANSPARENT);
            cdc->DrawText("Market Watch", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

void PumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The colour the X server shows at a point of the screen.
COLORREF ScreenPixel(Display* x, int px, int py) {
    XImage* image = XGetImage(x, DefaultRootWindow(x), px, py, 1, 1, AllPlanes, ZPixmap);
    if (!image) return CLR_INVALID;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace

TEST(SdlSmoke, ShowsPaintsAndSavesAScreenshot) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!platform::display::Start("sdl")) GTEST_SKIP() << "SDL cannot start here";
    ASSERT_EQ(platform::display::BackendName(), "sdl");
    WNDCLASS wc{};
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = "VranSdlSmoke";
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "VranSdlSmoke", "Smoke", WS_POPUP | WS_VISIBLE, 20, 20, 240, 120, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(platform::display::HasNativeWindow(w));
    const std::string path = testsupport::OutputPath("vran_sdl_smoke.png");
    // Pump until the screen window shows the painted pixels (presents are paced).
    bool shown = false;
    for (int i = 0; i < 2000000 && !shown; ++i) {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        if (i % 1000 == 0) {
            ASSERT_TRUE(platform::display::SaveNativeScreenshot(w, path));
            auto shot = platform::gfx::LoadImageFile(path);
            shown = shot && shot->Pixel(2, 2) == RGB(0, 128, 255);
        }
    }
    EXPECT_TRUE(shown);
    auto composed = platform::display::Compose(w);
    ASSERT_TRUE(composed);
    EXPECT_EQ(composed->Pixel(2, 2), RGB(0, 128, 255));
    MessageBeep(0);  // no audio device: skipped, never a failure
    DestroyWindow(w);
    platform::display::Stop();
}

// The system's audio library on a machine without a sound card (this one, in
// CI): the first sound finds no device and says so once in the terminal's
// log; later beeps are silent and print nothing, neither the library's
// errors nor ours. Where a card is present, the beeps sound and nothing is
// printed.
TEST(SdlSmoke, WithoutASoundDeviceBeepsAreSilentAndSaidOnce) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    if (!platform::display::Start("sdl")) GTEST_SKIP() << "SDL cannot start here";
    testing::internal::CaptureStderr();
    MessageBeep(0);
    const std::string first = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    MessageBeep(0);
    MessageBeep(0x30);  // the exclamation sound
    const std::string later = testing::internal::GetCapturedStderr();
    platform::display::Stop();
    // At most our one line, and none of the library's.
    EXPECT_LE(std::count(first.begin(), first.end(), '\n'), 1) << first;
    if (!first.empty()) {
        EXPECT_EQ(first.rfind("sound: ", 0), 0u) << first;
    }
    EXPECT_EQ(later, "");
}

// Frames show only what changed: when a window over another goes, the display
// server asks for what it uncovers, and the window below shows its pixels
// there again although nothing of it was drawn.
TEST(SdlSmoke, AWindowThatGoesUncoversThePixelsOfTheOneBelow) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display)) GTEST_SKIP() << "no X display";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!platform::display::Start("sdl")) GTEST_SKIP() << "SDL cannot start here";
    Display* x = XOpenDisplay(display);
    ASSERT_NE(x, nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = "VranSdlUncover";
    RegisterClass(&wc);
    const COLORREF below = RGB(0, 128, 255), above = RGB(255, 0, 0);
    auto make = [&](COLORREF colour, int left, int top, int w, int h) {
        HWND hwnd =
            CreateWindowEx(0, "VranSdlUncover", "", WS_POPUP, left, top, w, h, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
        ShowWindow(hwnd, SW_SHOW);
        return hwnd;
    };
    HWND low = make(below, 40, 40, 300, 200);
    PumpFor(300);
    HWND high = make(above, 100, 80, 120, 80);
    PumpFor(300);
    ASSERT_EQ(ScreenPixel(x, 150, 120), above) << "the upper window is not on the screen";
    DestroyWindow(high);
    PumpFor(300);
    EXPECT_EQ(ScreenPixel(x, 150, 120), below);
    EXPECT_EQ(ScreenPixel(x, 60, 60), below);
    DestroyWindow(low);
    XCloseDisplay(x);
    platform::display::Stop();
}
