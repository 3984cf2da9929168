// The spread activity log window: creation, the log of a combination, its
// rows and the filter.
#include "spread/CSpdActivityLog.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/CAppSession.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/OrderQueryTypes.h"
#include "platform/framework/WindowDCs.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "spread/SpreadLegKey.h"
#include "spread/SpreadViewParts.h"
#include "spread/SpreadWindows.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"
#include "ui/ViewBackground.h"

IMPLEMENT_DYNCREATE(CSpdActivityLog, CMDIChildView)

BEGIN_MESSAGE_MAP(CSpdActivityLog, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
END_MESSAGE_MAP()

using spread::PutText;
using localdb::FieldText;

namespace {

constexpr int kCaptionLabel = 1;
constexpr const char* kCaption = "Spread Activity Log as of ";
constexpr int kDescWidths[CSpdActivityLog::kDescriptionColumns] = {25, 60, 80, 90, 90, 30, 35, 25, 60, 80, 90, 90, 30};
constexpr int kListWidths[CSpdActivityLog::kListColumns] = {45, 100, 65, 65, 50, 85, 80, 70, 70, 45, 65, 55};
constexpr const char* kListTitles[CSpdActivityLog::kListColumns] = {
    "Buy/Sell Ind.", "Order No.", "Quantity",   "Price Diff.", "Status",        "Participant",
    "Account No.",   "Trade Num1", "Trade Num2", "Duration",    "Activity Time", "Order Type"};
constexpr int kListAlign[CSpdActivityLog::kListColumns] = {0, 6, 2, 2, 6, 0, 0, 0, 0, 6, 6, 6};
constexpr uint32_t kDescriptionStyle = 1;
constexpr uint32_t kListStyle = 0x010104AE;
constexpr DWORD kGridWindowStyle = 0x50010000;
constexpr int kKeySpreadSource = 8;

enum Col : int {
    kColSide = 0, kColOrderNo, kColQty, kColDiff, kColStatus, kColParticipant, kColAccount, kColTrade1, kColTrade2,
    kColDuration, kColTime, kColOrderType
};

}  // namespace


COLOR_SPD_ACTIVITY_LOG& SpreadActivityLogColours() {
    static COLOR_SPD_ACTIVITY_LOG colours;
    return colours;
}

CSpdActivityLog::CSpdActivityLog() : m_Colours(SpreadActivityLogColours()) {
    ForwardMenuCommands(kCmdConfig, kCmdCopy, [this](UINT id) { OnMenuCommand(id); });
    m_nWindowKind = kKindSpdActivityLog;
    m_Labels.assign(3, nullptr);
    m_Controls.assign(2, nullptr);
    const double s = spread::ScreenScaleX();
    for (int c = 0; c < kListColumns; ++c) m_Widths[static_cast<size_t>(c)] = c == 0 ? 45 : int(kListWidths[c] * s);
}

CSpdActivityLog::~CSpdActivityLog() = default;

int CSpdActivityLog::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    // The view is still empty while it is created: the frame's client area places the controls.
    CRect client;
    if (CWnd* frame = GetParent())
        frame->GetClientRect(&client);
    else
        GetClientRect(&client);
    const int scr = ::GetSystemMetrics(SM_CXSCREEN);
    const double s = spread::ScreenScaleX();
    if (CMDIChild* f = GetFrame()) f->SetTitle("Spread Activity Log");
    CreateLabelCtrl(kCaption, 0x50000001, CRect(client.left + 10, 2, client.right - 10, 20), this, 0, 0,
                    m_Colours.background, kCaptionLabel);
    if (CGStatic* l = GetLabel(kCaptionLabel)) {
        l->SetTextColour(m_Colours.text);
        l->SetBackColour(m_Colours.background);
    }
    CFont* font = ui::Services().GetAppFont(3);
    m_pDescription = std::make_unique<CGridCtrl>(CRect(client.left + 2, 20, scr - 2, 35), this, kIdDescription,
                                                 kGridWindowStyle, 1, kDescriptionColumns, font, m_Colours.text,
                                                 m_Colours.background, m_Colours.text, m_Colours.background, "",
                                                 kDescriptionStyle);
    for (int c = 0; c < kDescriptionColumns; ++c) {
        m_pDescription->SetColumnWidth(c, static_cast<int>(kDescWidths[c] * s));
        m_pDescription->SetCellAlignment(0, c, 0);
    }
    m_pList = std::make_unique<CGridCtrl>(CRect(client.left + 2, 60, scr - 2, 194), this, kIdList, kGridWindowStyle,
                                          kMinRows, kListColumns, font, m_Colours.text, m_Colours.background,
                                          m_Colours.text, m_Colours.background, "", kListStyle);
    for (int c = 0; c < kListColumns; ++c) {
        m_pList->SetColumnTitle(c, kListTitles[c]);
        m_pList->SetColumnWidth(c, m_Widths[static_cast<size_t>(c)]);
    }
    for (CGridCtrl* g : {m_pDescription.get(), m_pList.get()}) {
        g->SetHorzLineWidth(1);
        g->SetVertLineWidth(1);
    }
    ApplyColours();

    const DWORD editStyle = 0x50010008;
    CreateEditCtrl("", editStyle, CRect(client.left + 10, 40, 85, 52), this, kFilter, CGEdit::kPickList, 1);
    for (auto [text, value] : {std::pair{"ALL", 0u}, {"PRO", 1u}, {"CLIENT A/C", 2u}, {"ALL CLIENTS", 3u}})
        AddCtrlListItem(kFilter, text, value);
    SetCtrlText(kFilter, "ALL");
    SetCtrlListWrap(kFilter, TRUE);
    LimitCtrlText(kFilter, 10);
    CreateEditCtrl("", editStyle, CRect(client.left + 110, 40, 185, 52), this, kAccount, CGEdit::kAlphaNumeric, 1);
    LimitCtrlText(kAccount, 10);
    for (int n : {kFilter, kAccount})
        if (CWnd* c = GetCtrl(n); c && ui::Services().GetAppFont(2))
            c->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(ui::Services().GetAppFont(2)->GetSafeHandle()), TRUE);
    if (CWnd* account = GetCtrl(kAccount)) account->EnableWindow(FALSE);
    return 0;
}

