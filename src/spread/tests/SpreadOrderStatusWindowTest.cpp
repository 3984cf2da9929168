// The spread order status window: the lookup's checks, the display of
// spread and three-leg orders, the trade paging and the report lines.
#include <gtest/gtest.h>

#include "SpreadViewsFixture.h"
#include "platform/display/Keys.h"
#include "spread/CSpdOrderStatusWin.h"
#include "test-support/GoldenText.h"
#include "test-support/TempFolder.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/Paths.h"

namespace sptest {
namespace {

// Runs the status window end to end: a test stores an order and its fills, enters the order number
// through LookUp, then reads the grids, labels and message text. LookUp uses the window's own
// default action and drains the message queue, so cells can be read straight after it. Orders and
// fills have to be stored before the lookup for the window to find them. Trade paging, export and
// printing then work on the order last looked up.
class SpreadOrderStatusWindow : public SpreadViewsTest {
protected:
    void SetUp() override {
        // The base bench has to stand before OpenView can create the window on it.
        SpreadViewsTest::SetUp();
        window = OpenView<CSpdOrderStatusWin>(kKindSpdOrderStatusWin, RUNTIME_CLASS(CSpdOrderStatusWin),
                                              "Spread Order Status", CRect(0, 180, 1024, 480));
        ASSERT_NE(window, nullptr);
    }
    static ldb_spd_order_info Order(double number, int16_t kind) {
        ldb_spd_order_info r{};
        r.activity = 2;
        r.current_flag = 1;
        r.order_number = number;
        r.order_kind = kind;
        Put(r.leg1_instrument, "FUTCUR");
        Put(r.leg1_symbol, "USDINR");
        r.leg1_expiry = ExpiryTime(kExpiry);
        r.leg1_strike = -1;
        Put(r.leg1_option_type, "XX");
        Put(r.leg2_instrument, "FUTCUR");
        Put(r.leg2_symbol, "EURINR");
        r.leg2_expiry = ExpiryTime(kExpiry);
        r.leg2_strike = -1;
        Put(r.leg2_option_type, "XX");
        // Leg 1 sells and leg 2 buys, which is why the stored difference of 25000 displays as
        // -0.0025.
        r.leg1.buy_sell = 2;
        r.leg2.buy_sell = 1;
        r.leg1.open_close = 'O';
        r.leg1.cover_flag = 'U';
        r.leg1.order_quantity = 10;
        r.leg2.order_quantity = 10;
        r.price_difference = 25000;
        r.duration = '0';
        Put(r.broker_id, "DEM01");
        Put(r.account_number, "DEM01");
        // Differs from the broker code, so a test can tell which of the two a cell shows.
        Put(r.participant, "PART1");
        return r;
    }
    void StoreOrder(const ldb_spd_order_info& r) { ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, r), 0); }
    void Trade(double number, const char* symbol, int16_t side, int32_t fill, int32_t qty) {
        ldb_order_info f{};
        f.order_number = number;
        Put(f.instrument_name, "FUTCUR");
        Put(f.symbol, symbol);
        Put(f.series, "XX");
        f.expiry_date = ExpiryTime(kExpiry);
        f.strike_price = -1;
        Put(f.option_type, "XX");
        f.buy_sell = side;
        f.row_kind = 2;
        f.status = 11;
        f.fill_number = fill;
        // Fills added here share one time, so the order in which they are listed cannot come from
        // it.
        f.fill_time = ExpiryTime(kExpiry);
        f.fill_quantity = qty;
        f.fill_price = 835000000;
        ASSERT_EQ(db_.AddOrdTrdLDB(&f, 1), 0);
    }
    void LookUp(const char* number) {
        // The text goes in first because the default action works on the number in the edit field.
        window->SetCtrlText(CSpdOrderStatusWin::kEditOrderNo, number);
        window->OnDefaultAction();
        PumpPending();
    }
    std::string Cell(CSpdOrderStatusWin::Grid g, int r, int c) const { return window->GetGrid(g)->GetCellText(r, c); }
    CSpdOrderStatusWin* window = nullptr;
};

using G = CSpdOrderStatusWin;

