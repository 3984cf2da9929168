/*
 * Computes the state of each auction from the order book and cuts the result into reply pages.
 * AuctionFiguresOf runs first and returns its figures in ascending auction number, the order of
 * the map it reads. BuildAuctionPage depends on that order, since it finds its place by the first
 * number past a reference. The request itself carries the position, so no state is held between
 * pages.
 */
#include "sim/AuctionInquiry.h"

#include <algorithm>

#include "sim/Messages.h"

namespace hostsim {

namespace {
constexpr uint16_t kTcAuctionInquiryReply = 1091;
}

char AuctionStatusLetter(int16_t status) {
    // Indexed by the status itself; slot 0 is a filler, and statuses 1 and 2 share a letter.
    static const char kLetters[] = {0, 'P', 'P', 'C', 'S', 'M', 'F', 'X'};
    return status >= 1 && status <= 7 ? kLetters[status] : 0;
}

std::vector<AuctionFigures> AuctionFiguresOf(const std::map<int16_t, OrderDesk::Auction>& auctions,
                                             const OrderBook& book) {
    std::vector<AuctionFigures> out;
    for (const auto& [number, a] : auctions) {
        AuctionFigures f;
        f.number = number;
        f.status = a.status;
        f.side = a.side;
        f.settlement = a.settlement;
        f.token = a.token;
        for (const BookOrder& o : book.Orders()) {
            // An order of book 7 carries its auction's number in `goodTill`, so that field is
            // compared as a number here, together with the token.
            if (o.book != 7 || !o.Live() || o.token != a.token || o.record.goodTill != number) continue;
            if (o.side == 1) {
                f.totalBuy += o.remaining;
                f.bestBuy = std::max(f.bestBuy, o.price);
            } else {
                f.totalSell += o.remaining;
                // Zero stands for no sell order yet; a plain minimum would stay at 0.
                f.bestSell = f.bestSell == 0 ? o.price : std::min(f.bestSell, o.price);
            }
        }
        // Both sides must have a price, or an absent one would look like a match at 0. Buys of 100
        // at 50 against sells of 60 at 48 give 60 at 48; without a match price and quantity stay
        // 0.
        if (f.bestBuy > 0 && f.bestSell > 0 && f.bestBuy >= f.bestSell) {
            f.quantity = std::min(f.totalBuy, f.totalSell);
            f.price = f.bestSell;
        }
        out.push_back(f);
    }
    return out;
}

Bytes BuildAuctionPage(const std::vector<AuctionFigures>& all, const Bytes& r, uint32_t t) {
    const int32_t token = GetI32(r, 56);
    const int16_t number = GetI16(r, 52);
    const uint8_t direction = r[54];
    std::vector<const AuctionFigures*> list;
    for (const AuctionFigures& f : all)
        if (!token || f.token == token) list.push_back(&f);
    // The first page, which 'H' and an unqualified first request keep.
    size_t from = 0, to = std::min(list.size(), size_t(kAuctionPage));
    auto after = [&] {  // the first auction numbered above the reference
        return size_t(std::find_if(list.begin(), list.end(), [&](const AuctionFigures* f) { return f->number > number; }) -
                      list.begin());
    };
    auto before = [&] {  // the first auction numbered at or above it
        return size_t(std::find_if(list.begin(), list.end(), [&](const AuctionFigures* f) { return f->number >= number; }) -
                      list.begin());
    };
    switch (direction) {
        case 'D':
            // With auctions 1 to 12, reference 5 and 'D' give 6 to 10. A reference past the end
            // gives an empty page.
            from = after();
            to = std::min(list.size(), from + kAuctionPage);
            break;
        case 'U':
            to = before();
            // The test keeps the unsigned subtraction from wrapping. Near the start the page is
            // short: 'U' from 4 gives 1 to 3.
            from = to > size_t(kAuctionPage) ? to - kAuctionPage : 0;
            break;
        case 'E':
            to = list.size();
            from = to > size_t(kAuctionPage) ? to - kAuctionPage : 0;
            break;
        case 'H': break;
        default:
            // A first request naming a contract and an auction asks for that one.
            if (token && number) {
                from = before();
                // The search stops at the next higher number when the auction is absent, so
                // equality is checked; a miss sends an empty page.
                to = from < list.size() && list[from]->number == number ? from + 1 : from;
            }
            break;
    }
    // The length follows the records carried: 42 bytes for none, 222 for a full page.
    Bytes m = NewMessage(kTcAuctionInquiryReply, kAuctionFirstRecord + (to - from) * kAuctionRecordSize, t);
    PutI16(m, 40, int16_t(to - from));
    size_t at = kAuctionFirstRecord;
    for (size_t i = from; i < to; ++i, at += kAuctionRecordSize) {
        const AuctionFigures& f = *list[i];
        PutI32(m, at, f.token);
        PutI16(m, at + 4, f.number);
        PutI16(m, at + 6, f.status);
        PutI16(m, at + 8, f.side);
        PutI32(m, at + 10, f.totalBuy);
        PutI32(m, at + 14, f.bestBuy);
        PutI32(m, at + 18, f.totalSell);
        PutI32(m, at + 22, f.bestSell);
        PutI32(m, at + 26, f.price);
        PutI32(m, at + 30, f.quantity);
        PutI16(m, at + 34, f.settlement);
    }
    return m;
}

}  // namespace hostsim
