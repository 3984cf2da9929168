// The market by order window's commands, menu, Esc, saved state and
// settings, its inquiry task's start paths, and its report layouts.
#include "MBOFixture.h"

#include <fstream>
#include <sstream>

#include "app/CAppRegistry.h"
#include "common/CtrlNotify.h"
#include "depth/DepthReport.h"
#include "marketwatch/CInqDBHandler.h"
#include "platform/display/Clipboard.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/gfx/Images.h"
#include "platform/sys/Paths.h"
#include "printing/CPrintView.h"
#include "test-support/GoldenText.h"
#include "runtime/PooledMessage.h"
#include "test-support/TempFolder.h"

namespace {

using namespace mbotest;
using G = CMBO::Grid;

// The items are read by position because separators have no command of their own; they come out as
// empty strings and so mark the groups in the expected lists.
std::vector<std::string> MenuTexts(CMenu& menu) {
    std::vector<std::string> out;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        // The buffer is cleared on each turn, so an item without a text gives "" and not the text
        // of the item before it.
        char text[64] = {};
        ::GetMenuString(menu.m_hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        out.push_back(text);
    }
    return out;
}

using MarketByOrderWindowTest = MarketByOrderTest;

// BuildMenu works from a fixed specification and a snapshot of the window's state. The texts name
// what a command would do next, so a window with highlight on offers "Disable".
TEST_F(MarketByOrderWindowTest, TheMenuFollowsTheWindowsState) {
    {
        CMenu menu;
        depth::BuildMenu(menu, CMBO::MenuSpec(), mbo->MenuState());
        EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"Disable &HighLight", "", "Show &Grid Lines",
                                                              "Hide &Header", "Hide &Caption", "&Columns Visible", "",
                                                              "Print P&review", "&Print", "", "&Export", "&Copy"}));
        // Items are counted with their separators, which puts the column list at 5. It moves to 4
        // in the second half, where the caption item is left out.
        CMenu* columns = menu.GetSubMenu(5);
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(columns->GetMenuItemCount(), 10);
        // Commands 59 to 63 stand for the buy columns and 64 to 68 for the sell columns, so 68 is
        // sell column 4. A check mark means that the column is visible.
        EXPECT_EQ(columns->GetMenuState(68, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    }
    mbo->OnMenuCommand(68);
    mbo->OnMenuCommand(CMBO::kCmdHighlight);
    mbo->OnMenuCommand(CMBO::kCmdGridLines);
    mbo->OnMenuCommand(CMBO::kCmdHeader);
    // With caption mode 3 the menu has no caption item at all, neither "Hide" nor "Show".
    mbo->GetFrame()->GetState().caption_mode = 3;
    depth::MENU_STATE st = mbo->MenuState();
    // The flag is set on the copy returned by MenuState, so the menu sees a running print while
    // the window itself is unchanged.
    st.printing = true;
    CMenu menu;
    depth::BuildMenu(menu, CMBO::MenuSpec(), st);
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"Enable &HighLight", "", "Hide &Grid Lines", "Show &Header",
                                                          "&Columns Visible", "", "Print P&review", "&Print", "",
                                                          "&Export", "&Copy"}));
    EXPECT_EQ(menu.GetSubMenu(4)->GetMenuState(68, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(menu.GetMenuState(CMBO::kCmdPreview, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(MarketByOrderWindowTest, CommandsToggleLinesColumnsHeaderAndHighlight) {
    CGridCtrl& buy = *mbo->GetGrid(G::kBuyBook);
    CGridCtrl& sell = *mbo->GetGrid(G::kSellBook);
    mbo->OnMenuCommand(CMBO::kCmdGridLines);
    EXPECT_TRUE(buy.GetStyleBit(CGridCtrl::kHorzLines));
    EXPECT_TRUE(sell.GetStyleBit(CGridCtrl::kVertLines));
    mbo->OnMenuCommand(CMBO::kCmdGridLines);
    EXPECT_FALSE(buy.GetStyleBit(CGridCtrl::kHorzLines));
    // The first command of each book maps to its column 0: 59 is buy column 0, 63 buy column 4 and
    // 64 sell column 0.
    for (UINT id = 59; id <= 68; ++id) {
        CGridCtrl& g = id < 64 ? buy : sell;
        const int col = static_cast<int>(id < 64 ? id - 59 : id - 64);
        mbo->OnMenuCommand(id);
        // A column is hidden by giving it width 0; the grid keeps its column count, so the column
        // numbers do not shift.
        EXPECT_EQ(g.GetColumnWidth(col), 0) << id;
        mbo->OnMenuCommand(id);
        // Showing a column again gives it the default width.
        EXPECT_EQ(g.GetColumnWidth(col), mbo->DefaultWidth(id < 64, col)) << id;
    }
    // Widths are scaled by 1.28 and cut to whole pixels: 57 gives 72.96 and so 72, and 60 gives
    // 76.8 and so 76. The stored settings text shows the same numbers.
    EXPECT_EQ(mbo->DefaultWidth(true, 1), static_cast<int>(57 * 1.28f));
    EXPECT_EQ(mbo->DefaultWidth(false, 4), static_cast<int>(60 * 1.28f));
    // The grid's own column menu, from a book grid only.
    CTRL_NOTIFY n{};
    n.hdr.code = CGridCtrl::kCodeColumnToggle;
    // For this notification the flag carries the number of the column to toggle.
    n.flag = 3;
    mbo->OnGridNotify(CMBO::kIdSellBook, &n);
    EXPECT_EQ(sell.GetColumnWidth(3), 0);
    // The same notification from the header grid must change nothing, although that grid has a
    // column 3 as well.
    mbo->OnGridNotify(CMBO::kIdHeader, &n);
    EXPECT_NE(mbo->GetGrid(G::kHeader)->GetColumnWidth(3), 0);
    // 71: both books hidden, then shown again at top 53.
    mbo->OnMenuCommand(CMBO::kCmdHeader);
    EXPECT_FALSE((buy.GetStyle() & WS_VISIBLE));
    EXPECT_FALSE((sell.GetStyle() & WS_VISIBLE));
    mbo->OnMenuCommand(CMBO::kCmdHeader);
    EXPECT_TRUE((buy.GetStyle() & WS_VISIBLE));
    CRect r;
    sell.GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, so they are turned into the window's own before the
    // top is compared.
    mbo->ScreenToClient(&r);
    EXPECT_EQ(r.top, 53);
    // 58: with highlight off a changed value shows no colour.
    mbo->OnMenuCommand(CMBO::kCmdHighlight);
    EXPECT_FALSE(mbo->IsHighlightOn());
    COLORREF t1, b1, t0, b0;
    buy.GetPaletteEntry(1, t1, b1);
    buy.GetPaletteEntry(0, t0, b0);
    // Highlight is switched off in the palette: entry 1 takes the background of entry 0, so cells
    // may keep their entry and still look unchanged.
    EXPECT_EQ(b1, b0);
    mbo->OnMenuCommand(CMBO::kCmdHighlight);
    buy.GetPaletteEntry(1, t1, b1);
    // Switching it on again must bring back the colour of the window's scheme.
    EXPECT_EQ(b1, mbo->Colours().down_back);
}

// Esc is what frees a window for a new binding. The test goes through the blocked case, the
// refused second binding and the real release in that order, as each relies on the binding still
// being there.
TEST_F(MarketByOrderWindowTest, EscUnbindsAndBlanksUnlessTheFrameIsInViewMode3) {
    BindMbo();
    ASSERT_EQ(TakeMbo(Mbo7200(FutOrders())), 1);
    mbo->GetFrame()->GetState().view_mode = 3;
    mbo->OnEscape();
    EXPECT_EQ(mbo->GetToken(), kFut);
    EXPECT_EQ(MCell(G::kBuyBook, 0, 2), "      500");
    mbo->GetFrame()->GetState().view_mode = 0;
    // A second binding keeps the first.
    mbo->SetToken(kOther);
    mbo->SetBookType(2);
    EXPECT_EQ(mbo->GetToken(), kFut);
    EXPECT_EQ(mbo->GetBookType(), 1);
    mbo->OnEscape();
    // An unbound window has -1 in each of the three binding fields. Zero would not do as the mark,
    // since BindMbo uses auction 0 for a regular book.
    EXPECT_EQ(mbo->GetToken(), -1);
    EXPECT_EQ(mbo->GetBookType(), -1);
    EXPECT_EQ(mbo->GetAuctionNumber(), -1);
    for (G g : {G::kHeader, G::kAuction, G::kBuyBook, G::kSellBook, G::kBuyTotal, G::kSellTotal})
        EXPECT_EQ(MCell(g, 0, 0), " ") << g;
    EXPECT_EQ(mbo->GetReceivedBook()[0].buy.quantity, 500);  // the received copy is kept
    // The displayed copy is cleared with the grids, so that it agrees with what the window shows.
    EXPECT_EQ(mbo->GetDisplayedBook()[0].buy.quantity, 0);
    // The same call was ignored while the window was bound; now it takes effect.
    mbo->SetToken(kOther);
    EXPECT_EQ(mbo->GetToken(), kOther);
}

TEST_F(MarketByOrderWindowTest, SelectionGivesTheBestOrderOfTheOtherSide) {
    BindMbo();
    ASSERT_EQ(TakeMbo(Mbo7200(FutOrders())), 1);
    OT_INIT_INFO buy{};
    // The side goes in as the caller's wish and picks the half of the book to read: a buy (1) gets
    // the first sell order and a sell (2) the first buy order.
    buy.side = 1;
    ASSERT_EQ(mbo->GetSelection(&buy), 1);
    EXPECT_STREQ(buy.price, "83.6000");
    // The quantity is handed over without the padding of the grid cell, which would read "
    // 400".
    EXPECT_STREQ(buy.quantity, "400");
    EXPECT_STREQ(buy.instrument, "FUTCUR");
    EXPECT_EQ(buy.source, CMBO::kSelectionSource);
    OT_INIT_INFO sell{};
    sell.side = 2;
    ASSERT_EQ(mbo->GetSelection(&sell), 1);
    EXPECT_STREQ(sell.price, "83.5000");
    EXPECT_STREQ(sell.quantity, "500");
}

TEST_F(MarketByOrderWindowTest, StateBlobAndSettingsKeepLayoutsLinesAndHighlight) {
    mbo->OnMenuCommand(CMBO::kCmdGridLines);
    mbo->OnMenuCommand(CMBO::kCmdHighlight);
    mbo->OnMenuCommand(60);
    BYTE* blob = nullptr;
    const uint16_t length = mbo->SaveWindowState(&blob);
    ASSERT_NE(blob, nullptr);
    int32_t fixed[4];
    // The blob starts with four 32-bit numbers. The third is the state of the grid lines and the
    // fourth the highlight.
    std::memcpy(fixed, blob, 16);
    EXPECT_EQ(fixed[0], 1);
    EXPECT_EQ(fixed[2], 1);
    EXPECT_EQ(fixed[3], 0);
    // The three commands are toggles, so sending them again undoes them. The restore then has to
    // bring each setting back itself, or the checks below would fail.
    mbo->OnMenuCommand(CMBO::kCmdGridLines);
    mbo->OnMenuCommand(CMBO::kCmdHighlight);
    mbo->OnMenuCommand(60);
    mbo->RestoreWindowState(blob, length);
    // SaveWindowState allocates the blob and the caller has to release it with delete[].
    delete[] blob;
    EXPECT_TRUE(mbo->AreGridLinesOn());
    EXPECT_FALSE(mbo->IsHighlightOn());
    // Command 60 hid buy column 1, and the restored layout keeps it hidden as width 0.
    EXPECT_EQ(mbo->GetGrid(G::kBuyBook)->GetColumnWidth(1), 0);
    EXPECT_EQ(mbo->m_strTitle, "Market By Order");

    // An empty caption is stored as a single blank, which the third field shows below.
    mbo->GetFrame()->SetWindowText("");
    // The number becomes part of the name of the stored value, here "MBO-2".
    ASSERT_EQ(mbo->StoreSettings(2), 1);
    CAppRegistry registry;
    std::string text;
    ASSERT_NE(registry.GetUserValue("MBO-2", text), 0);
    std::vector<std::string> parts;
    // Each field is closed by a bar, so the split collects what stands before a bar and nothing is
    // left after the last one.
    for (size_t at = 0, bar; (bar = text.find('|', at)) != std::string::npos; at = bar + 1)
        parts.push_back(text.substr(at, bar - at));
    ASSERT_EQ(parts.size(), 9u) << text;
    EXPECT_EQ(parts[2], " ");
    EXPECT_EQ(parts[3], "1");
    // The column fields list pairs of column and width, so "0:76" is buy column 0 at 76 pixels.
    EXPECT_EQ(parts[5].substr(0, 7), "0:76,1:");
    EXPECT_EQ(parts[7], "1");
    EXPECT_EQ(parts[8], "0");
}

TEST_F(MarketByOrderWindowTest, BelowFullScaleTheBooksAreShownAfterARestore) {
    // The books are hidden first; otherwise finding them visible after the restore would prove
    // nothing.
    mbo->OnMenuCommand(CMBO::kCmdHeader);
    ASSERT_FALSE((mbo->GetGrid(G::kBuyBook)->GetStyle() & WS_VISIBLE));
    platform::display::SetScreenSize(640, 480);
    // A new screen size has no effect on the session's scale until it is computed again, and the
    // frame defaults are set after that.
    session.ComputeScreenScale();
    mbo->InitFrameDefaults();
    // A restore with no blob and length 0 is accepted, and it still shows the books on this
    // smaller screen.
    mbo->RestoreWindowState(nullptr, 0);
    EXPECT_TRUE((mbo->GetGrid(G::kBuyBook)->GetStyle() & WS_VISIBLE));
    EXPECT_TRUE((mbo->GetGrid(G::kSellBook)->GetStyle() & WS_VISIBLE));
    // The screen size is set outside the window, so it is put back for the tests that follow;
    // their expected widths rest on the factor 1.28.
    platform::display::SetScreenSize(1024, 768);
    session.ComputeScreenScale();
}

// ---- The inquiry task ------------------------------------------------------------------------------

class HostLink : public CWnd {
public:
    // This window stands in for the connection to the host. It copies the bytes of each posted
    // message, since the pooled message lasts no longer than this block, and answers 1 without
    // passing the message on.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SEND_TO_HOST) {
            const CPooledMessage posted(wParam, lParam);
            if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Requests in the order in which they arrived; an empty list shows that the host was not
    // asked.
    std::vector<std::vector<uint8_t>> sent;
};

// Adds what the inquiry task needs to the bench: a connection window that records requests, and a
// way to put a book into the database beforehand.
class MarketByOrderOpenerTest : public MarketByOrderTest {
protected:
    void SetUp() override {
        MarketByOrderTest::SetUp();
        ASSERT_TRUE(link.CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
        // The flag is a global that outlives a test, so it is cleared both here and in TearDown.
        g_CMMbpStored.store(0);
    }
    void TearDown() override {
        g_CMMbpStored.store(0);
        // The session gives up its pointer before the window is destroyed, so it does not keep one
        // to a dead window.
        session.SetConnectionWindow(1, nullptr, 0);
        link.DestroyWindow();
        MarketByOrderTest::TearDown();
    }
    // A book stored from a hostsim-like 7200, as the broadcast store keeps it.
    void StoreBook(const OrderBook& b) {
        // The handler writes to the bench's own database, where a task started later can find the
        // book.
        CInqDBHandler store;
        store.SetDatabase(&db_);
        std::vector<uint8_t> m = Mbo7200(b);
        ASSERT_EQ(store.Store7200(m.data(), m.size()), 1);
    }
    HostLink link;
};

TEST_F(MarketByOrderOpenerTest, WithSecuritiesDepthStoredARegularBookGoesToTheHost) {
    StoreBook(FutOrders());
    g_CMMbpStored.store(1);
    CMBOCM task;
    // Starting at -1 makes sure that the 0 or 1 checked later was written by the task.
    int32_t fromLocal = -1;
    ASSERT_EQ(task.StartFromContract(Contract(), &fromLocal), 1);
    // The request is posted to the link window, so messages have to be pumped before it can be
    // counted.
    PumpPending();
    EXPECT_EQ(fromLocal, 0);
    ASSERT_EQ(link.sent.size(), 1u);
    const std::vector<uint8_t>& r = link.sent[0];
    ASSERT_EQ(r.size(), 48u);
    int16_t code = 0;
    // The header is in the PC's order and can be copied out directly, while the token and book in
    // the body are read as big-endian.
    std::memcpy(&code, r.data() + 10, 2);
    EXPECT_EQ(code, TC_MBO_INQUIRY_REQ);
    EXPECT_EQ(wire::GetBe32(r.data() + 40), uint32_t(kFut));
    EXPECT_EQ(wire::GetBe16(r.data() + 44), 1u);
    // Its reply opens the window, converted as the host sent it.
    std::vector<uint8_t> reply = Mbo1011(FutOrders());
    // The test plays the host here: the reply is handed to the task directly, and OpenResultWindow
    // then carries it to the window.
    task.TakeReply(reply.data(), reply.size());
    // A task opens its result in a free window, and hiding the frame makes this one free. Without
    // it there would be nowhere to show the reply.
    mbo->GetFrame()->ShowFrame(0);  // the window is free
    ASSERT_EQ(task.OpenResultWindow(), 1);
    PumpPending();
    EXPECT_EQ(mbo->GetToken(), kFut);
    EXPECT_EQ(MCell(G::kBuyBook, 0, 4), "83.5000");
    EXPECT_EQ(MCell(G::kHeader, 0, 5), "1500");
}

// Here g_CMMbpStored stays 0, so the stored book is used and the whole path runs inside
// StartFromContract, with no reply to wait for.
TEST_F(MarketByOrderOpenerTest, AStoredBookOpensTheFreeWindowAtOnce) {
    StoreBook(FutOrders());
    mbo->GetFrame()->ShowFrame(0);
    CMBOCM task;
    int32_t fromLocal = -1;
    ASSERT_EQ(task.StartFromContract(Contract(), &fromLocal), 1);
    PumpPending();
    EXPECT_EQ(fromLocal, 1);
    EXPECT_TRUE(link.sent.empty());
    // The task's 0 marks a local reply whose market data needs no conversion. The window ends with
    // 1, as it switches over once it has taken that reply.
    EXPECT_EQ(task.GetByteOrderFlag(), 0);
    EXPECT_TRUE(mbo->IsWindowVisible());
    // The round trip: the stored entries read back as the host sent them.
    EXPECT_EQ(MCell(G::kBuyBook, 0, 0), "*    ");
    EXPECT_EQ(MCell(G::kBuyBook, 1, 1), "AON");
    EXPECT_EQ(MCell(G::kSellBook, 0, 1), "      100");
    EXPECT_EQ(MCell(G::kSellBook, 1, 0), "83.6250");
    EXPECT_EQ(MCell(G::kHeader, 0, 5), "1500");
    // The stored broadcast had just the reference price at 58, so the percentage was worked out on
    // the way to the window.
    EXPECT_EQ(MCell(G::kHeader, 0, 11), "12.34");
    EXPECT_EQ(MCell(G::kBuyTotal, 0, 0), "        1000");
    EXPECT_EQ(mbo->GetByteOrderFlag(), 1);
    EXPECT_NE(mbo->GetCaption().find("Market  By  Order  as  of  "), std::string::npos);
    // The window is bound: a second task finds no free window.
    CMBOCM again;
    EXPECT_EQ(again.StartFromContract(Contract(kOther, "FUTCUR", "EURINR"), &fromLocal), 0 + 1);
    PumpPending();
    // The window keeps its first contract although the second task was for another one.
    EXPECT_EQ(mbo->GetToken(), kFut);
}

// ---- Report ----------------------------------------------------------------------------------------

class MarketByOrderReportTest : public MarketByOrderTest {
protected:
    // Drive D is mapped to a temporary folder, so exports can use Windows paths without touching a
    // real disk. The shared dialog service is cleared to drop what an earlier test may have left.
    void SetUp() override {
        MarketByOrderTest::SetUp();
        platform::SetDriveMap({{'D', drive.path}});
        platform::fw::CommonDialogService::Instance().Clear();
        BindMbo();
        OrderBook b = FutOrders();
        // Emptying one row on each side gives the reports half-filled lines. The totals stay at
        // 1000 and 1300 although the remaining buy orders add up to 800, as they come from the
        // message and are not summed from the rows.
        b.buy[2] = Order{};
        b.sell[1] = Order{};
        ASSERT_EQ(TakeMbo(Mbo7200(b)), 1);
    }
    void TearDown() override {
        session.m_pPrintView = nullptr;
        platform::fw::CommonDialogService::Instance().Clear();
        platform::ResetDriveMap();
        MarketByOrderTest::TearDown();
    }
    // The file is opened in binary mode, so the line ends reach the comparison as they were
    // written.
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testsupport::TempFolder drive{"mboreport"};
};

TEST_F(MarketByOrderReportTest, PrintLayoutFillsThePrintViewUnlessItIsPrinting) {
    auto* pv = new CPrintView;
    ASSERT_TRUE(pv->CreatePrintWindow(main));
    session.m_pPrintView = pv;
    // The report goes to the print view the session points to, so that pointer has to be set
    // first.
    mbo->PrintReport();
    const std::vector<std::string>& lines = pv->m_lines;
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "MARKET  BY  ORDER  REPORT");
    // The closing line is kept next to the title at the front; the body starts at index 2.
    EXPECT_EQ(lines[1], "End of MARKET  BY  ORDER  REPORT");
    EXPECT_EQ(lines[2], "");  // the page heading
    EXPECT_EQ(lines[3], "RL     FUTCUR     USDINR            O     1500     83.6500     83.4000     83.5500     83.5200     +     12.34");
    EXPECT_EQ(lines[4], std::string(68, ' '));  // 11 blanks and the empty auction strip
    EXPECT_EQ(lines[7], "Trader  Terms   Buy Qty   Min Fill Qty  Buy Price   |   Sell Price  Min Fill Qty   Sell Qty  Terms  Trader");
    EXPECT_EQ(lines[9], " *                   500            0    83.5000    |     83.6000           100         400  MF           ");
    // Each row of the book takes two lines: row 0 is at 9 and row 1 at 11. Its sell half is blank,
    // because that order was emptied in SetUp.
    EXPECT_EQ(lines[11], "        AON          300            0    83.4750    |                                                     ");
    EXPECT_EQ(lines[20], "\t            1000     Total Buy\t\t          |   Total Sell             1300");
    pv->m_bPrinting = 1;
    // The marker line would be lost if the report were filled in during a print.
    pv->m_lines = {"kept"};
    mbo->PrintReport();
    EXPECT_EQ(pv->m_lines, std::vector<std::string>{"kept"});
    pv->m_bPrinting = 0;
}

TEST_F(MarketByOrderReportTest, ExportSeparatorsByThePathsLastThreeCharactersAndTheCopy) {
    // The upper-case ending must give the text layout too: the file written below as "book.txt" is
    // compared with these lines.
    const std::vector<std::string> txt = mbo->ExportLines("D:\\book.TXT");
    ASSERT_EQ(txt.size(), 22u);
    EXPECT_EQ(txt[0], std::string(47, ' ') + "MARKET  BY  ORDER  REPORT");
    EXPECT_EQ(txt[2].substr(0, 25), "            RL       FUTC");
    EXPECT_EQ(txt[8], " *                             500                 0         83.5000        |        83.6000  "
                      "              100              400       MF                ");
    EXPECT_EQ(txt[19], "                 1000       Total Buy      |      Total Sell               1300");
    EXPECT_EQ(txt[21], std::string(47, ' ') + "End of MARKET  BY  ORDER  REPORT");
    // Both paths get commas, since the text layout needs the ending "txt"; a path without an
    // extension falls under the same rule.
    for (const char* path : {"D:\\book.csv", "D:\\book"}) {
        const std::vector<std::string> csv = mbo->ExportLines(path);
        ASSERT_EQ(csv.size(), 22u) << path;
        EXPECT_EQ(csv[19], "                 1000      ,Total Buy      ,Total Sell      ,        1300") << path;
        EXPECT_EQ(csv[2].substr(0, 21), "            RL      ,") << path;
    }
    const std::string file = drive.path + "/book.txt";
    ASSERT_TRUE(mbo->WriteExport("D:\\book.txt"));
    const std::string written = Read(file);
    EXPECT_EQ(written, depth::JoinCrLf(txt));
    // The last line is closed by a line end as well, not just separated from the one before.
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
    mbo->CopyToClipboard();
    const std::vector<std::string> copy = mbo->CopyLines();
    std::string clip;
    ASSERT_TRUE(platform::display::GetClipboardText(clip));
    // The clipboard has the same lines as CopyLines, joined as in a file; the copy differs from
    // the exports in its tabs.
    EXPECT_EQ(clip, depth::JoinCrLf(copy));
    EXPECT_EQ(copy[19], "                 1000\tTotal Buy\tTotal Sell\t        1300");
    // The blank series keeps its place between two tabs, so the later values stay in their
    // columns.
    EXPECT_EQ(copy[2], "            RL\tFUTCUR\tUSDINR\t  \tO\t1500\t83.6500\t83.4000\t83.5500\t83.5200\t+\t12.34");
}

TEST_F(MarketByOrderReportTest, TheCopyOfAnEmptyWindowKeepsItsFrame) {
    mbo->OnEscape();
    const std::vector<std::string> copy = mbo->CopyLines();
    // The line count is that of a filled window: blank rows are kept, and the closing line stays
    // at 21.
    ASSERT_EQ(copy.size(), 22u);
    EXPECT_EQ(copy[0], std::string(47, ' ') + "MARKET  BY  ORDER  REPORT");
    EXPECT_EQ(copy[21], std::string(47, ' ') + "End of MARKET  BY  ORDER  REPORT");
}

// The picture a dealer sees: five orders a side with "AON" and "MF", the "*" row.
TEST_F(MarketByOrderTest, PictureOfTheWindow) {
    BindMbo();
    OrderBook b = FutOrders();
    b.buy[3] = {66, 150, 834250000, 0, 0};
    b.buy[4] = {77, 600, 834000000, 0x40, 0};
    b.sell[2] = {88, 250, 836500000, 0x40, 0};
    b.sell[3] = {99, 300, 836750000, 0x80, 75};
    b.sell[4] = {11, 450, 837000000, 0, 0};
    ASSERT_EQ(TakeMbo(Mbo7200(b)), 1);
    // Raising the first bid from 83.5000 to 83.5250 and sending the book again puts a changed
    // price, with its colour, into the picture.
    b.buy[0].price = 835250000;
    ASSERT_EQ(TakeMbo(Mbo7200(b)), 1);
    mbo->SetCaptionTime();
    CWnd* frame = mbo->GetParent();
    frame->UpdateWindow();
    // Outstanding messages are handled before the picture is composed, so that it shows the
    // finished window.
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    // The picture is saved for viewing and not compared; the test fails if it cannot be composed
    // or written.
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("mbo_window.png")));
}

// The record's seventh field (offset 24) is the selection's background and the
// eighth its text, as a scheme file holds them.
TEST_F(MarketByOrderWindowTest, SelectionColourIsTheSeventhFieldsBackground) {
    const COLORREF back = 0x123456, text = 0x654321;
    auto* bytes = reinterpret_cast<uint8_t*>(&mbo->Colours());
    // Writing by offset and not by field name ties the test to the layout of the record: six
    // colours of four bytes come before offset 24.
    std::memcpy(bytes + 24, &back, 4);
    std::memcpy(bytes + 28, &text, 4);
    ::SendMessage(mbo->GetSafeHwnd(), WM_COLOURS_CHANGED, 0, 0);
    for (G g : {CMBO::kBuyBook, CMBO::kSellBook}) {
        EXPECT_EQ(mbo->GetGrid(g)->GetSelBackColour(), back);
        EXPECT_EQ(mbo->GetGrid(g)->GetSelTextColour(), text);
    }
    // A fresh record is used, since the window's own was changed above. A COLORREF has red in its
    // lowest byte, so this is red 255, green 150, blue 100.
    EXPECT_EQ(COLOR_MBO{}.selected_back, 0x6496FFu) << "the built-in selection background";
}


// The stored text of each state, byte for byte as today's window writes it.
TEST_F(MarketByOrderWindowTest, TheStoredTextOfEachState) {
    // The commands bring the window into the state to be stored. Command 60 hides buy column 1,
    // seen as "1:0", and 66 hides sell column 2, seen as "2:0".
    struct Case {
        const char* caption;
        std::vector<UINT> commands;
        const char* text;
    };
    const Case cases[] = {
        {"Market By Order", {}, "6,144,1030,352|1|Market By Order|1|1|0:76,1:72,2:115,3:115,4:102|0:102,1:115,2:115,3:72,4:76|0|1|"},
        {"", {CMBO::kCmdGridLines}, "6,144,1030,352|1| |1|1|0:76,1:72,2:115,3:115,4:102|0:102,1:115,2:115,3:72,4:76|1|1|"},
        {"USD book", {CMBO::kCmdHighlight, 60, 66}, "6,144,1030,352|1|USD book|1|1|0:76,1:0,2:115,3:115,4:102|0:102,1:115,2:0,3:72,4:76|0|0|"},
    };
    for (const Case& c : cases) {
        mbo->GetFrame()->SetWindowText(c.caption);
        for (UINT id : c.commands) mbo->OnMenuCommand(id);
        ASSERT_EQ(mbo->StoreSettings(4), 1);
        std::string text;
        ASSERT_NE(CAppRegistry().GetUserValue("MBO-4", text), 0);
        EXPECT_EQ(text, c.text) << c.caption;
        // Sending the same toggles again returns the window to its start, so the next case does
        // not inherit hidden columns or changed settings.
        for (UINT id : c.commands) mbo->OnMenuCommand(id);
    }
}

// What the window exports and prints, byte for byte as it always has.
TEST_F(MarketByOrderReportTest, ExportFilesAndPrintLinesAsBefore) {
    auto* pv = new CPrintView;
    ASSERT_TRUE(pv->CreatePrintWindow(main));
    session.m_pPrintView = pv;
    // The three outputs are gathered into one text with a heading for each, so a single golden
    // file covers the exports and the print.
    std::string all;
    for (const char* name : {"book.txt", "book.csv"}) {
        ASSERT_TRUE(mbo->WriteExport(std::string("D:\\") + name));
        all += std::string("== ") + name + "\n" + testsupport::FileBytes(drive.path + "/" + name);
    }
    mbo->PrintReport();
    all += "== print\n" + testsupport::JoinLines(pv->m_lines);
    EXPECT_EQ(all, testsupport::GoldenText("lists/mbo.txt", all));
}

}  // namespace
