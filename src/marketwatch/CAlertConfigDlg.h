// "Configure Alerts": the modeless dialog on UI thread 3 that lists, edits,
// enables and deletes the user's price alerts, and that tests every 7208 of
// its segment against them (window kind 59), firing pop-ups and sounds.
// Closing it only hides it; it lives until its thread ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "marketwatch/CAlertSet.h"
#include "platform/framework/CommCtrls.h"
#include "ui/CDialogTemplate.h"

class CAppSession;
class CKorvexDB;
class CPopupMessage;

class CAlertConfigDlg : public CDialogTemplate {
public:
    enum { IDD = 200 };
    enum : UINT {
        kEnable = 1103, kCondition = 1104, kTrigger = 1105, kSeverity = 1106, kWarningSound = 1107,
        kOneTime = 1108, kAutoClose = 1109, kSeconds = 1110, kCount = 1111, kPrevious = 1112,
        kPercentage = 1113, kDelete = 1114, kList = 1115, kStatus = 1116, kAdd = 1117, kPreviousCopy = 1118,
        kNext = 1046,
    };

    explicit CAlertConfigDlg(CWnd* parent = nullptr);
    ~CAlertConfigDlg() override;
    static void RegisterTemplate();
    // Constructs the dialog and creates it hidden (the modeless creator of
    // request 21 on thread 3).
    static CAlertConfigDlg* CreateHidden(CWnd* parent);
    // The command that opens the dialog (main thread): has thread 3 make it
    // when it does not exist yet, then centres and shows it.
    static void Open();

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    int LoadAlerts(bool fillList);
    int StoreAlerts();
    static std::string GetAlertFilePath(int kind, int market);
    void RaiseAlert(int index, const std::string& text);
    int AddAlert(bool add);
    int ReadContract(int16_t& marketType, int32_t& token);
    void SelectAlert(int row);
    void ShowAlert(const ALERT& alert);
    int ShowContract(int16_t marketType, int32_t token);
    void SelectMarketType(int16_t marketType);
    void SetListRow(const ALERT& alert, bool newRow);
    void ShowAlertCount(int enabled);

    CAlertSet& Set() { return m_Set; }
    CListCtrl& List() { return m_List; }
    int GetCurrentAlert() const { return m_nCurrentAlert; }
    CPopupMessage* PopupOf(int row) const;
    std::string GetStatusText() const;
    // Where the session, the database and the file's market come from (tests
    // give their own).
    void SetDatabase(CKorvexDB* db) { m_pDb = db; }

protected:
    afx_msg LRESULT OnBroadcast(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnEnableClicked();
    afx_msg void UpdatePercentField();
    afx_msg void OnSave();
    afx_msg void UpdateAutoCloseField();
    afx_msg void OnListClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListItemChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnDelete();
    afx_msg void OnAdd();
    afx_msg void OnPercentUpdate();
    afx_msg void OnTriggerUpdate();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

public:
    void CheckAlertsCM(uint8_t* packet, size_t length);
    void CheckAlertsFO(uint8_t* packet, size_t length);

private:
    void InitControls();
    void InitAlertList();
    void ApplyEnablingRules();
    void SetStatus(const std::string& text);
    // The set is the current user's: reloaded (with its rows) when the
    // current market's file is another than the one it came from.
    void FollowCurrentUser();
    void ReloadList();
    void DeleteRowPopup(int row);
    std::string PriceText(int32_t token, int32_t value) const;
    int Precision(int32_t token) const;
    void FitColumns();
    CKorvexDB* Db() const;
    int CurrentMarket() const;
    void Enable(UINT id, bool on);
    bool Checked(UINT id) const;
    void Check(UINT id, bool on);
    std::string Text(UINT id) const;
    int ComboData(UINT id) const;
    void SelectComboData(UINT id, int data);
    // Keeps what the percentage or trigger field may hold; trims the rest.
    void FilterField(UINT id, int decimals, bool pointAllowed);

    int m_nPrecision = 4;
    std::array<int, 15> m_ColumnWidths{};  // the list's own widths, the least each column keeps
    bool m_bFilling = false;
    CAlertSet m_Set;
    std::string m_ConditionTexts[alerts::kConditionCount];
    std::string m_SeverityNames[3];
    int m_nCurrentAlert = -1;
    CListCtrl m_List;
    CKorvexDB* m_pDb = nullptr;
    bool m_bFiltering = false;
};
