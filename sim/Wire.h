// Big-endian field access over byte buffers, as every host message carries its
// numbers. Reads past the end give 0 and writes past the end are dropped, so a
// short or hostile buffer can never be read or written out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

using Bytes = std::vector<uint8_t>;

inline bool InRange(const Bytes& b, size_t off, size_t n) { return off <= b.size() && n <= b.size() - off; }

inline uint16_t GetU16(const Bytes& b, size_t off) {
    if (!InRange(b, off, 2)) return 0;
    return static_cast<uint16_t>((b[off] << 8) | b[off + 1]);
}
inline int16_t GetI16(const Bytes& b, size_t off) { return static_cast<int16_t>(GetU16(b, off)); }
inline uint32_t GetU32(const Bytes& b, size_t off) {
    if (!InRange(b, off, 4)) return 0;
    return (uint32_t(b[off]) << 24) | (uint32_t(b[off + 1]) << 16) | (uint32_t(b[off + 2]) << 8) | b[off + 3];
}
inline int32_t GetI32(const Bytes& b, size_t off) { return static_cast<int32_t>(GetU32(b, off)); }
inline uint64_t GetU64(const Bytes& b, size_t off) {
    if (!InRange(b, off, 8)) return 0;
    return (uint64_t(GetU32(b, off)) << 32) | GetU32(b, off + 4);
}

inline void PutU16(Bytes& b, size_t off, uint16_t v) {
    if (!InRange(b, off, 2)) return;
    b[off] = uint8_t(v >> 8);
    b[off + 1] = uint8_t(v);
}
inline void PutU32(Bytes& b, size_t off, uint32_t v) {
    if (!InRange(b, off, 4)) return;
    for (int i = 0; i < 4; ++i) b[off + i] = uint8_t(v >> (24 - 8 * i));
}
inline void PutU64(Bytes& b, size_t off, uint64_t v) {
    PutU32(b, off, uint32_t(v >> 32));
    PutU32(b, off + 4, uint32_t(v));
}
inline void PutI16(Bytes& b, size_t off, int16_t v) { PutU16(b, off, static_cast<uint16_t>(v)); }
inline void PutI32(Bytes& b, size_t off, int32_t v) { PutU32(b, off, static_cast<uint32_t>(v)); }
inline void PutF64(Bytes& b, size_t off, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    PutU64(b, off, u);
}
inline double GetF64(const Bytes& b, size_t off) {
    const uint64_t u = GetU64(b, off);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

// Blank-padded text of exactly `width` bytes, without a terminator.
inline void PutText(Bytes& b, size_t off, size_t width, std::string_view s) {
    if (!InRange(b, off, width)) return;
    for (size_t i = 0; i < width; ++i) b[off + i] = i < s.size() ? uint8_t(s[i]) : uint8_t(' ');
}
// Text of a fixed field with its trailing blanks and NULs cut.
inline std::string GetText(const Bytes& b, size_t off, size_t width) {
    if (!InRange(b, off, width)) return {};
    std::string s(reinterpret_cast<const char*>(b.data() + off), width);
    size_t end = s.find('\0');
    if (end != std::string::npos) s.resize(end);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace hostsim
