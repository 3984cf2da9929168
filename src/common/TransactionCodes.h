// The host transaction codes the terminal sends and handles, the host error
// numbers it tells apart, and the fixed length of each code's layout, each
// defined once. The codes that the host and the terminal exchange are 16-bit
// signed values at header offset 10.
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

// Host reports: the interactive reports of a report connection and the
// broadcast bhav copies.
constexpr int16_t TC_REPORT_REQ = 1900;
constexpr int16_t TC_REPORT_REPLY = 1901;
constexpr int16_t TC_REPORT_OPEN_ORDERS = 1821;
constexpr int16_t TC_REPORT_ORDER_LOG = 1824;
constexpr int16_t TC_REPORT_TRADES_TODAY = 1827;
constexpr int16_t TC_REPORT_SPREAD_ORDER_LOG = 1992;
constexpr int16_t TC_REPORT_SPREAD_TRADES_TODAY = 1993;
constexpr int16_t TC_BHAV_INTERIM = 1062;
constexpr int16_t TC_BHAV_SECURITY = 1833;
constexpr int16_t TC_BHAV_INDEX = 1836;
constexpr int16_t TC_BHAV_INDUSTRY_INDEX = 1837;
constexpr int16_t TC_BHAV_SECTOR_INDEX = 1838;
constexpr int16_t TC_BHAV_SUBSECTOR_INDEX = 1839;
constexpr int16_t TC_BHAV_SPREAD = 1862;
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

// Replies to the depth inquiries that the contract-selection window awaits
// (the market inquiry, market by order and market by price tasks' requests
// are the code less one); the contract token is at offset 40.
constexpr int16_t TC_MKT_INQUIRY_REPLY = 1001;
constexpr int16_t TC_MBO_INQUIRY_REPLY = 1011;
constexpr int16_t TC_MBP_INQUIRY_REPLY = 1021;
constexpr int16_t TC_MKT_INQUIRY_REQ = 1000;  // 46 bytes: token, market type number
constexpr int16_t TC_MBO_INQUIRY_REQ = 1010;  // 48 bytes: token, book type, auction number
constexpr int16_t TC_MBP_INQUIRY_REQ = 1020;  // 48 bytes: token, book type, auction number

// One order's status and trades (order status window).
constexpr int16_t TC_ORDER_STATUS_REQ = 1030;    // 70 bytes
constexpr int16_t TC_ORDER_STATUS_REPLY = 1031;
// The spread depth of one combination.
constexpr int16_t TC_SPD_MBP_REQ = 1022;         // 112 bytes: two legs
constexpr int16_t TC_SPD_MBP_REPLY = 1023;
// The spread outstanding orders of a user.
constexpr int16_t TC_SPD_OUT_ORD_INQ = 1240;     // 78 bytes
constexpr int16_t TC_SPD_OUT_ORD_INQ_REPLY = 1241;
// Market by aggregate inquiries (each reply is the request's code plus one).
constexpr int16_t TC_MBA_STD_CUM_QTY_REQ = 1680;
constexpr int16_t TC_MBA_STD_CUM_QTY_REPLY = 1681;
constexpr int16_t TC_MBA_STD_CUM_VALUE_REQ = 1682;
constexpr int16_t TC_MBA_STD_CUM_VALUE_REPLY = 1683;
constexpr int16_t TC_MBA_USER_CUM_QTY_REQ = 1684;
constexpr int16_t TC_MBA_USER_CUM_QTY_REPLY = 1685;
constexpr int16_t TC_MBA_USER_CUM_VALUE_REQ = 1686;
constexpr int16_t TC_MBA_USER_CUM_VALUE_REPLY = 1687;
constexpr int16_t TC_MBA_USER_WAP_REQ = 1688;
constexpr int16_t TC_MBA_USER_WAP_REPLY = 1689;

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

