// Packet-layer encoding (modulo 8) and the 4-byte framing over TCP.
#include "platform/net/XotPacket.h"

namespace platform::x25 {

namespace {

constexpr uint8_t kGfiModulo8 = 0x10;
constexpr uint8_t kGfiQ = 0x80;
constexpr uint8_t kGfiD = 0x40;
constexpr uint8_t kGfiModuloMask = 0x30;

bool IsDecimal(const std::string& digits) {
    if (digits.size() > kMaxAddressDigits) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

// Address block: the two digit counts, then the called and the calling
// address as packed decimal digits, padded to a whole byte.
void PutAddresses(std::vector<uint8_t>& out, const std::string& called, const std::string& calling) {
    out.push_back(static_cast<uint8_t>((calling.size() << 4) | called.size()));
    std::string digits = called + calling;
    for (size_t i = 0; i < digits.size(); i += 2) {
        uint8_t hi = static_cast<uint8_t>(digits[i] - '0');
        uint8_t lo = i + 1 < digits.size() ? static_cast<uint8_t>(digits[i + 1] - '0') : 0;
        out.push_back(static_cast<uint8_t>((hi << 4) | lo));
    }
}

bool GetAddresses(const uint8_t* p, size_t n, size_t& pos, std::string& called, std::string& calling) {
    if (pos >= n) return false;
    size_t calledLen = p[pos] & 0x0F;
    size_t callingLen = p[pos] >> 4;
    ++pos;
    size_t total = calledLen + callingLen;
    size_t bytes = (total + 1) / 2;
    if (pos + bytes > n) return false;
    std::string digits;
    for (size_t i = 0; i < total; ++i) {
        uint8_t b = p[pos + i / 2];
        uint8_t d = (i % 2 == 0) ? (b >> 4) : (b & 0x0F);
        if (d > 9) return false;
        digits.push_back(static_cast<char>('0' + d));
    }
    pos += bytes;
    called = digits.substr(0, calledLen);
    calling = digits.substr(calledLen);
    return true;
}

bool GetFacilities(const uint8_t* p, size_t n, size_t& pos, std::vector<uint8_t>& out) {
    if (pos >= n) return false;
    size_t len = p[pos] & 0x3F;
    ++pos;
    if (pos + len > n) return false;
    out.assign(p + pos, p + pos + len);
    pos += len;
    return true;
}

int Log2Size(int size) {
    int log = 4;  // 16 bytes, the smallest size
    while ((1 << log) < size && log < 12) ++log;
    return log;
}

}  // namespace

std::vector<uint8_t> EncodePacket(const Packet& packet) {
    std::vector<uint8_t> out;
    uint8_t gfi = kGfiModulo8;
    if (packet.kind == PacketKind::Data && packet.q) gfi |= kGfiQ;
    out.push_back(static_cast<uint8_t>(gfi | ((packet.lci >> 8) & 0x0F)));
    out.push_back(static_cast<uint8_t>(packet.lci & 0xFF));
    const uint8_t pr = static_cast<uint8_t>((packet.pr & 7) << 5);
    switch (packet.kind) {
    case PacketKind::Data:
        if (packet.data.size() > kMaxPacketLength - 3) return {};
        out.push_back(static_cast<uint8_t>(pr | (packet.m ? 0x10 : 0) | ((packet.ps & 7) << 1)));
        out.insert(out.end(), packet.data.begin(), packet.data.end());
        break;
    case PacketKind::RR: out.push_back(static_cast<uint8_t>(pr | kTypeRR)); break;
    case PacketKind::RNR: out.push_back(static_cast<uint8_t>(pr | kTypeRNR)); break;
    case PacketKind::REJ: out.push_back(static_cast<uint8_t>(pr | kTypeREJ)); break;
    case PacketKind::CallRequest:
    case PacketKind::CallAccepted:
        if (!IsDecimal(packet.called) || !IsDecimal(packet.calling) || packet.facilities.size() > 63 ||
            packet.data.size() > kMaxCallUserData)
            return {};
        out.push_back(packet.kind == PacketKind::CallRequest ? kTypeCallRequest : kTypeCallAccepted);
        PutAddresses(out, packet.called, packet.calling);
        out.push_back(static_cast<uint8_t>(packet.facilities.size()));
        out.insert(out.end(), packet.facilities.begin(), packet.facilities.end());
        out.insert(out.end(), packet.data.begin(), packet.data.end());
        break;
    case PacketKind::ClearRequest:
    case PacketKind::ResetRequest:
    case PacketKind::RestartRequest:
        out.push_back(packet.kind == PacketKind::ClearRequest   ? kTypeClearRequest
                      : packet.kind == PacketKind::ResetRequest ? kTypeResetRequest
                                                                : kTypeRestartRequest);
        out.push_back(packet.cause);
        out.push_back(packet.diagnostic);
        break;
    case PacketKind::ClearConfirm: out.push_back(kTypeClearConfirm); break;
    case PacketKind::ResetConfirm: out.push_back(kTypeResetConfirm); break;
    case PacketKind::RestartConfirm: out.push_back(kTypeRestartConfirm); break;
    case PacketKind::Interrupt:
        if (packet.data.empty() || packet.data.size() > 32) return {};
        out.push_back(kTypeInterrupt);
        out.insert(out.end(), packet.data.begin(), packet.data.end());
        break;
    case PacketKind::InterruptConfirm: out.push_back(kTypeInterruptConfirm); break;
    case PacketKind::Diagnostic:
        out.push_back(kTypeDiagnostic);
        out.push_back(packet.diagnostic);
        break;
    }
    if (packet.kind == PacketKind::RestartRequest || packet.kind == PacketKind::RestartConfirm ||
        packet.kind == PacketKind::Diagnostic) {
        out[0] = kGfiModulo8;  // these belong to channel 0
        out[1] = 0;
    }
    return out;
}

bool DecodePacket(const uint8_t* p, size_t n, Packet& out) {
    if (!p || n < kMinPacketLength || n > kMaxPacketLength) return false;
    if ((p[0] & kGfiModuloMask) != kGfiModulo8) return false;
    out = Packet{};
    out.lci = static_cast<uint16_t>(((p[0] & 0x0F) << 8) | p[1]);
    const uint8_t type = p[2];
    size_t pos = 3;
    auto causeAndDiagnostic = [&] {
        if (n < 4) return false;
        out.cause = p[3];
        out.diagnostic = n > 4 ? p[4] : 0;
        return true;
    };
    switch (type) {
    case kTypeCallRequest:
    case kTypeCallAccepted:
        out.kind = type == kTypeCallRequest ? PacketKind::CallRequest : PacketKind::CallAccepted;
        if (n == 3 && type == kTypeCallAccepted) return true;  // the basic form without fields
        if (!GetAddresses(p, n, pos, out.called, out.calling)) return false;
        if (pos < n && !GetFacilities(p, n, pos, out.facilities)) return false;
        if (n - pos > kMaxCallUserData) return false;
        out.data.assign(p + pos, p + n);
        return true;
    case kTypeClearRequest: out.kind = PacketKind::ClearRequest; return causeAndDiagnostic();
    case kTypeResetRequest: out.kind = PacketKind::ResetRequest; return causeAndDiagnostic();
    case kTypeRestartRequest: out.kind = PacketKind::RestartRequest; return causeAndDiagnostic();
    case kTypeClearConfirm: out.kind = PacketKind::ClearConfirm; return true;
    case kTypeResetConfirm: out.kind = PacketKind::ResetConfirm; return true;
    case kTypeRestartConfirm: out.kind = PacketKind::RestartConfirm; return true;
    case kTypeInterrupt:
        out.kind = PacketKind::Interrupt;
        out.data.assign(p + 3, p + n);
        return n > 3;
    case kTypeInterruptConfirm: out.kind = PacketKind::InterruptConfirm; return true;
    case kTypeDiagnostic:
        out.kind = PacketKind::Diagnostic;
        out.diagnostic = n > 3 ? p[3] : 0;
        return true;
    default: break;
    }
    if ((type & 0x01) == 0) {
        out.kind = PacketKind::Data;
        out.q = (p[0] & kGfiQ) != 0;
        out.pr = static_cast<uint8_t>(type >> 5);
        out.m = (type & 0x10) != 0;
        out.ps = static_cast<uint8_t>((type >> 1) & 7);
        out.data.assign(p + 3, p + n);
        return true;
    }
    out.pr = static_cast<uint8_t>(type >> 5);
    switch (type & 0x1F) {
    case kTypeRR: out.kind = PacketKind::RR; return n == 3;
    case kTypeRNR: out.kind = PacketKind::RNR; return n == 3;
    case kTypeREJ: out.kind = PacketKind::REJ; return n == 3;
    default: return false;
    }
}

void AppendFrame(std::vector<uint8_t>& out, const std::vector<uint8_t>& packet) {
    out.push_back(static_cast<uint8_t>(kXotVersion >> 8));
    out.push_back(static_cast<uint8_t>(kXotVersion & 0xFF));
    out.push_back(static_cast<uint8_t>(packet.size() >> 8));
    out.push_back(static_cast<uint8_t>(packet.size() & 0xFF));
    out.insert(out.end(), packet.begin(), packet.end());
}

void FrameReader::Feed(const uint8_t* bytes, size_t length) {
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > 65536) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + length);
}

