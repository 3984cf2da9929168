// Walks the trade entries of a pooled ticker broadcast: only whole entries
// that arrived are handed on, their fields turned to machine order as read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/CUtility.h"

namespace tickerfeed {

// The wire field at `at` turned to machine order where it lies; its value.
template <class T>
T TakeReversed(uint8_t* at) {
    CUtility::ReverseBytes(at, static_cast<int>(sizeof(T)));
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// The entry count of a broadcast of `length` bytes (the count reversed in
// place), cut to the entries that fit; 0 for another message.
int ReverseEntryCount(uint8_t* message, size_t length, size_t entrySize);

}  // namespace tickerfeed
