// Records and keys: creating, rewriting and deleting the current record,
// positioning on keys and walking in storage order.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dbengine/KeyCodec.h"
#include "platform/dbengine/TaskOps.h"

using namespace platform::dbengine;

namespace {

MDB_val Val(const std::string& s) { return MDB_val{s.size(), const_cast<char*>(s.data())}; }

std::string IdBytes(uint64_t id) {
    std::string s;
    AppendRecordId(id, s);
    return s;
}

struct KeyContext {
    TaskDb* d = nullptr;
    const KeyDef* key = nullptr;
    int fileIndex = -1;
};

int FindKeyContext(DB_TASK* task, int32_t key, int16_t dbn, KeyContext& kc) {
    int status;
    kc.d = GetDb(task, dbn, status);
    if (!kc.d) return status;
    const Dictionary& dict = kc.d->db->Dict();
    kc.key = dict.FindKey(key);
    if (!kc.key) return Report(task, S_INVKEY, std::to_string(key));
    kc.fileIndex = dict.FileIndex(dict.FindRecord(kc.key->recordType)->dataFile);
    return S_OKAY;
}

// Opens what a key or storage walk reads with: the file's read transaction,
// then (after `before`, the caller's own bookkeeping once the transaction is
// there) a cursor on one of its tables. S_OKAY with `c` null when the file
// holds nothing yet; a cursor that cannot open is reported.
template <class Before>
int OpenWalk(DB_TASK* task, TaskDb& d, int fileIndex, MDB_dbi (Store::*table)(int32_t) const, int32_t id,
             Before before, MDB_cursor*& c, FileHandle*& fh, Store** storeOut = nullptr) {
    MDB_txn* txn;
    Store* store;
    int status = ReadTxn(d, fileIndex, txn, store);
    if (storeOut) *storeOut = store;
    if (status != S_OKAY) return status;
    before();
    c = nullptr;
    fh = &d.files[fileIndex];
    if (!txn) return S_OKAY;
    c = Cursor(*fh, txn, (store->*table)(id));
    return c ? S_OKAY : Report(task, S_IOERR, "cursor");
}

// Is some record other than `self` holding this encoded value in a unique key?
// Asked inside the task's writer on the store.
bool ValueTaken(FileHandle& fh, const Store& store, MDB_txn* txn, MDB_dbi dbi, const std::string& enc, uint64_t self,
                int& rc) {
    rc = MDB_SUCCESS;
    std::string& probe = fh.probeScratch;
    probe.assign(enc);
    AppendRecordId(0, probe);
    MDB_val k = Val(probe), v;
    // A value above every entry (a load in rising order) needs no search.
    if (store.NothingFrom(txn, fh.entryCursors, dbi, k, true)) return false;
    MDB_cursor* c = Cursor(fh, txn, dbi);
    if (!c) {
        rc = MDB_BAD_TXN;
        return false;
    }
    int grc = mdb_cursor_get(c, &k, &v, MDB_SET_RANGE);
    while (grc == MDB_SUCCESS && k.mv_size == enc.size() + 8 && std::memcmp(k.mv_data, enc.data(), enc.size()) == 0) {
        if (ReadRecordId(static_cast<const char*>(k.mv_data) + enc.size()) != self) return true;
        grc = mdb_cursor_get(c, &k, &v, MDB_NEXT);
    }
    if (grc != MDB_SUCCESS && grc != MDB_NOTFOUND) rc = grc;
    return false;
}

enum class Nav { First, Last, Next, Prev };

int KeyNav(DB_TASK* task, int32_t key, int16_t dbn, Nav nav) {
    KeyContext kc;
    int status = FindKeyContext(task, key, dbn, kc);
    if (status != S_OKAY) return status;
    TaskDb& d = *kc.d;
    KeyPos& kp = d.keys[key];
    MDB_cursor* c;
    FileHandle* file;
    if ((status = OpenWalk(task, d, kc.fileIndex, &Store::KeyDbi, key, [] {}, c, file)) != S_OKAY) return status;
    if (!c) {
        kp.valid = false;
        EndCall(d);
        return S_NOTFOUND;
    }
    FileHandle& fh = *file;
    if (nav == Nav::Next && !kp.valid) nav = Nav::First;
    if (nav == Nav::Prev && !kp.valid) nav = Nav::Last;
    bool cached = kp.valid && kp.on && kp.serial == fh.serial;
    MDB_val k, v;
    int rc = MDB_SUCCESS;
    switch (nav) {
        case Nav::First: rc = mdb_cursor_get(c, &k, &v, MDB_FIRST); break;
        case Nav::Last: rc = mdb_cursor_get(c, &k, &v, MDB_LAST); break;
        case Nav::Next:
            if (cached) {
                rc = mdb_cursor_get(c, &k, &v, MDB_NEXT);
            } else {
                k = Val(kp.point);
                rc = mdb_cursor_get(c, &k, &v, MDB_SET_RANGE);
                if (rc == MDB_SUCCESS && kp.on && k.mv_size == kp.point.size() &&
                    std::memcmp(k.mv_data, kp.point.data(), k.mv_size) == 0)
                    rc = mdb_cursor_get(c, &k, &v, MDB_NEXT);
            }
            break;
        case Nav::Prev:
            if (cached) {
                rc = mdb_cursor_get(c, &k, &v, MDB_PREV);
            } else {
                k = Val(kp.point);
                rc = mdb_cursor_get(c, &k, &v, MDB_SET_RANGE);
                if (rc == MDB_SUCCESS)
                    rc = mdb_cursor_get(c, &k, &v, MDB_PREV);
                else if (rc == MDB_NOTFOUND)
                    rc = mdb_cursor_get(c, &k, &v, MDB_LAST);
            }
            break;
    }
    if (rc == MDB_NOTFOUND) {
        kp.valid = false;  // the next walk starts from the first (or last) entry
        EndCall(d);
        return S_NOTFOUND;
    }
    if (rc != MDB_SUCCESS) return Report(task, Store::StatusOf(rc), mdb_strerror(rc));
    kp.point.assign(static_cast<const char*>(k.mv_data), k.mv_size);
    kp.valid = kp.on = true;
    kp.serial = fh.serial;
    d.curType = kc.key->recordType;
    d.curId = ReadRecordId(kp.point.data() + kp.point.size() - 8);
    EndCall(d);
    return S_OKAY;
}

struct RecordContext {
    TaskDb* d = nullptr;
    const RecordDef* rec = nullptr;
    int fileIndex = -1;
};

int FindRecordContext(DB_TASK* task, int32_t type, int16_t dbn, RecordContext& rc, bool current) {
    int status;
    rc.d = GetDb(task, dbn, status);
    if (!rc.d) return status;
    if (current) {
        if (rc.d->curType == 0) return Report(task, S_NOCR);
        type = rc.d->curType;
    }
    const Dictionary& dict = rc.d->db->Dict();
    rc.rec = dict.FindRecord(type);
    if (!rc.rec) return Report(task, S_INVREC, std::to_string(type));
    rc.fileIndex = dict.FileIndex(rc.rec->dataFile);
    return S_OKAY;
}

// Ends a step of the storage-order walk of type: on the record the cursor
// answered (rc, its key k), or off the walk when there is none.
int ScanLanded(DB_TASK* task, TaskDb& d, const FileHandle& fh, int32_t type, int rc, const MDB_val& k) {
    if (rc == MDB_NOTFOUND) {
        d.scanType = 0;
        EndCall(d);
        return S_NOTFOUND;
    }
    if (rc != MDB_SUCCESS) return Report(task, Store::StatusOf(rc), mdb_strerror(rc));
    d.scanType = d.curType = type;
    d.scanId = d.curId = ReadRecordId(k.mv_data);
    d.scanSerial = fh.serial;
    EndCall(d);
    return S_OKAY;
}

// Copies a stored record into a zero-filled buffer of the record's size.
void Load(const MDB_val& v, const RecordDef& rec, std::vector<uint8_t>& out) {
    out.assign(rec.size, 0);
    std::memcpy(out.data(), v.mv_data, std::min<size_t>(v.mv_size, rec.size));
}

// The current record as a rewrite or a delete finds it: read inside the
// file's write transaction, under the implicit lock of its type.
struct CurrentRecord {
    MDB_txn* txn = nullptr;
    Store* store = nullptr;
    std::string idb;           // the record id's key bytes
    std::vector<uint8_t> old;  // the stored bytes
};

// S_OKAY with `cur` filled, or the call's final answer when the lock is
// refused, the record is gone or the read failed.
int LoadCurrent(DB_TASK* task, const RecordContext& rcx, ImplicitLocks& locks, CurrentRecord& cur) {
    TaskDb& d = *rcx.d;
    int status = locks.Need(d.curType);
    if (status != S_OKAY) return status;
    if ((status = WriteTxn(d, rcx.fileIndex, cur.txn, cur.store)) != S_OKAY) return status;
    cur.idb = IdBytes(d.curId);
    MDB_val k = Val(cur.idb), v;
    int rc = mdb_get(cur.txn, cur.store->RecordDbi(d.curType), &k, &v);
    if (rc == MDB_NOTFOUND) return FinishWrite(d, rcx.fileIndex, Report(task, S_NOCR, "current record is gone"));
    if (rc) return FailWrite(d, rcx.fileIndex, rc);
    Load(v, *rcx.rec, cur.old);
    return S_OKAY;
}

}  // namespace

