// Big-endian fields at a pointer, read and written over bytes the caller has
// already counted: the primitives under HostMessage's bounded reads and the
// host's request and frame writers.
#pragma once

#include <cstdint>
#include <cstring>

namespace wire {

// Big-endian fields at p, over bytes the caller has already checked.
inline uint16_t GetBe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t GetBe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}
inline uint64_t GetBe64(const uint8_t* p) { return static_cast<uint64_t>(GetBe32(p)) << 32 | GetBe32(p + 4); }
inline double GetBeDouble(const uint8_t* p) {
    const uint64_t bits = GetBe64(p);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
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
inline void PutBe64(uint8_t* p, uint64_t v) {
    PutBe32(p, static_cast<uint32_t>(v >> 32));
    PutBe32(p + 4, static_cast<uint32_t>(v));
}
inline void PutBeDouble(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    PutBe64(p, bits);
}

}  // namespace wire
