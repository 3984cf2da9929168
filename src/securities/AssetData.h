// The asset window's fixed records: one grid row's values, the layout that
// themes keep, the window's colour set, and where the asset broadcasts carry
// their fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
// One asset row: the values behind the six columns.
struct ASSET_DATA {
    char name[11];  // at most 10 characters kept
    int32_t token;
    double bid;
    double ask;
    double spot;
    int16_t precision;  // decimals shown
    double change;
    double change_percent;
};

// The fixed part of the layout a theme saves; the column layout, the row
// layout and the title follow it as three terminated texts.
struct ASSET_WINDOW_STATE {
    RECT grid;
    RECT upper_button;
    RECT lower_button;
    int32_t display_mode;  // 1 short, 0 full
    int32_t header_shown;
    int32_t grid_lines;
};
#pragma pack(pop)
static_assert(sizeof(ASSET_DATA) == 57);
static_assert(sizeof(ASSET_WINDOW_STATE) == 60);

// The colours of the windows that list assets and indices, in the order the
// colour schemes keep them.
struct COLOR_INDEX {
    COLORREF screenBack = 0x3264C8;     // default background
    COLORREF screenText = 0x64FFFF;     // default text
    COLORREF upHighlight = 0xFF0000;    // rise background
    COLORREF downHighlight = 0x0000FF;  // fall background
    COLORREF upText = 0xFFFFFF;         // rise text
    COLORREF downText = 0xFFFFFF;       // fall text
    COLORREF dataBack = 0x000000;       // normal background
    COLORREF dataText = 0xFFFFFF;       // normal text
};
static_assert(sizeof(COLOR_INDEX) == 32);

namespace assetbcast {
// The asset broadcast (7213), big-endian after the header.
constexpr size_t kToken = 40;
constexpr size_t kBid = 44;
constexpr size_t kAsk = 48;
constexpr size_t kSpot = 52;
constexpr size_t kInstrument = 66;  // 6 characters, not terminated
constexpr size_t kInstrumentLength = 6;
constexpr size_t kPreviousClose = 72;
constexpr size_t kAssetLength = 76;
// The asset depth broadcast (7214).
constexpr size_t kDepthBid = 58;
constexpr size_t kDepthAsk = 158;
constexpr size_t kDepthLength = 162;
// Where the header keeps the message length.
constexpr size_t kMessageLength = 38;
}  // namespace assetbcast
