/*
 * Wraps outgoing messages into numbered frames with a digest, and cuts the incoming byte stream
 * back into such frames. Feed takes the stream in slices of any size; the bytes of an unfinished
 * frame wait in the buffer for the next call. A wrong number or digest is only marked on the
 * frame, but a wrong length ends the stream, because the start of the next frame can no longer be
 * found.
 */
#include "sim/Framing.h"

#include <openssl/evp.h>

#include "sim/Codes.h"

namespace hostsim {

Bytes Md5(const uint8_t* data, size_t n) {
    Bytes out(16, 0);
    unsigned int len = 0;
    EVP_Digest(data, n, out.data(), &len, EVP_md5(), nullptr);
    return out;
}

Bytes FrameWriter::Frame(const Bytes& message) {
    // Tested before seq_ moves, so a refused message uses up no number. With 22 bytes of overhead
    // the longest message is 1001 bytes.
    if (message.size() < kHeaderSize || message.size() + kFrameOverhead > 1023) return {};
    Bytes f(message.size() + kFrameOverhead, 0);
    PutU16(f, 0, static_cast<uint16_t>(f.size()));
    PutU32(f, 2, ++seq_);
    Bytes d = Md5(message.data(), message.size());
    std::copy(d.begin(), d.end(), f.begin() + 6);
    std::copy(message.begin(), message.end(), f.begin() + kFrameOverhead);
    return f;
}

bool FrameReader::Feed(const uint8_t* data, size_t n, std::vector<ReceivedFrame>& out, std::string& fault) {
    buf_.insert(buf_.end(), data, data + n);
    size_t pos = 0;
    while (buf_.size() - pos >= 2) {
        // The length is big-endian and counts the whole frame: bytes 00 7A mean 122, a message of
        // 100.
        size_t total = (size_t(buf_[pos]) << 8) | buf_[pos + 1];
        if (total < kFrameOverhead || total > 1023) {
            fault = "frame length " + std::to_string(total) + " out of range";
            buf_.clear();
            return false;
        }
        if (buf_.size() - pos < total) break;
        ReceivedFrame rf;
        Bytes frame(buf_.begin() + pos, buf_.begin() + pos + total);
        rf.sequence = GetU32(frame, 2);
        rf.message.assign(frame.begin() + kFrameOverhead, frame.end());
        rf.sequenceOk = rf.sequence == expected_;
        Bytes d = Md5(rf.message.data(), rf.message.size());
        rf.digestOk = std::equal(d.begin(), d.end(), frame.begin() + 6);
        if (!rf.sequenceOk)
            fault = "sequence " + std::to_string(rf.sequence) + " where " + std::to_string(expected_) + " was due";
        else if (!rf.digestOk)
            fault = "digest mismatch in frame " + std::to_string(rf.sequence);
        // Follows the number received, so one gap is reported once: if 5 was due and 7 came, 8 is
        // due next.
        expected_ = rf.sequence + 1;
        rf.raw = std::move(frame);
        out.push_back(std::move(rf));
        pos += total;
    }
    buf_.erase(buf_.begin(), buf_.begin() + pos);
    return true;
}

}  // namespace hostsim
