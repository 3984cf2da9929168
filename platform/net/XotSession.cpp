// Packet-layer state machine of one virtual circuit.
#include "platform/net/XotSession.h"

#include <algorithm>

namespace platform::x25 {

namespace {

// Diagnostic codes sent when the peer breaks the packet-layer rules.
constexpr uint8_t kDiagInvalidPs = 1;
constexpr uint8_t kDiagInvalidPr = 2;
constexpr uint8_t kDiagBadPacket = 38;
constexpr uint8_t kDiagTooLong = 39;

}  // namespace

Session::Session() : Session(Options{}) {}

Session::Session(const Options& options) : options_(options) {
    options_.window = std::clamp(options_.window, 1, 7);
    options_.packetSize = std::clamp(options_.packetSize, 16, 4096);
}

void Session::Emit(const Packet& packet) {
    Packet p = packet;
    p.lci = lci_;
    std::vector<uint8_t> bytes = EncodePacket(p);
    if (!bytes.empty()) AppendFrame(output_, bytes);
}

bool Session::Call(const std::string& called, const std::string& calling, const std::vector<uint8_t>& userData) {
    if (state_ != State::Idle) return false;
    Packet p;
    p.kind = PacketKind::CallRequest;
    p.called = called;
    p.calling = calling;
    p.facilities = FlowFacilities({options_.packetSize, options_.window});
    p.data = userData;
    p.lci = lci_;
    std::vector<uint8_t> bytes = EncodePacket(p);
    if (bytes.empty()) return false;
    AppendFrame(output_, bytes);
    state_ = State::Calling;
    return true;
}

void Session::NegotiateFrom(const std::vector<uint8_t>& facilities) {
    FlowParams offered;  // the defaults stand where the peer names nothing
    if (!ParseFlowFacilities(facilities, offered)) offered = FlowParams{};
    flow_.packetSize = std::min(offered.packetSize, options_.packetSize);
    flow_.window = std::min(offered.window, options_.window);
}

bool Session::AcceptCall() {
    if (state_ != State::Incoming) return false;
    NegotiateFrom(incoming_.facilities);
    Packet p;
    p.kind = PacketKind::CallAccepted;
    p.facilities = FlowFacilities(flow_);
    Emit(p);
    state_ = State::Up;
    wasUp_ = true;
    return true;
}

bool Session::Clear(uint8_t cause, uint8_t diagnostic) {
    if (state_ == State::Idle || state_ == State::Clearing || state_ == State::Ended) return false;
    Packet p;
    p.kind = PacketKind::ClearRequest;
    p.cause = cause;
    p.diagnostic = diagnostic;
    Emit(p);
    unsent_.clear();
    clearCause_ = cause;
    clearDiagnostic_ = diagnostic;
    state_ = State::Clearing;
    return true;
}

bool Session::Send(const uint8_t* data, size_t length, bool qualifier) {
    if (state_ != State::Up || !data || length == 0 || length > options_.maxMessage) return false;
    size_t size = static_cast<size_t>(flow_.packetSize);
    for (size_t at = 0; at < length; at += size) {
        size_t n = std::min(size, length - at);
        unsent_.push_back({std::vector<uint8_t>(data + at, data + at + n), at + n < length, qualifier});
    }
    TrySend();
    return true;
}

void Session::TrySend() {
    while (state_ == State::Up && !unsent_.empty() && !peerBusy_ &&
           ((vs_ - peerAck_) & 7) < static_cast<unsigned>(flow_.window)) {
        Fragment& f = unsent_.front();
        Packet p;
        p.kind = PacketKind::Data;
        p.ps = vs_;
        p.pr = ackedPr_;
        p.m = f.more;
        p.q = f.q;
        p.data = std::move(f.data);
        unsent_.pop_front();
        Emit(p);
        vs_ = (vs_ + 1) & 7;
    }
}

void Session::MaybeAcknowledge() {
    if (state_ != State::Up || ackedPr_ == vr_ || messages_.size() >= options_.queueLimit) return;
    Packet p;
    p.kind = PacketKind::RR;
    p.pr = vr_;
    Emit(p);
    ackedPr_ = vr_;
}

// A P(R) is valid when it lies between the oldest unacknowledged packet and
// the next one to be sent.
bool Session::AcceptPr(uint8_t pr) {
    if (((pr - peerAck_) & 7) > ((vs_ - peerAck_) & 7)) return false;
    peerAck_ = pr;
    return true;
}

void Session::Fail(uint8_t diagnostic) {
    Packet p;
    p.kind = PacketKind::ClearRequest;
    p.cause = 0;
    p.diagnostic = diagnostic;
    if (state_ != State::Ended) Emit(p);
    clearCause_ = 0;
    clearDiagnostic_ = diagnostic;
    End(EndReason::ProtocolError);
}

void Session::End(EndReason reason) {
    if (state_ == State::Ended) return;
    state_ = State::Ended;
    endReason_ = reason;
    unsent_.clear();
    partial_.clear();
}

void Session::HandleData(const Packet& p) {
    if (p.ps != vr_) return Fail(kDiagInvalidPs);
    // Beyond the window we last opened: a peer that ignores flow control
    // would otherwise queue messages here without bound.
    if (((vr_ - ackedPr_) & 7) >= static_cast<unsigned>(flow_.window)) return Fail(kDiagInvalidPs);
    if (!AcceptPr(p.pr)) return Fail(kDiagInvalidPr);
    if (partial_.size() + p.data.size() > options_.maxMessage) return Fail(kDiagTooLong);
    partial_.insert(partial_.end(), p.data.begin(), p.data.end());
    vr_ = (vr_ + 1) & 7;
    if (!p.m) {
        messages_.push_back(std::move(partial_));
        partial_.clear();
    }
}

void Session::Handle(const Packet& p) {
    switch (p.kind) {
    case PacketKind::CallRequest:
        if (state_ != State::Idle) return Fail(kDiagBadPacket);
        incoming_ = p;
        lci_ = p.lci;  // answer on the channel the caller chose
        state_ = State::Incoming;
        return;
    case PacketKind::CallAccepted:
        if (state_ != State::Calling) return;
        NegotiateFrom(p.facilities);
        state_ = State::Up;
        wasUp_ = true;
        return;
    case PacketKind::ClearRequest: {
        Packet confirm;
        confirm.kind = PacketKind::ClearConfirm;
        bool collision = state_ == State::Clearing;
        if (state_ != State::Ended) Emit(confirm);
        if (!collision) {
            clearCause_ = p.cause;
            clearDiagnostic_ = p.diagnostic;
        }
        return End(collision ? EndReason::LocalCleared : EndReason::PeerCleared);
    }
    case PacketKind::ClearConfirm:
        return End(state_ == State::Clearing ? EndReason::LocalCleared : EndReason::PeerCleared);
    case PacketKind::RestartRequest: {
        Packet confirm;
        confirm.kind = PacketKind::RestartConfirm;
        Emit(confirm);
        clearCause_ = p.cause;
        clearDiagnostic_ = p.diagnostic;
        return End(EndReason::PeerCleared);
    }
    default: break;
    }
    if (state_ != State::Up) return;  // data-phase packets outside the data phase are ignored
    switch (p.kind) {
    case PacketKind::Data: return HandleData(p);
    case PacketKind::RR:
    case PacketKind::REJ:  // nothing is lost on TCP; taken as an acknowledgement
        if (!AcceptPr(p.pr)) return Fail(kDiagInvalidPr);
        peerBusy_ = false;
        return;
    case PacketKind::RNR:
        if (!AcceptPr(p.pr)) return Fail(kDiagInvalidPr);
        peerBusy_ = true;
        return;
    case PacketKind::ResetRequest: {
        // A reset starts the numbering again and drops what was in transit.
        Packet confirm;
        confirm.kind = PacketKind::ResetConfirm;
        Emit(confirm);
        vs_ = vr_ = peerAck_ = ackedPr_ = 0;
        peerBusy_ = false;
        partial_.clear();
        return;
    }
    case PacketKind::Interrupt: {
        Packet confirm;
        confirm.kind = PacketKind::InterruptConfirm;
        Emit(confirm);
        return;
    }
    default: return;  // confirmations and diagnostics need no answer
    }
}

void Session::Feed(const uint8_t* bytes, size_t length) {
    if (state_ == State::Ended) return;
    reader_.Feed(bytes, length);
    std::vector<uint8_t> raw;
    for (;;) {
        FrameReader::Result r = reader_.Next(raw);
        if (r == FrameReader::kNeedMore) break;
        if (r == FrameReader::kBadFrame) {
            // The stream cannot be resynchronised: the connection ends.
            clearDiagnostic_ = kDiagBadPacket;
            End(EndReason::ProtocolError);
            return;
        }
        Packet p;
        if (!DecodePacket(raw.data(), raw.size(), p)) {
            Fail(kDiagBadPacket);
            return;
        }
        Handle(p);
        if (state_ == State::Ended) return;
    }
    TrySend();
    MaybeAcknowledge();
}

void Session::ConnectionLost() {
    if (state_ == State::Ended) return;
    End(state_ == State::Clearing ? EndReason::LocalCleared : EndReason::LinkLost);
}

void Session::ConsumeOutput(size_t count) {
    count = std::min(count, output_.size());
    output_.erase(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(count));
}

bool Session::PopMessage(std::vector<uint8_t>& out) {
    if (messages_.empty()) return false;
    out = std::move(messages_.front());
    messages_.pop_front();
    MaybeAcknowledge();
    return true;
}

}  // namespace platform::x25
