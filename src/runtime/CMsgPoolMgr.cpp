#include "runtime/CMsgPoolMgr.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
// Pools are numbered 1, 2, 3 ... in creation order across the process.
std::atomic<int32_t> g_PoolCounter{0};

// A free node's link, written by the release that comes after it and read by
// the taker.
std::atomic_ref<MSG_POOL_NODE*> Next(MSG_POOL_NODE* node) { return std::atomic_ref<MSG_POOL_NODE*>(node->next); }

// The node after `node`, once the release that has already put a node
// behind it has linked it (that release is between two instructions).
MSG_POOL_NODE* WaitForLink(MSG_POOL_NODE* node) {
    MSG_POOL_NODE* next;
    while (!(next = Next(node).load(std::memory_order_acquire))) std::this_thread::yield();
    return next;
}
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

void CMsgPoolMgr::Append(MSG_POOL_NODE* node) {
    Next(node).store(nullptr, std::memory_order_relaxed);
    // The exchange orders the releases: the list is in the order they made it.
    MSG_POOL_NODE* before = m_Tail.exchange(node, std::memory_order_acq_rel);
    Next(before).store(node, std::memory_order_release);
}

// Under m_Lock: the oldest free node, or null when none is free.
MSG_POOL_NODE* CMsgPoolMgr::TakeFirst() {
    MSG_POOL_NODE* head = m_Head;
    MSG_POOL_NODE* next = Next(head).load(std::memory_order_acquire);
    if (head == &m_Stub) {
        if (!next) {
            if (m_Tail.load(std::memory_order_acquire) == &m_Stub) return nullptr;
            next = WaitForLink(head);
        }
        m_Head = head = next;
        next = Next(head).load(std::memory_order_acquire);
    }
    if (!next) {
        // The last node: the stub goes behind it (after any release that came
        // meanwhile), so that the list keeps a tail once it is taken.
        if (m_Tail.load(std::memory_order_acquire) == head) Append(&m_Stub);
        next = WaitForLink(head);
    }
    m_Head = next;
    return head;
}

MSG_POOL_NODE* CMsgPoolMgr::GetBlock(size_t zeroFrom) {
    MSG_POOL_NODE* node = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        node = TakeFirst();
        if (!node) return AllocNode();  // a new block is already zero
    }
    m_FreeCount.fetch_sub(1, std::memory_order_relaxed);
    node->next = nullptr;
    // A reused block must not show the previous message's bytes.
    const size_t size = static_cast<size_t>(m_BlockSize) + 1;
    if (zeroFrom < size) std::memset(node->buffer + zeroFrom, 0, size - zeroFrom);
    return node;
}

int CMsgPoolMgr::ReleaseBlock(MSG_POOL_NODE* node) {
    if (!node || node->pool_id != m_PoolId) return 0;
    m_FreeCount.fetch_add(1, std::memory_order_relaxed);
    Append(node);
    return 1;
}

int CMsgPoolMgr::GetFreeCount() const { return m_FreeCount.load(std::memory_order_relaxed); }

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
    for (MSG_POOL_NODE* n = m_Head; n; n = n->next)
        if (n != &m_Stub) n->pool_id = -n->pool_id - 1;  // mark free
    for (MSG_POOL_NODE* n : m_AllNodes) {
        if (n->pool_id < 0)
            std::free(n);
        else
            n->pool_id = kOrphanPoolId;
    }
    m_AllNodes.clear();
    m_Stub.next = nullptr;
    m_Head = &m_Stub;
    m_Tail.store(&m_Stub);
    m_FreeCount.store(0);
}
