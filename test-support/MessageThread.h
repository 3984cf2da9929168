// A thread with a message loop, as the program's worker threads, for tests
// and benchmarks that put windows on a thread of their own.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "platform/window/Window.h"

namespace testsupport {

// Work runs on the thread through Run (which waits for it) or Post (which
// does not). Its window hands any other message from WM_APP up to onMessage
// (set before the first such post). The constructor and the destructor pump
// the calling thread while they wait: a window made or destroyed on the
// thread asks the display, which runs on the thread that started it.
class MessageThread {
public:
    MessageThread();
    ~MessageThread();
    MessageThread(const MessageThread&) = delete;
    MessageThread& operator=(const MessageThread&) = delete;

    void Run(const std::function<void()>& work);
    // `work` must live until it has run.
    void Post(const std::function<void()>* work);
    // Delivers what is queued on the thread (and what that brings).
    void Drain();
    HWND Window() const { return m_Window.load(); }
    DWORD Id() const { return m_Id.load(); }

    std::function<void(UINT, WPARAM, LPARAM)> onMessage;

    // The window procedure of the thread's window.
    static LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Loop();

    std::atomic<HWND> m_Window{nullptr};
    std::atomic<DWORD> m_Id{0};
    std::atomic<bool> m_Ended{false};
    std::thread m_Thread;  // last: it starts once the members it uses exist
};

}  // namespace testsupport
