// The market by order window: creation, binding, the framework hooks, the
// menu and its commands, the grids' notifications, colours and saved state.
#include "depth/CMBO.h"

#include <cstdio>
#include <cstring>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "depth/DepthSettings.h"
#include "depth/DepthWindow.h"
#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/CDC.h"
#include "platform/window/MessageBox.h"
#include "printing/CPrintView.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"
#include "ui/SettingsFields.h"

// Builds six grid controls inside one view and answers the keys, clicks, menu commands and
// notifications that reach them. OnCreate makes the grids, then SetupGrids gives them widths,
// titles and colours and starts the timer that ages highlights. An opener binds the window through
// the setters, where -1 in the token, book type or auction number means free; OnEscape and
// OnDestroy put -1 back. Creation, recolouring and column toggling share the colours in m_Colours
// and the scaled widths in the two width arrays. Several handlers test the buy book's pointer
// first, because messages can arrive before the grids exist.
IMPLEMENT_DYNCREATE(CMBO, CMDIChildView)

BEGIN_MESSAGE_MAP(CMBO, CDepthSideView)
    ON_WM_CREATE()
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_MBO_UPDATE, OnBookUpdate)
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

const char* const CMBO::kCaptionText = "                               Market  By  Order  as  of  ";

namespace {

// One label is the caption, which is read back as label 1, and the other is the line between the
// books.
constexpr int kLabelCount = 2;
constexpr int kLeft = 0, kRight = 2, kCentre = 6;
constexpr uint32_t kBookStyle = 0x1063E;
constexpr uint32_t kExtraStyle = 0x1000 | 0x4000 | 0x10000 | 0x20000 | 0x40000;

// The width is the unscaled one, numeric selects column type 1 in the grid, and the name is used
// as the column's tooltip.
struct Column {
    int width;
    bool numeric;
    const char* name;
};
// The twelve entries must agree with the column count given to MakeGrids and with the loop in
// SetupGrids; the index is the grid column.
constexpr Column kHeaderColumns[12] = {
    {80, false, "Book Type"},           {60, false, "Instrument"},          {100, false, "Symbol"},
    {40, false, "Series"},              {40, false, "Trading Status"},      {100, true, "Total Traded Qty"},
    {70, true, "Highest Trade Price"},  {70, true, "Lowest Trade price"},   {70, true, "Last Trade price"},
    {70, true, "Average Trade price"},  {20, false, "Net Change Indicator"}, {40, false, "Percentage Change"},
};
// The same rule holds here with eight columns. SetBookType also restores the tooltips from this
// table.
constexpr Column kAuctionColumns[8] = {
    {70, true, "Auction Number"},          {40, false, "Auction Status"},  {40, false, "Auction Initiator Type"},
    {70, true, "Auction Initiator price"}, {100, true, "Auction Initiator Qty"}, {70, true, "Auction Price"},
    {70, true, "Auction Average Price"},   {100, true, "Auction Qty"},
};
// The sell side mirrors the buy side so that the two price columns meet in the middle. Titles,
// numeric flags, widths and menu ids are all indexed by the same column number, so a reordering
// has to touch all of them.
const char* const kBuyTitles[5] = {"Trader", "Terms", "Buy Qty", "Min Fill Qty", "Buy Price"};
const char* const kSellTitles[5] = {"Sell Price", "Min Fill Qty", "Sell Qty", "Terms", "Trader"};
constexpr bool kBuyNumeric[5] = {true, false, true, true, true};
constexpr bool kSellNumeric[5] = {true, true, true, false, true};

using localdb::FieldText;
using depth::Put;
using depth::LeftTrimmed;
// Takes a control id, not a Grid index, and the two differ: 3 is the buy book as an id but the
// sell book as an index.
bool IsBook(UINT id) { return id == CMBO::kIdBuyBook || id == CMBO::kIdSellBook; }
// A grid shown on its own, whether or not its window is on the screen yet.
bool Shown(const CGridCtrl& g) { return (g.GetStyle() & WS_VISIBLE) != 0; }

}  // namespace

