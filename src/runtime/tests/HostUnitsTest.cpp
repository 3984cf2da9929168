#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/HostUnits.h"

namespace {

struct UnitsCase {
    const char* text;
    int64_t units;
};

const UnitsCase kUnits[] = {
    {"74.2500", 742500000},
    {"-1.5", -15000000},
    {".25", 2500000},
    {"12", 120000000},        // whole units
    {"742500000", 742500000}, // four digits or more without a point: units already
    {"500.0000", 5000000000}, // beyond 32 bits, exact
    {"", 0},
    {"abc", 0},
    {"+1.5", 0},              // only a digit, a point or a minus may lead
    {" 1.5", 0},
    {"-", 0},
};

TEST(HostUnits, ReadsAPriceTextAsTenMillionths) {
    for (const UnitsCase& c : kUnits) EXPECT_EQ(runtime::HostUnits(c.text), c.units) << '"' << c.text << '"';
}

}  // namespace
