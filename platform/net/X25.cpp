// The X.25 call library over TCP: one non-blocking connection per call, driven
// from the owning thread's message loop, with completions queued per call and
// announced by posted notifications.
#include "platform/net/X25.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/XotSession.h"
#include "platform/window/FdWatch.h"
#include "platform/window/Window.h"

namespace platform::x25 {

namespace {

// Clearing causes put into completions of calls that never got a clear packet.
constexpr int32_t kCauseNotObtainable = 0x0D;
constexpr int32_t kCauseOutOfOrder = 0x09;
constexpr int kMaxBuffer = 65536;
// The clearing diagnostic of a call request that got no answer in time.
constexpr int32_t kDiagTimerExpired = 48;

struct Request {
    uint8_t* buffer;
    int size;
};

struct Call {
    int id = 0;
    int fd = -1;
    int watchId = 0;
    short watching = 0;
    std::thread::id owner;
    HWND hwnd = nullptr;
    Session session;
    bool connecting = true;
    bool callReported = false;  // the kind-0 completion went out
    bool endReported = false;
    bool localClear = false;
    bool closed = false;
    // The call set-up timer (until the call is reported) or the clear timer
    // (after ClearCall, until the peer confirms): owning thread only.
    UINT_PTR timer = 0;
    int timerFor = 0;      // kTimerNone, kTimerSetUp or kTimerClear
    bool expired = false;  // the timer fired; Drive acts on it
    bool abandoned = false;  // closed without waiting for the peer
    std::string remote;
    std::string local;
    std::vector<uint8_t> userData;
    std::deque<Request> receives;
    std::deque<Request> sends;
    std::deque<X25Completion> completions;
};

struct Route {
    std::string host;
    uint16_t port;
};

std::mutex g_mutex;  // meets every thread that places calls
std::map<int, std::shared_ptr<Call>> g_calls;
int g_nextCallId = 1;
std::unordered_map<uint8_t*, int> g_buffers;
std::map<std::string, Route> g_routes;
std::map<UINT_PTR, int> g_timers;  // running call timers: timer id -> call id
UINT g_notifyMessage = 0;
// As a calling terminal's call request (T21) and clear request (T23) timers.
int g_setUpMs = 200000;
int g_clearMs = 180000;
enum { kTimerNone, kTimerSetUp, kTimerClear };
thread_local int t_lastError = kErrNone;

int Fail(int error) {
    t_lastError = error;
    return -1;
}

bool IsDigits(const char* text) {
    if (!text) return false;
    size_t n = std::strlen(text);
    if (n > kMaxAddressDigits) return false;
    for (size_t i = 0; i < n; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool BlockBytes(const X25Block* block, std::vector<uint8_t>& out) {
    out.clear();
    if (!block) return true;
    if (block->length < 0 || block->length > static_cast<int32_t>(sizeof(block->bytes))) return false;
    out.assign(block->bytes, block->bytes + block->length);
    return true;
}

void ReleaseBuffer(uint8_t* buffer) {
    auto it = g_buffers.find(buffer);
    if (it == g_buffers.end()) return;
    g_buffers.erase(it);
    delete[] buffer;
}

void Complete(Call& c, int32_t kind, int32_t code, uint8_t* buffer, int32_t length, std::vector<Call*>& notify) {
    X25Completion done{};
    done.length = length;
    done.callId = c.id;
    done.kind = kind;
    done.code = code;
    done.buffer = buffer;
    if (code != kCodeOk) {
        done.cause = c.session.ClearCause();
        done.diagnostic = c.session.ClearDiagnostic();
        if (c.session.GetEndReason() == Session::EndReason::LinkLost)
            done.cause = c.session.WasUp() ? kCauseOutOfOrder : kCauseNotObtainable;
    }
    c.completions.push_back(done);
    notify.push_back(&c);
}

// Reports what the session's progress allows: the call coming up, messages
// into waiting receive buffers, finished sends, the end of the call.
void Progress(Call& c, std::vector<Call*>& notify) {
    if (c.localClear || c.closed) return;
    Session& s = c.session;
    if (!c.callReported && s.GetState() == Session::State::Up) {
        c.callReported = true;
        Complete(c, kReqCall, kCodeOk, nullptr, 0, notify);
    }
    std::vector<uint8_t> message;
    while (!c.receives.empty() && s.QueuedMessages() > 0 && s.PopMessage(message)) {
        Request r = c.receives.front();
        c.receives.pop_front();
        // A longer message than the buffer is cut to the buffer.
        int n = static_cast<int>(message.size()) < r.size ? static_cast<int>(message.size()) : r.size;
        std::memcpy(r.buffer, message.data(), static_cast<size_t>(n));
        Complete(c, kReqReceive, kCodeOk, r.buffer, n, notify);
    }
    if (!c.sends.empty() && s.UnsentPackets() == 0 && s.Output().empty() && s.GetState() == Session::State::Up) {
        for (const Request& r : c.sends) Complete(c, kReqSend, kCodeOk, r.buffer, r.size, notify);
        c.sends.clear();
    }
    if (s.GetState() != Session::State::Ended || c.endReported) return;
    c.endReported = true;
    if (!c.callReported) {
        c.callReported = true;
        Complete(c, kReqCall, kCodeRefused, nullptr, 0, notify);
    } else if (!c.receives.empty()) {
        Request r = c.receives.front();
        c.receives.pop_front();
        Complete(c, kReqReceive, kCodeCleared, r.buffer, 0, notify);
    } else if (!c.sends.empty()) {
        Request r = c.sends.front();
        c.sends.pop_front();
        Complete(c, kReqSend, kCodeCleared, r.buffer, 0, notify);
    } else {
        Complete(c, kReqCallEnded, kCodeEnded, nullptr, 0, notify);
    }
    for (const Request& r : c.receives) ReleaseBuffer(r.buffer);
    for (const Request& r : c.sends) ReleaseBuffer(r.buffer);
    c.receives.clear();
    c.sends.clear();
}

// Writes what the session has for the connection; a broken connection ends it.
void Flush(Call& c) {
    if (c.fd < 0 || c.connecting) return;
    while (!c.session.Output().empty()) {
        const auto& out = c.session.Output();
        ssize_t n = ::send(c.fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c.session.ConsumeOutput(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        c.session.ConnectionLost();
        c.session.ConsumeOutput(out.size());
        return;
    }
}

void Read(Call& c) {
    uint8_t buffer[8192];
    for (int i = 0; i < 16; ++i) {
        ssize_t n = ::recv(c.fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n > 0) {
            c.session.Feed(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        c.session.ConnectionLost();
        return;
    }
}

// A timer ran out. A call cleared here is closed without the peer's
// confirmation (it reports nothing more, as it would not have on the
// confirmation); a call request that got no answer is cleared and reported
// refused.
void Expire(Call& c, std::vector<Call*>& notify) {
    if (c.localClear) {
        c.abandoned = true;
        return;
    }
    if (c.callReported) return;  // came up meanwhile
    c.abandoned = true;
    if (!c.connecting) c.session.Clear(0, static_cast<uint8_t>(kDiagTimerExpired));  // tell the peer, if it listens
    c.callReported = true;
    c.endReported = true;
    X25Completion done{};
    done.callId = c.id;
    done.kind = kReqCall;
    done.code = kCodeRefused;
    done.cause = 0;
    done.diagnostic = kDiagTimerExpired;
    c.completions.push_back(done);
    notify.push_back(&c);
}

void OnReady(int callId, int fd, short revents);
void OnCallTimer(HWND, UINT, UINT_PTR timer, DWORD);

// Settles a call after something happened to it: progress, writing, the watch,
// closing, and the notifications. Runs on the owning thread without the lock.
void Drive(const std::shared_ptr<Call>& c) {
    std::vector<Call*> notify;
    int closeFd = -1;
    int unwatch = 0;
    short want = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (c->expired) {
            c->expired = false;
            Expire(*c, notify);
        }
        Progress(*c, notify);
        Flush(*c);
        Progress(*c, notify);
        const bool ended = c->session.GetState() == Session::State::Ended;
        if (!c->closed && c->fd >= 0 && ((ended && c->session.Output().empty()) || c->abandoned)) {
            c->closed = true;
            closeFd = c->fd;
            unwatch = c->watchId;
            c->fd = -1;
            c->watchId = 0;
            c->watching = 0;
        }
        if (!c->closed && c->fd >= 0) {
            want = static_cast<short>(c->connecting ? POLLOUT
                                                    : (POLLIN | (c->session.Output().empty() ? 0 : POLLOUT)));
        }
        if (c->closed && c->completions.empty()) g_calls.erase(c->id);
    }
    if (c->owner == std::this_thread::get_id()) {
        const int timerFor = c->closed       ? kTimerNone
                             : c->localClear ? kTimerClear
                             : !c->callReported ? kTimerSetUp
                                                : kTimerNone;
        if (timerFor != c->timerFor) {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (c->timer) {
                KillTimer(nullptr, c->timer);
                g_timers.erase(c->timer);
                c->timer = 0;
            }
            if (timerFor != kTimerNone) {
                c->timer = SetTimer(nullptr, 0, static_cast<UINT>(timerFor == kTimerSetUp ? g_setUpMs : g_clearMs),
                                    &OnCallTimer);
                if (c->timer) g_timers[c->timer] = c->id;
            }
            c->timerFor = timerFor;
        }
    }
    if (closeFd >= 0) {
        if (unwatch > 0) platform::UnwatchFd(unwatch);
        ::close(closeFd);  // after the watch, so no reused number is ever polled
    } else if (want != 0 && c->owner == std::this_thread::get_id()) {
        if (c->watchId <= 0) {
            const int id = c->id;
            c->watchId = platform::WatchFd(c->fd, want, [id](int fd, short revents) { OnReady(id, fd, revents); });
            if (c->watchId < 0) c->watchId = 0;
        } else if (want != c->watching) {
            platform::SetFdEvents(c->watchId, want);
        }
        c->watching = want;
    }
    for (Call* call : notify) PostMessage(call->hwnd, g_notifyMessage, static_cast<WPARAM>(call->id), 0);
}

void OnReady(int callId, int fd, short revents) {
    std::shared_ptr<Call> c;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_calls.find(callId);
        if (it == g_calls.end() || it->second->fd != fd) return;
        c = it->second;
        if (c->connecting) {
            if (!(revents & (POLLOUT | POLLERR | POLLHUP))) return;
            int err = 0;
            socklen_t len = sizeof(err);
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
            c->connecting = false;
            if (err != 0 || !c->session.Call(c->remote, c->local, c->userData)) c->session.ConnectionLost();
        } else if (revents & (POLLIN | POLLERR | POLLHUP)) {
            Read(*c);
        }
    }
    Drive(c);
}

void OnCallTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    std::shared_ptr<Call> c;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto t = g_timers.find(timer);
        if (t == g_timers.end()) return;
        auto it = g_calls.find(t->second);
        if (it == g_calls.end()) return;
        c = it->second;
        c->expired = true;
    }
    Drive(c);
}

int StartCall(const char* remote, const char* local, const std::vector<uint8_t>& userData, const Route& route,
              int* callId, HWND notify) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(route.port);
    if (inet_pton(AF_INET, route.host.c_str(), &addr.sin_addr) != 1) return Fail(kErrNoRoute);
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return Fail(kErrConnect);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    auto c = std::make_shared<Call>();
    c->fd = fd;
    c->owner = std::this_thread::get_id();
    c->hwnd = notify;
    c->remote = remote;
    c->local = local ? local : "";
    c->userData = userData;
    int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
    if (r == 0) {
        c->connecting = false;
        c->session.Call(c->remote, c->local, c->userData);
    } else if (errno != EINPROGRESS) {
        // Refused or unreachable at once: reported by the call's completion.
        c->connecting = false;
        c->session.ConnectionLost();
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        c->id = g_nextCallId++;
        g_calls.emplace(c->id, c);
    }
    *callId = c->id;
    Drive(c);
    return 0;
}

std::shared_ptr<Call> FindOwnCall(int callId) {
    auto it = g_calls.find(callId);
    if (it == g_calls.end() || it->second->localClear || it->second->closed) return nullptr;
    return it->second;
}

}  // namespace

void SetRoute(const std::string& addressOrServer, const std::string& host, uint16_t port) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_routes[addressOrServer] = Route{host, port};
}

void SetCallTimers(int setUpMs, int clearMs) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_setUpMs = setUpMs > 0 ? setUpMs : 200000;
    g_clearMs = clearMs > 0 ? clearMs : 180000;
}

