// The security chart of a running terminal: hostsim and chartsim on free
// ports of 127.0.0.1, chartsim serving the contracts of hostsim's master
// files, the chart server's address in the profile. The demo dealer logs on,
// opens the chart with Ctrl+Shift+S, types a future and asks for its Day
// records, then its Historical ones; with chartsim stopped the next request
// is refused. The frame's minimise and restore hide and show the dialog.
#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/ConnectionSettings.h"
#include "charts/CSecGraph.h"
#include "common/WindowKinds.h"
#include "platform/chart/ChartView.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/framework/WindowThreadCall.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

extern char** environ;

namespace {

using testsupport::PumpPending;
using testsupport::PumpUntil;

// chartsim with its commands on a pipe.
class ChartSim {
public:
    explicit ChartSim(const std::string& master) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&fa, toChild[1]);
        posix_spawn_file_actions_addclose(&fa, fromChild[0]);
        std::vector<std::string> all{CHARTSIM_PROGRAM, "--listen", "127.0.0.1:0", "--master", master};
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, CHARTSIM_PROGRAM, &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(toChild[0]);
        close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
        const std::string first = Line();
        const size_t colon = first.rfind(':');
        if (first.rfind("chartsim: listening on ", 0) == 0 && colon != std::string::npos)
            port_ = std::atoi(first.c_str() + colon + 1);
    }
    ~ChartSim() {
        if (in_ >= 0) close(in_);
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        if (out_ >= 0) close(out_);
    }
    int Port() const { return port_; }
    // The lines of a command's answer up to its "ok" or "error" line.
    std::vector<std::string> Command(const std::string& line) {
        const std::string text = line + "\n";
        if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
        std::vector<std::string> lines;
        for (std::string l = Line(); !l.empty(); l = Line()) {
            lines.push_back(l);
            if (l.rfind("ok", 0) == 0 || l.rfind("error", 0) == 0) break;
        }
        return lines;
    }

private:
    std::string Line(int ms = 10000) {
        std::string line;
        for (;;) {
            const size_t nl = pending_.find('\n');
            if (nl != std::string::npos) {
                line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, ms) <= 0) return line;
            char buf[4096];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return line;
            pending_.append(buf, static_cast<size_t>(n));
        }
    }
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, port_ = 0;
    std::string pending_;
};

class ChartDataEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        const std::string master = t.DriveFolder('D');
        lines = hostmaster::WriteMasterFiles(master);
        const hostmaster::ContractLine* future = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(future, nullptr);
        token = std::atoi(future->fields[0].c_str());
        char date[16] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(future->fields[6].c_str()), date, nullptr);
        expiry = std::string(date).substr(std::strlen(date) - 7);
        chartsim = std::make_unique<ChartSim>(master);
        ASSERT_GT(chartsim->Port(), 0);
        // The chart server of the test's profile.
        CAppSession& s = t.Session();
        CAppRegistry registry;
        CONNECTION_SETTINGS settings{};
        ASSERT_EQ(registry.ReadConnectionSettings(settings, s.m_ProfileName), 1);
        std::snprintf(settings.DRXIPAddress, sizeof settings.DRXIPAddress, "%s", "127.0.0.1");
        std::snprintf(settings.DRXPort, sizeof settings.DRXPort, "%d", chartsim->Port());
        ASSERT_EQ(registry.WriteConnectionSettings(settings, s.m_ProfileName), 1);
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        platform::MessageBoxService::Instance().Clear();
        ASSERT_TRUE(PumpUntil([&] { return (logon = logone2e::FindView<CLogon>(s, 1)) != nullptr; }, 10000));
        ASSERT_NO_FATAL_FAILURE(LogOnAndWaitForDownloads());
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        chartsim.reset();
        LogonEndToEnd::TearDown();
    }
    // Ctrl+Shift and a key, as the dealer presses them: the frame's
    // accelerators first.
    void PressCtrlShift(UINT key) {
        ::SetFocus(t.Frame()->GetSafeHwnd());
        platform::display::InjectKey(VK_CONTROL, true, 0);
        platform::display::InjectKey(VK_SHIFT, true, 0);
        PumpUntil([] { return ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) < 0; }, 5000);
        MSG m{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        platform::display::InjectKey(VK_SHIFT, false, 0);
        platform::display::InjectKey(VK_CONTROL, false, 0);
        PumpPending();
    }
    // The dialog lives on the chart thread: everything goes through its handle.
    HWND Dialog() const { return CSecGraph::Handle(); }
    std::string Text(int id) const {
        char text[128] = {};
        ::GetDlgItemText(Dialog(), id, text, sizeof text);
        return text;
    }
    void SetText(int id, const std::string& text) { ::SetDlgItemText(Dialog(), id, text.c_str()); }
    void Click(int id) { ::SendMessage(::GetDlgItem(Dialog(), id), BM_CLICK, 0, 0); }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(Dialog(), id)) != 0; }
    void SelectInstrument(const char* name) {
        const HWND combo = ::GetDlgItem(Dialog(), CSecGraph::kInstrument);
        ::SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        ::SendMessage(Dialog(), WM_COMMAND, MAKEWPARAM(CSecGraph::kInstrument, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo));
    }
    // What the dialog holds, read on its thread.
    int Stored() {
        int count = -1;
        AfxCallOnWindowThread(Dialog(), [&](CWnd& w) {
            if (auto* d = dynamic_cast<CSecGraph*>(&w)) count = d->Store().Count();
        });
        return count;
    }
    bool Pending() {
        bool pending = true;
        AfxCallOnWindowThread(Dialog(), [&](CWnd& w) {
            if (auto* d = dynamic_cast<CSecGraph*>(&w)) pending = d->IsRequestPending();
        });
        return pending;
    }
    bool Connected() {
        bool connected = true;
        AfxCallOnWindowThread(Dialog(), [&](CWnd& w) {
            if (auto* d = dynamic_cast<CSecGraph*>(&w)) connected = d->Client().IsConnected();
        });
        return connected;
    }
    void Picture(const char* name) {
        std::shared_ptr<platform::gfx::MemorySurface> picture;
        AfxCallOnWindowThread(Dialog(), [&](CWnd& w) {
            w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            picture = platform::display::Compose(w.GetSafeHwnd());
        });
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    int Requests() {
        const std::vector<std::string> answer = chartsim->Command("requests");
        return answer.empty() ? -1 : std::atoi(answer.back().c_str() + std::strlen("ok requests "));
    }

    std::vector<hostmaster::ContractLine> lines;
    int32_t token = 0;
    std::string expiry;
    std::unique_ptr<ChartSim> chartsim;
};

