// The indicator studies of the chart kit: averages, bands, oscillators and the
// series statistics, each a plain function of its series.
//
// Every study skips points without value: it works on the points that have a
// value, in order, as if the others were not there, and gives no value at the
// points it skipped. It gives no value until its period is filled, and all
// no-values when its period is 1 or less or not below the series' length.
#pragma once

#include "platform/chart/ChartTypes.h"

namespace platform::chart {

// Simple average over n: SMA_i = (x_i + ... + x_(i-n+1)) / n.
Series SimpleAverage(const Series& x, int n);

// Exponential average over n: alpha = 2 / (n + 1); the n-th value is seeded
// with the simple average of the first n, then EMA_i = EMA_(i-1) + alpha (x_i - EMA_(i-1)).
Series ExponentialAverage(const Series& x, int n);

// Weighted average over n: (sum for c = 1 to n of c x SMA of length c) / (n (n + 1) / 2),
// which is the same sum as (n x_i + (n-1) x_(i-1) + ... + 1 x_(i-n+1)) / (n (n + 1) / 2).
Series WeightedAverage(const Series& x, int n);

// Bollinger band over n: the simple average (middle) and, above and below it,
// k population standard deviations of the same n values.
struct Band {
    Series upper;
    Series middle;
    Series lower;
};
Band BollingerBand(const Series& x, int n, double k);

// Relative strength index over n: d = the change from the previous value;
// U = d where positive, else 0; A = |d|. Both are smoothed: the first n - 1
// changes give no value, the n-th the mean of the first n, each later one
// (previous x (n - 1) + value) / n. RSI = 100 U / A, and 50 where both are 0.
Series Rsi(const Series& x, int n);

// MACD: the fast exponential average (the smaller period) minus the slow one;
// the signal is the exponential average of that over its own period, and the
// histogram their difference (MACD - signal).
struct MacdLines {
    Series macd;
    Series signal;
    Series histogram;
};
MacdLines Macd(const Series& x, int slow, int fast, int signal);

// Stochastic oscillators over n with smoothing d, of the points where high,
// low and close all have a value. Fast: %K = 100 (C - LLn) / (HHn - LLn) with
// LLn and HHn the lowest low and the highest high of the last n points (no
// value where they are equal); %D = the simple average of %K over d.
// Slow: %K = the simple average over d of the fast %K; %D = the simple
// average over d of that.
struct StochasticLines {
    Series k;
    Series d;
};
StochasticLines FastStochastic(const Series& high, const Series& low, const Series& close, int n, int d);
StochasticLines SlowStochastic(const Series& high, const Series& low, const Series& close, int n, int d);

// The largest and the smallest value (kNoValue when none has a value).
double Maximum(const Series& x);
double Minimum(const Series& x);

// The least-squares line y = intercept + slope x through the points with a
// value (x = the point's index); with fewer than two points the slope is 0
// and the line runs flat through the one value (valid only with one or more).
struct LeastSquaresLine {
    double slope = 0;
    double intercept = 0;
    bool valid = false;
};
LeastSquaresLine LeastSquares(const Series& x);
// The slope of that line: its change per point.
double Slope(const Series& x);

}  // namespace platform::chart
