// The modal "Order Entry Default" dialog: what a new order starts with in a
// market (quantity mode, market type, PRO or CLI and the account, remarks),
// the self-trade-prevention option, the "COL Order" default, the PRO PAN,
// the remembered client details, the client-account warning and user-level
// order slicing. Saves the market's record in the user database and the
// settings as the user's registry values; closing writes the backup file.
#pragma once

#include <functional>
#include <string>

#include "common/CommandIds.h"
#include "platform/framework/CDialog.h"
#include "ui/CGEdit.h"

class COrderEntryLink;
class COTInitiatorImpl;
struct ldb_ord_default_info;

class COrderEntryDefault : public CDialog {
public:
    static constexpr UINT IDD = 165;
    enum : UINT {
        kMktWatch = 1001, kRegLot = 1002, kMarketType = 1003, kProCli = 1022, kSave = 1027, kStatus = 1028,
        kAccount = 1030, kRemarks = 1031, kAccountLabel = 1032, kExit = 1084, kMarket = 1085, kEnable = 1107,
        kDisable = 1108, kClientWarning = 1109, kSaveAccount = 1135, kSaveParticipant = 1136, kDefaultQty = 1170,
        kDefaultQtyEdit = 1171, kCrossQtyEdit = 1176, kCrossQty = 1177, kProPan = 1213, kColOrder = 1245,
        kCancelPassive = 1258, kCancelActive = 1259, kSlicing = 1311,
    };

    COrderEntryDefault(CWnd* parent = nullptr, COrderEntryLink* link = nullptr,
                       COTInitiatorImpl* initiator = nullptr);
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void SaveDefaults();
    void WriteRegistryDefaults();
    void WriteBackupFile(int market);
    // The dialog's market: 0 CM, 1 CD, -1 while no market is logged on.
    int Market() const { return m_Market; }

    // The user's registry values of a market (CAppRegistry unless a test sets them).
    std::function<int(const std::string& name, std::string& out, int market)> getUserValue;
    std::function<int(const std::string& name, const std::string& text, int market)> setUserValue;
    // The self-trade-prevention log (CUtility::WriteStpLog unless a test sets it).
    std::function<void(const std::string& line)> writeStpLog;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnMktWatchQty();
    afx_msg void OnRegLotQty();
    afx_msg void OnDefaultQty();
    afx_msg void OnCrossCcyQty();
    afx_msg void OnProCliChange();
    afx_msg void OnMarketTypeChange();
    afx_msg void OnMarketChange();
    afx_msg void OnAccountEditUpdate();
    afx_msg void OnPanUpdate();
    afx_msg void OnEnableDefaults();
    afx_msg void OnDisableDefaults();
    afx_msg void OnSaveAccount();
    afx_msg void OnParticipant();
    afx_msg void OnSave();
    afx_msg void OnExit();

private:
    void FillMarkets();
    void FillForMarket(int market);
    void FillAccounts(int market);
    void EnableControls(bool on);
    void ShowAccount(bool show);
    void CheckQuantityMode(UINT radio);  // 0 unchecks all three
    // The initiator's record of the market (nothing without an initiator).
    void SetSlot(int market, const ldb_ord_default_info& record);
    void SetFlagsOfMarket(int market);
    void Status(const char* text);
    // A refused input: the text on the status line and the focus on the control (0: stays).
    void Refuse(const char* text, UINT focus);
    std::string ItemText(UINT id) const;
    bool Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
    int Selection(UINT id) const;
    void Enable(UINT id, bool on);
    void Show(UINT id, bool on);
    void Focus(UINT id);
    bool FilterLastCharacter(UINT id, bool allowUnderscore, bool keepCaret);

    COrderEntryLink* m_Link;
    COTInitiatorImpl* m_Initiator;
    int m_Market = -1;
    std::string m_StpStored;   // the stored texts the changed-only values compare with
    CGEdit m_ProPanEdit;  // the PRO PAN box: the house's free-text edit, upper case
    bool m_Filtering = false;  // the edit filters rewrite the text they react to
};

// Opens the dialog modally (menu command ID_ORDER_ENTRY_DEFAULT, Ctrl+E).
bool RunOrderEntryDefaultCommand(UINT command, CWnd* parent);
