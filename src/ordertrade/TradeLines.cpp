// The message-area lines of trades: a trade confirmation's two lines, and
// the lines of the trade cancellation and modification messages that carry
// the request record (5441, 5442, 5561; 5446, 5447, 5566) with what the
// modification changes, from the marks the request left. The messages are
// read as they arrived: nothing is reversed in place.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/TextIds.h"
#include "ordertrade/TradeConfirmations.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

using msgarea::Append;
using msgarea::AppendChar;
using msgarea::FieldString;
using namespace ordertrade;
using platform::StringText;

namespace {

// Distance in bytes from one line of a message record to the next. LineIndex and
// ListLine::MoveWhenFull step by it from record->lines[0], so it has to equal the row size of
// MSG_AREA_RECORD::lines.
constexpr size_t kLineSlot = 151;
// The largest value a signed 32-bit price holds; a host price above it has its top bit set and
// would turn negative in an int32_t.
constexpr uint32_t kLargestPriceUnits = 2147483647u;  // 214.7483647

// A table text and a blank.
std::string Word(UINT id) { return std::string(StringText(id)) + " "; }
void AppendWord(char* line, UINT id) {
    Append(line, StringText(id));
    AppendChar(line, ' ');
}

// A whole number ("%ld", or "%.0f" of a double) and a tail, as one print
// into 96 bytes wrote them.
void AppendWhole(char* line, int64_t v, const char* tail) {
    char buf[96];
    Append(line, (msgarea::BoundedText(buf, sizeof buf).Whole(v) << tail).Text());
}
void AppendRounded(char* line, double v, const char* tail) {
    char buf[96];
    Append(line, (msgarea::BoundedText(buf, sizeof buf).Rounded(v) << tail).Text());
}

std::string DateText(int32_t exchangeTime) {
    // Zeroed first, so the result is an empty string should the call write nothing. The null third
    // argument leaves out the time of day.
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(exchangeTime, date, nullptr);
    return date;
}

// A host price divided by 10,000,000 in the given precision, no width.
std::string Decimals(double units, int precision) {
    char buf[64];
    // 825000000 units with precision 4 are 82.5, shown as 82.5000.
    FormatFloat(buf, sizeof buf, units / CUtility::kCdPriceScale, -1, precision, 1);
    return buf;
}

// The 17-character contract column (instrument, blank, symbol) of a 16-byte source.
std::string ContractColumn(const uint8_t* source) {
    // 17 characters and the terminating zero.
    char name[18];
    COTHostHelperFOImpl::FormatContractName(reinterpret_cast<const char*>(source), name);
    return name;
}

// The message record's line index of a line pointer.
int LineIndex(MSG_AREA_RECORD* record, const char* line) {
    // The division drops the remainder, so a pointer anywhere inside a line gives that line's
    // index: offset 302 gives 2, and so does offset 310.
    return static_cast<int>((line - record->lines[0]) / static_cast<std::ptrdiff_t>(kLineSlot));
}

}  // namespace

// ---- Trade confirmation ----------------------------------------------------------

void COTHostHelperFOImpl::AppendTradeContract(HostMessage m, char* line, bool auction) {
    // Adds the contract part of the first line: open/close, contract, expiry, strike and option
    // type. It appends to what the line already holds and ends with one blank, so the caller can
    // go straight on with the book letter.
    const TRADE_CONFIRMATION& t = TradeOf(m);
    const char oc = static_cast<char>(t.open_close[0]);
    if (oc == 'O' || oc == 'C') {
        AppendChar(line, oc);
        AppendChar(line, ' ');
    } else {
        AppendWord(line, kTextNoOpenClose);
    }
    Append(line, "U ");
    char contract[18];
    FormatContractName(reinterpret_cast<const char*>(t.instrument), contract);
    Append(line, contract);
    // The contract name comes padded to a fixed column. The trim works on the whole line, so it
    // must run right after the name and before the single blank that separates the expiry.
    msgarea::TrimLine(line);
    AppendChar(line, ' ');
    if (auction) {  // the auction book has no expiry
        Append(line, "GS");
    } else {
        char date[16] = {};
        CUtility::ExchTimeToDateTimeText(GetBe32(t.expiry), date, nullptr);
        Append(line, date);
    }
    AppendChar(line, ' ');
    const int32_t strike = GetBe32(t.strike);
    // -1 stands for a contract without a strike. A strike of 0 is still printed.
    if (strike != -1) {
        // GetInstrumentType() is used here as the number of decimals, whatever its name suggests.
        Append(line, Decimals(strike, GetInstrumentType()));
        AppendChar(line, ' ');
    }
    // "XX" fills the field when there is no option type. This is tested apart from the strike,
    // unlike in FormatTradeRequestLine, where the strike decides for both.
    if (std::memcmp(t.option_type, "XX", 2) != 0) {
        Append(line, FieldString(t.option_type, 2));
        AppendChar(line, ' ');
    }
}

