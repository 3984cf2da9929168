// The checks the validators are built from: contract, quantity, prices,
// validity, disclosed quantity, minimum fill, pro/client and the reference
// price warning.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/LdbContext.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/KeptReads.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/SessionValues.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/HostUnits.h"

using namespace orderentry;

namespace {
constexpr int kCd = 1;
// The largest price a 32-bit host value holds: 214.7483647.
constexpr int64_t kMaxPriceUnits = 2147483647;  // 214.7483647
// Host units are ten-millionths, so 100 is 100 x 10,000,000.
constexpr int64_t kFaceValueUnits = 1000000000;  // 100

// Copies at most six characters into a zeroed key, so the name need not be terminated. Without a
// database or a matching row, found is false and the code is 0.
int32_t InstrumentCode(CKorvexDB* db, const char* name, bool* found) {
    char key[8] = {};
    std::memcpy(key, name, strnlen(name, 6));
    ldb_instrument_info info{};
    *found = db != nullptr && KeptReads::ForThread().GetInstrumentInfo(*db, key, &info) == 0;
    return *found ? info.instrument_id : 0;
}

// An empty strike and "-1" both give the key value -1, which is how CheckContract's "-1" for
// contracts without a strike reaches the contract key.
int32_t StrikeUnits(const std::string& strike) {
    if (strike.empty() || strike == "-1") return -1;
    return static_cast<int32_t>(runtime::HostUnits(strike));
}

// Digits with at most one point, 1 to 11 characters, not ending in the point,
// and at most `decimals` digits after it.
bool IsPriceShape(const std::string& text, int decimals) {
    // With four decimals allowed, "12.50" and ".5" pass, while "12.", "1.2.3" and "1.23456" are
    // refused. A sign or a space fails the digit test.
    if (text.empty() || text.size() > 11 || text.back() == '.') return false;
    int points = 0;
    int after = 0;
    for (char c : text) {
        if (c == '.') {
            if (++points > 1) return false;
        } else if (c < '0' || c > '9') {
            return false;
        } else if (points == 1) {
            ++after;
        }
    }
    return after <= decimals;
}

// The step is tested first, so a lot or tick of 0 gives false instead of dividing by zero. A value
// of 0 counts as a multiple, which lets a quantity equal to the minimum lot pass.
bool IsMultiple(int64_t value, int64_t step) { return step > 0 && value % step == 0; }
}  // namespace

// The record is reset first, so a short name leaves no characters of a longer earlier one behind.
// The name is cut to six characters and the seventh byte stays the terminator.
void COrderFO::SetReadInstrument(const std::string& name, bool found, int32_t code) {
    m_ReadInstrument = ReadInstrument{};
    m_ReadInstrument.set = true;
    std::memcpy(m_ReadInstrument.name, name.data(), name.size() < 6 ? name.size() : 6);
    m_ReadInstrument.found = found;
    m_ReadInstrument.code = code;
}

int32_t COrderFO::OrderInstrumentCode(bool* found) {
    const ReadInstrument& r = m_ReadInstrument;
    // The window's answer is taken even when it was "not found", so a failed look-up is not
    // repeated. Another instrument name falls through to the master row.
    if (r.set && std::strncmp(r.name, m_Order.instrument_name, 6) == 0) {
        *found = r.found;
        return r.found ? r.code : 0;
    }
    return InstrumentCode(Db(), m_Order.instrument_name, found);
}

// Each copy stops one byte short of its field, so the zero from the initialisation ends the text.
// The level is -1 here; the order gets the actual level from the row this key finds.
CONTRACT_DESC COrderFO::ContractKey() {
    CONTRACT_DESC key{};
    std::memcpy(key.instrument_name, m_Order.instrument_name, sizeof key.instrument_name - 1);
    std::memcpy(key.symbol, m_Order.symbol, sizeof key.symbol - 1);
    std::memcpy(key.series, "XX", 2);
    key.expiry_date = CUtility::AddExpiryTimeOfDay(DateExchTime(FieldText(m_Order.expiry_date)));
    key.strike_price = StrikeUnits(FieldText(m_Order.strike_price));
    std::memcpy(key.option_type, m_Order.option_type, sizeof key.option_type - 1);
    key.ca_level = -1;
    return key;
}

