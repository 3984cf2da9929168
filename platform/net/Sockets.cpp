// Socket handles, their table and the notification engine behind
// WSAAsyncSelect. Every handle maps to one descriptor; handles are never reused,
// so a stale handle can never reach a descriptor number that Linux gave to a
// newer file. Notifications are computed from poll(2) readiness of the
// descriptor, watched in the selecting thread's message loop.
#include "platform/net/Sockets.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/window/FdWatch.h"
#include "platform/window/Window.h"

namespace {

// One socket. Fields are guarded by g_mutex; the watch fields are only touched
// on the owning thread, which is the only one whose loop polls the descriptor.
// The descriptor is closed with the last reference: the table's, each call's
// that is inside the socket, and the watch's while the owner's loop polls it.
// So no call and no poll ever reaches a number that Linux gave to a newer file,
// and a socket whose owner's loop has ended is closed as soon as it is closed.
struct Entry {
    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() {
        if (fd >= 0) ::close(fd);
    }

    SOCKET handle = INVALID_SOCKET;
    int fd = -1;
    int type = 0;
    bool nonBlocking = false;

    HWND hwnd = nullptr;
    UINT msg = 0;
    long events = 0;

    std::thread::id owner;
    int watchId = 0;
    short watching = 0;

    bool listening = false;
    bool connecting = false;
    bool connected = false;
    bool connectDone = false;
    bool connectPosted = false;
    int connectError = 0;
    bool dataReady = false;
    bool readPosted = false;
    bool acceptReady = false;
    bool acceptPosted = false;
    bool writeWanted = false;
    bool hangup = false;  // poll reports an error or hang-up that only a read clears
    bool closeSeen = false;
    bool closePosted = false;
    int closeError = 0;
};

struct Post {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

std::mutex g_mutex;  // meets every thread that owns or uses a socket
std::unordered_map<SOCKET, std::shared_ptr<Entry>> g_table;
SOCKET g_nextHandle = 0x10000;  // far from descriptor numbers, so a mixed-up fd fails
std::atomic<int> g_startupFailure{0};
std::atomic<int> g_startups{0};
thread_local int t_lastError = 0;

int Fail(int wsaError) {
    t_lastError = wsaError;
    return SOCKET_ERROR;
}

int FailErrno() { return Fail(platform::net::WsaErrorFromErrno(errno)); }

std::shared_ptr<Entry> Find(SOCKET s) {
    auto it = g_table.find(s);
    return it == g_table.end() ? nullptr : it->second;
}

// Looks the handle up; WSAENOTSOCK when it is not open.
std::shared_ptr<Entry> Lookup(SOCKET s) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto e = Find(s);
    if (!e) t_lastError = WSAENOTSOCK;
    return e;
}

SOCKET AddEntry(int fd, int type) {
    auto e = std::make_shared<Entry>();
    e->fd = fd;
    e->type = type;
    std::lock_guard<std::mutex> lock(g_mutex);
    e->handle = g_nextHandle++;
    g_table.emplace(e->handle, e);
    return e->handle;
}

bool SetNonBlocking(int fd, bool on) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) == 0;
}

// The error of a broken connection as a close notification reports it.
int CloseErrorFromErrno(int err) {
    if (err == ETIMEDOUT) return WSAECONNABORTED;
    int mapped = platform::net::WsaErrorFromErrno(err);
    return mapped == WSAEINVAL ? WSAECONNABORTED : mapped;
}

