#include "ui/CKXListCtrl.h"

#include <cstdio>

#include "platform/display/Input.h"

IMPLEMENT_DYNAMIC(CKXListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CKXListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_COMMAND_RANGE(CKXListCtrl::kFirstColumnCmd, CKXListCtrl::kOriginalSizeCmd, OnColumnMenuCommand)
END_MESSAGE_MAP()

void CKXListCtrl::SetListFlags(DWORD add, DWORD remove) {
    m_dwFlags &= ~remove;
    m_dwFlags |= add;
}

int CKXListCtrl::ColumnCount() {
    CHeaderCtrl* h = GetHeaderCtrl();
    return h && h->m_hWnd ? h->GetItemCount() : 0;
}

void CKXListCtrl::OnCustomDraw(NMHDR* hdr, LRESULT* result) {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
    *result = CDRF_DODEFAULT;
    if (!(m_dwFlags & kRowColours)) return;
    switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; break;
        case CDDS_ITEMPREPAINT:
            cd->clrText = RGB(0, 0, 0);
            *result = CDRF_NOTIFYSUBITEMDRAW;
            break;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            const auto* colour = reinterpret_cast<const COLORREF*>(cd->nmcd.lItemlParam);
            cd->clrTextBk = colour ? *colour : m_crDefaultBack;
            break;
        }
        default: break;
    }
}

BOOL CKXListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    CHeaderCtrl* header = GetHeaderCtrl();
    if (hdr && header && hdr->hwndFrom == header->m_hWnd) {
        if (hdr->code == HDN_ITEMCLICK) {
            *result = 0;
            return TRUE;  // no sorting, no word to the owner
        }
        if (hdr->code == NM_RCLICK) {
            ShowColumnMenu();
            *result = 1;
            return TRUE;
        }
    }
    return CListCtrl::OnNotify(wParam, lParam, result);
}

void CKXListCtrl::BuildColumnMenu(CMenu& menu) {
    menu.CreatePopupMenu();
    CHeaderCtrl* header = GetHeaderCtrl();
    const int n = ColumnCount();
    for (int i = 0; i < n; ++i) {
        char text[256] = {};
        HDITEM hi{};
        hi.mask = HDI_TEXT | HDI_WIDTH;
        hi.pszText = text;
        hi.cchTextMax = sizeof text;
        header->GetItem(i, &hi);
        menu.AppendMenu(MF_STRING | (hi.cxy > 0 ? MF_CHECKED : MF_UNCHECKED), kFirstColumnCmd + static_cast<UINT>(i),
                        text);
    }
    menu.AppendMenu(MF_STRING, kOriginalSizeCmd, "Set Original Size");
}

void CKXListCtrl::ShowColumnMenu() {
    CMenu menu;
    BuildColumnMenu(menu);
    CPoint pt;
    ::GetCursorPos(&pt);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void CKXListCtrl::OnColumnMenuCommand(UINT id) {
    if (id == kOriginalSizeCmd) {
        SetOriginalSize();
        return;
    }
    const int col = static_cast<int>(id - kFirstColumnCmd);
    if (col < 0 || col >= ColumnCount()) return;
    if (GetColumnWidth(col) <= 0) SetColumnWidth(col, ColumnCount() == 25 && col == 0 ? 20 : 55);
    else SetColumnWidth(col, 0);
}

void CKXListCtrl::SetOriginalSize() {
    const int n = ColumnCount();
    static const int kWith25[] = {20, 60, 70, 70, 55, 30};
    static const int kOther[] = {60, 70, 70, 55, 30};
    if (n == 25) {
        for (int i = 0; i < n; ++i) SetColumnWidth(i, i < 6 ? kWith25[i] : 55);
    } else {
        for (int i = 0; i < n; ++i) SetColumnWidth(i, i < 5 ? kOther[i] : 55);
    }
}

std::string CKXListCtrl::GetColumnWidths() {
    std::string out;
    const int n = ColumnCount();
    for (int i = 0; i < n; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d,", GetColumnWidth(i));
        out += buf;
    }
    return out;
}
