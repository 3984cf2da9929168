// Prices of the multi-leg legs: the quote, yield and value of a treasury-bill
// future's leg, the tick of a leg's contract, stepping a price by its tick
// and the quantity of a cross-currency row's second leg.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "app/TextIds.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "spread/CMultiLegOrderWindow.h"
#include "spread/MultiLegLayout.h"

using namespace multileg;
using orderentry::StringText;

namespace multileg {

namespace {

constexpr int64_t kMaxUnits = 2147483647;  // 214.7483647 in host units

std::string Fixed4(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4lf", v);
    return buffer;
}

// The price text as host units (7 implied decimals); false when it is no number.
bool ToUnits(const std::string& text, int64_t& units) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return false;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.7f", v);
    std::string digits;
    for (const char* p = buffer; *p; ++p)
        if (*p != '.') digits += *p;
    units = std::strtoll(digits.c_str(), nullptr, 10);
    return true;
}

}  // namespace

int CheckQuotePrice(const std::string& text, int32_t tick) {
    const double q = std::atof(text.c_str());
    if (text.empty() || q == 0) return 2;
    if (q >= 100) return 3;
    std::string implied = text;
    CUtility::ToImpliedDecimalText(implied);
    const int64_t units = std::strtoll(implied.c_str(), nullptr, 10);
    // A contract without a positive tick cannot be checked: refused as off the tick.
    if (tick <= 0 || units % tick != 0) return 4;
    return 1;
}

int IsShortNumber(const std::string& text) {
    if (text.empty() || text.size() >= 10) return 0;
    for (char c : text)
        if (!CUtility::IsDigit(static_cast<unsigned char>(c))) return 0;
    return 1;
}

int ConvertPrice(const std::string& mode, const std::string& price, int32_t tick, std::string out[3],
                 std::string& message) {
    message.clear();
    const double typed = std::atof(price.c_str());
    // A contract without a positive tick gives no quote to check.
    if (tick <= 0) {
        message = StringText(kTextDataNotAvailable);
        return 0;
    }
    if (mode == "QP") {
        switch (CheckQuotePrice(price, tick)) {
            case 1: break;
            case 2: message = "Price not valid"; return 0;
            case 3: message = StringText(kTextPriceAboveFaceValue); return 0;
            default: message = "Price is not in multiple of ticksize"; return 0;
        }
        const double y = CUtility::Round4(CUtility::TBillQuoteToYield(typed));
        const double v = CUtility::Round4(CUtility::TBillQuoteToPrice(typed));
        out[0] = Fixed4(typed);
        out[1] = y > 0 ? Fixed4(y) : "YIELD";
        out[2] = v > 0 && v < 100 ? Fixed4(v) : "VAL PRC";
        return 1;
    }
    if (price.empty() || typed == 0) {
        message = "Price not valid";
        return 0;
    }
    if (mode == "YD") {
        const double q = CUtility::RoundToMultiple(CUtility::TBillYieldToQuote(typed), tick);
        const double v = CUtility::Round4(CUtility::TBillYieldToPrice(typed));
        out[0] = q > 0 && q < 100 ? Fixed4(q) : "QUOTE PRC";
        out[1] = Fixed4(typed);
        out[2] = v > 0 && v < 100 ? Fixed4(v) : "VAL PRC";
        return 1;
    }
    const double q = CUtility::RoundToMultiple(CUtility::TBillPriceToQuote(typed), tick);
    const double y = CUtility::Round4(CUtility::TBillPriceToYield(typed));
    out[0] = q > 0 && q < 100 ? Fixed4(q) : "QUOTE PRC";
    out[1] = y > 0 ? Fixed4(y) : "YIELD";
    out[2] = Fixed4(typed);
    return 1;
}

int StepPriceUnits(const std::string& price, int32_t tick, int direction, bool spread, int64_t& result) {
    int64_t p = 0;
    if (!ToUnits(price, p) || tick <= 0 || p % tick != 0) return 0;
    const int64_t next = p + (direction > 0 ? tick : -tick);
    if (spread) {
        if (next < -kMaxUnits || next > kMaxUnits) return 0;
    } else if (direction > 0 ? next > kMaxUnits : next <= 0) {
        return 0;
    }
    result = next;
    return 1;
}

