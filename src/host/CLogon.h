// The logon view (window kind 1): market, user id, member id, password, new
// password and, for control users, a dealer id; Confirm checks the fields
// and runs the logon through the market's logon helper, following the
// host's replies until the main frame announces the end of logon.
#pragma once

#include <memory>
#include <string>

#include "host/CLogonFieldChecks.h"
#include "host/CLogonHelper.h"
#include "ui/CMDIChildView.h"

class CLogonHelperLink;

namespace logon_text {
inline constexpr const char* kSending = "Sending Logon message to Host - Please wait";
inline constexpr const char* kFatalError = "Fatal error";
inline constexpr const char* kAdminNotSupported = "Admin user not supported.";
inline constexpr const char* kEnterDealerId = "Please enter the Dealer Id";
inline constexpr const char* kTimedOut =
    "Connection to the System cannot be established - please try again. If the problem continues, please call "
    "support.";
inline constexpr const char* kReportTimedOut =
    "Connection to the System cannot be established. Report process may not be up on the host.";
inline constexpr const char* kInteractiveNotAvailable = "Interactive connection is not available";
}  // namespace logon_text

class CLogon : public CMDIChildView {
    DECLARE_DYNCREATE(CLogon)
public:
    static constexpr UINT_PTR kLogonTimer = 100;
    static constexpr UINT kLogonTimeoutMs = 30000;
    enum Control { kMarket = 0, kUserId, kMemberId, kPassword, kNewPassword, kDealerId, kConfirm, kCancel,
                   kUpload, kReport, kExit, kControlCount };
    enum Label { kStatusLabel = 10, kVersionLabel = 11, kLabelCount = 13 };

    CLogon();
    ~CLogon() override;
    // The link the view's helper works through; the program's wiring (or a
    // test) installs it before the view is created.
    static void SetHelperLink(CLogonHelperLink* link);

    int GetWindowKind() override;
    void OnControlEnter(int id, LPARAM value) override;
    void OnControlKey(int id, int key, LPARAM value) override;
    void OnDefaultAction() override;
    void OnEscape() override;

    void SetMarket(int market) { m_Market = market; }
    void ResetView();
    void ShowStatus(const char* text);
    void ConfirmLogon();
    std::string GetStatusText() const;
    bool IsTimerRunning() const { return m_TimerRunning; }
    CLogonHelper* GetHelper() const { return m_pHelper.get(); }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonStep(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHostNotAvailable(WPARAM wParam, LPARAM lParam);

private:
    std::string FieldText(int n) const;
    void SetFieldText(int n, const char* text);
    void EnableFields(bool enable);
    void FocusField(int n);
    void StopTimer();
    bool Apply(const LogonCheckResult& r);  // true when the check passed
    void ShowHostError(const std::string& text, int16_t code);
    void PromptDealerId();
    void WipeBuffers();
    bool LogonInProgress() const;
    void Layout();

    CLogonHelperLink* m_pLink = nullptr;
    std::unique_ptr<CLogonHelper> m_pHelper;
    CLogonFieldChecks m_Checks;
    int m_Market = 1;
    bool m_TimerRunning = false;
    bool m_LogonAccepted = false;
    bool m_PasswordExpired = false;
    bool m_ReportPath = false;
    bool m_ReportStep = false;
    std::string m_UserId, m_MemberId, m_DealerId;
    char m_Password[9] = {};
    char m_NewPassword[9] = {};
    COLORREF m_BackColour;
    COLORREF m_TextColour;
};
