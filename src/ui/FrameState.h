// The MDI frame's state record: geometry, size bounds and the modes that the
// frame enforces. Every window's defaults fill it and themes store its bytes
// as they stand, so its layout is part of the theme file format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
struct FRAME_STATE {
    RECT rect;                // screen coordinates, laid out with the main tool bar shown and a menu present
    int32_t min_width;        // sizing never makes the frame narrower
    int32_t min_height;
    int32_t max_width;        // 0: no bound
    int32_t max_height;
    uint8_t reserved[11];
    uint8_t resize_mode;      // 0, 1, 2
    uint8_t border_mode;      // 0 no sizing, 1 width only, 2 height only
    uint8_t zorder_level;     // 0 not kept, 1-254 level, 255 none
    uint8_t view_mode;        // 0 ordinary, 1 shown with a theme, 2 fixed, 3 permanent
    uint8_t tab_mode;         // 0 hidden, 1 shown (as saved), 2 never shown, 3 always shown
    uint8_t flag48;           // kept for the windows' defaults; no behaviour
    uint8_t flag49;
    uint8_t reserved50;
    uint8_t caption_mode;     // 0 none, 1 caption (as saved), 2 none and no toggling, 3 caption
    int32_t flag52;           // kept for the windows' defaults; no behaviour
    uint8_t title_limit;      // most characters of a retitled pane; 0 none
    uint8_t current_pane;     // selected tab as saved; 255 without a strip
    uint8_t reserved58[2];
};
#pragma pack(pop)

static_assert(sizeof(FRAME_STATE) == 60);
static_assert(offsetof(FRAME_STATE, min_width) == 16);
static_assert(offsetof(FRAME_STATE, max_height) == 28);
static_assert(offsetof(FRAME_STATE, resize_mode) == 43);
static_assert(offsetof(FRAME_STATE, border_mode) == 44);
static_assert(offsetof(FRAME_STATE, zorder_level) == 45);
static_assert(offsetof(FRAME_STATE, view_mode) == 46);
static_assert(offsetof(FRAME_STATE, tab_mode) == 47);
static_assert(offsetof(FRAME_STATE, caption_mode) == 51);
static_assert(offsetof(FRAME_STATE, flag52) == 52);
static_assert(offsetof(FRAME_STATE, title_limit) == 56);
static_assert(offsetof(FRAME_STATE, current_pane) == 57);
