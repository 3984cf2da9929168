// Figure pixels on a device context: at an origin, scaled by the context's
// resolution over the screen's 96 dots an inch (a printer's page), shapes
// through cairo and texts through the context's fonts. Leaves the context's
// state as it found it.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/chart/ChartTypes.h"
#include "platform/gfx/CDC.h"

namespace platform::chart {

class Canvas {
public:
    Canvas(CDC& dc, POINT at);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    double Scale() const { return scale_; }
    // The text's width and height in figure pixels.
    SIZE TextSize(std::string_view text, const FontSpec& font);
    // The text with its top-left corner at (x, y), clipped to clip.
    void Text(int x, int y, std::string_view text, const FontSpec& font, Colour colour, const RECT& clip);
    // Runs draw with cairo in figure pixels, antialiasing off.
    void Shapes(const std::function<void(cairo_t*)>& draw);

private:
    struct Font {
        FontSpec spec;
        std::unique_ptr<CFont> font;
    };
    void Select(const FontSpec& spec);
    int Device(int v) const;

    CDC& dc_;
    POINT at_;
    double scale_ = 1.0;
    int saved_ = 0;
    std::vector<Font> fonts_;
};

}  // namespace platform::chart
