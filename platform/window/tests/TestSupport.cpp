#include "TestSupport.h"
#include <map>
#include <mutex>

namespace wintest {
namespace {

std::mutex g_mutex;
std::map<HWND, Handler>& Handlers() {
    static auto* m = new std::map<HWND, Handler>;
    return *m;
}

LRESULT LambdaProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        auto* h = static_cast<Handler*>(cs->lpCreateParams);
        std::lock_guard<std::mutex> lock(g_mutex);
        Handlers()[hwnd] = h ? *h : Handler{};
    }
    Handler h;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = Handlers().find(hwnd);
        if (it != Handlers().end()) h = it->second;
    }
    LRESULT r = kDefault;
    if (h) r = h(hwnd, msg, wParam, lParam);
    if (r == kDefault) r = DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        std::lock_guard<std::mutex> lock(g_mutex);
        Handlers().erase(hwnd);
    }
    return r;
}

LPCSTR DefaultClass() {
    static LPCSTR name = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &LambdaProc;
        wc.lpszClassName = "WinTest";
        RegisterClass(&wc);
        return "WinTest";
    }();
    return name;
}

constexpr UINT kCallMessage = WM_APP + 77;

}  // namespace

LPCSTR ClassWithBrush(LPCSTR name, UINT style, HBRUSH brush) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = &LambdaProc;
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    RegisterClass(&wc);  // a second registration fails harmlessly
    return name;
}

HWND MakeWindow(Handler handler, DWORD style, HWND parent, RECT rect, DWORD exStyle, int id, LPCSTR className) {
    return CreateWindowEx(exStyle, className ? className : DefaultClass(), "", style, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, parent,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, &handler);
}

Worker::Worker() {
    std::promise<void> ready;
    thread_ = std::thread([this, &ready] {
        tid_ = GetCurrentThreadId();
        control_ = MakeWindow(
            [](HWND, UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
                if (msg != kCallMessage) return kDefault;
                (*reinterpret_cast<const std::function<void()>*>(lParam))();
                return 1;
            },
            WS_POPUP);
        ready.set_value();
        MSG m;
        while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
        platform::DestroyThreadWindows();
        done_ = true;
        PostThreadMessage(stopper_.load(), WM_NULL, 0, 0);  // wakes the joining thread's pump
    });
    ready.get_future().wait();
}

Worker::~Worker() { Stop(); }

void Worker::Call(const std::function<void()>& fn) {
    SendMessage(control_, kCallMessage, 0, reinterpret_cast<LPARAM>(&fn));
}

void Worker::Stop() {
    if (!thread_.joinable()) return;
    stopper_ = GetCurrentThreadId();
    PostThreadMessage(tid_, WM_QUIT, 0, 0);
    // The worker's teardown may send to this thread; serve it until the worker is done.
    PumpUntil([this] { return done_.load(); }, 10000);
    thread_.join();
    // Wakes posted to this thread (this one after done_ is set, a test's own
    // before it) may still be queued when the pump returned; left there, they
    // would count against a later test's queue limit.
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message == WM_NULL && !m.hwnd)
        PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
}

}  // namespace wintest
