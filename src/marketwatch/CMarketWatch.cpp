// The market watch view: construction and its pane, the grid with its
// columns and colours, the frame's hooks, the row queries, and destruction.
#include "marketwatch/CMarketWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "app/CAppCommands.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/OrderEntrySettings.h"
#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/WatchHandles.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/MessageBox.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "ui/CMDIChild.h"
#include "ui/FrameState.h"
#include "ui/ListFrameDefaults.h"

IMPLEMENT_DYNCREATE(CMarketWatch, CMDIChildView)

BEGIN_MESSAGE_MAP(CMarketWatch, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_LOGON_DONE, OnLogonDone)
    ON_MESSAGE(WM_MW_LOAD_ROWS, OnLoadRows)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnApplyColours)
    ON_MESSAGE(WM_MW_ORDER_UPDATE, OnOrderUpdate)
    ON_MESSAGE(WM_MW_RELOAD, OnReload)
    ON_MESSAGE(WM_GRID_SCROLLED, OnGridScrolled)
    ON_MESSAGE(WM_MW_OFFER_CONTRACT, OnOfferContract)
    ON_MESSAGE(WM_MW_ADD_SPREADS, OnAddSpreads)
    ON_MESSAGE(WM_MW_ADD_CROSS_CURRENCY, OnAddCrossCurrency)
    ON_MESSAGE(WM_MW_ADD_ASSETS, OnAddAssets)
    ON_MESSAGE(WM_MW_RESULT_7213, OnResults7213)
    ON_MESSAGE(WM_MW_LOCATE_CONTRACT, OnLocateContract)
    ON_MESSAGE(WM_MW_ADD_SELECTED, OnAddSelected)
    ON_MESSAGE(WM_MW_ADD_ALL, OnAddAll)
    ON_MESSAGE(WM_MW_RAW_BCAST, OnRawBroadcast)
    // Panes and settings
    ON_COMMAND_RANGE(500, 526, OnPaneCommand)
    ON_COMMAND(mwcmd::kNewMarketWatch, OnNewMarketWatch)
    ON_COMMAND(mwcmd::kRenameMarketWatch, OnRenameMarketWatch)
    ON_COMMAND(mwcmd::kEraseMarketWatch, OnEraseMarketWatch)
    ON_MESSAGE(WM_SAVE_USER_SETTINGS, OnSaveSettings)

    ON_COMMAND(ID_MARKET_WATCH, OnEditRowCommand)
    ON_COMMAND(ID_CONTRACT_DESCRIPTOR, OnContractDescriptorCommand)
    ON_COMMAND(ID_SORT_MARKET_WATCH, OnSortCommand)
    ON_COMMAND_RANGE(mwcmd::kFirst, mwcmd::kLast, OnContextMenuCommand)
END_MESSAGE_MAP()

namespace {

// Shared by all the views and not owned by them. Both pointers are null until they are set, so
// each use tests them first.
CMarketWatchLinks* g_Links = nullptr;
CMarketWatchTheme* g_Theme = nullptr;

// One grid column. The position in kColumns is the column number, so the order of the entries must
// match the mwcol constants.
struct ColumnDef {
    const char* title;
    int type;   // 2 numeric, 3 text, 4 date, 9 strike; -7: 7 with the enlarged price font, else 2
    int width;  // -1 hidden; 0 the grid's default
    int align;  // 0 none
};

constexpr ColumnDef kColumns[mwcol::kCount] = {
    {"Instrument", 3, 64, 0},      {"Symbol", 3, 111, 0},         {"Expiry", 4, 86, 0},
    {"Strike", 9, 61, 2},          {"Option Type", 3, 26, 0},     {"CA", 3, 23, 0},
    {"Match Type", 3, 36, 0},      {"Value Date", 4, -1, 0},      {"Update Indicator", 3, 23, 6},
    {"Buy Volume", 2, 40, 2},      {"Buy Yield", -7, -1, 2},      {"Buy Price", -7, 80, 2},
    {"Sell Price", -7, 80, 2},     {"Sell Yield", -7, -1, 2},     {"Sell Volume", 2, 55, 2},
    {"LTP", -7, 80, 2},            {"LTP Yield", -7, 80, 2},      {"User Buy Qty", 2, 50, 2},
    {"User Sell Qty", 2, 50, 2},   {"Spread", -7, 80, 2},         {"Money Indicator", 3, 39, 6},
    {"Traded Quantity", 2, 70, 2}, {"LTP Indicator", 3, 23, 6},   {"% Price Change", 2, 41, 2},
    {"Price Change", 2, 64, 2},    {"Contract OI", 2, 52, 2},     {"Underlying OI", 2, 0, 2},
    {"High Price", 2, 64, 2},      {"Low Price", 2, 64, 2},       {"CC", 2, 58, 2},
    {"IV", 2, 58, 2},              {"Delta", 2, 70, 2},           {"Gamma", 2, 70, 2},
    {"Theta", 2, 70, 2},           {"Vega", 2, 70, 2},            {"Rho", 2, 70, 2},
};

// The starting value of a frame's column layout. SaveWindowState replaces it with the grid's real
// layout before saving.
constexpr const char* kFactoryLayout =
    "0:20,1:56,2:83,3:35,4:71,5:41,6:26,7:23,8:23,9:40,10:59,11:61,12:55,13:60,14:39,15:70,16:23,17:34,18:52,"
    "19:52,20:0,21:39,22:66,23:59,24:65,25:58,26:41,27:33,28:0,29:0,30:46";

// Clears the whole field, then copies at most size - 1 characters, so the text is cut where needed
// and ends with a zero. GBPUSDINR in a field of 7 becomes GBPUSD. The size must be at least 1, as
// size - 1 would wrap at 0.
void CopyText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

void ShowBox(const char* text) { AfxMessageBox(text, MB_OK); }

}  // namespace

void CMarketWatch::SetLinks(CMarketWatchLinks* links) { g_Links = links; }
CMarketWatchLinks* CMarketWatch::GetLinks() { return g_Links; }
void CMarketWatch::SetTheme(CMarketWatchTheme* theme) { g_Theme = theme; }
CMarketWatchTheme* CMarketWatch::GetTheme() { return g_Theme; }

