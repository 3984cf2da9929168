// The option chain window: creation of its header and grid, the frame, the
// colours and painting, opening and the hidden state.
#include "options/COptionChain.h"
#include "options/OptionChainSession.h"

#include <algorithm>
#include <cstring>

#include "app/CAppSession.h"
#include "common/ColourRecords.h"
#include "common/WindowKinds.h"
#include "common/OptionChainMessages.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "common/FieldText.h"
#include "localdb/VolIntRates.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"

IMPLEMENT_DYNCREATE(COptionChain, CMDIChildView)

BEGIN_MESSAGE_MAP(COptionChain, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColourChange)
    ON_MESSAGE(WM_OC_UNDERLYING_PRICE, OnUnderlyingPrice)
    ON_MESSAGE(WM_OC_REPOSITION, OnReposition)
    ON_MESSAGE(WM_OC_SET_COLOURS, OnSetColours)
    ON_MESSAGE(WM_OC_GET_COLOURS, OnGetColours)
    ON_MESSAGE(WM_OC_FUTURES_PRICE, OnFuturesPrice)
    ON_MESSAGE(WM_OC_FUTURES_REPRICE, OnFuturesReprice)
END_MESSAGE_MAP()

using namespace ocgrid;

namespace {

constexpr const char* kTitle = "OPTIONS CHAIN";
constexpr const char* kDefaultInstrument = "OPTCUR";
constexpr const char* kDefaultSymbol = "SYMBOL";
constexpr const char* kDefaultExpiry = "DDMMMYYYY";
constexpr const char* kPrompt = "Enter the required fields above and press \"Enter\" to set up Options Chain.";
constexpr int kTitleFont = 18, kLabelFont = 19;
constexpr int kAlignRight = 2, kAlignCentre = 6;
constexpr uint32_t kGridStyle = 0x410107B7u;
constexpr int kFirstOptionInstrument = 1001;

char g_cPricingModel = 'K';

const char* const kTitles[kColumnCount] = {
    "IV %",    "LTP",         "Change In LTP", "Trd Qty", "OI",  "Bid Qty",       "Bid Price",
    "Offer Price", "Offer Qty", "Strike",    "Bid Qty", "Bid Price", "Offer Price", "Offer Qty",
    "OI",      "Trd Qty",     "Change In LTP", "LTP",   "IV %",
};

COLORREF ButtonFace() { return ::GetSysColor(COLOR_BTNFACE); }

float ScaleX() {
    double x = 1, y = 1;
    if (ui::Services().GetScreenScale(x, y)) return static_cast<float>(x);
    return 1.0f;
}
bool UnitScale() {
    double x = 1, y = 1;
    return !ui::Services().GetScreenScale(x, y) || (x == 1 && y == 1);
}

int InstrumentNumber(CKorvexDB* db, const std::string& name) {
    ldb_instrument_info info{};
    if (!db || name.empty() || db->GetInstrumentInfo(name.c_str(), &info) != 0) return -1;
    return info.instrument_id;
}

}  // namespace

COLOR_OPTIONCHAIN DefaultOptionChainColours() {
    return COLOR_OPTIONCHAIN{RGB(65, 65, 65),  RGB(255, 255, 255), RGB(0, 0, 255),   RGB(255, 0, 0),
                             RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 150, 100), RGB(81, 81, 81),
                             ButtonFace(),     RGB(0, 0, 0),       ButtonFace(),     RGB(0, 0, 0)};
}

char GetChainPricingModel() { return g_cPricingModel; }

COptionChain::COptionChain() : m_Colours(DefaultOptionChainColours()) {
    m_nWindowKind = kKindOptionChain;
    m_Controls.assign(kControlSlots, nullptr);
    m_Labels.assign(kLabelSlots, nullptr);
    m_strTitle = kTitle;
    if (CAppSession* s = Session()) m_pData = std::make_unique<COptionChainData>(*s);
}

COptionChain::~COptionChain() {
    if (CAppSession* s = Session()) optionchain::SetOptionChainFlag(*s, 0);
    m_pGrid.reset();
    m_pData.reset();
    delete m_pBrush;
}

CAppSession* COptionChain::Session() const { return GetAppSession(); }