std::string COTHostHelperFOImpl::TradePriceAndAmount(HostMessage m, int32_t quantity) {
    const TRADE_CONFIRMATION& t = TradeOf(m);
    // Both figures depend on the symbol: the decimals shape the printed price, the multiplier
    // turns the quantity into the amount.
    const ContractFigures f = LookUpContract(t.symbol);
    // The field is read unsigned: a value past the 32-bit price range cannot be shown.
    const uint32_t price = static_cast<uint32_t>(GetBe32(t.fill_price));
    // Only the price gives way to a text when it is out of range; the amount after it is still
    // worked out and shown.
    std::string out = price > kLargestPriceUnits ? StringText(kTextNoOpenCloseShort) : Decimals(price, f.decimals);
    const double factor = static_cast<double>(quantity) * f.multiplier;
    const std::string name = FieldString(t.instrument, 6);
    // ComputeTradeValue takes a signed 32-bit price, so a larger one is multiplied out here in
    // doubles. With 2 traded, a multiplier of 1000 and a price field of 3000000000, the factor is
    // 2000, the price 300 and the amount 600000.
    const double amount = price > kLargestPriceUnits
                              ? factor * (price / CUtility::kCdPriceScale)
                              : CUtility::ComputeTradeValue(factor, static_cast<int32_t>(price), name.c_str(), 0);
    out += ' ';
    out += StringText(kTextAmount);
    // The first byte is the blank between the word and the figure. The number is written from the
    // second byte, hence the size reduced by one.
    char buf[64] = " ";
    FormatFloat(buf + 1, sizeof buf - 1, amount, -1, 2, 0);
    return out += buf;
}

// Decides whether the line names a client and a PAN, by comparing the trade's account and broker
// with the member code of the logged-on session. Codes are compared over five characters, while an
// account can take up ten.
void COTHostHelperFOImpl::AppendTradeClient(HostMessage m, char* line, bool auction) {
    const TRADE_CONFIRMATION& t = TradeOf(m);
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    // Without a link or session the member code is empty. It then matches no filled-in broker or
    // account, so a normal-book trade is treated as another broker's and an auction trade shows
    // its account.
    const char* member = session != nullptr ? session->m_MemberId : "";
    const char* account = reinterpret_cast<const char*>(t.account);
    // An account starting with "CLI" gets the client word alone, without the account text.
    const bool cli = std::memcmp(account, "CLI", 3) == 0;
    auto showAccount = [&] {
        Append(line, Word(kTextClient));
        if (!cli) Append(line, FieldString(t.account, 10) + " ");
    };
    if (auction) {  // another client's account whoever the broker; never a PAN
        if (std::strncmp(account, member, 5) != 0) showAccount();
        return;
    }
    if (std::strncmp(reinterpret_cast<const char*>(t.broker), member, 5) == 0) {
        const bool otherAccount = std::strncmp(account, member, 5) != 0;
        if (otherAccount) showAccount();
        // The PAN is shown for the member's own account too. It is left out when blank, and when
        // the line has just shown the client word for a "CLI" account.
        if (!(otherAccount && cli) && t.pan[0] != ' ' && t.pan[0] != '\0')
            Append(line, Word(kTextPan) + FieldString(t.pan, 10) + " ");
        return;
    }
    // Under another broker the account is shown unless it is merely the broker's own code. With
    // broker 12345, account 12345 shows nothing, while 123456 has a sixth character and is shown
    // although the first five agree.
    const bool longAccount = t.account[5] != ' ' && t.account[5] != '\0';
    if (longAccount || std::memcmp(account, t.broker, 5) != 0) showAccount();
}

