// The window set a logon opens, made by the window factory (placeholder views,
// and the three hidden store views on UI threads 3 and 4), beside the same
// frames and views made directly with the framework. Goal: the factory within
// 1.5 times the direct way.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "common/WndCreateInfo.h"
#include "harness/TerminalHarness.h"
#include "test-support/Pump.h"
#include "ui/CMDIChild.h"
#include "wiring/CPlaceholderView.h"

namespace {

// Placeholder kinds of the logon's standard windows, then the store views.
constexpr int kViewKinds[] = {5, 12, 28, 33, 37, 40, 41, 9};
constexpr int kStoreKinds[] = {15, 16, 14};

harness::TerminalHarness& Terminal() {
    static std::unique_ptr<harness::TerminalHarness> t = [] {
        setenv("VRAN_DISPLAY", "headless", 0);
        auto h = std::make_unique<harness::TerminalHarness>();
        if (!h->Configure() || !h->Start()) std::abort();
        return h;
    }();
    return *t;
}

void Destroy(std::vector<CMDIChildWnd*>& frames) {
    for (CMDIChildWnd* f : frames)
        if (f && ::IsWindow(f->GetSafeHwnd())) f->DestroyWindow();
    frames.clear();
    testsupport::PumpPending();
}

void BM_FactoryWindowSet(benchmark::State& state) {
    Terminal();
    CAppFactory factory;
    std::vector<CMDIChildWnd*> frames;
    for (auto _ : state) {
        for (int kind : kViewKinds) frames.push_back(factory.Create(kind, true));
        for (int kind : kStoreKinds) frames.push_back(factory.Create(kind, true));
        state.PauseTiming();
        Destroy(frames);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FactoryWindowSet)->Unit(benchmark::kMillisecond);

// The same records, frames and views without the factory: a frame of the
// framework given the record, loaded and shown.
CMDIChildWnd* MakeDirect(int kind) {
    WND_CREATE_INFO* info = CAppFactory::MakeCreateInfo(kind);
    if (!info) return nullptr;
    auto* frame = new CMDIChild;
    frame->SetCreateInfo(info);
    if (!frame->LoadFrame(129, WS_OVERLAPPEDWINDOW, nullptr, nullptr)) return nullptr;
    frame->ActivateFrame();
    return frame;
}

void BM_DirectWindowSet(benchmark::State& state) {
    Terminal();
    std::vector<CMDIChildWnd*> frames;
    for (auto _ : state) {
        for (int kind : kViewKinds) frames.push_back(MakeDirect(kind));
        for (int kind : kStoreKinds) frames.push_back(MakeDirect(kind));
        state.PauseTiming();
        Destroy(frames);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DirectWindowSet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Terminal().Close();
    return 0;
}
