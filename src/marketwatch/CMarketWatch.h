// The market watch view (window kind 7): one grid of 36 columns with a row
// per watched contract, spread, cross-currency contract or asset, one view per
// pane of the market watch frame. It fills rows from the watch's stored
// definitions, subscribes their tokens with the decoder thread window (kind
// 24), applies the decoded broadcasts it is posted, and hands every change of
// its rows to the definitions store (kind 14).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/ContractSelection.h"
#include "common/PortfolioData.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/ContractRecords.h"
#include "localdb/records/UserRecords.h"
#include "marketwatch/MarketWatchRecords.h"
#include "marketwatch/MarketWatchTheme.h"
#include "marketwatch/WatchRows.h"
#include "platform/gfx/GdiObjects.h"
#include "runtime/FeatureLinks.h"
#include "ui/CGridCtrl.h"
#include "ui/CKXOleDrop.h"
#include "ui/CMDIChildView.h"

class CAppSession;
class CKorvexDB;
class CMenu;
struct MSG_POOL_NODE;

// The eleven colours of a market watch (numbered 1-11; c[0] is colour 1).
struct COLOR_MKTWATCH {
    COLORREF c[11];
    COLORREF& operator[](int number) { return c[number - 1]; }
    COLORREF operator[](int number) const { return c[number - 1]; }
};
static_assert(sizeof(COLOR_MKTWATCH) == 44);

// The key of an ordinary contract row.
#pragma pack(push, 2)
struct CONTRACT_KEY {
    char instrument[7];
    char symbol[11];
    char series[3];   // empty: "XX"
    int32_t expiry;   // below 1: none (-1)
    int32_t strike;   // 0: none (-1)
    char option_type[3];  // empty: "XX"
    int16_t ca_level;
};
#pragma pack(pop)
static_assert(sizeof(CONTRACT_KEY) == 36);

// The stored watch entry is the watch-composition record of the store.
using MW_WATCH_ENTRY = ldb_watch_composition;

// The market watch's columns.
namespace mwcol {
enum : int {
    kInstrument = 0, kSymbol, kExpiry, kStrike, kOptionType, kCaLevel, kMatchType, kValueDate, kUpdate,
    kBuyVolume, kBuyYield, kBuyPrice, kSellPrice, kSellYield, kSellVolume, kLtp, kLtpYield, kUserBuy, kUserSell,
    kSpread, kMoney, kTraded, kLtpIndicator, kPercent, kChange, kContractOi, kUnderlyingOi, kHigh, kLow, kCc, kIv,
    kDelta, kGamma, kTheta, kVega, kRho, kCount
};
}  // namespace mwcol

// The context menu's commands (the view takes 9000-10000 as one range).
namespace mwcmd {
constexpr UINT kFirst = 9000;
constexpr UINT kLast = 10000;
constexpr UINT kCopy = 9000;
constexpr UINT kClearSelection = 9001;
constexpr UINT kImport = 9003;
constexpr UINT kToggleCaption = 9006;
constexpr UINT kToggleGridLines = 9007;
constexpr UINT kColours = 9008;
constexpr UINT kResetColumns = 9009;
constexpr UINT kPriceFont = 9011;
// Three commands each: the full watch, the selected rows, the page.
constexpr UINT kExportFirst = 9012;
constexpr UINT kPrintFirst = 9018;
constexpr UINT kPortfolioFirst = 9036;
constexpr UINT kNewMarketWatch = 9045;
constexpr UINT kRenameMarketWatch = 9046;
constexpr UINT kEraseMarketWatch = 9047;
constexpr UINT kViewDetails = 9200;
constexpr UINT kEraseRow = 9201;
constexpr UINT kTransactBuy = 9300;
constexpr UINT kTransactSell = 9301;
constexpr UINT kTransactMBP = 9302;
constexpr UINT kTransactOutstanding = 9303;
}  // namespace mwcmd

// Row types (low four bits of row data slot 1).
enum MwRowType : int { kMwContract = 1, kMwSpread = 5, kMwAsset = 6, kMwCross = 7 };

// One spread or cross-currency contract of a batch (WM_MW_ADD_SPREADS,
// WM_MW_ADD_CROSS_CURRENCY: lParam a std::vector of them, the sender's).
struct MW_PAIR_ITEM {
    int32_t first;
    int32_t second;
    int32_t match;
};

