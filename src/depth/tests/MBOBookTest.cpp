// The market by order window's data path: book messages of both codes and
// both byte orders, the binding check, the auction strip, and the status
// messages of both markets.
#include "MBOFixture.h"

namespace {

using namespace mbotest;
using G = CMBO::Grid;

// SwapBookPacket converts in place and is given nothing but the bytes and their length. The swap
// is its own inverse, so what the first call leaves in the header must still be accepted by the
// second.
TEST(MarketByOrderConverter, ConvertingTwiceRestoresBothBookForms) {
    struct Case {
        int16_t code;
        size_t length;
    } cases[] = {{TC_BCAST_MARKET_PICTURE, 410}, {TC_MBO_INQUIRY_REPLY, 302}};
    for (const Case& c : cases) {
        std::vector<uint8_t> m(c.length);
        // The values step by 7 modulo 256, so two bytes less than 256 apart differ and a swapped
        // field shows. At 376 the byte is 75 and at 383 it is 124.
        for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<uint8_t>(i * 7 + 3);
        std::memcpy(m.data() + 10, &c.code, 2);
        const std::vector<uint8_t> original = m;
        ASSERT_EQ(CMBOCM::SwapBookPacket(m.data(), m.size()), 1);
        // Without this check a converter that changed nothing would pass the round trip.
        EXPECT_NE(m, original);
        // The reply's totals lie at 276, the broadcast's at 376.
        const size_t total = c.code == TC_BCAST_MARKET_PICTURE ? 376 : 276;
        // The totals are 8-byte doubles, so after one conversion the first byte must be the former
        // eighth. This pins the offset of the totals, which the round trip alone could not.
        EXPECT_EQ(m[total], original[total + 7]) << c.code;
        ASSERT_EQ(CMBOCM::SwapBookPacket(m.data(), m.size()), 1);
        EXPECT_EQ(m, original) << c.code;
        // One byte short of the full form must be refused with 0 and left untouched, not converted
        // in part.
        std::vector<uint8_t> shortMessage(original.begin(), original.end() - 1);
        const std::vector<uint8_t> before = shortMessage;
        EXPECT_EQ(CMBOCM::SwapBookPacket(shortMessage.data(), shortMessage.size()), 0);
        EXPECT_EQ(shortMessage, before);
    }
}

// Prices are whole numbers scaled by ten million: 835000000 reads 83.5000 at the precision of 4
// that BindMbo sets. Quantities are right-aligned in nine characters and totals in twelve, so the
// expected texts include the padding.
TEST_F(MarketByOrderTest, MarketByOrderBookShowsEachOrderWithItsTerms) {
    BindMbo();
    ASSERT_EQ(TakeMbo(Mbo7200(FutOrders())), 1);
    struct Row {
        G grid;
        int row;
        const char* trader;
        const char* terms;
        const char* qty;
        const char* fill;
        const char* price;
    } rows[] = {
        {G::kBuyBook, 0, "*    ", "", "      500", "        0", "83.5000"},
        {G::kBuyBook, 1, "", "AON", "      300", "        0", "83.4750"},
        {G::kBuyBook, 2, "", "MF", "      200", "       50", "83.4500"},  // both bits: "MF" wins
        {G::kBuyBook, 3, "", "", "", "", ""},
        {G::kSellBook, 0, "     ", "MF", "      400", "      100", "83.6000"},
        {G::kSellBook, 1, "", "", "      900", "        0", "83.6250"},
        {G::kSellBook, 4, "", "", "", "", ""},
    };
    for (const Row& r : rows) {
        // The two book grids mirror each other around the quantity in column 2. Buy runs trader,
        // terms, quantity, minimum fill, price; sell runs the other way, so that the prices meet
        // in the middle.
        const bool buy = r.grid == G::kBuyBook;
        EXPECT_EQ(MCell(r.grid, r.row, buy ? 0 : 4), r.trader) << buy << r.row;
        EXPECT_EQ(MCell(r.grid, r.row, buy ? 1 : 3), r.terms) << buy << r.row;
        EXPECT_EQ(MCell(r.grid, r.row, 2), r.qty) << buy << r.row;
        EXPECT_EQ(MCell(r.grid, r.row, buy ? 3 : 1), r.fill) << buy << r.row;
        EXPECT_EQ(MCell(r.grid, r.row, buy ? 4 : 0), r.price) << buy << r.row;
    }
    EXPECT_EQ(MCell(G::kHeader, 0, 0), "RL");
    EXPECT_EQ(MCell(G::kHeader, 0, 1), "FUTCUR");
    EXPECT_EQ(MCell(G::kHeader, 0, 3), "  ");  // series "XX"
    EXPECT_EQ(MCell(G::kHeader, 0, 4), "O");
    EXPECT_EQ(MCell(G::kHeader, 0, 5), "1500");
    EXPECT_EQ(MCell(G::kHeader, 0, 8), "83.5500");
    // The broadcast holds no percentage here, just the reference 74.3724: |74.3724 - 83.55| /
    // 74.3724 gives 12.34 %.
    EXPECT_EQ(MCell(G::kHeader, 0, 11), "12.34");
    EXPECT_EQ(MCell(G::kBuyTotal, 0, 0), "        1000");
    // The total grids are mirrored too: the amount is in column 0 on the buy side and in column 1
    // on the sell side.
    EXPECT_EQ(MCell(G::kSellTotal, 0, 1), "        1300");
    EXPECT_EQ(MCell(G::kBuyTotal, 0, 1), "Total Buy");
    // Not the auction book: its strip keeps its texts.
    EXPECT_EQ(MCell(G::kAuction, 0, 0), "");
    // The displayed book holds the decoded numbers behind the cells, so the minimum fill is the
    // plain 50 here and not the padded text.
    const BOOK_HALF half = mbo->GetDisplayedBook()[2].buy;
    EXPECT_EQ(half.min_fill_qty, 50);
    EXPECT_EQ(half.side, 1);
}

// One book broadcast of the derivatives market, as the host sends it, to
// both depth windows: both read the reference price at 58 and show the same
// percentage change; the book reply of the same book carries the percentage.
TEST_F(MarketByOrderTest, OneBroadcastShowsTheSamePercentageInBothDepthWindows) {
    Bind(window);
    BindMbo();
    OrderBook book = FutOrders();
    book.reference = 830000000;  // |83 - 83.55| / 83: 0.66 %
    // The second argument supplies the price levels the market by price window needs. Mbo7200 then
    // writes the orders over the same message, so one buffer serves both windows.
    const std::vector<uint8_t> m = Mbo7200(book, FutBook());
    ASSERT_EQ(Take(window, m), 1);
    ASSERT_EQ(TakeMbo(m), 1);
    EXPECT_EQ(Cell(CMBP::kHeader4, 0, 1), "0.66");
    EXPECT_EQ(MCell(G::kHeader, 0, 11), "0.66");
    // The reply is read differently at 58: 66 there is already the percentage in hundredths, and
    // no reference price takes part.
    book.percent = 66;
    ASSERT_EQ(TakeMbo(Mbo1011(book)), 1);
    EXPECT_EQ(MCell(G::kHeader, 0, 11), "0.66");
    // The capital market's broadcast carries the percentage itself.
    book.reference = 125;
    // Mbo7200 writes the reference field at 58, so 125 is sent there. With market 0 the window
    // reads it as hundredths of a percent and shows 1.25.
    ASSERT_EQ(TakeMbo(Mbo7200(book), 0), 1);
    EXPECT_EQ(MCell(G::kHeader, 0, 11), "1.25");
}

// MEntry gives the palette entry of a cell's background: 0 is unchanged, 1 worse, 2 better and 3 a
// price shown as ATO or ATA. The first message sets the prices that the second is compared with.
TEST_F(MarketByOrderTest, MarketByOrderBookColoursPricesByHowTheyMoved) {
    BindMbo();
    ASSERT_EQ(TakeMbo(Mbo7200(FutOrders())), 1);
    OrderBook next = FutOrders();
    next.buy[0].price = 835250000;   // a better bid
    next.sell[0].price = 836250000;  // a worse offer
    // The special prices -1 and 0 replace the number with a text and take entry 3, whatever the
    // earlier price was.
    next.buy[1].price = -1;          // at the open
    // The quantity of 900 stays, so a price of 0 still makes a row. An order with nothing but
    // zeros blanks its row instead.
    next.sell[1].price = 0;          // at the auction
    ASSERT_EQ(TakeMbo(Mbo7200(next)), 1);
    EXPECT_EQ(MEntry(G::kBuyBook, 0, 4), 2);
    // The offer rose from 83.6000 to 83.6250, yet it gets entry 1: for sell orders a higher price
    // is the worse one, the reverse of the buy side.
    EXPECT_EQ(MEntry(G::kSellBook, 0, 0), 1);
    EXPECT_EQ(MCell(G::kBuyBook, 1, 4), "ATO");
    EXPECT_EQ(MEntry(G::kBuyBook, 1, 4), 3);
    EXPECT_EQ(MCell(G::kSellBook, 1, 0), "ATA");
    EXPECT_EQ(MEntry(G::kSellBook, 1, 0), 3);
    // Each message is compared with the one shown before it, so repeating the same book clears the
    // colour of the better bid.
    ASSERT_EQ(TakeMbo(Mbo7200(next)), 1);
    EXPECT_EQ(MEntry(G::kBuyBook, 0, 4), 0);  // unchanged
}

TEST_F(MarketByOrderTest, MarketByOrderBookBlanksRowsOfAThinnerBook) {
    BindMbo();
    ASSERT_EQ(TakeMbo(Mbo7200(FutOrders())), 1);
    OrderBook thin = FutOrders();
    thin.buy[1] = thin.buy[2] = Order{};
    // Row 0 of the sell grid had text in each column, so it must be cleared even when the whole
    // side is empty.
    thin.sell[0] = thin.sell[1] = Order{};  // no sell order at all
    ASSERT_EQ(TakeMbo(Mbo7200(thin)), 1);
    EXPECT_EQ(MCell(G::kBuyBook, 0, 2), "      500");
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(MCell(G::kBuyBook, 1, c), "") << c;
        EXPECT_EQ(MCell(G::kSellBook, 0, c), "") << c;
    }
}

