// "Custom Settings For Volatility and Interest Rates": the pricing model, whose
// volatility, foreign and domestic rates apply, the user's domestic rate, and
// the asset list with the exchange's and the user's values, each asset edited
// in CModifyVolIntRate. One modeless dialog at a time (its command's tool
// slot); it deletes itself when it closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CAppCommands.h"
#include "options/CModifyVolIntRate.h"
#include "platform/framework/CDialog.h"
#include "platform/window/MessageBox.h"
#include "ui/CKXListCtrl.h"

class CKorvexDB;

class CVolForIntRate : public CDialog {
public:
    enum { IDD = 220 };
    enum : UINT {
        kSearch = 1, kExit = 2,
        kBlackScholes = 1175, kGarmanKohlhagen = 1178, kBlack76 = 1269,
        kVolatilityExchange = 1098, kVolatilityCustom = 1202,
        kForeignExchange = 1176, kForeignCustom = 1177,
        kDomesticExchange = 1216, kDomesticCustom = 1217, kDomesticRate = 1214,
        kSearchText = 1200, kAssetList = 1201, kModify = 1219,
    };
    enum AssetColumn : int { kColName = 0, kColExchVolatility, kColExchForeignRate, kColCustomVolatility,
                             kColCustomForeignRate, kColumnCount };
    static constexpr int kSearchLimit = 10;
    static constexpr int kRateLimit = 5;
    static constexpr const char* kFirstSearch = "USDINR";
    static constexpr int kObjectSlot = toolslot::kVolForIntRate;

    CVolForIntRate();
    ~CVolForIntRate() override;
    static void RegisterTemplate();
    // The menu command: the first use creates the dialog in its tool slot,
    // later ones show it again.
    static CVolForIntRate* Open();
    static CVolForIntRate* GetOpen();

    BOOL OnInitDialog() override;
    // "&Search" is the default button.
    void OnOK() override { FillAssetList(); }
    // "E&xit", Esc or the close box: the save question, then the dialog ends.
    void OnCancel() override;

    void FillAssetList();
    void OnModify();
    // Stores what the editor closed with for the asset of a row and shows it.
    void StoreEditedRow(int row);

    CListCtrl& List() { return m_List; }
    CModifyVolIntRate& Editor() { return m_Modify; }
    // Every row's five texts, in list order.
    std::vector<std::vector<std::string>> Rows() const;

protected:
    afx_msg void OnModifyClicked() { OnModify(); }
    afx_msg void OnDomesticExchangeClicked();
    afx_msg void OnDomesticCustomClicked();
    afx_msg void OnDomesticRateChange();
    afx_msg void OnListDblClk(NMHDR* hdr, LRESULT* result);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    // Writes the four switches and the domestic rate: false when one was not stored.
    bool StoreSwitches(CKorvexDB& db);
    void ShowDomesticRate(bool custom);
    bool Checked(UINT id) const;
    void Check(UINT id);
    void Tell(int textId, UINT style = MB_OK);

    CKXListCtrl m_List;
    CModifyVolIntRate m_Modify;
};
