// What the spread windows share about their place among the windows: how the
// spread tasks find the window of their kind, the frame's fixed size and the
// colour configuration opened for one window.
#pragma once

class CMDIChild;
class CWnd;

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

}  // namespace spread
