// Message pools on the message path: taking and returning a block once the
// pool holds enough free blocks (no allocation), and a pooled post with its
// receipt on one thread.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/window/Window.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CUtility.h"

namespace {

void BM_TakeAndReturnBlock(benchmark::State& state) {
    CKXMemoryMgr mgr;
    const size_t length = static_cast<size_t>(state.range(0));
    char data[1024];
    std::memset(data, 'x', sizeof data);
    for (auto _ : state) {
        MSG_POOL_NODE* node = mgr.GetBlock(length);
        std::memcpy(node->buffer, data, length);
        benchmark::DoNotOptimize(node->buffer);
        mgr.ReleaseBlock(node);
    }
}
BENCHMARK(BM_TakeAndReturnBlock)->Arg(100)->Arg(500)->Arg(1024);

void BM_TakeAndReturnBlockEightThreads(benchmark::State& state) {
    static CKXMemoryMgr mgr;
    for (auto _ : state) {
        MSG_POOL_NODE* node = mgr.GetBlock(100);
        benchmark::DoNotOptimize(node->buffer);
        mgr.ReleaseBlock(node);
    }
}
BENCHMARK(BM_TakeAndReturnBlockEightThreads)->Threads(8);

LRESULT DropProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message >= WM_USER) CUtility::FreeMessage(lParam, 1);
    return 0;
}

void BM_PostPooledAndReceive(benchmark::State& state) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DropProc;
    wc.lpszClassName = "PoolBenchReceiver";
    RegisterClass(&wc);
    HWND target = CreateWindowEx(0, "PoolBenchReceiver", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    CUtility util;
    char data[200];
    std::memset(data, 'y', sizeof data);
    MSG msg;
    for (auto _ : state) {
        util.PostPooledMessage(target, 1300, 0, data, sizeof data);
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    DestroyWindow(target);
    DeleteMemoryManager();
}
BENCHMARK(BM_PostPooledAndReceive);

}  // namespace

BENCHMARK_MAIN();
