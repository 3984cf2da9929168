// The asset window's creation, its two broadcasts, the refresh and colours of
// the changed row, the highlight decay and the grid's notifications.
#include "securities/CAssetWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/OtInitInfo.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "localdb/records/CommonRecords.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/WindowDCs.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "securities/TextIds.h"
#include "ui/CMDIChild.h"
#include "runtime/RuntimeTexts.h"

// Keeps one row of prices per asset token and shows it in a strip grid. A host broadcast enters
// through OnHostData, which checks its length, lets an update method write the asset's m_Rows
// entry and then lets the matching refresh method paint it. The two halves are tied only by
// m_nLastToken, so a refresh must follow its own update directly. A token's number in m_RowOfToken
// serves both as its index in m_Rows and as its grid row, and moving rows on screen does not
// change it. An index or asset broadcast is also stored and handed to the depth windows, by one
// window alone.
IMPLEMENT_DYNCREATE(CAssetWindow, CStripGridView)

BEGIN_MESSAGE_MAP(CAssetWindow, CStripGridView)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_HOST_DATA, OnHostDataMsg)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursMsg)
END_MESSAGE_MAP()

namespace {

constexpr uint32_t kGridStyle = 0x7538F;
constexpr UINT kColumnTitles[6] = {kTextAssetName, kTextAssetBid,    kTextAssetAsk,
                                   kTextAssetSpot, kTextAssetChange, kTextAssetChangePercent};
constexpr int kDefaultPrecision = 4;
constexpr int16_t kAssetRequestSource = 19;  // what an order window is told of a request from here
constexpr int kEnlargedType = 7, kNormalType = 1;
constexpr int kPaletteNormal = 0, kPaletteFall = 1, kPaletteRise = 2;

CAppSession* Session() { return GetAppSession(); }

// A big-endian field turned to the machine's order in place; its value.
int32_t ReverseInPlace(uint8_t* at) {
    // The cast to a signed type keeps negative values negative.
    const int32_t v = static_cast<int32_t>(wire::GetBe32(at));
    std::memcpy(at, &v, sizeof v);
    return v;
}

int32_t Machine32(const uint8_t* at) {
    int32_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// The value as the row's precision prints it, read back.
double RoundToPrecision(double v, int precision) {
    char text[64];
    std::snprintf(text, sizeof text, BuildFloatFormat(-1, precision, 1).c_str(), v);
    return std::atof(text);
}

// Broadcasts of these groups update the row and are handed on, but AssetUpdate does not store
// their prices.
bool IsPriceGroup(const std::string& name) {
    static const char* const kGroups[] = {"INSTRA", "INSTRB", "INSTRC", "INSTRD", "INSTRE", "INSTRF", "INSTRG"};
    return std::any_of(std::begin(kGroups), std::end(kGroups), [&](const char* g) { return name == g; });
}

// Palette entry of a comparison: rise 2, fall 1, unchanged 0; the ask the other way round.
int PaletteOf(int compare, bool inverted) {
    if (compare == 0) return kPaletteNormal;
    const bool rise = (compare > 0) != inverted;
    return rise ? kPaletteRise : kPaletteFall;
}

}  // namespace

// ---- Arrow buttons -------------------------------------------------------------------------------

// ---- Creation ----------------------------------------------------------------------------------------

CAssetWindow::CAssetWindow() { m_nWindowKind = kKindAssetWindow; }

CAssetWindow::~CAssetWindow() = default;

// The grid rows and m_Rows are filled in two separate passes over m_Names. Both follow the map's
// ascending token order, and that alone makes grid row r and m_Rows[r] the same asset.
int CAssetWindow::OnCreate(LPCREATESTRUCT cs) {
    // Returning -1 from the create handler makes the framework give up the window.
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_nDisplayMode = 1;
    m_nCaption = 0;
    m_nRowCount = 0;
    CAppSession* s = Session();
    m_Names.clear();
    if (CKorvexDB* db = s ? s->m_pDatabase : nullptr) {
        int32_t count = 0;
        db->GetAllAssetRecords(m_Names, &count);
    }
    // Key -1 must go before the count is taken, since the count sizes the grid and both passes
    // below run over what is left.
    m_Names.erase(-1);
    m_nRowCount = static_cast<int16_t>(m_Names.size());
    const int rows = m_nRowCount;

    CFont* font = s ? s->GetFontObject(0) : nullptr;
    // The header row starts hidden: the grid hides a shown header only while
    // the grid itself is on screen, and this window is made hidden at logon.
    m_pGrid = std::make_unique<CGridCtrl>(CRect(1, 1, 574, 17), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                          rows, 6, font, m_Colours.screenText, m_Colours.screenBack,
                                          m_Colours.dataText, m_Colours.dataBack, "",
                                          kGridStyle & ~CGridCtrl::kHeaderVisible);
    CGridCtrl& g = *m_pGrid;
    for (int c = 0; c < 6; ++c) g.SetColumnTitle(c, runtime::Text(kColumnTitles[c]));
    g.SetBigFontStep(5);
    g.SetHorzLineWidth(1);
    g.SetVertLineWidth(1);
    int r = 0;
    for (const auto& [token, name] : m_Names) {
        g.SetCellText(r, 0, name.asset_name.substr(0, 10).c_str(), 0);
        // These starting zeros are what the first broadcast is compared with, so a first positive
        // bid is coloured as a rise and a first positive ask as a fall.
        for (int c = 1; c < 6; ++c) g.SetCellText(r, c, "0.0", 0);
        ++r;
    }
    for (int c = 0; c < 6; ++c) g.SetColumnWidth(c, kAssetInitialWidths[c]);
    std::string font_value;
    CAppRegistry().GetUserValue("AssetWindowPriceFont", font_value);
    // A missing value counts as "1", the enlarged font; other texts give 0. The choice is kept in
    // the session, not in this window, and ApplyPriceFont reads it from there, so it must be set
    // first.
    if (s) s->m_AssetWindowPriceFont = font_value.empty() || font_value == "1" ? 1 : 0;
    ApplyPriceFont();
    g.SetHighlightTicks(kHighlightCount);
    SetTimer(kDisplayTimer, kDisplayTimerMs, nullptr);
    // Row heights are set for rows 0 to 98 only; RowOf keeps the same limit for rows added later.
    for (int row = 0; row < std::min(rows, 99); ++row) g.SetRowHeight(row, kRowHeight);
    m_Up.Create(CRect(575, 1, 592, 9), this, kUpButton, true);
    m_Down.Create(CRect(575, 9, 592, 17), this, kDownButton, false);
    SetScrollFor(rows);
    ApplyColours();
    r = 0;
    for (const auto& [token, name] : m_Names) {
        // The value-initialised entry leaves bid, ask, spot and change at zero until a broadcast
        // brings them.
        ASSET_DATA d{};
        std::snprintf(d.name, sizeof d.name, "%.10s", name.asset_name.c_str());
        d.token = token;
        d.precision = name.price_precision;
        m_Rows.push_back(d);
        m_RowOfToken[token] = r++;
    }
    PostMessage(WM_COMMAND, kCmdRestoreSettings, 0);
    return 0;
}

// Column 0, the name, keeps its type; only the five value columns change. Without a session the
// enlarged type is used.
void CAssetWindow::ApplyPriceFont() {
    if (!m_pGrid) return;
    CAppSession* s = Session();
    const int type = (s ? s->m_AssetWindowPriceFont : 1) == 1 ? kEnlargedType : kNormalType;
    for (int c = 1; c < 6; ++c) m_pGrid->SetColumnType(c, static_cast<unsigned>(type));
}

// ---- Hooks ---------------------------------------------------------------------------------------------

int CAssetWindow::ShowView(int, int) { return 1; }

// This window has no selection of its own to offer, so it passes on that of the first visible
// window. When there is none, info stays untouched and the answer is still 1.
int CAssetWindow::GetSelection(OT_INIT_INFO* info) {
    if (auto* watch = dynamic_cast<CMDIChildView*>(CUtility::GetFirstVisibleWindow()); watch && info) {
        watch->GetSelection(info);
        // Set after the other window has filled info, so that this source number is the one that
        // stands.
        info->source = kAssetRequestSource;
        SetFocusFlag(1);
    }
    return 1;
}

// The answer grows with the number of open windows in the list of this kind: with two of them it
// is 6002.
int CAssetWindow::GetWindowKind() {
    CAppSession* s = Session();
    return 6000 + (s ? s->g_WindowList.Count(kKindAssetWindow) : 0);
}

// ---- Broadcasts ----------------------------------------------------------------------------------------

LRESULT CAssetWindow::OnHostData(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage message(wParam, lParam);
    uint8_t* data = message.data();
    const size_t length = message.length();
    // The transaction code occupies bytes 10 and 11, so 12 bytes are the least that can be looked
    // at. It is read in machine order, unlike the price fields.
    if (data && length >= 12) {
        int16_t code;
        std::memcpy(&code, data + 10, sizeof code);
        if (code == TC_BCAST_INDEX) {
            // The update methods read at fixed offsets without checking, so the length has to be
            // tested here. Short messages of both sorts share one counter.
            if (length < assetbcast::kAssetLength) {
                ++m_nShortMessages;
                CUtility::WriteAppLog("Asset window: asset broadcast of " + std::to_string(length) +
                                      " bytes released unread (" + std::to_string(m_nShortMessages) + " short)");
            } else {
                AssetUpdate(data, length);
                AssetRefresh();
            }
        } else if (code == TC_BCAST_ASSET_MBP) {
            if (length < assetbcast::kDepthLength) {
                ++m_nShortMessages;
                CUtility::WriteAppLog("Asset window: asset depth broadcast of " + std::to_string(length) +
                                      " bytes released unread (" + std::to_string(m_nShortMessages) + " short)");
            } else {
                DepthUpdate(data);
                DepthRefresh();
            }
        }
    }
    return 0;
}

// Finds the token's row or appends one, so an asset absent from the database still gets a row.
// Appending can move the storage of m_Rows: take references into it only after this call.
int CAssetWindow::RowOf(int32_t token) {
    if (auto it = m_RowOfToken.find(token); it != m_RowOfToken.end()) return it->second;
    // Rows are numbered from 0, so the size before the insertion is the new index: with three
    // assets known, the fourth gets row 3. This holds only while m_Rows and m_RowOfToken grow
    // together.
    const int row = static_cast<int>(m_RowOfToken.size());
    m_Rows.push_back(ASSET_DATA{});
    m_Rows.back().token = token;
    m_RowOfToken[token] = row;
    ++m_nRowCount;
    SetScrollFor(m_nRowCount);
    if (m_pGrid) {
        // The full display is laid out anew through the short one.
        const bool full = m_nDisplayMode == 0;
        if (full) SwitchDisplay();
        m_pGrid->SetRowCount(m_nRowCount);
        if (row < 99) m_pGrid->SetRowHeight(row, kRowHeight);
        if (full) SwitchDisplay();
    }
    return row;
}

// Also sets the precision, which AssetUpdate needs before it rounds. A token without a record gets
// an empty name and four decimals.
void CAssetWindow::TakeName(ASSET_DATA& row, int32_t token) const {
    std::memset(row.name, 0, sizeof row.name);
    if (auto it = m_Names.find(token); it != m_Names.end()) {
        std::snprintf(row.name, sizeof row.name, "%.10s", it->second.asset_name.c_str());
        row.precision = it->second.price_precision;
    } else {
        row.precision = kDefaultPrecision;
    }
}

// Each open asset window may receive the same broadcast; this picks one of them so that it is
// stored and handed on once. With no asset window in the list yet, the asking window counts as the
// first.
bool CAssetWindow::StoresForKind() const {
    CAppSession* s = Session();
    if (!s) return true;
    // Index windows share the kind: the first asset window among them stores.
    for (const TASK_INFO& e : s->g_WindowList.Entries(kKindAssetWindow))
        if (auto* w = dynamic_cast<const CAssetWindow*>(e.window)) return w == this;
    return true;
}

// Expects at least kAssetLength bytes. The five numeric fields are turned in place first, because
// the reads below, StorePrices and the windows that HandOn posts to all take them in machine
// order.
void CAssetWindow::AssetUpdate(uint8_t* data, size_t length) {
    using namespace assetbcast;
    for (size_t at : {kToken, kBid, kAsk, kSpot, kPreviousClose}) ReverseInPlace(data + at);
    const int32_t token = Machine32(data + kToken);
    m_nLastToken = token;
    const int row = RowOf(token);
    // The extra zero byte ends the name even when it fills the whole field.
    char name[kInstrumentLength + 1] = {};
    std::memcpy(name, data + kInstrument, kInstrumentLength);
    const std::string instrument = name;
    // Stays 1 if the lookup leaves it alone, and the raw numbers are then shown undivided.
    double m = 1;
    CUtility::GetPriceMultiplier(instrument, m);
    ASSET_DATA& d = m_Rows[static_cast<size_t>(row)];
    // For these two instruments the bid and ask in the message are not taken, and the row keeps
    // the ones it had.
    const bool underlyingOnly = instrument == "UNDIRD" || instrument == "UNDIRT";
    if (!underlyingOnly) {
        d.ask = Machine32(data + kAsk) / m;
        d.bid = Machine32(data + kBid) / m;
    }
    const int32_t spot = Machine32(data + kSpot), close = Machine32(data + kPreviousClose);
    d.spot = spot / m;
    d.token = token;
    TakeName(d, token);
    // Subtracting as double avoids the overflow two 32-bit prices could cause.
    d.change = (static_cast<double>(spot) - close) / m;
    // Worked out from the unrounded change, hence before the rounding below. With spot 1050000,
    // close 1000000 and m 10000 the change is 5 and the percentage 5 * 100 / 100 = 5. A zero close
    // gives 0 instead of a division by zero.
    d.change_percent = close != 0 ? d.change * 100 / (close / m) : 0;
    d.change = RoundToPrecision(d.change, d.precision);
    d.change_percent = RoundToPrecision(d.change_percent, d.precision);
    // Up to here each window keeps its own row current; what follows acts outside the window and
    // is left to one of them.
    if (!StoresForKind()) return;
    if (!IsPriceGroup(instrument)) StorePrices(data, instrument);
    HandOn(data, length);
}

// Stores the raw integers of the message, not the values divided by the multiplier. The fields
// must already be in machine order, so AssetUpdate has to run its reversal first.
void CAssetWindow::StorePrices(const uint8_t* data, const std::string& instrument) const {
    using namespace assetbcast;
    if (instrument == "UNDIRT") return;
    CAppSession* s = Session();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    if (!db) return;
    ldb_asset_info image{};
    image.update_time = static_cast<int32_t>(GetSysTime().GetHostTime());
    image.deal_price = Machine32(data + kSpot);
    image.asset_token = Machine32(data + kToken);
    image.asset_field_c = Machine32(data + kPreviousClose);  // the previous close
    // Only the spot side is written for this instrument, by a separate call, and the image's bid
    // and ask are still zero here.
    if (instrument == "UNDIRD") {
        db->WriteDealPriceFromAssetBcast(image);
        return;
    }
    image.ask_price = Machine32(data + kAsk);
    image.bid_price = Machine32(data + kBid);
    db->WriteAssetInfo(image);
}

// Posts the message to each open depth window of the first kind but only to the first entry of the
// second. Receivers find the five numeric fields in machine order already.
void CAssetWindow::HandOn(const uint8_t* data, size_t length) const {
    CAppSession* s = Session();
    if (!s) return;
    int16_t stated;
    std::memcpy(&stated, data + assetbcast::kMessageLength, sizeof stated);
    // The copy holds no more than arrived.
    const size_t n = stated > 0 ? std::min(length, static_cast<size_t>(stated)) : length;
    auto open = [](const TASK_INFO& e) { return e.window && e.free_flag == 0 && CAppSession::IsValidWindow(e.window); };
    for (const TASK_INFO& e : s->g_WindowList.Entries(kKindMBP))
        if (open(e)) s->GetUtility().PostPooledMessage(e.window, WM_ASSET_PRICE, 0, data, n);
    TASK_INFO first{};
    if (s->g_WindowList.GetEntry(kKind91TBillMBP, 0, first) && open(first))
        s->GetUtility().PostPooledMessage(first.window, WM_ASSET_PRICE, 0, data, n);
}

int CAssetWindow::LastRow() const {
    if (!m_pGrid || m_Rows.empty()) return -1;
    auto it = m_RowOfToken.find(m_nLastToken);
    return it == m_RowOfToken.end() ? -1 : it->second;
}

double CAssetWindow::ShownValue(int row, int col) const {
    // Zero stands when the grid gives no number for the cell.
    double shown = 0;
    m_pGrid->GetCellDouble(row, col, shown);
    return shown;
}

// The comparison must be made before this call, since the old value it rests on is overwritten
// here. A cmp of 0 puts the cell back to the normal colours, so repeating a price ends its
// highlight.
void CAssetWindow::ShowValue(int row, int col, double value, int cmp, int precision) {
    const int palette = PaletteOf(cmp, col == 2);
    m_pGrid->SetCellTextColour(row, col, palette);
    m_pGrid->SetCellBackColour(row, col, palette);
    m_pGrid->SetCellDouble(row, col, value, 1, precision);
}

void CAssetWindow::AssetRefresh() {
    const int row = LastRow();
    if (row < 0) return;
    const ASSET_DATA& d = m_Rows[static_cast<size_t>(row)];
    // The leading zero only fills the name column's place, so that the index equals the grid
    // column.
    const double values[6] = {0, d.bid, d.ask, d.spot, d.change, d.change_percent};
    m_pGrid->SetCellText(row, 0, d.name, 0);
    for (int c = 1; c < 6; ++c) {
        const double shown = ShownValue(row, c);
        ShowValue(row, c, values[c],
                  c <= 3 ? CUtility::ComparePrice7(values[c], shown) : CUtility::CompareDouble7(values[c], shown),
                  d.precision);
    }
}

// Only the token is turned in place; bid and ask are read without altering the message. Spot and
// change stay as the last asset broadcast left them, and nothing is stored or handed on.
void CAssetWindow::DepthUpdate(uint8_t* data) {
    using namespace assetbcast;
    const int32_t token = ReverseInPlace(data + kToken);
    m_nLastToken = token;
    const int row = RowOf(token);
    ASSET_DATA& d = m_Rows[static_cast<size_t>(row)];
    // Depth prices carry a fixed scale of seven decimals, with no multiplier lookup: 831250000
    // becomes 83.125.
    d.ask = static_cast<int32_t>(wire::GetBe32(data + kDepthAsk)) / 10000000.0;
    d.bid = static_cast<int32_t>(wire::GetBe32(data + kDepthBid)) / 10000000.0;
    d.token = token;
    TakeName(d, token);
}

void CAssetWindow::DepthRefresh() {
    const int row = LastRow();
    if (row < 0) return;
    const ASSET_DATA& d = m_Rows[static_cast<size_t>(row)];
    const double values[4] = {0, d.bid, d.ask, d.spot};
    m_pGrid->SetCellText(row, 0, d.name, 0);
    for (int c = 1; c < 4; ++c) {
        int cmp = CUtility::CompareDouble7(values[c], ShownValue(row, c));
        if (c == 3) {
            // The spot did not move: compared as shown, an unchanged spot keeps its colour.
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", d.precision, d.spot);
            if (m_pGrid->GetCellText(row, c) == text) cmp = 0;
        }
        ShowValue(row, c, values[c], cmp, d.precision);
    }
}

// The user's settings are saved (at log-off): this window's layout goes
// under its number in the kind-6 list.
// ---- Colours and the timer --------------------------------------------------------------------------

void CAssetWindow::ApplyColours() {
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    g.SetDefaultTextColour(m_Colours.screenText);
    g.SetDefaultBackColour(m_Colours.screenBack);
    g.SetPaletteEntry(m_Colours.dataText, m_Colours.dataBack, kPaletteNormal);
    g.SetPaletteEntry(m_Colours.downText, m_Colours.downHighlight, kPaletteFall);
    g.SetPaletteEntry(m_Colours.upText, m_Colours.upHighlight, kPaletteRise);
    if (g.GetSafeHwnd()) g.Invalidate();
}

LRESULT CAssetWindow::OnColoursChanged(WPARAM, LPARAM) {
    ApplyColours();
    return 0;
}

// Drives the fading of highlights: the grid is ticked every 1500 ms and was given 5 ticks in
// OnCreate.
void CAssetWindow::OnTimer(UINT_PTR id) {
    if (id == kDisplayTimer) OnDisplayTimer();
}

void CAssetWindow::OnDisplayTimer() {
    if (m_pGrid) m_pGrid->TickHighlights();
}

// ---- Mouse, keys and the grid's notifications ------------------------------------------------------

void CAssetWindow::OnRButtonDown(UINT flags, CPoint pt) {
    // On the window's own area the menu needs Ctrl held; a right click on the grid arrives through
    // OnNotify and opens it without.
    if (!(flags & MK_CONTROL)) return;
    ClientToScreen(&pt);
    ShowContextMenu(pt);
}

// The empty handlers end both double clicks here, so the base class does not see them.
void CAssetWindow::OnRButtonDblClk(UINT, CPoint) {}
void CAssetWindow::OnLButtonDblClk(UINT, CPoint) {}

// Rotates the display by one: the order A, B, C becomes C, A, B. GetRowOrder turns a screen
// position into the row number MoveRow wants.
void CAssetWindow::MoveRowToTop() {
    if (!m_pGrid || m_pGrid->GetRowCount() == 0) return;
    const int last = m_pGrid->GetRowCount() - 1;
    m_pGrid->MoveRow(m_pGrid->GetRowOrder()[static_cast<size_t>(last)], 0);
}

// The reverse rotation: A, B, C becomes B, C, A.
void CAssetWindow::MoveTopRowToEnd() {
    if (!m_pGrid || m_pGrid->GetRowCount() == 0) return;
    m_pGrid->MoveRow(m_pGrid->GetRowOrder()[0], m_pGrid->GetRowCount() - 1);
}

void CAssetWindow::OnScrollUp() { MoveRowToTop(); }
void CAssetWindow::OnScrollDown() { MoveTopRowToEnd(); }

BOOL CAssetWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kCmdRestoreSettings) {
        RestoreSettings();
        return TRUE;
    }
    if (id == kUpButton) {
        OnScrollUp();
        return TRUE;
    }
    if (id == kDownButton) {
        OnScrollDown();
        return TRUE;
    }
    if (id >= kCmdPriceFont && id <= kCmdColumnChangePercent) {
        OnLayoutCommand(id);
        return TRUE;
    }
    if (id >= kCmdFirstRow && id <= kCmdLastRow) {
        OnRowCommand(id);
        return TRUE;
    }
    return CMDIChildView::OnCommand(wParam, lParam);
}

