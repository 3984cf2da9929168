// The order book window on a test database with a recording host sender:
// both ways out with Esc, the host's end of list answered again without a
// request, and the page written as export lines, clipboard bytes and print
// lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "OsHostReplyBytes.h"
#include "inquiry/tests/InquiryFixture.h"
#include "localdb/tests/OrderTestDb.h"
#include "orderbook/COSOrdersFO.h"
#include "orderbook/COutstandingOrdersInq.h"
#include "orderbook/OsHostInquiry.h"
#include "platform/display/Clipboard.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/Paths.h"
#include "printing/CPrintView.h"
#include "test-support/TempFolder.h"
#include "ui/CGridCtrl.h"

namespace {

using inqtest::PumpPending;
using inqtest::PumpUntil;
using inqtest::W;
using B = COutstandingOrdersInq;

// Keeps a copy of the bytes of each request and reports success, so the window goes on waiting
// until a test delivers a reply itself.
class OrderBookWindowSender : public IOsHostSender {
public:
    bool Post(const uint8_t* bytes, size_t length) override {
        sent.emplace_back(bytes, bytes + length);
        return true;
    }
    std::vector<std::vector<uint8_t>> sent;
};

// Puts a real order book window in an MDI child of the main window, with the test database behind
// it and the recording sender in place of the connection.
class OrderBookWindowTest : public inqtest::InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        CMarketSession& cd = session.GetMarketSession(1);
        // With user type 0 the dealer's own orders come from the local database. A test that wants
        // the host to be asked sets another type before Ask.
        cd.m_UserType = 0;
        cd.m_UserTraderNumber = 3;
        std::memcpy(cd.m_MemberId, "MEMB1", 6);
        printView = new CPrintView;
        ASSERT_TRUE(printView->CreatePrintWindow(main));
        // PrintReport's lines are read back from this view, so the session has to know it before a
        // test prints.
        session.m_pPrintView = printView;
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 203, 1024, 406);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(COutstandingOrdersInq);
        info->kind = kKindOutstandingOrdersInq;
        bookFrame = new CMDIChild;
        // The create info must be set before Create, because it names the view class that GetView
        // is expected to return below.
        bookFrame->SetCreateInfo(info);
        ASSERT_TRUE(bookFrame->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main));
        book = dynamic_cast<B*>(bookFrame->GetView());
        ASSERT_NE(book, nullptr);
        book->InitFrameDefaults();
        // Replaced before a test can ask, so requests are recorded here.
        book->SetHostSender(&sender);
    }
    void TearDown() override {
        // The session lets go of the print view before the base fixture takes the session and
        // windows down.
        session.m_pPrintView = nullptr;
        platform::fw::CommonDialogService::Instance().Clear();
        InquiryTest::TearDown();
    }
    void AddOrder(double number, int16_t side, int32_t price, int32_t time) {
        ldb_order_info v = ordertest::Order(number, side, price, time);
        // The expiry must equal the one Ask types in, or the order would not belong to the
        // contract asked for.
        v.expiry_date = inqtest::ExpiryTime(inqtest::kExpiry);
        // Five per order gives the totals checked in the export: 15 for three buys, 10 for two
        // sells.
        v.quantity = v.quantity_remaining = 5;
        ASSERT_EQ(db_.AddOrdTrdLDB(&v, 1), 0);
    }
    // Shows the view, fills in the contract that AddOrder's orders carry and runs the inquiry.
    // Messages are pumped after both steps because part of the work arrives as posted messages.
    void Ask() {
        book->ShowView(4, 0);
        PumpPending();
        book->SetCtrlText(W::kInstrument, "FUTCUR");
        book->SetCtrlText(W::kSymbol, "USDINR");
        book->SetCtrlText(W::kExpiry, inqtest::kExpiry);
        book->OnDefaultAction();
        PumpPending();
    }
    // Three buys and two sells; the page shows them all.
    void AskThreeBuysTwoSells() {
        // The orders are added out of price order, so a page that merely kept the order of entry
        // would fail: the best buy is the second one. Prices are scaled by 10,000,000, so
        // 821000000 is shown as 82.1000.
        AddOrder(1000000000001.0, 1, 820000000, 100);
        AddOrder(1000000000002.0, 1, 821000000, 101);
        AddOrder(1000000000003.0, 1, 819000000, 102);
        AddOrder(1000000000004.0, 2, 840000000, 103);
        AddOrder(1000000000005.0, 2, 841000000, 104);
        Ask();
        // A fatal failure leaves just this helper, which is why the tests call it inside
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(book->IsShowingResults()) << book->GetStatusText();
    }
    // Posts a reply the way host data reaches the window and lets it be handled. True means the
    // message was posted, not that the window accepted the reply; a reply that is ignored also
    // answers true.
    bool Deliver(const std::vector<uint8_t>& r) {
        const bool ok = session.GetUtility().PostPooledMessage(book, WM_HOST_DATA, static_cast<WORD>(0x0101), r.data(),
                                                               r.size()) == 1;
        PumpPending();
        return ok;
    }

    CPrintView* printView = nullptr;
    CMDIChild* bookFrame = nullptr;
    B* book = nullptr;
    OrderBookWindowSender sender;
};

