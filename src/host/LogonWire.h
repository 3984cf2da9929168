// Layout helpers of the logon requests and replies: lengths, connection
// slots, header filling and blank-padded texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/base/WinTypes.h"

namespace logon_wire {

constexpr int kInteractiveSlot = 1;
constexpr int kReportSlot = 5;
constexpr int kLogonRequestLength = 278;  // plain 2300, 2310, 1870 and their replies
constexpr int kLogonWireLength = 280;     // 2300 enciphered
constexpr int kShortLogonReplyLength = 182;  // a 2301 refused with 16004
constexpr int kSystemStatusRequestLength = 218;
constexpr int kLdbUpdateRequestLength = 82;
constexpr int kErrorTextOffset = 54;
constexpr int kErrorTextLength = 128;

// The machine-order header of a request: code at 10, length at 38, bytes
// 8-9 two blanks when asked.
inline void FillHeader(uint8_t* m, int16_t code, int16_t length, bool blanks) {
    std::memset(m, 0, 40);
    if (blanks) m[8] = m[9] = ' ';
    std::memcpy(m + 10, &code, 2);
    std::memcpy(m + 38, &length, 2);
}

// `text` blank-padded to `width`, no terminator.
inline void PutText(uint8_t* at, size_t width, const char* text) {
    std::memset(at, ' ', width);
    const size_t n = strnlen(text, width);
    std::memcpy(at, text, n);
}

// Overwrites a buffer that held a password or a key; the compiler may not
// drop the stores.
inline void WipeBytes(void* p, size_t n) {
    volatile uint8_t* b = static_cast<volatile uint8_t*>(p);
    while (n-- > 0) *b++ = 0;
}

inline int16_t HeaderError(const uint8_t* m) {
    int16_t v;
    std::memcpy(&v, m + 12, 2);
    return v;
}
inline int32_t HeaderTime(const uint8_t* m) {
    int32_t v;
    std::memcpy(&v, m + 4, 4);
    return v;
}

}  // namespace logon_wire
