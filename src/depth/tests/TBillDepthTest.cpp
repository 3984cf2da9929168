// The 91-day bill market by price window: value prices and yields of the
// quotes, their change colours, "ATO" levels, the five-column depth cleared,
// the price grid, the status letter, order entry at the quote, the restored
// state, the menu and the report's differences.
#include "DepthFixture.h"

#include "app/CAppFactory.h"
#include "depth/C91TBillMBP.h"
#include "depth/DepthReport.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/Paths.h"
#include "platform/display/Clipboard.h"
#include "printing/CPrintView.h"
#include "test-support/GoldenText.h"
#include "test-support/TempFolder.h"

namespace {

using namespace depthtest;
using G = CMBP::Grid;

TEST(TBillDepthFigures, QuoteToValuePriceAndYield) {
    const auto f = C91TBillMBP::Derive(95.5, 4);
    EXPECT_EQ(f.value, 988750000);
    EXPECT_EQ(f.yield, 45637000);
    // A zero quote means no price, so its yield must be 0 and not the result of the formula.
    const auto zero = C91TBillMBP::Derive(0, 4);
    EXPECT_EQ(zero.yield, 0);
    // The integer form takes the quote as the feed sends it, 955000000 for 95.5, and must reach
    // the same value price as the floating-point form.
    EXPECT_EQ(C91TBillMBP::DeriveFromText(955000000, 4).value, 988750000);
}

// Opens a real window for each test and feeds it books. C reads a cell's text, and E reads which
// palette entry a cell is coloured with.
class TBillDepthTest : public DepthTest {
protected:
    void SetUp() override {
        DepthTest::SetUp();
        bill = OpenBill();
        // The assertion leaves SetUp at once, so Bind never gets a null window.
        ASSERT_NE(bill, nullptr);
        Bind(bill, kIrt, "FUTIRT", "NSE91");
    }
    void TearDown() override {
        // The registry entry holds a pointer to this test's window, so it is cleared before the
        // base class tears down.
        session.ClearRegistryEntry(kKind91TBillMBP, 0);
        session.m_pPrintView = nullptr;
        DepthTest::TearDown();
    }
    // Made at the window factory's rectangle, as the terminal makes it.
    C91TBillMBP* OpenBill() {
        // The style and view class are written into the factory's create info before Create runs,
        // because the frame gets its view from that info. A null return at any step fails the
        // assertion in SetUp.
        WND_CREATE_INFO* info = CAppFactory::MakeCreateInfo(kKind91TBillMBP);
        if (!info) return nullptr;
        const CRect rect(info->cs.x, info->cs.y, info->cs.x + info->cs.cx, info->cs.y + info->cs.cy);
        // Kept for the picture test, which compares the factory's width with the width of the
        // layout.
        factoryWidth = rect.Width();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(C91TBillMBP);
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "91 T Bill Market By Price", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, main))
            return nullptr;
        auto* w = dynamic_cast<C91TBillMBP*>(f->GetView());
        if (!w) return nullptr;
        // The window is entered in the session's registry under its kind and the current thread,
        // and TearDown removes the same entry.
        session.SetRegistryEntry(kKind91TBillMBP, 0, w, ::GetCurrentThreadId());
        f->ShowWindow(SW_SHOW);
        w->ShowWindow(SW_SHOW);
        PumpPending();
        return w;
    }
    // A book with three buy and two sell levels, 0.25 apart. Only the level prices follow the
    // arguments: the last, high, low and average prices stay fixed, and the totals are written out
    // by hand (20 + 10 + 5 = 35 and 15 + 25 = 40), so a test that changes quantities must change
    // the totals too.
    static Book BillBook(int32_t bid = 955000000, int32_t offer = 956000000) {
        Book b;
        b.token = kIrt;
        b.traded = 40;
        b.last = 955500000;
        b.average = 955200000;
        b.high = 956500000;
        b.low = 954000000;
        b.buy[0] = {20, bid, 2};
        b.buy[1] = {10, bid - 2500000, 1};
        b.buy[2] = {5, bid - 5000000, 1};
        b.sell[0] = {15, offer, 1};
        b.sell[1] = {25, offer + 2500000, 2};
        b.totalBuy = 35;
        b.totalSell = 40;
        return b;
    }
    std::string C(G g, int r, int c) const { return bill->GetGrid(g)->GetCellText(r, c); }
    int factoryWidth = 0;
    // Returns the palette entry, 0 to 3, behind a cell's text or background colour, or -1 if the
    // cell uses none of them. Real entries may share a colour, so each gets a unique marker for
    // the time of the reading: RGB(1,1,e) for text and RGB(2,2,e) for background.
    int E(G g, int row, int col, bool text = false) const {
        CGridCtrl& grid = *bill->GetGrid(g);
        COLORREF t[4], b[4];
        for (int e = 0; e < 4; ++e) {
            grid.GetPaletteEntry(e, t[e], b[e]);
            grid.SetPaletteEntry(RGB(1, 1, BYTE(e)), RGB(2, 2, BYTE(e)), e);
        }
        const COLORREF c = text ? grid.GetCellTextColour(row, col) : grid.GetCellBackColour(row, col);
        // The real colours go back before the comparison, so either return leaves the grid as it
        // was.
        for (int e = 0; e < 4; ++e) grid.SetPaletteEntry(t[e], b[e], e);
        for (int e = 0; e < 4; ++e)
            if (c == (text ? RGB(1, 1, BYTE(e)) : RGB(2, 2, BYTE(e)))) return e;
        return -1;
    }
    C91TBillMBP* bill = nullptr;
};

