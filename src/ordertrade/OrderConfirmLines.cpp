// The message-area line of an order confirmation of the normal book: the
// record's filter fields, the order description that every confirmation
// shares, and the echoes of the user's own requests ("REQUESTED").
// Description steps reverse the fields they read in place, as the local
// record step (run before the line) expects the record as received.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "common/TransactionCodes.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

using msgarea::Append;
using msgarea::AppendChar;
using msgarea::FieldString;
using msgarea::HeaderCode;
using msgarea::HeaderError;
using msgarea::Reverse16;
using msgarea::Reverse32;
using msgarea::ReverseDouble;
using platform::StringText;

namespace {

// Distance in bytes from one message line to the next inside record->lines. NextLine steps by it,
// so it has to stay equal to the width of one row there.
constexpr size_t kLineSlot = 151;
// Value of the book field at offset 116 that marks an auction order. Such an order shows the
// no-expiry text in place of a date.
constexpr int16_t kAuctionBook = 7;

// A table text and a blank.
std::string Word(UINT id) { return std::string(StringText(id)) + " "; }

// Up to n characters of a field, stopping at its first blank.
std::string UpToBlank(const uint8_t* field, size_t n) {
    // The length is checked before the byte is read, so a field that fills all n characters needs
    // no terminator. "AB CD" gives "AB", and a field that starts with a blank gives an empty
    // string.
    size_t len = 0;
    while (len < n && field[len] != ' ' && field[len] != '\0') ++len;
    return std::string(reinterpret_cast<const char*>(field), len);
}

std::string WholeNumber(int32_t v) {
    // 999999999 is still printed in full, 1000000000 becomes "***". This caps the text at nine
    // digits for positive numbers; negative ones pass with their sign.
    if (v > 999999999) return "***";
    return std::to_string(v);
}

// The first byte alone decides, so a field with a leading blank counts as empty whatever follows
// it.
bool Filled(const uint8_t* field) { return field[0] != ' ' && field[0] != '\0'; }

// Cuts trailing blanks and ends the line with one blank.
void TrimWithBlank(char* line) {
    msgarea::TrimLine(line);
    AppendChar(line, ' ');
}

}  // namespace

// Takes the price in native byte order, so callers pass the result of Reverse32 or Be32. The
// number of decimals comes from the link by symbol; without a link it is 7.
std::string COTHostHelperFOImpl::PriceText(const uint8_t* symbol, int32_t price) {
    COTHostLink* link = GetLink();
    const std::string name = FieldString(symbol, 10);
    const int decimals = link != nullptr ? link->GetPriceDecimals(name) : 7;
    char buf[64];
    FormatFloat(buf, sizeof buf, price / CUtility::kCdPriceScale, 3, decimals, 1);
    return buf;
}

// Returns the slot after the given one, already started with two tabs. At the last slot it returns
// the line unchanged, so later text is added to that line instead of running past the array.
// Callers must go on with the returned pointer.
char* COTHostHelperFOImpl::NextLine(MSG_AREA_RECORD* record, char* line) {
    char* next = line + kLineSlot;
    if (next >= record->lines[0] + sizeof record->lines) return line;  // the fourth line is the last
    Append(next, "\t\t");
    return next;
}

// Has to run before the description, because it expects the strike at offset 78 as received, and
// AppendContractText later reverses that field in place.
void COTHostHelperFOImpl::FillMessageHeader(HostMessage m, MSG_AREA_RECORD* record) {
    const uint8_t* d = m.data;
    record->message_time = msgarea::HeaderTime(m);
    // Four bytes, so the terminating NUL is copied along with the three letters.
    std::memcpy(record->category, "ORD", 4);
    msgarea::CopyTrimmed(record->symbol, sizeof record->symbol, d + 64, 10);
    msgarea::CopyTrimmed(record->instrument_name, sizeof record->instrument_name, d + 58, 6);
    msgarea::CopyTrimmed(record->option_type, sizeof record->option_type, d + 82, 2);
    msgarea::CopyTrimmed(record->member_id, sizeof record->member_id, d + 172, 5);
    // Expiry and strike are reversed in local copies and the message bytes stay as they were.
    // Reversing them in place here would make the later reversal of the strike turn it back.
    int32_t expiry, strike;
    std::memcpy(&expiry, d + 74, 4);
    std::memcpy(&strike, d + 78, 4);
    CUtility::ReverseBytes(&expiry, 4);
    CUtility::ReverseBytes(&strike, 4);
    record->expiry_date = expiry;
    record->price = strike;
    switch (HeaderCode(m)) {
        case TC_NT_ORDER_NOTICE: case TC_ORDER_MODIFY_REPLY: case TC_ORDER_MODIFY_REJECTED: case TC_ORDER_CONFIRMED:
        case TC_ORDER_MODIFY_CONFIRMED: case TC_ORDER_CANCEL_CONFIRMED: case TC_ORDER_SYSTEM_CANCELLED:
            // The description of these messages takes two lines. AppendRemarks may raise the count
            // afterwards, so it must be set before the description starts. For other codes the
            // caller's count stands.
            record->line_count = 2;
            break;
        default:
            break;
    }
}

