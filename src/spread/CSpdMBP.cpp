// The spread depth codec's conversion and request, and the spread
// market-by-price task that opens the window for a combination.
#include "common/CSpdMBP.h"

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

void CSpdMBP::ConvertBook(const BCAST_7211& m, ldb_spmkt_info& r, int negateBuy) {
    // Every field is written, the spares as zeros: the record's bytes are
    // those of a zeroed record filled in, without clearing it first (the
    // clearing took a third of the broadcast's path).
    r.token1 = m.token1;
    r.token2 = m.token2;
    r.short_values[0] = m.value48;
    r.short_values[1] = m.value50;
    r.long_values[0] = m.value52;
    r.long_values[1] = m.traded_quantity;
    std::memset(r.spare1, 0, sizeof r.spare1);
    std::memcpy(&r.value8, &m.value60, 8);
    const int32_t sign = negateBuy ? -1 : 1;
    for (int i = 0; i < 5; ++i) {
        LDB_SPREAD_DEPTH& b = r.buy_depth[i];
        b.orders = m.buy[i].orders;
        b.spare[0] = b.spare[1] = 0;
        b.quantity = m.buy[i].quantity;
        b.price = sign * m.buy[i].price_diff;
        LDB_SPREAD_DEPTH& s = r.sell_depth[i];
        s.orders = m.sell[i].orders;
        s.spare[0] = s.spare[1] = 0;
        s.quantity = m.sell[i].quantity;
        s.price = m.sell[i].price_diff;
    }
    r.total_buy_quantity = m.total_buy_quantity;
    r.total_sell_quantity = m.total_sell_quantity;
    r.values[0] = m.value200;
    r.values[1] = m.open_diff;
    r.values[2] = m.high_diff;
    r.values[3] = m.low_diff;
    r.values[4] = m.last_diff;
    std::memset(r.spare2, 0, sizeof r.spare2);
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
        spread::PutText(l.instrument, spread::Text(leg.instrument_name), ' ');
        spread::PutText(l.symbol, spread::Text(leg.symbol), ' ');
        std::memcpy(l.xx, "XX", 2);
        l.expiry = spread::LegExpiry(leg);
        l.strike = spread::LegStrike(leg);
        spread::PutText(l.option_type, l.strike == -1 ? std::string("XX") : spread::Text(leg.option_type), ' ');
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
    if (!SendInquiry() && result) *result = -1;
    return 1;
}
