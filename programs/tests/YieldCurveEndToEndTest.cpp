// The yield curve from the host: the demo dealer logs on against the host
// simulator; the dialog is made as the window factory makes it (no command
// of the terminal opens it), the host sends the curve's parameters, they
// reach the dialog through the host's routing and are kept in theta.dat,
// and the dealer types a maturity and presses Enter for its rate.
#include <gtest/gtest.h>

#include <string>

#include "LogonEndToEnd.h"
#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "options/CZCYC.h"
#include "options/CZCYCGraphDlg.h"
#include "platform/display/Display.h"
#include "platform/framework/CWinApp.h"
#include "platform/display/Keys.h"
#include "platform/sys/FileSystem.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpPending;
using testsupport::PumpUntil;

class YieldCurveEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        LogOnAndWaitForDownloads();
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        zcyc::DestroyGraphDialog();
        LogonEndToEnd::TearDown();
    }
};

TEST_F(YieldCurveEndToEnd, TheHostsParametersAreKeptDrawnAndCalculated) {
    CAppSession& s = t.Session();
    CWnd* made = CAppFactory().CreateZCYCGraphDlg(true);
    ASSERT_NE(made, nullptr);
    CZCYCGraphDlg* d = zcyc::GraphDialog();
    ASSERT_EQ(made, d);
    EXPECT_EQ(s.g_WindowList.GetWindow(kKindZCYCGraphDlg, 0), d);
    EXPECT_FALSE(d->IsWindowVisible());
    const std::string theta = CZCYC::GetFilePath(zcyc::kThetaFile);
    EXPECT_FALSE(platform::FileExists(theta));

    ASSERT_EQ(sim.Command("emit 5297 b0=7.5 b1=-1 b2=2 tau=1.5"), "ok");
    ASSERT_TRUE(PumpUntil([&] { return platform::FileExists(theta); }, 10000)) << BoxTexts() << sim.Log();

    d->ShowWindow(SW_SHOW);
    PumpPending();
    ::RedrawWindow(d->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    EXPECT_EQ(d->DrawnPoints(), 1044);
    EXPECT_EQ(d->Text(CZCYCGraphDlg::kStatus), "");
    EXPECT_TRUE(platform::display::SaveWindowPng(d->GetSafeHwnd(), testsupport::OutputPath("zcyc_graph_live.png")));

    // The years box has the focus when the dialog shows: 5, then Enter as
    // the message loop offers it.
    ::SetFocus(::GetDlgItem(d->GetSafeHwnd(), CZCYCGraphDlg::kYears));
    platform::display::InjectKeyPress('5');
    PumpPending();
    EXPECT_EQ(d->Text(CZCYCGraphDlg::kYears), "5");
    MSG enter{::GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    if (!AfxGetApp()->PreTranslateMessage(&enter)) {
        ::TranslateMessage(&enter);
        ::DispatchMessage(&enter);
    }
    PumpPending();
    EXPECT_EQ(d->Text(CZCYCGraphDlg::kRate), "7.7179") << BoxTexts();
}

}  // namespace
