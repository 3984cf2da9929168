// How the spread tasks find the window of their kind: a free one, else the
// first open one, after creating one hidden when none is open.
#pragma once

class CWnd;

namespace spread {

CWnd* TakeSpreadWindow(int kind);

}  // namespace spread
