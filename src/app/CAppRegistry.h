// The settings object every subsystem reads and writes the registry through:
// the application values, the connection profiles and the user keys below
// HKEY_CURRENT_USER "SOFTWARE\ZEMLO\VranCD-QWX". It caches nothing: each
// operation opens the key it needs. Settings are outside input: values are
// cut to their fields and numbers that are not numbers read as defaults.
#pragma once

#include <string>
#include <vector>

#include "app/ConnectionSettings.h"
#include "runtime/CRegistry.h"

// A profile field of the record by its registry name ("" for no field).
std::string ConnectionFieldText(const CONNECTION_SETTINGS& record, const std::string& name);

class CAppRegistry {
public:
    static constexpr const char* kRootPath = "SOFTWARE\\ZEMLO\\VranCD-QWX";

    CAppRegistry() = default;
    virtual ~CAppRegistry() = default;

    // ---- Application settings -------------------------------------------------
    int ReadAppSettings();          // 1 configured, 0 not
    int WriteDefaultAppSettings();  // 1 done, 0 a write failed
    std::string& GetDefaultMarket(std::string& out);
    std::string GetProfileName(int market);
    std::string GetProfileName(const std::string& marketName);
    void SetUserId(int market, const std::string& userId);
    void SetMemberId(int market, const std::string& memberId);
    // A value of "\Application Settings" ("" when missing).
    std::string GetAppValue(const std::string& name);
    int SetAppValue(const std::string& name, const std::string& text);  // 1 written

    // ---- Connection profiles ------------------------------------------------
    int ReadConnectionSettings(CONNECTION_SETTINGS& record, const std::string& profile);
    int WriteConnectionSettings(const CONNECTION_SETTINGS& record, const std::string& profile);
    // Any value of a profile ("" when missing).
    std::string GetProfileValue(const std::string& profile, const std::string& name);

    // ---- User settings ----------------------------------------------------------
    int GetUserValue(const std::string& name, std::string& out, int market);
    int SetUserValue(const std::string& name, const std::string& text, int market);
    int GetUserValue(const std::string& name, std::string& out);  // plain user key
    int SetUserValue(const std::string& name, const std::string& text);
    int ReadViewSettings(USER_VIEW_SETTINGS& values, const std::string& user, int market);
    int WriteViewSettings(const USER_VIEW_SETTINGS& values, const std::string& user, int market);
    int WriteDefaultUserSettings();
    int GetSwitchOverFlag(int market);
    // "ColorScheme" into (from) the session's colour scheme name.
    int GetColorSchemeName(int market);
    int SetColorSchemeName(int market);
    std::string GetOnlineFilter(int filterMarket, int number, int market);
    void SetOnlineFilter(int filterMarket, const std::string& text, int number, int market);
    std::string GetDefaultTheme(int market);
    int SetDefaultTheme(const std::string& theme, int market);
    int SetDefaultTheme(const std::string& theme);

    // ---- Lockout settings of the market user key (written at logon and by the
    // lockout dialog). Periods are seconds; text that is not a number reads as
    // 0, and a missing user period as the system one. UseSystemTimeOut is
    // "Yes" or "No": anything but "No" reads as 1.
    int GetSystemTimeOutPeriod(int market);
    int SetSystemTimeOutPeriod(int seconds, int market);
    int GetUserTimeOutPeriod(int market);
    int SetUserTimeOutPeriod(int seconds, int market);
    int GetUseSystemTimeOut(int market);
    int SetUseSystemTimeOut(int flag, int market);

    // The sub-key names of an HKEY_CURRENT_USER key (none when it is missing).
    static std::vector<std::string> SubKeyNames(const std::string& path);

    // The user number the market's user key is read and written under.
    static std::string UserNumber(int market);
    // A decimal number, or fallback when the text is not one (or is empty).
    static int ReadNumber(const std::string& text, int fallback);

private:
    int OpenKey(const std::string& subPath, int create);
    CRegistry m_Key;
};
