/*
 * Shows the outstanding orders of one two-leg spread in a buy and a sell grid, and prints, copies
 * or exports them. SetLegCriteria has to come before WM_VIEW_REQUEST: that message runs ShowView,
 * which writes the legs into the header labels, resets the filter inputs from the market session,
 * loads both sides and selects a first row. Reports are put together from the texts of the labels,
 * inputs and grids through ReportSource, so they follow the window's contents. Horizontal
 * positions are laid out for a width of about 800 units and multiplied by the screen factor.
 */
#include "spread/CSpdOutOrdDetails.h"

#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/ColourRecords.h"
#include "common/CPrimaryInquiry.h"
#include "common/FieldText.h"
#include "common/InquirySessionValues.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "inquiry/InquiryLayout.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "printing/CPrintView.h"
#include "platform/framework/WindowDCs.h"
#include "runtime/CSysTime.h"
#include "spread/CSpdOutOrd.h"
#include "spread/SpreadViewParts.h"
#include "spread/SpreadWindows.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"
#include "ui/ListWindowCommands.h"
#include "ui/ViewBackground.h"

IMPLEMENT_DYNCREATE(CSpdOutOrdDetails, CMDIChildView)

BEGIN_MESSAGE_MAP(CSpdOutOrdDetails, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_RBUTTONDOWN()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_MESSAGE(WM_SPREAD_ROW_ACTION, OnSpreadOrderRequest)
    ON_MESSAGE(WM_ORDER_BOOK_CHANGED, OnOrderBookChanged)
    ON_MESSAGE(WM_CLIENT_PICKED, OnClientSelected)
END_MESSAGE_MAP()

namespace {

constexpr int kCdMarket = 1;
constexpr int kFont = 2;
constexpr int kLabelHeight = 13;

using localdb::FieldText;

struct Column {
    const char* buy;
    const char* sell;
    int width;
    int align;  // 0 left, 2 right, 6 centre
    const char* tip;
};
// The position in this table is the grid's column number, so entries cannot be reordered without
// changing the code that fills the cells. The two O/C U/V columns have width 0: they keep their
// numbers but take up no room. The other widths add up to 370 units, which fits the 392 units
// CreateGrids gives the buy side.
constexpr Column kColumnsTable[CSpdOutOrdDetails::kColumns] = {
    {"User", "User", 35, 6, "User Id"},
    {"A/C No.", "A/C No.", 55, 6, "Account No."},
    {"Mbr.", "Mbr.", 40, 6, "Member Id"},
    {"Buy O/C U/V", "Buy O/C U/V", 0, 6, "Buy O/C U/V"},
    {"Sell O/C U/V", "Sell O/C U/V", 0, 6, "Sell O/C U/V"},
    {"Sp. Order No..", "Sp. Order No.", 120, 0, "Order No."},
    {"Quantity", "Quantity", 50, 2, "Quantity"},
    {"Price Diff.", "Price Diff.", 50, 2, "Price Diff."},
    {"Cxl Ind", "Cxl Ind", 20, 6, nullptr},
};

// The header labels of a leg: book letter, instrument, symbol, expiry, strike, option type.
constexpr int kLeg1Labels[6] = {0, 1, 2, 3, 4, 5};
// The second leg's book letter is label 12, outside the run 6 to 10 of its other fields, so a
// field's label has to be looked up here and cannot be computed from the first leg's number.
// ReportSource lists the labels in this same order.
constexpr int kLeg2Labels[6] = {12, 6, 7, 8, 9, 10};

}  // namespace

CSpdOutOrdDetails::CSpdOutOrdDetails() {
    m_nWindowKind = kKindSpdOutOrdDetails;
    // The window works on its own copy of the first shared record, and m_Colours keeps its default
    // when there is none. A later change to the shared record does not reach an open window by
    // itself.
    const std::vector<COLOR_SPD_OUT_ORD>& colours = SpdOutOrdColours();
    if (!colours.empty()) m_Colours = colours.front();
    // The slots start out null, so code that may run before the controls exist has to test them,
    // as ApplyColours does.
    m_Labels.assign(20, nullptr);
    m_Controls.assign(6, nullptr);
    ResetCancelAll();
}

CSpdOutOrdDetails::~CSpdOutOrdDetails() = default;

// ---- Creation -----------------------------------------------------------------------------------------

int CSpdOutOrdDetails::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    // The frame takes its default place, lower by the standard view's band when
    // the user left the standard view (or asked for the layout to be reset).
    ui::CUiServices& u = ui::Services();
    const float v = inquiry::ScreenFactorY();
    int top = static_cast<int>(95 * v);
    const int standard = u.GetStandardView();
    // With a screen factor of 1 the top is 95, or 95 + 191 = 286 when the standard view is 0 and
    // either the previous view was a different one or a reset was asked for.
    if (standard == 0 && (standard != u.GetPreviousView() || u.GetResetView() == 1)) top += static_cast<int>(191 * v);
    if (CMDIChild* f = GetFrame()) f->MoveWindow(0, top, ::GetSystemMetrics(SM_CXSCREEN), 175, TRUE);
    CreateLabels();
    CreateInputs();
    CreateGrids();
    // Comes last because it walks the labels and grids made by the three calls before it.
    ApplyColours();
    return 0;
}

