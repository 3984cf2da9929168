// Work sent to a window's handle runs with its object on the window's own
// thread, even in a window whose procedure takes every message.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/framework/Framework.h"
#include "platform/framework/WindowThreadCall.h"

namespace {

// Takes every message itself, as some test windows and subclasses do.
class CGreedyWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER) return 7;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A window on a thread of its own that runs a message loop until told to quit.
struct WindowThread {
    CGreedyWnd wnd;
    DWORD id = 0;
    std::thread thread;
    WindowThread() {
        std::promise<void> ready;
        thread = std::thread([this, &ready] {
            id = ::GetCurrentThreadId();
            wnd.CreateEx(0, AfxRegisterWndClass(0), "worker", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            ready.set_value();
            MSG m;
            while (::GetMessage(&m, nullptr, 0, 0) > 0) ::DispatchMessage(&m);
            wnd.DestroyWindow();
        });
        ready.get_future().wait();
    }
    ~WindowThread() {
        ::PostThreadMessage(id, WM_QUIT, 0, 0);
        thread.join();
    }
};

}  // namespace

TEST(WindowThreadCall, RunsOnTheWindowsThreadWithItsObjectAndWaits) {
    WindowThread worker;
    DWORD ranOn = 0;
    CWnd* object = nullptr;
    ASSERT_TRUE(AfxCallOnWindowThread(worker.wnd.GetSafeHwnd(), [&](CWnd& w) {
        ranOn = ::GetCurrentThreadId();
        object = &w;
    }));
    EXPECT_EQ(ranOn, worker.id);
    EXPECT_NE(ranOn, ::GetCurrentThreadId());
    EXPECT_EQ(object, &worker.wnd);
}

TEST(WindowThreadCall, SameThreadRunsAtOnceAndNoWindowRunsNothing) {
    CWnd own;
    own.CreateEx(0, AfxRegisterWndClass(0), "own", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    int runs = 0;
    EXPECT_TRUE(AfxCallOnWindowThread(own.GetSafeHwnd(), [&](CWnd& w) { runs += &w == &own; }));
    EXPECT_EQ(runs, 1);
    const HWND gone = own.GetSafeHwnd();
    own.DestroyWindow();
    EXPECT_FALSE(AfxCallOnWindowThread(gone, [&](CWnd&) { ++runs; }));
    EXPECT_FALSE(AfxCallOnWindowThread(nullptr, [&](CWnd&) { ++runs; }));
    EXPECT_EQ(runs, 1);
}
