#include "platform/dbengine/KeyCodec.h"

#include <cstring>

namespace platform::dbengine {
namespace {

void PutBigEndian(uint64_t v, int bytes, char* out) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((v >> (8 * (bytes - 1 - i))) & 0xFF);
}

// Writes one part at out (room for at least max(8, p.size) bytes, zeroed)
// and answers the bytes written.
size_t EncodePart(const KeyPart& p, const uint8_t* src, char* out) {
    switch (p.type) {
        case FieldType::Int16: {
            int16_t v;
            std::memcpy(&v, src, 2);
            PutBigEndian(static_cast<uint16_t>(v) ^ 0x8000u, 2, out);
            return 2;
        }
        case FieldType::Int32: {
            int32_t v;
            std::memcpy(&v, src, 4);
            PutBigEndian(static_cast<uint32_t>(v) ^ 0x80000000u, 4, out);
            return 4;
        }
        case FieldType::UInt8:
            out[0] = static_cast<char>(src[0]);
            return 1;
        case FieldType::Double: {
            double d;
            std::memcpy(&d, src, 8);
            if (d == 0.0) d = 0.0;  // -0.0 equals 0.0
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            // Negative numbers: flip every bit; positive: flip the sign bit.
            bits = (bits & 0x8000000000000000ull) ? ~bits : (bits | 0x8000000000000000ull);
            PutBigEndian(bits, 8, out);
            return 8;
        }
        case FieldType::Text:
            // Bytes after the terminating NUL do not count: the zeros already there pad.
            std::memcpy(out, src, strnlen(reinterpret_cast<const char*>(src), p.size));
            return p.size;
        case FieldType::Bytes:
            std::memcpy(out, src, p.size);
            return p.size;
    }
    return 0;
}

// A key is encoded per record and key written: the parts go straight into
// room made once, not appended one by one.
void EncodeParts(const KeyDef& key, const uint8_t* base, uint32_t KeyPart::*offset, std::string& out) {
    const size_t at = out.size();
    out.resize(at + key.encodedSize + 8 * key.parts.size());  // zeroed; a part writes at most max(8, size)
    char* p = out.data() + at;
    for (const auto& part : key.parts) p += EncodePart(part, base + part.*offset, p);
    out.resize(static_cast<size_t>(p - out.data()));
}

}  // namespace

void EncodeKeyValue(const KeyDef& key, const void* value, std::string& out) {
    EncodeParts(key, static_cast<const uint8_t*>(value), &KeyPart::valueOffset, out);
}

void EncodeKeyFromRecord(const KeyDef& key, const void* record, std::string& out) {
    EncodeParts(key, static_cast<const uint8_t*>(record), &KeyPart::recordOffset, out);
}

void AppendRecordId(uint64_t id, std::string& out) {
    char b[8];
    PutBigEndian(id, 8, b);
    out.append(b, 8);
}

uint64_t ReadRecordId(const void* eightBytes) {
    const auto* b = static_cast<const uint8_t*>(eightBytes);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
    return v;
}

}  // namespace platform::dbengine