void CSpdOutOrdDetails::CreateLabels() {
    const float x = inquiry::ScreenFactorX();
    // Scales and cuts to whole pixels: at a factor of 1.28 the right edge 793 becomes 1015. Tops
    // and the label height are left unscaled, here and in the inputs and grids, so the rows keep
    // their distance on every screen.
    auto X = [x](int v) { return static_cast<int>(v * x); };
    struct Label {
        int n, left, right, top;
        DWORD align;
        const char* text;
    };
    const Label labels[] = {
        {0, 2, 14, 2, SS_CENTER, ""},          {1, 20, 90, 2, SS_CENTER, ""},
        {2, 91, 161, 2, SS_CENTER, ""},        {3, 162, 232, 2, SS_CENTER, ""},
        {4, 233, 303, 2, SS_CENTER, ""},       {5, 304, 320, 2, SS_CENTER, ""},
        {12, 392, 424, 2, SS_CENTER, ""},      {6, 412, 482, 2, SS_CENTER, ""},
        {7, 483, 553, 2, SS_CENTER, ""},       {8, 554, 624, 2, SS_CENTER, ""},
        {9, 625, 695, 2, SS_CENTER, ""},       {10, 696, 712, 2, SS_CENTER, ""},
        {kLabelAsOfCaption, 483, 583, 18, SS_CENTER, "O/S Orders As Of :"},
        {kLabelAsOf, 584, 793, 18, SS_CENTER, ""},
        {kLabelTotalBuyTitle, 150, 210, 136, SS_CENTER, "Total Buy:"},
        {kLabelTotalBuy, 211, 331, 136, SS_LEFT, ""},
        {kLabelTotalSellTitle, 542, 602, 136, SS_CENTER, "Total Sell:"},
        {kLabelTotalSell, 603, 723, 136, SS_LEFT, ""},
        {kLabelStatus, 197, 594, 151, SS_CENTER, ""},
    };
    for (const Label& l : labels) {
        const RECT r{X(l.left), l.top, X(l.right), l.top + kLabelHeight};
        CreateLabelCtrl(l.text, WS_CHILD | WS_VISIBLE | l.align, r, this, kFont, m_Colours.text, m_Colours.background,
                        l.n);
    }
}

void CSpdOutOrdDetails::CreateInputs() {
    const float x = inquiry::ScreenFactorX();
    auto X = [x](int v) { return static_cast<int>(v * x); };
    struct Input {
        int n, left, right, limit, kind;
    };
    const Input inputs[] = {
        {kMember, 20, 90, 5, CGEdit::kAlphaNumeric},
        {kBranch, 91, 111, 3, CGEdit::kAlphaNumeric},
        {kUser, 112, 177, 5, CGEdit::kAlphaNumeric},
        {kAccount, 178, 253, 10, CGEdit::kPickList},
    };
    for (const Input& i : inputs) {
        const RECT r{X(i.left), 18, X(i.right), 18 + kLabelHeight};
        CreateEditCtrl("", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_UPPERCASE, r, this, i.n,
                       static_cast<uint32_t>(i.kind), 1);
        LimitCtrlText(i.n, i.limit);
        if (CWnd* c = GetCtrl(i.n))
            if (CFont* font = ui::Services().GetAppFont(kFont))
                c->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    }
    // The entries have to be in the list before SetInputText, which selects the account's entry by
    // its text.
    for (const char* t : {"ALL", "PRO", "CLIENT A/C", "ALL CLIENTS"}) AddCtrlListItem(kAccount, t, 0);
    SetCtrlListWrap(kAccount, TRUE);
    // ResetFilterInputs sets this too, but it returns early when there is no market session; the
    // account then still starts on ALL.
    SetInputText(kAccount, "ALL");
    ResetFilterInputs();
}

