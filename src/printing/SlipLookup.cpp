/*
 * Finds what a slip needs beyond its own record, in the terminal's local database and session.
 * Both are reached through the session pointer on each call, and without them the methods give
 * fixed answers: false, 7, -2 or 0. Callers share one object, which Get hands out and Set
 * replaces, both under one mutex.
 */
#include "printing/SlipLookup.h"

#include <cstring>
#include <mutex>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/OrderKeys.h"
#include "localdb/records/UserRecords.h"

namespace {
constexpr int16_t kDerivatives = 1;
constexpr int16_t kCurrentOrderRow = 1;

std::mutex& LookupMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<CSlipLookup>& Slot() {
    static std::unique_ptr<CSlipLookup> slot = std::make_unique<CSlipLookup>();
    return slot;
}
CKorvexDB* Database() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}
}  // namespace

// out is filled only on a hit and keeps its old contents on false. One key serves orders and
// auction orders; spread orders need a key type of their own.
bool CSlipLookup::ReadOrderDetails(double orderNumber, SLIP_ORDER_DETAILS& out) {
    CKorvexDB* db = Database();
    if (db == nullptr) return false;
    ORDER_INDEX_B_KEY key{};
    key.order_number = orderNumber;
    key.row_kind = kCurrentOrderRow;
    ldb_order_info order{};
    if (db->ReadOrderTradeByOrderNo(&key, &order, kDerivatives) == 0) {
        out.entryTime = order.version_time;
        out.proClient = order.pro_client;
        std::memcpy(out.remarks, order.remarks, sizeof out.remarks);
        return true;
    }
    ldb_auction_order_info auction{};
    if (db->ReadAuctionOrderTrade(&key, &auction, kDerivatives) == 0) {
        out.entryTime = auction.version_time;
        out.proClient = auction.pro_client;
        std::memcpy(out.remarks, auction.remarks, sizeof out.remarks);
        return true;
    }
    SPD_ORDER_NUMBER_KEY spreadKey{};
    spreadKey.order_number = orderNumber;
    spreadKey.current_flag = kCurrentOrderRow;
    ldb_spd_order_info spread{};
    if (db->ReadSpdOrderTrade(spreadKey, &spread, kDerivatives) == 0) {
        // Two of the fields are copied from fixed byte offsets, so a change to the record's layout
        // must be carried over here.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&spread);
        out.entryTime = spread.confirmation_time;
        std::memcpy(&out.proClient, bytes + 280, sizeof out.proClient);
        std::memcpy(out.remarks, bytes + 320, sizeof out.remarks);
        return true;
    }
    return false;
}

int CSlipLookup::GetSymbolContractInfo(const char* symbol, ldb_security_info& out) {
    if (CKorvexDB* db = Database()) return db->GetSymbolContractInfo(symbol, &out);
    // With no database only these two fields are written; the rest of out stays as the caller left
    // it.
    out.price_multiplier = 1000;
    out.price_precision = 7;
    return 7;
}

int CSlipLookup::GetInstrumentInfo(const char* name, ldb_instrument_info& out) {
    CKorvexDB* db = Database();
    return db ? db->GetInstrumentInfo(name, &out) : -2;
}

int16_t CSlipLookup::LoggedOnBranch() {
    CAppSession* s = GetAppSession();
    return s ? s->GetMarketSession(kDerivatives).m_UserTraderNumber : 0;
}

CSlipLookup& CSlipLookup::Get() {
    std::lock_guard lock(LookupMutex());
    return *Slot();
}

// The object replaced is destroyed here, so a reference taken earlier with Get ends with this
// call.
void CSlipLookup::Set(std::unique_ptr<CSlipLookup> lookup) {
    std::lock_guard lock(LookupMutex());
    Slot() = lookup ? std::move(lookup) : std::make_unique<CSlipLookup>();
}
