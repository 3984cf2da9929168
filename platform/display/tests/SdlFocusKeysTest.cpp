// A modifier held while the keyboard focus moves between two of the
// terminal's windows: SDL's press on the new window is not passed on; the
// dealer's own presses and releases are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/SdlFocusKeys.h"

namespace {

using platform::display::FocusHandOverKeys;

SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint32 window, Uint32 ms) {
    SDL_Event e{};
    e.type = type;
    e.key.timestamp = ms;
    e.key.windowID = window;
    e.key.keysym.scancode = sc;
    return e;
}
SDL_Event Up(SDL_Scancode sc, Uint32 window, Uint32 ms) { return Key(SDL_KEYUP, sc, window, ms); }
SDL_Event Down(SDL_Scancode sc, Uint32 window, Uint32 ms) { return Key(SDL_KEYDOWN, sc, window, ms); }
SDL_Event Focus(Uint8 what, Uint32 window, Uint32 ms) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.timestamp = ms;
    e.window.event = what;
    e.window.windowID = window;
    return e;
}
SDL_Event Lost(Uint32 window, Uint32 ms) { return Focus(SDL_WINDOWEVENT_FOCUS_LOST, window, ms); }
SDL_Event Gained(Uint32 window, Uint32 ms) { return Focus(SDL_WINDOWEVENT_FOCUS_GAINED, window, ms); }

// The events passed on, as text: "down A@1", "up M@1", "lost@1", "gained@6".
std::vector<std::string> Passed(const std::vector<SDL_Event>& events) {
    FocusHandOverKeys filter;
    std::vector<std::string> out;
    for (const SDL_Event& e : events) {
        if (!filter.Keep(e)) continue;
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
    std::vector<SDL_Event> events;
    std::vector<std::string> passed;
};

TEST(SdlFocusKeys, AModifierHeldAcrossAFocusMoveBetweenOurWindowsIsNotPressedAgain) {
    constexpr SDL_Scancode A = SDL_SCANCODE_LALT, M = SDL_SCANCODE_M;
    const HandOverCase cases[] = {
        // Alt+M shows the menu: SDL releases the held Alt on the frame and
        // presses it on the menu; the dealer lets go of it later.
        {"held Alt",
         {Down(A, 1, 0), Down(M, 1, 80), Up(M, 1, 82), Up(A, 1, 82), Lost(1, 82), Gained(6, 82), Down(A, 6, 82),
          Up(A, 6, 150)},
         {"down A@1", "down M@1", "up M@1", "up A@1", "lost@1", "gained@6", "up A@6"}},
        // Pressed anew by the dealer, long after the release or the move.
        {"pressed again later", {Up(A, 1, 0), Lost(1, 10), Gained(6, 10), Down(A, 6, 400)},
         {"up A@1", "lost@1", "gained@6", "down A@6"}},
        {"no focus move", {Down(A, 1, 0), Up(A, 1, 10), Down(A, 1, 12)}, {"down A@1", "up A@1", "down A@1"}},
        {"focus back to the same window", {Up(A, 1, 0), Lost(1, 0), Gained(1, 0), Down(A, 1, 0)},
         {"up A@1", "lost@1", "gained@1", "down A@1"}},
        {"not a modifier", {Up(M, 1, 0), Lost(1, 0), Gained(6, 0), Down(M, 6, 0)},
         {"up M@1", "lost@1", "gained@6", "down M@6"}},
        {"another window's press", {Up(A, 1, 0), Lost(1, 0), Gained(6, 0), Down(A, 2, 0)},
         {"up A@1", "lost@1", "gained@6", "down A@2"}},
    };
    for (const HandOverCase& c : cases) EXPECT_EQ(Passed(c.events), c.passed) << c.name;
}

}  // namespace
