// The fixed layouts of the host reports: the report request, the fields of a
// report record the frame reads, the report types with their titles and
// numbers, and the request-file images of both markets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/TransactionCodes.h"

// ---- The report request 1900 (278 bytes; header in machine order, the
// transport converts it) -----------------------------------------------------
#pragma pack(push, 1)
struct REPORT_REQUEST {
    uint8_t header[40];      // code at 10, length at 38
    uint8_t userId[4];       // big-endian
    uint8_t reserved1[8];
    char password[8];        // blank-filled
    uint8_t reserved2[46];
    char memberId[5];        // blank-filled
    uint8_t reserved3[73];
    char localAddress[14];   // blank-filled
    uint8_t reserved4[80];
};
#pragma pack(pop)
static_assert(sizeof(REPORT_REQUEST) == 278);
static_assert(offsetof(REPORT_REQUEST, userId) == 40);
static_assert(offsetof(REPORT_REQUEST, password) == 52);
static_assert(offsetof(REPORT_REQUEST, memberId) == 106);
static_assert(offsetof(REPORT_REQUEST, localAddress) == 184);

// ---- What the frame reads of a report record ---------------------------
namespace report_record {
constexpr size_t kKindAt = 40;          // 'H' header, 'T' trailer, 'D', 'Q', 'R' between
constexpr size_t kTrailerCountAt = 42;  // 32-bit big-endian, header and trailer counted
constexpr size_t kHeaderTimeAt = 42;    // the report's date and time (exchange time)
constexpr size_t kUserTypeAt = 46;      // 16-bit big-endian in a header
constexpr size_t kMemberAt = 48;        // 5 characters
constexpr size_t kMemberLength = 5;
constexpr size_t kOutageStateAt = 42;   // 16-bit big-endian in 5294
constexpr size_t kUserIdAt = 78;        // 32-bit big-endian
// The shortest record the window reads (its kind byte).
constexpr size_t kMinimumLength = 41;
// A trailer carries its count and the fields up to the member id.
constexpr size_t kMinimumTrailer = 46;
constexpr char kHeader = 'H';
constexpr char kTrailer = 'T';
}  // namespace report_record

// The replies to 1900 the logon view reads, per market.
constexpr size_t kReportReplyLength[2] = {210, 278};

// ---- Report types: the index of the report-path table ---------------------
enum ReportType : int {
    kTypeOpenOrders = 0,
    kTypeOrderLog = 1,
    kTypeTradesToday = 2,
    kTypeMarketStatistics = 3,
    kTypeMarketIndex = 4,
    kTypeSpreadOrderLog = 5,
    kTypeSpreadTradesToday = 6,
    kTypeSpreadMarketStatistics = 7,
    kReportTypeCount = 8,
};

// The interactive reports, each with a received and a finished flag.
enum InteractiveReport : int {
    kReportOpenOrders = 0,
    kReportOrderLog = 1,
    kReportTradesToday = 2,
    kReportSpreadOrderLog = 3,
    kReportSpreadTradesToday = 4,
    kInteractiveReportCount = 5,
};

// The complete flags, in the order the report object keeps them.
enum CompleteFlag : int {
    kCompleteOpenOrders = 0,
    kCompleteTradesToday = 1,
    kCompleteOrderLog = 2,
    kCompleteSpreadOrderLog = 3,
    kCompleteSpreadTradesToday = 4,
    kCompleteFlagCount = 5,
};

struct REPORT_TYPE_INFO {
    ReportType type;
    int16_t code;            // the host code (1833 also comes as 1062)
    const char* printTitle;  // the title of the printed document
    int dialogNumber;        // the box of the download status dialog; 0 none
    const char* twinExtension;  // the reprint copy's extension; null none
    int interactive;         // InteractiveReport, or -1 for a broadcast report
    int complete;            // CompleteFlag, or -1
    bool marketOneOnly;
};

