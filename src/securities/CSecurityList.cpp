/*
 * Runs the property page where the dealer searches for contracts, gathers them into named
 * portfolios and passes them to a market watch. Rows live in two vectors, m_Contracts and
 * m_Portfolio; Render copies a vector into its list control, and a selected index in the control
 * is then used as an index into the vector. OnSearch and AddContracts fill the contract rows
 * through MakeRow, and the selection handlers publish the first selected contract through
 * CUtility. OnInitDialog makes the page known to the session, the market watch and the drop
 * target, and Unregister must undo that before the page goes.
 */
#include "securities/CSecurityList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/FieldText.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/window/WindowConstants.h"
#include "runtime/CUtility.h"
#include "securities/PageFonts.h"
#include "securities/PageSlots.h"
#include "securities/RowsDragImage.h"
#include "securities/SecListPrinting.h"
#include "securities/SecListTexts.h"

// The map is empty because the page handles its messages in the WindowProc, OnCommand and OnNotify
// overrides below.
BEGIN_MESSAGE_MAP(CSecurityList, CPropPageTemplate)
END_MESSAGE_MAP()

namespace {

// Set once the dialog has been initialised and reset by Unregister, so GetOpen gives null before
// and after that span.
CSecurityList* g_SecurityListPage = nullptr;

constexpr int kSourceMarketWatchKind = 7;  // the request's source: a list of contracts
constexpr int kOrderEntryRequest = 5;

using Columns = std::vector<std::pair<const char*, int>>;
// The column order must match the order of SecListRow::texts as MakeRow fills it, since Render
// writes text n into column n. The portfolio list uses the same leading seven columns and leaves
// out the name and the eligibility.
const Columns kContractColumns = {{"Mkt", 15},    {"Instru", 60}, {"Symbol", 90}, {"Ser", 30},
                                  {"Expiry", 80}, {"Strike", 55}, {"Opt ", 40},   {"Name", 190},
                                  {"Eligibility", 130}};
const Columns kPortfolioColumns = {{"Mkt", 15},    {"Instru", 60}, {"Symbol", 85}, {"Ser", 30},
                                   {"Expiry", 80}, {"Strike", 55}, {"Opt", 30}};

using localdb::FieldText;
// Strips trailing spaces only, so leading and inner ones survive. Text made up of spaces becomes
// empty, which callers treat as no name.
std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Registers the dialog template once per process, however many pages are built. The control ids
// here are the ones the handlers look up through Ctl.
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::fw::DialogItem;
        platform::fw::DialogTemplate t =
            securities::PageTemplate(CSecurityList::IDD, "Security List / Portfolio Setup", 560, 262);
        t.fontFace = "Tahoma";
        const DWORD label = WS_VISIBLE;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
        const DWORD drop = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
        const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
        using L = CSecurityList;
        t.items = {
            {0xFFFF, "Static", "Security Name", label, 0, 6, 6, 50, 10},
            {L::kSecurityName, "Edit", "", edit, 0, 58, 4, 110, 12},
            {0xFFFF, "Static", "Eligibility", label, 0, 176, 6, 36, 10},
            {L::kEligibility, "ComboBox", "", drop | CBS_SORT, 0, 214, 4, 70, 60},
            {0xFFFF, "Static", "Market", label, 0, 6, 22, 30, 10},
            {L::kMarketCombo, "ComboBox", "", drop | WS_DISABLED, 0, 6, 32, 50, 60},
            {0xFFFF, "Static", "Instrument", label, 0, 60, 22, 40, 10},
            {L::kInstrumentCombo, "ComboBox", "", drop | CBS_SORT, 0, 60, 32, 50, 80},
            {0xFFFF, "Static", "Symbol", label, 0, 114, 22, 30, 10},
            {L::kSymbolEdit, "Edit", "", edit, 0, 114, 32, 44, 12},
            {0xFFFF, "Static", "Series", label, 0, 162, 22, 24, 10},
            {L::kSeriesEdit, "Edit", "", edit, 0, 162, 32, 20, 12},
            {0xFFFF, "Static", "Expiry Date", label, 0, 186, 22, 44, 10},
            {L::kExpiryEdit, "Edit", "", edit | WS_DISABLED, 0, 186, 32, 44, 12},
            {0xFFFF, "Static", "Strike Price", label, 0, 234, 22, 44, 10},
            {L::kStrikeEdit, "Edit", "", edit, 0, 234, 32, 40, 12},
            {0xFFFF, "Static", "Option Type", label, 0, 278, 22, 40, 10},
            {L::kOptionTypeCombo, "ComboBox", "", drop | CBS_SORT, 0, 278, 32, 30, 60},
            {L::kSearch, "Button", "&Search", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 312, 31, 40, 14},
            {0xFFFF, "Static", "Mkt", label, 0, 292, 6, 14, 10},
            {L::kSegment, "ComboBox", "", drop, 0, 308, 4, 44, 40},
            {0xFFFF, "Button", "Security/ Contract List", WS_VISIBLE | BS_GROUPBOX, 0, 4, 50, 350, 190},
            {L::kSelectAll, "Button", "Select &All", button, 0, 10, 62, 50, 14},
            {L::kClearAll, "Button", "&Clear All", button, 0, 64, 62, 50, 14},
            {L::kSetToMW, "Button", "Set T&o MW", button, 0, 118, 62, 50, 14},
            {L::kPrint, "Button", "&Print", button, 0, 298, 62, 50, 14},
            {L::kContractList, WC_LISTVIEW, "", list, 0, 10, 80, 338, 154},
            {0xFFFF, "Button", "Portfolio Setup", WS_VISIBLE | BS_GROUPBOX, 0, 358, 4, 198, 236},
            {0xFFFF, "Static", "Portfolio Name", label, 0, 364, 16, 52, 10},
            {L::kPortfolioCombo, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_UPPERCASE | WS_VSCROLL,
             0, 418, 14, 80, 80},
            {L::kMove, "Button", "&Move", button, 0, 364, 32, 44, 14},
            {L::kMoveAll, "Button", "Mov&e All", button, 0, 412, 32, 44, 14},
            {L::kRemove, "Button", "&Remove ", button, 0, 460, 32, 44, 14},
            {L::kRemoveAll, "Button", "Remove Al&l", button, 0, 508, 32, 44, 14},
            {L::kSave, "Button", "Sa&ve", button, 0, 364, 50, 44, 14},
            {L::kDelete, "Button", "&Delete", button, 0, 412, 50, 44, 14},
            {L::kPortfolioSetToMW, "Button", "Set To M&W", button, 0, 460, 50, 44, 14},
            {L::kPortfolioPrint, "Button", "Prin&t", button, 0, 508, 50, 44, 14},
            {L::kPortfolioList, WC_LISTVIEW, "", list, 0, 364, 68, 188, 166},
            {L::kStatus, "Static", "", WS_VISIBLE, 0, 6, 246, 548, 10},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

}  // namespace

CSecurityList* CSecurityList::GetOpen() { return g_SecurityListPage; }

// The comma expression registers the template before the base constructor receives IDD, so the
// template already exists when the base class starts to use it.
CSecurityList::CSecurityList()
    : CPropPageTemplate((RegisterTemplate(), IDD)),
      PageControls(*this, kStatus, {kContractList, kSearch, kSelectAll, kClearAll, kSetToMW}) {}

// WM_DESTROY normally has run Unregister already; this call covers a page that is deleted without
// getting that message.
CSecurityList::~CSecurityList() { Unregister(); }

CAppSession* CSecurityList::Session() const { return GetAppSession(); }

// Gives null when there is no session, so callers test the pointer before they query.
CKorvexDB* CSecurityList::Db() const {
    CAppSession* s = Session();
    return s ? s->m_pDatabase : nullptr;
}

// ---- Creation and closing -----------------------------------------------------------------

BOOL CSecurityList::OnInitDialog() {
    CPropPageTemplate::OnInitDialog();
    for (UINT id : {kContractList, kPortfolioList}) {
        HWND h = Ctl(id);
        securities::SetUpReportList(h, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP,
                                    id == kContractList ? kContractColumns : kPortfolioColumns);
        ::SendMessage(h, LVM_SETFITTOTEXTS, TRUE, 0);  // headings and names whole ("Mkt", "Eligibility")
    }
    // From here on other windows can reach this page through the global pointer, the page slot and
    // the market watch's source. Each of these has its counterpart in Unregister, and a new
    // registration needs one too.
    g_SecurityListPage = this;
    securities::SetPageSlot(toolslot::kSecurityListPage, this, true, false);
    CMarketWatch::SetSecurityListSource(this);
    m_DropTarget.m_pDropWnd = CWnd::FromHandle(Ctl(kPortfolioList));
    m_DropTarget.m_nKindMask = kKindSecurityList;
    m_DropTarget.Register(this);
    // The controls are filled before the waiting exchange portfolios are applied below, so those
    // updates meet a page that is already set up.
    InitForSegment();
    // The only window of kind 36: the frame hands it the 1776 messages, and
    // those that came before it opened (the logon's) it takes now.
    if (CAppSession* s = Session()) {
        // m_bRegistered records that the window list holds an entry for this page. Without a
        // session it stays false, and Unregister then leaves the list alone.
        s->g_WindowList.SetEntry(kKindSecurityList, 0, this, ::GetCurrentThreadId());
        m_bRegistered = true;
        for (const std::vector<uint8_t>& m : s->TakeExchangePortfolios()) ApplyExchangePortfolios(m.data(), m.size());
    }
    ::SendMessage(m_hWnd, DM_SETDEFID, kSearch, 0);
    return TRUE;
}

// Brings the page to its starting state: lists and fields empty, buttons off. The contract side is
// filled only when the derivatives session is logged on; the portfolio side is set up in either
// case.
void CSecurityList::InitForSegment() {
    securities::SetControlsFont(m_hWnd, {kMarketCombo, kInstrumentCombo, kSymbolEdit, kSeriesEdit, kExpiryEdit,
                                         kStrikeEdit, kOptionTypeCombo, kPortfolioCombo, kContractList, kPortfolioList,
                                         kSecurityName, kEligibility});
    // Limits what can be typed as a portfolio name to 10 characters, well within the 20 that the
    // handlers ask for when they read the box.
    if (HWND h = Ctl(kPortfolioCombo)) ::SendMessage(h, CB_LIMITTEXT, 10, 0);
    EnablePortfolioButtons(false);
    for (UINT id : {UINT{kSeriesEdit}, UINT{kStrikeEdit}, UINT{kOptionTypeCombo}}) Enable(id, false);
    ClearContractList();
    if (HWND h = Ctl(kInstrumentCombo)) ::SendMessage(h, CB_RESETCONTENT, 0, 0);
    CAppSession* s = Session();
    const bool cd = s && s->GetMarketSession(1).m_LoggedOn.load() != 0;
    const bool cm = s && s->GetMarketSession(0).m_LoggedOn.load() != 0;
    HWND segment = Ctl(kSegment);
    if (cd) {
        // The page lists "CD" only, and that always means the derivatives
        // segment, whichever markets are logged on.
        m_nSegment = 1;
        ::SendMessage(segment, CB_RESETCONTENT, 0, 0);
        ::SendMessage(segment, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("CD"));
        ::SendMessage(segment, CB_SETCURSEL, 0, 0);
        (void)cm;
        FillContractSelection();
    }
    FillPortfolioCombo();
    InitContractFields();
    ClearCurrent();
    // Comes last so that these controls start disabled whatever the fill calls above did to them.
    // Select All, for instance, stays off until a search finds rows or a market watch sends some.
    for (UINT id : {UINT{kOptionTypeCombo}, UINT{kSelectAll}, UINT{kClearAll}, UINT{kSetToMW}, UINT{kExpiryEdit},
                    UINT{kSymbolEdit}, UINT{kSeriesEdit}})
        Enable(id, false);
}

// Does nothing unless the derivatives segment is chosen, so the combos keep their content for
// other values of m_nSegment.
void CSecurityList::FillContractSelection() {
    if (m_nSegment != 1) return;
    FillMarketCombo(0, 2);
    FillInstrumentComboEx(kFillAll | kFill201To1000 | kFillAbove1000);
    FillOptionTypeCombo(kFillNoSelection);
    HWND e = Ctl(kEligibility);
    ::SendMessage(e, CB_RESETCONTENT, 0, 0);
    // OnSearch compares the chosen text with these words to build its filter, and MakeRow writes
    // two of them into the rows, so a change of wording has to be made in all three places. ALL
    // has no comparison of its own there: it is what remains when neither of the others matches.
    for (const char* t : {"ALL", "ELIGIBLE", "NOT ELIGIBLE"}) ::SendMessage(e, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    ::SendMessage(e, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ALL"));
}

// Can run twice, on WM_DESTROY and again from the destructor. The pointer checks and m_bRegistered
// keep the second pass from releasing an entry that another page may have taken since.
void CSecurityList::Unregister() {
    // The market watch and the routing forget the page before its lists go.
    if (g_SecurityListPage == this) g_SecurityListPage = nullptr;
    securities::ClearPageSlot(toolslot::kSecurityListPage, this);
    // The source is reset only if it is still this page, so a page opened later keeps its own
    // registration.
    if (CMarketWatch::GetSecurityListSource() == this) CMarketWatch::SetSecurityListSource(nullptr);
    m_DropTarget.Revoke();
    if (m_bRegistered) {
        if (CAppSession* s = Session()) {
            s->g_WindowList.ReleaseEntry(kKindSecurityList, 0);
            s->g_WindowList.SetFreeFlag(kKindSecurityList, 0, 1);
        }
        m_bRegistered = false;
    }
    // Also withdraws the selected contract from CUtility, so that it does not outlive the page it
    // was chosen on.
    ClearCurrent();
    m_Contracts.clear();
    m_Portfolio.clear();
}

LRESULT CSecurityList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HOST_DATA:
            OnExchangePortfolios(wParam, lParam);
            return 0;
        case WM_SECLIST_ADD_CONTRACTS:
            // The vector belongs to the sender and is read in place, neither kept nor freed, so it
            // has to stay alive until the message has been handled. A null lParam adds nothing and
            // still answers 1.
            if (lParam) AddContracts(*reinterpret_cast<const std::vector<MWPORTFDATA>*>(lParam));
            return 1;
        case WM_DESTROY:
            // Child controls still exist while WM_DESTROY is handled. The break lets the base
            // class see the message as well.
            Unregister();
            break;
        default:
            break;
    }
    return CPropPageTemplate::WindowProc(message, wParam, lParam);
}

// Catches the shortcut keys before the focused control gets them: F1 and F2 ask for an order
// window with side 1 or 2, and F4 does the same as the Set to MW button.
BOOL CSecurityList::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_F1 || msg->wParam == VK_F2)) {
        OT_INIT_INFO info{};
        info.side = msg->wParam == VK_F1 ? 1 : 2;
        info.requestKind = kOrderEntryRequest;
        info.source = kSourceMarketWatchKind;
        // The request carries the side, the kind and the source but no contract; ReadRow hands the
        // selected contract to CUtility separately. The keystroke is used up even if no initiator
        // exists.
        if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F4) {
        OnSetToMW();
        return TRUE;
    }
    return CPropPageTemplate::PreTranslateMessage(msg);
}

