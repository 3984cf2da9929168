// The terminal's private window message numbers, each defined once under the
// name of the code that owns it. Parameters are described where each message
// is handled.
#pragma once

#include "platform/base/WinTypes.h"

// Requests to the host and data from it (pooled buffers; wParam high word is
// the data length).
constexpr UINT WM_SEND_TO_HOST = 1224;  // low word: send mode (0, 2, or 1274 for reports)
constexpr UINT WM_HOST_DATA = 1225;     // low word: low byte market, high byte source
constexpr UINT kSendModeReport = 1274;  // a send mode of WM_SEND_TO_HOST, not a message
// Or'ed into a send mode: the data is a request with a prepared tail behind it
// (host/PreparedRequest.h); the high word counts both.
constexpr UINT kSendPrepared = 0x8000;

// Logon and the connection windows.
constexpr UINT WM_LOGON_STATE = 1226;
constexpr UINT WM_LOGON_STEP = 1227;
constexpr UINT WM_MSG_AREA_TEXT = 1229;  // to the message server: low word 256 + market
constexpr UINT WM_CLOSE_CONNECTION = 1231;
constexpr UINT WM_REROUTE = 1232;
constexpr UINT WM_BCAST_STARTED = 1233;  // wParam market
constexpr UINT WM_X25_EVENT = 1242;
constexpr UINT WM_CONNECTION_LOST = 1243;
constexpr UINT WM_UDP_EVENT = 1244;
constexpr UINT WM_LOGON_DONE = 1245;
constexpr UINT WM_LOGON_PROGRESS_DONE = 1246;
constexpr UINT WM_MW_ADD_SELECTED = 1247;     // to a market watch: add the security list's selection
constexpr UINT WM_MW_LOAD_ROWS = 1248;
constexpr UINT WM_MW_LOCATE_CONTRACT = 1249;  // pooled 64-byte contract selection
constexpr UINT WM_VIEW_REQUEST = 1250;
constexpr UINT WM_REPORT_START = 1273;        // lParam: the report logon record, owned by the receiver
// To the report window when a report call ends (no data); from a report object
// to the download status dialog: wParam the report number 1-5, lParam 0 ticks its box.
constexpr UINT WM_REPORT_DONE = 1275;
constexpr UINT WM_REPORT_STATUS = 1276;
constexpr UINT WM_REPORT_LOGON_REPLY = 1277;
constexpr UINT WM_SAVE_USER_SETTINGS = 1278;  // wParam the market, lParam the close action (1-6, or 0)
constexpr UINT WM_SHOW_STATUS = 1279;  // to the activity log: wParam 1 the text at lParam, 0 Esc
constexpr UINT WM_COLOURS_CHANGED = 1280;
constexpr UINT WM_HOST_NOT_AVAILABLE = 1285;
constexpr UINT WM_SET_OPACITY = 1289;
constexpr UINT WM_GRID_SCROLLED = 1174;         // to a market watch from its grid
constexpr UINT WM_MW_ADD_ALL = 1252;            // to a market watch: every contract of the sender's list
constexpr UINT WM_MW_OFFER_CONTRACT = 1256;     // wParam 1: multi-leg kind
constexpr UINT WM_SELECTION_CHANGED = 1272;     // to the inquiry window (kind 9)
constexpr UINT WM_MW_ADD_CROSS_CURRENCY = 1308;
constexpr UINT WM_ORDER_CANCEL_RESULT = 1290;
constexpr UINT WM_SOCKET_EVENT = 1291;
constexpr UINT WM_SECLIST_ADD_CONTRACTS = 1292;  // to the security list page: lParam std::vector<MWPORTFDATA>*
constexpr UINT WM_LIST_RELOAD = 1293;
constexpr UINT WM_MW_ADD_SPREADS = 1293;  // to a market watch: the posted spread contracts
constexpr UINT WM_ORDER_BOOK_CHANGED = 1307;
// To a window's status line: wParam an int32* string id or 0, lParam a text or 0.
constexpr UINT WM_STATUS_TEXT = 1255;
// To the order window from the book windows: wParam the key; lParam for 1286
// a pointer to the row's order number (double), for 1287 the auction number of
// an arrow's target row itself; 0 when there is none.
constexpr UINT WM_ORDER_LIST_KEY = 1286;
constexpr UINT WM_AUCTION_LIST_KEY = 1287;
constexpr UINT WM_ORDER_LOG_KEY = 1297;
// To the active order window from the spread outstanding orders: wParam the key,
// lParam a pointer to the row's order number (double), 0 when there is none.
constexpr UINT WM_ORDER_KEY = 1299;
// To an active trade window (kind 22) from the previous-trades inquiry: wParam the key.
constexpr UINT WM_TRADE_NUMBER_KEY = 1284;
// To a visible trade window from the trade log: wParam the key.
constexpr UINT WM_TRADE_LOG_NOTIFY = 1295;
constexpr UINT WM_MW_RELOAD_RATES = 1312;  // to the kind-24 window after the asset update
constexpr UINT WM_ADVCALC_REOPEN = 1313;   // to the advanced option calculator when its command shows it again
constexpr UINT WM_MW_ORDER_UPDATE = 1315;
constexpr UINT WM_GET_TRADED_QTY = 1316;
constexpr UINT WM_REBUILD_TRADED_QTY = 1317;
constexpr UINT WM_MW_RELOAD = 1318;  // to a market watch: refill from the stored entries

