// The definitions store's four stored broadcasts (7130, 7201, 7202, 1131) of
// both segments on arbitrary bodies, into a local database of its own.
#include <cstdlib>
#include <filesystem>

#include "FuzzRig.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/LdbHost.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "test-support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const int16_t kCodes[] = {7130, 7201, 7202, 1131, 7208};

class Host : public CLdbHost {
public:
    CRDMDB* db = nullptr;
    bool OpenUserDatabase(int market) override {
        return db && db->OpenDatabase(0, "User4711", "s", int16_t(market), nullptr) == 0;
    }
    bool CloseUserDatabase(int market) override { return db && db->CloseDatabase(int16_t(market), nullptr) == 0; }
};

struct Rig {
    testsupport::TempFolder root{"mwstorefuzz"};
    CRDMDB db;
    Host host;
    CAppSession session;
    CMktWatchDBHandler store{session};
    Rig() {
        std::string error;
        if (db.InitializeTFS(root.path.c_str()) != 0 || !localdb::WriteInitialUserDatabase(root.path, error) ||
            !localdb::WriteEmptyCommonDatabase(root.path, error))
            std::abort();
        const fs::path user = fs::path(root.path) / "User4711";
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root.path) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / "User4711.dbd");
        host.db = &db;
        localdb::SetHost(&host);
        if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0 ||
            db.OpenDatabase(0, "User4711", "s", 1, nullptr) != 0)
            std::abort();
        session.m_pDatabase = &db;
        session.SetCurrentMarket(1);
        db.AddWatchRecordPlaceholders(4, 1);  // 1131 rewrites a free record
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
