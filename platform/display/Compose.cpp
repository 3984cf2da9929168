// Composition: a window's surface, its frame and its visible children in
// z-order, each clipped to its parent's client area and to its own shape.
#include <cstring>
#include <vector>

#include "platform/display/Core.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/Window.h"

namespace platform::display {

namespace {

using gfx::MemorySurface;
using gfx::Region;

void ClipTo(cairo_t* cr, const Region& r) {
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    for (const RECT& rc : r.Rects()) cairo_rectangle(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    cairo_clip(cr);
}

// The frame, caption and title of windows that have them, drawn in the
// classic look over the window's non-client area.
void DrawNonClient(const std::shared_ptr<MemorySurface>& out, HWND hwnd, const RECT& wr, const Region& area) {
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
    POINT off = core::ClientOffset(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    if (off.x <= 0 && off.y <= 0 && client.right == wr.right - wr.left && client.bottom == wr.bottom - wr.top) return;
    CDC dc;
    dc.AttachTarget(out, {wr.left, wr.top}, &area);
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    RECT whole{0, 0, w, h};
    RECT inner{off.x, off.y, off.x + client.right, off.y + client.bottom};
    // Everything outside the client area in the face colour first.
    dc.ExcludeClipRect(&inner);
    dc.FillSolidRect(&whole, GetSysColor(COLOR_3DFACE));
    RECT edge = whole;
    if (style & (WS_THICKFRAME | WS_DLGFRAME)) {
        dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT | BF_ADJUST);
    } else if (style & WS_BORDER) {
        dc.Draw3dRect(&edge, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        edge = RECT{edge.left + 1, edge.top + 1, edge.right - 1, edge.bottom - 1};
    }
    if ((style & WS_CAPTION) == WS_CAPTION) {
        int frame = (style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME)
                    : (style & WS_DLGFRAME)  ? GetSystemMetrics(SM_CXDLGFRAME)
                                             : GetSystemMetrics(SM_CXBORDER);
        int capH = (ex & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
        RECT cap{frame, frame, w - frame, frame + capH - 1};
        HWND active = GetActiveWindow();
        HWND focus = GetFocus();
        bool isActive = hwnd == active || (focus && (focus == hwnd || IsChild(hwnd, focus)));
        dc.FillSolidRect(&cap, GetSysColor(isActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        char title[256] = {};
        GetWindowText(hwnd, title, sizeof title);
        LOGFONT lf{};
        lf.lfHeight = -11;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        CFont font;
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(isActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT text{cap.left + 4, cap.top, cap.right - capH, cap.bottom};
        dc.DrawText(title, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (style & WS_SYSMENU) {
            // The close box at the right of the caption.
            int bs = capH - 5;
            RECT box{cap.right - bs - 2, cap.top + 2, cap.right - 2, cap.top + 2 + bs};
            dc.FillSolidRect(&box, GetSysColor(COLOR_3DFACE));
            dc.DrawEdge(&box, EDGE_RAISED, BF_RECT);
            dc.MoveTo(box.left + 4, box.top + 3);
            dc.LineTo(box.right - 4, box.bottom - 4);
            dc.MoveTo(box.right - 5, box.top + 3);
            dc.LineTo(box.left + 3, box.bottom - 4);
        }
        dc.SelectStockObject(SYSTEM_FONT);
    }
    if (ex & WS_EX_CLIENTEDGE) {
        RECT ce{inner.left - 2, inner.top - 2, inner.right + 2, inner.bottom + 2};
        dc.DrawEdge(&ce, EDGE_SUNKEN, BF_RECT);
    }
}

void DrawTree(cairo_t* cr, const std::shared_ptr<MemorySurface>& out, HWND hwnd, POINT topOrigin,
              const Region& clip) {
    RECT wr{};
    if (!GetWindowRect(hwnd, &wr)) return;
    wr = RECT{wr.left - topOrigin.x, wr.top - topOrigin.y, wr.right - topOrigin.x, wr.bottom - topOrigin.y};
    Region area = Region::Combine(clip, Region::FromRect(wr), Region::Op::And);
    if (auto shape = core::WindowRegion(hwnd)) {
        Region s = *shape;
        s.Offset(wr.left, wr.top);
        area = Region::Combine(area, s, Region::Op::And);
    }
    if (area.Empty()) return;
    auto surf = WindowSurface(hwnd);
    if (surf) {
        std::lock_guard lock(surf->Mutex());
        cairo_surface_flush(surf->CairoSurface());
        ClipTo(cr, area);
        cairo_set_source_surface(cr, surf->CairoSurface(), wr.left, wr.top);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    }
    DrawNonClient(out, hwnd, wr, area);

    POINT off = core::ClientOffset(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    Region inner = Region::Combine(
        area,
        Region::FromRect(wr.left + off.x, wr.top + off.y, wr.left + off.x + client.right, wr.top + off.y + client.bottom),
        Region::Op::And);
    // Children from the bottom of the z-order up, so higher ones cover lower ones.
    std::vector<HWND> children;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(static_cast<DWORD>(GetWindowLong(*it, GWL_STYLE)) & WS_VISIBLE)) continue;
        DrawTree(cr, out, *it, topOrigin, inner);
    }
}

}  // namespace

std::shared_ptr<MemorySurface> Compose(HWND hwnd) {
    if (!IsRunning() || !IsWindow(hwnd)) return nullptr;
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    int w = std::max<int>(1, wr.right - wr.left), h = std::max<int>(1, wr.bottom - wr.top);
    auto out = std::make_shared<MemorySurface>(w, h, false, RGB(0, 0, 0));
    std::lock_guard lock(out->Mutex());
    cairo_t* cr = cairo_create(out->CairoSurface());
    DrawTree(cr, out, hwnd, POINT{wr.left, wr.top}, Region::FromRect(0, 0, w, h));
    cairo_destroy(cr);
    return out;
}

bool SaveWindowPng(HWND hwnd, const std::string& nativePath) {
    auto picture = Compose(hwnd);
    return picture && picture->SavePng(nativePath);
}

bool SaveScreenPng(const std::string& nativePath) {
    if (!IsRunning()) return false;
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    MemorySurface screen(w, h, false, GetSysColor(COLOR_DESKTOP));
    std::vector<HWND> tops;
    for (HWND t = GetTopWindow(nullptr); t; t = GetWindow(t, GW_HWNDNEXT)) tops.push_back(t);
    {
        std::lock_guard lock(screen.Mutex());
        cairo_t* cr = cairo_create(screen.CairoSurface());
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
            if (!IsWindowVisible(*it)) continue;
            auto picture = Compose(*it);
            if (!picture) continue;
            RECT wr{};
            GetWindowRect(*it, &wr);
            cairo_set_source_surface(cr, picture->CairoSurface(), wr.left, wr.top);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
    }
    return screen.SavePng(nativePath);
}

}  // namespace platform::display
