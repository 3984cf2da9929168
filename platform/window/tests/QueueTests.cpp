// Posting, sending across threads, ordering, handle validity and queue limits.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/window/FdWatch.h"
#include "platform/window/PostWithRelease.h"

using wintest::kDefault;
using wintest::MakeWindow;
using wintest::PumpUntil;
using wintest::Worker;

namespace {

constexpr UINT kMsgA = WM_USER + 1;
constexpr UINT kMsgSend = WM_USER + 2;
constexpr UINT kMsgKick = WM_USER + 3;

TEST(Queue, PostsFromOneThreadArriveInOrder) {
    std::vector<WPARAM> got;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        if (msg != kMsgA) return kDefault;
        got.push_back(wp);
        return 0;
    });
    ASSERT_TRUE(w);
    constexpr int kCount = 2000;
    {
        Worker poster;
        poster.Call([&] {
            for (int i = 0; i < kCount; ++i) ASSERT_TRUE(PostMessage(w, kMsgA, static_cast<WPARAM>(i), 0));
        });
        ASSERT_TRUE(PumpUntil([&] { return got.size() == kCount; }));
    }
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[static_cast<size_t>(i)], static_cast<WPARAM>(i));
    DestroyWindow(w);
}

TEST(Queue, SentMessagesAreHandledBeforeEarlierPostedOnes) {
    std::vector<std::string> order;
    HWND mainWnd = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == kMsgA) order.push_back("posted");
        if (msg == kMsgSend) order.push_back("sent");
        return msg == kMsgA || msg == kMsgSend ? 0 : kDefault;
    });
    Worker worker;
    HWND workerWnd = nullptr;
    worker.Call([&] {
        workerWnd = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg != kMsgKick) return kDefault;
            // Posted first, sent second: the send must still be served first.
            PostMessage(mainWnd, kMsgA, 0, 0);
            PostMessage(mainWnd, kMsgA, 0, 0);
            SendMessage(mainWnd, kMsgSend, 0, 0);
            return 7;
        }, WS_POPUP);
    });
    EXPECT_EQ(SendMessage(workerWnd, kMsgKick, 0, 0), 7);
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"sent", "posted", "posted"}));
    worker.Stop();
    DestroyWindow(mainWnd);
}

// Each handler sends to the other thread's window with depth - 1 and adds its depth.
TEST(Queue, TwoThreadsSendToEachOtherThreeDeepWithoutDeadlock) {
    HWND mainWnd = nullptr;
    HWND workerWnd = nullptr;
    std::vector<DWORD> handledOn;
    std::mutex mu;
    auto nested = [&](HWND* other) {
        return [&, other](HWND, UINT msg, WPARAM depth, LPARAM) -> LRESULT {
            if (msg != kMsgSend) return kDefault;
            {
                std::lock_guard<std::mutex> lock(mu);
                handledOn.push_back(GetCurrentThreadId());
            }
            if (depth == 1) return 1;
            return static_cast<LRESULT>(depth) + SendMessage(*other, kMsgSend, depth - 1, 0);
        };
    };
    mainWnd = MakeWindow(nested(&workerWnd));
    Worker worker;
    worker.Call([&] { workerWnd = MakeWindow(nested(&mainWnd), WS_POPUP); });
    EXPECT_EQ(SendMessage(workerWnd, kMsgSend, 4, 0), 4 + 3 + 2 + 1);
    ASSERT_EQ(handledOn.size(), 4u);
    EXPECT_EQ(handledOn[0], worker.ThreadId());
    EXPECT_EQ(handledOn[1], GetCurrentThreadId());
    EXPECT_EQ(handledOn[2], worker.ThreadId());
    EXPECT_EQ(handledOn[3], GetCurrentThreadId());
    worker.Stop();
    DestroyWindow(mainWnd);
}

