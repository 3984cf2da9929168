// Contract look-ups through the database reader, and the computations the
// order entry, market watch and analytics windows share: a bond's yield,
// implied volatilities, a rate from two prices, the derived quotes of a
// two-leg market watch row, and the small record tests.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "localdb/records/CommonRecords.h"
#include "localdb/records/ContractRecords.h"
#include "localdb/records/UserRecords.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"
#include "runtime/FeatureLinks.h"
#include "runtime/RuntimeDbReader.h"
#include "runtime/SessionLink.h"

namespace {

// Prices are whole numbers of ten-millionths: 1234500000 stands for 123.45.
constexpr double kPriceScale = 10000000.0;

// The array size comes from the field's type, so a long text is cut to leave room for the NUL.
// Clearing first leaves no stray bytes in the record, and a null text gives an empty field.
template <size_t N>
void CopyField(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (text != nullptr) std::memcpy(field, text, strnlen(text, N - 1));
}

// Builds the key for every LDBReadContract call in this file. For contracts without a strike,
// callers pass -1 and the option type "XX".
CONTRACT_DESC Descriptor(const char* instrument, const char* symbol, int32_t expiry, int32_t strike,
                         const char* optionType) {
    CONTRACT_DESC d{};
    CopyField(d.instrument_name, instrument);
    CopyField(d.symbol, symbol);
    CopyField(d.series, "XX");  // the series every derivatives contract carries
    d.ca_level = -1;            // the contract's latest level
    d.expiry_date = expiry;
    d.strike_price = strike;
    CopyField(d.option_type, optionType);
    return d;
}

// The standard normal density and the polynomial cumulative normal.
double Density(double x) { return std::exp(-x * x / 2.0) / std::sqrt(6.283185308); }

double Cumulative(double x) {
    // The polynomial is meant for x from zero up, so it is worked out on the absolute value and
    // mirrored at the end.
    const double k = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
    const double poly =
        k * (0.31938153 + k * (-0.356563782 + k * (1.781477937 + k * (-1.821255978 + k * 1.330274429))));
    const double n = 1.0 - Density(x) * poly;
    // By symmetry the area below -x is one minus the area below x.
    return x < 0 ? 1.0 - n : n;
}

// The zero defaults stand for no data: ReadLeg returns them when the depth can't be read, and
// Ratio turns a zero price into a zero ratio.
struct BookSide {
    int32_t last = 0, buyPrice = 0, buyQuantity = 0, sellPrice = 0, sellQuantity = 0;
};

int32_t HostLong(const char (&field)[4]) {
    char bytes[4];
    // Copying the bytes avoids reading an integer through a char array that may not be aligned for
    // it.
    std::memcpy(bytes, field, 4);
    CUtility::ReverseBytes(bytes, 4);  // the depth keeps the host's byte order
    int32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

BookSide ReadLeg(CRuntimeDbReader* reader, int32_t token) {
    BookSide side;
    MBP_INFO_FO mbp{};
    if (reader == nullptr || reader->GetMBPInfoFO(token, 1, &mbp) != 0) return side;
    // The last price is used as it comes, while the depth entries below go through HostLong to
    // have their bytes turned round.
    side.last = mbp.last_traded_price;
    side.buyQuantity = HostLong(mbp.depth[0].quantity);
    side.buyPrice = HostLong(mbp.depth[0].price);
    // Entry 0 supplies the buy side and entry 5 the sell side, so the first five entries are taken
    // as buys.
    side.sellQuantity = HostLong(mbp.depth[5].quantity);
    side.sellPrice = HostLong(mbp.depth[5].price);
    return side;
}

// A missing price on either side gives 0, which also keeps the division from meeting a zero.
double Ratio(double a, double b) { return a == 0 || b == 0 ? 0.0 : a / b; }

}  // namespace

// Names are cut to seven characters before the look-up. With no reader, or an unknown name, the
// answer is -1, a value the range tests built on this method have to allow for.
int CUtility::GetInstrumentNumber(const char* instrumentName) const {
    ldb_instrument_info info{};
    char name[8] = {};
    if (instrumentName != nullptr) std::memcpy(name, instrumentName, strnlen(instrumentName, 7));
    if (DbReader == nullptr || DbReader->GetInstrumentInfo(name, &info) != 0) return -1;
    return info.instrument_id;
}

// An unknown instrument, numbered -1, falls below the limit and counts as not expiring.
int CUtility::IsExpiringInstrument(const char* instrumentName) const {
    return GetInstrumentNumber(instrumentName) > 200 ? 1 : 0;
}

int CUtility::GetInstrumentClass(const char* instrumentName) const {
    const int number = GetInstrumentNumber(instrumentName);
    // This test has to come first, because -1 would otherwise pass as a number up to 200.
    if (number == -1) return 10014;
    if (number <= 200) return 10010;
    if (number <= 1000) return 10011;
    return 10012;
}

// Returns 1 when the contract was read and 0 otherwise. The strike and option type given count for
// options alone, numbered 1001 and up; other contracts are searched with -1 and "XX" whatever the
// caller passed.
int CUtility::FindContract(const char* instrumentName, const char* symbol, const char* expiryText,
                           const char* strikeText, const char* optionType, ldb_security_info& contract) const {
    const int32_t expiry = ExpiryTextToExchTime(expiryText);
    int32_t strike = -1;
    const char* type = "XX";
    if (GetInstrumentNumber(instrumentName) >= 1001) {
        // At most eleven characters are taken, so a strike field without a closing NUL is not read
        // past that length.
        std::string text(strikeText != nullptr ? strikeText : "", strikeText != nullptr ? strnlen(strikeText, 11) : 0);
        // The conversion must come before atol, which stops at a decimal point.
        ToImpliedDecimalText(text);
        strike = static_cast<int32_t>(std::atol(text.c_str()));
        type = optionType;
    }
    if (DbReader == nullptr) return 0;
    return DbReader->LDBReadContract(Descriptor(instrumentName, symbol, expiry, strike, type), &contract) == 0 ? 1 : 0;
}

// Zero means not found, and GetImpliedVolatility checks for it before asking for the future's
// price.
int32_t CUtility::GetContractToken(const char* symbol, int32_t expiry, const char* instrumentName) const {
    ldb_security_info contract{};
    if (DbReader == nullptr ||
        DbReader->LDBReadContract(Descriptor(instrumentName, symbol, expiry, -1, "XX"), &contract) != 0)
        return 0;
    return contract.token;
}

void CUtility::GetFutureDecimals(const char* symbol, const char* instrumentName, const char* expiryText, int32_t& first,
                                 int32_t& decimals) const {
    // Both results are set before the look-up, so a missing contract leaves 3 and kUnknownDecimals
    // rather than the caller's old values.
    first = 3;
    decimals = kUnknownDecimals;
    ldb_security_info contract{};
    const CONTRACT_DESC d = Descriptor(instrumentName, symbol, ExpiryTextToExchTime(expiryText), -1, "XX");
    if (DbReader != nullptr && DbReader->LDBReadContract(d, &contract) == 0) decimals = contract.price_precision;
}

double CUtility::GetInterestRate() const {
    ldb_asset_info asset{};
    if (DbReader == nullptr || DbReader->GetAssetInfoFromDB(-1, &asset) != 0) return 0;
    // The result is a percentage, and callers divide by 100 once more for a fraction: a stored 650
    // gives 6.5 here and 0.065 in the formulas.
    return asset.foreign_interest_rate / 100.0;
}

// Computes ln(c / (b - a)) / years in hundredths of a percent. With a = 100, b = 200, c = 105 and
// half a year, ln(1.05) / 0.5 is 0.09758, so the result is about 975.8.
double CUtility::LogRateBps(int64_t a, int64_t b, int64_t c, double years) {
    if (b == a || years == 0) return 0;
    const double ratio = static_cast<double>(c) / static_cast<double>(b - a);
    // The logarithm needs a positive ratio; a zero c, or a c whose sign differs from that of b -
    // a, gives 0.
    if (!(ratio > 0)) return 0;
    return std::log(ratio) / years * 10000.0;
}

// Searches for the yearly yield, in percent, at which the discounted flows add up to the price
// with accrued interest. The flows must be in date order with redemption last, since the last one
// carries the principal.
double CUtility::BondYield(double coupon, double cleanPrice, const char* settlementText, const char* lastCouponText,
                           const std::vector<int32_t>& flows, int /*flag*/) {
    const double settlement = ExpiryTextToExchTime(settlementText);
    const double lastCoupon = ExpiryTextToExchTime(lastCouponText);
    const double days = std::floor((settlement - lastCoupon) / 86400.0);
    // Interest since the last coupon is added on a 360-day year: a coupon of 9 after 40 days adds
    // 40 * 9 / 360 = 1.
    const double dirty = cleanPrice + days * coupon / 360.0;
    if (flows.empty() || dirty == 0) return 0;
    // Half the yearly coupon per 100 of face value: a coupon of 9 pays 4.5 each time.
    const double payment = 100.0 * coupon / 200.0;
    // The search starts from the coupon as a percentage of the full price, usually not far from
    // the answer.
    double y = coupon / dirty * 100.0;
    double error = 1.0;
    // The round limit ends a search that doesn't settle, and the last yield tried is then returned
    // without any sign that the tolerance was missed.
    for (int iteration = 0; std::fabs(error) >= 1e-6 && iteration < 185; ++iteration) {
        double sum = 0;
        for (size_t i = 0; i < flows.size(); ++i) {
            const double t = (flows[i] - settlement) / 86400.0 / 360.0;
            const double cash = payment + (i + 1 == flows.size() ? 100.0 : 0.0);
            // Interest is compounded twice a year, so a yield of 8 divides by 1.04 for each
            // half-year until the flow.
            sum += cash / std::pow(1.0 + y / 200.0, 2.0 * t);
        }
        error = dirty - sum;
        if (std::fabs(error) <= 1e-6) break;
        // A sum above the price makes the error negative, meaning the yield is too low, so it is
        // raised; otherwise it is lowered. Dividing by the number of flows tempers the step for
        // long bonds, whose value reacts more strongly.
        const double step = std::fabs(error) / static_cast<double>(flows.size());
        y += error < 0 ? step : -step;
    }
    return y;
}

// The strike comes in ten-millionths while price and spot are in plain units; mixing these up
// skews every result. An option type not starting with P, null included, is priced as a call. The
// result is a fraction, not a percentage.
double CUtility::ImpliedVolNewton(double price, double ratePercent, double spot, double strike, double years,
                                  const char* optionType) {
    // The formulas take the logarithm of spot over strike and divide by the root of the time, so
    // none of these may be zero or below.
    if (price == 0 || years <= 0 || spot <= 0 || strike <= 0) return 0;
    const double r = ratePercent / 100.0;
    const double k = strike / kPriceScale;
    const bool put = optionType != nullptr && optionType[0] == 'P';
    const double root = std::sqrt(years);
    // Newton's method can run away from a poor start, so up to nine are tried, from 0.5 to 4.5,
    // with 26 steps each. The first to converge decides the result.
    for (double start = 0.5; start <= 4.5; start += 0.5) {
        double sigma = start;
        for (int step = 0; step < 26; ++step) {
            const double d1 = (std::log(spot / k) + (sigma * sigma / 2.0 + r) * years) / (sigma * root);
            const double d2 = d1 - sigma * root;
            const double n1 = Density(d1);
            // Far from the money the density can underflow to zero, and the step below divides by
            // it; the next start is tried instead.
            if (n1 == 0 || !std::isfinite(d1)) break;
            const double discounted = std::exp(-r * years) * k;
            const double model = put ? discounted * (1.0 - Cumulative(d2)) - spot * (1.0 - Cumulative(d1))
                                     : spot * Cumulative(d1) - discounted * Cumulative(d2);
            const double f = price - model;
            if (std::fabs(f) < 1e-5) return sigma;
            // The slope of f is minus spot * root * n1. When the model price is too low, f is
            // positive and the volatility rises.
            sigma -= f / (-root * spot * n1);
        }
    }
    return 0;
}

// An underlying or option price that the request left out: the index value,
// else the market information, else the market watch record of the market
// that last completed logon.
int32_t CUtility::LatestPrice(int32_t token) const {
    if (DbReader == nullptr) return 0;
    ldb_index_info index{};
    // A value of zero or less counts as missing and lets the next source answer.
    if (token >= 1 && DbReader->GetIndexValue(token, &index) == 0 && index.index_value > 0) return index.index_value;
    ldb_market_info market{};
    if (DbReader->GetMarketInfoByToken(token, 1, &market) == 0 && market.last_traded_price > 0)
        return market.last_traded_price;
    const CSessionLink* session = GetSessionLink();
    ldb_watch_record watch{};
    // Without a session link, market 1 is assumed.
    const int16_t logonMarket = static_cast<int16_t>(session != nullptr ? session->GetLastLogonMarket() : 1);
    if (DbReader->GetWatchRecord(token, 1, 0, &watch, logonMarket) == 0) {
        int32_t last = 0;
        // The offset is tied to the layout of ldb_watch_record and must follow any change to the
        // fields before it. Unlike the earlier sources, this one is returned even when it is zero.
        std::memcpy(&last, reinterpret_cast<const char*>(&watch) + 64, sizeof last);  // the row's last traded price
        return last;
    }
    return 0;
}

// Fills in whatever the request leaves out, chooses the pricing formula by model, and returns a
// percentage. Zero stands for no result: no reader, unknown contract, expired option or no pricing
// feature.
double CUtility::GetImpliedVolatility(const IMPLIED_VOL_REQUEST& request) const {
    ldb_security_info option{};
    if (DbReader == nullptr || DbReader->GetSecurityInfoByToken(request.token, &option) != 0) return 0;
    // Nine characters of date and the NUL fill this buffer exactly.
    char expiry[10];
    ExchTimeToDateTimeText(option.expiry_date, expiry, nullptr);
    const double years = YearsToExpiry(expiry);
    // The formulas divide by the root of the time: an option on or past its
    // expiry day has no volatility to find, and its cell stays blank.
    if (!(years > 0)) return 0;
    const int32_t underlying = request.underlyingPrice > 0 ? request.underlyingPrice : LatestPrice(option.asset_token);
    const int32_t premium = request.optionPrice > 0 ? request.optionPrice : LatestPrice(request.token);
    int32_t future = 0;
    if (std::strncmp(option.instrument_name, "OPT", 3) == 0) {
        char futureName[8] = {};
        std::memcpy(futureName, option.instrument_name, strnlen(option.instrument_name, 7));
        // Two letters are enough, since the third is T in both prefixes: "OPTABC" becomes
        // "FUTABC".
        futureName[0] = 'F';
        futureName[1] = 'U';
        const int32_t token = GetContractToken(option.symbol, option.expiry_date, futureName);
        // The price stays 0 when there is no matching future. That touches the last model alone,
        // as the other two work from the underlying.
        if (token != 0) DbReader->GetMarketInfoByMarket(token, &future);
    }
    COptionPricing* pricing = GetRuntimeFeatures().pricing;
    if (pricing == nullptr) return 0;
    // CE and CA are calls; any other option type is priced as a put.
    const bool call = std::strncmp(option.option_type, "CE", 2) == 0 || std::strncmp(option.option_type, "CA", 2) == 0;
    const double s = underlying / kPriceScale, k = option.strike_price / kPriceScale, p = premium / kPriceScale;
    double vol = 0;
    // Model B uses one stored interest rate, and G takes a domestic and a foreign rate from the
    // request. Every other letter falls through to the formula on the future's price.
    if (request.model == 'B') {
        const double r = GetInterestRate() / 100.0;
        vol = call ? pricing->ImpliedVolCall(s, k, r, years, p) : pricing->ImpliedVolPut(s, k, r, years, p);
    } else if (request.model == 'G') {
        const double rd = request.domesticRate / 100.0, rf = request.foreignRate / 100.0;
        vol = call ? pricing->ImpliedVolCall2(s, k, rd, rf, years, p) : pricing->ImpliedVolPut2(s, k, rd, rf, years, p);
    } else {
        const double f = future / kPriceScale, r = GetInterestRate() / 100.0;
        vol = call ? pricing->ImpliedVolCall3(f, k, r, years, p) : pricing->ImpliedVolPut3(f, k, r, years, p);
    }
    return vol * 100.0;
}

namespace {

// The part both two-leg rows share: their tokens, row type and the
// difference of the last traded prices. False when a token is not a contract's.
bool StartRow(CRuntimeDbReader* reader, int32_t token1, int32_t token2, int32_t rowType, SPREAD_ROW_VALUES* values,
              BookSide& a, BookSide& b) {
    // Checked before anything is written, so a refused pair leaves the caller's row as it was.
    if (token1 < 1001 || token2 < 1001 || values == nullptr) return false;
    a = ReadLeg(reader, token1);
    b = ReadLeg(reader, token2);
    *values = SPREAD_ROW_VALUES{};
    values->token1 = token1;
    values->token2 = token2;
    values->row_type = rowType;
    // Second leg minus first, taken unsigned so that extreme prices wrap instead of overflowing.
    values->last_difference = static_cast<int32_t>(static_cast<uint32_t>(b.last) - static_cast<uint32_t>(a.last));
    return true;
}

}  // namespace

namespace {

SPREAD_LEG_VALUES LegValues(const BookSide& side) {
    // The values are matched by position, so their order must follow the fields of
    // SPREAD_LEG_VALUES.
    return {side.last, side.buyPrice, side.buyQuantity, side.sellPrice, side.sellQuantity};
}

}  // namespace

// Reads both legs, then leaves the arithmetic to the overload, which needs no database and can
// also serve values obtained elsewhere. Returns 0 for a refused token or a null row.
int CUtility::GetRatioRowValues(int32_t token1, int32_t token2, SPREAD_ROW_VALUES* values) const {
    BookSide a, b;
    if (!StartRow(DbReader, token1, token2, 7, values, a, b)) return 0;
    GetRatioRowValues(LegValues(a), LegValues(b), values);
    return 1;
}

// Each ratio sets one leg's buy side against the other's sell side, limited by the smaller
// quantity: a buy at 200 for 50 and b sell at 100 for 30 give 2.0 for 30. A missing price makes
// the ratio 0, though its quantity is still filled.
void CUtility::GetRatioRowValues(const SPREAD_LEG_VALUES& a, const SPREAD_LEG_VALUES& b, SPREAD_ROW_VALUES* values) {
    values->buy_ratio = Ratio(a.buy_price, b.sell_price);
    values->sell_ratio = Ratio(a.sell_price, b.buy_price);
    values->last_ratio = Ratio(a.last, b.last);
    values->buy_ratio_quantity = std::min(a.buy_quantity, b.sell_quantity);
    values->sell_ratio_quantity = std::min(a.sell_quantity, b.buy_quantity);
}

int CUtility::GetSpreadRowValues(int32_t token1, int32_t token2, SPREAD_ROW_VALUES* values) const {
    BookSide a, b;
    if (!StartRow(DbReader, token1, token2, 5, values, a, b)) return 0;
    ldb_spmkt_info book{};
    // A failed read may leave the record partly filled, so it is cleared again. The row is still
    // delivered, with the combination's own book taken as zero.
    if (DbReader == nullptr || DbReader->GetSpdMktInfo(token1, token2, &book) != 0) book = ldb_spmkt_info{};
    const SPREAD_BOOK_VALUES best{book.buy_depth[0].price, book.buy_depth[0].quantity, book.sell_depth[0].price,
                                  book.sell_depth[0].quantity};
    GetSpreadRowValues(LegValues(a), LegValues(b), best, values);
    return 1;
}

void CUtility::GetSpreadRowValues(const SPREAD_LEG_VALUES& a, const SPREAD_LEG_VALUES& b,
                                  const SPREAD_BOOK_VALUES& book, SPREAD_ROW_VALUES* values) {
    // 32-bit differences wrap as the host's own arithmetic does (prices from
    // outside may be anything; no overflow is undefined here).
    auto diff = [](int32_t x, int32_t y) { return static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(y)); };
    // With b bought at 105 and a sold at 100, the spread is 5. The comparisons with the book
    // further down use these results, so the order of the lines matters.
    values->buy_spread = diff(b.buy_price, a.sell_price);
    values->buy_spread_quantity = std::min(b.buy_quantity, a.sell_quantity);
    values->sell_spread = diff(b.sell_price, a.buy_price);
    values->sell_spread_quantity = std::min(b.sell_quantity, a.buy_quantity);
    // Compares the spread made from the two legs with the book's own price: a buy spread of 5
    // against a book selling at 3 leaves 2.
    values->buy_against_book = diff(values->buy_spread, book.sell_price);
    values->buy_against_book_quantity = std::min(values->buy_spread_quantity, book.sell_quantity);
    values->book_against_sell = diff(book.buy_price, values->sell_spread);
    values->book_against_sell_quantity = std::min(book.buy_quantity, values->sell_spread_quantity);
}

// Looks at the second character, so the field must have two readable bytes: "01" gives 1 and "00"
// gives 0. Anything but the character 0 counts, while a null pointer gives 0.
int CUtility::IsFlagNotZeroChar(const char* field) { return field != nullptr && field[1] != '0' ? 1 : 0; }

// Compares the whole text, so "01" or a padded "1 " doesn't count.
int CUtility::IsOneText(const std::string& text) { return text == "1" ? 1 : 0; }

int CUtility::IsTypeThree(int value) { return value == 3 ? 1 : 0; }

int CUtility::IsWithinWindow(int32_t start, int32_t end) const {
    // A start of 0 means that no window is set.
    if (start == 0) return 0;
    const int64_t offset = CurrentMarketOffset ? CurrentMarketOffset() : 0;
    const int64_t now = runtime::PcTimeNow() + offset - kExchEpochOffset;  // the current exchange time
    // The start belongs to the window and the end does not; an end of 0 leaves it open.
    return now >= start && (end == 0 || now < end) ? 1 : 0;
}

// Covers the numbers that GetInstrumentClass puts in its first two classes, but turns away zero
// and the -1 of an unknown instrument.
int CUtility::IsInstrumentRange(int value) { return value >= 1 && value <= 1000 ? 1 : 0; }
