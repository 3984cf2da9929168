// chartsim: plays the chart data server beside the terminal, for its tests
// and the demo, with the contracts of hostsim's market.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "sim/ConfigText.h"
#include "sim/MasterData.h"
#include "sim/Messages.h"
#include "sim/chartsim/ChartServer.h"

namespace {

// The default address and seed are named here and set in main, so a change has to be made in both.
const char kUsage[] =
    "usage: chartsim [options]\n"
    "\n"
    "Plays the chart data server: answers the terminal's 58-byte chart requests with 1024-byte reply\n"
    "blocks of Day and Historical records of hostsim's market.\n"
    "\n"
    "options:\n"
    "  --listen ADDR:PORT       address and port to listen on (default 127.0.0.1:10504; port 0 picks a free one)\n"
    "  --port-file FILE         write the port number to FILE once listening\n"
    "  --master DIR             the contracts of hostsim's master files in DIR (hostsim --write-master)\n"
    "  --base-time T            the serving day (an exchange time, or YYYY-MM-DD; default now); without\n"
    "                           --master the market is generated from it, as hostsim does\n"
    "  --seed N                 seed of the generated records (default 1)\n"
    "  --records FILE           records that take the place of the generated ones of their contracts\n"
    "  --no-stdin               do not read commands from standard input (without it, the end of\n"
    "                           standard input stops the server)\n"
    "  --help                   show this text and the commands\n"
    "\n";

// Set only around Run, so a signal before or after it finds null and does not reach a server that
// is gone.
chartsim::ChartServer* g_server = nullptr;
void OnSignal(int) {
    if (g_server) g_server->Stop();
}

// A plain number is taken as exchange time first, then the date form is tried. The %c catches text
// after the day, which makes the count 4 and fails; `t` is then unchanged.
bool ParseBaseTime(const std::string& v, uint32_t& t) {
    long n = 0;
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (hostsim::ToLong(v, n) && n >= 0 && n <= 0xFFFFFFFFL) t = uint32_t(n);
    else if (std::sscanf(v.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) == 3 && y >= 1980 && m >= 1 && m <= 12 && d >= 1 &&
             d <= 31)
        t = hostsim::ExchangeDateFromCivil(y, m, d);
    else
        return false;
    return true;
}

// Exit code 2 stands for a bad command line; callers pass 1 when a file or the listening fails.
int Fail(const std::string& why, int code = 2) {
    std::fprintf(stderr, "chartsim: %s\n", why.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:10504", portFile, master, records, baseTime;
    long seed = 1;
    bool useStdin = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Checked once for the options that take a value, so each argv[++i] below has an argument
        // to read.
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            chartsim::ChartData none;
            chartsim::ChartServer help(none);
            // The server never listens here; it only runs its help command, and substr(3) cuts the
            // leading "ok ".
            std::cout << help.Execute("help").substr(3);
            return 0;
        } else if (a == "--no-stdin") {
            useStdin = false;
        } else if (!hasValue && (a == "--listen" || a == "--port-file" || a == "--master" || a == "--records" ||
                                 a == "--seed" || a == "--base-time")) {
            return Fail(a + " needs a value");
        } else if (a == "--listen") listen = argv[++i];
        else if (a == "--port-file") portFile = argv[++i];
        else if (a == "--master") master = argv[++i];
        else if (a == "--records") records = argv[++i];
        else if (a == "--base-time") baseTime = argv[++i];
        else if (a == "--seed") {
            if (!hostsim::ToLong(argv[++i], seed)) return Fail("--seed needs a number");
        } else {
            return Fail("unknown option " + a + " (try --help)");
        }
    }
    std::string address, error;
    int port = 0;
    if (!hostsim::ParseEndpoint(listen, address, port)) return Fail("--listen needs ADDR:PORT");
    // Stays the current time unless --base-time replaces it.
    uint32_t base = hostsim::ExchangeTimeNow();
    if (!baseTime.empty() && !ParseBaseTime(baseTime, base))
        return Fail("--base-time is an exchange time or YYYY-MM-DD");

    hostsim::MasterData market;
    if (master.empty()) market.Generate(base);
    else if (!market.LoadFolder(master, base, error)) return Fail(error, 1);
    // Declared before the server, which keeps a reference to it, and so destroyed after it. The
    // records file comes after Generate, which would clear its records and sets the day they are
    // placed on.
    chartsim::ChartData data;
    // The seed is taken modulo 2^32, so -1 becomes 4294967295.
    data.Generate(market, base, uint32_t(seed));
    if (!records.empty() && !data.LoadRecords(records, error)) return Fail(error, 1);

    chartsim::ChartServer server(data);
    if (!server.Listen(address, port, error)) return Fail(error, 1);
    if (useStdin) server.AddInput(0);
    std::printf("chartsim: listening on %s:%d\n", address.c_str(), server.Port());
    // Output to a pipe is buffered; without the flush a program waiting for this line might not
    // see it while Run is going.
    std::fflush(stdout);
    // Written after Listen, so the port is the real one even for port 0 and already takes
    // connections. The block closes the file, and so flushes it, before Run starts.
    if (!portFile.empty()) {
        std::ofstream pf(portFile, std::ios::trunc);
        pf << server.Port() << "\n";
    }
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Writing to a client or a command reader that has gone must return an error, which Write and
    // Respond handle, instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    server.Run();
    g_server = nullptr;
    return 0;
}
