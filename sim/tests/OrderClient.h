// The terminal's side of the order and trade records, written for the tests
// straight from the layouts (offsets and widths), apart from the host's own
// codec: entries, modifications, cancellations, the mass cancellation, the
// trade requests and the inquiries.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "sim/Wire.h"

namespace hostsim::test {

inline Bytes Blank(size_t n, uint16_t code) {
    Bytes m(n, 0);
    PutU16(m, 10, code);
    PutU16(m, 38, uint16_t(n));
    return m;
}

inline void Flags(Bytes& m, size_t off, uint16_t f) {
    m[off] = uint8_t(f);
    m[off + 1] = uint8_t(f >> 8);
}
inline uint16_t FlagsOf(const Bytes& m, size_t off) { return uint16_t(m[off] | (m[off + 1] << 8)); }
inline double OrderNo(const Bytes& m, size_t off = 98) {
    uint64_t u = GetU64(m, off);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

struct Entry {
    uint16_t code = 2000;
    int32_t token = 1001;
    int16_t side = 1, book = 1;
    int32_t quantity = 100, price = 832500000, disclosed = 0, trigger = 0, minFill = 0;
    uint16_t flags = 0x0008;
    int32_t sequence = 1;
    std::string account = "DEM01";
    int16_t proClient = 2;
    // The broker field: blank as a control user's terminal sends it, so
    // that it fits any member's logon; another member's id makes the entry
    // a clearing member's close-out order.
    std::string broker;
};

// A 316-byte order entry as the terminal's builder writes it.
inline Bytes OrderEntry(const Entry& e) {
    Bytes m = Blank(316, e.code);
    PutText(m, 8, 2, "US");
    PutI32(m, 54, e.token);
    PutText(m, 58, 6, "FUTCUR");
    PutText(m, 64, 10, "USDINR");
    PutI32(m, 78, -1);
    PutText(m, 82, 2, "XX");
    PutText(m, 86, 5, "");
    PutText(m, 106, 10, e.account);
    PutI16(m, 116, e.book);
    PutI16(m, 118, e.side);
    PutI32(m, 120, e.disclosed);
    PutI32(m, 124, e.disclosed);
    PutI32(m, 128, e.quantity);
    PutI32(m, 132, e.quantity);
    PutI32(m, 140, e.price);
    PutI32(m, 144, e.trigger);
    PutI32(m, 156, e.minFill);
    Flags(m, 164, e.flags);
    PutText(m, 172, 5, e.broker);
    m[201] = 'O';
    PutText(m, 202, 12, "");
    PutI16(m, 214, e.proClient);
    m[219] = 'P';
    PutI32(m, 220, e.sequence);
    PutText(m, 240, 10, "");
    PutText(m, 264, 52, "");
    return m;
}

// A modification (2040) or cancellation (2070) of the order a confirmation
// describes, echoing its number, times and reference.
inline Bytes Amend(const Bytes& confirmation, uint16_t code, int32_t quantity, int32_t price, int32_t sequence) {
    Bytes m = confirmation;
    m.resize(316);
    PutU16(m, 10, code);
    PutU16(m, 12, 0);
    PutU16(m, 38, 316);
    std::memset(m.data() + 14, 0, 24);
    PutI32(m, 128, quantity);
    PutI32(m, 132, quantity);
    PutI32(m, 140, price);
    uint16_t f = FlagsOf(m, 164);
    Flags(m, 164, code == 2040 ? uint16_t(f | 0x1000) : uint16_t(f & ~0x1000));
    PutI32(m, 220, sequence);
    return m;
}

}  // namespace hostsim::test
