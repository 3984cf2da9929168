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
#include "ordertrade/TradeConfirmations.h"
#include "runtime/CUtility.h"

using msgarea::Append;
using msgarea::AppendChar;
using msgarea::FieldString;
using namespace ordertrade;

namespace {

constexpr size_t kLineSlot = 151;
constexpr uint32_t kLargestPriceUnits = 2147483647u;  // 214.7483647

std::string DateText(int32_t exchangeTime) {
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(exchangeTime, date, nullptr);
    return date;
}

// A host price divided by 10,000,000 in the given precision, no width.
std::string Decimals(double units, int precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, BuildFloatFormat(-1, precision, 1).c_str(), units / CUtility::kCdPriceScale);
    return buf;
}

// The 17-character contract column (instrument, blank, symbol) of a 16-byte source.
std::string ContractColumn(const uint8_t* source) {
    char name[18];
    COTHostHelperFOImpl::FormatContractName(reinterpret_cast<const char*>(source), name);
    return name;
}

// The message record's line index of a line pointer.
int LineIndex(MSG_AREA_RECORD* record, const char* line) {
    return static_cast<int>((line - record->lines[0]) / static_cast<std::ptrdiff_t>(kLineSlot));
}

}  // namespace

// ---- Trade confirmation ----------------------------------------------------------

void COTHostHelperFOImpl::AppendTradeContract(HostMessage m, char* line, bool auction) {
    const TRADE_CONFIRMATION& t = TradeOf(m);
    const char oc = static_cast<char>(t.open_close[0]);
    Append(line, oc == 'O' ? "O " : oc == 'C' ? "C " : "**** ");
    Append(line, "U ");
    Append(line, ContractColumn(t.instrument));
    msgarea::TrimLine(line);
    AppendChar(line, ' ');
    Append(line, (auction ? std::string("GS") : DateText(GetBe32(t.expiry))) + " ");  // the auction book has no expiry
    const int32_t strike = GetBe32(t.strike);
    if (strike != -1) Append(line, Decimals(strike, GetInstrumentType()) + " ");
    if (std::memcmp(t.option_type, "XX", 2) != 0) Append(line, FieldString(t.option_type, 2) + " ");
}

std::string COTHostHelperFOImpl::TradePriceAndAmount(HostMessage m, int32_t quantity) {
    const TRADE_CONFIRMATION& t = TradeOf(m);
    const ContractFigures f = LookUpContract(t.symbol);
    // The field is read unsigned: a value past the 32-bit price range cannot be shown.
    const uint32_t price = static_cast<uint32_t>(GetBe32(t.fill_price));
    std::string out = price > kLargestPriceUnits ? "***" : Decimals(price, f.decimals);
    const double factor = static_cast<double>(quantity) * f.multiplier;
    const std::string name = FieldString(t.instrument, 6);
    const double amount = price > kLargestPriceUnits
                              ? factor * (price / CUtility::kCdPriceScale)
                              : CUtility::ComputeTradeValue(factor, static_cast<int32_t>(price), name.c_str(), 0);
    char buf[64];
    std::snprintf(buf, sizeof buf, " Amt %.2lf", amount);
    return out + buf;
}

void COTHostHelperFOImpl::AppendTradeClient(HostMessage m, char* line, bool auction) {
    const TRADE_CONFIRMATION& t = TradeOf(m);
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    const char* member = session != nullptr ? session->m_MemberId : "";
    const char* account = reinterpret_cast<const char*>(t.account);
    const bool cli = std::memcmp(account, "CLI", 3) == 0;
    auto showAccount = [&] {
        Append(line, "CLI ");
        if (!cli) Append(line, FieldString(t.account, 10) + " ");
    };
    if (auction) {  // another client's account whoever the broker; never a PAN
        if (std::strncmp(account, member, 5) != 0) showAccount();
        return;
    }
    if (std::strncmp(reinterpret_cast<const char*>(t.broker), member, 5) == 0) {
        const bool otherAccount = std::strncmp(account, member, 5) != 0;
        if (otherAccount) showAccount();
        if (!(otherAccount && cli) && t.pan[0] != ' ' && t.pan[0] != '\0')
            Append(line, "PAN " + FieldString(t.pan, 10) + " ");
        return;
    }
    const bool longAccount = t.account[5] != ' ' && t.account[5] != '\0';
    if (longAccount || std::memcmp(account, t.broker, 5) != 0) showAccount();
}

