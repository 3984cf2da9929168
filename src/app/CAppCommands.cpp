/*
 * Turns a menu command id into the work behind it. Execute finds the command's row in the command
 * table, applies its row guard and user right and runs the action named there; rows marked
 * kSpecial go to RunSpecial, which holds their own conditions. Window work goes through m_Env, and
 * shared flags and switches live in m_Session. Order and trade commands build a zeroed
 * OT_INIT_INFO, let a view fill it and pass it to OpenOTWindow. m_PendingSide carries buy or sell
 * from OrderEntry to the multi-leg entry, so it has to be set before that entry is called or
 * posted.
 */
#include "app/CAppCommands.h"

#include <cstring>

#include "app/CAppCommandEnv.h"
#include "app/CommandTable.h"
#include "app/ShellHooks.h"
#include "app/CAppSession.h"
#include "app/CPosition.h"
#include "common/CommandIds.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/window/WindowConstants.h"

namespace {

// The memset leaves every field not set here at 0, so a view that fills only part of the record
// leaves no random values. It requires OT_INIT_INFO to stay a plain record without constructors or
// owning members.
OT_INIT_INFO NewRequest(int side, int kind) {
    OT_INIT_INFO r;
    std::memset(&r, 0, sizeof r);
    r.side = side;
    r.requestKind = kind;
    return r;
}

}  // namespace

bool CAppCommands::LoggedOn(int market) const { return m_Session.GetMarketSession(market).m_LoggedOn.load() != 0; }

// The first match wins, so the order of the tests matters: a logged-on type 3 user of market 0 is
// class 0 whatever market 1 holds. Classes 2 and 3 are found without a logon, the others need one.
// -1 means that no restriction class applies.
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

// Returns 1 when the kind may be used and 0 when it is refused. The refusal message is shown from
// here, so callers just stop on 0 and add no message of their own.
int CAppCommands::CheckUserRights(int kind) {
    const int c = GetRestrictionClass();
    if (c < 0 || !m_Session.IsKindRestricted(c, kind)) return 1;
    // Classes 2 and 3 can apply before market 1 is logged on; in that state the refusal is silent.
    if (!((c == 2 || c == 3) && !LoggedOn(1))) m_Env.ShowMessage(kRestrictedText);
    return 0;
}

// With no visible market watch the row type is -1, so the answer is false and the command goes on.
bool CAppCommands::RowIs6or7() const {
    const int row = m_Env.GetSelectedRowType();
    return row == 6 || row == 7;
}

// Puts the request to entry 0 of the kind. A free entry is claimed by TakeFree; one in use but
// shown is hidden and marked free before the request is posted. An entry that is neither free nor
// shown cannot be reused, and the user gets the error text instead.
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

// Unlike RequestView, it leaves a window that is already shown in place and just posts the new
// request to it. TakeFree is asked first, so a free entry loses its flag even if its window is
// visible.
void CAppCommands::PostView(int kind, WPARAM view) {
    if (m_Env.TakeFree(kind) || m_Env.IsShown(kind))
        m_Env.PostFirst(kind, WM_VIEW_REQUEST, view);
    else
        m_Env.ShowMessage(kOpenTaskError);
}

// True means that the caller may go on, not that a window was made. With a count of 2 and a
// capacity of 3, entry 2 is marked free and a third window is created; with a count of 3, nothing
// is created and an existing window has to serve.
bool CAppCommands::CreateBelowCapacity(int kind) {
    const int count = m_Env.GetCount(kind);
    if (count >= m_Env.GetCapacity(kind)) return true;
    m_Env.SetFree(kind, count, true);
    return m_Env.Create(kind);
}

// Decides whether an order takes its contract from the market watch instead of a depth window. No
// depth source or a shared focus flag of 1 is enough; the switch also forces it, except when the
// source is kKindMBAWnd.
bool CAppCommands::MarketWatchDefaultSource(int sourceKind) const {
    return sourceKind < 0 || m_Session.GetSharedFocusFlag() == 1 ||
           (m_Session.m_Switches[kSwitchOrdEntryFromMW] != 0 && sourceKind != kKindMBAWnd);
}

// ---- Order and trade requests ---------------------------------------------------

