// Interest-rate futures on the order window: the price modes of a treasury-bill
// future (quote, yield, value price) with the three conversion labels under
// the row, the yield field of the bond futures, the price check of the bill
// future, and the contract lookups (tick, decimals) these need.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderWindow.h"
#include "orderentry/COrderWindowParts.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"

using localdb::FieldText;
using orderentry::StringText;
using namespace orderwindow;

namespace {

constexpr const char* kQuoteIdle = "QUOTE PRC";
constexpr const char* kYieldIdle = "  YIELD ";
constexpr const char* kValueIdle = "VAL PRC";

template <size_t N>
void Copy(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

std::string Fixed4(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.4lf", value);
    return text;
}

bool IsBondFuture(const std::string& instrument) { return instrument == "FUTIRD" || instrument == "FUTIRC"; }

}  // namespace

int COrderWindow::GetInstrumentRecord(int field, ldb_instrument_info& out) const {
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    const std::string name = FieldText(field);
    if (!db || name.empty()) return 0;
    char key[7] = {};
    std::memcpy(key, name.data(), name.size() < 6 ? name.size() : 6);
    return db->GetInstrumentInfo(key, &out) == 0 ? 1 : 0;
}

// The key of the contract the entry fields name: by expiry, with strike and
// option type for an option; the auction book's contract by its series.
CONTRACT_DESC COrderWindow::EntryContractKey(bool bySeries) const {
    CONTRACT_DESC key{};
    Copy(key.instrument_name, FieldText(FLD_INSTRUMENT));
    Copy(key.symbol, FieldText(FLD_SYMBOL));
    key.ca_level = 99;
    if (bySeries) {
        Copy(key.series, FieldText(FLD_SERIES));
        key.expiry_date = -1;
    } else {
        Copy(key.series, "XX");
        int16_t parts[3] = {1980, 1, 1};
        key.expiry_date = CUtility::AddExpiryTimeOfDay(
            CUtility::DateTimeTextToExchTime(parts, FieldText(FLD_EXPIRY).c_str(), nullptr, nullptr));
    }
    ldb_instrument_info instrument{};
    const int code = GetInstrumentRecord(FLD_INSTRUMENT, instrument) ? instrument.instrument_id : 0;
    key.strike_price = -1;
    Copy(key.option_type, "XX");
    if (code >= 1001) {
        std::string strike = FieldText(FLD_STRIKE);
        CUtility::ToImpliedDecimalText(strike);
        key.strike_price = static_cast<int32_t>(std::strtoll(strike.c_str(), nullptr, 10));
        Copy(key.option_type, FieldText(FLD_OPTION_TYPE));
    }
    return key;
}

bool COrderWindow::ReadEntryContract(bool bySeries, ldb_security_info& out) const {
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    return db && db->LDBReadContract(EntryContractKey(bySeries), &out) == 0;
}

int32_t COrderWindow::GetContractTick() const {
    ldb_security_info contract{};
    return ReadEntryContract(false, contract) ? contract.price_param_3 : 0;
}

// The paisa parts hold at most the contract's decimals (7 without a contract).
void COrderWindow::LimitPriceDecimals() {
    if (FieldText(FLD_PRICE_DEC) == StringText(kTextMarket)) return;
    ldb_security_info contract{};
    const bool found = ReadEntryContract(IsAuctionBook() != 0, contract);
    const int limit = found && contract.price_precision >= 0 && contract.price_precision <= 7 ? contract.price_precision : 7;
    for (int n : {FLD_PRICE_DEC, FLD_TRIGGER_DEC}) {
        LimitCtrlText(n, limit);
        if (!found) continue;
        const std::string text = FieldText(n);
        if (static_cast<int>(text.size()) > limit) SetFieldText(n, text.substr(0, static_cast<size_t>(limit)));
        if (CGEdit* e = Edit(n)) e->SetSel(0, -1);
    }
}

void COrderWindow::PadPriceDecimals() {
    if (m_MarketPrice || FieldText(FLD_PRICE_DEC) == StringText(kTextMarket)) return;
    ldb_security_info contract{};
    if (!ReadEntryContract(IsAuctionBook() != 0, contract)) return;
    if (contract.price_precision < 0 || contract.price_precision > 7) return;
    const size_t decimals = static_cast<size_t>(contract.price_precision);
    for (int n : {FLD_PRICE_DEC, FLD_TRIGGER_DEC}) {
        const std::string text = FieldText(n);
        if (text.empty() || text.size() >= decimals) continue;
        if (text.find_first_not_of("0123456789") != std::string::npos) continue;
        SetFieldText(n, text + std::string(decimals - text.size(), '0'));
    }
}

void COrderWindow::FillPriceModeList(int field) {
    ClearCtrlList(field);
    UINT number = 0;
    for (const char* mode : {"QP", "YD", "VP"}) AddCtrlListItem(field, mode, number++);
    SetCtrlListWrap(field, TRUE);
    SelectListEntry(field, "QP");
    m_PriceMode = "QP";
}

// 1 a usable price, 2 none, 3 a quote of 100 or more, 4 no tick or a quote off the tick.
int COrderWindow::CheckIrfPrice() const {
    const std::string whole = FieldText(FLD_PRICE_INT), decimals = FieldText(FLD_PRICE_DEC);
    if (std::strtoll(whole.c_str(), nullptr, 10) == 0 && std::strtoll(decimals.c_str(), nullptr, 10) == 0) return 2;
    std::string joined = whole + "." + decimals;
    const bool quote = m_PriceMode == "QP";
    if (quote && std::strtod(joined.c_str(), nullptr) >= 100) return 3;
    const int64_t tick = GetContractTick();
    CUtility::ToImpliedDecimalText(joined);
    if (tick == 0) return 4;
    if (quote && std::strtoll(joined.c_str(), nullptr, 10) % tick != 0) return 4;
    return 1;
}

void COrderWindow::ShowIdleConversions() {
    SetLabelText(9, kQuoteIdle);
    SetLabelText(10, kYieldIdle);
    SetLabelText(11, kValueIdle);
}

// Labels 9, 10 and 11: the typed price as quote, yield and bill price. A
// request's quote already turned into the current mode is shown as it came.
void COrderWindow::UpdatePriceConversions(double requestQuote) {
    if (CheckIrfPrice() != 1) {
        ShowIdleConversions();
        return;
    }
    const std::string typed = FieldText(FLD_PRICE_INT) + "." + FieldText(FLD_PRICE_DEC);
    const double v = std::strtod(typed.c_str(), nullptr);
    const std::string symbol = FieldText(FLD_SYMBOL);
    const int decimals = Link() ? Link()->PriceDecimals(symbol) : 7;
    const std::string format = BuildFloatFormat(3, decimals >= 0 && decimals <= 7 ? decimals : 7, 1);
    auto quoteText = [&format](double q) {
        char text[64];
        std::snprintf(text, sizeof text, format.c_str(), q);
        return std::string(text).substr(0, 11);
    };
    const int64_t tick = GetContractTick();
    auto yieldText = [](double y) { return y > 0 ? Fixed4(y) : std::string(kYieldIdle); };
    auto valueText = [](double p) { return p > 0 && p < 100 ? Fixed4(p) : std::string(kValueIdle); };
    if (m_PriceMode == "QP") {
        SetLabelText(9, typed);
        SetLabelText(10, yieldText(CUtility::Round4(CUtility::TBillQuoteToYield(v))));
        SetLabelText(11, valueText(CUtility::Round4(CUtility::TBillQuoteToPrice(v))));
    } else if (m_PriceMode == "YD") {
        SetLabelText(10, typed);
        if (m_QuoteConverted) {
            SetLabelText(9, quoteText(requestQuote));
        } else {
            double q = CUtility::RoundToMultiple(CUtility::TBillYieldToQuote(v), tick);
            if (q > 0 && q < 100) {
                q = CUtility::RoundToMultiple(q, tick);
                SetLabelText(9, quoteText(q));
            } else {
                SetLabelText(9, kQuoteIdle);
            }
        }
        SetLabelText(11, valueText(CUtility::Round4(CUtility::TBillYieldToPrice(v))));
    } else if (m_PriceMode == "VP") {
        SetLabelText(11, typed);
        if (m_QuoteConverted) {
            SetLabelText(9, quoteText(requestQuote));
        } else {
            double q = CUtility::TBillPriceToQuote(v);
            if (q > 0 && q < 100) {
                q = CUtility::RoundToMultiple(q, tick);
                SetLabelText(9, q < 100 ? quoteText(q) : std::string(kQuoteIdle));
            } else {
                SetLabelText(9, kQuoteIdle);
            }
        }
        SetLabelText(10, yieldText(CUtility::Round4(CUtility::TBillPriceToYield(v))));
    }
}

// The yield of the typed price of a bond future: from the logon's
// price-to-yield table, or for a coupon bond's future (with a price) from its
// asset's coupon.
void COrderWindow::UpdateYieldField() {
    std::string whole = FieldText(FLD_PRICE_INT), decimals = FieldText(FLD_PRICE_DEC);
    if (whole + "." + decimals == "000.0000000") return;
    const std::string none = StringText(kTextYield);
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    CONTRACT_DESC key = EntryContractKey(false);
    key.strike_price = -1;
    Copy(key.option_type, "XX");
    ldb_security_info contract{};
    if (!db || db->LDBReadContract(key, &contract) != 0) {
        SetFieldText(FLD_YIELD, none);
        return;
    }
    if (whole.size() == 3 && whole[0] == '0') whole.erase(0, 1);
    const int n = contract.price_precision;
    if (n >= 0 && n <= 7) {
        decimals = decimals.substr(0, static_cast<size_t>(n));
        decimals.append(static_cast<size_t>(n) - decimals.size(), '0');
    }
    const std::string price = whole + "." + decimals;
    const double v = std::strtod(price.c_str(), nullptr);
    const std::string instrument = FieldText(FLD_INSTRUMENT);
    CAppSession* session = GetAppSession();
    std::string yield;
    if (instrument == "FUTIRD" || v == 0) {
        SetFieldText(FLD_YIELD, session && session->GetPriceYield(price, yield) ? yield : none);
        return;
    }
    CUtility* utility = Utility();
    std::string couponDate;
    double couponRate = 0;
    if (!utility || !session || !session->GetAssetEntry(contract.asset_token, couponDate, couponRate)) {
        SetFieldText(FLD_YIELD, none);
        return;
    }
    char today[16] = {};
    utility->ExchTimeToDateText(0, today);
    const std::string settlement = utility->AddWorkingDays(today);
    char expiry[16] = {}, time[16] = {};
    CUtility::ExchTimeToDateTimeText(contract.expiry_date, expiry, time);
    const std::string delivery = utility->AddWorkingDays(expiry);
    // The last coupon before the settlement, and the coupons from it to the bond's date.
    const std::string lastCoupon = CUtility::AdjustDateBySixMonths(couponDate, settlement);
    std::vector<int32_t> coupons;
    CUtility::FillDateList(lastCoupon, couponDate, coupons);
    const double y =
        CUtility::BondYield(couponRate / 100, v, delivery.c_str(), lastCoupon.c_str(), coupons, 0);
    SetFieldText(FLD_YIELD, Fixed4(y));
}

// The interest-rate futures fields of the row's instrument and book: the
// price mode and the conversion labels for a bill future's regular lot, the
// yield field for a bond future.
void COrderWindow::LayOutIrfFields() {
    const std::string instrument = FieldText(FLD_INSTRUMENT);
    const bool bill = instrument == "FUTIRT" && FieldText(FLD_BOOK_TYPE) == "RL";
    if (bill) {
        if (m_PriceMode.empty()) FillPriceModeList(FLD_PRICE_MODE);
        SelectListEntry(FLD_PRICE_MODE, m_PriceMode.c_str());
        EnableField(FLD_PRICE_MODE, true);
        ShowField(FLD_PRICE_MODE, true);
        ShowIdleConversions();
    } else {
        ShowField(FLD_PRICE_MODE, false);
        for (int l : {9, 10, 11}) SetLabelText(l, "");
    }
    for (int l : {9, 10, 11}) ShowLabel(l, bill);
    if (IsBondFuture(instrument)) {
        SetFieldText(FLD_YIELD, StringText(kTextYield));
        ShowField(FLD_YIELD, true);
    } else {
        SetFieldText(FLD_YIELD, "");
        ShowField(FLD_YIELD, false);
    }
}

// A new price mode: the price is typed again in that mode.
void COrderWindow::OnPriceModeChanged() {
    m_PriceMode = FieldText(FLD_PRICE_MODE);
    SelectListEntry(FLD_PRICE_MODE, m_PriceMode.c_str());
    m_MarketPrice = 0;
    SetFieldText(FLD_PRICE_INT, StringText(kTextNoPrice));
    SetFieldText(FLD_PRICE_DEC, StringText(kTextNoPriceDecimals));
    LimitPriceDecimals();
    ShowField(FLD_PRICE_INT, true);
    ShowLabel(7, true);
    ShowIdleConversions();
    if (CGEdit* e = Edit(FLD_PRICE_MODE)) e->SetSel(0, -1);
}

// After a change of book type (not to the auction book): the row's own
// contract and entry fields come back (the auction contract fixed them), and
// a bill future leaving or entering its regular lot gets its price fields
// laid out again.
void COrderWindow::RestoreEntryFields() {
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    const std::string instrumentText =
        kind == 5 || !m_pRequest ? m_RequestInstrument : localdb::FieldText(m_pRequest->instrument);
    const std::string symbolText = kind == 5 || !m_pRequest ? m_RequestSymbol : localdb::FieldText(m_pRequest->symbol);
    if (!symbolText.empty()) SetFieldText(FLD_SYMBOL, symbolText);
    EnableField(FLD_SYMBOL, true);
    ShowField(FLD_EXPIRY, true);
    EnableField(FLD_QUANTITY, true);
    EnableField(FLD_PRICE_INT, true);
    // Without a kept rupee text the field keeps what it shows.
    if (kind != 3 && !m_PriceText.empty()) SetFieldText(FLD_PRICE_INT, m_PriceText);
    ShowField(FLD_PRICE_DEC, true);
    EnableField(FLD_PRO_CLI, true);
    const bool client = FieldText(FLD_PRO_CLI) == StringText(kTextProCliCli);
    EnableField(FLD_ACCOUNT, client);
    EnableField(FLD_PARTICIPANT, client);
    EnableField(FLD_INSTRUMENT, true);
    ShowField(FLD_ORDER_CLASS, true);
    ShowField(FLD_OPEN_CLOSE, true);
    ShowField(FLD_SERIES, false);
    if (!instrumentText.empty()) SelectListEntry(FLD_INSTRUMENT, instrumentText.c_str());
    ShowField(FLD_SETTLEMENT, false);
    const std::string instrument = FieldText(FLD_INSTRUMENT);
    if (instrument == "FUTIRT" && FieldText(FLD_BOOK_TYPE) != "RL") {
        ShowField(FLD_PRICE_INT, true);
        ShowLabel(7, true);
        m_MarketPrice = 0;
        SetFieldText(FLD_PRICE_INT, StringText(kTextNoPrice));
        SetFieldText(FLD_PRICE_DEC, StringText(kTextNoPriceDecimals));
        LimitPriceDecimals();
    }
    LayOutIrfFields();
    ldb_instrument_info record{};
    const int code = GetInstrumentRecord(FLD_INSTRUMENT, record) ? record.instrument_id : 0;
    if (code >= 201 && code <= 1000) {
        for (int n : {FLD_STRIKE, FLD_OPTION_TYPE}) {
            EnableField(n, false);
            ShowField(n, false);
        }
    } else if (code > 1000 && kind != 3) {
        for (int n : {FLD_STRIKE, FLD_OPTION_TYPE}) {
            EnableField(n, true);
            ShowField(n, true);
        }
    }
    if (kind == 3) {
        EnableField(FLD_INSTRUMENT, false);
        EnableField(FLD_SYMBOL, false);
    }
}

// A price field lost the focus: the conversions of the typed price.
void COrderWindow::OnPriceFieldLeft() {
    const std::string instrument = FieldText(FLD_INSTRUMENT);
    if (IsBondFuture(instrument)) {
        if (!m_MarketPrice) UpdateYieldField();
    } else if (instrument == "FUTIRT" && FieldText(FLD_BOOK_TYPE) == "RL") {
        if (!m_MarketPrice) {
            m_QuoteConverted = 0;
            UpdatePriceConversions(0);
        } else {
            ShowIdleConversions();
        }
    }
}