// Order entry replies that carry the order record back (the request's code
// plus one), and the order family the formatter writes lines for.
constexpr int16_t TC_ORDER_ENTRY_RL_REPLY = 2001;
constexpr int16_t TC_ORDER_MSG_2003 = 2003;
constexpr int16_t TC_ORDER_ENTRY_AU_REPLY = 2005;
constexpr int16_t TC_ORDER_ENTRY_NT_REPLY = 2007;
constexpr int16_t TC_NT_ORDER_TO_REGULAR_LOT = 2008;  // a negotiated order sent to the regular lot
constexpr int16_t TC_NT_ORDER_NOTICE = 2009;
constexpr int16_t TC_ORDER_ENTRY_OL_REPLY = 2011;
constexpr int16_t TC_ORDER_RECORD_UPDATE = 2012;  // no line: the stored order's update
constexpr int16_t TC_ORDER_ENTRY_ST_REPLY = 2021;
constexpr int16_t TC_ORDER_MSG_2023 = 2023;
constexpr int16_t TC_ORDER_MSG_2025 = 2025;
constexpr int16_t TC_ORDER_MSG_2027 = 2027;
constexpr int16_t TC_ORDER_MSG_2029 = 2029;
constexpr int16_t TC_ORDER_MSG_2031 = 2031;
constexpr int16_t TC_ORDER_MSG_2033 = 2033;
constexpr int16_t TC_ORDER_MSG_2035 = 2035;
constexpr int16_t TC_ORDER_MODIFY_REPLY = 2041;
constexpr int16_t TC_ORDER_MODIFY_REJECTED = 2042;
constexpr int16_t TC_AUCTION_ORDER_MODIFIED = 2044;
constexpr int16_t TC_MASS_CANCEL_REPLY = 2061;
constexpr int16_t TC_ORDER_CANCEL_REPLY = 2071;
constexpr int16_t TC_ORDER_CANCEL_REJECTED = 2072;
constexpr int16_t TC_ORDER_CONFIRMED = 2073;  // of a new order
constexpr int16_t TC_ORDER_MODIFY_CONFIRMED = 2074;
constexpr int16_t TC_ORDER_CANCEL_CONFIRMED = 2075;
constexpr int16_t TC_NT_REQUEST_REJECTED = 2076;
constexpr int16_t TC_AUCTION_ORDER_MSG_2077 = 2077;
constexpr int16_t TC_AUCTION_ORDER_MSG_2078 = 2078;
constexpr int16_t TC_ORDER_ENTRY_SL_REPLY = 2081;
constexpr int16_t TC_ORDER_MSG_2162 = 2162;
constexpr int16_t TC_REJECT_LINE_1 = 2170;
constexpr int16_t TC_REJECT_LINE_2 = 2171;
constexpr int16_t TC_NT_REQUEST_APPROVED = 2172;
constexpr int16_t TC_REJECT_LINE_3 = 2173;
constexpr int16_t TC_STOP_TRIGGERED = 2212;  // a stop-loss order triggered
constexpr int16_t TC_ORDER_ERROR = 2231;
constexpr int16_t TC_ORDER_MSG_2292 = 2292;
constexpr int16_t TC_ORDER_SYSTEM_CANCELLED = 9002;

// Spread and multi-leg orders: the replies to entry (2101, 2103, 2105) and
// the family the spread helper writes lines and records for.
constexpr int16_t TC_SPREAD_ENTRY_REPLY = 2101;
constexpr int16_t TC_TWO_LEG_ENTRY_REPLY = 2103;
constexpr int16_t TC_THREE_LEG_ENTRY_REPLY = 2105;
constexpr int16_t TC_SPREAD_MODIFY_REQUESTED = 2119;
constexpr int16_t TC_SPREAD_CONFIRMED = 2124;
constexpr int16_t TC_TWO_LEG_CONFIRMED = 2125;
constexpr int16_t TC_THREE_LEG_CONFIRMED = 2126;
constexpr int16_t TC_SPREAD_ERROR = 2127;
constexpr int16_t TC_TWO_LEG_ERROR = 2128;
constexpr int16_t TC_THREE_LEG_ERROR = 2129;
constexpr int16_t TC_SPREAD_CANCELLED = 2130;
constexpr int16_t TC_TWO_LEG_CANCELLED = 2131;
constexpr int16_t TC_THREE_LEG_CANCELLED = 2132;
constexpr int16_t TC_SPREAD_REQUEST_REJECTED = 2133;
constexpr int16_t TC_TWO_LEG_REQUEST_REJECTED = 2134;
constexpr int16_t TC_THREE_LEG_REQUEST_REJECTED = 2135;
constexpr int16_t TC_SPREAD_MODIFIED = 2136;
constexpr int16_t TC_TWO_LEG_LEG2_ONLY = 2137;
constexpr int16_t TC_THREE_LEG_LEG2_ONLY = 2138;
constexpr int16_t TC_SPREAD_REJECTED = 2154;
constexpr int16_t TC_TWO_LEG_REJECTED = 2155;
constexpr int16_t TC_THREE_LEG_REJECTED = 2156;
constexpr int16_t TC_SPREAD_SYSTEM_CANCELLED = 9004;
constexpr int16_t TC_SPREAD_CONFIRMED_2141 = 2141;  // read as a spread confirmation's first leg

// Trade cancellation and modification: replies and their message lines.
constexpr int16_t TC_TRADE_REPLY_5439 = 5439;
constexpr int16_t TC_TRADE_CANCEL_REPLY = 5441;
constexpr int16_t TC_TRADE_CANCEL_REQUESTED = 5442;
constexpr int16_t TC_TRADE_MODIFY_REPLY = 5446;
constexpr int16_t TC_TRADE_MODIFY_REQUESTED = 5447;
constexpr int16_t TC_TRADE_CANCEL_DONE = 5561;
constexpr int16_t TC_TRADE_MODIFY_DONE = 5566;
constexpr int16_t TC_TRADE_REPLY_5570 = 5570;
constexpr int16_t TC_TRADE_REPLY_5581 = 5581;  // read for nothing but its code
constexpr int16_t TC_TRADE_REPLY_5583 = 5583;

// The exchange-defined portfolios, in packets after the logon's download.
constexpr int16_t TC_EXCH_PORTFOLIOS = 1776;

