// The process-wide owner of the message buffer pools: one pool per size class
// (128, 512 and 1024 bytes), found by pool id when a buffer comes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "runtime/CMsgPoolMgr.h"

class CKXMemoryMgr {
public:
    CKXMemoryMgr();
    virtual ~CKXMemoryMgr();
    CKXMemoryMgr(const CKXMemoryMgr&) = delete;
    CKXMemoryMgr& operator=(const CKXMemoryMgr&) = delete;

    // Only the constructor adds pools: the map is read without a lock later.
    CMsgPoolMgr* AddPool(int32_t blockSize, int32_t maxCount);
    CMsgPoolMgr* FindPool(int32_t poolId) const;
    // The largest size class: no block holds a longer message.
    static constexpr size_t kLargestBlock = 1024;
    // A zeroed block of the smallest size class that holds length bytes;
    // null above kLargestBlock bytes or when the heap refuses. `filled`: the caller
    // writes the first length bytes, so only the rest is zeroed.
    MSG_POOL_NODE* GetBlock(size_t length, bool filled = false);
    // 0 for a null node; otherwise the node's pool id (the node is queued when
    // that pool exists).
    int32_t ReleaseBlock(MSG_POOL_NODE* node);

    int32_t GetSmallPoolId() const { return m_SmallPoolId; }
    int32_t GetMediumPoolId() const { return m_MediumPoolId; }
    int32_t GetLargePoolId() const { return m_LargePoolId; }

private:
    void CreatePools();
    void DeleteAllPools();

    std::map<int32_t, std::unique_ptr<CMsgPoolMgr>> m_Pools;
    // The size classes' pools, owned by m_Pools.
    CMsgPoolMgr* m_Small = nullptr;
    CMsgPoolMgr* m_Medium = nullptr;
    CMsgPoolMgr* m_Large = nullptr;
    int32_t m_SmallPoolId = 0;
    int32_t m_MediumPoolId = 0;
    int32_t m_LargePoolId = 0;
};

// The one memory manager of the process. GetMemoryManager creates it on first
// use; the session object deletes it when it is destroyed.
CKXMemoryMgr* GetMemoryManager();
CKXMemoryMgr* PeekMemoryManager();
void DeleteMemoryManager();