// The contract's own lot comes first and the CD session's default serves when it is 0. It reads
// m_Contract, so a contract check must have filled that before.
int32_t COrderFO::RegularLot() const {
    return m_Contract.price_param_2 != 0 ? m_Contract.price_param_2 : DefaultLot(m_Link->Session(kCd));
}

// Same fallback as the lot. If the contract and the session both give 0, IsMultiple refuses the
// price.
int32_t COrderFO::TickSize() const {
    return m_Contract.price_param_3 != 0 ? m_Contract.price_param_3 : DefaultTick(m_Link->Session(kCd));
}

// Has to run before the quantity and price checks: it fills m_Contract, whose lot, tick, decimals
// and token they read, and m_ContractKey, from which CheckPrice builds the trader-limit key.
// Returns 1, or fails with a text and the field to go to.
int COrderFO::CheckContract() {
    if (FieldText(m_Order.instrument_name).empty()) return Fail(kTextNotAValidContract, 2);
    if (FieldText(m_Order.symbol).empty()) return Fail(kTextNotAValidContract, 3);
    if (FieldText(m_Order.expiry_date).empty()) return Fail(kTextNotAValidContract, 5);
    bool found = false;
    const int32_t code = OrderInstrumentCode(&found);
    // Instruments with codes from 1001 need a strike from the user, whereas codes 201 to 1000 have
    // theirs filled in below.
    if (found && code >= 1001 && FieldText(m_Order.strike_price).empty()) return Fail(kTextNotAValidContract, 6);
    SetText(m_Order.series, "XX");
    if (!found) return Fail(kTextNotAValidContract, 2);
    // Overwrites whatever strike and option type the window left, so that leftovers of an earlier
    // entry cannot change the key. This must come before ContractKey reads the fields.
    if (code >= 201 && code <= 1000) {
        SetText(m_Order.strike_price, "-1");
        SetText(m_Order.option_type, "XX");
    }
    m_ContractKey = ContractKey();
    if (KeptReads::ForThread().LDBReadContract(*Db(), m_ContractKey, &m_Contract) != 0)
        return Fail(kTextNotAValidContract, 2);
    // Tokens split the two markets: below 1001 they are refused here, and from 1001 on
    // CheckAuctionContract refuses them.
    if (m_Contract.token < 1001) return Fail(kTextInvalidContract, 3);
    m_Order.ca_level = m_Contract.ca_level;
    m_Order.token = m_Contract.token;
    // Entry 0 of market_state is the normal market; the auction check reads entry 3.
    if (m_Contract.market_state[0].eligibility == '0') return Fail(kTextNotAllowedInNormalMarket, 1);
    if (m_Contract.market_state[0].status == marketstatus::kSuspended) return Fail(kTextSuspendedInNormalMarket, 1);
    const int32_t today = TodayExchTime();
    const int32_t maturity = m_Contract.master_long_28;
    const int32_t admitted = m_Contract.master_long_36_43[0];
    const int32_t expelled = m_Contract.master_long_36_43[1];
    const int32_t readmitted = m_Contract.master_long_36_43[2];
    // A maturity of 0 sets no limit; otherwise the contract must mature later than today.
    if (maturity != 0 && maturity <= today) return Fail(kTextMaturityDateOver, 3);
    if (admitted > today) return Fail(kTextNotAdmittedToTrade, 3);
    // With expulsion on day 10 and readmission on day 20, an order on day 15 is refused and one on
    // day 20 passes. Without a readmission date the contract is refused from day 10 on.
    if (expelled != 0 && ((readmitted != 0 && readmitted > today) || (readmitted == 0 && expelled <= today)))
        return Fail(kTextContractExpelled, 3);
    return 1;
}