// The one state that all the market watch views have in common, made on first use.
CMarketWatch::Shared& CMarketWatch::GetShared() {
    static Shared shared;
    return shared;
}

// Up to 100 entries get 100 rows. Above that the excess is rounded up to whole steps: with a step
// of 50, 101 entries give (1 + 49) / 50 * 50 + 100 = 150 rows.
int CMarketWatch::GridRowsFor(int entries) {
    if (entries <= 99) return 100;
    if (entries == 100) return 100;
    return (entries - 100 + kGrowStep - 1) / kGrowStep * kGrowStep + 100;
}

int CMarketWatch::IsHighlightColumn(int col) {
    using namespace mwcol;
    if (col < 0 || col > kRho) return 0;
    return col == kBuyVolume || col == kBuyPrice || col == kSellPrice || col == kSellVolume || col == kLtp ||
           col == kSpread || col == kMoney || col >= kHigh;
}

// Panes already marked open are given to the views in order. With open panes 3 and 5 and one view
// counted so far, the new view takes 5. When the views have used them all, the pending name is
// opened or a new pane is made.
int CMarketWatch::AllocatePaneNumber() {
    Shared& sh = GetShared();
    std::vector<int> open;
    {
        // Held just while the numbers are copied; the calls that add a pane come after it is
        // released.
        std::lock_guard<std::recursive_mutex> lock(MarketWatchLock);
        for (const auto& e : MarketWatchEntries)
            if (e[0] > 0) open.push_back(e[0]);
    }
    if (sh.openViews < static_cast<int>(open.size())) return open[static_cast<size_t>(sh.openViews)];
    const int n = CUtility::AddMarketWatch(sh.pendingPaneName, -1);
    // An unknown pending name has no pane to reopen: a new one is made.
    if (n == -1) return std::abs(CUtility::AddMarketWatch("", -1));
    // The sign of the returned number is dropped, as the pane number itself is positive.
    return std::abs(n);
}

CMarketWatch::CMarketWatch() {
    m_nWindowKind = kKindMarketWatch;
    static const char* kMenu[12] = {"&Copy", "Select &All", "&Export", "&Import", "&Print", "", "Capt&ion",
                                    "&Grid Lines", "System Config&uration", "Set Columns to De&fault",
                                    "Create Portfolio", ""};
    for (int i = 0; i < 12; ++i) m_MenuTexts[i] = kMenu[i];
    m_RangeTexts[0] = "&Full ";
    m_RangeTexts[1] = "&Selected";
    m_RangeTexts[2] = "&Page";
    Shared& sh = GetShared();
    // Marks left by an earlier close must not decide what happens to this pane when it is
    // destroyed.
    sh.paneClosed = sh.paneDeleted = 0;
    // Must come before openViews is raised below, because the count of the views made so far picks
    // the pane.
    m_nWatch = AllocatePaneNumber();
    m_WatchNumber.store(m_nWatch);
    // The view is still built with kNoPane; OnDestroy later skips the unsubscribing for it.
    if (m_nWatch == kNoPane) ShowBox("Maximum Number of Panes possible have already been created !!");
    std::string name;
    if (CUtility::GetMarketWatchName(m_nWatch, name)) m_strPaneName = name;
    // The frame finds the view's tab by its pane number and labels it with the pane's name.
    m_nPaneNumber = m_nWatch;
    m_strTitle = m_strPaneName;
    ++sh.openViews;
    // The name served this view. Left in place, it would be used again for the next new pane.
    sh.pendingPaneName.clear();
    m_nCurrentPane = m_nWatch;
}

CMarketWatch::~CMarketWatch() {
    // The target is registered on the grid, so it is revoked while the grid's window still exists.
    if (m_pDropTarget) m_pDropTarget->Revoke();
    m_pDropTarget.reset();
    if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->DestroyWindow();
    m_pGrid.reset();
    Shared& sh = GetShared();
    // The last view resets the shared state, so that a market watch opened later begins without an
    // old name or close mark.
    if (--sh.openViews <= 0) {
        sh.openViews = 0;
        sh.pendingPaneName.clear();
        sh.paneClosed = sh.paneDeleted = 0;
    }
}

CAppSession* CMarketWatch::Session() const { return GetAppSession(); }
CKorvexDB* CMarketWatch::Db() const {
    CAppSession* s = Session();
    return s ? s->m_pDatabase : nullptr;
}
int CMarketWatch::Market() const {
    // Market 1 is assumed when there is no session.
    CAppSession* s = Session();
    return s ? s->GetCurrentMarket() : 1;
}
// Looked up afresh on each call, because the window can go away while the view lives. The result
// may be null.
CWnd* CMarketWatch::Decoder() const {
    CAppSession* s = Session();
    return s ? s->g_WindowList.GetWindow(kKindMktWatchThrdHndlr, 0) : nullptr;
}

// ---- Creation ----------------------------------------------------------------------------

