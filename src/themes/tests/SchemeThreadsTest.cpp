#include <gtest/gtest.h>

#include <memory>

#include "SchemeTestSupport.h"
#include "platform/framework/CWnd.h"
#include "test-support/MessageThread.h"
#include "test-support/Pump.h"
#include "themes/CColorScheme.h"

using schemetest::ColourView;
using schemetest::FakeSession;

namespace {

// A coloured view on a second UI thread: the scheme reads and writes its
// record only on that thread, answering the scheme's sends there.
TEST(SchemeThreads, PushAndCollectReachAViewOfAnotherThreadOnItsOwnThread) {
    FakeSession s;
    testsupport::MessageThread ui;
    std::unique_ptr<ColourView> view;
    ui.Run([&] {
        view = std::make_unique<ColourView>(kKindTradeWindow);
        view->CreateEx(0, AfxRegisterWndClass(0), "trade", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                       nullptr);
        view->Fill(0x21);
    });
    s.Enter(view.get(), kKindTradeWindow, 0, ui.Id());
    ColourView* local = s.Open(kKindMessageWindow);
    local->Fill(0x04);

    CColorScheme scheme(s);
    scheme.CollectFromWindows();
    EXPECT_EQ(scheme.m_arrTrade.At(0)[23], 0x21);
    EXPECT_EQ(scheme.m_arrMessage.At(0)[0], 0x04);

    std::memset(scheme.m_arrTrade.At(0), 0x42, 24);
    scheme.PushToWindows();
    uint8_t seen[24] = {};
    int told = 0;
    ui.Run([&] {
        std::memcpy(seen, view->record, sizeof seen);
        told = view->told;
    });
    EXPECT_EQ(seen[0], 0x42);
    EXPECT_EQ(seen[23], 0x42);
    // The repaint is posted: it arrives once the thread has handled its queue.
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        ui.Run([&] { told = view->told; });
        return told == 1;
    }));
    ui.Run([&] {
        view->DestroyWindow();
        view.reset();
    });
}

}  // namespace
