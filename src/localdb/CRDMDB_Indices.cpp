// Indices with their broadcast values, index values for the graphs, the
// industry tables of the index report, and the exchange's index map.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"

using namespace localdb;

namespace {

// Keeps index records, their graph values, the industry name tables and the broadcast name map in
// the common database. Broadcast bytes enter through UpdtIndexOnBcast, which matches entries to
// index records by name, while InitialiseIndexDB matches by token and zeroes the price figures. An
// entry without a record is stored under token -1, the token IsIndexInfoConsistent searches for.
// ApplyBcastMapToIndexInfo renames records to their broadcast names, so a mapped record can match
// a broadcast only after it has run. Walks rely on the engine's current position, so the lock is
// held for the whole loop.
constexpr int16_t kCommon = LDB_MARKET_COMMON;
const char kMainIndex[] = "Mirab Composite";

// Reads one 32-bit field of a broadcast at an offset.
int32_t At32(const uint8_t* p) {
    // The fields of a broadcast entry start at offsets such as 22 and 62 that need not be aligned,
    // so the bytes are copied instead of being read through a cast pointer. The byte order is
    // taken as it arrives.
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

// An entry of the index broadcast: name (21), one byte, ten values, the
// market capitalisation, the net change indicator and one byte.
constexpr size_t kHeader = 40;
// The parts add up as 21 + 1 + 10 * 4 + 8 + 1 + 1 = 72, which puts the values at offset 22, the
// capitalisation at 62 and the indicator at 70.
constexpr size_t kEntry = 72;

// Overwrites the broadcast fields of r but leaves index_token alone. An updated record therefore
// keeps its token, and a caller that creates a record must set one itself.
void CopyEntry(ldb_index_info& r, const uint8_t* e, int32_t headerTime) {
    std::string name = TrimmedField(reinterpret_cast<const char*>(e), 21);
    SetText(r.index_name, sizeof r.index_name, name.c_str());
    // The order of these pointers is the order of the values in the entry, so reordering them
    // would swap figures. Value i sits at 22 + 4 * i: close is i = 4 at offset 38, and falls is i
    // = 9 at offset 58.
    int32_t* values[] = {&r.index_value, &r.high, &r.low, &r.open, &r.close, &r.percentage_change,
                         &r.year_high, &r.year_low, &r.rises, &r.falls};
    for (int i = 0; i < 10; ++i) *values[i] = At32(e + 22 + 4 * i);
    memcpy(&r.market_capitalisation, e + 62, 8);
    r.net_change_indicator = char(e[70]);
    r.update_time = headerTime;
    memset(r.cleared1, 0, sizeof r.cleared1);
    memset(r.cleared2, 0, sizeof r.cleared2);
}

}  // namespace

int CRDMDB::GetIndexInfo(int32_t token, ldb_index_info* out) {
    const Found f = ReadInto(*this, kCommon, REC_COM_INDEX, Seek::kExact, KEY_INDEX_TOKEN, &token, out);
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::GetIndexValue(int32_t token, ldb_index_info* out) {
    // Zeroed before the read, so a missing record or a refused lock leaves 0 here instead of an
    // old value. The other fields of out are not touched.
    if (out) out->index_value = 0;
    ldb_index_info r{};
    Found f = LockedRead(*this, kCommon, REC_COM_INDEX, Seek::kExact, KEY_INDEX_TOKEN, &token, &r);
    if (f == Found::kYes && out) out->index_value = r.index_value;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

// Appends every record that carries this name, since a name can have more than one. The exact
// search finds the first, and the walk in name order stops at the first different name.
int CRDMDB::ReadIndexInfo(const char* name, std::vector<std::unique_ptr<ldb_index_info>>& list) {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, c, REC_COM_INDEX);
    if (!lock.Held()) return kLdbLockRefused;
    char key[22] = {};
    SetText(key, sizeof key, name);
    ldb_index_info r{};
    bool any = false;
    for (int16_t s = m_Engine.FindRead(c->dbn, KEY_INDEX_NAME, key, &r, c);
         s == 0 && strncmp(r.index_name, key, sizeof key) == 0; s = m_Engine.NextRead(c->dbn, KEY_INDEX_NAME, &r, c)) {
        auto e = std::make_unique<ldb_index_info>();
        // Only four fields are copied below; the rest of the entry stays zero and must not be
        // taken for stored figures.
        memset(e.get(), 0, sizeof *e);
        e->index_value = r.index_value;
        e->market_capitalisation = r.market_capitalisation;
        e->index_token = r.index_token;
        memcpy(e->index_name, r.index_name, sizeof r.index_name);
        list.push_back(std::move(e));
        any = true;
    }
    return any ? kLdbOk : 1;
}

// Fills the map with closing values by index name, not with tokens. When two records share a name,
// the later one in the walk replaces the close of the earlier, yet both are counted: two such
// records give a count of 2 and one map entry.
int CRDMDB::GetAllIndexTokens(std::map<std::string, int32_t>& closes, int32_t* count) {
    if (count) *count = 0;
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, c, REC_COM_INDEX);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_index_info r{};
    int32_t n = 0;
    for (int16_t s = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_INDEX_NAME, nullptr, &r); s == 0;
         s = m_Engine.NextRead(c->dbn, KEY_INDEX_NAME, &r, c)) {
        closes[FieldText(r.index_name, sizeof r.index_name)] = r.close;
        ++n;
    }
    if (count) *count = n;
    return n ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetAllIndexTokens(std::vector<INDEX_TOKEN>& list) {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, c, REC_COM_INDEX);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_index_info r{};
    bool any = false;
    std::string last;
    for (int16_t s = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_INDEX_NAME, nullptr, &r); s == 0;
         s = m_Engine.NextRead(c->dbn, KEY_INDEX_NAME, &r, c)) {
        std::string name = FieldText(r.index_name, sizeof r.index_name);
        // The walk is in name order, so equal names are neighbours and comparing with the last one
        // is enough; the first record of a name supplies the token. Testing any as well lets a
        // first record with an empty name through, as last starts out empty.
        if (any && name == last) continue;
        any = true;
        last = name;
        INDEX_TOKEN t{};
        SetText(t.index_name, sizeof t.index_name, name.c_str());
        t.token = r.index_token;
        list.push_back(t);
    }
    return any ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetDistinctIndexInfo(std::vector<ldb_index_info>& list) {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return 1;
    ReadLockScope lock(m_Engine, c, REC_COM_INDEX);
    if (!lock.Held()) return 1;
    ldb_index_info r{};
    bool any = false;
    for (int16_t s = m_Engine.RecFirstRead(REC_COM_INDEX, c->dbn, &r, c); s == 0;
         s = m_Engine.RecNextRead(c->dbn, &r, c)) {
        any = true;
        bool seen = false;
        // Records come in storage order here, so equal names may lie far apart and the whole list
        // is searched. Entries the caller already had in the list count as seen too.
        for (const auto& e : list) seen = seen || strncmp(e.index_name, r.index_name, sizeof r.index_name) == 0;
        if (!seen) list.push_back(r);
    }
    // Tells whether the table held a record, not whether the list grew. A refused lock gives the
    // same 1 as an empty table.
    return any ? 0 : 1;
}

