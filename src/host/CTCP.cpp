/*
 * Runs the raw socket side of a TCP link: it starts the socket library, makes and tunes a stream
 * socket, begins a connect that does not block, and passes bytes through without framing them.
 * Initialize has to run before Open, because it starts the library and takes the window handle
 * that socket events are posted to. Open returns while the connect may still be pending, and its
 * outcome arrives later as an event at that window.
 */
#include "host/CTCP.h"

#include <cstdlib>

#include "host/CNetworkWindow.h"
#include "host/HostTexts.h"
#include "common/WindowMessages.h"
#include "platform/window/MessageBox.h"

CTCP::CTCP(CNetworkWindow* owner, const char* address, const char* port, const char* localAddress)
    : CNetworkProtocol(owner),
      m_Address(address ? address : ""),
      m_Port(port ? port : ""),
      m_LocalAddress(localAddress ? localAddress : "") {}

CTCP::~CTCP() {
    // The socket goes before the library is shut down, and WSACleanup pairs only with a startup
    // that succeeded.
    if (m_Socket != INVALID_SOCKET) closesocket(m_Socket);
    if (m_Started) WSACleanup();
}

void CTCP::Initialize() {
    // A repeated call starts the library once at most, to match the single cleanup; after a failed
    // startup the next call tries again.
    if (!m_Started) {
        WSADATA data{};
        if (WSAStartup(MAKEWORD(1, 0), &data) != 0)
            AfxMessageBox(host_text::kTcpInitFailed, MB_OK);
        else
            m_Started = 1;
    }
    if (m_pOwner) m_hOwner = m_pOwner->GetSafeHwnd();
}

// Returns the socket, or 0 on failure; m_Socket is set only at the end, so a failed attempt leaves
// it as it was.
intptr_t CTCP::Open() {
    if (!m_Started) return 0;
    SOCKET s = sock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        AfxMessageBox(host_text::kCreateSocketFailed, MB_OK);
        return 0;
    }
    auto fail = [&s]() -> intptr_t {
        closesocket(s);
        return 0;
    };
    int on = 1;
    int noDelay = 65536;  // any non-zero value turns the option on
    int buffer = 65536;
    if (sock::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof(on)) != 0 ||
        sock::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof(noDelay)) != 0 ||
        sock::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&buffer), sizeof(buffer)) != 0 ||
        sock::setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&buffer), sizeof(buffer)) != 0)
        return fail();
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = 0;
    const bool anyLocal = m_LocalAddress.empty() || m_LocalAddress == "0";
    local.sin_addr.s_addr = anyLocal ? htonl(INADDR_ANY) : inet_addr(m_LocalAddress.c_str());
    if (sock::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) return fail();
    // Selecting events also makes the socket non-blocking, so this must precede connect, which
    // would otherwise hold up the window's thread.
    if (WSAAsyncSelect(s, m_hOwner, WM_SOCKET_EVENT, FD_READ | FD_CONNECT | FD_CLOSE) != 0) return fail();
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(std::atoi(m_Port.c_str())));
    remote.sin_addr.s_addr = inet_addr(m_Address.c_str());
    if (sock::connect(s, reinterpret_cast<const sockaddr*>(&remote), sizeof(remote)) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        AfxMessageBox(host_text::kConnectFailed, MB_OK);
        return fail();
    }
    m_Socket = s;
    m_SocketMade = 1;
    m_DataReceived = 0;
    return static_cast<intptr_t>(s);
}

int CTCP::ReceiveBytes(uint8_t* buffer, int count) {
    // A longer read takes several calls: 2998 bytes need at least three (1024, 1024, 950), so
    // callers must loop.
    if (count > 1024) count = 1024;
    return sock::recv(m_Socket, reinterpret_cast<char*>(buffer), count, 0);
}

int CTCP::SendBytes(const uint8_t* buffer, int count) {
    return sock::send(m_Socket, reinterpret_cast<const char*>(buffer), count, 0);
}

// The new mask replaces the old one: an event left out is no longer posted.
void CTCP::SelectEvents(long events) {
    if (m_Socket != INVALID_SOCKET) WSAAsyncSelect(m_Socket, m_hOwner, WM_SOCKET_EVENT, events);
}
