// The market by aggregate window: showing without a contract, the checks of
// each view, the inquiry sent and the keys the relay matches, replies and
// broadcasts shown with their change colours, host errors, order entry from
// a row, keys, the saved state and the report texts.
#include "MBAFixture.h"

#include <fstream>
#include <sstream>

#include "depth/DepthReport.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "depth/TextIds.h"
#include "inquiry/TextIds.h"
#include "orderentry/TextIds.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/Paths.h"
#include "platform/sys/StringTable.h"
#include "ui/CGStatic.h"
#include "test-support/TempFolder.h"
#include "test-support/GoldenText.h"

namespace {

using namespace mbatest;

// Adds nothing to the MBATest fixture. It gives the window tests a suite name of their own, apart
// from the report and relay suites.
class MarketByAggregateWindow : public MBATest {};

// The registry entry must be marked free first, because ShowView takes a free window. The first
// call uses it up and returns 1, so the same call later finds none and returns 0.
TEST_F(MarketByAggregateWindow, ShownWithoutASelectionItAsksForAValidContract) {
    session.SetRegistryFreeFlag(kKindMBAWnd, 0, 1);
    EXPECT_EQ(mba->ShowView(0, 0), 1);
    // The inputs hold their prompts, not a contract. That is why the status line complains, and
    // why no request reaches the link.
    EXPECT_EQ(mba->CtrlText(CMBAWnd::kInstrument), "FUTCUR");
    EXPECT_EQ(mba->CtrlText(CMBAWnd::kSymbol), "SYMBOL");
    EXPECT_EQ(mba->CtrlText(CMBAWnd::kExpiry), "DDMMMYYYY");
    EXPECT_EQ(mba->LabelText(CMBAWnd::kLabelStatus), "Not a valid contract");
    EXPECT_EQ(::GetFocus(), mba->GetCtrl(CMBAWnd::kInstrument)->m_hWnd);
    EXPECT_TRUE(link.sent.empty());
    // Mode 0 means that no standard view is in force, so the relay has nothing to match for this
    // window.
    EXPECT_EQ(mba->GetContractKeys().mode.load(), 0);
    // Without a free window the box says so.
    EXPECT_EQ(mba->ShowView(0, 0), 0);
    EXPECT_EQ(Boxes().back(), "Can not display more tasks");
}

// Runs one refused or accepted entry at a time through Ask and checks both outcomes: a refusal
// sets the pending error and sends nothing, and an acceptance sends exactly one packet and
// publishes the contract keys.
TEST_F(MarketByAggregateWindow, EachViewsChecksAndWhatItSends) {
    struct Case {
        int view;
        std::string value;
        int text;  // 0: sent
        int control;
        int16_t code;
    };
    // Views 4 to 6 take a typed value and views 1 to 3 take none. With a lot of 25, a quantity of
    // 30 is refused (30 = 25 + 5) and 50 passes as two lots. A cumulative value of zero counts as
    // not entered.
    const Case cases[] = {
        {4, "0", kTextValueMustBeEntered, CMBAWnd::kCumValue, 0},
        {4, "12.5", 0, 0, TC_MBA_USER_CUM_VALUE_REQ},
        {5, "", kTextQuantityMustBeEntered, CMBAWnd::kCumQty, 0},
        {5, "30", kTextQuantityNotRegularLotMultiple, CMBAWnd::kCumQty, 0},  // the default lot of 25
        {5, "50", 0, 0, TC_MBA_USER_CUM_QTY_REQ},
        {6, "", kTextWapMustBeEntered, CMBAWnd::kWap, 0},
        {6, "215", kTextWapExceedsLimit, CMBAWnd::kWap, 0},
        {6, "84.1", 0, 0, TC_MBA_USER_WAP_REQ},  // 841000000, not 840999999
        {1, "", 0, 0, TC_MBP_INQUIRY_REQ},
        {2, "", 0, 0, TC_MBA_STD_CUM_QTY_REQ},
        {3, "", 0, 0, TC_MBA_STD_CUM_VALUE_REQ},
    };
    for (const Case& c : cases) {
        // Cleared for each case, because the checks below expect an empty list after a refusal and
        // exactly one packet after a send.
        link.sent.clear();
        const int sent = Ask(c.view, c.value, 2);
        ASSERT_EQ(sent, c.text == 0 ? 1 : 0) << c.view << " " << c.value;
        if (c.text) {
            EXPECT_EQ(mba->PendingError().text, c.text) << c.view << " " << c.value;
            // The error names the control at fault as well as the text, so that each view points
            // at its own input.
            EXPECT_EQ(mba->PendingError().control, c.control);
            EXPECT_TRUE(link.sent.empty());
            continue;
        }
        ASSERT_EQ(link.sent.size(), 1u) << c.view;
        EXPECT_EQ(CodeOf(link.sent[0]), c.code);
        EXPECT_EQ(int32_t(wire::GetBe32(link.sent[0].data() + 40)), kFut);
        const uint8_t* body = link.sent[0].data();
        // Views 1 to 3 send no side, so 2 is put in here to let the shared check hold. For views 4
        // to 6 the side is read from the packet.
        const uint16_t side = c.view >= 4 ? wire::GetBe16(body + 46) : 2;
        EXPECT_EQ(side, 2);
        // Quantity, value and WAP have separate places in the body. The quantity at 48 is 50 in
        // view 5 and must stay zero in views 4 and 6, where it was not entered.
        EXPECT_EQ(c.view >= 4 ? wire::GetBe32(body + 48) : 0u, c.view == 5 ? 50u : 0u);
        // A WAP goes out in units of a ten-millionth: 84.1 becomes 841000000. Cutting off the
        // product of a binary double could give one less, so the exact integer matters.
        EXPECT_EQ(c.view == 6 ? wire::GetBe32(body + 60) : 841000000u, 841000000u);
        // The value goes out as a big-endian double in hundredths: 12.5 becomes 1250.0. Views
        // other than 4 compare a constant with itself.
        EXPECT_EQ(c.view == 4 ? wire::GetBeDouble(body + 52) : 1250.0, 1250.0);
        EXPECT_EQ(mba->CurrentView(), c.view);
        EXPECT_EQ(mba->GetContractKeys().token.load(), kFut);
        // Only the standard views 1 to 3 publish their number as the mode. A user inquiry (4 to 6)
        // publishes the token but leaves the mode at 0, since it is answered by a reply and
        // follows no broadcast.
        EXPECT_EQ(mba->GetContractKeys().mode.load(), c.view <= 3 ? c.view : 0);
    }
}

// The expiry is one day after the fixture's 26DEC2026, so the four inputs are filled but match no
// contract. The token must end at -1, or the relay could go on matching an earlier one.
TEST_F(MarketByAggregateWindow, AnotherContractIsNotValid) {
    mba->SetCtrlText(CMBAWnd::kExpiry, "27DEC2026");
    mba->ChooseListItem(CMBAWnd::kViews, 1);
    mba->SetCtrlText(CMBAWnd::kSymbol, "USDINR");
    mba->SetCtrlText(CMBAWnd::kInstrument, "FUTCUR");
    EXPECT_EQ(mba->SendInquiry(), 0);
    EXPECT_EQ(mba->PendingError().text, kTextNotValidContract);
    EXPECT_EQ(mba->GetContractKeys().token.load(), -1);
}

// With no connection window the request cannot be posted. Ask still returns 1, because the entry
// passed its checks, so the status line is the one place where the failure shows.
TEST_F(MarketByAggregateWindow, AFailedPostIsSaidInTheStatusLine) {
    session.SetConnectionWindow(1, nullptr, 0);
    ASSERT_EQ(Ask(1), 1);
    EXPECT_EQ(mba->LabelText(CMBAWnd::kLabelStatus), platform::StringText(kTextHostRequestNotSent));
}

// Follows one small book through the reply, the grids and a later broadcast. It has two buy levels
// of 100 at 83.50 and 83.00, and one sell level of 50 at 83.60.
TEST_F(MarketByAggregateWindow, BestFivePricesShowTheWorkedExample) {
    ASSERT_EQ(Ask(1), 1);
    ASSERT_EQ(Take(ReplyFO(WorkedBook())), 1);
    // The columns are impact, value, WAP, cumulative quantity and price. The value 8350000 is 100
    // x 83.5 x 1000, and the impact is the distance from the mid price in percent: (83.55 - 83.50)
    // / 83.55 = 0.0598.
    const std::vector<std::string> row0 = {"0.0598", "8350000", "83.5000", "100", "83.5000"};
    // Row 1 is cumulative: 200 in quantity, 8350000 + 8300000 = 16650000 in value, and a WAP of
    // (83.5 + 83.0) / 2 = 83.25. The impact 0.30 / 83.55 is 0.35906..., shown as 0.3590, so it is
    // cut and not rounded up.
    const std::vector<std::string> row1 = {"0.3590", "16650000", "83.2500", "200", "83.0000"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(Buy(0, c), row0[c]) << c;
        EXPECT_EQ(Buy(1, c), row1[c]) << c;
    }
    EXPECT_EQ(Sell(0, CMBAWnd::kSellPrice), "83.6000");
    EXPECT_EQ(Sell(0, CMBAWnd::kSellValue), "4180000");
    // The book has no second sell level, so the cell stays empty instead of showing a zero price.
    EXPECT_EQ(Sell(1, CMBAWnd::kSellPrice), "");
    // The mid price is the mean of the best buy and sell prices: (83.50 + 83.60) / 2.
    EXPECT_EQ(mba->LabelText(CMBAWnd::kLabelMidValue), "83.5500");
    EXPECT_EQ(mba->BuyGrid()->GetSelectedRow(), 0);
    EXPECT_NE(mba->LabelText(CMBAWnd::kLabelTitle).find("Market By Aggregate of Best Five Prices as of "),
              std::string::npos);
    // A 7208 of the contract follows in view 1.
    Book b = WorkedBook();
    // Only the best buy price moves, from 83.50 to 83.55, so the cell proves that the broadcast
    // was taken and not the earlier reply shown again.
    b.buy[0].price = 835500000;
    ASSERT_EQ(Take(Bcast7208FO({b})), 1);
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyPrice), "83.5500");
}

