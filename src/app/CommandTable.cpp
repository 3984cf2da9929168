/*
 * Describes the program's commands as constant data: one row per command with its text, keys,
 * target window, action and enable rule, and eight popup lists that refer to rows by id. The rows
 * are checked for repeated ids and keys while compiling. At run time callers walk the whole table,
 * look up one row by id, or walk the popups; GetCommandState, for one, starts from such a look-up.
 * Nothing here changes after compilation, so reads need no lock. A new menu command needs both a
 * row and an entry in a popup list, and the compile-time check does not tie the two together.
 */
#include "app/CommandTable.h"

#include <iterator>

#include "common/CommandIds.h"
#include "platform/controls/Menu.h"
#include "platform/display/Keys.h"

namespace {

using enum CommandAction;
using enum RowGuard;
using enum EnableRule;

// Modifier flags, joined with | in the key column: {C | S, F(6)} is Ctrl+Shift+F6. The combination
// counts as a whole, so F6 alone, with Ctrl, Shift or Alt, with Ctrl+Shift and with Ctrl+Alt
// serves six different rows. Letter keys must be written as capitals, since Windows virtual-key
// codes for letters equal the upper-case ASCII codes; 'a' would mean a numeric keypad key.
constexpr BYTE C = FCONTROL, S = FSHIFT, A = FALT;
// Windows numbers the function keys in sequence from VK_F1 (0x70), so F(12) is 0x70 + 12 - 1 =
// 0x7B, which is VK_F12. The argument counts from 1 and is not checked: F(0) would give 0x6F, the
// keypad's divide key.
constexpr WORD F(int n) { return static_cast<WORD>(VK_F1 + n - 1); }

// One row per command, grouped as the main menu's popups are, then the
// commands that only keys issue, the frame's own and the ignored ones.
// {id, menu text, keys, right, kind, view, slot, action, guard, enable rule, toolbar alternate}
constexpr COMMAND_SPEC kCommands[] = {
    {ID_MARKET_WATCH, "Market &Watch", {{0, F(4)}}, kNoRight, kNoKind, -1, kNoSlot, kForward, kAnyRow, kDefault, 0},
    {ID_MARKET_BY_ORDER, "Market By &Order", {{0, F(5)}}, kNoRight, kKindComInquiryWnd, 0, kNoSlot, kRequestView,
     kNoAssetOrMultiLegRow, kAlways, 0},
    {ID_MARKET_BY_PRICE, "Market By &Price ", {{0, F(6)}}, kNoRight, kKindComInquiryWnd, 1, kNoSlot, kSpecial, kAnyRow,
     kAlways, ID_SPREAD_MBP},
    {ID_SPREAD_MBP, "&Spread MBP", {{C, F(7)}}, kNoRight, kKindComInquiryWnd, 3, kNoSlot, kRequestView,
     kNoAssetOrMultiLegRow, kCdLoggedOn, 0},
    {ID_MARKET_BY_AGGREGATE, "Market By Aggregate", {{C | S, F(6)}}, kNoRight, kKindMBAWnd, 0, kNoSlot, kSpecial,
     kAnyRow, kWindowExists, 0},
    {ID_91_DAY_TBILL_MBP, "91 Day TBill MBP", {{C | A, F(6)}}, kNoRight, kKindComInquiryWnd, 11, kNoSlot, kSpecial,
     kAnyRow, kDefault, 0},
    {ID_OPTIONS_CHAIN, "Options Chain", {{C | S, F(7)}}, kNoRight, kKindOptionChain, 0, kNoSlot, kSpecial, kAnyRow,
     kDefault, 0},
    {ID_SNAP_QUOTE, "Snap &Quote", {{0, F(9)}}, kKindSnapQuote, kKindSnapQuote, 10, kNoSlot, kSpecial, kAnyRow,
     kDefault, 0},
    {ID_CONTRACT_DESCRIPTOR, "&Contract Descriptor", {{S, F(8)}}, kNoRight, kNoKind, -1, kNoSlot, kForward, kAnyRow,
     kDefault, 0},
    {ID_SORT_MARKET_WATCH, "So&rt Market Watch", {{A, F(5)}}, kNoRight, kNoKind, -1, kNoSlot, kForward, kAnyRow,
     kDefault, 0},
    {ID_MARKET_MOVEMENT, "Mar&ket Movement", {{S, F(10)}}, kKindMarketMovement, kNoKind, -1, kNoSlot, kSpecial, kAnyRow,
     kDefault, ID_MARKET_MOVEMENT_ALTERNATE},
    {ID_ACTIVE_SECURITY_LIST, "Acti&ve Security List", {{C, 'S'}}, kKindActiveSec, kNoKind, -1, kNoSlot, kToolWindow,
     kAnyRow, kDefault, 0},
    {ID_SECURITY_LIST, "&Security List", {{S, F(7)}}, kNoRight, kNoKind, -1, toolslot::kSecListSheet, kToolWindow,
     kAnyRow, kDefault, 0},
    {ID_SPREAD_COMBINATION_LIST, "Spread &Combination List", {{C, F(12)}}, kNoRight, kNoKind, -1,
     toolslot::kSecListSheet, kToolWindow, kAnyRow, kCdLoggedOn, 0},
    {ID_ASSET_LIST, "Asset L&ist", {{C | S, 'A'}}, kNoRight, kNoKind, -1, toolslot::kSecListSheet, kToolWindow, kAnyRow,
     kDefault, 0},
    {ID_SHORT_DESCRIPTOR, "Short &Descriptor", {{C, F(9)}}, kNoRight, kNoKind, -1, toolslot::kShortDescriptor,
     kToolWindow, kAnyRow, kDefault, 0},
    {ID_DBSNAPSHOT, "DBSnapS&hot", {{C, VK_NEXT}}, kNoRight, kNoKind, -1, toolslot::kDBSnapShot, kToolWindow, kAnyRow,
     kDefault, 0},
    {ID_TICKER_SELECTION, "&Ticker Selection", {{A, F(8)}}, kNoRight, kNoKind, -1, kNoSlot, kModalDialog, kAnyRow,
     kDefault, 0},
    {ID_MARKET_INQUIRY, "Market &Inquiry", {{0, F(11)}}, kKindMktInq, kKindComInquiryWnd, 2, kNoSlot, kRequestView,
     kNoAssetOrMultiLegRowOutsideChain, kDefault, 0},
    {ID_AUCTION_INQUIRY, "&Auction Inquiry", {{S, F(11)}}, kNoRight, kKindAucInquiry, 9, kNoSlot, kCreateThenView,
     kNoAssetOrMultiLegRow, kAlways, 0},
    {ID_OUTSTANDING_ORDERS, "&Outstanding Orders", {{0, F(3)}}, kKindOutStandingOrderDisplay, kKindOutstandingOrdersInq,
     4, kNoSlot, kSpecial, kAnyRow, kDefault, ID_SPREAD_OUTSTANDING_ORDERS},
    {ID_SPREAD_OUTSTANDING_ORDERS, "Sp&read Outstanding Orders", {{C, F(11)}}, kKindSpdOutOrdDetails,
     kKindComInquiryWnd, 5, kNoSlot, kRequestView, kNoAssetOrMultiLegRow, kCdLoggedOn, 0},
    {ID_ACTIVITY_LOG, "Activity &Log", {{0, F(7)}}, kKindActivityLogDetails, kKindActivityLogInq, 7, kNoSlot, kSpecial,
     kAnyRow, kDefault, ID_SPREAD_ACTIVITY_LOG},
    {ID_SPREAD_ACTIVITY_LOG, "Spread Activit&y Log", {{A, F(2)}}, kKindSpdActivityLog, kKindComInquiryWnd, 8, kNoSlot,
     kRequestView, kNoAssetOrMultiLegRow, kCdLoggedOn, 0},
    {ID_PREVIOUS_TRADES, "Pre&vious Trades", {{0, F(8)}}, kKindPrevTrades, kKindPreviousTradesInq, 6, kNoSlot,
     kPostView, kNoAssetOrMultiLegRow, kDefault, 0},
    {ID_ORDER_STATUS, "Ord&er Status", {{S, F(12)}}, kKindOrderStatusWin, kKindOrderStatusWin, -1, kNoSlot, kSpecial,
     kAnyRow, kDefault, ID_SPREAD_ORDER_STATUS},
    {ID_SPREAD_ORDER_STATUS, "Spre&ad Order Status", {{C, F(8)}}, kKindSpdOrderStatusWin, kKindSpdOrderStatusWin, -1,
     kNoSlot, kSpecial, kAnyRow, kCdLoggedOn, 0},
    {ID_NET_POSITION, "Net &Position", {{A, F(6)}}, kKindNetPosSheet, kKindNetPosSheet, -1, kNoSlot, kSpecial, kAnyRow,
     kDefault, 0},
    {ID_PORTFOLIO_MONITOR, "&Portfolio Monitor", {{C | S, 'E'}}, kNoRight, kNoKind, -1, kNoSlot, kModalDialog, kAnyRow,
     kDefault, 0},
    {ID_TRADE_MOD_COL_TRADE_CXL_STATUS, "Trade Mod / COL / Trade Cxl Status", {{C | S, 'N'}}, kNoRight, kNoKind, -1,
     kNoSlot, kModalDialog, kAnyRow, kCdCorporateManagerOutsideCategory3, 0},
    {ID_BUY_ORDER_ENTRY, "&Buy Order Entry", {{0, F(1)}, {0, VK_ADD}}, kKindOrderWindow, kNoKind, -1, kNoSlot, kSpecial,
     kAnyRow, kAlways, 0},
    {ID_SELL_ORDER_ENTRY, "&Sell Order Entry", {{0, F(2)}}, kKindOrderWindow, kNoKind, -1, kNoSlot, kSpecial, kAnyRow,
     kAlways, 0},
    {ID_SELL_ORDER_ENTRY_KEYPAD, nullptr, {{0, VK_SUBTRACT}}, kKindOrderWindow, kNoKind, -1, kNoSlot, kSpecial, kAnyRow,
     kDefault, 0},
    {ID_ORDER_MODIFICATION, "Order &Modification ", {{S, F(2)}}, kKindOrderWindow, kNoKind, -1, kNoSlot, kSpecial,
     kAnyRow, kDefault, 0},
    {ID_ORDER_CANCELLATION, "Order &Cancellation", {{S, F(1)}}, kKindOrderWindow, kNoKind, -1, kNoSlot, kSpecial,
     kAnyRow, kDefault, 0},
    {ID_QUICK_ORDER_CANCELLATION, "Q&uick Order Cancellation", {{S, F(3)}}, kKindOrderWindow, kNoKind, -1, kNoSlot,
     kSpecial, kAnyRow, kDefault, 0},
    {ID_SPREAD_ORDER, "S&pread Order", {{C, F(3)}}, kKindMultiLegOrderWindow, kNoKind, -1, kNoSlot, kSpecial, kAnyRow,
     kCdLoggedOn, 0},
    {ID_TRADE_MODIFICATION, "Tra&de Modification ", {{S, F(5)}}, kKindTradeWindow, kNoKind, -1, kNoSlot, kSpecial,
     kAnyRow, kDefault, 0},
    {ID_TRADE_CANCELLATION, "&Trade Cancellation ", {{S, F(4)}}, kKindTradeWindow, kNoKind, -1, kNoSlot, kSpecial,
     kAnyRow, kDefault, 0},
    {ID_MULTIPLE_TRADE_CXL_MOD, "Multiple Trade Cxl/ Mod", {{S, F(6)}}, kNoRight, kKindMultipleTradeCxl, -1, kNoSlot,
     kRegisteredDialog, kAnyRow, kCdOutsideCategory3, 0},
    {ID_BULK_TRADE_MODIFICATION, "Bulk Trade Modification", {{C | S, 'B'}}, kKindBlkTrdModUpld, kKindBlkTrdModUpld, -1,
     kNoSlot, kRegisteredDialog, kAnyRow, kCdLoggedOn, 0},
    {ID_BULK_TRADE_CANCELLATION, "Bulk Trade Cancellation", {{C | S, 'H'}}, kKindBlkTrdCxlUpld, kKindBlkTrdCxlUpld, -1,
     kNoSlot, kRegisteredDialog, kAnyRow, kCdLoggedOn, 0},
    {ID_GIVE_UP_TRADES, "&Give Up Trades", {{C, 'G'}}, kKindGiveUpTrdDlg, kKindGiveUpTrdDlg, -1, kNoSlot, kSpecial,
     kAnyRow, kNever, 0},
    {ID_OFFLINE_ORDER_ENTRY, "Offline Order Entr&y", {{S, F(9)}}, kKindOfflnOrd, kNoKind, -1, toolslot::kOfflnOrd,
     kSpecial, kAnyRow, kDefault, 0},
    {ID_CLOSEOUT_OFFLINE_ORDER_ENTRY, "Closeout Offline Order Entry", {{C | S, 'W'}}, kNoRight, kNoKind, -1,
     toolslot::kCloseoutOfflnOrd, kSpecial, kAnyRow, kCloseOutUsers, 0},
    {ID_CLOSEOUT_ORDER_ENTRY, "Closeout Order E&ntry", {{C | S, 'X'}}, kNoRight, kNoKind, -1, toolslot::kCloseOut,
     kSpecial, kAnyRow, kCloseOutUsers, 0},
    {ID_KILL_SWITCH, "&Kill Switch", {{C, 'K'}}, kNoRight, kNoKind, -1, kNoSlot, kModalDialog, kAnyRow,
     kNoCdInquiryNorCategory3, 0},
    {ID_TRADING_MEMBER_KILL_SWITCH, "Trading Member Kill S&witch", {{C | S, 'K'}}, kNoRight, kNoKind, -1, kNoSlot,
     kModalDialog, kAnyRow, kCdCorporateManagerOutsideCategory3, 0},
    {ID_ORDER_ENTRY_DEFAULT, "Order &Entry Default", {{C, 'E'}}, kNoRight, kNoKind, -1, kNoSlot, kModalDialog, kAnyRow,
     kDefault, 0},
    {ID_CLIENT_MASTER, "Client M&aster", {{C | S, 'M'}}, kNoRight, kNoKind, -1, kNoSlot, kSpecial, kAnyRow, kDefault,
     0},
    {ID_DEBARRED_CLIENT_MASTER, "Debarred Clie&nt Master", {{C | S, 'D'}}, kNoRight, kNoKind, -1, kNoSlot, kSpecial,
     kAnyRow, kDefault, 0},
    {ID_ORDER_LIMITS, "Order Li&mits", {{C | S, 'O'}}, kKindOrdLim, kNoKind, -1, kNoSlot, kModalDialog, kAnyRow,
     kDefault, 0},
    {ID_USER_BRANCH_LIMITS, "User/&BranchLimits", {{C | S, 'L'}}, kNoRight, kNoKind, -1, toolslot::kUsrBrLimits,
     kToolWindow, kAnyRow, kUserBranchLimitUsers, 0},
    {ID_RESET_USER_ID, "&Reset User ID", {{C | S, 'R'}}, kNoRight, kNoKind, -1, kNoSlot, kModalDialog, kAnyRow,
     kResetUserIdUsers, 0},
    {ID_RESET_PASSWORD, "Reset Password", {{C | S, 'T'}}, kNoRight, kNoKind, -1, kNoSlot, kModalDialog, kAnyRow,
     kCdCorporateManagerLoggedOn, 0},
    {ID_UNLOCK_USER, "Unlock User", {{C | S, 'U'}}, kNoRight, kNoKind, -1, kNoSlot, kModalDialog, kAnyRow,
     kCdCorporateManager, 0},
    {ID_AUTO_LOCK_INTERVAL, "&Auto-lock Interval", {{C, 'L'}}, kNoRight, kNoKind, -1, kNoSlot, kModalDialog, kAnyRow,
     kDefault, 0},
    {ID_MENU_BAR, "&Menu Bar", {{C, 'M'}}, kNoRight, kNoKind, -1, kNoSlot, kSpecial, kAnyRow, kMenuBarShown, 0},
    {ID_CD_TICKER, "CD Tic&ker", {{C, 'Q'}}, kNoRight, kKindFOTicker, -1, kNoSlot, kSpecial, kAnyRow, kWindowShown, 0},
    {ID_ASSET_WINDOW, "Asse&t Window", {{C, 'I'}}, kNoRight, kKindAssetWindow, -1, kNoSlot, kSpecial, kAnyRow,
     kWindowShown, 0},
    {ID_MESSAGE_WINDOW, "&Message Window", {{0, F(10)}}, kNoRight, kKindMessageWindow, -1, kNoSlot, kSpecial, kAnyRow,
     kLargeMessageArea, 0},
    {ID_FULL_MESSAGE_WINDOW, "&Full Message Window", {{C, F(10)}}, kNoRight, kKindFullMessageWindow, -1, kNoSlot,
     kSpecial, kAnyRow, kWindowShown, 0},
    {ID_ONLINE_FILTER, "On&line Filter", {{C | S, 'F'}}, kNoRight, kNoKind, -1, kNoSlot, kSpecial, kAnyRow, kDefault,
     0},
    {ID_OFFLINE_FILTER, "&Offline Filter", {{S, 'F'}}, kNoRight, kKindFullMessageWindow, -1, kNoSlot, kSpecial, kAnyRow,
     kDefault, 0},
    {ID_LOGOUT, "Log&out", {{A, F(4)}}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kAnyMarketLoggedOn, 0},
    {ID_REPORT_REPRINT, "&Report Reprint", {{C, 'R'}}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kDefault, 0},
    {ID_OFFLINE_PRINT, "O&ffLine Print", {{C, 'F'}}, kNoRight, kNoKind, -1, toolslot::kOfflinePrint, kToolWindow,
     kAnyRow, kDefault, 0},
    {ID_ONLINE_PRINT, "&Online Print", {{C, 'O'}}, kNoRight, kNoKind, -1, toolslot::kOnlinePrint, kToolWindow, kAnyRow,
     kDefault, 0},
    {ID_SYS_CONFIG, "&Sys Config", {{C, VK_SPACE}}, kNoRight, kNoKind, -1, kNoSlot, kSpecial, kAnyRow, kDefault, 0},
    {ID_OPTIONS_CALCULATOR, "Options Calculator", {{C, VK_PRIOR}}, kNoRight, kNoKind, -1, kNoSlot, kToolWindow, kAnyRow,
     kCdLoggedOn, 0},
    {ID_ADVANCED_OPTION_CALCULATOR, "Advanced Option Calculator", {{S, VK_PRIOR}}, kNoRight, kNoKind, -1,
     toolslot::kAdvanceOptionCalc, kToolWindow, kAnyRow, kDefault, 0},
    {ID_VOLATILITY_AND_INTEREST_RATES, "Volatility and Interest Rates", {{C | S, 'V'}}, kNoRight, kNoKind, -1,
     toolslot::kVolForIntRate, kToolWindow, kAnyRow, kDefault, 0},
    {ID_YIELD_CALCULATOR, "Yield Calculato&r", {{C | S, 'Y'}}, kNoRight, kNoKind, -1, toolslot::kYieldCalculator,
     kToolWindow, kAnyRow, kDefault, 0},
    {ID_PRICE_ALERTS, "Price &Alerts...", {}, kNoRight, kNoKind, -1, toolslot::kAlertConfig, kToolWindow, kAnyRow,
     kDefault, 0},
    {ID_FUTURE_PRICE_YIELD_CALCULATOR, "Future Price/Yield Calculator", {{C, 'Y'}}, kNoRight, kNoKind, -1,
     toolslot::kPriceYieldCalc, kToolWindow, kAnyRow, kDefault, 0},
    {ID_GRAPHS_AND_CHARTING_TOOL, "&Graphs and Charting Tool", {{C | S, 'S'}}, kNoRight, kNoKind, -1,
     toolslot::kSecurityChart, kToolWindow, kAnyRow, kDefault, 0},
    {ID_ONLINE_BACKUP, "Online Back&up ", {{A, F(7)}}, kNoRight, kNoKind, -1, toolslot::kOnlineBackUp, kSpecial,
     kAnyRow, kDefault, 0},
    {ID_DISABLE_INQUIRY, "&Disable Inquiry", {{C, 'P'}}, kNoRight, kNoKind, -1, kSwitchDisableInquiry, kSwitch, kAnyRow,
     kSwitchOn, 0},
    {ID_ORD_ENTRY_DEFAULT_FROM_MARKET_WATCH, "&Ord Entry Default From Market Watch", {{C, 'D'}}, kNoRight, kNoKind, -1,
     kSwitchOrdEntryFromMW, kSwitch, kAnyRow, kSwitchOn, 0},
    {ID_ENABLE_WARNING_CHECK, "&Enable Warning Check for Ord Entry/Mod/Cxl", {{C | S, 'C'}}, kNoRight, kNoKind, -1,
     kSwitchWarningCheck, kSwitch, kAnyRow, kSwitchOn, 0},
    {ID_LIMIT_PRICE_FOCUS, "Limit Price &Focus", {{C | S, 'P'}}, kNoRight, kNoKind, -1, kSwitchLimitPriceFocus, kSwitch,
     kAnyRow, kSwitchOn, 0},
    {ID_ENABLE_IMPLIED_VOLATILITY, "Enable Implied &Volatility", {{C | S, 'I'}}, kNoRight, kNoKind, -1,
     kSwitchImpliedVolatility, kSwitch, kAnyRow, kSwitchOn, 0},
    {ID_ENABLE_OPTION_GREEKS, "Enable Option &Greeks", {{C | S, 'G'}}, kNoRight, kNoKind, -1, kSwitchOptionGreeks,
     kSwitch, kAnyRow, kSwitchOn, 0},
    {ID_HELP, "&Help", {{A, F(1)}}, kNoRight, kNoKind, -1, kNoSlot, kSpecial, kAnyRow, kDefault, 0},
    {ID_ABOUT, "&About", {}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kDefault, 0},
    {ID_TICKER_AUTOMATIC, nullptr, {}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kDefault, 0},
    {ID_SWITCH_ORDERS_AND_WATCH, nullptr, {{C, VK_TAB}}, kNoRight, kKindOutstandingOrdersInq, -1, kNoSlot, kSpecial,
     kAnyRow, kDefault, 0},
    {ID_FUNCTION_NOT_AVAILABLE, nullptr, {{A, F(9)}, {A, F(10)}, {A, F(11)}, {A, F(12)}, {A, VK_SPACE}}, kNoRight,
     kNoKind, -1, kNoSlot, kSpecial, kAnyRow, kDefault, 0},
    {ID_RESTRICTED_USER_NOTICE, nullptr, {{S, 'R'}}, kNoRight, kNoKind, -1, kNoSlot, kSpecial, kAnyRow, kCmLoggedOn, 0},
    {ID_OTHER_MARKET_LOGON, nullptr, {}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kFewerThanTwoMarkets, 0},
    {ID_COLOUR_CONFIGURATION, nullptr, {{C, 'T'}}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kDefault, 0},
    {ID_FRAME_IGNORED_KEY, nullptr, {{A, 'Q'}}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kCmLoggedOn, 0},
    {ID_MARKET_MOVEMENT_ALTERNATE, nullptr, {}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kCdLoggedOn, 0},
    {ID_CD_ONLY_UNHANDLED, nullptr, {}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kCdLoggedOn, 0},
    {ID_FIXED_BUTTON, nullptr, {}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kDefault, 0},
    {ID_TOOLBAR_LOOK, nullptr, {}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kDefault, 0},
    {ID_CUSTOMIZE_TOOLBAR, nullptr, {}, kNoRight, kNoKind, -1, kNoSlot, kFrame, kAnyRow, kDefault, 0},
    {ID_IGNORED_ALT_F3, nullptr, {{A, F(3)}}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kCmLoggedOn, 0},
    {ID_IGNORED_CTRL_F4, nullptr, {{C, F(4)}}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kDefault, 0},
    {ID_IGNORED_CTRL_F6, nullptr, {{C, F(6)}}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kDefault, 0},
    {ID_IGNORED_CTRL_F1, nullptr, {{C, F(1)}}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kCdLoggedOn, 0},
    {ID_IGNORED_SHIFT_L, nullptr, {{S, 'L'}}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kDefault, 0},
    {ID_CM_TICKER_IGNORED, nullptr, {{C, 'W'}}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kCmTickerShown, 0},
    {ID_IGNORED_ALT_PAGE_UP, nullptr, {{A, VK_PRIOR}}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kCdLoggedOn,
     0},
    {ID_IGNORED_CTRL_ALT_SHIFT_T, nullptr, {{C | A | S, 'T'}}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow,
     kCmLoggedOn, 0},
    {ID_IGNORED_CTRL_F2, nullptr, {{C, F(2)}}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kCdLoggedOn, 0},
    {ID_IGNORED_NO_KEY_A, nullptr, {}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kDefault, 0},
    {ID_IGNORED_NO_KEY_B, nullptr, {}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kDefault, 0},
    {ID_IGNORED_NO_KEY_C, nullptr, {}, kNoRight, kNoKind, -1, kNoSlot, kIgnored, kAnyRow, kDefault, 0},
};

// Compares the rows pairwise, and for each pair their keys, entirely in the compiler. The cost
// grows with the square of the number of rows but adds nothing at run time.
constexpr bool IdsAndKeysUnique() {
    for (size_t i = 0; i < std::size(kCommands); ++i)
        for (size_t j = 0; j < std::size(kCommands); ++j) {
            // A row always matches its own id, so the same position is left out.
            if (i != j && kCommands[i].id == kCommands[j].id) return false;
            // Keys are told apart by address and not by row number, so that two keys of one row
            // are compared as well: ID_BUY_ORDER_ENTRY has both F1 and keypad plus. Unfilled key
            // places hold key 0 and are skipped; without that test, rows with few or no keys, such
            // as ID_ABOUT, would clash with one another. F1 and Alt+F1 pass, because the modifiers
            // differ.
            for (const COMMAND_KEY& a : kCommands[i].keys)
                for (const COMMAND_KEY& b : kCommands[j].keys)
                    if (a.key != 0 && &a != &b && a.key == b.key && a.mods == b.mods) return false;
        }
    return true;
}
// FindCommand stops at the first matching id, so a repeated one would hide the later row. Rows
// with kIgnored claim their keys too: giving Ctrl+F2 to a new command fails here until
// ID_IGNORED_CTRL_F2 lets go of it. Menu texts and the popup lists are not covered by this check.
static_assert(IdsAndKeysUnique(), "a command id or a key used twice");

// The lists fix the order of the items within a popup. A 0 is a break between groups and not a
// command: here it parts the first eight items from the ten after it. The ids listed should have
// rows with a menu text; rows whose text is null are left out of the popup lists.
constexpr UINT kMarketItems[] = {
    ID_MARKET_WATCH, ID_MARKET_BY_ORDER, ID_MARKET_BY_PRICE, ID_SPREAD_MBP, ID_MARKET_BY_AGGREGATE,
    ID_91_DAY_TBILL_MBP, ID_OPTIONS_CHAIN, ID_SNAP_QUOTE, 0, ID_CONTRACT_DESCRIPTOR, ID_SORT_MARKET_WATCH,
    ID_MARKET_MOVEMENT, ID_ACTIVE_SECURITY_LIST, ID_SECURITY_LIST, ID_SPREAD_COMBINATION_LIST, ID_ASSET_LIST,
    ID_SHORT_DESCRIPTOR, ID_DBSNAPSHOT, ID_TICKER_SELECTION};
// Outstanding orders, activity log and order status each name their spread counterpart in the
// row's last column, yet the counterparts are items of their own here. The two differ in state:
// with CD logged off, GetCommandState disables the spread items, while the plain ones keep their
// default state.
constexpr UINT kInquiryItems[] = {
    ID_MARKET_INQUIRY, ID_AUCTION_INQUIRY, ID_OUTSTANDING_ORDERS, ID_SPREAD_OUTSTANDING_ORDERS, ID_ACTIVITY_LOG,
    ID_SPREAD_ACTIVITY_LOG, ID_PREVIOUS_TRADES, ID_ORDER_STATUS, ID_SPREAD_ORDER_STATUS, 0, ID_NET_POSITION,
    ID_PORTFOLIO_MONITOR, ID_TRADE_MOD_COL_TRADE_CXL_STATUS};
// ID_SELL_ORDER_ENTRY_KEYPAD is missing on purpose of its row: it has no text and serves only the
// keypad minus key. The enable rules differ widely within this popup. For a CD user of type 4 in
// category 3 who is logged on, both closeout items are enabled and both kill switches disabled; in
// category 4 the closeout items stay enabled and the kill switches become enabled too.
// ID_GIVE_UP_TRADES has kNever and so is disabled for everyone.
constexpr UINT kTransactionItems[] = {
    ID_BUY_ORDER_ENTRY, ID_SELL_ORDER_ENTRY, ID_ORDER_MODIFICATION, ID_ORDER_CANCELLATION,
    ID_QUICK_ORDER_CANCELLATION, ID_SPREAD_ORDER, 0, ID_TRADE_MODIFICATION, ID_TRADE_CANCELLATION,
    ID_MULTIPLE_TRADE_CXL_MOD, ID_BULK_TRADE_MODIFICATION, ID_BULK_TRADE_CANCELLATION, ID_GIVE_UP_TRADES, 0,
    ID_OFFLINE_ORDER_ENTRY, ID_CLOSEOUT_OFFLINE_ORDER_ENTRY, ID_CLOSEOUT_ORDER_ENTRY, 0, ID_KILL_SWITCH,
    ID_TRADING_MEMBER_KILL_SWITCH};
// The user management items look alike but follow different rules. With CM type 1 and CD type 5,
// branch limits and user id reset are enabled while password reset and unlock are not. CD type 4
// enables all four, except that password reset also needs the CD logon.
constexpr UINT kDialogsItems[] = {
    ID_ORDER_ENTRY_DEFAULT, ID_CLIENT_MASTER, ID_DEBARRED_CLIENT_MASTER, ID_ORDER_LIMITS, ID_USER_BRANCH_LIMITS, 0,
    ID_RESET_USER_ID, ID_RESET_PASSWORD, ID_UNLOCK_USER, ID_AUTO_LOCK_INTERVAL};
// Several of these items carry a check mark that GetCommandState reads from the window named in
// the row's kind column, so a row with kWindowShown or kLargeMessageArea needs a real kind there.
// ID_MENU_BAR reads the session's own flag instead, and its Ctrl+M key reaches the command without
// the menu.
constexpr UINT kMiscellaneousItems[] = {
    ID_MENU_BAR, ID_CD_TICKER, ID_ASSET_WINDOW, ID_MESSAGE_WINDOW, ID_FULL_MESSAGE_WINDOW, ID_ONLINE_FILTER,
    ID_OFFLINE_FILTER, 0, ID_LOGOUT};
// The two print items name a tool slot in their rows; the reprint has none, as its action is
// kFrame.
constexpr UINT kReportItems[] = {
    ID_REPORT_REPRINT, ID_OFFLINE_PRINT, ID_ONLINE_PRINT};
// The slot column has two meanings in this popup. For the tool windows before the break it is a
// toolslot value, but for the six switches after it, it is the index into the session's m_Switches
// that kSwitchOn reads. A row with kSwitchOn must therefore name a switch: kNoSlot or a toolslot
// value would read the wrong element or none at all.
constexpr UINT kToolsItems[] = {
    ID_SYS_CONFIG, ID_OPTIONS_CALCULATOR, ID_ADVANCED_OPTION_CALCULATOR, ID_VOLATILITY_AND_INTEREST_RATES,
    ID_YIELD_CALCULATOR, ID_PRICE_ALERTS, ID_FUTURE_PRICE_YIELD_CALCULATOR, ID_GRAPHS_AND_CHARTING_TOOL,
    ID_ONLINE_BACKUP, 0, ID_DISABLE_INQUIRY, ID_ORD_ENTRY_DEFAULT_FROM_MARKET_WATCH, ID_ENABLE_WARNING_CHECK,
    ID_LIMIT_PRICE_FOCUS, ID_ENABLE_IMPLIED_VOLATILITY, ID_ENABLE_OPTION_GREEKS};
// Help is on Alt+F1 because plain F1 belongs to buy order entry; About has no key.
constexpr UINT kHelpItems[] = {
    ID_HELP, ID_ABOUT};

// The letter after & in a title is its Alt-key mnemonic, and the eight differ: M, I, T, D, S, E,
// L, H. That is why Miscellaneous uses its S and Tools its L, as M and T are taken by Market and
// Transaction. A new popup needs a letter of its own, which nothing here verifies.
constexpr MENU_POPUP kPopups[] = {
    {"&Market", kMarketItems},
    {"&Inquiry", kInquiryItems},
    {"&Transaction", kTransactionItems},
    {"&Dialogs", kDialogsItems},
    {"Mi&scellaneous", kMiscellaneousItems},
    {"R&eport", kReportItems},
    {"Too&ls", kToolsItems},
    {"&Help", kHelpItems},
};

}  // namespace

// The span looks straight into the constant table, so it stays valid for the whole run and nothing
// is copied. It includes rows without a menu text and rows that are ignored, so a caller that
// shows texts must test for null.
std::span<const COMMAND_SPEC> GetCommandTable() { return kCommands; }

// A plain scan in table order; since ids are unique, the first match is the only one. An unknown
// id gives null, which callers have to test before using the row, as GetCommandState does.
const COMMAND_SPEC* FindCommand(UINT id) {
    // The loop variable must remain a reference: the address returned is that of the table's row,
    // and the address of a copy would be dead once the function returns.
    for (const COMMAND_SPEC& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

// Gives the popups in the order of kPopups. Their items are ids only, so text, keys and state come
// from the matching row through FindCommand.
std::span<const MENU_POPUP> GetMainMenuPopups() { return kPopups; }
