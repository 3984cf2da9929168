#include "platform/display/SdlFocusKeys.h"

namespace platform::display {

namespace {

// SDL releases and presses again only the modifiers when the focus moves.
bool IsModifier(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI:
            return true;
        default:
            return false;
    }
}

// SDL makes the pair in one go: well within these milliseconds, which no
// dealer's release and press of a key come near.
constexpr Uint32 kHandOverMs = 50;

}  // namespace

bool FocusHandOverKeys::Keep(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        lostWindow_ = e.window.windowID;
        lostAt_ = e.window.timestamp;
        handingOver_ = false;
        return true;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        gainedWindow_ = e.window.windowID;
        gainedAt_ = e.window.timestamp;
        handingOver_ = lostWindow_ != 0 && lostWindow_ != gainedWindow_ && gainedAt_ - lostAt_ <= kHandOverMs;
        return true;
    }
    if (e.type == SDL_KEYUP) {
        releasedAt_[e.key.keysym.scancode] = e.key.timestamp;
        handingOver_ = false;
        return true;
    }
    if (e.type != SDL_KEYDOWN) {
        handingOver_ = false;
        return true;
    }
    const SDL_Scancode sc = e.key.keysym.scancode;
    const auto released = releasedAt_.find(sc);
    const bool takenBack = handingOver_ && e.key.windowID == gainedWindow_ && IsModifier(sc) &&
                           released != releasedAt_.end() && e.key.timestamp - released->second <= kHandOverMs &&
                           e.key.timestamp - gainedAt_ <= kHandOverMs;
    if (!takenBack) handingOver_ = false;
    return !takenBack;
}

}  // namespace platform::display
