// Loading a stored order (or asking the host for it) into order-record form
// for modification and cancellation.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/SessionValues.h"
#include "orderentry/TextIds.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "runtime/CUtility.h"

using namespace orderentry;

namespace {
// Finds a stored order by its number in the local database, checks that its state and owner allow
// the wanted operation, and turns it into the text and choice fields of an ORDER_INFO. Ordinary
// and auction orders have separate lookups, but one shared template does the bulk of the
// conversion. A completed load also leaves a copy in m_Order, and some entry points keep one in
// m_Original. A return value of 0 is not proof of success, because a refusal by order state gives
// 0 too; the entry points for changes therefore read m_ErrorMessage after the lookup.
constexpr int kCd = 1;

// The number stays a double, which holds whole numbers exactly up to 2^53, so an order number of
// 15 digits survives the conversion from text. Members not set here stay zero.
ORDER_INDEX_B_KEY OrderKey(double number) {
    ORDER_INDEX_B_KEY key{};
    key.order_number = number;
    key.row_kind = rowkind::kCurrent;
    return key;
}

// The conversion fills a date and a time buffer, and the time is dropped. Blanks go wherever they
// stand, so a text like "05 JAN" would become "05JAN".
std::string DateText(int32_t t) {
    char date[32] = {};
    char time[32] = {};
    CUtility::ExchTimeToDateTimeText(t, date, time);
    std::string out;
    for (const char* p = date; *p != '\0'; ++p)
        if (*p != ' ') out += *p;
    return out;
}

// Leading blanks are skipped so that the text starts with the number itself when it is put into a
// record field.
std::string PriceText(int32_t units, int decimals) {
    char text[CUtility::kPriceTextSize] = {};
    CUtility::FormatPrice(static_cast<double>(units), text, decimals, 1);
    const char* p = text;
    while (*p == ' ') ++p;
    return p;
}

std::string LongText(long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    return text;
}

using localdb::FieldText;

// Copies the bytes instead of casting the pointer, since the offset need not suit the alignment of
// the type and a cast would break the aliasing rules.
int32_t Int32At(const void* record, size_t offset) {
    int32_t v;
    std::memcpy(&v, static_cast<const char*>(record) + offset, 4);
    return v;
}
int16_t Int16At(const void* record, size_t offset) {
    int16_t v;
    std::memcpy(&v, static_cast<const char*>(record) + offset, 2);
    return v;
}

// For a cancellation: the token of the stored order's contract into the record.
template <class Stored_>
void TakeToken(CKorvexDB* db, const Stored_& stored, const char* series, ORDER_INFO* record) {
    // Only a cancellation (operation 4) needs the token here. Both callers run this before the
    // fill, so ca_level in the lookup is the one the caller put into the record, not the stored
    // one. If the contract is not found, the token keeps its earlier value.
    if (record->operation != 4) return;
    CONTRACT_DESC c{};
    std::memcpy(c.instrument_name, stored.instrument_name, sizeof c.instrument_name);
    std::memcpy(c.symbol, stored.symbol, sizeof c.symbol);
    std::memcpy(c.series, series, sizeof c.series);
    c.expiry_date = stored.expiry_date;
    c.strike_price = stored.strike_price;
    std::memcpy(c.option_type, stored.option_type, sizeof c.option_type);
    c.ca_level = record->ca_level;
    ldb_security_info contract{};
    if (db->LDBReadContract(c, &contract) == 0) record->token = contract.token;
}

// These messages turn a lookup that returned 0 into a refusal for the entry points below.
bool IsStateMessage(int32_t m) {
    return m == kTextOrderFullyTraded || m == kTextOrderAlreadyCancelled || m == kTextOrderNumberNotInBook;
}

// The fields both stored forms share (their first 292 bytes agree).
template <class Stored_>
void FillCommon(const Stored_& s, ORDER_INFO* r, int decimals, const CMarketSession& session) {
    // Anything but 2 counts as a buy. The flag also decides the sign of the price and the trigger
    // price further down.
    const bool buy = s.buy_sell != 2;
    r->side = buy ? 1 : 2;
    std::memcpy(r->instrument_name, s.instrument_name, sizeof r->instrument_name);
    std::memcpy(r->symbol, s.symbol, sizeof r->symbol);
    r->symbol[sizeof r->symbol - 1] = '\0';
    SetText(r->expiry_date, DateText(s.expiry_date));
    std::memcpy(r->option_type, s.option_type, sizeof r->option_type);
    r->ca_level = s.ca_level;
    // Buy prices are stored negative and sell prices positive. A buy stored as -12550 is shown
    // from 12550 units, and a sell stored as 12550 gives the same text. The values 0, -1 and plus
    // or minus INT32_MAX are no prices but mean a market order, so they must be sorted out before
    // the sign is turned.
    const int32_t price = s.signed_price;
    if (s.price_kind == '1') {
        r->price_kind = 'A';
        SetText(r->price, StringText(kTextLoadedMarket));
    } else if (price != 0 && price != -1 && price != INT32_MAX && price != -INT32_MAX) {
        r->price_kind = 'L';
        SetText(r->price, PriceText(buy ? -price : price, decimals));
    } else {
        r->price_kind = 'M';
        SetText(r->price, StringText(kTextLoadedMarket));
    }
    SetText(r->quantity, LongText(s.quantity_remaining));
    SetText(r->second_quantity, LongText(s.quantity));
    // The order is the broker's own when account and broker id agree after trimming. Without the
    // trim, padding in fixed-width fields could make equal ids differ. In that case the record's
    // account field is left untouched.
    const std::string account = TrimRight(FieldText(s.account_number));
    if (account != TrimRight(FieldText(s.broker_id))) {
        r->pro_client = 2;
        SetText(r->account, account);
    } else {
        r->pro_client = 1;
    }
    switch (s.validity) {
        case '0': r->validity = validity::kDay; break;
        case '1': r->validity = validity::kImmediateOrCancel; break;
        case '2': r->validity = validity::kGoodTillCancelled; break;
        default:
            // One stored field has two meanings: below 1000 it is a number of days, otherwise an
            // exchange time. A value of 7 fills good_till_days with "7", while 1000 and above is
            // written as a date.
            if (s.good_till_date < 1000) {
                r->validity = validity::kGoodTillDays;
                SetText(r->good_till_days, LongText(s.good_till_date));
            } else {
                r->validity = validity::kGoodTillDate;
                SetText(r->good_till_date, DateText(s.good_till_date));
            }
    }
    // Read by byte offset because both stored forms agree there. Offsets 94 and 260 lie within the
    // shared 292 bytes, and a change to the layout of either form would silently change what these
    // reads return.
    const int16_t touch = Int16At(&s, 94);
    if (s.book_type == book::kStopLoss) r->trigger_kind = 4;
    // Has to come after the stop-loss test, as it replaces the 4 set there. A stop-loss row with
    // touch 1 ends as trigger_kind 3 and book_type 10; with touch 0 it ends as 4 and 3.
    if (touch == 1) r->trigger_kind = 3;
    if (s.book_type == book::kNegotiated) SetText(r->counterparty_id, TrimRight(FieldText(s.counter_broker_id)));
    if (s.book_type == book::kSpecialTerms || s.book_type == book::kStopLoss) {
        if (s.all_or_none == '1') {
            r->fill_condition = 1;
        } else if (s.all_or_none == '0') {
            r->fill_condition = 2;
            SetText(r->min_fill_quantity, LongText(s.minimum_fill_quantity));
        }
        // Runs last so that the caption replaces the "0" the branch above may have written.
        if (s.book_type == book::kStopLoss && s.all_or_none != '1' && s.minimum_fill_quantity == 0)
            SetText(r->min_fill_quantity, StringText(kTextLoadedMinFill));
    }
    // A zero quantity shows the caption, cut to 10 characters, instead of "0".
    SetText(r->disclosed_quantity, s.disclosed_quantity != 0 ? LongText(s.disclosed_quantity)
                                                             : std::string(StringText(kTextLoadedDisclosed)).substr(0, 10));
    // Follows the same sign rule as the price, but here only zero means that there is none.
    const int32_t trigger = s.signed_trigger_price;
    SetText(r->trigger_price, trigger != 0 ? PriceText(buy ? -trigger : trigger, decimals) : StringText(kTextLoadedTriggerPrice));
    r->open_close = s.open_close;
    r->order_letter = s.cover_uncover;
    if (s.remarks[0] != '\0')
        std::memcpy(r->remarks, s.remarks, sizeof r->remarks);
    else
        SetText(r->remarks, StringText(kTextLoadedRemarks));
    std::memcpy(r->participant, s.participant_code, sizeof r->participant);
    r->book_type = s.book_type == book::kStopLoss ? (touch == 1 ? 10 : 3) : s.book_type;
    r->settlement_choice = s.settlement_period;
    r->auction_role = s.confirmation_char_168;
    // These two times come from the session's auction periods and not from the stored order.
    for (int i = 0; i < 2; ++i) {
        char period[8] = {};
        CUtility::SecondsToMinSec(AuctionPeriod(session, i), period);
        if (i == 0) SetText(r->first_time, period);
        else SetText(r->second_time, period);
    }
    r->entry_time = s.entry_time;
    r->last_modified_time = s.activity_time;
    r->quantity_traded = s.confirmation_value_252;
    SetText(r->user_id, LongText(s.user_id));
    SetText(r->branch_id, LongText(Int32At(&s, 260)));
    r->carried_flag = s.yes_no_flag == 'Y' ? 1 : 0;
    r->collateral_kind = s.confirmation_value_290;
}
}  // namespace

