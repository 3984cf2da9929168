// The display: the screen the windows show on, chosen by VRAN_DISPLAY ("sdl"
// or "headless"; without a display, headless). It pumps input into window
// messages on the main thread, gives every window its own surface to paint on,
// and composes windows with their children for the screen, PNG files and tests.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/DrawTarget.h"

namespace platform::display {

// Starts on the calling thread, which becomes the display's (main) thread.
// backend "" = VRAN_DISPLAY, else "sdl" when a display is there, else "headless".
// Returns false when the backend cannot start (an sdl start falls back to nothing).
bool Start(const std::string& backend = "");
void Stop();
bool IsRunning();
std::string BackendName();  // "" when stopped

// Headless screen size (default 1024x768).
void SetScreenSize(int width, int height);

// A window's own pixels (its whole window rectangle); made on first use.
std::shared_ptr<gfx::MemorySurface> WindowSurface(HWND hwnd);
// The window with its visible descendants in z-order, clipped to their parents.
std::shared_ptr<gfx::MemorySurface> Compose(HWND hwnd);
bool SaveWindowPng(HWND hwnd, const std::string& nativePath);
// All visible top-level windows in z-order on the screen, layered ones
// blended over what lies below them.
std::shared_ptr<gfx::MemorySurface> ComposeScreen();
bool SaveScreenPng(const std::string& nativePath);
// Whether the backend made the screen window of a top-level window (tests).
bool HasNativeWindow(HWND hwnd);
// Saves what the screen window of a top-level window shows (sdl), after a pump.
bool SaveNativeScreenshot(HWND top, const std::string& nativePath);
std::shared_ptr<gfx::MemorySurface> NativeScreenshot(HWND top);
// The screen is shown at most once a frame, and only where windows changed.
// Presents what changed now, without waiting for the frame (display thread;
// tests and benchmarks).
void PresentNow();
// Every frame composes and shows the whole of each changed top-level window,
// as before damage was kept (benchmarks compare the two).
void PresentWholeFrames(bool on);
// Headless: keeps a screen picture of each top-level window, shown from the
// composed damage as the sdl backend shows its windows (tests, benchmarks).
// Off by default: nothing is then composed for a screen.
void KeepHeadlessScreens(bool on);

// What is drawn over the windows on the screen (the drag image): called with
// the composed screen, or with a top-level window's picture and the screen
// point of its top-left corner. Installed by the layer that owns what it draws.
using ScreenOverlay = void (*)(const std::shared_ptr<gfx::MemorySurface>& picture, POINT origin);
// Where the overlay would draw now, in screen coordinates; false when nowhere.
// Without it, an overlay may draw anywhere and every frame is composed whole.
using ScreenOverlayArea = bool (*)(RECT* screen);
void SetScreenOverlay(ScreenOverlay overlay, ScreenOverlayArea area = nullptr);
void DrawScreenOverlay(const std::shared_ptr<gfx::MemorySurface>& picture, POINT origin);

// Input as the backends deliver it; tests inject it directly.
// extended: -1 = the key's usual form (grey keys and right-hand keys extended).
void InjectKey(UINT vk, bool down, int extended = -1);
void InjectKeyPress(UINT vk, int extended = -1);
enum class MouseButton { kLeft, kRight, kMiddle };
void InjectMouseMove(int screenX, int screenY);
void InjectMouseButton(MouseButton button, bool down, int screenX, int screenY);
void InjectMouseWheel(int delta, int screenX, int screenY);

}  // namespace platform::display

// Device contexts outside WM_PAINT: the client area, or the whole window.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// A window shaped by a region (window coordinates); the window takes the region.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN rgn);
