// The option chain window (kind 77): one underlying and expiry as a grid of
// strikes, the calls' market values on the left, the puts' on the right,
// each side with its implied volatility under the chosen pricing model; the
// header takes instrument, symbol and expiry, the market watch's selected
// option opens it, and the decoder's posts keep its cells live.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ContractSelection.h"
#include "options/COptionChainData.h"
#include "options/OptionChainRows.h"
#include "platform/gfx/GdiObjects.h"
#include "runtime/FeatureLinks.h"
#include "ui/CGridDivider.h"
#include "ui/CMDIChildView.h"

class CAppSession;
class CGridCtrl;
class CKorvexDB;

// The chain's colours, in the colour scheme's record order.
struct COLOR_OPTIONCHAIN {
    COLORREF background;   // window, grid, labels; the neutral pairs' background
    COLORREF text;         // cells, labels, prompt; the selected row's background
    COLORREF up_back;      // pair 2
    COLORREF down_back;    // pair 1
    COLORREF up_text;
    COLORREF down_text;
    COLORREF selected_text;
    COLORREF grid_lines;
    COLORREF strike_back;
    COLORREF strike_text;
    COLORREF sides_back;   // the "CALLS" and "PUTS" labels
    COLORREF sides_text;
};
static_assert(sizeof(COLOR_OPTIONCHAIN) == 48);
COLOR_OPTIONCHAIN DefaultOptionChainColours();

// The pricing model letter the chain last chose, for the windows that price
// beside it.
char GetChainPricingModel();

class COptionChain : public CMDIChildView, public COptionChainWindow {
    DECLARE_DYNCREATE(COptionChain)
public:
    enum Control : int {
        kInstrument = 0, kSymbol, kExpiry, kBlackScholes, kGarmanKohlhagen, kBlack76, kControlSlots = 23,
    };
    enum Label : int {
        kLabelTitle = 0, kLabelInstrument, kLabelSymbol, kLabelExpiry, kLabelShowing, kLabelShownInstrument,
        kLabelShownSymbol, kLabelShownExpiry, kLabelFutures, kLabelFuturesValue, kLabelUnderlying,
        kLabelUnderlyingValue, kLabelCalls, kLabelPuts, kLabelModel, kLabelSlots = 20,
    };
    enum : UINT { kGridId = 10 };
    static constexpr UINT_PTR kHighlightTimer = 1701;
    static constexpr UINT kHighlightPeriodMs = 10000;
    static constexpr int kDeferLimit = 200;
    // The context menu's commands.
    enum Command : UINT {
        kCmdSystemConfig = 51, kCmdGridLines = 52, kCmdHighlight = 58, kCmdGridWindow = 67, kCmdDefaultWidths = 68,
        kCmdFirst = 51, kCmdLast = 68,
    };
    // BuildChain's outcomes.
    enum Build : int { kBuilt = 0, kNoContracts = 1, kStrikesFailed = 2, kFillFailed = 3 };

    COptionChain();
    ~COptionChain() override;

    // ---- Hooks ------------------------------------------------------------------------
    int ShowView(int request, int extra) override;
    void InitFrameDefaults() override;
    int GetWindowKind() override;
    void OnEscape() override;
    void OnControlEnter(int id, LPARAM value) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Made hidden at the logon: free for the command that shows it, as a
    // chain hidden by Esc is.
    void SetCreatedHidden(int value) override;
    // The order preset of the selected row's side: the side's offer (buy) or
    // bid (sell) quantity and price, the other pair as the opposite.
    int GetSelection(OT_INIT_INFO* info) override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    uint16_t SaveWindowState(BYTE** blob) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // ---- The contract source ----------------------------------------------------------
    // The selected row's call or put, else the header's contract; always 1.
    int GetSelectedContract(CONTRACT_SELECTION& out) const;
    // Hands the selection to the inquiry window or the open order window.
    int OnSelectionRequest();

    // ---- Menu and commands --------------------------------------------------------------
    struct MENU_ITEM {
        UINT id;           // 0: a separator
        std::string text;
    };
    std::vector<MENU_ITEM> ContextMenuItems() const;
    void ShowContextMenu();
    void OnChainCommand(UINT id);
    int IsCreatedHidden() const { return m_nCreatedHidden; }

    // ---- The chain ----------------------------------------------------------------------
    int BuildChain(const std::string& strike, const std::string& optionType, bool scroll);
    void ResetChain();
    void RebuildChain();
    void RepriceChain();
    void SelectStrike(const std::string& optionType, const std::string& strike, bool scroll);
    void SetPricingModel(char model);
    void Reposition();
    void StartHighlightTimer();
    void StopHighlightTimer();
    void ApplyColours();

