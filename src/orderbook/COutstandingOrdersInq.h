// The order book window (kind 28): a criteria bar naming a contract and
// whose orders to show, then a page of at most four buy and four sell
// outstanding orders with their totals under a title line, paged through the
// book and from contract to contract, read locally or asked of the host. From
// a selected row it opens order windows, cancels one order or all orders of
// the criteria, and it exports, copies and prints the page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inquiry/CComInquiryWnd.h"
#include "orderbook/COSOrders.h"
#include "orderbook/ContractLookup.h"
#include "orderbook/OrderBookReport.h"
#include "orderbook/OrderBookRows.h"
#include "ordertrade/OrderWindowNotices.h"
#include "ui/ListWindowCommands.h"

class CGridCtrl;
class IOsHostSender;

class COutstandingOrdersInq : public CComInquiryWnd, public IOutstandingOrdersInq {
    DECLARE_DYNCREATE(COutstandingOrdersInq)
public:
    // Controls and labels the window adds to the criteria bar.
    enum : int { kTm = 18, kBranch = 19, kDealer = 20, kFor = 21, kPos = 22, kOrderType = 23 };
    enum : int { kLabelTm = 22, kLabelBranch, kLabelDealer, kLabelFor, kLabelPos, kLabelOrderType };
    enum : UINT { kHeaderGridId = 1, kBuyGridId = 2, kTotalBuyGridId = 3, kSellGridId = 4, kTotalSellGridId = 5 };
    // Popup-menu commands.
    enum : UINT {
        kCmdSysConfig = 51,
        kCmdCaption = 52,
        kCmdExport = 53,
        kCmdCopy = 54,
        kCmdPreview = 56,
        kCmdPrint = 57,
        kCmdFirstColumn = 59,
        kCmdLastColumn = 76,
        kCmdHeader = 79,
        kCmdGridLines = 80,
    };
    static constexpr int kCdMarket = 1;

    COutstandingOrdersInq();
    ~COutstandingOrdersInq() override;

    // ---- Hooks of the view ---------------------------------------------------------
    int ShowView(int mode, int extra) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    void OnDefaultAction() override;
    void OnEscape() override;
    void OnArrowKey(int id) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // ---- What the order protocol and the shell read ----------------------------------
    int32_t GetCriteriaToken() const override;
    bool IsShowingResults() const override { return m_nResultsMode == 1; }

    // ---- Actions (also reached through the grids' notifications) ------------------------
    void Navigate(int key);
    void CancelSelectedOrder();
    void CancelAllOrders();
    int MoveSelection(UINT gridId, int key);
    void OnGridClick(UINT gridId, UINT code, int row);
    // The popup menu as it would show now (command 0: a separator; a submenu's
    // items follow its entry, flagged).
    using MenuEntry = ui::LIST_MENU_ENTRY;
    std::vector<MenuEntry> BuildContextMenu() const;
    void OnMenuCommand(UINT id);
    int GetColumnCommand(UINT gridId, int column) const;
    int ShowColumnName(int column, std::string& text) const;
    void ExportToFile();
    int WriteExport(const std::string& path);
    void CopyToClipboard();
    void PrintReport();
    orderbook::PAGE_LINES PageLines(const std::string& header, const std::string& orders,
                                    const std::string& totals) const;

    // ---- State (for the tests) ----------------------------------------------------------
    int Market() const { return m_nMarket; }
    const COSOrders* Orders() const { return m_pOrders.get(); }
    const OS_PAGE_DATA& Page() const { return m_Page; }
    const OS_FILTER& Filter() const { return m_Filter; }
    CGridCtrl* Grid(UINT id) const;
    const COrderBookRows& Rows(int side) const { return side == 1 ? m_BuyRows : m_SellRows; }
    int GridLinesShown() const { return m_nGridLines; }
    int LastPagingResult() const { return m_nLastPagingResult; }
    // Where host requests go (the terminal's interactive connection by default).
    void SetHostSender(IOsHostSender* sender) { m_pSender = sender; }
    // The contract look-up the engines use (the local database by default).
    void SetContractLookup(IOsContractLookup* lookup) { m_pLookup = lookup; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnDataArrived(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStatusText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenOTWindow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOrderBookChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Creation and showing.
    void CreateFilters();
    void CreateGrids();
    void LayoutCriteriaRow();
    void SelectMarket(const std::string& instrument);
    void SetupMarketLists();
    void ShowCriteria(bool show);
    void ShowResults(bool show);
    void PlaceOrderGrids(int top);
    void PlaceGrids(int width);
    void ApplyColours() override;
    // Inquiry.
    void ReadFilter();
    bool IsOwnUser() const;
    void UpdateOrderTypeEdit();
    std::unique_ptr<COSOrders> MakeOrders(bool derivatives);
    void TakePage(const OS_PAGE_DATA& page);
    void ShowHostPage(const OS_PAGE_DATA& page);
    void FillOrderGrids();
    void ShowTotals();
    void ShowPageTitle();
    void ShowInquiryTime();
    void ShowStatus(UINT id);
    void ShowStatus(const std::string& text);
    void ClearOrderGrids();
    // A stored fill of an order on the page: its row shows what remains, or
    // leaves the page when nothing does, and its side's total falls by it.
    void TakeFill(const ORDER_BOOK_FILL& fill);
    void BlankAllGrids();
    // Actions.
    bool SelectedOrder(int& side, int& row, bool selectBuyRow0);
    void NotifyOrderWindow(int key, const double* orderNumber);
    int LastRow(int side) const;
    void SelectIn(int side, int row, bool focus);
    void ToggleColumn(UINT gridId, int column);
    static int DefaultColumnWidth(int column);
    void ShowContextMenu();

    OS_FILTER m_Filter{};
    std::unique_ptr<COSOrders> m_pOrders;
    int32_t m_nMarket = kCdMarket;
    int32_t m_nDefaulting = 0;
    OS_PAGE_DATA m_Page{};
    std::unique_ptr<CGridCtrl> m_pHeaderGrid, m_pBuyGrid, m_pTotalBuyGrid, m_pSellGrid, m_pTotalSellGrid;
    COrderBookRows m_BuyRows, m_SellRows;
    int32_t m_nResultsMode = 0;
    int32_t m_nGridLines = 0;
    int32_t m_nLastPagingResult = 0;
    IOsHostSender* m_pSender = nullptr;
    IOsContractLookup* m_pLookup = nullptr;
    std::unique_ptr<IOsHostSender> m_pOwnSender;
    std::unique_ptr<IOsContractLookup> m_pOwnLookup;
};

// Sets the order book window as the view of window kind 28 and the shell's
// display flag (in results mode) that the focus switch reads.
void InstallOrderBook();
