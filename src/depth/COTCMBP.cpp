// The asset market by price window: creation, showing the selected asset
// from the stored snapshot, the asset depth broadcast, the depth rows and
// their change colours, the framework hooks and the saved state.
#include "depth/COTCMBP.h"
#include "depth/DepthWindow.h"

#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "depth/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/ContractRecords.h"
#include "platform/framework/WindowDCs.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"

IMPLEMENT_DYNCREATE(COTCMBP, CMDIChildView)

BEGIN_MESSAGE_MAP(COTCMBP, CDepthSideView)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_VIEW_REQUEST, OnShowRequest)
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr const char* kFrameTitle = "Asset Market By Price";
constexpr int kCentre = 6;
constexpr int kDerivatives = 1;

using depth::Db;

using depth::Le16;

// A level side at p (big-endian): orders, price, yield, 8-byte quantity.
ASSET_DEPTH_ENTRY ReadEntry(const uint8_t* p) {
    // The fields are decoded one at a time because an entry takes 20 bytes in the message, while
    // the struct may be padded before its 8-byte quantity. A block copy could misplace the
    // quantity and would keep the wrong byte order.
    ASSET_DEPTH_ENTRY e;
    e.orders = static_cast<int32_t>(wire::GetBe32(p));
    e.price = static_cast<int32_t>(wire::GetBe32(p + 4));
    e.yield = static_cast<int32_t>(wire::GetBe32(p + 8));
    e.quantity = static_cast<int64_t>(wire::GetBe64(p + 12));
    return e;
}

// The yield is not tested, so a level that carries only a yield counts as empty.
bool Empty(const ASSET_DEPTH_ENTRY& e) { return e.orders == 0 && e.price == 0 && e.quantity == 0; }

// The previous text of a price cell in host units ("ATO", "***", " " give 0).
int64_t Before(const std::string& text) { return static_cast<int64_t>(std::strtod(text.c_str(), nullptr) * 100000000.0 / 10); }

}  // namespace

COTCMBP::COTCMBP()
    // A file that cannot be made is not reported.
    : CDepthSideView({.gridCount = kGridCount, .buyGrid = kBuy, .sellGrid = kSell, .firstId = kIdBuy, .lastId = kIdTitle,
                      .sideFlag = 1, .saved = depth::SideFlag::kTitleBarShown, .savesTitle = true, .keyResult = 1,
                      .exportName = "MBPDataExport", .exportSaysFailure = false}),
      m_Colours(OTCMBPColours()) {
    ForwardMenuCommands(kCmdConfig, 69, [this](UINT id) { OnMenuCommand(id); });
    m_nWindowKind = kKindOTCMBP;
    m_Labels.assign(1, nullptr);
    // The default widths are scaled once, here, and cut to whole pixels: at a factor of 1.5 a
    // width of 35 becomes 52. SetupGrids uses them as they stand, so scaling there too would apply
    // the factor twice.
    const float x = XFactor();
    for (int& w : m_Widths) w = static_cast<int>(w * x);
    PublishKeys();
}

// Readers of GetContractKeys see only what is stored here, so this must follow every change of
// m_nAssetToken. A token of -1 means that no asset is shown.
void COTCMBP::PublishKeys() { m_Keys.token.store(m_nAssetToken); }

// ---- Creation -----------------------------------------------------------------------------------

int COTCMBP::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    const float Y = depth::ScreenFactorY();
    // R and B repeat the frame size worked out in InitFrameDefaults, so the two places must change
    // together. On a screen 1920 wide, with Scaled(10) giving 10 and Scaled(20) giving 20, R is
    // 1160, the buy grid spans 10 to 570 and the sell grid 600 to 1150.
    const int R = ::GetSystemMetrics(SM_CXSCREEN) / 2 + 200;
    const int B = static_cast<int>(159 * Y + 155);
    const int m = Scaled(10);
    MakeGrids({
                  {kTitle, kIdTitle, 1, 2, {m, 2, R - m, 17}, 1u},
                  {kBuy, kIdBuy, kLevels, 4, {m, 36, R / 2 - m, 133}, 16844351u},
                  {kSell, kIdSell, kLevels, 4, {R / 2 + Scaled(20), 36, R - m, 133}, 16844351u},
              },
              m_Colours.c0, m_Colours.c1, kClickAndKeyBits);
    // The sell columns mirror the buy columns, so the yields meet in the middle. ShowDepthRow
    // writes cells by column number and depends on this order.
    const char* buyTitles[] = {"Buy Orders", "Buy Qty in Units", "Buy Price", "Buy Yield"};
    const char* sellTitles[] = {"Sell Yield", "Sell Price", "Sell Qty in Units", "Sell Orders"};
    for (int c = 0; c < 4; ++c) {
        G(kBuy).SetColumnTitle(c, buyTitles[c]);
        G(kSell).SetColumnTitle(c, sellTitles[c]);
    }
    // An empty label two pixels wide, centred on R / 2, draws the divider between the grids.
    CreateLabelCtrl("", 1342177281u, CRect(R / 2 - 1, 36, R / 2 + 1, B - 5), this, 3, m_Colours.c0, m_Colours.c1, 0);
    SetupGrids();
    return 0;
}

