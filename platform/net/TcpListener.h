// The listening side of TCP, for the host simulator and for tests: a socket on
// an IPv4 address (port 0 takes a free port) that either posts FD_ACCEPT to a
// window or is waited on directly by a program without windows.
#pragma once

#include <cstdint>

#include "platform/net/Sockets.h"

namespace platform::net {

class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Binds (SO_REUSEADDR) and listens; false with WSAGetLastError() set.
    bool Listen(const char* ipAddress, uint16_t port, int backlog = 16);
    // Posts FD_ACCEPT (wParam the listening socket) to `hwnd` as `msg`; the
    // sockets Accept returns then report to the same window and message.
    bool NotifyAccepts(HWND hwnd, UINT msg, long acceptedEvents = FD_READ | FD_WRITE | FD_CLOSE);
    // Waits up to timeoutMs (0: only what is waiting, < 0: without end) for a
    // connection; INVALID_SOCKET when none came. The caller closes the result.
    SOCKET Accept(int timeoutMs);
    void Close();

    uint16_t Port() const { return port_; }
    SOCKET Handle() const { return socket_; }
    int NativeFd() const { return sock::NativeFd(socket_); }

private:
    SOCKET socket_ = INVALID_SOCKET;
    uint16_t port_ = 0;
    bool notifying_ = false;
};

// Connects a blocking TCP socket to ipAddress:port (for plain programs and
// tests); INVALID_SOCKET with WSAGetLastError() set on failure.
SOCKET ConnectBlocking(const char* ipAddress, uint16_t port);

// Fills an IPv4 address from dotted text and a port in host order; false when
// the text is no address. Empty text and "0" mean any interface.
bool MakeAddress(const char* ipAddress, uint16_t port, sockaddr_in& out);

}  // namespace platform::net
