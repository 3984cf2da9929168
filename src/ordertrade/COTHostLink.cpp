#include "ordertrade/COTHostLink.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <memory>

#include "app/CAppSession.h"
#include "app/CWindowRegistry.h"
#include "common/CMarketSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/OrderKeys.h"
#include "host/PreparedRequest.h"
#include "printing/CPrintThrdHndlr.h"
#include "ordertrade/OrderWindowNotices.h"
#include "ordertrade/OrderWindowsByHandle.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

namespace {
constexpr int kCdMarket = 1;
// How long the interactive thread stays awake for an announced request. An
// order's key to its post takes some tens of microseconds; this bounds the
// CPU spent when none follows (a refused order, a question on the screen).
constexpr unsigned kExpectPostUs = 2000;
// The most a pooled post carries.
constexpr size_t kPooledLimit = 1024;
}

CAppOTHostLink::CAppOTHostLink(CAppSession& session, CKorvexDB* db)
    : m_Session(session),
      m_Db(db),
      m_Announcements(int64_t{kExpectPostUs} * 1000),
      m_OrderWindows(std::make_unique<OrderWindowsByHandle>(session)) {}

CAppOTHostLink::~CAppOTHostLink() = default;

const CMarketSession* CAppOTHostLink::CdSession() { return &m_Session.GetMarketSession(kCdMarket); }

int CAppOTHostLink::IsTcpLink() {
    CInteractiveLinkInfo* info = m_Session.GetInteractiveLinkInfo(m_Session.GetConnectionWindowHandle(kCdMarket));
    return info != nullptr && info->IsTcpLink() ? 1 : 0;
}

int CAppOTHostLink::CanSendOrQueue(const void* request, CPendingMsgQ* queue, size_t length) {
    return m_Session.GetUtility().CanSendOrQueue(request, queue, length, kCdMarket, 1);
}

int CAppOTHostLink::PostToHost(const void* request, size_t length) {
    // The link's header and digest are made here, where the order's thread
    // is already running, rather than after the interactive thread wakes.
    uint8_t block[kPooledLimit];
    const int prepared = length <= kPooledLimit ? host::PrepareRequest(request, static_cast<int>(length), block,
                                                                         static_cast<int>(sizeof block))
                                                : 0;
    const HWND window = m_Session.GetConnectionWindowHandle(kCdMarket);
    CUtility& utility = m_Session.GetUtility();
    const int r = prepared > 0 ? utility.PostPooledMessage(window, WM_SEND_TO_HOST, kSendPrepared, block,
                                                           static_cast<size_t>(prepared))
                               : utility.PostPooledMessage(window, WM_SEND_TO_HOST, 0, request, length);
    m_Announcements.Posted();
    return r;
}

void CAppOTHostLink::ExpectPost() {
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (!m_Announcements.Announce(now)) return;
    ::platform::ExpectPost(m_Session.GetConnectionWindowHandle(kCdMarket), kExpectPostUs);
}

int CAppOTHostLink::FlushPendingQueue(CPendingMsgQ* queue) {
    return m_Session.GetUtility().FlushPendingQueue(queue, kCdMarket);
}

int CAppOTHostLink::StoreUniqueSeqNo(int32_t value) {
    return m_Db != nullptr ? m_Db->StoreUniqueSeqNo(value, kCdMarket) : -1;
}

int CAppOTHostLink::GetUniqueSeqNo(int32_t* out) {
    return m_Db != nullptr ? m_Db->GetUniqueSeqNo(out, kCdMarket) : -1;
}

void CAppOTHostLink::WriteAppLog(const std::string& line) { CUtility::WriteAppLog(line); }

int CAppOTHostLink::GetAllLatestTrades(std::vector<ldb_order_info>& out) {
    if (m_Db == nullptr) return -1;
    const ORDER_KIND_STATUS_FILL_KEY key{2, 0, 0};
    return m_Db->GetAllLatestTrdes(&key, out, kCdMarket);
}

int CAppOTHostLink::GetSecurityToken(const CONTRACT_DESC& desc, int32_t* token) {
    return m_Db != nullptr ? m_Db->GetSecurityToken(desc, token) : -1;
}

int CAppOTHostLink::GetPriceDecimals(const std::string& symbol) {
    return m_Session.GetUtility().GetPriceDecimals(symbol);
}

void CAppOTHostLink::NotifyOrderWindowOfMassCancel() {
    const HWND orderWindow = m_Session.GetRegisteredWindowHandle(kKindOrderWindow, 0);
    if (::IsWindow(orderWindow) && ::IsWindowVisible(orderWindow)) ::SendMessage(orderWindow, WM_ORDER_CANCEL_RESULT, 0, 0);
}

int CAppOTHostLink::PriceDecimals(const std::string& symbol) { return m_Session.GetUtility().GetPriceDecimals(symbol); }

void CAppOTHostLink::HostOrderToDisplay(const void* confirmation, ldb_order_info* record) {
    m_Session.GetUtility().HostOrderToDisplay(confirmation, record);
}

void CAppOTHostLink::HostTradeToDisplay(const void* confirmation, ldb_auction_order_info* record) {
    m_Session.GetUtility().HostTradeToDisplay(confirmation, record);
}

COrderBookWindow* CAppOTHostLink::VisibleOrderBookWindow(int kind) { return m_OrderWindows->Visible(kind); }

namespace {
// The handle of a window the link handed out; null when it is gone.
HWND OrderWindowHandle(COrderBookWindow* orderWindow) {
    auto* standIn = dynamic_cast<OrderWindowByHandle*>(orderWindow);
    return standIn != nullptr ? standIn->Handle() : nullptr;
}
}  // namespace

int CAppOTHostLink::PostOrderBookChanged(COrderBookWindow* orderWindow, uint16_t lowWord, const void* payload,
                                         size_t length) {
    const HWND window = OrderWindowHandle(orderWindow);
    if (window == nullptr) return 0;
    return m_Session.GetUtility().PostPooledMessage(window, WM_ORDER_BOOK_CHANGED, lowWord, payload, length);
}

int CAppOTHostLink::PostHostData(COrderBookWindow* orderWindow, uint16_t lowWord, const void* message,
                                 size_t length) {
    const HWND window = OrderWindowHandle(orderWindow);
    if (window == nullptr) return 0;
    return m_Session.GetUtility().PostPooledMessage(window, WM_HOST_DATA, lowWord, message, length);
}

int CAppOTHostLink::PostToMarketWatches(const MW_TRDQTY_UPDATE& update) {
    int posted = 0;
    for (int i = 0; i < CWindowRegistry::Capacity(kKindMarketWatch); ++i) {
        // By handle: the watches live on the main thread, the host link runs on its own.
        const HWND window = m_Session.GetRegisteredWindowHandle(kKindMarketWatch, i);
        if (window == nullptr) continue;
        posted += m_Session.GetUtility().PostPooledMessage(window, WM_MW_ORDER_UPDATE, 0, &update, sizeof update);
    }
    return posted;
}

// The print handler copies the block and queues it only while online printing
// is on; a shorter record is padded with zeros to the slip's length.
void CAppOTHostLink::QueueGiveUpSlip(const uint8_t* record, size_t length) {
    if (record == nullptr) return;
    std::array<uint8_t, kGiveUpSlipLength> block{};
    std::memcpy(block.data(), record, std::min(length, block.size()));
    CPrintThrdHndlr::QueueOnlineSlip2032(block.data(), 1);
}
