#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <vector>

#include "FakeSessionLink.h"
#include "TestWindows.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WndCreateInfo.h"
#include "platform/framework/CWinThread.h"
#include "platform/window/MessageBox.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CKorvThread.h"
#include "runtime/CUtility.h"
#include "runtime/CThreadPlaceholderWnd.h"
#include "runtime/ThreadObjectFactory.h"

namespace {

// A view class that the thread window creates from its run-time class.
class TestView : public CWnd {
    DECLARE_DYNCREATE(TestView)
};
IMPLEMENT_DYNCREATE(TestView, CWnd)

// A handler whose window cannot be created.
class RefusingWnd : public CWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
};

DWORD OwnerOf(CWnd* w) { return w ? GetWindowThreadProcessId(w->GetSafeHwnd(), nullptr) : 0; }

// The six workers started against a fake session, with a main frame on the
// test thread as the parent of every hidden window.
class WorkerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MessageBoxService::Instance().Clear();
        frame = std::make_unique<CWnd>();
        ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), "Main Frame", WS_OVERLAPPED, 0, 0, 200, 200, nullptr,
                                    nullptr));
        link.mainFrame = frame.get();
        CKorvThread::StartThreads(&mainThread);
    }

    void TearDown() override {
        std::vector<std::shared_ptr<platform::ThreadExitState>> exits;
        for (int n = 1; n <= 6; ++n)
            if (CWinThread* t = link.GetThread(n)) exits.push_back(t->ExitState());
        CKorvThread::StopThreads();
        for (auto& e : exits) EXPECT_TRUE(e->Wait(10000));
        // The registered handlers and views went with their threads; what is
        // left (connections, modeless objects, the print handler) is ours.
        for (CWnd* o : Created()) delete o;
        ThreadObjectFactory::Reset();
        frame->DestroyWindow();
        DeleteMemoryManager();
    }

    std::set<CWnd*> Created() {
        std::lock_guard<std::mutex> l(link.lock);
        std::set<CWnd*> out;
        for (auto& [kind, list] : link.registry)
            for (auto& e : list)
                if (e.window) out.insert(e.window);
        for (CWnd* c : link.connections)
            if (c) out.insert(c);
        for (auto& o : link.objects)
            if (o.object) out.insert(o.object);
        if (link.printHandler) out.insert(link.printHandler);
        return out;
    }

    HWND ThreadWnd(int n) { return CKorvThread::GetThreadWindow(n); }
    DWORD ThreadId(int n) { return link.GetThread(n) ? link.GetThread(n)->m_nThreadID : 0; }
    LRESULT Send(int n, UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessage(ThreadWnd(n), message, w, l); }

    FakeSessionLink link;
    CWinThread mainThread;
    std::unique_ptr<CWnd> frame;
};

TEST_F(WorkerThreadsTest, SixWorkersStartInOrderEachInItsSlot) {
    EXPECT_EQ(link.startOrder, (std::vector<int>{0, 1, 2, 3, 6, 4, 5}));
    std::set<DWORD> ids;
    for (int n = 1; n <= 6; ++n) {
        auto* t = dynamic_cast<CKorvThread*>(link.GetThread(n));
        ASSERT_NE(t, nullptr) << n;
        EXPECT_EQ(t->m_nThreadNumber, n);
        EXPECT_EQ(t->m_ThreadWnd.m_nThreadNumber, n);
        HWND w = ThreadWnd(n);
        ASSERT_TRUE(IsWindow(w)) << n;
        EXPECT_EQ(GetWindowThreadProcessId(w, nullptr), t->m_nThreadID);
        EXPECT_FALSE(IsWindowVisible(w));
        EXPECT_EQ(GetParent(w), frame->GetSafeHwnd());
        EXPECT_EQ(link.GetThreadIndex(t->m_nThreadID), n);
        ids.insert(t->m_nThreadID);
    }
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_EQ(link.GetThreadIndex(GetCurrentThreadId()), 0);
}