// Writes both lines of a trade confirmation. The first says who traded what for which order and
// ends in the filled quantity and "of"; the second continues that sentence with the order's
// quantity, price, amount, client and trade number.
void COTHostHelperFOImpl::WriteTradeLines(HostMessage m, MSG_AREA_RECORD* record, char* line, bool auction) {
    const TRADE_CONFIRMATION& t = TradeOf(m);
    AppendMessagePrefix(m, GetBe32(t.activity_time), line);
    AppendWord(line, kTextTradeLineTrade);
    Append(line, ": ");
    AppendWord(line, GetBe16(t.side) == 1 ? kTextBought : kTextSold);
    AppendWord(line, kTextForOrder);
    // The order number travels as a double because it can be longer than 32 bits hold; it is
    // printed without decimals.
    AppendRounded(line, GetBeDouble(t.order_number), "   ");
    AppendTradeContract(m, line, auction);
    AppendBookLetter(TradeBookType(t), line, "");
    AppendChar(line, ' ');
    std::string quantity;
    CUtility::FormatAmount(t.fill_quantity, quantity, 1);
    AppendChar(line, ' ');
    Append(line, quantity);
    AppendChar(line, ' ');
    Append(line, StringText(kTextOf));

    // From here on the pointer means the second line. Everything meant for the first must have
    // been appended before this.
    line = NextLine(record, line);
    const int32_t fill = GetBe32(t.fill_quantity);
    // What remains plus this fill is what was open before the fill: 60 remaining after a fill of
    // 40 reads "40 of 100". The sum is taken in 64 bits so that two large volumes cannot overflow.
    AppendWhole(line, static_cast<int64_t>(GetBe32(t.remaining)) + fill, " ");
    AppendWord(line, kTextTradeLineAt);
    Append(line, TradePriceAndAmount(m, fill));
    AppendChar(line, ' ');
    AppendTradeClient(m, line, auction);
    AppendWord(line, kTextTradeNo);
    AppendWhole(line, GetBe32(t.fill_number), "   ");
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    const char* member = session != nullptr ? session->m_MemberId : "";
    const std::string participant = FieldString(t.participant, 12);
    // The auction book counts as own whoever the broker is, as in AppendTradeClient.
    const bool ownBroker = auction || std::strncmp(reinterpret_cast<const char*>(t.broker), member, 5) == 0;
    // The participant is named only when it is filled in and differs from the member's own code,
    // where it would tell the user nothing new.
    if (ownBroker && !participant.empty() &&
        std::strncmp(participant.c_str(), member, 5) != 0)
        Append(line, Word(kTextTradeLineParticipant) + participant + " ");
    AppendWord(line, kTextTradeLineUser);
    AppendWhole(line, GetBe32(t.user), "   ");
    AppendWord(line, kTextTradeLineBranch);
    AppendWhole(line, TradeBranchNumber(m), "  \t");
}

// ---- Trade cancellation and modification messages ----------------------------------

void COTHostHelperFOImpl::FillTradeRequestMessageRecord(HostMessage m, MSG_AREA_RECORD* record) {
    const auto& q = *reinterpret_cast<const TRADE_MOD_REQUEST*>(m.data);
    msgarea::CopyTrimmed(record->symbol, sizeof record->symbol, q.symbol, sizeof q.symbol);
    msgarea::CopyTrimmed(record->instrument_name, sizeof record->instrument_name, q.instrument, sizeof q.instrument);
    record->expiry_date = GetBe32(q.expiry);
    // The record's price takes the strike, not the price of the trade.
    record->price = GetBe32(q.strike);
    msgarea::CopyTrimmed(record->option_type, sizeof record->option_type, q.option_type, sizeof q.option_type);
    // Four bytes, so the terminating zero is copied along.
    std::memcpy(record->category, "TRD", 4);
    // The request text takes two lines. ListLine raises this number when a modification list runs
    // further, and never lowers it.
    record->line_count = 2;
    record->message_time = msgarea::HeaderTime(m);
}

