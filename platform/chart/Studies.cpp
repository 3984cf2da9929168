/*
 * Computes the indicator studies by closing the gaps in a series, working on the dense values and
 * putting the results back at their old indices. OnValued does this for the averages and the RSI:
 * Usable checks the period, Compact gathers the values, a helper computes, and Scatter restores
 * the places. The Bollinger band and the stochastics keep their own index lists, while MACD and
 * the stochastic smoothing are built from the public averages. Nothing is shared between calls.
 */
#include "platform/chart/Studies.h"

#include <algorithm>
#include <cstddef>

namespace platform::chart {

namespace {

// The points of a series that have a value, in order, and where they stand.
struct Valued {
    // Runs parallel to v: v[j] came from index at[j] of the full series, in rising order.
    std::vector<size_t> at;
    Series v;
};

Valued Compact(const Series& x) {
    Valued out;
    for (size_t i = 0; i < x.size(); ++i)
        if (HasValue(x[i])) {
            out.at.push_back(i);
            out.v.push_back(x[i]);
        }
    return out;
}

// A study's values on the valued points, put back at their places.
Series Scatter(size_t size, const std::vector<size_t>& at, const Series& values) {
    Series out(size, kNoValue);
    for (size_t j = 0; j < at.size(); ++j) out[at[j]] = values[j];
    return out;
}

// The count is the full length, gaps included, so a usable period can still exceed the number of
// valued points; the studies have to cope with that themselves. A period equal to the length is
// refused.
bool Usable(int n, size_t count) { return n > 1 && static_cast<size_t>(n) < count; }

Series SimpleOf(const Series& v, int n) {
    Series out(v.size(), kNoValue);
    long double sum = 0;  // long double: a running sum over a million points stays exact enough
    for (size_t j = 0; j < v.size(); ++j) {
        sum += v[j];
        // Once the window is full, the value that leaves it is taken off: with n = 3 over 1, 2, 3,
        // 4 the sum goes from 6 to 10 - 1 = 9, and the average from 2 to 3.
        if (j >= static_cast<size_t>(n)) sum -= v[j - n];
        if (j + 1 >= static_cast<size_t>(n)) out[j] = static_cast<double>(sum / n);
    }
    return out;
}

Series ExponentialOf(const Series& v, int n) {
    Series out(v.size(), kNoValue);
    // Gaps may leave fewer than n values, and the seeding loop below would then read past the end.
    if (v.size() < static_cast<size_t>(n)) return out;
    const double alpha = 2.0 / (n + 1);
    double sum = 0;
    for (int j = 0; j < n; ++j) sum += v[j];
    double ema = sum / n;
    out[n - 1] = ema;
    for (size_t j = n; j < v.size(); ++j) {
        // With n = 3 over 1, 2, 3, 6 the seed is 2 and alpha 0.5, so the next value is 2 + 0.5 x 4
        // = 4.
        ema += alpha * (v[j] - ema);
        out[j] = ema;
    }
    return out;
}

Series WeightedOf(const Series& v, int n) {
    Series out(v.size(), kNoValue);
    if (v.size() < static_cast<size_t>(n)) return out;
    const long double weights = n * (n + 1) / 2.0L;
    long double weighted = 0, window = 0;  // over v[j-n+1 .. j]
    for (int j = 0; j < n; ++j) {
        weighted += static_cast<long double>(j + 1) * v[j];
        window += v[j];
    }
    out[n - 1] = static_cast<double>(weighted / weights);
    for (size_t j = n; j < v.size(); ++j) {
        // Each older value loses one weight; the new one comes in with n.
        weighted += static_cast<long double>(n) * v[j] - window;
        // The window moves only after the weighted sum has used its old total. With n = 3, going
        // from 1, 2, 3 to 2, 3, 4: 14 + 3 x 4 - 6 = 20, which is 2 + 6 + 12.
        window += v[j] - v[j - n];
        out[j] = static_cast<double>(weighted / weights);
    }
    return out;
}

// A study of the valued points, back at their places; no values when the
// period does not fit the series.
template <class Fn>
Series OnValued(const Series& x, int n, Fn study) {
    if (!Usable(n, x.size())) return Series(x.size(), kNoValue);
    Valued c = Compact(x);
    return Scatter(x.size(), c.at, study(c.v, n));
}

}  // namespace

Series SimpleAverage(const Series& x, int n) { return OnValued(x, n, SimpleOf); }
Series ExponentialAverage(const Series& x, int n) { return OnValued(x, n, ExponentialOf); }
Series WeightedAverage(const Series& x, int n) { return OnValued(x, n, WeightedOf); }

Band BollingerBand(const Series& x, int n, double k) {
    Band b{Series(x.size(), kNoValue), Series(x.size(), kNoValue), Series(x.size(), kNoValue)};
    if (!Usable(n, x.size())) return b;
    Valued c = Compact(x);
    // Usable has ensured n is at least 2, so n - 1 cannot wrap round as an unsigned index.
    for (size_t j = n - 1; j < c.v.size() && c.v.size() >= static_cast<size_t>(n); ++j) {
        // Each window in two passes: a flat stretch gives a deviation of exactly 0.
        double sum = 0;
        for (size_t i = j + 1 - n; i <= j; ++i) sum += c.v[i];
        const double mean = sum / n;
        double squares = 0;
        for (size_t i = j + 1 - n; i <= j; ++i) squares += (c.v[i] - mean) * (c.v[i] - mean);
        const double sd = std::sqrt(squares / n);
        b.middle[c.at[j]] = mean;
        // Values 2 and 4 with n = 2 and k = 2 have mean 3 and deviation 1, so the band runs from 1
        // to 5.
        b.upper[c.at[j]] = mean + k * sd;
        b.lower[c.at[j]] = mean - k * sd;
    }
    return b;
}

Series Rsi(const Series& x, int n) {
    return OnValued(x, n, [](const Series& v, int period) {
        Series out(v.size(), kNoValue);
        double up = 0, all = 0;
        int changes = 0;
        // The first value has no change before it, so the first result stands at valued point n,
        // counted from 0.
        for (size_t j = 1; j < v.size(); ++j) {
            const double d = v[j] - v[j - 1];
            const double u = d > 0 ? d : 0, a = std::fabs(d);
            ++changes;
            if (changes < period) {
                // Until the period is filled, up and all hold plain sums; from the n-th change on
                // they hold smoothed means.
                up += u;
                all += a;
                continue;
            }
            if (changes == period) {
                up = (up + u) / period;
                all = (all + a) / period;
            } else {
                up = (up * (period - 1) + u) / period;
                all = (all * (period - 1) + a) / period;
            }
            // A flat stretch would divide 0 by 0, hence the 50. With n = 2 over 10, 11, 10.5, up
            // is 0.5 and all 0.75, giving about 66.7.
            out[j] = all == 0 ? 50.0 : 100.0 * up / all;
        }
        return out;
    });
}

MacdLines Macd(const Series& x, int slow, int fast, int signal) {
    // Sorting the periods means that swapped arguments give the same lines.
    const int shorter = std::min(slow, fast), longer = std::max(slow, fast);
    const Series f = ExponentialAverage(x, shorter), s = ExponentialAverage(x, longer);
    MacdLines m{Series(x.size(), kNoValue), {}, Series(x.size(), kNoValue)};
    for (size_t i = 0; i < x.size(); ++i)
        if (HasValue(f[i]) && HasValue(s[i])) m.macd[i] = f[i] - s[i];
    // The points before the longer average starts have no value and are skipped, so the signal is
    // seeded from real MACD values. With periods 26, 12 and 9 and no gaps, MACD starts at index 25
    // and the signal at 33.
    m.signal = ExponentialAverage(m.macd, signal);
    for (size_t i = 0; i < x.size(); ++i)
        if (HasValue(m.macd[i]) && HasValue(m.signal[i])) m.histogram[i] = m.macd[i] - m.signal[i];
    return m;
}

StochasticLines FastStochastic(const Series& high, const Series& low, const Series& close, int n, int d) {
    const size_t size = close.size();
    StochasticLines s{Series(size, kNoValue), Series(size, kNoValue)};
    if (!Usable(n, size)) return s;
    std::vector<size_t> at;
    // Stops at the shortest of the three series, so high and low may be shorter than close.
    for (size_t i = 0; i < size && i < high.size() && i < low.size(); ++i)
        if (HasValue(high[i]) && HasValue(low[i]) && HasValue(close[i])) at.push_back(i);
    for (size_t j = n - 1; j < at.size() && at.size() >= static_cast<size_t>(n); ++j) {
        // The window's last point seeds both extremes, which is why the loop below stops before j.
        double hh = high[at[j]], ll = low[at[j]];
        for (size_t i = j + 1 - n; i < j; ++i) {
            hh = std::max(hh, high[at[i]]);
            ll = std::min(ll, low[at[i]]);
        }
        // Equal extremes leave the point without value, and the smoothing then skips it. A high of
        // 12, a low of 8 and a close of 11 give 75.
        if (hh > ll) s.k[at[j]] = 100.0 * (close[at[j]] - ll) / (hh - ll);
    }
    s.d = SimpleAverage(s.k, d);
    return s;
}

StochasticLines SlowStochastic(const Series& high, const Series& low, const Series& close, int n, int d) {
    const StochasticLines fast = FastStochastic(high, low, close, n, d);
    StochasticLines s;
    // Each smoothing delays the start by d - 1 points: with n = 14, d = 3 and a value at every
    // point, the fast %K starts at index 13, this line at 15 and %D at 17.
    s.k = SimpleAverage(fast.k, d);
    s.d = SimpleAverage(s.k, d);
    return s;
}

double Maximum(const Series& x) {
    // Here kNoValue means that nothing has been found yet, so the first value is taken whatever
    // its size.
    double best = kNoValue;
    for (double v : x)
        if (HasValue(v) && (best == kNoValue || v > best)) best = v;
    return best;
}

double Minimum(const Series& x) {
    double best = kNoValue;
    for (double v : x)
        if (HasValue(v) && (best == kNoValue || v < best)) best = v;
    return best;
}

LeastSquaresLine LeastSquares(const Series& x) {
    double sx = 0, sy = 0;
    size_t count = 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (HasValue(x[i])) {
            // The real index is summed, so a gap still counts as distance along x, unlike in the
            // averages.
            sx += static_cast<double>(i);
            sy += x[i];
            ++count;
        }
    LeastSquaresLine line;
    if (count == 0) return line;
    const double mx = sx / count, my = sy / count;
    double sxy = 0, sxx = 0;  // centred sums keep the figures small
    for (size_t i = 0; i < x.size(); ++i)
        if (HasValue(x[i])) {
            const double dx = static_cast<double>(i) - mx;
            sxy += dx * (x[i] - my);
            sxx += dx * dx;
        }
    // A single point has no spread in x and gets slope 0. For 1, 3, 5 the sums are 4 and 2, so the
    // slope is 2 and the intercept 3 - 2 x 1 = 1.
    line.slope = sxx > 0 ? sxy / sxx : 0;
    line.intercept = my - line.slope * mx;
    line.valid = true;
    return line;
}

// A series without values also gives 0; only the valid flag of LeastSquares tells it from a flat
// one.
double Slope(const Series& x) { return LeastSquares(x).slope; }

}  // namespace platform::chart
