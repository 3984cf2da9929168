// The order status window (kind 40): a strip in which the user names one
// order by its number (entry mode) and then sees its contract, side,
// quantities, prices, terms and indicators, its trades three at a time and
// the traded quantity, balance and weighted average price (display mode).
// Dealers and managers read the user database; control and inquiry users ask
// the host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orderbook/COrderStatus.h"
#include "orderbook/OrderStatusColours.h"
#include "ui/CMDIChildView.h"
#include "ui/ViewCtrlText.h"

class CGridCtrl;
class IOsHostSender;

// The first record of the kind; each window takes its colours from it when made.
COLOR_ORDSTAT& OrderStatusColours();

class COrderStatusWin : public CMDIChildView {
    DECLARE_DYNCREATE(COrderStatusWin)
public:
    COLOR_ORDSTAT& Colours() { return m_Colours; }
    enum : int { kMarketField = 0, kOrderNumberField = 1 };
    enum : int { kLabelMkt = 0, kLabelOrdNo = 1, kLabelTitle = 2, kLabelMessage = 3 };
    enum : UINT { kContractGridId = 1, kOrderGridId = 2, kTermsGridId = 3, kTradeGridId = 4, kTotalsGridId = 5 };
    enum : UINT {
        kCmdSysConfig = 24000,
        kCmdCaption = 24001,
        kCmdPrint = 24002,
        kCmdExport = 24003,
        kCmdCopy = 24004,
        kCmdHeader = 24005,
        kCmdPreview = 24006,
    };
    enum : int { kEntryMode = 0, kDisplayMode = 1, kLockedMode = 2 };
    static constexpr int kTradeRowsShown = 3;

    COrderStatusWin();
    ~COrderStatusWin() override;

    // ---- Hooks of the view -----------------------------------------------------
    int ShowView(int request, int extra) override;
    void InitFrameDefaults() override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    int GetWindowKind() override;
    void OnDefaultAction() override;
    void OnEscape() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Opens for a request (what WM_VIEW_REQUEST carries).
    void Open(const OT_INIT_INFO& request);
    // 0 shown or asked locally, 65114, 65115 (waiting for the host), 65109, a
    // logon message id, or -1 for a user type that may not ask.
    int QueryStatus(int market, double orderNumber);
    // Page Up, Page Down, Home, End over the trade rows.
    void PageTrades(int key);

    // ---- Output ------------------------------------------------------------------
    struct MenuEntry {
        UINT command;  // 0: separator
        std::string text;
    };
    std::vector<MenuEntry> BuildPopupMenu() const;
    void OnMenuCommand(UINT id);
    std::vector<std::string> BuildReportLines(const std::string& separator, const std::string& tradeSuffix) const;
    void BuildPrintLines();
    // 1 written, 0 when the file cannot be created or written.
    int WriteExport(const std::string& path);
    void ExportToFile();
    void CopyToClipboard();

    // ---- State (for the tests) ------------------------------------------------------
    int Mode() const { return m_nMode; }
    bool IsWaiting() const { return m_nWaiting != 0; }
    const OrderStatusTrades& Trades() const { return m_Trades; }
    int CurrentTradeRow() const { return m_nCurrentTrade; }
    CGridCtrl* Grid(UINT id) const;
    std::string MessageText() const;
    std::string FieldText(int n) const { return ui::CtrlText(*this, n); }
    void SetFieldText(int n, const std::string& text) { ui::SetCtrlText(*this, n, text); }
    const COrderStatus* Status() const { return m_pStatus.get(); }
    // Where host requests go (the CD market's interactive connection by default).
    void SetHostSender(IOsHostSender* sender) { m_pSender = sender; }
    // The order number last used for a market, shared by every window of the kind.
    static double& RememberedOrderNumber(int market);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStatusRecord(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void CreateGrids();
    void BuildMarketList();
    void ShowForMode(int mode);
    void ApplyLayout(int mode);
    void ShowMessage(const std::string& text);
    void ShowMessage(UINT id);
    void FillStatusGrids(bool localTrades);
    void ShowFirstTradePage();
    void ShowTradeRows(int first, int count);
    void ClearTradeGrid();
    void FillTotals();
    void ApplyColours();
    void ShowPopup(bool display);
    static bool IsPagingKey(int key);

    int16_t m_nMode = kEntryMode;
    int32_t m_nWaiting = 0;
    int32_t m_nPopup = 0;
    std::unique_ptr<COrderStatus> m_pStatus;
    OrderStatusTrades m_Trades;
    int16_t m_nCurrentTrade = -1;
    COLOR_ORDSTAT m_Colours;
    int m_TradeWidths[4] = {};
    std::unique_ptr<CGridCtrl> m_pGrids[5];
    IOsHostSender* m_pSender = nullptr;
};

// Sets the order status window as the view of window kind 40.
void InstallOrderStatus();
