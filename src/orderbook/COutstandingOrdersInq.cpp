/*
 * A window for outstanding orders switches between a row of criteria fields and a set of result
 * grids, buy orders on the left and sell orders on the right. OnDefaultAction turns the fields
 * into m_Filter and asks an orders object for a page, which either comes back at once or arrives
 * later through OnDataArrived. Both paths copy the page to m_Page, and the grids, totals and title
 * are then drawn from that copy. Navigate fetches further pages through the same orders object,
 * and Escape in the results drops it and brings the fields back. m_nResultsMode tells the two
 * states apart, while m_bAwaitingReply and m_pOrders decide whether a host message is taken at
 * all.
 */
#include "orderbook/COutstandingOrdersInq.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/ColourRecords.h"
#include "app/CAppSession.h"
#include "app/CAppCommands.h"
#include "app/ShellHooks.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/GivenOrOwned.h"
#include "common/HostMessage.h"
#include "common/InquirySessionValues.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "inquiry/InquiryLayout.h"
#include "inquiry/InquirySelection.h"
#include "inquiry/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "orderbook/COSOrdersCM.h"
#include "orderbook/OsHostSender.h"
#include "orderbook/TextIds.h"
#include "orderentry/IClientDetails.h"
#include "orderentry/TextIds.h"
#include "platform/display/Keys.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

// InstallOrderBook passes RUNTIME_CLASS of this type to the shell, and creating a window through
// it needs this macro and a constructor without arguments.
IMPLEMENT_DYNCREATE(COutstandingOrdersInq, CComInquiryWnd)

BEGIN_MESSAGE_MAP(COutstandingOrdersInq, CComInquiryWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_MESSAGE(WM_HOST_DATA, OnDataArrived)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_STATUS_TEXT, OnStatusText)
    ON_MESSAGE(WM_ROW_ACTION, OnOpenOTWindow)
    ON_MESSAGE(WM_ORDER_BOOK_CHANGED, OnOrderBookChanged)
END_MESSAGE_MAP()

