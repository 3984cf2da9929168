/*
 * Draws the two arrow buttons and carries what the strip windows share around their grid: counting
 * rows, setting the scroll range, saving the layout and growing the frame. A click on a button
 * goes to the parent as a WM_COMMAND, and focus given to the view passes on to the grid. In
 * display mode 1 the buttons count towards the frame's size and the saved state, and the scroll
 * bar stays hidden.
 */
#include "securities/StripGridView.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/controls/ScrollBars.h"
#include "platform/framework/WindowDCs.h"
#include "runtime/CUtility.h"
#include "securities/ChildGeometry.h"
#include "ui/CMDIChild.h"

using securities::ChildRect;
using securities::MoveChild;

BEGIN_MESSAGE_MAP(CAssetArrowButton, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CStripGridView, CMDIChildView)

BEGIN_MESSAGE_MAP(CStripGridView, CMDIChildView)
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_SAVE_USER_SETTINGS, OnSaveUserSettings)
END_MESSAGE_MAP()

BOOL CAssetArrowButton::Create(const RECT& rect, CWnd* parent, UINT id, bool up) {
    // Set before the window exists, because a paint can follow as soon as it is created visible.
    m_bUp = up;
    return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_OWNERDRAW, rect.left,
                    rect.top, rect.right - rect.left, rect.bottom - rect.top, parent->GetSafeHwnd(),
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)));
}

void CAssetArrowButton::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, 0xC0C0C0);
    // A 16 x 8 triangle, centred.
    const int w = std::min<int>(16, r.Width() - 2), h = std::min<int>(8, r.Height());
    const int left = r.left + (r.Width() - w) / 2, top = r.top + (r.Height() - h) / 2;
    for (int y = 0; y < h; ++y) {
        // Row 0 is the tip and row h - 1 the base; a button that points down takes them in
        // reverse. At 16 x 8, row 0 has a half width of 16 * 1 / 16 = 1 and row 7 one of 8, so the
        // lines run from 2 to 16 pixels.
        const int row = m_bUp ? y : h - 1 - y;
        const int half = (w * (row + 1)) / (2 * h);
        dc.FillSolidRect(CRect(left + w / 2 - half, top + y, left + w / 2 + half, top + y + 1), 0x000000);
    }
}

void CAssetArrowButton::OnLButtonUp(UINT, CPoint) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- The strip ------------------------------------------------------------------------------------

int CStripGridView::RowPitch() const { return kRowHeight + (m_nGridLines ? 1 : 0); }

int CStripGridView::ShownRowCount() const {
    if (!m_pGrid) return 0;
    int shown = 0;
    for (int r = 0; r < m_pGrid->GetRowCount(); ++r)
        if (m_pGrid->GetRowHeight(r) != -1) ++shown;
    // A grid of 25 rows with 3 hidden counts 22 here, which is above 20, so the result is 20 - 3 =
    // 17.
    if (shown > kMaxShownRows) shown = kMaxShownRows - (m_pGrid->GetRowCount() - shown);
    return shown;
}

void CStripGridView::SetScrollRange(int max, int page) {
    m_nScrollMax = max;
    m_nScrollPage = page;
    m_nScrollPos = 0;
    if (!GetSafeHwnd()) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = max;
    si.nPage = static_cast<UINT>(page);
    si.nPos = 0;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    ::EnableScrollBar(m_hWnd, SB_VERT, ESB_ENABLE_BOTH);
    // The range is kept for the full display; the short one shows no bar,
    // which setting the range would bring back beside the arrow buttons.
    if (m_nDisplayMode == 1) ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
}

void CStripGridView::SetScrollFor(int rows) {
    const int pitch = RowPitch();
    // With grid lines the pitch is 17, so 21 rows give 17 * 2 = 34; up to 20 rows give 0.
    SetScrollRange(rows > kMaxShownRows ? pitch * (rows - 19) : 0, pitch);
}

void CStripGridView::OnEscape() {
    CAppSession* s = GetAppSession();
    CWnd* frame = GetFrame();
    if (s) s->FocusNextWindow(frame ? frame : this);
}

LRESULT CStripGridView::OnSaveUserSettings(WPARAM, LPARAM) {
    // A view that is not in the window list has no number to store under, so nothing is saved and
    // 0 goes back.
    const int index = CUtility::FindWindowIndex(kKindAssetWindow, this);
    return index >= 0 ? StoreSettings(index) : 0;
}

void CStripGridView::OnSetFocus(CWnd* oldWnd) {
    CMDIChildView::OnSetFocus(oldWnd);
    if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->SetFocus();
}

// The blob is the fixed state followed by the packed column layout, row layout and title. The
// caller owns it and frees it with delete[]; on a return of 0 there is none.
uint16_t CStripGridView::SaveWindowState(BYTE** blob) {
    if (blob) *blob = nullptr;
    m_State.header_shown = m_pGrid && m_pGrid->GetHeaderHeight() > 0 ? 1 : 0;
    m_State.grid_lines = m_nGridLines;
    m_State.display_mode = m_nDisplayMode;
    if (m_nDisplayMode == 1) {
        m_State.upper_button = ChildRect(m_Up);
        m_State.lower_button = ChildRect(m_Down);
    }
    if (m_pGrid) {
        m_State.grid = ChildRect(*m_pGrid);
        m_pGrid->GetColumnLayout(m_ColumnLayout);
        m_pGrid->GetRowLayout(m_RowLayout);
    }
    const std::vector<std::string> texts = {m_ColumnLayout, m_RowLayout, m_strTitle};
    const int packed = CUtility::PackedStringsSize(texts, 3);
    const size_t size = sizeof m_State + static_cast<size_t>(packed);
    // The size goes back as 16 bits, so a larger blob is refused rather than cut.
    if (!blob || size > UINT16_MAX) return 0;
    auto* out = new BYTE[size];
    std::memcpy(out, &m_State, sizeof m_State);
    CUtility::PackStrings(texts, reinterpret_cast<char*>(out + sizeof m_State), 3, static_cast<size_t>(packed));
    *blob = out;
    return static_cast<uint16_t>(size);
}

void CStripGridView::FitFrameToGrid() {
    CMDIChild* f = GetFrame();
    if (!f || !f->GetSafeHwnd() || !GetSafeHwnd() || !m_pGrid || !m_pGrid->GetSafeHwnd()) return;
    const CRect grid = ChildRect(*m_pGrid);
    int right = grid.right;
    if (m_nDisplayMode == 1)
        for (CAssetArrowButton* b : {&m_Up, &m_Down})
            if (b->GetSafeHwnd()) right = std::max<int>(right, ChildRect(*b).right);
    CRect client;
    GetClientRect(&client);
    // The grid's left and top offsets are repeated as the right and bottom margins. A grid at
    // 2,2,216,17 with a button ending at 234 needs a client area of 234 + 2 = 236 by 17 + 2 = 19.
    const int wider = right + grid.left - client.Width();
    const int taller = grid.bottom + grid.top - client.Height();
    if (wider <= 0 && taller <= 0) return;  // a frame the dealer made larger stays so
    CRect frame = ChildRect(*f);
    frame.right += std::max(0, wider);
    frame.bottom += std::max(0, taller);
    MoveChild(*f, frame);
}