TEST_F(SpreadOrderStatusWindow, ShortNumbersAndMissingOrdersAreRefused) {
    // Six digits are refused as no number at all; seven pass that check and fail only because no
    // such order is stored.
    LookUp("123456");
    EXPECT_EQ(window->MessageText(), "Order Number is required.");
    EXPECT_EQ(window->GetMode(), 0);
    LookUp("1234567");
    EXPECT_EQ(window->MessageText(), "Order Status not available.");
    EXPECT_EQ(window->GetMode(), 0);
    // The number that was just not found now gets the logon message instead, so the logon is
    // checked before the search result is reported.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    LookUp("1234567");
    EXPECT_EQ(window->MessageText(), "Request Failed.     Please Log Into CD Market For this Enquiry.");
}

TEST_F(SpreadOrderStatusWindow, ARequestsNumberBecomesTheCurrentOne) {
    OT_INIT_INFO request{};
    request.requestKind = 14;
    // Sixteen digits survive in a double here because the value is below 2 to the power 53, about
    // 9.007e15, where whole numbers are exact.
    request.orderNumber = 2026000000000001.0;
    window->ShowRequest(request);
    EXPECT_EQ(window->CtrlText(G::kEditOrderNo), "2026000000000001");
    request.orderNumber = 12345678;  // eight integer digits: still the order asked for
    window->ShowRequest(request);
    EXPECT_EQ(window->CtrlText(G::kEditOrderNo), "12345678");
    request.orderNumber = 0;  // none: the current one stays
    window->ShowRequest(request);
    EXPECT_EQ(window->CtrlText(G::kEditOrderNo), "12345678");
}

TEST_F(SpreadOrderStatusWindow, AnInquiryUserNeverSeesTheWindow) {
    // Set before ShowRequest, which turns this user type away with a message and leaves the frame
    // hidden.
    session.GetMarketSession(1).m_UserType = 3;
    OT_INIT_INFO request{};
    request.orderNumber = 2026000000000001.0;
    window->ShowRequest(request);
    EXPECT_EQ(window->MessageText(), "Function Not Available");
    EXPECT_FALSE(window->GetParent()->IsWindowVisible());
}

TEST_F(SpreadOrderStatusWindow, ASpreadOrderShowsTwoLegsAndItsDifference) {
    StoreOrder(Order(2026000000000001.0, 1));
    Trade(2026000000000001.0, "USDINR", 2, 501, 4);
    LookUp("2026000000000001");
    EXPECT_EQ(window->GetMode(), 1);
    EXPECT_EQ(Cell(G::kLegs, 0, 0), "L1");
    EXPECT_EQ(Cell(G::kLegs, 0, 1), "S");
    EXPECT_EQ(Cell(G::kLegs, 0, 2), "O");
    EXPECT_EQ(Cell(G::kLegs, 0, 3), "U");
    EXPECT_EQ(Cell(G::kLegs, 1, 5), "EURINR");
    // An order of two legs leaves the third row blank, without an L3 label.
    EXPECT_EQ(Cell(G::kLegs, 2, 0), "");
    EXPECT_EQ(Cell(G::kLegs, 0, 7), "");  // futures: no strike
    EXPECT_TRUE(window->LabelShown(G::kLabelPriceDiff));
    EXPECT_EQ(window->CtrlText(G::kEditPriceDiff), "-0.0025");
    EXPECT_EQ(Cell(G::kOrder, 0, 2), "MOD");
    EXPECT_EQ(Cell(G::kOrder, 0, 5), "PRO");
    EXPECT_EQ(Cell(G::kOrder, 0, 6), "DEM01");  // a pro order: the broker code twice
    // The participant PART1 is not shown here; on a client order this column does show it.
    EXPECT_EQ(Cell(G::kOrder, 0, 7), "DEM01");
    EXPECT_EQ(Cell(G::kTrades, 0, 0), "501");
    EXPECT_EQ(Cell(G::kTrades, 0, 3), "83.5000");
    EXPECT_EQ(Cell(G::kQuantities, 0, 1), "4");
    // Traded, cancelled, total and open as the rows carry them.
    const LEG_TRD& row = window->GetLegTrades()[0];
    const int32_t Q = row.leg_quantity, T = row.leg_traded, O = row.leg_open;
    EXPECT_EQ(Cell(G::kQuantities, 0, 3), std::to_string(Q));
    EXPECT_EQ(Cell(G::kQuantities, 0, 4), std::to_string(O));
    // What is neither traded nor open counts as cancelled: 10 in all with 4 traded and 5 open
    // gives 1. The floor at 0 keeps the cell from going negative when traded and open together
    // exceed the quantity.
    EXPECT_EQ(Cell(G::kQuantities, 0, 2), std::to_string(std::max(0, Q - T - O)));
}

