// The trade log's layout, its rows on the list's request, the filter bar,
// sorting, the load after the message download and the trade window link.
#include "trades/CPrevTradesVListWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/CMarketSession.h"
#include "common/CtrlNotify.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/IClientDetails.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/StdCtrls.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "trades/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

IMPLEMENT_DYNCREATE(CPrevTradesVListWnd, CVListWnd)

BEGIN_MESSAGE_MAP(CPrevTradesVListWnd, CVListWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND_RANGE(CPrevTradesVListWnd::kCmdCancel, CPrevTradesVListWnd::kCmdExport, OnTradeCommand)
    ON_NOTIFY(LVN_GETDISPINFO, CPrevTradesVListWnd::kIdList, OnGetDispInfo)
    ON_NOTIFY(NM_RCLICK, CPrevTradesVListWnd::kIdList, OnListRClick)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_LIST_RELOAD, OnDownloadComplete)
    ON_MESSAGE(WM_TRADE_LIST_ACTION, OnOpenTradeWindow)
    ON_MESSAGE(WM_CLIENT_PICKED, OnClientSelected)
    ON_MESSAGE(CPrevTradesVListWnd::kMsgNoInstrument, OnNoInstrument)
END_MESSAGE_MAP()

namespace {

std::string Text(unsigned id) { return platform::StringText(id); }

// The layout is drawn for a screen of 800 by 600 and stretched to the real one: a width of 1600
// gives a factor of 2.
double ScaleX() { return ::GetSystemMetrics(SM_CXSCREEN) / 800.0; }
double ScaleY() { return ::GetSystemMetrics(SM_CYSCREEN) / 600.0; }
// Drops the fraction: at a screen width of 1024 the factor is 1.28, and 55 becomes 70.4, then 70.
int Cut(double v) { return static_cast<int>(v); }

void SetWndFont(CWnd* wnd, CFont* font) {
    if (wnd && font) wnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

// Prefers the text the platform keeps for the window and asks the window itself only when there is
// none. A control that is not made yet reads as empty, which the filters take as not set.
std::string KeptText(CWnd* c) {
    if (!c || !c->m_hWnd) return "";
    std::string text;
    if (!platform::GetKeptWindowText(c->m_hWnd, text)) c->GetWindowText(text);
    return text;
}

// How OnColumnClick compares a column: kText as text, the others through the number NumberKey
// makes of the cell.
enum class Key { kText, kDate, kFloat, kWhole, kTime };
struct Column {
    const char* heading;
    int width;
    std::string PRVTRDDISPLAY::*field;
    Key key;
    int direction;  // index into the twelve flags (A = 0)
};
// A row's place here is its column number, used alike for the headings, the cells and the clicks.
// Fourteen columns share twelve direction flags: Instrument, Strike Price and Option Type all use
// flag 0, so a click on one also turns the next sort of the other two.
const Column kColumns[CPrevTradesVListWnd::kColumnCount] = {
    {"Instrument", 60, &PRVTRDDISPLAY::Instrument, Key::kText, 0},
    {"Symbol", 80, &PRVTRDDISPLAY::Symbol, Key::kText, 1},
    {"Expiry", 75, &PRVTRDDISPLAY::Expiry, Key::kDate, 2},
    {"Strike Price", 80, &PRVTRDDISPLAY::StrikePrice, Key::kText, 0},
    {"Option Type", 25, &PRVTRDDISPLAY::OptionType, Key::kText, 0},
    {"Order No", 120, &PRVTRDDISPLAY::OrderNo, Key::kFloat, 3},
    {"Trade No", 70, &PRVTRDDISPLAY::TradeNo, Key::kWhole, 4},
    {"B/S", 30, &PRVTRDDISPLAY::BuySell, Key::kText, 5},
    {"Quantity", 60, &PRVTRDDISPLAY::Quantity, Key::kWhole, 6},
    {"Price", 120, &PRVTRDDISPLAY::Price, Key::kFloat, 7},
    {"Time", 60, &PRVTRDDISPLAY::TradeTimeText, Key::kTime, 8},
    {"Pro/Cli", 40, &PRVTRDDISPLAY::ProCli, Key::kText, 9},
    {"Account", 80, &PRVTRDDISPLAY::Account, Key::kText, 10},
    {"Trade Type", 50, &PRVTRDDISPLAY::TradeType, Key::kText, 11},
};

// Turns a cell's text into a number for sorting. Text with no number at its start counts as 0 for
// the whole and float kinds.
double NumberKey(const std::string& text, Key key) {
    switch (key) {
        case Key::kWhole: return static_cast<double>(std::atol(text.c_str()));
        case Key::kFloat: return std::atof(text.c_str());
        case Key::kDate: {
            int16_t parts[3] = {1980, 1, 1};
            return CUtility::DateTimeTextToExchTime(parts, text.c_str(), nullptr, nullptr);
        }
        case Key::kTime: {
            int h = 0, m = 0, s = 0;
            // "10:05:30" gives 36000 + 300 + 30 = 36330; parts that can't be read stay 0.
            std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s);
            return h * 3600.0 + m * 60.0 + s;
        }
        default: return 0;
    }
}

// The user database's trades, through the order-entry link.
class DbSource : public CPrevTradesSource {
public:
    // Leaves the vector as it came when there is no link or no database, so the load then finds no
    // trades instead of failing.
    void ReadTrades(std::vector<ldb_order_info>& out) override {
        COrderEntryLink* l = GetOrderEntryLink();
        if (CKorvexDB* db = l ? l->Db() : nullptr) db->GetDisplayRecordsForPrvTrdVList(out);
    }
    int PriceDecimals(const std::string& symbol) override {
        COrderEntryLink* l = GetOrderEntryLink();
        return l ? l->PriceDecimals(symbol) : 4;
    }
};

}  // namespace

