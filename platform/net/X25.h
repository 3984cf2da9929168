// The X.25 call library of the connection windows: place a call, send, post
// receive buffers, clear, and fetch each request's completion after the
// library's notification message. Every call is a TCP connection carrying the
// packets in the X.25-over-TCP framing, to a host and port that the route table
// gives for the called address or the named server.
//
// Completions: when a request completes, the library posts the notification
// message given to Init to the window named in the request, with wParam the
// call id; FetchCompletion(wParam, ...) then hands over one completion of that
// call per fetch, oldest first.
//   kind 0 (call placed)  code 0 the call is up; 9 refused (the peer cleared
//                         the call request, or the connection was refused or
//                         failed); cause and diagnostic say more
//   kind 3 (send)         code 0 sent; 10 the call ended before
//   kind 7 (receive)      code 0 data (length bytes in buffer); 10 the call was
//                         cleared by the peer or the connection dropped
//   kind 8 (call ended)   code 20, when no request was waiting to report it
// A call that ends reports it once, on the oldest waiting receive (else the
// waiting send, else kind 8); its other waiting buffers go back to the library.
// A call cleared by ClearCall reports nothing more; it is closed when the peer
// confirms the clear, or when the clear timer runs out. A call request that
// gets no answer before the set-up timer runs out is cleared and reported
// refused (cause 0, diagnostic 48).
// Calls are made and used on one thread; the connection is polled in that
// thread's message loop.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/WinTypes.h"

namespace platform::x25 {

// A counted byte block: call user data, a server name, clear data.
struct X25Block {
    int32_t length;
    uint8_t bytes[128];
};
static_assert(sizeof(X25Block) == 132);

// One completed request, as FetchCompletion fills it.
struct X25Completion {
    int32_t length;      // bytes received (kind 7)
    int32_t callId;
    int32_t kind;        // kReq...
    int32_t code;        // kCode...
    int32_t cause;       // clearing cause of an ended call
    int32_t diagnostic;  // clearing diagnostic of an ended call
    uint8_t* buffer;     // the request's library buffer (receive and send), or null
};
static_assert(sizeof(X25Completion) == 32);

enum : int32_t {
    kReqCall = 0,
    kReqSend = 3,
    kReqReceive = 7,
    kReqCallEnded = 8,
};

enum : int32_t {
    kCodeOk = 0,
    kCodeRefused = 9,
    kCodeCleared = 10,
    kCodeEnded = 20,
};

// LastError values.
enum : int {
    kErrNone = 0,
    kErrBadArgument = 1,
    kErrNoRoute = 2,     // no route for the called address or server
    kErrUnknownCall = 3,
    kErrNotUp = 4,       // the call is not (or no longer) up
    kErrConnect = 5,     // the connection could not be started
    kErrUnknownBuffer = 6,
    kErrNothingPending = 255,
};

// Where calls go: the host and TCP port for an X.25 address or server name.
// The application fills the table from its settings.
void SetRoute(const std::string& addressOrServer, const std::string& host, uint16_t port);
void ClearRoutes();
// The call set-up and clear timers in milliseconds (0 or less: the defaults,
// 200 s and 180 s, as a calling terminal's call request and clear request timers).
void SetCallTimers(int setUpMs, int clearMs);

// Initialises the library; completions are announced by notifyMessage. 0.
// (library entry 15)
int Init(int mode, UINT notifyMessage);

// Places a call to `remote` from `local` (decimal digits) with the call user
// data; the completion (kind 0) arrives later. -1 on failure (LastError).
// `facilities` and `options` are taken and not used. (entry 3)
int PlaceCall(const char* remote, const char* local, const X25Block* userData, int facilities, int options,
              int* callId, HWND notify);
// The same through a named server: routed by the server's name. (entry 43)
int PlaceServerCall(int* callId, int reserved1, int32_t facilities, int reserved2, int reserved3,
                    const X25Block* userData, const X25Block* serverName, const char* remote, const char* local,
                    HWND notify);

// 0 with one completion of the call `notification` names; -1 with LastError
// kErrNothingPending when there is none. (entry 10)
int FetchCompletion(WPARAM notification, int flags, X25Completion* out);
// The calling thread's last error. (entry 11)
int LastError();

// Buffers for receives and sends. (entries 2 and 17)
uint8_t* AllocBuffer(int size);
int FreeBuffer(void* buffer);  // 0; -1 for a buffer the library did not give out

// Posts a receive buffer; a whole message (up to `size` bytes) fills it. -1 on
// failure. (entry 25)
int PostReceive(int callId, void* buffer, int size, int flags, HWND notify);
// Sends one message; its completion (kind 3) gives the buffer back. 0, or -1.
// (entry 28)
int Send(int callId, void* buffer, int length, int flags, HWND notify);
// Clears the call: clearData, when given, holds the cause and the diagnostic
// byte. 0, or -1 for an unknown call. (entry 14)
int ClearCall(int callId, const X25Block* clearData, int flags, HWND notify);
// Kept for callers that hand over a work area after a fault; does nothing.
// (entry 12)
int Acknowledge(void* workArea);

// For tests: calls open, and buffers given out and not yet freed.
size_t OpenCallCount();
size_t BufferCount();

}  // namespace platform::x25
