// The byte-order routine of the spread market-by-price broadcast (7211), in
// the class of the spread depth window that owns it; the market watch decoder
// converts its copy with it before decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

class CSpdMBP {
public:
    static constexpr size_t kBuyEntries = 70;   // five entries of 10 bytes: quantity, price, orders
    static constexpr size_t kSellEntries = 120;
    static constexpr size_t kEntryCount = 5;
    static constexpr size_t kMinLength = kSellEntries + kEntryCount * 10;

    // Converts in place the leg tokens at 40 and 44 and the buy and sell
    // entries; 1 when done, 0 (nothing touched) for a message shorter than them.
    static int SwapBookBytes(uint8_t* message, size_t length) {
        if (message == nullptr || length < kMinLength) return 0;
        Reverse(message + 40, 4);
        Reverse(message + 44, 4);
        for (size_t side : {kBuyEntries, kSellEntries})
            for (size_t e = 0; e < kEntryCount; ++e) {
                uint8_t* entry = message + side + e * 10;
                Reverse(entry, 4);
                Reverse(entry + 4, 4);
                Reverse(entry + 8, 2);
            }
        return 1;
    }

private:
    static void Reverse(uint8_t* p, size_t n) {
        for (size_t i = 0; i < n / 2; ++i) std::swap(p[i], p[n - 1 - i]);
    }
};
