/*
 * Runs the auction inquiry window, which asks the host for auctions and shows the answer a page at
 * a time in a grid. OnDefaultAction turns the criteria fields into the first request and OnPageKey
 * asks for further pages; each request puts the window in the reply queue before it is sent.
 * TakeHostData claims the reply, and the converter class cuts out the records, brings them to host
 * byte order and writes the cells. m_bGridShown tells the criteria state from the result state,
 * while m_cDirection, the two page flags and the first and last auction numbers carry the paging
 * from one reply to the next request. The records are not kept after a fill, so order entry, copy,
 * export, print and status updates work on the grid's cell text.
 */
#include "inquiry/CAucInquiry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/COTInitiator.h"
#include "app/TextIds.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/HostMessage.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "inquiry/CReplyWaitQueue.h"
#include "inquiry/InquiryDb.h"
#include "inquiry/InquiryLayout.h"
#include "inquiry/ReplyHeader.h"
#include "inquiry/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/TextIds.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/FrameWnd.h"
#include "platform/sys/File.h"
#include "platform/sys/StringTable.h"
#include "printing/CPrintView.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/NotifyAnswer.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"

IMPLEMENT_DYNCREATE(CAucInquiry, CComInquiryWnd)

BEGIN_MESSAGE_MAP(CAucInquiry, CComInquiryWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SIZE()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_ROW_ACTION, OnOpenOrderWindow)
END_MESSAGE_MAP()

namespace {

constexpr int kAuctionMode = 9;
constexpr int16_t kSourceAuctionInquiry = 17;
constexpr const char* kReportTitle = "AUCTION  INQUIRY  REPORT";
constexpr const char* kReportEnd = "End of AUCTION  INQUIRY  REPORT";

struct Column {
    const char* title;
    int width;
    int align;  // the grid's TA_ values
};
constexpr int R = TA_RIGHT, C = TA_CENTER;
// The position in this table is the cell index that FillGrid writes and other methods read back: 0
// for the auction number, 2 for the side, 3 for the symbol, 4 for the series. Moving a column
// means changing those indexes too. Widths are unscaled; SetupColumns multiplies them by the
// horizontal screen factor.
constexpr Column kGridColumns[CAucInquiry::kColumns] = {
    {"Auc. No.", 40, R},        {"Status", 30, C},        {"Init. Type", 45, C},     {"Symbol", 110, C},
    {"Series", 30, C},          {"Total Buy Qty", 75, R}, {"Best Buy Prc", 90, R},   {"Best Sell Prc", 90, R},
    {"Total Sell Qty", 75, R},  {"Auc. Qty.", 75, R},     {"Auc. Prc.", 90, R},      {"Sett. Period", 30, C},
};

CAppSession* Session() { return GetAppSession(); }
using inquiry::Db;
// Prices are whole numbers in units of 1/10,000,000. With two decimals for the token, 125000000
// becomes "12.50"; without a session all seven decimals are shown, "12.5000000".
std::string PriceText(int32_t token, int32_t price) {
    CAppSession* s = Session();
    const int decimals = s ? s->GetUtility().GetPriceDecimalsByToken(token) : 7;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(price) / 10000000.0);
    return text;
}
// Pads on the left only. The 24-character report title in a width of 100 gets (100 - 24) / 2 = 38
// spaces; a text as wide as the width or wider is returned unpadded, which also keeps the unsigned
// subtraction from wrapping.
std::string Centred(const char* text, size_t width) {
    const size_t n = std::strlen(text);
    return std::string(width > n ? (width - n) / 2 : 0, ' ') + text;
}

}  // namespace

// One colour set shared by the whole process and handed out by reference. The constructor copies
// it, so a later change here reaches windows created afterwards, not those already open.
COLOR_INQUIRY& AuctionInquiryColours() {
    static COLOR_INQUIRY colours[1];
    return colours[0];
}

// ---- The row converter -------------------------------------------------------------------------------

int CAucInqHlpCM::ReverseRecords(AUCTION_INQ_RECORD* records, int count) const {
    // Converts the big-endian fields in place, four-byte fields first and then two-byte ones. It
    // must run exactly once per page: on a little-endian machine a second run would swap the bytes
    // back. The offsets repeat the record's layout, so a changed field needs its offset changed
    // here. Several four-byte fields start at offsets such as 10 or 14, hence the memcpy instead
    // of a direct store.
    for (int i = 0; i < count; ++i) {
        AUCTION_INQ_RECORD& r = records[i];
        auto* bytes = reinterpret_cast<uint8_t*>(&r);
        for (size_t at : {0u, 10u, 14u, 18u, 22u, 26u, 30u}) {
            const uint32_t v = wire::GetBe32(bytes + at);
            std::memcpy(bytes + at, &v, 4);
        }
        for (size_t at : {4u, 6u, 8u, 34u}) {
            const uint16_t v = wire::GetBe16(bytes + at);
            std::memcpy(bytes + at, &v, 2);
        }
    }
    return count;
}

// Copies the page's records out of the reply, still in wire order, so ReverseRecords must follow
// before a field is read. The result is empty when the data is null or shorter than the fixed
// part.
int CAucInqHlpCM::ReadPage(const uint8_t* data, size_t length, std::vector<AUCTION_INQ_RECORD>& records) {
    records.clear();
    if (!data || length < kFirstRecord) return 0;
    // The length test above keeps this subtraction from wrapping below zero. The division drops a
    // record that is cut off at the end of the message.
    const int available = static_cast<int>((length - kFirstRecord) / sizeof(AUCTION_INQ_RECORD));
    // The count sent by the host is limited by what really arrived and by the rows of a page. A
    // count of 50 with two whole records present gives 2, and a negative count gives 0.
    const int count = std::clamp<int>(static_cast<int16_t>(wire::GetBe16(data + kCountAt)), 0,
                                      std::min(available, kPageRows));
    records.resize(static_cast<size_t>(count));
    if (count > 0) std::memcpy(records.data(), data + kFirstRecord, records.size() * sizeof(AUCTION_INQ_RECORD));
    return count;
}

