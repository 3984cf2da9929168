// The ticker window: the strip as painted, its settings texts and window
// state, and the feed's thread queueing while the main thread scrolls and
// paints.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "SecuritiesTestDb.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "securities/CFOTicker.h"
#include "securities/CTickerThrdHndlr.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

using namespace sectest;

class TickerWindowTest : public TickerDbTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        TickerDbTest::SetUp();
        ticker = std::make_unique<CFOTicker>();
        ticker->SetDatabase(&db_);
        ticker->CreateEx(0, AfxRegisterWndClass(0), "Ticker", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 23), nullptr, 0);
        session.g_WindowList.Register(kKindFOTicker, ticker.get(), GetCurrentThreadId());
    }
    void TearDown() override {
        session.g_WindowList.Unregister(kKindFOTicker, ticker.get());
        ticker->DestroyWindow();
        ticker.reset();
        TickerDbTest::TearDown();
    }
    void Feed(int32_t token, int32_t price, int32_t volume) {
        std::vector<uint8_t> e = EntryFO(token, 1, price, volume);
        ticker->OnTickerBcast(e.data());
    }

    CAppSession session;
    std::unique_ptr<CFOTicker> ticker;
};

TEST_F(TickerWindowTest, TheStripShowsItsItemsInAlternatingColours) {
    ticker->Items().SetSpeedMode(1);
    ticker->Items().SetSpeed(100);
    for (int i = 0; i < 6; ++i) Feed(i % 2 ? kOption : kFuture, 805000000 + i * 2500, 10 + i);
    // Scroll until the strip is full.
    for (int step = 0; step < 60; ++step) {
        ::SendMessage(ticker->GetSafeHwnd(), WM_TIMER, CGTicker::kTimerId, 0);
        testsupport::PumpPending();
    }
    ticker->UpdateWindow();
    testsupport::PumpPending();
    auto picture = platform::display::Compose(ticker->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("ticker_scrolling.png")));
    int first = 0, second = 0;
    const COLOR_TICKER& c = ticker->Colours();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 900; ++x) {
            const COLORREF p = picture->Pixel(x, y);
            first += p == c.itemText0 ? 1 : 0;
            second += p == c.itemText1 ? 1 : 0;
        }
    EXPECT_GT(first, 50);
    EXPECT_GT(second, 50);
}

TEST_F(TickerWindowTest, SettingsAndWindowStateCarryDirectionAndSpeedMode) {
    ticker->Items().SetSpeedMode(1);
    ticker->SetDirection(1);
    EXPECT_EQ(ticker->SettingsText(), "0,0,900,23|1|1|");
    BYTE* blob = nullptr;
    ASSERT_EQ(ticker->SaveWindowState(&blob), 8);
    int32_t saved[2];
    std::memcpy(saved, blob, 8);
    EXPECT_EQ(saved[0], 1);
    EXPECT_EQ(saved[1], 1);
    ticker->SetDirection(-1);
    ticker->Items().SetSpeedMode(0);
    ticker->RestoreWindowState(blob, 8);
    delete[] blob;
    EXPECT_EQ(ticker->Items().Direction(), 1);
    EXPECT_EQ(ticker->Items().SpeedMode(), 1);
    EXPECT_EQ(ticker->GetWindowKind(), 3001);
}

TEST_F(TickerWindowTest, TheFeedThreadQueuesWhileTheWindowScrollsAndPaints) {
    ticker->Items().SetSpeed(5);
    std::atomic<bool> done{false};
    std::thread feed([&] {
        // The decoder's thread has database contexts of its own.
        ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        CTickerThrdHndlr handler;
        handler.SetDatabase(&db_);
        for (int b = 0; b < 800; ++b) {
            std::vector<std::vector<uint8_t>> entries;
            for (int i = 0; i < 25; ++i) entries.push_back(EntryFO(kFuture, 1, 800000000 + i, 1 + i));
            std::vector<uint8_t> m = Broadcast(entries);
            handler.HandOnEntries(m.data(), m.size(), 1);
        }
        db_.CloseDatabase(-1, nullptr);
        done = true;
    });
    while (!done) {
        ::SendMessage(ticker->GetSafeHwnd(), WM_TIMER, CGTicker::kTimerId, 0);
        testsupport::PumpPending();
    }
    feed.join();
    const CTickerItems::View v = ticker->Items().Inspect();
    EXPECT_LE(v.count, CTickerItems::kTrimAt + 1);
    EXPECT_TRUE(v.alternating);
}

}  // namespace
