// Every command of the main frame as the shell answers it: its menu text, its
// keys, whether the application runs it, the right it asks, the window kind
// and view it shows, the tool slot it opens, what it does with every window at
// hand, and its enabled and checked state across the users that matter.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/CAppCommandEnv.h"
#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "app/CommandStates.h"
#include "app/CommandTable.h"
#include "app/ShellMenus.h"
#include "app/ToolbarImages.h"
#include "common/CommandIds.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "platform/controls/Menu.h"
#include "platform/display/Display.h"

namespace {

// Every window at hand, free and existing; every action is a line.
struct AtHandEnv : CAppCommandEnv {
    // The lines are kept in call order, since the log column of kRows compares the sequence as
    // well as the content.
    std::vector<std::string> log;
    // Every number goes through long, so ids, kinds and flags all print as plain decimals and a
    // bool prints as 0 or 1.
    static std::string N(long v) { return std::to_string(v); }
    void Log(const std::string& s) { log.push_back(s); }

    int GetSelectedRowType() override { return -1; }
    int GetDepthSourceKind() override { return -1; }
    bool IsTopVisible(int) override { return false; }
    bool Exists(int) override { return true; }
    // Kind 7 is the only one reported as shown, while Exists is true for every kind: a window can
    // exist here and still be hidden.
    bool IsShown(int kind) override { return kind == 7; }
    int GetCount(int) override { return 0; }
    int GetCapacity(int) override { return 1; }
    std::string GetSelectedInstrument(bool) override { return {}; }
    bool IsMarketWatchShown() override { return true; }
    bool IsLogonViewHidden() override { return true; }
    int GetSpreadHandOverFlag() override { return 0; }
    int GetFrameHeight(int) override { return 36; }
    int GetDisplayFlag(int) override { return 1; }
    bool TookFocusAfter(int, int) override { return true; }
    // Neither TakeFree nor Create ever fails here, so a log shows the path on which the command
    // obtained its window.
    bool TakeFree(int) override { return true; }
    // KindAndView reads this line back with sscanf, so the word and the order of kind, index and
    // flag must match the pattern there.
    void SetFree(int kind, int index, bool f) override { Log("free " + N(kind) + " " + N(index) + " " + N(f)); }
    bool Create(int kind) override {
        Log("create " + N(kind));
        return true;
    }
    void HideFirst(int kind) override { Log("hide " + N(kind)); }
    void ToggleFirst(int kind) override { Log("toggle " + N(kind)); }
    void FocusFirst(int kind) override { Log("focus " + N(kind)); }
    // The order of kind, message and wParam is what KindAndView parses. A line with message 1250
    // counts there as a view request, with the view in the last number.
    void PostFirst(int kind, UINT m, WPARAM w) override { Log("post " + N(kind) + " " + N(m) + " " + N(long(w))); }
    LRESULT SendFirst(int kind, UINT m, WPARAM w) override {  // a shown list takes the action
        Log("send " + N(kind) + " " + N(m) + " " + N(long(w)));
        return 1;
    }
    void SendTop(int kind, UINT m, WPARAM w) override { Log("top " + N(kind) + " " + N(m) + " " + N(long(w))); }
    void PostMainCommand(UINT c) override { Log("main " + N(c)); }
    void SendMarketWatchCommand(UINT c) override { Log("mw " + N(c)); }
    void FocusMainWindow() override { Log("focus main"); }
    void ToggleMenuBar() override { Log("menubar"); }
    void NotifyOptionChain() override { Log("notify chain"); }
    // The four fill calls differ only in the word they log, which shows where a command takes its
    // order data from. They return 1 and leave the record untouched, so the values in a later ot
    // line do not come from here.
    int FillFromSelection(OT_INIT_INFO*) override { return Fill("sel"); }
    int FillFromMarketWatch(OT_INIT_INFO*) override { return Fill("mw"); }
    int FillFromDepthSource(OT_INIT_INFO*) override { return Fill("depth"); }
    int FillFromOptionChain(OT_INIT_INFO*) override { return Fill("oc"); }
    int Fill(const char* from) {
        Log(std::string("fill ") + from);
        return 1;
    }
    void OpenOTWindow(OT_INIT_INFO* r) override {
        // Only three fields of the record are logged. Buy and sell entry share request kind 5 and
        // differ in the side: "ot 5 side 1 ml 0" against "ot 5 side 2 ml 0".
        Log("ot " + N(r->requestKind) + " side " + N(r->side) + " ml " + N(r->multiLegSide));
    }
    void RunDialog(UINT c) override { Log("dialog " + N(c)); }
    // ToolSlot takes the second number of this line as the slot, so the command id has to come
    // first.
    void ShowToolWindow(UINT c, int slot) override { Log("tool " + N(c) + " " + N(slot)); }
    void ShowSystemConfiguration() override { Log("sysconfig"); }
    void OpenHelp() override { Log("help"); }
    void ShowOnlineFilter() override { Log("online filter"); }
    void ShowMessage(const std::string& text) override {
        // The refusal text is shortened to a fixed marker that Refusals compares in full. Other
        // messages are logged word for word, so changing their wording changes the expected rows.
        Log(text == CAppCommands::kRestrictedText ? std::string("msg restricted") : "msg " + text);
    }
};

// Who is logged on: user type per market (-1 logged off) and the CD member category.
struct Users {
    int cm, cd, category;
};

// Puts one user into a fresh session: market 0 takes cm, market 1 takes cd and the category. A
// logged-off market gets type 0, the same number a dealer has, so only the logged-on flag tells
// the two apart. The category is stored even when the CD side is logged off.
void LogOn(CAppSession& session, const Users& u) {
    CMarketSession& cm = session.GetMarketSession(0);
    CMarketSession& cd = session.GetMarketSession(1);
    cm.m_LoggedOn.store(u.cm >= 0);
    cm.m_UserType = static_cast<int16_t>(u.cm >= 0 ? u.cm : 0);
    cd.m_LoggedOn.store(u.cd >= 0);
    cd.m_UserType = static_cast<int16_t>(u.cd >= 0 ? u.cd : 0);
    cd.m_UserCategory = static_cast<int16_t>(u.category);
}

// Logged on to both markets with type 0, so commands that need either market can run; the log,
// kind, view and slot columns are taken with this user.
const Users kDealers{0, 0, 1};

// The users a state is read for, one character each in the state column:
// '-' default state, '0' disabled, '1' enabled, 'u' enabled and unchecked,
// 'c' enabled and checked.
const Users kStateUsers[] = {
    {-1, -1, 0},  // nobody
    {0, -1, 1},   // a CM dealer
    {-1, 0, 1},   // a CD dealer
    {0, 0, 1},    // both
    {-1, 4, 3},   // a CD corporate manager of category 3
    {-1, 4, 4},   // of category 4
    {-1, 6, 1},   // a CD admin
    {5, -1, 1},   // a CM branch manager
    {-1, 3, 3},   // a CD inquiry user of category 3
};

// Builds the state column, one character per entry of kStateUsers in that order, so reordering or
// adding users changes every row. For example, "001111101" is disabled for nobody, the CM dealer
// and the CM branch manager and enabled for the six users with a CD logon. Session and environment
// are new for each user, so no state carries over.
std::string States(UINT id) {
    std::string out;
    for (const Users& u : kStateUsers) {
        CAppSession session;
        LogOn(session, u);
        AtHandEnv env;
        const COMMAND_STATE s = GetCommandState(id, session, env);
        // The order of the tests matters: a command without a state of its own gives '-' whatever
        // its other fields hold, and a disabled one gives '0' even if it is checked. A negative
        // checked value means there is no check mark to report.
        if (!s.handled) out += '-';
        else if (!s.enabled) out += '0';
        else if (s.checked < 0) out += '1';
        else out += s.checked ? 'c' : 'u';
    }
    return out;
}

// Executes one command against a new session and environment and returns what it logged. An empty
// result means the command ran without reaching any logging call, as the rows with an empty log
// expect. Session, environment and pending are declared before the commands object that is built
// on them, so they are destroyed after it.
std::vector<std::string> RunAtHand(UINT id, const Users& users) {
    CAppSession session;
    LogOn(session, users);
    AtHandEnv env;
    // A starting value for the variable that CAppCommands is given; the test does not read it
    // afterwards.
    int32_t pending = 4;
    CAppCommands commands(session, env, pending);
    commands.Execute(id);
    return env.log;
}

// The separator goes between lines only, so an empty log gives an empty string and a single line
// stays as it is.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "; ") + l;
    return out;
}

