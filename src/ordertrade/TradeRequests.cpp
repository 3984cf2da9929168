// Trade cancellation and modification requests, and the inquiries the order
// and trade windows send for what the local database does not hold.

#include <cstring>

#include "common/CMarketSession.h"
#include "common/OrderFlags.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostWire.h"
#include "ordertrade/OrderTextFields.h"

using namespace ordertrade;

namespace {

// Must run before any field is put: the memset clears the whole request, so a field the caller
// leaves out, or skips for a value out of range, goes out as zero bytes. The header's length is
// the full struct size, header included, narrowed to 16 bits, so a request type must stay below
// 32768 bytes.
template <class R>
void StartRequest(R& r, int16_t code) {
    std::memset(&r, 0, sizeof r);
    PutNative(r.header.code, code);
    PutNative(r.header.length, static_cast<int16_t>(sizeof(R)));
}

// Takes the first two characters of the field's text and fills up with blanks: "AB12" gives
// 'A','B', "A" gives 'A',' ', and an empty text gives two blanks.
template <size_t N>
void PutInitials(uint8_t (&f)[2], const char (&text)[N]) {
    const std::string s = FieldText(text);
    f[0] = s.size() > 0 ? static_cast<uint8_t>(s[0]) : ' ';
    f[1] = s.size() > 1 ? static_cast<uint8_t>(s[1]) : ' ';
}

}  // namespace

// Compares the requested trade m with the booked trade b and sets one bit for each changed field.
// Only the sides named by m.side count (1 buy, 2 sell, 3 both; b.side is not read), so with side 1
// a different sell account sets nothing. Any other side yields 0, and a changed quantity has no
// bit here.
uint8_t COTHostHelperFOImpl::ComputeTradeModMarks(const TRADE_INFO& m, const TRADE_INFO& b) {
    const bool buy = m.side == 1 || m.side == 3;
    const bool sell = m.side == 2 || m.side == 3;
    uint8_t marks = 0;
    if (buy && FieldText(m.buy_account) != FieldText(b.buy_account)) marks |= kTradeMarkBuyAccount;
    if (sell && FieldText(m.sell_account) != FieldText(b.sell_account)) marks |= kTradeMarkSellAccount;
    if (buy && FieldText(m.buy_participant) != FieldText(b.buy_participant)) marks |= kTradeMarkBuyParticipant;
    if (sell && FieldText(m.sell_participant) != FieldText(b.sell_participant)) marks |= kTradeMarkSellParticipant;
    if (buy && m.buy_open_close != b.buy_open_close) marks |= kTradeMarkBuyOpenClose;
    if (sell && m.sell_open_close != b.sell_open_close) marks |= kTradeMarkSellOpenClose;
    if (buy && m.buy_cover_uncover != b.buy_cover_uncover) marks |= kTradeMarkBuyCover;
    if (sell && m.sell_cover_uncover != b.sell_cover_uncover) marks |= kTradeMarkSellCover;
    return marks;
}