void ClearRoutes() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_routes.clear();
}

int Init(int /*mode*/, UINT notifyMessage) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_notifyMessage = notifyMessage;
    t_lastError = kErrNone;
    return 0;
}

int PlaceCall(const char* remote, const char* local, const X25Block* userData, int /*facilities*/,
              int /*options*/, int* callId, HWND notify) {
    std::vector<uint8_t> cud;
    if (!callId || !IsDigits(remote) || (local && !IsDigits(local)) || !BlockBytes(userData, cud))
        return Fail(kErrBadArgument);
    Route route;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_routes.find(remote);
        if (it == g_routes.end()) return Fail(kErrNoRoute);
        route = it->second;
    }
    return StartCall(remote, local, cud, route, callId, notify);
}

int PlaceServerCall(int* callId, int, int32_t, int, int, const X25Block* userData, const X25Block* serverName,
                    const char* remote, const char* local, HWND notify) {
    std::vector<uint8_t> cud;
    std::vector<uint8_t> server;
    if (!callId || !IsDigits(remote) || (local && !IsDigits(local)) || !BlockBytes(userData, cud) ||
        !BlockBytes(serverName, server))
        return Fail(kErrBadArgument);
    std::string name(server.begin(), server.end());
    name = name.substr(0, name.find('\0'));
    Route route;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_routes.find(name);
        if (it == g_routes.end()) it = g_routes.find(remote);
        if (it == g_routes.end()) return Fail(kErrNoRoute);
        route = it->second;
    }
    return StartCall(remote, local, cud, route, callId, notify);
}