// The flags are static: every trade log window shares them, and they outlive a window that is
// closed and opened again. All start at 1.
std::array<int, 12>& CPrevTradesVListWnd::SortDirections() {
    static std::array<int, 12> directions = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    return directions;
}

// Returns the maker by reference, so it can be exchanged for one that gives another source. The
// default hands out one static DbSource, which the caller must not delete. The two readers below
// can be exchanged in the same way.
std::function<CPrevTradesSource*()>& CPrevTradesVListWnd::SourceMaker() {
    static std::function<CPrevTradesSource*()> maker = [] {
        static DbSource source;
        return static_cast<CPrevTradesSource*>(&source);
    };
    return maker;
}

// Gives an empty text when there is no session. Otherwise the id is trimmed like the broker field
// of a host message, since OnHostData compares the two as texts.
std::function<std::string()>& CPrevTradesVListWnd::MemberIdReader() {
    static std::function<std::string()> reader = [] {
        CAppSession* s = GetAppSession();
        if (!s) return std::string();
        const CMarketSession& cd = s->GetMarketSession(1);
        // The id may fill all five places without a closing zero, so the length is bounded.
        std::string id(cd.m_MemberId, strnlen(cd.m_MemberId, 5));
        while (!id.empty() && id.back() == ' ') id.pop_back();
        return id;
    };
    return reader;
}

std::function<bool()>& CPrevTradesVListWnd::DownloadCompleteReader() {
    static std::function<bool()> reader = [] {
        CAppSession* s = GetAppSession();
        return s && s->GetMarketSession(1).m_DownloadComplete.load() == 1;
    };
    return reader;
}

CPrevTradesVListWnd::CPrevTradesVListWnd() : m_pModel(std::make_unique<CFOPrevTrdVList>()) {
    m_nWindowKind = kKindPrevTradesVListWnd;
    m_Controls.assign(kControlCount, nullptr);
    m_Labels.assign(2, nullptr);
}

// Frees the control objects; their windows are gone by then if OnDestroy has run. Both pointers
// may still be null when OnCreate never ran.
CPrevTradesVListWnd::~CPrevTradesVListWnd() {
    delete m_pList;
    delete m_pFilterButton;
}

// The order matters. The list window goes first, so that it asks for no more cells; then the shown
// pointers are cleared, and only then are the rows they point to deleted from the model.
void CPrevTradesVListWnd::OnDestroy() {
    if (m_pList && m_pList->m_hWnd) m_pList->DestroyWindow();
    m_Shown.clear();
    if (m_pModel) m_pModel->DeleteAllRows();
    CVListWnd::OnDestroy();
}

