/*
 * Shows the log of outstanding orders in a virtual list whose rows belong to a model keyed by
 * order number, while a separate visible order holds plain pointers to them. A reload message
 * builds the model from the local database, and host messages then add, change or remove rows.
 * Changed rows are noted with the entry time that placed them, so a later re-filter can find them
 * by binary search. Modifications only owe a re-filter: one posted message pays for a run of them,
 * and code that reads the visible rows pays the debt first. The filter bar, column clicks, popup
 * menu and export work on those visible rows, and the menu's order commands open order windows.
 */
#include "orderbook/COutstandingVListWnd.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/HostHeaderFields.h"
#include "common/HostMessage.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "inquiry/InquiryLayout.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/IClientDetails.h"
#include "orderentry/TextIds.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Input.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "runtime/TextIds.h"
#include "ui/CGButton.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"

IMPLEMENT_DYNCREATE(COutstandingVListWnd, CVListWnd)

BEGIN_MESSAGE_MAP(COutstandingVListWnd, CVListWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_RBUTTONDBLCLK()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_LIST_RELOAD, OnDownloadComplete)
    ON_MESSAGE(WM_ORDER_LOG_ACTION, OnLogOpenOTWindow)
    ON_MESSAGE(WM_ORDER_BOOK_CHANGED, OnOrderChanged)
    ON_MESSAGE(WM_CLIENT_PICKED, OnClientSelected)
    ON_MESSAGE(WM_APP + kKindOutstandingVListWnd, OnRefilter)
END_MESSAGE_MAP()

const char* const COutstandingVListWnd::kTextLoadError = "Error in Loading Order Log";
// Shown when ExportToFile returns -1; a return of 0 brings up the next text instead.
const char* const COutstandingVListWnd::kTextNoData = "No data to export";
// The three escaped bytes are the UTF-8 form of a curly apostrophe. The last escape ends at the t
// because t is not a hex digit; a letter from a to f there would be read as part of the number.
const char* const COutstandingVListWnd::kTextFileBusy =
    "The action can\xE2\x80\x99t be completed because file is open in another program.";

// Shared by all windows of this class: 0 from OnCreate on, 1 once LoadOrderLog has filled a list.
// A load that finds no database leaves it as it was.
std::atomic<int> COutstandingVListWnd::s_Loaded{0};
// Also shared by all windows, so the next sort direction outlives the window that set it until
// ResetDirectionFlags runs. The value 1 means descending for text and symbol columns but ascending
// for dates and numbers, as SortByColumn reads it.
int COutstandingVListWnd::s_Direction[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

// The message the window posts itself to re-filter once after a run of changes.
constexpr UINT kMsgRefilter = WM_APP + kKindOutstandingVListWnd;
constexpr COLORREF kBarColour = RGB(236, 231, 213);
constexpr int16_t kSourceMainFrame = 0;
constexpr int16_t kSourceClick = 14;
constexpr int16_t kMarketCd = 1;
constexpr int16_t kAuctionBook = 7, kStopLossBook = 3;

// How SortByColumn compares two cells. The rows hold numbers and dates as text, so they are
// converted for each comparison: as plain text "100" would come before "20".
enum class Key { kText, kSymbols, kDate, kFloat, kWhole };
// One list column. Columns may share a direction flag: Instrument, Strike Price and Option Type
// all use flag 0, so sorting by one of them also flips the direction of the next sort by the other
// two.
struct Column {
    const char* heading;
    int width;
    Key key;
    int flag;  // direction flag A..J as 0..9
};
// The index here is the column number used by CellOf, by InsertColumn and by the iSubItem of
// notifications. A column that is moved or added has to change in CellOf as well, and kColumns
// with it.
constexpr Column kColumnTable[COutstandingVListWnd::kColumns] = {
    {"Instrument", 60, Key::kText, 0},   {"Symbol1", 80, Key::kSymbols, 1},   {"Symbol2", 80, Key::kSymbols, 2},
    {"Expiry", 75, Key::kDate, 3},       {"Strike Price", 80, Key::kText, 0}, {"Option Type", 25, Key::kText, 0},
    {"Order No", 120, Key::kFloat, 4},   {"B/S", 30, Key::kText, 5},          {"Quantity", 60, Key::kWhole, 6},
    {"Price", 120, Key::kFloat, 7},      {"Pro/Cli", 40, Key::kText, 8},      {"Account", 80, Key::kWhole, 9},
};

// Returns a reference into the row, so it is good only while the row lives and is not rewritten.
// The static empty string gives an unknown column something valid to refer to.
const std::string& CellOf(const OUT_ORD_LIST_INFO& r, int column) {
    static const std::string kNone;
    switch (column) {
        case 0: return r.Instrument;
        case 1: return r.Symbol;
        case 2: return r.Symbol2;
        case 3: return r.Expiry;
        case 4: return r.StrikePrice;
        case 5: return r.OptionType;
        case 6: return r.OrderNo;
        case 7: return r.BuySell;
        case 8: return r.Quantity;
        case 9: return r.Price;
        case 10: return r.ProCli;
        case 11: return r.Account;
        default: return kNone;
    }
}

// Newest first; order numbers break ties so the display is the same each load.
struct TimeKey {
    int32_t time;
    double number;
};
TimeKey KeyOf(const OUT_ORD_LIST_INFO& r) { return TimeKey{r.EntryTime, r.OrderNumber}; }
// A strict order, as std::sort and the binary searches need: two equal keys are not before each
// other in either direction. Time 500 comes before 400, and at equal times order 12 comes before
// order 11.
bool Before(const TimeKey& a, const TimeKey& b) { return a.time != b.time ? a.time > b.time : a.number > b.number; }
// The comparison for LowerBound by a row's present entry time. It holds only for rows standing
// where that time puts them; Unplace needs its own version for changed rows.
bool RowBefore(const OUT_ORD_LIST_INFO* r, const TimeKey& k) { return Before(KeyOf(*r), k); }

// Sorted by their keys side by side, not through the rows (a hundred
// thousand rows are far apart in memory).
void SortNewestFirst(std::vector<OUT_ORD_LIST_INFO*>& rows) {
    std::vector<std::pair<TimeKey, OUT_ORD_LIST_INFO*>> keyed;
    keyed.reserve(rows.size());
    for (OUT_ORD_LIST_INFO* r : rows) keyed.emplace_back(KeyOf(*r), r);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return Before(a.first, b.first); });
    // Writes the pointers back in sorted order; the rows themselves stay where they are, so other
    // pointers to them remain good.
    for (size_t i = 0; i < keyed.size(); ++i) rows[i] = keyed[i].second;
}

// Turns an expiry text into a number so that the date column compares integers rather than
// letters, where "01JAN" texts of different years would be mixed together.
int32_t DateKey(const std::string& text) {
    int16_t parts[3] = {1980, 1, 1};
    return CUtility::DateTimeTextToExchTime(parts, text.c_str(), nullptr, nullptr);
}

// Negating INT32_MIN would overflow, which is undefined for a signed integer, so that one value
// becomes INT32_MAX.
int32_t Abs(int32_t v) { return v == INT32_MIN ? INT32_MAX : (v < 0 ? -v : v); }