// Inquiry replies (the request's code plus one).
constexpr int16_t TC_ORDER_INQUIRY_1151_REPLY = 1151;
constexpr int16_t TC_TRADE_INQUIRY_REPLY = 1701;
constexpr int16_t TC_SPREAD_INQUIRY_REPLY = 1711;
constexpr int16_t TC_ORDER_INQUIRY_REPLY = 1721;
constexpr int16_t TC_MULTILEG_INQUIRY_REPLY = 1723;
constexpr int16_t TC_MULTILEG_INQUIRY_REPLY_2 = 1725;
constexpr int16_t TC_CANCEL_COUNT_INQUIRY_REPLY = 1731;
constexpr int16_t TC_OS_INQUIRY = 1040;        // one page of a contract's outstanding orders
constexpr int16_t TC_OS_INQUIRY_REPLY = 1041;  // up to four buy and four sell rows and the totals
constexpr int16_t TC_ACTIVITY_LOG_REQ = 1050;
constexpr int16_t TC_ACTIVITY_LOG_REPLY = 1051;
constexpr int16_t TC_PREV_TRADES_REQ = 1060;        // 90 bytes: one contract's trades, a page of four
constexpr int16_t TC_PREV_TRADES_REPLY = 1061;
constexpr int16_t TC_CONTRACT_STATUS_REQ = 1140;    // 48 bytes: token, market type, auction number
constexpr int16_t TC_CONTRACT_STATUS_REPLY = 1141;
constexpr int16_t TC_SNAP_QUOTE_REQ = 1120;
constexpr int16_t TC_SNAP_QUOTE_REPLY = 1121;
constexpr int16_t TC_AUCTION_INQ_REQ = 1090;
constexpr int16_t TC_AUCTION_INQ_REPLY = 1091;
constexpr int16_t TC_BUY_BACK_REQ = 1300;
constexpr int16_t TC_BUY_BACK_REPLY = 1301;
constexpr int16_t TC_NET_POSITION_REQ = 1771;    // one page of the member's net positions
constexpr int16_t TC_NET_POSITION_REPLY = 1772;  // a count and that many records

// Exercise and position liquidation: replies to entry, modification and
// cancellation, and the host's confirmations.
constexpr int16_t TC_EXPL_ENTRY = 4000;
constexpr int16_t TC_EXPL_ENTRY_REPLY = 4001;
constexpr int16_t TC_EXPL_ENTRY_CONF = 4002;
constexpr int16_t TC_EXPL_MODIFY = 4005;
constexpr int16_t TC_EXPL_MODIFY_REPLY = 4006;
constexpr int16_t TC_EXPL_MODIFY_CONF = 4007;
constexpr int16_t TC_EXPL_CANCEL = 4008;
constexpr int16_t TC_EXPL_CANCEL_REPLY = 4009;
constexpr int16_t TC_EXPL_CANCEL_CONF = 4010;

// Give-up.
constexpr int16_t TC_GIVEUP_APPROVE = 4501;
constexpr int16_t TC_GIVEUP_REPLY = 4502;
constexpr int16_t TC_GIVEUP_REJECT = 4504;
constexpr int16_t TC_GIVEUP_REPLY_2 = 4505;
constexpr int16_t TC_GIVEUP_REPLY_3 = 4506;
constexpr int16_t TC_GIVEUP_REPLY_4 = 4507;
constexpr int16_t TC_GIVEUP_TRADE = 4508;  // a participant's trade, pending give-up
constexpr int16_t TC_GIVEUP_TRADE_APPROVED = 4509;
constexpr int16_t TC_GIVEUP_TRADE_REJECTED = 4510;
constexpr int16_t TC_GIVEUP_FLAG = 4511;
constexpr int16_t TC_GIVEUP_FLAG_2 = 4512;

