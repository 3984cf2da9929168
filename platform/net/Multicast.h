// UDP multicast for the broadcast feed: a receiver that joins a group on a
// chosen interface and reads datagrams in bounded batches when its window is
// told they are waiting, and a sender for the host simulator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/Sockets.h"

namespace platform::net {

struct MulticastConfig {
    std::string group;             // dotted group address, e.g. "239.1.1.1"
    uint16_t port = 0;             // host order; bound in network order
    std::string interfaceAddress;  // unicast address of the interface to join on; "" or "0": any
    std::string allowedSender;     // when set, datagrams from any other source address are dropped
    int receiveBuffer = 16 * 1024 * 1024;  // asked for; the kernel may grant less
};

class MulticastReceiver {
public:
    // Return false to stop the batch after this datagram.
    using DatagramFn = std::function<bool(const char* data, int length)>;

    MulticastReceiver() = default;
    ~MulticastReceiver();
    MulticastReceiver(const MulticastReceiver&) = delete;
    MulticastReceiver& operator=(const MulticastReceiver&) = delete;

    // Binds to the group and port (a socket bound to an interface's unicast
    // address would receive no multicast), joins the group on the configured
    // interface, asks for the receive buffer (a refusal is ignored) and, with a
    // window, selects FD_READ to it as `msg`. False with WSAGetLastError() set.
    bool Open(const MulticastConfig& config, HWND hwnd, UINT msg);
    // Reads up to maxDatagrams waiting datagrams (never blocks) and hands each
    // accepted one to fn; returns how many were read, sender-refused ones
    // included, or SOCKET_ERROR when the first read failed otherwise than by
    // would-block. Datagrams left waiting are announced again by FD_READ.
    int ReadBatch(int maxDatagrams, const DatagramFn& fn);
    void Close();

    SOCKET Handle() const { return socket_; }
    // The bound port (host order): the configured one, or the one taken for port 0.
    uint16_t Port() const { return port_; }
    int GrantedReceiveBuffer() const { return granted_; }
    uint64_t RefusedSenders() const { return refused_; }

private:
    SOCKET socket_ = INVALID_SOCKET;
    uint16_t port_ = 0;
    uint32_t allowedSender_ = 0;  // network order; 0 = any
    bool checkSender_ = false;
    int granted_ = 0;
    uint64_t refused_ = 0;
};

class MulticastSender {
public:
    MulticastSender() = default;
    ~MulticastSender();
    MulticastSender(const MulticastSender&) = delete;
    MulticastSender& operator=(const MulticastSender&) = delete;

    // Sends out of the interface with that unicast address ("" or "0": the
    // system's choice), with the TTL, looping back to this host when `loop`.
    bool Open(const char* interfaceAddress, int ttl, bool loop);
    // One datagram; the bytes sent, or SOCKET_ERROR.
    int SendTo(const char* group, uint16_t port, const void* data, int length);
    void Close();

    SOCKET Handle() const { return socket_; }

private:
    SOCKET socket_ = INVALID_SOCKET;
};

}  // namespace platform::net