TEST_F(SpreadOrderStatusWindow, AThreeLegOrderShowsItsLegPrices) {
    // Kind 3 has a price for each leg in place of one difference, so the difference label is
    // hidden and column 5 of the quantities grid is filled.
    ldb_spd_order_info r = Order(2026000000000002.0, 3);
    Put(r.leg3_instrument, "FUTCUR");
    Put(r.leg3_symbol, "GBPINR");
    r.leg3_expiry = ExpiryTime(kExpiry);
    r.leg3_strike = -1;
    Put(r.leg3_option_type, "XX");
    r.leg3.order_quantity = 5;
    // Legs 2 and 3 keep a price of zero and so show MARKET.
    r.leg1.leg_price = 835000000;
    r.order_field_a = 1;  // a client order
    Put(r.account_number, "CLI01");
    StoreOrder(r);
    LookUp("2026000000000002");
    EXPECT_EQ(Cell(G::kLegs, 2, 0), "L3");
    EXPECT_EQ(Cell(G::kLegs, 2, 5), "GBPINR");
    EXPECT_FALSE(window->LabelShown(G::kLabelPriceDiff));
    EXPECT_EQ(Cell(G::kQuantities, 0, 5), "83.5000");
    EXPECT_EQ(Cell(G::kQuantities, 1, 5), "MARKET");
    EXPECT_EQ(Cell(G::kQuantities, 2, 5), "MARKET");
    EXPECT_EQ(Cell(G::kQuantities, 2, 3), "5");
    EXPECT_EQ(Cell(G::kOrder, 0, 5), "CLI");
    EXPECT_EQ(Cell(G::kOrder, 0, 6), "CLI01");
    EXPECT_EQ(Cell(G::kOrder, 0, 7), "PART1");
    EXPECT_EQ(Cell(G::kTrades, 0, 0), "");  // no trades
    // An empty trade list is both first and last page, so a step in either direction only sets a
    // message.
    window->NextTradePage();
    EXPECT_EQ(window->MessageText(), "End of list.");
    window->PrevTradePage();
    EXPECT_EQ(window->MessageText(), "First page is being viewed.");
}

TEST_F(SpreadOrderStatusWindow, SevenTradesArePagedThreeAtATime) {
    StoreOrder(Order(2026000000000003.0, 1));
    // Seven fills make the pages 601 to 603, 604 to 606 and 607 alone.
    for (int i = 0; i < 7; ++i) Trade(2026000000000003.0, "USDINR", 2, 601 + i, 1);
    LookUp("2026000000000003");
    auto firstShown = [&] { return Cell(G::kTrades, 0, 0); };
    EXPECT_EQ(firstShown(), "601");
    EXPECT_EQ(Cell(G::kTrades, 2, 0), "603");
    window->NextTradePage();
    EXPECT_EQ(firstShown(), "604");
    window->NextTradePage();
    EXPECT_EQ(firstShown(), "607");
    EXPECT_EQ(Cell(G::kTrades, 1, 0), "");
    // The refused step must not move the position: the step back that follows still lands on 604.
    window->NextTradePage();
    EXPECT_EQ(window->MessageText(), "End of list.");
    window->PrevTradePage();
    EXPECT_EQ(firstShown(), "604");
    EXPECT_EQ(Cell(G::kTrades, 2, 0), "606");
    // The last page is the last three trades, 605 to 607, not the short page with 607 alone that
    // stepping forward reaches.
    window->LastTradePage();
    EXPECT_EQ(firstShown(), "605");
    EXPECT_EQ(Cell(G::kTrades, 2, 0), "607");
    window->FirstTradePage();
    EXPECT_EQ(firstShown(), "601");
    // With 601 to 603 shown the cursor is 2, the zero-based index of the last trade on the page.
    EXPECT_EQ(window->GetTradeCursor(), 2);
}

