// The index window's fixed records: one grid row's values, kept as the
// broadcasts give them.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// One index row: the values of the last broadcast that named it.
struct INDEX_ROW_DATA {
    char name[22];  // terminated
    double value;   // index points
    double high;
    double low;
    double open;
    double close;    // previous close
    double percent;  // percentage change
    double year_high;
    double year_low;
    int32_t up_moves;
    int32_t down_moves;
    double market_cap;  // market capitalisation / 10,000,000
    char indicator;     // '+' up, '-' down, as received
    int32_t received;   // 1 once a broadcast updated the row in this window's life
};
#pragma pack(pop)
static_assert(sizeof(INDEX_ROW_DATA) == 107);
