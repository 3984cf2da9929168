/*
 * Runs the previous-trades inquiry: a criteria form that turns into three stacked grids for the
 * contract, its trades and the totals. ShowView prepares the form and presets it from the last
 * selected contract; OnDefaultAction then packs the fields into m_PrevCriteria, has MakeStrategy
 * build the capital-market or the other search object, and acts on the message id that object
 * leaves. m_nMode2 tells the two faces apart, 0 for the form and 1 for the results, and guards
 * focus, Escape and a second search. m_nSegment (0 or 1) picks the lists, headings and market
 * letter, so it has to be settled before ResetCriteria or ShowRowHeadings runs.
 */
#include "trades/CPreviousTradesInq.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/ColourRecords.h"
#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/GivenOrOwned.h"
#include "common/HostMessage.h"
#include "common/InquirySessionValues.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "inquiry/InquiryLayout.h"
#include "inquiry/InquirySelection.h"
#include "inquiry/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "orderbook/TextIds.h"
#include "orderentry/IClientDetails.h"
#include "orderentry/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "trades/CCMPrevTrd.h"
#include "trades/CFOPrevTrd.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"

IMPLEMENT_DYNCREATE(CPreviousTradesInq, CComInquiryWnd)

BEGIN_MESSAGE_MAP(CPreviousTradesInq, CComInquiryWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_MESSAGE(WM_HOST_DATA, OnDataArrived)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_ROW_ACTION, OnRowAction)
END_MESSAGE_MAP()

namespace {

// ShowView passes this to the base class whatever mode its caller asked for.
constexpr int kPrevTradesMode = 6;
// Index of the market session used when the search is not a capital-market one; the capital market
// uses session 0.
constexpr int kCdMarket = 1;

using localdb::FieldText;
using localdb::SetText;

// Null before there is a session or while it has no database, so callers test the result before
// using it.
CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

// The segment of an instrument name: 1 above code 200, 0 for others, -1 unknown.
int SegmentOf(const std::string& name) {
    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    // ValidateInstrument returns 0 on success, so any other result, an empty name or an absent
    // database gives -1. Code 200 gives segment 0 and code 201 gives segment 1. Callers must test
    // for -1 before using the result as a market index.
    if (!db || name.empty() || db->ValidateInstrument(name.c_str(), &instrument) != 0) return -1;
    return instrument.instrument_id > 200 ? 1 : 0;
}

// Without a session no segment counts as logged on, which makes callers fall back to their
// defaults.
bool SegmentLoggedOn(int segment) {
    CAppSession* s = GetAppSession();
    return s && s->IsMarketLoggedOn(segment) != 0;
}

// The session record whose user type and user the filters follow.
const CMarketSession* CurrentSession() {
    CAppSession* s = GetAppSession();
    return s ? &s->GetMarketSession(s->GetCurrentMarket()) : nullptr;
}

// Seconds counted from the exchange epoch. A host time of 0 means none is held yet, and then the
// computed one is used. The offset is taken off in 64 bits before the cast, so the narrowing acts
// on the smaller number.
int32_t HostNow() {
    int64_t host = GetSysTime().GetHostTime();
    if (host == 0) host = GetSysTime().ComputeHostTime();
    return static_cast<int32_t>(host - CUtility::kExchEpochOffset);
}

}  // namespace

// The control and label tables get their full size here, filled with nulls, so that lookups by
// number find a slot before the windows exist. The widths are scaled and cut to whole pixels once:
// with a factor of 1.25 a width of 133 becomes 166. They cover columns 0 to 10; ApplyPageWidths
// sets column 11 itself. m_Now is a replaceable clock that is handed to each strategy.
CPreviousTradesInq::CPreviousTradesInq() {
    m_nWindowKind = kKindPreviousTradesInq;
    m_nNumberBase = kNumberBasePreviousTrades;
    m_nClientControl = kFor;
    m_Controls.assign(26, nullptr);
    m_Labels.assign(30, nullptr);
    const float x = inquiry::ScreenFactorX();
    const int widths[11] = {20, 20, 20, 80, 35, 133, 80, 90, 90, 120, 75};
    for (int k = 0; k < 11; ++k) m_nDefaultWidths[k] = static_cast<int>(widths[k] * x);
    m_Now = HostNow;
}

CPreviousTradesInq::~CPreviousTradesInq() = default;

// The window keeps ownership of the grid it returns; an id that belongs to none of the three gives
// null, as does a grid not made yet.
CGridCtrl* CPreviousTradesInq::Grid(UINT id) const {
    switch (id) {
        case kContractGridId: return m_pContractGrid.get();
        case kTradeGridId: return m_pTradeGrid.get();
        case kTotalsGridId: return m_pTotalsGrid.get();
        default: return nullptr;
    }
}

// ---- Creation -----------------------------------------------------------------------------------------

