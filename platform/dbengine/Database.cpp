#include "platform/dbengine/Database.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/MetaPage.h"

namespace platform::dbengine {
namespace {

// Recursive: a database is destroyed under it, also when the last reference
// goes inside a registry call. So a store is never opened a second time in
// the process while its old environment is still being closed.
std::recursive_mutex& RegistryMutex() {
    static std::recursive_mutex m;
    return m;
}
using Guard = std::lock_guard<std::recursive_mutex>;
// Each database open in some task.
std::map<std::string, std::shared_ptr<Database>>& Held() {
    static std::map<std::string, std::shared_ptr<Database>> h;
    return h;
}
// Databases no task holds but someone (the file hook) still uses: a new open
// takes them up again rather than opening their stores twice.
std::map<std::string, std::weak_ptr<Database>>& Alive() {
    static std::map<std::string, std::weak_ptr<Database>> a;
    return a;
}

// A checkpoint is also due once a store has taken this many pages beyond
// its base's last page, or its commits have freed this many since the base
// was taken. None of the base's pages is free meanwhile, so each unsynced
// commit takes other pages: those earlier windows freed, then new ones at
// the file's end; the pages a window frees serve the next. Ending a window
// once it has freed as many pages as the last keeps the windows alike, so
// the file stays near its data (ended by growth alone, each window would
// have to grow the file by the bound before it ends, and would be longer
// than the last); it also bounds the checkpoint's flush.
constexpr uint64_t kCheckpointBytes = uint64_t(8) << 20;
constexpr uint64_t kCheckpointPages = 2048;

// The base of a data file in the journal: the first one its entries carry
// (every later record on the store was made on it).
const CommitJournal::Entry* BaseOf(const std::vector<CommitJournal::Record>& records, const std::string& file) {
    for (const auto& rec : records)
        for (const auto& e : rec.entries)
            if (!e.base.empty() && strcasecmp(e.file.c_str(), file.c_str()) == 0) return &e;
    return nullptr;
}

std::string Canonical(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) return buf;
    return path;
}

}  // namespace

