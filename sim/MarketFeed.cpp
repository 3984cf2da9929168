/*
 * Keeps one simulated quote per contract or asset token and encodes those quotes, with depth from
 * an optional order book, as broadcast messages. NextDatagram drives it: it moves prices at random
 * unless messages are queued, then NextBatch fills one datagram either from the queue or with a
 * market picture and the next code of the configured turn. The builders write fields at fixed
 * offsets and are const, though the market picture and market by order also record in lastSent_
 * what they built. Quotes are created in the constructor alone, so the master data must be filled
 * by then; until SetBook is called, depth comes from the quote alone.
 */
#include "sim/MarketFeed.h"

#include <algorithm>
#include <climits>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/OrderBook.h"
#include "sim/SpreadDepth.h"

namespace hostsim {

namespace {
constexpr int32_t kTick = 25000;  // 0.0025 in host units
constexpr int64_t kHostUnitsPerPrice = 10000000;
}

// The master data is held by reference and read again by the builders, so it has to outlive the
// feed. Move visits quotes_ in token order and draws from rng_ as it goes, so the same seed and
// the same calls repeat the same prices on one standard library.
MarketFeed::MarketFeed(const MasterData& md, int8_t streamId, int streamNumber, uint32_t seed)
    : md_(md), streamId_(streamId), streamNumber_(streamNumber), rng_(seed) {
    for (const Contract& c : md.contracts) {
        Quote q;
        q.last = q.open = q.high = q.low = q.close = c.basePrice;
        q.bid = c.basePrice - kTick;
        q.ask = c.basePrice + kTick;
        q.bidQty = q.askQty = 100;
        q.oi = 1000;
        // Entry 0 becomes the quote's own status; BuildQuoteReply reads entries 1 to 3 straight
        // from the contract.
        q.status = c.status[0];
        q.bandLow = c.bandLow;
        q.bandHigh = c.bandHigh;
        quotes_[c.token] = q;
    }
    for (const Asset& a : md.assets) {
        Quote& q = quotes_[a.token];
        // An asset that shares its token with a contract finds a last price already set and keeps
        // it; a new entry has 0 here and takes the asset's price. A new entry also keeps zero
        // quantities, zero open interest and no band.
        if (!q.last) q.last = q.open = q.high = q.low = q.close = a.price;
        q.bid = q.last - kTick;
        q.ask = q.last + kTick;
    }
}

const Quote* MarketFeed::QuoteOf(int32_t token) const {
    auto it = quotes_.find(token);
    return it == quotes_.end() ? nullptr : &it->second;
}

Quote* MarketFeed::MutableQuote(int32_t token) {
    auto it = quotes_.find(token);
    return it == quotes_.end() ? nullptr : &it->second;
}

DepthPicture MarketFeed::Depth(int32_t token) const {
    static const OrderBook kEmpty;
    return PictureOf(book_ ? *book_ : kEmpty, token, QuoteOf(token));
}

// Before anything was built for the token, the answer is worked out from the present state without
// being stored, so it keeps following the market until the first picture or market by order fixes
// it.
MarketFeed::SentDepth MarketFeed::LastSent(int32_t token) const {
    if (auto it = lastSent_.find(token); it != lastSent_.end()) return it->second;
    const Quote* q = QuoteOf(token);
    const DepthPicture d = Depth(token);
    return SentDepth{d, stampVolume ? int32_t(d.update) : q ? q->volume : 0};
}

std::vector<DepthLevel> MarketFeed::Levels(int32_t token, int16_t side) const {
    static const OrderBook kEmpty;
    return LevelsOf(book_ ? *book_ : kEmpty, token, side, QuoteOf(token));
}

uint16_t IndicatorWord(const Quote& q) {
    if (!q.previous || q.last == q.previous) return 0;
    return q.last > q.previous ? 0x8000 : 0x4000;
}

// Also false for a price of zero or less, since a last price of 0 stands for "not set" in the
// constructor.
bool MarketFeed::SetPrice(int32_t token, int32_t price) {
    auto it = quotes_.find(token);
    if (it == quotes_.end() || price <= 0) return false;
    MoveLast(it->second, price);
    return true;
}

void MoveLast(Quote& q, int32_t price) {
    // A repeated price leaves previous alone, so the indicator word still shows the direction of
    // the last real change. After 100, 105, 105 previous is 100 and the word still says rise.
    if (price != q.last) q.previous = q.last;
    q.last = price;
    q.high = std::max(q.high, price);
    // A low of 0 means none yet; without the test std::min would keep it at 0 for good. The high
    // needs no such test, as positive prices pass 0 by themselves.
    q.low = q.low ? std::min(q.low, price) : price;
    q.bid = price - kTick;
    q.ask = price + kTick;
}

void MarketFeed::Queue(Bytes message, bool compress) { queued_.push_back(SubMessage{std::move(message), compress}); }

void MarketFeed::Move() {
    std::uniform_int_distribution<int> step(-2, 2);
    for (auto& [token, q] : quotes_) {
        // A held quote is skipped before a number is drawn, so holding one token shifts the draws
        // that later tokens get. Of the others, about one in three trades on a given step.
        if (q.hold || rng_() % 3) continue;
        // The step may be 0: the price then stays, but the trade below still adds volume and open
        // interest.
        const int s = step(rng_);
        int32_t p = q.last + s * kTick;
        // A move that would leave the day's band goes the other way.
        if (q.bandHigh && (p < q.bandLow || p > q.bandHigh)) p = std::clamp(q.last - s * kTick, q.bandLow, q.bandHigh);
        // Two ticks is the floor, so that the bid MoveLast sets one tick lower stays above zero.
        // It also keeps SetPrice from refusing the price.
        if (p <= kTick) p = kTick * 2;
        // This looks the token up again and changes the same entry q refers to; nothing is
        // inserted, so the loop's iterator stays valid.
        SetPrice(token, p);
        int32_t traded = int32_t(rng_() % 50 + 1);
        q.volume += traded;
        ++q.trades;
        q.oi += traded / 2 + 1;
        q.bidQty = int32_t(rng_() % 500 + 1);
        q.askQty = int32_t(rng_() % 500 + 1);
    }
}

uint8_t NetChange(const Quote& q) { return q.last >= q.close ? '+' : '-'; }
// The first term is widened to 64 bits so that four large prices cannot overflow the sum. The
// division truncates: 100, 110, 90 and 105 give 405 / 4 = 101.
int32_t AveragePrice(const Quote& q) { return int32_t((int64_t(q.open) + q.high + q.low + q.last) / 4); }

// Each token takes 214 bytes after a 42-byte start, so four records make 898 bytes and five make
// 1112. The caller chooses the number; nothing here checks it against the datagram limit.
Bytes MarketFeed::BuildMarketPicture(const std::vector<int32_t>& tokens, uint32_t t) const {
    Bytes m = NewMessage(kTcMarketPicture, 42 + 214 * tokens.size(), t);
    PutU16(m, 40, uint16_t(tokens.size()));
    for (size_t i = 0; i < tokens.size(); ++i) {
        size_t r = 42 + 214 * i;
        const Quote* q = QuoteOf(tokens[i]);
        // An unknown token still has its place in the count and in the layout, so the records
        // after it keep their offsets; not even its token is written.
        if (!q) continue;
        PutI32(m, r + 0, tokens[i]);
        PutI16(m, r + 4, 1);  // book type: regular lot
        PutI16(m, r + 6, q->status);
        PutI32(m, r + 8, q->volume);
        PutI32(m, r + 12, q->last);
        m[r + 16] = NetChange(*q);
        PutI32(m, r + 18, q->close);  // the reference price of the percentage change
        PutI32(m, r + 30, AveragePrice(*q));
        // Ten levels of 12 bytes (a level and two bytes not read): five buys, then five sells.
        const DepthPicture d = Depth(tokens[i]);
        // Replaces the traded quantity written above. It has to come before the next line, which
        // reads the field back from the message so that lastSent_ holds the number really encoded.
        if (stampVolume) PutI32(m, r + 8, int32_t(d.update));
        lastSent_[tokens[i]] = SentDepth{d, GetI32(m, r + 8)};
        PutLevels(m, r + 56, kPictureLevelSize, d);
        PutI16(m, r + 176, 1);  // buy-total and sell-total markers
        PutI16(m, r + 178, 1);
        PutF64(m, r + 180, double(d.total[0]));
        PutF64(m, r + 188, double(d.total[1]));
        PutU16(m, r + 196, IndicatorWord(*q));
        PutI32(m, r + 198, q->close);
        PutI32(m, r + 202, q->open);
        PutI32(m, r + 206, q->high);
        PutI32(m, r + 210, q->low);
    }
    return m;
}

Bytes MarketFeed::BuildMarketByOrder(int32_t token, uint32_t t) const {
    Bytes m = NewMessage(kTcMarketByOrder, 410, t);
    const Quote* q = QuoteOf(token);
    // An unknown token gives a full-length message with none of the fields below, where
    // BuildQuoteReply gives empty bytes.
    if (!q) return m;
    PutI32(m, 40, token);
    PutI16(m, 44, 1);
    PutI16(m, 46, q->status);
    PutI32(m, 48, q->volume);
    PutI32(m, 52, q->last);
    m[56] = NetChange(*q);
    PutI32(m, 58, q->close);  // the reference price
    PutI32(m, 70, AveragePrice(*q));
    // Order entries of 18 bytes from 96, price levels of 10 bytes from 276.
    const DepthPicture d = Depth(token);
    // The volume kept is the one written at 48, which stampVolume does not alter in this message.
    lastSent_[token] = SentDepth{d, q->volume};
    PutEntries(m, 96, d);
    PutLevels(m, 276, kLevelSize, d);
    PutF64(m, 376, double(d.total[0]));
    PutF64(m, 384, double(d.total[1]));
    PutU16(m, 392, IndicatorWord(*q));
    PutI32(m, 394, q->close);
    PutI32(m, 398, q->open);
    PutI32(m, 402, q->high);
    PutI32(m, 406, q->low);
    return m;
}

Bytes MarketFeed::BuildQuoteReply(int32_t token, int16_t rowType, uint32_t t) const {
    const Quote* q = QuoteOf(token);
    if (!q) return {};
    Bytes m = NewMessage(kTcQuoteReply, 78, t);
    int16_t status = q->status;
    // Row types 2-4 take the contract's status for that market type.
    const Contract* c = md_.FindContract(token);
    // Row type 2 reads status[1] and row type 4 reads status[3]. Other row types, and tokens that
    // are not a contract's, keep the quote's status.
    if (c && rowType >= 2 && rowType <= 4) status = c->status[rowType - 1];
    PutI32(m, 40, token);
    PutI16(m, 44, rowType);
    PutI16(m, 46, status);
    PutU16(m, 48, IndicatorWord(*q));
    PutI32(m, 50, q->bidQty);
    PutI32(m, 54, q->bid);
    PutI32(m, 58, q->askQty);
    PutI32(m, 62, q->ask);
    PutI32(m, 66, q->last);
    PutI32(m, 74, q->oi);
    return m;
}

// The factor grows tenfold with each name passed over: "INSTRC" is the third, so 10 becomes 100,
// then 1000. The match is on the whole name, case included.
int64_t AssetPriceMultiplier(const std::string& instrument) {
    static const char* const kGroups[] = {"INSTRA", "INSTRB", "INSTRC", "INSTRD", "INSTRE", "INSTRF"};
    int64_t m = 10;
    for (const char* g : kGroups) {
        if (instrument == g) return m;
        m *= 10;
    }
    return kHostUnitsPerPrice;
}

std::string MarketFeed::AssetInstrument(const Asset& a) const {
    auto it = assetInstruments_.find(a.token);
    return it != assetInstruments_.end() ? it->second : a.name.substr(0, 6);
}

bool MarketFeed::SetAssetInstrument(int32_t asset, const std::string& name) {
    bool known = false;
    // Only tokens in the asset list are accepted; a contract's token is refused even though it has
    // a quote.
    for (const Asset& a : md_.assets) known = known || a.token == asset;
    if (!known || name.empty() || name.size() > 6) return false;
    assetInstruments_[asset] = name;
    return true;
}

Bytes MarketFeed::BuildAssetPrice(const Asset& a, uint32_t t) const {
    Bytes m = NewMessage(kTcAssetPrice, 76, t);
    const Quote* q = QuoteOf(a.token);
    const std::string instrument = AssetInstrument(a);
    // The price fields are in the units the instrument name gives.
    const int64_t mult = AssetPriceMultiplier(instrument);
    // The product is formed in 64 bits and the division drops any remainder. With a multiplier of
    // 100, 25000000 host units become 250; with 10^7 the two factors cancel and the value is
    // unchanged.
    auto units = [&](int32_t hostUnits) { return int32_t(int64_t(hostUnits) * mult / kHostUnitsPerPrice); };
    PutI32(m, 40, a.token);
    if (q) {
        PutI32(m, 44, units(q->bid));
        PutI32(m, 48, units(q->ask));
        PutI32(m, 52, units(q->last));
        PutI32(m, 72, units(q->close));
    }
    PutText(m, 66, 6, instrument);
    return m;
}

bool MarketFeed::SetAssetLevel(int32_t asset, int16_t side, int level, const AssetLevel& l) {
    bool known = false;
    for (const Asset& a : md_.assets) known = known || a.token == asset;
    if (!known || (side != 1 && side != 2) || level < 0 || level > 4) return false;
    // The first level set for an asset creates its whole book with the other nine levels at zero.
    // BuildOtcMarketByPrice then stops making levels from the quote, so levels never set go out as
    // zeros.
    assetBooks_[asset].levels[side - 1][level] = l;
    return true;
}

Bytes MarketFeed::BuildOtcMarketByPrice(const Asset& a, uint32_t t) const {
    Bytes m = NewMessage(kTcOtcMarketByPrice, 262, t);
    const Quote* q = QuoteOf(a.token);
    PutI32(m, 40, a.token);
    if (auto it = assetBooks_.find(a.token); it != assetBooks_.end()) {
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < 5; ++k) {
                const AssetLevel& l = it->second.levels[s][k];
                // Side index 1 and level 2 land at 54 + 100 + 40 = 194, the same place the
                // quote-based loop below reaches with k = 7.
                size_t e = 54 + 100 * size_t(s) + 20 * size_t(k);
                PutI32(m, e, l.orders);
                PutI32(m, e + 4, l.price);
                PutI32(m, e + 8, l.yield);
                PutU64(m, e + 12, uint64_t(l.quantity));
            }
        return m;
    }
    // Levels of 20 bytes: order count, price, yield, quantity in units
    // (64-bit); five bids from 54, five offers from 154.
    for (int k = 0; k < 10 && q; ++k) {
        size_t e = 54 + 20 * k;
        bool bid = k < 5;
        PutI32(m, e, k % 5 + 1);
        PutI32(m, e + 4, bid ? q->bid - (k % 5) * kTick : q->ask + (k % 5) * kTick);
        PutI32(m, e + 8, 650 + k);
        PutU64(m, e + 12, uint64_t(1000000) * uint64_t(k % 5 + 1));
    }
    return m;
}

