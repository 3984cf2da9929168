// The helper object: one instance for every thread, the contract name, the
// traded-quantity map and the trade-modification marks.

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "OTTestSupport.h"

using namespace ottest;

namespace {

TEST(HostHelperTest, OneInstanceFromEightThreads) {
    std::vector<COTHostHelperFOImpl*> seen(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = GetOTHostHelperFO(); });
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_NE(seen[0], nullptr);
}

// Callers that hold the helper's own interface reach the implementation: an
// order request through it is posted with the next sequence number.
TEST(HostHelperTest, TheHelpersInterfaceReachesTheImplementation) {
    FakeLink link;
    COTHostHelperFOImpl impl;
    impl.SetLink(&link);
    impl.SetSequenceNumber(41);
    COTHostHelper& helper = impl;
    EXPECT_EQ(helper.BuildOrderRequest(LimitOrder(), nullptr, nullptr), 1);
    ASSERT_EQ(link.posted.size(), 1u);
    EXPECT_EQ(impl.GetSequenceNumber(), 42);
    EXPECT_EQ(helper.GetConstant(0, 0), 71);
}

TEST(HostHelperTest, ContractName) {
    char out[18];
    COTHostHelperFOImpl::FormatContractName("FUTCURUSDINR    ", out);
    EXPECT_STREQ(out, "FUTCUR USDINR    ");
    COTHostHelperFOImpl::FormatContractName("OPTCURABCDEFGHIJ", out);
    EXPECT_STREQ(out, "OPTCUR ABCDEFGHIJ");
    COTHostHelperFOImpl::FormatContractName("FUT   EUR\0      ", out);
    EXPECT_STREQ(out, "FUT EUR          ");
}

TEST(HostHelperTest, SmallHelpers) {
    int16_t target = 9;
    COTHostHelperFOImpl::CopyTypeCode(0, &target);
    EXPECT_EQ(target, 9);
    COTHostHelperFOImpl::CopyTypeCode(8, &target);
    EXPECT_EQ(target, 8);
    EXPECT_EQ(COTHostHelperFOImpl::IntPower(10, 4), 10000.0);

    COTHostHelperFOImpl helper;
    uint8_t marks = 0;
    EXPECT_EQ(helper.GetTradeModMarks(5, &marks), 0);
    helper.StoreTradeModMarks(5, 0x0A);
    EXPECT_EQ(helper.GetTradeModMarks(5, &marks), 1);
    EXPECT_EQ(marks, 0x0A);
    EXPECT_EQ(helper.RemoveTradeModMarks(5), 1);
    EXPECT_EQ(helper.RemoveTradeModMarks(5), 0);
}

ldb_order_info Trade(const char* symbol, int16_t side, int32_t quantity) {
    ldb_order_info t{};
    Set(t.instrument_name, "FUTCUR");
    Set(t.symbol, symbol);
    t.buy_sell = side;
    t.fill_quantity = quantity;
    return t;
}

TEST(HostHelperTest, TradedQuantitiesRebuiltAtEachLogon) {
    FakeLink link;
    COTHostHelperFOImpl helper;
    helper.SetLink(&link);
    link.tokens = {{"USDINR", 11}, {"EURINR", 12}};
    link.trades = {Trade("USDINR", 1, 5), Trade("USDINR", 2, 2), Trade("USDINR", 1, 1), Trade("EURINR", 2, 4),
                   Trade("GBPXXX", 1, 9)};
    helper.LoadTradedQuantities();
    TRDQTYDATA q{};
    ASSERT_EQ(helper.GetTradedQuantities(11, &q), 1);
    EXPECT_EQ(q.bought, 6);
    EXPECT_EQ(q.sold, 2);
    ASSERT_EQ(helper.GetTradedQuantities(12, &q), 1);
    EXPECT_EQ(q.sold, 4);
    EXPECT_EQ(helper.GetTradedQuantities(99, &q), 0);  // the unknown contract was skipped

    link.trades = {Trade("EURINR", 1, 1)};  // a second logon starts from scratch
    helper.LoadTradedQuantities();
    EXPECT_EQ(helper.GetTradedQuantities(11, &q), 0);
    ASSERT_EQ(helper.GetTradedQuantities(12, &q), 1);
    EXPECT_EQ(q.bought, 1);
    EXPECT_EQ(q.sold, 0);

    link.tradesRead = -1;  // a failed read leaves the map empty
    helper.LoadTradedQuantities();
    EXPECT_EQ(helper.GetTradedQuantities(12, &q), 0);

    link.tradesRead = 0;
    link.session.m_UserCategory = 3;  // member type 3: no map at all
    helper.LoadTradedQuantities();
    EXPECT_EQ(helper.GetTradedQuantities(12, &q), 0);
}

TEST(HostHelperTest, AnOrdersLaterAnnouncementsWaitForHalfTheWatchOrItsPost) {
    constexpr int64_t kMs = 1000 * 1000;
    AnnouncementGate gate(2 * kMs);
    struct Step {
        int64_t atNs;
        bool postedBefore;
        bool announced;
    };
    const Step steps[] = {
        {0, false, true},                     // the key
        {kMs / 2, false, false},              // the checks begin: still watched
        {kMs - 1, false, false},              // sent
        {kMs + kMs / 2, true, true},          // the next order, after the post
        {2 * kMs + kMs / 2 + 1, false, true}, // a question kept the order past half the watch
        {2 * kMs, false, true},               // a clock behind the last announcement
    };
    for (const Step& s : steps) {
        if (s.postedBefore) gate.Posted();
        EXPECT_EQ(gate.Announce(kMs + s.atNs), s.announced) << s.atNs;
    }
}

}  // namespace
