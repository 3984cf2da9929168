// The local order record steps of the order confirmations of the normal
// book: each fills a record from the confirmation, then, as one transaction
// under the order record's write lock, retires the order's current version
// where the code says so and adds the new one. A program that dies inside
// the step leaves the records as they were before it, so an order never
// loses its current version; the host's re-sent confirmations (a download
// after a reconnect or a crash) are recognised by their stamps and change
// nothing.
#include <cstring>
#include <vector>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "localdb/CKorvexDB.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/RecordTransaction.h"

namespace {

constexpr int16_t kCd = 1;

enum class Retire {
    kNone,          // the record is added beside the current one
    kToHistory,     // the current version becomes history, then the record is added
    kWithPrevious,  // the quick-cancellation rule: by the current version's status
    kAuctionCancel, // 2077/2078: history, or for 16480/16481 current with status 5 and nothing left
};

enum class Check {
    kNone,
    kUser,     // another user's order only for user types 3 and 4
    kOwnOnly,  // only the logged-on user's own orders
};

// One row of the step table: what the new record carries and what the step checks.
struct StepRow {
    int16_t status;
    int16_t versionFlag;
    const char* marker;
    bool loggedOnBranch;  // else the order's branch
    bool loggedOnUser;    // else the order's user id
    Check check;
    bool needsCurrent;
    Retire retire;
};

constexpr StepRow kConfirm{1, 1, "  ", true, false, Check::kNone, false, Retire::kNone};
constexpr StepRow kModifyConfirm{2, 1, "OM", true, true, Check::kUser, true, Retire::kToHistory};
constexpr StepRow kCancelConfirm{5, 1, "OC", true, false, Check::kUser, true, Retire::kToHistory};
constexpr StepRow kSystemCancel{5, 1, "OC", true, false, Check::kNone, true, Retire::kToHistory};
constexpr StepRow kModifyReject{6, 0, "", true, true, Check::kUser, true, Retire::kNone};
constexpr StepRow kCancelReject{6, 0, "", false, true, Check::kUser, true, Retire::kNone};
constexpr StepRow kQuickCancelReject{6, 1, "", false, false, Check::kNone, false, Retire::kWithPrevious};
// The auction book's rows.
constexpr StepRow kAuctionConfirm{1, 1, "  ", true, true, Check::kNone, false, Retire::kNone};
constexpr StepRow kAuctionCancelConfirm{5, 1, "OC", true, true, Check::kUser, true, Retire::kToHistory};
constexpr StepRow kAuctionSystemCancel{5, 1, "OC", true, false, Check::kNone, true, Retire::kToHistory};
constexpr StepRow kAuctionCancelReject{6, 0, "", false, true, Check::kUser, true, Retire::kNone};
constexpr StepRow kAuctionQuickCancelReject{6, 1, "", false, true, Check::kNone, false, Retire::kWithPrevious};
constexpr StepRow kAuctionCancelled{5, 1, "", false, false, Check::kOwnOnly, true, Retire::kAuctionCancel};
constexpr StepRow kAuctionCancelRejected{6, 0, "", false, false, Check::kOwnOnly, true, Retire::kAuctionCancel};

ORDER_INDEX_B_KEY CurrentKey(double orderNumber) {
    ORDER_INDEX_B_KEY key{};
    key.order_number = orderNumber;
    key.row_kind = rowkind::kCurrent;
    return key;
}

// What each order family's step uses of the link and the database; every
// database call is the in-transaction form.
template <typename Record>
struct Family;

template <>
struct Family<ldb_order_info> {
    static constexpr int32_t kRecordType = REC_USR_ORDER;
    static void Fill(COTHostLink& link, const void* m, ldb_order_info* r) { link.HostOrderToDisplay(m, r); }
    static int Versions(CKorvexDB& db, double number, std::vector<ldb_order_info>& out) {
        return db.ReadOrderVersions(number, out, kCd);
    }
    static int ReadCurrent(CKorvexDB& db, const ORDER_INDEX_B_KEY& key, ldb_order_info* out) {
        return db.ReadOrderTradeIndexB(&key, out, kCd, 0);
    }
    static int Rewrite(CKorvexDB& db, const ORDER_INDEX_B_KEY& key, const ldb_order_info* r) {
        return db.RewriteOrdTrdLDB_Ptr_sIndexB(&key, r, kCd, 0);
    }
    static int Add(CKorvexDB& db, const ldb_order_info* r) { return db.AddOrdConOutLDB(r, kCd, 0); }
    // The host's stamps of one order event: last modification time and activity reference.
    static bool SameStamps(const ldb_order_info& a, const ldb_order_info& b) {
        return a.activity_time == b.activity_time &&
               std::memcmp(a.confirmation_value_304, b.confirmation_value_304, sizeof a.confirmation_value_304) == 0;
    }
};

template <>
struct Family<ldb_auction_order_info> {
    static constexpr int32_t kRecordType = REC_USR_AUCTION_ORDER;
    static void Fill(COTHostLink& link, const void* m, ldb_auction_order_info* r) { link.HostTradeToDisplay(m, r); }
    static int Versions(CKorvexDB& db, double number, std::vector<ldb_auction_order_info>& out) {
        return db.ReadAuctionOrderVersions(number, out, kCd);
    }
    static int ReadCurrent(CKorvexDB& db, const ORDER_INDEX_B_KEY& key, ldb_auction_order_info* out) {
        return db.ReadAuctionOrderTradeIndexB(&key, out, kCd, 0);
    }
    static int Rewrite(CKorvexDB& db, const ORDER_INDEX_B_KEY& key, const ldb_auction_order_info* r) {
        return db.RewriteAuctionOrdTrdLDB(&key, r, kCd, 0);
    }
    static int Add(CKorvexDB& db, const ldb_auction_order_info* r) { return db.AddAuctionOrdConOutLDB(r, kCd, 0); }
    // The auction record keeps no activity reference: the modification time alone.
    static bool SameStamps(const ldb_auction_order_info& a, const ldb_auction_order_info& b) {
        return a.activity_time == b.activity_time;
    }
};

using StepTransaction = ordertrade::RecordTransaction;

bool CancelKeepsCurrent(int16_t error) { return error == 16480 || error == 16481; }

// resent: set when the step finds the confirmation stored already.
template <typename Record>
int ApplyStep(COTHostLink* link, HostMessage m, const StepRow& row, bool* resent = nullptr) {
    using F = Family<Record>;
    if (link == nullptr || m.data == nullptr || m.length < sizeof(ORDER_REQUEST)) return 0;
    CKorvexDB* db = link->UserDb();
    const CMarketSession* session = link->CdSession();
    if (db == nullptr || session == nullptr) return 0;
    const int16_t error = msgarea::HeaderError(m);

    // Filled before the transaction: the conversion reads the stored times itself.
    Record record{};
    F::Fill(*link, m.data, &record);
    const bool othersOrder = record.user_id != session->m_UserId;
    if (othersOrder && row.check == Check::kOwnOnly) return 0;
    if (othersOrder && row.check == Check::kUser && session->m_UserType != 3 && session->m_UserType != 4) return 0;
    record.status = row.status;
    record.row_kind = row.versionFlag;
    std::memset(record.activity_code, 0, sizeof record.activity_code);
    std::memcpy(record.activity_code, row.marker, std::strlen(row.marker));
    if (row.loggedOnBranch) record.branch_number = session->m_UserTraderNumber;
    if (row.loggedOnUser) record.user_id = session->m_UserId;
    if (row.retire == Retire::kAuctionCancel) {
        record.sort_price = record.buy_sell == 1 ? static_cast<int32_t>(0x80000001u) : 0;
        if (row.status == orderstatus::kRejected && CancelKeepsCurrent(error)) record.status = orderstatus::kCancelled;
    }

    StepTransaction txn(*db, F::kRecordType);
    if (!txn.Open()) return 0;
    std::vector<Record> versions;
    const int read = F::Versions(*db, record.order_number, versions);
    if (read != 0 && read != kLdbNotFound) return 0;
    const Record* current = nullptr;
    for (const Record& v : versions) {
        if (v.row_kind == rowkind::kFill) continue;                   // fills
        if (v.status == record.status && F::SameStamps(v, record)) {  // a re-sent confirmation
            if (resent) *resent = true;
            return 0;
        }
        if (v.row_kind == rowkind::kCurrent && current == nullptr) current = &v;
    }
    if (row.needsCurrent && current == nullptr) return 0;

    // How the current version changes: false leaves it as it is.
    bool change = false;
    auto retireAs = [&](int16_t status) {
        change = true;
        return status;
    };
    int16_t retiredStatus = 0;
    bool staysCurrent = false;
    switch (row.retire) {
        case Retire::kToHistory:
            retiredStatus = retireAs(current->status);
            break;
        case Retire::kWithPrevious:
            if (current == nullptr) break;
            if ((current->status == orderstatus::kEntered || current->status == orderstatus::kPartlyTraded) &&
                error == ERR_SYSTEM_CANCEL_CD)
                retiredStatus = retireAs(6);
            else if (current->status == orderstatus::kEntered) retiredStatus = retireAs(1);
            else record.row_kind = rowkind::kSuperseded;  // the current version stays: never two current records
            break;
        case Retire::kAuctionCancel:
            if (CancelKeepsCurrent(error)) {
                retiredStatus = retireAs(5);
                staysCurrent = true;
                record.row_kind = rowkind::kSuperseded;  // the current version stays current: the new one is history
            } else {
                retiredStatus = retireAs(current->status);
            }
            break;
        case Retire::kNone:
            if (record.row_kind == rowkind::kCurrent && current != nullptr)
                record.row_kind = rowkind::kSuperseded;  // the same rule
            break;
    }
    if (change) {
        const ORDER_INDEX_B_KEY key = CurrentKey(record.order_number);
        Record found{};
        if (F::ReadCurrent(*db, key, &found) != 0) return 0;
        found.status = retiredStatus;
        if (staysCurrent) {
            found.quantity = 0;
            found.sort_price = 0;
        } else {
            found.row_kind = rowkind::kSuperseded;
        }
        if (F::Rewrite(*db, key, &found) != 0) return 0;
    }
    if (F::Add(*db, &record) != 0) return 0;
    // Inside a host message's transaction the step commits with its message
    // record; should that commit fail, the step is stored again alone, from a
    // copy of the confirmation as it read it (the line is written in place).
    return txn.CommitOrHold(nullptr, [link, copy = std::vector<uint8_t>(m.data, m.data + m.length), &row]() mutable {
        bool resent = false;
        ApplyStep<Record>(link, HostMessage{copy.data(), copy.size()}, row, &resent);
        return !resent;
    });
}

}  // namespace

