// The message lines of spread, two-leg and three-leg confirmations: the
// piece builders (legs, terms, order number) and the outcome tails. The
// pieces read the spread order record without changing it.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "common/TransactionCodes.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

using msgarea::Append;
using msgarea::AppendChar;
using msgarea::FieldString;
using platform::StringText;

namespace {

// A table text and a blank.
std::string Word(UINT id) { return std::string(StringText(id)) + " "; }

// The book that AppendBookLetter marks with A; it also turns the market text of a price into the
// auction text.
constexpr int16_t kAuctionBook = 7;

// The byte at the lower offset is the low half: bytes 0x20 0x01 read as 0x0120. The offset need
// not be even.
uint16_t FlagsAt(const uint8_t* d, size_t at) { return static_cast<uint16_t>(d[at] | d[at + 1] << 8); }

// Stops at the first blank or NUL, or after n bytes, so the field needs no terminator; a text with
// a blank inside is cut there.
std::string UpToBlank(const uint8_t* field, size_t n) {
    size_t len = 0;
    while (len < n && field[len] != ' ' && field[len] != '\0') ++len;
    return std::string(reinterpret_cast<const char*>(field), len);
}

// A quantity as the house's amount text, without the leading blank.
std::string Quantity(const uint8_t* d, size_t at) {
    std::string text;
    CUtility::FormatAmount(d + at, text, 1);
    return text;
}

// Gives an empty text for a missing table, an unknown code or a null entry. Callers build a
// std::string from the result, which must not be done from a null pointer.
const char* Lookup(const CTextMap* table, int code) {
    if (table == nullptr) return "";
    auto it = table->find(code);
    return it != table->end() && it->second != nullptr ? it->second : "";
}

// The offsets of one leg's fields: leg 1 in the order part, legs 2 and 3 in their blocks.
struct LegFields {
    // kLeg1 and Block fill these by position, so a change of the order here must be made in both.
    size_t instrument, symbol, expiry, strike, option, side, quantity, price, flags, openClose;
};
constexpr LegFields kLeg1{58, 64, 74, 78, 82, 118, 132, 140, 164, 201};
// Legs 2 and 3 share one layout, shifted by the start of the block. With b = 320 the side is at
// 360, the quantity at 374 and the price at 382; with b = 400 they are at 440, 454 and 462.
constexpr LegFields Block(size_t b) {
    return {b + 4, b + 10, b + 20, b + 24, b + 28, b + 40, b + 54, b + 62, b + 74, b + 76};
}
constexpr LegFields kLeg2 = Block(320);
constexpr LegFields kLeg3 = Block(400);

// Side 1 is a buy; every other value reads as a sell.
const char* Side(const HostMessage& m, const LegFields& leg) { return StringText(m.Be16(leg.side) == 1 ? kTextBuyLeg : kTextSellLeg); }

// Takes a leg index counted from 0; an index other than 0 and 1 gives leg 3.
const LegFields& LegOf(int leg) { return leg == 0 ? kLeg1 : leg == 1 ? kLeg2 : kLeg3; }

}  // namespace

// Writes one leg's contract: open or close, name, expiry, then strike and option type where the
// leg has them. With breakAfterName the rest goes on the next line of the record, so the caller
// must go on with the returned pointer and not with the one it passed.
char* COTHostHelperFOImpl::AppendLegContract(HostMessage m, MSG_AREA_RECORD* record, char* line, int legIndex,
                                             bool breakAfterName) {
    const uint8_t* d = m.data;
    const LegFields& leg = LegOf(legIndex);
    Append(line, d[leg.openClose] == 'O' ? "O " : "C ");
    Append(line, "U ");
    std::string name = UpToBlank(d + leg.instrument, 6) + " " + UpToBlank(d + leg.symbol, 10);
    // Pads the name so that the expiry starts in the same column: 17 is the longest name, 6 + 1 +
    // 10. A six-letter instrument with a six-letter symbol makes 13 characters and gets 4 blanks.
    if (name.size() < 17) name.append(17 - name.size(), ' ');
    Append(line, name + "  ");
    if (breakAfterName) line = NextLine(record, line);
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(m.Be32(leg.expiry), date, nullptr);
    Append(line, std::string(date) + "  ");
    const int32_t strike = m.Be32(leg.strike);
    // A strike of -1 stands for a contract without one, and option type XX likewise; neither is
    // written.
    if (strike != -1) Append(line, PriceText(d + leg.symbol, strike) + " ");
    if (std::memcmp(d + leg.option, "XX", 2) != 0) Append(line, FieldString(d + leg.option, 2) + " ");
    return line;
}

