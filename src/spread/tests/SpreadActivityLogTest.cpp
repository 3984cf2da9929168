// The spread activity log window: the rows of each activity kind, the
// filters, the column menu, the report lines and the task's hand-over.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "SpreadViewsFixture.h"
#include "common/CtrlNotify.h"
#include "localdb/records/UserRecords.h"
#include "platform/display/Keys.h"
#include "spread/CSpdAL.h"
#include "spread/CSpdActivityLog.h"
#include "test-support/GoldenText.h"
#include "test-support/TempFolder.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/Paths.h"

namespace sptest {
namespace {

// One stored activity of a spread order on the futures pair.
ldb_spd_order_info Activity(double number, int16_t kind, int16_t leg1Side, int16_t leg2Side, int32_t diff,
                            const char* account = "DEM01", int16_t flag = 1) {
    // Fields not set here stay 0, so a test only adds what its activity kind needs, such as fill
    // numbers. The sides decide the type shown: 2 and 1 list as BSP, 1 and 2 as SSP.
    ldb_spd_order_info r{};
    r.activity = kind;
    r.current_flag = flag;
    r.order_number = number;
    r.order_kind = 1;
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
    r.leg1.buy_sell = leg1Side;
    r.leg2.buy_sell = leg2Side;
    r.leg1.order_quantity = 10;
    r.leg1.remaining_quantity = 4;  // the cancelled quantity
    // A fill number of -1 means the leg has not traded, and its trade column stays empty.
    r.leg1_last_fill_number = -1;
    r.leg2_last_fill_number = -1;
    // The difference is held in units of 0.0000001, so 25000 is listed as 0.0025.
    r.price_difference = diff;
    // The broker and the default account are the same, which makes the activity a PRO one. Another
    // account, such as CLI01, makes it a client's.
    Put(r.broker_id, "DEM01");
    Put(r.account_number, account);
    Put(r.participant, "PART1");
    r.duration = '0';
    r.activity_time = ExpiryTime(kExpiry);
    return r;
}

class SpreadActivityLog : public SpreadViewsTest {
protected:
    void SetUp() override {
        SpreadViewsTest::SetUp();
        window = OpenView<CSpdActivityLog>(kKindSpdActivityLog, RUNTIME_CLASS(CSpdActivityLog), "Spread Activity Log",
                                           CRect(0, 100, 1024, 305));
        ASSERT_NE(window, nullptr);
    }
    // A failed ASSERT here leaves only this helper, and the calling test runs on but is marked as
    // failed.
    void Store(const ldb_spd_order_info& r) { ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, r), 0); }
    // The usual mix: an entry (BSP), a modification (SSP), a client's
    // cancellation, a full trade on leg 1, a partial trade on both legs.
    void StoreMix() {
        Store(Activity(1001, 1, 2, 1, 25000));
        Store(Activity(1002, 2, 1, 2, 25000));
        Store(Activity(1003, 5, 2, 1, 0, "CLI01"));
        ldb_spd_order_info full = Activity(1004, 4, 1, 2, 50000);
        full.leg1_last_fill_number = 7001;
        full.leg1_last_fill_quantity = 6;
        // Of the five activities this alone has order type 1, which the list can show as "COL".
        full.order_type = 1;
        Store(full);
        ldb_spd_order_info part = Activity(1005, 3, 1, 2, 50000, "CLI02");
        part.leg1_last_fill_number = 7002;
        // The two legs fill by different amounts, 3 and 2, so the quantity listed for a partial
        // trade reveals which one was taken.
        part.leg1_last_fill_quantity = 3;
        part.leg2_last_fill_number = 7003;
        part.leg2_last_fill_quantity = 2;
        Store(part);
    }
    void Show() {
        const SPD_COMBINATION c = Futures();
        window->ShowCombination(c);
    }
    std::string Cell(int r, int c) const { return window->GetListGrid()->GetCellText(r, c); }
    // The row of an order number; -1 when not listed.
    int RowOf(const char* number) const {
        // Searching by order number keeps the tests independent of where a row lands. Callers
        // check for -1 before using the result as a row index.
        for (int r = 0; r < window->GetListGrid()->GetRowCount(); ++r)
            if (Cell(r, 1) == number) return r;
        return -1;
    }
    int Listed() const {
        int n = 0;
        // The grid keeps blank rows below its records, so the row count says nothing about how
        // many are listed. Rows with an order number are counted instead.
        for (int r = 0; r < window->GetListGrid()->GetRowCount(); ++r) n += !Cell(r, 1).empty();
        return n;
    }
    LRESULT Key(int control, UINT key) {
        CTRL_NOTIFY n{};
        n.hdr.hwndFrom = window->GetCtrl(control)->GetSafeHwnd();
        // A control reports a key by putting its virtual key code in the notification code. The
        // handler is called directly, so no message has to be pumped.
        n.hdr.code = key;
        return window->OnControlNotify(static_cast<UINT>(control), &n);
    }
    CSpdActivityLog* window = nullptr;
};

