/*
 * Shows one order's status in a window with two main modes: entry, where an order number is typed,
 * and display, where five grids show the answer. OnDefaultAction makes a new status object, and
 * QueryStatus either reads the order locally and posts the record back to the window, or asks the
 * host and waits. OnStatusRecord and OnHostData take the two kinds of answer, and both end in
 * FillStatusGrids, which works from m_pStatus and m_Trades. m_nMode and m_nWaiting decide which
 * input counts at a given moment, and Esc drops the query along with its status object. The order
 * number last used is kept per market outside the window, so the next opening can offer it.
 */
#include "orderbook/COrderStatusWin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/ColourRecords.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/FieldText.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "inquiry/InquiryLayout.h"
#include "inquiry/TextIds.h"
#include "orderbook/COrderStatusFO.h"
#include "orderbook/OrderBookTypes.h"
#include "orderbook/OrderStatusWire.h"
#include "orderbook/TextIds.h"
#include "orderentry/TextIds.h"
#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "platform/sys/StringTable.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"
#include "ui/ViewBackground.h"

IMPLEMENT_DYNCREATE(COrderStatusWin, CMDIChildView)

BEGIN_MESSAGE_MAP(COrderStatusWin, CMDIChildView)
    ON_WM_CREATE()
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_MSG_AREA_TEXT, OnStatusRecord)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_WM_KEYDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kCdMarket = 1;
constexpr int kAlignCentre = 6;
constexpr int kEntryHeight = 100;
constexpr int kDisplayHeight = 180;
constexpr int kMessageHeight = 15;
constexpr int kOrderNumberMinLength = 7;
constexpr int kOrderNumberMaxLength = 16;
// Message ids double as results: QueryStatus returns 0 for a posted record, a positive id to show,
// or -1 for a failure without a text.
constexpr int kWaitingResult = kTextOrderStatusWaiting;  // the query's "waiting for the host" result
constexpr size_t kTextSize = kOrderStatusTextSize;

struct GridShape {
    int top, bottom, rows, cols;
    uint32_t style;
};
// Indexed by grid id less one. The bounds are pixels from the client's top, two apart from grid to
// grid, and the column counts must match the column tables below, since CreateGrids walks both
// together.
constexpr GridShape kGridShapes[5] = {
    {19, 34, 1, 8, 1},  {36, 51, 1, 9, 1}, {53, 68, 1, 11, 1}, {70, 137, 3, 4, 0x010107FF},
    {139, 154, 1, 6, 1},
};

// Column tooltip texts and widths (scaled by sx where the flag says).
struct Column {
    const char* tip;
    int width;
    bool scaled;
};
const Column kContractColumns[8] = {{"Book Type", 19, false},   {"Status", 18, false},     {"Instrument", 55, false},
                                    {"Symbol", 190, false},     {"Series", 26, false},     {"Expiry date", 80, false},
                                    {"Strike price", 85, false}, {"Option type", 25, false}};
const Column kOrderColumns[9] = {{"Order no", 150, true}, {"B/S ind", 40, true}, {"O/C ind", 50, true},
                                 {"V/U ind", 19, true},   {"Ord qty", 90, true}, {"Ord prc", 120, true},
                                 {"PRO/CLI", 30, false},  {"Acc no", 100, true}, {"Part id", 120, true}};
const Column kTermsColumns[11] = {{"Discl qty", 90, true},  {"Ord terms", 30, true}, {"Min fill qty", 90, true},
                                  {"Trg prc", 120, true},   {"Order type", 30, false}, {"GTD", 90, true},
                                  {"MOD ind", 30, true},    {"CXL ind", 30, true},   {"TRD ind", 30, true},
                                  {"REJ ind", 30, true},    {"COL Order type", 60, true}};
const Column kTradeColumns[4] = {{"Trd Qty", 180, true}, {"Trd Price", 240, true}, {"Trd Time", 120, true},
                                 {"Trd No", 250, true}};
// The totals have no tips; captions stand in the even columns and FillTotals writes the odd ones.
const Column kTotalsColumns[6] = {{nullptr, 140, true}, {nullptr, 90, true},  {nullptr, 140, true},
                                  {nullptr, 120, true}, {nullptr, 140, true}, {nullptr, 120, true}};

const Column* ColumnsOf(UINT id) {
    switch (id) {
        case COrderStatusWin::kContractGridId: return kContractColumns;
        case COrderStatusWin::kOrderGridId: return kOrderColumns;
        case COrderStatusWin::kTermsGridId: return kTermsColumns;
        case COrderStatusWin::kTradeGridId: return kTradeColumns;
        default: return kTotalsColumns;
    }
}

float Sx() { return inquiry::ScreenFactorX(); }
// The product is cut to a whole pixel: 90 at a factor of 1.25 gives 112.
int Scaled(const Column& c) { return c.scaled ? static_cast<int>(c.width * Sx()) : c.width; }


