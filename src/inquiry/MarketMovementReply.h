// The reader of the market movement reply (1101): its header fields and the
// interval and summary entries of one message, read within its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mktmove {

struct ENTRY {
    int16_t kind = 0;      // 0 the day's summary, else an interval
    int16_t interval = 0;  // n: the interval's start is start + n x length minutes
    double buy = 0, sell = 0, traded = 0;
    int32_t high = 0, low = 0;
    int32_t last = 0, openInterest = 0, oiChange = 0;  // CD only
};

struct REPLY {
    int16_t count = 0;
    int32_t start = 0;
    int16_t minutes = 0;
    int32_t open = 0, last = 0;
    int32_t openingOi = 0, highOi = 0, lowOi = 0;  // CD only
    std::vector<ENTRY> entries;                    // at most 8 (CM) or 7 (CD), inside the message
    bool ends = false;                             // fewer than a full message: the reply's last
};

constexpr int kMaxEntriesCM = 8;
constexpr int kMaxEntriesCD = 7;

// False when the message is shorter than its fixed part (76 bytes).
bool ReadReply(const uint8_t* data, size_t length, bool cd, REPLY& out);
// The error text of an error reply: 128 bytes at 52 (CM) or 54 (CD), ended
// by a zero byte, the field's end or the message's end.
std::string ErrorText(const uint8_t* data, size_t length, bool cd);

}  // namespace mktmove
