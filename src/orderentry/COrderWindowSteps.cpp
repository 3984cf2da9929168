// Up and Down on the price, rupee and quantity fields, and PgUp's protected
// price: each reads the row's contract from the local database, so a step
// follows that contract's tick, price decimals and regular lot.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/CMarketSession.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/COrderWindow.h"
#include "orderentry/COrderWindowParts.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"

using orderentry::StringText;
using namespace orderwindow;

namespace {

constexpr int64_t kUnits = 10000000;
constexpr int kLargestRupee = 214;  // 214.7483647 is the largest host price
constexpr int64_t kLargestPrice = INT32_MAX;  // in host units
constexpr int64_t kIrfQuoteStep = 1000;  // 0.0001

template <size_t N>
void Copy(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// The part after the point of a price printed with the contract's decimals.
std::string DecimalsOf(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, BuildFloatFormat(3, decimals, 1).c_str(), value);
    std::string whole, after;
    SplitPrice(text, whole, after);
    return after;
}

std::string RupeeText(int rupee) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", rupee);
    return text;
}

}  // namespace

// The row's contract: futures and options by expiry (and strike and option
// type), capital-market rows by series. Up on a capital-market price asks the
// request's series, every other step "GS".
bool COrderWindow::RowContract(int direction, bool priceStep, ldb_security_info& out) const {
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    if (!db) return false;
    if (InstrumentCode(FieldText(FLD_INSTRUMENT)) >= 201) return ReadEntryContract(false, out);
    CONTRACT_DESC key{};
    Copy(key.instrument_name, FieldText(FLD_INSTRUMENT));
    Copy(key.symbol, FieldText(FLD_SYMBOL));
    key.ca_level = 99;
    const std::string series =
        priceStep && direction > 0 && m_pRequest ? localdb::FieldText(m_pRequest->series) : std::string("GS");
    Copy(key.series, series);
    key.expiry_date = -1;
    key.strike_price = -1;
    Copy(key.option_type, "XX");
    return db->LDBReadContract(key, &out) == 0;
}

// Up and Down on the paisa part: one tick of the contract (0.0001 for a
// treasury-bill future quoted by yield or value), carrying into or borrowing
// from the rupee part; a value off the tick is only rewritten.
void COrderWindow::StepPrice(int direction) {
    ldb_security_info contract{};
    if (!RowContract(direction, true, contract)) {
        FocusField(FLD_PRICE_DEC);
        return;
    }
    std::string paisa = FieldText(FLD_PRICE_DEC).substr(0, 7);
    paisa.append(7 - paisa.size(), '0');
    const int64_t value = std::strtoll(paisa.c_str(), nullptr, 10);
    const int64_t tick = contract.price_param_3;
    const int decimals = contract.price_precision;
    int64_t step = 0;
    if (FieldText(FLD_PRICE_MODE) != "QP" && localdb::FieldText(contract.instrument_name).rfind("FUTIRT", 0) == 0 &&
        FieldText(FLD_BOOK_TYPE) == "RL")
        step = kIrfQuoteStep;
    else if (tick > 0 && value % tick == 0)
        step = tick;
    const int rupee = static_cast<int>(std::strtol(FieldText(FLD_PRICE_INT).c_str(), nullptr, 10));
    const int64_t next = value + direction * step;
    // An Up past the largest host price stops there, as the rupee step does.
    if (direction > 0 && rupee * kUnits + next > kLargestPrice) {
        FocusField(FLD_PRICE_DEC);
        return;
    }
    if (next < 0) {
        if (rupee == 0) return;
        SetFieldText(FLD_PRICE_DEC, DecimalsOf(1.0 - static_cast<double>(step) / kUnits, decimals));
        SetFieldText(FLD_PRICE_INT, RupeeText(rupee - 1));
    } else if (next >= kUnits) {
        SetFieldText(FLD_PRICE_DEC, DecimalsOf(0.0, decimals));
        SetFieldText(FLD_PRICE_INT, RupeeText(rupee < kLargestRupee ? rupee + 1 : kLargestRupee));
    } else {
        SetFieldText(FLD_PRICE_DEC, DecimalsOf(static_cast<double>(next) / kUnits, decimals));
    }
    FocusField(FLD_PRICE_DEC);
}

