#include "inquiry/CActivityLogInq.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/TextIds.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/HostMessage.h"
#include "common/OtInitInfo.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "inquiry/ActivityLogText.h"
#include "inquiry/CReplyWaitQueue.h"
#include "inquiry/InquiryDb.h"
#include "inquiry/InquiryLayout.h"
#include "inquiry/ReplyHeader.h"
#include "inquiry/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/IClientDetails.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/FrameWnd.h"
#include "platform/sys/StringTable.h"
#include "printing/CPrintView.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "runtime/TextIds.h"
#include "platform/sys/File.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/NotifyAnswer.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"

IMPLEMENT_DYNCREATE(CActivityLogInq, CComInquiryWnd)

BEGIN_MESSAGE_MAP(CActivityLogInq, CComInquiryWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_SHOW_STATUS, ShowStatus)
END_MESSAGE_MAP()

namespace {

constexpr int kActivityMode = 7;
constexpr int kFrameHeight = 170;
constexpr int kCdMarket = 1;

struct Column {
    const char* title;
    const char* tip;
    int width;
    bool right;
};
// Titles, header tooltips, widths (times the screen factor but column 1) and alignment.
constexpr Column kColumns[activitylog::kColumns] = {
    {"User id", "User Id", 35, false},
    {"Order Number", "Order Number", 120, false},
    {"Pro/Cli", "Pro/Cli Ind.", 20, false},
    {"Buy/Sell", "Buy/Sell Ind.", 20, false},
    {"O/C", "Open/Close Ind.", 20, false},
    {nullptr, "Cover/Uncover Ind.", 20, false},
    {"Participant", "Participant", 45, false},
    {"Quantity", "Quantity", 60, true},
    {"Price", "Price", 70, true},
    {"Duration/Trade No", "Duration/Trade No.", 50, true},
    {"GTD", "GTD", 40, true},
    {"DQ", "Disc. Qty.", 55, true},
    {"Sp. Terms", "Sp. Term", 35, false},
    {"Min Fill", "Min. Fill", 45, true},
    {"Trg Price", "Trg. Price", 55, true},
    {"Activity Ind.", "Activity Ind.", 40, false},
    {"Activity Time", "Activity Time", 50, false},
    {"Order Type", "COL Order Type", 50, false},
};
constexpr const char* kHeaderTips[activitylog::kHeaderColumns] = {
    "Market Type", "Instrument", "Symbol", "Series", "Expiry Date", "Strike Price", "Option Type", "", "Time", "Date"};
constexpr int kHeaderWidths[activitylog::kHeaderColumns] = {20, 70, 100, 25, 80, 80, 40, 210, 80, 80};

constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 2;
constexpr int kAlignCentre = TA_CENTER;  // the grid takes text-align values

using localdb::FieldText;
using inquiry::Db;
}  // namespace

COLOR_INQUIRY& ActivityLogColours() {
    static COLOR_INQUIRY colours[1] = {{{RGB(100, 150, 0), RGB(0, 0, 0), RGB(255, 255, 100), RGB(0, 0, 0)}}};
    return colours[0];
}

CActivityLogInq::CActivityLogInq() {
    ForwardMenuCommands(kCmdConfig, kCmdCopy, [this](UINT id) { OnMenuCommand(id); });
    m_nWindowKind = kKindActivityLogInq;
    m_nNumberBase = kNumberBaseActivityLog;
    m_nClientControl = kFor;
    m_Controls.assign(23, nullptr);
    m_Labels.assign(28, nullptr);
    m_Colours = ActivityLogColours();
    const float x = inquiry::ScreenFactorX();
    for (int k = 0; k < activitylog::kColumns; ++k)
        m_nColumnWidths[size_t(k)] = k == 1 ? kColumns[k].width : static_cast<int>(kColumns[k].width * x);
}

CActivityLogInq::~CActivityLogInq() { CReplyWaitQueue::Of(kKindActivityLogInq).Remove(this); }