// The window kind and view a command asks for: its first view request, else
// the first kind whose registry entry it marks (a dialog registered under it,
// a window created for it).
void KindAndView(const std::vector<std::string>& log, int& kind, int& view) {
    // Both start at -1, so a log with no matching line reads as no kind and no view.
    kind = view = -1;
    for (const std::string& l : log) {
        int k = 0, v = 0;
        // The literal 1250 has to match before the second number is read, so a result of 2 means a
        // view request. "post 10 273 7" stops after the kind, returns 1 and is passed over.
        if (std::sscanf(l.c_str(), "post %d 1250 %d", &k, &v) == 2) {
            kind = k;
            view = v;
            return;
        }
    }
    // This pass runs only when no view request was found anywhere in the log, since a free line
    // often comes before the post: "free 73 0 1; post 73 1250 0" must give view 0 as well as kind
    // 73. In "free 17 0 0; dialog 7016; free 17 0 1" there is no post, so the first free line
    // gives kind 17 and the view stays -1.
    for (const std::string& l : log) {
        int k = 0, index = 0, free = 0;
        if (std::sscanf(l.c_str(), "free %d %d %d", &k, &index, &free) == 3) {
            kind = k;
            return;
        }
    }
}

// Returns the slot of the first tool line. The value for no tool line is -2 because -1 is a slot
// that commands do pass: the active security list logs "tool 32819 -1".
int ToolSlot(const std::vector<std::string>& log) {
    for (const std::string& l : log) {
        unsigned c = 0;
        int slot = 0;
        if (std::sscanf(l.c_str(), "tool %u %d", &c, &slot) == 2) return slot;
    }
    return -2;  // none
}

// Which of the five restriction classes refuse the command, one 0/1 each;
// the right a command asks is the kind that the same classes restrict.
const Users kClassUsers[] = {{3, -1, 1}, {-1, 3, 1}, {-1, 4, 3}, {-1, 0, 3}, {-1, 6, 1}};

// Runs the command once for each entry of kClassUsers and writes 1 where it was refused. The
// position in the string is the class number that Restrictions uses, so both orders must stay the
// same. For previous trades the result is "11000": the users of type 3 in either market are
// refused and the other three are not.
std::string Refusals(UINT id) {
    std::string out;
    for (const Users& u : kClassUsers) {
        // Only the first line counts, so a refusal has to come before any other action. The empty
        // check comes first because front() on an empty vector is undefined, and a command that
        // logs nothing was not refused.
        const auto log = RunAtHand(id, u);
        out += !log.empty() && log.front() == "msg restricted" ? '1' : '0';
    }
    return out;
}

// Asks the session's rule directly for classes 0 to 4, without running a command. The test
// compares this with Refusals, so a command that asks for a different right than its row names
// shows up as two different strings.
std::string Restrictions(int kind) {
    const CAppSession session;
    std::string out;
    for (int c = 0; c < 5; ++c) out += session.IsKindRestricted(c, kind) ? '1' : '0';
    return out;
}

// The menu items of menu 143, by command: the item's text and its popup.
struct MenuItem {
    // MainMenuItems fills this by position, popup title first, so swapping the two members would
    // swap the columns without a compile error.
    std::string popup, text;
};
// Walks the loaded menu one level deep and maps each command id to its raw texts, with the
// ampersands and the tab before the key left in, as the rows spell them. The display has to be
// started first, which both callers of the menu functions do at their top.
std::map<UINT, MenuItem> MainMenuItems() {
    shell::RegisterShellResources();
    std::map<UINT, MenuItem> items;
    HMENU menu = ::LoadMenu(nullptr, shell::kMainMenu);
    for (int p = 0; p < ::GetMenuItemCount(menu); ++p) {
        char title[128] = {};
        ::GetMenuString(menu, static_cast<UINT>(p), title, sizeof title, MF_BYPOSITION);
        HMENU popup = ::GetSubMenu(menu, p);
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
            const UINT id = ::GetMenuItemID(popup, i);
            // Separators have id 0 and are left out here; MenuPopupsAndToolbarInOrder checks where
            // they stand.
            if (id == 0) continue;
            char text[128] = {};
            ::GetMenuString(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            // A second item with the same id would not replace the first, so this map cannot show
            // duplicates. RowsAreWellFormed counts the ids in the popups for that.
            items.emplace(id, MenuItem{title, text});
        }
    }
    ::DestroyMenu(menu);
    return items;
}

// Collects every key bound to the command, in the order of the key table, which is why a row must
// list several keys in that order: "F1, Num +" for buy order entry. A command without a key gives
// an empty string.
std::string KeysOf(UINT id) {
    std::string out;
    for (const ACCEL& key : shell::GetLoggedOnKeys())
        if (key.cmd == id) out += (out.empty() ? "" : ", ") + shell::KeyText(key);
    return out;
}

