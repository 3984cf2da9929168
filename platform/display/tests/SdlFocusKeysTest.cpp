// Keys held while the keyboard focus moves between two of the terminal's
// windows: SDL's release on the old window and press on the new one are
// taken out; real presses and releases stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/SdlFocusKeys.h"

namespace {

using platform::display::DropFocusHandOverKeys;

SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint32 window) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.keysym.scancode = sc;
    return e;
}
SDL_Event Up(SDL_Scancode sc, Uint32 window) { return Key(SDL_KEYUP, sc, window); }
SDL_Event Down(SDL_Scancode sc, Uint32 window) { return Key(SDL_KEYDOWN, sc, window); }
SDL_Event Focus(Uint8 what, Uint32 window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = window;
    return e;
}
SDL_Event Lost(Uint32 window) { return Focus(SDL_WINDOWEVENT_FOCUS_LOST, window); }
SDL_Event Gained(Uint32 window) { return Focus(SDL_WINDOWEVENT_FOCUS_GAINED, window); }

// The batch as text: "down A@1", "up M@1", "lost@1", "gained@6".
std::vector<std::string> Described(const std::vector<SDL_Event>& batch) {
    std::vector<std::string> out;
    for (const SDL_Event& e : batch) {
        if (e.type == SDL_WINDOWEVENT)
            out.push_back(std::string(e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? "lost" : "gained") + "@" +
                          std::to_string(e.window.windowID));
        else
            out.push_back(std::string(e.type == SDL_KEYDOWN ? "down " : "up ") +
                          (e.key.keysym.scancode == SDL_SCANCODE_LALT ? "A" : "M") + "@" +
                          std::to_string(e.key.windowID));
    }
    return out;
}

struct HandOverCase {
    const char* name;
    std::vector<SDL_Event> batch;
    std::vector<std::string> kept;
};

TEST(SdlFocusKeys, AKeyHeldAcrossAFocusMoveBetweenOurWindowsStaysDown) {
    constexpr SDL_Scancode A = SDL_SCANCODE_LALT, M = SDL_SCANCODE_M;
    const HandOverCase cases[] = {
        // Alt+M shows the menu: Alt, still held, is released on the frame and
        // pressed on the menu; M was let go and is not pressed again.
        {"held Alt", {Down(A, 1), Down(M, 1), Up(M, 1), Up(A, 1), Lost(1), Gained(6), Down(A, 6)},
         {"down A@1", "down M@1", "up M@1", "lost@1", "gained@6"}},
        // Nothing held: the releases and presses are the dealer's own.
        {"no focus move", {Down(A, 1), Up(A, 1), Down(A, 1)}, {"down A@1", "up A@1", "down A@1"}},
        {"released before", {Up(A, 1), Down(M, 1), Lost(1), Gained(6), Down(A, 6)},
         {"up A@1", "down M@1", "lost@1", "gained@6", "down A@6"}},
        {"focus back to the same window", {Up(A, 1), Lost(1), Gained(1), Down(A, 1)},
         {"up A@1", "lost@1", "gained@1", "down A@1"}},
        {"another window's release", {Up(A, 2), Lost(1), Gained(6), Down(A, 6)},
         {"up A@2", "lost@1", "gained@6", "down A@6"}},
    };
    for (const HandOverCase& c : cases) {
        std::vector<SDL_Event> batch = c.batch;
        DropFocusHandOverKeys(batch);
        EXPECT_EQ(Described(batch), c.kept) << c.name;
    }
}

}  // namespace