std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

CMarketSession* Session(int market) {
    CAppSession* s = GetAppSession();
    return s ? &s->GetMarketSession(market) : nullptr;
}

// Shared by the windows of this kind and kept for the life of the process; slot 1 is the CD
// market, slot 0 any other, and zero means no number yet.
double g_RememberedOrderNumber[2] = {0, 0};

}  // namespace

// A function-local static, so it exists at the first call whatever the order of start-up. A window
// takes the colours over in its constructor and again in OnColoursChanged.
COLOR_ORDSTAT& OrderStatusColours() {
    static COLOR_ORDSTAT colours;
    return colours;
}

double& COrderStatusWin::RememberedOrderNumber(int market) { return g_RememberedOrderNumber[market == 1 ? 1 : 0]; }

COrderStatusWin::COrderStatusWin() : m_Colours(OrderStatusColours()) {
    ForwardMenuCommands(kCmdSysConfig, kCmdPreview, [this](UINT id) { OnMenuCommand(id); });
    m_nWindowKind = kKindOrderStatusWin;
    m_Controls.assign(24, nullptr);
    m_Labels.assign(28, nullptr);
    for (int c = 0; c < 4; ++c) m_TradeWidths[c] = Scaled(kTradeColumns[c]);
}

COrderStatusWin::~COrderStatusWin() = default;

// Ids run from 1, the array from 0. The result is null for an id out of range and for a grid not
// yet created, so callers test it.
CGridCtrl* COrderStatusWin::Grid(UINT id) const {
    return id >= kContractGridId && id <= kTotalsGridId ? m_pGrids[id - 1].get() : nullptr;
}

std::string COrderStatusWin::MessageText() const {
    std::string text;
    if (CGStatic* l = GetLabel(kLabelMessage)) l->GetWindowText(text);
    return text;
}

void COrderStatusWin::ShowMessage(const std::string& text) {
    if (CGStatic* l = GetLabel(kLabelMessage)) l->SetWindowText(text.c_str());
}

void COrderStatusWin::ShowMessage(UINT id) { ShowMessage(id ? std::string(platform::StringText(id)) : std::string()); }

// ---- Creation ---------------------------------------------------------------------------------------

int COrderStatusWin::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    const int edge = static_cast<int>(10 * Sx() / 5);
    const COLORREF text = m_Colours.text, back = m_Colours.background;
    CreateLabelCtrl("Order Status", WS_CHILD | WS_VISIBLE | SS_CENTER,
                    CRect(client.left + edge, 2, client.right - edge, 17), this, 8, text, back, kLabelTitle);
    CreateLabelCtrl("Mkt", WS_CHILD | SS_CENTER, CRect(250, 40, 280, 55), this, 8, text, back, kLabelMkt);
    CreateEditCtrl("", WS_CHILD | WS_BORDER | WS_TABSTOP | ES_UPPERCASE, CRect(290, 40, 320, 55), this, kMarketField,
                   CGEdit::kPickList, 1);
    SetCtrlListWrap(kMarketField, TRUE);
    CreateLabelCtrl("Ord No", WS_CHILD | SS_CENTER, CRect(330, 40, 372, 55), this, 8, text, back, kLabelOrdNo);
    CreateEditCtrl("Order no.", WS_CHILD | WS_BORDER | WS_TABSTOP, CRect(375, 40, 525, 55), this, kOrderNumberField,
                   CGEdit::kDigits, 1);
    LimitCtrlText(kOrderNumberField, kOrderNumberMaxLength);
    CreateLabelCtrl("", WS_CHILD | WS_VISIBLE | SS_CENTER,
                    CRect(0, client.bottom - kMessageHeight, client.right, client.bottom), this, 8,
                    m_Colours.message_text, m_Colours.message_back, kLabelMessage);
    CreateGrids();
    BuildMarketList();
    // Comes last because it shows and hides the labels, fields and grids made above.
    ShowForMode(kEntryMode);
    return 0;
}

void COrderStatusWin::CreateGrids() {
    CRect client;
    GetClientRect(&client);
    const int edge = static_cast<int>(10 * Sx() / 5);
    CFont* font = ui::Services().GetAppFont(3);
    for (UINT id = kContractGridId; id <= kTotalsGridId; ++id) {
        const GridShape& s = kGridShapes[id - 1];
        auto g = std::make_unique<CGridCtrl>(CRect(client.left + edge, s.top, client.right - edge, s.bottom), this,
                                             id, WS_CHILD | WS_TABSTOP, s.rows, s.cols, font, m_Colours.text,
                                             m_Colours.background, m_Colours.text, m_Colours.background, "", s.style);
        const Column* columns = ColumnsOf(id);
        for (int c = 0; c < s.cols; ++c) {
            g->SetColumnWidth(c, Scaled(columns[c]));
            if (id == kTradeGridId) g->SetColumnTitle(c, columns[c].tip);
            for (int r = 0; r < s.rows; ++r) g->SetCellAlignment(r, c, kAlignCentre);
        }
        if (id == kContractGridId) {
            g->SetColumnType(5, 4);
            g->SetColumnType(6, 2);
        }
        if (id != kTradeGridId) g->SetNotifyTip(TRUE);
        if (id == kTradeGridId) g->SetAskColumnToggle(TRUE);
        m_pGrids[id - 1] = std::move(g);
    }
    CGridCtrl& totals = *m_pGrids[kTotalsGridId - 1];
    totals.SetCellText(0, 0, "Qty. trd. today: ", 0);
    totals.SetCellText(0, 2, "O/S Bal: ", 0);
    totals.SetCellText(0, 4, "Wt Avg Price: ", 0);
}

