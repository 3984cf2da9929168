#include "app/CAppCommands.h"

#include <cstring>

#include "app/CAppCommandEnv.h"
#include "app/CAppSession.h"
#include "app/CPosition.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/window/WindowConstants.h"

namespace {

OT_INIT_INFO NewRequest(int side, int kind) {
    OT_INIT_INFO r;
    std::memset(&r, 0, sizeof r);
    r.side = side;
    r.requestKind = kind;
    return r;
}

// Commands accepted and ignored: their items stay enabled, nothing happens.
constexpr UINT kIgnored[] = {7020, 7021, 7022, 7023, 32778, 32781, 32785, 32792, 32831, 32837, 32784, 32793, 32830};

}  // namespace

bool CAppCommands::LoggedOn(int market) const { return m_Session.GetMarketSession(market).m_LoggedOn.load() != 0; }

int CAppCommands::GetRestrictionClass() const {
    const CMarketSession& cm = m_Session.GetMarketSession(0);
    const CMarketSession& cd = m_Session.GetMarketSession(1);
    if (LoggedOn(0) && cm.m_UserType == 3) return 0;
    if (LoggedOn(1) && cd.m_UserType == 3) return 1;
    if (cd.m_UserCategory == 3 && cd.m_UserType == 4) return 2;
    if (cd.m_UserCategory == 3 && cd.m_UserType == 0) return 3;
    if (LoggedOn(1) && cd.m_UserType == 6) return 4;
    return -1;
}

int CAppCommands::CheckUserRights(int kind) {
    const int c = GetRestrictionClass();
    if (c < 0 || !m_Session.IsKindRestricted(c, kind)) return 1;
    if (!((c == 2 || c == 3) && !LoggedOn(1))) m_Env.ShowMessage(kRestrictedText);
    return 0;
}

bool CAppCommands::RowIs6or7() const {
    const int row = m_Env.GetSelectedRowType();
    return row == 6 || row == 7;
}

void CAppCommands::RequestView(int kind, WPARAM view) {
    if (!m_Env.TakeFree(kind)) {
        if (!m_Env.IsShown(kind)) {
            m_Env.ShowMessage(kOpenTaskError);
            return;
        }
        m_Env.HideFirst(kind);
        m_Env.SetFree(kind, 0, true);
    }
    m_Env.PostFirst(kind, WM_VIEW_REQUEST, view);
}

bool CAppCommands::CreateBelowCapacity(int kind) {
    const int count = m_Env.GetCount(kind);
    if (count >= m_Env.GetCapacity(kind)) return true;
    m_Env.SetFree(kind, count, true);
    return m_Env.Create(kind);
}

bool CAppCommands::MarketWatchDefaultSource(int sourceKind) const {
    return sourceKind < 0 || m_Session.GetSharedFocusFlag() == 1 ||
           (m_Session.m_Switches[kSwitchOrdEntryFromMW] != 0 && sourceKind != 73);
}

// ---- Order and trade requests ---------------------------------------------------

void CAppCommands::OrderEntry(int side) {
    if (m_Session.m_OptionChainFlag) {
        OptionChainOrderEntry(side);
        return;
    }
    const int row = m_Env.GetSelectedRowType();
    if (row == 6 || !CheckUserRights(20)) return;
    if (m_Env.IsTopVisible(47)) {
        m_Env.SendTop(47, WM_ROW_ACTION, side);
        return;
    }
    OT_INIT_INFO r = NewRequest(side, 5);
    int source = m_Env.GetDepthSourceKind();
    if (source == 12) source = -1;  // market by order is no depth source here
    if (MarketWatchDefaultSource(source)) {
        if (row == 7) {
            m_PendingSide = side == 1 ? 2 : 3;
            OpenMultiLegOrderEntry();
        } else if (row == 5) {
            m_PendingSide = side == 1 ? 2 : 3;
            m_Env.PostMainCommand(7024);
        } else if (m_Env.IsMarketWatchShown() && m_Env.FillFromMarketWatch(&r)) {
            m_Env.OpenOTWindow(&r);
        }
        return;
    }
    if (source == 8) {
        r.requestKind = 7;
        r.multiLegSide = side == 1 ? 2 : 3;
        m_Env.FillFromDepthSource(&r);  // the spread window opens the spread order itself
        return;
    }
    if (m_Env.FillFromDepthSource(&r)) m_Env.OpenOTWindow(&r);
}

