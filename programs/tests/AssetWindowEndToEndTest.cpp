// The asset prices reach the terminal: the demo dealer uploads the host's
// master files and logs on against the host simulator; the host moves an
// asset and broadcasts its price (7213); the asset window the main frame
// made at logon stores it in the asset record and shows it, and the window's
// command puts it away and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppSession.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/display/Display.h"
#include "securities/CAssetWindow.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/CMDIChild.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpUntil;

class AssetWindowEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(UploadMasterFilesAndLogOn());
    }
    ldb_asset_info Stored(int32_t token) {
        std::vector<ldb_asset_info> all;
        t.Session().m_pDatabase->GetAllAssetsByToken(all);
        for (const ldb_asset_info& a : all)
            if (a.asset_token == token) return a;
        return {};
    }
};

// The window the logon shows: its frame holds the grid's row and the arrow
// buttons whole, a row's height and no more, as its picture shows.
TEST_F(AssetWindowEndToEnd, TheFrameAtLogonHoldsItsRowWhole) {
    CAppSession& s = t.Session();
    CAssetWindow* w = logone2e::FindView<CAssetWindow>(s, kKindAssetWindow);
    ASSERT_NE(w, nullptr);
    CWnd* frame = w->GetFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->IsWindowVisible() != 0; }, 10000));
    ASSERT_EQ(w->GetDisplayMode(), 1) << "the short display of a first logon";
    EXPECT_EQ(w->GetStyle() & WS_VSCROLL, 0u) << "the short display shows no scroll bar beside its buttons";
    testsupport::PumpPending();
    CRect client;
    w->GetClientRect(&client);
    auto inView = [&](CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        w->ScreenToClient(&r);
        return r;
    };
    const CRect grid = inView(*w->GetGrid());
    EXPECT_GE(w->GetGrid()->GetRowHeight(0), 15);
    for (const CRect& part : {grid, inView(w->GetUpButton()), inView(w->GetDownButton())}) {
        EXPECT_GE(part.left, 0);
        EXPECT_GE(part.top, 0);
        EXPECT_LE(part.right, client.right) << "cut on the right";
        EXPECT_LE(part.bottom, client.bottom) << "cut at the bottom";
    }
    EXPECT_LE(client.bottom, grid.bottom + grid.top) << "the frame is a row high";
    ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    testsupport::PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("asset_window_at_logon.png")));
}

TEST_F(AssetWindowEndToEnd, TheHostsAssetPricesAreStoredAndShown) {
    CAppSession& s = t.Session();
    CAssetWindow* w = logone2e::FindView<CAssetWindow>(s, kKindAssetWindow);
    ASSERT_NE(w, nullptr) << "the main frame makes the asset window at logon";
    ASSERT_FALSE(w->GetRows().empty()) << "the upload's asset records";
    const int32_t token = w->GetRows()[0].token;
    const std::string asset = std::to_string(token);
    ASSERT_EQ(sim.Command("price " + asset + " 83.5000 bid=83.4900 ask=83.5100 close=83.0000 hold").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7213 asset=" + asset).substr(0, 2), "ok");
    EXPECT_TRUE(PumpUntil([&] { return Stored(token).deal_price == 835000000; }, 10000)) << sim.Log();
    const ldb_asset_info a = Stored(token);
    EXPECT_EQ(a.bid_price, 834900000);
    EXPECT_EQ(a.ask_price, 835100000);
    EXPECT_EQ(a.asset_field_c, 830000000);
    // The spot at the asset's decimals (the upload's asset lines keep 4).
    const auto precision = w->GetRows()[0].precision;  // a packed field: copied out first
    EXPECT_EQ(precision, 4);
    EXPECT_EQ(w->GetGrid()->GetCellText(0, 3), "83.5000");

    // Ctrl+I puts the window away and brings it back.
    CWnd* frame = w->GetFrame();
    ASSERT_NE(frame, nullptr);
    const bool shown = frame->IsWindowVisible() != 0;
    t.Frame()->SendMessage(WM_COMMAND, ID_ASSET_WINDOW, 0);
    EXPECT_NE(frame->IsWindowVisible() != 0, shown);
    if (!frame->IsWindowVisible()) t.Frame()->SendMessage(WM_COMMAND, ID_ASSET_WINDOW, 0);
    EXPECT_TRUE(frame->IsWindowVisible());
    // Every asset in view, the price columns at their full widths (each
    // hidden and shown again, the frame following).
    w->OnLayoutCommand(CAssetWindow::kCmdDisplay);
    for (UINT column : {CAssetWindow::kCmdColumnBid, CAssetWindow::kCmdColumnAsk, CAssetWindow::kCmdColumnSpot})
        for (int twice = 0; twice < 2; ++twice) w->OnLayoutCommand(column);
    EXPECT_EQ(w->GetGrid()->GetColumnWidth(3), 90);
    testsupport::PumpPending();
    ::RedrawWindow(t.Frame()->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("asset_live.png")));
}

}  // namespace