std::shared_ptr<Database> Database::Open(const std::string& folder, const std::string& name, int& status,
                                         std::string& error) {
    std::string canon = Canonical(folder);
    Guard lock(RegistryMutex());
    auto held = Held().find(canon);
    if (held != Held().end()) {
        ++held->second->refs_;
        status = S_OKAY;
        return held->second;
    }
    auto alive = Alive().find(canon);
    if (alive != Alive().end()) {
        if (auto old = alive->second.lock()) {
            old->refs_ = 1;
            Held()[canon] = old;
            status = S_OKAY;
            return old;
        }
    }
    std::string dbdName = FindEntryNoCase(canon, name + ".dbd");
    std::shared_ptr<Database> db(new Database(), [](Database* p) {
        Guard destroying(RegistryMutex());
        auto it = Alive().find(p->folder_);
        if (it != Alive().end() && it->second.expired()) Alive().erase(it);
        delete p;
    });
    db->folder_ = canon;
    // One process writes a database at a time: LMDB's own writer lock would
    // leave a second one waiting without a bound.
    db->folderFd_ = ::open(canon.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (db->folderFd_ < 0) {
        error = canon + ": " + std::strerror(errno);
        status = S_NODB;
        return nullptr;
    }
    if (::flock(db->folderFd_, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "the database " + name + " is open in another process"
                                     : canon + ": " + std::strerror(errno);
        status = errno == EWOULDBLOCK ? S_DBINUSE : S_IOERR;
        return nullptr;
    }
    db->journal_ = std::make_unique<CommitJournal>(canon + "/" + name + ".journal", db->folderFd_);
    if (dbdName.empty() || !Dictionary::ReadFile(canon + "/" + dbdName, db->dict_, error)) {
        if (dbdName.empty()) error = "no dictionary " + name + ".dbd in " + canon;
        status = S_NODB;
        return nullptr;
    }
    // Read before any store opens: a store the journal holds a base of is
    // rolled back to it first (the journal then repeats every later
    // transaction on it), since a power loss may have left any part of its
    // unsynced commits on the disk.
    auto records = CommitJournal::ReadAll(db->journal_->Path());
    size_t n = db->dict_.Files().size();
    db->locks_ = std::make_unique<LockTable>(db->dict_);
    db->stores_.resize(n);
    db->storePtr_ = std::make_unique<std::atomic<Store*>[]>(n);
    for (size_t i = 0; i < n; ++i) {
        db->storePtr_[i].store(nullptr);
        const FileDef& f = db->dict_.Files()[i];
        if (f.isKey) continue;
        std::string entry = FindEntryNoCase(canon, f.name);
        if (entry.empty()) continue;  // missing data files read as empty
        std::string path = canon + "/" + entry;
        bool restored = false;
        if (const CommitJournal::Entry* base = BaseOf(records, f.name)) {
            metapage::Restored r = metapage::Restore(path, base->base, base->baseRootSum, error);
            if (r == metapage::Restored::kFailed) {
                status = S_IOERR;
                return nullptr;
            }
            restored = r == metapage::Restored::kDone;
        }
        db->stores_[i] = Store::Open(canon, path, db->dict_, f, false, status, error, restored);
        if (!db->stores_[i]) return nullptr;
        db->storePtr_[i].store(db->stores_[i].get());
    }
    if ((status = db->Recover(records, error)) != S_OKAY) return nullptr;
    db->opened_ = true;
    db->refs_ = 1;
    Held()[canon] = db;
    Alive()[canon] = db;
    status = S_OKAY;
    return db;
}

Database::~Database() {
    // A database whose open failed keeps its journal for the next one.
    if (journal_ && opened_) Checkpoint();
    if (folderFd_ >= 0) ::close(folderFd_);
}

int Database::Recover(const std::vector<CommitJournal::Record>& records, std::string& error) {
    const auto& files = dict_.Files();
    for (size_t i = 0; i < files.size(); ++i) {
        Store* s = storePtr_[i].load();
        if (!s) continue;
        MDB_txn* txn = nullptr;
        uint64_t seq = 0;
        if (mdb_txn_begin(s->Env(), nullptr, MDB_RDONLY, &txn) == MDB_SUCCESS) {
            s->ReadCommitSeq(txn, seq);
            mdb_txn_abort(txn);
        }
        commitSeq_ = std::max(commitSeq_, seq);
    }
    for (const auto& rec : records) {
        commitSeq_ = std::max(commitSeq_, rec.seq);
        for (const auto& e : rec.entries) {
            int fi = -1;
            for (size_t i = 0; i < files.size(); ++i)
                if (!files[i].isKey && strcasecmp(files[i].name.c_str(), e.file.c_str()) == 0) fi = static_cast<int>(i);
            if (fi < 0) continue;
            int status = S_OKAY;
            Store* s = StoreOf(fi, false, status, error);
            // A store that is gone or was replaced since is not the one the
            // writes were made on.
            if (!s || s->Identity() != e.identity) continue;
            MDB_txn* txn = nullptr;
            int rc = mdb_txn_begin(s->Env(), nullptr, 0, &txn);
            uint64_t seq = 0;
            if (rc == MDB_SUCCESS) rc = s->ReadCommitSeq(txn, seq);
            if (rc == MDB_SUCCESS && seq != e.prevSeq) {
                mdb_txn_abort(txn);  // already has it, or took other writes since
                continue;
            }
            if (rc == MDB_SUCCESS) rc = s->Apply(txn, e.log);
            if (rc == MDB_SUCCESS) rc = s->WriteCommitSeq(txn, rec.seq);
            if (rc == MDB_SUCCESS) {
                // A store rolled back to its base is synced at the checkpoint.
                rc = s->Unsynced() ? s->CommitUnsynced(txn) : mdb_txn_commit(txn);
                if (rc == MDB_SUCCESS) s->BumpGeneration();
            } else if (txn) {
                mdb_txn_abort(txn);
            }
            if (rc != MDB_SUCCESS) {
                error = s->Path() + ": completing a transaction cut short: " + mdb_strerror(rc);
                return Store::StatusOf(rc) == S_MAPFULL ? S_MAPFULL : S_IOERR;
            }
        }
    }
    if (!records.empty()) Checkpoint();
    return S_OKAY;
}

bool Database::CheckpointLocked() {
    size_t n = dict_.Files().size();
    for (size_t i = 0; i < n; ++i)
        if (Store* s = storePtr_[i].load(); s && s->Missed()) return false;
    for (size_t i = 0; i < n; ++i)
        if (Store* s = storePtr_[i].load(); s && mdb_env_sync(s->Env(), 1) != MDB_SUCCESS) return false;
    // The bases stay held until the empty journal is on the disk.
    if (!journal_->Reset()) return false;
    for (size_t i = 0; i < n; ++i)
        if (Store* s = storePtr_[i].load()) s->DropBase();
    return true;
}

bool Database::Checkpoint() {
    std::lock_guard<std::mutex> lock(commitMutex_);
    return CheckpointLocked();
}

bool Database::CheckpointDue(const std::vector<Store*>& stores) {
    if (journal_->Size() > kCheckpointBytes) return true;
    for (Store* s : stores)
        if (s->PagesSinceBase() > kCheckpointPages || s->PagesFreedSinceBase() > kCheckpointPages) return true;
    return false;
}

void Database::Close(std::shared_ptr<Database>& db) {
    if (!db) return;
    Guard lock(RegistryMutex());
    if (--db->refs_ == 0) {
        Held().erase(db->folder_);
    }
    db.reset();
}

std::shared_ptr<Database> Database::FindByStorePath(const std::string& nativePath, int& fileIndex) {
    // The file itself may not exist yet: canonicalise its folder.
    size_t slash = nativePath.find_last_of('/');
    if (slash == std::string::npos) return nullptr;
    std::string dir = Canonical(slash == 0 ? "/" : nativePath.substr(0, slash));
    std::string leaf = nativePath.substr(slash + 1);
    Guard lock(RegistryMutex());
    auto it = Held().find(dir);
    if (it == Held().end()) return nullptr;
    const auto& files = it->second->dict_.Files();
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i].isKey && strcasecmp(files[i].name.c_str(), leaf.c_str()) == 0) {
            fileIndex = static_cast<int>(i);
            return it->second;
        }
    }
    return nullptr;
}

