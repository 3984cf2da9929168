// SDL's answer to the keyboard focus moving from one of the terminal's own
// windows to another while a modifier is held (Alt+M showing its menu): the
// held key is released on the old window and pressed again on the new one,
// though the dealer pressed nothing. The press is not passed on: to the
// terminal it would be a fresh Alt, which closes the menu it just opened.
#pragma once

#include <SDL.h>

#include <map>

namespace platform::display {

class FocusHandOverKeys {
public:
    // False for SDL's own press of a modifier right after such a hand-over;
    // true for every other event, which goes on as it is.
    bool Keep(const SDL_Event& e);

private:
    Uint32 lostWindow_ = 0, lostAt_ = 0;
    Uint32 gainedWindow_ = 0, gainedAt_ = 0;
    bool handingOver_ = false;  // the events right after a hand-over's focus gain
    std::map<SDL_Scancode, Uint32> releasedAt_;
};

}  // namespace platform::display
