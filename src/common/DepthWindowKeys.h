// What the contract broadcast relay reads of the depth windows (kinds 5, 68,
// 73, 74) on its own thread: the shown contract's token, the second 16-bit key
// of a market-by-price record and, for the market by aggregate window, its
// mode (1 takes 7208, 2 takes 7215, 3 takes 7216). Each such window implements
// the interface; the fields are atomics because the window writes them on its
// thread while the relay reads them on another.
#pragma once

#include <atomic>
#include <cstdint>

struct CONTRACT_KEYS {
    std::atomic<int32_t> token{0};
    std::atomic<int16_t> second_key{0};
    std::atomic<int32_t> mode{0};
};

class CDepthWindowKeys {
public:
    virtual ~CDepthWindowKeys() = default;
    virtual const CONTRACT_KEYS& GetContractKeys() const = 0;
};
