// What the themes read and set of the session: the window registry with the
// views reached on their own threads, the market watch numbers, the z-order
// list, the theme in force, the markets' users, the theme folder, the
// "DefaultTheme" and "PreviousView" values and the message box. The
// application's is CAppThemeSession; tests give their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMDIChildView;

class CThemeSession {
public:
    virtual ~CThemeSession() = default;

    virtual int WindowCount(int kind) const = 0;
    virtual int WindowLimit(int kind) const = 0;
    // Whether the kind's first registry entry carries the visible-window flag.
    virtual bool IsKindShown(int kind) const = 0;
    // Runs work with the live view of entry `index` on the view's own thread
    // and returns once it has run; false, nothing run, when the entry holds
    // no live view.
    virtual bool WithView(int kind, int index, const std::function<void(CMDIChildView&)>& work) = 0;
    // The market watch number (1-5) of a market watch view, on its thread.
    virtual int WatchNumber(CMDIChildView& view) const = 0;
    // The registry index of the open market watch of that number; -1.
    virtual int FindMarketWatchIndex(int number) const = 0;
    // The numbers 1-5 that no market watch pane holds, ascending.
    virtual std::vector<int> FreeMarketWatchNumbers() const = 0;
    virtual void ClearZOrder() = 0;
    // Keeps the logon progress dialog above the frames a theme placed.
    virtual void BringLogonStatusToTop() = 0;

    // The theme in force.
    virtual std::string GetThemeName() const = 0;
    virtual uint32_t GetThemeChecksum() const = 0;
    virtual void SetTheme(const std::string& name, uint32_t checksum) = 0;
    virtual void SetThemeName(const std::string& name) = 0;

    virtual int CurrentMarket() const = 0;
    virtual int UserId(int market) const = 0;
    virtual int LoggedOnMarketCount() const = 0;
    // The common theme folder: the data folder and "\Theme".
    virtual std::string ThemeFolder() const = 0;
    virtual std::string GetDefaultTheme(int market) = 0;
    virtual void SetDefaultTheme(const std::string& name, int market) = 0;
    // The user's "PreviousView" value from the present "StandardView".
    virtual void WritePreviousView() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void WriteLog(const std::string& line) = 0;
};
