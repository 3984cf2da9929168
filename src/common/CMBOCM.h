// The byte-order routine of the market-by-order broadcast (7200), in the
// class of the market-by-order window that owns it; the broadcast store
// converts its copy with it before storing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

class CMBOCM {
public:
    static constexpr size_t kBookLength = 410;  // a 7200 up to its low price

    // Converts in place the numeric fields of a 7200 that the book readers
    // take in the PC's order (40-55, 58-73, 376-391, 394-409); 1 when done,
    // 0 (nothing touched) for a message shorter than them.
    static int SwapBookPacket(uint8_t* message, size_t length) {
        static constexpr Field kFields[] = {{40, 4},  {44, 2},  {46, 2},  {48, 4},  {52, 4},
                                            {58, 4},  {62, 4},  {66, 4},  {70, 4},  {376, 8},
                                            {384, 8}, {394, 4}, {398, 4}, {402, 4}, {406, 4}};
        if (message == nullptr || length < kBookLength) return 0;
        for (const Field& f : kFields) Reverse(message + f.offset, f.width);
        return 1;
    }

private:
    struct Field {
        size_t offset;
        size_t width;
    };
    static void Reverse(uint8_t* p, size_t n) {
        for (size_t i = 0; i < n / 2; ++i) std::swap(p[i], p[n - 1 - i]);
    }
};
