/*
 * Turns a broadcast of trade entries into item texts and posts them to the ticker window of its
 * market. OnBcastData takes over the pooled message and settles how many bytes count,
 * HandOnEntries walks the entries under the contract lock, and TakeEntry collects the texts.
 * PostItems runs once at the end, after the loop has asked for the lock's release.
 */
#include "securities/CTickerThrdHndlr.h"

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/PooledMessage.h"
#include "securities/CCMTicker.h"
#include "securities/CFOTicker.h"
#include "securities/TickerFeed.h"
#include "securities/TickerRecords.h"

namespace {

constexpr int16_t kCommonDatabase = -1;

}  // namespace

BEGIN_MESSAGE_MAP(CTickerThrdHndlr, CWnd)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
END_MESSAGE_MAP()

LRESULT CTickerThrdHndlr::OnHostData(WPARAM wParam, LPARAM lParam) { return OnBcastData(wParam, lParam); }

// A database given through SetDatabase goes before the session's; the result is null with neither.
CKorvexDB* CTickerThrdHndlr::Database() const {
    if (m_pDb) return m_pDb;
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

namespace {

int TickerKind(int market) { return market == 1 ? kKindFOTicker : kKindCMTicker; }

}  // namespace

void CTickerThrdHndlr::TakeEntry(int market, uint8_t* entry, std::string& items) {
    // Checked first, so that no item is made for a market whose ticker is not shown.
    if (!CGTicker::ShownWindowOfKind(TickerKind(market))) return;
    std::string text;
    const bool kept = market == 1 ? CFOTicker::ItemOf(entry, Database(), text) : CCMTicker::ItemOf(entry, Database(), text);
    if (!kept) return;
    items += text;
    items += '\0';
}

void CTickerThrdHndlr::PostItems(int market, const std::string& items) {
    const HWND ticker = CGTicker::ShownWindowOfKind(TickerKind(market));
    CAppSession* s = GetAppSession();
    if (!ticker || !s) return;
    // Whole texts a block, each block at most the pool's largest.
    for (size_t from = 0; from < items.size();) {
        size_t to = from;
        while (to < items.size()) {
            // TakeEntry ends each text with a NUL, so find succeeds here; without one, npos + 1
            // would be 0 and the loop would not advance.
            const size_t end = items.find('\0', to) + 1;
            // With a limit of 100 bytes, three texts of 40 go as blocks of 80 and 40. The test to
            // > from lets a block take its first text at any length, so the outer loop always
            // moves on.
            if (end - from > CKXMemoryMgr::kLargestBlock && to > from) break;
            to = end;
        }
        s->GetUtility().PostPooledMessage(ticker, WM_TICKER_ITEMS, 0, items.data() + from, to - from);
        from = to;
    }
}

LRESULT CTickerThrdHndlr::OnBcastData(WPARAM wParam, LPARAM lParam) {
    const int market = static_cast<int>(wParam & 0xFF);
    const CPooledMessage received(wParam, lParam);
    uint8_t* message = received.data();
    if ((market == 0 || market == 1) && message) {
        size_t length = received.block_size();
        // The stated length can only shorten the block: for a block of 512, a length of 300 gives
        // 300, while 0 or 900 gives 512.
        if (received.length() != 0 && received.length() < length) length = received.length();
        HandOnEntries(message, length, market);
    }
    return 1;
}

int CTickerThrdHndlr::LockContracts() {
    CKorvexDB* db = Database();
    return db ? db->LockRecordType(REC_COM_SECURITY, "r", kCommonDatabase) : -1;
}

int CTickerThrdHndlr::FreeContracts() {
    CKorvexDB* db = Database();
    return db ? db->FreeRecordLock(REC_COM_SECURITY, kCommonDatabase) : -1;
}

void CTickerThrdHndlr::HandOnEntries(uint8_t* message, size_t length, int market) {
    const size_t size = market == 1 ? sizeof(TICKER_ENTRY_FO) : sizeof(TICKER_ENTRY_CM);
    const int n = tickerfeed::ReverseEntryCount(message, length, size);
    if (n == 0) return;
    bool held = false;
    std::string items;
    for (int i = 0; i < n; ++i) {
        // A batch starts at every tenth entry; a refused lock is asked for
        // again at the next entry, and no entry is read without it.
        if (!held) {
            held = LockContracts() == 0;
            if (!held) continue;
        }
        TakeEntry(market, message + kTickerEntriesOffset + size_t(i) * size, items);
        // With 23 entries the lock is freed after entries 9, 19 and 22. If freeing fails, held
        // stays true and the next batch runs under the same lock.
        if (i % kBatch == kBatch - 1 || i == n - 1)
            if (FreeContracts() == 0) held = false;
    }
    if (held) FreeContracts();
    if (!items.empty()) PostItems(market, items);
}
