// The live test's view of the X display: a grab of the whole screen, its
// pixels, its PNG, and what the terminal's windows look like in it (the logon
// view's buttons and fields, the frame's menu titles, the selected row of a
// grid, the message pane), found by their colours rather than by coordinates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace live {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom inclusive
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

class Grab {
public:
    Grab() = default;
    Grab(int width, int height, std::vector<uint32_t> pixels);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }
    Rgb At(int x, int y) const;
    // Pixels of box for which test holds.
    template <class Test>
    int Count(const Box& box, Test test) const {
        int n = 0;
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
    // Pixels of box that differ from the same pixels of other.
    int Differing(const Grab& other, const Box& box) const;
    Box Whole() const { return {0, 0, width_ - 1, height_ - 1}; }
    // Writes the grab as a PNG; false when it cannot.
    bool SavePng(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;  // 0x00RRGGBB
};

// The root window of display, as it is now.
Grab GrabScreen(Display* display);

// The colours the terminal draws with.
constexpr Rgb kButtonFace{212, 208, 200};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kSelectedRow{0, 0, 255};
bool Near(const Rgb& a, const Rgb& b, int tolerance = 12);
bool IsDark(const Rgb& c);   // text on a light face
bool IsGreen(const Rgb& c);  // a status line's success text

// Runs of at least minLength pixels of colour on row y, left to right.
std::vector<Box> RunsOnRow(const Grab& g, int y, const Rgb& colour, int minLength);
// The logon view's push buttons (Confirm, Cancel, Upload, Exit, left to
// right): the lowest row of the lower half holding four button-face runs.
std::vector<Box> FindLogonButtons(const Grab& g);
// The white edit boxes above top, top to bottom.
std::vector<Box> FindWhiteBoxes(const Grab& g, int top);
// The menu titles of the frame's menu bar: the words of dark pixels on the
// first band of button face below the caption, left to right.
std::vector<Box> FindMenuTitles(const Grab& g);
// The band of the selected grid row (pure blue), if one is shown.
std::optional<Box> FindSelectedRow(const Grab& g);
// The frame's message pane: the lowest band of rows that are mostly black.
std::optional<Box> FindMessagePane(const Grab& g);

}  // namespace live
