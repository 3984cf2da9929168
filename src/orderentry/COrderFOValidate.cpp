// Validation of an order record by book type, the comparison of a
// modification with the order at the host, and the values validation sets.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/SessionValues.h"
#include "orderentry/TextIds.h"
#include "runtime/HostUnits.h"

using namespace orderentry;

namespace {
// Validates an order record by the rules of its book and sets the price kind and confirmation
// state that depend on the contract. Validate resets the error state, compares a modification with
// m_Original, copies the record to m_Order and calls the routine for the book type. Those routines
// run their checks in a chain that stops at the first failure and call Finish only after the last
// one passes. The contract check has to come early, since later steps read m_Contract.
// GetErrorText then turns the recorded message into text.
constexpr int kCd = 1;

template <size_t N>
bool SameOverLength(const char (&next)[N], const char (&original)[N], size_t length) {
    return std::strncmp(next, original, length) == 0;
}
}  // namespace

// A null link falls back to the common order entry link. The spread block is cleared so that its
// kind, operation and legs start from 0.
COrderFO::COrderFO(COrderEntryLink* link) : COrder(link != nullptr ? link : GetOrderEntryLink()) {
    std::memset(&m_Spread, 0, sizeof m_Spread);
}

COrderFO::~COrderFO() = default;

// Message -1 means no error. Message 0, which SendCloseOutOrder leaves after sending, gives an
// empty text but still a field.
int COrderFO::GetErrorText(std::string& text, int32_t& field) {
    if (m_ErrorMessage == -1) {
        text.clear();
        field = -1;
        return -1;
    }
    field = m_ErrorField;
    char buffer[256];
    // These two texts hold a placeholder for a number, which is worked out from the session at the
    // time of the call.
    if (m_ErrorMessage == kTextMaximumGtdDays || m_ErrorMessage == kTextDisclosedPercentOfVolume) {
        const CMarketSession& s = Session(kCd);
        const int value = m_ErrorMessage == kTextMaximumGtdDays ? MaxGtdDays(s) : DisclosedPercent(s);
        std::snprintf(buffer, sizeof buffer, StringText(static_cast<unsigned>(m_ErrorMessage)), value);
        text = buffer;
    } else {
        text = m_ErrorMessage > 0 ? StringText(static_cast<unsigned>(m_ErrorMessage)) : "";
    }
    return m_ErrorMessage;
}

// Compares with the order last kept from the host, without trimming, so added trailing blanks
// count as a change.
int COrderFO::IsAccountChanged(const char* account) {
    return std::strncmp(account, m_Original.account, sizeof m_Original.account) != 0 ? 1 : 0;
}

int COrderFO::CheckAuctionNumber(std::string auctionNumber) {
    if (Number(auctionNumber) == 0) return Fail(kTextEnterValidAuctionNumber, 25);
    return 1;
}

int COrderFO::Validate(ORDER_INFO record) {
    // The window's read serves this record only, never a later one.
    struct Forget {
        ReadInstrument& read;
        // Runs on every way out of Validate, including the early returns and the caught
        // exceptions.
        ~Forget() { read = ReadInstrument{}; }
    } forget{m_ReadInstrument};
    m_ConfirmState = 0;
    m_ErrorField = 0;
    m_ErrorMessage = -1;
    try {
        if (record.operation == 3 || record.operation == 4) {
            // For a pro_client 1 order the original takes the member ID as its account before
            // IsOrderUnchanged compares the accounts.
            if (record.pro_client == 1) SetText(m_Original.account, FieldText(Session(kCd).m_MemberId));
            // The incoming price kind is replaced by the original one, so it can't by itself make
            // a modification look changed. SetPriceKind works it out anew when validation
            // succeeds.
            record.price_kind = m_Original.price_kind;
        }
        // Tested before m_Order is overwritten, so an unchanged modification leaves the earlier
        // m_Order in place.
        if (record.operation == 3 && IsOrderUnchanged(&record)) return Fail(kTextOrderInformationUnchanged, 72);
        m_Order = record;
        // Operation 4 needs the record in m_Order but none of the book checks.
        if (m_Order.operation == 4) return 1;
        // Clears the previous contract, whose status and quantity figures would otherwise be there
        // for SetPriceKind and SetConfirmState.
        std::memset(&m_Contract, 0, sizeof m_Contract);
        m_MarketType = 1;
        switch (m_Order.book_type) {
            case book::kRegularLot: return ValidateRegularLot();
            case book::kSpecialTerms: return ValidateSpecialTerms();
            case book::kStopLoss: m_Order.trigger_kind = 4; return ValidateStopLoss();
            case book::kNegotiated: return ValidateNegotiated();
            case book::kAuction: m_MarketType = 4; return ValidateAuction();
            case book::kMarketIfTouched: m_Order.trigger_kind = 3; return ValidateMarketIfTouched();
            default: return Fail(kTextBookNotValidForMarket, 1);
        }
    } catch (const std::exception&) {
        return Fail(kTextUnspecifiedError, 1);
    }
}

