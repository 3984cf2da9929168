// The broadcast feed: prices that move for every contract, sent as market
// pictures (7208), market by order (7200), market status (6511/6521), asset
// prices (7213), OTC market by price (7214) and contract texts (6581) in
// datagrams of at most 1024 bytes, some sub-messages LZO-compressed.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "sim/HostConfig.h"
#include "sim/Aggregates.h"
#include "sim/DepthPicture.h"
#include "sim/MasterData.h"
#include "sim/Packing.h"
#include "sim/Wire.h"

namespace hostsim {

// One fill of a traded leg, as the ticker broadcast (7202) carries it.
struct TickerFill {
    int32_t token = 0;
    int32_t price = 0;   // host units
    int32_t volume = 0;  // 0: a record of the open interest alone
};
// The most fills one 7202 carries (42 + 26 x 30 bytes).
constexpr size_t kTickerRecordsMax = 30;

struct Quote {
    int32_t last = 0, open = 0, high = 0, low = 0, close = 0;
    int32_t bid = 0, ask = 0, bidQty = 0, askQty = 0;
    int32_t volume = 0;
    int32_t trades = 0;  // the feed's own trades that made up the volume
    int16_t status = 2;
    int32_t oi = 0;        // open interest, rising with the volume
    int32_t previous = 0;  // the last price before the latest change (indicator words)
    bool hold = false;     // `price TOKEN hold`: the feed leaves it alone
    bool mark = false;     // `price TOKEN mark`: the snap quote's flag 0x20
    int32_t bandLow = 0, bandHigh = 0;  // the day's band its moves stay in (0: none)
};

// One level of an asset's own outside market, as 7214 carries it.
struct AssetLevel {
    int32_t orders = 0, price = 0, yield = 0;  // price and yield in host units
    int64_t quantity = 0;                      // in units
};

// The indicator word: first byte bit 7 for a rise of the last price, bit 6
// for a fall, against the previous last price.
uint16_t IndicatorWord(const Quote& q);
// The net change indicator: a character, '+' at or above the close, '-' below.
uint8_t NetChange(const Quote& q);
// The day's average price as the feed gives it: of open, high, low and last.
int32_t AveragePrice(const Quote& q);
// The units of a 7213's price fields by its instrument name: "INSTRA" 10,
// "INSTRB" 100 ... "INSTRF" 1000000, any other name 10^7 (host units).
int64_t AssetPriceMultiplier(const std::string& instrument);
// Moves the last price: the previous one kept, high and low widened, bid and
// ask a tick either side.
void MoveLast(Quote& q, int32_t price);

class MarketFeed {
public:
    MarketFeed(const MasterData& md, int8_t streamId, int streamNumber, uint32_t seed);

    // The next datagram of the feed, with the market moved one step.
    Bytes NextDatagram(uint32_t exchTime);
    // Sets a contract's (or an asset's) last price in host units; false when
    // the token is unknown.
    bool SetPrice(int32_t token, int32_t price);
    // Queues a message to go out in the next datagram, which carries queued
    // messages only and does not move the market.
    void Queue(Bytes message, bool compress = false);
    Bytes BuildContractText(int32_t token, const std::string& text, uint32_t exchTime) const;

