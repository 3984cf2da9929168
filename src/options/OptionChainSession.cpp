/*
 * Helpers through which the option chain switches the session's contract source, looks up symbols
 * and measures the main window. The state they use stays in the session passed in.
 */
#include "options/OptionChainSession.h"

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "platform/framework/CWnd.h"

namespace optionchain {

int SetOptionChainFlag(CAppSession& session, int value) {
    const int old = session.m_OptionChainFlag;
    session.m_OptionChainFlag = value;
    session.SetSharedFocusFlag(value ? 0 : 1);
    return old;
}

int IsKnownSymbol(CAppSession& session, const std::string& symbol) {
    if (!session.m_pDatabase || symbol.empty()) return 0;
    ldb_security_info found{};
    // The read answers the contract's price decimals; a found contract has its token.
    session.m_pDatabase->GetSymbolContractInfo(symbol.c_str(), &found);
    // found starts zeroed, so a token still 0 means no contract. The symbol is compared as well,
    // so only an exact match counts.
    return found.token != 0 && localdb::FieldText(found.symbol) == symbol ? 1 : 0;
}

int GetWorkingRect(CAppSession& session, RECT& out) {
    CWnd* main = session.GetMainFrame();
    if (!main || !::IsWindow(main->GetSafeHwnd())) return 0;
    RECT c{};
    ::GetClientRect(main->GetSafeHwnd(), &c);
    c.bottom -= session.GetBarHeight();
    TASK_INFO messages{};
    if (session.GetRegistryEntry(kKindMessageWindow, 0, messages) && messages.window &&
        ::IsWindowVisible(messages.window->GetSafeHwnd()))
        c.bottom -= messages.height;
    // With no room left after the bar and a visible message window, out stays untouched.
    if (c.right <= c.left || c.bottom <= c.top) return 0;
    out = c;
    return 1;
}

}  // namespace optionchain