// Returns 0 at the first difference. Prices are compared as units, so 83.5 and 83.50 are the same.
// Disclosed and minimum fill quantities count only for the books listed in their conditions.
int COrderFO::IsOrderUnchanged(const ORDER_INFO* next) {
    const ORDER_INFO& n = *next;
    const ORDER_INFO& o = m_Original;
    const bool stWithoutAon = n.book_type == book::kSpecialTerms && n.fill_condition != 1;
    if (n.book_type != o.book_type) return 0;
    if (Quantity(FieldText(n.quantity)) != Quantity(FieldText(o.quantity))) return 0;
    if (runtime::HostUnits(FieldText(n.price)) != runtime::HostUnits(FieldText(o.price))) return 0;
    if ((n.book_type == book::kRegularLot || stWithoutAon) &&
        Quantity(FieldText(n.disclosed_quantity)) != Quantity(FieldText(o.disclosed_quantity)))
        return 0;
    if (!SameOverLength(n.counterparty_id, o.counterparty_id, FieldText(o.counterparty_id).size())) return 0;
    if ((n.book_type == book::kStopLoss || n.book_type == book::kMarketIfTouched || stWithoutAon) &&
        Quantity(FieldText(n.min_fill_quantity)) != Quantity(FieldText(o.min_fill_quantity)))
        return 0;
    if (runtime::HostUnits(FieldText(n.trigger_price)) != runtime::HostUnits(FieldText(o.trigger_price))) return 0;
    if (!SameOverLength(n.good_till_date, o.good_till_date, FieldText(n.good_till_date).size())) return 0;
    if (!SameOverLength(n.good_till_days, o.good_till_days, FieldText(n.good_till_days).size())) return 0;
    if (n.validity != o.validity) return 0;
    if (!SameOverLength(n.participant, o.participant, FieldText(n.participant).size())) return 0;
    const std::string remarks = FieldText(n.remarks).substr(0, 25);
    // A remarks field that still shows its caption counts as nothing entered and so as no change.
    // Otherwise the first 25 characters decide.
    if (remarks != StringText(kTextRemarks) && remarks != FieldText(o.remarks).substr(0, 25)) return 0;
    if (n.open_close != o.open_close) return 0;
    if (n.pro_client != o.pro_client) return 0;
    if (FieldText(n.account) != FieldText(o.account)) return 0;
    if (n.trigger_kind != o.trigger_kind) return 0;
    if (n.fill_condition != o.fill_condition) return 0;
    if (n.price_kind != o.price_kind) return 0;
    if (n.order_letter != o.order_letter) return 0;
    if (n.collateral_kind != o.collateral_kind) return 0;
    return 1;
}

// Non-zero means the order may go on. The account is checked only for pro_client 2, and only when
// a debarred list is present.
int COrderFO::Debarred() {
    if (m_Order.pro_client != 2 || m_Link->DebarredListPresent() == 0) return 1;
    return CheckDebarredAccount(m_Order, kCd);
}

void COrderFO::Finish() {
    SetPriceKind();
    SetConfirmState();
}

