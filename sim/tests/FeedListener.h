// A multicast listener of the simulator's broadcast feed for its tests, with
// a datagram decoder of its own written from the layout.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <lzo/lzo1x.h>

#include <string>
#include <vector>

#include "sim/Codes.h"
#include "sim/Wire.h"

namespace hostsim::test {

// A multicast listener of the broadcast feed with its own datagram decoder:
// stream id byte, sub-message count, then per sub-message a 16-bit
// compressed length (0: plain) and the 8-byte prefix with the message.
struct FeedListener {
    int fd = -1;
    int port = 0;
    std::string group;
    std::vector<bool> packed;  // per message of the last datagram: sent compressed
    FeedListener() {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        int buffer = 8 << 20;  // a load test's datagrams wait here until read
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        group = "239.254." + std::to_string(1 + getpid() % 250) + "." + std::to_string(1 + port % 250);
        ip_mreq m{};
        inet_pton(AF_INET, group.c_str(), &m.imr_multiaddr);
        inet_pton(AF_INET, "127.0.0.1", &m.imr_interface);
        setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m);
    }
    ~FeedListener() { close(fd); }
    // The messages of the next datagram; its size in `bytes`.
    bool Next(std::vector<Bytes>& messages, size_t& bytes, int ms = 3000) {
        messages.clear();
        packed.clear();
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        Bytes d(4096);
        ssize_t n = recv(fd, d.data(), d.size(), 0);
        if (n < 4) return false;
        d.resize(size_t(n));
        bytes = d.size();
        size_t pos = 4;
        for (int i = 0, count = GetI16(d, 2); i < count; ++i) {
            size_t packedLength = GetU16(d, pos);
            Bytes body;
            if (packedLength) {
                if (pos + 2 + packedLength > d.size()) return false;
                body.resize(2048);
                lzo_uint out = body.size();
                if (lzo1x_decompress_safe(d.data() + pos + 2, packedLength, body.data(), &out, nullptr) != LZO_E_OK)
                    return false;
                body.resize(out);
                pos += 2 + packedLength;
            } else {
                size_t len = GetU16(d, pos + 2 + 8 + kHdrLength);
                if (pos + 2 + 8 + len > d.size()) return false;
                body.assign(d.begin() + long(pos) + 2, d.begin() + long(pos + 2 + 8 + len));
                pos += 2 + 8 + len;
            }
            messages.emplace_back(body.begin() + 8, body.end());
            packed.push_back(packedLength != 0);
        }
        return pos == d.size();
    }
};

}  // namespace hostsim::test