int CActivityLogInq::OnCreate(LPCREATESTRUCT cs) {
    if (CComInquiryWnd::OnCreate(cs) == -1) return -1;
    if (CMDIChild* f = GetFrame()) {
        // The frame's fixed height: the bar, the filters and the status line.
        f->MoveWindow(0, 210, ::GetSystemMetrics(SM_CXSCREEN), kFrameHeight);
    }
    CreateFilters();
    CreateGrids();
    return 0;
}

void CActivityLogInq::CreateFilters() {
    // A second row under the bar, one column a filter.
    CreateFilterRow({{kLabelTm, kTm, "TM", 30, 50, SS_CENTER, CGEdit::kDigits, 5},
                     {kLabelBranch, kBranch, " Branch", 100, 40, SS_LEFT, CGEdit::kDigits, 3},
                     {kLabelDealer, kDealer, "Dealer", 160, 50, SS_LEFT, CGEdit::kDigits, 5},
                     {kLabelFor, kFor, "For", 230, 90, SS_LEFT, CGEdit::kPickList, 0},
                     {kLabelPos, kPos, "Pos", 340, 60, SS_LEFT, CGEdit::kPickList, 0}},
                    WS_DISABLED, true);
    FillForList();
    FillPosList();
}

void CActivityLogInq::FillForList() {
    ClearCtrlList(kFor);
    for (const char* t : {"ALL", "CLIENT A/C", "ALL CLIENTS", "PRO"}) AddCtrlListItem(kFor, t, 0);
    SelectListText(kFor, "ALL");
    SetCtrlText(kFor, "ALL");
}

void CActivityLogInq::FillPosList() {
    ClearCtrlList(kPos);
    for (const char* t : {"ALL", "CLOSE", "OPEN"}) AddCtrlListItem(kPos, t, 0);
    SelectListText(kPos, "ALL");
    SetCtrlText(kPos, "ALL");
}

void CActivityLogInq::CreateGrids() {
    CRect client;
    GetClientRect(&client);
    const float x = inquiry::ScreenFactorX();
    CFont* font = ui::Services().GetAppFont(3);
    const uint32_t style = CGridCtrl::kRedraw | CGridCtrl::kHorzLines | CGridCtrl::kVertLines;
    m_pHeaderGrid = std::make_unique<CGridCtrl>(CRect(2, 10, client.right - 2, 25), this, kHeaderGridId, 0x40010000, 1,
                                                activitylog::kHeaderColumns, font, m_Colours.colour[1], m_Colours.colour[0],
                                                m_Colours.colour[1], m_Colours.colour[0], "", style);
    CGridCtrl& h = *m_pHeaderGrid;
    h.SetFitToTexts(TRUE);
    h.SetHorzLineWidth(1);
    h.SetVertLineWidth(1);
    h.SetNotifyTip(TRUE);
    h.EnableTooltips(TRUE);
    for (int k = 0; k < activitylog::kHeaderColumns; ++k) {
        h.SetColumnWidth(k, static_cast<int>(kHeaderWidths[k] * x));
        h.SetCellAlignment(0, k, k >= 7 ? kAlignCentre : kAlignLeft);
    }
    m_pActivityGrid = std::make_unique<CGridCtrl>(
        CRect(2, 35, client.right - 2, 125), this, kActivityGridId, 0x40010000, kActivityLogPageRows,
        activitylog::kColumns, font, m_Colours.colour[1], m_Colours.colour[0], m_Colours.colour[1], m_Colours.colour[0], "",
        style | CGridCtrl::kHeaderVisible | CGridCtrl::kHeaderEnabled | CGridCtrl::kNotifyLDown |
            CGridCtrl::kNotifyRDown | CGridCtrl::kNotifyLDbl | CGridCtrl::kNotifyKeyDown);
    CGridCtrl& g = *m_pActivityGrid;
    g.SetFitToTexts(TRUE);
    g.SetHorzLineWidth(1);
    g.SetVertLineWidth(1);
    g.SetNotifyTip(TRUE);
    g.EnableTooltips(TRUE);
    g.SetAskColumnToggle(TRUE);
    g.SetLineColour(RGB(255, 255, 255), 0);
    g.SetSelTextColour(RGB(255, 255, 255));
    for (int k = 0; k < activitylog::kColumns; ++k) {
        g.SetColumnTitle(k, kColumns[k].title ? kColumns[k].title
                                              : platform::StringText(kTextCoverUncoverTitle));
        g.SetColumnWidth(k, m_nColumnWidths[size_t(k)]);
        for (int r = 0; r < kActivityLogPageRows; ++r)
            g.SetCellAlignment(r, k, kColumns[k].right ? kAlignRight : kAlignLeft);
    }
}