void COTCMBP::SetupGrids() {
    CGridCtrl& t = G(kTitle);
    t.SetHorzLineWidth(1);
    t.SetVertLineWidth(1);
    t.SetColumnWidth(0, 200);
    t.SetCellAlignment(0, 0, kCentre);
    t.SetCellText(0, 0, "Asset MBP For", 1);
    t.SetColumnWidth(1, Scaled(180));
    t.SetCellAlignment(0, 1, kCentre);
    for (Grid g : {kBuy, kSell}) {
        CGridCtrl& d = G(g);
        d.SetHorzLineWidth(1);
        d.SetVertLineWidth(1);
        for (int c = 0; c < 4; ++c) {
            // m_Widths holds the four buy widths and then the four sell widths: sell column 1
            // takes index 5, which is 80 before scaling.
            d.SetColumnWidth(c, m_Widths[(g == kBuy ? 0 : 4) + c]);
            d.SetColumnType(c, 1);
            for (int r = 0; r < kLevels; ++r) d.SetCellAlignment(r, c, kCentre);
        }
        d.SetSelTextColour(m_Colours.c7);
        d.SetSelBackColour(m_Colours.c6);
        d.SetHighlightTicks(5);
        depth::ShowGridLines(d, false);
    }
    ApplyPalettes();
    // Started once the grids that OnTimer works on are set up; OnDestroy stops it.
    SetTimer(kAgeTimer, 1500, nullptr);
}

void COTCMBP::ApplyPalettes() {
    const bool on = m_bHighlight != 0;
    for (Grid g : {kBuy, kSell}) {
        // The colours are matched by position: c3 on c5 becomes entry 1, a worse price, and c2 on
        // c4 becomes entry 2, a better one. Swapping them here would reverse the meaning of the
        // marks without any compile error.
        depth::ApplyChangePalette(G(g), {m_Colours.c0, m_Colours.c1, m_Colours.c3, m_Colours.c5, m_Colours.c2, m_Colours.c4}, on,
                                  depth::PaletteOff::kNormal);
    }
}

void COTCMBP::OnDestroy() {
    KillTimer(kAgeTimer);
    // With the token at -1, data for the asset shown until now no longer matches, and readers of
    // the published keys stop seeing it.
    m_nAssetToken = -1;
    PublishKeys();
    for (auto& g : m_pGrids)
        if (g && g->m_hWnd) g->DestroyWindow();
    CMDIChildView::OnDestroy();
}

// ---- Showing an asset -----------------------------------------------------------------------------

LRESULT COTCMBP::OnShowRequest(WPARAM, LPARAM) { return ShowView(0, 0); }

int COTCMBP::ShowView(int, int) {
    if (!m_pGrids[kBuy]) return 0;
    // Blanking the cells does more than tidy the window. ShowDepthRow takes the previous price
    // from the cell text, so text left from another asset would be compared with the new one and
    // coloured as a price change.
    for (auto& g : m_pGrids) g->FillCells(" ", -1, 3);
    ResetCellColours(kBuy);
    ResetCellColours(kSell);
    return LoadSelectedAsset();
}

void COTCMBP::ResetCellColours(Grid g) {
    CGridCtrl& d = G(g);
    for (int r = 0; r < d.GetRowCount(); ++r)
        for (int c = 0; c < d.GetColumnCount(); ++c) d.SetCellColours(r, c, 0);
}

