/*
 * Copies the X root window into a Grab of 0x00RRGGBB pixels and finds parts of the terminal's
 * windows in it by colour. GrabScreen brings the server's pixel layout to that one format, so the
 * finders, the comparison and the PNG writer need no knowledge of the display. The finders scan
 * row by row, several of them through RunsOnRow, and join neighbouring rows into boxes with
 * inclusive edges. They keep no state between calls and return an empty result when nothing fits,
 * so a caller can repeat them on fresh grabs until a window is painted.
 */
#include "Screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>

namespace live {

Grab::Grab(int width, int height, std::vector<uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

Rgb Grab::At(int x, int y) const {
    // Points outside the grab read as black, so boxes may reach over the edge, but such pixels
    // count as dark or black in the tests. Inside it, 0x00D4D0C8 gives 212, 208, 200, the button
    // face.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

int Grab::Differing(const Grab& other, const Box& box) const {
    int n = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            if (!(At(x, y) == other.At(x, y))) ++n;
    return n;
}

bool Grab::SavePng(const std::string& path) const {
    if (pixels_.empty()) return false;
    // Cairo's RGB24 holds a pixel in 32 bits laid out as in pixels_, so the buffer is handed over
    // without a copy, provided that cairo wants no padding at the row ends.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width_);
    if (stride != width_ * 4) return false;
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels_.data())), CAIRO_FORMAT_RGB24, width_, height_,
        stride);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

Grab GrabScreen(Display* display) {
    if (!display) return {};
    const Window root = DefaultRootWindow(display);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, root, &a)) return {};
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Scales a channel of any depth to 0..255. With a 5-bit mask of 0xF800 the shift is 11
            // and max is 31, so a value of 16 becomes 16 * 255 / 31 = 131.
            auto channel = [p](unsigned long mask) {
                if (!mask) return 0u;
                int shift = 0;
                while (!((mask >> shift) & 1)) ++shift;
                const unsigned long v = (p & mask) >> shift, max = mask >> shift;
                return static_cast<unsigned>(v * 255 / max);
            };
            pixels[static_cast<size_t>(y) * a.width + x] =
                (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) | channel(image->blue_mask);
        }
    XDestroyImage(image);
    return Grab(a.width, a.height, std::move(pixels));
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool IsDark(const Rgb& c) { return c.r < 90 && c.g < 90 && c.b < 90; }

bool IsGreen(const Rgb& c) { return c.g >= 150 && c.r < 100 && c.b < 100; }

std::vector<Box> RunsOnRow(const Grab& g, int y, const Rgb& colour, int minLength) {
    std::vector<Box> runs;
    int start = -1;
    // Goes one column past the last, where in is false, so that a run touching the right edge is
    // closed and recorded too.
    for (int x = 0; x <= g.Width(); ++x) {
        const bool in = x < g.Width() && Near(g.At(x, y), colour, 2);
        if (in && start < 0) start = x;
        if (!in && start >= 0) {
            // A run from column 10 that breaks at x = 30 is 20 long and is stored with right = 29.
            if (x - start >= minLength) runs.push_back({start, y, x - 1, y});
            start = -1;
        }
    }
    return runs;
}

std::vector<Box> FindLogonButtons(const Grab& g) {
    for (int y = g.Height() - 1; y >= g.Height() / 2; --y) {
        std::vector<Box> runs = RunsOnRow(g, y, kButtonFace, 60);
        if (runs.size() != 4) continue;
        // The button's height: the rows above and below holding the same run.
        for (Box& b : runs) {
            // For a button from 100 to 179 the centre is 139 and the probe column 119.
            const int x = b.CentreX() - b.Width() / 4;  // clear of the caption's letters
            while (b.top > 0 && Near(g.At(x, b.top - 1), kButtonFace, 2)) --b.top;
            while (b.bottom + 1 < g.Height() && Near(g.At(x, b.bottom + 1), kButtonFace, 2)) ++b.bottom;
        }
        return runs;
    }
    return {};
}