TEST_F(ChartDataEndToEnd, DayAndHistoricalRecordsOfAFutureThenTheServerGone) {
    PressCtrlShift('S');
    ASSERT_TRUE(PumpUntil([&] { return Dialog() != nullptr && ::IsWindowVisible(Dialog()); }, 10000))
        << logone2e::BoxTexts();
    // The chart thread shows it with the Day interval.
    ASSERT_TRUE(PumpUntil([&] { return Text(CSecGraph::kStart) == "09:00"; }, 10000)) << logone2e::BoxTexts();
    // After logon the default windows are open: nothing is preset or asked.
    EXPECT_EQ(Text(CSecGraph::kSymbol), "SYMBOL");
    EXPECT_EQ(Requests(), 0);

    SelectInstrument("FUTCUR");
    SetText(CSecGraph::kSymbol, "USDINR");
    SetText(CSecGraph::kExpiry, expiry);
    Click(CSecGraph::kRequest);
    ASSERT_TRUE(PumpUntil([&] { return !Pending(); }, 20000)) << Text(CSecGraph::kStatus);
    EXPECT_EQ(Text(CSecGraph::kStatus), "") << logone2e::BoxTexts();
    EXPECT_EQ(Stored(), 481);  // a record a minute, 09:00 to 17:00
    const std::vector<std::string> asked = chartsim->Command("requests");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].find("token=" + std::to_string(token)), std::string::npos) << asked[0];
    EXPECT_TRUE(Enabled(CSecGraph::kRequest));
    EXPECT_TRUE(Enabled(CSecGraph::kHistorical));
    ASSERT_NO_FATAL_FAILURE(Picture("chart_dialog_day.png"));

    // The main frame minimised and restored hides and shows the dialog.
    t.Frame()->ShowWindow(SW_MINIMIZE);
    PumpPending();
    EXPECT_FALSE(::IsWindowVisible(Dialog()));
    t.Frame()->ShowWindow(SW_RESTORE);
    PumpPending();
    EXPECT_TRUE(::IsWindowVisible(Dialog()));

    Click(CSecGraph::kHistorical);
    ASSERT_TRUE(PumpUntil([&] { return !Pending(); }, 20000)) << Text(CSecGraph::kStatus);
    EXPECT_EQ(Text(CSecGraph::kStart), "29AUG2008");
    EXPECT_GT(Stored(), 200);
    EXPECT_EQ(Requests(), 2);

    // The server stops: the connection goes, the next request is refused.
    ASSERT_EQ(chartsim->Command("stop").back().rfind("ok", 0), 0u);
    ASSERT_TRUE(PumpUntil([&] { return !Connected(); }, 10000));
    platform::MessageBoxService::Instance().Clear();
    Click(CSecGraph::kDay);
    ASSERT_TRUE(PumpUntil([] { return platform::MessageBoxService::Instance().Count() > 0; }, 10000))
        << Text(CSecGraph::kStatus);
    PumpUntil([&] { return Enabled(CSecGraph::kRequest); }, 5000);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              std::vector<std::string>{"DRX not Running Please Start DRX"});
    EXPECT_TRUE(Enabled(CSecGraph::kRequest));
    ASSERT_NO_FATAL_FAILURE(Picture("chart_dialog_refused.png"));

    Click(CSecGraph::kExit);
    PumpPending();
    EXPECT_FALSE(::IsWindowVisible(Dialog()));
}


