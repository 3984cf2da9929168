// A worker UI thread: its own message loop and one hidden thread window
// through which other threads ask it for work. Six of them (numbers 1 to 6)
// run beside the main UI thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/framework/CWinThread.h"
#include "runtime/CThreadWnd.h"

class CKorvThread : public CWinThread {
    DECLARE_DYNCREATE(CKorvThread)
public:
    CKorvThread();  // for dynamic creation; the number stays unset
    explicit CKorvThread(int threadNumber);

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;

    // The thread window's handle once the thread has created it; waits up to
    // timeoutMs of real time for that.
    HWND WaitForThreadWindow(unsigned timeoutMs);

    // Slot 0 = the calling (main) thread, then constructs and starts threads
    // 1, 2, 3, 6, 4, 5 in this order; each start waits until the thread window
    // exists so that requests can be sent to it at once.
    static void StartThreads(CWinThread* mainThread);
    // Posts the creation requests of the broadcast (thread 1) and the
    // interactive (thread 2) connection windows.
    static void PostConnectionRequests();
    // Ends thread `number` through its thread window and starts a new one
    // with the same number in the same slot.
    static CKorvThread* RestartThread(int number);
    // Ends every worker thread whose thread object and window still exist,
    // and returns once they have ended (after at most ten seconds of real
    // time; a worker still running then is written to the application log),
    // so the message pools and session tables may be freed next.
    static void StopThreads();
    // The thread window of a slot (null when the slot is empty).
    static HWND GetThreadWindow(int slot);

    int m_nThreadNumber = 0;
    CThreadWnd m_ThreadWnd;

protected:
    afx_msg void OnCreateBroadcastMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCreateInteractiveMsg(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static CKorvThread* StartThread(int number);

    std::mutex m_ReadyLock;
    std::condition_variable m_Ready;
    std::atomic<HWND> m_ThreadWndHandle{nullptr};
};
