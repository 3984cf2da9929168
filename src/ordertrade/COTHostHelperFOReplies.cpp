// The dispatcher of the replies to the terminal's own order, trade and
// inquiry requests: the window's status text, the result and, for the
// inquiries, the order record the window goes on with. Every field is read
// only when the reply's bytes hold it; a reply too short for its code is a
// failed communication, not a success with stale fields.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "common/OrderFlags.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/OrderTextFields.h"
#include "ordertrade/HostWire.h"
#include "ordertrade/TextIds.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

using msgarea::HeaderCode;
using msgarea::HeaderError;
using msgarea::Reverse16;
using msgarea::Reverse32;
using msgarea::ReverseDouble;
using platform::StringText;

namespace {

// Routes one host reply by its header code and error, and gives back 1 or 0 with a status text.
// ProcessReply first settles how many bytes that pair needs, then hands the reply to a text
// formatter or, for an inquiry, to an unpacker that fills the caller's record. The single-order
// paths use the Reverse helpers, which swap bytes in the reply, so each field is read through them
// once; the multi-leg path copies the reply into a structure and reads it without changing it. The
// cancel count path also keeps the quick cancellation state, m_QuickCancelOutcome and
// g_QuickCancelPending, up to date.
constexpr size_t kErrorTextOffset = 54;
constexpr size_t kErrorTextChars = 128;

// These codes share one treatment: an order number on success, the host's text on error.
// NeededBytes and ProcessReply both ask this list, so a code added here changes the length check
// and the handling together.
bool IsOrderReplyCode(int code) {
    switch (code) {
        case TC_ORDER_ENTRY_RL_REPLY: case TC_ORDER_MSG_2003: case TC_ORDER_ENTRY_AU_REPLY:
        case TC_ORDER_ENTRY_NT_REPLY: case TC_ORDER_ENTRY_OL_REPLY: case TC_ORDER_ENTRY_ST_REPLY:
        case TC_ORDER_MSG_2023: case TC_ORDER_MSG_2025: case TC_ORDER_MSG_2027: case TC_ORDER_MSG_2029:
        case TC_ORDER_MSG_2031: case TC_ORDER_MSG_2033: case TC_ORDER_MSG_2035: case TC_ORDER_MODIFY_REPLY:
        case TC_AUCTION_ORDER_MODIFIED: case TC_ORDER_CANCEL_REPLY: case TC_ORDER_ENTRY_SL_REPLY:
            return true;
        default:
            return false;
    }
}

// The bytes a reply's handling reads: the code's reply length, or with an
// error, the header alone where only the header's error is read and the
// host's text where the text is the answer.
size_t NeededBytes(int code, int16_t error) {
    // With an error, a code in neither list falls through to its full reply length; the trade
    // replies and the auction inquiry are such codes, and ProcessReply tests for the text area
    // itself before using it.
    if (error != 0) {
        // The header is enough because GetReplyErrorText does its own length test: an order
        // rejection shorter than 182 bytes is still a failure, with an empty text.
        if (IsOrderReplyCode(code)) return kHostHeaderLength;
        switch (code) {
            case TC_MASS_CANCEL_REPLY: case TC_MULTILEG_INQUIRY_REPLY: case TC_MULTILEG_INQUIRY_REPLY_2:
            case TC_ORDER_INQUIRY_1151_REPLY: case TC_SPREAD_INQUIRY_REPLY: case TC_ORDER_INQUIRY_REPLY:
            case TC_TRADE_INQUIRY_REPLY: case TC_CANCEL_COUNT_INQUIRY_REPLY:
                // 54 + 128 = 182 bytes, the end of the host's text area.
                return kErrorTextOffset + kErrorTextChars;
            default: break;
        }
    }
    return ReplyLengthOf(static_cast<int16_t>(code));
}

}  // namespace