// The bytes each routed code reads, up to its last field.
size_t BytesNeeded(int16_t code) {
    // Each size is the end of the furthest field read for that code. An order's last field is the
    // two bytes at 214, giving 216; a spread's is the four bytes at 340, giving 344; a trade's is
    // the single byte at 166, giving 167. Reading a new field beyond these ends means raising the
    // number here.
    switch (code) {
        case TC_ORDER_CONFIRMED:
        case TC_ORDER_MODIFY_CONFIRMED: return 216;
        case TC_SPREAD_CONFIRMED:
        case TC_SPREAD_MODIFIED: return 344;
        case TC_ORDER_CANCEL_CONFIRMED:
        case TC_ORDER_SYSTEM_CANCELLED: return 118;
        case TC_SPREAD_CANCELLED:
        case TC_SPREAD_SYSTEM_CANCELLED: return 106;
        case TC_ORDER_RECORD_UPDATE: return 148;
        case TC_STOP_TRIGGERED: return 152;
        case TC_TRADE_CONFIRMATION: return 167;
        // Zero marks a code this log does not handle, and TakeHostData drops such a message
        // without logging it.
        default: return 0;
    }
}

CAppSession* Session() { return GetAppSession(); }

// Clears the row and takes the fields an order and a spread order carry at
// the same offsets of their records.
void TakeSharedOrderFields(const HostMessage& m, OUT_ORD_LIST_INFO& row) {
    // The reset comes first so that fields set by just one kind of order, such as StrikePrice or
    // Symbol2, hold nothing left from earlier use of the row.
    row = OUT_ORD_LIST_INFO{};
    row.Symbol = m.Text(64, 10);
    // Only the value 2 reads as PRO; any other value becomes CLI.
    row.ProCli = m.Be16(214) == 2 ? "PRO" : "CLI";
    row.Account = m.Text(106, 10);
    row.Quantity = std::to_string(m.Be32(128));
    row.OrderNo = orderlog::OrderNumberText(m.BeDouble(98));
    // The same eight bytes as OrderNo, kept as a number because it breaks ties in the time order;
    // the text form serves the cell and RowOrderNumber.
    row.OrderNumber = m.BeDouble(98);
    row.EntryTime = m.Be32(152);
    row.Instrument = m.Text(58, 6);
}

}  // namespace

COutstandingVListWnd::COutstandingVListWnd() {
    m_nWindowKind = kKindOutstandingVListWnd;
    m_Controls.assign(kControls, nullptr);
    m_Labels.assign(kLabels, nullptr);
}

COutstandingVListWnd::~COutstandingVListWnd() {
    // The visible order and the change notes hold plain pointers into the model, so they are
    // emptied before the model gives up its rows.
    m_Visible.clear();
    m_Changed.clear();
    if (m_pModel) m_pModel->RemoveAll();
}

const CUtility& COutstandingVListWnd::Utility() const {
    // Stands in when there is no session, so that a caller gets a usable reference without a check
    // of its own.
    static const CUtility kNoSession;
    CAppSession* s = Session();
    return s ? s->GetUtility() : kNoSession;
}

int COutstandingVListWnd::DirectionFlag(int column) {
    // A column out of range gives 0, which is also a valid direction, so the result does not tell
    // the two apart.
    return column >= 0 && column < kColumns ? s_Direction[kColumnTable[column].flag] : 0;
}

void COutstandingVListWnd::ResetDirectionFlags() { std::fill(std::begin(s_Direction), std::end(s_Direction), 1); }

// ---- Creation -----------------------------------------------------------------------------------------

int COutstandingVListWnd::OnCreate(LPCREATESTRUCT) {
    // Creation loads no rows. The list stays empty until WM_LIST_RELOAD brings OnDownloadComplete,
    // which sets the flag to 1.
    s_Loaded.store(0);
    CreateFilterBar();
    CreateList();
    return 0;
}

void COutstandingVListWnd::CreateFilterBar() {
    // Positions below are in layout units, multiplied by the screen factors and cut to whole
    // pixels: with a factor of 2, the symbol field from 60 to 120 spans pixels 120 to 240.
    const float sx = inquiry::ScreenFactorX(), sy = inquiry::ScreenFactorY();
    auto at = [](float v) { return static_cast<int>(v); };
    // The title and the Pro/Cli label in the fonts of the trade log beside it
    // (entries 6 and 3 of the shared fonts), so that the two read as a pair.
    CreateLabelCtrl("Order Log", WS_CHILD | WS_VISIBLE | SS_CENTER,
                    CRect(at(120 * sx), at(6 * sy), at(120 + 150 * sx), at(5 + 15 * sy)), this, 6, RGB(0, 0, 0),
                    kBarColour, kLabelTitle);
    CreateLabelCtrl("Pro/Cli", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(at(5 * sx), at(45 * sy), at(55 * sx), at(60 * sy)),
                    this, 3, RGB(0, 0, 0), kBarColour, kLabelProCli);
    // One edit field of the bar: its control number, its edit kind, its place in layout units, its
    // first text and its length limit, where 0 sets no limit.
    struct EditPlace {
        int n, kind;
        float l, t, r, b;
        const char* text;
        int limit;
    };
    // The first texts of symbol, expiry, strike and account are cue words. MatchesFilter knows the
    // same words and lets every row pass a field that still shows one, so a word changed here must
    // change there too.
    const EditPlace places[] = {
        {kInstrument, CGEdit::kPickList, 5, 25, 55, 40, "", 6},
        {kSymbol, CGEdit::kAlphaNumeric, 60, 25, 120, 40, "SYMBOL", 10},
        {kExpiry, CGEdit::kDate, 130, 25, 200, 40, "DDMMMYYYY", 10},
        {kStrike, CGEdit::kPrice, 210, 25, 290, 40, "STRIKE", 11},
        {kOptionType, CGEdit::kPickList, 300, 25, 320, 40, "", 2},
        {kProCli, CGEdit::kPickList, 65, 45, 85, 60, "", 10},
        {kAccount, CGEdit::kAlphaNumeric, 130, 45, 200, 60, "ACCOUNT", 10},
        {kBuySell, CGEdit::kPickList, 210, 45, 230, 60, "", 0},
    };
    for (const EditPlace& s : places) {
        // The account field starts disabled, in step with the "ALL" in Pro/Cli; OnFilterBarNotify
        // enables it while that field reads CLI.
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_UPPERCASE |
                            (s.n == kAccount ? WS_DISABLED : 0);
        CreateEditCtrl(s.text, style, CRect(at(s.l * sx), at(s.t * sy), at(s.r * sx), at(s.b * sy)), this, s.n,
                       static_cast<uint32_t>(s.kind), 1, s.kind == CGEdit::kDate ? TRUE : FALSE);
        if (s.limit > 0) LimitCtrlText(s.n, s.limit);
        if (s.kind == CGEdit::kPickList) SetCtrlListWrap(s.n, TRUE);
    }
    FillInstruments();
    UINT k = 0;
    for (const char* t : {"ALL", "CA", "CE", "PA", "PE"}) AddCtrlListItem(kOptionType, t, k++);
    k = 0;
    for (const char* t : {"ALL", "PRO", "CLI"}) AddCtrlListItem(kProCli, t, k++);
    k = 0;
    // RL stands for B or S and SPD for BSP or SSP; the other codes equal a row's BuySell text.
    // MatchesFilter must know each code offered here, since one it does not know hides every row.
    for (const char* t : {"ALL", "RL", "B", "S", "SPD", "BSP", "SSP"}) AddCtrlListItem(kBuySell, t, k++);
    for (int n : {kOptionType, kProCli, kBuySell}) SetCtrlText(n, "ALL");
    m_pFilterButton.reset(m_Factory.CreateButton("Filter", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                                 CRect(at(250 * sx), at(43 * sy), at(290 * sx), at(60 * sy)), this,
                                                 kFilterButtonId));
    // Without the font the controls simply keep the one they have.
    if (CFont* font = ui::Services().GetAppFont(6)) {
        const WPARAM f = reinterpret_cast<WPARAM>(font->GetSafeHandle());
        for (int n = 0; n < kControls; ++n)
            if (CWnd* c = GetCtrl(n)) c->SendMessage(WM_SETFONT, f, TRUE);
        if (m_pFilterButton && m_pFilterButton->m_hWnd) m_pFilterButton->SendMessage(WM_SETFONT, f, TRUE);
    }
}

