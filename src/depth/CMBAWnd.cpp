// The market by aggregate window: creation, the inputs and their pick lists,
// showing for a contract, the checks and the sending of an inquiry, the
// framework hooks and the saved state.
#include "depth/CMBAWnd.h"
#include "depth/DepthWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/CAppSession.h"
#include "common/ContractSelection.h"
#include "common/FieldText.h"
#include "common/OrderEntrySettings.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "depth/TextIds.h"
#include "inquiry/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/LdbHost.h"
#include "localdb/records/ClientTypes.h"
#include "localdb/records/CommonRecords.h"
#include "orderentry/TextIds.h"
#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"

// Lets the user pick a contract and an aggregate view, sends the inquiry and keeps the window's
// inputs, grids and saved settings in step with it. ShowView fills the inputs from the current
// selection and sends a first inquiry. SendInquiry checks the inputs, looks the contract up in the
// local database, hands the request to the calculator and publishes the keys by which incoming
// data is matched to this window. A changed pick list goes through OnArrowKey, which empties the
// grids and drops the contract until the next inquiry. A failed check leaves its message and
// control in m_Pending for ShowPendingError.
IMPLEMENT_DYNCREATE(CMBAWnd, CMDIChildView)

BEGIN_MESSAGE_MAP(CMBAWnd, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_WM_TIMER()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr const char* kTitle = "Market By Aggregate";
constexpr int kFirstOption = 1001;  // instrument codes from here on are options
// Codes below this are left out of the instrument list.
constexpr int kFirstDerivative = 201;
constexpr int kCentre = 6;

// The name is kept in mixed case for the title; the pick list gets it in upper case.
struct VIEW_ENTRY {
    int view;
    const char* name;
};
// The list's order; its item data is the view.
constexpr VIEW_ENTRY kViewList[] = {
    {CMBA::kBestFivePrices, "Best Five Prices"},  {CMBA::kStdCumQty, "Std Cum Qty"},
    {CMBA::kStdCumValue, "Std Cum Value"},        {CMBA::kUserCumQty, "User Defined Cum Qty"},
    {CMBA::kUserCumValue, "User Defined Cum Value"}, {CMBA::kUserWap, "User Defined WAP"},
};

std::string Upper(std::string t) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

using depth::Db;

using depth::Put;

// Gives -1 for an empty name, an unknown instrument or no open database. As -1 is below
// kFirstOption, callers that only compare with that limit treat an unknown instrument like a
// future.
int InstrumentCode(const std::string& name) {
    CKorvexDB* db = Db();
    ldb_instrument_info info{};
    if (!db || name.empty() || db->ValidateInstrument(name.c_str(), &info) != 0) return -1;
    if (db->GetInstrumentInfo(name.c_str(), &info) != 0) return -1;
    return info.instrument_id;
}

}  // namespace

CMBAWnd::CMBAWnd() : m_Colours(MBAColours()) {
    ForwardMenuCommands(kCmdConfig, kCmdHeader, [this](UINT id) { OnMenuCommand(id); });
    m_nWindowKind = kKindMBAWnd;
    // Both lists get their full length, filled with null, before any control exists. The text and
    // enabling helpers below test for null, so they do nothing on a control that has not been
    // created.
    m_Controls.assign(kControlCount, nullptr);
    m_Labels.assign(kLabelCount, nullptr);
    PublishKeys();
}

CMBAWnd::~CMBAWnd() {
    // The brush belongs to the window: OnCtlColor hands out its handle, so it has to live until
    // the next one replaces it or the window goes.
    delete m_pCtlBrush;
    m_pCtlBrush = nullptr;
}

float CMBAWnd::XFactor() const { return depth::ScreenFactorX(); }

void CMBAWnd::PublishKeys() {
    // The relay matches the token and the view's broadcast: 1 takes 7208, 2 7215, 3 7216.
    m_Keys.token.store(m_Calc.Token());
    // To be called after every change of m_nView or of the calculator's contract, or the published
    // keys go on describing the earlier inquiry. Views 4 to 6, and -1 for no view, publish mode 0,
    // so no broadcast is taken for them.
    m_Keys.second_key.store(m_Calc.BookType());
    m_Keys.mode.store(m_nView >= CMBA::kBestFivePrices && m_nView <= CMBA::kStdCumValue ? m_nView : 0);
}

// ---- Creation -----------------------------------------------------------------------------------

int CMBAWnd::OnCreate(LPCREATESTRUCT cs) {
    // A failure of the base class stops creation before any child window or timer exists.
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    CreateInputs();
    CreateGrids();
    SetTimer(kAgeTimer, kAgePeriodMs, nullptr);
    return 0;
}

