// What the chart kit's tests read of a picture: pixels by the kit's colours,
// counts over rectangles, and the PNG saved for people to look at.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/chart/ChartTypes.h"
#include "platform/gfx/DrawTarget.h"
#include "test-support/OutputPath.h"

namespace charttest {

// A kit colour (0xRRGGBB) as the surfaces give pixels.
inline COLORREF Rgb(platform::chart::Colour c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

inline bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Pixels of a colour in the rectangle.
inline int Count(platform::gfx::MemorySurface& s, RECT r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += s.Pixel(x, y) == c;
    return n;
}

// Pixels that are none of the colours given (text drawn over a background).
inline int CountOther(platform::gfx::MemorySurface& s, RECT r, std::initializer_list<COLORREF> known) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            bool seen = false;
            for (COLORREF k : known) seen = seen || s.Pixel(x, y) == k;
            n += !seen;
        }
    return n;
}

inline std::string Save(platform::gfx::MemorySurface& s, const std::string& name) {
    const std::string path = testsupport::OutputPath(name);
    s.SavePng(path);
    return path;
}

// Times broken down in UTC, so that labels do not depend on the machine's zone.
inline bool UtcTime(int64_t seconds, std::tm& out) {
    const time_t t = static_cast<time_t>(seconds);
    return gmtime_r(&t, &out) != nullptr;
}

}  // namespace charttest