TEST(Queue, WorkerCreatesChildOfMainWindowThroughBlockingSend) {
    HWND frame = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; });
    std::atomic<DWORD> postHandledOn{0};
    const DWORD mainTid = GetCurrentThreadId();
    Worker worker;
    HWND creator = nullptr;
    worker.Call([&] {
        creator = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg != kMsgKick) return kDefault;
            HWND child = MakeWindow([&](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
                if (m != kMsgA) return kDefault;
                postHandledOn = GetCurrentThreadId();
                PostThreadMessage(mainTid, WM_NULL, 0, 0);  // wake the main pump
                return 0;
            }, WS_CHILD, frame, RECT{0, 0, 10, 10}, 0, 0xE900);
            return reinterpret_cast<LRESULT>(child);
        }, WS_POPUP);
    });
    HWND child = reinterpret_cast<HWND>(SendMessage(creator, kMsgKick, 0, 0));
    // Usable at once: valid, linked, owned by the worker, its messages handled there.
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(GetParent(child), frame);
    EXPECT_EQ(GetDlgItem(frame, 0xE900), child);
    EXPECT_EQ(GetWindowThreadProcessId(child, nullptr), worker.ThreadId());
    EXPECT_TRUE(PostMessage(child, kMsgA, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return postHandledOn.load() != 0; }));
    EXPECT_EQ(postHandledOn.load(), worker.ThreadId());
    worker.Stop();
    EXPECT_FALSE(IsWindow(child));  // ended with its thread
    DestroyWindow(frame);
}

TEST(Queue, StaleHandleIsNeverMistakenForANewWindow) {
    HWND old = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; });
    ASSERT_TRUE(DestroyWindow(old));
    EXPECT_FALSE(IsWindow(old));
    EXPECT_FALSE(PostMessage(old, kMsgA, 0, 0));
    EXPECT_EQ(SendMessage(old, kMsgA, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(old));
    // Enough windows to reuse every freed slot.
    std::vector<HWND> fresh;
    for (int i = 0; i < 300; ++i) {
        fresh.push_back(MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; }));
        EXPECT_NE(fresh.back(), old);
        DestroyWindow(fresh.back());
    }
    EXPECT_FALSE(IsWindow(old));
    EXPECT_FALSE(PostMessage(old, kMsgA, 0, 0));
}

// A thread keeps what it asked of its recent windows: a change to a window
// (its procedure, its object, its end), made here or on its owner's thread,
// must show at once.
LRESULT Replacement(HWND, UINT msg, WPARAM, LPARAM) { return msg == kMsgSend ? 99 : 0; }

TEST(Queue, ChangesToAWindowShowAtOnceOnEveryThread) {
    std::vector<HWND> mine;
    for (int i = 0; i < 40; ++i)  // more windows than a thread keeps
        mine.push_back(MakeWindow([i](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            return msg == kMsgSend ? i : kDefault;
        }));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 40; ++i) ASSERT_EQ(SendMessage(mine[static_cast<size_t>(i)], kMsgSend, 0, 0), i);

    int object = 0;
    HWND w = mine[39];
    platform::SetWindowObject(w, &object);
    EXPECT_EQ(platform::GetWindowObject(w), &object);
    SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Replacement));
    EXPECT_EQ(SendMessage(w, kMsgSend, 0, 0), 99);
    HWND posted = mine[38];
    SetWindowLongPtr(posted, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Replacement));
    ASSERT_TRUE(PostMessage(posted, kMsgSend, 0, 0));
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, posted, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessage(&m), 99);

    // A worker's window this thread asked about, changed and ended on the worker.
    Worker worker;
    HWND theirs = nullptr;
    worker.Call([&] {
        theirs = MakeWindow([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == kMsgSend ? 7 : kDefault; });
    });
    EXPECT_TRUE(IsWindow(theirs));
    EXPECT_EQ(platform::GetWindowObject(theirs), nullptr);
    EXPECT_EQ(SendMessage(theirs, kMsgSend, 0, 0), 7);
    worker.Call([&] { platform::SetWindowObject(theirs, &object); });
    EXPECT_EQ(platform::GetWindowObject(theirs), &object);
    worker.Call([&] { DestroyWindow(theirs); });
    EXPECT_FALSE(IsWindow(theirs));
    EXPECT_EQ(platform::GetWindowObject(theirs), nullptr);
    EXPECT_EQ(SendMessage(theirs, kMsgSend, 0, 0), 0);
    EXPECT_FALSE(PostMessage(theirs, kMsgSend, 0, 0));

    DestroyWindow(w);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(SendMessage(w, kMsgSend, 0, 0), 0);
    for (HWND h : mine) DestroyWindow(h);
}

