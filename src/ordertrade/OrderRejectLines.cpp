// The lines of the order confirmations in which the host refuses a request
// (modification 2042, cancellation 2072, quick cancellation 2231) or cancels
// an order itself (2075): the local record step, the order description and
// the tail that explains the host's error code with the formatter's error
// and reason texts. A system cancellation also tells the outstanding-orders
// inquiry.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/OrderWindowNotices.h"
#include "ordertrade/TextIds.h"
#include "platform/sys/StringTable.h"

using msgarea::Append;
using msgarea::AppendChar;
using msgarea::HeaderError;
using msgarea::Reverse16;
using platform::StringText;

namespace {

// The limit applies to the text already in the line, before the cause is added: at 25 characters
// the cause follows on the same line, at 26 it moves to the next.
constexpr size_t kWrapAt = 25;

// Reads four bytes in the machine's own order, for fields that the order description has already
// reversed in place. The copy avoids an unaligned read from the message.
int32_t Native32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Combines the two bytes by value, so the result does not depend on the machine: bytes 02 01 give
// 0x0102.
uint16_t Flags(HostMessage m) { return static_cast<uint16_t>(m.data[164] | m.data[165] << 8); }

// The bytes are not put in host order first, because the value is only compared with zero and
// eight zero bytes read as 0.0 either way round.
bool HasOrderNumber(HostMessage m) {
    double number;
    std::memcpy(&number, m.data + 98, 8);
    return number != 0;
}

// The quantities in host order after the description (which reverses the
// total once, and the remaining quantity when it showed it or noted a
// system cancellation).
int32_t TotalQuantity(HostMessage m, bool described) {
    // Reading with the wrong method swaps the bytes: a total of 50 arrives as 00 00 00 32, and
    // once reversed on a little-endian machine Be32 would read it as 838860800.
    return described ? Native32(m.data + 132) : m.Be32(132);
}
int32_t RemainingQuantity(HostMessage m, bool described, bool remainingShown) {
    // These conditions have to mirror the ones under which the description reverses this field.
    // The caller's remainingShown must equal the last argument it gave to AppendOrderDescription.
    const bool reversed =
        described && (remainingShown || (Flags(m) & kOrderFlagIoc) || HeaderError(m) == 16332);
    return reversed ? Native32(m.data + 128) : m.Be32(128);
}

// An unknown code and a null text both give an empty string, so the result can go straight to
// Append.
const char* Lookup(const CTextMap& table, int code) {
    auto it = table.find(code);
    return it != table.end() && it->second != nullptr ? it->second : "";
}

bool OneOf(int code, std::initializer_list<int> codes) {
    for (int c : codes)
        if (c == code) return true;
    return false;
}

void Dash(char* line) { Append(line, " -"); }

// A line longer than the limit goes on on the next one, and the message has three lines.
char* Wrap(MSG_AREA_RECORD* record, char* line) {
    // Callers must go on with the returned pointer, since after a wrap the old one still points at
    // the full line.
    if (std::strlen(line) <= kWrapAt) return line;
    record->line_count = 3;
    return COTHostHelperFOImpl::NextLine(record, line);
}

// The cancellation rejection's common end: 16387 names the market; other
// codes the reason and the error, or that nothing was there to cancel.
void AppendCancelCause(HostMessage m, MSG_AREA_RECORD* record, char* line, const CTextMap& errors,
                       const CTextMap& reasons, int16_t reason, bool numbered) {
    const int error = HeaderError(m);
    // Handled before the rest because here the error text precedes the reason, while the steps
    // below put the reason first.
    if (error == ERR_CONTRACT_NOT_ALLOWED) {
        Append(line, Lookup(errors, error));
        AppendChar(line, ' ');
        Append(line, Lookup(reasons, reason));
        Append(line, " Market ");
        return;
    }
    // Reason 0 means there is none to show, and an invalid symbol or series is explained by its
    // error text alone.
    if (reason != 0 && error != ERR_INVALID_SYMBOL_SERIES) {
        Append(line, Lookup(reasons, reason));
        AppendChar(line, ' ');
    }
    // Reason 16 has already been written by the step above, so this text takes the place of the
    // error's only. It applies only when the message carries no order number.
    if (!numbered && error == ERR_NOT_FOUND && reason == 16) {
        record->line_count = 2;
        Append(line, std::string(StringText(kTextNothingToCancel)) + " ");
        return;
    }
    Append(line, Lookup(errors, error));
    AppendChar(line, ' ');
}

}  // namespace

