// The gateway's frame: 2-byte total length, 4-byte sequence number per
// direction (from 1), the MD5 of the message, then the message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Wire.h"

namespace hostsim {

Bytes Md5(const uint8_t* data, size_t n);

// Numbers and frames outgoing messages.
class FrameWriter {
public:
    // Returns the frame, or an empty buffer when the message cannot be framed
    // (shorter than a header or longer than a frame may carry).
    Bytes Frame(const Bytes& message);
    uint32_t LastSequence() const { return seq_; }
    void SkipSequence() { ++seq_; }  // fault injection: leaves a gap

private:
    uint32_t seq_ = 0;
};

// One frame taken from the byte stream.
struct ReceivedFrame {
    Bytes raw;  // the whole frame as it arrived
    uint32_t sequence = 0;
    Bytes message;
    bool sequenceOk = true;
    bool digestOk = true;
};

// Reassembles frames from received bytes and checks their numbers and digests.
class FrameReader {
public:
    // Adds bytes; complete frames are appended to `out`. Returns false when
    // the stream is broken (a length outside 22..1023): the link must close.
    bool Feed(const uint8_t* data, size_t n, std::vector<ReceivedFrame>& out, std::string& fault);
    size_t Buffered() const { return buf_.size(); }

private:
    Bytes buf_;
    uint32_t expected_ = 1;
};

}  // namespace hostsim