void COTHostHelperFOImpl::AppendOpenClose(HostMessage m, char* line) {
    // A byte other than 'O', blank included, is shown as "C U".
    Append(line, m.data[201] == 'O' ? "O U " : "C U ");
}

// Writes quantity, contract, expiry, strike, option type and book letter. The quantity it shows is
// reversed in place: offset 128 for the remaining one, 132 for the total. The later steps depend
// on which of the two was done here.
void COTHostHelperFOImpl::AppendContractText(HostMessage m, char* line, bool remaining) {
    uint8_t* d = m.data;
    AppendChar(line, ' ');
    Append(line, WholeNumber(Reverse32(d + (remaining ? 128 : 132))));
    Append(line, "  ");
    char contract[32];
    msgarea::BoundedText(contract, sizeof contract) << UpToBlank(d + 58, 6).c_str() << ' ' << UpToBlank(d + 64, 10).c_str();
    std::string text = contract;
    // Pads the contract to 17 characters so that the columns after it line up. That is also the
    // longest it can get: 6 + 1 + 10. "ABC XYZ" has 7 characters and gets 10 blanks.
    if (text.size() < 17) text.append(17 - text.size(), ' ');
    Append(line, text);
    AppendChar(line, ' ');
    // The book is read as big endian here, in AppendOrderDescription and in AppendBookExtras, so
    // the field at 116 must stay unreversed throughout the description.
    const int16_t book = m.Be16(116);
    if (book == kAuctionBook) {
        Append(line, Word(kTextNoExpiry) + " ");  // the auction book has no expiry
    } else {
        int32_t expiry;
        // Expiry is converted in a copy, so offset 74 keeps the byte order it arrived in.
        std::memcpy(&expiry, d + 74, 4);
        CUtility::ReverseBytes(&expiry, 4);
        char date[16] = {};
        CUtility::ExchTimeToDateTimeText(expiry, date, nullptr);
        Append(line, date);
        Append(line, "  ");
    }
    // A strike of -1 means there is none to show. The raw bytes are tested first, so the field is
    // reversed only when its price is printed.
    int32_t strikeRaw;
    std::memcpy(&strikeRaw, d + 78, 4);
    if (strikeRaw != -1) {  // -1 reads the same in either byte order
        Append(line, PriceText(d + 64, Reverse32(d + 78)));
        AppendChar(line, ' ');
    }
    // "XX" stands for no option type and is left out of the line.
    if (std::memcmp(d + 82, "XX", 2) != 0) {
        Append(line, FieldString(d + 82, 2));
        AppendChar(line, ' ');
    }
    // Books 1 to 4 share the letter N; a book outside 1 to 7 adds no letter, just the blanks that
    // follow.
    const char* letter = book >= 1 && book <= 4 ? "N " : book == 5 ? "O " : book == 6 ? "D " : book == 7 ? "A " : "";
    Append(line, letter);
    Append(line, "  ");
}

