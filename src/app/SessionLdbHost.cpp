#include "app/SessionLdbHost.h"

#include <cstring>

#include "app/CAppSession.h"
#include "platform/framework/CWnd.h"

bool CSessionLdbHost::IsAnyMarketLoggedOn() {
    CAppSession* s = GetAppSession();
    return s ? s->GetLoggedOnMarketCount() > 0 : CLdbHost::IsAnyMarketLoggedOn();
}

std::string CSessionLdbHost::SessionBrokerId(int market) {
    CAppSession* s = GetAppSession();
    if (!s || (market != 0 && market != 1)) return CLdbHost::SessionBrokerId(market);
    const CMarketSession& m = s->GetMarketSession(market);
    return std::string(m.m_MemberId, strnlen(m.m_MemberId, sizeof m.m_MemberId));
}

int CSessionLdbHost::CurrentMarket() {
    CAppSession* s = GetAppSession();
    return s ? s->GetCurrentMarket() : CLdbHost::CurrentMarket();
}

HWND CSessionLdbHost::MainWindow() {
    CAppSession* s = GetAppSession();
    CWnd* frame = s ? s->GetMainFrame() : nullptr;
    return frame ? frame->GetSafeHwnd() : nullptr;
}

void CSessionLdbHost::PickListAdd(const std::string& text) {
    if (CAppSession* s = GetAppSession()) s->AddShortDescriptorName(text);
}

void CSessionLdbHost::PickListRemove(const std::string& text) {
    if (CAppSession* s = GetAppSession()) s->RemoveShortDescriptorName(text);
}

void CSessionLdbHost::SetExpiries(const std::vector<int32_t>& sorted) {
    if (CAppSession* s = GetAppSession()) s->SetExpiryDates(sorted);
}

// The spread names have no list of the session's own: only the expiries are kept.
void CSessionLdbHost::FillSymbolLists(const std::vector<std::string>&, const std::vector<int32_t>& expiries) {
    if (CAppSession* s = GetAppSession()) s->FillExpiryLists(expiries);
}