// Updates the state from the descriptor's readiness (called with g_mutex held).
void Observe(Entry& e, short revents) {
    if (e.connecting) {
        if (revents & (POLLOUT | POLLERR | POLLHUP)) {
            int err = 0;
            socklen_t len = sizeof(err);
            if (getsockopt(e.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
            e.connecting = false;
            e.connectDone = true;
            e.connectError = platform::net::WsaErrorFromErrno(err);
            if (err == 0) {
                e.connected = true;
                e.writeWanted = true;  // a new connection can take data at once
            }
        }
        return;
    }
    if (e.listening) {
        if (revents & POLLIN) e.acceptReady = true;
        return;
    }
    if (e.type == SOCK_DGRAM) {
        if (revents & POLLERR) {  // a late ICMP error; clear it so poll calms down
            int err = 0;
            socklen_t len = sizeof(err);
            getsockopt(e.fd, SOL_SOCKET, SO_ERROR, &err, &len);
        }
        if (revents & POLLIN) e.dataReady = true;
        return;
    }
    if (!e.connected || e.closeSeen) return;
    if (revents & (POLLERR | POLLHUP)) e.hangup = true;
    if (revents & (POLLIN | POLLERR | POLLHUP)) {
        char byte;
        ssize_t n = ::recv(e.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) {
            e.dataReady = true;
        } else if (n == 0) {
            e.closeSeen = true;  // the peer closed and nothing is left to read
            e.closeError = 0;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            e.closeSeen = true;
            e.closeError = CloseErrorFromErrno(errno);
        }
    }
}

// Collects the notifications whose condition holds and that were not posted
// yet (called with g_mutex held).
void Collect(Entry& e, bool writableNow, std::vector<Post>& posts) {
    if (!e.hwnd || e.events == 0) return;
    auto post = [&](long event, int error) {
        posts.push_back({e.hwnd, e.msg, static_cast<WPARAM>(e.handle),
                         WSAMAKESELECTREPLY(static_cast<WORD>(event), static_cast<WORD>(error))});
    };
    if ((e.events & FD_CONNECT) && e.connectDone && !e.connectPosted) {
        e.connectPosted = true;
        post(FD_CONNECT, e.connectError);
    }
    if ((e.events & FD_WRITE) && e.writeWanted && e.connected && writableNow && !e.closeSeen) {
        e.writeWanted = false;
        post(FD_WRITE, 0);
    }
    if ((e.events & FD_ACCEPT) && e.acceptReady && !e.acceptPosted) {
        e.acceptPosted = true;
        post(FD_ACCEPT, 0);
    }
    if ((e.events & FD_READ) && e.dataReady && !e.readPosted) {
        e.readPosted = true;
        post(FD_READ, 0);
    }
    if ((e.events & FD_CLOSE) && e.closeSeen && !e.closePosted && (e.closeError != 0 || !e.dataReady)) {
        e.closePosted = true;
        post(FD_CLOSE, e.closeError);
    }
}

// The poll(2) events the descriptor must be watched for. A condition already
// seen and not yet consumed is not watched again, so the loop never spins on a
// level that the program has not acted on.
short Interest(const Entry& e) {
    if (!e.hwnd || e.events == 0) return 0;
    if (e.connecting) return POLLOUT;
    short ev = 0;
    if (e.listening) {
        if (!e.acceptReady) ev |= POLLIN;
    } else if (e.type == SOCK_DGRAM) {
        if (!e.dataReady) ev |= POLLIN;
    } else if (e.connected && !e.closeSeen) {
        if (e.hangup && e.dataReady) return 0;  // nothing to wait for until the data are read
        if (!e.dataReady) ev |= POLLIN;
        if (e.writeWanted && (e.events & FD_WRITE)) ev |= POLLOUT;
    }
    return ev;
}

void OnReady(const std::shared_ptr<Entry>& e, int fd, short revents);

// Brings the descriptor's watch in line with what the socket waits for. Runs
// outside g_mutex, on the owning thread only.
void ApplyWatch(const std::shared_ptr<Entry>& e) {
    int fd;
    short want;
    int watchId;
    short watching;
    SOCKET handle;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (e->owner != std::this_thread::get_id()) return;
        fd = e->fd;
        want = Interest(*e);
        watchId = e->watchId;
        watching = e->watching;
        handle = e->handle;
    }
    if (want == watching && (want == 0) == (watchId == 0)) return;
    if (want == 0) {
        if (watchId > 0) platform::UnwatchFd(watchId);
        watchId = 0;
    } else if (watchId <= 0) {
        watchId = platform::WatchFd(fd, want, [e](int readyFd, short revents) { OnReady(e, readyFd, revents); });
        if (watchId <= 0) watchId = 0;
    } else {
        platform::SetFdEvents(watchId, want);
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    e->watchId = watchId;
    e->watching = watchId ? want : 0;
    if (Find(handle) == e) return;
    // Closed by another thread while the watch was changing: no watch is kept.
    if (watchId > 0) platform::UnwatchFd(watchId);
    e->watchId = 0;
    e->watching = 0;
}

void Deliver(const std::vector<Post>& posts) {
    for (const Post& p : posts) PostMessage(p.hwnd, p.msg, p.wParam, p.lParam);
}

// Ends a call on `e`: computes the notifications its state change allows, then
// updates the watch and posts them.
void Settle(const std::shared_ptr<Entry>& e, bool writableNow = false) {
    std::vector<Post> posts;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Collect(*e, writableNow, posts);
    }
    ApplyWatch(e);
    Deliver(posts);
}

void OnReady(const std::shared_ptr<Entry>& e, int fd, short revents) {
    int dropWatch = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (e->fd != fd) return;
        if (Find(e->handle) == e) {
            Observe(*e, revents);
        } else {
            // Closed by another thread (which shut it down to wake this poll):
            // the watch goes, and the descriptor with the last reference.
            dropWatch = e->watchId;
            e->watchId = 0;
            e->watching = 0;
        }
    }
    if (dropWatch > 0) {
        platform::UnwatchFd(dropWatch);
        return;
    }
    Settle(e, (revents & POLLOUT) != 0);
}