// Instruments of the currency-derivatives segment (numbered above 200), then
// "ALL" numbered after the last; nothing when none is read.
void COutstandingVListWnd::FillInstruments() {
    // With no session or database the pick list stays empty. So does the field's text, and an
    // empty filter text lets every instrument pass.
    CAppSession* s = Session();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    if (!db) return;
    std::vector<std::unique_ptr<ldb_instrument_info>> list;
    db->GetAllInstruments(list);
    // Ids are accepted only above 200, so -1 can only mean that no instrument was added.
    int last = -1;
    for (const auto& i : list) {
        if (!i || i->instrument_id <= 200) continue;
        // The name sits in a fixed-size field that may be filled to its end without a terminator;
        // the bound keeps the read inside it.
        const std::string name(i->instrument_name, strnlen(i->instrument_name, sizeof i->instrument_name));
        AddCtrlListItem(kInstrument, name.c_str(), static_cast<UINT>(i->instrument_id));
        last = std::max(last, static_cast<int>(i->instrument_id));
    }
    if (last < 0) return;
    // One above the highest id avoids a clash with any instrument added: ids 201 and 205 give
    // "ALL" the number 206.
    AddCtrlListItem(kInstrument, "ALL", static_cast<UINT>(last + 1));
    SetCtrlText(kInstrument, "ALL");
}

void COutstandingVListWnd::CreateList() {
    const float sx = inquiry::ScreenFactorX(), sy = inquiry::ScreenFactorY();
    // The object exists even if creating its window fails below, which is why the other methods
    // test both the pointer and m_hWnd.
    m_pList = std::make_unique<CListCtrl>();
    const CRect r(static_cast<int>(4 * sx), static_cast<int>(70 * sy), static_cast<int>(400 * sx),
                  static_cast<int>(185 * sy));
    // LVS_OWNERDATA makes the list store no texts: it knows a row count and asks for each cell
    // through LVN_GETDISPINFO. LVS_SINGLESEL is what lets SelectedRow answer with one row number.
    if (!m_pList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL,
                         r, this, kListId))
        return;
    // Dragging a header changes only the order on screen. iSubItem goes on naming the same entry
    // of kColumnTable, so sorting is not affected and the export keeps the table's order.
    m_pList->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
    for (int c = 0; c < kColumns; ++c)
        m_pList->InsertColumn(c, kColumnTable[c].heading, LVCFMT_LEFT, kColumnTable[c].width, c);
    m_pList->SendMessage(LVM_SETFITTOTEXTS, TRUE, 0);
}

// The list keeps its place but ends inside the client area, so that its
// border and its scroll bars show whatever size the frame was made with; it
// reaches down to the frame's bottom, leaving no empty band under its rows.
void COutstandingVListWnd::OnSize(UINT type, int cx, int cy) {
    CVListWnd::OnSize(type, cx, cy);
    // A size message can come before the list exists, and a minimized window has no client area;
    // in both cases there is nothing to place.
    if (!m_pList || !m_pList->m_hWnd || cx <= 0 || cy <= 0) return;
    const float sx = inquiry::ScreenFactorX(), sy = inquiry::ScreenFactorY();
    const int left = static_cast<int>(4 * sx), top = static_cast<int>(70 * sy);
    // Two pixels are kept free at the right and the bottom. With a factor of 1, a client width of
    // 300 ends the list at 298, while a width of 700 ends it at its own limit of 400.
    const int right = std::min(static_cast<int>(400 * sx), cx - 2), bottom = cy - 2;
    // In a client area too small for any list, the last good place is kept.
    if (right > left && bottom > top) m_pList->MoveWindow(left, top, right - left, bottom - top, TRUE);
}

void COutstandingVListWnd::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    // Clears the frame's own state, not a copy, so it must come before every setting below, those
    // of ListFrameDefaults included.
    std::memset(&st, 0, sizeof st);
    const float sy = inquiry::ScreenFactorY();
    // Cut to whole pixels: with a factor of 1 the frame runs from 328 down to 517, and it covers
    // the left half of the screen.
    st.rect = RECT{0, static_cast<int>(328.125f * sy), ::GetSystemMetrics(SM_CXSCREEN) / 2,
                   static_cast<int>(517.96875f * sy)};
    st.min_width = st.max_width = 700;
    st.min_height = st.max_height = 203;
    st.border_mode = 0;
    ui::ListFrameDefaults(st);  // Ctrl and Shift held: dragging the client area moves the frame
    st.view_mode = 3;
    st.caption_mode = 2;
    st.title_limit = 60;
    f->SetTitle("Order Log");
    ui::Services().UpdateZOrder(f, 30);
}

void COutstandingVListWnd::OnSetFocus(CWnd*) {
    // The keyboard goes to the list, because Enter, Escape and the selection reach this window as
    // the list's notifications.
    if (m_pList && m_pList->m_hWnd) m_pList->SetFocus();
}

// The base view's caption toggle is off in the log.
void COutstandingVListWnd::OnRButtonDblClk(UINT, CPoint) {}

// ---- Filter-bar texts -----------------------------------------------------------------------------------

void COutstandingVListWnd::RestoreCueText(int control) {
    UINT id = 0;
    switch (control) {
        case kSymbol: id = kTextSymbolField; break;
        case kExpiry: id = kTextNoDate; break;
        case kStrike: id = kTextStrikeField; break;
        case kAccount: id = kTextAccount; break;
        default: return;
    }
    // Only an empty field gets its cue back; typed text stays. The string table's texts must equal
    // the cue words in MatchesFilter, or a field put back to its cue would begin to filter.
    if (GetCtrlText(control).empty()) SetCtrlText(control, platform::StringText(id));
}

// ---- Loading ------------------------------------------------------------------------------------------------

LRESULT COutstandingVListWnd::OnDownloadComplete(WPARAM, LPARAM) {
    LoadOrderLog();
    return 1;
}

