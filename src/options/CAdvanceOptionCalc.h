// "Advanced Option Calculator": searches the option contracts of a symbol,
// takes a premium or a volatility per contract and prices every checked
// contract in a result row under the chosen model, with the rates the user
// may override; the results can be repriced and saved as a CSV file. One
// modeless dialog for the program's life, kept in its tool slot; closing it
// hides it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CAppCommands.h"
#include "options/AdvCalcPricing.h"
#include "options/CAdvanceOptionCalcInput.h"
#include "platform/framework/CommCtrls.h"
#include "ui/CDialogTemplate.h"
#include "ui/CGEdit.h"

class CKorvexDB;

class CAdvanceOptionCalc : public CDialogTemplate {
public:
    enum { IDD = 219 };
    enum : UINT {
        kRecalculate = 1, kExit = 2,
        kBlackScholes = 1175, kGarmanKohlhagen = 1176, kBlack76 = 1263,
        kValuationDate = 1226, kReset = 1181, kForeignRate = 1180, kDomesticRate = 1179,
        kFutureExpiry = 1219, kSpotSource = 1220, kFutureExpiryCombo = 1223,
        kSpotPrice = 1194, kFutureLabel = 1266, kFuturePrice = 1302, kRefresh = 1214,
        kSearch = 1225, kContracts = 1139, kResults = 1193,
        kSelectAll = 1209, kClearAll = 1210, kModify = 1227, kSave = 1054,
    };
    enum ContractColumn : int {
        kConCheck = 0, kConInstrument, kConSymbol, kConExpiry, kConStrike, kConOptionType, kConPremium,
        kConVolatility, kContractColumnCount
    };
    static constexpr int kObjectSlot = toolslot::kAdvanceOptionCalc;
    static constexpr int kSymbolLimit = 10;
    static constexpr int kRateLimit = 5;
    static constexpr int kPriceLimit = 11;

    CAdvanceOptionCalc();
    ~CAdvanceOptionCalc() override;
    static void RegisterTemplate();
    // The menu command: the first use creates the calculator in its tool
    // slot; later ones post WM_ADVCALC_REOPEN. Both show it.
    static CAdvanceOptionCalc* Open();
    static CAdvanceOptionCalc* GetOpen();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // "R&ecalculate" (button 1): every result row priced again.
    void OnOK() override { Recalculate(); }
    // "E&xit", Esc and the close box hide the calculator.
    void OnCancel() override { ShowWindow(SW_HIDE); }

    void OnSearch();
    void OnRefresh();
    void OnReset();
    void Recalculate();
    void OnModelClicked(advcalc::Model model);
    void SelectAll();
    void ClearAll();
    // The input strip for the selected contract row.
    void EditContractRow();
    // What the strip closed with: the kind's column gets the text.
    void ApplyInput(int row, int kind, const std::string& text);
    LRESULT OnReopen(WPARAM, LPARAM);
    void OnSave();
    // The results as the file holds them: the titles in creation order, then
    // one line per row; false when the file was not written whole.
    bool ExportResults(const std::string& path) const;
    std::string ExportText() const;
    // Refuses (with its message) a valuation date that is short or no date.
    bool CheckValuationDate();

    CListCtrl& Contracts() { return m_Contracts; }
    CListCtrl& Results() { return m_Results; }
    CAdvanceOptionCalcInput& InputStrip() { return m_Input; }
    const advcalc::WorkingRates& Rates() const { return m_Rates; }
    bool ResultsStarted() const { return m_bResultsStarted; }
    advcalc::Model CheckedModel() const;
    static std::string ProposedFileName(advcalc::Model model);
    // Every row's texts, in list order.
    static std::vector<std::vector<std::string>> Rows(const CListCtrl& list, int columns);

protected:
    afx_msg void OnSearchClicked() { OnSearch(); }
    afx_msg void OnRefreshClicked() { OnRefresh(); }
    afx_msg void OnResetClicked() { OnReset(); }
    afx_msg void OnBlackScholesClicked() { OnModelClicked(advcalc::Model::kBlackScholes); }
    afx_msg void OnGarmanKohlhagenClicked() { OnModelClicked(advcalc::Model::kGarmanKohlhagen); }
    afx_msg void OnBlack76Clicked() { OnModelClicked(advcalc::Model::kBlack76); }
    afx_msg void OnSelectAllClicked() { SelectAll(); }
    afx_msg void OnClearAllClicked() { ClearAll(); }
    afx_msg void OnModifyClicked() { EditContractRow(); }
    afx_msg void OnSaveClicked() { OnSave(); }
    afx_msg void OnFutureExpiryClicked();
    afx_msg void OnSpotSourceClicked();
    afx_msg void OnFutureExpiryChange() { OnRefresh(); }
    afx_msg void OnInstrumentSelChange();
    afx_msg void OnPriceEditFocus();
    afx_msg void OnRateEditFocus();
    afx_msg void OnContractChanged(NMHDR* hdr, LRESULT* result);
    afx_msg void OnContractKeyDown(NMHDR* hdr, LRESULT* result);
    // The calculator goes with its window (at the program's end).
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    // ---- Working rates -------------------------------------------------------
    void LoadDomesticRate();
    void LoadAssetRates(int32_t assetToken);
    void ReadRateEdits();
    // The rates for an asset's symbol in the order of a check (stored, then
    // the edits) or of a repricing (domestic, edits, then the asset's stored
    // values); false when the symbol is no known asset.
    bool LoadRates(const std::string& symbol, bool repricing);
    void ShowEmptyRates();
    void ShowRates();

    // ---- Contracts -------------------------------------------------------------
    void SearchContracts();
    void TakeSelection();
    void AddSelectedContract(const std::string& instrument, const std::string& symbol, const std::string& expiry,
                             const std::string& strike, const std::string& optionType);
    std::string WorkingVolatilityText() const;
    bool IsChecked(int row) const;
    void SetChecked(int row, bool on);
    int FindResultRow(DWORD_PTR token) const;
    void RemoveResultRow(DWORD_PTR token);
    // Finds or makes the result row of contract row `row` and prices it.
    void AddResultRow(int row);
    // Prices result row `result` from texts in the given mode.
    void PriceResultRow(int result, advcalc::Model model, advcalc::Mode mode, const std::string& premium,
                        const std::string& volatility);
    void RepriceAll(advcalc::Model model);

    // ---- Prices ----------------------------------------------------------------
    void ShowUnderlyingPrice();
    void ShowFuturePrice();
    int SymbolDecimals(const std::string& symbol) const;

    std::string Text(UINT id, size_t limit = 64) const;
    bool Checked(UINT id) const;
    void Tell(int textId, UINT focus);
    CKorvexDB* Db() const;

    CListCtrl m_Contracts;
    CListCtrl m_Results;
    CGEdit m_Strike, m_Spot, m_Future, m_Foreign, m_Domestic, m_Valuation;
    CAdvanceOptionCalcInput m_Input;
    advcalc::WorkingRates m_Rates;
    bool m_bResultsStarted = false;
    bool m_bSearching = false;
    bool m_bChecking = false;  // the dialog's own check changes
};
