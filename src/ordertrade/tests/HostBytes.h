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

// A confirmation record: header in machine order, body big-endian.
struct Confirmation : HostBytes {
    explicit Confirmation(int16_t code, int16_t error = 0) : HostBytes(code, error, 316) {
        const int32_t time = 1234567;
        std::memcpy(&bytes[4], &time, 4);
        Text(58, "FUTCUR");
        Text(64, "USDINR    ");
        Be32(74, 1482883200);
        Be32(78, -1);
        Text(82, "XX");
        BeDouble(98, 1100000000000777.0);
        Text(106, "DEM01     ");
        Be16(116, 1);
        Be16(118, 1);
        Be32(128, 100);
        Be32(132, 100);
        Be32(140, 725000000);
        Flags(kOrderFlagDay);
        Be32(168, 1234);
        Text(172, "DEM01");
        std::memset(&bytes[177], ' ', 24);
        bytes[201] = 'O';
        Text(202, "DEM01       ");
        Be16(214, 2);
    }
};

}  // namespace ottest
