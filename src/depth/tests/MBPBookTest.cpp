// The market by price window's data path and display: each message form to
// cells and colours, the contract match, the bytes that arrived bounding the
// reads, and the cases where nothing may change.
#include "DepthFixture.h"

#include "platform/gfx/Images.h"

namespace {

using namespace depthtest;
using G = CMBP::Grid;

class MBPBookTest : public DepthTest {
protected:
    void SetUp() override {
        DepthTest::SetUp();
        Bind(window);
    }
};

TEST_F(MBPBookTest, TheOpenersReplyInThePcsOrderThenTheHostsReplies) {
    // The opener's local reply: market data in the PC's order, levels as stored (big-endian).
    std::vector<uint8_t> local = ReplyFO(FutBook());
    CMBPFO::SwapBookPacket(local.data(), local.size());
    window->SetContract(Contract(), 0);
    EXPECT_EQ(Take(window, local), 1);
    EXPECT_EQ(window->GetByteOrderFlag(), 1);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "83.5000");
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 1), "      500");
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 0), "3");
    EXPECT_EQ(Cell(G::kSellDepth, 1, 0), "83.8500");
    EXPECT_EQ(Cell(G::kSellDepth, 1, 2), "5");
    EXPECT_EQ(Cell(G::kSellDepth, 2, 0), "");
    EXPECT_EQ(Cell(G::kHeader4, 0, 3), "1200");
    EXPECT_EQ(Cell(G::kHeader3, 0, 3), "83.5500");
    EXPECT_EQ(Cell(G::kHeader4, 0, 1), "0.66");  // |83 - 83.55| / 83 in hundredths
    EXPECT_EQ(Cell(G::kHeader2, 0, 4), "RL");
    EXPECT_EQ(Cell(G::kHeader1, 0, 2), "FUTCUR");
    EXPECT_EQ(Cell(G::kHeader1, 0, 4), "  ");
    EXPECT_EQ(Cell(G::kHeader3, 0, 0), "O");
    EXPECT_EQ(Cell(G::kBuyTotals, 0, 1), "        1200");
    // The next reply is the host's: converted.
    Book next = FutBook(835250000);
    EXPECT_EQ(Take(window, ReplyFO(next)), 1);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "83.5250");
    EXPECT_EQ(Entry(G::kBuyDepth, 0, 2), 2);
}

// Kind 5 gets every routed 1021: one for another contract neither spends the
// opener's flag nor changes anything.
TEST_F(MBPBookTest, AnotherContractsReplyLeavesTheFlagForTheOpenersReply) {
    window->SetContract(Contract(), 0);
    Book other = FutBook();
    other.token = kOther;
    EXPECT_EQ(Take(window, ReplyFO(other)), 0);
    EXPECT_EQ(window->GetByteOrderFlag(), 0);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "");
}

TEST_F(MBPBookTest, PriceMovesColourTheirCells) {
    ASSERT_EQ(Take(window, Bcast7200(FutBook(835000000, 836000000))), 1);
    // The first value in an empty cell is never coloured.
    EXPECT_EQ(Entry(G::kBuyDepth, 0, 2), 0);
    EXPECT_EQ(Entry(G::kSellDepth, 0, 0), 0);
    Book b = FutBook(835250000, 836250000);  // a better bid, a worse (higher) offer
    b.sell[1] = {900, -1, 5};                 // an "ATO" level
    b.traded = 1300;
    b.last = 835000000;
    ASSERT_EQ(Take(window, Bcast7200(b)), 1);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "83.5250");
    EXPECT_EQ(Entry(G::kBuyDepth, 0, 2), 2);
    EXPECT_EQ(Entry(G::kBuyDepth, 0, 2, true), 2);
    EXPECT_EQ(Entry(G::kSellDepth, 0, 0), 1);
    EXPECT_EQ(Cell(G::kSellDepth, 1, 0), "ATO");
    EXPECT_EQ(Entry(G::kSellDepth, 1, 0), 3);
    EXPECT_EQ(Entry(G::kSellDepth, 1, 0, true), 0);  // on the sell side only the background changes
    EXPECT_EQ(Entry(G::kHeader4, 0, 3), 2);          // traded quantity rose
    EXPECT_EQ(Entry(G::kHeader3, 0, 3), 1);          // last price fell
    // A level that empties keeps its texts; only the price's colour is reset.
    Book thin = b;
    thin.buy[0].orders = 0;
    ASSERT_EQ(Take(window, Bcast7200(thin)), 1);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "83.5250");
    EXPECT_EQ(Entry(G::kBuyDepth, 0, 2), 0);
}