// Writes the trade's contract, quantity, price and number to the first line and the requesting
// side to the second. It returns the second line, while the caller's own pointer stays on the
// first, so the caller can add its text to either.
char* COTHostHelperFOImpl::FormatTradeRequestLine(HostMessage m, MSG_AREA_RECORD* record, char* line, bool auction) {
    const auto& q = *reinterpret_cast<const TRADE_MOD_REQUEST*>(m.data);
    std::string contract = ContractColumn(q.instrument);
    // For a column of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, so the
    // whole text is erased.
    contract.erase(contract.find_last_not_of(' ') + 1);
    Append(line, contract + " ");
    Append(line, (auction ? std::string("GS") : DateText(GetBe32(q.expiry))) + "  ");
    const int32_t strike = GetBe32(q.strike);
    // The option type is printed only along with a strike.
    if (strike != -1) {
        Append(line, Decimals(strike, GetInstrumentType()) + " ");
        Append(line, std::string(reinterpret_cast<const char*>(q.option_type), 2) + " ");
    }
    // The book type arrives as a digit character: '1' becomes 1.
    Append(line, CUtility::GetBookTypeLetter(q.market_type[0] - '0') + " ");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld ", static_cast<long>(GetBe32(q.trade_quantity)));
    Append(line, buf + (auction ? std::string(StringText(kTextTradeLineAt)) : Word(kTextTradeLineAt)));
    Append(line, Decimals(GetBe32(q.trade_price), GetInstrumentType()) + " ");
    std::snprintf(buf, sizeof buf, "%ld \t", static_cast<long>(GetBe32(q.trade_number)));
    Append(line, StringText(kTextTradeNumber) + std::string(buf));

    char* second = NextLine(record, line);
    const char side = static_cast<char>(q.requesting_side[0]);
    // A side other than '1', '2' or '3' adds no word, only the blank below.
    Append(second, side == '1' ? StringText(kTextBuy) : side == '2' ? StringText(kTextSell)
                   : side == '3' ? StringText(kTextTradeLineBothSides) : "");
    AppendChar(second, ' ');
    return second;
}

void COTHostHelperFOImpl::WriteTradeCancelLines(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                                const char* text, bool onLine2, bool auction) {
    // Checked before anything is written, so a short message or a missing buffer leaves record and
    // line as they were.
    if (m.data == nullptr || m.length < sizeof(TRADE_MOD_REQUEST) || record == nullptr || line == nullptr) return;
    auction ? FillAuctionRequestMessageRecord(m, record) : FillTradeRequestMessageRecord(m, record);
    Append(line, StringText(kTextTradeCxl));
    char* second = FormatTradeRequestLine(m, record, line, auction);
    // The contract text is the same either way; only the closing text changes its place, after the
    // trade number or after the requesting side.
    char* target = onLine2 ? second : line;
    Append(target, text);
    Append(target, "\t");
}

void COTHostHelperFOImpl::FormatTradeLine(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeCancelLines(m, record, line, StringText(kTextTradeLineCancelled), false);
}
void COTHostHelperFOImpl::FormatTradeLine2(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeCancelLines(m, record, line, StringText(kTextCxlRequested), false);
}
// The same words as FormatTradeLine2, placed on the second line.
void COTHostHelperFOImpl::FormatTradeLine3(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeCancelLines(m, record, line, StringText(kTextCxlRequested), true);
}