void CMBAWnd::CreateInputs() {
    // Only horizontal positions are scaled. With a factor of 1.25 a right edge of 110 becomes 137,
    // the fraction dropped, while tops and heights stay in pixels.
    const float X = XFactor();
    auto x = [X](int v) { return static_cast<int>(v * X); };
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const COLORREF back = m_Colours.background;
    CreateLabelCtrl("MARKET BY AGGREGATE", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(0, 0, width, 21), this, 0,
                    m_Colours.text, back, kLabelCaption);
    struct Input {
        int control, label;
        const char* caption;
        int left, right;  // times X
        int top;
        int kind;
        const char* initial;
        int limit;
        bool enabled;
    };
    const Input inputs[] = {
        {kInstrument, 0, "Instrument", 10, 110, 22, CGEdit::kPickList, "", 0, true},
        {kSymbol, 1, "Symbol", 120, 240, 22, CGEdit::kFree, "SYMBOL", 10, true},
        {kExpiry, 2, "Expiry", 250, 360, 22, CGEdit::kDate, "DDMMMYYYY", 0, true},
        {kStrike, 3, "Strike", 370, 470, 22, CGEdit::kFixedPrice, "", 11, false},
        {kOptionType, 4, "Opt.", 480, 530, 22, CGEdit::kPickList, "", 0, false},
        {kViews, 6, "MBA Views", 10, 210, 58, CGEdit::kPickList, "", 0, true},
        {kSide, 11, "Buy/Sell", 220, 290, 58, CGEdit::kPickList, "", 0, false},
        {kCumQty, 7, "Cum Qty", 300, 400, 58, CGEdit::kDigits, "", 9, false},
        {kCumValue, 8, "Cum Value", 410, 510, 58, CGEdit::kDigits, "", 10, false},
        {kWap, 9, "WAP", 520, 620, 58, CGEdit::kPrice, "", 0, false},
    };
    // Each caption takes the 15 pixels from the row's top and its edit box runs from 16 to 34
    // below it, so the row at 22 has boxes from 38 to 56. A limit of 0 leaves the control's own
    // length limit in place.
    for (const Input& in : inputs) {
        CreateLabelCtrl(in.caption, WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(x(in.left), in.top, x(in.right), in.top + 15),
                        this, 0, m_Colours.label_text, back, in.label);
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_UPPERCASE | (in.enabled ? 0 : WS_DISABLED);
        CreateEditCtrl(in.initial, style, CRect(x(in.left), in.top + 16, x(in.right), in.top + 34), this, in.control,
                       static_cast<uint32_t>(in.kind), 1);
        if (in.limit > 0) LimitCtrlText(in.control, in.limit);
        if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(in.control))) e->SetKeepTab(TRUE);
    }
    // Instruments of the derivatives segment only.
    if (CKorvexDB* db = Db()) {
        std::vector<std::unique_ptr<ldb_instrument_info>> list;
        db->GetAllInstruments(list);
        for (const auto& i : list)
            if (i && i->instrument_id >= kFirstDerivative) {
                // The name is measured within its field, since a name that fills the field may
                // have no terminator.
                const std::string name(i->instrument_name, strnlen(i->instrument_name, sizeof i->instrument_name));
                AddCtrlListItem(kInstrument, name.c_str(), static_cast<UINT>(i->instrument_id));
            }
    }
    SetCtrlListWrap(kInstrument, TRUE);
    const char* options[] = {"CA", "PA", "CE", "PE"};
    // The item data is the position in this array: InstrumentChanged selects "CE" with data 2 and
    // depends on this order.
    for (UINT k = 0; k < 4; ++k) AddCtrlListItem(kOptionType, options[k], k);
    SetCtrlListWrap(kOptionType, TRUE);
    // The upper-case names are what the list is searched by: ShowView selects "BEST FIVE PRICES"
    // in exactly this form.
    for (const VIEW_ENTRY& v : kViewList) AddCtrlListItem(kViews, Upper(v.name).c_str(), static_cast<UINT>(v.view));
    AddCtrlListItem(kSide, "BUY", 1);
    AddCtrlListItem(kSide, "SELL", 2);
    SetCtrlListWrap(kSide, TRUE);
    // Created without WS_VISIBLE, so it stays hidden until ShowHint shows it.
    CreateLabelCtrl("Press Enter for Enquiry.", WS_CHILD | SS_LEFT, CRect(x(630), 74, x(800), 90), this, 0,
                    m_Colours.label_text, back, kLabelHint);
    // Between the bottom of the second row of boxes (58 + 34 = 92) and the top of the grids (100).
    m_nSeparatorY = 96;
}

