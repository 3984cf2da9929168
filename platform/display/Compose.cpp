// Composition: a window's surface (frame included) and its visible children in
// z-order, each clipped to its parent's client area and to its own shape.
#include <atomic>
#include <vector>

#include "platform/display/Core.h"
#include "platform/display/ScreenPictures.h"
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

bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Inside(const RECT& in, const RECT& out) {
    return in.left >= out.left && in.top >= out.top && in.right <= out.right && in.bottom <= out.bottom;
}

RECT RectIn(HWND hwnd, POINT topOrigin) {
    RECT wr{};
    if (!GetWindowRect(hwnd, &wr)) return RECT{};
    return RECT{wr.left - topOrigin.x, wr.top - topOrigin.y, wr.right - topOrigin.x, wr.bottom - topOrigin.y};
}

// Copies a window's pixels into the area: through a clip for a whole
// composition, as rectangles filled from the surface for a part of one (the
// same pixels: the rectangles are whole pixels; cairo's fill of boxes is its
// fastest copy).
void CopyArea(cairo_t* cr, cairo_surface_t* from, POINT at, const Region& area, bool boxes) {
    if (boxes) {
        cairo_new_path(cr);
        for (const auto& band : area.Bands())
            for (const auto& span : band.spans)
                cairo_rectangle(cr, span.left, band.top, span.right - span.left, band.bottom - band.top);
        cairo_set_source_surface(cr, from, at.x, at.y);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_fill(cr);
        return;
    }
    ClipTo(cr, area);
    cairo_set_source_surface(cr, from, at.x, at.y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
}

// part: composing a part of a window. A window whose pixels there are all
// covered by one child of its own is then not copied (the child's copy
// replaces them): the screen's composition of a small change copies its
// pixels about once.
void DrawTree(cairo_t* cr, HWND hwnd, POINT topOrigin, const Region& clip, bool part) {
    const RECT wr = RectIn(hwnd, topOrigin);
    const RECT clipBox = clip.Box();
    if (!Overlaps(clipBox, wr)) return;
    const Region* area = &clip;
    Region own;
    if (!Inside(clipBox, wr)) {
        own = Region::Combine(clip, Region::FromRect(wr), Region::Op::And);
        area = &own;
    }
    if (auto shape = core::WindowRegion(hwnd)) {
        Region s = *shape;
        s.Offset(wr.left, wr.top);
        own = Region::Combine(*area, s, Region::Op::And);
        area = &own;
    }
    if (area->Empty()) return;
    const RECT areaBox = area->Box();

    POINT off = core::ClientOffset(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    const RECT innerRect{wr.left + off.x, wr.top + off.y, wr.left + off.x + client.right,
                         wr.top + off.y + client.bottom};
    // Children from the top of the z-order down.
    std::vector<HWND> children;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)) & WS_VISIBLE) children.push_back(c);
    bool covered = false;
    if (part && Inside(areaBox, innerRect)) {
        for (HWND c : children) {
            if (Inside(areaBox, RectIn(c, topOrigin)) && !core::WindowRegion(c) && IsWindow(c)) {
                covered = true;
                break;
            }
        }
    }
    if (!covered) {
        if (auto surf = WindowSurface(hwnd)) {
            std::lock_guard lock(surf->Mutex());
            cairo_surface_flush(surf->CairoSurface());
            CopyArea(cr, surf->CairoSurface(), POINT{wr.left, wr.top}, *area, part);
        }
    }
    if (children.empty()) return;
    Region innerOwn;
    const Region* inner = area;
    if (!Inside(areaBox, innerRect)) {
        innerOwn = Region::Combine(*area, Region::FromRect(innerRect), Region::Op::And);
        inner = &innerOwn;
    }
    // From the bottom of the z-order up, so higher ones cover lower ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) DrawTree(cr, *it, topOrigin, *inner, part);
}

}  // namespace

std::shared_ptr<MemorySurface> Compose(HWND hwnd) {
    if (!IsRunning() || !IsWindow(hwnd)) return nullptr;
    core::RefreshCaptions();
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    int w = std::max<int>(1, wr.right - wr.left), h = std::max<int>(1, wr.bottom - wr.top);
    auto out = std::make_shared<MemorySurface>(w, h, false, RGB(0, 0, 0));
    std::lock_guard lock(out->Mutex());
    cairo_t* cr = cairo_create(out->CairoSurface());
    DrawTree(cr, hwnd, POINT{wr.left, wr.top}, Region::FromRect(0, 0, w, h), false);
    cairo_destroy(cr);
    return out;
}

void core::ComposeArea(MemorySurface& picture, HWND top, const Region& area) {
    if (area.Empty() || !IsWindow(top)) return;
    RECT wr{};
    GetWindowRect(top, &wr);
    std::lock_guard lock(picture.Mutex());
    cairo_t* cr = cairo_create(picture.CairoSurface());
    // A whole picture starts black; only a shaped window lets it show.
    if (core::WindowRegion(top)) {
        ClipTo(cr, area);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        gfx::SetSourceColour(cr, RGB(0, 0, 0));
        cairo_paint(cr);
    }
    DrawTree(cr, top, POINT{wr.left, wr.top}, area, true);
    cairo_destroy(cr);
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
std::atomic<ScreenOverlayArea> g_overlayArea{nullptr};
}  // namespace

void SetScreenOverlay(ScreenOverlay overlay, ScreenOverlayArea area) {
    g_overlayArea.store(area);
    g_overlay.store(overlay);
}

bool core::ScreenOverlayRect(RECT* screen) {
    if (!g_overlay.load()) return false;
    const ScreenOverlayArea area = g_overlayArea.load();
    if (!area) {
        // It cannot say where it draws: anywhere.
        *screen = RECT{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};
        return true;
    }
    return area(screen);
}

void DrawScreenOverlay(const std::shared_ptr<MemorySurface>& picture, POINT origin) {
    if (ScreenOverlay o = g_overlay.load(); o && picture) o(picture, origin);
}

bool SaveScreenPng(const std::string& nativePath) {
    auto screen = ComposeScreen();
    return screen && screen->SavePng(nativePath);
}

}  // namespace platform::display
