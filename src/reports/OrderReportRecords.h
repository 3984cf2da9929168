// The data records of the derivatives market's interactive reports as the
// host sends them: the order entries of open orders and the order log, the
// spread order entries of the spread order log and the trade entries of both
// trade reports (numbers big-endian until turned; the flag fields are read as
// they arrive), with the bits the layouts read named.
#pragma once

#include <cstddef>
#include <cstdint>

namespace order_report {
constexpr size_t kBranchAt = 42;       // 16-bit; turned by the record's start
constexpr size_t kBranchNameAt = 44;   // 25 characters
constexpr size_t kBranchNameLength = 25;
constexpr size_t kEntryCountAt = 70;   // 16-bit
constexpr size_t kFirstEntryAt = 72;

// ORDER_FLAGS, byte 0.
constexpr uint8_t kAllOrNone = 0x01;
constexpr uint8_t kImmediateOrCancel = 0x02;
constexpr uint8_t kGoodTillCancelled = 0x04;
constexpr uint8_t kDayOrder = 0x08;
constexpr uint8_t kMarketIfTouched = 0x10;  // with the stop-loss bit: "MT"
constexpr uint8_t kStopLoss = 0x20;
constexpr uint8_t kMarketOrder = 0x40;
constexpr uint8_t kAtTheOpen = 0x80;
// ORDER_FLAGS, byte 1.
constexpr uint8_t kMinimumFill = 0x80;
// The activity flags, byte 0: the exchange cancelled or modified the order.
constexpr uint8_t kByExchange = 0x40;
// The trade flags, byte 0.
constexpr uint8_t kTradeOpen = 0x80;     // else close
constexpr uint8_t kTradeCovered = 0x10;  // else uncovered

// The order log's activities that name who cancelled or modified.
constexpr int16_t kActivityCancelled = 3;
constexpr int16_t kActivityModified = 4;
// The trade activities.
constexpr int16_t kTradeTraded = 2;
constexpr int16_t kTradeLeftOut = 7;

constexpr int16_t kBuy = 1;
}  // namespace order_report

#pragma pack(push, 1)
// One order of open orders (1821) and the order log (1824).
struct ORDER_REPORT_ENTRY {
    char instrument[6];
    char symbol[10];
    int32_t expiry;          // exchange time
    int32_t strike;          // host units (10^7 a unit); -1 none
    char optionType[2];      // "XX" none
    int16_t caLevel;
    int16_t marketType;      // 1 normal, 2 odd lot, 3 spot, 4 auction
    double orderNumber;
    int32_t orderQty;
    int32_t balanceQty;
    int32_t disclosedQty;    // 0 none
    int32_t displayedQty;    // 0 none
    int32_t price;
    int32_t triggerPrice;    // the sign is ignored
    int32_t minFillQty;
    int32_t goodTill;        // exchange time; 0 none
    char account[10];
    char remarks[24];
    char openClose;          // 'O' open, 'C' close, either case
    char cover;              // 'V' covered
    char participant[12];
    int32_t entryTime;
    char dealerName[26];
    int32_t dealerId;
    int16_t buySell;         // 1 buy, else sell
    int16_t activity;        // order log: 3 cancelled, 4 modified, 8 by the system
    int16_t proClient;       // 1 client, 2 proprietary
    int32_t modifiedBy;      // the dealer who cancelled or modified
    uint8_t activityFlags[2];
    uint8_t orderFlags[2];   // ORDER_FLAGS
};

// The data record of 1821 and 1824; 1992 has the same head with spread entries.
struct ORDER_REPORT_RECORD {
    uint8_t header[40];
    char kind;               // 'R'
    char unused1;
    int16_t branchId;
    char branchName[25];
    char unused2;
    int16_t entryCount;
    ORDER_REPORT_ENTRY entries[1];  // entryCount of them
};

// One spread order of the spread order log (1992): the order and its first
// leg, then the second leg.
struct SPREAD_ORDER_REPORT_ENTRY {
    ORDER_REPORT_ENTRY order;  // its price is not read
    char instrument2[6];
    char symbol2[10];
    int32_t expiry2;
    int32_t strike2;
    char optionType2[2];
    int16_t caLevel2;
    int32_t priceDifference;
    char openClose2;
    char cover2;
};

// One fill of trades done today (1827) and spread trades (1993).
struct TRADE_REPORT_ENTRY {
    char instrument[6];
    char symbol[10];
    int32_t expiry;
    int32_t strike;
    char optionType[2];
    int16_t caLevel;
    int16_t marketType;
    int32_t tradeQty;
    int32_t tradePrice;
    double orderNumber;
    int32_t dealerId;
    int16_t buySell;
    char account[10];
    char participant[12];
    char unused1[6];
    int32_t unused2;
    uint8_t tradeFlags[2];
    int16_t activity;        // 2 traded, 5 modified, 6 cancelled, 7 skipped
    int32_t tradeNumber;
    int32_t tradeTime;
};

struct TRADE_REPORT_RECORD {
    uint8_t header[40];
    char kind;
    char unused1;
    int16_t branchId;
    char branchName[25];
    char unused2;
    int16_t entryCount;
    TRADE_REPORT_ENTRY entries[1];
};
#pragma pack(pop)

static_assert(sizeof(ORDER_REPORT_ENTRY) == 166);
static_assert(offsetof(ORDER_REPORT_ENTRY, orderNumber) == 30 && offsetof(ORDER_REPORT_ENTRY, account) == 70);
static_assert(offsetof(ORDER_REPORT_ENTRY, participant) == 106 && offsetof(ORDER_REPORT_ENTRY, dealerId) == 148);
static_assert(offsetof(ORDER_REPORT_ENTRY, activityFlags) == 162 && offsetof(ORDER_REPORT_ENTRY, orderFlags) == 164);
static_assert(offsetof(ORDER_REPORT_RECORD, entryCount) == order_report::kEntryCountAt);
static_assert(offsetof(ORDER_REPORT_RECORD, entries) == order_report::kFirstEntryAt);
static_assert(sizeof(SPREAD_ORDER_REPORT_ENTRY) == 200);
static_assert(offsetof(SPREAD_ORDER_REPORT_ENTRY, instrument2) == 166);
static_assert(offsetof(SPREAD_ORDER_REPORT_ENTRY, priceDifference) == 194);
static_assert(sizeof(TRADE_REPORT_ENTRY) == 96);
static_assert(offsetof(TRADE_REPORT_ENTRY, orderNumber) == 38 && offsetof(TRADE_REPORT_ENTRY, participant) == 62);
static_assert(offsetof(TRADE_REPORT_ENTRY, tradeFlags) == 84 && offsetof(TRADE_REPORT_ENTRY, tradeTime) == 92);
static_assert(offsetof(TRADE_REPORT_RECORD, entries) == order_report::kFirstEntryAt);