// The title, the grids and the message line span the client's width
// whatever size the frame was made with.
void COrderStatusWin::OnSize(UINT type, int cx, int cy) {
    CMDIChildView::OnSize(type, cx, cy);
    const int edge = static_cast<int>(10 * Sx() / 5);
    // A minimised or very narrow frame leaves no width for the grids, so the children keep their
    // places.
    if (cx - 2 * edge <= 0) return;
    if (CGStatic* title = GetLabel(kLabelTitle); title && title->m_hWnd) title->MoveWindow(edge, 2, cx - 2 * edge, 15);
    for (UINT id = kContractGridId; id <= kTotalsGridId; ++id) {
        const GridShape& s = kGridShapes[id - 1];
        // Sizing can reach the window before CreateGrids has run, hence the test for both grid and
        // handle.
        if (CGridCtrl* g = Grid(id); g && g->m_hWnd) g->MoveWindow(edge, s.top, cx - 2 * edge, s.bottom - s.top);
    }
    if (CGStatic* l = GetLabel(kLabelMessage); l && l->m_hWnd)
        l->MoveWindow(0, std::max(0, cy - kMessageHeight), cx, kMessageHeight);
}

void COrderStatusWin::BuildMarketList() {
    // Rebuilt from the logon states each time, so a market logged on since the last showing is
    // offered.
    ClearCtrlList(kMarketField);
    const CMarketSession* cd = Session(kCdMarket);
    const CMarketSession* cm = Session(0);
    std::string last;
    if (cd && cd->m_LoggedOn.load() == 1) {
        AddCtrlListItem(kMarketField, "CD", 1);
        last = "CD";
    }
    if (cm && cm->m_LoggedOn.load() == 1) {
        AddCtrlListItem(kMarketField, "", 0);
        last.clear();
    }
    FindCtrlListItem(kMarketField, last.c_str(), 0);
    SetFieldText(kMarketField, last);
    if (CWnd* c = GetCtrl(kMarketField)) c->EnableWindow(FALSE);
}

void COrderStatusWin::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    const int top = static_cast<int>(190 * Sx());
    st.rect = RECT{0, top, ::GetSystemMetrics(SM_CXSCREEN), top + 208};
    f->SetTitle("Order Status");
    st.min_width = st.max_width = 700;
    st.min_height = st.max_height = 203;
    st.border_mode = 0;
    ui::ListFrameDefaults(st);
    st.current_pane = 1;
    st.title_limit = 25;
    st.zorder_level = 20;
    ui::Services().UpdateZOrder(f, st.zorder_level);
}

// The saved bytes are ignored: no earlier order is brought back, and just the frame's focus mode
// is set.
void COrderStatusWin::RestoreWindowState(const BYTE*, size_t) {
    if (CMDIChild* f = GetFrame()) f->SetFocusModes(1);
}

int COrderStatusWin::GetWindowKind() {
    CAppSession* s = GetAppSession();
    return 40000 + (s ? s->g_WindowList.Count(kKindOrderStatusWin) : 0);
}

// ---- Modes and layout -----------------------------------------------------------------------------

void COrderStatusWin::ShowForMode(int mode) {
    // Changes what is visible but not m_nMode, which the callers set themselves.
    const bool display = mode == kDisplayMode;
    for (int n : {kLabelMkt, kLabelOrdNo})
        if (CGStatic* l = GetLabel(n)) l->ShowWindow(display ? SW_HIDE : SW_SHOW);
    for (int n : {kMarketField, kOrderNumberField})
        if (CWnd* c = GetCtrl(n)) c->ShowWindow(display ? SW_HIDE : SW_SHOW);
    for (auto& g : m_pGrids)
        if (g && g->m_hWnd) g->ShowWindow(display ? SW_SHOW : SW_HIDE);
    if (!display) BuildMarketList();
    if (CGStatic* l = GetLabel(kLabelTitle)) l->ShowWindow(SW_SHOW);
    // The message line is emptied here, so a message meant to stay has to be shown after this
    // call.
    ShowMessage(std::string());
}

