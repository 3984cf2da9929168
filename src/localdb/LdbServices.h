// What the local database asks of the rest of the terminal while it opens
// and initialises: the session's open and close of the calling thread's user
// database, whether a market is logged on, and two user settings. The
// session installs an implementation; tests install a fake.
#pragma once

#include <string>

class CLdbServices {
public:
    virtual ~CLdbServices() = default;
    // The calling thread's user database of the market; true when open.
    virtual bool OpenUserDatabase(int market) = 0;
    virtual bool CloseUserDatabase(int market) = 0;
    virtual bool IsAnyMarketLoggedOn() = 0;
    // Sets the market's "SwitchOver Flag" to "False" and clears the
    // application's in-memory switch-over flag.
    virtual void ClearSwitchOver(int market) = 0;
    // The market's "Batch1EndTime" setting as stored (empty when absent).
    virtual std::string GetBatch1EndTime(int market) = 0;
};

namespace localdb {
CLdbServices* GetServices();  // null when none is installed
void SetServices(CLdbServices* services);
}  // namespace localdb
