// Big-endian fields of host messages and frames, read and written at an
// offset (the primitives of common/WireBytes.h). Callers check the offset
// against the bytes that arrived first, or read through HostMessage.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/WireBytes.h"

namespace host {

using wire::GetBe16;
using wire::GetBe32;
using wire::PutBe16;
using wire::PutBe32;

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