// Each handler kind is created on the thread that was asked, and the caller
// finds it registered as soon as the send returns.
TEST_F(WorkerThreadsTest, HandlersAreCreatedAndAnswerOnTheirOwnThread) {
    struct HandlerCase {
        int thread;
        int kind;
    };
    const HandlerCase cases[] = {{5, 24}, {3, 27}, {3, 43}, {5, 61}, {5, 58}};
    for (const auto& c : cases) {
        EXPECT_EQ(Send(c.thread, WM_THREAD_CREATE_HANDLER, static_cast<WPARAM>(c.kind)), 0);
        CWnd* handler = link.GetRegisteredWindow(c.kind, 0);
        ASSERT_NE(handler, nullptr) << c.kind;
        EXPECT_EQ(OwnerOf(handler), ThreadId(c.thread)) << c.kind;
        EXPECT_EQ(GetParent(handler->GetSafeHwnd()), frame->GetSafeHwnd());
        EXPECT_EQ(GetDlgCtrlID(handler->GetSafeHwnd()), c.kind);
        EXPECT_EQ(link.registry[c.kind][0].threadId, ThreadId(c.thread));
        EXPECT_EQ(link.registry[c.kind][0].shown, c.kind == 58 ? 1 : 0) << c.kind;
        auto* placeholder = dynamic_cast<CThreadPlaceholderWnd*>(handler);
        ASSERT_NE(placeholder, nullptr);
        SendMessage(handler->GetSafeHwnd(), WM_USER + 77, 1, 2);
        auto got = placeholder->GetReceived();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].threadId, ThreadId(c.thread));
    }
    char name[64] = {};
    GetWindowText(link.GetRegisteredWindow(58, 0)->GetSafeHwnd(), name, sizeof name);
    EXPECT_STREQ(name, "Ticker Thread Handler");
    GetWindowText(link.GetRegisteredWindow(24, 0)->GetSafeHwnd(), name, sizeof name);
    EXPECT_STREQ(name, "Thread Handler");
}

TEST_F(WorkerThreadsTest, RegisteredCreatorsReplaceThePlaceholders) {
    std::atomic<DWORD> madeOn{0};
    ThreadObjectFactory::SetHandlerCreator(27, [&madeOn] {
        madeOn = GetCurrentThreadId();
        return new CThreadPlaceholderWnd(1027);
    });
    Send(3, WM_THREAD_CREATE_HANDLER, 27);
    auto* h = dynamic_cast<CThreadPlaceholderWnd*>(link.GetRegisteredWindow(27, 0));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetKind(), 1027);
    EXPECT_EQ(madeOn.load(), ThreadId(3));
}

TEST_F(WorkerThreadsTest, PrintHandlerIsKeptOutsideTheRegistry) {
    Send(3, WM_THREAD_CREATE_HANDLER, 1001);
    ASSERT_NE(link.printHandler, nullptr);
    EXPECT_EQ(OwnerOf(link.printHandler), ThreadId(3));
    EXPECT_EQ(GetDlgCtrlID(link.printHandler->GetSafeHwnd()), 1001);
    EXPECT_TRUE(link.registry.empty());
}

TEST_F(WorkerThreadsTest, AHandlerThatCannotBeCreatedIsReported) {
    ThreadObjectFactory::SetHandlerCreator(58, [] { return new RefusingWnd; });
    Send(5, WM_THREAD_CREATE_HANDLER, 58);
    EXPECT_EQ(link.GetRegisteredWindow(58, 0), nullptr);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              (std::vector<std::string>{
                  "Couldn't initialize application threads!\n\nApplication may terminate abnormally."}));
}

TEST_F(WorkerThreadsTest, UnknownRequestsCreateNothing) {
    EXPECT_EQ(Send(3, WM_THREAD_CREATE_HANDLER, 99), 0);
    EXPECT_TRUE(Created().empty());
}