// Re-enables the read notification after the program read from the socket.
void AfterRead(const std::shared_ptr<Entry>& e, ssize_t n) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        e->dataReady = false;
        e->readPosted = false;
        e->hangup = false;
        if (n == 0 && e->type == SOCK_STREAM && e->connected) e->closeSeen = true;
    }
    Settle(e);
}

int WaitFor(SOCKET s, short events, int timeoutMs) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    pollfd p{e->fd, events, 0};
    for (;;) {
        int r = ::poll(&p, 1, timeoutMs);
        if (r >= 0) return r > 0 ? 1 : 0;
        if (errno != EINTR) return FailErrno();
    }
}

}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
    int failure = g_startupFailure.load();
    if (failure != 0) return failure;
    if (LOBYTE(versionRequested) < 1 || LOBYTE(versionRequested) > 2) return WSAVERNOTSUPPORTED;
    if (data) {
        std::memset(data, 0, sizeof(*data));
        data->wVersion = versionRequested;
        data->wHighVersion = MAKEWORD(2, 2);
        std::strcpy(data->szDescription, "Sockets over the system's IPv4 stack");
        std::strcpy(data->szSystemStatus, "Running");
        data->iMaxSockets = 0xFFFF;
        data->iMaxUdpDg = 0xFFFF;
    }
    ++g_startups;
    return 0;
}

int WSACleanup() {
    int n = g_startups.load();
    while (n > 0 && !g_startups.compare_exchange_weak(n, n - 1)) {
    }
    return 0;
}

int WSAGetLastError() { return t_lastError; }
void WSASetLastError(int error) { t_lastError = error; }

int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT msg, long events) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!e->nonBlocking) {
            if (!SetNonBlocking(e->fd, true)) return FailErrno();
            e->nonBlocking = true;
        }
        if (e->owner != std::this_thread::get_id()) {
            // Only the thread whose loop polls the socket may move its watch.
            if (e->watchId > 0) return Fail(WSAEINVAL);
            e->owner = std::this_thread::get_id();
        }
        e->hwnd = events ? hwnd : nullptr;
        e->msg = msg;
        e->events = events;
        // A new selection reports anew whatever already holds.
        e->readPosted = false;
        e->acceptPosted = false;
        if ((events & FD_WRITE) && e->connected) e->writeWanted = true;
    }
    Settle(e);
    return 0;
}

int closesocket(SOCKET s) {
    std::shared_ptr<Entry> e;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_table.find(s);
        if (it == g_table.end()) return Fail(WSAENOTSOCK);
        e = it->second;
        g_table.erase(it);
        if (e->watchId > 0 && e->owner != std::this_thread::get_id()) {
            // Only the owner's loop may drop its watch: the shutdown wakes its
            // poll. An owner whose loop has ended holds no watch any more.
            ::shutdown(e->fd, SHUT_RDWR);
            return 0;
        }
    }
    if (e->watchId > 0) platform::UnwatchFd(e->watchId);
    std::lock_guard<std::mutex> lock(g_mutex);
    // A call still inside the socket on another thread is woken; the
    // descriptor closes when it returns.
    if (e.use_count() > 1) ::shutdown(e->fd, SHUT_RDWR);
    return 0;
}

