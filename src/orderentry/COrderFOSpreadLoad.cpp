// Spread orders read back for a change, the PAN look-ups in the client
// master, close-out orders, and host replies handed on to the host helper.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "common/CMarketSession.h"
#include "common/OrderFlags.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/ClientTypes.h"
#include "localdb/records/OrderKeys.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "runtime/CUtility.h"

using namespace orderentry;

namespace {
// Turns stored spread orders back into entry form, looks up the PAN of an account, and validates
// and sends close-out orders. LoadSpreadOrChange reads the local database first and asks the host
// when the order isn't there. ValidateCloseOut must come before SendCloseOutOrder: the two share
// m_Order, and m_ErrorMessage at -1 is what permits sending. ProcessHostReply keeps certain
// replies in m_Original, the order against which later modifications are compared.
constexpr int kCd = 1;

// The copies have fixed lengths, so the instrument, symbol and option type passed in must be at
// least as long as the instrument_name field, 11 bytes and 3 bytes.
void TakeLeg(SPREAD_ENTRY_LEG& leg, const char* instrument, const char* symbol, int32_t expiry, int32_t strike,
             const char* optionType, int16_t caLevel) {
    std::memcpy(leg.instrument_name, instrument, sizeof leg.instrument_name);
    std::memcpy(leg.symbol, symbol, 11);
    leg.expiry = expiry;
    leg.strike = strike;
    std::memcpy(leg.option_type, optionType, 3);
    leg.entry_ca_level = caLevel;
}

// BuildFloatFormat supplies the printf format, which must take exactly one double. A longer result
// is cut at 63 characters.
std::string PriceText(double value, int decimals) {
    char price[64];
    std::snprintf(price, sizeof price, BuildFloatFormat(-1, decimals, 1).c_str(), value);
    return price;
}

// The stored symbol may fill its 11 bytes without a terminator, so its length is bounded before a
// string is made from it.
std::string SymbolOf(const char (&symbol)[11]) { return TrimRight(std::string(symbol, strnlen(symbol, sizeof symbol))); }

// The stored order kind (1 spread, 2 two legs, 3 three legs) and, for a
// spread, its direction decide the entry's order type; a spread carries one
// price difference on leg 1, the others a price and a quantity per leg.
void FillSpreadEntry(const ldb_spd_order_info& s, double number, COrderEntryLink& link, SPREAD_ENTRY* e) {
    std::memset(e, 0, sizeof *e);
    const LDB_SPD_LEG_FIGURES* figures[3] = {&s.leg1, &s.leg2, &s.leg3};
    // Any stored kind other than two-leg or three-leg is treated as a spread.
    const bool spread = s.order_kind != spreadkind::kTwoLeg && s.order_kind != spreadkind::kThreeLeg;
    TakeLeg(e->legs[0], s.leg1_instrument, s.leg1_symbol, s.leg1_expiry, s.leg1_strike, s.leg1_option_type,
            s.leg1.ca_level);
    TakeLeg(e->legs[1], s.leg2_instrument, s.leg2_symbol, s.leg2_expiry, s.leg2_strike, s.leg2_option_type,
            s.leg2.ca_level);
    if (spread) {
        e->kind = s.leg2.buy_sell == 1 ? 0 : 1;  // the stored direction: 1 "BSP"
        // The two legs take opposite sides, 1 for buy and 2 for sell. When the stored second leg
        // buys, the kind is 0, leg 0 sells and leg 1 buys.
        e->legs[0].side = e->kind == 0 ? 2 : 1;
        e->legs[1].side = e->kind == 0 ? 1 : 2;
        double difference = s.price_difference / 10000000.0;
        // Kind 0 shows the stored difference with its sign turned: 5000000 becomes 0.5 and then
        // -0.5. Zero is left alone because a negated 0.0 would print with a minus sign.
        if (e->kind == 0 && s.price_difference != 0) difference = -difference;
        SetText(e->legs[0].price, PriceText(difference, link.PriceDecimals(SymbolOf(s.leg1_symbol))));
        e->legs[0].quantity = s.leg1.remaining_quantity;
    } else {
        e->kind = s.order_kind;
        if (s.order_kind == spreadkind::kThreeLeg)
            TakeLeg(e->legs[2], s.leg3_instrument, s.leg3_symbol, s.leg3_expiry, s.leg3_strike, s.leg3_option_type,
                    s.leg3.ca_level);
        const char (*symbols[3])[11] = {&s.leg1_symbol, &s.leg2_symbol, &s.leg3_symbol};
        // The stored kind doubles as the number of legs, so this loop never passes the three
        // entries of figures.
        for (int n = 0; n < s.order_kind; ++n) {
            const LDB_SPD_LEG_FIGURES& f = *figures[n];
            SPREAD_ENTRY_LEG& leg = e->legs[n];
            leg.side = f.buy_sell;
            leg.quantity = f.remaining_quantity;
            // A buy's price is stored negated.
            const int32_t units = f.leg_price < 0 ? -f.leg_price : f.leg_price;
            // The text MARKET is what HasLegPrice accepts as a price, so a market leg read back
            // can go through validation again.
            if (f.price_kind == '2') SetText(leg.price, "MARKET");
            else SetText(leg.price, PriceText(units / 10000000.0, link.PriceDecimals(SymbolOf(*symbols[n]))));
        }
    }
    // The flags are copied for all three legs, whatever the kind. An unused leg simply takes what
    // the record holds.
    for (int n = 0; n < 3; ++n) {
        e->legs[n].flag_letter_1 = figures[n]->open_close;
        e->legs[n].flag_letter_2 = figures[n]->cover_flag;
    }
    e->all_or_none = s.flag_char == '1' ? 1 : 0;
    e->ioc = 0;
    e->client = s.order_field_b;  // the host's coding: 1 client, 2 own
    // For an own order the account stays empty from the memset above.
    if (s.order_field_b != 2) std::memcpy(e->account, s.account_number, sizeof e->account);
    std::memcpy(e->participant, s.participant, sizeof e->participant);
    std::memcpy(e->pan, s.user_text, sizeof e->pan);
    std::memcpy(e->remarks, s.remarks, sizeof e->remarks);
    e->order_number = number;
    e->entry_time = s.entry_time;
    e->last_modified_time = s.activity_time;
    e->quantity_traded = s.leg1.filled_quantity;
    std::memcpy(e->activity_ref, s.host_stamp, sizeof e->activity_ref);
    e->carried_flag = s.yes_no_flag == 'Y' ? 1 : 0;
    e->flag_byte = s.order_type;
}
}  // namespace

