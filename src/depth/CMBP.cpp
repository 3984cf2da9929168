// The market by price window: creation, binding, the framework hooks, the
// asset price, order entry from a level, and the saved state.
#include "depth/CMBP.h"

#include <cstdio>
#include <cstring>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/FieldText.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "depth/DepthSettings.h"
#include "depth/DepthWindow.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"
#include "ui/SettingsFields.h"

// Builds and runs a window of eight grids bound to one contract by a token and a book type. The
// opener hands over these keys, the contract and its asset, and each change of a key is published
// for readers on another thread. Creation lays the grids out, a timer ages their highlights, and
// asset price messages are matched through the local database before they reach the third header
// grid. A depth level supplies price and quantity for an order. Escape and destruction set the
// keys back to -1, the unbound state.
IMPLEMENT_DYNCREATE(CMBP, CMDIChildView)

BEGIN_MESSAGE_MAP(CMBP, CDepthSideView)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_WM_KEYDOWN()
    ON_COMMAND_RANGE(CMBP::kCmdConfig, CMBP::kCmdHeader, OnCommandRange)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_MESSAGE(WM_ASSET_PRICE, OnAssetPrice)
    ON_MESSAGE(WM_MBO_UPDATE, OnBookUpdate)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kLabelCount = 2;
constexpr int kOrderEntrySource = 4;  // the depth windows' source code in an order request
constexpr int kSelectionSource = 3;   // what GetSelection reports

using localdb::FieldText;
using depth::Put;

using depth::Db;

using depth::LeftTrimmed;

}  // namespace

// No contract is bound yet, so the keys published here are both -1.
CMBP::CMBP()
    : CDepthSideView({.gridCount = kGridCount, .buyGrid = kBuyDepth, .sellGrid = kSellDepth, .firstId = kIdHeader2,
                      .lastId = kIdHeader3, .sideFlag = 0, .saved = depth::SideFlag::kTitleBarShown,
                      .savesTitle = false, .keyResult = 1, .exportName = "MBPDataExport", .exportSaysFailure = true}),
      m_Colours(MBPColours()) {
    m_nWindowKind = kKindMBP;
    CMDIChildView::m_Labels.assign(kLabelCount, nullptr);
    PublishKeys();
    // The widths are scaled once, here, and the cast drops fractions: at a factor of 0.75 the buy
    // widths 30, 60, 80 become 22, 45, 60. InitFrameDefaults later writes these scaled values into
    // the layout texts.
    const float x = XFactor();
    for (int c = 0; c < 3; ++c) {
        m_BuyWidths[c] = static_cast<int>(m_BuyWidths[c] * x);
        m_SellWidths[c] = static_cast<int>(m_SellWidths[c] * x);
    }
}

// m_pGrids is inherited, so without this loop the grids would be destroyed after m_BuyRows and
// m_SellRows, which they use as row sources.
CMBP::~CMBP() {
    for (auto& g : m_pGrids) g.reset();
}

// ---- Binding ------------------------------------------------------------------------------------

void CMBP::SetToken(int32_t token) {
    m_nToken = token;
    PublishKeys();
}

// The first book type wins: after 1, a call with 3 leaves 1. Only a return to -1, as in OnEscape
// or OnDestroy, lets a new one in.
void CMBP::SetBookType(int16_t bookType) {
    if (m_nBookType == -1) m_nBookType = bookType;
    PublishKeys();
}

// The asset token set here is the one TakeAssetPrice compares with, so it decides which price
// messages reach the window.
void CMBP::SetAssetInfo(int32_t assetToken, int16_t assetBookType, int16_t extra, int32_t assetPrice) {
    m_nAssetToken = assetToken;
    m_nAssetBookType = assetBookType;
    m_nAssetExtra = extra;
    m_nAssetPrice = assetPrice;
}

// Grids not yet created are skipped. The cells get a blank, not an empty text, and GetSelection
// counts both as no quantity.
void CMBP::ClearGrids() {
    for (auto& g : m_pGrids)
        if (g) g->FillCells(" ", -1, 3);
}

// Must follow every change of m_nToken or m_nBookType, or the other thread goes on matching
// messages against the old keys.
void CMBP::PublishKeys() {
    m_Keys.token.store(m_nToken);
    m_Keys.second_key.store(m_nBookType);
}

void CMBP::AddLabel(Grid g, int col, const char* text) { m_HoverLabels.push_back({g, col, text ? text : ""}); }

