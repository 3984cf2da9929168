/*
 * Checks a ticker broadcast and returns how many of its entries can be read whole.
 */
#include "securities/TickerFeed.h"

#include <cstring>

#include "common/TransactionCodes.h"
#include "runtime/CUtility.h"
#include "securities/TickerRecords.h"

namespace tickerfeed {

int ReverseEntryCount(uint8_t* message, size_t length, size_t entrySize) {
    if (!message || length < kTickerEntriesOffset || entrySize == 0) return 0;
    int16_t code = 0;  // the header arrives in PC order
    std::memcpy(&code, message + 10, 2);
    if (code != TC_BCAST_TICKER_OI) return 0;
    // The bytes are swapped in the message itself, so a second call would turn them back.
    const auto count = TakeReversed<int16_t>(message + kTickerCountOffset);
    if (count <= 0) return 0;
    // With 26-byte entries, 100 bytes hold (100 - 42) / 26 = 2, whatever larger count is sent.
    const size_t fit = (length - kTickerEntriesOffset) / entrySize;
    return static_cast<size_t>(count) > fit ? static_cast<int>(fit) : count;
}

}  // namespace tickerfeed
