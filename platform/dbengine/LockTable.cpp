#include "platform/dbengine/LockTable.h"

#include <algorithm>
#include <chrono>

namespace platform::dbengine {

LockTable::LockTable(const Dictionary& dict) : files_(dict.Files().size()) {
    for (const auto& r : dict.Records()) {
        TypeState t;
        t.file = dict.FileIndex(r.dataFile);
        types_[r.type] = t;
        typesOfFile_[t.file].push_back(r.type);
    }
}

bool LockTable::Grantable(const void* owner, const TypeState& t, char mode) const {
    if (t.writer && t.writer != owner) return false;
    if (mode == 'r') return true;
    for (const void* r : t.readers)
        if (r != owner) return false;
    const FileState& f = files_[t.file];
    return f.writer == nullptr || f.writer == owner;
}

void LockTable::Grant(const void* owner, TypeState& t, char mode) {
    if (mode == 'r') {
        if (t.writer != owner && std::find(t.readers.begin(), t.readers.end(), owner) == t.readers.end())
            t.readers.push_back(owner);
        return;
    }
    if (t.writer == owner) return;
    t.readers.erase(std::remove(t.readers.begin(), t.readers.end(), owner), t.readers.end());
    t.writer = owner;
    FileState& f = files_[t.file];
    f.writer = owner;
    ++f.count;
}

void LockTable::Drop(const void* owner, TypeState& t) {
    t.readers.erase(std::remove(t.readers.begin(), t.readers.end(), owner), t.readers.end());
    if (t.writer == owner) {
        t.writer = nullptr;
        FileState& f = files_[t.file];
        if (--f.count == 0) f.writer = nullptr;
    }
}

bool LockTable::Acquire(const void* owner, int32_t type, char mode, int waitMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = types_.find(type);
    if (it == types_.end()) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    while (!Grantable(owner, it->second, mode)) {
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && !Grantable(owner, it->second, mode))
            return false;
    }
    Grant(owner, it->second, mode);
    return true;
}

void LockTable::Release(const void* owner, int32_t type) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = types_.find(type);
    if (it == types_.end()) return;
    Drop(owner, it->second);
    changed_.notify_all();
}

void LockTable::Downgrade(const void* owner, int32_t type) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = types_.find(type);
    if (it == types_.end() || it->second.writer != owner) return;
    Drop(owner, it->second);
    it->second.readers.push_back(owner);
    changed_.notify_all();
}

bool LockTable::AcquireFile(const void* owner, int fileIndex, int waitMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto& types = typesOfFile_[fileIndex];
    auto all = [&] {
        for (int32_t t : types)
            if (!Grantable(owner, types_[t], 'w')) return false;
        return true;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    while (!all()) {
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && !all()) return false;
    }
    for (int32_t t : types) Grant(owner, types_[t], 'w');
    return true;
}

void LockTable::ReleaseFile(const void* owner, int fileIndex) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int32_t t : typesOfFile_[fileIndex]) Drop(owner, types_[t]);
    changed_.notify_all();
}

}  // namespace platform::dbengine
