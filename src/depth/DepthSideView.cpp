/*
 * Does what windows with a buy grid beside a sell grid have in common: making the grids, saving
 * and restoring their display state, and answering menu commands, notifications, mouse buttons and
 * painting. A derived window supplies report lines, palettes, the popup menu and its own grid
 * handling through virtual methods. MakeGrids has to fill the side slots before the selection,
 * recolouring and repainting code runs, while restoring skips the grids when there is no buy side.
 * The live grid-line and highlight flags are kept apart from their saved copies, which SavedState
 * hands out together with the layouts and title.
 */
#include "depth/DepthSideView.h"

#include "common/CtrlNotify.h"
#include "depth/DepthReport.h"
#include "depth/DepthSettings.h"
#include "depth/DepthWindow.h"
#include "platform/display/Clipboard.h"
#include "printing/CPrintView.h"
#include "ui/ListExport.h"
#include "ui/SettingsFields.h"
#include "ui/UiServices.h"
#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/CDC.h"
#include "ui/CGridCtrl.h"

BEGIN_MESSAGE_MAP(CDepthSideView, CMDIChildView)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDepthSideView::CDepthSideView(const SIDE_STYLE& style)
    : m_Style(style), m_pGrids(static_cast<size_t>(style.gridCount)), m_bBuyFlag(style.sideFlag),
      m_bSellFlag(style.sideFlag) {}

CDepthSideView::~CDepthSideView() {
    // The brush is a raw pointer owned by the view; the grids are released by m_pGrids itself
    // after this body.
    delete m_pCtlBrush;
    m_pCtlBrush = nullptr;
}

const uint32_t CDepthSideView::kClickAndKeyBits = CGridCtrl::kNotifyLDown | CGridCtrl::kNotifyRDown |
                                                  CGridCtrl::kNotifyLDbl | CGridCtrl::kNotifyRDbl |
                                                  CGridCtrl::kNotifyKeyDown;

void CDepthSideView::MakeGrids(std::initializer_list<GRID_SPEC> specs, COLORREF text, COLORREF back, uint32_t bits) {
    CFont* font = ui::Services().GetAppFont(3);
    for (const GRID_SPEC& s : specs) {
        auto grid = std::make_unique<CGridCtrl>(s.rect, this, s.id, 0x50010000, s.rows, s.cols, font, text, back, text,
                                                back, "", s.style);
        grid->SetStyleBit(bits, TRUE);
        // The slot number must be below the style's gridCount, which sized the vector in the
        // constructor. A grid already in the slot is destroyed.
        m_pGrids[s.grid] = std::move(grid);
    }
}

CGridCtrl* CDepthSideView::GridOfId(UINT id) const {
    // Empty slots and grids without a window are passed over before an id is asked for.
    for (const auto& g : m_pGrids)
        if (g && g->m_hWnd && static_cast<UINT>(g->GetDlgCtrlID()) == id) return g.get();
    return nullptr;
}

bool CDepthSideView::FromOwnGrid(UINT id, HWND) const {
    return id >= m_Style.firstId && id <= m_Style.lastId && GridOfId(id);
}

float CDepthSideView::XFactor() const { return depth::ScreenFactorX(); }

// The fraction is dropped: a width of 55 at a factor of 0.75 gives 41.
int CDepthSideView::Scaled(int width) const { return static_cast<int>(width * XFactor()); }

int CDepthSideView::GetWindowKind() { return depth::NumberedKind(m_nWindowKind); }

uint16_t CDepthSideView::SaveWindowState(BYTE** blob) {
    if (!blob) return 0;
    *blob = nullptr;
    depth::ReadTwoSideState(BuySide(), SellSide(), m_Style.saved, m_bGridLines, m_bHighlight, SavedState());
    // The title is put in before packing so that the blob carries it; an empty title leaves the
    // view title as it was.
    if (m_Style.savesTitle && !m_strTitle.empty()) m_strViewTitle = m_strTitle;
    return depth::PackTwoSideState(SavedState(), blob);
}

