// The chart kit's plain vocabulary: series with their no-value marker, colours
// as the callers write them (0xAARRGGBB, AA = transparency), dashes, fonts and
// the nine places of a title or a label.
#pragma once

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform::chart {

// One value per drawn point; point i sits at x = i.
using Series = std::vector<double>;

// The marker of a point without value. NaN and the infinities count as the
// same, so a series computed with a division by zero shows a gap, not a spike.
inline constexpr double kNoValue = 1.7E+308;
inline bool HasValue(double v) { return std::isfinite(v) && std::fabs(v) < kNoValue; }

// 0xAARRGGBB; AA is the transparency: 0 opaque, 0xFF invisible.
using Colour = uint32_t;
inline constexpr Colour kTransparent = 0xFF000000;
inline constexpr bool IsInvisible(Colour c) { return (c >> 24) == 0xFF; }
inline constexpr double OpacityOf(Colour c) { return (255 - (c >> 24)) / 255.0; }

// A line's dash as on and off lengths in pixels; {0, 0} is solid.
struct Dash {
    int on = 0;
    int off = 0;
    bool Solid() const { return on <= 0 || off <= 0; }
};
// A dash written as the callers write it: 0x0505 is 5 on, 5 off (low byte on).
constexpr Dash DashFromCode(uint32_t code) {
    return Dash{static_cast<int>(code & 0xFF), static_cast<int>((code >> 8) & 0xFF)};
}

// A font by face name and size in points (the terminal's fonts, through gfx).
struct FontSpec {
    std::string face = "Arial";
    double points = 8.0;
    bool bold = false;
};

// Where a title or a label sits in its box, laid out as a numeric keypad:
// 7 8 9 along the top, 4 5 6 across the middle, 1 2 3 along the bottom.
enum class Place : int {
    kBottomLeft = 1,
    kBottomCentre = 2,
    kBottomRight = 3,
    kLeft = 4,
    kCentre = 5,
    kRight = 6,
    kTopLeft = 7,
    kTopCentre = 8,
    kTopRight = 9,
};

// Which side of the plot area an axis stands on.
enum class Side { kLeft, kRight };

// Breaks a time (seconds since 1970) into the local time its labels show;
// false when it cannot. The default is the process's local zone.
using LocalTimeFn = bool (*)(int64_t unixSeconds, std::tm& out);
bool ProcessLocalTime(int64_t unixSeconds, std::tm& out);

}  // namespace platform::chart
