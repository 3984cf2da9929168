// The data records of the capital market's reports as the host sends them:
// the order entries of open orders and the order log, the trade entries of
// trades done today, the security entries of the market statistics and the
// index entries of the market indices (numbers big-endian until turned).
#pragma once

#include <cstddef>
#include <cstdint>

namespace cm_record {
// The header record.
constexpr size_t kDateAt = 42;         // 32-bit exchange time
constexpr size_t kUserTypeAt = 46;     // 16-bit
constexpr size_t kMemberIdAt = 48;     // 5 characters
constexpr size_t kMemberIdLength = 5;
constexpr size_t kMemberNameAt = 53;   // 25 characters
constexpr size_t kMemberNameLength = 25;
constexpr size_t kUserIdAt = 78;       // 32-bit; its low 16 bits are kept
// The order and trade data records.
constexpr size_t kBranchAt = 42;
constexpr size_t kBranchNameAt = 44;
constexpr size_t kBranchNameLength = 25;
constexpr size_t kEntryCountAt = 70;
constexpr size_t kFirstEntryAt = 72;
// The statistics and index data records.
constexpr size_t kStatCountAt = 42;
constexpr size_t kStatFirstAt = 44;

// Record kinds besides header and trailer.
constexpr char kData = 'R';
constexpr char kSecondSection = 'D';
constexpr char kThirdSection = 'Q';

// The order terms (16-bit at 144).
constexpr uint16_t kAtTheOpen = 0x80;
constexpr uint16_t kMarketOrder = 0x40;
constexpr uint16_t kDayOrder = 0x10;
constexpr uint16_t kGoodTillCancelled = 0x08;
constexpr uint16_t kImmediateOrCancel = 0x04;
constexpr uint16_t kAllOrNone = 0x02;
constexpr uint16_t kStopLoss = 0x20;
constexpr uint16_t kMinimumFill = 0x01;
// The activity flags (16-bit at 142): the exchange cancelled or modified.
constexpr uint16_t kByExchange = 0x40;

constexpr int16_t kBuy = 1;
constexpr int16_t kActivityCancelled = 3;
constexpr int16_t kActivityModified = 4;
constexpr int16_t kActivitySystemCancel = 8;
constexpr int16_t kTradeTraded = 2;
constexpr int16_t kTradeModified = 5;
constexpr int16_t kTradeCancelled = 6;
constexpr int16_t kTradeLeftOut = 7;
}  // namespace cm_record

#pragma pack(push, 1)
// One order of open orders (1821) and the order log (1824).
struct CM_ORDER_ENTRY {
    char symbol[10];
    char series[2];
    int16_t marketType;      // 1 normal, 2 odd lot, 3 retail debt, 4 auction
    double orderNumber;
    int32_t quantity;
    int32_t remaining;
    int32_t disclosed;
    int32_t displayed;       // disclosed quantity remaining
    int32_t price;           // paise
    int32_t trigger;         // paise, shown without its sign
    int32_t minFill;
    int32_t goodTill;        // exchange time; 0 none
    char account[10];
    char remarks[25];
    char participant[12];
    char unused1;
    int32_t entryTime;       // exchange time
    char unused2[26];
    int16_t dealerId;
    int16_t buySell;         // 1 buy, else sell
    int16_t activity;        // order log: 3 cancelled, 4 modified, 8 by the system
    int16_t proClient;       // 1 client, 2 pro
    int16_t modifiedBy;
    uint16_t activityFlags;
    uint16_t terms;
};

// One trade of trades done today (1827).
struct CM_TRADE_ENTRY {
    char symbol[10];
    char series[2];
    int16_t marketType;
    int32_t quantity;
    int32_t price;
    double orderNumber;
    int16_t dealerId;
    int16_t buySell;
    char account[10];
    char participant[12];
    char unused[10];
    int16_t status;          // 2 traded, 5 modified, 6 cancelled, 7 left out
    int32_t tradeNumber;
    int32_t tradeTime;
};

// One security of the market statistics (1833, 1062).
struct CM_SECURITY_ENTRY {
    char symbol[10];
    char series[2];          // two blanks: an index-like entry, its quantity a percentage x 100
    int16_t marketType;
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t close;
    int32_t quantity;
    double value;
    int32_t previousClose;
    int32_t yearHigh;
    int32_t yearLow;
    char indicator[4];
};

// One index of the market indices (1836).
struct CM_INDEX_ENTRY {
    char name[24];
    int32_t previousClose;
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t close;
    int32_t change;          // percent x 100
    int32_t yearHigh;
    int32_t yearLow;
    int32_t unused;
};
#pragma pack(pop)

static_assert(sizeof(CM_ORDER_ENTRY) == 146);
static_assert(offsetof(CM_ORDER_ENTRY, orderNumber) == 14 && offsetof(CM_ORDER_ENTRY, account) == 54);
static_assert(offsetof(CM_ORDER_ENTRY, participant) == 89 && offsetof(CM_ORDER_ENTRY, entryTime) == 102);
static_assert(offsetof(CM_ORDER_ENTRY, dealerId) == 132 && offsetof(CM_ORDER_ENTRY, terms) == 144);
static_assert(sizeof(CM_TRADE_ENTRY) == 76);
static_assert(offsetof(CM_TRADE_ENTRY, orderNumber) == 22 && offsetof(CM_TRADE_ENTRY, account) == 34);
static_assert(offsetof(CM_TRADE_ENTRY, status) == 66 && offsetof(CM_TRADE_ENTRY, tradeTime) == 72);
static_assert(sizeof(CM_SECURITY_ENTRY) == 58);
static_assert(offsetof(CM_SECURITY_ENTRY, value) == 34 && offsetof(CM_SECURITY_ENTRY, indicator) == 54);
static_assert(sizeof(CM_INDEX_ENTRY) == 60);
static_assert(offsetof(CM_INDEX_ENTRY, change) == 44);
