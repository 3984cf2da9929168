// Host transaction codes of the connection, logon and message subsystems,
// each defined once. The codes that the host and the terminal exchange are
// 16-bit signed values at header offset 10.
#pragma once

#include <cstdint>

// Link control.
constexpr int16_t TC_COMPRESSED = 7777;   // a block of LZO-compressed host messages
constexpr int16_t TC_INVITATION = 15000;  // the host's send allowance (bytes 40-41)

// Logon.
constexpr int16_t TC_LOGON_REQ = 2300;
constexpr int16_t TC_LOGON_REPLY = 2301;
constexpr int16_t TC_DEALER_LOGON_REQ = 2310;
constexpr int16_t TC_DEALER_LOGON_REPLY = 2311;
constexpr int16_t TC_REPORT_DEALER_LOGON_REQ = 1870;  // the dealer logon on the report connection
constexpr int16_t TC_SYSTEM_STATUS_REQ = 1600;
constexpr int16_t TC_SYSTEM_STATUS_REPLY = 1601;
constexpr int16_t TC_SYSTEM_INFO_REQ = 1110;
constexpr int16_t TC_SYSTEM_INFO_REPLY = 1111;
constexpr int16_t TC_HOLIDAY_LIST_REQ = 5326;
constexpr int16_t TC_HOLIDAY_LIST_REPLY = 5327;
constexpr int16_t TC_USER_LIMITS_REQ = 5133;
constexpr int16_t TC_USER_LIMITS_REPLY = 5134;
constexpr int16_t TC_SYSTEM_INFO_BCAST = 7203;
constexpr int16_t TC_SYSTEM_STATUS_BCAST = 7206;
constexpr int16_t TC_SYSTEM_STATUS_UPDATE = 7321;

// The local-database update after the system reply: request, header,
// wrapper of each update message, trailer, and the update messages.
constexpr int16_t TC_LDB_UPDATE_REQ = 7300;
constexpr int16_t TC_LDB_UPDATE_WRAPPER = 7304;
constexpr int16_t TC_LDB_UPDATE_HEADER = 7307;
constexpr int16_t TC_LDB_UPDATE_TRAILER = 7308;
constexpr int16_t TC_CONTRACT_UPDATE = 7305;
constexpr int16_t TC_CONTRACT_UPDATE_2 = 7340;
constexpr int16_t TC_PARTICIPANT_UPDATE = 7306;
constexpr int16_t TC_SPD_CONTRACT_UPDATE = 7309;
constexpr int16_t TC_SPD_CONTRACT_UPDATE_2 = 7341;
constexpr int16_t TC_SECURITY_STATUS_UPDATE = 7320;
constexpr int16_t TC_INSTRUMENT_UPDATE = 7324;
constexpr int16_t TC_ASSET_UPDATE = 7325;
constexpr int16_t TC_INDEX_MAP_UPDATE = 7326;

// Message download after logon.
constexpr int16_t TC_MSG_DOWNLOAD_REQ = 7000;
constexpr int16_t TC_MSG_DOWNLOAD_START = 7011;
constexpr int16_t TC_MSG_DOWNLOAD_DATA = 7021;
constexpr int16_t TC_MSG_DOWNLOAD_END = 7031;

// Order and trade requests of the currency-derivatives market. The reply to
// each carries the request's code plus one.
constexpr int16_t TC_ORDER_ENTRY_RL = 2000;
constexpr int16_t TC_ORDER_ENTRY_ST = 2020;
constexpr int16_t TC_ORDER_ENTRY_SL = 2080;  // stop loss and market-if-touched
constexpr int16_t TC_ORDER_ENTRY_NT = 2006;
constexpr int16_t TC_ORDER_ENTRY_OL = 2010;
constexpr int16_t TC_ORDER_ENTRY_AU = 2004;
constexpr int16_t TC_ORDER_MODIFY = 2040;
constexpr int16_t TC_ORDER_CANCEL = 2070;
constexpr int16_t TC_MASS_CANCEL = 2060;
constexpr int16_t TC_SPREAD_ENTRY = 2100;
constexpr int16_t TC_TWO_LEG_ENTRY = 2102;
constexpr int16_t TC_THREE_LEG_ENTRY = 2104;
constexpr int16_t TC_SPREAD_CANCEL = 2106;
constexpr int16_t TC_SPREAD_MODIFY = 2118;
constexpr int16_t TC_TRADE_CONFIRMATION = 2222;
// The outcomes of a stored trade, in the trade confirmation's layout.
constexpr int16_t TC_TRADE_CANCELLED = 2282;
constexpr int16_t TC_TRADE_CANCEL_REJECTED = 2286;
constexpr int16_t TC_TRADE_MODIFIED = 2287;
constexpr int16_t TC_TRADE_MODIFY_REJECTED = 2288;
constexpr int16_t TC_TRADE_CANCEL = 5440;
constexpr int16_t TC_TRADE_MODIFY = 5445;
constexpr int16_t TC_TRADE_INQUIRY = 1700;
constexpr int16_t TC_SPREAD_INQUIRY = 1710;
constexpr int16_t TC_ORDER_INQUIRY = 1720;
constexpr int16_t TC_CANCEL_COUNT_INQUIRY = 1730;
constexpr int16_t TC_AUCTION_INQUIRY = 1740;
constexpr int16_t TC_AUCTION_INQUIRY_REPLY = 1741;  // the auction's contract and terms
