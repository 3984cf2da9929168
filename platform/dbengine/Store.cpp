#include "platform/dbengine/Store.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/EngineSettings.h"
#include "platform/dbengine/KeyCodec.h"
#include "platform/dbengine/MetaPage.h"

namespace platform::dbengine {

uint64_t Store::NextGeneration() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
namespace {

const char kDescriptorMagic[] = "vran-keyfile 1";

// Entries a writer puts into one sub-database in place before it takes the
// sub-database's cursor (see PutEntry).
constexpr int kPutsInPlace = 4;

MDB_val Val(const std::string& s) { return MDB_val{s.size(), const_cast<char*>(s.data())}; }

// A one-letter prefix and a number, built without operator+ (g++ 12 at -O3
// warns falsely about a one-character literal prefix).
std::string Named(char prefix, int32_t n) {
    char buf[16];
    buf[0] = prefix;
    char* end = std::to_chars(buf + 1, buf + sizeof buf, n).ptr;  // a name per record written: no printf
    return std::string(buf, static_cast<size_t>(end - buf));
}

std::string RecordDbName(int32_t type) { return Named('r', type); }
std::string KeyDbName(int32_t key) { return Named('k', key); }

std::string NewIdentity() {
    std::random_device rd;
    char buf[33];
    for (int i = 0; i < 4; ++i) std::snprintf(buf + 8 * i, 9, "%08x", static_cast<unsigned>(rd()));
    return std::string(buf, 32);
}

bool ReadMeta(MDB_txn* txn, MDB_dbi meta, const std::string& name, std::string& out) {
    MDB_val k = Val(name), v;
    if (mdb_get(txn, meta, &k, &v) != MDB_SUCCESS) return false;
    out.assign(static_cast<const char*>(v.mv_data), v.mv_size);
    return true;
}

int WriteMeta(MDB_txn* txn, MDB_dbi meta, const std::string& name, const std::string& value) {
    MDB_val k = Val(name), v = Val(value);
    return mdb_put(txn, meta, &k, &v, 0);
}

// Copies every entry of one sub-database of the source into dst.
int CopyEntries(MDB_txn* srcTxn, MDB_dbi src, MDB_txn* dstTxn, MDB_dbi dst) {
    MDB_cursor* c = nullptr;
    int rc = mdb_cursor_open(srcTxn, src, &c);
    if (rc) return rc;
    MDB_val k, v;
    for (rc = mdb_cursor_get(c, &k, &v, MDB_FIRST); rc == MDB_SUCCESS; rc = mdb_cursor_get(c, &k, &v, MDB_NEXT)) {
        int prc = mdb_put(dstTxn, dst, &k, &v, MDB_APPEND);
        if (prc) {
            mdb_cursor_close(c);
            return prc;
        }
    }
    mdb_cursor_close(c);
    return rc == MDB_NOTFOUND ? MDB_SUCCESS : rc;
}

}  // namespace

std::string FindEntryNoCase(const std::string& folder, const std::string& name) {
    std::string exact = folder + "/" + name;
    struct stat st;
    if (::stat(exact.c_str(), &st) == 0) return name;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

int Store::StatusOf(int mdbError) {
    switch (mdbError) {
        case MDB_SUCCESS: return S_OKAY;
        case MDB_MAP_FULL: return S_MAPFULL;
        case MDB_NOTFOUND: return S_NOTFOUND;
        default: return S_IOERR;
    }
}

std::unique_ptr<Store> Store::Open(const std::string& folder, const std::string& path, const Dictionary& dict,
                                   const FileDef& file, bool create, int& status, std::string& error,
                                   bool holdBase) {
    std::unique_ptr<Store> s(new Store());
    s->folder_ = folder;
    s->path_ = path;
    s->file_ = file;
    s->dict_ = &dict;
    for (const auto& r : dict.Records())
        if (r.dataFile == file.number) {
            s->types_.push_back(&r);
            s->keysOf_[r.type];
        }
    for (const auto& k : dict.Keys()) {
        const RecordDef* r = dict.FindRecord(k.recordType);
        if (r && r->dataFile == file.number) {
            s->keys_.push_back(&k);
            s->keysOf_[k.recordType].push_back(&k);
        }
    }
    status = s->Prepare(create, holdBase, error);
    if (status != S_OKAY) return nullptr;
    return s;
}

Store::~Store() {
    if (freeListTxn_) mdb_txn_abort(freeListTxn_);
    if (baseTxn_) mdb_txn_abort(baseTxn_);
    if (env_) mdb_env_close(env_);
}

int Store::Prepare(bool create, bool holdBase, std::string& error) {
    struct stat st;
    bool existed = ::stat(path_.c_str(), &st) == 0;
    if (!existed && !create) {
        error = "missing store " + path_;
        return S_IOERR;
    }
    int rc = mdb_env_create(&env_);
    if (rc == MDB_SUCCESS) rc = mdb_env_set_maxdbs(env_, static_cast<MDB_dbi>(types_.size() + keys_.size() + 2));
    if (rc == MDB_SUCCESS) rc = mdb_env_set_mapsize(env_, MapSizeBytes());
    if (rc == MDB_SUCCESS) rc = mdb_env_set_maxreaders(env_, 1022);
    unsigned flags = MDB_NOSUBDIR | MDB_NOTLS;
    if (file_.durability == Durability::MetaNoSync) flags |= MDB_NOMETASYNC;
    if (rc == MDB_SUCCESS) rc = mdb_env_open(env_, path_.c_str(), flags, 0644);
    if (rc != MDB_SUCCESS) {
        error = path_ + ": " + mdb_strerror(rc);
        return StatusOf(rc) == S_MAPFULL ? S_MAPFULL : S_IOERR;
    }
    // Held before anything commits here, so the base stays whole while the
    // journal is repeated on it.
    if (holdBase) {
        MDB_envinfo info;
        rc = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &baseTxn_);
        if (rc == MDB_SUCCESS) rc = mdb_env_info(env_, &info);
        if (rc != MDB_SUCCESS) {
            error = path_ + ": " + mdb_strerror(rc);
            return S_IOERR;
        }
        baseLastPage_ = info.me_last_pgno;
        freedSinceBase_ = 0;
        freedCountedTo_ = mdb_txn_id(baseTxn_);
        MarkUnsynced();
    }
    MDB_txn* txn = nullptr;
    rc = mdb_txn_begin(env_, nullptr, 0, &txn);
    if (rc == MDB_SUCCESS) rc = mdb_dbi_open(txn, "m", MDB_CREATE, &meta_);
    for (const RecordDef* r : types_) {
        MDB_dbi d = 0;
        if (rc == MDB_SUCCESS) rc = mdb_dbi_open(txn, RecordDbName(r->type).c_str(), MDB_CREATE, &d);
        recDbi_[r->type] = d;
    }
    for (const KeyDef* k : keys_) {
        MDB_dbi d = 0;
        if (rc == MDB_SUCCESS) rc = mdb_dbi_open(txn, KeyDbName(k->number).c_str(), MDB_CREATE, &d);
        keyDbi_[k->number] = d;
    }
    for (const auto& [type, keys] : keysOf_) {
        std::vector<MDB_dbi>& dbis = keyDbisOf_[type];
        for (const KeyDef* k : keys) dbis.push_back(keyDbi_[k->number]);
    }
    if (rc == MDB_SUCCESS && !ReadMeta(txn, meta_, "id", identity_)) {
        identity_ = NewIdentity();
        rc = WriteMeta(txn, meta_, "id", identity_);
        // A fresh store: its keys are empty and match their definitions.
        for (const KeyDef* k : keys_)
            if (rc == MDB_SUCCESS) rc = WriteMeta(txn, meta_, KeyDbName(k->number), Dictionary::KeySignature(*k));
    }
    if (rc == MDB_SUCCESS) {
        rc = mdb_txn_commit(txn);
        txn = nullptr;
    }
    if (txn) mdb_txn_abort(txn);
    if (rc != MDB_SUCCESS) {
        error = path_ + ": " + mdb_strerror(rc);
        return StatusOf(rc) == S_MAPFULL ? S_MAPFULL : S_IOERR;
    }
    return VerifyKeys(error);
}

int Store::VerifyKeys(std::string& error) {
    // Group this store's keys by key file and compare each with its descriptor.
    std::map<int16_t, std::vector<const KeyDef*>> byFile;
    for (const KeyDef* k : keys_) byFile[k->keyFile].push_back(k);
    bool rewrite = false;
    std::vector<const KeyDef*> stale;
    MDB_txn* txn = nullptr;
    int rc = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn);
    if (rc) {
        error = mdb_strerror(rc);
        return S_IOERR;
    }
    for (const auto& [fileNo, keys] : byFile) {
        const FileDef* f = dict_->FindFile(fileNo);
        std::string entry = FindEntryNoCase(folder_, f->name);
        std::map<std::string, std::string> lines;  // signature -> store identity
        if (!entry.empty()) {
            std::ifstream in(folder_ + "/" + entry);
            std::string line;
            if (std::getline(in, line) && line == kDescriptorMagic) {
                while (std::getline(in, line)) {
                    auto sp = line.find(' ');
                    if (sp != std::string::npos) lines[line.substr(sp + 1)] = line.substr(0, sp);
                }
            }
        }
        for (const KeyDef* k : keys) {
            std::string sig = Dictionary::KeySignature(*k), built;
            bool storeOk = ReadMeta(txn, meta_, KeyDbName(k->number), built) && built == sig;
            auto it = lines.find(sig);
            bool descOk = it != lines.end() && it->second == identity_;
            if (!storeOk || !descOk) stale.push_back(k);
            if (!descOk || lines.size() != keys.size()) rewrite = true;
        }
    }
    mdb_txn_abort(txn);
    if (!stale.empty()) {
        rc = mdb_txn_begin(env_, nullptr, 0, &txn);
        for (const KeyDef* k : stale) {
            if (rc) break;
            rc = RebuildKey(txn, *k);
        }
        if (rc == MDB_SUCCESS)
            rc = mdb_txn_commit(txn);
        else if (txn)
            mdb_txn_abort(txn);
        if (rc) {
            error = path_ + ": " + mdb_strerror(rc);
            return StatusOf(rc) == S_MAPFULL ? S_MAPFULL : S_IOERR;
        }
    }
    if (rewrite && !WriteDescriptors(error)) return S_IOERR;
    return S_OKAY;
}

