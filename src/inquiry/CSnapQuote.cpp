#include "inquiry/CSnapQuote.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/HostMessage.h"
#include "common/InquirySessionValues.h"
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
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/WindowDCs.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

IMPLEMENT_DYNCREATE(CSnapQuote, CComInquiryWnd)

BEGIN_MESSAGE_MAP(CSnapQuote, CComInquiryWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
END_MESSAGE_MAP()

namespace {

constexpr int kSnapMode = 10;
constexpr int16_t kSuspended = 3;

struct Column {
    const char* tip;
    int width;
    int align;  // 0 left, 1 centre, 2 right
};
constexpr Column kCells[CSnapQuote::kColumns] = {
    {"Instrument Name", 60, 0}, {"Symbol", 60, 0},      {"Expiry Date", 65, 0},      {"Strike Price", 60, 0},
    {"Option Type", 20, 0},     {"Value Date", 65, 0},  {nullptr, 20, 1},            {"Buy Volume", 60, 2},
    {"Buy Price", 60, 2},       {"Sell Price", 60, 2},  {"Sell Volume", 60, 2},      {"Last Trade Price", 60, 2},
    {"LastTradeMoreLess Indicator", 20, 1},              {"Open Interest", 60, 2},
};

using localdb::FieldText;
using inquiry::Db;
bool LoggedOn(int market) {
    CAppSession* s = GetAppSession();
    return s && s->GetMarketSession(market).m_LoggedOn.load() == 1;
}

std::string PriceText(int64_t price, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(price) / 10000000.0);
    return text;
}

char TrendOf(uint8_t flags) { return (flags & 0x80) ? '+' : (flags & 0x40) ? '-' : ' '; }

// A 1120's header: its code and length, and the symbol's first two characters at 8.
void PutRequestHeader(uint8_t* h, int16_t length, const CONTRACT_DESC& key) {
    const int16_t code = TC_SNAP_QUOTE_REQ;
    std::memcpy(h + 10, &code, 2);
    std::memcpy(h + 38, &length, 2);
    h[8] = static_cast<uint8_t>(key.symbol[0]);
    h[9] = static_cast<uint8_t>(key.symbol[1]);
}

}  // namespace

COLOR_SNAPQUOTE& SnapQuoteColours() {
    static COLOR_SNAPQUOTE colours[1];
    return colours[0];
}

CSnapQuote::CSnapQuote() {
    ForwardMenuCommands(kCmdConfig, kCmdExport, [this](UINT id) { OnMenuCommand(id); });
    m_nWindowKind = kKindSnapQuote;
    m_nNumberBase = kNumberBaseSnapQuote;
    m_nCaptionShown = 0;
    m_Colours = SnapQuoteColours();
}

CSnapQuote::~CSnapQuote() { CReplyWaitQueue::Of(kKindSnapQuote).Remove(this); }

int CSnapQuote::OnCreate(LPCREATESTRUCT cs) {
    if (CComInquiryWnd::OnCreate(cs) == -1) return -1;
    if (CMDIChild* f = GetFrame()) f->MoveWindow(2, 286, ::GetSystemMetrics(SM_CXSCREEN) - 20, 24);
    CRect client;
    GetClientRect(&client);
    m_pGrid = std::make_unique<CGridCtrl>(client, this, kGridId, 0x40010000, 1, kColumns, ui::Services().GetAppFont(3),
                                          m_Colours.colour[0], m_Colours.colour[1], m_Colours.colour[0], m_Colours.colour[1], "",
                                          CGridCtrl::kRedraw | CGridCtrl::kHorzLines | CGridCtrl::kVertLines |
                                              CGridCtrl::kNotifyRDown | CGridCtrl::kNotifyKeyDown);
    m_pGrid->SetLineColour(m_Colours.colour[6], 0);
    m_pGrid->SetNotifyTip(TRUE);
    m_pGrid->EnableTooltips(TRUE);
    // The strip's fields and status line draw in the row's font: the criteria
    // bar's own font is too small to read on a one-line strip.
    if (CFont* font = ui::Services().GetAppFont(3)) {
        const WPARAM handle = reinterpret_cast<WPARAM>(font->GetSafeHandle());
        for (int n : {kInstrument, kSymbol, kExpiry, kStrike, kOptionType})
            if (CWnd* c = GetCtrl(n)) c->SendMessage(WM_SETFONT, handle, TRUE);
        if (CWnd* status = GetLabel(kLabelStatus)) status->SendMessage(WM_SETFONT, handle, TRUE);
    }
    const float x = inquiry::ScreenFactorX();
    for (int k = 0; k < kColumns; ++k) {
        m_pGrid->SetColumnWidth(k, static_cast<int>(kCells[k].width * x));
        // The grid takes text-align values.
        m_pGrid->SetCellAlignment(0, k, kCells[k].align == 1 ? TA_CENTER : kCells[k].align == 2 ? TA_RIGHT : TA_LEFT);
    }
    return 0;
}

