// The 316-byte order request: entries, modifications and cancellations of
// every book, the auction book's own form and the close-out form.

#include <cstring>

#include "common/CMarketSession.h"
#include "common/OrderFlags.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostWire.h"
#include "ordertrade/OrderTextFields.h"
#include "runtime/CUtility.h"
#include "runtime/HostUnits.h"

using namespace ordertrade;

namespace {

// Selects which form BuildCommon fills in. Each of the three public builders below passes its own
// value, and many fields are sent for some variants only.
enum Variant { kNormal = 0, kAuction = 1, kCloseOut = 2 };

// Values of an order's operation field. Any other value is sent as a new entry.
constexpr int16_t kOperationModify = 3;
constexpr int16_t kOperationCancel = 4;

// Entry code and host book type of an order's book type; false for a book
// type that has no request (6 RD, 8 ALL, ...).
bool EntryCode(int16_t bookType, int16_t& code, int16_t& hostBook) {
    // Types 3 and 10 share one code and one host book. On false the two outputs are left as they
    // were.
    switch (bookType) {
    case 1: code = TC_ORDER_ENTRY_RL; hostBook = 1; return true;
    case 2: code = TC_ORDER_ENTRY_ST; hostBook = 2; return true;
    case 3: code = TC_ORDER_ENTRY_SL; hostBook = 3; return true;
    case 10: code = TC_ORDER_ENTRY_SL; hostBook = 3; return true;
    case 4: code = TC_ORDER_ENTRY_NT; hostBook = 4; return true;
    case 5: code = TC_ORDER_ENTRY_OL; hostBook = 5; return true;
    case 7: code = TC_ORDER_ENTRY_AU; hostBook = 7; return true;
    default: return false;
    }
}

bool IsFutureStrike(const std::string& strike) {
    // An empty text, the -1 that BuildCommon writes itself and the word Strike all mean no strike.
    // The comparison is exact, so other spellings count as a real strike.
    return strike.empty() || strike == "-1" || strike == "Strike";
}

}  // namespace