bool Store::WriteDescriptors(std::string& error) {
    std::map<int16_t, std::vector<const KeyDef*>> byFile;
    for (const KeyDef* k : keys_) byFile[k->keyFile].push_back(k);
    for (const auto& [fileNo, keys] : byFile) {
        const FileDef* f = dict_->FindFile(fileNo);
        std::string entry = FindEntryNoCase(folder_, f->name);
        std::string target = folder_ + "/" + (entry.empty() ? f->name : entry);
        std::string tmp = target + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << kDescriptorMagic << '\n';
            for (const KeyDef* k : keys) out << identity_ << ' ' << Dictionary::KeySignature(*k) << '\n';
            out.flush();
            if (!out) {
                error = "cannot write " + tmp;
                std::remove(tmp.c_str());
                return false;
            }
        }
        if (std::rename(tmp.c_str(), target.c_str()) != 0) {
            error = "cannot write " + target;
            std::remove(tmp.c_str());
            return false;
        }
    }
    return true;
}

namespace {

// A write log is a run of operations: kind byte ('P' put, 'D' delete, 'E'
// empty, 'B' rebuild a key, 'R' a new record), then for P and D the
// sub-database (kind byte, int32 number) and the key and, for P, the value,
// each as a uint32 length and bytes; for R the record type (int32), the id
// and the record: its key entries are derived from it when the log is
// repeated, as the writer derived them (logs written before R existed carry
// them as puts). Lengths are native: a log is read back on the machine that
// wrote it. While the transaction is open its log also holds puts whose
// value is still only in the writer: 'Q' (sub-database and key, like a
// delete) and 'N' (a new record and its key entries: int32 type, the id);
// CompleteLog turns those into puts and new records.
void AppendBytes(std::string& log, const void* p, size_t n) { log.append(static_cast<const char*>(p), n); }
void AppendVal(std::string& log, const MDB_val& v) {
    uint32_t n = static_cast<uint32_t>(v.mv_size);
    AppendBytes(log, &n, sizeof n);
    AppendBytes(log, v.mv_data, v.mv_size);
}
void AppendSub(std::string& log, char op, char kind, int32_t n) {
    log += op;
    log += kind;
    AppendBytes(log, &n, sizeof n);
}

class LogReader {
public:
    explicit LogReader(const std::string& log) : p_(log.data()), end_(log.data() + log.size()) {}
    bool AtEnd() const { return p_ == end_; }
    bool Byte(char& c) {
        if (p_ == end_) return false;
        c = *p_++;
        return true;
    }
    bool Int(int32_t& n) { return Raw(&n, sizeof n); }
    bool Val(MDB_val& v) {
        uint32_t n = 0;
        if (!Raw(&n, sizeof n) || static_cast<size_t>(end_ - p_) < n) return false;
        v.mv_size = n;
        v.mv_data = const_cast<char*>(p_);
        p_ += n;
        return true;
    }

private:
    bool Raw(void* out, size_t n) {
        if (static_cast<size_t>(end_ - p_) < n) return false;
        std::memcpy(out, p_, n);
        p_ += n;
        return true;
    }
    const char* p_;
    const char* end_;
};

}  // namespace