void CSpdActivityLog::ApplyColours() {
    for (CGridCtrl* g : {m_pDescription.get(), m_pList.get()})
        if (g) spread::SetGridColours(*g, m_Colours.text, m_Colours.background);
    if (m_pList) {
        m_pList->SetSelTextColour(m_Colours.selected);
        m_pList->SetLineColour(m_Colours.selected, 0);
    }
}

LRESULT CSpdActivityLog::OnColoursChanged(WPARAM, LPARAM) {
    ApplyColours();
    if (m_pDescription) m_pDescription->Invalidate();
    if (m_pList) m_pList->Invalidate();
    Invalidate();
    return 1;
}

void CSpdActivityLog::OnPaint() { ui::PaintBackground(*this, m_Colours.background); }

std::string CSpdActivityLog::CtrlText(int n) const { return spread::TextOf(GetCtrl(n)); }

void CSpdActivityLog::SetCtrlText(int n, const std::string& text) { spread::SetTextOf(GetCtrl(n), text); }

bool CSpdActivityLog::CtrlEnabled(int n) const { return spread::IsEnabled(GetCtrl(n)); }

// ---- The log ------------------------------------------------------------------------------------

SPD_CONTRACTS_KEY CSpdActivityLog::BuildLogKey(const SPD_COMBINATION& c) {
    SPD_CONTRACTS_KEY k{};
    PutText(k.leg1_instrument, FieldText(c.legs[0].instrument_name));
    PutText(k.leg1_symbol, FieldText(c.legs[0].symbol));
    k.leg1_expiry = spread::LegExpiry(c.legs[0]);
    k.leg1_strike = spread::LegStrike(c.legs[0]);
    PutText(k.leg1_option_type, FieldText(c.legs[0].option_type));
    PutText(k.leg2_instrument, FieldText(c.legs[1].instrument_name));
    PutText(k.leg2_symbol, FieldText(c.legs[1].symbol));
    k.leg2_expiry = spread::LegExpiry(c.legs[1]);
    k.leg2_strike = spread::LegStrike(c.legs[1]);
    PutText(k.leg2_option_type, FieldText(c.legs[1].option_type));
    return k;
}

void CSpdActivityLog::ReadLog(const SPD_COMBINATION& combination, SpdRecordList& out) const {
    out.clear();
    CAppSession* s = GetAppSession();
    if (!s || !s->m_pDatabase) return;
    SPD_ACTIVITY_LOG_BLOCK block{BuildLogKey(combination), &out};
    s->m_pDatabase->GetSpdActivityLog(&block);
}

LRESULT CSpdActivityLog::OnViewRequest(WPARAM, LPARAM lParam) {
    if (lParam == 0) return ShowView(0, 0);
    return ShowCombination(*reinterpret_cast<const SPD_COMBINATION*>(lParam));
}