TEST_F(MarketByOrderTest, MarketByOrderBookTakesTheOpenersLocalReplyUnconvertedThenTheHostsConverted) {
    // The last argument, 0, tells the window that the next message comes from the local store and
    // must not be converted as a whole.
    BindMbo(1, 0, 0);
    // The opener's 1011: market data in the PC's order, the entries as stored (the host's).
    std::vector<uint8_t> local = Mbo1011(FutOrders());
    for (size_t at : {44, 74, 76, 78}) std::swap(local[at], local[at + 1]);
    // Together with the loops beside it this turns the fields outside the order entries. The ten
    // entries of 18 bytes from 96 up to 276 stay big-endian, as the local reply has them.
    for (size_t at : {40, 48, 52, 58, 62, 66, 70, 80, 84, 88, 92, 294, 298}) {
        std::swap(local[at], local[at + 3]);
        std::swap(local[at + 1], local[at + 2]);
    }
    for (size_t at : {276, 284})
        for (size_t i = 0; i < 4; ++i) std::swap(local[at + i], local[at + 7 - i]);
    ASSERT_EQ(TakeMbo(local), 1);
    // Taking the local reply sets the flag to 1, so that later messages are converted in full.
    EXPECT_EQ(mbo->GetByteOrderFlag(), 1);
    EXPECT_EQ(MCell(G::kHeader, 0, 5), "1500");
    EXPECT_EQ(MCell(G::kBuyBook, 0, 4), "83.5000");
    EXPECT_EQ(MCell(G::kBuyTotal, 0, 0), "        1000");
    OrderBook later = FutOrders();
    // The changed traded quantity shows that the grid holds the second message and not what the
    // first one left.
    later.traded = 1600;
    ASSERT_EQ(TakeMbo(Mbo1011(later)), 1);
    EXPECT_EQ(MCell(G::kHeader, 0, 5), "1600");
    EXPECT_EQ(MCell(G::kBuyBook, 0, 4), "83.5000");
}

