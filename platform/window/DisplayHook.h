// How a display backend plugs into the window layer. The layer itself never
// touches a screen; with no pump and no paint hooks everything works headless.
//
// Loop: on the thread that installed the pump, every retrieval (GetMessage,
// PeekMessage, each turn of their wait) first calls Pump(), so it must be cheap
// when nothing is pending; the wait also polls WakeFd() for POLLIN and never
// blocks longer than PollTimeoutMs() when that is >= 0. Pump() turns display
// events into posted or sent window messages.
//
// Window changes: WindowChanged is called on the thread that made the change,
// outside the layer's locks; the backend serialises what it keeps.
#pragma once

#include <array>

#include "platform/base/WinTypes.h"

struct MSG;

namespace platform {

enum class WindowChange {
    kCreated,
    kDestroyed,
    kShown,
    kHidden,
    kMoved,      // position or size
    kZOrder,
    kText,
    kStyle,
    kEnabled,    // EnableWindow: WS_DISABLED alone changed
    kInvalidated,
    kActivated,
    kFocus,
    kCapture,
};

class DisplayPump {
public:
    virtual ~DisplayPump() = default;
    virtual int WakeFd() { return -1; }
    virtual void Pump() = 0;
    virtual int PollTimeoutMs() { return -1; }
    virtual void WindowChanged(HWND /*hwnd*/, WindowChange /*what*/) {}
    // The pointer's screen position now; false when the display keeps none.
    virtual bool CursorPos(POINT* /*pt*/) { return false; }
    // True when the screen's own window manager moves and sizes this
    // top-level window, so that the window layer does not drag it itself.
    virtual bool MovesTopLevel(HWND /*top*/) { return false; }
};

// Installed once on the main thread (the thread that calls it); nullptr removes it.
void SetDisplayPump(DisplayPump* pump);
DisplayPump* GetDisplayPump();

// Device contexts for BeginPaint/EndPaint and the class-brush erase of
// DefWindowProc(WM_ERASEBKGND). Without hooks BeginPaint returns a null HDC
// and the erase reports done whenever the class has a brush.
class PaintHooks {
public:
    virtual ~PaintHooks() = default;
    virtual HDC BeginPaintDC(HWND hwnd, const RECT& paint) = 0;
    virtual void EndPaintDC(HWND hwnd, HDC hdc) = 0;
    virtual void FillBackground(HDC hdc, const RECT& rect, HBRUSH brush) = 0;
};
void SetPaintHooks(PaintHooks* hooks);
PaintHooks* GetPaintHooks();

// TranslateMessage forwards here (keyboard translation); returns whether it
// translated. nullptr = no translation.
using MessageTranslator = BOOL (*)(const MSG* msg);
void SetMessageTranslator(MessageTranslator translator);

// Key and button input: the backend posts each input message with the key
// state as it was right after that input (bit 7 down, bit 0 toggled, per
// virtual key). A thread takes that state over when it removes the message
// from its queue, so GetKeyState inside the handler answers the keys as of
// that message, however late the thread gets to it.
using KeyboardSnapshot = std::array<BYTE, 256>;
BOOL PostInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const KeyboardSnapshot& keys);
// The key state as of the last input message the calling thread took from its
// queue; null before its first one.
const KeyboardSnapshot* ThreadKeyState();
// Forgets the calling thread's key state (a fresh keyboard).
void ForgetThreadKeyState();

}  // namespace platform