// Today's rows. kind and view: as KindAndView reads them; slot -2: no tool window; states over
// kStateUsers; log: what the command does for two dealers with every window at
// hand.
struct Row {
    // The key of the row: it is looked up in the menu and the key table, must occur only once in
    // kRows, and is printed with any failure.
    UINT id;
    // The title as the menu stores it, ampersand included; empty, like menuText, for a command
    // that is not on the menu.
    const char* popup;
    const char* menuText;  // with its first key after a tab
    // All keys of the command, while menuText carries only the first. A command can have keys
    // without a menu item, as the keypad minus does.
    const char* keys;
    // When false, the test stops after the state column, so the refusals, kind, view, slot and log
    // of such a row are not compared with anything.
    bool application;
    // The window kind whose restriction the command asks for. With -1 only the comparison with
    // Restrictions is skipped; the refusals are still checked, and they need not be all zero: the
    // client master has -1 and "00010".
    int right;  // -1 none
    // Five characters in the order of kClassUsers, 1 for refused.
    const char* refusals;
    // Derived from the log by KindAndView, so it has to agree with the log column of the same row;
    // -1 when the log holds neither a view request nor a free line.
    int kind;
    // Stays -1 when the kind was found through a free line, as for net position with kind 17.
    int view;
    // Here -1 is a real slot value passed to ShowToolWindow, so a row without a tool window has to
    // say -2.
    int slot;
    // Nine characters, one for each entry of kStateUsers.
    const char* states;
    // The logged lines joined with "; ". An empty string is an expectation too: the command must
    // do nothing that the environment logs.
    const char* log;
};