TEST(Queue, PostToThreadWithoutQueueFails) {
    std::atomic<DWORD> tid{0};
    std::thread bare([&] { tid = GetCurrentThreadId(); });
    bare.join();
    EXPECT_FALSE(PostThreadMessage(tid.load(), kMsgA, 0, 0));
    EXPECT_FALSE(PostThreadMessage(0xFFFFFFF0u, kMsgA, 0, 0));
}

TEST(Queue, PostingPastTheLimitFails) {
    const size_t saved = platform::GetPostQueueLimit();
    EXPECT_GE(saved, 50000u);
    HWND w = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; });
    const uint64_t refusedBefore = platform::RefusedPostCount();
    platform::SetPostQueueLimit(5);
    int accepted = 0;
    for (int i = 0; i < 8; ++i) accepted += PostMessage(w, kMsgA, 0, 0) ? 1 : 0;
    EXPECT_EQ(accepted, 5);
    EXPECT_FALSE(PostThreadMessage(GetCurrentThreadId(), kMsgA, 0, 0));
    EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x7FFFFFF0), kMsgA, 0, 0));  // no such window: not a refusal
    EXPECT_EQ(platform::RefusedPostCount() - refusedBefore, 4u);
    platform::SetPostQueueLimit(saved);
    DestroyWindow(w);  // drops what is still queued for it
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, kMsgA, kMsgA, PM_REMOVE));
}

std::atomic<int> g_runReleased{0};
void CountRunRelease(const MSG&) { ++g_runReleased; }

// A run of posts to windows of two threads keeps each queue's order (this
// thread's two windows interleaved as posted), and stops at the first one
// refused, a gone window or a full queue, leaving it and the rest unposted.
TEST(Queue, ARunOfPostsKeepsEachQueuesOrderAndStopsAtTheFirstRefused) {
    std::vector<std::pair<char, WPARAM>> here;
    auto recorder = [&](char name) {
        return [&here, name](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
            if (msg != kMsgA) return kDefault;
            here.emplace_back(name, wp);
            return 0;
        };
    };
    HWND a = MakeWindow(recorder('a'));
    HWND c = MakeWindow(recorder('c'));
    std::mutex lock;
    std::vector<WPARAM> there;
    Worker worker;
    HWND b = nullptr;
    worker.Call([&] {
        b = MakeWindow([&](HWND, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
            if (msg != kMsgA) return kDefault;
            std::lock_guard g(lock);
            there.push_back(wp);
            return 0;
        }, WS_POPUP);
    });
    g_runReleased = 0;
    const MSG run[] = {{a, kMsgA, 1, 0, 0, {}}, {b, kMsgA, 2, 0, 0, {}}, {a, kMsgA, 3, 0, 0, {}},
                       {c, kMsgA, 4, 0, 0, {}}, {b, kMsgA, 5, 0, 0, {}}, {a, kMsgA, 6, 0, 0, {}}};
    EXPECT_EQ(platform::PostMessagesWithRelease(run, std::size(run), CountRunRelease), std::size(run));
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard g(lock);
        return here.size() == 4 && there.size() == 2;
    }));
    EXPECT_EQ(here, (std::vector<std::pair<char, WPARAM>>{{'a', 1}, {'a', 3}, {'c', 4}, {'a', 6}}));
    EXPECT_EQ(there, (std::vector<WPARAM>{2, 5}));

    DestroyWindow(c);
    const MSG stopped[] = {{a, kMsgA, 7, 0, 0, {}}, {c, kMsgA, 8, 0, 0, {}}, {a, kMsgA, 9, 0, 0, {}}};
    EXPECT_EQ(platform::PostMessagesWithRelease(stopped, std::size(stopped), CountRunRelease), 1u);

    const size_t saved = platform::GetPostQueueLimit();
    platform::SetPostQueueLimit(2);  // a's queue holds 7 still: one more fits
    const MSG full[] = {{a, kMsgA, 10, 0, 0, {}}, {b, kMsgA, 11, 0, 0, {}}, {a, kMsgA, 12, 0, 0, {}}};
    EXPECT_EQ(platform::PostMessagesWithRelease(full, std::size(full), CountRunRelease), 2u);
    platform::SetPostQueueLimit(saved);
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard g(lock);
        return here.size() == 6 && there.size() == 3;
    }));
    EXPECT_EQ(here.back(), (std::pair<char, WPARAM>{'a', 10}));
    EXPECT_EQ(there.back(), 11u);
    EXPECT_EQ(g_runReleased, 0);  // delivered ones are the receivers', refused ones the poster's
    worker.Stop();
    DestroyWindow(a);
}