namespace {

// ShowView hands this mode to the base class whatever mode the request asked for.
constexpr int kOutstandingMode = 4;
// The grid takes text-align values.
constexpr int kAlignLeft = 0, kAlignCentre = TA_CENTER, kAlignRight = TA_RIGHT;

using localdb::FieldText;
// Fills a fixed character field and leaves it zero-terminated. Text that is too long is cut:
// twelve characters put into a char[10] keep the first nine. The clearing also wipes the tail of a
// longer earlier value.
template <size_t N>
void Put(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

// Null when there is no application session, so callers test the result before using it.
CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

// The pointer leads into the session object, which keeps ownership. Null means there is no
// session; a market that is merely logged off still gives a valid pointer, which is why CdLoggedOn
// checks a flag as well.
CMarketSession* CdSession() {
    CAppSession* s = GetAppSession();
    return s ? &s->GetMarketSession(COutstandingOrdersInq::kCdMarket) : nullptr;
}

bool CdLoggedOn() {
    const CMarketSession* s = CdSession();
    return s && s->m_LoggedOn.load() == 1;
}

// Headings and alignment of the order columns; widths are the window's.
struct OrderColumn {
    const char* buy;
    const char* sell;
    int align;
};
// A null heading is replaced by text from the string table in CreateGrids. The order of the
// entries is the column order of both order grids.
constexpr OrderColumn kOrderColumns[COrderBookRows::kColumns] = {
    {"Book", "Book", kAlignRight},
    {"User", "User", kAlignCentre},
    {"O/C", "O/C", kAlignCentre},
    {nullptr, nullptr, kAlignCentre},
    {"Account No.", "Account No", kAlignCentre},
    {"Buy Order No.", "Sell Order No.", kAlignCentre},
    {"Qty", "Qty", kAlignRight},
    {"Order Price", "Order Price", kAlignCentre},
    {"Cxl Ind", "Cxl Ind", kAlignCentre},
};
// Multiplied by the horizontal screen factor in DefaultColumnWidth. The zero stands at the order
// number column, whose width is fixed by kOrderNumberWidth and does not scale.
constexpr int kColumnScale[COrderBookRows::kColumns] = {20, 40, 15, 15, 50, 0, 50, 75, 25};
constexpr int kOrderNumberWidth = 120;

// Removes trailing blanks only: "AB  " becomes "AB", leading blanks stay, and a text of nothing
// but blanks becomes empty.
std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

COutstandingOrdersInq::COutstandingOrdersInq() {
    ForwardMenuCommands(kCmdSysConfig, kCmdGridLines, [this](UINT id) { OnMenuCommand(id); });
    m_nWindowKind = kKindOutstandingOrdersInq;
    m_nNumberBase = kNumberBaseOutstandingOrders;
    m_nClientControl = kFor;
    m_Controls.assign(24, nullptr);
    m_Labels.assign(28, nullptr);
    // The filter points at this window's own criteria array, so later changes to the criteria are
    // seen through it without another copy.
    m_Filter.criteria = &m_Criteria[0];
}

// The order grids were given the addresses of m_BuyRows and m_SellRows. Detaching them first means
// the order in which the members are destroyed does not matter.
COutstandingOrdersInq::~COutstandingOrdersInq() {
    for (CGridCtrl* g : {m_pBuyGrid.get(), m_pSellGrid.get()})
        if (g) g->SetRowSource(nullptr);
}

// Several loops walk the ids from kHeaderGridId to kTotalSellGridId through this method, so a new
// grid id needs a case here and a value inside that range. The result is null for an unknown id
// and for a grid not yet created.
CGridCtrl* COutstandingOrdersInq::Grid(UINT id) const {
    switch (id) {
    case kHeaderGridId: return m_pHeaderGrid.get();
    case kBuyGridId: return m_pBuyGrid.get();
    case kTotalBuyGridId: return m_pTotalBuyGrid.get();
    case kSellGridId: return m_pSellGrid.get();
    case kTotalSellGridId: return m_pTotalSellGrid.get();
    default: return nullptr;
    }
}

// With a screen factor of 1.5, column 0 is 30 wide and column 3 is 22, as 22.5 is cut down. The
// order number column is 120 at every factor, and a column out of range gives 0.
int COutstandingOrdersInq::DefaultColumnWidth(int column) {
    if (column == COrderBookRows::kColOrderNumber) return kOrderNumberWidth;
    if (column < 0 || column >= COrderBookRows::kColumns) return 0;
    return static_cast<int>(kColumnScale[column] * inquiry::ScreenFactorX());
}

// ---- Creation ---------------------------------------------------------------------------------------

int COutstandingOrdersInq::OnCreate(LPCREATESTRUCT cs) {
    // The base class must succeed first, because the filters and grids are created as children of
    // this window.
    if (CComInquiryWnd::OnCreate(cs) == -1) return -1;
    CreateFilters();
    CreateGrids();
    // The grids are created with WS_VISIBLE, so they are hidden here until a page has been filled
    // in.
    ShowResults(false);
    return 0;
}

// Adds a second row of criteria: labels two row heights below the first row and their edits four
// below. With a factor of 1.5 the TM field runs from 15 to 90. The styles leave out WS_VISIBLE;
// ShowCriteria turns the controls on.
void COutstandingOrdersInq::CreateFilters() {
    const float x = inquiry::ScreenFactorX();
    const int h = inquiry::kRow1Bottom - inquiry::kRow1Top;
    struct Filter {
        int label, control;
        const char* text;
        int left, width;  // times the screen factor
        DWORD align;
        int kind, limit;
    };
    // A limit of 0 sets no text limit here. For the dealer field, SelectMarket sets one while
    // defaults are being applied.
    const Filter filters[] = {
        {kLabelTm, kTm, "TM", 10, 50, SS_CENTER, CGEdit::kDigits, 5},
        {kLabelBranch, kBranch, " Branch", 70, 40, SS_LEFT, CGEdit::kDigits, 3},
        {kLabelDealer, kDealer, "Dealer", 130, 50, SS_LEFT, CGEdit::kDigits, 0},
        {kLabelFor, kFor, "For", 200, 90, SS_LEFT, CGEdit::kPickList, 10},
        {kLabelPos, kPos, "Pos", 310, 60, SS_LEFT, CGEdit::kPickList, 0},
        {kLabelOrderType, kOrderType, "Order Type", 390, 70, SS_LEFT, CGEdit::kPickList, 0},
    };
    for (const Filter& f : filters) {
        const int left = static_cast<int>(f.left * x), right = static_cast<int>((f.left + f.width) * x);
        const RECT label{left, inquiry::kRow1Top + 2 * h, right, inquiry::kRow1Bottom + 2 * h};
        const RECT edit{left, inquiry::kRow1Top + 4 * h, right, inquiry::kRow1Bottom + 4 * h};
        CreateLabelCtrl(f.text, WS_CHILD | f.align, label, this, 0, m_Colours.colour[1], m_Colours.colour[0], f.label);
        // Upper case on the pick lists keeps typed text comparable with the entries, since later
        // code compares exactly with words such as "PRO" and "COL".
        const DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | (f.kind == CGEdit::kPickList ? ES_UPPERCASE : 0);
        CreateEditCtrl("", style, edit, this, f.control, static_cast<uint32_t>(f.kind), 1);
        if (f.limit > 0) LimitCtrlText(f.control, f.limit);
        if (f.kind == CGEdit::kPickList) SetCtrlListWrap(f.control, TRUE);
    }
    // SetupMarketLists clears this list and fills it again, without "WHS", each time a market is
    // chosen.
    for (const char* t : {"ALL", "CLIENT A/C", "ALL CLIENTS", "PRO", "WHS"}) AddCtrlListItem(kFor, t, 0);
    for (const char* t : {"ALL", "CLOSE", "OPEN"}) AddCtrlListItem(kPos, t, 0);
    for (const char* t : {"ALL", "COL"}) AddCtrlListItem(kOrderType, t, 0);
    for (int n : {kFor, kPos, kOrderType}) {
        SelectListText(n, "ALL");
        SetCtrlText(n, "ALL");
    }
    // Without a session the three user fields stay empty, and IsOwnUser then answers false.
    if (const CMarketSession* s = CdSession()) {
        SetCtrlText(kTm, Trim(FieldText(s->m_MemberId)));
        SetCtrlText(kBranch, std::to_string(InquirySessionValues::BranchId(*s)));
        SetCtrlText(kDealer, std::to_string(s->m_UserId));
    }
}

void COutstandingOrdersInq::CreateGrids() {
    CRect client;
    GetClientRect(&client);
    const int s2 = static_cast<int>(2 * inquiry::ScreenFactorX()), s5 = static_cast<int>(5 * inquiry::ScreenFactorX());
    const int w = client.Width(), half = w / 2;
    CFont* font = ui::Services().GetAppFont(3);
    const uint32_t lines = CGridCtrl::kRedraw;
    const uint32_t orderStyle = lines | CGridCtrl::kHeaderVisible | CGridCtrl::kHeaderEnabled |
                                CGridCtrl::kNotifyLDown | CGridCtrl::kNotifyRDown | CGridCtrl::kNotifyLDbl |
                                CGridCtrl::kNotifyRDbl | CGridCtrl::kNotifyKeyDown | CGridCtrl::kNotifyHeaderClick;
    const uint32_t plainStyle = lines | CGridCtrl::kNotifyLDown | CGridCtrl::kNotifyRDown | CGridCtrl::kNotifyKeyDown;
    // Gives the five grids the same font, colours and line widths. They differ only in place, size
    // and style, and in that the header grid does not fit itself to its texts.
    auto make = [&](UINT id, const CRect& r, int rows, int cols, uint32_t style) {
        auto g = std::make_unique<CGridCtrl>(r, this, id, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rows, cols, font,
                                             m_Colours.colour[1], m_Colours.colour[0], m_Colours.colour[1], m_Colours.colour[0], "", style);
        g->SetHorzLineWidth(1);
        g->SetVertLineWidth(1);
        g->SetFitToTexts(id != kHeaderGridId);
        return g;
    };
    // These rectangles are repeated in PlaceGrids, which moves the grids when the window is sized
    // or shown. A change to one must be made in the other.
    m_pHeaderGrid = make(kHeaderGridId, CRect(s2, 19, w - s2, 34), 1, 1, plainStyle);
    m_pHeaderGrid->SetColumnWidth(0, 1000);
    m_pHeaderGrid->SetCellAlignment(0, 0, kAlignLeft);
    m_pBuyGrid = make(kBuyGridId, CRect(s5, 36, half - s5, 118), kOsPageRows, COrderBookRows::kColumns, orderStyle);
    m_pSellGrid =
        make(kSellGridId, CRect(half + s5, 36, w - s5, 118), kOsPageRows, COrderBookRows::kColumns, orderStyle);
    m_pTotalBuyGrid = make(kTotalBuyGridId, CRect(s5, 118, half - s5, 133), 1, 3, plainStyle);
    m_pTotalSellGrid = make(kTotalSellGridId, CRect(half + s5, 118, w - s5, 133), 1, 3, plainStyle);
    for (int side = 1; side <= 2; ++side) {
        CGridCtrl& g = side == 1 ? *m_pBuyGrid : *m_pSellGrid;
        // The grid draws from this row store, so the store must outlive the link; the destructor
        // ends it.
        g.SetRowSource(side == 1 ? &m_BuyRows : &m_SellRows);
        g.SetNotifyTip(TRUE);
        g.EnableTooltips(TRUE);
        g.SetSelTextColour(RGB(255, 255, 255));
        for (int c = 0; c < COrderBookRows::kColumns; ++c) {
            const OrderColumn& col = kOrderColumns[c];
            const char* title = side == 1 ? col.buy : col.sell;
            g.SetColumnTitle(c, title ? title : platform::StringText(kTextCoverUncoverTitle));
            g.SetColumnWidth(c, DefaultColumnWidth(c));
            for (int r = 0; r < kOsPageRows; ++r) g.SetCellAlignment(r, c, col.align);
        }
    }
    // The label cell of the totals is as wide as the order columns other than 6 and 7, Qty and
    // Order Price. At a factor of 1 that is 120 + 20 + 40 + 15 + 15 + 50 + 25 = 285. Each column
    // is rounded down on its own, so at 1.5 the sum is 366.
    int totalWidth = kOrderNumberWidth;
    for (int c : {0, 1, 2, 3, 4, 8}) totalWidth += DefaultColumnWidth(c);
    for (int side = 1; side <= 2; ++side) {
        CGridCtrl& g = side == 1 ? *m_pTotalBuyGrid : *m_pTotalSellGrid;
        g.SetColumnWidth(0, totalWidth);
        g.SetColumnWidth(1, 150);
        g.SetCellAlignment(0, 0, kAlignRight);
        g.SetCellAlignment(0, 1, kAlignLeft);
    }
}

// The grids span the client's width whatever size the frame was made with.
void COutstandingOrdersInq::PlaceGrids(int w) {
    // With a client width of 300 and a factor of 1, the buy grid runs from 5 to 145 and the sell
    // grid from 155 to 295. Only the width is used; the vertical positions are fixed.
    const int s2 = static_cast<int>(2 * inquiry::ScreenFactorX()), s5 = static_cast<int>(5 * inquiry::ScreenFactorX());
    const int half = w / 2;
    // While results are showing with the buy grid invisible, the order grids start 15 lower, at
    // 51. In any other state they start at 36.
    const bool headerHidden = m_pBuyGrid && m_pBuyGrid->m_hWnd && m_nResultsMode && !m_pBuyGrid->IsWindowVisible();
    const int top = headerHidden ? 51 : 36;
    auto place = [](CGridCtrl* g, int l, int t, int r, int b) {
        // Sizing can happen before the grids exist or while the client is too narrow to hold them.
        // Such a grid is left where it is instead of getting a negative width.
        if (g && g->m_hWnd && r > l) g->MoveWindow(l, t, r - l, b - t);
    };
    place(m_pHeaderGrid.get(), s2, 19, w - s2, 34);
    place(m_pBuyGrid.get(), s5, top, half - s5, 118);
    place(m_pSellGrid.get(), half + s5, top, w - s5, 118);
    place(m_pTotalBuyGrid.get(), s5, 118, half - s5, 133);
    place(m_pTotalSellGrid.get(), half + s5, 118, w - s5, 133);
}

void COutstandingOrdersInq::OnSize(UINT type, int cx, int cy) {
    CComInquiryWnd::OnSize(type, cx, cy);
    PlaceGrids(cx);
}

// ---- Showing --------------------------------------------------------------------------------------------

LRESULT COutstandingOrdersInq::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    return ShowView(static_cast<int>(wParam), static_cast<int>(lParam));
}

void COutstandingOrdersInq::LayoutCriteriaRow() {
    CRect client;
    GetClientRect(&client);
    if (CWnd* status = GetLabel(kLabelStatus)) {
        CRect r;
        status->GetWindowRect(&r);
        // The status label keeps its own height along the bottom edge; 14 stands in when the label
        // has no height yet.
        const int height = r.Height() > 0 ? r.Height() : 14;
        status->MoveWindow(0, client.bottom - height, client.Width(), height);
    }
    const float x = inquiry::ScreenFactorX();
    // Left edges for the numbers 1 to 8, scaled by the screen factor. A label and its control
    // share the number, so at[n - 1] places both in one column.
    const int at[] = {70, 170, 290, 350, 450, 540, 590, 710};
    for (int n = 1; n <= 8; ++n) {
        const int extra = n == kAuctionNo ? 10 : 0;
        if (CWnd* l = GetLabel(n)) {
            CRect r;
            l->GetWindowRect(&r);
            ScreenToClient(&r);
            l->MoveWindow(static_cast<int>(at[n - 1] * x), 30, r.Width() + extra, r.Height());
        }
        if (CWnd* c = GetCtrl(n)) {
            CRect r;
            c->GetWindowRect(&r);
            ScreenToClient(&r);
            c->MoveWindow(static_cast<int>(at[n - 1] * x), 57, r.Width() + extra, r.Height());
        }
    }
}

// Puts the window back into its criteria state, then seeds the fields from the market watch
// selection. The result of the base class is returned even when an inquiry is started from here.
int COutstandingOrdersInq::ShowView(int, int extra) {
    ShowResults(false);
    ShowCriteria(true);
    const int shown = CComInquiryWnd::ShowView(kOutstandingMode, extra);
    CRect client;
    GetClientRect(&client);
    PlaceGrids(client.Width());
    ShowCtrl(kAuctionNo, true);
    ShowLabel(kAuctionNo, true);
    SetCtrlText(kAuctionNo, "");
    // The auction number stays locked until OnArrowKey sees the book type "Auction" or an
    // instrument that allows nothing else.
    EnableCtrl(kAuctionNo, false);
    EnableCtrl(kBookType, true);
    EnableCtrl(kOrderType, true);
    LayoutCriteriaRow();
    if (CGStatic* l = GetLabel(kLabelPos)) l->SetWindowText("Pos");
    if (CGStatic* l = GetLabel(kLabelOrderType)) l->SetWindowText("Order Type");
    if (CFont* font = ui::Services().GetAppFont(8))
        for (int n = kTm; n <= kOrderType; ++n)
            if (CWnd* c = GetCtrl(n)) c->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);

