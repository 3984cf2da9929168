#include "DisplayFixture.h"

#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/gfx/GdiCalls.h"

std::mutex DisplayTest::logMutex;
std::vector<Logged> DisplayTest::log;
std::atomic<LRESULT> DisplayTest::hitAnswer{0};
std::atomic<HWND> DisplayTest::transparentWnd{nullptr};

namespace {
constexpr UINT kRunTask = 0x8000 + 77;  // WM_APP + 77: a task for the worker thread
}

LRESULT DisplayTest::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    {
        std::lock_guard lock(logMutex);
        log.push_back({hwnd, msg, wp, lp, GetCurrentThreadId()});
    }
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT rc;
            GetClientRect(hwnd, &rc);
            auto colour = static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
            CBrush b(colour);
            if (dc) CDC::FromHandle(dc)->FillRect(&rc, &b);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_NCHITTEST:
            if (transparentWnd.load() == hwnd) return HTTRANSPARENT;
            return DefWindowProc(hwnd, msg, wp, lp);
        default:
            return DefWindowProc(hwnd, msg, wp, lp);
    }
}

void DisplayTest::SetUp() {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(1024, 768);
    platform::display::ResetKeyboard();
    WNDCLASS wc{};
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
    wc.lpszClassName = kDblClass;
    wc.style = CS_DBLCLKS;
    RegisterClass(&wc);
    ClearLog();
    transparentWnd = nullptr;
}

void DisplayTest::TearDown() {
    // This thread's windows; workers destroy their own before they end.
    std::vector<HWND> mine;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) mine.push_back(w);
    for (HWND w : mine) DestroyWindow(w);
    platform::display::Stop();
    ReleaseCapture();
    ClipCursor(nullptr);
}

HWND DisplayTest::Make(DWORD style, int x, int y, int w, int h, COLORREF colour, HWND parent, const char* cls) {
    HWND hwnd = CreateWindowEx(0, cls, "Test", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    if (hwnd) {
        SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return hwnd;
}

std::vector<Logged> DisplayTest::Messages(HWND hwnd, UINT first, UINT last) {
    std::lock_guard lock(logMutex);
    std::vector<Logged> out;
    for (const auto& l : log)
        if ((!hwnd || l.hwnd == hwnd) && l.msg >= first && l.msg <= last) out.push_back(l);
    return out;
}

void DisplayTest::ClearLog() {
    std::lock_guard lock(logMutex);
    log.clear();
}

COLORREF DisplayTest::At(HWND top, int x, int y) {
    auto picture = platform::display::Compose(top);
    return picture ? picture->Pixel(x, y) : CLR_INVALID;
}

Worker::Worker() {
    thread_ = std::thread([this] {
        MSG m;
        PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
        id_ = GetCurrentThreadId();
        while (GetMessage(&m, nullptr, 0, 0)) {
            if (!m.hwnd && m.message == kRunTask) {
                auto* fn = reinterpret_cast<std::function<void()>*>(m.wParam);
                (*fn)();
                reinterpret_cast<std::atomic<bool>*>(m.lParam)->store(true);
                continue;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    });
    while (!id_.load()) std::this_thread::yield();
}

Worker::~Worker() {
    PostThreadMessage(id_, WM_QUIT, 0, 0);
    thread_.join();
}

void Worker::Run(const std::function<void()>& fn) {
    std::function<void()> copy = fn;
    std::atomic<bool> done{false};
    PostThreadMessage(id_, kRunTask, reinterpret_cast<WPARAM>(&copy), reinterpret_cast<LPARAM>(&done));
    // The caller keeps serving its own queue: the task may send to it.
    while (!done.load()) {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        std::this_thread::yield();
    }
}
