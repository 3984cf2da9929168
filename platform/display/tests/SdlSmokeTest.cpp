// The sdl backend on a real display (Xvfb in CI) or, without one, on SDL's
// dummy video driver: a window is shown, painted, presented and captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/Sound.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/Images.h"
#include "platform/window/Window.h"
#include "test-support/OutputPath.h"

namespace {

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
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