BOOL CSecurityList::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The shared list buttons get the first look. Search, Select All, Clear All and Set to MW have
    // no case in the switch below.
    if (OnListButton(wParam)) return TRUE;
    if (code == BN_CLICKED) {
        switch (id) {
            case kMove: OnMove(false); return TRUE;
            case kMoveAll: OnMove(true); return TRUE;
            case kRemove: OnRemove(); return TRUE;
            case kRemoveAll: OnRemoveAll(); return TRUE;
            case kSave: OnSave(); return TRUE;
            case kDelete: OnDelete(); return TRUE;
            case kPortfolioSetToMW: OnPortfolioSetToMW(); return TRUE;
            case kPrint: Print(kContractList); return TRUE;
            case kPortfolioPrint: Print(kPortfolioList); return TRUE;
            default: break;
        }
    }
    if (id == kPortfolioCombo && code == CBN_SELCHANGE) {
        OnPortfolioSelect();
        return TRUE;
    }
    if (id == kPortfolioCombo && code == CBN_EDITUPDATE) {
        OnPortfolioTyped();
        return TRUE;
    }
    if (id == kInstrumentCombo && code == CBN_SELCHANGE) {
        // The old symbol, series and found rows belong to the previous instrument, so they go
        // before OnInstrumentChange adapts the fields to the new one. The status line is blanked
        // last, which also removes any text set on the way.
        for (UINT f : {UINT{kSymbolEdit}, UINT{kSeriesEdit}}) ::SetWindowText(Ctl(f), "");
        ClearContractList();
        OnInstrumentChange();
        SetStatus("");
        return TRUE;
    }
    if (id == kMarketCombo && code == CBN_SELCHANGE) {
        ClearContractList();
        OnMarketChange();
        SetStatus("");
        return TRUE;
    }
    return CPropPageTemplate::OnCommand(wParam, lParam);
}