void CAppCommands::OptionChainOrderEntry(int side) {
    if (!CheckUserRights(20)) return;
    if (m_Env.IsTopVisible(47)) {
        m_Env.SendTop(47, WM_ROW_ACTION, side);
        return;
    }
    OT_INIT_INFO r = NewRequest(side, 5);
    const int source = m_Env.GetDepthSourceKind();
    int filled = 0;
    if (source == 12)
        filled = m_Env.FillFromMarketWatch(&r);
    else if (source >= 0 && m_Session.GetSharedFocusFlag() != 1)
        filled = m_Env.FillFromDepthSource(&r);
    else
        filled = m_Env.FillFromOptionChain(&r);
    if (filled) m_Env.OpenOTWindow(&r);
}

void CAppCommands::OpenMultiLegOrderEntry() {
    if (CheckUserRights(21)) {
        OT_INIT_INFO r = NewRequest(m_PendingSide == 3 ? 2 : 1, 7);
        r.multiLegSide = m_PendingSide;
        const int source = m_Env.GetDepthSourceKind();
        if (source < 0 || m_Session.GetSharedFocusFlag() == 1 || m_Session.m_Switches[kSwitchOrdEntryFromMW] != 0)
            if (m_Env.FillFromMarketWatch(&r)) m_Env.OpenOTWindow(&r);
    }
    m_PendingSide = 4;
}

void CAppCommands::SpreadOrder() {
    if (m_Session.m_OptionChainFlag) {
        if (CheckUserRights(20)) {
            OT_INIT_INFO r = NewRequest(1, 7);
            m_PendingSide = 4;
            r.multiLegSide = m_PendingSide;
            if (m_Env.FillFromOptionChain(&r)) m_Env.OpenOTWindow(&r);
        }
        return;
    }
    if (m_Env.GetSpreadHandOverFlag() != 0 || RowIs6or7() || !CheckUserRights(21)) return;
    OT_INIT_INFO r = NewRequest(m_PendingSide == 3 ? 2 : 1, 7);
    r.multiLegSide = m_PendingSide;
    const int source = m_Env.GetDepthSourceKind();
    if (source < 0 || m_Session.GetSharedFocusFlag() == 1 || m_Session.m_Switches[kSwitchOrdEntryFromMW] != 0) {
        if (m_Env.FillFromMarketWatch(&r)) m_Env.OpenOTWindow(&r);
    } else if (source == 8) {
        m_Env.FillFromDepthSource(&r);
    } else {
        m_Env.OpenOTWindow(&r);
    }
    m_PendingSide = 4;
}

void CAppCommands::OrderAction(int /*unused*/, WPARAM action) {
    if (!CheckUserRights(20)) return;
    if (m_Env.IsTopVisible(28)) {
        m_Env.SendTop(28, WM_ROW_ACTION, action);
    } else if (m_Env.IsTopVisible(31)) {
        m_Env.SendTop(31, WM_SPREAD_ROW_ACTION, action);
    } else if (m_Env.IsShown(65) && m_Env.SendFirst(65, WM_ORDER_LOG_ACTION, action) != 0) {
        // The order log took the action on its row.
    } else {
        OT_INIT_INFO r = NewRequest(action == 3 ? 2 : 1, static_cast<int>(action));
        if (m_Env.FillFromSelection(&r)) m_Env.OpenOTWindow(&r);
    }
}

void CAppCommands::TradeAction(WPARAM action) {
    if (!CheckUserRights(22)) return;
    if (m_Env.IsTopVisible(33)) {
        m_Env.SendTop(33, WM_ROW_ACTION, action);
    } else if (m_Env.IsShown(64) && m_Env.SendFirst(64, WM_TRADE_LIST_ACTION, action) != 0) {
        // The trade list took the action on its row.
    } else {
        OT_INIT_INFO r = NewRequest(1, static_cast<int>(action));
        if (m_Env.FillFromSelection(&r)) m_Env.OpenOTWindow(&r);
    }
}

