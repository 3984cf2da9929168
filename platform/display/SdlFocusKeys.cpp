#include "platform/display/SdlFocusKeys.h"

#include <cstddef>

namespace platform::display {

namespace {

bool IsWindowEvent(const SDL_Event& e, Uint8 what) { return e.type == SDL_WINDOWEVENT && e.window.event == what; }

bool IsKeyOn(const SDL_Event& e, Uint32 type, Uint32 window) { return e.type == type && e.key.windowID == window; }

}  // namespace

void DropFocusHandOverKeys(std::vector<SDL_Event>& batch) {
    std::vector<bool> dropped(batch.size(), false);
    for (size_t lost = 0; lost + 1 < batch.size(); ++lost) {
        const SDL_Event& loss = batch[lost];
        const SDL_Event& gain = batch[lost + 1];
        if (!IsWindowEvent(loss, SDL_WINDOWEVENT_FOCUS_LOST) || !IsWindowEvent(gain, SDL_WINDOWEVENT_FOCUS_GAINED) ||
            loss.window.windowID == gain.window.windowID)
            continue;
        // The releases of the old window right before its loss ...
        size_t firstUp = lost;
        while (firstUp > 0 && IsKeyOn(batch[firstUp - 1], SDL_KEYUP, loss.window.windowID)) --firstUp;
        // ... that the presses of the new window right after its gain take back.
        for (size_t down = lost + 2; down < batch.size() && IsKeyOn(batch[down], SDL_KEYDOWN, gain.window.windowID);
             ++down) {
            for (size_t up = firstUp; up < lost; ++up) {
                if (dropped[up] || batch[up].key.keysym.scancode != batch[down].key.keysym.scancode) continue;
                dropped[up] = dropped[down] = true;
                break;
            }
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < batch.size(); ++i)
        if (!dropped[i]) batch[kept++] = batch[i];
    batch.resize(kept);
}

}  // namespace platform::display
