// How the spread tasks find the window of their kind: a free one, else the
// first open one, after creating one hidden when none is open.
#pragma once

class CMDIChild;
class CWnd;

namespace spread {

CWnd* TakeSpreadWindow(int kind);

// Brings a frame made at another size (the creator's) to the one size its
// state allows (minimum = maximum), keeping its place.
void FitFrameToFixedSize(CMDIChild* frame);

}  // namespace spread
