/*
 * Serves chart clients and command channels from a single poll loop. Request bytes pass from Read
 * through TakeRequests and Answer to Queue, which turns reply blocks into timed chunks, and Write
 * sends the chunks that are due. The methods that handle a client only mark it broken; Run closes
 * and erases it at the end of the pass, so references to it hold until then. Nothing is locked, so
 * while Run is going another thread or a signal handler may call only Stop.
 */
#include "sim/chartsim/ChartServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace chartsim {

namespace {

// A client that reads nothing holds back the reading of its requests once
// this much of its replies waits; so garbage at any rate costs bounded memory.
constexpr size_t kMaxQueued = 1u << 20;
// Polling for input pauses at this many request bytes not yet taken, which pile up while the
// client's replies wait.
constexpr size_t kMaxUnread = 64u << 10;
constexpr size_t kStallAfter = 500;
constexpr uint64_t kSplitPauseMs = 2;
// More than the 30 or 34 records a block has room for.
constexpr int16_t kOvercount = 40;

}  // namespace

ChartServer::ChartServer(ChartData& data) : data_(data) {
    // Neither end may block: Stop can run in a signal handler, where waiting on a full pipe would
    // hang the program.
    if (pipe(wake_) == 0) {
        fcntl(wake_[0], F_SETFL, O_NONBLOCK);
        fcntl(wake_[1], F_SETFL, O_NONBLOCK);
    }
    start_ = NowMs();
}

ChartServer::~ChartServer() {
    CloseClients();
    listener_.Close();
    // Descriptors given to AddInput belong to the server and close here, except standard input.
    for (const Input& in : inputs_)
        if (in.fd > 0) close(in.fd);
    close(wake_[0]);
    close(wake_[1]);
}