// Limits, user unlocks and collateral.
constexpr int16_t TC_USER_UNLOCKED = 5428;
constexpr int16_t TC_USER_UNLOCKED_2 = 5483;
constexpr int16_t TC_USER_UNLOCKED_3 = 5484;
constexpr int16_t TC_BRANCH_LIMIT_MSG = 5717;  // the reply to a branch limit setting (5716)
constexpr int16_t TC_COLLATERAL_MSG = 5719;  // the reply to a collateral limit setting (5718)
constexpr int16_t TC_COLL_CODE_LIST_REQ = 5302;
constexpr int16_t TC_COLL_CODE_LIST_REPLY = 5303;
constexpr int16_t TC_COLL_LIMIT_INQ = 5304;
constexpr int16_t TC_COLL_LIMIT_INQ_REPLY = 5305;
constexpr int16_t TC_COLL_LIMIT_SET = 5718;
constexpr int16_t TC_COLL_LIMIT_VIEW_REQ = 5318;
constexpr int16_t TC_COLL_LIMIT_VIEW_REPLY = 5319;
constexpr int16_t TC_USER_LIMIT_MSG = 5731;  // the reply to a user limit setting (5730)
// Order value limits of branches and users.
constexpr int16_t TC_BRANCH_LIST_REQ = 5122;
constexpr int16_t TC_BRANCH_LIST_REPLY = 5123;
constexpr int16_t TC_BRANCH_LIMIT_REQ = 5124;
constexpr int16_t TC_BRANCH_LIMIT_REPLY = 5125;
constexpr int16_t TC_BRANCH_LIMIT_SET = 5716;
constexpr int16_t TC_USER_LIST_REQ = 5126;
constexpr int16_t TC_USER_LIST_REPLY = 5127;
constexpr int16_t TC_USER_LIMIT_REQ = 5128;
constexpr int16_t TC_USER_LIMIT_REPLY = 5129;
constexpr int16_t TC_USER_LIMIT_SET = 5730;
constexpr int16_t TC_USER_LIMIT_SET_REPLY_2 = 5720;  // read like 5731
constexpr int16_t TC_DEALER_LIMIT_MSG = 5733;
constexpr int16_t TC_DEALER_SPREAD_LIMIT_MSG = 5772;
// A user's order and spread limits (5133/5134 are TC_USER_LIMITS_REQ/REPLY).
constexpr int16_t TC_SPD_LIMIT_INQ = 5254;
constexpr int16_t TC_SPD_LIMIT_REPLY = 5255;
constexpr int16_t TC_ORD_LIMIT_SET_CM = 5721;
constexpr int16_t TC_ORD_LIMIT_SET_CM_REPLY = 5722;
constexpr int16_t TC_ORD_LIMIT_SET = 5732;
constexpr int16_t TC_SPD_LIMIT_SET = 5771;
// User administration: reset password, reset user, the trade modification,
// COL and trade cancellation switches, unlock user.
constexpr int16_t TC_UNLOCK_LIST_REQ = 5116;
constexpr int16_t TC_UNLOCK_LIST_REPLY = 5117;
constexpr int16_t TC_USER_DETAILS_REQ = 5118;
constexpr int16_t TC_USER_DETAILS_REPLY = 5119;
constexpr int16_t TC_PWD_USER_LIST_REQ = 5135;
constexpr int16_t TC_PWD_USER_LIST_REPLY = 5136;
constexpr int16_t TC_TRD_STATUS_REQ = 5277;
constexpr int16_t TC_TRD_STATUS_REPLY = 5278;
constexpr int16_t TC_COL_STATUS_REQ = 5298;
constexpr int16_t TC_COL_STATUS_REPLY = 5299;
constexpr int16_t TC_PWD_STATUS_REQ = 5322;
constexpr int16_t TC_PWD_STATUS_REPLY = 5323;
constexpr int16_t TC_UNLOCK_USER_REQ = 5427;  // answered by TC_USER_UNLOCKED
constexpr int16_t TC_RESET_USER_CD = 5584;
constexpr int16_t TC_RESET_USER_CD_REPLY = 5585;
constexpr int16_t TC_RESET_USER_CM = 5723;
constexpr int16_t TC_RESET_USER_CM_REPLY = 5724;
constexpr int16_t TC_TRD_STATUS_SET = 5738;
constexpr int16_t TC_TRD_STATUS_SET_REPLY = 5739;
constexpr int16_t TC_RESET_PASSWORD_REQ = 5740;
constexpr int16_t TC_RESET_PASSWORD_REPLY = 5741;
constexpr int16_t TC_COL_STATUS_SET = 5744;
constexpr int16_t TC_COL_STATUS_SET_REPLY = 5745;

// Messages of the exchange and the market's state.
constexpr int16_t TC_OUTAGE = 5294;
constexpr int16_t TC_TEXT_MSG = 5295;
constexpr int16_t TC_ZCYC_PARAMETERS = 5297;  // the yield curve's four parameters, x 10^4
constexpr int16_t TC_OUTAGE_2 = 29024;
constexpr int16_t TC_MARKET_OPEN_MSG = 6013;
constexpr int16_t TC_PASSWORD_EXPIRY_MSG = 2321;
constexpr int16_t TC_GENERAL_MESSAGE = 6501;
constexpr int16_t TC_GENERAL_MESSAGE_2 = 6502;
constexpr int16_t TC_LOGON_PHASE_NOTICE = 6503;  // during logon: taken, nothing done
constexpr int16_t TC_MARKET_OPEN = 6511;
constexpr int16_t TC_MARKET_CLOSE = 6521;
constexpr int16_t TC_MARKET_POST_CLOSE = 6522;
constexpr int16_t TC_MARKET_PRE_OPEN = 6531;
constexpr int16_t TC_MARKET_STATUS_6571 = 6571;
constexpr int16_t TC_POST_CLOSE_ORDERS = 6585;
constexpr int16_t TC_TURNOVER_DEACTIVATED = 9010;
constexpr int16_t TC_TURNOVER_REACTIVATED = 9011;
constexpr int16_t TC_SECURITY_ELIGIBILITY = 7322;

