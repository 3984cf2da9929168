// A chart: its panes stacked top to bottom on one shared point axis and one
// pair of left and right margins, with its background, edge, titles and free
// lines. It lays itself out in pixels, draws on any device context (a window,
// a memory surface, a printer's page scaled by its resolution) on whatever
// thread holds it, and gives the hot spots of its drawn points when asked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/chart/ChartTypes.h"
#include "platform/chart/HotSpots.h"
#include "platform/chart/Pane.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/DrawTarget.h"

namespace platform::chart {

class Canvas;

// A text the figure drew and the box it took (figure pixels).
struct TextBox {
    std::string text;
    RECT box{};
};

class Figure {
public:
    // Pixels above the first pane and below the last one's band.
    static constexpr int kTopMargin = 8;
    static constexpr int kBottomMargin = 8;
    // The band under a pane that shows x labels.
    static constexpr int kLabelBand = 18;

    explicit Figure(int width);
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    // --- The whole figure ---
    // The background, its one-pixel edge colour, and a raised bevel inside it.
    void SetBackground(Colour fill, Colour edge, bool raised);
    // Whether the edge is drawn.
    void SetBorder(bool on) { border_ = on; }
    // Left and right margins beside the plot areas (default 40 and 40).
    void SetMargins(int left, int right);
    int LeftMargin() const { return left_; }
    int RightMargin() const { return right_; }
    // The plot-area style of the panes added after.
    void SetPlotAreaStyle(const PlotStyle& style) { style_ = style; }
    // The side of the main axis of the panes added after (default right).
    void SetAxisOnRight(bool right) { axisOnRight_ = right; }
    // The font of axis labels, legends and x labels (default Arial 8).
    void SetLabelFont(FontSpec font) { labelFont_ = std::move(font); }
    // A time per point (seconds since 1970) for the x labels and the hot spots,
    // and how a time is broken into the local time they show.
    void SetTimes(std::vector<int64_t> times) { times_ = std::move(times); }
    void SetLocalTime(LocalTimeFn localTime) { localTime_ = localTime; }
    // A title at one of nine places of the panes' plot areas, taken together.
    void AddTitle(Place place, std::string text, FontSpec font, Colour colour = 0x000000);
    // A line in figure pixels, drawn over the panes (not clipped to a plot area).
    void AddLine(POINT from, POINT to, Colour colour, int width);

    // --- Panes, top to bottom ---
    Pane& AddPane(int height);
    size_t PaneCount() const { return panes_.size(); }
    Pane& GetPane(size_t i) { return *panes_[i]; }

    // --- Geometry (laid out on every call) ---
    int Width() const { return width_; }
    // The panes, the label bands of those showing x labels, and the margins.
    int Height() const;
    // Points on the shared axis: the longest layer or the times given.
    size_t PointCount() const;
    // Lays the panes out: each pane's plot area and the scales of its axes.
    // False when the figure has no room (a width or a height of 0 or less).
    bool Layout();
    // The pixel column of a point (after Layout).
    int PointColumn(size_t i) const;

    // --- Output ---
    // Draws the figure with its top-left corner at `at` of the context. False,
    // drawing nothing, when the figure has no room or the context no target.
    bool Render(CDC& dc, POINT at);
    // The figure on a surface of its own size (null when it has no room).
    std::shared_ptr<gfx::MemorySurface> RenderImage();
    // A rectangle and its text for every drawn point of the layers that take
    // part, in z order (the front layer's last).
    std::vector<HotSpot> HotSpots(const HotSpotText& textOf);
    // The x labels the last Render drew, with their boxes.
    const std::vector<TextBox>& DrawnXLabels() const { return drawnXLabels_; }

private:
    struct Title {
        Place place;
        std::string text;
        FontSpec font;
        Colour colour;
    };
    struct FreeLine {
        POINT from, to;
        Colour colour;
        int width;
    };
    struct TextItem {
        std::string text;
        FontSpec font;
        Colour colour;
        POINT at;
        RECT clip;
    };
    // The drawing plan: texts measured and placed before any shape is drawn.
    struct Plan {
        std::vector<int> gridColumns;  // of the first pane showing x labels, for every pane's grid
        std::vector<POINT> xTicks;     // a tick under a plot area: its column and the plot's bottom
        std::vector<TextItem> texts;
        std::vector<std::pair<RECT, Colour>> swatches;
    };
    // An x label that may be drawn: its point, its text and its rank (0 first).
    struct XCandidate {
        size_t index;
        std::string text;
        int rank;
    };

    PlotFrame FrameOf(const Pane& pane) const;
    RECT StackArea() const;
    void PlanXLabels(Canvas& canvas, Plan& plan);
    // Keeps the candidates, best rank first, whose boxes overlap none kept;
    // answers how many it kept.
    size_t KeepXLabels(Canvas& canvas, const Pane& pane, const std::vector<XCandidate>& candidates,
                       std::vector<TextBox>& kept) const;
    std::vector<TextBox> GivenXLabels(Canvas& canvas, const Pane& pane) const;
    std::vector<TextBox> DailyXLabels(Canvas& canvas, const Pane& pane) const;
    RECT XLabelBox(Canvas& canvas, const Pane& pane, size_t index, const std::string& text) const;
    void PlanAxisLabels(Canvas& canvas, Pane& pane, Plan& plan);
    void PlanLegend(Canvas& canvas, const Pane& pane, Plan& plan);
    void PlanMarkLabels(Canvas& canvas, const Pane& pane, Plan& plan);
    void PlanTitles(Canvas& canvas, Plan& plan);
    void DrawBackground(cairo_t* cr) const;
    void DrawPane(cairo_t* cr, Pane& pane, const Plan& plan) const;
    void DrawAxes(cairo_t* cr, Pane& pane) const;

    int width_;
    Colour fill_ = 0xFFFFFF, edge_ = 0x000000;
    bool raised_ = false;
    bool border_ = true;
    int left_ = 40, right_ = 40;
    PlotStyle style_;
    bool axisOnRight_ = true;
    FontSpec labelFont_;
    std::vector<int64_t> times_;
    LocalTimeFn localTime_ = ProcessLocalTime;
    std::vector<Title> titles_;
    std::vector<FreeLine> lines_;
    std::vector<std::unique_ptr<Pane>> panes_;
    std::vector<TextBox> drawnXLabels_;
};

}  // namespace platform::chart
