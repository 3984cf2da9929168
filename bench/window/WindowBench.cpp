// Posted-message throughput and cross-thread send latency of the window layer,
// each beside the same work done with a bare mutex + condition-variable queue.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "platform/window/Window.h"

namespace {

constexpr int kBatch = 1000;
constexpr UINT kWork = WM_USER + 1;
constexpr UINT kStop = WM_USER + 2;

LRESULT CountingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == kWork) return static_cast<LRESULT>(w) + l;
    return DefWindowProc(h, msg, w, l);
}

HWND BenchWindow() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &CountingProc;
        wc.lpszClassName = "BenchWnd";
        return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowEx(0, "BenchWnd", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// A bare queue of the same messages, handled by a plain function call.
struct BareQueue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<MSG> items;
    void Push(const MSG& m) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            items.push_back(m);
        }
        cv.notify_one();
    }
    MSG Pop() {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [this] { return !items.empty(); });
        MSG m = items.front();
        items.pop_front();
        return m;
    }
};

void BM_PostDispatch(benchmark::State& state) {
    HWND w = BenchWindow();
    MSG m;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) PostMessage(w, kWork, static_cast<WPARAM>(i), 1);
        for (int i = 0; i < kBatch; ++i) {
            GetMessage(&m, nullptr, 0, 0);
            benchmark::DoNotOptimize(DispatchMessage(&m));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    DestroyWindow(w);
}
BENCHMARK(BM_PostDispatch);

void BM_BareQueuePostDispatch(benchmark::State& state) {
    BareQueue q;
    HWND w = reinterpret_cast<HWND>(1);
    WNDPROC proc = &CountingProc;
    benchmark::DoNotOptimize(proc);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) q.Push(MSG{w, kWork, static_cast<WPARAM>(i), 1, 0, {0, 0}});
        for (int i = 0; i < kBatch; ++i) {
            MSG m = q.Pop();
            benchmark::DoNotOptimize(proc(m.hwnd, m.message, m.wParam, m.lParam));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BareQueuePostDispatch);

void BM_CrossThreadSend(benchmark::State& state) {
    std::promise<HWND> made;
    std::thread receiver([&] {
        HWND w = BenchWindow();
        made.set_value(w);
        MSG m;
        while (GetMessage(&m, nullptr, 0, 0)) {
            if (m.message == kStop) break;
            DispatchMessage(&m);
        }
        DestroyWindow(w);
    });
    HWND w = made.get_future().get();
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(w, kWork, 1, 2));
    state.SetItemsProcessed(state.iterations());
    PostMessage(w, kStop, 0, 0);
    receiver.join();
}
BENCHMARK(BM_CrossThreadSend)->UseRealTime();

void BM_BareCrossThreadRoundTrip(benchmark::State& state) {
    BareQueue requests;
    BareQueue replies;
    std::thread receiver([&] {
        for (;;) {
            MSG m = requests.Pop();
            if (m.message == kStop) break;
            m.lParam = CountingProc(m.hwnd, m.message, m.wParam, m.lParam);
            replies.Push(m);
        }
    });
    for (auto _ : state) {
        requests.Push(MSG{nullptr, kWork, 1, 2, 0, {0, 0}});
        benchmark::DoNotOptimize(replies.Pop().lParam);
    }
    state.SetItemsProcessed(state.iterations());
    requests.Push(MSG{nullptr, kStop, 0, 0, 0, {0, 0}});
    receiver.join();
}
BENCHMARK(BM_BareCrossThreadRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