// Up and Down on the rupee part: one rupee, within 0..214.
void COrderWindow::StepRupee(int direction) {
    ldb_security_info contract{};
    if (RowContract(direction, true, contract)) {
        const int rupee = static_cast<int>(std::strtol(FieldText(FLD_PRICE_INT).c_str(), nullptr, 10));
        const int next = rupee + direction;
        if (next >= 0 && next <= kLargestRupee) SetFieldText(FLD_PRICE_INT, RupeeText(next));
    }
    FocusField(FLD_PRICE_INT);
}

// Up and Down on the quantity of a CD request: one regular lot of the contract.
void COrderWindow::StepQuantity(int direction) {
    if (!m_pRequest || m_pRequest->market != 1) return;
    ldb_security_info contract{};
    if (RowContract(direction, false, contract)) {
        const int64_t lot = contract.price_param_2;
        const int64_t next = orderentry::Quantity(FieldText(FLD_QUANTITY)) + direction * lot;
        if (next > 0 && next <= 999999999) SetFieldText(FLD_QUANTITY, std::to_string(next));
    }
    FocusField(FLD_QUANTITY);
}

// PgUp in a price field: the protected price from the last traded price (or
// the base price), as an immediate-or-cancel order.
void COrderWindow::ShowProtectedPrice(int field) {
    const int code = InstrumentCode(FieldText(FLD_INSTRUMENT));
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    if (!db) return;
    ldb_security_info contract{};
    if (code > 200) {
        if (!RowContract(1, true, contract)) return;
        ldb_market_info info{};
        int32_t reference = 0;
        if (db->LoadMarketInfo(contract.token, GetBookTypeCode(), &info) == 0) reference = info.last_traded_price;
        if (reference == 0) reference = contract.master_long_67;
        COrderFO order(Link());
        const double price =
            order.CalcProtectedPrice(reference, contract.price_param_3, FieldText(FLD_BUY_SELL).c_str());
        if (price <= 0 || price > 214.7483647) return;
        const std::string symbol = FieldText(FLD_SYMBOL);
        const int decimals = Link()->PriceDecimals(symbol);
        char text[48];
        std::snprintf(text, sizeof text, BuildFloatFormat(3, decimals, 1).c_str(), price);
        std::string whole, after;
        SplitPrice(TrimLeftText(text), whole, after);
        ShowField(FLD_PRICE_INT, true);
        EnableField(FLD_PRICE_INT, true);
        ShowLabel(7, true);
        SetFieldText(FLD_PRICE_INT, RupeeText(static_cast<int>(std::strtol(whole.c_str(), nullptr, 10))));
        SetFieldText(FLD_PRICE_DEC, after);
        FocusField(FLD_PRICE_DEC);
        m_MarketPrice = 0;
    } else if (code >= 1 && field == FLD_PRICE_INT) {
        // A capital-market row: without its contract or market picture the
        // order goes at the market price.
        CONTRACT_DESC key{};
        Copy(key.instrument_name, FieldText(FLD_INSTRUMENT));
        Copy(key.symbol, FieldText(FLD_SYMBOL));
        Copy(key.series, FieldText(FLD_SERIES));
        key.expiry_date = -1;
        key.strike_price = -1;
        Copy(key.option_type, "XX");
        key.ca_level = 99;
        ldb_market_info info{};
        if (db->LDBReadContract(key, &contract) != 0 ||
            db->LoadMarketInfo(contract.token, GetBookTypeCode(), &info) != 0)
            SetFieldText(FLD_PRICE_INT, StringText(kTextMarket));
    } else {
        return;
    }
    SelectListEntry(FLD_VALIDITY, "IOC");
    ApplyValidityRules();
}
