// The log-off dialog's way to the terminal, run by the sign-off window when
// two markets are logged on.
#pragma once

class CWnd;

namespace wiring {

// Runs the log-off dialog modally over the parent: IDOK when it logged off.
int RunLogOffDialog(CWnd* parent);

}  // namespace wiring
