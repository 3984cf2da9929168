// The display core shared by the backends: the running state, the surfaces of
// the windows, and the input entry points the backends call.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "platform/display/Backend.h"
#include "platform/display/Display.h"
#include "platform/gfx/Region.h"
#include "platform/window/Window.h"

namespace platform::display::core {

// The running backend, or null; only the display thread changes it.
Backend* CurrentBackend();
bool OnDisplayThread();
// Runs fn on the display thread: directly there, else through a message sent
// to the core's window, which the display thread serves even while it is
// blocked in a send of its own.
void RunOnDisplayThread(void (*fn)(HWND), HWND arg);
// Wakes the display thread's wait.
void Wake();

HWND TopOf(HWND hwnd);
bool IsTopLevel(HWND hwnd);
// Marks a top-level window for presenting on the next pump.
void MarkDirty(HWND top);
std::optional<gfx::Region> WindowRegion(HWND hwnd);
// Window-relative offset of the client area.
POINT ClientOffset(HWND hwnd);

// Where the screen overlay draws now (screen coordinates); false when it draws nothing.
bool ScreenOverlayRect(RECT* screen);

// Paints the default frame into the window's surface, its caption active or
// not as the focus is now unless told.
// True when the frame has a caption (whose look follows the focus).
bool PaintFrame(HWND hwnd, const std::shared_ptr<gfx::MemorySurface>& surface,
                std::optional<bool> active = std::nullopt);
bool CaptionActive(HWND hwnd);
// Paints the captions whose look the focus changed since they were painted
// (before anything is composed).
void RefreshCaptions();

// The hit-test code of a point by the window's frame alone: caption, borders
// (sizing ones for thick frames), client.
LRESULT FrameHitTest(HWND hwnd, POINT screen);

// Input (display thread).
void OnKey(UINT vk, bool down, int extended, bool repeat);
void OnMouseMove(int x, int y);
void OnMouseButton(MouseButton b, bool down, int x, int y);
void OnMouseWheel(int delta, int x, int y);
void CheckHover();
int HoverTimeoutMs();
void ReleaseStaleKeys();
int StaleKeysTimeoutMs();  // -1 when no key waits
void ForgetInput(HWND hwnd);
// Shows the shape SetCursor last chose, when the backend shows another (display thread).
void ShowCursorShape();
BOOL TranslateKey(const MSG* msg);

}  // namespace platform::display::core