int d_keyfind(int32_t key, const void* value, DB_TASK* task, int16_t dbn) {
    KeyContext kc;
    int status = FindKeyContext(task, key, dbn, kc);
    if (status != S_OKAY) return status;
    if (!value) return Report(task, S_INVPARAM, "key value");
    TaskDb& d = *kc.d;
    KeyPos& kp = d.keys[key];
    std::string enc;
    EncodeKeyValue(*kc.key, value, enc);
    size_t encSize = enc.size();
    enc += IdBytes(0);  // record ids start at 1: this sorts before every equal entry
    MDB_cursor* c;
    FileHandle* file;
    Store* store;
    auto unpositioned = [&] {
        kp.valid = true;
        kp.on = false;
        kp.point = enc;
    };
    if ((status = OpenWalk(task, d, kc.fileIndex, &Store::KeyDbi, key, unpositioned, c, file, &store)) != S_OKAY)
        return status;
    FileHandle& fh = *file;
    MDB_val k = Val(enc), v;
    // In the task's writer, a value above every entry it knows of (a load
    // in rising order asking before each add) is not there.
    if (!c || (fh.wtxn && store->NothingFrom(fh.wtxn, fh.entryCursors, store->KeyDbi(key), k, false))) {
        EndCall(d);
        return S_NOMATCH;
    }
    int rc = mdb_cursor_get(c, &k, &v, MDB_SET_RANGE);
    if (rc != MDB_SUCCESS && rc != MDB_NOTFOUND) return Report(task, Store::StatusOf(rc), mdb_strerror(rc));
    if (rc == MDB_SUCCESS && k.mv_size == encSize + 8 && std::memcmp(k.mv_data, enc.data(), encSize) == 0) {
        kp.point.assign(static_cast<const char*>(k.mv_data), k.mv_size);
        kp.on = true;
        kp.serial = fh.serial;
        d.curType = kc.key->recordType;
        d.curId = ReadRecordId(kp.point.data() + encSize);
        EndCall(d);
        return S_OKAY;
    }
    EndCall(d);
    return S_NOMATCH;
}