// Writes the part of the text that depends on the book. The normal description calls it twice:
// before the account for the auction number or trigger price, and after the remarks for the
// counter party of book 4. The auction description makes just the first call.
void COTHostHelperFOImpl::AppendBookExtras(HostMessage m, char* line, bool afterAccount) {
    uint8_t* d = m.data;
    const int16_t book = m.Be16(116);
    if (!afterAccount && book == kAuctionBook) {
        char buf[32];
        // The number is cut to 16 bits after the reversal, so 70000 would print as 4464.
        // AppendAuctionTerms leaves offset 148 unreversed before this call, which makes this its
        // one reversal on that path.
        std::snprintf(buf, sizeof buf, "%s %d ", StringText(kTextAuctionNo),
                      static_cast<int>(static_cast<int16_t>(Reverse32(d + 148))));
        Append(line, buf);
    }
    if (!afterAccount && book == 3) {
        const int32_t trigger = m.Be32(144);
        Append(line, Word(kTextTriggerPrice));
        Append(line, PriceText(d + 64, trigger));
        AppendChar(line, ' ');
    }
    if (afterAccount && book == 4) {
        Append(line, Word(kTextOrderLineCounterParty));
        // Five raw bytes, blanks included, so this part has a fixed width.
        Append(line, std::string(reinterpret_cast<const char*>(d + 86), 5));
        AppendChar(line, ' ');
    }
}

// Chooses the account text by the code at offset 214: 1 is a client, 2 is the member's own
// trading, and 0 is decided by comparing the account with the member id. Other codes add no
// account. The participant is handled apart from this, for all codes.
void COTHostHelperFOImpl::AppendAccountText(HostMessage m, char* line, bool withPan) {
    uint8_t* d = m.data;
    const int16_t proClient = Reverse16(d + 214);
    const uint8_t* account = d + 106;
    // An account starting with "CLI" is a placeholder: the client wording is written but the
    // account itself is not.
    const bool accountIsCli = std::memcmp(account, "CLI", 3) == 0;
    if (proClient == 1) {
        Append(line, Word(kTextForClient));
        if (Filled(account) && !accountIsCli) {
            Append(line, FieldString(account, 10));
            TrimWithBlank(line);
        }
        if (withPan && Filled(d + 240)) {
            Append(line, Word(kTextOrderLinePan));
            Append(line, FieldString(d + 240, 10));
            TrimWithBlank(line);
        }
    } else if (proClient == 2) {
        if (withPan && Filled(d + 240)) {
            Append(line, Word(kTextOrderLinePan));
            Append(line, FieldString(d + 240, 10));
            TrimWithBlank(line);
        }
    } else if (proClient == 0 && std::memcmp(account, d + 172, 5) != 0) {
        Append(line, Word(kTextForClient));
        if (!accountIsCli) {
            Append(line, FieldString(account, 10));
            TrimWithBlank(line);
        }
    }
    // The participant is shown only when its first five characters differ from the member id,
    // though up to 12 are printed.
    if (std::memcmp(d + 172, d + 202, 5) != 0) {
        TrimWithBlank(line);
        Append(line, Word(kTextOrderLineParticipant));
        Append(line, FieldString(d + 202, 12));
        TrimWithBlank(line);
    }
}

// Adds the remarks, if there are any, and returns the line they ended on. The caller must keep
// writing to that pointer, since the remarks may have opened a new line.
char* COTHostHelperFOImpl::AppendRemarks(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    const uint8_t* d = m.data;
    if (!Filled(d + 177)) return line;
    // A line of 85 characters still takes the remarks, one of 86 moves them to the next slot while
    // the record may have more lines. The count goes up together with the move, so that it covers
    // the new line.
    if (std::strlen(line) > 85 && record->line_count < kMsgMaxLines) {
        ++record->line_count;
        line = NextLine(record, line);
    }
    Append(line, StringText(kTextOrderLineRemarks));
    Append(line, FieldString(d + 177, 24));
    TrimWithBlank(line);
    return line;
}

// Needs the total at offset 132 already in native order. AppendContractText reverses it when the
// total was shown, AppendCommonTerms when the remaining quantity was, so this step has to come
// after both.
void COTHostHelperFOImpl::AppendSystemCancelNote(HostMessage m, char* line, bool remainingReversed) {
    uint8_t* d = m.data;
    // The flags are put together with the low byte at offset 164, unlike the big-endian fields
    // around them. Bytes 08 01 give 0x0108.
    const uint16_t flags = static_cast<uint16_t>(d[164] | d[165] << 8);
    const int error = HeaderError(m);
    if (!(flags & kOrderFlagIoc) && error != ERR_CANCELLED_BY_SYSTEM) return;
    // The total quantity was reversed by the description.
    int32_t total;
    std::memcpy(&total, d + 132, 4);
    int32_t remaining;
    // A remaining quantity that the contract text has shown is already reversed and is read as it
    // stands; otherwise it is reversed here. A second reversal would give a wrong number.
    if (remainingReversed)
        std::memcpy(&remaining, d + 128, 4);
    else
        remaining = Reverse32(d + 128);
    char buf[96];
    // With a total of 100 and 40 remaining, the note gives the 40 as cancelled. With 0 or all 100
    // remaining there is no partial quantity to report, and the error code decides whether a note
    // is written.
    if (remaining != 0 && remaining < total) {
        std::snprintf(buf, sizeof buf, "%s %ld %s", StringText(kTextRemainingQuantity), static_cast<long>(remaining),
                      StringText(kTextCancelledBySystem));
    } else if (error == ERR_CANCELLED_BY_SYSTEM_2 || error == ERR_CANCELLED_BY_SYSTEM) {
        std::snprintf(buf, sizeof buf, "%s", StringText(kTextOrderCancelledBySystem));
    } else {
        return;
    }
    Append(line, buf);
    AppendChar(line, '\t');
}

