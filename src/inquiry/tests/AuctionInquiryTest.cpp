// The auction inquiry: the 1090 bytes of each form and direction, paging over
// replies of 5, 5 and 0 auctions, two windows sharing the connection's
// copies, the grid's texts, 6581, keys forwarded to the order window, order
// entry from a row, the context menu and the page's copy, export and print.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "InquiryFixture.h"
#include "app/COTInitiator.h"
#include "common/SessionRecords.h"
#include "common/WireBytes.h"
#include "inquiry/CAucInquiry.h"
#include "inquiry/CReplyWaitQueue.h"
#include "inquiry/TextIds.h"
#include "platform/sys/Paths.h"
#include "printing/CPrintView.h"
#include "runtime/PooledMessage.h"
#include "test-support/TempFolder.h"
#include "test-support/GoldenText.h"
#include "ui/CGridCtrl.h"

namespace inqtest {
namespace {

// One row of a reply in the machine's own byte order. The defaults give a buy auction of 100 at
// 745000000 with nothing on the sell side, so a test names only the fields it is about. Tests fill
// it by position, so a new or moved field changes what every braced list means.
struct Auction {
    int16_t number;
    int16_t status = 1;
    int16_t side = 1;
    int32_t totalBuy = 100, bestBuy = 745000000, totalSell = 0, bestSell = 0;
    int32_t token = kEquityToken;
};

// Builds a reply of a 42 byte head followed by 36 bytes per auction. Code and error are copied in
// the machine's own order, while the count and all row fields are big-endian. Passing a count lets
// the head disagree with the rows that follow, as when it says 5 and only two rows are there.
std::vector<uint8_t> AuctionReply(const std::vector<Auction>& list, int16_t count = -1, int16_t error = 0) {
    std::vector<uint8_t> r(42 + 36 * list.size(), 0);
    const int16_t code = TC_AUCTION_INQ_REPLY;
    std::memcpy(r.data() + 10, &code, 2);
    std::memcpy(r.data() + 12, &error, 2);
    // Only a negative count is replaced by the list's size, so an explicit 0 stays 0.
    wire::PutBe16(r.data() + 40, uint16_t(count < 0 ? int16_t(list.size()) : count));
    for (size_t i = 0; i < list.size(); ++i) {
        // Row i starts at 42 + 36 * i, so the second row starts at byte 78. The writes below cover
        // offsets 0 to 35 without a gap.
        uint8_t* p = r.data() + 42 + 36 * i;
        const Auction& a = list[i];
        wire::PutBe32(p, uint32_t(a.token));
        wire::PutBe16(p + 4, uint16_t(a.number));
        wire::PutBe16(p + 6, uint16_t(a.status));
        wire::PutBe16(p + 8, uint16_t(a.side));
        wire::PutBe32(p + 10, uint32_t(a.totalBuy));
        wire::PutBe32(p + 14, uint32_t(a.bestBuy));
        wire::PutBe32(p + 18, uint32_t(a.totalSell));
        wire::PutBe32(p + 22, uint32_t(a.bestSell));
        // The last three fields are the same for every row and therefore not part of Auction.
        // GridTexts relies on the 50 and the 2 in columns 9 and 11.
        wire::PutBe32(p + 26, 745100000);
        wire::PutBe32(p + 30, 50);
        wire::PutBe16(p + 34, 2);
    }
    return r;
}
// Both ends are included: Numbered(6, 10) gives five auctions, one full page.
std::vector<Auction> Numbered(int from, int to) {
    std::vector<Auction> out;
    for (int n = from; n <= to; ++n) out.push_back(Auction{int16_t(n)});
    return out;
}
// A status change for one auction: the number is big-endian at 72, and the new status is a letter
// at 74, not the numeric status that a reply's row carries.
std::vector<uint8_t> StatusBroadcast(int16_t number, char letter) {
    std::vector<uint8_t> r(82, 0);
    const int16_t code = TC_BCAST_AUCTION_STATUS;
    std::memcpy(r.data() + 10, &code, 2);
    wire::PutBe16(r.data() + 72, uint16_t(number));
    r[74] = uint8_t(letter);
    return r;
}

// Takes the place of the connection's window. Each request handed to it ends up in sent, in order
// of arrival, and no host is involved.
struct Link : CWnd {
    Link() { CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    // Destroyed here, while the override and sent still exist, because messages sent during
    // destruction still arrive at WindowProc.
    ~Link() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    std::vector<std::vector<uint8_t>> sent;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SEND_TO_HOST) {
            const CPooledMessage posted(wParam, lParam);
            // The bytes are copied out because the wrapper lives only until the end of this block,
            // while tests read the request much later.
            if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A visible order window in its frame, which records the keys forwarded to it.
struct OrderWindow : CWnd {
    OrderWindow() {
        // The frame must exist first, since its handle is the parent of the order window created
        // next.
        frame.CreateEx(0, AfxRegisterWndClass(0), "order frame", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr);
        CreateEx(0, AfxRegisterWndClass(0), "order", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.m_hWnd, nullptr);
    }
    ~OrderWindow() override {
        // The child goes before its frame, the reverse of how they were made.
        if (GetSafeHwnd()) DestroyWindow();
        if (frame.GetSafeHwnd()) frame.DestroyWindow();
    }
    std::vector<std::pair<WPARAM, LPARAM>> keys;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_AUCTION_LIST_KEY) {
            keys.emplace_back(wParam, lParam);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    CWnd frame;
};

// Replaces the opening of an order entry window. The info is stored by value, so a test can read
// it after the caller's structure is gone, and the returned 1 is the only answer the caller gets.
struct RecordingInitiator : COTInitiator {
    std::vector<OT_INIT_INFO> opened;
    int OpenOTWindow(OT_INIT_INFO* info) override {
        opened.push_back(*info);
        return 1;
    }
};

// Gives every test one open auction window whose requests land in link. The usual course is Enter
// to ask, a look at link.sent, then Reply to answer. Reply without a preceding request is dropped
// by the window, so the order matters.
class AuctionInquiryTest : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        // The queue belongs to the window kind and not to a window, so it outlives a test. An
        // entry left waiting would be older than this test's request and could be served first.
        CReplyWaitQueue::Of(kKindAucInquiry).Clear();
        session.SetConnectionWindow(kConnInteractiveCD, &link, ::GetCurrentThreadId());
        auction = OpenAuction(&auctionFrame);
        ASSERT_NE(auction, nullptr);
    }
    void TearDown() override {
        // A test's initiator is a local that is already gone when this runs, so the pointer to it
        // is dropped first.
        COTInitiator::SetInstance(nullptr);
        // Link is a member and is destroyed after TearDown, so the session has to let go of it
        // here.
        session.SetConnectionWindow(kConnInteractiveCD, nullptr, 0);
        CReplyWaitQueue::Of(kKindAucInquiry).Clear();
        InquiryTest::TearDown();
    }
    // Opens the window through a frame as the program would: the creation info names the view
    // class, and the frame's Create makes the view. It must therefore be set before Create.
    // Returns null if the frame or the view fails, and writes made only on success.
    CAucInquiry* OpenAuction(CMDIChild** made) {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 125, 1024, 268);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CAucInquiry);
        info->kind = kKindAucInquiry;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main)) return nullptr;
        auto* v = dynamic_cast<CAucInquiry*>(f->GetView());
        if (!v) return nullptr;
        v->InitFrameDefaults();
        // Puts the window into the state from which Enter fills in the criteria.
        // FirstRequestBytesByForm calls it again before each of its cases.
        v->ShowView(9, 0);
        PumpPending();
        *made = f;
        return v;
    }
    void Enter(CAucInquiry* w, const std::string& symbol, const std::string& series = "",
               const std::string& number = "") {
        // All three fields are written even when blank, so nothing from an earlier Enter remains.
        w->SetCtrlText(W::kSymbol, symbol);
        w->SetCtrlText(W::kSeries, series);
        w->SetCtrlText(W::kAuctionNo, number);
        w->OnDefaultAction();
        // A posted request reaches link.sent only when the queue is pumped, so tests can look at
        // it right after Enter.
        PumpPending();
    }
    // The reply as the connection hands it: a copy to every auction window.
    void Reply(const std::vector<uint8_t>& r, std::initializer_list<CAucInquiry*> windows) {
        // Each window gets a message of its own, and all are posted before the first one is
        // handled, as with one reply copied to several windows.
        for (CAucInquiry* w : windows)
            session.GetUtility().PostPooledMessage(w, WM_HOST_DATA, 0x0101, r.data(), r.size());
        PumpPending();
    }
    void Reply(const std::vector<uint8_t>& r) { Reply(r, {auction}); }
    std::string Cell(int row, int col) const { return auction->Grid()->GetCellText(row, col); }
    // Calls the page handler directly, without the grid, and pumps so that a resulting request is
    // already in link.sent.
    void PageKey(UINT key) {
        auction->OnPageKey(key);
        PumpPending();
    }
    // Where the 60 byte request keeps its criteria: symbol at 40 to 49, series at 50 and 51,
    // auction number at 52 and 53, direction at 54, token at 56 to 59. Number and token are
    // big-endian.
    static char DirectionOf(const std::vector<uint8_t>& q) { return char(q[54]); }
    static int AuctionOf(const std::vector<uint8_t>& q) { return int16_t(wire::GetBe16(q.data() + 52)); }
    static int32_t TokenOf(const std::vector<uint8_t>& q) { return int32_t(wire::GetBe32(q.data() + 56)); }

    Link link;
    CMDIChild* auctionFrame = nullptr;
    CAucInquiry* auction = nullptr;
};