MDB_dbi Store::SubDbi(char kind, int32_t n) const {
    if (kind == 'm') return meta_;
    return kind == 'r' ? recDbi_.at(n) : keyDbi_.at(n);
}

int Store::Put(MDB_txn* txn, std::string* log, char kind, int32_t n, const MDB_val& k, const MDB_val& v,
               unsigned flags) {
    MDB_val kk = k, vv = v;
    if (kind != 'm') OtherWrite();
    int rc = mdb_put(txn, SubDbi(kind, n), &kk, &vv, flags);
    if (rc == MDB_SUCCESS && log) {
        // A key entry's value is empty: it goes down whole, and is not read
        // back when the log is completed.
        const bool whole = kind == 'k' && v.mv_size == 0;
        AppendSub(*log, whole ? 'P' : 'Q', kind, n);
        AppendVal(*log, k);
        if (whole) AppendVal(*log, v);
    }
    return rc;
}

int Store::Del(MDB_txn* txn, std::string* log, char kind, int32_t n, const MDB_val& k) {
    MDB_val kk = k;
    int rc = mdb_del(txn, SubDbi(kind, n), &kk, nullptr);
    if (rc == MDB_SUCCESS && log) {
        AppendSub(*log, 'D', kind, n);
        AppendVal(*log, k);
    }
    return rc;
}