int d_keyfrst(int32_t key, DB_TASK* task, int16_t dbn) { return KeyNav(task, key, dbn, Nav::First); }
int d_keylast(int32_t key, DB_TASK* task, int16_t dbn) { return KeyNav(task, key, dbn, Nav::Last); }
int d_keynext(int32_t key, DB_TASK* task, int16_t dbn) { return KeyNav(task, key, dbn, Nav::Next); }
int d_keyprev(int32_t key, DB_TASK* task, int16_t dbn) { return KeyNav(task, key, dbn, Nav::Prev); }

int d_recfrst(int32_t record, DB_TASK* task, int16_t dbn) {
    RecordContext rcx;
    int status = FindRecordContext(task, record, dbn, rcx, false);
    if (status != S_OKAY) return status;
    TaskDb& d = *rcx.d;
    MDB_cursor* c;
    FileHandle* fh;
    status = OpenWalk(task, d, rcx.fileIndex, &Store::RecordDbi, record, [&] { d.scanType = 0; }, c, fh);
    if (status != S_OKAY) return status;
    if (!c) {
        EndCall(d);
        return S_NOTFOUND;
    }
    MDB_val k, v;
    return ScanLanded(task, d, *fh, record, mdb_cursor_get(c, &k, &v, MDB_FIRST), k);
}

int d_recnext(DB_TASK* task, int16_t dbn) {
    int status;
    TaskDb* dp = GetDb(task, dbn, status);
    if (!dp) return status;
    TaskDb& d = *dp;
    bool fromScan = d.scanType != 0;
    if (!fromScan && d.curType == 0) return Report(task, S_NOCR);
    int32_t type = fromScan ? d.scanType : d.curType;
    uint64_t after = fromScan ? d.scanId : d.curId;
    const Dictionary& dict = d.db->Dict();
    int fi = dict.FileIndex(dict.FindRecord(type)->dataFile);
    MDB_cursor* c;
    FileHandle* file;
    if ((status = OpenWalk(task, d, fi, &Store::RecordDbi, type, [] {}, c, file)) != S_OKAY) return status;
    if (!c) {
        d.scanType = 0;
        EndCall(d);
        return S_NOTFOUND;
    }
    FileHandle& fh = *file;
    MDB_val k, v;
    int rc;
    if (fromScan && d.scanSerial == fh.serial) {
        rc = mdb_cursor_get(c, &k, &v, MDB_NEXT);
    } else {
        std::string from = IdBytes(after + 1);
        k = Val(from);
        rc = mdb_cursor_get(c, &k, &v, MDB_SET_RANGE);
    }
    return ScanLanded(task, d, fh, type, rc, k);
}