void CAppCommands::QuickCancel() {
    if (!CheckUserRights(20)) return;
    OT_INIT_INFO r = NewRequest(1, 6);
    if (m_Session.m_OptionChainFlag) {
        if (m_Env.FillFromOptionChain(&r)) m_Env.OpenOTWindow(&r);
        return;
    }
    if (m_Env.FillFromSelection(&r)) m_Env.OpenOTWindow(&r);
}

void CAppCommands::OrderStatus(bool spread) {
    const int kind = spread ? 41 : 40;
    if (!CheckUserRights(kind)) return;
    const int count = m_Env.GetCount(kind);
    if (count < m_Env.GetCapacity(kind)) {
        m_Env.SetFree(kind, count, true);
        if (!m_Env.Create(kind)) return;
    }
    const WPARAM request = spread ? 14 : 13;
    const int book = spread ? 31 : 28;
    if (m_Env.IsTopVisible(book)) {
        m_Env.SendTop(book, spread ? WM_SPREAD_ROW_ACTION : WM_ROW_ACTION, request);
    } else if (m_Env.IsShown(65) && m_Env.SendFirst(65, WM_ORDER_LOG_ACTION, request) != 0) {
        // The order log took the request on its row.
    } else {
        OT_INIT_INFO r = NewRequest(0, static_cast<int>(request));
        m_Env.FillFromSelection(&r);
        r.requestKind = static_cast<int>(request);
        m_Env.OpenOTWindow(&r);  // the status window opens also without a selection
    }
}

// ---- Dialogs and switches ----------------------------------------------------------

void CAppCommands::RunRegisteredDialog(UINT command, int kind) {
    m_Env.SetFree(kind, 0, false);
    m_Session.SetWindowCount(kind, m_Session.GetWindowCount(kind) + 1);
    m_Env.RunDialog(command);
    m_Session.SetWindowCount(kind, m_Session.GetWindowCount(kind) - 1);
    m_Env.SetFree(kind, 0, true);
}

void CAppCommands::Switch(int which, const char* onText, const char* offText) {
    const int32_t value = m_Session.m_Switches[which].load() ? 0 : 1;
    m_Session.m_Switches[which].store(value);
    if (onText) m_Env.ShowMessage(value ? onText : offText);
    m_Env.FocusMainWindow();
}

void CAppCommands::ShowNotAvailable(const std::string& name) { m_Env.ShowMessage(name + " not available!"); }

bool CAppCommands::CloseOutAllowed() const {
    const CMarketSession& cd = m_Session.GetMarketSession(1);
    return LoggedOn(1) && (cd.m_UserCategory == 3 || cd.m_UserCategory == 4) && cd.m_UserType == 4;
}

void CAppCommands::ToggleFullMessageWindow() {
    if (m_Session.m_MessageDownloadInProgress) return;
    if (m_Env.IsShown(10)) {
        m_Env.HideFirst(10);  // its Esc action puts it away
        m_Session.m_FullMessageShown = 0;
        return;
    }
    m_Session.m_FullMessageShown = 1;
    // The full window leaves the small message area's band free under it.
    if (TASK_INFO entry{}; m_Session.GetRegistryEntry(kKindMessageWindow, 0, entry) && entry.height == 196) {
        m_Session.g_WindowList.SetHeight(kKindMessageWindow, 0, 36);
        CPosition().Arrange(kKindMessageWindow);
    }
    CPosition().Arrange(kKindFullMessageWindow);
    m_Env.ToggleFirst(10);
    m_Env.FocusFirst(10);
    m_Env.PostFirst(10, WM_VIEW_REQUEST, 0);
}

bool CAppCommands::IsApplicationCommand(UINT id) {
    switch (id) {
        case 7001: case 7002: case 7004: case 7005: case 7006: case 7012: case 7014: case 7015:
        case 32789: case 32818: case 32821: case 32874: case 32876: case 32879:
        case 7008: case 7009: case 32853: case 7010: case 7011: case 32812: case 32813: case 32822:
        case 7013: case 32823: case 7024:
        case 7003: case 7016: case 32786: case 32808: case 32809: case 32828: case 32829: case 32834:
        case 32848: case 32859: case 32869: case 32872: case 32877: case 32878: case 32881: case 32882:
        case 222: case 256: case 251:
        case 32807: case 32815: case 32816: case 32817: case 32885: case 32868: case 32835: case 32875:
        case 32884: case 32870: case 32871: case 7025: case 32819: case 7019: case 32851: case 208:
        case 32788: case 7017: case 32860:
        case 32771: case 7026: case 7007: case 32805: case 32806: case 32780: case 32782: case 32827:
        case 32787: case 32791: case 32790: case 32836: case 32841:
        case 32850: case 32852: case 32856: case 32858: case 32864: case 32865:
        case 32843: case 32838: case 32839:
            return true;
        default:
            for (UINT ignored : kIgnored)
                if (ignored == id) return true;
            return false;
    }
}