namespace {

// The list's current line: a move goes 151 bytes on and starts with two
// tabs (after what the line holds already); the fourth line is the last.
struct ListLine {
    MSG_AREA_RECORD* record;
    char* line;
    // Parts written since the last move; callers raise it after a part, and two parts fill a line.
    int count = 0;
    void MoveWhenFull() {
        if (count != 2) return;
        // Reset even when there is no next line: the list then goes on along the last line rather
        // than past the end of the record.
        count = 0;
        char* next = line + kLineSlot;
        if (next >= record->lines[0] + sizeof record->lines) return;
        line = next;
        Append(line, "\t\t");
        // Moving from the first line to the second gives 2, which the record already has; a move
        // to offset 302 gives index 2 and raises the count to 3.
        const int16_t used = static_cast<int16_t>(LineIndex(record, line) + 1);
        if (record->line_count < used) record->line_count = used;
    }
};

// " %s / %s ", "%s / - " or "- / %s " as the two marks say.
std::string BothSides(bool buy, bool sell, const std::string& b, const std::string& s, const char* both,
                      const char* buyOnly, const char* sellOnly) {
    char buf[96];
    if (buy && sell)
        std::snprintf(buf, sizeof buf, both, b.c_str(), s.c_str());
    else if (buy)
        std::snprintf(buf, sizeof buf, buyOnly, b.c_str());
    else
        std::snprintf(buf, sizeof buf, sellOnly, s.c_str());
    return buf;
}

std::string Char(uint8_t c) { return std::string(1, static_cast<char>(c)); }

struct TradeModHead {
    const TRADE_MOD_REQUEST* request;  // null when the message or the buffers are short
    int32_t tradeNumber;
    // One bit per changed field, buy side first: 0x01 and 0x02 account, 0x04 and 0x08 participant,
    // 0x10 and 0x20 open/close, 0x40 and 0x80 cover. A changed quantity has no bit; it shows by
    // comparing the old and new figures.
    uint8_t marks;
};

// How both lists of a trade modification start: the record's filter fields,
// the marks kept for the trade's modified fields, and the line's first word.
TradeModHead StartTradeModLine(COTHostHelperFOImpl& helper, HostMessage m, MSG_AREA_RECORD* record, char* line,
                               bool auction) {
    if (m.data == nullptr || m.length < sizeof(TRADE_MOD_REQUEST) || record == nullptr || line == nullptr)
        return {nullptr, 0, 0};
    const auto* q = reinterpret_cast<const TRADE_MOD_REQUEST*>(m.data);
    auction ? COTHostHelperFOImpl::FillAuctionRequestMessageRecord(m, record)
            : COTHostHelperFOImpl::FillTradeRequestMessageRecord(m, record);
    const int32_t tradeNumber = GetBe32(q->trade_number);
    // Starts at zero, so a trade for which no marks are found lists at most its new quantity.
    uint8_t marks = 0;
    helper.GetTradeModMarks(tradeNumber, &marks);
    Append(line, Word(kTextTradeMod));
    return {q, tradeNumber, marks};
}

}  // namespace

// Lists the changes with a dash for a side that stays as it was, and closes with the word for a
// requested change. With all five parts changed and a start on the first line, quantity and
// account stay there, participant and position go to the second, and cover to the third.
void COTHostHelperFOImpl::WriteTradeModList(HostMessage m, MSG_AREA_RECORD* record, char* line, bool onLine2,
                                            bool auction) {
    const auto [request, tradeNumber, marks] = StartTradeModLine(*this, m, record, line, auction);
    if (request == nullptr) return;
    const TRADE_MOD_REQUEST& q = *request;
    char* second = FormatTradeRequestLine(m, record, line, auction);
    ListLine list{record, onLine2 ? second : line};
    Append(list.line, Word(kTextModificationOf));
    const int32_t newQuantity = GetBe32(q.new_quantity);
    // The request carries both quantities, so an unchanged one is left out.
    if (newQuantity != GetBe32(q.trade_quantity)) {
        Append(list.line, Word(kTextQtyTo) + std::to_string(newQuantity) + "  ");
        ++list.count;
    }
    // No move is needed here, as at most the quantity stands before this part.
    if (marks & 0x03) {
        Append(list.line, Word(kTextTradeLineAccountTo) + BothSides(marks & 0x01, marks & 0x02, FieldString(q.buy_account, 10),
                                                   FieldString(q.sell_account, 10), " %s / %s ", "%s / - ",
                                                   "- / %s ") + "  ");
        ++list.count;
    }
    if (marks & 0x0C) {
        list.MoveWhenFull();
        Append(list.line, Word(kTextTradeLineParticipantTo) + BothSides(marks & 0x04, marks & 0x08, FieldString(q.buy_participant, 12),
                                                        FieldString(q.sell_participant, 12), " %s / %s ",
                                                        " %s / - ", " - / %s ") + "  ");
        ++list.count;
    }
    if (marks & 0x30) {
        list.MoveWhenFull();
        Append(list.line, Word(kTextTradeLinePositionTo) + BothSides(marks & 0x10, marks & 0x20, Char(q.buy_open_close[0]),
                                                          Char(q.sell_open_close[0]), " %s/%s ", " %s/- ",
                                                          " -/%s ") + "  ");
        ++list.count;
    }
    // The last part, so it is not counted; the closing word follows on the same line.
    if (marks & 0xC0) {
        list.MoveWhenFull();
        Append(list.line, Word(kTextCoverTo) + BothSides(marks & 0x40, marks & 0x80, Char(q.buy_cover[0]),
                                                               Char(q.sell_cover[0]), " %s/%s ", " %s/- ", "-/%s") +
                              "  ");
    }
    Append(list.line, Word(kTextRequested) + "\t");
    // The list works from the copy of the marks taken at the start, so the kept ones can go once
    // it is written. The early return above leaves them in place.
    RemoveTradeModMarks(tradeNumber);
}