int d_recread(void* buffer, DB_TASK* task, int16_t dbn) {
    RecordContext rcx;
    int status = FindRecordContext(task, 0, dbn, rcx, true);
    if (status != S_OKAY) return status;
    if (!buffer) return Report(task, S_INVPARAM, "buffer");
    TaskDb& d = *rcx.d;
    MDB_txn* txn;
    Store* store;
    if ((status = ReadTxn(d, rcx.fileIndex, txn, store)) != S_OKAY) return status;
    if (!txn) {
        EndCall(d);
        return S_NOTFOUND;
    }
    std::string id = IdBytes(d.curId);
    MDB_val k = Val(id), v;
    int rc = mdb_get(txn, store->RecordDbi(d.curType), &k, &v);
    if (rc == MDB_SUCCESS) {
        size_t n = std::min<size_t>(v.mv_size, rcx.rec->size);
        std::memcpy(buffer, v.mv_data, n);
        if (n < rcx.rec->size) std::memset(static_cast<char*>(buffer) + n, 0, rcx.rec->size - n);
    }
    EndCall(d);
    if (rc == MDB_NOTFOUND) return S_NOTFOUND;  // deleted meanwhile by another task
    if (rc != MDB_SUCCESS) return Report(task, Store::StatusOf(rc), mdb_strerror(rc));
    return S_OKAY;
}

uint64_t d_datastamp(int32_t record, DB_TASK* task, int16_t dbn) {
    // Asked before reads that report their own failures: it reports none.
    if (!task || dbn < 0 || static_cast<size_t>(dbn) >= task->dbs.size() || !task->dbs[dbn]) return 0;
    TaskDb& d = *task->dbs[dbn];
    const Dictionary& dict = d.db->Dict();
    const RecordDef* rec = dict.FindRecord(record);
    if (!rec) return 0;
    const int fileIndex = dict.FileIndex(rec->dataFile);
    // This task's own writes are not committed: nothing read now is kept.
    if (fileIndex < 0 || d.files[static_cast<size_t>(fileIndex)].wtxn) return 0;
    int status = S_OKAY;
    std::string error;
    Store* store = d.db->StoreOf(fileIndex, false, status, error);
    return store ? store->Generation().load(std::memory_order_acquire) : 0;
}

int d_fillnew(int32_t record, const void* data, DB_TASK* task, int16_t dbn) {
    RecordContext rcx;
    int status = FindRecordContext(task, record, dbn, rcx, false);
    if (status != S_OKAY) return status;
    if (!data) return Report(task, S_INVPARAM, "record");
    TaskDb& d = *rcx.d;
    ImplicitLocks locks(d);
    if ((status = locks.Need(record)) != S_OKAY) return status;
    MDB_txn* txn;
    Store* store;
    if ((status = WriteTxn(d, rcx.fileIndex, txn, store)) != S_OKAY) return status;
    FileHandle& fh = d.files[rcx.fileIndex];
    const auto& keys = store->KeysOf(record);
    std::vector<std::string>& encs = fh.keyScratch;
    encs.resize(keys.size());
    int rc = MDB_SUCCESS;
    for (size_t i = 0; i < keys.size(); ++i) {
        encs[i].clear();
        encs[i].reserve(keys[i]->encodedSize + 8);  // the record id follows
        EncodeKeyFromRecord(*keys[i], data, encs[i]);
        if (keys[i]->unique && ValueTaken(fh, *store, txn, store->KeyDbi(keys[i]->number), encs[i], 0, rc))
            return FinishWrite(d, rcx.fileIndex, S_DUPLICATE);  // nothing was written
        if (rc) return FailWrite(d, rcx.fileIndex, rc);
    }
    uint64_t id = 0;
    std::string* log = WriteLog(d, rcx.fileIndex);
    if ((rc = store->NextRecordId(txn, record, id, fh.NextId(record)))) return FailWrite(d, rcx.fileIndex, rc);
    std::string idb = IdBytes(id);
    for (std::string& enc : encs) enc += idb;
    MDB_val v{rcx.rec->size, const_cast<void*>(data)};
    if ((rc = store->PutNew(txn, log, fh.entryCursors, record, Val(idb), v, encs))) return FailWrite(d, rcx.fileIndex, rc);
    d.curType = record;
    d.curId = id;
    return FinishWrite(d, rcx.fileIndex, S_OKAY);
}

