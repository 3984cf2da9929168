// The terminal's resident memory (VmRSS) after a scripted logon against a
// host of 50,000 contracts (the generated master files uploaded first, then
// the logon's download of every contract) with windows opened from the main
// frame's commands and further market watches until 20 are up, beside a bare process that maps the same
// database files and reads every page of them (the floor of what the
// database alone keeps resident). Reported in MB: terminal_rss_mb,
// bare_db_rss_mb, and where the terminal's resident memory is, from
// /proc/self/smaps: database files, heap (the main arena), anonymous maps
// (other arenas, pools and thread stacks), shared libraries, fonts and their
// caches, the rest; windows_open the MDI windows on the frame; threads the process's
// threads. Goal: terminal_rss_mb at most 200.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "demosetup/DemoSettings.h"
#include "harness/TerminalHarness.h"
#include "host/CLogon.h"
#include "platform/window/MessageBox.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "tools/mastergen/MasterGen.h"

namespace {

using testsupport::PumpUntil;

constexpr int kContracts = 50000;
constexpr int kWindows = 20;

mastergen::Options MasterOptions() {
    mastergen::Options o;
    o.contracts = kContracts;
    o.assets = 40;
    o.spreads = 200;
    o.participants = 50;
    return o;
}

// Every box takes its default button, but the self-trade prevention offer
// is declined (its Yes opens a dialog no one closes here).
class DefaultAnswers : public platform::MessageBoxPresenter {
public:
    int Present(const platform::MessageBoxRequest& request) override {
        if (request.caption == "Self Trade Prevention Option" && (request.type & 0xF) == MB_YESNO) return IDNO;
        return platform::MessageBoxService::DefaultAnswer(request.type);
    }
};

double StatusKb(const std::string& statusFile, const char* field) {
    std::ifstream in(statusFile);
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n + 1);
    return 0;
}

// The MDI windows on the frame's client area.
int MdiWindows(CVRANMain* frame) {
    int n = 0;
    for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) ++n;
    return n;
}

// Resident kB by kind of mapping; `databaseRoot` names the database files.
std::map<std::string, double> ResidentByKind(const std::string& databaseRoot, std::set<std::string>& dbFiles) {
    std::map<std::string, double> kb;
    std::ifstream in("/proc/self/smaps");
    std::string line, kind;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // Field lines read "Name:   value kB"; the others open a mapping.
        const size_t space = line.find(' ');
        const bool header = space == std::string::npos || line[space - 1] != ':';
        if (header) {
            std::istringstream h(line);
            std::string range, perms, offset, dev, inode, path;
            h >> range >> perms >> offset >> dev >> inode;
            std::getline(h, path);
            path.erase(0, path.find_first_not_of(' '));
            if (path.empty()) kind = "anon";
            else if (path == "[heap]") kind = "heap";
            else if (path.rfind("[stack", 0) == 0) kind = "stack";
            else if (path.rfind(databaseRoot, 0) == 0) {
                kind = "database";
                dbFiles.insert(path);
            } else if (path.find(".so") != std::string::npos) kind = "libraries";
            else if (path.find("font") != std::string::npos || path.find(".ttf") != std::string::npos ||
                     path.find(".otf") != std::string::npos)
                kind = "fonts";
            else kind = "other";
            continue;
        }
        if (line.compare(0, 4, "Rss:") == 0) kb[kind] += std::atof(line.c_str() + 4);
    }
    return kb;
}

// The bare process: maps each file read-only, reads every page, and prints
// its own VmRSS in kB.
int MapOnly(int argc, char** argv) {
    volatile unsigned long sum = 0;
    for (int i = 2; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            const size_t size = static_cast<size_t>(st.st_size);
            void* m = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
            if (m != MAP_FAILED) {
                const auto* p = static_cast<const unsigned char*>(m);
                for (size_t at = 0; at < size; at += 4096) sum = sum + p[at];
            }
        }
        ::close(fd);
    }
    std::printf("%.0f\n", StatusKb("/proc/self/status", "VmRSS:"));
    return 0;
}

// The bare process's VmRSS in kB, with `files` mapped.
double BareRssKb(const std::set<std::string>& files) {
    std::vector<std::string> args{"/proc/self/exe", "--map-only"};
    args.insert(args.end(), files.begin(), files.end());
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return text.empty() ? -1 : std::atof(text.c_str());
}