// Returns 0 only when the entry has been filled from the local database. Otherwise the entry is
// untouched and the result tells why: kRefused for an order that is traded, cancelled or not in
// the book, -1 while the order list is loading, 68, or the answer to the host request.
int COrderFO::LoadSpreadOrChange(double orderNumber, int32_t kind, SPREAD_ENTRY* entry, int32_t ask) {
    SPD_ORDER_NUMBER_KEY key{};
    key.order_number = orderNumber;
    key.current_flag = 1;
    ldb_spd_order_info stored{};
    CKorvexDB* db = Db();
    const bool found = db != nullptr && db->ReadSpdOrderTrade(key, &stored, kCd) == 0;
    // An auction order under this number counts as not found and goes on to the host request.
    if (found && stored.book_type != book::kAuction) {
        switch (stored.activity) {
            case 4: Fail(kTextOrderFullyTraded, 74); return kRefused;
            case 5: Fail(kTextOrderAlreadyCancelled, 75); return kRefused;
            case 6: Fail(kTextOrderNumberNotInBook, 76); return kRefused;
            default: break;
        }
        FillSpreadEntry(stored, orderNumber, *m_Link, entry);
        return 0;
    }
    if (g_OrderListLoad.load() == 1) return -1;
    const CMarketSession& s = Session(kCd);
    // Gives 68 without recording a message. A caller that passes ask as 0 goes past this and sends
    // the request.
    if (ask != 0 && s.m_UserType == 0) return 68;
    COTHostHelperFOImpl* helper = m_Link->Helper();
    // Without a helper the answer is 103, which is reported as a communication failure; 71 means
    // the order is being retrieved.
    const int answer = helper != nullptr ? helper->SendRequest58(orderNumber, kind) : 103;
    Fail(answer == 71 ? kTextRetrieving : kTextOrderCommsFailed, answer);
    return answer;
}

int COrderFO::LoadSpreadOrder(const char* orderNumber, SPREAD_ENTRY* entry) {
    // Reduces the result to 1 for a filled entry and 0 for anything else; a recorded message still
    // tells the reason. Text that isn't a number is read as order number 0.
    return LoadSpreadOrChange(std::strtod(orderNumber, nullptr), 1, entry, 1) == 0 ? 1 : 0;
}

