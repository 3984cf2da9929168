// UI threads: thread messages through the map, idle processing, a thread that
// ends from its window's WM_NCDESTROY and a new one in its slot, the app object.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/framework/Framework.h"
#include "test-support/Pump.h"

namespace {

constexpr UINT kCreateThing = WM_USER + 234;   // a thread message
constexpr UINT kDestroySelf = WM_USER + 243;   // to the thread window
constexpr UINT kAsk = WM_USER + 250;

std::atomic<CWinThread*> g_slots[7];

// The hidden window of a worker thread; ending it ends the thread.
class CHiddenWnd : public CWnd {
public:
    int number = 0;
    std::atomic<int> things{0};

protected:
    afx_msg LRESULT OnCreateThing(WPARAM w, LPARAM) {
        things += static_cast<int>(w);
        return 1;
    }
    afx_msg LRESULT OnDestroySelf(WPARAM, LPARAM) {
        DestroyWindow();
        return 1;
    }
    afx_msg LRESULT OnAsk(WPARAM, LPARAM) { return number * 100 + things.load(); }
    afx_msg void OnNcDestroy() {
        CWnd::OnNcDestroy();
        g_slots[number] = nullptr;
        AfxEndThread(0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHiddenWnd, CWnd)
    ON_MESSAGE(kCreateThing, OnCreateThing)
    ON_MESSAGE(kDestroySelf, OnDestroySelf)
    ON_MESSAGE(kAsk, OnAsk)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

class CTestThread : public CWinThread {
public:
    CTestThread(int n, HWND frame) : number_(n), frame_(frame) { wnd.number = n; }
    BOOL InitInstance() override {
        return wnd.CreateEx(0, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW), "Thread Window", WS_CHILD, 0, 0, 0, 0,
                            frame_, reinterpret_cast<HMENU>(static_cast<uintptr_t>(m_nThreadID)));
    }
    BOOL OnIdle(LONG count) override {
        {
            std::lock_guard<std::mutex> lock(idleMutex);
            idleCalls.push_back(count);
        }
        idleCv.notify_all();
        return CWinThread::OnIdle(count);
    }
    CHiddenWnd wnd;
    std::mutex idleMutex;
    std::condition_variable idleCv;
    std::vector<LONG> idleCalls;

protected:
    // Thread messages are passed on to the thread window with a send.
    afx_msg void OnCreateThingMsg(WPARAM w, LPARAM l) { wnd.SendMessage(kCreateThing, w, l); }
    DECLARE_MESSAGE_MAP()

private:
    int number_;
    HWND frame_;
};

BEGIN_MESSAGE_MAP(CTestThread, CWinThread)
    ON_THREAD_MESSAGE(kCreateThing, OnCreateThingMsg)
END_MESSAGE_MAP()

HWND WaitForChild(CTestThread& t, HWND frame) {
    std::unique_lock<std::mutex> lock(t.idleMutex);
    t.idleCv.wait_for(lock, std::chrono::seconds(5), [&] { return !t.idleCalls.empty(); });
    return GetWindow(frame, GW_CHILD);
}

TEST(UiThread, ThreadMessagesIdleAndEndFromNcDestroyThenANewThreadInTheSlot) {
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));

    auto* t = new CTestThread(4, frame.m_hWnd);
    g_slots[4] = t;
    ASSERT_TRUE(t->CreateThread(0, 0, nullptr));
    const DWORD tid = t->m_nThreadID;
    auto exit = t->ExitState();
    // Posted at once after the start: the queue already exists.
    ASSERT_TRUE(PostThreadMessage(tid, kCreateThing, 3, 0));
    // The window exists once InitInstance has run, before the first idle call.
    HWND threadWnd = WaitForChild(*t, frame.m_hWnd);
    ASSERT_TRUE(threadWnd);
    EXPECT_EQ(GetWindowThreadProcessId(threadWnd, nullptr), tid);
    EXPECT_EQ(GetDlgCtrlID(threadWnd), static_cast<int>(tid));
    EXPECT_FALSE(IsWindowVisible(threadWnd));
    {
        // Idle processing follows the handled thread message.
        std::unique_lock<std::mutex> lock(t->idleMutex);
        ASSERT_TRUE(t->idleCv.wait_for(lock, std::chrono::seconds(5), [&] { return t->wnd.things == 3; }));
    }
    EXPECT_EQ(SendMessage(threadWnd, kAsk, 0, 0), 403);

