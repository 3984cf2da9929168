// The trade log's filter at 10,000 and at 100,000 trades, headless: the log
// loaded (untimed) from a source of that many trade sides over 20 symbols,
// their times spread over the day with many equal, then the Filter button
// pressed with every filter at its cue, so that every row passes and is
// sorted. median_us is the median main-thread CPU time of a press over the
// iterations. The growth is BM_TradeLogFilter/rows:100000's median_us over
// BM_TradeLogFilter/rows:10000's (goal: at most 12, a sort's N log N):
// bench/run-ratio BINARY BM_TradeLogFilter/rows:100000 BM_TradeLogFilter/rows:10000.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WndCreateInfo.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "platform/framework/Mdi.h"
#include "support/RunOrder.h"
#include "test-support/Pump.h"
#include "trades/CPrevTradesVListWnd.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace {

constexpr int kIterations = 15, kSymbols = 20;

double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

template <size_t N>
void Put(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

class Fonts : public ui::CUiServices {
public:
    void Create() { font.CreatePointFont(80, "Tahoma"); }
    CFont* GetAppFont(int) override { return &font; }
    CFont font;
};

class Source : public CPrevTradesSource {
public:
    explicit Source(int rows) {
        for (int i = 0; i < rows; ++i) {
            ldb_order_info r{};
            r.row_kind = 2;
            r.status = 11;
            r.order_number = 9000000 + i / 2;
            Put(r.instrument_name, "FUTCUR");
            char symbol[16];
            std::snprintf(symbol, sizeof symbol, "SYM%02d", i % kSymbols);
            Put(r.symbol, symbol);
            r.expiry_date = 1420000000;
            r.strike_price = -1;
            Put(r.option_type, "XX");
            Put(r.broker_id, "DEM01");
            r.buy_sell = static_cast<int16_t>(1 + i % 2);
            r.pro_client = 1;
            Put(r.account_number, "ACC1");
            r.fill_number = 100000 + i / 2;
            r.fill_quantity = 1 + i % 9;
            r.fill_price = 800000000 + (i % 400) * 25000;
            // Seconds of a trading day, in no order, many alike.
            r.fill_time = 1400000000 + static_cast<int32_t>((static_cast<uint32_t>(i) * 2654435761u) % 25000u);
            r.trade_type = 1;
            records.push_back(r);
        }
    }
    void ReadTrades(std::vector<ldb_order_info>& out) override { out = records; }
    int PriceDecimals(const std::string&) override { return 4; }
    std::vector<ldb_order_info> records;
};

struct Log {
    const int rows;
    Fonts fonts;
    Source source;
    CMDIFrameWnd* main = nullptr;
    CPrevTradesVListWnd* log = nullptr;

    explicit Log(int count) : rows(count), source(count) {
        platform::display::Start("headless");
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        fonts.Create();
        ui::SetUiServices(&fonts);
        CPrevTradesVListWnd::SourceMaker() = [this] { return static_cast<CPrevTradesSource*>(&source); };
        CPrevTradesVListWnd::DownloadCompleteReader() = [] { return true; };
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768))) std::abort();
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 0, 700, 203);
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CPrevTradesVListWnd);
        info->kind = kKindPrevTradesVListWnd;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, main)) std::abort();
        log = dynamic_cast<CPrevTradesVListWnd*>(f->GetView());
        if (!log) std::abort();
        log->SendMessage(WM_LIST_RELOAD, 0, 0);
        testsupport::PumpPending();
        if (log->ShownRows().size() != static_cast<size_t>(rows)) std::abort();
    }
    ~Log() {
        if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        testsupport::PumpPending();
        ui::SetUiServices(nullptr);
    }
    double FilterUs() {
        const double start = ThreadCpuUs();
        log->OnFilter();
        const double spent = ThreadCpuUs() - start;
        if (log->ShownRows().size() != static_cast<size_t>(rows)) std::abort();
        return spent;
    }
};

std::unique_ptr<Log> g_log;

void BM_TradeLogFilter(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    g_log.reset();
    g_log = std::make_unique<Log>(rows);
    std::vector<double> us;
    for (auto _ : state) us.push_back(g_log->FilterUs());
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["min_us"] = us.front();
    g_log.reset();
}

}  // namespace

int main(int argc, char** argv) {
    auto add = [](int rows) {
        benchmark::RegisterBenchmark("BM_TradeLogFilter", BM_TradeLogFilter)
            ->ArgName("rows")
            ->Arg(rows)
            ->Iterations(kIterations)
            ->Unit(benchmark::kMillisecond);
    };
    const int result = benchpeer::RunInOrder(argc, argv, [&] { add(100000); }, [&] { add(10000); });
    g_log.reset();
    return result;
}