// The grids span the client's width whatever size the frame was made with.
void CActivityLogInq::OnSize(UINT type, int cx, int cy) {
    CComInquiryWnd::OnSize(type, cx, cy);
    if (m_pHeaderGrid && m_pHeaderGrid->m_hWnd) m_pHeaderGrid->MoveWindow(2, 10, cx - 4, 15);
    if (m_pActivityGrid && m_pActivityGrid->m_hWnd) m_pActivityGrid->MoveWindow(2, 35, cx - 4, 90);
}

// ---- Showing ----------------------------------------------------------------------------------------

int CActivityLogInq::ShowView(int, int extra) {
    const int shown = CComInquiryWnd::ShowView(kActivityMode, extra);
    m_nCriteriaMode = 1;
    m_nCriteriaPending = 1;
    ShowCtrl(kAuctionNo, false);
    ShowLabel(kAuctionNo, false);
    SetCtrlText(kAuctionNo, "");
    EnableCtrl(kAuctionNo, false);
    const float x = inquiry::ScreenFactorX();
    const int labelX[] = {70, 160, 290, 350, 450, 540, 590, 740};
    const int ctrlX[] = {70, 170, 290, 350, 450, 540, 590, 740};
    for (int n = 1; n <= 8; ++n) {
        if (CWnd* l = GetLabel(n)) {
            CRect r;
            l->GetWindowRect(&r);
            ScreenToClient(&r);
            l->MoveWindow(static_cast<int>(labelX[n - 1] * x), 30, r.Width(), r.Height());
        }
        if (CWnd* c = GetCtrl(n)) {
            CRect r;
            c->GetWindowRect(&r);
            ScreenToClient(&r);
            const int w = n == kStrike ? static_cast<int>(r.Width() * x) : r.Width();
            c->MoveWindow(static_cast<int>(ctrlX[n - 1] * x), 57, w, r.Height());
        }
    }
    CRect client;
    GetClientRect(&client);
    if (CWnd* status = GetLabel(kLabelStatus)) status->MoveWindow(0, client.bottom - 14, client.Width(), 14);
    if (CFont* font = ui::Services().GetAppFont(8))
        for (int n = kTm; n <= kPos; ++n)
            if (CWnd* c = GetCtrl(n)) c->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    // The market of the instrument the bar holds.
    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    const std::string name = GetCtrlText(kInstrument);
    m_nMarket = db && db->ValidateInstrument(name.c_str(), &instrument) == 0 && instrument.instrument_id <= 200 ? 0 : 1;
    FillForList();
    if (m_nMarket == kCdMarket) {
        EnableCtrl(kPos, true);
        FillPosList();
        InitUserFiltersCD(kTm, kBranch, kDealer);
    } else {
        ClearCtrlList(kPos);
        SetCtrlText(kPos, "");
        EnableCtrl(kPos, false);
        InitUserFiltersCM(kTm, kBranch, kDealer);
    }
    ShowGrids(false);
    ShowCriteria(true);
    FocusCtrl(kInstrument);
    // Defaulted from a selection with the inquiry window disabled: submit at once.
    CAppSession* s = GetAppSession();
    const std::string symbol = GetCtrlText(kSymbol);
    if (s && s->m_Switches[kSwitchDisableInquiry].load() != 0 && !symbol.empty() && symbol != "SYMBOL")
        OnDefaultAction();
    return shown;
}

void CActivityLogInq::ShowCriteria(bool show) {
    for (int n = 0; n <= kOptionType; ++n) ShowCtrl(n, show);
    for (int n = kTm; n <= kPos; ++n) ShowCtrl(n, show);
    for (int n = 0; n <= kOptionType; ++n) ShowLabel(n, show);
    for (int n = kLabelTitle; n <= kLabelPos; ++n) ShowLabel(n, show);
    if (show) SetFrameModes(2);
}

