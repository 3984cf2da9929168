// What the inquiry tasks' replies built from the local store write alike: the
// message header and the market data every book reply opens with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace depth {

// N bytes of value into the message at offset.
template <size_t N>
void PutBytes(uint8_t* message, size_t offset, const void* value) {
    std::memcpy(message + offset, value, N);
}

// Clears the reply and writes its code and length, then the contract's token,
// book type, trading status, volume, last price and change indicator, and the
// last trade's quantity and time and the average price. The change at 58
// differs by store: the caller writes it.
template <class INFO>
void PutReplyHead(uint8_t* out, size_t size, int16_t code, const INFO& info) {
    std::memset(out, 0, size);
    const int16_t length = static_cast<int16_t>(size);
    PutBytes<2>(out, 10, &code);
    PutBytes<2>(out, 38, &length);
    PutBytes<4>(out, 40, &info.token);
    PutBytes<2>(out, 44, &info.book_type);
    PutBytes<2>(out, 46, &info.trading_status);
    PutBytes<4>(out, 48, &info.volume_traded);
    PutBytes<4>(out, 52, &info.last_traded_price);
    PutBytes<1>(out, 56, &info.net_change_indicator);
    PutBytes<4>(out, 62, &info.last_trade_quantity);
    PutBytes<4>(out, 66, &info.last_trade_time);
    PutBytes<4>(out, 70, &info.average_trade_price);
}

}  // namespace depth