// Puts order number, side, quantity and contract on the current line, and price, validity and the
// remaining terms on the next. Several fields are reversed in place, so a second run on the same
// message would turn them back. Returns the line where the text ended, which can be a third one
// after long remarks.
char* COTHostHelperFOImpl::AppendOrderDescription(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                                  bool remaining, DescriptionForm form) {
    uint8_t* d = m.data;
    const bool auction = form != DescriptionForm::kNormal;
    const uint16_t flags = static_cast<uint16_t>(d[164] | d[165] << 8);
    char buf[64];
    msgarea::BoundedText order(buf, sizeof buf);
    (order << StringText(kTextOrderLineOrder) << ' ').Rounded(ReverseDouble(d + 98))
        << (form == DescriptionForm::kAuctionCancel ? "    " : "   ");
    Append(line, buf);
    if (form != DescriptionForm::kAuctionCancel) AppendOpenClose(m, line);
    // Side 1 is a buy and every other value prints as a sell.
    const int16_t side = Reverse16(d + 118);
    AppendChar(line, ' ');
    const int16_t book = m.Be16(116);
    if (!auction && book == 4) Append(line, Word(kTextNegotiated));
    if (!auction && book == 3) Append(line, Word((flags & kOrderFlagMarketIfTouched) ? kTextMarketIfTouched : kTextStopLoss));
    Append(line, Word(side == 1 ? kTextOrderLineBuy : kTextOrderLineSell));
    if (auction) {
        // The symbol is kept without its trailing blanks, NUL padded, from here on.
        size_t n = 10;
        while (n > 0 && (d[64 + n - 1] == ' ' || d[64 + n - 1] == '\0')) --n;
        std::memset(d + 64 + n, 0, 10 - n);
    }
    AppendContractText(m, line, remaining);
    line = NextLine(record, line);
    // Both auction forms leave here, so the price, opening and good-till rules below apply to the
    // normal form alone.
    if (auction) return AppendAuctionTerms(m, record, line, flags, remaining);

    // The price is read without touching the field, which is reversed further down only when it is
    // printed.
    const int32_t price = m.Be32(140);
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    // Without a link or session the status counts as 0, the value that the second opening case
    // below asks for.
    const int normalStatus = session != nullptr ? session->m_MarketStatus[0] : 0;
    // At opening applies in two cases: the opening flag without the stop-loss flag, or the
    // stop-loss flag alone with price 0 while the market status is 0. With both flags set the
    // price decides: 0 prints the market text, another value the price.
    const bool ato = ((flags & kOrderFlagAtOpening) && !(flags & kOrderFlagStopLoss)) ||
                     (!(flags & kOrderFlagAtOpening) && normalStatus == 0 && price == 0 &&
                      (flags & kOrderFlagStopLoss));
    if (ato)
        Append(line, StringText(kTextAtOpening));
    else if (price != 0)
        Append(line, Word(kTextOrderLineAt) + PriceText(d + 64, Reverse32(d + 140)));
    else
        Append(line, StringText(kTextOrderLineMarket));
    AppendChar(line, ' ');

    // Reversed whatever the validity is, though only the last branch below uses the value.
    const int32_t goodTill = Reverse32(d + 148);
    // The flags are tried in this order and the first one set wins. With none of them set the
    // order is good till a date or a number of days.
    if (flags & kOrderFlagDay) {
        Append(line, StringText(kTextOrderLineDay));
    } else if (flags & kOrderFlagGtc) {
        Append(line, StringText(kTextGtc));
    } else if (flags & kOrderFlagIoc) {
        Append(line, StringText(kTextIoc));
    } else {
        Append(line, StringText(kTextGtd));
        // The field holds either a time or a count of days, and 999 is the limit: 1000 and above
        // is turned into a date, 7 is written as 7 days, and 1 takes the singular text.
        if (goodTill > 999) {
            char date[16] = {};
            CUtility::ExchTimeToDateTimeText(goodTill, date, nullptr);
            AppendChar(line, ' ');
            Append(line, date);
        } else {
            msgarea::BoundedText days(buf, sizeof buf);
            (days << "  ").Whole(goodTill) << ' ' << StringText(goodTill == 1 ? kTextOrderLineDay : kTextDays);
            Append(line, buf);
        }
    }
    AppendChar(line, ' ');
    // The order of these calls matters. The common terms finish the reversal of the total that the
    // system cancel note reads, and the remarks may change the line, so the counter party and the
    // note go to the new one.
    AppendCommonTerms(m, line, flags, remaining);
    AppendBookExtras(m, line, false);
    AppendAccountText(m, line);
    line = AppendRemarks(m, record, line);
    AppendBookExtras(m, line, true);
    AppendSystemCancelNote(m, line, remaining);
    return line;
}