int CMarketWatch::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    mwhandles::Enter(m_nWatch, m_hWnd);  // the decoder finds this window's number by its handle
    CRect rect;
    GetClientRect(&rect);
    // Leaves 22 pixels at the bottom for the tab strip. The maximum keeps the rectangle from
    // turning upside down in a very small window.
    if (IsTabStripVisible()) rect.bottom = std::max<LONG>(rect.top, rect.bottom - 22);
    const int rows = GridRowsFor(CUtility::GetMarketWatchValue(m_nWatch));
    CAppSession* s = Session();
    CFont* font = nullptr;
    if (s) {
        // The other views' grids draw with the font object there: it is made
        // anew only while this is the one view.
        if (GetShared().openViews <= 1 || !s->GetFontObject(15)) s->CreateUserFont();
        font = s->GetFontObject(15);
    }
    m_pGrid = std::make_unique<CGridCtrl>(rect, this, kGridId, 0x50010000, rows, mwcol::kCount, font, 0xFFFFFF,
                                          0x000000, 0xFFFFFF, 0x000000, "", 0xE74F79BFu);
    // The row store is emptied before the grid is attached to it, so the grid starts without rows
    // of an earlier use.
    m_rows.Clear();
    m_pGrid->SetRowSource(&m_rows);
    m_pGrid->SetBigFontStep(5);
    // A changed cell keeps its colours for two to three ticks of the
    // random-update timer (the grid's own default would be at most one).
    m_pGrid->SetHighlightTicks(kHighlightTicks);
    // Contracts dragged from the lists (source kinds holding every bit of 7) drop on the grid.
    AfxOleInit();
    m_pDropTarget = std::make_unique<CKXOleDropTarget>();
    m_pDropTarget->m_nKindMask = 7;
    m_pDropTarget->m_pDropWnd = m_pGrid.get();
    m_pDropTarget->Register(m_pGrid.get());
    SetupColumns();
    m_pGrid->SetSortPrompt(TRUE);
    CAppRegistry registry;
    std::string factory;
    // When the value can be read but is empty, the layout just set up is saved as the factory
    // layout of this market. SetupColumns compares the user's layout with it on later openings.
    if (registry.GetUserValue("MWColSettingsDefault", factory, Market()) && factory.empty()) {
        std::string layout;
        m_pGrid->GetColumnLayout(layout);
        registry.SetUserValue("MWColSettingsDefault", layout, Market());
    }
    // Slot 0 holds the token, where 0 marks an empty row. Slot 1 holds the row type in its low
    // four bits, slot 2 the second leg's token or the asset's, slot 3 the decimals and slot 4 the
    // match type. The slots must exist before LoadRows fills them.
    m_pGrid->SetRowDataSlots(5);
    // While a logon is running the rows are not loaded here.
    if (!(s && s->m_LogonInProgress)) LoadRows(1);
    SetDefaultColours();
    std::string lines;
    char key[40];
    std::snprintf(key, sizeof key, "MWGridSettings-MW%d", m_nWatch);
    registry.GetUserValue(key, lines, Market());
    // Lines are hidden by drawing them in the background colour. A stored 0 hides them, 1 or no
    // stored value shows them, and any other text leaves the grid's line colour alone.
    if (lines == "0")
        m_pGrid->SetLineColour(m_Colours[1], 0);
    else if (lines == "1" || lines.empty())
        m_pGrid->SetLineColour(m_Colours[11], 0);
    // Must follow the line colour set above, because ApplyColours works out from that colour
    // whether the lines are shown.
    ApplyColours();
    m_IndexTokens.clear();
    if (CKorvexDB* db = Db()) db->GetAllIndexTokens(m_IndexTokens);
    if (s && s->m_LogonInProgress)
        if (auto& advance = shell::GetHooks().advanceLogonStatus) advance("Logon in Progress ..", 20, 1);
    return 0;
}

void CMarketWatch::SetupColumns() {
    CAppSession* s = Session();
    const bool bigPrices = s ? s->m_MarketWatchPriceFont != 0 : true;
    for (int c = 0; c < mwcol::kCount; ++c) {
        m_pGrid->SetColumnTitle(c, kColumns[c].title);
        // The marker -7 is resolved here: type 7 when prices use the enlarged font, otherwise
        // plain numeric 2. Without a session the enlarged font is assumed.
        const int type = kColumns[c].type == -7 ? (bigPrices ? 7 : 2) : kColumns[c].type;
        m_pGrid->SetColumnType(c, static_cast<unsigned>(type));
    }
    m_pGrid->SetHorzLineWidth(1);
    m_pGrid->SetVertLineWidth(1);
    // ApplyColours later replaces entries 0 and 1 with the view's own colours and adds entry 3.
    // Entry 2 keeps the values given here.
    m_pGrid->SetPaletteEntry(0xFFFFFF, 0xFF0000, 0);
    m_pGrid->SetPaletteEntry(0x000000, 0x0000FF, 1);
    m_pGrid->SetPaletteEntry(0x000000, 0xFFFFFF, 2);
    m_pGrid->EnableTooltips(TRUE);
    CreateRowEditors();
    // A failed timer is only reported; the rest of the set-up goes on.
    if (!SetTimer(kRandomTimer, kRandomPeriod)) ShowBox("Couldn't initialize random MW update timer!");
    CAppRegistry registry;
    std::string factory, user;
    char key[40];
    std::snprintf(key, sizeof key, "MWColSettingsUser-MW%d", m_nWatch);
    // The user's layout is tried when it is not empty, differs from the factory one and no view
    // reset is asked for. ApplyColumnLayout is the last test of the condition, so it does not
    // touch the grid in the other cases.
    registry.GetUserValue("MWColSettingsDefault", factory, Market());
    registry.GetUserValue(key, user, Market());
    // A layout that does not parse leaves the factory widths.
    if (user.empty() || user == factory || (s && s->m_ResetView) || !m_pGrid->ApplyColumnLayout(user))
        ResetColumnWidths();
    ApplyColumnAlignment();
}

// Each shown column at its default width, widened where its title would be
// cut in the font the grid draws with.
void CMarketWatch::ResetColumnWidths() {
    for (int c = 0; c < mwcol::kCount; ++c) {
        // A table width of 0 takes the width the grid has at this moment. A width of 23 under a
        // title that needs 60 becomes 60, while -1 is passed on unchanged so that the column stays
        // hidden.
        const int width = kColumns[c].width != 0 ? kColumns[c].width : m_pGrid->GetColumnWidth(c);  // 0: the grid's
        m_pGrid->SetColumnWidth(c, width < 0 ? width : std::max(width, m_pGrid->GetTitleWidth(c)));
    }
}

void CMarketWatch::ApplyColumnAlignment() {
    for (int c = 0; c < mwcol::kCount; ++c)
        if (kColumns[c].align) m_pGrid->SetRangeAlignment(c, kColumns[c].align, 2);  // the column
}

// ApplyColours gives the slots their roles: 1 background, 2 text, 3 with 5 and 4 with 6 the first
// two palette pairs, 7 range background, 8 and 9 selection, 10 the fourth palette entry and 11 the
// grid lines. Slot 0 is not set.
void CMarketWatch::SetDefaultColours() {
    m_Colours[1] = 0x000000;
    m_Colours[2] = 0xFFFFFF;
    m_Colours[3] = 0xFF0000;
    m_Colours[4] = 0x0000FF;
    m_Colours[5] = 0xFFFFFF;
    m_Colours[6] = 0xFFFFFF;
    m_Colours[7] = 0x009664;
    m_Colours[8] = GetSysColor(COLOR_HIGHLIGHT);
    m_Colours[9] = 0xFFFFFF;
    m_Colours[10] = 0x009664;
    m_Colours[11] = 0x515151;
}