CMBO::CMBO()
    : CDepthSideView({.gridCount = kGridCount, .buyGrid = kBuyBook, .sellGrid = kSellBook, .firstId = kIdHeader,
                      .lastId = kIdSellTotal, .sideFlag = 0, .saved = depth::SideFlag::kGridShown, .savesTitle = true,
                      .keyResult = 0, .exportName = "MBODataExport", .exportSaysFailure = true}),
      m_Colours(MBOColours()) {
    // The range runs from 51 to 71, so it also takes in ids that OnMenuCommand has no branch for
    // and lets fall through.
    ForwardMenuCommands(kCmdConfig, kCmdHeader, [this](UINT id) { OnMenuCommand(id); });
    m_nWindowKind = kKindMBO;
    CMDIChildView::m_Labels.assign(kLabelCount, nullptr);
    const float x = XFactor();
    // The defaults are scaled once, here, and the fraction is cut off: with a factor of 0.8 a
    // width of 57 becomes 45. Later code must use these widths as they are, without scaling them
    // again.
    for (int c = 0; c < 5; ++c) {
        m_BuyWidths[c] = static_cast<int>(m_BuyWidths[c] * x);
        m_SellWidths[c] = static_cast<int>(m_SellWidths[c] * x);
    }
    ClearHeaderBlock(m_Header);
    for (const Column& c : kHeaderColumns) m_HeaderTips.emplace_back(c.name);
    for (const Column& c : kAuctionColumns) m_AuctionTips.emplace_back(c.name);
}

// ---- Binding ------------------------------------------------------------------------------------

void CMBO::SetToken(int32_t token) {
    // A window that is already bound keeps its token; a new one is accepted only after OnEscape or
    // OnDestroy has set -1 again.
    if (m_nToken == -1) m_nToken = token;
}

void CMBO::SetBookType(int16_t bookType) {
    // The tooltips follow the stored type and not the argument. If the window is bound to type 1,
    // a call with 7 changes nothing in the binding and the auction tooltips stay empty.
    if (m_nBookType == -1) m_nBookType = bookType;
    // Only the auction book names its auction strip.
    if (m_nBookType != 7)
        for (std::string& tip : m_AuctionTips) tip.clear();
    else
        for (size_t c = 0; c < m_AuctionTips.size(); ++c) m_AuctionTips[c] = kAuctionColumns[c].name;
}

void CMBO::SetAuctionNumber(int16_t auction) {
    if (m_nAuctionNumber == -1) m_nAuctionNumber = auction;
}

void CMBO::SetSelection(int32_t token, const INQ_CRITERIA_LEG& contract, int32_t byteOrderFlag) {
    // Unlike the three setters above, this one overwrites what was there on each call.
    m_nSelectionToken = token;
    m_Contract = contract;
    m_nByteOrderFlag = byteOrderFlag;
}

void CMBO::SetCaptionTime() { depth::ShowCaptionTime(*this, 1, kCaptionText); }

std::string CMBO::GetCaption() const { return depth::LabelText(*this, 1); }

void CMBO::SetTitle(const std::string& title) {
    m_strTitle = title;
    // The title is kept in the member as well, so it is not lost when the view has no frame.
    if (CMDIChild* f = GetFrame()) f->SetTitle(title.c_str());
}

// ---- Creation -----------------------------------------------------------------------------------