Bytes MarketFeed::BuildMultiQuote(const std::vector<int32_t>& tokens, uint32_t t) const {
    Bytes m = NewMessage(kTcMultiQuote, 42 + 86 * tokens.size(), t);
    PutU16(m, 40, uint16_t(tokens.size()));
    for (size_t i = 0; i < tokens.size(); ++i) {
        size_t r = 42 + 86 * i;
        const Quote* q = QuoteOf(tokens[i]);
        // Written before the quote is looked at, so an unknown token is still named in its record,
        // unlike in the market picture.
        PutI32(m, r, tokens[i]);
        if (!q) continue;
        // One block per market type 1-3; only the regular lot (1) has a book.
        for (int b = 0; b < 3; ++b) {
            // A record is the 4-byte token, three blocks of 26 bytes and the open interest: 4 + 78
            // = 82, the offset used after the loop. The indicator and last price are repeated in
            // all three blocks.
            size_t k = r + 4 + 26 * b;
            PutU16(m, k, IndicatorWord(*q));
            if (b == 0) {
                PutI32(m, k + 2, q->bidQty);
                PutI32(m, k + 6, q->bid);
                PutI32(m, k + 10, q->askQty);
                PutI32(m, k + 14, q->ask);
            }
            PutI32(m, k + 18, q->last);
        }
        PutI32(m, r + 82, q->oi);
    }
    return m;
}