int CSpdActivityLog::ShowView(int, int) {
    if (CMDIChild* f = GetFrame()) f->ShowFrame(1);
    return 1;
}

int CSpdActivityLog::ShowCombination(const SPD_COMBINATION& c) {
    if (!m_pDescription || !m_pList) return 1;
    spread::FitFrameToFixedSize(GetFrame());
    m_pDescription->FillCells("", -1, 3);
    m_pDescription->UpdateWindow();
    if (CAppSession* s = GetAppSession()) m_nPrecision = s->GetUtility().GetPriceDecimals(FieldText(c.legs[0].symbol));
    for (int leg = 0; leg < 2; ++leg) {
        const INQ_CRITERIA_LEG& l = c.legs[leg];
        const int base = leg == 0 ? 0 : 7;
        m_pDescription->SetCellText(0, base + 0, FieldText(l.book_type).c_str(), 1);
        m_pDescription->SetCellText(0, base + 1, FieldText(l.instrument_name).c_str(), 1);
        m_pDescription->SetCellText(0, base + 2, FieldText(l.symbol).c_str(), 1);
        m_pDescription->SetCellText(0, base + 3, FieldText(l.expiry_date).c_str(), 1);
        if (!spread::IsFuturesLeg(l)) {
            m_pDescription->SetCellText(0, base + 4, FieldText(l.strike_price).c_str(), 1);
            m_pDescription->SetCellText(0, base + 5, FieldText(l.option_type).c_str(), 1);
        }
    }
    m_pList->FillCells("", -1, 3);
    m_pList->UpdateWindow();
    SpdRecordList records;
    ReadLog(c, records);
    m_pList->SetRowCount(std::max<int>(kMinRows, static_cast<int>(records.size())));
    m_pList->FillCells("", -1, 3);
    for (size_t i = 0; i < records.size(); ++i) FillRow(static_cast<int>(i), *records[i], false);
    records.clear();
    SetListAlignments();

    if (CAppSession* s = GetAppSession())
        if (auto* inquiry = dynamic_cast<CMDIChildView*>(s->GetRegisteredWindow(kKindComInquiryWnd, 0))) {
            if (CMDIChild* f = inquiry->GetFrame()) f->ShowFrame(0);
            s->g_WindowList.SetShown(kKindComInquiryWnd, 0, 0);
        }
    if (CMDIChild* f = GetFrame()) f->ShowFrame(1);
    m_pList->SetFocus();
    m_pList->SelectRow(0);

    const time_t now = static_cast<time_t>(GetSysTime().GetHostTime());
    tm parts{};
    localtime_r(&now, &parts);
    char clock[16], day[16];
    std::strftime(clock, sizeof clock, "  %H:%M:%S", &parts);
    std::strftime(day, sizeof day, "  %d%b%Y", &parts);
    if (CGStatic* l = GetLabel(kCaptionLabel)) l->SetWindowText((std::string(kCaption) + clock + day).c_str());

    SetCtrlText(kFilter, "ALL");
    SetCtrlText(kAccount, "");
    if (CWnd* account = GetCtrl(kAccount)) account->EnableWindow(FALSE);
    return 1;
}

void CSpdActivityLog::SetListAlignments() {
    for (int c = 0; c < kListColumns; ++c)
        for (int r = 0; r < m_pList->GetRowCount(); ++r) m_pList->SetCellAlignment(r, c, kListAlign[c]);
}

void CSpdActivityLog::FillRow(int row, const ldb_spd_order_info& r, bool filtered) {
    CGridCtrl& g = *m_pList;
    auto text = [&](int col, const std::string& t) { g.SetCellText(row, col, t.c_str(), 1); };
    auto number = [&](int col, int32_t v) { g.SetCellInt(row, col, v, 1); };
    double diff = r.price_difference / 10000000.0;
    const bool bsp = r.leg1.buy_sell == 2 && r.leg2.buy_sell == 1;
    if (bsp && r.price_difference != 0) diff = -diff;
    text(kColSide, bsp ? "BSP" : "SSP");
    char orderNo[32];
    std::snprintf(orderNo, sizeof orderNo, "%.0f", r.order_number);
    text(kColOrderNo, orderNo);
    number(kColQty, r.leg1.order_quantity);
    g.SetCellDouble(row, kColDiff, diff, 1, m_nPrecision);
    if (filtered) {
        text(kColTrade1, " ");
        text(kColTrade2, " ");
    }
    switch (r.activity) {
        case 1: text(kColStatus, " "); break;
        case 2: text(kColStatus, "SOM"); break;
        case 5:
            if (r.current_flag == 1) text(kColStatus, "SOC");
            // The cancelled quantity; after a filter only with "SOC".
            if (!filtered || r.current_flag == 1) number(kColQty, r.leg1.remaining_quantity);
            break;
        case 3:
        case 4:
            text(kColStatus, r.activity == 4 ? "FT" : "PT");
            number(kColQty, r.leg1_last_fill_quantity);
            if (r.leg1_last_fill_number != -1) number(kColTrade1, r.leg1_last_fill_number);
            if (r.leg2_last_fill_number != -1) {
                number(kColTrade2, r.leg2_last_fill_number);
                number(kColQty, r.leg2_last_fill_quantity);
            }
            break;
        default: break;
    }
    text(kColParticipant, FieldText(r.participant));
    text(kColAccount, FieldText(r.account_number));
    text(kColDuration, r.duration == '0' ? "DAY" : r.duration == '1' ? "IOC" : "");
    char time[16] = {};
    CUtility::ExchTimeToTimeText(r.activity_time, time);
    text(kColTime, time);
    if (r.order_type == 1 && (filtered || (r.activity != 3 && r.activity != 4))) text(kColOrderType, "COL");
}