int ioctlsocket(SOCKET s, long cmd, unsigned long* argp) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!argp) return Fail(WSAEFAULT);
    if (cmd == static_cast<long>(FIONBIO)) {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (*argp == 0 && e->hwnd) return Fail(WSAEINVAL);  // a selected socket stays non-blocking
        if (!SetNonBlocking(e->fd, *argp != 0)) return FailErrno();
        e->nonBlocking = *argp != 0;
        return 0;
    }
    if (cmd == static_cast<long>(FIONREAD)) {
        int n = 0;
        if (::ioctl(e->fd, FIONREAD, &n) != 0) return FailErrno();
        *argp = static_cast<unsigned long>(n);
        return 0;
    }
    return Fail(WSAEINVAL);
}

namespace sock {

SOCKET socket(int af, int type, int protocol) {
    if (type != SOCK_STREAM && type != SOCK_DGRAM) {
        t_lastError = WSAESOCKTNOSUPPORT;
        return INVALID_SOCKET;
    }
    int fd = ::socket(af, type | SOCK_CLOEXEC, protocol);
    if (fd < 0) {
        FailErrno();
        return INVALID_SOCKET;
    }
    return AddEntry(fd, type);
}

int bind(SOCKET s, const sockaddr* name, int namelen) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!name || namelen < 0) return Fail(WSAEFAULT);
    if (::bind(e->fd, name, static_cast<socklen_t>(namelen)) != 0) return FailErrno();
    return 0;
}

int connect(SOCKET s, const sockaddr* name, int namelen) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!name || namelen < 0) return Fail(WSAEFAULT);
    bool nonBlocking;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        nonBlocking = e->nonBlocking;
    }
    int r = ::connect(e->fd, name, static_cast<socklen_t>(namelen));
    int err = r == 0 ? 0 : errno;
    if (e->type == SOCK_DGRAM) return r == 0 ? 0 : FailErrno();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (r == 0) {
            e->connected = true;
            e->connectDone = true;
            e->connectError = 0;
            e->writeWanted = true;
        } else if (nonBlocking && err == EINPROGRESS) {
            e->connecting = true;
        } else if (nonBlocking && (err == ECONNREFUSED || err == ETIMEDOUT || err == ENETUNREACH ||
                                   err == EHOSTUNREACH)) {
            // A non-blocking connect reports its outcome by notification, even
            // when the kernel knew it at once (a refusal on loopback).
            e->connectDone = true;
            e->connectError = platform::net::WsaErrorFromErrno(err);
            err = EINPROGRESS;
        }
    }
    Settle(e);
    if (r == 0) return 0;
    errno = err;
    return FailErrno();
}

int listen(SOCKET s, int backlog) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (::listen(e->fd, backlog) != 0) return FailErrno();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        e->listening = true;
    }
    Settle(e);
    return 0;
}

SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen) {
    auto e = Lookup(s);
    if (!e) return INVALID_SOCKET;
    socklen_t len = addrlen ? static_cast<socklen_t>(*addrlen) : 0;
    int fd = ::accept4(e->fd, addr, addr ? &len : nullptr, SOCK_CLOEXEC);
    int err = errno;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        e->acceptReady = false;
        e->acceptPosted = false;
    }
    Settle(e);
    if (fd < 0) {
        errno = err;
        FailErrno();
        return INVALID_SOCKET;
    }
    if (addrlen) *addrlen = static_cast<int>(len);
    SOCKET handle = AddEntry(fd, SOCK_STREAM);
    std::shared_ptr<Entry> n;
    {
        // An accepted socket takes over the listener's selection.
        std::lock_guard<std::mutex> lock(g_mutex);
        n = Find(handle);
        n->connected = true;
        n->writeWanted = true;
        if (e->nonBlocking) {
            SetNonBlocking(fd, true);
            n->nonBlocking = true;
        }
        n->hwnd = e->hwnd;
        n->msg = e->msg;
        n->events = e->events;
        n->owner = std::this_thread::get_id();
    }
    Settle(n);
    return handle;
}