void CMBP::SetContract(const INQ_CRITERIA_LEG& contract, int32_t byteOrderFlag) {
    // Both are stored before the lookup, so the contract stays set even when the early return
    // skips the labels.
    m_Contract = contract;
    m_nByteOrderFlag = byteOrderFlag;
    ldb_instrument_info instrument{};
    CKorvexDB* db = Db();
    // An instrument not in the database adds no labels (it is no derivative either).
    if (!db || db->GetInstrumentInfo(FieldText(contract.instrument_name).c_str(), &instrument) != 0) return;
    const int n = instrument.instrument_id;
    const std::string name = FieldText(contract.instrument_name);
    // The instrument id picks the label set: 200 still falls here, 201 to 1000 get an expiry date
    // only, and from 1001 on strike price and option type are added.
    if (n < 201) {
        AddLabel(kHeader1, 4, "Series");
        AddLabel(kHeader4, 4, "Total Traded Value");
        AddLabel(kHeader3, 4, "No Underlying Asset");
        for (int c = 1; c <= 3; ++c) AddLabel(kHeader2, c, "");
        AddLabel(kBuyTotals, 0, "");
        AddLabel(kSellTotals, 1, "");
    } else if (n <= 1000) {
        AddLabel(kHeader2, 1, "Expiry Date");
        AddLabel(kHeader1, 4, "");
        AddLabel(kHeader2, 2, "");
        AddLabel(kHeader2, 3, "");
        AddLabel(kHeader3, 4, name == "FUTCUR" ? "Underlying Asset Value" : "Underlying Asset LTP");
    } else {
        AddLabel(kHeader2, 1, "Expiry Date");
        AddLabel(kHeader2, 2, "Strike Price");
        AddLabel(kHeader2, 3, "Option Type");
        AddLabel(kHeader1, 4, "");
        AddLabel(kHeader3, 4, name == "OPTIDX" ? "Underlying Index Value" : "Underlying Asset LTP");
    }
}

// ---- Creation -----------------------------------------------------------------------------------

int CMBP::OnCreate(LPCREATESTRUCT cs) {
    // The window itself must exist before grids can be made as its children.
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    const float S = XFactor();
    const float V = depth::ScreenFactorY();
    // The layout assumes a window half the screen wide. On a 1920 pixel screen with a factor of 1,
    // R is 960 and m is 10, so the headers span 10 to 950, the buy side 10 to 470 and the sell
    // side 490 to 950.
    const int R = ::GetSystemMetrics(SM_CXSCREEN) / 2;
    const int B = static_cast<int>(159 * V) + 208;
    const int m = static_cast<int>(10 * S);
    // The depth grids show their column-title bars.
    constexpr uint32_t kTitled = 0x101063Fu;
    MakeGrids({
                  {kHeader1, kIdHeader1, 1, 5, {m, 2, R - m, 17}, 1u},
                  {kHeader2, kIdHeader2, 1, 5, {m, 19, R - m, 34}, 1u},
                  {kHeader3, kIdHeader3, 1, 5, {m, 36, R - m, 51}, 1u},
                  {kHeader4, kIdHeader4, 1, 5, {m, 53, R - m, 68}, 1u},
                  {kBuyDepth, kIdBuyDepth, 5, 3, {m, 85, R / 2 - m, 167}, kTitled},
                  {kBuyTotals, kIdBuyTotals, 1, 2, {m, 169, R / 2 - m, 184}, 1u},
                  {kSellDepth, kIdSellDepth, 5, 3, {R / 2 + m, 85, R - m, 167}, kTitled},
                  {kSellTotals, kIdSellTotals, 1, 2, {R / 2 + m, 169, R - m, 184}, 1u},
              },
              m_Colours.text, m_Colours.background, kClickAndKeyBits);
    // Every grid is used without a null check, so MakeGrids has to come first and fill all eight
    // places.
    for (auto& grid : m_pGrids) {
        grid->SetFitToTexts(TRUE);
        grid->SetNotifyTip(TRUE);  // the hover labels of the market data and totals
        grid->EnableTooltips(TRUE);
    }
    // From here on the depth grids depend on the two row objects; OnDestroy detaches them again.
    G(kBuyDepth).SetRowSource(&m_BuyRows);
    G(kSellDepth).SetRowSource(&m_SellRows);
    // The sides mirror each other so that the prices meet at the divider: price is column 2 on the
    // buy side and column 0 on the sell side, with quantity in column 1 of both. GetSelection and
    // OpenOrderEntry rely on these positions.
    const char* buyTitles[] = {"No of Buy Orders", "Total Buy Qty", "Buy Price"};
    const char* sellTitles[] = {"Sell Price", "Total Sell Qty", "No of Sell Orders"};
    for (int c = 0; c < 3; ++c) {
        G(kBuyDepth).SetColumnTitle(c, buyTitles[c]);
        G(kSellDepth).SetColumnTitle(c, sellTitles[c]);
    }
    FillHeader();
    CreateLabelCtrl("", 0x50800001, CRect(R / 2, 70, R / 2 + 1, B - 5), this, 3, RGB(255, 255, 255),
                    m_Colours.background, 0);
    return 0;
}

