// The activity log window: criteria, local and host results, paging and its
// end texts, the column menu, the context menu, copy, export and print, the
// client pick list's answer and the selection handed to order windows.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "InquiryFixture.h"
#include "app/CAppCommands.h"
#include "common/CtrlNotify.h"
#include "common/SessionRecords.h"
#include "inquiry/ActivityLogText.h"
#include "inquiry/CActivityLogInq.h"
#include "orderentry/IClientDetails.h"
#include "platform/display/Clipboard.h"
#include "platform/sys/Paths.h"
#include "printing/CPrintView.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "test-support/TempFolder.h"
#include "ui/CGridCtrl.h"

namespace inqtest {
namespace {

using A = CActivityLogInq;

TEST(ActivityLogCells, PriceRuleAndOrderColumns) {
    struct Case {
        const char* name;
        int bookType;
        int32_t price;
        char priceKind;
        const char* expected;
    };
    // Words replace the price when it is zero: the auction book gives ATA, otherwise kind '1'
    // gives ATO and '2' MARKET. Other prices are divided by ten million, and the minus of a buy
    // stays visible.
    const Case cases[] = {
        {"auction at zero", 4, 0, ' ', "ATA"},   {"at the opening", 1, 0, '1', "ATO"},
        {"market at zero", 1, 0, '2', "MARKET"}, {"a buy keeps its sign", 1, -125000000, ' ', "-12.5000"},
        {"a sell", 1, 745000000, ' ', "74.5000"},
    };
    for (const Case& c : cases) {
        ACTIVITY_LOG_ROW r{};
        // Two blanks are the activity code of a plain order. The code decides whether a row is
        // laid out as an order or as a trade.
        std::memcpy(r.activity_code, "  ", 2);
        r.price = c.price;
        r.price_kind = c.priceKind;
        EXPECT_EQ(activitylog::RowCells(r, c.bookType, 4)[8], c.expected) << c.name;
    }
    ACTIVITY_LOG_ROW o{};
    std::memcpy(o.activity_code, "OM", 2);
    // Validity and conditions share this one field but go to two columns: IOC to column 9, the
    // other two to column 12 as AON,MF.
    o.order_terms = kTermIoc | kTermAllOrNone | kTermMinFill;
    o.minimum_fill = 5;
    o.disclosed_quantity = 7;
    o.order_type = 3;
    o.pro_client = 2;
    o.buy_sell = 1;
    auto cells = activitylog::RowCells(o, 1, 4);
    EXPECT_EQ(cells[2], "P");
    EXPECT_EQ(cells[3], "B");
    EXPECT_EQ(cells[9], "IOC");
    EXPECT_EQ(cells[10], "");
    EXPECT_EQ(cells[11], "7");
    EXPECT_EQ(cells[12], "AON,MF");
    EXPECT_EQ(cells[13], "5");
    EXPECT_EQ(cells[15], "OM");
    EXPECT_EQ(cells[17], "BOC-COL");
    // The copy keeps the order's terms and disclosed quantity, so the blanks below come from the
    // trade code alone. Column 9, the validity of an order, holds the trade number here.
    ACTIVITY_LOG_ROW t = o;
    std::memcpy(t.activity_code, "B ", 2);
    t.trade_number = 4411;
    cells = activitylog::RowCells(t, 1, 4);
    EXPECT_EQ(cells[9], "4411");
    EXPECT_EQ(cells[11], "");
    EXPECT_EQ(cells[12], "");
}

// The last extension decides, in upper or lower case: a.csv.txt counts as text. A name without an
// extension is exported like a csv.
TEST(ActivityLogCells, ExportSeparatorByExtension) {
    EXPECT_EQ(activitylog::ExportSeparator("/tmp/a.csv"), "      ,");
    EXPECT_EQ(activitylog::ExportSeparator("/tmp/a.TXT"), "       ");
    EXPECT_EQ(activitylog::ExportSeparator("/tmp/a.csv.txt"), "       ");
    EXPECT_EQ(activitylog::ExportSeparator("x"), "      ,");
}

// A real frame with the log as its view, over the user database. User type 0 gives local pages; a
// test that wants the host changes the type before it submits.
class ActivityLogWindowTest : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_UserType = 0;
        cd.m_UserTraderNumber = 7;
        // Six bytes, so the zero after M0042 is copied too.
        std::memcpy(cd.m_MemberId, "M0042", 6);
        session.SetConnectionWindow(kConnInteractiveCD, &link, ::GetCurrentThreadId());
        printView = new CPrintView;
        ASSERT_TRUE(printView->CreatePrintWindow(main));
        session.m_pPrintView = printView;
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 210, 1024, 400);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        // The frame builds its view from this class, so the create info has to be in place before
        // Create, and the view can be fetched right after it.
        info->view_class = RUNTIME_CLASS(CActivityLogInq);
        info->kind = kKindActivityLogInq;
        logFrame = new CMDIChild;
        logFrame->SetCreateInfo(info);
        ASSERT_TRUE(logFrame->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main));
        log = dynamic_cast<A*>(logFrame->GetView());
        ASSERT_NE(log, nullptr);
        log->InitFrameDefaults();
    }
    void TearDown() override {
        // The session lets go of the link and the print view before the base fixture takes the
        // rest down.
        session.SetConnectionWindow(kConnInteractiveCD, nullptr, 0);
        session.m_pPrintView = nullptr;
        InquiryTest::TearDown();
    }
    ldb_order_info Order(double number, int16_t buySell = 2) {
        ldb_order_info r{};
        r.status = 1;
        r.row_kind = 1;
        r.order_number = number;
        Put(r.instrument_name, "FUTCUR");
        Put(r.symbol, "USDINR");
        Put(r.series, "XX");
        r.expiry_date = ExpiryTime(kExpiry);
        r.strike_price = -1;
        Put(r.option_type, "XX");
        r.book_type = 1;
        r.market_type = 1;
        r.buy_sell = buySell;
        r.pro_client = 2;
        r.quantity_remaining = 2;
        // A buy is stored negated, so its cell reads -74.5000 where a sell's reads 74.5000.
        r.signed_price = buySell == 1 ? -745000000 : 745000000;
        r.activity_time = 1000 + static_cast<int32_t>(number);
        std::memcpy(r.activity_code, "  ", 2);
        r.validity = '0';
        r.user_id = 1001;
        return r;
    }
    void AddOrders(int n) {
        // Order numbers start at 1001, and the odd ones are buys, so the first row of a first page
        // is a buy.
        for (int i = 1; i <= n; ++i) ASSERT_EQ(Add(1, REC_USR_ORDER, Order(1000 + i, i % 2 ? 1 : 2)), 0);
    }
    void ShowLog() {
        log->ShowView(7, 0);
        PumpPending();
    }
    // Fills in just the contract. Member, branch, dealer and the two filters keep the values
    // ShowLog gave them.
    void EnterFuture() {
        ShowLog();
        log->SetCtrlText(W::kInstrument, "FUTCUR");
        log->SetCtrlText(W::kSymbol, "USDINR");
        log->SetCtrlText(W::kExpiry, kExpiry);
        log->OnDefaultAction();
        PumpPending();
    }
    std::string Cell(int r, int c) const { return log->ActivityGrid()->GetCellText(r, c); }
    std::string LogStatus() const { return log->GetStatusText(); }
    // Hands the view a notification as its activity grid would: value is the row, flag the column,
    // and the meaning of x and y depends on the code. The result starts at -1, so a handler that
    // sets nothing is told apart from one that answers 0 or 1.
    LRESULT GridNotify(UINT code, int row, int col, intptr_t x = 0, intptr_t y = 0) {
        CTRL_NOTIFY n{};
        n.hdr.hwndFrom = log->ActivityGrid()->m_hWnd;
        n.hdr.idFrom = A::kActivityGridId;
        n.hdr.code = code;
        n.value = row;
        n.flag = col;
        n.x = x;
        n.y = y;
        LRESULT result = -1;
        log->OnNotify(A::kActivityGridId, reinterpret_cast<LPARAM>(&n), &result);
        return result;
    }
    void PageKey(UINT vk) {
        // For a key press, y carries the key.
        GridNotify(CGridCtrl::kCodeKeyDown, 0, 0, 0, vk);
        PumpPending();
    }
    void SaveLog(const std::string& name) {
        logFrame->UpdateWindow();
        PumpPending();
        auto picture = platform::display::Compose(logFrame->GetSafeHwnd());
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    // Keeps a copy of the bytes of each message sent to the host, in the order they come.
    struct Link : CWnd {
        Link() { CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
        ~Link() override {
            if (GetSafeHwnd()) DestroyWindow();
        }
        std::vector<std::vector<uint8_t>> sent;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_SEND_TO_HOST) {
                const CPooledMessage posted(wParam, lParam);
                if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } link;
    CPrintView* printView = nullptr;
    CMDIChild* logFrame = nullptr;
    // Borrowed from logFrame, which made it; it is good only as long as the frame is.
    A* log = nullptr;
};

TEST_F(ActivityLogWindowTest, CriteriaShowTheUsersFilters) {
    ShowLog();
    EXPECT_TRUE(log->InCriteriaMode());
    EXPECT_EQ(log->GetCtrlText(A::kTm), "M0042");
    // The branch field is filled from the session's m_UserTraderNumber and the member from
    // m_MemberId, both set in SetUp.
    EXPECT_EQ(log->GetCtrlText(A::kBranch), "7");
    EXPECT_EQ(log->GetCtrlText(A::kDealer), "1001");
    EXPECT_EQ(log->GetCtrlText(A::kFor), "ALL");
    EXPECT_EQ(log->GetCtrlText(A::kPos), "ALL");
    EXPECT_TRUE(log->GetCtrl(A::kFor)->IsWindowVisible());
    EXPECT_FALSE(log->ActivityGrid()->IsWindowVisible());
    EXPECT_FALSE(log->GetCtrl(W::kAuctionNo)->IsWindowVisible());
    SaveLog("activity_log_criteria.png");
}

TEST_F(ActivityLogWindowTest, ADealerSeesLocalPagesAndTheirEnds) {
    // Six records make a page of four and one of two, enough to reach both ends.
    AddOrders(6);
    EnterFuture();
    ASSERT_FALSE(log->InCriteriaMode()) << LogStatus();
    EXPECT_TRUE(log->ActivityGrid()->IsWindowVisible());
    EXPECT_EQ(log->HeaderGrid()->GetCellText(0, 2), "USDINR");
    EXPECT_EQ(log->HeaderGrid()->GetCellText(0, 7), "Activity Log as of");
    EXPECT_EQ(Cell(0, 1), "1001");
    EXPECT_EQ(Cell(0, 3), "B");
    EXPECT_EQ(Cell(0, 8), "-74.5000");
    EXPECT_EQ(Cell(1, 8), "74.5000");
    EXPECT_EQ(Cell(0, 9), "DAY");
    EXPECT_EQ(Cell(3, 1), "1004");
    SaveLog("activity_log_results.png");
    PageKey(VK_NEXT);
    EXPECT_EQ(Cell(0, 1), "1005");
    EXPECT_EQ(Cell(1, 1), "1006");
    // The second page has two rows, and the cells left from the first page's third row must be
    // cleared.
    EXPECT_EQ(Cell(2, 1), "");
    PageKey(VK_NEXT);
    EXPECT_EQ(LogStatus(), "End of list");
    // A step past the end changes the status text but leaves the page in the grid.
    EXPECT_EQ(Cell(0, 1), "1005");
    PageKey(VK_HOME);
    EXPECT_EQ(Cell(0, 1), "1001");
    PageKey(VK_PRIOR);
    EXPECT_EQ(LogStatus(), "First page is being viewed");
    EXPECT_EQ(Cell(0, 1), "1001");
    PageKey(VK_END);
    // The End key shows the last four records, 1003 to 1006, not the two that Page Down had
    // reached.
    EXPECT_EQ(Cell(0, 1), "1003");
    EXPECT_EQ(Cell(3, 1), "1006");
}

TEST_F(ActivityLogWindowTest, RefusedCriteriaKeepTheBarsText) {
    ShowLog();
    log->SetCtrlText(W::kInstrument, "FUTCUR");
    log->SetCtrlText(W::kSymbol, "NOSUCH");
    log->SetCtrlText(W::kExpiry, kExpiry);
    log->OnDefaultAction();
    PumpPending();
    EXPECT_TRUE(log->InCriteriaMode());
    // A refused submission leaves no query behind, and the reason must still be in the status bar
    // after the criteria are shown again.
    EXPECT_EQ(log->Query(), nullptr);
    EXPECT_EQ(LogStatus(), "Not a valid contract");
    EXPECT_TRUE(log->GetCtrl(A::kFor)->IsWindowVisible());
}

TEST_F(ActivityLogWindowTest, AnInquiryUserWaitsForTheHost) {
    // Set before submitting, because the source of the pages is chosen when the inquiry starts.
    session.GetMarketSession(1).m_UserType = 3;
    EnterFuture();
    ASSERT_NE(log->Query(), nullptr);
    EXPECT_EQ(log->Query()->IsLocalSource(), 0);
    ASSERT_EQ(link.sent.size(), 1u);
    // The grid stays hidden until a page has arrived, since the host may still refuse the inquiry.
    EXPECT_FALSE(log->ActivityGrid()->IsWindowVisible());
    // A host error to the first page brings the criteria back with its text.
    std::vector<uint8_t> e(200, 0);
    const int16_t code = TC_ACTIVITY_LOG_REPLY, error = 5;
    std::memcpy(e.data() + 10, &code, 2);
    std::memcpy(e.data() + 12, &error, 2);
    std::memcpy(e.data() + 54, "Invalid user. x", 15);
    // The low byte of 0x0101 is the market, 1 for CD.
    session.GetUtility().PostPooledMessage(log, WM_HOST_DATA, 0x0101, e.data(), e.size());
    PumpPending();
    EXPECT_TRUE(log->GetCtrl(A::kFor)->IsWindowVisible());
    EXPECT_EQ(LogStatus(), "Invalid user.");
    // Submitted again, a page arrives.
    log->OnDefaultAction();
    PumpPending();
    // The fixed part of 42 bytes and one record of 74. The numbers are big-endian, so setting the
    // last byte is enough for a small value: r[41] makes the count at 40 equal 1, and p[33] makes
    // the quantity at 30 equal 9.
    std::vector<uint8_t> r(42 + 74, 0);
    std::memcpy(r.data() + 10, &code, 2);
    r[41] = 1;
    uint8_t* p = r.data() + 42;
    p[3] = 0x0B;  // user id 11
    double n = 777;
    uint64_t bits;
    std::memcpy(&bits, &n, 8);
    // Writes the double with its highest byte first, shifting by 56 for byte 20 down to 0 for byte
    // 27.
    for (int i = 0; i < 8; ++i) p[20 + i] = uint8_t(bits >> (56 - 8 * i));
    p[29] = 2;
    p[33] = 9;
    std::memcpy(p + 60, "  ", 2);
    session.GetUtility().PostPooledMessage(log, WM_HOST_DATA, 0x0101, r.data(), r.size());
    PumpPending();
    EXPECT_TRUE(log->ActivityGrid()->IsWindowVisible());
    EXPECT_FALSE(log->InCriteriaMode());
    EXPECT_EQ(Cell(0, 0), "11");
    EXPECT_EQ(Cell(0, 1), "777");
    EXPECT_EQ(Cell(0, 7), "9");
}

TEST_F(ActivityLogWindowTest, TheColumnMenuTogglesAColumn) {
    AddOrders(1);
    EnterFuture();
    const int width = log->ActivityGrid()->GetColumnWidth(6);
    ASSERT_GT(width, 0);
    GridNotify(CGridCtrl::kCodeColumnToggle, 0, 6);
    // A width of zero or less is how the grid hides a column.
    EXPECT_LE(log->ActivityGrid()->GetColumnWidth(6), 0);
    GridNotify(CGridCtrl::kCodeColumnToggle, 0, 6);
    // Back at its own width at the least (wider where its title needs it).
    EXPECT_GE(log->ActivityGrid()->GetColumnWidth(6), log->ColumnWidth(6));
    std::string tip;
    // Row -1 is the title row, and y carries the address of the string that the handler fills in.
    // It answers 1 when it has supplied a tip.
    EXPECT_EQ(GridNotify(CGridCtrl::kCodeTip, -1, 11, 1, reinterpret_cast<intptr_t>(&tip)), 1);
    EXPECT_EQ(tip, "Disc. Qty.");
}

TEST_F(ActivityLogWindowTest, MenuCopyExportAndPrint) {
    AddOrders(2);
    EnterFuture();
    auto menu = log->BuildContextMenu();
    ASSERT_EQ(menu.size(), 9u);
    EXPECT_EQ(menu[1].text, "Hide &Header");
    EXPECT_FALSE(menu[4].greyed);
    EXPECT_EQ(menu[8].command, A::kCmdCopy);

    log->OnMenuCommand(A::kCmdCopy);
    std::string copied;
    ASSERT_TRUE(platform::display::GetClipboardText(copied));
    // rfind with position 0 looks at the very start, so this asks that the copy begins with the
    // centred title.
    EXPECT_EQ(copied.rfind(std::string(47, ' ') + "ACTIVITY  LOG  REPORT\r\n", 0), 0u);
    EXPECT_NE(copied.find("Order Number"), std::string::npos);
    EXPECT_NE(copied.find("\t"), std::string::npos);
    EXPECT_NE(copied.find("End of ACTIVITY  LOG  REPORT\r\n"), std::string::npos);

    testsupport::TempFolder folder;
    // The export is given a drive path. With E mapped to the folder, E:\a.csv can be read back as
    // a.csv inside it.
    platform::SetDriveMap({{'E', folder.path}});
    for (const char* name : {"a.csv", "a.TXT"}) {
        ASSERT_EQ(log->WriteExport(std::string("E:\\") + name), 1);
        std::ifstream in(folder.path + "/" + name);
        std::stringstream all;
        all << in.rdbuf();
        const std::string text = all.str();
        const bool csv = std::string(name) == "a.csv";
        // The comma separator must be found in the csv and must be absent from the text file,
        // whose extension is in capitals.
        EXPECT_EQ(text.find("      ,") != std::string::npos, csv) << name;
        EXPECT_NE(text.find("\n  End of ACTIVITY  LOG  REPORT"), std::string::npos) << name;
    }
    // Put back so that later tests do not find E still mapped to this test's folder.
    platform::ResetDriveMap();

    log->PrepareReport();
    const std::vector<std::string>& lines = printView->m_lines;
    ASSERT_GE(lines.size(), 6u);
    // As in the active security report, title and end text come first in the list and the body
    // starts at 2.
    EXPECT_EQ(lines[0], "ACTIVITY LOG  REPORT");
    EXPECT_EQ(lines[1], "End of ACTIVITY LOG  REPORT");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].rfind(std::string(12, ' ') + "N", 0), 0u);
    // The header line is padded to the activity grid's title line.
    EXPECT_EQ(lines[3].size(), 12 + lines[5].size());
    EXPECT_NE(lines[5].find("Order Number"), std::string::npos);
    // The copy separates its columns with tabs; the printed lines are padded with spaces and must
    // hold none.
    EXPECT_EQ(lines[5].find("\t"), std::string::npos);
}