// Choosing another view drops the running inquiry at once: the grids empty, the hint appears and
// the relay keys reset. Late data for the old view must not fill the cleared grids.
TEST_F(MarketByAggregateWindow, AViewChangeClearsAndRefusesTheOldInquirysData) {
    ASSERT_EQ(Ask(1), 1);
    ASSERT_EQ(Take(ReplyFO(WorkedBook())), 1);
    mba->ChooseListItem(CMBAWnd::kViews, 2);
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyPrice), "");
    EXPECT_TRUE(mba->IsDisplayCleared());
    EXPECT_TRUE(mba->GetLabel(CMBAWnd::kLabelHint)->IsWindowVisible());
    // Both keys are reset, so that the relay stops matching before a new inquiry is sent.
    EXPECT_EQ(mba->GetContractKeys().token.load(), -1);
    EXPECT_EQ(mba->GetContractKeys().mode.load(), 0);
    // The reply and the 7208 belong to view 1, so they return 0 here. The cumulative broadcast
    // fits view 2 and returns 1, yet writes nothing, so the return value alone does not prove that
    // something was shown.
    EXPECT_EQ(Take(ReplyFO(WorkedBook())), 0);
    EXPECT_EQ(Take(Bcast7208FO({WorkedBook()})), 0);
    EXPECT_EQ(Take(Standard(TC_BCAST_MBA_MODE2, {{100, 835000000, 835000000.0, 10, 835000000, 0, 0, 0, 0, 0}}, 1)), 1);
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyPrice), "");  // refused by the calculator: no contract
}