int COrderFO::ValidateRegularLot() {
    // The order of the chain decides which message the trader sees when several fields are wrong.
    // It stops at the first failure, so later checks can count on the earlier ones.
    if (!CheckMarketEligibility(kCd) || !CheckContract() || !CheckQuantity() || !CheckPrice() ||
        !CheckPostCloseValidity() || !CheckGtdDate(kCd) || !CheckGtdDays(kCd) || !CheckDisclosedQty() ||
        !CheckProCli() || !CheckParticipant(kCd) || !Debarred())
        return 0;
    if (m_Order.fill_condition == 1 || m_Order.fill_condition == 2) return Fail(kTextMinFillAonNotForBook, 26);
    if (m_Order.validity == validity::kImmediateOrCancel && Quantity(FieldText(m_Order.disclosed_quantity)) != 0)
        return Fail(kTextDisclosedQtyNotAllowed, 18);
    if (!CheckReferencePrice()) return 0;
    Finish();
    return 1;
}

int COrderFO::ValidateSpecialTerms() {
    if (!CheckMarketEligibility(kCd) || !CheckContract() || !CheckQuantity() || !CheckPrice() ||
        !CheckPostCloseValidity() || !CheckGtdDate(kCd) || !CheckGtdDays(kCd) || !CheckDisclosedQty() ||
        !CheckMinFill() || !CheckAonAllowed(kCd) || !CheckProCli() || !CheckParticipant(kCd) || !Debarred())
        return 0;
    const int64_t disclosed = Quantity(FieldText(m_Order.disclosed_quantity));
    // Fill condition 1 is all-or-none: with the whole quantity filled at once, neither a disclosed
    // part nor a minimum fill is accepted beside it.
    if (m_Order.fill_condition == 1) {
        if (disclosed != 0) return Fail(kTextDisclosedQtyNotAllowed, 18);
        if (Quantity(FieldText(m_Order.min_fill_quantity)) != 0) return Fail(kTextMinFillNotAllowed, 21);
    }
    if (m_Order.validity == validity::kImmediateOrCancel && disclosed != 0)
        return Fail(kTextDisclosedQtyNotAllowed, 18);
    Finish();
    return 1;
}

int COrderFO::ValidateStopLoss() { return ValidateStopOrTouch(true); }
int COrderFO::ValidateMarketIfTouched() { return ValidateStopOrTouch(false); }

// Serves both trigger books; stopLoss only turns round the comparison of limit and trigger.
int COrderFO::ValidateStopOrTouch(bool stopLoss) {
    if (NormalMarketStatus(Session(kCd)) == 4) return Fail(kTextStopLossInPostclose, 1);
    if (!CheckMarketEligibility(kCd) || !CheckContract() || !CheckQuantity() || !CheckPrice() ||
        !CheckPostCloseValidity() || !CheckGtdDate(kCd) || !CheckGtdDays(kCd) || !CheckTriggerPrice())
        return 0;
    // A limit price passed its check: a number, or none at market.
    const ORDER_PRICES& prices = Prices();
    // A market order gets the limit 0, which skips the comparison with the trigger.
    const int64_t limit = prices.price.kind == kPriceTextNumber ? prices.price.units : 0;
    if (limit != 0) {
        const int64_t trigger = prices.trigger.units;
        const bool buy = m_Order.side == 1;
        // A stop-loss buy with a trigger of 83.50 is refused at a limit of 83.40 and passes at
        // 83.50 or 83.60. The sell side is the mirror image, and a market-if-touched order swaps
        // the two.
        if (stopLoss && buy && limit < trigger) return Fail(kTextLimitAboveTrigger, 23);
        if (stopLoss && !buy && limit > trigger) return Fail(kTextLimitBelowTrigger, 23);
        if (!stopLoss && buy && limit > trigger) return Fail(kTextLimitBelowTrigger, 23);
        if (!stopLoss && !buy && limit < trigger) return Fail(kTextLimitAboveTrigger, 23);
    }
    if (!CheckMinFillQty() || !CheckProCli() || !CheckParticipant(kCd) || !Debarred()) return 0;
    if (Quantity(FieldText(m_Order.disclosed_quantity)) != 0) return Fail(kTextDisclosedQtyNotAllowed, 18);
    if (m_Order.fill_condition == 1 && Quantity(FieldText(m_Order.min_fill_quantity)) != 0)
        return Fail(kTextMinFillNotAllowed, 21);
    Finish();
    return 1;
}