TEST(Queue, DefaultLimitHoldsFiftyThousandPosts) {
    HWND w = MakeWindow([](HWND, UINT, WPARAM, LPARAM) { return kDefault; });
    for (int i = 0; i < 50000; ++i) ASSERT_TRUE(PostMessage(w, kMsgA, 0, 0)) << i;
    DestroyWindow(w);
}

TEST(Queue, ThreadMessagesAndQuit) {
    ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), kMsgA, 5, 6));
    PostQuitMessage(3);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.message, kMsgA);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
}

TEST(Queue, PeekCanLeaveAMessageAndFilterByRange) {
    PostThreadMessage(GetCurrentThreadId(), kMsgA, 1, 0);
    PostThreadMessage(GetCurrentThreadId(), kMsgKick, 2, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, kMsgKick, kMsgKick, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 2u);
    ASSERT_TRUE(PeekMessage(&m, nullptr, kMsgKick, kMsgKick, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kMsgA);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST(Queue, SendToWindowWhoseThreadEndedReturnsAtOnce) {
    HWND orphan = nullptr;
    std::promise<void> created;
    std::promise<void> release;
    std::thread t([&] {
        orphan = MakeWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 42; }, WS_POPUP);
        created.set_value();
        release.get_future().wait();  // never pumps
    });
    created.get_future().wait();
    // A sender blocked on a thread that ends without answering gets 0.
    std::atomic<LRESULT> blockedResult{-1};
    std::thread sender([&] { blockedResult = SendMessage(orphan, kMsgA, 0, 0); });
    // Whether the send is queued before the thread ends or arrives after, it gets 0:
    // the window would answer 42 but its thread never serves it.
    release.set_value();
    t.join();
    sender.join();
    EXPECT_EQ(blockedResult.load(), 0);
    EXPECT_FALSE(IsWindow(orphan));
    EXPECT_EQ(SendMessage(orphan, kMsgA, 0, 0), 0);
}

TEST(Queue, CrossThreadSendReturnsHandlerResultAndRunsOnOwner) {
    Worker worker;
    HWND w = nullptr;
    worker.Call([&] {
        w = MakeWindow([](HWND, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
            if (msg != kMsgA) return kDefault;
            return static_cast<LRESULT>(wp) * 10 + lp + (InSendMessage() ? 1000 : 0);
        }, WS_POPUP);
    });
    EXPECT_EQ(SendMessage(w, kMsgA, 4, 2), 1042);
    EXPECT_FALSE(InSendMessage());
    worker.Stop();
}

}  // namespace

