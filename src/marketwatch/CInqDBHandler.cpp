/*
 * Receives broadcast messages from the message pool, converts them and keeps the market
 * information records in the database up to date. OnDataArrived first sends error messages to
 * ReportError, then chooses by the message code. A 7208 goes to Batch7208, which opens one
 * transaction, takes two write locks and stores up to four queued messages through Store7208,
 * while other codes are stored one at a time for segment 1. Whoever handles a message last gives
 * it back to the pool, and Batch7208 does so for the messages passed to it.
 */
#include "marketwatch/CInqDBHandler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/CAppSession.h"
#include "app/MainThreadTask.h"
#include "common/CPrimaryInquiry.h"
#include "common/OrderKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/BroadcastFields.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"

std::atomic<int> g_CMMbpStored{0};

namespace {

using namespace mwbcast;

// Raised while an error broadcast's box is on its way to the main thread or
// shown there: one box at a time, the rest go to the log.
std::atomic<bool> g_ErrorBoxUp{false};

// The message length of a pooled node: the node's bytes, wParam's length and
// the header's own, whichever is least; 0 when the header is cut.
size_t MessageLength(WPARAM wParam, LPARAM lParam, const uint8_t* m) {
    // Without a node the length stays 0 and the function returns 0, so a null lParam is treated
    // like a cut header.
    size_t length = 0;
    if (auto* node = reinterpret_cast<MSG_POOL_NODE*>(lParam)) length = static_cast<size_t>(node->block_size);
    // A high word of 0 means that the sender stated no length, so the node's size stands.
    if (HIWORD(wParam) != 0) length = std::min<size_t>(length, HIWORD(wParam));
    if (length < kHeader) return 0;
    // The length field is read only after the bytes are known to cover a header. It is signed, so
    // a negative value falls under the minimum and also gives 0.
    const int16_t stated = Get16(m + kLengthOffset);
    return stated < static_cast<int16_t>(kHeader) ? 0 : std::min<size_t>(length, static_cast<size_t>(stated));
}

// The market-information values of one converted 7208 record.
struct Layout {
    // Byte offsets within one record, except depthEntry, which is the size of one depth entry.
    size_t marketType, status, quantity, price, indicator, values, auction, letter, side, sideValues, depth,
        depthEntry, flags, totals, bits, closing;
};
// The derivatives token is two bytes wider, so the offsets up to depth are two higher than in kCM.
// Its ten depth entries have 12 bytes instead of 10, hence flags at 56 + 120 = 176 here and at 54
// + 100 = 154 there.
constexpr Layout kFO{4, 6, 8, 12, 16, 18, 34, 36, 38, 40, 56, 12, 176, 180, 196, 198};
constexpr Layout kCM{2, 4, 6, 10, 14, 16, 32, 34, 36, 38, 54, 10, 154, 158, 174, 176};

// Expects a record whose numbers the swap has already converted. Get16 and Get32 read converted
// fields, while wire::GetBe16 reads those the swap left in message order.
ldb_market_info Fill(const uint8_t* r, int32_t token, const Layout& l) {
    ldb_market_info m{};
    m.token = token;
    m.book_type = Get16(r + l.marketType);
    m.volume_traded = Get32(r + l.quantity);
    m.last_traded_price = Get32(r + l.price);
    m.trading_status = Get16(r + l.status);
    m.net_change_indicator = static_cast<char>(r[l.indicator]);
    m.net_price_change = Get32(r + l.values);
    m.last_trade_quantity = Get32(r + l.values + 4);
    m.last_trade_time = Get32(r + l.values + 8);
    m.average_trade_price = Get32(r + l.values + 12);
    m.close_price = Get32(r + l.closing);
    m.open_price = Get32(r + l.closing + 4);
    m.high_price = Get32(r + l.closing + 8);
    m.low_price = Get32(r + l.closing + 12);
    // Fields as received: their bytes stay in message order.
    std::memcpy(&m.auction_number, r + l.auction, 2);
    m.auction_status = CUtility::TypeCodeToLetter(static_cast<int16_t>(wire::GetBe16(r + l.letter)));
    m.initiator_type = wire::GetBe16(r + l.side) == 1 ? 'B' : 'S';
    // Copies 16 bytes from initiator_price onwards, so the record's members from there must keep
    // the message's order and sizes.
    std::memcpy(&m.initiator_price, r + l.sideValues, 16);
    for (int k = 0; k < 10; ++k) {
        const uint8_t* e = r + l.depth + static_cast<size_t>(k) * l.depthEntry;
        // A 10-byte securities entry fills just the front of the target; the bytes after it keep
        // the zero given by the initializer.
        std::memcpy(&m.price_depth[k], e, std::min<size_t>(l.depthEntry, 12));
    }
    m.total_buy_flag = Get16(r + l.flags);
    m.total_sell_flag = Get16(r + l.flags + 2);
    std::memcpy(&m.total_buy_quantity, r + l.totals, 8);
    std::memcpy(&m.total_sell_quantity, r + l.totals + 8, 8);
    const uint8_t bits = r[l.bits];
    // Bit 0x20 alone gives 1, 0x10 alone gives 2 and both give 3. For the byte 0xB0 the indicator
    // is 3 and the direction is +, since 0x80 is set and 0x40 is not. When both direction bits are
    // set, 0x40 wins.
    const bool b5 = bits & 0x20, b4 = bits & 0x10;
    m.buy_sell_indicator = static_cast<char>(b5 && b4 ? 3 : b5 ? 1 : b4 ? 2 : 0);
    m.last_trade_direction = bits & 0x40 ? '-' : bits & 0x80 ? '+' : ' ';
    return m;
}

}  // namespace