void CSpdOutOrdDetails::CreateGrids() {
    const float x = inquiry::ScreenFactorX();
    auto X = [x](int v) { return static_cast<int>(v * x); };
    CFont* font = ui::Services().GetAppFont(kFont);
    const uint32_t style = 0x410D442Fu | CGridCtrl::kNotifyLDown | CGridCtrl::kNotifyRDown | CGridCtrl::kNotifyLDbl |
                           CGridCtrl::kNotifyRDbl | CGridCtrl::kNotifyKeyDown;
    // Side 1 is buy and side 2 is sell, the same numbering that Grid and LoadSide take.
    for (int side = 1; side <= 2; ++side) {
        const CRect r = side == 1 ? CRect(X(1), 33, X(393), 131) : CRect(X(393), 33, X(795), 131);
        auto g = std::make_unique<CGridCtrl>(r, this, static_cast<UINT>(side == 1 ? kBuyGrid : kSellGrid), 0x50810000u,
                                             1, kColumns, font, m_Colours.text, m_Colours.background,
                                             RGB(255, 255, 255), RGB(0, 0, 128), "", style);
        g->SetHorzLineWidth(1);
        g->SetVertLineWidth(1);
        g->SetNotifyTip(TRUE);
        g->EnableTooltips(TRUE);
        for (int c = 0; c < kColumns; ++c) {
            g->SetColumnTitle(c, side == 1 ? kColumnsTable[c].buy : kColumnsTable[c].sell);
            g->SetColumnWidth(c, X(kColumnsTable[c].width));
            g->SetCellAlignment(0, c, kColumnsTable[c].align);
        }
        g->SetRowHeight(0, kLabelHeight);
        (side == 1 ? m_pBuyGrid : m_pSellGrid) = std::move(g);
    }
}

// The grids share the client's width whatever size the frame was made with,
// so that the sell side is never cut off; the as-of texts follow the sell side.
void CSpdOutOrdDetails::OnSize(UINT type, int cx, int cy) {
    CMDIChildView::OnSize(type, cx, cy);
    // The frame is moved in OnCreate before the grids are made, so a size message can arrive while
    // both pointers are still null. A width of 0 would give the grids negative widths.
    if (cx <= 0 || !m_pBuyGrid || !m_pSellGrid || !m_pBuyGrid->m_hWnd) return;
    const int half = cx / 2;
    m_pBuyGrid->MoveWindow(1, 33, half - 1, 98);
    m_pSellGrid->MoveWindow(half, 33, cx - 1 - half, 98);
    // The sell side's labels move with the sell grid.
    const float x = inquiry::ScreenFactorX();
    // The distance the sell side has moved from its design position at 393. With a client width of
    // 800 and a factor of 1, half is 400 and the shift 7, so label 6 goes from 412 to 419. Adding
    // one shift to both edges keeps each label's width.
    const int shift = half - static_cast<int>(393 * x);
    struct Placed {
        int n, left, right, top;
    };
    static constexpr Placed kSellSide[] = {{12, 392, 424, 2}, {6, 412, 482, 2},  {7, 483, 553, 2},
                                           {8, 554, 624, 2},  {9, 625, 695, 2},  {10, 696, 712, 2},
                                           {kLabelTotalSellTitle, 542, 602, 136}, {kLabelTotalSell, 603, 723, 136}};
    for (const Placed& p : kSellSide)
        if (CGStatic* l = GetLabel(p.n)) {
            const int left = static_cast<int>(p.left * x) + shift, right = static_cast<int>(p.right * x) + shift;
            l->MoveWindow(left, p.top, right - left, kLabelHeight);
        }
    const int caption = static_cast<int>(100 * x);
    if (CGStatic* l = GetLabel(kLabelAsOfCaption)) l->MoveWindow(half + 90, 18, caption, kLabelHeight);
    // Takes the rest of the client's width after the caption, so its right edge stays at the
    // client's edge.
    if (CGStatic* l = GetLabel(kLabelAsOf)) l->MoveWindow(half + 90 + caption, 18, cx - (half + 90 + caption), kLabelHeight);
}

