// The kept pictures of the top-level windows and the damage that says where
// each must be composed again before the screen shows it.
#include "platform/display/ScreenPictures.h"

#include "platform/display/Core.h"
#include "platform/display/Display.h"
#include "platform/window/Window.h"

namespace platform::display {

namespace {

using gfx::MemorySurface;
using gfx::Region;

// An inverted rectangle counts as empty too, which is what Clipped returns for two that do not
// meet.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Half-open: rectangles that merely touch along an edge do not overlap.
bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
RECT Clipped(const RECT& r, const RECT& bounds) {
    return RECT{std::max(r.left, bounds.left), std::max(r.top, bounds.top), std::min(r.right, bounds.right),
                std::min(r.bottom, bounds.bottom)};
}

POINT ClientOrigin(HWND hwnd) {
    POINT p{0, 0};
    ClientToScreen(hwnd, &p);
    return p;
}

// Presenting many thin bands costs more than one box around them.
constexpr size_t kMostRects = 32;

}  // namespace

// Adds to what is already waiting, so damage from several threads gathers until the next frame
// takes it. An empty rectangle leaves no entry.
void ScreenPictures::Damage(HWND top, const RECT& rect) {
    if (!top || Empty(rect)) return;
    std::lock_guard lock(mutex_);
    Region& d = damage_[top];
    d = Region::Combine(d, Region::FromRect(rect), Region::Op::Or);
}

void ScreenPictures::DamageWhole(HWND top) {
    RECT wr{};
    if (!GetWindowRect(top, &wr)) return;
    Damage(top, RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top});
}

void ScreenPictures::DamageDrawn(HWND hwnd, const std::vector<RECT>& rects) {
    const HWND top = core::TopOf(hwnd);
    RECT wr{}, tr{};
    if (!top || !GetWindowRect(hwnd, &wr) || !GetWindowRect(top, &tr)) return;
    // From the window's own coordinates to its top's: a child at (130, 90) in a top at (100, 50)
    // has its rectangles moved by (30, 40).
    const int dx = wr.left - tr.left, dy = wr.top - tr.top;
    for (const RECT& r : rects) Damage(top, RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
}

// Gives false, with `out` untouched, for a window without a parent or a rectangle.
bool ScreenPictures::PlaceOf(HWND hwnd, Placed* out) const {
    const HWND parent = GetAncestor(hwnd, GA_PARENT);
    RECT wr{};
    if (!parent || !GetWindowRect(hwnd, &wr)) return false;
    const POINT o = ClientOrigin(parent);
    *out = Placed{parent, RECT{wr.left - o.x, wr.top - o.y, wr.right - o.x, wr.bottom - o.y}};
    return true;
}

void ScreenPictures::DamageInParent(HWND parent, const RECT& rect) {
    const HWND top = core::TopOf(parent);
    RECT tr{};
    if (!top || !GetWindowRect(top, &tr)) return;
    // The rectangle is relative to the parent's client area, so the offset starts from the client
    // origin and not from the parent's window corner.
    const POINT o = ClientOrigin(parent);
    const int dx = o.x - tr.left, dy = o.y - tr.top;
    Damage(top, RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy});
}

void ScreenPictures::WindowChanged(HWND hwnd, WindowChange what) {
    // Handled first, since the steps below ask about a window that must still exist.
    if (what == WindowChange::kDestroyed) {
        std::lock_guard lock(mutex_);
        placed_.erase(hwnd);
        damage_.erase(hwnd);
        return;
    }
    if (what != WindowChange::kCreated && what != WindowChange::kShown && what != WindowChange::kHidden &&
        what != WindowChange::kMoved && what != WindowChange::kZOrder && what != WindowChange::kStyle)
        return;
    if (core::IsTopLevel(hwnd)) {
        // A top-level window's own picture changes with its size only (a new
        // picture, whole); shown again, the screen window shows all of it.
        if (what == WindowChange::kShown || what == WindowChange::kStyle || what == WindowChange::kCreated)
            DamageWhole(hwnd);
        return;
    }
    Placed now;
    if (!PlaceOf(hwnd, &now)) return;
    Placed before;
    bool had;
    {
        std::lock_guard lock(mutex_);
        auto it = placed_.find(hwnd);
        had = it != placed_.end();
        if (had) before = it->second;
        // Replaces the old place with the new one under the same lock that read it, so the next
        // move starts from here.
        placed_[hwnd] = now;
    }
    if (what == WindowChange::kMoved || what == WindowChange::kZOrder) {
        // The place it left (under its former parent when it moved to another).
        if (had && IsWindow(before.parent)) DamageInParent(before.parent, before.rect);
        else if (!had) DamageWhole(core::TopOf(now.parent));
    }
    // Where it is now. For a hidden child that is the area it uncovers, for the other changes the
    // area it covers.
    DamageInParent(now.parent, now.rect);
}

Region ScreenPictures::TakeDamage(HWND top, const RECT& bounds) {
    Region d;
    {
        std::lock_guard lock(mutex_);
        auto it = damage_.find(top);
        if (it == damage_.end()) return d;
        // Taken out and erased in one step under the lock. What is drawn after this starts a new
        // entry for the next frame and is not lost.
        d = std::move(it->second);
        damage_.erase(it);
    }
    // Empty bounds discard the damage, which Present uses for tops that are not visible.
    if (d.Empty() || Empty(bounds)) return Region();
    const RECT box = d.Box();
    // Damage that lies wholly inside needs no intersection. Otherwise it is cut, as after the
    // window has shrunk.
    if (box.left >= bounds.left && box.top >= bounds.top && box.right <= bounds.right && box.bottom <= bounds.bottom)
        return d;
    return Region::Combine(d, Region::FromRect(bounds), Region::Op::And);
}