int CPreviousTradesInq::OnCreate(LPCREATESTRUCT cs) {
    // The base class has to succeed first, since the filters and grids are made as children of
    // this window. The grids are then hidden until a search has rows to show.
    if (CComInquiryWnd::OnCreate(cs) == -1) return -1;
    CreateFilters();
    CreateGrids();
    ShowResults(false);
    if (auto* symbol = dynamic_cast<CGEdit*>(GetCtrl(kSymbol))) symbol->SetKillFocusNotify(0);
    return 0;
}

// Builds the second filter row from a table, a label at 90 and its field at 117. Both edges are
// scaled from the unscaled sum, not the width alone, so neighbouring fields keep their
// proportions: with a factor of 1.25 the TM field runs from 25 to 87. The styles leave out
// WS_VISIBLE because ShowCriteria decides when the row appears.
void CPreviousTradesInq::CreateFilters() {
    const float x = inquiry::ScreenFactorX();
    struct Filter {
        int label, control;
        const char* text;
        int left, width;  // times the screen factor
        int kind, limit;
    };
    const Filter filters[] = {
        {kLabelTm, kTm, "TM", 20, 50, CGEdit::kAlphaNumeric, 5},
        {kLabelBranch, kBranch, " Branch", 90, 40, CGEdit::kAlphaNumeric, 3},
        {kLabelDealer, kDealer, "Dealer", 150, 50, CGEdit::kAlphaNumeric, 0},
        {kLabelFor, kFor, "For", 220, 90, CGEdit::kPickList, 10},
        {kLabelPos, kPos, "Pos", 330, 60, CGEdit::kPickList, 0},
        {kLabelType, kType, "Type", 410, 80, CGEdit::kPickList, 0},
        {kLabelStartTime, kStartTime, "St.Time", 510, 60, CGEdit::kTime, 5},
        {kLabelEndTime, kEndTime, "End.Time", 590, 60, CGEdit::kTime, 5},
    };
    for (const Filter& f : filters) {
        const int left = static_cast<int>(f.left * x), right = static_cast<int>((f.left + f.width) * x);
        CreateLabelCtrl(f.text, WS_CHILD | SS_LEFT, RECT{left, 90, right, 106}, this, 0, m_Colours.colour[1], m_Colours.colour[0],
                        f.label);
        // The digits-only style goes by control number, so TM, branch and dealer must stay
        // numbered at or below kDealer and the other filters above it.
        const DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP |
                            (f.kind == CGEdit::kPickList || f.kind == CGEdit::kAlphaNumeric ? ES_UPPERCASE : 0) |
                            (f.control <= kDealer ? ES_NUMBER : 0);
        CreateEditCtrl("", style, RECT{left, 117, right, 133}, this, f.control, static_cast<uint32_t>(f.kind), 1,
                       f.control == kFor ? TRUE : FALSE, f.control == kFor ? CGEdit::kAlphaNumeric : 0);
        // A limit of 0 in the table means that none is set here; the dealer field gets its limit
        // of 5 in SetSegmentFromInstrument.
        if (f.limit > 0) LimitCtrlText(f.control, f.limit);
        if (f.kind == CGEdit::kPickList && f.control != kType) SetCtrlListWrap(f.control, TRUE);
    }
    FillList(kFor, {"ALL", "CLIENT A/C", "ALL CLIENTS", "PRO"}, "ALL");
    FillList(kPos, {"ALL", "CLOSE", "OPEN"}, "ALL");
    FillList(kType, {"ALL", "COVER", "UNCOVER"}, "ALL");
    // "HH:MM" is a prompt, not a time: OnDefaultAction reads it, like an empty field, as no time
    // given.
    SetCtrlText(kStartTime, "HH:MM");
    SetCtrlText(kEndTime, "HH:MM");
}

// Replaces a control's list, numbering the entries from 0 in the order given. The text is written
// last in every case, so the field shows the wanted entry even when the list could not select it.
void CPreviousTradesInq::FillList(int n, std::initializer_list<const char*> entries, const char* selected) {
    ClearCtrlList(n);
    UINT number = 0;
    for (const char* t : entries) AddCtrlListItem(n, t, number++);
    if (!SelectListText(n, selected)) SetCtrlText(n, selected);
    SetCtrlText(n, selected);
}

