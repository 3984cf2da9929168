// The fixture of the live tests: the real vran-fxd, configured by the demo's
// own set-up, on the SDL display of a virtual X server of its own, against
// hostsim with the demo market on free ports, driven only by X input events
// (xdotool). What the dealer must see is found in grabs of the screen by
// colour rather than by fixed coordinates; every grab is saved as a PNG.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <sstream>
#include <thread>

#include "HostTestSupport.h"
#include "Processes.h"
#include "Screen.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"

namespace live {

// Polls done() every 50 ms until it holds or boundMs have passed.
inline bool WaitFor(const std::function<bool()>& done, int boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The expiry of a future as the market watch takes it ("28JAN2027"): the
// master file's expiry is in seconds from 1980-01-01, the exchange's time
// (India, UTC+5:30).
inline std::string ExpiryText(long long exchangeSeconds) {
    const time_t t = static_cast<time_t>(exchangeSeconds + 315532800LL + 19800);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%d%b%Y", &tm);
    std::string s = text;
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One future of the master file: its token and expiry text.
struct Future {
    std::string token, symbol, expiry;
};

inline std::vector<Future> FuturesOf(const std::string& contractFile) {
    std::vector<Future> out;
    std::ifstream in(contractFile);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string field; std::getline(s, field, '|');) f.push_back(field);
        if (f.size() > 6 && f[2] == "FUTCUR") out.push_back({f[0], f[3], ExpiryText(std::atoll(f[6].c_str()))});
    }
    return out;
}

}  // namespace live

using live::Box;
using live::Child;
using live::Future;
using live::Grab;
using live::Launch;
using live::Rgb;
using live::ExpiryText;
using live::ReadFile;
using live::WaitFor;
using live::FuturesOf;

class LiveTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path.empty());
        if (!StartXvfb()) GTEST_SKIP() << "no X server can be started here (Xvfb): the live test is skipped";
        ASSERT_NO_FATAL_FAILURE(StartHostAndTerminal());
    }

    void TearDown() override {
        if (terminal_ && terminal_->Started()) {
            const std::string log = ReadFile(dir_.path + "/vran-fxd.out");
            if (HasFailure()) std::printf("vran-fxd output:\n%s\nhostsim log:\n%s\n", log.c_str(), sim_->Log().c_str());
        }
        terminal_.reset();
        sim_.reset();
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
        xvfb_.reset();
    }

    // Xvfb on a display number it finds free itself (-displayfd).
    bool StartXvfb() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        Launch x;
        x.argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen_, "-nolisten", "tcp"};
        x.output = dir_.path + "/xvfb.out";
        x.extraFd = fds[1];
        xvfb_ = std::make_unique<Child>(x);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (xvfb_->Started() && poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) return false;
        displayName_ = ":" + number;
        display_ = XOpenDisplay(displayName_.c_str());
        return display_ != nullptr;
    }

    void StartHostAndTerminal() {
        const std::string root = VRAN_SOURCE_DIR;
        const std::string demoConf = root + "/sim/config/demo.conf";
        const std::string data = dir_.path + "/data", config = dir_.path + "/config", runtime = dir_.path + "/runtime";
        work_ = dir_.path + "/work";
        for (const std::string& d : {data, config, runtime, work_}) mkdir(d.c_str(), 0700);
        const int broadcastPort = hosttest::FreeUdpPort();
        std::vector<std::string> hostArgs{"--config", demoConf, "--listen", "127.0.0.1:0", "--broadcast",
                                          "239.255.42.1:" + std::to_string(broadcastPort)};
        if (!master_.empty()) hostArgs.insert(hostArgs.end(), {"--master", master_});
        sim_ = std::make_unique<hosttest::HostSim>("", hostArgs);
        ASSERT_TRUE(sim_->Running()) << sim_->Log();
        const std::map<std::string, std::string> env = {
            {"XDG_CONFIG_HOME", config}, {"XDG_DATA_HOME", data}, {"XDG_RUNTIME_DIR", runtime},
            {"VRAN_DEMO_PORT", std::to_string(sim_->Port())}, {"VRAN_DEMO_BROADCAST_PORT", std::to_string(broadcastPort)},
            {"VRAN_DEMO_LOGON_KEYS", root + "/sim/config/test-logon-keys.conf"}};
        Launch setup{{VRAN_DEMO_SETUP_PATH}, env, "", dir_.path + "/setup.out"};
        ASSERT_EQ(live::RunToEnd(setup), 0) << ReadFile(setup.output);
        const std::string driveD = data + "/vran-fxd/drives/D";
        if (master_.empty()) {
            Launch master{{HOSTSIM_PROGRAM, "--config", demoConf, "--write-master", driveD}, {}, "", dir_.path + "/master.out"};
            ASSERT_EQ(live::RunToEnd(master), 0) << ReadFile(master.output);
        } else {
            Launch copy{{"cp", "-r", master_ + "/.", driveD}, {}, "", dir_.path + "/master.out"};
            ASSERT_EQ(live::RunToEnd(copy), 0) << ReadFile(copy.output);
        }
        // The built-in colour scheme, as the demo writes it.
        Launch scheme{{VRAN_SCHEME_FILE_PATH, driveD + "/VranCDData-QWX/Colour"}, {}, "", dir_.path + "/scheme.out"};
        ASSERT_EQ(live::RunToEnd(scheme), 0) << ReadFile(scheme.output);
        futures_ = FuturesOf(driveD + "/cd_contract.txt");
        ASSERT_GE(futures_.size(), 2u);

        terminalEnv_ = env;
        terminalEnv_["DISPLAY"] = displayName_;
        terminalEnv_["VRAN_DISPLAY"] = "sdl";
        terminalEnv_["SDL_VIDEODRIVER"] = "";
        terminalEnv_["WAYLAND_DISPLAY"] = "";
        terminalEnv_["VRAN_CUT_TEXTS"] = dir_.path + "/cut-texts.txt";
        ASSERT_NO_FATAL_FAILURE(StartTerminal());
    }
    void StartTerminal() {
        terminal_ = std::make_unique<Child>(Launch{{VRAN_FXD_PATH}, terminalEnv_, work_, dir_.path + "/vran-fxd.out"});
        ASSERT_TRUE(terminal_->Started());
    }

    // ---- Driving -----------------------------------------------------------

    // xdotool on the test's display; false when it failed.
    bool Xdo(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        const std::string out = dir_.path + "/xdotool.out";
        std::remove(out.c_str());
        if (live::RunToEnd(Launch{args, {{"DISPLAY", displayName_}}, "", out}, 20000) == 0) return true;
        std::string line;
        for (const std::string& a : args) line += a + " ";
        ADD_FAILURE() << line << "failed: " << ReadFile(out);
        return false;
    }
    // The terminal's frame window (its caption starts "VRAN-FXD"), given the
    // keyboard focus: without a window manager nothing else gives it.
    void FocusFrame() {
        std::string id;
        WaitFor([&] { return !(id = VisibleWindow("^VRAN-FXD")).empty(); }, 10000);
        ASSERT_FALSE(id.empty()) << "no window captioned VRAN-FXD";
        ASSERT_TRUE(FocusWindow(id)) << "the frame does not take the keyboard focus";
    }
    // Gives window id the keyboard focus, again until the server says it has it.
    bool FocusWindow(const std::string& id) {
        return WaitFor(
            [&] {
                Xdo({"windowfocus", id});
                std::istringstream in(XdoOutput({"getwindowfocus"}));
                std::string focused;
                in >> focused;
                return focused == id;
            },
            5000);
    }
    // The xdotool output of args ("" when it failed).
    std::string XdoOutput(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        const std::string file = dir_.path + "/xdotool-answer.out";
        std::remove(file.c_str());
        if (live::RunToEnd(Launch{args, {{"DISPLAY", displayName_}}, "", file}, 20000) != 0) return "";
        return ReadFile(file);
    }
    // The first visible window whose caption matches name ("" when none).
    std::string VisibleWindow(const std::string& name) {
        std::istringstream in(XdoOutput({"search", "--onlyvisible", "--name", name}));
        std::string id;
        in >> id;
        return id;
    }
    bool VisibleWindowNamed(const std::string& name) { return !VisibleWindow(name).empty(); }
    // A visible window lower than half the screen (a dialog or bar over the frame).
    std::string SmallerWindow() {
        std::istringstream in(XdoOutput({"search", "--onlyvisible", "--name", ""}));
        for (std::string id; in >> id;) {
            const Box b = WindowBox(id);
            if (b.Width() >= 100 && b.Height() >= 40 && b.Height() < 512) return id;
        }
        return "";
    }
    // Where a window lies on the screen.
    Box WindowBox(const std::string& id) {
        std::map<std::string, int> v;
        std::istringstream in(XdoOutput({"getwindowgeometry", "--shell", id}));
        for (std::string line; std::getline(in, line);)
            if (const size_t eq = line.find('='); eq != std::string::npos) v[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        return {v["X"], v["Y"], v["X"] + v["WIDTH"] - 1, v["Y"] + v["HEIGHT"] - 1};
    }
    // A dialog captioned name (any dialog when name is empty), shown and painted (mostly button face), given
    // the keyboard focus; false when none came within boundMs.
    bool FocusDialog(const std::string& name, int boundMs) {
        std::string id;
        return WaitFor(
                   [&] {
                       id = name.empty() ? SmallerWindow() : VisibleWindow(name);
                       if (id.empty()) return false;
                       const Box box = WindowBox(id);
                       const Grab s = Screen();
                       return box.Width() > 20 && s.Count(box, [](Rgb c) { return live::Near(c, live::kButtonFace, 2); }) >
                                                     box.Width() * box.Height() / 2;
                   },
                   boundMs) &&
               FocusWindow(id);
    }
    bool Click(int x, int y) { return Xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }
    bool Key(const std::string& key) { return Xdo({"key", "--delay", "150", key}); }
    // Typed a character at a time, slowly enough that none is lost.
    bool Type(const std::string& text) { return Xdo({"type", "--delay", "120", text}); }

    // ---- Seeing ------------------------------------------------------------

    Grab Screen() { return live::GrabScreen(display_); }
    // The grab saved as live_NN_<name>.png in the test's output folder.
    Grab Save(const std::string& name) {
        Grab g = Screen();
        char file[200];
        std::snprintf(file, sizeof file, "live_%s_%02d_%s.png",
                      ::testing::UnitTest::GetInstance()->current_test_info()->name(), ++saved_, name.c_str());
        EXPECT_TRUE(g.SavePng(testsupport::OutputPath(file))) << file;
        return g;
    }
    // Polls grabs until seen() holds for one (bound boundMs); that grab, or
    // the last one.
    Grab WaitToSee(const std::function<bool(const Grab&)>& seen, int boundMs, bool* found) {
        Grab g;
        *found = WaitFor(
            [&] {
                g = Screen();
                return seen(g);
            },
            boundMs);
        return g;
    }

    // The logon view's edit fields (user, member, password, new password):
    // white boxes of one width in one column, not the white of a window
    // still being painted.
    static bool LooksLikeTheLogonFields(const std::vector<Box>& fields, int screenWidth) {
        if (fields.size() != 4) return false;
        for (const Box& f : fields)
            if (std::abs(f.left - fields[0].left) > 3 || std::abs(f.Width() - fields[0].Width()) > 3 ||
                f.Width() > screenWidth / 3 || f.Height() > 40)
                return false;
        return true;
    }
    // The logon view: its four buttons below its four fields.
    static bool LogonViewShown(const Grab& s) {
        const std::vector<Box> buttons = live::FindLogonButtons(s);
        return buttons.size() == 4 && LooksLikeTheLogonFields(live::FindWhiteBoxes(s, buttons[0].top), s.Width());
    }
    // The logon view on screen, the upload done and the demo dealer logged
    // on, the self-trade prevention default kept.
    void UploadAndLogOn() {
        bool found = false;
        // The logon view: its four buttons and its white fields.
        std::vector<Box> buttons, fields;
        Grab g = WaitToSee(
            [&](const Grab& s) {
                buttons = live::FindLogonButtons(s);
                if (buttons.size() != 4) return false;
                fields = live::FindWhiteBoxes(s, buttons[0].top);
                return LooksLikeTheLogonFields(fields, s.Width());
            },
            30000, &found);
        Save("logon_view");
        ASSERT_TRUE(found) << "the logon view's four buttons and its fields are not on screen (" << buttons.size()
                           << " buttons, " << fields.size() << " white fields)";
        const Box upload = buttons[2];
        ASSERT_NO_FATAL_FAILURE(FocusFrame());

        // Upload: the master files of drive D into the database; the view's
        // status says so in green below the buttons.
        const Box status{0, upload.bottom + 1, g.Width() - 1, g.Height() - 1};
        ASSERT_TRUE(Click(upload.CentreX(), upload.CentreY()));
        g = WaitToSee([&](const Grab& s) { return s.Count(status, live::IsGreen) > 200; }, uploadBoundMs_, &found);
        Save("upload_completed");
        ASSERT_TRUE(found) << "no green status below the logon buttons after Upload";
        // The upload's progress window goes, and the focus with it.
        ASSERT_TRUE(WaitFor([&] { return !VisibleWindowNamed("^Upload Process$"); }, uploadBoundMs_ / 3));

        // Logon: user, member and password typed, Enter confirms.
        const Grab empty = Screen();
        fields = live::FindWhiteBoxes(empty, live::FindLogonButtons(empty).empty() ? 0 : live::FindLogonButtons(empty)[0].top);
        ASSERT_TRUE(LooksLikeTheLogonFields(fields, empty.Width())) << fields.size() << " white fields after the upload";
        const Box userId = fields[0];
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        // What is typed shows once the view has painted it (which can take a
        // moment while the terminal is busy with its start).
        ASSERT_TRUE(Click(userId.CentreX(), userId.CentreY()));
        ASSERT_TRUE(Type("1"));
        found = WaitFor([&] { return Screen().Differing(empty, userId) > 10; }, 10000);
        if (!found) Save("user_id_refused");
        ASSERT_TRUE(found) << "the user id field shows nothing typed";
        ASSERT_TRUE(Type("001"));
        ASSERT_TRUE(Key("Tab"));
        ASSERT_TRUE(Type("DEM01"));
        ASSERT_TRUE(Key("Tab"));
        ASSERT_TRUE(Type("demo1001"));
        WaitToSee(
            [&](const Grab& s) {
                for (size_t i = 0; i < 3; ++i)
                    if (s.Differing(empty, fields[i]) <= 20) return false;
                return true;
            },
            10000, &found);
        Save("logon_typed");
        ASSERT_TRUE(found) << "user, member or password shows nothing typed";
        ASSERT_TRUE(Key("Return"));
        ASSERT_TRUE(WaitFor([&] { return sim_->LogContains("user 1001 logged on"); }, uploadBoundMs_)) << sim_->Log();
        // The first logon asks whether to change the self-trade prevention
        // default: No (Tab to it, Enter).
        ASSERT_TRUE(FocusDialog("^Self Trade Prevention Option$", uploadBoundMs_))
            << "no self-trade prevention question after the logon";
        Save("self_trade_question");
        ASSERT_TRUE(Key("Tab"));
        ASSERT_TRUE(Key("Return"));
        ASSERT_TRUE(WaitFor([&] { return !VisibleWindowNamed("^Self Trade Prevention Option$"); }, 10000));
    }

    // The texts the terminal's visible lists and grids had to cut short, as
    // "caption: text", of the windows whose caption starts with caption.
    std::vector<std::string> CutTexts(const std::string& caption) {
        std::vector<std::string> out;
        std::istringstream in(ReadFile(dir_.path + "/cut-texts.txt"));
        for (std::string line; std::getline(in, line);) {
            const size_t tab = line.find('\t');
            if (tab == std::string::npos || line.compare(0, caption.size(), caption) != 0) continue;
            out.push_back(line.substr(0, tab) + ": " + line.substr(tab + 1));
        }
        return out;
    }

    std::vector<std::map<std::string, std::string>> MyOrders() {
        const std::string file = sim_->Folder() + "/book.txt";
        std::vector<std::map<std::string, std::string>> orders;
        if (sim_->Command("book dump " + file).substr(0, 2) != "ok") return orders;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("order ", 0) != 0) continue;
            auto fields = hosttest::AnswerFields("ok " + line.substr(line.find(' ', 6) + 1));
            fields["number"] = line.substr(6, line.find(' ', 6) - 6);
            if (fields["user"] == "1001") orders.push_back(fields);
        }
        return orders;
    }

    std::string screen_ = "1280x1024x24";  // the virtual screen's size and depth
    std::string master_;                   // master files for hostsim and drive D; "" the demo market's
    int uploadBoundMs_ = 30000;            // how long the upload and the logon may take
    testsupport::TempFolder dir_{"vran-live"};
    std::unique_ptr<Child> xvfb_;
    std::string displayName_;
    Display* display_ = nullptr;
    std::unique_ptr<hosttest::HostSim> sim_;
    std::unique_ptr<Child> terminal_;
    std::string work_;
    std::map<std::string, std::string> terminalEnv_;
    std::vector<Future> futures_;
    int saved_ = 0;
};

