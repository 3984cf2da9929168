// Which of a benchmark binary's measured paths and their baselines run
// first: `--baseline_first` (taken off the command line before the
// benchmark library reads it) runs the baselines first. bench/run-ratio
// alternates it from run to run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

namespace benchpeer {

// True when `flag` was given; removes it from argv.
inline bool TakeFlag(int& argc, char** argv, const char* flag) {
    bool found = false;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) {
            found = true;
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
    return found;
}

// Registers the paths and the baselines in the order asked and runs what
// the command line selects.
inline int RunInOrder(int argc, char** argv, const std::function<void()>& registerPaths,
                      const std::function<void()>& registerBaselines) {
    const bool baselineFirst = TakeFlag(argc, argv, "--baseline_first");
    if (baselineFirst) {
        registerBaselines();
        registerPaths();
    } else {
        registerPaths();
        registerBaselines();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchpeer
