#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeSessionLink.h"
#include "TestWindows.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CPendingMsgQ.h"
#include "runtime/CUtility.h"

namespace {

struct TcpLink : CInteractiveLinkInfo {
    explicit TcpLink(int m) : market(m) {}
    int GetMarketIndex() const override { return market; }
    int IsTcpLink() const override { return 1; }
    int market;
};

// An interactive window per market plus an order entry window; requests
// carry their number in their first byte.
class PendingQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordedMessages().clear();
        for (int m = 0; m < 2; ++m) {
            interactive[m] = CreateRecordingWindow(false);
            link.connectionHandles[static_cast<size_t>(m)] = interactive[m];
            link.links[interactive[m]] = &tcp[m];
        }
        orderWindow = CreateRecordingWindow(true);
        link.registeredHandles[{kKindOrderWindow, 0}] = orderWindow;
    }
    void TearDown() override {
        Sent(0);
        Sent(1);
        for (HWND w : {interactive[0], interactive[1], orderWindow}) DestroyWindow(w);
        platform::SetPostQueueLimit(50000);
        DeleteMemoryManager();
    }

    // Builds request n and follows the requesters' calling pattern.
    int Request(CPendingMsgQ& q, int market, uint8_t n, size_t length = 44) {
        std::vector<uint8_t> req(length, 0xEE);
        req[0] = n;
        int r = util.CanSendOrQueue(req.data(), &q, length, market, 1);
        if (r == 1) util.PostPooledMessage(interactive[market], WM_SEND_TO_HOST, 0, req.data(), length);
        return r;
    }
    // The request numbers that reached a market's interactive window.
    std::vector<int> Sent(int market) {
        PumpPending();
        std::vector<int> out;
        auto& all = RecordedMessages();
        for (auto it = all.begin(); it != all.end();) {
            if (it->hwnd == interactive[market] && it->message == WM_SEND_TO_HOST) {
                void* p = nullptr;
                CUtility::LockMessage(it->lParam, &p, 1);
                out.push_back(static_cast<uint8_t*>(p)[0]);
                CUtility::FreeMessage(it->lParam, 1);
                it = all.erase(it);
            } else {
                ++it;
            }
        }
        return out;
    }
    int Released() {
        PumpPending();
        int n = 0;
        for (const auto& m : RecordedMessages())
            if (m.hwnd == orderWindow && m.message == WM_ORDERS_RELEASED) ++n;
        return n;
    }

    FakeSessionLink link;
    CUtility util;
    TcpLink tcp[2] = {TcpLink(0), TcpLink(1)};
    HWND interactive[2] = {nullptr, nullptr};
    HWND orderWindow = nullptr;
};