BOOL CAssetWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    // Notifications from other controls, or arriving while there is no grid, go to the base class.
    if (!n || !m_pGrid || n->hdr.hwndFrom != m_pGrid->GetSafeHwnd()) return CMDIChildView::OnNotify(wParam, lParam, result);
    LRESULT answer = 1;
    switch (n->hdr.code) {
        case CGridCtrl::kCodeRDown: {
            POINT pt;
            ::GetCursorPos(&pt);
            ShowContextMenu(pt);
            break;
        }
        case CGridCtrl::kCodeLDown:
            // The clicked asset comes to the top.
            if (n->value >= 0 && n->value < m_pGrid->GetRowCount()) m_pGrid->MoveRow(m_pGrid->GetRowOrder()[static_cast<size_t>(n->value)], 0);
            break;
        case CGridCtrl::kCodeKeyDown:
            if (n->y == VK_ESCAPE) OnEscape();
            else if (n->y == VK_UP) MoveRowToTop();
            else if (n->y == VK_DOWN) MoveTopRowToEnd();
            break;
        case CGridCtrl::kCodeColumnToggle: {
            const int col = n->flag;
            // A hidden column comes back at its fixed restore width, whatever it had before:
            // column 4 starts at 80 and returns at 90.
            if (col >= 0 && col < 6)
                m_pGrid->SetColumnWidth(col, m_pGrid->GetColumnWidth(col) > 0 ? 0 : kAssetRestoreWidths[col]);
            answer = 0;
            break;
        }
        default: break;
    }
    if (result) *result = answer;
    return TRUE;
}