// The auction counterpart of CheckContract. It looks the contract up without expiry or strike and
// with the order's own series, makes no date checks and leaves m_ContractKey untouched, which is
// why CheckAuctionPrice builds its own limit key.
int COrderFO::CheckAuctionContract() {
    if (FieldText(m_Order.instrument_name).empty()) return Fail(kTextNotAValidContract, 2);
    if (FieldText(m_Order.symbol).empty()) return Fail(kTextNotAValidContract, 3);
    bool found = false;
    OrderInstrumentCode(&found);
    if (!found) return Fail(kTextNotAValidContract, 2);
    CONTRACT_DESC key{};
    std::memcpy(key.instrument_name, m_Order.instrument_name, sizeof key.instrument_name - 1);
    std::memcpy(key.symbol, m_Order.symbol, sizeof key.symbol - 1);
    std::memcpy(key.series, m_Order.series, sizeof key.series - 1);
    // -1 stands for "none" in expiry and strike; the limit key in CheckAuctionPrice uses the same
    // values.
    key.expiry_date = -1;
    key.strike_price = -1;
    std::memcpy(key.option_type, m_Order.option_type, sizeof key.option_type - 1);
    key.ca_level = -1;
    if (Db()->LDBReadContract(key, &m_Contract) != 0) return Fail(kTextNotAValidContract, 2);
    if (m_Contract.token >= 1001) return Fail(kTextInvalidContract, 3);
    m_Order.ca_level = m_Contract.ca_level;
    m_Order.token = m_Contract.token;
    if (m_Contract.market_state[3].eligibility == '0') return Fail(kTextNotAllowedInAuctionMarket, 1);
    if (m_Contract.market_state[3].status == marketstatus::kSuspended) return Fail(kTextSuspendedInAuctionMarket, 1);
    return 1;
}

int COrderFO::CheckQuantity() {
    const std::string text = FieldText(m_Order.quantity);
    if (!IsQuantityText(text)) return Fail(kTextQuantityInvalid, 8);
    const int64_t q = Quantity(text);
    if (q == 0) return Fail(kTextQuantityMustBeEntered, 8);
    // Lots are counted from the minimum, not from zero. With a minimum of 10 and a lot of 4, 14
    // passes because 14 - 10 = 4, but 12 is refused although it is a multiple of 4. Testing the
    // minimum first keeps the difference from going negative.
    const int64_t minimum = m_Contract.price_param_1;
    if (q < minimum) return Fail(kTextQuantityBelowMinimumLot, 8);
    // A lot of 0 (contract and session) refuses rather than divides by zero.
    if (!IsMultiple(q - minimum, RegularLot())) return Fail(kTextQuantityNotRegularLotMultiple, 8);
    // An issued capital of 0 is one the master does not give (currency
    // contracts): it limits nothing.
    if (m_Contract.master_double_33 > 0 && static_cast<double>(q) > m_Contract.master_double_33)
        return Fail(kTextQuantityExceedsIssuedCapital, 8);
    return 1;
}

// A token of 0 means that no contract has been read, so no text is a valid price until then.
int COrderFO::IsValidPriceText(const std::string& text) {
    return IsPriceShape(text, m_Contract.price_precision) && m_Contract.token != 0 ? 1 : 0;
}

int COrderFO::IsValidAuctionPriceText(const std::string& text) { return IsValidPriceText(text); }

const ORDER_PRICES& COrderFO::Prices() {
    char texts[sizeof m_PricesRead];
    std::memcpy(texts, m_Order.price, sizeof m_Order.price);
    std::memcpy(texts + sizeof m_Order.price, m_Order.trigger_price, sizeof m_Order.trigger_price);
    // The flag is needed for the first call: the zeroed copy would equal an order with empty
    // texts, and values never read would be returned. The comparison covers the whole fields, so a
    // change behind the terminator merely costs another reading.
    if (!m_PricesSet || std::memcmp(texts, m_PricesRead, sizeof texts) != 0) {
        runtime::ReadOrderPrices(m_Order, m_Prices);
        std::memcpy(m_PricesRead, texts, sizeof texts);
        m_PricesSet = true;
    }
    return m_Prices;
}