int send(SOCKET s, const char* buf, int len, int flags) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!buf || len < 0) return Fail(WSAEFAULT);
    ssize_t n = ::send(e->fd, buf, static_cast<size_t>(len), (flags & (MSG_OOB | MSG_DONTROUTE)) | MSG_NOSIGNAL);
    if (n >= 0) return static_cast<int>(n);
    int err = errno;
    if (err == EAGAIN || err == EWOULDBLOCK) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            e->writeWanted = true;  // FD_WRITE once there is room again
        }
        Settle(e);
    }
    errno = err;
    return FailErrno();
}

int recv(SOCKET s, char* buf, int len, int flags) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!buf || len < 0) return Fail(WSAEFAULT);
    ssize_t n = ::recv(e->fd, buf, static_cast<size_t>(len), flags & (MSG_PEEK | MSG_OOB));
    int err = errno;
    AfterRead(e, n);
    if (n >= 0) return static_cast<int>(n);
    errno = err;
    return FailErrno();
}

int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!buf || len < 0 || tolen < 0) return Fail(WSAEFAULT);
    ssize_t n = ::sendto(e->fd, buf, static_cast<size_t>(len), (flags & MSG_DONTROUTE) | MSG_NOSIGNAL, to,
                         static_cast<socklen_t>(to ? tolen : 0));
    return n >= 0 ? static_cast<int>(n) : FailErrno();
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!buf || len < 0) return Fail(WSAEFAULT);
    socklen_t flen = fromlen ? static_cast<socklen_t>(*fromlen) : 0;
    ssize_t n = ::recvfrom(e->fd, buf, static_cast<size_t>(len), flags & (MSG_PEEK | MSG_OOB), from,
                           from && fromlen ? &flen : nullptr);
    int err = errno;
    AfterRead(e, e->type == SOCK_DGRAM ? 1 : n);  // an empty datagram is no close
    if (n < 0) {
        errno = err;
        return FailErrno();
    }
    if (fromlen) *fromlen = static_cast<int>(flen);
    return static_cast<int>(n);
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!optval || optlen < 0) return Fail(WSAEFAULT);
    if (::setsockopt(e->fd, level, optname, optval, static_cast<socklen_t>(optlen)) != 0) return FailErrno();
    return 0;
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!optval || !optlen || *optlen < 0) return Fail(WSAEFAULT);
    socklen_t len = static_cast<socklen_t>(*optlen);
    if (::getsockopt(e->fd, level, optname, optval, &len) != 0) return FailErrno();
    *optlen = static_cast<int>(len);
    return 0;
}

int getsockname(SOCKET s, sockaddr* name, int* namelen) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!name || !namelen || *namelen < 0) return Fail(WSAEFAULT);
    socklen_t len = static_cast<socklen_t>(*namelen);
    if (::getsockname(e->fd, name, &len) != 0) return FailErrno();
    *namelen = static_cast<int>(len);
    return 0;
}

int getpeername(SOCKET s, sockaddr* name, int* namelen) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (!name || !namelen || *namelen < 0) return Fail(WSAEFAULT);
    socklen_t len = static_cast<socklen_t>(*namelen);
    if (::getpeername(e->fd, name, &len) != 0) return FailErrno();
    *namelen = static_cast<int>(len);
    return 0;
}

int shutdown(SOCKET s, int how) {
    auto e = Lookup(s);
    if (!e) return SOCKET_ERROR;
    if (how < SD_RECEIVE || how > SD_BOTH) return Fail(WSAEINVAL);
    if (::shutdown(e->fd, how) != 0) return FailErrno();
    return 0;
}

int WaitReadable(SOCKET s, int timeoutMs) { return WaitFor(s, POLLIN, timeoutMs); }
int WaitWritable(SOCKET s, int timeoutMs) { return WaitFor(s, POLLOUT, timeoutMs); }

int NativeFd(SOCKET s) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto e = Find(s);
    return e ? e->fd : -1;
}

}  // namespace sock

namespace platform::net {

void SetStartupFailure(int error) { g_startupFailure = error; }

size_t OpenSocketCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_table.size();
}

}  // namespace platform::net