void COptionChain::SetCreatedHidden(int value) {
    m_nCreatedHidden = value;
    CAppSession* s = Session();
    const int index = CUtility::FindWindowIndex(kKindOptionChain, this);
    if (value && s && index >= 0) s->g_WindowList.SetFreeFlag(kKindOptionChain, index, 1);
}
CKorvexDB* COptionChain::Db() const {
    CAppSession* s = Session();
    return s ? s->m_pDatabase : nullptr;
}

// ---- Creation ---------------------------------------------------------------------------------

int COptionChain::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    CreateFonts();
    CreateHeader();
    CreateGrid();
    return 0;
}

void COptionChain::CreateFonts() {
    const bool unit = UnitScale();
    m_GridFont.CreateFont(unit ? 14 : 15, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Verdana");
    m_GridBold.CreateFont(unit ? 15 : 16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Verdana");
}

void COptionChain::CreateHeader() {
    const float S = ScaleX();
    auto s = [S](double v) { return static_cast<int>(v * S); };
    CRect client;
    GetClientRect(&client);
    const int width = std::max<int>(client.Width(), ::GetSystemMetrics(SM_CXSCREEN));
    const COLORREF text = m_Colours.text, back = m_Colours.background;
    const DWORD label = WS_CHILD | WS_VISIBLE;
    CreateLabelCtrl(kTitle, label | SS_CENTER, CRect(0, 0, width - s(2), 18), this, kTitleFont, text, back,
                    kLabelTitle);

    // Row 1: the inputs and the futures price.
    const int top1 = 28;
    int x = static_cast<int>(10 * S * S);
    auto next = [&](int gap, int w) {
        const int left = x + gap;
        x = left + w;
        return left;
    };
    const DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_UPPERCASE;
    int l = next(0, s(74));
    CreateLabelCtrl("Instrument:", label | SS_LEFT, CRect(l, top1, x, top1 + 18), this, kLabelFont, text, back,
                    kLabelInstrument);
    l = next(s(5), s(90));
    CreateEditCtrl(kDefaultInstrument, edit, CRect(l, top1 + 1, x, top1 + 15), this, kInstrument, CGEdit::kPickList, 1);
    SetCtrlListWrap(kInstrument, TRUE);
    l = next(s(50), s(50));
    CreateLabelCtrl("Symbol:", label | SS_LEFT, CRect(l, top1, x, top1 + 18), this, kLabelFont, text, back,
                    kLabelSymbol);
    l = next(s(5), s(90));
    CreateEditCtrl(kDefaultSymbol, edit, CRect(l, top1 + 1, x, top1 + 15), this, kSymbol, CGEdit::kFree, 1);
    LimitCtrlText(kSymbol, 10);
    l = next(s(50), s(44));
    CreateLabelCtrl("Expiry:", label | SS_LEFT, CRect(l, top1, x, top1 + 18), this, kLabelFont, text, back,
                    kLabelExpiry);
    l = next(s(5), s(90));
    CreateEditCtrl(kDefaultExpiry, edit | WS_DISABLED, CRect(l, top1 + 1, x, top1 + 15), this, kExpiry, CGEdit::kDate,
                   1);
    l = next(s(5), s(120));
    CreateLabelCtrl("Future Price:", label | SS_CENTER, CRect(l, top1, x, top1 + 18), this, kLabelFont, text, back,
                    kLabelFutures);
    l = next(s(2.5) + 11, s(100));
    CreateLabelCtrl("-", label | SS_CENTER, CRect(l, top1, x, top1 + 18), this, kLabelFont, text, back,
                    kLabelFuturesValue);

    // Row 2: the chain shown and the underlying's price.
    const int top2 = top1 + 18 + s(20);
    x = static_cast<int>(10 * S * S);
    l = next(0, s(180));
    CreateLabelCtrl("Showing Options Chain for:", label | SS_LEFT, CRect(l, top2, x, top2 + 18), this, kLabelFont,
                    text, back, kLabelShowing);
    l = next(s(5), s(80));
    CreateLabelCtrl("-", label | SS_CENTER, CRect(l, top2, x, top2 + 18), this, kLabelFont, text, back,
                    kLabelShownInstrument);
    l = next(s(5), s(100));
    CreateLabelCtrl("-", label | SS_CENTER | SS_NOPREFIX, CRect(l, top2, x, top2 + 18), this, kLabelFont, text, back,
                    kLabelShownSymbol);
    l = next(s(5), s(90));
    CreateLabelCtrl("-", label | SS_CENTER, CRect(l, top2, x, top2 + 18), this, kLabelFont, text, back,
                    kLabelShownExpiry);
    x = width - s(220);
    l = next(0, s(120));
    CreateLabelCtrl("Underlying Price:", label | SS_CENTER, CRect(l, top2, x, top2 + 18), this, kLabelFont, text,
                    back, kLabelUnderlying);
    l = next(s(2.5), s(100));
    CreateLabelCtrl("-", label | SS_CENTER, CRect(l, top2, x, top2 + 18), this, kLabelFont, text, back,
                    kLabelUnderlyingValue);

    // Row 3: the pricing model.
    const int top3 = top2 + 18 + s(2) + 10;
    CreateLabelCtrl("  Pricing Model:", label | SS_LEFT, CRect(10, top3, 150, top3 + 18), this, kLabelFont, text, back,
                    kLabelModel);
    const DWORD radio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    CreateButtonCtrl("Black Scholes", radio, CRect(160, top3, 300, top3 + 18), this, kBlackScholes);
    CreateButtonCtrl("Garman Kohlhagen", radio, CRect(310, top3, 460, top3 + 18), this, kGarmanKohlhagen);
    CreateButtonCtrl("Black76", radio, CRect(470, top3, 610, top3 + 18), this, kBlack76);

    // Row 4: the sides.
    const int top4 = top3 + 18 + s(2) + 15;
    CreateLabelCtrl("CALLS", label | SS_CENTER | WS_BORDER, CRect(0, top4, width / 2, top4 + 18), this, kLabelFont,
                    m_Colours.sides_text, m_Colours.sides_back, kLabelCalls);
    CreateLabelCtrl("PUTS", label | SS_CENTER | WS_BORDER, CRect(width / 2, top4, width - s(2), top4 + 18), this,
                    kLabelFont, m_Colours.sides_text, m_Colours.sides_back, kLabelPuts);
    m_nHeaderHeight = top4 + 18;
    m_nHeaderHeight1 = m_nHeaderHeight;
    CheckModelRadio(g_cPricingModel);
}

void COptionChain::CreateGrid() {
    CRect client;
    GetClientRect(&client);
    const int S2 = static_cast<int>(2 * ScaleX());
    const CRect rect(client.left, m_nHeaderHeight, client.right - S2, std::max<int>(client.bottom, m_nHeaderHeight));
    m_pGrid = std::make_unique<CGridCtrl>(rect, this, kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER, kEmptyRows,
                                          kColumnCount, &m_GridFont, m_Colours.text, m_Colours.background,
                                          m_Colours.text, m_Colours.background, "", kGridStyle);
    CGridCtrl& g = *m_pGrid;
    g.SetRowSource(&m_Rows);
    m_pSink = std::make_unique<COcGridSink>(g);
    m_Divider.Attach(&g, kCallIv, kCallOfferQty, kPutBidQty, kPutIv);
    for (int c = 0; c < kColumnCount; ++c) g.SetColumnTitle(c, kTitles[c]);
    g.SetRowDataSlots(kSlotCount);
    g.SetHorzLineWidth(1);
    g.SetVertLineWidth(1);
    SetDefaultWidths();
    ApplyAlignment();
    ApplyColours();
    const uint32_t on = CGridCtrl::kNotifyLDown | CGridCtrl::kNotifyLUp | CGridCtrl::kNotifyRDown |
                        CGridCtrl::kNotifyRUp | CGridCtrl::kNotifyLDbl | CGridCtrl::kNotifyRDbl |
                        CGridCtrl::kNotifyKeyDown | CGridCtrl::kNotifyKeyUp | CGridCtrl::kNotifyDivider |
                        CGridCtrl::kNotifyHeaderClick | CGridCtrl::kNotifyHeaderDblClick |
                        CGridCtrl::kNotifyHeaderRClick;
    g.SetStyleBit(on, TRUE);
    g.SetStyleBit(CGridCtrl::kWrapKeys, FALSE);
    ApplyColours();
    // Empty until a chain is built: the prompt shows in its place.
    g.EnableWindow(FALSE);
    g.ShowWindow(SW_HIDE);
}

void COptionChain::SetDefaultWidths() {
    if (!m_pGrid) return;
    const float S = ScaleX();
    const bool unit = UnitScale();
    for (int c = 0; c < kColumnCount; ++c) {
        int w = 45;
        switch (c) {
            case kCallIv: case kPutIv: w = 27; break;
            case kCallTradedQty: case kPutTradedQty: w = unit ? 42 : 46; break;
            case kCallOi: case kCallBidQty: case kCallOfferQty: case kPutBidQty: case kPutOfferQty: case kPutOi:
                w = 35;
                break;
            case kStrike: w = unit ? 47 : 55; break;
            default: break;
        }
        m_pGrid->SetColumnWidth(c, static_cast<int>(w * S));
    }
}

void COptionChain::ApplyAlignment() {
    if (!m_pGrid) return;
    for (int r = 0; r < m_pGrid->GetRowCount(); ++r)
        for (int c = 0; c < kColumnCount; ++c) m_pGrid->SetCellAlignment(r, c, c == kStrike ? kAlignCentre : kAlignRight);
}

void COptionChain::ApplyColours() {
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    const COLOR_OPTIONCHAIN& k = m_Colours;
    g.SetDefaultTextColour(k.text);
    g.SetDefaultBackColour(k.background);
    for (int p = kPairNeutral; p <= kPairSpare; ++p) g.SetPaletteEntry(k.text, k.background, p);
    if (m_bHighlight) {
        g.SetPaletteEntry(k.down_text, k.down_back, kPairDown);
        g.SetPaletteEntry(k.up_text, k.up_back, kPairUp);
    }
    g.SetSelTextColour(k.selected_text);
    g.SetSelBackColour(k.text);
    g.SetLineColour(m_bGridLines ? k.grid_lines : k.background, FALSE);
    g.SetColumnBackColour(g.GetColumnPosition(kStrike), k.strike_back);
    g.SetColumnTextColour(g.GetColumnPosition(kStrike), k.strike_text);
}

// ---- Frame -------------------------------------------------------------------------------------

int COptionChain::GetWindowKind() {
    CAppSession* s = Session();
    return kKindOptionChain * 1000 + (s ? s->GetWindowCount(kKindOptionChain) : 0);
}

void COptionChain::InitFrameDefaults() {
    if (CMDIChild* f = GetFrame()) {
        FRAME_STATE& st = f->GetState();
        st.rect = RECT{150, 150, ::GetSystemMetrics(SM_CXSCREEN), 650};
        st.resize_mode = 0;
        st.view_mode = 0;
        st.caption_mode = 0;
        st.tab_mode = 2;  // the tab strip hidden and kept hidden
        st.current_pane = 0;
        st.zorder_level = 16;
        f->SetTitle(kTitle);
        f->HideTabStrip(1);
        if (CAppSession* s = Session()) s->UpdateZOrder(f, 16);
    }
    m_bGridShown = m_bGridLines = m_bHighlight = 1;
    m_strTitle = kTitle;
    Reposition();
}

void COptionChain::Reposition() {
    CAppSession* s = Session();
    CMDIChild* f = GetFrame();
    RECT work{};
    if (s && f && optionchain::GetWorkingRect(*s, work))
        f->MoveWindow(work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
    LayoutGrid();
}

void COptionChain::LayoutGrid() {
    if (!m_pGrid || !m_pGrid->GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int S2 = static_cast<int>(2 * ScaleX());
    m_pGrid->MoveWindow(client.left, m_nHeaderHeight, std::max(0, static_cast<int>(client.Width()) - S2),
                        std::max(0, static_cast<int>(client.bottom) - m_nHeaderHeight), TRUE);
    m_pGrid->Invalidate();
}

void COptionChain::OnSize(UINT type, int cx, int cy) {
    CMDIChildView::OnSize(type, cx, cy);
    LayoutGrid();
}

LRESULT COptionChain::OnReposition(WPARAM, LPARAM) {
    Reposition();
    return 0;
}

void COptionChain::OnSetFocus(CWnd* old) {
    CMDIChildView::OnSetFocus(old);
    if (IsGridActive()) m_Divider.SetFocus();
}

// ---- Painting and colours -----------------------------------------------------------------------

bool COptionChain::IsGridActive() const {
    return m_pGrid && m_pGrid->GetSafeHwnd() && m_pGrid->IsWindowEnabled() && (m_pGrid->GetStyle() & WS_VISIBLE);
}

void COptionChain::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush back(m_Colours.background);
    dc.FillRect(&client, &back);
    CFont* oldFont = dc.SelectObject(&m_GridFont);
    if (!IsGridActive()) {
        CRect area(client.left, m_nHeaderHeight, client.right, client.bottom);
        dc.SetTextColor(m_Colours.text);
        dc.SetBkColor(m_Colours.background);
        dc.DrawText(kPrompt, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
    }
    dc.SelectObject(oldFont);
    CBrush shadow(::GetSysColor(COLOR_BTNSHADOW)), light(RGB(200, 200, 200));
    for (int n : {kInstrument, kSymbol, kExpiry}) {
        CWnd* e = GetCtrl(n);
        if (!e || !e->GetSafeHwnd()) continue;
        CRect r;
        e->GetWindowRect(&r);
        ScreenToClient(&r);
        r.InflateRect(1, 1);
        dc.FrameRect(&r, &shadow);
        r.InflateRect(1, 1);
        dc.FrameRect(&r, &light);
    }
}

HBRUSH COptionChain::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (!dc) return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
    if (ctlColor == CTLCOLOR_EDIT) {
        delete m_pBrush;
        m_pBrush = new CBrush(ButtonFace());
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(ButtonFace());
        return static_cast<HBRUSH>(m_pBrush->GetSafeHandle());
    }
    // The radios are not labels: their check dot is drawn in the text colour.
    const bool radio = wnd && (wnd == GetCtrl(kBlackScholes) || wnd == GetCtrl(kGarmanKohlhagen) ||
                               wnd == GetCtrl(kBlack76));
    if (ctlColor != CTLCOLOR_STATIC || radio) return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
    const bool sides = wnd && (wnd == GetLabel(kLabelCalls) || wnd == GetLabel(kLabelPuts));
    const COLORREF text = sides ? m_Colours.sides_text : m_Colours.text;
    const COLORREF back = sides ? m_Colours.sides_back : m_Colours.background;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    dc->SetBkColor(back);
    delete m_pBrush;
    m_pBrush = new CBrush(back);
    return static_cast<HBRUSH>(m_pBrush->GetSafeHandle());
}

LRESULT COptionChain::OnColourChange(WPARAM, LPARAM) {
    ApplyColours();
    if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->Invalidate();
    Invalidate();
    return 1;
}

LRESULT COptionChain::OnSetColours(WPARAM, LPARAM lParam) {
    if (!lParam) return 0;
    std::memcpy(&m_Colours, reinterpret_cast<const void*>(lParam), sizeof m_Colours);
    OnColourChange(0, 0);
    return 1;
}

LRESULT COptionChain::OnGetColours(WPARAM, LPARAM lParam) {
    if (!lParam) return 0;
    std::memcpy(reinterpret_cast<void*>(lParam), &m_Colours, sizeof m_Colours);
    return 1;
}

// ---- Timer ----------------------------------------------------------------------------------------

void COptionChain::StartHighlightTimer() {
    if (m_nTimer) return;
    m_nTimer = SetTimer(kHighlightTimer, kHighlightPeriodMs, nullptr);
    if (!m_nTimer) AfxMessageBox("Couldn't initialize random OC update timer!", MB_OK);
}

void COptionChain::StopHighlightTimer() {
    if (m_nTimer) KillTimer(m_nTimer);
    m_nTimer = 0;
}

void COptionChain::OnTimer(UINT_PTR id) {
    if (id != kHighlightTimer || !m_pGrid) {
        Default();
        return;
    }
    // One ageing pass: the cells a pass clears paint once, together.
    m_pGrid->SetDeferredPaint(TRUE, kDeferLimit);
    m_pGrid->TickHighlights();
    m_pGrid->SetDeferredPaint(FALSE, kDeferLimit);
}

void COptionChain::OnDestroy() {
    StopHighlightTimer();
    if (m_pData) {
        m_pData->UnsubscribeAll();
        m_pData->UnsubscribeUnderlying();
        m_pData->UnsubscribeFutures();
    }
    if (m_pGrid) {
        m_pGrid->SetRowSource(nullptr);
        if (m_pGrid->GetSafeHwnd()) m_pGrid->DestroyWindow();
    }
    CMDIChildView::OnDestroy();
}

// ---- Small helpers --------------------------------------------------------------------------------

std::string COptionChain::CtrlText(int control) const {
    std::string t;
    if (CWnd* c = GetCtrl(control)) c->GetWindowText(t);
    return t;
}

void COptionChain::SetCtrlText(int control, const std::string& text) {
    if (CWnd* c = GetCtrl(control)) c->SetWindowText(text.c_str());
}

std::string COptionChain::LabelText(int label) const {
    std::string t;
    if (CWnd* l = GetLabel(label)) l->GetWindowText(t);
    return t;
}

void COptionChain::SetLabel(int label, const std::string& text) {
    if (CWnd* l = GetLabel(label)) {
        std::string old;
        l->GetWindowText(old);
        if (old != text) l->SetWindowText(text.c_str());  // an unchanged label is not repainted
    }
}

bool COptionChain::IsRadioChecked(int control) const {
    CWnd* c = GetCtrl(control);
    return c && c->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string COptionChain::CellText(int row, int col) const { return m_pGrid ? m_pGrid->GetCellText(row, col) : ""; }

void COptionChain::FocusCtrl(int control) {
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(control))) {
        e->SetFocus();
        e->SetSel(0, -1);
    }
}

std::string COptionChain::FormatPrice(double price) const {
    std::string out;
    PriceText(ToHostUnits(price), m_nDecimals, out);
    return out;
}

void COptionChain::BindSymbolList() {
    // The symbol edit completes from the application's list of derivatives symbols.
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kSymbol))) e->SetCompanionList(ui::Services().GetSymbolList(true));
}

