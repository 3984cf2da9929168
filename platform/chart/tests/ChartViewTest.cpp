// The chart view control in a dialog made from a template, on the headless
// display, driven by the pointer as a user drives it: zoom, scroll, the
// notes to its parent and the tool tip over the hot spots.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ChartPictures.h"
#include "platform/chart/ChartView.h"
#include "platform/chart/Figure.h"
#include "platform/chart/Format.h"
#include "platform/display/Display.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/window/Clock.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

using namespace platform::chart;
namespace display = platform::display;

constexpr UINT kTemplate = 9211;
constexpr UINT kViewId = 1201;
constexpr int kPoints = 200;

// A dialog that does what the security chart will do with its view: it
// draws the part of its data the view port shows, and gives the view its hot
// spots once the pointer moves over a fresh chart.
class ChartDialog : public CDialog {
public:
    ChartDialog() : CDialog(kTemplate) {
        for (int i = 0; i < kPoints; ++i) close.push_back(80 + 4 * std::sin(i / 15.0) + (i % 5) * 0.15);
    }
    ChartView& View() { return *ChartView::FromWindow(GetDlgItem(kViewId)->m_hWnd); }
    void Draw() {
        const ViewPort& v = View().GetViewPort();
        first = static_cast<size_t>(std::floor(kPoints * v.Left() + 0.5));
        const size_t last = std::min<size_t>(kPoints, static_cast<size_t>(std::floor(first + kPoints * v.Width() + 0.5)));
        figure = std::make_unique<Figure>(778);
        figure->SetBackground(0xADC8FA, 0x000001, true);
        figure->SetPlotAreaStyle(PlotStyle{0xFFFFF0, 0xDDDDDD, 0xDDDDDD, 0x888888});
        Pane& p = figure->AddPane(400);
        p.AddLine(Series(close.begin() + first, close.begin() + last), 0x000040, "Last Trade Price");
        View().SetChart(*figure);
        ++drawn;
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        Draw();
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kViewId) {
            notes.push_back(HIWORD(wParam));
            if (HIWORD(wParam) == kViewPortChanged && View().NeedsChartUpdate()) Draw();
            if (HIWORD(wParam) == kPlotAreaMouseMove && !View().HasHotSpots())
                View().SetHotSpots(figure->HotSpots([this](const HotSpotPoint& pt) {
                    return "SYM - " + std::to_string(first + pt.index) + " " + FormatValue(pt.value, 2);
                }));
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    int Notes(UINT code) const { return static_cast<int>(std::count(notes.begin(), notes.end(), code)); }

    Series close;
    std::unique_ptr<Figure> figure;
    size_t first = 0;
    int drawn = 0;
    std::vector<UINT> notes;
};

struct ChartViewTest : ::testing::Test {
    static void SetUpTestSuite() {
        ASSERT_TRUE(display::Start("headless"));
        display::SetScreenSize(1400, 900);
        ASSERT_TRUE(RegisterChartViewClass());
        platform::fw::DialogTemplate t;
        t.id = kTemplate;
        t.caption = "VRANCD Charts";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.cx = 644;
        t.cy = 426;
        t.items = {{kViewId, kChartViewClass, "", WS_VISIBLE, 0, 118, 11, 520, 360}};
        platform::fw::RegisterDialogTemplate(t);
    }
    static void TearDownTestSuite() { display::Stop(); }
    void SetUp() override {
        platform::SetClock(&clock);
        ASSERT_TRUE(dialog.Create(kTemplate));
        dialog.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        testsupport::PumpPending();
        view = dialog.GetDlgItem(kViewId)->m_hWnd;
        plot = dialog.figure->GetPane(0).PlotArea();
    }
    void TearDown() override {
        dialog.DestroyWindow();
        testsupport::PumpPending();
        platform::SetClock(nullptr);
    }
    POINT Screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(view, &p);
        return p;
    }
    // The plot area's column at a fraction of its width, and a row inside it.
    int At(double fraction) const { return plot.left + static_cast<int>(std::lround(fraction * (plot.right - plot.left))); }
    int Mid() const { return (plot.top + plot.bottom) / 2; }
    void Move(int x, int y) {
        const POINT s = Screen(x, y);
        display::InjectMouseMove(s.x, s.y);
        testsupport::PumpPending();
    }
    void Button(bool down, int x, int y) {
        const POINT s = Screen(x, y);
        display::InjectMouseButton(display::MouseButton::kLeft, down, s.x, s.y);
        testsupport::PumpPending();
    }
    void Click(int x, int y) {
        Move(x, y);
        Button(true, x, y);
        Button(false, x, y);
    }
    void Drag(int fromX, int toX, int y) {
        Move(fromX, y);
        Button(true, fromX, y);
        Move((fromX + toX) / 2, y);
        Move(toX, y);
        Button(false, toX, y);
    }
    ViewPort& Port() { return dialog.View().GetViewPort(); }

    platform::TestClock clock;
    ChartDialog dialog;
    HWND view = nullptr;
    RECT plot{};
};