    CONTRACT_SELECTION sel{};
    int32_t leg1 = 0, leg2 = 0;
    inquiry::InquirySelection().GetMarketWatchSelection(sel, leg1, leg2);
    const std::string letter5 = CUtility::GetBookTypeLetter(5);
    // A selection with this book type is dropped whole. Its instrument and symbol are then empty,
    // so SelectMarket takes its default path and no inquiry starts by itself below.
    if (FieldText(sel.book_type) == letter5) sel = CONTRACT_SELECTION{};
    // The flag makes SelectMarket set the dealer field's limit, and it must be down again before
    // the user works in the fields.
    m_nDefaulting = 1;
    SelectMarket(FieldText(sel.instrument_name));
    m_nDefaulting = 0;
    // Has to follow SelectMarket, because the choice of user filters depends on m_nMarket.
    SetupMarketLists();
    EnableCtrl(kInstrument, true);
    FocusCtrl(kInstrument);
    const std::string symbol = FieldText(sel.symbol);
    CAppSession* s = GetAppSession();
    const bool disablePrimary = s && s->m_Switches[kSwitchDisableInquiry].load() != 0;
    // With the switch on and a real symbol selected, the inquiry runs at once. "SYMBOL" is the
    // placeholder SelectMarket writes and does not count. OnDefaultAction does nothing in results
    // mode, so ShowCriteria must have run before this point.
    if (disablePrimary && !symbol.empty() && symbol != "SYMBOL") {
        if (CdLoggedOn())
            OnDefaultAction();
        else
            AfxMessageBox("Cannot default.You are not logged on into this market", MB_OK);
    }
    return shown;
}

