// Paint generation and invalidation; focus, activation, capture and enable.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "TestSupport.h"
#include "platform/window/DisplayHook.h"

using wintest::kDefault;
using wintest::MakeWindow;

namespace {

int Drain(std::vector<UINT>* order = nullptr) {
    int paints = 0;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_PAINT) ++paints;
        if (order) order->push_back(m.message);
        DispatchMessage(&m);
    }
    return paints;
}

TEST(Paint, OnlyInvalidVisibleWindowsGetWmPaintAfterPostedMessages) {
    RECT painted{};
    int paints = 0;
    HWND w = MakeWindow([&](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg != WM_PAINT) return kDefault;
        ++paints;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        painted = ps.rcPaint;
        EndPaint(h, &ps);
        return 0;
    }, WS_POPUP, nullptr, RECT{0, 0, 100, 50});
    EXPECT_EQ(Drain(), 0);  // hidden, never shown
    ShowWindow(w, SW_SHOWNA);
    EXPECT_EQ(Drain(), 1);  // showing invalidates the whole window
    EXPECT_EQ(painted.right, 100);
    EXPECT_EQ(Drain(), 0);  // BeginPaint validated it

    RECT r{10, 10, 20, 20};
    InvalidateRect(w, &r, FALSE);
    RECT r2{30, 5, 40, 15};
    InvalidateRect(w, &r2, FALSE);
    PostMessage(w, WM_USER, 0, 0);
    std::vector<UINT> order;
    EXPECT_EQ(Drain(&order), 1);  // both rectangles in one paint
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT}));
    EXPECT_EQ(painted.left, 10);
    EXPECT_EQ(painted.top, 5);
    EXPECT_EQ(painted.right, 40);
    EXPECT_EQ(painted.bottom, 20);

    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    EXPECT_EQ(Drain(), 0);

    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);  // paints now, not through the queue
    EXPECT_EQ(paints, 3);
    EXPECT_EQ(Drain(), 0);

    SendMessage(w, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(w, nullptr, FALSE);
    EXPECT_EQ(Drain(), 0);
    SendMessage(w, WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(Drain(), 1);  // the region waited for it

    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, nullptr, FALSE);
    EXPECT_EQ(Drain(), 0);
    DestroyWindow(w);
}

// A window that asks for a paint gets one WM_PAINT after the posted messages,
// with nothing invalid (an invalidation meanwhile shows as usual); BeginPaint
// ends the ask, a hidden window waits for it, UpdateWindow paints it now.
TEST(Paint, AskedPaintComesOnceAfterPostedMessagesWithNothingInvalid) {
    std::vector<RECT> painted;
    std::vector<bool> waited;  // messages waiting while each paint ran
    HWND w = MakeWindow([&](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg != WM_PAINT) return kDefault;
        waited.push_back(platform::MessagesWaiting());
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        painted.push_back(ps.rcPaint);
        EndPaint(h, &ps);
        return 0;
    }, WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 100, 50});
    Drain();
    painted.clear();
    waited.clear();

    EXPECT_TRUE(platform::AskPaint(w));
    EXPECT_TRUE(platform::AskPaint(w));
    PostMessage(w, WM_USER, 0, 0);
    EXPECT_TRUE(platform::MessagesWaiting());
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));  // nothing invalid
    std::vector<UINT> order;
    EXPECT_EQ(Drain(&order), 1);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT}));
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(painted[0].right <= painted[0].left);
    EXPECT_EQ(waited, std::vector<bool>{false});
    EXPECT_FALSE(platform::MessagesWaiting());

    platform::AskPaint(w);
    RECT r{10, 10, 20, 20};
    InvalidateRect(w, &r, FALSE);
    EXPECT_EQ(Drain(), 1);  // one paint for both
    EXPECT_EQ(painted.back().left, 10);

    ShowWindow(w, SW_HIDE);
    platform::AskPaint(w);
    EXPECT_EQ(Drain(), 0);
    ShowWindow(w, SW_SHOWNA);
    EXPECT_EQ(Drain(), 1);

    platform::AskPaint(w);
    UpdateWindow(w);
    EXPECT_EQ(painted.size(), 4u);
    EXPECT_EQ(Drain(), 0);
    DestroyWindow(w);
    EXPECT_FALSE(platform::AskPaint(w));
}

TEST(Paint, EraseUsesTheClassBrushOnlyWhenAsked) {
    static int dummyBrush;
    LPCSTR cls = wintest::ClassWithBrush("WinTestBrush", CS_HREDRAW | CS_VREDRAW,
                                         reinterpret_cast<HBRUSH>(&dummyBrush));
    int erases = 0;
    BOOL lastErase = FALSE;
    HWND w = MakeWindow([&](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_ERASEBKGND) ++erases;
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            lastErase = ps.fErase;
            EndPaint(h, &ps);
            return 0;
        }
        return kDefault;
    }, WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 10, 10}, 0, 0, cls);
    Drain();
    erases = 0;
    InvalidateRect(w, nullptr, FALSE);
    Drain();
    EXPECT_EQ(erases, 0);
    InvalidateRect(w, nullptr, TRUE);
    Drain();
    EXPECT_EQ(erases, 1);
    EXPECT_FALSE(lastErase);  // the class brush erased it
    EXPECT_EQ(GetClassBackground(w), reinterpret_cast<HBRUSH>(&dummyBrush));
    EXPECT_EQ(GetClassStyle(w), static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    DestroyWindow(w);
}

