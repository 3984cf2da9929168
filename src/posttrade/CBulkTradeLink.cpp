/*
 * Answers the upload dialogs' needs from the application session, passing market 1 where a market
 * is asked for. Sending goes through the session's utility object with the caller's own queue, so
 * the link itself holds no requests. The global pointer does not own the installed link; whoever
 * installs it must keep the object alive until the pointer is replaced or cleared.
 */
#include "posttrade/CBulkTradeLink.h"

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/FamilyShared.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

namespace {
constexpr int kCdMarket = 1;
constexpr int16_t kUserFolderKind = 3;
CBulkTradeLink* g_Link = nullptr;
}  // namespace

int CAppBulkTradeLink::IsTcpLink() {
    // A connection without link info counts as not TCP, and SendRequest then posts without asking
    // for an allowance.
    CInteractiveLinkInfo* info = m_Session.GetInteractiveLinkInfo(m_Session.GetConnectionWindowHandle(kCdMarket));
    return info != nullptr && info->IsTcpLink() ? 1 : 0;
}

int CAppBulkTradeLink::CanSendOrQueue(const void* request, CPendingMsgQ* queue, size_t length) {
    return m_Session.GetUtility().CanSendOrQueue(request, queue, length, kCdMarket, 1);
}

int CAppBulkTradeLink::PostToHost(const void* request, size_t length) {
    return m_Session.GetUtility().PostPooledMessage(m_Session.GetConnectionWindowHandle(kCdMarket), WM_SEND_TO_HOST,
                                                    0, request, length);
}

int CAppBulkTradeLink::FlushPendingQueue(CPendingMsgQ* queue) {
    return m_Session.GetUtility().FlushPendingQueue(queue, kCdMarket);
}

std::string CAppBulkTradeLink::MemberId() { return localdb::FieldText(m_Session.GetMarketSession(kCdMarket).m_MemberId); }

int CAppBulkTradeLink::NormalMarketStatus() { return m_Session.GetMarketSession(kCdMarket).m_MarketStatus[0]; }

// Defined on the base class, so a link that does not override it still gets this folder.
std::string CBulkTradeLink::DataFolder() { return CUtility::GetPath(kCdMarket, 0); }

std::string CAppBulkTradeLink::UserFolder() { return CUtility::GetPath(kCdMarket, kUserFolderKind); }

int CAppBulkTradeLink::DebarredListPresent() {
    return g_DebarredClientsPresent.load() != 0 ? 1 : 0;
}

CKorvexDB* CAppBulkTradeLink::Db() { return m_Session.m_pDatabase; }

void CAppBulkTradeLink::SetWindowEntry(int kind, CWnd* window) {
    // A window is entered with the calling thread's id, so call this on the thread that owns the
    // dialog; null goes in with id 0.
    m_Session.SetRegistryEntry(kind, 0, window, window != nullptr ? ::GetCurrentThreadId() : 0);
}

int32_t CAppBulkTradeLink::UserId() { return m_Session.GetMarketSession(kCdMarket).m_LogonUserId; }

void CAppBulkTradeLink::AskForSelectedContract() {
    const int kind = m_Session.GetOptionChainFlag() != 0 ? kKindOptionChain : kKindMarketWatch;
    // Tries registry slots 0 to 15 and stops at the first visible window, so at most one is asked.
    // SendMessage returns only once that window has handled the message.
    for (int i = 0; i < 16; ++i) {
        HWND h = m_Session.GetRegisteredWindowHandle(kind, i);
        if (h != nullptr && ::IsWindow(h) && ::IsWindowVisible(h)) {
            ::SendMessage(h, WM_MW_OFFER_CONTRACT, 0, 0);
            return;
        }
    }
}

CBulkTradeLink* GetBulkTradeLink() { return g_Link; }
void SetBulkTradeLink(CBulkTradeLink* link) { g_Link = link; }
