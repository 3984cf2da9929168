// The market inquiry window's records: each value cell of the two forms, the
// stores it updates on the way (high and low, open interest), and the carry
// cost of a future and the implied volatility of an option.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "depth/CMktInq.h"
#include "depth/MktInqRecords.h"
#include "depth/TextIds.h"
#include "depth/DepthWindow.h"
#include "localdb/CKorvexDB.h"
#include "localdb/VolIntRates.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "runtime/TextIds.h"
#include "ui/CGridCtrl.h"

namespace {

constexpr double kFO = CUtility::kCdPriceScale;
// Tokens from here on are derivative contracts. ShowFORecord looks up assets numbered 1 to 1000 in
// the asset records.
constexpr int32_t kFirstDerivativeToken = 1001;

using depth::Reverse;

using localdb::FieldText;

using depth::Db;

// A time of 0 means no trade yet, and both texts are then emptied instead of showing the clock's
// starting date. Otherwise the time keeps only its first five characters.
void TimeAndDate(int32_t t, std::string& time, std::string& date) {
    if (t == 0) {
        time = date = "";
        return;
    }
    char d[32] = {}, c[32] = {};
    CUtility::ExchTimeToDateTimeText(t, d, c);
    date = d;
    time = std::string(c).substr(0, 5);
}

std::string Printf(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

}  // namespace

// ---- Text formats -------------------------------------------------------------------------------

std::string CMktInq::PriceText(int32_t price) const {
    char text[CUtility::kPriceTextSize] = {};
    CUtility::FormatPriceText(price, text, m_nPricePrecision, 1);
    return text;
}

// 999999999 is the largest count written out. From 1000000000 on, the cell shows stars.
std::string CMktInq::CountText(int64_t n) {
    if (n >= 1000000000) return "***";
    return std::to_string(n);
}

// The host gives -1 for a figure it does not have: the cell stays blank.
std::string CMktInq::GivenPriceText(int32_t price) const { return price == -1 ? "" : PriceText(price); }
std::string CMktInq::GivenCountText(int64_t n) { return n == -1 ? "" : CountText(n); }

std::string CMktInq::HundredthsText(double x) {
    const double v = x / 100;
    if (v > 999999.99) return "***";
    std::string text = Printf("%f", v);
    const size_t dot = text.find('.');
    if (dot != std::string::npos && text.size() > dot + 3) text.resize(dot + 3);
    return text;
}

// Pre-open and post-close share one letter, the first of their text in the string table. Statuses
// not named here show a blank cell.
std::string CMktInq::StatusText(int16_t status) {
    if (status == marketstatus::kPreOpen || status == marketstatus::kPostClose)
        return std::string(1, platform::StringText(kTextPreOpeningAt)[0]);
    if (status == marketstatus::kSuspended) return std::string(1, platform::StringText(kTextMarketStatusS)[0]);
    return "";
}

// ---- The securities record ----------------------------------------------------------------------

void CMktInq::ShowCMRecord(MKTINQ_CM_RECORD& r) {
    // The flag works once: if it is zero, this record is taken as it is and the flag is set, so
    // that the next one is swapped. The swap changes the caller's record in place, so passing the
    // same record twice would turn its fields back.
    if (m_nByteOrderFlag) {
        auto* b = reinterpret_cast<uint8_t*>(&r);
        // The first list holds the offsets of two-byte fields and the second those of four-byte
        // fields. Both depend on the record's exact layout and must change with it.
        for (size_t at : {40, 42, 44, 56, 90, 100}) Reverse(b + at, 2);
        for (size_t at : {46, 50, 58, 62, 66, 70, 74, 78, 82, 86, 92, 96, 102, 106}) Reverse(b + at, 4);
    } else {
        m_nByteOrderFlag = 1;
    }
    CKorvexDB* db = Db();
    const int32_t token = m_Contract.token;
    char indicator[5] = "    ";
    if (db) {
        // The year's high and low go to the store as well as to the cells. This must come after
        // the byte swap, or swapped numbers would be stored.
        const ldb_hilo_info hilo{token, 0, r.year_high, r.year_low};
        db->UpdateYearHighLowData(token, &hilo);
        db->GetCorpActionIndicator(token, indicator);
    }
    std::string time, date;
    TimeAndDate(r.last_trade_time, time, date);
    const std::string series = FieldText(m_Contract.series);
    // XX in either case means no series, and the cell is then left blank.
    const bool none = series == "XX" || series == "xx" || series == "Xx" || series == "xX";
    SetValueCell(2, 1, FieldText(m_Contract.instrument_name));
    SetValueCell(2, 5, FieldText(m_Contract.symbol));
    SetValueCell(2, 7, none ? "" : series);
    SetValueCell(3, 1, StatusText(r.security_status));
    // At most three characters are shown. Without a database these are the blanks the array
    // started with.
    SetValueCell(3, 3, std::string(indicator, strnlen(indicator, 3)));
    SetValueCell(3, 5, PriceText(r.close_price));
    SetValueCell(3, 7, PriceText(r.open_price));
    SetValueCell(3, 9, PriceText(r.high_price));
    SetValueCell(3, 11, PriceText(r.low_price));
    SetValueCell(4, 1, time);
    SetValueCell(4, 3, date);
    SetValueCell(4, 5, CountText(r.last_qty));
    SetValueCell(4, 7, PriceText(r.last_price));
    SetValueCell(4, 9, std::string(1, r.net_change_indicator));
    // The percentage arrives in hundredths: 250 shows as 2.50.
    SetValueCell(4, 11, Printf("%.2f", r.net_change_percent / 100.0));
    SetValueCell(5, 1, CountText(r.traded_qty));
    SetValueCell(5, 3, PriceText(r.year_high));
    SetValueCell(5, 5, PriceText(r.year_low));
    SetValueCell(6, 3, CountText(r.best_buy_qty));
    SetValueCell(6, 5, PriceText(r.best_buy_price));
    SetValueCell(6, 7, PriceText(r.best_sell_price));
    SetValueCell(6, 9, CountText(r.best_sell_qty));
}

// ---- The derivatives record ---------------------------------------------------------------------

void CMktInq::ShowFOContract() {
    // Series, strike and option type each have a marker for none: XX, -1 and XX. The strike is
    // text here, so it is compared as text.
    const std::string series = FieldText(m_Contract.series);
    const std::string strike = FieldText(m_Contract.strike_price);
    const std::string option = FieldText(m_Contract.option_type);
    SetValueCell(0, 1, FieldText(m_Contract.instrument_name));
    SetValueCell(0, 3, FieldText(m_Contract.symbol));
    SetValueCell(0, 5, series == "XX" ? "" : series);
    SetValueCell(0, 7, FieldText(m_Contract.expiry_date));
    SetValueCell(0, 9, strike == "-1" ? "" : strike);
    SetValueCell(0, 11, option == "XX" ? "" : option);
}

// Fills the members that the implied volatility is worked out from. The model is replaced only by
// a stored choice other than zero, so an earlier model stays in use. The foreign rate depends on
// the asset, while the domestic one does not.
void CMktInq::LoadPricingSettings(int32_t assetToken) {
    CKorvexDB* db = Db();
    if (!db) return;
    const ldb_assetvolforintrate_info model = localdb::ReadVolIntRateRow(*db, kVolRowModel);
    if (model.choice != 0) m_cModel = model.choice;
    m_nForeignRate = localdb::EffectiveForeignRate(*db, assetToken);
    m_nDomesticRate = localdb::EffectiveDomesticRate(*db);
}

// Puts the record in byte order, updates the stores, works out the carry cost of a future or the
// implied volatility of an option, and only then fills the cells. The last cells depend on the
// rates set on the way.
void CMktInq::ShowFORecord(MKTINQ_FO_RECORD& r) {
    if (m_nByteOrderFlag) {
        auto* b = reinterpret_cast<uint8_t*>(&r);
        for (size_t at : {44, 46, 58}) Reverse(b + at, 2);
        // Walks the four-byte fields from 40 to 140. Offsets 44 and 56 are skipped because the
        // loop above has already swapped two-byte fields inside those words. 92 and 104 are left
        // as they came.
        for (size_t at = 40; at <= 140; at += 4) {
            if (at == 44 || at == 56 || at == 92 || at == 104) continue;
            Reverse(b + at, 4);
        }
    } else {
        m_nByteOrderFlag = 1;
    }
    CKorvexDB* db = Db();
    const int32_t token = m_Contract.token;
    char indicator[9] = "        ";
    if (db) {
        const ldb_hilo_info hilo{token, 0, r.life_high, r.life_low};
        db->UpdateYearHighLowData(token, &hilo);
        db->GetCorpActionFlags(token, indicator);
    }
    // A zero close would divide by zero, so the change is then 0. The amount has no sign, since
    // the direction has a cell of its own: 102 after 100 gives 0.02, shown as 2.00.
    const double priceChange = r.close_price == 0 ? 0 : std::fabs(double(r.last_price) - r.close_price) / r.close_price;
    // In hundredths of a percent, as HundredthsText expects: from 2000 to 2100 is 0.05 * 10000 =
    // 500, shown as 5.00. The cast to double keeps the subtraction from overflowing.
    const double oiChange =
        r.opening_oi == 0 ? 0 : std::fabs(double(r.current_oi) - r.opening_oi) / r.opening_oi * 10000;
    const char oiIndicator = r.current_oi > r.opening_oi ? '+' : r.current_oi < r.opening_oi ? '-' : ' ';
    if (db) {
        ldb_oi_info oi{};
        oi.token = token;
        oi.value_8 = r.opening_oi;
        oi.value_12 = r.closing_oi;
        oi.open_interest = r.current_oi;
        oi.value_20 = r.day_high_oi;
        oi.value_24 = r.day_low_oi;
        oi.value_28 = -1;
        oi.value_32 = r.life_low_oi;
        db->UpdateOIData(token, &oi, 1);
    }

    // Analytics, for a derivative only.
    double carry = 0, volatility = 0, dividend = 0;
    bool option = false;
    if (r.token >= kFirstDerivativeToken && db) {
        ldb_security_info own{}, contract{};
        double T = 0;
        if (db->GetSecurityInfoByToken(token, &own) == 0) {
            char date[32] = {};
            CUtility& u = GetAppSession()->GetUtility();
            u.ExchTimeToDateText(own.expiry_date, date);
            T = m_Years ? m_Years(date) : u.YearsToExpiry(date);
        }
        // The pricing calls get at least one day when the time to expiry is 0. The carry cost uses
        // T itself and is left out in that case.
        const double Tc = T == 0 ? 1.0 / 365 : T;
        // These values hold if the contract isn't found: a strike of -1 makes it count as a
        // future, and an asset of 0 sends the spot lookup to the market information.
        int32_t U = 0, K = -1;
        if (db->GetSecurityInfoByToken(r.token, &contract) == 0) {
            U = contract.asset_token;
            K = contract.strike_price;
        }
        option = K != -1;
        int32_t S = 0;
        if (U >= 1 && U <= 1000) {
            ldb_asset_info asset{};
            if (db->ReadAssetInfo(U, &asset) == 0) S = asset.deal_price;
        } else {
            db->GetSpotFromMktInfo(U, &S);
        }
        ldb_divirate_info di{};
        int32_t D = 0, I = 0;
        if (db->GetDivIrate(r.token, &di, 1) == 0) {
            D = di.dividend_yield;
            I = di.interest_rate;
        }
        dividend = D;
        const int32_t F = r.last_price;
        if (K == -1) {
            // A dividend at or above the spot leaves no logarithm: no carry cost.
            if (S != D && T != 0 && F > 0 && S > 0 && int64_t{S} - D > 0) carry = CUtility::LogRateBps(D, S, F, T);
        } else {
            // Set before the price is tested, so the rate cell shows the contract's own rate even
            // when there is no last price to work from.
            m_nDomesticRate = I;
            if (F != 0) {
                LoadPricingSettings(U);
                // LoadPricingSettings has just overwritten the rate, so the contract's own rate is
                // put back. If that is zero, the general setting stays.
                if (I != 0) m_nDomesticRate = I;
                const double P = F / kFO, s = S / kFO, k = K / kFO;
                // The rates are in hundredths of a percent: 650 becomes 0.065.
                const double rd = m_nDomesticRate / 10000.0, rf = m_nForeignRate / 10000.0;
                const bool call = FieldText(m_Contract.option_type) == "CE";
                // Without a pricing library the volatility stays 0, which shows as stars for an
                // option.
                if (COptionPricing* pricing = GetRuntimeFeatures().pricing) {
                    // Model B takes the difference of the two rates as one figure, while the other
                    // form takes them separately. An option type other than CE is priced as a put.
                    if (m_cModel == 'B')
                        volatility = call ? pricing->ImpliedVolCall(s, k, rd - rf, Tc, P)
                                          : pricing->ImpliedVolPut(s, k, rd - rf, Tc, P);
                    else
                        volatility = call ? pricing->ImpliedVolCall2(s, k, rd, rf, Tc, P)
                                          : pricing->ImpliedVolPut2(s, k, rd, rf, Tc, P);
                }
            }
        }
    }

    std::string time, date;
    TimeAndDate(r.last_trade_time, time, date);
    ShowFOContract();
    SetValueCell(1, 1, StatusText(r.security_status));
    SetValueCell(1, 3, std::string(indicator, strnlen(indicator, 3)));
    SetValueCell(1, 5, GivenPriceText(r.close_price));
    SetValueCell(1, 7, GivenPriceText(r.open_price));
    SetValueCell(1, 9, GivenPriceText(r.high_price));
    SetValueCell(1, 11, GivenPriceText(r.low_price));
    SetValueCell(2, 1, GivenPriceText(r.life_high));
    SetValueCell(2, 3, GivenPriceText(r.life_low));
    SetValueCell(2, 5, time);
    SetValueCell(2, 7, date);
    SetValueCell(2, 9, GivenCountText(r.last_qty));
    SetValueCell(2, 11, GivenPriceText(r.last_price));
    SetValueCell(3, 1, GivenCountText(r.traded_qty));
    SetValueCell(3, 3, std::string(1, r.net_change_indicator));
    SetValueCell(3, 5, Printf("%.2f", priceChange * 100));
    SetValueCell(3, 7, r.closing_oi == -1 ? "" : CountText(r.closing_oi));
    SetValueCell(3, 9, r.opening_oi == -1 ? "" : CountText(r.opening_oi));
    SetValueCell(3, 11, GivenCountText(r.current_oi));
    SetValueCell(4, 1, GivenCountText(r.day_high_oi));
    SetValueCell(4, 3, GivenCountText(r.day_low_oi));
    SetValueCell(4, 5, r.life_high_oi == -1 ? "" : std::to_string(r.life_high_oi));
    SetValueCell(4, 7, r.life_low_oi == -1 ? "" : CountText(r.life_low_oi));
    // Without an opening figure there is nothing to compare with, so both the direction and the
    // percentage stay blank.
    SetValueCell(4, 9, r.opening_oi == -1 ? "" : std::string(1, oiIndicator));
    SetValueCell(4, 11, r.opening_oi == -1 ? "" : HundredthsText(oiChange));
    // For FUTIRT the carry cell isn't written at all. For other instruments a carry of 0 means
    // none was worked out and shows stars, which includes every option.
    if (FieldText(m_Contract.instrument_name) != "FUTIRT") {
        const std::string format = BuildFloatFormat(3, 2, 0);
        SetValueCell(5, 3, carry == 0 ? "***" : Printf(format.c_str(), std::trunc(carry * 100) / 100));
    }
    // A future has no implied volatility to show.
    SetValueCell(5, 5, !option ? "" : volatility == 0 ? "***" : HundredthsText(volatility * 10000 + 0.5));
    SetValueCell(5, 7, HundredthsText(dividend));
    SetValueCell(5, 9, HundredthsText(m_nDomesticRate));
    SetValueCell(6, 3, GivenCountText(r.best_buy_qty));
    // A best price of -1 is shown as ATO here, unlike the other prices, where -1 leaves the cell
    // blank.
    SetValueCell(6, 5, r.best_buy_price == -1 ? "ATO" : PriceText(r.best_buy_price));
    SetValueCell(6, 7, r.best_sell_price == -1 ? "ATO" : PriceText(r.best_sell_price));
    SetValueCell(6, 9, GivenCountText(r.best_sell_qty));
}
