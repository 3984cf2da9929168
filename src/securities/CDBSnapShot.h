// The market-by-price snapshot logger ("DB SnapShot", a modeless dialog, at
// most one): the times, interval, files and write mode of a logging day,
// the choice of securities, and the schedule that takes a snapshot at the
// start time and at every interval until the end time, also while hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/framework/CommCtrls.h"
#include "securities/SnapShotPass.h"
#include "ui/CDialogTemplate.h"
#include "ui/CKXOleDrop.h"

class CDBSnapShot : public CDialogTemplate {
public:
    enum : UINT {
        IDD = 102,
        kStartPicker = 1028, kEndPicker = 1029, kIntervalPicker = 1030,
        kSecurityFile = 1004, kSecurityFileButton = 1005, kCmFolder = 1007, kCmFolderButton = 1024,
        kCdFolder = 1009, kCdFolderButton = 1025, kAppend = 1022, kOverwrite = 1021, kSelectedOnly = 1010,
        kSearch = 1016, kSearchList = 1057, kSelectedList = 1031, kAdd = 1018, kAddAll = 1017, kRemove = 1019,
        kRemoveAll = 1023, kSaveFile = 1026, kStatus = 1035,
    };
    enum : UINT_PTR { kStartTimer = 1000, kSnapTimer = 2000 };

    explicit CDBSnapShot(CWnd* parent = nullptr);
    ~CDBSnapShot() override;

    // The one logger: shown when it exists, else made (the menu command).
    static CDBSnapShot* Open(CWnd* parent);
    static CDBSnapShot* Instance();
    static void RegisterTemplate();

    // The host clock (Unix seconds); tests give their own.
    std::function<int64_t()> clock;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // A drag of the selected search rows; added when it ends over the selected list.
    void DragSearchRows();

    void LoadSettings();
    void SaveSettings();
    int ValidateSettings();
    int StartLogging();
    void StopLogging();
    int TakeSnapShot();
    void EnableSettings(BOOL on);
    void EnableSelection(BOOL on);
    void SetStatusText(const std::string& text);
    std::string GetStatusText() const;

    // ---- The security selection and its file ------------------------------------
    void Search();
    void SearchAll();
    void SearchByCriteria();
    void AddSecurities(bool all);
    void RemoveSecurities(bool all);
    int SaveSecurityFile();
    int LoadSecurityFile(const std::string& path);
    int GetInstrumentKind() const;
    static int GetMarketIndexOfLetter(const std::string& text);
    static int GetMarketTypeOfLetter(const std::string& text);

    // The pickers as host times of today.
    void SetPickerTimes(int startHour, int startMinute, int endHour, int endMinute, int intervalMinutes,
                        int intervalSeconds);
    bool IsRunning() const { return m_bRunning != 0; }
    bool IsWaiting() const { return m_bWaiting; }
    CSnapShotPass& Pass() { return m_Pass; }
    CListCtrl& SearchList() { return m_SearchList; }
    CListCtrl& SelectedList() { return m_SelectedList; }
    int64_t StartTime() const { return m_Start; }
    int64_t EndTime() const { return m_End; }
    int Interval() const { return m_Interval; }
    const std::string& SecurityFilePath() const { return m_SecurityFile; }

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    int64_t Now() const;
    // Today's date at the picker's hour and minute (seconds dropped).
    int64_t PickerTime(UINT id, bool withSeconds) const;
    SYSTEMTIME Picker(UINT id) const;
    void SetPicker(UINT id, const SYSTEMTIME& st);
    std::string Text(UINT id) const;
    void SetText(UINT id, const std::string& text);
    bool Checked(UINT id) const;
    void Enable(UINT id, BOOL on);
    int Warn(const char* text, const char* caption, UINT icon, UINT focus);
    void TakeSettingsFromControls(bool withSeconds);
    void ClearList(CListCtrl& list);
    void AddContractRow(CListCtrl& list, const ldb_security_info& c, int32_t second);
    void AddRow(CListCtrl& list, const std::string (&texts)[8], int32_t token, int32_t second);
    bool ListHasToken(CListCtrl& list, int32_t token) const;
    void ChooseSecurityFile();
    void ChooseFolder(UINT field, const char* title, UINT nextFocus);

    int m_bSelectedOnly = 0;
    int m_bOverwrite = 1;
    int m_bRunning = 0;
    int m_bSettingsValid = 0;
    bool m_bWaiting = false;
    std::string m_SecurityFile;
    std::string m_CmFolder, m_CdFolder;
    int64_t m_Start = 0, m_End = 0;
    int m_Interval = 60;
    CSnapShotPass m_Pass;
    CListCtrl m_SearchList, m_SelectedList;
    CKXOleDropTarget m_DropTarget;
};
