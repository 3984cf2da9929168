// Two host messages that change stored orders without a line of their own:
// the trigger of a stop-loss or market-if-touched order, and the start of an
// outage, which cancels every open order and spread order. Each order's
// retirement and its cancelled version are one transaction, so an order
// that cannot be retired keeps its current version and gets no second one.
#include <cstring>

#include "common/OrderKinds.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/OrderKeys.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/RecordTransaction.h"
#include "ordertrade/HostWire.h"
#include "ordertrade/OrderWindowNotices.h"

using ordertrade::GetBe32;
using ordertrade::GetBeDouble;
using ordertrade::GetFlagsLe16;

namespace {

constexpr int16_t kCd = 1;
constexpr size_t kStopNotificationBytes = 244;  // through the activity reference at 236
// Tested on the word after GetFlagsLe16 has joined its bytes, least significant first: 00 08 on
// the wire reads as 0x0800.
constexpr uint16_t kTermsDeleted = 0x0800;


template <size_t N, size_t M>
void CopyText(char (&to)[N], const char (&from)[M]) {
    // Copies the whole source array, terminator included, so a destination that is too short must
    // fail at compile time.
    static_assert(N >= M);
    std::memcpy(to, from, M);
}

// Gives -1 when the lookup fails. Callers compare the result with a window's token, so a failed
// lookup simply matches no ordinary token.
int32_t ContractToken(COTHostLink& link, const char (&instrument)[7], const char (&symbol)[11], int32_t expiry,
                      int32_t strike, const char (&optionType)[3], int16_t caLevel) {
    CONTRACT_DESC desc{};
    CopyText(desc.instrument_name, instrument);
    CopyText(desc.symbol, symbol);
    std::memcpy(desc.series, "XX", 3);
    desc.expiry_date = expiry;
    desc.strike_price = strike;
    CopyText(desc.option_type, optionType);
    desc.ca_level = caLevel;
    int32_t token = 0;
    return link.GetSecurityToken(desc, &token) == 0 ? token : -1;
}

// The order log is told of every cancelled order once its list is loaded.
void TellOrderLog(COTHostLink& link, const double& orderNumber) {
    auto* log = dynamic_cast<IOutstandingVListWnd*>(link.VisibleOrderBookWindow(kKindOutstandingVListWnd));
    // The cast yields null both for no window and for a window of another type, and either way
    // nothing is posted.
    if (log != nullptr && log->IsLoaded()) link.PostOrderBookChanged(log, 0, &orderNumber, sizeof orderNumber);
}

// The test is a range, so it depends on the order of the status values: one placed between these
// two would count as open. The spread path applies it to the activity field.
bool IsOpenOrder(int16_t status) { return status >= orderstatus::kEntered && status <= orderstatus::kPartlyTraded; }

}  // namespace

// Translates the host's message into a STOP_NOTIFICATION addressed to the order's current row and
// leaves the change of the stored order to the database call. A message that is too short is
// dropped silently.
void COTHostHelperFOImpl::OnStopNotification(HostMessage m) {
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr || m.data == nullptr || m.length < kStopNotificationBytes) return;
    TRADE_CONFIRMATION t;
    std::memset(&t, 0, sizeof t);
    // Only the first 244 bytes are known to be present, so they are copied into a zeroed
    // structure. Fields past that point read as zero instead of running beyond the message.
    std::memcpy(&t, m.data, kStopNotificationBytes);
    STOP_NOTIFICATION block{};
    block.key.order_number = GetBeDouble(t.order_number);
    block.key.row_kind = rowkind::kCurrent;
    block.market = kCd;
    block.delete_flag = (GetFlagsLe16(t.terms) & kTermsDeleted) ? 1 : 0;
    // The book type travels as a digit character: '3' becomes 3.
    block.book_type = static_cast<int16_t>(t.book_type[0] - '0');
    block.activity_time = GetBe32(t.activity_time);
    block.price = 0;
    block.entry_time = msgarea::HeaderTime(m);
    // The trade path turns reference_236 round in the same way for confirmation_value_304, so both
    // store the value in one byte order. Change them together.
    for (int i = 0; i < 8; ++i) block.value_304[i] = t.reference_236[7 - i];  // one 8-byte value
    db->UpdateOnStopNotfnLDB(block);
}

// The header is all that the two steps read from the message, so its length is the only one
// checked. They are independent: if the normal orders cannot be listed, the spread orders are
// still processed.
void COTHostHelperFOImpl::OnOutageStart(HostMessage m, MSG_AREA_RECORD*, char*) {
    if (m.data == nullptr || m.length < sizeof(OT_MSG_HEADER)) return;
    CancelOrdersOnOutage(m);
    CancelSpreadOrdersOnOutage(m);
}