void COTHostHelperFOImpl::OnOrderMsg2042(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors,
                                         const CTextMap& reasons, char* line) {
    // The record step runs before the description, which reverses fields of the message in place,
    // and before the length check, so it also sees a short message.
    StoreModifyReject(m);
    // Everything below reads fixed offsets, up to byte 165 for the flags, so a shorter message
    // ends here with no confirmation lines written.
    if (m.length < sizeof(ORDER_REQUEST)) return;
    FillMessageHeader(m, record);
    // The description may move on to another line and returns where the text continues. Without an
    // order number the text starts at the caller's line.
    if (HasOrderNumber(m)) line = AppendOrderDescription(m, record, line, false);
    const int error = HeaderError(m);
    const int16_t reason = Reverse16(m.data + 48);
    Append(line, StringText(kTextModRejected));
    // For these codes only the error text is shown and the reason code is ignored. A code that
    // matches none of the branches leaves just the rejection text.
    if (OneOf(error, {17184, 17181, 17182, 16448, 16346, 16615, 16611, 16586, 16636, 16637, 16638, 16639, 16640,
                      16641, 16642, 16643, 16284, 16445, 16446, 16807, 17039, 17067, 16418, 16052, 16389})) {
        Dash(line);
        line = Wrap(record, line);
        Append(line, Lookup(errors, error));
    } else if (error == ERR_ORDER_VALUE_LIMIT || error == ERR_ORDER_QUANTITY_LIMIT) {
        // The limit errors do not go through Wrap, so their text stays on the current line
        // whatever its length.
        Dash(line);
        Append(line, Lookup(errors, error));
    } else if (error == ERR_NOT_ACTIVE || error == ERR_MARKET_NOT_OPEN) {
        Dash(line);
        line = Wrap(record, line);
        // A not-active error looks its reason up even when it is 0, whereas a closed market shows
        // a reason only when there is one.
        if (error == ERR_NOT_ACTIVE || reason != 0) {
            Append(line, Lookup(reasons, reason));
            AppendChar(line, ' ');
        }
        Append(line, Lookup(errors, error));
    } else if (error == ERR_QUANTITY_FREEZE_CANCELLED || error == ERR_PRICE_FREEZE_CANCELLED ||
               error == ERR_ADMIN_SUSPENSION_CANCELLED) {
        // This changes the message itself, so whatever reads its flags afterwards sees the order
        // as frozen. Shifting by 8 works because the flag lies in the high byte of the word.
        m.data[165] |= kOrderFlagFrozen >> 8;  // the flags word lies least significant byte first
        Dash(line);
        line = Wrap(record, line);
        Append(line, StringText(error == ERR_QUANTITY_FREEZE_CANCELLED ? kTextQtyFreezeRejected
                                : error == ERR_PRICE_FREEZE_CANCELLED  ? kTextPriceFreezeRejected
                                                                       : kTextFreezeSuspended));
    }
    AppendChar(line, '\t');
}

void COTHostHelperFOImpl::OnOrderMsg2072(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors,
                                         const CTextMap& reasons, char* line) {
    StoreCancelReject(m);
    if (m.length < sizeof(ORDER_REQUEST)) return;
    FillMessageHeader(m, record);
    const bool numbered = HasOrderNumber(m);
    // The order number also matters later: without one, the tail may report that there was nothing
    // to cancel.
    if (numbered) line = AppendOrderDescription(m, record, line, true);
    AppendCancelRejectedTail(m, record, line, errors, reasons, numbered);
}

