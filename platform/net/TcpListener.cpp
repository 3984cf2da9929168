// Listening sockets and a blocking connect, over the socket handles.
#include "platform/net/TcpListener.h"

#include <cstring>

namespace platform::net {

bool MakeAddress(const char* ipAddress, uint16_t port, sockaddr_in& out) {
    std::memset(&out, 0, sizeof(out));
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    if (!ipAddress || !*ipAddress || std::strcmp(ipAddress, "0") == 0) {
        out.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return inet_pton(AF_INET, ipAddress, &out.sin_addr) == 1;
}

TcpListener::~TcpListener() { Close(); }

bool TcpListener::Listen(const char* ipAddress, uint16_t port, int backlog) {
    Close();
    sockaddr_in addr;
    if (!MakeAddress(ipAddress, port, addr)) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    SOCKET s = sock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return false;
    int on = 1;
    sockaddr_in bound{};
    int len = sizeof(bound);
    if (sock::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof(on)) != 0 ||
        sock::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 || sock::listen(s, backlog) != 0 ||
        sock::getsockname(s, reinterpret_cast<sockaddr*>(&bound), &len) != 0) {
        int err = WSAGetLastError();
        closesocket(s);
        WSASetLastError(err);
        return false;
    }
    socket_ = s;
    port_ = ntohs(bound.sin_port);
    return true;
}

bool TcpListener::NotifyAccepts(HWND hwnd, UINT msg, long acceptedEvents) {
    if (socket_ == INVALID_SOCKET) {
        WSASetLastError(WSAENOTSOCK);
        return false;
    }
    notifying_ = true;
    return WSAAsyncSelect(socket_, hwnd, msg, FD_ACCEPT | acceptedEvents) == 0;
}

SOCKET TcpListener::Accept(int timeoutMs) {
    if (socket_ == INVALID_SOCKET) {
        WSASetLastError(WSAENOTSOCK);
        return INVALID_SOCKET;
    }
    if (!notifying_ || timeoutMs != 0) {
        int ready = sock::WaitReadable(socket_, timeoutMs);
        if (ready != 1) {
            if (ready == 0) WSASetLastError(WSAEWOULDBLOCK);
            return INVALID_SOCKET;
        }
    }
    return sock::accept(socket_, nullptr, nullptr);
}

void TcpListener::Close() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = INVALID_SOCKET;
    port_ = 0;
    notifying_ = false;
}

SOCKET ConnectBlocking(const char* ipAddress, uint16_t port) {
    sockaddr_in addr;
    if (!MakeAddress(ipAddress, port, addr)) {
        WSASetLastError(WSAEINVAL);
        return INVALID_SOCKET;
    }
    SOCKET s = sock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return INVALID_SOCKET;
    if (sock::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        int err = WSAGetLastError();
        closesocket(s);
        WSASetLastError(err);
        return INVALID_SOCKET;
    }
    return s;
}

}  // namespace platform::net