void CloseEntryCursors(EntryCursors& cursors) {
    for (EntryCursor& ec : cursors)
        if (ec.cursor) mdb_cursor_close(ec.cursor);
    cursors.clear();
}

int Store::KnownLast(MDB_txn* txn, EntryCursors& cursors, MDB_dbi dbi, EntryCursor*& ec) const {
    if (cursors.size() <= dbi) cursors.resize(dbi + 1);
    ec = &cursors[dbi];
    int rc = MDB_SUCCESS;
    if (!ec->cursor && (rc = mdb_cursor_open(txn, dbi, &ec->cursor))) {
        ec->cursor = nullptr;
        return rc;
    }
    const uint64_t writes = otherWrites_.load(std::memory_order_relaxed);
    if (ec->lastKnown && ec->seen == writes) return MDB_SUCCESS;
    MDB_val lk, lv;
    rc = mdb_cursor_get(ec->cursor, &lk, &lv, MDB_LAST);
    if (rc != MDB_SUCCESS && rc != MDB_NOTFOUND) return rc;
    ec->empty = rc == MDB_NOTFOUND;
    if (!ec->empty) ec->last.assign(static_cast<const char*>(lk.mv_data), lk.mv_size);
    ec->lastKnown = true;
    ec->seen = writes;
    return MDB_SUCCESS;
}

bool Store::NothingFrom(MDB_txn* txn, EntryCursors& cursors, MDB_dbi dbi, const MDB_val& k, bool read) const {
    if (!read && (cursors.size() <= dbi || !cursors[dbi].lastKnown)) return false;
    EntryCursor* ec = nullptr;
    if (KnownLast(txn, cursors, dbi, ec) != MDB_SUCCESS) return false;
    if (ec->empty) return true;
    MDB_val kk = k, last = Val(ec->last);
    return mdb_cmp(txn, dbi, &kk, &last) > 0;
}

// Appending leaves what a put in place leaves. LMDB refuses an append that
// does not sort after the last key (MDB_KEYEXIST); the put is then made in
// place, so even a wrong `last` would cost time only.
int Store::PutEntry(MDB_txn* txn, EntryCursors& cursors, MDB_dbi dbi, const MDB_val& k, const MDB_val& v) {
    if (cursors.size() <= dbi) cursors.resize(dbi + 1);
    // A writer's first few entries in a sub-database (a record or two, as a
    // confirmation writes) are put in place: finding the greatest key first
    // would cost the search an append saves, and the cursor besides. A load
    // goes on with the cursor and appends; `last` is read then, so it counts
    // the entries put before.
    if (EntryCursor& e = cursors[dbi]; !e.cursor && e.putsInPlace < kPutsInPlace) {
        ++e.putsInPlace;
        MDB_val kk = k, vv = v;
        return mdb_put(txn, dbi, &kk, &vv, 0);
    }
    EntryCursor* ec = nullptr;
    int rc = KnownLast(txn, cursors, dbi, ec);
    if (rc) return rc;
    MDB_val kk = k, vv = v;
    bool after = ec->empty;
    if (!after) {
        MDB_val last = Val(ec->last);
        after = mdb_cmp(txn, dbi, &kk, &last) > 0;
    }
    if (after) {
        rc = mdb_cursor_put(ec->cursor, &kk, &vv, MDB_APPEND);
        if (rc == MDB_SUCCESS) {
            ec->last.assign(static_cast<const char*>(k.mv_data), k.mv_size);
            ec->empty = false;
            return rc;
        }
        if (rc != MDB_KEYEXIST) return rc;
        ec->lastKnown = false;
        kk = k;
        vv = v;
    }
    return mdb_cursor_put(ec->cursor, &kk, &vv, 0);
}