// Makes the three grids with provisional rectangles; the PlaceGrids call at the end gives them
// their real positions, so a change of layout belongs there. Titles and widths are set before that
// call, while the windows already exist.
void CPreviousTradesInq::CreateGrids() {
    CRect client;
    GetClientRect(&client);
    CFont* font = ui::Services().GetAppFont(3);
    const COLORREF text = m_Colours.colour[1], back = m_Colours.colour[0];
    m_pContractGrid = std::make_unique<CGridCtrl>(CRect(client.left + 4, 27, client.right - 10, 42), this,
                                                  kContractGridId, 0x40010000, 1, kContractColumns, font, text, back,
                                                  text, back, "",
                                                  1u | CGridCtrl::kNotifyRDown | CGridCtrl::kHeaderVisible |
                                                      CGridCtrl::kHeaderEnabled);
    m_pContractGrid->SetRowDataSlots(1);
    m_pContractGrid->SetFitToTexts(TRUE);
    m_pContractGrid->SetRowHeight(0, 15);
    m_pContractGrid->SetLineColour(RGB(255, 255, 255), 0);
    m_pContractGrid->SetNotifyTip(TRUE);
    m_pContractGrid->EnableTooltips(TRUE);
    m_pTradeGrid = std::make_unique<CGridCtrl>(CRect(client.left + 10, 42, client.right - 10, 123), this, kTradeGridId,
                                               0x40010000, kPrevTradesPageRows, kTradeColumns, font, text, back, text,
                                               back, "", 0x010114A7u | CGridCtrl::kNotifyRDown);
    CGridCtrl& g = *m_pTradeGrid;
    // The trade grid is given the address of m_Rows, not a copy, so this member has to stay in
    // place for as long as the grid reads from it.
    g.SetRowSource(&m_Rows);
    g.SetFitToTexts(TRUE);
    g.SetHorzLineWidth(0);
    g.SetVertLineWidth(0);
    g.SetNotifyTip(TRUE);
    g.EnableTooltips(TRUE);
    g.SetAskColumnToggle(TRUE);
    g.SetLineColour(RGB(0, 0, 0), 0);
    g.SetSelTextColour(RGB(0, 0, 0));
    const char* titles[kTradeColumns] = {"Buy/Sell",  "Open/Close", "Cover/Uncover", "Participant",
                                         "User ID",   "Order No.",  "Account No.",   "Trade No.",
                                         "Trade Qty", "Trade Price", "Trade Time",   "GiveUp Flag"};
    for (int k = 0; k < kTradeColumns; ++k) {
        g.SetColumnTitle(k, titles[k]);
        for (int r = 0; r < kPrevTradesPageRows; ++r) g.SetCellAlignment(r, k, k == 8 || k == 9 ? 2 : TA_CENTER);
    }
    // Four rows under the header fill the grid's height.
    const int rowHeight = (81 - 16) / kPrevTradesPageRows;  // the header is 16 pixels high
    // With four rows (81 - 16) / 4 gives 16 pixels each and one pixel is left over. The test keeps
    // a row count above 65, where the division gives 0, from setting rows without height.
    if (rowHeight > 0)
        for (int r = 0; r < kPrevTradesPageRows; ++r) g.SetRowHeight(r, rowHeight);
    m_pTotalsGrid = std::make_unique<CGridCtrl>(CRect(client.left + 10, 123, client.right - 10, 138), this,
                                                kTotalsGridId, 0x40010000, 1, kTotalsColumns, font, text, back, text,
                                                back, "",
                                                1u | CGridCtrl::kNotifyRDown | CGridCtrl::kHeaderVisible |
                                                    CGridCtrl::kHeaderEnabled);
    m_pTotalsGrid->SetRowHeight(0, 15);
    m_pTotalsGrid->SetFitToTexts(TRUE);
    m_pTotalsGrid->SetNotifyTip(TRUE);
    m_pTotalsGrid->EnableTooltips(TRUE);
    ShowRowHeadings();
    ApplyPageWidths(false);
    PlaceGrids(client.Width());
}

// The contract titles depend on m_nSegment, so this has to run again after the segment changes, as
// EnterResults does. The loop conditions test the grids, which makes a call before they exist
// harmless.
void CPreviousTradesInq::ShowRowHeadings() {
    for (int k = 0; k < kContractColumns && m_pContractGrid; ++k) {
        m_pContractGrid->SetColumnTitle(k, ContractTip(k, m_nSegment));
        m_pContractGrid->SetCellAlignment(0, k, TA_CENTER);
    }
    for (int k = 0; k < kTotalsColumns && m_pTotalsGrid; ++k) {
        m_pTotalsGrid->SetColumnTitle(k, TotalsTip(k));
        m_pTotalsGrid->SetCellAlignment(0, k, TA_CENTER);
    }
}

// The grids span the client's width whatever size the frame was made with;
// the contract and totals grids are a heading and a row high.
void CPreviousTradesInq::PlaceGrids(int cx) {
    // Stacks the grids from fixed heights: contract at 27, trades at 27 + 16 + 15 = 58, totals at
    // 58 + 81 = 139. Each width leaves a margin of 10 pixels on the right.
    constexpr int kHeading = 16, kRow = 15, kTradeHeight = 81;
    const int contractTop = 27, tradeTop = contractTop + kHeading + kRow, totalsTop = tradeTop + kTradeHeight;
    if (m_pContractGrid && m_pContractGrid->m_hWnd) m_pContractGrid->MoveWindow(4, contractTop, cx - 14, kHeading + kRow);
    if (m_pTradeGrid && m_pTradeGrid->m_hWnd) {
        // Without its header the trade grid starts 16 pixels lower and is 16 pixels shorter, from
        // 74 with a height of 65, so its lower edge stays at 139 and still meets the totals grid.
        const bool header = m_bHeaderShown != 0;
        m_pTradeGrid->MoveWindow(10, header ? tradeTop : tradeTop + kHeading, cx - 20,
                                 header ? kTradeHeight : kTradeHeight - kHeading);
    }
    if (m_pTotalsGrid && m_pTotalsGrid->m_hWnd) m_pTotalsGrid->MoveWindow(10, totalsTop, cx - 20, kHeading + kRow);
}