    Bytes BuildMarketPicture(const std::vector<int32_t>& tokens, uint32_t exchTime) const;
    Bytes BuildMarketByOrder(int32_t token, uint32_t exchTime) const;
    Bytes BuildAssetPrice(const Asset& a, uint32_t exchTime) const;
    Bytes BuildOtcMarketByPrice(const Asset& a, uint32_t exchTime) const;
    Bytes BuildMultiQuote(const std::vector<int32_t>& tokens, uint32_t exchTime) const;     // 7201
    Bytes BuildOpenInterest(const std::vector<int32_t>& tokens, uint32_t exchTime) const;   // 7202
    // 7202 with a record per fill: the fill's price at 6 and volume at 10
    // beside the contract's open interest at 14.
    Bytes BuildTicker(const std::vector<TickerFill>& fills, uint32_t exchTime) const;
    Bytes BuildUnderlyingOpenInterest(const std::vector<int32_t>& assets, uint32_t exchTime) const;  // 7130
    Bytes BuildSpreadBook(int32_t leg1, int32_t leg2, uint32_t exchTime) const;             // 7211
    // The standard aggregates of a contract's book at the shape's steps:
    // 7215 by quantity, 7216 by value.
    Bytes BuildStandardAggregates(uint16_t code, int32_t token, uint32_t exchTime) const;
    // The standard aggregates of a contract's book by quantity or by value.
    StandardAggregate StandardAggregates(int32_t token, bool byQuantity) const;
    // The underlying open interest of an asset: the sum of its contracts'.
    int32_t UnderlyingOpenInterest(int32_t asset) const;
    // The codes the feed (and `emit`) can build from the current values.
    static bool IsFeedCode(uint16_t code);
    // `fault record-count CODE`: the next 7201, 7202, 7208 or 7130 names one
    // record more than its bytes hold.
    static bool CountsRecords(uint16_t code);
    void FaultRecordCount(uint16_t code) { countFaults_.push_back(code); }
    // Applies a pending record-count fault to a message of its code.
    void ApplyCountFault(Bytes& m);

    FeedShape shape;

    // The 78-byte quote reply (1131) for a token and row type; empty for an
    // unknown token.
    Bytes BuildQuoteReply(int32_t token, int16_t rowType, uint32_t exchTime) const;

    // `asset-depth`: sets one level (0 best, to 4) of an asset's bids (side
    // 1) or offers (2); from then on its 7214 carries that book. False for
    // an unknown asset.
    bool SetAssetLevel(int32_t asset, int16_t side, int level, const AssetLevel& l);
    // The instrument name of an asset's 7213 (default: its name, cut to 6
    // characters), which sets the units of its price fields; false for an
    // unknown asset or a name of more than 6 characters.
    bool SetAssetInstrument(int32_t asset, const std::string& name);
    std::string AssetInstrument(const Asset& a) const;

    // The order book the depth is taken from (none: the quote alone).
    void SetBook(const OrderBook* book) { book_ = book; }
    // A contract's depth now: its book, or the quote where a side has none.
    DepthPicture Depth(int32_t token) const;
    // The depth and traded quantity of a contract's last 7208 or 7200 (the
    // depth now while none was built); `depth TOKEN` shows it.
    struct SentDepth {
        DepthPicture depth;
        int32_t volume = 0;
    };
    SentDepth LastSent(int32_t token) const;
    // Every price level of a side (1 buy, 2 sell) by the same rule.
    std::vector<DepthLevel> Levels(int32_t token, int16_t side) const;
    // The depth-change feed's stamp: the pictures' traded quantity carries
    // the contract's update number.
    bool stampVolume = false;

    const Quote* QuoteOf(int32_t token) const;
    Quote* MutableQuote(int32_t token);
    // Every quote, of contracts and assets, by token.
    const std::map<int32_t, Quote>& Quotes() const { return quotes_; }
    int8_t StreamId() const { return streamId_; }

private:
    void Move();
    std::vector<SubMessage> NextBatch(uint32_t exchTime);

    const MasterData& md_;
    const OrderBook* book_ = nullptr;
    int8_t streamId_;
    int streamNumber_;
    std::mt19937 rng_;
    std::map<int32_t, Quote> quotes_;  // contracts and assets by token
    std::deque<SubMessage> queued_;
    struct AssetBook {
        AssetLevel levels[2][5];
    };
    std::map<int32_t, AssetBook> assetBooks_;
    std::map<int32_t, std::string> assetInstruments_;
    // Kept by the builders of the pictures, which every broadcast goes through.
    mutable std::map<int32_t, SentDepth> lastSent_;
    std::vector<uint16_t> countFaults_;
    size_t cursor_ = 0;
    uint64_t round_ = 0;
};

}  // namespace hostsim