int CMBO::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    // The view may not be sized yet: the frame spans the screen's width.
    CRect client;
    GetClientRect(&client);
    const int L = client.left;
    // A client area of 100 pixels or less counts as not yet sized. On a screen 1920 wide R is then
    // 1908, which puts the buy book from 10 to 944 and the sell book from 964 to 1898 when L is 0.
    const int R = client.Width() > 100 ? client.right : ::GetSystemMetrics(SM_CXSCREEN) - 12;
    const int B = client.Height() > 100 ? client.bottom : 178;
    // Each entry gives the grid's index, control id, rows, columns, rectangle and style. The list
    // is not in the order of the Grid enum, so the index in each entry is what ties a grid to its
    // slot.
    MakeGrids({
                  {kHeader, kIdHeader, 1, 12, {L + 15, 19, R - 10, 34}, 1},
                  {kAuction, kIdAuction, 1, 8, {L + 110, 36, R - 110, 51}, 1},
                  {kBuyBook, kIdBuyBook, 5, 5, {L + 10, 53, R / 2 - 10, 150}, kBookStyle},
                  {kBuyTotal, kIdBuyTotal, 1, 2, {L + 100, 152, R / 2 - 10, 167}, 1},
                  {kSellBook, kIdSellBook, 5, 5, {R / 2 + 10, 53, R - 10, 150}, kBookStyle},
                  {kSellTotal, kIdSellTotal, 1, 2, {R / 2 + 10, 152, R - 80, 167}, 1},
              },
              m_Colours.text, m_Colours.background, kExtraStyle);
    // Must follow MakeGrids, because it goes through all six grids without testing for null.
    SetupGrids();
    CreateLabelCtrl(kCaptionText, 0x50000001, CRect(L + 10, 2, R - 10, 17), this, 0, m_Colours.text,
                    m_Colours.background, 1);
    // A two-pixel white line between the books.
    CreateLabelCtrl("", 0x50000000, CRect(R / 2 - 1, 53, R / 2 + 1, B - 5), this, 0, RGB(255, 255, 255),
                    RGB(255, 255, 255), 0);
    return 0;
}

void CMBO::SetupGrids() {
    CGridCtrl& header = G(kHeader);
    for (int c = 0; c < 12; ++c) {
        header.SetColumnWidth(c, Scaled(kHeaderColumns[c].width), TRUE);
        if (kHeaderColumns[c].numeric) header.SetColumnType(c, 1);
        header.SetCellAlignment(0, c, kCentre);
    }
    CGridCtrl& auction = G(kAuction);
    for (int c = 0; c < 8; ++c) {
        auction.SetColumnWidth(c, Scaled(kAuctionColumns[c].width), TRUE);
        if (kAuctionColumns[c].numeric) auction.SetColumnType(c, 1);
        auction.SetCellAlignment(0, c, kCentre);
    }
    auction.SetCellText(0, 1, " ", 0);
    for (Grid b : {kBuyBook, kSellBook}) {
        const bool buy = b == kBuyBook;
        CGridCtrl& g = G(b);
        for (int c = 0; c < 5; ++c) {
            // These widths were scaled in the constructor, so Scaled is not applied here as it is
            // for the strips.
            g.SetColumnWidth(c, buy ? m_BuyWidths[c] : m_SellWidths[c], TRUE);
            g.SetColumnTitle(c, buy ? kBuyTitles[c] : kSellTitles[c]);
            if (buy ? kBuyNumeric[c] : kSellNumeric[c]) g.SetColumnType(c, 1);
        }
        // Centres the three figure columns in each row: 2 to 4 on the buy side (quantity, minimum
        // fill, price) and 0 to 2 on the sell side, where the order is reversed.
        const int first = buy ? 2 : 0;
        for (int r = 0; r < kBookRows; ++r)
            for (int c = first; c < first + 3; ++c) g.SetCellAlignment(r, c, kCentre);
        const int trader = buy ? 0 : 4, terms = buy ? 1 : 3;
        g.SetCellAlignment(0, trader, kCentre);
        g.SetCellAlignment(2, terms, kCentre);
        g.SetCellAlignment(4, terms, kCentre);
        g.SetSelTextColour(m_Colours.selected_text);
        g.SetSelBackColour(m_Colours.selected_back);
    }
    // The total strips mirror each other too: the buy figure is in column 0 with its label to the
    // right, the sell label in column 0 with its figure to the right, so both labels lie towards
    // the middle.
    G(kBuyTotal).SetColumnWidth(0, Scaled(130), TRUE);
    G(kBuyTotal).SetColumnType(0, 1);
    G(kBuyTotal).SetCellAlignment(0, 0, kCentre);
    G(kBuyTotal).SetColumnWidth(1, Scaled(150), TRUE);
    G(kBuyTotal).SetCellText(0, 1, "Total Buy", 0);
    G(kBuyTotal).SetCellAlignment(0, 1, kLeft);
    G(kSellTotal).SetColumnWidth(0, Scaled(150), TRUE);
    G(kSellTotal).SetCellText(0, 0, "Total Sell", 0);
    G(kSellTotal).SetCellAlignment(0, 0, kRight);
    G(kSellTotal).SetColumnWidth(1, Scaled(130), TRUE);
    G(kSellTotal).SetColumnType(1, 1);
    G(kSellTotal).SetCellAlignment(0, 1, kCentre);
    for (auto& g : m_pGrids) {
        g->SetHorzLineWidth(1);
        g->SetVertLineWidth(1);
        // The count is in timer ticks. At one tick every 1500 ms, 5 ticks come to about 7.5
        // seconds.
        g->SetHighlightTicks(kHighlightTicks);
    }
    // The book grids start without lines (the display state's default).
    for (Grid b : {kBuyBook, kSellBook}) depth::ShowGridLines(G(b), false);
    ApplyPalettes();
    // A failed timer is reported but does not stop creation; the window then works without its
    // highlights being aged.
    if (!SetTimer(kAgeTimer, kAgePeriodMs, nullptr)) AfxMessageBox("Couldn't initialize update timer!", MB_OK);
}