TEST_F(ActivityLogWindowTest, ThePickedAccountFillsFor) {
    ShowLog();
    ldb_client_info picked{};
    Put(picked.account_number, "AC77");
    session.GetUtility().PostPooledMessage(log, WM_CLIENT_PICKED, 0, &picked, sizeof picked);
    PumpPending();
    EXPECT_EQ(log->GetCtrlText(A::kFor), "AC77");
    // wParam 1 means that nothing was picked, and here it comes without a buffer, so the account
    // from before has to stay.
    log->SendMessage(WM_CLIENT_PICKED, 1, 0);
    EXPECT_EQ(log->GetCtrlText(A::kFor), "AC77");
}

// A cancelled pick (wParam 1) that still carries a buffer leaves the field
// alone but gives the buffer back.
TEST_F(ActivityLogWindowTest, ACancelledPickGivesItsBufferBack) {
    ShowLog();
    log->SetCtrlText(A::kFor, "AC12");
    ldb_client_info picked{};
    Put(picked.account_number, "AC77");
    // Counted before the buffer is taken, so the comparison at the end holds however many blocks
    // others have in use.
    const int before = PooledBlocksInUse();
    MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(&picked, sizeof picked);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(PooledBlocksInUse(), before + 1);
    // Sending hands the node to the window. Even a cancelled pick must release it there, as this
    // test does not free it.
    log->SendMessage(WM_CLIENT_PICKED, 1, reinterpret_cast<LPARAM>(node));
    EXPECT_EQ(log->GetCtrlText(A::kFor), "AC12");
    EXPECT_EQ(PooledBlocksInUse(), before);
}