void COptionChain::CheckModelRadio(char model) {
    const int checked = model == 'B' ? kBlackScholes : model == 'G' ? kGarmanKohlhagen : kBlack76;
    for (int n : {kBlackScholes, kGarmanKohlhagen, kBlack76})
        if (CWnd* c = GetCtrl(n)) c->SendMessage(BM_SETCHECK, n == checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// ---- Opening and the hidden state -----------------------------------------------------------------

int COptionChain::IsSelectionUsable(CONTRACT_SELECTION& selection, CKorvexDB* db) {
    selection = CONTRACT_SELECTION{};
    const int answer = CUtility::GetSelectedMarketWatchContract(selection);
    const std::string instrument = localdb::FieldText(selection.instrument_name);
    if (instrument.empty()) return 1;
    return answer > 0 && InstrumentNumber(db, instrument) >= kFirstOptionInstrument ? 1 : 0;
}

LRESULT COptionChain::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    return ShowView(static_cast<int>(wParam), static_cast<int>(lParam));
}

int COptionChain::ShowView(int, int) {
    CAppSession* session = Session();
    CKorvexDB* db = Db();
    if (CMDIChild* f = GetFrame()) f->SetTitle(kTitle);
    BindSymbolList();
    // The instruments of the options.
    ClearCtrlList(kInstrument);
    if (m_pData) {
        std::vector<std::unique_ptr<ldb_instrument_info>> instruments;
        m_pData->LoadOptionInstruments(instruments);
        for (const auto& i : instruments)
            if (i) AddCtrlListItem(kInstrument, localdb::FieldText(i->instrument_name).c_str(),
                                   static_cast<UINT>(i->instrument_id));
    }
    CONTRACT_SELECTION sel{};
    if (!IsSelectionUsable(sel, db)) {
        if (CUtility::GetFirstVisibleWindow())
            AfxMessageBox("Options Chain can be invoked only from Options Contracts or Blank Rows.", MB_OK);
        CUtility::FocusMainWindow();
        return 0;
    }
    if (CMDIChild* f = GetFrame()) f->ShowFrame(SW_SHOW);
    ShowWindow(SW_SHOW);
    const std::string instrument = localdb::FieldText(sel.instrument_name);
    const std::string symbol = localdb::FieldText(sel.symbol);
    const std::string expiry = localdb::FieldText(sel.expiry_date);
    const bool complete = InstrumentNumber(db, instrument) >= kFirstOptionInstrument && !symbol.empty() &&
                          !expiry.empty();
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kInstrument)))
        e->SelectListItem(instrument.empty() ? kDefaultInstrument : instrument.c_str(), 0, FALSE);
    SetCtrlText(kInstrument, instrument.empty() ? kDefaultInstrument : instrument);
    SetCtrlText(kSymbol, symbol.empty() ? kDefaultSymbol : symbol);
    SetCtrlText(kExpiry, expiry.empty() ? kDefaultExpiry : expiry);
    ResetChain();
    if (db) {
        const char choice = localdb::ReadVolIntRateRow(*db, '1').choice;
        if (choice == 'B' || choice == 'G' || choice == 'K') {
            CheckModelRadio(choice);
            if (m_pData) m_pData->SetPricingModel(choice);
            g_cPricingModel = choice;
        }
    }
    CheckModelRadio(m_pData ? m_pData->GetPricingModel() : g_cPricingModel);
    if (complete)
        BuildChain(localdb::FieldText(sel.strike_price), localdb::FieldText(sel.option_type), true);
    if (CWnd* e = GetCtrl(kExpiry)) {
        e->ShowWindow(SW_SHOW);
        e->EnableWindow(TRUE);
    }
    if (session) optionchain::SetOptionChainFlag(*session, 1);
    Reposition();
    m_nResolutionApplied = 1;
    return 1;
}

