// hostsim: plays the exchange host on loopback for the terminal's tests and
// the demo.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

#include "sim/Control.h"
#include "sim/Messages.h"
#include "sim/Server.h"

namespace {

// Turns the command line into a running exchange host. The configuration file is loaded first and
// the options are laid over it; then the market is generated or read, the keys are loaded, and the
// server is started and runs until it is stopped. Writing the master files branches off before the
// keys and the server are needed. A wrong command line exits with 2, a file or a start that fails
// with 1.
const char kUsage[] =
    "usage: hostsim --config FILE [options]\n"
    "\n"
    "Plays the exchange host: the gateway's TCP port with framing, invitations and the logon\n"
    "conversation, the message download, and the broadcast feed on UDP multicast.\n"
    "\n"
    "options:\n"
    "  --config FILE            simulator configuration (users, addresses, settings); see sim/README.md\n"
    "  --keys FILE              logon key configuration, instead of the one the configuration names\n"
    "  --listen ADDR:PORT       gateway address and port (port 0 picks a free port)\n"
    "  --x25-listen ADDR:PORT   also accept X.25-over-TCP calls there (port 0 picks a free port)\n"
    "  --assume-logon USER      every connection counts as logged on as USER (no 2300 needed)\n"
    "  --broadcast GROUP:PORT   multicast group and port of the broadcast feed (port 0 turns it off)\n"
    "  --broadcast-interface A  local interface address the datagrams leave from\n"
    "  --rate N                 broadcast datagrams per second (0 = only one every 30 s)\n"
    "  --streams N              message streams of the download, 1 to 9\n"
    "  --master DIR             read the master files (cd_contract.txt, cd_spd_contract.txt,\n"
    "                           cd_participant.txt) from DIR instead of generating them\n"
    "  --write-master DIR       write the master files of the market and exit\n"
    "  --scenario FILE          control commands to run at start, one per line\n"
    "  --control-socket PATH    also take control commands on a local socket at PATH\n"
    "  --no-stdin               do not read control commands from standard input (without it,\n"
    "                           the end of standard input stops the host)\n"
    "  --port-file FILE         write the gateway's port number to FILE once listening\n"
    "  --blocks                 pack the logon updates into compressed 7777 blocks\n"
    "  --seed N                 seed of the moving prices\n"
    "  --transcript-limit N     keep the newest N frames and datagrams for 'dump' (default 200000)\n"
    "  --quiet                  do not log what happens on standard error\n"
    "  --help                   show this text and the control commands\n"
    "\n";

// A signal handler gets no argument of its own, so it finds the server here. It is set only around
// `Run`; at other times a signal that reaches the handler does nothing.
hostsim::Server* g_server = nullptr;
// Only asks the server to stop. `Run` then returns in `main`, which ends the normal way with its
// destructors.
void OnSignal(int) {
    if (g_server) g_server->Stop();
}

bool ParseEndpoint(const std::string& v, std::string& host, int& port) {
    size_t c = v.rfind(':');
    if (c == std::string::npos) return false;
    char* end = nullptr;
    long p = strtol(v.c_str() + c + 1, &end, 10);
    if (*end || p < 0 || p > 65535) return false;
    host = v.substr(0, c);
    port = int(p);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string x25Listen, assumeLogon;
    std::string configPath, keysPath, listen, broadcast, bif, master, writeMaster, scenario, controlSocket, portFile;
    // The starting values here and below mean "not given" and lie outside what the option can set.
    // For the rate that has to be negative, because 0 is a real rate.
    double rate = -1;
    int streams = 0;
    long seed = -1;
    long transcriptLimit = 0;
    bool useStdin = true, blocks = false, quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as it stands, even one that begins with dashes, and moves `i`
        // past it so that the loop does not read it as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "hostsim: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            out = argv[++i];
        };
        std::string v;
        // Acts at once, so help is printed even when later arguments are wrong.
        if (a == "--help" || a == "-h") {
            std::cout << kUsage << hostsim::ControlHelp();
            return 0;
        } else if (a == "--config") value(configPath);
        else if (a == "--keys") value(keysPath);
        else if (a == "--listen") value(listen);
        else if (a == "--x25-listen") value(x25Listen);
        else if (a == "--assume-logon") value(assumeLogon);
        else if (a == "--broadcast") value(broadcast);
        else if (a == "--broadcast-interface") value(bif);
        else if (a == "--rate") { value(v); rate = strtod(v.c_str(), nullptr); }
        else if (a == "--streams") { value(v); streams = atoi(v.c_str()); }
        else if (a == "--master") value(master);
        else if (a == "--write-master") value(writeMaster);
        else if (a == "--scenario") value(scenario);
        else if (a == "--control-socket") value(controlSocket);
        else if (a == "--port-file") value(portFile);
        else if (a == "--seed") { value(v); seed = atol(v.c_str()); }
        else if (a == "--transcript-limit") { value(v); transcriptLimit = atol(v.c_str()); }
        else if (a == "--no-stdin") useStdin = false;
        else if (a == "--blocks") blocks = true;
        else if (a == "--quiet") quiet = true;
        else {
            std::fprintf(stderr, "hostsim: unknown option %s (try --help)\n", a.c_str());
            return 2;
        }
    }

    hostsim::HostState host;
    std::string error;
    // `--write-master` alone is enough: the market can be generated without a configuration.
    if (configPath.empty() && writeMaster.empty()) {
        std::fprintf(stderr, "hostsim: --config FILE is required (try --help)\n");
        return 2;
    }
    // Has to come before the options are applied, or the values of the file would overwrite them.
    if (!configPath.empty() && !host.config.Load(configPath, error)) {
        std::fprintf(stderr, "hostsim: %s\n", error.c_str());
        return 1;
    }
    if (!keysPath.empty()) host.config.keyFile = keysPath;
    if (!listen.empty() && !ParseEndpoint(listen, host.config.listenAddress, host.config.listenPort)) {
        std::fprintf(stderr, "hostsim: --listen needs ADDR:PORT\n");
        return 2;
    }
    if (!x25Listen.empty() && !ParseEndpoint(x25Listen, host.config.x25Address, host.config.x25Port)) {
        std::fprintf(stderr, "hostsim: --x25-listen needs ADDR:PORT\n");
        return 2;
    }
    // The user is looked up in the loaded configuration, so this cannot be checked while the
    // arguments are read. A number followed by anything else, such as "12x", is refused too.
    if (!assumeLogon.empty()) {
        char* end = nullptr;
        long u = strtol(assumeLogon.c_str(), &end, 10);
        if (*end || !host.config.FindUser(int32_t(u))) {
            std::fprintf(stderr, "hostsim: --assume-logon names no configured user\n");
            return 2;
        }
        host.config.assumeUser = int32_t(u);
    }
    if (!broadcast.empty() && !ParseEndpoint(broadcast, host.config.broadcastGroup, host.config.broadcastPort)) {
        std::fprintf(stderr, "hostsim: --broadcast needs GROUP:PORT\n");
        return 2;
    }
    if (!bif.empty()) host.config.broadcastInterface = bif;
    if (rate >= 0) host.config.broadcastRate = rate;
    if (streams) {
        if (streams < 1 || streams > 9) {
            std::fprintf(stderr, "hostsim: --streams must be 1 to 9\n");
            return 2;
        }
        host.config.streams = streams;
    }
    if (!master.empty()) host.config.masterFolder = master;
    // The option can only switch the blocks on; without it the configuration decides.
    if (blocks) host.config.interactiveBlocks = true;
    if (seed >= 0) host.config.seed = uint32_t(seed);
    // The lines are added after those the configuration may have brought, and are not checked
    // here.
    if (!scenario.empty()) {
        std::ifstream sf(scenario);
        if (!sf) {
            std::fprintf(stderr, "hostsim: cannot read scenario %s\n", scenario.c_str());
            return 1;
        }
        std::string line;
        while (std::getline(sf, line)) host.config.scenario.push_back(line);
    }

    uint32_t now = hostsim::ExchangeTimeNow();
    // One reading of the clock serves both ways of getting the market. A folder, from the option
    // or the configuration, takes the place of the generated market.
    if (host.config.masterFolder.empty()) host.master.Generate(now);
    else if (!host.master.LoadFolder(host.config.masterFolder, now, error)) {
        std::fprintf(stderr, "hostsim: %s\n", error.c_str());
        return 1;
    }
    // Applied after either way of filling the market and before it is written out or served, so
    // both uses see the same rules.
    host.master.SetDayRules(host.config.dayRules);
    // Leaves before the keys are asked for, so the files can be written without any.
    if (!writeMaster.empty()) {
        if (!host.master.WriteFolder(writeMaster, error)) {
            std::fprintf(stderr, "hostsim: %s\n", error.c_str());
            return 1;
        }
        std::printf("hostsim: master files written to %s\n", writeMaster.c_str());
        return 0;
    }
    if (host.config.keyFile.empty()) {
        std::fprintf(stderr, "hostsim: no key configuration (keys = FILE in the configuration, or --keys)\n");
        return 1;
    }
    if (!host.keys.Load(host.config.keyFile, error)) {
        std::fprintf(stderr, "hostsim: %s\n", error.c_str());
        return 1;
    }

    // Made once the configuration, market and keys are complete. `host` is declared earlier and so
    // outlives it.
    hostsim::Server server(host);
    // Without the option the server keeps its own limit.
    if (transcriptLimit > 0) server.SetTranscriptLimit(size_t(transcriptLimit));
    if (!quiet)
        server.SetLogSink([](const std::string& s) {
            // The log goes to standard error, which leaves standard output to the lines that name
            // the ports.
            time_t t = time(nullptr);
            struct tm tmv {};
            localtime_r(&t, &tmv);
            std::fprintf(stderr, "%02d:%02d:%02d hostsim: %s\n", tmv.tm_hour, tmv.tm_min, tmv.tm_sec, s.c_str());
        });
    // The port numbers are asked for only after this: with port 0 the number is known once the
    // socket is bound.
    if (!server.Start(error)) {
        std::fprintf(stderr, "hostsim: %s\n", error.c_str());
        return 1;
    }
    if (!controlSocket.empty() && !server.ListenControl(controlSocket, error)) {
        std::fprintf(stderr, "hostsim: %s\n", error.c_str());
        return 1;
    }
    // Descriptor 0 is standard input. A host started in the background with its input closed needs
    // `--no-stdin`, or the end of the input stops it.
    if (useStdin) server.AddControl(0);
    // Prints the port the server really has, since the configured one may be 0.
    std::printf("hostsim: gateway listening on %s:%d\n", host.config.listenAddress.c_str(), server.GatewayPort());
    // For X.25 port 0 is a request for a free port, so only a negative one means off. For the
    // broadcast below, 0 itself means off.
    if (host.config.x25Port >= 0)
        std::printf("hostsim: x25 listening on %s:%d\n", host.config.x25Address.c_str(), server.X25Port());
    if (host.config.broadcastPort > 0)
        std::printf("hostsim: broadcast to %s:%d, stream id %d\n", host.config.broadcastGroup.c_str(),
                    host.config.broadcastPort, host.config.broadcastStreamId);
    // Standard output into a pipe is held back in a buffer, and a program waiting for these lines
    // would wait for as long as the host runs.
    std::fflush(stdout);
    // Written after the start, so the number in it can be connected to. The stream closes at the
    // end of the block, before `Run` takes over.
    if (!portFile.empty()) {
        std::ofstream pf(portFile, std::ios::trunc);
        pf << server.GatewayPort() << "\n";
    }
    // Set before the handlers are installed, so that the first signal they catch already finds the
    // server.
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A peer that closes its connection then makes a write fail with an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    server.Run();
    // Cleared while the server still exists, so a late signal does not reach one that is being
    // destroyed.
    g_server = nullptr;
    return 0;
}
