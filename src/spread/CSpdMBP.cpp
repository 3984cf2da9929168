// The spread depth codec's conversion and request, and the spread
// market-by-price task that opens the window for a combination.
#include "common/CSpdMBP.h"

#include <bit>
#include <cstring>

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "spread/CSpdMBPDetails.h"
#include "spread/SpreadLegKey.h"
#include "spread/SpreadTexts.h"
#include "spread/SpreadWindows.h"
#include "ui/CMDIChild.h"

static_assert(sizeof(ldb_spmkt_info) == 192);
// The record's two 16-bit values are written as one 32-bit word.
static_assert(std::endian::native == std::endian::little);

namespace {

// Field loads at any offset, through memcpy: as stored (a converted
// message) or in the host's big-endian order (a message as received).
struct StoredOrder {
    static uint16_t Load16(const uint8_t* p) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    static uint32_t Load32(const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static uint64_t Load64(const uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
};

struct HostOrder {
    static uint16_t Load16(const uint8_t* p) { return __builtin_bswap16(StoredOrder::Load16(p)); }
    static uint32_t Load32(const uint8_t* p) { return __builtin_bswap32(StoredOrder::Load32(p)); }
    static uint64_t Load64(const uint8_t* p) { return __builtin_bswap64(StoredOrder::Load64(p)); }
};

void Store32(void* p, uint32_t v) { std::memcpy(p, &v, 4); }
void Store64(void* p, uint64_t v) { std::memcpy(p, &v, 8); }

// Fills every byte of the record from the 7211 layout at m, the spares as
// zeros, so the record needs no clearing first (clearing took a third of
// the broadcast's path). The negation wraps like the host's arithmetic
// instead of overflowing for the lowest difference.
template <class Order>
void FillRecord(const uint8_t* m, ldb_spmkt_info& r, bool negateBuy) {
    Store32(&r.token1, Order::Load32(m + 40));
    Store32(&r.token2, Order::Load32(m + 44));
    // The two 16-bit values side by side, each in its own order.
    Store32(r.short_values, uint32_t(Order::Load16(m + 48)) | uint32_t(Order::Load16(m + 50)) << 16);
    Store32(&r.long_values[0], Order::Load32(m + 52));
    Store32(&r.long_values[1], Order::Load32(m + 56));
    Store32(r.spare1, 0);
    Store64(&r.value8, Order::Load64(m + 60));
    const uint32_t flip = negateBuy ? ~0u : 0u;  // -x is ~x + 1
    for (int i = 0; i < 5; ++i) {
        const uint8_t* b = m + 68 + 10 * i;
        LDB_SPREAD_DEPTH& to = r.buy_depth[i];
        Store32(&to, Order::Load16(b));  // the orders with a zero upper half
        Store32(&to.quantity, Order::Load32(b + 2));
        Store32(&to.price, (Order::Load32(b + 6) ^ flip) - flip);
    }
    for (int i = 0; i < 5; ++i) {
        const uint8_t* s = m + 118 + 10 * i;
        LDB_SPREAD_DEPTH& to = r.sell_depth[i];
        Store32(&to, Order::Load16(s));
        Store32(&to.quantity, Order::Load32(s + 2));
        Store32(&to.price, Order::Load32(s + 6));
    }
    Store64(&r.total_buy_quantity, Order::Load64(m + 168));
    Store64(&r.total_sell_quantity, Order::Load64(m + 176));
    Store32(&r.values[0], Order::Load32(m + 200));
    for (int i = 0; i < 4; ++i) Store32(&r.values[1 + i], Order::Load32(m + 184 + 4 * i));
    Store32(r.spare2, 0);
}

}  // namespace

void CSpdMBP::ConvertBook(const BCAST_7211& m, ldb_spmkt_info& r, int negateBuy) {
    FillRecord<StoredOrder>(reinterpret_cast<const uint8_t*>(&m), r, negateBuy != 0);
}

bool CSpdMBP::ConvertMatchingBook(const uint8_t* m, size_t length, const SPD_COMBINATION& c, ldb_spmkt_info& r,
                                  int negateBuy) {
    // The tokens first: a message for another pair, which the window drops
    // anyway, is left before anything is converted.
    if (m == nullptr || length < kMessageLength) return false;
    const auto t1 = int32_t(HostOrder::Load32(m + 40)), t2 = int32_t(HostOrder::Load32(m + 44));
    const int32_t a = c.legs[0].token, b = c.legs[1].token;
    if (!((t1 == a && t2 == b) || (t1 == b && t2 == a))) return false;
    FillRecord<HostOrder>(m, r, negateBuy != 0);
    return true;
}

bool CSpdMBP::MatchesCombination(const ldb_spmkt_info& r, const SPD_COMBINATION& c) {
    const int32_t a = c.legs[0].token, b = c.legs[1].token;
    return (r.token1 == a && r.token2 == b) || (r.token1 == b && r.token2 == a);
}

void CSpdMBP::BuildRequest(const SPD_COMBINATION& c, int32_t userId, SPD_MBP_REQ& out) {
    std::memset(&out, 0, sizeof out);
    const int16_t code = ::TC_SPD_MBP_REQ, length = static_cast<int16_t>(sizeof out);
    std::memcpy(out.header + 10, &code, 2);
    std::memcpy(out.header + 38, &length, 2);
    out.user_id = userId;
    for (int i = 0; i < 2; ++i) {
        const INQ_CRITERIA_LEG& leg = c.legs[i];
        SPD_MBP_REQ_LEG& l = out.legs[i];
        l.token = leg.token;
        spread::PutText(l.instrument, localdb::FieldText(leg.instrument_name), ' ');
        spread::PutText(l.symbol, localdb::FieldText(leg.symbol), ' ');
        std::memcpy(l.xx, "XX", 2);
        l.expiry = spread::LegExpiry(leg);
        l.strike = spread::LegStrike(leg);
        spread::PutText(l.option_type, l.strike == -1 ? std::string("XX") : localdb::FieldText(leg.option_type), ' ');
        l.zero = 0;
    }
    CUtility::ReverseBytes(&out.user_id, 4);
    for (SPD_MBP_REQ_LEG& l : out.legs) {
        CUtility::ReverseBytes(&l.token, 4);
        CUtility::ReverseBytes(&l.expiry, 4);
        CUtility::ReverseBytes(&l.strike, 4);
        CUtility::ReverseBytes(&l.zero, 2);
    }
}

bool CSpdMBP::SendInquiry() {
    CAppSession* s = GetAppSession();
    if (!s) return false;
    SPD_MBP_REQ request;
    BuildRequest(m_Combination, s->GetMarketSession(1).m_UserId, request);
    HWND link = s->GetConnectionWindowHandle(1);
    return s->GetUtility().PostPooledMessage(link, WM_SEND_TO_HOST, 0, &request, sizeof request) == 1;
}

int CSpdMBP::StartFromSpread(const INQ_CRITERIA_LEG* legs, int length, int16_t* result) {
    if (result) *result = 1;
    auto* window = dynamic_cast<CSpdMBPDetails*>(spread::TakeSpreadWindow(kKindSpdMBPDetails));
    if (!window) {
        AfxMessageBox(spread::kTextNoMoreSpreadTasks, MB_OK);
        return 0;
    }
    if (!legs || length < static_cast<int>(sizeof m_Combination)) return 0;
    std::memcpy(&m_Combination, legs, sizeof m_Combination);
    window->SetCombination(m_Combination.legs[0], m_Combination.legs[1]);
    window->ClearDepth();
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    ldb_spmkt_info record{};
    if (db && db->GetSpdMktInfo(m_Combination.legs[0].token, m_Combination.legs[1].token, &record) == 0) {
        std::memcpy(m_Record, &record, sizeof m_Record);
        window->SetStatusText(nullptr, 0);
        window->SetDepth(record);
        window->PostMessage(WM_VIEW_REQUEST, 0, 0);
        return 1;
    }
    window->SetStatusText(spread::kTextNoSpreadMBP, 1);
    window->PostMessage(WM_VIEW_REQUEST, 0, 0);
    if (result) *result = 0;
    window->ExpectReply(true);
    if (!SendInquiry()) {
        window->ExpectReply(false);
        if (result) *result = -1;
    }
    return 1;
}
