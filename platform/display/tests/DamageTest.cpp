// The screen shown from damage alone: after random sequences of paints,
// drawing outside paint, moves, shows, hides, z-order and parent changes,
// shapes, titles, focus, sizes and an overlay, what the kept screen picture
// shows is byte for byte what a whole composition of the same windows gives.
#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include "DisplayFixture.h"
#include "platform/display/ScreenPictures.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/window/DisplayHook.h"
#include "test-support/OutputPath.h"

namespace {

constexpr const char* kDamageClass = "VranTestDamage";

// Paints its client in its colour with a line and a number that change with
// every paint, so that a paint left out of the screen shows.
std::atomic<int> g_paints{0};

LRESULT DamageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (CDC* cdc = CDC::FromHandle(dc)) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        const auto colour = static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        cdc->FillSolidRect(&rc, colour);
        const int n = ++g_paints;
        cdc->MoveTo(0, n % std::max<int>(1, rc.bottom));
        cdc->LineTo(rc.right, (n * 7) % std::max<int>(1, rc.bottom));
        const std::string text = std::to_string(n);
        cdc->SetBkMode(TRANSPARENT);
        cdc->TextOut(2, 2, text.c_str(), static_cast<int>(text.size()));
    }
    EndPaint(hwnd, &ps);
    return 0;
}

// What an overlay draws and where: a small box that moves over the screen.
std::atomic<bool> g_overlayOn{false};
std::atomic<int> g_overlayX{0}, g_overlayY{0};

bool OverlayArea(RECT* screen) {
    if (!g_overlayOn.load()) return false;
    *screen = RECT{g_overlayX.load(), g_overlayY.load(), g_overlayX.load() + 30, g_overlayY.load() + 12};
    return true;
}

void DrawOverlay(const std::shared_ptr<platform::gfx::MemorySurface>& picture, POINT origin) {
    RECT at{};
    if (!OverlayArea(&at) || !picture) return;
    CDC dc;
    dc.AttachTarget(picture);
    dc.FillSolidRect(at.left - origin.x, at.top - origin.y, 30, 12, RGB(250, 0, 250));
}

// The first pixel where two pictures differ (the unused byte left out), or "".
std::string Difference(platform::gfx::MemorySurface& a, platform::gfx::MemorySurface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " and " +
               std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    cairo_surface_flush(a.CairoSurface());
    cairo_surface_flush(b.CairoSurface());
    const unsigned char* pa = cairo_image_surface_get_data(a.CairoSurface());
    const unsigned char* pb = cairo_image_surface_get_data(b.CairoSurface());
    const int sa = cairo_image_surface_get_stride(a.CairoSurface()), sb = cairo_image_surface_get_stride(b.CairoSurface());
    for (int y = 0; y < a.Height(); ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(pa + static_cast<ptrdiff_t>(y) * sa);
        const auto* rb = reinterpret_cast<const uint32_t*>(pb + static_cast<ptrdiff_t>(y) * sb);
        for (int x = 0; x < a.Width(); ++x)
            if ((ra[x] & 0xFFFFFFu) != (rb[x] & 0xFFFFFFu)) {
                char t[64];
                std::snprintf(t, sizeof t, "pixel %d,%d: %06x, not %06x", x, y, ra[x] & 0xFFFFFFu, rb[x] & 0xFFFFFFu);
                return t;
            }
    }
    return "";
}

class ScreenDamage : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = &DamageProc;
        wc.lpszClassName = kDamageClass;
        RegisterClass(&wc);
        platform::display::KeepHeadlessScreens(true);
    }
    void TearDown() override {
        platform::display::SetScreenOverlay(nullptr);
        g_overlayOn = false;
        DisplayTest::TearDown();
    }
    HWND MakeChild(HWND parent, std::mt19937& rng, DWORD extra = 0) {
        std::uniform_int_distribution<int> pos(-20, 160), size(10, 140), colour(0, 0xFFFFFF);
        return Make(WS_CHILD | WS_VISIBLE | extra, pos(rng), pos(rng), size(rng), size(rng),
                    static_cast<COLORREF>(colour(rng)), parent, kDamageClass);
    }
    // Shows the frame now and compares the screen with a whole composition.
    std::string Check(HWND top) {
        testsupport::PumpPending();
        platform::display::PresentNow();
        auto shown = platform::display::NativeScreenshot(top);
        auto whole = platform::display::Compose(top);
        if (!shown || !whole) return "no picture";
        RECT wr{};
        GetWindowRect(top, &wr);
        platform::display::DrawScreenOverlay(whole, POINT{wr.left, wr.top});
        return Difference(*shown, *whole);
    }
};