TEST_F(MBPBookTest, PricesPastTheRangeShowStarsInTheDepthOnly) {
    Book b = FutBook(2147483647, 836000000);
    b.high = 2147483647;
    ASSERT_EQ(Take(window, Bcast7200(b)), 1);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "214.7484");  // the quotient is not above 214.7483647
    b.buy[0].price = 2147483647;
    b.buy[0].qty = 1000000000;
    ASSERT_EQ(Take(window, Bcast7200(b)), 1);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 1), "***");
    EXPECT_EQ(Cell(G::kHeader3, 0, 1), "214.7484");
}

TEST_F(MBPBookTest, TotalsAtATrillionShowStarsOnBothSides) {
    Book b = FutBook();
    b.totalBuy = 1e12;
    b.totalSell = 2e12;
    ASSERT_EQ(Take(window, Bcast7200(b)), 1);
    EXPECT_EQ(Cell(G::kBuyTotals, 0, 1), "***");
    EXPECT_EQ(Cell(G::kSellTotals, 0, 0), "***");
    const double stored = window->GetHeaderBlock().total_buy_qty;  // packed: copied out first
    EXPECT_EQ(stored, 0.0);
}

TEST_F(MBPBookTest, Broadcast7208MatchesOnRecordZeroOrOneAndTheLastRecordWins) {
    Book other = FutBook();
    other.token = kOther;
    Book first = FutBook(835000000), last = FutBook(835750000);
    // Record 1 is the window's: applied though record 0 is another contract's; the last record wins.
    ASSERT_EQ(Take(window, Bcast7208FO({other, first, last})), 1);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "83.5750");
    // With a count of 1 only record 0 is tested.
    EXPECT_EQ(Take(window, Bcast7208FO({other, first}, 1)), 0);
    // A packet of other contracts changes nothing.
    EXPECT_EQ(Take(window, Bcast7208FO({other, other})), 0);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "83.5750");
    // A record cut short is not read: the count is held to the bytes that arrived.
    std::vector<uint8_t> cut = Bcast7208FO({other, FutBook(835500000)});
    cut.resize(cut.size() - 10);
    EXPECT_EQ(Take(window, cut), 0);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "83.5750");
}

TEST_F(MBPBookTest, StatusAndMarketOpen) {
    ASSERT_EQ(Take(window, Bcast7200(FutBook())), 1);
    ASSERT_EQ(window->GetStatusLetter(), 'O');
    auto status = [](int32_t token, int16_t s) {
        std::vector<uint8_t> m(130, 0);
        PutHeader(m, TC_CONTRACT_UPDATE);
        wire::PutBe32(m.data() + 40, uint32_t(token));
        wire::PutBe16(m.data() + 106, uint16_t(s));
        return m;
    };
    EXPECT_EQ(Take(window, status(kOther, 3)), 0);
    EXPECT_EQ(Take(window, status(kFut, 2)), 1);  // the same status: no mark
    EXPECT_EQ(Entry(G::kHeader4, 0, 0), 0);
    EXPECT_EQ(Take(window, status(kFut, 3)), 1);
    EXPECT_EQ(window->GetStatusLetter(), 'S');
    EXPECT_EQ(Cell(G::kHeader3, 0, 0), "S");
    EXPECT_EQ(Entry(G::kHeader4, 0, 0), 3);
    std::vector<uint8_t> open(60, 0);
    PutHeader(open, TC_MARKET_OPEN_MSG);
    wire::PutBe32(open.data() + 52, uint32_t(kFut));
    EXPECT_EQ(Take(window, open), 1);
    EXPECT_EQ(Cell(G::kHeader3, 0, 0), "O");
    // Too short for its status fields: released unread.
    std::vector<uint8_t> shortStatus = status(kFut, 4);
    shortStatus.resize(110);
    EXPECT_EQ(Take(window, shortStatus), 0);
}

