#include "ui/CKXTabCtrl.h"

#include <cstring>
#include <utility>

#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"

IMPLEMENT_DYNAMIC(CKXTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CKXTabCtrl, CTabCtrl)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(TCM_DELETEITEM, OnDeleteItem)
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

namespace {

// The slanted shape of a tab: wider at the top than at the bottom.
void SlantedShape(CRect r, int index, POINT (&pts)[4]) {
    if (index == 0) r.left += 7;
    pts[0] = POINT{r.left - 10, r.top};
    pts[1] = POINT{r.left, r.bottom};
    pts[2] = POINT{r.right, r.bottom};
    pts[3] = POINT{r.right + 10, r.top};
}

}  // namespace

CKXTabCtrl::~CKXTabCtrl() {
    m_Colours.clear();
    if (m_hWnd) DestroyWindow();
}

KXTABCOLOR CKXTabCtrl::SetTabColor(int tab, COLORREF* background, COLORREF* text) {
    KXTABCOLOR entry{background, text};
    m_Colours[tab] = entry;
    return entry;
}

bool CKXTabCtrl::GetTabColor(int tab, KXTABCOLOR& out) const {
    auto it = m_Colours.find(tab);
    if (it == m_Colours.end()) return false;
    out = it->second;
    return true;
}

int CKXTabCtrl::TabFromPoint(int x, int y) const {
    const int n = GetItemCount();
    for (int i = 0; i < n; ++i) {
        CRect r;
        if (GetItemRect(i, &r) && r.PtInRect(CPoint(x, y))) return i;
    }
    return -1;
}

void CKXTabCtrl::DrawTab(CDC& dc, int index, COLORREF back, COLORREF text, bool outline, CFont& font) {
    CRect item;
    if (!GetItemRect(index, &item)) return;
    CBrush brush(back);
    if (m_bSlanted) {
        POINT pts[4];
        SlantedShape(item, index, pts);
        CRgn region;
        region.CreatePolygonRgn(pts, 4, WINDING);
        dc.FillRgn(&region, &brush);
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        CPen* oldPen = dc.SelectObject(&black);
        dc.MoveTo(pts[0].x, pts[0].y);
        dc.LineTo(pts[1].x, pts[1].y - 1);
        dc.SelectObject(&shadow);
        dc.LineTo(pts[2].x, pts[2].y - 1);
        dc.SelectObject(&black);
        dc.LineTo(pts[3].x, pts[3].y - 1);
        dc.SelectObject(oldPen);
    } else {
        CRect inner = item;
        inner.DeflateRect(2, 2);
        dc.FillRect(&inner, &brush);
        if (outline) {
            CPen grey(PS_SOLID, 1, ::GetSysColor(COLOR_GRAYTEXT));
            CPen* oldPen = dc.SelectObject(&grey);
            dc.MoveTo(item.left, item.top);
            dc.LineTo(item.right - 1, item.top);
            dc.LineTo(item.right - 1, item.bottom - 1);
            dc.LineTo(item.left, item.bottom - 1);
            dc.SelectObject(oldPen);
        }
    }

    // At most the first 8 characters; the tab's width still follows the whole title.
    char buf[9] = {};
    TCITEM ti{};
    ti.mask = TCIF_TEXT;
    ti.pszText = buf;
    ti.cchTextMax = sizeof buf;
    GetItem(index, &ti);
    CRect tr = item;
    tr.DeflateRect(5, 5);
    if (m_bSlanted && index == 0) tr.OffsetRect(4, 0);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    // Centred on the shrunk rectangle, but descenders may reach past it.
    dc.DrawText(buf, -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    dc.SelectObject(oldFont);
}

void CKXTabCtrl::OnPaint() {
    CPaintDC dc(this);
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    std::strncpy(lf.lfFaceName, "Arial", sizeof lf.lfFaceName - 1);
    lf.lfHeight += 2;
    lf.lfWidth += 4;
    CFont font;
    font.CreateFontIndirect(&lf);

    const int n = GetItemCount();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The strip's own background, as the control would erase it.
    CRect all;
    GetClientRect(&all);
    dc.FillSolidRect(&all, face);
    for (int i = 0; i < n; ++i) DrawTab(dc, i, face, RGB(0, 0, 0), true, font);

    const int sel = GetCurSel();
    if (sel >= 0 && sel < n) {
        KXTABCOLOR c{};
        COLORREF back = RGB(255, 255, 255);
        COLORREF text = RGB(0, 0, 0);
        if (GetTabColor(sel, c)) {
            if (c.background) back = *c.background;
            if (c.text) text = *c.text;
        }
        DrawTab(dc, sel, back, text, false, font);
    }

    if (m_bDragging) {
        const int under = TabFromPoint(m_ptPointer.x, m_ptPointer.y);
        CRect r;
        if (under >= 0 && GetItemRect(under, &r)) {
            const int cx = r.left + r.Width() / 2;
            POINT pts[3] = {{cx - 4, r.top}, {cx + 4, r.top}, {cx, r.top + 4}};
            CRgn marker;
            marker.CreatePolygonRgn(pts, 3, WINDING);
            CBrush mb(under == sel ? RGB(255, 255, 255) : RGB(0, 0, 0));
            dc.FillRgn(&marker, &mb);
        }
    }
}

void CKXTabCtrl::OnLButtonDown(UINT, CPoint) {
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_HOVER, m_hWnd, kHoverMs};
    ::TrackMouseEvent(&tme);
    Default();
}