int CPrevTradesVListWnd::OnCreate(LPCREATESTRUCT) {
    const double sx = ScaleX(), sy = ScaleY();
    const COLORREF back = RGB(236, 231, 213);
    CreateLabelCtrl(Text(kTextTradeLogTitle).c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER,
                    RECT{Cut(120 * sx), Cut(6 * sy), Cut(120 + 150 * sx), Cut(5 + 15 * sy)}, this, 6, 0, back, 0);
    CreateLabelCtrl("Pro/Cli", WS_CHILD | WS_VISIBLE | SS_CENTER,
                    RECT{Cut(5 * sx), Cut(45 * sy), Cut(55 * sx), Cut(60 * sy)}, this, 3, 0, back, 1);
    struct Spec {
        int kind;
        const char* text;
        double l, t, r, b;
        int limit;
    };
    // The place in this table is the control's number, so it must agree with the control constants
    // used elsewhere, such as kSymbol and kAccount. The texts "SYMBOL", "DDMMMYYYY", "STRIKE" and
    // "ACCOUNT" are also what the filter takes as "not set"; changing one here means changing it
    // there.
    const Spec specs[kControlCount] = {
        {CGEdit::kPickList, "", 5, 25, 55, 40, 0},
        {CGEdit::kAlphaNumeric, "SYMBOL", 60, 25, 120, 40, 10},
        {CGEdit::kDate, "DDMMMYYYY", 130, 25, 200, 40, 0},
        {CGEdit::kFixedPrice, "STRIKE", 210, 25, 290, 40, 11},
        {CGEdit::kPickList, "", 300, 25, 320, 40, 2},
        {CGEdit::kPickList, "", 65, 45, 85, 60, 10},
        {CGEdit::kAlphaNumeric, "ACCOUNT", 130, 45, 200, 60, 10},
        {CGEdit::kPickList, "", 210, 45, 230, 60, 0},
    };
    CFont* font3 = ui::GetUiServices() ? ui::GetUiServices()->GetAppFont(3) : nullptr;
    for (int n = 0; n < kControlCount; ++n) {
        const Spec& s = specs[n];
        // Pick lists are read-only, so their value comes from the list and not from typing.
        const DWORD readOnly = s.kind == CGEdit::kPickList ? ES_READONLY : 0;
        CreateEditCtrl(s.text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_UPPERCASE | readOnly,
                       RECT{Cut(s.l * sx), Cut(s.t * sy), Cut(s.r * sx), Cut(s.b * sy)}, this, n,
                       static_cast<uint32_t>(s.kind), 1);
        // A limit of 0 in the table leaves the control's length as it is.
        if (s.limit > 0) LimitCtrlText(n, s.limit);
        SetWndFont(GetCtrl(n), font3);
    }
    SetWndFont(GetLabel(1), font3);
    // The account can be entered only while Pro/Cli is "CLI"; OnNotify switches it on and off.
    if (CWnd* account = GetCtrl(kAccount)) account->EnableWindow(FALSE);
    FillInstrumentList();
    for (const char* o : {"ALL", "CA", "CE", "PA", "PE"}) AddCtrlListItem(kOptionType, o, 0);
    for (const char* p : {"ALL", "PRO", "CLI"}) AddCtrlListItem(kProCli, p, 0);
    for (const char* t : {"ALL", "RL", "SPD"}) AddCtrlListItem(kTradeType, t, 0);
    UINT number = 0;
    for (int n : {kOptionType, kProCli, kTradeType}) {
        (void)number;
        SetCtrlListWrap(n, TRUE);
        // "ALL" must already be in the list to be selected, so the items are added first. It is
        // also the value that switches these filters off.
        if (CGEdit* e = dynamic_cast<CGEdit*>(GetCtrl(n))) e->SelectListItem("ALL", 0, FALSE);
    }
    m_pFilterButton = new CButton;
    m_pFilterButton->Create("Filter", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                            RECT{Cut(250 * sx), Cut(43 * sy), Cut(290 * sx), Cut(60 * sy)}, this, kIdFilterButton);
    SetWndFont(m_pFilterButton, font3);
    m_pList = new CListCtrl;
    // With LVS_OWNERDATA the list stores no rows: it knows only their number, from SetItemCount,
    // and asks for each cell through LVN_GETDISPINFO when it draws. Large logs therefore cost no
    // copying into the control.
    m_pList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                    RECT{Cut(4 * sx), Cut(70 * sy), Cut(400 * sx), Cut(185 * sy)}, this, kIdList);
    m_pList->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
    for (int c = 0; c < kColumnCount; ++c) m_pList->InsertColumn(c, kColumns[c].heading, LVCFMT_LEFT, kColumns[c].width);
    m_pList->SendMessage(LVM_SETFITTOTEXTS, TRUE, 0);
    return 0;
}