// There is no separate flag: lines count as hidden when their colour equals the grid's background.
int CMarketWatch::AreGridLinesShown() const {
    return m_pGrid && m_pGrid->GetLineColour() != m_pGrid->GetDefaultBackColour();
}

int CMarketWatch::ApplyColours() {
    if (!m_pGrid) return 1;
    // Read before the background changes. Afterwards the old line colour would be compared with
    // the new background, and hidden lines would count as shown.
    const bool shown = AreGridLinesShown();
    m_pGrid->SetDefaultTextColour(m_Colours[2]);
    m_pGrid->SetDefaultBackColour(m_Colours[1]);
    // Hidden lines follow the new background colour, so they stay hidden after a colour change.
    m_pGrid->SetLineColour(shown ? m_Colours[11] : m_Colours[1], 1);
    m_pGrid->SetPaletteEntry(m_Colours[5], m_Colours[3], 0);
    m_pGrid->SetPaletteEntry(m_Colours[6], m_Colours[4], 1);
    m_pGrid->SetPaletteEntry(m_Colours[2], m_Colours[10], 3);
    m_pGrid->SetRangeBackColour(m_Colours[7]);
    m_pGrid->SetSelTextColour(m_Colours[9]);
    m_pGrid->SetSelBackColour(m_Colours[8]);
    m_pGrid->Invalidate();
    m_crTabBack = m_Colours[1];
    m_crTabText = m_Colours[2];
    return 1;
}

LRESULT CMarketWatch::OnApplyColours(WPARAM, LPARAM) { return ApplyColours(); }

// ---- Frame hooks ---------------------------------------------------------------------------

int CMarketWatch::SetPaneTitle(const std::string& title) {
    // The stored name is changed first; if that is refused, the view keeps its old name and
    // returns 0.
    if (!CUtility::RenameMarketWatch(m_nWatch, title)) return 0;
    m_strPaneName = title;
    return 1;
}

void CMarketWatch::InitFrameDefaults() {
    CAppSession* s = Session();
    // The number is the count of market watch windows at this moment: with two of them the key is
    // MW2.
    m_strWindowKey = "MW" + std::to_string(s ? s->GetWindowCount(kKindMarketWatch) : 0);
    m_nStateGridLines = 1;
    m_strColumnLayout = kFactoryLayout;
    CMDIChild* f = GetFrame();
    // The key, the line flag and the layout above are set even without a frame.
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    const float sx = s ? s->m_ScreenScaleX : 1.0f;
    const float sy = s ? s->m_ScreenScaleY : 1.0f;
    const int screenH = ::GetSystemMetrics(SM_CYSCREEN);
    // Only the design sizes are scaled. At scale 1 on a screen 768 high the bottom is 768 - 31 -
    // 188 = 549 and the right edge 802.
    st.rect = RECT{1, 20, static_cast<LONG>(802 * sx), static_cast<LONG>(screenH - 31 - 188 * sy)};
    st.min_width = 150;
    st.min_height = 150;
    st.max_width = ::GetSystemMetrics(SM_CXSCREEN);
    st.max_height = 650;
    // The members assigned after this call have the last word over whatever the common list
    // defaults set.
    ui::ListFrameDefaults(st);
    st.tab_mode = 0;
    st.current_pane = 0;
    st.view_mode = 3;
    st.flag52 = 1;
    st.title_limit = 15;
    f->SetTitle("Market Watch");
}

// Does not use the saved bytes and just repaints the frame. The widths of this view come from the
// registry, in SetupColumns.
void CMarketWatch::RestoreWindowState(const BYTE*, size_t) {
    if (CMDIChild* f = GetFrame()) {
        f->Invalidate();
        f->UpdateWindow();
    }
}

// Writes a four-byte line flag, then the column layout and the window key, each ended by a zero.
// The buffer comes from new[] and passes to the caller, who has to free it with delete[].
uint16_t CMarketWatch::SaveWindowState(BYTE** blob) {
    m_nStateGridLines = AreGridLinesShown();
    if (m_pGrid) m_pGrid->GetColumnLayout(m_strColumnLayout);
    // With a layout of 10 characters and the key MW1 this is 4 + 10 + 1 + 3 + 1 = 19 bytes, and
    // the key starts at 5 + 10 = 15. The size is returned in 16 bits, so the total must stay below
    // 65536.
    const size_t n = 4 + m_strColumnLayout.size() + 1 + m_strWindowKey.size() + 1;
    auto* out = new BYTE[n];
    const int32_t flag = m_nStateGridLines;
    std::memcpy(out, &flag, 4);
    std::memcpy(out + 4, m_strColumnLayout.c_str(), m_strColumnLayout.size() + 1);
    std::memcpy(out + 5 + m_strColumnLayout.size(), m_strWindowKey.c_str(), m_strWindowKey.size() + 1);
    *blob = out;
    return static_cast<uint16_t>(n);
}

void CMarketWatch::SyncFrameScrollBar() {
    CMDIChild* f = GetFrame();
    CScrollBar* bar = f ? f->GetTabScrollBar() : nullptr;
    if (!bar || !m_pGrid) return;
    // The range is set without a redraw and the position with one, so the bar is painted once,
    // with both values in place.
    bar->SetScrollRange(0, m_pGrid->GetHScrollMax(), FALSE);
    bar->SetScrollPos(m_pGrid->GetLeftColumnPosition(), TRUE);
}

void CMarketWatch::OnSetFocus(CWnd* oldWnd) {
    CMDIChildView::OnSetFocus(oldWnd);
    if (!m_pGrid) return;
    // The view keeps no focus of its own: keys go to the grid. A selection that is absent or
    // beyond the last row is moved to row 0.
    m_pGrid->SetFocus();
    int row = m_pGrid->GetSelectedRow();
    if (row < 0 || row >= m_pGrid->GetRowCount()) row = 0;
    m_pGrid->SelectRow(row);
    GetShared().focused = 1;
}

