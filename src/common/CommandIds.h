// The main frame's command ids, each named once as its menu item reads; the
// commands that only a key issues, and the accepted-and-ignored ones, are
// named by what they do. Window-local command ids live in their window's header.
#pragma once

#include "platform/base/WinTypes.h"

// ---- Market
constexpr UINT ID_MARKET_WATCH = 7007;
constexpr UINT ID_MARKET_BY_ORDER = 7001;
constexpr UINT ID_MARKET_BY_PRICE = 7002;
constexpr UINT ID_SPREAD_MBP = 32789;
constexpr UINT ID_MARKET_BY_AGGREGATE = 32874;
constexpr UINT ID_91_DAY_TBILL_MBP = 32876;
constexpr UINT ID_OPTIONS_CHAIN = 32879;
constexpr UINT ID_SNAP_QUOTE = 7006;
constexpr UINT ID_CONTRACT_DESCRIPTOR = 32805;
constexpr UINT ID_SORT_MARKET_WATCH = 32806;
constexpr UINT ID_MARKET_MOVEMENT = 7003;
constexpr UINT ID_ACTIVE_SECURITY_LIST = 32819;
constexpr UINT ID_SECURITY_LIST = 7019;
constexpr UINT ID_SPREAD_COMBINATION_LIST = 32851;
constexpr UINT ID_ASSET_LIST = 208;
constexpr UINT ID_SHORT_DESCRIPTOR = 32788;
constexpr UINT ID_DBSNAPSHOT = 32807;
constexpr UINT ID_TICKER_SELECTION = 32786;  // also "&Manual" of the ticker menu

// ---- Inquiry
constexpr UINT ID_MARKET_INQUIRY = 7004;
constexpr UINT ID_AUCTION_INQUIRY = 7005;
constexpr UINT ID_OUTSTANDING_ORDERS = 7012;
constexpr UINT ID_SPREAD_OUTSTANDING_ORDERS = 32818;
constexpr UINT ID_ACTIVITY_LOG = 7014;
constexpr UINT ID_SPREAD_ACTIVITY_LOG = 32821;
constexpr UINT ID_PREVIOUS_TRADES = 7015;
constexpr UINT ID_ORDER_STATUS = 7013;
constexpr UINT ID_SPREAD_ORDER_STATUS = 32823;
constexpr UINT ID_NET_POSITION = 7016;
constexpr UINT ID_PORTFOLIO_MONITOR = 32877;
constexpr UINT ID_TRADE_MOD_COL_TRADE_CXL_STATUS = 222;

// ---- Transaction
constexpr UINT ID_BUY_ORDER_ENTRY = 7008;
constexpr UINT ID_SELL_ORDER_ENTRY = 7009;
constexpr UINT ID_SELL_ORDER_ENTRY_KEYPAD = 32853;  // numeric-pad minus: the sell order entry
constexpr UINT ID_ORDER_MODIFICATION = 7010;
constexpr UINT ID_ORDER_CANCELLATION = 7011;
constexpr UINT ID_QUICK_ORDER_CANCELLATION = 32822;
constexpr UINT ID_SPREAD_ORDER = 7024;
constexpr UINT ID_TRADE_MODIFICATION = 32812;
constexpr UINT ID_TRADE_CANCELLATION = 32813;
constexpr UINT ID_MULTIPLE_TRADE_CXL_MOD = 32869;
constexpr UINT ID_BULK_TRADE_MODIFICATION = 256;
constexpr UINT ID_BULK_TRADE_CANCELLATION = 251;
constexpr UINT ID_GIVE_UP_TRADES = 32829;
constexpr UINT ID_OFFLINE_ORDER_ENTRY = 32817;
constexpr UINT ID_CLOSEOUT_OFFLINE_ORDER_ENTRY = 32885;
constexpr UINT ID_CLOSEOUT_ORDER_ENTRY = 32868;
constexpr UINT ID_KILL_SWITCH = 32881;
constexpr UINT ID_TRADING_MEMBER_KILL_SWITCH = 32882;

// ---- Dialogs
constexpr UINT ID_ORDER_ENTRY_DEFAULT = 32809;
constexpr UINT ID_CLIENT_MASTER = 32808;
constexpr UINT ID_DEBARRED_CLIENT_MASTER = 32859;
constexpr UINT ID_ORDER_LIMITS = 32834;
constexpr UINT ID_USER_BRANCH_LIMITS = 32835;
constexpr UINT ID_RESET_USER_ID = 32848;
constexpr UINT ID_RESET_PASSWORD = 32872;
constexpr UINT ID_UNLOCK_USER = 32878;
constexpr UINT ID_AUTO_LOCK_INTERVAL = 32828;

// ---- Miscellaneous
constexpr UINT ID_MENU_BAR = 32780;
constexpr UINT ID_CD_TICKER = 32782;
constexpr UINT ID_ASSET_WINDOW = 32827;
constexpr UINT ID_MESSAGE_WINDOW = 32791;
constexpr UINT ID_FULL_MESSAGE_WINDOW = 32787;
constexpr UINT ID_ONLINE_FILTER = 32790;
constexpr UINT ID_OFFLINE_FILTER = 32836;
constexpr UINT ID_LOGOUT = 32803;