// Where the view reaches the windows and subsystems it does not own; the
// wiring installs the real ones, tests their fakes.
class CMarketWatchLinks {
public:
    virtual ~CMarketWatchLinks() = default;
    // The user's traded quantities of a token (WM_GET_TRADED_QTY to the
    // message-server thread handler): 1 with the two values.
    virtual int GetTradedQty(int32_t token, double& bought, double& sold) = 0;
    // Opens an order or trade window for the request (the initiator).
    virtual void OpenOTWindow(OT_INIT_INFO& info) = 0;
    // A view added for a pane takes the current colour scheme (when its pane
    // has a name) and the current theme's layout for its watch number.
    virtual void ApplyColourSchemeToNewestView() {}
    virtual void ApplyThemeToWatch(int /*watch*/) {}
};

// The security list page that sends WM_MW_ADD_SELECTED and WM_MW_ADD_ALL:
// its items (token and market) and whether the user has stopped the batch
// (its exit button or its close). src/securities installs it.
class CSecurityListSource {
public:
    virtual ~CSecurityListSource() = default;
    struct Item {
        int32_t token;
        int market;
    };
    // The selected items in list order, or every item of the list the sender names.
    virtual std::vector<Item> GetItems(bool selectedOnly) = 0;
    // Takes one queued message of the page: true when it ended the batch.
    virtual bool CheckBatchCancel() = 0;
};

// The page that hands spread or cross-currency contracts over in a batch
// (WM_MW_ADD_SPREADS: the spread combination list; WM_MW_ADD_CROSS_CURRENCY:
// the cross-currency list): its window while it is open and its exit button,
// so that the dealer can stop a long batch. src/securities and src/spread install it.
class CPairListSource {
public:
    virtual ~CPairListSource() = default;
    // The open page that sends that message; nullptr when none is open.
    virtual HWND GetPage(UINT message) = 0;
    virtual HWND GetExitButton(UINT message) = 0;
};

// The security list page (window kind 36) as the portfolio command reaches
// it; the default one finds the page in the window registry, opens it with
// command ID_SECURITY_LIST to the main frame and sends it WM_SECLIST_ADD_CONTRACTS.
class CPortfolioPage {
public:
    virtual ~CPortfolioPage() = default;
    virtual int IsOpen() = 0;
    virtual int IsVisible() = 0;
    virtual void Open() = 0;
    virtual void AddContracts(std::vector<MWPORTFDATA>& list) = 0;
};

// The security descriptor window that opens under a row. src/securities
// installs the maker of its window (CMarketWatch::SetDescriptorMaker); until
// then the view shows a stand-in that names the contract.
class CMwDescriptorWindow {
public:
    virtual ~CMwDescriptorWindow() = default;
    // Creates the window as a child of the view, tied to the grid: for the
    // currency-derivatives segment when derivatives is 1, in spread mode when spread is 1.
    virtual BOOL Create(CWnd* parent, CGridCtrl* grid, const RECT& rect, int derivatives, int spread) = 0;
    // The contract's token, or a spread's two tokens.
    virtual void FillDescriptor(int32_t token, int32_t secondToken) = 0;
    virtual CWnd* GetWindow() = 0;
};

class CMarketWatch : public CMDIChildView, public CMarketWatchRows {
    DECLARE_DYNCREATE(CMarketWatch)
public:
    static constexpr UINT kGridId = 500;
    static constexpr UINT_PTR kRandomTimer = 1700;
    static constexpr UINT kRandomPeriod = 3700;
    static constexpr int kHighlightTicks = 3;
    static constexpr UINT_PTR kRefreshTimer = 1800;
    static constexpr int kMaxRows = 500;
    static constexpr int kGrowStep = 25;
    static constexpr int kNoPane = 100;

    CMarketWatch();
    ~CMarketWatch() override;

    static void SetLinks(CMarketWatchLinks* links);
    static CMarketWatchLinks* GetLinks();
    static void SetSecurityListSource(CSecurityListSource* source);
    static CSecurityListSource* GetSecurityListSource();
    static void SetPairListSource(CPairListSource* source);
    static void SetTheme(CMarketWatchTheme* theme);
    static CMarketWatchTheme* GetTheme();
    static CPairListSource* GetPairListSource();

