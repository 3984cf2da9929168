// The application's menu commands: inquiries and depth, order and trade
// requests, modal dialogs, single tool windows, layout and forwarded
// commands, the Tools switches and the messages-only commands, with the user
// rights check that most of them ask first. CKORVEXApp routes the commands
// that reach it here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/WinTypes.h"

class CAppSession;
class CAppCommandEnv;
struct OT_INIT_INFO;
struct COMMAND_SPEC;

// Object-table slots of the single tool windows, assigned once here, away from
// the slots that other windows claim (0, 3, 5, 8, 10, 12, 14, 21, 24, 27, 29,
// 30, 31, 34, 35).
namespace toolslot {
constexpr int kDBSnapShot = 36;
constexpr int kOfflinePrint = 37;
constexpr int kOnlinePrint = 38;
constexpr int kShortDescriptor = 39;
constexpr int kYieldCalculator = 40;
constexpr int kAdvanceOptionCalc = 41;
constexpr int kVolForIntRate = 42;
constexpr int kUsrBrLimits = 1;
constexpr int kLimitsSheet = 14;  // the modal "Order Limits" sheet while it runs
constexpr int kOnlineBackUp = 2;
constexpr int kMarketMovement = 4;
constexpr int kSecListSheet = 29;
constexpr int kSecurityListPage = 0;         // the sheet's security list page, in the object field
constexpr int kAssetListPage = 32;           // the sheet's asset list page, in the window field
constexpr int kSpreadCombinationPage = 33;   // the sheet's spread combination page
constexpr int kCloseOut = 30;
constexpr int kPriceYieldCalc = 34;
constexpr int kCloseoutOfflnOrd = 35;
constexpr int kOfflnOrd = 8;
constexpr int kAlertConfig = 21;  // the price alert dialog, made on thread 3
constexpr int kSecurityChart = 27;  // the security chart dialog, made on thread 6
}  // namespace toolslot

// The six Tools switches, in menu order.
enum ShellSwitch : int {
    kSwitchDisableInquiry = 0,
    kSwitchOrdEntryFromMW,
    kSwitchWarningCheck,
    kSwitchLimitPriceFocus,
    kSwitchImpliedVolatility,
    kSwitchOptionGreeks,
    kSwitchCount
};

class CAppCommands {
public:
    static constexpr const char* kRestrictedText =
        "This functionality is not available since a user with restricted functionalities is logged on! "
        "Logging out the restricted user will help.";
    static constexpr const char* kOpenTaskError = "Error in Opening a new Task";

    CAppCommands(CAppSession& session, CAppCommandEnv& env, int32_t& pendingSide)
        : m_Session(session), m_Env(env), m_PendingSide(pendingSide) {}

    // Runs a command by its row of the command table; false when it is none
    // of the application's.
    bool Execute(UINT id);
    static bool IsApplicationCommand(UINT id);

    // Restriction class 0-4 of the logged-on users, or -1 for none.
    int GetRestrictionClass() const;
    // 1 when the kind may be opened; 0 after the refusal message (silent for
    // classes 2 and 3 while CD is logged off).
    int CheckUserRights(int kind);

    void OpenMultiLegOrderEntry();
    // Opens the one liquidity schedule window (window 0 of kind 45) when the
    // user may, CD is logged on and none is open.
    void OpenLiquiditySchedule();
    void ToggleFullMessageWindow();
    void ShowNotAvailable(const std::string& name);

private:
    void RunSpecial(const COMMAND_SPEC& command);
    // Shows view V in the reusable window of kind K.
    void RequestView(int kind, WPARAM view);
    // Posts view V to the kind's first window when it is free or shown.
    void PostView(int kind, WPARAM view);
    bool CreateBelowCapacity(int kind);
    bool RowIs6or7() const;
    void OrderEntry(int side);
    void OptionChainOrderEntry(int side);
    void OrderAction(WPARAM action);
    void TradeAction(WPARAM action);
    void OrderStatus(bool spread);
    void SpreadOrder();
    void QuickCancel();
    void RunRegisteredDialog(UINT command, int kind);
    void Switch(int which, const char* onText, const char* offText);
    bool MarketWatchDefaultSource(int sourceKind) const;
    bool CloseOutAllowed() const;
    bool LoggedOn(int market) const;

    CAppSession& m_Session;
    CAppCommandEnv& m_Env;
    int32_t& m_PendingSide;
};