TEST_F(AuctionInquiryTest, FirstRequestBytesByForm) {
    struct Case {
        const char* name;
        const char* symbol;
        const char* series;
        const char* number;
        int32_t token;
        int form;
        // What the window remembers, not what it sends: the request bytes carry a blank direction
        // in all three cases.
        char direction;
    };
    const Case cases[] = {
        {"all auctions", "", "", "", 0, 1, ' '},
        {"one contract", "INFY", "EQ", "", kEquityToken, 2, 'X'},
        {"one auction of it", "INFY", "EQ", "12", kEquityToken, 3, 'X'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The link is shared by all cases, so without this the count of one request below would
        // fail from the second case on.
        link.sent.clear();
        auction->ShowView(9, 0);
        Enter(auction, c.symbol, c.series, c.number);
        ASSERT_EQ(link.sent.size(), 1u);
        const auto& q = link.sent[0];
        ASSERT_EQ(q.size(), 60u);
        int16_t code = 0, length = 0;
        // Code and length are in the machine's order, unlike the big-endian number and token in
        // the same request.
        std::memcpy(&code, q.data() + 10, 2);
        std::memcpy(&length, q.data() + 38, 2);
        EXPECT_EQ(code, TC_AUCTION_INQ_REQ);
        EXPECT_EQ(length, 60);
        EXPECT_EQ(q[8], ' ');
        EXPECT_EQ(q[9], ' ');
        std::string symbol(reinterpret_cast<const char*>(q.data() + 40), 10);
        // The symbol is padded with blanks, not zeros: "INFY" is followed by six blanks, and an
        // empty symbol is ten blanks.
        EXPECT_EQ(symbol, (std::string(c.symbol) + std::string(10, ' ')).substr(0, 10));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(q.data() + 50), 2),
                  (std::string(c.series) + "  ").substr(0, 2));
        // An empty number gives 0 here, which is also what the request carries when no auction is
        // named.
        EXPECT_EQ(AuctionOf(q), std::atoi(c.number));
        EXPECT_EQ(DirectionOf(q), ' ');
        EXPECT_EQ(TokenOf(q), c.token);
        EXPECT_EQ(auction->RequestForm(), c.form);
        EXPECT_EQ(auction->Direction(), c.direction);
        // An inquiry about one contract counts as its own last page from the start; only the list
        // of all auctions can be paged forward.
        EXPECT_EQ(auction->IsLastPage(), c.form != 1);
    }
}