void CMBAWnd::CreateGrids() {
    CRect client;
    GetClientRect(&client);
    // Sized for the whole screen even if the window is narrower at creation. At a width of 1920
    // each half is 952 wide: the buy grid spans 4 to 956 and the sell grid 964 to 1916.
    const int width = std::max<int>(client.Width(), ::GetSystemMetrics(SM_CXSCREEN));
    const int half = width / 2 - 8;
    CFont* font = ui::Services().GetAppFont(3);
    const DWORD ws = WS_CHILD | WS_VISIBLE | WS_BORDER;
    m_pBuy = std::make_unique<CGridCtrl>(CRect(4, 100, 4 + half, 180), this, kIdBuyGrid, ws, kMbaRows, 5, font,
                                         m_Colours.text, m_Colours.background, m_Colours.text, m_Colours.background,
                                         "", 16844735u);
    m_pSell = std::make_unique<CGridCtrl>(CRect(width / 2 + 4, 100, width / 2 + 4 + half, 180), this, kIdSellGrid, ws,
                                          kMbaRows, 5, font, m_Colours.text, m_Colours.background, m_Colours.text,
                                          m_Colours.background, "", 16844735u);
    // The sell columns mirror the buy columns, so the two price columns meet in the middle. Code
    // that fills these cells has to follow the same two orders.
    const char* buyTitles[] = {"Impact Cost %", "Buy Total Value", "Buy WAP", "Cum Buy Qty at WAP", "Buy Price"};
    const char* sellTitles[] = {"Sell Price", "Cum Sell Qty at WAP", "Sell WAP", "Sell Total Value", "Impact Cost %"};
    // Both grids are created before this loop because InitGridColours also runs ApplyPalettes,
    // which goes over the pair.
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()}) {
        InitGridColours(*g);
        const bool buy = g == m_pBuy.get();
        for (int c = 0; c < 5; ++c) {
            g->SetColumnTitle(c, buy ? buyTitles[c] : sellTitles[c]);
            g->SetColumnWidth(c, 100);
            for (int r = 0; r < kMbaRows; ++r) g->SetCellAlignment(r, c, kCentre);
        }
        depth::ShowGridLines(*g, m_bGridLines != 0);
        g->SelectRow(-1);
    }
    const float X = XFactor();
    auto x = [X](int v) { return static_cast<int>(v * X); };
    CreateLabelCtrl("", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(0, 182, width, 197), this, 0, m_Colours.status_text,
                    m_Colours.status_back, kLabelStatus);
    CreateLabelCtrl("", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(x(200), 199, width - x(200), 214), this, 0,
                    m_Colours.text, m_Colours.background, kLabelTitle);
    CreateLabelCtrl("MID PRICE", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(x(10), 199, x(80), 214), this, 0,
                    m_Colours.text, m_Colours.background, kLabelMid);
    // Underscores stand in until the first inquiry or clearing replaces them with a blank.
    CreateLabelCtrl("_________", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(x(85), 199, x(190), 214), this, 0,
                    m_Colours.text, m_Colours.background, kLabelMidValue);
}

void CMBAWnd::InitGridColours(CGridCtrl& grid) {
    // Makes the grid report clicks, double clicks and key presses.
    grid.SetStyleBit(CGridCtrl::kNotifyLDown | CGridCtrl::kNotifyRDown | CGridCtrl::kNotifyLDbl |
                         CGridCtrl::kNotifyRDbl | CGridCtrl::kNotifyKeyDown,
                     TRUE);
    grid.SetPaletteEntry(m_Colours.text, m_Colours.background, 0);
    grid.SetSelTextColour(m_Colours.selected_text);
    grid.SetSelBackColour(m_Colours.selected_back);
    ApplyPalettes();
}

void CMBAWnd::ApplyPalettes() {
    const bool on = m_bHighlight != 0;
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()}) {
        // Passes over a grid that has not been created yet.
        if (!g) continue;
        depth::ApplyChangePalette(*g, {m_Colours.text, m_Colours.background, m_Colours.down_text, m_Colours.down_back,
                                       m_Colours.up_text, m_Colours.up_back},
                                  on, depth::PaletteOff::kNormal);
    }
}

void CMBAWnd::OnDestroy() {
    // The timer stops first, and the contract is dropped and the empty keys published before the
    // grids are destroyed, so the keys stop naming a contract while there is still something to
    // draw on. The base class comes last.
    KillTimer(kAgeTimer);
    m_Calc.ResetContract();
    m_nView = -1;
    PublishKeys();
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()})
        if (g && g->m_hWnd) g->DestroyWindow();
    CMDIChildView::OnDestroy();
}

// ---- Small helpers --------------------------------------------------------------------------------

std::string CMBAWnd::CtrlText(int control) const {
    // A missing control reads as empty text, so a check for an empty field also catches it.
    std::string t;
    if (CWnd* c = GetCtrl(control)) c->GetWindowText(t);
    return t;
}

void CMBAWnd::SetCtrlText(int control, const std::string& text) {
    if (CWnd* c = GetCtrl(control)) c->SetWindowText(text.c_str());
}

bool CMBAWnd::IsCtrlEnabled(int control) const {
    CWnd* c = GetCtrl(control);
    return c && c->IsWindowEnabled();
}

std::string CMBAWnd::LabelText(int label) const {
    std::string t;
    if (CWnd* l = GetLabel(label)) l->GetWindowText(t);
    return t;
}

void CMBAWnd::EnableCtrl(int control, bool on) {
    if (CWnd* c = GetCtrl(control)) c->EnableWindow(on ? TRUE : FALSE);
}

void CMBAWnd::FocusCtrl(int control) {
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(control))) {
        e->SetFocus();
        // Selects the whole text, so that typing replaces what was there.
        e->SetSel(0, -1);
    }
}

void CMBAWnd::SetStatus(const std::string& text) {
    if (CWnd* l = GetLabel(kLabelStatus)) l->SetWindowText(text.c_str());
}