BOOL CSecurityList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (OnListNotify(lParam)) return TRUE;
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // Dragging starts from the contract list alone, while a click on a heading sorts either list.
    if (hdr && hdr->idFrom == kContractList && hdr->code == LVN_BEGINDRAG) {
        OnBeginDrag();
        return TRUE;
    }
    if (hdr && hdr->code == LVN_COLUMNCLICK && (hdr->idFrom == kContractList || hdr->idFrom == kPortfolioList)) {
        SortList(static_cast<UINT>(hdr->idFrom), reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
        return TRUE;
    }
    return CPropPageTemplate::OnNotify(wParam, lParam, result);
}

// ---- Rows -------------------------------------------------------------------------------------

SecListRow CSecurityList::MakeRow(const ldb_security_info& c, int marketIndex, bool eligibility) {
    // Turns a contract record into display texts. marketIndex counts from 0 and also indexes
    // market_state, whereas the book type letter is looked up by a code that counts from 1, hence
    // the + 1.
    SecListRow row;
    row.item = {c.token, static_cast<int16_t>(marketIndex)};
    row.texts[0] = CUtility::GetBookTypeLetter(marketIndex + 1);
    row.texts[1] = FieldText(c.instrument_name, sizeof c.instrument_name);
    row.texts[2] = FieldText(c.symbol, sizeof c.symbol);
    const std::string series = FieldText(c.series, sizeof c.series);
    // XX marks a contract without a series and is shown as an empty cell; the option type below is
    // treated the same way.
    row.texts[3] = series == "XX" ? "" : series;
    // An expiry of -1 means the contract has none, and the cell stays empty. The strike price uses
    // the same mark.
    if (c.expiry_date != -1) {
        char date[12] = {};
        CUtility::ExchTimeToDateTimeText(c.expiry_date, date, nullptr);
        row.texts[4] = date;
    }
    if (c.strike_price != -1) {
        CAppSession* s = GetAppSession();
        const int decimals = s ? s->GetUtility().GetPriceDecimals(Trim(row.texts[2])) : 7;
        char strike[32] = {};
        // Strike prices are stored as whole ten-millionths: 1255000000 / 10000000.0 gives 125.5.
        // The number of decimals depends on the symbol, or is 7 without a session.
        FormatFloat(strike, sizeof strike, c.strike_price / 10000000.0, 3, decimals, 1);
        row.texts[5] = strike;
    }
    const std::string option = FieldText(c.option_type, 3);
    row.texts[6] = option == "XX" ? "" : option;
    row.texts[7] = FieldText(c.contract_name, sizeof c.contract_name);
    if (eligibility) {
        // Any byte other than '1' or '0' leaves the cell empty. AddContracts passes false for
        // eligibility because its rows come without this state.
        const char e = c.market_state[marketIndex].eligibility;
        row.texts[8] = e == '1' ? "ELIGIBLE" : e == '0' ? "NOT ELIGIBLE" : "";
    }
    return row;
}

