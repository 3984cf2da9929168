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
#include "localdb/CKorvexDB.h"
#include "ordertrade/COTHostHelperFOImpl.h"

namespace {

constexpr int16_t kCd = 1;
constexpr int16_t kQuickCancelSystemCancel = 16677;

enum class Retire {
    kNone,          // the record is added beside the current one
    kToHistory,     // the current version becomes history, then the record is added
    kWithPrevious,  // the quick-cancellation rule: by the current version's status
};

// One row of the step table: what the new record carries and what the step checks.
struct StepRow {
    int16_t status;
    int16_t versionFlag;
    const char* marker;
    bool loggedOnBranch;  // else the order's branch
    bool loggedOnUser;    // else the order's user id
    bool userCheck;
    bool needsCurrent;
    Retire retire;
};

constexpr StepRow kConfirm{1, 1, "  ", true, false, false, false, Retire::kNone};
constexpr StepRow kModifyConfirm{2, 1, "OM", true, true, true, true, Retire::kToHistory};
constexpr StepRow kCancelConfirm{5, 1, "OC", true, false, true, true, Retire::kToHistory};
constexpr StepRow kSystemCancel{5, 1, "OC", true, false, false, true, Retire::kToHistory};
constexpr StepRow kModifyReject{6, 0, "", true, true, true, true, Retire::kNone};
constexpr StepRow kCancelReject{6, 0, "", false, true, true, true, Retire::kNone};
constexpr StepRow kQuickCancelReject{6, 1, "", false, false, false, false, Retire::kWithPrevious};

// The host's stamps of one order event: last modification time and activity reference.
bool SameStamps(const ldb_order_info& a, const ldb_order_info& b) {
    return a.activity_time == b.activity_time &&
           std::memcmp(a.confirmation_value_304, b.confirmation_value_304, sizeof a.confirmation_value_304) == 0;
}

ORDER_INDEX_B_KEY CurrentKey(double orderNumber) {
    ORDER_INDEX_B_KEY key{};
    key.order_number = orderNumber;
    key.row_kind = 1;
    return key;
}

// The step's transaction: aborted unless it was ended.
class StepTransaction {
public:
    explicit StepTransaction(CKorvexDB& db) : m_Db(db) {
        m_Open = m_Db.BeginTransaction(kCd) == 0;
        if (m_Open && m_Db.LockRecordType(REC_USR_ORDER, "w", kCd) != 0) Abort();
    }
    ~StepTransaction() { Abort(); }
    StepTransaction(const StepTransaction&) = delete;
    StepTransaction& operator=(const StepTransaction&) = delete;
    bool Open() const { return m_Open; }
    int Commit() {
        if (!m_Open) return 0;
        m_Open = false;
        return m_Db.EndTransaction(kCd) == 0 ? 1 : 0;
    }
    void Abort() {
        if (!m_Open) return;
        m_Open = false;
        m_Db.AbortTransaction(kCd);
    }

private:
    CKorvexDB& m_Db;
    bool m_Open = false;
};

int ApplyStep(COTHostLink* link, HostMessage m, const StepRow& row) {
    if (link == nullptr || m.data == nullptr || m.length < sizeof(ORDER_REQUEST)) return 0;
    CKorvexDB* db = link->UserDb();
    const CMarketSession* session = link->CdSession();
    if (db == nullptr || session == nullptr) return 0;

    // Filled before the transaction: the conversion reads the stored times itself.
    ldb_order_info record{};
    link->HostOrderToDisplay(m.data, &record);
    if (row.userCheck && record.user_id != session->m_UserId && session->m_UserType != 3 &&
        session->m_UserType != 4)
        return 0;
    record.status = row.status;
    record.row_kind = row.versionFlag;
    std::memset(record.activity_code, 0, sizeof record.activity_code);
    std::memcpy(record.activity_code, row.marker, std::strlen(row.marker));
    if (row.loggedOnBranch) record.confirmation_value_260 = session->m_UserTraderNumber;
    if (row.loggedOnUser) record.user_id = session->m_UserId;

    StepTransaction txn(*db);
    if (!txn.Open()) return 0;
    std::vector<ldb_order_info> versions;
    const int read = db->ReadOrderVersions(record.order_number, versions, kCd);
    if (read != 0 && read != kLdbNotFound) return 0;
    const ldb_order_info* current = nullptr;
    for (const ldb_order_info& v : versions) {
        if (v.row_kind == 2) continue;  // fills
        if (v.status == record.status && SameStamps(v, record)) return 0;  // a re-sent confirmation
        if (v.row_kind == 1 && current == nullptr) current = &v;
    }
    if (row.needsCurrent && current == nullptr) return 0;

    bool retire = false;
    int16_t retiredStatus = 0;
    switch (row.retire) {
        case Retire::kToHistory:
            retire = true;
            retiredStatus = current->status;
            break;
        case Retire::kWithPrevious:
            if (current == nullptr) break;
            if ((current->status == 1 || current->status == 3) && msgarea::HeaderError(m) == kQuickCancelSystemCancel) {
                retire = true;
                retiredStatus = 6;
            } else if (current->status == 1) {
                retire = true;
                retiredStatus = 1;
            } else {
                record.row_kind = 0;  // the current version stays: never two current records
            }
            break;
        case Retire::kNone:
            if (record.row_kind == 1 && current != nullptr) record.row_kind = 0;  // the same rule
            break;
    }
    if (retire) {
        const ORDER_INDEX_B_KEY key = CurrentKey(record.order_number);
        ldb_order_info found{};
        if (db->ReadOrderTradeIndexB(&key, &found, kCd, 0) != 0) return 0;
        found.row_kind = 0;
        found.status = retiredStatus;
        if (db->RewriteOrdTrdLDB_Ptr_sIndexB(&key, &found, kCd, 0) != 0) return 0;
    }
    if (db->AddOrdConOutLDB(&record, kCd, 0) != 0) return 0;
    return txn.Commit();
}

}  // namespace

int COTHostHelperFOImpl::StoreOrderConfirm(HostMessage m) { return ApplyStep(GetLink(), m, kConfirm); }
int COTHostHelperFOImpl::StoreModifyConfirm(HostMessage m) { return ApplyStep(GetLink(), m, kModifyConfirm); }
int COTHostHelperFOImpl::StoreCancelConfirm(HostMessage m) { return ApplyStep(GetLink(), m, kCancelConfirm); }
int COTHostHelperFOImpl::StoreSystemCancel(HostMessage m) { return ApplyStep(GetLink(), m, kSystemCancel); }
int COTHostHelperFOImpl::StoreModifyReject(HostMessage m) { return ApplyStep(GetLink(), m, kModifyReject); }
int COTHostHelperFOImpl::StoreCancelReject(HostMessage m) { return ApplyStep(GetLink(), m, kCancelReject); }
int COTHostHelperFOImpl::StoreQuickCancelReject(HostMessage m) {
    return ApplyStep(GetLink(), m, kQuickCancelReject);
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
    std::memset(out->confirmation_text_292, 0, sizeof out->confirmation_text_292);  // PAN
    out->confirmation_value_290 = 0;                                               // BOC/COL
    if (const CMarketSession* session = link->CdSession()) {
        out->confirmation_value_260 = session->m_UserTraderNumber;
        out->user_id = session->m_UserId;
    }
    return kUnpacked;
}