int CDepthSideView::StoreSideSettings(const char* name, int number) {
    // Without a frame nothing is stored, yet the answer is 1, the same as after a successful
    // write.
    if (!GetFrame()) return 1;
    CGridCtrl* buy = BuySide();
    CGridCtrl* sell = SellSide();
    // A side that has not been made counts as not shown.
    auto shown = [this](CGridCtrl* g) {
        if (!g) return false;
        return m_Style.saved == depth::SideFlag::kTitleBarShown ? depth::TitleBarShown(*g)
                                                                 : (g->GetStyle() & WS_VISIBLE) != 0;
    };
    return depth::WriteWindowSettings(name, number,
                                      depth::TwoSideSettingsText(*this, shown(buy), shown(sell), ui::ColumnLayoutText(buy),
                                                                 ui::ColumnLayoutText(sell), m_bGridLines, m_bHighlight));
}

void CDepthSideView::RestoreWindowState(const BYTE* blob, size_t length) {
    if (depth::UnpackTwoSideState(blob, length, SavedState()) > 2) m_strTitle = m_strViewTitle;
    if (CGridCtrl* buy = BuySide()) {
        CGridCtrl* sell = SellSide();
        // On a screen scaled below 1 both flags become 1 whatever was saved, which has to happen
        // before ShowSavedSides uses them.
        if (XFactor() < 1) m_bBuyFlag = m_bSellFlag = 1;
        ShowSavedSides();
        // An empty layout text leaves the grid's columns as they are.
        if (!m_strBuyLayout.empty()) buy->ApplyColumnLayout(m_strBuyLayout);
        if (!m_strSellLayout.empty()) sell->ApplyColumnLayout(m_strSellLayout);
        m_bGridLines = m_bSavedGridLines;
        for (CGridCtrl* g : {buy, sell}) depth::ShowGridLines(*g, m_bGridLines != 0);
        // The highlight command flips the flag, so the opposite of the saved value is set first: a
        // saved 1 becomes 0 here and is 1 again once RunSharedCommand has flipped it. Going
        // through the command also applies the palettes and repaints.
        m_bHighlight = m_bSavedHighlight ? 0 : 1;
        OnMenuCommand(kHighlightCommand);
    }
    CMDIChildView::RestoreWindowState(blob, length);
    SetFocusReturn(1);
}

BOOL CDepthSideView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // The codes of Windows' common controls are negative numbers in an unsigned field, so they
    // come out above this limit and go to the base class. Smaller codes are read as a CTRL_NOTIFY,
    // so this test must come before its fields are used.
    if (!hdr || hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    const UINT id = static_cast<UINT>(wParam);
    if (FromOwnGrid(id, hdr->hwndFrom)) {
        const int r = OnGridNotify(id, n);
        if (result) *result = r;
        return TRUE;
    }
    depth::OnViewKey(*this, hdr->code, BuySide(), SellSide());
    if (result) *result = m_Style.keyResult;
    return TRUE;
}

void CDepthSideView::PrintReport() {
    CPrintView* pv = GetPrintView();
    // Returning here leaves the lines the print view already holds untouched.
    if (!pv || pv->IsPrinting()) return;
    pv->m_lines = PrintLines();
}

void CDepthSideView::CopyToClipboard() { platform::display::SetClipboardText(depth::JoinCrLf(CopyLines()), m_hWnd); }

void CDepthSideView::ExportData() {
    depth::ExportThroughDialog(m_Style.exportName, m_Style.exportSaysFailure,
                               [this](const std::string& path) { return WriteExport(path); });
}

bool CDepthSideView::WriteExport(const std::string& path) {
    return ui::WriteLines(path, ExportLines(path), ui::LineEnd::kCrLf);
}

// Both grids must have been made, as they are dereferenced at once. An id that belongs to neither
// side still moves the selection with up and down, but not with left and right.
int CDepthSideView::MoveDepthSelection(UINT id, int key) {
    CGridCtrl& buy = *BuySide();
    CGridCtrl& sell = *SellSide();
    depth::MoveSideSelection(buy, sell, id == static_cast<UINT>(buy.GetDlgCtrlID()),
                             id == static_cast<UINT>(sell.GetDlgCtrlID()), key);
    return 0;
}

void CDepthSideView::ClearSideSelection() {
    // The buy side stands for both: once it is made, the sell side is taken to be made too.
    if (!BuySide()) return;
    BuySide()->SelectRow(-1);
    SellSide()->SelectRow(-1);
}

