#include "platform/dbengine/KeyCodec.h"

#include <cstring>

namespace platform::dbengine {
namespace {

void PutBigEndian(uint64_t v, int bytes, std::string& out) {
    char b[8];
    for (int i = 0; i < bytes; ++i) b[i] = static_cast<char>((v >> (8 * (bytes - 1 - i))) & 0xFF);
    out.append(b, static_cast<size_t>(bytes));  // one append: a key is encoded per record and key
}

void EncodePart(const KeyPart& p, const uint8_t* src, std::string& out) {
    switch (p.type) {
        case FieldType::Int16: {
            int16_t v;
            std::memcpy(&v, src, 2);
            PutBigEndian(static_cast<uint16_t>(v) ^ 0x8000u, 2, out);
            break;
        }
        case FieldType::Int32: {
            int32_t v;
            std::memcpy(&v, src, 4);
            PutBigEndian(static_cast<uint32_t>(v) ^ 0x80000000u, 4, out);
            break;
        }
        case FieldType::UInt8:
            out.push_back(static_cast<char>(src[0]));
            break;
        case FieldType::Double: {
            double d;
            std::memcpy(&d, src, 8);
            if (d == 0.0) d = 0.0;  // -0.0 equals 0.0
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            // Negative numbers: flip every bit; positive: flip the sign bit.
            bits = (bits & 0x8000000000000000ull) ? ~bits : (bits | 0x8000000000000000ull);
            PutBigEndian(bits, 8, out);
            break;
        }
        case FieldType::Text: {
            // Bytes after the terminating NUL do not count: pad with zeros.
            size_t n = strnlen(reinterpret_cast<const char*>(src), p.size);
            out.append(reinterpret_cast<const char*>(src), n);
            out.append(p.size - n, '\0');
            break;
        }
        case FieldType::Bytes:
            out.append(reinterpret_cast<const char*>(src), p.size);
            break;
    }
}

}  // namespace

void EncodeKeyValue(const KeyDef& key, const void* value, std::string& out) {
    const auto* base = static_cast<const uint8_t*>(value);
    for (const auto& p : key.parts) EncodePart(p, base + p.valueOffset, out);
}

void EncodeKeyFromRecord(const KeyDef& key, const void* record, std::string& out) {
    const auto* base = static_cast<const uint8_t*>(record);
    for (const auto& p : key.parts) EncodePart(p, base + p.recordOffset, out);
}

void AppendRecordId(uint64_t id, std::string& out) { PutBigEndian(id, 8, out); }

uint64_t ReadRecordId(const void* eightBytes) {
    const auto* b = static_cast<const uint8_t*>(eightBytes);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
    return v;
}

}  // namespace platform::dbengine
