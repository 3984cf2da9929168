#include "platform/registry/FileRegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/sys/SysFolders.h"

namespace platform {
namespace {

bool ReadWhole(const std::string& path, std::string& out, bool& missing) {
    missing = false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t r = read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            close(fd);
            return false;
        }
        if (r == 0) break;
        out.append(buf, static_cast<size_t>(r));
    }
    close(fd);
    return true;
}

bool WriteAllFd(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t w = write(fd, data.data() + off, data.size() - off);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        off += static_cast<size_t>(w);
    }
    return true;
}

// Holds the lock of the side file for one call.
class ProcessLock {
public:
    explicit ProcessLock(const std::string& path) {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) return;
        int r;
        do {
            r = flock(fd_, LOCK_EX);
        } while (r != 0 && errno == EINTR);
        if (r != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~ProcessLock() {
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

FileRegistryStore::FileRegistryStore(std::string folder, std::string baseName, Reporter reporter)
    : folder_(std::move(folder)), baseName_(std::move(baseName)), reporter_(std::move(reporter)) {}

bool FileRegistryStore::Load() {
    std::string path = FilePath();
    // The file is read whole every time: it is small, and comparing its bytes
    // notices a change by another process however close in time it came.
    std::string text;
    bool missing = false;
    if (!ReadWhole(path, text, missing)) {
        if (!missing) return false;
        root_ = RegKey{};
        text_.clear();
        loaded_ = true;
        return true;
    }
    if (loaded_ && text == text_) return true;
    RegKey fresh;
    std::string why;
    if (!ParseRegistryText(text, fresh, why)) {
        // Keep the damaged file for a person to look at, and start empty.
        std::string aside = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        int n = 0;
        while (access(aside.c_str(), F_OK) == 0) aside += "." + std::to_string(++n);
        if (rename(path.c_str(), aside.c_str()) != 0) return false;
        if (reporter_) reporter_("registry file " + path + " is damaged (" + why + "); kept as " + aside);
        root_ = RegKey{};
        text_.clear();
        loaded_ = true;
        return true;
    }
    root_ = std::move(fresh);
    text_ = std::move(text);
    loaded_ = true;
    return true;
}

bool FileRegistryStore::Save() {
    std::string path = FilePath();
    std::string tmp = path + ".tmp";
    std::string text = FormatRegistryText(root_);
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool ok = WriteAllFd(fd, text) && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        loaded_ = false;  // read the file again next time: the tree holds a change that was not kept
        return false;
    }
    int dfd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);  // the rename itself reaches the disk
        close(dfd);
    }
    text_ = std::move(text);
    return true;
}

LONG FileRegistryStore::Transact(const std::function<LONG(RegKey& root, bool& changed)>& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!MakeNativeFolders(folder_, 0700)) return ERROR_CANTOPEN;
    ProcessLock plock(folder_ + "/" + baseName_ + ".lock");
    if (!plock.ok()) return ERROR_CANTOPEN;
    if (!Load()) return ERROR_CANTREAD;
    bool changed = false;
    LONG r = fn(root_, changed);
    if (changed && !Save()) return ERROR_CANTWRITE;
    return r;
}

