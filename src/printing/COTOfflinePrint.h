// The offline print dialog: the user picks a record type, a slip format, the
// events and a range of numbers, and the matching records of the current
// market's user database go to the print thread as offline slips. Modeless,
// on the main thread; one at a time (menu command 32815).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/CDialog.h"

class CKorvexDB;

// The events wanted, in the order confirmation, modification, cancellation, rejection.
struct OFFLINE_PRINT_TYPES {
    int32_t confirmation;
    int32_t modification;
    int32_t cancellation;
    int32_t rejection;
};
static_assert(sizeof(OFFLINE_PRINT_TYPES) == 16);

// The six fields of a stored "Offline Print" value; missing fields read as
// with no value stored (One Line, every print type).
struct OfflinePrintSetting {
    std::string type;  // "0" order .. "4" exercise; empty for order
    bool tabular = false;
    bool confirmation = true, modification = true, cancellation = true, rejection = true;
};
OfflinePrintSetting ParseOfflinePrintSetting(const std::string& value);

class COTOfflinePrint : public CDialog {
public:
    static constexpr UINT IDD = 168;
    static constexpr UINT kMarketCM = 1096, kMarketCD = 1097, kOrder = 1085, kTrade = 1086, kSpread = 1087,
                          kGiveUp = 1103, kExercise = 1099, kOneLine = 1088, kTabular = 1089, kConfirmation = 1090,
                          kModification = 1092, kCancellation = 1091, kRejection = 1093, kFrom = 1094, kTo = 1095,
                          kStatus = 1035;
    static constexpr int kObjectSlot = 37;  // the session's object-table slot of the open dialog

    // Where each record goes with its sub-code: the print thread window
    // unless a test puts its own in its place.
    using SlipPoster = std::function<void(int subCode, uint8_t* record)>;
    static void SetSlipPoster(SlipPoster poster);

    explicit COTOfflinePrint(CWnd* parent = nullptr);
    static void RegisterTemplate();
    // Menu command 32815: creates the dialog when none is open, then shows it.
    static void Open(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void UpdateStartButton();
    void SyncPrintTypeFlags();
    void RestoreSettings();
    void FillNumberLists(int market, int type);
    static bool CompareNumbers(double a, double b);
    void FillGiveUpLists();
    void NarrowGiveUpLists(UINT changed);
    int PrintGiveUps(bool approve, bool reject);
    void SaveSettings();

protected:
    void PostNcDestroy() override;
    afx_msg void OnMarketCM();
    afx_msg void OnMarketCD();
    // The slip kinds the market offers (spread, give-up and exercise only
    // derivatives), with orders chosen.
    void ChooseMarket(bool derivatives);
    afx_msg void OnOrder();
    afx_msg void OnTrade();
    afx_msg void OnSpread();
    afx_msg void OnExercise();
    afx_msg void OnGiveUp();
    afx_msg void OnConfirmation();
    afx_msg void OnCancellation();
    afx_msg void OnModification();
    afx_msg void OnRejection();
    afx_msg void OnFromChange();
    afx_msg void OnToChange();
    DECLARE_MESSAGE_MAP()

private:
    int Market() const;
    bool Checked(UINT id) const;
    void Check(UINT id, bool on);
    void Enable(UINT id, bool on);
    void OnPrintType(UINT id, int32_t& flag);
    void Warn(const char* text, UINT focus);
    void FillLists(const std::vector<std::string>& numbers);
    std::string SelectedText(UINT list) const;
    void Post(int subCode, uint8_t* record);

    std::string m_FromText;
    std::string m_ToText;
    int32_t m_Confirmation = 0;
    int32_t m_Cancellation = 0;
    int32_t m_Modification = 0;
    int32_t m_Rejection = 0;
    bool m_GiveUpMode = false;
};

// g_OfflinePrintDlg: the open dialog, kept in the object table; null when none is open.
COTOfflinePrint* GetOfflinePrintDlg();