void COutstandingOrdersInq::SelectMarket(const std::string& instrument) {
    // Besides the limit, this method settles m_nMarket and the instrument field. A named
    // instrument needs a logged-on market; an empty name picks defaults from the session's current
    // market.
    if (m_nDefaulting) LimitCtrlText(kDealer, 5);
    if (!instrument.empty()) {
        if (CdLoggedOn()) {
            m_nMarket = kCdMarket;
            SelectListText(kInstrument, instrument);
            return;
        }
        // Not logged on: the call with an empty name falls through to the defaults, so it recurses
        // only once. The message follows to say why the requested instrument was not taken.
        SelectMarket("");
        ShowStatus(kTextLogInAppropriateSegment);
        return;
    }
    CAppSession* s = GetAppSession();
    // Only an existing session whose current market is 0 gives market 0. Another market, or no
    // session, gives kCdMarket.
    m_nMarket = s && s->GetCurrentMarket() == 0 ? 0 : kCdMarket;
    if (m_nMarket == 0) {
        SelectListText(kInstrument, "EQUITY");
        ApplyInstrumentType(1);
    } else {
        SelectListText(kInstrument, "FUTCUR");
        ResetLegFields(1);
    }
    SetCtrlText(kSymbol, "SYMBOL");
}

void COutstandingOrdersInq::SetupMarketLists() {
    ClearCtrlList(kFor);
    for (const char* t : {"ALL", "CLIENT A/C", "ALL CLIENTS", "PRO"}) AddCtrlListItem(kFor, t, 0);
    SelectListText(kFor, "ALL");
    SetCtrlText(kFor, "ALL");
    if (m_nMarket == kCdMarket)
        InitUserFiltersCD(kTm, kBranch, kDealer);
    else
        InitUserFiltersCM(kTm, kBranch, kDealer);
    // Comes last because it compares the member, branch and dealer fields that were handed to the
    // InitUserFilters call just before.
    UpdateOrderTypeEdit();
}

// Switches the criteria fields and m_nResultsMode together: 0 when they are shown, 1 when they are
// hidden. Other methods rely on that mode to tell which state the window is in.
void COutstandingOrdersInq::ShowCriteria(bool show) {
    for (int n = 0; n <= kAuctionNo; ++n) {
        ShowCtrl(n, show);
        ShowLabel(n, show);
    }
    for (int n = kTm; n <= kOrderType; ++n) ShowCtrl(n, show);
    for (int n = kLabelTm; n <= kLabelOrderType; ++n) ShowLabel(n, show);
    ShowLabel(kLabelTitle, show);
    if (show) {
        m_nResultsMode = 0;
        if (CMDIChild* f = GetFrame()) f->SetFocusModes(2);
    } else {
        m_nResultsMode = 1;
    }
}

// Hiding also empties the row stores and blanks the cells, so showing again needs a refill.
// Callers fill the grids first and call this with true afterwards.
void COutstandingOrdersInq::ShowResults(bool show) {
    ApplyColours();
    for (UINT id = kHeaderGridId; id <= kTotalSellGridId; ++id)
        if (CGridCtrl* g = Grid(id); g && g->m_hWnd) g->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) {
        m_nResultsMode = 1;
        if (CMDIChild* f = GetFrame()) f->SetFocusModes(1);
        CUtility::FocusMainWindow();
    } else {
        m_nResultsMode = 0;
        BlankAllGrids();
    }
}