// The shorter form of WriteTradeModList: it starts on the first line, leaves an unchanged side
// empty instead of showing a dash, and ends without the word for a requested change.
void COTHostHelperFOImpl::WriteTradeModShortList(HostMessage m, MSG_AREA_RECORD* record, char* line, bool auction) {
    const auto [request, tradeNumber, marks] = StartTradeModLine(*this, m, record, line, auction);
    if (request == nullptr) return;
    const TRADE_MOD_REQUEST& q = *request;
    // The returned second line is not needed, but the call still writes the requesting side there,
    // and a list that moves on continues after it.
    FormatTradeRequestLine(m, record, line, auction);
    ListLine list{record, line};
    AppendChar(list.line, ' ');
    const int32_t newQuantity = GetBe32(q.new_quantity);
    if (newQuantity != GetBe32(q.trade_quantity)) {
        Append(list.line, Word(kTextQtyModifiedTo) + std::to_string(newQuantity) + " ");
        ++list.count;
    }
    // A structured binding is copied into the lambda: older compilers refuse capturing it.
    auto pair = [bits = marks](uint8_t buyMark, uint8_t sellMark, const std::string& b, const std::string& s) {
        std::string text = (bits & buyMark) ? b : "";
        text += "/";
        if (bits & sellMark) text += s;
        return text;
    };
    if (marks & 0x03) {
        Append(list.line, Word(kTextTradeLineAccountTo) +
                              pair(0x01, 0x02, FieldString(q.buy_account, 10), FieldString(q.sell_account, 10) + " ") +
                              "  ");
        ++list.count;
    }
    if (marks & 0x0C) {
        list.MoveWhenFull();
        Append(list.line, Word(kTextTradeLineParticipantTo) +
                              pair(0x04, 0x08, " " + FieldString(q.buy_participant, 12),
                                   FieldString(q.sell_participant, 12)) +
                              "  ");
        ++list.count;
    }
    if (marks & 0x30) {
        list.MoveWhenFull();
        // Not counted as a part, so a cover change that follows stays on this line.
        Append(list.line, Word(kTextTradeLinePositionTo) + pair(0x10, 0x20, Char(q.buy_open_close[0]), Char(q.sell_open_close[0])));
    }
    if (marks & 0xC0) {
        list.MoveWhenFull();
        Append(list.line, Word(kTextCoveredTo) + pair(0x40, 0x80, Char(q.buy_cover[0]), Char(q.sell_cover[0])));
    }
    RemoveTradeModMarks(tradeNumber);
    Append(list.line, "\t");
}

void COTHostHelperFOImpl::FormatTradeModText(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeModList(m, record, line, false);
}
void COTHostHelperFOImpl::FormatTradeModText2(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeModShortList(m, record, line);
}
// The full list, begun on the second line behind the requesting side; with all five parts it
// reaches the fourth line.
void COTHostHelperFOImpl::FormatTradeModText3(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeModList(m, record, line, true);
}