// The base class handles the size first, so the positions set here are the ones that remain. The
// status label keeps to the lowest 14 pixels.
void CPreviousTradesInq::OnSize(UINT type, int cx, int cy) {
    CComInquiryWnd::OnSize(type, cx, cy);
    PlaceGrids(cx);
    if (CGStatic* status = GetLabel(kLabelStatus)) status->MoveWindow(0, cy - 14, cx, 14);
}

// ---- Showing -------------------------------------------------------------------------------------------

LRESULT CPreviousTradesInq::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    // The mode travels along in wParam, but ShowView leaves it unused; lParam alone has an effect.
    return ShowView(static_cast<int>(wParam), static_cast<int>(lParam));
}

// Brings the window back to an empty form, presets it, and either searches at once or puts the
// cursor on the instrument. The results are hidden before ShowCriteria sets m_nMode2 to 0, because
// ShowResults clears the grid texts only while the mode is still 1. The return value is the one
// from the base class.
int CPreviousTradesInq::ShowView(int, int extra) {
    const int shown = CComInquiryWnd::ShowView(kPrevTradesMode, extra);
    ShowResults(false);
    LayoutFilters();
    ShowCriteria(true);
    FillList(kType, {"ALL", "COVER", "UNCOVER"}, "ALL");
    SetCtrlText(kStartTime, "HH:MM");
    SetCtrlText(kEndTime, "HH:MM");
    // The branch and dealer of the instrument's segment when it is logged on.
    CAppSession* s = GetAppSession();
    if (s) {
        // The instrument text is read before the selection further down presets it. An unknown
        // instrument, or one whose segment is not logged on, takes the current market's session
        // instead.
        const int seg = SegmentOf(GetCtrlText(kInstrument));
        const CMarketSession& m = s->GetMarketSession(seg >= 0 && SegmentLoggedOn(seg) ? seg : s->GetCurrentMarket());
        SetCtrlText(kBranch, std::to_string(InquirySessionValues::BranchId(m)));
        SetCtrlText(kDealer, std::to_string(m.m_UserId));
    }
    EnableFilterLists();
    ApplyUserTypeRule();
    OnArrowKey(kMkt);

    // The last selected contract presets the criteria; a spread row is ignored.
    CONTRACT_SELECTION sel{};
    int32_t leg1 = 0, leg2 = 0;
    inquiry::InquirySelection().GetMarketWatchSelection(sel, leg1, leg2);
    if (sel.book_type[0] == 'S') sel = CONTRACT_SELECTION{};
    // Raised only while the preset fills the fields. A return added between these lines must lower
    // it again.
    m_nPresetting = 1;
    SetSegmentFromInstrument(FieldText(sel.instrument_name), true);
    ResetCriteria(m_nSegment);
    m_nPresetting = 0;
    if (CGStatic* title = GetLabel(kLabelTitle)) title->SetWindowText("Previous Trades");

    const std::string symbol = GetCtrlText(kSymbol);
    // When this switch is nonzero, a preset contract starts its search without waiting for the
    // user. "SYMBOL" is the prompt that SetSegmentFromInstrument writes when it has no contract,
    // so it counts as no symbol. The early return skips the focus steps, which belong to the form.
    const bool disablePrimary = s && s->m_Switches[kSwitchDisableInquiry].load() != 0;
    if (disablePrimary && !symbol.empty() && symbol != "SYMBOL" && SegmentLoggedOn(m_nSegment)) {
        OnDefaultAction();
        return shown;
    }
    FocusCtrl(kInstrument);
    // Selects the whole text, so that the first key typed replaces it.
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kInstrument))) e->SetSel(0, -1);
    Invalidate();
    return shown;
}

