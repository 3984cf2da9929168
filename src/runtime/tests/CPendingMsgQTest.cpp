#include <gtest/gtest.h>

#include <cstring>

#include "runtime/CPendingMsgQ.h"

namespace {

PENDING_MSG_RECORD MakeRecord(int32_t length, uint8_t fill) {
    PENDING_MSG_RECORD r{};
    r.length = length;
    std::memset(r.request, fill, static_cast<size_t>(length));
    return r;
}

TEST(CPendingMsgQ, GivesRequestsBackInTheOrderTheyWereParked) {
    CPendingMsgQ q;
    for (uint8_t i = 1; i <= 3; ++i) ASSERT_TRUE(q.AddMessageToPendingList(MakeRecord(10 * i, i)));
    EXPECT_EQ(q.GetCount(), 3);
    uint8_t buffer[1024];
    int32_t length = 0;
    for (uint8_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(q.GetMessageFromList(buffer, length), 3 - i);
        EXPECT_EQ(length, 10 * i);
        EXPECT_EQ(buffer[0], i);
    }
    length = -7;
    EXPECT_EQ(q.GetMessageFromList(buffer, length), 0);
    EXPECT_EQ(length, -7);  // nothing taken from an empty queue
}

TEST(CPendingMsgQ, RefusesRecordsWithAnImpossibleLength) {
    CPendingMsgQ q;
    PENDING_MSG_RECORD r{};
    r.length = 1025;
    EXPECT_FALSE(q.AddMessageToPendingList(r));
    r.length = -1;
    EXPECT_FALSE(q.AddMessageToPendingList(r));
    r.length = 1024;
    EXPECT_TRUE(q.AddMessageToPendingList(r));
    EXPECT_EQ(q.GetCount(), 1);
}

TEST(CPendingMsgQ, PeekKeepsTheHeadAndDeleteListEmpties) {
    CPendingMsgQ q;
    q.AddMessageToPendingList(MakeRecord(4, 9));
    q.AddMessageToPendingList(MakeRecord(5, 8));
    ASSERT_NE(q.PeekFirst(), nullptr);
    EXPECT_EQ(q.PeekFirst()->length, 4);
    EXPECT_EQ(q.GetCount(), 2);
    q.DropFirst();
    EXPECT_EQ(q.PeekFirst()->length, 5);
    q.DeleteList();
    EXPECT_EQ(q.GetCount(), 0);
    EXPECT_EQ(q.PeekFirst(), nullptr);
}

}  // namespace
