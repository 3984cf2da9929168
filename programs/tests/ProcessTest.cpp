// The terminal as a process: a configured headless run stays up, a second
// one ends with 1 and the text on stderr, SIGTERM ends the first with 0; a
// display that cannot open ends the run with 1 and its text; the
// demo script runs the simulator and the terminal on the ports it is given
// and ends both when it is ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

extern char** environ;

namespace {

// What a child started with a clean environment still gets of this test's.
const char* const kPassedOn[] = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS",
                                 "LD_PRELOAD", "FAKETIME", "FAKETIME_DONT_FAKE_MONOTONIC"};

struct Child {
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    pid_t pid = -1;
    int status = 0;
    bool Ended() {
        if (pid < 0) return true;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return true;
        }
        return false;
    }
};

// The display settings default to the headless one.
void Spawn(Child& c, const std::string& program, const std::string& folder, const std::string& errFile,
           const std::vector<std::string>& display = {"VRAN_DISPLAY=headless"}) {
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + folder + "/config", "XDG_DATA_HOME=" + folder + "/data",
                                    "XDG_RUNTIME_DIR=" + folder + "/runtime", "HOME=" + folder, "PATH=/usr/bin:/bin"};
    env.insert(env.end(), display.begin(), display.end());
    // The sanitizers' options and a faked clock (scripts/test runs a year
    // ahead) reach the child as they reach this test.
    for (const char* name : kPassedOn)
        if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    if (posix_spawn(&c.pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Process, SecondInstanceEndsAndSigtermEndsTheFirst) {
    testsupport::TempFolder folder("vran-process");
    std::filesystem::create_directories(folder.path + "/runtime");
    Child setup, first, second;
    Spawn(setup, VRAN_DEMO_SETUP_PATH, folder.path, folder.path + "/setup.err");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return setup.Ended(); }, 20000));
    ASSERT_TRUE(WIFEXITED(setup.status));
    ASSERT_EQ(WEXITSTATUS(setup.status), 0) << Read(folder.path + "/setup.err");

    Spawn(first, VRAN_FXD_PATH, folder.path, folder.path + "/first.err");
    ASSERT_GT(first.pid, 0);
    const std::string lockFolder = folder.path + "/runtime/vran-fxd";
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return std::filesystem::exists(lockFolder) && !std::filesystem::is_empty(lockFolder); }, 20000));
    // The first holds the guard now.
    Spawn(second, VRAN_FXD_PATH, folder.path, folder.path + "/second.err");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return second.Ended(); }, 20000));
    ASSERT_TRUE(WIFEXITED(second.status));
    EXPECT_EQ(WEXITSTATUS(second.status), 1);
    EXPECT_NE(Read(folder.path + "/second.err").find("APPLICATION ALREADY RUNNING"), std::string::npos);
    EXPECT_FALSE(first.Ended()) << Read(folder.path + "/first.err");

    kill(first.pid, SIGTERM);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return first.Ended(); }, 30000));
    ASSERT_TRUE(WIFEXITED(first.status)) << WTERMSIG(first.status) << Read(folder.path + "/first.err");
    EXPECT_EQ(WEXITSTATUS(first.status), 0) << Read(folder.path + "/first.err");
}

// The screen asked for cannot be opened (an X display that is not there): the
// terminal says so and ends with 1, before it reads any setting.
TEST(Process, ADisplayThatCannotOpenEndsWithOneAndSaysSo) {
    testsupport::TempFolder folder("vran-nodisplay");
    Child terminal;
    Spawn(terminal, VRAN_FXD_PATH, folder.path, folder.path + "/terminal.err",
          {"VRAN_DISPLAY=sdl", "SDL_VIDEODRIVER=x11", "DISPLAY=:4711"});
    ASSERT_GT(terminal.pid, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return terminal.Ended(); }, 20000));
    const std::string err = Read(folder.path + "/terminal.err");
    ASSERT_TRUE(WIFEXITED(terminal.status)) << "signal " << WTERMSIG(terminal.status) << ": " << err;
    EXPECT_EQ(WEXITSTATUS(terminal.status), 1) << err;
    EXPECT_NE(err.find("vran-fxd: cannot open the display"), std::string::npos) << err;
}

// A TCP port of the loopback that nobody listens on just now.
int FreeTcpPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

bool Listening(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

bool Alive(pid_t pid) { return pid > 0 && kill(pid, 0) == 0; }

// scripts/demo on free ports, in a folder of its own, with the programs of
// this build (nothing is set up or built); its standard input is a pipe as a
// terminal's would be.
TEST(Process, TheDemoScriptRunsBothProgramsOnItsPortsAndEndsThemTogether) {
    testsupport::TempFolder folder("vran-demo");
    const int port = FreeTcpPort();
    ASSERT_GT(port, 0);
    std::vector<std::string> env = {"VRAN_DEMO_SKIP_SETUP=1", "VRAN_DEMO_SKIP_BUILD=1",
                                    "VRAN_DEMO_BUILD_DIR=" VRAN_BUILD_DIR, "VRAN_DEMO_DIR=" + folder.path + "/demo",
                                    "VRAN_DEMO_PORT=" + std::to_string(port),
                                    "VRAN_DEMO_BROADCAST_PORT=" + std::to_string(FreeTcpPort()),
                                    "VRAN_DISPLAY=headless", "HOME=" + folder.path, "PATH=/usr/bin:/bin"};
    for (const char* name : kPassedOn)
        if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    const std::string errFile = folder.path + "/demo.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string bash = "/bin/bash", script = VRAN_SOURCE_DIR "/scripts/demo";
    char* argv[] = {bash.data(), script.data(), nullptr};
    Child demo;
    if (posix_spawn(&demo.pid, bash.c_str(), &actions, nullptr, argv, envp.data()) != 0) demo.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    ASSERT_GT(demo.pid, 0);

    // "demo: hostsim P, vran-fxd Q; ..." once both are started.
    pid_t hostsim = 0, terminal = 0;
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            const std::string err = Read(errFile);
            const size_t at = err.find("demo: hostsim ");
            return at != std::string::npos &&
                   std::sscanf(err.c_str() + at, "demo: hostsim %d, vran-fxd %d", &hostsim, &terminal) == 2;
        },
        60000))
        << Read(errFile);
    const std::string lockFolder = folder.path + "/demo/runtime/vran-fxd";
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            return Listening(port) && std::filesystem::exists(lockFolder) && !std::filesystem::is_empty(lockFolder);
        },
        30000))
        << Read(errFile);
    EXPECT_TRUE(Alive(hostsim));
    EXPECT_TRUE(Alive(terminal));
    EXPECT_FALSE(demo.Ended()) << Read(errFile);

    kill(demo.pid, SIGTERM);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return demo.Ended(); }, 30000));
    close(input[1]);
    EXPECT_TRUE(WIFEXITED(demo.status) && WEXITSTATUS(demo.status) == 0) << Read(errFile);
    EXPECT_FALSE(Alive(hostsim));
    EXPECT_FALSE(Alive(terminal));
}

}  // namespace