TEST_F(SpreadActivityLog, RowsOfEveryActivityKind) {
    StoreMix();
    Show();
    // Five activities are stored, yet the grid has seven rows: two blank ones fill it up.
    EXPECT_EQ(window->GetListGrid()->GetRowCount(), 7);
    // The quantity depends on the kind: an entry shows the ordered 10, a cancellation the
    // remaining 4, the full trade its fill of 6 and the partial trade 2, the fill of leg 2. A buy
    // spread shows the stored difference negated, so 25000 becomes -0.0025.
    struct Row {
        const char* number;
        const char* side;
        const char* qty;
        const char* diff;
        const char* status;
        const char* trade1;
        const char* trade2;
        const char* col;
    } rows[] = {
        {"1001", "BSP", "10", "-0.0025", " ", "", "", ""},
        {"1002", "SSP", "10", "0.0025", "SOM", "", "", ""},
        {"1003", "BSP", "4", "0.0000", "SOC", "", "", ""},
        {"1004", "SSP", "6", "0.0050", "FT", "7001", "", ""},  // no COL on a trade
        {"1005", "SSP", "2", "0.0050", "PT", "7002", "7003", ""},
    };
    for (const Row& e : rows) {
        const int r = RowOf(e.number);
        ASSERT_GE(r, 0) << e.number;
        EXPECT_EQ(Cell(r, 0), e.side) << e.number;
        EXPECT_EQ(Cell(r, 2), e.qty) << e.number;
        EXPECT_EQ(Cell(r, 3), e.diff) << e.number;
        EXPECT_EQ(Cell(r, 4), e.status) << e.number;
        EXPECT_EQ(Cell(r, 7), e.trade1) << e.number;
        EXPECT_EQ(Cell(r, 8), e.trade2) << e.number;
        EXPECT_EQ(Cell(r, 11), e.col) << e.number;
        EXPECT_EQ(Cell(r, 9), "DAY");
        EXPECT_EQ(Cell(r, 5), "PART1");
    }
    EXPECT_EQ(window->GetDescriptionGrid()->GetCellText(0, 2), "USDINR");
    EXPECT_EQ(window->GetDescriptionGrid()->GetCellText(0, 4), "");  // a futures leg has no strike
    EXPECT_EQ(window->GetDescriptionGrid()->GetCellText(0, 9), "EURINR");
    EXPECT_EQ(window->CtrlText(CSpdActivityLog::kFilter), "ALL");
    EXPECT_FALSE(window->CtrlEnabled(CSpdActivityLog::kAccount));
}

TEST_F(SpreadActivityLog, ACancellationWithoutItsFlagDiffersAfterAFilter) {
    // The last argument clears the flag on a cancellation. Its status is then blank instead of
    // "SOC".
    Store(Activity(1003, 5, 1, 2, 0, "DEM01", 0));
    Show();
    EXPECT_EQ(Cell(0, 4), "");
    EXPECT_EQ(Cell(0, 2), "4");
    // "ALL" removes nothing, but it builds the rows again. The quantity changes from 4, the
    // remaining one, to 10, the ordered one.
    window->ApplyFilter("ALL", "");
    EXPECT_EQ(Cell(0, 4), "");
    EXPECT_EQ(Cell(0, 2), "10");
}

TEST_F(SpreadActivityLog, FiltersKeepProClientsOrOneAccount) {
    StoreMix();
    Show();
    struct Case {
        const char* filter;
        const char* account;
        int listed;
        const char* first;
    } cases[] = {
        {"PRO", "", 3, "1001"},        {"ALL CLIENTS", "", 2, "1003"}, {"CLIENT A/C", "CLI02", 1, "1005"},
        {"CLIENT A/C", "", 0, ""},     {"CLIENT A/C", "DEM01", 0, ""}, {"ALL", "", 5, "1001"},
    };
    // PRO finds the three activities on the broker's own account, ALL CLIENTS the two others.
    // CLIENT A/C needs a client's account: an empty one or the broker's own DEM01 lists nothing.
    for (const Case& k : cases) {
        window->ApplyFilter(k.filter, k.account);
        EXPECT_EQ(Listed(), k.listed) << k.filter << " " << k.account;
        EXPECT_EQ(Cell(0, 1), k.first) << k.filter;
        // Filtering never shrinks the grid: with no match it still has seven rows, all blank.
        EXPECT_EQ(window->GetListGrid()->GetRowCount(), 7);
    }
    // After a filter COL shows on a trade too, and the trade columns start blank.
    window->ApplyFilter("PRO", "");
    // Order 1004 is the full trade with order type 1. When the window first shows, its COL cell is
    // empty; after a filter it is filled.
    const int full = RowOf("1004");
    ASSERT_GE(full, 0);
    EXPECT_EQ(Cell(full, 11), "COL");
    // The cell holds one space here, while the first showing leaves it an empty string. The two
    // look alike on screen but differ in a comparison.
    EXPECT_EQ(Cell(RowOf("1001"), 7), " ");
}

