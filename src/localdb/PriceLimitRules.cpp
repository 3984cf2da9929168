#include "localdb/PriceLimitRules.h"

namespace localdb {
namespace {

int32_t ClampMin(int32_t v, const CONTRACT_PRICE_RANGE& r) { return v < r.low || v > r.high ? r.low : v; }
int32_t ClampMax(int32_t v, const CONTRACT_PRICE_RANGE& r) { return v < r.low || v > r.high ? r.high : v; }
bool Within(int32_t v, const CONTRACT_PRICE_RANGE& r) { return v >= r.low && v <= r.high; }

void SetPair(ldb_ord_ent_lim& lim, char side, bool isMin, int32_t value) {
    const bool buy = side == 'O' || side == 'B';
    const bool sell = side == 'O' || side == 'S';
    if (buy) (isMin ? lim.buy_min_price : lim.buy_max_price) = value;
    if (sell) (isMin ? lim.sell_min_price : lim.sell_max_price) = value;
}

}  // namespace

void ClampLimits(ldb_ord_ent_lim& lim, const CONTRACT_PRICE_RANGE& range, bool existing) {
    if (!existing) {
        lim.buy_min_price = lim.sell_min_price = range.low;
        lim.buy_max_price = lim.sell_max_price = range.high;
        return;
    }
    lim.buy_min_price = ClampMin(lim.buy_min_price, range);
    lim.sell_min_price = ClampMin(lim.sell_min_price, range);
    lim.buy_max_price = ClampMax(lim.buy_max_price, range);
    lim.sell_max_price = ClampMax(lim.sell_max_price, range);
}

void PercentPrices(const ldb_user_price_limit& s, int32_t base, int32_t& lower, int32_t& upper) {
    const double p = double(s.minimum) / double(kPercentScale);
    const double q = double(s.maximum) / double(kPercentScale);
    const double b = double(base);
    lower = int32_t(b - b * p / 100.0);
    upper = int32_t(b + b * q / 100.0);
}

void ApplyLimit(ldb_ord_ent_lim& lim, const ldb_user_price_limit& s, const CONTRACT_PRICE_RANGE& range) {
    if (s.side != 'O' && s.side != 'B' && s.side != 'S') return;
    if (s.absolute_flag == 'Y') {
        if (s.minimum == 0 || s.maximum == 0) return;
        if (Within(s.minimum, range)) SetPair(lim, s.side, true, s.minimum);
        if (Within(s.maximum, range)) SetPair(lim, s.side, false, s.maximum);
        return;
    }
    const int64_t hundred = 100 * kPercentScale;
    if (s.minimum <= 0 || s.minimum >= hundred || s.maximum <= 0 || s.maximum >= hundred) return;
    int32_t lower = 0, upper = 0;
    PercentPrices(s, range.base, lower, upper);
    if (lower >= range.low) SetPair(lim, s.side, true, lower);
    if (upper <= range.high) SetPair(lim, s.side, false, upper);
}

int32_t RoundUpToTick(int32_t price, int32_t tick) {
    if (tick <= 0 || price % tick == 0) return price;
    return int32_t((int64_t(price) + tick) / tick * tick);
}

void RoundLimits(ldb_ord_ent_lim& lim, int32_t tick) {
    lim.buy_min_price = RoundUpToTick(lim.buy_min_price, tick);
    lim.buy_max_price = RoundUpToTick(lim.buy_max_price, tick);
    lim.sell_min_price = RoundUpToTick(lim.sell_min_price, tick);
    lim.sell_max_price = RoundUpToTick(lim.sell_max_price, tick);
}

}  // namespace localdb
