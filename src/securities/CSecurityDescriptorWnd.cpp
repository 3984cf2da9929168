// The descriptor band's grids, its three layouts and the fills of a
// capital-market contract, a derivatives contract and a spread.
#include "securities/CSecurityDescriptorWnd.h"

#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeTexts.h"
#include "securities/TextIds.h"
#include "ui/CMDIChild.h"

BEGIN_MESSAGE_MAP(CSecurityDescriptorWnd, CMDIChildView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// A COLORREF holds blue, green and red from the high byte down: 0x0000FF is pure red, 0xFF0000
// pure blue, and 0xD5F4FE has red 0xFE, green 0xF4 and blue 0xD5.
constexpr COLORREF kRed = 0x0000FF, kCream = 0xD5F4FE, kBlue = 0xFF0000;
constexpr int kRowHeight = 16;
// Five edges bound four grids: grid i runs from entry i to entry i + 1. The first three are 16
// high and the last, from 48 to 65, is 17.
constexpr int kGridTops[5] = {0, 16, 32, 48, 65};
// The column counts are fixed when the grids are created and must cover the widest layout. Grid 1
// needs all 12 for both contract layouts, and grid 2 needs 12 for the capital-market one.
constexpr int kGridColumns[4] = {11, 12, 12, 11};

// One cell of a layout: its grid and column, its label (0 for a value cell)
// and its width in design units.
struct LayoutCell {
    int grid;
    int col;
    UINT label;
    int width;
};

// Labels that are set by the fill rather than the layout carry no text here.
constexpr LayoutCell kDerivatives[] = {
    {0, 0, 0, 260}, {0, 1, kTextDescCorporateAdjusted, 130}, {0, 2, 0, 65},
    {1, 0, kTextDescInitialMargin, 75}, {1, 1, 0, 55}, {1, 2, kTextDescRegularLot, 55}, {1, 3, 0, 75},
    {1, 4, kTextDescTick, 45}, {1, 5, 0, 55}, {1, 6, kTextDescPriceBand, 35}, {1, 7, 0, 105},
    {1, 8, kTextDescLastTradeDate, 75}, {1, 9, 0, 75}, {1, 10, kTextDescExDate, 60}, {1, 11, 0, 60},
    {2, 0, kTextDescValueDate, 55}, {2, 1, 0, 75}, {2, 2, 0, 55}, {2, 3, 0, 75}, {2, 4, 0, 55}, {2, 5, 0, 75},
    {2, 6, 0, 130}, {2, 7, 0, 130}, {2, 8, kTextDescFinalExercise, 55}, {2, 9, 0, 75},
    {3, 0, kTextDescRemarks, 75}, {3, 1, 0, 300}, {3, 2, 0, 130}, {3, 3, 0, 250},
};
// In grids 1 and 2 the even columns hold labels and the odd ones their values, and the widths of
// each add up to 775. The cells at columns 2, 4, 6 and 8 of grid 2 have no label here because
// FillCapitalMarket writes one only when the dates exist.
constexpr LayoutCell kCapitalMarket[] = {
    {0, 0, 0, 260}, {0, 1, kTextDescRate, 65}, {0, 2, 0, 65}, {0, 3, kTextDescFaceValue, 90}, {0, 4, 0, 65},
    {1, 0, kTextDescInitialMargin, 75}, {1, 1, 0, 55}, {1, 2, kTextDescRegularLot, 55}, {1, 3, 0, 75},
    {1, 4, kTextDescTick, 55}, {1, 5, 0, 75}, {1, 6, kTextDescPriceBand, 45}, {1, 7, 0, 85},
    {1, 8, kTextDescMaturityDate, 55}, {1, 9, 0, 75}, {1, 10, kTextDescExDate, 50}, {1, 11, 0, 75},
    {2, 0, kTextDescInterestDate, 55}, {2, 1, 0, 75}, {2, 2, 0, 55}, {2, 3, 0, 75}, {2, 4, 0, 55}, {2, 5, 0, 75},
    {2, 6, 0, 55}, {2, 7, 0, 75}, {2, 8, 0, 50}, {2, 9, 0, 75}, {2, 10, kTextDescRecordDate, 50}, {2, 11, 0, 80},
    {3, 0, kTextDescRemarks, 75}, {3, 1, 0, 300},
};
// Only grids 0 and 1 are used; the other two get no labels or widths from this layout.
constexpr LayoutCell kSpread[] = {
    {0, 0, kTextDescInstrument, 55}, {0, 1, 0, 75}, {0, 2, kTextDescSymbol1, 45}, {0, 3, 0, 75},
    {0, 4, kTextDescSymbol2, 45}, {0, 5, 0, 75}, {0, 6, kTextDescExpiry1, 75}, {0, 7, 0, 100},
    {1, 0, kTextDescExpiry2, 75}, {1, 1, 0, 100}, {1, 2, kTextDescRegularLot, 30}, {1, 3, 0, 55},
    {1, 4, kTextDescTick, 45}, {1, 5, 0, 55}, {1, 6, kTextDescPriceRange, 55}, {1, 7, 0, 140},
};

// Fields of the contract record that carry no name of their own there.
namespace sec {
// These are byte offsets from the start of ldb_security_info and must move with its layout. The
// band text, for example, starts at 176 and is read 13 bytes wide, which ends just where the name
// starts at 189.
constexpr size_t kRate = 50, kValueDate = 72, kMaturity = 76, kInitialMargin = 80, kRegularLot = 88,
                 kTick = 92, kRecordDate = 124, kNoDeliveryStart = 128, kNoDeliveryEnd = 132, kBandLow = 136,
                 kBandHigh = 140, kExDate = 144, kBookClosureStart = 148, kBookClosureEnd = 152,
                 kFinalExercise = 164, kBandText = 176, kName = 189, kRemarks = 219, kCorporateAdjusted = 250,
                 kFaceValue = 272;
}  // namespace sec
namespace spd {
// Byte offsets into ldb_spdcontract_info, used only by FillSpread.
constexpr size_t kInstrument = 12, kSymbol1 = 19, kExpiry1 = 36, kSymbol2 = 57, kExpiry2 = 72, kLow = 100,
                 kHigh = 104, kLot1 = 108, kTick = 116, kLot2 = 120;
}  // namespace spd

// Copying the bytes avoids reading the record through a pointer of another type. Nothing checks
// the offset: at plus 4 must lie within R.
template <class R>
int32_t Int32At(const R& r, size_t at) {
    static_assert(std::is_trivially_copyable_v<R>);
    int32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const char*>(&r) + at, sizeof v);
    return v;
}
// The width n must be that of the field, since the bytes after it belong to the next one.
template <class R>
std::string TextAt(const R& r, size_t at, size_t n) {
    return localdb::FieldText(reinterpret_cast<const char*>(&r) + at, n);
}