std::string COTHostHelperFOImpl::GetReplyErrorText(HostMessage reply) {
    // Callers may have checked no more than the header, so the whole text area is tested here and
    // a shorter reply gives an empty string.
    if (reply.data == nullptr || reply.length < kErrorTextOffset + kErrorTextChars) return {};
    const char* text = reinterpret_cast<const char*>(reply.data + kErrorTextOffset);
    // The text need not end in a zero byte, so the search stops at 128 characters. The loop below
    // then cuts back to the last full stop: "Order rejected. 16" becomes "Order rejected.", and a
    // text without a full stop becomes empty.
    size_t len = strnlen(text, kErrorTextChars);
    while (len > 0 && text[len - 1] != '.') --len;
    return std::string(text, len);
}

void COTHostHelperFOImpl::FormatOrderReplyText(HostMessage reply, std::string& text) {
    // The label is set first and the number appended to it; a number of 0 replaces the label with
    // the invalid-number text instead.
    text = StringText(kTextOrderNumber);
    if (HeaderError(reply) != 0) return;
    const double number = ReverseDouble(reply.data + 98);
    if (number == 0) {
        text = StringText(kTextInvalidOrderNumber);
        return;
    }
    char buf[48];
    // The order number travels as a double; %.0f prints it as a whole number without an exponent,
    // where %g would shorten a long one.
    std::snprintf(buf, sizeof buf, "  %.0f ", number);
    text += buf;
}

int COTHostHelperFOImpl::OnMassCancelReply(HostMessage reply, std::string& text) {
    if (HeaderError(reply) == 0) {
        text = StringText(kTextCancelOrdersRequested);
        return 1;
    }
    text = GetReplyErrorText(reply);
    return 0;
}

void COTHostHelperFOImpl::FormatSpreadReplyText(HostMessage reply, std::string& text) {
    const int code = HeaderCode(reply);
    const int error = HeaderError(reply);
    // The two fixed rejection texts return before the order number is read. ProcessReply sends
    // other errors to the host's own text, so the lines further down serve replies without an
    // error.
    if (code == TC_SPREAD_REJECTED && error == ERR_ABOVE_FREEZE_QUANTITY) {
        text = StringText(kTextAboveFreezeQty);
        return;
    }
    if (code == TC_SPREAD_REJECTED && error == ERR_SPREAD_NOT_ALLOWED) {
        text = StringText(kTextSpreadNotAllowed);
        return;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "  %.0f ", ReverseDouble(reply.data + 98));
    text = std::string(StringText(kTextOrderNumber)) + buf + " " + StringText(kTextRequestedCapital);
}

void COTHostHelperFOImpl::FormatTradeReplyText(HostMessage reply, std::string& text) {
    text = StringText(kTextReplyTradeNumber);
    const int32_t number = Reverse32(reply.data + 72);
    // Without a number the text stays at the bare label and a message box tells the user.
    if (number == 0) {
        AfxMessageBox(StringText(kTextInvalidTradeNumber), MB_OK);
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "  %ld ", static_cast<long>(number));
    text += buf;
    if (text.size() > 140) {
        AfxMessageBox(StringText(kTextInvalidTradeDetails), MB_OK);
        return;
    }
    text += std::string(" ") + StringText(kTextReplyRequested);
}

int COTHostHelperFOImpl::OnCancelCountReply(HostMessage reply, std::string& text) {
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    const int userType = session != nullptr ? session->m_UserType : 0;
    // A provisional outcome by user type: 4 gives 27, 5 gives 104, and anything else, a missing
    // session included, 105. It stands only when the count turns out positive; the other paths
    // replace it with 2 or 100.
    m_QuickCancelOutcome.store(userType == 4 ? 27 : userType == 5 ? 104 : 105);
    if (HeaderError(reply) != 0) {
        m_QuickCancelOutcome.store(2);
        text = GetReplyErrorText(reply);
        g_QuickCancelPending.store(0);  // the next quick cancellation asks again
        return 0;
    }
    // The two 16-bit counts are added as int, so 30000 + 10000 gives 40000 and does not wrap.
    const int count = Reverse16(reply.data + 72) + Reverse16(reply.data + 74);
    // The one path that leaves g_QuickCancelPending as it was; the error, negative and zero paths
    // reset it to 0.
    if (count > 0) {
        text = std::to_string(count) + " " + StringText(kTextOrdersToCancel);
        return 1;
    }
    if (count < 0) {
        // A count below 0 is the host's fault: said as an error, and the next
        // quick cancellation asks again.
        m_QuickCancelOutcome.store(2);
        text = StringText(kTextInvalidOrderCount);
        g_QuickCancelPending.store(0);
        return 0;
    }
    // Nothing to cancel is not an error: it has its own outcome, 100, but still returns 0 so that
    // the caller does not go on.
    m_QuickCancelOutcome.store(100);
    text = StringText(kTextNoOrdersToCancel);
    g_QuickCancelPending.store(0);
    return 0;
}

