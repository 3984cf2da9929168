// The index store's three routines on arbitrary messages: byte 0 picks the
// routine (1201, 7213 or 7326), whether the index records count as
// inconsistent and whether the database's calls fail; the rest is the message
// from offset 40 on, in a buffer of its exact size. The database is a
// recording fake that checks every name it is handed ends inside its field.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "charts/CIndexDBHandler.h"
#include "common/HostMessage.h"
#include "localdb/CRDMDB.h"
#include "localdb/records/CommonRecords.h"

namespace {

class RecordingDb : public CRDMDB {
public:
    bool fail = false;
    int AddIndexValuesToLDB(const char* name, int32_t, int32_t) override {
        if (!name || strnlen(name, 22) > 21) std::abort();
        return fail ? -2 : 0;
    }
    int UpdtIndexOnBcast(const uint8_t* message, size_t length) override {
        if (!message || length < 42 || (length - 42) % 72 != 0 || (length - 42) / 72 > 15) std::abort();
        int16_t n;
        std::memcpy(&n, message + 40, 2);
        if (n < 1 || static_cast<size_t>(n) != (length - 42) / 72) std::abort();
        return fail ? -2 : 0;
    }
    int UpdateBcastMapTable(const ldb_bcmp_info* entry) override {
        if (!entry || strnlen(entry->bcast_name, sizeof entry->bcast_name) == sizeof entry->bcast_name ||
            strnlen(entry->changed_name, sizeof entry->changed_name) == sizeof entry->changed_name)
            std::abort();
        return fail ? -2 : 0;
    }
};

struct Rig {
    CAppSession session;
    RecordingDb db;
    CIndexDBHandler store;
    Rig() { store.SetDatabase(&db); }
};

const int16_t kCodes[] = {1201, 7213, 7326};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rig = new Rig;
    if (size == 0) return 0;
    const int16_t code = kCodes[data[0] % 3];
    rig->session.m_IndexInfoInconsistent.store(data[0] & 0x10 ? 1 : 0);
    rig->db.fail = data[0] & 0x20;
    std::vector<uint8_t> bytes(40 + size - 1);
    std::memcpy(bytes.data() + 10, &code, 2);
    std::memcpy(bytes.data() + 40, data + 1, size - 1);
    HostMessage m{bytes.data(), bytes.size()};
    if (code == 1201) rig->store.StoreMainIndexValues(m);
    if (code == 7213) rig->store.StoreIndexBroadcast(m);
    if (code == 7326) rig->store.StoreBcastMap(m);
    return 0;
}