void COTHostHelperFOImpl::AppendBookLetter(HostMessage m, char* line, const char* after) {
    AppendBookLetter(m.Be16(116), line, after);
}

void COTHostHelperFOImpl::AppendBookLetter(int16_t book, char* line, const char* after) {
    // Books 1 to 4 share one letter. For a book outside 1 to 7 nothing is written, not even the
    // text in after.
    const char* letter = book >= 1 && book <= 4 ? "N" : book == 5 ? "O" : book == 6 ? "D" : book == 7 ? "A" : nullptr;
    if (letter == nullptr) return;
    Append(line, letter);
    Append(line, after);
}

// Words a price as opening, market, auction or a figure. The two uses differ at zero: a leg price
// of 0 means a market order, while a price difference of 0 is a real price and reads as market
// only when the market flag is set.
std::string COTHostHelperFOImpl::SpreadPricePiece(HostMessage m, int32_t value, uint16_t flags,
                                                  const uint8_t* symbol, bool difference) {
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    // Without a link or a session the status counts as 0, which lets the second opening case below
    // apply.
    const int normalStatus = session != nullptr ? session->m_MarketStatus[0] : 0;
    const bool auction = m.Be16(116) == kAuctionBook;
    // Two cases read as at opening: the opening flag without the stop-loss flag, or the stop-loss
    // flag alone with a zero price while the market status is 0. Both come before the market and
    // auction texts, so they win over them.
    if (((flags & kOrderFlagAtOpening) && !(flags & kOrderFlagStopLoss)) ||
        (!(flags & kOrderFlagAtOpening) && normalStatus == 0 && value == 0 && (flags & kOrderFlagStopLoss)))
        return StringText(kTextAtOpening);
    if (!difference) {
        if (value != 0) return Word(kTextOrderLineAt) + PriceText(symbol, value);
        return StringText(auction ? kTextAtAuction : kTextOrderLineMarket);
    }
    if (value == 0 && (flags & kOrderFlagMarket)) return StringText(auction ? kTextAtAuction : kTextOrderLineMarket);
    return Word(kTextOrderLineAt) + PriceText(symbol, value);
}

char* COTHostHelperFOImpl::AppendSpreadLeg1(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    Append(line, std::string(Side(m, kLeg1)) + " ");
    line = AppendLegContract(m, record, line, 0, false);
    AppendBookLetter(m, line, " ");
    Append(line, "  ");
    // Only the two confirmed codes join the legs with the word for and; the other spread messages
    // leave it out.
    const int16_t code = msgarea::HeaderCode(m);
    if (code == TC_SPREAD_CONFIRMED || code == TC_SPREAD_CONFIRMED_2141) Append(line, " " + Word(kTextAnd));
    return line;
}

char* COTHostHelperFOImpl::AppendSpreadLeg2(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    const uint8_t* d = m.data;
    Append(line, "  ");
    Append(line, std::string(Side(m, kLeg2)) + "  ");
    line = AppendLegContract(m, record, line, 1, true);
    AppendBookLetter(m, line, "");
    Append(line, " " + Word(kTextQuantity));
    // Both offsets lie in the order part: 128 is the quantity still remaining, 132 the full order
    // quantity. With 100 ordered and 40 remaining, a cancellation shows 40 and the other spread
    // codes show 100.
    Append(line, Quantity(d, msgarea::HeaderCode(m) == TC_SPREAD_CANCELLED ? 128 : 132) + " ");
    Append(line, " " + Word(kTextPriceDifference));
    // A spread has one price for both legs, the difference in the four bytes before leg 2's block,
    // but the flags that word it are leg 2's.
    Append(line, SpreadPricePiece(m, m.Be32(316), FlagsAt(d, kLeg2.flags), d + kLeg2.symbol, true));
    return line;
}