// A cumulative view is fed by its reply and then by its own broadcast. A 7208 belongs to view 1
// and must leave the rows as they are.
TEST_F(MarketByAggregateWindow, StandardViewsTakeTheirBroadcastAndDropA7208) {
    ASSERT_EQ(Ask(2), 1);
    ASSERT_EQ(Take(Standard(TC_MBA_STD_CUM_QTY_REPLY, {{100, 835000000, 835000000.0, 598, 835000000, 50, 836000000,
                                                        418000000.0, 598, 836000000}},
                            835500000)),
              1);
    // The record carries values in hundredths, so 835000000.0 is shown as 8350000. The impact
    // field 598 stands for 0.0598 in the same way, in ten-thousandths.
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyValue), "8350000");
    EXPECT_EQ(Sell(0, CMBAWnd::kSellCumQty), "50");
    EXPECT_EQ(Take(Bcast7208FO({WorkedBook()})), 0);
    // Still the reply's 100, which shows that the refused packet changed nothing.
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyCumQty), "100");
    ASSERT_EQ(Take(Standard(TC_BCAST_MBA_MODE2, {{300, 835000000, 1.0, 1, 835000000, 0, 0, 0, 0, 0}}, 835500000)), 1);
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyCumQty), "300");
    // A new record replaces both sides. Its sell figures are zero, so the sell quantity of 50 from
    // the reply has to disappear.
    EXPECT_EQ(Sell(0, CMBAWnd::kSellCumQty), "");
}

