/*
 * Answers a request for the outstanding orders in one contract with a page of buys and a page of
 * sells. Orders that pass the request's filters and the viewer's rights are split by side, sorted,
 * and cut to a page by the direction. One key of held price, time and order number does the
 * sorting and locates the boundary rows the request quotes, and its parts are written into each
 * row. A change to the key must therefore cover all three uses together.
 */
#include "sim/OutstandingOrders.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>
#include <vector>

#include "sim/Messages.h"

namespace hostsim {

namespace {

constexpr uint16_t kTcOutstandingReply = 1041;

// The order's place in its side's book order, as the terminal's index sorts
// it: the price as held (buys negated, so the best comes first), the time
// stamp, the order number.
using RowKey = std::tuple<int32_t, uint32_t, double>;

// A stop order is ranked by its trigger instead of its price. With buys at 105 and 100 the held
// values are -105 and -100, so an ascending sort puts 105 first.
int32_t HeldPrice(const BookOrder& o) {
    const int32_t p = o.StopOrder() ? o.trigger : o.price;
    return o.side == 1 ? -p : p;
}
RowKey KeyOf(const BookOrder& o) { return {HeldPrice(o), o.lastTime, o.number}; }

double F64At(const Bytes& m, size_t at) {
    uint64_t u = GetU64(m, at);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

struct Filter {
    int32_t token = 0;
    uint8_t book = '0', position = '0';
    int16_t branch = 0, auction = 0;
    int32_t dealer = 0;
    std::string account;
};

// A zero branch, dealer or auction and a '0' for book or position leave that test out; the tests
// that remain must all hold.
bool Passes(const BookOrder& o, const Filter& f, const InquiryViewer& v) {
    if (!o.Live() || o.legs || o.token != f.token) return false;
    if (!MaySee(v, o.user, o.member, o.record.branch)) return false;
    if (f.book >= '1' && f.book <= '9' && o.book != f.book - '0') return false;
    const uint8_t oc = o.record.openClose;
    if ((f.position == '1' && oc != 'O') || (f.position == '2' && oc != 'C')) return false;
    if (f.branch && o.record.branch != f.branch) return false;
    if (f.dealer && o.user != f.dealer) return false;
    // For orders in book 7 the auction number is compared with the goodTill field.
    if (f.auction && (o.book != 7 || o.record.goodTill != f.auction)) return false;
    // Passes every account but the one equal to the viewer's member code.
    if (f.account == "ALL CLIENT") return o.record.account != v.member;
    return f.account.empty() || f.account == "ALL" || o.record.account == f.account;
}

void PutRow(Bytes& m, size_t at, const BookOrder& o) {
    PutI32(m, at, o.user);
    m[at + 6] = uint8_t('0' + o.book % 10);
    m[at + 7] = o.record.openClose ? o.record.openClose : ' ';
    PutText(m, at + 9, 10, o.record.account);
    // This value, the time and the number below are the parts of KeyOf, so a row quoted back as a
    // boundary compares correctly with the sorted list.
    PutI32(m, at + 20, HeldPrice(o));
    PutI16(m, at + 24, o.record.proClient);
    PutU32(m, at + 26, o.lastTime);
    PutF64(m, at + 30, o.number);
    PutI32(m, at + 38, o.remaining);
}

// Up to four rows of one side by the direction, from the side's boundary
// row (number 0: the terminal has none, and the side stays empty).
std::vector<const BookOrder*> PageOf(const std::vector<const BookOrder*>& side, uint8_t direction, const RowKey& bound) {
    // The side must already be sorted by KeyOf, as both searches below are binary.
    std::vector<const BookOrder*> out;
    const size_t n = side.size(), page = kOutstandingPage;
    size_t from = 0, to = std::min(n, page);
    if (direction == 'E') {
        from = n > page ? n - page : 0;
        to = n;
    } else if (direction == 'D' || direction == 'U') {
        if (std::get<2>(bound) == 0) return out;
        // The boundary row need not be in the book any more: the search finds where its key would
        // stand. With four rows to a page and the boundary at index 3, 'D' starts at index 4.
        auto after = std::upper_bound(side.begin(), side.end(), bound,
                                      [](const RowKey& k, const BookOrder* o) { return k < KeyOf(*o); });
        if (direction == 'D') {
            from = size_t(after - side.begin());
            to = std::min(n, from + page);
        } else {
            auto before = std::lower_bound(side.begin(), side.end(), bound,
                                           [](const BookOrder* o, const RowKey& k) { return KeyOf(*o) < k; });
            // Ends just before the boundary row: at index 6 the page is rows 2 to 5, and at index
            // 2 it is only rows 0 and 1.
            to = size_t(before - side.begin());
            from = to > page ? to - page : 0;
        }
    }
    for (size_t i = from; i < to; ++i) out.push_back(side[i]);
    return out;
}

}  // namespace

bool OutstandingRequestValid(const Bytes& r) {
    const uint8_t direction = r[122], book = r[46], position = r[50];
    return std::string_view(" DUEH").find(char(direction)) != std::string_view::npos && direction &&
           book >= '0' && book <= '9' && position >= '0' && position <= '2';
}

OutstandingPage BuildOutstandingPage(const OrderBook& book, const MasterData& md, const InquiryViewer& v,
                                     const Bytes& r, uint32_t t) {
    Filter f;
    f.token = GetI32(r, 42);
    f.book = r[46];
    f.position = r[50];
    f.branch = GetI16(r, 56);
    f.dealer = GetI32(r, 58);
    f.account = GetText(r, 62, 10);
    f.auction = GetI16(r, 84);
    const uint8_t direction = r[122];
    // Buys come first and sells second, matching the side - 1 index used for the lists and totals.
    const RowKey bounds[2] = {{GetI32(r, 86), GetU32(r, 98), F64At(r, 106)},
                              {GetI32(r, 90), GetU32(r, 102), F64At(r, 114)}};

    std::vector<const BookOrder*> sides[2];
    double totals[2] = {0, 0};
    for (const BookOrder& o : book.Orders()) {
        // The side is tested first because it becomes an array index below.
        if ((o.side != 1 && o.side != 2) || !Passes(o, f, v)) continue;
        sides[o.side - 1].push_back(&o);
        // Added up before paging, so the totals cover all orders that pass the filter and not just
        // the rows sent.
        totals[o.side - 1] += o.remaining;
    }
    OutstandingPage p;
    p.message = NewMessage(kTcOutstandingReply, kOutstandingReplySize, t);
    Bytes& m = p.message;
    // For an unknown token the instrument id and the four status words are left as NewMessage set
    // them.
    if (const Contract* contract = md.FindContract(f.token)) {
        for (const Instrument& i : md.instruments)
            if (i.name == contract->instrument) PutI32(m, 40, i.id);
        for (int i = 0; i < 4; ++i) PutI16(m, 48 + 2 * i, contract->status[i]);
    }
    int* counts[2] = {&p.buys, &p.sells};
    const size_t slots[2] = {kOutstandingBuyRows, kOutstandingSellRows};
    for (int s = 0; s < 2; ++s) {
        std::sort(sides[s].begin(), sides[s].end(),
                  [](const BookOrder* a, const BookOrder* b) { return KeyOf(*a) < KeyOf(*b); });
        std::vector<const BookOrder*> rows = PageOf(sides[s], direction, bounds[s]);
        *counts[s] = int(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) PutRow(m, slots[s] + kOutstandingRowSize * i, *rows[i]);
        PutF64(m, 392 + 8 * size_t(s), totals[s]);
    }
    PutI16(m, 44, int16_t(p.buys));
    PutI16(m, 46, int16_t(p.sells));
    return p;
}

}  // namespace hostsim