TEST_F(ChartViewTest, AClickInZoomInHalvesTheViewPortAroundThePointAndTellsTheParent) {
    dialog.View().SetMouseUsage(MouseUsage::kZoomIn);
    Click(At(0.6), Mid());
    EXPECT_NEAR(Port().Width(), 0.5, 1e-9);
    EXPECT_NEAR(Port().Left(), 0.6 - 0.25, 0.003);
    EXPECT_EQ(dialog.Notes(kViewPortChanged), 1);
    EXPECT_EQ(dialog.drawn, 2);  // redrawn for the view port
    EXPECT_EQ(dialog.figure->PointCount(), static_cast<size_t>(kPoints / 2));
    // The next click is a fraction of what is shown now.
    Click(At(0.5), Mid());
    EXPECT_NEAR(Port().Width(), 0.25, 1e-9);
    EXPECT_NEAR(Port().Left(), 0.35 + 0.25 - 0.125, 0.003);
    // Zoom-out clicks double it again.
    dialog.View().SetMouseUsage(MouseUsage::kZoomOut);
    Click(At(0.5), Mid());
    EXPECT_NEAR(Port().Width(), 0.5, 1e-9);
    EXPECT_EQ(dialog.Notes(kViewPortChanged), 3);
    auto shot = display::Compose(dialog.m_hWnd);
    ASSERT_NE(shot, nullptr);
    charttest::Save(*shot, "chart_view.png");
}

TEST_F(ChartViewTest, DragScrollMovesTheLeftEdgeByTheDraggedFraction) {
    Port().Set(0.25, 0.5);
    dialog.View().SetMouseUsage(MouseUsage::kScrollOnDrag);
    const int width = plot.right - plot.left;
    Drag(At(0.5), At(0.5) - 100, Mid());  // to the left: later points come into view
    EXPECT_NEAR(Port().Left(), 0.25 + 100.0 / width * 0.5, 1e-9);
    EXPECT_NEAR(Port().Width(), 0.5, 1e-12);
    EXPECT_EQ(dialog.Notes(kViewPortChanged), 2);  // one for each move
    Drag(At(0.1), At(0.9), Mid());                 // far to the right: stops at the start
    EXPECT_EQ(Port().Left(), 0);
}

TEST_F(ChartViewTest, ZoomInStopsAtTheLimitAndADragZoomsToTheDraggedRange) {
    dialog.View().SetMouseUsage(MouseUsage::kZoomIn);
    Port().SetZoomInWidthLimit(0.3);
    Click(At(0.5), Mid());
    Click(At(0.5), Mid());
    EXPECT_NEAR(Port().Width(), 0.3, 1e-12);
    const int notes = dialog.Notes(kViewPortChanged);
    Click(At(0.5), Mid());
    EXPECT_NEAR(Port().Width(), 0.3, 1e-12);
    EXPECT_EQ(dialog.Notes(kViewPortChanged), notes);  // nothing changed, nothing told

    Port().SetZoomInWidthLimit(0);
    Port().Reset();
    Drag(At(0.2), At(0.6), Mid());
    EXPECT_NEAR(Port().Left(), 0.2, 0.003);
    EXPECT_NEAR(Port().Width(), 0.4, 0.003);
}

TEST_F(ChartViewTest, MovingOverThePlotAreaIsToldAtMostOnceInFiftyMilliseconds) {
    Move(plot.left - 20, Mid());  // beside the plot area
    EXPECT_EQ(dialog.Notes(kPlotAreaMouseMove), 0);
    for (int i = 0; i < 5; ++i) Move(At(0.3) + i, Mid());
    EXPECT_EQ(dialog.Notes(kPlotAreaMouseMove), 1);
    clock.Advance(49);
    Move(At(0.4), Mid());
    EXPECT_EQ(dialog.Notes(kPlotAreaMouseMove), 1);
    clock.Advance(1);
    Move(At(0.41), Mid());
    EXPECT_EQ(dialog.Notes(kPlotAreaMouseMove), 2);
}

TEST_F(ChartViewTest, TheToolTipShowsTheTextOfTheHotSpotUnderThePointer) {
    HWND tip = dialog.View().ToolTipWindow();
    ASSERT_NE(tip, nullptr);
    const size_t i = 120;
    const int x = dialog.figure->PointColumn(i);
    const int y = static_cast<int>(std::lround(dialog.figure->GetPane(0).MainAxis().Y(dialog.close[i])));
    Move(x, y);  // the first move asks for the hot spots
    ASSERT_TRUE(dialog.View().HasHotSpots());
    Move(x + 1, y);
    clock.Advance(600);
    testsupport::PumpPending();
    ASSERT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(testsupport::WindowText(tip), "SYM - 120 " + FormatValue(dialog.close[i], 2));
    // Over the next point the tip says that point.
    Move(dialog.figure->PointColumn(i + 1), static_cast<int>(std::lround(dialog.figure->GetPane(0).MainAxis().Y(dialog.close[i + 1]))));
    EXPECT_EQ(testsupport::WindowText(tip), "SYM - 121 " + FormatValue(dialog.close[i + 1], 2));
    // Away from every point it goes.
    Move(At(0.5), plot.top + 2);
    EXPECT_FALSE(IsWindowVisible(tip));
}

}  // namespace