// Probes for the presence of any index record; what was read is dropped, and a refused lock
// answers like an empty table.
int CRDMDB::ReadFirstIndexInfo() {
    ldb_index_info r{};
    return Answer(LockedRead(*this, kCommon, REC_COM_INDEX, Seek::kRecFirst, 0, nullptr, &r), 0, kLdbNotFound,
                  kLdbNotFound);
}

int CRDMDB::IsIndexInfoConsistent() {
    int32_t token = -1;
    ldb_index_info r{};
    Found f = LockedRead(*this, kCommon, REC_COM_INDEX, Seek::kExact, KEY_INDEX_TOKEN, &token, &r);
    // Gives 1 only when the search ran and found no record with token -1. A refused lock counts as
    // not consistent.
    return f == Found::kNo ? 1 : 0;
}

int CRDMDB::InitialiseIndexDB(const ldb_index_info* record) {
    if (!record) return kLdbNotFound;
    int32_t token = record->index_token;
    return WriteLocked(*this, kCommon, REC_COM_INDEX, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_index_info r{};
        // A hit loads the stored record into r and makes it the current one, which RecWrite below
        // then replaces. Without a hit r is still all zero and goes in as a new record.
        bool found = e.FindRead(c->dbn, KEY_INDEX_TOKEN, &token, &r, c) == 0;
        r.update_time = record->update_time;
        r.index_token = token;
        std::string name = FieldText(record->index_name, 15);  // the master's names are at most 15 characters
        SetText(r.index_name, sizeof r.index_name, name.c_str());
        r.index_value = r.high = r.low = r.open = r.close = r.percentage_change = 0;
        r.year_high = r.year_low = r.rises = r.falls = 0;
        memset(&r.market_capitalisation, 0, 4);
        r.net_change_indicator = 0;
        memset(r.cleared2, 0, sizeof r.cleared2);
        int16_t w = found ? e.RecWrite(c->dbn, &r, c) : e.FillNew(REC_COM_INDEX, c->dbn, &r, c);
        return w == 0 ? kLdbOk : kLdbNotFound;
    });
}

