// The previous-trades inquiry (window kind 33): the inquiry window's criteria
// bar with member, branch, dealer, account, position, cover and time filters;
// after Enter one contract's row, a page of four of the user's trades and the
// totals, read locally or asked of the host and paged by Home, End, Page Up
// and Page Down. A trade row opens the trade window; the page is exported,
// copied and printed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "inquiry/CComInquiryWnd.h"
#include "trades/CPrimaryOTInq.h"
#include "trades/PrevTradesReply.h"
#include "trades/PrevTradesRows.h"
#include "ui/ListWindowCommands.h"

class CGridCtrl;
class IPrevTradesContracts;
class IPrevTradesSender;
struct HostMessage;

class CPreviousTradesInq : public CComInquiryWnd {
    DECLARE_DYNCREATE(CPreviousTradesInq)
public:
    enum : int { kTm = 18, kBranch = 19, kDealer = 20, kFor = 21, kPos = 22, kType = 23, kStartTime = 24, kEndTime = 25 };
    enum : int {
        kLabelTm = 22, kLabelBranch, kLabelDealer, kLabelFor, kLabelPos, kLabelType, kLabelStartTime, kLabelEndTime
    };
    enum : UINT { kContractGridId = 1, kTradeGridId = 2, kTotalsGridId = 3 };
    // Popup-menu commands.
    enum : UINT {
        kCmdConfig = 51,
        kCmdCaption = 52,
        kCmdHeader = 22400,
        kCmdGridLines = 22402,
        kCmdExport = 22403,
        kCmdCopy = 22404,
        kCmdPreview = 22406,
        kCmdPrint = 22407,
        kCmdFirstColumn = 22408,
        kCmdLastColumn = 22418,
    };
    // The column sub-menu's commands, one a trade-grid column.
    enum : UINT {
        kCmdColBuySell = 22408,
        kCmdColOpenClose = 22409,
        kCmdColProCli = 22410,
        kCmdColOrderNumber = 22411,
        kCmdColTradeNumber = 22412,
        kCmdColTradeQty = 22413,
        kCmdColTradePrice = 22414,
        kCmdColTradeTime = 22415,
        kCmdColParticipant = 22416,
        kCmdColBroker = 22417,
        kCmdColUserId = 22418,
    };
    static constexpr int kContractColumns = 12;
    static constexpr int kTradeColumns = 12;
    static constexpr int kTotalsColumns = 8;

    CPreviousTradesInq();
    ~CPreviousTradesInq() override;