// A "no price" text passes here, so callers that need an amount must test for zero themselves.
bool COrderFO::IsValidPrice(const ORDER_PRICE_TEXT& p) const {
    return (p.kind == kPriceTextNumber || p.kind == kPriceTextNoPrice) && p.decimals <= m_Contract.price_precision &&
           m_Contract.token != 0;
}

int COrderFO::CheckTraderLimit(const ORD_ENT_LIM_KEY& key, int side, int64_t price, int field) {
    ldb_ord_ent_lim limit{};
    const int r = KeptReads::ForThread().GetOrdEntInfo(*Db(), key, limit, kCd);
    // A refused lock is not the same as a missing record: the limit could not be read, so the
    // order is refused. Other failed reads count as no limit.
    if (r == kLdbLockRefused) return Fail(kTextUnspecifiedError, field);
    if (r != 0 || limit.check_limit != 1) return 1;
    // Both bounds belong to the range. Side 1 is held to the buy limits, any other side to the
    // sell limits.
    const bool within = side == 1 ? price >= limit.buy_min_price && price <= limit.buy_max_price
                                  : price >= limit.sell_min_price && price <= limit.sell_max_price;
    return within ? 1 : Fail(kTextPriceOutsideTraderLimit, field);
}

// Tests run from the text to its value: what kind of price it is, whether it is a number, its
// size, its tick and last the trader's limits. Needs the contract check of the same order before
// it.
int COrderFO::CheckPrice() {
    const ORDER_PRICE_TEXT& price = Prices().price;
    const bool market = price.kind == kPriceTextMarket;
    const bool triggered = m_Order.book_type == book::kStopLoss || m_Order.book_type == book::kMarketIfTouched;
    // Stop-loss and market-if-touched orders may go without a limit price; their trigger is tested
    // apart, in CheckTriggerPrice.
    if (triggered && (market || price.kind == kPriceTextNoPrice)) return 1;
    if (m_Order.book_type == book::kRegularLot && (m_Order.collateral_kind == 2 || m_Order.collateral_kind == 3) &&
        market)
        return Fail(kTextMarketOrderNotForBoc, 9);
    if (market) return 1;
    if (!IsValidPrice(price)) return Fail(kTextPriceMustBeEntered, 9);
    const int64_t units = price.units;
    if (units == 0) return Fail(kTextPriceMustBeEntered, 9);
    // An interest-rate future must be priced below 100, so 99.9975 passes this test and 100 does
    // not.
    if (FieldText(m_Order.instrument_name) == "FUTIRT" && units >= kFaceValueUnits)
        return Fail(kTextPriceAboveFaceValue, 10);
    // The units are 64-bit here, so a price too large for the 32-bit host field is still seen
    // whole and refused before it could be cut.
    if (units > kMaxPriceUnits) return Fail(kTextPriceAboveMaximum, 10);
    // With a tick of 0.0025, or 25,000 units, 74.1250 is 741,250,000 units and passes, while
    // 74.1260 leaves a remainder and is refused.
    if (!IsMultiple(units, TickSize())) return Fail(kTextPriceNotTickMultiple, 9);
    // The contract check's key: the limit record has the same contract fields.
    const CONTRACT_DESC& c = m_ContractKey;
    ORD_ENT_LIM_KEY key{};
    std::memcpy(key.instrument_name, c.instrument_name, sizeof key.instrument_name);
    std::memcpy(key.symbol, c.symbol, sizeof key.symbol);
    key.expiry_date = c.expiry_date;
    key.strike_price = c.strike_price;
    std::memcpy(key.option_type, c.option_type, sizeof key.option_type);
    return CheckTraderLimit(key, m_Order.side, units, 9);
}