void COTHostHelperFOImpl::WriteTradeLines(HostMessage m, MSG_AREA_RECORD* record, char* line, bool auction) {
    const TRADE_CONFIRMATION& t = TradeOf(m);
    char buf[96];
    AppendMessagePrefix(m, GetBe32(t.activity_time), line);
    Append(line, GetBe16(t.side) == 1 ? "TRD : BOUGHT for Ord " : "TRD : SOLD for Ord ");
    std::snprintf(buf, sizeof buf, "%.0f   ", GetBeDouble(t.order_number));
    Append(line, buf);
    AppendTradeContract(m, line, auction);
    AppendBookLetter(TradeBookType(t), line, "");
    AppendChar(line, ' ');
    std::string quantity;
    CUtility::FormatAmount(t.fill_quantity, quantity, 1);
    Append(line, " " + quantity + " OF");

    line = NextLine(record, line);
    const int32_t fill = GetBe32(t.fill_quantity);
    std::snprintf(buf, sizeof buf, "%ld at ", static_cast<long>(GetBe32(t.remaining)) + fill);
    Append(line, buf);
    Append(line, TradePriceAndAmount(m, fill) + " ");
    AppendTradeClient(m, line, auction);
    std::snprintf(buf, sizeof buf, "Trd %ld   ", static_cast<long>(GetBe32(t.fill_number)));
    Append(line, buf);
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    const char* member = session != nullptr ? session->m_MemberId : "";
    const std::string participant = FieldString(t.participant, 12);
    const bool ownBroker = auction || std::strncmp(reinterpret_cast<const char*>(t.broker), member, 5) == 0;
    if (ownBroker && !participant.empty() &&
        std::strncmp(participant.c_str(), member, 5) != 0)
        Append(line, "Pcpt " + participant + " ");
    std::snprintf(buf, sizeof buf, "Usr %ld   Br %d  \t", static_cast<long>(GetBe32(t.user)),
                  static_cast<int>(TradeBranchNumber(m)));
    Append(line, buf);
}

// ---- Trade cancellation and modification messages ----------------------------------

void COTHostHelperFOImpl::FillTradeRequestMessageRecord(HostMessage m, MSG_AREA_RECORD* record) {
    const auto& q = *reinterpret_cast<const TRADE_MOD_REQUEST*>(m.data);
    msgarea::CopyTrimmed(record->symbol, sizeof record->symbol, q.symbol, sizeof q.symbol);
    msgarea::CopyTrimmed(record->instrument_name, sizeof record->instrument_name, q.instrument, sizeof q.instrument);
    record->expiry_date = GetBe32(q.expiry);
    record->price = GetBe32(q.strike);
    msgarea::CopyTrimmed(record->option_type, sizeof record->option_type, q.option_type, sizeof q.option_type);
    std::memcpy(record->category, "TRD", 4);
    record->line_count = 2;
    record->message_time = msgarea::HeaderTime(m);
}