void CMarketWatch::OnSize(UINT, int cx, int cy) {
    HideSecurityDescriptor();
    // A size message can arrive while there is no grid window, hence the two tests.
    if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->MoveWindow(0, 0, cx, cy, TRUE);
}

void CMarketWatch::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    SyncFrameScrollBar();
    // The frame's bar lies outside the grid, so its scroll code and position are passed on as if
    // they came from the grid's own bar. OnGridScrolled then brings the bar into line with the
    // grid.
    if (bar && m_pGrid) m_pGrid->SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

LRESULT CMarketWatch::OnGridScrolled(WPARAM, LPARAM) {
    SyncFrameScrollBar();
    return 1;
}

// The grid is still alive here, and both the saving and the unsubscribing read their rows from it,
// so this work cannot wait for the destructor. The close marks steer both the theme and StoreRows
// and are cleared after those have run.
void CMarketWatch::OnDestroy() {
    mwhandles::Leave(m_nWatch, m_hWnd);
    Shared& sh = GetShared();
    CAppSession* s = Session();
    // A pane closed or deleted while the views were open: the layout is
    // saved as the user's modified theme, which becomes the theme in force
    // and the user's default only once its file is written.
    if ((sh.paneClosed || sh.paneDeleted) && g_Theme && s) {
        const int market = Market();
        std::string theme = g_Theme->GetCurrentThemeName();
        // The suffix is added once: a theme that already carries it keeps its name on the next
        // save.
        if (theme.find(" (Modified)") == std::string::npos) theme += " (Modified)";
        // User 12 on market 1 gives Theme_12_1.thm, so each user has one such file per market and
        // a later save replaces it.
        const std::string file = "Theme_" + std::to_string(s->GetMarketSession(market).m_UserId) + "_" +
                                 std::to_string(market) + ".thm";
        uint32_t checksum = 0;
        if (g_Theme->SaveCurrentTheme(theme, g_Theme->GetUserThemeFolder() + "\\" + file, 0, checksum, 1, 0) == 1) {
            g_Theme->SetCurrentTheme(theme, checksum);
            CAppRegistry().SetDefaultTheme(theme);
        }
    }
    if (m_pGrid) {
        // By meaning: a closed pane is marked, a deleted one deleted, any
        // other close saved; the reset flag rebuilds.
        const int neither = !sh.paneClosed && !sh.paneDeleted;
        // The rows are stored before the decoder is told to let go of them.
        StoreRows(0, m_pGrid->GetRowCount() - 1, m_nWatch, sh.paneClosed, neither, sh.paneDeleted, m_nReset,
                  Market());
        // The decoder keeps its token counts: every row is taken back first.
        if (m_nWatch != kNoPane)
            for (int r = 0; r < m_pGrid->GetRowCount(); ++r)
                if (m_pGrid->GetRowData(r, 0) != 0) {
                    const int type = m_pGrid->GetRowData(r, 1) & 0x0F;
                    CWnd* d = Decoder();
                    // Without the decoder nobody is left to tell, so the whole loop over the rows
                    // ends.
                    if (!d) break;
                    if (type == kMwContract || (type >= 2 && type <= 4)) {
                        // The token and the pane number fit into one plain post. The asset in slot
                        // 2 is counted separately and taken back by its own call.
                        d->PostMessage(WM_MW_UNSUBSCRIBE, static_cast<WPARAM>(m_pGrid->GetRowData(r, 0)),
                                       m_nWatch);
                        if (int32_t a = m_pGrid->GetRowData(r, 2)) PostUnsubscribeToken(a);
                    } else if (type == kMwAsset) {
                        PostUnsubscribeToken(m_pGrid->GetRowData(r, 0));
                    } else if (type == kMwSpread || type == kMwCross) {
                        // A two-legged row is identified by both tokens together, so the pair
                        // travels in a pooled message with the pane number in its word parameter.
                        const int32_t pair[2] = {m_pGrid->GetRowData(r, 0), m_pGrid->GetRowData(r, 2)};
                        if (s)
                            s->GetUtility().PostPooledMessage(
                                d->GetSafeHwnd(), type == kMwSpread ? WM_MW_SPREAD_UNSUBSCRIBE : WM_MW_CROSS_UNSUBSCRIBE,
                                static_cast<WORD>(m_nWatch), pair, sizeof pair);
                    }
                }
    }
    // Cleared once used, so that the next view to be destroyed does not count as closed or deleted
    // too.
    sh.paneClosed = sh.paneDeleted = 0;
    if (CWnd* d = Decoder()) d->PostMessage(WM_MW_ASSET_RELEASE_ALL, static_cast<WPARAM>(m_nWatch), 0);
    KillTimer(kRandomTimer);
    KillTimer(kRefreshTimer);
    CWnd::OnDestroy();
}

// ---- Row record -----------------------------------------------------------------------------

int32_t CMarketWatch::GetRowData(int row, int slot) const {
    // An invalid row and an empty one both read as 0 here. Callers that must tell them apart use
    // GetRowType or GetRowToken, which give -1 for an invalid row.
    return m_pGrid && m_pGrid->IsValidRow(row) ? m_pGrid->GetRowData(row, slot) : 0;
}

