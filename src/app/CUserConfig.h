// The User page of System Configuration (dialog 180): the display settings of
// one user of a market (menu and toolbar, report printing, the market watch
// font, size and view). The market's configuration record copies the page's
// values in and out (CConfig::FillUserPage, UpdateFromUserPage).
#pragma once

#include <string>

#include "platform/framework/PropertySheet.h"

class CUserConfig : public CPropertyPage {
public:
    static constexpr UINT IDD = 180;
    enum : UINT {
        kMarket = 1085, kUserNumber = 1027, kMenu = 1023, kToolbar = 1024, kInteractivePrint = 1031,
        kBroadcastPrint = 1032, kFont = 1150, kFontSize = 1151, kClassicView = 1166, kStandardView = 1167,
        kResetView = 1168,
    };
    static constexpr int kUserNumberChars = 5;

    CUserConfig();
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // One to five letters and digits: the only typed text that names a key.
    static bool IsUserNumber(const std::string& text);
    // Loads a user's settings into the page (a selection, or a typed number).
    void LoadUserNumber(const std::string& number);

    // The page's market (0 CM, 1 CD) and its values, one per control.
    int m_PageMarket = 1;
    std::string m_MarketName;
    std::string m_UserNumber;
    int m_Menu = 1;
    int m_Toolbar = 1;
    int m_InteractivePrint = 0;
    int m_BroadcastPrint = 0;
    std::string m_Font = "Verdana";
    std::string m_FontSize = "12";
    int m_View = 1;  // 0 classic, 1 standard
    int m_ResetView = 0;
    // Cleared while the user-number handler loads settings.
    bool m_PageFlag = true;
    // Set by an OK whose settings could not be written; the apply then refuses.
    bool m_SaveFailed = false;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnUserSelChange();
    afx_msg void OnUserKillFocus();
    afx_msg void OnUserEditChange();

private:
    void FillMarketList();
    void FillUserNumbers();
    // "Reset to Default" only while the standard and previous views agree.
    void ApplyResetRule();
    bool m_Filtering = false;
};