TEST_F(WorkerThreadsTest, ModelessSheetsAndDialogsGoToTheObjectTable) {
    Send(2, WM_THREAD_CREATE_HANDLER, 8);
    OBJECT_TABLE_ENTRY sheet = link.GetObjectEntry(8);
    ASSERT_NE(sheet.object, nullptr);
    EXPECT_EQ(sheet.thread_id, ThreadId(2));
    EXPECT_EQ(link.GetRegisteredWindow(kKindOfflnOrd, 0), sheet.window);  // the first page

    Send(2, WM_THREAD_CREATE_HANDLER, 35);
    EXPECT_NE(link.GetRegisteredWindow(kKindCloseoutOfflnOrd, 0), nullptr);

    Send(6, WM_THREAD_CREATE_HANDLER, 67);
    OBJECT_TABLE_ENTRY chart = link.GetObjectEntry(27);
    ASSERT_NE(chart.object, nullptr);
    EXPECT_EQ(OwnerOf(chart.window), ThreadId(6));
    Send(6, WM_THREAD_CREATE_HANDLER, 67);  // exists already: nothing new
    EXPECT_EQ(link.GetObjectEntry(27).object, chart.object);

    Send(3, WM_THREAD_CREATE_HANDLER, 21);
    EXPECT_EQ(link.GetObjectEntry(21).thread_id, ThreadId(3));
    EXPECT_NE(link.GetRegisteredWindow(kKindAlertConfigDlg, 0), nullptr);  // it registers itself

    // Deleting the chart dialog on its thread clears the slot but keeps the thread.
    HWND chartWnd = chart.window->GetSafeHwnd();
    Send(6, WM_THREAD_DELETE_OBJECT, 27);
    EXPECT_FALSE(IsWindow(chartWnd));
    EXPECT_EQ(link.GetObjectEntry(27).object, nullptr);
    EXPECT_EQ(link.GetObjectEntry(27).window, nullptr);
    EXPECT_EQ(link.GetObjectEntry(27).thread_id, ThreadId(6));
}

// The price alert dialog ends with the thread that made it: window
// destroyed, object deleted, slot empty.
std::atomic<int> g_DialogsDeleted{0};
class TableDialog : public CWnd {
public:
    ~TableDialog() override { ++g_DialogsDeleted; }
};

TEST_F(WorkerThreadsTest, TheAlertDialogEndsWithItsThread) {
    ThreadObjectFactory::SetModelessCreator(21, [this](CWnd*) {
        auto* d = new TableDialog;
        d->CreateEx(0, AfxRegisterWndClass(0), "alerts", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        link.SetObjectEntry(21, {d, d, GetCurrentThreadId()});  // as the dialog records itself
        return MODELESS_OBJECT{d, d, nullptr};
    });
    g_DialogsDeleted = 0;
    Send(3, WM_THREAD_CREATE_HANDLER, 21);
    ASSERT_NE(link.GetObjectEntry(21).window, nullptr);
    HWND dialog = link.GetObjectEntry(21).window->GetSafeHwnd();
    auto exit = link.GetThread(3)->ExitState();
    EXPECT_EQ(SendMessage(ThreadWnd(3), WM_THREAD_DESTROY, 0, 0), 1);
    EXPECT_TRUE(exit->Wait(10000));
    EXPECT_EQ(g_DialogsDeleted.load(), 1);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(link.GetObjectEntry(21).object, nullptr);
}

TEST_F(WorkerThreadsTest, DestroyWindowRequestEmptiesTheEntryOnTheOwningThread) {
    Send(3, WM_THREAD_CREATE_HANDLER, 43);
    HWND keeper = link.GetRegisteredWindowHandle(43, 0);
    ASSERT_TRUE(IsWindow(keeper));
    Send(3, WM_THREAD_DESTROY_WINDOW, 43, 0);
    EXPECT_FALSE(IsWindow(keeper));
    EXPECT_EQ(link.GetRegisteredWindow(43, 0), nullptr);
    EXPECT_EQ(link.released[43], 1);
    Send(3, WM_THREAD_DESTROY_WINDOW, 43, 0);  // an empty entry: nothing happens
    EXPECT_EQ(link.released[43], 1);
}

TEST_F(WorkerThreadsTest, ViewsAreCreatedOnTheNamedThreadInsideTheFrame) {
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "Child Frame", WS_CHILD, 0, 0, 50, 50, frame->GetSafeHwnd(),
                               nullptr));
    WND_CREATE_INFO info{};
    info.view_class = RUNTIME_CLASS(TestView);
    info.thread_slot = 4;
    info.kind = kKindMktWatchDBHandler;
    info.frame = child.GetSafeHwnd();
    EXPECT_EQ(Send(4, WM_THREAD_CREATE_VIEW, 0, reinterpret_cast<LPARAM>(&info)), 0);
    CWnd* view = link.GetRegisteredWindow(kKindMktWatchDBHandler, 0);
    ASSERT_NE(dynamic_cast<TestView*>(view), nullptr);
    EXPECT_EQ(OwnerOf(view), ThreadId(4));
    EXPECT_EQ(GetParent(view->GetSafeHwnd()), child.GetSafeHwnd());
    EXPECT_EQ(GetDlgCtrlID(view->GetSafeHwnd()), 0xE900);
}

