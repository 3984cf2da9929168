#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <vector>

#include "runtime/CKXMemoryMgr.h"
#include "runtime/CMsgPoolMgr.h"

namespace {

struct SizeClassCase {
    size_t length;
    int32_t blockSize;
};
const SizeClassCase kSizeClasses[] = {
    {0, 128}, {1, 128}, {127, 128}, {128, 128}, {129, 512}, {512, 512}, {513, 1024}, {1024, 1024},
};

TEST(CKXMemoryMgr, PicksTheSmallestSizeClassThatHoldsTheData) {
    CKXMemoryMgr mgr;
    for (const auto& c : kSizeClasses) {
        MSG_POOL_NODE* node = mgr.GetBlock(c.length);
        ASSERT_NE(node, nullptr) << c.length;
        EXPECT_EQ(node->block_size, c.blockSize) << c.length;
        EXPECT_EQ(mgr.FindPool(node->pool_id)->GetBlockSize(), c.blockSize) << c.length;
        EXPECT_EQ(mgr.ReleaseBlock(node), node->pool_id);
    }
    EXPECT_EQ(mgr.GetBlock(1025), nullptr);
    EXPECT_EQ(mgr.GetBlock(70000), nullptr);
}

TEST(CKXMemoryMgr, PoolsAreNumberedInCreationOrder) {
    CKXMemoryMgr mgr;
    EXPECT_EQ(mgr.GetMediumPoolId(), mgr.GetSmallPoolId() + 1);
    EXPECT_EQ(mgr.GetLargePoolId(), mgr.GetSmallPoolId() + 2);
    EXPECT_EQ(mgr.FindPool(mgr.GetLargePoolId() + 1), nullptr);
}

TEST(CKXMemoryMgr, ReleaseOfNullOrForeignNodeQueuesNothing) {
    CKXMemoryMgr mgr;
    EXPECT_EQ(mgr.ReleaseBlock(nullptr), 0);
    MSG_POOL_NODE* node = mgr.GetBlock(10);
    CMsgPoolMgr* small = mgr.FindPool(mgr.GetSmallPoolId());
    CMsgPoolMgr* medium = mgr.FindPool(mgr.GetMediumPoolId());
    EXPECT_EQ(medium->ReleaseBlock(node), 0);
    EXPECT_EQ(medium->GetFreeCount(), 0);
    EXPECT_EQ(small->ReleaseBlock(node), 1);
    EXPECT_EQ(small->GetFreeCount(), 1);
}

TEST(CMsgPoolMgr, ReusesReleasedBlocksFirstInFirstOutAndZeroesThem) {
    CMsgPoolMgr pool(128, -1);
    MSG_POOL_NODE* a = pool.GetBlock();
    MSG_POOL_NODE* b = pool.GetBlock();
    MSG_POOL_NODE* c = pool.GetBlock();
    ASSERT_TRUE(a && b && c);
    std::memset(a->buffer, 'x', 129);
    EXPECT_EQ(pool.ReleaseBlock(b), 1);
    EXPECT_EQ(pool.ReleaseBlock(a), 1);
    EXPECT_EQ(pool.GetBlock(), b);
    MSG_POOL_NODE* again = pool.GetBlock();
    EXPECT_EQ(again, a);
    for (int i = 0; i < 129; ++i) ASSERT_EQ(again->buffer[i], 0) << i;
    EXPECT_EQ(pool.GetAllocatedCount(), 3);  // nothing new was allocated
    pool.ReleaseBlock(a);
    pool.ReleaseBlock(b);
    pool.ReleaseBlock(c);
}

TEST(CMsgPoolMgr, FiniteMaximumRefusesFurtherBlocks) {
    CMsgPoolMgr pool(512, 2);
    MSG_POOL_NODE* a = pool.GetBlock();
    MSG_POOL_NODE* b = pool.GetBlock();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(pool.GetBlock(), nullptr);
    pool.ReleaseBlock(a);
    EXPECT_EQ(pool.GetBlock(), a);
    pool.ReleaseBlock(a);
    pool.ReleaseBlock(b);
}

// A block still held by a receiver when the pools go away stays readable and
// goes back to the heap when that receiver releases it.
TEST(CMsgPoolMgr, DeletionKeepsHeldBlocksAlive) {
    auto pool = std::make_unique<CMsgPoolMgr>(1024, -1);
    MSG_POOL_NODE* held = pool->GetBlock();
    MSG_POOL_NODE* returned = pool->GetBlock();
    std::memcpy(held->buffer, "still here", 11);
    pool->ReleaseBlock(returned);
    pool.reset();
    EXPECT_STREQ(reinterpret_cast<char*>(held->buffer), "still here");
    EXPECT_EQ(held->pool_id, kOrphanPoolId);
    CMsgPoolMgr::FreeOrphan(held);  // the sanitizer build reports a leak or double free here
}

TEST(CMsgPoolMgr, ManyThreadsTakeAndReleaseWithoutLosingBlocks) {
    CKXMemoryMgr mgr;
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&mgr, &failures, t] {
            for (int i = 0; i < kRounds; ++i) {
                size_t len = static_cast<size_t>((t * 131 + i * 7) % 1025);
                MSG_POOL_NODE* n = mgr.GetBlock(len);
                if (!n) {
                    ++failures;
                    continue;
                }
                std::memset(n->buffer, t + 1, len);
                for (size_t k = 0; k < len; ++k)
                    if (n->buffer[k] != t + 1) ++failures;
                if (mgr.ReleaseBlock(n) == 0) ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    for (int32_t id : {mgr.GetSmallPoolId(), mgr.GetMediumPoolId(), mgr.GetLargePoolId()}) {
        CMsgPoolMgr* p = mgr.FindPool(id);
        EXPECT_EQ(p->GetFreeCount(), p->GetAllocatedCount());
        EXPECT_LE(p->GetAllocatedCount(), kThreads);
    }
}

// Threads releasing while another takes: every block comes back once, and
// each releasing thread's blocks come back in the order it released them.
TEST(CMsgPoolMgr, BlocksReleasedByManyThreadsComeBackOnceEachInTheirOrder) {
    constexpr int kThreads = 4, kEach = 3000;
    CMsgPoolMgr pool(128, kThreads * kEach);  // all made first: an empty pool then gives null
    std::vector<std::vector<MSG_POOL_NODE*>> mine(kThreads);
    for (auto& m : mine)
        for (int i = 0; i < kEach; ++i) m.push_back(pool.GetBlock());
    ASSERT_EQ(pool.GetAllocatedCount(), kThreads * kEach);
    ASSERT_EQ(pool.GetBlock(), nullptr);
    std::vector<std::thread> releasers;
    for (int t = 0; t < kThreads; ++t)
        releasers.emplace_back([&pool, &mine, t] {
            for (MSG_POOL_NODE* n : mine[static_cast<size_t>(t)]) pool.ReleaseBlock(n);
        });
    std::vector<MSG_POOL_NODE*> taken;
    for (long misses = 0; taken.size() < size_t{kThreads} * kEach && misses < 100000000;)
        if (MSG_POOL_NODE* n = pool.GetBlock()) taken.push_back(n);
        else ++misses;
    for (auto& r : releasers) r.join();
    ASSERT_EQ(taken.size(), size_t{kThreads} * kEach);
    EXPECT_EQ(pool.GetBlock(), nullptr);
    std::unordered_map<MSG_POOL_NODE*, int> owner;
    for (int t = 0; t < kThreads; ++t)
        for (MSG_POOL_NODE* n : mine[static_cast<size_t>(t)]) owner[n] = t;
    std::vector<std::vector<MSG_POOL_NODE*>> order(kThreads);
    for (MSG_POOL_NODE* n : taken) order[static_cast<size_t>(owner.at(n))].push_back(n);
    EXPECT_EQ(order, mine);
    for (MSG_POOL_NODE* n : taken) pool.ReleaseBlock(n);
    EXPECT_EQ(pool.GetFreeCount(), kThreads * kEach);
}

TEST(MemoryManager, IsCreatedOnceOnFirstUseAndDeleted) {
    DeleteMemoryManager();
    EXPECT_EQ(PeekMemoryManager(), nullptr);
    CKXMemoryMgr* first = GetMemoryManager();
    EXPECT_EQ(GetMemoryManager(), first);
    EXPECT_EQ(PeekMemoryManager(), first);
    DeleteMemoryManager();
    EXPECT_EQ(PeekMemoryManager(), nullptr);
}

}  // namespace