int COrderFO::CheckAuctionPrice() {
    const ORDER_PRICE_TEXT& price = Prices().price;
    const bool market = price.kind == kPriceTextMarket;
    // Zero is refused here for the auction book alone; for another book type a zero goes on to the
    // tick and limit tests.
    if (m_Order.book_type == book::kAuction && price.reading == 0 && !market) return Fail(kTextPriceMustBeEntered, 10);
    if (market) return 1;
    if (!IsValidPrice(price)) return Fail(kTextPriceMustBeEntered, 9);
    const int64_t units = price.units;
    if (units > kMaxPriceUnits) return Fail(kTextPriceAboveMaximum, 10);
    if (!IsMultiple(units, TickSize())) return Fail(kTextPriceNotTickMultiple, 9);
    ORD_ENT_LIM_KEY key{};
    std::memcpy(key.instrument_name, m_Order.instrument_name, sizeof key.instrument_name - 1);
    std::memcpy(key.symbol, m_Order.symbol, sizeof key.symbol - 1);
    key.expiry_date = -1;
    key.strike_price = -1;
    std::memcpy(key.option_type, m_Order.option_type, sizeof key.option_type - 1);
    return CheckTraderLimit(key, m_Order.side, units, 9);
}

// Stops after the tick test, without the face-value and trader-limit tests of CheckPrice, and
// reports its errors on field 10.
int COrderFO::CheckLegPrice() {
    const ORDER_PRICE_TEXT& price = Prices().price;
    const bool market = price.kind == kPriceTextMarket;
    const bool triggered = m_Order.book_type == book::kStopLoss || m_Order.book_type == book::kMarketIfTouched;
    if (triggered && (market || price.kind == kPriceTextNoPrice)) return 1;
    if (market) return 1;
    if (!IsValidPrice(price) || price.units == 0) return Fail(kTextPriceMustBeEntered, 10);
    if (price.units > kMaxPriceUnits) return Fail(kTextPriceAboveMaximum, 10);
    if (!IsMultiple(price.units, TickSize())) return Fail(kTextPriceNotTickMultiple, 10);
    return 1;
}

// Unlike the price checks it has no way out for a market text: a trigger must be a number other
// than zero.
int COrderFO::CheckTriggerPrice() {
    const ORDER_PRICE_TEXT& trigger = Prices().trigger;
    // Read as a number before its shape is checked: "1e3" is over the face value.
    if (FieldText(m_Order.instrument_name) == "FUTIRT" && trigger.reading >= 100)
        return Fail(kTextPriceAboveFaceValue, 23);
    if (!IsValidPrice(trigger)) return Fail(kTextTriggerPriceMandatory, 22);
    if (trigger.units == 0) return Fail(kTextTriggerPriceMandatory, 22);
    if (trigger.units > kMaxPriceUnits) return Fail(kTextPriceAboveMaximum, 23);
    if (!IsMultiple(trigger.units, TickSize())) return Fail(kTextPriceNotTickMultiple, 22);
    return 1;
}

int COrderFO::CheckPostCloseValidity() {
    const int16_t v = m_Order.validity;
    // While the normal market's status is 4, validities 3, 4 and 5 are refused; the others pass in
    // each state.
    if (NormalMarketStatus(Session(kCd)) == 4 && (v == 3 || v == 4 || v == 5)) return Fail(kTextGoodTillInPostclose, 1);
    return 1;
}

int COrderFO::CheckDisclosedQty() {
    const std::string text = FieldText(m_Order.disclosed_quantity);
    // The box still showing its caption means that nothing was entered, which is allowed.
    if (IsCaption(text, kTextDisclosed)) return 1;
    if (!IsQuantityText(text)) return Fail(kTextDisclosedQuantityInvalid, 18);
    const int64_t dq = Quantity(text);
    const int64_t q = Quantity(FieldText(m_Order.quantity));
    const int64_t minimum = m_Contract.price_param_1;
    // The lot tests are left out for immediate-or-cancel orders, for fill condition 1 and for a
    // disclosed quantity of 0. The percentage test further down has its own, wider condition.
    if ((m_Order.book_type == book::kRegularLot || m_Order.book_type == book::kSpecialTerms) &&
        m_Order.validity != validity::kImmediateOrCancel && m_Order.fill_condition != 1 && dq != 0) {
        if (dq < minimum) return Fail(kTextDisclosedBelowMinimumLot, 18);
        // Disclosing the full order quantity is accepted; only more than that is refused.
        if (dq > q) return Fail(kTextDisclosedQtyNotBelowOrderQty, 18);
        if (!IsMultiple(dq - minimum, RegularLot())) return Fail(kTextDisclosedQtyNotBelowOrderQty, 18);
    }
    const double percent = DisclosedPercent(Session(kCd));
    // Adding 0.5 before the cut rounds to the nearest whole number. At 10 percent, 1,004 gives
    // 100.4 and a least quantity of 100, while 1,006 gives 100.6 and 101.
    const int64_t least = static_cast<int64_t>(percent / 100 * static_cast<double>(q) + 0.5);
    if (dq != 0 && m_Order.fill_condition != 1 && dq < least) return Fail(kTextDisclosedPercentOfVolume, 18);
    return 1;
}

