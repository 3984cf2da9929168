/*
 * Hands out memory blocks from pools of three size classes and takes each back into the pool whose
 * id the block carries. One shared manager is made on the first call to GetMemoryManager and lives
 * until DeleteMemoryManager. The lock covers only its creation and deletion, so pointers got
 * earlier must not be used after the deletion.
 */
#include "runtime/CKXMemoryMgr.h"

#include <atomic>
#include <mutex>

CKXMemoryMgr::CKXMemoryMgr() { CreatePools(); }

CKXMemoryMgr::~CKXMemoryMgr() { DeleteAllPools(); }

void CKXMemoryMgr::CreatePools() {
    m_Small = AddPool(128, -1);
    m_Medium = AddPool(512, -1);
    m_Large = AddPool(int32_t(kLargestBlock), -1);
    m_SmallPoolId = m_Small->GetPoolId();
    m_MediumPoolId = m_Medium->GetPoolId();
    m_LargePoolId = m_Large->GetPoolId();
}

// The map owns the pool; the returned pointer is valid until DeleteAllPools.
CMsgPoolMgr* CKXMemoryMgr::AddPool(int32_t blockSize, int32_t maxCount) {
    auto pool = std::make_unique<CMsgPoolMgr>(blockSize, maxCount);
    CMsgPoolMgr* raw = pool.get();
    m_Pools[raw->GetPoolId()] = std::move(pool);
    return raw;
}

CMsgPoolMgr* CKXMemoryMgr::FindPool(int32_t poolId) const {
    // The size classes' pools without the map: every message block is one of them.
    if (poolId == m_LargePoolId && m_Large) return m_Large;
    if (poolId == m_SmallPoolId && m_Small) return m_Small;
    if (poolId == m_MediumPoolId && m_Medium) return m_Medium;
    auto it = m_Pools.find(poolId);
    return it == m_Pools.end() ? nullptr : it->second.get();
}

// A length of 128 takes a small block, 129 a medium one; above kLargestBlock the result is null.
// Unless filled is set, the pool is told length 0.
MSG_POOL_NODE* CKXMemoryMgr::GetBlock(size_t length, bool filled) {
    int32_t id;
    if (length <= 128)
        id = m_SmallPoolId;
    else if (length <= 512)
        id = m_MediumPoolId;
    else if (length <= kLargestBlock)
        id = m_LargePoolId;
    else
        return nullptr;
    CMsgPoolMgr* pool = FindPool(id);
    return pool ? pool->GetBlock(filled ? length : 0) : nullptr;
}

int32_t CKXMemoryMgr::ReleaseBlock(MSG_POOL_NODE* node) {
    if (!node) return 0;
    // Read before the release, after which the node belongs to the pool again.
    int32_t id = node->pool_id;
    if (CMsgPoolMgr* pool = FindPool(id)) pool->ReleaseBlock(node);
    return id;
}

void CKXMemoryMgr::DeleteAllPools() {
    m_Small = m_Medium = m_Large = nullptr;
    m_Pools.clear();
}

namespace {
std::mutex g_MemoryMgrLock;  // creation and deletion of the one manager
std::atomic<CKXMemoryMgr*> g_MemoryMgr{nullptr};
}  // namespace

CKXMemoryMgr* GetMemoryManager() {
    CKXMemoryMgr* mgr = g_MemoryMgr.load(std::memory_order_acquire);
    if (mgr) return mgr;
    std::lock_guard<std::mutex> lock(g_MemoryMgrLock);
    // Checked again under the lock, as another thread may have created the manager meanwhile.
    mgr = g_MemoryMgr.load(std::memory_order_relaxed);
    if (!mgr) {
        mgr = new CKXMemoryMgr();
        g_MemoryMgr.store(mgr, std::memory_order_release);
    }
    return mgr;
}

CKXMemoryMgr* PeekMemoryManager() { return g_MemoryMgr.load(std::memory_order_acquire); }

void DeleteMemoryManager() {
    std::lock_guard<std::mutex> lock(g_MemoryMgrLock);
    delete g_MemoryMgr.exchange(nullptr, std::memory_order_acq_rel);
}