// The sell side mirrors the buy side: the quote is column 4 for buy and column 0 for sell, with
// the value price in column 2 of both. The offer of 95.6 gives 100 - 4.4 / 4 = 98.9.
TEST_F(TBillDepthTest, EachLevelAsQuoteValuePriceAndYield) {
    ASSERT_EQ(Take(bill, ReplyFO(BillBook())), 1);
    EXPECT_EQ(C(G::kBuyDepth, 0, 4), "95.5000");
    EXPECT_EQ(C(G::kBuyDepth, 0, 2), "98.8750");
    EXPECT_EQ(C(G::kBuyDepth, 0, 3), "4.5637");
    EXPECT_EQ(C(G::kBuyDepth, 0, 1), "       20");
    EXPECT_EQ(C(G::kBuyDepth, 0, 0), "2");
    EXPECT_EQ(C(G::kSellDepth, 0, 0), "95.6000");
    EXPECT_EQ(C(G::kSellDepth, 0, 2), "98.9000");
    EXPECT_EQ(C(G::kSellDepth, 0, 4), "1");
    // A rising bid: quote and value better (2), the yield lower (1).
    ASSERT_EQ(Take(bill, Bcast7200(BillBook(955500000))), 1);
    // The bid goes from 95.50 to 95.55, so the value price rises from 98.875 to 98.8875 while the
    // yield falls. One update thus colours cells of the same row with different entries.
    EXPECT_EQ(E(G::kBuyDepth, 0, 4), 2);
    EXPECT_EQ(E(G::kBuyDepth, 0, 2), 2);
    EXPECT_EQ(E(G::kBuyDepth, 0, 3), 1);
    EXPECT_EQ(E(G::kBuyDepth, 0, 3, true), 1);
}

// The first book fills rows that the second leaves empty. Without it the later checks for empty
// cells would pass on a grid that was never written.
TEST_F(TBillDepthTest, AtoLevelsAndRowsThatEmptyClearAllFiveColumns) {
    Book b = BillBook();
    b.sell[2] = {7, 956500000, 1};
    b.buy[3] = {7, 940000000, 1};
    ASSERT_EQ(Take(bill, ReplyFO(b)), 1);
    b = BillBook();
    // A price of -1 marks an at-the-open level: the quote cell shows ATO, and the value price and
    // yield show zero instead of figures derived from -1.
    b.sell[0].price = -1;
    b.buy[2] = {};
    ASSERT_EQ(Take(bill, Bcast7200(b)), 1);
    EXPECT_EQ(C(G::kSellDepth, 0, 0), "ATO");
    EXPECT_EQ(C(G::kSellDepth, 0, 2), "0.0000");
    EXPECT_EQ(C(G::kSellDepth, 0, 1), "0.0000");
    for (int c : {0, 1, 2}) {
        EXPECT_EQ(E(G::kSellDepth, 0, c), 3) << c;
        EXPECT_NE(E(G::kSellDepth, 0, c, true), 3) << c;  // the text colour is left
    }
    // Three buy levels became two, three sell levels two: every column of the rest empty.
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(C(G::kBuyDepth, 2, c), "") << c;
        EXPECT_EQ(C(G::kBuyDepth, 3, c), "") << c;
        EXPECT_EQ(C(G::kSellDepth, 2, c), "") << c;
    }
    // On the buy side the ATO entry shows in the text colour, where the sell side above shows it
    // in the background.
    b.buy[0].price = -1;
    ASSERT_EQ(Take(bill, Bcast7200(b)), 1);
    for (int c : {2, 3, 4}) EXPECT_EQ(E(G::kBuyDepth, 0, c, true), 3) << c;
}

