// What the option chain asks of the session beyond its members: the chain as
// the contract source, a symbol known to the local database, and the main
// window's working area.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

class CAppSession;

namespace optionchain {

// Makes the option chain (1) or the market watch (0) the contract source; the
// shared focus flag takes the opposite value. The old value.
int SetOptionChainFlag(CAppSession& session, int value);
// 1 when a contract of the symbol is in the local database.
int IsKnownSymbol(CAppSession& session, const std::string& symbol);
// The main window's client area above the tool bars and the message window;
// 0 when it has none.
int GetWorkingRect(CAppSession& session, RECT& out);

}  // namespace optionchain
