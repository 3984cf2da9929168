// The log-off dialog: the user picks the logged-on markets to log off. The
// sign-off window runs it when more than one market is logged on. What it
// asks of the rest of the terminal goes through CLogOffServices.
#pragma once

#include <string>

#include "platform/framework/CDialog.h"

namespace logon_text {
inline constexpr const char* kOfflineEntryInProgress = "Off-line order entry is in progress, can not log out";
}

class CLogOffServices {
public:
    virtual ~CLogOffServices() = default;
    virtual int IsLoggedOn(int market) = 0;
    virtual int GetLoggedOnCount() = 0;
    // The market's session name text and user id.
    virtual std::string GetNameText(int market) = 0;
    virtual int32_t GetUserId(int market) = 0;
    // CUtility::AskSaveSettings: the close action.
    virtual int AskSaveSettings(int market) = 0;
    // The off-line order entry's flag.
    virtual int IsOfflineOrderEntryInProgress() = 0;
    // CUtility::SaveSettingsAndCloseWindows; 0 when a window refused to close.
    virtual int SaveSettingsAndCloseWindows(int market, int action) = 0;
    virtual void ClearZOrderList() = 0;
    // CUtility::SetCurrentMarket: the market leaves use when two are logged on.
    virtual void TakeMarketOutOfUse(int market) = 0;
    // Clears the logged-on flag and sends WM_CLOSE_CONNECTION to the market's
    // interactive window.
    virtual void LogOffMarket(int market) = 0;
    virtual void RefreshShortDescriptorList() = 0;
    // Every market logged off: the close to the main frame, the logon view
    // enabled and shown, ready flag 6, the logon-time accelerators.
    virtual void ReturnToLogon() = 0;
    virtual void HideFullMessageWindow() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

class CLogOffDlg : public CDialog {
public:
    static constexpr UINT IDD = 134;
    static constexpr UINT kList = 1026;

    explicit CLogOffDlg(CLogOffServices& services, CWnd* parent = nullptr)
        : CDialog(IDD, parent), m_Services(services) {
        RegisterTemplate();
    }
    static void RegisterTemplate();
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CLogOffServices& m_Services;
};