RegKey* FileRegistryStore::Find(RegKey& root, const std::string& path, LONG& err) {
    std::vector<std::string> parts;
    if (!SplitKeyPath(path, parts)) {
        err = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    RegKey* k = &root;
    for (const auto& p : parts) {
        k = k->Child(p);
        if (!k) {
            err = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
    }
    err = ERROR_SUCCESS;
    return k;
}

LONG FileRegistryStore::CreateKey(const std::string& path, bool& created) {
    created = false;
    std::vector<std::string> parts;
    if (!SplitKeyPath(path, parts)) return ERROR_INVALID_PARAMETER;
    return Transact([&](RegKey& root, bool& changed) {
        RegKey* k = &root;
        for (const auto& p : parts) {
            RegKey* c = k->Child(p);
            if (!c) {
                c = k->AddChild(p);
                created = changed = true;
            }
            k = c;
        }
        return ERROR_SUCCESS;
    });
}

bool FileRegistryStore::KeyExists(const std::string& path) {
    return Transact([&](RegKey& root, bool&) {
               LONG err;
               Find(root, path, err);
               return err;
           }) == ERROR_SUCCESS;
}

LONG FileRegistryStore::SetValue(const std::string& path, const RegValue& value) {
    if (value.name.size() > kRegMaxValueName) return ERROR_INVALID_PARAMETER;
    return Transact([&](RegKey& root, bool& changed) {
        LONG err;
        RegKey* k = Find(root, path, err);
        if (!k) return err == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
        RegValue* v = k->Value(value.name);
        if (v) {
            if (v->type == value.type && v->data == value.data) return ERROR_SUCCESS;
            v->type = value.type;
            v->data = value.data;
        } else {
            k->values.push_back(value);
        }
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG FileRegistryStore::GetValue(const std::string& path, const std::string& name, RegValue& out) {
    return Transact([&](RegKey& root, bool&) {
        LONG err;
        RegKey* k = Find(root, path, err);
        if (!k) return err == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
        const RegValue* v = k->Value(name);
        if (!v) return ERROR_FILE_NOT_FOUND;
        out = *v;
        return ERROR_SUCCESS;
    });
}

LONG FileRegistryStore::DeleteValue(const std::string& path, const std::string& name) {
    return Transact([&](RegKey& root, bool& changed) {
        LONG err;
        RegKey* k = Find(root, path, err);
        if (!k) return err == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
        for (auto it = k->values.begin(); it != k->values.end(); ++it) {
            if (NamesEqual(it->name, name)) {
                k->values.erase(it);
                changed = true;
                return ERROR_SUCCESS;
            }
        }
        return ERROR_FILE_NOT_FOUND;
    });
}

LONG FileRegistryStore::DeleteKey(const std::string& path) {
    std::vector<std::string> parts;
    if (!SplitKeyPath(path, parts)) return ERROR_INVALID_PARAMETER;
    if (parts.empty()) return ERROR_ACCESS_DENIED;
    return Transact([&](RegKey& root, bool& changed) {
        RegKey* parent = &root;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            parent = parent->Child(parts[i]);
            if (!parent) return ERROR_FILE_NOT_FOUND;
        }
        if (!parent->RemoveChild(parts.back())) return ERROR_FILE_NOT_FOUND;
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG FileRegistryStore::EnumKey(const std::string& path, DWORD index, std::string& name) {
    return Transact([&](RegKey& root, bool&) {
        LONG err;
        RegKey* k = Find(root, path, err);
        if (!k) return err == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
        if (index >= k->children.size()) return ERROR_NO_MORE_ITEMS;
        name = k->children[index]->name;
        return ERROR_SUCCESS;
    });
}

LONG FileRegistryStore::EnumValue(const std::string& path, DWORD index, RegValue& out) {
    return Transact([&](RegKey& root, bool&) {
        LONG err;
        RegKey* k = Find(root, path, err);
        if (!k) return err == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
        if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
        out = k->values[index];
        return ERROR_SUCCESS;
    });
}

std::unique_ptr<RegKey> FileRegistryStore::Snapshot(const std::string& path) {
    std::unique_ptr<RegKey> copy;
    Transact([&](RegKey& root, bool&) {
        LONG err;
        RegKey* k = Find(root, path, err);
        if (k) copy = k->Clone();
        return err;
    });
    return copy;
}

LONG FileRegistryStore::MergeInto(const std::string& path, const RegKey& from) {
    return Transact([&](RegKey& root, bool& changed) {
        LONG err;
        RegKey* k = Find(root, path, err);
        if (!k) return err == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
        k->Merge(from);
        changed = true;
        return ERROR_SUCCESS;
    });
}

namespace {

// Copies through the plain interface when the destination is another kind of store.
LONG CopyGeneric(const RegKey& from, RegistryStore& dest, const std::string& toPath) {
    for (const auto& v : from.values) {
        LONG r = dest.SetValue(toPath, v);
        if (r != ERROR_SUCCESS) return r;
    }
    for (const auto& c : from.children) {
        std::string child = toPath.empty() ? c->name : toPath + "\\" + c->name;
        bool created = false;
        LONG r = dest.CreateKey(child, created);
        if (r == ERROR_SUCCESS) r = CopyGeneric(*c, dest, child);
        if (r != ERROR_SUCCESS) return r;
    }
    return ERROR_SUCCESS;
}

}  // namespace

LONG FileRegistryStore::CopyTree(const std::string& fromPath, RegistryStore& dest, const std::string& toPath) {
    // Taken whole first, so copying a key into its own subtree ends.
    std::unique_ptr<RegKey> snap = Snapshot(fromPath);
    if (!snap) return ERROR_FILE_NOT_FOUND;
    if (auto* fileDest = dynamic_cast<FileRegistryStore*>(&dest)) return fileDest->MergeInto(toPath, *snap);
    return CopyGeneric(*snap, dest, toPath);
}

}  // namespace platform