void COutstandingOrdersInq::BlankAllGrids() {
    // The row stores go first, then the cells of all five grids are set to a blank. m_Page is left
    // as it was.
    m_BuyRows.Empty();
    m_SellRows.Empty();
    for (UINT id = kHeaderGridId; id <= kTotalSellGridId; ++id) {
        CGridCtrl* g = Grid(id);
        if (!g) continue;
        for (int r = 0; r < g->GetRowCount(); ++r)
            for (int c = 0; c < g->GetColumnCount(); ++c) g->SetCellText(r, c, " ", 0);
    }
}

// Run on every ShowResults, so a changed colour set reaches the grids the next time they are shown
// or hidden. Grids not yet created are skipped, and only those with a window are repainted.
void COutstandingOrdersInq::ApplyColours() {
    for (UINT id = kHeaderGridId; id <= kTotalSellGridId; ++id) {
        CGridCtrl* g = Grid(id);
        if (!g) continue;
        g->SetDefaultBackColour(m_Colours.colour[0]);
        g->SetDefaultTextColour(m_Colours.colour[1]);
        g->SetPaletteEntry(m_Colours.colour[1], m_Colours.colour[0], 0);
        if (id == kBuyGridId || id == kSellGridId) {
            g->SetSelTextColour(RGB(255, 255, 255));
            g->SetLineColour(RGB(0, 0, 0), 1);
        }
        if (g->m_hWnd) g->Invalidate();
    }
}

void COutstandingOrdersInq::OnSetFocus(CWnd* oldWnd) {
    CMDIChildView::OnSetFocus(oldWnd);
    // With the criteria showing there is no grid to focus. In results mode the buy grid takes the
    // focus if it is visible, otherwise the sell grid.
    if (!m_nResultsMode) return;
    CGridCtrl* g = m_pBuyGrid && m_pBuyGrid->IsWindowVisible() ? m_pBuyGrid.get() : m_pSellGrid.get();
    if (g && g->m_hWnd) g->SetFocus();
    if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
}

// ---- Status line ------------------------------------------------------------------------------------------

void COutstandingOrdersInq::ShowStatus(UINT id) {
    // An id of 0 clears the line instead of looking up a text.
    ShowStatus(id != 0 ? std::string(platform::StringText(id)) : std::string());
}

// The text is copied to a member buffer and cut to its size, so the status line is given storage
// that outlives the argument. The "%s" keeps percent signs in a message from being read as
// formats.
void COutstandingOrdersInq::ShowStatus(const std::string& text) {
    std::snprintf(m_szStatus, sizeof m_szStatus, "%s", text.c_str());
    SetStatusLine(m_szStatus);
}

// Accepts two forms. A nonzero lParam points to the text itself and wins; otherwise wParam points
// to a 32-bit text id and is not the id itself. Both are read during the call, so they need only
// live that long.
LRESULT COutstandingOrdersInq::OnStatusText(WPARAM wParam, LPARAM lParam) {
    if (lParam != 0) {
        ShowStatus(std::string(reinterpret_cast<const char*>(lParam)));
    } else if (wParam != 0) {
        ShowStatus(static_cast<UINT>(*reinterpret_cast<const int32_t*>(wParam)));
    }
    return 1;
}

// ---- Criteria keys ---------------------------------------------------------------------------------------

void COutstandingOrdersInq::UpdateOrderTypeEdit() {
    // The order type can be chosen only for the user's own orders. For anyone else it is forced
    // back to "ALL" and locked, in line with the check in OnDefaultAction.
    if (IsOwnUser()) {
        EnableCtrl(kOrderType, true);
        return;
    }
    SetCtrlText(kOrderType, "ALL");
    SelectListText(kOrderType, "ALL");
    EnableCtrl(kOrderType, false);
}

// Compares text, not numbers: with branch 7 in the session, "7" matches and "07" does not. All
// three fields must be filled, and a missing session counts as another user.
bool COutstandingOrdersInq::IsOwnUser() const {
    const CMarketSession* s = CdSession();
    if (!s) return false;
    const std::string tm = GetCtrlText(kTm), dealer = GetCtrlText(kDealer), branch = GetCtrlText(kBranch);
    return !tm.empty() && !dealer.empty() && !branch.empty() && tm == Trim(FieldText(s->m_MemberId)) &&
           dealer == std::to_string(s->m_UserId) && branch == std::to_string(InquirySessionValues::BranchId(*s));
}

void COutstandingOrdersInq::OnArrowKey(int id) {
    if (id == kInstrument) {
        // The base class handles the key first, so the instrument text read below is the one after
        // the move.
        CComInquiryWnd::OnArrowKey(id);
        CKorvexDB* db = Db();
        ldb_instrument_info instrument{};
        const std::string name = GetCtrlText(kInstrument);
        // ValidateInstrument returns 0 when it accepts the name. For an unknown name, or without a
        // database, the market and lists stay as they are.
        if (!db || db->ValidateInstrument(name.c_str(), &instrument) != 0) return;
        SelectMarket(name);
        SetupMarketLists();
        // Instruments with ids up to 200 are tied to the auction book here: market, series and
        // book type are preset, the auction number opens and the expiry closes. Above 200 the book
        // type is free.
        if (instrument.instrument_id > 200) {
            EnableCtrl(kBookType, true);
        } else {
            SetCtrlText(kMkt, "A");
            SetCtrlText(kSeries, "GS");
            AddCtrlListItem(kBookType, "Auction", 0);
            SelectListText(kBookType, "Auction");
            SetCtrlText(kBookType, "Auction");
            EnableCtrl(kBookType, false);
            EnableCtrl(kAuctionNo, true);
            EnableCtrl(kExpiry, false);
        }
        return;
    }
    CComInquiryWnd::OnArrowKey(id);
    if (id == kBookType) {
        SetCtrlText(kAuctionNo, "");
        // Auction number and expiry exclude each other: one is enabled exactly when the other is
        // not. The number is cleared first so that none is carried over from an earlier choice.
        const bool auction = GetCtrlText(kBookType) == "Auction";
        EnableCtrl(kAuctionNo, auction);
        EnableCtrl(kExpiry, !auction);
    }
}

// ---- Running an inquiry ------------------------------------------------------------------------------------

