// The bond futures' carry arithmetic against day counts and formulas written
// out here: a contract with a coupon before its expiry and one without, a
// settlement on a coupon date, the three methods' round trips, and the price
// that carries nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "options/BondCarry.h"
#include "runtime/CUtility.h"

namespace {

using bondcarry::Inputs;
using bondcarry::Method;

struct Ymd {
    int y, m, d;
};

// Days since 1 March of year 0 of the proleptic calendar.
long Serial(Ymd a) {
    const int y = a.m <= 2 ? a.y - 1 : a.y;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int mp = (a.m + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + a.d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097L + doe;
}
long Actual(Ymd a, Ymd b) { return Serial(b) - Serial(a); }
long Thirty(Ymd a, Ymd b) {
    return (b.y - a.y) * 360L + (b.m - a.m) * 30L + (std::min(b.d, 30) - std::min(a.d, 30));
}

constexpr Ymd kMaturity{2033, 3, 1};
constexpr Ymd kLastCoupon{2026, 9, 1};
constexpr Ymd kNextCoupon{2027, 3, 1};
constexpr double kCoupon = 7.26;
constexpr double kSpot = 101.25;

Inputs Contract(const std::string& settlement, const std::string& expiry, const std::string& settExpiry,
                Method method) {
    Inputs in;
    in.coupon = kCoupon;
    in.underlyingPrice = kSpot;
    in.method = method;
    in.settlement = settlement;
    in.expiry = expiry;
    in.settExpiry = settExpiry;
    in.lastCoupon = CUtility::AdjustDateBySixMonths("01MAR2033", settlement);
    CUtility::FillDateList(in.lastCoupon, "01MAR2033", in.schedule);
    return in;
}

double OwnGrowth(Method m, double r, double t) {
    if (m == Method::kSimple) return r * t / 36500.0;
    if (m == Method::kDaily) return std::pow(1 + r / 36500.0, t) - 1;
    return std::exp(t * r / 36500.0) - 1;
}

TEST(BondCarry, TermsFollowTheCalendarsAndTheIntermediateCoupon) {
    // Settled 15 Jan 2027, the futures settle 26 Mar 2027: the 1 Mar coupon falls in between.
    const Inputs with = Contract("15JAN2027", "25MAR2027", "26MAR2027", Method::kSimple);
    EXPECT_EQ(with.lastCoupon, "01SEP2026");
    const bondcarry::Terms t = bondcarry::MakeTerms(with);
    EXPECT_DOUBLE_EQ(t.a0, Thirty(kLastCoupon, {2027, 1, 15}) * kCoupon / 360.0);
    EXPECT_DOUBLE_EQ(t.d0, kSpot + t.a0);
    EXPECT_DOUBLE_EQ(t.aF, Thirty(kNextCoupon, {2027, 3, 26}) * kCoupon / 360.0);
    EXPECT_DOUBLE_EQ(t.c, kCoupon / 2);
    EXPECT_EQ(t.t1, Actual({2027, 1, 15}, {2027, 3, 26}));
    EXPECT_EQ(t.t2, Actual(kNextCoupon, {2027, 3, 26}));

    // Expiring in February: no coupon before expiry, C = 0 and t2 = 0, accrued from the last coupon.
    const bondcarry::Terms n = bondcarry::MakeTerms(Contract("15JAN2027", "25FEB2027", "26FEB2027", Method::kSimple));
    EXPECT_EQ(n.c, 0);
    EXPECT_EQ(n.t2, 0);
    EXPECT_DOUBLE_EQ(n.aF, Thirty(kLastCoupon, {2027, 2, 26}) * kCoupon / 360.0);
    EXPECT_EQ(n.t1, Actual({2027, 1, 15}, {2027, 2, 26}));

    // Settled on a coupon date: nothing accrued at spot.
    const Inputs onCoupon = Contract("01SEP2026", "25NOV2026", "26NOV2026", Method::kSimple);
    EXPECT_EQ(onCoupon.lastCoupon, "01SEP2026");
    EXPECT_EQ(bondcarry::MakeTerms(onCoupon).a0, 0);
}

TEST(BondCarry, PriceAndCarryCostRoundTripForEachMethod) {
    for (Method m : {Method::kSimple, Method::kDaily, Method::kContinuous}) {
        for (const char* expiry : {"25MAR2027", "25FEB2027"}) {
            SCOPED_TRACE(static_cast<int>(m));
            SCOPED_TRACE(expiry);
            const std::string settle = std::string(expiry).replace(0, 2, "26");
            const Inputs in = Contract("15JAN2027", expiry, settle, m);
            const bondcarry::Terms t = bondcarry::MakeTerms(in);
            const double price = 101.8;
            const auto carry = bondcarry::CarryCostFromPrice(in, price);
            ASSERT_TRUE(carry.has_value());
            // The formula written out: r0, then the method's correction.
            const double dirty = price + t.aF;
            const double r0 = (dirty + t.c - t.d0) / (t.t1 * t.d0 - t.t2 * t.c) * 36500.0;
            const double expected =
                r0 * (dirty - (t.d0 - t.c)) / (OwnGrowth(m, r0, t.t1) * t.d0 - OwnGrowth(m, r0, t.t2) * t.c);
            // Simple interest: the written-out step is the rate itself, r0. With
            // compounding it is only near the rate that carries the price back.
            if (m == Method::kSimple) {
                EXPECT_NEAR(*carry, expected, 1e-9);
                EXPECT_NEAR(*carry, r0, 1e-9);
            } else {
                EXPECT_NEAR(*carry, expected, 0.05);
            }
            const double back = bondcarry::PriceFromCarryCost(in, *carry);
            EXPECT_NEAR(back, t.d0 + OwnGrowth(m, *carry, t.t1) * t.d0 - t.c - OwnGrowth(m, *carry, t.t2) * t.c - t.aF,
                        1e-9);
            EXPECT_NEAR(back, price, 1e-9);
        }
    }
}

TEST(BondCarry, APriceThatCarriesNothingHasNoCarryCost) {
    const Inputs in = Contract("15JAN2027", "25MAR2027", "26MAR2027", Method::kDaily);
    const bondcarry::Terms t = bondcarry::MakeTerms(in);
    // DF + C = D0: r0 is 0 and the correction 0 / 0.
    EXPECT_FALSE(bondcarry::CarryCostFromPrice(in, t.d0 - t.c - t.aF).has_value());
    // Settled on the futures' own settlement day: no days to carry over.
    const Inputs none = Contract("26FEB2027", "25FEB2027", "26FEB2027", Method::kSimple);
    EXPECT_FALSE(bondcarry::CarryCostFromPrice(none, 101).has_value());
}

TEST(BondCarry, PriceFromYieldDiscountsTheScheduleOnThirtyDayMonths) {
    const Inputs in = Contract("15JAN2027", "25MAR2027", "26MAR2027", Method::kSimple);
    const double y = 7.5;
    const Ymd e{2027, 3, 26};
    double pv = 0;
    Ymd d = kNextCoupon;
    for (;;) {
        const bool last = d.y == kMaturity.y && d.m == kMaturity.m;
        const double tau = Thirty(e, d) / 360.0;
        pv += (kCoupon / 2 + (last ? 100.0 : 0.0)) / std::pow(1 + y / 200.0, 2 * tau);
        if (last) break;
        d.m += 6;
        if (d.m > 12) d = {d.y + 1, d.m - 12, d.d};
    }
    const double aF = Thirty(kLastCoupon, e) * kCoupon / 360.0;
    EXPECT_NEAR(bondcarry::PriceFromYield(in, y), pv - aF, 1e-9);
}

}  // namespace