// Rows of the price grid are high, low and last; columns are value price, yield and quote. With no
// high yet, all three cells of its row must be zero, although the plain formula would give a value
// price of 100 - 100 / 4 = 75.
TEST_F(TBillDepthTest, ThePriceGridAndTheMarketData) {
    Book b = BillBook();
    b.high = 0;
    ASSERT_EQ(Take(bill, ReplyFO(b)), 1);
    EXPECT_EQ(C(G::kHeader4, 0, 0), "0.0000");
    EXPECT_EQ(C(G::kHeader4, 0, 1), "0.0000");
    EXPECT_EQ(C(G::kHeader4, 0, 2), "0.0000");
    EXPECT_EQ(C(G::kHeader4, 1, 2), "95.4000");
    EXPECT_EQ(C(G::kHeader4, 1, 0), "98.8500");
    EXPECT_EQ(C(G::kHeader4, 2, 2), "95.5500");
    EXPECT_EQ(C(G::kHeader3, 0, 1), "40");
    EXPECT_EQ(C(G::kHeader3, 0, 3), "95.5200");
    EXPECT_EQ(C(G::kHeader3, 0, 2), "83.1000");  // the underlying's price as bound
}

TEST_F(TBillDepthTest, OrdersAtTheQuote) {
    ASSERT_EQ(Take(bill, ReplyFO(BillBook())), 1);
    // Row 1 is the second buy level: its price is 95.50 - 0.25 = 95.25, and the quantity is the
    // sum down to that row, 20 + 10 = 30.
    bill->GetGrid(G::kBuyDepth)->SelectRow(1);
    bill->OpenOrderEntry(2, -1);
    ASSERT_EQ(initiator.requests.size(), 1u);
    const OT_INIT_INFO r = initiator.requests[0];
    EXPECT_EQ(r.source, 24);
    EXPECT_STREQ(r.price, "95.2500");
    EXPECT_STREQ(r.quantity, "30");
    // No sell row was selected, so the best offer is used with its own quantity of 15.
    OT_INIT_INFO ask{};
    ask.side = 1;
    EXPECT_EQ(bill->GetSelection(&ask), 1);
    EXPECT_EQ(ask.source, 23);
    EXPECT_STREQ(ask.price, "95.6000");
    EXPECT_STREQ(ask.quantity, "15");
    EXPECT_EQ(bill->GetWindowKind(), 74001);
}

// Three of the four stored integers are 1, yet the grid lines and the title bars come out off, so
// a stored 1 does not turn them on.
TEST_F(TBillDepthTest, RestoreKeepsOnlyTheHighlightAndTheMenuHasNoPrintOrCopy) {
    const int32_t fixed[4] = {1, 1, 1, 0};
    std::vector<BYTE> blob(16 + 3, 0);
    std::memcpy(blob.data(), fixed, 16);
    bill->RestoreWindowState(blob.data(), blob.size());
    EXPECT_FALSE(bill->AreGridLinesOn());
    EXPECT_FALSE(bill->IsHighlightOn());
    EXPECT_FALSE(bill->TBillMenuState().header);
    const depth::MENU_SPEC& spec = C91TBillMBP::TBillMenuSpec();
    // A zero id means the menu has no such item. The commands themselves still work, as the copy
    // test shows by calling one directly.
    EXPECT_EQ(spec.printId, 0u);
    EXPECT_EQ(spec.previewId, 0u);
    EXPECT_EQ(spec.copyId, 0u);
    EXPECT_EQ(spec.headerId, 71u);
    EXPECT_EQ(spec.columns.size(), 10u);
    // 71 shows the title bars, the grids moving up.
    CRect before, after;
    bill->GetGrid(G::kBuyDepth)->GetWindowRect(&before);
    bill->OnMenuCommand(C91TBillMBP::kCmdTitleBars);
    bill->GetGrid(G::kBuyDepth)->GetWindowRect(&after);
    EXPECT_EQ(before.top - after.top, 15);
    EXPECT_TRUE(bill->TBillMenuState().header);
}

TEST_F(TBillDepthTest, CopyPrintAndExportWorkAndSplitTheHeaderBlock) {
    ASSERT_EQ(Take(bill, ReplyFO(BillBook())), 1);
    // A fixed time in the title keeps the lines the same from run to run.
    bill->GetGrid(G::kHeader1)->SetCellText(0, 0, "MBP as of  10:15:00", 0);
    const std::vector<std::string> copy = bill->TBillCopyLines();
    ASSERT_GE(copy.size(), 8u);
    // The market data and the price grid, each its own block with its title line.
    size_t at = 0;
    for (size_t i = 0; i < copy.size(); ++i)
        if (copy[i].find("Val Prices") != std::string::npos) at = i;
    // Zero doubles as "not found", which works because the price grid's title is not the first
    // line copied.
    ASSERT_NE(at, 0u);
    EXPECT_EQ(copy[at].substr(0, 14), std::string(14, ' '));
    // The row after the title is the high: 95.65 gives 100 - 4.35 / 4 = 98.9125.
    EXPECT_NE(copy[at + 1].find("98.9125"), std::string::npos);  // the high's value price
    bill->OnMenuCommand(CMBP::kCmdCopy);
    std::string clip;
    ASSERT_TRUE(platform::display::GetClipboardText(clip));
    EXPECT_EQ(clip, depth::JoinCrLf(copy));
    const std::vector<std::string> print = bill->TBillPrintLines();
    bool heading = false;
    for (const std::string& l : print)
        heading |= l.find("Total Buy                                                 |        Total Sell") != std::string::npos;
    EXPECT_TRUE(heading);
    const std::vector<std::string> csv = bill->TBillExportLines("x.csv");
    bool totals = false;
    for (const std::string& l : csv) totals |= l.find("                                                 |") != std::string::npos;
    EXPECT_TRUE(totals);
}