// BOC/COL, the user and broker, AON, minimum fill and disclosed quantity.
void COTHostHelperFOImpl::AppendCommonTerms(HostMessage m, char* line, uint16_t flags, bool remaining) {
    uint8_t* d = m.data;
    // Two bits of one byte: both set gives the combined text, one gives its own, none adds
    // nothing.
    const uint8_t add = d[218];
    if (add & (kAddFlagBoc | kAddFlagCol)) {
        Append(line, Word((add & kAddFlagBoc) && (add & kAddFlagCol) ? kTextBocCol
                          : (add & kAddFlagBoc)                 ? kTextBoc
                                                                : kTextCol));
    }
    char buf[64];
    (msgarea::BoundedText(buf, sizeof buf) << StringText(kTextFor) << ' ').Whole(Reverse32(d + 168)) << "   ";
    Append(line, buf);
    Append(line, std::string(reinterpret_cast<const char*>(d + 172), 5));
    AppendChar(line, ' ');
    if (flags & kOrderFlagAllOrNone) Append(line, Word(kTextAllOrNone));
    if (flags & kOrderFlagMinimumFill) Append(line, Word(kTextMinimumFill) + " " + WholeNumber(Reverse32(d + 156)) + " ");
    // The total is reversed once: here unless the quantity shown was the total.
    if (remaining) Reverse32(d + 132);
    // A disclosed quantity of 0 is left out of the line.
    const int32_t disclosed = m.Be32(120);
    if (disclosed != 0) Append(line, Word(kTextOrderLineDisclosed) + " " + WholeNumber(disclosed) + " ");
}

// The second line of the auction book's description: the price or "ATA",
// the validity without its "GTD" form, the auction number, the account
// without the PAN and no counter party.
char* COTHostHelperFOImpl::AppendAuctionTerms(HostMessage m, MSG_AREA_RECORD* record, char* line, uint16_t flags,
                                              bool remaining) {
    uint8_t* d = m.data;
    // A price of 0 means the order goes in at the auction price; its field is then left
    // unreversed.
    const int32_t price = m.Be32(140);
    if (price != 0)
        Append(line, Word(kTextOrderLineAt) + PriceText(d + 64, Reverse32(d + 140)) + " ");
    else
        Append(line, Word(kTextAtAuction) + " ");
    // An order with none of the three flags gets no validity text here.
    if (flags & kOrderFlagDay)
        Append(line, Word(kTextOrderLineDay));
    else if (flags & kOrderFlagGtc)
        Append(line, Word(kTextGtc));
    else if (flags & kOrderFlagIoc)
        Append(line, Word(kTextIoc));
    AppendCommonTerms(m, line, flags, remaining);
    AppendBookExtras(m, line, false);
    AppendAccountText(m, line, false);
    line = AppendRemarks(m, record, line);
    AppendSystemCancelNote(m, line, remaining);
    return line;
}