// Unlike a spread's first leg, a combination leg carries its own quantity and price, so both are
// written here and again for each further leg.
char* COTHostHelperFOImpl::AppendComboLeg1(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    const uint8_t* d = m.data;
    Append(line, std::string(Side(m, kLeg1)) + " ");
    line = AppendLegContract(m, record, line, 0, false);
    AppendBookLetter(m, line, " ");
    Append(line, "  ");
    Append(line, " " + Word(kTextQuantity) + Quantity(d, kLeg1.quantity) + "  ");
    Append(line, SpreadPricePiece(m, m.Be32(kLeg1.price), FlagsAt(d, kLeg1.flags), d + kLeg1.symbol, false));
    return line;
}

char* COTHostHelperFOImpl::AppendComboLeg2(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    const uint8_t* d = m.data;
    Append(line, std::string(Side(m, kLeg2)) + "  ");
    line = AppendLegContract(m, record, line, 1, true);
    AppendBookLetter(m, line, "");
    Append(line, " " + Word(kTextQuantity) + Quantity(d, kLeg2.quantity) + "   ");
    Append(line, SpreadPricePiece(m, m.Be32(kLeg2.price), FlagsAt(d, kLeg2.flags), d + kLeg2.symbol, false));
    return line;
}

// The third leg breaks the line after its contract, where leg 2 breaks after the name. The
// returned pointer is therefore a new line, and the terms must continue on it.
char* COTHostHelperFOImpl::AppendComboLeg3(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    const uint8_t* d = m.data;
    Append(line, " " + Word(kTextAnd));
    Append(line, " " + std::string(Side(m, kLeg3)) + " ");
    line = AppendLegContract(m, record, line, 2, false);
    AppendBookLetter(m, line, "");
    Append(line, "  ");
    line = NextLine(record, line);
    Append(line, " " + Word(kTextQuantity) + Quantity(d, kLeg3.quantity) + "  ");
    Append(line, SpreadPricePiece(m, m.Be32(kLeg3.price), FlagsAt(d, kLeg3.flags), d + kLeg3.symbol, false));
    return line;
}

// Writes the terms all legs share, from the order part of the record: validity, quantities, book,
// account, remarks and counterparty. It breaks the line once, before the remarks, and returns the
// line on which the order number follows.
char* COTHostHelperFOImpl::AppendMultiLegTerms(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    const uint8_t* d = m.data;
    const uint16_t flags = FlagsAt(d, 164);
    Append(line, " ");
    // The first flag set, in the order day, GTC, IOC, names the validity; the good-till field is
    // read only when none of the three is set.
    if (flags & kOrderFlagDay) {
        Append(line, Word(kTextOrderLineDay));
    } else if (flags & kOrderFlagGtc) {
        Append(line, Word(kTextGtc));
    } else if (flags & kOrderFlagIoc) {
        Append(line, Word(kTextIoc));
    } else {
        const int32_t goodTill = m.Be32(148);
        char buf[48];
        // The field holds either a number of days or an exchange time, told apart by size: 1 gives
        // the singular day text, 7 and 999 the plural, and 1000 or more is turned into a date.
        if (goodTill > 999) {
            char date[16] = {};
            CUtility::ExchTimeToDateTimeText(goodTill, date, nullptr);
            std::snprintf(buf, sizeof buf, "%s %s ", StringText(kTextGtd), date);
        } else {
            std::snprintf(buf, sizeof buf, "%s  %d %s ", StringText(kTextGtd), static_cast<int>(goodTill),
                          StringText(goodTill == 1 ? kTextOrderLineDay : kTextDays));
        }
        Append(line, buf);
    }
    Append(line, " ");
    if (d[218] & kAddFlagCol) Append(line, Word(kTextCol));
    // The member text is taken with its length of five bytes because it need not end in a NUL; its
    // trailing blanks are kept.
    Append(line, Word(kTextFor) + std::to_string(m.Be32(168)) + "   " + std::string(reinterpret_cast<const char*>(d + 172), 5) +
                     " ");
    if (flags & kOrderFlagAllOrNone) Append(line, Word(kTextAllOrNone));
    if (flags & kOrderFlagMinimumFill) Append(line, Word(kTextMinimumFill) + Quantity(d, 156) + " ");
    if (m.Be32(120) != 0) Append(line, Word(kTextOrderLineDisclosed) + Quantity(d, 120) + " ");
    const int16_t book = m.Be16(116);
    if (book == kAuctionBook) Append(line, Word(kTextAuctionNo));
    // The trigger price belongs to book 3 alone and is worded with leg 1's symbol.
    if (book == 3) Append(line, Word(kTextTriggerPrice) + PriceText(d + 64, m.Be32(144)) + " ");
    // The account pieces read pro/client in place: work on a copy of its two bytes.
    uint8_t proClient[2] = {d[214], d[215]};
    AppendAccountText(m, line, true);
    // HostMessage is passed by value, but its data pointer still leads to the caller's bytes.
    // Without putting these two back, the record would leave here changed.
    m.data[214] = proClient[0];
    m.data[215] = proClient[1];
    line = NextLine(record, line);
    // Remarks that begin with a blank or NUL count as empty. The field's 24 bytes end just before
    // leg 1's open/close byte at 201.
    if (d[177] != ' ' && d[177] != '\0') {
        Append(line, StringText(kTextOrderLineRemarks) + FieldString(d + 177, 24) + " ");
    }
    if (book == 4) Append(line, Word(kTextOrderLineCounterParty) + std::string(reinterpret_cast<const char*>(d + 86), 5) + " ");
    return line;
}

