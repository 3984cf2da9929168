// The packet layer of one X.25 virtual circuit carried on one TCP connection,
// without I/O of its own: received bytes go in, bytes to write and whole
// messages come out. Call set-up with flow-control negotiation, clearing from
// either side, windowed data transfer (modulo 8) with messages longer than a
// packet split by the M bit and joined again on receipt. The calling library
// and the listening side both run it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/net/XotPacket.h"

namespace platform::x25 {

class Session {
public:
    enum class State { Idle, Calling, Incoming, Up, Clearing, Ended };
    enum class EndReason { None, PeerCleared, LocalCleared, LinkLost, ProtocolError };

    struct Options {
        int packetSize = 1024;     // proposed and accepted at most
        int window = 7;            // proposed and accepted at most
        size_t maxMessage = 16384; // a longer joined message is a protocol error
        size_t queueLimit = 8;     // whole messages held before acknowledgements stop
    };

    Session();
    explicit Session(const Options& options);

    // Calling side: sends the call request. False when not idle or a field is
    // out of range (addresses are decimal digits, at most 15).
    bool Call(const std::string& called, const std::string& calling, const std::vector<uint8_t>& userData);
    // Called side, after the call request came in (state Incoming).
    bool AcceptCall();
    // Clears the call (refuses it when it is incoming).
    bool Clear(uint8_t cause, uint8_t diagnostic);
    // Queues one message; it goes out as the peer's window allows. False when
    // the call is not up or the message is empty or too long.
    bool Send(const uint8_t* data, size_t length, bool qualifier = false);

    void Feed(const uint8_t* bytes, size_t length);
    // The TCP connection ended.
    void ConnectionLost();

    // Bytes waiting to be written to the connection.
    const std::vector<uint8_t>& Output() const { return output_; }
    void ConsumeOutput(size_t count);

    bool PopMessage(std::vector<uint8_t>& out);
    size_t QueuedMessages() const { return messages_.size(); }
    // Data packets that wait for the peer's window.
    size_t UnsentPackets() const { return unsent_.size(); }

    State GetState() const { return state_; }
    EndReason GetEndReason() const { return endReason_; }
    bool WasUp() const { return wasUp_; }
    uint8_t ClearCause() const { return clearCause_; }
    uint8_t ClearDiagnostic() const { return clearDiagnostic_; }
    // The call request as it arrived (called side).
    const Packet& IncomingCall() const { return incoming_; }
    const FlowParams& Flow() const { return flow_; }

private:
    struct Fragment {
        std::vector<uint8_t> data;
        bool more;
        bool q;
    };

    void Emit(const Packet& packet);
    void Handle(const Packet& packet);
    void HandleData(const Packet& packet);
    bool AcceptPr(uint8_t pr);
    void TrySend();
    void MaybeAcknowledge();
    void Fail(uint8_t diagnostic);
    void End(EndReason reason);
    void NegotiateFrom(const std::vector<uint8_t>& facilities);

    Options options_;
    State state_ = State::Idle;
    EndReason endReason_ = EndReason::None;
    bool wasUp_ = false;
    uint8_t clearCause_ = 0;
    uint8_t clearDiagnostic_ = 0;
    uint16_t lci_ = 1;
    FlowParams flow_;
    Packet incoming_;

    FrameReader reader_;
    std::vector<uint8_t> output_;

    uint8_t vs_ = 0;       // next send sequence number
    uint8_t vr_ = 0;       // next expected receive sequence number
    uint8_t peerAck_ = 0;  // lowest of our packets the peer has not acknowledged
    uint8_t ackedPr_ = 0;  // last receive number announced to the peer
    bool peerBusy_ = false;
    std::deque<Fragment> unsent_;
    std::vector<uint8_t> partial_;
    std::deque<std::vector<uint8_t>> messages_;
};

}  // namespace platform::x25
