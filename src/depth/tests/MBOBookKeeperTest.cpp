// The depth book keeper with registering test windows: books by window, the
// copies sent to the visible ones, the 1011 byte-order flag, the status
// messages and the host's error text; and a market by order window taking
// its copy.
#include "MBOFixture.h"

#include "app/MainThreadTask.h"
#include "common/WindowMessages.h"
#include "depth/CMBOThrdHndlr.h"
#include "platform/window/MessageBox.h"

namespace {

using namespace mbotest;
using G = CMBO::Grid;

// A window registered with the book keeper: the copies of its book it was sent.
class BookWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MBO_UPDATE) {
            void* data = nullptr;
            if (CUtility::LockMessage(lParam, &data, 1) && data) {
                MBO_THRDHNDLR_MEMBDATA b;
                std::memcpy(&b, data, sizeof b);
                books.push_back(b);
            }
            CUtility::FreeMessage(lParam, 1);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<MBO_THRDHNDLR_MEMBDATA> books;
};

class MboBookKeeperTest : public MarketByOrderTest {
protected:
    void SetUp() override {
        MarketByOrderTest::SetUp();
        for (BookWindow* w : {&a, &b})
            ASSERT_TRUE(w->CreateEx(0, "STATIC", "book", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), main, 0));
        ASSERT_TRUE(keeper.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    }
    void TearDown() override {
        keeper.DestroyWindow();
        a.DestroyWindow();
        b.DestroyWindow();
        MarketByOrderTest::TearDown();
    }
    void Register(CWnd* w, int16_t token, int16_t auction = 0, int32_t value = 1) {
        MBO_REGISTRATION r{};
        r.value = value;
        r.auction_number = auction;
        r.token = token;
        r.window = w->GetSafeHwnd();
        keeper.OnRegisterWindow(0, reinterpret_cast<LPARAM>(&r));
    }
    int Take(std::vector<uint8_t> m, int market = 1) {
        const int r = keeper.TakeMessage(m.data(), m.size(), market);
        PumpPending();
        return r;
    }
    CMBOThrdHndlr keeper;
    BookWindow a, b;
};

TEST_F(MboBookKeeperTest, EveryBookTakesTheBookAndOnlyShownWindowsAreTold) {
    Register(&a, int16_t(kFut));
    Register(&b, int16_t(kOther));
    Register(&a, int16_t(kFut), 3);  // again: the same book, its values updated
    ASSERT_EQ(keeper.GetBookCount(), 2u);
    EXPECT_EQ(keeper.GetBook(0).reg_auction_number, 3);
    b.ShowWindow(SW_HIDE);
    OrderBook book = FutOrders();
    ASSERT_EQ(Take(Mbo7200(book)), 1);
    ASSERT_EQ(a.books.size(), 1u);
    EXPECT_TRUE(b.books.empty());
    // Both books hold it; the window decides by token, book type and auction.
    for (size_t i = 0; i < 2; ++i) {
        const MBO_THRDHNDLR_MEMBDATA& k = keeper.GetBook(i);
        EXPECT_EQ(k.last_token32, kFut);
        EXPECT_EQ(k.last_code, TC_BCAST_MARKET_PICTURE);
    }
    const MBO_THRDHNDLR_MEMBDATA& sent = a.books[0];
    const BOOK_HALF best = sent.book_b[0].buy, both = sent.book_a[2].buy, fill = sent.book_b[0].sell;
    EXPECT_EQ(best.trader_id, 1);
    EXPECT_EQ(best.price, 835000000);
    EXPECT_STREQ(both.terms, "MF");  // both bits: "MF" with its minimum fill
    EXPECT_EQ(both.min_fill_qty, 50);
    EXPECT_EQ(fill.side, 2);
    EXPECT_EQ(sent.status_letter, 'O');
    const int32_t traded = sent.header.total_traded_qty, percent = sent.header.percent_change;
    EXPECT_EQ(traded, 1500);
    EXPECT_EQ(percent, 1234);  // from the broadcast's reference price
    // Shown again, b sees the next message only.
    b.ShowWindow(SW_SHOW);
    ASSERT_EQ(Take(Mbo7200(book)), 1);
    EXPECT_EQ(b.books.size(), 1u);
    EXPECT_EQ(a.books.size(), 2u);
}

