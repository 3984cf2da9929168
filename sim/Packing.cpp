#include "sim/Packing.h"

#include <lzo/lzo1x.h>

#include <mutex>

#include "sim/Codes.h"

namespace hostsim {

namespace {
bool LzoReady() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = lzo_init() == LZO_E_OK; });
    return ok;
}
constexpr size_t kPrefix = 8;
constexpr size_t kSubExpandLimit = 1059;
}  // namespace

bool LzoCompress(const Bytes& in, Bytes& out) {
    if (!LzoReady()) return false;
    std::vector<uint8_t> wrk(LZO1X_1_MEM_COMPRESS);
    out.assign(in.size() + in.size() / 16 + 64 + 3, 0);
    lzo_uint outLen = out.size();
    if (lzo1x_1_compress(in.data(), in.size(), out.data(), &outLen, wrk.data()) != LZO_E_OK) return false;
    out.resize(outLen);
    return true;
}

bool LzoDecompress(const Bytes& in, Bytes& out, size_t limit) {
    if (!LzoReady() || in.empty()) return false;
    out.assign(limit, 0);
    lzo_uint outLen = limit;
    int rc = lzo1x_decompress_safe(in.data(), in.size(), out.data(), &outLen, nullptr);
    if (rc != LZO_E_OK) return false;
    out.resize(outLen);
    return true;
}

Bytes BuildCompressedBlock(const std::vector<Bytes>& messages) {
    Bytes plain;
    for (const Bytes& m : messages) plain.insert(plain.end(), m.begin(), m.end());
    if (messages.empty() || plain.size() > 2048) return {};
    Bytes packed;
    if (!LzoCompress(plain, packed)) return {};
    size_t total = 14 + packed.size();
    if (total < kHeaderSize || total > kMaxMessage) return {};
    Bytes b(total, 0);
    PutU16(b, 6, static_cast<uint16_t>(messages.size()));
    PutU16(b, 10, kTcCompressed);
    PutU16(b, 12, static_cast<uint16_t>(total));
    std::copy(packed.begin(), packed.end(), b.begin() + 14);
    return b;
}

bool UnpackCompressedBlock(const Bytes& block, std::vector<Bytes>& messages, std::string& error) {
    if (block.size() < kHeaderSize || GetU16(block, 10) != kTcCompressed) {
        error = "not a compressed block";
        return false;
    }
    size_t total = GetU16(block, 12);
    if (total != block.size()) {
        error = "block length field differs from the received length";
        return false;
    }
    Bytes plain;
    if (!LzoDecompress(Bytes(block.begin() + 14, block.end()), plain, 2048)) {
        error = "block does not decompress";
        return false;
    }
    int count = GetI16(block, 6);
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        size_t len = GetU16(plain, pos + kHdrLength);
        if (len < kHeaderSize || !InRange(plain, pos, len)) {
            error = "message " + std::to_string(i) + " runs past the block";
            return false;
        }
        messages.emplace_back(plain.begin() + pos, plain.begin() + pos + len);
        pos += len;
    }
    return true;
}

static bool EncodeSub(const SubMessage& s, Bytes& out) {
    Bytes body(kPrefix, 0);
    body.insert(body.end(), s.message.begin(), s.message.end());
    out.clear();
    if (!s.compress) {
        out.assign(2, 0);
        out.insert(out.end(), body.begin(), body.end());
        return true;
    }
    if (body.size() > kSubExpandLimit) return false;
    Bytes packed;
    if (!LzoCompress(body, packed) || packed.size() > kMaxDatagram) return false;
    out.assign(2, 0);
    PutU16(out, 0, static_cast<uint16_t>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return true;
}

size_t SubMessageSize(const SubMessage& s) {
    Bytes enc;
    return EncodeSub(s, enc) ? enc.size() : kMaxDatagram + 1;
}

Bytes BuildDatagram(int8_t streamId, const std::vector<SubMessage>& subs) {
    Bytes d(4, 0);
    d[0] = static_cast<uint8_t>(streamId);
    PutU16(d, 2, static_cast<uint16_t>(subs.size()));
    for (const SubMessage& s : subs) {
        Bytes enc;
        if (!EncodeSub(s, enc)) return {};
        d.insert(d.end(), enc.begin(), enc.end());
        if (d.size() > kMaxDatagram) return {};
    }
    return d;
}

bool SplitDatagram(const Bytes& d, std::vector<Bytes>& messages, std::string& error) {
    if (d.size() < 4) {
        error = "datagram shorter than its header";
        return false;
    }
    int count = GetI16(d, 2);
    size_t pos = 4;
    for (int i = 0; i < count; ++i) {
        if (!InRange(d, pos, 2)) {
            error = "sub-message " + std::to_string(i) + " lies past the datagram";
            return false;
        }
        size_t l = GetU16(d, pos);
        Bytes body;
        if (l) {
            if (!InRange(d, pos + 2, l)) {
                error = "compressed sub-message " + std::to_string(i) + " runs past the datagram";
                return false;
            }
            if (!LzoDecompress(Bytes(d.begin() + pos + 2, d.begin() + pos + 2 + l), body, kSubExpandLimit)) {
                error = "sub-message " + std::to_string(i) + " does not decompress";
                return false;
            }
            pos += 2 + l;
        } else {
            size_t len = GetU16(d, pos + 2 + kPrefix + kHdrLength);
            if (len < kHeaderSize || !InRange(d, pos + 2, kPrefix + len)) {
                error = "sub-message " + std::to_string(i) + " runs past the datagram";
                return false;
            }
            body.assign(d.begin() + pos + 2, d.begin() + pos + 2 + kPrefix + len);
            pos += 2 + kPrefix + len;
        }
        if (body.size() < kPrefix + kHeaderSize) {
            error = "sub-message " + std::to_string(i) + " shorter than a header";
            return false;
        }
        Bytes msg(body.begin() + kPrefix, body.end());
        size_t len = GetU16(msg, kHdrLength);
        if (len != msg.size()) {
            error = "sub-message " + std::to_string(i) + " length field differs from its bytes";
            return false;
        }
        messages.push_back(std::move(msg));
    }
    return true;
}

}  // namespace hostsim
