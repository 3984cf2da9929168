// The colour scheme's view of the application session: its window registry,
// its scheme name with the user's "ColorScheme" value, the colour folder of the
// default market and the market watches' numbers.
#pragma once

#include "themes/SchemeSession.h"

class CAppSession;

class CAppSchemeSession : public CSchemeSession {
public:
    explicit CAppSchemeSession(CAppSession& session) : m_Session(session) {}

    bool GetEntry(int kind, int index, TASK_INFO& out) const override;
    HWND GetHandle(int kind, int index) const override;
    int WindowCount(int kind) const override;
    int WindowLimit(int kind) const override;
    std::string GetSchemeName() const override;
    void SetSchemeName(const std::string& name) override;
    void StoreSchemeName() override;
    std::string ColourFolder() const override;
    std::string UserSchemeName() const override;
    std::vector<int> FreeMarketWatchNumbers() const override;
    int WatchNumber(CWnd* window) const override;
    void ShowMessage(const char* text) override;

private:
    CAppSession& m_Session;
};