int CMarketWatch::GetRowType(int row) const {
    if (row < 0 || !m_pGrid || !m_pGrid->IsValidRow(row)) return -1;
    // The higher bits of slot 1 carry something else and are masked off.
    return GetRowData(row, 1) & 0x0F;
}
int32_t CMarketWatch::GetRowToken(int row) const {
    if (!m_pGrid || !m_pGrid->IsValidRow(row)) return -1;
    return GetRowData(row, 0);
}
int32_t CMarketWatch::GetRowSecondToken(int row) const {
    const int t = GetRowType(row);
    // On other rows slot 2 can hold an asset's token, which is not a second leg, so they answer 0.
    return t == kMwSpread || t == kMwCross ? GetRowData(row, 2) : 0;
}
int CMarketWatch::GetMatchType(int row) const {
    if (row < 0 || !m_pGrid || !m_pGrid->IsValidRow(row)) return -1;
    return GetRowData(row, 4);
}
// Fills both tokens whatever the row is; the result tells whether they are the legs of a spread.
int CMarketWatch::GetSpreadLegTokens(int row, int32_t& first, int32_t& second) const {
    first = GetRowData(row, 0);
    second = GetRowData(row, 2);
    return GetRowType(row) == kMwSpread;
}
int CMarketWatch::GetCrossLegTokens(int row, int32_t& first, int32_t& second) const {
    first = GetRowData(row, 0);
    second = GetRowData(row, 2);
    return GetRowType(row) == kMwCross;
}
void CMarketWatch::SetRowToken(int row, int32_t token) {
    if (!m_pGrid) return;
    m_pGrid->SetRowData(row, token, 0);
    // The token index is built from slot 0, so it has to be rebuilt before the next lookup.
    MarkRowsChanged();
}
void CMarketWatch::SetRowLegTokens(int row, int32_t first, int32_t second) {
    if (!m_pGrid) return;
    m_pGrid->SetRowData(row, first, 0);
    m_pGrid->SetRowData(row, second, 2);
    MarkRowsChanged();
}
int CMarketWatch::SetRowType(int row, int type) {
    if (type < 0 || type > 15 || row < 0 || !m_pGrid || !m_pGrid->IsValidRow(row)) return -1;
    const int32_t old = m_pGrid->GetRowData(row, 1);
    // Replaces the low four bits and keeps the rest: 0x25 with type 3 becomes 0x23, and the old
    // type 5 is returned. A type outside 0 to 15 is refused with -1, as it would spill into the
    // other bits.
    m_pGrid->SetRowData(row, (old & ~0x0F) | type, 1);
    return old & 0x0F;
}
void CMarketWatch::SetRowDecimals(int row, int decimals) {
    if (m_pGrid) m_pGrid->SetRowData(row, decimals, 3);
}
void CMarketWatch::SetRowMatchType(int row, int match) {
    // Values outside 1 to 3 are stored as 0.
    if (m_pGrid) m_pGrid->SetRowData(row, match >= 1 && match <= 3 ? match : 0, 4);
}

// Returns a reference into the index, or to a shared empty list for an unknown token. It holds
// until the next rebuild, so a caller must not keep it across row changes.
const std::vector<int>& CMarketWatch::RowsOfToken(int32_t token) {
    RebuildIndex();
    static const std::vector<int> none;
    auto it = m_TokenRows.find(token);
    return it == m_TokenRows.end() ? none : it->second;
}

const std::vector<int>& CMarketWatch::RowsOfAsset(int32_t token) {
    // Works like RowsOfToken, but finds the contract rows that depend on an asset through slot 2.
    RebuildIndex();
    static const std::vector<int> none;
    auto it = m_AssetRows.find(token);
    return it == m_AssetRows.end() ? none : it->second;
}

void CMarketWatch::RebuildIndex() {
    // The index is rebuilt at the first lookup after a change, so loading many rows costs one
    // rebuild instead of one per row.
    if (!m_bTokenIndexDirty) return;
    m_TokenRows.clear();
    m_AssetRows.clear();
    // In display order, so that updates walk the rows as they are shown.
    if (m_pGrid)
        for (int r : m_pGrid->GetRowOrder()) {
            const int32_t t = m_pGrid->GetRowData(r, 0);
            if (!t) continue;
            // The same contract may stand in several rows, so a token maps to a list.
            m_TokenRows[t].push_back(r);
            // Only for types 1 to 4 is slot 2 taken as an asset's token. On a two-legged row it is
            // the other leg and must not enter the asset index.
            const int type = m_pGrid->GetRowData(r, 1) & 0x0F;
            if (type >= 1 && type <= 4)
                if (const int32_t a = m_pGrid->GetRowData(r, 2)) m_AssetRows[a].push_back(r);
        }
    m_bTokenIndexDirty = false;
}

// ---- Queries of other windows ------------------------------------------------------------------

int CMarketWatch::GetSelectedRowType() {
    const int row = m_pGrid ? m_pGrid->GetSelectedRow() : -1;
    return GetRowType(row);
}

int CMarketWatch::GetSelectedContract(CONTRACT_SELECTION& record) {
    const int row = m_pGrid ? m_pGrid->GetSelectedRow() : -1;
    // A missing grid gives row -1, so the test ends before the grid pointer is used. The caller's
    // record is left untouched when 0 is returned.
    if (row < 0 || row >= m_pGrid->GetRowCount()) return 0;
    std::memset(&record, 0, sizeof record);
    CopyText(record.symbol, sizeof record.symbol, m_pGrid->GetCellText(row, mwcol::kSymbol));
    CopyText(record.instrument_name, sizeof record.instrument_name, m_pGrid->GetCellText(row, mwcol::kInstrument));
    CopyText(record.strike_price, sizeof record.strike_price, m_pGrid->GetCellText(row, mwcol::kStrike));
    CopyText(record.expiry_date, sizeof record.expiry_date, m_pGrid->GetCellText(row, mwcol::kExpiry));
    CopyText(record.extra + 10, 3, m_pGrid->GetCellText(row, mwcol::kCaLevel));  // offset 28
    CopyText(record.option_type, sizeof record.option_type, m_pGrid->GetCellText(row, mwcol::kOptionType));
    CopyText(record.extra + 11, 3, "XX");  // offset 31: the series
    return GetRowType(row);
}

int32_t CMarketWatch::GetSelectedRowRecord(int32_t* token) {
    const int row = m_pGrid ? m_pGrid->GetSelectedRow() : -1;
    if (row < 0 || row >= m_pGrid->GetRowCount()) return 0;
    const int32_t t = GetRowData(row, 0);
    // The caller's variable is written just when a valid row is selected; otherwise it keeps its
    // old value.
    if (token) *token = t;
    return t;
}

void CMarketWatch::GetSelectedSpreadPrice(std::string& text, int side) {
    text.clear();
    const int row = m_pGrid ? m_pGrid->GetSelectedRow() : -1;
    if (GetRowType(row) != kMwSpread) return;
    // Side 1 gets the sell price and side 2 the buy price, that is, the quote of the opposite
    // side. Any other side leaves the text empty.
    if (side == 1) text = m_pGrid->GetCellText(row, mwcol::kSellPrice);
    if (side == 2) text = m_pGrid->GetCellText(row, mwcol::kBuyPrice);
}

