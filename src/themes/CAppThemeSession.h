// The themes' view of the application session: its window registry with the
// views reached on their threads, the market watch numbers, the z-order list,
// the theme in force, the markets' users, the theme folder, the user's
// "DefaultTheme" and "PreviousView" values and the terminal's log.
#pragma once

#include "themes/ThemeSession.h"

class CAppSession;

class CAppThemeSession : public CThemeSession {
public:
    explicit CAppThemeSession(CAppSession& session) : m_Session(session) {}

    int WindowCount(int kind) const override;
    int WindowLimit(int kind) const override;
    bool IsKindShown(int kind) const override;
    bool WithView(int kind, int index, const std::function<void(CMDIChildView&)>& work) override;
    int WatchNumber(CMDIChildView& view) const override;
    int FindMarketWatchIndex(int number) const override;
    std::vector<int> FreeMarketWatchNumbers() const override;
    void ClearZOrder() override;
    void BringLogonStatusToTop() override;
    std::string GetThemeName() const override;
    uint32_t GetThemeChecksum() const override;
    void SetTheme(const std::string& name, uint32_t checksum) override;
    void SetThemeName(const std::string& name) override;
    int CurrentMarket() const override;
    int UserId(int market) const override;
    int LoggedOnMarketCount() const override;
    std::string ThemeFolder() const override;
    std::string GetDefaultTheme(int market) override;
    void SetDefaultTheme(const std::string& name, int market) override;
    void WritePreviousView() override;
    void ShowMessage(const std::string& text) override;
    void WriteLog(const std::string& line) override;

private:
    CAppSession& m_Session;
};
