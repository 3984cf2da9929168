// The spread outstanding-orders window (kind 31): for one pair of contracts,
// the outstanding spread orders in a buy grid and a sell grid with their
// totals, read from the local database for the user's own branch and user
// and asked of the host otherwise; from a row it opens order windows,
// cancels one order or every listed one, and prints, copies and exports.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/InquiryRecords.h"
#include "localdb/OrderQueryTypes.h"
#include "ordertrade/OrderWindowNotices.h"
#include "spread/SpdOutOrdRecords.h"
#include "spread/SpdOutOrdReport.h"
#include "ui/CMDIChildView.h"

class CGridCtrl;
class CMarketSession;
class COrderEntryLink;

class CSpdOutOrdDetails : public CMDIChildView, public ISpdOutOrdDetails {
    DECLARE_DYNCREATE(CSpdOutOrdDetails)
public:
    // Controls: the two grids, then the four filter inputs.
    enum : int { kBuyGrid = 0, kSellGrid = 1, kMember = 2, kBranch = 3, kUser = 4, kAccount = 5 };
    // Labels besides the leg headers (0-5 leg 1, 12 and 6-10 leg 2).
    enum : int {
        kLabelAsOfCaption = 13,
        kLabelAsOf = 14,
        kLabelTotalBuyTitle = 15,
        kLabelTotalSellTitle = 16,
        kLabelTotalBuy = 17,
        kLabelTotalSell = 18,
        kLabelStatus = 19,
    };
    enum : UINT {
        kCmdSysConfig = 22401,
        kCmdHeader,
        kCmdCaption,
        kCmdPreview,
        kCmdPrint,
        kCmdExport,
        kCmdCopy,
    };
    enum : int { kColUser, kColAccount, kColMember, kColBuyFlags, kColSellFlags, kColOrder, kColQty, kColPrice, kColCxl };
    static constexpr int kColumns = 9;
    static constexpr UINT kCancelTimer = 31;
    static constexpr UINT kCancelWaitMs = 10000;

    CSpdOutOrdDetails();
    ~CSpdOutOrdDetails() override;

    // ---- Hooks of the view ---------------------------------------------------------------
    int ShowView(int request, int extra) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    int GetWindowKind() override;
    void OnDefaultAction() override;
    void OnEscape() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- What the order protocol reads (any thread) -------------------------------------------
    void GetFilter(int32_t* leg1Token, int32_t* leg2Token) const override;
    void SetLegCriteria(const INQ_CRITERIA_LEG& leg1, const INQ_CRITERIA_LEG& leg2);

    // ---- Actions ------------------------------------------------------------------------------
    void CancelSelectedOrder();
    void CancelAllOrders();
    void OnMenuCommand(UINT id);
    // The two print items are greyed while the print view prints.
    bool PrintItemsGreyed() const;
    spdoutord::REPORT_SOURCE ReportSource() const;
    void BuildPrintReport();
    void CopyReport();
    int WriteExport(const std::string& path) const;
    void ExportReport();
    // The cancel-all wait ran out (the timer's handler).
    void OnCancelTimeout();