void COutstandingOrdersInq::ReadFilter() {
    OS_FILTER& f = m_Filter;
    std::memset(f.trading_member_id, 0, sizeof f.trading_member_id);
    std::memset(f.client, 0, sizeof f.client);
    Put(f.trading_member_id, GetCtrlText(kTm));
    // Empty or non-numeric text becomes 0. The limit of three characters set in CreateFilters
    // keeps the value within 16 bits.
    f.branch_id = static_cast<int16_t>(std::atoi(GetCtrlText(kBranch).c_str()));
    f.dealer_id = std::atoi(GetCtrlText(kDealer).c_str());
    Put(f.client, GetCtrlText(kFor));
    const std::string pos = GetCtrlText(kPos);
    // Only the first letter is kept: 'A' for "ALL", 'O' for "OPEN", 'C' for "CLOSE".
    // OnDefaultAction later turns that letter into a digit.
    f.position = pos.empty() ? '\0' : pos[0];
    const std::string type = GetCtrlText(kOrderType);
    // Any text other than these three, "ALL" and empty included, gives 0.
    f.order_type = type == "COL" ? 1 : type == "BOC" ? 2 : type == "BOC-COL" ? 3 : 0;
}

std::unique_ptr<COSOrders> COutstandingOrdersInq::MakeOrders(bool derivatives) {
    CAppSession* s = GetAppSession();
    CKorvexDB* db = Db();
    // Null tells the caller that there is no session or no database; OnDefaultAction then stops
    // without a message.
    if (!s || !db) return nullptr;
    // m_pLookup is dereferenced when the orders object is built, so it has to be set once this
    // call returns.
    GivenOrOwned<CDbContractLookup>(m_pLookup, m_pOwnLookup, *db);
    GivenOrOwned<COsHostSender>(m_pSender, m_pOwnSender);
    // The user, branch and flags come from the kCdMarket session for both kinds of orders object.
    const CMarketSession& m = s->GetMarketSession(kCdMarket);
    OS_SESSION session;
    session.user_id = m.m_UserId;
    session.branch_id = InquirySessionValues::BranchId(m);
    session.user_type = m.m_UserType;
    session.remote_inquiry = InquirySessionValues::RemoteInquiryFlag(m);
    session.merge_book_types = m.m_SystemFlag02 != 0 ? 1 : 0;
    // Both kinds are held as COSOrdersFO, from which COSOrdersCM derives, so the sender can be set
    // in one place for either.
    std::unique_ptr<COSOrdersFO> orders;
    if (derivatives)
        orders = std::make_unique<COSOrdersFO>(*db, *m_pLookup, s->GetUtility(), session);
    else
        orders = std::make_unique<COSOrdersCM>(*db, *m_pLookup, s->GetUtility(), session);
    orders->SetHostSender(m_pSender);
    return orders;
}

void COutstandingOrdersInq::OnDefaultAction() {
    // In results mode a page is already on show, and Escape has to bring the fields back before a
    // new inquiry can run.
    if (m_nResultsMode) return;
    RunDefaultAction();
    ReadFilter();
    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    const std::string name = GetCtrlText(kInstrument);
    if (!db || db->ValidateInstrument(name.c_str(), &instrument) != 0) {
        ShowStatus(kTextInvalidInstrumentName);
        return;
    }
    INQ_CRITERIA_LEG& c = m_Criteria[0];
    // "PRO" stands for the member's own orders, so it is replaced by the member id. Six bytes
    // cover the five characters the TM field allows and the closing zero.
    const auto pro = [this] {
        if (std::strcmp(m_Filter.client, "PRO") == 0) std::memcpy(m_Filter.client, m_Filter.trading_member_id, 6);
    };
    // 'O' becomes '1', 'C' becomes '2' and all else '0'. It may run only once per ReadFilter: a
    // second pass would turn '1' into '0'. That is why each branch below calls it exactly once.
    const auto position = [this] {
        const char p = m_Filter.position;
        m_Filter.position = p == 'O' ? '1' : p == 'C' ? '2' : '0';
    };
    const bool derivatives = instrument.instrument_id >= 101;
    if (derivatives) {
        // The field placeholders are emptied here so that they do not reach the query as real
        // values.
        if (FieldText(c.symbol) == "SYMBOL") Put(c.symbol, "");
        if (FieldText(c.expiry_date) == "DDMMMYYYY") Put(c.expiry_date, "");
        position();
        pro();
    } else {
        if (GetCtrlText(kBookType) == "Auction" && GetCtrlText(kAuctionNo).empty()) {
            ShowStatus(std::string("Auction Number must be entered."));
            FocusCtrl(kAuctionNo);
            return;
        }
        // In this branch an empty client is sent as a single blank; the derivatives branch leaves
        // it empty.
        if (m_Filter.client[0] == '\0') Put(m_Filter.client, " ");
        if (FieldText(c.series) == "SE") Put(c.series, "");
        if (FieldText(c.symbol) == "SYMBOL") Put(c.symbol, "");
        pro();
        position();
    }
    m_pOrders = MakeOrders(derivatives);
    if (!m_pOrders) return;
    const std::string type = GetCtrlText(kOrderType);
    // The user fields may have changed since UpdateOrderTypeEdit last set the lock, so the rule is
    // tested again just before the query.
    if (type != "ALL" && !IsOwnUser()) {
        ShowStatus("Inquiry for " + type + " order type is not allowed for other branches and users");
        FocusCtrl(kOrderType);
        return;
    }
    OS_PAGE_DATA page{};
    int result = 0;
    // There are three ways out. A return of 0 means failure, with a text id in result; a waiting
    // result means OnDataArrived will finish the job; otherwise the page is already filled.
    const int done = m_pOrders->Query(m_Filter, result, page);
    if (done == 0) {
        ShowStatus(static_cast<UINT>(result));
        return;
    }
    if (result == kOsResultWaitHost) {
        m_bAwaitingReply = 1;
        return;
    }
    // The window stays on the criteria with a message, and the orders object goes, since there is
    // nothing to page through.
    if (page.buy_count == 0 && page.sell_count == 0) {
        ShowStatus(kTextNoOutstandingOrders);
        m_pOrders.reset();
        return;
    }
    EnableCriteriaBar(1);
    ShowCriteria(false);
    ShowStatus(kTextBlankStatus);
    // The page must be stored before the calls below, as the rows, title and totals are all read
    // from m_Page. Showing the grids comes after filling, so they do not appear empty.
    TakePage(page);
    ClearOrderGrids();
    FillOrderGrids();
    ShowPageTitle();
    ShowTotals();
    ShowResults(true);
    ShowInquiryTime();
}