int CRDMDB::UpdtIndexOnBcast(const uint8_t* message, size_t length) {
    // At least 42 bytes must be there: the header and the 16-bit count. This also keeps the
    // unsigned subtraction below from wrapping round.
    if (!message || length < kHeader + 2) return kLdbNotFound;
    int16_t count;
    memcpy(&count, message + 40, 2);
    // The count comes from outside: only entries that arrived whole count.
    size_t available = (length - kHeader - 2) / kEntry;
    // Takes the smaller of the announced and the arrived entries, and a negative count as none.
    // With a length of 200, (200 - 42) / 72 gives 2, so a count of 5 is cut to 2.
    size_t n = count < 0 ? 0 : std::min(size_t(count), available);
    const uint8_t* entries = message + kHeader + 2;
    int32_t headerTime = At32(message + 4);
    std::vector<std::string> pending(n);
    // Marks the entries that still need a record. The walk closes those it has written, and
    // whatever is open afterwards is added as new.
    std::vector<bool> open(n, true);
    for (size_t i = 0; i < n; ++i) pending[i] = TrimmedField(reinterpret_cast<const char*>(entries + kEntry * i), 21);
    return WriteLocked(*this, kCommon, REC_COM_INDEX, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_index_info r{};
        bool mainSeen = false;
        for (int16_t s = SeekRead(e, c, Seek::kKeyFirst, 0, KEY_INDEX_NAME, nullptr, &r); s == 0;
             s = e.NextRead(c->dbn, KEY_INDEX_NAME, &r, c)) {
            std::string name = FieldText(r.index_name, sizeof r.index_name);
            for (size_t i = 0; i < n; ++i) {
                if (!open[i] || pending[i] != name) continue;
                // The main index keeps its name pending for its second record.
                if (name == kMainIndex && !mainSeen) mainSeen = true;
                else open[i] = false;
                // The entry has the same name as the record, so rewriting it does not move the
                // record within the name order being walked.
                CopyEntry(r, entries + kEntry * i, headerTime);
                e.RecWrite(c->dbn, &r, c);
                break;
            }
        }
        // With only one main index record stored, its entry is still open here, so a second record
        // is added. Later broadcasts find both and close the entry at the second.
        for (size_t i = 0; i < n; ++i) {
            if (!open[i]) continue;
            CopyEntry(r, entries + kEntry * i, headerTime);
            // r still holds the token of the last record read or written, so it must be replaced
            // before the record is added.
            r.index_token = -1;
            e.FillNew(REC_COM_INDEX, c->dbn, &r, c);
        }
        return kLdbOk;
    });
}

int CRDMDB::DeleteInvalidIndexInfoData(const std::vector<INDEX_DATA>& list) {
    return WriteLocked(*this, kCommon, REC_COM_INDEX, 0, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        for (const INDEX_DATA& d : list) {
            if (d.valid == 1) continue;
            char key[22] = {};
            SetText(key, sizeof key, FieldText(d.index_name, sizeof d.index_name).c_str());
            ldb_index_info r{};
            // Delete takes no key and works on the record FindRead has just made current, so no
            // other read may come between the two. A name that is not stored is passed over.
            if (e.FindRead(c->dbn, KEY_INDEX_NAME, key, &r, c) == 0) e.Delete(c->dbn, c);
        }
        return 1;
    });
}