TEST_F(SpreadOrderStatusWindow, ExportAndTipLines) {
    StoreOrder(Order(2026000000000004.0, 1));
    LookUp("2026000000000004");
    const std::vector<std::string> csv = window->ExportLines("status.csv");
    // The file extension picks the layout, and upper case is accepted: .csv puts commas between
    // the columns, .TXT spaces.
    const std::vector<std::string> txt = window->ExportLines("status.TXT");
    // The exported title and closing line are indented with spaces, while PrintLines gives both
    // without padding.
    EXPECT_EQ(csv.front(), std::string(40, ' ') + "Spread Order Status");
    EXPECT_EQ(csv.back(), std::string(47, ' ') + "END OF REPORT");
    EXPECT_NE(csv[2].find("Leg      ,B/S"), std::string::npos) << csv[2];
    EXPECT_NE(txt[2].find("Leg       B/S"), std::string::npos) << txt[2];
    EXPECT_STREQ(CSpdOrderStatusWin::GetColumnTip(9), "COL Order type");
    // Column 9 is the last one with a tip; callers must be ready for a null pointer after it.
    EXPECT_EQ(CSpdOrderStatusWin::GetColumnTip(10), nullptr);
    const std::vector<std::string> print = window->PrintLines();
    EXPECT_EQ(print[0], "Spread Order Status");
    EXPECT_EQ(print[1], "END OF REPORT");
}

// What the window exports and prints, byte for byte as it always has.
TEST_F(SpreadOrderStatusWindow, ExportFilesAndPrintLinesAsBefore) {
    StoreOrder(Order(2026000000000004.0, 1));
    LookUp("2026000000000004");
    // Written after the lookup, which fills this row; a time that varied between runs would break
    // the golden comparison.
    window->GetGrid(G::kOrder)->SetCellText(0, 8, "10:15:00", 0);  // the entry time, fixed for the layouts
    testsupport::TempFolder folder;
    platform::SetDriveMap({{'E', folder.path}});
    // The dialog service is one shared instance, so an answer left over from elsewhere could be
    // taken by this export. It is cleared again at the end for the same reason.
    platform::fw::CommonDialogService::Instance().Clear();
    std::string all;
    for (const char* name : {"status.txt", "status.csv"}) {
        platform::fw::CommonDialogAnswer a;
        a.ok = true;
        a.path = std::string("E:\\") + name;
        // Queued before ExportReport, which takes it in place of a user's choice of file.
        platform::fw::CommonDialogService::Instance().PushAnswer(a);
        window->ExportReport();
        all += std::string("== ") + name + "\n" + testsupport::FileBytes(folder.path + "/" + name);
    }
    platform::fw::CommonDialogService::Instance().Clear();
    // Undone here so that later tests do not resolve E: to a folder that no longer exists.
    platform::ResetDriveMap();
    all += "== print\n" + testsupport::JoinLines(window->PrintLines());
    // Both files and the print lines are joined under their == headings, so one golden text covers
    // all three.
    EXPECT_EQ(all, testsupport::GoldenText("lists/spread-order-status.txt", all));
}

TEST_F(SpreadOrderStatusWindow, PictureOfTheWindow) {
    ldb_spd_order_info r = Order(2026000000000005.0, 1);
    StoreOrder(r);
    Trade(2026000000000005.0, "USDINR", 2, 701, 4);
    Trade(2026000000000005.0, "EURINR", 1, 702, 4);
    LookUp("2026000000000005");
    CWnd* frame = window->GetParent();
    // Painting and queued messages have to finish before Compose, or the picture could miss late
    // drawing.
    frame->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    // The picture is saved for viewing; its pixels are not compared with anything.
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("spread_order_status.png")));
}

}  // namespace
}  // namespace sptest