void CPreviousTradesInq::LayoutFilters() {
    // The bar's labels and fields sit 10 pixels lower to leave room for the title.
    for (int n = 0; n <= kDiv; ++n) {
        // A label and its field share one number in this range, so one pass moves both and keeps
        // them aligned.
        for (CWnd* w : {static_cast<CWnd*>(GetLabel(n)), GetCtrl(n)}) {
            if (!w || !w->m_hWnd) continue;
            CRect r;
            w->GetWindowRect(&r);
            // GetWindowRect answers in screen coordinates, while MoveWindow on a child expects
            // those of the parent's client area; without this step the fields would jump by the
            // window's position on the screen.
            ScreenToClient(&r);
            // Only the upper row moves: a top of 37 becomes 47, while a top of 60 or more stays.
            if (r.top < 60) w->MoveWindow(r.left, r.top + 10, r.Width(), r.Height());
        }
    }
    const float x = inquiry::ScreenFactorX();
    if (CGStatic* title = GetLabel(kLabelTitle))
        title->MoveWindow(static_cast<int>(250 * x), 10, static_cast<int>(300 * x), 30);
    CRect client;
    GetClientRect(&client);
    if (CGStatic* status = GetLabel(kLabelStatus)) status->MoveWindow(0, client.bottom - 14, client.Width(), 14);
    if (CFont* font = ui::Services().GetAppFont(8))
        for (int n = kTm; n <= kPos; ++n)
            if (CWnd* c = GetCtrl(n)) c->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

// Shows or hides the form. The book type stays hidden either way, though its list is still filled
// and selected, and the title stays visible for both faces. Hiding does not touch m_nMode2;
// ShowResults(true) sets it to 1 once the grids are ready.
void CPreviousTradesInq::ShowCriteria(bool show) {
    for (int n = 0; n <= kAuctionNo; ++n) {
        const bool on = show && n != kBookType;
        ShowCtrl(n, on);
        ShowLabel(n, on);
    }
    for (int n = kTm; n <= kEndTime; ++n) ShowCtrl(n, show);
    for (int n = kLabelTm; n <= kLabelEndTime; ++n) ShowLabel(n, show);
    ShowLabel(kLabelTitle, true);
    if (show) {
        m_nMode2 = 0;
        if (CGStatic* title = GetLabel(kLabelTitle)) title->SetWindowText("Previous Trades");
        SetFrameModes(2);
    }
}

// Switches the three grids together. Showing applies the colours first, so the grids do not appear
// in old ones, and then marks the results as current. Hiding clears their texts only when results
// were showing, so a caller that also wants the form must call this before ShowCriteria(true),
// which resets the mode.
void CPreviousTradesInq::ShowResults(bool show) {
    if (show) ApplyColours();
    for (CGridCtrl* g : {m_pContractGrid.get(), m_pTradeGrid.get(), m_pTotalsGrid.get()})
        if (g && g->m_hWnd) g->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) {
        m_nMode2 = 1;
        SetFrameModes(1);
        CUtility::FocusMainWindow();
    } else if (m_nMode2 == 1) {
        for (CGridCtrl* g : {m_pContractGrid.get(), m_pTradeGrid.get(), m_pTotalsGrid.get()})
            if (g && g->m_hWnd) g->SetWindowText("");
        if (CGStatic* title = GetLabel(kLabelTitle)) title->SetWindowText("PREVIOUS TRADES");
    }
}

void CPreviousTradesInq::SetFrameModes(int mode) {
    if (CMDIChild* f = GetFrame()) f->SetFocusModes(static_cast<uint8_t>(mode));
}

// Two uses share this. When not presetting, it only adopts the segment of a known name and leaves
// the fields alone. When presetting, it also selects the instrument, or falls back to a default if
// the name is empty, unknown or in a segment that is not logged on; the last two cases tell the
// user as well.
void CPreviousTradesInq::SetSegmentFromInstrument(const std::string& name, bool presetting) {
    CAppSession* s = GetAppSession();
    const int seg = SegmentOf(name);
    if (!presetting) {
        if (seg >= 0) m_nSegment = seg;
        return;
    }
    auto presetEmpty = [this, s] {
        // Current market 1 gives segment 1, any other market gives 0, and no session at all gives
        // 1.
        m_nSegment = s ? (s->GetCurrentMarket() == 1 ? 1 : 0) : 1;
        if (m_nSegment == 0) {
            SelectListText(kInstrument, "EQUITY");
            ApplyInstrumentType(1);
        } else {
            SelectListText(kInstrument, "FUTCUR");
            ResetLegFields(1);
        }
        SetCtrlText(kSymbol, "SYMBOL");
    };
    if (name.empty()) {
        presetEmpty();
    } else if (seg >= 0 && SegmentLoggedOn(seg)) {
        m_nSegment = seg;
        SelectListText(kInstrument, name);
    } else {
        presetEmpty();
        ShowStatusText(kTextLogInAppropriateSegment);
    }
    LimitCtrlText(kDealer, 5);
}

// Rebuilds the lists that depend on the segment and puts the filters back to their defaults. The
// market list holds a single letter, A for segment 0 and N otherwise, and OnArrowKey later reads
// that letter to decide on the auction number.
void CPreviousTradesInq::ResetCriteria(int segment) {
    ClearCtrlList(kMkt);
    const char* letter = segment == 0 ? "A" : "N";
    AddCtrlListItem(kMkt, letter, 0);
    if (!SelectListText(kMkt, letter)) SetCtrlText(kMkt, letter);
    SetCtrlText(kMkt, letter);
    ClearCtrlList(kBookType);
    if (segment == 0) {
        const struct {
            const char* name;
            UINT number;
        } books[] = {{"Regular Lot", 1}, {"Odd Lot", 3},    {"Retail Debt", 4}, {"Auction", 5},
                     {"Negotiated", 6},  {"Stop Loss", 7}};
        // The numbers are explicit because they do not follow the position in the list: 2 is left
        // out, so "Odd Lot" is second but carries 3.
        for (const auto& b : books) AddCtrlListItem(kBookType, b.name, b.number);
        SetCtrlListWrap(kBookType, TRUE);
    } else {
        AddCtrlListItem(kBookType, "Regular Lot", 0);
        AddCtrlListItem(kBookType, "ALL", 1);
        AddCtrlListItem(kBookType, "SL/MIT", 2);
    }
    if (!SelectListText(kBookType, "Regular Lot")) SetCtrlText(kBookType, "Regular Lot");
    // Names the base class on purpose: this class's own OnArrowKey would also clear and disable
    // the auction number for a segment 1 instrument.
    CComInquiryWnd::OnArrowKey(kBookType);
    InitUserFiltersCD(kTm, kBranch, kDealer);
    FillList(kFor, {"ALL", "CLIENT A/C", "ALL CLIENTS", "PRO"}, "ALL");
    SetCtrlKind(kFor, CGEdit::kPickList);
    EnableFilterLists();
    if (segment == 1) FillList(kPos, {"ALL", "CLOSE", "OPEN"}, "ALL");
    // Comes after the fields have been refilled, so that the rights of the user type have the last
    // word on TM, branch and dealer.
    ApplyUserTypeRule();
}