// A symbol without a series is incomplete, although leaving both blank is valid and asks for all
// auctions. An unknown contract is refused with a different text. Both are caught before anything
// is sent.
TEST_F(AuctionInquiryTest, RefusedCriteriaSendNothing) {
    Enter(auction, "INFY");
    EXPECT_EQ(auction->GetStatusText(), Str(kTextAllFieldsMustBeEntered));
    Enter(auction, "NOSUCH", "EQ");
    EXPECT_EQ(auction->GetStatusText(), "Invalid Symbol/Series.");
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(AuctionInquiryTest, PagesOverFiveFiveAndNone) {
    Enter(auction, "");
    Reply(AuctionReply(Numbered(1, 5)));
    ASSERT_TRUE(auction->IsGridShown());
    EXPECT_EQ(auction->RowCount(), 5);
    EXPECT_EQ(auction->IsFirstPage(), 1);
    // A reply with rows does not reveal whether more follow, so the end stays unknown until an
    // empty reply arrives.
    EXPECT_EQ(auction->IsLastPage(), 0);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(4, 0), "5");

    // Cleared once only; from here the requests add up, and each index below is the next page
    // request.
    link.sent.clear();
    PageKey(VK_PRIOR);  // first page: no request
    EXPECT_EQ(auction->GetStatusText(), "First page is being viewed");
    EXPECT_TRUE(link.sent.empty());

    PageKey(VK_NEXT);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(DirectionOf(link.sent[0]), 'D');
    // Paging down names the last auction shown, 5, and the host answers with those after it.
    EXPECT_EQ(AuctionOf(link.sent[0]), 5);
    EXPECT_EQ(link.sent[0][8], 0);  // a page request has no blanks in the header
    Reply(AuctionReply(Numbered(6, 10)));
    EXPECT_EQ(Cell(0, 0), "6");
    EXPECT_EQ(auction->IsFirstPage(), 0);

    PageKey(VK_NEXT);
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(AuctionOf(link.sent[1]), 10);
    // The empty reply only marks the end. Auctions 6 to 10 stay on the grid, so paging up can
    // still start from them.
    Reply(AuctionReply({}));
    EXPECT_EQ(auction->GetStatusText(), "End of list");
    EXPECT_EQ(auction->IsLastPage(), 1);
    EXPECT_EQ(Cell(0, 0), "6");  // the page stays

    PageKey(VK_NEXT);  // last page known: no request
    EXPECT_EQ(link.sent.size(), 2u);
    PageKey(VK_PRIOR);
    ASSERT_EQ(link.sent.size(), 3u);
    EXPECT_EQ(DirectionOf(link.sent[2]), 'U');
    // Paging up names the first auction shown, 6, where paging down names the last.
    EXPECT_EQ(AuctionOf(link.sent[2]), 6);
    Reply(AuctionReply(Numbered(1, 5)));
    EXPECT_EQ(auction->IsFirstPage(), 0);  // a page answered to 'U' is neither end
    PageKey(VK_HOME);
    ASSERT_EQ(link.sent.size(), 4u);
    EXPECT_EQ(DirectionOf(link.sent[3]), 'H');
    Reply(AuctionReply(Numbered(1, 5)));
    EXPECT_EQ(auction->IsFirstPage(), 1);
    PageKey(VK_END);
    ASSERT_EQ(link.sent.size(), 5u);
    EXPECT_EQ(DirectionOf(link.sent[4]), 'E');
    // The last page is asked for without a reference, so the number is 0 and not one from the page
    // on show.
    EXPECT_EQ(AuctionOf(link.sent[4]), 0);
}