void COTHostHelperFOImpl::UnpackAuctionDetails(HostMessage reply, ORDER_INFO* order) {
    uint8_t* d = reply.data;
    // The fields are read once each into locals, as each read swaps the bytes in the reply.
    const int16_t auctionNumber = Reverse16(d + 40);
    const int16_t auctionSide = Reverse16(d + 42);
    msgarea::CopyTrimmed(order->symbol, sizeof order->symbol, d + 44, 10);
    msgarea::CopyTrimmed(order->series, sizeof order->series, d + 54, 2);
    order->settlement_choice = Reverse16(d + 56);
    const int16_t competitor = Reverse16(d + 58);
    const int16_t solicitor = Reverse16(d + 60);
    std::snprintf(order->auction_number, sizeof order->auction_number, "%d", auctionNumber);
    char period[8];
    // One buffer serves both periods, so the first text has to be stored before the second
    // conversion overwrites it.
    CUtility::SecondsToMinSec(competitor, period);
    ordertrade::OverwriteText(order->first_time, period);
    CUtility::SecondsToMinSec(solicitor, period);
    ordertrade::OverwriteText(order->second_time, period);
    // The record's side must be set before the call; anything but 1 counts as 2. An auction on the
    // same side gives 'C', on the other 'S': own side 1 with auction side 2 gives 'S'.
    const int ownSide = order->side == 1 ? 1 : 2;
    order->auction_role = auctionSide == ownSide ? 'C' : 'S';
    ordertrade::OverwriteText(order->price, "MARKET");
}

