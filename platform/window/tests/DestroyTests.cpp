// Destruction order and threads: WM_DESTROY down the tree, WM_NCDESTROY last,
// each on the owning thread; destroying from another thread; threads ending.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/PostWithRelease.h"
#include "TestSupport.h"

using wintest::kDefault;
using wintest::MakeWindow;
using wintest::PumpUntil;
using wintest::Worker;

namespace {

struct Event {
    std::string who;
    UINT msg;
    DWORD thread;
};

// Shared by handlers that run on several threads, hence the mutex around each access to the list.
class Recorder {
public:
    wintest::Handler For(const std::string& who) {
        // The name is copied because the caller's string is often a temporary. The recorder itself
        // is held by pointer, so it must outlive the windows using it.
        return [this, who](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == WM_DESTROY || msg == WM_NCDESTROY) {
                std::lock_guard<std::mutex> lock(mu_);
                events_.push_back(Event{who, msg, GetCurrentThreadId()});
            }
            return kDefault;
        };
    }
    std::vector<std::string> Sequence() {
        std::lock_guard<std::mutex> lock(mu_);
        std::vector<std::string> s;
        // D stands for WM_DESTROY and N for WM_NCDESTROY, as in "frame:D".
        for (const auto& e : events_) s.push_back(e.who + (e.msg == WM_DESTROY ? ":D" : ":N"));
        return s;
    }
    // Returns the first match, or 0 when nothing was recorded. Thread ids start at 1, so 0 cannot
    // pass for a real one.
    DWORD ThreadOf(const std::string& who, UINT msg) {
        std::lock_guard<std::mutex> lock(mu_);
        for (const auto& e : events_) {
            if (e.who == who && e.msg == msg) return e.thread;
        }
        return 0;
    }

private:
    std::mutex mu_;
    std::vector<Event> events_;
};

TEST(Destroy, ParentFirstThenChildrenNcDestroyLast) {
    Recorder rec;
    HWND frame = MakeWindow(rec.For("frame"));
    HWND a = MakeWindow(rec.For("a"), WS_CHILD, frame);
    MakeWindow(rec.For("a1"), WS_CHILD, a);
    MakeWindow(rec.For("b"), WS_CHILD, frame);
    ASSERT_TRUE(DestroyWindow(frame));
    // WM_DESTROY reaches a window before its children and WM_NCDESTROY after them. One child's
    // subtree is finished before the next sibling starts: a1 is done before a ends, and a before b
    // begins.
    EXPECT_EQ(rec.Sequence(),
              (std::vector<std::string>{"frame:D", "a:D", "a1:D", "a1:N", "a:N", "b:D", "b:N", "frame:N"}));
    EXPECT_FALSE(IsWindow(a));
}

TEST(Destroy, WorkerOwnedChildOfMainFrameIsDestroyedOnTheWorker) {
    Recorder rec;
    HWND frame = MakeWindow(rec.For("frame"));
    Worker worker;
    HWND view = nullptr;
    // The child is created on the worker, so its messages belong there although its parent lives
    // on the test's thread.
    worker.Call([&] { view = MakeWindow(rec.For("view"), WS_CHILD, frame); });
    ASSERT_TRUE(DestroyWindow(frame));
    // The order is the same as on a single thread, so the frame has to wait for the worker before
    // its own WM_NCDESTROY.
    EXPECT_EQ(rec.Sequence(), (std::vector<std::string>{"frame:D", "view:D", "view:N", "frame:N"}));
    EXPECT_EQ(rec.ThreadOf("view", WM_DESTROY), worker.ThreadId());
    EXPECT_EQ(rec.ThreadOf("view", WM_NCDESTROY), worker.ThreadId());
    EXPECT_EQ(rec.ThreadOf("frame", WM_NCDESTROY), GetCurrentThreadId());
    EXPECT_FALSE(IsWindow(view));
    worker.Stop();
}

TEST(Destroy, FromAnotherThreadAsksTheOwnerAndWaits) {
    Recorder rec;
    Worker worker;
    HWND w = nullptr;
    worker.Call([&] { w = MakeWindow(rec.For("w"), WS_POPUP); });
    ASSERT_TRUE(DestroyWindow(w));  // returns only when done
    EXPECT_FALSE(IsWindow(w));
    // The request came from the test's thread, but the handler still ran on the worker.
    EXPECT_EQ(rec.ThreadOf("w", WM_NCDESTROY), worker.ThreadId());
    worker.Stop();
}

TEST(Destroy, OwnedPopupsGoBeforeTheirOwner) {
    Recorder rec;
    HWND owner = MakeWindow(rec.For("owner"));
    HWND popup = MakeWindow(rec.For("popup"), WS_POPUP, owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);
    DestroyWindow(owner);
    // Unlike a child, an owned popup is completely finished before its owner gets even WM_DESTROY.
    EXPECT_EQ(rec.Sequence(), (std::vector<std::string>{"popup:D", "popup:N", "owner:D", "owner:N"}));
}

TEST(Destroy, CreateRefusedByWmCreateLeavesNoWindow) {
    // Compared with the count at the start rather than with zero, so windows left by other tests
    // do not matter.
    const size_t before = platform::WindowCount();
    // The window already has a slot when WM_CREATE answers -1, so creation has to undo that as
    // well as return null.
    HWND w = MakeWindow([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == WM_CREATE ? -1 : kDefault; });
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(platform::WindowCount(), before);
}