std::vector<Box> FindWhiteBoxes(const Grab& g, int top) {
    std::vector<Box> boxes;
    for (int y = 0; y < top; ++y) {
        std::vector<Box> runs = RunsOnRow(g, y, kWhite, 100);
        if (runs.empty()) continue;
        const Box& run = runs.front();
        // Only the first run of a row is looked at. It extends the last box when that box ended on
        // the row above and the left edges differ by less than 4 pixels; the box keeps the left
        // and right of its first row.
        if (!boxes.empty() && boxes.back().bottom == y - 1 && std::abs(boxes.back().left - run.left) < 4)
            boxes.back().bottom = y;
        else
            boxes.push_back(run);
    }
    // Bands under 8 rows high are too thin for an edit box and are dropped.
    std::vector<Box> tall;
    for (const Box& b : boxes)
        if (b.Height() >= 8) tall.push_back(b);
    return tall;
}

std::vector<Box> FindMenuTitles(const Grab& g) {
    // The first rows of mostly button face below the caption that hold dark
    // pixels: the menu bar's titles (the toolbar lies below them).
    const int width = g.Width();
    int y0 = -1, y1 = -1;
    for (int y = 0; y < g.Height() / 4; ++y) {
        const Box row{0, y, width - 1, y};
        const bool face = g.Count(row, [](Rgb c) { return Near(c, kButtonFace, 2); }) > width * 6 / 10;
        // On a screen 1000 wide, 1 to 199 dark pixels pass as letters; 200 or more are taken for a
        // line.
        const int dark = g.Count(Box{5, y, width - 6, y}, IsDark);  // clear of the frame's edges
        const bool text = dark > 0 && dark < width / 5;  // letters, not a border line
        if (face && text) {
            if (y0 < 0) y0 = y;
            y1 = y;
        } else if (y0 >= 0) {
            break;
        }
    }
    if (y0 < 0) return {};
    // Titles are words in one dark colour; a band with coloured pixels is the
    // toolbar's icons (the menu bar not painted yet).
    const bool coloured = g.Count(Box{5, y0, width - 6, y1}, [](Rgb c) {
        // The distance between the strongest and weakest channel is small for greys (12 for the
        // button face) and large for saturated colours.
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 80;
    }) > 0;
    if (coloured) return {};
    std::vector<Box> words;
    int gap = 0;
    for (int x = 5; x < width - 5; ++x) {
        const bool dark = g.Count(Box{x, y0, x, y1}, IsDark) > 0;
        if (dark) {
            // Up to 8 clear columns count as space within a title. After a dark column 40, one at
            // 49 still extends the word, while one at 50 starts the next.
            if (!words.empty() && gap <= 8) words.back().right = x;
            else words.push_back({x, y0, x, y1});
            gap = 0;
        } else {
            ++gap;
        }
    }
    return words;
}

std::optional<Box> FindSelectedRow(const Grab& g) {
    std::optional<Box> band;
    for (int y = 0; y < g.Height(); ++y) {
        std::vector<Box> runs = RunsOnRow(g, y, kSelectedRow, 100);
        // The grid's row spans a quarter of the screen at least, across its
        // cells, from the screen's left edge; the asset window's price cells
        // have the same colour but stand at its right, over a few cells.
        int across = 0;
        // Text breaks the blue into pieces, so the width is summed over runs from 20 pixels, while
        // the band itself needs a run of 100. At a width of 1280 the sum must reach 320 and the
        // first long run must start at column 128 or before.
        for (const Box& r : RunsOnRow(g, y, kSelectedRow, 20)) across += r.Width();
        if (across < g.Width() / 4 || (!runs.empty() && runs.front().left > g.Width() / 10)) runs.clear();
        if (runs.empty()) {
            if (band) break;
            continue;
        }
        // Left and right come from the first long run of the band's top row, so the box can be
        // narrower than the whole grid row; later rows only move its bottom.
        if (!band) band = Box{runs.front().left, y, runs.front().right, y};
        band->bottom = y;
    }
    return band;
}

std::optional<Box> FindMessagePane(const Grab& g) {
    const int width = g.Width();
    std::optional<Box> pane;
    // The scan climbs from the last row, so the first black row fixes the bottom and each further
    // one raises the top, at most to the middle of the screen. Blackness is judged between 10 and
    // 80 percent of the width, yet the box returned spans all of it.
    for (int y = g.Height() - 1; y >= g.Height() / 2; --y) {
        const Box row{width / 10, y, width * 8 / 10, y};
        const bool black = g.Count(row, [](Rgb c) { return c == kBlack; }) > row.Width() / 2;
        if (black) {
            if (!pane) pane = Box{0, y, width - 1, y};
            pane->top = y;
        } else if (pane) {
            break;
        }
    }
    return pane;
}

}  // namespace live
