// Walks the trade entries of a pooled ticker broadcast: only whole entries
// that arrived are handed on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tickerfeed {

// The entry count of a broadcast of `length` bytes (the count reversed in
// place), cut to the entries that fit; 0 for another message.
int ReverseEntryCount(uint8_t* message, size_t length, size_t entrySize);

}  // namespace tickerfeed
