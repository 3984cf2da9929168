// The program's host link reaches the order windows of other threads by
// handle: what the helper asks of a window is answered on the window's own
// thread, a hidden window or one of another class is not handed out, and the
// posts go to the registered handle.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "ordertrade/COTHostLink.h"
#include "ordertrade/OrderWindowNotices.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

namespace {

// The outstanding-orders inquiry as the helper sees it, noting the thread it
// is asked on and the changes it is told of.
class Inquiry : public CWnd, public IOutstandingOrdersInq {
public:
    int32_t GetCriteriaToken() const override {
        askedOn = ::GetCurrentThreadId();
        return 41;
    }
    bool IsShowingResults() const override { return true; }
    mutable std::atomic<DWORD> askedOn{0};
    std::atomic<int> changes{0};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ORDER_BOOK_CHANGED) {
            ++changes;
            CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Windows made, entered and served on a thread of their own.
class WindowsThread {
public:
    WindowsThread(CAppSession& session, bool shown) {
        std::promise<void> ready;
        m_Thread = std::thread([&, shown] {
            id = ::GetCurrentThreadId();
            const DWORD style = WS_POPUP | (shown ? WS_VISIBLE : 0);
            inquiry.CreateEx(0, AfxRegisterWndClass(0), "inquiry", style, 0, 0, 10, 10, nullptr, nullptr);
            other.CreateEx(0, AfxRegisterWndClass(0), "not spreads", style, 0, 0, 10, 10, nullptr, nullptr);
            session.g_WindowList.Register(kKindOutstandingOrdersInq, &inquiry, id);
            session.g_WindowList.Register(kKindSpdOutOrdDetails, &other, id);
            ready.set_value();
            MSG m;
            while (::GetMessage(&m, nullptr, 0, 0) > 0) ::DispatchMessage(&m);
            session.g_WindowList.Unregister(kKindOutstandingOrdersInq, &inquiry);
            session.g_WindowList.Unregister(kKindSpdOutOrdDetails, &other);
            inquiry.DestroyWindow();
            other.DestroyWindow();
        });
        ready.get_future().wait();
    }
    ~WindowsThread() {
        ::PostThreadMessage(id, WM_QUIT, 0, 0);
        m_Thread.join();
    }
    Inquiry inquiry;
    CWnd other;
    DWORD id = 0;

private:
    std::thread m_Thread;
};

}  // namespace

TEST(OrderWindowsByHandle, AskedAndToldOnTheWindowsOwnThread) {
    CAppSession session;
    WindowsThread windows(session, true);
    CAppOTHostLink link(session, nullptr);

    auto* inquiry = dynamic_cast<IOutstandingOrdersInq*>(link.VisibleOrderBookWindow(kKindOutstandingOrdersInq));
    ASSERT_NE(inquiry, nullptr);
    EXPECT_NE(inquiry, static_cast<IOutstandingOrdersInq*>(&windows.inquiry));
    EXPECT_EQ(inquiry->GetCriteriaToken(), 41);
    EXPECT_TRUE(inquiry->IsShowingResults());
    EXPECT_EQ(windows.inquiry.askedOn.load(), windows.id);

    const double number = 1100000000000777.0;
    EXPECT_EQ(link.PostOrderBookChanged(inquiry, 0, &number, sizeof number), 1);
    const bool told = [&] {
        for (int i = 0; i < 500 && windows.inquiry.changes.load() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return windows.inquiry.changes.load() == 1;
    }();
    EXPECT_TRUE(told);

    // A window of the kind that is not of its class, and kinds with no window.
    EXPECT_EQ(link.VisibleOrderBookWindow(kKindSpdOutOrdDetails), nullptr);
    EXPECT_EQ(link.VisibleOrderBookWindow(kKindOutstandingVListWnd), nullptr);
    EXPECT_EQ(link.VisibleOrderBookWindow(kKindMultiLegOrderWindow), nullptr);
}

TEST(OrderWindowsByHandle, AHiddenWindowIsNotHandedOut) {
    CAppSession session;
    WindowsThread windows(session, false);
    CAppOTHostLink link(session, nullptr);
    EXPECT_EQ(link.VisibleOrderBookWindow(kKindOutstandingOrdersInq), nullptr);
}