void COTHostHelperFOImpl::AppendCancelRejectedTail(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                                   const CTextMap& errors, const CTextMap& reasons, bool numbered) {
    const int error = HeaderError(m);
    const int16_t reason = Reverse16(m.data + 48);
    Append(line, StringText(kTextRequestRejected));
    if (error == ERR_CANNOT_CANCEL_TM_ORDER) {
        Dash(line);
        line = Wrap(record, line);
        Append(line, Lookup(errors, error));
    }
    // The dash is added before Wrap measures the line, so its three characters count towards the
    // limit.
    Append(line, " - ");
    line = Wrap(record, line);
    AppendCancelCause(m, record, line, errors, reasons, reason, numbered);
    AppendChar(line, '\t');
}

// Unlike AppendCancelRejectedTail, this leaves the closing tab to the caller and returns the line
// on which the text ended.
char* COTHostHelperFOImpl::AppendCancelRejectTail(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                                  const CTextMap& errors, const CTextMap& reasons,
                                                  bool described) {
    const int error = HeaderError(m);
    const int16_t reason = Reverse16(m.data + 48);
    // A described order already has its lines, so only the heading is added. Otherwise the count
    // starts again at one line with the quick cancellation text, and the branches below raise it
    // if they need more.
    if (described) {
        Append(line, std::string(StringText(kTextCancel)) + "\t");
    } else {
        record->line_count = 1;
        Append(line, std::string(StringText(kTextQuickCancellation)) + " ");
    }
    Append(line, StringText(kTextRequestRejected));
    if (error == ERR_SYSTEM_CANCEL_CD) {
        record->line_count = 3;
        line = NextLine(record, line);
        // snprintf cuts the text at 79 characters, so long string table entries cannot run past
        // the buffer.
        char buf[80];
        std::snprintf(buf, sizeof buf, "%s %d %s ", StringText(kTextOrderQuantity),
                      static_cast<int>(RemainingQuantity(m, described, false)), StringText(kTextCancelledByTheSystem));
        Append(line, buf);
        return line;
    }
    if (error == ERR_SYSTEM_CANCEL_INCOMPLETE) {
        record->line_count = 2;
        line = NextLine(record, line);
        Append(line, std::string(StringText(kTextQuickCancelIncomplete)) + " ");
        return line;
    }
    Append(line, " - ");
    line = Wrap(record, line);
    AppendCancelCause(m, record, line, errors, reasons, reason, described);
    return line;
}

void COTHostHelperFOImpl::OnCancelRejectSpare(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                              const CTextMap& errors, const CTextMap& reasons) {
    if (m.length < sizeof(ORDER_REQUEST)) return;
    FillMessageHeader(m, record);
    const bool described = HasOrderNumber(m);
    // The false here matches the false that the tail gives RemainingQuantity; changing one without
    // the other would misread the quantity's byte order.
    if (described) line = AppendOrderDescription(m, record, line, false);
    line = AppendCancelRejectTail(m, record, line, errors, reasons, described);
    AppendChar(line, '\t');
}

void COTHostHelperFOImpl::OnOrderMsg2231(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                         const CTextMap& errors, const CTextMap& reasons) {
    // Storing comes first because the shared lines that follow reverse message fields while
    // describing the order.
    StoreQuickCancelReject(m);
    OnCancelRejectSpare(m, record, line, errors, reasons);
}

