// The studies against figures worked by hand, on short series with points
// without value inside them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/chart/Studies.h"

namespace {

using namespace platform::chart;

constexpr double NV = kNoValue;

// Expected values: NV where the study must give none.
void ExpectSeries(const Series& got, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == NV) EXPECT_FALSE(HasValue(got[i])) << what << " at " << i << " gave " << got[i];
        else EXPECT_NEAR(got[i], want[i], 1e-9) << what << " at " << i;
    }
}

TEST(Studies, AveragesOfThreeAndFiveSkipTheGaps) {
    const Series a{1, 2, NV, 4, 5, 7, NV, 6};
    ExpectSeries(SimpleAverage(a, 3), {NV, NV, NV, 7.0 / 3, 11.0 / 3, 16.0 / 3, NV, 6}, "SMA 3");
    // alpha 0.5, seeded with the first simple average
    ExpectSeries(ExponentialAverage(a, 3), {NV, NV, NV, 7.0 / 3, 11.0 / 3, 16.0 / 3, NV, 17.0 / 3}, "EMA 3");
    // weights 1, 2, 3 over 6: the sum of c x SMA of length c
    ExpectSeries(WeightedAverage(a, 3), {NV, NV, NV, 17.0 / 6, 25.0 / 6, 35.0 / 6, NV, 37.0 / 6}, "WMA 3");

    const Series b{10, 11, 12, NV, 13, 15, 14, 16, 18};
    ExpectSeries(SimpleAverage(b, 5), {NV, NV, NV, NV, NV, 12.2, 13, 14, 15.2}, "SMA 5");
    // alpha 1/3
    ExpectSeries(ExponentialAverage(b, 5), {NV, NV, NV, NV, NV, 12.2, 12.8, 208.0 / 15, 686.0 / 45}, "EMA 5");
    ExpectSeries(WeightedAverage(b, 5), {NV, NV, NV, NV, NV, 13, 13.6, 14.6, 239.0 / 15}, "WMA 5");
}

TEST(Studies, BollingerBandIsTheAverageAndTwoPopulationDeviations) {
    const Series x{2, 4, 4, NV, 4, 5, 5, 7, 9, 5, 5, 13};
    const Band b = BollingerBand(x, 10, 2);
    for (size_t i = 0; i < 10; ++i) EXPECT_FALSE(HasValue(b.upper[i]) || HasValue(b.middle[i]) || HasValue(b.lower[i]));
    // 2 4 4 4 5 5 7 9 5 5: mean 5, squares 32, variance 3.2
    EXPECT_NEAR(b.middle[10], 5, 1e-9);
    EXPECT_NEAR(b.upper[10], 5 + 2 * std::sqrt(3.2), 1e-9);
    EXPECT_NEAR(b.lower[10], 5 - 2 * std::sqrt(3.2), 1e-9);
    // 4 4 4 5 5 7 9 5 5 13: mean 6.1, squares 74.9
    EXPECT_NEAR(b.middle[11], 6.1, 1e-9);
    EXPECT_NEAR(b.upper[11], 6.1 + 2 * std::sqrt(7.49), 1e-9);
    EXPECT_NEAR(b.lower[11], 6.1 - 2 * std::sqrt(7.49), 1e-9);
    // A flat stretch has no width at all.
    const Band flat = BollingerBand(Series(12, 80.25), 10, 2);
    EXPECT_EQ(flat.upper[11], 80.25);
    EXPECT_EQ(flat.lower[11], 80.25);
}

TEST(Studies, RsiSmoothsGainsAndMovesAndIsFiftyWhenNothingMoves) {
    // Fourteen changes of +1 and -1 (gains 0.5, moves 1), then +2, then -3.
    Series x;
    for (int i = 0; i <= 14; ++i) x.push_back(i % 2 ? 11 : 10);
    x.push_back(12);
    x.push_back(9);
    x.insert(x.begin() + 5, NV);
    ASSERT_EQ(x.size(), 18u);
    const Series r = Rsi(x, 14);
    for (size_t i = 0; i < 15; ++i) EXPECT_FALSE(HasValue(r[i])) << i;
    EXPECT_NEAR(r[15], 50, 1e-9);
    // gains (0.5 x 13 + 2) / 14, moves (1 x 13 + 2) / 14
    EXPECT_NEAR(r[16], 100 * 8.5 / 15, 1e-9);
    // gains (8.5 / 14 x 13) / 14, moves (15 / 14 x 13 + 3) / 14
    EXPECT_NEAR(r[17], 100 * 110.5 / 237, 1e-9);

    const Series still = Rsi(Series(16, 75.5), 14);
    EXPECT_FALSE(HasValue(still[13]));
    EXPECT_EQ(still[14], 50);
    EXPECT_EQ(still[15], 50);
}