// Turns a count of hundredths into text: 1234 gives 12.34 and 5 gives 0.05.
std::string Hundredths(int32_t v) {
    char t[32];
    std::snprintf(t, sizeof t, "%2.2f", v / 100.0);
    return t;
}

// Prices are whole numbers scaled by ten million, so 832500000 stands for 83.25. The precision
// only shapes the format, which must take exactly one double.
std::string Price(int32_t v, int precision) {
    char t[64];
    std::snprintf(t, sizeof t, BuildFloatFormat(3, precision, 1).c_str(), v / 10000000.0);
    return t;
}

}  // namespace

CSecurityDescriptorWnd::CSecurityDescriptorWnd() { m_nWindowKind = kKindSecurityDescriptorWnd; }

CSecurityDescriptorWnd::~CSecurityDescriptorWnd() = default;

BOOL CSecurityDescriptorWnd::Create(CWnd* parent, CGridCtrl* grid, const RECT& rect, int derivatives, int spread) {
    m_pOwner = dynamic_cast<CMarketWatch*>(parent);
    if (auto* view = dynamic_cast<CMDIChildView*>(parent)) m_pMwFrame = view->GetFrame();
    // Both layout members must be set before CreateEx, because WM_CREATE arrives inside that call
    // and OnCreate picks the layout from them.
    m_nMarket = derivatives ? 1 : 0;
    m_nLayoutKind = spread ? kLayoutSpread : kLayoutContract;
    if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_BORDER, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr,
                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(kPaneId))))
        return FALSE;
    // The move under the grid comes after creation, so OnCreate still measures the parent that was
    // passed in. With no grid window the band stays a child of that parent.
    if (grid && grid->GetSafeHwnd()) ::SetParent(m_hWnd, grid->GetSafeHwnd());
    return TRUE;
}