int CRDMDB::AddIndexValuesToLDB(const char* name, int32_t value, int32_t time) {
    ldb_indexvalue_info v{};
    std::string n = TrimmedField(name ? name : "", 24);
    SetText(v.index_name, sizeof v.index_name, n.c_str());
    v.value = value;
    v.time = time;
    return WriteLocked(*this, kCommon, REC_COM_INDEXVALUE, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        // The key is (name, time): a value already kept for that time is not kept twice.
        struct {
            char index_name[24];
            int32_t time;
        } key{};
        memcpy(key.index_name, v.index_name, sizeof key.index_name);
        key.time = v.time;
        ldb_indexvalue_info cur{};
        // The value stored first wins: after 100 for some time, a later 105 for the same name and
        // time is dropped, and the answer is still kLdbOk.
        if (e.FindRead(c->dbn, KEY_INDEXVALUE_NAME, &key, &cur, c) == 0) return kLdbOk;
        return e.FillNew(REC_COM_INDEXVALUE, c->dbn, &v, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}

int CRDMDB::GetIndexGraphPoints(const char* name, std::vector<GRAPHPOINT>& points, int32_t* count) {
    if (count) *count = 0;
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, c, REC_COM_INDEXVALUE);
    if (!lock.Held()) return kLdbLockRefused;
    std::string want = TrimmedField(name ? name : "", 24);
    ldb_indexvalue_info v{};
    int32_t n = 0;
    // Index figures are kept in hundredths of a point.
    for (int16_t s = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_INDEXVALUE_NAME, nullptr, &v); s == 0;
         s = m_Engine.NextRead(c->dbn, KEY_INDEXVALUE_NAME, &v, c)) {
        // Walks the whole table and filters by trimmed name, so padding in stored names does not
        // matter. Within one name the points come out in the order of their times, because the key
        // is name, then time.
        if (TrimmedField(v.index_name, sizeof v.index_name) != want) continue;
        // A stored 512345 becomes 5123.45. The division is done in double and narrowed to float
        // last.
        points.push_back({float(double(v.value) / 100.0), v.time + 315513000});
        ++n;
    }
    if (count) *count = n;
    return n ? kLdbOk : kLdbNotFound;
}

// ---- Industries, sectors and sub-sectors ---------------------------------------

int CRDMDB::ReadIndustryIndexFirstRecord(ldb_industry_info* out) {
    const Found f = ReadInto(*this, kCommon, REC_COM_INDUSTRY, Seek::kKeyFirst, KEY_INDUSTRY_NAME, nullptr, out);
    return Answer(f, 0, 1, kLdbLockRefused);
}

// Steps through the table in name order: pass the name of the last record read to get the next
// one. An answer of 1 marks the end, and ReadIndustryIndexFirstRecord supplies the start.
int CRDMDB::ReadIndustryRecordGT(const char* name, ldb_industry_info* out) {
    char key[22] = {};
    SetText(key, sizeof key, name);
    const Found f = ReadInto(*this, kCommon, REC_COM_INDUSTRY, Seek::kGT, KEY_INDUSTRY_NAME, key, out);
    return Answer(f, 0, 1, kLdbLockRefused);
}

namespace {
// Shared by the sector and sub-sector reads, with a record of the table's own type serving as the
// search key. A null key answers 1, just like a search that finds nothing.
template <class R>
int ReadNames(CRDMDB& db, int32_t record, int32_t key, Seek seek, const R* value, R* out) {
    if (!value) return 1;
    const Found f = ReadInto(db, kCommon, record, seek, key, value, out);
    return Answer(f, 0, 1, kLdbLockRefused);
}
}  // namespace

int CRDMDB::ReadSectorRecordGE(const ldb_sector_info* key, ldb_sector_info* out) {
    return ReadNames(*this, REC_COM_SECTOR, KEY_SECTOR_NAMES, Seek::kGE, key, out);
}
int CRDMDB::ReadSectorRecordGT(const ldb_sector_info* key, ldb_sector_info* out) {
    return ReadNames(*this, REC_COM_SECTOR, KEY_SECTOR_NAMES, Seek::kGT, key, out);
}
int CRDMDB::ReadSubSectorRecordGE(const ldb_subsector_info* key, ldb_subsector_info* out) {
    return ReadNames(*this, REC_COM_SUBSECTOR, KEY_SUBSECTOR_NAMES, Seek::kGE, key, out);
}
int CRDMDB::ReadSubSectorRecordGT(const ldb_subsector_info* key, ldb_subsector_info* out) {
    return ReadNames(*this, REC_COM_SUBSECTOR, KEY_SUBSECTOR_NAMES, Seek::kGT, key, out);
}

// Adds without looking for an existing record first, unlike UpdateBcastMapTable. A null record and
// a rejected write give the same answer.
int CRDMDB::AddSubSectorIndexToLDB(const ldb_subsector_info* record) {
    if (!record) return kLdbOrderNotWritten;
    return WriteLocked(*this, kCommon, REC_COM_SUBSECTOR, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        return e.FillNew(REC_COM_SUBSECTOR, c->dbn, record, c) == 0 ? kLdbOk : kLdbOrderNotWritten;
    });
}