char* COTHostHelperFOImpl::FormatTradeRequestLine(HostMessage m, MSG_AREA_RECORD* record, char* line, bool auction) {
    const auto& q = *reinterpret_cast<const TRADE_MOD_REQUEST*>(m.data);
    std::string contract = ContractColumn(q.instrument);
    contract.erase(contract.find_last_not_of(' ') + 1);
    Append(line, contract + " ");
    Append(line, (auction ? std::string("GS") : DateText(GetBe32(q.expiry))) + "  ");
    const int32_t strike = GetBe32(q.strike);
    if (strike != -1) {
        Append(line, Decimals(strike, GetInstrumentType()) + " ");
        Append(line, std::string(reinterpret_cast<const char*>(q.option_type), 2) + " ");
    }
    Append(line, CUtility::GetBookTypeLetter(q.market_type[0] - '0') + " ");
    char buf[64];
    std::snprintf(buf, sizeof buf, auction ? "%ld at" : "%ld at ", static_cast<long>(GetBe32(q.trade_quantity)));
    Append(line, buf);
    Append(line, Decimals(GetBe32(q.trade_price), GetInstrumentType()) + " ");
    std::snprintf(buf, sizeof buf, "Trade %ld \t", static_cast<long>(GetBe32(q.trade_number)));
    Append(line, buf);

    char* second = NextLine(record, line);
    const char side = static_cast<char>(q.requesting_side[0]);
    Append(second, side == '1' ? "BUY" : side == '2' ? "SELL" : side == '3' ? "BUY/SELL" : "");
    AppendChar(second, ' ');
    return second;
}

void COTHostHelperFOImpl::WriteTradeCancelLines(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                                const char* text, bool onLine2, bool auction) {
    if (m.data == nullptr || m.length < sizeof(TRADE_MOD_REQUEST) || record == nullptr || line == nullptr) return;
    auction ? FillAuctionRequestMessageRecord(m, record) : FillTradeRequestMessageRecord(m, record);
    Append(line, "Trade CXL :");
    char* second = FormatTradeRequestLine(m, record, line, auction);
    char* target = onLine2 ? second : line;
    Append(target, text);
    Append(target, "\t");
}

void COTHostHelperFOImpl::FormatTradeLine(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeCancelLines(m, record, line, "Trade Cancelled", false);
}
void COTHostHelperFOImpl::FormatTradeLine2(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeCancelLines(m, record, line, "Trade Cancellation requested", false);
}
void COTHostHelperFOImpl::FormatTradeLine3(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeCancelLines(m, record, line, "Trade Cancellation requested", true);
}