int COTHostHelperFOImpl::ProcessReply(HostMessage reply, ORDER_INFO* order, MULTILEG_ORDER_DETAILS* multiLeg,
                                      int* code, std::string& text) {
    (void)multiLeg;
    // The header has to be there before its code and error are read. On this path *code is not
    // written, so the caller's value stays.
    if (reply.data == nullptr || reply.length < 40) {
        text = StringText(kTextCommsFailed);
        return 0;
    }
    const int replyCode = HeaderCode(reply);
    const int16_t error = HeaderError(reply);
    // Set before the length check for this code, so a caller learns which reply was too short.
    if (code != nullptr) *code = replyCode;

    // A rejected new auction order: the host's text, before the code table.
    const bool auctionEntry = order != nullptr && order->operation != 3 && order->operation != 4 &&
                              order->operation != 6 && (order->side == 1 || order->side == 2) &&
                              order->book_type == book::kAuction && error != 0;
    // A rejected auction entry is answered with the host's text whatever code it came with, so it
    // needs the 182 bytes of the text area and not the code's own length.
    const size_t needed = auctionEntry ? kErrorTextOffset + kErrorTextChars : NeededBytes(replyCode, error);
    if (reply.length < needed) {
        text = StringText(kTextCommsFailed);
        if (COTHostLink* link = GetLink())
            link->WriteAppLog("Short reply from host: code " + std::to_string(replyCode) + " length " +
                              std::to_string(reply.length));
        return 0;
    }
    if (auctionEntry) {
        text = GetAuctionEntryErrorText(reply);
        return 0;
    }

    // Tested ahead of the switch, whose default would report these codes as invalid.
    if (IsOrderReplyCode(replyCode)) {
        // An error code is a failure whatever the book: the host's own text.
        if (error != 0) {
            text = GetReplyErrorText(reply);
            return 0;
        }
        FormatOrderReplyText(reply, text);
        return 1;
    }
    switch (replyCode) {
        case TC_MASS_CANCEL_REPLY:
            return OnMassCancelReply(reply, text);
        case TC_SPREAD_ENTRY_REPLY: case TC_TWO_LEG_ENTRY_REPLY: case TC_THREE_LEG_ENTRY_REPLY: case TC_SPREAD_REJECTED:
        case TC_TWO_LEG_REJECTED: case TC_THREE_LEG_REJECTED:
            // Only 2154 has fixed rejection texts; any other error is the host's own.
            if (error != 0 && !(replyCode == TC_SPREAD_REJECTED &&
                                (error == ERR_ABOVE_FREEZE_QUANTITY || error == ERR_SPREAD_NOT_ALLOWED)))
                text = GetReplyErrorText(reply);
            else
                FormatSpreadReplyText(reply, text);
            // These codes return 0 in every case, accepted entries included, so the result alone
            // does not tell acceptance from rejection; the text and *code do.
            return 0;
        case TC_TRADE_REPLY_5439: case TC_TRADE_CANCEL_REPLY: case TC_TRADE_MODIFY_REPLY: case TC_TRADE_CANCEL_DONE:
        case TC_TRADE_MODIFY_DONE: case TC_TRADE_REPLY_5570:
            // NeededBytes has checked these codes for their reply length only, so the text area is
            // tested here before the host's text is used.
            if (error != 0 && reply.length >= kErrorTextOffset + kErrorTextChars) {
                text = GetReplyErrorText(reply);
                return 0;
            }
            FormatTradeReplyText(reply, text);
            return 1;
        case TC_TRADE_REPLY_5581: case TC_TRADE_REPLY_5583:
            // Success without a status text: the caller's text stays as it was passed in.
            return 1;
        case TC_MULTILEG_INQUIRY_REPLY: case TC_MULTILEG_INQUIRY_REPLY_2:
            if (error != 0) {
                text = GetReplyErrorText(reply);
                return 0;
            }
            // The caller may pass no record; the reply then still counts as a success and nothing
            // is unpacked.
            if (multiLeg != nullptr) UnpackMultiLegDetails(reply, multiLeg);
            return 1;
        case TC_ORDER_INQUIRY_1151_REPLY: case TC_SPREAD_INQUIRY_REPLY: case TC_ORDER_INQUIRY_REPLY:
            return order != nullptr ? OnReply1711(reply, order, text) : 0;
        case TC_TRADE_INQUIRY_REPLY:
            return order != nullptr ? OnReply1701(reply, order, text) : 0;
        case TC_CANCEL_COUNT_INQUIRY_REPLY:
            return OnCancelCountReply(reply, text);
        case TC_AUCTION_INQUIRY_REPLY:
            // An error code is a failure: its text, not an empty auction record.
            if (error != 0 && reply.length >= kErrorTextOffset + kErrorTextChars) {
                text = GetReplyErrorText(reply);
                return 0;
            }
            if (order != nullptr) UnpackAuctionDetails(reply, order);
            return 1;
        default: {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s %d %s", StringText(kTextInvalidCode), replyCode,
                          StringText(kTextInvalidCodeTail));
            text = buf;
            return 0;
        }
    }
}

int COTHostHelperFOImpl::OnReply1711(HostMessage reply, ORDER_INFO* order, std::string& text) {
    if (HeaderError(reply) != 0) {
        text = GetReplyErrorText(reply);
        return 0;
    }
    // Works on a copy because Reverse16 swaps in place and UnpackOrderDetails reads the same two
    // bytes again. Without the copy, a book of 7 would come out there as 0x0700, which is 1792,
    // and the auction rules would be missed.
    uint8_t bookField[2] = {reply.data[116], reply.data[117]};
    if (Reverse16(bookField) == 7)
        UnpackAuctionOrderDetails(reply, order);
    else
        UnpackOrderDetails(reply, order);
    // The prompt follows what the window asked for: operation 3 is a modification, anything else
    // is taken as a cancellation.
    text = StringText(order->operation == 3 ? kTextOrderMod : kTextCancelOrder);
    return 1;
}