// Rebuilds the whole control from the vector, so row i of the control is element i of the vector.
// Selection handling depends on that match, so every change to m_Contracts has to be followed by a
// Render. The rebuild drops the user's selection.
void CSecurityList::Render(UINT listId) {
    HWND h = Ctl(listId);
    if (!h) return;
    CListCtrl list;
    list.Attach(h);
    list.DeleteAllItems();
    const auto& rows = Rows(listId);
    const int columns = listId == kContractList ? 9 : 7;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int at = list.InsertItem(static_cast<int>(i), rows[i].texts[0].c_str());
        for (int c = 1; c < columns; ++c) list.SetItemText(at, c, rows[i].texts[static_cast<size_t>(c)].c_str());
        list.SetItemData(at, static_cast<DWORD_PTR>(rows[i].item.token));
    }
    // The wrapper only borrows the control. Detaching it first keeps its destructor away from the
    // real list window.
    list.Detach();
}

void CSecurityList::SelectAll(UINT listId, bool on) {
    HWND h = Ctl(listId);
    if (!h) return;
    CListCtrl list;
    list.Attach(h);
    // The mask confines the change to the selected bit, so the focused row stays where it is.
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, on ? LVIS_SELECTED : 0, LVIS_SELECTED);
    list.Detach();
}