// Returning -1 makes the window's creation fail, and Create then returns FALSE.
int CSecurityDescriptorWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CRect client;
    if (CWnd* parent = GetParent()) parent->GetClientRect(&client);
    else GetClientRect(&client);
    CAppSession* s = GetAppSession();
    CFont* font = s ? s->GetFontObject(0) : nullptr;
    for (int i = 0; i < 4; ++i) {
        // The grid is 4 narrower than the client area but at least 1 wide: a client width of 800
        // gives 796, and one of 3 gives 1 instead of -1.
        const CRect r(0, kGridTops[i], std::max<LONG>(1, client.Width() - 4), kGridTops[i + 1]);
        // All four grids share one control id, so OnNotify handles them alike and does not tell
        // which of them was used.
        auto g = std::make_unique<CGridCtrl>(r, this, kGridId, WS_CHILD | WS_VISIBLE, 3, kGridColumns[i], font, kRed,
                                             kCream, kBlue, kCream, "", CGridCtrl::kRedraw | CGridCtrl::kHorzLines |
                                                                        CGridCtrl::kNotifyLDown |
                                                                        CGridCtrl::kNotifyRDown |
                                                                        CGridCtrl::kNotifyKeyDown);
        g->SetRowCount(1);
        g->SetRowHeight(0, kRowHeight);
        g->SetHorzLineWidth(1);
        g->SetVertLineWidth(0);
        g->SetLineColour(kCream, 0);
        g->EnableTooltips(TRUE);
        m_Grids[static_cast<size_t>(i)] = std::move(g);
    }
    // The layout needs the grids in m_Grids, as it passes over a missing one without a word.
    ApplyLayout();
    return 0;
}

// The capital-market layout is the default. The spread layout needs market 1 as well, so a spread
// flag without the derivatives flag still gives the capital-market cells.
void CSecurityDescriptorWnd::ApplyLayout() {
    const LayoutCell* cells = kCapitalMarket;
    size_t n = std::size(kCapitalMarket);
    if (m_nMarket == 1 && m_nLayoutKind == kLayoutSpread) {
        cells = kSpread;
        n = std::size(kSpread);
    } else if (m_nMarket == 1) {
        cells = kDerivatives;
        n = std::size(kDerivatives);
    }
    CAppSession* s = GetAppSession();
    const float scale = s ? s->m_ScreenScaleX : 1.0f;
    for (size_t i = 0; i < n; ++i) {
        CGridCtrl* g = m_Grids[static_cast<size_t>(cells[i].grid)].get();
        if (!g) continue;
        // Widths are scaled to the screen and cut to whole pixels: 75 at a scale of 1.25 is 93.75
        // and becomes 93.
        g->SetColumnWidth(cells[i].col, static_cast<int>(cells[i].width * scale));
        if (cells[i].label) g->SetCellText(0, cells[i].col, runtime::Text(cells[i].label), 0);
    }
}

// Values always go to row 0, the only row a grid has. The grid number must be 0 to 3; a grid not
// yet created is skipped.
void CSecurityDescriptorWnd::Put(int grid, int col, const std::string& text) {
    if (CGridCtrl* g = m_Grids[static_cast<size_t>(grid)].get()) g->SetCellText(0, col, text.c_str(), 1);
}

// The cell is written only if there is a session and the conversion succeeds.
void CSecurityDescriptorWnd::PutDate(int grid, int col, int32_t time) {
    CAppSession* s = GetAppSession();
    char text[32] = {};
    if (s && s->GetUtility().ExchTimeToDateText(time, text)) Put(grid, col, text);
}

std::string CSecurityDescriptorWnd::Text(int grid, int col) const {
    const CGridCtrl* g = m_Grids[static_cast<size_t>(grid)].get();
    return g ? g->GetCellText(0, col) : std::string();
}

// ---- Fills ----------------------------------------------------------------------------------------------

void CSecurityDescriptorWnd::FillDescriptor(int32_t token, int32_t secondToken) {
    // A second token of 0 means a single contract. The choice rests on the tokens alone and not on
    // the layout, so the band must have been created for the kind of contract it is given.
    if (secondToken == 0) FillContract(token);
    else FillSpread(token, secondToken);
}

