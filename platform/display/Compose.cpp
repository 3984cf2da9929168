// Composition: a window's surface (frame included) and its visible children in
// z-order, each clipped to its parent's client area and to its own shape.
#include <atomic>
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

void DrawTree(cairo_t* cr, HWND hwnd, POINT topOrigin,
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
        DrawTree(cr, *it, topOrigin, inner);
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
    DrawTree(cr, hwnd, POINT{wr.left, wr.top}, Region::FromRect(0, 0, w, h));
    cairo_destroy(cr);
    return out;
}

bool SaveWindowPng(HWND hwnd, const std::string& nativePath) {
    auto picture = Compose(hwnd);
    return picture && picture->SavePng(nativePath);
}

std::shared_ptr<MemorySurface> ComposeScreen() {
    if (!IsRunning()) return nullptr;
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    auto out = std::make_shared<MemorySurface>(w, h, false, GetSysColor(COLOR_DESKTOP));
    MemorySurface& screen = *out;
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
            BYTE alpha = 255;
            DWORD flags = 0;
            // A layered window is blended over what lies below it.
            if (GetLayeredWindowAttributes(*it, nullptr, &alpha, &flags) && (flags & LWA_ALPHA))
                cairo_paint_with_alpha(cr, alpha / 255.0);
            else
                cairo_paint(cr);
        }
        cairo_destroy(cr);
    }
    DrawScreenOverlay(out, POINT{0, 0});
    return out;
}

namespace {
std::atomic<ScreenOverlay> g_overlay{nullptr};
}  // namespace

void SetScreenOverlay(ScreenOverlay overlay) { g_overlay.store(overlay); }

void DrawScreenOverlay(const std::shared_ptr<MemorySurface>& picture, POINT origin) {
    if (ScreenOverlay o = g_overlay.load(); o && picture) o(picture, origin);
}

bool SaveScreenPng(const std::string& nativePath) {
    auto screen = ComposeScreen();
    return screen && screen->SavePng(nativePath);
}

}  // namespace platform::display