LRESULT CKXTabCtrl::OnMouseHover(WPARAM, LPARAM pos) {
    if (!m_bDragAllowed) return 1;
    const CPoint pt(pos);
    const int under = TabFromPoint(pt.x, pt.y);
    const bool buttonDown = ::GetAsyncKeyState(VK_LBUTTON) < 0;
    if (!m_bDragging && buttonDown && under >= 0 && under == GetCurSel()) {
        m_bDragging = 1;
        m_nDragSource = GetCurSel();
        ::SetCursor(::LoadCursor(nullptr, IDC_UPARROW));
        m_ptPointer = pt;
        // A release anywhere ends the drag, also outside the strip.
        SetCapture();
        Invalidate();
    }
    return 1;
}

void CKXTabCtrl::OnMouseMove(UINT flags, CPoint pt) {
    if (m_bDragging && (flags & MK_LBUTTON)) {
        m_ptPointer = pt;
        Invalidate();
    }
    Default();
}

void CKXTabCtrl::OnLButtonUp(UINT, CPoint pt) {
    if (m_bDragging) {
        m_bDragging = 0;
        if (GetCapture() == this) ::ReleaseCapture();
        m_nDropIndex = TabFromPoint(pt.x, pt.y);
        MoveTab(m_nDragSource, m_nDropIndex);
        if (m_nDropIndex != -1) SetCurSel(m_nDropIndex);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        Invalidate();
    }
    Default();
}

void CKXTabCtrl::MoveTab(int from, int to) {
    const int n = GetItemCount();
    if (from == to || from == -1 || to == -1 || from == n || to == n) return;
    if (from < to) {
        for (int i = from; i < to; ++i) ExchangeTabs(i, i + 1);
    } else {
        for (int i = from; i > to; --i) ExchangeTabs(i, i - 1);
    }
}

void CKXTabCtrl::ExchangeTabs(int a, int b) {
    char textA[49] = {};
    char textB[49] = {};
    TCITEM ia{TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM, 0, 0, textA, sizeof textA, 0, 0};
    TCITEM ib{TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM, 0, 0, textB, sizeof textB, 0, 0};
    GetItem(a, &ia);
    GetItem(b, &ib);
    SetItem(a, &ib);
    SetItem(b, &ia);
    KXTABCOLOR ca{};
    KXTABCOLOR cb{};
    const bool hasA = GetTabColor(a, ca);
    const bool hasB = GetTabColor(b, cb);
    m_Colours.erase(a);
    m_Colours.erase(b);
    if (hasB) m_Colours[a] = cb;
    if (hasA) m_Colours[b] = ca;
}

LRESULT CKXTabCtrl::OnDeleteItem(WPARAM wParam, LPARAM) {
    const int n = static_cast<int>(wParam);
    const int last = GetItemCount() - 1;
    if (n >= last) {
        m_Colours.erase(n);
    } else {
        for (int i = n; i < last; ++i) {
            auto next = m_Colours.find(i + 1);
            if (next != m_Colours.end()) m_Colours[i] = next->second;
            else m_Colours.erase(i);
        }
        m_Colours.erase(last);
    }
    Default();
    return 1;
}

void CKXTabCtrl::OnSelChange(NMHDR*, LRESULT* result) {
    Invalidate(TRUE);
    *result = 0;
}