TEST_F(MBPBookTest, OtherMarketsHiddenWindowsAndHostErrors) {
    std::vector<uint8_t> m = Bcast7200(FutBook());
    EXPECT_EQ(Take(window, m, 2), 1);  // nothing applied, the selection drawn again
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "");
    window->GetParent()->ShowWindow(SW_HIDE);
    EXPECT_EQ(Take(window, m), 0);
    window->GetParent()->ShowWindow(SW_SHOW);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "");
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"Invalid token. Try again", "Invalid token."}, {"No full stop here", "No full stop here"}};
    for (const Case& c : cases) {
        std::vector<uint8_t> e(200, 0);  // an error reply: the text runs from 54
        PutHeader(e, TC_MBP_INQUIRY_REPLY, 5);
        std::memcpy(e.data() + 54, c.text, std::strlen(c.text));
        platform::MessageBoxService::Instance().Clear();
        EXPECT_EQ(Take(window, e), 0);
        ASSERT_EQ(Boxes().size(), 1u) << c.text;
        EXPECT_EQ(Boxes()[0], c.shown);
    }
}

TEST_F(MBPBookTest, CapitalMarketBookAndReply) {
    Bind(window, kEquity, "UNDIRD", "INFY");
    Book b;
    b.token = kEquity;
    b.traded = 50;
    b.last = 150025;      // paise
    b.reference = 125;    // market 0: the percentage change itself
    b.average = 150000;
    b.buy[0] = {10, 150000, 1};
    b.sell[0] = {20, 150050, 2};
    ASSERT_EQ(Take(window, Bcast7200(b), 0), 1);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "   1500.00");
    EXPECT_EQ(Cell(G::kHeader3, 0, 3), "1500.25");
    EXPECT_EQ(Cell(G::kHeader4, 0, 1), "1.25");
    EXPECT_EQ(Cell(G::kHeader3, 0, 4), "0.00");
    EXPECT_EQ(Cell(G::kHeader4, 0, 4), "0.75");  // 50 x 1500 / 100,000
    // The market-0 reply: levels at 72, markers at 172 and 174.
    std::vector<uint8_t> r(202, 0);
    PutHeader(r, TC_MBP_INQUIRY_REPLY);
    PutMarketData(r.data(), b);
    b.buy[0].price = 150100;
    PutLevels(r.data() + 72, b, 10);
    wire::PutBe16(r.data() + 172, 1);
    PutBeDouble(r.data() + 176, 10);
    ASSERT_EQ(Take(window, r, 0), 1);
    EXPECT_EQ(Cell(G::kBuyDepth, 0, 2), "   1501.00");
    EXPECT_EQ(Entry(G::kBuyDepth, 0, 2), 2);
    EXPECT_EQ(Cell(G::kBuyTotals, 0, 1), "*                 10");
}

TEST_F(MBPBookTest, TheAssetWindowsPriceForTheUnderlyingOnly) {
    auto price = [&](int32_t key, int32_t p) {
        std::vector<uint8_t> m(60, 0);
        std::memcpy(m.data() + 40, &key, 4);
        std::memcpy(m.data() + 52, &p, 4);
        session.GetUtility().PostPooledMessage(window, WM_ASSET_PRICE, static_cast<WORD>(1), m.data(), m.size());
        PumpPending();
    };
    price(kAsset, 831000000);
    EXPECT_EQ(Cell(G::kHeader3, 0, 4), "83.1000");
    price(kAsset, 832000000);
    EXPECT_EQ(Entry(G::kHeader3, 0, 4), 2);
    EXPECT_EQ(window->GetAssetPrice(), 832000000);
    price(99, 800000000);  // no such asset
    EXPECT_EQ(Cell(G::kHeader3, 0, 4), "83.2000");
}

// The picture a dealer sees: a risen bid, a risen offer, an "ATO" offer and a selected row.
TEST_F(MBPBookTest, PictureOfTheWindow) {
    ASSERT_EQ(Take(window, Bcast7200(FutBook(835000000, 836000000))), 1);
    Book b = FutBook(835250000, 836250000);
    b.sell[2] = {300, -1, 1};
    b.traded = 1500;
    ASSERT_EQ(Take(window, Bcast7200(b)), 1);
    window->GetGrid(G::kBuyDepth)->SelectRow(1);
    CWnd* frame = window->GetParent();
    frame->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("mbp_window.png")));
}

}  // namespace