TEST_F(MboBookKeeperTest, NoShownWindowAnUnknownTokenOrAShortMessageTellsNobody) {
    EXPECT_EQ(Take(Mbo7200(FutOrders())), 0);  // nobody registered
    Register(&a, int16_t(kFut));
    OrderBook unknown = FutOrders();
    unknown.token = 777;
    EXPECT_EQ(Take(Mbo7200(unknown)), 0);
    std::vector<uint8_t> cut = Mbo7200(FutOrders());
    cut.resize(400);
    EXPECT_EQ(Take(cut), 0);
    EXPECT_TRUE(a.books.empty());
}

TEST_F(MboBookKeeperTest, The1011IsTakenAsItStandsWhileTheFlagIsClear) {
    Register(&a, int16_t(kFut), 0, 0);
    std::vector<uint8_t> local = Mbo1011(FutOrders());
    for (size_t at : {44, 74, 76, 78}) std::swap(local[at], local[at + 1]);
    for (size_t at : {40, 48, 52, 58, 62, 66, 70, 80, 84, 88, 92, 294, 298}) {
        std::swap(local[at], local[at + 3]);
        std::swap(local[at + 1], local[at + 2]);
    }
    for (size_t at : {276, 284})
        for (size_t i = 0; i < 4; ++i) std::swap(local[at + i], local[at + 7 - i]);
    ASSERT_EQ(Take(local), 1);
    EXPECT_EQ(keeper.GetByteOrderFlag(), 1);
    ASSERT_EQ(a.books.size(), 1u);
    const int32_t traded = a.books[0].header.total_traded_qty;
    const double buy = a.books[0].header.total_buy_qty;
    EXPECT_EQ(traded, 1500);
    EXPECT_EQ(buy, 1000);
    EXPECT_EQ(a.books[0].book_b[0].buy.quantity, 500);  // the entries converted
    OrderBook later = FutOrders();
    later.traded = 1700;
    ASSERT_EQ(Take(Mbo1011(later)), 1);
    const int32_t after = a.books[1].header.total_traded_qty;
    EXPECT_EQ(after, 1700);
}

TEST_F(MboBookKeeperTest, StatusMessagesReachTheRegisteredTokenOnly) {
    Register(&a, int16_t(kFut), 12);
    Register(&b, int16_t(kOther));
    ASSERT_EQ(Take(Mbo7200(FutOrders())), 1);
    for (int16_t book : {1, 4, 5}) {
        OrderBook o = FutOrders();
        o.book = book;
        ASSERT_EQ(Take(Mbo7200(o)), 1);
        // Closed first, then the market open.
        std::vector<uint8_t> status(122, 0);
        PutHeader(status, TC_CONTRACT_UPDATE);
        wire::PutBe32(status.data() + 40, uint32_t(kFut));
        wire::PutBe16(status.data() + 106 + 4 * static_cast<size_t>(SecurityStatusIndex(book)), 4);
        ASSERT_EQ(Take(status), 1);
        EXPECT_EQ(keeper.GetBook(0).status_letter, 'E') << book;
        std::vector<uint8_t> open(56, 0);
        PutHeader(open, TC_MARKET_OPEN_MSG);
        wire::PutBe32(open.data() + 52, uint32_t(kFut));
        ASSERT_EQ(Take(open), 1);
        EXPECT_EQ(keeper.GetBook(0).status_letter, book <= 4 ? 'O' : 'E') << book;
        EXPECT_NE(keeper.GetBook(1).header.security_status, 4) << book;  // another token's book
        EXPECT_EQ(keeper.GetBook(1).status_letter, 'O') << book;
    }
    std::vector<uint8_t> auction(75, 0);
    PutHeader(auction, TC_BCAST_AUCTION_STATUS);
    wire::PutBe16(auction.data() + 72, 12);
    auction[74] = 'F';
    ASSERT_EQ(Take(auction), 1);
    EXPECT_EQ(keeper.GetBook(0).header.auction_status, 'F');
    EXPECT_NE(keeper.GetBook(1).header.auction_status, 'F');
}