// A user inquiry has a single result for the side asked for. For side 2 it goes to the first sell
// row, and the other cells of both grids stay empty.
TEST_F(MarketByAggregateWindow, AUserResultOfTheSellSideWritesSellRowZeroOnly) {
    ASSERT_EQ(Ask(6, "83.5", 2), 1);
    ASSERT_EQ(Take(UserResult(TC_MBA_USER_WAP_REPLY, 2, 300, 2505000000.0, 835000000, 120, 836000000)), 1);
    EXPECT_EQ(Sell(0, CMBAWnd::kSellPrice), "83.6000");
    // 300 x 83.5 x 1000 = 25050000, sent in hundredths as 2505000000.
    EXPECT_EQ(Sell(0, CMBAWnd::kSellValue), "25050000");
    EXPECT_EQ(Sell(0, CMBAWnd::kSellImpact), "0.0120");
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(Buy(r, c), "") << r << "," << c;
            // Sell row 0 holds the result, so for that row the expression compares an empty string
            // with itself. Rows 1 to 4 are really checked.
            EXPECT_EQ(r > 0 ? Sell(r, c) : "", "") << r << "," << c;
        }
}

// Three kinds of host error. Too few records still brings usable rows, so they are shown with the
// message. The other two return 0, change the status line and leave the earlier rows standing.
TEST_F(MarketByAggregateWindow, HostErrors) {
    ASSERT_EQ(Ask(2), 1);
    auto rows = Standard(TC_MBA_STD_CUM_QTY_REPLY, {{100, 835000000, 1.0, 1, 835000000, 0, 0, 0, 0, 0}}, 1, kFut,
                         CMBAWnd::kHostErrorInsufficient);
    ASSERT_EQ(Take(rows), 1);
    EXPECT_EQ(mba->LabelText(CMBAWnd::kLabelStatus), "Insufficient Records.");
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyCumQty), "100");
    rows = Standard(TC_MBA_STD_CUM_QTY_REPLY, {}, 1, kFut, CMBAWnd::kHostErrorNotAllowed);
    EXPECT_EQ(Take(rows), 0);
    EXPECT_EQ(mba->LabelText(CMBAWnd::kLabelStatus), "MBA Inquiry is not allowed for selected contract.");
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyCumQty), "100");
    // A code without a text of its own falls back to the general message.
    rows = Standard(TC_MBA_STD_CUM_QTY_REPLY, {}, 1, kFut, 16000);
    EXPECT_EQ(Take(rows), 0);
    EXPECT_EQ(mba->LabelText(CMBAWnd::kLabelStatus), "Unknown Error.");
}

// Palette entry 2 marks a change for the better, 1 a change for the worse and 0 no change. For a
// WAP the verdict depends on the side. For the impact cost it does not, as a lower cost is better
// to both.
TEST_F(MarketByAggregateWindow, WapAndImpactColoursBySideWithHighlightOnAndOff) {
    ASSERT_EQ(Ask(2), 1);
    // An ASSERT in a lambda leaves only the lambda, so after a failed one the test goes on with
    // the next step.
    auto show = [&](int32_t wap, int32_t impact) {
        ASSERT_EQ(Take(Standard(TC_MBA_STD_CUM_QTY_REPLY,
                                {{100, wap, 1.0, impact, 835000000, 100, wap, 1.0, impact, 836000000}}, 1)),
                  1);
    };
    // The first record sets the figures to compare with. The second raises the WAP from 83.25 to
    // 83.50 and halves the impact, so each column has a known direction.
    show(832500000, 100);
    show(835000000, 50);
    CGridCtrl& buy = *mba->BuyGrid();
    CGridCtrl& sell = *mba->SellGrid();
    EXPECT_EQ(MbaEntry(buy, 0, CMBAWnd::kBuyWap), 2);    // a higher WAP is better to a buyer
    EXPECT_EQ(MbaEntry(sell, 0, CMBAWnd::kSellWap), 1);  // and worse to a seller
    EXPECT_EQ(MbaEntry(buy, 0, CMBAWnd::kBuyImpact), 2);
    EXPECT_EQ(MbaEntry(sell, 0, CMBAWnd::kSellImpact), 2);
    // The same figures again: the entry must fall back to 0, or an old change would stay coloured.
    show(835000000, 50);
    EXPECT_EQ(MbaEntry(buy, 0, CMBAWnd::kBuyWap), 0);
    // Highlight off: entries 1 and 2 show the plain colours.
    mba->OnMenuCommand(CMBAWnd::kCmdHighlight);
    COLORREF t1, b1, t0, b0;
    buy.GetPaletteEntry(2, t1, b1);
    buy.GetPaletteEntry(0, t0, b0);
    EXPECT_EQ(b1, b0);
    // The command is a toggle, so a second call switches the highlight on again and the colour
    // from the scheme returns.
    mba->OnMenuCommand(CMBAWnd::kCmdHighlight);
    buy.GetPaletteEntry(2, t1, b1);
    EXPECT_EQ(b1, mba->Colours().up_back);
}

