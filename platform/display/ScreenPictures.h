// What the screen shows of each top-level window: one composed picture kept
// between frames, composed again only inside the damage that drawing, moves,
// shows, hides and z-order changes leave, and handed to the backend as just
// those rectangles. A frame without damage shows nothing.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/display/Backend.h"
#include "platform/gfx/DrawTarget.h"
#include "platform/gfx/Region.h"
#include "platform/window/DisplayHook.h"

namespace platform::display {

class ScreenPictures {
public:
    // Any thread; rectangles in the top-level window's own coordinates.
    void Damage(HWND top, const RECT& rect);
    void DamageWhole(HWND top);
    // Pixels a window drew (its own coordinates), placed where it is now.
    void DamageDrawn(HWND hwnd, const std::vector<RECT>& rects);
    // What a change of a window uncovers or covers (called after the change).
    void WindowChanged(HWND hwnd, WindowChange what);

    // Display thread. Composes each of tops that has damage (all of it when
    // whole, the way every frame was shown before damage was kept) and
    // presents it; the screen overlay is drawn over what it covers.
    void Present(Backend& backend, const std::vector<HWND>& tops, bool whole);
    // The tops that have damage now, and those the overlay moved over or off
    // since their last frame (display thread).
    std::vector<HWND> Damaged();
    std::vector<HWND> OverlayMoved();
    // Drops the picture and damage of a top-level window that is gone.
    void Forget(HWND top);
    void Clear();

private:
    // A child's place relative to its parent's client area: stays true when
    // the parent moves, so the place it leaves can be found after a move.
    struct Placed {
        HWND parent = nullptr;
        RECT rect{};
    };
    bool PlaceOf(HWND hwnd, Placed* out) const;
    void DamageInParent(HWND parent, const RECT& rect);
    gfx::Region TakeDamage(HWND top, const RECT& bounds);
    // The overlay's rectangle in a top's coordinates; whole when it cannot tell.
    RECT OverlayIn(HWND top, const RECT& bounds);

    std::mutex mutex_;  // damage_ and placed_: every UI thread
    std::map<HWND, gfx::Region> damage_;
    std::map<HWND, Placed> placed_;
    // Display thread only.
    std::map<HWND, std::shared_ptr<gfx::MemorySurface>> pictures_;
    std::map<HWND, RECT> overlays_;  // where the overlay was drawn last, per top
};

namespace core {
// The tree of top composed into picture within area, with the same pixels
// there as a whole composition.
void ComposeArea(gfx::MemorySurface& picture, HWND top, const gfx::Region& area);
}  // namespace core

}  // namespace platform::display