TEST_F(MarketByOrderTest, MarketByOrderBookDropsOtherBindingsHiddenWindowsShortMessagesAndErrors) {
    BindMbo();
    OrderBook other = FutOrders();
    other.token = kOther;
    EXPECT_EQ(TakeMbo(Mbo7200(other)), 0);
    // Each variant starts again from FutOrders, so a single field differs from the binding and
    // each part of the check is tested alone.
    other = FutOrders();
    other.book = 2;
    EXPECT_EQ(TakeMbo(Mbo7200(other)), 0);
    other = FutOrders();
    other.auction = 3;
    EXPECT_EQ(TakeMbo(Mbo7200(other)), 0);
    std::vector<uint8_t> shortReply = Mbo1011(FutOrders());
    shortReply.resize(300);
    EXPECT_EQ(TakeMbo(shortReply), 0);
    // The grid is still empty, so none of the refused messages left a trace in it.
    EXPECT_EQ(MCell(G::kBuyBook, 0, 2), "");
    std::vector<uint8_t> error = Mbo1011(FutOrders(), 16);
    const char text[] = "Security is suspended. Code 7";
    // The error text lies over the book's fields from 54 on. The error code in the header must
    // therefore be looked at before the body is read as a book.
    std::memcpy(error.data() + 54, text, sizeof text);
    EXPECT_EQ(TakeMbo(error), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("Security is suspended."), std::string::npos);
    // The binding still matches here; being hidden is what makes the window refuse the book.
    mbo->ShowWindow(SW_HIDE);
    EXPECT_EQ(TakeMbo(Mbo7200(FutOrders())), 0);
}

