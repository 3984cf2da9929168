// Fields of the order and trade records as the host sees them, written into
// and read from the byte arrays of the records in HostRecords.h: the width
// comes from the array, so nothing is written or read past a field's end.
// Numbers are big-endian; the order flags words go least significant byte
// first; 8-byte references are reversed as one value; texts are blank-filled
// without a NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/WireBytes.h"

namespace ordertrade {

template <size_t N>
inline void PutBe16(uint8_t (&f)[N], int32_t v) {
    static_assert(N == 2);
    wire::PutBe16(f, static_cast<uint16_t>(v));
}
template <size_t N>
inline void PutBe32(uint8_t (&f)[N], int64_t v) {
    static_assert(N == 4);
    wire::PutBe32(f, static_cast<uint32_t>(v));
}
template <size_t N>
inline int16_t GetBe16(const uint8_t (&f)[N]) {
    static_assert(N == 2);
    return static_cast<int16_t>(wire::GetBe16(f));
}
template <size_t N>
inline int32_t GetBe32(const uint8_t (&f)[N]) {
    static_assert(N == 4);
    return static_cast<int32_t>(wire::GetBe32(f));
}
// A double as its 8 bytes reversed (the machine is little-endian).
template <size_t N>
inline void PutBeDouble(uint8_t (&f)[N], double v) {
    static_assert(N == 8);
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    for (int i = 0; i < 8; ++i) f[i] = b[7 - i];
}
template <size_t N>
inline double GetBeDouble(const uint8_t (&f)[N]) {
    static_assert(N == 8);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = f[7 - i];
    double v;
    std::memcpy(&v, b, 8);
    return v;
}
// An 8-byte reference held as the host sent it: reversed as one value.
template <size_t N>
inline void PutReversed8(uint8_t (&f)[N], const uint8_t (&ref)[8]) {
    static_assert(N == 8);
    for (int i = 0; i < 8; ++i) f[i] = ref[7 - i];
}
// A flags word, least significant byte first: never reversed.
template <size_t N>
inline void PutFlagsLe16(uint8_t (&f)[N], uint16_t v) {
    static_assert(N == 2);
    f[0] = static_cast<uint8_t>(v);
    f[1] = static_cast<uint8_t>(v >> 8);
}
template <size_t N>
inline uint16_t GetFlagsLe16(const uint8_t (&f)[N]) {
    static_assert(N == 2);
    return static_cast<uint16_t>(f[0] | f[1] << 8);
}
// A machine-order value (the header's code and length, which the
// interactive connection converts when it sends).
template <size_t N, typename T>
inline void PutNative(uint8_t (&f)[N], T v) {
    static_assert(N == sizeof(T));
    std::memcpy(f, &v, N);
}
// Text at most `len` characters (stopping at a NUL), then blanks to the end.
template <size_t N>
inline void PutText(uint8_t (&f)[N], const char* text, size_t len = N) {
    size_t n = 0;
    if (text != nullptr)
        while (n < len && n < N && text[n] != '\0') ++n;
    if (n > 0) std::memcpy(f, text, n);
    std::memset(f + n, ' ', N - n);
}
template <size_t N>
inline void PutBlanks(uint8_t (&f)[N]) {
    std::memset(f, ' ', N);
}

}  // namespace ordertrade
