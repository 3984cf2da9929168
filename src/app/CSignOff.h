// The sign-off window: a band across the bottom of the main frame in which the
// user signs off for good, locks the terminal until the logon password is
// typed again, or goes back to work. The idle lock opens it at the password.
// Three wrong passwords in a row sign every market off.
#pragma once

#include "platform/framework/CDialog.h"

class CSignOff : public CDialog {
public:
    static constexpr UINT IDD = 149;
    static constexpr UINT kPermanent = 1042;
    static constexpr UINT kTemporary = 1043;
    static constexpr UINT kChoiceExit = 1044;
    static constexpr UINT kText = 1046;
    static constexpr UINT kEnter = 1047;
    static constexpr UINT kConfirmExit = 1048;
    static constexpr UINT kPassword = 1049;
    static constexpr int kPasswordChars = 8;

    static constexpr const char* kChoiceText = "SIGN OFF";
    static constexpr const char* kConfirmText = "Are You Sure You Want To Sign Off ?";
    static constexpr const char* kPasswordText = "Enter Your Password or Sign Off";
    static constexpr const char* kWrongPasswordText = "Invalid Password confirmation - Please confirm";
    static constexpr const char* kCmLoggedOff = "CM Market Logged OFF ";
    static constexpr const char* kCdLoggedOff = "F&O Market Logged OFF ";
    static constexpr const char* kOfflineEntryText = "Off-line order entry is in progress, can not log out";

    explicit CSignOff(CWnd* parent = nullptr);
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    // The password: Enter in the password state.
    void OnOK() override;
    // Escape.
    void OnCancel() override;
    // Goes to the confirmation (the Permanent button).
    virtual void ShowConfirmation();
    // Every market logged off: the close to the main frame, the logon view
    // enabled and shown over it, the logged-off key table.
    static void ReturnToLogon();

    // Set by the main frame before it shows the window for the idle lock.
    int m_LockRequest = 0;
    // The state flags and the count of wrong passwords since the window opened.
    int m_ChoiceFlag = 0;
    int m_PasswordFlag = 0;
    int m_ConfirmFlag = 0;
    int m_Attempts = 0;
    int m_Minimised = 0;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnPermanent();
    afx_msg void OnTemporary();
    afx_msg void OnChoiceExit();
    afx_msg void OnEnter();
    afx_msg void OnConfirmExit();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnPaint();

private:
    // Places the band against the main frame (the screen when it is minimised).
    void Layout();
    void EnterChoice();
    void LeaveChoice(bool keepFlag = false);
    void EnterConfirmation();
    void LeaveConfirmation();
    void EnterPassword();
    void LeavePassword(bool keepFlag = false);
    void ShowControl(UINT id, bool show, bool button = true);
    // Either market's logon password; the typed buffer is wiped by the caller.
    static bool IsPasswordRight(const char* typed);
    // Enter in the confirmation: the current market, or the log-off dialog
    // when two markets are logged on.
    void SignOffForGood();
    // The third wrong password: every logged-on market, storing no settings.
    // False when a settings step refused.
    bool SignOffEveryMarket();
    static void ShowLogOffLine(int market);
    void ConfineCursor();
};