void CDepthSideView::OnLButtonDown(UINT flags, CPoint pt) {
    CMDIChildView::OnLButtonDown(flags, pt);
    ClearSideSelection();
}

void CDepthSideView::OnRButtonDown(UINT, CPoint) {
    ShowPopupMenu();
    Default();
    ClearSideSelection();
    SetFocusReturn(2);
    SetFocus();
}

void CDepthSideView::OnPaint() {
    CPaintDC dc(this);
    depth::PaintBackground(*this, dc, BackColour());
}

HBRUSH CDepthSideView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    // A null brush means the shared colouring did not take this control, and the base class
    // answers instead.
    if (HBRUSH b = depth::StaticColours(dc, wnd, ctlColor, m_pCtlBrush, TextColour(), BackColour())) return b;
    return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
}

bool CDepthSideView::RunSharedCommand(UINT id, const depth::MENU_SPEC& spec, int colourKind, const SIDE_GRIDS& grids) {
    // Turning 0 away first keeps a zero id in spec from matching.
    if (id == 0) return false;
    if (id == spec.configId) {
        depth::RunColourConfig(colourKind, this);
    } else if (id == spec.gridLinesId) {
        m_bGridLines = m_bGridLines ? 0 : 1;
        // The grids all follow the one flag rather than flipping their own state, so they cannot
        // drift apart.
        for (CGridCtrl* g : grids.lined) depth::ShowGridLines(*g, m_bGridLines != 0);
    } else if (id == spec.exportId) {
        for (CGridCtrl* g : grids.cleared) g->SelectRange(-1, -1, -1, -1);
        ExportData();
    } else if (id == spec.copyId) {
        CopyToClipboard();
    } else if (id == spec.captionId) {
        RelayoutCaption(0);
    } else if (id == spec.previewId || id == spec.printId) {
        // The lines are handed over before the print view is called up; the argument below is true
        // only for a preview.
        PrintReport();
        depth::SendToPrintView(id == spec.previewId);
    } else if (id == spec.highlightId) {
        m_bHighlight = m_bHighlight ? 0 : 1;
        // The palettes are applied after the flag has turned and before the repaint, so the grids
        // are drawn in the new state.
        ApplyPalettes();
        for (CGridCtrl* g : grids.repainted) g->Invalidate();
    } else {
        return false;
    }
    return true;
}

depth::MENU_STATE CDepthSideView::SideMenuState(int columnsPerSide, bool titleBars) const {
    depth::MENU_STATE st = depth::CommonMenuState(*this, m_bHighlight != 0, m_bGridLines != 0);
    CGridCtrl* buy = BuySide();
    CGridCtrl* sell = SellSide();
    // Before the grids are made only the common part is filled in and no column entries are added.
    if (!buy) return st;
    auto shown = [titleBars](CGridCtrl& g) {
        return titleBars ? depth::TitleBarShown(g) : (g.GetStyle() & WS_VISIBLE) != 0;
    };
    st.header = shown(*buy) || shown(*sell);
    // The buy columns come first, then the sell columns: with three per side, k = 4 is the sell
    // grid's column 1. A width of 0 means the column is hidden.
    for (int k = 0; k < 2 * columnsPerSide; ++k)
        st.columnShown.push_back((k < columnsPerSide ? buy : sell)->GetColumnWidth(k % columnsPerSide) != 0);
    return st;
}

void CDepthSideView::RecolourGrids(COLORREF text, COLORREF back, COLORREF selectedText, COLORREF selectedBack) {
    for (auto& g : m_pGrids) {
        g->SetDefaultTextColour(text);
        g->SetDefaultBackColour(back);
        g->SetPaletteEntry(text, back, 0);
    }
    // Only the two sides get selection colours; other grids the window owns keep theirs.
    for (CGridCtrl* g : {BuySide(), SellSide()}) {
        g->SetSelTextColour(selectedText);
        g->SetSelBackColour(selectedBack);
    }
}

void CDepthSideView::RepaintAll() {
    for (auto& g : m_pGrids) g->Invalidate();
    Invalidate();
    // Invalidate only marks areas for painting; this has the window's pending paint handled now
    // instead of when its queue runs empty.
    UpdateWindow();
}