int Store::PutNew(MDB_txn* txn, std::string* log, EntryCursors& cursors, int32_t type, const MDB_val& id,
                  const MDB_val& record, const std::vector<std::string>& encs) {
    int rc = PutEntry(txn, cursors, recDbi_.at(type), id, record);
    if (rc) return rc;
    const auto& keyDbis = keyDbisOf_.at(type);
    MDB_val empty{0, nullptr};
    for (size_t i = 0; i < keyDbis.size(); ++i)
        if ((rc = PutEntry(txn, cursors, keyDbis[i], Val(encs[i]), empty))) return rc;
    if (log) {
        *log += 'N';
        AppendBytes(*log, &type, sizeof type);
        AppendVal(*log, id);
    }
    return MDB_SUCCESS;
}

// A put read back is written with the value the writer holds now, and left
// out when the writer holds none (a later delete or emptying removed it);
// a new record comes back as the record as it is now (its key entries are
// derived from it when the log is repeated, as d_fillnew derived them).
// Only the last change of each entry decides what a replay leaves, and the
// later changes stay in the log as they were, so the replay ends where the
// writer is. A key rebuild reads the records as they are at that point, so
// the log is completed before one (see RebuildKey).
int Store::CompleteLog(MDB_txn* txn, std::string& log) const {
    std::string out;
    out.reserve(log.size());
    LogReader in(log);
    while (!in.AtEnd()) {
        char op = 0, kind = 0;
        int32_t n = 0;
        MDB_val k{}, v{};
        if (!in.Byte(op)) return MDB_CORRUPTED;
        if (op == 'E') {
            out += 'E';
        } else if (op == 'B') {
            if (!in.Int(n)) return MDB_CORRUPTED;
            out += 'B';
            AppendBytes(out, &n, sizeof n);
        } else if (op == 'P' || op == 'D' || op == 'Q') {
            if (!in.Byte(kind) || !in.Int(n) || !in.Val(k)) return MDB_CORRUPTED;
            if (kind != 'm' && !(kind == 'r' ? recDbi_.count(n) : keyDbi_.count(n))) return MDB_CORRUPTED;
            if (op == 'P' && !in.Val(v)) return MDB_CORRUPTED;
            if (op == 'Q') {
                MDB_val kk = k;
                int rc = mdb_get(txn, SubDbi(kind, n), &kk, &v);
                if (rc == MDB_NOTFOUND) continue;
                if (rc) return rc;
            }
            AppendSub(out, op == 'D' ? 'D' : 'P', kind, n);
            AppendVal(out, k);
            if (op != 'D') AppendVal(out, v);
        } else if (op == 'N') {
            if (!in.Int(n) || !in.Val(k) || !recDbi_.count(n) || k.mv_size != 8) return MDB_CORRUPTED;
            MDB_val kk = k;
            int rc = mdb_get(txn, recDbi_.at(n), &kk, &v);
            if (rc == MDB_NOTFOUND) continue;
            if (rc) return rc;
            out += 'R';
            AppendBytes(out, &n, sizeof n);
            AppendVal(out, k);
            AppendVal(out, v);
        } else if (op == 'R') {  // completed before a key rebuild: kept as it is
            if (!in.Int(n) || !in.Val(k) || !in.Val(v) || !recDbi_.count(n) || k.mv_size != 8) return MDB_CORRUPTED;
            out += 'R';
            AppendBytes(out, &n, sizeof n);
            AppendVal(out, k);
            AppendVal(out, v);
        } else {
            return MDB_CORRUPTED;
        }
    }
    log.swap(out);
    return MDB_SUCCESS;
}