// Applies to fill condition 2 alone; other orders pass whatever the box holds.
int COrderFO::CheckMinFill() {
    if (m_Order.fill_condition != 2) return 1;
    const std::string text = FieldText(m_Order.min_fill_quantity);
    if (!IsQuantityText(text)) return Fail(kTextMinFillInvalid, 21);
    const char session = FillPermission(Session(kCd));
    const char contract = m_Contract.ca_flags[3];
    // Session and contract must both permit it, each with '1' or '3'; one of them is not enough.
    if ((session != '1' && session != '3') || (contract != '1' && contract != '3'))
        return Fail(kTextMinFillNotAllowedForContract, 26);
    const int64_t mf = Quantity(text);
    if (mf == 0) return Fail(kTextMinFillQuantityMustBeEntered, 21);
    if (!IsMultiple(mf - m_Contract.price_param_1, RegularLot())) return Fail(kTextMinFillNotRegularLotMultiple, 21);
    if (mf > Quantity(FieldText(m_Order.quantity))) return Fail(kTextMinFillNotBelowQuantity, 21);
    const int64_t dq = Quantity(FieldText(m_Order.disclosed_quantity));
    // The minimum fill may equal the disclosed quantity but not exceed it: with 100 disclosed, 100
    // passes and 150 is refused. A disclosed quantity of 0 sets no bound.
    if (dq != 0 && dq < mf) return Fail(kTextMinFillAboveDisclosed, 21);
    return 1;
}

// A shorter test than CheckMinFill: it covers every fill condition except 1 and looks at the size
// and the lot, not at the permissions or the form of the text.
int COrderFO::CheckMinFillQty() {
    if (m_Order.fill_condition == 1) return 1;
    const int64_t mf = Quantity(FieldText(m_Order.min_fill_quantity));
    if (mf > Quantity(FieldText(m_Order.quantity))) return Fail(kTextMinFillNotBelowQuantity, 21);
    if (!IsMultiple(mf - m_Contract.price_param_1, RegularLot())) return Fail(kTextMinFillNotRegularLotMultiple, 21);
    return 1;
}

int COrderFO::CheckProCli() {
    const std::string member = TrimRight(FieldText(Session(kCd).m_MemberId));
    if (m_Order.pro_client == 1) {
        // A PRO order must name the own member as participant; case and trailing spaces do not
        // matter.
        if (!EqualsNoCase(TrimRight(FieldText(m_Order.participant)), member.c_str()))
            return Fail(kTextProNotForParticipant, 19);
        return 1;
    }
    if (m_Order.pro_client == 2) {
        // CheckAccountEntered has already set the error, so a plain 0 keeps its text and field.
        if (!CheckAccountEntered()) return 0;
        if (EqualsNoCase(TrimRight(FieldText(m_Order.account)), member.c_str()))
            return Fail(kTextAccountIsOwnMemberId, 12);
    }
    return 1;
}

int COrderFO::CheckAccountEntered() {
    if (m_Order.pro_client != 2) return 1;
    const std::string account = FieldText(m_Order.account);
    // A leading space counts as no account, as does the caption left in the box.
    if (account.empty() || account[0] == ' ' || IsCaption(account, kTextAccount))
        return Fail(kTextAccountNoMustBeEntered, 12);
    return 1;
}

