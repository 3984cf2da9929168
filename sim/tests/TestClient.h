// A small terminal-side client for the simulator's own tests: it connects to
// the gateway, checks every frame's number and digest, counts the
// invitations, and builds and reads the logon messages with the cipher.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/LogonCipher.h"
#include "sim/Wire.h"

namespace hostsim::test {

struct InFrame {
    Bytes raw;         // the whole frame as it arrived
    Bytes message;
    uint32_t sequence = 0;
    bool sequenceOk = true;
    bool digestOk = true;
};

class TestClient {
public:
    explicit TestClient(const KeyConfig& keys) : keys_(keys) {}
    ~TestClient();

    bool Connect(int port);
    void Close();
    // Frames and writes one message.
    bool Send(const Bytes& message);
    // Writes bytes as they are (hand-made frames).
    bool SendRaw(const Bytes& bytes);
    // The next frame that is not an invitation, waiting at most `ms`.
    bool Receive(InFrame& f, int ms = 3000);
    // The next frame of any kind, invitations included.
    bool ReceiveAny(InFrame& f, int ms = 3000);
    // Waits for the peer to close; true when it did within `ms`.
    bool WaitClosed(int ms = 3000);
    // Reads raw bytes (for the split-write fault): returns the sizes of the
    // separate reads until `total` bytes came.
    std::vector<size_t> ReadRaw(size_t total, Bytes& out, int ms = 3000);

    // The enciphered 280-byte logon request.
    Bytes LogonRequest(int32_t user, const std::string& password, const std::string& member,
                       const std::string& newPassword = "", const std::string& localAddress = "10.0.0.5") const;
    // Deciphers a 2301 as the terminal does: plain length 278, or 182 for 16004.
    bool DecipherLogonReply(const Bytes& reply, Bytes& plain) const;

    uint32_t invitations = 0;
    uint16_t allowance = 0;

private:
    bool Fill(int ms);
    bool TakeFrame(InFrame& f);

    const KeyConfig& keys_;
    int fd_ = -1;
    Bytes buf_;
    uint32_t outSeq_ = 0;
    uint32_t inSeq_ = 0;
};

// A header-only request (or one with a zero body) of `code`.
Bytes Request(uint16_t code, size_t length);

}  // namespace hostsim::test
