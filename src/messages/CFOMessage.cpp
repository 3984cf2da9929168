// The derivatives formatter: construction, its dispatch rows, storing a
// record, and the order and trade confirmations it hands to the order and
// trade host helper.
#include "messages/CFOMessage.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "localdb/CKorvexDB.h"
#include "messages/COTHostHelperFO.h"
#include "printing/CPrintThrdHndlr.h"
#include "messages/MessageGlobals.h"
#include "messages/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

using namespace msgarea;

namespace {

// The book number that marks an auction order, a 16-bit field at offset 116. The trade handlers
// test a character instead: '7' at 166, or '4' at 84 in trade modification and cancellation
// messages.
constexpr int16_t kAuctionBook = 7;

// A copy of the first n bytes of a message, queued as a slip after the
// helper has run.
std::vector<uint8_t> Copy(HostMessage m, size_t n) { return std::vector<uint8_t>(m.data, m.data + n); }

}  // namespace

// Ties each transaction code to the handler that formats it. A row names the class that owns the
// handler, so codes that need nothing special here go to the CMessage handlers. Several codes may
// share one handler, which then reads the code from the header again to choose its helper call.
CFOMessage::CFOMessage(CAppSession& session, CKorvexDB& db, COnLineFilter* const filters[2])
    : CMessage(session, db) {
    m_MarketIndex = 1;
    // Without a filter array both entries are null.
    m_OnlineFilters[0] = filters ? filters[0] : nullptr;
    m_OnlineFilters[1] = filters ? filters[1] : nullptr;
    // The helper may be null, so each handler tests it before use.
    m_HostHelpers[1] = GetOTHostHelper();

    AddRow(TC_MARKET_POST_CLOSE, &Run<CMessage, &CMessage::OnMarketStatus>);
    AddRow(TC_POST_CLOSE_ORDERS, &Run<CMessage, &CMessage::OnMarketStatus>);
    AddRow(TC_DEALER_LIMIT_MSG, &Run<CFOMessage, &CFOMessage::OnDealerLimitMsg>);
    for (int16_t c : {TC_EXPL_ENTRY_REPLY, TC_EXPL_ENTRY_CONF, TC_EXPL_MODIFY_REPLY, TC_EXPL_MODIFY_CONF,
                      TC_EXPL_CANCEL_REPLY, TC_EXPL_CANCEL_CONF}) AddRow(c, &Run<CFOMessage, &CFOMessage::OnExPlMsg>);
    for (int16_t c : {TC_GIVEUP_REPLY, TC_GIVEUP_REPLY_2, TC_GIVEUP_REPLY_3, TC_GIVEUP_REPLY_4})
        AddRow(c, &Run<CFOMessage, &CFOMessage::OnGiveUpReply>);
    for (int16_t c : {TC_GIVEUP_APPROVE, TC_GIVEUP_REJECT}) AddRow(c, &Run<CFOMessage, &CFOMessage::OnGiveUpMsg4501>);
    for (int16_t c : {TC_GIVEUP_TRADE, TC_GIVEUP_TRADE_APPROVED, TC_GIVEUP_TRADE_REJECTED})
        AddRow(c, &Run<CFOMessage, &CFOMessage::OnGiveUpMsg4508>);
    AddRow(TC_COLLATERAL_MSG, &Run<CFOMessage, &CFOMessage::OnCollateralMsg>);
    AddRow(TC_USER_LIMIT_MSG, &Run<CMessage, &CMessage::OnUserLimitMsg>);
    for (int16_t c : {TC_GIVEUP_FLAG, TC_GIVEUP_FLAG_2}) AddRow(c, &Run<CFOMessage, &CFOMessage::OnGiveUpMsg4511>);
    // All of these share one handler. Codes it does not name in its switch still reach the helper,
    // without the text maps and without a slip.
    for (int16_t c : {TC_SPREAD_CONFIRMED,
                      TC_TWO_LEG_CONFIRMED,
                      TC_THREE_LEG_CONFIRMED,
                      TC_SPREAD_REJECTED,
                      TC_TWO_LEG_REJECTED,
                      TC_THREE_LEG_REJECTED,
                      TC_SPREAD_REQUEST_REJECTED,
                      TC_TWO_LEG_REQUEST_REJECTED,
                      TC_THREE_LEG_REQUEST_REJECTED,
                      TC_SPREAD_MODIFIED,
                      TC_TWO_LEG_LEG2_ONLY,
                      TC_THREE_LEG_LEG2_ONLY,
                      TC_SPREAD_ERROR,
                      TC_TWO_LEG_ERROR,
                      TC_THREE_LEG_ERROR,
                      TC_SPREAD_MODIFY_REQUESTED,
                      TC_SPREAD_SYSTEM_CANCELLED,
                      TC_SPREAD_CANCELLED,
                      TC_TWO_LEG_CANCELLED,
                      TC_THREE_LEG_CANCELLED})
        AddRow(c, &Run<CFOMessage, &CFOMessage::OnOrderMsg2101>);
    AddRow(TC_GENERAL_MESSAGE_2, &Run<CMessage, &CMessage::OnGeneralMessage>);
    AddRow(TC_SPREAD_ENTRY_REPLY, &Run<CFOMessage, &CFOMessage::OnOrderMsg2101>);
    for (int16_t c : {TC_USER_UNLOCKED, TC_USER_UNLOCKED_2, TC_USER_UNLOCKED_3})
        AddRow(c, &Run<CFOMessage, &CFOMessage::OnUserUnlockMsg>);
    AddRow(TC_DEALER_SPREAD_LIMIT_MSG, &Run<CFOMessage, &CFOMessage::OnDealerSpreadLimitMsg>);

    BuildErrorTextMap();
    BuildEnumTextMap();
}