int COTHostHelperFOImpl::OnReply1701(HostMessage reply, ORDER_INFO* record, std::string& text) {
    if (HeaderError(reply) != 0) {
        text = GetReplyErrorText(reply);
        return 0;
    }
    UnpackTradeDetails(reply, record);
    // For trades the modification is operation 1, not 3 as for orders.
    text = StringText(record->operation == 1 ? kTextConfirmMod : kTextConfirmCancel);
    return 1;
}

namespace {

using ordertrade::GetBe16;
using ordertrade::GetBe32;
using ordertrade::GetBeDouble;
using ordertrade::GetFlagsLe16;

// A blank-filled host text without its trailing blanks, into a zeroed field.
template <size_t N, size_t M>
void CopyTrimmedText(char (&to)[N], const uint8_t (&from)[M]) {
    // The target must be longer than the source, so that at least one zero of the cleared field is
    // left to end the text even when all M characters are used.
    static_assert(N > M);
    size_t n = M;
    while (n > 0 && (from[n - 1] == ' ' || from[n - 1] == 0)) --n;
    std::memcpy(to, from, n);
}

// Serves both the first leg's ORDER_REQUEST and the SPREAD_LEG_BLOCK of the others, which name
// these fields alike. The leg must be zeroed beforehand, as the texts are copied without a
// terminator.
template <typename Block>
void UnpackLegContract(const Block& b, MULTILEG_LEG_DETAILS& leg) {
    CopyTrimmedText(leg.instrument_name, b.instrument);
    CopyTrimmedText(leg.symbol, b.symbol);
    CopyTrimmedText(leg.option_type, b.option_type);
    leg.expiry = GetBe32(b.expiry);
    leg.strike = GetBe32(b.strike);
    leg.ca_level = GetBe16(b.ca_level);
    leg.open_close = static_cast<char>(b.open_close[0]);
    leg.cover_uncover = 'U';
}

// A two- or three-leg order carries a price (or the market mark) per leg, a
// spread only its difference: such an order gets each leg's own side and
// price and its order type (2 two legs, 3 three) in place of a direction.
void UnpackLegPrices(const SPREAD_ORDER_REQUEST& m, MULTILEG_ORDER_DETAILS* out, COTHostLink* link) {
    const ORDER_REQUEST& r = m.first;
    // The third leg counts as present when it has a token or its instrument name starts with
    // something other than a blank or a zero byte.
    const bool third = GetBe32(m.legs[1].token) != 0 || m.legs[1].instrument[0] > ' ';
    bool legPriced = GetBe32(r.price) != 0 || GetBe16(r.price_kind) == 2;
    for (const SPREAD_LEG_BLOCK& b : m.legs) legPriced = legPriced || GetBe32(b.price) != 0 || GetBe16(b.price_kind) == 2;
    // With no price and no market mark on any leg it is a spread, and the direction, sides and
    // difference set by the caller stand.
    if (!legPriced) return;
    out->spread_direction = third ? 3 : 2;
    auto price = [&](MULTILEG_LEG_DETAILS& leg, int32_t units, int16_t kind) {
        if (kind == 2) {
            std::snprintf(leg.price_difference, sizeof leg.price_difference, "MARKET");
            return;
        }
        // Uses the leg's own symbol, which UnpackLegContract has filled by now. Without a link 7
        // decimals are used.
        const int decimals = link != nullptr ? link->GetPriceDecimals(leg.symbol) : 7;
        std::snprintf(leg.price_difference, sizeof leg.price_difference, BuildFloatFormat(-1, decimals, 0).c_str(),
                      units / CUtility::kCdPriceScale);
    };
    out->legs[0].side = GetBe16(r.side);
    price(out->legs[0], GetBe32(r.price), GetBe16(r.price_kind));
    // For two legs the loop stops after one round, so the absent third leg keeps its zeros and an
    // empty price.
    for (int i = 0; i < (third ? 2 : 1); ++i) {
        out->legs[i + 1].side = GetBe16(m.legs[i].side);
        price(out->legs[i + 1], GetBe32(m.legs[i].price), GetBe16(m.legs[i].price_kind));
    }
}

}  // namespace

