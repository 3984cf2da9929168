// The market watch end to end: the demo dealer's two panes, kept from an
// earlier day in "PaneInfo" and MW-1001CD.dat, come back at the logon against
// the host simulator; the host's prices raise one row and lower another in
// each pane (blue and red cells); a contract added to the first pane asks the
// host once for its quote (1130) and shows the reply (1131); the hidden second
// pane's changes are there when its tab is shown after the random-update
// timer's tick on the test clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "HostTestSupport.h"
#include "MarketWatchEndToEnd.h"
#include "localdb/CKorvexDB.h"
#include "platform/window/Clock.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "ui/CMDIChild.h"

namespace {

using namespace mwe2e;

// The test clock in place of the real one while it lives, starting where the
// real one stands, so that the timers already set keep their times.
struct ClockFromNow {
    ClockFromNow() : clock(platform::GetClock()->TickMs(), platform::GetClock()->WallTimeMs()) {
        platform::SetClock(&clock);
    }
    ~ClockFromNow() { platform::SetClock(nullptr); }
    platform::TestClock clock;
};

class MarketWatchEndToEnd : public RestoredPanes {
protected:
    static double Number(CMarketWatch* v, int row, int col) {
        return std::atof(v->GetGrid()->GetCellText(row, col).c_str());
    }
    // Every row shows its last price.
    bool Shows(CMarketWatch* v, const std::vector<std::pair<int, double>>& rows) {
        return PumpUntil(
            [&] {
                for (const auto& [row, ltp] : rows)
                    if (Number(v, row, mwcol::kLtp) != ltp) return false;
                return true;
            },
            15000);
    }
    // A rise colours the last and the buy price with palette entry 0 (blue)
    // and the sell price with entry 1 (red, sell prices the other way round);
    // a fall the reverse. Each changed cell is highlighted.
    void ExpectColours(CMarketWatch* v, int row, bool rose) {
        const CGridCtrl& g = *v->GetGrid();
        const COLORREF up = g.GetPaletteBackColour(0), down = g.GetPaletteBackColour(1);
        EXPECT_EQ(up, 0xFF0000u);    // blue
        EXPECT_EQ(down, 0x0000FFu);  // red
        for (int col : {mwcol::kLtp, mwcol::kBuyPrice}) {
            EXPECT_EQ(g.GetCellBackColour(row, col), rose ? up : down) << "row " << row << " column " << col;
            EXPECT_TRUE(g.IsCellHighlighted(row, col)) << "row " << row << " column " << col;
        }
        EXPECT_EQ(g.GetCellBackColour(row, mwcol::kSellPrice), rose ? down : up) << "row " << row;
    }
};

TEST_F(MarketWatchEndToEnd, TwoPanesComeBackFromTheirFileAndFollowTheHostsPrices) {
    CAppSession& s = t.Session();
    // The two panes of the list, as tabs of one frame, their rows in the file's order.
    EXPECT_EQ(CUtility::CountMarketWatches(), 2);
    EXPECT_EQ(first->GetPaneName(), "MW1");
    EXPECT_EQ(second->GetPaneName(), "MW2");
    EXPECT_EQ(::GetParent(first->GetSafeHwnd()), ::GetParent(second->GetSafeHwnd()));
    // The frame keeps its tab strip with the tab scroll bar beside it; the
    // added pane took the market watch's frame defaults as the first did.
    auto* frame = dynamic_cast<CMDIChild*>(CWnd::FromHandle(::GetParent(first->GetSafeHwnd())));
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->GetTabScrollBar(), nullptr);
    EXPECT_EQ(second->GetWindowKey().rfind("MW", 0), 0u);
    for (auto [view, rows] : {std::pair{first, &pane1}, std::pair{second, &pane2}})
        for (size_t i = 0; i < rows->size(); ++i) {
            EXPECT_EQ(view->GetGrid()->GetCellText(static_cast<int>(i), mwcol::kInstrument), "FUTCUR");
            EXPECT_EQ(view->GetGrid()->GetCellText(static_cast<int>(i), mwcol::kSymbol), (*rows)[i].symbol);
        }
    EXPECT_EQ(first->GetRowToken(3), 0);