FrameReader::Result FrameReader::Next(std::vector<uint8_t>& packet) {
    size_t avail = buffer_.size() - start_;
    if (avail < kXotHeaderSize) return kNeedMore;
    const uint8_t* h = buffer_.data() + start_;
    uint16_t version = static_cast<uint16_t>((h[0] << 8) | h[1]);
    size_t length = static_cast<size_t>((h[2] << 8) | h[3]);
    if (version != kXotVersion || length < kMinPacketLength || length > kMaxPacketLength) return kBadFrame;
    if (avail < kXotHeaderSize + length) return kNeedMore;
    packet.assign(h + kXotHeaderSize, h + kXotHeaderSize + length);
    start_ += kXotHeaderSize + length;
    return kPacket;
}

std::vector<uint8_t> FlowFacilities(const FlowParams& params) {
    uint8_t size = static_cast<uint8_t>(Log2Size(params.packetSize));
    uint8_t window = static_cast<uint8_t>(params.window);
    return {kFacilityPacketSize, size, size, kFacilityWindowSize, window, window};
}

bool ParseFlowFacilities(const std::vector<uint8_t>& f, FlowParams& out) {
    size_t i = 0;
    while (i < f.size()) {
        uint8_t code = f[i];
        // The two top bits of a facility code give the size of its parameter.
        size_t paramLen;
        switch (code >> 6) {
        case 0: paramLen = 1; break;
        case 1: paramLen = 2; break;
        case 2: paramLen = 3; break;
        default:
            if (i + 1 >= f.size()) return false;
            paramLen = 1 + f[i + 1];
            break;
        }
        if (i + 1 + paramLen > f.size()) return false;
        const uint8_t* param = f.data() + i + 1;
        if (code == kFacilityPacketSize) {
            // Both directions use the smaller size, which every packet then fits.
            int log = param[0] < param[1] ? param[0] : param[1];
            if (log < 4 || log > 12) return false;
            out.packetSize = 1 << log;
        } else if (code == kFacilityWindowSize) {
            int w = param[0] < param[1] ? param[0] : param[1];
            if (w < 1 || w > 7) return false;
            out.window = w;
        }
        i += 1 + paramLen;
    }
    return true;
}

}  // namespace platform::x25
