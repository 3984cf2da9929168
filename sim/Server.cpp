/*
 * Runs the simulated host as one poll loop. Start opens the links and builds the feed; each turn
 * of Run then does the due work, waits on sockets and control channels, and serves what is ready.
 * A terminal's bytes pass through the connection's reader to its Conversation, whose replies go
 * through the later queue, the framing with its faults on command and the out queue until Flush
 * writes them. Results of orders leave through DeliverOrders, to the broadcast and to the users'
 * links. A connection that fails is only marked broken, and Reap erases it when no loop walks the
 * map.
 */
#include "sim/Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

#include "sim/Codes.h"
#include "sim/Control.h"
#include "sim/MarketPhase.h"
#include "sim/Messages.h"
#include "sim/Packing.h"

namespace hostsim {

namespace {

// Adds the flag to those the descriptor already has, so that none of them is lost.
void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

std::string Hex(const Bytes& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    s.reserve(b.size() * 2);
    for (uint8_t x : b) {
        s += d[x >> 4];
        s += d[x & 15];
    }
    return s;
}

}  // namespace

Server::Server(HostState& host) : host_(host) {
    // The configuration's bands, capital and phases, before the feed starts
    // from the contracts.
    host_.master.SetDayRules(host_.config.dayRules);
    FollowPhases(host_.master, host_.config.marketStatus);
    // The wake pipe: Stop writes to one end and the loop polls the other. Both are non-blocking,
    // so that a full pipe cannot hold up Stop and Run can read until the pipe is empty.
    if (pipe(wakeFds_) == 0) {
        SetNonBlocking(wakeFds_[0]);
        SetNonBlocking(wakeFds_[1]);
    }
    start_ = NowMs();
    host_.batches.clock = [this] { return NowMs(); };
}

Server::~Server() {
    // The host is only referenced here and holds a plain pointer to the feed and hooks that
    // capture this server. They are cleared first, before anything they use goes away.
    host_.feed = nullptr;
    host_.batches.clock = nullptr;
    host_.Admin().userLoggedOn = nullptr;
    for (auto& [id, c] : conns_) closesocket(c.sock);
    // Standard input, descriptor 0, is left open, and -1 marks a channel that is closed already.
    for (auto& ch : controls_)
        if (ch.fd > 0) close(ch.fd);
    CloseListener();
    x25_.clear();
    x25Listener_.Close();
    sender_.Close();
    if (controlListenFd_ >= 0) {
        close(controlListenFd_);
        unlink(controlPath_.c_str());
    }
    for (int fd : wakeFds_)
        if (fd >= 0) close(fd);
}

// A clock set in clock_ comes first; otherwise the steady clock is used, which does not jump when
// the system's time is changed.
uint64_t Server::NowMs() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Server::Note(const std::string& text) {
    if (log_) log_(text);
}

// Times count from the server's construction. The oldest entries make room for new ones, and their
// number is kept so that the dump can tell how many are gone.
void Server::Record(const std::string& channel, const Bytes& b) {
    transcript_.push_back({NowMs() - start_, channel, b});
    while (transcript_.size() > transcriptLimit_) {
        transcript_.pop_front();
        ++transcriptDropped_;
    }
}

bool Server::OpenListener(std::string& error) {
    // A port_ already set comes before the configuration's. It holds the port of the last
    // successful listen, so a listener opened again returns to the same port even if the
    // configuration asked for 0 and the system chose one.
    int port = port_ ? port_ : host_.config.listenPort;
    if (!listener_.Listen(host_.config.listenAddress.c_str(), uint16_t(port))) {
        error = "cannot listen on " + host_.config.listenAddress + ":" + std::to_string(port) + " (error " +
                std::to_string(WSAGetLastError()) + ")";
        return false;
    }
    port_ = listener_.Port();
    listenFd_ = listener_.NativeFd();
    return true;
}

// Connections already accepted stay open; with listenFd_ at -1 Run leaves the listener out of its
// poll.
void Server::CloseListener() {
    listener_.Close();
    listenFd_ = -1;
}

// Opens the links and builds the feed, then checks the settings that name tokens, and runs the
// scenario last, when its commands find all of this in place. A failure returns with what was
// opened so far still open; the destructor closes it.
bool Server::Start(std::string& error) {
    if (!OpenListener(error)) return false;
    if (host_.config.x25Port >= 0 && !OpenX25(error)) return false;
    feed_ = std::make_unique<MarketFeed>(host_.master, host_.config.broadcastStreamId, 1, host_.config.seed);
    host_.feed = feed_.get();
    host_.Admin().userLoggedOn = [this](int32_t user) { return UserLoggedOn(user); };
    feed_->SetBook(&host_.Orders().Book());
    feed_->shape = host_.config.feedShape;
    for (const PortfolioSetting& p : host_.config.portfolios)
        for (int32_t t : p.tokens)
            if (!host_.master.FindContract(t)) {
                error = "portfolio " + p.name + ": unknown token " + std::to_string(t);
                return false;
            }
    for (const AssetSetting& a : host_.config.assetSettings)
        if (!feed_->SetAssetInstrument(a.token, a.instrument)) {
            error = "asset: unknown asset " + std::to_string(a.token);
            return false;
        }
    // A result of 0 means that the shape names no unknown token.
    if (int32_t t = UnknownFeedToken(*feed_, feed_->shape)) {
        error = "feed_tokens: unknown token " + std::to_string(t);
        return false;
    }
    if (host_.config.broadcastPort > 0) {
        if (!sender_.Open(host_.config.broadcastInterface.c_str(), host_.config.broadcastTtl, /*loop=*/true)) {
            error = "cannot open the broadcast sender (error " + std::to_string(WSAGetLastError()) + ")";
            return false;
        }
        feedOpen_ = true;
    }
    for (const std::string& line : host_.config.scenario) {
        Command c;
        // A line that does not parse as a command is passed over; a command whose answer begins
        // with "error" makes the start fail.
        if (!ParseCommand(line, c, 1000)) continue;
        std::string answer = Execute(line);
        if (answer.rfind("error", 0) == 0) {
            error = "scenario: " + line + ": " + answer;
            return false;
        }
    }
    return true;
}

int Server::BroadcastPort() const { return host_.config.broadcastPort; }

void Server::Stop() {
    // The byte ends the loop's poll at once, whatever its timeout; its value does not matter.
    char c = 'x';
    if (write(wakeFds_[1], &c, 1) < 0) {
        // The pipe is full, so a wake is already pending.
    }
}

void Server::AddControl(int fd) {
    // Non-blocking mode belongs to the open file, which standard input may share with the process
    // that started the host, so descriptor 0 keeps its mode.
    if (fd != 0) SetNonBlocking(fd);
    controls_.push_back({fd, {}});
}

bool Server::ListenControl(const std::string& path, std::string& error) {
    controlListenFd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The path must leave room for its closing zero in sun_path, since strcpy below copies that
    // too.
    if (path.size() >= sizeof a.sun_path) {
        error = "control socket path too long";
        return false;
    }
    std::strcpy(a.sun_path, path.c_str());
    // A socket file left by an earlier run would make bind fail with the address in use.
    unlink(path.c_str());
    if (bind(controlListenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(controlListenFd_, 4) != 0) {
        error = std::string("control socket: ") + strerror(errno);
        return false;
    }
    // Only the simulator's own user may drive it.
    chmod(path.c_str(), 0600);
    controlPath_ = path;
    SetNonBlocking(controlListenFd_);
    return true;
}

void Server::Accept() {
    SOCKET accepted = listener_.Accept(0);
    if (accepted == INVALID_SOCKET) return;
    unsigned long nonBlocking = 1;
    ioctlsocket(accepted, FIONBIO, &nonBlocking);
    int one = 1;
    // Without Nagle's delay a small frame leaves at once instead of waiting for the
    // acknowledgement of earlier data.
    sock::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    Connection c;
    c.sock = accepted;
    c.fd = sock::NativeFd(accepted);
    c.id = nextId_++;
    c.talk = std::make_unique<Conversation>(host_);
    c.talk->SetLink(c.id);
    int id = c.id;
    conns_.emplace(id, std::move(c));
    Note("connection " + std::to_string(id) + " accepted");
    // The host speaks first, as the terminal may send only what an invitation grants.
    SendInvitation(conns_.at(id), invitationCount_);
}

// Does nothing for an id that is already gone. It erases the entry, so a reference to the
// connection is invalid afterwards, and a loop over conns_ must not call it for the entry it
// stands on.
void Server::CloseConnection(int id, const std::string& why) {
    auto it = conns_.find(id);
    if (it == conns_.end()) return;
    closesocket(it->second.sock);
    conns_.erase(it);
    host_.batches.Closed(id);
    Note("connection " + std::to_string(id) + " closed: " + why);
}

// Frames one message and queues it; Flush does the writing. The gap, digest and split faults are
// one-shot flags of the server as a whole, so they strike the next frame of whichever connection
// sends first.
void Server::SendFrameOf(Connection& c, const Bytes& message) {
    if (c.broken) return;
    if (fault_.gap) {
        c.writer.SkipSequence();
        fault_.gap = false;
        Note("fault: sequence gap");
    }
    Bytes frame = c.writer.Frame(message);
    if (frame.empty()) {
        Note("fault: message of " + std::to_string(message.size()) + " bytes cannot be framed");
        return;
    }
    if (fault_.digest) {
        // Changed after the framing, so the writer's sequence goes on as usual and the transcript
        // shows the altered bytes.
        frame[6] ^= 0xFF;
        fault_.digest = false;
        Note("fault: bad digest");
    }
    Record("tcp#" + std::to_string(c.id) + " out", frame);
    // Counts the whole frame even when it is split below; Flush takes off what the socket accepts.
    c.unsent += frame.size();
    if (fault_.split) {
        fault_.split = false;
        Note("fault: frame split across writes");
        // The first 2 bytes may go at once and the rest only 50 ms later, so that the terminal's
        // reader meets an incomplete frame.
        c.out.push_back({Bytes(frame.begin(), frame.begin() + 2), 0});
        c.out.push_back({Bytes(frame.begin() + 2, frame.end()), NowMs() + 50});
        return;
    }
    c.out.push_back({std::move(frame), 0});
}

bool Server::Backlogged(Connection& c) {
    // A terminal that stops reading is not served without bound: what it left
    // unread of earlier replies is the measure, not the size of the next.
    if (c.unsent > kMaxQueuedBytes) MarkBroken(c, "the terminal does not read its replies");
    return c.broken;
}

void Server::SendInvitation(Connection& c, uint16_t count) {
    // The allowance is replaced, not added to: what was left of an earlier invitation lapses.
    c.granted = count;
    SendFrameOf(c, BuildInvitation(count));
    Flush(c);
}

void Server::SendMessages(Connection& c, const std::vector<Reply>& replies) {
    // New replies go behind those still waiting for a pause, so the conversation's order is kept.
    c.later.insert(c.later.end(), replies.begin(), replies.end());
    DrainLater(c);
}

// Takes the replies up to the next pause. A pause starts when its reply is found at the front, not
// when it was queued, and `due` is 0 while none runs. With A, B (pause 200) and C at time 1000,
// the first call gives A, the second sets `due` to 1200 and gives nothing, and a call at 1200
// gives B and C.
std::vector<Reply> Server::TakeDue(std::deque<Reply>& later, uint64_t& due, uint64_t now) {
    std::vector<Reply> batch;
    if (later.empty()) return batch;
    Reply& first = later.front();
    if (first.pauseMs) {
        if (!due) due = now + first.pauseMs;
        if (now < due) return batch;
        first.pauseMs = 0;
        // Back to 0, or the next pause would find an old time here and end at once.
        due = 0;
    }
    while (!later.empty() && (batch.empty() || !later.front().pauseMs)) {
        batch.push_back(std::move(later.front()));
        later.pop_front();
    }
    return batch;
}

void Server::DrainLater(Connection& c) {
    uint64_t now = NowMs();
    while (!c.broken) {
        // Everything up to the next pause goes out together (and may share
        // a compressed block).
        std::vector<Reply> batch = TakeDue(c.later, c.laterDue, now);
        if (batch.empty()) return;
        SendNow(c, batch);
    }
}

// Sends past the later queue. The backlog is tested once, before the first reply, so a long batch
// may take the queue over the limit and it is the next call that breaks the connection.
void Server::SendNow(Connection& c, const std::vector<Reply>& replies) {
    if (Backlogged(c)) return;
    size_t i = 0;
    while (i < replies.size()) {
        const Reply& r = replies[i];
        if (fault_.badBlock) {
            fault_.badBlock = false;
            Bytes block = BuildCompressedBlock({r.message});
            if (block.empty()) {
                // A message that cannot be packed still yields a bad block, made from a few header
                // fields set by hand.
                block.assign(14, 0);
                PutU16(block, 6, 1);
                PutU16(block, 10, kTcCompressed);
            } else {
                block.resize(block.size() - 3);  // without the stream's end marker
            }
            while (block.size() < kHeaderSize) block.push_back(0xFF);
            // Written after the cut or the padding, so that the stated length agrees with the
            // bytes sent.
            PutU16(block, 12, uint16_t(block.size()));
            Note("fault: compressed block that does not decompress");
            SendFrameOf(c, block);
            ++i;
            continue;
        }
        if (host_.config.interactiveBlocks && r.packable) {
            // Pack as many consecutive packable messages as one block holds.
            std::vector<Bytes> group;
            Bytes best;
            size_t j = i;
            while (j < replies.size() && replies[j].packable) {
                group.push_back(replies[j].message);
                // The block is built anew with each message added, and `best` keeps the last one
                // that fitted. If three packable replies start at 0 and only two fit, j ends at 2,
                // the block carries replies 0 and 1, and the next one starts from reply 2.
                Bytes b = BuildCompressedBlock(group);
                if (b.empty()) {
                    group.pop_back();
                    break;
                }
                best = std::move(b);
                ++j;
            }
            // `best` stays empty when not even the first message packs; that message then goes out
            // plain below.
            if (!best.empty()) {
                SendFrameOf(c, best);
                i = j;
                continue;
            }
        }
        SendFrameOf(c, r.message);
        ++i;
        if (fault_.dropAfter > 0 && --fault_.dropAfter == 0) {
            Note("fault: every connection closes after its last message");
            // The countdown belongs to the server, so all connections go down together. Each is
            // flushed before it is marked, because Flush does nothing for a broken one.
            for (auto& [id, conn] : conns_) {
                Flush(conn);
                MarkBroken(conn, "dropped after the counted messages");
            }
            return;
        }
    }
    Flush(c);
}

// The first reason is kept. The entry stays in the map until Reap, because a caller further up may
// be looping over conns_ or hold a reference to it.
void Server::MarkBroken(Connection& c, const std::string& why) {
    if (c.broken) return;
    c.broken = true;
    c.brokenWhy = why;
}

void Server::Reap() {
    // The ids are collected first, as CloseConnection erases from the map that this loop walks.
    std::vector<std::pair<int, std::string>> dead;
    for (auto& [id, c] : conns_)
        if (c.broken) dead.emplace_back(id, c.brokenWhy);
    for (auto& [id, why] : dead) CloseConnection(id, why);
}

// Writes as much as the socket takes. If it accepts 600 bytes of a 1000-byte chunk, the other 400
// stay at the front, `unsent` falls by 600, and the loop tries again when poll reports the socket
// writable.
void Server::Flush(Connection& c) {
    if (c.broken) return;
    uint64_t now = NowMs();
    while (!c.out.empty()) {
        Chunk& ch = c.out.front();
        // A chunk that is not yet due also holds back those behind it, since the bytes of the
        // stream must leave in order.
        if (ch.notBefore > now) return;
        int n = sock::send(c.sock, reinterpret_cast<const char*>(ch.bytes.data()), int(ch.bytes.size()), 0);
        if (n == SOCKET_ERROR) {
            int err = WSAGetLastError();
            if (err == WSAEWOULDBLOCK) return;
            MarkBroken(c, "write failed (error " + std::to_string(err) + ")");
            return;
        }
        ch.bytes.erase(ch.bytes.begin(), ch.bytes.begin() + n);
        c.unsent -= size_t(n);
        if (!ch.bytes.empty()) return;
        c.out.pop_front();
        // A chunk of its own is a write of its own: the next one waits for
        // the next turn of the loop.
        if (!c.out.empty() && c.out.front().notBefore) return;
    }
}

// Reads once per call; if more bytes are waiting, the next poll reports the socket again.
void Server::OnReadable(Connection& c) {
    uint8_t buf[4096];
    int n = sock::recv(c.sock, reinterpret_cast<char*>(buf), int(sizeof buf), 0);
    if (n == 0) {
        MarkBroken(c, "closed by the terminal");
        return;
    }
    if (n == SOCKET_ERROR) {
        int err = WSAGetLastError();
        if (err == WSAEWOULDBLOCK) return;
        MarkBroken(c, "read failed (error " + std::to_string(err) + ")");
        return;
    }
    std::vector<ReceivedFrame> frames;
    std::string fault;
    const size_t buffered = c.reader.Buffered();
    bool ok = c.reader.Feed(buf, size_t(n), frames, fault);
    int id = c.id;
    // One transcript line per frame, however the terminal's writes cut them;
    // the bytes of a stream that cannot be framed as they came (those after
    // the frames taken, whose secrets their own lines mask).
    size_t framed = 0;
    for (const ReceivedFrame& f : frames) {
        Record("tcp#" + std::to_string(id) + " in", FrameWithoutSecrets(f.raw));
        framed += f.raw.size();
    }
    // The bytes of this read that belong to complete frames. With 10 bytes buffered before, 50
    // read now and frames of 40 bytes in all, 30 of the new bytes are taken, and those from buf +
    // 30 on are recorded as they came.
    const size_t taken = framed > buffered ? std::min(framed - buffered, size_t(n)) : 0;
    if (!ok) Record("tcp#" + std::to_string(id) + " in", Bytes(buf + taken, buf + n));
    for (ReceivedFrame& f : frames) {
        if (!f.sequenceOk || !f.digestOk) TerminalFault(c, fault);
        // With 1 left, the frame brings the allowance to 0 and passes; with 0 left, it brings it
        // to -1 and is a fault.
        if (--c.granted < 0) TerminalFault(c, "frame sent beyond the invitation's allowance");
        // A strict host stops here, before the message is answered.
        if (c.broken) return;
        std::vector<std::string> notes;
        std::vector<Reply> replies = c.talk->OnMessage(f.message, notes);
        for (const std::string& s : notes) Note("connection " + std::to_string(id) + ": " + s);
        // Replies go first, then what the request did to the orders, and the new invitation last,
        // though it does not wait for replies that a pause still holds.
        SendMessages(c, replies);
        DeliverOrders();
        LogOffResetUsers();
        SendInvitation(c, invitationCount_);
        if (c.broken) return;
    }
    // The complete frames ahead of the bad bytes have been answered by now. The stream cannot be
    // framed any further, so the connection ends even when the host is not strict.
    if (!ok) MarkBroken(c, fault);
}

// Only a strict host closes the connection; otherwise the fault is counted and noted, and the
// frame is still handled.
void Server::TerminalFault(Connection& c, const std::string& what) {
    ++faults_;
    std::string line = "fault on connection " + std::to_string(c.id) + ": " + what + " (" + std::to_string(faults_) +
                       (faults_ == 1 ? " fault" : " faults") + " of the terminal)";
    Note(line);
    // The transcript shows the count where the fault happened.
    Record("fault", Bytes(line.begin(), line.end()));
    if (host_.config.strict) MarkBroken(c, "framing fault: " + what);
}

void Server::SendDatagram() {
    if ((!feedOpen_ && !HasX25Broadcast()) || !feed_) return;
    Bytes d = feed_->NextDatagram(host_.Now());
    // The count field ends at byte 4, so anything shorter is no datagram to send or to alter.
    if (d.size() < 4) return;
    if (fault_.broadcastCount) {
        fault_.broadcastCount = false;
        PutU16(d, 2, uint16_t(GetU16(d, 2) + 1));
        Note("fault: datagram count larger than its bytes");
    }
    SendBuiltDatagram(d);
}

void Server::SendBuiltDatagram(const Bytes& d) {
    if (feedOpen_) {
        if (sender_.SendTo(host_.config.broadcastGroup.c_str(), uint16_t(host_.config.broadcastPort), d.data(),
                           int(d.size())) == SOCKET_ERROR)
            Note("datagram not sent (error " + std::to_string(WSAGetLastError()) + ")");
        Record("udp out", d);
    }
    SendDatagramToX25(d);
    // Run measures the feed's idle time from here, whichever caller sent the datagram.
    lastDatagram_ = NowMs();
}

// The message is taken by value because the two ways stamp it separately: the broadcast gets a
// copy, then the log stamps the original for the interactive links. A message to be kept is
// stamped and logged even when no interactive link is to get it.
void Server::DeliverToAll(Bytes message, int stream, bool keep, unsigned via, bool compress) {
    if (via & kViaUdp) {
        Bytes b = message;
        Broadcast(std::move(b), stream, compress);
    }
    if (!(via & kViaInteractive) && !keep) return;
    host_.log.Stamp(message, stream);
    if (keep) host_.log.Keep(message);
    if (via & kViaTcp)
        for (auto& [id, c] : conns_)
            if (c.talk->LoggedOn()) SendNow(c, {Reply{message, false}});
    // Live messages do not wait behind a paused download: they land inside it.
    if (via & kViaX25)
        for (auto& [id, l] : x25_)
            if (l.kind == X25Link::Kind::Interactive && l.talk->LoggedOn()) {
                SendX25(l, message);
                l.call->Pump();
            }
}

void Server::Broadcast(Bytes message, int stream, bool compress) {
    if (!feedOpen_ && !HasX25Broadcast()) {
        Note("broadcast message of code " + std::to_string(MsgCode(message)) + " not sent: no broadcast link");
        return;
    }
    StampBroadcastStream(message, stream);
    // Queued and followed by a datagram at once, so that the message need not wait for the next
    // periodic one, which may be long in coming at a low rate.
    feed_->Queue(std::move(message), compress);
    SendDatagram();
}

void Server::BroadcastTicks(const std::vector<TradeTick>& ticks) {
    // The fills of one request or command go out together, in as few 7202s
    // as hold them.
    if (!feed_ || ticks.empty() || (!feedOpen_ && !HasX25Broadcast())) return;
    // With a limit of N records, 2N + 1 fills make three messages, of N, N and 1.
    for (size_t i = 0; i < ticks.size(); i += kTickerRecordsMax) {
        std::vector<TickerFill> fills;
        for (size_t k = i; k < ticks.size() && k < i + kTickerRecordsMax; ++k)
            fills.push_back(TickerFill{ticks[k].token, ticks[k].price, ticks[k].quantity});
        Broadcast(feed_->BuildTicker(fills, host_.Now()), 1, false);
    }
}

// Empties what the order desk has collected, so it has to follow each step that may change orders,
// or the results stay in the desk until the next call. New prices enter the feed first, ahead of
// the datagrams that this same call sends.
void Server::DeliverOrders() {
    OrderDesk& desk = host_.Orders();
    if (feed_)
        for (auto [token, price] : desk.TakePriceMoves()) feed_->SetPrice(token, price);
    BroadcastTicks(desk.TakeTicks());
    // The spread depth of each pair whose spread orders filled.
    for (auto [leg1, leg2] : desk.TakeSpreadFills())
        if (feed_ && (feedOpen_ || HasX25Broadcast())) Broadcast(feed_->BuildSpreadBook(leg1, leg2, host_.Now()), 1, false);
    for (OrderMessage& om : desk.TakeOutbox()) {
        // Logged before the hold is tested, so a held confirmation already has its stamp and its
        // place in the log.
        host_.log.Stamp(om.message, host_.config.orderStream);
        host_.log.Keep(om.message, om.users);
        if (host_.held.HoldsOrder(om.order)) {
            host_.held.KeepConfirmation(om.order, std::move(om.message), LinksOf(om.users));
            continue;
        }
        // Like every live message, they do not wait behind a paused download.
        for (int link : LinksOf(om.users)) SendToLink(link, om.message);
    }
    RecordOfflineFaults();
}

// One range of numbers covers both kinds of link: TCP connections by their id, X.25 calls by the
// negative of theirs, which SendToLink turns back. A user logged on over two links gets both.
std::vector<int> Server::LinksOf(const std::vector<int32_t>& users) {
    auto mine = [&](const Conversation& t) {
        return t.LoggedOn() && std::find(users.begin(), users.end(), t.OrderUser()) != users.end();
    };
    std::vector<int> links;
    for (auto& [id, c] : conns_)
        if (mine(*c.talk)) links.push_back(id);
    for (auto& [id, l] : x25_)
        if (l.kind == X25Link::Kind::Interactive && mine(*l.talk)) links.push_back(-id);
    return links;
}

// False means that the link is gone, broken or not interactive. True means only that the message
// was passed on for sending, not that it was written.
bool Server::SendToLink(int link, const Bytes& message) {
    if (link > 0) {
        auto it = conns_.find(link);
        if (it == conns_.end() || it->second.broken) return false;
        SendNow(it->second, {Reply{message, false}});
        return true;
    }
    auto it = x25_.find(-link);
    if (it == x25_.end() || it->second.broken || it->second.kind != X25Link::Kind::Interactive) return false;
    SendX25(it->second, message);
    it->second.call->Pump();
    return true;
}

// A negative descriptor means that no channel waits for the text, so it goes to the log. Standard
// input is answered on standard output.
void Server::Answer(int fd, const std::string& text) {
    if (fd < 0) {
        Note(text);
        return;
    }
    std::string line = text + "\n";
    if (write(fd == 0 ? 1 : fd, line.data(), line.size()) < 0) {
        // The channel went away; its end is seen at its next read.
    }
}

// Runs a burst in steps between the loop's other work, and once the last step is done waits for
// the queues to empty before it answers. One call does at most one step.
void Server::PumpBurst() {
    OrderDesk& desk = host_.Orders();
    // Broken connections are left out of the wait, since their queues no longer drain.
    if (burstAnswerDue_) {
        // `ok burst N` once the links have written the last message.
        for (auto& [id, c] : conns_)
            if (!c.out.empty() && !c.broken) return;
        burstAnswerDue_ = false;
        Answer(burstAnswerFd_, "ok burst " + std::to_string(desk.BurstTotal()));
        return;
    }
    if (!desk.BurstPending()) return;
    // As fast as the link takes them: a little ahead of what it has written.
    for (auto& [id, c] : conns_)
        if (c.unsent > (256u << 10)) return;
    // Reached only while no connection has more than 262144 bytes unsent, so one slow terminal
    // holds up the burst for all.
    desk.BurstStep(256, host_.Now());
    DeliverOrders();
    if (!desk.BurstPending()) burstAnswerDue_ = true;
}

// Writes one line per entry: milliseconds since the start, channel, size, and the bytes in hex. A
// first line tells how many entries were dropped, if any were.
std::string Server::DumpTranscript(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return "error cannot write " + path;
    if (transcriptDropped_) out << "# " << transcriptDropped_ << " older entries were not kept\n";
    for (const TranscriptEntry& e : transcript_)
        out << e.ms << ' ' << e.channel << ' ' << e.bytes.size() << ' ' << Hex(e.bytes) << '\n';
    // A full disk shows only when the buffered lines reach the file.
    out.flush();
    if (!out) return "error cannot write " + path;
    return "ok " + std::to_string(transcript_.size()) + " entries";
}

void Server::OnControlReadable(ControlChannel& ch) {
    char buf[4096];
    ssize_t n = read(ch.fd, buf, sizeof buf);
    // Zero bytes or an error ends the channel, except for the errors that only mean "not now".
    if (n <= 0) {
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        if (ch.fd > 0) close(ch.fd);
        // The end of standard input is the end of whoever started the host
        // (a test that died, a closed terminal): nobody is left to stop it.
        if (ch.fd == 0) {
            Note("standard input closed: stopping");
            running_ = false;
        }
        // Only marked here: Run erases the channel after its loop over controls_.
        ch.fd = -1;
        return;
    }
    ch.pending.append(buf, size_t(n));
    // Input without a line end is not collected without bound; past 65536 bytes it is thrown away.
    if (ch.pending.size() > 65536 && ch.pending.find('\n') == std::string::npos) ch.pending.clear();
    size_t nl;
    // One read may bring several commands or part of one; a part stays in `pending` until its line
    // end arrives.
    while ((nl = ch.pending.find('\n')) != std::string::npos) {
        std::string line = ch.pending.substr(0, nl);
        ch.pending.erase(0, nl + 1);
        // Names the channel the command came from while it runs, for an answer that comes later.
        controlFd_ = ch.fd;
        std::string answer = Execute(line);
        controlFd_ = -1;
        // An empty answer comes later (the end of a burst).
        if (!answer.empty()) Answer(ch.fd, answer);
        if (ch.fd < 0) break;
    }
}

// Ends on Stop's byte, on running_ turned false, or on a poll error other than an interruption.
// When running_ turns false, the current turn is still finished.
void Server::Run() {
    running_ = true;
    nextBroadcast_ = NowMs();
    nextBroadcastUs_ = double(nextBroadcast_) * 1000.0;
    lastDatagram_ = NowMs();
    while (running_) {
        uint64_t now = NowMs();
        // Due work first: scheduled commands, broadcasts, delayed writes.
        while (!scheduled_.empty() && scheduled_.begin()->first <= now) {
            // Copied and erased before it runs, so the loop holds no iterator if the command
            // changes the schedule.
            std::string line = scheduled_.begin()->second;
            scheduled_.erase(scheduled_.begin());
            Note("scheduled: " + line + " -> " + Execute(line));
        }
        // Walks by index, since an iterator would not survive a command that adds to or removes
        // from repeats_.
        for (size_t i = 0; i < repeats_.size(); ++i)
            if (repeats_[i].due <= now) {
                // The next run counts from now, so missed runs are not made up: due at 1000 with a
                // period of 500 and reached at 1700, the line runs once and is due again at 2200.
                repeats_[i].due = now + repeats_[i].periodMs;
                std::string line = repeats_[i].line;
                Note("every: " + line + " -> " + Execute(line));
            }
        double rate = host_.config.broadcastRate;
        if (feedOpen_ || HasX25Broadcast()) {
            if (rate > 0 && now >= nextBroadcast_) {
                // Due datagrams go out in a burst, counted in microseconds so
                // that high rates are met on average; a burst is bounded so
                // that the gateway is still served at the machine's limit.
                double interval = 1000000.0 / rate;
                uint64_t nowUs = now * 1000;
                int burst = 0;
                // At a rate of 4000 the interval is 250 microseconds, so a turn 1 ms after the
                // last one sends 4 datagrams.
                while (nextBroadcastUs_ <= double(nowUs) && burst++ < 2000) {
                    SendDatagram();
                    nextBroadcastUs_ += interval;
                }
                // What the bounded burst could not send is given up, or the arrears would grow
                // from turn to turn.
                if (nextBroadcastUs_ < double(nowUs)) nextBroadcastUs_ = double(nowUs);
                nextBroadcast_ = uint64_t(nextBroadcastUs_ / 1000.0);
            }
            // The feed is never idle for the terminal's 45-second watchdog.
            if (now - lastDatagram_ >= 30000) SendDatagram();
        }
        PumpBurst();
        PumpDepthFeed();
        for (auto& [id, c] : conns_) {
            DrainLater(c);
            Flush(c);
        }
        for (auto& [id, l] : x25_) {
            DrainX25Later(l);
            PumpX25(l);
        }
        // Done before the poll list is built, so that links found broken by the work above are not
        // polled.
        Reap();
        ReapX25();

        // The entries have a fixed order: wake pipe, listener, X.25 listener, control channels,
        // control listener, connections, X.25 calls. Listeners that are not open are left out, so
        // the start of each later group is remembered for reading the results.
        std::vector<pollfd> fds;
        std::vector<int> connIds;
        fds.push_back({wakeFds_[0], POLLIN, 0});
        if (listenFd_ >= 0) fds.push_back({listenFd_, POLLIN, 0});
        int x25ListenFd = x25Listener_.Fd();
        size_t x25ListenAt = fds.size();
        if (x25ListenFd >= 0) fds.push_back({x25ListenFd, POLLIN, 0});
        size_t controlBase = fds.size();
        for (auto& ch : controls_) fds.push_back({ch.fd, POLLIN, 0});
        if (controlListenFd_ >= 0) fds.push_back({controlListenFd_, POLLIN, 0});
        size_t connBase = fds.size();
        int timeout = 1000;
        for (auto& [id, c] : conns_) {
            short ev = POLLIN;
            if (!c.out.empty()) {
                // A delayed chunk shortens the timeout instead of asking for POLLOUT, which a
                // socket with free room reports at once and which would keep the loop spinning.
                if (c.out.front().notBefore > now) timeout = std::min<int>(timeout, int(c.out.front().notBefore - now));
                else ev |= POLLOUT;
            }
            fds.push_back({c.fd, ev, 0});
            connIds.push_back(id);
        }
        size_t x25Base = fds.size();
        std::vector<int> x25Ids;
        for (auto& [id, l] : x25_) {
            short ev = POLLIN;
            if (l.call->HasOutput()) ev |= POLLOUT;
            fds.push_back({l.call->Fd(), ev, 0});
            x25Ids.push_back(id);
            if (!l.later.empty() && l.laterDue)
                timeout = std::min<int>(timeout, l.laterDue > now ? int(l.laterDue - now) : 0);
        }
        // Wakes the loop when a pause ends; laterDue is 0 until DrainLater has met the pause at
        // the front of the queue.
        for (auto& [id, c] : conns_)
            if (!c.later.empty() && c.laterDue)
                timeout = std::min<int>(timeout, c.laterDue > now ? int(c.laterDue - now) : 0);
        for (const Repeat& r : repeats_) timeout = std::min<int>(timeout, r.due > now ? int(r.due - now) : 0);
        if (depthFeed_.active) timeout = std::min(timeout, 1);
        if (feedOpen_ || HasX25Broadcast()) {
            if (rate > 0) timeout = std::min<int>(timeout, nextBroadcast_ > now ? int(nextBroadcast_ - now) : 0);
        }
        if (host_.Orders().BurstPending()) timeout = 0;
        if (burstAnswerDue_) timeout = std::min(timeout, 10);  // looks again soon whether the links are done
        if (!scheduled_.empty())
            timeout = std::min<int>(timeout, scheduled_.begin()->first > now ? int(scheduled_.begin()->first - now) : 0);
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;

        if (fds[0].revents & POLLIN) {
            char tmp[64];
            // Emptied, so that wakes already in the pipe do not end a later Run.
            while (read(wakeFds_[0], tmp, sizeof tmp) > 0) {
            }
            break;
        }
        // Entry 1 is the listener only while that is open; otherwise the place belongs to whatever
        // comes next in the list.
        if (listenFd_ >= 0 && fds[1].revents & POLLIN) Accept();
        if (x25ListenFd >= 0 && fds[x25ListenAt].revents & POLLIN) AcceptX25();
        for (size_t i = 0; i < controls_.size(); ++i)
            if (fds[controlBase + i].revents & (POLLIN | POLLHUP)) OnControlReadable(controls_[i]);
        // This index needs controls_ to have the size it had when the list was built, so closed
        // channels are erased only afterwards.
        if (controlListenFd_ >= 0 && fds[controlBase + controls_.size()].revents & POLLIN) {
            int fd = accept(controlListenFd_, nullptr, nullptr);
            if (fd >= 0) AddControl(fd);
        }
        std::erase_if(controls_, [](const ControlChannel& ch) { return ch.fd < 0; });
        // Connections are looked up again by id, because one may have been closed since the list
        // was built. Those accepted in this turn are not in the list and wait for the next poll.
        for (size_t i = 0; i < connIds.size(); ++i) {
            auto it = conns_.find(connIds[i]);
            if (it == conns_.end()) continue;
            short re = fds[connBase + i].revents;
            // A hang-up or an error is handled as a read too, since recv then tells the end or the
            // error code.
            if (re & (POLLIN | POLLHUP | POLLERR)) OnReadable(it->second);
            if (re & POLLOUT) Flush(it->second);
        }
        for (size_t i = 0; i < x25Ids.size(); ++i) {
            auto it = x25_.find(x25Ids[i]);
            if (it != x25_.end() && fds[x25Base + i].revents) PumpX25(it->second);
        }
        // Done again, so that links which failed while being served are closed before the next
        // turn's work.
        Reap();
        ReapX25();
    }
    running_ = false;
}

}  // namespace hostsim