TEST_F(WorkerThreadsTest, DatabasesOpenOncePerThreadAndFlagsStayClearOnFailure) {
    EXPECT_EQ(Send(3, WM_THREAD_OPEN_COMMON_DB, 1), 1);
    EXPECT_EQ(Send(3, WM_THREAD_OPEN_COMMON_DB, 1), 1);
    EXPECT_EQ(link.GetCommonDbFlag(3), 1);
    EXPECT_EQ(link.openCalls, (std::vector<std::pair<int, int>>{{3, 1}}));  // on thread 3, once

    link.openResult = 0;
    EXPECT_EQ(Send(5, WM_THREAD_OPEN_INDIVIDUAL_DB, 1), 1);
    EXPECT_EQ(link.GetUserDbFlag(5, 1), 0);
    link.openResult = 1;
    EXPECT_EQ(Send(5, WM_THREAD_OPEN_INDIVIDUAL_DB, 1), 1);
    EXPECT_EQ(link.GetUserDbFlag(5, 1), 1);
    EXPECT_EQ(link.GetUserDbFlag(5, 0), 0);
    EXPECT_EQ(link.openUserCalls, (std::vector<std::pair<int, int>>{{5, 1}, {5, 1}}));

    EXPECT_EQ(Send(5, WM_THREAD_CLOSE_COMMON_DB, 0), 1);
    EXPECT_EQ(Send(5, WM_THREAD_CLOSE_INDIVIDUAL_DB, 1), 1);
    EXPECT_EQ(link.closeCalls, 1);
    EXPECT_EQ(link.closeUserCalls, 1);
}

TEST_F(WorkerThreadsTest, ThreadFourRestartsWithTheSameNumberWhileTheOthersRun) {
    std::array<DWORD, 7> before{};
    for (int n = 1; n <= 6; ++n) before[static_cast<size_t>(n)] = ThreadId(n);
    auto oldExit = link.GetThread(4)->ExitState();
    HWND oldWnd = ThreadWnd(4);

    CKorvThread* fresh = CKorvThread::RestartThread(4);
    EXPECT_TRUE(oldExit->Wait(10000));
    EXPECT_FALSE(IsWindow(oldWnd));
    ASSERT_EQ(link.GetThread(4), fresh);
    EXPECT_EQ(fresh->m_nThreadNumber, 4);
    EXPECT_NE(ThreadId(4), before[4]);
    EXPECT_TRUE(IsWindow(ThreadWnd(4)));
    for (int n : {1, 2, 3, 5, 6}) {
        EXPECT_EQ(ThreadId(n), before[static_cast<size_t>(n)]) << n;
        EXPECT_EQ(Send(n, WM_THREAD_OPEN_COMMON_DB, 0), 1) << n;
    }
    EXPECT_EQ(Send(4, WM_THREAD_OPEN_COMMON_DB, 0), 1);
    EXPECT_EQ(link.GetThreadIndex(ThreadId(4)), 4);
}