TEST_F(AuctionInquiryTest, EmptyOrRefusedFirstAnswerKeepsTheCriteria) {
    Enter(auction, "");
    Reply(AuctionReply({}));
    EXPECT_FALSE(auction->IsGridShown());
    EXPECT_EQ(auction->GetStatusText(), "No valid Auction.");
    // The empty reply used up the first request's wait, so the refusal needs a new request to be
    // accepted at all.
    Enter(auction, "");
    std::vector<uint8_t> refused = AuctionReply({}, 0, 16000);
    // The reply without rows is only 42 bytes, so it is lengthened to hold the message text at 54.
    // The 18 characters are copied without a terminator, and the added zeros end the text.
    refused.resize(200, 0);
    std::memcpy(refused.data() + 54, "No auctions today.", 18);
    Reply(refused);
    EXPECT_FALSE(auction->IsGridShown());
    // Exactly one box: the empty reply before it was reported in the status line only.
    ASSERT_EQ(platform::MessageBoxService::Instance().Texts().size(), 1u);
    EXPECT_NE(platform::MessageBoxService::Instance().Texts()[0].find("No auctions today"), std::string::npos);
}

TEST_F(AuctionInquiryTest, ACountBeyondTheBytesShowsWhatArrived) {
    Enter(auction, "");
    // The head announces 5 rows but the reply is 114 bytes long, 42 + 2 * 36. The row count has to
    // come from the bytes, or the window would read past the end.
    Reply(AuctionReply(Numbered(1, 2), 5));
    EXPECT_EQ(auction->RowCount(), 2);
    EXPECT_EQ(Cell(2, 0), "");
}

