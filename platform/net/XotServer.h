// The called side of X.25 calls over TCP, for the host simulator and tests:
// a listener that accepts connections, and each call's packet layer driven by
// blocking waits with time-outs or by a program's own poll loop (Fd + Pump).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/net/XotSession.h"

namespace platform::x25 {

class XotCall {
public:
    // Takes over an accepted connection (made non-blocking here).
    explicit XotCall(int fd, const Session::Options& options = Session::Options{});
    ~XotCall();
    XotCall(const XotCall&) = delete;
    XotCall& operator=(const XotCall&) = delete;

    // The descriptor to poll for reading (and for writing while HasOutput).
    int Fd() const { return fd_; }
    bool HasOutput() const { return !session_.Output().empty(); }
    // Reads what has arrived and writes what waits, without blocking. False
    // once the call has ended and the connection is closed.
    bool Pump();

    // Waits up to timeoutMs for the call request; false when none came.
    bool WaitForCall(int timeoutMs);
    // The call request: called and calling address, call user data.
    const Packet& Request() const { return session_.IncomingCall(); }
    bool Accept();
    bool Refuse(uint8_t cause, uint8_t diagnostic) { return Clear(cause, diagnostic); }

    // Queues one message (split into packets as the call's size needs).
    bool Send(const uint8_t* data, size_t length);
    // Waits up to timeoutMs until everything queued was written; false when
    // the window stayed closed or the call ended first.
    bool Flush(int timeoutMs);
    // 1 with the next message, 0 when timeoutMs passed, -1 when the call ended.
    int Receive(std::vector<uint8_t>& message, int timeoutMs);
    // Clears the call and waits up to timeoutMs for the confirmation.
    bool Clear(uint8_t cause, uint8_t diagnostic, int timeoutMs = 0);

    bool Ended() const { return session_.GetState() == Session::State::Ended; }
    Session& GetSession() { return session_; }

private:
    bool WaitOnce(int timeoutMs);
    void Close();

    int fd_;
    Session session_;
};

class XotListener {
public:
    XotListener() = default;
    ~XotListener();
    XotListener(const XotListener&) = delete;
    XotListener& operator=(const XotListener&) = delete;

    // Listens on ipAddress:port (port 0 takes a free port).
    bool Listen(const char* ipAddress, uint16_t port);
    uint16_t Port() const { return port_; }
    int Fd() const { return fd_; }
    // Waits up to timeoutMs (< 0 without end) for a connection; its call
    // request is then read with WaitForCall or Pump.
    std::unique_ptr<XotCall> Accept(int timeoutMs, const Session::Options& options = Session::Options{});
    void Close();

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace platform::x25