void COrderFO::FillFromOrderRecord(const ldb_order_info& s, ORDER_INFO* r) {
    const int decimals = m_Link->PriceDecimals(TrimRight(FieldText(s.symbol)));
    FillCommon(s, r, decimals, Session(kCd));
    // The stored strike is in units of 1/10000000, so 1000000000 becomes 100. A stored -1 becomes
    // -0.0000001, still below zero, and is written as the plain text "-1" instead of a rounded
    // number.
    const double strike = s.strike_price / 10000000.0;
    if (strike < 0) {
        SetText(r->strike_price, "-1");
    } else {
        char text[64];
        std::snprintf(text, sizeof text, BuildFloatFormat(3, decimals, 1).c_str(), strike);
        SetText(r->strike_price, text);
    }
    std::memcpy(r->pan, s.pan, sizeof r->pan);
    std::memcpy(r->activity_ref, s.confirmation_value_304, sizeof r->activity_ref);
    // Marks the load as good. LoadForChange can reach the auction fill after the ordinary lookup
    // has failed with kTextOrderNumberNotInBook, so both fills clear the message; a leftover one
    // would count as a refusal.
    m_ErrorMessage = 0;
}

void COrderFO::FillFromAuctionRecord(const ldb_auction_order_info& s, ORDER_INFO* r) {
    FillCommon(s, r, m_Link->PriceDecimals(TrimRight(FieldText(s.symbol))), Session(kCd));
    char number[8] = {};
    if (CUtility::IntToText(s.order_key_part, number, 7, 10) != 0) SetText(r->auction_number, number);
    m_ErrorMessage = 0;
}