TEST_F(AuctionInquiryTest, AReplyNobodyAskedForChangesNothing) {
    Enter(auction, "");
    Reply(AuctionReply(Numbered(1, 5)));
    // The one request was answered by the reply above. With nothing waiting, this one is not
    // taken, and the page of five stays.
    Reply(AuctionReply(Numbered(8, 8)));
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(auction->RowCount(), 5);
}

// The queue as two windows of a kind see it: each reply's copy reaches both,
// one after the other, and only the oldest waiting window (for its key) takes it.
TEST(InquiryReplyWaitQueue, EachReplyGoesToTheWindowThatAsked) {
    CReplyWaitQueue q;
    // Only the addresses of a and b matter; they stand for two windows.
    const int a = 0, b = 0;
    // The first two replies have equal bytes, so contents alone cannot tell a second copy from a
    // new reply. The last argument of Claim, the number of windows that get a copy, makes that
    // possible.
    const uint8_t first[] = {1, 2, 3}, second[] = {1, 2, 3}, third[] = {9};
    q.Push(&a);
    q.Push(&b);
    // Two byte-equal replies in turn: the first's two copies, then the second's.
    EXPECT_TRUE(q.Claim(&a, first, 3, 0, 2));
    // Window b is now the oldest one waiting, yet this is the second copy of a reply already taken
    // by a. If copies were not counted, b would take an answer meant for a.
    EXPECT_FALSE(q.Claim(&b, first, 3, 0, 2));
    // Both copies of the first reply have been seen, so the same bytes now count as a new reply.
    // Window a no longer waits, which leaves it to b.
    EXPECT_FALSE(q.Claim(&a, second, 3, 0, 2));
    EXPECT_TRUE(q.Claim(&b, second, 3, 0, 2));
    EXPECT_TRUE(q.Empty());
    // Nobody waits: released by both.
    EXPECT_FALSE(q.Claim(&a, third, 1, 0, 2));
    EXPECT_FALSE(q.Claim(&b, third, 1, 0, 2));

    // Keyed: the oldest window that waits for the reply's contract.
    q.Push(&a, 5001);
    q.Push(&b, 5002);
    const uint8_t forB[] = {7}, forA[] = {8};
    // Window a has waited longer, but for 5001; the key comes before age.
    EXPECT_FALSE(q.Claim(&a, forB, 1, 5002, 2));
    EXPECT_TRUE(q.Claim(&b, forB, 1, 5002, 2));
    EXPECT_TRUE(q.Waits(&a));
    q.Remove(&a);  // escaped: its reply is released
    EXPECT_FALSE(q.Claim(&a, forA, 1, 5001, 2));
    // Window b is not waiting either, as its request was answered above, so the reply for 5001
    // finds no taker.
    EXPECT_FALSE(q.Claim(&b, forA, 1, 5001, 2));
    // A refusal names no contract: the oldest waiting window.
    q.Push(&b, 5002);
    EXPECT_TRUE(q.Claim(&b, third, 1, CReplyWaitQueue::kAnyKey, 1));
    EXPECT_TRUE(q.Empty());
}

TEST_F(AuctionInquiryTest, GridTexts) {
    Enter(auction, "");
    Auction ata{1, 3, 1, 100, 0, 40, 0};      // buy quantity without a price; sell priced at 0
    Auction sell{2, 9, 2, 0, 0, 0, 746000000};  // a status outside 1-7
    Auction missing{3, 7, 1};
    // A token that is not found among the contracts leaves the name blank but keeps the row: its
    // status 7 still shows as "X".
    missing.token = 99999;
    Reply(AuctionReply({ata, sell, missing}));
    EXPECT_EQ(Cell(0, 1), "C");
    EXPECT_EQ(Cell(0, 2), "Buy");
    EXPECT_EQ(Cell(0, 3), "INFY");
    EXPECT_EQ(Cell(0, 4), "EQ");
    EXPECT_EQ(Cell(0, 5), "100");
    EXPECT_EQ(Cell(0, 6), "ATA");
    EXPECT_EQ(Cell(0, 7), "ATA");
    EXPECT_EQ(Cell(0, 8), "40");
    EXPECT_EQ(Cell(0, 9), "50");
    EXPECT_EQ(Cell(0, 11), "2");
    EXPECT_EQ(Cell(1, 1), "");
    EXPECT_EQ(Cell(1, 2), "Sell");
    // With no quantity, a price of 0 is shown as a zero price and not as "ATA". The expected text
    // takes its number of decimals from the cell itself, so a cell of six characters has to read
    // "0.0000".
    EXPECT_EQ(Cell(1, 6), Cell(1, 10).empty() ? "" : std::string("0.") + std::string(Cell(1, 6).size() - 2, '0'));
    // Prices carry seven implied decimals: 746000000 is 74.6. Only the first five characters are
    // compared, which leaves the number of decimals open.
    EXPECT_EQ(Cell(1, 7).substr(0, 5), "74.60");
    EXPECT_EQ(Cell(2, 1), "X");
    EXPECT_EQ(Cell(2, 3), "");
    // Numbers right, letters and names centred.
    EXPECT_EQ(auction->Grid()->GetCellAlignment(4, 0), int(TA_RIGHT));
    EXPECT_EQ(auction->Grid()->GetCellAlignment(4, 1), int(TA_CENTER));
    EXPECT_EQ(auction->Grid()->GetCellAlignment(4, 10), int(TA_RIGHT));
}

