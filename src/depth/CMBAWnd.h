// The market by aggregate window (kind 73): one contract's book as best five
// prices, standard or user-defined cumulative quantity, value and WAP, with
// the impact cost of each step and the mid price; the inputs choose the
// contract and the view, Enter asks the host, replies and the view's
// broadcasts keep the two grids current, and a row opens order entry.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/DepthWindowKeys.h"
#include "depth/CMBA.h"
#include "depth/DepthColours.h"
#include "depth/DepthMenu.h"
#include "depth/DepthView.h"
#include "ui/CMDIChildView.h"

class CGridCtrl;
struct CTRL_NOTIFY;
struct ldb_security_info;

class CMBAWnd : public CMDIChildView, public CDepthWindowKeys {
    DECLARE_DYNCREATE(CMBAWnd)
public:
    // Input controls by number.
    enum Control : int {
        kInstrument = 0, kSymbol, kExpiry, kStrike, kOptionType, kViews, kSide, kCumQty, kCumValue, kWap, kControlCount,
    };
    // Labels by number (0-4, 6-9 and 11 name the inputs).
    enum Label : int {
        kLabelCaption = 5, kLabelStatus = 10, kLabelMid = 12, kLabelMidValue = 13, kLabelHint = 14, kLabelTitle = 15,
        kLabelCount = 16,
    };
    enum : UINT { kIdBuyGrid = 100, kIdSellGrid = 101 };
    enum : UINT {
        kCmdConfig = 51, kCmdGridLines = 52, kCmdExport = 53, kCmdCopy = 54, kCmdCaption = 55, kCmdHighlight = 58,
        kCmdHeader = 67,
    };
    // Columns of the buy grid; the sell grid holds them mirrored.
    static constexpr int kBuyImpact = 0, kBuyValue = 1, kBuyWap = 2, kBuyCumQty = 3, kBuyPrice = 4;
    static constexpr int kSellPrice = 0, kSellCumQty = 1, kSellWap = 2, kSellValue = 3, kSellImpact = 4;
    static constexpr UINT_PTR kAgeTimer = 1700;
    static constexpr UINT kAgePeriodMs = 1500;
    static constexpr int16_t kHostErrorNotAllowed = 17036;
    static constexpr int16_t kHostErrorInsufficient = 17037;

    CMBAWnd();
    ~CMBAWnd() override;

    const CONTRACT_KEYS& GetContractKeys() const override { return m_Keys; }

    // ---- Framework hooks --------------------------------------------------------------
    int ShowView(int request, int extra) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    uint16_t SaveWindowState(BYTE** blob) override;
    int GetWindowKind() override;
    void OnEscape() override;
    void OnArrowKey(int control) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- Inputs and the inquiry -------------------------------------------------------
    void InstrumentChanged();
    void SymbolChanged();
    void ApplyView(int view);
    void ResetContract();
    void ClearForNewInquiry();
    // 1 sent; 0 refused, with the text id and control left in PendingError.
    int SendInquiry();
    int ValidateContractFields();
    int BuildInquiryParams(MBA_INQUIRY_PARAMS& params, ldb_security_info& contract);
    int ValidateQuantity(const MBA_INQUIRY_PARAMS& params, const ldb_security_info& contract);
    int ValidateWap(const MBA_INQUIRY_PARAMS& params, const ldb_security_info& contract);
    void SaveContractTexts();
    struct PENDING_ERROR {
        int text = 0;
        int control = 0;
    };
    const PENDING_ERROR& PendingError() const { return m_Pending; }

    // ---- Received data ------------------------------------------------------------------
    // One host message (the message handler's body): 1 shown, 0 dropped.
    int TakeHostData(const uint8_t* m, size_t length, int market);
    void ShowAllRows(const MBA_ROW* rows);
    void ShowRowHalf(const MBA_ROW& row, int index, bool buy);
    void ShowUserDefinedRow(const MBA_ROW* rows);
    void UpdateTitle();
    void FocusAfterUpdate(int16_t code);

