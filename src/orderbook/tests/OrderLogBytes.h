// Order confirmations as the receiver tables hand them to the order log: the
// 40-byte header in PC order with the transaction code at 10, the body
// big-endian at the offsets the log reads.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/WireBytes.h"

namespace orderlogtest {

class Confirmation {
public:
    explicit Confirmation(int16_t code, size_t length = 400) : m_Bytes(length, 0) {
        std::memcpy(m_Bytes.data() + 10, &code, 2);
    }
    Confirmation& Be16(size_t at, int16_t v) {
        wire::PutBe16(m_Bytes.data() + at, static_cast<uint16_t>(v));
        return *this;
    }
    Confirmation& Be32(size_t at, int32_t v) {
        wire::PutBe32(m_Bytes.data() + at, static_cast<uint32_t>(v));
        return *this;
    }
    Confirmation& BeDouble(size_t at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        wire::PutBe32(m_Bytes.data() + at, static_cast<uint32_t>(bits >> 32));
        wire::PutBe32(m_Bytes.data() + at + 4, static_cast<uint32_t>(bits));
        return *this;
    }
    // A blank-padded text field.
    Confirmation& Text(size_t at, const std::string& text, size_t width) {
        std::memset(m_Bytes.data() + at, ' ', width);
        std::memcpy(m_Bytes.data() + at, text.data(), std::min(text.size(), width));
        return *this;
    }
    Confirmation& Byte(size_t at, uint8_t v) {
        m_Bytes[at] = v;
        return *this;
    }
    Confirmation& Cut(size_t length) {
        m_Bytes.resize(length);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

struct ORDER_FIELDS {
    double number = 0;
    int16_t side = 1;
    int32_t price = 0;    // positive, host units
    int32_t quantity = 0;
    int32_t entryTime = 0;
    int32_t expiry = 0;
    int32_t strike = -1;
    const char* option = "XX";
    const char* instrument = "FUTCUR";
    const char* symbol = "USDINR";
    const char* account = "ACC1";
    int16_t proClient = 1;
    int16_t book = 1;
    int32_t trigger = 0;
};

// An order entry or change (2073, 2074) or cancellation (2075) of a normal order.
inline Confirmation Order(int16_t code, const ORDER_FIELDS& f) {
    Confirmation c(code);
    c.Text(58, f.instrument, 6).Text(64, f.symbol, 10).Be32(74, f.expiry).Be32(78, f.strike).Text(82, f.option, 2);
    c.BeDouble(98, f.number).Text(106, f.account, 10).Be16(116, f.book).Be16(118, f.side).Be32(128, f.quantity);
    c.Be32(140, f.price).Be32(144, f.trigger).Be32(152, f.entryTime).Be16(214, f.proClient);
    return c;
}

// A spread order entry or change (2124, 2136); leg 2 at 330 and 340, the price difference at 316.
inline Confirmation Spread(int16_t code, const ORDER_FIELDS& f, int32_t leg2Expiry, const char* symbol2 = "USDINR") {
    Confirmation c = Order(code, f);
    c.Be32(140, 0).Be32(316, f.price).Text(330, symbol2, 10).Be32(340, leg2Expiry);
    return c;
}

// A trade confirmation (2222): the order number at 40, the remaining quantity at 78.
inline Confirmation Trade(double number, int32_t remaining, char book = '1') {
    Confirmation c(2222);
    c.BeDouble(40, number).Be32(78, remaining).Byte(166, static_cast<uint8_t>(book));
    return c;
}

// A stop-loss trigger (2212): the order number at 40, price at 86, flags at 91, symbol at 142.
inline Confirmation Trigger(double number, int32_t price, bool removed, const char* symbol = "USDINR") {
    Confirmation c(2212);
    c.BeDouble(40, number).Be32(86, price).Byte(91, removed ? 0x08 : 0x00).Text(142, symbol, 10);
    return c;
}

}  // namespace orderlogtest