TEST_F(MboBookKeeperTest, TheBookOfAWindowThatIsGoneIsDropped) {
    Register(&a, int16_t(kFut));
    Register(&b, int16_t(kFut));
    b.DestroyWindow();
    ASSERT_EQ(Take(Mbo7200(FutOrders())), 1);
    EXPECT_EQ(keeper.GetBookCount(), 1u);
    EXPECT_EQ(HWND(keeper.GetBook(0).window), a.GetSafeHwnd());
    // The same object made again is a new window: a book of its own, told from then on.
    ASSERT_TRUE(b.CreateEx(0, "STATIC", "book", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), main, 0));
    Register(&b, int16_t(kFut));
    ASSERT_EQ(keeper.GetBookCount(), 2u);
    ASSERT_EQ(Take(Mbo7200(FutOrders())), 1);
    EXPECT_EQ(b.books.size(), 1u);
    EXPECT_EQ(a.books.size(), 2u);
    // With every window gone, the next message finds no book and tells nobody.
    a.DestroyWindow();
    b.DestroyWindow();
    EXPECT_EQ(Take(Mbo7200(FutOrders())), 0);
    EXPECT_EQ(keeper.GetBookCount(), 0u);
}

// The main thread's stand-in: runs the tasks posted to the main frame.
class TaskRunningFrame : public CWnd {
public:
    TaskRunningFrame() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~TaskRunningFrame() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MAIN_THREAD_TASK) return mainthread::Run(lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(MboBookKeeperTest, AnErrorGoesToOneBoxOnTheMainThreadAndTouchesNoBook) {
    Register(&a, int16_t(kFut));
    std::vector<uint8_t> error = Mbo1011(FutOrders(), 16);
    const char text[] = "Invalid contract. Try again";
    std::memcpy(error.data() + 54, text, sizeof text);
    TaskRunningFrame frame;
    CWnd* previous = session.GetMainFrame();
    session.SetMainFrame(&frame);
    platform::MessageBoxService::Instance().Clear();
    EXPECT_EQ(Take(error), 0);  // pumps: the box's task runs here
    session.SetMainFrame(previous);
    const std::vector<std::string> boxes = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Invalid contract.");
    EXPECT_TRUE(a.books.empty());
    EXPECT_EQ(CMBOThrdHndlr::FormatHostError(error.data(), error.size(), 1), "Invalid contract.");
    EXPECT_EQ(CMBOThrdHndlr::FormatHostError(error.data(), error.size(), 2), "");
    std::memcpy(error.data() + 54, "No stop", 8);
    EXPECT_EQ(CMBOThrdHndlr::FormatHostError(error.data(), error.size(), 1), "");
}

TEST_F(MboBookKeeperTest, AMarketByOrderWindowTakesItsCopyAndIgnoresAnotherContracts) {
    BindMbo();
    Register(mbo, int16_t(kFut));
    Register(&b, int16_t(kOther));
    OrderBook other = FutOrders();
    other.token = kOther;
    ASSERT_EQ(Take(Mbo7200(other)), 1);
    EXPECT_EQ(MCell(G::kBuyBook, 0, 2), "");
    ASSERT_EQ(Take(Mbo7200(FutOrders())), 1);
    EXPECT_EQ(MCell(G::kBuyBook, 0, 2), "      500");
    EXPECT_EQ(MCell(G::kBuyBook, 2, 1), "MF");
}

}  // namespace