// ---- Report
constexpr UINT ID_REPORT_REPRINT = 32820;
constexpr UINT ID_OFFLINE_PRINT = 32815;
constexpr UINT ID_ONLINE_PRINT = 32816;

// ---- Tools
constexpr UINT ID_SYS_CONFIG = 32771;
constexpr UINT ID_OPTIONS_CALCULATOR = 7025;
constexpr UINT ID_ADVANCED_OPTION_CALCULATOR = 32870;
constexpr UINT ID_VOLATILITY_AND_INTEREST_RATES = 32871;
constexpr UINT ID_YIELD_CALCULATOR = 32875;
constexpr UINT ID_PRICE_ALERTS = 32839;
constexpr UINT ID_FUTURE_PRICE_YIELD_CALCULATOR = 32884;
constexpr UINT ID_GRAPHS_AND_CHARTING_TOOL = 32860;
constexpr UINT ID_ONLINE_BACKUP = 7017;
constexpr UINT ID_DISABLE_INQUIRY = 32850;
constexpr UINT ID_ORD_ENTRY_DEFAULT_FROM_MARKET_WATCH = 32852;
constexpr UINT ID_ENABLE_WARNING_CHECK = 32856;
constexpr UINT ID_LIMIT_PRICE_FOCUS = 32858;
constexpr UINT ID_ENABLE_IMPLIED_VOLATILITY = 32864;
constexpr UINT ID_ENABLE_OPTION_GREEKS = 32865;

// ---- Help
constexpr UINT ID_HELP = 7026;
constexpr UINT ID_ABOUT = 32798;

// ---- The ticker menu
constexpr UINT ID_TICKER_AUTOMATIC = 32785;  // "&Automatic": accepted and ignored

// ---- Keys only, and the frame's own
constexpr UINT ID_SWITCH_ORDERS_AND_WATCH = 32841;  // Ctrl+Tab
constexpr UINT ID_FUNCTION_NOT_AVAILABLE = 32843;   // Alt+F9 .. Alt+F12, Alt+Space
constexpr UINT ID_RESTRICTED_USER_NOTICE = 32838;   // Shift+R
constexpr UINT ID_OTHER_MARKET_LOGON = 32783;
constexpr UINT ID_COLOUR_CONFIGURATION = 32804;     // Ctrl+T
constexpr UINT ID_FRAME_IGNORED_KEY = 32833;        // Alt+Q: the frame swallows it
constexpr UINT ID_MARKET_MOVEMENT_ALTERNATE = 32814;  // the toolbar's alternate: nothing answers it
constexpr UINT ID_CD_ONLY_UNHANDLED = 214;          // enabled with CD, nothing answers it

// ---- The toolbar's own
constexpr UINT ID_FIXED_BUTTON = 7018;  // the button that is not customisable
constexpr UINT ID_TOOLBAR_LOOK = 7027;  // flat or 3D look
constexpr UINT ID_CUSTOMIZE_TOOLBAR = 7028;

// ---- Accepted and ignored: their items stay enabled, nothing happens
constexpr UINT ID_IGNORED_ALT_F3 = 7020;
constexpr UINT ID_IGNORED_CTRL_F4 = 7021;
constexpr UINT ID_IGNORED_CTRL_F6 = 7022;
constexpr UINT ID_IGNORED_CTRL_F1 = 7023;
constexpr UINT ID_IGNORED_SHIFT_L = 32778;
constexpr UINT ID_CM_TICKER_IGNORED = 32781;  // Ctrl+W; checked while the CM ticker shows
constexpr UINT ID_IGNORED_ALT_PAGE_UP = 32792;
constexpr UINT ID_IGNORED_CTRL_ALT_SHIFT_T = 32831;
constexpr UINT ID_IGNORED_CTRL_F2 = 32837;
constexpr UINT ID_IGNORED_NO_KEY_A = 32784;  // no menu item or key issues these three
constexpr UINT ID_IGNORED_NO_KEY_B = 32793;
constexpr UINT ID_IGNORED_NO_KEY_C = 32830;

// ---- The logon view's commands, bound by the logged-off keys of the shell
constexpr UINT ID_LOGON_CONFIRM = 32773;  // Alt+O
constexpr UINT ID_LOGON_CANCEL = 32774;   // Alt+N
constexpr UINT ID_LOGON_EXIT = 32775;     // Alt+X
constexpr UINT ID_LOGON_UNHANDLED = 32776;  // Alt+R: no window answers it
constexpr UINT ID_LOGON_UPLOAD = 32777;   // Alt+U

// ---- The order window's keypad commands (keypad "/" and "*"), beside the frame's own
constexpr UINT ID_ORDER_TOGGLE_MARKET_PRICE = 32810;
constexpr UINT ID_ORDER_RESET_ROW = 32811;
