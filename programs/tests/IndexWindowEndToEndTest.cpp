// The index window and the multiple-index window of a running terminal: the
// demo dealer logs on against the host simulator; an index window made by
// the factory's creator is entered in kind 6's list after the asset window,
// so the host's 7213 reaches it: it leaves the asset prices (the asset
// layout) alone and shows the indices of one in the index layout; it answers
// the dealer's keys and mouse and stores its settings as "IndexWindow-1" when
// the dealer signs off. The multiple-index window lists the stored indices
// and its Print puts the report on one landscape A4 page of "PDF Files".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "LogonEndToEnd.h"
#include "PrintEndToEnd.h"
#include "app/CAppFactory.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "charts/CIndexWindow.h"
#include "charts/CMultipleIndex.h"
#include "charts/IndexMessages.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "runtime/CRegistry.h"
#include "securities/CAssetWindow.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/CMDIChild.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpPending;
using testsupport::PumpUntil;

struct StoredIndex {
    const char* name;
    int32_t value, close;
    char indicator;
};
const StoredIndex kIndices[] = {{"Mirab Banks", 402000, 410000, '-'},
                           {"Mirab Composite", 512345, 500000, '+'},
                           {"Mirab Metals", 300000, 300000, ' '}};

// The index records as an index broadcast leaves them in the common database:
// the host simulator sends the main index's values but no index broadcast.
void StoreIndices(CAppSession& s) {
    for (const StoredIndex& x : kIndices) {
        std::vector<uint8_t> m(charts::kEntriesOffset + sizeof(charts::INDEX_BCAST_RECORD), 0);
        const int16_t count = 1;
        std::memcpy(m.data() + charts::kCountOffset, &count, 2);
        charts::INDEX_BCAST_RECORD r{};
        std::memcpy(r.index_name, x.name, std::strlen(x.name));
        r.index_value = x.value;
        r.high = x.value + 100;
        r.low = x.value - 100;
        r.close = x.close;
        r.market_capitalisation = 3.5e13;
        r.net_change_indicator = x.indicator;
        std::memcpy(m.data() + charts::kEntriesOffset, &r, sizeof r);
        ASSERT_EQ(s.m_pDatabase->UpdtIndexOnBcast(m.data(), m.size()), 0);
    }
}

void PutBe32(std::vector<uint8_t>& m, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) m[at + static_cast<size_t>(i)] = static_cast<uint8_t>(u >> (24 - 8 * i));
}

// The host's index broadcast in the index layout as the host writes it
// (numbers big-endian), in hex for the simulator's "send": one record a
// stored index, each moved by `step` hundredths.
std::string IndexBroadcastHex(int32_t step) {
    constexpr size_t kRecord = sizeof(charts::INDEX_BCAST_RECORD);
    const size_t count = std::size(kIndices);
    std::vector<uint8_t> m(charts::kEntriesOffset + kRecord * count, 0);
    m[charts::kCodeOffset] = static_cast<uint8_t>(TC_BCAST_INDEX >> 8);
    m[charts::kCodeOffset + 1] = static_cast<uint8_t>(TC_BCAST_INDEX & 0xFF);
    m[charts::kCountOffset + 1] = static_cast<uint8_t>(count);
    for (size_t i = 0; i < count; ++i) {
        const StoredIndex& x = kIndices[i];
        const size_t at = charts::kEntriesOffset + kRecord * i;
        std::memcpy(&m[at], x.name, std::strlen(x.name));
        const int32_t value = x.value + step;
        PutBe32(m, at + offsetof(charts::INDEX_BCAST_RECORD, index_value), value);
        PutBe32(m, at + offsetof(charts::INDEX_BCAST_RECORD, high), value + 100);
        PutBe32(m, at + offsetof(charts::INDEX_BCAST_RECORD, low), value - 100);
        PutBe32(m, at + offsetof(charts::INDEX_BCAST_RECORD, open), x.close);
        PutBe32(m, at + offsetof(charts::INDEX_BCAST_RECORD, close), x.close);
        m[at + offsetof(charts::INDEX_BCAST_RECORD, net_change_indicator)] = static_cast<uint8_t>(
            value > x.close ? '+' : value < x.close ? '-' : ' ');
    }
    std::string hex;
    char two[3];
    for (uint8_t b : m) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
        out.push_back(text.substr(from, bar - from));
    return out;
}

class IndexWindowEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(UploadMasterFilesAndLogOn());
        platform::MessageBoxService::Instance().Clear();
    }
};