// ---- Texts of labels and inputs -------------------------------------------------------------------------

std::string CSpdOutOrdDetails::LabelText(int n) const { return spread::TextOf(GetLabel(n)); }

void CSpdOutOrdDetails::SetLabel(int n, const std::string& text) { spread::SetTextOf(GetLabel(n), text); }

std::string CSpdOutOrdDetails::InputText(int n) const { return spread::TextOf(GetCtrl(n)); }

void CSpdOutOrdDetails::SetInputText(int n, const std::string& text) {
    // The account is a pick list, so its entry is selected first to keep the list in step with the
    // text; the window text is then set for this input as for the others.
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(n)); e && n == kAccount) e->SelectListItem(text.c_str(), 0, FALSE);
    if (CWnd* c = GetCtrl(n)) c->SetWindowText(text.c_str());
}

bool CSpdOutOrdDetails::InputEnabled(int n) const { return spread::IsEnabled(GetCtrl(n)); }

CMarketSession* CSpdOutOrdDetails::CdSession() {
    CAppSession* s = GetAppSession();
    // Null without an application session; callers have to test for it before they read the
    // member, branch or user.
    return s ? &s->GetMarketSession(kCdMarket) : nullptr;
}

void CSpdOutOrdDetails::ShowStatus(const std::string& text) { SetLabel(kLabelStatus, text); }

// ---- Showing ----------------------------------------------------------------------------------------------

void CSpdOutOrdDetails::SetLegCriteria(const INQ_CRITERIA_LEG& leg1, const INQ_CRITERIA_LEG& leg2) {
    m_Legs[0] = leg1;
    m_Legs[1] = leg2;
    // The tokens are also kept as atomics of their own, which lets GetFilter answer without
    // touching the leg records. Whatever changes m_Legs has to update them too, as OnEscape does
    // when it clears both.
    m_nLeg1Token.store(leg1.token);
    m_nLeg2Token.store(leg2.token);
}

void CSpdOutOrdDetails::GetFilter(int32_t* leg1Token, int32_t* leg2Token) const {
    // Either pointer may be null when the caller wants just one of the tokens.
    if (leg1Token) *leg1Token = m_nLeg1Token.load();
    if (leg2Token) *leg2Token = m_nLeg2Token.load();
}

LRESULT CSpdOutOrdDetails::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    return ShowView(static_cast<int>(wParam), static_cast<int>(lParam));
}

std::string CSpdOutOrdDetails::GetAsOfText() const {
    // Before the host clock's first tick its text is empty: tick it now.
    if (GetSysTime().GetCaptionText().empty()) GetSysTime().OnTimerTick();
    std::string text = GetSysTime().GetCaptionText();
    const size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first);
    // The rearranging below needs 20 characters: substr throws when its start lies past the end of
    // the text. A shorter text is returned whole, without its leading blanks.
    if (text.size() < 20) return text;
    // Puts characters 15 to 19 in front, then four blanks, then characters 0 to 10. The result is
    // 5 + 4 + 11 = 20 characters long, and whatever stood at 11 to 14 or after 19 is dropped.
    return text.substr(15, 5) + "    " + text.substr(0, 11);
}

