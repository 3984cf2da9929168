/*
 * Runs one TCP connection whose events arrive as window messages. Init comes first: it keeps the
 * address and window and starts Winsock. Connect then makes the socket and begins connecting, and
 * OnSocketEvent turns what follows into calls on the owner, which sends its request once connected
 * and reads when data waits. The methods share m_Socket, where INVALID_SOCKET means none, and
 * Close brings it back to that.
 */
#include "charts/CChartClient.h"

#include <algorithm>
#include <cstring>

#include "charts/ChartData.h"
#include "common/WindowMessages.h"

namespace {

constexpr const char* kTextStartupFailed = "System Error, Unable to Initialize TCP";
constexpr const char* kTextCircuit = "\n Failed to create TCP broadcast circiut";
constexpr const char* kTextCannotCreate = "Unable to Create Socket";
constexpr const char* kTextCannotConnect = "Cannot connect to socket";
constexpr const char* kTextNotRunning = "DRX not Running Please Start DRX";
constexpr const char* kTextTimedOut = "Connection Timedout";

const char* StartupReason(int error) {
    switch (error) {
    case WSAEINVAL:
        return "Windows Sockets version  not supported by DLL";
    case WSASYSNOTREADY:
        return "Network subsystem is not ready for network communication";
    case WSAVERNOTSUPPORTED:
        return "Version of Windows Sockets support requested is not provided";
    default:
        return "WSAStartup failed";
    }
}

}  // namespace

CChartClient::~CChartClient() {
    // The socket goes first, as the last WSACleanup ends the use of sockets still open.
    Close();
    Cleanup();
}

void CChartClient::Init(CChartClientOwner* owner, HWND window, const std::string& address,
                        const std::string& port) {
    m_pOwner = owner;
    m_hWindow = window;
    m_ServerAddress = address;
    m_Port = port.substr(0, 5);
    m_ServerAddressCopy = address;
    WSADATA data{};
    const int error = WSAStartup(MAKEWORD(1, 0), &data);
    if (error != 0) {
        if (m_pOwner) {
            m_pOwner->ShowBox(kTextStartupFailed);
            m_pOwner->ShowBox(std::string(StartupReason(error)) + kTextCircuit);
        }
        // A failed start is not counted, so Cleanup makes no WSACleanup call for it.
        return;
    }
    ++m_nStarted;
}

void CChartClient::Cleanup() {
    // Winsock counts its starts, so each successful WSAStartup needs its own WSACleanup; at 0 a
    // repeated call does nothing.
    for (; m_nStarted > 0; --m_nStarted) WSACleanup();
}

SOCKET CChartClient::Connect() {
    // An address that is no dotted IPv4 address, or a port out of range,
    // connects nowhere rather than to what a failed conversion gives.
    sockaddr_in address{};
    if (!charts::ParseServerAddress(m_ServerAddress, m_Port, address)) {
        if (m_pOwner) m_pOwner->ShowBox(kTextCannotConnect);
        return 0;
    }
    const SOCKET s = sock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        if (m_pOwner) m_pOwner->ShowBox(kTextCannotCreate);
        return 0;
    }
    const int on = 1;
    const int buffer = kReceiveBuffer;
    // The receive buffer is set before connecting because TCP settles window scaling in the
    // handshake. The handle is still local, so a failure closes it directly and not through Close.
    if (sock::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on) != 0 ||
        sock::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) != 0 ||
        sock::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&buffer), sizeof buffer) != 0) {
        closesocket(s);
        return 0;
    }
    m_Socket = s;
    // This also makes the socket non-blocking: connect normally fails with WSAEWOULDBLOCK and its
    // outcome comes later as FD_CONNECT, so only other errors count as failure here.
    WSAAsyncSelect(s, m_hWindow, WM_SOCKET_EVENT, kAllEvents);
    if (sock::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        Close();
        if (m_pOwner) m_pOwner->ShowBox(kTextCannotConnect);
        return 0;
    }
    return s;
}

LRESULT CChartClient::OnSocketEvent(WPARAM wParam, LPARAM lParam) {
    // A notification of a socket closed since is old news.
    if (static_cast<SOCKET>(wParam) != m_Socket || m_Socket == INVALID_SOCKET) return 0;
    const int error = WSAGETSELECTERROR(lParam);
    const int event = WSAGETSELECTEVENT(lParam);
    if (error == WSAECONNREFUSED || error == WSAEHOSTDOWN || error == WSAENOTSOCK || error == WSAETIMEDOUT) {
        Close();
        if (m_pOwner) {
            m_pOwner->ShowBox(error == WSAETIMEDOUT ? kTextTimedOut : kTextNotRunning);
            m_pOwner->EnableControls(true);
            m_pOwner->SetStatus("");
        }
        return 0;
    }
    if (event & FD_CONNECT) {
        m_nConnected = 1;
        if (m_pOwner) m_pOwner->SendRequest();
    }
    if (event & FD_CLOSE) Close();
    // Winsock posts the next FD_READ only after a recv, so OnRead has to call Receive for data to
    // keep coming.
    if ((event & FD_READ) && m_Socket != INVALID_SOCKET && m_pOwner) m_pOwner->OnRead();
    return 0;
}

int CChartClient::Send(const void* data, int length, int flags) {
    // A non-blocking socket may take fewer bytes than asked; the caller gets the count or
    // SOCKET_ERROR.
    return sock::send(m_Socket, static_cast<const char*>(data), length, flags);
}

int CChartClient::Receive(void* destination, int length) {
    // Bounds the request to the staging array: 5000 becomes 1024, a negative length 0.
    length = std::clamp(length, 0, 1024);
    std::memset(destination, 0, static_cast<size_t>(length));
    char staging[1024];
    const int got = sock::recv(m_Socket, staging, length, 0);
    if (got > 0) std::memcpy(destination, staging, static_cast<size_t>(got));
    return got;
}

int CChartClient::Close() {
    m_nConnected = 0;
    // Closing again finds no socket and gives 0.
    if (m_Socket == INVALID_SOCKET) return 0;
    const int result = closesocket(m_Socket);
    m_Socket = INVALID_SOCKET;
    return result;
}

int CChartClient::SelectEvents(long events) {
    if (m_Socket == INVALID_SOCKET) return SOCKET_ERROR;
    return WSAAsyncSelect(m_Socket, m_hWindow, WM_SOCKET_EVENT, events);
}
