// What the local database asks of the session: the logon state and broker
// ids of the market sessions, the main window, and the session's lookup
// lists and expiry dates that the database keeps current. Each answer asks
// the session of the run; without one, and for the rest, the database's
// defaults hold.
#pragma once

#include "localdb/LdbHost.h"

class CSessionLdbHost : public CLdbHost {
public:
    bool IsAnyMarketLoggedOn() override;
    std::string SessionBrokerId(int market) override;
    int CurrentMarket() override;
    HWND MainWindow() override;
    void PickListAdd(const std::string& text) override;
    void PickListRemove(const std::string& text) override;
    void SetExpiries(const std::vector<int32_t>& sorted) override;
    void FillSymbolLists(const std::vector<std::string>& spreadNames, const std::vector<int32_t>& expiries) override;
};
