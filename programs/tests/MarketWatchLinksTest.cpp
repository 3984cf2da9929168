// The market watch's links as the wiring installs them in a running terminal:
// traded quantities asked of the message server's thread handler, the theme
// store's stand-in, and order windows opened by the initiator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "harness/TerminalHarness.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/sys/Paths.h"
#include "runtime/CUtility.h"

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

// The market watch's theme store is the themes' own: the theme in force with
// its checksum, the user's theme folder, and the layout written as a file.
TEST_F(MarketWatchLinks, TheThemeStoreKeepsTheThemeInForceAndWritesTheLayout) {
    CMarketWatchTheme* theme = CMarketWatch::GetTheme();
    ASSERT_NE(theme, nullptr);
    CAppSession& s = t.Session();
    s.m_ThemeName = "Night";
    EXPECT_EQ(theme->GetCurrentThemeName(), "Night");
    theme->SetCurrentTheme("Night (Modified)", 77);
    EXPECT_EQ(s.m_ThemeName, "Night (Modified)");
    EXPECT_EQ(s.m_ThemeChecksum, 77u);
    s.SetCurrentMarket(1);
    s.GetMarketSession(1).m_UserId = 1001;
    const std::string folder = theme->GetUserThemeFolder();
    EXPECT_EQ(folder, CUtility::GetPath(1, 11) + "\\User1001CD");
    uint32_t checksum = 0;
    EXPECT_EQ(theme->SaveCurrentTheme("Night (Modified)", folder + "\\Theme_1001_1.thm", 0, checksum, 1, 0), 1);
    std::string native;
    ASSERT_TRUE(platform::ResolvePath(folder + "\\Theme_1001_1.thm", native));
    ASSERT_TRUE(std::filesystem::exists(native));
    // The header's name follows its 12 bytes.
    std::ifstream in(native, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(12, 16), "Night (Modified)");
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
