// The transaction and error codes of a host reply's header (at 10 and 12, in
// PC order since the border): 0 when the reply is too short to hold them.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/HostMessage.h"

namespace inquiry {

inline int16_t ReplyCode(const HostMessage& m) {
    int16_t code = 0;
    if (m.Has(10, 2)) std::memcpy(&code, m.data + 10, 2);
    return code;
}

inline int16_t ReplyError(const HostMessage& m) {
    int16_t error = 0;
    if (m.Has(12, 2)) std::memcpy(&error, m.data + 12, 2);
    return error;
}

}  // namespace inquiry