int FetchCompletion(WPARAM notification, int /*flags*/, X25Completion* out) {
    if (!out) return Fail(kErrBadArgument);
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_calls.find(static_cast<int>(notification));
    if (it == g_calls.end() || it->second->completions.empty()) return Fail(kErrNothingPending);
    Call& c = *it->second;
    *out = c.completions.front();
    c.completions.pop_front();
    if (c.closed && c.completions.empty()) g_calls.erase(it);
    t_lastError = kErrNone;
    return 0;
}

int LastError() { return t_lastError; }

uint8_t* AllocBuffer(int size) {
    if (size <= 0 || size > kMaxBuffer) {
        t_lastError = kErrBadArgument;
        return nullptr;
    }
    uint8_t* buffer = new uint8_t[static_cast<size_t>(size)]();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_buffers.emplace(buffer, size);
    return buffer;
}

int FreeBuffer(void* buffer) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_buffers.find(static_cast<uint8_t*>(buffer));
    if (it == g_buffers.end()) return Fail(kErrUnknownBuffer);
    g_buffers.erase(it);
    delete[] static_cast<uint8_t*>(buffer);
    return 0;
}

int PostReceive(int callId, void* buffer, int size, int /*flags*/, HWND /*notify*/) {
    std::shared_ptr<Call> c;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto b = g_buffers.find(static_cast<uint8_t*>(buffer));
        if (b == g_buffers.end() || size <= 0 || size > b->second) return Fail(kErrBadArgument);
        c = FindOwnCall(callId);
        if (!c) return Fail(kErrUnknownCall);
        if (c->session.GetState() != Session::State::Up) return Fail(kErrNotUp);
        c->receives.push_back({static_cast<uint8_t*>(buffer), size});
    }
    Drive(c);
    return 0;
}