void CSnapQuote::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    CBrush brush(m_Colours.colour[0]);
    dc.FillRect(&r, &brush);
}

// The row fills the client area whatever the frame's size.
void CSnapQuote::OnSize(UINT type, int cx, int cy) {
    CComInquiryWnd::OnSize(type, cx, cy);
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->MoveWindow(0, 0, cx, cy);
}

bool CSnapQuote::IsGridShown() const { return m_pGrid && m_pGrid->m_hWnd && m_pGrid->IsWindowVisible(); }

int CSnapQuote::ShowView(int, int) {
    KillTimer(kSnapTimer);
    CComInquiryWnd::OnEscape();
    ResetToCriteria();
    if (m_pGrid) {
        CRect client;
        GetClientRect(&client);
        m_pGrid->MoveWindow(&client);
    }
    const int shown = CComInquiryWnd::ShowView(kSnapMode, 1);
    // Above the first previous-trades window when one is open.
    if (CMDIChild* f = GetFrame()) {
        CRect r(2, 286, ::GetSystemMetrics(SM_CXSCREEN) - 18, 310);
        CAppSession* s = GetAppSession();
        CWnd* trades = s ? s->GetRegisteredWindow(kKindPreviousTradesInq, 0) : nullptr;
        if (trades && trades->GetParent() && ::IsWindow(trades->m_hWnd)) {
            CRect t;
            trades->GetParent()->GetWindowRect(&t);
            if (CWnd* parent = f->GetParent()) parent->ScreenToClient(&t);
            r.OffsetRect(0, t.top - r.bottom);
            if (f->HasCaption()) r.OffsetRect(0, -(::GetSystemMetrics(SM_CYCAPTION) + 3));
        }
        f->MoveWindow(&r);
    }
    FillInstrumentList();
    ShowCtrl(kBookType, false);
    SetDefaultInstrument();
    ArrangeRow();
    EnableCtrl(kInstrument, true);
    FocusCtrl(kInstrument);
    return shown;
}

// The pick list of control 1: every instrument of code above 200 but "UNDINT".
void CSnapQuote::FillInstrumentList() {
    ClearCtrlList(kInstrument);
    CKorvexDB* db = Db();
    std::vector<std::unique_ptr<ldb_instrument_info>> all;
    if (db) db->GetAllInstruments(all);
    for (const auto& r : all) {
        const std::string name = FieldText(r->instrument_name);
        if (r->instrument_id > 200 && name != "UNDINT")
            AddCtrlListItem(kInstrument, name.c_str(), static_cast<UINT>(r->instrument_id));
    }
}

void CSnapQuote::SetDefaultInstrument() {
    CAppSession* s = GetAppSession();
    if (s && s->GetCurrentMarket() == 0) {
        if (!SelectListText(kInstrument, "EQUITY")) SetCtrlText(kInstrument, "EQUITY");
        ApplyInstrumentType(1);
    } else {
        if (!SelectListText(kInstrument, "FUTCUR")) SetCtrlText(kInstrument, "FUTCUR");
        ResetLegFields(1);
    }
    if (GetCtrlText(kSymbol).empty()) SetCtrlText(kSymbol, "SYMBOL");
}

