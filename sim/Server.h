// The simulator's event loop: the gateway's TCP port, the broadcast sender,
// the control channels, faults on command and the transcript. One thread;
// poll(2) over every descriptor.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/net/Multicast.h"
#include "platform/net/Sockets.h"
#include "platform/net/TcpListener.h"
#include "platform/net/XotServer.h"
#include "sim/Conversation.h"
#include "sim/DepthFeed.h"
#include "sim/Emit.h"
#include "sim/Framing.h"
#include "sim/MarketFeed.h"
#include "sim/ReportSession.h"

namespace hostsim {

// The market watch's commands (MarketCommands.cpp).
std::string PriceCommand(MarketFeed* feed, const std::vector<std::string>& args);
// `asset-depth ASSET buy|sell LEVEL COUNT PRICE YIELD QTY`: one level of
// the asset book 7214 carries.
std::string AssetDepthCommand(MarketFeed* feed, const std::vector<std::string>& args);
// `asset TOKEN [instrument=NAME]`: sets (or shows) the instrument name of
// the asset's 7213.
std::string AssetCommand(MarketFeed* feed, const MasterData& master, const std::vector<std::string>& args);
// `depth TOKEN`: the contract's depth as its last broadcast carried it.
std::string DepthCommand(MarketFeed* feed, const std::vector<std::string>& args);
std::string QuoteReplyErrorCommand(HostState& host, const std::vector<std::string>& args);
// picture_records, feed_codes, feed_tokens: changes the feed's shape from the
// next datagram on; nothing changes when a word or token is refused.
std::string FeedShapeCommand(MarketFeed* feed, const std::string& name, const std::string& value);
// Takes the feed codes' words out of `values` (tokens=A,B,... pair=A,B
// asset=T compress=yes|no, and 7202's volume=N price=P) into `ctx`; the reason when one
// is refused.
std::string FeedEmitOptions(FieldValues& values, EmitContext& ctx, bool& compress);
// The trading rules' commands (TradingCommands.cpp): `band TOKEN [LOW HIGH]`
// and `suspend TOKEN on|off` answer with the contract's band, capital and
// status; MovePhase sets the phase of market type `type` (5: all) and the
// contracts' statuses that follow it.
std::string BandCommand(HostState& host, const std::vector<std::string>& args);
std::string SuspendCommand(HostState& host, const std::vector<std::string>& args);
void MovePhase(HostState& host, int type, int16_t phase);
// A token of `shape` the master data does not hold, or 0.
int32_t UnknownFeedToken(const MarketFeed& feed, const FeedShape& shape);

struct TranscriptEntry {
    uint64_t ms;          // since the start
    std::string channel;  // "tcp#N in", "tcp#N out", "x25#N in", "x25#N out", "udp out"
    Bytes bytes;
};

class Server {
public:
    explicit Server(HostState& host);
    ~Server();

    // Opens the gateway port, the X.25 listener (when configured) and the
    // broadcast sender; false with a reason.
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
    int X25Port() const { return x25Port_; }
    // Faults of the terminal seen so far (`faults`): framing faults and the
    // order side's request faults.
    uint64_t FaultCount() const { return faults_ + uint64_t(host_.Orders().faults); }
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
        std::deque<Reply> later;  // replies behind a download pause
        uint64_t laterDue = 0;
        size_t unsent = 0;  // bytes of `out` not yet written
        int granted = 0;
        bool broken = false;  // closed at the next safe point of the loop
        std::string brokenWhy;
    };
    // What a terminal may leave unread of earlier replies when the next ones
    // are due. The replies to one request are queued whole, whatever their
    // size: the logon's download of 50,000 contracts alone comes to about
    // 18 MB (a 7305 of 298 bytes in its 7304 and its frame is 360 bytes).
    static constexpr size_t kMaxQueuedBytes = 8u << 20;
    // One X.25 call. Its kind is told by the called address (the broadcast
    // feed) or by its first message (1900: reports; else interactive).
    struct X25Link {
        enum class Kind { Calling, Open, Broadcast, Interactive, Report };
        int id = 0;
        std::unique_ptr<platform::x25::XotCall> call;
        Kind kind = Kind::Calling;
        std::unique_ptr<Conversation> talk;
        std::unique_ptr<ReportSession> report;
        std::deque<Reply> later;
        uint64_t laterDue = 0;
        bool clearAfterSend = false;  // the host clears the call once its replies are out
        bool broken = false;
        std::string brokenWhy;
    };
    struct ControlChannel {
        int fd = -1;
        std::string pending;
    };
    struct Pending {
        bool gap = false, digest = false, split = false, badBlock = false, broadcastCount = false;
        long dropAfter = 0;  // close every connection after this many more messages
    };

