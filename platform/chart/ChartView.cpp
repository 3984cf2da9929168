/*
 * Shows a finished chart image in a window and turns the pointer's messages into view-port
 * changes. Handle keeps the state of a press, OnMove scrolls or widens a selection while the
 * button is down, and OnRelease carries out the zooms. A changed view port marks the image as out
 * of date and sends a command, but the picture stays until SetChart or SetImage brings a new one.
 * A command's receiver may destroy the window, so after one the code asks IsWindow, on a copy of
 * the handle, before it goes on.
 */
#include "platform/chart/ChartView.h"

#include <algorithm>
#include <cstdlib>

#include "platform/chart/Figure.h"
#include "platform/controls/Controls.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/SysColors.h"

namespace platform::chart {

namespace {

constexpr UINT_PTR kTool = 1;
constexpr DWORD kMoveNoteMs = 50;  // notes of a moving pointer: at most one in this time
// Only the distance along x counts: 3 pixels still make a click, 4 begin a selection.
constexpr int kDragPixels = 3;     // a zoom-in press that moves further is a drag

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Right and bottom are exclusive, so an empty rectangle holds no point.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

bool RegisterChartViewClass() {
    return platform::controls::RegisterControls() &&
           platform::controls::RegisterControlClass(kChartViewClass, &platform::controls::ControlProc<ChartView>, 0);
}

ChartView* ChartView::FromWindow(HWND hwnd) {
    return dynamic_cast<ChartView*>(platform::controls::ControlFromWindow(hwnd));
}

// Without room the plot area stays empty: no move then counts as over the plot. SetImage drops the
// hot spots, so those of the new figure must be set after this call.
void ChartView::SetChart(Figure& figure) {
    RECT plot{};
    if (figure.Layout() && figure.PaneCount() > 0) plot = figure.GetPane(0).PlotArea();
    SetImage(figure.RenderImage(), plot);
}

void ChartView::SetImage(std::shared_ptr<gfx::MemorySurface> image, RECT plotArea) {
    image_ = std::move(image);
    plot_ = plotArea;
    needsUpdate_ = false;
    SetHotSpots({});
    Redraw();
}

void ChartView::SetHotSpots(std::vector<HotSpot> spots) {
    spots_ = std::move(spots);
    // -2 is neither a spot's index nor the -1 of no spot, so the next ShowTipFor sees a change
    // even when the same index comes up again.
    tipSpot_ = -2;  // the tool is set again at the next move
}

void ChartView::UpdateViewPort(bool needsChartUpdate) {
    needsUpdate_ = needsChartUpdate;
    Command(kViewPortChanged);
}

void ChartView::Changed() {
    needsUpdate_ = true;
    Command(kViewPortChanged);
}

double ChartView::FractionAt(int x) const {
    const int width = plot_.right - plot_.left;
    const double across = width > 0 ? std::clamp(static_cast<double>(x - plot_.left) / width, 0.0, 1.0) : 0.5;
    return viewPort_.Left() + across * viewPort_.Width();
}

bool ChartView::OverPlot(POINT p) const { return Inside(plot_, p); }

LRESULT ChartView::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            tip_ = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0,
                                  0, 0, 0, hwnd_, nullptr, nullptr, nullptr);
            if (tip_) {
                // One tool serves all the spots: it starts with an empty rectangle, and ShowTipFor
                // moves it to the spot under the pointer.
                TOOLINFO ti{sizeof ti, 0, hwnd_, kTool, {0, 0, 0, 0}, nullptr, const_cast<char*>(""), 0, nullptr};
                SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
            }
            return 0;
        }
        case WM_DESTROY:
            if (tip_) DestroyWindow(tip_);
            tip_ = nullptr;
            return 0;
        case WM_LBUTTONDOWN: {
            // The tool is added without subclassing, so the tip learns of mouse messages only
            // through these relays.
            if (tip_) {
                MSG m{hwnd_, msg, wParam, lParam, 0, {0, 0}};
                SendMessage(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
            }
            if (usage_ == MouseUsage::kNone) return 0;
            pressed_ = true;
            selecting_ = false;
            pressAt_ = dragTo_ = PointOf(lParam);
            // A scroll is reckoned from the left edge at the press, not from the last move, so
            // rounding doesn't add up during a drag.
            pressLeft_ = viewPort_.Left();
            // The capture keeps moves and the release coming when the pointer leaves the window.
            SetCapture(hwnd_);
            return 0;
        }
        case WM_MOUSEMOVE:
            OnMove(PointOf(lParam), wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
            if (pressed_) {
                // The release is read before the capture goes, which ends any drag.
                pressed_ = false;
                // OnRelease still needs selecting_, which WM_CAPTURECHANGED clears, and its
                // command may destroy the window, so the capture is given back last and only if
                // this window still holds it.
                const HWND self = hwnd_;
                OnRelease(PointOf(lParam));
                if (IsWindow(self) && GetCapture() == self) ReleaseCapture();
            }
            return 0;
        // Losing the capture in mid-drag abandons the drag without a zoom, and the redraw takes
        // the selection rectangle away.
        case WM_CAPTURECHANGED:
            if (pressed_ || selecting_) Redraw();
            pressed_ = selecting_ = false;
            return 0;
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

void ChartView::OnMove(POINT p, WPARAM, LPARAM lParam) {
    const HWND self = hwnd_;
    if (pressed_ && usage_ == MouseUsage::kScrollOnDrag) {
        // Dragging to the right brings earlier points into view.
        const int width = plot_.right - plot_.left;
        // On a plot 400 wide with a view port of width 0.2, a drag of 100 pixels to the right
        // moves the left edge from 0.5 to 0.45.
        if (width > 0 && viewPort_.ScrollTo(pressLeft_ - static_cast<double>(p.x - pressAt_.x) / width * viewPort_.Width())) {
            Changed();
            if (!IsWindow(self)) return;
        }
    } else if (pressed_ && usage_ == MouseUsage::kZoomIn) {
        // Once set, the selection lasts until the release or the loss of the capture, even if the
        // pointer comes back to where it was pressed.
        if (std::abs(p.x - pressAt_.x) > kDragPixels) selecting_ = true;
        if (selecting_) {
            dragTo_ = p;
            Redraw();
        }
    }
    if (OverPlot(p)) {
        const DWORD now = GetTickCount();
        // The unsigned difference stays right when the tick count wraps to 0; movedBefore_ lets
        // the first note through whatever the count is.
        if (!movedBefore_ || now - lastMoveNote_ >= kMoveNoteMs) {
            movedBefore_ = true;
            lastMoveNote_ = now;
            Command(kPlotAreaMouseMove);
            if (!IsWindow(self)) return;
        }
    }
    ShowTipFor(p, lParam);
}

// A drag scroll has done its work in OnMove, so a release in that usage changes nothing.
void ChartView::OnRelease(POINT p) {
    bool moved = false;
    if (usage_ == MouseUsage::kZoomIn) {
        moved = selecting_ ? viewPort_.SelectRange(FractionAt(pressAt_.x), FractionAt(p.x))
                           : viewPort_.ZoomIn(FractionAt(p.x));
        if (selecting_) Redraw();
        selecting_ = false;
    } else if (usage_ == MouseUsage::kZoomOut) {
        moved = viewPort_.ZoomOut(FractionAt(p.x));
    }
    if (moved) Changed();
}

void ChartView::ShowTipFor(POINT p, LPARAM lParam) {
    if (!tip_) return;
    // Of the spots under the pointer (dense points overlap), the one whose
    // centre is nearest; the front one of equals.
    int spot = -1;
    long best = 0;
    for (size_t i = 0; i < spots_.size(); ++i) {
        const RECT& r = spots_[i].rect;
        if (!Inside(r, p)) continue;
        // Distances are doubled to stay in whole numbers: a spot over columns 10 to 14 has right =
        // 15 and a doubled centre of 24, so a pointer at 13 gives dx = 2.
        const long dx = 2 * p.x - (r.left + r.right - 1), dy = 2 * p.y - (r.top + r.bottom - 1);
        const long distance = dx * dx + dy * dy;
        if (spot < 0 || distance <= best) {
            spot = static_cast<int>(i);
            best = distance;
        }
    }
    // The tool changes only with the spot. It must do so before the relay below, which has the tip
    // test the pointer against the tool's rectangle.
    if (spot != tipSpot_) {
        tipSpot_ = spot;
        TOOLINFO ti{sizeof ti, 0, hwnd_, kTool, {0, 0, 0, 0}, nullptr, const_cast<char*>(""), 0, nullptr};
        if (spot >= 0) {
            ti.rect = spots_[static_cast<size_t>(spot)].rect;
            ti.lpszText = const_cast<char*>(spots_[static_cast<size_t>(spot)].text.c_str());
        }
        SendMessage(tip_, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
        SendMessage(tip_, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
    }
    MSG m{hwnd_, WM_MOUSEMOVE, 0, lParam, 0, {0, 0}};
    SendMessage(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

void ChartView::Paint(HDC hdc) {
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc) return;
    const RECT client = Client();
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    if (image_) dc->DrawImage(0, 0, 0, 0, *image_);
    if (selecting_) {
        // The dragged range across the plot area's height.
        const RECT r{std::min(pressAt_.x, dragTo_.x), plot_.top, std::max(pressAt_.x, dragTo_.x) + 1, plot_.bottom};
        dc->DrawFocusRect(&r);
    }
}

}  // namespace platform::chart