Bytes MarketFeed::BuildOpenInterest(const std::vector<int32_t>& tokens, uint32_t t) const {
    std::vector<TickerFill> records;
    // The zero volume makes BuildTicker leave price and volume out and send the open interest
    // alone.
    for (int32_t token : tokens) records.push_back(TickerFill{token, 0, 0});
    return BuildTicker(records, t);
}

Bytes MarketFeed::BuildTicker(const std::vector<TickerFill>& fills, uint32_t t) const {
    Bytes m = NewMessage(kTcOpenInterest, 42 + 26 * fills.size(), t);
    PutU16(m, 40, uint16_t(fills.size()));
    for (size_t i = 0; i < fills.size(); ++i) {
        size_t r = 42 + 26 * i;
        const Quote* q = QuoteOf(fills[i].token);
        PutI32(m, r, fills[i].token);
        PutI16(m, r + 4, 1);  // market type: regular lot
        // The last fill's price and volume (0 for a record of the open
        // interest alone), then the open interest; the rest stays 0.
        if (fills[i].volume) {
            PutI32(m, r + 6, fills[i].price);
            PutI32(m, r + 10, fills[i].volume);
        }
        if (q) PutI32(m, r + 14, q->oi);
    }
    return m;
}

// Contracts are matched by their asset token, and one whose own token is the asset's is left out.
// The sum is kept in 64 bits and capped at INT32_MAX, so a large total cannot turn negative in the
// 32-bit field.
int32_t MarketFeed::UnderlyingOpenInterest(int32_t asset) const {
    int64_t sum = 0;
    for (const Contract& c : md_.contracts)
        if (c.assetToken == asset && c.token != asset)
            if (const Quote* q = QuoteOf(c.token)) sum += q->oi;
    return int32_t(std::min<int64_t>(sum, INT32_MAX));
}