void COutstandingVListWnd::LoadOrderLog() {
    // A re-filter message may still be in the queue; with the flag cleared it finds nothing to pay
    // when it arrives.
    m_bRefilterPending = false;
    // The visible rows point into the old model: both go before it is freed.
    m_Visible.clear();
    m_Changed.clear();
    m_OnTopSinceOwed.clear();
    SetItemCount();
    if (m_pModel) m_pModel->RemoveAll();
    m_pModel.reset();
    CAppSession* s = Session();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    if (!db) {
        AfxMessageBox(kTextLoadError, MB_OK);
        return;
    }
    // A new model for each load. It owns the rows, and LoadOrders hands out pointers to them for
    // the visible order.
    m_pModel = std::make_unique<CFOOutOrdList>(*db, s->GetUtility());
    std::vector<OUT_ORD_LIST_INFO*> rows;
    m_pModel->LoadOrders(rows);
    m_Visible.assign(rows);
    SortByEntryTime();
    SetItemCount();
    Repaint();
    s_Loaded.store(1);
}

// ---- Filtering and sorting ----------------------------------------------------------------------------------

void COutstandingVListWnd::OnFilter() {
    // The texts are copied here, when the Filter button is pressed, and MatchesFilter reads only
    // the copies. Half-typed text therefore does not affect the orders that arrive meanwhile.
    m_FilterTexts.symbol = GetCtrlText(kSymbol);
    m_FilterTexts.expiry = GetCtrlText(kExpiry);
    m_FilterTexts.proCli = GetCtrlText(kProCli);
    m_FilterTexts.account = GetCtrlText(kAccount);
    m_FilterTexts.buySell = GetCtrlText(kBuySell);
    m_FilterTexts.instrument = GetCtrlText(kInstrument);
    m_FilterTexts.strike = GetCtrlText(kStrike);
    m_FilterTexts.optionType = GetCtrlText(kOptionType);
    const std::string& symbol = m_FilterTexts.symbol;
    std::string& strike = m_FilterTexts.strike;
    const bool numeric = !strike.empty() && strike.find_first_not_of("0123456789.") == std::string::npos;
    // The strike is compared as text, so it has to be written like the rows' strikes: "1200" and
    // "1200.00" would not match. The number of decimals depends on the symbol, so without a real
    // symbol the text stays as typed. Since strike refers to the stored copy, the assignment below
    // changes the filter itself.
    if (!symbol.empty() && symbol != "SYMBOL" && strike != "STRIKE" && numeric) {
        char text[64] = {};
        FormatFloat(text, sizeof text, std::atof(strike.c_str()), 3, Utility().GetPriceDecimals(symbol), 1);
        strike = text;
    }
    m_bRefilterPending = false;
    ApplyFilter();
}

// Rebuilds the visible order from the whole model. It covers every change noted or owed so far, so
// it drops those notes; without a model it empties the list.
void COutstandingVListWnd::ApplyFilter() {
    m_bRefilterPending = false;
    m_OnTopSinceOwed.clear();
    std::vector<OUT_ORD_LIST_INFO*> rows;
    if (m_pModel) {
        m_pModel->ForEach([&](OUT_ORD_LIST_INFO* row) {
            if (row->Removed == 0 && MatchesFilter(*row)) rows.push_back(row);
        });
        SortNewestFirst(rows);
    }
    m_Visible.assign(rows);
    // Any column sort is gone after this, and the binary searches of Refilter may be used again.
    m_bTimeOrdered = true;
    m_Changed.clear();
    SetItemCount();
    Repaint();
}

// Moves only the changed rows, which is far cheaper than ApplyFilter on a long log. It needs the
// rows in time order, because Unplace and Place search by time; after a column sort it falls back
// to the full rebuild. Example: a row placed at time 500 is modified and now has 700. Unplace
// finds it by the noted 500, and Place puts it above the row at 600.
void COutstandingVListWnd::Refilter() {
    if (!m_bTimeOrdered || !m_pModel) return ApplyFilter();
    m_bRefilterPending = false;
    m_OnTopSinceOwed.clear();
    // Every changed row out of its place first, so that none is looked for
    // among rows already moved; then back where it belongs now, unless it
    // left the book or the filter.
    for (const auto& [row, placed] : m_Changed) Unplace(row, placed);
    // By now no changed row is left at an old place, so each remaining row agrees with its present
    // entry time, as the search in Place requires.
    for (const auto& [row, placed] : m_Changed)
        if (row->Removed == 0 && MatchesFilter(*row)) Place(row);
    m_Changed.clear();
    SetItemCount();
    Repaint();
}

void COutstandingVListWnd::NoteChanged(OUT_ORD_LIST_INFO* row, int32_t placedTime) {
    // A row modified from time 500 to 600 and then to 700 keeps the note 500, because the list has
    // not moved it since. Call this before the row's EntryTime is overwritten.
    if (row) m_Changed.emplace(row, placedTime);  // the first note keeps the place it has
}

void COutstandingVListWnd::Unplace(OUT_ORD_LIST_INFO* row, int32_t placedTime) {
    // A changed row still in the list sits where its noted time put it.
    auto placedBefore = [this](const OUT_ORD_LIST_INFO* r, const TimeKey& k) {
        // The cast only serves the lookup, as the notes are keyed by non-const pointers; the row
        // is not changed.
        const auto noted = m_Changed.find(const_cast<OUT_ORD_LIST_INFO*>(r));
        return Before(TimeKey{noted != m_Changed.end() ? noted->second : r->EntryTime, r->OrderNumber}, k);
    };
    const size_t at = m_Visible.LowerBound(TimeKey{placedTime, row->OrderNumber}, placedBefore);
    // The row may not be in the list at all, being new, filtered out or already dropped while
    // painting. The search then ends at another row or at the end, and nothing may be erased.
    if (at < m_Visible.size() && m_Visible[at] == row) m_Visible.EraseAt(at);
}

void COutstandingVListWnd::Place(OUT_ORD_LIST_INFO* row) {
    // Goes in front of the first row that does not come before it, which keeps the time order. The
    // list must be in that order already.
    m_Visible.InsertAt(m_Visible.LowerBound(KeyOf(*row), RowBefore), row);
}

// Compares the row with the texts copied by OnFilter; a row has to pass every field. Matches are
// exact and case-sensitive, with no partial match.
bool COutstandingVListWnd::MatchesFilter(const OUT_ORD_LIST_INFO& r) const {
    const FILTER_TEXTS& f = m_FilterTexts;
    auto passes = [](const std::string& filter, const char* cue, const std::string& value) {
        // An empty field and one showing its cue word both mean no restriction.
        return filter.empty() || filter == cue || filter == value;
    };
    if (!passes(f.symbol, "SYMBOL", r.Symbol) || !passes(f.expiry, "DDMMMYYYY", r.Expiry) ||
        !passes(f.proCli, "ALL", r.ProCli) || !passes(f.account, "ACCOUNT", r.Account) ||
        !passes(f.instrument, "ALL", r.Instrument) || !passes(f.strike, "STRIKE", r.StrikePrice) ||
        !passes(f.optionType, "ALL", r.OptionType))
        return false;
    const std::string& b = f.buySell;
    const std::string& side = r.BuySell;
    if (b.empty() || b == "ALL") return true;
    // The group codes take in two sides each: RL accepts B and S but not BSP, and SPD accepts BSP
    // and SSP.
    if (b == "RL") return side == "B" || side == "S";
    if (b == "SPD") return side == "BSP" || side == "SSP";
    if (b == "B" || b == "S" || b == "BSP" || b == "SSP") return side == b;
    // Any other text matches no row, so the list comes up empty.
    return false;
}