void COrderStatusWin::ApplyLayout(int mode) {
    CMDIChild* f = GetFrame();
    if (f && f->m_hWnd) {
        CRect r;
        f->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, while MoveWindow on a child frame expects those
        // of the parent's client area.
        if (CWnd* parent = f->GetParent()) parent->ScreenToClient(&r);
        const bool caption = IsCaptionShown() != FALSE;
        const int captionHeight = ::GetSystemMetrics(SM_CYCAPTION);
        int top = r.top;
        // In entry mode a caption adds its height and 2 pixels: with a caption of 23 the frame is
        // 125 high. Display mode takes 180 with or without one.
        int height = kEntryHeight + (caption ? captionHeight + 2 : 0);
        if (mode == kDisplayMode) {
            height = kDisplayHeight;
            if (caption) top -= captionHeight;
        }
        f->MoveWindow(r.left, top, r.Width(), height);
    }
    if (CGStatic* title = GetLabel(kLabelTitle)) {
        if (mode == kDisplayMode) {
            char now[16] = {};
            CUtility::ExchTimeToTimeText(0, now);
            if (now[0] == '\0') {
                // Before the host clock's first tick its text is empty: the time it would give.
                const time_t at = static_cast<time_t>(GetSysTime().ComputeHostTime());
                std::tm local{};
                localtime_r(&at, &local);
                std::strftime(now, sizeof now, "%H:%M:%S", &local);
            }
            title->SetWindowText((std::string(22, ' ') + "Order  Status  as  of  " + now).c_str());
        } else {
            title->SetWindowText("Order Status");
        }
    }
    // Read after the frame has moved, so the message line lands on the new bottom edge.
    CRect client;
    GetClientRect(&client);
    if (CGStatic* l = GetLabel(kLabelMessage)) {
        CRect r;
        l->GetWindowRect(&r);
        const int h = r.Height() > 0 ? r.Height() : kMessageHeight;
        l->MoveWindow(0, client.bottom - h, client.Width(), h);
    }
    if (mode == kDisplayMode) {
        // The display has no input field showing, so focus goes to the main window; in entry mode
        // it goes to the order number, provided the window is visible.
        CUtility::FocusMainWindow();
    } else {
        if (f) f->SetFocusModes(2);
        if (f && f->m_hWnd) f->UpdateWindow();
        if (CWnd* c = GetCtrl(kOrderNumberField); c && IsWindowVisible()) c->SetFocus();
    }
}

// ---- Opening ------------------------------------------------------------------------------------------

LRESULT COrderStatusWin::OnViewRequest(WPARAM, LPARAM lParam) {
    const CPooledMessage message(lParam);
    // A message without data leaves the request zeroed, and the window still opens.
    OT_INIT_INFO request{};
    if (message) std::memcpy(&request, message.data(), sizeof request);
    // Puts the window back to entry and drops the former query, its trades and its status object
    // before the new request is shown; in locked mode it does none of this.
    OnEscape();
    Open(request);
    return 1;
}

int COrderStatusWin::ShowView(int, int) {
    Open(OT_INIT_INFO{});
    return 1;
}

void COrderStatusWin::Open(const OT_INIT_INFO& request) {
    m_nMode = kEntryMode;
    m_nWaiting = 0;
    m_nPopup = 0;
    for (int n : {kMarketField, kOrderNumberField})
        if (CWnd* c = GetCtrl(n)) c->EnableWindow(n == kOrderNumberField);
    if (CMDIChild* f = GetFrame()) {
        f->SetFocusModes(2);
        f->SetTitle("Order Status");
        f->ShowFrame(SW_SHOW);
    }
    // Rebuilds the market list and selects by logon, so the request's market has to be chosen
    // after it.
    ShowForMode(kEntryMode);
    const std::string market = CAppSession::GetMarketSuffix(request.market);
    FindCtrlListItem(kMarketField, market.c_str(), 0);
    SetFieldText(kMarketField, market);
    double& remembered = RememberedOrderNumber(request.market);
    char printed[64] = {};
    // The whole digits are counted by the place of the dot: 123456789 prints as 123456789.000000
    // with the dot at 9 and is taken, while 12345678 has it at 8 and is taken just when nothing is
    // remembered.
    std::snprintf(printed, sizeof printed, "%lf", request.orderNumber);
    const char* dot = std::strchr(printed, '.');
    // A request's number of nine or more whole digits replaces the one used
    // last; a request without one shows the number used last.
    if (remembered == 0 || (dot && dot - printed > 8)) remembered = request.orderNumber;
    if (remembered != 0) {
        char text[64] = {};
        std::snprintf(text, sizeof text, "%-16.0f", remembered);
        CUtility::TrimRight(text);
        SetFieldText(kOrderNumberField, text);
    } else {
        SetFieldText(kOrderNumberField, "");
    }
    ApplyLayout(kEntryMode);
}

// ---- Query ------------------------------------------------------------------------------------------------

