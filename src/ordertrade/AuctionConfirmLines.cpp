// The order confirmations of the auction book (book type 7): the twins of
// the normal book's operations with the auction description ("GS" for the
// expiry, "ATA", the auction number) and their local record steps on
// auction order records, and the auction cancellation request and outcome.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/TransactionCodes.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/TextIds.h"
#include "platform/sys/StringTable.h"

using msgarea::Append;
using msgarea::AppendChar;
using msgarea::HeaderCode;
using msgarea::HeaderError;
using platform::StringText;

namespace {

using Form = COTHostHelperFOImpl::DescriptionForm;

// Copies the 8 bytes out because offset 98 is not aligned for a double. The value is only compared
// with zero, so its byte order is not converted. The length must have been checked before.
bool HasOrderNumber(HostMessage m) {
    double number;
    std::memcpy(&number, m.data + 98, 8);
    return number != 0;
}

// Guards the reads at fixed offsets in the methods below. Where a store step exists it runs before
// this test, so it is handed short messages too; only the line is left out for them.
bool LongEnough(HostMessage m) { return m.data != nullptr && m.length >= sizeof(ORDER_REQUEST); }

}  // namespace

// Takes the normal header and then replaces the series and the expiry. The order matters: filled
// the other way round, the normal header could overwrite the auction values.
void COTHostHelperFOImpl::FillAuctionMessageHeader(HostMessage m, MSG_AREA_RECORD* record) {
    FillMessageHeader(m, record);
    // Three bytes: the two letters and the terminating zero.
    std::memcpy(record->series, "GS", 3);
    record->expiry_date = -1;
    // The listed codes get two lines; for others the count stays as the normal header left it.
    switch (HeaderCode(m)) {
        case TC_ORDER_ENTRY_AU_REPLY: case TC_NT_ORDER_NOTICE: case TC_ORDER_MODIFY_REPLY:
        case TC_ORDER_MODIFY_REJECTED: case TC_ORDER_CONFIRMED: case TC_ORDER_MODIFY_CONFIRMED:
        case TC_ORDER_CANCEL_CONFIRMED: case TC_ORDER_SYSTEM_CANCELLED:
            record->line_count = 2;
            break;
        default:
            break;
    }
}

// Filter fields, the description when the order has a number, the tail and the closing tab.
void COTHostHelperFOImpl::WriteAuctionLine(HostMessage m, MSG_AREA_RECORD* record, char* line, const char* tail,
                                           bool remaining) {
    if (!LongEnough(m)) return;
    FillAuctionMessageHeader(m, record);
    // The returned pointer stands behind the description, so the tail follows it. Without an order
    // number the tail starts the line.
    if (HasOrderNumber(m)) line = AppendOrderDescription(m, record, line, remaining, Form::kAuction);
    Append(line, tail);
    AppendChar(line, '\t');
}

void COTHostHelperFOImpl::OnAuctionOrderMsg2005(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    WriteAuctionLine(m, r, line, StringText(kTextOrderLineRequested), false);
}

void COTHostHelperFOImpl::OnAuctionOrderMsg2071(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    WriteAuctionLine(m, r, line, StringText(kTextOrderLineCxlRequested), true);
}

// The record is stored first and the line written afterwards, as in the other confirmations here;
// the line does not depend on whether storing succeeded.
void COTHostHelperFOImpl::OnAuctionOrderMsg2073(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    StoreAuctionOrderConfirm(m);
    WriteAuctionLine(m, r, line, StringText(kTextConfirmed), false);
}

void COTHostHelperFOImpl::OnAuctionOrderMsg9002(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    StoreAuctionSystemCancel(m);
    WriteAuctionLine(m, r, line, StringText(kTextSystemCancel), false);
}