void CActivityLogInq::ShowGrids(bool show) {
    for (CGridCtrl* g : {m_pHeaderGrid.get(), m_pActivityGrid.get()})
        if (g && g->m_hWnd) g->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) SetFrameModes(1);
}

// The frame's two focus-mode bytes: 2 while the criteria are up, 1 with the grids.
void CActivityLogInq::SetFrameModes(int mode) {
    if (CMDIChild* f = GetFrame()) f->SetFocusModes(static_cast<uint8_t>(mode));
}

// No saved state is applied: the frame starts in the grids' focus mode.
void CActivityLogInq::RestoreWindowState(const BYTE*, size_t) { SetFrameModes(1); }

// ---- Submission -------------------------------------------------------------------------------------

void CActivityLogInq::OnDefaultAction() {
    CComInquiryWnd::OnDefaultAction();
    // A refused criteria bar keeps its own text and the criteria stay up.
    if (GetCriteria(0).token == 0) return;
    const INQ_CRITERIA_LEG& leg = GetCriteria(0);
    ACTIVITY_LOG_CRITERIA& c = m_ActivityCriteria;
    c = {};
    localdb::SetText(c.market_type, FieldText(leg.book_type));
    localdb::SetText(c.instrument, FieldText(leg.instrument_name));
    localdb::SetText(c.symbol, FieldText(leg.symbol));
    localdb::SetText(c.series, FieldText(leg.series));
    localdb::SetText(c.expiry, FieldText(leg.expiry_date));
    localdb::SetText(c.strike, FieldText(leg.strike_price));
    localdb::SetText(c.option_type, FieldText(leg.option_type));
    localdb::SetText(c.position, GetCtrlText(kPos));
    localdb::SetText(c.dealer, GetCtrlText(kDealer));
    localdb::SetText(c.trading_member, GetCtrlText(kTm));
    localdb::SetText(c.branch, GetCtrlText(kBranch));
    localdb::SetText(c.for_text, GetCtrlText(kFor));

    ShowCriteria(false);
    m_nCriteriaPending = 0;
    m_pQuery.reset();
    auto backToCriteria = [this](UINT text) {
        ShowStatusText(text);
        ShowGrids(false);
        ShowCriteria(true);
    };
    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    if (!db || db->GetInstrumentInfo(FieldText(c.instrument).c_str(), &instrument) != 0)
        return backToCriteria(kTextActivityLogInvalidInstrument);
    m_pQuery = std::make_unique<CActivityLogHelperFO>();
    if (m_pQuery->StartInquiry(c) != 0) {
        m_pQuery.reset();
        return backToCriteria(kTextNotValidContract);
    }
    FillHeaderRow();
    if (m_pActivityGrid)
        for (int r = 0; r < kActivityLogPageRows; ++r)
            for (int k = 0; k < activitylog::kColumns; ++k) m_pActivityGrid->SetCellText(r, k, "", 0);
    if (m_pQuery->IsLocalSource()) {
        EnterResults();
    } else {
        if (m_pQuery->IsRequestOutstanding()) CReplyWaitQueue::Of(kKindActivityLogInq).Push(this);
        m_nCriteriaPending = 1;
        ShowStatusText(kTextRequestBeingProcessed);
    }
}

void CActivityLogInq::EnterResults() {
    m_nCriteriaMode = 0;
    m_nLastDirection = 3;
    ShowPage();
    ShowStatusText(0);
    ShowGrids(true);
    CUtility::FocusMainWindow();
}

void CActivityLogInq::FillHeaderRow() {
    if (!m_pHeaderGrid) return;
    CGridCtrl& h = *m_pHeaderGrid;
    for (int k = 0; k < activitylog::kHeaderColumns; ++k) h.SetCellText(0, k, "", 0);
    const ACTIVITY_LOG_CRITERIA& c = m_ActivityCriteria;
    h.SetCellText(0, 0, FieldText(c.market_type).c_str(), 0);
    h.SetCellText(0, 1, FieldText(c.instrument).c_str(), 0);
    h.SetCellText(0, 2, FieldText(c.symbol).c_str(), 0);
    h.SetCellText(0, 4, FieldText(c.expiry).c_str(), 0);
    if (FieldText(c.strike) != "-1") {
        h.SetCellText(0, 5, FieldText(c.strike).c_str(), 0);
        h.SetCellText(0, 6, FieldText(c.option_type).c_str(), 0);
    }
    h.SetCellText(0, 7, "Activity Log as of", 0);
    const int64_t host = HostTimeNow();
    h.SetCellText(0, 8, HostTimeText(host).c_str(), 0);
    h.SetCellText(0, 9, HostTimeText(host, "%d%b%Y").c_str(), 0);
}