// The last traded price comes first, then the value from the contract's master row. 0 means that
// there is no reference, and CheckReferencePrice then asks nothing.
int32_t COrderFO::GetReferencePrice(int32_t token) {
    CKorvexDB* db = Db();
    if (db == nullptr) return 0;
    ldb_market_info info{};
    KeptReads& kept = KeptReads::ForThread();
    if (kept.GetMarketInfo(*db, token, &info) == 0 && info.last_traded_price != 0) return info.last_traded_price;
    ldb_security_info contract{};
    if (kept.GetSecurityInfoByToken(*db, token, &contract) == 0) return contract.master_long_67;
    return 0;
}

// Looks at the unfavourable side alone: a buy is away when priced above the band, a sell when
// below it. The reference is a decimal value, the price is in host units.
bool COrderFO::IsAwayFromReference(const std::string& instrument, const std::string& symbol, int side,
                                   int64_t price, double r) {
    const bool buy = side == 1;
    const bool future = StartsWithNoCase(instrument, "FUT");
    if (!future && !StartsWithNoCase(instrument, "OPTCUR")) return false;
    double band;
    if (future) {
        // Futures get one percent: at a reference of 80, a buy is away from 80.80 up and a sell
        // from 79.20 down.
        band = buy ? r * 1.01 : r * 0.99;
    } else {
        const bool crossCurrency = symbol == "EURUSD" || symbol == "GBPUSD";
        // Stays 0 when the reference lies outside the ranges below, and the band is then 20
        // percent: at 1.00, a buy is away above 1.20 and a sell below 0.80.
        double step = 0;
        if (crossCurrency) {
            if (r >= 0.0001 && r <= 0.01) step = 0.002;
            else if (r >= 0.0101 && r <= 0.02) step = 0.004;
        } else {
            if (r >= 0.0001 && r <= 0.25) step = 0.05;
            else if (r >= 0.2501 && r <= 0.5) step = 0.1;
        }
        // At a reference of 0.20 the step is 0.05, so a buy is away above 0.25. When the step
        // exceeds the reference, as with 0.03, the sell band is negative and no positive price
        // falls below it.
        band = step != 0 ? (buy ? r + step : r - step) : (buy ? r * 1.2 : r * 0.8);
    }
    // The band at four decimals, in host units.
    const int64_t limit = std::llround(band * 10000.0) * 1000;
    // A future exactly on the band already counts as away; an option must go past it.
    if (future) return buy ? price >= limit : price <= limit;
    return buy ? price > limit : price < limit;
}

// May stop to ask the user, and returns 1 when there is nothing to ask or the answer is yes. A no
// refuses the order on field 10.
int COrderFO::CheckReferencePrice() {
    const std::string price = FieldText(m_Order.price);
    if (m_Order.operation == 4) return 1;
    // The price checks' reading of the order's price (the original's is read here).
    const int64_t units = Prices().price.units;
    // A modification that keeps book type and price is not asked about again. Comparing units
    // rather than texts makes "80.5" and "80.50" the same price.
    if (m_Order.operation == 3 && m_Order.book_type == m_Original.book_type &&
        units == runtime::HostUnits(FieldText(m_Original.price)))
        return 1;
    if (IsCaption(price, kTextMarket)) return 1;
    const std::string instrument = FieldText(m_Order.instrument_name);
    if (!StartsWithNoCase(instrument, "FUT") && !StartsWithNoCase(instrument, "OPTCUR")) return 1;
    const int32_t reference = GetReferencePrice(m_Order.token);
    if (reference == 0) return 1;
    // Turns host units into a decimal value: 802,500,000 becomes 80.25, shown in the question as
    // 80.2500.
    const double r = reference / 10000000.0;
    if (!IsAwayFromReference(instrument, FieldText(m_Order.symbol), m_Order.side, units, r)) return 1;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.4f", r);
    char question[512];
    std::snprintf(question, sizeof question, StringText(kTextFarFromReferenceQuestion), shown);
    if (AskYesNo(question)) return 1;
    return Fail(kTextAwayFromReference, 10);
}