// Resets the page's copy and the one in CUtility together, so the two do not disagree about what
// is selected.
void CSecurityList::ClearCurrent() {
    m_Current = SECLIST_ROW{};
    CUtility::SetSelectedContract(nullptr, 0);
}

// Makes a row the current contract, reading the record afresh from the database. Both selection
// handlers call ClearCurrent first, so after a failed read no contract is current rather than the
// previous one.
void CSecurityList::ReadRow(const SecListRow& row) {
    CKorvexDB* db = Db();
    ldb_security_info c{};
    if (!db || db->GetSecInfo(row.item.token, &c) != 0) return;  // the row keeps what it held
    m_Current = SECLIST_ROW{};
    m_Current.token = c.token;
    std::snprintf(m_Current.market, sizeof m_Current.market, "%s",
                  CUtility::GetBookTypeLetter(row.item.market_index + 1).c_str());
    // m_Current was zeroed just above, and the copy stops one byte short of the field, so the text
    // keeps its terminating zero.
    std::memcpy(m_Current.instrument, c.instrument_name, sizeof m_Current.instrument - 1);
    std::memcpy(m_Current.symbol, c.symbol, sizeof c.symbol - 1);
    std::memcpy(m_Current.series, c.series, 2);
    // A missing expiry or strike is passed on as the text -1, although the row itself shows an
    // empty cell for it.
    std::snprintf(m_Current.expiry, sizeof m_Current.expiry, "%s", c.expiry_date == -1 ? "-1" : row.texts[4].c_str());
    std::snprintf(m_Current.strike, sizeof m_Current.strike, "%s", c.strike_price == -1 ? "-1" : row.texts[5].c_str());
    std::memcpy(m_Current.option_type, c.option_type, 2);
    CUtility::SetSelectedContract(&m_Current, sizeof m_Current);
}

// ---- The contract list's selection ------------------------------------------------------------

void CSecurityList::ClearContractList() {
    // The vector is emptied before Render so that the control follows it. The buttons switched off
    // below all need rows to work on.
    m_Contracts.clear();
    Render(kContractList);
    for (UINT id : {kPrint, kSelectAll, kClearAll, kSetToMW}) Enable(id, false);
}

// Only a real click wipes the status line; other changes of selection leave the message readable.
void CSecurityList::OnListClick(bool click) {
    if (click) SetStatus("");
    OnListSelection();
}

void CSecurityList::OnListSelection() {
    const std::vector<int> sel = Selected(kContractList);
    const std::string name = Trim(Text(kPortfolioCombo, 20));
    ClearCurrent();
    if (!sel.empty()) {
        Enable(kClearAll, true);
        Enable(kSetToMW, true);
        // A name of one character does not count as a portfolio here, so the portfolio buttons are
        // left as they are.
        if (name.size() > 1) {
            EnablePortfolioButtons(true);
            // Has to follow EnablePortfolioButtons(true), which would otherwise turn the edit
            // buttons back on for a portfolio the exchange defines.
            if (IsExchangeDefined(name)) EnableEditButtons(false);
        }
        // With several rows selected, the first one becomes the current contract. The bounds check
        // covers a control that is momentarily out of step with the vector.
        if (static_cast<size_t>(sel[0]) < m_Contracts.size()) ReadRow(m_Contracts[static_cast<size_t>(sel[0])]);
    } else {
        Enable(kClearAll, false);
        Enable(kSetToMW, false);
        ldb_portf_info header{};
        // Exists answers 0 when the portfolio is found and fills the header. Move All needs no
        // selection, so it stays available for a stored portfolio unless its kind is 'E'.
        if (!name.empty() && Exists(name, header) == 0 && header.kind != 'E') Enable(kMoveAll, true);
    }
}