TEST_F(AuctionInquiryTest, StatusBroadcastInsideThePageOnly) {
    // This must leave no trace: it is neither kept for the page that follows nor taken as the
    // answer to a request.
    Reply(StatusBroadcast(2, 'S'));  // no page yet
    Enter(auction, "");
    Reply(AuctionReply(Numbered(1, 3)));
    // No request is waiting here, yet the change is applied, so broadcasts do not depend on the
    // reply queue. Auction 2 is in row 1; auction 7 is not on the page and alters no row.
    Reply(StatusBroadcast(2, 'S'));
    Reply(StatusBroadcast(7, 'F'));
    EXPECT_EQ(Cell(1, 1), "S");
    EXPECT_EQ(Cell(0, 1), "P");
    EXPECT_EQ(Cell(2, 1), "P");
}

TEST_F(AuctionInquiryTest, KeysGoToTheTopOrderWindow) {
    Enter(auction, "");
    Reply(AuctionReply(Numbered(21, 23)));
    OrderWindow order;
    // The order window is found only through both lists: the window itself is registered by kind,
    // and its frame is placed in the Z order.
    ASSERT_GE(session.g_WindowList.Register(kKindOrderWindow, &order, ::GetCurrentThreadId()), 0);
    session.UpdateZOrder(&order.frame, 20);
    ASSERT_EQ(CUtility::GetActiveWindowOfKind(kKindOrderWindow), &order);
    OrderWindow* to = &order;
    auction->Grid()->SelectRow(0);
    auction->OnGridKey(VK_DOWN, 0);
    auction->OnGridKey(VK_UP, 0);
    auction->OnGridKey('7', 0);
    // The value has the extended-key bit 0x100 set, which marks the Enter of the numeric keypad.
    // Only that one is forwarded, so the expected list holds a single VK_RETURN.
    auction->OnGridKey(VK_RETURN, 0x11C);
    auction->OnGridKey(VK_RETURN, 0);  // the main Enter stays here
    auction->OnGridKey(VK_ESCAPE, 0);
    // Arrows bring the number of the auction they lead to, 22 and then 21. The other keys bring 0;
    // the keypad Enter's 0x11C is not passed on.
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {
        {VK_DOWN, 22}, {VK_UP, 21}, {'7', 0}, {VK_RETURN, 0}, {VK_ESCAPE, 0}};
    EXPECT_EQ(to->keys, expected);
    // Escape was handed to the order window and does not close the grid here.
    EXPECT_TRUE(auction->IsGridShown());
    // The session holds plain pointers to a local, so both entries are taken out before it goes
    // out of scope.
    session.RemoveFromZOrder(&order.frame);
    session.g_WindowList.Unregister(kKindOrderWindow, &order);
}

