/*
 * Answers a status request for one order with the order's own fields and a page of its fills. The
 * order is looked up by number and checked against what the viewer may see; its uncancelled fills
 * are then sorted by time and number, and the direction picks a window of that list. Nothing is
 * kept between requests, so each page is worked out afresh from the key the request quotes.
 */
#include "sim/OrderStatusInquiry.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/Messages.h"
#include "sim/OrderRequests.h"

namespace hostsim {

namespace {

constexpr uint16_t kTcOrderStatusReply = 1031;
// Order terms at 68, first byte.
constexpr uint8_t kTermsAllOrNone = 0x01, kTermsIoc = 0x02, kTermsGtc = 0x04, kTermsDay = 0x08,
                  kTermsMarketIfTouched = 0x10;

using TradeKey = std::pair<uint32_t, int32_t>;  // time, fill number

double F64At(const Bytes& m, size_t at) {
    uint64_t u = GetU64(m, at);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// Carries over just the five terms the reply has bits for: a flags word of 0x0048, market and day,
// gives 0x08.
uint8_t TermsOf(uint16_t flags) {
    uint8_t t = 0;
    if (flags & kFlagAllOrNone) t |= kTermsAllOrNone;
    if (flags & kFlagIoc) t |= kTermsIoc;
    if (flags & kFlagGtc) t |= kTermsGtc;
    if (flags & kFlagDay) t |= kTermsDay;
    if (flags & kFlagMarketIfTouched) t |= kTermsMarketIfTouched;
    return t;
}

}  // namespace

bool OrderStatusRequestValid(const Bytes& r) {
    const uint8_t d = r[68];
    return d && std::string_view(" DUEH").find(char(d)) != std::string_view::npos;
}

OrderStatusAnswer BuildOrderStatus(const OrderBook& book, const InquiryViewer& v, const Bytes& r, uint32_t t) {
    OrderStatusAnswer a;
    const BookOrder* o = book.Find(F64At(r, 50));
    if (!o || !MaySee(v, o->user, o->member, o->record.branch)) return a;

    std::vector<const FillSide*> fills;
    // The list points into the book's own fills, so the book must not change before the rows are
    // written.
    for (const FillSide& f : book.Fills())
        if (f.order == o->number && f.state != FillState::Cancelled) fills.push_back(&f);
    auto key = [](const FillSide* f) { return TradeKey{f->time, f->number}; };
    std::sort(fills.begin(), fills.end(), [&](const FillSide* x, const FillSide* y) { return key(x) < key(y); });

    const uint8_t direction = r[68];
    // Time goes first, though the number comes first in the request, because the pair must compare
    // in the order the fills are sorted by.
    const TradeKey quoted{GetU32(r, 62), GetI32(r, 58)};
    const size_t n = fills.size(), page = kOrderStatusMaxTrades;
    size_t from = 0, to = std::min(n, page);
    if (direction == 'E') {
        from = n > page ? n - page : 0;
        to = n;
    } else if (direction == 'D') {
        // The search lands just past the quoted key even if that fill has since been cancelled.
        // With 40 fills and the key at index 28, from is 29 and the page holds the last 11.
        from = size_t(std::upper_bound(fills.begin(), fills.end(), quoted,
                                       [&](const TradeKey& k, const FillSide* f) { return k < key(f); }) -
                      fills.begin());
        to = std::min(n, from + page);
    } else if (direction == 'U') {
        to = size_t(std::lower_bound(fills.begin(), fills.end(), quoted,
                                     [&](const FillSide* f, const TradeKey& k) { return key(f) < k; }) -
                    fills.begin());
        from = to > page ? to - page : 0;
    }
    // No branch leaves to below from, so the unsigned difference cannot wrap. It may be 0, and the
    // order's fields still go out.
    a.trades = to - from;

    Bytes& m = a.message = NewMessage(kTcOrderStatusReply, kOrderStatusFirstTrade + kOrderStatusTradeSize * a.trades, t);
    // The sign applies to the order's price and trigger; fill prices in the rows below go out as
    // the book holds them.
    const int32_t sign = o->side == 1 ? -1 : 1;
    PutI16(m, 42, o->book);
    PutI32(m, 44, o->token);
    PutI32(m, 48, sign * o->price);
    PutI32(m, 52, sign * o->trigger);
    PutI32(m, 56, o->minFill);
    PutI32(m, 60, o->record.goodTill);
    PutI32(m, 64, o->traded);
    m[68] = TermsOf(o->flags);
    PutF64(m, 70, o->number);
    m[78] = uint8_t('0' + o->side);
    m[79] = o->record.openClose ? o->record.openClose : ' ';
    PutText(m, 80, 10, o->record.account);
    PutI32(m, 90, o->disclosed);
    PutI32(m, 94, o->quantity);
    PutI32(m, 98, o->Live() ? o->remaining : 0);
    PutI16(m, 102, o->record.proClient);
    PutText(m, 104, 12, o->record.participant);
    PutI16(m, 118, int16_t(a.trades));
    for (size_t i = 0; i < a.trades; ++i) {
        const FillSide& f = *fills[from + i];
        const size_t at = kOrderStatusFirstTrade + kOrderStatusTradeSize * i;
        PutI32(m, at, f.number);
        PutI32(m, at + 4, f.quantityNow);
        PutI32(m, at + 8, f.price);
        PutI32(m, at + 12, f.number);
        PutU32(m, at + 16, f.time);
        PutU32(m, at + 20, f.time);
    }
    return a;
}

}  // namespace hostsim