// Serves both requests: a null booked makes it a cancellation, otherwise a modification to the
// values in t. Returns 1 once the request is posted, 0 if posting fails.
int COTHostHelperFOImpl::SendTradeRequest(const TRADE_INFO& t, const TRADE_INFO* booked, bool fullContract) {
    TRADE_MOD_REQUEST r;
    StartRequest(r, booked != nullptr ? TC_TRADE_MODIFY : TC_TRADE_CANCEL);
    // The instrument name is followed by zero bytes, not blanks.
    const std::string instrument = FieldText(t.instrument_name);
    // The trailing zeros come from StartRequest's memset; the min cuts a longer name at the
    // field's end.
    std::memcpy(r.instrument, instrument.data(), std::min(instrument.size(), sizeof r.instrument));
    PutText(r.symbol, t.symbol, sizeof t.symbol);
    if (fullContract) {
        PutBe32(r.expiry, CUtility::ExpiryTextToExchTime(FieldText(t.expiry_date).c_str()));
        const std::string strike = FieldText(t.strike_price);
        // The strike text "-1" is sent as the plain number -1 and does not pass through Price.
        PutBe32(r.strike, strike == "-1" ? -1 : Price(strike));
        PutText(r.option_type, t.option_type, sizeof t.option_type);
        if (FieldText(t.buy_pan).empty()) PutBlanks(r.buy_pan);
        else PutText(r.buy_pan, t.buy_pan, sizeof t.buy_pan);
        if (FieldText(t.sell_pan).empty()) PutBlanks(r.sell_pan);
        else PutText(r.sell_pan, t.sell_pan, sizeof t.sell_pan);
        PutBlanks(r.reserved_174);
    } else {
        // Without the full contract, expiry and strike go out as -1 and the option type as "XX".
        // The PAN fields and reserved_174 are not touched here, so they stay zero bytes instead of
        // blanks.
        PutBe32(r.expiry, -1);
        PutBe32(r.strike, -1);
        PutText(r.option_type, "XX");
    }
    PutBe32(r.trade_number, t.trade_number);
    PutBe32(r.trade_quantity, t.trade_quantity);
    PutBe32(r.trade_price, t.trade_price);
    r.market_type[0] = static_cast<uint8_t>(t.market_type[0]);
    r.buy_open_close[0] = static_cast<uint8_t>(t.buy_open_close);
    r.sell_open_close[0] = static_cast<uint8_t>(t.sell_open_close);
    // t.quantity is the wanted quantity, while trade_quantity above is the one traded; a
    // cancellation sends 0 here.
    PutBe32(r.new_quantity, booked != nullptr ? Number(t.quantity) : 0);
    PutText(r.buy_broker, t.buy_broker_id, sizeof t.buy_broker_id);
    PutText(r.sell_broker, t.sell_broker_id, sizeof t.sell_broker_id);
    PutBe32(r.user, Number(t.user_id));
    // Keeps the field a single digit: side 3 becomes '3', while 12 or -1 becomes '0' rather than
    // some other character.
    r.requesting_side[0] = static_cast<uint8_t>('0' + (t.side >= 0 && t.side <= 9 ? t.side : 0));
    PutText(r.buy_account, t.buy_account, sizeof t.buy_account);
    PutText(r.sell_account, t.sell_account, sizeof t.sell_account);
    PutText(r.buy_participant, t.buy_participant, sizeof t.buy_participant);
    PutText(r.sell_participant, t.sell_participant, sizeof t.sell_participant);
    r.buy_cover[0] = static_cast<uint8_t>(t.buy_cover_uncover);
    r.sell_cover[0] = static_cast<uint8_t>(t.sell_cover_uncover);
    if (!PostUnnumbered(&r, sizeof r)) return 0;
    // Kept only for a request that went: the confirmation that reads them
    // comes only for that.
    if (booked != nullptr) StoreTradeModMarks(t.trade_number, ComputeTradeModMarks(t, *booked));
    return 1;
}

int COTHostHelperFOImpl::SendTradeCancellation(TRADE_INFO trade) { return SendTradeRequest(trade, nullptr, true); }
int COTHostHelperFOImpl::SendTradeCancellationNoExpiry(TRADE_INFO trade) {
    return SendTradeRequest(trade, nullptr, false);
}
// The pointer to the by-value copy of booked is good for this call, which is as long as
// SendTradeRequest uses it to compute the marks.
int COTHostHelperFOImpl::SendTradeModification(TRADE_INFO modified, TRADE_INFO booked) {
    return SendTradeRequest(modified, &booked, true);
}
int COTHostHelperFOImpl::SendTradeModificationNoExpiry(TRADE_INFO modified, TRADE_INFO booked) {
    return SendTradeRequest(modified, &booked, false);
}

// Returns 0 when the inquiry is posted and 3 when there is no session or posting fails, so here
// zero is success, unlike the trade requests above.
int COTHostHelperFOImpl::SendRequest1700(int32_t tradeNumber) {
    COTHostLink* link = GetLink();
    const CMarketSession* s = link != nullptr ? link->CdSession() : nullptr;
    if (s == nullptr) return 3;
    TRADE_INQUIRY_REQUEST r;
    StartRequest(r, TC_TRADE_INQUIRY);
    PutBlanks(r.header.initials);
    PutBe32(r.trade_number, tradeNumber);
    PutBe16(r.user_type, s->m_UserType);
    PutText(r.broker, s->m_MemberId, sizeof s->m_MemberId);
    PutBe16(r.branch, s->m_UserTraderNumber);
    return PostUnnumbered(&r, sizeof r) ? 0 : 3;
}