// A double click on a filled row asks for an order that would trade against it: a buy row gives
// side 2 and a sell row side 1. The request goes to the recording initiator.
TEST_F(MarketByAggregateWindow, ARowOpensOrderEntryOfTheOtherSide) {
    ASSERT_EQ(Ask(1), 1);
    ASSERT_EQ(Take(ReplyFO(WorkedBook())), 1);
    CTRL_NOTIFY n{};
    n.hdr.code = CGridCtrl::kCodeLDbl;
    // The value field of the notification carries the row. Row 1 is the second buy level.
    n.value = 1;
    mba->OnGridNotify(CMBAWnd::kIdBuyGrid, &n);
    ASSERT_EQ(initiator.requests.size(), 1u);
    const OT_INIT_INFO r = initiator.requests[0];
    EXPECT_EQ(r.side, 2);
    EXPECT_EQ(r.source, 22);
    EXPECT_EQ(r.modeValue, -1);
    EXPECT_STREQ(r.price, "83.0000");
    // The quantity is the cumulative 200 and not the 100 of this level, while the price is the one
    // of the row itself, 83.0000.
    EXPECT_STREQ(r.quantity, "200");
    EXPECT_STREQ(r.instrument, "FUTCUR");
    EXPECT_STREQ(r.expiry, kExpiry);
    // An empty row opens nothing.
    n.value = 3;
    mba->OnGridNotify(CMBAWnd::kIdBuyGrid, &n);
    n.value = 1;
    mba->OnGridNotify(CMBAWnd::kIdSellGrid, &n);
    // Row 3 of the buy grid and row 1 of the sell grid are empty in this book, so the count stays
    // at the one request from before.
    EXPECT_EQ(initiator.requests.size(), 1u);
    // The order window's own ask.
    OT_INIT_INFO ask{};
    // GetSelection works from the side it is given: side 1 reads the selected row of the sell
    // grid.
    ask.side = 1;
    mba->SellGrid()->SelectRow(0);
    EXPECT_EQ(mba->GetSelection(&ask), 1);
    EXPECT_EQ(ask.source, 21);
    EXPECT_STREQ(ask.price, "83.6000");
    EXPECT_STREQ(ask.quantity, "50");
    EXPECT_EQ(ask.market, 1);
}

