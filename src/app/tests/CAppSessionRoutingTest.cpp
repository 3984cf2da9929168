#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/CAppSession.h"

namespace {

class RoutingTest : public ::testing::Test {
protected:
    CAppSession session;
};

struct BitCase {
    int kind;
    int word;
    uint32_t bit;
};
const BitCase kBits[] = {
    {0, 0, 0x2}, {1, 0, 0x4}, {29, 0, 0x40000000}, {30, 1, 0x2}, {59, 1, 0x40000000},
    {60, 2, 0x2}, {80, 2, 0x200000}, {90, 0, 0x8000000},  // 91 mod 32
};

TEST(RoutingBitRule, MapsKindsToWordsAndBits) {
    for (const auto& c : kBits) {
        EXPECT_EQ(CAppSession::GetRoutingWord(c.kind), c.word) << c.kind;
        EXPECT_EQ(CAppSession::GetRoutingBit(c.kind), c.bit) << c.kind;
    }
}

TEST_F(RoutingTest, TablesHoldTheirRowsSortedWithUniqueCodes) {
    const int expected[3] = {173, 66, 45};
    for (int t = 0; t < 3; ++t) {
        ASSERT_EQ(session.GetRouteCount(t), expected[t]) << t;
        const ROUTE_ENTRY* rows = session.GetRouteTable(t);
        for (int i = 1; i < session.GetRouteCount(t); ++i) EXPECT_LT(rows[i - 1].code, rows[i].code) << t << " " << i;
    }
}

struct RouteCase {
    int16_t code;
    std::vector<int> kinds;
};
const RouteCase kRoutes[] = {
    {2301, {1}},                      // logon reply
    {7200, {5, 12, 16, 24, 74}},      // table 1 holds it with an empty mask
    {1121, {30}},                     // the table-0 row is not enabled
    {5297, {60}},                     // bit 31 of table 1
    {1021, {5, 9, 42, 73}},           // union over three tables
    {5127, {52, 54, 63, 72}},
    {2073, {27, 65, 78}},
    {2001, {26, 27, 78}},             // a refused close-out entry reaches the close-out list
    {9021, {18, 26, 57, 78}},
    {1041, {28}},
    {1776, {0}},                      // the frame keeps the portfolios for the page
    {15000, {}},                      // the invitation is in no table
    {1234, {}},
};

TEST_F(RoutingTest, CodesReachTheirKinds) {
    for (const auto& c : kRoutes) EXPECT_EQ(session.GetReceiverKinds(c.code), c.kinds) << c.code;
}

TEST_F(RoutingTest, RowsWithNoReceiverOrNotEnabledAreStillFound) {
    const ROUTE_ENTRY* empty = session.FindRoute(1, 7200);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->receivers, 0u);
    EXPECT_EQ(empty->enabled, 1);
    const ROUTE_ENTRY* off = session.FindRoute(0, 1121);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->enabled, 0);
    EXPECT_EQ(session.FindRoute(2, 2301), nullptr);
    EXPECT_EQ(session.FindRoute(3, 2301), nullptr);
}

// The portfolios kept for a page that opens later go to the first page only,
// and a sign-off of the derivatives market forgets them.
TEST_F(RoutingTest, KeptPortfoliosAreTakenOnceAndForgottenAtTheSignOff) {
    const uint8_t first[] = {1, 2, 3}, second[] = {4};
    session.KeepExchangePortfolios(first, sizeof first);
    session.KeepExchangePortfolios(second, sizeof second);
    const auto taken = session.TakeExchangePortfolios();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(session.TakeExchangePortfolios().empty());
    session.KeepExchangePortfolios(first, sizeof first);
    session.ResetMarketSession(0);
    EXPECT_EQ(session.TakeExchangePortfolios().size(), 1u);
    session.KeepExchangePortfolios(first, sizeof first);
    session.ResetMarketSession(1);
    EXPECT_TRUE(session.TakeExchangePortfolios().empty());
}

TEST_F(RoutingTest, RestrictedKindsFollowTheBitRule) {
    const std::set<int> class4 = {11, 20, 21, 22, 23, 26, 29, 30, 31, 32, 35, 38, 39,
                                  40, 41, 44, 45, 46, 49, 51, 52, 53, 55, 57, 78};
    for (int kind = 0; kind <= 80; ++kind)
        EXPECT_EQ(session.IsKindRestricted(4, kind), class4.count(kind) == 1) << kind;
    EXPECT_TRUE(session.IsKindRestricted(0, 77));
    EXPECT_FALSE(session.IsKindRestricted(1, 77));
    EXPECT_TRUE(session.IsKindRestricted(1, 78));
    EXPECT_FALSE(session.IsKindRestricted(2, 17));
    // Kind 29 is bit 30 of word 0 and kind 30 bit 1 of word 1.
    EXPECT_EQ(session.GetRestrictedKinds(4)[0] & 0x40000000u, 0x40000000u);
    EXPECT_EQ(session.GetRestrictedKinds(4)[1] & 0x2u, 0x2u);
    EXPECT_EQ(session.GetRestrictedKinds(2)[0] & 1u, 0u);
}

}  // namespace