// Every code other than 1 reads "Sell". OpenOrderForSelectedRow compares the cell with "Buy" to
// choose the order's side, so the wording here is more than display text.
const char* CAucInqHlpCM::GetSideText(int16_t code) { return code == 1 ? "Buy" : "Sell"; }

// Codes 1 and 2 share the letter P. A code outside 1 to 7 gives an empty text, which keeps the
// table index in range.
const char* CAucInqHlpCM::GetStatusText(int16_t code) {
    static const char* const kLetters[] = {"", "P", "P", "C", "S", "M", "F", "X"};
    return code >= 1 && code <= 7 ? kLetters[code] : "";
}

// Both names are cleared first, so a missing database or an unknown token leaves blank cells and
// not the names of the row before. The lengths are bounded because a name that fills its field may
// have no terminating zero.
void CAucInqHlpCM::GetContractNames(int32_t token, std::string& symbol, std::string& series) {
    symbol.clear();
    series.clear();
    CKorvexDB* db = Db();
    ldb_security_info c{};
    if (!db || db->GetSecurityInfoByToken(token, &c) != 0) return;
    symbol = std::string(c.symbol, strnlen(c.symbol, std::min<size_t>(sizeof c.symbol, 10)));
    series = std::string(c.series, strnlen(c.series, std::min<size_t>(sizeof c.series, 2)));
}

// Expects records that ReverseRecords has already converted.
void CAucInqHlpCM::FillGrid(CGridCtrl& grid, const AUCTION_INQ_RECORD* records, int count) const {
    // All cells are blanked first; otherwise a page with fewer records than the last one would
    // leave old auctions standing below the new rows.
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int k = 0; k < grid.GetColumnCount(); ++k) grid.SetCellText(r, k, "", 0);
    grid.Invalidate();
    const std::string ata = platform::StringText(kTextAta);
    for (int i = 0; i < count && i < grid.GetRowCount(); ++i) {
        AUCTION_INQ_RECORD r;
        std::memcpy(&r, &records[i], sizeof r);
        std::string symbol, series;
        GetContractNames(r.token, symbol, series);
        char text[32];
        std::snprintf(text, sizeof text, "%hd", r.auctionNumber);
        grid.SetCellText(i, 0, text, 0);
        grid.SetCellText(i, 1, GetStatusText(r.status), 0);
        grid.SetCellText(i, 2, GetSideText(r.initiatorSide), 0);
        grid.SetCellText(i, 3, symbol.c_str(), 0);
        grid.SetCellText(i, 4, series.c_str(), 0);
        grid.SetCellText(i, 5, std::to_string(r.totalBuyQty).c_str(), 0);
        // A zero price is replaced by the kTextAta string only when there is quantity behind it. A
        // total buy quantity of 500 with a best price of 0 shows that string, while quantity 0
        // with price 0 shows the formatted zero.
        const bool buyPrice = r.totalBuyQty == 0 || r.bestBuyPrice != 0;
        const bool sellPrice = r.totalSellQty == 0 || r.bestSellPrice != 0;
        grid.SetCellText(i, 6, buyPrice ? PriceText(r.token, r.bestBuyPrice).c_str() : ata.c_str(), 0);
        grid.SetCellText(i, 7, sellPrice ? PriceText(r.token, r.bestSellPrice).c_str() : ata.c_str(), 0);
        grid.SetCellText(i, 8, std::to_string(r.totalSellQty).c_str(), 0);
        grid.SetCellText(i, 9, std::to_string(r.auctionQty).c_str(), 0);
        grid.SetCellText(i, 10, PriceText(r.token, r.auctionPrice).c_str(), 0);
        std::snprintf(text, sizeof text, "%hd", r.settlementPeriod);
        grid.SetCellText(i, 11, text, 0);
    }
}

// ---- The window --------------------------------------------------------------------------------------

CAucInquiry::CAucInquiry() {
    ForwardMenuCommands(kCmdConfig, kCmdCopy, [this](UINT id) { OnMenuCommand(id); });
    m_nWindowKind = kKindAucInquiry;
    m_nNumberBase = kNumberBaseAuction;
    // Sized so that kLabelHeading, the highest label number used here, is a valid index.
    m_Labels.assign(kLabelHeading + 1, nullptr);
    m_Colours = AuctionInquiryColours();
}

// The queue holds plain pointers to windows, so this one takes itself out both here and in
// OnDestroy. A pointer left behind would dangle once the object is gone.
CAucInquiry::~CAucInquiry() { CReplyWaitQueue::Of(kKindAucInquiry).Remove(this); }

void CAucInquiry::OnDestroy() {
    CReplyWaitQueue::Of(kKindAucInquiry).Remove(this);
    CComInquiryWnd::OnDestroy();
}