// Selection runs through the filled rows of both grids as one ring, buy rows first. One grid at a
// time holds it, and -1 means no selection.
TEST_F(MarketByAggregateWindow, ArrowKeysMoveOverFilledRowsAcrossTheGrids) {
    ASSERT_EQ(Ask(1), 1);
    ASSERT_EQ(Take(ReplyFO(WorkedBook())), 1);  // two buy rows, one sell row
    struct Case {
        int buy, sell;
        UINT from;
        int key;
        int buyAfter, sellAfter;
    };
    const UINT B = CMBAWnd::kIdBuyGrid, S = CMBAWnd::kIdSellGrid;
    // Down from the last filled buy row (1) goes to sell row 0, and down from there returns to buy
    // row 0. Up goes the other way round. Left and right change grid, so left from the buy grid
    // stays put. With nothing selected, the first key takes buy row 0.
    const Case cases[] = {
        {0, -1, B, VK_DOWN, 1, -1}, {1, -1, B, VK_DOWN, -1, 0}, {-1, 0, S, VK_DOWN, 0, -1},
        {-1, 0, S, VK_UP, 1, -1},   {0, -1, B, VK_UP, -1, 0},   {-1, -1, B, VK_UP, 0, -1},
        {-1, 0, S, VK_LEFT, 0, -1}, {1, -1, B, VK_RIGHT, -1, 0}, {1, -1, B, VK_LEFT, 1, -1},
    };
    for (const Case& c : cases) {
        // Both grids are set before each key, so a case does not depend on where the one before it
        // ended.
        mba->BuyGrid()->SelectRow(c.buy);
        mba->SellGrid()->SelectRow(c.sell);
        mba->MoveGridSelection(c.from, c.key);
        EXPECT_EQ(mba->BuyGrid()->GetSelectedRow(), c.buyAfter) << c.buy << "," << c.sell << " key " << c.key;
        EXPECT_EQ(mba->SellGrid()->GetSelectedRow(), c.sellAfter) << c.buy << "," << c.sell << " key " << c.key;
    }
}

// The tab order is the inputs, then the buy grid, then the sell grid, and back to the first input.
// Which inputs are stops depends on the view, so a view is chosen first.
TEST_F(MarketByAggregateWindow, TabCyclesTheEnabledInputsThenTheGrids) {
    mba->ChooseListItem(CMBAWnd::kViews, 5);  // side and quantity enabled
    mba->OnTabKey(CMBAWnd::kInstrument, false);
    EXPECT_EQ(::GetFocus(), mba->GetCtrl(CMBAWnd::kSymbol)->m_hWnd);
    mba->OnTabKey(CMBAWnd::kExpiry, false);
    EXPECT_EQ(::GetFocus(), mba->GetCtrl(CMBAWnd::kViews)->m_hWnd);  // strike and option disabled
    mba->OnTabKey(CMBAWnd::kSide, false);
    EXPECT_EQ(::GetFocus(), mba->GetCtrl(CMBAWnd::kCumQty)->m_hWnd);
    mba->OnTabKey(CMBAWnd::kCumQty, false);
    EXPECT_EQ(::GetFocus(), mba->BuyGrid()->m_hWnd);
    // Reaching the grid by tab also selects its first row, although the grid holds no data here.
    EXPECT_EQ(mba->BuyGrid()->GetSelectedRow(), 0);
    // With true the order runs backwards, and from the first input it wraps to the last stop, the
    // sell grid.
    mba->OnTabKey(CMBAWnd::kInstrument, true);
    EXPECT_EQ(::GetFocus(), mba->SellGrid()->m_hWnd);
}

// Esc belongs to the order window while one is open: it gets the key and this window stays
// visible. Otherwise the window handles the key itself.
TEST_F(MarketByAggregateWindow, EscGoesToAnOpenOrderWindowElseHides) {
    OpenMbaOrderWindow();
    mba->OnEscape();
    EXPECT_EQ(mbaOrder.keys, std::vector<int>{VK_ESCAPE});
    EXPECT_TRUE(mba->GetParent()->IsWindowVisible());
    // The order window is taken out of both the z-order and the registry, so that neither still
    // leads the key to it.
    session.RemoveFromZOrder(&mbaOrderFrame);
    session.ClearRegistryEntry(kKindOrderWindow, 0);
    mba->OnEscape();
    EXPECT_EQ(mbaOrder.keys.size(), 1u);
    // After the window's own Esc the first buy cell reads as one space and not as an empty string.
    EXPECT_EQ(Buy(0, 0), " ");
}