TEST_F(PendingQueueTest, AllowanceOfThreeSendsThreeOfFiveAndParksTwo) {
    CPendingMsgQ q;
    util.SetSendAllowance(1, 3);
    for (uint8_t n = 1; n <= 5; ++n) Request(q, 1, n);
    EXPECT_EQ(Sent(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.GetCount(), 2);
    EXPECT_EQ(util.GetSendAllowance(1), 0);

    util.SetSendAllowance(1, 5);  // the invitation
    EXPECT_EQ(util.FlushPendingQueue(&q, 1), 1);
    EXPECT_EQ(Sent(1), (std::vector<int>{4, 5}));
    EXPECT_EQ(q.GetCount(), 0);
    EXPECT_EQ(util.GetSendAllowance(1), 3);
}

TEST_F(PendingQueueTest, FlushSendsWhileTheAllowanceLastsInParkedOrder) {
    CPendingMsgQ q;
    for (uint8_t n = 1; n <= 5; ++n) EXPECT_EQ(Request(q, 0, n), 0);
    EXPECT_EQ(q.GetCount(), 5);
    util.SetSendAllowance(0, 3);
    EXPECT_EQ(util.FlushPendingQueue(&q, 0), 1);
    EXPECT_EQ(Sent(0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.GetCount(), 2);
    util.SetSendAllowance(0, 3);
    EXPECT_EQ(util.FlushPendingQueue(&q, 0), 1);
    EXPECT_EQ(Sent(0), (std::vector<int>{4, 5}));
}

TEST_F(PendingQueueTest, ANonEmptyQueueParksNewRequestsEvenWithAllowance) {
    CPendingMsgQ q;
    EXPECT_EQ(Request(q, 1, 1), 0);
    util.SetSendAllowance(1, 5);
    EXPECT_EQ(Request(q, 1, 2), 0);
    EXPECT_TRUE(Sent(1).empty());
    EXPECT_EQ(q.GetCount(), 2);
    // Without a queue only the allowance counts; asked not to park, nothing is parked.
    EXPECT_EQ(util.CanSendOrQueue(nullptr, nullptr, 0, 1, 1), 1);
    EXPECT_EQ(util.CanSendOrQueue("x", &q, 1, 1, 0), 0);
    EXPECT_EQ(q.GetCount(), 2);
}

TEST_F(PendingQueueTest, ParkedRequestsKeepTheirBytesAndZeroFill) {
    CPendingMsgQ q;
    std::vector<uint8_t> full(1024, 0x5A);
    EXPECT_EQ(util.CanSendOrQueue(full.data(), &q, full.size(), 1, 1), 0);
    std::vector<uint8_t> small(44, 0x33);
    EXPECT_EQ(util.CanSendOrQueue(small.data(), &q, small.size(), 1, 1), 0);
    uint8_t buffer[1024];
    int32_t length = 0;
    q.GetMessageFromList(buffer, length);
    EXPECT_EQ(length, 1024);
    EXPECT_EQ(std::memcmp(buffer, full.data(), 1024), 0);
    q.GetMessageFromList(buffer, length);
    EXPECT_EQ(length, 44);
    for (int i = 0; i < 44; ++i) ASSERT_EQ(buffer[i], 0x33);
    for (int i = 44; i < 1024; ++i) ASSERT_EQ(buffer[i], 0) << i;
}

TEST_F(PendingQueueTest, RequestsThatCannotBeParkedAreReportedAsSuch) {
    CPendingMsgQ q;
    std::vector<uint8_t> big(1025, 1);
    EXPECT_EQ(util.CanSendOrQueue(big.data(), &q, big.size(), 1, 1), -1);
    EXPECT_EQ(util.CanSendOrQueue(big.data(), &q, 10, 2, 1), -1);
    EXPECT_EQ(q.GetCount(), 0);
}

TEST_F(PendingQueueTest, TwoQueuesStaySeparate) {
    CPendingMsgQ a;
    CPendingMsgQ b;
    Request(a, 1, 1);
    Request(b, 1, 2);
    Request(a, 1, 3);
    util.SetSendAllowance(1, 10);
    util.FlushPendingQueue(&b, 1);
    EXPECT_EQ(Sent(1), (std::vector<int>{2}));
    EXPECT_EQ(a.GetCount(), 2);
}

TEST_F(PendingQueueTest, FailedPostKeepsTheRequestFirstAndTheAllowance) {
    CPendingMsgQ q;
    Request(q, 1, 1);
    Request(q, 1, 2);
    util.SetSendAllowance(1, 5);
    platform::SetPostQueueLimit(0);
    EXPECT_EQ(util.FlushPendingQueue(&q, 1), 0);
    EXPECT_EQ(q.GetCount(), 2);
    EXPECT_EQ(util.GetSendAllowance(1), 5);
    platform::SetPostQueueLimit(50000);
    EXPECT_EQ(util.FlushPendingQueue(&q, 1), 1);
    EXPECT_EQ(Sent(1), (std::vector<int>{1, 2}));
}

TEST_F(PendingQueueTest, EmptyingTheCdQueueReleasesAWaitingVisibleOrderWindowOnce) {
    CPendingMsgQ q;
    Request(q, 1, 1);
    util.SetOrderEntryWaiting(1);
    util.SetSendAllowance(1, 1);
    EXPECT_EQ(util.FlushPendingQueue(&q, 1), 1);
    EXPECT_EQ(Released(), 1);
    EXPECT_EQ(util.GetOrderEntryWaiting(), 0);
    EXPECT_EQ(util.FlushPendingQueue(&q, 1), 1);
    EXPECT_EQ(Released(), 1);  // the flag is clear now
}

struct ReleaseCase {
    const char* what;
    int market;
    bool visible;
    bool registered;
    int released;
    int flagAfter;
};
const ReleaseCase kReleaseCases[] = {
    {"CM queue", 0, true, true, 0, 1},
    {"hidden order window", 1, false, true, 0, 1},
    {"no order window", 1, true, false, 0, 1},
};

TEST_F(PendingQueueTest, OtherwiseTheWaitingFlagStaysSet) {
    for (const auto& c : kReleaseCases) {
        RecordedMessages().clear();
        ShowWindow(orderWindow, c.visible ? SW_SHOW : SW_HIDE);
        if (c.registered)
            link.registeredHandles[{kKindOrderWindow, 0}] = orderWindow;
        else
            link.registeredHandles.erase({kKindOrderWindow, 0});
        CPendingMsgQ q;
        util.SetOrderEntryWaiting(1);
        EXPECT_EQ(util.FlushPendingQueue(&q, c.market), 1) << c.what;
        EXPECT_EQ(Released(), c.released) << c.what;
        EXPECT_EQ(util.GetOrderEntryWaiting(), c.flagAfter) << c.what;
    }
}

}  // namespace