TEST_F(SpreadActivityLog, MovingTheFilterToClientEnablesTheAccount) {
    Show();
    // The text is set before the key is passed on, so the handler finds the new choice already in
    // the control.
    window->SetCtrlText(CSpdActivityLog::kFilter, "CLIENT A/C");
    EXPECT_EQ(Key(CSpdActivityLog::kFilter, VK_DOWN), 1);
    EXPECT_TRUE(window->CtrlEnabled(CSpdActivityLog::kAccount));
    window->SetCtrlText(CSpdActivityLog::kAccount, "CLI02");
    window->SetCtrlText(CSpdActivityLog::kFilter, "PRO");
    EXPECT_EQ(Key(CSpdActivityLog::kFilter, VK_UP), 1);
    EXPECT_FALSE(window->CtrlEnabled(CSpdActivityLog::kAccount));
    // Leaving the client filter also clears the account, so no old account is left behind in the
    // disabled field.
    EXPECT_EQ(window->CtrlText(CSpdActivityLog::kAccount), "");
}

TEST_F(SpreadActivityLog, EnterInTheFilterApplies) {
    StoreMix();
    Show();
    window->SetCtrlText(CSpdActivityLog::kFilter, "ALL CLIENTS");
    // Enter applies the filter that stands in the control, here without an account, and reports
    // the key as handled by returning 1.
    EXPECT_EQ(Key(CSpdActivityLog::kFilter, VK_RETURN), 1);
    EXPECT_EQ(Listed(), 2);
}

TEST_F(SpreadActivityLog, TheColumnMenuHidesAndRestoresAColumn) {
    Show();
    CTRL_NOTIFY n{};
    n.hdr.hwndFrom = window->GetListGrid()->GetSafeHwnd();
    n.hdr.code = CGridCtrl::kCodeColumnToggle;
    // The flag carries the index of the column to toggle.
    n.flag = 0;
    EXPECT_EQ(window->OnControlNotify(CSpdActivityLog::kIdList, &n), 0);
    // A hidden column stays in the grid with width 0, so the column indexes do not shift. Sending
    // the same notification again brings back its width of 45.
    EXPECT_EQ(window->GetListGrid()->GetColumnWidth(0), 0);
    window->OnControlNotify(CSpdActivityLog::kIdList, &n);
    EXPECT_EQ(window->GetListGrid()->GetColumnWidth(0), 45);

    std::string tip;
    n.hdr.code = CGridCtrl::kCodeTip;
    n.x = 1;
    // The tip travels back through this pointer: the handler writes into the string, which must
    // outlive the call. It returns 1 if the column has a tip and 0 if not.
    n.y = reinterpret_cast<intptr_t>(&tip);
    n.flag = 3;
    EXPECT_EQ(window->OnControlNotify(CSpdActivityLog::kIdList, &n), 1);
    EXPECT_EQ(tip, "Price Difference");
    n.flag = 9;  // "Duration" has none
    EXPECT_EQ(window->OnControlNotify(CSpdActivityLog::kIdList, &n), 0);
}

// What the window exports and prints, byte for byte as it always has.
TEST_F(SpreadActivityLog, ExportFilesAndPrintLinesAsBefore) {
    StoreMix();
    Show();
    testsupport::TempFolder folder;
    // Drive E is mapped to a temporary folder, so the window can be given a drive path as a user
    // would type it while the files land in the folder.
    platform::SetDriveMap({{'E', folder.path}});
    std::string all;
    for (const char* name : {"log.txt", "log.csv"}) {
        // An EXPECT, not an ASSERT: the test must go on to the line that resets the drive map, or
        // later tests would inherit the mapping.
        EXPECT_TRUE(window->WriteExport(std::string("E:\\") + name));
        all += std::string("== ") + name + "\n" + testsupport::FileBytes(folder.path + "/" + name);
    }
    platform::ResetDriveMap();
    all += "== print\n" + testsupport::JoinLines(window->PrintLines());
    // Both files and the print lines are joined under "==" headings and compared as one text, so
    // any changed byte in any of them fails here.
    EXPECT_EQ(all, testsupport::GoldenText("lists/spread-activity-log.txt", all));
}