void COutstandingVListWnd::SortByEntryTime() {
    // Sorts what is visible without testing the filter again, and drops the change notes because
    // every row is now placed by its present time.
    std::vector<OUT_ORD_LIST_INFO*> rows = m_Visible.ToVector();
    SortNewestFirst(rows);
    m_Visible.assign(rows);
    m_bTimeOrdered = true;
    m_Changed.clear();
}

void COutstandingVListWnd::SortByColumn(int column) {
    if (column < 0 || column >= kColumns) return;
    // Owed changes go in first, while the rows may still be in time order. Paid after the sort,
    // they would cause a full rebuild and undo it.
    PayRefilter();
    const Column& c = kColumnTable[column];
    // With flag 1 a click on Instrument puts the last letters first, while a click on Quantity
    // puts the smallest number first.
    const bool one = s_Direction[c.flag] == 1;
    auto less = [&](const OUT_ORD_LIST_INFO* a, const OUT_ORD_LIST_INFO* b) {
        switch (c.key) {
            case Key::kText: {
                const int d = CellOf(*a, column).compare(CellOf(*b, column));
                return one ? d > 0 : d < 0;
            }
            case Key::kSymbols: {
                // The second symbol decides only between equal first symbols, so spreads of one
                // symbol group by their other symbol. The Symbol1 and Symbol2 columns sort alike
                // but keep separate directions.
                int d = a->Symbol.compare(b->Symbol);
                if (d == 0) d = a->Symbol2.compare(b->Symbol2);
                return one ? d > 0 : d < 0;
            }
            case Key::kDate: {
                const int32_t x = DateKey(a->Expiry), y = DateKey(b->Expiry);
                return one ? x < y : x > y;
            }
            case Key::kFloat: {
                // A cell without a number counts as 0.
                const double x = std::atof(CellOf(*a, column).c_str()), y = std::atof(CellOf(*b, column).c_str());
                return one ? x < y : x > y;
            }
            case Key::kWhole: {
                const long x = std::atol(CellOf(*a, column).c_str()), y = std::atol(CellOf(*b, column).c_str());
                return one ? x < y : x > y;
            }
        }
        return false;
    };
    std::vector<OUT_ORD_LIST_INFO*> rows = m_Visible.ToVector();
    // A stable sort keeps rows with equal keys in their former order: sorting by Expiry and then
    // by Symbol1 leaves each symbol's rows in expiry order.
    std::stable_sort(rows.begin(), rows.end(), less);
    m_Visible.assign(rows);
    // From here the binary searches would go wrong, so the next Refilter rebuilds the list and
    // brings back the time order.
    m_bTimeOrdered = false;
    // The next click on a column with this flag sorts the other way.
    s_Direction[c.flag] = one ? 0 : 1;
    SetItemCount();
    Repaint();
}

// ---- Coalesced re-filtering -----------------------------------------------------------------------------------

void COutstandingVListWnd::OweRefilter() {
    m_bRefilterPending = true;
    m_OnTopSinceOwed.clear();  // the re-filter sorts them with the rest
    // One message in the queue is enough for any number of changes. Pending and posted are
    // separate flags, since a reader may pay the debt before the message arrives. If posting
    // fails, the posted flag stays false and the next change tries again.
    if (!m_bRefilterPosted && m_hWnd) m_bRefilterPosted = PostMessage(kMsgRefilter, 0, 0) != 0;
}

// The rows entered since the re-filter was owed went on top after it: they
// go there again, the newest first, as re-filtering after each would give.
void COutstandingVListWnd::PayRefilter() {
    if (!m_bRefilterPending) return;
    // Taken out before Refilter, which clears the member.
    const std::vector<OUT_ORD_LIST_INFO*> onTop = std::move(m_OnTopSinceOwed);
    Refilter();
    if (onTop.empty()) return;
    // The re-filter left the rows in their places by entry time.
    const std::unordered_set<const OUT_ORD_LIST_INFO*> distinct(onTop.begin(), onTop.end());
    // Refilter has just placed these rows by their present times and emptied the notes, so the
    // present time is the right one to search by.
    for (const OUT_ORD_LIST_INFO* r : distinct) Unplace(const_cast<OUT_ORD_LIST_INFO*>(r), r->EntryTime);
    std::vector<OUT_ORD_LIST_INFO*> top;
    // Walking backwards puts the latest arrival first: A, B, C noted in that order end up as C, B,
    // A. Rows removed meanwhile stay out.
    for (auto it = onTop.rbegin(); it != onTop.rend(); ++it)
        if ((*it)->Removed == 0 && std::find(top.begin(), top.end(), *it) == top.end()) top.push_back(*it);
    for (size_t i = 0; i < top.size(); ++i) m_Visible.InsertAt(i, top[i]);
    // Still newest first when the rows on top are the newest.
    for (size_t i = 0; i < top.size() && m_bTimeOrdered; ++i)
        if (i + 1 < m_Visible.size() && !Before(KeyOf(*m_Visible[i]), KeyOf(*m_Visible[i + 1]))) m_bTimeOrdered = false;
    SetItemCount();
}

LRESULT COutstandingVListWnd::OnRefilter(WPARAM, LPARAM) {
    // Cleared before paying, so that a change from here on can post a message of its own.
    m_bRefilterPosted = false;
    PayRefilter();
    return 1;
}

const ui::CRowOrder<OUT_ORD_LIST_INFO>& COutstandingVListWnd::VisibleRows() {
    // Gives the caller rows with owed changes applied. A row marked removed can still be among
    // them until it is painted or re-filtered, so a caller should test Removed, as ExportToFile
    // does.
    PayRefilter();
    return m_Visible;
}

// ---- The list -------------------------------------------------------------------------------------------------

void COutstandingVListWnd::SetItemCount() {
    // The flag makes the list take the new count without redrawing every row, so callers that
    // changed what is shown also call Repaint.
    if (m_pList && m_pList->m_hWnd)
        m_pList->SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(m_Visible.size()), LVSICF_NOINVALIDATEALL);
}

void COutstandingVListWnd::Repaint() {
    if (m_pList && m_pList->m_hWnd) m_pList->Invalidate();
}

bool COutstandingVListWnd::DropRemovedRows(int i) {
    if (i < 0) return false;
    bool dropped = false;
    // Erasing pulls the next row into place i, so the test repeats at the same index: with rows 3
    // and 4 removed, a call for 3 erases both and the former row 5 becomes row 3. A change note
    // left for an erased row does no harm, since Unplace will not find it.
    while (static_cast<size_t>(i) < m_Visible.size() && m_Visible[static_cast<size_t>(i)]->Removed == 1) {
        m_Visible.EraseAt(static_cast<size_t>(i));
        dropped = true;
    }
    if (dropped) SetItemCount();
    return dropped;
}