void CAppCommands::OrderEntry(int side) {
    // side is 1 for buy and 2 for sell. While the option chain flag is set, the other method
    // chooses the source and the row type is not looked at.
    if (m_Session.m_OptionChainFlag) {
        OptionChainOrderEntry(side);
        return;
    }
    const int row = m_Env.GetSelectedRowType();
    // The row is tested first, so row type 6 ends the command silently, even for a user who would
    // otherwise get the restriction message.
    if (row == 6 || !CheckUserRights(kKindOrderWindow)) return;
    // A visible auction inquiry takes the order key for its own row, with the side as the message
    // argument, and no order window is opened from here.
    if (m_Env.IsTopVisible(kKindAucInquiry)) {
        m_Env.SendTop(kKindAucInquiry, WM_ROW_ACTION, side);
        return;
    }
    OT_INIT_INFO r = NewRequest(side, 5);
    int source = m_Env.GetDepthSourceKind();
    if (source == kKindMBO) source = -1;  // market by order is no depth source here
    if (MarketWatchDefaultSource(source)) {
        if (row == 7) {
            m_PendingSide = side == 1 ? 2 : 3;
            OpenMultiLegOrderEntry();
        } else if (row == 5) {
            // The spread order command is only posted and carries no side, so the side is left in
            // m_PendingSide for SpreadOrder: 2 for buy, 3 for sell.
            m_PendingSide = side == 1 ? 2 : 3;
            m_Env.PostMainCommand(ID_SPREAD_ORDER);
        } else if (m_Env.IsMarketWatchShown() && m_Env.FillFromMarketWatch(&r)) {
            m_Env.OpenOTWindow(&r);
        }
        return;
    }
    if (source == kKindSpdMBPDetails) {
        r.requestKind = otrequest::kMultiLeg;
        r.multiLegSide = side == 1 ? 2 : 3;
        m_Env.FillFromDepthSource(&r);  // the spread window opens the spread order itself
        return;
    }
    // For the remaining depth sources the window opens only if the view filled the record.
    if (m_Env.FillFromDepthSource(&r)) m_Env.OpenOTWindow(&r);
}

void CAppCommands::OptionChainOrderEntry(int side) {
    if (!CheckUserRights(kKindOrderWindow)) return;
    if (m_Env.IsTopVisible(kKindAucInquiry)) {
        m_Env.SendTop(kKindAucInquiry, WM_ROW_ACTION, side);
        return;
    }
    OT_INIT_INFO r = NewRequest(side, 5);
    // The contract comes from the market watch when market by order is the depth source, from any
    // other depth source unless the shared focus flag is 1, and otherwise from the option chain
    // itself. With no depth source (-1) it is thus the chain.
    const int source = m_Env.GetDepthSourceKind();
    int filled = 0;
    if (source == kKindMBO)
        filled = m_Env.FillFromMarketWatch(&r);
    else if (source >= 0 && m_Session.GetSharedFocusFlag() != 1)
        filled = m_Env.FillFromDepthSource(&r);
    else
        filled = m_Env.FillFromOptionChain(&r);
    if (filled) m_Env.OpenOTWindow(&r);
}

void CAppCommands::OpenMultiLegOrderEntry() {
    if (CheckUserRights(kKindMultiLegOrderWindow)) {
        // The pending side 3 becomes side 2 (sell); 2 and the neutral 4 become side 1.
        // multiLegSide keeps the pending value itself, so a sell request carries side 2 and
        // multiLegSide 3.
        OT_INIT_INFO r = NewRequest(m_PendingSide == 3 ? 2 : 1, 7);
        r.multiLegSide = m_PendingSide;
        const int source = m_Env.GetDepthSourceKind();
        if (source < 0 || m_Session.GetSharedFocusFlag() == 1 || m_Session.m_Switches[kSwitchOrdEntryFromMW] != 0)
            if (m_Env.FillFromMarketWatch(&r)) m_Env.OpenOTWindow(&r);
    }
    // Back to the neutral value, also after a refusal, so that this side does not reach a later
    // spread order started from the menu.
    m_PendingSide = 4;
}

