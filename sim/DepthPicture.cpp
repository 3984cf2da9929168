/*
 * Reduces a contract's resting orders to the fixed picture that depth messages carry, and writes
 * that picture into message bytes. LevelsOf groups orders by price, PictureOf cuts the result to
 * five per side and adds single orders and totals, and PutLevels and PutEntries lay the picture
 * out. Unused slots keep their zeros and are written too, so the blocks have a constant size.
 */
#include "sim/DepthPicture.h"

#include "sim/MarketFeed.h"
#include "sim/OrderBook.h"

namespace hostsim {

namespace {
// What an order shows of itself: the disclosed remainder where it discloses
// part, else all that remains.
int32_t Visible(const BookOrder& o) { return o.disclosed > 0 ? o.disclosedRemaining : o.remaining; }
}  // namespace

std::vector<DepthLevel> LevelsOf(const OrderBook& book, int32_t token, int16_t side, const Quote* quote) {
    std::vector<DepthLevel> levels;
    for (const BookOrder* o : book.Side(token, side)) {
        // Only neighbours are compared, so this relies on Side returning orders sorted by price.
        // Visible quantities 100 and 50 at 500, then 70 at 495, give the levels 150 at 500 with 2
        // orders and 70 at 495 with 1.
        if (!levels.empty() && levels.back().price == o->price) {
            levels.back().quantity += Visible(*o);
            ++levels.back().orders;
        } else {
            levels.push_back(DepthLevel{Visible(*o), o->price, 1});
        }
    }
    if (levels.empty() && quote) {
        int32_t qty = side == 1 ? quote->bidQty : quote->askQty;
        int32_t price = side == 1 ? quote->bid : quote->ask;
        // A quote lacking a quantity or a price adds no level, and the side stays empty.
        if (qty > 0 && price > 0) levels.push_back(DepthLevel{qty, price, 1});
    }
    return levels;
}

DepthPicture PictureOf(const OrderBook& book, int32_t token, const Quote* quote) {
    DepthPicture d;
    d.update = book.Changes(token);
    for (int s = 0; s < 2; ++s) {
        const int16_t side = int16_t(s + 1);
        std::vector<DepthLevel> levels = LevelsOf(book, token, side, quote);
        for (size_t k = 0; k < levels.size() && k < size_t(DepthPicture::kDepth); ++k) d.levels[s][k] = levels[k];
        auto orders = book.Side(token, side);
        for (size_t k = 0; k < orders.size(); ++k) {
            const BookOrder& o = *orders[k];
            // The total counts undisclosed quantity as well, and orders beyond the fifth, which is
            // why the loop continues instead of stopping there.
            d.total[s] += o.remaining;
            if (k >= size_t(DepthPicture::kDepth)) continue;
            DepthEntry& e = d.entries[s][k];
            e.trader = o.user;
            e.quantity = Visible(o);
            e.price = o.price;
            if (o.AllOrNone()) e.terms |= kTermsAllOrNone;
            if (o.minFill > 0) {
                e.terms |= kTermsMinimumFill;
                e.minFill = o.minFill;
            }
        }
        // Levels without orders can only come from the quote, so its single level also supplies
        // the entry and the total.
        if (orders.empty() && !levels.empty()) {
            d.entries[s][0] = DepthEntry{0, levels[0].quantity, levels[0].price, 0, 0};
            d.total[s] = levels[0].quantity;
        }
    }
    return d;
}

void PutLevels(Bytes& m, size_t at, size_t stride, const DepthPicture& d) {
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < DepthPicture::kDepth; ++k) {
            // Sells follow the five buys: with at = 74 and stride 10 the third sell level is at 74
            // + 10 * 7 = 144.
            size_t e = at + stride * size_t(s * DepthPicture::kDepth + k);
            const DepthLevel& l = d.levels[s][k];
            PutI32(m, e, l.quantity);
            PutI32(m, e + 4, l.price);
            PutI16(m, e + 8, l.orders);
        }
}

void PutEntries(Bytes& m, size_t at, const DepthPicture& d) {
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < DepthPicture::kDepth; ++k) {
            size_t e = at + kEntrySize * size_t(s * DepthPicture::kDepth + k);
            const DepthEntry& o = d.entries[s][k];
            PutI32(m, e, o.trader);
            PutI32(m, e + 4, o.quantity);
            PutI32(m, e + 8, o.price);
            m[e + 12] = o.terms;
            m[e + 13] = 0;
            PutI32(m, e + 14, o.minFill);
        }
}

}  // namespace hostsim