// Common end of the request echoes and confirmations: header, description, then the caller's tail
// and a tab. The flag picks the quantity shown, true for the remaining one and false for the
// total.
void COTHostHelperFOImpl::WriteRequestedLine(HostMessage m, MSG_AREA_RECORD* record, char* line, const char* tail,
                                             bool remaining) {
    if (m.length < sizeof(ORDER_REQUEST)) return;  // a short record: nothing past the caller's line head
    FillMessageHeader(m, record);
    // The order number is tested before it is reversed, which works because eight zero bytes are 0
    // in either order. A message without a number gets just the header and the tail.
    double number;
    std::memcpy(&number, m.data + 98, 8);
    if (number != 0) line = AppendOrderDescription(m, record, line, remaining);
    Append(line, tail);
    AppendChar(line, '\t');
}

void COTHostHelperFOImpl::OnOrderEntryConfirm(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    WriteRequestedLine(m, r, line, StringText(kTextOrderLineRequested), false);
}
void COTHostHelperFOImpl::OnOrderMsg2011(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    WriteRequestedLine(m, r, line, StringText(kTextOrderLineRequested), false);
}
void COTHostHelperFOImpl::OnOrderMsg2021(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    WriteRequestedLine(m, r, line, StringText(kTextOrderLineRequested), false);
}
void COTHostHelperFOImpl::OnOrderMsg2081(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    WriteRequestedLine(m, r, line, StringText(kTextOrderLineRequested), false);
}
void COTHostHelperFOImpl::OnOrderEchoSpare1(HostMessage m, MSG_AREA_RECORD* r, char* line) { OnOrderEntryConfirm(m, r, line); }
void COTHostHelperFOImpl::OnOrderEchoSpare2(HostMessage m, MSG_AREA_RECORD* r, char* line) { OnOrderEntryConfirm(m, r, line); }
void COTHostHelperFOImpl::OnOrderModConfirm(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    WriteRequestedLine(m, r, line, StringText(kTextModRequested), false);
}
// A cancel request concerns what is left of the order, so the remaining quantity is shown.
void COTHostHelperFOImpl::OnOrderCxlConfirm(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    WriteRequestedLine(m, r, line, StringText(kTextOrderLineCxlRequested), true);
}

// Gives the closing words for OnOrderMsg9002. A code without a case of its own falls back to the
// general system cancel text.
const char* COTHostHelperFOImpl::GetSystemCancelText(int error) {
    switch (error) {
        case ERR_INVALID_DATA: case ERR_INVALID_DATA_2: return StringText(kTextInvalidData);
        case ERR_VOLUNTARY_CLOSEOUT: return StringText(kTextVoluntaryCloseout);
        case ERR_OI_VIOLATION: return StringText(kTextOiViolation);
        default: return StringText(kTextSystemCancel);
    }
}

// Sets no expiry, strike or option type in the record, as a quick cancellation may cover many
// contracts. The line count is fixed at 2, matching the one NextLine step in OnQuickCancelEcho.
void COTHostHelperFOImpl::FillQuickCancelHeader(HostMessage m, MSG_AREA_RECORD* record) {
    record->message_time = msgarea::HeaderTime(m);
    std::memcpy(record->category, "ORD", 4);
    msgarea::CopyTrimmed(record->symbol, sizeof record->symbol, m.data + 64, 10);
    msgarea::CopyTrimmed(record->member_id, sizeof record->member_id, m.data + 172, 5);
    record->line_count = 2;
}

// The formatter's line of 2061 is the echo of the quick cancellation.
void COTHostHelperFOImpl::OnMassCancelReply(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    OnQuickCancelEcho(m, record, line);
}