void CSpdOutOrdDetails::SetHeaderLabels() {
    for (int leg = 0; leg < 2; ++leg) {
        const INQ_CRITERIA_LEG& c = m_Legs[leg];
        const int* n = leg == 0 ? kLeg1Labels : kLeg2Labels;
        SetLabel(n[0], FieldText(c.book_type));
        SetLabel(n[1], FieldText(c.instrument_name));
        SetLabel(n[2], FieldText(c.symbol));
        SetLabel(n[3], FieldText(c.expiry_date));
        SetLabel(n[4], FieldText(c.strike_price));
        SetLabel(n[5], FieldText(c.option_type));
        // A strike of -1 and an option type of XX mark a leg without these fields, so their labels
        // are hidden. Both branches are needed because the window is reused: a leg with a strike
        // has to bring back a label that the previous spread hid.
        if (CGStatic* l = GetLabel(n[4])) l->ShowWindow(FieldText(c.strike_price) == "-1" ? SW_HIDE : SW_SHOW);
        if (CGStatic* l = GetLabel(n[5])) l->ShowWindow(FieldText(c.option_type) == "XX" ? SW_HIDE : SW_SHOW);
    }
    SetLabel(kLabelAsOf, GetAsOfText());
}

void CSpdOutOrdDetails::ResetFilterInputs() {
    const CMarketSession* s = CdSession();
    if (!s) return;
    SetInputText(kMember, FieldText(s->m_MemberId));
    SetInputText(kBranch, std::to_string(InquirySessionValues::BranchId(*s)));
    SetInputText(kUser, std::to_string(s->m_UserId));
    SetInputText(kAccount, "ALL");
}

void CSpdOutOrdDetails::EnableUserFilters() {
    const CMarketSession* s = CdSession();
    if (!s) return;
    auto enable = [this](int n, bool on) {
        if (CWnd* c = GetCtrl(n)) c->EnableWindow(on ? TRUE : FALSE);
    };
    // User type 4 may change branch and user, type 5 the user alone, and types 0 and 3 none of the
    // three. The member is never opened here, and another type leaves the inputs as they are. The
    // account is not touched; ShowView enables it.
    switch (s->m_UserType) {
    case 0:
    case 3:
        for (int n : {kMember, kBranch, kUser}) enable(n, false);
        break;
    case 4:
        enable(kMember, false);
        enable(kBranch, true);
        enable(kUser, true);
        break;
    case 5:
        enable(kMember, false);
        enable(kBranch, false);
        enable(kUser, true);
        break;
    default: break;
    }
}

void CSpdOutOrdDetails::ResetGrids() {
    for (CGridCtrl* g : {m_pBuyGrid.get(), m_pSellGrid.get()}) {
        if (!g) continue;
        // One row stays in the grid even when there are no orders, so its texts and highlights
        // have to be blanked by hand; otherwise the first order of the previous spread would
        // remain on view.
        g->SetRowCount(1);
        for (int c = 0; c < kColumns; ++c) {
            g->SetCellText(0, c, "", 0);
            g->SetCellHighlight(0, c, 0);
        }
        g->SelectRow(-1);
    }
}

// Row 0 of the side that has rows selected and focused (the buy side first
// unless sellFirst), the other side's selection cleared.
void CSpdOutOrdDetails::SelectFirstRows(bool sellFirst) {
    const int first = sellFirst ? 2 : 1, second = sellFirst ? 1 : 2;
    for (int side : {first, second}) {
        // A side without rows is passed over: with no buy rows and 3 sell rows the sell side gets
        // the selection even if sellFirst is false. With both sides empty the loop falls through
        // and clears both selections.
        if ((side == 1 ? m_nBuyRows : m_nSellRows) == 0) continue;
        Grid(side)->SelectRow(0);
        Grid(side == 1 ? 2 : 1)->SelectRow(-1);
        if (Grid(side)->m_hWnd) Grid(side)->SetFocus();
        return;
    }
    m_pBuyGrid->SelectRow(-1);
    m_pSellGrid->SelectRow(-1);
}