void CMBAWnd::ShowHint(bool show) {
    if (CWnd* l = GetLabel(kLabelHint)) l->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMBAWnd::ShowPendingError() {
    // Meaningful only right after a check or SendInquiry has returned 0, since that is when
    // m_Pending describes the current failure.
    SetStatus(platform::StringText(m_Pending.text));
    FocusCtrl(m_Pending.control);
}

void CMBAWnd::ChooseListItem(int control, UINT data) {
    auto* e = dynamic_cast<CGEdit*>(GetCtrl(control));
    if (!e) return;
    // List entries are text, a line feed and the item data. For data 2 the tail is "\n2", which
    // matches "CE\n2" and leaves "CE"; the line feed keeps an entry ending in "\n12" from
    // matching.
    const std::string tail = "\n" + std::to_string(data);
    for (const std::string& entry : e->GetListEntries())
        if (entry.size() > tail.size() && entry.compare(entry.size() - tail.size(), tail.size(), tail) == 0) {
            e->SelectListItem(entry.substr(0, entry.size() - tail.size()).c_str(), data, FALSE);
            break;
        }
    // Runs even when no entry matched, so the grids are emptied and the contract dropped in that
    // case too.
    OnArrowKey(control);
}

// ---- Showing for a contract -------------------------------------------------------------------------

// The main frame's command takes the free window before it posts the request:
// the window it posted to is the one taken.
LRESULT CMBAWnd::OnViewRequest(WPARAM, LPARAM) {
    m_bViewTaken = 1;
    return ShowView(0, 0);
}

int CMBAWnd::ShowView(int, int) {
    CAppSession* session = GetAppSession();
    // Reads and clears the mark in one step, so it covers only this one showing. The session is
    // asked for a free window first in either case; a refusal counts only when the window was not
    // already taken.
    const bool taken = std::exchange(m_bViewTaken, 0) != 0;
    if (!session || (!session->TakeFreeWindow(kKindMBAWnd, 1) && !taken)) {
        AfxMessageBox(platform::StringText(kTextNoMoreTasks), MB_OK);
        return 0;
    }
    if (CMDIChild* f = GetFrame()) {
        f->ShowFrame(SW_SHOW);
        f->SetTitle(kTitle);
        f->SetWindowText(kTitle);
    }
    ShowWindow(SW_SHOW);
    ui::SelectedContract preset;
    ui::CUiServices& u = ui::Services();
    bool have = false;
    if (u.GetOptionChainSelectionFlag() == 1) {
        // Ends here without an inquiry when the option chain is flagged but yields no selection.
        // The frame is already visible by then and the inputs keep their contents.
        if (!u.GetOptionChainSelection(preset)) return 0;
        have = true;
    } else {
        // The selected row of the market watch, else the contract it last selected.
        CONTRACT_SELECTION record{};
        // A result of 0 or less means that no row is selected, and the record is then filled from
        // the last selection.
        if (CUtility::GetSelectedMarketWatchContract(record) <= 0) CUtility::GetMarketWatchSelection(record);
        preset.instrument = localdb::FieldText(record.instrument_name);
        preset.symbol = localdb::FieldText(record.symbol);
        preset.expiry = localdb::FieldText(record.expiry_date);
        preset.strike = localdb::FieldText(record.strike_price);
        preset.optionType = localdb::FieldText(record.option_type);
        have = !preset.instrument.empty();
    }
    if (!have) preset = {};
    // A future's selection carries no strike or option type ("-1", "XX").
    if (preset.strike == "-1") preset.strike.clear();
    if (preset.optionType == "XX") preset.optionType.clear();
    const std::string instrument = preset.instrument.empty() ? "FUTCUR" : preset.instrument;
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kInstrument))) e->SelectListItem(instrument.c_str(), 0, FALSE);
    // Covers a name that the list could not select: the text is put in directly so that the box is
    // not left empty.
    if (CtrlText(kInstrument).empty()) SetCtrlText(kInstrument, instrument);
    SetCtrlText(kSymbol, preset.symbol.empty() ? "SYMBOL" : preset.symbol);
    SetCtrlText(kExpiry, preset.expiry.empty() ? "DDMMMYYYY" : preset.expiry);
    EnableCtrl(kExpiry, true);
    // An unknown instrument gives -1 and takes this branch too. Clearing the strike and option
    // type matters because the boxes may still hold those of an earlier option.
    if (InstrumentCode(instrument) < kFirstOption) {
        SetCtrlText(kStrike, "");
        SetCtrlText(kOptionType, "");
        EnableCtrl(kStrike, false);
        EnableCtrl(kOptionType, false);
    } else {
        if (!preset.strike.empty()) SetCtrlText(kStrike, preset.strike);
        if (!preset.optionType.empty()) SetCtrlText(kOptionType, preset.optionType);
        EnableCtrl(kStrike, true);
        EnableCtrl(kOptionType, true);
    }
    FocusCtrl(kInstrument);
    // Picks the first view only when none is active. The value set here does not last: OnArrowKey
    // ends in ResetContract, which puts m_nView back to -1. SendInquiry reads the view from the
    // pick list and sets m_nView again.
    if (m_nView == -1) {
        if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kViews))) e->SelectListItem("BEST FIVE PRICES", 1, FALSE);
        m_nView = CMBA::kBestFivePrices;
    }
    OnArrowKey(kViews);
    if (m_pBuy) {
        m_pBuy->SelectRow(-1);
        m_pSell->SelectRow(-1);
    }
    LimitCtrlText(kCumValue, 10);
    // Has to follow the filling of the symbol box, from which it takes the decimals for the WAP
    // and strike boxes.
    SymbolChanged();
    m_bCleared = 0;
    ClearForNewInquiry();
    // A failed check is shown in the status line, but the window still counts as shown and 1 is
    // returned.
    if (!SendInquiry()) ShowPendingError();
    return 1;
}