// The drawing of the charts in the running terminal: the Day chart of the
// contract typed, its tool tip under the pointer, zooming in with "+" and
// clicks on the chart, a step of the scroll bar, and the Historical candles
// with RSI above.
class ChartDrawEndToEnd : public ChartDataEndToEnd {
protected:
    // The exchange's clock (UTC+05:30, where exchange time 0 is midnight of
    // 1 January 1980), so that the chart's times read as the dealer's.
    void SetUp() override {
        platform::SetExchangeUtcOffset(19800);
        ChartDataEndToEnd::SetUp();
    }
    void TearDown() override {
        ChartDataEndToEnd::TearDown();
        platform::UseConfiguredExchangeZone();
    }
    // What the dialog drew, read on its thread.
    struct Drawn {
        int count = -1;
        int64_t firstTime = 0;
        double width = 0;
        // The viewer's picture, copied on the dialog's thread.
        int w = 0, h = 0;
        std::vector<COLORREF> pixels;
        HWND tip = nullptr;
        bool spots = false;
        COLORREF Pixel(int x, int y) const {
            return x >= 0 && y >= 0 && x < w && y < h ? pixels[static_cast<size_t>(y * w + x)] : CLR_INVALID;
        }
        int Count(RECT r, COLORREF c) const {
            int n = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) n += Pixel(x, y) == c;
            return n;
        }
    };
    Drawn Read() {
        Drawn d;
        AfxCallOnWindowThread(Dialog(), [&](CWnd& w) {
            auto* g = dynamic_cast<CSecGraph*>(&w);
            if (!g) return;
            d.count = g->DrawnCount();
            if (!g->DrawnSeries().times.empty()) d.firstTime = g->DrawnSeries().times.front();
            auto* v = platform::chart::ChartView::FromWindow(::GetDlgItem(w.GetSafeHwnd(), CSecGraph::kViewer));
            if (!v) return;
            d.width = v->GetViewPort().Width();
            d.tip = v->ToolTipWindow();
            d.spots = v->HasHotSpots();
            if (const platform::gfx::MemorySurface* image = v->Image()) {
                auto* surface = const_cast<platform::gfx::MemorySurface*>(image);
                d.w = surface->Width();
                d.h = surface->Height();
                d.pixels.reserve(static_cast<size_t>(d.w * d.h));
                for (int y = 0; y < d.h; ++y)
                    for (int x = 0; x < d.w; ++x) d.pixels.push_back(surface->Pixel(x, y));
            }
        });
        return d;
    }
    // A point of the viewer on the screen.
    POINT OnScreen(int id, int x, int y) const {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(Dialog(), id), &r);
        return POINT{r.left + x, r.top + y};
    }
    void MoveTo(POINT p) {
        platform::display::InjectMouseMove(p.x, p.y);
        PumpPending();
    }
    void ClickAt(POINT p) {
        platform::display::InjectMouseMove(p.x, p.y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, p.x, p.y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, p.x, p.y);
        PumpPending();
    }
    void Choose(int id, const char* text) {
        const HWND combo = ::GetDlgItem(Dialog(), id);
        ::SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        ::SendMessage(Dialog(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    void Request() {
        Click(CSecGraph::kRequest);
        ASSERT_TRUE(PumpUntil([&] { return !Pending(); }, 20000)) << Text(CSecGraph::kStatus);
    }
};

TEST_F(ChartDrawEndToEnd, DayChartItsToolTipZoomAndScroll) {
    PressCtrlShift('S');
    ASSERT_TRUE(PumpUntil([&] { return Dialog() != nullptr && Text(CSecGraph::kStart) == "09:00"; }, 10000))
        << logone2e::BoxTexts();
    SelectInstrument("FUTCUR");
    SetText(CSecGraph::kSymbol, "USDINR");
    SetText(CSecGraph::kExpiry, expiry);
    ASSERT_NO_FATAL_FAILURE(Request());
    // chartsim has a record a minute from 09:00 to 17:00: all are drawn.
    Drawn d = Read();
    EXPECT_EQ(d.count, 481);
    ASSERT_GT(d.w, 0);
    ASSERT_NO_FATAL_FAILURE(Picture("chart_e2e_day.png"));

    // The pointer on the price line: its tool tip says the symbol, the time
    // and the price with the symbol's decimals.
    const COLORREF line = RGB(0x00, 0x00, 0x40);
    POINT at{-1, -1};
    for (int y = 40; y < 480 && at.x < 0; ++y)
        if (d.Pixel(390, y) == line) at = POINT{390, y};
    ASSERT_GE(at.x, 0);
    MoveTo(OnScreen(CSecGraph::kViewer, at.x, at.y));
    ASSERT_TRUE(PumpUntil([&] { return Read().spots; }, 5000));
    MoveTo(OnScreen(CSecGraph::kViewer, at.x + 1, at.y));
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(d.tip) != 0; }, 5000));
    const std::string tip = testsupport::WindowText(d.tip);
    EXPECT_EQ(tip.rfind("USDINR - ", 0), 0u) << tip;
    const int decimals = t.Session().GetUtility().GetPriceDecimals("USDINR");
    const size_t dot = tip.rfind('.');
    ASSERT_NE(dot, std::string::npos) << tip;
    EXPECT_EQ(static_cast<int>(tip.size() - dot - 1), decimals >= 1 && decimals <= 7 ? decimals : 2) << tip;
    // The point's time on the exchange's clock, within the day's session.
    const size_t colon = tip.find(':');
    ASSERT_NE(colon, std::string::npos) << tip;
    const int hour = std::atoi(tip.c_str() + colon - 2);
    EXPECT_TRUE(hour >= 9 && hour <= 17) << tip;

    // "+" and two clicks on the chart: a quarter of the day, the scroll bar on.
    EXPECT_FALSE(Enabled(CSecGraph::kScrollBar));
    Click(CSecGraph::kZoomIn);
    ClickAt(OnScreen(CSecGraph::kViewer, 390, 250));
    ASSERT_TRUE(PumpUntil([&] { return Read().width < 0.75; }, 5000));
    ClickAt(OnScreen(CSecGraph::kViewer, 390, 250));
    ASSERT_TRUE(PumpUntil([&] { return Read().width < 0.3; }, 5000));
    d = Read();
    EXPECT_NEAR(d.count, 120, 2);
    EXPECT_TRUE(Enabled(CSecGraph::kScrollBar));
    const int64_t before = d.firstTime;
    // The scroll bar's right arrow: a line step of a tenth of the page.
    RECT bar{};
    ::GetWindowRect(::GetDlgItem(Dialog(), CSecGraph::kScrollBar), &bar);
    ClickAt(POINT{bar.right - 3, (bar.top + bar.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return Read().firstTime > before; }, 5000));
    d = Read();
    EXPECT_NEAR(static_cast<double>(d.firstTime - before), 12 * 60, 2 * 60);
    EXPECT_NEAR(d.count, 120, 2);
    ASSERT_NO_FATAL_FAILURE(Picture("chart_e2e_day_zoomed.png"));
}