// The handlers read fixed offsets without testing the length themselves, so the length given here
// has to cover the farthest field that a code's handler reads.
size_t CFOMessage::RequiredLength(int16_t code) const { return MessageLengthOf(code); }

// Completes the record with its time and sequence number and writes it to the local database. A
// given sequence has its low half first. With a null sequence the record gets the number after the
// last one stored.
void CFOMessage::StoreRecord(int32_t exchangeTime, const uint32_t* sequence, MSG_AREA_RECORD* record) {
    record->message_time = exchangeTime;
    if (sequence) {
        record->host_sequence_low = sequence[0];
        record->host_sequence_high = sequence[1];
    } else {
        uint32_t last[2] = {0, 0};
        if (m_Db.GetLastMsgSeqNo(last, 1) == 0) {
            // The halves are joined before adding, so that the carry crosses over: low 0xFFFFFFFF
            // with high 2 becomes low 0 with high 3. The cast comes before the shift because a
            // 32-bit value cannot be shifted by 32.
            const uint64_t next = ((uint64_t(last[1]) << 32) | last[0]) + 1;
            record->host_sequence_low = uint32_t(next);
            record->host_sequence_high = uint32_t(next >> 32);
        } else {
            // When the last number cannot be read, both halves are set to all ones and the record
            // is still stored.
            record->host_sequence_low = record->host_sequence_high = 0xFFFFFFFFu;
        }
    }
    // For all markets, one copy goes to each market that is logged on, and none if neither is.
    // Otherwise the record goes to this formatter's own market without a logon test.
    if (IsStoreForAllMarkets()) {
        for (int market = 0; market < 2; ++market)
            if (m_Session.GetMarketSession(market).m_LoggedOn.load() == 1) m_Db.AddMessage(*record, int16_t(market));
    } else {
        m_Db.AddMessage(*record, int16_t(m_MarketIndex));
    }
}

// ---- Line heads ---------------------------------------------------------------

char CFOMessage::MachineDigit(HostMessage m, int offset) const { return char('0' + m.data[offset] % 10); }

