// The kill-switch dialogs headless: their texts and focus, "No" and Esc send
// nothing, "Yes" posts one mass cancellation; pictures in the test's folder.

#include <gtest/gtest.h>

#include "OTTestSupport.h"
#include "ordertrade/CKillSwitch.h"
#include "platform/display/Display.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

using namespace ottest;

namespace {

// Drives the two kill-switch dialogs without a screen, against a fake link that records requests
// instead of sending them. SetUp starts the headless display unless it is already running, ties
// the helper to the link and empties the message-box list. A test then creates a dialog, paints
// it, reads its text and focus, and sends it button commands; link.posted and the message-box
// texts show what each command did.
struct KillSwitchTest : ::testing::Test {
    FakeLink link;
    COTHostHelperFOImpl helper;
    void SetUp() override {
        if (!platform::display::IsRunning()) platform::display::Start("headless");
        helper.SetLink(&link);
        // The service is shared by the whole process, so texts left by an earlier test would spoil
        // the counts below.
        platform::MessageBoxService::Instance().Clear();
    }
    std::string Text(CDialog& d) {
        char buffer[256] = {};
        d.GetDlgItemText(CKillSwitch::kTextId, buffer, sizeof buffer);
        return buffer;
    }
    HWND Focused(CDialog& d, UINT id) { return d.GetDlgItem(id)->GetSafeHwnd(); }
};

TEST_F(KillSwitchTest, UserLevel) {
    CKillSwitch dialog(nullptr, &helper);
    ASSERT_TRUE(dialog.Create(CKillSwitch::IDD));
    dialog.ShowWindow(SW_SHOW);
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::PumpPending();
    EXPECT_EQ(Text(dialog), "All outstanding orders for the user 1234 shall be cancelled.\nDo you want to continue?");
    EXPECT_EQ(::GetFocus(), Focused(dialog, IDOK));
    char caption[64] = {};
    dialog.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Kill Switch");
    EXPECT_TRUE(platform::display::SaveWindowPng(dialog.GetSafeHwnd(), testsupport::OutputPath("kill_switch.png")));

    // The Yes command below goes to the same window, so the test relies on No leaving the dialog
    // usable.
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);  // "No", and Esc
    EXPECT_TRUE(link.posted.empty());
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_EQ(link.posted.size(), 1u);
    // The code at offset 10 is in the machine's byte order, while the body fields are big-endian,
    // hence the two kinds of reader.
    EXPECT_EQ(Native16(link.posted[0], 10), 2060);
    EXPECT_EQ(Be32(link.posted[0], 168), 1234);
    EXPECT_EQ(Be16(link.posted[0], 116), 8);
    EXPECT_TRUE(platform::MessageBoxService::Instance().Texts().empty());
    dialog.DestroyWindow();
}

TEST_F(KillSwitchTest, MemberLevelAndAFailedPost) {
    CKillSwitchMemLevel dialog(nullptr, &helper);
    ASSERT_TRUE(dialog.Create(CKillSwitchMemLevel::IDD));
    dialog.ShowWindow(SW_SHOW);
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::PumpPending();
    EXPECT_EQ(Text(dialog),
              "All outstanding orders of all users for Trading Member DEM01 shall be cancelled.\nDo you want to continue?");
    // The focus starts on No here; the user-level dialog starts on Yes.
    EXPECT_EQ(::GetFocus(), Focused(dialog, IDCANCEL));
    EXPECT_TRUE(
        platform::display::SaveWindowPng(dialog.GetSafeHwnd(), testsupport::OutputPath("kill_switch_member.png")));
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(link.posted.empty());
    // PostToHost then returns 0 before it records anything, so the failure shows only in the
    // message box.
    link.postFails = 1;
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    const auto texts = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Communications has failed - Call Support");
    dialog.DestroyWindow();
}

}  // namespace
