// The spread market-by-price window: what it shows of the depth messages,
// the order it opens from a level, its report, tooltips and Esc.
#include <gtest/gtest.h>

#include "SpreadViewsFixture.h"
#include "app/CAppRegistry.h"
#include "common/CtrlNotify.h"
#include "ui/CGStatic.h"

namespace sptest {
namespace {

// Opens a depth window bound to the futures pair for every test. Most tests feed messages straight
// to TakeHostData; two go through the message queue instead.
class SpreadDepthWindow : public SpreadViewsTest {
protected:
    void SetUp() override {
        SpreadViewsTest::SetUp();
        window = OpenDepth();
        ASSERT_NE(window, nullptr);
        Bind(Futures());
    }
    // The combination has to be set before any message arrives, because depth for another pair is
    // refused. Clearing the depth keeps the levels of the previous pair from staying on view under
    // the new legs.
    void Bind(const SPD_COMBINATION& c) {
        window->SetCombination(c.legs[0], c.legs[1]);
        window->ClearDepth();
        window->ShowView(0, 0);
    }
    // A reply is taken as the answer to the window's own 1022.
    int Take(const SpreadBook& b, int16_t code = TC_BCAST_SPREAD_MBP, int16_t error = 0) {
        if (code == TC_SPD_MBP_REPLY) window->ExpectReply(true);
        std::vector<uint8_t> m = DepthMessage(b, code, error);
        // The last argument is the market the message came from; the window in these tests takes 1
        // and refuses 0.
        return window->TakeHostData(m.data(), m.size(), 1);
    }
    std::string Buy(int r, int c) const { return window->GetBuyGrid()->GetCellText(r, c); }
    std::string Sell(int r, int c) const { return window->GetSellGrid()->GetCellText(r, c); }
    // Calls the grid handler directly with a left-button notification, so no mouse position or
    // cell hit test is involved. The row travels in the notification's value.
    void Click(UINT id, int row) {
        CTRL_NOTIFY n{};
        n.hdr.code = CGridCtrl::kCodeLDown;
        n.hdr.idFrom = id;
        n.value = row;
        EXPECT_EQ(window->OnGridNotify(id, &n), 0);
    }
    CSpdMBPDetails* window = nullptr;
};

TEST_F(SpreadDepthWindow, ThreeBuyLevelsFillThreeRowsAndAnEmptySideStaysEmpty) {
    SpreadBook b = ThreeLevelBook();
    // Clears the order count, quantity and difference of each sell level. Blank cells must follow
    // from that, while the buy level with a zero difference but real orders still shows 0.0000.
    for (Level& l : b.sell) l = Level{};
    ASSERT_EQ(Take(b), 1);
    EXPECT_EQ(Buy(0, 0), "2");
    EXPECT_EQ(Buy(0, 1), "10");
    EXPECT_EQ(Buy(0, 2), "0.0025");
    EXPECT_EQ(Buy(1, 2), "0.0000");  // a level at a zero difference is still a level
    EXPECT_EQ(Buy(2, 2), "-0.0025");
    for (int r = 3; r < 5; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Buy(r, c), "") << r << "," << c;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Sell(r, c), "");
    // Differences are scaled by ten million: an open of 25000 reads 0.0025 and a high of 50000
    // reads 0.0050. The padding inside the text is part of what is compared.
    EXPECT_EQ(window->LabelText(CSpdMBPDetails::kOpen), "Open PD   0.0025");
    EXPECT_EQ(window->LabelText(CSpdMBPDetails::kLow), "Low PD   -0.0025");
    EXPECT_EQ(window->LabelText(CSpdMBPDetails::kHigh), "High PD   0.0050");
    EXPECT_EQ(window->LabelText(CSpdMBPDetails::kTraded), "TTQ  40");
    EXPECT_EQ(window->LabelText(CSpdMBPDetails::kTotalBuy), "60");
}

TEST_F(SpreadDepthWindow, TheReplyNegatesTheBuyDifferencesTheBroadcastDoesNot) {
    struct Case {
        int16_t code;
        const char* shown;
    } cases[] = {{TC_SPD_MBP_REPLY, "-0.0025"}, {TC_BCAST_SPREAD_MBP, "0.0025"}};
    for (const Case& k : cases) {
        SpreadBook b = ThreeLevelBook();
        b.buy[0].diff = 25000;
        ASSERT_EQ(Take(b, k.code), 1);
        EXPECT_EQ(Buy(0, 2), k.shown) << k.code;
        EXPECT_EQ(Sell(0, 0), "0.0050") << k.code;
    }
}

TEST_F(SpreadDepthWindow, SevenDecimalDifferencesKeepTheirLastDigit) {
    Bind([] {
        SPD_COMBINATION c = Futures();
        // Eight bytes are copied so that the terminating zero goes along and nothing of the old
        // symbol is left behind it.
        std::memcpy(c.legs[0].symbol, "UNKNOWN", 8);  // no contract: seven decimals
        return c;
    }());
    SpreadBook b = ThreeLevelBook();
    b.buy[0].diff = 123456789;  // 12.3456789: single precision would show 12.3456793
    ASSERT_EQ(Take(b), 1);
    EXPECT_EQ(Buy(0, 2), "12.3456789");
}

// The host may name the two legs in either order, so crossed tokens still belong to this window.
// The quantity of 99 in the foreign book would show at once if that book were taken.
TEST_F(SpreadDepthWindow, CrossedTokensAreTakenOtherPairsAndShortMessagesAreNot) {
    SpreadBook crossed = ThreeLevelBook();
    std::swap(crossed.token1, crossed.token2);
    EXPECT_EQ(Take(crossed), 1);
    EXPECT_EQ(Buy(0, 1), "10");

    SpreadBook other = ThreeLevelBook();
    other.token2 = kOpt;
    other.buy[0].qty = 99;
    EXPECT_EQ(Take(other), 0);
    EXPECT_EQ(Buy(0, 1), "10");

    std::vector<uint8_t> m = DepthMessage(ThreeLevelBook());
    EXPECT_EQ(window->TakeHostData(m.data(), 203, 1), 0);
    EXPECT_EQ(window->TakeHostData(m.data(), m.size(), 0), 0);  // another market
}

// An error message counts as taken, so the result is 1, but its empty book must not overwrite the
// levels on view. Only the status text replaces the totals.
TEST_F(SpreadDepthWindow, HostErrorsShowTheirStatusAndKeepTheDepth) {
    ASSERT_EQ(Take(ThreeLevelBook()), 1);
    struct Case {
        int16_t code;
        const char* status;
    } cases[] = {{TC_BCAST_SPREAD_MBP, "Error in receiving broadcast"},
                 {TC_SPD_MBP_REPLY, "Error in receiving response from host. Please try again."}};
    for (const Case& k : cases) {
        EXPECT_EQ(Take(SpreadBook{}, k.code, 16012), 1);
        EXPECT_EQ(window->GetStatusText(), k.status);
        EXPECT_TRUE(window->LabelShown(CSpdMBPDetails::kStatus));
        EXPECT_FALSE(window->LabelShown(CSpdMBPDetails::kTotalSell));
        EXPECT_EQ(Buy(0, 1), "10");
    }
    // The next good message clears the status flag and hides the status label, without any call
    // from outside.
    ASSERT_EQ(Take(ThreeLevelBook()), 1);
    EXPECT_EQ(window->GetStatusFlag(), 0);
    EXPECT_FALSE(window->LabelShown(CSpdMBPDetails::kStatus));
}

// The message is posted, not passed to TakeHostData, so that it takes the window's own message
// path. While hidden, the window drops it: the cell stays blank and the depth keeps the token 0
// left by ClearDepth.
TEST_F(SpreadDepthWindow, AHiddenWindowDropsWhatArrives) {
    window->GetFrame()->ShowFrame(0);
    window->ShowWindow(SW_HIDE);
    std::vector<uint8_t> m = DepthMessage(ThreeLevelBook());
    ASSERT_EQ(session.GetUtility().PostPooledMessage(window, WM_HOST_DATA, 1, m.data(), m.size()), 1);
    PumpPending();
    EXPECT_EQ(Buy(0, 1), "");
    int32_t token = window->GetDepth().token1;
    EXPECT_EQ(token, 0);
}

// The counterpart of the hidden case: the same posted message reaches a visible window, and the
// third buy row shows its 3 orders.
TEST_F(SpreadDepthWindow, PostedBroadcastReachesTheGrids) {
    std::vector<uint8_t> m = DepthMessage(ThreeLevelBook());
    ASSERT_EQ(session.GetUtility().PostPooledMessage(window, WM_HOST_DATA, 1, m.data(), m.size()), 1);
    PumpPending();
    EXPECT_EQ(Buy(2, 0), "3");
}

// Clicking what others sell opens a buy, side 1. To reach the clicked level the order must also
// take the better ones above it, so the quantity is a running sum while the price is that of the
// clicked level, 100000 shown as 0.0100.
TEST_F(SpreadDepthWindow, ASellLevelClickOpensABuyWithTheQuantityToThatLevel) {
    SpreadBook b = ThreeLevelBook();
    b.sell[2] = {2, 35, 100000};
    ASSERT_EQ(Take(b), 1);
    Click(CSpdMBPDetails::kIdSellGrid, 2);
    ASSERT_EQ(initiator.requests.size(), 1u);
    const OT_INIT_INFO& r = initiator.requests[0];
    EXPECT_EQ(r.side, 1);
    EXPECT_EQ(r.requestKind, 7);
    EXPECT_EQ(r.multiLegSide, 2);
    EXPECT_STREQ(r.quantity, "75");  // 15 + 25 + 35: code 250 sums down to the level
    EXPECT_STREQ(r.price, "0.0100");
    EXPECT_STREQ(r.instrument, "FUTCUR");
    EXPECT_STREQ(r.symbol2, "EURINR");
    EXPECT_STREQ(r.expiry2, kExpiry);
    // A futures leg passes an empty strike, not the -1 that the host request carries.
    EXPECT_STREQ(r.strike, "");

    // An instrument of code 200 or less takes the level's quantity alone.
    SPD_COMBINATION low = Futures();
    std::memcpy(low.legs[0].instrument_name, "FUTLOW", 7);
    Bind(low);
    // Binding cleared the depth, so the book has to be sent again before the click finds a level.
    ASSERT_EQ(Take(b), 1);
    Click(CSpdMBPDetails::kIdSellGrid, 2);
    ASSERT_EQ(initiator.requests.size(), 2u);
    EXPECT_STREQ(initiator.requests[1].quantity, "35");
}

// Clicking a buy level opens a sell, side 2 with multi-leg side 3. A level can hold an order count
// and a difference with a quantity of 0; the order is then opened for 1 rather than for nothing.
TEST_F(SpreadDepthWindow, BuyLevelClickSellsAndAZeroQuantityBecomesOne) {
    SpreadBook b = ThreeLevelBook();
    b.buy[0] = {1, 0, 25000};
    ASSERT_EQ(Take(b), 1);
    Click(CSpdMBPDetails::kIdBuyGrid, 0);
    ASSERT_EQ(initiator.requests.size(), 1u);
    EXPECT_EQ(initiator.requests[0].side, 2);
    EXPECT_EQ(initiator.requests[0].multiLegSide, 3);
    EXPECT_STREQ(initiator.requests[0].quantity, "1");
    EXPECT_STREQ(initiator.requests[0].price, "0.0025");
}

// The sell side of the three-level book has no fifth level, so that click must not reach the
// initiator. GetSelection names no row: for side 1 it takes the first sell level, 15 units at
// 50000, shown as 0.0050.
TEST_F(SpreadDepthWindow, AnEmptyLevelOpensNothingAndTheMenuKeyUsesTheBest) {
    ASSERT_EQ(Take(ThreeLevelBook()), 1);
    Click(CSpdMBPDetails::kIdSellGrid, 4);
    EXPECT_TRUE(initiator.requests.empty());
    OT_INIT_INFO request{};
    request.side = 1;
    request.multiLegSide = 2;
    EXPECT_EQ(window->GetSelection(&request), 1);
    ASSERT_EQ(initiator.requests.size(), 1u);
    EXPECT_STREQ(initiator.requests[0].quantity, "15");
    EXPECT_STREQ(initiator.requests[0].price, "0.0050");
}

// Strike and option type are decided leg by leg: binding an option as leg 1 brings its labels up
// while leg 2, still a future, keeps its own hidden.
TEST_F(SpreadDepthWindow, FuturesLegsShowNeitherStrikeNorOptionType) {
    EXPECT_FALSE(window->LabelShown(CSpdMBPDetails::kLeg1Strike));
    EXPECT_FALSE(window->LabelShown(CSpdMBPDetails::kLeg2Option));
    SPD_COMBINATION c = Futures();
    c.legs[0] = Leg(kOpt, "OPTCUR", "USDINR", "84.5", "CE");
    Bind(c);
    EXPECT_TRUE(window->LabelShown(CSpdMBPDetails::kLeg1Strike));
    EXPECT_EQ(window->LabelText(CSpdMBPDetails::kLeg1Option), "CE");
    EXPECT_FALSE(window->LabelShown(CSpdMBPDetails::kLeg2Strike));
}

TEST_F(SpreadDepthWindow, PrintLinesByteForByte) {
    ASSERT_EQ(Take(ThreeLevelBook()), 1);
    const std::vector<std::string> lines = window->PrintLines();
    // The time depends on when the message arrived, so it is read from the label and joined to the
    // expected line.
    const std::string time = window->LabelText(CSpdMBPDetails::kTime);
    // Two title lines, two heading lines, five level lines and one totals line make ten. The level
    // lines are printed even where the book is empty.
    ASSERT_EQ(lines.size(), 2u + 2u + 5u + 1u);
    EXPECT_EQ(lines[0], "Spread Market By Price");
    EXPECT_EQ(lines[1], "End of Report");
    EXPECT_EQ(lines[2],
              "        N     FUTCUR     USDINR  26DEC2026         -1         XX     FUTCUR     EURINR  26DEC2026  "
              "       -1         XX          N  ");
    EXPECT_EQ(lines[3], "                       BUY   \t\t                                      SELL        TIME:" + time);
    // The grid's range text pads each cell to its column's widest text.
    EXPECT_EQ(lines[4], "\t2\t\t10\t\t 0.0025\t\t|\t0.0050\t\t15\t\t1");
    // The fifth level is empty but still padded: one, two and seven blanks on the buy side, then
    // six, two and one on the sell side.
    EXPECT_EQ(lines[8], "\t \t\t  \t\t       \t\t|\t      \t\t  \t\t ");
    EXPECT_EQ(lines[9], "\t\tTotal Buy       60\t\t\t|\t\tTotal Sel       40");
}

// A label without a tooltip gives a null pointer, not an empty string. FindLabel maps a control's
// window handle back to the label's number, so the two lookups can be joined.
TEST_F(SpreadDepthWindow, TooltipsOfTheLabels) {
    EXPECT_STREQ(CSpdMBPDetails::TooltipText(CSpdMBPDetails::kLeg2Market), "Leg2 Market type");
    EXPECT_STREQ(CSpdMBPDetails::TooltipText(CSpdMBPDetails::kTime), "Time when the data was received");
    EXPECT_EQ(CSpdMBPDetails::TooltipText(CSpdMBPDetails::kOpen), nullptr);
    EXPECT_EQ(window->FindLabel(window->GetLabel(CSpdMBPDetails::kLeg2Market)->GetSafeHwnd()),
              CSpdMBPDetails::kLeg2Market);
}

TEST_F(SpreadDepthWindow, EscapeInViewModeThreeKeepsEverything) {
    ASSERT_EQ(Take(ThreeLevelBook()), 1);
    // View mode 3 makes Esc do nothing to the depth. Back in mode 0, the same call clears the
    // depth and also the combination, so both tokens read 0.
    window->GetFrame()->GetState().view_mode = 3;
    window->OnEscape();
    int32_t token = window->GetDepth().token1;
    EXPECT_EQ(token, kUsd);
    window->GetFrame()->GetState().view_mode = 0;
    window->OnEscape();
    // The token is copied to a local each time, because the depth record changes between the two
    // calls.
    token = window->GetDepth().token1;
    EXPECT_EQ(token, 0);
    EXPECT_EQ(window->GetCombination().legs[0].token, 0);
}

TEST_F(SpreadDepthWindow, SettingsValueNamesTheGeometryCaptionAndTitle) {
    const std::string v = window->SettingsValue();
    EXPECT_NE(v.find("|Spread MBP|"), std::string::npos) << v;
    EXPECT_EQ(v.back(), '|');
}

// The stored text of each caption, byte for byte as today's window writes it.
TEST_F(SpreadDepthWindow, TheStoredTextOfEachCaption) {
    struct Case {
        const char* caption;
        const char* text;
    };
    // An empty caption is stored as a single blank between the bars, so that field never has zero
    // length.
    const Case cases[] = {{"Spread MBP", "6,158,838,338|1|Spread MBP|"}, {"", "6,158,838,338|1| |"}};
    for (const Case& c : cases) {
        window->GetFrame()->SetWindowText(c.caption);
        // The number passed here becomes part of the value's name, so 4 is read back as SMBP-4.
        ASSERT_EQ(window->StoreSettings(4), 1);
        std::string text;
        ASSERT_NE(CAppRegistry().GetUserValue("SMBP-4", text), 0);
        EXPECT_EQ(text, c.text) << c.caption;
    }
}

// The pictures are written for a person to look at; the test only fails if composing or saving
// does.
TEST_F(SpreadDepthWindow, PicturesOfTheWindow) {
    SpreadBook b = ThreeLevelBook();
    b.buy[3] = {2, 45, -50000};
    b.sell[2] = {2, 35, 100000};
    ASSERT_EQ(Take(b), 1);
    CWnd* frame = window->GetParent();
    // Painting and pending messages have to be finished before the picture is composed, or it
    // could show the window from before the change.
    frame->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("spread_mbp.png")));

    // As the task leaves it while the host is asked: no depth yet.
    window->ClearDepth();
    window->SetStatusText("No spread MBP found for this combination", 1);
    window->Redraw();
    frame->UpdateWindow();
    PumpPending();
    auto status = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->SavePng(testsupport::OutputPath("spread_mbp_status.png")));
}

