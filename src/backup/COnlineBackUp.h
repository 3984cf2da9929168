// The online backup dialog (modeless, at most one): what the backup writes
// and where, checked and handed to the derivatives engine once on OK or at
// every interval between Start and Stop; the user's choices are kept in the
// main frame's saved-options record and in the user's settings.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "app/OnlineBackupOptions.h"
#include "backup/BackupLink.h"
#include "backup/BackupRecords.h"
#include "backup/CMktOnlineBackup.h"
#include "ui/CDialogTemplate.h"
#include "ui/CGEdit.h"

class COnlineBackUp : public CDialogTemplate {
public:
    enum : UINT {
        IDD = 199,
        kMemberId = 1176, kUserId = 1175, kBranchId = 1177, kBranchLabel = 1178, kClient = 1091,
        kStartDate = 1085, kEndDate = 1086, kStartTime = 1089, kEndTime = 1090, kPeriodic = 1106,
        kInterval = 1105, kBookType = 1169, kFormat = 1093, kAppendDate = 1186, kFolder = 1092, kBrowse = 1094,
        kCategoryList = 1170, kCategoryGroup = 1172, kInclude = 1173, kOpenBuy = 1179, kCloseBuy = 1180,
        kOpenSell = 1181, kCloseSell = 1183, kFirstChoice = 1184, kSecondChoice = 1185, kParticipant = 1095,
        kParticipantLabel = 1192, kStartNo = 1187, kEndNo = 1188, kFileName = 1189, kLoginMarket = 1171,
        kAllBuy = 1087, kAllSell = 1191, kStartStop = 1035, kStatus = 1174,
    };
    enum : UINT_PTR { kBackupTimer = 1240 };
    static constexpr int kMarketCD = 1;

    // link: the session, database and host clock the runs use (the running
    // terminal's when null).
    explicit COnlineBackUp(backup::CBackupLink* link = nullptr, CWnd* parent = nullptr);
    ~COnlineBackUp() override;

    static void RegisterTemplate();
    // The menu command: the one dialog, made when the main frame holds none,
    // centred and shown.
    static COnlineBackUp* Open(CWnd* frame);

    // Where the saved-options record lives (the main frame's by default) and
    // how a value goes into the user's settings; tests give their own.
    std::function<ONLINE_BACKUP_OPTIONS*()> savedOptions;
    std::function<void(const char* name, const std::string& value)> writeValue;
    // The engine of one run (a derivatives engine on the link by default).
    std::function<std::unique_ptr<CMktOnlineBackup>()> makeEngine;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual void CloseDialog();

    void InitControls();
    void InitUserFields();
    void InitDateTimeFields();
    void ResetCategories();
    void SetDefaultFileNames();
    void OnLoginMarketChange();
    void OnMarketTypeChange();
    void OnInstrumentChange();
    void OnContractFieldChange();
    void FillBookTypeCombo();
    static int GetBookTypeCode(const std::string& text);
    void OnCategoryChange();
    void ShowCategory(const std::string& name);
    void LoadCategory(int index);
    int GetSelectedCategory();
    void OnIncludeCategory();
    void OnSideBox(UINT id);
    void OnFirstChoice();
    void OnBrowse();
    void OnTimeUpdate(UINT id);
    int ValidateInput();
    int ValidateRanges();
    void ShowStatus(const std::string& text);
    void SaveOptions();
    void RestoreOptions();
    void OnPeriodicCheck();
    void OnStartStop();
    void RunTimedBackup();
    void TakeBackup();
    void RemoveTempFiles();

    // What the tests and the status picture read.
    std::string GetStatusText() const { return Text(kStatus); }
    bool IsRunning() const { return m_bRunning != 0; }
    const std::string& LastEndTime() const { return m_LastEndTime; }
    const BACKUP_OPTIONS& Options() const { return m_Options; }
    const BACKUP_CATEGORY& Category(int index) const { return m_Categories[index]; }
    int CurrentCategory() const { return m_SelectedCategory; }
    std::string Text(UINT id) const;
    void SetText(UINT id, const std::string& text);
    bool Checked(UINT id) const;
    void SetCheck(UINT id, bool on);

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void Enable(UINT id, bool on);
    void Show(UINT id, bool on);
    bool ComboSelect(UINT id, const std::string& text);  // false: the first entry was taken
    std::string ComboText(UINT id) const;
    std::vector<std::string> ListEntries() const;
    void SetInterval(int hour, int minute);
    void GetInterval(int& hour, int& minute) const;
    std::string HostText(const char* format) const;
    std::string HostDate() const;
    std::tm HostClock() const;
    int Ask(const std::string& text, UINT type);
    void Fail(const std::string& text, UINT focus = 0);
    bool LoggedOn() const;  // the derivatives market
    bool IsAdmin() const;
    void StoreShownCategory();
    void RunEngine(bool timed);

    backup::CBackupLink* m_pLink;
    std::unique_ptr<backup::CBackupLink> m_OwnLink;
    backup::BackupSessionValues m_Session;

    int m_bRunning = 0;
    int m_bTimerRun = 0;
    std::string m_LastEndTime;
    std::string m_CategoryNames[backup::kCategoryCount];
    int m_MarketIndex = kMarketCD;
    int m_SelectedCategory = 0;
    std::string m_DestinationFolder;
    BACKUP_CATEGORY m_Categories[backup::kCategoryCount];
    BACKUP_OPTIONS m_Options;
    CMktOnlineBackup* m_pEngine = nullptr;
    std::string m_DataFolder;

    // A run is in progress (a box it shows pumps messages); the end time it
    // will keep when it ends well.
    bool m_bInRun = false;
    std::string m_PendingEndTime;
    bool m_bOpenedCommonDb = false;
    bool m_bTimeRewriting = false;
    CGEdit m_editMember{CGEdit::kAlphaNumeric, FALSE, -1};
    CGEdit m_editFileName{CGEdit::kFree, FALSE, -1};
    CGEdit m_editUser{CGEdit::kAlphaNumeric, FALSE, -1};
    CGEdit m_editBranch{CGEdit::kAlphaNumeric, FALSE, -1};
    CGEdit m_editParticipant{CGEdit::kAlphaNumeric, FALSE, -1};
};