// ---- Pick lists -------------------------------------------------------------------------------------

void CMBAWnd::OnArrowKey(int control) {
    // After any change, the results on screen no longer belong to the inputs. Whatever the
    // control, the grids are emptied once and the contract is dropped, so that data for the old
    // one is refused until the next inquiry.
    switch (control) {
        case kInstrument: InstrumentChanged(); break;
        case kSymbol: SymbolChanged(); break;
        case kViews: ApplyView(static_cast<int>(GetCtrlListData(kViews))); break;
        case kSide: m_nSide = static_cast<int>(GetCtrlListData(kSide)); break;
        default: break;
    }
    if (!m_bCleared) ClearForNewInquiry();
    ResetContract();
}

void CMBAWnd::InstrumentChanged() {
    const int code = InstrumentCode(CtrlText(kInstrument));
    if (code < kFirstOption) {
        SetCtrlText(kStrike, "");
        SetCtrlText(kOptionType, "");
        EnableCtrl(kStrike, false);
        EnableCtrl(kOptionType, false);
    } else {
        // A placeholder, not a strike: ValidateContractFields refuses this very text, so the two
        // have to stay the same.
        SetCtrlText(kStrike, "STRIKE");
        EnableCtrl(kStrike, true);
        if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kOptionType))) e->SelectListItem("CE", 2, FALSE);
        EnableCtrl(kOptionType, true);
    }
}

void CMBAWnd::SymbolChanged() {
    std::string symbol = CtrlText(kSymbol);
    while (!symbol.empty() && symbol.back() == ' ') symbol.pop_back();
    CAppSession* s = GetAppSession();
    // Falls back to 4 decimals when there is no session. The trailing blanks are cut first so that
    // the lookup gets the bare symbol.
    const int decimals = s ? s->GetUtility().GetPriceDecimals(symbol) : 4;
    SetCtrlKind(kWap, CGEdit::kPrice);
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kWap))) e->SetPrecision(3, decimals);
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kStrike))) e->SetPrecision(8, decimals);
}

void CMBAWnd::ApplyView(int view) {
    // True for views 4 to 6. Only these take a side, and of the three figure boxes only the one
    // belonging to the view is enabled; the others are emptied so that no unused figure stays on
    // screen.
    const bool user = view >= CMBA::kUserCumValue && view <= CMBA::kUserWap;
    EnableCtrl(kSide, user);
    if (!user) SetCtrlText(kSide, "");
    else if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kSide)))
        e->SelectListItem(m_nSide == 2 ? "SELL" : "BUY", static_cast<UINT>(m_nSide), FALSE);
    const struct {
        int control, view;
    } edits[] = {{kCumValue, CMBA::kUserCumValue}, {kCumQty, CMBA::kUserCumQty}, {kWap, CMBA::kUserWap}};
    for (const auto& e : edits) {
        const bool on = view == e.view;
        if (!on) SetCtrlText(e.control, "");
        EnableCtrl(e.control, on);
    }
    for (const VIEW_ENTRY& v : kViewList)
        if (v.view == view) m_strViewName = v.name;
    UpdateTitle();
}

void CMBAWnd::ResetContract() {
    // The view, the calculator's contract and the published keys are dropped together. Resetting
    // only some of them would leave the window matched to data that the calculator refuses, or the
    // reverse.
    m_nView = -1;
    m_Calc.ResetContract();
    PublishKeys();
}

void CMBAWnd::ClearForNewInquiry() {
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()}) {
        if (!g) continue;
        for (int r = 0; r < kMbaRows; ++r)
            for (int c = 0; c < 5; ++c) {
                g->SetCellText(r, c, "", 1);
                g->SetCellTextColour(r, c, 0);
            }
        g->Invalidate();
    }
    ShowHint(true);
    // Marks the grids as empty, so that OnArrowKey does not clear them again at every further
    // change. SendInquiry takes the mark back.
    m_bCleared = 1;
    if (CWnd* l = GetLabel(kLabelMidValue)) l->SetWindowText(" ");
}

// ---- Sending ----------------------------------------------------------------------------------------