// Hands each grid the normal, down and up colours together with the highlight switch, so it has to
// run again whenever the switch or one of these colours changes. Empty slots are skipped.
void CMBO::ApplyPalettes() {
    const bool on = m_bHighlight != 0;
    for (auto& g : m_pGrids) {
        if (!g) continue;
        depth::ApplyChangePalette(*g, {m_Colours.text, m_Colours.background, m_Colours.down_text, m_Colours.down_back,
                                       m_Colours.up_text, m_Colours.up_back},
                                  on, depth::PaletteOff::kNormal);
    }
}

void CMBO::OnDestroy() {
    // The timer goes first so that no further tick is asked for while the grids are being torn
    // down.
    KillTimer(kAgeTimer);
    m_nToken = -1;
    m_nBookType = -1;
    m_nAuctionNumber = -1;
    // Only the window handles are destroyed here; the grid objects stay in their slots, so a
    // non-null pointer does not prove that a grid still has a window.
    for (auto& g : m_pGrids)
        if (g && g->m_hWnd) g->DestroyWindow();
    CMDIChildView::OnDestroy();
}

// ---- Timer, paint, keys, mouse ------------------------------------------------------------------

void CMBO::OnTimer(UINT_PTR id) {
    if (id == kAgeTimer)
        for (auto& g : m_pGrids)
            if (g) g->TickHighlights();
    // Every timer message is passed on to the default handling, including ticks of kAgeTimer.
    Default();
}

void CMBO::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CMDIChildView::OnKeyDown(key, repeat, flags);
    // Down moves the keyboard from the view into the first row of the buy book. From there Tab and
    // Escape arrive through OnGridNotify.
    if (key == VK_DOWN && m_pGrids[kBuyBook]) {
        G(kBuyBook).SelectRow(0);
        G(kBuyBook).SetFocus();
    }
}

void CMBO::OnLButtonDown(UINT flags, CPoint pt) {
    CDepthSideView::OnLButtonDown(flags, pt);
    if (m_pGrids[kBuyBook]) m_HeaderTips[2].clear();
}

LRESULT CMBO::OnColoursChanged(WPARAM, LPARAM) {
    if (!m_pGrids[kBuyBook]) return 1;
    // The plain and selection colours are set first, then the change palettes if highlighting is
    // on, and the repaint comes last so that it shows both.
    RecolourGrids(m_Colours.text, m_Colours.background, m_Colours.selected_text, m_Colours.selected_back);
    if (m_bHighlight) ApplyPalettes();
    RepaintAll();
    return 1;
}

// ---- Menu and commands --------------------------------------------------------------------------