// The order of the rows does not matter, but coverage does: a new menu item or key needs a row
// here, or the loops at the end of the first test fail. Snap quote shows how the columns hang
// together: its log "free 30 0 1; create 30; focus 30; post 30 1250 10" yields kind 30, view 10
// and slot -2, and its right is refused only to the last class user, "00001".
const Row kRows[] = {
    {ID_MARKET_WATCH, "&Market", "Market &Watch\tF4", "F4", true, -1, "00000", -1, -1, -2, "---------", "mw 7007"},
    {ID_MARKET_BY_ORDER, "&Market", "Market By &Order\tF5", "F5", true, -1, "00000", kKindComInquiryWnd, 0, -2,
     "111111111", "post 9 1250 0"},
    {ID_MARKET_BY_PRICE, "&Market", "Market By &Price \tF6", "F6", true, -1, "00000", kKindComInquiryWnd, 1, -2,
     "111111111", "post 9 1250 1"},
    {ID_SPREAD_MBP, "&Market", "&Spread MBP\tCtrl+F7", "Ctrl+F7", true, -1, "00000", kKindComInquiryWnd, 3, -2,
     "001111101", "post 9 1250 3"},
    {ID_MARKET_BY_AGGREGATE, "&Market", "Market By Aggregate\tCtrl+Shift+F6", "Ctrl+Shift+F6", true, -1, "00000",
     kKindMBAWnd, 0, -2, "111111111", "free 73 0 1; post 73 1250 0"},
    {ID_91_DAY_TBILL_MBP, "&Market", "91 Day TBill MBP\tCtrl+Alt+F6", "Ctrl+Alt+F6", true, -1, "00000",
     kKindComInquiryWnd, 11, -2, "---------", "post 9 1250 11"},
    {ID_OPTIONS_CHAIN, "&Market", "Options Chain\tCtrl+Shift+F7", "Ctrl+Shift+F7", true, -1, "00000", kKindOptionChain,
     0, -2, "---------", "post 77 1250 0"},
    {ID_SNAP_QUOTE, "&Market", "Snap &Quote\tF9", "F9", true, kKindSnapQuote, "00001", kKindSnapQuote, 10, -2,
     "---------", "free 30 0 1; create 30; focus 30; post 30 1250 10"},
    {ID_CONTRACT_DESCRIPTOR, "&Market", "&Contract Descriptor\tShift+F8", "Shift+F8", true, -1, "00000", -1, -1, -2,
     "---------", "mw 32805"},
    {ID_SORT_MARKET_WATCH, "&Market", "So&rt Market Watch\tAlt+F5", "Alt+F5", true, -1, "00000", -1, -1, -2,
     "---------", "mw 32806"},
    {ID_MARKET_MOVEMENT, "&Market", "Mar&ket Movement\tShift+F10", "Shift+F10", true, kKindMarketMovement, "00001", -1,
     -1, -2, "---------", "dialog 7003"},
    {ID_ACTIVE_SECURITY_LIST, "&Market", "Acti&ve Security List\tCtrl+S", "Ctrl+S", true, kKindActiveSec, "00001", -1,
     -1, -1, "---------", "tool 32819 -1"},
    {ID_SECURITY_LIST, "&Market", "&Security List\tShift+F7", "Shift+F7", true, -1, "00000", -1, -1, 29, "---------",
     "tool 7019 29"},
    {ID_SPREAD_COMBINATION_LIST, "&Market", "Spread &Combination List\tCtrl+F12", "Ctrl+F12", true, -1, "00000", -1, -1,
     29, "001111101", "tool 32851 29"},
    {ID_ASSET_LIST, "&Market", "Asset L&ist\tCtrl+Shift+A", "Ctrl+Shift+A", true, -1, "00000", -1, -1, 29, "---------",
     "tool 208 29"},
    {ID_SHORT_DESCRIPTOR, "&Market", "Short &Descriptor\tCtrl+F9", "Ctrl+F9", true, -1, "00000", -1, -1, 39,
     "---------", "tool 32788 39"},
    {ID_DBSNAPSHOT, "&Market", "DBSnapS&hot\tCtrl+PgDn", "Ctrl+PgDn", true, -1, "00000", -1, -1, 36, "---------",
     "tool 32807 36"},
    {ID_TICKER_SELECTION, "&Market", "&Ticker Selection\tAlt+F8", "Alt+F8", true, -1, "00000", -1, -1, -2, "---------",
     "dialog 32786"},
    {ID_MARKET_INQUIRY, "&Inquiry", "Market &Inquiry\tF11", "F11", true, kKindMktInq, "00001", kKindComInquiryWnd, 2,
     -2, "---------", "post 9 1250 2"},
    {ID_AUCTION_INQUIRY, "&Inquiry", "&Auction Inquiry\tShift+F11", "Shift+F11", true, -1, "00000", kKindAucInquiry, 9,
     -2, "111111111", "free 47 0 1; create 47; post 47 1250 9"},
    {ID_OUTSTANDING_ORDERS, "&Inquiry", "&Outstanding Orders\tF3", "F3", true, kKindOutStandingOrderDisplay, "11001",
     kKindOutstandingOrdersInq, 4, -2, "---------", "post 28 1250 4"},
    {ID_SPREAD_OUTSTANDING_ORDERS, "&Inquiry", "Sp&read Outstanding Orders\tCtrl+F11", "Ctrl+F11", true,
     kKindSpdOutOrdDetails, "10111", kKindComInquiryWnd, 5, -2, "001111101", "post 9 1250 5"},
    {ID_ACTIVITY_LOG, "&Inquiry", "Activity &Log\tF7", "F7", true, kKindActivityLogDetails, "11111",
     kKindActivityLogInq, 7, -2, "---------", "free 37 0 1; create 37; post 37 1250 7"},
    {ID_SPREAD_ACTIVITY_LOG, "&Inquiry", "Spread Activit&y Log\tAlt+F2", "Alt+F2", true, kKindSpdActivityLog, "10111",
     kKindComInquiryWnd, 8, -2, "001111101", "post 9 1250 8"},
    {ID_PREVIOUS_TRADES, "&Inquiry", "Pre&vious Trades\tF8", "F8", true, kKindPrevTrades, "11000",
     kKindPreviousTradesInq, 6, -2, "---------", "post 33 1250 6"},
    {ID_ORDER_STATUS, "&Inquiry", "Ord&er Status\tShift+F12", "Shift+F12", true, kKindOrderStatusWin, "11111",
     kKindOrderStatusWin, -1, -2, "---------", "free 40 0 1; create 40; fill sel; ot 13 side 0 ml 0"},
    {ID_SPREAD_ORDER_STATUS, "&Inquiry", "Spre&ad Order Status\tCtrl+F8", "Ctrl+F8", true, kKindSpdOrderStatusWin,
     "11111", kKindSpdOrderStatusWin, -1, -2, "001111101", "free 41 0 1; create 41; fill sel; ot 14 side 0 ml 0"},
    {ID_NET_POSITION, "&Inquiry", "Net &Position\tAlt+F6", "Alt+F6", true, kKindNetPosSheet, "11000", kKindNetPosSheet,
     -1, -2, "---------", "free 17 0 0; dialog 7016; free 17 0 1"},
    {ID_PORTFOLIO_MONITOR, "&Inquiry", "&Portfolio Monitor\tCtrl+Shift+E", "Ctrl+Shift+E", true, -1, "00000", -1, -1,
     -2, "---------", "dialog 32877"},
    {ID_TRADE_MOD_COL_TRADE_CXL_STATUS, "&Inquiry", "Trade Mod / COL / Trade Cxl Status\tCtrl+Shift+N", "Ctrl+Shift+N",
     true, -1, "00000", -1, -1, -2, "000001000", "dialog 222"},
    {ID_BUY_ORDER_ENTRY, "&Transaction", "&Buy Order Entry\tF1", "F1, Num +", true, kKindOrderWindow, "11111", -1, -1,
     -2, "111111111", "fill mw; ot 5 side 1 ml 0"},
    {ID_SELL_ORDER_ENTRY, "&Transaction", "&Sell Order Entry\tF2", "F2", true, kKindOrderWindow, "11111", -1, -1, -2,
     "111111111", "fill mw; ot 5 side 2 ml 0"},
    {ID_SELL_ORDER_ENTRY_KEYPAD, "", "", "Num -", true, kKindOrderWindow, "11111", -1, -1, -2, "---------",
     "fill mw; ot 5 side 2 ml 0"},
    {ID_ORDER_MODIFICATION, "&Transaction", "Order &Modification \tShift+F2", "Shift+F2", true, kKindOrderWindow,
     "11111", -1, -1, -2, "---------", "fill sel; ot 3 side 2 ml 0"},
    {ID_ORDER_CANCELLATION, "&Transaction", "Order &Cancellation\tShift+F1", "Shift+F1", true, kKindOrderWindow,
     "11111", -1, -1, -2, "---------", "fill sel; ot 4 side 1 ml 0"},
    {ID_QUICK_ORDER_CANCELLATION, "&Transaction", "Q&uick Order Cancellation\tShift+F3", "Shift+F3", true,
     kKindOrderWindow, "11111", -1, -1, -2, "---------", "fill sel; ot 6 side 1 ml 0"},
    {ID_SPREAD_ORDER, "&Transaction", "S&pread Order\tCtrl+F3", "Ctrl+F3", true, kKindMultiLegOrderWindow, "11111", -1,
     -1, -2, "001111101", "fill mw; ot 7 side 1 ml 4"},
    {ID_TRADE_MODIFICATION, "&Transaction", "Tra&de Modification \tShift+F5", "Shift+F5", true, kKindTradeWindow,
     "11111", -1, -1, -2, "---------", "fill sel; ot 1 side 1 ml 0"},
    {ID_TRADE_CANCELLATION, "&Transaction", "&Trade Cancellation \tShift+F4", "Shift+F4", true, kKindTradeWindow,
     "11111", -1, -1, -2, "---------", "fill sel; ot 2 side 1 ml 0"},
    {ID_MULTIPLE_TRADE_CXL_MOD, "&Transaction", "Multiple Trade Cxl/ Mod\tShift+F6", "Shift+F6", true, -1, "00000",
     kKindMultipleTradeCxl, -1, -2, "001101100", "free 70 0 0; dialog 32869; free 70 0 1"},
    {ID_BULK_TRADE_MODIFICATION, "&Transaction", "Bulk Trade Modification\tCtrl+Shift+B", "Ctrl+Shift+B", true,
     kKindBlkTrdModUpld, "00000", kKindBlkTrdModUpld, -1, -2, "001111101", "free 79 0 0; dialog 256; free 79 0 1"},
    {ID_BULK_TRADE_CANCELLATION, "&Transaction", "Bulk Trade Cancellation\tCtrl+Shift+H", "Ctrl+Shift+H", true,
     kKindBlkTrdCxlUpld, "00000", kKindBlkTrdCxlUpld, -1, -2, "001111101", "free 80 0 0; dialog 251; free 80 0 1"},
    {ID_GIVE_UP_TRADES, "&Transaction", "&Give Up Trades\tCtrl+G", "Ctrl+G", true, kKindGiveUpTrdDlg, "11011", -1, -1,
     -2, "000000000", ""},
    {ID_OFFLINE_ORDER_ENTRY, "&Transaction", "Offline Order Entr&y\tShift+F9", "Shift+F9", true, kKindOfflnOrd, "11111",
     -1, -1, 8, "---------", "tool 32817 8"},
    {ID_CLOSEOUT_OFFLINE_ORDER_ENTRY, "&Transaction", "Closeout Offline Order Entry\tCtrl+Shift+W", "Ctrl+Shift+W",
     true, -1, "00000", -1, -1, -2, "000011000", ""},
    {ID_CLOSEOUT_ORDER_ENTRY, "&Transaction", "Closeout Order E&ntry\tCtrl+Shift+X", "Ctrl+Shift+X", true, -1, "00000",
     -1, -1, -2, "000011000", ""},
    {ID_KILL_SWITCH, "&Transaction", "&Kill Switch\tCtrl+K", "Ctrl+K", true, -1, "00000", -1, -1, -2, "111101110",
     "dialog 32881"},
    {ID_TRADING_MEMBER_KILL_SWITCH, "&Transaction", "Trading Member Kill S&witch\tCtrl+Shift+K", "Ctrl+Shift+K", true,
     -1, "00000", -1, -1, -2, "000001000", "dialog 32882"},
    {ID_ORDER_ENTRY_DEFAULT, "&Dialogs", "Order &Entry Default\tCtrl+E", "Ctrl+E", true, -1, "00000", -1, -1, -2,
     "---------", "dialog 32809"},
    {ID_CLIENT_MASTER, "&Dialogs", "Client M&aster\tCtrl+Shift+M", "Ctrl+Shift+M", true, -1, "00010", -1, -1, -2,
     "---------", "dialog 32808"},
    {ID_DEBARRED_CLIENT_MASTER, "&Dialogs", "Debarred Clie&nt Master\tCtrl+Shift+D", "Ctrl+Shift+D", true, -1, "00010",
     -1, -1, -2, "---------", "dialog 32859"},
    {ID_ORDER_LIMITS, "&Dialogs", "Order Li&mits\tCtrl+Shift+O", "Ctrl+Shift+O", true, kKindOrdLim, "01111", -1, -1, -2,
     "---------", "dialog 32834"},
    {ID_USER_BRANCH_LIMITS, "&Dialogs", "User/&BranchLimits\tCtrl+Shift+L", "Ctrl+Shift+L", true, -1, "00000", -1, -1,
     1, "111111010", "tool 32835 1"},
    {ID_RESET_USER_ID, "&Dialogs", "&Reset User ID\tCtrl+Shift+R", "Ctrl+Shift+R", true, -1, "00000", -1, -1, -2,
     "000011010", "dialog 32848"},
    {ID_RESET_PASSWORD, "&Dialogs", "Reset Password\tCtrl+Shift+T", "Ctrl+Shift+T", true, -1, "00000", -1, -1, -2,
     "000011000", "dialog 32872"},
    {ID_UNLOCK_USER, "&Dialogs", "Unlock User\tCtrl+Shift+U", "Ctrl+Shift+U", true, -1, "00000", -1, -1, -2,
     "000011000", "dialog 32878"},
    {ID_AUTO_LOCK_INTERVAL, "&Dialogs", "&Auto-lock Interval\tCtrl+L", "Ctrl+L", true, -1, "00000", -1, -1, -2,
     "---------", "dialog 32828"},
    {ID_MENU_BAR, "Mi&scellaneous", "&Menu Bar\tCtrl+M", "Ctrl+M", true, -1, "00000", -1, -1, -2, "uuuuuuuuu",
     "menubar; notify chain"},
    {ID_CD_TICKER, "Mi&scellaneous", "CD Tic&ker\tCtrl+Q", "Ctrl+Q", true, -1, "00000", -1, -1, -2, "uuuuuuuuu",
     "toggle 3; notify chain"},
    {ID_ASSET_WINDOW, "Mi&scellaneous", "Asse&t Window\tCtrl+I", "Ctrl+I", true, -1, "00000", -1, -1, -2, "uuuuuuuuu",
     "toggle 6"},
    {ID_MESSAGE_WINDOW, "Mi&scellaneous", "&Message Window\tF10", "F10", true, -1, "00000", -1, -1, -2, "uuuuuuuuu",
     "notify chain"},
    {ID_FULL_MESSAGE_WINDOW, "Mi&scellaneous", "&Full Message Window\tCtrl+F10", "Ctrl+F10", true, -1, "00000",
     kKindFullMessageWindow, 0, -2, "uuuuuuuuu", "toggle 10; focus 10; post 10 1250 0"},
    {ID_ONLINE_FILTER, "Mi&scellaneous", "On&line Filter\tCtrl+Shift+F", "Ctrl+Shift+F", true, -1, "00000", -1, -1, -2,
     "---------", "online filter"},
    {ID_OFFLINE_FILTER, "Mi&scellaneous", "&Offline Filter\tShift+F", "Shift+F", true, -1, "00000", -1, -1, -2,
     "---------", "toggle 10; post 10 273 7"},
    {ID_LOGOUT, "Mi&scellaneous", "Log&out\tAlt+F4", "Alt+F4", false, -1, "00000", -1, -1, -2, "011111111", ""},
    {ID_REPORT_REPRINT, "R&eport", "&Report Reprint\tCtrl+R", "Ctrl+R", false, -1, "00000", -1, -1, -2, "---------",
     ""},
    {ID_OFFLINE_PRINT, "R&eport", "O&ffLine Print\tCtrl+F", "Ctrl+F", true, -1, "00000", -1, -1, 37, "---------",
     "tool 32815 37"},
    {ID_ONLINE_PRINT, "R&eport", "&Online Print\tCtrl+O", "Ctrl+O", true, -1, "00000", -1, -1, 38, "---------",
     "tool 32816 38"},
    {ID_SYS_CONFIG, "Too&ls", "&Sys Config\tCtrl+Space", "Ctrl+Space", true, -1, "00000", -1, -1, -2, "---------",
     "sysconfig"},
    {ID_OPTIONS_CALCULATOR, "Too&ls", "Options Calculator\tCtrl+PgUp", "Ctrl+PgUp", true, -1, "00000", -1, -1, -1,
     "001111101", "tool 7025 -1"},
    {ID_ADVANCED_OPTION_CALCULATOR, "Too&ls", "Advanced Option Calculator\tShift+PgUp", "Shift+PgUp", true, -1, "00000",
     -1, -1, 41, "---------", "tool 32870 41"},
    {ID_VOLATILITY_AND_INTEREST_RATES, "Too&ls", "Volatility and Interest Rates\tCtrl+Shift+V", "Ctrl+Shift+V", true,
     -1, "00000", -1, -1, 42, "---------", "tool 32871 42"},
    {ID_YIELD_CALCULATOR, "Too&ls", "Yield Calculato&r\tCtrl+Shift+Y", "Ctrl+Shift+Y", true, -1, "00000", -1, -1, 40,
     "---------", "tool 32875 40"},
    {ID_PRICE_ALERTS, "Too&ls", "Price &Alerts...", "", true, -1, "00000", -1, -1, 21, "---------", "tool 32839 21"},
    {ID_FUTURE_PRICE_YIELD_CALCULATOR, "Too&ls", "Future Price/Yield Calculator\tCtrl+Y", "Ctrl+Y", true, -1, "00000",
     -1, -1, 34, "---------", "tool 32884 34"},
    {ID_GRAPHS_AND_CHARTING_TOOL, "Too&ls", "&Graphs and Charting Tool\tCtrl+Shift+S", "Ctrl+Shift+S", true, -1,
     "00000", -1, -1, 27, "---------", "tool 32860 27"},
    {ID_ONLINE_BACKUP, "Too&ls", "Online Back&up \tAlt+F7", "Alt+F7", true, -1, "11110", -1, -1, 2, "---------",
     "tool 7017 2"},
    {ID_DISABLE_INQUIRY, "Too&ls", "&Disable Inquiry\tCtrl+P", "Ctrl+P", true, -1, "00000", -1, -1, -2, "uuuuuuuuu",
     "msg Inquiry Window will be disabled on defaulting; focus main"},
    {ID_ORD_ENTRY_DEFAULT_FROM_MARKET_WATCH, "Too&ls", "&Ord Entry Default From Market Watch\tCtrl+D", "Ctrl+D", true,
     -1, "00000", -1, -1, -2, "uuuuuuuuu", "focus main"},
    {ID_ENABLE_WARNING_CHECK, "Too&ls", "&Enable Warning Check for Ord Entry/Mod/Cxl\tCtrl+Shift+C", "Ctrl+Shift+C",
     true, -1, "00000", -1, -1, -2, "uuuuuuuuu", "msg Enabled Warning check's for Order Entry/Mod/Cxl; focus main"},
    {ID_LIMIT_PRICE_FOCUS, "Too&ls", "Limit Price &Focus\tCtrl+Shift+P", "Ctrl+Shift+P", true, -1, "00000", -1, -1, -2,
     "uuuuuuuuu", "msg Default focus will be on PAISA field for Order Entry/Order Modification; focus main"},
    {ID_ENABLE_IMPLIED_VOLATILITY, "Too&ls", "Enable Implied &Volatility\tCtrl+Shift+I", "Ctrl+Shift+I", true, -1,
     "00000", -1, -1, -2, "uuuuuuuuu", "msg Implied Volatility will be calculated.; focus main"},
    {ID_ENABLE_OPTION_GREEKS, "Too&ls", "Enable Option &Greeks\tCtrl+Shift+G", "Ctrl+Shift+G", true, -1, "00000", -1,
     -1, -2, "uuuuuuuuu", "msg Option Greeks will be calculated.; focus main"},
    {ID_HELP, "&Help", "&Help\tAlt+F1", "Alt+F1", true, -1, "00000", -1, -1, -2, "---------", "help"},
    {ID_ABOUT, "&Help", "&About", "", false, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_TICKER_AUTOMATIC, "", "", "", true, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_SWITCH_ORDERS_AND_WATCH, "", "", "Ctrl+Tab", true, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_FUNCTION_NOT_AVAILABLE, "", "", "Alt+F9, Alt+F10, Alt+F11, Alt+F12, Alt+Space", true, -1, "00000", -1, -1, -2,
     "---------", "msg Function not available!"},
    {ID_RESTRICTED_USER_NOTICE, "", "", "Shift+R", true, -1, "11110", -1, -1, -2, "010100010", ""},
    {ID_OTHER_MARKET_LOGON, "", "", "", false, -1, "00000", -1, -1, -2, "111011111", ""},
    {ID_COLOUR_CONFIGURATION, "", "", "Ctrl+T", false, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_FRAME_IGNORED_KEY, "", "", "Alt+Q", false, -1, "00000", -1, -1, -2, "010100010", ""},
    {ID_MARKET_MOVEMENT_ALTERNATE, "", "", "", false, -1, "00000", -1, -1, -2, "001111101", ""},
    {ID_CD_ONLY_UNHANDLED, "", "", "", false, -1, "00000", -1, -1, -2, "001111101", ""},
    {ID_FIXED_BUTTON, "", "", "", false, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_TOOLBAR_LOOK, "", "", "", false, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_CUSTOMIZE_TOOLBAR, "", "", "", false, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_IGNORED_ALT_F3, "", "", "Alt+F3", true, -1, "00000", -1, -1, -2, "010100010", ""},
    {ID_IGNORED_CTRL_F4, "", "", "Ctrl+F4", true, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_IGNORED_CTRL_F6, "", "", "Ctrl+F6", true, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_IGNORED_CTRL_F1, "", "", "Ctrl+F1", true, -1, "00000", -1, -1, -2, "001111101", ""},
    {ID_IGNORED_SHIFT_L, "", "", "Shift+L", true, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_CM_TICKER_IGNORED, "", "", "Ctrl+W", true, -1, "00000", -1, -1, -2, "uuuuuuuuu", ""},
    {ID_IGNORED_ALT_PAGE_UP, "", "", "Alt+PgUp", true, -1, "00000", -1, -1, -2, "001111101", ""},
    {ID_IGNORED_CTRL_ALT_SHIFT_T, "", "", "Ctrl+Alt+Shift+T", true, -1, "00000", -1, -1, -2, "010100010", ""},
    {ID_IGNORED_CTRL_F2, "", "", "Ctrl+F2", true, -1, "00000", -1, -1, -2, "001111101", ""},
    {ID_IGNORED_NO_KEY_A, "", "", "", true, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_IGNORED_NO_KEY_B, "", "", "", true, -1, "00000", -1, -1, -2, "---------", ""},
    {ID_IGNORED_NO_KEY_C, "", "", "", true, -1, "00000", -1, -1, -2, "---------", ""},
};

}  // namespace

