// X.25 packets as they travel over TCP: each packet is preceded by a 4-byte
// header (16-bit version 0, 16-bit packet length, big-endian), one virtual
// circuit per TCP connection. Encoding and decoding of the packet layer
// (modulo 8) for the packets a call uses, and the framing in both directions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::x25 {

constexpr size_t kXotHeaderSize = 4;
constexpr uint16_t kXotVersion = 0;
constexpr size_t kMinPacketLength = 3;     // GFI/LCI, LCI, packet type
constexpr size_t kMaxPacketLength = 4099;  // 3 header bytes and a 4096-byte data field
constexpr size_t kMaxCallUserData = 128;   // fast-select size; 16 without it
constexpr size_t kMaxAddressDigits = 15;

// Packet type identifiers (third byte); data and flow-control packets carry
// their sequence numbers in the same byte.
enum PacketTypeId : uint8_t {
    kTypeCallRequest = 0x0B,
    kTypeCallAccepted = 0x0F,
    kTypeClearRequest = 0x13,
    kTypeClearConfirm = 0x17,
    kTypeInterrupt = 0x23,
    kTypeInterruptConfirm = 0x27,
    kTypeResetRequest = 0x1B,
    kTypeResetConfirm = 0x1F,
    kTypeRestartRequest = 0xFB,
    kTypeRestartConfirm = 0xFF,
    kTypeDiagnostic = 0xF1,
    kTypeRR = 0x01,
    kTypeRNR = 0x05,
    kTypeREJ = 0x09,
};

// Facility codes of flow-control negotiation.
constexpr uint8_t kFacilityPacketSize = 0x42;  // two log2 sizes: towards the caller, towards the called
constexpr uint8_t kFacilityWindowSize = 0x43;  // two window sizes, same order

enum class PacketKind {
    Data,
    RR,
    RNR,
    REJ,
    CallRequest,
    CallAccepted,
    ClearRequest,
    ClearConfirm,
    Interrupt,
    InterruptConfirm,
    ResetRequest,
    ResetConfirm,
    RestartRequest,
    RestartConfirm,
    Diagnostic,
};

struct Packet {
    PacketKind kind = PacketKind::Data;
    uint16_t lci = 1;  // logical channel; one call per connection, so any value does
    bool q = false;    // qualifier bit of data packets
    bool m = false;    // more data follows in the next packet
    uint8_t ps = 0;    // send sequence number (data)
    uint8_t pr = 0;    // receive sequence number (data, RR, RNR, REJ)
    std::string called;   // decimal digits (call request/accepted)
    std::string calling;  // decimal digits
    std::vector<uint8_t> facilities;
    std::vector<uint8_t> data;  // data field, call user data, interrupt data
    uint8_t cause = 0;          // clear, reset, restart
    uint8_t diagnostic = 0;
};

// The packet's bytes (without the framing header); empty when a field is out of
// range (address not decimal or too long, data too long).
std::vector<uint8_t> EncodePacket(const Packet& packet);
// Parses one packet; false when it is malformed or of an unknown type.
bool DecodePacket(const uint8_t* bytes, size_t length, Packet& out);

// Appends the framing header and the packet to `out`.
void AppendFrame(std::vector<uint8_t>& out, const std::vector<uint8_t>& packet);

// Splits a received byte stream into packets.
class FrameReader {
public:
    enum Result { kNeedMore, kPacket, kBadFrame };
    void Feed(const uint8_t* bytes, size_t length);
    // kPacket fills `packet` with the next whole packet; kBadFrame when a header
    // has a wrong version or an impossible length (the connection must end).
    Result Next(std::vector<uint8_t>& packet);
    size_t Buffered() const { return buffer_.size() - start_; }

private:
    std::vector<uint8_t> buffer_;
    size_t start_ = 0;
};

// Flow-control parameters of a call: packet data size in bytes and window.
struct FlowParams {
    int packetSize = 128;
    int window = 2;
};
// The negotiation facilities for `params` (both directions alike).
std::vector<uint8_t> FlowFacilities(const FlowParams& params);
// Reads the negotiation facilities; fields absent keep the defaults. False when
// the facility field is malformed.
bool ParseFlowFacilities(const std::vector<uint8_t>& facilities, FlowParams& out);

}  // namespace platform::x25