    {
        // Idle processing ran with counts 0 and 1 and then stopped asking.
        std::unique_lock<std::mutex> lock(t->idleMutex);
        ASSERT_TRUE(t->idleCv.wait_for(lock, std::chrono::seconds(5), [&] {
            return std::count(t->idleCalls.begin(), t->idleCalls.end(), 1) >= 1;
        }));
        EXPECT_EQ(std::count(t->idleCalls.begin(), t->idleCalls.end(), 2), 0);
    }

    EXPECT_EQ(SendMessage(threadWnd, kDestroySelf, 0, 0), 1);
    ASSERT_TRUE(exit->Wait(5000));
    EXPECT_EQ(exit->ExitCode(), 0);
    EXPECT_EQ(g_slots[4].load(), nullptr);
    EXPECT_FALSE(IsWindow(threadWnd));
    EXPECT_EQ(SendMessage(threadWnd, kAsk, 0, 0), 0);
    EXPECT_FALSE(PostThreadMessage(tid, kCreateThing, 1, 0));

    // Slot 4 again, with a fresh thread.
    auto* t2 = new CTestThread(4, frame.m_hWnd);
    g_slots[4] = t2;
    ASSERT_TRUE(t2->CreateThread());
    auto exit2 = t2->ExitState();
    ASSERT_TRUE(PostThreadMessage(t2->m_nThreadID, kCreateThing, 5, 0));
    HWND w2 = WaitForChild(*t2, frame.m_hWnd);
    ASSERT_TRUE(w2);
    EXPECT_NE(w2, threadWnd);
    {
        std::unique_lock<std::mutex> lock(t2->idleMutex);
        ASSERT_TRUE(t2->idleCv.wait_for(lock, std::chrono::seconds(5), [&] { return t2->wnd.things == 5; }));
    }
    EXPECT_EQ(SendMessage(w2, kAsk, 0, 0), 405);
    // Destroying the frame destroys the worker's child on the worker, which ends it.
    frame.DestroyWindow();
    ASSERT_TRUE(exit2->Wait(5000));
    EXPECT_EQ(g_slots[4].load(), nullptr);
}

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Test Terminal") {}
    BOOL InitInstance() override {
        auto* main = new CWnd;
        main->CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0);
        m_pMainWnd = main;
        mainWnd = main;
        PostQuitMessage(5);
        return TRUE;
    }
    int ExitInstance() override {
        exitCalled = true;
        return CWinApp::ExitInstance();
    }
    CWnd* mainWnd = nullptr;
    bool exitCalled = false;
};

TEST(UiThread, ApplicationRunsOnTheMainThreadAndWorkersSeeItsMainWindow) {
    auto app = std::make_unique<CTestApp>();
    EXPECT_EQ(AfxGetApp(), app.get());
    EXPECT_EQ(AfxGetThread(), app.get());
    EXPECT_STREQ(AfxGetAppName(), "Test Terminal");
    EXPECT_EQ(AfxWinMain(), 5);
    EXPECT_TRUE(app->exitCalled);
    EXPECT_EQ(AfxGetMainWnd(), app->mainWnd);

    // A worker thread without its own main window reports the application's.
    struct CPeek : CWinThread {
        BOOL InitInstance() override {
            seen = AfxGetMainWnd();
            return FALSE;  // ends at once
        }
        std::atomic<CWnd*> seen{nullptr};
    };
    auto* peek = new CPeek;
    peek->m_bAutoDelete = FALSE;
    peek->CreateThread();
    ASSERT_TRUE(peek->ExitState()->Wait(5000));
    EXPECT_EQ(peek->seen.load(), app->mainWnd);
    delete peek;

    platform::MessageBoxService::Instance().Clear();
    app->mainWnd->MessageBox("Can not open more windows of this type");
    const auto log = platform::MessageBoxService::Instance().Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, "Test Terminal");
    EXPECT_EQ(log[0].owner, app->mainWnd->m_hWnd);
    platform::MessageBoxService::Instance().Clear();

    app->mainWnd->DestroyWindow();
    delete app->mainWnd;
    EXPECT_EQ(app->m_pMainWnd, nullptr);  // cleared when its window ended
}

constexpr UINT kNameMain = WM_USER + 260;  // lParam: the window to name
constexpr UINT kPoke = WM_USER + 261;

