// What the program's wiring module calls: installs the one host helper with
// the session's link as the formatter's helper, and the end-of-logon step
// (the shell's end of logon reaches it through the hook it owns).
#pragma once

class CAppSession;
class CKorvexDB;

void InstallOTHostHelper(CAppSession& session, CKorvexDB* db);
// At the end of logon: the local order sequence number from the user database.
void OTHostHelperEndOfLogon();
// The shell's exit: the helper is no longer the formatter's.
void UninstallOTHostHelper();