const depth::MENU_SPEC& CMBO::MenuSpec() {
    // Built on the first call and shared by all windows of this class, so nothing that belongs to
    // one window may go into it. The ids 59 to 68 must stay consecutive and in column order, since
    // OnMenuCommand turns them into column numbers by subtraction.
    static const depth::MENU_SPEC spec = [] {
        // The only depth menu without the colour settings.
        depth::MENU_SPEC s = depth::StandardMenuSpec<CMBO>(
            {{59, "&Buy Trader Ids"},    {60, "&Buy Order Sp. Terms"}, {61, "&Buy Order Qty"},
             {62, "&Buy Min Fill Qty"},  {63, "&Buy Order Price"},     {64, "&Sell Order Price"},
             {65, "&Sell Min Fill Qty"}, {66, "&Sell Order Qty"},      {67, "&Sell Order Sp. Terms"},
             {68, "&Sell Trader Ids"}});
        s.configId = 0;
        return s;
    }();
    return spec;
}

depth::MENU_STATE CMBO::MenuState() const { return SideMenuState(5, false); }

void CMBO::ShowPopupMenu() { depth::TrackMenu(this, MenuSpec(), MenuState()); }

void CMBO::PlaceBookGrids(int top) {
    depth::PlaceSideBySide(*this, G(kBuyBook), G(kSellBook), top, 150, 10);
}

void CMBO::OnMenuCommand(UINT id) {
    if (!m_pGrids[kBuyBook]) return;
    if (id == kCmdConfig) {  // not on the menu, but the command still opens the colours
        depth::RunColourConfig(kKindMBO, this);
        return;
    }
    std::vector<CGridCtrl*> all;
    for (auto& g : m_pGrids) all.push_back(g.get());
    // Commands common to the depth windows are tried first and end here when handled; only the
    // toggles particular to this window go on.
    if (RunSharedCommand(id, MenuSpec(), kKindMBO, {{&G(kBuyBook), &G(kSellBook)}, all, all})) return;
    if (id == kCmdHeader) {
        // Both books count as shown only if neither is hidden. If just one is visible, the command
        // shows both, so the pair is level again after one use.
        const bool both = Shown(G(kBuyBook)) && Shown(G(kSellBook));
        PlaceBookGrids(both ? 68 : 53);
        G(kBuyBook).ShowWindow(both ? SW_HIDE : SW_SHOW);
        G(kSellBook).ShowWindow(both ? SW_HIDE : SW_SHOW);
    } else if (id >= kCmdBuyColumn0 && id < kCmdSellColumn0) {
        // The id gives the column: 61 is 61 - 59 = 2, the buy quantity, and 66 is 66 - 64 = 2, the
        // sell quantity. The range tests keep the index within 0 to 4 for the width arrays.
        depth::ToggleColumn(G(kBuyBook), static_cast<int>(id - kCmdBuyColumn0), m_BuyWidths[id - kCmdBuyColumn0]);
    } else if (id >= kCmdSellColumn0 && id <= kCmdSellColumn4) {
        depth::ToggleColumn(G(kSellBook), static_cast<int>(id - kCmdSellColumn0), m_SellWidths[id - kCmdSellColumn0]);
    }
}

// ---- Notifications ------------------------------------------------------------------------------