// ---- The exchange's index map ---------------------------------------------------

int CRDMDB::UpdateBcastMapTable(const ldb_bcmp_info* entry) {
    if (!entry) return kLdbNotFound;
    return WriteLocked(*this, kCommon, REC_COM_BCMP, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_bcmp_info cur{};
        // The search decides between rewriting and adding, and also makes the found record current
        // for RecWrite. The entry then replaces it as a whole; cur is not merged in.
        bool found = e.FindRead(c->dbn, KEY_BCMP_BCAST_NAME, entry->bcast_name, &cur, c) == 0;
        int16_t r = found ? e.RecWrite(c->dbn, entry, c) : e.FillNew(REC_COM_BCMP, c->dbn, entry, c);
        return r == 0 ? kLdbOk : kLdbNotFound;
    });
}

// Looks the map up by the changed name, while ReadBcastMapRecord uses the broadcast name. The two
// keys differ in length, 11 against 27 bytes, so their buffers are not interchangeable.
int CRDMDB::ReadBcastMapInfo(const char* changedName, ldb_bcmp_info* out) {
    char key[11] = {};
    SetText(key, sizeof key, changedName);
    const Found f = ReadInto(*this, kCommon, REC_COM_BCMP, Seek::kExact, KEY_BCMP_CHANGED_NAME, key, out);
    return Answer(f, 0, 1, kLdbLockRefused);
}

int CRDMDB::ReadBcastMapRecord(const char* bcastName, ldb_bcmp_info* out) {
    char key[27] = {};
    SetText(key, sizeof key, bcastName);
    const Found f = ReadInto(*this, kCommon, REC_COM_BCMP, Seek::kExact, KEY_BCMP_BCAST_NAME, key, out);
    return Answer(f, 0, 1, kLdbLockRefused);
}

int CRDMDB::ReadFirstBcastMapInfo(ldb_bcmp_info* out) {
    const Found f = ReadInto(*this, kCommon, REC_COM_BCMP, Seek::kKeyFirst, KEY_BCMP_CHANGED_NAME, nullptr, out);
    return Answer(f, 0, 1, kLdbLockRefused);
}

// Only reports whether the map holds a record; unlike ReadFirstBcastMapInfo it hands none back and
// reports a refused lock as not found.
int CRDMDB::ReadFirstBcastMap() {
    ldb_bcmp_info r{};
    return Answer(LockedRead(*this, kCommon, REC_COM_BCMP, Seek::kRecFirst, 0, nullptr, &r), 0, kLdbNotFound,
                  kLdbNotFound);
}

int CRDMDB::ApplyBcastMapToIndexInfo() {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbNotFound;
    TransactionScope tx(m_Engine, c);
    if (!tx.Begun() || !tx.Lock(REC_COM_BCMP, "r")) return kLdbNotFound;
    // The map is read whole first: the index walk moves the engine's position.
    std::vector<ldb_bcmp_info> map;
    ldb_bcmp_info b{};
    for (int16_t s = m_Engine.RecFirstRead(REC_COM_BCMP, c->dbn, &b, c); s == 0; s = m_Engine.RecNextRead(c->dbn, &b, c))
        map.push_back(b);
    // Stays at not found unless a rename is written, so a second run that finds no record under a
    // changed name reports not found as well.
    int result = kLdbNotFound;
    if (!map.empty() && tx.Lock(REC_COM_INDEX)) {
        for (const ldb_bcmp_info& m : map) {
            char key[22] = {};
            SetText(key, sizeof key, FieldText(m.changed_name, sizeof m.changed_name).c_str());
            ldb_index_info r{};
            // A name without an index record is normal, for instance when an earlier run has
            // already renamed it, so the loop goes on with the next map row.
            if (m_Engine.FindRead(c->dbn, KEY_INDEX_NAME, key, &r, c) != 0) continue;
            memcpy(r.index_name, m.bcast_name, sizeof r.index_name);  // the first 22 characters
            result = m_Engine.RecWrite(c->dbn, &r, c) == 0 ? kLdbOk : kLdbNotFound;
        }
    }
    if (tx.End() != 0) result = kLdbNotFound;  // the renames did not commit
    m_Engine.RecFree(REC_COM_BCMP, c->dbn, c);
    return result;
}