void CAppCommands::OpenLiquiditySchedule() {
    // The window pointer in the session limits this to one window at a time. The right is asked
    // first, so a restricted user gets the message even without a logon to market 1.
    if (!CheckUserRights(kKindLiqSchUI) || !LoggedOn(1) || m_Session.m_pLiqSchWindow) return;
    auto& open = shell::GetHooks().openLiquiditySchedule;
    CWnd* window = open ? open() : nullptr;
    if (!window) return;
    m_Session.m_pLiqSchWindow = window;
    // The entry records the calling thread, the one on which the open hook has just run.
    m_Session.SetRegistryEntry(kKindLiqSchUI, 0, window, ::GetCurrentThreadId());
    m_Session.SetRegistryFreeFlag(kKindLiqSchUI, 0, 0);  // the entry counts the window
}

void CAppCommands::SpreadOrder() {
    if (m_Session.m_OptionChainFlag) {
        if (CheckUserRights(kKindOrderWindow)) {
            OT_INIT_INFO r = NewRequest(1, 7);
            // Here the command carries no buy or sell choice, so the record gets side 1 with the
            // neutral multi-leg value 4.
            m_PendingSide = 4;
            r.multiLegSide = m_PendingSide;
            if (m_Env.FillFromOptionChain(&r)) m_Env.OpenOTWindow(&r);
        }
        return;
    }
    if (m_Env.GetSpreadHandOverFlag() != 0 || RowIs6or7() || !CheckUserRights(kKindMultiLegOrderWindow)) return;
    // A side left by OrderEntry is used here: 3 gives side 2 with multiLegSide 3, 2 gives side 1
    // with multiLegSide 2. Started from the menu with 4 pending, it gives side 1 with multiLegSide
    // 4.
    OT_INIT_INFO r = NewRequest(m_PendingSide == 3 ? 2 : 1, 7);
    r.multiLegSide = m_PendingSide;
    const int source = m_Env.GetDepthSourceKind();
    if (source < 0 || m_Session.GetSharedFocusFlag() == 1 || m_Session.m_Switches[kSwitchOrdEntryFromMW] != 0) {
        if (m_Env.FillFromMarketWatch(&r)) m_Env.OpenOTWindow(&r);
    } else if (source == kKindSpdMBPDetails) {
        // Only the filling is asked for; as in OrderEntry, the spread window opens the order
        // itself, and a second call here would open another.
        m_Env.FillFromDepthSource(&r);
    } else {
        // Any other depth source is not asked for a contract: the window opens with just the sides
        // and the request kind set.
        m_Env.OpenOTWindow(&r);
    }
    m_PendingSide = 4;
}

void CAppCommands::OrderAction(WPARAM action) {
    if (!CheckUserRights(kKindOrderWindow)) return;
    // The targets are tried in a fixed order: outstanding orders, spread orders, then the order
    // list. The first two end the search merely by being visible, while the list must answer
    // non-zero, otherwise the current selection is used.
    if (m_Env.IsTopVisible(kKindOutstandingOrdersInq)) {
        m_Env.SendTop(kKindOutstandingOrdersInq, WM_ROW_ACTION, action);
    } else if (m_Env.IsTopVisible(kKindSpdOutOrdDetails)) {
        m_Env.SendTop(kKindSpdOutOrdDetails, WM_SPREAD_ROW_ACTION, action);
    } else if (m_Env.IsShown(kKindOutstandingVListWnd) &&
               m_Env.SendFirst(kKindOutstandingVListWnd, WM_ORDER_LOG_ACTION, action) != 0) {
        // The list took the action on its row.
    } else {
        // The action doubles as the request kind. Modification gives side 2 with kind 3,
        // cancellation side 1 with kind 4.
        OT_INIT_INFO r = NewRequest(action == 3 ? 2 : 1, static_cast<int>(action));
        if (m_Env.FillFromSelection(&r)) m_Env.OpenOTWindow(&r);
    }
}

// Works like OrderAction, with one inquiry and one list to try before the selection. The action is
// 1 for modification and 2 for cancellation, and the side is 1 in both cases.
void CAppCommands::TradeAction(WPARAM action) {
    if (!CheckUserRights(kKindTradeWindow)) return;
    if (m_Env.IsTopVisible(kKindPreviousTradesInq)) {
        m_Env.SendTop(kKindPreviousTradesInq, WM_ROW_ACTION, action);
    } else if (m_Env.IsShown(kKindPrevTradesVListWnd) &&
               m_Env.SendFirst(kKindPrevTradesVListWnd, WM_TRADE_LIST_ACTION, action) != 0) {
        // The list took the action on its row.
    } else {
        OT_INIT_INFO r = NewRequest(1, static_cast<int>(action));
        if (m_Env.FillFromSelection(&r)) m_Env.OpenOTWindow(&r);
    }
}