void CMarketWatch::GetSelectedCrossPrice(std::string& text, int side) {
    text.clear();
    const int row = m_pGrid ? m_pGrid->GetSelectedRow() : -1;
    if (GetRowType(row) != kMwCross) return;
    if (side == 1) text = m_pGrid->GetCellText(row, mwcol::kSellPrice);
    if (side == 2) text = m_pGrid->GetCellText(row, mwcol::kBuyPrice);
}

void CMarketWatch::FillOrderFromRow(int32_t token, int side, std::string& quantity, std::string& price) {
    if (!m_pGrid) return;
    int row = m_pGrid->GetSelectedRow();
    // The selected row is preferred, since the same token may be in several rows. If it holds
    // another token, the first matching row in display order is used, and with no match both texts
    // stay as they were.
    if (!m_pGrid->IsValidRow(row) || GetRowData(row, 0) != token) {
        const auto& rows = RowsOfToken(token);
        if (rows.empty()) return;
        row = rows.front();
    }
    if (side == 1) {
        quantity = m_pGrid->GetCellText(row, mwcol::kSellVolume);
        price = m_pGrid->GetCellText(row, mwcol::kSellPrice);
    } else if (side == 2) {
        quantity = m_pGrid->GetCellText(row, mwcol::kBuyVolume);
        price = m_pGrid->GetCellText(row, mwcol::kBuyPrice);
    }
}

// Each path returns 1, including those where nothing is selected, so the result does not tell
// whether the request was filled.
int CMarketWatch::GetSelection(OT_INIT_INFO* info) {
    using namespace mwcol;
    if (!info || !m_pGrid) return 1;
    const int row = m_pGrid->GetSelectedRow();
    if (row < 0 || row >= m_pGrid->GetRowCount()) return 1;
    auto cell = [&](int col) { return m_pGrid->GetCellText(row, col); };
    // The first quantity and price come from the side opposite to the order, the second ones from
    // its own side. FillCrossQuantities later reads this first price.
    if (info->side == 1) {
        CopyText(info->quantity, sizeof info->quantity, cell(kSellVolume));
        CopyText(info->price, sizeof info->price, cell(kSellPrice));
        CopyText(info->quantity2, sizeof info->quantity2, cell(kBuyVolume));
        CopyText(info->price2, sizeof info->price2, cell(kBuyPrice));
    } else if (info->side == 2) {
        CopyText(info->quantity, sizeof info->quantity, cell(kBuyVolume));
        CopyText(info->price, sizeof info->price, cell(kBuyPrice));
        CopyText(info->quantity2, sizeof info->quantity2, cell(kSellVolume));
        CopyText(info->price2, sizeof info->price2, cell(kSellPrice));
    }
    const int type = GetRowType(row);
    CAppSession* s = Session();
    const bool cdOn = s && s->IsMarketLoggedOn(1);
    CKorvexDB* db = Db();
    Shared& sh = GetShared();
    // Both legs of a two-legged row go into the request's two contracts.
    auto fillLegs = [&](const char* i1, const char* s1, int32_t e1, const char* i2, const char* s2, int32_t e2) {
        char date[16] = {};
        CopyText(info->instrument, sizeof info->instrument, i1);
        CopyText(info->symbol, sizeof info->symbol, s1);
        if (e1 > 0) CUtility::ExchTimeToDateTimeText(e1, date, nullptr);
        CopyText(info->expiry, sizeof info->expiry, date);
        // Emptied between the legs; otherwise a second leg without an expiry would show the date
        // of the first.
        date[0] = 0;
        CopyText(info->instrument2, sizeof info->instrument2, i2);
        CopyText(info->symbol2, sizeof info->symbol2, s2);
        if (e2 > 0) CUtility::ExchTimeToDateTimeText(e2, date, nullptr);
        CopyText(info->expiry2, sizeof info->expiry2, date);
    };
    if (cdOn && info->requestKind == otrequest::kMultiLeg && type == kMwCross) {
        ldb_crosscurrency_info c{};
        if (db && db->GetCrossCurrencyContractInfo(GetRowData(row, 0), GetRowData(row, 2), &c) == 0)
            fillLegs(c.leg1_instrument, c.leg1_symbol, c.leg1_expiry, c.leg2_instrument, c.leg2_symbol, c.leg2_expiry);
        info->source = 1;
        info->multiLegSide = 0;
        // Has to run after the price was copied above, because the default value is worked out
        // from that text.
        FillCrossQuantities(info);
        // Remembers that the last multi-leg offer was a cross-currency pair. A spread sets it back
        // to 0, and OnOfferContract reads it to decide whether to open the order window.
        sh.offeredMultiLeg = 1;
        return 1;
    }
    if (cdOn && info->requestKind >= otrequest::kMultiLeg && info->requestKind <= otrequest::kMultiLegLast && type == kMwSpread) {
        ldb_spdcontract_info c{};
        if (db && db->GetSpdContractInfo(GetRowData(row, 0), GetRowData(row, 2), &c) == 0)
            fillLegs(c.leg1_instrument, c.leg1_symbol, c.leg1_expiry, c.leg2_instrument, c.leg2_symbol, c.leg2_expiry);
        info->source = 1;
        info->multiLegSide = GetRowData(row, 4);
        sh.offeredMultiLeg = 0;
        return 1;
    }
    auto clearFirst = [&] {
        info->bookType[0] = info->instrument[0] = info->symbol[0] = info->series[0] = 0;
        info->expiry[0] = info->strike[0] = info->optionType[0] = 0;
    };
    if (type == kMwSpread || type == kMwCross) {
        // This request cannot take a two-legged row, so the first contract is emptied. The
        // quantities and prices copied above stay.
        clearFirst();
        return 1;
    }
    if (type == kMwAsset) {
        // An asset is no contract to order, so both contracts are emptied.
        clearFirst();
        info->instrument2[0] = info->symbol2[0] = info->series2[0] = 0;
        info->expiry2[0] = info->strike2[0] = info->optionType2[0] = 0;
        info->source = 1;
        return 1;
    }
    // An ordinary contract is taken from the cells as shown, so the request carries the displayed
    // texts and not database values.
    CopyText(info->instrument, sizeof info->instrument, cell(kInstrument));
    CopyText(info->symbol, sizeof info->symbol, cell(kSymbol));
    CopyText(info->expiry, sizeof info->expiry, cell(kExpiry));
    CopyText(info->strike, sizeof info->strike, cell(kStrike));
    CopyText(info->optionType, sizeof info->optionType, cell(kOptionType));
    CopyText(info->bookType, sizeof info->bookType, CUtility::GetBookTypeLetter(type));
    info->source = 1;
    return 1;
}