void BM_ResidentAfterLargeLogon(benchmark::State& state) {
    DefaultAnswers answers;
    platform::MessageBoxService::Instance().SetPresenter(&answers);
    for (auto _ : state) {
        testsupport::TempFolder folder{"memory-bench"};
        std::string error;
        if (!mastergen::WriteMasterFiles(folder.path, MasterOptions(), error)) {
            state.SkipWithError("the master files were not written");
            break;
        }
        const int broadcastPort = hosttest::FreeUdpPort();
        hosttest::HostSim sim{"broadcast = 239.255.42.1:" + std::to_string(broadcastPort) +
                                  "\nbroadcast_interface = 127.0.0.1\nbroadcast_stream_id = 6\nbroadcast_rate = 0\n",
                              {"--master", folder.path}};
        harness::TerminalHarness t;
        demosetup::DemoPorts ports;
        ports.interactivePort = std::to_string(sim.Port());
        ports.broadcastPort = std::to_string(broadcastPort);
        if (!sim.Running() || demosetup::WriteDemoSettings(ports) != 1 || demosetup::WriteDemoDatabases(error) != 1 ||
            !t.Start()) {
            state.SkipWithError("the terminal or the host did not start");
            break;
        }
        CAppSession& s = t.Session();
        CLogon* logon = nullptr;
        PumpUntil(
            [&] {
                for (int i = 0; i < 4 && logon == nullptr; ++i)
                    logon = dynamic_cast<CLogon*>(s.GetRegisteredWindow(kKindLogon, i));
                return logon != nullptr;
            },
            10000);
        if (logon == nullptr) {
            state.SkipWithError("no logon view");
            break;
        }
        for (const char* file :
             {"cd_contract.txt", "cd_spd_contract.txt", "cd_participant.txt", "cd_comb_contract.txt"})
            std::filesystem::copy_file(folder.path + "/" + file, t.DriveFolder('D') + "/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
        logon->OnControlEnter(CLogon::kUpload, 0);
        logon->GetCtrl(CLogon::kUserId)->SetWindowText("1001");
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText("demo1001");
        logon->OnControlEnter(CLogon::kConfirm, 0);
        if (!PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0; }, 120000)) {
            state.SkipWithError("the logon did not complete");
            break;
        }
        PumpUntil([&] { return s.GetMarketSession(1).m_LogonInProgress.load() == 0; }, 60000);

        // Windows from the frame's commands, then further market watches,
        // until 20 are on the frame (or no more open).
        const UINT commands[] = {ID_MARKET_BY_PRICE,     ID_OUTSTANDING_ORDERS,        ID_PREVIOUS_TRADES,
                                 ID_ORDER_STATUS,        ID_CD_TICKER,                 ID_ASSET_WINDOW,
                                 ID_BUY_ORDER_ENTRY,     ID_SELL_ORDER_ENTRY,          ID_MESSAGE_WINDOW,
                                 ID_SPREAD_MBP,          ID_SPREAD_OUTSTANDING_ORDERS, ID_SPREAD_ORDER_STATUS,
                                 ID_SPREAD_ACTIVITY_LOG};
        for (UINT id : commands) {
            if (MdiWindows(t.Frame()) >= kWindows) break;
            t.Frame()->PostMessage(WM_COMMAND, id, 0);
            PumpUntil([] { return false; }, 100);
        }
        for (int before = -1; MdiWindows(t.Frame()) < kWindows && MdiWindows(t.Frame()) != before;) {
            before = MdiWindows(t.Frame());
            CAppFactory().CreateMarketWatch(true);
            PumpUntil([] { return false; }, 100);
        }
        PumpUntil([] { return false; }, 2000);  // what the windows ask for arrives
        const int open = MdiWindows(t.Frame());

        const std::string root = t.Folder();
        std::set<std::string> dbFiles;
        const std::map<std::string, double> kb = ResidentByKind(root, dbFiles);
        const double rss = StatusKb("/proc/self/status", "VmRSS:");
        state.counters["terminal_rss_mb"] = rss / 1024;
        state.counters["bare_db_rss_mb"] = BareRssKb(dbFiles) / 1024;
        for (const auto& [kind, value] : kb) state.counters[kind + "_mb"] = value / 1024;
        state.counters["windows_open"] = open;
        state.counters["threads"] = StatusKb("/proc/self/status", "Threads:");

        if (t.Running() && s.GetLoggedOnMarketCount() > 0) t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
        t.Close();
    }
    platform::MessageBoxService::Instance().SetPresenter(nullptr);
}

}  // namespace

BENCHMARK(BM_ResidentAfterLargeLogon)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--map-only") == 0) return MapOnly(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