bool CDepthSideView::IsClick(UINT code) {
    return code == CGridCtrl::kCodeLDown || code == CGridCtrl::kCodeRDown || code == CGridCtrl::kCodeLDbl ||
           code == CGridCtrl::kCodeRDbl;
}

void CDepthSideView::BeforeGridNotify(UINT code) {
    if (code == CGridCtrl::kCodeRDown) {
        ShowPopupMenu();
        SetFocusReturn(2);
        SetFocus();
    }
    if (code == CGridCtrl::kCodeLDown) SetFocusFlag(0);
}

namespace depth {

namespace {
bool Filled(const CGridCtrl& g, int row) {
    // Starting from 0 makes a cell that supplies no number count as unfilled.
    int32_t v = 0;
    g.GetCellInt(row, 0, v);
    return v != 0;
}
}  // namespace

int LastFilledRow(const CGridCtrl& grid) {
    int last = -1;
    // The scan stops at the first gap: with rows 0, 1 and 3 filled the answer is 1.
    for (int r = 0; r < grid.GetRowCount() && Filled(grid, r); ++r) last = r;
    return last;
}

// The moved flag says that the target row is already chosen, which keeps the later crossing tests
// and the single step from acting on it again. Down from the buy side's last row lands on sell row
// 0; if that is also the sell side's last row, the flag alone stops the next test from sending the
// selection straight back.
void MoveSideSelection(CGridCtrl& buy, CGridCtrl& sell, bool fromBuy, bool fromSell, int key) {
    const int lastBuy = LastFilledRow(buy), lastSell = LastFilledRow(sell);
    if (key == static_cast<int>(VK_LEFT) || key == static_cast<int>(VK_RIGHT)) {
        const bool left = key == static_cast<int>(VK_LEFT);
        // Left works only from the sell side and right only from the buy side, and only when the
        // other side has a filled first row.
        if (left ? fromSell && lastBuy != -1 : fromBuy && lastSell != -1) {
            CGridCtrl& to = left ? buy : sell;
            to.SelectRow(0);
            (left ? sell : buy).SelectRow(-1);
            to.SetFocus();
        }
        return;
    }
    if (key != static_cast<int>(VK_UP) && key != static_cast<int>(VK_DOWN)) return;
    const bool down = key == static_cast<int>(VK_DOWN);
    CGridCtrl* g = &buy;
    int r = buy.GetSelectedRow();
    bool moved = false;
    // The sell side is asked only when the buy side has no selection, so the buy side wins if both
    // have one.
    if (r < 0) {
        g = &sell;
        r = sell.GetSelectedRow();
        moved = r == -1;
    }
    // Up from the sell side's first row goes to the buy side's last.
    if (g == &sell && !moved && r == 0 && !down) {
        // With nothing to cross to, the selection stays where it is.
        if (lastBuy == -1) return;
        sell.SelectRow(-1);
        g = &buy;
        r = lastBuy;
        moved = true;
    }
    // Past either end of the buy side goes to the sell side's first row.
    if (g == &buy && !moved && ((r == lastBuy && down) || (r == 0 && !down))) {
        if (lastSell == -1) return;
        buy.SelectRow(-1);
        g = &sell;
        r = 0;
        moved = true;
    }
    if (r < 0) {
        g = &buy;
        buy.SelectRow(0);
        r = 0;
        moved = true;
    }
    // Down from the sell side's last row goes to the buy side's first.
    if (g == &sell && !moved && r == lastSell && down) {
        if (lastBuy == -1) return;
        sell.SelectRow(-1);
        g = &buy;
        r = 0;
        moved = true;
    }
    if (!moved) {
        // The step is bounded by the grid's row count, not by its filled rows. A selection left at
        // row 3 when the last filled row is 1 steps down to 4, and the test below then turns that
        // row down.
        if (down && r < g->GetRowCount() - 1) ++r;
        else if (!down && r > 0) --r;
    }
    if (!Filled(*g, r)) return;
    g->SelectRow(r);
    if (moved) (g == &buy ? sell : buy).SelectRow(-1);
    g->SetFocus();
}

}  // namespace depth