int Store::Apply(MDB_txn* txn, const std::string& log) {
    OtherWrite();
    LogReader in(log);
    std::string enc;
    std::vector<uint8_t> record;
    MDB_val empty{0, nullptr};
    while (!in.AtEnd()) {
        char op = 0, kind = 0;
        int32_t n = 0;
        MDB_val k{}, v{};
        if (!in.Byte(op)) return MDB_CORRUPTED;
        int rc = MDB_SUCCESS;
        if (op == 'E') {
            rc = Empty(txn);
        } else if (op == 'B') {
            if (!in.Int(n)) return MDB_CORRUPTED;
            const KeyDef* key = nullptr;
            for (const KeyDef* kd : keys_)
                if (kd->number == n) key = kd;
            if (!key) return MDB_CORRUPTED;
            rc = RebuildKey(txn, *key);
        } else if (op == 'P' || op == 'D') {
            if (!in.Byte(kind) || !in.Int(n) || !in.Val(k)) return MDB_CORRUPTED;
            if (kind != 'm' && !(kind == 'r' ? recDbi_.count(n) : keyDbi_.count(n))) return MDB_CORRUPTED;
            if (op == 'P') {
                if (!in.Val(v)) return MDB_CORRUPTED;
                rc = mdb_put(txn, SubDbi(kind, n), &k, &v, 0);
            } else {
                rc = mdb_del(txn, SubDbi(kind, n), &k, nullptr);
                if (rc == MDB_NOTFOUND) rc = MDB_SUCCESS;
            }
        } else if (op == 'R') {
            // The record and the key entries d_fillnew gave it: each key's
            // fields of the record (as long as the type's records) and the id.
            if (!in.Int(n) || !in.Val(k) || !in.Val(v) || !recDbi_.count(n) || k.mv_size != 8) return MDB_CORRUPTED;
            rc = mdb_put(txn, recDbi_.at(n), &k, &v, 0);
            const RecordDef* rec = dict_->FindRecord(n);
            record.assign(rec->size, 0);
            std::memcpy(record.data(), v.mv_data, std::min<size_t>(v.mv_size, record.size()));
            for (const KeyDef* key : keysOf_.at(n)) {
                if (rc) break;
                enc.clear();
                EncodeKeyFromRecord(*key, record.data(), enc);
                enc.append(static_cast<const char*>(k.mv_data), k.mv_size);
                MDB_val ek = Val(enc), ev = empty;
                rc = mdb_put(txn, keyDbi_.at(key->number), &ek, &ev, 0);
            }
        } else {
            return MDB_CORRUPTED;
        }
        if (rc) return rc;
    }
    return MDB_SUCCESS;
}

int Store::ReadCommitSeq(MDB_txn* txn, uint64_t& seq) {
    std::string v;
    seq = 0;
    if (ReadMeta(txn, meta_, "tx", v) && v.size() == 8) seq = ReadRecordId(v.data());
    return MDB_SUCCESS;
}

int Store::WriteCommitSeq(MDB_txn* txn, uint64_t seq) {
    std::string v;
    AppendRecordId(seq, v);
    return WriteMeta(txn, meta_, "tx", v);
}

int Store::NextRecordId(MDB_txn* txn, int32_t type, uint64_t& id, uint64_t& next) {
    if (next == 0) {
        std::string v;
        next = 1;
        if (ReadMeta(txn, meta_, Named('n', type), v) && v.size() == 8) next = ReadRecordId(v.data());
    }
    id = next++;
    return MDB_SUCCESS;
}

int Store::PutRecordCounter(MDB_txn* txn, std::string* log, int32_t type, uint64_t next) {
    std::string name = Named('n', type), nv;
    AppendRecordId(next, nv);
    return Put(txn, log, 'm', 0, Val(name), Val(nv));
}

int Store::Empty(MDB_txn* txn, std::string* log) {
    OtherWrite();  // nothing is left above: appends can start from nothing
    for (const auto& [type, dbi] : recDbi_)
        if (int rc = mdb_drop(txn, dbi, 0)) return rc;
    for (const auto& [key, dbi] : keyDbi_)
        if (int rc = mdb_drop(txn, dbi, 0)) return rc;
    if (log) *log += 'E';
    return MDB_SUCCESS;
}

int Store::RebuildKey(MDB_txn* txn, const KeyDef& key, std::string* log) {
    // The rebuild's replay reads the records as the log leaves them here.
    int rc = log ? CompleteLog(txn, *log) : MDB_SUCCESS;
    if (rc == MDB_SUCCESS) rc = RebuildKeyEntries(txn, key);
    if (rc == MDB_SUCCESS && log) {
        *log += 'B';
        AppendBytes(*log, &key.number, sizeof key.number);
    }
    return rc;
}