void COTCMBP::BuildSnapshot(const OTC_MBP_VIEW& stored, int32_t token, uint8_t* out) {
    std::memset(out, 0, bcast7214::kLength);
    // The stored levels keep the broadcast's byte order: orders, price, yield, then the quantity's two halves.
    for (int l = 0; l < 2 * kLevels; ++l) {
        // One run over ten levels covers both sides, because the sell levels start where the five
        // buy levels end: level 5 lands at 54 + 5 * 20 = 154, which is kSellLevels.
        uint8_t* p = out + bcast7214::kBuyLevels + bcast7214::kLevel * static_cast<size_t>(l);
        std::memcpy(p, &stored.levels[l][0], 12);
        std::memcpy(p + 12, &stored.levels[l][3], 8);
    }
    // The token is copied in the PC's order, unlike the broadcast's big-endian token. That is why
    // ApplySnapshot and ApplyAssetDepth read the same offset differently.
    std::memcpy(out + bcast7214::kToken, &token, 4);
    // The code, the zero error and the length go where TakeHostData and the message header expect
    // them, so the snapshot passes through the same handler as host data.
    const int16_t code = TC_MBP_INQUIRY_REPLY, error = 0;
    std::memcpy(out + 10, &code, 2);
    std::memcpy(out + 12, &error, 2);
    const int16_t length = static_cast<int16_t>(bcast7214::kLength);
    std::memcpy(out + 38, &length, 2);
}

int COTCMBP::LoadSelectedAsset() {
    int32_t token = 0;
    CUtility::GetSelectedRowToken(token);
    CKorvexDB* db = Db();
    ldb_asset_info asset{};
    // Nothing in the window's state changes until the asset is found, so a failed lookup leaves
    // the token, precision and name as they were.
    if (!db || db->GetAssetInfoFromDB(token, &asset) != 0) return 0;
    m_nAssetToken = token;
    m_nPricePrecision = asset.price_precision;
    std::memset(m_szAssetName, 0, sizeof m_szAssetName);
    // Ten bytes go into a cleared buffer of eleven, so the name is terminated even when it fills
    // its field.
    std::memcpy(m_szAssetName, asset.asset_name, 10);
    PublishKeys();
    OTC_MBP_VIEW stored{};
    db->GetOTCMBPInfo(token, &stored);
    // The token and precision must be set by now: ApplySnapshot drops a snapshot whose token
    // differs from m_nAssetToken, and the price texts use the precision.
    BuildSnapshot(stored, token, m_Snapshot);
    PostSnapshot();
    SetHeaderTexts();
    return 1;
}

int COTCMBP::PostSnapshot() {
    CAppSession* s = GetAppSession();
    CWnd* w = s ? s->TakeFreeWindow(kKindOTCMBP, 1) : nullptr;
    if (!w) {
        AfxMessageBox(platform::StringText(kTextNoMoreTasks), MB_OK);
        return 0;
    }
    auto* view = dynamic_cast<CMDIChildView*>(w);
    // The frame and the view are shown before the message is posted, because TakeHostData drops
    // whatever arrives while the window is not visible, and a window counts as visible only if its
    // parents are too.
    if (CMDIChild* f = view ? view->GetFrame() : nullptr) f->ShowFrame(SW_SHOW);
    w->ShowWindow(SW_SHOW);
    SetFocusFlag(0);
    return s->GetUtility().PostPooledMessage(w, WM_HOST_DATA, kDerivatives, m_Snapshot, bcast7214::kLength);
}

// Receiving a broadcast does not lead here, so the "as of" text stays as it was set at the last
// load.
void COTCMBP::SetHeaderTexts() {
    char time[16] = {};
    CUtility::ExchTimeToTimeText(0, time);
    G(kTitle).SetCellText(0, 0, (std::string("Asset MBP as of ") + time).c_str(), 1);
    G(kTitle).SetCellText(0, 1, (std::string("ASSET NAME:   ") + m_szAssetName).c_str(), 1);
}

// ---- Receiving --------------------------------------------------------------------------------------

LRESULT COTCMBP::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    const CPooledMessage message(wParam, lParam);
    return message ? TakeHostData(message.data(), message.length(), static_cast<int>(wParam & 0xFF)) : 0;
}

