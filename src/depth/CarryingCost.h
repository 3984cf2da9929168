// The carrying cost of a futures price over its underlying: the annual rate,
// in basis points, that the price implies over spot less dividend until expiry.
#pragma once

#include <cstdint>

namespace depth {

// S spot, F dividend or interest amount, P the price (host units), Y years to
// expiry. valid 0 (cost 0) when S equals F, Y is 0 or S - F is not above 0
// while there is a price and a spot; a price or spot of 0 is a valid cost of 0.
double CarryingCostBps(int32_t S, int32_t F, int32_t P, double Y, int16_t& valid);

}  // namespace depth