void COTHostHelperFOImpl::AppendSpreadOrderNo(HostMessage m, char* line) {
    char buf[64];
    const double number = m.BeDouble(98);
    // The side at 360 is leg 2's, so the spread is named a buy when its second leg buys. The
    // number is a double and is printed without decimals; whole numbers up to 2^53 come out
    // exactly.
    std::snprintf(buf, sizeof buf, "%s %s %.0f   ", StringText(m.Be16(360) == 1 ? kTextBuySpread : kTextSellSpread),
                  StringText(kTextOrderLineOrder), number);
    Append(line, buf);
}

void COTHostHelperFOImpl::AppendComboOrderNo(HostMessage m, char* line, int legs) {
    char buf[64];
    const double number = m.BeDouble(98);
    std::snprintf(buf, sizeof buf, "%s %dL  %s %.0f  ", StringText(kTextCombination), legs, StringText(kTextOrderLineOrder), number);
    Append(line, buf);
}

// Words a rejection from the two text tables, either of which may be null; its texts are then left
// empty. requestReject picks the word for modify, otherwise the one for cancel is used.
void COTHostHelperFOImpl::AppendRejectionTail(HostMessage m, char* line, const CTextMap* errors,
                                              const CTextMap* reasons, bool requestReject, bool multiLeg) {
    const int error = msgarea::HeaderError(m);
    int16_t reason = m.Be16(48);
    Append(line, Word(requestReject ? kTextModify : kTextCancel));
    Append(line, Word(kTextRequestRejected) + "- ");
    // These errors put the error text first and return. A contract that is not allowed adds its
    // reason, with reason 0 looked up as 12; the rate error, taken here only for multi-leg
    // rejections, adds none.
    if (error == ERR_CONTRACT_NOT_ALLOWED || (multiLeg && error == ERR_RATE_EXCEEDED)) {
        Append(line, std::string(Lookup(errors, error)) + " ");
        if (error == ERR_CONTRACT_NOT_ALLOWED) {
            if (reason == 0) reason = 12;
            Append(line, std::string(Lookup(reasons, reason)) + " ");
            Append(line, Word(kTextOrderLineMarket));
        }
        return;
    }
    // Here the reason comes before the error text. It is dropped when it is 0 or when the symbol
    // itself is invalid.
    if (reason != 0 && error != ERR_INVALID_SYMBOL_SERIES) Append(line, std::string(Lookup(reasons, reason)) + " ");
    Append(line, std::string(Lookup(errors, error)) + " ");
}

