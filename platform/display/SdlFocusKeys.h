// SDL's answer to the keyboard focus moving between two of the terminal's own
// windows while a key is held (a menu or a list shown as Alt+M is pressed):
// every held key is released on the old window and pressed again on the new
// one. The key itself did not move, so such pairs are taken out before the
// events become window messages.
#pragma once

#include <SDL.h>

#include <vector>

namespace platform::display {

// Removes from a batch of SDL events (in their order) each key release just
// before one window's focus loss that a press of the same key just after the
// next window's focus gain takes back; every other event stays as it is.
void DropFocusHandOverKeys(std::vector<SDL_Event>& batch);

}  // namespace platform::display