void CSecurityList::OnSelectAll() {
    if (HWND h = Ctl(kContractList)) ::SetFocus(h);
    SelectAll(kContractList, true);
    ClearCurrent();
    if (!m_Contracts.empty()) {
        Enable(kClearAll, true);
        Enable(kSetToMW, true);
        ReadRow(m_Contracts.front());
    } else {
        Enable(kClearAll, false);
        // Turns the whole group off first; Move All is then switched back on alone if the name in
        // the box can be edited.
        EnablePortfolioButtons(false);
        const std::string name = Trim(Text(kPortfolioCombo, 20));
        if (name.size() > 1 && !IsExchangeDefined(name)) Enable(kMoveAll, true);
    }
}

void CSecurityList::OnClearAll() {
    SelectAll(kContractList, false);
    Enable(kClearAll, false);
    Enable(kSetToMW, false);
    // Clear All has just been disabled, so the focus moves to Select All instead of staying on a
    // button that can no longer take keys.
    if (HWND h = Ctl(kSelectAll)) ::SetFocus(h);
}

void CSecurityList::OnSetToMW() {
    SetStatus("");
    if (Selected(kContractList).empty()) {
        SetStatus(seclist::kNoSecuritiesSelected);
        return;
    }
    // The message carries no rows; GetItems offers the selection to the market watch. It is
    // posted, so the selection is read later, when the watch gets to it. If no market watch is
    // visible, nothing happens.
    if (CWnd* watch = securities::FirstVisibleMarketWatch()) watch->PostMessage(WM_MW_ADD_SELECTED, 0, 0);
}

// The flag chooses the list as well as the extent: true gives the selected rows of the contract
// list, false gives every row of the portfolio, selected or not.
std::vector<CSecurityListSource::Item> CSecurityList::GetItems(bool selectedOnly) {
    std::vector<CSecurityListSource::Item> out;
    if (selectedOnly) {
        for (int i : Selected(kContractList))
            if (static_cast<size_t>(i) < m_Contracts.size()) {
                const SECLIST_ITEM& it = m_Contracts[static_cast<size_t>(i)].item;
                out.push_back({it.token, it.market_index});
            }
    } else {
        for (const SecListRow& r : m_Portfolio) out.push_back({r.item.token, r.item.market_index});
    }
    return out;
}

bool CSecurityList::CheckBatchCancel() {
    // The dealer stops a long batch with the sheet's Cancel or its close box.
    CWnd* sheet = GetParent();
    // A missing or destroyed sheet counts as a cancel, so a batch does not run on without its
    // window.
    if (!sheet || !::IsWindow(sheet->GetSafeHwnd())) return true;
    HWND cancel = ::GetDlgItem(sheet->GetSafeHwnd(), IDCANCEL);
    MSG msg{};
    // Takes at most one message per call, so a long batch has to call this repeatedly. An empty
    // queue means carry on.
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    const bool click = cancel && msg.hwnd == cancel && (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP);
    const bool close = msg.hwnd == sheet->GetSafeHwnd() &&
                       (msg.message == WM_CLOSE || (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE));
    // Painting is let through so that windows redraw during the batch, and the cancel messages so
    // that the sheet can act on them. Other input taken from the queue is not passed on.
    if (click || close || msg.message == WM_PAINT) ::DispatchMessage(&msg);
    return click || close;
}

// ---- Sorting ----------------------------------------------------------------------------------

void CSecurityList::SortList(UINT listId, int column) {
    auto& rows = Rows(listId);
    // Tested before anything is read or rebuilt, so the selection survives a click on this heading
    // too.
    if (column == 8) return;  // the eligibility column keeps the order
    CKorvexDB* db = Db();
    struct Keyed {
        SecListRow row;
        bool read;
        ldb_security_info c;
    };
    std::vector<Keyed> keyed;
    for (auto& r : rows) {
        Keyed k{r, false, {}};
        // Each record is read once here, not in every comparison. The sort can then use the stored
        // values instead of the displayed texts, so that expiry dates, for example, order by time.
        k.read = db && db->GetSecurityInfoByToken(r.item.token, &k.c) == 0;
        keyed.push_back(std::move(k));
    }
    auto compare = [column](const Keyed& a, const Keyed& b) -> int {
        if (!a.read || !b.read) return 0;
        auto text = [](const std::string& x, const std::string& y) { return strcasecmp(x.c_str(), y.c_str()); };
        auto number = [](int32_t x, int32_t y) {
            // A value of -1 (none) counts as 0. The difference is taken in 64 bits because
            // 2147483647 minus -2 would not fit in 32.
            const int64_t d = int64_t{x == -1 ? 0 : x} - int64_t{y == -1 ? 0 : y};
            return d < 0 ? -1 : d > 0 ? 1 : 0;
        };
        switch (column) {
            case 0:
                return text(CUtility::GetBookTypeLetter(a.row.item.market_index + 1),
                            CUtility::GetBookTypeLetter(b.row.item.market_index + 1));
            case 1: return text(FieldText(a.c.instrument_name, 7), FieldText(b.c.instrument_name, 7));
            case 2: return text(FieldText(a.c.symbol, 11), FieldText(b.c.symbol, 11));
            case 3: return text(FieldText(a.c.series, 3), FieldText(b.c.series, 3));
            case 4: return number(a.c.expiry_date, b.c.expiry_date);
            case 5: return number(a.c.strike_price, b.c.strike_price);
            case 6: return text(FieldText(a.c.option_type, 3), FieldText(b.c.option_type, 3));
            case 7: return text(FieldText(a.c.contract_name, 26), FieldText(b.c.contract_name, 26));
            default: return 0;
        }
    };
    // Equal rows keep their earlier order, so sorting by expiry and then by symbol leaves each
    // symbol's contracts in order of expiry. The direction is always ascending; a second click
    // does not reverse it.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) { return compare(a, b) < 0; });
    rows.clear();
    for (auto& k : keyed) rows.push_back(std::move(k.row));
    Render(listId);
}