int COrderFO::ValidateNegotiated() {
    if (!CheckMarketEligibility(kCd) || !CheckContract()) return 0;
    // Reads the status from m_Contract, so it has to follow CheckContract.
    if (m_Contract.market_state[0].status != marketstatus::kOpen) return Fail(kTextNegotiatedOnlyWhenOpen, 1);
    if (!CheckQuantity() || !CheckPrice()) return 0;
    // A market price passes CheckPrice but not this: a negotiated order needs a number other than
    // 0.
    if (Prices().price.kind != kPriceTextNumber || Prices().price.units == 0) return Fail(kTextPriceMustBeEntered, 10);
    if (IsCaption(FieldText(m_Order.counterparty_id), kTextCpid)) return Fail(kTextCpidMandatory, 24);
    if (!CheckProCli() || !CheckParticipant(kCd) || !Debarred()) return 0;
    Finish();
    return 1;
}

int COrderFO::ValidateAuction() {
    if (!CheckMarketEligibility(kCd) || !CheckAuctionContract() || !CheckQuantity() || !CheckAuctionPrice())
        return 0;
    for (char c : FieldText(m_Order.auction_number))
        if (c < '0' || c > '9') return Fail(kTextAuctionNumberMustBeEntered, 25);
    if (AuctionMarketStatus(Session(kCd)) != 1) return Fail(kTextAuctionEntryOnlyWhenOpen, 1);
    if (!CheckProCli() || !CheckParticipant(kCd)) return 0;
    // A modification skips the debarred check. Operation 4 doesn't come this far through Validate,
    // which has already returned for it.
    if (m_Order.operation != 3 && m_Order.operation != 4 && !Debarred()) return 0;
    Finish();
    return 1;
}

// The shorter chain used for close-out orders by ValidateCloseOut, with a price check of its own
// and a test that an account was entered.
int COrderFO::ValidateLeg() {
    if (!CheckContract() || !CheckQuantity() || !CheckLegPrice() || !CheckAccountEntered() ||
        !CheckReferencePrice())
        return 0;
    Finish();
    return 1;
}

void COrderFO::SetPriceKind() {
    const int16_t status = m_Contract.market_state[0].status;
    const bool market = IsCaption(FieldText(m_Order.price), kTextMarket);
    // In the pre-open and post-close sessions a market order is marked 'A' instead of 'M'; a limit
    // order is 'L' in any session.
    if (status == marketstatus::kPreOpen || status == marketstatus::kPostClose) m_Order.price_kind = market ? 'A' : 'L';
    else
        m_Order.price_kind = market ? 'M' : 'L';
}

// State 1 covers quantities from the confirmation quantity up to just below the freeze quantity,
// state 2 those from the freeze quantity on. With 500 and 1000, an order of 499 gives 0, 500 gives
// 1 and 1000 gives 2. With a freeze quantity of 0, neither test holds.
void COrderFO::SetConfirmState() {
    m_ConfirmState = 0;
    const int64_t q = Quantity(FieldText(m_Order.quantity));
    const int64_t confirm = m_Contract.master_long_35;
    const int64_t freeze = m_Contract.master_long_34;
    if (q >= confirm && q < freeze) m_ConfirmState = 1;
    if (freeze != 0 && q >= freeze) m_ConfirmState = 2;
}

// Moves the reference by the session's protection percentage, up for BUY and down for any other
// side text, and returns a price rather than units.
double COrderFO::CalcProtectedPrice(int32_t reference, int32_t tick, const char* side) {
    const double p = Session(kCd).m_MarketPriceProtection;
    const bool buy = std::strcmp(side, "BUY") == 0;
    const double factor = buy ? 1 + p / 100 : 1 - p / 100;
    int64_t price = static_cast<int64_t>(std::trunc(static_cast<double>(reference) * factor));
    // Rounds up to the next tick on both sides. A reference of 834500000 with 1 percent and a tick
    // of 25000 gives 842845000 for a buy, raised to 842850000 or 84.285; a sell gives 826155000,
    // raised to 826175000 or 82.6175. A tick of 0 leaves the price unrounded.
    if (tick > 0 && price % tick != 0) price = (price / tick + 1) * tick;
    return static_cast<double>(price) / 10000000.0;
}