    // ---- Order entry, keys, menu ----------------------------------------------------------
    // side 2 from the buy grid, 1 from the sell grid; flag 1 a click, -1 otherwise.
    void OpenOrderFromRow(int side, UINT gridId, int flag);
    int OnGridNotify(UINT id, const CTRL_NOTIFY* n);
    void OnTabKey(int control, bool shift);
    void MoveGridSelection(UINT id, int key);
    void ShowPopupMenu();
    void OnMenuCommand(UINT id);
    depth::MENU_STATE MenuState() const;
    static const depth::MENU_SPEC& MenuSpec();

    // ---- Reports ----------------------------------------------------------------------------
    std::vector<std::string> BuildReportHeader();
    std::vector<std::string> CopyLines();
    std::vector<std::string> ExportLines(const std::string& path);
    void CopyToClipboard();
    void ExportData();
    bool WriteExport(const std::string& path);

    // ---- What tests read ----------------------------------------------------------------------
    CGridCtrl* BuyGrid() const { return m_pBuy.get(); }
    CGridCtrl* SellGrid() const { return m_pSell.get(); }
    CMBA& Calculator() { return m_Calc; }
    int CurrentView() const { return m_nView; }
    bool IsDisplayCleared() const { return m_bCleared != 0; }
    bool IsHighlightOn() const { return m_bHighlight != 0; }
    std::string CtrlText(int control) const;
    void SetCtrlText(int control, const std::string& text);
    bool IsCtrlEnabled(int control) const;
    std::string LabelText(int label) const;
    // Selects a pick list's entry by its item data and runs its arrow-key step.
    void ChooseListItem(int control, UINT data);
    COLOR_MBA& Colours() { return m_Colours; }
    void SetStatus(const std::string& text);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

private:
    void CreateInputs();
    void CreateGrids();
    void InitGridColours(CGridCtrl& grid);
    void ApplyPalettes();
    void PublishKeys();
    void ShowHint(bool show);
    void EnableCtrl(int control, bool on);
    void FocusCtrl(int control);
    void ShowPendingError();
    CGridCtrl* GridOfId(UINT id) const;
    // Rows of a grid from row 0 whose quantity cell holds a non-zero number.
    int FilledRows(bool buy) const;
    float XFactor() const;
    void SetFocusReturn(int mode) { depth::SetFocusMode(*this, mode); }
    static CWnd* ShownOrderWindow() { return depth::ShownOrderWindow(); }
    void BlankRows(CGridCtrl& grid, int from);

    COLOR_MBA m_Colours;
    // The saved state: buy grid shown, sell grid shown, grid lines; two texts beside it.
    int32_t m_State[3] = {1, 1, 0};
    std::string m_StateTexts[2];
    int32_t m_nSavedHighlight = 1;
    std::unique_ptr<CGridCtrl> m_pBuy;
    std::unique_ptr<CGridCtrl> m_pSell;
    CMBA m_Calc;
    int32_t m_nMarket = 1;
    int32_t m_nSeparatorY = 0;
    int32_t m_nView = -1;
    PENDING_ERROR m_Pending;
    std::string m_strViewName;
    int32_t m_bHighlight = 1;
    int32_t m_bGridLines = 0;
    int32_t m_bCleared = 1;
    int32_t m_nSide = 1;
    int32_t m_bViewTaken = 0;  // the view request came for a window already taken
    // The contract texts of the last sent inquiry, for order entry.
    std::string m_SavedInstrument, m_SavedSymbol, m_SavedExpiry, m_SavedStrike, m_SavedOptionType;
    CONTRACT_KEYS m_Keys;
    CBrush* m_pCtlBrush = nullptr;
};

// The record new market by aggregate windows copy.
inline COLOR_MBA& MBAColours() { return SessionColours<COLOR_MBA>(); }