TEST_F(MarketByOrderTest, MarketByOrderBookOfAnAuctionFillsItsStrip) {
    BindMbo(7, 12);
    OrderBook a = FutOrders();
    a.book = 7;
    a.auction = 12;
    a.auctionStatus = 3;
    a.initiatorSide = 2;
    // A price of 0 from the initiator is shown as ATA with entry 3, by the same rule as in the
    // book rows.
    a.initiatorPrice = 0;
    a.initiatorQty = 250;
    a.auctionPrice = 835100000;
    a.auctionQty = 125;
    ASSERT_EQ(TakeMbo(Mbo7200(a)), 1);
    EXPECT_EQ(MCell(G::kHeader, 0, 0), "AU");
    EXPECT_EQ(MCell(G::kAuction, 0, 0), "12");
    EXPECT_EQ(MCell(G::kAuction, 0, 1), "C");
    EXPECT_EQ(MEntry(G::kAuction, 0, 1), 3);
    EXPECT_EQ(MCell(G::kAuction, 0, 2), "SELL");
    EXPECT_EQ(MCell(G::kAuction, 0, 3), "ATA");
    EXPECT_EQ(MEntry(G::kAuction, 0, 3), 3);
    EXPECT_EQ(MCell(G::kAuction, 0, 4), "250");
    EXPECT_EQ(MCell(G::kAuction, 0, 5), "83.5100");
    // 83.5200 is the average price that FutOrders sets, 835200000.
    EXPECT_EQ(MCell(G::kAuction, 0, 6), "83.5200");
    EXPECT_EQ(MCell(G::kAuction, 0, 7), "125");
    EXPECT_FALSE(mbo->GetTips(G::kAuction)[0].empty());

    // 6581: another auction changes nothing; this one sets the letter.
    std::vector<uint8_t> status(75, 0);
    PutHeader(status, TC_BCAST_AUCTION_STATUS);
    // The message names its auction at 72 as a big-endian 16-bit number and has the status letter
    // at 74. The window is bound to 12, so 13 is refused.
    wire::PutBe16(status.data() + 72, 13);
    status[74] = 'F';
    EXPECT_EQ(TakeMbo(status), 0);
    wire::PutBe16(status.data() + 72, 12);
    EXPECT_EQ(TakeMbo(status), 1);
    EXPECT_EQ(MCell(G::kAuction, 0, 1), "F");
}

