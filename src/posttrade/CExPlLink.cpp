/*
 * Answers the link's questions from the application session and keeps the installed link in one
 * atomic pointer shared by all threads. Neither accessor deletes the link, so whoever installs it
 * must keep it alive.
 */
#include "posttrade/CExPlLink.h"

#include <atomic>

#include "app/CAppSession.h"
#include "runtime/CUtility.h"

namespace {
constexpr int kCdMarket = 1;
std::atomic<CExPlLink*> g_Link{nullptr};
}  // namespace

const CMarketSession* CAppExPlLink::CdSession() { return &m_Session.GetMarketSession(kCdMarket); }
CKorvexDB* CAppExPlLink::Db() { return m_Session.m_pDatabase; }
int CAppExPlLink::PriceDecimals(const std::string& symbol) { return m_Session.GetUtility().GetPriceDecimals(symbol); }
void CAppExPlLink::WriteAppLog(const std::string& line) { CUtility::WriteAppLog(line); }

CExPlLink* GetExPlLink() { return g_Link.load(); }
void SetExPlLink(CExPlLink* link) { g_Link.store(link); }