Bytes MarketFeed::BuildUnderlyingOpenInterest(const std::vector<int32_t>& assets, uint32_t t) const {
    Bytes m = NewMessage(kTcUnderlyingOpenInterest, 40 + 8 * assets.size(), t);
    // With the count in the header, records begin at 40 rather than 42. ApplyCountFault relies on
    // the same position for this code.
    PutU16(m, kHdrError, uint16_t(assets.size()));  // the record count is the header's field at 12
    for (size_t i = 0; i < assets.size(); ++i) {
        PutI32(m, 40 + 8 * i, assets[i]);
        PutI32(m, 44 + 8 * i, UnderlyingOpenInterest(assets[i]));
    }
    return m;
}

Bytes MarketFeed::BuildSpreadBook(int32_t leg1, int32_t leg2, uint32_t t) const {
    static const OrderBook kEmpty;
    const Quote* a = QuoteOf(leg1);
    const Quote* b = QuoteOf(leg2);
    // If either leg has no quote the message keeps its full size but carries just the two tokens.
    if (!a || !b) {
        Bytes m = NewMessage(kTcSpreadMarketByPrice, kSpreadDepthSize, t);
        PutI32(m, 40, leg1);
        PutI32(m, 44, leg2);
        return m;
    }
    return BuildSpreadDepth(kTcSpreadMarketByPrice, leg1, leg2, SpreadDepthOf(book_ ? *book_ : kEmpty, leg1, leg2, a, b),
                            false, t);
}

