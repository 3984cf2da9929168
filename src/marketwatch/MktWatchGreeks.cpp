// The derived values of the decoder's rows: implied volatility and greeks of
// options against their underlying, the implied carry of futures, the
// implied yield of interest-rate futures and the bond yield of assets.
#include <cstring>
#include <string>

#include "app/CAppCommands.h"
#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"

namespace {

constexpr double kPriceScale = 10000000.0;
constexpr double kRateScale = 10000.0;

std::string DateText(const CUtility& utility, int32_t t) {
    char text[16] = {};
    utility.ExchTimeToDateText(t, text);
    return text;
}

}  // namespace

int32_t CMktWatchThrdHndlr::ReadPrice(int32_t token) const {
    CKorvexDB* db = Db();
    if (!db) return 0;
    ldb_market_info market{};
    if (db->GetMarketInfoByToken(token, 1, &market) == 0 && market.last_traded_price != 0)
        return market.last_traded_price;
    ldb_watch_record watch{};
    if (db->GetWatchRecord(token, 1, 0, &watch, 1) == 0) return watch.row_numbers_48[4];  // offset 64
    return 0;
}

void CMktWatchThrdHndlr::ComputeGreeksForOption(MW_TOKEN_SUBSCRIPTION& entry, int32_t token, CMWThrdHndResult& row) {
    if (entry.underlying == 0) return;
    MW_TOKEN_SUBSCRIPTION* underlying = FindSubscription(entry.underlying, entry.market_type);
    OPTION_GREEKS g{};
    if (underlying && ComputeGreeks(entry, token, *underlying, entry.underlying, g)) row.greeks.emplace(token, g);
}

void CMktWatchThrdHndlr::ComputeGreeksForDependants(MW_TOKEN_SUBSCRIPTION& underlying, int32_t token,
                                                    CMWThrdHndResult& row) {
    const std::vector<int32_t> dependants = underlying.dependants;  // the entries may move no element
    for (int32_t option : dependants) {
        MW_TOKEN_SUBSCRIPTION* entry = FindSubscription(option, underlying.market_type);
        OPTION_GREEKS g{};
        if (entry && ComputeGreeks(*entry, option, underlying, token, g)) row.greeks.emplace(option, g);
    }
}

int CMktWatchThrdHndlr::ComputeGreeks(MW_TOKEN_SUBSCRIPTION& e, int32_t eToken, MW_TOKEN_SUBSCRIPTION& u,
                                      int32_t uToken, OPTION_GREEKS& g) {
    g = OPTION_GREEKS{};
    CUtility& utility = m_Session.GetUtility();
    CKorvexDB* db = Db();
    double years = 0;
    ldb_security_info contract{};
    if (db && db->GetSecurityInfoByToken(eToken, &contract) == 0)
        years = utility.YearsToExpiry(DateText(utility, contract.expiry_date));
    // Past its expiry day a contract has no time to price: no greeks, no carry
    // (the formulas divide by the root of the time).
    if (years < 0) return 0;
    const double years1 = years == 0 ? 1.0 / 365.0 : years;

    int32_t uPrice = u.last_price;
    if (uToken >= 1) {
        ldb_asset_info asset{};
        if (db && db->ReadAssetInfo(uToken, &asset) == 0) uPrice = u.last_price = asset.deal_price;
    } else if (uPrice <= 0) {
        uPrice = ReadPrice(uToken);
    }
    if (m_Model != 'K' && uPrice <= 0) return 0;
    int32_t ePrice = e.last_price;
    if (ePrice == 0) ePrice = ReadPrice(eToken);

    if (e.option_type[0] == 0 || std::strncmp(e.option_type, "XX", 2) == 0) {
        // A future: its implied carry against the underlying.
        int32_t d = 0;
        ldb_divirate_info dividend{};
        if (m_Session.IsMarketLoggedOn(1) && db && db->GetDivIrate(eToken, &dividend, 1) == 0)
            d = dividend.interest_rate;
        if (uPrice == d || years == 0 || ePrice == 0) return 0;
        g.iv = CUtility::LogRateBps(d, uPrice, ePrice, years);
        return 1;
    }

    if (static_cast<int>(utility.GetInterestRate()) < 0 || ePrice <= 0) return 0;
    const double rd = m_DomesticRate / kRateScale;
    auto foreign = m_ForeignRates.find(uToken);
    const double rf = foreign == m_ForeignRates.end() ? 0.0 : foreign->second / kRateScale;
    const double carry = rd - rf;

    double future = 0;
    if (m_Model != 'B' && m_Model != 'G') {
        ldb_security_info data{};
        if (db && db->GetSecurityDataFromToken(eToken, &data) == 0 && std::strncmp(data.instrument_name, "OPT", 3) == 0) {
            char name[8] = {};
            std::memcpy(name, data.instrument_name, strnlen(data.instrument_name, 7));
            std::memcpy(name, "FUT", 3);
            const int32_t futureToken = utility.GetContractToken(data.symbol, data.expiry_date, name);
            int32_t price = 0;
            if (futureToken != 0 && db->GetMarketInfoByMarket(futureToken, &price) == 0) future = price;
        }
    }

    const bool ivOn = m_Session.m_Switches[kSwitchImpliedVolatility].load(std::memory_order_relaxed) != 0;
    const bool greeksOn = m_Session.m_Switches[kSwitchOptionGreeks].load(std::memory_order_relaxed) != 0;
    COptionPricing* pricing = Pricing();
    const bool call = std::strncmp(e.option_type, "CE", 2) == 0;
    const double s = uPrice / kPriceScale, k = e.strike / kPriceScale, p = ePrice / kPriceScale, f = future / kPriceScale;
    if ((ivOn || greeksOn) && pricing) {
        double vol = 0;
        if (m_Model == 'B')
            vol = call ? pricing->ImpliedVolCall(s, k, carry, years1, p) : pricing->ImpliedVolPut(s, k, carry, years1, p);
        else if (m_Model == 'G')
            vol = call ? pricing->ImpliedVolCall2(s, k, rd, rf, years1, p) : pricing->ImpliedVolPut2(s, k, rd, rf, years1, p);
        else
            vol = call ? pricing->ImpliedVolCall3(f, k, carry, years1, p) : pricing->ImpliedVolPut3(f, k, carry, years1, p);
        g.iv = 100.0 * vol;
    }
    if (greeksOn && pricing) {
        const double vol = g.iv / 100.0;
        double price = 0;
        if (m_Model == 'B')
            pricing->OptionGreeksNoPremium(vol, carry, s, e.strike, years, e.option_type, g.delta, g.gamma, g.theta,
                                           g.vega, g.rho);
        else if (m_Model == 'G' && call)
            pricing->OptionPriceGreeksGK(s, k, rd, rf, years, vol, g.delta, g.gamma, g.theta, g.vega, g.rho, price);
        else if (m_Model == 'G')
            pricing->OptionPriceGreeksGKPut(s, k, rd, rf, years, vol, g.delta, g.gamma, g.theta, g.vega, g.rho, price);
        else
            pricing->OptionGreeksNoPremium(vol, 0, f, e.strike, years, e.option_type, g.delta, g.gamma, g.theta,
                                           g.vega, g.rho);
    }
    if (!ivOn) g.iv = 0;
    return 1;
}