void CAppCommands::QuickCancel() {
    if (!CheckUserRights(kKindOrderWindow)) return;
    // The order inquiries and lists are passed over here; the contract comes straight from the
    // option chain or from the current selection.
    OT_INIT_INFO r = NewRequest(1, 6);
    if (m_Session.m_OptionChainFlag) {
        if (m_Env.FillFromOptionChain(&r)) m_Env.OpenOTWindow(&r);
        return;
    }
    if (m_Env.FillFromSelection(&r)) m_Env.OpenOTWindow(&r);
}

void CAppCommands::OrderStatus(bool spread) {
    const int kind = spread ? kKindSpdOrderStatusWin : kKindOrderStatusWin;
    if (!CheckUserRights(kind)) return;
    const int count = m_Env.GetCount(kind);
    // Each call adds a status window until the capacity is reached; after that the existing ones
    // are used. A failed creation ends the command, since there would be no window to show the
    // answer.
    if (count < m_Env.GetCapacity(kind)) {
        m_Env.SetFree(kind, count, true);
        if (!m_Env.Create(kind)) return;
    }
    const WPARAM request = spread ? 14 : 13;
    const int book = spread ? kKindSpdOutOrdDetails : kKindOutstandingOrdersInq;
    if (m_Env.IsTopVisible(book)) {
        m_Env.SendTop(book, spread ? WM_SPREAD_ROW_ACTION : WM_ROW_ACTION, request);
    } else if (m_Env.IsShown(kKindOutstandingVListWnd) &&
               m_Env.SendFirst(kKindOutstandingVListWnd, WM_ORDER_LOG_ACTION, request) != 0) {
        // The list took the action on its row.
    } else {
        OT_INIT_INFO r = NewRequest(0, static_cast<int>(request));
        m_Env.FillFromSelection(&r);
        // The view gets the whole record to fill and can change its kind, so the kind is set again
        // before the window opens.
        r.requestKind = static_cast<int>(request);
        m_Env.OpenOTWindow(&r);  // the status window opens also without a selection
    }
}

// ---- Dialogs and switches ----------------------------------------------------------

void CAppCommands::RunRegisteredDialog(UINT command, int kind) {
    // The entry is marked as in use and counted while the dialog is open, and both are undone in
    // reverse order. This relies on RunDialog not returning before the dialog is closed. The count
    // is read anew afterwards, so changes made by other windows in the meantime are kept.
    m_Env.SetFree(kind, 0, false);
    m_Session.SetWindowCount(kind, m_Session.GetWindowCount(kind) + 1);
    m_Env.RunDialog(command);
    m_Session.SetWindowCount(kind, m_Session.GetWindowCount(kind) - 1);
    m_Env.SetFree(kind, 0, true);
}

void CAppCommands::Switch(int which, const char* onText, const char* offText) {
    // Any non-zero value counts as on and turns to 0; 0 turns to 1. The message tells the new
    // state, and a null onText makes the change silent.
    const int32_t value = m_Session.m_Switches[which].load() ? 0 : 1;
    m_Session.m_Switches[which].store(value);
    if (onText) m_Env.ShowMessage(value ? onText : offText);
    m_Env.FocusMainWindow();
}

void CAppCommands::ShowNotAvailable(const std::string& name) { m_Env.ShowMessage(name + " not available!"); }

// Callers drop the command without a message when this is false. Only a logged-on market 1 user of
// type 4 in category 3 or 4 passes.
bool CAppCommands::CloseOutAllowed() const {
    const CMarketSession& cd = m_Session.GetMarketSession(1);
    return LoggedOn(1) && (cd.m_UserCategory == 3 || cd.m_UserCategory == 4) && cd.m_UserType == 4;
}

