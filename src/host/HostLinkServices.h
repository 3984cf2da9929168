// What the connection windows need of subsystems that are built elsewhere:
// the market's connection settings (the application's configuration) and a
// few services of the helper object (closing a market's settings, switching
// the current market, the application log). Each has a default that does
// the least; the application installs the real ones at start-up and tests
// install fakes.
#pragma once

#include <string>

// The connection settings of each market and of the current connection
// profile, by the names the settings use ("Interactive IP Address",
// "InteractiveProtocol", "X25Routes" ...). Unknown names give "".
class CHostSettings {
public:
    virtual ~CHostSettings() = default;
    // The market's own configuration.
    virtual std::string GetValue(int market, const std::string& name) const = 0;
    // The market's alternate settings block (used by report links).
    virtual std::string GetAlternateValue(int market, const std::string& name) const = 0;
    // Values of the current connection profile and "\Application Settings".
    virtual std::string GetProfileValue(const std::string& name) const = 0;
    // 'P' for CM and 'S' for CD, fixed when the settings are read.
    virtual char GetBroadcastSourceLetter(int market) const { return market == 1 ? 'S' : 'P'; }
};

class CHostLinkServices {
public:
    virtual ~CHostLinkServices() = default;
    // Asks for the close action of the market and saves its settings as it
    // says (the helper object's AskSaveSettings).
    virtual void AskAndSaveSettings(int /*market*/) {}
    // Switches the current market (the helper object's SetCurrentMarket).
    virtual void SetCurrentMarket(int /*market*/) {}
    // The session refreshes its lists for the markets still logged on.
    virtual void RefreshLoggedOnLists() {}
    // One line of the application log (CUtility::WriteAppLog).
    virtual void WriteAppLog(const std::string& line);
};

// The installed ones; never null (defaults that answer "" and do nothing).
CHostSettings& GetHostSettings();
void SetHostSettings(CHostSettings* settings);  // null restores the default
CHostLinkServices& GetHostLinkServices();
void SetHostLinkServices(CHostLinkServices* services);