// One random change of the tree; the names say which, for a failure's message.
std::string Change(std::mt19937& rng, HWND top, std::vector<HWND>& kids,
                   const std::function<HWND(HWND)>& make) {
    std::uniform_int_distribution<int> pick(0, 13), coord(-30, 200), size(5, 150), colour(0, 0xFFFFFF);
    HWND w = kids.empty() ? nullptr : kids[std::uniform_int_distribution<size_t>(0, kids.size() - 1)(rng)];
    const int what = w ? pick(rng) : 0;
    switch (what) {
        case 0: {
            HWND parent = kids.empty() || rng() % 2 ? top : kids[rng() % kids.size()];
            if (HWND c = make(parent)) kids.push_back(c);
            return "create";
        }
        case 1: {
            SetWindowLongPtr(w, GWLP_USERDATA, colour(rng));
            RECT part{coord(rng), coord(rng), 0, 0};
            part.right = part.left + size(rng);
            part.bottom = part.top + size(rng);
            InvalidateRect(w, rng() % 3 ? &part : nullptr, TRUE);
            return "invalidate";
        }
        case 2: {
            // Drawing outside a paint, through a context of its own.
            HDC dc = GetDC(w);
            if (CDC* cdc = CDC::FromHandle(dc)) {
                cdc->FillSolidRect(coord(rng), coord(rng), size(rng) / 3, size(rng) / 3, colour(rng));
                RECT box{coord(rng), coord(rng), 0, 0};
                box.right = box.left + 60;
                box.bottom = box.top + 14;
                cdc->DrawText("drawn", -1, &box, DT_SINGLELINE | DT_NOPREFIX);
                // Text with nothing to clip it: the glyphs' own extent is the damage.
                cdc->SetBkMode(rng() % 2 ? OPAQUE : TRANSPARENT);
                cdc->TextOut(coord(rng), coord(rng), "Wjf|gy", 6);
                RECT loose{coord(rng), coord(rng), 0, 0};
                loose.right = loose.left + 8;
                loose.bottom = loose.top + 8;
                cdc->DrawText("ffjW", -1, &loose, DT_NOCLIP | DT_CENTER | DT_NOPREFIX);
            }
            ReleaseDC(w, dc);
            return "getdc";
        }
        case 3:
            SetWindowPos(w, nullptr, coord(rng), coord(rng), size(rng), size(rng), SWP_NOZORDER | SWP_NOACTIVATE);
            return "move";
        case 4:
            SetWindowPos(w, nullptr, coord(rng), coord(rng), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return "move only";
        case 5: ShowWindow(w, IsWindowVisible(w) ? SW_HIDE : SW_SHOW); return "show/hide";
        case 6:
            SetWindowPos(w, rng() % 2 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return "z-order";
        case 7: {
            DestroyWindow(w);
            std::erase_if(kids, [](HWND h) { return !IsWindow(h); });
            return "destroy";
        }
        case 8: {
            HRGN shape = rng() % 3 ? CreateEllipticRgn(0, 0, size(rng), size(rng)) : nullptr;
            SetWindowRgn(w, shape, TRUE);
            return "shape";
        }
        case 9: SetWindowText(w, ("child " + std::to_string(rng() % 1000)).c_str()); return "text";
        case 10: SetFocus(w); return "focus";
        case 11: {
            HWND parent = rng() % 2 ? top : kids[rng() % kids.size()];
            if (parent != w && !IsChild(w, parent)) SetParent(w, parent);
            return "parent";
        }
        case 12: {
            RECT wr{};
            GetWindowRect(top, &wr);
            SetWindowPos(top, nullptr, wr.left + coord(rng) / 10, wr.top, 300 + size(rng) * 2, 260 + size(rng),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return "top size";
        }
        default: {
            g_overlayOn = rng() % 4 != 0;
            g_overlayX = 20 + coord(rng);
            g_overlayY = 20 + coord(rng);
            return "overlay";
        }
    }
}

}  // namespace

TEST_F(ScreenDamage, RandomChangesShowWhatAWholeCompositionShows) {
    platform::display::SetScreenOverlay(&DrawOverlay, &OverlayArea);
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::mt19937 rng(seed);
        HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 320, RGB(230, 230, 230), nullptr, kDamageClass);
        ASSERT_TRUE(top);
        auto make = [&](HWND parent) {
            // Some children have a frame of their own, with a caption that shows the focus.
            const DWORD frame = rng() % 4 == 0 ? WS_CAPTION | WS_THICKFRAME : (rng() % 3 == 0 ? WS_BORDER : 0);
            return MakeChild(parent, rng, frame);
        };
        std::vector<HWND> kids;
        for (int i = 0; i < 6; ++i)
            if (HWND c = make(i < 3 || kids.empty() ? top : kids[rng() % kids.size()])) kids.push_back(c);
        ASSERT_EQ(Check(top), "") << "seed " << seed << " at the start";
        std::string done;
        for (int step = 0; step < 120; ++step) {
            // Sometimes several changes go into one frame.
            const int changes = 1 + static_cast<int>(rng() % 3);
            done.clear();
            for (int k = 0; k < changes; ++k) done += " " + Change(rng, top, kids, make);
            const std::string d = Check(top);
            if (!d.empty()) {
                platform::display::NativeScreenshot(top)->SavePng(testsupport::OutputPath("vran_damage_shown.png"));
                platform::display::SaveWindowPng(top, testsupport::OutputPath("vran_damage_whole.png"));
            }
            ASSERT_EQ(d, "") << "seed " << seed << " step " << step << " after" << done;
        }
        DestroyWindow(top);
        g_overlayOn = false;
    }
}

