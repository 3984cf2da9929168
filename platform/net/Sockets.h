// Sockets in the classic desktop API's style over Linux sockets: socket handles that are never reused,
// that API's error numbers (10035 would block, 10061 refused, ...), and event
// notification by window messages posted from the owning thread's message loop.
//
// Calls that share a name with a POSIX function live in namespace `sock`
// (sock::socket, sock::connect, sock::recv ...): they take SOCKET handles, not
// descriptors. The structures and option names are the system's own
// (sockaddr_in, ip_mreq, SOL_SOCKET, SO_REUSEADDR, IP_ADD_MEMBERSHIP ...), as are
// htons/htonl/ntohs/ntohl, inet_addr and inet_ntoa (thread-local result).
//
// Notifications (WSAAsyncSelect) follow the rules the connection code relies on:
//   FD_READ    posted when data are waiting; posted again only after a recv or
//              recvfrom (or a new WSAAsyncSelect) finds data still waiting;
//   FD_WRITE   posted once a connection is up, and after a send that would have
//              blocked, as soon as the socket can take data again;
//   FD_CONNECT posted once, with the connect's error (10061 refused ...);
//   FD_CLOSE   posted once, after the peer closed and every byte was read, or
//              at once with 10054/10053 when the connection broke;
//   FD_ACCEPT  posted when a connection waits; again after the next accept.
// The descriptors are polled inside the message loop of the thread that called
// WSAAsyncSelect (no extra thread); that thread makes the socket's later calls.
// A socket that was never selected stays blocking, for plain programs.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "platform/base/WinTypes.h"

using SOCKET = uintptr_t;
constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
constexpr int SOCKET_ERROR = -1;

// Events of WSAAsyncSelect, and how a notification's lParam carries them.
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;
constexpr WORD WSAGETSELECTEVENT(LPARAM lp) { return LOWORD(static_cast<uintptr_t>(lp)); }
constexpr WORD WSAGETSELECTERROR(LPARAM lp) { return HIWORD(static_cast<uintptr_t>(lp)); }
constexpr LPARAM WSAMAKESELECTREPLY(WORD event, WORD error) { return MAKELPARAM(event, error); }

// shutdown() directions.
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

// Error numbers as WSAGetLastError and the notifications report them.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;

// What WSAStartup reports about the socket library.
struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

// The library needs no start: WSAStartup only checks the version (major 1 or
// 2) and counts; calls work whether or not it was made.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

// Selects the events to post to `hwnd` as message `msg` (wParam the socket,
// lParam WSAMAKESELECTREPLY(event, error)); makes the socket non-blocking.
// events 0 stops the notifications. Replaces the previous selection; an event
// whose condition already holds is posted at once. A socket whose events another
// thread's loop is polling answers WSAEINVAL.
int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT msg, long events);

// Stops the polling and closes the descriptor; a handle closed before (or never
// made) answers SOCKET_ERROR with WSAENOTSOCK and touches nothing. Closed from
// another thread than the polling one, the descriptor is shut down at once and
// released by the polling thread's loop.
int closesocket(SOCKET s);

// FIONBIO (argp: 0 blocking, non-zero non-blocking) and FIONREAD (bytes waiting).
int ioctlsocket(SOCKET s, long cmd, unsigned long* argp);

namespace sock {

SOCKET socket(int af, int type, int protocol);
int bind(SOCKET s, const sockaddr* name, int namelen);
int connect(SOCKET s, const sockaddr* name, int namelen);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen);
int send(SOCKET s, const char* buf, int len, int flags);
int recv(SOCKET s, char* buf, int len, int flags);
int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen);
int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen);
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
int getsockname(SOCKET s, sockaddr* name, int* namelen);
int getpeername(SOCKET s, sockaddr* name, int* namelen);
int shutdown(SOCKET s, int how);

// select() on one socket: 1 when readable (data, a waiting connection, or the
// peer's close), 0 when timeoutMs passed, SOCKET_ERROR on failure. timeoutMs < 0
// waits without end.
int WaitReadable(SOCKET s, int timeoutMs);
int WaitWritable(SOCKET s, int timeoutMs);

// The descriptor behind a handle, for a program that polls itself; -1 when the
// handle is not open. The handle keeps owning it.
int NativeFd(SOCKET s);

}  // namespace sock

namespace platform::net {

// The classic socket API's error number for an errno value (EAGAIN -> WSAEWOULDBLOCK ...).
int WsaErrorFromErrno(int err);

// Makes the next WSAStartup fail with `error` (0 = succeed again), for tests
// of the callers' startup failure paths.
void SetStartupFailure(int error);

// Open socket handles, for tests that check nothing leaks.
size_t OpenSocketCount();

}  // namespace platform::net
