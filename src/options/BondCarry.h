// The carry arithmetic of a futures contract on a coupon-paying bond: accrued
// interest at spot and at the futures' settlement, the coupon paid in between,
// and the three conversions between the futures price, its carry cost and its
// yield. Pure functions of the dates and numbers the calculator reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bondcarry {

// The carry cost methods, in the order of the calculator's combo.
enum class Method : int { kSimple = 0, kDaily, kContinuous };

struct Inputs {
    double coupon = 0;           // percent a year, paid twice a year
    double underlyingPrice = 0;  // clean price of the bond per 100
    Method method = Method::kSimple;
    std::string settlement;      // spot settlement date, "DDMMMYYYY"
    std::string settExpiry;      // settlement of the futures at expiry
    std::string expiry;          // the futures' expiry date
    std::string lastCoupon;      // the coupon date at or before the settlement date
    std::vector<int32_t> schedule;  // the coupon dates after it, to maturity (30/360 calendar)
};

// The quantities the three conversions share.
struct Terms {
    double a0 = 0;  // accrued interest at spot settlement
    double d0 = 0;  // dirty spot price
    double aF = 0;  // accrued interest at the futures' settlement
    double c = 0;   // the coupon paid before the futures' expiry (0 when none)
    double t1 = 0;  // actual days from spot settlement to the futures' settlement
    double t2 = 0;  // actual days from that coupon to the futures' settlement (0 when none)
};

// Whole days from the first date to the second: on the real calendar, and on
// the one of 30-day months and 360-day years.
int32_t ActualDays(const std::string& from, const std::string& to);
int32_t Days360(const std::string& from, const std::string& to);

Terms MakeTerms(const Inputs& in);
// What an amount of 1 earns over `days` at `rate` percent a year by the method.
double Growth(Method method, double rate, double days);
// The carry cost of a futures price; none when its denominators are 0.
std::optional<double> CarryCostFromPrice(const Inputs& in, double price);
double PriceFromCarryCost(const Inputs& in, double rate);
// The clean futures price whose coupons, discounted to the futures'
// settlement at the yield (semi-annual, 30/360), are worth its dirty price.
double PriceFromYield(const Inputs& in, double yield);

}  // namespace bondcarry