int CSpdOutOrdDetails::ShowView(int, int) {
    // The counts go back to 0 before anything is loaded, as SelectFirstRows later decides by them
    // which side has rows. The two parameters are not used; the legs come from m_Legs.
    m_nBuyRows = m_nSellRows = m_nBuyShown = m_nSellShown = 0;
    SetHeaderLabels();
    ResetFilterInputs();
    ResetGrids();
    EnableUserFilters();
    if (CMDIChild* f = GetFrame()) {
        f->ShowFrame(1);
        f->SetTitle("Spread Outstanding Orders");
        f->SetFocus();
    }
    if (CAppSession* s = GetAppSession())
        if (auto* inquiry = dynamic_cast<CMDIChildView*>(s->GetRegisteredWindow(kKindComInquiryWnd, 0)))
            if (CMDIChild* f = inquiry->GetFrame()) f->ShowFrame(0);
    // The inputs were reset above, so each request starts from the session's own member, branch
    // and user and not from what was last typed. The criteria have to be built before either side
    // is loaded.
    ReadFilterInputs();
    BuildQueryCriteria();
    LoadSide(1);
    LoadSide(2);
    // Runs after both loads because it has to know the row counts of both sides; the buy side wins
    // when both have rows.
    SelectFirstRows(false);
    for (CGridCtrl* g : {m_pBuyGrid.get(), m_pSellGrid.get()})
        if (g->m_hWnd) g->Invalidate();
    ResetCancelAll();
    if (CWnd* c = GetCtrl(kAccount)) c->EnableWindow(TRUE);
    return 1;
}

int CSpdOutOrdDetails::GetSelection(OT_INIT_INFO* info) {
    if (!info) return 0;
    auto put = [](char* to, size_t n, const std::string& text) {
        // Fills the field with zeros and copies at most n - 1 bytes, so the text always ends in a
        // zero: a 4 byte field given ABCDE holds ABC.
        std::memset(to, 0, n);
        std::memcpy(to, text.data(), std::min(text.size(), n - 1));
    };
    // Describes the first leg only, together with the order number in m_dLastOrder. The book type
    // is always N, whatever the leg's own book_type says.
    const INQ_CRITERIA_LEG& c = m_Legs[0];
    info->orderNumber = m_dLastOrder;
    put(info->bookType, sizeof info->bookType, "N");
    put(info->instrument, sizeof info->instrument, FieldText(c.instrument_name));
    put(info->symbol, sizeof info->symbol, FieldText(c.symbol));
    put(info->series, sizeof info->series, FieldText(c.series));
    put(info->expiry, sizeof info->expiry, FieldText(c.expiry_date));
    put(info->strike, sizeof info->strike, FieldText(c.strike_price));
    put(info->optionType, sizeof info->optionType, FieldText(c.option_type));
    info->market = 1;
    return 1;
}

int CSpdOutOrdDetails::GetWindowKind() {
    CAppSession* s = GetAppSession();
    // The number of open windows is added to the base, so with two of them the result is 31002;
    // without a session it is 31000.
    return 31000 + (s ? s->GetWindowCount(kKindSpdOutOrdDetails) : 0);
}

void CSpdOutOrdDetails::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    const int top = static_cast<int>(95 * inquiry::ScreenFactorY());
    st.rect = RECT{0, top, ::GetSystemMetrics(SM_CXSCREEN), top + 175};
    f->SetTitle("Spd Outstanding Orders Details");
    // The shared list defaults are applied first, so that the window's own limits below are the
    // ones that hold.
    ui::ListFrameDefaults(st);
    st.current_pane = 0;
    st.border_mode = 0;
    st.flag48 = 1;
    st.title_limit = 60;
    st.flag49 = 0;
    // Equal limits fix the width at 700, while the height may run from 175 to 203.
    st.min_width = st.max_width = 700;
    st.min_height = 175;
    st.max_height = 203;
    ui::Services().UpdateZOrder(f, 20);
}

void CSpdOutOrdDetails::OnEscape() {
    // Legs, tokens and rows are cleared before the base class handles the key, so no part of the
    // old spread is left behind for GetFilter or a later GetSelection.
    std::memset(m_Legs, 0, sizeof m_Legs);
    m_nLeg1Token.store(0);
    m_nLeg2Token.store(0);
    ResetGrids();
    ResetCancelAll();
    CMDIChildView::OnEscape();
}

// ---- Colours -----------------------------------------------------------------------------------------------

void CSpdOutOrdDetails::ApplyColours() {
    for (CGridCtrl* g : {m_pBuyGrid.get(), m_pSellGrid.get()}) {
        if (!g) continue;
        spread::SetGridColours(*g, m_Colours.text, m_Colours.background);
        if (g->m_hWnd) g->Invalidate();
    }
    for (CGStatic* l : m_Labels)
        if (l) {
            l->SetTextColour(m_Colours.text);
            l->SetBackColour(m_Colours.background);
            if (l->m_hWnd) l->Invalidate();
        }
    if (m_hWnd) Invalidate();
}