// ---- Search -----------------------------------------------------------------------------------

void CSecurityList::OnSearch() {
    // Reads the fields, queries the database and turns the matches into rows. The old result is
    // dropped first, so a search that fails or finds nothing leaves an empty list.
    SetStatus("");
    ClearContractList();
    const std::string key = Trim(Text(kPortfolioCombo, 20));
    if (!key.empty() && IsExchangeDefined(key)) EnableEditButtons(false);
    Enable(kClearAll, false);
    SetStatus(seclist::kPleaseWait);
    CKorvexDB* db = Db();
    CAppSession* s = Session();
    const int m = CAppSession::GetBookTypeIndex(Text(kMarketCombo, 20));
    const std::string e = Text(kEligibility, 20);
    // '1' and '0' are the values stored in market_state; '2' is not looked for in the record but
    // means that any eligibility will do.
    const char eligibility = strcasecmp(e.c_str(), "ELIGIBLE") == 0 ? '1' : strcasecmp(e.c_str(), "NOT ELIGIBLE") == 0 ? '0' : '2';
    const std::string name = Text(kSecurityName, 25);
    const std::string instrument = Text(kInstrumentCombo, 6);
    const bool all = instrument == "ALL";
    SecurityList list;
    int result = -1;
    if (db) {
        if (all) {
            result = name.empty() ? db->GetMultipleSecurity(CONTRACT_DESC{}, list) : db->GetMultipleSecurity(name.c_str(), list);
        } else {
            CONTRACT_DESC d{};
            std::memcpy(d.instrument_name, instrument.data(), std::min<size_t>(instrument.size(), 6));
            const int16_t type = GetSelectedInstrumentType();
            // The instrument type decides which fields count: 150 falls in group 1 (series), 500
            // in group 2 (expiry), 1500 in group 3 (expiry, strike and option type). A negative
            // type gives group 0, which searches by instrument alone.
            const int group = type < 0 ? 0 : type <= 200 ? 1 : type <= 1000 ? 2 : 3;
            const std::string symbol = Text(kSymbolEdit, 10);
            auto expiry = [&] {
                const std::string text = Text(kExpiryEdit, 11);
                // An empty date gives -1. Otherwise the text is converted and given the expiry
                // time of day, so that it can be compared with stored expiries.
                if (text.empty()) return int32_t{-1};
                int16_t dp[3] = {}, tp[3] = {};
                return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(dp, text.c_str(), tp, nullptr));
            };
            if (group >= 1) std::memcpy(d.symbol, symbol.data(), symbol.size());
            if (group == 1) {
                const std::string series = Text(kSeriesEdit, 2);
                std::memcpy(d.series, series.data(), series.size());
                // Fields that do not apply to the group get the same marks MakeRow reads as
                // absent: -1 for numbers and XX for texts.
                d.expiry_date = -1;
                d.strike_price = -1;
                std::memcpy(d.option_type, "XX", 2);
            } else if (group >= 2) {
                d.expiry_date = expiry();
                std::memcpy(d.series, "XX", 2);
                d.strike_price = -1;
                std::memcpy(d.option_type, "XX", 2);
                if (group == 3) {
                    std::string strike = Text(kStrikeEdit, 11);
                    if (!strike.empty()) {
                        // The typed price becomes a whole number with implied decimals, the form
                        // in which strike_price is held. An empty box leaves the -1 set above.
                        CUtility::ToImpliedDecimalText(strike);
                        d.strike_price = static_cast<int32_t>(std::strtol(strike.c_str(), nullptr, 10));
                    }
                    const std::string option = Text(kOptionTypeCombo, 2);
                    // With no option type chosen, two spaces replace the XX set above, which marks
                    // a contract that has no option type.
                    std::memcpy(d.option_type, option.empty() ? "  " : option.c_str(), 2);
                }
            }
            result = name.empty() ? db->GetMultipleSecBySelection(d, list)
                                  : db->GetMultipleSecBySelection(name.c_str(), d, list);
            // A failed query may have added some contracts already; they are thrown away so that a
            // partial result is not shown as complete.
            if (result != 0) list.clear();
        }
    }
    (void)s;
    for (const auto& c : list) {
        if (c->token >= 1 && c->token <= 1000) continue;
        if (all && c->token > 1000 && m != 1) continue;
        for (int j = 0; j < 3; ++j) {
            const char byte = c->market_state[j].eligibility;
            if ((c->token > 1000 || m == 0 || m == j + 1) && (eligibility == '2' || eligibility == byte))
                m_Contracts.push_back(MakeRow(*c, j, true));
            // A token above 1000 yields at most one row, for market index 0. The loop ends here
            // even if the eligibility did not match, so a contract marked '1' gives no row in a
            // search for '0'.
            if (c->token > 1000) break;
        }
    }
    Render(kContractList);
    if (!m_Contracts.empty()) {
        ClearCurrent();
        Enable(kPrint, true);
        Enable(kSelectAll, true);
    }
    if (HWND h = Ctl(kContractList)) ::SetFocus(h);
    SetStatus("");
    // Replaces the wait message with the number of rows, not of contracts, since the loop above
    // may add several rows for one contract.
    char text[64];
    std::snprintf(text, sizeof text, seclist::kRecordsFound, static_cast<long>(m_Contracts.size()));
    SetStatus(m_Contracts.empty() ? seclist::kNoRecordsFound : text);
}

