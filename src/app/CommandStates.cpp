#include "app/CommandStates.h"

#include "app/CAppCommandEnv.h"
#include "app/CAppCommands.h"
#include "app/CAppSession.h"

namespace {

COMMAND_STATE Enabled(bool on) { return COMMAND_STATE{true, on, -1}; }
COMMAND_STATE Checked(bool on) { return COMMAND_STATE{true, true, on ? 1 : 0}; }

}  // namespace

COMMAND_STATE GetCommandState(UINT id, const CAppSession& s, CAppCommandEnv& env) {
    const CMarketSession& cm = s.GetMarketSession(0);
    const CMarketSession& cd = s.GetMarketSession(1);
    const bool cmOn = cm.m_LoggedOn.load() != 0;
    const bool cdOn = cd.m_LoggedOn.load() != 0;
    const int cmType = cm.m_UserType, cdType = cd.m_UserType, category = cd.m_UserCategory;
    switch (id) {
        case 7001: case 7002: case 7005: case 7008: case 7009:
            return Enabled(true);
        case 32829: case 32874:
            return Enabled(false);
        case 7020: case 32831: case 32833: case 32838:
            return Enabled(cmOn);
        case 251: case 256: case 214: case 7023: case 7024: case 7025: case 32789: case 32792: case 32814:
        case 32818: case 32821: case 32823: case 32837: case 32851:
            return Enabled(cdOn);
        case 32783: return Enabled(s.GetLoggedOnMarketCount() < 2);
        case 32803: return Enabled(s.GetLoggedOnMarketCount() >= 1);
        case 32881: return Enabled(!(cdType == 3 || category == 3));
        case 32882: return Enabled(cdType == 4 && category != 3);
        case 32868: case 32885: return Enabled(cdOn && cdType == 4 && (category == 3 || category == 4));
        case 32869: return Enabled(cdOn && category != 3);
        case 32872: return Enabled(cdOn && cdType == 4);
        case 222: return Enabled(cdType == 4 && category != 3);
        case 32878: return Enabled(cdType == 4);
        case 32835: return Enabled(cmType == 4 || cmType == 5 || cdType == 0 || cdType == 4 || cdType == 5);
        case 32848: return Enabled(cmType == 4 || cmType == 5 || cdType == 4 || cdType == 5);
        case 32850: return Checked(s.m_Switches[kSwitchDisableInquiry] != 0);
        case 32856: return Checked(s.m_Switches[kSwitchWarningCheck] != 0);
        case 32858: return Checked(s.m_Switches[kSwitchLimitPriceFocus] != 0);
        case 32864: return Checked(s.m_Switches[kSwitchImpliedVolatility] != 0);
        case 32865: return Checked(s.m_Switches[kSwitchOptionGreeks] != 0);
        case 32852: return Checked(s.m_Switches[kSwitchOrdEntryFromMW] != 0);
        case 32782: return Checked(env.IsShown(3));
        case 32781:
            if (!env.Exists(3)) return {};
            return Checked(env.IsShown(2));
        case 32780: return Checked(s.m_MenuShown != 0);
        case 32827: return Checked(env.IsShown(6));
        case 32787: return Checked(env.IsShown(10));
        case 32791: {
            if (!env.Exists(4)) return {};
            return Checked(env.GetFrameHeight(4) == 196);
        }
        default: return {};
    }
}