void CSnapQuote::ArrangeRow() {
    for (int n = 0; n <= kDiv; ++n) ShowLabel(n, false);
    ShowLabel(kLabelTitle, false);
    auto rectOf = [this](int n) {
        CRect r;
        if (CWnd* c = GetCtrl(n)) {
            c->GetWindowRect(&r);
            ScreenToClient(&r);
        }
        return r;
    };
    CRect client;
    GetClientRect(&client);
    // As tall as the strip allows, so the row's font fits in the fields.
    const int height = std::max(rectOf(kSymbol).Height(), static_cast<int>(client.Height()) - 4);
    int left = 2;
    for (int n : {kInstrument, kSymbol, kExpiry, kStrike, kOptionType}) {
        const CRect r = rectOf(n);
        if (CWnd* c = GetCtrl(n)) c->MoveWindow(left, 2, r.Width(), height);
        left += r.Width() + 2;
    }
    ShowCtrl(kMkt, false);
    ShowCtrl(kSeries, false);
    const CRect last = rectOf(kOptionType);
    if (CWnd* status = GetLabel(kLabelStatus)) status->MoveWindow(last.right, 2, client.right - 2 - last.right, height);
}

void CSnapQuote::ResetToCriteria() {
    m_bShortDescMode = 0;
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kSymbol))) e->SetCompanionList(ui::Services().GetSymbolList(true));
    CONTRACT_SELECTION sel{};
    CUtility::GetMarketWatchSelection(sel);
    const std::string symbol = sel.book_type[0] == 'S' ? std::string() : FieldText(sel.symbol);
    SetCtrlText(kSymbol, symbol.empty() ? "SYMBOL" : symbol);
    for (int n : {kInstrument, kSymbol, kExpiry, kStrike, kOptionType}) ShowCtrl(n, true);
    ShowLabel(kLabelStatus, true);
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->ShowWindow(SW_HIDE);
}

void CSnapQuote::OnEscape() {
    CReplyWaitQueue::Of(kKindSnapQuote).Remove(this);
    if (IsGridShown() || m_bShortDescMode) {
        KillTimer(kSnapTimer);
        CComInquiryWnd::OnEscape();
        ResetToCriteria();
        return;
    }
    m_bShortDescMode = 1;
    for (int n = 0; n <= kBookType; ++n) ShowCtrl(n, false);
    ShowLabel(kLabelStatus, false);
    SetCtrlText(kSymbol, "");
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kSymbol))) {
        CAppSession* s = GetAppSession();
        e->SetCompanionList(s ? s->GetShortDescriptorList() : nullptr);
        CRect r;
        e->GetWindowRect(&r);
        ScreenToClient(&r);
        POINT origin{10, 0};
        ScreenToClient(&origin);
        e->MoveWindow(origin.x, r.top, r.Width() + 20, r.Height());
    }
    ShowCtrl(kSymbol, true);
    FocusCtrl(kSymbol);
}

// ---- Enter --------------------------------------------------------------------------------------------

void CSnapQuote::OnDefaultAction() {
    m_nMode = -1;
    if (m_bShortDescMode) {
        const std::string text = GetCtrlText(kSymbol);
        if (text.empty()) return;
        const int found = LookupShortDescriptor(text);
        if (found != 1) {
            SetStatusLine(platform::StringText(found == 2 ? kTextNotValidContract : kTextShortDescriptorMissing));
            ShowLabel(kLabelStatus, true);
            return;
        }
        QuoteOn(LegMarket());
        return;
    }
    CComInquiryWnd::OnDefaultAction();
    m_nMode = kSnapMode;
    if (GetCriteria(0).token == 0) return;
    CopyLegCriteria();
    QuoteOn(LegMarket());
}

