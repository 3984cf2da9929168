#include "runtime/CKorvThread.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/WindowMessages.h"
#include "platform/sys/CrashDump.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

namespace {
// Real-time bound on a new thread creating its thread window.
constexpr unsigned kStartWaitMs = 10000;
// Real-time bound on the workers ending when they are stopped.
constexpr unsigned kStopWaitMs = 10000;
// The order in which the six workers are constructed and started.
constexpr int kStartOrder[] = {1, 2, 3, 6, 4, 5};
}  // namespace

IMPLEMENT_DYNCREATE(CKorvThread, CWinThread)

BEGIN_MESSAGE_MAP(CKorvThread, CWinThread)
    ON_THREAD_MESSAGE(WM_THREAD_CREATE_BROADCAST, OnCreateBroadcastMsg)
    ON_THREAD_MESSAGE(WM_THREAD_CREATE_INTERACTIVE, OnCreateInteractiveMsg)
END_MESSAGE_MAP()

CKorvThread::CKorvThread() = default;

CKorvThread::CKorvThread(int threadNumber) : m_nThreadNumber(threadNumber), m_ThreadWnd(threadNumber) {}

BOOL CKorvThread::InitInstance() {
    // A stack overflow on this thread still writes its crash dump.
    platform::PrepareCrashStackForThisThread();
    CSessionLink* link = GetSessionLink();
    if (link) link->SetThreadId(m_nThreadNumber, GetCurrentThreadId());
    CWnd* frame = link ? link->GetMainFrame() : nullptr;
    LPCSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    // Never visible: WS_CHILD only, with the thread id as its child id.
    m_ThreadWnd.CreateEx(0, cls, "Thread Window", WS_CHILD, 0, 0, 0, 0, frame ? frame->GetSafeHwnd() : nullptr,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(GetCurrentThreadId())));
    {
        std::lock_guard<std::mutex> lock(m_ReadyLock);
        m_ThreadWndHandle.store(m_ThreadWnd.GetSafeHwnd());
    }
    m_Ready.notify_all();
    return TRUE;
}

int CKorvThread::ExitInstance() { return CWinThread::ExitInstance(); }

BOOL CKorvThread::OnIdle(LONG count) {
    if (count <= 1) CWinThread::OnIdle(count);
    return count < 1;
}

void CKorvThread::OnCreateBroadcastMsg(WPARAM wParam, LPARAM lParam) {
    m_ThreadWnd.SendMessage(WM_THREAD_CREATE_BROADCAST, wParam, lParam);
}

void CKorvThread::OnCreateInteractiveMsg(WPARAM wParam, LPARAM lParam) {
    m_ThreadWnd.SendMessage(WM_THREAD_CREATE_INTERACTIVE, wParam, lParam);
}

HWND CKorvThread::WaitForThreadWindow(unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(m_ReadyLock);
    m_Ready.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_ThreadWndHandle.load() != nullptr; });
    return m_ThreadWndHandle.load();
}

CKorvThread* CKorvThread::StartThread(int number) {
    CSessionLink* link = GetSessionLink();
    auto* thread = new CKorvThread(number);
    if (link) link->SetThread(number, thread);
    // The thread owns itself once it runs; it only has to be waited for here.
    if (thread->CreateThread(0, 0, nullptr)) thread->WaitForThreadWindow(kStartWaitMs);
    return thread;
}

void CKorvThread::StartThreads(CWinThread* mainThread) {
    CSessionLink* link = GetSessionLink();
    if (!link) return;
    link->SetThread(0, mainThread);
    link->SetThreadId(0, GetCurrentThreadId());
    for (int number : kStartOrder) StartThread(number);
}

void CKorvThread::PostConnectionRequests() {
    CSessionLink* link = GetSessionLink();
    if (!link) return;
    for (int number : {1, 2}) {
        CWinThread* t = link->GetThread(number);
        if (!t) continue;
        UINT message = number == 1 ? WM_THREAD_CREATE_BROADCAST : WM_THREAD_CREATE_INTERACTIVE;
        ::PostThreadMessage(t->m_nThreadID, message, 0, 0);
    }
}

HWND CKorvThread::GetThreadWindow(int slot) {
    CSessionLink* link = GetSessionLink();
    auto* t = link ? dynamic_cast<CKorvThread*>(link->GetThread(slot)) : nullptr;
    return t ? t->m_ThreadWndHandle.load() : nullptr;
}

CKorvThread* CKorvThread::RestartThread(int number) {
    HWND wnd = GetThreadWindow(number);
    // The old thread clears its slot before this send returns.
    if (::IsWindow(wnd)) ::SendMessage(wnd, WM_THREAD_DESTROY, 0, 0);
    return StartThread(number);
}

void CKorvThread::StopThreads() {
    CSessionLink* link = GetSessionLink();
    std::vector<std::pair<int, std::shared_ptr<platform::ThreadExitState>>> ending;
    for (int number = 1; number <= 6; ++number) {
        HWND wnd = GetThreadWindow(number);
        if (!::IsWindow(wnd)) continue;
        // Taken before the send: the thread object goes with its thread.
        CWinThread* thread = link ? link->GetThread(number) : nullptr;
        std::shared_ptr<platform::ThreadExitState> exit = thread ? thread->ExitState() : nullptr;
        ::SendMessage(wnd, WM_THREAD_DESTROY, 0, 0);
        if (exit) ending.emplace_back(number, std::move(exit));
    }
    // The caller frees the message pools and the session tables next: every
    // worker must have ended first. Messages sent to this thread meanwhile
    // are served, so a worker that asks something on its way out still ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopWaitMs);
    for (const auto& [number, exit] : ending) {
        while (!exit->Wait(10) && std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }
        if (!exit->Done())
            CUtility::WriteAppLog("Worker thread " + std::to_string(number) + " did not end within " +
                                  std::to_string(kStopWaitMs / 1000) + " seconds");
    }
}