std::vector<HWND> ScreenPictures::Damaged() {
    std::vector<HWND> out;
    std::lock_guard lock(mutex_);
    for (const auto& [top, d] : damage_)
        if (!d.Empty()) out.push_back(top);
    return out;
}

std::vector<HWND> ScreenPictures::OverlayMoved() {
    std::vector<HWND> out;
    RECT screen{};
    const bool drawn = core::ScreenOverlayRect(&screen);
    for (const auto& [top, last] : overlays_) {
        // No overlay now and none at the last frame: nothing to erase or draw.
        if (!drawn && Empty(last)) continue;
        RECT wr{};
        if (!GetWindowRect(top, &wr)) continue;
        if (!Same(last, OverlayIn(top, RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top}))) out.push_back(top);
    }
    return out;
}

RECT ScreenPictures::OverlayIn(HWND top, const RECT& bounds) {
    RECT screen{};
    if (!core::ScreenOverlayRect(&screen)) return RECT{};
    RECT wr{};
    GetWindowRect(top, &wr);
    const RECT r = Clipped(RECT{screen.left - wr.left, screen.top - wr.top, screen.right - wr.left,
                                screen.bottom - wr.top},
                           bounds);
    // An empty result becomes the zero rectangle, so that Same finds two "no overlay" states
    // equal.
    return Empty(r) ? RECT{} : r;
}

void ScreenPictures::Present(Backend& backend, const std::vector<HWND>& tops, bool whole) {
    for (HWND top : tops) {
        RECT wr{};
        if (!IsWindow(top) || !IsWindowVisible(top) || !GetWindowRect(top, &wr)) {
            // Clears the entry, so a hidden top does not stay in Damaged. Being shown again
            // damages all of it.
            TakeDamage(top, RECT{});
            continue;
        }
        const int w = std::max<int>(1, wr.right - wr.left), h = std::max<int>(1, wr.bottom - wr.top);
        const RECT bounds{0, 0, w, h};
        if (whole) {
            // Before composing, so drawing that happens meanwhile is damage for the next frame.
            // The kept picture is not used on this path.
            TakeDamage(top, bounds);
            auto picture = Compose(top);
            if (!picture) continue;
            DrawScreenOverlay(picture, POINT{wr.left, wr.top});
            // An empty list tells the backend that all of the picture changed.
            backend.Present(top, *picture, {});
            continue;
        }
        auto& picture = pictures_[top];
        // A picture of another size cannot be reused. The new one starts black, so it needs all of
        // its area composed whatever the damage says.
        const bool fresh = !picture || picture->Width() != w || picture->Height() != h;
        if (fresh) picture = std::make_shared<MemorySurface>(w, h, false, RGB(0, 0, 0));
        Region area = TakeDamage(top, bounds);
        if (fresh) area = Region::FromRect(bounds);
        // The overlay is drawn on pixels composed afresh: where it was and
        // where it is now are composed again whenever it moves or anything
        // beneath it changes.
        const RECT before = overlays_[top];
        const RECT overlay = OverlayIn(top, bounds);
        if (!Same(before, overlay) && !Empty(before))
            area = Region::Combine(area, Region::FromRect(before), Region::Op::Or);
        // The test uses the damage's bounding box, so it may compose the overlay's place again
        // without need but does not miss an overlap.
        if (!Empty(overlay) && (!Same(before, overlay) || (!area.Empty() && Overlaps(area.Box(), overlay))))
            area = Region::Combine(area, Region::FromRect(overlay), Region::Op::Or);
        overlays_[top] = overlay;
        if (area.Empty()) continue;
        core::ComposeArea(*picture, top, area);
        if (!Empty(overlay)) {
            DrawScreenOverlay(picture, POINT{wr.left, wr.top});
            // Moved while it was drawn: both places again at the next frame.
            const RECT after = OverlayIn(top, bounds);
            if (!Same(after, overlay)) {
                // The old place goes back into the damage to be cleaned, and the new one to be
                // drawn.
                Damage(top, overlay);
                Damage(top, after);
                overlays_[top] = after;
            }
        }
        std::vector<RECT> rects = area.Rects();
        // Beyond the limit the bounding box goes out instead. It may include unchanged pixels,
        // which is harmless because the kept picture is complete.
        if (rects.size() > kMostRects) rects = {area.Box()};
        backend.Present(top, *picture, rects);
    }
}

void ScreenPictures::Forget(HWND top) {
    pictures_.erase(top);
    overlays_.erase(top);
    // The lock covers the damage alone. The two maps above belong to the display thread, so this
    // must be called there.
    std::lock_guard lock(mutex_);
    damage_.erase(top);
}

// The recorded places of children are kept: they describe the windows, not the pictures, and
// WindowChanged still needs them.
void ScreenPictures::Clear() {
    pictures_.clear();
    overlays_.clear();
    std::lock_guard lock(mutex_);
    damage_.clear();
}

}  // namespace platform::display