void CPreviousTradesInq::EnableFilterLists() {
    EnableCtrl(kPos, true);
    EnableCtrl(kType, true);
}

// Which of TM, branch and dealer a user type may edit, in that order. Types 0 and 3 may edit none,
// type 5 only the dealer, types 4 and 6 branch and dealer, and every other value all three, so a
// new type is unrestricted until it gets a case.
CPreviousTradesInq::FilterRights CPreviousTradesInq::RightsOf(int userType) {
    switch (userType) {
        case 0:
        case 3: return {false, false, false};
        case 4:
        case 6: return {false, true, true};
        case 5: return {false, false, true};
        default: return {true, true, true};
    }
}

void CPreviousTradesInq::ApplyUserTypeRule() {
    const CMarketSession* m = CurrentSession();
    // Without a session the type is taken as 0, which locks all three fields.
    const FilterRights r = RightsOf(m ? m->m_UserType : 0);
    EnableCtrl(kTm, r.tm);
    EnableCtrl(kBranch, r.branch);
    EnableCtrl(kDealer, r.dealer);
}

// Keeps the dependent fields in step when a list entry changes. A market change looks at the new
// letter after the base class has handled the key. An instrument change first adopts the segment
// and then rebuilds the lists.
void CPreviousTradesInq::OnArrowKey(int id) {
    const int seg = SegmentOf(GetCtrlText(kInstrument));
    SetCtrlKind(kFor, CGEdit::kPickList);
    auto auction = [this](bool enable) {
        // The number is cleared on enabling as well as on disabling, so one typed for an earlier
        // choice does not reach the next search.
        SetCtrlText(kAuctionNo, "");
        EnableCtrl(kAuctionNo, enable);
    };
    if (seg == 1) auction(false);
    if (id == kMkt) {
        CComInquiryWnd::OnArrowKey(id);
        auction(GetCtrlText(kMkt) == "A");
        return;
    }
    if (id == kInstrument) {
        // An unknown name leaves the segment and lists as they were, and the base class is not
        // told.
        if (seg < 0) return;
        CComInquiryWnd::OnArrowKey(id);
        SetSegmentFromInstrument(GetCtrlText(kInstrument), false);
        ResetCriteria(m_nSegment);
        // Has to follow ResetCriteria, which has just rewritten the market letter: segment 0 now
        // reads A and enables the auction number, segment 1 reads N and disables it.
        auction(m_nSegment == 0 && GetCtrlText(kMkt) == "A");
        return;
    }
    CComInquiryWnd::OnArrowKey(id);
}

// ---- The search ----------------------------------------------------------------------------------------------

std::unique_ptr<CPrimaryOTInq> CPreviousTradesInq::MakeStrategy(bool capitalMarket) {
    CAppSession* s = GetAppSession();
    CKorvexDB* db = Db();
    if (!s || !db) return nullptr;
    GivenOrOwned<DbPrevTradesContracts>(m_pContracts, m_pOwnContracts, *db);
    GivenOrOwned<CPrevTradesHostSender>(m_pSender, m_pOwnSender);
    const CMarketSession& m = s->GetMarketSession(capitalMarket ? 0 : kCdMarket);
    if (capitalMarket) return std::make_unique<CCMPrevTrd>(*db, *m_pContracts, m, m_Now, m_pSender);
    return std::make_unique<CFOPrevTrd>(*db, *m_pContracts, m, m_Now, m_pSender);
}

