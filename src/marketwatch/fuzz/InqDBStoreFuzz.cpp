// The broadcast store's record filling on arbitrary messages: each message is
// handed to its store (7208 of either layout, 7200, 6581, 7211, 7214) in a
// buffer of its exact size, then all of them are posted to the store's
// window and dispatched, so queued pictures form batches. The database is a
// recording fake that checks what the store asks of it: writes of market
// records inside a transaction and its write lock, only for known tokens,
// each record naming the token it is written under, the contract status in
// the same transaction, its lock taken before the market information's.
// Input: byte 0 the number of messages (1-5) and which database calls fail,
// then equal pieces, each a message as the other targets take it (segment,
// code, header field at 12, body from offset 40); the field at 12 is kept
// (an error broadcast) only when its first byte's high half is all ones.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzRig.h"
#include "common/TransactionCodes.h"
#include "localdb/CRDMDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/CInqDBHandler.h"

namespace {

const int16_t kCodes[] = {7208, 7208, 7200, 6581, 7211, 7214, 1131};
const int32_t kKnown[] = {5, 7, 1001, 2001, 2002, 2003};
constexpr int32_t kAsset = 55;

bool Known(int32_t token) {
    for (int32_t t : kKnown)
        if (t == token) return true;
    return false;
}

template <typename T>
void Touch(const T* record) {
    // Reads the whole record the store handed over.
    volatile uint8_t sum = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(record);
    for (size_t i = 0; i < sizeof(T); ++i) sum = static_cast<uint8_t>(sum + p[i]);
    (void)sum;
}

class RecordingDb : public CRDMDB {
public:
    int depth = 0;
    bool locked = false, contractsLocked = false;
    bool failContractLock = false, failLock = false, failWrite = false;
    unsigned writes = 0;

    int BeginTransaction(int16_t) override {
        ++depth;
        return 0;
    }
    int EndTransaction(int16_t) override {
        if (depth <= 0) std::abort();
        --depth;
        locked = contractsLocked = false;
        return 0;
    }
    int AbortTransaction(int16_t) override { return EndTransaction(-1); }
    // The contracts first, then the market information: the common order.
    int LockRecordType(int32_t record, const char*, int16_t) override {
        if (depth <= 0 || locked) std::abort();
        if (record == REC_COM_SECURITY) {
            if (contractsLocked) std::abort();
            if (failContractLock) return -1;
            contractsLocked = true;
            return 0;
        }
        if (record != REC_COM_MARKET || !contractsLocked) std::abort();
        if (failLock) return -1;
        locked = true;
        return 0;
    }
    int IsSecurityValid(int32_t token) override { return Known(token) ? 0 : -1; }
    int IsSecurityValid(int32_t token, int) override { return IsSecurityValid(token); }
    int UpdateSecurityInfo(int32_t, int16_t, int16_t) override { std::abort(); }  // its own transaction
    int UpdateSecurityInfo(int32_t token, int16_t, int16_t, int ownTransaction) override {
        // In the batch's transaction, under both of its locks.
        if (ownTransaction || depth <= 0 || !contractsLocked || !locked || !Known(token)) std::abort();
        return failWrite ? 1 : 0;
    }
    int UpdateMktInfo(int32_t token, int32_t, const ldb_market_info* record, int) override {
        if (depth <= 0 || !locked || !Known(token) || record->token != token) std::abort();
        Touch(record);
        ++writes;
        return failWrite ? -1 : 0;
    }
    int UpdateMktInfo(int32_t, int32_t, const ldb_market_info*) override { std::abort(); }
    int UpdateMktInfoOnMBOUpdt(int32_t token, int32_t, const ldb_market_info* record) override {
        if (!Known(token) || record->token != token) std::abort();
        Touch(record);
        return failWrite ? -1 : 0;
    }
    int UpdateMktInfoAuctionStatus(int32_t, int32_t, const void* status) override {
        Touch(static_cast<const uint8_t(*)[3]>(status));
        return 0;
    }
    int UpdateSpdMktInfo(int32_t, int32_t, const ldb_spmkt_info* record) override {
        Touch(record);
        return failWrite ? -1 : 0;
    }
    int GetAssetInfoFromDB(int32_t token, ldb_asset_info* out) override {
        if (token != kAsset) return -1;
        *out = ldb_asset_info{};
        out->asset_token = token;
        return 0;
    }
    int WriteBidAskPriceFromOTCMBP(ldb_asset_info asset) override {
        if (asset.asset_token != kAsset) std::abort();
        return failWrite ? -1 : 0;
    }
    int UpdateOTCMktInfo(int32_t token, const ldb_otcmbp_info* record) override {
        if (token != kAsset) std::abort();
        Touch(record);
        return 0;
    }
};

struct Rig {
    CAppSession session;
    RecordingDb db;
    CInqDBHandler store;
    Rig() {
        session.SetCurrentMarket(1);
        store.SetDatabase(&db);
        if (!store.CreateEx(0, AfxRegisterWndClass(0), "store", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) std::abort();
    }
};

// The direct call of the message's store, on a buffer of its exact size.
void StoreDirectly(Rig& rig, std::vector<uint8_t> m, int segment) {
    int16_t code = 0;
    std::memcpy(&code, m.data() + 10, 2);
    uint8_t* p = m.data();
    const size_t n = m.size();
    switch (code) {
    case TC_BCAST_MBP:
        rig.db.BeginTransaction(-1);
        if (rig.db.LockRecordType(REC_COM_SECURITY, "w", -1) == 0 &&
            rig.db.LockRecordType(REC_COM_MARKET, "w", -1) == 0) {
            if (segment == 0) rig.store.Store7208CM(p, n);
            if (segment == 1) rig.store.Store7208FO(p, n);
        }
        rig.db.EndTransaction(-1);
        break;
    case TC_BCAST_MARKET_PICTURE: rig.store.Store7200(p, n); break;
    case TC_BCAST_AUCTION_STATUS: rig.store.Store6581(p, n); break;
    case TC_BCAST_SPREAD_MBP: rig.store.Store7211(p, n); break;
    case TC_BCAST_ASSET_MBP: rig.store.Store7214(p, n); break;
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rig = new Rig;
    if (size == 0) return 0;
    const int count = 1 + data[0] % 5;
    rig->db.failContractLock = data[0] & 0x20;
    rig->db.failLock = data[0] & 0x40;
    rig->db.failWrite = data[0] & 0x80;
    ++data;
    --size;
    const size_t piece = size / static_cast<size_t>(count);
    for (int i = 0; i < count; ++i) {
        const uint8_t* at = data + static_cast<size_t>(i) * piece;
        int segment = 0;
        std::vector<uint8_t> m = mwfuzz::MessageOf(at, piece, kCodes, sizeof kCodes / sizeof kCodes[0], segment);
        if (piece > 0 && at[0] & 2) segment = 2;
        if (!(piece > 2 && (at[2] & 0xF0) == 0xF0)) std::memset(m.data() + 12, 0, 2);
        StoreDirectly(*rig, m, segment);
        rig->session.GetUtility().PostPooledMessage(rig->store.GetSafeHwnd(), WM_HOST_DATA,
                                                    static_cast<WORD>(segment), m.data(), m.size());
    }
    MSG msg{};
    while (::PeekMessage(&msg, rig->store.GetSafeHwnd(), 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    if (rig->db.depth != 0) std::abort();
    return 0;
}