// Compares each row with what the shell, the state function and the command runner answer for its
// id, then goes the other way and looks for menu items and keys that have no row. Both directions
// are needed: the first finds changed commands, the second finds added ones.
TEST(CommandTable, EveryCommandAsTheShellAnswersIt) {
    ASSERT_TRUE(platform::display::Start("headless"));
    // Read once for all rows, after the display has started.
    const auto menu = MainMenuItems();
    std::set<UINT> seen;
    for (const Row& r : kRows) {
        // Adds the id to each failure message inside the loop, which would otherwise show only the
        // differing values.
        SCOPED_TRACE(r.id);
        // insert reports false for an id already seen, so a row entered twice fails here.
        EXPECT_TRUE(seen.insert(r.id).second);
        const auto it = menu.find(r.id);
        // A command that is not on the menu is compared as empty text, so a row with a popup whose
        // item has disappeared fails, and so does an empty row whose command has been put on the
        // menu.
        EXPECT_EQ(it == menu.end() ? "" : it->second.popup, r.popup);
        EXPECT_EQ(it == menu.end() ? "" : it->second.text, r.menuText);
        EXPECT_EQ(KeysOf(r.id), r.keys);
        EXPECT_EQ(CAppCommands::IsApplicationCommand(r.id), r.application);
        // States are checked before the application test below, because commands that the
        // application does not run have a state as well.
        EXPECT_EQ(States(r.id), r.states);
        // The remaining columns come from running the command through CAppCommands, which applies
        // only to application commands.
        if (!r.application) continue;
        EXPECT_EQ(Refusals(r.id), r.refusals);
        // The value -1 is no window kind, so it must not reach IsKindRestricted.
        if (r.right >= 0) {
            EXPECT_EQ(Restrictions(r.right), r.refusals);
        }
        // One run as two dealers feeds all the checks below, so kind, view, slot and log describe
        // the same execution.
        const auto log = RunAtHand(r.id, kDealers);
        int kind = -1, view = -1;
        KindAndView(log, kind, view);
        EXPECT_EQ(kind, r.kind);
        EXPECT_EQ(view, r.view);
        EXPECT_EQ(ToolSlot(log), r.slot);
        EXPECT_EQ(Joined(log), r.log);
    }
    // Every menu item and every key belongs to a row.
    for (const auto& [id, item] : menu) EXPECT_TRUE(seen.count(id)) << id;
    // The keypad "/" and "*" are the active view's own commands, in no row.
    for (const ACCEL& key : shell::GetLoggedOnKeys()) {
        // These two are exempt by id, not by key, so another key bound to either of them would be
        // passed over as well.
        if (key.cmd == ID_ORDER_TOGGLE_MARKET_PRICE || key.cmd == ID_ORDER_RESET_ROW) continue;
        EXPECT_TRUE(seen.count(key.cmd)) << key.cmd;
    }
}