StandardAggregate MarketFeed::StandardAggregates(int32_t token, bool byQuantity) const {
    return StandardOf(Levels(token, 1), Levels(token, 2), byQuantity ? AggregateBy::Quantity : AggregateBy::Value,
                      byQuantity ? shape.qtySteps : shape.valueSteps, kMultiplier, kPriceDecimals);
}

Bytes MarketFeed::BuildStandardAggregates(uint16_t code, int32_t token, uint32_t t) const {
    // Any code other than the quantity one is built by value, so the caller has to pass one of the
    // two aggregate codes.
    return BuildStandardAggregate(code, true, token, 1, StandardAggregates(token, code == kTcStdCumQtyBroadcast), t);
}

Bytes MarketFeed::BuildContractText(int32_t token, const std::string& text, uint32_t t) const {
    // The cut comes first because the message size, the length at 80 and the text itself all
    // follow from s; they must agree.
    std::string s = text.substr(0, 200);
    Bytes m = NewMessage(kTcContractText, 82 + s.size(), t);
    PutI32(m, 40, token);
    const Contract* c = md_.FindContract(token);
    PutText(m, 50, 10, c ? c->symbol : "");
    PutI16(m, 72, 0);
    m[74] = 'P';
    PutText(m, 75, 3, "AUC");
    m[78] = s.empty() ? 0 : 0x80;
    PutU16(m, 80, uint16_t(s.size()));
    PutText(m, 82, s.size(), s);
    return m;
}

