/*
 * Checks that resetting a market record clears what a logon filled in, and that a session derives
 * its logged-on count from the flags held in its records.
 */
#include <gtest/gtest.h>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"

namespace {

TEST(MarketSession, ResetReturnsToTheStateBeforeALogon) {
    CMarketSession m;
    EXPECT_EQ(m.m_SystemValue74, 0);
    EXPECT_EQ(m.m_SystemFlagsHigh[0], 0);
    // Nonzero values here keep the later zero checks from passing on a field that Reset left
    // untouched.
    m.m_UserType = 3;
    m.m_NormalMarketEligibility = 1;
    m.m_AuctionMarketEligibility = 1;
    m.m_LoggedOn.store(1);
    m.m_DownloadComplete.store(1);
    m.m_HostTimeOffset = 3600;
    m.m_MarketStatus[2] = 4;
    m.m_SystemInfo[3].value = 9;
    m.m_MarketPriceProtection = 2.5;
    m.m_SystemValue74 = 5000;
    m.Reset();
    EXPECT_EQ(m.m_UserType, 0);
    EXPECT_EQ(m.m_NormalMarketEligibility, 0);
    EXPECT_EQ(m.m_AuctionMarketEligibility, 0);
    EXPECT_EQ(m.m_LoggedOn.load(), 0);
    EXPECT_EQ(m.m_DownloadComplete.load(), 0);
    EXPECT_EQ(m.m_HostTimeOffset.load(), 0);
    EXPECT_EQ(m.m_MarketStatus[2], 0);
    EXPECT_EQ(m.m_SystemInfo[3].value, 0);
    EXPECT_EQ(m.m_MarketPriceProtection, 0);
    // Reset leaves -1 here, while a newly built record holds 0, so the two states differ.
    EXPECT_EQ(m.m_SystemValue74, -1);
    for (int16_t f : m.m_SystemFlagsHigh) EXPECT_EQ(f, -1);
}

TEST(MarketSession, TheSessionCountsLoggedOnRecords) {
    CAppSession session;
    EXPECT_EQ(session.GetLoggedOnMarketCount(), 0);
    session.GetMarketSession(1).m_LoggedOn.store(1);
    EXPECT_EQ(session.GetLoggedOnMarketCount(), 1);
    session.GetMarketSession(0).m_LoggedOn.store(1);
    EXPECT_EQ(session.GetLoggedOnMarketCount(), 2);
    // Compares addresses: index 7 yields record 0 itself, so a write through it changes market 0.
    EXPECT_EQ(&session.GetMarketSession(7), &session.GetMarketSession(0));
}

}  // namespace