    // The first pane: USDINR goes up, EURINR down; GBPINR stays as it was.
    ASSERT_NO_FATAL_FAILURE(ShowTab(first, 0));
    const std::string gbpBefore = first->GetGrid()->GetCellText(2, mwcol::kLtp);
    ASSERT_NO_FATAL_FAILURE(HostPrices({{pane1[0].token, "83.5000"}, {pane1[1].token, "90.5000"}}));
    ASSERT_TRUE(Shows(first, {{0, 83.5}, {1, 90.5}})) << "hostsim log:\n" << sim.Log();
    ASSERT_NO_FATAL_FAILURE(HostPrices({{pane1[0].token, "83.7500"}, {pane1[1].token, "90.2500"}}));
    ASSERT_TRUE(Shows(first, {{0, 83.75}, {1, 90.25}})) << "hostsim log:\n" << sim.Log();
    ExpectColours(first, 0, true);
    ExpectColours(first, 1, false);
    EXPECT_EQ(first->GetGrid()->GetCellText(2, mwcol::kLtp), gbpBefore);

    // A contract added on the first empty row asks the host for its quote
    // once and shows the host's reply.
    ASSERT_EQ(sim.Command("price " + std::to_string(added.token) + " 90.6000 hold").substr(0, 2), "ok");
    const std::map<std::string, std::string> quote =
        hosttest::AnswerFields(sim.Command("price " + std::to_string(added.token)));
    ldb_security_info contract{};
    ASSERT_EQ(s.m_pDatabase->GetSecurityInfoByToken(added.token, &contract), 0);
    const int asked = sim.CountInLog("quote request for token ");
    ASSERT_EQ(first->AddContractRow(CMarketWatch::KeyOfContract(contract), 3, 1, 0, 0, 0, 0), 0) << BoxTexts();
    EXPECT_EQ(first->GetRowToken(3), added.token);
    CGridCtrl& grid = *first->GetGrid();
    const bool answered = PumpUntil([&] { return grid.GetCellText(3, mwcol::kUpdate) == " "; }, 15000);
    ASSERT_TRUE(answered) << "update [" << grid.GetCellText(3, mwcol::kUpdate) << "]\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(sim.CountInLog("quote request for token "), asked + 1);
    EXPECT_EQ(sim.CountInLog("quote request for token " + std::to_string(added.token) + " answered"), 1);
    EXPECT_EQ(grid.GetCellText(3, mwcol::kSymbol), "EURINR");
    EXPECT_DOUBLE_EQ(Number(first, 3, mwcol::kLtp), 90.6);
    EXPECT_DOUBLE_EQ(Number(first, 3, mwcol::kBuyPrice), std::atof(quote.at("bid").c_str()));
    EXPECT_DOUBLE_EQ(Number(first, 3, mwcol::kSellPrice), std::atof(quote.at("ask").c_str()));
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(first->GetSafeHwnd()), "mw_pane1.png").empty());

    // The second pane, behind the first: JPYINR up, USDINR of the second
    // month down. Its cells take the prices at once; the random-update
    // timer's tick ages their highlights by one.
    ClockFromNow clock;
    EXPECT_FALSE(::IsWindowVisible(second->GetSafeHwnd()));
    ASSERT_NO_FATAL_FAILURE(HostPrices({{pane2[0].token, "55.5000"}, {pane2[1].token, "83.9000"}}));
    ASSERT_TRUE(Shows(second, {{0, 55.5}, {1, 83.9}})) << "hostsim log:\n" << sim.Log();
    ASSERT_NO_FATAL_FAILURE(HostPrices({{pane2[0].token, "55.7500"}, {pane2[1].token, "83.6500"}}));
    ASSERT_TRUE(Shows(second, {{0, 55.75}, {1, 83.65}})) << "hostsim log:\n" << sim.Log();
    ExpectColours(second, 0, true);
    ExpectColours(second, 1, false);
    const int mark = second->GetGrid()->GetCellHighlight(0, mwcol::kLtp);
    ASSERT_GT(mark, 1);
    clock.clock.Advance(CMarketWatch::kRandomPeriod);
    testsupport::PumpPending();
    EXPECT_EQ(second->GetGrid()->GetCellHighlight(0, mwcol::kLtp), mark - 1);
    EXPECT_EQ(second->GetGrid()->GetCellHighlight(1, mwcol::kLtp), mark - 1);
    ASSERT_NO_FATAL_FAILURE(ShowTab(second, 1));
    EXPECT_FALSE(::IsWindowVisible(first->GetSafeHwnd()));
    EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(::GetParent(second->GetSafeHwnd()), "mw_pane2.png").empty());
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