void CAppCommands::ToggleFullMessageWindow() {
    // Nothing is switched while messages are being downloaded; ID_MESSAGE_WINDOW keeps the same
    // rule.
    if (m_Session.m_MessageDownloadInProgress) return;
    if (m_Env.IsShown(kKindFullMessageWindow)) {
        m_Env.HideFirst(kKindFullMessageWindow);  // its Esc action puts it away
        m_Session.m_FullMessageShown = 0;
        return;
    }
    m_Session.m_FullMessageShown = 1;
    // The full window leaves the small message area's band free under it.
    if (TASK_INFO entry{}; m_Session.GetRegistryEntry(kKindMessageWindow, 0, entry) && entry.height == 196) {
        // The new height goes into the window list before Arrange is called for the kind. Only an
        // expanded area of 196 is reduced to 36; one of another height is left alone.
        m_Session.g_WindowList.SetHeight(kKindMessageWindow, 0, 36);
        CPosition().Arrange(kKindMessageWindow);
    }
    CPosition().Arrange(kKindFullMessageWindow);
    // The window is known to be hidden at this point, because the shown case returned above, so
    // the toggle can only show it.
    m_Env.ToggleFirst(kKindFullMessageWindow);
    m_Env.FocusFirst(kKindFullMessageWindow);
    m_Env.PostFirst(kKindFullMessageWindow, WM_VIEW_REQUEST, 0);
}

// Uses the same test as the start of Execute, so the ids accepted here are those Execute returns
// true for, including rows marked kIgnored.
bool CAppCommands::IsApplicationCommand(UINT id) {
    const COMMAND_SPEC* c = FindCommand(id);
    return c && c->action != CommandAction::kFrame;
}

namespace {

// Rows are found by the switch's slot number, which also indexes m_Switches, so the table must
// keep the order of the slots. A row with null texts makes its switch change silently.
struct SwitchTexts {
    const char* on;
    const char* off;
};

// The message each Tools switch shows when turned on and off (none for the
// market-watch default).
constexpr SwitchTexts kSwitchTexts[kSwitchCount] = {
    {"Inquiry Window will be disabled on defaulting", "Inquiry Window will be visible on defaulting"},
    {nullptr, nullptr},
    {"Enabled Warning check's for Order Entry/Mod/Cxl", "Disabled Warning check's for Order Entry/Mod/Cxl"},
    {"Default focus will be on PAISA field for Order Entry/Order Modification",
     "Default focus will be on RUPEE field for Order Entry/Order Modification"},
    {"Implied Volatility will be calculated.", "Implied Volatility will not be calculated."},
    {"Option Greeks will be calculated.", "Option Greeks will not be calculated."},
};

}  // namespace

// True means that the command was dealt with, also when a guard or a missing right stopped it, so
// the caller should not pass it on. False is kept for unknown ids and for commands of the frame.
bool CAppCommands::Execute(UINT id) {
    const COMMAND_SPEC* c = FindCommand(id);
    if (!c || c->action == CommandAction::kFrame) return false;
    const bool optionChain = m_Session.m_OptionChainFlag != 0;
    // This guard comes before the right check, so on a row of type 6 or 7 the command ends without
    // a restriction message. The guard that spares the option chain comes after it, so there a
    // restricted user does see the message.
    if (c->guard == RowGuard::kNoAssetOrMultiLegRow && RowIs6or7()) return true;
    // Special rows are left out because RunSpecial and the methods it calls ask for the right
    // themselves, some only after other conditions.
    if (c->action != CommandAction::kSpecial && c->right != kNoRight && !CheckUserRights(c->right)) return true;
    if (c->guard == RowGuard::kNoAssetOrMultiLegRowOutsideChain && !optionChain && RowIs6or7()) return true;
    switch (c->action) {
        case CommandAction::kRequestView: RequestView(c->kind, static_cast<WPARAM>(c->view)); break;
        case CommandAction::kCreateThenView:
            // When the capacity is reached this still goes on, and RequestView reuses entry 0.
            if (CreateBelowCapacity(c->kind)) RequestView(c->kind, static_cast<WPARAM>(c->view));
            break;
        case CommandAction::kPostView: PostView(c->kind, static_cast<WPARAM>(c->view)); break;
        case CommandAction::kModalDialog: m_Env.RunDialog(id); break;
        case CommandAction::kRegisteredDialog: RunRegisteredDialog(id, c->kind); break;
        case CommandAction::kToolWindow: m_Env.ShowToolWindow(id, c->slot); break;
        case CommandAction::kSwitch:
            Switch(c->slot, kSwitchTexts[c->slot].on, kSwitchTexts[c->slot].off);
            break;
        case CommandAction::kForward: m_Env.SendMarketWatchCommand(id); break;
        case CommandAction::kSpecial: RunSpecial(*c); break;
        case CommandAction::kIgnored:
        case CommandAction::kFrame: break;
    }
    return true;
}