void CSecurityDescriptorWnd::FillContract(int32_t token) {
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    ldb_security_info c{};
    // Any result but 0 from the lookup counts as a failure, and the fill ends before a cell is
    // written.
    if (!db || db->GetSecurityInfoByToken(token, &c) != 0) return;
    if (m_nMarket == 0) FillCapitalMarket(c);
    else if (m_nMarket == 1) FillDerivatives(c);
}

// Numbers and dates are written only when above 0. The tick is in hundredths here, so 5 shows as
// 0.05, unlike in FillDerivatives.
void CSecurityDescriptorWnd::FillCapitalMarket(const ldb_security_info& c) {
    using namespace sec;
    Put(0, 0, TextAt(c, kName, 25));
    Put(3, 1, TextAt(c, kRemarks, 25));
    const int32_t record = Int32At(c, kRecordDate), bcStart = Int32At(c, kBookClosureStart);
    // Book closure takes precedence: with both dates set, the closure's start and end are shown
    // and the record date is not. A record date alone goes to the last cell of grid 2, and without
    // one neither is shown.
    if (record > 0 && bcStart > 0) {
        Put(2, 2, runtime::Text(kTextDescBookClosureStart));
        PutDate(2, 3, bcStart);
        Put(2, 4, runtime::Text(kTextDescBookClosureEnd));
        PutDate(2, 5, Int32At(c, kBookClosureEnd));
    } else if (record > 0) {
        PutDate(2, 11, record);
    }
    if (Int32At(c, kExDate) > 0) PutDate(1, 11, Int32At(c, kExDate));
    if (Int32At(c, kValueDate) > 0) PutDate(2, 1, Int32At(c, kValueDate));
    if (Int32At(c, kTick) > 0) Put(1, 5, Hundredths(Int32At(c, kTick)));
    if (Int32At(c, kRegularLot) > 0) Put(1, 3, std::to_string(Int32At(c, kRegularLot)));
    if (Int32At(c, kInitialMargin) > 0) Put(1, 1, Hundredths(Int32At(c, kInitialMargin)));
    if (c.master_text_52[0] != '\0') Put(1, 7, TextAt(c, kBandText, 13));
    int16_t rate = 0;
    // The rate is a 16-bit field, so it is read on its own; Int32At would take in the two bytes
    // that follow. A rate of 750 shows as 7.50.
    std::memcpy(&rate, reinterpret_cast<const char*>(&c) + kRate, sizeof rate);
    if (rate > 0) Put(0, 2, Hundredths(rate));
    if (Int32At(c, kFaceValue) > 0) Put(0, 4, Hundredths(Int32At(c, kFaceValue)));
    // The start date decides for both: its presence brings in the two labels as well as the two
    // dates.
    if (Int32At(c, kNoDeliveryStart) > 0) {
        Put(2, 6, runtime::Text(kTextDescNoDeliveryStart));
        PutDate(2, 7, Int32At(c, kNoDeliveryStart));
        Put(2, 8, runtime::Text(kTextDescNoDeliveryEnd));
        PutDate(2, 9, Int32At(c, kNoDeliveryEnd));
    }
    if (Int32At(c, kMaturity) > 0) PutDate(1, 9, Int32At(c, kMaturity));
}

