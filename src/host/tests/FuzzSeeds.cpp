// Writes the seed inputs of the host connection's fuzz targets from a host
// simulator transcript: the terminal logs its requests (the local-database
// update in 7777 blocks among them) and takes broadcast datagrams, then the
// simulator's dump is cut into frame streams, datagrams and 7777 blocks.
//   host_fuzz_seeds OUTPUT_FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "host/CBroadcast.h"
#include "host/CInteractive.h"

using namespace hosttest;
using Bytes = std::vector<uint8_t>;

namespace {

// Turns each pair of digits into one byte, so "0a1f" becomes 10 and 31. A single digit left at the
// end is ignored, and a pair that does not start with a hex digit makes stoi throw.
Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

void Write(const std::filesystem::path& file, const Bytes& bytes) {
    // The temporary stream closes the file at the end of the statement. The folder must already
    // exist, since opening the file does not create it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// Gives 2 for wrong usage and 1 when the simulator, the dump or any of the three kinds of seed
// fails to come, so an incomplete set is not taken for success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: host_fuzz_seeds OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const int port = FreeUdpPort();
    HostSim sim("broadcast = 239.255.42.30:" + std::to_string(port) +
                    "\nbroadcast_interface = 127.0.0.1\nbroadcast_rate = 0\nassume_logon = 1001\n"
                    "interactive_blocks = yes\n");
    if (!sim.Running()) return 1;
    FakeSettings settings;
    settings.values["InteractiveProtocol"] = "TCP";
    settings.values["Interactive IP Address"] = "127.0.0.1";
    settings.values["Interactive TCP Port"] = std::to_string(sim.Port());
    settings.profile["SecondaryMarketProtocol"] = "UDP";
    settings.profile["SecondaryMarketAddressUDP"] = "239.255.42.30";
    settings.profile["SecondaryMarketCallDataUDP"] = std::to_string(port);
    settings.profile["LocalIPAddress"] = "127.0.0.1";
    SetHostSettings(&settings);
    {
        // The inner scope ends the windows and the session before the settings they use are
        // withdrawn.
        CAppSession session;
        RecordingWnd logon;
        session.g_WindowList.Register(1, &logon, GetCurrentThreadId());
        CInteractive interactive(1, &session, 0);
        interactive.CreateEx(0, AfxRegisterWndClass(0), "interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        CBroadcast broadcast(1, &session, BROADCAST_STREAMS{1, 1, 0});
        broadcast.CreateEx(0, AfxRegisterWndClass(0), "broadcast", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        for (int16_t code : {int16_t(1600), int16_t(7300), int16_t(1110), int16_t(5326)}) {
            Bytes m = MachineMessage(code, 60);
            // Clears the 20 bytes behind the 40-byte header, so each request has an empty body.
            std::fill(m.begin() + 40, m.end(), 0);
            interactive.PostMessage(WM_SEND_TO_HOST, MAKEWPARAM(0, 60), PooledCopy(m));
        }
        for (int i = 0; i < 12; ++i) sim.Command("broadcast");
        // The result is not checked: after more than 20 replies or the timeout the run goes on,
        // and the counts at the end decide. The pump after it gathers late arrivals.
        PumpUntil([&] { return logon.Count(WM_HOST_DATA) > 20; }, 5000);
        PumpUntil([] { return false; }, 300);
        PumpPending();
        interactive.DestroyWindow();
        broadcast.DestroyWindow();
    }
    SetHostSettings(nullptr);
    const std::string transcript = sim.Folder() + "/transcript.txt";
    if (sim.Command("dump " + transcript).rfind("ok", 0) != 0) return 1;

    for (const char* d : {"frames", "datagrams", "blocks"}) std::filesystem::create_directories(out / d);
    std::ifstream in(transcript);
    std::vector<Bytes> frames;
    int datagrams = 0, blocks = 0;
    for (std::string line; std::getline(in, line);) {
        // Empty lines and lines starting with # carry no traffic. The others hold five fields, of
        // which the channel, the direction and the hex bytes are used.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string ms, channel, direction, count, hex;
        words >> ms >> channel >> direction >> count >> hex;
        if (direction != "out") continue;
        const Bytes bytes = FromHex(hex);
        if (channel == "udp" && datagrams < 24) Write(out / "datagrams" / ("d" + std::to_string(datagrams++)), bytes);
        // 62 is the 22-byte frame header plus the 40-byte message header. Shorter entries are
        // passed over, which also keeps the code lookup below within the data.
        if (channel.rfind("tcp#", 0) != 0 || bytes.size() < 62) continue;
        frames.push_back(bytes);
        // The code is big-endian at offset 10 of the message, 32 in the frame: bytes 0x1E 0x61
        // give 30 * 256 + 97 = 7777.
        const int code = bytes[32] << 8 | bytes[33];
        if (code == 7777 && blocks < 24)
            Write(out / "blocks" / ("b" + std::to_string(blocks++)), Bytes(bytes.begin() + 22, bytes.end()));
    }
    // Frame streams as they arrived (flag byte: whole reads), cut at a few
    // places and in small segments.
    const uint8_t flags[] = {0, 3, 4 * 7 + 3, 4 * 1};
    for (size_t f = 0; f < sizeof(flags); ++f) {
        Bytes stream = {flags[f]};
        // The streams hold up to 8, 16, 24 and 32 frames behind their flag byte. Each begins with
        // the first recorded frame, so the sequence numbers start where the recording did.
        for (size_t i = 0; i < frames.size() && i < 8 + 8 * f; ++i) stream.insert(stream.end(), frames[i].begin(), frames[i].end());
        Write(out / "frames" / ("f" + std::to_string(f)), stream);
    }
    std::cout << frames.size() << " frames, " << datagrams << " datagrams, " << blocks << " blocks\n";
    return frames.empty() || datagrams == 0 || blocks == 0 ? 1 : 0;
}
