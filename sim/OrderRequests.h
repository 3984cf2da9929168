// The host's reading and writing of the order and trade records of the
// interactive link: the 316-byte order record (entries, modifications,
// cancellations, mass cancellation, and every order confirmation), the
// 480-byte spread order record, the 234-byte trade modification record, the
// 296-byte trade confirmation and the small inquiries. Field by field at
// their offsets: numbers big-endian, the order flags words least significant
// byte first, 8-byte references as one big-endian value, texts blank-filled.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/Wire.h"

namespace hostsim {

enum : uint16_t {
    kTcOrderEntry = 2000,
    kTcOrderEntryST = 2020,
    kTcOrderEntrySL = 2080,
    kTcOrderEntryNT = 2006,
    kTcOrderEntryOL = 2010,
    kTcAuctionEntry = 2004,
    kTcOrderModify = 2040,
    kTcOrderCancel = 2070,
    kTcMassCancel = 2060,
    kTcOrderConfirm = 2073,
    kTcModifyConfirm = 2074,
    kTcCancelConfirm = 2075,
    kTcAuctionCancelled = 2077,
    kTcModifyRejected = 2042,
    kTcCancelRejected = 2072,
    kTcQuickCancelRejected = 2231,
    kTcSystemCancel = 9002,
    kTcTrigger = 2212,
    kTcTrade = 2222,
    kTcTradeCancelled = 2282,
    kTcTradeCancelRejected = 2286,
    kTcTradeModified = 2287,
    kTcTradeModifyRejected = 2288,
    kTcSpreadEntry = 2100,
    kTcTwoLegEntry = 2102,
    kTcThreeLegEntry = 2104,
    kTcSpreadCancel = 2106,
    kTcSpreadModify = 2118,
    kTcSpreadConfirm = 2124,   // 2125 two legs, 2126 three legs
    kTcSpreadCancelled = 2130, // 2131, 2132
    kTcSpreadModified = 2136,  // 2137, 2138
    kTcSpreadRejected = 2154,  // 2155, 2156
    kTcTradeCancelReq = 5440,
    kTcTradeModifyReq = 5445,
    kTcTradeCancelAsked = 5442,  // as from the counterparty
    kTcTradeModifyAsked = 5447,
    kTcTradeCancelDone = 5561,
    kTcTradeModifyDone = 5566,
    kTcTradeInquiry = 1700,
    kTcSpreadInquiry = 1710,
    kTcOrderInquiry = 1720,
    kTcModifyDelivered = 1723,  // an order with legs delivered for modification
    kTcCancelDelivered = 1725,  // ... for cancellation
    kTcCancelCount = 1730,
    kTcAuctionInquiry = 1740,
    kTcOutage = 5294,
    kTcCollateral = 5719,
};

constexpr size_t kOrderRecordSize = 316;
constexpr size_t kSpreadRecordSize = 480;
constexpr size_t kTradeModSize = 234;
constexpr size_t kTradeConfirmSize = 296;
constexpr size_t kTradeInquirySize = 54;
constexpr size_t kOrderInquirySize = 58;
constexpr size_t kCancelCountSize = 106;
constexpr size_t kAuctionInquirySize = 44;

// Order flags (offset 164, least significant byte first).
enum : uint16_t {
    kFlagAllOrNone = 0x0001,
    kFlagIoc = 0x0002,
    kFlagGtc = 0x0004,
    kFlagDay = 0x0008,
    kFlagMarketIfTouched = 0x0010,
    kFlagStopLoss = 0x0020,
    kFlagMarket = 0x0040,
    kFlagAto = 0x0080,
    kFlagMark100 = 0x0100,
    kFlagModify = 0x1000,
    kFlagMinimumFill = 0x8000,
};

// The 316-byte order record.
struct OrderFields {
    uint16_t code = 0, error = 0, length = 0;
    std::string initials;  // 8, 2
    uint8_t auctionKind = 0;
    int16_t competitorPeriod = 0, solicitorPeriod = 0;
    uint8_t byLetter = 0;  // 46: 'C' by the exchange
    int16_t reason = 0;
    int32_t token = 0;
    std::string instrument, symbol;  // 6, 10
    int32_t expiry = 0, strike = 0;
    std::string optionType;  // 2
    int16_t caLevel = 0;
    std::string counterparty;  // 5
    uint8_t auctionMark = 0;
    int16_t priceKind = 0;
    double orderNumber = 0;
    std::string account;  // 10
    int16_t book = 0, side = 0;
    int32_t disclosed = 0, disclosedRemaining = 0, remaining = 0, quantity = 0, traded = 0;
    int32_t price = 0, trigger = 0, goodTill = 0, entryTime = 0, minFill = 0, lastTime = 0;
    uint16_t flags = 0;
    int16_t branch = 0;
    int32_t user = 0;
    std::string broker, remarks;  // 5, 24
    uint8_t openClose = 0;
    std::string participant;  // 12
    int16_t proClient = 0, settlement = 0;
    uint8_t addFlags = 0, fixedMark = 0;
    int32_t localSequence = 0;
    std::string pan;  // 10
    int32_t algoId = 0;
    int16_t algoCategory = 0;
    uint64_t reference = 0;
};

// One 80-byte leg block of the spread record.
struct LegFields {
    int32_t token = 0;
    std::string instrument, symbol;
    int32_t expiry = 0, strike = 0;
    std::string optionType;
    int16_t caLevel = 0, priceKind = 0, side = 0;
    int32_t disclosed = 0, disclosedRemaining = 0, remaining = 0, quantity = 0, traded = 0;
    int32_t price = 0, trigger = 0, minFill = 0;
    uint16_t flags = 0;
    uint8_t openClose = 0, addFlags = 0, fixedMark = 0;
};

// The 480-byte spread, two-leg and three-leg record: the first leg and the
// order in the 316-byte part, the price difference, legs 2 and 3.
struct SpreadFields {
    OrderFields first;
    int32_t priceDifference = 0;
    LegFields legs[2];
};

// The 234-byte trade modification record (5440, 5445 and their answers).
// The bulk form carries a token at 40 and "BT" at 8.
struct TradeModFields {
    uint16_t code = 0, error = 0, length = 0;
    std::string initials;  // "BT" in the bulk form
    int32_t bulkToken = 0;
    std::string instrument, symbol;
    int32_t expiry = 0, strike = 0;
    std::string optionType;
    int32_t fillNumber = 0, quantity = 0, price = 0;
    uint8_t marketType = 0, buyOpenClose = 0;
    int32_t newQuantity = 0;
    std::string buyBroker, sellBroker;
    int32_t user = 0;
    uint8_t requestingSide = 0, sellOpenClose = 0;
    std::string buyAccount, sellAccount, buyParticipant, sellParticipant;
    uint8_t buyCover = 0, sellCover = 0;
    std::string buyPan, sellPan;
};

// The 296-byte trade confirmation (2222, 2282, 2286-2288, and the trigger
// notice 2212).
struct TradeFields {
    uint16_t code = 0, error = 0;
    double orderNumber = 0;
    std::string broker;
    uint8_t byLetter = 0;  // 53
    int32_t user = 0;
    std::string account;
    int16_t side = 0;
    int32_t volume = 0, disclosed = 0, remaining = 0, disclosedRemaining = 0, orderPrice = 0;
    uint16_t flags = 0;
    int32_t fillNumber = 0, fillQuantity = 0, fillPrice = 0, traded = 0;
    std::string marker;  // 112, 2
    int32_t activityTime = 0;
    int32_t token = 0;
    std::string instrument, symbol;
    int32_t expiry = 0, strike = 0;
    std::string optionType;
    int16_t caLevel = 0;
    uint8_t openClose = 0, previousOpenClose = 0, bookDigit = 0;
    int32_t newQuantity = 0;
    std::string previousAccount, participant, previousParticipant, pan, previousPan;
    uint64_t reference = 0;  // 236
};

// The inquiries: 1700 (trade), 1710/1720 (order), 1730 (cancel count),
// 1740 (auction).
struct InquiryFields {
    uint16_t code = 0;
    int16_t userType = 0;
    std::string broker;
    int16_t branch = 0;
    int32_t fillNumber = 0;  // 1700
    double orderNumber = 0;  // 1710, 1720
    int16_t auctionNumber = 0, auctionKind = 0;  // 1740
    // 1730's filter
    int32_t token = 0;
    std::string instrument, symbol, optionType, account;
    int32_t expiry = 0, strike = 0;
    int16_t caLevel = 0;
    uint8_t sideFilter = 0, openCloseFilter = 0;
    int16_t book = 0, triggerMark = 0, proClient = 0;
    int32_t user = 0;
};

void DecodeOrder(const Bytes& m, OrderFields& o);
// A complete 316-byte message in the layout (header code, error, length).
Bytes EncodeOrder(const OrderFields& o);
void DecodeSpread(const Bytes& m, SpreadFields& s);
Bytes EncodeSpread(const SpreadFields& s);
void DecodeTradeMod(const Bytes& m, TradeModFields& t);
Bytes EncodeTradeMod(const TradeModFields& t);
void DecodeTrade(const Bytes& m, TradeFields& t);
Bytes EncodeTrade(const TradeFields& t);
void DecodeInquiry(const Bytes& m, InquiryFields& q);

// The order flags word as it lies in the record (low byte first).
uint16_t GetFlagsLE(const Bytes& m, size_t off);
void PutFlagsLE(Bytes& m, size_t off, uint16_t v);

// The layout length of a request code (0 when the code is no request of
// the order and trade side).
size_t RequestLayoutSize(uint16_t code);
// The inquiries of the market's depth the host answers (1000, 1010, 1020,
// 1680-1688) and the length of each; 0 for any other code.
size_t InquiryLayoutSize(uint16_t code);
bool IsOrderSideRequest(uint16_t code);

using NameValues = std::vector<std::pair<std::string, std::string>>;
// The decoded fields of a request as name=value pairs, for `last-request`.
NameValues DescribeRequest(const Bytes& m);

// What is wrong with a request's layout: its length field against its bytes
// and its layout, a NUL in a blank-filled text, a local sequence number not
// above `previousSequence` (0 = none yet). Empty when nothing is.
std::vector<std::string> LayoutFaults(const Bytes& m, int32_t previousSequence);

}  // namespace hostsim