int CAucInquiry::OnCreate(LPCREATESTRUCT cs) {
    if (CComInquiryWnd::OnCreate(cs) == -1) return -1;
    const float y = inquiry::ScreenFactorY();
    if (CMDIChild* f = GetFrame()) {
        // The window starts at 125 units scaled by the vertical factor. In standard view 0, once
        // the previous view differs or the database refresh is done, 191 more are added: at factor
        // 1 that is 316 instead of 125.
        int top = static_cast<int>(125 * y);
        CAppSession* s = Session();
        if (s && s->m_StandardView == 0 && (s->m_PreviousView != s->m_StandardView || s->m_DbRefreshDone.load() == 1))
            top += static_cast<int>(191 * y);
        f->MoveWindow(0, top, ::GetSystemMetrics(SM_CXSCREEN), 143);
    }
    if (CWnd* status = GetLabel(kLabelStatus)) {
        CRect r;
        status->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, while MoveWindow on a child takes the parent's
        // client coordinates, so the rectangle is converted before it is shifted.
        ScreenToClient(&r);
        r.OffsetRect(0, 15);
        status->MoveWindow(&r);
    }
    CRect client;
    GetClientRect(&client);
    const CRect rect(client.left + 2, 20, client.right - 2, 115);
    m_pGrid = std::make_unique<CGridCtrl>(rect, this, kGridId, 0x40010000, CAucInqHlpCM::kPageRows, kColumns,
                                          ui::Services().GetAppFont(3), m_Colours.colour[0], m_Colours.colour[1], m_Colours.colour[0],
                                          m_Colours.colour[1], "",
                                          CGridCtrl::kRedraw | CGridCtrl::kHeaderVisible | CGridCtrl::kNotifyLDown |
                                              CGridCtrl::kNotifyRDown | CGridCtrl::kNotifyLDbl |
                                              CGridCtrl::kNotifyKeyDown | CGridCtrl::kNotifySelection);
    m_pGrid->SetLineColour(RGB(255, 255, 255), 0);
    m_pGrid->SetHorzLineWidth(1);
    m_pGrid->SetVertLineWidth(1);
    m_pGrid->SetSelTextColour(RGB(255, 255, 255));
    m_pGrid->EnableTooltips(TRUE);
    CreateLabelCtrl("", WS_CHILD | SS_CENTER, CRect(2, 2, rect.right, 17), this, 0, m_Colours.colour[1], m_Colours.colour[0],
                    kLabelHeading);
    SetupColumns();
    // The grid stays hidden until TakeHostData has a first page to show; until then the window is
    // in its criteria state.
    m_pGrid->ShowWindow(SW_HIDE);
    m_bGridShown = 0;
    return 0;
}

// The grid keeps its top and bottom and follows the view's width.
void CAucInquiry::OnSize(UINT type, int cx, int cy) {
    CComInquiryWnd::OnSize(type, cx, cy);
    // Size messages can arrive while the window is still being created, before OnCreate has made
    // the grid.
    if (!m_pGrid || !m_pGrid->m_hWnd) return;
    CRect r;
    m_pGrid->GetWindowRect(&r);
    ScreenToClient(&r);
    m_pGrid->MoveWindow(2, r.top, std::max(cx - 4, 0), r.Height());
    if (CGStatic* heading = GetLabel(kLabelHeading)) heading->MoveWindow(2, 2, std::max(cx - 4, 0), 15);
}

void CAucInquiry::SetupColumns() {
    const float x = inquiry::ScreenFactorX();
    for (int k = 0; k < kColumns; ++k) {
        // The scaled widths are remembered because hiding a column sets its width to 0, and the
        // toggle in OnNotify needs the old value to bring it back.
        m_nDefaultWidths[k] = static_cast<int>(kGridColumns[k].width * x);
        m_pGrid->SetColumnTitle(k, kGridColumns[k].title);
        m_pGrid->SetColumnWidth(k, m_nDefaultWidths[k]);
        for (int r = 0; r < CAucInqHlpCM::kPageRows; ++r) m_pGrid->SetCellAlignment(r, k, kGridColumns[k].align);
    }
}

// Puts the window into its criteria state; both arguments are ignored in favour of fixed ones. The
// base view comes first, since the steps after it rename, hide and move what the base has set up.
int CAucInquiry::ShowView(int, int) {
    const int shown = CComInquiryWnd::ShowView(kAuctionMode, 1);
    EnableCriteriaBar(0);
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kSymbol))) e->SetCompanionList(ui::Services().GetSymbolList(false));
    if (CGStatic* l = GetLabel(kLabelTitle)) l->SetWindowText("Auction Inquiry");
    if (CMDIChild* f = GetFrame()) f->SetTitle("Auction Inquiry");
    std::string instrument = GetCtrlText(kInstrument);
    std::transform(instrument.begin(), instrument.end(), instrument.begin(), [](unsigned char c) { return std::toupper(c); });
    // A series already entered together with the instrument UNDIRD, in upper or lower case, is
    // kept along with its symbol. In any other case all three fields are set to their presets.
    if (GetCtrlText(kSeries).empty() || instrument != "UNDIRD") {
        SetCtrlText(kSymbol, "SYMBOL");
        SetCtrlText(kSeries, "GS");
        SetCtrlText(kInstrument, "UNDIRD");
    }
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kSymbol))) e->SetSel(0, -1);
    SetCtrlText(kBookType, platform::StringText(kTextBookAuction));
    for (int n : {0, 1, 4, 5, 6, 7}) {
        ShowLabel(n, false);
        ShowCtrl(n, false);
    }
    ShowLabel(kAuctionNo, true);
    ShowCtrl(kAuctionNo, true);
    ArrangeFields();
    EnableInputs(1);
    ShowGrid(0);
    ShowCriteria(1);
    m_bGridShown = 0;
    m_bWaitingFirst = 1;
    return shown;
}

void CAucInquiry::ArrangeFields() {
    const float x = inquiry::ScreenFactorX();
    auto place = [this](CWnd* w, int left, int top, int widen) {
        if (!w) return;
        CRect r;
        w->GetWindowRect(&r);
        ScreenToClient(&r);
        w->MoveWindow(left, top, r.Width() + widen, std::max<int>(r.Height(), inquiry::kRow1Bottom - inquiry::kRow1Top));
    };
    const struct {
        int n;
        float left;
        int widen;
    } fields[] = {{kSymbol, 280, 0}, {kSeries, 400, 0}, {kAuctionNo, 470, 10}};
    for (const auto& f : fields) {
        const int left = static_cast<int>(f.left * x);
        place(GetLabel(f.n), left, 30, f.widen);
        place(GetCtrl(f.n), left, 57, f.widen);
    }
}

