/*
 * Runs callers' work on a second thread by sending or posting its address as a message to a window
 * that thread owns. The thread publishes its window handle once it is ready, and the constructor
 * pumps until it sees one. Run, Post and Drain all end up in Dispatch, and the destructor ends the
 * loop with a quit message requested the same way, then joins.
 */
#include "test-support/MessageThread.h"

#include "platform/window/WindowConstants.h"
#include "test-support/Pump.h"

namespace testsupport {
namespace {

constexpr UINT kRun = WM_APP + 0x3F1;
constexpr char kClass[] = "TestMessageThread";

void RegisterOnce() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            return MessageThread::Dispatch(hwnd, message, wParam, lParam);
        };
        wc.lpszClassName = kClass;
        return RegisterClass(&wc) != 0;
    }();
    (void)registered;
}

}  // namespace

MessageThread::MessageThread() : m_Thread([this] { Loop(); }) {
    PumpUntil([this] { return Window() != nullptr; }, 60000);
}

MessageThread::~MessageThread() {
    Run([] { ::PostQuitMessage(0); });
    PumpUntil([this] { return m_Ended.load(); }, 60000);
    m_Thread.join();
}

void MessageThread::Run(const std::function<void()>& work) {
    ::SendMessage(Window(), kRun, 0, reinterpret_cast<LPARAM>(&work));
}

void MessageThread::Post(const std::function<void()>* work) {
    ::PostMessage(Window(), kRun, 0, reinterpret_cast<LPARAM>(work));
}

void MessageThread::Drain() {
    Run([] { PumpPending(); });
}

LRESULT MessageThread::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MessageThread*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    // Messages that arrive before Loop has stored the object pointer, such as those of window
    // creation, get the default handling.
    if (!self || message < WM_APP) return DefWindowProc(hwnd, message, wParam, lParam);
    if (message == kRun) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
    } else if (self->onMessage) {
        self->onMessage(message, wParam, lParam);
    }
    return 0;
}

void MessageThread::Loop() {
    RegisterOnce();
    HWND hwnd = CreateWindowEx(0, kClass, "run", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Stored before the window, so a caller that sees a window also finds the id set.
    m_Id.store(::GetCurrentThreadId());
    m_Window.store(hwnd);
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    DestroyWindow(hwnd);
    // Set only after the window is gone, so the destructor keeps pumping during its destruction.
    m_Ended.store(true);
}

}  // namespace testsupport
