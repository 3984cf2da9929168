/*
 * Works out a command's state in two steps: FindCommand gives the table row, then the row's enable
 * rule is tested against both market sessions, the session's switches and the open windows.
 * Nothing is stored, so the answer holds only for the moment of the call.
 */
#include "app/CommandStates.h"

#include "app/CAppCommandEnv.h"
#include "app/CAppSession.h"
#include "app/CommandTable.h"
#include "common/WindowKinds.h"

namespace {

COMMAND_STATE Enabled(bool on) { return COMMAND_STATE{true, on, -1}; }
// A command with a check mark is reported enabled whether checked or not, so it can be switched
// both ways.
COMMAND_STATE Checked(bool on) { return COMMAND_STATE{true, true, on ? 1 : 0}; }

}  // namespace

COMMAND_STATE GetCommandState(UINT id, const CAppSession& s, CAppCommandEnv& env) {
    const COMMAND_SPEC* c = FindCommand(id);
    // An unknown id gives the same unhandled state as a row with kDefault.
    if (!c) return {};
    const CMarketSession& cm = s.GetMarketSession(0);
    const CMarketSession& cd = s.GetMarketSession(1);
    // The logon flags are read once, so one evaluation does not mix two values.
    const bool cmOn = cm.m_LoggedOn.load() != 0;
    const bool cdOn = cd.m_LoggedOn.load() != 0;
    const int cmType = cm.m_UserType, cdType = cd.m_UserType, category = cd.m_UserCategory;
    switch (c->enable) {
        case EnableRule::kDefault: return {};
        case EnableRule::kAlways: return Enabled(true);
        case EnableRule::kNever: return Enabled(false);
        case EnableRule::kCmLoggedOn: return Enabled(cmOn);
        case EnableRule::kCdLoggedOn: return Enabled(cdOn);
        case EnableRule::kFewerThanTwoMarkets: return Enabled(s.GetLoggedOnMarketCount() < 2);
        case EnableRule::kAnyMarketLoggedOn: return Enabled(s.GetLoggedOnMarketCount() >= 1);
        // User type and category alone decide here; unlike kCloseOutUsers, no logon is tested.
        case EnableRule::kNoCdInquiryNorCategory3: return Enabled(!(cdType == 3 || category == 3));
        case EnableRule::kCdCorporateManagerOutsideCategory3: return Enabled(cdType == 4 && category != 3);
        case EnableRule::kCloseOutUsers: return Enabled(cdOn && cdType == 4 && (category == 3 || category == 4));
        case EnableRule::kCdOutsideCategory3: return Enabled(cdOn && category != 3);
        case EnableRule::kCdCorporateManagerLoggedOn: return Enabled(cdOn && cdType == 4);
        case EnableRule::kCdCorporateManager: return Enabled(cdType == 4);
        case EnableRule::kUserBranchLimitUsers:
            return Enabled(cmType == 4 || cmType == 5 || cdType == 0 || cdType == 4 || cdType == 5);
        case EnableRule::kResetUserIdUsers: return Enabled(cmType == 4 || cmType == 5 || cdType == 4 || cdType == 5);
        case EnableRule::kSwitchOn: return Checked(s.m_Switches[c->slot] != 0);
        case EnableRule::kWindowShown: return Checked(env.IsShown(c->kind));
        case EnableRule::kWindowExists: return Enabled(env.Exists(c->kind));
        case EnableRule::kCmTickerShown:
            if (!env.Exists(kKindFOTicker)) return {};
            return Checked(env.IsShown(kKindCMTicker));
        case EnableRule::kMenuBarShown: return Checked(s.m_MenuShown != 0);
        case EnableRule::kLargeMessageArea:
            if (!env.Exists(c->kind)) return {};
            return Checked(env.GetFrameHeight(c->kind) == 196);
    }
    // Reached only if the rule holds a value that no case names.
    return {};
}