    // ---- State (for the tests) ----------------------------------------------------------------
    CGridCtrl* Grid(int side) const { return side == 1 ? m_pBuyGrid.get() : m_pSellGrid.get(); }
    std::string LabelText(int n) const;
    std::string InputText(int n) const;
    void SetInputText(int n, const std::string& text);
    bool InputEnabled(int n) const;
    bool CancelAllActive() const { return m_bCancelAll; }
    size_t CancelAllIndex() const { return m_nNextCancel; }
    const std::vector<double>& CancelAllList() const { return m_CancelList; }
    bool RequestPending() const { return m_nRequestPending != 0; }
    bool ReplyAwaited() const { return m_nReplyAwaited != 0; }
    int32_t TotalBuy() const { return m_nTotalBuy; }
    int32_t TotalSell() const { return m_nTotalSell; }
    const SPD_OUT_ORD_INQ_REQUEST& Request() const { return m_Request; }
    double LastOrderNumber() const { return m_dLastOrder; }
    COLOR_SPD_OUT_ORD& Colours() { return m_Colours; }
    // The order object's link (the terminal's by default).
    void SetOrderLink(COrderEntryLink* link) { m_pOrderLink = link; }
    void AddRow(const SPD_OUT_ORD_ROW& row);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSpreadOrderRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOrderBookChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClientSelected(WPARAM wParam, LPARAM lParam);

private:
    // The currency derivatives market's session (null before the application starts).
    static CMarketSession* CdSession();
    // Creation and showing.
    void CreateLabels();
    void CreateInputs();
    void CreateGrids();
    void SetHeaderLabels();
    void ResetFilterInputs();
    void EnableUserFilters();
    void ApplyColours();
    std::string GetAsOfText() const;
    void SetLabel(int n, const std::string& text);
    void ShowStatus(const std::string& text);
    void ResetGrids();
    void SelectFirstRows(bool sellFirst);
    // Reading.
    int ReadFilterInputs();
    void BuildQueryCriteria();
    void LoadSide(int side);
    void SendHostInquiry();
    int32_t GetLegToken(const INQ_CRITERIA_LEG& leg) const;
    void AddReplyRecords(const std::vector<SPD_OUT_ORD_ROW>& rows);
    void ShowTotals();
    // Rows and keys.
    void OnGridNotify(int id, const struct CTRL_NOTIFY& n);
    bool OnGridArrowKey(int id, int key);
    void OpenOrderWindow(int16_t requestKind, double orderNumber, int doubleClick);
    double RowOrder(int side, int row) const;
    int SelectedSide() const;
    void SendOrderKey(int key, const double* orderNumber);
    void ShowContextMenu(CPoint at);
    std::string GetColumnTip(int column) const;
    // Cancellation.
    int SendCancellation(double orderNumber, bool keepClientFlag, const std::string& account);
    void SaveFilterState();
    void DisableFilterInputs();
    void RestoreFilterState();
    void StartCancelAll();
    void CancelNextOrder();
    void AdvanceCancelAll();
    void EndCancelAll();
    void ResetCancelAll();

    COLOR_SPD_OUT_ORD m_Colours;
    std::unique_ptr<CBrush> m_pBackBrush;
    // Cancel-all state.
    bool m_bCancelAll = false;
    size_t m_nNextCancel = 0;
    std::vector<double> m_CancelList;
    bool m_SavedEnabled[4] = {true, true, true, true};
    // The current spread; the tokens are read by the order protocol's thread.
    INQ_CRITERIA_LEG m_Legs[2]{};
    std::atomic<int32_t> m_nLeg1Token{0};
    std::atomic<int32_t> m_nLeg2Token{0};
    SPD_OUT_ORD_INQ_REQUEST m_Request{};
    // The filter texts read from the inputs.
    std::string m_Member, m_BranchText, m_UserText, m_AccountFilter, m_Account;
    SPD_READ_CRITERIA m_Query{};
    std::unique_ptr<CGridCtrl> m_pBuyGrid, m_pSellGrid;
    int32_t m_nTotalBuy = 0, m_nTotalSell = 0;
    int32_t m_nRequestPending = 0, m_nReplyAwaited = 0;
    int16_t m_nExpectedReply = 0;
    int32_t m_nOwnUser = 0;  // also the last-packet flag of host replies
    std::string m_ErrorText;
    int16_t m_nPackets = 0, m_nBuyRows = 0, m_nSellRows = 0, m_nBuyShown = 0, m_nSellShown = 0;
    double m_dLastOrder = 0;
    COrderEntryLink* m_pOrderLink = nullptr;
};

// Sets the window as the view of kind 31 and its task as inquiry mode 5.
void InstallSpreadOutstanding();