int CMBAWnd::ValidateContractFields() {
    const std::string instrument = CtrlText(kInstrument), symbol = CtrlText(kSymbol), expiry = CtrlText(kExpiry);
    // The placeholder texts count as missing input, just like empty boxes. The strike and option
    // type are demanded only for instrument codes from 1001 up.
    bool ok = !instrument.empty() && instrument != "SYMBOL" && !symbol.empty() && symbol != "SYMBOL" &&
              !expiry.empty() && expiry != "DDMMMYYYY";
    if (ok && InstrumentCode(instrument) >= kFirstOption) {
        const std::string strike = CtrlText(kStrike);
        ok = !strike.empty() && strike != "STRIKE" && !CtrlText(kOptionType).empty();
    }
    if (ok) return 1;
    m_Pending = {kTextNotValidContract, kInstrument};
    ResetContract();
    return 0;
}

int CMBAWnd::BuildInquiryParams(MBA_INQUIRY_PARAMS& params, ldb_security_info& contract) {
    // Both results start zeroed, so after a failure the caller does not find values from an
    // earlier contract in them.
    params = MBA_INQUIRY_PARAMS{};
    std::memset(&contract, 0, sizeof contract);
    CKorvexDB* db = Db();
    const std::string instrument = CtrlText(kInstrument);
    ldb_instrument_info info{};
    // Every failure in here gives the same message and sends the user to the instrument box. It
    // also drops the contract, so nothing more is taken for the previous one.
    auto fail = [&] {
        m_Pending = {kTextNotValidContract, kInstrument};
        ResetContract();
        return 0;
    };
    if (!db || db->ValidateInstrument(instrument.c_str(), &info) != 0) return fail();
    const int code = InstrumentCode(instrument);
    CONTRACT_DESC desc{};
    Put(desc.instrument_name, instrument);
    Put(desc.symbol, CtrlText(kSymbol));
    Put(desc.series, "XX");
    int16_t parts[3] = {1980, 1, 1};
    const std::string expiry = CtrlText(kExpiry);
    // The lookup key holds the expiry as a date with a time of day, so the time is added to the
    // date that was typed.
    desc.expiry_date = CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, expiry.c_str(), nullptr, nullptr));
    if (code < kFirstOption) {
        // A contract without a strike is looked up with -1 and "XX", the same marks that ShowView
        // removes before it fills the boxes.
        desc.strike_price = -1;
        Put(desc.option_type, "XX");
    } else {
        std::string strike = CtrlText(kStrike).substr(0, 12);
        // Has to come before strtol, which stops at a decimal point and would lose the decimals of
        // the strike.
        CUtility::ToImpliedDecimalText(strike);
        desc.strike_price = static_cast<int32_t>(std::strtol(strike.c_str(), nullptr, 10));
        Put(desc.option_type, CtrlText(kOptionType));
    }
    desc.ca_level = 0;
    if (db->LDBReadContract(desc, &contract) != 0) return fail();
    params.token = contract.token;
    params.multiplier = contract.price_multiplier;
    // The calculator rounds its WAPs and writes its price texts with this figure, so it must be
    // set before the first answer is decoded.
    m_Calc.SetPriceDecimals(contract.price_precision);
    Put(params.symbol, CtrlText(kSymbol));
    const int view = static_cast<int>(GetCtrlListData(kViews));
    if (view >= CMBA::kUserCumValue) {
        // Any choice other than 2 goes out as buy.
        params.side = static_cast<int16_t>(GetCtrlListData(kSide) == 2 ? 2 : 1);
        // The box takes whole currency units and the request hundredths: 2500 typed becomes
        // 250000.
        if (view == CMBA::kUserCumValue) params.cum_value = std::strtod(CtrlText(kCumValue).c_str(), nullptr) * 100;
        if (view == CMBA::kUserCumQty) params.cum_qty = static_cast<int32_t>(std::strtol(CtrlText(kCumQty).c_str(), nullptr, 10));
        if (view == CMBA::kUserWap) {
            const double wap = std::strtod(CtrlText(kWap).c_str(), nullptr);
            // To the nearest host unit: truncating 84.1 x 10^7 gives 840999999, a WAP the
            // dealer did not type. A WAP past the 32-bit range is refused, not wrapped.
            params.wap = wap * 10000000.0 > 2147483647.0 ? INT32_MAX : static_cast<int32_t>(std::llround(wap * 1e7));
        }
    }
    return 1;
}

int CMBAWnd::ValidateQuantity(const MBA_INQUIRY_PARAMS& params, const ldb_security_info& contract) {
    // Set before the checks, so that each failure below only adds its text.
    m_Pending.control = kCumQty;
    if (params.cum_qty == 0) {
        m_Pending.text = kTextQuantityMustBeEntered;
        ResetContract();
        return 0;
    }
    // A lot of 0 in the contract record means that the default trading unit applies.
    const int64_t lot = contract.price_param_2 != 0 ? contract.price_param_2 : g_DefaultTradingUnit.load();
    // What must divide evenly is the quantity beyond price_param_1. With that at 0 and a lot of
    // 1000, 3000 passes and 2500 leaves 500 and is refused. The 64-bit type keeps the subtraction
    // from overflowing.
    const int64_t q = static_cast<int64_t>(params.cum_qty) - contract.price_param_1;
    // The test for a lot of 0 or less comes first, as the remainder by 0 is undefined.
    if (lot <= 0 || q % lot != 0) {
        m_Pending.text = kTextQuantityNotRegularLotMultiple;
        ResetContract();
        return 0;
    }
    return 1;
}