void COrderStatusWin::OnDefaultAction() {
    // A second default action during a wait or over a shown order does nothing.
    if (m_nWaiting || m_nMode != kEntryMode) return;
    const int market = CAppSession::GetMarketId(FieldText(kMarketField));
    const std::string number = FieldText(kOrderNumberField);
    if (number.size() < static_cast<size_t>(kOrderNumberMinLength)) {
        ShowMessage(kTextOrderNumberRequired);
        return;
    }
    const double orderNumber = std::strtod(number.c_str(), nullptr);
    // Stored before the market test and the query, so a number that brings no answer is offered
    // again too.
    RememberedOrderNumber(market) = orderNumber;
    // LoadTrades and LoadReplyTrades append, so the rows of the former order must be gone before
    // the new query.
    m_pStatus.reset();
    m_Trades.clear();
    if (market != kCdMarket) {
        // Only the CD market has a status object: any other market is refused.
        ShowMessage(kTextLogIntoCdMarket);
        return;
    }
    auto status = std::make_unique<COrderStatusFO>();
    // Without a sender given to the window, the status object makes its default one at the first
    // request.
    if (m_pSender) status->SetHostSender(m_pSender);
    m_pStatus = std::move(status);
    const int result = QueryStatus(market, orderNumber);
    // The record is on its way but not shown yet: OnStatusRecord lays out and fills the grids when
    // the posted message arrives.
    if (result == 0) {
        m_nMode = kDisplayMode;
        if (CMDIChild* f = GetFrame()) f->SetFocusModes(1);
        m_nPopup = 0;
    } else if (result == kTextOrderStatusNotAvailable) {
        ShowMessage(kTextOrderStatusNotAvailable);
    } else if (result == kWaitingResult) {
        // The fields are locked while the host is asked; OnHostData and Esc give the number field
        // back. Display mode blocks a second query meanwhile, though the grids stay hidden until
        // the reply is taken.
        for (int n : {kMarketField, kOrderNumberField})
            if (CWnd* c = GetCtrl(n)) c->EnableWindow(FALSE);
        ShowMessage(kTextOrderStatusWaiting);
        m_nMode = kDisplayMode;
    } else {
        // A refused logon or an unsent request brings its message id; -1 empties the line. The
        // mode stays entry, so the user can try again.
        ShowMessage(result > 0 ? static_cast<UINT>(result) : 0);
    }
}

// Chooses where the order comes from by the session's user type, after the logon check. Types 0, 4
// and 5 read the user database, 1 to 3 ask the host, and others get -1. A dealer whose remote flag
// is 2 counts as type 2 here and so asks the host.
int COrderStatusWin::QueryStatus(int market, double orderNumber) {
    ORDER_STATUS_RECORD record{};
    const CMarketSession* s = Session(market);
    record.market = static_cast<int16_t>(market);
    record.user_type = s ? COrderStatusFO::SessionUserType(*s) : 0;
    if (!m_pStatus) return -1;
    int messageId = 0;
    if (!m_pStatus->CheckMarketLogon(static_cast<int16_t>(market), messageId)) return messageId;
    switch (record.user_type) {
        case 0:
        case 4:
        case 5: {
            if (!m_pStatus->ReadOrder(orderNumber, static_cast<uint16_t>(market), &record))
                return kTextOrderStatusNotAvailable;
            CAppSession* app = GetAppSession();
            // The record comes back as a window message, much as a host reply does, so both
            // sources are shown from a message handler. A failed post is reported as an order not
            // available.
            if (!app || app->GetUtility().PostPooledMessage(this, WM_MSG_AREA_TEXT, 0, &record, sizeof record) != 1)
                return kTextOrderStatusNotAvailable;
            return 0;
        }
        case 1:
        case 2:
        case 3:
            if (m_pStatus->SendStatusRequest(m_Trades, orderNumber, ' ')) {
                // Set after a successful send; an unsent request leaves the window free for
                // another try.
                m_nWaiting = 1;
                return kWaitingResult;
            }
            return kTextHostRequestNotSent;
        default: return -1;
    }
}

// ---- Results ------------------------------------------------------------------------------------------------

LRESULT COrderStatusWin::OnStatusRecord(WPARAM, LPARAM lParam) {
    const CPooledMessage message(lParam);
    // Esc may have come between the post and this message; the status object is then gone and the
    // record is dropped.
    if (message && m_pStatus) {
        ORDER_STATUS_RECORD record;
        std::memcpy(&record, message.data(), sizeof record);
        ApplyLayout(kDisplayMode);
        ShowForMode(kDisplayMode);
        m_nMode = kDisplayMode;
        // The texts are drawn from the status object's own record, so it is set before the grids
        // are filled; true takes the trades from the database.
        m_pStatus->SetStatusRecord(record);
        FillStatusGrids(true);
    }
    return 1;
}