void CPrevTradesVListWnd::FillInstrumentList() {
    COrderEntryLink* l = GetOrderEntryLink();
    CKorvexDB* db = l ? l->Db() : nullptr;
    std::vector<std::unique_ptr<ldb_instrument_info>> list;
    if (db) db->GetAllInstruments(list);
    ClearCtrlList(kInstrument);
    UINT last = 0;
    int added = 0;
    for (const auto& i : list) {
        // Instruments with an id of 200 or less are left out of the list.
        if (!i || i->instrument_id <= 200) continue;
        const std::string name(i->instrument_name, strnlen(i->instrument_name, sizeof i->instrument_name));
        AddCtrlListItem(kInstrument, name.c_str(), static_cast<UINT>(i->instrument_id));
        last = static_cast<UINT>(i->instrument_id);
        ++added;
    }
    // This tests what the database gave, not what was added: if every id is 200 or less, no
    // message is posted and the box still gets its "ALL" entry.
    if (list.empty()) {
        // Told once the window is made: the logon that makes it asks its own
        // questions first.
        PostMessage(kMsgNoInstrument, 0, 0);
        return;
    }
    (void)added;
    // "ALL" needs an id of its own and takes the one after the last instrument added: after 214 it
    // is 215, and with none added it is 1. This relies on the last one added having the highest
    // id.
    AddCtrlListItem(kInstrument, "ALL", last + 1);
    SetCtrlListWrap(kInstrument, TRUE);
    if (CGEdit* e = dynamic_cast<CGEdit*>(GetCtrl(kInstrument))) e->SelectListItem("ALL", 0, FALSE);
}

LRESULT CPrevTradesVListWnd::OnNoInstrument(WPARAM, LPARAM) {
    AfxMessageBox(Text(kTextNoInstrumentFound), MB_OK);
    return 0;
}

void CPrevTradesVListWnd::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    const double sx = ScaleX(), sy = ScaleY();
    // The starting place is scaled with the screen like the controls, while the size limits below
    // are fixed numbers.
    st.rect = RECT{Cut(391 * sx), Cut(332 * sy), Cut(797 * sx), Cut(516 * sy)};
    f->SetTitle(Text(kTextTradeLogTitle).c_str());
    st.min_width = st.max_width = 700;
    st.min_height = st.max_height = 203;
    st.resize_mode = 2;
    st.border_mode = 0;
    st.view_mode = 3;
    st.caption_mode = 2;
    st.tab_mode = 2;
    st.current_pane = 0;
    st.title_limit = 60;
    st.zorder_level = 30;
    ui::Services().UpdateZOrder(f, st.zorder_level);
}

// The list keeps its place but ends inside the client area: on a screen larger
// than the layout's the fixed frame would otherwise cut its last rows off; it
// reaches down to the frame's bottom, leaving no empty band under its rows.
void CPrevTradesVListWnd::OnSize(UINT type, int cx, int cy) {
    CVListWnd::OnSize(type, cx, cy);
    // A size message can come before OnCreate has made the list, and minimizing gives a size of 0;
    // in both cases the list is left alone.
    if (!m_pList || !m_pList->m_hWnd || cx <= 0 || cy <= 0) return;
    const double sx = ScaleX(), sy = ScaleY();
    const int left = Cut(4 * sx), top = Cut(70 * sy);
    // On a screen 1600 wide the layout's right edge is 800; in a client area 690 wide the list
    // ends at 688 instead. The bottom follows the client area alone.
    const int right = std::min(Cut(400 * sx), cx - 2), bottom = cy - 2;
    if (right > left && bottom > top) m_pList->MoveWindow(left, top, right - left, bottom - top, TRUE);
}

void CPrevTradesVListWnd::OnSetFocus(CWnd*) {
    // The focus goes on to the list, so that the arrow keys, Enter and Escape work as soon as the
    // window is activated.
    if (m_pList && m_pList->m_hWnd) m_pList->SetFocus();
}

// Does nothing, and does not call the base class either, so a double right click has no effect
// here.
void CPrevTradesVListWnd::OnRButtonDblClk(UINT, CPoint) {}

// ---- Controls ----------------------------------------------------------------------------------

std::string CPrevTradesVListWnd::ControlText(int control) const { return KeptText(GetCtrl(control)); }
void CPrevTradesVListWnd::SetControlText(int control, const std::string& text) {
    if (CWnd* c = GetCtrl(control)) c->SetWindowText(text.c_str());
}
bool CPrevTradesVListWnd::ControlEnabled(int control) const {
    CWnd* c = GetCtrl(control);
    return c && c->m_hWnd && c->IsWindowEnabled();
}

