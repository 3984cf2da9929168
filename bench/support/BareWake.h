// The floor of the order benchmarks: a thread asleep as a connection
// window's thread sleeps (poll on its queue's eventfd and its socket), woken
// by an eventfd write, sends one frame over a loopback TCP connection opened
// with the connection's socket options. Nothing of the terminal is on the
// way from the write to the send.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace benchpeer {

class BareWakeSender {
public:
    // Connects to the listener on 127.0.0.1:`port`; the caller accepts.
    BareWakeSender(int port, std::vector<uint8_t> frame) : frame_(std::move(frame)) {
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        // As the connection opens its socket: address reuse, no delay,
        // 64 KB buffers, non-blocking once connected.
        int on = 1;
        int buffer = 65536;
        ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        ::setsockopt(socket_, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        ok_ = wake_ >= 0 && socket_ >= 0 && ::connect(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        if (ok_) ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);
        if (ok_) thread_ = std::thread([this] { Loop(); });
    }
    ~BareWakeSender() {
        stop_.store(true);
        Wake();
        if (thread_.joinable()) thread_.join();
        if (socket_ >= 0) ::close(socket_);
        if (wake_ >= 0) ::close(wake_);
    }
    BareWakeSender(const BareWakeSender&) = delete;
    BareWakeSender& operator=(const BareWakeSender&) = delete;

    bool Ok() const { return ok_; }
    // The post's wake: one eventfd write.
    void Wake() {
        const uint64_t one = 1;
        ssize_t r = ::write(wake_, &one, sizeof one);
        (void)r;  // a full counter already means "wake"
    }
    bool Failed() const { return failed_.load(); }

private:
    void Loop() {
        pollfd fds[2] = {{wake_, POLLIN, 0}, {socket_, POLLIN, 0}};
        while (!stop_.load()) {
            fds[0].revents = fds[1].revents = 0;
            if (::poll(fds, 2, -1) <= 0) continue;
            if (!(fds[0].revents & POLLIN)) continue;
            // Sent first, the wake read after, as the window's loop reads its
            // wake only when it would sleep again; a wake that came meanwhile
            // is served before the thread sleeps.
            uint64_t owed = 1;
            bool first = true;
            while (owed > 0 && !stop_.load()) {
                if (::send(socket_, frame_.data(), frame_.size(), MSG_NOSIGNAL) !=
                    static_cast<ssize_t>(frame_.size()))
                    failed_.store(true);
                --owed;
                uint64_t v = 0;
                if (::read(wake_, &v, sizeof v) == sizeof v) owed += first ? v - 1 : v;
                first = false;
            }
        }
    }

    std::vector<uint8_t> frame_;
    int wake_ = -1;
    int socket_ = -1;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::thread thread_;
};

// A frame of `length` bytes, its first two giving its length as the host's
// frames do.
inline std::vector<uint8_t> FrameOfLength(size_t length) {
    std::vector<uint8_t> bytes(length, 0x20);
    bytes[0] = static_cast<uint8_t>(length >> 8);
    bytes[1] = static_cast<uint8_t>(length & 0xFF);
    return bytes;
}

}  // namespace benchpeer