LRESULT COrderStatusWin::OnHostData(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage message(wParam, lParam);
    // A reply counts while a wait is on; after Esc or a first reply it is released without a
    // change to the window.
    if (!message || !m_nWaiting || !m_pStatus) return 1;
    HostMessage m{message.data(), message.length()};
    m_nWaiting = 0;
    for (int n : {kMarketField, kOrderNumberField})
        if (CWnd* c = GetCtrl(n)) c->EnableWindow(n == kOrderNumberField);
    ShowMessage(std::string());
    if (!m_pStatus->ProcessStatusReply(m)) {
        // The market number sits in the lowest byte of wParam: 0x0001 gives 1. The error text goes
        // up after the line was cleared above, and entry mode lets the user correct the number.
        const int market = LOBYTE(LOWORD(wParam));
        if (market == 0 || market == 1) {
            ShowMessage(OrderStatusErrorText(m, market));
            m_nMode = kEntryMode;
        }
        return 1;
    }
    m_pStatus->LoadReplyTrades(m, m_Trades);
    ApplyLayout(kDisplayMode);
    ShowForMode(kDisplayMode);
    m_nMode = kDisplayMode;
    // False keeps LoadTrades out, which would append the database's rows to those of the reply.
    FillStatusGrids(false);
    return 1;
}

void COrderStatusWin::FillStatusGrids(bool localTrades) {
    COrderStatus& st = *m_pStatus;
    const ldb_order_info& o = st.Record().order;
    char t[kTextSize];
    // Writes one cell of row 0: the shared buffer is zeroed, as the text operations expect, then
    // filled and handed to the grid. A fill that writes nothing blanks the cell, so no text of the
    // former order stays.
    auto put = [&](UINT id, int col, auto fill) {
        std::memset(t, 0, sizeof t);
        fill();
        if (CGridCtrl* g = Grid(id)) g->SetCellText(0, col, t, 0);
    };
    auto text = [&](const std::string& s) { std::snprintf(t, sizeof t, "%s", s.c_str()); };

    put(kContractGridId, 0, [&] { CUtility::GetBookTypeAbbrev(o.book_type, orderstatus::MarketFlag(o), t); });
    put(kContractGridId, 1, [] {});
    put(kContractGridId, 2, [&] { text(localdb::FieldText(o.instrument_name)); });
    put(kContractGridId, 3, [&] { text(localdb::FieldText(o.symbol)); });
    put(kContractGridId, 4, [&] { text(localdb::FieldText(o.series) == "XX" ? "" : localdb::FieldText(o.series)); });
    put(kContractGridId, 5, [&] {
        // Dates of 0 and -1 leave the cell blank, as a strike price of -1 does below.
        if (o.expiry_date != -1 && o.expiry_date != 0) CUtility::ExchTimeToDateTimeText(o.expiry_date, t, nullptr);
    });
    put(kContractGridId, 6, [&] {
        if (o.strike_price != -1) st.GetStrikePriceText(t);
    });
    put(kContractGridId, 7, [&] { text(localdb::FieldText(o.option_type) == "XX" ? "" : localdb::FieldText(o.option_type)); });

    put(kOrderGridId, 0, [&] {
        st.GetOrderNumberText(t);
        // Trim returns a string of its own, so writing back into the buffer it was read from does
        // not overlap.
        text(Trim(t));
    });
    put(kOrderGridId, 1, [&] { st.GetBuySellText(t); });
    put(kOrderGridId, 2, [&] { st.GetOpenCloseText(t); });
    put(kOrderGridId, 3, [&] { std::snprintf(t, sizeof t, "%d", static_cast<signed char>(o.cover_uncover)); });
    put(kOrderGridId, 4, [&] { COrderStatus::FormatQuantity(o.quantity, t); });
    put(kOrderGridId, 5, [&] { st.GetOrderPriceText(t); });
    put(kOrderGridId, 6, [&] { m_pStatus->GetProCliText(t); });
    // Read after GetProCliText, which cuts the trailing blanks of the account number in the
    // record.
    put(kOrderGridId, 7, [&] { text(localdb::FieldText(st.Record().order.account_number)); });
    put(kOrderGridId, 8, [&] { text(localdb::FieldText(o.participant_code)); });

    char modified[kTextSize] = {}, cancelled[kTextSize] = {}, traded[kTextSize] = {}, rejected[kTextSize] = {};
    // The traded buffer comes back empty from the CD market's object; the indicator shown is the
    // one LoadTrades writes.
    st.GetIndicatorTexts(modified, cancelled, traded, rejected);
    put(kTermsGridId, 0, [&] { st.GetDisclosedQtyText(t); });
    put(kTermsGridId, 1, [&] { st.GetOrderTermsText(t); });
    put(kTermsGridId, 2, [&] { st.GetMinFillQtyText(t); });
    put(kTermsGridId, 3, [&] { st.GetTriggerPriceText(t); });
    put(kTermsGridId, 4, [&] { st.GetValidityText(t); });
    put(kTermsGridId, 5, [&] { st.GetGTDDateText(t); });
    put(kTermsGridId, 6, [&] { text(modified); });
    put(kTermsGridId, 7, [&] { text(cancelled); });
    char tradedText[kTextSize] = {};
    // Has to run before the page and the totals below, which both read m_Trades.
    if (localTrades) st.LoadTrades(m_Trades, tradedText);
    put(kTermsGridId, 8, [&] { text(tradedText); });
    put(kTermsGridId, 9, [&] { text(rejected); });
    put(kTermsGridId, 10, [&] { st.GetCollOrderTypeText(t); });

    ShowFirstTradePage();
    FillTotals();
    for (auto& g : m_pGrids)
        if (g && g->m_hWnd) g->Invalidate();
}