    // The number of grid rows for a watch of that many entries.
    static int GridRowsFor(int entries);
    static int IsHighlightColumn(int col);
    static int AllocatePaneNumber();
    // The shared state of all views.
    struct Shared {
        int openViews = 0;
        std::string pendingPaneName;
        int paneDeleted = 0;
        int paneClosed = 0;
        int contentsLoaded = 0;
        int focused = 0;
        int offeredMultiLeg = 0;  // the multi-leg-contract-offered flag
        CONTRACT_SELECTION lastSelected{};
    };
    static Shared& GetShared();

    // ---- Hooks of the frame and the theme code ----------------------------
    int SetPaneTitle(const std::string& title) override;
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    uint16_t SaveWindowState(BYTE** blob) override;
    int GetWindowKind() override { return 7000; }
    void SyncFrameScrollBar() override;

    // ---- Row queries (also the runtime's market watch interface) -----------
    int GetSelectedRowType() override;
    int GetSelectedContract(CONTRACT_SELECTION& record) override;
    int32_t GetSelectedRowRecord(int32_t* token) override;
    void GetSelectedSpreadPrice(std::string& text, int side) override;
    void GetSelectedCrossPrice(std::string& text, int side) override;
    // Read by the decoder thread too.
    int GetWatchNumber() override { return m_WatchNumber.load(); }
    // The quantity and price texts of the side for an order of the token.
    void FillOrderFromRow(int32_t token, int side, std::string& quantity, std::string& price);
    // A cross-currency request's quantity and price texts: the default lot and
    // its value at the row's price with market prices, or the prompts.
    static void FillCrossQuantities(OT_INIT_INFO* info);

    int32_t GetRowData(int row, int slot) const;  // 0 outside the grid
    int GetRowType(int row) const;
    int32_t GetRowToken(int row) const;
    int32_t GetRowSecondToken(int row) const;
    int GetMatchType(int row) const;
    int GetSpreadLegTokens(int row, int32_t& first, int32_t& second) const;
    int GetCrossLegTokens(int row, int32_t& first, int32_t& second) const;
    void SetRowToken(int row, int32_t token);
    void SetRowLegTokens(int row, int32_t first, int32_t second);
    int SetRowType(int row, int type);
    void SetRowDecimals(int row, int decimals);
    void SetRowMatchType(int row, int match);
    // The row's status bits; the contract record's status of a market type (-1 none).
    int GetRowStatus(int row) const { return (GetRowData(row, 1) >> 4) & 0x0F; }
    int GetRowExpelled(int row) const { return (GetRowData(row, 1) >> 8) & 0x0F; }
    int GetContractStatus(int32_t token, int marketType) const;
    int IsQuoteAllowed() const { return m_nQuoteAllowed; }
    // The index tokens read from the local database when the view was made.
    const std::vector<INDEX_TOKEN>& GetIndexTokens() const { return m_IndexTokens; }
    void SetRefreshTimerAllowed(int on) { m_nRefreshTimerAllowed = on; }

    // ---- Colours -----------------------------------------------------------
    void SetDefaultColours();
    int ApplyColours();
    int AreGridLinesShown() const;
    COLOR_MKTWATCH& GetColours() { return m_Colours; }

    // ---- Columns -----------------------------------------------------------
    void SetupColumns();
    void ResetColumnWidths();
    void ApplyColumnAlignment();

