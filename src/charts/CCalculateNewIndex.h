// " Calculate New Index": the modal what-if dialog over an exchange-defined
// index portfolio: its constituents with their last traded prices, prices of
// the user's own, the index recomputed from the constituents' market
// capitalisation, and the list saved as a text report. Reads the local
// database only; sends nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "localdb/records/UserRecords.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"

// One constituent of the portfolio shown.
struct CNI_CONSTITUENT {
    char portfolio_name[21];
    char portfolio_kind;  // 'E' exchange-defined
    char instrument[7];
    char symbol[11];
    char series[3];  // "XX": none
    int32_t expiry;  // -1: none
    int32_t strike;  // units of 10^-7; -1: none
    char option_type[3];  // "XX": none
    int32_t token;        // 0 ends the table
    int32_t market_type;  // 1, 2 or 3
    double issued_capital;
    int32_t price;  // hundredths once the user's own; 0: none
    double capitalisation;
};

namespace newindex {
constexpr int kTableSize = 500;
constexpr size_t kDashes = 95;
constexpr size_t kEndDashes = 43;
constexpr int16_t kPortfolioMarket = 1;
// The price box's check of the character before the caret (text as it now
// stands, caret p): true when the key may stand.
bool PriceKeyStands(const std::string& text, int caret);
// A price the keys can make: up to seven digits, one point, two decimals.
bool IsPriceText(const std::string& text);
// "12.34" -> "1234", "12.3" -> "1230", "12" or "12." -> "1200"; more than two
// decimals: the text unchanged.
std::string PriceTextToHundredths(const std::string& text);
// The report the dialog saves: list rows of eight column texts.
std::string ReportText(const std::string& portfolio, const std::vector<std::vector<std::string>>& rows);
// The new index from the constituents' total, the index's market
// capitalisation (already / 10^7) and its value in hundredths.
double NewIndex(double total, double marketCapitalisation, int32_t value);
}  // namespace newindex

// Swallows, with a beep, what the symbol and series boxes do not take.
class CCNIKeyMsg : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CCalculateNewIndex : public CDialog {
public:
    enum { IDD = 145 };
    enum : UINT {
        kPortfolios = 1005, kIndexName = 1002, kIndexValue = 1006, kSymbol = 1008, kSeries = 1009, kPrice = 1010,
        kList = 1062, kCalculate = 1004, kNewIndex = 1003, kAccept = 1017, kSave = 1018, kExit = 1007, kStatus = 1019
    };
    static constexpr int kColumns = 8;

    explicit CCalculateNewIndex(CWnd* parent = nullptr);
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int LoadPortfolioNames();
    int LoadFirstPortfolio();
    int LoadPortfolio(const std::string& name);
    void LoadConstituentDetails();
    void LoadConstituentPrice(CNI_CONSTITUENT& c);
    int LoadPortfolioIndex();
    void FillConstituentList();
    void ShowConstituent(int index);
    void AcceptPrice();
    void ComputeTotalCapitalisation();
    void CalculateIndex();
    void SaveConstituents();
    void EnableEntryControls(BOOL enable);
    void SetControlFonts();

    std::string Text(UINT id) const;
    CListCtrl& List() { return m_List; }
    const CNI_CONSTITUENT& Constituent(int i) const { return m_Table[i]; }
    int CurrentRow() const { return m_nCurrentRow; }
    // The list's rows as their column texts, in row order.
    std::vector<std::vector<std::string>> RowTexts() const;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnDblClkList(NMHDR* nm, LRESULT* result);
    afx_msg void OnUpdatePrice();
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(const std::string& text);
    void FocusPrice();
    void ClearTable();
    int TableEnd() const;
    void FillFrom(const std::vector<ldb_portf_info>& records);
    void ReselectCurrentRow();
    void OnSelChangePortfolio();

    CNI_CONSTITUENT m_Table[newindex::kTableSize] = {};
    std::string m_Status;
    int32_t m_nIndexValue = 0;
    double m_dIndexCapitalisation = 0;
    int32_t m_nIndexToken = 0;
    std::string m_IndexName;
    double m_dTotal = 0;
    double m_dNewIndex = 0;
    int m_nCurrentRow = 0;
    int16_t m_nIndexFound = 1;
    int m_nSavedOnce = 0;
    CListCtrl m_List;
    CCNIKeyMsg m_KeySymbol, m_KeySeries, m_KeyPrice;
};