std::vector<SubMessage> MarketFeed::NextBatch(uint32_t t) {
    std::vector<SubMessage> subs;
    size_t used = 4;
    // Tries a message in the wanted form, then in the other. With 700 bytes used and a limit of
    // 1024, a 500-byte plain message does not fit, but its compressed form may. Each try starts
    // from a fresh copy of m, and false means that neither form fitted.
    auto add = [&](Bytes m, bool compress) {
        ApplyCountFault(m);
        for (bool c : {compress, !compress}) {
            SubMessage s{m, c};
            size_t n = SubMessageSize(s);
            if (used + n <= kMaxDatagram) {
                StampBroadcastStream(s.message, streamNumber_);
                // Stamping changes the bytes; size again.
                n = SubMessageSize(s);
                if (used + n > kMaxDatagram) continue;
                used += n;
                subs.push_back(std::move(s));
                return true;
            }
        }
        return false;
    };
    while (!queued_.empty()) {
        // A message leaves the queue only once it is in the batch. One that does not fit stops the
        // loop, so later, smaller messages cannot overtake it.
        if (!add(queued_.front().message, queued_.front().compress)) break;
        queued_.pop_front();
    }
    // Returning here leaves cursor_ and round_ as they were, so the market turn resumes where it
    // stopped.
    if (!subs.empty()) return subs;
    std::vector<int32_t> tokens = shape.tokens;
    if (tokens.empty())
        for (const Contract& c : md_.contracts)
            if (c.token >= 1001) tokens.push_back(c.token);
    if (tokens.empty()) return subs;
    // One market picture of a few contracts, then the next code of the turn.
    std::vector<int32_t> pick;
    // The window wraps round the list. With 10 tokens and 4 records the turns take 0-3, 4-7, then
    // 8, 9, 0, 1, and cursor_ goes on at 2. A list shorter than the window repeats tokens within
    // one picture.
    for (size_t k = 0; k < shape.pictureRecords; ++k) pick.push_back(tokens[(cursor_ + k) % tokens.size()]);
    cursor_ = (cursor_ + shape.pictureRecords) % tokens.size();
    // The result of add is ignored from here on: a message that does not fit is dropped for this
    // round and not queued. The picture goes first and so has the first claim on the space.
    add(BuildMarketPicture(pick, t), round_ % 2 == 0);
    if (!shape.codes.empty()) {
        size_t slot = round_ % shape.codes.size();
        const Asset* asset = md_.assets.empty() ? nullptr : &md_.assets[round_ % md_.assets.size()];
        // The second slot of a turn goes uncompressed, as the feed always did.
        bool compress = slot % 4 != 1;
        // Codes that build from pick[0] need shape.pictureRecords to be at least 1. A market
        // picture code listed here falls to the default, as the picture has already been added.
        switch (shape.codes[slot]) {
            case kTcMarketByOrder: add(BuildMarketByOrder(pick[0], t), compress); break;
            case kTcAssetPrice: if (asset) add(BuildAssetPrice(*asset, t), compress); break;
            case kTcOtcMarketByPrice: if (asset) add(BuildOtcMarketByPrice(*asset, t), compress); break;
            case kTcMultiQuote: add(BuildMultiQuote(pick, t), compress); break;
            case kTcStdCumQtyBroadcast:
            case kTcStdCumValueBroadcast: add(BuildStandardAggregates(shape.codes[slot], pick[0], t), compress); break;
            case kTcOpenInterest: add(BuildOpenInterest(pick, t), compress); break;
            case kTcUnderlyingOpenInterest: {
                std::vector<int32_t> all;
                for (const Asset& a : md_.assets) all.push_back(a.token);
                add(BuildUnderlyingOpenInterest(all, t), compress);
                break;
            }
            case kTcSpreadMarketByPrice:
                if (!md_.spreads.empty()) {
                    const SpreadContract& sp = md_.spreads[round_ % md_.spreads.size()];
                    add(BuildSpreadBook(sp.token1, sp.token2, t), compress);
                }
                break;
            default: break;
        }
    }
    ++round_;
    return subs;
}

