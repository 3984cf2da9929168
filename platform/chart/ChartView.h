// The chart view control (window class "VranChartView", usable in dialog
// templates as the standard controls are): shows a chart image at its top
// left, turns the pointer into view-port changes by its mouse usage, tells
// its parent of them, and shows the hot spot's text under the pointer in a
// tool tip. It runs on the thread that made it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/chart/HotSpots.h"
#include "platform/chart/ViewPort.h"
#include "platform/controls/Control.h"
#include "platform/gfx/DrawTarget.h"

namespace platform::chart {

class Figure;

inline constexpr const char* kChartViewClass = "VranChartView";

// Notifications to the parent (WM_COMMAND, the high word of wParam).
enum ChartViewNotification : UINT {
    kViewPortChanged = 1000,    // after each change of the view port
    kPlotAreaMouseMove = 1001,  // the pointer moves over the plot area (at most once in 50 ms)
};

// What a press and a drag of the pointer do.
enum class MouseUsage : int {
    kNone = 0,
    kScrollOnDrag = 1,  // a drag scrolls the view port
    kZoomIn = 3,        // a click zooms in at the point, a drag zooms to the dragged range
    kZoomOut = 4,       // a click zooms out at the point
};

// Registers the window class (and the standard controls it uses); true when
// it is there.
bool RegisterChartViewClass();

class ChartView : public platform::controls::Control {
public:
    explicit ChartView(HWND hwnd) : Control(hwnd) {}
    ~ChartView() override = default;
    // The control behind a window of the class; null for any other window.
    static ChartView* FromWindow(HWND hwnd);

    // Shows the figure (rendered here) and takes its plot area; drops the hot spots.
    void SetChart(Figure& figure);
    // Shows an image whose plot area spans the given columns.
    void SetImage(std::shared_ptr<gfx::MemorySurface> image, RECT plotArea);
    const gfx::MemorySurface* Image() const { return image_.get(); }
    // The hot spots of the image shown, in image pixels: the tip shows the one
    // under the pointer whose centre is nearest.
    void SetHotSpots(std::vector<HotSpot> spots);
    bool HasHotSpots() const { return !spots_.empty(); }

    ViewPort& GetViewPort() { return viewPort_; }
    void SetMouseUsage(MouseUsage usage) { usage_ = usage; }
    MouseUsage GetMouseUsage() const { return usage_; }
    // Whether the view port moved since the chart was last set.
    bool NeedsChartUpdate() const { return needsUpdate_; }
    // Tells the parent of a view-port change the caller made (a scroll bar).
    void UpdateViewPort(bool needsChartUpdate);
    // The tool tip window that shows the hot spots' texts.
    HWND ToolTipWindow() const { return tip_; }

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    // The fraction of the whole data under a column of the plot area.
    double FractionAt(int x) const;
    bool OverPlot(POINT p) const;
    void OnMove(POINT p, WPARAM keys, LPARAM lParam);
    void OnRelease(POINT p);
    void ShowTipFor(POINT p, LPARAM lParam);
    void Changed();

    std::shared_ptr<gfx::MemorySurface> image_;
    RECT plot_{};
    std::vector<HotSpot> spots_;
    ViewPort viewPort_;
    MouseUsage usage_ = MouseUsage::kScrollOnDrag;
    bool needsUpdate_ = false;
    bool pressed_ = false;
    bool selecting_ = false;  // a zoom-in drag past a few pixels
    POINT pressAt_{};
    POINT dragTo_{};
    double pressLeft_ = 0;
    DWORD lastMoveNote_ = 0;
    bool movedBefore_ = false;
    HWND tip_ = nullptr;
    int tipSpot_ = -1;
};

}  // namespace platform::chart