TEST(Input, FocusMovesWithKillAndSetFocusMessages) {
    std::vector<std::pair<char, UINT>> got;
    auto rec = [&](char who) {
        return [&, who](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) got.emplace_back(who, msg);
            return kDefault;
        };
    };
    HWND frame = MakeWindow(rec('f'), WS_POPUP | WS_VISIBLE);
    HWND a = MakeWindow(rec('a'), WS_CHILD | WS_VISIBLE, frame);
    HWND b = MakeWindow(rec('b'), WS_CHILD | WS_VISIBLE, frame);
    SetFocus(a);
    got.clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(got, (std::vector<std::pair<char, UINT>>{{'a', WM_KILLFOCUS}, {'b', WM_SETFOCUS}}));
    EXPECT_EQ(GetActiveWindow(), frame);
    // Disabling the focused window takes the focus away.
    EXPECT_FALSE(EnableWindow(b, FALSE));
    EXPECT_FALSE(IsWindowEnabled(b));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(EnableWindow(b, TRUE));
    // Destroying the focused window clears the focus.
    SetFocus(a);
    DestroyWindow(a);
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(frame);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// A modal dialog disables its owner: a control inside the owner that holds the
// mouse (a header being dragged) is told to stop and loses the capture.
TEST(Input, DisablingAWindowCancelsTheCaptureOfItsDescendants) {
    std::vector<UINT> childGot;
    HWND frame = MakeWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return kDefault; }, WS_POPUP);
    HWND child = MakeWindow(
        [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == WM_CANCELMODE || msg == WM_CAPTURECHANGED) childGot.push_back(msg);
            return kDefault;
        },
        WS_CHILD | WS_VISIBLE, frame);
    SetCapture(child);
    EnableWindow(frame, FALSE);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(childGot, (std::vector<UINT>{WM_CANCELMODE, WM_CAPTURECHANGED}));
    // A capture outside the disabled window is left alone.
    HWND other = MakeWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return kDefault; }, WS_POPUP);
    SetCapture(other);
    EnableWindow(frame, TRUE);
    EnableWindow(frame, FALSE);
    EXPECT_EQ(GetCapture(), other);
    ReleaseCapture();
    DestroyWindow(other);
    DestroyWindow(frame);
}

TEST(Input, CaptureChangesAreAnnounced) {
    std::vector<std::pair<char, LPARAM>> got;
    auto rec = [&](char who) {
        return [&, who](HWND, UINT msg, WPARAM, LPARAM lp) -> LRESULT {
            if (msg == WM_CAPTURECHANGED) got.emplace_back(who, lp);
            return kDefault;
        };
    };
    HWND a = MakeWindow(rec('a'), WS_POPUP);
    HWND b = MakeWindow(rec('b'), WS_POPUP);
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(GetCapture(), b);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<char, LPARAM>{'a', reinterpret_cast<LPARAM>(b)}));
    EXPECT_EQ(got[1], (std::pair<char, LPARAM>{'b', 0}));
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(Input, ActivationAnnouncesOldAndNew) {
    std::vector<std::pair<char, WPARAM>> got;
    auto rec = [&](char who) {
        return [&, who](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
            if (msg == WM_ACTIVATE) got.emplace_back(who, LOWORD(wp));
            return kDefault;
        };
    };
    HWND a = MakeWindow(rec('a'), WS_POPUP | WS_VISIBLE);
    HWND b = MakeWindow(rec('b'), WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), b);
    got.clear();
    SetActiveWindow(a);
    EXPECT_EQ(got, (std::vector<std::pair<char, WPARAM>>{{'b', WA_INACTIVE}, {'a', WA_ACTIVE}}));
    EXPECT_EQ(GetFocus(), a);  // the default handling focuses the activated window
    DestroyWindow(a);
    DestroyWindow(b);
}

}  // namespace

namespace {

TEST(Paint, InvalidatingAnotherThreadsWindowPaintsItOnItsOwnThread) {
    std::atomic<DWORD> paintedOn{0};
    const DWORD mainTid = GetCurrentThreadId();
    wintest::Worker worker;
    HWND w = nullptr;
    worker.Call([&] {
        w = MakeWindow([&](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg != WM_PAINT) return kDefault;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            EndPaint(h, &ps);
            if (ps.rcPaint.right == 3) {
                paintedOn = GetCurrentThreadId();
                PostThreadMessage(mainTid, WM_NULL, 0, 0);
            }
            return 0;
        }, WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 10, 10});
        UpdateWindow(w);  // the first, whole-window paint is done with
    });
    RECT r{0, 0, 3, 3};
    InvalidateRect(w, &r, FALSE);
    EXPECT_TRUE(wintest::PumpUntil([&] { return paintedOn.load() != 0; }));
    EXPECT_EQ(paintedOn.load(), worker.ThreadId());
    worker.Stop();
}

TEST(Relations, ReparentingRefusesCyclesAndEnumerationCoversDescendants) {
    HWND root = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; });
    HWND a = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, WS_CHILD, root);
    HWND a1 = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, WS_CHILD, a);
    HWND b = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }, WS_CHILD, root);
    EXPECT_EQ(SetParent(a, a1), nullptr);  // a would become its own ancestor
    EXPECT_EQ(GetParent(a), root);
    EXPECT_EQ(SetParent(a1, b), a);
    EXPECT_EQ(GetParent(a1), b);
    std::vector<HWND> all;
    EnumChildWindows(root, [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(all, (std::vector<HWND>{a, b, a1}));
    DestroyWindow(root);
    EXPECT_FALSE(IsWindow(a1));
}

}  // namespace
