// A 1041 reply as the host sends it, for the order book's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "common/TransactionCodes.h"
#include "common/WireBytes.h"
#include "orderbook/OsHostInquiry.h"

namespace orderbooktest {

// A 1041 with the given buys and sells (price, order number), each row
// at time 50 and quantity 10.
inline std::vector<uint8_t> HostPage(const std::vector<std::pair<int32_t, double>>& buys,
                                     const std::vector<std::pair<int32_t, double>>& sells) {
    std::vector<uint8_t> b(kOsInquiryReplyLength, 0);
    const int16_t code = TC_OS_INQUIRY_REPLY;
    std::memcpy(b.data() + 10, &code, 2);
    wire::PutBe16(b.data() + 44, static_cast<uint16_t>(buys.size()));
    wire::PutBe16(b.data() + 46, static_cast<uint16_t>(sells.size()));
    auto put = [&](size_t at, int32_t price, double number) {
        b[at + 6] = '1';
        wire::PutBe32(b.data() + at + 20, static_cast<uint32_t>(price));
        wire::PutBe32(b.data() + at + 26, 50);
        uint64_t bits;
        std::memcpy(&bits, &number, 8);
        wire::PutBe32(b.data() + at + 30, static_cast<uint32_t>(bits >> 32));
        wire::PutBe32(b.data() + at + 34, static_cast<uint32_t>(bits));
        wire::PutBe32(b.data() + at + 38, 10);
    };
    for (size_t i = 0; i < buys.size(); ++i) put(56 + 42 * i, -buys[i].first, buys[i].second);
    for (size_t i = 0; i < sells.size(); ++i) put(224 + 42 * i, sells[i].first, sells[i].second);
    return b;
}

}  // namespace orderbooktest
