#include "offline/OfflineWiring.h"

// The offline order helper needs nothing installed: it takes the installed
// order-entry link and the program's file writer unless given others. The
// offline order sheets register themselves here when they come.
void InstallOffline() {}