int d_recwrite(const void* data, DB_TASK* task, int16_t dbn) {
    RecordContext rcx;
    int status = FindRecordContext(task, 0, dbn, rcx, true);
    if (status != S_OKAY) return status;
    if (!data) return Report(task, S_INVPARAM, "record");
    TaskDb& d = *rcx.d;
    const int32_t type = d.curType;
    ImplicitLocks locks(d);
    CurrentRecord cur;
    if ((status = LoadCurrent(task, rcx, locks, cur)) != S_OKAY) return status;
    FileHandle& fh = d.files[rcx.fileIndex];
    MDB_val k = Val(cur.idb);
    int rc = MDB_SUCCESS;
    const auto& keys = cur.store->KeysOf(type);
    std::vector<std::string>& oldEnc = fh.keyScratch;
    std::vector<std::string>& newEnc = fh.newKeyScratch;
    oldEnc.resize(keys.size());
    newEnc.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        oldEnc[i].clear();
        newEnc[i].clear();
        EncodeKeyFromRecord(*keys[i], cur.old.data(), oldEnc[i]);
        EncodeKeyFromRecord(*keys[i], data, newEnc[i]);
        if (oldEnc[i] != newEnc[i] && keys[i]->unique &&
            ValueTaken(fh, *cur.store, cur.txn, cur.store->KeyDbi(keys[i]->number), newEnc[i], d.curId, rc))
            return FinishWrite(d, rcx.fileIndex, S_DUPLICATE);
        if (rc) return FailWrite(d, rcx.fileIndex, rc);
    }
    MDB_val empty{0, nullptr};
    std::string* log = WriteLog(d, rcx.fileIndex);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (oldEnc[i] == newEnc[i]) continue;
        oldEnc[i] += cur.idb;
        newEnc[i] += cur.idb;
        const int32_t kn = keys[i]->number;
        rc = cur.store->Del(cur.txn, log, 'k', kn, Val(oldEnc[i]));
        if (rc == MDB_SUCCESS || rc == MDB_NOTFOUND) rc = cur.store->Put(cur.txn, log, 'k', kn, Val(newEnc[i]), empty);
        if (rc) return FailWrite(d, rcx.fileIndex, rc);
        // This task's walk on the key goes on from the rewritten record.
        auto kp = d.keys.find(keys[i]->number);
        if (kp != d.keys.end() && kp->second.valid && kp->second.on && kp->second.point == oldEnc[i])
            kp->second.point = newEnc[i];
    }
    MDB_val nv{rcx.rec->size, const_cast<void*>(data)};
    if ((rc = cur.store->Put(cur.txn, log, 'r', type, k, nv))) return FailWrite(d, rcx.fileIndex, rc);
    return FinishWrite(d, rcx.fileIndex, S_OKAY);
}

int d_delete(DB_TASK* task, int16_t dbn) {
    RecordContext rcx;
    int status = FindRecordContext(task, 0, dbn, rcx, true);
    if (status != S_OKAY) return status;
    TaskDb& d = *rcx.d;
    const int32_t type = d.curType;
    ImplicitLocks locks(d);
    CurrentRecord cur;
    if ((status = LoadCurrent(task, rcx, locks, cur)) != S_OKAY) return status;
    MDB_val k = Val(cur.idb);
    int rc;
    std::string* log = WriteLog(d, rcx.fileIndex);
    for (const KeyDef* key : cur.store->KeysOf(type)) {
        std::string enc;
        EncodeKeyFromRecord(*key, cur.old.data(), enc);
        enc += cur.idb;
        rc = cur.store->Del(cur.txn, log, 'k', key->number, Val(enc));
        if (rc && rc != MDB_NOTFOUND) return FailWrite(d, rcx.fileIndex, rc);
    }
    if ((rc = cur.store->Del(cur.txn, log, 'r', type, k))) return FailWrite(d, rcx.fileIndex, rc);
    d.curType = 0;  // positions on keys and in storage order stay, so a walk goes on
    return FinishWrite(d, rcx.fileIndex, S_OKAY);
}