// What the window exports and prints, byte for byte as it always has.
TEST_F(TBillDepthTest, ExportFilesAndPrintLinesAsBefore) {
    ASSERT_EQ(Take(bill, ReplyFO(BillBook())), 1);
    bill->GetGrid(G::kHeader1)->SetCellText(0, 0, "MBP as of  10:15:00", 0);
    testsupport::TempFolder drive{"tbillreport"};
    // The export writes to a D: path, which the drive map turns into the temporary folder, so the
    // files can be read back from there.
    platform::SetDriveMap({{'D', drive.path}});
    platform::fw::CommonDialogService::Instance().Clear();
    std::string all;
    for (const char* name : {"bill.txt", "bill.csv"}) {
        platform::fw::CommonDialogAnswer a;
        a.ok = true;
        a.path = std::string("D:\\") + name;
        // The answer must be queued before the export command, which asks for a file name through
        // the dialog service. The queue is cleared before and after the loop so that no answer
        // passes between tests.
        platform::fw::CommonDialogService::Instance().PushAnswer(a);
        bill->OnMenuCommand(CMBP::kCmdExport);
        all += std::string("== ") + name + "\n" + testsupport::FileBytes(drive.path + "/" + name);
    }
    platform::fw::CommonDialogService::Instance().Clear();
    platform::ResetDriveMap();
    // Both files and the print lines go into one text under headings, so a single golden file
    // covers all three.
    all += "== print\n" + testsupport::JoinLines(bill->TBillPrintLines());
    EXPECT_EQ(all, testsupport::GoldenText("lists/tbill-mbp.txt", all));
}

TEST_F(TBillDepthTest, EveryStatusChangeShows) {
    // Builds a contract update with only the fields needed here, big-endian: the token at offset
    // 40, which is the bound contract's, and the status at offset 106.
    auto status = [&](int16_t s) {
        std::vector<uint8_t> m(130, 0);
        PutHeader(m, TC_CONTRACT_UPDATE);
        wire::PutBe32(m.data() + 40, uint32_t(kIrt));
        wire::PutBe16(m.data() + 106, uint16_t(s));
        return m;
    };
    ASSERT_EQ(Take(bill, ReplyFO(BillBook())), 1);
    Take(bill, status(1));
    EXPECT_EQ(C(G::kHeader3, 0, 0), "P");
    Take(bill, status(3));
    EXPECT_EQ(C(G::kHeader3, 0, 0), "S");  // a suspension after the first letter shows
}

// The factory's frame is narrower than the layout: shown with a contract,
// it holds every grid, the sell side's too.
TEST_F(TBillDepthTest, PictureOfTheWindow) {
    EXPECT_LT(factoryWidth, 912);
    CRect client;
    bill->GetClientRect(&client);
    for (G g : {G::kHeader2, G::kHeader3, G::kSellDepth, G::kSellTotals, G::kBuyTotals}) {
        CRect r;
        bill->GetGrid(g)->GetWindowRect(&r);
        // Grid rectangles arrive in screen coordinates and must be converted before they are
        // compared with the client area.
        bill->ScreenToClient(&r);
        EXPECT_LE(r.right, client.right) << g;
        EXPECT_LE(r.bottom, client.bottom) << g;
    }
    ASSERT_EQ(Take(bill, ReplyFO(BillBook())), 1);
    // The bid rises to 95.525 and the offer falls to 95.575, so the picture shows changes in both
    // directions, with an ATO level in the third sell row.
    Book b = BillBook(955250000, 955750000);
    b.sell[2] = {5, -1, 1};
    ASSERT_EQ(Take(bill, Bcast7200(b)), 1);
    CWnd* frame = bill->GetParent();
    frame->UpdateWindow();
    // Pending paint messages are handled first, or the picture could miss the last update. Only
    // the saving is checked, not the image itself.
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("tbill_mbp.png")));
}

}  // namespace
