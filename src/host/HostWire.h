// Big-endian fields of host messages and frames, read and written at an
// offset. Callers check the offset against the bytes that arrived first.
#pragma once

#include <cstdint>
#include <cstring>

namespace host {

inline uint16_t GetBe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t GetBe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}
inline void PutBe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void PutBe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Header fields of a host message (HOST_MSG_HEADER, 40 bytes).
constexpr int kHeaderLength = 40;
constexpr int kHeaderCodeOffset = 10;
constexpr int kHeaderErrorOffset = 12;
constexpr int kHeaderLengthOffset = 38;

// Machine-order header fields, after CUtility::SwapHeaderBytes.
inline int16_t HeaderCode(const uint8_t* message) {
    int16_t v;
    std::memcpy(&v, message + kHeaderCodeOffset, 2);
    return v;
}
inline int16_t HeaderLength(const uint8_t* message) {
    int16_t v;
    std::memcpy(&v, message + kHeaderLengthOffset, 2);
    return v;
}

}  // namespace host