int CMBAWnd::ValidateWap(const MBA_INQUIRY_PARAMS& params, const ldb_security_info& contract) {
    m_Pending.control = kWap;
    // The limit is checked against the typed text because params.wap has already been capped: 300
    // would be 3,000,000,000 host units and arrives here as INT32_MAX. The highest WAP that fits
    // is 214.7483647.
    const double wap = std::strtod(CtrlText(kWap).c_str(), nullptr);
    int text = 0;
    if (params.wap == 0) text = kTextWapMustBeEntered;
    else if (wap > 214.7483647) text = kTextWapExceedsLimit;
    else {
        CONTRACT_PRICE_RANGE range;
        // The range is inclusive at both ends, and it is tested only if the price lookup succeeds;
        // without a range any WAP under the limit passes.
        if (localdb::Host().ContractPrices(contract, range) && (params.wap < range.low || params.wap > range.high))
            text = kTextWapOutsideRange;
    }
    if (text == 0) return 1;
    m_Pending.text = text;
    ResetContract();
    return 0;
}

int CMBAWnd::SendInquiry() {
    // The old figures go before anything is checked, so a refused inquiry leaves empty grids and
    // not the results of the previous one.
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()})
        if (g) BlankRows(*g, 0);
    if (CWnd* l = GetLabel(kLabelMidValue)) l->SetWindowText(" ");
    if (!ValidateContractFields()) return 0;
    const int view = static_cast<int>(GetCtrlListData(kViews));
    // Filled by BuildInquiryParams, which must succeed before the view's own check reads either of
    // them.
    MBA_INQUIRY_PARAMS params;
    ldb_security_info contract;
    if (!BuildInquiryParams(params, contract)) return 0;
    if (view == CMBA::kUserCumValue && params.cum_value == 0) {
        m_Pending = {kTextValueMustBeEntered, kCumValue};
        return 0;
    }
    if (view == CMBA::kUserCumQty && !ValidateQuantity(params, contract)) return 0;
    if (view == CMBA::kUserWap && !ValidateWap(params, contract)) return 0;
    SetStatus("Sending Message to host");
    if (m_pBuy) {
        m_pBuy->SelectRow(-1);
        m_pSell->SelectRow(-1);
    }
    // Stores the new token and book type in the calculator. The keys are published after this and
    // after m_nView is set, since PublishKeys reads both.
    const int posted = m_Calc.RequestView(params, view);
    m_nView = view;
    PublishKeys();
    ShowHint(false);
    m_bCleared = 0;
    SaveContractTexts();
    // A request that never left is said so; the view stays, so a resend is one Enter away.
    if (!posted) SetStatus(platform::StringText(kTextHostRequestNotSent));
    return 1;
}

// Keeps the contract of the last inquiry sent, apart from the boxes, which the user may go on
// editing. Each text is cut to a fixed longest length.
void CMBAWnd::SaveContractTexts() {
    m_SavedInstrument = CtrlText(kInstrument).substr(0, 6);
    m_SavedSymbol = CtrlText(kSymbol).substr(0, 10);
    m_SavedExpiry = CtrlText(kExpiry).substr(0, 11);
    m_SavedStrike = CtrlText(kStrike).substr(0, 11);
    m_SavedOptionType = CtrlText(kOptionType).substr(0, 11);
}

// ---- Framework hooks --------------------------------------------------------------------------------

int CMBAWnd::GetWindowKind() {
    return depth::NumberedKind(kKindMBAWnd);
}

void CMBAWnd::InitFrameDefaults() {
    // Only the top edge is scaled; the height stays 255 pixels. At a factor of 1 the frame runs
    // from 125 to 380 over the full width of the screen.
    const float V = depth::ScreenFactorY();
    const int top = static_cast<int>(125 * V);
    if (CMDIChild* f = GetFrame())
        depth::SetDepthFrame(*f, RECT{0, top, ::GetSystemMetrics(SM_CXSCREEN), top + 255}, kTitle);
    // The defaults: both grids visible, grid lines off and change highlighting on.
    m_State[0] = m_State[1] = 1;
    m_State[2] = 0;
    m_nSavedHighlight = 1;
}

namespace {
// Saving and restoring both pass this size, and the two must agree for a saved state to be read
// back.
constexpr size_t kStateFixed = 12;
}

uint16_t CMBAWnd::SaveWindowState(BYTE** blob) {
    if (!blob) return 0;
    *blob = nullptr;
    // Without grids, the visibility flags keep the values they had.
    if (m_pBuy) {
        m_State[0] = (m_pBuy->GetStyle() & WS_VISIBLE) ? 1 : 0;
        m_State[1] = (m_pSell->GetStyle() & WS_VISIBLE) ? 1 : 0;
    }
    m_State[2] = m_bGridLines;
    m_nSavedHighlight = m_bHighlight;
    // The pane title rides in the first text, so a restored window keeps it.
    m_StateTexts[0] = m_strTitle;
    // Both texts are packed even when empty, because restoring asks for exactly two.
    const std::vector<std::string> texts = {m_StateTexts[0], m_StateTexts[1]};
    return depth::PackWindowState(m_State, kStateFixed, texts, blob);
}