TEST_F(ActivityLogWindowTest, TheSelectionTakesTheWatchPrice) {
    AddOrders(1);
    EnterFuture();
    // Starts zeroed apart from the side, so the contract checked below can come only from the log.
    OT_INIT_INFO info{};
    info.side = 2;
    EXPECT_EQ(log->GetSelection(&info), 1);
    EXPECT_EQ(std::string(info.symbol), "USDINR");
    EXPECT_EQ(std::string(info.expiry), kExpiry);
    EXPECT_EQ(info.market, 1);
}

TEST_F(ActivityLogWindowTest, TheInstrumentsMarketSetsBookTypesFiltersAndMarketTypes) {
    ShowLog();
    auto entries = [this](int n) {
        std::vector<std::string> out;
        // An entry may carry more text after a line break; the part before it is compared. A
        // control that is not a CGEdit gives an empty list.
        if (auto* e = dynamic_cast<CGEdit*>(log->GetCtrl(n)))
            for (const std::string& entry : e->GetListEntries()) out.push_back(entry.substr(0, entry.find('\n')));
        return out;
    };
    log->SetCtrlText(W::kInstrument, "UNDIRD");
    log->OnArrowKey(W::kInstrument);
    EXPECT_EQ(entries(W::kBookType),
              (std::vector<std::string>{"Regular Lot", "Retail Debt", "Odd Lot", "Auction"}));
    EXPECT_EQ(log->GetCtrlText(W::kBookType), "Regular Lot");
    EXPECT_EQ(entries(W::kMkt), (std::vector<std::string>{"N", "O", "D", "A"}));
    // This instrument has no open or close positions to filter by, so the field is disabled and
    // emptied; FUTCUR below enables it again with ALL.
    EXPECT_FALSE(log->GetCtrl(A::kPos)->IsWindowEnabled());
    EXPECT_EQ(log->GetCtrlText(A::kPos), "");
    EXPECT_EQ(log->GetCtrlText(A::kFor), "ALL");

    log->SetCtrlText(W::kInstrument, "FUTCUR");
    log->OnArrowKey(W::kInstrument);
    EXPECT_EQ(entries(W::kBookType), (std::vector<std::string>{"Regular Lot"}));
    EXPECT_EQ(entries(W::kMkt), (std::vector<std::string>{"N"}));
    EXPECT_TRUE(log->GetCtrl(A::kPos)->IsWindowEnabled());
    EXPECT_EQ(log->GetCtrlText(A::kPos), "ALL");

    log->SetCtrlText(W::kInstrument, "NOSUCH");  // refused: nothing changes
    log->OnArrowKey(W::kInstrument);
    EXPECT_EQ(entries(W::kMkt), (std::vector<std::string>{"N"}));
}

TEST_F(ActivityLogWindowTest, WithTheInquiryWindowDisabledASelectionSubmitsAtOnce) {
    AddOrders(2);
    selection.watch = FakeSelection::Contract("N", "FUTCUR", "USDINR", kExpiry);
    // Switched on just while the window is shown. The same selection submits itself this time, and
    // the later ShowLog, with the switch off, stops at the criteria.
    session.m_Switches[kSwitchDisableInquiry].store(1);
    ShowLog();
    session.m_Switches[kSwitchDisableInquiry].store(0);
    EXPECT_FALSE(log->InCriteriaMode()) << LogStatus();
    EXPECT_EQ(Cell(0, 1), "1001");
    // The frame's focus modes follow the grids (1) and the criteria (2).
    EXPECT_EQ(logFrame->GetFocusMode(), 1);
    log->OnEscape();
    ShowLog();
    EXPECT_TRUE(log->InCriteriaMode());
    EXPECT_EQ(logFrame->GetFocusMode(), 2);
    // Even with no saved state to restore, the frame's focus mode goes back from the criteria to
    // the grids.
    log->RestoreWindowState(nullptr, 0);
    EXPECT_EQ(logFrame->GetFocusMode(), 1);
}

}  // namespace
}  // namespace inqtest