int Send(int callId, void* buffer, int length, int /*flags*/, HWND /*notify*/) {
    std::shared_ptr<Call> c;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto b = g_buffers.find(static_cast<uint8_t*>(buffer));
        if (b == g_buffers.end() || length <= 0 || length > b->second) return Fail(kErrBadArgument);
        c = FindOwnCall(callId);
        if (!c) return Fail(kErrUnknownCall);
        if (!c->session.Send(static_cast<uint8_t*>(buffer), static_cast<size_t>(length))) return Fail(kErrNotUp);
        c->sends.push_back({static_cast<uint8_t*>(buffer), length});
    }
    Drive(c);
    return 0;
}

int ClearCall(int callId, const X25Block* clearData, int /*flags*/, HWND /*notify*/) {
    std::vector<uint8_t> data;
    if (!BlockBytes(clearData, data)) return Fail(kErrBadArgument);
    std::shared_ptr<Call> c;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        c = FindOwnCall(callId);
        if (!c) return Fail(kErrUnknownCall);
        c->localClear = true;
        // Nothing more is reported for the call: what waits goes back to the library.
        for (const X25Completion& done : c->completions)
            if (done.buffer) ReleaseBuffer(done.buffer);
        for (const Request& r : c->receives) ReleaseBuffer(r.buffer);
        for (const Request& r : c->sends) ReleaseBuffer(r.buffer);
        c->completions.clear();
        c->receives.clear();
        c->sends.clear();
        if (c->connecting || !c->session.Clear(data.size() > 0 ? data[0] : 0, data.size() > 1 ? data[1] : 0))
            c->session.ConnectionLost();
    }
    Drive(c);
    return 0;
}

int Acknowledge(void*) { return 0; }

size_t OpenCallCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_calls.size();
}

size_t BufferCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_buffers.size();
}

}  // namespace platform::x25