int CActivityLogInq::PriceDecimals() const {
    CAppSession* s = GetAppSession();
    return s ? s->GetUtility().GetPriceDecimals(FieldText(m_ActivityCriteria.symbol)) : 4;
}

void CActivityLogInq::ShowPage() {
    if (!m_pQuery || !m_pActivityGrid) return;
    CGridCtrl& g = *m_pActivityGrid;
    const int count = m_pQuery->RowCount();
    if (count <= 0) {
        ShowStatusText(m_nLastDirection == 1   ? kTextActivityLogFirstPage
                       : m_nLastDirection == 2 ? kTextActivityLogEndOfList
                                               : 0);
        return;
    }
    const std::string book = FieldText(m_ActivityCriteria.market_type);
    const int bookType = book == "A" || book == "a" ? 4 : 1;
    const int decimals = PriceDecimals();
    for (int r = 0; r < kActivityLogPageRows; ++r)
        for (int k = 0; k < activitylog::kColumns; ++k) g.SetCellText(r, k, "", 0);
    for (int r = 0; r < count && r < kActivityLogPageRows; ++r) {
        const auto cells = activitylog::RowCells(m_pQuery->Row(r), bookType, decimals);
        for (int k = 0; k < activitylog::kColumns; ++k) g.SetCellText(r, k, cells[size_t(k)].c_str(), 0);
    }
    g.Invalidate();
    ShowStatusText(0);
}

void CActivityLogInq::Page(int direction) {
    if (m_nCriteriaMode || !m_pQuery) return;
    m_nLastDirection = direction;
    if (m_pQuery->IsLocalSource()) {
        m_pQuery->ReadLocalPage(direction);
        ShowPage();
    } else {
        const int waiting = m_pQuery->IsRequestOutstanding();
        m_pQuery->RequestHostPage(direction);
        if (!waiting && m_pQuery->IsRequestOutstanding()) CReplyWaitQueue::Of(kKindActivityLogInq).Push(this);
    }
}

LRESULT CActivityLogInq::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 1;
    const CPooledMessage message(wParam, lParam);
    if (!message) return 1;
    HostMessage m{message.data(), message.length()};
    const int16_t code = inquiry::ReplyCode(m);
    // Every activity log window has a copy: the oldest that waits takes it.
    CAppSession* s = GetAppSession();
    const int copies = s ? s->GetWindowCount(kKindActivityLogInq) : 1;
    if (code != TC_ACTIVITY_LOG_REPLY ||
        !CReplyWaitQueue::Of(kKindActivityLogInq).Claim(this, m.data, m.length, CReplyWaitQueue::kAnyKey, copies)) {
        return 1;
    }
    if (!m_pQuery) return 1;
    const int result = m_pQuery->ProcessReply(m);
    if (result == 0) {
        if (m_nCriteriaPending == 1) {
            m_nCriteriaPending = 0;
            EnterResults();
        } else {
            ShowPage();
        }
    } else if (m_nCriteriaPending == 1) {
        ShowCriteria(true);
        SetStatusLine(m_pQuery->Message());
        FocusCtrl(kSymbol);
    } else {
        SetStatusLine(m_pQuery->Message());
    }
    return 1;
}

LRESULT CActivityLogInq::ShowStatus(WPARAM wParam, LPARAM lParam) {
    if (wParam == 0) {
        OnEscape();
        return 1;
    }
    if (m_nCriteriaMode) ShowCriteria(true);
    if (lParam) SetStatusLine(reinterpret_cast<const char*>(lParam));
    FocusCtrl(kSymbol);
    return 1;
}

// ---- Keys, notifications, menu --------------------------------------------------------------------

