#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FakeSessionLink.h"
#include "TestWindows.h"
#include "common/WindowMessages.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"

namespace {

struct FakeLink : CInteractiveLinkInfo {
    FakeLink(int m, int t) : market(m), tcp(t) {}
    int GetMarketIndex() const override { return market; }
    int IsTcpLink() const override { return tcp; }
    int market, tcp;
};

class PooledPostingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordedMessages().clear();
        window = CreateRecordingWindow(false);
        ASSERT_TRUE(IsWindow(window));
    }
    void TearDown() override {
        PumpPending();
        for (const auto& m : RecordedMessages()) CUtility::FreeMessage(m.lParam, 1);
        RecordedMessages().clear();
        DestroyWindow(window);
        platform::SetPostQueueLimit(50000);
        DeleteMemoryManager();
    }
    CMsgPoolMgr* PoolOf(size_t length) {
        CKXMemoryMgr* mgr = GetMemoryManager();
        int32_t id = length <= 128 ? mgr->GetSmallPoolId() : length <= 512 ? mgr->GetMediumPoolId() : mgr->GetLargePoolId();
        return mgr->FindPool(id);
    }

    FakeSessionLink link;
    CUtility util;
    HWND window = nullptr;
};

TEST_F(PooledPostingTest, ReceiverGetsLengthArgumentAndTerminatedData) {
    const size_t lengths[] = {0, 5, 127, 128, 512, 1024};
    for (size_t len : lengths) {
        RecordedMessages().clear();
        std::string data(len, 'q');
        ASSERT_EQ(util.PostPooledMessage(window, 1300, 0x0102, data.data(), len), 1) << len;
        ASSERT_TRUE(PumpUntil([] { return !RecordedMessages().empty(); }));
        const RecordedMessage& m = RecordedMessages().front();
        EXPECT_EQ(m.message, 1300u);
        EXPECT_EQ(HIWORD(m.wParam), len);
        EXPECT_EQ(LOWORD(m.wParam), 0x0102);
        void* p = nullptr;
        ASSERT_EQ(CUtility::LockMessage(m.lParam, &p, 1), 1);
        EXPECT_EQ(std::strlen(static_cast<char*>(p)), len);  // terminated even when the block is full
        EXPECT_EQ(reinterpret_cast<MSG_POOL_NODE*>(m.lParam)->block_size,
                  len <= 128 ? 128 : len <= 512 ? 512 : 1024);
        CUtility::FreeMessage(m.lParam, 1);
        RecordedMessages().clear();
    }
}

// A receipt reads what the sender posted and gives the buffer back to its
// pool when it goes, whichever way the handler leaves.
TEST_F(PooledPostingTest, ReceiptHoldsTheBufferUntilItGoes) {
    ASSERT_EQ(util.PostPooledMessage(window, 1300, 0x0203, "abcdef", 6), 1);
    ASSERT_TRUE(PumpUntil([] { return !RecordedMessages().empty(); }));
    const RecordedMessage m = RecordedMessages().front();
    RecordedMessages().clear();
    CMsgPoolMgr* pool = PoolOf(6);
    const int freeBefore = pool->GetFreeCount();
    {
        CPooledMessage receipt(m.wParam, m.lParam);
        ASSERT_TRUE(receipt);
        EXPECT_EQ(receipt.length(), 6u);
        EXPECT_EQ(receipt.argument(), 0x0203);
        EXPECT_EQ(std::string(receipt.data<const char>()), "abcdef");
        EXPECT_EQ(pool->GetFreeCount(), freeBefore);
    }
    EXPECT_EQ(pool->GetFreeCount(), freeBefore + 1);

    CPooledMessage none(MAKEWPARAM(0, 4), LPARAM{0});  // no buffer: nothing to read or give back
    EXPECT_FALSE(none);
    EXPECT_EQ(none.data<const char>(), nullptr);
    EXPECT_EQ(none.length(), 4u);
}