// Chooses the text for the cause of a cancellation, from the most specific case to the general
// one. Some causes move to a new line, so the caller must go on with the returned pointer.
char* COTHostHelperFOImpl::AppendMultiLegCancelText(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    const uint8_t* d = m.data;
    const int16_t code = msgarea::HeaderCode(m);
    const int error = msgarea::HeaderError(m);
    const uint16_t flags = FlagsAt(d, 164);
    if ((flags & kOrderFlagIoc) || error == ERR_CANCELLED_BY_SYSTEM) {
        const int32_t remaining = m.Be32(128), quantity = m.Be32(132);
        char buf[80];
        // A partly filled order names what was left: 40 remaining of 100 gives the text with 40.
        // With nothing remaining, or all 100, the test fails and the error code decides below.
        if (remaining != 0 && remaining < quantity) {
            std::snprintf(buf, sizeof buf, "%s %ld %s\t", StringText(kTextRemainingQuantity), static_cast<long>(remaining),
                          StringText(kTextCancelledBySystem));
            Append(line, buf);
            return line;
        }
        // The second system code gets this text only on an IOC order, since the outer test does
        // not let it in by itself.
        if (error == ERR_CANCELLED_BY_SYSTEM_2 || error == ERR_CANCELLED_BY_SYSTEM) {
            Append(line, std::string(StringText(kTextOrderCancelledBySystem)) + "\t");
            return line;
        }
    }
    // The cause lines differ by family because their line counts do: spreads have one helper, two-
    // and three-leg orders another.
    if (error == ERR_OUT_OF_EXECUTION_RANGE && (code == TC_TWO_LEG_CANCELLED || code == TC_THREE_LEG_CANCELLED)) return AppendPriceRangeCancelText(record, line);
    if (error == ERR_SELF_TRADE && code == TC_SPREAD_CANCELLED) return AppendSelfTradeCancelText(record, line);
    if (error == ERR_SELF_TRADE && (code == TC_TWO_LEG_CANCELLED || code == TC_THREE_LEG_CANCELLED)) return AppendSelfTradeCancelText2(record, line);
    // The trader's text has no tab of its own; WriteSpreadLines adds it at the end.
    Append(line, d[46] == 'C' ? std::string(StringText(kTextRejectCancelledByExchange)) + "\t"
                             : std::string(StringText(kTextCancelledByTrader)));
    return line;
}

char* COTHostHelperFOImpl::AppendSystemCauseLine(MSG_AREA_RECORD* record, char* line, int16_t lines,
                                                 const char* cause) {
    Append(line, Word(kTextSystemCancelDash));
    // Replaces the count FillSpreadMessageRecord set, as the cause takes one line more: a spread
    // cancellation goes from 3 to 4, a two- or three-leg one from 1 to 2.
    record->line_count = lines;
    line = NextLine(record, line);
    Append(line, cause);
    AppendChar(line, '\t');
    return line;
}
char* COTHostHelperFOImpl::AppendSelfTradeCancelText(MSG_AREA_RECORD* record, char* line) {
    return AppendSystemCauseLine(record, line, 4, StringText(kTextSelfTrade));
}
char* COTHostHelperFOImpl::AppendSelfTradeCancelText2(MSG_AREA_RECORD* record, char* line) {
    return AppendSystemCauseLine(record, line, 2, StringText(kTextSelfTrade));
}
char* COTHostHelperFOImpl::AppendPriceRangeCancelText(MSG_AREA_RECORD* record, char* line) {
    return AppendSystemCauseLine(record, line, 2, StringText(kTextOutOfRange));
}