void COutstandingVListWnd::OnGetDispInfo(void* p) {
    auto* di = static_cast<NMLVDISPINFO*>(p);
    LVITEM& item = di->item;
    // Painting also pays an owed re-filter, often before the posted message is handled. It must
    // come before the index is tested, as it can change the number of rows.
    PayRefilter();
    const int i = item.iItem;
    if (i < 0 || static_cast<size_t>(i) >= m_Visible.size()) return;
    // This is where rows marked by MarkRemoved leave the list if no re-filter came first. It can
    // shorten the list, hence the second range test.
    DropRemovedRows(i);
    if (static_cast<size_t>(i) >= m_Visible.size()) return;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    if (item.iSubItem < 0 || item.iSubItem >= kColumns) return;
    const std::string& text = CellOf(*m_Visible[static_cast<size_t>(i)], item.iSubItem);
    // One place of the control's buffer is kept for the terminator: with room for 260 characters,
    // at most 259 are copied.
    const size_t n = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
    std::memcpy(item.pszText, text.data(), n);
    item.pszText[n] = '\0';
}

std::string COutstandingVListWnd::CellText(int row, int column) {
    PayRefilter();
    if (!m_pList || !m_pList->m_hWnd || row < 0 || row >= m_pList->GetItemCount()) return {};
    // Asks the control, which in turn asks OnGetDispInfo, so the result is the text as shown.
    return m_pList->GetItemText(row, column);
}

int COutstandingVListWnd::SelectedRow(bool selectFirst) {
    if (!m_pList || !m_pList->m_hWnd || m_Visible.empty()) return -1;
    const int selected = m_pList->GetNextItem(-1, LVNI_SELECTED);
    // The control's selection can lie past the end when rows have gone since it was made; that
    // counts as no selection.
    if (selected >= 0 && static_cast<size_t>(selected) < m_Visible.size()) return selected;
    if (!selectFirst) return -1;
    m_pList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return 0;
}

double COutstandingVListWnd::RowOrderNumber(int row) const {
    // Zero stands for no order, and OnLogOpenOTWindow passes it on in that sense.
    if (row < 0 || static_cast<size_t>(row) >= m_Visible.size()) return 0;
    return std::atof(m_Visible[static_cast<size_t>(row)]->OrderNo.c_str());
}

std::string COutstandingVListWnd::GetRowType(double orderNumber) const {
    OUT_ORD_LIST_INFO* row = nullptr;
    // "E" is the answer for a number the model does not hold; the rows built here carry "N" for a
    // plain order and "S" for a spread.
    if (!m_pModel || !m_pModel->Lookup(orderNumber, row)) return "E";
    return row->RowType;
}

// ---- Notifications ---------------------------------------------------------------------------------------------

BOOL COutstandingVListWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && static_cast<UINT>(wParam) == kListId) {
        switch (hdr->code) {
            case LVN_GETDISPINFO: OnGetDispInfo(hdr); break;
            case NM_RCLICK: OnListRClick(hdr); break;
            case LVN_KEYDOWN: OnListKeyDown(hdr); break;
            case LVN_COLUMNCLICK: OnColumnClick(hdr); break;
            case LVN_ITEMCHANGED: OnItemChanged(hdr); break;
            default: return CVListWnd::OnNotify(wParam, lParam, result);
        }
        if (result) *result = 0;
        return TRUE;
    }
    // Codes of the common controls are negative numbers, hence huge as a UINT. The limit keeps
    // them away from the filter bar, whose own codes are small.
    if (hdr && hdr->code < 0x10000u && static_cast<int>(wParam) < kControls &&
        OnFilterBarNotify(static_cast<int>(wParam), hdr->code)) {
        if (result) *result = 0;
        return TRUE;
    }
    return CVListWnd::OnNotify(wParam, lParam, result);
}

bool COutstandingVListWnd::OnFilterBarNotify(int id, UINT code) {
    // Does not end the handling: the method still returns false for these fields unless a later
    // branch handles the code, so the base class sees the notification too.
    if (code == 9 && (id == kSymbol || id == kExpiry || id == kStrike || id == kAccount)) RestoreCueText(id);
    // Runs on every notification from Pro/Cli, whatever its code, so the account field follows the
    // text. Setting it back to the cue word matters as much as disabling it, or an old account
    // would go on filtering.
    if (id == kProCli) {
        if (GetCtrlText(kProCli) == "CLI") {
            if (CWnd* c = GetCtrl(kAccount)) c->EnableWindow(TRUE);
        } else {
            SetCtrlText(kAccount, "ACCOUNT");
            if (CWnd* c = GetCtrl(kAccount)) c->EnableWindow(FALSE);
        }
    }
    if (id == kAccount && code == 40) {
        // With no maker, or no dialog from it, nothing opens, but the notification still counts as
        // handled.
        if (auto& make = ClientDetailsMaker())
            if (std::unique_ptr<IClientDetails> dialog = make()) {
                dialog->SetFilter(1);
                dialog->SetNotifyKind(kKindOutstandingVListWnd);
                dialog->DoModal();
            }
        return true;
    }
    return false;
}

LRESULT COutstandingVListWnd::OnClientSelected(WPARAM wParam, LPARAM lParam) {
    CWnd* account = GetCtrl(kAccount);
    {
        const CPooledMessage message(lParam);
        // A wParam of 1 or an empty lParam brings no client, and the account text stays; the focus
        // still returns to the field below.
        if (wParam != 1 && lParam != 0) {
            if (const auto* picked = message.data<const ldb_client_info>()) {
                const std::string text = localdb::FieldText(picked->account_number);
                if (!text.empty()) SetCtrlText(kAccount, text);
            }
            // Selects the whole text, so that typing replaces it.
            if (auto* e = dynamic_cast<CGEdit*>(account)) e->SetSel(0, -1);
        }
    }
    if (account) account->SetFocus();
    return 1;
}

void COutstandingVListWnd::OnListRClick(void* p) {
    const auto* hit = static_cast<const NMITEMACTIVATE*>(p);
    // Paid before the emptiness test, because the re-filter may remove the last row or bring one
    // back.
    PayRefilter();
    if (m_Visible.empty() || hit->iItem < 0) return;
    ShowOrderMenu();
}

std::vector<COutstandingVListWnd::MenuEntry> COutstandingVListWnd::OrderMenu() {
    // Command 0 marks a separator. The other ids must lie between kCmdCancel and kCmdExport, the
    // range OnCommand passes to OnOrderCommand.
    return {{kCmdCancel, "Order Cancellation"}, {0, ""}, {kCmdModify, "Order Modification"}, {0, ""},
            {kCmdStatus, "Order Status"},       {0, ""}, {kCmdExport, "Export"}};
}

void COutstandingVListWnd::ShowOrderMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    for (const MenuEntry& e : OrderMenu())
        menu.AppendMenu(e.command == 0 ? MF_SEPARATOR : MF_STRING, e.command, e.text.c_str());
    POINT p{};
    ::GetCursorPos(&p);
    // The cursor position is in screen coordinates, as this call expects. The choice comes back to
    // this window as a command and ends in OnOrderCommand.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, this);
}

void COutstandingVListWnd::NotifyOrderWindow(WPARAM key, const double* orderNumber) {
    CWnd* window = CUtility::GetActiveWindowOfKind(kKindOrderWindow);
    if (!window || !window->IsWindowVisible()) return;
    if (CMDIChild* f = GetFrame()) f->SetFocusMode(1);
    // SendMessage returns only after the order window has handled the key, so orderNumber may
    // point to a caller's local variable. It is null when no order goes with the key.
    window->SendMessage(WM_ORDER_LOG_KEY, key, reinterpret_cast<LPARAM>(orderNumber));
}

