#include "app/CAppSession.h"

#include "platform/base/WinTypes.h"

// The calling thread's open and close of its database contexts. Until the
// local database is attached to the session there is nothing to open, so an
// open fails (and leaves the flag clear) and a close of a context that was
// never opened succeeds.

int CAppSession::OpenCommonDB(int /*market*/) { return 0; }

int CAppSession::OpenIndividualDB(int /*market*/) { return 0; }

int CAppSession::CloseCommonDB() { return 1; }

int CAppSession::CloseIndividualDB(int /*market*/) { return 1; }