TEST_F(ChartDrawEndToEnd, HistoricalCandlesWithRsi) {
    PressCtrlShift('S');
    ASSERT_TRUE(PumpUntil([&] { return Dialog() != nullptr && Text(CSecGraph::kStart) == "09:00"; }, 10000))
        << logone2e::BoxTexts();
    SelectInstrument("FUTCUR");
    SetText(CSecGraph::kSymbol, "USDINR");
    SetText(CSecGraph::kExpiry, expiry);
    Choose(CSecGraph::kUpperIndicator, "RSI");
    Click(CSecGraph::kHistorical);
    ASSERT_TRUE(PumpUntil([&] { return !Pending(); }, 20000)) << Text(CSecGraph::kStatus);
    Choose(CSecGraph::kChartType, "CandleStick");
    const Drawn d = Read();
    EXPECT_GT(d.count, 200);
    ASSERT_GT(d.w, 0);
    // Candles in the main pane under the RSI pane; RSI's line above.
    const RECT main{40, 8 + 116, 738, 8 + 116 + 368};
    EXPECT_GT(d.Count(main, RGB(0x33, 0xFF, 0x33)), 50);
    EXPECT_GT(d.Count(main, RGB(0xFF, 0x33, 0x33)), 50);
    EXPECT_GT(d.Count(RECT{40, 8, 738, 124}, RGB(0x80, 0x00, 0x80)), 50);
    ASSERT_NO_FATAL_FAILURE(Picture("chart_e2e_hist.png"));
}

}  // namespace