void COutstandingVListWnd::OnListKeyDown(void* p) {
    const auto* key = static_cast<const NMLVKEYDOWN*>(p);
    // Virtual keys 13 and 27 are Enter and Escape; they are passed on without an order number.
    if (key->wVKey == 13 || key->wVKey == 27) NotifyOrderWindow(key->wVKey, nullptr);
}

void COutstandingVListWnd::OnColumnClick(void* p) { SortByColumn(static_cast<const NMLISTVIEW*>(p)->iSubItem); }

void COutstandingVListWnd::OnItemChanged(void* p) {
    const auto* change = static_cast<const NMLISTVIEW*>(p);
    // Keeps only changes of the selection. From focused (1) to focused and selected (3) the
    // difference is 2, the selected bit, and counts; a move of the focus alone does not.
    if (!(change->uChanged & LVIF_STATE) || !((change->uNewState ^ change->uOldState) & LVIS_SELECTED)) return;
    if (!CUtility::GetActiveWindowOfKind(kKindOrderWindow)) return;
    PayRefilter();
    const int selected = m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
    // Without a selection the first row's order is sent; an empty list sends null rather than a
    // number.
    const double number = m_Visible.empty() ? 0 : RowOrderNumber(selected >= 0 ? selected : 0);
    NotifyOrderWindow(40, m_Visible.empty() ? nullptr : &number);
}

// ---- Commands ---------------------------------------------------------------------------------------------------

BOOL COutstandingVListWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kFilterButtonId) {
        OnFilter();
        return TRUE;
    }
    if (id >= kCmdCancel && id <= kCmdExport) {
        OnOrderCommand(id);
        return TRUE;
    }
    return CVListWnd::OnCommand(wParam, lParam);
}

void COutstandingVListWnd::OpenOrderWindow(int16_t requestKind, double orderNumber, int16_t source) {
    OT_INIT_INFO info{};
    info.requestKind = requestKind;
    info.orderNumber = orderNumber;
    info.source = source;
    info.market = kMarketCd;
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
}

void COutstandingVListWnd::OnOrderCommand(UINT id) {
    // Before the selection is read, so that the row number and the visible order agree.
    PayRefilter();
    if (id == kCmdExport) {
        OnExport();
        return;
    }
    const int row = SelectedRow(false);
    // Every command but the export acts on the selected row and does nothing without one.
    if (row < 0) return;
    const double number = RowOrderNumber(row);
    switch (id) {
        case kCmdCancel:
            OpenOrderWindow(otrequest::kOrderCancel, number, kSourceClick);
            if (m_pList && m_pList->m_hWnd) m_pList->SetFocus();
            break;
        case kCmdModify: OpenOrderWindow(otrequest::kOrderModify, number, kSourceClick); break;
        case kCmdStatus:
            // The row's type picks the request: "S" opens the spread status, any other type the
            // plain order status.
            OpenOrderWindow(m_Visible[static_cast<size_t>(row)]->RowType == "S" ? otrequest::kSpreadOrderStatus : otrequest::kOrderStatus,
                            number, kSourceClick);
            break;
        default: break;
    }
}

LRESULT COutstandingVListWnd::OnLogOpenOTWindow(WPARAM wParam, LPARAM) {
    PayRefilter();
    const auto kind = static_cast<int16_t>(wParam);
    double number = 0;
    // Unlike the menu commands, this selects the first row when none is selected. An empty list
    // leaves the number at 0.
    if (!m_Visible.empty()) number = RowOrderNumber(SelectedRow(true));
    const std::string type = GetRowType(number);
    // A status request must fit the row: plain order status on a spread row opens with number 0
    // instead of that row's order. Other request kinds keep the number whatever the type.
    if ((kind == otrequest::kOrderStatus && type != "N") || (kind == otrequest::kSpreadOrderStatus && type != "S")) number = 0;
    OpenOrderWindow(kind, number, kSourceMainFrame);
    return 1;
}

// ---- Export -----------------------------------------------------------------------------------------------------

void COutstandingVListWnd::OnExport() {
    CFileDialog dialog(FALSE, ".csv", "OrderLogExport", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                       "Comma Separated Value Files (*.csv)|*.csv||", this);
    if (dialog.DoModal() != IDOK) return;
    // Below zero means there were no rows, 0 that the file could not be written, and 1 success,
    // which shows no message.
    const int written = ExportToFile(dialog.GetPathName());
    if (written < 0) AfxMessageBox(kTextNoData, MB_OK);
    if (written == 0) AfxMessageBox(kTextFileBusy, MB_OK);
}

int COutstandingVListWnd::ExportToFile(const std::string& path) {
    PayRefilter();
    if (m_Visible.empty()) return -1;
    // Builds the heading line and the data lines in the same way, so both have the same columns in
    // the same order.
    auto line = [](auto cell) {
        std::string out;
        for (int c = 0; c < kColumns; ++c) {
            if (c) out += ',';
            out += cell(c);
        }
        return out;
    };
    std::vector<std::string> lines{line([](int c) { return std::string(kColumnTable[c].heading); })};
    // Rows marked removed can still be in the visible order until they are painted, so they are
    // left out here.
    for (const OUT_ORD_LIST_INFO* r : m_Visible)
        if (r->Removed == 0) lines.push_back(line([r](int c) { return CellOf(*r, c); }));
    return ui::WriteLines(path, lines) ? 1 : 0;
}

// ---- Host data --------------------------------------------------------------------------------------------------

LRESULT COutstandingVListWnd::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 1;
    const CPooledMessage message(wParam, lParam);
    // What the log keeps is copied into rows, so nothing points into the message once this
    // returns.
    if (message) TakeHostData(message.data(), message.length());
    return 1;
}

LRESULT COutstandingVListWnd::OnOrderChanged(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 1;
    const CPooledMessage message(wParam, lParam);
    // The message must hold at least one double, the order number. It is in the machine's own byte
    // order, unlike the host records, and copying it avoids depending on its alignment.
    if (message && message.length() >= sizeof(double)) {
        double number = 0;
        std::memcpy(&number, message.data(), sizeof number);
        MarkRemoved(number);
    }
    return 1;
}

void COutstandingVListWnd::InsertOnTop(OUT_ORD_LIST_INFO* row) {
    m_Visible.InsertAt(0, row);
    // A new order goes on top even when it is not the newest. One with time 500 above a row with
    // 600 breaks the time order, so the next Refilter has to rebuild.
    if (m_Visible.size() > 1 && !Before(KeyOf(*row), KeyOf(*m_Visible[1]))) m_bTimeOrdered = false;
    SetItemCount();
    Repaint();
}

void COutstandingVListWnd::MarkRemoved(double orderNumber) {
    OUT_ORD_LIST_INFO* row = nullptr;
    if (!m_pModel || !m_pModel->Lookup(orderNumber, row)) return;
    // The note lets the next Refilter take the row out. None is owed here: until then the repaint
    // drops the row when it comes into view. The row stays in the model, so a later confirmation
    // can revive it.
    NoteChanged(row, row->EntryTime);
    row->Removed = 1;
    Repaint();
}

