#include "sim/SnapQuote.h"

#include "sim/Messages.h"

namespace hostsim {

namespace {
constexpr uint16_t kTcSnapQuoteReply = 1121;
constexpr uint8_t kFlagMarked = 0x20, kFlagRise = 0x80, kFlagFall = 0x40;
}

Bytes BuildSnapQuote(const MarketFeed& feed, const MasterData& md, const Bytes& r, uint32_t t) {
    const int32_t token = GetI32(r, 40);
    const int16_t book = GetI16(r, 44);
    const Quote* q = feed.QuoteOf(token);
    if (!q) return {};
    // Book codes 1-4 (regular lot, odd lot, spot, auction) are market types 1-4.
    int16_t status = q->status;
    if (const Contract* c = md.FindContract(token)) status = c->status[book >= 1 && book <= 4 ? book - 1 : 0];
    // The last move's direction, as the indicator words of the feed give it.
    uint8_t flags = uint8_t(IndicatorWord(*q) >> 8) & (kFlagRise | kFlagFall);
    if (q->mark) flags |= kFlagMarked;
    Bytes m = NewMessage(kTcSnapQuoteReply, kSnapQuoteReplySize, t);
    PutI32(m, 40, token);
    PutI16(m, 46, status);
    m[48] = flags;
    PutI32(m, 50, q->bidQty);
    PutI32(m, 54, q->bid);
    PutI32(m, 58, q->askQty);
    PutI32(m, 62, q->ask);
    PutI32(m, 66, q->last);
    PutI32(m, 74, q->oi);
    return m;
}

}  // namespace hostsim