    // ---- View hooks ------------------------------------------------------------------
    int ShowView(int mode, int extra) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    void OnDefaultAction() override;
    void OnEscape() override;
    void OnArrowKey(int id) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- Replies, keys and actions (the message handlers' work) ---------------------------
    // A 1061 or 1141 of `m`'s bytes on `market`'s connection.
    void TakeHostData(const HostMessage& m, int market);
    // Home, End, Page Up, Page Down through the strategy; 1 when it was one of them.
    int PageKey(UINT key);
    // Up or Down with a trade window open: the selection moves and the
    // trade window hears the row's trade number. 0 for an empty row.
    int StepRow(UINT key);
    // The trade window for a trade-grid row (request kind 2, source 16).
    void OpenTradeForRow(int row, int lookUp);
    // Shift+F5 / Shift+F4: the trade window for the selected row with that kind.
    void RowAction(int requestKind);
    using MenuEntry = ui::LIST_MENU_ENTRY;
    std::vector<MenuEntry> BuildContextMenu() const;
    void OnMenuCommand(UINT id);
    prevtrades::GridTexts GridLines(const std::string& separator) const;
    int WriteExport(const std::string& path);
    void ExportToFile();
    void CopyToClipboard();
    void PrepareReport() override;

    // ---- State (for the tests) --------------------------------------------------------------
    bool InResultMode() const { return m_nMode2 == 1; }
    int Segment() const { return m_nSegment; }
    CPrimaryOTInq* Strategy() const { return m_pStrategy.get(); }
    const PREVTRD_CRITERIA& Criteria() const { return m_PrevCriteria; }
    CGridCtrl* Grid(UINT id) const;
    const CPrevTradesRows& Rows() const { return m_Rows; }
    int GridLinesShown() const { return m_nGridLines; }
    // Where host requests go (the derivatives interactive connection by default).
    void SetHostSender(IPrevTradesSender* sender) { m_pSender = sender; }
    // The contract reads the strategies make (the local database by default).
    void SetContracts(IPrevTradesContracts* contracts) { m_pContracts = contracts; }
    // The exchange time of the current moment (the host clock by default).
    void SetClock(std::function<int32_t()> now) { m_Now = std::move(now); }
    // The user-type rule: which of TM, Branch, Dealer stay enabled.
    struct FilterRights {
        bool tm, branch, dealer;
    };
    static FilterRights RightsOf(int userType);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnDataArrived(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRowAction(WPARAM wParam, LPARAM lParam);

private:
    // Creation and showing.
    void CreateFilters();
    void CreateGrids();
    void LayoutFilters();
    void ShowCriteria(bool show);
    void ShowResults(bool show);
    void SetSegmentFromInstrument(const std::string& name, bool presetting);
    void ResetCriteria(int segment);
    void ApplyUserTypeRule();
    void FillList(int n, std::initializer_list<const char*> entries, const char* selected);
    void EnableFilterLists();
    // Search and display.
    std::unique_ptr<CPrimaryOTInq> MakeStrategy(bool capitalMarket);
    void EnterResults();
    void ApplyPageWidths(bool capitalMarket);
    // The contract and totals rows carry their cells' names as headings, so
    // each figure reads under its name; the trade grid sits between them.
    void PlaceGrids(int cx);
    void ShowRowHeadings();
    static const char* ContractTip(int col, int segment);
    static const char* TotalsTip(int col);
    void ShowResultTitle();
    void DisplayPage(const PREVTRD_PAGE& page, const PREVTRD_TOTALS& totals, const PREVTRD_CONTRACT_TEXT& text,
                     int16_t marketStatus, const PREVTRD_LAST_TRADE& last);
    void DisplayCmPage(const prevtrades::PageReply& reply);
    void DisplayStrategyPage();
    void ShowLastTrade(int32_t price, int32_t quantity, int32_t time, int32_t total, bool capitalMarket);
    void ClearGrids();
    void ShowStrategyStatus();
    void ShowHostError(const HostMessage& m, int market);
    void ShowCommsFailure();
    double Multiplier(int* decimals) const;
    // Actions.
    void NotifyTradeWindow(int key, int32_t tradeNumber);
    int CurrentRow() const;
    void SelectTradeRow(int row);
    void ToggleColumn(int col);
    void ShowContextMenu();
    void ApplyColours() override;
    void SetFrameModes(int mode);
    int ColumnOfCommand(UINT id) const;

    std::unique_ptr<CPrimaryOTInq> m_pStrategy;
    int m_nMode2 = 0;  // 0 criteria form, 1 result view
    std::unique_ptr<CGridCtrl> m_pContractGrid, m_pTradeGrid, m_pTotalsGrid;
    CPrevTradesRows m_Rows;
    int m_nSegment = 1;
    int m_nGridLines = 0;
    int m_bHeaderShown = 1;  // the trade grid's header (its window hides with the grid)
    int m_nDefaultWidths[11] = {};
    int m_nPresetting = 0;
    int m_bValuesScaled = 0;
    PREVTRD_CRITERIA m_PrevCriteria{};
    INQ_CRITERIA_LEG m_ContractLeg{};
    PREVTRD_CONTRACT_TEXT m_ContractText{};
    prevtrades::PageReply m_Reply{};
    PREVTRD_LAST_TRADE m_LastTrade{};
    PREVTRD_CM_LAST_TRADE m_CmLastTrade{};
    IPrevTradesSender* m_pSender = nullptr;
    IPrevTradesContracts* m_pContracts = nullptr;
    std::unique_ptr<IPrevTradesSender> m_pOwnSender;
    std::unique_ptr<IPrevTradesContracts> m_pOwnContracts;
    std::function<int32_t()> m_Now;
};

// Posts the previous-trades requests to the derivatives market's interactive
// connection, as every inquiry window posts its requests.
class CPrevTradesHostSender : public IPrevTradesSender {
public:
    bool Post(const uint8_t* bytes, size_t length) override;
};

// Sets the previous-trades inquiry as the view of window kind 33.
void InstallTrades();