// Collects the form into the criteria, runs the search and shows its outcome. It does nothing
// while results are showing, so Escape has to bring back the form before another search.
void CPreviousTradesInq::OnDefaultAction() {
    if (m_nMode2 == 1) return;
    RunDefaultAction();
    m_ContractLeg = m_Criteria[0];
    PREVTRD_CRITERIA& c = m_PrevCriteria;
    c = PREVTRD_CRITERIA{};
    // The criteria point at the member copy of the leg, not at a local, so the pointer is still
    // valid after this method returns. Later changes to m_ContractLeg, such as the book type
    // below, are seen through it.
    c.contract = &m_ContractLeg;
    const std::string instrumentText = GetCtrlText(kInstrument).substr(0, 7);
    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    if (!db || db->ValidateInstrument(instrumentText.c_str(), &instrument) != 0) {
        ShowStatusText(kTextInvalidInstrumentName);
        return;
    }
    // atoi gives 0 for empty or non-numeric text, so a blank branch is sent as "0", and "012"
    // becomes "12".
    const int branch = std::atoi(GetCtrlText(kBranch).substr(0, 10).c_str());
    const int dealer = std::atoi(GetCtrlText(kDealer).substr(0, 10).c_str());
    std::snprintf(c.branch_id, sizeof c.branch_id, "%d", branch);
    std::snprintf(c.dealer_id, sizeof c.dealer_id, "%d", dealer);
    SetText(c.trading_member_id, GetCtrlText(kTm));
    // The book type takes the first letter of the market field, and only then is it copied on as
    // the market type; swapping the two lines would pass on the old value.
    SetText(m_ContractLeg.book_type, GetCtrlText(kMkt).substr(0, 1));
    SetText(m_ContractText.market_type, FieldText(m_ContractLeg.book_type));
    SetText(m_ContractText.instrument_name, FieldText(m_ContractLeg.instrument_name));
    SetText(m_ContractText.symbol, FieldText(m_ContractLeg.symbol));
    SetText(m_ContractText.series, FieldText(m_ContractLeg.series));
    SetText(m_ContractText.expiry_date, FieldText(m_ContractLeg.expiry_date));
    SetText(m_ContractText.strike_price, FieldText(m_ContractLeg.strike_price));
    SetText(m_ContractText.option_type, FieldText(m_ContractLeg.option_type));
    std::string account = GetCtrlText(kFor).substr(0, 10);
    // The account goes out as ten characters padded with blanks: "PRO" gets seven of them, and
    // "ALL CLIENTS", with eleven, is cut to "ALL CLIENT". The copy length comes from the field, so
    // the padding and the field size must change together.
    account.resize(10, ' ');
    std::memcpy(c.account_for, account.data(), sizeof c.account_for);
    const std::string pos = GetCtrlText(kPos), type = GetCtrlText(kType);
    // Only the named entries are tested, so any other text, a blank one included, ends up as C
    // here and as U in the next line.
    c.open_close = pos == "ALL" ? 'A' : pos == "OPEN" ? 'O' : 'C';
    c.cover = type == "ALL" ? 'A' : type == "COVER" ? 'V' : 'U';
    // Returns 0 for no time given, which covers an empty field, the untouched prompt and an absent
    // session.
    auto timeOf = [](const std::string& text) -> int32_t {
        if (text.empty() || text == "HH:MM") return 0;
        CAppSession* s = GetAppSession();
        return s ? s->GetUtility().TimeTextToExchTime(text.c_str()) : 0;
    };
    c.start_time = timeOf(GetCtrlText(kStartTime));
    c.end_time = timeOf(GetCtrlText(kEndTime));
    m_Reply = prevtrades::PageReply{};

    // The old strategy is destroyed before its successor is built, so if MakeStrategy gives null
    // none is left behind.
    m_pStrategy.reset();
    // The leg's code decides when there is one; a negative code means none, and the validated
    // instrument's id is used. Code 100 gives segment 0 and CCMPrevTrd, code 101 gives segment 1
    // and CFOPrevTrd.
    const bool cm = m_nLeg1Code >= 0 ? m_nLeg1Code < 101 : instrument.instrument_id < 101;
    m_nSegment = cm ? 0 : 1;
    m_pStrategy = MakeStrategy(cm);
    if (!m_pStrategy) return;
    m_pStrategy->Search(c);
    // The message id carries the outcome. Ready means a page can be shown now; waiting for the
    // host leaves the form as it is; any other value is the id of a text for the status line.
    // After such a text the id goes back to ready, so the same message is not taken for a new
    // outcome.
    const int status = m_pStrategy->m_MessageId;
    if (status == kPrevTradesReady) {
        EnterResults();
        DisplayStrategyPage();
        ShowResults(true);
    } else if (status != kPrevTradesWaitHost) {
        ShowStatusText(static_cast<UINT>(status));
        if (m_nSegment == 0 && status == static_cast<int>(kTextAuctionNumberMustBeEntered)) FocusCtrl(kAuctionNo);
        if (m_nSegment == 0 && status == static_cast<int>(kTextNotAValidContract)) FocusCtrl(kSymbol);
        m_pStrategy->m_MessageId = kPrevTradesReady;
    }
}

// The criteria form goes, the result title, the trade titles and the page widths come.
void CPreviousTradesInq::EnterResults() {
    ShowCriteria(false);
    ShowResultTitle();
    if (m_pTradeGrid) {
        const char* titles[kTradeColumns] = {"Buy/Sell",  "Open/Close", "Cover/Uncover", "Participant",
                                             "User ID",   "Order No.",  "Account No.",   "Trade No.",
                                             "Trade Qty", "Trade Price", "Trade Time",   "GiveUp Flag"};
        for (int k = 0; k < kTradeColumns; ++k) m_pTradeGrid->SetColumnTitle(k, titles[k]);
    }
    ShowRowHeadings();
    ApplyPageWidths(false);
}

