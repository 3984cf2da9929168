// The fields of a host message's header that travel in the machine's own
// order (the connection converts them as it sends and receives): the
// transaction code, the error code and the message length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/HostMessage.h"

namespace hostheader {

inline constexpr size_t kCodeAt = 10;
inline constexpr size_t kErrorAt = 12;
inline constexpr size_t kLengthAt = 38;

// The header field at `at`; 0 when its bytes did not arrive.
inline int16_t Field(const HostMessage& m, size_t at) {
    int16_t v = 0;
    if (m.Has(at, 2)) std::memcpy(&v, m.data + at, 2);
    return v;
}

// Writes a header field into a request being laid out.
inline void PutField(uint8_t* out, size_t at, int16_t v) { std::memcpy(out + at, &v, 2); }

}  // namespace hostheader