TEST_F(IndexWindowEndToEnd, StandsBesideTheAssetWindowLeavesAssetPricesAloneAndAnswersTheDealer) {
    CAppSession& s = t.Session();
    ASSERT_NO_FATAL_FAILURE(StoreIndices(s));
    CAssetWindow* asset = logone2e::FindView<CAssetWindow>(s, kKindAssetWindow);
    ASSERT_NE(asset, nullptr);
    CMDIChildWnd* frame = CAppFactory().CreateIndexWindow(true);
    ASSERT_NE(frame, nullptr);
    PumpPending();
    auto* w = dynamic_cast<CIndexWindow*>(dynamic_cast<CMDIChild*>(frame)->GetView());
    ASSERT_NE(w, nullptr);
    // Kind 6's list: the asset window, then the index window, each with its
    // own number.
    EXPECT_EQ(CUtility::FindWindowIndex(kKindAssetWindow, asset), 0);
    EXPECT_EQ(CUtility::FindWindowIndex(kKindAssetWindow, w), 1);
    EXPECT_EQ(asset->GetFrame()->GetWindowId(), 6001);
    EXPECT_EQ(dynamic_cast<CMDIChild*>(frame)->GetWindowId(), 6002);
    // The list is full: a second index window is not made.
    EXPECT_EQ(CAppFactory().CreateIndexWindow(true), nullptr);
    CGridCtrl& g = *w->GetGrid();
    ASSERT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(w->GetDisplayMode(), 1);
    // The factory's frame grows to hold the row and the arrow buttons whole.
    CRect client, button;
    w->GetClientRect(&client);
    w->GetDownButton().GetWindowRect(&button);
    w->ScreenToClient(&button);
    EXPECT_LE(button.right, client.right);
    EXPECT_LE(button.bottom, client.bottom);

    // The host's asset price reaches both windows of the kind: the asset
    // window shows it, the index window's rows stay as they are.
    ASSERT_FALSE(asset->GetRows().empty());
    const int32_t token = asset->GetRows()[0].token;
    ASSERT_EQ(sim.Command("price " + std::to_string(token) + " 83.5000 bid=83.4900 ask=83.5100 close=83.0000 hold")
                  .substr(0, 2),
              "ok");
    ASSERT_EQ(sim.Command("emit 7213 asset=" + std::to_string(token)).substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return asset->GetGrid()->GetCellText(0, 3) == "83.5000"; }, 10000)) << sim.Log();
    PumpPending();
    EXPECT_EQ(g.GetRowCount(), 3);
    EXPECT_FALSE(w->BroadcastReceived());
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();

    // The host's index broadcast: the index window shows each index's value.
    auto shown = [&](const char* name) {
        for (int r = 0; r < g.GetRowCount(); ++r)
            if (g.GetCellText(r, 0) == name) return g.GetCellText(r, 1);
        return std::string();
    };
    ASSERT_EQ(sim.Command("send 1 " + IndexBroadcastHex(2500)).substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return w->BroadcastReceived(); }, 10000)) << sim.Log();
    PumpPending();
    EXPECT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(shown("Mirab Banks"), "4045.00");
    EXPECT_EQ(shown("Mirab Composite"), "5148.45");
    EXPECT_EQ(shown("Mirab Metals"), "3025.00");

    // Down on the grid steps the one index shown forward, Up back.
    auto top = [&] { return g.GetCellText(g.GetRowOrder()[0], 0); };
    const std::string first = top();
    frame->MDIActivate();
    g.SetFocus();
    platform::display::InjectKeyPress(VK_DOWN);
    PumpPending();
    EXPECT_NE(top(), first);
    platform::display::InjectKeyPress(VK_UP);
    PumpPending();
    EXPECT_EQ(top(), first);

    // A right click on the row: the menu, whose first entry switches to the full display.
    ::RedrawWindow(t.Frame()->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    CRect cell = g.GetCellRect(g.GetRowOrder()[0], 0);
    g.ClientToScreen(&cell);
    std::shared_ptr<platform::gfx::MemorySurface> menu;
    testsupport::ModalScript script;
    // The picture once the menu is up, taken without pumping: the menu's loop runs the steps.
    int tries = 0;
    script.Add([&] {
        if (w->MenusShown() == 0 || ++tries < 4) return false;
        if (HWND popup = ::WindowFromPoint(POINT{cell.left + 18, cell.top + 13})) ::UpdateWindow(popup);
        menu = platform::display::ComposeScreen();
        return true;
    });
    script.Add([&] {
        // Down to the first entry, Enter to choose it (the menu's loop reads keys, not characters).
        platform::display::InjectKeyPress(VK_DOWN);
        platform::display::InjectKeyPress(VK_RETURN);
        return true;
    });
    script.Start();
    platform::display::InjectMouseButton(platform::display::MouseButton::kRight, true, cell.left + 10, cell.top + 5);
    platform::display::InjectMouseButton(platform::display::MouseButton::kRight, false, cell.left + 10, cell.top + 5);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 10000));
    PumpPending();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->SavePng(testsupport::OutputPath("index_window_live_menu.png")));
    EXPECT_EQ(w->GetDisplayMode(), 0);
    ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("index_window_live.png")));

    // The dealer signs off: the close box, then Enter on the permanent
    // sign-off and on its confirmation. The settings step reaches the index
    // window through kind 6's list, and it stores its own entry beside the
    // asset window's.
    // The dealer's settings key (the logged-off session names no user).
    const CMarketSession& market = s.GetMarketSession(s.GetCurrentMarket());
    const int user = market.m_UserType == 1 || market.m_UserType == 2 ? market.m_LogonUserId : market.m_UserId;
    const std::string settings = std::string(CAppRegistry::kRootPath) + "\\User Settings\\" + std::to_string(user);
    ASSERT_NO_FATAL_FAILURE(SignOffByKeys());
    PumpPending();
    CRegistry key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, settings, "", 0), 1) << settings;
    const std::string index = key.ReadString("IndexWindow-1"), assets = key.ReadString("IndexWindow-0");
    const std::vector<std::string> stored = Fields(index), assetStored = Fields(assets);
    ASSERT_EQ(stored.size(), 19u) << index;
    EXPECT_EQ(stored[3], "0") << "the full display the dealer chose: " << index;
    ASSERT_GT(assetStored.size(), 3u) << assets;
    EXPECT_EQ(assetStored[3], "1") << "the asset window keeps its short display: " << assets;
}