IMPLEMENT_DYNCREATE(CInqDBHandler, CMDIChildView)

BEGIN_MESSAGE_MAP(CInqDBHandler, CMDIChildView)
    ON_WM_CREATE()
    ON_MESSAGE(WM_HOST_DATA, OnDataArrived)
END_MESSAGE_MAP()

CKorvexDB* CInqDBHandler::Db() const {
    if (m_pDb) return m_pDb;
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

int CInqDBHandler::OnCreate(LPCREATESTRUCT cs) { return CMDIChildView::OnCreate(cs) == -1 ? -1 : 0; }

int CInqDBHandler::Store7208CM(uint8_t* message, size_t length) {
    // Set before the store is tried, so it is raised even when there is no database.
    g_CMMbpStored.store(1);
    return Store7208(message, length, 0);
}

int CInqDBHandler::Store7208FO(uint8_t* message, size_t length) { return Store7208(message, length, 1); }

int CInqDBHandler::Store7208(uint8_t* message, size_t length, int segment) {
    CKorvexDB* db = Db();
    if (!db) return 0;
    const bool cm = segment == 0;
    const size_t size = cm ? k7208RecordCM : k7208RecordFO;
    // The swap changes the message in place and returns the number of records, so it must run
    // exactly once per message and before any field is read.
    const int count = cm ? CPrimaryInquiry::SwapMBPBroadcastCM(message, length)
                         : CPrimaryInquiry::SwapMBPBroadcastFO(message, length);
    const Layout& l = cm ? kCM : kFO;
    // One time for the whole message, so its records carry the same update time.
    const uint32_t now = static_cast<uint32_t>(GetSysTime().GetHostTime());
    int stored = 1;
    for (int i = 0; i < count; ++i) {
        uint8_t* r = message + kRecordsOffset + static_cast<size_t>(i) * size;
        const int32_t token = cm ? Get16(r) : Get32(r);
        if (db->IsSecurityValid(token) != 0) {
            // An unknown contract does not keep the others of the message out.
            CUtility::WriteAppLog("Broadcast store: 7208 record of unknown token " + std::to_string(token) +
                                  " skipped");
            continue;
        }
        // The flags are cleared in the message before Fill reads them. Token 1000 keeps its flags,
        // token 1001 gets zeros.
        if (token > 1000) {
            Put16(r + l.flags, 0);
            Put16(r + l.flags + 2, 0);
        }
        ldb_market_info m = Fill(r, token, l);
        m.update_time = static_cast<int32_t>(now);
        // Currency derivatives keep the contract's trading status too, in
        // the batch's transaction (its result does not stop the store).
        if (!cm) db->UpdateSecurityInfo(token, m.book_type, m.trading_status, 0);
        // The auction book's records are kept per auction: the number, read
        // in the PC's order as the book update and the auction status give
        // it, joins the key.
        const int32_t book = m.book_type == book::kAuction
                                 ? static_cast<int32_t>(uint32_t(wire::GetBe16(r + l.auction)) << 16 | 7)
                                 : m.book_type;
        // For auction number 5 the key is 5 << 16 | 7 = 327687, so two auctions of one contract do
        // not overwrite each other. A failed update ends the loop and leaves the remaining records
        // unread.
        if (db->UpdateMktInfo(token, book, &m, 0) != 0) {
            stored = 0;
            break;
        }
    }
    return stored;
}

int CInqDBHandler::Batch7208(WPARAM wParam, LPARAM lParam) {
    CKorvexDB* db = Db();
    if (!db) {
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    // Every way out from here on must pass EndTransaction.
    db->BeginTransaction(-1);
    // The contracts (their trading status) are locked before the market
    // information, in the common database's lock order.
    if (db->LockRecordType(REC_COM_SECURITY, "w", -1) != 0 || db->LockRecordType(REC_COM_MARKET, "w", -1) != 0) {
        CUtility::FreeMessage(lParam, 1);
        db->EndTransaction(-1);
        return 0;
    }
    int result = 1;
    for (int n = 1;; ++n) {
        uint8_t* m = nullptr;
        int ok = 1;
        // A message that cannot be locked or has a cut header counts as handled, so it does not
        // end the batch.
        if (CUtility::LockMessage(lParam, reinterpret_cast<void**>(&m), 1) && m) {
            const size_t length = MessageLength(wParam, lParam, m);
            const int segment = static_cast<int>(wParam & 0xFF);
            if (length && segment == 0) ok = Store7208CM(m, length);
            if (length && segment == 1) ok = Store7208FO(m, length);
        }
        // Given back before the result is looked at, so a message whose store failed returns to
        // the pool as well.
        CUtility::FreeMessage(lParam, 1);
        if (!ok) {
            result = 0;
            break;
        }
        if (n == kBatch) break;
        MSG next{};
        // The next message is looked at while still queued. It is taken out only when it is a
        // complete 7208 without an error code; anything else stays in its place for OnDataArrived.
        if (!::PeekMessage(&next, m_hWnd, WM_HOST_DATA, WM_HOST_DATA, PM_NOREMOVE)) break;
        uint8_t* d = nullptr;
        if (!CUtility::LockMessage(next.lParam, reinterpret_cast<void**>(&d), 1) || !d) break;
        if (MessageLength(next.wParam, next.lParam, d) == 0 || Get16(d + 12) != 0 || Get16(d + kCodeOffset) != kMBP) break;
        if (!::PeekMessage(&next, m_hWnd, WM_HOST_DATA, WM_HOST_DATA, PM_REMOVE)) break;
        wParam = next.wParam;
        lParam = next.lParam;
    }
    db->EndTransaction(-1);
    return result;
}

// The error text goes to the main thread's box, so this thread never waits on
// the user; while one is up, further ones go to the log.
void CInqDBHandler::ReportError(const uint8_t* message, size_t length, int16_t segment) {
    // Built here and captured by value, because the caller frees the message as soon as this
    // method returns, long before the box is shown.
    const std::string text = CUtility::GetReplyErrorText(message, length, segment, 1);
    bool idle = false;
    // The exchange lets a single caller turn the flag from false to true, even when several
    // threads report at once.
    if (g_ErrorBoxUp.compare_exchange_strong(idle, true)) {
        if (mainthread::Post([text] {
                CAppSession* s = GetAppSession();
                CWnd* frame = s ? s->GetMainFrame() : nullptr;
                ::MessageBox(frame ? frame->GetSafeHwnd() : nullptr, text.c_str(), "VRAN-FXD",
                             MB_OK | MB_ICONWARNING);
                // Lowered after the user has closed the box, since MessageBox returns only then.
                g_ErrorBoxUp.store(false);
            }))
            return;
        // The box could not be posted, so the flag is lowered again; otherwise no later error
        // would get a box. The text then goes to the log below.
        g_ErrorBoxUp.store(false);
    }
    CUtility::WriteAppLog("Broadcast store: " + text);
}

LRESULT CInqDBHandler::OnDataArrived(WPARAM wParam, LPARAM lParam) {
    uint8_t* m = nullptr;
    if (!CUtility::LockMessage(lParam, reinterpret_cast<void**>(&m), 1) || !m) {
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    const size_t length = MessageLength(wParam, lParam, m);
    const int16_t segment = static_cast<int16_t>(wParam & 0xFF);
    // Tested before the message code, so an error answer is not stored as market data.
    if (length && Get16(m + kHeaderField12) != 0) {
        ReportError(m, length, segment);
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    const int16_t code = length ? Get16(m + kCodeOffset) : 0;
    // Batch7208 takes over the message and frees it, so it must not be freed here as well.
    if (code == kMBP) return Batch7208(wParam, lParam);
    int stored = 1;
    // For other segments these codes are dropped: the message is freed and the result stays 1.
    if (segment == 1) {
        switch (code) {
            case kTicker: stored = Store7200(m, length); break;
            case kAuctionStatus: stored = Store6581(m, length); break;
            case kSpreadMBP: stored = Store7211(m, length); break;
            case kAssetBcast: stored = Store7214(m, length); break;
            default: break;
        }
    }
    CUtility::FreeMessage(lParam, 1);
    return stored;
}