int CSnapQuote::LookupShortDescriptor(const std::string& text) {
    CKorvexDB* db = Db();
    if (!db) return 0;
    char key[16] = {};
    std::memcpy(key, text.data(), std::min(text.size(), sizeof key - 1));
    ldb_shortdescriptor_info d{};
    bool found = false;
    for (int market : {0, 1}) {
        if (!LoggedOn(market)) continue;
        if (db->GetShortDescByKey(key, d, static_cast<int16_t>(market)) != -2) {
            found = true;
            break;
        }
    }
    if (!found) return 0;
    ldb_security_info c{};
    // A descriptor whose contract is missing is refused rather than quoting the previous criteria.
    if (db->GetSecurityInfoByToken(d.token, &c) != 0) return 2;
    INQ_CRITERIA_LEG& leg = m_Criteria[0];
    leg = {};
    leg.token = d.token;
    localdb::SetText(leg.book_type, CUtility::GetBookTypeLetter(d.market_type));
    localdb::SetText(leg.instrument_name, FieldText(c.instrument_name));
    localdb::SetText(leg.symbol, FieldText(c.symbol));
    localdb::SetText(leg.series, FieldText(c.series));
    localdb::SetText(leg.option_type, FieldText(c.option_type));
    char date[32] = {}, time[32] = {};
    CUtility::ExchTimeToDateTimeText(c.expiry_date, date, time);
    localdb::SetText(leg.expiry_date, c.expiry_date == -1 ? std::string("-1") : std::string(date));
    CAppSession* s = GetAppSession();
    const int decimals = s ? s->GetUtility().GetPriceDecimals(FieldText(c.symbol)) : 4;
    m_nPrecision = decimals;
    if (c.strike_price == -1) {
        localdb::SetText(leg.strike_price, "-1");
    } else {
        char strike[32];
        std::snprintf(strike, sizeof strike, BuildFloatFormat(7, decimals, 1).c_str(), c.strike_price / 10000000.0);
        localdb::SetText(leg.strike_price, strike);
    }
    char name[16] = {};
    CUtility::GetBookTypeShortName(CUtility::BookTypeTextToCode(FieldText(leg.book_type)), name);
    localdb::SetText(leg.book_type_name, name);
    ldb_instrument_info instrument{};
    if (db->ValidateInstrument(FieldText(c.instrument_name).c_str(), &instrument) == 0) m_nLeg1Code = instrument.instrument_id;
    return 1;
}

CONTRACT_DESC CSnapQuote::BuildContractKey() const {
    const INQ_CRITERIA_LEG& leg = m_Criteria[0];
    CONTRACT_DESC k{};
    localdb::SetText(k.instrument_name, FieldText(leg.instrument_name));
    localdb::SetText(k.symbol, FieldText(leg.symbol));
    localdb::SetText(k.series, FieldText(leg.series).empty() ? std::string("XX") : FieldText(leg.series));
    const std::string expiry = FieldText(leg.expiry_date);
    int16_t parts[3] = {1980, 1, 1};
    k.expiry_date = expiry == "-1" || expiry.empty()
                        ? -1
                        : CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, expiry.c_str(), nullptr,
                                                                                        nullptr));
    std::string strike = FieldText(leg.strike_price);
    if (strike == "-1" || strike.empty()) {
        k.strike_price = -1;
    } else {
        CUtility::ToImpliedDecimalText(strike);
        k.strike_price = static_cast<int32_t>(std::strtol(strike.c_str(), nullptr, 10));
    }
    localdb::SetText(k.option_type, FieldText(leg.option_type).empty() ? std::string("XX") : FieldText(leg.option_type));
    k.ca_level = 99;
    return k;
}

int16_t CSnapQuote::GetSecurityStatus() const {
    CKorvexDB* db = Db();
    ldb_security_info c{};
    if (!db || db->LDBReadContract(BuildContractKey(), &c) != 0) return -1;
    const int code = CUtility::BookTypeTextToCode(FieldText(m_Criteria[0].book_type));
    const int entry = code == 5 ? 1 : code == 6 ? 2 : code == 7 ? 3 : 0;
    return c.market_state[entry].status;
}