// Gives -1 both when no row is selected and when the list does not exist. The index refers to
// m_Shown as it is now and has to be checked against its size before use.
int CPrevTradesVListWnd::SelectedIndex() const {
    return m_pList && m_pList->m_hWnd ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CPrevTradesVListWnd::SelectRow(int index) {
    if (m_pList && m_pList->m_hWnd) m_pList->SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Has to follow every change to the shown rows, or the list goes on with the old count. The flag
// keeps the list from redrawing on its own; one repaint without erasing the background follows
// instead, which also refreshes rows whose number stayed the same.
void CPrevTradesVListWnd::SetItemCount() {
    if (!m_pList || !m_pList->m_hWnd) return;
    m_pList->SendMessage(LVM_SETITEMCOUNT, m_Shown.size(), LVSICF_NOINVALIDATEALL);
    m_pList->Invalidate(FALSE);
}

// ---- Cells -------------------------------------------------------------------------------------

void CPrevTradesVListWnd::DropCancelledRows(int index) {
    // Removing a row moves the next one to the same index, so the test is repeated there: if rows
    // 3 and 4 are cancelled, both go and the former row 5 appears at 3. The count is set once,
    // after the loop.
    bool dropped = false;
    while (index >= 0 && static_cast<size_t>(index) < m_Shown.size() && m_Shown[static_cast<size_t>(index)]->Cancelled == 1) {
        m_Shown.erase(m_Shown.begin() + index);
        dropped = true;
    }
    if (dropped) SetItemCount();
}

// Answers false, with an empty text, for a row or column that does not exist. Reading a cell can
// change the list: cancelled rows at the index are removed first.
bool CPrevTradesVListWnd::GetCellText(int index, int column, std::string& text) {
    text.clear();
    if (index < 0 || static_cast<size_t>(index) >= m_Shown.size()) return false;
    DropCancelledRows(index);
    // The range is tested again because dropping rows may have left nothing at this index.
    if (m_Shown.empty() || static_cast<size_t>(index) >= m_Shown.size()) return false;
    if (column < 0 || column >= kColumnCount) return false;
    text = m_Shown[static_cast<size_t>(index)]->*kColumns[column].field;
    return true;
}

// ---- Filter and sorting --------------------------------------------------------------------------

void CPrevTradesVListWnd::OnFilter() {
    // The texts are copied here and used until the next press of the button. What is typed in the
    // meantime has no effect, and new trades from the host are tested against these same copies.
    m_FilterSymbol = ControlText(kSymbol);
    m_FilterExpiry = ControlText(kExpiry);
    m_FilterProCli = ControlText(kProCli);
    m_FilterAccount = ControlText(kAccount);
    m_FilterTradeType = ControlText(kTradeType);
    m_FilterInstrument = ControlText(kInstrument);
    m_FilterStrike = ControlText(kStrike);
    m_FilterOptionType = ControlText(kOptionType);
    const bool symbolSet = !m_FilterSymbol.empty() && m_FilterSymbol != Text(kTextSymbolField);
    // A strike counts as a number only if it consists of digits and points; anything else is
    // compared just as it was typed.
    const bool strikeSet = !m_FilterStrike.empty() && m_FilterStrike != Text(kTextStrikeField) &&
                           m_FilterStrike.find_first_not_of("0123456789.") == std::string::npos;
    // Strikes are matched as texts, so the typed one is rewritten in the form the rows use. The
    // number of decimals depends on the symbol; without a symbol the strike stays as typed.
    if (symbolSet && strikeSet) {
        COrderEntryLink* l = GetOrderEntryLink();
        const int decimals = l ? l->PriceDecimals(m_FilterSymbol) : 4;
        // Compared whole with the rows' strike texts, even past the edit's limit.
        m_FilterStrike = StrikeText(std::atof(m_FilterStrike.c_str()), decimals);
    }
    ApplyFilter();
}

// Tests one row, for a trade that has just arrived. A filter that is empty or still shows its
// field text lets everything pass; the others must equal the row's text exactly. ApplyFilter
// follows the same rules in its own way, so a change to one must be made in the other.
bool CPrevTradesVListWnd::MatchesFilter(const PRVTRDDISPLAY& r) const {
    auto pass = [](const std::string& filter, const char* none, const std::string& value) {
        return filter.empty() || filter == none || filter == value;
    };
    return pass(m_FilterSymbol, "SYMBOL", r.Symbol) && pass(m_FilterExpiry, "DDMMMYYYY", r.Expiry) &&
           pass(m_FilterProCli, "ALL", r.ProCli) && pass(m_FilterAccount, "ACCOUNT", r.Account) &&
           pass(m_FilterTradeType, "ALL", r.TradeType) && pass(m_FilterInstrument, "ALL", r.Instrument) &&
           pass(m_FilterStrike, "STRIKE", r.StrikePrice) && pass(m_FilterOptionType, "ALL", r.OptionType);
}

// Builds the shown list anew from the model's live rows, so cancelled trades disappear and any
// sorting by column is lost: the order is again latest first.
void CPrevTradesVListWnd::ApplyFilter() {
    // The filters set, asked once: a row is read for those alone.
    struct Set {
        // Points to the window's own filter text, which does not change during this call.
        const std::string* filter;
        std::string PRVTRDDISPLAY::*field;
    };
    std::vector<Set> set;
    auto ask = [&set](const std::string& filter, const char* none, std::string PRVTRDDISPLAY::*field) {
        if (!filter.empty() && filter != none) set.push_back({&filter, field});
    };
    ask(m_FilterSymbol, "SYMBOL", &PRVTRDDISPLAY::Symbol);
    ask(m_FilterExpiry, "DDMMMYYYY", &PRVTRDDISPLAY::Expiry);
    ask(m_FilterProCli, "ALL", &PRVTRDDISPLAY::ProCli);
    ask(m_FilterAccount, "ACCOUNT", &PRVTRDDISPLAY::Account);
    ask(m_FilterTradeType, "ALL", &PRVTRDDISPLAY::TradeType);
    ask(m_FilterInstrument, "ALL", &PRVTRDDISPLAY::Instrument);
    ask(m_FilterStrike, "STRIKE", &PRVTRDDISPLAY::StrikePrice);
    ask(m_FilterOptionType, "ALL", &PRVTRDDISPLAY::OptionType);
    // Latest first, sorted by the times side by side rather than through the
    // rows (a hundred thousand rows lie far apart in memory).
    std::vector<std::pair<int32_t, PRVTRDDISPLAY*>> keyed;
    keyed.reserve(m_pModel->Count());
    m_pModel->ForEachLive([&](int32_t time, PRVTRDDISPLAY* r) {
        for (const Set& s : set)
            if (*s.filter != r->*s.field) return;
        keyed.emplace_back(time, r);
    });
    // The load stores its rows latest first and confirmations follow them:
    // the sorted start is kept, the rest sorted and merged into it (the same
    // order as sorting all of them, equal times kept as they were stored).
    auto later = [](const auto& a, const auto& b) { return a.first > b.first; };
    // With the times 50, 40, 30, 60, 55 the sorted start is 50, 40, 30. The tail 60, 55 is sorted
    // and merged in, which gives 60, 55, 50, 40, 30. Only the tail costs a full sort, usually a
    // few rows.
    const auto sortedEnd = std::is_sorted_until(keyed.begin(), keyed.end(), later);
    std::stable_sort(sortedEnd, keyed.end(), later);
    std::inplace_merge(keyed.begin(), sortedEnd, keyed.end(), later);
    std::vector<PRVTRDDISPLAY*> rows(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) rows[i] = keyed[i].second;
    m_Shown.assign(rows);
    SetItemCount();
}

// Sorts the rows now shown and then turns the column's flag, so the next click sorts the other
// way. The sort is not kept up: later trades are put on top, and the next filter restores the
// order by time.
void CPrevTradesVListWnd::OnColumnClick(int column) {
    if (column < 0 || column >= kColumnCount) return;
    const Column& c = kColumns[column];
    int& direction = SortDirections()[static_cast<size_t>(c.direction)];
    // With the flag at 1 numbers, dates and times go up, but texts go down.
    const bool up = direction == 1;
    std::vector<PRVTRDDISPLAY*> rows = m_Shown.ToVector();
    if (c.key == Key::kText) {
        // Direction 1 sorts texts descending.
        std::stable_sort(rows.begin(), rows.end(), [&c, up](const PRVTRDDISPLAY* a, const PRVTRDDISPLAY* b) {
            return up ? a->*c.field > b->*c.field : a->*c.field < b->*c.field;
        });
    } else {
        // Each row's text read as a number once, not at every comparison.
        std::vector<std::pair<double, PRVTRDDISPLAY*>> keyed;
        keyed.reserve(rows.size());
        for (PRVTRDDISPLAY* r : rows) keyed.emplace_back(NumberKey(r->*c.field, c.key), r);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [up](const auto& a, const auto& b) { return up ? a.first < b.first : a.first > b.first; });
        // The sorted pairs are written back over the same vector, which still has one place for
        // each of them.
        for (size_t i = 0; i < keyed.size(); ++i) rows[i] = keyed[i].second;
    }
    m_Shown.assign(rows);
    direction = up ? 0 : 1;
    SetItemCount();
}

// ---- Notifications -----------------------------------------------------------------------------

void CPrevTradesVListWnd::RestorePlaceholder(int control) {
    // Only the four typed fields have a text to restore; for the pick lists the method returns at
    // once.
    unsigned id = 0;
    switch (control) {
        case kSymbol: id = kTextSymbolField; break;
        case kExpiry: id = kTextNoDate; break;
        case kStrike: id = kTextStrikeField; break;
        case kAccount: id = kTextAccount; break;
        default: return;
    }
    // A field in which something was entered is left alone.
    if (ControlText(control).empty()) SetControlText(control, Text(id));
}

BOOL CPrevTradesVListWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr) return CVListWnd::OnNotify(wParam, lParam, result);
    // Both the id and the window are compared, so only messages from the list itself are taken
    // here, not those of another window with the same id.
    if (hdr->idFrom == kIdList && m_pList && hdr->hwndFrom == m_pList->m_hWnd) {
        switch (hdr->code) {
            case LVN_KEYDOWN: OnListKeyDown(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey); return TRUE;
            case LVN_COLUMNCLICK: OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem); return TRUE;
            case LVN_ITEMCHANGED: OnItemChanged(); return TRUE;
            default: return CVListWnd::OnNotify(wParam, lParam, result);
        }
    }
    // The edit controls put a key code into the notification's code, which is small. The common
    // controls' codes are negative, so as unsigned numbers they lie far above 0x10000 and do not
    // get in here.
    if (hdr->code < 0x10000u && static_cast<int>(wParam) < kControlCount) {
        const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
        const int control = static_cast<int>(wParam);
        // Tab leaves the field, so an emptied one gets its field text back.
        if (n->hdr.code == VK_TAB) RestorePlaceholder(control);
        if (control == kProCli) {
            if (ControlText(kProCli) == "CLI") {
                if (CWnd* a = GetCtrl(kAccount)) a->EnableWindow(TRUE);
            } else {
                // Leaving "CLI" also wipes the account, so that an account which can no longer be
                // edited does not go on filtering.
                SetControlText(kAccount, Text(kTextAccount));
                if (CWnd* a = GetCtrl(kAccount)) a->EnableWindow(FALSE);
            }
        }
        if (n->hdr.code == VK_DOWN && control == kAccount) {
            // There may be no maker set, and a maker may return nothing; the key then does nothing
            // here.
            if (auto& make = ClientDetailsMaker())
                if (std::unique_ptr<IClientDetails> list = make()) {
                    list->SetFilter(1);
                    list->SetNotifyKind(kKindPrevTradesVListWnd);
                    list->DoModal();
                }
        }
    }
    // The base class sees the notification as well, even when it was acted on above.
    return CVListWnd::OnNotify(wParam, lParam, result);
}

