// What the program's wiring module calls at start-up: installs the order
// entry's link to the session, the window initiator (as the shell's
// initiator and holder of the order-entry defaults) and the client details
// that the utility object's settings writer reads.
#pragma once

class CAppSession;
class CKorvexDB;

void InstallOrderEntry(CAppSession& session, CKorvexDB* db);