// Keys as the grid hands them: the arrows also move its selection, so a
// second Down brings the next number again, with or without an order window.
TEST_F(AuctionInquiryTest, GridArrowsMoveTheSelectionAndBringItsNumber) {
    Enter(auction, "");
    Reply(AuctionReply(Numbered(21, 25)));
    CGridCtrl& g = *auction->Grid();
    g.SelectRow(0);
    g.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(g.GetSelectedRow(), 1);

    OrderWindow order;
    ASSERT_GE(session.g_WindowList.Register(kKindOrderWindow, &order, ::GetCurrentThreadId()), 0);
    session.UpdateZOrder(&order.frame, 20);
    // From row 1, Down leads to row 2 (auction 23) and row 3 (24), and Up back to row 2 (23).
    // VK_NEXT is not forwarded and leaves the selection alone.
    for (UINT key : {VK_DOWN, VK_DOWN, VK_UP, VK_NEXT}) g.SendMessage(WM_KEYDOWN, key, 0);
    PumpPending();
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {{VK_DOWN, 23}, {VK_DOWN, 24}, {VK_UP, 23}};
    EXPECT_EQ(order.keys, expected);
    EXPECT_EQ(g.GetSelectedRow(), 2);
    session.RemoveFromZOrder(&order.frame);
    session.g_WindowList.Unregister(kKindOrderWindow, &order);
}

TEST_F(AuctionInquiryTest, OrderEntryFromARow) {
    RecordingInitiator initiator;
    COTInitiator::SetInstance(&initiator);
    Enter(auction, "");
    Auction buy{31, 1, 1};
    Reply(AuctionReply({buy, Auction{32, 1, 2}}));
    auction->Grid()->SelectRow(0);
    auction->OpenOrderForSelectedRow();
    auction->Grid()->SelectRow(3);  // an empty row: no order from a double click
    auction->OpenOrderForSelectedRow();
    // Sent while the empty row 3 is still selected. Unlike the double click it does open an order,
    // so two of the three attempts are recorded.
    auction->SendMessage(WM_ROW_ACTION, 1, 0);  // the main frame's buy: the empty row too
    ASSERT_EQ(initiator.opened.size(), 2u);
    const OT_INIT_INFO a = initiator.opened[0];
    EXPECT_EQ(a.side, 2);  // against the initiator's buy
    EXPECT_EQ(a.requestKind, 5);
    EXPECT_EQ(a.source, 17);
    EXPECT_EQ(a.market, 1);
    EXPECT_STREQ(a.bookType, "A");
    EXPECT_STREQ(a.instrument, "FUTCUR");
    EXPECT_STREQ(a.symbol, "SYMBOL");
    EXPECT_STREQ(a.series, "EQ");
    EXPECT_EQ(a.auctionNumber, 31);
    // The empty row supplies nothing, so the series is blank and the auction number 0.
    const OT_INIT_INFO b = initiator.opened[1];
    EXPECT_EQ(b.side, 1);
    EXPECT_EQ(b.auctionNumber, 0);
    EXPECT_STREQ(b.series, "");
}

// What the window exports and prints, byte for byte as it always has.
TEST_F(AuctionInquiryTest, ExportFilesAndPrintLinesAsBefore) {
    Enter(auction, "");
    Reply(AuctionReply(Numbered(1, 2)));
    testsupport::TempFolder folder;
    // Export paths are given in drive form; the map sends E: to the temporary folder, where the
    // files are read back.
    platform::SetDriveMap({{'E', folder.path}});
    std::string all;
    // Both endings are written because the ending chooses the separator between columns.
    for (const char* name : {"auction.txt", "auction.csv"}) {
        EXPECT_EQ(auction->WriteExport(std::string("E:\\") + name), 1);
        all += std::string("== ") + name + "\n" + testsupport::FileBytes(folder.path + "/" + name);
    }
    platform::ResetDriveMap();
    auto* print = new CPrintView;
    ASSERT_TRUE(print->CreatePrintWindow(main));
    // PrepareReport finds its target through this session pointer, so it is set just for the call
    // and reset right after.
    session.m_pPrintView = print;
    auction->PrepareReport();
    session.m_pPrintView = nullptr;
    all += "== print\n" + testsupport::JoinLines(print->m_lines);
    EXPECT_EQ(all, testsupport::GoldenText("lists/auction-inquiry.txt", all));
}