namespace {

// The list's current line: a move goes 151 bytes on and starts with two
// tabs (after what the line holds already); the fourth line is the last.
struct ListLine {
    MSG_AREA_RECORD* record;
    char* line;
    int count = 0;
    void MoveWhenFull() {
        if (count != 2) return;
        count = 0;
        char* next = line + kLineSlot;
        if (next >= record->lines[0] + sizeof record->lines) return;
        line = next;
        Append(line, "\t\t");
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

}  // namespace

void COTHostHelperFOImpl::WriteTradeModList(HostMessage m, MSG_AREA_RECORD* record, char* line, bool onLine2,
                                            bool auction) {
    if (m.data == nullptr || m.length < sizeof(TRADE_MOD_REQUEST) || record == nullptr || line == nullptr) return;
    const auto& q = *reinterpret_cast<const TRADE_MOD_REQUEST*>(m.data);
    auction ? FillAuctionRequestMessageRecord(m, record) : FillTradeRequestMessageRecord(m, record);
    const int32_t tradeNumber = GetBe32(q.trade_number);
    uint8_t marks = 0;
    GetTradeModMarks(tradeNumber, &marks);
    Append(line, "Trade MOD : ");
    char* second = FormatTradeRequestLine(m, record, line, auction);
    ListLine list{record, onLine2 ? second : line};
    Append(list.line, "Modification of ");
    const int32_t newQuantity = GetBe32(q.new_quantity);
    if (newQuantity != GetBe32(q.trade_quantity)) {
        Append(list.line, "Trade Qty to " + std::to_string(newQuantity) + "  ");
        ++list.count;
    }
    if (marks & 0x03) {
        Append(list.line, "Acc No to " + BothSides(marks & 0x01, marks & 0x02, FieldString(q.buy_account, 10),
                                                   FieldString(q.sell_account, 10), " %s / %s ", "%s / - ",
                                                   "- / %s ") + "  ");
        ++list.count;
    }
    if (marks & 0x0C) {
        list.MoveWhenFull();
        Append(list.line, "Participant to " + BothSides(marks & 0x04, marks & 0x08, FieldString(q.buy_participant, 12),
                                                        FieldString(q.sell_participant, 12), " %s / %s ",
                                                        " %s / - ", " - / %s ") + "  ");
        ++list.count;
    }
    if (marks & 0x30) {
        list.MoveWhenFull();
        Append(list.line, "Position Flag to " + BothSides(marks & 0x10, marks & 0x20, Char(q.buy_open_close[0]),
                                                          Char(q.sell_open_close[0]), " %s/%s ", " %s/- ",
                                                          " -/%s ") + "  ");
        ++list.count;
    }
    if (marks & 0xC0) {
        list.MoveWhenFull();
        Append(list.line, "Cover/Uncover Flag to " + BothSides(marks & 0x40, marks & 0x80, Char(q.buy_cover[0]),
                                                               Char(q.sell_cover[0]), " %s/%s ", " %s/- ", "-/%s") +
                              "  ");
    }
    Append(list.line, "REQUESTED \t");
    RemoveTradeModMarks(tradeNumber);
}

void COTHostHelperFOImpl::WriteTradeModShortList(HostMessage m, MSG_AREA_RECORD* record, char* line, bool auction) {
    if (m.data == nullptr || m.length < sizeof(TRADE_MOD_REQUEST) || record == nullptr || line == nullptr) return;
    const auto& q = *reinterpret_cast<const TRADE_MOD_REQUEST*>(m.data);
    auction ? FillAuctionRequestMessageRecord(m, record) : FillTradeRequestMessageRecord(m, record);
    const int32_t tradeNumber = GetBe32(q.trade_number);
    uint8_t marks = 0;
    GetTradeModMarks(tradeNumber, &marks);
    Append(line, "Trade MOD : ");
    FormatTradeRequestLine(m, record, line, auction);
    ListLine list{record, line};
    AppendChar(list.line, ' ');
    const int32_t newQuantity = GetBe32(q.new_quantity);
    if (newQuantity != GetBe32(q.trade_quantity)) {
        Append(list.line, "Trade qty modified to " + std::to_string(newQuantity) + " ");
        ++list.count;
    }
    auto pair = [&](uint8_t buyMark, uint8_t sellMark, const std::string& b, const std::string& s) {
        std::string text = (marks & buyMark) ? b : "";
        text += "/";
        if (marks & sellMark) text += s;
        return text;
    };
    if (marks & 0x03) {
        Append(list.line, "Acc No to " +
                              pair(0x01, 0x02, FieldString(q.buy_account, 10), FieldString(q.sell_account, 10) + " ") +
                              "  ");
        ++list.count;
    }
    if (marks & 0x0C) {
        list.MoveWhenFull();
        Append(list.line, "Participant to " +
                              pair(0x04, 0x08, " " + FieldString(q.buy_participant, 12),
                                   FieldString(q.sell_participant, 12)) +
                              "  ");
        ++list.count;
    }
    if (marks & 0x30) {
        list.MoveWhenFull();
        Append(list.line, "Position Flag to " + pair(0x10, 0x20, Char(q.buy_open_close[0]), Char(q.sell_open_close[0])));
    }
    if (marks & 0xC0) {
        list.MoveWhenFull();
        Append(list.line, "Covered/Uncovered Flag to  " + pair(0x40, 0x80, Char(q.buy_cover[0]), Char(q.sell_cover[0])));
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
void COTHostHelperFOImpl::FormatTradeModText3(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeModList(m, record, line, true);
}
