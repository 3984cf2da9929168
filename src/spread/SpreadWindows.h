// What the spread windows share about their place among the windows: how the
// spread tasks find the window of their kind, the frame's size and level, the
// screen's scale and the colour configuration opened for one window.
#pragma once

class CMDIChild;
class CWnd;
struct FRAME_STATE;

namespace spread {

// A free window of the kind, else the first open one, after creating one
// hidden when none is open.
CWnd* TakeSpreadWindow(int kind);

// The kind's number for the window opened next: the kind in thousands and the
// count of its open windows.
int NumberedKind(int kind);

// Opens the colour page of the configuration for this window of the kind.
void RunColourConfig(int kind, CWnd* window);

// Brings a frame made at another size (the creator's) to the one size its
// state allows (minimum = maximum), keeping its place.
void FitFrameToFixedSize(CMDIChild* frame);

// A frame that is not resizable: its fixed size is its default rectangle's.
void FixSizeToRect(FRAME_STATE& state);

// Puts the frame at a z-order level, in its state and among the open frames.
void SetFrameLevel(CMDIChild& frame, int level);

// The session's screen scale against 800 x 600 (the screen's own without a session).
double ScreenScaleX();
double ScreenScaleY();

}  // namespace spread