int CMBO::OnGridNotify(UINT id, const CTRL_NOTIFY* n) {
    const UINT code = n->hdr.code;
    const int key = static_cast<int>(n->y);
    BeforeGridNotify(code);
    if (code == CGridCtrl::kCodeColumnToggle) {
        const int col = n->flag;
        // The column comes from the notification, so it is checked before it indexes the width
        // arrays. Toggles from the other four grids are ignored.
        if (IsBook(id) && col >= 0 && col < 5) {
            const bool buy = id == kIdBuyBook;
            depth::ToggleColumn(G(buy ? kBuyBook : kSellBook), col, buy ? m_BuyWidths[col] : m_SellWidths[col]);
        }
        return 0;
    }
    if (code == 13) return 0;
    // Grids can notify while they are still being created or after the view's window has gone; the
    // code below needs both books.
    if (!m_pGrids[kBuyBook] || !m_hWnd) return 0;
    CGridCtrl& buy = G(kBuyBook);
    CGridCtrl& sell = G(kSellBook);
    const bool click = IsClick(code);
    if (IsBook(id)) {
        CGridCtrl& self = id == kIdBuyBook ? buy : sell;
        CGridCtrl& other = id == kIdBuyBook ? sell : buy;
        // Only one book may hold a selection, so a click in one clears the other's by selecting
        // row -1.
        if (click) {
            SetFocusReturn(2);
            other.SelectRow(-1);
            self.SetFocus();
        } else if (code == CGridCtrl::kCodeKeyDown && key == static_cast<int>(VK_TAB)) {
            self.SelectRow(-1);
            other.SelectRow(0);
            other.SetFocus();
        } else if (code == CGridCtrl::kCodeKeyDown && key == static_cast<int>(VK_ESCAPE)) {
            self.SelectRow(-1);
            SetFocus();
        }
        return 0;
    }
    if (code == CGridCtrl::kCodeKeyDown && key == static_cast<int>(VK_ESCAPE)) OnEscape();
    else SetFocusReturn(2);
    return 0;
}

// ---- Framework hooks ----------------------------------------------------------------------------

int CMBO::GetSelection(OT_INIT_INFO* info) {
    if (!info || !m_pGrids[kBuyBook]) return 0;
    depth::PutContract(*info, m_Contract);
    info->source = kSelectionSource;
    std::string price, quantity;
    // The figures come from the opposite book's top row: side 1 reads the sell book, price in
    // column 0 and quantity in column 2; side 2 reads the buy book, price in column 4 and quantity
    // in column 2. Any other side yields two empty strings, and the call still returns 1.
    if (info->side == 1) {
        price = LeftTrimmed(G(kSellBook).GetCellText(0, 0));
        quantity = LeftTrimmed(G(kSellBook).GetCellText(0, 2));
    } else if (info->side == 2) {
        price = LeftTrimmed(G(kBuyBook).GetCellText(0, 4));
        quantity = LeftTrimmed(G(kBuyBook).GetCellText(0, 2));
    }
    Put(info->price, price);
    Put(info->quantity, quantity);
    return 1;
}

void CMBO::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    const float V = depth::ScreenFactorY();
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int top = static_cast<int>(100 * V);
    // The height is a fixed 208 and only the top is scaled: a factor of 1.5 gives a frame from 150
    // to 358.
    if (f) depth::SetDepthFrame(*f, RECT{0, top, width, top + 208}, "Market By Order");
    m_bBuyFlag = m_bSellFlag = 0;
    m_bSavedGridLines = 0;
    m_bSavedHighlight = 1;
    if (XFactor() < 1) m_bBuyFlag = m_bSellFlag = 1;
    // Pairs of column and width. They repeat the unscaled defaults of m_BuyWidths and m_SellWidths
    // in the header, so a change there belongs here too.
    m_strBuyLayout = "0:60,1:57,2:90,3:90,4:80";
    m_strSellLayout = "0:80,1:90,2:90,3:57,4:60";
    m_strViewTitle = "Market By Order";
}

void CMBO::OnEscape() {
    CMDIChild* f = GetFrame();
    // In this view mode Escape does nothing at all, and the window keeps its binding and its
    // contents.
    if (f && f->GetState().view_mode == 3) return;
    // The bindings must return to -1, or the setters would hold on to the old contract when the
    // window is used again. Book and cells are blanked as well so that the next contract does not
    // open on old figures.
    m_nToken = -1;
    m_nBookType = -1;
    m_nAuctionNumber = -1;
    ClearBook();
    for (auto& g : m_pGrids)
        if (g) g->FillCells(" ", -1, 3);
    CMDIChildView::OnEscape();
}

void CMBO::ShowSavedSides() {
    G(kBuyBook).ShowWindow(m_bBuyFlag ? SW_SHOW : SW_HIDE);
    G(kSellBook).ShowWindow(m_bSellFlag ? SW_SHOW : SW_HIDE);
}

int CMBO::StoreSettings(int number) { return StoreSideSettings("MBO", number); }