int COTHostHelperFOImpl::StoreOrderConfirm(HostMessage m) { return ApplyStep<ldb_order_info>(GetLink(), m, kConfirm); }
int COTHostHelperFOImpl::StoreModifyConfirm(HostMessage m) { return ApplyStep<ldb_order_info>(GetLink(), m, kModifyConfirm); }
int COTHostHelperFOImpl::StoreCancelConfirm(HostMessage m) { return ApplyStep<ldb_order_info>(GetLink(), m, kCancelConfirm); }
int COTHostHelperFOImpl::StoreSystemCancel(HostMessage m) { return ApplyStep<ldb_order_info>(GetLink(), m, kSystemCancel); }
int COTHostHelperFOImpl::StoreModifyReject(HostMessage m) { return ApplyStep<ldb_order_info>(GetLink(), m, kModifyReject); }
int COTHostHelperFOImpl::StoreCancelReject(HostMessage m) { return ApplyStep<ldb_order_info>(GetLink(), m, kCancelReject); }
int COTHostHelperFOImpl::StoreQuickCancelReject(HostMessage m) {
    return ApplyStep<ldb_order_info>(GetLink(), m, kQuickCancelReject);
}

int COTHostHelperFOImpl::StoreAuctionOrderConfirm(HostMessage m) {
    return ApplyStep<ldb_auction_order_info>(GetLink(), m, kAuctionConfirm);
}
int COTHostHelperFOImpl::StoreAuctionCancelConfirm(HostMessage m) {
    return ApplyStep<ldb_auction_order_info>(GetLink(), m, kAuctionCancelConfirm);
}
int COTHostHelperFOImpl::StoreAuctionSystemCancel(HostMessage m) {
    return ApplyStep<ldb_auction_order_info>(GetLink(), m, kAuctionSystemCancel);
}
int COTHostHelperFOImpl::StoreAuctionCancelReject(HostMessage m) {
    return ApplyStep<ldb_auction_order_info>(GetLink(), m, kAuctionCancelReject);
}
int COTHostHelperFOImpl::StoreAuction2231(HostMessage m) {
    return ApplyStep<ldb_auction_order_info>(GetLink(), m, kAuctionQuickCancelReject);
}
int COTHostHelperFOImpl::StoreAuction2077(HostMessage m) {
    return ApplyStep<ldb_auction_order_info>(GetLink(), m, kAuctionCancelled);
}
int COTHostHelperFOImpl::StoreAuction2078(HostMessage m) {
    return ApplyStep<ldb_auction_order_info>(GetLink(), m, kAuctionCancelRejected);
}

int COTHostHelperFOImpl::UnpackOrderRecord(HostMessage m, ldb_order_info* out) {
    constexpr int kUnpacked = 944;
    COTHostLink* link = GetLink();
    if (out == nullptr || link == nullptr || m.data == nullptr || m.length < sizeof(ORDER_REQUEST))
        return kUnpacked;
    // As an entry confirmation the conversion keeps the message's own times
    // and reads no stored record.
    uint8_t copy[sizeof(ORDER_REQUEST)];
    std::memcpy(copy, m.data, sizeof copy);
    const int16_t entry = 2073;
    std::memcpy(copy + 10, &entry, sizeof entry);
    *out = ldb_order_info{};
    link->HostOrderToDisplay(copy, out);
    std::memset(out->pan, 0, sizeof out->pan);                                     // PAN
    out->confirmation_value_290 = 0;                                               // BOC/COL
    if (const CMarketSession* session = link->CdSession()) {
        out->branch_number = session->m_UserTraderNumber;
        out->user_id = session->m_UserId;
    }
    return kUnpacked;
}