// The keys are withdrawn before the grids go, and each grid loses its row source before its window
// is destroyed. Null checks cover a window whose creation failed before the grids were made. The
// grid objects themselves live on until the destructor.
void CMBP::OnDestroy() {
    KillTimer(kAgeTimer);
    m_nToken = -1;
    m_nBookType = -1;
    m_nByteOrderFlag = 1;
    PublishKeys();
    for (auto& g : m_pGrids) {
        if (g) g->SetRowSource(nullptr);
        if (g && g->m_hWnd) g->DestroyWindow();
    }
    CMDIChildView::OnDestroy();
}

// ---- Timer, paint, mouse ------------------------------------------------------------------------

void CMBP::OnTimer(UINT_PTR id) {
    // Header grids 1 and 2 are left out, so highlights there would not age.
    if (id == kAgeTimer)
        for (Grid g : {kHeader3, kHeader4, kBuyDepth, kSellDepth, kBuyTotals, kSellTotals})
            if (m_pGrids[g]) G(g).TickHighlights();
    Default();
}

LRESULT CMBP::OnBookUpdate(WPARAM, LPARAM) { return 1; }

bool CMBP::OrderWindowShown() const { return ShownOrderWindow() != nullptr; }

// ---- The asset window's price -------------------------------------------------------------------

LRESULT CMBP::OnAssetPrice(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    int32_t price = 0;
    if (TakeAssetPrice(wParam, lParam, price)) {
        double before = 0;
        // The price on display has to be read before ShowAssetPrice overwrites the cell, since it
        // is the base for the colour.
        G(kHeader3).GetCellDouble(0, 4, before);
        ShowAssetPrice(4, before, price);
    }
    // A price of another asset is also answered with 1; 0 means only that there was no message.
    return 1;
}

bool CMBP::TakeAssetPrice(WPARAM wParam, LPARAM lParam, int32_t& price) const {
    const CPooledMessage message(wParam, lParam);
    // The last field read starts at 52 and takes 4 bytes, hence the minimum length of 56.
    if (!message || message.length() < 56 || !m_pGrids[kHeader3]) return false;
    int32_t key = 0;
    std::memcpy(&key, message.data() + 40, 4);
    std::memcpy(&price, message.data() + 52, 4);
    ldb_asset_info asset{};
    CKorvexDB* db = Db();
    // The message carries a key, not the asset token, so the database translates it first. The
    // price has already been written by then, so callers may use it only when the result is true.
    return db && db->ReadAssetInfo(key, &asset) == 0 && asset.asset_token == m_nAssetToken;
}

void CMBP::ShowAssetPrice(int col, double before, int32_t price) {
    m_nLastAssetPrice = price;
    const int cmp = CUtility::ComparePrice7(price / CUtility::kCdPriceScale, before);
    // A comparison result of 1 selects colour entry 2, -1 selects entry 1, and an unchanged price
    // entry 0.
    ColourCell(kHeader3, 0, col, cmp == 1 ? 2 : cmp == -1 ? 1 : 0);
    char text[48];
    FormatFloat(text, sizeof text, price / CUtility::kCdPriceScale, -1, m_nPricePrecision, 1);
    G(kHeader3).SetCellText(0, col, text, 1);
    m_nAssetPrice = price;
}

// ---- Order entry from a level -------------------------------------------------------------------

int CMBP::GetSelection(OT_INIT_INFO* info) {
    // Fails before the grids exist. Otherwise the best level, row 0, is always used, whichever row
    // is selected.
    if (!info || !m_pGrids[kBuyDepth]) return 0;
    info->source = kSelectionSource;
    depth::PutSelectedContract(*info, m_Contract);
    std::string price, quantity;
    int32_t qty = 0;
    // Side 2 reads the buy grid and any other value the sell grid, the same choice OpenOrderEntry
    // makes.
    if (info->side == 2) {
        price = LeftTrimmed(G(kBuyDepth).GetCellText(0, 2));
        G(kBuyDepth).GetCellInt(0, 1, qty);
        // A blank level leaves the quantity text empty instead of turning it into "0".
        if (!G(kBuyDepth).GetCellText(0, 1).empty() && G(kBuyDepth).GetCellText(0, 1) != " ")
            quantity = std::to_string(qty);
    } else {
        price = LeftTrimmed(G(kSellDepth).GetCellText(0, 0));
        G(kSellDepth).GetCellInt(0, 1, qty);
        if (!G(kSellDepth).GetCellText(0, 1).empty() && G(kSellDepth).GetCellText(0, 1) != " ")
            quantity = std::to_string(qty);
    }
    return depth::PutSelectedOrder(*info, price, quantity);
}