// Returns 68 when there is no such ordinary order. A refusal by state returns 0 with record and
// m_Order unfilled, so a caller must look at m_ErrorMessage before using them. Text that is no
// number is looked up as order 0.
int COrderFO::LoadOrderRecord(const char* orderNumber, ORDER_INFO* record) {
    const ORDER_INDEX_B_KEY key = OrderKey(std::strtod(orderNumber, nullptr));
    ldb_order_info stored{};
    CKorvexDB* db = Db();
    // An auction order found here counts as missing, which makes LoadForChange go on to the
    // auction table.
    if (db == nullptr || db->ReadOrderTradeByOrderNo(&key, &stored, kCd) != 0 || stored.book_type == book::kAuction) {
        Fail(kTextOrderNumberNotInBook, 68);
        return 68;
    }
    if (CheckAuctionOrderState(stored.status, stored.book_type, record->operation) == kRefused) return 0;
    const CMarketSession& s = Session(kCd);
    if (CheckOwnOrder(s.m_UserCategory, stored.book_type, record->operation, stored.broker_id, s.m_MemberId) ==
        kRefused)
        return kRefused;
    TakeToken(db, stored, "XX", record);
    FillFromOrderRecord(stored, record);
    m_Order = *record;
    return 0;
}

// Returns -1 when the order may be used. The callers take any value from 0 upwards as the final
// answer and pass it on, so a new check must not use -1 for a refusal.
int COrderFO::CheckStoredAuction(const ldb_auction_order_info& stored, int16_t operation) {
    if (CheckOrderState(stored.status, operation) == kRefused) return 0;
    const CMarketSession& s = Session(kCd);
    if (CheckOwnOrder(s.m_UserCategory, stored.book_type, operation, stored.broker_id, s.m_MemberId) == kRefused)
        return kRefused;
    // An auction order marked 'I' cannot be cancelled; the other auction orders pass this test.
    if (operation == 4 && stored.book_type == book::kAuction && stored.confirmation_char_168 == 'I') {
        Fail(kTextInitiatorCannotCancelAuction, 79);
        return kRefused;
    }
    return -1;
}