void CPrevTradesVListWnd::OnGetDispInfo(NMHDR* hdr, LRESULT*) {
    if (!m_pList || hdr->hwndFrom != m_pList->m_hWnd) return;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
    std::string text;
    if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0 &&
        GetCellText(info->item.iItem, info->item.iSubItem, text)) {
        // The list's buffer has room for cchTextMax characters including the closing zero, so at
        // most one less is copied: 259 for a buffer of 260. A longer text is cut. When there is no
        // cell the buffer is not touched.
        const size_t n = std::min(text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
        std::memcpy(info->item.pszText, text.data(), n);
        info->item.pszText[n] = '\0';
    }
}

void CPrevTradesVListWnd::OnListRClick(NMHDR* hdr, LRESULT*) {
    if (!m_pList || hdr->hwndFrom != m_pList->m_hWnd) return;
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(hdr);
    // A click below the last row has an item of -1 and opens no menu.
    if (m_Shown.empty() || click->iItem < 0) return;
    CPoint screen(click->ptAction.x, click->ptAction.y);
    // The click comes in the list's own coordinates, but the menu is placed in screen coordinates.
    m_pList->ClientToScreen(&screen);
    ShowPopupMenu(screen);
}

BOOL CPrevTradesVListWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The button is handled before the base class gets the command; the menu's commands go through
    // the message map to OnTradeCommand.
    if (LOWORD(wParam) == kIdFilterButton) {
        OnFilter();
        return TRUE;
    }
    return CVListWnd::OnCommand(wParam, lParam);
}