void CMBP::OpenOrderEntry(int side, int mode) {
    if (!m_pGrids[kBuyDepth]) return;
    CGridCtrl& grid = G(side == 2 ? kBuyDepth : kSellDepth);
    const int row = grid.GetSelectedRow();
    // A negative row means that no level is selected, and no order is opened.
    if (row < 0) return;
    // A derivative's quantity is every level's up to the chosen one; the cash market's the level's own.
    int64_t quantity = 0;
    // With quantities 100, 50 and 25 and row 2 selected, a derivative order gets 175 and a cash
    // order 25. The sum is kept in 64 bits because several 32-bit quantities can exceed 32 bits.
    if (depth::IsDerivative(FieldText(m_Contract.instrument_name))) {
        quantity = depth::ColumnSum(grid, 1, row);
    } else {
        int32_t q = 0;
        grid.GetCellInt(row, 1, q);
        quantity = q;
    }
    OT_INIT_INFO info{};
    depth::PutContract(info, m_Contract);
    depth::OpenEntryOrder(info, side, kOrderEntrySource, mode, LeftTrimmed(grid.GetCellText(row, side == 2 ? 2 : 0)),
                          std::to_string(quantity));
}

void CMBP::ClearDepthRows(int, int) {}

// ---- Framework hooks ----------------------------------------------------------------------------

void CMBP::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    const float S = XFactor();
    const float V = depth::ScreenFactorY();
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int top = static_cast<int>(159 * V);
    if (f) {
        // Index 1, the second window of this kind, takes the right half of the screen; every other
        // index takes the left half.
        const bool second = CUtility::FindWindowIndex(kKindMBP, this) == 1;
        depth::SetDepthFrame(*f, second ? RECT{width / 2, top, width, top + 208} : RECT{0, top, width / 2, top + 208},
                             "Market By Price");
    }
    m_bBuyFlag = m_bSellFlag = 0;
    m_bSavedGridLines = 0;
    m_bSavedHighlight = 1;
    // On a scale below 1 both depth grids start with their side flags set, which ShowSavedSides
    // turns into title bars and a taller grid.
    if (S < 1) m_bBuyFlag = m_bSellFlag = 1;
    // The scaled widths themselves: the layout text a grid can apply.
    char buy[64], sell[64];
    // The text is a list of column:width pairs; at a factor of 1 the buy side gives
    // "0:30,1:60,2:80".
    std::snprintf(buy, sizeof buy, "0:%d,1:%d,2:%d", m_BuyWidths[0], m_BuyWidths[1], m_BuyWidths[2]);
    std::snprintf(sell, sizeof sell, "0:%d,1:%d,2:%d", m_SellWidths[0], m_SellWidths[1], m_SellWidths[2]);
    m_strBuyLayout = buy;
    m_strSellLayout = sell;
    m_strViewTitle = "Market By Price";
}

// An open order window takes the key first and this window stays bound. With none open, view mode
// 3 ignores the key; otherwise the contract is unbound and cleared before the base class acts.
void CMBP::OnEscape() {
    if (OrderWindowShown()) {
        SetFocusReturn(1);
        // SendMessage returns only after the order window has handled the key, so the frame takes
        // the focus afterwards.
        if (CWnd* order = ShownOrderWindow()) order->SendMessage(WM_MBP_KEY, VK_ESCAPE, 0);
        if (CMDIChild* f = GetFrame()) f->SetFocus();
        return;
    }
    CMDIChild* f = GetFrame();
    if (f && f->GetState().view_mode == 3) return;
    m_nToken = -1;
    m_nBookType = -1;
    PublishKeys();
    ClearDepthState();
    ClearGrids();
    CMDIChildView::OnEscape();
}

// ---- Saved state --------------------------------------------------------------------------------

void CMBP::ShowSavedSides() {
    CRect client;
    GetClientRect(&client);
    const int m = Scaled(10);
    ShowTitleBar(G(kBuyDepth), m_bBuyFlag != 0);
    // The last two arguments are width and height: top 70 plus 97 ends at 167, the bottom set in
    // OnCreate, so the grid grows upwards by 15 pixels. In a client area 960 wide with a margin of
    // 10, the buy grid starts at 10 and the sell grid at 490, each 460 wide. A side whose flag is
    // 0 is not moved.
    if (m_bBuyFlag) G(kBuyDepth).MoveWindow(client.left + m, 70, client.right / 2 - m - (client.left + m), 97);
    ShowTitleBar(G(kSellDepth), m_bSellFlag != 0);
    if (m_bSellFlag) G(kSellDepth).MoveWindow(client.right / 2 + m, 70, client.right - m - (client.right / 2 + m), 97);
}

int CMBP::StoreSettings(int number) { return StoreSideSettings("MBP", number); }