int Store::RebuildKeyEntries(MDB_txn* txn, const KeyDef& key) {
    OtherWrite();
    MDB_dbi kd = keyDbi_.at(key.number);
    MDB_dbi rd = recDbi_.at(key.recordType);
    const RecordDef* rec = dict_->FindRecord(key.recordType);
    int rc = mdb_drop(txn, kd, 0);
    if (rc) return rc;
    MDB_cursor* c = nullptr;
    rc = mdb_cursor_open(txn, rd, &c);
    if (rc) return rc;
    MDB_val k, v;
    std::string enc;
    std::vector<uint8_t> record(rec->size);
    MDB_val empty{0, nullptr};
    for (rc = mdb_cursor_get(c, &k, &v, MDB_FIRST); rc == MDB_SUCCESS; rc = mdb_cursor_get(c, &k, &v, MDB_NEXT)) {
        std::fill(record.begin(), record.end(), 0);
        std::memcpy(record.data(), v.mv_data, std::min<size_t>(v.mv_size, record.size()));
        enc.clear();
        EncodeKeyFromRecord(key, record.data(), enc);
        if (key.unique) {
            // A value held twice cannot enter a unique key: the first record keeps it.
            MDB_cursor* kc = nullptr;
            int krc = mdb_cursor_open(txn, kd, &kc);
            if (krc) break;
            std::string probe = enc;
            AppendRecordId(0, probe);
            MDB_val pk = Val(probe), pv;
            krc = mdb_cursor_get(kc, &pk, &pv, MDB_SET_RANGE);
            bool taken = krc == MDB_SUCCESS && pk.mv_size == enc.size() + 8 &&
                         std::memcmp(pk.mv_data, enc.data(), enc.size()) == 0;
            mdb_cursor_close(kc);
            if (taken) continue;
        }
        enc.append(static_cast<const char*>(k.mv_data), 8);
        MDB_val ek = Val(enc);
        int prc = mdb_put(txn, kd, &ek, &empty, 0);
        if (prc) {
            mdb_cursor_close(c);
            return prc;
        }
    }
    mdb_cursor_close(c);
    if (rc != MDB_NOTFOUND && rc != MDB_SUCCESS) return rc;
    return WriteMeta(txn, meta_, KeyDbName(key.number), Dictionary::KeySignature(key));
}

int Store::TakeBase(std::string& metaPage, uint64_t& rootSum) {
    int rc = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &baseTxn_);
    if (rc != MDB_SUCCESS) {
        baseTxn_ = nullptr;
        return rc;
    }
    int fd = -1;
    rc = mdb_env_get_fd(env_, &fd);
    // Every commit since the last checkpoint flushed its data pages (a
    // meta page left unsynced is read here as the file will hold it), so
    // the snapshot needs no flush of its own.
    if (rc == MDB_SUCCESS && !metapage::Read(fd, mdb_txn_id(baseTxn_), metaPage, rootSum, baseLastPage_))
        rc = MDB_CORRUPTED;
    if (rc != MDB_SUCCESS) {
        mdb_txn_abort(baseTxn_);
        baseTxn_ = nullptr;
        return rc;
    }
    freedSinceBase_ = 0;
    freedCountedTo_ = mdb_txn_id(baseTxn_);
    return rc;
}

void Store::DropBase() {
    if (baseTxn_) mdb_txn_abort(baseTxn_);
    baseTxn_ = nullptr;
    freedSinceBase_ = 0;
    unsynced_.store(false, std::memory_order_release);
}

int Store::CommitUnsynced(MDB_txn* txn) {
    std::lock_guard<std::mutex> lock(commitMutex_);
    mdb_env_set_flags(env_, MDB_NOSYNC, 1);
    int rc = mdb_txn_commit(txn);
    mdb_env_set_flags(env_, MDB_NOSYNC, 0);
    if (rc == MDB_SUCCESS) CountFreedPages();
    return rc;
}

// LMDB hands out the lowest free page it holds in memory and, when it holds
// none, takes the pages one earlier commit freed from its free-page list. In
// a file that no longer grows those lie all over it, so a commit's pages
// would each be written by a call of their own. Asked for a run of pages, it
// takes the free pages of earlier commits one after the other until it
// finds one; with those gathered, the window's commits take the lowest of
// them in turn, pages next to each other, written in runs. The run is a
// value reserved in the store's counters and deleted again in the same
// writer: it leaves nothing (its pages go back to the free ones; zeroed, in
// case some are written).
constexpr size_t kGatherRunPages = 32;

int Store::GatherFreePages(MDB_txn* txn) {
    MDB_stat st;
    int rc = mdb_env_stat(env_, &st);
    if (rc != MDB_SUCCESS) return rc;
    const std::string name = "~gather";
    MDB_val k = Val(name), v{(kGatherRunPages - 1) * st.ms_psize, nullptr};
    rc = mdb_put(txn, meta_, &k, &v, MDB_RESERVE);
    if (rc != MDB_SUCCESS) return rc;
    std::memset(v.mv_data, 0, v.mv_size);
    return mdb_del(txn, meta_, &k, nullptr);
}