// The liquidity schedule inquiry.
constexpr int16_t TC_LIQ_SCHEDULE_REQ = 1170;
constexpr int16_t TC_LIQ_SCHEDULE_REPLY = 1171;
// The active security list.
constexpr int16_t TC_ACTIVE_SEC_REQ = 1070;
constexpr int16_t TC_ACTIVE_SEC_REPLY = 1071;
// The index data: the main index's values, and the index inquiry with its reply
// (7205 when the host answers it as a broadcast-style message).
constexpr int16_t TC_MAIN_INDEX_VALUES = 1201;
constexpr int16_t TC_INDEX_INQUIRY_REQ = 1072;
constexpr int16_t TC_INDEX_INQUIRY_REPLY = 1073;
constexpr int16_t TC_INDEX_INQUIRY_7205 = 7205;

// The market movement inquiry.
constexpr int16_t TC_MKT_MOVEMENT_REQ = 1100;
constexpr int16_t TC_MKT_MOVEMENT_REPLY = 1101;

// Broadcasts and the quote inquiry.
constexpr int16_t TC_QUOTE_REQ = 1130;
constexpr int16_t TC_QUOTE_REPLY = 1131;
constexpr int16_t TC_BCAST_AUCTION_STATUS = 6581;
constexpr int16_t TC_BCAST_AUCTION_6582 = 6582;  // the other auction broadcast
constexpr int16_t TC_BCAST_OPEN_INTEREST = 7130;
constexpr int16_t TC_BCAST_MARKET_PICTURE = 7200;  // one contract's book
constexpr int16_t TC_BCAST_MARKET_STATS = 7201;
constexpr int16_t TC_BCAST_TICKER_OI = 7202;
constexpr int16_t TC_BCAST_MBP = 7208;
constexpr int16_t TC_BCAST_SPREAD_MBP = 7211;
constexpr int16_t TC_BCAST_BUY_BACK = 7211;  // the same code on the CM market: the buy-back update
constexpr int16_t TC_BCAST_INDEX = 7213;
constexpr int16_t TC_BCAST_ASSET_MBP = 7214;
constexpr int16_t TC_BCAST_MBA_MODE2 = 7215;
constexpr int16_t TC_BCAST_MBA_MODE3 = 7216;

// The offline order batch: its start and end, and the reply to a start with
// the delay between two orders.
constexpr int16_t TC_OFFLINE_BATCH = 9020;
constexpr int16_t TC_OFFLINE_BATCH_REPLY = 9021;

// Host error numbers the terminal tells apart.
constexpr int16_t ERR_WRONG_INPUT = 1371;
constexpr int16_t ERR_MARKET_NOT_OPEN = 16000;
constexpr int16_t ERR_INVALID_USER = 16001;
constexpr int16_t ERR_SHORT_LOGON_REPLY = 16004;
constexpr int16_t ERR_FUNCTION_NOT_AVAILABLE = 16052;
constexpr int16_t ERR_QUANTITY_DIFFERENCE = 16251;
constexpr int16_t ERR_NOT_FOUND = 16273;
constexpr int16_t ERR_NOT_ACTIVE = 16285;
constexpr int16_t ERR_UPLOAD_STOPPED = 16488;  // the host stops a limit upload
constexpr int16_t ERR_QUANTITY_FREEZE_CANCELLED = 16307;
constexpr int16_t ERR_PRICE_FREEZE_CANCELLED = 16308;
constexpr int16_t ERR_SYSTEM_CANCEL_CM = 16535;  // an order the system cancelled
constexpr int16_t ERR_SYSTEM_CANCEL_CD = 16677;
constexpr int16_t ERR_VALUE_ABOVE_CM_LIMIT = 16602;
constexpr int16_t ERR_ABOVE_FREEZE_QUANTITY = 16606;
constexpr int16_t ERR_SPREAD_NOT_ALLOWED = 16607;
constexpr int16_t ERR_SPREAD_REJECT_LAST = 16608;
constexpr int16_t ERR_CANNOT_CANCEL_TM_ORDER = 16616;
constexpr int16_t ERR_NOT_ALLOWED = 16617;
constexpr int16_t ERR_SYSTEM_CANCEL_INCOMPLETE = 16675;
constexpr int16_t ERR_TRADE_MODIFY_REJECTED = 16690;
constexpr int16_t ERR_INVALID_SYMBOL_SERIES = 16012;
constexpr int16_t ERR_CANCELLED_BY_SYSTEM = 16332;
constexpr int16_t ERR_CONTRACT_NOT_ALLOWED = 16387;
constexpr int16_t ERR_CANCELLED_BY_SYSTEM_2 = 16388;
constexpr int16_t ERR_ADMIN_SUSPENSION_CANCELLED = 16404;
constexpr int16_t ERR_RATE_EXCEEDED = 16418;
constexpr int16_t ERR_ORDER_VALUE_LIMIT = 16443;
constexpr int16_t ERR_UNLOCK_NO_LINE = 16810;  // user unlock answers written as no line
constexpr int16_t ERR_UNLOCK_NO_LINE_2 = 16811;
// The user administration's refusals.
constexpr int16_t ERR_RESUBMIT = 16017;
constexpr int16_t ERR_INVALID_USER_STATUS = 16063;
constexpr int16_t ERR_STATUS_UNCHANGED = 16070;
constexpr int16_t ERR_ADMIN_NOTIFIED = 16104;
constexpr int16_t ERR_USER_DISABLED = 16134;
constexpr int16_t ERR_INVALID_DEALER = 16148;
constexpr int16_t ERR_USER_DELETED = 16260;
constexpr int16_t ERR_USER_DELETED_2 = 16264;
constexpr int16_t ERR_USER_DELETED_3 = 16271;
constexpr int16_t ERR_LOG_OFF_SELF = 16560;
constexpr int16_t ERR_CONTROL_USER_SIGNED_ON = 16561;
constexpr int16_t ERR_USER_ALREADY_RESET = 16562;
constexpr int16_t ERR_NOT_AUTHORISED_TO_RESET = 16563;
constexpr int16_t ERR_USER_ALREADY_RESET_CD = 16683;
constexpr int16_t ERR_NOT_AUTHORISED_CD = 16684;
constexpr int16_t ERR_CONTROL_USER_SIGNED_ON_CD = 16685;
constexpr int16_t ERR_WRONG_USER_TYPE = 17015;
constexpr int16_t ERR_TRADE_MODIFY_DISABLED = 17048;
constexpr int16_t ERR_ORDER_QUANTITY_LIMIT = 17045;
constexpr int16_t ERR_OUT_OF_EXECUTION_RANGE = 17070;
constexpr int16_t ERR_SELF_TRADE = 17071;
constexpr int16_t ERR_BEYOND_MARK_UP = 17182;
constexpr int16_t ERR_NO_TRADING_RIGHTS = 17184;
constexpr int16_t ERR_INVALID_DATA = 16793;
constexpr int16_t ERR_INVALID_DATA_2 = 16794;
constexpr int16_t ERR_VOLUNTARY_CLOSEOUT = 16795;
constexpr int16_t ERR_OI_VIOLATION = 16796;