// Builds the lines in three parts: legs with their terms, order number, outcome. One switch picks
// the shape of the first two and a second one the outcome, so a new code needs an entry in both.
// The line pointer must be carried from piece to piece, because some of them move to the next line
// of the record.
void COTHostHelperFOImpl::WriteSpreadLines(int16_t code, HostMessage m, MSG_AREA_RECORD* record, char* line,
                                           const CTextMap* errors, const CTextMap* reasons) {
    enum Legs { kSpread, kCombo2, kCombo3, kComboLeg2Only, kNoLegs };
    enum Number { kSpreadNo, k2LNo, k3LNo };
    // A code the switch does not list is laid out as a spread.
    Legs legs = kSpread;
    Number number = kSpreadNo;
    switch (code) {
        case TC_TWO_LEG_CONFIRMED: case TC_TWO_LEG_REJECTED: legs = kCombo2; number = k2LNo; break;
        case TC_THREE_LEG_CONFIRMED: case TC_THREE_LEG_REJECTED: legs = kCombo3; number = k3LNo; break;
        case TC_TWO_LEG_ERROR: case TC_TWO_LEG_CANCELLED: legs = kNoLegs; number = k2LNo; break;
        case TC_THREE_LEG_ERROR: case TC_THREE_LEG_CANCELLED: legs = kNoLegs; number = k3LNo; break;
        case TC_TWO_LEG_REQUEST_REJECTED: case TC_TWO_LEG_LEG2_ONLY: legs = kComboLeg2Only; number = k2LNo; break;
        case TC_THREE_LEG_REQUEST_REJECTED: case TC_THREE_LEG_LEG2_ONLY: legs = kComboLeg2Only; number = k3LNo; break;
        default: break;
    }
    // Two- and three-leg errors and cancellations skip the legs and the terms and start with the
    // order number.
    if (legs != kNoLegs) {
        if (legs == kSpread) {
            line = AppendSpreadLeg1(m, record, line);
            line = AppendSpreadLeg2(m, record, line);
        } else if (legs == kComboLeg2Only) {
            line = AppendComboLeg2(m, record, line);
        } else {
            line = AppendComboLeg1(m, record, line);
            line = AppendComboLeg2(m, record, line);
            if (legs == kCombo3) line = AppendComboLeg3(m, record, line);
        }
        line = AppendMultiLegTerms(m, record, line);
    }
    if (number == kSpreadNo)
        AppendSpreadOrderNo(m, line);
    else
        AppendComboOrderNo(m, line, number == k2LNo ? 2 : 3);

    // The order number stays on the current line, so the outcome follows directly on it.
    switch (code) {
        case TC_SPREAD_ENTRY_REPLY: Append(line, std::string(StringText(kTextOrderLineRequested)) + "\t"); break;
        case TC_SPREAD_MODIFY_REQUESTED: Append(line, StringText(kTextModRequested)); break;
        case TC_SPREAD_CONFIRMED: case TC_TWO_LEG_CONFIRMED: case TC_THREE_LEG_CONFIRMED: Append(line, StringText(kTextConfirmed)); break;
        case TC_SPREAD_ERROR: AppendRejectionTail(m, line, errors, reasons, false, false); break;
        case TC_SPREAD_CANCELLED: case TC_TWO_LEG_CANCELLED: case TC_THREE_LEG_CANCELLED: line = AppendMultiLegCancelText(m, record, line); break;
        case TC_SPREAD_REQUEST_REJECTED: case TC_TWO_LEG_REQUEST_REJECTED: case TC_THREE_LEG_REQUEST_REJECTED: AppendRejectionTail(m, line, errors, reasons, true, false); break;
        case TC_SPREAD_MODIFIED: case TC_TWO_LEG_LEG2_ONLY: case TC_THREE_LEG_LEG2_ONLY:
            Append(line, StringText(m.data[46] == 'C' ? kTextSpreadModifiedByExchange : kTextModifiedByTrader));
            break;
        case TC_SPREAD_REJECTED: case TC_TWO_LEG_REJECTED: case TC_THREE_LEG_REJECTED:
            AppendRejectionTail(m, line, errors, reasons, false, true); break;
        case TC_SPREAD_SYSTEM_CANCELLED: Append(line, GetSystemCancelText(msgarea::HeaderError(m))); break;
        default: break;
    }
    // Each message ends in a tab. Some outcomes have written theirs already, so it is added only
    // when the last character is another one; the test for n == 0 keeps the index from falling
    // before the line.
    const size_t n = std::strlen(line);
    if (n == 0 || line[n - 1] != '\t') AppendChar(line, '\t');
}
