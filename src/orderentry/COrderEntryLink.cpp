/*
 * Answers what order entry asks of the rest of the terminal by passing each call on to the
 * session, its utility object or a process-wide value, and keeps the one installed link that a
 * COrderFO made without a link uses.
 */
#include "orderentry/COrderEntryLink.h"

#include <atomic>

#include "app/CAppSession.h"
#include "localdb/FamilyShared.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "runtime/CUtility.h"

namespace {
std::atomic<COrderEntryLink*> g_Link{nullptr};
}

// The pointer is atomic, so threads may read it while it is being set. It owns nothing: whoever
// installs a link must keep it alive while it is in use.
COrderEntryLink* GetOrderEntryLink() { return g_Link.load(); }
void SetOrderEntryLink(COrderEntryLink* link) { g_Link.store(link); }

CMarketSession& CAppOrderEntryLink::Session(int market) { return m_Session.GetMarketSession(market); }

CKorvexDB* CAppOrderEntryLink::Db() { return m_Db != nullptr ? m_Db : m_Session.m_pDatabase; }

COTHostHelperFOImpl* CAppOrderEntryLink::Helper() { return GetOTHostHelperFO(); }

std::string CAppOrderEntryLink::TodayText() {
    char today[16] = {};
    m_Session.GetUtility().ExchTimeToDateText(0, today);
    return today;
}

int CAppOrderEntryLink::DebarredListPresent() { return g_DebarredClientsPresent.load() != 0 ? 1 : 0; }

int CAppOrderEntryLink::PriceDecimals(const std::string& symbol) {
    return m_Session.GetUtility().GetPriceDecimals(symbol);
}

int CAppOrderEntryLink::CurrentMarket() { return m_Session.GetCurrentMarket(); }

std::string CAppOrderEntryLink::UserFolder(int market) {
    return CUtility::GetPath(static_cast<int16_t>(market), 7);
}