void COutstandingOrdersInq::TakePage(const OS_PAGE_DATA& page) { m_Page = page; }

int32_t COutstandingOrdersInq::GetCriteriaToken() const { return m_Criteria[0].token; }

// ---- Host replies -------------------------------------------------------------------------------------------

LRESULT COutstandingOrdersInq::OnDataArrived(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 1;
    OS_PAGE_DATA page{};
    int result = 0;
    char error[129] = {};
    int taken = 0;
    {
        // Built before the tests, so an unwanted message passes through this object too. The block
        // ends its life before the page is shown; page and error therefore hold their own data,
        // and the message must not be used after the brace.
        const CPooledMessage message(wParam, lParam);
        // A reply is taken only while one is expected and its orders object still exists. After
        // Escape a late reply ends here.
        if (!m_bAwaitingReply || !m_pOrders || !message) return 1;
        taken = m_pOrders->OnHostReply(message.data<const char>(), message.length(), result, page, error);
    }
    // More is still to come from the host, so only an error text is shown and the present view
    // stays.
    if (result == kOsResultWaitHost) {
        if (error[0] != '\0') ShowStatus(std::string(error));
    } else if (result != 0) {
        // Remembered so that Navigate can refuse a further key press in a direction that has
        // already run out.
        m_nLastPagingResult = result;
        int32_t id = result;
        // Passing the address of a local works because SendMessage returns only after OnStatusText
        // has read it. A posted message would find the variable gone.
        SendMessage(WM_STATUS_TEXT, reinterpret_cast<WPARAM>(&id), 0);
    } else if (taken) {
        ShowHostPage(page);
    }
    return 1;
}

void COutstandingOrdersInq::ShowHostPage(const OS_PAGE_DATA& page) {
    TakePage(page);
    // FillOrderGrids skips a side without orders, so without this step the rows of an earlier page
    // would remain on that side.
    ClearOrderGrids();
    ShowCriteria(false);
    ShowStatus(kTextBlankStatus);
    FillOrderGrids();
    ShowTotals();
    ShowPageTitle();
    ShowResults(true);
    ShowInquiryTime();
}

// ---- Filling -------------------------------------------------------------------------------------------------

void COutstandingOrdersInq::ClearOrderGrids() {
    // Touches only the two order grids and their row stores, unlike BlankAllGrids; title and
    // totals keep their text.
    for (int side = 1; side <= 2; ++side) {
        COrderBookRows& rows = side == 1 ? m_BuyRows : m_SellRows;
        CGridCtrl* g = side == 1 ? m_pBuyGrid.get() : m_pSellGrid.get();
        rows.Empty();
        if (!g) continue;
        for (int r = 0; r < kOsPageRows; ++r)
            for (int c = 0; c < COrderBookRows::kColumns; ++c) g->SetCellText(r, c, "", 0);
        if (g->m_hWnd) g->Invalidate();
    }
}

void COutstandingOrdersInq::FillOrderGrids() {
    for (int side = 1; side <= 2; ++side) {
        COrderBookRows& rows = side == 1 ? m_BuyRows : m_SellRows;
        CGridCtrl* g = side == 1 ? m_pBuyGrid.get() : m_pSellGrid.get();
        const int count = side == 1 ? m_Page.buy_count : m_Page.sell_count;
        const RECORD_DATA* data = side == 1 ? m_Page.buy_rows : m_Page.sell_rows;
        // A side without orders keeps what it shows. Callers that want it blank call
        // ClearOrderGrids first.
        if (count == 0) continue;
        for (int r = 0; r < kOsPageRows; ++r) {
            // Every row is reset, but the cancelled mark stays with its position as long as the
            // new page fills it: with three orders, marks on rows 0 to 2 survive and those below
            // are dropped. After ClearOrderGrids there are no marks left to keep.
            const bool cancelled = rows.Find(r) && rows.Find(r)->cancelled;
            rows.At(r) = OS_GRID_ROW{};
            rows.At(r).cancelled = cancelled && r < count;
        }
        // The second bound protects the grid and the page arrays if the count exceeds one page.
        for (int r = 0; r < count && r < kOsPageRows; ++r) {
            rows.Show(r, data[r]);
            if (g)
                for (int c = 0; c < COrderBookRows::kColCancelled; ++c) g->CellChanged(r, c, 1);
        }
        if (g && g->m_hWnd) g->Invalidate();
    }
    if (!m_pBuyGrid || !m_pSellGrid) return;
    // At most one of the two grids has a selected row, and -1 clears the other. The first buy
    // order is preferred, then the first sell order.
    if (m_Page.buy_count > 0) {
        m_pBuyGrid->SelectRow(0);
        m_pSellGrid->SelectRow(-1);
    } else if (m_Page.sell_count > 0) {
        m_pSellGrid->SelectRow(0);
        m_pBuyGrid->SelectRow(-1);
    } else {
        m_pBuyGrid->SelectRow(-1);
        m_pSellGrid->SelectRow(-1);
    }
}

void COutstandingOrdersInq::ShowTotals() {
    char text[32];
    if (m_pTotalBuyGrid) {
        m_pTotalBuyGrid->SetCellText(0, 0, "Total Buy", 0);
        // The total is a double printed without decimals and rounded, so 1250.6 appears as "1251".
        std::snprintf(text, sizeof text, "%.0f", m_Page.buy_total);
        m_pTotalBuyGrid->SetCellText(0, 1, text, 0);
    }
    if (m_pTotalSellGrid) {
        m_pTotalSellGrid->SetCellText(0, 0, "Total Sell", 0);
        std::snprintf(text, sizeof text, "%.0f", m_Page.sell_total);
        m_pTotalSellGrid->SetCellText(0, 1, text, 0);
    }
}

void COutstandingOrdersInq::ShowPageTitle() {
    if (m_pHeaderGrid) m_pHeaderGrid->SetCellText(0, 0, FieldText(m_Page.title).c_str(), 0);
}