TEST_F(OrderBookWindowTest, EscFromThePageShowsTheCriteriaAndFromTheCriteriaResetsWhoseOrders) {
    ASSERT_NO_FATAL_FAILURE(AskThreeBuysTwoSells());
    ASSERT_NE(book->Orders(), nullptr);
    // The first Esc closes the page and lets go of its orders but keeps the criteria.
    book->OnEscape();
    EXPECT_FALSE(book->IsShowingResults());
    EXPECT_EQ(book->Orders(), nullptr);
    EXPECT_FALSE(book->Grid(B::kBuyGridId)->IsWindowVisible());
    EXPECT_EQ(book->GetCtrlText(W::kSymbol), "USDINR") << "the criteria stay for the next inquiry";

    // These differ from the session's values, so the checks below can tell a reset from fields
    // that were left alone.
    book->SetCtrlText(B::kTm, "OTHER");
    book->SetCtrlText(B::kBranch, "9");
    book->SetCtrlText(B::kDealer, "4242");
    book->OnEscape();
    // Member id and branch come back from the session values given in SetUp.
    EXPECT_EQ(book->GetCtrlText(B::kTm), "MEMB1");
    EXPECT_EQ(book->GetCtrlText(B::kBranch), "3");
    EXPECT_EQ(book->GetCtrlText(B::kDealer), "1001");
    EXPECT_EQ(book->GetCtrlText(W::kSymbol), "SYMBOL") << "the criteria bar starts over";
    EXPECT_TRUE(sender.sent.empty()) << "the dealer's own orders are read locally";
}

// The client pick list's answer fills "For"; a cancelled pick (wParam 1)
// leaves it alone but still gives its buffer back.
TEST_F(OrderBookWindowTest, ThePickedClientFillsForAndACancelledPickGivesItsBufferBack) {
    book->ShowView(4, 0);
    PumpPending();
    ldb_client_info picked{};
    localdb::SetText(picked.account_number, "AC77");
    session.GetUtility().PostPooledMessage(book, WM_CLIENT_PICKED, 0, &picked, sizeof picked);
    PumpPending();
    EXPECT_EQ(book->GetCtrlText(B::kFor), "AC77");

    // A different account from the first pick, so a handler that wrongly took the cancelled one
    // would show AC88.
    localdb::SetText(picked.account_number, "AC88");
    // Counted before the buffer is taken, so the same count afterwards proves that the window
    // returned it to the pool.
    const int before = inqtest::PooledBlocksInUse();
    MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(&picked, sizeof picked);
    ASSERT_NE(node, nullptr);
    // Sent, not posted: the handler has finished when the call returns, so the checks need no
    // pumping.
    book->SendMessage(WM_CLIENT_PICKED, 1, reinterpret_cast<LPARAM>(node));
    EXPECT_EQ(book->GetCtrlText(B::kFor), "AC77");
    EXPECT_EQ(inqtest::PooledBlocksInUse(), before);
}

