// The notices about an order that ran into a price or quantity freeze
// (2170 awaited, 2171 approved, 2173 rejected) and about a negotiated-book
// order of a counter party (2009). They write a line only; no local record
// changes.
#include <cstdio>
#include <cstring>
#include <string>

#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

using msgarea::Append;
using msgarea::AppendChar;
using msgarea::FieldString;
using msgarea::Reverse16;
using msgarea::Reverse32;
using msgarea::ReverseDouble;
using platform::StringText;

namespace {

// A table text and a blank.
std::string Word(UINT id) { return std::string(StringText(id)) + " "; }

// Reason code read at offset 48. It alone gives a price freeze; whatever else stands there is
// treated as a quantity freeze.
constexpr int16_t kPriceFreezeReason = 17;
constexpr int16_t kAuctionBook = 7;

// The contract text without its trailing blanks: instrument and symbol, each up to its first blank.
std::string ContractText(const uint8_t* d) {
    // The fields fill their full width without a terminator, so the scan stops at n as well as at
    // a blank or a zero byte.
    auto upToBlank = [](const uint8_t* f, size_t n) {
        size_t len = 0;
        while (len < n && f[len] != ' ' && f[len] != '\0') ++len;
        return std::string(reinterpret_cast<const char*>(f), len);
    };
    return upToBlank(d + 58, 6) + " " + upToBlank(d + 64, 10);
}

// Starts from a zeroed buffer, so the result is a terminated string even when the conversion
// writes nothing.
std::string DateText(int32_t exchangeTime) {
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(exchangeTime, date, nullptr);
    return date;
}

}  // namespace

// Writes the first of the two lines and returns the position of the second, from which the caller
// must go on. The Reverse calls turn the fields round inside the message itself, so this may run
// once per message: on a second pass a side of 1 would read as 256 and print as a sell. The caller
// has already checked the length.
char* COTHostHelperFOImpl::FormatFreezeOrderText(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                                 bool auction) {
    uint8_t* d = m.data;
    msgarea::CopyTrimmed(record->instrument_name, sizeof record->instrument_name, d + 58, 6);
    msgarea::CopyTrimmed(record->symbol, sizeof record->symbol, d + 64, 10);
    msgarea::CopyTrimmed(record->member_id, sizeof record->member_id, d + 172, 5);
    // An auction order keeps strike at -1 and leaves the record's expiry, price and option type
    // untouched.
    int32_t expiry = 0, strike = -1;
    if (!auction) {
        expiry = Reverse32(d + 74);
        record->expiry_date = expiry;
        strike = Reverse32(d + 78);
        // A strike of -1 means that the contract has none; the record's price then stays as it
        // was.
        if (strike != -1) record->price = strike;
        if (std::memcmp(d + 82, "XX", 2) != 0)
            msgarea::CopyTrimmed(record->option_type, sizeof record->option_type, d + 82, 2);
    }
    const int16_t reason = Reverse16(d + 48);
    // Four bytes: the three letters and their terminator.
    std::memcpy(record->category, reason == kPriceFreezeReason ? "PFZ" : "VFZ", 4);
    record->line_count = 2;

    char buf[64];
    // The order number travels as a double; %.0f prints its whole digits without a decimal point
    // or exponent.
    std::snprintf(buf, sizeof buf, "%s %.0f    ", StringText(kTextOrderLineOrder), ReverseDouble(d + 98));
    Append(line, buf);
    Append(line, Word(Reverse16(d + 118) == 1 ? kTextOrderLineBuy : kTextOrderLineSell));
    std::snprintf(buf, sizeof buf, "%ld ", static_cast<long>(Reverse32(d + 128)));
    Append(line, buf);
    Append(line, ContractText(d) + " ");
    const int16_t book = Reverse16(d + 116);
    if (auction) {
        // The auction book has no expiry, strike or option type to show, so a fixed text and the
        // letter A take their place.
        Append(line, Word(kTextNoExpiry));
        Append(line, "A ");
    } else {
        Append(line, DateText(expiry) + "  ");
        if (strike != -1) Append(line, PriceText(d + 64, strike) + " ");
        if (std::memcmp(d + 82, "XX", 2) != 0) Append(line, FieldString(d + 82, 2) + " ");
        Append(line, CUtility::GetBookTypeLetter(book) + " ");
    }
    // Put together by hand with the byte at 164 as the low one, unlike the reversed fields: bytes
    // 02 01 give 0x0102. At-opening is tested first and so wins when the market flag is set too; a
    // price is printed when neither is set.
    const uint16_t flags = static_cast<uint16_t>(d[164] | d[165] << 8);
    if (flags & kOrderFlagAtOpening)
        Append(line, StringText(kTextAtOpening));
    else if (flags & kOrderFlagMarket)
        Append(line, StringText(kTextOrderLineMarket));
    else
        Append(line, Word(kTextOrderLineAt) + PriceText(d + 64, Reverse32(d + 140)));
    Append(line, " \t");
    return NextLine(record, line);
}

