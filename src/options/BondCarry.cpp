// The carry arithmetic of bond futures: accrued interest, the intermediate
// coupon, and the price, carry cost and yield conversions.
#include "options/BondCarry.h"

#include <algorithm>
#include <cmath>

#include "runtime/CUtility.h"

namespace bondcarry {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr int kMostNewtonSteps = 50;
constexpr double kPriceTolerance = 1e-11;

int64_t ActualTime(const std::string& date) {
    return CUtility::DateTimeTextToExchTime(nullptr, date.c_str(), nullptr, nullptr);
}
// The 32-bit result is read as unsigned before it widens, so a date with the top bit set counts as
// a large positive time and not as a negative one.
int64_t Time360(const std::string& date) {
    return static_cast<uint32_t>(CUtility::DateTextToExchTime(nullptr, date.c_str(), nullptr, nullptr));
}

}  // namespace

int32_t ActualDays(const std::string& from, const std::string& to) {
    return static_cast<int32_t>((ActualTime(to) - ActualTime(from)) / 86400);
}

int32_t Days360(const std::string& from, const std::string& to) {
    return static_cast<int32_t>((Time360(to) - Time360(from)) / 86400);
}

Terms MakeTerms(const Inputs& in) {
    Terms t;
    t.a0 = Days360(in.lastCoupon, in.settlement) * in.coupon / 360.0;
    t.d0 = in.underlyingPrice + t.a0;
    // The next coupon after the last one, on the real calendar with its day kept.
    std::string next = in.lastCoupon;
    CUtility::NextSixMonthDate(next, nullptr);
    // A coupon on or before expiry restarts the accrual at its own date and is held as cash. With
    // a coupon of 8 and settlement 30 days after it, aF is 30 * 8 / 360 = 0.667 and c is 4.
    // Otherwise aF runs on from the last coupon, while c and t2 stay 0 and drop out of the sums.
    if (ActualTime(next) <= ActualTime(in.expiry) && !in.schedule.empty()) {
        const int64_t first = static_cast<uint32_t>(in.schedule.front());
        t.aF = static_cast<double>((Time360(in.settExpiry) - first) / 86400) * in.coupon / 360.0;
        t.c = in.coupon / 2.0;
        t.t2 = ActualDays(next, in.settExpiry);
    } else {
        t.aF = Days360(in.lastCoupon, in.settExpiry) * in.coupon / 360.0;
    }
    t.t1 = ActualDays(in.settlement, in.settExpiry);
    return t;
}

double Growth(Method method, double rate, double days) {
    switch (method) {
        // The rate is in percent on a 365-day year, hence 36500: 6 percent over 73 days is 0.012
        // by simple interest.
        case Method::kDaily: return std::pow(1.0 + rate / 36500.0, days) - 1.0;
        case Method::kContinuous: return std::exp(days * rate / 36500.0) - 1.0;
        case Method::kSimple: break;
    }
    return rate * days / 36500.0;
}

std::optional<double> CarryCostFromPrice(const Inputs& in, double price) {
    const Terms t = MakeTerms(in);
    const double dirty = price + t.aF;
    // Solving the simple-interest carried price for the rate gives dirty + c - d0 over this sum,
    // times 36500.
    const double base = t.t1 * t.d0 - t.t2 * t.c;
    if (base == 0) return std::nullopt;
    const double r0 = (dirty + t.c - t.d0) / base * 36500.0;
    const double a = Growth(in.method, r0, t.t1) * t.d0;
    const double b = Growth(in.method, r0, t.t2) * t.c;
    // r0 is 0 when the price carries nothing; the ratio below is then 0 / 0.
    if (a - b == 0) return std::nullopt;
    // With simple interest a - b equals dirty - d0 + c, so the ratio is 1 and the result is r0
    // itself.
    double carry = r0 * (dirty - (t.d0 - t.c)) / (a - b);
    if (!std::isfinite(carry)) return std::nullopt;
    // The step above is exact for simple interest only; with compounding it is
    // the start of Newton's steps to the rate whose carried price is the price.
    for (int step = 0; in.method != Method::kSimple && step < kMostNewtonSteps; ++step) {
        const double error = PriceFromCarryCost(in, carry) - price;
        if (std::fabs(error) < kPriceTolerance) break;
        // The step grows with the rate but has a floor of 1e-7, so that a rate near 0 still gives
        // a usable difference.
        const double h = std::max(1e-7, std::fabs(carry) * 1e-7);
        const double slope = (PriceFromCarryCost(in, carry + h) - PriceFromCarryCost(in, carry - h)) / (2 * h);
        if (slope == 0 || !std::isfinite(slope)) break;
        carry -= error / slope;
        if (!std::isfinite(carry)) return std::nullopt;
    }
    return carry;
}

double PriceFromCarryCost(const Inputs& in, double rate) {
    const Terms t = MakeTerms(in);
    const double a = Growth(in.method, rate, t.t1) * t.d0;
    const double b = Growth(in.method, rate, t.t2) * t.c;
    // The coupon c and its growth b come off because the holder of the bond receives c and earns
    // on it for t2 days.
    return t.d0 + a - t.c - b - t.aF;
}

double PriceFromYield(const Inputs& in, double yield) {
    const double aF = Days360(in.lastCoupon, in.settExpiry) * in.coupon / 360.0;
    const double e = static_cast<double>(Time360(in.settExpiry));
    const double payment = 100.0 * in.coupon / 200.0;
    double pv = 0;
    for (size_t i = 0; i < in.schedule.size(); ++i) {
        const double tau = (static_cast<double>(static_cast<uint32_t>(in.schedule[i])) - e) / kSecondsPerDay / 360.0;
        // The last payment also returns the principal: a coupon of 8 pays 4 each time and 104 at
        // the end.
        const double cash = payment + (i + 1 == in.schedule.size() ? 100.0 : 0.0);
        pv += cash / std::pow(1.0 + yield / 200.0, 2.0 * tau);
    }
    return pv - aF;
}

}  // namespace bondcarry