int COTCMBP::TakeHostData(const uint8_t* m, size_t length, int market) {
    // Forty bytes cover the header up to the end of the length field at 38; the depth handlers
    // check for the full 262 themselves. The buy grid stands for all three, which are made
    // together.
    if (!m || length < 40 || !m_hWnd || !IsWindowVisible() || !m_pGrids[kBuy]) return 0;
    if (Le16(m + 12) != 0) {
        std::string text = CUtility::GetReplyErrorText(m, length, static_cast<int16_t>(market), 0);
        // Whatever follows the last full stop is cut off, so "Not found. 12" is shown as "Not
        // found."; a text without one is shown whole.
        const size_t stop = text.rfind('.');
        if (stop != std::string::npos) text.resize(stop + 1);
        AfxMessageBox(text.c_str(), MB_ICONWARNING);
        return 0;
    }
    m_nMarket = market;
    const int16_t code = Le16(m + 10);
    if (code == TC_MBP_INQUIRY_REPLY) {
        if (market == kDerivatives) ApplySnapshot(m, length);
    } else if (code == TC_BCAST_ASSET_MBP) {
        for (auto& g : m_pGrids) g->SetDeferredPaint(TRUE, 200);
        const int applied = market == kDerivatives ? ApplyAssetDepth(m, length) : 0;
        // Deferred painting ends before the early return below, so a dropped broadcast cannot
        // leave the grids waiting.
        for (auto& g : m_pGrids) g->SetDeferredPaint(FALSE, 0);
        if (!applied) return 0;
    }
    for (Grid g : {kSell, kBuy})
        if (const int r = G(g).GetSelectedRow(); r >= 0) G(g).SelectRow(r);
    return 1;
}

int COTCMBP::ApplyAssetDepth(const uint8_t* m, size_t length) {
    if (length < bcast7214::kLength) return 0;
    const int32_t token = static_cast<int32_t>(wire::GetBe32(m + bcast7214::kToken));
    // Broadcasts for other assets are expected and dropped here, before the database lookup.
    if (token != m_nAssetToken) return 0;
    ldb_asset_info asset{};
    CKorvexDB* db = Db();
    if (!db || db->GetAssetInfoFromDB(token, &asset) != 0) return 0;
    StoreAndShow(m);
    return 1;
}

int COTCMBP::ApplySnapshot(const uint8_t* m, size_t length) {
    // The snapshot's token is in the PC's order; another asset's (an earlier show) is stale.
    if (length < bcast7214::kLength) return 0;
    int32_t token;
    std::memcpy(&token, m + bcast7214::kToken, 4);
    if (token != m_nAssetToken) return 0;
    StoreAndShow(m);
    return 1;
}

void COTCMBP::StoreAndShow(const uint8_t* m) {
    // The counts serve as the first row to clear, which relies on filled levels coming before
    // empty ones: with three bids, rows 3 and 4 are blanked.
    int nBuy = 0, nSell = 0;
    for (int l = 0; l < kLevels; ++l) {
        m_Buy[l] = ReadEntry(m + bcast7214::kBuyLevels + bcast7214::kLevel * static_cast<size_t>(l));
        m_Sell[l] = ReadEntry(m + bcast7214::kSellLevels + bcast7214::kLevel * static_cast<size_t>(l));
        nBuy += Empty(m_Buy[l]) ? 0 : 1;
        nSell += Empty(m_Sell[l]) ? 0 : 1;
    }
    // Unused rows are cleared here because ShowDepthRow leaves the texts alone when a level has no
    // orders. The blank price also means that a level filled again later is not marked as a
    // change.
    for (int r = nBuy; r < kLevels; ++r)
        for (int c = 0; c < 4; ++c) G(kBuy).SetCellText(r, c, "", 0);
    for (int r = nSell; r < kLevels; ++r)
        for (int c = 0; c < 4; ++c) G(kSell).SetCellText(r, c, "", 0);
    for (int i = 0; i < 2 * kLevels; ++i) ShowDepthRow(i);
}

