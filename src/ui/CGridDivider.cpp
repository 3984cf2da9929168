#include "ui/CGridDivider.h"

#include "platform/display/Keys.h"
#include "ui/CGridCtrl.h"

void CGridDivider::Attach(CGridCtrl* grid, int leftFirst, int leftLast, int rightFirst, int rightLast) {
    m_pGrid = grid;
    m_nLeftFirst = leftFirst;
    m_nLeftLast = leftLast;
    m_nRightFirst = rightFirst;
    m_nRightLast = rightLast;
    m_nSide = 1;
    m_nLeftRow = m_nRightRow = 0;
    if (m_pGrid) m_pGrid->SetColumnBand(leftFirst, leftLast);
}

void CGridDivider::Select(int side, int row, int scroll) {
    if (!m_pGrid) return;
    if (side == 0) {
        m_pGrid->SelectRow(-1, 0, -1, -1);
        m_nSide = 0;
        return;
    }
    const int first = side == 1 ? m_nLeftFirst : m_nRightFirst;
    const int last = side == 1 ? m_nLeftLast : m_nRightLast;
    m_pGrid->SelectRow(row, scroll, first, last);
    m_nSide = side;
    m_nLeftRow = m_nRightRow = row;
}

void CGridDivider::Reselect(int side) { Select(side, side == 2 ? m_nRightRow : m_nLeftRow, 1); }

void CGridDivider::Reset() {
    m_nSide = 1;
    m_nLeftRow = m_nRightRow = 0;
    Select(1, 0, 1);
}

void CGridDivider::SelectFirstRow() {
    if (!m_pGrid || m_pGrid->GetRowCount() == 0) return;
    Select(m_nSide, 0, 1);
}

void CGridDivider::SelectLastRow() {
    if (!m_pGrid || m_pGrid->GetRowCount() == 0) return;
    Select(m_nSide, m_pGrid->GetRowCount() - 1, 1);
    m_pGrid->Invalidate();
}

int CGridDivider::IsValidRow(int row) const { return m_pGrid && row >= 0 && row < m_pGrid->GetRowCount() ? 1 : 0; }

void CGridDivider::SetFocus() {
    if (m_nSide == 0) m_nSide = 1;
    Reselect(m_nSide);
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->SetFocus();
}

void CGridDivider::OnGridClick(const CTRL_NOTIFY* n, int* handled, int* action) {
    if (handled) *handled = 0;
    if (action) *action = 0;
    if (!n || !IsValidRow(n->value)) return;
    const int col = n->flag;
    if (col >= m_nLeftFirst && col <= m_nLeftLast) Select(1, n->value, 1);
    else if (col >= m_nRightFirst && col <= m_nRightLast) Select(2, n->value, 1);
}

void CGridDivider::OnGridKey(const CTRL_NOTIFY* n, int* handled, int* action) {
    if (handled) *handled = 1;
    if (action) *action = kNone;
    if (!n || !m_pGrid) return;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    auto set = [&](int a) {
        if (action) *action = a;
    };
    switch (static_cast<UINT>(n->y)) {
        case VK_TAB:
            if (m_nSide == 1) {
                if (!shift) {
                    Select(2, m_nLeftRow, 1);
                } else {
                    Select(0, -1, 0);
                    set(kFocusPrev);
                }
            } else if (m_nSide == 2) {
                if (!shift) {
                    Select(0, -1, 0);
                    set(kFocusNext);
                } else {
                    Select(1, m_nRightRow, 1);
                }
            }
            break;
        case VK_UP:
            if (m_nSide == 0) Reselect(1);
            else if ((m_nSide == 1 ? m_nLeftRow : m_nRightRow) > 0) {
                --m_nLeftRow;
                --m_nRightRow;
            }
            break;
        case VK_DOWN:
            if (m_nSide == 0) Reselect(1);
            else if ((m_nSide == 1 ? m_nLeftRow : m_nRightRow) < m_pGrid->GetRowCount() - 1) {
                ++m_nLeftRow;
                ++m_nRightRow;
            }
            break;
        case VK_ESCAPE: set(kEscape); break;
        case VK_HOME: set(kHome); break;
        case VK_END: set(kEnd); break;
        case VK_PRIOR: set(kPageUp); break;
        case VK_NEXT: set(kPageDown); break;
        default: break;
    }
}