void COptionChain::OnEscape() {
    CAppSession* s = Session();
    if (s) {
        // A shown window of another kind in the frames' focus list takes the Esc.
        const HWND own = GetFrame() ? GetFrame()->GetSafeHwnd() : nullptr;
        for (auto it = s->GetFocusHistory().rbegin(); it != s->GetFocusHistory().rend(); ++it) {
            const HWND frame = *it;
            if (frame == own || !::IsWindow(frame) || !::IsWindowVisible(frame)) continue;
            CWnd* view = CWnd::FromHandlePermanent(::GetWindow(frame, GW_CHILD));
            auto* v = dynamic_cast<CMDIChildView*>(view);
            if (!v || v->m_nWindowKind == kKindOptionChain) continue;
            CUtility::SendKeyNotify(v->GetSafeHwnd(), static_cast<int32_t>(reinterpret_cast<intptr_t>(GetSafeHwnd())));
            return;
        }
        s->g_WindowList.SetShown(kKindOptionChain, CUtility::FindWindowIndex(kKindOptionChain, this), 0);
    }
    CMDIChildView::OnEscape();
    ResetChain();
    DefaultInputs();
    if (s) optionchain::SetOptionChainFlag(*s, 0);
    StopHighlightTimer();
    CUtility::FocusMainWindow();
}