bool Database::HoldsOpenDatabase(const std::string& nativePath) {
    std::string canon = Canonical(nativePath);
    Guard lock(RegistryMutex());
    for (const auto& [folder, db] : Held())
        if (folder == canon || (folder.size() > canon.size() && folder.compare(0, canon.size(), canon) == 0 &&
                                (canon == "/" || folder[canon.size()] == '/')))
            return true;
    return false;
}

std::string Database::StorePath(int fileIndex) const {
    Store* s = storePtr_[fileIndex].load();
    if (s) return s->Path();
    const FileDef& f = dict_.Files()[fileIndex];
    std::string entry = FindEntryNoCase(folder_, f.name);
    return folder_ + "/" + (entry.empty() ? f.name : entry);
}

Store* Database::StoreOf(int fileIndex, bool create, int& status, std::string& error) {
    status = S_OKAY;
    if (Store* s = storePtr_[fileIndex].load()) return s;
    if (!create) return nullptr;
    std::lock_guard<std::mutex> lock(storeMutex_);
    if (Store* s = storePtr_[fileIndex].load()) return s;
    const FileDef& f = dict_.Files()[fileIndex];
    std::string path = StorePath(fileIndex);
    struct stat st;
    bool existed = ::stat(path.c_str(), &st) == 0;
    auto store = Store::Open(folder_, path, dict_, f, true, status, error);
    if (!store) return nullptr;
    // The new file's name must be on the disk before a commit in it counts.
    if (!existed && ::fsync(folderFd_) != 0) {
        status = S_IOERR;
        error = folder_ + ": " + std::strerror(errno);
        return nullptr;
    }
    stores_[fileIndex] = std::move(store);
    storePtr_[fileIndex].store(stores_[fileIndex].get());
    return stores_[fileIndex].get();
}

}  // namespace platform::dbengine