int COTHostHelperFOImpl::BuildCommon(ORDER_REQUEST& r, ORDER_INFO& order, const ORDER_INFO* booked, int variant,
                                     const ORDER_PRICES* prices) {
    // Returns 0 when there is no session, the book type has no request or the good-till date
    // cannot be read. The request may then be half filled, so callers must not send it.
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    if (session == nullptr) return 0;
    // The interactive thread wakes while the request is built, rather than
    // when it is posted: its wake is the longer part of the way to the host.
    link->ExpectPost();

    // Fields that a variant does not set go out as zero because of this, for example the trigger
    // of an auction order or the user of a close-out.
    std::memset(&r, 0, sizeof r);
    const std::string symbol = FieldText(order.symbol);
    // A short symbol is padded with blanks: "A" gives 'A' and a space.
    r.header.initials[0] = symbol.size() > 0 ? static_cast<uint8_t>(symbol[0]) : ' ';
    r.header.initials[1] = symbol.size() > 1 ? static_cast<uint8_t>(symbol[1]) : ' ';
    // The header's length and code are written in machine order, while the numbers in the body are
    // written most significant byte first.
    PutNative(r.header.length, static_cast<int16_t>(sizeof(ORDER_REQUEST)));
    if (variant == kCloseOut) PutNative(r.header.reserved_0, session->m_UserId);

    uint16_t flags = 0;
    if (order.carried_flag == 1) flags |= kOrderFlagMark100;
    PutBe16(r.reason, g_OfflineSending.load() ? 1 : 0);

    // Codes and book.
    int16_t code = 0, hostBook = 0;
    if (variant == kAuction) {
        code = TC_ORDER_ENTRY_AU;
        hostBook = 7;
    } else if (variant == kCloseOut) {
        // A close-out exists for the regular lot book only; an order of any other book is refused.
        if (order.book_type != book::kRegularLot) return 0;
        code = TC_ORDER_ENTRY_RL;
        hostBook = 1;
    } else if (!EntryCode(order.book_type, code, hostBook)) {
        return 0;
    }
    // Also true for a normal request whose book type is 7, which therefore gets the auction fields
    // too.
    const bool auctionBook = hostBook == 7;
    const int32_t auctionNumber = Number(order.auction_number);
    if (auctionBook) {
        PutNative(r.auction_mark, static_cast<uint8_t>(session->m_SystemFlagsHigh[0] > 0 ? 1 : 0));
        // In the auction book the good-till field carries the auction number.
        PutBe32(r.good_till, auctionNumber);
        r.auction_kind[0] = static_cast<uint8_t>(order.auction_role);
        PutBe16(r.competitor_period, PeriodMinutes(FieldText(order.first_time)));
        PutBe16(r.solicitor_period, PeriodMinutes(FieldText(order.second_time)));
    }
    // A close-out is sent as an entry whatever operation the order holds.
    const bool modify = variant != kCloseOut && order.operation == kOperationModify;
    const bool cancel = variant != kCloseOut && order.operation == kOperationCancel;
    // Only the transaction code is replaced; the host book found above still goes out with a
    // modification or cancellation.
    if (modify) code = TC_ORDER_MODIFY;
    if (cancel) code = TC_ORDER_CANCEL;
    PutNative(r.header.code, code);
    PutBe16(r.book_type, hostBook);

    // The booked order's values, returned to the host unchanged.
    const std::string brokerId = FieldText(session->m_MemberId);
    // Without a booked order, a modification or cancellation takes the session's user and branch
    // below, and its order number stays zero.
    if ((modify || cancel) && booked != nullptr) {
        PutBeDouble(r.order_number, booked->order_number);
        PutBe32(r.entry_time, booked->entry_time);
        PutBe32(r.last_time, booked->last_modified_time);
        PutBe32(r.traded, booked->quantity_traded);
        if (variant == kNormal) PutReversed8(r.activity_ref, booked->activity_ref);
        PutBe32(r.user, Number(booked->user_id));
        PutBe16(r.branch, Number(booked->branch_id));
        PutText(r.broker, brokerId.c_str());
        // The booked order decides this mark, replacing whatever the order's own carried_flag set
        // earlier.
        flags = static_cast<uint16_t>((flags & ~kOrderFlagMark100) | ((booked->carried_flag & 1) ? kOrderFlagMark100 : 0));
    } else if (variant != kCloseOut) {
        PutBe32(r.user, session->m_UserId);
        PutBe16(r.branch, session->m_UserTraderNumber);  // the session's branch number
        PutText(r.broker, brokerId.c_str());
    }

    // Quantities.
    const int32_t quantity = Number(order.quantity);
    PutBe32(r.remaining, quantity);
    // A cancellation with a second quantity sends that as the total: quantity 30 and second
    // quantity 100 give 30 remaining of 100.
    PutBe32(r.quantity, cancel && !FieldText(order.second_quantity).empty() ? Number(order.second_quantity) : quantity);
    // Special-terms orders send a disclosed quantity unless they are all-or-none. Elsewhere both
    // disclosed fields stay zero.
    if (variant != kAuction && (order.book_type == book::kRegularLot ||
                                (order.book_type == book::kSpecialTerms && order.fill_condition != 1))) {
        const int32_t disclosed = Number(order.disclosed_quantity);
        PutBe32(r.disclosed, disclosed);
        PutBe32(r.disclosed_remaining, disclosed);
    }

    // Price: the checks' reading of the texts, or the same reading made here.
    ORDER_PRICES read{};
    // Declared at function level because prices may point to it until the trigger is written near
    // the end.
    if (prices == nullptr) {
        runtime::ReadOrderPrices(order, read);
        prices = &read;
    }
    // An order marked as market but without a price text is not treated as a market order below,
    // neither for the price nor for the market flag.
    const bool noPrice = prices->price.kind == kPriceTextNoPrice;
    const bool marketKind = order.price_kind == 'M' || order.price_kind == 'A';
    const int32_t limit = static_cast<int32_t>(prices->price.units);
    const int32_t trigger = static_cast<int32_t>(prices->trigger.units);
    int32_t price = 0;
    if (variant == kAuction) {
        price = limit;
    } else if (marketKind && !noPrice) {
        price = 0;
    } else if (variant == kNormal &&
               (order.book_type == book::kStopLoss || order.book_type == book::kMarketIfTouched) && noPrice) {
        // A stop-loss or market-if-touched order without a limit sends its trigger as the price
        // too: a trigger of 10500 units gives a price of 10500.
        price = trigger;
    } else {
        price = limit;
    }
    PutBe32(r.price, price);
    // Follows from how the price text was read, not from the order's price_kind.
    PutBe16(r.price_kind, prices->price.kind == kPriceTextMarket ? 2 : 0);

    // Good-till value.
    if (variant == kNormal) {
        if (order.validity == validity::kGoodTillDate) {
            char normalised[16] = {};
            // A date that cannot be normalised stops the request instead of sending it with a
            // wrong validity.
            if (!CUtility::NormaliseDateText(FieldText(order.good_till_date).c_str(), normalised, 0)) return 0;
            int16_t parts[3] = {1980, 1, 1};
            PutBe32(r.good_till, CUtility::DateTimeTextToExchTime(parts, normalised, nullptr, nullptr));
        } else if (order.validity == validity::kGoodTillDays) {
            PutBe32(r.good_till, Number(order.good_till_days));
        } else if (!auctionBook) {
            // The auction book is left out so that the auction number written earlier in this
            // field survives.
            PutBe32(r.good_till, 0);
        }
    }

    // Flags.
    const bool restricted = variant == kCloseOut;  // the close-out request never sets these
    if (!restricted && order.fill_condition == 1) flags |= kOrderFlagAllOrNone;
    if (order.validity == validity::kImmediateOrCancel) flags |= kOrderFlagIoc;
    if (!restricted && order.validity == validity::kGoodTillCancelled) flags |= kOrderFlagGtc;
    if (order.validity == validity::kDay) flags |= kOrderFlagDay;
    if (!restricted && order.trigger_kind == 3) flags |= kOrderFlagMarketIfTouched;
    if (!restricted && order.trigger_kind == 4) flags |= kOrderFlagStopLoss;
    // An auction order is judged by its raw price text, the other variants by the price reading.
    if (variant == kAuction ? (order.price_kind == 'M' && order.price[0] != '\0')
                            : (order.price_kind == 'M' && !noPrice))
        flags |= kOrderFlagMarket;
    if (order.price_kind == 'A') flags |= kOrderFlagAtOpening;
    if (!restricted && modify) flags |= kOrderFlagModify;
    // A minimum fill is flagged for special terms in any case, but for stop-loss and
    // market-if-touched orders only when the quantity is not zero.
    if (!restricted && order.fill_condition == 2 &&
        (order.book_type == book::kSpecialTerms ||
         ((order.book_type == book::kStopLoss || order.book_type == book::kMarketIfTouched) &&
          Number(order.min_fill_quantity) != 0)))
        flags |= kOrderFlagMinimumFill;
    // Written once all flags are collected, least significant byte first, unlike the other numbers
    // of the body.
    PutFlagsLe16(r.flags, flags);

    // Contract.
    PutText(r.instrument, order.instrument_name, sizeof order.instrument_name);
    PutText(r.symbol, order.symbol, sizeof order.symbol);
    const std::string strike = FieldText(order.strike_price);
    if (IsFutureStrike(strike)) {
        // Changes the order passed in, terminator included. The public builders take their order
        // by value, so their callers' orders stay as they were.
        std::memcpy(order.strike_price, "-1", 3);
        PutBe32(r.strike, -1);
        PutText(r.option_type, "XX");
    } else {
        PutBe32(r.strike, variant == kAuction ? Number(strike) : Price(strike));
        PutText(r.option_type, order.option_type, sizeof order.option_type);
    }
    PutBe32(r.expiry, variant == kAuction ? -1 : CUtility::ExpiryTextToExchTime(FieldText(order.expiry_date).c_str()));
    PutBe16(r.ca_level, order.ca_level);
    PutBe32(r.token, order.token);

    // Account and PAN.
    const std::string account = FieldText(order.account);
    const std::string pan = FieldText(order.pan);
    const bool client = order.pro_client == 2;
    if (client) {
        // A text beginning with ACCOUNT, in either case, is treated as the field's prompt: CLI is
        // sent instead and the PAN is left blank.
        const bool placeholder = StartsWithNoCase(account, "ACCOUNT");
        PutText(r.account, placeholder ? "CLI" : account.c_str());
        if (!pan.empty() && !placeholder) PutText(r.pan, pan.c_str()); else PutBlanks(r.pan);
    } else {
        PutText(r.account, variant == kCloseOut ? FieldText(order.participant).c_str() : brokerId.c_str());
        if (!pan.empty()) PutText(r.pan, pan.c_str()); else PutBlanks(r.pan);
    }
    // Has to follow the account block, which has just written text or blanks here; an auction
    // request sends zero bytes.
    if (variant == kAuction) std::memset(r.pan, 0, sizeof r.pan);
    // The numbering is the reverse of the order's: a client is 2 in the order and 1 in the
    // request.
    PutBe16(r.pro_client, client ? 1 : 2);

    // The broker id of a close-out is the caller's; a second user type sends none.
    if (session->m_DealerUserType != 0) {
        // Must come after the blocks above, as it overwrites the broker and branch they wrote.
        PutBlanks(r.broker);
        PutBe16(r.branch, 0);
    }

    // The rest.
    if (variant == kNormal) PutBe32(r.trigger, trigger);
    if (variant != kCloseOut) {
        // All-or-none asks for the whole quantity as its minimum: an order for 75 sends 75.
        // Without a fill condition the minimum is 0.
        const int32_t minFill = order.fill_condition == 2 ? Number(order.min_fill_quantity)
                                : order.fill_condition == 1 ? quantity : 0;
        PutBe32(r.min_fill, minFill);
    }
    PutBe16(r.side, order.side == 1 ? 1 : 2);
    const std::string participant = FieldText(order.participant);
    // The word PARTICIPANT is the field's prompt rather than an id, so blanks are sent for it.
    if (EqualsNoCase(participant, "PARTICIPANT")) PutBlanks(r.participant); else PutText(r.participant, participant.c_str());
    r.open_close[0] = static_cast<uint8_t>(variant == kAuction ? 'O' : order.open_close);
    r.fixed_mark[0] = 'P';
    if (order.book_type == book::kNegotiated && variant == kNormal)
        PutText(r.counterparty, order.counterparty_id, sizeof order.counterparty_id);
    else PutBlanks(r.counterparty);
    PutBe16(r.settlement, auctionBook && variant != kCloseOut ? order.settlement_choice : session->m_SystemValues70[0]);
    if (variant == kNormal) {
        PutBe32(r.algo_id, order.algo_id);
        PutBe16(r.algo_category, order.algo_category);
    }
    if (variant != kAuction) PutBlanks(r.reserved_264);
    uint8_t additional = 0;
    // The two flags are independent: kind 1 sets only the second, kind 2 only the first and kind 3
    // both.
    if (order.collateral_kind == 2 || order.collateral_kind == 3) additional |= kAddFlagBoc;
    if (order.collateral_kind == 1 || order.collateral_kind == 3) additional |= kAddFlagCol;
    if (variant != kCloseOut && g_StpDefault.load() == 1) additional |= kAddFlagStpActive;
    r.additional_flags[0] = additional;
    return 1;
}