LRESULT CSpdOutOrdDetails::OnColoursChanged(WPARAM, LPARAM) {
    ApplyColours();
    return 1;
}

void CSpdOutOrdDetails::OnPaint() { ui::PaintBackground(*this, m_Colours.background); }

HBRUSH CSpdOutOrdDetails::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
    if (type == CTLCOLOR_STATIC && dc) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(m_Colours.text);
        // The brush is a member because Windows goes on using the returned handle after this call;
        // a local CBrush would delete it on return. Making it here on each call picks up a changed
        // background colour.
        m_pBackBrush = std::make_unique<CBrush>(m_Colours.background);
        return static_cast<HBRUSH>(m_pBackBrush->GetSafeHandle());
    }
    return CMDIChildView::OnCtlColor(dc, wnd, type);
}

// ---- Context menu and reports ---------------------------------------------------------------------------------

bool CSpdOutOrdDetails::PrintItemsGreyed() const {
    CPrintView* view = GetPrintView();
    return view && view->IsPrinting();
}

void CSpdOutOrdDetails::ShowContextMenu(CPoint at) {
    ui::LIST_MENU_STATE state;
    state.printing = PrintItemsGreyed();
    state.header = (m_pBuyGrid && m_pBuyGrid->IsWindowVisible()) || (m_pSellGrid && m_pSellGrid->IsWindowVisible());
    state.caption = IsCaptionShown();
    const ui::LIST_COMMAND_IDS ids{.config = kCmdSysConfig, .header = kCmdHeader, .caption = kCmdCaption,
                                   .preview = kCmdPreview, .print = kCmdPrint, .exportId = kCmdExport,
                                   .copy = kCmdCopy};
    using enum ui::ListCommand;
    CMenu menu;
    ui::BuildListMenu(menu, ui::ListMenuEntries({kConfig, kHeader, kCaption, kPreview, kPrint, kSeparator, kExport,
                                                 kCopy},
                                                ids, state));
    // The menu needs screen coordinates, which is why OnRButtonDown converts the point first. The
    // chosen item comes back as a command through OnCommand.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, this);
}

void CSpdOutOrdDetails::OnRButtonDown(UINT flags, CPoint point) {
    // An exact comparison: Shift with the right button opens the menu, but Ctrl held as well does
    // not. With or without the menu, a right click clears both selections.
    if (flags == (MK_RBUTTON | MK_SHIFT)) {
        ClientToScreen(&point);
        ShowContextMenu(point);
    }
    m_pBuyGrid->SelectRow(-1);
    m_pSellGrid->SelectRow(-1);
}

BOOL CSpdOutOrdDetails::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // A high word of 0 is what menu items send. The test takes the whole range from kCmdSysConfig
    // to kCmdCopy, so an id inside it without a case in OnMenuCommand is swallowed and never
    // reaches the base class.
    if (HIWORD(wParam) == 0 && id >= kCmdSysConfig && id <= kCmdCopy) {
        OnMenuCommand(id);
        return TRUE;
    }
    return CMDIChildView::OnCommand(wParam, lParam);
}

void CSpdOutOrdDetails::OnMenuCommand(UINT id) {
    switch (id) {
    case kCmdSysConfig: {
        spread::RunColourConfig(m_nWindowKind, this);
        break;
    }
    case kCmdHeader: {
        // Hides the grids only when both are visible. If just one is showing, both are shown, so
        // the pair is always left in the same state.
        const bool both = m_pBuyGrid->IsWindowVisible() && m_pSellGrid->IsWindowVisible();
        for (CGridCtrl* g : {m_pBuyGrid.get(), m_pSellGrid.get()}) g->ShowWindow(both ? SW_HIDE : SW_SHOW);
        break;
    }
    case kCmdCaption: RelayoutCaption(0); break;
    case kCmdPreview:
    case kCmdPrint:
        // Checked again here, since a print may have begun after the menu was built.
        if (PrintItemsGreyed()) break;
        // The lines have to be in the print view before the command goes out, because SendMessage
        // does not return until the view has handled it.
        BuildPrintReport();
        if (CPrintView* view = GetPrintView())
            view->SendMessage(WM_COMMAND, id == kCmdPreview ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT, 0);
        break;
    case kCmdExport:
        // Each grid is scrolled back by its own top position, for instance by -5 when that
        // position is 5.
        for (CGridCtrl* g : {m_pBuyGrid.get(), m_pSellGrid.get()}) g->ScrollTopRow(-g->GetTopRowPosition());
        ExportReport();
        break;
    case kCmdCopy: CopyReport(); break;
    default: break;
    }
}

