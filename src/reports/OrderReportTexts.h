// The texts the order and trade report layouts print: string-table texts
// that other windows own (the terms and durations of an order, the price
// words) named here, and the layouts' own fixed words.
#pragma once

namespace order_report {
// Held by the string table for the order status and inquiry windows.
constexpr int kTextAllOrNone = 61581;      // "AON"
constexpr int kTextMinimumFill = 61583;    // "MF"
constexpr int kTextAtTheOpen = 61571;      // "ATO"
constexpr int kTextAtTheAuction = 61572;   // "ATA"
constexpr int kTextMarketPrice = 65046;    // "MKT"
constexpr int kTextGoodTillCancelled = 61576;  // "GTC"
constexpr int kTextDay = 61613;            // "DAY"
constexpr int kTextImmediate = 61577;      // "IOC"

constexpr const char* kOpenText = "OPEN";
constexpr const char* kCloseText = "CLOSE";
constexpr const char* kNeither = "NONE";
constexpr const char* kCovered = "COVERED";
constexpr const char* kUncovered = "UNCOVERED";
constexpr const char* kByExchangeText = "BY EXCHANGE";
// The price text the "ATA" rule looks for; this market's prices have seven decimals.
constexpr const char* kZeroPrice = "0.00";
}  // namespace order_report
