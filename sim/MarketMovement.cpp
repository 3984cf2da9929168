/*
 * Turns one contract's orders and fills of the day into a movement of fixed intervals and encodes
 * it as a chain of reply messages. MovementOf puts the day's summary first and the intervals after
 * it; BuildMovementReplies keeps that order while splitting the entries into messages.
 */
#include "sim/MarketMovement.h"

#include <algorithm>

#include "sim/Messages.h"

namespace hostsim {

namespace {
constexpr uint16_t kTcMovementReply = 1101;
constexpr uint32_t kDay = 86400;
}

Movement MovementOf(const OrderBook& book, const Quote& q, int32_t token, uint32_t now, int openSeconds, int minutes) {
    Movement mv;
    // Days are cut at multiples of 86400 seconds, so openSeconds counts from that midnight and has
    // to use the same clock as now.
    const uint32_t day = now - now % kDay;
    const uint32_t length = uint32_t(minutes) * 60;
    mv.start = day + uint32_t(openSeconds);
    mv.minutes = int16_t(minutes);
    mv.open = q.open;
    mv.last = q.last;
    mv.oiOpen = mv.oiHigh = mv.oiLow = q.oi;
    // Needs minutes above 0, as length is the divisor. The test against the start keeps the
    // unsigned subtraction from wrapping. With 15 minutes and now 2700 seconds after the open the
    // result is 3, so four intervals are made, 0 to 3.
    auto intervalOf = [&](uint32_t t) { return t < mv.start ? 0 : int((t - mv.start) / length); };
    std::vector<MovementEntry> intervals(size_t(intervalOf(now)) + 1);
    for (size_t n = 0; n < intervals.size(); ++n) {
        intervals[n].number = int16_t(n);
        intervals[n].oi = q.oi;
    }
    auto slot = [&](uint32_t t) -> MovementEntry* {
        // The vector is sized for now, so refusing later times also keeps the index in range.
        if (t < day || t > now) return nullptr;
        return &intervals[size_t(intervalOf(t))];
    };
    for (const BookOrder& o : book.Orders()) {
        if (o.token != token || o.book == 7 || o.legs) continue;
        if (MovementEntry* e = slot(o.entryTime)) (o.side == 1 ? e->buy : e->sell) += o.quantity;
    }
    for (const FillSide& f : book.Fills()) {
        // Counting side 1 alone keeps a trade from being added once for each of its sides.
        if (f.token != token || f.side != 1 || f.state == FillState::Cancelled) continue;
        MovementEntry* e = slot(f.time);
        if (!e) continue;
        e->traded += f.quantityNow;
        e->high = std::max(e->high, f.price);
        e->low = e->low == 0 ? f.price : std::min(e->low, f.price);
        // Fills are taken in the order Fills() gives them, and the last one seen sets the
        // interval's last price.
        e->last = f.price;
    }
    MovementEntry summary;
    summary.kind = 0;
    for (const MovementEntry& e : intervals) {
        summary.buy += e.buy;
        summary.sell += e.sell;
        summary.traded += e.traded;
    }
    // The feed's own moves change the quote without adding a fill, so the summary's high and low
    // can lie outside those of every interval.
    summary.high = q.high;
    summary.low = q.low;
    summary.last = q.last;
    summary.oi = q.oi;
    mv.entries.push_back(summary);
    mv.entries.insert(mv.entries.end(), intervals.begin(), intervals.end());
    return mv;
}

std::vector<Bytes> BuildMovementReplies(const Movement& mv, uint32_t t) {
    std::vector<Bytes> out;
    size_t i = 0;
    // The body runs once even without entries, giving a single message with a count of 0. Eight
    // entries give messages of 7 and 1; fourteen give 7, 7 and an empty one.
    do {
        const size_t n = std::min(mv.entries.size() - i, size_t(kMovementEntriesPerMessage));
        Bytes m = NewMessage(kTcMovementReply, kMovementFirstEntry + n * kMovementEntrySize, t);
        PutI16(m, 48, int16_t(n));
        PutU32(m, 50, mv.start);
        PutI16(m, 54, mv.minutes);
        PutI32(m, 56, mv.open);
        PutI32(m, 60, mv.last);
        PutI32(m, 64, mv.oiOpen);
        PutI32(m, 68, mv.oiHigh);
        PutI32(m, 72, mv.oiLow);
        for (size_t k = 0; k < n; ++k) {
            const MovementEntry& e = mv.entries[i + k];
            const size_t at = kMovementFirstEntry + k * kMovementEntrySize;
            PutI16(m, at + 6, e.kind);
            PutI16(m, at + 8, e.number);
            PutF64(m, at + 10, double(e.buy));
            PutF64(m, at + 18, double(e.sell));
            PutF64(m, at + 26, double(e.traded));
            PutI32(m, at + 34, e.high);
            PutI32(m, at + 38, e.low);
            PutI32(m, at + 42, e.last);
            PutI32(m, at + 46, e.oi);
            PutI32(m, at + 50, e.oiChange);
        }
        out.push_back(std::move(m));
        i += n;
        // A full last message leaves the terminal waiting: an empty one ends the reply.
        if (i == mv.entries.size() && n == size_t(kMovementEntriesPerMessage)) {
            Bytes end = NewMessage(kTcMovementReply, kMovementFirstEntry, t);
            PutU32(end, 50, mv.start);
            PutI16(end, 54, mv.minutes);
            PutI32(end, 56, mv.open);
            PutI32(end, 60, mv.last);
            out.push_back(std::move(end));
        }
    } while (i < mv.entries.size());
    return out;
}

}  // namespace hostsim