bool CAppCommands::Execute(UINT id) {
    if (!IsApplicationCommand(id)) return false;
    const bool optionChain = m_Session.m_OptionChainFlag != 0;
    const int row = m_Env.GetSelectedRowType();
    switch (id) {
        // ---- Inquiries and depth
        case 7001:
            if (!RowIs6or7()) RequestView(9, 0);
            break;
        case 7002:
            if (optionChain) {
                RequestView(9, 1);
            } else if (row == 7) {
            } else if (row == 6 && m_Env.Exists(68)) {
                m_Env.SetFree(68, 0, true);
                m_Env.PostFirst(68, WM_VIEW_REQUEST, 0);
            } else if (row == 5) {
                m_Env.PostMainCommand(32789);
            } else {
                RequestView(9, 1);
            }
            break;
        case 7004:
            if (!CheckUserRights(11)) break;
            if (optionChain || !RowIs6or7()) RequestView(9, 2);
            break;
        case 7005:
            if (RowIs6or7() || !CreateBelowCapacity(47)) break;
            RequestView(47, 9);
            break;
        case 7006:
            if (!CheckUserRights(30) || !CreateBelowCapacity(30)) break;
            if (!m_Env.TakeFree(30) && !m_Env.IsShown(30)) {
                m_Env.ShowMessage(kOpenTaskError);
                break;
            }
            m_Env.FocusFirst(30);
            m_Env.PostFirst(30, WM_VIEW_REQUEST, 10);
            break;
        case 7012:
            if (RowIs6or7() || !CheckUserRights(29)) break;
            if (row == 5) {
                if (CheckUserRights(31)) m_Env.PostMainCommand(32818);
            } else if (m_Env.TakeFree(28) || m_Env.IsShown(28)) {
                m_Env.PostFirst(28, WM_VIEW_REQUEST, 4);
            } else {
                m_Env.ShowMessage(kOpenTaskError);
            }
            break;
        case 7014:
            if (RowIs6or7() || !CheckUserRights(38)) break;
            if (row == 5) {
                if (CheckUserRights(39)) m_Env.PostMainCommand(32821);
            } else if (CreateBelowCapacity(37)) {
                RequestView(37, 7);
            }
            break;
        case 7015:
            if (RowIs6or7() || !CheckUserRights(34)) break;
            if (m_Env.TakeFree(33) || m_Env.IsShown(33))
                m_Env.PostFirst(33, WM_VIEW_REQUEST, 6);
            else
                m_Env.ShowMessage(kOpenTaskError);
            break;
        case 32789:
            if (!RowIs6or7()) RequestView(9, 3);
            break;
        case 32818:
            if (!RowIs6or7() && CheckUserRights(31)) RequestView(9, 5);
            break;
        case 32821:
            if (!RowIs6or7() && CheckUserRights(39)) RequestView(9, 8);
            break;
        case 32874:
            if (m_Env.Exists(73)) {
                m_Env.SetFree(73, 0, true);
                RequestView(73, 0);
            }
            break;
        case 32876: {
            const std::string instrument = m_Env.GetSelectedInstrument(optionChain);
            if ((instrument != "FUTIRT" && !instrument.empty()) || row == 7) break;
            if (row == 6 && m_Env.Exists(68)) {
                m_Env.SetFree(68, 0, true);
                m_Env.PostFirst(68, WM_VIEW_REQUEST, 0);
            } else if (row == 5) {
                m_Env.PostMainCommand(32789);
            } else {
                RequestView(9, 11);
            }
            break;
        }
        case 32879:
            if (!m_Env.Exists(77)) {
                if (!m_Env.Create(77)) break;
                m_Env.SetFree(77, 0, true);
            }
            RequestView(77, 0);
            break;

        // ---- Orders and trades
        case 7008: OrderEntry(1); break;
        case 7009: case 32853: OrderEntry(2); break;
        case 7010: OrderAction(20, 3); break;
        case 7011: OrderAction(20, 4); break;
        case 32812: TradeAction(1); break;
        case 32813: TradeAction(2); break;
        case 32822: QuickCancel(); break;
        case 7013: OrderStatus(false); break;
        case 32823: OrderStatus(true); break;
        case 7024: SpreadOrder(); break;

        // ---- Modal dialogs
        case 7003:
            if (CheckUserRights(35) && !m_Session.m_MarketMovementOpen) {
                m_Session.m_MarketMovementOpen = 1;
                m_Env.RunDialog(id);
                m_Session.m_MarketMovementOpen = 0;
            }
            break;
        case 7016:
            if (m_Session.m_SwitchOverFlag.load())
                m_Env.ShowMessage("Net Position functionality is not available due to switchover to DR site");
            else if (CheckUserRights(17))
                RunRegisteredDialog(id, 17);
            break;
        case 32808: case 32859: {
            const CMarketSession& cd = m_Session.GetMarketSession(1);
            if (LoggedOn(1) && cd.m_UserCategory == 3 && cd.m_UserType == 0)
                m_Env.ShowMessage(kRestrictedText);
            else
                m_Env.RunDialog(id);
            break;
        }
        case 32829: {
            const int category = m_Session.GetMarketSession(1).m_UserCategory;
            if (CheckUserRights(23) && LoggedOn(1) && category != 1 && category != 2) RunRegisteredDialog(id, 23);
            break;
        }
        case 32834:
            if (CheckUserRights(52)) m_Env.RunDialog(id);
            break;
        case 32869: RunRegisteredDialog(id, 70); break;
        case 256:
            if (CheckUserRights(79)) RunRegisteredDialog(id, 79);
            break;
        case 251:
            if (CheckUserRights(80)) RunRegisteredDialog(id, 80);
            break;
        case 32786: case 32809: case 32828: case 32848: case 32872: case 32877: case 32878: case 32881:
        case 32882: case 222:
            m_Env.RunDialog(id);
            break;

        // ---- Single tool windows
        case 32807: m_Env.ShowToolWindow(id, toolslot::kDBSnapShot); break;
        case 32839: m_Env.ShowToolWindow(id, toolslot::kAlertConfig); break;
        case 32815: m_Env.ShowToolWindow(id, toolslot::kOfflinePrint); break;
        case 32816: m_Env.ShowToolWindow(id, toolslot::kOnlinePrint); break;
        case 32817:
            if (!CheckUserRights(26)) break;
            if (m_Env.IsTopVisible(21) || m_Env.IsTopVisible(69) || m_Env.IsTopVisible(78) || m_Env.IsShown(20)) break;
            m_Env.ShowToolWindow(id, toolslot::kOfflnOrd);
            break;
        case 32885:
            if (m_Env.IsTopVisible(20) || m_Env.IsTopVisible(21) || m_Env.IsTopVisible(22) || m_Env.IsTopVisible(69))
                break;
            if (CloseOutAllowed()) m_Env.ShowToolWindow(id, toolslot::kCloseoutOfflnOrd);
            break;
        case 32868:
            if (m_Env.IsTopVisible(20) || m_Env.IsTopVisible(21) || m_Env.IsTopVisible(22)) break;
            if (CloseOutAllowed()) m_Env.ShowToolWindow(id, toolslot::kCloseOut);
            break;
        case 32835: m_Env.ShowToolWindow(id, toolslot::kUsrBrLimits); break;
        case 32875: m_Env.ShowToolWindow(id, toolslot::kYieldCalculator); break;
        case 32884: m_Env.ShowToolWindow(id, toolslot::kPriceYieldCalc); break;
        case 32870: m_Env.ShowToolWindow(id, toolslot::kAdvanceOptionCalc); break;
        case 32871: m_Env.ShowToolWindow(id, toolslot::kVolForIntRate); break;
        case 7025: m_Env.ShowToolWindow(id, -1); break;
        case 32819:
            if (CheckUserRights(32)) m_Env.ShowToolWindow(id, -1);
            break;
        case 7019: case 32851: case 208: m_Env.ShowToolWindow(id, toolslot::kSecListSheet); break;
        case 32788: m_Env.ShowToolWindow(id, toolslot::kShortDescriptor); break;
        case 7017: {
            if (m_Session.GetMarketSession(0).m_UserType == 3 || m_Session.GetMarketSession(1).m_UserType == 3 ||
                m_Session.GetMarketSession(1).m_UserCategory == 3) {
                m_Env.ShowMessage(kRestrictedText);
            } else if (!m_Session.m_LogonInProgress) {
                m_Env.ShowToolWindow(id, toolslot::kOnlineBackUp);
            }
            break;
        }
        case 32860: m_Env.ShowToolWindow(id, 27); break;

        // ---- Frame, layout and forwarded commands
        case 32771: m_Env.ShowSystemConfiguration(); break;
        case 7026: m_Env.OpenHelp(); break;
        case 7007: case 32805: case 32806: m_Env.SendMarketWatchCommand(id); break;
        case 32780:
            if (m_Env.IsShown(10)) break;
            if (m_Env.IsLogonViewHidden()) m_Env.ToggleMenuBar();
            m_Env.NotifyOptionChain();
            break;
        case 32782:
            if (m_Env.Exists(3)) m_Env.ToggleFirst(3);
            m_Env.NotifyOptionChain();
            break;
        case 32827: m_Env.ToggleFirst(6); break;
        case 32787: ToggleFullMessageWindow(); break;
        case 32791:
            if (m_Session.m_MessageDownloadInProgress) break;
            if (!m_Env.IsShown(10)) {
                TASK_INFO entry{};
                if (m_Session.GetRegistryEntry(4, 0, entry))
                    m_Session.g_WindowList.SetHeight(4, 0, entry.height == 196 ? 36 : 196);
                CPosition().Arrange(kKindMessageWindow);
            }
            m_Env.NotifyOptionChain();
            break;
        case 32790: m_Env.ShowOnlineFilter(); break;
        case 32836:
            if (m_Env.Exists(10)) {
                if (!m_Env.IsShown(10)) m_Env.ToggleFirst(10);
                m_Env.PostFirst(10, WM_COMMAND, 7);
            }
            break;
        case 32841:
            // Ctrl+Tab between the outstanding orders and the market watch (or
            // the option chain), whichever did not have the focus last.
            if (!m_Env.IsShown(28) || m_Env.GetDisplayFlag(28) != 1) break;
            if (m_Env.TookFocusAfter(m_Session.m_OptionChainFlag ? 77 : 7, 28)) m_Env.FocusFirst(28);
            else m_Env.FocusMainWindow();
            break;

        // ---- Switches
        case 32850:
            Switch(kSwitchDisableInquiry, "Inquiry Window will be disabled on defaulting",
                   "Inquiry Window will be visible on defaulting");
            break;
        case 32852: Switch(kSwitchOrdEntryFromMW, nullptr, nullptr); break;
        case 32856:
            Switch(kSwitchWarningCheck, "Enabled Warning check's for Order Entry/Mod/Cxl",
                   "Disabled Warning check's for Order Entry/Mod/Cxl");
            break;
        case 32858:
            Switch(kSwitchLimitPriceFocus, "Default focus will be on PAISA field for Order Entry/Order Modification",
                   "Default focus will be on RUPEE field for Order Entry/Order Modification");
            break;
        case 32864:
            Switch(kSwitchImpliedVolatility, "Implied Volatility will be calculated.",
                   "Implied Volatility will not be calculated.");
            break;
        case 32865:
            Switch(kSwitchOptionGreeks, "Option Greeks will be calculated.", "Option Greeks will not be calculated.");
            break;

        // ---- Messages only
        case 32843: ShowNotAvailable("Function"); break;
        case 32838: {
            const int c = GetRestrictionClass();
            if (c == 0 || (c >= 1 && c <= 3 && LoggedOn(1))) m_Env.ShowMessage(kRestrictedText);
            break;
        }
        default: break;  // accepted and ignored
    }
    return true;
}