TEST_F(AuctionInquiryTest, ExportSeparatorByTheEnding) {
    // Only the last ending counts, in either letter case: "a.csv.txt" is a text file, and a name
    // without an ending gets the comma form.
    EXPECT_EQ(CAucInquiry::ExportSeparator("E:\\a.TXT"), "       ");
    EXPECT_EQ(CAucInquiry::ExportSeparator("E:\\a.csv.txt"), "       ");
    EXPECT_EQ(CAucInquiry::ExportSeparator("E:\\a.csv"), "      ,");
    EXPECT_EQ(CAucInquiry::ExportSeparator("E:\\a"), "      ,");

    Enter(auction, "");
    Reply(AuctionReply(Numbered(1, 2)));
    testsupport::TempFolder folder;
    platform::SetDriveMap({{'E', folder.path}});
    ASSERT_EQ(auction->WriteExport("E:\\a.csv"), 1);
    std::ifstream in(folder.path + "/a.csv");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        // Reading stops at the line feed, so the carriage return must still be the last character.
        // The check for an empty line comes first because back() needs at least one character.
        ASSERT_FALSE(l.empty() || l.back() != '\r') << "a text file's line break";
        l.pop_back();
        lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 17u);  // 47 blanks, title, (empty, line) x 6 (heading, 5 rows), empty, 47 blanks, end
    EXPECT_EQ(lines[0], std::string(47, ' '));
    EXPECT_EQ(lines[1], "AUCTION  INQUIRY  REPORT");
    EXPECT_EQ(lines[2], "");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(lines[3].rfind("Auc. No.", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find("      ,Status"), std::string::npos) << lines[3];
    EXPECT_NE(lines[5].find("      ,"), std::string::npos);
    EXPECT_EQ(lines[16], "End of AUCTION  INQUIRY  REPORT");
}

TEST_F(AuctionInquiryTest, CopyAndPrintLines) {
    Enter(auction, "");
    Reply(AuctionReply(Numbered(1, 1)));
    const auto copy = auction->CopyLines();
    ASSERT_EQ(copy.size(), 15u);
    ASSERT_NE(copy[2].find("\tStatus"), std::string::npos) << copy[2];
    // Both centred on the heading's width with each tab counted as five characters.
    const size_t width = copy[2].size() + 4 * size_t(std::count(copy[2].begin(), copy[2].end(), '\t'));
    EXPECT_EQ(copy[0], std::string((width - 24) / 2, ' ') + "AUCTION  INQUIRY  REPORT");
    EXPECT_EQ(copy[14], std::string((width - 31) / 2, ' ') + "End of AUCTION  INQUIRY  REPORT");
    auto* print = new CPrintView;
    ASSERT_TRUE(print->CreatePrintWindow(main));
    session.m_pPrintView = print;
    auction->PrepareReport();
    session.m_pPrintView = nullptr;
    ASSERT_EQ(print->m_lines.size(), 14u);
    EXPECT_EQ(print->m_lines[0], "AUCTION  INQUIRY  REPORT");
    // The print view gets the closing text as its second line, directly after the title, whereas
    // the copy has it last.
    EXPECT_EQ(print->m_lines[1], "End of AUCTION  INQUIRY  REPORT");
    EXPECT_EQ(print->m_lines[2], "");
    EXPECT_EQ(print->m_lines[3].substr(0, 4), "    ");
    EXPECT_NE(print->m_lines[5].find("1  "), std::string::npos);
}

TEST_F(AuctionInquiryTest, MenuTextsFollowTheGrid) {
    Enter(auction, "");
    Reply(AuctionReply(Numbered(1, 4)));
    auto menu = auction->BuildContextMenu();
    ASSERT_EQ(menu.size(), 9u);
    // Each text names what choosing the entry will do, so it is the opposite of the present state:
    // lines are hidden and the header is shown at first.
    EXPECT_EQ(menu[0].text, "Show &Grid Lines");
    EXPECT_EQ(menu[1].text, "Hide &Header");
    auction->OnMenuCommand(CAucInquiry::kCmdGridLines);
    auction->OnMenuCommand(CAucInquiry::kCmdHeader);
    menu = auction->BuildContextMenu();
    EXPECT_EQ(menu[0].text, "Hide &Grid Lines");
    EXPECT_EQ(menu[1].text, "Show &Header");
    // Brings the header back so that it appears in the picture below; the grid lines stay on.
    auction->OnMenuCommand(CAucInquiry::kCmdHeader);
    // Outstanding painting has to be done before the frame is composed into a picture.
    auctionFrame->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(auctionFrame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    // The picture is only saved, not compared with another; the test fails just when it cannot be
    // made or written.
    ASSERT_TRUE(picture->SavePng(testsupport::OutputPath("auction_inquiry.png")));
}

}  // namespace
}  // namespace inqtest