// A UI thread that names its main window when told and counts its idle updates.
class CIdler : public CWinThread {
public:
    BOOL InitInstance() override { return TRUE; }
    BOOL OnIdle(LONG count) override {
        const BOOL more = CWinThread::OnIdle(count);
        if (count == 0) ++idles;
        return more;
    }
    std::atomic<int> idles{0};
    std::atomic<int> named{0};

protected:
    afx_msg void OnNameMain(WPARAM, LPARAM l) {
        m_pMainWnd = reinterpret_cast<CWnd*>(l);
        ++named;
    }
    afx_msg void OnPoke(WPARAM, LPARAM) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdler, CWinThread)
    ON_THREAD_MESSAGE(kNameMain, OnNameMain)
    ON_THREAD_MESSAGE(kPoke, OnPoke)
END_MESSAGE_MAP()

// Eight UI threads whose main window is a window of the main thread, which
// destroys and frees it while they idle, round after round: each thread's
// idle update reaches its main window by its handle and passes over one
// that is another thread's or gone (the sanitizer builds watch the reads).
TEST(UiThread, IdleUpdatesPassOverAMainWindowAnotherThreadDestroys) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 20;
    // The application's window of the test before ended this thread's loop
    // (its WM_QUIT waits); the pumps here must not take it for theirs.
    MSG quit;
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    std::vector<CIdler*> threads;
    for (int i = 0; i < kThreads; ++i) {
        auto* t = new CIdler;
        t->m_bAutoDelete = FALSE;
        ASSERT_TRUE(t->CreateThread());
        threads.push_back(t);
    }
    for (int round = 0; round < kRounds; ++round) {
        auto main = std::make_unique<CWnd>();
        ASSERT_TRUE(main->CreateEx(0, nullptr, "shared main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
        for (CIdler* t : threads) PostThreadMessage(t->m_nThreadID, kNameMain, 0, reinterpret_cast<LPARAM>(main.get()));
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            return std::all_of(threads.begin(), threads.end(), [&](CIdler* t) { return t->named.load() > round; });
        }));
        main->DestroyWindow();
        main.reset();
        std::vector<int> before;
        for (CIdler* t : threads) before.push_back(t->idles.load());
        for (CIdler* t : threads) PostThreadMessage(t->m_nThreadID, kPoke, 0, 0);
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            for (size_t i = 0; i < threads.size(); ++i)
                if (threads[i]->idles.load() <= before[i]) return false;
            return true;
        }));
    }
    for (CIdler* t : threads) {
        auto exit = t->ExitState();
        PostThreadMessage(t->m_nThreadID, WM_QUIT, 0, 0);
        ASSERT_TRUE(exit->Wait(5000));
        delete t;
    }
}


// A main window that frees itself when it is destroyed, and a child whose
// idle update destroys that main window (a command that closes the frame).
class CSelfFreeingMain : public CWnd {
public:
    explicit CSelfFreeingMain(std::atomic<int>* updates) : updates_(updates) {}

protected:
    afx_msg LRESULT OnIdleUpdate(WPARAM, LPARAM) {
        ++*updates_;
        return 0;
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    std::atomic<int>* updates_;
};

BEGIN_MESSAGE_MAP(CSelfFreeingMain, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

class CClosingChild : public CWnd {
protected:
    afx_msg LRESULT OnIdleUpdate(WPARAM, LPARAM) {
        ::DestroyWindow(::GetParent(m_hWnd));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClosingChild, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

// The idle update goes on to the main window by its handle, so a main window
// that a descendant's update destroyed (and freed) is not called (the
// sanitizer build watches the read of the freed object).
TEST(UiThread, IdleUpdatesStopAtAMainWindowThatADescendantsUpdateDestroyed) {
    std::atomic<int> mainUpdates{0};
    auto* main = new CSelfFreeingMain(&mainUpdates);
    ASSERT_TRUE(main->CreateEx(0, nullptr, "idle main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    const HWND mainHandle = main->m_hWnd;
    CClosingChild child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, "closer", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), main, 0));
    // The idle pass of this thread's own thread object, whose main window it is.
    CIdler here;
    here.m_nThreadID = ::GetCurrentThreadId();
    here.m_pMainWnd = main;
    here.OnIdle(0);
    EXPECT_FALSE(::IsWindow(mainHandle)) << "the child's update destroyed the main window";
    EXPECT_EQ(mainUpdates.load(), 0) << "the destroyed main window had no update";
}

}  // namespace

// A thread that ends with a window still open whose tooltips are on: the
// queue's end destroys the window after the thread's tooltip list is gone.
TEST(UiThread, AWindowWithTooltipsLeftOpenAtTheThreadsEndIsDestroyedSafely) {
    static CWnd window;  // outlives the thread, as a frame's member window would
    std::thread([] {
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "tips", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        window.EnableToolTips(TRUE);
    }).join();
    EXPECT_FALSE(::IsWindow(window.m_hWnd));
}