// The derivatives' quote needs the contract's open interest too.
bool CSnapQuote::FindLocalQuote(int market) {
    CKorvexDB* db = Db();
    if (!db) return false;
    const INQ_CRITERIA_LEG& leg = m_Criteria[0];
    ldb_market_info info{};
    if (db->LoadMarketInfo(leg.token, CUtility::BookTypeTextToCode(FieldText(leg.book_type)), &info) != 0) return false;
    ldb_oi_info oi{};
    if (market == 1 && db->IsOIInfoPresent(leg.token, &oi) != 0) return false;
    m_cMark = ' ';
    m_cTrend = info.net_change_indicator == '+' || info.net_change_indicator == '-' ? info.net_change_indicator : ' ';
    // The store keeps the depth levels as the host sent them, big-endian.
    auto stored = [](const int32_t& field) {
        return static_cast<int32_t>(wire::GetBe32(reinterpret_cast<const uint8_t*>(&field)));
    };
    m_nBuyVolume = stored(info.price_depth[0].quantity);
    m_nBuyPrice = stored(info.price_depth[0].price);
    m_nSellVolume = stored(info.price_depth[5].quantity);
    m_nSellPrice = stored(info.price_depth[5].price);
    m_nLastTradePrice = info.last_traded_price;
    m_nSecurityStatus = GetSecurityStatus();
    m_nOpenInterest = market == 1 ? (leg.token >= 1001 ? oi.open_interest : -1) : 0;
    m_nValueDate = market == 1 ? ContractValueDate(leg.token) : 0;
    return true;
}

int32_t CSnapQuote::ContractValueDate(int32_t token) {
    CKorvexDB* db = Db();
    ldb_security_info c{};
    if (!db || db->GetSecInfo(token, &c) != 0) return 0;
    return c.value_date;
}

// The local market information's quote when it has one, else the host's.
void CSnapQuote::QuoteOn(int market) {
    if (FindLocalQuote(market)) {
        ShowQuoteGrid(market);
        return;
    }
    if (!LoggedOn(market)) {
        ShowStatusText(kTextDataNotAvailable);
        return;
    }
    const CONTRACT_DESC key = BuildContractKey();
    const uint16_t book = static_cast<uint16_t>(CUtility::BookTypeLetterToCode(FieldText(m_Criteria[0].book_type)));
    RequestQuote(market, key, book);
    // The host's reply has no value date: the contract record gives it.
    m_nValueDate = market == 1 ? ContractValueDate(m_Criteria[0].token) : 0;
    if (m_bShortDescMode) ResetToCriteria();
    ShowStatusText(kTextRequestBeingProcessed);
}

void CSnapQuote::RequestQuote(int market, const CONTRACT_DESC& key, uint16_t book) {
    CAppSession* s = GetAppSession();
    if (!s) return;
    const int32_t token = m_Criteria[0].token;
    // The two markets' requests differ in the token's width and their connection.
    auto send = [&](auto& q, int connection, int32_t awaited) {
        PutRequestHeader(q.header, static_cast<int16_t>(sizeof q), key);
        wire::PutBe16(q.book, book);
        if (s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(connection), WM_SEND_TO_HOST, 0, &q,
                                              sizeof q) == 1)
            CReplyWaitQueue::Of(kKindSnapQuote).Push(this, awaited);
    };
    if (market == 1) {
        SNAP_QUOTE_REQUEST_CD q{};
        wire::PutBe32(q.token, static_cast<uint32_t>(token));
        send(q, kConnInteractiveCD, token);
    } else {
        SNAP_QUOTE_REQUEST_CM q{};
        wire::PutBe16(q.token, static_cast<uint16_t>(token));
        send(q, kConnInteractiveCM, static_cast<uint16_t>(token));
    }
}

// ---- Replies ------------------------------------------------------------------------------------------