// A thread's database contexts end with it: the restarted thread 4 must open
// its own instead of taking the old thread's flags for open contexts.
TEST_F(WorkerThreadsTest, RestartedThreadOpensItsOwnDatabases) {
    EXPECT_EQ(Send(4, WM_THREAD_OPEN_COMMON_DB, 1), 1);
    EXPECT_EQ(Send(4, WM_THREAD_OPEN_INDIVIDUAL_DB, 1), 1);
    ASSERT_EQ(link.GetCommonDbFlag(4), 1);
    ASSERT_EQ(link.GetUserDbFlag(4, 1), 1);

    auto oldExit = link.GetThread(4)->ExitState();
    CKorvThread::RestartThread(4);
    EXPECT_TRUE(oldExit->Wait(10000));
    EXPECT_EQ(link.closeCalls, 1);  // closed on the old thread before it ended
    EXPECT_EQ(link.closeUserCalls, 1);
    EXPECT_EQ(link.GetCommonDbFlag(4), 0);
    EXPECT_EQ(link.GetUserDbFlag(4, 1), 0);

    EXPECT_EQ(Send(4, WM_THREAD_OPEN_COMMON_DB, 1), 1);
    EXPECT_EQ(Send(4, WM_THREAD_OPEN_INDIVIDUAL_DB, 1), 1);
    EXPECT_EQ(link.openCalls, (std::vector<std::pair<int, int>>{{4, 1}, {4, 1}}));
    EXPECT_EQ(link.openUserCalls, (std::vector<std::pair<int, int>>{{4, 1}, {4, 1}}));
    EXPECT_EQ(link.GetCommonDbFlag(4), 1);
}

TEST_F(WorkerThreadsTest, DestroyingTheThreadWindowEndsTheThreadAndClearsItsSlot) {
    auto exit = link.GetThread(6)->ExitState();
    HWND wnd = ThreadWnd(6);
    EXPECT_EQ(SendMessage(wnd, WM_THREAD_DESTROY, 0, 0), 1);
    EXPECT_EQ(link.GetThread(6), nullptr);  // cleared before the send returned
    EXPECT_TRUE(exit->Wait(10000));
    EXPECT_EQ(exit->ExitCode(), 0);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_NE(link.GetThread(5), nullptr);
}

TEST_F(WorkerThreadsTest, ConnectionRequestsCreateTheConnectionWindows) {
    link.broadcast.primaryProtocol = "X25";
    link.broadcast.secondaryProtocol = "X25";
    CKorvThread::PostConnectionRequests();
    // Each window is entered in the table just before it is created.
    ASSERT_TRUE(PumpUntil([this] {
        return IsWindow(link.GetConnectionWindowHandle(kConnBroadcast)) &&
               IsWindow(link.GetConnectionWindowHandle(kConnInteractiveCD)) &&
               IsWindow(link.GetConnectionWindowHandle(kConnInteractiveCM));
    }));
    EXPECT_EQ(OwnerOf(link.GetConnectionWindow(kConnBroadcast)), ThreadId(1));
    EXPECT_EQ(OwnerOf(link.GetConnectionWindow(kConnInteractiveCD)), ThreadId(2));
    EXPECT_EQ(OwnerOf(link.GetConnectionWindow(kConnInteractiveCM)), ThreadId(2));
    char name[64] = {};
    GetWindowText(link.GetConnectionWindowHandle(kConnInteractiveCD), name, sizeof name);
    EXPECT_STREQ(name, "KORVEX FO Interactive");
    GetWindowText(link.GetConnectionWindowHandle(kConnBroadcast), name, sizeof name);
    EXPECT_STREQ(name, "KORVEX FO Broadcast");
    EXPECT_EQ(GetDlgCtrlID(link.GetConnectionWindowHandle(kConnBroadcast)), 3);
}

