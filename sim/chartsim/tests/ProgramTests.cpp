// The chartsim program: its help, its first line, the market of hostsim's
// master files, and a records file (taken, or refused by its line number).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sim/MasterData.h"
#include "sim/Messages.h"
#include "sim/chartsim/tests/ChartClient.h"
#include "test-support/TempFolder.h"

// Runs the built programs as child processes and checks them from outside: by their output, their
// exit status and their replies over TCP. Runs that end by themselves go through `ReadOutput`. A
// server that has to stay up is held by `Program`, which takes the port from the first line
// printed and stops the child by closing its input. `environ` hands the test's own environment on
// to that child.
extern char** environ;

using chartsim::test::ChartClient;
using chartsim::test::DayRequest;
using chartsim::test::HistRequest;

namespace {

// The command goes through a shell, so redirections and `$?` work in it. Only standard output is
// caught, the exit status is dropped, and a failed start gives an empty string.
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

// chartsim running with its standard input and output on pipes.
struct Program {
    pid_t pid = -1;
    int in = -1, out = -1;
    int port = 0;
    std::string firstLine;

    // Returns only when the child has printed its first line or 10 seconds have passed without
    // output. If anything fails, `port` stays 0, which the tests check before they connect.
    explicit Program(const std::vector<std::string>& args) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
        // Without this the child would hold the writing end of its own input and never see it end,
        // and the destructor would wait for ever.
        posix_spawn_file_actions_addclose(&fa, toChild[1]);
        posix_spawn_file_actions_addclose(&fa, fromChild[0]);
        std::vector<std::string> all{CHARTSIM_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of `all`, which must not change until the spawn is
        // done. The list ends with a null pointer.
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // `posix_spawn` returns the error number itself. A pid of -1 keeps the destructor from
        // waiting for a child that never was.
        if (posix_spawn(&pid, CHARTSIM_PROGRAM, &fa, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(toChild[0]);
        // With the parent's copy closed, the child alone holds the writing end, so reading ends
        // when the child does.
        close(fromChild[1]);
        in = toChild[1];
        out = fromChild[0];
        firstLine = Line();
        const size_t colon = firstLine.rfind(':');
        if (firstLine.rfind("chartsim: listening on ", 0) == 0 && colon != std::string::npos)
            port = std::atoi(firstLine.c_str() + colon + 1);
    }
    ~Program() {
        if (in >= 0) close(in);  // the end of its input stops it
        int status = 0;
        // The output pipe is still open here, so a last line the child prints while stopping does
        // not meet a closed pipe.
        if (pid > 0) waitpid(pid, &status, 0);
        if (out >= 0) close(out);
    }
    // An empty string means an empty line, a timeout or the end of the output. The limit holds for
    // each byte, not for the line.
    std::string Line(int ms = 10000) {
        std::string line;
        char c;
        pollfd p{out, POLLIN, 0};
        while (poll(&p, 1, ms) > 0 && read(out, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    // Takes one line of answer only. The further lines of a longer answer would be read as the
    // answer to the next command.
    std::string Command(const std::string& line) {
        const std::string l = line + "\n";
        if (write(in, l.data(), l.size()) != ssize_t(l.size())) return {};
        return Line();
    }
};

}  // namespace

TEST(ChartsimProgram, HelpNamesEveryOptionAndCommand) {
    const std::string help = ReadOutput(std::string(CHARTSIM_PROGRAM) + " --help");
    // The two spaces before a command tie it to the indented list, so the same word inside a
    // sentence is not enough.
    for (const char* word : {"--listen", "--port-file", "--master", "--base-time", "--seed", "--records", "--no-stdin",
                             "--help", "  requests", "  day TOKEN", "  hist KEY", "  clear", "  split N", "  together",
                             "  stall MS", "  close-after N", "  overcount", "  status", "  stop, start", "  faults",
                             "quit", "history_days"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(ChartsimProgram, HostsimsMasterFilesGiveTheSameTokens) {
    const testsupport::TempFolder folder("chartsim-master");
    ASSERT_FALSE(folder.path.empty());
    // Needs no configuration, since hostsim writes the files and exits. Its output is dropped: a
    // failure shows when the folder is loaded.
    ReadOutput(std::string(HOSTSIM_PROGRAM) + " --write-master " + folder.path);
    hostsim::MasterData market;
    std::string error;
    ASSERT_TRUE(market.LoadFolder(folder.path, hostsim::ExchangeTimeNow(), error)) << error;
    // Keeps the loop below from passing on an empty or nearly empty market.
    ASSERT_GT(market.contracts.size(), 10u);
    // Declared after `folder`, so the program has ended before the folder object goes.
    Program p({"--master", folder.path, "--listen", "127.0.0.1:0", "--base-time", "2025-03-14"});
    ASSERT_GT(p.port, 0) << p.firstLine;
    EXPECT_EQ(p.firstLine, "chartsim: listening on 127.0.0.1:" + std::to_string(p.port));
    ChartClient c;
    ASSERT_TRUE(c.Connect(p.port));
    int32_t highest = 0;
    for (const hostsim::Contract& k : market.contracts) {
        ASSERT_TRUE(c.Send(DayRequest(k.token)));
        const std::vector<chartsim::test::Block> blocks = c.Reply();
        ASSERT_EQ(blocks.size(), 17u) << k.token;
        EXPECT_EQ(blocks.back().Status(), 1) << k.token;
        // One above the highest token is sure to belong to no contract, whatever the files hold.
        highest = std::max(highest, k.token);
    }
    ASSERT_TRUE(c.Send(DayRequest(highest + 1)));
    EXPECT_EQ(c.Reply().front().Status(), 2) << "a token of no contract";
    EXPECT_EQ(p.Command("faults"), "ok 0");
}

TEST(ChartsimProgram, ARecordsFileTakesThePlaceOfTheGeneratedRecords) {
    const testsupport::TempFolder folder("chartsim-records");
    ASSERT_FALSE(folder.path.empty());
    const std::string key = "FUTCURUSDINR    042025000.0000000  00";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the program reads it. A day line gives time, last price and quantity, bid, ask, their two
    // quantities and open interest; a hist line gives date, open, high, low, close, volume and
    // open interest.
    std::ofstream(folder.path + "/records.csv") << "# two Day records of 1002 and one Historical record\n"
                                                 << "day,1002,09:00,83.2500,10,83.2475,83.2525,5,6,700\n"
                                                 << "day,1002,09:01:30,83.2600,4,83.2575,83.2625,0,6,0\n"
                                                 << "hist," << key << ",10MAR2025,83.1,83.4,83.0,83.2,0,50\n";
    Program p({"--records", folder.path + "/records.csv", "--listen", "127.0.0.1:0", "--base-time", "2025-03-14"});
    ASSERT_GT(p.port, 0) << p.firstLine;
    ChartClient c;
    ASSERT_TRUE(c.Connect(p.port));
    ASSERT_TRUE(c.Send(DayRequest(1002)));
    std::vector<chartsim::test::Block> day = c.Reply();
    ASSERT_EQ(day.size(), 1u);
    // Two records, not 481 and two more: those of the file stand in for the generated ones of that
    // token.
    ASSERT_EQ(day[0].Count(), 2);
    EXPECT_EQ(uint32_t(day[0].Field(1, 0, 32)), hostsim::ExchangeDateFromCivil(2025, 3, 14) + 9 * 3600 + 90);
    EXPECT_EQ(day[0].Field(1, 6, 32), 0);
    ASSERT_TRUE(c.Send(HistRequest(key)));
    std::vector<chartsim::test::Block> hist = c.Reply();
    ASSERT_EQ(hist.size(), 1u);
    EXPECT_EQ(hist[0].Count(), 1);
    EXPECT_EQ(hist[0].Field(0, 5, 28), 0) << "no volume";
    ASSERT_TRUE(c.Send(DayRequest(1003)));
    EXPECT_EQ(c.Reply().size(), 17u) << "the other contracts keep their generated records";
}

TEST(ChartsimProgram, AMalformedRecordStopsTheStartWithItsLine) {
    const testsupport::TempFolder folder("chartsim-bad");
    ASSERT_FALSE(folder.path.empty());
    std::ofstream(folder.path + "/bad.csv") << "day,1002,09:00,83.25,10,83.2475,83.2525,5,6,700\n\n"
                                            << "day,1002,9 o'clock,83.25,10,83.2475,83.2525,5,6,700\n";
    // The message may come on standard error, so that is joined in, and the shell adds the exit
    // status, which `ReadOutput` does not return.
    const std::string out = ReadOutput(std::string(CHARTSIM_PROGRAM) + " --no-stdin --listen 127.0.0.1:0 --records " +
                                       folder.path + "/bad.csv 2>&1; echo exit=$?");
    EXPECT_NE(out.find("bad.csv:3:"), std::string::npos) << out;
    EXPECT_NE(out.find("exit=1"), std::string::npos) << out;
    EXPECT_EQ(out.find("listening"), std::string::npos) << out;
}