// During a download the indicator is the machine digit; at other times it is the byte at 30 as the
// host sent it.
char CFOMessage::DownloadIndicator(HostMessage m) const {
    return m_DownloadFlag.load() ? MachineDigit(m) : char(m.data[30]);
}

// Appends the time, two blanks, the machine text, the indicator and two blanks. The line must
// already be a terminated string, and what follows is appended after it.
void CFOMessage::WriteLineHead(HostMessage m, char* line, char indicator) const {
    char time[16] = {};
    CUtility::ExchTimeToTimeText(HeaderTime(m), time);
    Append(line, time);
    Append(line, "  ");
    Append(line, platform::StringText(kTextMachineHead));
    AppendChar(line, indicator);
    Append(line, "  ");
}

// Looks up the number of price decimals for the 10-character field at the offset. The offset
// depends on the message layout: 64 in order messages, 142 in trades and 50 in trade modifications
// and cancellations.
int CFOMessage::InstrumentValue(HostMessage m, size_t offset) const {
    return m_Session.GetUtility().GetPriceDecimals(FieldString(m.data + offset, 10));
}

// The common start of the handlers that leave the rest of the line to the helper. The head and the
// flags are set before the helper is looked at, so a null result still leaves a line with its
// head. The helper learns the instrument's decimals here, before the caller asks it to format a
// price.
COTHostHelperFO* CFOMessage::BeginHelperLine(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags,
                                             size_t instrumentOffset) {
    WriteLineHead(m, r->lines[0], MachineDigit(m));
    *flags = 7;
    COTHostHelperFO* helper = m_HostHelpers[1];
    if (helper) helper->SetInstrumentType(InstrumentValue(m, instrumentOffset));
    return helper;
}

// ---- Order confirmations --------------------------------------------------------

void CFOMessage::OnOrderMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64);
    r->line_count = 2;
    // Read, not turned in place: the helper reads the record as the host sent it.
    const bool auction = m.Be16(116) == kAuctionBook;
    // Without a helper the handler ends here, with two lines counted and no slip queued.
    if (!h) return;
    char* line = r->lines[0];
    const CTextMap& e = m_ErrorTexts;
    const CTextMap& n = m_EnumTexts;
    bool slip = false;
    // Taken before the switch, so the slip shows the message as it was before any helper call
    // worked on it.
    const std::vector<uint8_t> copy = Copy(m, kOrderSlipLength);
    switch (msgarea::HeaderCode(m)) {
    case TC_ORDER_ENTRY_RL_REPLY: if (!auction) h->OnOrderEntryConfirm(m, r, line); break;
    case TC_ORDER_ENTRY_AU_REPLY: if (auction) h->OnAuctionOrderMsg2005(m, r, line); break;
    case TC_ORDER_ENTRY_OL_REPLY: if (!auction) h->OnOrderMsg2011(m, r, line); break;
    case TC_ORDER_ENTRY_ST_REPLY: if (!auction) h->OnOrderMsg2021(m, r, line); break;
    case TC_ORDER_MODIFY_REPLY: if (!auction) h->OnOrderModConfirm(m, r, line); break;
    case TC_ORDER_MODIFY_REJECTED: if (!auction) { h->OnOrderMsg2042(m, r, e, n, line); slip = true; } break;
    case TC_AUCTION_ORDER_MODIFIED: if (auction) h->OnAuctionOrderMsg2044(m, r, line); break;
    case TC_ORDER_CANCEL_REPLY:
        auction ? h->OnAuctionOrderMsg2071(m, r, line) : h->OnOrderCxlConfirm(m, r, line); break;
    case TC_ORDER_CANCEL_REJECTED:
        auction ? h->OnAuctionOrderMsg2072(m, r, e, n, line) : h->OnOrderMsg2072(m, r, e, n, line);
        slip = true;
        break;
    case TC_ORDER_CONFIRMED:
        auction ? h->OnAuctionOrderMsg2073(m, r, line) : h->OnOrderMsg2073(m, r, line); slip = true; break;
    case TC_ORDER_MODIFY_CONFIRMED: if (!auction) { h->OnOrderMsg2074(m, r, line); slip = true; } break;
    case TC_ORDER_CANCEL_CONFIRMED:
        auction ? h->OnAuctionOrderMsg2075(m, r, e, n, line) : h->OnOrderMsg2075(m, r, e, n, line);
        slip = true;
        break;
    case TC_AUCTION_ORDER_MSG_2077: if (auction) h->OnAuctionOrderMsg2077(m, r, line); break;
    case TC_ORDER_ENTRY_SL_REPLY: if (!auction) h->OnOrderMsg2081(m, r, line); break;
    case TC_ORDER_ERROR: auction ? h->OnAuctionOrderMsg2231(m, r, line, e, n) : h->OnOrderMsg2231(m, r, line, e, n);
        slip = true;
        break;
    case TC_ORDER_SYSTEM_CANCELLED:
        auction ? h->OnAuctionOrderMsg9002(m, r, line) : h->OnOrderMsg9002(m, r, line); slip = true; break;
    default: break;  // the line head alone
    }
    if (slip)
        CPrintThrdHndlr::QueueOnlineSlip2027(copy.data(), 1);
}

