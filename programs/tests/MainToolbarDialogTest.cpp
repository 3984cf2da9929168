// The toolbar dialog on the main frame's own toolbar: its buttons' pictures
// in the list, the fixed button never offered.
#include <gtest/gtest.h>

#include <memory>

#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "platform/gfx/SysColors.h"
#include "platform/sys/StringTable.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/CCustomizeToolbarDialog.h"

namespace {

// Builds the real main frame with its toolbar, hands that toolbar to the customise dialog and
// checks the rows the dialog lists. The suite set-up starts a headless display once, and each test
// gets its own parent window for the dialog. The button captions come from test strings, which the
// tear-down clears so that they don't reach the next test.
struct MainToolbarDialog : ::testing::Test {
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    CWnd view;
    void SetUp() override {
        // A class background given as a system colour is the colour's index plus one.
        ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                                  "View", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 420), nullptr, 0));
    }
    void TearDown() override {
        if (view.m_hWnd) view.DestroyWindow();
        platform::ClearTestStrings();
        testsupport::PumpPending();
    }
};

TEST_F(MainToolbarDialog, ListsTheMainFramesButtonsWithTheirPictures) {
    // The list shows the part after the newline with a space in front: 7008 is listed as " Buy
    // Order Entry", not "Buy".
    platform::AddTestString(7002, "Market By Price\nMarket By Price");
    platform::AddTestString(7008, "Buy\nBuy Order Entry");
    CAppSession session;
    auto* frame = new CVRANMain;
    session.SetMainFrame(frame);
    ASSERT_TRUE(frame->Create(nullptr, "VRAN-FXD", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr));
    ASSERT_EQ(frame->CreateToolBar(), 1);
    frame->HideFixedToolbarButtons();
    auto d = std::make_unique<CCustomizeToolbarDialog>();
    d->SetToolBar(frame->GetToolBar());
    ASSERT_TRUE(d->Create(CCustomizeToolbarDialog::kTemplateId, &view));
    d->ShowWindow(SW_SHOW);
    EXPECT_EQ(d->GetList().GetItemCount(), 29);  // 23 buttons and 6 separators; 7018 is not customisable
    EXPECT_EQ(d->GetList().GetItemText(0, 0), " Market By Price");
    EXPECT_EQ(d->GetList().GetItemText(6, 0), " Buy Order Entry");
    LVITEM buy{};
    buy.mask = LVIF_IMAGE;
    buy.iItem = 6;
    d->GetList().SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&buy));
    // Row 6 has picture 5 because a separator takes up a row but has no picture.
    EXPECT_EQ(buy.iImage, 5);  // the sixth picture of the strip
    testsupport::PumpPending();
    d->UpdateWindow();
    auto picture = platform::display::Compose(d->m_hWnd);
    ASSERT_TRUE(picture);
    picture->SavePng(testsupport::OutputPath("toolbar_customize_main.png"));
    // The dialog goes before the frame, whose toolbar it was given.
    d->DestroyWindow();
    frame->StopUIThreads();
    frame->DestroyWindow();
    testsupport::PumpPending();
}

}  // namespace