TEST_F(PooledPostingTest, RefusedPostsTakeNoBuffer) {
    std::string big(1025, 'x');
    EXPECT_EQ(util.PostPooledMessage(window, 1300, 0, big.data(), big.size()), 0);
    HWND gone = CreateRecordingWindow(false);
    DestroyWindow(gone);
    EXPECT_EQ(util.PostPooledMessage(gone, 1300, 0, "abc", 3), 0);
    EXPECT_EQ(util.PostPooledMessage(static_cast<HWND>(nullptr), 1300, 0, "abc", 3), 0);
    EXPECT_EQ(util.PostPooledMessage(static_cast<CWnd*>(nullptr), 1300, 0, "abc", 3), 0);
    EXPECT_EQ(PoolOf(3)->GetAllocatedCount(), 0);
    PumpPending();
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(PooledPostingTest, ReleasedBuffersAreReusedInOrder) {
    util.PostPooledMessage(window, 1300, 0, "a", 1);
    util.PostPooledMessage(window, 1300, 0, "b", 1);
    ASSERT_TRUE(PumpUntil([] { return RecordedMessages().size() == 2; }));
    LPARAM first = RecordedMessages()[0].lParam;
    LPARAM second = RecordedMessages()[1].lParam;
    CUtility::FreeMessage(second, 1);
    CUtility::FreeMessage(first, 1);
    RecordedMessages().clear();
    util.PostPooledMessage(window, 1300, 0, "c", 1);
    ASSERT_TRUE(PumpUntil([] { return RecordedMessages().size() == 1; }));
    EXPECT_EQ(RecordedMessages()[0].lParam, second);  // the first one released
    EXPECT_EQ(PoolOf(1)->GetAllocatedCount(), 2);
}

struct AllowanceCase {
    int market;
    int tcp;
    int16_t cmAfter;
    int16_t cdAfter;
};
const AllowanceCase kAllowance[] = {
    {0, 1, 4, 7},  // CM TCP link
    {1, 1, 5, 6},  // CD TCP link
    {1, 0, 5, 7},  // X.25 link: no allowance
};

TEST_F(PooledPostingTest, SendToHostLowersTheAllowanceOfTcpLinksOnly) {
    for (const auto& c : kAllowance) {
        FakeLink info(c.market, c.tcp);
        link.links[window] = &info;
        util.SetSendAllowance(0, 5);
        util.SetSendAllowance(1, 7);
        ASSERT_EQ(util.PostPooledMessage(window, WM_SEND_TO_HOST, 0, "req", 3), 1);
        EXPECT_EQ(util.GetSendAllowance(0), c.cmAfter) << c.market << c.tcp;
        EXPECT_EQ(util.GetSendAllowance(1), c.cdAfter) << c.market << c.tcp;
        // Other messages to the same window never touch it.
        ASSERT_EQ(util.PostPooledMessage(window, WM_SEND_TO_HOST + 1, 0, "req", 3), 1);
        EXPECT_EQ(util.GetSendAllowance(0), c.cmAfter);
        EXPECT_EQ(util.GetSendAllowance(1), c.cdAfter);
        link.links.clear();
    }
}

TEST_F(PooledPostingTest, FailedPostRestoresTheAllowanceAndTheBuffer) {
    FakeLink info(1, 1);
    link.links[window] = &info;
    util.SetSendAllowance(1, 2);
    platform::SetPostQueueLimit(0);
    EXPECT_EQ(util.PostPooledMessage(window, WM_SEND_TO_HOST, 0, "req", 3), 0);
    EXPECT_EQ(util.GetSendAllowance(1), 2);
    CMsgPoolMgr* pool = PoolOf(3);
    EXPECT_EQ(pool->GetFreeCount(), pool->GetAllocatedCount());
}

TEST(PooledBuffers, HeldBufferOutlivesTheManagerAndIsFreedOnRelease) {
    CUtility util;
    MSG_POOL_NODE* node = util.CopyToPooledBuffer("kept", 4);
    ASSERT_NE(node, nullptr);
    DeleteMemoryManager();
    EXPECT_STREQ(reinterpret_cast<char*>(node->buffer), "kept");
    CUtility::FreeMessage(reinterpret_cast<LPARAM>(node), 1);
}

TEST(PooledBuffers, ReusedBlockHoldsTheCopyAndZeroesAfterIt) {
    CUtility util;
    MSG_POOL_NODE* first = util.CopyToPooledBuffer(std::string(100, 'x').data(), 100);
    ASSERT_NE(first, nullptr);
    CUtility::FreeMessage(reinterpret_cast<LPARAM>(first), 1);
    MSG_POOL_NODE* again = util.CopyToPooledBuffer("abc", 3);
    ASSERT_EQ(again, first);  // the same block, reused
    EXPECT_EQ(std::memcmp(again->buffer, "abc", 3), 0);
    for (int i = 3; i <= again->block_size; ++i) ASSERT_EQ(again->buffer[i], 0) << i;
    CUtility::FreeMessage(reinterpret_cast<LPARAM>(again), 1);
    DeleteMemoryManager();
}

TEST(PooledBuffers, LockMessageOfNullAndHeapBlocks) {
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(CUtility::LockMessage(0, &p, 1), 0);
    EXPECT_EQ(p, nullptr);
    void* block = std::malloc(8);
    EXPECT_EQ(CUtility::LockMessage(reinterpret_cast<LPARAM>(block), &p, 0), 1);
    EXPECT_EQ(p, block);
    CUtility::FreeMessage(reinterpret_cast<LPARAM>(block), 0);
    CUtility::FreeMessage(0, 1);  // nothing to free
}

}  // namespace