void COutstandingOrdersInq::ShowInquiryTime() {
    int64_t host = GetSysTime().GetHostTime();
    // A host time of 0 counts as not known yet, and the time is then computed. The value is used
    // as seconds since the epoch and shown in the local time zone.
    if (host == 0) host = GetSysTime().ComputeHostTime();
    const time_t t = static_cast<time_t>(host);
    std::tm local{};
    localtime_r(&t, &local);
    char clock[16];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    if (CGStatic* l = GetLabel(kLabelTitle))
        l->SetWindowText((std::string(21, ' ') + "Outstanding  Orders  as  of  " + clock).c_str());
}

// ---- Paging --------------------------------------------------------------------------------------------------

void COutstandingOrdersInq::Navigate(int key) {
    if (!m_nResultsMode || !m_pOrders) return;
    // Once the host has reported the first page or the end of the list, the same key only repeats
    // that message and sends no query. The opposite key goes through and resets the memory.
    if ((m_nLastPagingResult == kOsFirstPage && key == kOsKeyPageUp) ||
        (m_nLastPagingResult == kOsEndOfList && key == kOsKeyPageDown)) {
        ShowStatus(static_cast<UINT>(m_nLastPagingResult));
        return;
    }
    m_nLastPagingResult = 0;
    ShowStatus(0U);
    // Works on a copy, so when the result is an error or a wait, m_Page still matches what the
    // grids show. The counts are zeroed so that old ones cannot pass for new rows.
    OS_PAGE_DATA page = m_Page;
    int newContract = 0, result = 0;
    page.buy_count = page.sell_count = 0;
    m_pOrders->Navigate(key, page, newContract, result, m_Filter);
    if (result == kOsResultWaitHost) {
        m_bAwaitingReply = 1;
        return;
    }
    if (result != 0) {
        ShowStatus(static_cast<UINT>(result));
        return;
    }
    // For the same contract the grids are not cleared, so a side that comes back empty keeps its
    // rows and the cancelled marks can survive. The title is redrawn only for a new contract.
    if (newContract) ClearOrderGrids();
    m_Page.buy_count = page.buy_count;
    m_Page.sell_count = page.sell_count;
    std::copy(std::begin(page.buy_rows), std::end(page.buy_rows), m_Page.buy_rows);
    std::copy(std::begin(page.sell_rows), std::end(page.sell_rows), m_Page.sell_rows);
    m_Page.buy_total = page.buy_total;
    m_Page.sell_total = page.sell_total;
    std::memcpy(m_Page.title, page.title, sizeof m_Page.title);
    FillOrderGrids();
    ShowTotals();
    if (newContract) ShowPageTitle();
    // FillOrderGrids has just selected the first order, so an open order window is told its number
    // and follows the paging. The number is passed by address and is valid only during the call.
    int side = 0, row = -1;
    if (SelectedOrder(side, row, false) && CUtility::GetActiveWindowOfKind(kKindOrderWindow)) {
        const double number = (side == 1 ? m_BuyRows : m_SellRows).OrderNumber(row);
        NotifyOrderWindow(key, &number);
    }
}

// ---- Escape ----------------------------------------------------------------------------------------------------

void COutstandingOrdersInq::OnEscape() {
    // Escape works in two steps: from the results it goes back to the criteria, and from the
    // criteria it goes to the base class. In the second case the user fields are then set again
    // from the session.
    if (!m_nResultsMode) {
        CComInquiryWnd::OnEscape();
        if (const CMarketSession* s = CdSession()) {
            SetCtrlText(kTm, Trim(FieldText(s->m_MemberId)));
            SetCtrlText(kBranch, std::to_string(InquirySessionValues::BranchId(*s)));
            SetCtrlText(kDealer, std::to_string(s->m_UserId));
        }
        if (CAppSession* s = GetAppSession()) s->SetRegistryFreeFlag(kKindOutstandingOrdersInq, 0, 1);
        // Dropping the orders object also makes OnDataArrived ignore a reply still on its way.
        m_pOrders.reset();
        return;
    }
    for (UINT id = kHeaderGridId; id <= kTotalSellGridId; ++id)
        if (CGridCtrl* g = Grid(id); g && g->m_hWnd) g->ShowWindow(SW_HIDE);
    BlankAllGrids();
    m_pOrders.reset();
    m_bAwaitingReply = 0;
    // Also sets m_nResultsMode back to 0, without which OnDefaultAction would refuse the next
    // inquiry.
    ShowCriteria(true);
}

// ---- Frame -------------------------------------------------------------------------------------------------------

void COutstandingOrdersInq::InitFrameDefaults() {
    // The base class sets its defaults first, so the values below replace them.
    CComInquiryWnd::InitFrameDefaults();
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    // Only the top edge scales: a vertical factor of 1.5 gives 304, and the frame still ends 155
    // below it. The width is that of the screen.
    const int top = static_cast<int>(203 * inquiry::ScreenFactorY());
    st.rect = RECT{0, top, ::GetSystemMetrics(SM_CXSCREEN), top + 155};
    st.min_width = st.max_width = 700;
    st.min_height = st.max_height = 203;
    st.title_limit = 60;
    f->SetTitle("Outstanding Orders Inquiry");
    ui::Services().UpdateZOrder(f, 30);
}

// ---- Wiring ---------------------------------------------------------------------------------------------------------

void InstallOrderBook() {
    // Ties the window kind to this class so the shell can create it by kind. The colour record
    // below is registered under the same kind.
    shell::SetViewClass(kKindOutstandingOrdersInq, RUNTIME_CLASS(COutstandingOrdersInq));
    RegisterColourRecord({kKindOutstandingOrdersInq, sizeof(COLOR_INQUIRY),
                          WindowColourRecord<CComInquiryWnd, COLOR_INQUIRY, &CComInquiryWnd::Colours>});
    // Answers 1 only for a window of this class that is showing results. A null pointer or another
    // window type fails the cast and gives 0.
    shell::GetHooks().getDisplayFlag = [](CWnd* window) {
        auto* book = dynamic_cast<COutstandingOrdersInq*>(window);
        return book && book->IsShowingResults() ? 1 : 0;
    };
}
