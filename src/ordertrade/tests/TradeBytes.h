// A trade confirmation or outcome (the 296-byte trade layout) built field by
// field: a buy of 100 at 72.5 of the order's USDINR future, fill 501, as the
// host sends it (header in machine order, body big-endian).
#pragma once

#include <cstring>

#include "HostBytes.h"

namespace ottest {

constexpr double kOrder = 1100000000000777.0;
constexpr int32_t kToken = 4711;
constexpr int32_t kFill = 501;
constexpr int32_t kFillTime = 1234000;

struct Outcome : HostBytes {
    explicit Outcome(int16_t code, int16_t error = 0, char book = '1') : HostBytes(code, error, 296) {
        const int32_t time = 1234567;
        std::memcpy(&bytes[4], &time, 4);
        bytes[37] = 1;
        BeDouble(40, kOrder);
        Text(48, "DEM01");
        bytes[53] = ' ';
        Be32(54, 1234);
        Text(58, "ACC1      ");
        Be16(68, 1);
        Be32(96, kFill);
        Be32(100, 100);
        Be32(104, 725000000);
        Text(112, "  ");
        Be32(114, kFillTime);
        Be32(132, kToken);
        Text(136, "FUTCUR");
        Text(142, "USDINR    ");
        Be32(152, 1482883200);
        Be32(156, -1);
        Text(160, "XX");
        bytes[164] = 'O';
        bytes[165] = 'O';
        bytes[166] = static_cast<uint8_t>(book);
        Be32(168, 100);
        Text(172, "ACC1      ");
        Text(182, "PART1       ");
        Text(194, "PART1       ");
        Text(210, "ABCDE1234F");
        Text(220, "ABCDE1234F");
        for (int i = 0; i < 8; ++i) bytes[236 + i] = static_cast<uint8_t>(code + i);
    }
    // The four changes a modification can list besides the position flag.
    Outcome& FourChanges() {
        Be32(168, 150);
        Text(58, "NEWACC    ");
        Text(210, "NEWPAN123X");
        Text(182, "NEWPART     ");
        return *this;
    }
};


}  // namespace ottest