// The fields are locked while a first request is on its way, so the criteria cannot change under
// it. Each reply path that stays in the criteria state must unlock them again. The series field is
// not touched here.
void CAucInquiry::EnableInputs(int enable) {
    EnableCtrl(kSymbol, enable != 0);
    EnableCtrl(kAuctionNo, enable != 0);
    if (enable) FocusCtrl(kSymbol);
}

// Hiding only removes the three fields; the exchange of title and heading is left to ShowGrid.
// Showing also resets m_bGridShown, which makes OnDefaultAction accept input again.
void CAucInquiry::ShowCriteria(int show) {
    if (show) {
        FocusCtrl(kSymbol);
        m_bGridShown = 0;
        ShowLabel(kLabelHeading, false);
        ShowLabel(kLabelTitle, true);
    }
    for (int n : {kSymbol, kSeries, kAuctionNo}) {
        ShowLabel(n, show != 0);
        ShowCtrl(n, show != 0);
    }
}

// Showing switches the window to its result state: m_bGridShown makes OnDefaultAction return at
// once and lets OnNotify route grid events. Hiding changes the grid's visibility but leaves the
// flag alone, so the caller has to reset it.
void CAucInquiry::ShowGrid(int show) {
    ApplyColours();
    if (show) {
        m_bGridShown = 1;
        ShowHeading();
        ShowLabel(kLabelTitle, false);
        ShowLabel(kLabelHeading, true);
        if (CMDIChild* f = GetFrame()) f->SetFocusModes(1);
        CUtility::FocusMainWindow();
    }
    if (m_pGrid) m_pGrid->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CAucInquiry::ShowHeading() {
    if (CGStatic* l = GetLabel(kLabelHeading))
        l->SetWindowText(
            (std::string("                     Auction  Inquiry  as  of  ") + HostTimeText(HostTimeNow())).c_str());
}

// ---- Requests ------------------------------------------------------------------------------------------

void CAucInquiry::Send(const AUCTION_INQ_REQUEST& q) {
    CAppSession* s = Session();
    if (!s) return;
    s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kConnInteractiveCD), WM_SEND_TO_HOST, 0, &q,
                                      sizeof q);
}

namespace {
// Builds the part common to first and page requests. The code and length go into the header in
// host byte order, unlike the auction number and token, which the callers write big-endian. Symbol
// and series start as spaces, so a shorter name copied in is already padded. Only a first request
// carries spaces at header bytes 8 and 9.
AUCTION_INQ_REQUEST NewRequest(bool first) {
    AUCTION_INQ_REQUEST q{};
    const int16_t code = TC_AUCTION_INQ_REQ, length = static_cast<int16_t>(sizeof q);
    std::memcpy(q.header + 10, &code, 2);
    std::memcpy(q.header + 38, &length, 2);
    if (first) q.header[8] = q.header[9] = ' ';
    std::memset(q.symbol, ' ', sizeof q.symbol);
    std::memset(q.series, ' ', sizeof q.series);
    q.direction = ' ';
    return q;
}
}  // namespace

// Sends the first request in one of three forms: 1 without a symbol, 2 for a symbol and series, 3
// for these with a non-zero auction number. An empty symbol with number 12 is still form 1, and
// the 12 is sent with token 0.
void CAucInquiry::OnDefaultAction() {
    if (m_bGridShown) return;
    // The cuts to 10 and 2 characters also bound the copies into the request further down, and
    // four characters keep the number at 9999 or less, which fits its 16-bit field.
    const std::string symbol = GetCtrlText(kSymbol).substr(0, 10);
    const std::string series = GetCtrlText(kSeries).substr(0, 2);
    const std::string number = GetCtrlText(kAuctionNo).substr(0, 4);
    int32_t token = 0;
    int form = 1;
    if (!symbol.empty()) {
        if (series.empty()) {
            ShowStatusText(kTextAllFieldsMustBeEntered);
            return;
        }
        CKorvexDB* db = Db();
        if (!db || db->GetTokenNo(symbol.c_str(), series.c_str(), &token) != 0 || token == 0) {
            ShowStatusText(kTextInvalidSymbolSeries);
            return;
        }
        form = std::atoi(number.c_str()) != 0 ? 3 : 2;
    }
    // Locked only after all checks have passed, so a rejected entry leaves the fields open for
    // correction.
    EnableInputs(0);
    AUCTION_INQ_REQUEST q = NewRequest(true);
    if (form != 1) {
        std::memcpy(q.symbol, symbol.data(), symbol.size());
        std::memcpy(q.series, series.data(), series.size());
    }
    wire::PutBe16(q.auctionNumber, static_cast<uint16_t>(std::atoi(number.c_str())));
    wire::PutBe32(q.token, static_cast<uint32_t>(token));
    // Every request, first or page, joins the queue, so that its reply is
    // taken by this window alone.
    CReplyWaitQueue::Of(kKindAucInquiry).Push(this);
    Send(q);
    m_bFirstPage = 1;
    m_nWindowIndex = static_cast<int16_t>(CUtility::FindWindowIndex(kKindAucInquiry, this));
    // 'X' and a space both mean that no page key was used, so TakeHostData judges the page flags
    // by the content of the reply. For a named contract the last page is assumed until a full page
    // proves otherwise.
    if (form != 1) {
        m_cDirection = 'X';
        m_bLastPage = 1;
    } else {
        m_cDirection = ' ';
        m_bLastPage = 0;
    }
    m_nRequestForm = form;
}

