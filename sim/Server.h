// The simulator's event loop: the gateway's TCP port, the broadcast sender,
// the control channels, faults on command and the transcript. One thread;
// poll(2) over every descriptor.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Multicast.h"
#include "platform/net/Sockets.h"
#include "platform/net/TcpListener.h"
#include "sim/Conversation.h"
#include "sim/Framing.h"
#include "sim/MarketFeed.h"

namespace hostsim {

struct TranscriptEntry {
    uint64_t ms;          // since the start
    std::string channel;  // "tcp#N in", "tcp#N out", "udp out"
    Bytes bytes;
};

class Server {
public:
    explicit Server(HostState& host);
    ~Server();

    // Opens the gateway port and the broadcast sender; false with a reason.
    bool Start(std::string& error);
    // Runs until `quit` or Stop().
    void Run();
    // Thread-safe: ends Run() soon.
    void Stop();

    // Control channels: lines are read from `fd` and answered on it (or on
    // stdout when `fd` is 0). The server closes them at the end.
    void AddControl(int fd);
    bool ListenControl(const std::string& socketPath, std::string& error);
    // Runs one control line at once (used by the scenario); returns the answer.
    std::string Execute(const std::string& line);

    int GatewayPort() const { return port_; }
    int BroadcastPort() const;
    void SetLogSink(std::function<void(const std::string&)> sink) { log_ = std::move(sink); }
    void SetTranscriptLimit(size_t entries) { transcriptLimit_ = entries ? entries : 1; }
    // Milliseconds of a steady clock; tests set their own before Run().
    void SetClock(std::function<uint64_t()> nowMs) { clock_ = std::move(nowMs); }

private:
    struct Chunk {
        Bytes bytes;
        uint64_t notBefore = 0;
    };
    struct Connection {
        SOCKET sock = INVALID_SOCKET;
        int fd = -1;  // for poll(2)
        int id = 0;
        FrameReader reader;
        FrameWriter writer;
        std::unique_ptr<Conversation> talk;
        std::deque<Chunk> out;
        int granted = 0;
        bool stalled = false;  // too much unsent: the connection is closed
        bool broken = false;   // closed at the next safe point of the loop
        std::string brokenWhy;
    };
    static constexpr size_t kMaxQueuedBytes = 8u << 20;
    struct ControlChannel {
        int fd = -1;
        std::string pending;
    };
    struct Pending {
        bool gap = false, digest = false, split = false, badBlock = false, broadcastCount = false;
    };

    bool OpenListener(std::string& error);
    void CloseListener();
    void Accept();
    void OnReadable(Connection& c);
    void Flush(Connection& c);
    void CloseConnection(int id, const std::string& why);
    void MarkBroken(Connection& c, const std::string& why);
    void Reap();
    void SendMessages(Connection& c, const std::vector<Reply>& replies);
    void SendFrameOf(Connection& c, const Bytes& message);
    void SendInvitation(Connection& c, uint16_t count);
    void SendDatagram();
    void OnControlReadable(ControlChannel& ch);
    void Note(const std::string& text);
    void Record(const std::string& channel, const Bytes& b);
    uint64_t NowMs() const;
    std::string DumpTranscript(const std::string& path);
    void DeliverToAll(Bytes message, int stream, bool keep);

    HostState& host_;
    std::unique_ptr<MarketFeed> feed_;
    platform::net::TcpListener listener_;
    int listenFd_ = -1;
    int port_ = 0;
    platform::net::MulticastSender sender_;
    bool feedOpen_ = false;
    int wakeFds_[2] = {-1, -1};
    int controlListenFd_ = -1;
    std::string controlPath_;
    std::map<int, Connection> conns_;
    std::vector<ControlChannel> controls_;
    int nextId_ = 1;
    bool running_ = false;
    bool listening_ = true;
    Pending fault_;
    // The newest frames and datagrams; a long load test keeps only the last ones.
    std::deque<TranscriptEntry> transcript_;
    size_t transcriptLimit_ = 200000;
    uint64_t transcriptDropped_ = 0;
    std::multimap<uint64_t, std::string> scheduled_;
    uint64_t start_ = 0;
    uint64_t nextBroadcast_ = 0;
    double nextBroadcastUs_ = 0;
    uint64_t lastDatagram_ = 0;
    uint16_t invitationCount_ = 10;
    std::function<void(const std::string&)> log_;
    std::function<uint64_t()> clock_;
};

}  // namespace hostsim