// Kind 2 asks for a spread order, any other kind for a normal one. Returns 71 when posted, 103
// without a session or when posting fails.
int COTHostHelperFOImpl::SendRequest58(double orderNumber, int kind) {
    COTHostLink* link = GetLink();
    const CMarketSession* s = link != nullptr ? link->CdSession() : nullptr;
    if (s == nullptr) return 103;
    ORDER_INQUIRY_REQUEST r;
    StartRequest(r, kind == 2 ? TC_SPREAD_INQUIRY : TC_ORDER_INQUIRY);
    PutBlanks(r.header.initials);
    PutBe16(r.user_type, s->m_UserType);
    PutText(r.broker, s->m_MemberId, sizeof s->m_MemberId);
    PutBe16(r.branch, s->m_UserTraderNumber);
    PutBeDouble(r.order_number, orderNumber);
    return PostUnnumbered(&r, sizeof r) ? 71 : 103;
}

int COTHostHelperFOImpl::SendRequest1730(ORDER_INFO order) {
    COTHostLink* link = GetLink();
    const CMarketSession* s = link != nullptr ? link->CdSession() : nullptr;
    if (s == nullptr) return 0;
    // Raised after the session check and before the post, so it already stands at 1 when an answer
    // can arrive.
    g_QuickCancelPending.store(1);
    CANCEL_COUNT_REQUEST r;
    StartRequest(r, TC_CANCEL_COUNT_INQUIRY);
    PutInitials(r.header.initials, order.symbol);
    PutBe16(r.user_type, s->m_UserType);
    PutBe32(r.token, order.token);
    PutText(r.instrument, order.instrument_name, sizeof order.instrument_name);
    PutText(r.symbol, order.symbol, sizeof order.symbol);
    // An auction order carries no expiry and sends -1.
    PutBe32(r.expiry, order.book_type == book::kAuction
                          ? -1
                          : CUtility::ExpiryTextToExchTime(FieldText(order.expiry_date).c_str()));
    const std::string strike = FieldText(order.strike_price);
    PutBe32(r.strike, strike == "-1" ? -1 : Price(strike));
    PutText(r.option_type, order.option_type, sizeof order.option_type);
    PutBe16(r.ca_level, order.ca_level);
    // A side outside 1 to 3 leaves a zero byte, not the character '0'; open_close likewise outside
    // '0' to '2'.
    r.side[0] = order.side >= 1 && order.side <= 3 ? static_cast<uint8_t>('0' + order.side) : 0;
    r.open_close[0] = order.open_close >= '0' && order.open_close <= '2' ? static_cast<uint8_t>(order.open_close) : 0;
    // A market-if-touched order travels as book 3 with trigger_mark 1, which tells it from an
    // order whose own book type is 3. Types outside the regular-lot to all-books range send 0.
    PutBe16(r.book_type,
            order.book_type == book::kMarketIfTouched
                ? 3
                : (order.book_type >= book::kRegularLot && order.book_type <= book::kAllBooks ? order.book_type : 0));
    PutBe16(r.trigger_mark, order.book_type == book::kMarketIfTouched ? 1 : 0);
    PutText(r.broker, s->m_MemberId, sizeof s->m_MemberId);
    // Branch and user come from the order, the broker from the session.
    PutBe16(r.branch, Number(order.branch_id));
    PutBe32(r.user, Number(order.user_id));
    // For other pro_client values the account stays zero bytes.
    if (order.pro_client == 2) {
        const std::string filter = FieldText(order.account_filter);
        const std::string second = FieldText(order.second_account);
        PutText(r.account, (EqualsNoCase(filter, "ACCOUNT") ? second : filter).c_str());
        uint8_t secondField[10];
        PutText(secondField, second.c_str());
        // Both are compared in their encoded 10-byte form. An account equal to second_account,
        // including one put there by the "ACCOUNT" filter, goes out as blanks, so only a different
        // filter text is sent.
        if (std::memcmp(r.account, secondField, sizeof secondField) == 0) PutBlanks(r.account);
    }
    // The request's numbering swaps the order's: 1 becomes 2, 2 becomes 1, and anything else is
    // sent as 3.
    PutBe16(r.pro_client, order.pro_client == 1 ? 2 : order.pro_client == 2 ? 1 : 3);
    return PostUnnumbered(&r, sizeof r);
}

// Needs no session, since the request carries no broker, branch or user. A null text is sent as an
// empty one, and the result is PostUnnumbered's own.
int COTHostHelperFOImpl::SendRequest1740(const char* text, int16_t auctionNumber, int16_t kind) {
    AUCTION_INQUIRY_REQUEST r;
    StartRequest(r, TC_AUCTION_INQUIRY);
    PutText(r.header.initials, text != nullptr ? text : "");
    PutBe16(r.auction_number, auctionNumber);
    PutBe16(r.kind, kind);
    return PostUnnumbered(&r, sizeof r);
}