// Both settings are switched away from their defaults before saving, so a restore that does
// nothing cannot pass.
TEST_F(MarketByAggregateWindow, TheSavedStateKeepsGridLinesHighlightAndThePaneTitle) {
    mba->OnMenuCommand(CMBAWnd::kCmdGridLines);
    mba->OnMenuCommand(CMBAWnd::kCmdHighlight);
    mba->m_strTitle = "My aggregate";
    BYTE* blob = nullptr;
    const uint16_t length = mba->SaveWindowState(&blob);
    ASSERT_GE(length, 12);
    int32_t fixed[3];
    // The state begins with three 32-bit numbers, hence the minimum length of 12. The rest, which
    // includes the title, varies in length.
    std::memcpy(fixed, blob, 12);
    EXPECT_EQ(fixed[2], 1);
    // This is the same window under a second name. Its settings are turned back and its title
    // cleared, so what is checked afterwards can come only from the saved bytes.
    CMBAWnd* other = mba;
    other->OnMenuCommand(CMBAWnd::kCmdGridLines);
    other->OnMenuCommand(CMBAWnd::kCmdHighlight);
    other->m_strTitle.clear();
    other->RestoreWindowState(blob, length);
    EXPECT_FALSE(other->IsHighlightOn());
    EXPECT_EQ(other->MenuState().gridLines, true);
    EXPECT_EQ(other->m_strTitle, "My aggregate");
    // SaveWindowState hands over the buffer, and the caller frees it with delete[].
    delete[] blob;
}

// Starts each report test with the worked book on show in view 1, and with drive D mapped to a
// temporary folder so that exports leave real files to read.
class MarketByAggregateReport : public MBATest {
protected:
    void SetUp() override {
        MBATest::SetUp();
        platform::SetDriveMap({{'D', drive.path}});
        // The dialog service is shared by the whole process, so answers left by another test are
        // dropped here, and this test's own in TearDown.
        platform::fw::CommonDialogService::Instance().Clear();
        ASSERT_EQ(Ask(1), 1);
        ASSERT_EQ(Take(ReplyFO(WorkedBook())), 1);
    }
    void TearDown() override {
        platform::fw::CommonDialogService::Instance().Clear();
        platform::ResetDriveMap();
        MBATest::TearDown();
    }
    testsupport::TempFolder drive{"mbareport"};
};

// The copied text is compared line by line. Spacing counts: the title and the closing line differ
// in their blanks, and the export has them the other way round.
TEST_F(MarketByAggregateReport, CopyLayout) {
    const std::string k47(47, ' ');
    const std::vector<std::string> lines = mba->CopyLines();
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], k47 + "MARKET  BY  AGGREGATE REPORT");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Instrument: FUTCUR\tSymbol: USDINR\tExpiry: 26DEC2026\tStrike: \tOpt. Type: \t");
    EXPECT_EQ(lines[4], "MBA View: BEST FIVE PRICES\t");
    EXPECT_EQ(lines[6], "Mid Price: 83.5500");
    EXPECT_EQ(lines[7], "");
    // Both grids share a line. The buy columns end with the price and the sell columns begin with
    // it, so the two prices meet in the middle.
    EXPECT_EQ(lines[8].substr(0, 15), "Impact Cost %\t ");
    EXPECT_NE(lines[8].find("Buy Price \t Sell Price"), std::string::npos);
    // Titles and five rows of each grid, each after an empty line.
    EXPECT_EQ(lines.size(), 1u + 6u + 12u + 2u);
    EXPECT_EQ(lines.back(), k47 + "End of MARKET  BY  AGGREGATE  REPORT");
    mba->CopyToClipboard();
    std::string clip;
    ASSERT_TRUE(platform::display::GetClipboardText(clip));
    EXPECT_EQ(clip, depth::JoinCrLf(lines));
}

// The extension alone picks the layout: bars for text, commas for csv. The upper-case TXT shows
// that case does not matter.
TEST_F(MarketByAggregateReport, ExportLayoutsByTheLastThreeCharacters) {
    const std::string k47(47, ' ');
    for (const std::string name : {"D:\\mba.TXT", "D:\\mba.csv"}) {
        const bool txt = name.back() == 'T';
        const std::vector<std::string> lines = mba->ExportLines(name);
        EXPECT_EQ(lines[0], k47 + "MARKET  BY  AGGREGATE  REPORT");
        EXPECT_EQ(lines.back(), k47 + "End of MARKET  BY  AGGREGATE REPORT");
        EXPECT_NE(lines[8].find(txt ? "Buy Price       |      Sell Price" : "Buy Price       ,Sell Price"),
                  std::string::npos)
            << lines[8];
    }
    platform::fw::CommonDialogAnswer a;
    a.ok = true;
    a.path = "D:\\mba.txt";
    // The answer is queued before the command, which then takes it as the user's choice of file.
    platform::fw::CommonDialogService::Instance().PushAnswer(a);
    mba->OnMenuCommand(CMBAWnd::kCmdExport);
    // Opened in binary, so that the carriage returns stay in the comparison.
    std::ifstream in(drive.path + "/mba.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // The bare name gives the same lines as the full path, since the folder plays no part in the
    // layout.
    EXPECT_EQ(s.str(), depth::JoinCrLf(mba->ExportLines("mba.txt")));
}

// What the window exports, byte for byte as it always has.
TEST_F(MarketByAggregateReport, ExportFilesAsBefore) {
    // Both files are gathered under a heading each, so one stored text covers both layouts.
    std::string all;
    for (const char* name : {"mba.txt", "mba.csv"}) {
        ASSERT_TRUE(mba->WriteExport(std::string("D:\\") + name));
        all += std::string("== ") + name + "\n" + testsupport::FileBytes(drive.path + "/" + name);
    }
    EXPECT_EQ(all, testsupport::GoldenText("lists/mba.txt", all));
}

TEST_F(MarketByAggregateReport, PictureOfTheWindow) {
    mba->BuyGrid()->SelectRow(0);
    CWnd* frame = mba->GetParent();
    frame->UpdateWindow();
    // The pending paint messages must run before the picture is taken. The test checks that a
    // picture can be made and saved, not what it looks like.
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("mba_window.png")));
}

}  // namespace

