// One row of a receiver table: which window kinds receive host messages of
// one transaction code. Table t holds kinds 30*t .. 30*t+30; bit b of the
// mask stands for kind 30*t + b - 1.
#pragma once

#include <cstddef>
#include <cstdint>

struct ROUTE_ENTRY {
    int16_t code;       // transaction code
    uint32_t receivers; // receiver mask
    int16_t enabled;    // 1: the row routes
};
static_assert(sizeof(ROUTE_ENTRY) == 12);
static_assert(offsetof(ROUTE_ENTRY, receivers) == 4);
static_assert(offsetof(ROUTE_ENTRY, enabled) == 8);

constexpr int kRouteTableCount = 3;
constexpr int kRouteTableRows = 200;
constexpr int kRestrictionClasses = 5;