TEST_F(OrderBookWindowTest, HostEndOfListIsShownAgainWithoutAnotherRequest) {
    session.GetMarketSession(1).m_UserType = 1;  // control users always ask the host
    Ask();
    ASSERT_EQ(sender.sent.size(), 1u) << book->GetStatusText();
    // Byte 122 of the request is the direction; a space asks for the first page.
    EXPECT_EQ(sender.sent[0][122], ' ');
    ASSERT_TRUE(Deliver(orderbooktest::HostPage({{821000000, 11}, {820000000, 12}}, {{840000000, 13}})));
    ASSERT_TRUE(book->IsShowingResults()) << book->GetStatusText();
    // Row 1 is the second buy, since rows count from 0.
    EXPECT_EQ(book->Rows(1).OrderNumber(1), 12);

    book->Navigate(VK_NEXT);
    ASSERT_EQ(sender.sent.size(), 2u);
    EXPECT_EQ(sender.sent[1][122], 'D');
    // A reply without rows is how the host's end of list shows itself here.
    ASSERT_TRUE(Deliver(orderbooktest::HostPage({}, {})));
    EXPECT_EQ(book->GetStatusText(), "End of list.");
    EXPECT_EQ(book->Rows(1).OrderNumber(1), 12) << "the page shown stays";
    // The window remembers that the list ended: the second Page Down repeats the message, and the
    // count of requests stays at 2.
    book->Navigate(VK_NEXT);
    EXPECT_EQ(book->GetStatusText(), "End of list.");
    EXPECT_EQ(sender.sent.size(), 2u);

    // A reply nobody asked for changes nothing.
    ASSERT_TRUE(Deliver(orderbooktest::HostPage({{700000000, 99}}, {})));
    // Order 99 would stand in row 0 had the window taken the reply.
    EXPECT_EQ(book->Rows(1).OrderNumber(0), 11);
}

