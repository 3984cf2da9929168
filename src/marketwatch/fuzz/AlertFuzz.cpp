// The price alerts: an arbitrary Alerts.dat read by CAlertSet::Load, then one
// arbitrary 7208 of either segment tested against the set (Check), into a
// common database holding four contracts, and the set written back.
// Input: bytes 0 and 1 the file's length (little-endian), then the file, then
// the message as the other targets take it (segment, code, header field at
// 12, body from offset 40).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "FuzzRig.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/LdbHost.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/CAlertSet.h"
#include "test-support/TempFolder.h"

namespace {

const int16_t kCodes[] = {7208};

struct Rig {
    testsupport::TempFolder root{"mwalertfuzz"};
    CRDMDB db;
    CAppSession session;
    std::string file;
    Rig() {
        std::string error;
        if (db.InitializeTFS(root.path.c_str()) != 0 || !localdb::WriteEmptyCommonDatabase(root.path, error) ||
            db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0)
            std::abort();
        session.m_pDatabase = &db;
        session.SetCurrentMarket(1);
        LDB_DB_CONTEXT* c = db.GetDbContext(-1);
        CRDMAppDatabase& e = db.Engine();
        if (e.TrBegin(c) || e.RecLock(REC_COM_SECURITY, c->dbn, "w", c)) std::abort();
        for (int32_t token : {5, 2001, 2002, 2003}) {
            ldb_security_info s{};
            s.token = token;
            std::memcpy(s.symbol, "USDINR", 6);
            if (e.FillNew(REC_COM_SECURITY, c->dbn, &s, c) != 0) std::abort();
        }
        e.TrEnd(c);
        file = root.path + "/Alerts.dat";
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rig = new Rig;
    size_t fileLength = size >= 2 ? (data[0] | size_t(data[1]) << 8) : 0;
    if (size >= 2) {
        data += 2;
        size -= 2;
    }
    if (fileLength > size) fileLength = size;
    {
        std::ofstream out(rig->file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(fileLength));
    }
    CAlertSet set;
    const auto status = [](const std::string&) {};
    set.Load(rig->file, status);
    int segment = 0;
    std::vector<uint8_t> m = mwfuzz::MessageOf(data + fileLength, size - fileLength, kCodes, 1, segment);
    set.Check(m.data(), m.size(), segment, &rig->db, &rig->session.GetUtility(), status,
              [&](int index, const std::string& text) {
                  if (index < 0 || static_cast<size_t>(index) >= set.Alerts().size()) std::abort();
                  if (text.empty()) std::abort();
              });
    for (const ALERT& a : set.Alerts()) CAlertSet::Holds(a, a.trigger_value, a.trigger_value);
    set.Store(status);
    return 0;
}