// Neither text map is used, since this line names no error text or reason. Here the maps come
// before the line, while the 2231 handler takes them after it.
void COTHostHelperFOImpl::OnAuctionOrderMsg2075(HostMessage m, MSG_AREA_RECORD* record, const CTextMap&,
                                                const CTextMap&, char* line) {
    StoreAuctionCancelConfirm(m);
    if (!LongEnough(m)) return;
    // Follows the store step and the length test, so a short message gives no notice.
    NotifyOutstandingOrdersInq(m);
    FillAuctionMessageHeader(m, record);
    if (HasOrderNumber(m)) line = AppendOrderDescription(m, record, line, true, Form::kAuction);
    const int error = HeaderError(m);
    // Joins the two bytes low byte first: 0x02 at 164 and 0x01 at 165 give 0x0102.
    const uint16_t flags = static_cast<uint16_t>(m.data[164] | m.data[165] << 8);
    // The auction book has no cause lines: the four system causes add nothing.
    const bool systemCause = error == ERR_OUT_OF_EXECUTION_RANGE || error == ERR_SELF_TRADE || error == ERR_BEYOND_MARK_UP || error == ERR_NO_TRADING_RIGHTS;
    // The closing words appear only for a plain cancellation. With a system cause or the
    // immediate-or-cancel flag the line ends after the description. A 'C' in byte 46 names the
    // exchange, any other value the trader.
    if (!systemCause && !(flags & kOrderFlagIoc) && error != ERR_CANCELLED_BY_SYSTEM)
        Append(line, StringText(m.data[46] == 'C' ? kTextRejectCancelledByExchange : kTextCancelledByTrader));
    AppendChar(line, '\t');
}

void COTHostHelperFOImpl::OnAuctionOrderMsg2072(HostMessage m, MSG_AREA_RECORD* record, const CTextMap& errors,
                                                const CTextMap& reasons, char* line) {
    StoreAuctionCancelReject(m);
    if (!LongEnough(m)) return;
    FillAuctionMessageHeader(m, record);
    const bool numbered = HasOrderNumber(m);
    if (numbered) line = AppendOrderDescription(m, record, line, true, Form::kAuction);
    // The tail needs to know whether a description stands before it. No tab is added here after
    // it.
    AppendCancelRejectedTail(m, record, line, errors, reasons, numbered);
}

void COTHostHelperFOImpl::OnAuctionOrderMsg2231(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                                const CTextMap& errors, const CTextMap& reasons) {
    StoreAuction2231(m);
    if (!LongEnough(m)) return;
    FillAuctionMessageHeader(m, record);
    const bool described = HasOrderNumber(m);
    if (described) line = AppendOrderDescription(m, record, line, false, Form::kAuction);
    line = AppendAuctionCancelRejectTail(m, record, line, errors, reasons, described);
    AppendChar(line, '\t');
}

// The auction cancellation's line: no order-number test and no open/close piece.
char* COTHostHelperFOImpl::WriteAuctionCancelLine(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    // Does no length test of its own; the callers make it first. They add their tail at the
    // returned pointer.
    FillAuctionMessageHeader(m, record);
    return AppendOrderDescription(m, record, line, false, Form::kAuctionCancel);
}

void COTHostHelperFOImpl::OnAuctionOrderMsg2044(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    if (!LongEnough(m)) return;
    line = WriteAuctionCancelLine(m, r, line);
    Append(line, std::string(StringText(kTextAuctionCancelRequested)) + "\t");
}

void COTHostHelperFOImpl::OnAuctionOrderMsg2077(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    StoreAuction2077(m);
    if (!LongEnough(m)) return;
    line = WriteAuctionCancelLine(m, r, line);
    Append(line, std::string(StringText(kTextAuctionCancelled)) + "\t");
}

void COTHostHelperFOImpl::OnAuctionCancelRejectSpare(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                                     const CTextMap& errors, const CTextMap& reasons) {
    StoreAuction2078(m);
    if (!LongEnough(m)) return;
    // This error has a short line with the auction number in place of the description. It returns
    // before the header is filled, so the record gets only its line count here.
    if (HeaderError(m) == 16373) {
        int16_t auctionNumber;
        std::memcpy(&auctionNumber, m.data + 150, 2);  // the low 16 bits of the big-endian field at 148
        // Swaps the two bytes. For auction 12 the message holds 00 0C, which a little-endian
        // machine reads as 0x0C00; shifted right this gives 0x000C, and the left shift drops out
        // of the 16 bits, leaving 12.
        auctionNumber = static_cast<int16_t>(static_cast<uint16_t>(auctionNumber) >> 8 |
                                             static_cast<uint16_t>(auctionNumber) << 8);
        record->line_count = 1;
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s  %d   %s\t", StringText(kTextAuctionCancelPending),
                      static_cast<int>(auctionNumber), StringText(kTextAlreadyPending));
        Append(line, buf);
        return;
    }
    line = WriteAuctionCancelLine(m, record, line);
    // The flag is always true here, because this line has its description whether or not the order
    // has a number.
    line = AppendAuctionCancelRejectTail(m, record, line, errors, reasons, true);
    AppendChar(line, '\t');
}