// Market watch and market-by-order handlers.
constexpr UINT WM_MW_SUBSCRIBE = 1268;    // to kind 24: wParam token, lParam heap MW_TOKEN_SUBSCRIPTION
constexpr UINT WM_MW_UNSUBSCRIBE = 1269;  // to kind 24: wParam token, lParam requester slot 1-6
constexpr UINT WM_MBO_REGISTER = 1270;
constexpr UINT WM_MBO_UPDATE = 1271;
// Keys a depth window hands to the open order window (wParam the key, lParam 0).
constexpr UINT WM_MBP_KEY = 1288;  // from the market by price windows
constexpr UINT WM_MBA_KEY = 1314;  // from the market by aggregate window

// The market watch decoder (kind 24), its definitions store (kind 14) and the
// market watch windows (kind 7). Pooled data unless a heap record is named.
constexpr UINT WM_MW_STORE = 1251;                // to kind 14, sent: wParam MW_STORE_REQUEST*, lParam the grid
constexpr UINT WM_MW_SPREAD_SUBSCRIBE = 1300;     // wParam watch number, pooled leg tokens (2 x int32)
constexpr UINT WM_MW_SPREAD_UNSUBSCRIBE = 1301;
constexpr UINT WM_MW_ADD_ASSETS = 1302;           // to a market watch: one asset row per token
constexpr UINT WM_MW_ASSET_SUBSCRIBE = 1303;      // pooled watch number, yield flag, asset token
constexpr UINT WM_MW_ASSET_UNSUBSCRIBE = 1304;    // wParam watch number, lParam asset token
constexpr UINT WM_MW_ASSET_RELEASE_ALL = 1305;    // wParam watch number
constexpr UINT WM_MW_RAW_BCAST = 1306;            // to kind 7: pooled 7214 of a held asset
constexpr UINT WM_MW_CROSS_UNSUBSCRIBE = 1309;
constexpr UINT WM_MW_CROSS_SUBSCRIBE = 1310;
// To kind 24 from a market watch whose outstanding results fell to 0 while
// newer ones waited for it: wParam its number 1-5.
constexpr UINT WM_MW_RESULTS_TAKEN = 1311;
constexpr UINT WM_MW_RESULT_7213 = 1625;          // to kind 7: wParam heap MW_RESULT_MSG, pooled 7213
constexpr UINT WM_ASSET_PRICE = 1625;             // to kinds 5 and 74: pooled asset record