inline constexpr REPORT_TYPE_INFO kReportTypes[kReportTypeCount] = {
    {kTypeOpenOrders, TC_REPORT_OPEN_ORDERS, "OPEN ORDERS REPORT", 1, "A01", kReportOpenOrders, kCompleteOpenOrders,
     false},
    {kTypeOrderLog, TC_REPORT_ORDER_LOG, "ORDER LOG REPORT", 2, "A02", kReportOrderLog, kCompleteOrderLog, false},
    {kTypeTradesToday, TC_REPORT_TRADES_TODAY, "TRADES DONE TODAY REPORT", 3, "A03", kReportTradesToday,
     kCompleteTradesToday, false},
    {kTypeMarketStatistics, TC_BHAV_SECURITY, "MARKET STATISTICS REPORT", 0, nullptr, -1, -1, false},
    {kTypeMarketIndex, TC_BHAV_INDEX, "MARKET INDEX REPORT", 0, nullptr, -1, -1, false},
    {kTypeSpreadOrderLog, TC_REPORT_SPREAD_ORDER_LOG, "SPREAD ORDER LOG REPORT", 4, "A06", kReportSpreadOrderLog,
     kCompleteSpreadOrderLog, true},
    {kTypeSpreadTradesToday, TC_REPORT_SPREAD_TRADES_TODAY, "SPREAD TRADES DONE TODAY REPORT", 5, "A07",
     kReportSpreadTradesToday, kCompleteSpreadTradesToday, true},
    {kTypeSpreadMarketStatistics, TC_BHAV_SPREAD, "SPRD MARKET STATISTICS REPORT", 0, nullptr, -1, -1, false},
};
static_assert(kReportTypes[kTypeSpreadMarketStatistics].type == kTypeSpreadMarketStatistics);

// The report type of an interactive report code; -1 for any other code.
inline int InteractiveTypeOfCode(int16_t code) {
    for (const REPORT_TYPE_INFO& t : kReportTypes)
        if (t.interactive >= 0 && t.code == code) return t.type;
    return -1;
}

// ---- Request files ------------------------------------------------------
constexpr int kRrqSlots = 30;
constexpr int kRrqTitleLength = 12;

#pragma pack(push, 1)
struct CM_RRQ_ENTRY {
    uint8_t reserved0;
    uint8_t reportNumber;
    uint8_t reserved1[3];
    char copies;
    uint8_t reserved2[17];
    char title[kRrqTitleLength];  // not terminated when 12 long
    uint8_t reserved3[9];
    int32_t lastGenerated;        // exchange time; 0 never
    int32_t flag;
};
struct FO_RRQ_ENTRY {
    uint8_t reserved0;
    uint8_t reportNumber;
    uint8_t reserved1[3];
    char copies;
    uint8_t reserved2[36];
    char title[kRrqTitleLength];
    uint8_t reserved3[10];
    int32_t lastGenerated;
    int32_t flag;
};
template <typename Entry>
struct RRQ_FILE_OF {
    int16_t count;
    int16_t zero;
    Entry entries[kRrqSlots];
};
using CM_RRQ_FILE = RRQ_FILE_OF<CM_RRQ_ENTRY>;
using FO_RRQ_FILE = RRQ_FILE_OF<FO_RRQ_ENTRY>;
#pragma pack(pop)
static_assert(sizeof(CM_RRQ_ENTRY) == 52);
static_assert(offsetof(CM_RRQ_ENTRY, copies) == 5);
static_assert(offsetof(CM_RRQ_ENTRY, title) == 23);
static_assert(offsetof(CM_RRQ_ENTRY, lastGenerated) == 44);
static_assert(offsetof(CM_RRQ_ENTRY, flag) == 48);
static_assert(sizeof(FO_RRQ_ENTRY) == 72);
static_assert(offsetof(FO_RRQ_ENTRY, title) == 42);
static_assert(offsetof(FO_RRQ_ENTRY, lastGenerated) == 64);
static_assert(offsetof(FO_RRQ_ENTRY, flag) == 68);
static_assert(sizeof(CM_RRQ_FILE) == 1564);
static_assert(sizeof(FO_RRQ_FILE) == 2164);