void CActivityLogInq::OnArrowKey(int id) {
    if (id == kMkt) {
        const std::string m = GetCtrlText(kMkt);
        const UINT name = m == "D" ? kTextBookRetailDebt : m == "O" ? kTextBookOddLot : m == "A" ? kTextBookAuction
                                                                                                   : kTextBookRegularLot;
        SetCtrlText(kBookType, platform::StringText(name));
        return;
    }
    if (id == kInstrument) {
        // The instrument's market sets the book types, the filters and the market types.
        CKorvexDB* db = Db();
        ldb_instrument_info instrument{};
        const std::string name = GetCtrlText(kInstrument);
        if (!db || db->ValidateInstrument(name.c_str(), &instrument) != 0) return;
        CComInquiryWnd::OnArrowKey(id);
        const bool cm = instrument.instrument_id <= 200;
        m_nMarket = cm ? 0 : kCdMarket;
        ClearCtrlList(kBookType);
        if (cm) {
            for (UINT text : {kTextBookRegularLot, kTextBookRetailDebt, kTextBookOddLot, kTextBookAuction})
                AddCtrlListItem(kBookType, platform::StringText(text), 1);
        } else {
            AddCtrlListItem(kBookType, platform::StringText(kTextBookRegularLot), 1);
        }
        if (!SelectListText(kBookType, platform::StringText(kTextBookRegularLot)))
            SetCtrlText(kBookType, platform::StringText(kTextBookRegularLot));
        FillForList();
        ClearCtrlList(kMkt);
        if (cm) {
            ClearCtrlList(kPos);
            SetCtrlText(kPos, "");
            EnableCtrl(kPos, false);
            InitUserFiltersCM(kTm, kBranch, kDealer);
            for (UINT letter : {kTextBookLetterN, kTextBookLetterO, kTextBookLetterD, kTextBookLetterA})
                AddCtrlListItem(kMkt, platform::StringText(letter), 1);
        } else {
            EnableCtrl(kPos, true);
            FillPosList();
            InitUserFiltersCD(kTm, kBranch, kDealer);
            AddCtrlListItem(kMkt, platform::StringText(kTextBookLetterN), 1);
        }
        if (!SelectListText(kMkt, platform::StringText(kTextBookLetterN))) SetCtrlText(kMkt, "N");
        return;
    }
    CComInquiryWnd::OnArrowKey(id);
}

void CActivityLogInq::ToggleColumn(int col) {
    if (!m_pActivityGrid || col < 0 || col >= activitylog::kColumns) return;
    CGridCtrl& g = *m_pActivityGrid;
    g.SetColumnWidth(col, g.GetColumnWidth(col) > 0 ? 0 : m_nColumnWidths[size_t(col)]);
}

