// "Liquidity Schedule": the modeless dialog (window kind 45) that asks the
// host for one derivatives contract's resting orders grouped in price ranges
// and shows the buy and sell sides, with their totals; prints and saves them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "inquiry/CLiqSch.h"
#include "platform/framework/CommCtrls.h"
#include "ui/CDialogTemplate.h"

// Owns the helper, the table and the report text of one dialog window. The object deletes itself
// in PostNcDestroy, so it must live on the heap.
class CLiqSchUI : public CDialogTemplate {
public:
    enum { IDD = 167 };
    enum : UINT {
        kTime = 1050, kBuyList = 1087, kSellList = 1088, kTotalBuy = 1090, kTotalSell = 1092, kRefresh = 1096,
        kSave = 1054, kPrint = 1093, kExit = 1048, kStatus = 1097,
    };
    static constexpr const char* kSaveFileName = "Liquidity Schedule DataExport.txt";

    explicit CLiqSchUI(CWnd* parent = nullptr);
    ~CLiqSchUI() override;
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnRefresh();
    void OnPrint();
    void OnSave();
    void ReadContractFields();
    void ShowInputError(int field, const char* text);
    void FillLists();
    void FormatReport();

    std::string GetStatusText() const;
    const std::vector<std::string>& ReportLines() const { return m_ReportLines; }
    int GetRowsPerSide() const { return m_nRowsPerSide; }
    CListCtrl& BuyList() { return m_BuyList; }
    CListCtrl& SellList() { return m_SellList; }
    // Lent, not given: the pointer is null before the first refresh and goes stale at the next one
    // or on closing.
    CLiqSch* Helper() const { return m_pHelper.get(); }

protected:
    void PostNcDestroy() override;
    afx_msg void OnExit();
    afx_msg void OnClose();
    afx_msg void OnMarketTypeChange();
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(const std::string& text);
    void ShowReply(const uint8_t* bytes, size_t length);

    std::unique_ptr<CLiqSch> m_pHelper;
    // The contract as last read from the fields; FormatReport describes this one.
    LIQ_CONTRACT_DESC m_Desc{};
    std::unique_ptr<LIQ_SCHEDULE_TABLE> m_pTable;
    // Empty means not formatted since the last request; Print and Save fill it on demand.
    std::vector<std::string> m_ReportLines;
    int m_nAtoFlag = 0;
    // 11 when the reply has the ATO row, else 10.
    int m_nRowsPerSide = 10;
    // 1 from an accepted reply until the next refresh.
    int m_bDataAvailable = 0;
    // Targets of DoDataExchange; the request takes its texts from the controls through m_Desc.
    std::string m_strSymbol, m_strSeries, m_strExpiry, m_strStrike;
    CListCtrl m_BuyList;
    CListCtrl m_SellList;
};
