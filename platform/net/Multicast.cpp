// Multicast receiver and sender over the socket handles.
#include "platform/net/Multicast.h"

#include <cstring>

#include "platform/net/TcpListener.h"

namespace platform::net {

namespace {

// Closes `s` keeping the error that made the caller give up.
bool FailAndClose(SOCKET& s) {
    int err = WSAGetLastError();
    closesocket(s);
    s = INVALID_SOCKET;
    WSASetLastError(err);
    return false;
}

bool ParseInterface(const std::string& text, in_addr& out) {
    sockaddr_in a;
    if (!MakeAddress(text.c_str(), 0, a)) return false;
    out = a.sin_addr;
    return true;
}

}  // namespace

MulticastReceiver::~MulticastReceiver() { Close(); }

bool MulticastReceiver::Open(const MulticastConfig& config, HWND hwnd, UINT msg) {
    Close();
    sockaddr_in group;
    in_addr iface;
    in_addr sender{};
    if (!MakeAddress(config.group.c_str(), config.port, group) || !IN_MULTICAST(ntohl(group.sin_addr.s_addr)) ||
        !ParseInterface(config.interfaceAddress, iface) ||
        (!config.allowedSender.empty() && inet_pton(AF_INET, config.allowedSender.c_str(), &sender) != 1)) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    checkSender_ = !config.allowedSender.empty();
    allowedSender_ = sender.s_addr;
    refused_ = 0;

    SOCKET s = sock::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return false;
    int on = 1;
    ip_mreq join{};
    join.imr_multiaddr = group.sin_addr;
    join.imr_interface = iface;
    if (sock::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof(on)) != 0 ||
        sock::bind(s, reinterpret_cast<const sockaddr*>(&group), sizeof(group)) != 0 ||
        sock::setsockopt(s, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&join), sizeof(join)) != 0) {
        return FailAndClose(s);
    }
    sockaddr_in bound{};
    int boundLen = sizeof(bound);
    if (sock::getsockname(s, reinterpret_cast<sockaddr*>(&bound), &boundLen) != 0) return FailAndClose(s);
    port_ = ntohs(bound.sin_port);
    int size = config.receiveBuffer;
    sock::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof(size));
    int len = sizeof(granted_);
    if (sock::getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&granted_), &len) != 0) granted_ = 0;
    unsigned long nonBlocking = 1;
    if (ioctlsocket(s, static_cast<long>(FIONBIO), &nonBlocking) != 0) return FailAndClose(s);
    if (hwnd && WSAAsyncSelect(s, hwnd, msg, FD_READ) != 0) return FailAndClose(s);
    socket_ = s;
    return true;
}

int MulticastReceiver::ReadBatch(int maxDatagrams, const DatagramFn& fn) {
    if (socket_ == INVALID_SOCKET) {
        WSASetLastError(WSAENOTSOCK);
        return SOCKET_ERROR;
    }
    char buffer[65536];
    int read = 0;
    while (read < maxDatagrams) {
        sockaddr_in from{};
        int fromLen = sizeof(from);
        int n = sock::recvfrom(socket_, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n == SOCKET_ERROR) {
            if (read == 0 && WSAGetLastError() != WSAEWOULDBLOCK) return SOCKET_ERROR;
            break;
        }
        ++read;
        if (checkSender_ && from.sin_addr.s_addr != allowedSender_) {
            ++refused_;
            continue;
        }
        if (!fn(buffer, n)) break;
    }
    return read;
}

void MulticastReceiver::Close() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = INVALID_SOCKET;
    port_ = 0;
}

MulticastSender::~MulticastSender() { Close(); }

bool MulticastSender::Open(const char* interfaceAddress, int ttl, bool loop) {
    Close();
    in_addr iface;
    if (!ParseInterface(interfaceAddress ? interfaceAddress : "", iface) || ttl < 0 || ttl > 255) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    SOCKET s = sock::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return false;
    unsigned char ttlByte = static_cast<unsigned char>(ttl);
    unsigned char loopByte = loop ? 1 : 0;
    if ((iface.s_addr != htonl(INADDR_ANY) &&
         sock::setsockopt(s, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&iface), sizeof(iface)) != 0) ||
        sock::setsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttlByte), 1) != 0 ||
        sock::setsockopt(s, IPPROTO_IP, IP_MULTICAST_LOOP, reinterpret_cast<const char*>(&loopByte), 1) != 0) {
        return FailAndClose(s);
    }
    socket_ = s;
    return true;
}

int MulticastSender::SendTo(const char* group, uint16_t port, const void* data, int length) {
    sockaddr_in to;
    if (!MakeAddress(group, port, to)) {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    return sock::sendto(socket_, static_cast<const char*>(data), length, 0, reinterpret_cast<const sockaddr*>(&to),
                        sizeof(to));
}

void MulticastSender::Close() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

}  // namespace platform::net
