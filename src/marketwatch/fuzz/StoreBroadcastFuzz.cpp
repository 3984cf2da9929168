// The definitions store's four stored broadcasts (7130, 7201, 7202, 1131) of
// both segments on arbitrary bodies, into a database that records what it is
// given (the database's own writes are tested with it; here no file is
// touched per input).
#include <cstring>

#include "FuzzRig.h"
#include "localdb/CRDMDB.h"
#include "marketwatch/CMktWatchDBHandler.h"

namespace {

const int16_t kCodes[] = {7130, 7201, 7202, 1131, 7208};

// Keeps the last record of each write whole, so that every byte it was given is read.
class RecordingDb : public CRDMDB {
public:
    ldb_oi_info lastOi{};
    ldb_watch_record lastRecord{};
    int writes = 0;
    int UpdateOIData(int32_t token, const ldb_oi_info* source, int) override {
        std::memcpy(&lastOi, source, sizeof lastOi);
        writes += lastOi.token == token;
        return 0;
    }
    int16_t UpdateWatchRecordOnBcast(int32_t token, int16_t, int16_t, const ldb_watch_record* row, int16_t* result,
                                     int16_t) override {
        std::memcpy(&lastRecord, row, sizeof lastRecord);
        writes += lastRecord.token == token;
        *result = 0;
        return 0;
    }
};

struct Rig {
    RecordingDb db;
    CAppSession session;
    CMktWatchDBHandler store{session};
    Rig() {
        session.m_pDatabase = &db;
        session.SetCurrentMarket(1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rig = new Rig;
    int segment = 0;
    const std::vector<uint8_t> m = mwfuzz::MessageOf(data, size, kCodes, sizeof kCodes / sizeof kCodes[0], segment);
    MSG_POOL_NODE* node = rig->session.GetUtility().CopyToPooledBuffer(m.data(), m.size());
    if (!node) return 0;
    rig->store.OnBcastData(MAKEWPARAM(segment, m.size()), reinterpret_cast<LPARAM>(node));
    return 0;
}
