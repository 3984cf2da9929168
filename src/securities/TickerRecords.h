// The trade entries of the ticker broadcast as they arrive (big-endian), and
// the item a ticker window queues for one trade.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One trade of the currency-derivatives ticker broadcast.
struct TICKER_ENTRY_FO {
    int32_t token;
    int16_t market_type;
    int32_t fill_price;   // host units (value times 10,000,000)
    int32_t fill_volume;
    uint8_t unread[12];   // open interest and the day's figures; not shown
};
// One trade of the capital-market ticker broadcast.
struct TICKER_ENTRY_CM {
    uint16_t token;
    int16_t market_type;
    int32_t fill_price;
    int32_t fill_volume;
    uint8_t unread[4];
};
#pragma pack(pop)

static_assert(sizeof(TICKER_ENTRY_FO) == 26);
static_assert(offsetof(TICKER_ENTRY_FO, market_type) == 4);
static_assert(offsetof(TICKER_ENTRY_FO, fill_price) == 6);
static_assert(offsetof(TICKER_ENTRY_FO, fill_volume) == 10);
static_assert(sizeof(TICKER_ENTRY_CM) == 16);
static_assert(offsetof(TICKER_ENTRY_CM, market_type) == 2);
static_assert(offsetof(TICKER_ENTRY_CM, fill_price) == 4);
static_assert(offsetof(TICKER_ENTRY_CM, fill_volume) == 8);

// The ticker broadcast: the header, the entry count, the entries.
constexpr size_t kTickerCountOffset = 40;
constexpr size_t kTickerEntriesOffset = 42;

// Item states.
enum : int32_t { kItemSpare = -1, kItemEntered = 0, kItemWaiting = 1 };

// One queued item of a ticker window.
struct TICKER_ITEM {
    uint16_t width = 0;   // pixels of the text in the window's font
    uint16_t length = 0;  // characters of the text
    int32_t colour = 0;   // 0 or 1, alternating from item to item
    char text[100] = {};
    int32_t state = kItemWaiting;
    TICKER_ITEM* next = nullptr;
};
