// The grid's layout texts (order and sizes of columns or rows) and row
// editing with one validating edit over each editable cell.
#include <charconv>
#include <string_view>

#include "platform/display/Keys.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"

void CGridCtrl::GetColumnLayout(std::string& out) const {
    out.clear();
    const int frozenMarker = -(VL() + 1);
    const int ff = FirstFreePos();
    for (int p = 0; p < m_nCols; ++p) {
        const int c = ColAt(p);
        int w = Width(c);
        if (IsFrozen()) {
            const bool inZone = p < ff || (p == ff && p == m_nCols - 1 && w + VL() == 0);
            const int saved = m_arSavedWidth[size_t(c)];
            if (inZone && saved != frozenMarker && saved >= 0) w = saved;
        }
        if (p) out += ",";
        out += std::to_string(c) + ":" + std::to_string(w);
    }
}

void CGridCtrl::GetRowLayout(std::string& out) const {
    out.clear();
    for (int p = 0; p < m_nRows; ++p) {
        if (p) out += ",";
        out += std::to_string(RowAt(p)) + ":" + std::to_string(m_arRowHeight[size_t(RowAt(p))]);
    }
}

int CGridCtrl::ParseLayout(const std::string& text, int n, int defaultSize, std::vector<int>& index,
                           std::vector<int>& size) const {
    index.assign(static_cast<size_t>(n), 0);
    size.assign(static_cast<size_t>(n), defaultSize);
    if (text.empty()) {
        for (int i = 0; i < n; ++i) index[size_t(i)] = i;
        return 1;
    }
    // Layout texts come back from the settings: an entry whose two parts are
    // not whole numbers refuses the text, where reading it as 0 would hide
    // the column.
    auto number = [](std::string_view part, int& out) {
        const char* end = part.data() + part.size();
        const auto [at, ec] = std::from_chars(part.data(), end, out);
        return ec == std::errc() && at == end;
    };
    auto entry = [&](const std::string& part, int k) {
        const size_t colon = part.find(':');
        if (colon == std::string::npos) return false;
        const std::string_view whole(part);
        return number(whole.substr(0, colon), index[size_t(k)]) && number(whole.substr(colon + 1), size[size_t(k)]);
    };
    std::string rest = text;
    int k = 0;
    size_t comma;
    while ((comma = rest.find(',')) != std::string::npos && k < n) {
        if (!entry(rest.substr(0, comma), k)) return 0;
        ++k;
        rest.erase(0, comma + 1);
    }
    // The last entry: it must be there, and the text must hold no more than n entries.
    if (rest.find(',') != std::string::npos || k >= n || !entry(rest, k)) return 0;
    ++k;
    return k == n ? 1 : 0;
}

int CGridCtrl::ApplyColumnLayout(const std::string& text) {
    std::vector<int> index, size;
    if (!ParseLayout(text, m_nCols, 72, index, size)) return 0;
    if (m_hWnd) SendMessage(WM_HSCROLL, SB_LEFT, 0);
    for (int p = 0; p < m_nCols; ++p) {
        if (!IsValidColumn(index[size_t(p)])) continue;
        MoveColumn(index[size_t(p)], p);
        SetColumnWidth(index[size_t(p)], size[size_t(p)], TRUE);
    }
    return 1;
}

int CGridCtrl::ApplyColumnLayoutQuiet(const std::string& text) {
    std::vector<int> index, size;
    if (!ParseLayout(text, m_nCols, 72, index, size)) return 0;
    for (int p = 0; p < m_nCols; ++p) {
        if (!IsValidColumn(index[size_t(p)])) continue;
        MoveColumnQuiet(index[size_t(p)], p);
        SetColumnWidthQuiet(index[size_t(p)], size[size_t(p)], TRUE);
    }
    return 1;
}

int CGridCtrl::ApplyRowLayout(const std::string& text) {
    std::vector<int> index, size;
    if (!ParseLayout(text, m_nRows, 16, index, size)) return 0;
    for (int p = 0; p < m_nRows; ++p) {
        if (!IsValidRow(index[size_t(p)])) continue;
        MoveRow(index[size_t(p)], p);
        SetRowHeight(index[size_t(p)], size[size_t(p)]);
    }
    return 1;
}

// --- Row editing ------------------------------------------------------------------------------------

void CGridCtrl::BeginRowEdit(int r, int y) {
    if (!IsValidRow(r)) return;
    if (m_bNotifyEditBegin && Notify(kCodeEditBegin, r, m_nSelCol, 0, 0) == 0) return;
    SelectRow(r);
    const int hl = HL();
    if (y == -1) {
        y = GetHeaderHeight();
        for (int i = m_nTopRow; i < m_nRows && RowAt(i) != r; ++i) y += Height(RowAt(i)) + hl;
    }
    const int vl1 = (m_nStyle & kVertLines) ? m_nVLineWidth : 1;
    const int hl1 = (m_nStyle & kHorzLines) ? m_nHLineWidth : 1;
    for (int c = 0; c < m_nCols; ++c) {
        CGEdit* e = m_arColEditor[size_t(c)].get();
        if (!e || !e->m_hWnd || !::IsWindow(e->m_hWnd)) continue;
        // Editors stand at their column's on-screen x, counted from the first visible column.
        int x = 0;
        const int pos = GetColumnPosition(c);
        for (int k = m_nLeftCol; k < pos; ++k) x += Width(ColAt(k)) + VL();
        for (int k = pos; k < m_nLeftCol; ++k) x -= Width(ColAt(k)) + VL();
        std::string scratch;
        e->SetWindowText(TextOf(r, c, scratch).c_str());
        e->MoveWindow(x, y - hl, Width(c) - vl1, Height(r) + hl1, TRUE);
        e->ShowWindow(SW_SHOW);
    }
    if (CGEdit* first = m_arColEditor.empty() ? nullptr : m_arColEditor[0].get())
        if (first->m_hWnd) first->SetFocus();
    m_nEditRow = r;
}

void CGridCtrl::EndRowEdit(BOOL save) {
    if (!IsEditingRow()) return;
    for (int c = 0; c < m_nCols; ++c) {
        CGEdit* e = m_arColEditor[size_t(c)].get();
        if (!e || !e->m_hWnd || !::IsWindow(e->m_hWnd)) continue;
        if (save) {
            std::string t;
            e->GetWindowText(t);
            Cell(m_nEditRow, c).text = t;
            OwnTextWritten(m_nEditRow, c);
        }
        e->ShowWindow(SW_HIDE);
    }
    if (m_bNotifyEditEnd) Notify(kCodeEditEnd, m_nEditRow, m_nSelCol, save, 0);
    m_nEditRow = -1;
}

void CGridCtrl::FocusNextEditor(int c) {
    auto usable = [&](int k) {
        if (k < 0 || k >= m_nCols) return false;
        CGEdit* e = m_arColEditor[size_t(k)].get();
        return e && e->m_hWnd && ::IsWindow(e->m_hWnd) && e->IsWindowEnabled();
    };
    int target = -1;
    if (::GetKeyState(VK_SHIFT) < 0) {
        for (int k = c - 1; k >= 0 && target < 0; --k)
            if (usable(k)) target = k;
        for (int k = m_nCols - 1; k >= c && target < 0; --k)
            if (usable(k)) target = k;
    } else {
        for (int k = c + 1; k < m_nCols && target < 0; ++k)
            if (usable(k)) target = k;
        for (int k = 0; k <= c && target < 0; ++k)
            if (usable(k)) target = k;
    }
    if (target >= 0) m_arColEditor[size_t(target)]->SetFocus();
}