// Sorts the spread, two-leg and three-leg codes by two questions: whether the helper needs the
// error and enumeration texts, and whether a slip is queued. A spread confirmation only has a
// slip, a spread error only needs the texts, and a spread rejection has both.
void CFOMessage::OnOrderMsg2101(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64);
    const int16_t code = msgarea::HeaderCode(m);
    bool tables = false, slip = false;
    switch (code) {
    case TC_SPREAD_CONFIRMED: case TC_TWO_LEG_CONFIRMED: case TC_THREE_LEG_CONFIRMED: case TC_SPREAD_CANCELLED:
    case TC_TWO_LEG_CANCELLED: case TC_THREE_LEG_CANCELLED: case TC_SPREAD_MODIFIED: case TC_SPREAD_SYSTEM_CANCELLED:
        slip = true; break;
    case TC_SPREAD_ERROR: case TC_TWO_LEG_REQUEST_REJECTED: case TC_THREE_LEG_REQUEST_REJECTED: tables = true; break;
    case TC_SPREAD_REQUEST_REJECTED: case TC_SPREAD_REJECTED: case TC_TWO_LEG_REJECTED: case TC_THREE_LEG_REJECTED:
        tables = slip = true; break;
    default: break;
    }
    // Copied only when a slip will be queued; otherwise the vector stays empty and is not read.
    const std::vector<uint8_t> copy = slip ? Copy(m, kSpreadSlipLength) : std::vector<uint8_t>();
    if (h) {
        if (tables)
            h->OnOrderConfirmUnsolicited(code, m, r, r->lines[0], m_ErrorTexts, m_EnumTexts);
        else
            h->OnOrderConfirmUnsolicited(code, m, r, r->lines[0]);
    }
    // Does not depend on the helper: the slip is queued even when there is none to format the
    // line.
    if (slip)
        CPrintThrdHndlr::QueueOnlineSlip2030(copy.data(), 1);
}

void CFOMessage::OnMsg2009(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    if (COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64)) h->OnOrderMsg2009(m, r, r->lines[0]);
}

// Three codes share this handler, each with its own helper call. Another code, or no helper,
// leaves the line head alone.
void CFOMessage::OnMsg2008(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64);
    if (!h) return;
    switch (msgarea::HeaderCode(m)) {
    case TC_NT_ORDER_TO_REGULAR_LOT: h->OnOrderMsg2008(m, r, r->lines[0]); break;
    case TC_NT_REQUEST_REJECTED: h->OnOrderMsg2076(m, r, r->lines[0]); break;
    case TC_NT_REQUEST_APPROVED: h->OnOrderMsg2172(m, r, r->lines[0]); break;
    default: break;
    }
}