// A worker ends its queue inside the handler of a message another thread sent:
// the end waits until the handler returned, the sender gets its answer, the
// worker's loop ends, and the worker's windows go with the queue.
TEST(Queue, EndingTheQueueInsideASentMessageWaitsForTheHandler) {
    std::promise<HWND> made;
    std::atomic<bool> loopEnded{false};
    std::atomic<DWORD> workerId{0};
    std::thread worker([&] {
        workerId = GetCurrentThreadId();
        HWND w = MakeWindow([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg != kMsgSend) return kDefault;
            platform::EndThreadMessageQueue();
            return 42;
        }, WS_POPUP);
        made.set_value(w);
        MSG m;
        while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
        loopEnded = true;
    });
    HWND w = made.get_future().get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SendMessage(w, kMsgSend, 0, 0), 42);
    worker.join();
    EXPECT_TRUE(loopEnded.load());
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(PostThreadMessage(workerId.load(), kMsgA, 0, 0));
}

// A thread told to expect a post watches its queue instead of sleeping; the
// watch is long here, so a post, a send or a quit it failed to notice would
// only arrive after the bound of the waits below.
TEST(Queue, AThreadWatchingForAPostStillTakesEveryMessage) {
    constexpr unsigned kLongWatchUs = 60u * 1000 * 1000;
    std::atomic<int> posted{0};
    std::atomic<int> sent{0};
    Worker worker;
    HWND w = nullptr;
    worker.Call([&] {
        w = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == kMsgA) ++posted;
            if (msg == kMsgSend) ++sent;
            return msg == kMsgA || msg == kMsgSend ? 0 : kDefault;
        }, WS_POPUP);
    });
    ASSERT_TRUE(w);
    // The watch pauses now and then (for the descriptors): once seen is enough.
    auto watching = [&] {
        bool seen = false;
        return PumpUntil([&] { return seen = seen || platform::IsWatchingForPost(w); }, 5000);
    };

    // Announced to a sleeping thread, and by the thread itself while it works.
    ASSERT_TRUE(platform::ExpectPost(w, kLongWatchUs));
    ASSERT_TRUE(watching());
    ASSERT_TRUE(PostMessage(w, kMsgA, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return posted.load() == 1; }, 5000));
    worker.Call([&] { platform::ExpectPost(w, kLongWatchUs); });
    ASSERT_TRUE(watching());
    ASSERT_TRUE(PostMessage(w, kMsgA, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return posted.load() == 2; }, 5000));
    // The post ended the watch: the thread sleeps, and the next post wakes it.
    EXPECT_TRUE(PumpUntil([&] { return !platform::IsWatchingForPost(w); }, 5000));
    ASSERT_TRUE(PostMessage(w, kMsgA, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return posted.load() == 3; }, 5000));

    // A message sent from another thread while the thread watches.
    ASSERT_TRUE(platform::ExpectPost(w, kLongWatchUs));
    ASSERT_TRUE(watching());
    std::atomic<bool> returned{false};
    std::thread sender([&] {
        SendMessage(w, kMsgSend, 0, 0);
        returned = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return returned.load(); }, 5000));
    sender.join();
    EXPECT_EQ(sent.load(), 1);

    // A watched descriptor that becomes readable while the thread watches.
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::atomic<bool> read{false};
    worker.Call([&] {
        platform::WatchFd(fd, POLLIN, [&](int f, short) {
            uint64_t v;
            if (::read(f, &v, sizeof v) > 0) read = true;
        });
    });
    ASSERT_TRUE(platform::ExpectPost(w, kLongWatchUs));
    ASSERT_TRUE(watching());
    const uint64_t one = 1;
    ASSERT_EQ(::write(fd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    EXPECT_TRUE(PumpUntil([&] { return read.load(); }, 5000));

    // The quit that ends the worker's loop, posted while it watches.
    ASSERT_TRUE(platform::ExpectPost(w, kLongWatchUs));
    ASSERT_TRUE(watching());
    worker.Stop();
    ::close(fd);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(platform::ExpectPost(w, 1000));
}