spdoutord::REPORT_SOURCE CSpdOutOrdDetails::ReportSource() const {
    spdoutord::REPORT_SOURCE s;
    // Leg 1 fills entries 0 to 5 and leg 2 entries 6 to 11, with label 12 as the first of leg 2.
    // The report functions get a plain list without label numbers, so this order is what tells the
    // fields apart.
    for (int n : {0, 1, 2, 3, 4, 5, 12, 6, 7, 8, 9, 10}) s.labels.push_back(LabelText(n));
    for (int n : {kMember, kBranch, kUser, kAccount}) s.inputs.push_back(InputText(n));
    s.as_of = LabelText(kLabelAsOf);
    m_pBuyGrid->GetRangeText(s.buy_lines, 0, 0, -1, -1, TRUE, TRUE, "   ");
    m_pSellGrid->GetRangeText(s.sell_lines, 0, 0, -1, -1, TRUE, TRUE, "   ");
    s.total_buy_title = LabelText(kLabelTotalBuyTitle);
    s.total_buy = LabelText(kLabelTotalBuy);
    s.total_sell_title = LabelText(kLabelTotalSellTitle);
    s.total_sell = LabelText(kLabelTotalSell);
    return s;
}

void CSpdOutOrdDetails::BuildPrintReport() {
    CPrintView* view = ListingPrintView();
    if (!view) return;
    view->m_lines = spdoutord::PrintLines(ReportSource());
}

void CSpdOutOrdDetails::CopyReport() {
    std::string text;
    // Every line gets its CR LF, the last one included.
    for (const std::string& l : spdoutord::CopyLines(ReportSource())) text += l + "\r\n";
    platform::display::SetClipboardText(text, m_hWnd);
}

int CSpdOutOrdDetails::WriteExport(const std::string& path) const {
    // Every line ends with CR LF on disk, as a text stream writes it.
    const std::vector<std::string> lines = spdoutord::ExportLines(ReportSource(), ui::IsTextExport(path));
    return ui::WriteLines(path, lines, ui::LineEnd::kCrLf) ? 1 : 0;
}

void CSpdOutOrdDetails::ExportReport() {
    // Nothing is written when AskExportPath returns false.
    if (std::string path; ui::AskExportPath(this, "SpdOutOrdDataExport", path)) WriteExport(path);
}

// ---- Wiring ---------------------------------------------------------------------------------------------------

void InstallSpreadOutstanding() {
    constexpr int kModeSpreadOutstanding = 5;
    shell::SetViewClass(kKindSpdOutOrdDetails, RUNTIME_CLASS(CSpdOutOrdDetails));
    // A new task is made for each inquiry of this mode, which fits CSpdOutOrd's life of a single
    // call.
    RegisterInquiryTask(kModeSpreadOutstanding, [] { return std::make_unique<CSpdOutOrd>(); });
    RegisterColourRecord({kKindSpdOutOrdDetails, sizeof(COLOR_SPD_OUT_ORD),
                          WindowColourRecord<CSpdOutOrdDetails, COLOR_SPD_OUT_ORD, &CSpdOutOrdDetails::Colours>,
                          [](int instance) -> void* {
                              std::vector<COLOR_SPD_OUT_ORD>& records = SpdOutOrdColours();
                              // With one record, instance 0 gives its address, while 1 and -1 give
                              // null. The pointer leads into the vector, so it must not be kept
                              // across a change of the vector's size.
                              return instance >= 0 && static_cast<size_t>(instance) < records.size() ? &records[static_cast<size_t>(instance)] : nullptr;
                          }});
}