// LMDB keeps the pages each commit freed as one record of its free-page list
// (sub-database 0), keyed by the commit's transaction id, the value a list of
// page numbers led by their count. Records of commits since the base are
// never reused while it is held, so the newest ones are counted, down to the
// last one counted: one record after each commit.
void Store::CountFreedPages() {
    if (!baseTxn_) return;
    int rc = freeListTxn_ ? mdb_txn_renew(freeListTxn_) : mdb_txn_begin(env_, nullptr, MDB_RDONLY, &freeListTxn_);
    if (rc != MDB_SUCCESS) {
        if (!freeListTxn_) return;
        mdb_txn_abort(freeListTxn_);
        freeListTxn_ = nullptr;
        return;
    }
    MDB_cursor* c = nullptr;
    if (mdb_cursor_open(freeListTxn_, 0, &c) == MDB_SUCCESS) {
        uint64_t newest = freedCountedTo_;
        MDB_val k, v;
        for (rc = mdb_cursor_get(c, &k, &v, MDB_LAST); rc == MDB_SUCCESS; rc = mdb_cursor_get(c, &k, &v, MDB_PREV)) {
            size_t id = 0, count = 0;
            if (k.mv_size != sizeof id || v.mv_size < sizeof count) break;
            std::memcpy(&id, k.mv_data, sizeof id);
            if (id <= freedCountedTo_) break;
            std::memcpy(&count, v.mv_data, sizeof count);
            freedSinceBase_ += count;
            newest = std::max<uint64_t>(newest, id);
        }
        freedCountedTo_ = newest;
        mdb_cursor_close(c);
    }
    mdb_txn_reset(freeListTxn_);
}

uint64_t Store::PagesSinceBase() const {
    MDB_envinfo info;
    if (mdb_env_info(env_, &info) != MDB_SUCCESS || info.me_last_pgno < baseLastPage_) return 0;
    return info.me_last_pgno - baseLastPage_;
}

int Store::SnapshotTo(const std::string& path) { return mdb_env_copy2(env_, path.c_str(), 0); }

int Store::ReplaceFrom(MDB_txn* txn, const std::string& sourcePath) {
    OtherWrite();
    MDB_env* src = nullptr;
    int rc = mdb_env_create(&src);
    if (rc == MDB_SUCCESS) rc = mdb_env_set_maxdbs(src, static_cast<MDB_dbi>(types_.size() + keys_.size() + 2));
    if (rc == MDB_SUCCESS) rc = mdb_env_set_mapsize(src, MapSizeBytes());
    // The source is a closed file nobody writes, so it is read without the lock file.
    if (rc == MDB_SUCCESS) rc = mdb_env_open(src, sourcePath.c_str(), MDB_NOSUBDIR | MDB_RDONLY | MDB_NOLOCK, 0644);
    MDB_txn* stxn = nullptr;
    if (rc == MDB_SUCCESS) rc = mdb_txn_begin(src, nullptr, MDB_RDONLY, &stxn);
    MDB_dbi smeta = 0;
    if (rc == MDB_SUCCESS) rc = mdb_dbi_open(stxn, "m", 0, &smeta);
    std::string id;
    if (rc == MDB_SUCCESS && !ReadMeta(stxn, smeta, "id", id)) rc = MDB_INVALID;
    if (rc == MDB_SUCCESS) rc = Empty(txn);
    if (rc == MDB_SUCCESS) rc = mdb_drop(txn, meta_, 0);
    if (rc == MDB_SUCCESS) rc = CopyEntries(stxn, smeta, txn, meta_);
    for (const auto& [type, dbi] : recDbi_) {
        MDB_dbi s = 0;
        if (rc) break;
        int orc = mdb_dbi_open(stxn, RecordDbName(type).c_str(), 0, &s);
        if (orc == MDB_SUCCESS) rc = CopyEntries(stxn, s, txn, dbi);
    }
    for (const auto& [key, dbi] : keyDbi_) {
        MDB_dbi s = 0;
        if (rc) break;
        int orc = mdb_dbi_open(stxn, KeyDbName(key).c_str(), 0, &s);
        if (orc == MDB_SUCCESS) rc = CopyEntries(stxn, s, txn, dbi);
    }
    // Keys the source built to another definition are rebuilt here.
    for (const KeyDef* k : keys_) {
        if (rc) break;
        std::string built;
        if (!ReadMeta(txn, meta_, KeyDbName(k->number), built) || built != Dictionary::KeySignature(*k))
            rc = RebuildKey(txn, *k);
    }
    if (stxn) mdb_txn_abort(stxn);
    if (src) mdb_env_close(src);
    if (rc == MDB_SUCCESS) identity_ = id;
    return rc;
}

}  // namespace platform::dbengine
