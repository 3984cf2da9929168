// The "CD" page of the calculator sheet: for the futures contracts of one
// instrument, optionally one symbol and expiry, the cost of carry of each
// against the spot net of a dividend, kept by a condition on an interest
// rate, or the fair price of one contract; listed and saved as a report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ContractSelection.h"
#include "localdb/records/ContractFamilyTypes.h"
#include "options/CFAOCalc.h"
#include "options/FuturesCarry.h"
#include "platform/framework/CommCtrls.h"
#include "ui/CGEdit.h"
#include "ui/CPropPageTemplate.h"

class CKorvexDB;

class CFuturesCalc : public CPropPageTemplate, public CCalcSheetPage {
public:
    enum : UINT {
        IDD = 158,
        kInterest = 1039,
        kDividend = 1048,
        kCondition = 1049,
        kTime = 1050,
        kStatus = 1051,
        kSpot = 1076,
        kResultList = 1037,
    };
    using CONTRACTINFO = futcalc::CONTRACTINFO;

    CFuturesCalc();
    ~CFuturesCalc() override;

    // What the sheet calls.
    void Calculate() override;
    void SaveReport();
    void FillFromContract(const CONTRACT_SELECTION& selection);
    void ResetPage();

    const std::vector<CONTRACTINFO>& Contracts() const { return m_Contracts; }
    double GetFairPrice() const { return m_FairPrice; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override { return TRUE; }
    BOOL OnKillActive() override { return TRUE; }

    // CCalcSheetPage
    CPropertyPage& Page() override { return *this; }
    void SaveAs() override { SaveReport(); }
    int PrefillFromContract(const CONTRACT_SELECTION& selection) override {
        FillFromContract(selection);
        return 1;
    }
    int ResetInputs() override {
        ResetPage();
        return 1;
    }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnConditionChange();
    afx_msg void OnChangeDividend();
    afx_msg void OnChangeInterest();
    afx_msg void OnSpotFocus();
    afx_msg void OnChangeContractField();
    afx_msg void OnClickList(NMHDR* hdr, LRESULT* result);
    afx_msg void OnKeyDownList(NMHDR* hdr, LRESULT* result);

private:
    bool Exchange();
    void ClearResults();
    bool Validate();
    bool BuildContractList(const SecurityList& records);
    bool ComputeCostOfCarry();
    bool ComputeFairPrice();
    void ShowList();
    void SetSpotLimits();
    void FilterAmount(UINT id, int integerDigits);
    void TitleCostColumn();
    void Fail(const std::string& text, UINT focus);
    void SetStatus(const std::string& text);
    std::string Text(UINT id) const;
    void SetText(UINT id, const std::string& text);
    void FocusOn(UINT id);
    int SpotDecimals() const;
    int SymbolDecimals(const std::string& symbol) const;
    std::string DateText(int32_t t) const;
    CKorvexDB* Db() const;

    // The page's values, as the data exchange leaves them.
    int m_Condition = futcalc::kAllCC;
    std::string m_Instrument, m_ExpiryText;
    double m_Dividend = 0, m_Spot = 0;
    std::string m_Symbol, m_TimeText;
    float m_InterestRate = 0;
    std::string m_DividendText, m_SpotText, m_InterestText;
    CGEdit m_editSpot{CGEdit::kPrice, FALSE, 0};
    std::vector<CONTRACTINFO> m_Contracts;
    futcalc::Exclusions m_Left;
    double m_FairPrice = 0;

    CListCtrl m_List;
    bool m_Filtering = false;
};