void CFOMessage::OnRejectMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64);
    // Set before the helper is tested, so the record counts two lines even if only the head is
    // written.
    r->line_count = 2;
    if (!h) return;
    switch (msgarea::HeaderCode(m)) {
    case TC_REJECT_LINE_1: h->FormatRejectLine(m, m_EnumTexts, r, r->lines[0]); break;
    case TC_REJECT_LINE_2: h->FormatRejectLine2(m, m_EnumTexts, r, r->lines[0]); break;
    case TC_REJECT_LINE_3: h->FormatRejectLine3(m, m_EnumTexts, r, r->lines[0]); break;
    default: break;
    }
}

void CFOMessage::OnMassCancelReply(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    if (COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64)) h->OnMassCancelReply(m, r, r->lines[0]);
}

// ---- Trades -----------------------------------------------------------------------

void CFOMessage::OnTradeMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 142);
    // The book is a character in this layout, so it is compared with '7' and not with the number
    // 7.
    const bool auction = m.data[166] == '7';
    const std::vector<uint8_t> copy = Copy(m, kTradeSlipLength);
    char* line = r->lines[0];
    if (h) {
        const CTextMap& e = m_ErrorTexts;
        switch (msgarea::HeaderCode(m)) {
        case TC_TRADE_CANCELLED:
            auction ? h->OnAuctionTradeMsg2282(m, r, line, e) : h->OnTradeMsg2282(m, r, line, e); break;
        case TC_TRADE_CANCEL_REJECTED:
            auction ? h->OnAuctionTradeMsg2286(m, r, line, e) : h->OnTradeMsg2286(m, r, line, e); break;
        case TC_TRADE_MODIFIED:
            auction ? h->OnAuctionTradeMsg2287(m, r, line, e) : h->OnTradeMsg2287(m, r, line, e); break;
        case TC_TRADE_MODIFY_REJECTED:
            auction ? h->OnAuctionTradeMsg2288(m, r, line, e) : h->OnTradeMsg2288(m, r, line, e); break;
        default: break;
        }
    }
    // The auction book prints no trade slip.
    if (!auction)
        CPrintThrdHndlr::QueueOnlineSlip2029(copy.data(), 1);
}

// Writes no line head itself and so does not start with BeginHelperLine; the line is left to the
// helper.
void CFOMessage::OnTradeMsg2222(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    *flags = 7;
    const std::vector<uint8_t> copy = Copy(m, kTradeSlipLength);
    COTHostHelperFO* h = m_HostHelpers[1];
    if (h) {
        h->SetInstrumentType(InstrumentValue(m, 142));
        if (m.data[166] == '7')
            h->StoreAuctionTrade(m, r, r->lines[0]);
        else if (h->StoreTrade(m, r, r->lines[0]) == 0)
            *flags = 0;
    }
    CPrintThrdHndlr::QueueOnlineSlip2029(copy.data(), 1);
}

// Each code has one call per book. The numbers at the ends of the helper's names do not run in
// parallel: a cancel reply takes FormatAuctionTradeLine for the auction book but FormatTradeLine3
// for the others. Go by the code, not by the number, when changing a row.
void CFOMessage::OnTradeModCxlMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 50);
    if (!h) return;
    const bool auction = m.data[84] == '4';
    char* line = r->lines[0];
    switch (msgarea::HeaderCode(m)) {
    case TC_TRADE_CANCEL_REPLY:
        auction ? h->FormatAuctionTradeLine(m, r, line) : h->FormatTradeLine3(m, r, line); break;
    case TC_TRADE_CANCEL_REQUESTED:
        auction ? h->FormatAuctionTradeLine2(m, r, line) : h->FormatTradeLine2(m, r, line); break;
    case TC_TRADE_MODIFY_REPLY:
        auction ? h->FormatAuctionTradeModText(m, r, line) : h->FormatTradeModText3(m, r, line); break;
    case TC_TRADE_MODIFY_REQUESTED:
        auction ? h->FormatAuctionTradeModText2(m, r, line) : h->FormatTradeModText(m, r, line); break;
    case TC_TRADE_CANCEL_DONE: auction ? h->FormatAuctionTradeLine3(m, r, line) : h->FormatTradeLine(m, r, line); break;
    case TC_TRADE_MODIFY_DONE:
        auction ? h->FormatAuctionTradeModText3(m, r, line) : h->FormatTradeModText2(m, r, line); break;
    default: break;
    }
}