// ---- From a market watch ----------------------------------------------------------------------

void CSecurityList::AddContracts(const std::vector<MWPORTFDATA>& list) {
    // The position advances with each insert, so new rows go on top in the order they were sent: A
    // and B added to X and Y give A, B, X, Y. Contracts already listed are not looked for and
    // appear again.
    size_t at = 0;
    for (const MWPORTFDATA& d : list) {
        ldb_security_info c{};
        c.token = d.token;
        // The records come from the sender, without a database read. Each copy takes the size of
        // the source field, so the target field must be at least as large.
        std::memcpy(c.instrument_name, d.instrument, sizeof d.instrument);
        std::memcpy(c.symbol, d.symbol, sizeof d.symbol);
        std::memcpy(c.series, d.series, sizeof d.series);
        c.expiry_date = d.expiry;
        c.strike_price = d.strike;
        std::memcpy(c.option_type, d.option_type, sizeof d.option_type);
        std::memcpy(c.contract_name, d.security_name, sizeof d.security_name);
        const int type = CUtility::BookTypeLetterToCode(FieldText(d.market_letter, sizeof d.market_letter));
        // Codes 1 to 3 become market indexes 0 to 2; an unknown letter falls back to 0, which
        // keeps the index within the range MakeRow expects.
        SecListRow row = MakeRow(c, type >= 1 && type <= 3 ? type - 1 : 0, false);
        m_Contracts.insert(m_Contracts.begin() + static_cast<std::ptrdiff_t>(at++), row);
    }
    Render(kContractList);
    Enable(kSelectAll, true);
}

// ---- Printing ---------------------------------------------------------------------------------

void CSecurityList::Print(UINT listId) {
    CSecListPrintTarget* target = GetSecListPrintTarget();
    if (!target || target->IsPrinting()) return;  // another job holds the print view
    const auto& rows = Rows(listId);
    if (rows.empty()) {
        SetStatus(seclist::kNoDataToPrint);
        return;
    }
    // Prints the rows held in the vector, whole and in their current sort order, whatever is
    // selected.
    target->PrintPreview(listId == kContractList ? seclist::ContractListLines(rows)
                                                 : seclist::PortfolioListLines(rows, Text(kPortfolioCombo, 20)));
}

// ---- Dragging -----------------------------------------------------------------------------------

std::string CSecurityList::DragKindText() { return std::to_string(kKindSecurityList | kKindMarketWatch); }

void CSecurityList::OnBeginDrag() {
    // The drop window and the accepted kind are set again before every drag, so they match the
    // list control as it is now.
    m_DropTarget.m_pDropWnd = CWnd::FromHandle(Ctl(kPortfolioList));
    m_DropTarget.m_nKindMask = kKindSecurityList;
    if (HWND h = Ctl(kContractList)) ::SetFocus(h);
    // A drag that returns false ends here and moves nothing.
    if (!securities::RunKindTextDrag(DragKindText(), DragLines())) return;
    POINT at{};
    ::GetCursorPos(&at);
    // The cursor position after the drag decides whether the rows were dropped on this page's own
    // portfolio list.
    OnDragEnded(at);
}

// Supplies the text for the drag image only; the move itself works from the selection, not from
// these lines.
std::vector<std::string> CSecurityList::DragLines() const {
    std::vector<std::vector<std::string>> rows;
    for (int i : Selected(kContractList))
        if (static_cast<size_t>(i) < m_Contracts.size()) {
            const auto& t = m_Contracts[static_cast<size_t>(i)].texts;
            rows.emplace_back(t.begin(), t.end());
        }
    return securities::DragImageLines(rows);
}

void CSecurityList::OnDragEnded(POINT screen) {
    HWND list = Ctl(kPortfolioList);
    RECT r{};
    if (!list || !::GetWindowRect(list, &r)) return;
    // The right and bottom edges lie outside the list, as usual for a RECT: with left 100 and
    // right 300, x = 299 is a hit and 300 is not.
    const bool over = screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom;
    // Follows the state of the Move button, so a drop cannot change a portfolio when the button
    // itself would refuse.
    if (over && ::IsWindowEnabled(Ctl(kMove))) OnMove(false);
}
