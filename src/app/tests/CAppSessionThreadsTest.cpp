#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/framework/CWinThread.h"
#include "platform/framework/CWnd.h"
#include "runtime/CKorvThread.h"
#include "runtime/CThreadPlaceholderWnd.h"
#include "runtime/ThreadObjectFactory.h"

namespace {

template <typename Pred>
bool WaitFor(Pred pred) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    MSG msg;
    while (!pred() && std::chrono::steady_clock::now() < deadline) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        else
            std::this_thread::yield();
    }
    return pred();
}

// An interactive connection window as pooled posting sees it.
class FakeInteractive : public CThreadPlaceholderWnd, public CInteractiveLinkInfo {
public:
    FakeInteractive(int market, int tcp) : CThreadPlaceholderWnd(-1), m_Market(market), m_Tcp(tcp) {}
    int GetMarketIndex() const override { return m_Market; }
    int IsTcpLink() const override { return m_Tcp; }

private:
    int m_Market;
    int m_Tcp;
};

// The real session with its six workers and a main frame on the test thread.
class SessionThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<CAppSession>();
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Main Frame", WS_OVERLAPPED, 0, 0, 300, 300, nullptr,
                                   nullptr));
        session->SetMainFrame(&frame);
        CKorvThread::StartThreads(&mainThread);
    }
    void TearDown() override {
        std::vector<std::shared_ptr<platform::ThreadExitState>> exits;
        for (int n = 1; n <= 6; ++n)
            if (CWinThread* t = session->GetThread(n)) exits.push_back(t->ExitState());
        std::vector<CWnd*> handlers;
        for (int kind : {24, 27, 43, 58, 61})
            for (const TASK_INFO& e : session->g_WindowList.Entries(kind)) handlers.push_back(e.window);
        CKorvThread::StopThreads();
        for (auto& e : exits) EXPECT_TRUE(e->Wait(10000));
        for (CWnd* h : handlers) delete h;
        ThreadObjectFactory::Reset();
        frame.DestroyWindow();
        session.reset();  // deletes the connection windows and the print handler
    }
    HWND ThreadWnd(int n) { return CKorvThread::GetThreadWindow(n); }
    DWORD ThreadId(int n) { return session->GetThread(n)->m_nThreadID; }

    std::unique_ptr<CAppSession> session;
    CWinThread mainThread;
    CWnd frame;
};

// The sender finds the new handler in the registry as soon as its send returns,
// and a message posted to it is handled on the worker's thread.
TEST_F(SessionThreadsTest, CreationHandshakeFillsTheRegistryBeforeTheSendReturns) {
    SendMessage(ThreadWnd(5), WM_THREAD_CREATE_HANDLER, 24, 0);
    ASSERT_EQ(session->g_WindowList.Count(kKindMktWatchThrdHndlr), 1);
    TASK_INFO entry{};
    ASSERT_TRUE(session->g_WindowList.GetEntry(kKindMktWatchThrdHndlr, 0, entry));
    EXPECT_EQ(entry.thread_id, ThreadId(5));
    EXPECT_EQ(entry.shown, 0);
    auto* decoder = dynamic_cast<CThreadPlaceholderWnd*>(entry.window);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(decoder->GetSafeHwnd(), nullptr), ThreadId(5));

    EXPECT_TRUE(session->PostToRegisteredWindow(kKindMktWatchThrdHndlr, 0, WM_USER + 9, 3, 4));
    ASSERT_TRUE(WaitFor([decoder] { return !decoder->GetReceived().empty(); }));
    EXPECT_EQ(decoder->GetReceived()[0].threadId, ThreadId(5));
    EXPECT_FALSE(session->PostToRegisteredWindow(kKindMktWatchThrdHndlr, 1, WM_USER + 9, 0, 0));
    EXPECT_FALSE(session->PostToRegisteredWindow(81, 0, WM_USER + 9, 0, 0));

    // Destroyed by its own thread: the count drops, the entry is left empty.
    SendMessage(ThreadWnd(5), WM_THREAD_DESTROY_WINDOW, kKindMktWatchThrdHndlr, 0);
    EXPECT_EQ(session->g_WindowList.Count(kKindMktWatchThrdHndlr), 0);
    EXPECT_EQ(session->g_WindowList.GetWindow(kKindMktWatchThrdHndlr, 0), nullptr);
}

