// A chart client for chartsim's tests, written from the layouts apart from
// the server's code: 58-byte requests (type 7 Day with the token at 2, type 6
// Historical with the key at 20), 1024-byte blocks read whole (type 0,
// count 6, status 11, records from 58), little-endian.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace chartsim::test {

inline int32_t Le32(const uint8_t* p) { return int32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24)); }
inline int16_t Le16(const uint8_t* p) { return int16_t(p[0] | (p[1] << 8)); }

struct Block {
    std::vector<uint8_t> bytes;
    int16_t Type() const { return Le16(&bytes[0]); }
    int16_t Count() const { return Le16(&bytes[6]); }
    uint8_t Status() const { return bytes[11]; }
    // Field `field` (0-7 of a Day record, 0-6 of a Historical one) of record `i`.
    int32_t Field(size_t i, size_t field, size_t recordSize) const {
        return Le32(&bytes[58 + i * recordSize + 4 * field]);
    }
};

inline std::vector<uint8_t> DayRequest(int32_t token) {
    std::vector<uint8_t> r(58, 0);
    r[0] = 7;
    for (int i = 0; i < 4; ++i) r[size_t(2 + i)] = uint8_t(uint32_t(token) >> (8 * i));
    return r;
}

inline std::vector<uint8_t> HistRequest(const std::string& key) {
    std::vector<uint8_t> r(58, 0);
    r[0] = 6;
    std::memcpy(&r[20], key.data(), std::min<size_t>(key.size(), 38));
    return r;
}

class ChartClient {
public:
    ~ChartClient() { Close(); }
    bool Connect(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    int Fd() const { return fd_; }
    bool Send(const std::vector<uint8_t>& b) {
        return send(fd_, b.data(), b.size(), MSG_NOSIGNAL) == ssize_t(b.size());
    }
    // One read of what has come within `ms` (empty: nothing, or closed when `closed`).
    std::vector<uint8_t> ReadSome(int ms, bool* closed = nullptr) {
        std::vector<uint8_t> out;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return out;
        out.resize(1 << 17);
        const ssize_t n = recv(fd_, out.data(), out.size(), 0);
        if (closed) *closed = n == 0;
        out.resize(n > 0 ? size_t(n) : 0);
        return out;
    }
    // The next whole block, waiting at most `ms` in all.
    bool Next(Block& b, int ms = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        if (head_ > (1u << 16)) {
            pending_.erase(pending_.begin(), pending_.begin() + long(head_));
            head_ = 0;
        }
        while (pending_.size() - head_ < 1024) {
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     end - std::chrono::steady_clock::now()).count());
            bool closed = false;
            std::vector<uint8_t> got = left > 0 ? ReadSome(left, &closed) : std::vector<uint8_t>{};
            if (got.empty()) return false;
            pending_.insert(pending_.end(), got.begin(), got.end());
        }
        b.bytes.assign(pending_.begin() + long(head_), pending_.begin() + long(head_ + 1024));
        head_ += 1024;
        return true;
    }
    // Every block of one reply: up to a status other than 0.
    std::vector<Block> Reply(int ms = 3000) {
        std::vector<Block> out;
        Block b;
        while (Next(b, ms)) {
            out.push_back(b);
            if (b.Status() != 0) break;
        }
        return out;
    }

private:
    int fd_ = -1;
    std::vector<uint8_t> pending_;
    size_t head_ = 0;  // the bytes of `pending_` already taken
};

}  // namespace chartsim::test