// Returns 0 when nothing was posted: no link, a short message, no visible inquiry with results, or
// an inquiry about another contract.
int COTHostHelperFOImpl::NotifyOutstandingOrdersInq(HostMessage m) {
    COTHostLink* link = GetLink();
    if (link == nullptr || m.length < sizeof(ORDER_REQUEST)) return 0;
    // The cast gives null both when no such window is visible and when the window does not offer
    // this interface.
    auto* inquiry = dynamic_cast<IOutstandingOrdersInq*>(link->VisibleOrderBookWindow(kKindOutstandingOrdersInq));
    if (inquiry == nullptr || !inquiry->IsShowingResults()) return 0;
    const int32_t wanted = inquiry->GetCriteriaToken();
    // A criteria token of 0 means the inquiry is not limited to one contract, so it is told of
    // every cancellation.
    if (wanted != 0 && wanted != m.Be32(54)) return 0;
    uint8_t number[8];
    for (int i = 0; i < 8; ++i) number[i] = m.data[98 + 7 - i];  // a copy: the description reverses it later
    return link->PostOrderBookChanged(inquiry, 0, number, sizeof number);
}

// Applies the same window and token tests as the cancellation notice, but the caller supplies the
// token and there is no message length to check. The transaction code passed on tells a fill from
// a cancellation, which passes 0.
int COTHostHelperFOImpl::NotifyOutstandingOrdersOfFill(int32_t token, const ORDER_BOOK_FILL& fill) {
    COTHostLink* link = GetLink();
    if (link == nullptr) return 0;
    auto* inquiry = dynamic_cast<IOutstandingOrdersInq*>(link->VisibleOrderBookWindow(kKindOutstandingOrdersInq));
    if (inquiry == nullptr || !inquiry->IsShowingResults()) return 0;
    const int32_t wanted = inquiry->GetCriteriaToken();
    if (wanted != 0 && wanted != token) return 0;
    return link->PostOrderBookChanged(inquiry, static_cast<uint16_t>(TC_TRADE_CONFIRMATION), &fill, sizeof fill);
}

void COTHostHelperFOImpl::OnOrderMsg2075(HostMessage m, MSG_AREA_RECORD* record, const CTextMap&,
                                         const CTextMap&, char* line) {
    StoreCancelConfirm(m);
    if (m.length < sizeof(ORDER_REQUEST)) return;
    // Must stay ahead of AppendOrderDescription: once that has reversed the order number, the copy
    // made here would come out backwards.
    NotifyOutstandingOrdersInq(m);
    FillMessageHeader(m, record);
    const bool described = HasOrderNumber(m);
    if (described) line = AppendOrderDescription(m, record, line, true);
    const int error = HeaderError(m);
    const uint16_t flags = Flags(m);
    const int16_t book = m.Be16(116);
    if (OneOf(error, {17070, 17071, 17182, 17184})) {
        // The true matches the last argument given to the description above, which therefore
        // reversed the remaining quantity as well.
        const int32_t remaining = RemainingQuantity(m, described, true);
        const int32_t total = TotalQuantity(m, described);
        // With a total of 100, an immediate-or-cancel order with 40 remaining counts as partly
        // cancelled and gets no system-cancel text. With 100 or 0 remaining the text is added.
        const bool partlyCancelledIoc = (flags & kOrderFlagIoc) && remaining != 0 && remaining < total;
        if (!partlyCancelledIoc) Append(line, std::string(StringText(kTextSystemCancelDash)) + " ");
        record->line_count = 3;
        line = NextLine(record, line);
        // The last text serves whichever of the four listed codes none of the three tests matches.
        Append(line, StringText(error == ERR_OUT_OF_EXECUTION_RANGE   ? kTextOutOfRange
                                : error == ERR_SELF_TRADE ? kTextSelfTrade
                                : error == ERR_BEYOND_MARK_UP ? kTextBeyondMarkUp
                                                 : kTextNoTradingRights));
    } else if ((!(flags & kOrderFlagIoc) || book == 3) && error != ERR_CANCELLED_BY_SYSTEM) {
        // An immediate-or-cancel order gets this text only in book 3, the stop-loss book. Byte 46
        // decides between the exchange and the trader as the one who cancelled.
        Append(line, StringText(m.data[46] == 'C' ? kTextRejectCancelledByExchange : kTextCancelledByTrader));
    }
    AppendChar(line, '\t');
}
