// The registry hands a window object only to the window's own thread: in a
// build with the abort check, another thread that takes it stops the program,
// while its handle stays free to every thread.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "app/CAppSession.h"
#include "app/WindowThreadCheck.h"
#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"

namespace {

// A window made and entered on a thread of its own, kept until the end.
class WindowOnItsThread {
public:
    WindowOnItsThread(CAppSession& session, int kind) {
        std::promise<HWND> made;
        m_Thread = std::thread([&session, kind, &made, this] {
            CWnd window;
            window.CreateEx(0, AfxRegisterWndClass(0), "worker", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            session.g_WindowList.Register(kind, &window, ::GetCurrentThreadId());
            made.set_value(window.GetSafeHwnd());
            m_End.get_future().wait();
            session.g_WindowList.Unregister(kind, &window);
            window.DestroyWindow();
        });
        handle = made.get_future().get();
    }
    ~WindowOnItsThread() {
        m_End.set_value();
        m_Thread.join();
    }
    HWND handle = nullptr;

private:
    std::promise<void> m_End;
    std::thread m_Thread;
};

}  // namespace

TEST(WindowThreadCheckDeathTest, AnotherThreadsWindowObjectStopsTheProgramItsHandleDoesNot) {
    if (app::WindowThreadCheckMode() != app::WindowThreadCheck::kAbort) GTEST_SKIP() << "built without the abort check";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CAppSession session;
    CWnd own;
    own.CreateEx(0, AfxRegisterWndClass(0), "own", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    session.g_WindowList.Register(kKindMessageWindow, &own, ::GetCurrentThreadId());
    WindowOnItsThread other(session, kKindMessageServer);

    EXPECT_EQ(session.GetRegisteredWindow(kKindMessageWindow, 0), &own);
    EXPECT_EQ(session.GetRegisteredWindowHandle(kKindMessageServer, 0), other.handle);
    EXPECT_DEATH(session.GetRegisteredWindow(kKindMessageServer, 0),
                 "window thread check: kind " + std::to_string(kKindMessageServer) + " entry 0");
    own.DestroyWindow();
}
