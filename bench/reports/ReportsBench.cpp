// A corporate manager's trades download: 20,000 fills in 96-byte entries, 5 a
// record, stored in replay.sto through the report window as they arrive,
// replayed into the derivatives report object and laid out into the report
// text and data files (pages of 60 lines). The bare baseline writes the same
// records to a file with fwrite and reads them back, then writes the text and
// data bytes the report produced (taken from a first run) with fwrite.
// BM_TradesDownloadRatio alternates the two nine times and reports the median
// of the ratios (ratio_download), in real time. Goal: within 4.0x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/WireBytes.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "reports/CFOReport.h"
#include "reports/CReportStatDialog.h"
#include "reports/CReportWnd.h"
#include "reports/ReportHost.h"
#include "test-support/TempFolder.h"

namespace {

constexpr int kFills = 20000;
constexpr int kPerRecord = 5;
constexpr int16_t kTrades = 1827;
constexpr int16_t kCorporateManager = 4;
constexpr int32_t kUser = 7001;
constexpr int32_t kDay = 1450000000;  // an exchange time of the report's day

using Bytes = std::vector<uint8_t>;

class BenchHost : public CReportHost {
public:
    std::string GetReportDrive(int) const override { return "R"; }
    std::string GetLocalAddress(int) const override { return "5555"; }
    HWND GetReportConnection(int) const override { return nullptr; }
    HWND GetLogonView() const override { return nullptr; }
    int IsMarketLoggedOn(int) const override { return 0; }
    int32_t GetUserId(int) const override { return kUser; }
    HWND GetMainFrame() const override { return nullptr; }
    int PostPooled(HWND, UINT, WORD, const void*, size_t) override { return 1; }
    int64_t NowUnix() const override { return 1700000000; }
    // The user's saved choice: print nothing, ask nothing.
    int ReadUserViewSettings(const std::string&, int market) override {
        ViewSettings(market) = USER_VIEW_SETTINGS{1, 1, 0, 0};
        return 1;
    }
    int WriteUserViewSettings(const std::string&, int) override { return 1; }
};

// The derivatives report without its printing and status posts.
class QuietReport : public CFOReport {
public:
    void PostReportDone(WPARAM, LPARAM) override {}
    void PrintReportFile(const std::string&, int) override {}
};

Bytes Message(int16_t code, size_t length, char kind) {
    Bytes b(length, 0);
    std::memcpy(&b[10], &code, 2);
    const int16_t n = static_cast<int16_t>(length);
    std::memcpy(&b[38], &n, 2);
    b[40] = static_cast<uint8_t>(kind);
    return b;
}
void Text(Bytes& b, size_t at, size_t width, const std::string& t) {
    std::memset(&b[at], ' ', width);
    std::memcpy(&b[at], t.data(), std::min(width, t.size()));
}

// The download: header, 4,000 records of 5 fills (a new dealer every 100
// fills, a new branch every 2,000, a new contract every 20), trailer.
std::vector<Bytes> Download() {
    std::vector<Bytes> records;
    Bytes h = Message(kTrades, 108, 'H');
    wire::PutBe32(&h[42], kDay);
    wire::PutBe16(&h[46], kCorporateManager);
    Text(h, 48, 5, "DEM01");
    Text(h, 53, 25, "DEMO MEMBER");
    wire::PutBe32(&h[78], kUser);
    Text(h, 82, 26, "CORPORATE");
    records.push_back(h);
    static const char* kSymbols[] = {"USDINR", "EURINR", "GBPINR", "JPYINR"};
    for (int first = 0; first < kFills; first += kPerRecord) {
        Bytes r = Message(kTrades, 72 + 96 * kPerRecord, 'R');
        const int branch = 1 + first / 2000;
        wire::PutBe16(&r[42], static_cast<uint16_t>(branch));
        Text(r, 44, 25, "BRANCH " + std::to_string(branch));
        wire::PutBe16(&r[70], kPerRecord);
        for (int k = 0; k < kPerRecord; ++k) {
            const int n = first + k;
            uint8_t* e = &r[72 + 96 * static_cast<size_t>(k)];
            Bytes entry(96, 0);
            Text(entry, 0, 6, "FUTCUR");
            Text(entry, 6, 10, kSymbols[(n / 20) % 4]);
            wire::PutBe32(&entry[16], static_cast<uint32_t>(kDay + 86400 * (1 + (n / 80) % 3)));
            wire::PutBe32(&entry[20], static_cast<uint32_t>(-1));
            Text(entry, 24, 2, "XX");
            wire::PutBe16(&entry[28], 1);
            wire::PutBe32(&entry[30], static_cast<uint32_t>(1 + n % 50));
            wire::PutBe32(&entry[34], static_cast<uint32_t>(832500000 + (n % 40) * 25000));
            const double order = 1000000000000000.0 + n;
            uint64_t bits;
            std::memcpy(&bits, &order, 8);
            wire::PutBe32(&entry[38], static_cast<uint32_t>(bits >> 32));
            wire::PutBe32(&entry[42], static_cast<uint32_t>(bits));
            wire::PutBe32(&entry[46], static_cast<uint32_t>(1000 + n / 100));
            wire::PutBe16(&entry[50], static_cast<uint16_t>(1 + n % 2));
            Text(entry, 52, 10, "ACC" + std::to_string(n % 7));
            Text(entry, 62, 12, "PART1");
            entry[84] = n % 3 ? 0x80 : 0;
            wire::PutBe16(&entry[86], 2);
            wire::PutBe32(&entry[88], static_cast<uint32_t>(50000 + n));
            wire::PutBe32(&entry[92], static_cast<uint32_t>(kDay - 3600 + n));
            std::memcpy(e, entry.data(), 96);
        }
        records.push_back(r);
    }
    Bytes t = Message(kTrades, 82, 'T');
    wire::PutBe32(&t[42], static_cast<uint32_t>(records.size() + 1));
    records.push_back(t);
    return records;
}

struct Setup {
    testsupport::TempFolder drive{"reportsbench"};
    BenchHost host;
    std::unique_ptr<CReportWnd> window;
    std::vector<Bytes> records = Download();
    std::string folder, text, data;
    Setup() {
        platform::SetDriveMap({{'R', drive.path + "/R"}});
        SetReportHost(&host);
        platform::display::Start("headless");
        platform::controls::RegisterControls();
        SetReportMaker(1, [] { return static_cast<CReport*>(new QuietReport); });
        window = std::make_unique<CReportWnd>();
        window->CreateEx(0, AfxRegisterWndClass(0), "Reports", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        window->GetStatusDialog()->m_Show = 0;
        folder = ReportFolderOf(1);
    }
};
Setup& TheSetup() {
    static Setup s;
    return s;
}

std::string ReadAll(const std::string& path) {
    platform::CrtFilePtr f(platform::OpenFile(path, platform::kFileRead));
    if (!f) return {};
    std::string bytes(static_cast<size_t>(platform::FLength(f.get())), '\0');
    bytes.resize(platform::FRead(bytes.data(), 1, bytes.size(), f.get()));
    return bytes;
}

// The report path: every record stored as it arrives, then the replay.
void ThroughTheReport() {
    Setup& s = TheSetup();
    s.window->m_CurrentMarket = 1;
    for (const Bytes& r : s.records) s.window->StoreRecord(r.data(), r.size());
    s.window->ReplayStoredRecords();
}

// The same records written whole and read back, and the report's bytes written.
void Bare() {
    Setup& s = TheSetup();
    const std::string path = s.drive.path + "/bare.sto";
    FILE* f = std::fopen(path.c_str(), "wb");
    for (const Bytes& r : s.records) std::fwrite(r.data(), 1, r.size(), f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> back(1024);
    for (const Bytes& r : s.records)
        if (std::fread(back.data(), 1, r.size(), f) != r.size()) break;
    std::fclose(f);
    for (const std::string* bytes : {&s.text, &s.data}) {
        FILE* out = std::fopen((s.drive.path + "/bare.out").c_str(), "wb");
        std::fwrite(bytes->data(), 1, bytes->size(), out);
        std::fclose(out);
    }
}

double Seconds(void (*run)()) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The first run's text and data files: what the baseline writes.
void TakeProducedBytes() {
    Setup& s = TheSetup();
    if (!s.text.empty()) return;
    ThroughTheReport();
    for (const platform::FindEntry& e : platform::FindFiles(s.folder + "*07001.CTD")) s.text = ReadAll(s.folder + e.name);
    for (const platform::FindEntry& e : platform::FindFiles(s.folder + "*07001.CTT")) s.data = ReadAll(s.folder + e.name);
}

void BM_TradesDownloadReport(benchmark::State& state) {
    TakeProducedBytes();
    for (auto _ : state) ThroughTheReport();
    state.counters["text_bytes"] = static_cast<double>(TheSetup().text.size());
}
BENCHMARK(BM_TradesDownloadReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareReportWrites(benchmark::State& state) {
    TakeProducedBytes();
    for (auto _ : state) Bare();
}
BENCHMARK(BM_BareReportWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_TradesDownloadRatio(benchmark::State& state) {
    TakeProducedBytes();
    std::vector<double> ratios;
    for (auto _ : state) {
        ratios.clear();
        for (int round = 0; round < 9; ++round) {
            // Alternated: the baseline first in the even rounds.
            double bare, path;
            if (round % 2 == 0) {
                bare = Seconds(Bare);
                path = Seconds(ThroughTheReport);
            } else {
                path = Seconds(ThroughTheReport);
                bare = Seconds(Bare);
            }
            ratios.push_back(path / bare);
        }
    }
    state.counters["ratio_download"] = Median(ratios);
}
BENCHMARK(BM_TradesDownloadRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