TEST_F(WorkerThreadsTest, NoBroadcastWindowWhenTheStreamsSayNone) {
    link.broadcast.primaryProtocol = "TCP";
    link.broadcast.secondaryProtocol = "TCP";
    EXPECT_EQ(Send(1, WM_THREAD_CREATE_BROADCAST), 1);
    EXPECT_EQ(link.GetConnectionWindow(kConnBroadcast), nullptr);
}

}  // namespace

namespace {

// The utility closes a worker's windows of a kind through that worker's
// thread window, and leaves the kind empty.
TEST_F(WorkerThreadsTest, ClosingEveryWindowOfAKindGoesThroughItsThread) {
    ASSERT_EQ(Send(5, WM_THREAD_CREATE_HANDLER, 24), 0);
    CWnd* decoder = link.GetRegisteredWindow(24, 0);
    ASSERT_NE(decoder, nullptr);
    const HWND hwnd = decoder->GetSafeHwnd();
    ASSERT_EQ(GetWindowThreadProcessId(hwnd, nullptr), ThreadId(5));
    CUtility::CloseAllWindowsOfKind(24);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(link.GetRegisteredWindow(24, 0), nullptr);
    EXPECT_EQ(link.GetWindowCount(24), 0);  // the thread window deleted the object too
}

// A handler that keeps its thread busy with the message pools: each pooled
// copy it receives is freed and answered by a new one to itself.
constexpr UINT kChatter = WM_USER + 91;
std::atomic<int> g_chatterPosts{0};

class ChatterWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kChatter) {
            CUtility::FreeMessage(lParam, 1);
            Post();
            return 0;
        }
        if (message == WM_DESTROY) {
            // On its way out the handler still works with the pools for a
            // while; the copies queued go back to their pool with the window.
            MSG m;
            for (int i = 0; i < 20000; ++i) {
                Post();
                while (PeekMessage(&m, m_hWnd, kChatter, kChatter, PM_REMOVE)) CUtility::FreeMessage(m.lParam, 1);
            }
        }
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (message == WM_CREATE) Post();
        return r;
    }

private:
    void Post() {
        CUtility utility;
        if (utility.PostPooledMessage(m_hWnd, kChatter, 0, "chatter", 8)) ++g_chatterPosts;
    }
};

// Stopping the workers returns only once they have ended, so the pools may go
// at once: no worker is still inside them.
TEST_F(WorkerThreadsTest, StopReturnsOnceTheWorkersEndedAndThePoolsMayGo) {
    for (int kind : {24, 27}) ThreadObjectFactory::SetHandlerCreator(kind, [] { return new ChatterWnd; });
    Send(5, WM_THREAD_CREATE_HANDLER, 24);
    Send(3, WM_THREAD_CREATE_HANDLER, 27);
    ASSERT_NE(link.GetRegisteredWindow(24, 0), nullptr);
    ASSERT_NE(link.GetRegisteredWindow(27, 0), nullptr);
    const int before = g_chatterPosts.load();
    ASSERT_TRUE(PumpUntil([&] { return g_chatterPosts.load() > before + 200; }));
    std::vector<std::shared_ptr<platform::ThreadExitState>> exits;
    for (int n = 1; n <= 6; ++n) exits.push_back(link.GetThread(n)->ExitState());
    CKorvThread::StopThreads();
    for (size_t i = 0; i < exits.size(); ++i) EXPECT_TRUE(exits[i]->Done()) << "worker " << i + 1;
    DeleteMemoryManager();  // what the session does next
}

}  // namespace