int32_t DerivedQuantity(const std::string& quantity, const std::string& rate) {
    int64_t q = 0;
    CUtility::RoundProduct(std::atof(quantity.c_str()), std::atof(rate.c_str()), q);
    if (q > 999999999) q = 999999999;
    return static_cast<int32_t>(q);
}

}  // namespace multileg

// ---- The window's leg prices ----------------------------------------------------------------------

int CMultiLegOrderWindow::LookupLegTick(int priceControl, int32_t& tick, int& type) {
    const int leg = LegOfPrice(priceControl);
    if (leg < 0) return 1;
    const int instrument = LegInstrument(leg);
    CONTRACT_DESC key{};
    const std::string name = FieldText(instrument).substr(0, 6), symbol = FieldText(instrument + 1).substr(0, 10);
    std::memcpy(key.instrument_name, name.data(), name.size());
    std::memcpy(key.symbol, symbol.data(), symbol.size());
    std::memcpy(key.series, "XX", 2);
    int16_t parts[3] = {1980, 1, 1};
    const int32_t day = CUtility::DateTimeTextToExchTime(parts, FieldText(instrument + 3).c_str(), nullptr, nullptr);
    key.expiry_date = day > 0 ? CUtility::AddExpiryTimeOfDay(day) : 0;
    const int code = InstrumentCode(name);
    if (code < 1001) {
        key.strike_price = -1;
        std::memcpy(key.option_type, "XX", 2);
    } else {
        std::string strike = FieldText(instrument + 4);
        CUtility::ToImpliedDecimalText(strike);
        key.strike_price = static_cast<int32_t>(std::strtol(strike.c_str(), nullptr, 10));
        const std::string option = FieldText(instrument + 5).substr(0, 2);
        std::memcpy(key.option_type, option.data(), option.size());
    }
    key.ca_level = 99;
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    ldb_security_info contract{};
    if (!db || db->LDBReadContract(key, &contract) != 0) return 0;
    tick = contract.price_param_3;
    type = code;
    return 1;
}

int CMultiLegOrderWindow::ConvertLegPrice(int priceControl, std::string& message) {
    message.clear();
    const int leg = LegOfPrice(priceControl);
    if (leg < 0) return 0;
    int32_t tick = 0;
    int type = 0;
    if (!LookupLegTick(priceControl, tick, type)) {
        message = StringText(kTextDataNotAvailable);
        return 0;
    }
    std::string labels[3];
    if (!ConvertPrice(FieldText(ML_PRICE_MODE), FieldText(priceControl), tick, labels, message)) return 0;
    for (int i = 0; i < 3; ++i) SetLabelText(LegFirstLabel(leg) + i, labels[i]);
    return 1;
}

void CMultiLegOrderWindow::StepPrice(int control, int direction) {
    const int type = OrderTypeShown();
    const bool spread = type == kTypeBsp || type == kTypeSsp;
    const int leg = spread ? 0 : LegOfPrice(control);
    if (leg < 0) return;
    const int priceControl = LegPrice(leg);
    const int instrument = LegInstrument(leg);
    const std::string text = FieldText(priceControl);
    if (!spread && text == StringText(kTextMarket)) return;
    const std::string symbol = FieldText(instrument + 1);
    int32_t tick = 1000;
    int decimals = 7;
    if (CUtility* u = Utility()) u->GetInstrumentDetails(symbol, tick, decimals);
    const std::string mode = FieldText(ML_PRICE_MODE);
    if (!spread && IsFutIrt(instrument) && (mode == "YD" || mode == "VP")) tick = 1000;
    int64_t next = 0;
    if (tick <= 0) {
        ShowMessageLine(StringText(kTextDataNotAvailable), 0);
        return;
    }
    if (!StepPriceUnits(text, tick, direction, spread, next)) return;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, BuildFloatFormat(-1, decimals, 0).c_str(),
                  static_cast<double>(next) / 10000000.0);
    SetFieldText(priceControl, buffer);
    if (CGEdit* e = Edit(priceControl)) e->SetSel(0, -1);
}
