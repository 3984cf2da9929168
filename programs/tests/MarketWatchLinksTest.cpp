// The market watch's links as the wiring installs them in a running terminal:
// traded quantities asked of the message server's thread handler, the theme
// name kept as the current and default theme, and order windows opened by the
// initiator.
#include <gtest/gtest.h>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "harness/TerminalHarness.h"
#include "marketwatch/CMarketWatch.h"

namespace {

// The message server's thread handler: answers for one token.
class FakeTradedQty : public CWnd {
public:
    FakeTradedQty() { CreateEx(0, AfxRegisterWndClass(0), "traded", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~FakeTradedQty() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_GET_TRADED_QTY) return CWnd::WindowProc(message, wParam, lParam);
        if (wParam != 2001) return 0;
        auto* q = reinterpret_cast<TRDQTYDATA*>(lParam);
        q->bought = 25;
        q->sold = 10;
        return 1;
    }
};

class FakeInitiator : public COTInitiator {
public:
    int OpenOTWindow(OT_INIT_INFO* info) override {
        opened.push_back(info ? info->tradeNumber : -1);
        return 1;
    }
    std::vector<int32_t> opened;
};

class MarketWatchLinks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.Configure());
        ASSERT_TRUE(t.Start());
        links = CMarketWatch::GetLinks();
        ASSERT_NE(links, nullptr);
    }
    harness::TerminalHarness t;
    CMarketWatchLinks* links = nullptr;
};

TEST_F(MarketWatchLinks, TradedQuantitiesComeFromTheMessageServersHandler) {
    double bought = -1, sold = -1;
    EXPECT_EQ(links->GetTradedQty(2001, bought, sold), 0);  // no handler yet
    CAppSession& s = t.Session();
    FakeTradedQty handler;
    ASSERT_GE(s.RegisterWindow(kKindMsgServerTH, &handler, ::GetCurrentThreadId(), 0), 0);
    EXPECT_EQ(links->GetTradedQty(2001, bought, sold), 1);
    EXPECT_EQ(bought, 25);
    EXPECT_EQ(sold, 10);
    bought = sold = -1;
    EXPECT_EQ(links->GetTradedQty(2002, bought, sold), 0);  // none traded
    EXPECT_EQ(bought, -1);
    s.g_WindowList.Unregister(kKindMsgServerTH, &handler);
}

TEST_F(MarketWatchLinks, ThemeNameBecomesTheCurrentAndDefaultTheme) {
    t.Session().m_ThemeName = "Night";
    EXPECT_EQ(links->GetCurrentThemeName(), "Night");
    links->SetCurrentTheme("Night (Modified)");
    EXPECT_EQ(t.Session().m_ThemeName, "Night (Modified)");
    std::string stored;
    CAppRegistry().GetUserValue("DefaultTheme", stored);
    EXPECT_EQ(stored, "Night (Modified)");
    links->SaveCurrentTheme("Night (Modified)", "theme.thm");  // no theme store yet: nothing breaks
}

TEST_F(MarketWatchLinks, OrderWindowsOpenThroughTheInitiator) {
    COTInitiator* real = COTInitiator::GetInstance();
    FakeInitiator fake;
    COTInitiator::SetInstance(&fake);
    OT_INIT_INFO info{};
    info.tradeNumber = 2001;
    links->OpenOTWindow(info);
    COTInitiator::SetInstance(real);
    ASSERT_EQ(fake.opened.size(), 1u);
    EXPECT_EQ(fake.opened[0], 2001);
}

}  // namespace