namespace {

using namespace mbatest;

// Sends packets through the relay instead of straight to the window, to test the matching by
// published token and mode.
class MarketByAggregateRelay : public MBATest {
protected:
    void Relay(CUIHelperThdHdlr& relay, const std::vector<uint8_t>& packet) {
        // The relay gets the body as the host sent it (the token at 40 big-endian).
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(packet.data(), packet.size());
        // The low word holds the market, 1, and the high word the length, so a packet must fit in
        // 16 bits.
        relay.OnBcastData(MAKEWPARAM(1, packet.size()), reinterpret_cast<LPARAM>(node));
        PumpPending();
    }
};

TEST_F(MarketByAggregateRelay, TheViewDecidesWhichBroadcastReachesTheWindow) {
    CUIHelperThdHdlr relay{session};
    ASSERT_TRUE(relay.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    const auto cum = Standard(TC_BCAST_MBA_MODE2, {{400, 835000000, 1.0, 1, 835000000, 0, 0, 0, 0, 0}}, 1);
    Book b = WorkedBook();
    b.buy[0].price = 835500000;
    // View 1: the 7208 comes, the 7215 (which the window would show) does not.
    ASSERT_EQ(Ask(1), 1);
    Relay(relay, cum);
    // Nothing has been shown since the inquiry, so an empty cell proves that the relay held the
    // packet back.
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyCumQty), "");
    Relay(relay, Bcast7208FO({b}));
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyPrice), "83.5500");
    // View 2: the 7215 comes.
    ASSERT_EQ(Ask(2), 1);
    EXPECT_EQ(mba->GetContractKeys().mode.load(), 2);
    Relay(relay, cum);
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyCumQty), "400");
    // Another contract's 7215 does not.
    Relay(relay, Standard(TC_BCAST_MBA_MODE2, {{500, 835000000, 1.0, 1, 835000000, 0, 0, 0, 0, 0}}, 1, kOther));
    // The packet for the other contract carries 500, so a wrong match would show at once.
    EXPECT_EQ(Buy(0, CMBAWnd::kBuyCumQty), "400");
    relay.DestroyWindow();
}

// The record's tenth field (offset 36) is the selection's background and the
// eleventh its text, as a scheme file holds them.
TEST_F(MarketByAggregateWindow, SelectionColourIsTheTenthFieldsBackground) {
    const COLORREF back = 0x123456, text = 0x654321;
    // Writes straight into the window's own colour record. Its fields are four bytes wide, so the
    // tenth starts at 9 x 4 = 36. The message that follows makes the window pass the colours on to
    // both grids.
    auto* bytes = reinterpret_cast<uint8_t*>(&mba->Colours());
    std::memcpy(bytes + 36, &back, 4);
    std::memcpy(bytes + 40, &text, 4);
    ::SendMessage(mba->GetSafeHwnd(), WM_COLOURS_CHANGED, 0, 0);
    for (CGridCtrl* g : {mba->BuyGrid(), mba->SellGrid()}) {
        EXPECT_EQ(g->GetSelBackColour(), back);
        EXPECT_EQ(g->GetSelTextColour(), text);
    }
}

}  // namespace
