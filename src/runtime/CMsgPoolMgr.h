// One pool of fixed-size message buffers. Buffers carry data between windows
// and threads inside posted messages; a released buffer waits in its pool's
// free list for the next message of its size instead of going back to the heap.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// The handle of one pooled buffer; it travels as the LPARAM of a posted
// message. The node and its block are one heap allocation.
struct MSG_POOL_NODE {
    uint8_t* buffer;       // the block: block_size bytes plus one spare zero byte
    MSG_POOL_NODE* next;   // next node of the free list, while the node is free
    int32_t pool_id;       // owning pool; kOrphanPoolId once the pool is gone
    int32_t block_size;    // 128, 512 or 1024
};
static_assert(sizeof(MSG_POOL_NODE) == 2 * sizeof(void*) + 8);

// Pool id of a node that a receiver still held when its pool was deleted: the
// receiver's release returns it straight to the heap.
constexpr int32_t kOrphanPoolId = 0;

class CMsgPoolMgr {
public:
    // maxCount -1 means unlimited; otherwise GetBlock gives null once that
    // many blocks exist and none is free.
    CMsgPoolMgr(int32_t blockSize, int32_t maxCount);
    virtual ~CMsgPoolMgr();
    CMsgPoolMgr(const CMsgPoolMgr&) = delete;
    CMsgPoolMgr& operator=(const CMsgPoolMgr&) = delete;

    // The oldest free node (its block zeroed from byte `zeroFrom` on: the
    // caller writes the bytes before it), or a new one; null when the heap
    // refuses or the maximum is reached.
    MSG_POOL_NODE* GetBlock(size_t zeroFrom = 0);
    // 1 when the node belongs to this pool and was queued for reuse, else 0.
    int ReleaseBlock(MSG_POOL_NODE* node);
    int32_t GetPoolId() const { return m_PoolId; }
    int32_t GetBlockSize() const { return m_BlockSize; }

    // Counts for tests and diagnostics.
    int GetFreeCount() const;
    int GetAllocatedCount() const;

    // Returns a node of a deleted pool to the heap.
    static void FreeOrphan(MSG_POOL_NODE* node);

private:
    MSG_POOL_NODE* AllocNode();
    void FreeAll();
    // The free list's ends: releases append at the tail without a lock (one
    // exchange, then the link from the node before), takers remove at the
    // head under m_Lock, so a thread releasing never waits for one taking.
    void Append(MSG_POOL_NODE* node);
    MSG_POOL_NODE* TakeFirst();

    int32_t m_MaxCount;
    mutable std::mutex m_Lock;  // guards the head of the free list and the node list
    // Always in the free list, first or last, and never handed out: the list
    // is never empty, so the tail is always a node to link after.
    MSG_POOL_NODE m_Stub{};
    MSG_POOL_NODE* m_Head = &m_Stub;
    // On a line of its own: every releasing thread exchanges it.
    alignas(64) std::atomic<MSG_POOL_NODE*> m_Tail{&m_Stub};
    alignas(64) std::atomic<int> m_FreeCount{0};
    int32_t m_PoolId;
    std::vector<MSG_POOL_NODE*> m_AllNodes;
    int32_t m_BlockSize;
};
