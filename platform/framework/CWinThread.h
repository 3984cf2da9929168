// A UI thread of the framework: its own message loop with an idle hook, thread
// messages bound in its message map, and a main window (by default the
// application's). CWinApp is the one on the main thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/framework/MessageMap.h"
#include "platform/window/Window.h"

class CWnd;

namespace platform {

// Signalled when a thread object's thread has finished (outlives the object).
class ThreadExitState {
public:
    void Signal(int code);
    // Waits up to timeoutMs of real time; true when the thread has finished.
    bool Wait(unsigned timeoutMs);
    bool Done();
    int ExitCode();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    int code_ = 0;
};

}  // namespace platform

// A thread's main window: the object its code names, with the handle that
// window had when it was named or got once it was made. Other code of the
// thread (the idle update, the pre-translation walk) reaches the window by
// that handle, since the object may be another thread's and gone by then.
class CThreadMainWnd {
public:
    CThreadMainWnd() = default;
    CThreadMainWnd(const CThreadMainWnd&) = delete;
    CThreadMainWnd& operator=(const CThreadMainWnd&) = delete;

    // Names the window (read on the naming thread, which holds it now).
    CThreadMainWnd& operator=(CWnd* window);
    operator CWnd*() const { return window_.load(std::memory_order_acquire); }
    CWnd* operator->() const { return *this; }
    HWND Handle() const { return hwnd_.load(std::memory_order_acquire); }
    // The window's handle once it is made (CWnd::Attach, on the making thread).
    void Made(const CWnd* window, HWND hwnd);

private:
    std::atomic<CWnd*> window_{nullptr};
    std::atomic<HWND> hwnd_{nullptr};
};

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    // Starts the thread, which runs InitInstance, Run and ExitInstance and
    // deletes the object afterwards when m_bAutoDelete. The flags, stack size and
    // security attributes are accepted for the callers' sake and not used.
    BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0, void* security = nullptr);

    virtual BOOL InitInstance();
    virtual int Run();
    // count 0: command-UI updates of the main window; count 1: temporary objects
    // are released. More idle time is asked for while count < 1.
    virtual BOOL OnIdle(LONG count);
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL PumpMessage();
    virtual BOOL IsIdleMessage(MSG* msg);
    // Offers a thread message (no window) to the message map; TRUE when handled.
    BOOL DispatchThreadMessageEx(MSG* msg);
    virtual CWnd* GetMainWnd();
    // The handle of GetMainWnd's window (null while none is named or made).
    HWND GetMainWndHandle() const;

    DWORD m_nThreadID = 0;
    CThreadMainWnd m_pMainWnd;
    BOOL m_bAutoDelete = TRUE;
    MSG m_msgCur{};

    std::shared_ptr<platform::ThreadExitState> ExitState() const { return exit_; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    // Makes this object the calling thread's thread object (the main thread's app).
    void BindToCurrentThread();

private:
    friend void AfxEndThread(UINT exitCode, BOOL deleteThread);
    static void ThreadMain(CWinThread* thread);
    std::shared_ptr<platform::ThreadExitState> exit_;
    bool endRequested_ = false;
    int exitCode_ = 0;
};

// The calling thread's thread object (nullptr on threads the framework did not start).
CWinThread* AfxGetThread();
// Ends the calling thread's loop as soon as the current message has been
// handled; ExitInstance is not called. The thread object is deleted when
// deleteThread and m_bAutoDelete.
void AfxEndThread(UINT exitCode, BOOL deleteThread = TRUE);
// Creates nothing: starts an already constructed thread object.
CWinThread* AfxBeginThread(CWinThread* thread);