void COutstandingVListWnd::SetRowPrice(double orderNumber, int32_t price, const std::string& symbol) {
    OUT_ORD_LIST_INFO* row = nullptr;
    if (!m_pModel || !m_pModel->Lookup(orderNumber, row)) return;
    // The price takes no part in the filter or the time order, so the row needs no note and keeps
    // its place, even in a list sorted by price.
    row->Price = orderlog::PriceText(price, Utility(), symbol);
    Repaint();
}

bool COutstandingVListWnd::BuildRowFromOrder(const uint8_t* data, size_t length, const CUtility& utility,
                                             OUT_ORD_LIST_INFO& row) {
    const HostMessage m{const_cast<uint8_t*>(data), length};
    // Returning false here or for the auction book leaves the caller's row untouched.
    if (!m.Has(0, 216)) return false;
    const int16_t book = m.Be16(116);
    if (book == kAuctionBook) return false;
    TakeSharedOrderFields(m, row);
    row.BuySell = m.Be16(118) == 1 ? "B" : "S";
    row.Expiry = orderlog::DateText(m.Be32(74));
    // In the stop-loss book the price shown is the one at 144, in other books the one at 140; the
    // sign is dropped.
    row.Price = orderlog::PriceText(Abs(m.Be32(book == kStopLossBook ? 144 : 140)), utility, row.Symbol);
    row.RowType = "N";
    const int32_t strike = m.Be32(78);
    // A strike of -1 means the order has none, and both option fields stay empty.
    if (strike != -1) {
        row.StrikePrice = orderlog::StrikeText(strike, utility, row.Symbol);
        row.OptionType = m.Text(82, 2);
    }
    return true;
}

bool COutstandingVListWnd::BuildRowFromSpreadOrder(const uint8_t* data, size_t length, const CUtility& utility,
                                                   OUT_ORD_LIST_INFO& row) {
    const HostMessage m{const_cast<uint8_t*>(data), length};
    if (!m.Has(0, 344)) return false;
    TakeSharedOrderFields(m, row);
    row.BuySell = m.Be16(118) == 1 ? "SSP" : "BSP";
    // The expiry cell covers both legs: the first date comes from 74, the second from 340.
    row.Expiry = CUtility::FormatDateRange(m.Be32(74), m.Be32(340));
    row.Symbol2 = m.Text(330, 10);
    // The sign is kept here, unlike a plain order's price, so a spread can show a negative one.
    row.Price = orderlog::PriceText(m.Be32(316), utility, row.Symbol);
    row.RowType = "S";
    return true;
}

void COutstandingVListWnd::TakeHostData(const uint8_t* data, size_t length) {
    // Until a load has built the model, host messages are dropped.
    if (!m_pModel || !data) return;
    const HostMessage m{const_cast<uint8_t*>(data), length};
    const int16_t code = hostheader::Field(m, hostheader::kCodeAt);
    const size_t needed = BytesNeeded(code);
    if (needed == 0) return;
    // Checked once for the whole record, so the reads at fixed offsets below, the direct ones
    // through m.data included, stay inside the message.
    if (!m.Has(0, needed)) {
        char line[160];
        std::snprintf(line, sizeof line, "Order log: transaction %d of %zu bytes is shorter than %zu; not applied",
                      static_cast<int>(code), length, needed);
        CUtility::WriteAppLog(line);
        return;
    }
    const CUtility& utility = Utility();
    switch (code) {
        case TC_ORDER_CONFIRMED:
        case TC_SPREAD_CONFIRMED:
        case TC_ORDER_MODIFY_CONFIRMED:
        case TC_SPREAD_MODIFIED: {
            const bool spread = code == TC_SPREAD_CONFIRMED || code == TC_SPREAD_MODIFIED;
            const bool entry = code == TC_ORDER_CONFIRMED || code == TC_SPREAD_CONFIRMED;
            // Built apart from the model, so a record that is refused changes nothing there.
            auto row = std::make_unique<OUT_ORD_LIST_INFO>();
            if (!(spread ? BuildRowFromSpreadOrder(data, length, utility, *row)
                         : BuildRowFromOrder(data, length, utility, *row)))
                return;
            const double number = m.BeDouble(98);
            OUT_ORD_LIST_INFO* known = nullptr;
            if (m_pModel->Lookup(number, known)) {
                // A confirmation repeated for a live order is ignored; only one for a removed
                // order goes on and brings it back.
                if (entry && known->Removed == 0) return;
                // Must come before Add, which overwrites the entry time that tells where the row
                // stands.
                NoteChanged(known, known->EntryTime);
                m_pModel->Add(number, std::move(row));  // edits the stored row in place
                // A revived order is placed at once, while modifications, which may come in long
                // runs, share one re-filter.
                if (entry) {
                    Refilter();
                } else {
                    OweRefilter();
                    Repaint();
                }
                return;
            }
            // A modification of an order the log does not hold adds nothing.
            if (!entry) return;
            OUT_ORD_LIST_INFO* stored = m_pModel->Add(number, std::move(row));
            // An order outside the filter stays in the model, so a later filter can still show it.
            if (!stored || !MatchesFilter(*stored)) return;
            if (m_bRefilterPending) {
                // The row is not in the list yet. The note makes Refilter place it by time, and
                // PayRefilter then lifts it to the top.
                NoteChanged(stored, stored->EntryTime);
                m_OnTopSinceOwed.push_back(stored);  // on top once the owed re-filter is done
                Repaint();
            } else {
                InsertOnTop(stored);
            }
            return;
        }
        case TC_ORDER_CANCEL_CONFIRMED:
        case TC_ORDER_SYSTEM_CANCELLED:
            if (m.Be16(116) == kAuctionBook) return;
            MarkRemoved(m.BeDouble(98));
            return;
        case TC_SPREAD_CANCELLED:
        case TC_SPREAD_SYSTEM_CANCELLED: MarkRemoved(m.BeDouble(98)); return;
        case TC_ORDER_RECORD_UPDATE: {
            // The same choice of price field as in BuildRowFromOrder.
            const int32_t price = Abs(m.Be32(m.Be16(116) == kStopLossBook ? 144 : 140));
            SetRowPrice(m.BeDouble(98), price, m.Text(64, 10));
            return;
        }
        case TC_STOP_TRIGGERED: {
            const double number = m.BeDouble(40);
            SetRowPrice(number, Abs(m.Be32(86)), m.Text(142, 10));
            // The price is set first, then this bit of byte 91 decides whether the order leaves
            // the log.
            if (m.data[91] & 0x08) MarkRemoved(number);
            return;
        }
        case TC_TRADE_CONFIRMATION: {
            if (m.data[166] == '7') return;
            const int32_t remaining = m.Be32(78);
            const double number = m.BeDouble(40);
            OUT_ORD_LIST_INFO* row = nullptr;
            if (!m_pModel->Lookup(number, row)) return;
            // Nothing remaining means the order is filled and leaves the log, noted as in
            // MarkRemoved. Otherwise the cell shows what is left: 50 remaining shows "50".
            if (remaining == 0) {
                NoteChanged(row, row->EntryTime);
                row->Removed = 1;
            } else
                row->Quantity = std::to_string(remaining);
            Repaint();
            return;
        }
        default: return;
    }
}
