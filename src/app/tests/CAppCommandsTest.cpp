/*
 * Runs the real command dispatcher against an environment that only writes down what it is asked
 * to do, then compares that log with the expected lines. Each table row describes a situation
 * (selected row, windows, logged-on users); RunCommand copies it into a session and a fake
 * environment, executes one command id and hands back the log. The order of the log lines is part
 * of the expectation. A separate pending side is passed by reference, because a command can leave
 * it behind for a later posted one. The last part asks GetCommandState, over the same kind of
 * session and fake, whether a command is enabled and checked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/CAppCommandEnv.h"
#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "common/CommandIds.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"

namespace {

// A recording environment: windows are described by kind, every action is a line.
struct FakeEnv : CAppCommandEnv {
    // The table uses 5 for a spread row, 6 for an asset row and 7 for a multi-leg row; -1 matches
    // none of them.
    int rowType = -1;
    int depthKind = -1;
    // Window kinds by state. A kind in shown also counts as existing, so a case need not list it
    // twice; top and free stand alone and imply neither.
    std::set<int> exists, shown, top, free;
    int fills = 1;  // what the views answer
    std::string instrument;
    std::vector<std::string> log;

    // One line per action, in call order. Queries such as IsShown or TakeFree add no line, so the
    // expected logs hold actions alone.
    void Log(const std::string& s) { log.push_back(s); }
    static std::string N(long v) { return std::to_string(v); }

    int GetSelectedRowType() override { return rowType; }
    int GetDepthSourceKind() override { return depthKind; }
    bool IsTopVisible(int kind) override { return top.count(kind) > 0; }
    bool Exists(int kind) override { return exists.count(kind) > 0 || shown.count(kind) > 0; }
    bool IsShown(int kind) override { return shown.count(kind) > 0; }
    // At most one window per kind, matching the capacity of 1 below: index 0 is the only window a
    // kind can have here.
    int GetCount(int kind) override { return Exists(kind) ? 1 : 0; }
    int GetCapacity(int) override { return 1; }
    std::string GetSelectedInstrument(bool) override { return instrument; }
    // Kind 7 is the market watch, so putting 7 in shown is how a case makes it visible.
    bool IsMarketWatchShown() override { return shown.count(7) > 0; }
    bool IsLogonViewHidden() override { return true; }
    int GetSpreadHandOverFlag() override { return 0; }
    // The same height is given for every kind. The state tests depend on it: at 36 the message
    // window command is unchecked, at 196 it is checked.
    int frameHeight = 36;
    int GetFrameHeight(int) override { return frameHeight; }
    std::set<int> showingResults;
    int GetDisplayFlag(int kind) override { return showingResults.count(kind) ? 1 : 0; }
    std::vector<int> focusOrder;  // kinds in the order their frames took the focus
    // Compares the last position of each kind in focusOrder; a kind not in the list stays at -1.
    // With {28, 7}, asking for 28 after 7 compares 0 with 1 and gives false. With {28} it compares
    // 0 with -1 and gives true. A kind that never had the focus gives false whatever the other
    // did.
    bool TookFocusAfter(int kind, int other) override {
        long mine = -1, theirs = -1;
        for (size_t i = 0; i < focusOrder.size(); ++i) {
            if (focusOrder[i] == kind) mine = static_cast<long>(i);
            if (focusOrder[i] == other) theirs = static_cast<long>(i);
        }
        return mine >= 0 && mine > theirs;
    }
    // Taking a window uses up its free mark, so a second call for the same kind fails until
    // SetFree(kind, 0, true) puts it back. The taking itself is not logged, which is why a case
    // with a free window expects just the post.
    bool TakeFree(int kind) override { return free.erase(kind) > 0; }
    // Each call is logged, but only index 0 changes the set that TakeFree reads. The last number
    // in the line is the flag: "free 9 0 1" releases the first window of kind 9, "free 17 0 0"
    // marks that of kind 17 as in use.
    void SetFree(int kind, int index, bool f) override {
        Log("free " + N(kind) + " " + N(index) + " " + N(f));
        if (index == 0 && f) free.insert(kind);
        if (index == 0 && !f) free.erase(kind);
    }
    // The new window exists from here on but is neither shown nor free; a command that wants it
    // free has to say so through SetFree, before or after. Creation cannot fail in this fake.
    bool Create(int kind) override {
        Log("create " + N(kind));
        exists.insert(kind);
        return true;
    }
    // Hiding, toggling and focusing are logged without touching shown, so a later IsShown in the
    // same run still gives the case's starting state.
    void HideFirst(int kind) override { Log("hide " + N(kind)); }
    void ToggleFirst(int kind) override { Log("toggle " + N(kind)); }
    void FocusFirst(int kind) override { Log("focus " + N(kind)); }
    void PostFirst(int kind, UINT m, WPARAM w) override { Log("post " + N(kind) + " " + N(m) + " " + N(long(w))); }
    // Unlike the post, this one has an answer the command acts on: with listsTake at 0 the list
    // has not taken the action, and the expected log goes on to "fill sel" and an order window.
    LRESULT SendFirst(int kind, UINT m, WPARAM w) override {
        Log("send " + N(kind) + " " + N(m) + " " + N(long(w)));
        return listsTake;
    }
    LRESULT listsTake = 1;  // what a shown order log or trade list answers
    void SendTop(int kind, UINT m, WPARAM w) override { Log("top " + N(kind) + " " + N(m) + " " + N(long(w))); }
    void PostMainCommand(UINT c) override { Log("main " + N(c)); }
    void SendMarketWatchCommand(UINT c) override { Log("mw " + N(c)); }
    // Off by default, so a focus on the main window leaves no trace in the command table's logs;
    // the Ctrl+Tab test switches it on because there that focus is the result.
    bool logFocusMain = false;
    void FocusMainWindow() override {
        if (logFocusMain) Log("focus main");
    }
    void ToggleMenuBar() override { Log("menubar"); }
    // Leaves no line, so these tests do not show whether the option chain was told.
    void NotifyOptionChain() override {}
    int FillFromSelection(OT_INIT_INFO*) override { return Fill("sel"); }
    int FillFromMarketWatch(OT_INIT_INFO*) override { return Fill("mw"); }
    int FillFromDepthSource(OT_INIT_INFO*) override { return Fill("depth"); }
    int FillFromOptionChain(OT_INIT_INFO*) override { return Fill("oc"); }
    // Shared by the four sources, which differ only in the logged word. The request is left
    // untouched, so the kind and sides later seen in an "ot" line were put there by the command
    // code, not by a view.
    int Fill(const char* from) {
        Log(std::string("fill ") + from);
        return fills;
    }
    // Logs three fields of the request: "ot 5 side 1 ml 0" means requestKind 5, side 1,
    // multiLegSide 0. Its other fields are not checked here.
    void OpenOTWindow(OT_INIT_INFO* r) override {
        Log("ot " + N(r->requestKind) + " side " + N(r->side) + " ml " + N(r->multiLegSide));
    }
    void RunDialog(UINT c) override { Log("dialog " + N(c)); }
    void ShowToolWindow(UINT c, int slot) override { Log("tool " + N(c) + " " + N(slot)); }
    void ShowSystemConfiguration() override { Log("sysconfig"); }
    void OpenHelp() override { Log("help"); }
    void ShowOnlineFilter() override { Log("online filter"); }
    // The restriction text is shortened to a fixed mark, so the cases do not repeat its wording;
    // other messages are compared word for word.
    void ShowMessage(const std::string& text) override {
        Log(text == CAppCommands::kRestrictedText ? std::string("msg restricted") : "msg " + text);
    }
};

// Users: who is logged on with which type and member category.
struct Users {
    // Cases fill this struct by position: CM type, CD type, CD category, then the type kept while
    // CD is off. {0, -1, 3, 0} is a CM user of type 0 with CD logged off, category 3 and kept type
    // 0.
    int cm = -1, cd = -1;  // user type when logged on, -1 logged off
    int cdCategory = 0;
    int cdTypeLoggedOff = 0;  // CD user type kept while CD is logged off
};

// The cases name the fields they change, and such initializers must follow the declaration order,
// so moving a field here can stop the table from compiling. Fields left out keep the defaults,
// which mean no row, no source, no windows, both markets logged off, and views and lists that
// answer 1.
struct Situation {
    int rowType = -1;
    int depthKind = -1;
    int optionChain = 0;
    int sharedFocus = 0;
    int mwDefault = 0;
    Users users{};
    std::set<int> shown{}, top{}, free{}, exists{};
    int fills = 1;
    LRESULT listsTake = 1;
};

// The expected vector is the complete log; an empty one means the command is accepted and does
// nothing that is logged.
struct Case {
    const char* name;
    UINT command;
    Situation situation;
    std::vector<std::string> expected;
};

// The environment is new for each call while session and pending belong to the caller, so switches
// and the pending side carry over between calls that share them.
std::vector<std::string> RunCommand(const Situation& sit, UINT command, CAppSession& session, int32_t& pending) {
    FakeEnv env;
    env.rowType = sit.rowType;
    env.depthKind = sit.depthKind;
    env.shown = sit.shown;
    env.top = sit.top;
    env.free = sit.free;
    env.exists = sit.exists;
    env.fills = sit.fills;
    env.listsTake = sit.listsTake;
    session.m_OptionChainFlag = sit.optionChain;
    session.SetSharedFocusFlag(sit.sharedFocus);
    // Written on each call, so a toggle of this switch by an earlier run does not survive into the
    // next one.
    session.m_Switches[kSwitchOrdEntryFromMW] = sit.mwDefault;
    CMarketSession& cm = session.GetMarketSession(0);
    CMarketSession& cd = session.GetMarketSession(1);
    // A type of -1 means logged off. The stored CM type is then 0, the same number a logged-on
    // dealer has, so the logged-on flag has to be read with it.
    cm.m_LoggedOn.store(sit.users.cm >= 0);
    cm.m_UserType = static_cast<int16_t>(sit.users.cm >= 0 ? sit.users.cm : 0);
    cd.m_LoggedOn.store(sit.users.cd >= 0);
    // For CD the type of a logged-off user is chosen by the case, and the category is written
    // whether or not CD is on. Some refusals depend on this: the category 3 dealer with CD off is
    // refused order entry silently.
    cd.m_UserType = static_cast<int16_t>(sit.users.cd >= 0 ? sit.users.cd : sit.users.cdTypeLoggedOff);
    cd.m_UserCategory = static_cast<int16_t>(sit.users.cdCategory);
    CAppCommands commands(session, env, pending);
    // An unhandled command fails here even when its expected log is empty, so doing nothing and
    // not being known stay apart.
    EXPECT_TRUE(commands.Execute(command));
    return env.log;
}

// Dealers have type 0, inquiry users 3, corporate managers 4 and the CD admin 6. The third number
// is the CD category, the only difference between the two corporate managers and enough to change
// what they may do.
const Users kDealer{0, 0, 1};
const Users kCmInquiry{3, -1, 1};
const Users kBothInquiry{3, 3, 1};
const Users kCdInquiry{-1, 3, 1};
const Users kCdAdmin{-1, 6, 1};
const Users kCorpMgr3{-1, 4, 3};
const Users kCorpMgr4{-1, 4, 4};

// Expected lines read as the fake writes them: "post 9 1250 0" is kind 9, message 1250, wParam 0.
// A "main" line is a command posted to the main frame; the fake only records it, so whatever that
// command would do next is not part of the row's log.
const Case kCases[] = {
    // Inquiry family.
    {"F5 market by order, spread row", 7001, {.rowType = 5, .users = kDealer, .free = {9}}, {"post 9 1250 0"}},
    {"F5 asset row does nothing", 7001, {.rowType = 6, .users = kDealer, .free = {9}}, {}},
    {"F5 multi-leg row does nothing", 7001, {.rowType = 7, .users = kDealer, .free = {9}}, {}},
    {"F5 window in use and visible is hidden, freed and asked", 7001, {.users = kDealer, .shown = {9}},
     {"hide 9", "free 9 0 1", "post 9 1250 0"}},
    {"F5 window neither free nor visible", 7001, {.users = kDealer}, {"msg Error in Opening a new Task"}},
    {"F6 spread row runs spread MBP", 7002, {.rowType = 5, .users = kDealer}, {"main 32789"}},
    {"F6 asset row with asset MBP", 7002, {.rowType = 6, .users = kDealer, .exists = {68}},
     {"free 68 0 1", "post 68 1250 0"}},
    {"F6 option chain ignores the row", 7002, {.rowType = 7, .optionChain = 1, .users = kDealer, .free = {9}},
     {"post 9 1250 1"}},
    {"F6 multi-leg row does nothing", 7002, {.rowType = 7, .users = kDealer, .free = {9}}, {}},
    {"F11 CD admin refused", 7004, {.users = kCdAdmin, .free = {9}}, {"msg restricted"}},
    {"F11 market inquiry", 7004, {.users = kDealer, .free = {9}}, {"post 9 1250 2"}},
    {"Shift+F11 creates the auction inquiry", 7005, {.users = kDealer},
     {"free 47 0 1", "create 47", "post 47 1250 9"}},
    {"F9 snap quote focus before post", 7006, {.users = kDealer, .shown = {30}, .exists = {30}},
     {"focus 30", "post 30 1250 10"}},
    {"F9 CD admin refused", 7006, {.users = kCdAdmin}, {"msg restricted"}},
    {"F3 spread row goes to spread outstanding", 7012, {.rowType = 5, .users = kDealer}, {"main 32818"}},
    {"F3 inquiry CM refused", 7012, {.users = kCmInquiry}, {"msg restricted"}},
    {"F3 outstanding orders free", 7012, {.users = kDealer, .free = {28}}, {"post 28 1250 4"}},
    {"F3 outstanding orders gone", 7012, {.users = kDealer}, {"msg Error in Opening a new Task"}},
    {"F7 spread row", 7014, {.rowType = 5, .users = kDealer}, {"main 32821"}},
    {"F8 previous trades visible", 7015, {.users = kDealer, .shown = {33}}, {"post 33 1250 6"}},
    {"F8 previous trades missing", 7015, {.users = kDealer}, {"msg Error in Opening a new Task"}},
    {"Ctrl+F11 inquiry both markets: class 0 refuses 31", 32818, {.users = kBothInquiry, .free = {9}},
     {"msg restricted"}},
    {"Ctrl+F11 inquiry CD only: class 1 allows 31", 32818, {.users = kCdInquiry, .free = {9}}, {"post 9 1250 5"}},
    {"Ctrl+Shift+F6 without aggregate window", 32874, {.users = kDealer}, {}},
    {"Ctrl+Shift+F6 aggregate window", 32874, {.users = kDealer, .exists = {73}},
     {"free 73 0 1", "post 73 1250 0"}},
    {"Ctrl+Shift+F7 creates the option chain hidden", 32879, {.users = kDealer},
     {"create 77", "free 77 0 1", "post 77 1250 0"}},
    // Orders and trades.
    {"F1 inquiry CM refused", 7008, {.users = kCmInquiry}, {"msg restricted"}},
    {"F1 asset row does nothing", 7008, {.rowType = 6, .users = kDealer}, {}},
    {"F1 auction inquiry on top takes the buy", 7008, {.users = kDealer, .top = {47}}, {"top 47 1283 1"}},
    {"F1 MBP source fills", 7008, {.depthKind = 5, .users = kDealer, .shown = {7}},
     {"fill depth", "ot 5 side 1 ml 0"}},
    {"F1 MBP source but Ctrl+D: market watch", 7008, {.depthKind = 5, .mwDefault = 1, .users = kDealer, .shown = {7}},
     {"fill mw", "ot 5 side 1 ml 0"}},
    {"F1 aggregate source with Ctrl+D keeps the source", 7008,
     {.depthKind = 73, .mwDefault = 1, .users = kDealer, .shown = {7}}, {"fill depth", "ot 5 side 1 ml 0"}},
    {"F1 market by order is no source", 7008, {.depthKind = 12, .users = kDealer, .shown = {7}},
     {"fill mw", "ot 5 side 1 ml 0"}},
    {"F1 shared focus flag", 7008, {.depthKind = 5, .sharedFocus = 1, .users = kDealer, .shown = {7}},
     {"fill mw", "ot 5 side 1 ml 0"}},
    {"F1 no market watch shown", 7008, {.users = kDealer}, {}},
    {"F1 multi-leg row", 7008, {.rowType = 7, .users = kDealer}, {"fill mw", "ot 7 side 1 ml 2"}},
    {"F2 spread row posts spread order", 7009, {.rowType = 5, .users = kDealer}, {"main 7024"}},
    {"F2 spread MBP source opens the spread itself", 7009, {.depthKind = 8, .users = kDealer}, {"fill depth"}},
    {"F1 option chain variant", 7008, {.optionChain = 1, .users = kDealer}, {"fill oc", "ot 5 side 1 ml 0"}},
    {"F1 option chain with MBO source", 7008, {.depthKind = 12, .optionChain = 1, .users = kDealer},
     {"fill mw", "ot 5 side 1 ml 0"}},
    {"Shift+F2 outstanding orders on top", 7010, {.users = kDealer, .top = {28}}, {"top 28 1283 3"}},
    {"Shift+F2 spread outstanding on top", 7010, {.users = kDealer, .top = {31}}, {"top 31 1298 3"}},
    {"Shift+F1 order log visible", 7011, {.users = kDealer, .shown = {65}}, {"send 65 1296 4"}},
    // A list shown that does not take the action (its window not built yet):
    // the order window opens as with no list shown.
    {"Shift+F2 order log that does not take it", 7010, {.users = kDealer, .shown = {65}, .listsTake = 0},
     {"send 65 1296 3", "fill sel", "ot 3 side 2 ml 0"}},
    {"Shift+F4 trade list that does not take it", 32813, {.users = kDealer, .shown = {64}, .listsTake = 0},
     {"send 64 1294 2", "fill sel", "ot 2 side 1 ml 0"}},
    {"Shift+F1 selection path", 7011, {.users = kDealer}, {"fill sel", "ot 4 side 1 ml 0"}},
    {"Shift+F1 view that does not fill", 7011, {.users = kDealer, .fills = 0}, {"fill sel"}},
    {"Shift+F5 trade book on top", 32812, {.users = kDealer, .top = {33}}, {"top 33 1283 1"}},
    {"Shift+F4 trade list visible", 32813, {.users = kDealer, .shown = {64}}, {"send 64 1294 2"}},
    {"Shift+F3 option chain", 32822, {.optionChain = 1, .users = kDealer}, {"fill oc", "ot 6 side 1 ml 0"}},
    {"Shift+F12 outstanding on top", 7013, {.users = kDealer, .top = {28}, .exists = {40}}, {"top 28 1283 13"}},
    {"Ctrl+F8 nothing selected opens spread status", 32823, {.users = kDealer, .exists = {41}, .fills = 0},
     {"fill sel", "ot 14 side 0 ml 0"}},
    {"Ctrl+F8 creates the window first", 32823, {.users = kDealer, .top = {31}},
     {"free 41 0 1", "create 41", "top 31 1298 14"}},
    {"Ctrl+F3 spread order from market watch", 7024, {.users = kDealer}, {"fill mw", "ot 7 side 1 ml 4"}},
    {"Ctrl+F3 spread source", 7024, {.depthKind = 8, .users = kDealer}, {"fill depth"}},
    {"Ctrl+F3 other source goes as it is", 7024, {.depthKind = 5, .users = kDealer}, {"ot 7 side 1 ml 4"}},
    {"Ctrl+F3 multi-leg row", 7024, {.rowType = 7, .users = kDealer}, {}},
    // Dialogs, tool windows, switches and the rest.
    {"Alt+F6 registered kind 17", 7016, {.users = kDealer}, {"free 17 0 0", "dialog 7016", "free 17 0 1"}},
    {"Alt+F6 CD admin may open net position", 7016, {.users = kCdAdmin},
     {"free 17 0 0", "dialog 7016", "free 17 0 1"}},
    {"Ctrl+Shift+M dealer of category 3", 32808, {.users = {-1, 0, 3}}, {"msg restricted"}},
    {"Ctrl+G needs CD", 32829, {.users = {0, -1, 0}}, {}},
    {"Ctrl+G category 2 nothing", 32829, {.users = {-1, 0, 2}}, {}},
    {"Ctrl+Shift+B bulk modification registered", 256, {.users = kCmInquiry},
     {"free 79 0 0", "dialog 256", "free 79 0 1"}},
    {"Ctrl+Shift+X dealer nothing", 32868, {.users = kDealer}, {}},
    {"Ctrl+Shift+X corporate manager category 4", 32868, {.users = kCorpMgr4}, {"tool 32868 30"}},
    {"Ctrl+Shift+F the message server's online filter", 32790, {.users = kDealer}, {"online filter"}},
    {"Shift+F9 order entry visible", 32817, {.users = kDealer, .shown = {20}}, {}},
    {"Alt+F7 category 3 restricted", 7017, {.users = {-1, 4, 3}}, {"msg restricted"}},
    {"Order entry refused silently for category 3 dealer with CD off", 7008,
     {.users = {0, -1, 3, 0}, .shown = {7}}, {}},
    {"Corporate manager category 3 refused order entry", 7008, {.users = kCorpMgr3, .shown = {7}},
     {"msg restricted"}},
    {"Corporate manager category 4 allowed", 7008, {.users = kCorpMgr4, .shown = {7}},
     {"fill mw", "ot 5 side 1 ml 0"}},
    {"Alt+F9", 32843, {.users = kDealer}, {"msg Function not available!"}},
    {"Shift+R dealer nothing", 32838, {.users = kDealer}, {}},
    {"Shift+R CM inquiry", 32838, {.users = kCmInquiry}, {"msg restricted"}},
    {"Shift+R category 3 dealer with CD off", 32838, {.users = {0, -1, 3, 0}}, {}},
    {"F4 to the market watch", 7007, {.users = kDealer}, {"mw 7007"}},
    {"Ctrl+M with full message window", 32780, {.users = kDealer, .shown = {10}}, {}},
    {"Ctrl+M", 32780, {.users = kDealer}, {"menubar"}},
    {"Ctrl+Space", 32771, {.users = kDealer}, {"sysconfig"}},
    {"Ctrl+W ignored", 32781, {.users = kDealer}, {}},
};

// Each row gets its own session, so rows do not influence each other and can be added or reordered
// freely.
TEST(CAppCommands, CommandTable) {
    for (const Case& c : kCases) {
        CAppSession session;
        // 4 differs from both sides that can be handed on, 2 and 3, so an unwanted write to the
        // pending side shows up.
        int32_t pending = 4;
        const auto log = RunCommand(c.situation, c.command, session, pending);
        EXPECT_EQ(log, c.expected) << c.name;
        // The side waits for the posted spread order; everything else leaves it at 4.
        const bool handedOn = !log.empty() && log.back() == "main 7024";
        // For example, F2 on a spread row is command 7009 and its log ends in "main 7024", so 3 is
        // expected; a 7008 row ending that way would expect 2. An opened order window or a refusal
        // must leave 4.
        EXPECT_EQ(pending, handedOn ? (c.command == 7008 ? 2 : 3) : 4) << c.name;
    }
}

// The session is shared by all runs on purpose: the second 32864 must find the switch as the first
// one left it.
TEST(CAppCommands, SwitchesToggleWithTheirMessages) {
    CAppSession session;
    int32_t pending = 4;
    Situation sit{.users = kDealer};
    EXPECT_EQ(RunCommand(sit, 32864, session, pending),
              std::vector<std::string>{"msg Implied Volatility will be calculated."});
    EXPECT_EQ(RunCommand(sit, 32864, session, pending),
              std::vector<std::string>{"msg Implied Volatility will not be calculated."});
    // This toggle shows no message, so the switch itself is the evidence. RunCommand has just set
    // it to 0 from the situation, and a 1 afterwards comes from the command.
    EXPECT_TRUE(RunCommand(sit, 32852, session, pending).empty());
    EXPECT_EQ(session.m_Switches[kSwitchOrdEntryFromMW].load(), 1);
}

// Ctrl+Tab: between a shown outstanding orders inquiry with its results and
// the market watch (the option chain with its flag set).
TEST(CAppCommands, CtrlTabSwitchesBetweenOutstandingOrdersAndTheWatch) {
    // The focus order lists the oldest first, so the last entry holds the focus most recently.
    struct Row {
        const char* name;
        bool shown, results;
        int optionChain;
        std::vector<int> focusOrder;
        std::vector<std::string> expected;
    };
    // In {28, 7} the watch came last, so the focus goes to 28; in {7, 28} it goes back to the main
    // window. With the option chain flag set, kind 77 takes the place of 7: {28, 7} then counts as
    // if the watch had never been focused, and the expected line changes to "focus main".
    const Row rows[] = {
        {"watch focused last", true, true, 0, {28, 7}, {"focus 28"}},
        {"orders focused last", true, true, 0, {7, 28}, {"focus main"}},
        {"watch never focused", true, true, 0, {28}, {"focus main"}},
        {"orders never focused", true, true, 0, {7}, {"focus 28"}},
        {"option chain counts with its flag", true, true, 1, {28, 77}, {"focus 28"}},
        {"the watch does not with the flag", true, true, 1, {28, 7}, {"focus main"}},
        {"criteria shown", true, false, 0, {28, 7}, {}},
        {"orders hidden", false, true, 0, {28, 7}, {}},
    };
    for (const Row& r : rows) {
        CAppSession session;
        session.m_OptionChainFlag = r.optionChain;
        FakeEnv env;
        // Without this the rows expecting "focus main" would get an empty log.
        env.logFocusMain = true;
        if (r.shown) env.shown.insert(28);
        if (r.results) env.showingResults.insert(28);
        env.focusOrder = r.focusOrder;
        int32_t pending = 4;
        // Built by hand because a Situation has no focus order or results flag; the users stay as
        // a new session has them.
        CAppCommands commands(session, env, pending);
        // True also for the two rows that log nothing: the command is still the application's own.
        EXPECT_TRUE(commands.Execute(32841));
        EXPECT_EQ(env.log, r.expected) << r.name;
    }
}

// The class is a single number even when several could fit: an inquiry user on both markets gets
// 0, the CM answer, and 1 appears only with CD alone. -1 means unrestricted.
TEST(CAppCommands, RestrictionClasses) {
    struct R {
        Users users;
        int restrictionClass;
    };
    // The fifth row has nobody logged on; its category 3 and kept CD type 0 are enough for class
    // 3.
    const R rows[] = {{kCmInquiry, 0}, {kBothInquiry, 0}, {kCdInquiry, 1}, {kCorpMgr3, 2},
                      {{-1, -1, 3, 0}, 3}, {kCdAdmin, 4}, {kDealer, -1}, {kCorpMgr4, -1}};
    for (const R& r : rows) {
        CAppSession session;
        int32_t pending = 4;
        // Used just to copy the users into the session: 32781 is accepted and logs nothing for a
        // dealer in the command table. The log is dropped, and the checks below use an environment
        // of their own.
        RunCommand(Situation{.users = r.users}, 32781, session, pending);
        FakeEnv env;
        CAppCommands commands(session, env, pending);
        EXPECT_EQ(commands.GetRestrictionClass(), r.restrictionClass);
        // Kinds 79 and 80 are allowed for every class.
        EXPECT_EQ(commands.CheckUserRights(79), 1);
        EXPECT_EQ(commands.CheckUserRights(80), 1);
    }
}

// A false result tells the caller that the command belongs elsewhere. RunCommand cannot be used
// here, since it expects true.
TEST(CAppCommands, UnknownCommandIsNotTheApplications) {
    CAppSession session;
    FakeEnv env;
    int32_t pending = 4;
    CAppCommands commands(session, env, pending);
    EXPECT_FALSE(commands.Execute(32803));  // the frame's
    EXPECT_FALSE(commands.Execute(12345));
}

}  // namespace

#include "app/CommandStates.h"

namespace {

// A checked value of -1 means the command sets no check mark, which is different from 0, an
// unchecked one.
struct StateCase {
    const char* name;
    UINT command;
    Users users;
    bool enabled;
    int checked;
};

const Users kNone{-1, -1, 0};
// Enabling follows who is logged on, with category as a further limit. Command 32783 is enabled
// with CM alone, as there is still a market to log on to, and disabled with both. The member kill
// switch is enabled for a corporate manager of category 4 but not of category 3.
const StateCase kStates[] = {
    {"buy always", 7008, kNone, true, -1},
    {"give up always disabled", 32829, kDealer, false, -1},
    {"Shift+R needs CM", 32838, {-1, 0, 1}, false, -1},
    {"Shift+R with CM", 32838, {0, -1, 1}, true, -1},
    {"spread order needs CD", 7024, {0, -1, 1}, false, -1},
    {"spread order with CD", 7024, kDealer, true, -1},
    {"other market while one is on", 32783, {0, -1, 1}, true, -1},
    {"other market with both", 32783, kDealer, false, -1},
    {"logout with none", 32803, kNone, false, -1},
    {"kill switch category 3", 32881, {-1, 0, 3}, false, -1},
    {"member kill switch corp mgr", 32882, kCorpMgr4, true, -1},
    {"member kill switch corp mgr category 3", 32882, kCorpMgr3, false, -1},
    {"closeout for corp mgr category 3", 32868, kCorpMgr3, true, -1},
    {"closeout for dealer", 32885, kDealer, false, -1},
    {"multiple trade cxl category 3", 32869, {-1, 0, 3}, false, -1},
    {"reset password corp mgr", 32872, kCorpMgr4, true, -1},
    {"user/branch limits CD dealer", 32835, kDealer, true, -1},
    {"user/branch limits CD admin", 32835, kCdAdmin, false, -1},
    {"reset user id branch manager CM", 32848, {5, -1, 1}, true, -1},
    {"menu bar check", 32780, kDealer, true, 0},
    {"message window 36 high", 32791, kDealer, true, 0},
};

TEST(CommandStates, Table) {
    for (const StateCase& c : kStates) {
        CAppSession session;
        int32_t pending = 4;
        RunCommand(Situation{.users = c.users}, 32781, session, pending);
        FakeEnv env;
        // Gives the message window row a window to measure; with the default height of 36 its
        // expected check is 0.
        env.exists = {4};
        const COMMAND_STATE state = GetCommandState(c.command, session, env);
        // Checked separately because an unhandled command could otherwise match a row through
        // default values alone.
        EXPECT_TRUE(state.handled) << c.name;
        EXPECT_EQ(state.enabled, c.enabled) << c.name;
        EXPECT_EQ(state.checked, c.checked) << c.name;
    }
}

// Here one session and one environment change step by step, so the order of the statements
// matters.
TEST(CommandStates, ChecksFollowSwitchesAndWindows) {
    CAppSession session;
    FakeEnv env;
    session.m_Switches[kSwitchOptionGreeks] = 1;
    // Only the greeks switch is set, so the 0 for 32864 on the next line shows that the two
    // commands do not share a switch.
    EXPECT_EQ(GetCommandState(32865, session, env).checked, 1);
    EXPECT_EQ(GetCommandState(32864, session, env).checked, 0);
    env.exists = {4};
    env.frameHeight = 196;
    EXPECT_EQ(GetCommandState(32791, session, env).checked, 1);
    EXPECT_FALSE(GetCommandState(32781, session, env).handled);  // no CD ticker: default state
    // Shown windows exist as well in this fake, so this one line covers both questions the command
    // may ask.
    env.shown = {3, 2};
    EXPECT_EQ(GetCommandState(32781, session, env).checked, 1);
    // Execute does handle 7004, but its menu state is left to the default: the two functions do
    // not cover the same set of commands.
    EXPECT_FALSE(GetCommandState(7004, session, env).handled);
    // Market By Aggregate: only while its window exists (it is made after logon).
    EXPECT_FALSE(GetCommandState(ID_MARKET_BY_AGGREGATE, session, env).enabled);
    // Replaces the whole set, so kind 4 is gone now, while 2 and 3 still exist through shown.
    env.exists = {kKindMBAWnd};
    EXPECT_TRUE(GetCommandState(ID_MARKET_BY_AGGREGATE, session, env).enabled);
}

}  // namespace