// ---- Trades -------------------------------------------------------------------------------------------

void COrderStatusWin::ClearTradeGrid() {
    CGridCtrl* g = Grid(kTradeGridId);
    if (!g) return;
    for (int r = 0; r < kTradeRowsShown; ++r)
        for (int c = 0; c < 4; ++c) g->SetCellText(r, c, "", 0);
}

// Leaves m_nCurrentTrade at the index of the last row shown, which PageTrades counts from; a count
// of 0 leaves it alone. The callers keep count within the rows the grid has.
void COrderStatusWin::ShowTradeRows(int first, int count) {
    ClearTradeGrid();
    CGridCtrl* g = Grid(kTradeGridId);
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(first + i);
        if (at >= m_Trades.size()) break;
        const ORDER_STATUS_ACTIVITY_REC& t = m_Trades[at];
        char text[kTextSize] = {};
        COrderStatus::FormatQuantity(t.trade_quantity, text);
        if (g) g->SetCellText(i, 0, text, 0);
        std::memset(text, 0, sizeof text);
        if (m_pStatus) m_pStatus->GetPriceText(t.trade_price, text);
        if (g) g->SetCellText(i, 1, text, 0);
        char time[32] = {};
        CUtility::ExchTimeToDateTimeText(t.trade_time, nullptr, time);
        if (g) g->SetCellText(i, 2, time, 0);
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(t.trade_number));
        if (g) g->SetCellText(i, 3, text, 0);
        m_nCurrentTrade = static_cast<int16_t>(first + i);
    }
    if (g && g->m_hWnd) g->Invalidate();
}

void COrderStatusWin::ShowFirstTradePage() {
    // Stays -1 when there are no trades; with 8 trades the first page ends at index 2.
    m_nCurrentTrade = -1;
    ClearTradeGrid();
    ShowTradeRows(0, std::min<int>(kTradeRowsShown, static_cast<int>(m_Trades.size())));
}

bool COrderStatusWin::IsPagingKey(int key) { return key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME; }

void COrderStatusWin::PageTrades(int key) {
    if (m_nMode != kDisplayMode || m_nWaiting) return;
    const int c = m_nCurrentTrade, n = static_cast<int>(m_Trades.size());
    switch (key) {
        case VK_NEXT:
            // With 7 trades and c at 5, the next page starts at 6 and holds one row; a further
            // press finds c at 6 and reports the end.
            if (c + 1 >= n) {
                ShowMessage(static_cast<UINT>(kOsEndOfList));
                return;
            }
            ShowTradeRows(c + 1, std::min(kTradeRowsShown, n - c - 1));
            return;
        case VK_PRIOR: {
            if (c + 1 <= kTradeRowsShown) {
                ShowMessage(static_cast<UINT>(kOsFirstPage));
                return;
            }
            // Steps back to a page that starts on a multiple of three. With c at 6, k is 1 and
            // rows 3 to 5 come up; with c at 5 the remainder 0 becomes 3 and rows 0 to 2 follow.
            int k = (c + 1) % kTradeRowsShown;
            if (k == 0) k = kTradeRowsShown;
            ShowTradeRows(c - k - 2, kTradeRowsShown);
            m_nCurrentTrade = static_cast<int16_t>(c - k);
            return;
        }
        case VK_HOME:
            // An index of 2 or less means the first page is showing already.
            if (c <= 2) return;
            ShowTradeRows(0, std::min(kTradeRowsShown, n));
            return;
        case VK_END:
            if (c + 1 >= n) return;
            // Shows the last three trades rather than a page counted from the start: of 7 trades,
            // rows 4 to 6. A step back from there brings rows 3 to 5, so two rows are seen again.
            ShowTradeRows(std::max(0, n - kTradeRowsShown), std::min(kTradeRowsShown, n));
            m_nCurrentTrade = static_cast<int16_t>(n - 1);
            return;
        default: return;
    }
}