int COTHostHelperFOImpl::BuildOrderRequest(ORDER_INFO order, const ORDER_INFO* booked, const ORDER_PRICES* prices) {
    // Not initialised here, since BuildCommon clears it, but only after it has found a session.
    ORDER_REQUEST r;
    if (!BuildCommon(r, order, booked, kNormal, prices)) return 0;
    return SendNumbered(&r, sizeof r, r.sequence, true);
}

int COTHostHelperFOImpl::BuildAuctionOrderRequest(ORDER_INFO order, const ORDER_INFO* booked,
                                                  const ORDER_PRICES* prices) {
    ORDER_REQUEST r;
    if (!BuildCommon(r, order, booked, kAuction, prices)) return 0;
    return SendNumbered(&r, sizeof r, r.sequence, false);
}

int COTHostHelperFOImpl::SendOrderRequestFromOrder(ORDER_INFO order, const char* brokerId) {
    ORDER_REQUEST r;
    if (!BuildCommon(r, order, nullptr, kCloseOut)) return 0;
    // The link and session need no null check here, because BuildCommon returns 0 without them.
    const CMarketSession* session = GetLink()->CdSession();
    // BuildCommon writes no broker text for a close-out, so it is filled in here. The user type is
    // tested again so that the caller's id does not replace the blanks, and a null id is sent as
    // an empty text.
    if (session->m_DealerUserType != 0) PutBlanks(r.broker);
    else PutText(r.broker, brokerId != nullptr ? brokerId : "");
    return SendNumbered(&r, sizeof r, r.sequence, false);
}
