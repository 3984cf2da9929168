// The kinds the order and trade records carry as numbers: the exchange's
// order books, the status of an order or fill row, the row kind of the local
// order journal, the order window's validities, the spread order kinds and a
// contract's market status words. The host's messages, the local records and
// the order window's request share these values.
#pragma once

#include <cstdint>

// Books (book_type).
namespace book {

inline constexpr int16_t kRegularLot = 1;
inline constexpr int16_t kSpecialTerms = 2;
inline constexpr int16_t kStopLoss = 3;
inline constexpr int16_t kNegotiated = 4;
inline constexpr int16_t kOddLot = 5;
inline constexpr int16_t kRetailDebt = 6;
inline constexpr int16_t kAuction = 7;
// The books of the normal market run from the regular lot to the negotiated.
inline constexpr int16_t kLastNormalMarket = kNegotiated;
inline bool IsNormalMarket(int bookType) { return bookType >= kRegularLot && bookType <= kLastNormalMarket; }
inline constexpr int16_t kAllBooks = 8;   // the order window's "ALL"
inline constexpr int16_t kAllMarkets = 9;  // every book, in selections
inline constexpr int16_t kMarketIfTouched = 10;

}  // namespace book

// The event of an order or fill row (status).
namespace orderstatus {

inline constexpr int16_t kNone = 0;  // not yet known: the host's answer is awaited
// Order rows.
inline constexpr int16_t kEntered = 1;
inline constexpr int16_t kModified = 2;
inline constexpr int16_t kPartlyTraded = 3;
inline constexpr int16_t kFullyTraded = 4;
inline constexpr int16_t kCancelled = 5;
inline constexpr int16_t kRejected = 6;
inline constexpr int16_t kModifyRejected = 7;
inline constexpr int16_t kCancelRejected = 8;
// Fill rows.
inline constexpr int16_t kTraded = 11;
inline constexpr int16_t kFillModified = 12;
inline constexpr int16_t kFillCancelled = 13;
inline constexpr int16_t kFillOther = 14;  // written by no handler of the terminal
inline constexpr int16_t kFillModifyRejected = 15;
inline constexpr int16_t kFillCancelRejected = 16;
inline constexpr int16_t kGiveUpApproved = 17;
inline constexpr int16_t kGiveUpRejected = 18;

// An order is outstanding while its current version is entered, modified
// or partly traded.
inline bool IsOutstanding(int status) { return status >= kEntered && status <= kPartlyTraded; }

}  // namespace orderstatus

// The rows of the local order journal (row_kind).
namespace rowkind {

inline constexpr int16_t kSuperseded = 0;  // an earlier version of the order
inline constexpr int16_t kCurrent = 1;     // the order's current version
inline constexpr int16_t kFill = 2;        // one trade of the order

}  // namespace rowkind

// The order window's validities (ORDER_INFO::validity).
namespace validity {

inline constexpr int16_t kDay = 1;
inline constexpr int16_t kImmediateOrCancel = 2;
inline constexpr int16_t kGoodTillCancelled = 3;
inline constexpr int16_t kGoodTillDate = 4;
inline constexpr int16_t kGoodTillDays = 5;

}  // namespace validity

// The spread order record's kinds (order_kind).
namespace spreadkind {

inline constexpr int16_t kSpread = 1;  // with a price difference
inline constexpr int16_t kTwoLeg = 2;
inline constexpr int16_t kThreeLeg = 3;

}  // namespace spreadkind

// A contract's market status word in one market type.
namespace marketstatus {

inline constexpr int16_t kPreOpen = 1;
inline constexpr int16_t kOpen = 2;
inline constexpr int16_t kSuspended = 3;
inline constexpr int16_t kPostClose = 4;

}  // namespace marketstatus