int COrderFO::LoadAuctionRecord(const char* orderNumber, ORDER_INFO* record) {
    const ORDER_INDEX_B_KEY key = OrderKey(std::strtod(orderNumber, nullptr));
    ldb_auction_order_info stored{};
    CKorvexDB* db = Db();
    if (db == nullptr || db->ReadAuctionOrderTrade(&key, &stored, kCd) != 0) {
        Fail(kTextOrderNumberNotInBook, 68);
        return 68;
    }
    const int checks = CheckStoredAuction(stored, record->operation);
    if (checks >= 0) return checks;
    // Stops before the token and the fill, so record and m_Order keep what they held.
    if (record->operation == 3 && stored.book_type == book::kAuction) return Fail(kTextAuctionModifyRefused, 77);
    TakeToken(db, stored, stored.series, record);
    FillFromAuctionRecord(stored, record);
    m_Order = *record;
    return 0;
}

// Tries the ordinary table, then the auction table, then the spreads, and moves on only after a
// nonzero result. It returns 0 for a usable order and otherwise a message or code.
// record->operation must be set beforehand, since each step's checks depend on it.
int COrderFO::LoadForChange(const char* orderNumber, ORDER_INFO* record, SPREAD_ENTRY* spread) {
    const double number = std::strtod(orderNumber, nullptr);
    record->order_number = number;
    if (LoadOrderRecord(orderNumber, record) == 0) {
        m_Original = *record;
        return IsStateMessage(m_ErrorMessage) ? m_ErrorMessage : 0;
    }
    if (LoadAuctionRecord(orderNumber, record) == 0)
        return IsStateMessage(m_ErrorMessage) || m_ErrorMessage == kTextAuctionModifyRefused ? m_ErrorMessage : 0;
    // Modification (3) becomes kind 2 and cancellation (4) becomes kind 1; any other operation is
    // passed as -1.
    const int32_t kind = record->operation == 3 ? 2 : record->operation == 4 ? 1 : -1;
    const int r = LoadSpreadOrChange(number, kind, spread, 1);
    return r == 0 ? 70 : r;
}

// Covers ordinary orders only. Unlike LoadForChange, it reports a loaded order as 1 and not as 0.
int COrderFO::LoadOrderForBook(const char* orderNumber, ORDER_INFO* record) {
    record->order_number = std::strtod(orderNumber, nullptr);
    const int r = LoadOrderRecord(orderNumber, record);
    if (r != 0) return r;
    m_Original = *record;
    return IsStateMessage(m_ErrorMessage) ? m_ErrorMessage : 1;
}

// Here 1 means loaded and 0 means not. m_Original is overwritten before the message is checked, so
// it may have changed even when the result is 0.
int COrderFO::LoadAuctionOriginal(const char* orderNumber, ORDER_INFO* record) {
    record->order_number = std::strtod(orderNumber, nullptr);
    if (LoadAuctionRecord(orderNumber, record) != 0) return 0;
    m_Original = *record;
    const int32_t m = m_ErrorMessage;
    return IsStateMessage(m) || m == kTextInitiatorCannotCancelAuction || m == kTextAuctionModifyRefused ? 0 : 1;
}

// Looks in the auction table and may ask the host for an order that is not there. It returns 3
// when loaded locally, 2 when the request went out and 1 when it did not. User type 0 never asks
// the host and gets 68. The answer of a check is passed on as it is.
int COrderFO::LoadOrder(const char* orderNumber, ORDER_INFO* record) {
    const double number = std::strtod(orderNumber, nullptr);
    record->order_number = number;
    const ORDER_INDEX_B_KEY key = OrderKey(number);
    ldb_auction_order_info stored{};
    CKorvexDB* db = Db();
    const CMarketSession& s = Session(kCd);
    if (db == nullptr || db->ReadAuctionOrderTrade(&key, &stored, kCd) != 0) {
        if (s.m_UserType == 0) {
            Fail(kTextOrderNumberNotInBook, 68);
            return 68;
        }
        COTHostHelperFOImpl* helper = m_Link->Helper();
        // Only 71 counts as a request under way. A missing helper gives 103 and so ends as a
        // communication failure.
        const int answer = helper != nullptr ? helper->SendRequest58(number, 1) : 103;
        Fail(answer == 71 ? kTextRetrieving : kTextOrderCommsFailed, answer);
        return answer == 71 ? 2 : 1;
    }
    const int checks = CheckStoredAuction(stored, record->operation);
    if (checks >= 0) return checks;
    TakeToken(db, stored, stored.series, record);
    FillFromAuctionRecord(stored, record);
    m_Order = *record;
    return 3;
}