TEST_F(OrderBookWindowTest, ExportCopyAndPrintWriteThePageShown) {
    ASSERT_NO_FATAL_FAILURE(AskThreeBuysTwoSells());
    testsupport::TempFolder folder;
    // Drive E: now leads to the temporary folder, so the Windows paths below become files that
    // read() can open.
    platform::SetDriveMap({{'E', folder.path}});
    auto read = [&](const std::string& name) {
        std::ifstream in(folder.path + "/" + name);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();  // text mode writes CR LF
            lines.push_back(l);
        }
        return lines;
    };
    ASSERT_EQ(book->WriteExport("E:\\book.TXT"), 1);
    const std::vector<std::string> txt = read("book.TXT");
    ASSERT_GE(txt.size(), 8u);
    EXPECT_EQ(txt.front(), std::string(47, ' ') + "OUTSTANDING  ORDERS  REPORT");
    EXPECT_EQ(txt.back(), std::string(47, ' ') + "End of OUTSTANDING  ORDERS  REPORT");
    std::string all;
    for (const std::string& l : txt) all += l + "\n";
    for (const char* price : {"82.1000", "82.0000", "81.9000", "84.0000", "84.1000"})
        EXPECT_NE(all.find(price), std::string::npos) << price << "\n" << all;
    EXPECT_NE(all.find("      |      "), std::string::npos) << all;
    // The best buy beside the best sell, the third buy beside a blank row,
    // the totals: each cell padded to its column by its alignment (most are
    // centred), the sides apart.
    ASSERT_EQ(txt.size(), 18u) << all;
    EXPECT_EQ(txt[6],
              "  RL       1001                               ACC1          1000000000002         5         82.1000         |        RL       1001                              ACC1           1000000000004         5         84.0000  ");
    EXPECT_EQ(txt[10],
              "  RL       1001                               ACC1          1000000000003         5         81.9000         |                                                                                                           ");
    EXPECT_EQ(txt[15], "         Total Buy       15              |      Total Sell       10        ");

    ASSERT_EQ(book->WriteExport("E:\\book.csv"), 1);
    const std::vector<std::string> csv = read("book.csv");
    // The extension changes the separators and not the lines, so both files have the same length.
    ASSERT_EQ(csv.size(), txt.size());
    EXPECT_NE(csv[4].find("      ,"), std::string::npos) << csv[4];
    EXPECT_EQ(csv[4].find("|"), std::string::npos) << csv[4];

    // A file that cannot be created (a folder holds its name): the user is
    // told.
    ASSERT_EQ(::mkdir((folder.path + "/held.txt").c_str(), 0700), 0);
    // Emptied first, so that the last message box can only come from the export below.
    platform::MessageBoxService::Instance().Clear();
    platform::fw::CommonDialogAnswer answer;
    answer.ok = true;
    answer.path = "E:\\held.txt";
    // Queued before the command runs, because the file dialog takes its answer from this service.
    platform::fw::CommonDialogService::Instance().PushAnswer(answer);
    book->OnMenuCommand(B::kCmdExport);
    const std::vector<std::string> boxes = platform::MessageBoxService::Instance().Texts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "The action can\xE2\x80\x99t be completed because file is open in another program.");
    platform::ResetDriveMap();

    book->OnMenuCommand(B::kCmdCopy);
    std::string copied;
    ASSERT_TRUE(platform::display::GetClipboardText(copied));
    const std::string title = std::string(47, ' ') + "OUTSTANDING  ORDER  REPORT\r\n";
    const std::string end = std::string(47, ' ') + "End of OUTSTANDING  ORDERS  REPORT\r\n";
    EXPECT_EQ(copied.rfind(title, 0), 0u) << copied;
    ASSERT_GE(copied.size(), end.size());
    EXPECT_EQ(copied.substr(copied.size() - end.size()), end);
    // The clipboard holds the same lines as the text file, each ended by one line feed, though its
    // title and separators differ.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), static_cast<long>(txt.size()));
    EXPECT_NE(copied.find("82.1000"), std::string::npos);
    EXPECT_NE(copied.find('\t'), std::string::npos);
    // The bar between the sides belongs to the text file; the clipboard has tabs.
    EXPECT_EQ(copied.find("      |      "), std::string::npos);

    book->PrintReport();
    // A reference to the print view's own lines, which PrintReport has just filled.
    const std::vector<std::string>& lines = printView->m_lines;
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "OUTSTANDING ORDERS  REPORT");
    EXPECT_EQ(lines[1], "End of OUTSTANDING ORDERS  REPORT");
    const auto buyAt = std::find(lines.begin(), lines.end(), "BUY DATA:- ");
    const auto sellAt = std::find(lines.begin(), lines.end(), "SELL DATA:- ");
    ASSERT_NE(buyAt, lines.end());
    ASSERT_NE(sellAt, lines.end());
    std::string buys, sells;
    // Splitting at the sell heading lets a price be checked in its own side's block; a search over
    // the whole print would also pass if the sides were swapped.
    for (auto i = buyAt; i != sellAt; ++i) buys += *i + "\n";
    for (auto i = sellAt; i != lines.end(); ++i) sells += *i + "\n";
    for (const char* price : {"82.1000", "82.0000", "81.9000"}) EXPECT_NE(buys.find(price), std::string::npos) << buys;
    for (const char* price : {"84.0000", "84.1000"}) EXPECT_NE(sells.find(price), std::string::npos) << sells;
    EXPECT_NE(buys.find(std::string(101, '-')), std::string::npos);
    // The best sell price must not turn up among the buys.
    EXPECT_EQ(buys.find("84.0000"), std::string::npos);
}

}  // namespace

namespace {

// The page as a dealer reads it: the columns are aligned as the grids are
// given them (text-align codes: 0 left, 2 right, 6 centre), and every heading
// and order is shown whole.
TEST_F(OrderBookWindowTest, ThePageShowsItsColumnsAlignedAndWhole) {
    ASSERT_NO_FATAL_FAILURE(AskThreeBuysTwoSells());
    const int kCentre = 6, kRight = 2;
    // One code per column, the same for both grids, read from row 0.
    const int expected[9] = {kRight, kCentre, kCentre, kCentre, kCentre, kCentre, kRight, kCentre, kCentre};
    for (UINT id : {B::kBuyGridId, B::kSellGridId})
        for (int c = 0; c < 9; ++c) EXPECT_EQ(book->Grid(id)->GetCellAlignment(0, c), expected[c]) << id << " " << c;
    // The frame has to be visible and the grids repainted before the check, which looks at text
    // that is on screen.
    bookFrame->ShowWindow(SW_SHOW);
    book->Grid(B::kBuyGridId)->Invalidate();
    book->Grid(B::kSellGridId)->Invalidate();
    PumpPending();
    PumpPending();
    // Each cut text adds a failure without ending the test, so one run names them all.
    for (const auto& cut : platform::controls::VisibleCutTexts()) ADD_FAILURE() << "cut: " << cut.text;
}

}  // namespace