    // ---- Rows ----------------------------------------------------------------
    int AddContractRow(const CONTRACT_KEY& key, int row, int type, int quiet, int b, int c, int d);
    int FindContract(const CONTRACT_KEY& key, ldb_security_info& contract) const;
    // The key by which the contract's row is looked up.
    static CONTRACT_KEY KeyOfContract(const ldb_security_info& contract);
    int FillContractRow(int row, const ldb_security_info& contract, int type);
    void InitContractCells(int row, const ldb_security_info& contract);
    void RefillRowFO(int row, const ldb_watch_record& stored);
    void RefillRowCM(int row, const ldb_watch_record& stored);
    int FillRowFromLocalDB(int row, int postEntry, int hold, int accept, int skip);
    int RequestQuote(int row);
    void PostWatchEntry(int row);
    int GetUserTradedQty(int32_t token, double& bought, double& sold);
    void ClearRowMessage(int row);
    int AdvanceRow();
    // Between two rows of a spread or cross-currency batch: takes one queued
    // message; true when the batch ends (the page's exit click or close, or
    // the page gone).
    bool CheckBatchCancel(UINT message);
    void SetLastSelected(int row);
    void LoadRows(int restore);
    int RestoreRows();
    void StoreRows(int first, int last, int watch, int mark, int save, int deleteFlag, int reload, int market);
    // Grows the grid by a step when the position is at or past the second-to-last
    // row: 1 grown or no need, 0 past the growth limit.
    int GrowFor(int position);

    // ---- Spread, cross-currency and asset rows --------------------------------
    int AddSpreadRow(int row, const ldb_spdcontract_info& spread, int match);
    int AddCrossCurrencyRow(int row, const ldb_crosscurrency_info& cross, int match);
    int AddAssetRow(int row, int32_t assetToken);
    int IsSpreadSetUp(int32_t first, int32_t second, int match) { return IsPairSetUp(kMwSpread, first, second, match); }
    int IsCrossCurrencySetUp(int32_t first, int32_t second, int match) {
        return IsPairSetUp(kMwCross, first, second, match);
    }
    int FillSpreadRow(int row, const ldb_spdcontract_info& spread, int match);
    int FillCrossRow(int row, const ldb_crosscurrency_info& cross, int match);
    int FillAssetRow(int row, const ldb_asset_info& asset);
    void ResetSpreadCells(int row, int mode);
    void ResetCrossCells(int row, int match);
    int UpdtSpreadRowsOn7208(const std::vector<CMWThrdHndSpdResult>* spreads, int row);
    void UpdtSpreadRowsOn7211(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndSpdResult>* spreads);
    void SetCrossQuote(int row, const CMWThrdHndSpdResult& result, int flag);
    void SetSpreadQuote2(int row, const CMWThrdHndSpdResult& result, int flag);
    void SetSpreadQuote3(int row, const CMWThrdHndSpdResult& result, int flag);
    void SetBuyPair(int row, int qtyCol, int priceCol, int32_t quantity, double price, int flag);
    void SetSellPair(int row, int qtyCol, int priceCol, int32_t quantity, double price, int flag);
    void SetLastPrice(int row, int col, double price, int flag);

    // ---- Derived columns and asset rows ------------------------------------------
    void SetYieldCell(int row, int col, double givenYield);
    void SetSpreadToAsset(int row, double lastPrice, double assetPrice, int highlight, int decimals);
    // The asset's price from its record, kept until its next 7213 or a reload.
    double GetAssetPrice(int32_t assetToken);
    void UpdateGreeks(int row, const CMWThrdHndResult& result, bool cutCarry);
    int UpdtRowsOn7213(const uint8_t* packet, const std::vector<CMWThrdHndResult>* results);
    void UpdtAssetRowOn7213(int row, const uint8_t* packet);
    int UpdtAssetRowsOn7214(uint8_t* packet, size_t length);
    void SetAssetQuote(int row, int32_t token, int32_t bid, int32_t ask, int32_t bidYield, int32_t askYield);
    void SetComparedPrice(int row, int col, double price, bool buySide);

    // ---- Subscriptions ---------------------------------------------------------
    void SubscribeToken(int32_t token, MW_TOKEN_SUBSCRIPTION* record);
    void PostSubscribeLegs(int32_t assetToken, int value);
    void PostUnsubscribeToken(int32_t assetToken);
    void UnsubscribeToken(int row);
    void RefreshRow(int row, int32_t token, int market, int b, int c, int d);

    // ---- Live updates ------------------------------------------------------------
    LRESULT OnBroadcastResults(MW_RESULT_MSG* record, LPARAM node);
    void UpdtRowsOn7130(const uint8_t* packet, size_t length);
    void UpdtRowsOn7200CM(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndResult>* results);
    void UpdtRowsOn7200FO(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndResult>* results);
    void UpdtRowsOn7201CM(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndResult>* results);
    void UpdtRowsOn7201FO(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndResult>* results);
    void UpdtRowsOn7202FO(const uint8_t* packet, size_t length);
    void UpdtRowsOn7208FO(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndResult>* results);
    int UpdtRowsOn1131FO(uint8_t* packet, size_t length, int local);
    static int FindResult(int32_t token, int type, const std::vector<CMWThrdHndResult>* results);
    void SetRowStatus(int row, int status, int expelled);
    void SetRowStatusBits(int row, int status, int expelled);