TEST(Studies, MacdOfAStepIsTheDifferenceOfTwoDecays) {
    // 0 for 30 points, then 10 (one point without value among them): after
    // the step an average of period n stands at 10 (1 - (1 - 2 / (n + 1))^(k + 1)).
    Series x(50, 0);
    for (size_t i = 30; i < 50; ++i) x[i] = 10;
    x[40] = NV;
    const MacdLines m = Macd(x, 26, 12, 9);
    auto step = [](int n, int k) { return 10 * (1 - std::pow(1 - 2.0 / (n + 1), k + 1)); };
    auto macd = [&](int k) { return k < 0 ? 0.0 : step(12, k) - step(26, k); };
    for (size_t i = 0; i < 25; ++i) EXPECT_FALSE(HasValue(m.macd[i])) << i;
    EXPECT_NEAR(m.macd[25], 0, 1e-12);
    EXPECT_NEAR(m.macd[33], macd(3), 1e-9);
    EXPECT_FALSE(HasValue(m.macd[40]));
    EXPECT_NEAR(m.macd[41], macd(10), 1e-9);  // the gap is skipped: the eleventh point after the step
    // The signal starts at the ninth MACD value with their mean.
    EXPECT_FALSE(HasValue(m.signal[32]));
    const double seed = (macd(0) + macd(1) + macd(2) + macd(3)) / 9;
    EXPECT_NEAR(m.signal[33], seed, 1e-9);
    EXPECT_NEAR(m.signal[34], seed + 0.2 * (macd(4) - seed), 1e-9);
    EXPECT_NEAR(m.histogram[34], macd(4) - m.signal[34], 1e-12);
    EXPECT_FALSE(HasValue(m.histogram[32]));
    // The periods may come in either order.
    EXPECT_NEAR(Macd(x, 12, 26, 9).macd[41], macd(10), 1e-9);
}

TEST(Studies, StochasticsOfFourteenAndThree) {
    Series close{5, 7, 6, 8, 10, 9, 11, 13, 12, 14, 16, 15, 17, 19, 18, 20, 22, 16};
    close.insert(close.begin() + 3, NV);  // a point without a close drops out of every window
    Series high, low;
    for (double c : close) {
        high.push_back(HasValue(c) ? c + 1 : 50);
        low.push_back(HasValue(c) ? c - 1 : 0);
    }
    const StochasticLines fast = FastStochastic(high, low, close, 14, 3);
    // %K = 100 (C - LL) / (HH - LL) over the last fourteen points.
    ExpectSeries(fast.k, {NV, NV, NV, NV, NV, NV, NV, NV, NV, NV, NV, NV, NV, NV, 93.75, 260.0 / 3, 93.75, 93.75, 160.0 / 3},
                 "fast %K");
    const double d15 = (93.75 + 260.0 / 3 + 93.75) / 3, d17 = (93.75 + 93.75 + 160.0 / 3) / 3;
    EXPECT_FALSE(HasValue(fast.d[15]));
    EXPECT_NEAR(fast.d[16], d15, 1e-9);
    EXPECT_NEAR(fast.d[17], d15, 1e-9);
    EXPECT_NEAR(fast.d[18], d17, 1e-9);

    const StochasticLines slow = SlowStochastic(high, low, close, 14, 3);
    EXPECT_FALSE(HasValue(slow.k[15]));
    EXPECT_NEAR(slow.k[16], d15, 1e-9);
    EXPECT_NEAR(slow.k[18], d17, 1e-9);
    EXPECT_FALSE(HasValue(slow.d[17]));
    EXPECT_NEAR(slow.d[18], (d15 + d15 + d17) / 3, 1e-9);

    // A window without range gives no value.
    const Series flat(16, 20.0);
    EXPECT_FALSE(HasValue(FastStochastic(flat, flat, flat, 14, 3).k[15]));
}

TEST(Studies, StatisticsSkipTheGaps) {
    Series line;
    for (int i = 0; i < 10; ++i) line.push_back(2 * i + 1);
    line[4] = NV;
    line[7] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(Slope(line), 2);
    EXPECT_DOUBLE_EQ(LeastSquares(line).intercept, 1);
    const Series x{NV, 3, -std::numeric_limits<double>::infinity(), 9, -2, NV};
    EXPECT_EQ(Maximum(x), 9);
    EXPECT_EQ(Minimum(x), -2);
    EXPECT_EQ(Maximum(Series{NV, NV}), NV);
    EXPECT_FALSE(LeastSquares(Series{}).valid);
    EXPECT_EQ(Slope(Series{NV, 4, NV}), 0);
}

TEST(Studies, PeriodsThatDoNotFitGiveNoValues) {
    const Series x{1, 2, 3, 4, 5, 6};
    const std::vector<std::function<Series(int)>> studies = {
        [&](int n) { return SimpleAverage(x, n); },
        [&](int n) { return ExponentialAverage(x, n); },
        [&](int n) { return WeightedAverage(x, n); },
        [&](int n) { return BollingerBand(x, n, 2).upper; },
        [&](int n) { return Rsi(x, n); },
        [&](int n) { return FastStochastic(x, x, x, n, 2).k; },
        [&](int n) { return Macd(x, n, n, n).macd; },
    };
    for (size_t s = 0; s < studies.size(); ++s)
        for (int n : {-3, 0, 1, 6, 7, 100000}) {
            const Series out = studies[s](n);
            ASSERT_EQ(out.size(), x.size());
            for (double v : out) EXPECT_FALSE(HasValue(v)) << "study " << s << " period " << n;
        }
    EXPECT_TRUE(SimpleAverage(Series{}, 3).empty());
}

}  // namespace