TEST_F(SpreadActivityLog, ExportSeparatorsFollowTheExtension) {
    StoreMix();
    Show();
    const std::vector<std::string> csv = window->ExportLines("log.csv");
    // The upper-case extension checks that the choice of separators does not depend on letter
    // case.
    const std::vector<std::string> txt = window->ExportLines("log.TXT");
    EXPECT_EQ(csv.front(), "                                       SPREAD  ACTIVITY  LOG  REPORT");
    EXPECT_EQ(csv.back(), "                                         End of SPREAD  ACTIVITY  LOG  REPORT");
    // Guards the fixed indexes below, which would otherwise read past the end of a short report.
    ASSERT_GE(csv.size(), 6u);
    EXPECT_EQ(csv[1], "");
    EXPECT_EQ(csv[2].substr(0, 12), std::string(12, ' '));
    // Searching backwards from position 0 can match only at the start, so this tests that the line
    // begins with the title.
    EXPECT_EQ(csv[4].rfind("Buy/Sell Ind.", 0), 0u);  // the titles open the list
    // The csv form keeps the padding and adds a comma after it; the text form has the padding
    // alone.
    EXPECT_NE(csv[4].find("      ,"), std::string::npos);
    EXPECT_EQ(txt[4].find("      ,"), std::string::npos);
    EXPECT_NE(txt[4].find("       Order No."), std::string::npos);

    const std::string path = testsupport::OutputPath("spread_activity_log_export.txt");
    ASSERT_TRUE(window->WriteExport(path));
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str().substr(0, txt[0].size() + 2), txt[0] + "\r\n");  // a text file: CR LF
    std::remove(path.c_str());
}

TEST_F(SpreadActivityLog, CopyAndPrintLines) {
    StoreMix();
    Show();
    const std::vector<std::string> copy = window->CopyLines();
    EXPECT_EQ(copy.back(), "                                    End of SPREAD ACTIVITY  LOG  REPORT");
    // The copied lines separate their columns with tabs instead of padding.
    EXPECT_NE(copy[4].find("Buy/Sell Ind.\tOrder No."), std::string::npos) << copy[4];
    const std::vector<std::string> print = window->PrintLines();
    EXPECT_EQ(print[0], "SPREAD ACTIVITY LOG  REPORT");
    // In the print lines the closing text comes second, ahead of the list itself, whereas the
    // copied and exported lines end with it.
    EXPECT_EQ(print[1], "End of SPREAD ACTIVITY LOG  REPORT");
    EXPECT_EQ(print[2], "");
    // The description line is padded to the titles' length.
    EXPECT_EQ(print[3].size(), 12 + print[5].size());
}

TEST_F(SpreadActivityLog, TheTaskHandsTheCombinationToTheWindow) {
    StoreMix();
    CSpdAL task;
    const SPD_COMBINATION c = Futures();
    int16_t result = 0;
    EXPECT_EQ(task.StartFromSpread(c.legs, sizeof c, &result), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Listed(), 5);

    // With the registry entry and the window count both cleared, the task finds no window to hand
    // over to. It must return 0 and show one message instead of failing silently.
    session.ClearRegistryEntry(kKindSpdActivityLog, 0);
    session.g_WindowList.SetCount(kKindSpdActivityLog, 0);
    EXPECT_EQ(task.StartFromSpread(c.legs, sizeof c, &result), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Cannot display more tasks.");
}

TEST_F(SpreadActivityLog, ANewOrderNoRecordsShowsSevenEmptyRows) {
    Show();
    // The seven rows do not depend on any records: an empty log still shows a full grid.
    EXPECT_EQ(window->GetListGrid()->GetRowCount(), 7);
    EXPECT_EQ(Listed(), 0);
}

TEST_F(SpreadActivityLog, PictureOfTheWindow) {
    StoreMix();
    Show();
    CWnd* frame = window->GetParent();
    // Painting is finished and pending messages are handled before the picture is composed, so it
    // shows the rows just stored.
    frame->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("spread_activity_log.png")));
}

// The frame as the terminal's creator makes it (695 x 130, no caption): once a
// combination shows, it holds the list's twelve columns and its seven rows.
class SpreadActivityLogFrame : public SpreadViewsTest {};

TEST_F(SpreadActivityLogFrame, ACreatorSizedFrameIsBroughtToTheSizeThatHoldsTheList) {
    // The rectangle is 695 wide and 130 high, and the style has no caption, unlike the 1024-wide
    // frame of the other tests, which would not show a frame that is too small.
    auto* window = OpenView<CSpdActivityLog>(kKindSpdActivityLog, RUNTIME_CLASS(CSpdActivityLog), "Spread Activity Log",
                                             CRect(0, 150, 695, 280), WS_CHILD | WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    // The size is checked only after a combination is shown, as that is the step that brings the
    // frame to its size.
    window->ShowCombination(Futures());
    PumpPending();
    ExpectWithinFrame(window->GetParent(), window->GetListGrid(), "list grid", true);
    ExpectFixedSize(window->GetFrame());
}

}  // namespace
}  // namespace sptest