    // Import, export, printing and portfolios
    // The ranges of the export, print and portfolio commands.
    enum RowRange { kRangeFull = 0, kRangeSelected = 1, kRangePage = 2 };
    static void SetPortfolioPage(CPortfolioPage* page);  // null: the default page
    void ExportCSV();
    int WriteCSV(const std::string& path);  // 1 written, 0 not opened or short
    void StartImport();
    int ImportCSV(const std::string& path);
    void ImportRecords(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& records,
                       int count, const std::vector<int>& blanks);
    int LogImportError(int result, const CONTRACT_KEY& key);
    static int CountImportTitles(const std::vector<std::string>& titles);
    static int BookLetterToType(const std::string& letter);
    static std::string ImportLogPath(int market);
    // The context menu's commands: full highlights every cell first, page the
    // visible rows and columns; the highlight is cleared after full and page.
    void ExportRows(int range);
    void PrintRows(int range);
    void CreatePortfolioFrom(int range);
    void CreatePortfolio();
    int CollectPortfolioRows(std::vector<MWPORTFDATA>& list);
    // "MWTemp.dat": a copy of the market's definition file that marks the
    // watches as rebuilt.
    static int CopyToTempFile(int market);
    static int TempFileExists(int market);
    static int DeleteTempFile(int market);

    CGridCtrl* GetGrid() const { return m_pGrid.get(); }
    // The grid's drop target: list items dropped on the grid are added (WM_MW_ADD_SELECTED).
    CKXOleDropTarget* GetDropTarget() const { return m_pDropTarget.get(); }
    const std::string& GetPaneName() const { return m_strPaneName; }
    int GetWindowStateGridLines() const { return m_nStateGridLines; }
    const std::string& GetColumnLayoutText() const { return m_strColumnLayout; }
    const std::string& GetWindowKey() const { return m_strWindowKey; }
    // Rows holding a token as their first token, and contract rows holding it
    // as their asset (both rebuilt after row changes).
    const std::vector<int>& RowsOfToken(int32_t token);
    const std::vector<int>& RowsOfAsset(int32_t token);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Panes and settings
    // The pane popups "&Open Market Watch", "C&lose Market Watch" and "&Delete
    // Market Watch" (commands 500 + 5 x popup + list position) appended to a menu.
    void AppendPaneMenus(CMenu& menu);
    // A pane item's text: "&n", a tab and the name; the tenth "1&0".
    static std::string PaneMenuText(int n, const std::string& name);
    void OnPaneCommand(UINT id);  // 500-526
    void OnNewMarketWatch();      // mwcmd::kNewMarketWatch
    void OnRenameMarketWatch();   // mwcmd::kRenameMarketWatch: the tab's rename edit
    void OnEraseMarketWatch();    // mwcmd::kEraseMarketWatch: every row emptied
    // The watch the context menu's pane commands refer to.
    void SetCurrentPane(int watch) { m_nCurrentPane = watch; }
    int GetCurrentPaneWatch() const { return m_nCurrentPane; }
    // The frame's container layout ("MW_CONTAINER") and this view's grid lines ("MW" + index).
    int RestoreSettings() override;
    int StoreSettings(int unused) override;
    // The log-off save (WM_SAVE_USER_SETTINGS): wParam the market, lParam the save code 1-6.
    LRESULT OnSaveSettings(WPARAM market, LPARAM code);
    // "MWColSettingsUser-MW%d" and "MWGridSettings-MW%d" of this view's watch for the market.
    void WriteColumnSettings(int market);
    static constexpr const char* kDefaultContainer = "1,111,802,567|0| |1|0|";