// Maps the four paging keys to the direction letters of the request and ignores other keys. At
// either end of the list the key is answered with a status text and nothing is sent.
void CAucInquiry::OnPageKey(UINT key) {
    const char previous = m_cDirection;
    const char d = key == VK_PRIOR ? 'U' : key == VK_NEXT ? 'D' : key == VK_END ? 'E' : key == VK_HOME ? 'H' : 0;
    if (!d) return;
    m_cDirection = d;
    if ((d == 'D' || d == 'E') && m_bLastPage) {
        ShowStatusText(kTextActivityLogEndOfList);
        // The old direction is put back because TakeHostData reads it when a reply comes in; a
        // refused key must not change how a reply still on its way is taken.
        m_cDirection = previous;
        return;
    }
    if ((d == 'U' || d == 'H') && m_bFirstPage) {
        ShowStatusText(kTextActivityLogFirstPage);
        m_cDirection = previous;
        return;
    }
    ShowStatusText(0);
    RequestPage(d);
}

// Down refers to the last auction on the page and Up to the first: with auctions 21 to 25 shown,
// 'D' sends 25 and 'U' sends 21. End and Home need no reference and send 0, and their page flag is
// set at once, before the reply.
void CAucInquiry::RequestPage(char direction) {
    int16_t reference = 0;
    if (direction == 'D') reference = m_nLastAuction;
    else if (direction == 'U') reference = m_nFirstAuction;
    else if (direction == 'E') m_bLastPage = 1;
    else if (direction == 'H') m_bFirstPage = 1;
    AUCTION_INQ_REQUEST q = NewRequest(false);
    int32_t token = 0;
    // Form 2 lists a single contract, so the first row's names stand for the whole page. They come
    // from the cells because the criteria fields are not consulted again. If the lookup fails the
    // token goes out as 0.
    if (m_nRequestForm == 2 && m_pGrid) {
        const std::string symbol = m_pGrid->GetCellText(0, 3), series = m_pGrid->GetCellText(0, 4);
        if (CKorvexDB* db = Db(); db && db->GetTokenNo(symbol.c_str(), series.c_str(), &token) != 0) token = 0;
        std::memset(q.symbol, 0, sizeof q.symbol);
        std::memcpy(q.symbol, symbol.data(), std::min(symbol.size(), sizeof q.symbol));
    }
    q.direction = direction;
    wire::PutBe16(q.auctionNumber, static_cast<uint16_t>(reference));
    wire::PutBe32(q.token, static_cast<uint32_t>(token));
    CReplyWaitQueue::Of(kKindAucInquiry).Push(this);
    Send(q);
}

// ---- Replies -------------------------------------------------------------------------------------------

LRESULT CAucInquiry::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    const CPooledMessage message(wParam, lParam);
    if (!message) return 0;
    return TakeHostData(HostMessage{message.data(), message.length()}, static_cast<int>(wParam & 0xFF));
}

void CAucInquiry::ShowHostError(const HostMessage& m, int market) {
    const std::string text = GetReplyErrorText(m.data, m.length, market);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
}

// Returns 1 when the message was used and 0 when it was ignored, belonged to another window or
// ended in an error or an empty first answer.
int CAucInquiry::TakeHostData(const HostMessage& m, int market) {
    const int16_t code = inquiry::ReplyCode(m);
    if (code == TC_BCAST_AUCTION_6582) return 0;
    if (code == TC_BCAST_AUCTION_STATUS) {
        // The converter exists only after a page has been filled and is dropped on Escape, so it
        // also tells that there are rows to update.
        if (!m_pConverter || !m_pGrid || !m.Has(72, 3)) return 0;
        const int16_t number = m.Be16(72);
        // A status change matters only for auctions on the page. The range test spares the row
        // search for the others: with 21 to 25 shown, number 40 stops here, while number 23 is
        // looked up by its cell text and gets the new letter in column 1.
        if (number < m_nFirstAuction || number > m_nLastAuction) return 0;
        const char letter[2] = {static_cast<char>(m.data[74]), 0};
        for (int r = 0; r < m_nRowCount; ++r) {
            if (std::atoi(m_pGrid->GetCellText(r, 0).c_str()) != number) continue;
            m_pGrid->SetCellText(r, 1, letter, 0);
            m_pGrid->Invalidate();
            return 1;
        }
        return 0;
    }
    if (code != TC_AUCTION_INQ_REPLY) return 0;
    // Every auction window has a copy: the one that asked first takes it.
    CAppSession* s = Session();
    const int copies = s ? s->GetWindowCount(kKindAucInquiry) : 1;
    // The claim comes after the checks of the message code, so that a broadcast, which answers no
    // request, never uses up a place in the queue.
    if (!CReplyWaitQueue::Of(kKindAucInquiry).Claim(this, m.data, m.length, CReplyWaitQueue::kAnyKey, copies))
        return 0;
    const int16_t error = inquiry::ReplyError(m);
    std::vector<AUCTION_INQ_RECORD> records;
    const int count = error ? 0 : CAucInqHlpCM::ReadPage(m.data, m.length, records);
    // Without a page on display, an error or an empty answer returns the user to unlocked
    // criteria. With one, an error is reported and the old rows stay.
    if (!m_bGridShown) {
        if (error) {
            ShowHostError(m, market);
            EnableInputs(1);
            return 0;
        }
        if (count == 0) {
            ShowStatusText(kTextNoValidAuction);
            EnableInputs(1);
            return 0;
        }
    } else if (error) {
        ShowHostError(m, market);
        return 0;
    }
    if (count == 0 && m_bWaitingFirst) return 0;
    m_bWaitingFirst = 0;
    // An empty page means the list ended exactly at the rows shown. They stay, and the flag set
    // here makes OnPageKey refuse the same key next time without asking the host.
    if (count == 0) {
        if (m_cDirection == 'D') {
            m_bLastPage = 1;
            ShowStatusText(kTextActivityLogEndOfList);
        } else if (m_cDirection == 'U') {
            m_bFirstPage = 1;
            ShowStatusText(kTextActivityLogFirstPage);
        }
        return 1;
    }
    if (!m_pConverter) m_pConverter = std::make_unique<CAucInqHlpCM>();
    // The conversion has to come before FillGrid and before the first and last auction numbers are
    // taken, since all of them expect host byte order.
    m_pConverter->ReverseRecords(records.data(), count);
    m_pConverter->FillGrid(*m_pGrid, records.data(), count);
    AUCTION_INQ_RECORD first, last;
    std::memcpy(&first, &records.front(), sizeof first);
    std::memcpy(&last, &records.back(), sizeof last);
    m_nFirstAuction = first.auctionNumber;
    m_nLastAuction = last.auctionNumber;
    m_nRowCount = count;
    if (m_nFirstAuction == 1) m_bFirstPage = 1;
    if (count < CAucInqHlpCM::kPageRows) {
        m_bLastPage = 1;
        // Paging down to a short page could leave the selection on a blank row, so it moves to the
        // last filled one: with 3 records, row 2.
        if (m_cDirection == 'D' && m_pGrid->GetSelectedRow() >= count) m_pGrid->SelectRow(count - 1);
    } else {
        m_bLastPage = 0;
    }
    // After a page key, the flags follow from the key alone and replace what was set above. A
    // short page reached with 'D' thus ends with both flags clear, and the next 'D' asks the host,
    // whose empty answer sets m_bLastPage.
    if (m_cDirection != 'X' && m_cDirection != ' ') {
        m_bFirstPage = m_cDirection == 'H';
        m_bLastPage = m_cDirection == 'E';
    }
    if (CMDIChild* f = GetFrame()) f->ShowFrame(SW_SHOW);
    ShowStatusText(0);
    ShowCriteria(0);
    ShowGrid(1);
    return 1;
}

