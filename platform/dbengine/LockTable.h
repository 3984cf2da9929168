// Record-type locks of one open database, shared by every task in the
// process: shared "r" and exclusive "w" per record type. An exclusive lock
// also makes its holder the only writer of the type's data file, so no task
// ever waits on the store's own writer lock, which cannot be bounded.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/dbengine/Dictionary.h"

namespace platform::dbengine {

class LockTable {
public:
    explicit LockTable(const Dictionary& dict);

    // Blocks until granted (true) or waitMs pass (false). mode is 'r' or 'w';
    // 'w' upgrades a shared lock the owner alone holds.
    bool Acquire(const void* owner, int32_t type, char mode, int waitMs);
    // Drops whatever the owner holds on the type.
    void Release(const void* owner, int32_t type);
    // Turns the owner's exclusive lock back into a shared one.
    void Downgrade(const void* owner, int32_t type);
    // Exclusive access to a whole data file for someone outside the tasks
    // (the file hook): waits like Acquire for every type stored in it.
    bool AcquireFile(const void* owner, int fileIndex, int waitMs);
    void ReleaseFile(const void* owner, int fileIndex);

private:
    struct TypeState {
        std::vector<const void*> readers;
        const void* writer = nullptr;
        int file = -1;
    };
    struct FileState {
        const void* writer = nullptr;
        int count = 0;  // exclusive type locks the writer holds in the file
    };
    bool Grantable(const void* owner, const TypeState& t, char mode) const;
    void Grant(const void* owner, TypeState& t, char mode);
    void Drop(const void* owner, TypeState& t);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<int32_t, TypeState> types_;
    std::vector<FileState> files_;
    std::unordered_map<int, std::vector<int32_t>> typesOfFile_;
};

}  // namespace platform::dbengine
