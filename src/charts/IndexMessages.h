// The host's index messages as they arrive: the index broadcast in its index
// layout (7213), the main index's values (1201) and the broadcast map (7326),
// and the bounds that keep a count from the wire inside the bytes received.
#pragma once

#include <cstddef>
#include <cstdint>

namespace charts {

constexpr size_t kHeaderSize = 40;
constexpr size_t kCountOffset = 40;
constexpr size_t kEntriesOffset = 42;
constexpr size_t kCodeOffset = 10;
constexpr size_t kErrorOffset = 12;
constexpr size_t kTimeOffset = 4;

// The index broadcast's records are read up to this many.
constexpr int kMaxIndexRecords = 15;
constexpr size_t kMainIndexEntrySize = 8;  // exchange time, index value
constexpr size_t kBcastMapEntrySize = 42;

// The name under which the main index's values are kept.
inline constexpr const char kMainIndexName[] = "Mirab Composite";

#pragma pack(push, 1)
// One index of the index broadcast; every number big-endian on the wire.
struct INDEX_BCAST_RECORD {
    char index_name[21];
    char name_end;
    int32_t index_value;  // hundredths
    int32_t high;
    int32_t low;
    int32_t open;
    int32_t close;
    int32_t percentage_change;  // hundredths of a percent
    int32_t year_high;
    int32_t year_low;
    int32_t rises;
    int32_t falls;
    double market_capitalisation;
    char net_change_indicator;  // '+' up, '-' down
    char filler;
};
#pragma pack(pop)
static_assert(sizeof(INDEX_BCAST_RECORD) == 72);

// An entry of the broadcast map: name (26) at 0, short name (10) at 26, one
// character at 36, a filler byte, a signed 32-bit number at 38.
constexpr size_t kMapNameSize = 26;
constexpr size_t kMapShortNameOffset = 26;
constexpr size_t kMapShortNameSize = 10;
constexpr size_t kMapCharacterOffset = 36;
constexpr size_t kMapNumberOffset = 38;

// How many entries of entrySize a message of length bytes carries whole, and
// of them how many a stated count asks for (a negative count is none).
inline int WholeEntries(int16_t stated, size_t length, size_t entrySize) {
    if (stated <= 0 || length < kEntriesOffset) return 0;
    const size_t whole = (length - kEntriesOffset) / entrySize;
    return static_cast<int>(whole < static_cast<size_t>(stated) ? whole : static_cast<size_t>(stated));
}

}  // namespace charts