// Fixes what the lookup by id in the first test cannot see: the order of popups, items and toolbar
// buttons, and the position of the separators.
TEST(CommandTable, MenuPopupsAndToolbarInOrder) {
    ASSERT_TRUE(platform::display::Start("headless"));
    struct Popup {
        const char* title;
        std::vector<UINT> ids;  // 0 a separator
    };
    // Must list the popups in menu order, since the loop below pairs them with the loaded menu by
    // index.
    const Popup popups[] = {
        {"&Market", {
                 ID_MARKET_WATCH, ID_MARKET_BY_ORDER, ID_MARKET_BY_PRICE, ID_SPREAD_MBP, ID_MARKET_BY_AGGREGATE,
                 ID_91_DAY_TBILL_MBP, ID_OPTIONS_CHAIN, ID_SNAP_QUOTE, 0, ID_CONTRACT_DESCRIPTOR,
                 ID_SORT_MARKET_WATCH, ID_MARKET_MOVEMENT, ID_ACTIVE_SECURITY_LIST, ID_SECURITY_LIST,
                 ID_SPREAD_COMBINATION_LIST, ID_ASSET_LIST, ID_SHORT_DESCRIPTOR, ID_DBSNAPSHOT, ID_TICKER_SELECTION}},
        {"&Inquiry", {
                 ID_MARKET_INQUIRY, ID_AUCTION_INQUIRY, ID_OUTSTANDING_ORDERS, ID_SPREAD_OUTSTANDING_ORDERS,
                 ID_ACTIVITY_LOG, ID_SPREAD_ACTIVITY_LOG, ID_PREVIOUS_TRADES, ID_ORDER_STATUS,
                 ID_SPREAD_ORDER_STATUS, 0, ID_NET_POSITION, ID_PORTFOLIO_MONITOR, ID_TRADE_MOD_COL_TRADE_CXL_STATUS}},
        {"&Transaction", {
                 ID_BUY_ORDER_ENTRY, ID_SELL_ORDER_ENTRY, ID_ORDER_MODIFICATION, ID_ORDER_CANCELLATION,
                 ID_QUICK_ORDER_CANCELLATION, ID_SPREAD_ORDER, 0, ID_TRADE_MODIFICATION, ID_TRADE_CANCELLATION,
                 ID_MULTIPLE_TRADE_CXL_MOD, ID_BULK_TRADE_MODIFICATION, ID_BULK_TRADE_CANCELLATION,
                 ID_GIVE_UP_TRADES, 0, ID_OFFLINE_ORDER_ENTRY, ID_CLOSEOUT_OFFLINE_ORDER_ENTRY,
                 ID_CLOSEOUT_ORDER_ENTRY, 0, ID_KILL_SWITCH, ID_TRADING_MEMBER_KILL_SWITCH}},
        {"&Dialogs", {
                 ID_ORDER_ENTRY_DEFAULT, ID_CLIENT_MASTER, ID_DEBARRED_CLIENT_MASTER, ID_ORDER_LIMITS,
                 ID_USER_BRANCH_LIMITS, 0, ID_RESET_USER_ID, ID_RESET_PASSWORD, ID_UNLOCK_USER, ID_AUTO_LOCK_INTERVAL}},
        {"Mi&scellaneous", {
                 ID_MENU_BAR, ID_CD_TICKER, ID_ASSET_WINDOW, ID_MESSAGE_WINDOW, ID_FULL_MESSAGE_WINDOW,
                 ID_ONLINE_FILTER, ID_OFFLINE_FILTER, 0, ID_LOGOUT}},
        {"R&eport", {
                 ID_REPORT_REPRINT, ID_OFFLINE_PRINT, ID_ONLINE_PRINT}},
        {"Too&ls", {
                 ID_SYS_CONFIG, ID_OPTIONS_CALCULATOR, ID_ADVANCED_OPTION_CALCULATOR,
                 ID_VOLATILITY_AND_INTEREST_RATES, ID_YIELD_CALCULATOR, ID_PRICE_ALERTS,
                 ID_FUTURE_PRICE_YIELD_CALCULATOR, ID_GRAPHS_AND_CHARTING_TOOL, ID_ONLINE_BACKUP, 0,
                 ID_DISABLE_INQUIRY, ID_ORD_ENTRY_DEFAULT_FROM_MARKET_WATCH, ID_ENABLE_WARNING_CHECK,
                 ID_LIMIT_PRICE_FOCUS, ID_ENABLE_IMPLIED_VOLATILITY, ID_ENABLE_OPTION_GREEKS}},
        {"&Help", {
                 ID_HELP, ID_ABOUT}},
    };
    shell::RegisterShellResources();
    HMENU menu = ::LoadMenu(nullptr, shell::kMainMenu);
    // The counts must agree before the loop starts, because it runs to the menu's count and would
    // read past the end of popups if the menu had more.
    ASSERT_EQ(::GetMenuItemCount(menu), static_cast<int>(std::size(popups)));
    for (int p = 0; p < ::GetMenuItemCount(menu); ++p) {
        char title[64] = {};
        ::GetMenuString(menu, static_cast<UINT>(p), title, sizeof title, MF_BYPOSITION);
        EXPECT_STREQ(title, popups[p].title);
        HMENU popup = ::GetSubMenu(menu, p);
        std::vector<UINT> ids;
        // Separators are kept here, unlike in MainMenuItems, and come back as id 0, which matches
        // the zeros in the expected lists.
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i) ids.push_back(::GetMenuItemID(popup, i));
        EXPECT_EQ(ids, popups[p].ids) << popups[p].title;
    }
    ::DestroyMenu(menu);

    // The zeros separate the groups and count as positions, so moving a gap fails the comparison
    // just as moving a button does.
    const std::vector<UINT> buttons = {
        ID_MARKET_BY_PRICE, ID_MARKET_MOVEMENT, ID_MARKET_INQUIRY, ID_SNAP_QUOTE, ID_MARKET_WATCH, 0,
        ID_BUY_ORDER_ENTRY, ID_SELL_ORDER_ENTRY, ID_ORDER_MODIFICATION, ID_ORDER_CANCELLATION, 0,
        ID_OUTSTANDING_ORDERS, ID_ORDER_STATUS, ID_ACTIVITY_LOG, ID_PREVIOUS_TRADES, 0, ID_NET_POSITION,
        ID_ONLINE_BACKUP, ID_FIXED_BUTTON, ID_SECURITY_LIST, 0, ID_SPREAD_ORDER, ID_OPTIONS_CALCULATOR, 0,
        ID_DBSNAPSHOT, 0, ID_KILL_SWITCH, ID_OPTIONS_CHAIN, ID_TRADING_MEMBER_KILL_SWITCH, ID_HELP};
    EXPECT_EQ(shell::MainToolbarButtons(), buttons);
}