LRESULT CSnapQuote::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 1;
    const CPooledMessage message(wParam, lParam);
    if (message) {
        HostMessage m{message.data(), message.length()};
        const int market = static_cast<int>(wParam & 0xFF);
        // Every snap quote window has a copy: the oldest that waits for the
        // reply's contract takes it (a refusal: the oldest that waits).
        int16_t code = 0, error = 0;
        if (m.Has(10, 4)) {
            std::memcpy(&code, m.data + 10, 2);
            std::memcpy(&error, m.data + 12, 2);
        }
        const int32_t key = error != 0 ? CReplyWaitQueue::kAnyKey
                            : market == 0 ? static_cast<uint16_t>(m.Be16(40))
                                          : m.Be32(40);
        CAppSession* s = GetAppSession();
        const int copies = s ? s->GetWindowCount(kKindSnapQuote) : 1;
        const bool mine = code == TC_SNAP_QUOTE_REPLY &&
                          CReplyWaitQueue::Of(kKindSnapQuote).Claim(this, m.data, m.length, key, copies);
        if (mine) TakeReply(m, market);
    }
    return 1;
}

void CSnapQuote::ShowReplyError(const HostMessage& m, int market) {
    std::string text = m.Text(market == 0 ? 52 : 54, 81);
    if (text.empty()) {
        // A text cut by the bytes that arrived: what did arrive.
        const size_t at = market == 0 ? 52 : 54;
        if (m.length > at) {
            const char* p = reinterpret_cast<const char*>(m.data + at);
            text.assign(p, strnlen(p, m.length - at));
            while (!text.empty() && text.back() == ' ') text.pop_back();
        }
    }
    if (!text.empty() && text.back() == '.') text.pop_back();
    SetStatusLine(text);
}

namespace {
// Where a snap-quote reply's fields stand: the derivatives record carries a
// four-byte token and the open interest, the capital market's a two-byte token.
struct SnapReplyLayout {
    size_t size;  // bytes from 40 the reply must hold
    bool wideToken;
    size_t status, flags, quote;  // quote: buy volume, buy price, sell volume, sell price, last trade price
    size_t openInterest;          // 0: none
};
constexpr SnapReplyLayout kReplyLayouts[2] = {{32, false, 44, 46, 48, 0}, {38, true, 46, 48, 50, 74}};
}  // namespace

int CSnapQuote::TakeReply(const HostMessage& m, int market) {
    if (market != 0 && market != 1) return 0;
    const SnapReplyLayout& at = kReplyLayouts[market];
    if (inquiry::ReplyCode(m) != TC_SNAP_QUOTE_REPLY) return 0;
    if (inquiry::ReplyError(m) != 0) {
        ShowReplyError(m, market);
        return 0;
    }
    if (!m.Has(40, at.size)) return 0;
    // Only the contract this window asked for.
    const bool other = at.wideToken
                           ? m.Be32(40) != m_Criteria[0].token
                           : static_cast<uint16_t>(m.Be16(40)) != static_cast<uint16_t>(m_Criteria[0].token);
    if (other) return 0;
    m_nSecurityStatus = m.Be16(at.status);
    const uint8_t flags = m.data[at.flags];
    m_cMark = (flags & 0x20) ? '#' : ' ';
    m_cTrend = TrendOf(flags);
    m_nBuyVolume = m.Be32(at.quote);
    m_nBuyPrice = m.Be32(at.quote + 4);
    m_nSellVolume = m.Be32(at.quote + 8);
    m_nSellPrice = m.Be32(at.quote + 12);
    m_nLastTradePrice = m.Be32(at.quote + 16);
    if (at.openInterest) m_nOpenInterest = m.Be32(at.openInterest);
    ShowQuoteGrid(LegMarket());
    return 1;
}

void CSnapQuote::ShowQuoteGrid(int market) {
    ShowQuote(market);
    HideCriteria();
    if (m_pGrid) m_pGrid->ShowWindow(SW_SHOW);
}

void CSnapQuote::HideCriteria() {
    for (int n = 0; n <= kDiv; ++n) {
        ShowCtrl(n, false);
        ShowLabel(n, false);
    }
    ShowLabel(kLabelStatus, false);
}

