// What the colour scheme reads and sets of the session: the window registry,
// the scheme name with its registry value, the colour folder and the market
// watch numbers. The application's is CAppSchemeSession; tests give their own.
#pragma once

#include <string>
#include <vector>

#include "common/SessionRecords.h"
#include "platform/base/WinTypes.h"

class CWnd;

class CSchemeSession {
public:
    virtual ~CSchemeSession() = default;

    // The registry entry `index` of the kind; false when it is empty.
    virtual bool GetEntry(int kind, int index, TASK_INFO& out) const = 0;
    // The handle the entry's window had when it was entered (null when empty).
    virtual HWND GetHandle(int kind, int index) const = 0;
    virtual int WindowCount(int kind) const = 0;
    virtual int WindowLimit(int kind) const = 0;

    virtual std::string GetSchemeName() const = 0;
    virtual void SetSchemeName(const std::string& name) = 0;
    // Writes the session's scheme name as the user's "ColorScheme" value.
    virtual void StoreSchemeName() = 0;
    virtual std::string ColourFolder() const = 0;
    virtual std::string UserSchemeName() const = 0;  // "Color_<user>_<suffix>"
    // The market watch numbers 1-5 that no open market watch uses, rising.
    virtual std::vector<int> FreeMarketWatchNumbers() const = 0;
    // The number of the market watch (1-5); 0 when unknown. Called on the
    // window's own thread.
    virtual int WatchNumber(CWnd* window) const = 0;
    virtual void ShowMessage(const char* text) = 0;
};