// The rows themselves: one per id, one command per key, every menu item a row
// with a text (and every row with a text on the menu once), and the fields
// each action reads filled in.
TEST(CommandTable, RowsAreWellFormed) {
    // Works on the command table itself, without a menu or a display, so a badly filled row is
    // found here even if no behaviour test reaches it.
    std::set<UINT> ids;
    // A key is identified by its modifiers and its code together, so F6 and Shift+F6 may belong to
    // different commands, but the same pair may not occur twice in the whole table.
    std::set<std::pair<int, int>> keys;
    for (const COMMAND_SPEC& c : GetCommandTable()) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(ids.insert(c.id).second);
        // A key code of 0 marks an unused place in the row's key array; without the test, two rows
        // with empty places would look like a clash.
        for (const COMMAND_KEY& k : c.keys)
            if (k.key != 0) {
                EXPECT_TRUE(keys.insert({k.mods, k.key}).second);
            }
        // Compares addresses, not contents: the lookup must return the very row of the table, and
        // a duplicate id would make it return the wrong one for one of the two.
        EXPECT_EQ(FindCommand(c.id), &c);
        switch (c.action) {
            case CommandAction::kRequestView:
            case CommandAction::kCreateThenView:
            case CommandAction::kPostView:
                // These three actions need both fields, because a view request names a window kind
                // and a view, and a negative value in either means it was left unset.
                EXPECT_GE(c.kind, 0);
                EXPECT_GE(c.view, 0);
                break;
            // A registered dialog marks a registry entry of its kind, as in "free 17 0 0; dialog
            // 7016; free 17 0 1", but requests no view, so only the kind is required.
            case CommandAction::kRegisteredDialog: EXPECT_GE(c.kind, 0); break;
            case CommandAction::kSwitch:
                // For this action the slot is the number of a switch, so it must lie from 0 to
                // kSwitchCount - 1.
                EXPECT_GE(c.slot, 0);
                EXPECT_LT(c.slot, kSwitchCount);
                break;
            default: break;
        }
        // The slot is checked against kSwitchCount only for switch actions, so a row whose state
        // follows a switch must be one of them.
        if (c.enable == EnableRule::kSwitchOn) {
            EXPECT_EQ(c.action, CommandAction::kSwitch);
        }
        // Both rules depend on the window of the row's kind, so the kind has to be set even if the
        // action does not need it.
        if (c.enable == EnableRule::kWindowShown || c.enable == EnableRule::kLargeMessageArea) {
            EXPECT_GE(c.kind, 0);
        }
        // Zero means no alternate. Any other value has to be the id of a command in the table,
        // since a lookup of it would otherwise give null.
        if (c.toolbarAlternate != 0) {
            EXPECT_NE(FindCommand(c.toolbarAlternate), nullptr);
        }
    }
    // An id that is in no row must give null rather than a neighbouring row.
    EXPECT_EQ(FindCommand(12345), nullptr);

    // Counts how often each id stands on the menu, so that the two loops can check both
    // directions: every menu item has a row with a text, and every row with a text is on the menu
    // exactly once.
    std::map<UINT, int> onMenu;
    for (const MENU_POPUP& p : GetMainMenuPopups())
        for (UINT id : p.ids) {
            if (id == 0) continue;
            ++onMenu[id];
            const COMMAND_SPEC* c = FindCommand(id);
            // This has to stop the test, because the next line reads through the pointer.
            ASSERT_NE(c, nullptr) << id;
            EXPECT_NE(c->menuText, nullptr) << id;
        }
    for (const COMMAND_SPEC& c : GetCommandTable())
        if (c.menuText) {
            // The index operator adds a missing id with count 0, so a text without a menu item
            // fails in the same way as an item listed twice.
            EXPECT_EQ(onMenu[c.id], 1) << c.id;
        }
    for (UINT id : shell::MainToolbarButtons())
        if (id != 0) {
            // Toolbar buttons need a row but no menu text, so a button may stand for a command
            // that is not on the menu, as ID_FIXED_BUTTON does.
            EXPECT_NE(FindCommand(id), nullptr) << id;
        }
}
