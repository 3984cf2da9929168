// The multiple-index window: loading the store's indices with their open
// interest, Exit and the next request, the open-interest message, the name
// labels that follow the grid, flashing and its timer, the printed report,
// and a picture of the dialog at its own size.
#include <gtest/gtest.h>

#include <set>

#include "charts/CMultipleIndex.h"
#include "charts/tests/IndexFixture.h"
#include "printing/CPrintView.h"
#include "runtime/CSysTime.h"

namespace indextest {
namespace {

// Runs the multiple-index dialog against the test store. Store and StoreOpenInterest fill the
// store, Open requests the dialog as the program would, and the two message builders feed it live
// data. There is one dialog at a time, reached through GetOpen.
class MultipleIndexTest : public IndexTest {
protected:
    void SetUp() override {
        IndexTest::SetUp();
        // Each test starts from the same host time, and the tick is given by hand so that no test
        // waits for a real one.
        GetSysTime().SetHostTime(1400000000);
        GetSysTime().OnTimerTick();
    }
    void TearDown() override {
        // Exit merely hides the dialog, so it has to be destroyed here. A dialog left over would
        // answer the next test's request with this test's state.
        if (CMultipleIndex* d = CMultipleIndex::GetOpen()) d->DestroyWindow();
        testsupport::PumpPending();
        EXPECT_EQ(CMultipleIndex::GetOpen(), nullptr);
        IndexTest::TearDown();
    }
    // Prices are in hundredths and the other figures are derived: value 512345 gives a high of
    // 5123.95 and a low of 5122.95, and a close of 500000 gives an open of 5000.10. An ASSERT in a
    // helper ends the helper and not the test that called it.
    void Store(const char* name, int32_t token, int32_t value, int32_t close, char indicator, int32_t time = 0) {
        ldb_index_info r{};
        r.update_time = time;
        r.index_token = token;
        r.index_value = value;
        r.high = value + 50;
        r.low = value - 50;
        r.open = close + 10;
        r.close = close;
        r.percentage_change = 125;
        r.year_high = value + 9000;
        r.year_low = value - 9000;
        r.rises = 21;
        r.falls = 9;
        r.market_capitalisation = 2.5e13;
        r.net_change_indicator = indicator;
        // The record starts zeroed and the last byte is never copied to, so a name that is too
        // long is cut and still ends in a null.
        std::strncpy(r.index_name, name, sizeof r.index_name - 1);
        ASSERT_EQ(Add(-1, REC_COM_INDEX, r), 0);
    }
    void StoreOpenInterest(int32_t token, int32_t oi) {
        ldb_oi_info r{};
        r.token = token;
        r.open_interest = oi;
        ASSERT_EQ(Add(-1, REC_COM_OPEN_INTEREST, r), 0);
    }
    // Also used for a second request: the call then brings back the dialog that exists, so
    // references from an earlier Open stay good.
    CMultipleIndex& Open() {
        EXPECT_EQ(OpenMultipleIndex(), 1);
        testsupport::PumpPending();
        return *CMultipleIndex::GetOpen();
    }
    // The index is the label's place on the dialog, not a grid row. After scrolling, label 0 names
    // whatever row is at the top.
    static std::string Label(CMultipleIndex& d, int i) {
        std::string text;
        CWnd::FromHandle(::GetDlgItem(d.GetSafeHwnd(), CMultipleIndex::kFirstLabel + i))->GetWindowText(text);
        return text;
    }
    static std::string Status(CMultipleIndex& d) {
        std::string text;
        CWnd::FromHandle(::GetDlgItem(d.GetSafeHwnd(), CMultipleIndex::kStatus))->GetWindowText(text);
        return text;
    }
    // Builds the message as a 40-byte header, with the code at offset 10 and the count at 12,
    // followed by entries of 8 bytes, token then open interest. Two entries make 56 bytes, the
    // second token at 48 and its figure at 52. A count of 0 or more replaces the true one, so a
    // test can state more entries than it sends.
    std::vector<uint8_t> OpenInterest(int16_t code, const std::vector<std::pair<int32_t, int32_t>>& entries,
                                      int16_t count = -1) {
        std::vector<uint8_t> b(40 + 8 * entries.size(), 0);
        std::memcpy(b.data() + 10, &code, 2);
        const int16_t n = count >= 0 ? count : static_cast<int16_t>(entries.size());
        std::memcpy(b.data() + 12, &n, 2);
        for (size_t i = 0; i < entries.size(); ++i) {
            std::memcpy(b.data() + 40 + 8 * i, &entries[i].first, 4);
            std::memcpy(b.data() + 44 + 8 * i, &entries[i].second, 4);
        }
        return b;
    }
    void Broadcast(CMultipleIndex& d, const std::vector<IndexRecord>& records, int32_t time = 0) {
        // The namespace has to be written out because this member hides the free function of the
        // same name.
        const std::vector<uint8_t> b = indextest::Broadcast(records, -1, time).bytes;
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(b.data(), b.size());
        ASSERT_NE(node, nullptr);
        // The low word is 1 and the high word the length in bytes, which must therefore fit in 16
        // bits. The node is not released here; it passes to the dialog with the call.
        d.OnIndexBroadcast(MAKEWPARAM(1, b.size()), reinterpret_cast<LPARAM>(node));
    }
};

TEST_F(MultipleIndexTest, LoadsEveryIndexOnceWithItsFiguresAndOpenInterest) {
    Store("Mirab Banks", 11, 400000, 410000, '-', 1000);
    Store("Mirab Composite", 12, 512345, 500000, '+', 2000);
    // The name is already listed, so this record is dropped and its value of 1 does not replace
    // 512345.
    Store("Mirab Composite", 13, 1, 1, '+', 3000);  // a second record of the name
    StoreOpenInterest(12, 4567);
    CMultipleIndex& d = Open();
    EXPECT_TRUE(d.IsWindowVisible());
    CGridCtrl& g = *d.GetGrid();
    ASSERT_EQ(g.GetColumnCount(), 13);
    ASSERT_EQ(g.GetRowCount(), 2);
    EXPECT_EQ(g.GetColumnTitle(6), "Points Change in index");
    EXPECT_EQ(g.GetColumnTitle(12), "Curr.Mcap (in Crs)");
    EXPECT_EQ(g.GetColumnWidth(11), 75);
    EXPECT_EQ(g.GetColumnWidth(12), 95);
    EXPECT_EQ(g.GetRowHeight(1), 15);
    EXPECT_EQ(g.GetCellAlignment(1, 4), 2);
    const std::vector<std::string> composite = [&] {
        std::vector<std::string> row;
        for (int c = 0; c < 13; ++c) row.push_back(g.GetCellText(1, c));
        return row;
    }();
    // The change is 512345 less 500000, shown as 123.45. The open interest is matched by token 12,
    // and the capitalisation of 2.5e13 appears as 25000.0000.
    EXPECT_EQ(composite, (std::vector<std::string>{"5123.45", "1.25", "5123.95", "5122.95", "5000.10", "5000.00",
                                                   "123.45", "5213.45", "5033.45", "21", "9", "4567", "25000.0000"}));
    EXPECT_EQ(g.GetCellText(0, 11), "0");  // no open-interest record
    EXPECT_EQ(Label(d, 0), "Mirab Banks");
    EXPECT_EQ(Label(d, 1), "Mirab Composite");
    EXPECT_EQ(Label(d, 2), "");
    EXPECT_EQ(Status(d), "");
    std::string caption;
    d.GetWindowText(caption);
    char time[16];
    // The caption shows 1000, the time of the first record, although the later records carry 2000
    // and 3000.
    CUtility::ExchTimeToTimeText(1000, time);
    EXPECT_EQ(caption, std::string("Multiple Index Data as of ") + time);
}

TEST_F(MultipleIndexTest, AnEmptyStoreSaysSoAndExitHidesUntilTheNextRequestReloads) {
    CMultipleIndex& d = Open();
    EXPECT_EQ(Status(d), "No information on indexes found. Broadcast may not be available.");
    std::string caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, "Multiple Index Data as of ");