    bool OpenListener(std::string& error);
    void CloseListener();
    void Accept();
    void OnReadable(Connection& c);
    void Flush(Connection& c);
    void CloseConnection(int id, const std::string& why);
    void MarkBroken(Connection& c, const std::string& why);
    void Reap();
    // Queues replies; they go out at once up to the first download pause.
    void SendMessages(Connection& c, const std::vector<Reply>& replies);
    // True (and the connection closed) when the terminal left more than
    // kMaxQueuedBytes of earlier replies unread.
    bool Backlogged(Connection& c);
    void DrainLater(Connection& c);
    // The replies of `later` that are due: those up to the next download
    // pause, once the pause before the first has passed.
    static std::vector<Reply> TakeDue(std::deque<Reply>& later, uint64_t& due, uint64_t now);
    void SendNow(Connection& c, const std::vector<Reply>& replies);
    void TerminalFault(Connection& c, const std::string& what);
    void SendFrameOf(Connection& c, const Bytes& message);
    void SendInvitation(Connection& c, uint16_t count);
    void SendDatagram();
    void OnControlReadable(ControlChannel& ch);
    void Note(const std::string& text);
    void Record(const std::string& channel, const Bytes& b);
    uint64_t NowMs() const;
    std::string DumpTranscript(const std::string& path);
    void DeliverToAll(Bytes message, int stream, bool keep, unsigned via = kViaInteractive, bool compress = false);
    // `emit` and `emit-all`.
    std::string Emit(const std::string& line);
    std::string EmitAll(const std::vector<std::string>& args);
    // `emit 1201` and `emit 7326` (ServerIndex.cpp); `text`: the text= of the line, if any.
    std::string IndexEmit(uint16_t code, const std::vector<std::string>& args, const std::string* text);
    // `index_inquiry Y|N` and `index_inquiry_value N`.
    std::string IndexSettingCommand(const std::string& verb, const std::vector<std::string>& args);
    // `bhav ...` and the report connection's `report_*` commands (ServerReports.cpp).
    std::string BhavCommand(const std::vector<std::string>& args);
    std::string ReportCommand(const std::string& verb, const std::vector<std::string>& args);
    // `movement TOKEN`: the figures of the token's 1101, one line an entry.
    std::string MovementCommand(const std::vector<std::string>& args);
    // `auction-status NUMBER CODE`: a new status, broadcast in a 6581.
    std::string AuctionStatusCommand(const std::vector<std::string>& args);
    // `portfolios [USER] [error=E]` and `portfolio NAME add|delete TOKEN`
    // (PortfolioCommands.cpp): the exchange-defined portfolios (1776).
    std::string PortfolioCommand(const std::string& verb, const std::vector<std::string>& args);
    // Sends an interactive message to the connections logged on as `user`
    // (0: every logged-on connection); the number of them.
    size_t SendToUser(Bytes message, int32_t user);
    // Sends a broadcast message in the next datagram, at once.
    // Sends the message now in a datagram of its own (LZO-compressed with `compress`).
    void Broadcast(Bytes message, int stream, bool compress = false);

    // The X.25 side (ServerX25.cpp).
    bool OpenX25(std::string& error);
    void AcceptX25();
    void PumpX25(X25Link& l);
    void OnX25Message(X25Link& l, const Bytes& msg);
    void SendX25(X25Link& l, const Bytes& message);
    void SendX25Replies(X25Link& l, const std::vector<Reply>& replies);
    void DrainX25Later(X25Link& l);
    void ClearX25(X25Link& l, const std::string& why);
    void ReapX25();
    void SendDatagramToX25(const Bytes& datagram);
    bool HasX25Broadcast() const;
    // Stamps, keeps and sends what the order desk queued, each message to
    // the connections logged on as its users; moves the feed's prices.
    void DeliverOrders();
    // The offline batches' commands (OfflineCommands.cpp): `offline`,
    // `offline_delay N`, `hold CODE on|off|after=N`.
    std::string OfflineCommand(const Command& c);
    // Sends what `hold CODE off` gives back; the counts sent and dropped.
    void ReleaseHeld(uint16_t code, size_t& sent, size_t& dropped);
    // The offline batches' breaches: each a fault of the terminal and a
    // `fault` line of the transcript; the link stays open.
    void RecordOfflineFaults();
    // The links (TCP connections by their number, X.25 calls by theirs
    // negated) logged on as one of `users`, and one message to one link
    // (false when it has gone).
    std::vector<int> LinksOf(const std::vector<int32_t>& users);
    bool SendToLink(int link, const Bytes& message);
    // The administration's resets (ServerAdmin.cpp): whether a link is logged
    // on as the user, and the links of the users a reset logged off closed.
    bool UserLoggedOn(int32_t user) const;
    void LogOffResetUsers();
    // The ticker broadcast (7202) of the fills the order side made.
    void BroadcastTicks(const std::vector<TradeTick>& ticks);
    // The next part of a running burst, while its users' links take it.
    void PumpBurst();
    // `depth-feed` (ServerDepthFeed.cpp): starts or stops the depth-change
    // feed; the changes due, each a 7208 packed into datagrams.
    std::string DepthFeedCommand(const std::vector<std::string>& args);
    void PumpDepthFeed();
    // Sends a built datagram to the multicast group and the X.25 broadcast calls.
    void SendBuiltDatagram(const Bytes& d);
    void Answer(int fd, const std::string& text);

    HostState& host_;
    std::unique_ptr<MarketFeed> feed_;
    platform::net::TcpListener listener_;
    int listenFd_ = -1;
    int port_ = 0;
    platform::x25::XotListener x25Listener_;
    int x25Port_ = 0;
    bool x25On_ = true;
    std::map<int, X25Link> x25_;
    int nextX25Id_ = 1;
    uint64_t faults_ = 0;
    std::set<uint16_t> indexCountFaults_;  // `fault record-count 1201|7326`, each once
    // `every MS COMMAND`: commands run again and again.
    struct Repeat {
        uint64_t periodMs = 0;
        uint64_t due = 0;
        std::string line;
    };
    std::vector<Repeat> repeats_;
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
    int controlFd_ = -1;      // the channel of the command running now (-1: scenario or timer)
    struct DepthFeedRun {
        std::unique_ptr<DepthFeed> changes;
        bool active = false, compress = true;
        double rate = 0;
        uint64_t total = 0, sent = 0, startMs = 0;
        int answerFd = -1;
    };
    DepthFeedRun depthFeed_;
    int burstAnswerFd_ = -1;  // where `ok burst N` goes when the last message is out
    bool burstAnswerDue_ = false;
    std::function<void(const std::string&)> log_;
    std::function<uint64_t()> clock_;
};

}  // namespace hostsim
