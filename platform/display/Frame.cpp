// The default frame of a window, painted into its own surface from the window
// layer's frame layout: border, caption with title and buttons, the menu bar
// and scroll bar backgrounds. Windows then get WM_NCPAINT to draw over it.
#include <cstring>

#include "platform/display/Core.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/Images.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/NonClient.h"

namespace platform::display::core {

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void Button(CDC& dc, RECT box, int glyph) {
    if (Empty(box)) return;
    dc.FillSolidRect(&box, GetSysColor(COLOR_3DFACE));
    RECT edge = box;
    dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
    int l = box.left + 4, t = box.top + 3, r = box.right - 4, b = box.bottom - 4;
    switch (glyph) {
        case 0:  // close
            dc.MoveTo(l, t);
            dc.LineTo(r, b + 1);
            dc.MoveTo(r - 1, t);
            dc.LineTo(l - 1, b + 1);
            break;
        case 1: {  // maximise
            RECT f{l, t, r, b + 1};
            CBrush black(RGB(0, 0, 0));
            dc.FrameRect(&f, &black);
            dc.MoveTo(l, t + 1);
            dc.LineTo(r, t + 1);
            break;
        }
        default:  // minimise
            dc.MoveTo(l, b);
            dc.LineTo(r, b);
            break;
    }
}

}  // namespace

bool CaptionActive(HWND hwnd) {
    if (IsTopLevel(hwnd)) return GetActiveWindow() == hwnd;
    HWND focus = GetFocus();
    return focus && (focus == hwnd || IsChild(hwnd, focus));
}

bool PaintFrame(HWND hwnd, const std::shared_ptr<gfx::MemorySurface>& surface, std::optional<bool> asked) {
    NonClientParts p;
    if (!surface || !GetNonClientParts(hwnd, &p)) return false;
    bool any = p.frame > 0 || !Empty(p.caption) || !Empty(p.menuBar) || !Empty(p.vScroll) || !Empty(p.hScroll);
    if (!any) return false;
    gfx::Region outside = gfx::Region::Combine(gfx::Region::FromRect(p.window), gfx::Region::FromRect(p.client),
                                               gfx::Region::Op::Diff);
    CDC dc;
    dc.AttachTarget(surface, {0, 0}, &outside);
    dc.FillSolidRect(&p.window, GetSysColor(COLOR_3DFACE));
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
    RECT edge = p.window;
    if (style & (WS_THICKFRAME | WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
        dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
    } else if (style & WS_BORDER) {
        dc.Draw3dRect(&edge, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    }
    if (ex & WS_EX_CLIENTEDGE) {
        int e = GetSystemMetrics(SM_CXEDGE);
        RECT ce{p.client.left - e, p.client.top - e, p.client.right + e, p.client.bottom + e};
        if (!Empty(p.vScroll)) ce.right = p.vScroll.right + e;
        if (!Empty(p.hScroll)) ce.bottom = p.hScroll.bottom + e;
        dc.DrawEdge(&ce, EDGE_SUNKEN, BF_RECT);
    }
    if (!Empty(p.caption)) {
        const bool active = asked ? *asked : CaptionActive(hwnd);
        dc.FillSolidRect(&p.caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        char title[256] = {};
        GetWindowText(hwnd, title, sizeof title);
        LOGFONT lf{};
        lf.lfHeight = (ex & WS_EX_TOOLWINDOW) ? -10 : -11;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        CFont font;
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // The window's icon, from its class, at the caption's left; a window
        // without one shows none there.
        const auto icon = reinterpret_cast<HICON>(GetClassLongPtr(hwnd, GCLP_HICON));
        const bool showIcon = icon && !Empty(p.sysMenu);
        RECT text = p.caption;
        text.left = showIcon ? p.sysMenu.right + 4 : text.left + 4;
        if (!Empty(p.minButton)) text.right = p.minButton.left - 2;
        else if (!Empty(p.closeButton)) text.right = p.closeButton.left - 2;
        dc.DrawText(title, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        dc.SelectStockObject(SYSTEM_FONT);
        if (showIcon) {
            DrawIconEx(dc.GetSafeHdc(), p.sysMenu.left, p.sysMenu.top, icon, p.sysMenu.right - p.sysMenu.left,
                       p.sysMenu.bottom - p.sysMenu.top, 0, nullptr, DI_NORMAL);
        }
        Button(dc, p.closeButton, 0);
        Button(dc, p.maxButton, 1);
        Button(dc, p.minButton, 2);
    }
    if (!Empty(p.menuBar)) dc.FillSolidRect(&p.menuBar, GetSysColor(COLOR_MENU));
    if (!Empty(p.vScroll)) dc.FillSolidRect(&p.vScroll, GetSysColor(COLOR_SCROLLBAR));
    if (!Empty(p.hScroll)) dc.FillSolidRect(&p.hScroll, GetSysColor(COLOR_SCROLLBAR));
    return !Empty(p.caption);
}

}  // namespace platform::display::core
