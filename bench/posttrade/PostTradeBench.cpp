// The bulk trade uploads' pass over a large file on the UI thread, beside
// the bare work of reading it: BM_BulkUploadLines cuts and checks 20,000
// cancellation and 20,000 modification lines, builds each good line's
// request and parks it in a pending queue (the allowance used up);
// BM_BareLineSplit splits the same two buffers into lines and fields at the
// commas. Judged on the median of 9 interleaved repetitions
// (--benchmark_repetitions=9 --benchmark_enable_random_interleaving): the
// upload at most 10 times the split.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "posttrade/BulkTradeLines.h"
#include "runtime/CPendingMsgQ.h"

namespace {

constexpr int kLines = 20000;

struct Files {
    std::string cancel, modify;
    Files() {
        for (int i = 0; i < kLines; ++i) {
            // One line in ten is bad; futures and options alternate.
            const std::string trade = i % 10 == 9 ? "0" : std::to_string(100000 + i);
            const std::string contract = i % 2 ? ",FUTCUR,USDINR,26JUN2024,-1,XX," : ",OPTCUR,USDINR,26JUN2024,82.5,CE,";
            const std::string line = trade + contract + (i % 3 ? "1" : "2") + ",1001";
            cancel += line + "\r\n";
            modify += line + ",ACC" + std::to_string(i % 100) + "\r\n";
        }
    }
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

void Park(CPendingMsgQ& queue, const TRADE_MOD_REQUEST& request) {
    PENDING_MSG_RECORD r{};
    std::memcpy(r.request, &request, sizeof request);
    r.length = sizeof request;
    queue.AddMessageToPendingList(r);
}

void BM_BulkUploadLines(benchmark::State& state) {
    const Files& f = TheFiles();
    const posttrade::MOD_CLIENT_FIELDS client{"DEM01", "PART01", "ABCDE1234F"};
    std::vector<OFFLN_TRADE_CXL_REC> cancels;
    std::vector<OFFLN_TRADE_MOD_REC> modifies;
    for (auto _ : state) {
        CPendingMsgQ queue;
        cancels.clear();
        modifies.clear();
        TRADE_MOD_REQUEST request;
        for (std::string_view line : posttrade::SplitUploadLines(f.cancel)) {
            OFFLN_TRADE_CXL_REC r;
            const int32_t error = posttrade::CutCancelLine(line, r);
            if (error == kBulkLineGood) {
                posttrade::BuildCancelRequest(r, request);
                Park(queue, request);
                posttrade::SetSentResult(r.result);
            } else {
                posttrade::SetErrorResult(r.result, error);
            }
            cancels.push_back(r);
        }
        for (std::string_view line : posttrade::SplitUploadLines(f.modify)) {
            OFFLN_TRADE_MOD_REC r;
            const int32_t error = posttrade::CutModifyLine(line, r);
            if (error == kBulkLineGood) {
                posttrade::BuildModifyRequest(r, client, request);
                Park(queue, request);
                posttrade::SetSentResult(r.result);
            } else {
                posttrade::SetErrorResult(r.result, error);
            }
            modifies.push_back(r);
        }
        benchmark::DoNotOptimize(queue.GetCount());
    }
}
BENCHMARK(BM_BulkUploadLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareLineSplit(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state) {
        size_t fields = 0;
        for (const std::string* buffer : {&f.cancel, &f.modify}) {
            const std::string_view all(*buffer);
            size_t start = 0;
            while (start < all.size()) {
                size_t end = all.find('\n', start);
                if (end == std::string_view::npos) end = all.size();
                const std::string_view line = all.substr(start, end - start);
                for (size_t at = 0, comma; (comma = line.find(',', at)) != std::string_view::npos; at = comma + 1)
                    ++fields;
                ++fields;
                start = end + 1;
            }
        }
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_BareLineSplit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