BOOL CActivityLogInq::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    if (!n) return CComInquiryWnd::OnNotify(wParam, lParam, result);
    const UINT id = static_cast<UINT>(wParam);
    const UINT code = n->hdr.code;
    const bool fromGrid = id == kHeaderGridId || id == kActivityGridId;
    auto answer = [result](LRESULT v) { return ui::AnswerNotify(result, v); };
    if (fromGrid) {
        switch (code) {
        case CGridCtrl::kCodeLDbl: return answer(0);
        case CGridCtrl::kCodeLDown:
            CUtility::FocusMainWindow();
            return answer(0);
        case CGridCtrl::kCodeRDown: {
            if (m_nCriteriaMode) return answer(0);
            ui::TrackListMenu(this, BuildContextMenu());
            return answer(0);
        }
        case CGridCtrl::kCodeTip:
            if (n->x == 1 && n->y) {
                auto* text = reinterpret_cast<std::string*>(n->y);
                const int col = n->flag;
                if (id == kActivityGridId && col >= 0 && col < activitylog::kColumns) *text = kColumns[col].tip;
                else if (id == kHeaderGridId && col >= 0 && col < activitylog::kHeaderColumns) *text = kHeaderTips[col];
                return answer(1);
            }
            if (n->x == 2 && n->y && id == kHeaderGridId && n->flag >= 0 && n->flag < activitylog::kHeaderColumns) {
                *reinterpret_cast<std::string*>(n->y) = kHeaderTips[n->flag];
                return answer(1);
            }
            break;
        case CGridCtrl::kCodeColumnToggle:
            if (id == kActivityGridId) ToggleColumn(n->flag);
            return answer(0);
        case CGridCtrl::kCodeKeyDown: {
            const UINT key = static_cast<UINT>(n->y);
            if (key == VK_RETURN) return answer(0);
            if (key == VK_ESCAPE) {
                OnEscape();
                return answer(0);
            }
            const int d = key == VK_PRIOR ? 1 : key == VK_NEXT ? 2 : key == VK_HOME ? 3 : key == VK_END ? 4 : 0;
            if (d) {
                Page(d);
                return answer(0);
            }
            break;
        }
        default: break;
        }
        return CComInquiryWnd::OnNotify(wParam, lParam, result);
    }
    // A control of the bar: its code is the key.
    if (code == VK_ESCAPE) {
        OnEscape();
        return answer(0);
    }
    if (!m_nCriteriaMode) {
        const int d = code == VK_PRIOR ? 1 : code == VK_NEXT ? 2 : code == VK_HOME ? 3 : code == VK_END ? 4 : 0;
        if (d) {
            Page(d);
            return answer(0);
        }
    } else if (id == static_cast<UINT>(kFor) && code == VK_DOWN && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        OpenClientPicker(m_nMarket);
        return answer(0);
    }
    return CComInquiryWnd::OnNotify(wParam, lParam, result);
}

std::vector<CActivityLogInq::MenuEntry> CActivityLogInq::BuildContextMenu() const {
    ui::LIST_MENU_STATE state = ListMenuState();
    state.header = m_pActivityGrid && m_pActivityGrid->IsHeaderVisible();
    const ui::LIST_COMMAND_IDS ids{.config = kCmdConfig, .header = kCmdHeader, .caption = kCmdCaption,
                                   .preview = kCmdPreview, .print = kCmdPrint, .exportId = kCmdExport,
                                   .copy = kCmdCopy};
    using enum ui::ListCommand;
    return ui::ListMenuEntries(ui::ListLayout({kConfig, kHeader, kCaption}), ids, state);
}

void CActivityLogInq::OnMenuCommand(UINT id) {
    switch (id) {
    case kCmdConfig: CComInquiryWnd::OnCommand(kCmdSysConfig, 0); break;
    case kCmdHeader:
        if (m_pActivityGrid) {
            m_pActivityGrid->ShowHeader(m_pActivityGrid->IsHeaderVisible() ? SW_HIDE : SW_SHOW);
            m_pActivityGrid->ClearRangeSelection();
        }
        break;
    case kCmdCaption: ToggleListCaption(); break;
    case kCmdPreview:
    case kCmdPrint: PrintListing(id == kCmdPreview, true); break;
    case kCmdExport:
        for (CGridCtrl* g : {m_pHeaderGrid.get(), m_pActivityGrid.get()})
            if (g) g->SelectRange(0, 0, 0, 0);
        ExportToFile();
        break;
    case kCmdCopy: CopyToClipboard(); break;
    default: break;
    }
}

// ---- Copy, export, print ------------------------------------------------------------------------------

std::vector<std::string> CActivityLogInq::GridLines(const CGridCtrl& grid, bool heading,
                                                    const std::string& separator) const {
    return ui::GridLines(const_cast<CGridCtrl*>(&grid), heading, separator);
}

void CActivityLogInq::CopyToClipboard() {
    if (!m_pHeaderGrid || !m_pActivityGrid) return;
    const std::string sep = activitylog::kCopySeparator;
    std::string text;
    for (const std::string& l :
         activitylog::CopyLines(GridLines(*m_pHeaderGrid, false, sep), GridLines(*m_pActivityGrid, true, sep)))
        text += l + "\r\n";
    platform::display::SetClipboardText(text, m_hWnd);
}

void CActivityLogInq::ExportToFile() {
    if (std::string path; ui::AskExportPath(this, "Activity Log Data Export", path, true)) WriteExport(path);
}

