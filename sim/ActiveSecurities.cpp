/*
 * Builds the reply that ranks traded contracts by value. Quotes with volume whose contract the
 * master data knows are collected, sorted, cut to the message's limit and written as fixed-size
 * entries behind a 42-byte head.
 */
#include "sim/ActiveSecurities.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "sim/Messages.h"

namespace hostsim {

namespace {

constexpr uint16_t kTcActiveSecReply = 1071;
constexpr int64_t kHundredthsPerHostUnit = 100000;  // host units are 10^-7, hundredths 10^-2

}  // namespace

int64_t TradedValue(const Quote& q) {
    // The division comes last and drops the fraction: a product of 250000 gives 2 hundredths.
    return int64_t(q.volume) * AveragePrice(q) * kMultiplier / kHundredthsPerHostUnit;
}

Bytes BuildActiveSecurities(const MarketFeed& feed, const MasterData& master, const OrderBook& book, uint32_t t) {
    // A set, so that a number found on two fill sides counts as one trade.
    std::map<int32_t, std::set<int32_t>> trades;  // fill numbers by token
    for (const FillSide& f : book.Fills())
        if (f.state != FillState::Cancelled) trades[f.token].insert(f.number);
    struct Active {
        int64_t value;
        int32_t token;
        const Quote* q;
    };
    std::vector<Active> all;
    for (const auto& [token, q] : feed.Quotes())
        if (q.volume > 0 && master.FindContract(token)) all.push_back({TradedValue(q), token, &q});
    std::sort(all.begin(), all.end(), [](const Active& a, const Active& b) {
        // Only the value is swapped between the sides, giving falling values and rising tokens:
        // tokens 7, 9, 3 worth 500, 900, 500 come out as 9, 3, 7.
        return std::tie(b.value, a.token) < std::tie(a.value, b.token);
    });
    // Cutting after the sort drops the smallest values.
    if (all.size() > size_t(kActiveSecMax)) all.resize(kActiveSecMax);
    Bytes m = NewMessage(kTcActiveSecReply, 42 + all.size() * kActiveSecEntrySize, t);
    PutI16(m, 40, int16_t(all.size()));
    size_t at = 42;
    for (const Active& a : all) {
        PutI32(m, at, a.token);
        PutF64(m, at + 4, double(a.value));
        PutI32(m, at + 12, a.q->volume);
        auto n = trades.find(a.token);
        PutI32(m, at + 16, a.q->trades + (n == trades.end() ? 0 : int32_t(n->second.size())));
        PutI32(m, at + 20, a.q->open);
        PutI32(m, at + 24, a.q->high);
        PutI32(m, at + 28, a.q->low);
        PutI32(m, at + 32, a.q->oi);
        at += kActiveSecEntrySize;
    }
    return m;
}

}  // namespace hostsim
