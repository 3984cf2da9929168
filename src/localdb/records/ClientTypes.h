// Argument and element types of the client, message and portfolio-download
// operations that are not stored records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The search record of SearchClientDB and SearchDebarredClientDB: texts are
// prefixes (empty matches everything); the broker id starts the key scan.
struct CLIENT_SEARCH {
    std::string participant_id;
    std::string account_number;
    std::string client_name;
    std::string broker_id;
    int32_t market_index = 0;
    std::string pan;
};

// One message as the message windows page through it.
struct MessageData {
    std::string lines[4];
    int32_t message_time = 0;
    uint32_t sequence_low = 0;
    uint32_t sequence_high = 0;
    int32_t page_end_line = -1;  // index of the line that filled the page, else -1
    int16_t line_count = 0;
};

// The request of ReadLDBMessages.
struct READ_MSG_REQUEST {
    int32_t position_time = 0;
    int32_t page_size = 0;
    std::vector<MessageData>* elements = nullptr;
    int32_t* top_reached = nullptr;
    uint32_t position_sequence_low = 0;
    uint32_t position_sequence_high = 0;
    int32_t mode = 0;  // 1 older from the position, 2 newer from it, 3 from the oldest, 4 from the newest
    int16_t market = 0;
};

// One 20-byte entry of the host's portfolio download reply, in host order.
#pragma pack(push, 1)
struct PORTF_RESPONSE_ENTRY {
    char portfolio_name[10];
    int32_t token;
    int32_t update_time;
    char delete_flag;
    char spare;
};
#pragma pack(pop)
static_assert(sizeof(PORTF_RESPONSE_ENTRY) == 20);

// A contract's price figures that the order-entry limits are computed from:
// the operating range, the base price and the tick size (host units).
struct CONTRACT_PRICE_RANGE {
    int32_t low = 0;
    int32_t high = 0;
    int32_t base = 0;
    int32_t tick = 0;
};

// The host's contract information as UpdtLDBUserPriceLimits takes it
// (texts blank-padded as the host sends them, numbers in host byte order
// already converted).
struct CONTRACT_LIMIT_SOURCE {
    char instrument_name[6];
    char symbol[10];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[2];
    CONTRACT_PRICE_RANGE prices;
};