class MultipleIndexPrint : public printe2e::PrintEndToEndBase {
protected:
    void TearDown() override {
        if (CMultipleIndex* d = CMultipleIndex::GetOpen()) d->DestroyWindow();
        PumpPending();
        PrintEndToEndBase::TearDown();
    }
};

TEST_F(MultipleIndexPrint, TheReportPrintsLandscapeA4WithEveryIndex) {
    ASSERT_NO_FATAL_FAILURE(UploadAndLogOn());
    ASSERT_NO_FATAL_FAILURE(StoreIndices(t.Session()));
    ASSERT_EQ(OpenMultipleIndex(), 1);
    CMultipleIndex* d = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (d = CMultipleIndex::GetOpen()) && d->IsWindowVisible(); }, 10000));
    ASSERT_EQ(d->GetGrid()->GetRowCount(), 3);
    harness::TerminalHarness::SaveWindowPng(d->GetSafeHwnd(), "multiple_index_live.png");
    // The dealer clicks Print.
    CRect print;
    ::GetWindowRect(::GetDlgItem(d->GetSafeHwnd(), CMultipleIndex::kPrint), &print);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, print.CenterPoint().x,
                                         print.CenterPoint().y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, print.CenterPoint().x,
                                         print.CenterPoint().y);
    // The dealer takes the print dialog as it comes: landscape.
    const std::string text = PrintThePreview("", "multiple_index_report.pdf", true);
    // The print dialog came up set to landscape.
    bool asked = false;
    for (const auto& r : platform::fw::CommonDialogService::Instance().Log())
        if (r.kind == platform::fw::CommonDialogKind::kPrint) asked = r.landscape;
    EXPECT_TRUE(asked);
    EXPECT_NE(text.find("End of Report"), std::string::npos) << text;
    for (const StoredIndex& x : kIndices) EXPECT_NE(text.find(x.name), std::string::npos) << x.name << "\n" << text;
    const std::string info = printtest::Capture({"pdfinfo", testsupport::OutputPath("multiple_index_report.pdf")});
    // One landscape A4 page: the report's 156-character lines whole, the
    // market capitalisation's heading and figures at their ends.
    EXPECT_NE(info.find("841.92 x 595.32 pts (A4)"), std::string::npos) << "landscape A4\n" << info;
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(text.find("Curr.Mcap"), std::string::npos) << text;
    EXPECT_NE(text.find("(inCrores)"), std::string::npos) << text;
}

}  // namespace
