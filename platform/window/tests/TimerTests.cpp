// Timers on the test clock: period, coalescing, KillTimer, callback timers,
// priority below posted messages, waking a waiting loop; one real-time check.
#include <gtest/gtest.h>

#include <atomic>

#include "TestSupport.h"
#include "platform/window/Clock.h"

using wintest::kDefault;
using wintest::MakeWindow;
using wintest::PumpUntil;
using wintest::Worker;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetClock(&clock_); }
    void TearDown() override { platform::SetClock(nullptr); }

    // Dispatches what is ready now, without waiting; returns WM_TIMER count.
    int Drain() {
        int timers = 0;
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_TIMER) ++timers;
            DispatchMessage(&m);
        }
        return timers;
    }

    platform::TestClock clock_;
};

TEST_F(TimerTest, FiresAtItsPeriodCoalescesAndStopsAfterKill) {
    std::vector<UINT_PTR> ids;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        if (msg == WM_TIMER) ids.push_back(wp);
        return kDefault;
    });
    ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
    EXPECT_EQ(Drain(), 0);
    clock_.Advance(99);
    EXPECT_EQ(Drain(), 0);
    clock_.Advance(1);
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(Drain(), 0);
    clock_.Advance(100);
    EXPECT_EQ(Drain(), 1);
    clock_.Advance(350);  // missed periods give one message
    EXPECT_EQ(Drain(), 1);
    clock_.Advance(50);   // phase kept: due again 400 after the previous due time
    EXPECT_EQ(Drain(), 1);
    EXPECT_TRUE(KillTimer(w, 7));
    EXPECT_FALSE(KillTimer(w, 7));
    clock_.Advance(1000);
    EXPECT_EQ(Drain(), 0);
    EXPECT_EQ(ids, (std::vector<UINT_PTR>(4, 7)));
    DestroyWindow(w);
}

TEST_F(TimerTest, ResettingATimerRestartsItsPeriod) {
    HWND w = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; });
    SetTimer(w, 1, 100, nullptr);
    clock_.Advance(80);
    SetTimer(w, 1, 100, nullptr);
    clock_.Advance(80);
    EXPECT_EQ(Drain(), 0);
    clock_.Advance(20);
    EXPECT_EQ(Drain(), 1);
    DestroyWindow(w);  // its timers go with it
    clock_.Advance(1000);
    EXPECT_EQ(Drain(), 0);
}

TEST_F(TimerTest, NeverStarvesPostedMessages) {
    std::vector<UINT> order;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_TIMER || msg == WM_USER) order.push_back(msg);
        return kDefault;
    });
    SetTimer(w, 1, 10, nullptr);
    clock_.Advance(10);
    for (int i = 0; i < 3; ++i) PostMessage(w, WM_USER, 0, 0);
    Drain();
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER, WM_USER, WM_TIMER}));
    DestroyWindow(w);
}

std::atomic<int> g_callbackCount{0};
void CountingTimerProc(HWND, UINT msg, UINT_PTR, DWORD) {
    if (msg == WM_TIMER) ++g_callbackCount;
}

TEST_F(TimerTest, CallbackTimerWithoutWindow) {
    g_callbackCount = 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 30, &CountingTimerProc);
    ASSERT_NE(id, 0u);
    clock_.Advance(30);
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(g_callbackCount.load(), 1);
    // A forged WM_TIMER naming an unregistered procedure calls nothing.
    MSG forged{nullptr, WM_TIMER, 99, reinterpret_cast<LPARAM>(&CountingTimerProc), 0, {0, 0}};
    DispatchMessage(&forged);
    EXPECT_TRUE(KillTimer(nullptr, id));
    clock_.Advance(100);
    Drain();
    EXPECT_EQ(g_callbackCount.load(), 1);
}

TEST_F(TimerTest, AdvancingTheClockWakesAWaitingThread) {
    std::atomic<int> fired{0};
    const DWORD mainTid = GetCurrentThreadId();
    Worker worker;
    HWND w = nullptr;
    worker.Call([&] {
        w = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == WM_TIMER) {
                ++fired;
                PostThreadMessage(mainTid, WM_NULL, 0, 0);
            }
            return kDefault;
        }, WS_POPUP);
        SetTimer(w, 1, 200, nullptr);
    });
    clock_.Advance(200);  // the worker sits in GetMessage
    EXPECT_TRUE(PumpUntil([&] { return fired.load() >= 1; }));
    worker.Call([&] { KillTimer(w, 1); });
    worker.Stop();
}

// The one real-time check: a short timer on the real clock wakes GetMessage.
TEST(RealTimer, ShortTimerOnTheRealClockArrives) {
    HWND w = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; });
    SetTimer(w, 3, 15, nullptr);
    MSG m{};
    int guard = 0;
    while (GetMessage(&m, nullptr, 0, 0) && m.message != WM_TIMER && ++guard < 1000) DispatchMessage(&m);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 3u);
    DestroyWindow(w);
}

}  // namespace