    // ---- What tests and the benchmark read ----------------------------------------------
    CGridCtrl* Grid() const { return m_pGrid.get(); }
    COptionChainRows& Rows() { return m_Rows; }
    COptionChainData& Data() { return *m_pData; }
    CGridDivider& Divider() { return m_Divider; }
    COLOR_OPTIONCHAIN& Colours() { return m_Colours; }
    UINT_PTR TimerId() const { return m_nTimer; }
    int PriceDecimals() const { return m_nDecimals; }
    bool IsGridActive() const;
    bool IsHighlightOn() const { return m_bHighlight != 0; }
    bool AreGridLinesOn() const { return m_bGridLines != 0; }
    int MenusOpened() const { return m_nMenusOpened; }
    void SetHighlight(bool on) { m_bHighlight = on ? 1 : 0; }
    std::string CtrlText(int control) const;
    void SetCtrlText(int control, const std::string& text);
    std::string LabelText(int label) const;
    bool IsRadioChecked(int control) const;
    std::string CellText(int row, int col) const;
    // The header contract as chosen by IsSelectionUsable: 1 usable.
    static int IsSelectionUsable(CONTRACT_SELECTION& selection, CKorvexDB* db);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOfferContract(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColourChange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUnderlyingPrice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReposition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetColours(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetColours(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFuturesPrice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFuturesReprice(WPARAM wParam, LPARAM lParam);

private:
    struct INPUTS {
        std::string instrument, symbol, expiry;
    };
    void CreateFonts();
    void CreateHeader();
    void CreateGrid();
    void SetDefaultWidths();
    void ApplyAlignment();
    void LayoutGrid();
    // The inputs cut to their lengths; false when one is missing or a default.
    bool ReadInputs(INPUTS& in, bool fromLabels) const;
    void RestoreInputs();
    void DefaultInputs();
    int FillRows(const std::vector<int32_t>& strikes, const OcContractMap& calls, const OcContractMap& puts,
                 int32_t assetToken);
    int FillRow(int row, int32_t strike, const ldb_security_info* call, const ldb_security_info* put,
                const OC_CHAIN_PRICES& prices);
    void WriteContractValues(int row, const ldb_security_info* call, const ldb_security_info* put,
                             const OC_CHAIN_PRICES& prices, bool reprice);
    void WriteSide(int row, int side, const OC_CONTRACT_VALUES& v, bool reprice);
    bool FindFuturesToken(const INPUTS& in, int32_t& token);
    // Reloads the shown chain: rewritten in place (a reprice) or rows cleared first.
    void ReloadChain(bool inPlace);
    void ShowPriceLabels(const INPUTS& in);
    void OnModelCommand(char model);
    void CheckModelRadio(char model);
    void BindSymbolList();
    void FocusCtrl(int control);
    std::string FormatPrice(double price) const;
    void SetLabel(int label, const std::string& text);
    void LiveDepth();
    void LiveRoundRobin();
    void LiveOpenInterest();
    void LiveCash();
    CAppSession* Session() const;
    void LoadSettings();
    void StoreSettings();
    // The header contract: the shown instrument (edit 0 before a chain),
    // symbol and expiry.
    void HeaderContract(CONTRACT_SELECTION& out) const;
    void FocusGridSide(int side);
    int OnGridNotify(const CTRL_NOTIFY* n);
    // Offers a paging key to the view of the frame in front (not the chain
    // itself) as a control notification carrying the chain's handle; true
    // when there was one to take it.
    bool OfferKeyToFrontWindow(UINT key);
    CKorvexDB* Db() const;

    COLOR_OPTIONCHAIN m_Colours;
    int32_t m_bGridShown = 1, m_bGridLines = 1, m_bHighlight = 1;
    std::string m_StateTexts[2];
    std::unique_ptr<CGridCtrl> m_pGrid;
    CGridDivider m_Divider;
    COptionChainRows m_Rows;
    std::unique_ptr<COcGridSink> m_pSink;
    int m_nHeaderHeight = 0;
    int m_nDecimals = 4;
    UINT_PTR m_nTimer = 0;
    int m_nResolutionApplied = 0;
    int m_nStoredResolution = 0;
    int m_nMenusOpened = 0;
    int m_nCreatedHidden = 0;
    std::unique_ptr<COptionChainData> m_pData;
    CFont m_GridFont, m_GridBold;
    CBrush* m_pBrush = nullptr;
    CONTRACT_SELECTION m_Request{};
};
