// UI threads: start-up, the message loop with idle processing, thread-message
// dispatch through the map, and the end of a thread.
#include "platform/framework/CWinThread.h"

#include <thread>

#include "platform/framework/CMenu.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

namespace {
thread_local CWinThread* t_thread = nullptr;
}  // namespace

namespace platform {

void ThreadExitState::Signal(int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    code_ = code;
    cv_.notify_all();
}

bool ThreadExitState::Wait(unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done_; });
}

bool ThreadExitState::Done() {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

int ThreadExitState::ExitCode() {
    std::lock_guard<std::mutex> lock(mutex_);
    return code_;
}

}  // namespace platform

CThreadMainWnd& CThreadMainWnd::operator=(CWnd* window) {
    window_.store(window, std::memory_order_release);
    hwnd_.store(window ? window->m_hWnd : nullptr, std::memory_order_release);
    return *this;
}

void CThreadMainWnd::Made(const CWnd* window, HWND hwnd) {
    if (window && window_.load(std::memory_order_acquire) == window) hwnd_.store(hwnd, std::memory_order_release);
}

CWinThread::CWinThread() : exit_(std::make_shared<platform::ThreadExitState>()) {}

CWinThread::~CWinThread() {
    if (t_thread == this) t_thread = nullptr;
}

void CWinThread::BindToCurrentThread() {
    t_thread = this;
    m_nThreadID = ::GetCurrentThreadId();
}

BOOL CWinThread::CreateThread(DWORD, UINT, void*) {
    // Returns once the new thread has its queue, so thread messages can be posted at once.
    struct Startup {
        std::mutex mutex;
        std::condition_variable cv;
        bool ready = false;
    };
    auto startup = std::make_shared<Startup>();
    std::thread([this, startup] {
        BindToCurrentThread();
        MSG probe;
        ::PeekMessage(&probe, nullptr, 0, 0, PM_NOREMOVE);  // creates this thread's queue
        {
            std::lock_guard<std::mutex> lock(startup->mutex);
            startup->ready = true;
            startup->cv.notify_all();
        }
        ThreadMain(this);
    }).detach();
    std::unique_lock<std::mutex> lock(startup->mutex);
    startup->cv.wait(lock, [&] { return startup->ready; });
    return TRUE;
}

void CWinThread::ThreadMain(CWinThread* thread) {
    const int code = thread->InitInstance() ? thread->Run() : thread->ExitInstance();
    auto exit = thread->exit_;
    // Windows still on this thread go now, while the thread object lives.
    platform::DestroyThreadWindows();
    CWnd::DeleteTempMap();
    if (thread->m_bAutoDelete) delete thread;
    t_thread = nullptr;
    platform::EndThreadMessageQueue();  // posts fail from here on, before anyone hears of the end
    exit->Signal(code);
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() {
    CWnd::DeleteTempMap();
    return static_cast<int>(m_msgCur.wParam);
}

int CWinThread::Run() {
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        while (idle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) idle = FALSE;
            if (endRequested_) return exitCode_;
        }
        do {
            if (!PumpMessage()) return endRequested_ ? exitCode_ : ExitInstance();
            if (endRequested_) return exitCode_;
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage() {
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::IsIdleMessage(MSG* msg) {
    // Paint and repeated mouse moves do not restart idle processing.
    static thread_local POINT lastPt{-1, -1};
    static thread_local UINT lastMsg = 0;
    if (msg->message == WM_PAINT || msg->message == 0x0118) return FALSE;
    if (msg->message == WM_MOUSEMOVE) {
        const POINT pt{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        const bool same = lastMsg == WM_MOUSEMOVE && pt.x == lastPt.x && pt.y == lastPt.y;
        lastPt = pt;
        lastMsg = msg->message;
        return same ? FALSE : TRUE;
    }
    lastMsg = msg->message;
    return TRUE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* msg) {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), msg->message, 0, 0, AfxSig_thread);
    if (!e) return FALSE;
    e->pfn(this, msg->wParam, msg->lParam, nullptr);
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
    if (!msg->hwnd) return DispatchThreadMessageEx(msg);
    return CWnd::WalkPreTranslateTree(GetMainWndHandle(), msg);
}

BOOL CWinThread::OnIdle(LONG count) {
    if (count <= 0) {
        // Command-UI updates of this thread's main window, when it is ours and
        // shown. Its handle answers that: the object may be another thread's,
        // destroyed there and freed; a window of ours is ours to call.
        const HWND main = m_pMainWnd.Handle();
        if (main && ::GetWindowThreadProcessId(main, nullptr) == m_nThreadID && ::IsWindowVisible(main)) {
            if (CWnd* window = CWnd::FromHandlePermanent(main))
                window->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
            // A descendant's update may have destroyed the window and freed its
            // object: the handle says whether it is still there.
            if (::IsWindow(main)) ::SendMessage(main, WM_IDLEUPDATECMDUI, TRUE, 0);
        }
    } else if (count == 1) {
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
    }
    return count < 1 ? TRUE : FALSE;
}

CWnd* CWinThread::GetMainWnd() {
    if (m_pMainWnd) return m_pMainWnd;
    CWinApp* app = AfxGetApp();
    return app && app != this ? static_cast<CWnd*>(app->m_pMainWnd) : nullptr;
}

HWND CWinThread::GetMainWndHandle() const {
    if (m_pMainWnd) return m_pMainWnd.Handle();
    CWinApp* app = AfxGetApp();
    return app && app != this ? app->m_pMainWnd.Handle() : nullptr;
}

CWinThread* AfxGetThread() { return t_thread; }

void AfxEndThread(UINT exitCode, BOOL deleteThread) {
    CWinThread* t = t_thread;
    if (!t) return;
    t->endRequested_ = true;
    t->exitCode_ = static_cast<int>(exitCode);
    if (!deleteThread) t->m_bAutoDelete = FALSE;
    ::PostQuitMessage(static_cast<int>(exitCode));
}

CWinThread* AfxBeginThread(CWinThread* thread) {
    if (!thread) return nullptr;
    if (!thread->CreateThread()) {
        delete thread;
        return nullptr;
    }
    return thread;
}