// The frame as the terminal's creator makes it (644 x 145, no caption): once
// the window shows, it holds leg 2's right edge, the fifth level and the totals.
class SpreadDepthFrame : public SpreadViewsTest {};

TEST_F(SpreadDepthFrame, ACreatorSizedFrameIsBroughtToTheSizeThatHoldsTheWindow) {
    // The rectangle is 644 wide and 145 high, from 212 to 357. The frame has to grow from this
    // size when the view is shown, so the order of ShowView, pumping and measuring matters.
    CSpdMBPDetails* window = OpenView<CSpdMBPDetails>(kKindSpdMBPDetails, RUNTIME_CLASS(CSpdMBPDetails), "Spread MBP",
                                                      CRect(0, 212, 644, 357), WS_CHILD | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    const SPD_COMBINATION c = Futures();
    window->SetCombination(c.legs[0], c.legs[1]);
    window->ShowView(0, 0);
    PumpPending();
    CWnd* frame = window->GetParent();
    ExpectWithinFrame(frame, window->GetSellGrid(), "sell grid, five levels", true);
    ExpectWithinFrame(frame, window->GetLabel(CSpdMBPDetails::kLeg2Option), "leg 2 option type");
    ExpectWithinFrame(frame, window->GetLabel(CSpdMBPDetails::kTotalBuyCaption), "total buy caption");
    ExpectWithinFrame(frame, window->GetLabel(CSpdMBPDetails::kTotalSell), "total sell");
    // The frame was brought to the size its content needs, so it must not be open to resizing
    // afterwards.
    ExpectFixedSize(window->GetFrame());

    // Five levels a side: every row drawn whole inside its grid's border.
    SpreadBook b = ThreeLevelBook();
    b.buy[3] = {2, 45, -50000};
    b.buy[4] = {1, 50, -75000};
    b.sell[2] = {2, 35, 100000};
    b.sell[3] = {1, 45, 125000};
    b.sell[4] = {3, 55, 150000};
    // No reply is awaited, and the book below is sent as a broadcast, which is taken without a
    // request.
    window->ExpectReply(false);
    std::vector<uint8_t> m = DepthMessage(b, TC_BCAST_SPREAD_MBP, 0);
    ASSERT_EQ(window->TakeHostData(m.data(), m.size(), 1), 1);
    for (CGridCtrl* g : {window->GetBuyGrid(), window->GetSellGrid()}) {
        CRect inside;
        g->GetClientRect(&inside);
        int rows = 0;
        // The row heights are summed from the grid itself, so the check still holds if the font or
        // row height changes. The client area leaves out the border, and a sum larger than its
        // height would mean a row is cut off.
        for (int r = 0; r < g->GetRowCount(); ++r) rows += g->GetRowHeight(r);
        EXPECT_GE(inside.Height(), rows) << "the fifth level is cut at the grid's bottom";
    }
    frame->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("spread_mbp_five_levels.png")));
}

}  // namespace
}  // namespace sptest