TEST_F(MarketByOrderTest, MarketByOrderStatusMessagesReadEachMarketsForm) {
    struct Case {
        int market;
        int16_t code;
        int16_t book;
        int16_t status;
        char letter;
    } cases[] = {
        {1, TC_MARKET_OPEN_MSG, 1, 0, 'O'}, {0, TC_MARKET_OPEN_MSG, 1, 0, 'O'},
        {1, TC_MARKET_OPEN_MSG, 5, 0, ' '},  // odd lot: the market open is not its own
        {1, TC_CONTRACT_UPDATE, 1, 3, 'S'}, {0, TC_CONTRACT_UPDATE_2, 1, 4, 'E'},
        {1, TC_CONTRACT_UPDATE, 5, 1, 'P'},
    };
    for (const Case& c : cases) {
        // A bound window ignores a new binding, so each case first lets go of the last one. The
        // window is then shown again, as a hidden one takes no messages.
        mbo->OnEscape();
        mbo->GetFrame()->ShowWindow(SW_SHOW);
        mbo->ShowWindow(SW_SHOW);
        BindMbo(c.book);
        OrderBook b = FutOrders();
        b.book = c.book;
        ASSERT_EQ(TakeMbo(Mbo7200(b)), 1);
        const char before = mbo->GetStatusLetter();
        std::vector<uint8_t> m(c.code == TC_MARKET_OPEN_MSG ? 56 : 122, 0);
        PutHeader(m, c.code);
        const bool fo = c.market == 1;
        if (c.code == TC_MARKET_OPEN_MSG) {
            // The derivatives form has a 32-bit token and the capital market's a 16-bit one at the
            // same offset. The market argument decides how it is read.
            if (fo) wire::PutBe32(m.data() + 52, uint32_t(kFut));
            else wire::PutBe16(m.data() + 52, uint16_t(kFut));
        } else {
            if (fo) wire::PutBe32(m.data() + 40, uint32_t(kFut));
            else wire::PutBe16(m.data() + 40, uint16_t(kFut));
            // The update has one four-byte slot for each security status, starting at 106 or 84 by
            // market. Index 1, for example, lies at 110 or 88.
            const size_t at = (fo ? 106 : 84) + 4 * static_cast<size_t>(SecurityStatusIndex(c.book));
            wire::PutBe16(m.data() + at, uint16_t(c.status));
        }
        mbo->TakeHostData(m.data(), m.size(), c.market);
        // A blank letter in the case means that the status must stay as it was after the book
        // message.
        EXPECT_EQ(mbo->GetStatusLetter(), c.letter == ' ' ? before : c.letter) << c.market << " " << c.code;
        // Another token changes nothing.
        std::vector<uint8_t> other(m.size(), 0);
        PutHeader(other, c.code);
        wire::PutBe32(other.data() + (c.code == TC_MARKET_OPEN_MSG ? 52 : 40), uint32_t(kOther));
        EXPECT_EQ(mbo->TakeHostData(other.data(), other.size(), 1), 0);
    }
}

}  // namespace
