// The chart data server: one thread, poll(2) over the listener, the clients
// and the command channels. Each client's 58-byte requests are read whole
// from any segmentation and answered one at a time, in order, with whole
// 1024-byte blocks; the connection stays open until the client closes it.
// Faults on command cut, join, hold back or cut short the blocks on the wire.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/net/TcpListener.h"
#include "sim/chartsim/ChartProtocol.h"
#include "sim/chartsim/ChartRecords.h"

namespace chartsim {

class ChartServer {
public:
    explicit ChartServer(ChartData& data);
    ~ChartServer();
    ChartServer(const ChartServer&) = delete;
    ChartServer& operator=(const ChartServer&) = delete;

    // Listens on address:port (0: a free port); false with a reason.
    bool Listen(const std::string& address, int port, std::string& error);
    int Port() const { return port_; }
    // A command channel: lines are read from `fd` and answered on it (on
    // standard output when `fd` is 0). The end of its input stops the server.
    void AddInput(int fd);
    // Runs until `quit`, the end of a command channel's input or Stop().
    void Run();
    // Thread-safe: ends Run() soon.
    void Stop();
    // Runs one command line; the answer (`ok ...` or `error ...`).
    std::string Execute(const std::string& line);

private:
    struct Chunk {
        Bytes bytes;
        uint64_t notBefore = 0;  // milliseconds of the server's clock
    };
    struct Client {
        SOCKET sock = INVALID_SOCKET;
        int fd = -1;
        Bytes in;                 // request bytes not yet taken
        std::deque<Chunk> out;
        size_t queued = 0;        // bytes of `out`
        int closeAfter = -1;      // blocks before the server closes it (-1: never)
        bool closing = false;     // close once `out` is written
        bool broken = false;
    };
    struct Input {
        int fd = -1;
        std::string pending;
    };
    struct Logged {
        int16_t type = 0;
        int32_t token = 0;
        std::string key;
        uint64_t ms = 0;
    };
    // What the commands set for the blocks to come.
    struct Faults {
        size_t split = 0;       // write blocks in pieces of this many bytes, 2 ms apart (0: whole)
        bool together = false;  // the next reply's blocks in one write
        int stallMs = -1;       // hold the next block back this long after its first 500 bytes
        int closeAfter = -1;    // close the next reply's connection after this many blocks
        bool overcount = false; // the next block names 40 records
    };

    uint64_t NowMs() const;
    void Accept();
    void Read(Client& c);
    void Write(Client& c);
    void TakeRequests(Client& c);
    void Answer(Client& c, const ChartRequest& r);
    void Queue(Client& c, std::vector<Bytes> blocks);
    void CloseClients();
    bool StartServing(std::string& error);
    void OnInput(Input& in);
    void Respond(int fd, const std::string& text);

    // The commands (ChartCommands.cpp).
    std::string RequestsCommand(const std::string& rest);
    std::string DayCommand(const std::vector<std::string>& args);
    std::string HistCommand(const std::string& line);
    std::string FaultCommand(const std::string& verb, const std::vector<std::string>& args);
    std::string StatusCommand(const std::string& line);

    ChartData& data_;
    platform::net::TcpListener listener_;
    std::string address_;
    int port_ = 0;
    bool listening_ = false;
    std::map<int, Client> clients_;  // by descriptor
    std::vector<Input> inputs_;
    std::vector<Logged> requests_;
    std::set<std::string> refused_;  // tokens (as text) and keys answered with status 2
    Faults faults_;
    uint64_t faultCount_ = 0;        // requests of a type the server does not know
    bool running_ = false;
    int wake_[2] = {-1, -1};
    uint64_t start_ = 0;
};

}  // namespace chartsim