// ---- Keys and notifications ----------------------------------------------------------------------------

void CAucInquiry::KeepSelectionInPage() {
    if (!m_pGrid) return;
    const int row = m_pGrid->GetSelectedRow();
    if (row == m_nRowCount) m_pGrid->SelectRow(0);
    else if (row == CAucInqHlpCM::kPageRows - 1 && m_nRowCount != CAucInqHlpCM::kPageRows && m_nRowCount > 0)
        m_pGrid->SelectRow(m_nRowCount - 1);
}

// Splits keys between this list and an open order window. Escape, digits and one form of Return go
// to the order window if there is one, and paging keys always stay here.
LRESULT CAucInquiry::OnGridKey(UINT key, UINT flags) {
    CWnd* order = CUtility::GetActiveWindowOfKind(kKindOrderWindow);
    // Uses the order window without testing it, so each call must come after a check that it
    // exists.
    auto forward = [&](LPARAM number) {
        if (CMDIChild* f = GetFrame()) f->SetFocusMode(1);
        order->SendMessage(WM_AUCTION_LIST_KEY, key, number);
    };
    if (key == VK_ESCAPE) {
        if (order) forward(0);
        else OnEscape();
        return 0;
    }
    // The virtual key codes of Page Up, Page Down, End and Home are consecutive, so this range
    // covers exactly those four.
    if (key >= VK_PRIOR && key <= VK_HOME) {
        OnPageKey(key);
        return 0;
    }
    // The arrows move the grid's selection as in any list, so the number sent
    // is that of the row the dealer now sees selected, and a second Down goes on.
    if (key == VK_UP || key == VK_DOWN) {
        if (!order || !m_pGrid) return 1;
        // The selection has not moved yet, so the target row is worked out here: Down from row 1
        // sends the number in row 2, and at either edge the row stays the same. No selection
        // counts as row 0, and a blank row sends 0.
        const int selected = std::max(m_pGrid->GetSelectedRow(), 0);
        int target = selected;
        if (key == VK_DOWN && selected < m_pGrid->GetRowCount() - 1) target = selected + 1;
        if (key == VK_UP && selected > 0) target = selected - 1;
        order->SendMessage(WM_AUCTION_LIST_KEY, key, std::atoi(m_pGrid->GetCellText(target, 0).c_str()));
        return 1;
    }
    if (!order || !m_pGrid) return 0;
    if ((key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) ||
        (key == VK_RETURN && flags == 0x11C))
        forward(0);
    return 0;
}

