// A host message built field by field for the reply and confirmation tests:
// header fields in machine order, body fields big-endian, flags least
// significant byte first; and a link whose contract maps know USDINR.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "OTTestSupport.h"
#include "messages/MsgAreaRecord.h"

namespace ottest {

struct HostBytes {
    HostBytes(int16_t code, int16_t error, size_t length) : bytes(length, 0) {
        std::memcpy(&bytes[10], &code, 2);
        std::memcpy(&bytes[12], &error, 2);
    }
    void Be16(size_t at, int16_t v) {
        bytes[at] = uint8_t(uint16_t(v) >> 8);
        bytes[at + 1] = uint8_t(v);
    }
    void Be32(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(uint32_t(v) >> (24 - 8 * i));
    }
    void BeDouble(size_t at, double v) {
        uint8_t b[8];
        std::memcpy(b, &v, 8);
        for (int i = 0; i < 8; ++i) bytes[at + i] = b[7 - i];
    }
    void Flags(uint16_t f) {
        bytes[164] = uint8_t(f);
        bytes[165] = uint8_t(f >> 8);
    }
    void Text(size_t at, const std::string& s) { std::memcpy(&bytes[at], s.data(), s.size()); }
    HostMessage Message() { return HostMessage{bytes.data(), bytes.size()}; }
    std::vector<uint8_t> bytes;
};

struct DecimalsLink : FakeLink {
    int GetPriceDecimals(const std::string& symbol) override { return symbol == "USDINR" ? 4 : 7; }
};

}  // namespace ottest
