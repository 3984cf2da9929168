// The host's previous-trades page (1061) and contract-status (1141) replies
// in both connection forms, read within the bytes that arrived into the
// window's typed page records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "trades/PrevTradesTypes.h"

struct HostMessage;

// The capital-market connection's contract row.
struct PREVTRD_CM_LAST_TRADE {
    int16_t contract_number;  // no reply fills it
    int16_t market_type;      // 1 "N" ... 7 "C"
    int32_t last_traded_price;  // hundredths
    int32_t last_traded_quantity;
    int32_t last_trade_time;
    int32_t total_traded_quantity;
};
static_assert(sizeof(PREVTRD_CM_LAST_TRADE) == 20);

// A trade row of the capital-market connection's page.
struct PREVTRD_CM_TRADE_ROW {
    double order_number;
    int16_t side;        // 1 buy, 2 sell
    int16_t pro_client;  // 1 client, 2 pro
    int32_t trade_number;
    int32_t trade_quantity;
    int32_t trade_price;  // hundredths
    int32_t trade_time;
    uint8_t kept[8];
    int32_t present;
};
static_assert(sizeof(PREVTRD_CM_TRADE_ROW) == 40);

namespace prevtrades {

// Where the replies' fields sit.
constexpr size_t kErrorCodeAt = 12;
constexpr size_t kErrorTextAtCd = 54;
constexpr size_t kErrorTextAtCm = 52;
constexpr size_t kErrorTextLength = 128;
constexpr size_t kPageRecordsAt = 94;
constexpr size_t kPageCountAt = 92;
constexpr size_t kCdTradeRecord = 68;
constexpr size_t kCmTradeRecord = 42;
constexpr size_t kStatusReplyCd = 62;
constexpr size_t kStatusReplyCm = 60;

// One decoded page reply. `taken` rows are filled (at most four and no more
// than the bytes hold); `announced` is the count the reply names.
struct PageReply {
    int16_t market_status = 0;
    PREVTRD_LAST_TRADE last{};          // derivatives form
    PREVTRD_CM_LAST_TRADE cm_last{};    // capital-market form
    PREVTRD_TOTALS totals{};
    int announced = 0;
    int taken = 0;
    PREVTRD_PAGE_ROW rows[kPrevTradesPageRows]{};
    PREVTRD_CM_TRADE_ROW cm_rows[kPrevTradesPageRows]{};
};

// How a reply reads.
enum class ReplyRead { Page, Error, Short };

// The header's error code; 0 when the header did not arrive whole.
int16_t ErrorCode(const HostMessage& m);
// The host's text of an error reply, up to and with its first '.', read
// within the bytes (market 1: at 54, else at 52).
std::string ErrorText(const HostMessage& m, int market);

// A 1061 in the derivatives form: the member id goes into each row (trimmed)
// and the multiplier divides the average prices. The values come scaled.
ReplyRead ReadCdPage(const HostMessage& m, const std::string& member, double multiplier, PageReply& out);
// A 1061 in the capital-market form, with the criteria's market-type number.
ReplyRead ReadCmPage(const HostMessage& m, int16_t marketType, PageReply& out);
// A 1141: its four last-trade figures into the form's record.
ReplyRead ReadCdStatus(const HostMessage& m, PREVTRD_LAST_TRADE& out);
ReplyRead ReadCmStatus(const HostMessage& m, PREVTRD_CM_LAST_TRADE& out);

}  // namespace prevtrades