    // Exit hides the window and keeps the object, so the next request finds the same dialog. That
    // request must load the store again, or the index added meanwhile would not appear.
    d.SendMessage(WM_COMMAND, CMultipleIndex::kExit, 0);
    EXPECT_TRUE(d.IsHidden());
    EXPECT_FALSE(d.IsWindowVisible());
    EXPECT_EQ(CMultipleIndex::GetOpen(), &d);  // kept in its entry

    Store("Mirab Banks", 11, 400000, 410000, '-');
    CMultipleIndex& again = Open();
    EXPECT_EQ(&again, &d);
    EXPECT_FALSE(d.IsHidden());
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_EQ(d.GetGrid()->GetRowCount(), 1);
    EXPECT_EQ(Status(d), "");
}

TEST_F(MultipleIndexTest, OpenInterestUpdatesTheFirstRowOfTheTokenOnly) {
    Store("Alpha", 11, 100, 100, '+');
    Store("Beta", 11, 100, 100, '+');  // the token is shared
    Store("Gamma", 13, 100, 100, '+');
    CMultipleIndex& d = Open();
    CGridCtrl& g = *d.GetGrid();
    auto oi = [&] { return std::vector<std::string>{g.GetCellText(0, 11), g.GetCellText(1, 11), g.GetCellText(2, 11)}; };
    // Token 11 fits two rows and the first one takes the figure, so Beta stays at 0. Token 99 fits
    // none and is passed over without stopping the entry after it.
    SendTo(d, OpenInterest(7130, {{11, 900}, {99, 5}, {13, 70}}), CMultipleIndex::kMsgOpenInterest);
    EXPECT_EQ(oi(), (std::vector<std::string>{"900", "0", "70"}));
    // Another code, or a count past what arrived, changes nothing beyond the bytes.
    SendTo(d, OpenInterest(7131, {{11, 1}}), CMultipleIndex::kMsgOpenInterest);
    // The header claims 40 entries and one is there. The reader is bound by the length received,
    // so Gamma gets 71 and nothing past the buffer is read.
    SendTo(d, OpenInterest(7130, {{13, 71}}, 40), CMultipleIndex::kMsgOpenInterest);
    EXPECT_EQ(oi(), (std::vector<std::string>{"900", "0", "71"}));
    // Hidden: released unread.
    d.SendMessage(WM_COMMAND, CMultipleIndex::kExit, 0);
    SendTo(d, OpenInterest(7130, {{13, 72}}), CMultipleIndex::kMsgOpenInterest);
    EXPECT_EQ(g.GetCellText(2, 11), "71");
}

TEST_F(MultipleIndexTest, ScrollingTheGridMovesTheFiveNameLabels) {
    const char* names[] = {"Index A", "Index B", "Index C", "Index D", "Index E", "Index F", "Index G"};
    // The seven share token 1, so it is the name that makes a row its own.
    for (const char* n : names) Store(n, 1, 100, 100, '+');
    CMultipleIndex& d = Open();
    EXPECT_EQ(Label(d, 0), "Index A");
    EXPECT_EQ(Label(d, 4), "Index E");
    d.GetGrid()->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    d.GetGrid()->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    testsupport::PumpPending();
    // With row 2 at the top, the five labels cover rows 2 to 6, which are C to G. That is as far
    // as seven rows reach.
    ASSERT_EQ(d.GetGrid()->GetTopRowPosition(), 2);
    EXPECT_EQ(Label(d, 0), "Index C");
    EXPECT_EQ(Label(d, 4), "Index G");
    // The next request starts from the top again.
    Open();
    EXPECT_EQ(d.GetGrid()->GetTopRowPosition(), 0);
    EXPECT_EQ(Label(d, 0), "Index A");
}

TEST_F(MultipleIndexTest, FlashingMarksMovesUntilTheTimerAgesThem) {
    Store("Alpha", 11, 100000, 100000, ' ');
    Store("Beta", 12, 100000, 100000, ' ');
    CMultipleIndex& d = Open();
    CGridCtrl& g = *d.GetGrid();
    EXPECT_EQ(d.FlashTimer(), 0u);
    EXPECT_FALSE(g.IsCellHighlighted(0, 0));  // loading does not flash
    // Stored values are 100000 with a high of 100050 and a low of 99950. Alpha's 101000 and 99000
    // pass both limits, so both cells flash, while Beta's high of 100050 merely equals the shown
    // one and does not.
    IndexRecord up{"Alpha", 100500, 101000, 99000, 100000, 100000, 50, 0, 0, 1, 2, 0, '+'};
    IndexRecord down{"Beta", 99500, 100050, 98000, 100000, 100000, -50, 0, 0, 1, 2, 0, '-'};
    Broadcast(d, {up, down}, 5000);
    EXPECT_EQ(g.GetCellText(0, 0), "1005.00");
    EXPECT_TRUE(g.IsCellHighlighted(0, 0));
    // A COLORREF has blue in its high byte and red in its low byte, so 0xFF0000 is blue and
    // 0x0000FF red.
    EXPECT_EQ(g.GetCellTextColour(0, 0), 0xFF0000u);  // blue
    EXPECT_EQ(g.GetCellBackColour(0, 0), 0xFFFFFFu);
    EXPECT_TRUE(g.IsCellHighlighted(1, 0));
    EXPECT_EQ(g.GetCellTextColour(1, 0), 0x0000FFu);  // red
    // A new high above the shown one, a new low below it.
    EXPECT_TRUE(g.IsCellHighlighted(0, 2));
    EXPECT_TRUE(g.IsCellHighlighted(0, 3));
    EXPECT_EQ(g.GetCellTextColour(0, 3), 0x0000FFu);
    EXPECT_FALSE(g.IsCellHighlighted(1, 2));  // 1000.50 is the high it had
    EXPECT_EQ(d.FlashTimer(), CMultipleIndex::kFlashTimer);
    std::string caption;
    d.GetWindowText(caption);
    char time[16];
    CUtility::ExchTimeToTimeText(5000, time);
    EXPECT_EQ(caption, std::string("Multiple Index Data as of ") + time);

    // The timer message is sent directly, so the test need not wait for the interval; a single
    // tick is enough to clear the marks.
    d.SendMessage(WM_TIMER, CMultipleIndex::kFlashTimer, 0);
    EXPECT_FALSE(g.IsCellHighlighted(0, 0));
    EXPECT_FALSE(g.IsCellHighlighted(0, 2));
    // Exit stops the timer; a hidden dialog reads no broadcast.
    d.SendMessage(WM_COMMAND, CMultipleIndex::kExit, 0);
    EXPECT_EQ(d.FlashTimer(), 0u);
    // A move this large would change the cell if it were read, so the old 1005.00 shows that the
    // hidden dialog ignored it.
    up.value = 200000;
    Broadcast(d, {up});
    EXPECT_EQ(g.GetCellText(0, 0), "1005.00");
}

TEST_F(MultipleIndexTest, TheLiveRoutineTellsHostErrorsAndEmptyBroadcastsInTheStatusLine) {
    Store("Alpha", 11, 100000, 100000, ' ');
    CMultipleIndex& d = Open();
    std::vector<uint8_t> empty = indextest::Broadcast({IndexRecord{"X", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ' '}}, 0).bytes;
    MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(empty.data(), empty.size());
    d.OnIndexBroadcast(MAKEWPARAM(1, empty.size()), reinterpret_cast<LPARAM>(node));
    EXPECT_EQ(Status(d), "Error in Index Broadcast.");
    // Sets the low byte of the 16-bit error code. The record count is still 0, so the new text
    // shows that a host error takes precedence over the empty message. A new pool node is made
    // because the first went to the dialog.
    empty[12] = 3;  // an error code
    node = session.GetUtility().CopyToPooledBuffer(empty.data(), empty.size());
    d.OnIndexBroadcast(MAKEWPARAM(1, empty.size()), reinterpret_cast<LPARAM>(node));
    EXPECT_EQ(Status(d), "Error reported by host in Index Broadcast.");
    // A name not listed is appended.
    Broadcast(d, {IndexRecord{"Delta", 300000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '+'}});
    ASSERT_EQ(d.GetGrid()->GetRowCount(), 2);
    EXPECT_EQ(Label(d, 1), "Delta");
}

TEST_F(MultipleIndexTest, TheReportHasTheTitleHeadingsAndOneLinePerIndex) {
    Store("Mirab Banks", 11, 400000, 410000, '-', 1000);
    Store("Mirab Composite", 12, 512345, 500000, '+', 2000);
    auto* pv = new CPrintView;
    ASSERT_TRUE(pv->CreatePrintWindow(main));
    session.m_pPrintView = pv;
    CMultipleIndex& d = Open();
    // Column 9 holds the rises, so the 21 that Store puts there and its heading must both be
    // absent from the lines below.
    d.GetGrid()->SetColumnWidth(9, 0);  // a hidden column is not printed
    d.SendMessage(WM_COMMAND, CMultipleIndex::kPrint, 0);
    testsupport::PumpPending();
    const std::vector<std::string> expected = d.ReportLines();
    std::string caption;
    d.GetWindowText(caption);
    char date[16] = {};
    session.GetUtility().ExchTimeToDateText(0, date);
    ASSERT_EQ(expected.size(), 7u);
    EXPECT_EQ(expected[0], std::string(date) + "        " + caption);
    EXPECT_EQ(expected[1], "End of Report");
    // Twenty blanks leave room for the index name, which has no heading. The spacing is part of
    // the check, because the report is lined up with blanks alone.
    EXPECT_EQ(expected[2], std::string(20, ' ') +
                               "   Current   Percent     High       Low       Open      Prev  Absolute    52week    "
                               "52week      Down      Open       Curr.Mcap");
    EXPECT_EQ(expected[3], std::string(20, ' ') +
                               "    Index     Change     Index     Index     Index     Close   Index       High      "
                               "Low       Moves  Interest      (inCrores)");
    EXPECT_EQ(expected[4], " ");
    EXPECT_EQ(expected[6], "Mirab Composite        5123.45      1.25   5123.95   5122.95   5000.10   5000.00    "
                           "123.45   5213.45   5033.45         9         0      25000.0000");
    // The view takes the first three lines as its title, footer and page heading.
    std::vector<std::string> printed = {pv->m_strTitle, pv->m_strFooter, pv->m_strHeading};
    printed.insert(printed.end(), pv->m_lines.begin(), pv->m_lines.end());
    EXPECT_EQ(printed, expected);
    // Nothing while the view prints.
    pv->m_bPrinting = 1;
    pv->m_lines = {"kept"};
    d.SendMessage(WM_COMMAND, CMultipleIndex::kPrint, 0);
    EXPECT_EQ(pv->m_lines, std::vector<std::string>{"kept"});
    pv->m_bPrinting = 0;
    // The session lets go of the view before it is destroyed, since the dialog is still open and
    // lives on until TearDown.
    session.m_pPrintView = nullptr;
    pv->DestroyWindow();
}

TEST_F(MultipleIndexTest, PictureOfTheDialogWithFlashedCells) {
    Store("Mirab Banks", 11, 400000, 410000, ' ');
    Store("Mirab Composite", 12, 512345, 500000, ' ');
    Store("Mirab Metals", 13, 300000, 300000, ' ');
    CMultipleIndex& d = Open();
    // The highs and lows are the stored ones, 50 either side of the stored values, so they give
    // those cells no new extreme to flash. Column 0 is the one examined.
    Broadcast(d, {IndexRecord{"Mirab Banks", 399000, 400050, 399950, 0, 410000, 0, 0, 0, 0, 0, 0, '-'},
                  IndexRecord{"Mirab Composite", 513000, 512395, 512295, 0, 500000, 0, 0, 0, 0, 0, 0, '+'}});
    auto picture = Save(d.GetSafeHwnd(), "multiple_index.png");
    ASSERT_TRUE(picture);
    CGridCtrl& g = *d.GetGrid();
    CRect dialog;
    d.GetWindowRect(&dialog);
    // Inside each flashed cell: white around its text, blue text for '+', red for '-'.
    auto colours = [&](int row) {
        CRect r = g.GetCellRect(row, 0);
        g.ClientToScreen(&r);
        std::set<COLORREF> seen;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x) seen.insert(picture->Pixel(x - dialog.left, y - dialog.top));
        return seen;
    };
    const std::set<COLORREF> up = colours(1), down = colours(0);
    EXPECT_TRUE(up.count(0xFFFFFF));
    EXPECT_TRUE(up.count(0xFF0000));
    EXPECT_FALSE(up.count(0x0000FF));
    EXPECT_TRUE(down.count(0x0000FF));
    EXPECT_FALSE(down.count(0xFF0000));
}

}  // namespace
}  // namespace indextest