void CPreviousTradesInq::ApplyPageWidths(bool capitalMarket) {
    const float x = inquiry::ScreenFactorX();
    auto w = [x](int v) { return static_cast<int>(v * x); };
    if (m_pContractGrid) {
        const int cw[kContractColumns] = {30, 60, 90, 30, 80, 70, 30, 30, 70, 60, 50, 80};
        for (int k = 0; k < kContractColumns; ++k) m_pContractGrid->SetColumnWidth(k, w(cw[k]));
    }
    if (m_pTradeGrid) {
        if (capitalMarket) {
            // Columns 1, 3 and 4 get no width, which hides them without renumbering the others.
            // Columns 10 and 11 are not touched here.
            const int tw[10] = {50, 0, 50, 0, 0, 170, 90, 80, 90, 100};
            for (int k = 0; k < 10; ++k) m_pTradeGrid->SetColumnWidth(k, w(tw[k]));
        } else {
            // These widths were scaled in the constructor and must not go through w again; column
            // 11 has no stored width and is scaled here.
            for (int k = 0; k < 11; ++k) m_pTradeGrid->SetColumnWidth(k, m_nDefaultWidths[k]);
            m_pTradeGrid->SetColumnWidth(11, w(20));
        }
    }
    if (m_pTotalsGrid)
        for (int k = 0; k < kTotalsColumns; ++k) m_pTotalsGrid->SetColumnWidth(k, w(k == 2 || k == 6 ? 165 : 75));
}

// Puts the host's time of day into the title. Unlike in HostNow, the time keeps its own epoch,
// since localtime_r counts from 1970 and not from the exchange's.
void CPreviousTradesInq::ShowResultTitle() {
    int64_t host = GetSysTime().GetHostTime();
    if (host == 0) host = GetSysTime().ComputeHostTime();
    const time_t now = static_cast<time_t>(host);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[16];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    if (CGStatic* title = GetLabel(kLabelTitle)) {
        title->SetWindowText((std::string("                     Previous  Trades  as  of  ") + clock).c_str());
        const float x = inquiry::ScreenFactorX();
        // Above the contract row, which starts at 27.
        title->MoveWindow(static_cast<int>(320 * x), 5, static_cast<int>(280 * x), 20);
    }
}

// ---- Other hooks -----------------------------------------------------------------------------------------------

void CPreviousTradesInq::OnSetFocus(CWnd* oldWnd) {
    // With results showing, the focus goes on to the trade grid so that it receives the keys.
    // CWnd's handler is called directly, passing over the inquiry base class, whose handling is
    // kept for the form.
    if (m_nMode2 == 1 && m_pTradeGrid && m_pTradeGrid->m_hWnd) {
        CWnd::OnSetFocus(oldWnd);
        m_pTradeGrid->SetFocus();
        if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
        return;
    }
    CComInquiryWnd::OnSetFocus(oldWnd);
}

// On the form, Escape empties the filters that this class adds and leaves the rest to the base
// class. On the results it returns to the form, and ShowResults(false) must come before
// ShowCriteria(true) for the grid texts to be cleared.
void CPreviousTradesInq::OnEscape() {
    if (m_nMode2 == 0) {
        SetCtrlText(kType, "");
        SetCtrlText(kStartTime, "");
        SetCtrlText(kEndTime, "");
        CComInquiryWnd::OnEscape();
        return;
    }
    CComInquiryWnd::OnEscape();
    ClearGrids();
    ShowStatusText(0);
    ShowResults(false);
    ShowCriteria(true);
}

void CPreviousTradesInq::InitFrameDefaults() {
    CComInquiryWnd::InitFrameDefaults();
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    const float x = inquiry::ScreenFactorX();
    // Both vertical edges follow the horizontal factor.
    st.rect = RECT{0, static_cast<int>(193 * x), ::GetSystemMetrics(SM_CXSCREEN), static_cast<int>(201 * x) + 155};
    // Equal minimum and maximum values leave no range for resizing.
    st.min_width = st.max_width = 700;
    st.min_height = st.max_height = 203;
    st.border_mode = 0;
    ui::ListFrameDefaults(st);  // Ctrl+Shift and a drag in the client area move the frame
    st.title_limit = 60;
    f->SetTitle("Previous Trades");
    ui::Services().UpdateZOrder(f, 30);
}

// Ties the window kind to its class and its colour record. The record goes through the base class,
// which holds the colours, and the size given must stay that of the type named in the template.
void InstallTrades() {
    shell::SetViewClass(kKindPreviousTradesInq, RUNTIME_CLASS(CPreviousTradesInq));
    RegisterColourRecord({kKindPreviousTradesInq, sizeof(COLOR_INQUIRY),
                          WindowColourRecord<CComInquiryWnd, COLOR_INQUIRY, &CComInquiryWnd::Colours>});
}