namespace {

// Records what a frame hands the screen.
class RecordingBackend : public platform::display::Backend {
public:
    const char* Name() const override { return "recording"; }
    bool Init() override { return true; }
    void Sync(HWND) override {}
    void Forget(HWND) override {}
    bool HasNative(HWND) const override { return true; }
    bool WantsPresent() const override { return true; }
    void Present(HWND top, platform::gfx::MemorySurface&, const std::vector<RECT>& changed) override {
        tops.push_back(top);
        rects = changed;
    }
    bool SetClipboard(const std::string&) override { return false; }
    bool GetClipboard(std::string&) override { return false; }
    void PlayWav(const std::string&, bool) override {}
    void StopSound() override {}
    void Beep(UINT) override {}
    std::vector<HWND> tops;
    std::vector<RECT> rects;
};

}  // namespace

TEST_F(ScreenDamage, AFrameShowsOnlyWhatChangedAndNothingWithoutChange) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, RGB(200, 200, 200), nullptr, kDamageClass);
    HWND grid = Make(WS_CHILD | WS_VISIBLE, 10, 40, 300, 200, RGB(255, 255, 255), top, kDamageClass);
    ASSERT_TRUE(top && grid);
    testsupport::PumpPending();
    platform::display::ScreenPictures pictures;
    RecordingBackend screen;
    pictures.WindowChanged(grid, platform::WindowChange::kCreated);
    pictures.Present(screen, {top}, false);
    ASSERT_EQ(screen.tops.size(), 1u);  // the first frame shows all of it
    screen.tops.clear();
    pictures.Present(screen, {top}, false);
    EXPECT_TRUE(screen.tops.empty()) << "a frame with no damage shows nothing";
    // One row of the child drawn: the frame shows that row's pixels alone.
    pictures.DamageDrawn(grid, {RECT{0, 32, 215, 48}});
    pictures.Present(screen, {top}, false);
    ASSERT_EQ(screen.tops.size(), 1u);
    ASSERT_EQ(screen.rects.size(), 1u);
    EXPECT_EQ(screen.rects[0].left, 10);
    EXPECT_EQ(screen.rects[0].top, 72);
    EXPECT_EQ(screen.rects[0].right, 225);
    EXPECT_EQ(screen.rects[0].bottom, 88);
    // A child moved: the place it left and the place it took.
    screen.tops.clear();
    SetWindowPos(grid, nullptr, 50, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pictures.WindowChanged(grid, platform::WindowChange::kMoved);
    pictures.Present(screen, {top}, false);
    ASSERT_EQ(screen.tops.size(), 1u);
    RECT box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (const RECT& r : screen.rects)
        box = RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                   std::max(box.bottom, r.bottom)};
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 350);
    EXPECT_EQ(box.top, 40);
    EXPECT_EQ(box.bottom, 240);
}

// A frame waits for its time with the rest of it rounded up: the pump's wait
// never ends just before the frame is due only to find nothing to show.
TEST_F(ScreenDamage, TheWaitForAFrameEndsWhenTheFrameIsDue) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, RGB(10, 20, 30), nullptr, kDamageClass);
    ASSERT_TRUE(top);
    platform::DisplayPump* pump = platform::GetDisplayPump();
    ASSERT_TRUE(pump);
    int early = 0, frames = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (std::chrono::steady_clock::now() < end) {
        InvalidateRect(top, nullptr, FALSE);
        UpdateWindow(top);  // painted here: the window waits for the next frame
        if (pump->PollTimeoutMs() != 0) continue;
        pump->Pump();
        // A wait that ended before its frame leaves the window waiting still.
        if (pump->PollTimeoutMs() == 0) ++early;
        else ++frames;
    }
    EXPECT_EQ(early, 0);
    EXPECT_GE(frames, 1);
}
