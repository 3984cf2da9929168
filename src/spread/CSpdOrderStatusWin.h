// The spread order status window (kind 41): one spread or two/three-leg
// order of the derivatives market read from the local database, its legs,
// the quantities traded, cancelled and outstanding per leg, the leg prices or
// the spread's price difference, and the legs' trades three to a page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "localdb/records/OrderKeys.h"
#include "orderbook/OrderStatusColours.h"
#include "spread/CMultiLegOrderStatus.h"
#include "ui/CMDIChildView.h"

class CGridCtrl;
struct CTRL_NOTIFY;
struct OT_INIT_INFO;


// Element 0 of the kind's shared colour array; the colour schemes write it.
COLOR_ORDSTAT& SpreadOrderStatusColours();

class CSpdOrderStatusWin : public CMDIChildView {
    DECLARE_DYNCREATE(CSpdOrderStatusWin)
public:
    COLOR_ORDSTAT& Colours() { return m_Colours; }
    enum Grid : int { kLegs, kOrder, kTrades, kQuantities, kGridCount };
    enum : UINT { kIdLegs = 1, kIdOrder = 2, kIdTrades = 3, kIdQuantities = 4 };
    enum : int { kEditOrderNo = 0, kEditPriceDiff = 1 };
    enum : int { kLabelOrderNo = 0, kLabelPriceDiff = 1, kLabelTitle = 2, kLabelMessage = 3 };
    enum : UINT {
        kCmdColour = 24100, kCmdCaption = 24101, kCmdPrint = 24102, kCmdExport = 24103, kCmdCopy = 24104,
        kCmdPreview = 24106,
    };

    CSpdOrderStatusWin();
    ~CSpdOrderStatusWin() override;

    // ---- Opening and lookup ----------------------------------------------------------------
    void ShowRequest(const OT_INIT_INFO& request);
    void OnDefaultAction() override;
    // 0 when the record was posted to the window; else the message's text id.
    int LookUpOrder(int16_t market, double orderNumber);
    void Fill(const SPD_ORDER_STATUS_MSG& message);

    // ---- Trade paging ----------------------------------------------------------------------
    void NextTradePage();
    void PrevTradePage();
    void FirstTradePage();
    void LastTradePage();
    void ShowTradeRow(int gridRow);

    // ---- Hooks -------------------------------------------------------------------------------
    void OnEscape() override;
    void InitFrameDefaults() override;
    int GetWindowKind() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    static const char* GetColumnTip(int col);

    // ---- Reports --------------------------------------------------------------------------------
    std::vector<std::string> PrintLines();
    // The grids' lines: the legs and the order with orderSep between columns, the trades and
    // quantities with tradeSep, lineSep after each trade but the last.
    std::vector<std::string> BuildReportLines(const std::string& orderSep, const std::string& tradeSep,
                                              const std::string& lineSep);
    std::vector<std::string> ExportLines(const std::string& path);
    void CopyReport();
    void ExportReport();

    // ---- For the tests and the program -------------------------------------------------------
    CGridCtrl* GetGrid(Grid g) const { return m_pGrids[g].get(); }
    int GetMode() const { return m_nMode; }
    int GetTradeCursor() const { return m_nTradeCursor; }
    double GetCurrentOrderNumber() const { return m_dOrderNumber; }
    const std::vector<LEG_TRD>& GetLegTrades() const { return m_LegTrades; }
    std::string MessageText() const;
    std::string CtrlText(int n) const;
    void SetCtrlText(int n, const std::string& text);
    bool LabelShown(int n) const;
    void ShowMessage(int textId);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStatusMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);

private:
    void ShowEntryControls();
    void ShowDisplayControls();
    void Arrange(int mode);
    void ClearGrids();
    void ClearTrades();
    void ShowContextMenu();
    bool PageKey(int key);
    std::vector<std::string> GridLines(Grid g, const std::string& sep);
    void ApplyColours();

    COLOR_ORDSTAT m_Colours;
    std::unique_ptr<CGridCtrl> m_pGrids[kGridCount];
    std::vector<LEG_TRD> m_LegTrades;
    std::unique_ptr<CMultiLegOrderStatus> m_pStatus;
    SPD_ORDER_STATUS_MSG m_Shown{};
    int16_t m_nTradeCursor = -1;
    int16_t m_nMode = 0;
    double m_dOrderNumber = 0;
    int m_nPriceDecimals = 7;
    bool m_bSpreadShown = false;
};
