// The hostsim program itself: its help text and the demo configuration.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "sim/Codes.h"
#include "sim/LogonCipher.h"
#include "sim/Messages.h"
#include "sim/tests/TestClient.h"

extern char** environ;

namespace {

std::string ReadOutput(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

}  // namespace

TEST(Program, HelpDocumentsEveryOption) {
    std::string help = ReadOutput(std::string(HOSTSIM_PROGRAM) + " --help");
    for (const char* opt : {"--config", "--keys", "--listen", "--broadcast ", "--broadcast-interface", "--rate",
                            "--streams", "--master", "--write-master", "--scenario", "--control-socket", "--no-stdin",
                            "--port-file", "--blocks", "--seed", "--transcript-limit", "--quiet", "--help", "--x25-listen",
                            "--assume-logon"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
    for (const char* cmd : {"message", "history", "send", "price", "status", "contract-text", "fault", "listen",
                            "refuse", "expire", "short", "blocks", "rate", "broadcast", "invite", "dump", "after",
                            "quit", "every", "emit", "emit-all", "assume_logon", "refuse-step", "download_inclusive",
                            "download_pause", "ldb_alternate_codes", "report_records", "strict", "faults", "x25", "quote-reply-error", "picture_records",
                            "feed_codes", "feed_tokens"})
        EXPECT_NE(help.find(std::string("  ") + cmd + " "), std::string::npos) << cmd;
}

TEST(Program, DemoConfigurationStartsWithOneCommand) {
    std::string config = std::string(HOSTSIM_CONFIG_DIR) + "/demo.conf";
    // The demo's fixed ports are swapped for free ones so that tests can run side by side.
    const char* argv[] = {HOSTSIM_PROGRAM, "--config", config.c_str(), "--listen", "127.0.0.1:0", "--broadcast",
                          "239.255.42.1:0", "--no-stdin", "--quiet", nullptr};
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, HOSTSIM_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The program tells its port on its first line.
    std::string line;
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1) line += c;
    close(out[0]);
    size_t colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << line;
    int port = atoi(line.c_str() + colon + 1);
    ASSERT_GT(port, 0) << line;
    hostsim::KeyConfig keys;
    std::string err;
    ASSERT_TRUE(keys.Load(std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf", err)) << err;
    {
        hostsim::test::TestClient client(keys);
        ASSERT_TRUE(client.Connect(port));
        ASSERT_TRUE(client.Send(client.LogonRequest(1001, "demo1001", "DEM01")));
        hostsim::test::InFrame f;
        ASSERT_TRUE(client.Receive(f));
        hostsim::Bytes plain;
        ASSERT_TRUE(client.DecipherLogonReply(f.message, plain));
        EXPECT_EQ(hostsim::MsgError(plain), 0);
        EXPECT_EQ(hostsim::GetText(plain, 76, 26), "Demo Dealer One");
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
