#include "runtime/CMsgPoolMgr.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {
// Pools are numbered 1, 2, 3 ... in creation order across the process.
std::atomic<int32_t> g_PoolCounter{0};
}  // namespace

CMsgPoolMgr::CMsgPoolMgr(int32_t blockSize, int32_t maxCount)
    : m_MaxCount(maxCount), m_PoolId(g_PoolCounter.fetch_add(1) + 1), m_BlockSize(blockSize) {}

CMsgPoolMgr::~CMsgPoolMgr() { FreeAll(); }

MSG_POOL_NODE* CMsgPoolMgr::AllocNode() {
    if (m_MaxCount >= 0 && static_cast<int64_t>(m_AllNodes.size()) >= m_MaxCount) return nullptr;
    // One spare byte after the block keeps even a full block's data terminated.
    void* mem = std::calloc(1, sizeof(MSG_POOL_NODE) + static_cast<size_t>(m_BlockSize) + 1);
    if (!mem) return nullptr;
    auto* node = static_cast<MSG_POOL_NODE*>(mem);
    node->buffer = reinterpret_cast<uint8_t*>(node + 1);
    node->next = nullptr;
    node->pool_id = m_PoolId;
    node->block_size = m_BlockSize;
    try {
        m_AllNodes.push_back(node);
    } catch (...) {
        std::free(mem);
        return nullptr;
    }
    return node;
}

MSG_POOL_NODE* CMsgPoolMgr::GetBlock(size_t zeroFrom) {
    MSG_POOL_NODE* node = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_FreeFirst) {
            node = m_FreeFirst;
            m_FreeFirst = node->next;
            if (!m_FreeFirst) m_FreeLast = nullptr;
            --m_FreeCount;
            node->next = nullptr;
        } else {
            return AllocNode();  // a new block is already zero
        }
    }
    // A reused block must not show the previous message's bytes.
    const size_t size = static_cast<size_t>(m_BlockSize) + 1;
    if (zeroFrom < size) std::memset(node->buffer + zeroFrom, 0, size - zeroFrom);
    return node;
}

int CMsgPoolMgr::ReleaseBlock(MSG_POOL_NODE* node) {
    if (!node) return 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (node->pool_id != m_PoolId) return 0;
    node->next = nullptr;
    if (m_FreeLast)
        m_FreeLast->next = node;
    else
        m_FreeFirst = node;
    m_FreeLast = node;
    ++m_FreeCount;
    return 1;
}

int CMsgPoolMgr::GetFreeCount() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_FreeCount;
}

int CMsgPoolMgr::GetAllocatedCount() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<int>(m_AllNodes.size());
}

void CMsgPoolMgr::FreeOrphan(MSG_POOL_NODE* node) {
    if (node && node->pool_id == kOrphanPoolId) std::free(node);
}

void CMsgPoolMgr::FreeAll() {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Only returned blocks go back to the heap: a receiver may still be
    // reading a block it holds, so that one is marked an orphan and freed
    // when the receiver releases it.
    for (MSG_POOL_NODE* n = m_FreeFirst; n; n = n->next) n->pool_id = -n->pool_id - 1;  // mark free
    for (MSG_POOL_NODE* n : m_AllNodes) {
        if (n->pool_id < 0)
            std::free(n);
        else
            n->pool_id = kOrphanPoolId;
    }
    m_AllNodes.clear();
    m_FreeFirst = m_FreeLast = nullptr;
    m_FreeCount = 0;
}
