// What the order and trade host helper needs of the rest of the terminal:
// the currency-derivatives market's session values, its interactive
// connection (transport, send allowance, posting), the user database's
// order sequence number and the application log. The program installs the
// session's form (CAppOTHostLink); tests install a fake.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/OrderRecords.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"

class CAppSession;
class COrderBookWindow;
struct OrderWindowsByHandle;
class CKorvexDB;
class CMarketSession;
class CPendingMsgQ;

class COTHostLink {
public:
    virtual ~COTHostLink() = default;

    // The session of market 1 (CD); null when there is none.
    virtual const CMarketSession* CdSession() = 0;
    // 1 when the CD interactive connection runs over TCP.
    virtual int IsTcpLink() = 0;
    // CUtility::CanSendOrQueue for market 1, parking when needed.
    virtual int CanSendOrQueue(const void* request, CPendingMsgQ* queue, size_t length) = 0;
    // WM_SEND_TO_HOST to the CD interactive window, pooled; 1 when posted.
    virtual int PostToHost(const void* request, size_t length) = 0;
    // A request is about to be posted: the CD interactive window's thread
    // stays awake for it a short while (platform::ExpectPost).
    virtual void ExpectPost() {}
    virtual int FlushPendingQueue(CPendingMsgQ* queue) = 0;
    // WM_ORDER_CANCEL_RESULT, sent and waited for, to the order entry window
    // when it exists and is visible.
    virtual void NotifyOrderWindowOfMassCancel() = 0;
    virtual int StoreUniqueSeqNo(int32_t value) = 0;
    virtual int GetUniqueSeqNo(int32_t* out) = 0;
    virtual void WriteAppLog(const std::string& line) = 0;
    // The price decimals of a contract's symbol (CUtility::GetPriceDecimals).
    virtual int PriceDecimals(const std::string& symbol) = 0;
    // The day's trades of the user database (key 2, 0, 0); 0 when read.
    virtual int GetAllLatestTrades(std::vector<ldb_order_info>& out) = 0;
    // 0 and the token when the contract is known.
    virtual int GetSecurityToken(const CONTRACT_DESC& desc, int32_t* token) = 0;
    // Price decimals of a symbol (the contract maps); 7 when unknown.
    virtual int GetPriceDecimals(const std::string& symbol) { (void)symbol; return 7; }
    // The user database of the currency market on the calling thread; null when none.
    virtual CKorvexDB* UserDb() { return nullptr; }
    // CUtility::HostOrderToDisplay: a confirmation as received into a zeroed local order record.
    virtual void HostOrderToDisplay(const void* confirmation, ldb_order_info* record) = 0;
    // CUtility::HostTradeToDisplay: an auction-book confirmation into a zeroed auction order record.
    virtual void HostTradeToDisplay(const void* confirmation, ldb_auction_order_info* record) = 0;
    // The first registered window of a kind while it is a valid, visible
    // order window (kinds 21, 28, 31, 65); null otherwise. The running
    // program's link answers with a stand-in that asks the window on its own
    // thread.
    virtual COrderBookWindow* VisibleOrderBookWindow(int kind) {
        (void)kind;
        return nullptr;
    }
    // CUtility::PostPooledMessage of WM_ORDER_BOOK_CHANGED with the low word of WPARAM; 1 posted.
    virtual int PostOrderBookChanged(COrderBookWindow* window, uint16_t lowWord, const void* payload,
                                     size_t length) {
        (void)window, (void)lowWord, (void)payload, (void)length;
        return 0;
    }
    // The 122-byte give-up confirmation's slip for the print thread (slip 2032).
    virtual void QueueGiveUpSlip(const uint8_t* record, size_t length) { (void)record, (void)length; }
    // A pooled copy of a host message posted as WM_HOST_DATA with the low word of WPARAM; 1 posted.
    virtual int PostHostData(COrderBookWindow* window, uint16_t lowWord, const void* message, size_t length) {
        (void)window, (void)lowWord, (void)message, (void)length;
        return 0;
    }
    // WM_MW_ORDER_UPDATE with a pooled copy of the totals to every registered
    // market watch window that still exists; how many were posted.
    virtual int PostToMarketWatches(const MW_TRDQTY_UPDATE& update) {
        (void)update;
        return 0;
    }
};

// Whether an announcement of a request goes to the interactive thread: one
// order announces itself at its key, as its checks begin and as it is sent,
// and while an announcement that no post has ended is younger than half the
// thread's watch, the thread is watching for that request already.
class AnnouncementGate {
public:
    explicit AnnouncementGate(int64_t watchNs) : m_HalfWatchNs(watchNs / 2) {}
    // True when an announcement made at nowNs (steady clock) is to go.
    bool Announce(int64_t nowNs) {
        const int64_t last = m_At.load(std::memory_order_relaxed);
        if (last != 0 && nowNs - last >= 0 && nowNs - last < m_HalfWatchNs) return false;
        m_At.store(nowNs, std::memory_order_relaxed);
        return true;
    }
    // A request was posted: the watch is over, the next announcement goes.
    void Posted() { m_At.store(0, std::memory_order_relaxed); }

private:
    int64_t m_HalfWatchNs;
    std::atomic<int64_t> m_At{0};
};

// The running program's link: the session object, its utility object and
// the user database of the calling thread.
class CAppOTHostLink : public COTHostLink {
public:
    CAppOTHostLink(CAppSession& session, CKorvexDB* db);
    ~CAppOTHostLink() override;
    const CMarketSession* CdSession() override;
    int IsTcpLink() override;
    int CanSendOrQueue(const void* request, CPendingMsgQ* queue, size_t length) override;
    int PostToHost(const void* request, size_t length) override;
    void ExpectPost() override;
    int FlushPendingQueue(CPendingMsgQ* queue) override;
    void NotifyOrderWindowOfMassCancel() override;
    int StoreUniqueSeqNo(int32_t value) override;
    int GetUniqueSeqNo(int32_t* out) override;
    void WriteAppLog(const std::string& line) override;
    int PriceDecimals(const std::string& symbol) override;
    int GetAllLatestTrades(std::vector<ldb_order_info>& out) override;
    int GetSecurityToken(const CONTRACT_DESC& desc, int32_t* token) override;
    int GetPriceDecimals(const std::string& symbol) override;
    CKorvexDB* UserDb() override { return m_Db; }
    void HostOrderToDisplay(const void* confirmation, ldb_order_info* record) override;
    void HostTradeToDisplay(const void* confirmation, ldb_auction_order_info* record) override;
    COrderBookWindow* VisibleOrderBookWindow(int kind) override;
    int PostOrderBookChanged(COrderBookWindow* window, uint16_t lowWord, const void* payload,
                             size_t length) override;
    int PostHostData(COrderBookWindow* window, uint16_t lowWord, const void* message, size_t length) override;
    int PostToMarketWatches(const MW_TRDQTY_UPDATE& update) override;
    void QueueGiveUpSlip(const uint8_t* record, size_t length) override;

private:
    CAppSession& m_Session;
    CKorvexDB* m_Db;
    AnnouncementGate m_Announcements;
    // What VisibleOrderBookWindow hands out: the windows are other threads'.
    std::unique_ptr<OrderWindowsByHandle> m_OrderWindows;
};