BOOL CAucInquiry::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    if (!n) return CComInquiryWnd::OnNotify(wParam, lParam, result);
    const UINT id = static_cast<UINT>(wParam);
    const UINT code = n->hdr.code;
    auto answer = [result](LRESULT v) { return ui::AnswerNotify(result, v); };
    // In the criteria state only the three visible fields are handled here, with code 257 starting
    // the inquiry; everything else goes to the base class.
    if (!m_bGridShown) {
        if (code == 257 && (id == kSymbol || id == kSeries || id == kAuctionNo)) {
            OnDefaultAction();
            return answer(1);
        }
        return CComInquiryWnd::OnNotify(wParam, lParam, result);
    }
    if (id == kGridId) {
        switch (code) {
        case 13: return answer(0);
        case CGridCtrl::kCodeRDown: ShowContextMenu(); return answer(1);
        case CGridCtrl::kCodeLDbl: OpenOrderForSelectedRow(); return answer(1);
        case CGridCtrl::kCodeSelection: KeepSelectionInPage(); return answer(1);
        case CGridCtrl::kCodeLDown: SetFocusFlag(0); return answer(1);
        // For this code the grid passes the key in y and the key flags in x.
        case CGridCtrl::kCodeKeyDown: return answer(OnGridKey(static_cast<UINT>(n->y), static_cast<UINT>(n->x)));
        case CGridCtrl::kCodeColumnToggle:
            // A width of 0 stands for a hidden column. Series, 30 wide at factor 1, goes to 0 on
            // the first toggle and back to 30 on the second.
            if (m_pGrid && n->flag >= 0 && n->flag < kColumns)
                m_pGrid->SetColumnWidth(n->flag, m_pGrid->GetColumnWidth(n->flag) == 0 ? m_nDefaultWidths[n->flag] : 0);
            return answer(0);
        default: return answer(1);
        }
    }
    if (id == kMkt) {
        if (code == VK_ESCAPE) OnEscape();
        else if (code >= VK_PRIOR && code <= VK_HOME) OnPageKey(code);
        return answer(1);
    }
    return CComInquiryWnd::OnNotify(wParam, lParam, result);
}

// Passes the focus on to the grid while results are shown, since the paging and arrow keys arrive
// as the grid's notifications.
void CAucInquiry::OnSetFocus(CWnd* oldWnd) {
    CMDIChildView::OnSetFocus(oldWnd);
    if (m_bGridShown && m_pGrid) {
        m_pGrid->SetFocus();
        if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
    }
}

void CAucInquiry::OnLButtonDown(UINT flags, CPoint pt) {
    CMDIChildView::OnLButtonDown(flags, pt);
    if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
    if (m_pGrid && m_bGridShown) m_pGrid->SetFocus();
}

void CAucInquiry::OnLButtonDblClk(UINT, CPoint) { OnDefaultAction(); }

// ---- Order entry ---------------------------------------------------------------------------------------

void CAucInquiry::OpenOrder(int row, int16_t side) {
    if (!m_pGrid) return;
    OT_INIT_INFO info{};
    info.side = side;
    info.requestKind = otrequest::kEntry;
    info.source = kSourceAuctionInquiry;
    info.market = 1;
    localdb::SetText(info.bookType, "A");
    localdb::SetText(info.instrument, "FUTCUR");
    localdb::SetText(info.symbol, platform::StringText(kTextSymbolField));
    localdb::SetText(info.series, m_pGrid->GetCellText(row, 4));
    info.auctionNumber = static_cast<int16_t>(std::atoi(m_pGrid->GetCellText(row, 0).c_str()));
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
}

void CAucInquiry::OpenOrderForSelectedRow() {
    if (!m_pGrid) return;
    const int row = m_pGrid->GetSelectedRow();
    // Blank rows below the page's records are ignored, so a double click there opens nothing.
    if (row < 0 || row >= m_nRowCount) return;
    // A row started by a buyer passes side 2 and any other passes 1. The choice rests on the text
    // that GetSideText put into column 2.
    OpenOrder(row, m_pGrid->GetCellText(row, 2) == "Buy" ? 2 : 1);
}

// The side comes from the sender in wParam. With nothing selected the first row is used, and it is
// selected so that the dealer sees which auction the order is for.
LRESULT CAucInquiry::OnOpenOrderWindow(WPARAM wParam, LPARAM) {
    if (!m_pGrid) return 1;
    const int row = std::max(m_pGrid->GetSelectedRow(), 0);
    m_pGrid->SelectRow(row);
    OpenOrder(row, static_cast<int16_t>(wParam));
    return 1;
}

// Describes the first row of the page, whichever row is selected. In the criteria state it returns
// 0 and leaves the structure untouched.
int CAucInquiry::GetSelection(OT_INIT_INFO* info) {
    if (!info || !m_bGridShown || !m_pGrid) return 0;
    localdb::SetText(info->bookType, "A");
    localdb::SetText(info->instrument, "EQUITY");
    localdb::SetText(info->symbol, m_pGrid->GetCellText(0, 3));
    localdb::SetText(info->series, m_pGrid->GetCellText(0, 4));
    info->auctionNumber = static_cast<int16_t>(std::atoi(m_pGrid->GetCellText(0, 0).c_str()));
    info->market = 0;
    info->requestKind = otrequest::kEntry;
    info->source = kSourceAuctionInquiry;
    return 1;
}

// ---- Menu ----------------------------------------------------------------------------------------------

std::vector<CAucInquiry::MenuEntry> CAucInquiry::BuildContextMenu() const {
    ui::LIST_MENU_STATE state = ListMenuState();
    // The horizontal lines alone decide the check mark, because the menu command switches
    // horizontal and vertical lines together.
    state.gridLines = m_pGrid && m_pGrid->GetStyleBit(CGridCtrl::kHorzLines);
    state.header = m_pGrid && m_pGrid->IsHeaderVisible();
    const ui::LIST_COMMAND_IDS ids{.gridLines = kCmdGridLines, .header = kCmdHeader, .caption = kCmdCaption,
                                   .preview = kCmdPreview, .print = kCmdPrint, .exportId = kCmdExport,
                                   .copy = kCmdCopy};
    using enum ui::ListCommand;
    return ui::ListMenuEntries(ui::ListLayout({kGridLines, kHeader, kCaption}), ids, state);
}

void CAucInquiry::ShowContextMenu() {
    ui::TrackListMenu(this, BuildContextMenu());
}