TEST_F(SessionThreadsTest, RequestsToTheTcpInteractiveWindowUseTheAllowance) {
    ThreadObjectFactory::SetInteractiveCreator([](int market) { return new FakeInteractive(market, market == 1); });
    SendMessage(ThreadWnd(2), WM_THREAD_CREATE_INTERACTIVE, 0, 0);
    HWND cd = session->GetConnectionWindowHandle(kConnInteractiveCD);
    HWND cm = session->GetConnectionWindowHandle(kConnInteractiveCM);
    ASSERT_TRUE(IsWindow(cd));
    ASSERT_TRUE(IsWindow(cm));
    CUtility& util = session->GetUtility();
    util.SetSendAllowance(0, 3);
    util.SetSendAllowance(1, 3);
    EXPECT_EQ(util.PostPooledMessage(cd, WM_SEND_TO_HOST, 0, "order", 5), 1);
    EXPECT_EQ(util.PostPooledMessage(cm, WM_SEND_TO_HOST, 0, "order", 5), 1);  // an X.25 link
    EXPECT_EQ(util.GetSendAllowance(1), 2);
    EXPECT_EQ(util.GetSendAllowance(0), 3);
    EXPECT_EQ(session->GetInteractiveLinkInfo(frame.GetSafeHwnd()), nullptr);

    auto* cdWnd = dynamic_cast<FakeInteractive*>(session->GetConnectionWindow(kConnInteractiveCD));
    ASSERT_TRUE(WaitFor([cdWnd] { return !cdWnd->GetReceived().empty(); }));
    CUtility::FreeMessage(cdWnd->GetReceived()[0].lParam, 1);
    auto* cmWnd = dynamic_cast<FakeInteractive*>(session->GetConnectionWindow(kConnInteractiveCM));
    ASSERT_TRUE(WaitFor([cmWnd] { return !cmWnd->GetReceived().empty(); }));
    CUtility::FreeMessage(cmWnd->GetReceived()[0].lParam, 1);
}

TEST_F(SessionThreadsTest, ThreadIndexOfEachWorker) {
    EXPECT_EQ(session->GetThreadIndex(GetCurrentThreadId()), 0);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(session->GetThreadIndex(ThreadId(n)), n);
    DWORD old = ThreadId(4);
    CKorvThread::RestartThread(4);
    EXPECT_EQ(session->GetThreadIndex(old), -1);
    EXPECT_EQ(session->GetThreadIndex(ThreadId(4)), 4);
}

// Windows of the main thread for the session's window operations.
class SessionWindowsTest : public ::testing::Test {
protected:
    std::unique_ptr<CWnd> MakeWindow(bool visible) {
        auto w = std::make_unique<CWnd>();
        w->CreateEx(0, AfxRegisterWndClass(0), "w", WS_OVERLAPPED | (visible ? WS_VISIBLE : 0), 0, 0, 10, 10,
                    nullptr, nullptr);
        return w;
    }
    CAppSession session;
};

TEST_F(SessionWindowsTest, MarketWatchStateAndEnabling) {
    EXPECT_EQ(session.GetMarketWatch(), nullptr);
    EXPECT_FALSE(session.IsMarketWatchUsable());
    EXPECT_EQ(session.EnableMarketWatch(1), 0);
    auto mw = MakeWindow(true);
    session.g_WindowList.Register(kKindMarketWatch, mw.get(), GetCurrentThreadId(), 1);
    EXPECT_TRUE(session.IsMarketWatchUsable());
    EXPECT_EQ(session.EnableMarketWatch(0), 1);
    EXPECT_FALSE(session.IsMarketWatchUsable());
    EXPECT_EQ(session.EnableMarketWatch(1), 1);
    EXPECT_TRUE(session.IsMarketWatchUsable());
    mw->ShowWindow(SW_HIDE);
    EXPECT_FALSE(session.IsMarketWatchUsable());
}

TEST_F(SessionWindowsTest, OptionChainIsNotifiedOnlyWhileShown) {
    class Chain : public CWnd {
    public:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_OC_REPOSITION) return ++calls;
            return CWnd::WindowProc(message, wParam, lParam);
        }
        int calls = 0;
    } chain;
    EXPECT_EQ(session.NotifyOptionChain(), 0);
    chain.CreateEx(0, AfxRegisterWndClass(0), "chain", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    session.g_WindowList.Register(kKindOptionChain, &chain, GetCurrentThreadId(), 1);
    EXPECT_EQ(session.NotifyOptionChain(), 0);  // hidden
    chain.ShowWindow(SW_SHOW);
    EXPECT_EQ(session.NotifyOptionChain(), 1);
    EXPECT_EQ(chain.calls, 1);
    session.g_WindowList.Unregister(kKindOptionChain, &chain);
}

TEST_F(SessionWindowsTest, TrackWindowAddsOnceAndRemoves) {
    auto a = MakeWindow(false);
    auto b = MakeWindow(false);
    EXPECT_EQ(session.TrackWindow(a.get(), 0, 0), 1);
    EXPECT_EQ(session.TrackWindow(b.get(), 1, 0), 1);
    EXPECT_EQ(session.TrackWindow(a.get(), 1, 0), 1);  // already there: stays put
    EXPECT_EQ(session.GetTrackedWindows(), (std::list<CWnd*>{b.get(), a.get()}));
    EXPECT_EQ(session.TrackWindow(a.get(), 0, 1), 1);
    EXPECT_EQ(session.TrackWindow(a.get(), 0, 1), 0);
    EXPECT_EQ(session.TrackWindow(nullptr, 0, 0), 0);
    CWnd never;
    EXPECT_EQ(session.TrackWindow(&never, 0, 0), 0);
    EXPECT_EQ(session.GetTrackedWindows(), (std::list<CWnd*>{b.get()}));
    // A window closed and deleted before the list is emptied (the connection
    // loss does it in that order) is removed by its pointer alone.
    CWnd* gone = b.get();
    b->DestroyWindow();
    b.reset();
    EXPECT_EQ(session.TrackWindow(gone, 0, 1), 1);
    EXPECT_TRUE(session.GetTrackedWindows().empty());
}

}  // namespace
