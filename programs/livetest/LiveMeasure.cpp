// Figures of the live program as a dealer's machine sees it, not tests: the
// terminal's CPU over 30 s at its idle logon view and over 30 s logged on
// with one ticking market watch row and the frame's ticker scrolling; its
// resident memory logged on with 50,000 contracts and windows opened by
// their keys. On the fixture of LiveTerminal.h (Xvfb, hostsim, xdotool);
// run by bench/live-terminal, never by the tests. Each figure is printed on
// a line "figure NAME VALUE".
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "LiveTerminal.h"
#include "tools/mastergen/MasterGen.h"

namespace {

// The process's CPU time so far in seconds (user and system).
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    // Fields after the command: state is the 3rd of the line, utime the 14th, stime the 15th.
    for (int n = 3; rest >> field; ++n) {
        if (n == 14) utime = std::atof(field.c_str());
        if (n == 15) {
            stime = std::atof(field.c_str());
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ResidentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

// Percent of one core the process used over the next `seconds`.
double CpuPercentOver(pid_t pid, int seconds) {
    const double before = CpuSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return (CpuSeconds(pid) - before) / wall * 100.0;
}

void Figure(const char* name, double value) {
    std::printf("figure %s %.2f\n", name, value);
    std::fflush(stdout);
}

}  // namespace

class LiveMeasure : public LiveTerminal {
protected:
    LiveMeasure() { screen_ = "1600x1000x24"; }

    // The logged-on frame with `future` typed into the market watch's first
    // row and showing its prices (when the host quotes it: hostsim quotes the
    // demo's contracts, not generated ones).
    void WatchOneFuture(const Future& future, bool quoted = true) {
        bool found = false;
        std::optional<Box> row0;
        WaitToSee(
            [&](const Grab& s) {
                row0 = live::FindSelectedRow(s);
                return live::FindMenuTitles(s).size() >= 5 && row0.has_value();
            },
            60000, &found);
        ASSERT_TRUE(found) << "no logged-on frame with a selected market watch row";
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        ASSERT_TRUE(Click(row0->left + 60, row0->CentreY()));
        ASSERT_TRUE(Key("F4"));
        WaitToSee([&](const Grab& s) { return s.Count(*row0, [](Rgb c) { return c == live::kWhite; }) > 400; }, 10000,
                  &found);
        ASSERT_TRUE(found) << "F4 opened no row editor";
        ASSERT_TRUE(Key("Tab"));
        ASSERT_TRUE(Type(future.symbol));
        ASSERT_TRUE(Key("Tab"));
        ASSERT_TRUE(Type(future.expiry));
        ASSERT_TRUE(Key("Return"));
        // The price columns: the right half of the screen's width along the row.
        WaitToSee(
            [&](const Grab& s) {
                const Box prices{s.Width() / 2, row0->top, s.Width() * 85 / 100, row0->bottom};
                return s.Count(prices, [](Rgb c) { return c.r + c.g + c.b > 600; }) > 60;
            },
            15000, &found);
        Save("watched_row");
        if (!quoted) return;
        ASSERT_TRUE(found) << future.symbol << " " << future.expiry << " shows no prices";
    }
};

TEST_F(LiveMeasure, CpuLoggedOnAgainstTheIdleLogonView) {
    bool found = false;
    WaitToSee([&](const Grab& s) { return LogonViewShown(s); }, 60000, &found);
    ASSERT_TRUE(found) << "no logon view";
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the start's own work settles
    std::printf("measuring the idle terminal %d\n", static_cast<int>(terminal_->Pid()));
    std::fflush(stdout);
    const double idle = CpuPercentOver(terminal_->Pid(), 30);
    Save("idle_logon_view");
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    ASSERT_NO_FATAL_FAILURE(WatchOneFuture(futures_[0]));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::printf("measuring the logged-on terminal %d\n", static_cast<int>(terminal_->Pid()));
    std::fflush(stdout);
    const double loggedOn = CpuPercentOver(terminal_->Pid(), 30);
    Save("logged_on_ticking");
    Figure("idle_cpu_percent", idle);
    Figure("logged_on_cpu_percent", loggedOn);
    Figure("cpu_ratio", idle > 0 ? loggedOn / idle : -1);
    Figure("demo_logged_on_rss_mb", ResidentMb(terminal_->Pid()));
}

class LiveMeasureLarge : public LiveMeasure {
protected:
    void SetUp() override {
        mastergen::Options o;
        o.contracts = 50000;
        o.assets = 40;
        o.spreads = 200;
        o.participants = 50;
        std::string error;
        ASSERT_TRUE(mastergen::WriteMasterFiles(masters_.path, o, error)) << error;
        master_ = masters_.path;
        uploadBoundMs_ = 600000;
        LiveMeasure::SetUp();
    }
    testsupport::TempFolder masters_{"vran-live-masters"};
};

// Keys of the frame's commands that open windows, as a dealer opens them.
const char* const kWindowKeys[] = {
    "F6", "F5", "F11", "F3", "F7", "F8", "shift+F12", "alt+F6", "ctrl+F10", "ctrl+i", "F9", "shift+F11",
    "ctrl+F11", "alt+F2", "ctrl+F8", "ctrl+F7", "F1", "shift+F7", "ctrl+s", "ctrl+F9", "shift+F8", "ctrl+Next",
};

TEST_F(LiveMeasureLarge, ResidentWithFiftyThousandContractsAndTwentyWindows) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    ASSERT_NO_FATAL_FAILURE(WatchOneFuture(futures_[0], false));
    Figure("logged_on_rss_mb", ResidentMb(terminal_->Pid()));
    int pressed = 0;
    for (const char* key : kWindowKeys) {
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        ASSERT_TRUE(Key(key));
        ++pressed;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // A box the key brought up (a question or a refusal) is answered.
        for (int i = 0; i < 3 && !SmallerWindow().empty(); ++i) {
            Key("Return");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(5));
    Save("windows_open");
    Figure("keys_pressed", pressed);
    Figure("rss_mb", ResidentMb(terminal_->Pid()));
}