TEST(Destroy, PostedMessagesForADestroyedWindowAreDropped) {
    int handled = 0;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_USER) ++handled;
        return kDefault;
    });
    PostMessage(w, WM_USER, 0, 0);
    PostMessage(w, WM_USER, 0, 0);
    // Both messages are still waiting in the queue, since nothing has pumped it since they were
    // posted.
    DestroyWindow(w);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    EXPECT_EQ(handled, 0);
}

// Atomic because the release can run on a thread other than the test's, as when a thread ends with
// messages still queued.
std::atomic<int> g_released{0};
std::atomic<int> g_releasedWhileWindowLive{0};
void CountRelease(const MSG& m) {
    ++g_released;
    if (IsWindow(m.hwnd)) ++g_releasedWhileWindowLive;  // the release may call the window layer
}

// A block a posted message carries is freed once: by its receiver when the
// message is delivered, else by its release when the queue drops the message.
TEST(Destroy, ADroppedMessageReleasesItsBlockOnceAndADeliveredOneNever) {
    // The counters are shared by the tests in this file, so each test that uses them starts by
    // resetting them.
    g_released = 0;
    g_releasedWhileWindowLive = 0;
    int handled = 0;
    auto proc = [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_USER) ++handled;
        return kDefault;
    };
    HWND delivered = MakeWindow(proc);
    ASSERT_TRUE(platform::PostMessageWithRelease(delivered, WM_USER, 0, 0, CountRelease));
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    DestroyWindow(delivered);
    EXPECT_EQ(handled, 1);
    // Delivery hands the block to the receiver. A release here would free it a second time.
    EXPECT_EQ(g_released, 0);

    HWND dropped = MakeWindow(proc);
    ASSERT_TRUE(platform::PostMessageWithRelease(dropped, WM_USER, 0, 0, CountRelease));
    ASSERT_TRUE(platform::PostMessageWithRelease(dropped, WM_USER + 1, 0, 0, CountRelease));
    // Posted without a release, so of the three messages dropped only two add to g_released.
    PostMessage(dropped, WM_USER, 0, 0);
    DestroyWindow(dropped);
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    // Still 1 from the delivered message in the first half: the dropped ones did not reach the
    // handler.
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(g_released, 2);
    // When the releases ran, the handle was already dead.
    EXPECT_EQ(g_releasedWhileWindowLive, 0);
    EXPECT_FALSE(platform::PostMessageWithRelease(dropped, WM_USER, 0, 0, CountRelease));
    EXPECT_EQ(g_released, 2);  // a refused post leaves the block to its poster
}

TEST(Destroy, AThreadEndingWithPostedBlocksReleasesThem) {
    g_released = 0;
    std::thread t([] {
        HWND w = MakeWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return kDefault; });
        platform::PostMessageWithRelease(w, WM_USER, 0, 0, CountRelease);
        // The thread returns without pumping or destroying its window, so both blocks are left to
        // the cleanup at thread end.
        platform::PostMessageWithRelease(w, WM_USER, 1, 0, CountRelease);
    });
    // The count is read only after the join, when the thread's cleanup is over.
    t.join();
    EXPECT_EQ(g_released, 2);
}

// A thread whose only window ends it from WM_NCDESTROY; another thread then
// takes its place in the same slot.
TEST(Destroy, ThreadEndsFromNcDestroyAndANewOneTakesItsSlot) {
    // Atomic because the window's thread writes it while the test's thread reads it.
    std::atomic<HWND> slot[1] = {nullptr};
    auto start = [&](std::promise<void>& ready) {
        return std::thread([&] {
            slot[0] = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
                if (msg == WM_USER) {
                    // The window destroys itself inside its own handler, and the 1 returned
                    // afterwards must still reach the sender.
                    DestroyWindow(slot[0]);
                    return 1;
                }
                if (msg == WM_NCDESTROY) {
                    slot[0] = nullptr;
                    // Ends the GetMessage loop below and with it the thread.
                    PostQuitMessage(0);
                }
                return kDefault;
            }, WS_POPUP);
            // Signalled after the slot is filled, so a test that has waited on the future finds
            // the handle there.
            ready.set_value();
            MSG m;
            while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
        });
    };
    std::promise<void> r1;
    std::thread t1 = start(r1);
    r1.get_future().wait();
    HWND first = slot[0];
    EXPECT_EQ(SendMessage(first, WM_USER, 0, 0), 1);
    t1.join();  // ended by its own window
    EXPECT_EQ(slot[0].load(), nullptr);
    EXPECT_FALSE(IsWindow(first));
    // Sending to a dead handle returns 0 at once instead of waiting for a thread that has ended.
    EXPECT_EQ(SendMessage(first, WM_USER, 0, 0), 0);

    std::promise<void> r2;
    std::thread t2 = start(r2);
    r2.get_future().wait();
    ASSERT_TRUE(IsWindow(slot[0].load()));
    // Handles carry a generation, so the new window has a different value even if it were given
    // the same table slot.
    EXPECT_NE(slot[0].load(), first);
    EXPECT_EQ(SendMessage(slot[0].load(), WM_USER, 0, 0), 1);
    t2.join();
}

}  // namespace