void COptionChain::DefaultInputs() {
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kInstrument))) e->SelectListItem(kDefaultInstrument, 0, FALSE);
    SetCtrlText(kInstrument, kDefaultInstrument);
    SetCtrlText(kSymbol, kDefaultSymbol);
    SetCtrlText(kExpiry, kDefaultExpiry);
}

void COptionChain::OnControlEnter(int id, LPARAM) {
    if (id >= kInstrument && id <= kBlack76) BuildChain("", "", false);
}

BOOL COptionChain::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kBlackScholes: OnModelCommand('B'); return TRUE;
        case kGarmanKohlhagen: OnModelCommand('G'); return TRUE;
        case kBlack76: OnModelCommand('K'); return TRUE;
        default: break;
    }
    return CMDIChildView::OnCommand(wParam, lParam);
}

void COptionChain::SetPricingModel(char model) { OnModelCommand(model); }

void COptionChain::OnModelCommand(char model) {
    if (m_pData) m_pData->SetPricingModel(model);
    g_cPricingModel = model;
    CheckModelRadio(model);
    BindSymbolList();
    RebuildChain();
    if (CWnd* e = GetCtrl(kExpiry)) {
        e->ShowWindow(SW_SHOW);
        e->EnableWindow(TRUE);
    }
    if (CAppSession* s = Session()) optionchain::SetOptionChainFlag(*s, 1);
    Reposition();
}