SPD_COMBINATION CSpdActivityLog::CombinationFromDescription() const {
    SPD_COMBINATION c{};
    if (!m_pDescription) return c;
    for (int leg = 0; leg < 2; ++leg) {
        INQ_CRITERIA_LEG& l = c.legs[leg];
        const int base = leg == 0 ? 0 : 7;
        auto cell = [&](int col) { return m_pDescription->GetCellText(0, base + col); };
        PutText(l.book_type, cell(0));
        PutText(l.instrument_name, cell(1));
        PutText(l.symbol, cell(2));
        PutText(l.expiry_date, cell(3));
        PutText(l.strike_price, cell(4).empty() ? std::string("-1") : cell(4));
        PutText(l.option_type, cell(5).empty() ? std::string("XX") : cell(5));
    }
    return c;
}

void CSpdActivityLog::ApplyFilter(const std::string& filter, const std::string& account) {
    if (!m_pList) return;
    const SPD_COMBINATION c = CombinationFromDescription();
    m_pList->FillCells("", -1, 3);
    m_pList->UpdateWindow();
    SpdRecordList records;
    ReadLog(c, records);
    m_pList->SetRowCount(0);
    std::vector<const ldb_spd_order_info*> kept;
    for (const auto& r : records) {
        const std::string member = FieldText(r->broker_id), own = FieldText(r->account_number);
        bool keep = true;
        if (filter == "PRO")
            keep = member == own;
        else if (filter == "CLIENT A/C")
            keep = !account.empty() && account != member && account == own;
        else if (filter == "ALL CLIENTS")
            keep = member != own;
        if (keep) kept.push_back(r.get());
    }
    m_pList->SetRowCount(std::max<int>(kMinRows, static_cast<int>(kept.size())));
    m_pList->FillCells("", -1, 3);
    m_pList->SelectRow(0);
    for (size_t i = 0; i < kept.size(); ++i) FillRow(static_cast<int>(i), *kept[i], true);
    SetListAlignments();
}

// ---- Hooks ------------------------------------------------------------------------------------

int CSpdActivityLog::GetSelection(OT_INIT_INFO* info) {
    CAppSession* s = GetAppSession();
    if (!s || !info) return 1;
    for (int i = 0; i < s->g_WindowList.Count(kKindMarketWatch); ++i) {
        auto* watch = dynamic_cast<CMDIChildView*>(s->GetRegisteredWindow(kKindMarketWatch, i));
        if (!watch || !::IsWindow(watch->GetSafeHwnd()) || !watch->IsWindowVisible()) continue;
        watch->GetSelection(info);
        info->source = kKeySpreadSource;
        break;
    }
    return 1;
}

void CSpdActivityLog::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    const double v = spread::ScreenScaleY();
    const int scr = ::GetSystemMetrics(SM_CXSCREEN);
    FRAME_STATE& st = f->GetState();
    st.rect = RECT{0, static_cast<LONG>(80 * v), scr, static_cast<LONG>(80 * v + 160 * v + 5)};
    ui::ListFrameDefaults(st);
    st.title_limit = 60;
    // The frame is not resizable, so its fixed size is the default rectangle's:
    // 700 x 195 would cut the list's right-hand columns and its last row.
    spread::FixSizeToRect(st);
    spread::SetFrameLevel(*f, 20);
    f->SetTitle("Spread Activity Log");
}

int CSpdActivityLog::GetWindowKind() { return spread::NumberedKind(kKindSpdActivityLog); }