// The option chain's selections at the decoder (answers 1 or 0) and the
// prices the decoder posts it (wParam price in host units, lParam token).
constexpr UINT WM_OC_SET_UNDERLYING = 1376;
constexpr UINT WM_OC_CLEAR_UNDERLYING = 1377;
constexpr UINT WM_OC_UNDERLYING_PRICE = 1378;
constexpr UINT WM_OC_SET_FUTURES = 1382;
constexpr UINT WM_OC_CLEAR_FUTURES = 1383;
constexpr UINT WM_OC_FUTURES_PRICE = 1384;
constexpr UINT WM_OC_FUTURES_REPRICE = 1385;

// Requests handled by the thread window of every worker UI thread. 1258 and
// 1259 are also posted as thread messages to the worker threads themselves.
constexpr UINT WM_THREAD_CREATE_BROADCAST = 1258;
constexpr UINT WM_THREAD_CREATE_INTERACTIVE = 1259;
constexpr UINT WM_THREAD_CREATE_HANDLER = 1260;
constexpr UINT WM_THREAD_DESTROY_WINDOW = 1261;
constexpr UINT WM_THREAD_CREATE_VIEW = 1262;
constexpr UINT WM_THREAD_OPEN_COMMON_DB = 1263;
constexpr UINT WM_THREAD_OPEN_INDIVIDUAL_DB = 1264;
constexpr UINT WM_THREAD_CLOSE_COMMON_DB = 1265;
constexpr UINT WM_THREAD_CLOSE_INDIVIDUAL_DB = 1266;
constexpr UINT WM_THREAD_DESTROY = 1267;
constexpr UINT WM_THREAD_DELETE_OBJECT = 1282;
// To the main frame: lParam a heap std::function<void()> the handler runs and
// frees (app/MainThreadTask.h). Out of the protocol's numbers.
constexpr UINT WM_MAIN_THREAD_TASK = 0x8000 + 1;
// To a ticker from the ticker feed: lParam a pooled block of item texts, each
// ended by a NUL, that the ticker queues and frees. Out of the protocol's numbers.
constexpr UINT WM_TICKER_ITEMS = 0x8000 + 2;
// To a coloured view, sent from another thread: wParam's low word
// kColourRecordRead copies the view's colour record into the buffer at lParam,
// kColourRecordWrite copies the buffer into the record; its high word is the
// window kind whose row (common/ColourRecords.h) gives the record and its size.
// Answers 1 when the row reaches the view's record, else 0.
constexpr UINT WM_COLOUR_RECORD = 0x8000 + 3;
constexpr WPARAM kColourRecordRead = 0;
constexpr WPARAM kColourRecordWrite = 1;

// Option chain: re-place the window (sent with no arguments).
constexpr UINT WM_OC_REPOSITION = 1379;

// Order entry window: the parked orders of the CD market have been sent
// (no parameters).
constexpr UINT WM_ORDERS_RELEASED = 1386;

// The client pick list's answer to the window that opened it: lParam a pooled
// 76-byte ldb_client_info (account, participant, PAN); wParam 1 and lParam 0
// when no client was chosen.
constexpr UINT WM_CLIENT_PICKED = 1627;

// Posted by a TCP interactive link when an invitation renews the send
// allowance: wParam market index, lParam the allowance.
constexpr UINT WM_INVITATION = 1629;
constexpr UINT WM_UPLOAD_PROGRESS = 1630;

// The print thread handler's jobs take 2024 to 2033 (their owner names each).
constexpr UINT WM_PRINT_JOB = 2024;

// Row actions: act on the selected row; wParam is the OT_INIT_INFO request
// kind (for the auction inquiry 1 buy, 2 sell).
constexpr UINT WM_ROW_ACTION = 1283;          // order book, trade book, auction inquiry
constexpr UINT WM_TRADE_LIST_ACTION = 1294;   // previous-trades list; answers 1 when it takes the action
constexpr UINT WM_ORDER_LOG_ACTION = 1296;    // outstanding-order log; answers 1 when it takes the action
constexpr UINT WM_SPREAD_ROW_ACTION = 1298;   // spread outstanding orders