// Returns 1 when the account is found, even if its PAN is empty; on 0 the caller's string isn't
// changed. At most 10 characters of the account are read, so the field needs no terminator.
int COrderFO::FindClientPan(const char* account, std::string& pan) {
    const std::string wanted = TrimRight(std::string(account, strnlen(account, 10)));
    CLIENT_SEARCH search;
    search.account_number = wanted;
    search.broker_id = FieldText(Session(kCd).m_MemberId);
    search.market_index = kCd;  // the database keeps the market's member's clients
    std::vector<ldb_client_info> clients;
    CKorvexDB* db = Db();
    if (db == nullptr || db->SearchClientDB(search, clients) != 0) return 0;
    for (const ldb_client_info& c : clients) {
        // The search result isn't taken as exact: the first client whose account equals the wanted
        // one is used.
        if (FieldText(c.account_number) != wanted) continue;
        pan = FieldText(c.pan);
        return 1;
    }
    return 0;
}

// Here 0 means accepted and 1 refused, the reverse of FindClientPan. A client without a PAN is
// refused like an unknown account.
int COrderFO::CheckAccountPan(const char* account) {
    std::string pan;
    if (FindClientPan(account, pan) && !pan.empty()) return 0;
    Fail(kTextPanNotOfAccount, 12);
    return 1;
}

int COrderFO::CheckOrderAccountPan(ORDER_INFO record) { return CheckAccountPan(record.account); }

std::string COrderFO::GetAccountPan(const char* account) {
    std::string pan;
    FindClientPan(account, pan);
    return pan;
}

// Works on a copy, so the caller's record doesn't change; the result replaces the whole of
// m_Order. An unknown account leaves the PAN empty, and a longer one is cut to 10 characters.
void COrderFO::FillPanFromAccount(ORDER_INFO record) {
    SetText(record.pan, GetAccountPan(record.account).substr(0, 10));
    m_Order = record;
}

// Resets the error state before anything else, because a leftover message would keep
// SendCloseOutOrder from sending. Close-outs are accepted in the regular lot book only.
int COrderFO::ValidateCloseOut(ORDER_INFO record) {
    m_ConfirmState = 0;
    m_ErrorField = 0;
    m_ErrorMessage = -1;
    try {
        m_Order = record;
        std::memset(&m_Contract, 0, sizeof m_Contract);
        m_MarketType = 1;
        if (m_Order.book_type != book::kRegularLot) return Fail(kTextBookNotValidForMarket, 1);
        return ValidateLeg();
    } catch (const std::exception&) {
        return Fail(kTextUnspecifiedError, 1);
    }
}

int COrderFO::SendCloseOutOrder(const char* memberId) {
    if (m_ErrorMessage != -1) return 0;
    COTHostHelperFOImpl* helper = m_Link->Helper();
    const int result = helper != nullptr ? helper->SendOrderRequestFromOrder(m_Order, memberId) : 0;
    // Cleared whether or not the helper took the order, so a second try has to go through
    // ValidateCloseOut again.
    std::memset(&m_Order, 0, sizeof m_Order);
    m_ErrorMessage = 0;  // sent: nothing more goes out
    return result;
}

// Without a helper it returns 0 and leaves record, spread and code alone; only text has been
// emptied.
int COrderFO::ProcessHostReply(HostMessage reply, ORDER_INFO* record, MULTILEG_ORDER_DETAILS* spread, int32_t* code,
                               std::string& text) {
    text.clear();
    COTHostHelperFOImpl* helper = m_Link->Helper();
    if (helper == nullptr) return 0;
    const int result = helper->ProcessReply(reply, record, spread, code, text);
    // Only an accepted inquiry reply stands for the order at the host.
    if (result != 0 && (*code == 1711 || *code == 1721)) m_Original = *record;
    return result;
}

// For callers that have no use for multi-leg details: they are received in a local block and
// dropped.
int COrderFO::OnHostReply(HostMessage reply, ORDER_INFO* record, int32_t* code, std::string& text) {
    MULTILEG_ORDER_DETAILS discarded{};
    return ProcessHostReply(reply, record, &discarded, code, text);
}

int COrderFO::SendRequest1740(const char* symbol, int32_t auctionNumber, int32_t side) {
    COTHostHelperFOImpl* helper = m_Link->Helper();
    if (helper == nullptr) return 0;
    // Both numbers go out in 16 bits, so 32767 is the largest value that arrives unchanged.
    return helper->SendRequest1740(symbol, static_cast<int16_t>(auctionNumber), static_cast<int16_t>(side));
}