// ---- Triggered orders and the order record update ---------------------------------

void CFOMessage::OnTriggerMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    uint8_t* d = m.data;
    CopyTrimmed(r->symbol, sizeof r->symbol, d + 142, 10);
    std::memset(r->series, 0, sizeof r->series);
    CopyTrimmed(r->instrument_name, sizeof r->instrument_name, d + 136, 6);
    r->expiry_date = Reverse32(d + 152);
    r->price = Reverse32(d + 156);
    CopyTrimmed(r->option_type, sizeof r->option_type, d + 160, 2);
    CopyTrimmed(r->member_id, sizeof r->member_id, d + 48, 5);
    // Four bytes, so that the terminating zero is copied too.
    std::memcpy(r->category, "ORD", 4);
    r->line_count = 1;
    r->message_time = HeaderTime(m);
    *flags = 7;

    if (COTHostHelperFO* h = m_HostHelpers[1]) {
        h->SetInstrumentType(InstrumentValue(m, 64));
        h->OnStopNotification(m);
    }
    char* line = r->lines[0];
    WriteLineHead(m, line, MachineDigit(m));
    Append(line, platform::StringText(kTextTriggeredOrder));
    AppendChar(line, ' ');
    std::string number;
    m_Session.GetUtility().AppendDouble(number, d + 40);
    Append(line, number);
    AppendChar(line, ' ');
    // The line's own decimals, taken from the contract's symbol at 142; they set the format of the
    // strike below.
    m_InstrumentValue = InstrumentValue(m, 142);
    char contract[24] = {};
    // One byte longer than the 16 copied, so the text is terminated even when the field is full.
    // The copy spans the 6-byte instrument name and the 10-byte symbol after it.
    char name[17] = {};
    std::memcpy(name, d + 136, 16);
    CUtility::SplitSymbolSeries(name, contract);
    Append(line, contract);
    AppendChar(line, ' ');
    char date[16] = {}, time[16] = {};
    CUtility::ExchTimeToDateTimeText(r->expiry_date, date, time);
    Append(line, date);
    Append(line, "  ");
    // A value of -1 means there is no price to show, and the line goes on without one. Otherwise
    // the host's units are divided by 10,000,000: 832500000 becomes 83.25.
    if (r->price != -1) {
        char price[64];
        std::snprintf(price, sizeof price, BuildFloatFormat(-1, m_InstrumentValue, 1).c_str(), r->price / 10000000.0);
        Append(line, price);
        AppendChar(line, ' ');
    }
    // "XX" is the mark for no option type, so it is left out of the line.
    if (std::strcmp(r->option_type, "XX") != 0) {
        Append(line, r->option_type);
        AppendChar(line, ' ');
    }
    // 1 is a buy and 2 a sell. Another value adds no word, but the blank below is still written.
    const int16_t side = Reverse16(d + 68);
    if (side == 1) Append(line, platform::StringText(kTextTriggeredBuy));
    if (side == 2) Append(line, platform::StringText(kTextTriggeredSell));
    AppendChar(line, ' ');
    // Bit 0x10 of the byte at 90 decides which of the two trigger texts ends the line.
    Append(line, platform::StringText((d[90] & 0x10) ? kTextMitTriggered : kTextStopLossTriggered));
    AppendChar(line, '\t');
}

// Raises the session's flag and then stores the message. The record and the flags are not touched,
// so this handler formats no line.
void CFOMessage::OnMsg2012(HostMessage m, MSG_AREA_RECORD*, uint16_t*) {
    m_Session.m_Msg2012Flag.store(1);
    StoreMsg2012(m);
}
