// Transaction codes and header offsets of the host messages the simulator speaks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hostsim {

// Unscoped, so the codes pass straight to functions that take a uint16_t. A reply is not always
// its request plus one: 7300 has no 7301 here. Other codes are defined beside their builders, such
// as 1091 and 1833, and the compiler accepts duplicates, so look there too before adding one.
enum : uint16_t {
    kTcLogonReq = 2300,
    kTcLogonReply = 2301,
    kTcDealerLogonReq = 2310,
    kTcDealerLogonReply = 2311,
    kTcSystemStatusReq = 1600,
    kTcSystemStatusReply = 1601,
    kTcSystemInfoReq = 1110,
    kTcSystemInfoReply = 1111,
    kTcLdbUpdateReq = 7300,
    kTcLdbUpdateWrapper = 7304,
    kTcContractUpdate = 7305,
    kTcParticipantUpdate = 7306,
    kTcLdbUpdateHeader = 7307,
    kTcLdbUpdateTrailer = 7308,
    kTcSpreadUpdate = 7309,
    kTcSecurityStatusUpdate = 7320,
    kTcInstrumentUpdate = 7324,
    kTcAssetUpdate = 7325,
    kTcIndexMapUpdate = 7326,
    kTcHolidayReq = 5326,
    kTcHolidayReply = 5327,
    kTcUserLimitsReq = 5133,
    kTcUserLimitsReply = 5134,
    kTcMsgDownloadReq = 7000,
    kTcMsgDownloadStart = 7011,
    kTcMsgDownloadData = 7021,
    kTcMsgDownloadEnd = 7031,
    kTcQuoteRequest = 1130,
    kTcQuoteReply = 1131,
    kTcNetPositionReq = 1771,
    kTcActivityLogReq = 1050,
    kTcActiveSecReq = 1070,
    kTcSpreadDepthReq = 1022,
    kTcSpreadDepthReply = 1023,
    kTcSpreadOrdersReq = 1240,
    kTcSpreadOrdersReply = 1241,
    kTcPortfolios = 1776,
    kTcInvitation = 15000,
    kTcCompressed = 7777,
    kTcGeneralMessage = 6501,
    kTcMarketOpen = 6511,
    kTcMarketClose = 6521,
    kTcMarketPostClose = 6522,
    kTcMarketPreOpen = 6531,
    kTcContractText = 6581,
    kTcContractUpdateAlt = 7340,
    kTcSpreadUpdateAlt = 7341,
    kTcReportRequest = 1900,
    kTcReportReply = 1901,
    kTcReportDealerReq = 1870,
    kTcReportOpenOrders = 1821,
    kTcReportOrderLog = 1824,
    kTcReportTrades = 1827,
    kTcReportSpreadOrderLog = 1992,
    kTcReportSpreadTrades = 1993,
    kTcMarketByOrder = 7200,
    kTcMultiQuote = 7201,
    kTcOpenInterest = 7202,
    kTcUnderlyingOpenInterest = 7130,
    kTcSpreadMarketByPrice = 7211,
    kTcMarketPicture = 7208,
    kTcAssetPrice = 7213,
    kTcOtcMarketByPrice = 7214,
    // These two need `broadcast` set in BuildStandardAggregate; the code alone does not select the
    // shorter layout.
    kTcStdCumQtyBroadcast = 7215,
    kTcStdCumValueBroadcast = 7216,
};

// Error codes the host answers with.
enum : uint16_t {
    kErrInvalidUser = 16001,
    kErrSystem = 16003,
    kErrShortReply = 16004,
    kErrPasswordExpired = 16053,
};

// HOST_MSG_HEADER offsets (40 bytes, big-endian fields).
enum : size_t {
    kHdrTime = 4,
    kHdrMark = 8,
    kHdrCode = 10,
    kHdrError = 12,
    kHdrSendTime = 14,
    kHdrSequence = 22,  // 8 bytes, one big-endian 64-bit number
    kHdrStreamText = 30,
    kHdrStream = 37,
    kHdrLength = 38,
    // A size rather than a field offset: message bodies start here, which is why the builders
    // write their first field at 40.
    kHeaderSize = 40,
};

constexpr size_t kMaxMessage = 1001;       // largest message the gateway frames
constexpr size_t kMaxDatagram = 1024;      // largest broadcast datagram
// Six spread rows in a bhav copy fill this exactly: 44 + 6 x 78 = 512.
constexpr size_t kMaxX25Message = 512;     // largest message of an interactive X.25 call
constexpr size_t kFrameOverhead = 22;      // length, sequence and digest
constexpr size_t kLogonPlainLength = 278;  // plain 2300/2301/2311
constexpr size_t kShortReplyPlainLength = 182;
// Must stay divisible by 100 for the hundredths arithmetic, and MidPrice has the exponent 7
// written into its loop, so change them together. An int32_t price in these units ends at
// 214.7483647. The 64-bit type widens products it enters.
constexpr int64_t kHostUnits = 10000000;   // prices are sent times 10^7

}  // namespace hostsim
