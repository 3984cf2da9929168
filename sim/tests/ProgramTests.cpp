// The hostsim program itself: its help text and the demo configuration.
#include <gtest/gtest.h>

#include <fcntl.h>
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

// POSIX leaves it to the program to declare this variable. It goes to posix_spawn so that the host
// runs with the test's own environment.
extern char** environ;

namespace {

// Runs the command through the shell and collects its standard output until the end. If popen
// fails the result is empty, and the callers' searches then fail one by one; the exit status is
// not looked at.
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
    // "--broadcast " ends in a blank so that "--broadcast-interface" can't satisfy it. EXPECT
    // rather than ASSERT lets one run name each missing option.
    for (const char* opt : {"--config", "--keys", "--listen", "--broadcast ", "--broadcast-interface", "--rate",
                            "--streams", "--master", "--write-master", "--scenario", "--control-socket", "--no-stdin",
                            "--port-file", "--blocks", "--seed", "--transcript-limit", "--quiet", "--help", "--x25-listen",
                            "--assume-logon"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
    // Two blanks before and one after make the search match a whole word in the help's command
    // column: "rate" is not found in "--rate " or "broadcast_rate ".
    for (const char* cmd : {"message", "history", "send", "price", "status", "contract-text", "fault", "listen",
                            "refuse", "expire", "short", "blocks", "rate", "broadcast", "invite", "dump", "after",
                            "quit", "every", "emit", "emit-all", "assume_logon", "refuse-step", "download_inclusive",
                            "download_pause", "ldb_alternate_codes", "report_entries", "report_miscount",
                            "report_overcount", "report_oversize", "report_stall", "bhav", "index_inquiry",
                            "index_inquiry_value", "strict", "faults", "x25",
                            "quote-reply-error", "picture_records",
                            "feed_codes", "feed_tokens", "band", "suspend", "depth", "asset-depth", "depth-feed",
                            "position", "netpos", "np_page_records"})
        EXPECT_NE(help.find(std::string("  ") + cmd + " "), std::string::npos) << cmd;
    for (const char* cmd : {"position_service", "snap_time", "movement", "auction-status"})
        EXPECT_NE(help.find(std::string("  ") + cmd + " "), std::string::npos) << cmd;
    for (const char* word : {"[mark|nomark]", "PRICE|ato", "1090, 1100, 1120, 1170"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    for (const char* word : {"fault overcount CODE N", "1040, 1030, 1060, 1140"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(Program, HelpNamesTheSpreadTickerAndPortfolioCommands) {
    std::string help = ReadOutput(std::string(HOSTSIM_PROGRAM) + " --help");
    // The search is for plain text, so the bar in "reject 1022|1240" is matched as a character and
    // is no alternative.
    for (const char* cmd : {"asset", "portfolios", "portfolio", "reject 1022|1240"})
        EXPECT_NE(help.find(std::string("  ") + cmd + " "), std::string::npos) << cmd;
    for (const char* word : {"7202 takes volume=V price=P", "7211 takes reversed", "after a logon's download"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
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
    // The child's standard output becomes the pipe, and the child gives up the reading end, which
    // belongs to the test.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, HOSTSIM_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The test must drop its own writing end: while any copy is open, a read on the pipe can't see
    // the end of the output if the program exits early.
    close(out[1]);
    // The program tells its port on its first line.
    std::string line;
    char c;
    // Reading a byte at a time stops exactly at the newline, and a silence of five seconds ends
    // the wait. Without the newline check the loop would sit until that timeout, as the program
    // keeps running.
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1) line += c;
    close(out[0]);
    size_t colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << line;
    int port = atoi(line.c_str() + colon + 1);
    ASSERT_GT(port, 0) << line;
    // The logon reply is enciphered, so the client needs keys that fit the ones the program runs
    // with; deciphering it proves that the two agree.
    hostsim::KeyConfig keys;
    std::string err;
    ASSERT_TRUE(keys.Load(std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf", err)) << err;
    {
        // The block ends the client's life before the program gets its signal below.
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
    // The program has to catch SIGTERM and exit with 0 by itself. If the signal's default action
    // ended it, WIFEXITED would be false.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A host whose controlling process went away (a test that died) must not stay
// behind: the end of its standard input stops it, after the commands before.
TEST(Program, TheEndOfStandardInputStopsTheHost) {
    std::string config = std::string(HOSTSIM_CONFIG_DIR) + "/demo.conf";
    // There is no --no-stdin here, since the end of standard input is what the test is about.
    const char* argv[] = {HOSTSIM_PROGRAM, "--config", config.c_str(), "--listen", "127.0.0.1:0", "--broadcast",
                          "239.255.42.1:0", "--quiet", nullptr};
    int in[2], out[2];
    // Without O_CLOEXEC the child would inherit in[1], hold the writing end of its own input open
    // and never see that input end. The copies made by adddup2 on 0 and 1 stay open across the
    // exec.
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, HOSTSIM_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    // Everything it writes until its standard output closes (its exit), within a bound.
    auto readUntilClosed = [&](int ms) {
        std::string text;
        char buf[512];
        pollfd p{out[0], POLLIN, 0};
        // The time limit applies to each wait, not to the whole: every piece of output starts it
        // again. A closed pipe also wakes poll, and the read then returns 0.
        while (poll(&p, 1, ms) > 0) {
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) return std::make_pair(text, true);
            text.append(buf, size_t(n));
        }
        return std::make_pair(text, false);
    };
    // The newline completes the command before the input is closed, so the host has a whole line
    // to answer.
    const std::string command = "rate 10\n";
    ASSERT_EQ(write(in[1], command.data(), command.size()), ssize_t(command.size()));
    close(in[1]);
    const auto [text, closed] = readUntilClosed(10000);
    close(out[0]);
    EXPECT_TRUE(closed) << "still running after the end of its input";
    // A host that is still running must be killed before waitpid, which would otherwise block for
    // good. The exit check below then fails as well, because a killed process has not exited
    // normally.
    if (!closed) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The line sent before the end was still answered.
    EXPECT_NE(text.find("gateway listening"), std::string::npos) << text;
    // The newline in front asks for an answer at the start of a line of its own, after the
    // listening line.
    EXPECT_NE(text.find("\nok"), std::string::npos) << text;
}