// Returns the number of orders whose cancellation was committed. An order that fails at any step
// is skipped and the loop goes on, so the count may be lower than the list. 0 also covers a
// missing database or an unreadable list.
int COTHostHelperFOImpl::CancelOrdersOnOutage(HostMessage m) {
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr) return 0;
    // Taken once from the message header, so every order cancelled by this outage carries the same
    // time.
    const int32_t logTime = msgarea::HeaderTime(m);
    const ORDER_INDEX_B_KEY start{};
    OrderRecordList open;
    if (db->ReadOrderTradeIndexForRTO(&start, open, kCd) != 0) return 0;
    int cancelled = 0;
    for (const auto& entry : open) {
        ORDER_INDEX_B_KEY key{};
        key.order_number = entry->order_number;
        key.row_kind = rowkind::kCurrent;
        ldb_order_info current{};
        {
            // One transaction per order, so a failure costs only that order. Its scope closes
            // before any window is told, and the windows therefore hear only of committed changes.
            ordertrade::RecordTransaction txn(*db, REC_USR_ORDER);
            if (!txn.Open() || db->ReadOrderTradeIndexB(&key, &current, kCd, 0) != 0) continue;
            if (!IsOpenOrder(current.status)) continue;  // changed since the list was read
            // Copied before current is altered, so the superseded row keeps its old status and
            // times and differs only in row_kind. It has to be rewritten before the cancelled
            // version is added, or the order would have two current rows.
            ldb_order_info retired = current;
            retired.row_kind = rowkind::kSuperseded;
            if (db->RewriteOrdTrdLDB_Ptr_sIndexB(&key, &retired, kCd, 0) != 0) continue;
            current.status = orderstatus::kCancelled;
            current.row_kind = rowkind::kCurrent;
            std::memset(current.activity_code, 0, sizeof current.activity_code);
            std::memcpy(current.activity_code, "OC", 2);
            current.activity_time = logTime;
            // Commit is reached only when the add succeeded.
            if (db->AddOrdConOutLDB(&current, kCd, 0) != 0 || !txn.Commit()) continue;
        }
        ++cancelled;
        const double number = current.order_number;
        TellOrderLog(*link, number);
        auto* inquiry =
            dynamic_cast<IOutstandingOrdersInq*>(link->VisibleOrderBookWindow(kKindOutstandingOrdersInq));
        // This skips just the inquiry's notice, as the order is already counted and logged. A step
        // added after it would be skipped too.
        if (inquiry == nullptr || !inquiry->IsShowingResults()) continue;
        const int32_t wanted = inquiry->GetCriteriaToken();
        // A criteria token of 0 means the window is not limited to one contract, and then no
        // lookup is made.
        if (wanted == 0 || wanted == ContractToken(*link, current.instrument_name, current.symbol,
                                                   current.expiry_date, current.strike_price, current.option_type,
                                                   current.ca_level))
            link->PostOrderBookChanged(inquiry, 0, &number, sizeof number);
    }
    return cancelled;
}

// Follows the same steps as CancelOrdersOnOutage on the spread record, where current_flag 1 or 0
// takes the place of row_kind and activity that of status.
int COTHostHelperFOImpl::CancelSpreadOrdersOnOutage(HostMessage m) {
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr) return 0;
    const int32_t logTime = msgarea::HeaderTime(m);
    // Passed on to the spread window with the notice, whereas the other windows are sent 0.
    const uint16_t code = static_cast<uint16_t>(msgarea::HeaderCode(m));
    SpdRecordList open;
    if (db->ReadSpdOrderTradeIndexForRTO(SPD_ORDER_NUMBER_KEY{}, open, kCd) != 0) return 0;
    int cancelled = 0;
    for (const auto& entry : open) {
        SPD_ORDER_NUMBER_KEY key{};
        key.order_number = entry->order_number;
        key.current_flag = 1;
        ldb_spd_order_info current{};
        {
            ordertrade::RecordTransaction txn(*db, REC_USR_SPD_ORDER);
            // The order is read again inside the transaction because the list may be out of date
            // by the time its turn comes.
            if (!txn.Open() || db->ReadSpdOrderTradeIndexB(key, &current, kCd, 0) != 0) continue;
            if (!IsOpenOrder(current.activity)) continue;
            // As for a normal order, the old version is copied before any change and retired
            // before the new one is added.
            ldb_spd_order_info retired = current;
            retired.current_flag = 0;
            if (db->RewriteSpdOrdTrdLDB(key, &retired, kCd, 0) != 0) continue;
            current.activity = 5;
            current.current_flag = 1;
            std::memset(current.activity_code, 0, sizeof current.activity_code);
            std::memcpy(current.activity_code, "OC", 2);
            current.activity_time = logTime;
            if (db->AddSpdOrdTrdLDB(&current, kCd, 0) != 0 || !txn.Commit()) continue;
        }
        ++cancelled;
        const double number = current.order_number;
        TellOrderLog(*link, number);
        auto* spreads = dynamic_cast<ISpdOutOrdDetails*>(link->VisibleOrderBookWindow(kKindSpdOutOrdDetails));
        if (spreads == nullptr) continue;
        int32_t filter1 = 0, filter2 = 0;
        spreads->GetFilter(&filter1, &filter2);
        const int32_t leg1 = ContractToken(*link, current.leg1_instrument, current.leg1_symbol, current.leg1_expiry,
                                           current.leg1_strike, current.leg1_option_type, 0);
        const int32_t leg2 = ContractToken(*link, current.leg2_instrument, current.leg2_symbol, current.leg2_expiry,
                                           current.leg2_strike, current.leg2_option_type, 0);
        // Both legs must match, and in the same order: a window filtered on contracts 10 and 20 is
        // not told of a spread of 20 and 10.
        if (leg1 == filter1 && leg2 == filter2) link->PostOrderBookChanged(spreads, code, &number, sizeof number);
    }
    return cancelled;
}
