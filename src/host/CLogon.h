// The logon view (window kind 1): market, user id, member id, password, new
// password and, for control users, a dealer id; Confirm checks the fields
// and runs the logon through the market's logon helper, following the
// host's replies until the main frame announces the end of logon.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/CLogonFieldChecks.h"
#include "host/CLogonHelper.h"
#include "host/LogonWire.h"
#include "localdb/upload/CUploadUI.h"
#include "ui/CMDIChildView.h"

// The logon view's colours; their byte layout is the scheme file's.
struct COLOR_LOGON {
    COLORREF background;
    COLORREF foreground;
};
static_assert(sizeof(COLOR_LOGON) == 8);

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
inline constexpr const char* kNoConfiguration =
    "No Configuration Available for this Market. Please Enter Configuration Details ";
inline constexpr const char* kCommonDbOpenFailed = "Error while opening  common database";
inline constexpr const char* kBroadcastUnavailable = "Unable to connect to Broadcast Circuit";  // string 61761
}  // namespace logon_text

// The report logon record posted to the report window (kind 42) with
// WM_REPORT_START; the receiver owns it and deletes it, which overwrites the
// password before its memory is given back.
struct REPORT_LOGON_RECORD {
    std::string userId;
    std::string memberId;
    std::string password;
    int32_t market = 0;
    ~REPORT_LOGON_RECORD() { logon_wire::WipeBytes(password.data(), password.size()); }
};

// What Confirm and Upload need of the terminal: the market's connection
// profile (and, when there is none, the System Configuration window to enter
// one), the common database and the master-file upload's target. The
// program's default works on the settings and the session; tests install
// their own.
class CLogonViewServices {
public:
    virtual ~CLogonViewServices() = default;
    virtual std::string GetProfileName(int market) = 0;
    // 1 OK, 2 Cancel, anything else: ask again.
    virtual int RunConfiguration(CWnd* owner, int market) = 0;
    // The profile's interactive address, local address and call data into the
    // market's interactive connection window, after OK.
    virtual void ApplyAddresses(int market) = 0;
    // The common database on this thread; 1 when open (or already open).
    virtual int OpenCommonDB(int market) = 0;
    virtual void CloseCommonDatabases() = 0;  // on every thread
    // The drive letter of the default market's log drive (0 when none) and
    // the database the master files go into (null when there is none).
    virtual char LogDrive() = 0;
    virtual MasterUploadTarget* UploadTarget() = 0;
    // The report logon: a fresh report connection window for the market (the
    // old ones closed), and the record to the newest report window (false,
    // with the record deleted, when there is none).
    virtual void OpenReportConnection(int market) = 0;
    virtual bool PostReportLogon(REPORT_LOGON_RECORD* record) = 0;
    // The first accepted reply: the transaction-cost table gets a row for
    // each new instrument.
    virtual void UpdateTransactionCosts() = 0;
    // The end of logon: the user id and member id the dealer entered stored
    // in the settings, and the user's short descriptors whose contracts have
    // left the common database deleted (only while both the market's user
    // database and the common database are open on this thread).
    virtual void SetUserId(int market, const std::string& text) = 0;
    virtual void SetMemberId(int market, const std::string& text) = 0;
    virtual void PurgeShortDescriptors(int market) = 0;
    // The status flag of the market's user logon record set to `value` when
    // that database is open on this thread. The view's reset writes 0: the
    // logon's update of the day files is over, so the next logon keeps them.
    virtual void SetUserStatusFlag(int market, int16_t value) = 0;
};

class CLogon : public CMDIChildView {
    DECLARE_DYNCREATE(CLogon)
public:
    COLOR_LOGON& Colours() { return m_Colours; }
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
    // Null restores the program's default.
    static void SetViewServices(CLogonViewServices* services);

    int GetWindowKind() override;
    void OnControlEnter(int id, LPARAM value) override;
    void OnControlKey(int id, int key, LPARAM value) override;
    void OnDefaultAction() override;
    void OnEscape() override;

    void SetMarket(int market) { m_Market = market; }
    // Empties the market pick list and its text (the main frame, when the
    // connection is gone); the next paint offers the markets again.
    void ClearMarketList() { ClearCtrlList(kMarket); }
    void ResetView();
    void ShowStatus(const char* text);
    void ConfirmLogon();
    void ConfirmLogonReport();
    std::string GetStatusText() const;
    bool IsTimerRunning() const { return m_TimerRunning; }
    CLogonHelper* GetHelper() const { return m_pHelper.get(); }
    CUploadUI* GetUploadDialog() const { return m_pUpload.get(); }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    // The colour scheme changed the record: the labels, buttons and background take it.
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonStep(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHostNotAvailable(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReportStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReportLogonReply(WPARAM wParam, LPARAM lParam);
    // Commands of the logon-time accelerators (Alt+O, Alt+N, Alt+X, Alt+U).
    afx_msg void OnConfirmCommand() { OnControlEnter(kConfirm, 0); }
    afx_msg void OnCancelCommand() { OnControlEnter(kCancel, 0); }
    afx_msg void OnExitCommand() { OnControlEnter(kExit, 0); }
    afx_msg void OnUploadCommand() { OnControlEnter(kUpload, 0); }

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
    static void SetSessionLogonInProgress(bool set);
    bool CheckConfiguration();  // false when the dealer cancelled
    void UploadMasterFiles();
    void OnFirstAcceptedReply();
    void FocusMarketWatch();
    void Layout();
    void FillMarketList();
    int LabelNumber(const CWnd* wnd) const;  // -1 when not a label
    std::optional<std::vector<uint8_t>> TakeWaitingUpdate();
    int StoreUpdates(std::vector<uint8_t> reply);  // the dispatcher's result for the last

    // Local-database updates stored in one commit at most.
    static constexpr int kUpdatesPerCommit = 1000;

    CLogonHelperLink* m_pLink = nullptr;
    std::unique_ptr<CLogonHelper> m_pHelper;
    CLogonFieldChecks m_Checks;
    int m_Market = 1;
    bool m_TimerRunning = false;
    bool m_LogonAccepted = false;
    bool m_PasswordExpired = false;
    bool m_ReportPath = false;
    bool m_ReportStep = false;
    bool m_SkipNextPaint = false;  // the configuration step's box covers the view
    // The salted verifier of the password that holds once this logon ends; it
    // reaches the market session only at the end of logon.
    std::string m_PendingVerifier;
    std::string m_UserId, m_MemberId, m_DealerId;
    char m_Password[9] = {};
    char m_NewPassword[9] = {};
    COLOR_LOGON m_Colours{RGB(0, 0, 0), RGB(255, 255, 255)};
    std::unique_ptr<CUploadUI> m_pUpload;  // the "Upload Process" dialog, modeless
    CBrush m_BackBrush;  // the labels' and buttons' background
};