// Shared by the three freeze notices, which differ in the words before and after the freeze's
// name.
void COTHostHelperFOImpl::WriteFreezeNotice(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record,
                                            char* line, const char* before, const char* after) {
    if (m.data == nullptr || m.length < sizeof(ORDER_REQUEST)) return;
    // Must be read before the order text is built, because that reverses the book type at 116 in
    // place.
    const bool auction = m.Be16(116) == kAuctionBook;
    // From here on line points into the second line.
    line = FormatFreezeOrderText(m, record, line, auction);
    int16_t reason;
    std::memcpy(&reason, m.data + 48, 2);  // reversed by the order text
    std::string word = Word(kTextQuantityFreeze);
    // The price freeze takes its name from the reasons map; a missing or null entry leaves the
    // name empty and the rest of the line is still written.
    if (reason == kPriceFreezeReason) {
        auto it = reasons.find(kPriceFreezeReason);
        word = it != reasons.end() && it->second != nullptr ? it->second : "";
    }
    Append(line, before);
    Append(line, word);
    AppendChar(line, ' ');
    Append(line, after);
    Append(line, " \t");
}

void COTHostHelperFOImpl::OnFreezeAwaited(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record,
                                          char* line) {
    // The temporary string behind c_str() lives until the call returns, so the pointer must not be
    // kept beyond it.
    WriteFreezeNotice(m, reasons, record, line, Word(kTextHasCausedA).c_str(), StringText(kTextAwaited));
}
void COTHostHelperFOImpl::OnFreezeApproved(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record,
                                           char* line) {
    WriteFreezeNotice(m, reasons, record, line, "", StringText(kTextNoticeApproved));
}
void COTHostHelperFOImpl::OnFreezeRejected(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* record,
                                           char* line) {
    WriteFreezeNotice(m, reasons, record, line, "", StringText(kTextNoticeRejected));
}

// Builds its text on its own instead of through FormatFreezeOrderText, since this notice carries
// the counter party and has no freeze reason. It too reverses fields in place and must see a
// message once.
void COTHostHelperFOImpl::OnNTOrderNotice(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < sizeof(ORDER_REQUEST)) return;
    uint8_t* d = m.data;
    FillMessageHeader(m, record);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %.0f   ", StringText(kTextOrderLineOrder), ReverseDouble(d + 98));
    Append(line, buf);
    Append(line, Word(kTextInNtBookFor));
    Append(line, Word(Reverse16(d + 118) == 1 ? kTextOrderLineBuy : kTextOrderLineSell));
    const int32_t remaining = Reverse32(d + 128);
    // Quantities of more than nine digits are masked: 999999999 is printed, 1000000000 becomes
    // ***.
    Append(line, (remaining > 999999999 ? std::string("***") : std::to_string(remaining)) + "  ");
    Append(line, ContractText(d) + " ");
    // Converted in a copy, so the expiry in the message keeps its byte order.
    int32_t expiry;
    std::memcpy(&expiry, d + 74, 4);
    CUtility::ReverseBytes(&expiry, 4);
    Append(line, DateText(expiry) + "  ");
    // Compared before conversion, which works because -1 is all one bits and reads the same in
    // either byte order.
    int32_t strikeRaw;
    std::memcpy(&strikeRaw, d + 78, 4);
    if (strikeRaw != -1) Append(line, PriceText(d + 64, Reverse32(d + 78)) + " ");
    if (std::memcmp(d + 82, "XX", 2) != 0) Append(line, FieldString(d + 82, 2) + " ");
    AppendChar(line, '\t');
    line = NextLine(record, line);
    Append(line, Word(kTextOrderLineAt) + PriceText(d + 64, Reverse32(d + 140)) + "  ");
    Append(line, Word(kTextOrderLineDay));
    // T at offset 46 means cancelled; any other character reads as entered.
    Append(line, Word(d[46] == 'T' ? kTextCounterPartyCancelled : kTextCounterPartyEntered));
    Append(line, std::string(reinterpret_cast<const char*>(d + 172), 5));
    AppendChar(line, '\t');
}

// The formatter's names of the four operations.
void COTHostHelperFOImpl::FormatRejectLine(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* r, char* line) {
    // Forwards only. Since the text reverses the message in place, call either this name or
    // OnFreezeAwaited for a message, not both.
    OnFreezeAwaited(m, reasons, r, line);
}
void COTHostHelperFOImpl::FormatRejectLine2(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* r,
                                            char* line) {
    OnFreezeApproved(m, reasons, r, line);
}
void COTHostHelperFOImpl::FormatRejectLine3(HostMessage m, const CTextMap& reasons, MSG_AREA_RECORD* r,
                                            char* line) {
    OnFreezeRejected(m, reasons, r, line);
}
void COTHostHelperFOImpl::OnOrderMsg2009(HostMessage m, MSG_AREA_RECORD* r, char* line) { OnNTOrderNotice(m, r, line); }
