// The spread market-by-price window (kind 8): the depth of one spread
// combination of the currency-derivatives market, five best buy and sell
// price differences with their orders and quantities, the day's open, low,
// high and last difference, the traded and total quantities. Opened by the
// spread depth task, kept current by the broadcast 7211 and the reply 1023;
// a click on a level opens a two-leg order at that level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/CSpdMBP.h"
#include "localdb/records/CommonRecords.h"
#include "ui/CMDIChildView.h"

class CGridCtrl;
struct CTRL_NOTIFY;

// The window's colours in the colour scheme's order.
struct COLOR_SPREAD_MBP {
    COLORREF background = 0x640000;
    COLORREF labelText = 0xFFFFFF;
    COLORREF cellBack = 0xFFFFCD;
    COLORREF gridText = 0x000000;
};
static_assert(sizeof(COLOR_SPREAD_MBP) == 16);

// The first record of the kind's colour array; the colour schemes write it.
COLOR_SPREAD_MBP& SpreadMBPColours();

class CSpdMBPDetails : public CMDIChildView {
    DECLARE_DYNCREATE(CSpdMBPDetails)
public:
    enum : UINT { kIdSellGrid = 1, kIdBuyGrid = 2 };
    enum : UINT { kCmdPrint = 1, kCmdConfig = 2 };
    // The label slots that show values.
    enum Label : int {
        kLeg1Market = 0, kLeg1Instrument, kLeg1Symbol, kLeg1Expiry, kLeg1Strike, kLeg1Option, kLeg2Instrument,
        kLeg2Symbol, kLeg2Expiry, kLeg2Strike, kLeg2Option, kBuyCaption, kSellCaption, kTimeCaption, kTime,
        kTotalBuyCaption, kTotalSellCaption, kTotalBuy, kTotalSell, kStatus, kLeg2Market, kUnused, kOpen, kLow, kHigh,
        kLast, kTraded, kLabelCount
    };
    static constexpr size_t kStatusLimit = 75;

    CSpdMBPDetails();
    ~CSpdMBPDetails() override;

    // ---- The task's hand-over ----------------------------------------------------------
    void SetCombination(const INQ_CRITERIA_LEG& leg1, const INQ_CRITERIA_LEG& leg2);
    void ClearDepth();
    void SetDepth(const ldb_spmkt_info& record);
    // flag 1 keeps the text (cut at 75 characters) in place of the totals; 0 clears it.
    void SetStatusText(const char* text, int flag);
    // The task sent a 1022 for the pair: its 1023 is taken once; a 1023 no
    // request of this window waits for is dropped (a new pair forgets it).
    void ExpectReply(bool waiting) { m_bReplyWaiting = waiting; }
    bool IsReplyWaiting() const { return m_bReplyWaiting; }

    // ---- Hooks -------------------------------------------------------------------------------
    int ShowView(int request, int extra) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    int RestoreSettings() override { return 1; }
    int StoreSettings(int instance) override;
    int GetWindowKind() override;
    void OnEscape() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- Data and display --------------------------------------------------------------------
    // A 7211 or 1023 of `length` bytes for `market`, taken in place: 1 when
    // the window changed (a matching record or a status).
    int TakeHostData(uint8_t* message, size_t length, int market);
    void Redraw();
    void RefreshValues();
    void FillDepth();
    void ShowLegs();
    // The text a price difference shows with the window's decimals.
    std::string PriceText(int32_t diff) const;
    int PricePrecision() const;

    // ---- Orders, menu, report ----------------------------------------------------------------
    // side 2: a sell against the buy depth; 1: a buy against the sell depth.
    void OpenSpreadOrder(int side, int sideValue);
    void ShowContextMenu();
    std::vector<std::string> PrintLines();
    void PrintReport();
    // The settings value StoreSettings writes ("SMBP-%d").
    std::string SettingsValue();
    static const char* TooltipText(int label);
    int FindLabel(HWND hwnd) const;
    int OnGridNotify(UINT id, const CTRL_NOTIFY* n);

    // ---- For the tests and the program --------------------------------------------------------
    CGridCtrl* GetBuyGrid() const { return m_pBuy.get(); }
    CGridCtrl* GetSellGrid() const { return m_pSell.get(); }
    const ldb_spmkt_info& GetDepth() const { return m_Depth; }
    const SPD_COMBINATION& GetCombination() const { return m_Combination; }
    const std::string& GetStatusText() const { return m_Status; }
    int GetStatusFlag() const { return m_nStatusFlag; }
    std::string LabelText(int n) const;
    bool LabelShown(int n) const;
    COLOR_SPREAD_MBP& Colours() { return m_Colours; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnToolTipNeedText(UINT id, NMHDR* hdr, LRESULT* result);

private:
    void SetLabel(int n, const std::string& text);
    void ShowLabel(int n, bool show);
    void FillSide(CGridCtrl& grid, const LDB_SPREAD_DEPTH* levels, bool buy);
    float XScale() const;

    COLOR_SPREAD_MBP m_Colours;
    SPD_COMBINATION m_Combination{};
    ldb_spmkt_info m_Depth{};
    std::string m_Status;
    int m_nStatusFlag = 0;
    bool m_bReplyWaiting = false;
    int m_nClickFlag = 0;
    std::unique_ptr<CGridCtrl> m_pBuy;
    std::unique_ptr<CGridCtrl> m_pSell;
    CBrush* m_pLabelBrush = nullptr;
};
