// Listener and called-side calls over plain descriptors with poll(2) waits.
#include "platform/net/XotServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform::x25 {

namespace {

using Clock = std::chrono::steady_clock;

int Remaining(Clock::time_point deadline, int timeoutMs) {
    if (timeoutMs < 0) return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

XotCall::XotCall(int fd, const Session::Options& options) : fd_(fd), session_(options) {
    int flags = fcntl(fd_, F_GETFL, 0);
    if (flags >= 0) fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

XotCall::~XotCall() { Close(); }

void XotCall::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool XotCall::Pump() {
    if (fd_ < 0) return false;
    uint8_t buffer[8192];
    for (;;) {
        ssize_t n = ::recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n > 0) {
            session_.Feed(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) session_.ConnectionLost();
        break;
    }
    while (!session_.Output().empty()) {
        const auto& out = session_.Output();
        ssize_t n = ::send(fd_, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            session_.ConsumeOutput(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        session_.ConnectionLost();
        session_.ConsumeOutput(out.size());
    }
    if (Ended() && session_.Output().empty()) {
        Close();
        return false;
    }
    return true;
}

bool XotCall::WaitOnce(int timeoutMs) {
    if (fd_ < 0) return false;
    pollfd p{fd_, static_cast<short>(POLLIN | (HasOutput() ? POLLOUT : 0)), 0};
    int r = ::poll(&p, 1, timeoutMs);
    if (r < 0 && errno != EINTR) return false;
    return Pump();
}

bool XotCall::WaitForCall(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    Pump();
    while (session_.GetState() == Session::State::Idle) {
        int left = Remaining(deadline, timeoutMs);
        if (left == 0 || !WaitOnce(left)) break;
    }
    return session_.GetState() == Session::State::Incoming;
}

bool XotCall::Accept() {
    if (!session_.AcceptCall()) return false;
    Pump();
    return true;
}

bool XotCall::Send(const uint8_t* data, size_t length) {
    if (!session_.Send(data, length)) return false;
    Pump();
    return true;
}

bool XotCall::Flush(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    Pump();
    while (!Ended() && (HasOutput() || session_.UnsentPackets() > 0)) {
        int left = Remaining(deadline, timeoutMs);
        if (left == 0 || !WaitOnce(left)) break;
    }
    return !Ended() && !HasOutput() && session_.UnsentPackets() == 0;
}

int XotCall::Receive(std::vector<uint8_t>& message, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    Pump();
    for (;;) {
        if (session_.PopMessage(message)) {
            Pump();  // the acknowledgement
            return 1;
        }
        if (Ended()) return -1;
        int left = Remaining(deadline, timeoutMs);
        if (left == 0) return 0;
        if (!WaitOnce(left) && !session_.QueuedMessages()) return Ended() ? -1 : 0;
    }
}

bool XotCall::Clear(uint8_t cause, uint8_t diagnostic, int timeoutMs) {
    if (!session_.Clear(cause, diagnostic)) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    Pump();
    while (!Ended()) {
        int left = Remaining(deadline, timeoutMs);
        if (left == 0 || !WaitOnce(left)) break;
    }
    return true;
}

XotListener::~XotListener() { Close(); }

bool XotListener::Listen(const char* ipAddress, uint16_t port) {
    Close();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, ipAddress ? ipAddress : "0.0.0.0", &addr.sin_addr) != 1) return false;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return false;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    port_ = ntohs(addr.sin_port);
    return true;
}

std::unique_ptr<XotCall> XotListener::Accept(int timeoutMs, const Session::Options& options) {
    if (fd_ < 0) return nullptr;
    pollfd p{fd_, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r <= 0) return nullptr;
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<XotCall>(fd, options);
}

void XotListener::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    port_ = 0;
}

}  // namespace platform::x25
