// The host's end of a loopback connection for the order benchmarks: a
// listener, whole-frame reads, the host's invitation frame, and the medians.
#pragma once

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace benchpeer {

inline int Listener(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    return fd;
}

inline bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

// Reads one whole frame (its first two bytes give its length).
inline bool ReadFrame(int fd, std::vector<uint8_t>& frame) {
    frame.resize(2);
    size_t got = 0;
    size_t want = 2;
    while (got < want) {
        if (!WaitReadable(fd, 2000)) return false;
        ssize_t r = ::recv(fd, frame.data() + got, want - got, 0);
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
        if (got == 2 && want == 2) {
            want = static_cast<size_t>(frame[0]) << 8 | frame[1];
            if (want < 2) return false;
            frame.resize(want);
        }
    }
    return true;
}

// The host's invitation of `count` frames, framed as the host frames it
// (length, sequence, MD5 of the message).
inline std::vector<uint8_t> InvitationFrame(uint16_t count) {
    std::vector<uint8_t> m(42, 0);
    m[10] = 15000 >> 8;
    m[11] = 15000 & 0xFF;
    m[39] = 42;
    m[40] = static_cast<uint8_t>(count >> 8);
    m[41] = static_cast<uint8_t>(count & 0xFF);
    std::vector<uint8_t> f(22 + m.size(), 0);
    f[1] = static_cast<uint8_t>(f.size());
    f[5] = 1;
    unsigned int n = 16;
    EVP_Digest(m.data(), m.size(), f.data() + 6, &n, EVP_md5(), nullptr);
    std::copy(m.begin(), m.end(), f.begin() + 22);
    return f;
}

inline void Report(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

}  // namespace benchpeer