// ---- Fixed lengths --------------------------------------------------------

// The fixed layouts the lengths below are made of; each is checked against
// its record's sizeof where the record is declared.
constexpr uint16_t kHostHeaderLength = 40;
constexpr uint16_t kOrderRecordLength = 316;   // ORDER_REQUEST
constexpr uint16_t kSpreadRecordLength = 480;  // SPREAD_ORDER_REQUEST
constexpr uint16_t kTradeRecordLength = 296;   // TRADE_CONFIRMATION
constexpr uint16_t kGiveUpRecordLength = 122;  // GIVEUP_MESSAGE
constexpr uint16_t kExPlRecordLength = 160;    // the exercise and position-liquidation record

// What is read of a code: `message`, the bytes the message-area formatter
// reads before it hands the message on (0: the header alone); `reply`, the
// bytes the reply to the terminal's own request is read to when it carries
// no error (0: the header alone). A message shorter than its length is refused.
struct HOST_CODE_LENGTH {
    int16_t code;
    uint16_t message;
    uint16_t reply;
};

// One row a code; codes without a row are read for their header alone.
inline constexpr HOST_CODE_LENGTH kHostCodeLengths[] = {
    // The order record; the replies read it through the order number at 98.
    {TC_ORDER_ENTRY_RL_REPLY, kOrderRecordLength, 106},
    {TC_ORDER_MSG_2003, kOrderRecordLength, 106},
    {TC_ORDER_ENTRY_AU_REPLY, kOrderRecordLength, 106},
    {TC_ORDER_ENTRY_NT_REPLY, kOrderRecordLength, 106},
    {TC_ORDER_ENTRY_OL_REPLY, kOrderRecordLength, 106},
    {TC_ORDER_ENTRY_ST_REPLY, kOrderRecordLength, 106},
    {TC_ORDER_MSG_2023, kOrderRecordLength, 106},
    {TC_ORDER_MSG_2025, kOrderRecordLength, 106},
    {TC_ORDER_MSG_2027, kOrderRecordLength, 106},
    {TC_ORDER_MSG_2029, kOrderRecordLength, 106},
    {TC_ORDER_MSG_2031, kOrderRecordLength, 106},
    {TC_ORDER_MSG_2033, kOrderRecordLength, 106},
    {TC_ORDER_MSG_2035, kOrderRecordLength, 106},
    {TC_ORDER_MODIFY_REPLY, kOrderRecordLength, 106},
    {TC_AUCTION_ORDER_MODIFIED, kOrderRecordLength, 106},
    {TC_ORDER_CANCEL_REPLY, kOrderRecordLength, 106},
    {TC_ORDER_ENTRY_SL_REPLY, kOrderRecordLength, 106},
    {TC_ORDER_MODIFY_REJECTED, kOrderRecordLength, 0},
    {TC_ORDER_CANCEL_REJECTED, kOrderRecordLength, 0},
    {TC_ORDER_CONFIRMED, kOrderRecordLength, 0},
    {TC_ORDER_MODIFY_CONFIRMED, kOrderRecordLength, 0},
    {TC_ORDER_CANCEL_CONFIRMED, kOrderRecordLength, 0},
    {TC_AUCTION_ORDER_MSG_2077, kOrderRecordLength, 0},
    {TC_AUCTION_ORDER_MSG_2078, kOrderRecordLength, 0},
    {TC_ORDER_MSG_2162, kOrderRecordLength, 0},
    {TC_ORDER_ERROR, kOrderRecordLength, 0},
    {TC_ORDER_MSG_2292, kOrderRecordLength, 0},
    {TC_ORDER_SYSTEM_CANCELLED, kOrderRecordLength, 0},
    // Read through the instrument name at 64; the helper reads the order
    // record only when it is whole.
    {TC_NT_ORDER_TO_REGULAR_LOT, 74, 0},
    {TC_NT_ORDER_NOTICE, 74, 0},
    {TC_MASS_CANCEL_REPLY, 74, 0},
    {TC_NT_REQUEST_REJECTED, 74, 0},
    {TC_REJECT_LINE_1, 74, 0},
    {TC_REJECT_LINE_2, 74, 0},
    {TC_NT_REQUEST_APPROVED, 74, 0},
    {TC_REJECT_LINE_3, 74, 0},
    {TC_STOP_TRIGGERED, 162, 0},      // through the option type at 160
    {TC_ORDER_RECORD_UPDATE, 144, 0},
    // Spread orders; the entry replies read through the order number at 98.
    {TC_SPREAD_ENTRY_REPLY, kSpreadRecordLength, 106},
    {TC_TWO_LEG_ENTRY_REPLY, 0, 106},
    {TC_THREE_LEG_ENTRY_REPLY, 0, 106},
    {TC_SPREAD_MODIFY_REQUESTED, kSpreadRecordLength, 0},
    {TC_SPREAD_CONFIRMED, kSpreadRecordLength, 0},
    {TC_TWO_LEG_CONFIRMED, kSpreadRecordLength, 0},
    {TC_THREE_LEG_CONFIRMED, kSpreadRecordLength, 0},
    {TC_SPREAD_ERROR, kSpreadRecordLength, 0},
    {TC_TWO_LEG_ERROR, kSpreadRecordLength, 0},
    {TC_THREE_LEG_ERROR, kSpreadRecordLength, 0},
    {TC_SPREAD_CANCELLED, kSpreadRecordLength, 0},
    {TC_TWO_LEG_CANCELLED, kSpreadRecordLength, 0},
    {TC_THREE_LEG_CANCELLED, kSpreadRecordLength, 0},
    {TC_SPREAD_REQUEST_REJECTED, kSpreadRecordLength, 0},
    {TC_TWO_LEG_REQUEST_REJECTED, kSpreadRecordLength, 0},
    {TC_THREE_LEG_REQUEST_REJECTED, kSpreadRecordLength, 0},
    {TC_SPREAD_MODIFIED, kSpreadRecordLength, 0},
    {TC_TWO_LEG_LEG2_ONLY, kSpreadRecordLength, 0},
    {TC_THREE_LEG_LEG2_ONLY, kSpreadRecordLength, 0},
    {TC_SPREAD_REJECTED, kSpreadRecordLength, 106},
    {TC_TWO_LEG_REJECTED, kSpreadRecordLength, 106},
    {TC_THREE_LEG_REJECTED, kSpreadRecordLength, 106},
    {TC_SPREAD_SYSTEM_CANCELLED, kSpreadRecordLength, 0},
    // Trades and their outcomes.
    {TC_TRADE_CONFIRMATION, kTradeRecordLength, 0},
    {TC_TRADE_CANCELLED, kTradeRecordLength, 0},
    {TC_TRADE_CANCEL_REJECTED, kTradeRecordLength, 0},
    {TC_TRADE_MODIFIED, kTradeRecordLength, 0},
    {TC_TRADE_MODIFY_REJECTED, kTradeRecordLength, 0},
    {TC_GIVEUP_TRADE, kTradeRecordLength, 0},
    {TC_GIVEUP_TRADE_APPROVED, kTradeRecordLength, 0},
    {TC_GIVEUP_TRADE_REJECTED, kTradeRecordLength, 0},
    // Trade cancellation and modification: the lines read through the book
    // mark at 84, the replies through the trade number.
    {TC_TRADE_REPLY_5439, 0, 76},
    {TC_TRADE_CANCEL_REPLY, 85, 76},
    {TC_TRADE_CANCEL_REQUESTED, 85, 0},
    {TC_TRADE_MODIFY_REPLY, 85, 76},
    {TC_TRADE_MODIFY_REQUESTED, 85, 0},
    {TC_TRADE_CANCEL_DONE, 85, 76},
    {TC_TRADE_MODIFY_DONE, 85, 76},
    {TC_TRADE_REPLY_5570, 0, 76},
    // Inquiry replies: the order record through its activity reference (264),
    // the trade record through its second PAN (174), the multi-leg order, the
    // count and the auction's terms.
    {TC_ORDER_INQUIRY_1151_REPLY, 0, 264},
    {TC_SPREAD_INQUIRY_REPLY, 0, 264},
    {TC_ORDER_INQUIRY_REPLY, 0, 264},
    {TC_TRADE_INQUIRY_REPLY, 0, 174},
    {TC_MULTILEG_INQUIRY_REPLY, 0, kSpreadRecordLength},
    {TC_MULTILEG_INQUIRY_REPLY_2, 0, kSpreadRecordLength},
    {TC_CANCEL_COUNT_INQUIRY_REPLY, 0, 76},  // CANCEL_COUNT_REPLY
    {TC_AUCTION_INQUIRY_REPLY, 0, 62},       // AUCTION_DETAILS_REPLY
    {TC_OS_INQUIRY_REPLY, 0, 408},           // OS_INQUIRY_REPLY
    {TC_NET_POSITION_REPLY, 0, 42},          // the record count; the records are read within what arrived
    // Exercise and position liquidation, give-up, collateral.
    {TC_EXPL_ENTRY_REPLY, kExPlRecordLength, 0},
    {TC_EXPL_ENTRY_CONF, kExPlRecordLength, 0},
    {TC_EXPL_MODIFY_REPLY, kExPlRecordLength, 0},
    {TC_EXPL_MODIFY_CONF, kExPlRecordLength, 0},
    {TC_EXPL_CANCEL_REPLY, kExPlRecordLength, 0},
    {TC_EXPL_CANCEL_CONF, kExPlRecordLength, 0},
    {TC_GIVEUP_REPLY, kGiveUpRecordLength, 0},
    {TC_GIVEUP_REPLY_2, kGiveUpRecordLength, 0},
    {TC_GIVEUP_REPLY_3, kGiveUpRecordLength, 0},
    {TC_GIVEUP_REPLY_4, kGiveUpRecordLength, 0},
    {TC_GIVEUP_APPROVE, 70, 0},  // through the instrument name at 60
    {TC_GIVEUP_REJECT, 70, 0},
    {TC_GIVEUP_FLAG, 290, 0},
    {TC_GIVEUP_FLAG_2, 290, 0},
    {TC_COLLATERAL_MSG, 66, 0},  // COLLATERAL_MESSAGE
    // Limits and user unlocks.
    {TC_BRANCH_LIMIT_MSG, 120, 0},
    {TC_USER_LIMIT_MSG, 192, 0},
    {TC_DEALER_LIMIT_MSG, 66, 0},
    {TC_DEALER_SPREAD_LIMIT_MSG, 66, 0},
    {TC_USER_UNLOCKED, 44, 0},
    {TC_USER_UNLOCKED_2, 44, 0},
    {TC_USER_UNLOCKED_3, 44, 0},
    // The exchange's messages and the market's state.
    {TC_MARKET_OPEN, 80, 0},
    {TC_MARKET_CLOSE, 80, 0},
    {TC_MARKET_POST_CLOSE, 80, 0},
    {TC_MARKET_PRE_OPEN, 80, 0},
    {TC_MARKET_STATUS_6571, 80, 0},
    {TC_POST_CLOSE_ORDERS, 80, 0},
    {TC_GENERAL_MESSAGE, 80, 0},
    {TC_GENERAL_MESSAGE_2, 80, 0},
    {TC_BCAST_AUCTION_STATUS, 82, 0},
    {TC_TURNOVER_DEACTIVATED, 64, 0},
    {TC_TURNOVER_REACTIVATED, 64, 0},
    {TC_MARKET_OPEN_MSG, 60, 0},
    {TC_LOGON_REPLY, 60, 0},
    {TC_DEALER_LOGON_REPLY, 60, 0},
    {TC_PASSWORD_EXPIRY_MSG, 60, 0},
    {TC_SECURITY_ELIGIBILITY, 42, 0},
    {TC_TEXT_MSG, 50, 0},
    {TC_OUTAGE, 44, 0},
    {TC_OUTAGE_2, 44, 0},
    // The offline batch's delay, through its 16-bit value at 46.
    {TC_OFFLINE_BATCH_REPLY, 0, 48},
};

// The row of a code; a code without one reads as {code, 0, 0}.
constexpr HOST_CODE_LENGTH HostCodeLengthOf(int16_t code) {
    for (const HOST_CODE_LENGTH& row : kHostCodeLengths)
        if (row.code == code) return row;
    return HOST_CODE_LENGTH{code, 0, 0};
}

// The bytes the formatter reads of a message of this code.
constexpr size_t MessageLengthOf(int16_t code) {
    const HOST_CODE_LENGTH row = HostCodeLengthOf(code);
    return row.message != 0 ? row.message : kHostHeaderLength;
}

// The bytes a reply of this code is read to when it carries no error.
constexpr size_t ReplyLengthOf(int16_t code) {
    const HOST_CODE_LENGTH row = HostCodeLengthOf(code);
    return row.reply != 0 ? row.reply : kHostHeaderLength;
}