// Tick and price band go through Price with the contract's own precision, while the initial margin
// stays in hundredths.
void CSecurityDescriptorWnd::FillDerivatives(const ldb_security_info& c) {
    using namespace sec;
    const int precision = c.price_precision;
    Put(0, 0, TextAt(c, kName, 25));
    Put(3, 1, TextAt(c, kRemarks, 25));
    // There is no branch for a record date alone, as the derivatives layout has no cell for it.
    if (Int32At(c, kRecordDate) > 0 && Int32At(c, kBookClosureStart) > 0) {
        Put(2, 2, runtime::Text(kTextDescBookClosureStart));
        PutDate(2, 3, Int32At(c, kBookClosureStart));
        Put(2, 4, runtime::Text(kTextDescBookClosureEnd));
        PutDate(2, 5, Int32At(c, kBookClosureEnd));
    }
    if (Int32At(c, kExDate) > 0) PutDate(1, 11, Int32At(c, kExDate));
    if (Int32At(c, kValueDate) > 0) PutDate(2, 1, Int32At(c, kValueDate));
    if (Int32At(c, kTick) > 0) Put(1, 5, Price(Int32At(c, kTick), precision));
    if (Int32At(c, kRegularLot) > 0) {
        char lot[16];
        // Pads a one-digit lot to two characters, so 5 becomes a space and 5.
        std::snprintf(lot, sizeof lot, "%2d", Int32At(c, kRegularLot));
        Put(1, 3, lot);
    }
    if (Int32At(c, kInitialMargin) > 0) Put(1, 1, Hundredths(Int32At(c, kInitialMargin)));
    const int32_t low = Int32At(c, kBandLow), high = Int32At(c, kBandHigh);
    // The band needs both ends above 0: 820000000 and 850000000 show as 82 and 85 with a dash
    // between, in the contract's decimals.
    if (low > 0 && high > 0) Put(1, 7, Price(low, precision) + " - " + Price(high, precision));
    // Written on every fill: only the byte 'Y' reads as yes, and anything else, a zero byte
    // included, reads as no.
    Put(0, 2, runtime::Text(reinterpret_cast<const char*>(&c)[kCorporateAdjusted] == 'Y' ? kTextDescYes : kTextDescNo));
    if (Int32At(c, kMaturity) > 0) PutDate(1, 9, Int32At(c, kMaturity));
    if (Int32At(c, kFinalExercise) > 0) PutDate(2, 9, Int32At(c, kFinalExercise));
}

// The cells are those of kSpread, so the band must have been created with both the derivatives and
// the spread flag.
void CSecurityDescriptorWnd::FillSpread(int32_t token1, int32_t token2) {
    using namespace spd;
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    ldb_spdcontract_info c{};
    if (!db || db->GetSpdContractInfo(token1, token2, &c) != 0) return;
    const std::string symbol = TextAt(c, kSymbol1, 10);
    // The session cannot be null here, since the database pointer tested above came from it. The
    // first leg's symbol sets the decimals for the tick and the range.
    const int precision = s->GetUtility().GetPriceDecimals(symbol);
    Put(0, 1, TextAt(c, kInstrument, 6));
    Put(0, 3, symbol);
    Put(0, 5, TextAt(c, kSymbol2, 10));
    if (Int32At(c, kExpiry1) > 0) PutDate(0, 7, Int32At(c, kExpiry1));
    if (Int32At(c, kExpiry2) > 0) PutDate(1, 1, Int32At(c, kExpiry2));
    const int32_t lot1 = Int32At(c, kLot1), lot2 = Int32At(c, kLot2);
    // The combined lot is the smallest quantity that is a whole number of lots in both legs: lots
    // of 1000 and 1500 give 3000.
    if (lot1 > 0 && lot2 > 0) Put(1, 3, std::to_string(CUtility::LeastCommonMultiple(lot1, lot2)));
    if (Int32At(c, kTick) > 0) Put(1, 5, Price(Int32At(c, kTick), precision));
    // The range has no test for values above 0, because a spread's price is a difference and may
    // be zero or negative.
    Put(1, 7, Price(Int32At(c, kLow), precision) + "      " + Price(Int32At(c, kHigh), precision));
}

// ---- Keys and clicks ------------------------------------------------------------------------------------

void CSecurityDescriptorWnd::OnEscape() {
    // The owner is null when the band's parent is not a market watch, and Escape then does
    // nothing.
    if (m_pOwner) m_pOwner->HideSecurityDescriptor();
}

BOOL CSecurityDescriptorWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    // Only the common header is read until the id matches; the fields after it exist only in the
    // grids' own notifications.
    if (!n || n->hdr.idFrom != kGridId) return CMDIChildView::OnNotify(wParam, lParam, result);
    if (n->hdr.code == CGridCtrl::kCodeLDown || n->hdr.code == CGridCtrl::kCodeRDown) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else if (n->hdr.code == CGridCtrl::kCodeKeyDown && n->y == VK_ESCAPE) {
        OnEscape();
    }
    // A result of 1 with TRUE marks every notification from the grids as handled, including codes
    // not acted on here, so the base class does not see them.
    if (result) *result = 1;
    return TRUE;
}