void CAucInquiry::OnMenuCommand(UINT id) {
    switch (id) {
    case kCmdConfig: CComInquiryWnd::OnCommand(kCmdSysConfig, 0); break;
    case kCmdCaption: ToggleListCaption(); break;
    case kCmdHeader:
        if (m_pGrid) {
            CRect client;
            GetClientRect(&client);
            const bool visible = m_pGrid->IsHeaderVisible();
            m_pGrid->ShowHeader(visible ? SW_HIDE : SW_SHOW);
            // The bottom edge stays at 115 either way: without the header the grid runs from 35
            // with a height of 80, with it from 20 with a height of 95.
            m_pGrid->MoveWindow(client.left + 2, visible ? 35 : 20, client.Width() - 4, 115 - (visible ? 35 : 20));
        }
        break;
    case kCmdGridLines:
        if (m_pGrid) {
            const BOOL on = m_pGrid->GetStyleBit(CGridCtrl::kHorzLines) ? FALSE : TRUE;
            m_pGrid->SetStyleBit(CGridCtrl::kHorzLines, on);
            m_pGrid->SetStyleBit(CGridCtrl::kVertLines, on);
            m_pGrid->Invalidate();
        }
        break;
    case kCmdPreview:
    case kCmdPrint: PrintListing(id == kCmdPreview, true); break;
    case kCmdExport:
        if (m_pGrid) m_pGrid->SelectRange(-1, -1, -1, -1);
        ExportToFile();
        break;
    case kCmdCopy: CopyToClipboard(); break;
    default: break;
    }
}

// ---- Copy, export, print -------------------------------------------------------------------------------

std::vector<std::string> CAucInquiry::PageLines(const std::string& separator) const {
    std::vector<std::string> lines;
    if (m_pGrid) m_pGrid->GetRangeText(lines, -2, -2, -2, -2, TRUE, TRUE, separator);
    return lines;
}

std::vector<std::string> CAucInquiry::CopyLines() const {
    const std::vector<std::string> dumped = PageLines("\t");
    std::string widthLine = dumped.empty() ? std::string() : dumped.front();
    // Estimates the printed width by counting each tab as five characters; the placeholder text is
    // only measured and never output. A first line with 100 other characters and 11 tabs counts as
    // 155, so the 24-character title gets 65 spaces. Stepping on by 5 skips what was just
    // inserted.
    for (size_t at = 0; (at = widthLine.find('\t', at)) != std::string::npos; at += 5) widthLine.replace(at, 1, "$$$$$");
    const size_t width = widthLine.size();
    std::vector<std::string> out{Centred(kReportTitle, width)};
    for (const std::string& l : dumped) {
        out.emplace_back();
        out.push_back(l);
    }
    out.emplace_back();
    out.push_back(Centred(kReportEnd, width));
    return out;
}

void CAucInquiry::CopyToClipboard() {
    std::string text;
    for (const std::string& l : CopyLines()) text += l + "\r\n";
    platform::display::SetClipboardText(text, m_hWnd);
}

std::string CAucInquiry::ExportSeparator(const std::string& path) { return ui::ExportSeparator(path); }

// The path decides the separator, so the same page can give different lines for different file
// names. Each row is preceded by an empty line.
std::vector<std::string> CAucInquiry::ExportLines(const std::string& path) const {
    std::vector<std::string> out{std::string(47, ' '), kReportTitle};
    for (const std::string& l : PageLines(ExportSeparator(path))) {
        out.emplace_back();
        out.push_back(l);
    }
    out.emplace_back();
    out.push_back(std::string(47, ' '));
    out.push_back(kReportEnd);
    return out;
}

void CAucInquiry::ExportToFile() {
    // Nothing is written unless the dialog returns true with a path.
    if (std::string path; ui::AskExportPath(this, "Auction Inquiry Data Export", path)) WriteExport(path);
}

int CAucInquiry::WriteExport(const std::string& path) {
    const auto lines = ExportLines(path);
    return ui::WriteLines(path, lines) ? 1 : 0;
}

// The title and the end text take the first two entries, ahead of all rows, unlike ExportLines,
// which puts the end text last. Rows follow as pairs of an empty line and an indented text.
void CAucInquiry::PrepareReport() {
    CPrintView* view = ListingPrintView();
    if (!view) return;
    view->m_lines.push_back(kReportTitle);
    view->m_lines.push_back(kReportEnd);
    for (const std::string& l : PageLines("  ")) {
        view->m_lines.emplace_back();
        view->m_lines.push_back("    " + l);
    }
}

// ---- Colours, frame, escape ----------------------------------------------------------------------------

void CAucInquiry::ApplyColours() {
    if (!m_pGrid) return;
    m_pGrid->SetDefaultTextColour(m_Colours.colour[0]);
    m_pGrid->SetDefaultBackColour(m_Colours.colour[1]);
    m_pGrid->SetPaletteEntry(m_Colours.colour[0], m_Colours.colour[1], 0);
    m_pGrid->SetSelTextColour(RGB(255, 255, 255));
    m_pGrid->SetLineColour(RGB(255, 255, 255), 0);
    m_pGrid->Invalidate();
    Invalidate();
}

void CAucInquiry::InitFrameDefaults() {
    InitListFrame({.top = 125, .height = 143, .minWidth = 300, .maxWidth = 780, .minHeight = 150, .maxHeight = 158,
                   .flag49 = 0, .titleLimit = 20, .title = "Auction Inquiry"});
}

// Ends the inquiry before the base view handles the key. Without the converter, status broadcasts
// are ignored until a new page is filled, and leaving the queue withdraws the window's claim to a
// reply that is still on its way.
void CAucInquiry::OnEscape() {
    m_pConverter.reset();
    m_bWaitingFirst = 0;
    m_nWindowIndex = -1;
    CReplyWaitQueue::Of(kKindAucInquiry).Remove(this);
    CMDIChildView::OnEscape();
}
