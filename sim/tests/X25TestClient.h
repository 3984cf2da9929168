// A small terminal-side X.25 client for the simulator's own tests: one call
// over TCP, run by the platform's packet layer, with blocking waits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/XotSession.h"
#include "sim/Wire.h"

namespace hostsim::test {

class X25TestClient {
public:
    X25TestClient() = default;
    ~X25TestClient();

    // Connects to the X.25 listener and places a call; true once it is up.
    bool Call(int port, const std::string& called, const std::string& calling = "4711",
              const std::string& userData = "VRAN", int ms = 3000);
    // True when the host cleared the call request instead (or the call ended).
    bool Refused() const { return session_.GetState() == platform::x25::Session::State::Ended; }
    bool Send(const Bytes& message);
    // The next whole message, waiting at most `ms`.
    bool Receive(Bytes& message, int ms = 3000);
    // Waits until the host clears the call; true when it did within `ms`.
    bool WaitCleared(int ms = 3000);
    platform::x25::Session& Session() { return session_; }

private:
    bool Pump(int ms);

    int fd_ = -1;
    platform::x25::Session session_;
};

}  // namespace hostsim::test
