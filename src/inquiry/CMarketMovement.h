// "Market Movement": the modal dialog (window kind 35) that asks the host how
// the market in one contract moved interval by interval during the day, shows
// the intervals and the day's figures, and prints and saves them. Serves the
// capital market (instrument types 1-200) and the derivatives market.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ContractSelection.h"
#include "inquiry/MarketMovementReply.h"
#include "platform/framework/CommCtrls.h"
#include "ui/CDialogTemplate.h"

class CMarketMovement : public CDialogTemplate {
public:
    enum { IDD = 164 };
    enum : UINT {
        kHighPrice = 1089, kLowPrice = 1090, kOpenPrice = 1091, kLastPrice = 1092, kTotalBuy = 1093,
        kTotalSell = 1094, kTotalTraded = 1095, kHighOi = 1096, kLowOi = 1097, kOpeningOi = 1098, kList = 1103,
        kSearch = 1104, kPrint = 1099, kSave = 3, kExit = 1106, kStatus = 1105,
    };

    explicit CMarketMovement(CWnd* parent = nullptr);
    ~CMarketMovement() override;
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

    void EnableContractControls(BOOL enable);
    void EnableResultFields(BOOL enable);
    void EnableReportButtons(BOOL enable);
    void PresetCMContract(const CONTRACT_SELECTION& record);
    void PresetCDContract(const CONTRACT_SELECTION& record);
    void OnSearch();
    int LookUpContract();
    int CheckContract(int result);
    int SendRequest();
    void FillCMReply(const uint8_t* data, size_t length);
    void FillCDReply(const uint8_t* data, size_t length);
    void ShowErrorReply(const uint8_t* data, size_t length, int market);
    void SwitchColumns(bool cd);
    void SetCMColumns();
    void SetCDColumns();
    void FormatCMHeading(std::vector<std::string>& lines);
    void FormatCDHeading(std::vector<std::string>& lines);
    void OnPrint();
    void OnSave();
    void SaveCMReport(const std::string& path);
    void SaveCDReport(const std::string& path);
    // The saved report: its heading, then a rule of `rule` dashes around the
    // column titles, the list's rows (`columns` cells of `width`) and the closing.
    void SaveReport(const std::string& path, std::string out, int rule, const char* titles, int columns, size_t width);
    std::string SavedTotals() const;

    std::string GetStatusText() const { return Text(kStatus); }
    std::string Text(UINT id) const;
    CListCtrl& List() { return m_List; }
    int IsRequestOutstanding() const { return m_bRequestOutstanding; }
    int32_t GetToken() const { return m_nToken; }

protected:
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnExit();
    afx_msg void OnMarketTypeChange();
    afx_msg void OnSymbolKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(const std::string& text);
    void FillReply(const uint8_t* data, size_t length, bool cd);
    void FillInstruments();
    void Beep();
    std::string PriceText(int32_t price, bool cd) const;

    int m_bRequestOutstanding = 0;
    int32_t m_nToken = 0;
    int m_nColumns = 0;  // 6 with the CM columns, 9 with the CD columns
    CListCtrl m_List;
};
