// The "Options" page of the options calculator sheet: the user names one
// option contract or a set of them and gives a premium or a volatility; the
// page prices each contract under Black-Scholes (spot) or Black-76 (future),
// lists one row per contract in a virtual list and saves them as a report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/ContractSelection.h"
#include "options/OptionsCalcRows.h"
#include "platform/framework/CommCtrls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/sys/File.h"
#include "ui/CPropPageTemplate.h"

class CKorvexDB;
struct ldb_security_info;

class COptionsCalc : public CPropPageTemplate {
public:
    enum : UINT {
        IDD = 159,
        kDetailsList = 1038,
        kResultList = 1037,
        kTime = 1050,
        kStatus = 1052,
        kSpotPrice = 1076,
        kPremium = 1077,
        kVolatility = 1078,
        kInterestRate = 1079,
        kFuturePrice = 1268,
        kBlackScholes = 1270,
        kBlack76 = 1263,
        kModelGroup = 1262,
    };
    static constexpr int kDetailRows = 7;
    using CalDispData = optcalc::CalDispData;

    COptionsCalc();
    ~COptionsCalc() override;

    // What the sheet calls; the first two answer 1.
    int PrefillFromContract(const CONTRACT_SELECTION& selection);
    int ResetInputs();
    void Calculate();
    void SaveAs();

    const optcalc::ResultList& Results() const { return m_Results; }
    // The contract last handed to the page, program-wide: its future prices Black-76.
    static CONTRACT_SELECTION& StoredSelection();
    // Told of every cell the list asks for (row, column).
    void SetDisplayHook(std::function<void(int, int)> hook) { m_DisplayHook = std::move(hook); }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnClose();
    afx_msg void OnBlackScholes();
    afx_msg void OnBlack76();
    afx_msg void OnChangeSpot();
    afx_msg void OnChangePremium();
    afx_msg void OnChangeFuture();
    afx_msg void OnChangeVolatility();
    afx_msg void OnChangeInterestRate();
    afx_msg void OnGetDispInfoList(NMHDR* hdr, LRESULT* result);
    afx_msg void OnOdCacheHintList(NMHDR* hdr, LRESULT* result);
    afx_msg void OnClickList(NMHDR* hdr, LRESULT* result);
    afx_msg void OnKeyDownList(NMHDR* hdr, LRESULT* result);

private:
    void OnChangeNumericEdit(UINT id, int integerDigits, int decimalDigits);
    bool ValidateInputs();
    int LookupContract();
    void ReadInputs();
    void PriceContract(const std::string& optionType);
    void LoadMarketData();
    double LoadAssetRates(int32_t assetToken);
    void AddResultRow(const std::string& instrument, const std::string& symbol, const std::string& expiry,
                      int32_t strike, const std::string& optionType);
    void ShowSelectedContract(int row);
    void ClearResults();
    void WriteReport(platform::CrtFile* file);
    void SetHostTime();
    void SetStatus(const std::string& text);
    std::string Text(UINT id) const;
    bool HasText(UINT id) const { return !Text(id).empty(); }
    void SetText(UINT id, const std::string& text);
    void SelectComboText(UINT id, const std::string& text);
    optcalc::Model CheckedModel() const;
    CKorvexDB* Db() const;

    CListCtrl m_ResultList;
    CListCtrl m_DetailsList;
    CFont m_ListFont;
    optcalc::ResultList m_Results;
    std::function<void(int, int)> m_DisplayHook;

    // The working values of one calculation.
    double m_InterestRate = 0, m_RememberedRate = 0, m_ForeignRate = 0, m_NetRate = 0;
    double m_Spot = 0, m_Future = 0, m_Premium = 0, m_Sigma = 0, m_Years = 0, m_SearchYears = 0;
    double m_Delta = 0, m_Gamma = 0, m_Theta = 0, m_Vega = 0, m_Rho = 0, m_ComputedPremium = 0;
    int32_t m_Strike = 0;
    int32_t m_ContractToken = 0;
    CONTRACT_SELECTION m_Selection{};
    bool m_Saved = false;
    int m_LastDetailedRow = -1;
};