bool MarketFeed::IsFeedCode(uint16_t code) {
    switch (code) {
        case kTcMarketPicture: case kTcMarketByOrder: case kTcAssetPrice: case kTcOtcMarketByPrice:
        case kTcMultiQuote: case kTcOpenInterest: case kTcUnderlyingOpenInterest: case kTcSpreadMarketByPrice:
        case kTcStdCumQtyBroadcast: case kTcStdCumValueBroadcast:
            return true;
        default: return false;
    }
}

// FaultRecordCount does not consult this, so its caller has to. For a code without a count at 40,
// ApplyCountFault would add one to whatever field is there, such as the token of a market by
// order.
bool MarketFeed::CountsRecords(uint16_t code) {
    return code == kTcMultiQuote || code == kTcOpenInterest || code == kTcMarketPicture ||
           code == kTcUnderlyingOpenInterest;
}

void MarketFeed::ApplyCountFault(Bytes& m) {
    uint16_t code = GetU16(m, kHdrCode);
    auto it = std::find(countFaults_.begin(), countFaults_.end(), code);
    if (it == countFaults_.end()) return;
    // One entry is used up per message, so a code queued twice alters two messages. A count of 4
    // then reads 5 while the size stays that of 4 records.
    countFaults_.erase(it);
    size_t at = code == kTcUnderlyingOpenInterest ? size_t(kHdrError) : size_t(40);
    PutU16(m, at, uint16_t(GetU16(m, at) + 1));
}

Bytes MarketFeed::NextDatagram(uint32_t t) {
    // The move comes before the batch so that the pictures carry the new prices.
    if (queued_.empty()) Move();
    return BuildDatagram(streamId_, NextBatch(t));
}

}  // namespace hostsim