void CPrevTradesVListWnd::OnTradeCommand(UINT id) {
    switch (id) {
        case kCmdCancel:
        case kCmdModify:
            OpenTradeWindowFor(id == kCmdCancel ? 2 : 1, 16);
            // Gives the keyboard back to the list after the request.
            if (m_pList) m_pList->SetFocus();
            break;
        case kCmdExport: ExportTrades(); break;
        default: break;  // kCmdNothing
    }
}

// Takes the client chosen in the client list. This method owns the message in lParam and frees it
// on every path, also when it carries no usable client.
LRESULT CPrevTradesVListWnd::OnClientSelected(WPARAM wParam, LPARAM lParam) {
    // With 1 no account is taken over; the message is still freed and the focus returns to the
    // field.
    if (wParam == 1) {
        if (lParam != 0) CUtility::FreeMessage(lParam, 1);
        if (CWnd* a = GetCtrl(kAccount)) a->SetFocus();
        return 1;
    }
    void* data = nullptr;
    if (lParam != 0 && CUtility::LockMessage(lParam, &data, 1) && data) {
        ldb_client_info picked;
        // The record is copied out, because the memory must not be used after the message is freed
        // below.
        std::memcpy(&picked, data, sizeof picked);
        // The account may fill all ten places without a closing zero. An empty one leaves the
        // field as it was.
        const std::string account(picked.account_number, strnlen(picked.account_number, 10));
        if (!account.empty()) SetControlText(kAccount, account);
    }
    if (lParam != 0) CUtility::FreeMessage(lParam, 1);
    if (CGEdit* e = dynamic_cast<CGEdit*>(GetCtrl(kAccount))) {
        // The whole text is selected, so typing replaces the account just filled in.
        e->SetSel(0, -1);
        e->SetFocus();
    }
    return 1;
}