void CMarketWatch::FillCrossQuantities(OT_INIT_INFO* info) {
    // Without a default lot the fields carry prompt words instead of numbers.
    if (g_CrossCcyDefOn.load() != 1) {
        CopyText(info->quantity, sizeof info->quantity, "ORD QTY");
        CopyText(info->quantity2, sizeof info->quantity2, "ORD QTY");
        CopyText(info->price, sizeof info->price, "ORD PRC");
        CopyText(info->price2, sizeof info->price2, "ORD PRC");
        return;
    }
    // The default lot, and its value at the row's price (the first price text).
    const long long lot = std::atoll(g_CrossCcyQty.c_str());
    // Adding 0.5 before floor rounds to the nearest whole number: a price of 82.5 and a lot of
    // 1000 give 82500. The next line limits the value to 0 through 999999999.
    const double value = std::floor(std::atof(info->price) * static_cast<double>(lot) + 0.5);
    const long long second = static_cast<long long>(std::min(std::max(value, 0.0), 999999999.0));
    CopyText(info->quantity, sizeof info->quantity, std::to_string(lot));
    // A value of 0, as from an empty price cell, shows the prompt word instead of a quantity of
    // zero.
    CopyText(info->quantity2, sizeof info->quantity2, second == 0 ? std::string("ORD QTY") : std::to_string(second));
    // The price is overwritten last, because the calculation above still needed its text.
    CopyText(info->price, sizeof info->price, "MARKET");
    CopyText(info->price2, sizeof info->price2, "MARKET");
}

LRESULT CMarketWatch::OnOfferContract(WPARAM wParam, LPARAM) {
    // Cross-currency rows are not offered to any window from here.
    if (GetSelectedRowType() == kMwCross) return 0;
    OT_INIT_INFO request{};
    request.side = 1;
    request.requestKind = wParam == 1 ? 7 : 0;
    GetSelection(&request);
    CAppSession* s = Session();
    if (!s) return 0;
    auto visible = [&](int kind) -> CWnd* {
        CWnd* w = s->g_WindowList.GetWindow(kind, 0);
        return w && w->GetSafeHwnd() && w->IsWindowVisible() ? w : nullptr;
    };
    if (CWnd* w = visible(kKindComInquiryWnd)) {
        // A visible inquiry window comes before all order windows. It is told that the selection
        // changed and does not receive the request itself.
        w->SendMessage(WM_SELECTION_CHANGED, 0, 0);
        return 1;
    }
    if (!g_Links) return 0;
    // Replaces the source that GetSelection put into the request.
    request.source = 2;
    // The first order window that is open takes the request.
    auto offer = [&](int kind) {
        // Kind 0 means that the request keeps the kind it already has.
        if (kind) request.requestKind = static_cast<int16_t>(kind);
        g_Links->OpenOTWindow(request);
        return 1;
    };
    auto made = [&](int slot) { return s->GetObjectEntry(slot).object != nullptr; };
    if (visible(kKindMultiLegOrderWindow)) {
        request.requestKind = otrequest::kMultiLeg;
        // A cross-currency pair, as flagged by GetSelection, opens nothing, but the message still
        // counts as taken.
        if (!GetShared().offeredMultiLeg) g_Links->OpenOTWindow(request);
        return 1;
    }
    // The offline order sheet waits for the selection its edit page asked for.
    if (made(toolslot::kOfflnOrd)) return offer(10);
    if (made(toolslot::kCloseOut)) return offer(16);
    if (s->g_WindowList.GetWindow(kKindMultipleTradeCxl, 0)) return offer(15);
    // Here the window handle is tested and not just the object, and the caller is marked through
    // the source while the request kind is kept.
    if (CWnd* w = s->GetObjectEntry(toolslot::kPriceYieldCalc).window; w && w->GetSafeHwnd()) {
        request.source = 26;
        return offer(0);
    }
    if (made(toolslot::kCloseoutOfflnOrd)) return offer(27);
    // No open window wanted the contract.
    return 0;
}

LRESULT CMarketWatch::OnOrderUpdate(WPARAM wParam, LPARAM lParam) {
    // A post shorter than the record is not read.
    const auto* node = reinterpret_cast<const MSG_POOL_NODE*>(lParam);
    // The smaller of the stated length and the block's real size counts, so neither alone can make
    // a short post look complete.
    const size_t length = node != nullptr ? std::min<size_t>(HIWORD(wParam), static_cast<size_t>(node->block_size)) : 0;
    MW_TRDQTY_UPDATE* u = nullptr;
    if (length >= sizeof(MW_TRDQTY_UPDATE) && CUtility::LockMessage(lParam, reinterpret_cast<void**>(&u), 1) && u &&
        m_pGrid) {
        MW_TRDQTY_UPDATE copy{};
        // The loop below works on a local copy of the record and not on the pooled message.
        std::memcpy(&copy, u, sizeof copy);
        for (int r : RowsOfToken(copy.token)) {
            const int type = GetRowType(r);
            // The first leg of a pair also stands in slot 0, so the index returns such rows too.
            // The user's quantities belong to a single contract and are not written there.
            if (type == kMwSpread || type == kMwAsset || type == kMwCross) continue;
            WriteCount(r, mwcol::kUserBuy, static_cast<int32_t>(copy.bought), 0);
            WriteCount(r, mwcol::kUserSell, static_cast<int32_t>(copy.sold), 0);
        }
    }
    // Runs for short and unlockable posts as well, so each message goes back to the pool once.
    CUtility::FreeMessage(lParam, 1);
    return 1;
}
