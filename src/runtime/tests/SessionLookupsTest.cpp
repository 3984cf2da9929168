// The utility's look-ups that answer from the session: market ids, the
// instrument-name map, rights, the market watch's last selection, the colour
// key name and the focus of the working window.
#include <gtest/gtest.h>

#include <cstring>

#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "runtime/tests/FakeSessionLink.h"

namespace {

TEST(SessionLookups, MarketIndexByKeyAndById) {
    FakeSessionLink session;
    session.defaultMarket = 1;
    struct Case {
        const char* primary;
        const char* secondary;
        int key0, key1;
    };
    const Case cases[] = {{"", "", 4, 6}, {"7", "9", 7, 9}, {"X25-0012", "X25-0015", 12, 15}};
    for (const auto& c : cases) {
        session.profiles[1].primaryMarketAddressX25 = c.primary;
        session.profiles[1].secondaryMarketAddressX25 = c.secondary;
        EXPECT_EQ(CUtility::GetMarketIndex(0, 0), c.key0) << c.primary;
        EXPECT_EQ(CUtility::GetMarketIndex(1, 0), c.key1) << c.secondary;
    }
    EXPECT_EQ(CUtility::GetMarketIndex(2, 0), -1);
    session.broadcastIds = {4, 6};
    EXPECT_EQ(CUtility::GetMarketIndex(6, 1), 1);
    EXPECT_EQ(CUtility::GetMarketIndex(4, 1), 0);
    EXPECT_EQ(CUtility::GetMarketIndex(5, 1), -1);
    EXPECT_EQ(CUtility::GetMarketIndex(4, 2), -1);
    EXPECT_EQ(CUtility::IsValidMarketIndex(1), 1);
    EXPECT_EQ(CUtility::IsValidMarketIndex(2), 0);
}

TEST(SessionLookups, NamesRightsSelectionAndColourKey) {
    EXPECT_EQ(CUtility::LookupNameCode("FUTCUR"), -1);  // no session
    EXPECT_EQ(CUtility::HasUserRight(20), 0);
    FakeSessionLink session;
    session.instruments["FUTCUR"] = 301;
    EXPECT_EQ(CUtility::LookupNameCode("FUTCUR"), 301);
    EXPECT_EQ(CUtility::LookupNameCode("OPTCUR"), -1);
    session.rightKind = 20;
    EXPECT_EQ(CUtility::HasUserRight(20), 1);
    EXPECT_EQ(CUtility::HasUserRight(21), 0);

    std::strcpy(session.selection.symbol, "USDINR");
    std::strcpy(session.selection.option_type, "CE");
    CONTRACT_SELECTION record{};
    EXPECT_EQ(CUtility::GetMarketWatchSelection(record), 1);
    EXPECT_STREQ(record.symbol, "USDINR");
    EXPECT_STREQ(record.option_type, "CE");
    CUtility u;
    u.SetLastContract(record);
    EXPECT_STREQ(u.GetLastContract().symbol, "USDINR");

    session.userIds = {1234, 812};
    session.lastLogonMarket = 1;
    EXPECT_EQ(CUtility::GetColourKeyName(), "Color_812_CD");
    session.lastLogonMarket = 0;
    EXPECT_EQ(CUtility::GetColourKeyName(), "Color_1234_");
}

TEST(SessionLookups, FocusGoesToTheOptionChainOnlyWhenItIsTheWorkingWindow) {
    FakeSessionLink session;
    EXPECT_EQ(CUtility::FocusMainWindow(), 0);
    CWnd watch, chain;
    watch.CreateEx(0, AfxRegisterWndClass(0), "mw", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr);
    chain.CreateEx(0, AfxRegisterWndClass(0), "oc", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr);
    session.RegisterWindow(kKindMarketWatch, &watch, GetCurrentThreadId(), 1);
    session.RegisterWindow(kKindOptionChain, &chain, GetCurrentThreadId(), 1);
    EXPECT_EQ(CUtility::FocusMainWindow(), 1);
    EXPECT_EQ(::GetFocus(), watch.GetSafeHwnd());
    session.optionChainFlag = 1;
    EXPECT_EQ(CUtility::FocusMainWindow(), 1);
    EXPECT_EQ(::GetFocus(), chain.GetSafeHwnd());
    chain.DestroyWindow();
    watch.DestroyWindow();
}

}  // namespace