// Describes a cancellation filter and not a single order, so it doesn't use AppendOrderDescription
// and reverses the fields it needs itself. A branch or user of 0 and a blank symbol mean no
// restriction, and are written as "all" texts.
void COTHostHelperFOImpl::OnQuickCancelEcho(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.length < sizeof(ORDER_REQUEST)) return;  // a short echo writes nothing past the header
    uint8_t* d = m.data;
    FillQuickCancelHeader(m, record);
    Append(line, Word(kTextQuickCancelFor));
    char buf[64];
    const int16_t branch = Reverse16(d + 166);
    if (branch != 0) {
        std::snprintf(buf, sizeof buf, "%s %d", StringText(kTextOrderLineBranch), branch);
        Append(line, buf);
    } else {
        Append(line, Word(kTextAllBranches));
    }
    const int32_t user = Reverse32(d + 168);
    if (user != 0) {
        std::snprintf(buf, sizeof buf, "%s %d", StringText(kTextOrderLineUser), static_cast<int>(user));
        Append(line, buf);
    } else {
        Append(line, Word(kTextAllUsers));
    }
    const uint16_t flags = static_cast<uint16_t>(d[164] | d[165] << 8);
    // Books 2 and 8 both read as all books. A value without a case adds nothing.
    switch (Reverse16(d + 116)) {
        case 8: case 2: Append(line, Word(kTextAllBooks)); break;
        case 1: Append(line, StringText(kTextOrderLineRegularLot)); break;
        case 3: Append(line, StringText((flags & kOrderFlagMarketIfTouched) ? kTextMarketIfTouched : kTextStopLoss)); break;
        case 4: Append(line, StringText(kTextProCli)); break;
        case 5: Append(line, Word(kTextOrderLineBranch)); break;
        case 6: Append(line, Word(kTextAllUsers)); break;
        case 7: Append(line, " " + Word(kTextAllSecurities)); break;
        default: break;
    }
    // With a blank symbol there is no contract to show, so expiry, strike and option type are
    // skipped and their fields stay as received.
    if (d[64] == ' ') {
        Append(line, " " + Word(kTextAllSecurities));
    } else {
        char contract[32];
        msgarea::BoundedText(contract, sizeof contract)
            << UpToBlank(d + 58, 6).c_str() << ' ' << UpToBlank(d + 64, 10).c_str();
        std::string text = contract;
        if (text.size() < 17) text.append(17 - text.size(), ' ');
        Append(line, text);
        char date[16] = {};
        CUtility::ExchTimeToDateTimeText(Reverse32(d + 74), date, nullptr);
        Append(line, date);
        Append(line, "  ");
        const int32_t strike = Reverse32(d + 78);
        // Here the strike is reversed before the test, which makes no difference for -1, as all
        // its bytes are equal.
        if (strike != -1) {
            Append(line, PriceText(d + 64, strike));
            AppendChar(line, ' ');
        }
        if (std::memcmp(d + 82, "XX", 2) != 0) {
            Append(line, FieldString(d + 82, 2));
            AppendChar(line, ' ');
        }
    }
    // 2 is the member's own orders and 1 is clients; other values cover both. A client filter with
    // a blank account means all clients.
    const int16_t proClient = Reverse16(d + 214);
    if (proClient == 2)
        Append(line, Word(kTextPro));
    else if (proClient == 1)
        Append(line, StringText(d[106] == ' ' ? kTextAllCli : kTextCli));
    else
        Append(line, StringText(kTextAllProCli));
    AppendChar(line, ' ');
    // The account is added only when it names a particular client, so neither a blank field nor
    // the "CLI" placeholder is printed.
    if (proClient == 1 && d[106] != ' ' && std::memcmp(d + 106, "CLI", 3) != 0)
        Append(line, std::string(reinterpret_cast<const char*>(d + 106), 10));
    line = NextLine(record, line);
    const int16_t side = Reverse16(d + 118);
    // A value other than 1 or 2 means both sides here, unlike in the order description, where it
    // would read as a sell.
    Append(line, StringText(side == 1 ? kTextOrderLineBuy : side == 2 ? kTextOrderLineSell : kTextAllSides));
    Append(line, std::string(" ") + StringText(kTextOrdersRequested));
    AppendChar(line, '\t');
}

// The confirmations with a local record step: the step runs first, on the
// record as received; the line is written whatever the step did.
void COTHostHelperFOImpl::OnOrderMsg2073(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    StoreOrderConfirm(m);
    WriteRequestedLine(m, r, line, StringText(kTextConfirmed), false);
}
void COTHostHelperFOImpl::OnOrderMsg2074(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    StoreModifyConfirm(m);
    // Byte 46 is read before WriteRequestedLine checks the length, so it needs its own check. A
    // message of 46 bytes or fewer counts as modified by the trader.
    const bool byExchange = m.length > 46 && m.data[46] == 'C';
    WriteRequestedLine(m, r, line, StringText(byExchange ? kTextOrderLineModifiedByExchange : kTextModifiedByTrader), false);
}
void COTHostHelperFOImpl::OnOrderMsg9002(HostMessage m, MSG_AREA_RECORD* r, char* line) {
    StoreSystemCancel(m);
    // Shows the remaining quantity, the part that the system cancelled, and ends with the reason
    // taken from the header's error code.
    WriteRequestedLine(m, r, line, GetSystemCancelText(HeaderError(m)), true);
}