void COTHostHelperFOImpl::UnpackMultiLegDetails(HostMessage reply, MULTILEG_ORDER_DETAILS* out) {
    // A reply shorter than the structure leaves the caller's record untouched, not even cleared.
    if (out == nullptr || reply.length < sizeof(SPREAD_ORDER_REQUEST)) return;
    SPREAD_ORDER_REQUEST m;
    std::memcpy(&m, reply.data, sizeof m);
    // Clears an earlier inquiry's data and provides the zeros that end the texts copied below, so
    // it has to come before them.
    std::memset(out, 0, sizeof *out);
    const ORDER_REQUEST& r = m.first;
    MULTILEG_LEG_DETAILS& l1 = out->legs[0];
    MULTILEG_LEG_DETAILS& l2 = out->legs[1];
    UnpackLegContract(r, l1);
    l1.quantity = GetBe32(r.remaining);
    for (int i = 0; i < 2; ++i) {
        UnpackLegContract(m.legs[i], out->legs[i + 1]);
        out->legs[i + 1].quantity = GetBe32(m.legs[i].remaining);
    }
    // The second leg's side gives the spread its direction, and the first leg takes the opposite
    // side: a second leg of 1 gives direction 0 with sides 2 and 1, anything else direction 1 with
    // sides 1 and 2.
    out->spread_direction = GetBe16(m.legs[0].side) == 1 ? 0 : 1;
    l1.side = out->spread_direction == 0 ? 2 : 1;
    l2.side = out->spread_direction == 0 ? 1 : 2;

    const std::string symbol = msgarea::FieldString(r.symbol, sizeof r.symbol);
    COTHostLink* link = GetLink();
    const int decimals = link != nullptr ? link->GetPriceDecimals(symbol) : 7;
    // A spread has one difference for the whole order, kept in the first leg's field.
    std::snprintf(l1.price_difference, sizeof l1.price_difference, BuildFloatFormat(-1, decimals, 0).c_str(),
                  GetBe32(m.price_difference) / CUtility::kCdPriceScale);
    // Must follow the spread values above, which it replaces when the legs carry their own prices.
    UnpackLegPrices(m, out, link);

    CopyTrimmedText(out->account, r.account);
    CopyTrimmedText(out->participant, r.participant);
    CopyTrimmedText(out->pan, r.pan);
    CopyTrimmedText(out->remarks, r.remarks);
    out->reference_a = GetBe32(r.algo_id);
    out->reference_b = GetBe16(r.algo_category);
    out->order_number = GetBeDouble(r.order_number);
    out->time_stamp_a = GetBe32(r.entry_time);
    out->time_stamp_b = GetBe32(r.last_time);
    out->filled_quantity = GetBe32(r.traded);
    out->user_id = GetBe32(r.user);
    out->branch_id = GetBe16(r.branch);
    // Flags are sent low byte first, unlike the numbers around them. Each one is stored as 1 or 0,
    // so an unset flag is written too.
    const uint16_t flags = GetFlagsLe16(r.flags);
    out->all_or_none = (flags & kOrderFlagAllOrNone) ? 1 : 0;
    out->flag_100 = (flags & kOrderFlagMark100) ? 1 : 0;
    out->collateral_flag = (r.additional_flags[0] & kAddFlagCol) ? 1 : 0;
    for (int i = 0; i < 8; ++i) out->activity_ref[i] = r.activity_ref[7 - i];  // one 8-byte value
    out->pro_client = GetBe16(r.pro_client);
}