void CSnapQuote::ShowQuote(int market) {
    CAppSession* s = GetAppSession();
    const INQ_CRITERIA_LEG& leg = m_Criteria[0];
    m_nPrecision = s ? s->GetUtility().GetPriceDecimalsByToken(leg.token) : 7;
    int seconds = 0;
    if (s) {
        int from = LoggedOn(market) ? market : LoggedOn(0) ? 0 : LoggedOn(1) ? 1 : -1;
        if (from >= 0) seconds = InquirySessionValues::SnapQuoteSeconds(s->GetMarketSession(from));
    }
    m_nTimerMs = static_cast<UINT>(seconds < 0 ? 0 : seconds) * 1000u;
    SetTimer(kSnapTimer, m_nTimerMs, nullptr);
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    const float x = inquiry::ScreenFactorX();
    if (m_nSecurityStatus != kSuspended && m_bSuspendedSpan) {
        g.SetCellText(0, 5, "", 0);
        g.SetRowSpan(0, -1);
        m_bSuspendedSpan = 0;
    }
    for (int k : {2, 3, 4, 7, 8, 9, 10, 11, 12, 13}) g.SetCellText(0, k, "", 0);
    for (int k = 0; k < kColumns; ++k) g.SetColumnWidth(k, static_cast<int>(kCells[k].width * x));
    const std::string expiry = FieldText(leg.expiry_date), strike = FieldText(leg.strike_price), option = FieldText(leg.option_type);
    g.SetCellText(0, 0, FieldText(leg.instrument_name).c_str(), 0);
    g.SetCellText(0, 1, FieldText(leg.symbol).c_str(), 0);
    g.SetCellText(0, 2, expiry == "-1" ? "" : expiry.c_str(), 0);
    g.SetCellText(0, 3, strike == "-1" ? "" : strike.c_str(), 0);
    g.SetCellText(0, 4, option == "XX" ? "" : option.c_str(), 0);
    if (m_nSecurityStatus == kSuspended) {
        g.SetCellText(0, 5, platform::StringText(kTextSuspended), 0);
        g.SetColumnWidth(5, static_cast<int>(600 * x));
        g.SetRowSpan(0, 5);
        m_bSuspendedSpan = 1;
        for (int k = 6; k < kColumns; ++k) g.SetCellText(0, k, "", 0);
        g.Invalidate();
        return;
    }
    std::string valueDate;
    if (m_nValueDate > 0) {
        char date[32] = {}, time[32] = {};
        CUtility::ExchTimeToDateTimeText(m_nValueDate, date, time);
        valueDate = date;
    }
    g.SetCellText(0, 5, valueDate.c_str(), 0);
    g.SetCellText(0, 6, std::string(1, m_cMark).c_str(), 0);
    g.SetCellText(0, 7, std::to_string(m_nBuyVolume).c_str(), 0);
    g.SetCellText(0, 8, PriceText(m_nBuyPrice, m_nPrecision).c_str(), 0);
    g.SetCellText(0, 9, PriceText(m_nSellPrice, m_nPrecision).c_str(), 0);
    g.SetCellText(0, 10, std::to_string(m_nSellVolume).c_str(), 0);
    g.SetCellText(0, 11, PriceText(m_nLastTradePrice, m_nPrecision).c_str(), 0);
    g.SetCellText(0, 12, std::string(1, m_cTrend).c_str(), 0);
    g.SetCellText(0, 13, std::to_string(m_nOpenInterest).c_str(), 0);
    g.Invalidate();
}

int CSnapQuote::GetCellTip(int column, std::string& text) const {
    if (column < 0 || column >= kColumns || column == 6 || !m_pGrid) return 0;
    const char* title = column == 5 && m_nSecurityStatus == kSuspended ? "Security Status" : kCells[column].tip;
    text = std::string(title) + ": " + m_pGrid->GetCellText(0, column);
    return 1;
}

void CSnapQuote::OnTimer(UINT_PTR) {
    KillTimer(kSnapTimer);
    OnEscape();
}

// ---- Notifications, menu, export ---------------------------------------------------------------------