void COrderStatusWin::FillTotals() {
    CGridCtrl* g = Grid(kTotalsGridId);
    if (!g || !m_pStatus) return;
    char text[kTextSize] = {};
    m_pStatus->GetTradedQtyText(text);
    g->SetCellText(0, 1, text, 0);
    std::memset(text, 0, sizeof text);
    m_pStatus->GetBalanceQtyText(text);
    g->SetCellText(0, 3, text, 0);
    // The average is weighted by quantity: 10 at 83.00 and 30 at 83.40 give a value of 3332 over
    // 40, so 83.30. Prices are held in host units and scaled down first.
    double value = 0, quantity = 0;
    for (const ORDER_STATUS_ACTIVITY_REC& t : m_Trades) {
        value += t.trade_quantity * (t.trade_price / CUtility::kCdPriceScale);
        quantity += t.trade_quantity;
    }
    // Covers an order without trades, where there would be nothing to divide by.
    if (value == 0 || quantity == 0) {
        g->SetCellText(0, 5, "-", 0);
        return;
    }
    int32_t tick = 0;
    int decimals = 7;
    if (CAppSession* s = GetAppSession()) {
        CGridCtrl* contract = Grid(kContractGridId);
        // The symbol is read back from the contract grid, so that grid has to be filled before the
        // totals; without a session the price keeps 7 decimals.
        s->GetUtility().GetInstrumentDetails(contract ? contract->GetCellText(0, 3) : std::string(), tick, decimals);
    }
    g->SetCellDouble(0, 5, value / quantity, 0, decimals);
}

// ---- Esc, keys, focus, colours, paint ---------------------------------------------------------------

void COrderStatusWin::OnEscape() {
    if (m_nMode == kLockedMode) return;
    // Esc also ends a wait for the host: the fields come back and a late
    // reply is released unread.
    m_nWaiting = 0;
    for (int n : {kMarketField, kOrderNumberField})
        if (CWnd* c = GetCtrl(n)) c->EnableWindow(n == kOrderNumberField);
    m_nMode = kEntryMode;
    m_Trades.clear();
    m_nCurrentTrade = -1;
    // With the object gone, a record still in the message queue is ignored by OnStatusRecord.
    m_pStatus.reset();
    CMDIChildView::OnEscape();
}

void COrderStatusWin::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Cleared before the key is handled, so a notice from PageTrades lasts until the next key.
    ShowMessage(std::string());
    // While the host is awaited, keys other than Esc are swallowed and do not reach the base
    // class.
    if (m_nWaiting) {
        if (key == VK_ESCAPE) OnEscape();
        return;
    }
    if (IsPagingKey(static_cast<int>(key)) && m_nMode == kDisplayMode) PageTrades(static_cast<int>(key));
    CMDIChildView::OnKeyDown(key, repeat, flags);
}

void COrderStatusWin::OnSetFocus(CWnd* oldWnd) {
    CMDIChildView::OnSetFocus(oldWnd);
    CMDIChild* f = GetFrame();
    if (m_nMode == kDisplayMode) {
        if (f) f->SetFocusModes(1);
        CUtility::FocusMainWindow();
    } else {
        if (f) f->SetFocusModes(2);
        if (CWnd* c = GetCtrl(kOrderNumberField)) c->SetFocus();
    }
}

void COrderStatusWin::ApplyColours() {
    for (auto& g : m_pGrids) {
        if (!g) continue;
        g->SetDefaultBackColour(m_Colours.background);
        g->SetDefaultTextColour(m_Colours.text);
        g->SetPaletteEntry(m_Colours.text, m_Colours.background, 0);
        if (g->m_hWnd) g->Invalidate();
    }
    for (int n : {kLabelMkt, kLabelOrdNo, kLabelTitle})
        if (CGStatic* l = GetLabel(n)) {
            l->SetBackColour(m_Colours.background);
            l->SetTextColour(m_Colours.text);
        }
    if (CGStatic* l = GetLabel(kLabelMessage)) {
        l->SetBackColour(m_Colours.message_back);
        l->SetTextColour(m_Colours.message_text);
    }
}

LRESULT COrderStatusWin::OnColoursChanged(WPARAM, LPARAM) {
    // The window draws from m_Colours, so a change to the shared colours shows once it is taken
    // over here.
    m_Colours = OrderStatusColours();
    ApplyColours();
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
    return 1;
}

void COrderStatusWin::OnPaint() { ui::PaintBackground(*this, m_Colours.background); }

// ---- Wiring ---------------------------------------------------------------------------------------------

void InstallOrderStatus() {
    shell::SetViewClass(kKindOrderStatusWin, RUNTIME_CLASS(COrderStatusWin));
    // The colour record is registered with two ways in: one to an open window's own colours, one
    // to the shared record that new windows start from.
    RegisterColourRecord({kKindOrderStatusWin, sizeof(COLOR_ORDSTAT),
                          WindowColourRecord<COrderStatusWin, COLOR_ORDSTAT, &COrderStatusWin::Colours>,
                          SharedColourRecord<COLOR_ORDSTAT, &OrderStatusColours>});
}