// A steady clock, so setting the system time neither holds chunks back nor releases them early.
uint64_t ChartServer::NowMs() const {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

bool ChartServer::Listen(const std::string& address, int port, std::string& error) {
    address_ = address;
    port_ = port;
    return StartServing(error);
}

bool ChartServer::StartServing(std::string& error) {
    if (listening_) return true;
    if (!listener_.Listen(address_.c_str(), uint16_t(port_))) {
        error = "cannot listen on " + address_ + ":" + std::to_string(port_);
        return false;
    }
    // For port 0 this is the port the system chose; kept in port_, it is asked for again by a
    // later start.
    port_ = listener_.Port();
    listening_ = true;
    return true;
}

void ChartServer::CloseClients() {
    for (auto& [fd, c] : clients_) closesocket(c.sock);
    clients_.clear();
}

void ChartServer::AddInput(int fd) { inputs_.push_back(Input{fd, {}}); }

void ChartServer::Stop() {
    // Only the loop's own thread touches its state: it stops when it reads this.
    const char b = 1;
    if (write(wake_[1], &b, 1) < 0) {
        // The pipe is full, so a wake is already pending.
    }
}

void ChartServer::Accept() {
    const SOCKET s = listener_.Accept(0);
    if (s == INVALID_SOCKET) return;
    // One thread serves everyone, so a recv or send that waited on one client would stop all the
    // others.
    unsigned long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    Client c;
    c.sock = s;
    c.fd = sock::NativeFd(s);
    clients_.emplace(c.fd, std::move(c));
}

void ChartServer::Read(Client& c) {
    uint8_t buf[16384];
    const int n = sock::recv(c.sock, reinterpret_cast<char*>(buf), int(sizeof buf), 0);
    if (n == 0 || (n == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK)) {
        // The client went: what it was still to get goes with it.
        c.broken = true;
        return;
    }
    if (n > 0) c.in.insert(c.in.end(), buf, buf + n);
    TakeRequests(c);
}

// Takes whole requests only: of 130 bytes it answers two, 116 bytes, and keeps 14 for the next
// read. The queue limit is checked before each request, so the last reply may go past it.
void ChartServer::TakeRequests(Client& c) {
    size_t used = 0;
    while (c.in.size() - used >= kRequestSize && c.queued < kMaxQueued && !c.closing) {
        Answer(c, ReadRequest(c.in.data() + used));
        used += kRequestSize;
    }
    c.in.erase(c.in.begin(), c.in.begin() + long(used));
}

void ChartServer::Answer(Client& c, const ChartRequest& r) {
    requests_.push_back(Logged{r.type, r.token, r.key, NowMs() - start_});
    if (r.type != kTypeDay && r.type != kTypeHistorical) ++faultCount_;
    // Tokens as text and keys share the one set of refused names.
    const std::string name = r.type == kTypeDay ? std::to_string(r.token) : r.key;
    Queue(c, ReplyBlocks(r, data_, refused_.count(name) != 0));
}

void ChartServer::Queue(Client& c, std::vector<Bytes> blocks) {
    // The command's setting moves to this client and is used up. Blocks it has left after a short
    // reply count on in the client's next ones: with 3 set and a reply of 2, one more block goes
    // out.
    if (faults_.closeAfter >= 0) {
        c.closeAfter = faults_.closeAfter;
        faults_.closeAfter = -1;
    }
    const uint64_t now = NowMs();
    // Never earlier than the last chunk waiting, so a new reply cannot shorten an earlier delay.
    uint64_t at = c.out.empty() ? now : std::max(now, c.out.back().notBefore);
    const bool together = faults_.together;
    faults_.together = false;
    Chunk joined;
    for (Bytes& b : blocks) {
        if (c.closeAfter == 0) break;
        if (c.closeAfter > 0) --c.closeAfter;
        if (faults_.overcount) {
            PutLe16(b, kBlockCount, uint16_t(kOvercount));
            faults_.overcount = false;
        }
        // Counted here because the plain case below moves the block away.
        c.queued += b.size();
        if (together) {
            joined.bytes.insert(joined.bytes.end(), b.begin(), b.end());
        } else if (faults_.stallMs >= 0) {
            // Pieces of 500 and 524 bytes; `at` moves on, so the blocks after this one wait too.
            c.out.push_back(Chunk{Bytes(b.begin(), b.begin() + kStallAfter), at});
            at += uint64_t(faults_.stallMs);
            c.out.push_back(Chunk{Bytes(b.begin() + kStallAfter, b.end()), at});
            faults_.stallMs = -1;
        } else if (faults_.split) {
            // With a split of 400 the pieces are 400, 400 and 224 bytes, due at 0, 2 and 4 ms, and
            // the next block starts at 6 ms.
            for (size_t i = 0; i < b.size(); i += faults_.split, at += kSplitPauseMs) {
                const size_t end = std::min(b.size(), i + faults_.split);
                c.out.push_back(Chunk{Bytes(b.begin() + long(i), b.begin() + long(end)), at});
            }
        } else {
            c.out.push_back(Chunk{std::move(b), at});
        }
    }
    // Its notBefore is 0, so it is due as soon as it reaches the front.
    if (together) c.out.push_back(std::move(joined));
    if (c.closeAfter == 0) c.closing = true;
}

// Sends from the front until a chunk is not yet due or the socket takes no more; the unsent rest
// stays in front for a later pass.
void ChartServer::Write(Client& c) {
    const uint64_t now = NowMs();
    while (!c.out.empty() && c.out.front().notBefore <= now) {
        Chunk& ch = c.out.front();
        const int n = sock::send(c.sock, reinterpret_cast<const char*>(ch.bytes.data()), int(ch.bytes.size()), 0);
        if (n == SOCKET_ERROR) {
            if (WSAGetLastError() != WSAEWOULDBLOCK) c.broken = true;
            return;
        }
        c.queued -= size_t(n);
        ch.bytes.erase(ch.bytes.begin(), ch.bytes.begin() + n);
        if (!ch.bytes.empty()) return;
        c.out.pop_front();
        // A piece of a split block is a write of its own.
        if (faults_.split) return;
    }
    // A client to be closed goes only once its last byte is handed to the socket.
    if (c.out.empty() && c.closing) c.broken = true;
}

void ChartServer::Respond(int fd, const std::string& text) {
    const std::string t = text + "\n";
    const int to = fd == 0 ? 1 : fd;
    // A write may take only part of the text; on an error the rest of the answer is dropped.
    for (size_t done = 0; done < t.size();) {
        const ssize_t n = write(to, t.data() + done, t.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

void ChartServer::OnInput(Input& in) {
    char buf[4096];
    const ssize_t n = read(in.fd, buf, sizeof buf);
    if (n <= 0) {
        running_ = false;  // the end of the commands ends the server
        return;
    }
    in.pending.append(buf, size_t(n));
    // A read may end inside a line, which then waits in `pending`. Checking running_ keeps lines
    // after a `quit` from being run.
    for (size_t nl; running_ && (nl = in.pending.find('\n')) != std::string::npos;) {
        std::string line = in.pending.substr(0, nl);
        in.pending.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Respond(in.fd, Execute(line));
    }
}

void ChartServer::Run() {
    running_ = true;
    while (running_) {
        std::vector<pollfd> fds;
        fds.push_back({wake_[0], POLLIN, 0});
        for (const Input& in : inputs_) fds.push_back({in.fd, POLLIN, 0});
        if (listening_) fds.push_back({listener_.NativeFd(), POLLIN, 0});
        const uint64_t now = NowMs();
        int timeout = 200;
        // A chunk due later shortens the wait to its time; asking for POLLOUT before then would
        // make poll return at once, over and over.
        for (auto& [fd, c] : clients_) {
            short events = 0;
            if (c.in.size() < kMaxUnread && c.queued < kMaxQueued) events |= POLLIN;
            if (!c.out.empty()) {
                if (c.out.front().notBefore <= now) events |= POLLOUT;
                else timeout = std::min<int>(timeout, int(c.out.front().notBefore - now));
            }
            fds.push_back({fd, events, 0});
        }
        // A signal can interrupt poll; the byte Stop wrote then ends the next round.
        if (poll(fds.data(), nfds_t(fds.size()), timeout) < 0) continue;
        for (const pollfd& p : fds) {
            if (!p.revents) continue;
            if (p.fd == wake_[0]) {
                running_ = false;
            } else if (listening_ && p.fd == listener_.NativeFd()) {
                Accept();
            } else if (auto it = clients_.find(p.fd); it != clients_.end()) {
                if (p.revents & (POLLIN | POLLHUP | POLLERR)) Read(it->second);
            } else {
                for (Input& in : inputs_)
                    if (in.fd == p.fd && running_) OnInput(in);
            }
        }
        // Each client gets its turn, whatever poll reported, so replies queued in this pass go out
        // without another wait.
        for (auto it = clients_.begin(); it != clients_.end();) {
            Client& c = it->second;
            if (!c.broken) Write(c);
            // Requests held back while the replies waited go on now.
            if (!c.broken && c.queued < kMaxQueued) TakeRequests(c);
            if (c.broken) {
                closesocket(c.sock);
                it = clients_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace chartsim