BOOL CSnapQuote::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    if (n && static_cast<UINT>(wParam) == kGridId) {
        if (result) *result = 1;
        switch (n->hdr.code) {
        case CGridCtrl::kCodeRDown:
            ShowContextMenu();
            if (result) *result = 0;
            return TRUE;
        case CGridCtrl::kCodeKeyDown:
            if (static_cast<UINT>(n->y) == VK_ESCAPE) OnEscape();
            if (result) *result = 0;
            return TRUE;
        case CGridCtrl::kCodeTip:
            if (result) *result = 0;
            if (IsGridShown() && n->x == 2 && n->y) {
                const int r = GetCellTip(n->flag, *reinterpret_cast<std::string*>(n->y));
                if (result) *result = r;
            }
            return TRUE;
        default: break;
        }
    }
    return CComInquiryWnd::OnNotify(wParam, lParam, result);
}

void CSnapQuote::OnRButtonDown(UINT, CPoint) { ShowContextMenu(); }

void CSnapQuote::ShowContextMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdConfig, "System Config&uration");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(MF_STRING, kCmdCaption, m_nCaptionShown == 1 ? "&Hide Caption" : "&Show Caption");
    if (IsGridShown()) {
        const bool hidden = m_pGrid->GetLineColour() == m_pGrid->GetDefaultBackColour();
        menu.AppendMenu(MF_SEPARATOR, 0, "");
        menu.AppendMenu(MF_STRING, kCmdGridLines, hidden ? "Show &Grid" : "Hide &Grid");
        menu.AppendMenu(MF_SEPARATOR, 0, "");
        menu.AppendMenu(MF_STRING, kCmdCopy, "&Copy");
        menu.AppendMenu(MF_SEPARATOR, 0, "");
        menu.AppendMenu(MF_STRING, kCmdExport, "&Export");
    }
    POINT p{};
    ::GetCursorPos(&p);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, this);
}

void CSnapQuote::OnMenuCommand(UINT id) {
    m_nMode = kSnapMode;
    switch (id) {
    case kCmdConfig: CComInquiryWnd::OnCommand(kCmdSysConfig, 0); break;
    case kCmdCaption: ToggleListCaption(); break;
    case kCmdGridLines:
        if (m_pGrid) {
            const bool hidden = m_pGrid->GetLineColour() == m_pGrid->GetDefaultBackColour();
            m_pGrid->SetLineColour(hidden ? m_Colours.colour[6] : m_pGrid->GetDefaultBackColour(), 1);
        }
        break;
    case kCmdCopy:
        if (m_pGrid) {
            m_pGrid->SelectRange(-1, -1, -1, -1);
            m_pGrid->Invalidate();
            m_pGrid->OnEditCopy();
        }
        break;
    case kCmdExport:
        if (m_pGrid) m_pGrid->SelectRange(-1, -1, -1, -1);
        ExportToFile();
        break;
    default: break;
    }
}

void CSnapQuote::ExportToFile() {
    CFileDialog dialog(FALSE, ".csv", "SnapQuoteDataExport", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       "Comma Separated Value Files (*.csv)|*.csv||", this);
    if (dialog.DoModal() != IDOK) return;
    WriteExport(dialog.GetPathName());
}

int CSnapQuote::WriteExport(const std::string& path) {
    if (!m_pGrid) return 0;
    m_pGrid->SelectRange(-1, -1, -1, -1);
    return m_pGrid->ExportRange(path.c_str(), TRUE) == nullptr ? 1 : 0;
}

void CSnapQuote::ApplyColours() {
    if (m_pGrid) {
        m_pGrid->SetPaletteEntry(m_Colours.colour[0], m_Colours.colour[1], 0);
        m_pGrid->SetLineColour(m_Colours.colour[6], 1);
    }
    Invalidate();
}

void CSnapQuote::InitFrameDefaults() {
    CComInquiryWnd::InitFrameDefaults();
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    st.rect = RECT{2, 286, ::GetSystemMetrics(SM_CXSCREEN) - 18, 310};
    st.min_width = st.max_width = 680;
    st.min_height = st.max_height = 16;
    f->SetTitle("Snap Quote");
    ui::Services().UpdateZOrder(f, 31);
}