void COTCMBP::ShowDepthRow(int i) {
    // The index alternates sides, even for sell and odd for buy: 0 is the best offer, 1 the best
    // bid, and 7 the bid at level 3.
    const int L = i / 2;
    const bool buy = i % 2 == 1;
    const ASSET_DEPTH_ENTRY& e = buy ? m_Buy[L] : m_Sell[L];
    CGridCtrl& g = G(buy ? kBuy : kSell);
    const int priceCol = buy ? 2 : 1;
    if (e.orders == 0) {
        g.SetCellColours(L, priceCol, 0);
        return;
    }
    char price[CUtility::kPriceTextSize] = {}, yield[CUtility::kPriceTextSize] = {}, qty[32], orders[16];
    if (e.price == -1) std::snprintf(price, sizeof price, "ATO");
    else CUtility::FormatPrice(static_cast<double>(e.price), price, m_nPricePrecision, kDerivatives);
    CUtility::FormatPrice(static_cast<double>(e.yield), yield, m_nPricePrecision, kDerivatives);
    // The column holds nine digits: 999999999 is still written out, 1000000000 becomes "***".
    if (e.quantity > 999999999) std::snprintf(qty, sizeof qty, "***");
    else std::snprintf(qty, sizeof qty, "%9.0f", static_cast<double>(e.quantity));
    std::snprintf(orders, sizeof orders, "%d", e.orders);
    // The old price must be read before the cell is overwritten below. The text is turned back
    // into host units, so "101.25" compares as 1012500000.
    const int64_t old = Before(g.GetCellText(L, priceCol));
    int entry = 0;
    // Better means higher for a bid and lower for an offer. A rise from 1012500000 to 1013000000
    // gives entry 2 on the buy side and entry 1 on the sell side. An unchanged price gives 0,
    // which removes an earlier mark, as does a price with nothing numeric before it.
    if (old != 0 && e.price != -1 && e.price != old) entry = (e.price > old) == buy ? 2 : 1;
    if (buy) {
        g.SetCellColours(L, priceCol, e.price == -1 ? 3 : entry);
        g.SetCellText(L, 2, price, 1);
        g.SetCellText(L, 3, yield, 1);
        g.SetCellText(L, 1, qty, 1);
        g.SetCellText(L, 0, orders, 1);
    } else {
        g.SetCellText(L, 0, yield, 1);
        // An "ATO" offer marks its background only.
        if (e.price == -1) g.SetCellBackColour(L, priceCol, 3);
        else g.SetCellColours(L, priceCol, entry);
        g.SetCellText(L, 1, price, 1);
        g.SetCellText(L, 2, qty, 1);
        g.SetCellText(L, 3, orders, 1);
    }
}

void COTCMBP::OnTimer(UINT_PTR id) {
    if (id == kAgeTimer && m_pGrids[kBuy]) {
        G(kBuy).TickHighlights();
        G(kSell).TickHighlights();
    }
    Default();
}

// ---- Framework hooks ----------------------------------------------------------------------------------

void COTCMBP::InitFrameDefaults() {
    const float Y = depth::ScreenFactorY();
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    if (CMDIChild* f = GetFrame())
        depth::SetDepthFrame(*f, RECT{0, static_cast<int>(159 * Y), width / 2 + 200, static_cast<int>(159 * Y + 155)},
                             kFrameTitle);
    m_bBuyFlag = m_bSellFlag = 1;
    m_bSavedGridLines = 0;
    m_bSavedHighlight = 1;
    m_strViewTitle = kFrameTitle;
}

void COTCMBP::OnEscape() {
    CMDIChild* f = GetFrame();
    // In this view mode Escape does nothing, and the asset stays on show.
    if (f && f->GetState().view_mode == 3) return;
    // The token is dropped before the cells are blanked, so a snapshot or broadcast still on its
    // way cannot fill them again.
    m_nAssetToken = -1;
    PublishKeys();
    for (auto& g : m_pGrids)
        if (g) g->FillCells(" ", -1, 3);
    CMDIChildView::OnEscape();
}

void COTCMBP::RestoreWindowState(const BYTE* blob, size_t length) {
    // The saved flags are unpacked first, because everything below reads them, and this happens
    // even when there are no grids yet.
    depth::UnpackTwoSideState(blob, length, SavedState());
    m_strTitle = m_strViewTitle;
    if (m_pGrids[kBuy]) {
        // On a narrow screen both title bars are shown whatever was saved.
        if (XFactor() < 1) m_bBuyFlag = m_bSellFlag = 1;
        ShowTitleBar(G(kBuy), m_bBuyFlag != 0);
        ShowTitleBar(G(kSell), m_bSellFlag != 0);
        if (m_bBuyFlag && m_bSellFlag) PlaceDepthGrids(36);
        m_bGridLines = m_bSavedGridLines;
        for (Grid g : {kBuy, kSell}) depth::ShowGridLines(G(g), m_bGridLines != 0);
        // The flag is set to the opposite of the saved value because the highlight command run
        // next is expected to flip it; the inversion and the call belong together.
        m_bHighlight = m_bSavedHighlight ? 0 : 1;
        OnMenuCommand(kCmdHighlight);
    }
    CMDIChildView::RestoreWindowState(blob, length);
    if (CMDIChild* f = GetFrame()) f->SetFocusModes(1);
}