// The rows whose conditions are their own; each asks its row's right where it
// says so.
void CAppCommands::RunSpecial(const COMMAND_SPEC& c) {
    const UINT id = c.id;
    const bool optionChain = m_Session.m_OptionChainFlag != 0;
    // The row type is read once, before any window is touched, so later steps of a command judge
    // the row the user had selected.
    const int row = m_Env.GetSelectedRowType();
    const WPARAM view = static_cast<WPARAM>(c.view);
    switch (id) {
        // ---- Inquiries and depth
        case ID_MARKET_BY_PRICE:
            if (optionChain) {
                RequestView(c.kind, view);
            } else if (row == 7) {
            } else if (row == 6 && m_Env.Exists(kKindOTCMBP)) {
                // Marked free without a look at its state, so the window can be claimed again
                // later. A row of type 6 without such a window goes on to the ordinary view in the
                // last branch, while type 7 does nothing.
                m_Env.SetFree(kKindOTCMBP, 0, true);
                m_Env.PostFirst(kKindOTCMBP, WM_VIEW_REQUEST, 0);
            } else if (row == 5) {
                m_Env.PostMainCommand(ID_SPREAD_MBP);
            } else {
                RequestView(c.kind, view);
            }
            break;
        case ID_SNAP_QUOTE:
            if (!CheckUserRights(c.right) || !CreateBelowCapacity(c.kind)) break;
            // A window in use but visible is good enough and receives the new request in place;
            // only one that is neither free nor shown gives the error.
            if (!m_Env.TakeFree(c.kind) && !m_Env.IsShown(c.kind)) {
                m_Env.ShowMessage(kOpenTaskError);
                break;
            }
            m_Env.FocusFirst(c.kind);
            m_Env.PostFirst(c.kind, WM_VIEW_REQUEST, view);
            break;
        case ID_OUTSTANDING_ORDERS:
            if (RowIs6or7() || !CheckUserRights(c.right)) break;
            if (row == 5) {
                // The spread book has its own right, asked on top of the one for the ordinary
                // book. A user needs both to get there from a spread row.
                if (CheckUserRights(kKindSpdOutOrdDetails)) m_Env.PostMainCommand(ID_SPREAD_OUTSTANDING_ORDERS);
            } else {
                PostView(c.kind, view);
            }
            break;
        case ID_ACTIVITY_LOG:
            if (RowIs6or7() || !CheckUserRights(c.right)) break;
            if (row == 5) {
                if (CheckUserRights(kKindSpdActivityLog)) m_Env.PostMainCommand(ID_SPREAD_ACTIVITY_LOG);
            } else if (CreateBelowCapacity(c.kind)) {
                RequestView(c.kind, view);
            }
            break;
        case ID_MARKET_BY_AGGREGATE:
            if (m_Env.Exists(c.kind)) {
                // Freed first so that RequestView can claim the entry at once, without hiding the
                // window or reporting an error.
                m_Env.SetFree(c.kind, 0, true);
                RequestView(c.kind, view);
            }
            break;
        case ID_91_DAY_TBILL_MBP: {
            const std::string instrument = m_Env.GetSelectedInstrument(optionChain);
            // An empty instrument passes, so the command also works with nothing selected; any
            // text other than FUTIRT ends it silently. Unlike market by price, the row tests below
            // apply with the option chain flag set too.
            if ((instrument != "FUTIRT" && !instrument.empty()) || row == 7) break;
            if (row == 6 && m_Env.Exists(kKindOTCMBP)) {
                m_Env.SetFree(kKindOTCMBP, 0, true);
                m_Env.PostFirst(kKindOTCMBP, WM_VIEW_REQUEST, 0);
            } else if (row == 5) {
                m_Env.PostMainCommand(ID_SPREAD_MBP);
            } else {
                RequestView(c.kind, view);
            }
            break;
        }
        case ID_OPTIONS_CHAIN:
            if (!m_Env.Exists(c.kind)) {
                // The window is made at first use and then marked free, because RequestView needs
                // an entry that is free or shown. If creation fails, no request is posted.
                if (!m_Env.Create(c.kind)) break;
                m_Env.SetFree(c.kind, 0, true);
            }
            RequestView(c.kind, view);
            break;

        // ---- Orders and trades
        case ID_BUY_ORDER_ENTRY: OrderEntry(1); break;
        case ID_SELL_ORDER_ENTRY: case ID_SELL_ORDER_ENTRY_KEYPAD: OrderEntry(2); break;
        case ID_ORDER_MODIFICATION: OrderAction(3); break;
        case ID_ORDER_CANCELLATION: OrderAction(4); break;
        case ID_TRADE_MODIFICATION: TradeAction(1); break;
        case ID_TRADE_CANCELLATION: TradeAction(2); break;
        case ID_QUICK_ORDER_CANCELLATION: QuickCancel(); break;
        case ID_ORDER_STATUS: OrderStatus(false); break;
        case ID_SPREAD_ORDER_STATUS: OrderStatus(true); break;
        case ID_SPREAD_ORDER: SpreadOrder(); break;

        // ---- Dialogs with conditions of their own
        case ID_MARKET_MOVEMENT:
            if (CheckUserRights(c.right) && !m_Session.m_MarketMovementOpen) {
                // The flag stops a second dialog if the command arrives again while the first is
                // still open, and it is cleared only after RunDialog returns.
                m_Session.m_MarketMovementOpen = 1;
                m_Env.RunDialog(id);
                m_Session.m_MarketMovementOpen = 0;
            }
            break;
        case ID_NET_POSITION:
            // The switchover is tested before the right, so every user gets this explanation,
            // restricted or not.
            if (m_Session.m_SwitchOverFlag.load())
                m_Env.ShowMessage("Net Position functionality is not available due to switchover to DR site");
            else if (CheckUserRights(c.right))
                RunRegisteredDialog(id, c.kind);
            break;
        case ID_CLIENT_MASTER: case ID_DEBARRED_CLIENT_MASTER: {
            const CMarketSession& cd = m_Session.GetMarketSession(1);
            // The same category and type as restriction class 3, but with a logon required and
            // without asking the restriction table, so the refusal does not depend on its
            // settings.
            if (LoggedOn(1) && cd.m_UserCategory == 3 && cd.m_UserType == 0)
                m_Env.ShowMessage(kRestrictedText);
            else
                m_Env.RunDialog(id);
            break;
        }
        case ID_GIVE_UP_TRADES: {
            const int category = m_Session.GetMarketSession(1).m_UserCategory;
            // A restricted user gets the message from the right check; a missing logon or category
            // 1 or 2 ends the command silently.
            if (CheckUserRights(c.right) && LoggedOn(1) && category != 1 && category != 2)
                RunRegisteredDialog(id, c.kind);
            break;
        }

        // ---- Tool windows with conditions of their own
        case ID_OFFLINE_ORDER_ENTRY:
            if (!CheckUserRights(c.right)) break;
            // The offline entry does not open beside another order form. The order window is
            // tested by entry 0, the other three by any visible window of their kind.
            if (m_Env.IsTopVisible(kKindMultiLegOrderWindow) || m_Env.IsTopVisible(kKindCloseOut) ||
                m_Env.IsTopVisible(kKindCloseoutOfflnOrd) || m_Env.IsShown(kKindOrderWindow))
                break;
            m_Env.ShowToolWindow(id, c.slot);
            break;
        case ID_CLOSEOUT_OFFLINE_ORDER_ENTRY:
            if (m_Env.IsTopVisible(kKindOrderWindow) || m_Env.IsTopVisible(kKindMultiLegOrderWindow) ||
                m_Env.IsTopVisible(kKindTradeWindow) || m_Env.IsTopVisible(kKindCloseOut))
                break;
            if (CloseOutAllowed()) m_Env.ShowToolWindow(id, c.slot);
            break;
        case ID_CLOSEOUT_ORDER_ENTRY:
            // The offline variant above also gives way to a visible kKindCloseOut window; this
            // command does not.
            if (m_Env.IsTopVisible(kKindOrderWindow) || m_Env.IsTopVisible(kKindMultiLegOrderWindow) ||
                m_Env.IsTopVisible(kKindTradeWindow))
                break;
            if (CloseOutAllowed()) m_Env.ShowToolWindow(id, c.slot);
            break;
        case ID_ONLINE_BACKUP:
            // User type and category are tested without asking for a logon, so the refusal holds
            // before one as well. During a logon the command is dropped without a message.
            if (m_Session.GetMarketSession(0).m_UserType == 3 || m_Session.GetMarketSession(1).m_UserType == 3 ||
                m_Session.GetMarketSession(1).m_UserCategory == 3) {
                m_Env.ShowMessage(kRestrictedText);
            } else if (!m_Session.m_LogonInProgress) {
                m_Env.ShowToolWindow(id, c.slot);
            }
            break;

        // ---- Frame and layout
        case ID_SYS_CONFIG: m_Env.ShowSystemConfiguration(); break;
        case ID_HELP: m_Env.OpenHelp(); break;
        case ID_MENU_BAR:
            if (m_Env.IsShown(kKindFullMessageWindow)) break;
            // The menu can be toggled only when a logon window exists and is hidden. The option
            // chain is notified even if nothing was toggled.
            if (m_Env.IsLogonViewHidden()) m_Env.ToggleMenuBar();
            m_Env.NotifyOptionChain();
            break;
        case ID_CD_TICKER:
            if (m_Env.Exists(c.kind)) m_Env.ToggleFirst(c.kind);
            m_Env.NotifyOptionChain();
            break;
        case ID_ASSET_WINDOW: m_Env.ToggleFirst(c.kind); break;
        case ID_FULL_MESSAGE_WINDOW: ToggleFullMessageWindow(); break;
        case ID_MESSAGE_WINDOW:
            if (m_Session.m_MessageDownloadInProgress) break;
            if (!m_Env.IsShown(kKindFullMessageWindow)) {
                TASK_INFO entry{};
                // The height flips between 196 and 36, and any other value becomes 196. While the
                // full message window is shown the height stays as it is, but the option chain is
                // still notified.
                if (m_Session.GetRegistryEntry(c.kind, 0, entry))
                    m_Session.g_WindowList.SetHeight(c.kind, 0, entry.height == 196 ? 36 : 196);
                CPosition().Arrange(kKindMessageWindow);
            }
            m_Env.NotifyOptionChain();
            break;
        case ID_ONLINE_FILTER: m_Env.ShowOnlineFilter(); break;
        case ID_OFFLINE_FILTER:
            if (m_Env.Exists(c.kind)) {
                // The toggle runs only for a hidden window, so a filter window that is already
                // open is not put away by the command.
                if (!m_Env.IsShown(c.kind)) m_Env.ToggleFirst(c.kind);
                m_Env.PostFirst(c.kind, WM_COMMAND, 7);
            }
            break;
        case ID_SWITCH_ORDERS_AND_WATCH:
            // Ctrl+Tab between the outstanding orders and the market watch (or
            // the option chain), whichever did not have the focus last.
            if (!m_Env.IsShown(c.kind) || m_Env.GetDisplayFlag(c.kind) != 1) break;
            // If the watch or chain had the focus more recently, the orders window gets it now;
            // otherwise the main window does. With no focus history for the watch the answer is
            // false, so the first press goes to the main window.
            if (m_Env.TookFocusAfter(m_Session.m_OptionChainFlag ? kKindOptionChain : kKindMarketWatch, c.kind))
                m_Env.FocusFirst(c.kind);
            else
                m_Env.FocusMainWindow();
            break;

        // ---- Messages only
        case ID_FUNCTION_NOT_AVAILABLE: ShowNotAvailable("Function"); break;
        case ID_RESTRICTED_USER_NOTICE: {
            const int restriction = GetRestrictionClass();
            // Classes 0 and 1 already imply a logon to their market. Classes 2 and 3 do not, so
            // for them the logon test decides; class 4 and unrestricted users see nothing.
            if (restriction == 0 || (restriction >= 1 && restriction <= 3 && LoggedOn(1)))
                m_Env.ShowMessage(kRestrictedText);
            break;
        }
        default: break;
    }
}