// ---- The trade window ------------------------------------------------------------------------------

CWnd* CPrevTradesVListWnd::TradeWindowIfShown() const {
    // Gives the trade window only while the user can see it, otherwise null, so the callers send
    // nothing to a hidden one. The frame's visibility decides when there is a frame; the view's
    // own is asked only without one.
    CAppSession* s = GetAppSession();
    CWnd* w = s ? s->g_WindowList.GetWindow(kKindTradeWindow, 0) : nullptr;
    auto* view = dynamic_cast<CMDIChildView*>(w);
    if (!view || !view->m_hWnd) return nullptr;
    CMDIChild* f = view->GetFrame();
    return (f ? f->IsWindowVisible() : view->IsWindowVisible()) ? view : nullptr;
}

// Falls back to the first row when nothing is selected or the index is past the end, and gives 0
// when no rows are shown. OpenTradeWindowFor does without this fallback, because it acts on a
// chosen trade only.
int32_t CPrevTradesVListWnd::SelectedTradeNumber() {
    if (m_Shown.empty()) return 0;
    int index = SelectedIndex();
    if (index < 0 || static_cast<size_t>(index) >= m_Shown.size()) index = 0;
    return static_cast<int32_t>(std::atol(m_Shown[static_cast<size_t>(index)]->TradeNo.c_str()));
}

void CPrevTradesVListWnd::OnListKeyDown(UINT key) {
    // Only Enter and Escape are passed on, with the key itself as the code; the list handles the
    // others.
    if (key != VK_RETURN && key != VK_ESCAPE) return;
    if (CWnd* trade = TradeWindowIfShown()) trade->SendMessage(WM_TRADE_LOG_NOTIFY, key, 0);
}

void CPrevTradesVListWnd::OnItemChanged() {
    // The list also reports a change when a row loses its selection. The trade window then gets
    // the first row's number if no row is selected at that moment.
    if (CWnd* trade = TradeWindowIfShown()) trade->SendMessage(WM_TRADE_LOG_NOTIFY, 40, SelectedTradeNumber());
}

LRESULT CPrevTradesVListWnd::OnOpenTradeWindow(WPARAM wParam, LPARAM) {
    OT_INIT_INFO info{};
    info.requestKind = static_cast<int16_t>(wParam);
    if (!m_Shown.empty()) {
        // The first row is selected on screen too, so the user sees which trade the window opens
        // with. With no rows the trade number stays 0.
        if (SelectedIndex() < 0) SelectRow(0);
        info.tradeNumber = SelectedTradeNumber();
    }
    info.source = 0;
    info.market = 1;
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
    return 1;
}

void CPrevTradesVListWnd::OpenTradeWindowFor(int kind, int16_t source) {
    const int index = SelectedIndex();
    // Without a valid selection nothing is opened, so a menu command can't reach a trade the user
    // did not pick.
    if (index < 0 || static_cast<size_t>(index) >= m_Shown.size()) return;
    OT_INIT_INFO info{};
    info.requestKind = static_cast<int16_t>(kind);
    info.tradeNumber = static_cast<int32_t>(std::atol(m_Shown[static_cast<size_t>(index)]->TradeNo.c_str()));
    info.source = source;
    info.market = 1;
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
}

void CPrevTradesVListWnd::ShowPopupMenu(CPoint screen) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdCancel, "Trade Cancellation");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(MF_STRING, kCmdModify, "Trade Modification");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(MF_STRING, kCmdExport, "Export");
    // The window itself is the menu's owner, so the chosen command comes back to it as a command
    // message. The menu is released when the local object goes out of scope.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}