namespace {

// The yield of a bond quoted at `price` (currency units) for settlement on
// `settlement`, from the asset's maturity date text and coupon (percent).
double YieldOf(const CUtility& utility, double price, const std::string& settlement, const std::string& maturity,
               double coupon) {
    const std::string lastCoupon = CUtility::AdjustDateBySixMonths(maturity, settlement);
    std::vector<int32_t> flows;
    CUtility::FillDateList(lastCoupon, maturity, flows);
    (void)utility;
    return CUtility::BondYield(coupon / 100.0, price, settlement.c_str(), lastCoupon.c_str(), flows, 0);
}

}  // namespace

void CMktWatchThrdHndlr::ComputeImpliedYield(const MW_TOKEN_SUBSCRIPTION& e, int32_t token, CMWThrdHndResult& row) {
    const double price = e.last_price / kPriceScale;
    if (price == 0) return;
    CUtility& utility = m_Session.GetUtility();
    if (m_SettlementDate.empty()) m_SettlementDate = utility.AddWorkingDays(DateText(utility, 0));
    // The bond is delivered on the working day after the contract's expiry:
    // that is the settlement its price stands for.
    std::string delivery = m_SettlementDate;
    ldb_security_info contract{};
    if (CKorvexDB* db = Db(); db && db->GetSecurityInfoByToken(token, &contract) == 0) {
        char date[16] = {}, time[16] = {};
        CUtility::ExchTimeToDateTimeText(contract.expiry_date, date, time);
        delivery = utility.AddWorkingDays(date);
    }
    std::string maturity;
    double coupon = 0;
    if (!m_Session.GetAssetEntry(e.underlying, maturity, coupon) || maturity.empty()) return;
    row.yield = YieldOf(utility, price, delivery, maturity, coupon);
}

void CMktWatchThrdHndlr::ComputeBondYield(int32_t assetToken, int32_t hostPrice, CMWThrdHndResult& row) {
    const double price = hostPrice / kPriceScale;
    if (price == 0) return;
    CUtility& utility = m_Session.GetUtility();
    const std::string settlement = utility.AddWorkingDays(DateText(utility, 0));
    std::string maturity;
    double coupon = 0;
    if (!m_Session.GetAssetEntry(assetToken, maturity, coupon) || maturity.empty()) return;
    row.yield = YieldOf(utility, price, settlement, maturity, coupon);
}