int CActivityLogInq::WriteExport(const std::string& path) {
    if (!m_pHeaderGrid || !m_pActivityGrid) return 0;
    const std::string sep = ui::ExportSeparator(path);
    const auto lines =
        activitylog::ExportLines(GridLines(*m_pHeaderGrid, false, sep), GridLines(*m_pActivityGrid, true, sep));
    return ui::WriteLines(path, lines) ? 1 : 0;
}

void CActivityLogInq::PrepareReport() {
    if (!m_pHeaderGrid || !m_pActivityGrid) return;
    CPrintView* view = ListingPrintView();
    if (!view) return;
    view->m_lines = activitylog::PrintLines(GridLines(*m_pHeaderGrid, false, activitylog::kPrintHeaderSeparator),
                                            GridLines(*m_pActivityGrid, true, activitylog::kPrintActivitySeparator));
}

// ---- Other hooks ----------------------------------------------------------------------------------------

int CActivityLogInq::GetSelection(OT_INIT_INFO* info) {
    if (!info || m_nCriteriaMode || !m_pHeaderGrid || !m_pQuery) return 1;
    CGridCtrl& h = *m_pHeaderGrid;
    const std::string letter = h.GetCellText(0, 0), name = h.GetCellText(0, 1);
    localdb::SetText(info->bookType, letter);
    localdb::SetText(info->instrument, name);
    localdb::SetText(info->symbol, h.GetCellText(0, 2));
    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    const bool derivative = db && db->GetInstrumentInfo(name.c_str(), &instrument) == 0 && instrument.instrument_id > 200;
    if (derivative) {
        localdb::SetText(info->expiry, h.GetCellText(0, 4));
        localdb::SetText(info->strike, h.GetCellText(0, 5));
        localdb::SetText(info->optionType, h.GetCellText(0, 6));
        info->market = 1;
    } else {
        localdb::SetText(info->series, h.GetCellText(0, 3));
        info->market = 0;
    }
    if (!db) return 1;
    ldb_watch_record watch{};
    const int16_t book = static_cast<int16_t>(CUtility::BookTypeLetterToCode(letter));
    if (db->GetWatchRecord(m_pQuery->GetContractToken(), book, 0, &watch, info->market) == 0) {
        int32_t price = 0;
        std::memcpy(&price, reinterpret_cast<const uint8_t*>(&watch) + (info->side == 2 ? 52 : 60), 4);
        char text[32];
        std::snprintf(text, sizeof text, BuildFloatFormat(0, PriceDecimals(), 1).c_str(), price / 10000000.0);
        localdb::SetText(info->price, text);
    }
    return 1;
}

void CActivityLogInq::OnEscape() {
    if (m_nCriteriaMode) {
        CReplyWaitQueue::Of(kKindActivityLogInq).Remove(this);
        CComInquiryWnd::OnEscape();
        if (CAppSession* s = GetAppSession()) s->SetRegistryFreeFlag(kKindActivityLogInq, 0, 1);
        return;
    }
    m_pQuery.reset();
    CReplyWaitQueue::Of(kKindActivityLogInq).Remove(this);
    ShowGrids(false);
    if (CAppSession* s = GetAppSession()) s->SetRegistryFreeFlag(kKindActivityLogInq, 0, 1);
    CMDIChildView::OnEscape();
}

void CActivityLogInq::ApplyColours() {
    for (CGridCtrl* g : {m_pHeaderGrid.get(), m_pActivityGrid.get()}) {
        if (!g) continue;
        g->SetDefaultBackColour(m_Colours.colour[0]);
        g->SetDefaultTextColour(m_Colours.colour[1]);
        g->SetPaletteEntry(m_Colours.colour[1], m_Colours.colour[0], 0);
        g->Invalidate();
    }
    if (m_pActivityGrid) {
        m_pActivityGrid->SetSelTextColour(RGB(255, 255, 255));
        m_pActivityGrid->SetLineColour(RGB(255, 255, 255), 1);
    }
    Invalidate();
}

void CActivityLogInq::InitFrameDefaults() {
    InitListFrame({.top = 210, .height = 145, .minWidth = 700, .maxWidth = 700, .minHeight = 170, .maxHeight = 170,
                   .flag49 = 0, .titleLimit = 60, .title = "Activity Log Inquiry"});
}
