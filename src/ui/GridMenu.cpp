// The grid's column menu, sorting by a column (with groups and the market
// watch's question), unfreezing and the guards that keep frozen columns in place.
#include <algorithm>
#include <cstdio>

#include "platform/controls/ScrollBars.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "ui/CGridCtrl.h"

std::vector<CGridCtrl::MenuItem> CGridCtrl::BuildColumnMenu() const {
    std::vector<MenuItem> items;
    // Listing stops at 20 columns, which keeps their ids at 50 to 69, clear of 70 to 72 below.
    const int shown = std::min(m_nCols, 20);
    for (int i = 0; i < shown; ++i) {
        char prefix[16];
        // Positions 0 to 8 get the access keys 1 to 9 and position 9 gets 0; from 10 on, i + 55 is
        // a letter, as 10 + 55 = 65 is 'A'.
        if (i <= 8) std::snprintf(prefix, sizeof prefix, "&%d   ", i + 1);
        else if (i == 9) std::snprintf(prefix, sizeof prefix, "1&0 ");
        else std::snprintf(prefix, sizeof prefix, "&%c   ", i + 55);
        const int c = ColAt(i);
        items.push_back(MenuItem{50u + static_cast<UINT>(i), prefix + GetColumnTitle(c), Width(c) > 0});
    }
    if (m_nMenuSwitch) items.push_back(MenuItem{70, "Si&ze Columns to Fit Data", false});
    items.push_back(MenuItem{71, shown == m_nCols ? "Customize..." : "&More...", false});
    if (m_nMenuOption) items.push_back(MenuItem{72, IsFrozen() ? "Unfreeze Column..." : "Freeze Column...", false});
    return items;
}

void CGridCtrl::ShowColumnMenu() {
    if (!m_hWnd) return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (const MenuItem& it : BuildColumnMenu())
        menu.AppendMenu(MF_STRING | (it.checked ? MF_CHECKED : 0), it.id, it.label.c_str());
    POINT pt{};
    ::GetCursorPos(&pt);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

bool CGridCtrl::AskSort(int col) {
    char text[512];
    std::snprintf(text, sizeof text, "Do you want to sort the Marketwatch on %s column ?", GetColumnTitle(col).c_str());
    return ::MessageBox(m_hWnd, text, nullptr, MB_ICONWARNING | MB_YESNO) == IDYES;
}

// A group is a run of rows, in shown order, whose cells in the sort column have text; an empty
// cell there ends it. With texts at positions 1 to 3 and 5 to 6, the ranges 1..3 and 5..6 are
// sorted apart.
void CGridCtrl::SortGroups(bool selectedOnly) {
    std::string scratch;
    auto empty = [&](int p) { return TextOf(RowAt(p), m_nSortCol, scratch).empty(); };
    auto groupEnd = [&](int start) {
        int e = start;
        while (e + 1 < m_nRows && !empty(e + 1)) ++e;
        return e;
    };
    if (selectedOnly) {
        const int sp = GetRowPosition(m_nSelRow);
        if (sp < 0) return;
        int start = 0;
        // Walks up to the nearest empty cell. If the selected row's own cell is empty, the group
        // just below it is taken; with none empty above, the group starts at 0.
        for (int p = sp; p >= 0; --p)
            if (empty(p)) {
                start = p + 1;
                break;
            }
        if (start >= m_nRows || empty(start)) return;
        ExchangeSortRows(m_arRowOrder, start, groupEnd(start));
        return;
    }
    int p = 0;
    while (p < m_nRows) {
        while (p < m_nRows && empty(p)) ++p;
        if (p >= m_nRows) break;
        const int e = groupEnd(p);
        ExchangeSortRows(m_arRowOrder, p, e);
        p = e + 1;
    }
}

void CGridCtrl::SortByColumn(int col, int flags) {
    if (!IsValidColumn(col)) return;
    m_nSortCol = col;
    m_nSortDir = flags;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0;
    const int dirFlags = flags;
    // Ctrl held down works like the all-groups flag and Shift like the selected-group flag; Ctrl
    // is tested first and wins when both are down.
    if ((flags & kSortAllGroups) || ctrl) {
        if (m_bSortPrompt && !AskSort(col)) return;
        m_nSortDir = dirFlags & 3;
        SortGroups(false);
    } else if ((flags & kSortSelectedGroup) || shift) {
        if (m_bSortPrompt && !AskSort(col)) return;
        m_nSortDir = dirFlags & 3;
        SortGroups(true);
    } else {
        if (m_bSortPrompt && !AskSort(col)) return;
        if (m_nRows > 1) {
            if (flags & kSortQuick) {
                QuickSortRows(m_arRowOrder, 0, m_nRows - 1);
                InsertionSortRows(m_arRowOrder, 0, m_nRows - 1);
            } else {
                ExchangeSortRows(m_arRowOrder, 0, m_nRows - 1);
            }
        }
    }
    m_heldGeometry.read = false;  // other rows in view now
    // The selection frame follows its row to the row's new place.
    if ((m_nSelMode & 1) && IsValidRow(m_nSelRow)) SelectRow(m_nSelRow, 0);
    RepaintAll();
}

void CGridCtrl::Unfreeze() {
    if (!IsFrozen()) return;
    const int p = FirstFreePos();
    const int vl = VL();
    int last = p - 1;
    // A hidden column has a width of -vl, so width and line add up to 0. When the first free
    // column is the last one and hidden, it is restored with the frozen ones.
    if (p == m_nCols - 1 && Width(ColAt(p)) + vl == 0) last = p;
    for (int k = 0; k <= last; ++k) {
        const int c = ColAt(k);
        const int saved = m_arSavedWidth[size_t(c)];
        // With vl = 1, a saved 0 or more, or -1 for hidden, is put back as the width and the entry
        // becomes -3; -2 marks a column left as it is.
        if (saved == -(vl + 1)) continue;
        if (saved >= 0 || saved == -vl) SetColumnWidth(c, std::max(saved, -vl), TRUE);
        m_arSavedWidth[size_t(c)] = static_cast<int16_t>(-(vl + 2));
    }
    m_nFirstFreeCol = 0;
    m_nFrozenWidth = 0;
    UpdateScrollBars();
    if (m_hWnd) ::SetScrollPos(m_hWnd, SB_HORZ, 0, TRUE);
    RepaintAll();
}

// The argument is a shown position, not a data column. While frozen, a position left of the first
// free one can be resized only if its saved width is the -(VL() + 1) mark.
int CGridCtrl::CanResizeColumn(int a) const {
    if (!IsFrozen()) return 1;
    if (!IsValidColumn(a)) return 0;
    const int p = FirstFreePos();
    if (a > p) return 1;
    if (a == p) return (p == m_nCols - 1 && Width(ColAt(p)) + VL() == 0) ? 0 : 1;
    return m_arSavedWidth[size_t(ColAt(a))] == -(VL() + 1) ? 1 : 0;
}

int CGridCtrl::CanMoveColumn(int a, int b) const {
    if (!IsFrozen()) return 1;
    if (!IsValidColumn(a) || !IsValidColumn(b)) return 0;
    const int p = FirstFreePos();
    // A move may not cross the freeze: a marked frozen column stays below p, a free one at p or
    // above. With p = 2, moving 3 to 1 gives 0.
    if (a < p) return (m_arSavedWidth[size_t(ColAt(a))] != -(VL() + 1) || b >= p) ? 0 : 1;
    return b < p ? 0 : 1;
}