void CMBAWnd::RestoreWindowState(const BYTE* blob, size_t length) {
    std::vector<std::string> texts;
    // If the saved state cannot be unpacked the texts stay as they are, and the steps below still
    // apply whatever m_State and m_nSavedHighlight hold.
    if (depth::UnpackWindowState(blob, length, m_State, kStateFixed, 2, texts)) {
        for (size_t i = 0; i < 2 && i < texts.size(); ++i) m_StateTexts[i] = texts[i];
        if (!m_StateTexts[0].empty()) SetPaneTitle(m_StateTexts[0]);
    }
    m_bGridLines = m_State[2];
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()})
        if (g) depth::ShowGridLines(*g, m_bGridLines != 0);
    // Goes in as the opposite of the saved value, because the highlight command that follows is
    // counted on to flip it: a saved 1 is set to 0 here and turned on by the command.
    m_bHighlight = m_nSavedHighlight ? 0 : 1;
    OnMenuCommand(kCmdHighlight);
    CMDIChildView::RestoreWindowState(blob, length);
}

void CMBAWnd::OnEscape() {
    // While an order window is shown, Escape is passed to it and this window stays as it is,
    // taking the focus back afterwards. Only without one are the grids blanked and the base
    // class's handling run.
    if (CWnd* order = ShownOrderWindow()) {
        SetFocusReturn(1);
        order->SendMessage(WM_MBA_KEY, VK_ESCAPE, 0);
        if (CMDIChild* f = GetFrame()) f->SetFocus();
        return;
    }
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()})
        if (g) g->FillCells(" ", -1, 3);
    CMDIChildView::OnEscape();
}

// ---- Painting, colours, timer -------------------------------------------------------------------------

void CMBAWnd::OnPaint() {
    CPaintDC dc(this);
    const CRect r = depth::PaintBackground(*this, dc, m_Colours.background);
    CPen pen(PS_SOLID, 1, m_Colours.text);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(2, m_nSeparatorY);
    dc.LineTo(r.Width() - 2, m_nSeparatorY);
    // The pen is declared after the device context and so is destroyed before it. The old pen must
    // be selected back first, because a pen still selected into a context cannot be deleted.
    dc.SelectObject(old);
}

LRESULT CMBAWnd::OnColoursChanged(WPARAM, LPARAM) {
    // Runs over the grids twice: the colours and palettes of both are set first, then they are
    // repainted, so neither is drawn with a mix of old and new.
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()}) {
        if (!g) continue;
        g->SetDefaultTextColour(m_Colours.text);
        g->SetDefaultBackColour(m_Colours.background);
        g->SetSelTextColour(m_Colours.selected_text);
        g->SetSelBackColour(m_Colours.selected_back);
    }
    ApplyPalettes();
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()})
        if (g) g->Invalidate();
    Invalidate();
    return 1;
}

HBRUSH CMBAWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (!dc) return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
    // Reaches only enabled edit boxes: Windows asks for the colours of a disabled one with the
    // static code, which is handled below.
    if (ctlColor == CTLCOLOR_EDIT) {
        delete m_pCtlBrush;
        m_pCtlBrush = new CBrush(RGB(255, 255, 255));
        return static_cast<HBRUSH>(m_pCtlBrush->GetSafeHandle());
    }
    if (ctlColor != CTLCOLOR_STATIC) return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
    // Each call makes a new brush and frees the one before, so the handle returned stays valid
    // only until the next call that makes one.
    delete m_pCtlBrush;
    dc->SetBkMode(TRANSPARENT);
    COLORREF text = m_Colours.label_text, back = m_Colours.background;
    // Tested first, so a disabled input box turns grey whichever control it is.
    if (wnd && !wnd->IsWindowEnabled()) {
        back = RGB(200, 200, 200);
    } else if (wnd && wnd == GetLabel(kLabelStatus)) {
        text = m_Colours.status_text;
        back = m_Colours.status_back;
    } else if (wnd && (wnd == GetLabel(kLabelMid) || wnd == GetLabel(kLabelMidValue) || wnd == GetLabel(kLabelTitle) ||
                       wnd == GetLabel(kLabelCaption))) {
        text = m_Colours.text;
    }
    dc->SetTextColor(text);
    dc->SetBkColor(back);
    m_pCtlBrush = new CBrush(back);
    return static_cast<HBRUSH>(m_pCtlBrush->GetSafeHandle());
}

void CMBAWnd::OnTimer(UINT_PTR id) {
    // Lets both grids age their change highlights, which fade only through this timer's ticks.
    // Every timer message, whichever its id, then goes on to the default handling.
    if (id == kAgeTimer)
        for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()})
            if (g) g->TickHighlights();
    Default();
}
