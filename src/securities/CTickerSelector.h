// The ticker selection ("Ticker Selection", modal): lists contracts by
// descriptor, all of them or a portfolio's, shows which are in the ticker
// for the chosen market type, and writes the user's choice into the
// contracts' ticker flags.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/CommCtrls.h"
#include "ui/CDialogTemplate.h"

struct ldb_security_info;

class CTickerSelector : public CDialogTemplate {
public:
    enum : UINT {
        IDD = 152,
        kSearch = 1038, kPortfolio = 1048, kList = 1061, kSelectAll = 1036, kClearAll = 1045, kSave = 1046,
        kExit = 1037, kStatus = 1039,
    };

    explicit CTickerSelector(CWnd* parent = nullptr);
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnSearch();
    void ListAllContracts();
    void ListContractsByDescriptor();
    void OnPortfolioChange();
    void SetSelectionAll(bool select);
    void OnSave();
    int GetInstrumentClass() const;

    CListCtrl& List() { return m_List; }
    std::string GetStatusText() const;
    int16_t MarketBit() const { return m_MarketBit; }
    // The flags a row's item data holds.
    int16_t RowFlags(int row) const;

    // The flag bit of a market letter ("N" 4, "O" 2, "D" 1, "A" 8; 0 none).
    static int16_t BitOfLetter(const std::string& letter);

private:
    void OnMarketChanged();
    void OnInstrumentChanged();
    void OnContractFieldFocus();
    void AddRow(const ldb_security_info& c, const char* letter, int16_t bit, bool named);
    void ClearRows();
    void EnableButtons(bool selectAll, bool clearAll, bool save);
    void SetStatus(const std::string& text);
    std::string Text(UINT id) const;
    void ClearPortfolioChoice();

    CListCtrl m_List;
    int m_MarketIndex = 0;
    int16_t m_MarketBit = 4;
};
