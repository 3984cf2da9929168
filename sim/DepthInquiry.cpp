/*
 * Turns a depth inquiry into either a finished reply or an error code with its text.
 * AnswerDepthInquiry checks the contract and the book type, then hands the three plain inquiries
 * to the Build functions and works the aggregate ones out itself from the price levels. The Build
 * functions write fixed offsets into a message of fixed size, two of them sharing PutMarketData
 * for the common front part. Nothing is stored between calls; all figures come from the feed at
 * that moment.
 */
#include "sim/DepthInquiry.h"

#include <cstdlib>
#include <cstring>

#include "sim/Aggregates.h"
#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/OrderRequests.h"

namespace hostsim {

namespace {

enum : uint16_t {
    kTcMarketInquiry = 1000,
    kTcMarketByOrderInquiry = 1010,
    kTcMarketByPriceInquiry = 1020,
    kTcStdCumQty = 1680,
    kTcStdCumValue = 1682,
    kTcUserCumQty = 1684,
    kTcUserCumValue = 1686,
    kTcUserWap = 1688,
};
enum : uint16_t {
    kErrUnknownContract = 16012,
    kErrBookType = 16389,
    kErrAggregateRefused = 17036,
    kErrInsufficientRecords = 17037,
};

// Fields 40-73 that 1011 and 1021 share with 7200; `percent` puts the
// percentage change in hundredths at 58 (the order book's reply), else the
// reference price it is computed from.
void PutMarketData(Bytes& m, int32_t token, int16_t book, const Quote& q, bool percent) {
    PutI32(m, 40, token);
    PutI16(m, 44, book);
    PutI16(m, 46, q.status);
    PutI32(m, 48, q.volume);
    PutI32(m, 52, q.last);
    m[56] = NetChange(q);
    // Only the size of the change goes here, without its sign: a close of 200000 and a last price
    // of 195000 give 5000 * 10000 / 200000 = 250, that is 2.50 percent. The product is taken in 64
    // bits because it soon exceeds 32, and a zero close gives 0 instead of a division by zero.
    PutI32(m, 58, percent ? (q.close ? int32_t(std::llabs(int64_t(q.last) - q.close) * 10000 / q.close) : 0) : q.close);
    PutI32(m, 70, AveragePrice(q));
}

}  // namespace

Bytes BuildMarketByPriceReply(const MarketFeed& feed, int32_t token, int16_t book, uint32_t t) {
    Bytes m = NewMessage(1021, kMarketByPriceReplySize, t);
    const Quote* q = feed.QuoteOf(token);
    // AnswerDepthInquiry has already refused a contract without a quote, so this return serves
    // direct callers, who get the message as NewMessage made it.
    if (!q) return m;
    PutMarketData(m, token, book, *q, false);
    const DepthPicture d = feed.Depth(token);
    PutLevels(m, 74, kLevelSize, d);
    // Ten levels from 74 on must end exactly where the buy total begins; a change of the level
    // size stops the build here.
    static_assert(74 + 10 * kLevelSize == 174);
    PutF64(m, 174, double(d.total[0]));
    PutF64(m, 182, double(d.total[1]));
    PutI32(m, 192, q->high);
    PutI32(m, 196, q->low);
    return m;
}

Bytes BuildMarketByOrderReply(const MarketFeed& feed, int32_t token, int16_t book, int16_t auction, uint32_t t) {
    Bytes m = NewMessage(1011, kMarketByOrderReplySize, t);
    const Quote* q = feed.QuoteOf(token);
    if (!q) return m;
    PutMarketData(m, token, book, *q, true);
    PutI16(m, 74, auction);  // the auction fields 76-95 stay zero: hostsim runs no auction book
    const DepthPicture d = feed.Depth(token);
    PutEntries(m, 96, d);
    // The same check for the ten order entries: 96 + 10 * 18 = 276, the offset of the buy total.
    static_assert(96 + 10 * kEntrySize == 276);
    PutF64(m, 276, double(d.total[0]));
    PutF64(m, 284, double(d.total[1]));
    PutI32(m, 294, q->high);
    PutI32(m, 298, q->low);
    return m;
}

Bytes BuildMarketInquiryReply(const MarketFeed& feed, int32_t token, int16_t marketType, uint32_t t) {
    Bytes m = NewMessage(1001, kMarketInquiryReplySize, t);
    const Quote* q = feed.QuoteOf(token);
    if (!q) return m;
    constexpr int32_t kNone = -1;  // a figure hostsim keeps no value of
    const DepthPicture d = feed.Depth(token);
    PutI32(m, 40, token);
    PutI16(m, 44, marketType);
    PutI16(m, 46, q->status);
    PutI32(m, 48, q->volume);
    PutI32(m, 52, q->last);
    m[56] = NetChange(*q);
    PutI32(m, 60, kNone);  // last traded quantity
    PutI32(m, 64, 0);      // last trade time: none
    PutI32(m, 68, q->close);
    PutI32(m, 72, q->open);
    PutI32(m, 76, q->high);
    PutI32(m, 80, q->low);
    // Life high and low: hostsim keeps no earlier days, so the day's own.
    PutI32(m, 84, q->high);
    PutI32(m, 88, q->low);
    // Index 0 is the buy side and 1 the sell side, each with its best level first.
    PutI32(m, 96, d.levels[0][0].price);
    PutI32(m, 100, d.levels[0][0].quantity);
    PutI32(m, 108, d.levels[1][0].price);
    PutI32(m, 112, d.levels[1][0].quantity);
    PutI32(m, 116, kNone);  // opening and closing open interest
    PutI32(m, 120, kNone);
    PutI32(m, 124, q->oi);
    PutI32(m, 128, q->oi);  // the open interest only rises during the day
    PutI32(m, 132, kNone);
    PutI32(m, 136, kNone);  // life high and low open interest
    PutI32(m, 140, kNone);
    return m;
}

DepthAnswer AnswerDepthInquiry(const MarketFeed& feed, const MasterData& master, const Bytes& r, uint32_t t) {
    // On a refusal only the error and text are filled and the message stays empty. A shortage of
    // records is different: it goes into the reply's own header and leaves a.error at 0.
    DepthAnswer a;
    const uint16_t code = MsgCode(r);
    const int32_t token = GetI32(r, 40);
    const int16_t book = GetI16(r, 44);
    // The aggregate requests have the highest codes of the table, so one comparison separates
    // them. They share a single error and text for both a bad contract and a bad book type.
    const bool aggregate = code >= kTcStdCumQty;
    const Contract* c = master.FindContract(token);
    if (!c || !feed.QuoteOf(token)) {
        a.error = aggregate ? kErrAggregateRefused : kErrUnknownContract;
        a.text = aggregate ? "MBA Inquiry is not allowed for selected contract." : "Invalid Symbol/Series.";
        return a;
    }
    // Inquiry 1000 carries a market type at 44 where the others carry a book type, so the range 1
    // to 7 is not applied to it.
    if (code != kTcMarketInquiry && (book < 1 || book > 7)) {
        a.error = aggregate ? kErrAggregateRefused : kErrBookType;
        a.text = aggregate ? "MBA Inquiry is not allowed for selected contract." : "The book type is not valid.";
        return a;
    }
    switch (code) {
        case kTcMarketInquiry: a.message = BuildMarketInquiryReply(feed, token, book, t); return a;
        case kTcMarketByOrderInquiry:
            a.message = BuildMarketByOrderReply(feed, token, book, GetI16(r, 46), t);
            return a;
        case kTcMarketByPriceInquiry: a.message = BuildMarketByPriceReply(feed, token, book, t); return a;
        default: break;
    }
    // Only the aggregate codes get past the switch, since each plain inquiry returns from its
    // case.
    const std::vector<DepthLevel> bids = feed.Levels(token, 1), offers = feed.Levels(token, 2);
    bool complete = true;
    if (code == kTcStdCumQty || code == kTcStdCumValue) {
        StandardAggregate s = feed.StandardAggregates(token, code == kTcStdCumQty);
        // A reply's code is its request's plus one, so 1680 is answered by 1681.
        a.message = BuildStandardAggregate(uint16_t(code + 1), false, token, book, s, t);
        complete = s.complete;
    } else {
        // A side other than 1 is taken as a sell.
        const int16_t side = GetI16(r, 46) == 1 ? 1 : 2;
        AggregateBy by = AggregateBy::Quantity;
        int64_t target = GetI32(r, 48);
        if (code == kTcUserCumValue) {
            by = AggregateBy::Value;
            uint64_t u = GetU64(r, 52);
            double v;
            std::memcpy(&v, &u, 8);
            // The bounds come before the conversion because turning a NaN or an oversized double
            // into an integer is undefined. Such values become 0, as does a fraction below 1, and
            // the target > 0 test then reports insufficient records.
            target = v > 0 && v < 9e15 ? int64_t(v) : 0;
        } else if (code == kTcUserWap) {
            by = AggregateBy::Wap;
            target = GetI32(r, 60);
        }
        AggregateStep step;
        // With a target of 0 or less Aggregate is not called, so the reply is built from a default
        // step.
        complete = target > 0 && Aggregate(side == 1 ? bids : offers, side, by, target, kMultiplier,
                                           MidPrice(bids, offers, kPriceDecimals), step);
        a.message = BuildUserAggregate(uint16_t(code + 1), token, book, side, step, t);
    }
    // The rows the book can give go out all the same, under their error.
    if (!complete) PutU16(a.message, kHdrError, kErrInsufficientRecords);
    return a;
}

}  // namespace hostsim