    // ---- Context menu, keys and row editing ----------------------------------------
    using DescriptorMaker = std::function<std::unique_ptr<CMwDescriptorWindow>()>;
    static void SetDescriptorMaker(DescriptorMaker maker);
    // The context menu for the context row and the current pane (the caller destroys it).
    HMENU BuildContextMenu();
    void ShowContextMenu();
    void OnContextCommand(UINT id);
    void OnEditRow();
    void OnContractDescriptor();
    void OnSortMarketWatch();
    void ToggleGridLines();
    // Price and yield columns in the enlarged font (type 7) or plain (type 2).
    void SetPriceColumnType(int type);
    int GetContextRow() const { return m_nContextRow; }
    void SetContextRow(int row) { m_nContextRow = row; }
    // The grid's notifications (control 500) and the tab strip's (102): the result word.
    LRESULT OnGridNotify(const CTRL_NOTIFY& n);
    LRESULT OnGridKeyDown(UINT key, int row);
    LRESULT OnGridKeyUp(UINT key, int row);
    LRESULT OnEditorKey(UINT key, int column, int row);
    void InsertRow();
    void RemoveRow(int row);
    void ShowSecurityDescriptor(int row);
    void HideSecurityDescriptor();
    void CloseSecurityDescriptor();
    int IsUnderDescriptor(int position) const;
    CMwDescriptorWindow* GetDescriptor() const { return m_pDescriptor.get(); }
    int IsDescriptorAbove() const { return m_nDescriptorAbove; }
    void BeginInsertedRowEdit(int row);
    void CloseTopQuickWindow();
    // Editors of columns 0-5 for typing a contract into a row.
    void CreateRowEditors();
    void SetUpRowEditors(int column, int prompt);
    void PrefillRowEditors(int row);
    int ValidateEditedRow();
    void ReadEditedContract(CONTRACT_KEY& key, int& type);
    void EnterShortDescriptorMode(int row);
    int IsShortDescriptorMode() const { return m_bShortDescriptorMode; }
    int AddShortDescriptorRow(const std::string& name, int row);
    static int GetColumnTitle(int columnType, std::string* text);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoadRows(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnApplyColours(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOrderUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReload(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridScrolled(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOfferContract(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddSpreads(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddCrossCurrency(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddAssets(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnResults7213(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLocateContract(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddAll(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRawBroadcast(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditRowCommand() { OnEditRow(); }
    afx_msg void OnContractDescriptorCommand() { OnContractDescriptor(); }
    afx_msg void OnSortCommand() { OnSortMarketWatch(); }
    afx_msg void OnContextMenuCommand(UINT id) { OnContextCommand(id); }

private:
    CAppSession* Session() const;
    CKorvexDB* Db() const;
    int Market() const;
    void MarkRowsChanged() { m_bTokenIndexDirty = true; }
    void RebuildIndex();
    CWnd* Decoder() const;
    // Writes a price (host units) by the direction rule; sellRule 1 for the
    // 7208 sell price, 2 for the 7200/7201 one.
    // The palette entry written, -1 when the cell already held the value.
    int WritePrice(int row, int col, int32_t value, int sellRule, int palette = -1);
    bool WriteInteger(int row, int col, int32_t value, int palette = -1);
    // A count into the rows, its cell marked changed.
    void WriteCount(int row, int col, int32_t value, int mark);
    // The stored record's volumes, traded quantity and open interest into the row.
    void WriteStoredCounts(int row, const ldb_watch_record& stored);
    // Typed values into the rows, their cells marked changed (mark: highlighted).
    void PutPrice(int row, int col, int32_t value, int decimals, int mark = 0);
    void PutNumber(int row, int col, double value, int decimals, int mark = 0);
    void PutKeyText(int row, int col, std::string_view text);
    void PutCellText(int row, int col, std::string_view text, int mark = 0);
    void PutDate(int row, int col, int32_t time);
    // A text cell's text as shown, without a copy when the row holds it.
    bool CellShowsText(int row, int col) const;
    bool CellTextIs(int row, int col, std::string_view text) const;
    // A derived number compared with what its cell shows at `decimals`:
    // 1 above, -1 below, 0 equal at seven decimals; `had` false for an empty cell.
    int CompareShown(int row, int col, double value, bool& had) const;
    // Writes a price and its volume; true when the price changed.
    bool WriteQuoteSide(int row, int priceCol, int volumeCol, int32_t price, int32_t quantity, int sellRule);
    // The last price, then its yield and a future's spread to its asset.
    void WriteLastPrice(int row, int32_t last, double givenYield);
    void WritePercentChange(int row, double value);
    void WritePercent(int row, double value);  // shown with two decimals
    // Before a row is written: its message removed, the descriptor hidden when it covers the row.
    void PrepareRow(int row);
    void Apply7200(int row, const uint8_t* packet, int16_t marketType, bool derivatives);
    bool Apply7201Status(int row, const CMWThrdHndResult& result);
    void Apply7201Quote(int row, const uint8_t* block, bool derivatives, double givenYield);
    void WriteIndicator(int row, const uint8_t* indicator);
    int IsPairSetUp(int type, int32_t first, int32_t second, int match);
    int AddPairRow(int row, int type, int32_t first, int32_t second, int match);
    LRESULT OnAddPairs(UINT message, LPARAM list);
    LRESULT AddListed(bool all);
    void ResetPairCells(int row, bool keepZeros);
    int LegDecimals(int32_t token) const;
    void PostLegPair(UINT message, int32_t first, int32_t second);
    void SetPair(int row, int qtyCol, int priceCol, int32_t quantity, double price, int flag, bool sell);
    void ClearPair(int row, int qtyCol, int priceCol);
    void SetSpreadQuote(int row, int match, int32_t buy, int32_t buyQty, int32_t sell, int32_t sellQty, int flag);
    void SetMoneyIndicator(int row, int32_t reference);
    void WriteGreek(int row, int col, double value, int decimals);
    void ApplyMbpRecord(int row, const uint8_t* rec, int32_t marketType, const CMWThrdHndResult& result);
    // Highlights the command range (full or page); false when nothing is highlighted.
    bool HighlightRange(int range);

    int m_nWatch = kNoPane;
    std::atomic<int> m_WatchNumber{kNoPane};  // m_nWatch for other threads, set with it
    std::string m_strPaneName;
    COLOR_MKTWATCH m_Colours{};
    int m_nEditSuccess = 1;
    int m_nStateGridLines = 1;
    std::string m_strColumnLayout;
    std::string m_strWindowKey;
    // The rows' prices and volumes, whose texts the grid asks for (made before the grid, gone after it).
    CWatchRows m_rows;
    std::unique_ptr<CGridCtrl> m_pGrid;
    std::unique_ptr<CKXOleDropTarget> m_pDropTarget;
    int m_nContextRow = -1;
    int m_nCurrentPane = 0;
    int m_nDuplicateWarned = 0;
    int m_nDescriptorAbove = 0;
    int m_nQuoteAllowed = 1;
    int m_nRefreshTimerAllowed = 1;
    std::vector<INDEX_TOKEN> m_IndexTokens;
    int m_nDragOrigin = -1;
    int m_nSortMark = -1;
    int m_nReset = 0;
    std::string m_MenuTexts[12];
    std::string m_RangeTexts[3];
    std::unordered_map<int32_t, std::vector<int>> m_TokenRows;
    std::unordered_map<int32_t, std::vector<int>> m_AssetRows;
    std::unordered_map<int32_t, double> m_AssetPrices;
    bool m_bTokenIndexDirty = true;
    // Context menu, keys and row editing.
    std::string EditorText(int column) const;
    void FocusEditor(int column);
    void EndEditAndSelect(int row);
    // Moves the highlight of the contract cells from the row that has it to the row.
    void MoveRowHighlight(int newRow);
    int SelectFilledRow(bool last);
    LRESULT OfferKeyToPopup(UINT key);
    // The frame at the head of the focus list when it is a visible pop-up
    // frame (one that hands the focus on), and the view a frame holds.
    CWnd* HeadPopupFrame() const;
    static bool IsPopupFrame(CWnd* frame);
    static CWnd* ViewOfFrame(CWnd* frame);
    bool HasListedSelection() const;

    std::unique_ptr<CMwDescriptorWindow> m_pDescriptor;
    bool m_bHidingDescriptor = false;
    bool m_bShortDescriptorMode = false;
    int m_nHighlightedRow = -1;
    DECLARE_MESSAGE_MAP()
};
