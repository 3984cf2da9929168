// The derivatives formatter: construction, its dispatch rows, storing a
// record, and the order and trade confirmations it hands to the order and
// trade host helper.
#include "messages/CFOMessage.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "messages/COTHostHelperFO.h"
#include "messages/CPrintThrdHndlr.h"
#include "messages/MessageGlobals.h"
#include "messages/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

using namespace msgarea;

namespace {

constexpr int16_t kAuctionBook = 7;

// A copy of the first n bytes of a message, queued as a slip after the
// helper has run.
std::vector<uint8_t> Copy(HostMessage m, size_t n) { return std::vector<uint8_t>(m.data, m.data + n); }

}  // namespace

CFOMessage::CFOMessage(CAppSession& session, CKorvexDB& db, COnLineFilter* const filters[2])
    : CMessage(session, db) {
    m_MarketIndex = 1;
    m_OnlineFilters[0] = filters ? filters[0] : nullptr;
    m_OnlineFilters[1] = filters ? filters[1] : nullptr;
    m_HostHelpers[1] = GetOTHostHelper();

    AddRow(6522, &Run<CMessage, &CMessage::OnMarketStatus>);
    AddRow(6585, &Run<CMessage, &CMessage::OnMarketStatus>);
    AddRow(5733, &Run<CFOMessage, &CFOMessage::OnDealerLimitMsg>);
    for (int16_t c : {4001, 4002, 4006, 4007, 4009, 4010}) AddRow(c, &Run<CFOMessage, &CFOMessage::OnExPlMsg>);
    for (int16_t c : {4502, 4505, 4506, 4507}) AddRow(c, &Run<CFOMessage, &CFOMessage::OnGiveUpReply>);
    for (int16_t c : {4501, 4504}) AddRow(c, &Run<CFOMessage, &CFOMessage::OnGiveUpMsg4501>);
    for (int16_t c : {4508, 4509, 4510}) AddRow(c, &Run<CFOMessage, &CFOMessage::OnGiveUpMsg4508>);
    AddRow(5719, &Run<CFOMessage, &CFOMessage::OnCollateralMsg>);
    AddRow(5731, &Run<CMessage, &CMessage::OnUserLimitMsg>);
    for (int16_t c : {4511, 4512}) AddRow(c, &Run<CFOMessage, &CFOMessage::OnGiveUpMsg4511>);
    for (int16_t c : {2124, 2125, 2126, 2154, 2155, 2156, 2133, 2134, 2135, 2136, 2137, 2138, 2127, 2128, 2129,
                      2119, 9004, 2130, 2131, 2132})
        AddRow(c, &Run<CFOMessage, &CFOMessage::OnOrderMsg2101>);
    AddRow(6502, &Run<CMessage, &CMessage::OnGeneralMessage>);
    AddRow(2101, &Run<CFOMessage, &CFOMessage::OnOrderMsg2101>);
    for (int16_t c : {5428, 5483, 5484}) AddRow(c, &Run<CFOMessage, &CFOMessage::OnUserUnlockMsg>);
    AddRow(5772, &Run<CFOMessage, &CFOMessage::OnDealerSpreadLimitMsg>);

    BuildErrorTextMap();
    BuildEnumTextMap();
}

size_t CFOMessage::RequiredLength(int16_t code) const {
    switch (code) {
    case 2282: case 2286: case 2287: case 2288: case 2222: case 4508: case 4509: case 4510: return kTradeSlipLength;
    case 2101: case 2119: case 2124: case 2125: case 2126: case 2127: case 2128: case 2129: case 2130: case 2131:
    case 2132: case 2133: case 2134: case 2135: case 2136: case 2137: case 2138: case 2154: case 2155: case 2156:
    case 9004: return kSpreadSlipLength;
    case 5441: case 5442: case 5446: case 5447: case 5561: case 5566: return 85;
    case 2008: case 2009: case 2061: case 2076: case 2170: case 2171: case 2172: case 2173: return 74;
    case 2212: return 162;
    case 2012: return 144;
    case 6511: case 6521: case 6522: case 6531: case 6571: case 6585: case 6501: case 6502: return 80;
    case 6581: return 82;
    case 9010: case 9011: return 64;
    case 6013: case 2301: case 2311: case 2321: return 60;
    case 7322: return 42;
    case 5717: return 120;
    case 5731: return 192;
    case 5733: case 5772: return 66;
    case 4001: case 4002: case 4006: case 4007: case 4009: case 4010: return kExPlSlipLength;
    case 4502: case 4505: case 4506: case 4507: return 122;
    case 4501: case 4504: return 70;
    case 4511: case 4512: return 290;
    case 5295: return 50;
    case 5294: case 29024: case 5428: case 5483: case 5484: return 44;
    default: break;
    }
    // The order confirmations of OnOrderMsg carry the 316-byte order record;
    // the code's first row is the one that handles it.
    const int first = FirstRowOf(code);
    if (first >= 0 && m_Handlers[first].op == &Run<CMessage, &CMessage::OnOrderMsg>) return kOrderSlipLength;
    return 40;
}

void CFOMessage::StoreRecord(int32_t exchangeTime, const uint32_t* sequence, MSG_AREA_RECORD* record) {
    record->message_time = exchangeTime;
    if (sequence) {
        record->host_sequence_low = sequence[0];
        record->host_sequence_high = sequence[1];
    } else {
        uint32_t last[2] = {0, 0};
        if (m_Db.GetLastMsgSeqNo(last, 1) == 0) {
            const uint64_t next = ((uint64_t(last[1]) << 32) | last[0]) + 1;
            record->host_sequence_low = uint32_t(next);
            record->host_sequence_high = uint32_t(next >> 32);
        } else {
            record->host_sequence_low = record->host_sequence_high = 0xFFFFFFFFu;
        }
    }
    if (IsStoreForAllMarkets()) {
        for (int market = 0; market < 2; ++market)
            if (m_Session.GetMarketSession(market).m_LoggedOn.load() == 1) m_Db.AddMessage(*record, int16_t(market));
    } else {
        m_Db.AddMessage(*record, int16_t(m_MarketIndex));
    }
}

// ---- Line heads ---------------------------------------------------------------

char CFOMessage::MachineDigit(HostMessage m, int offset) const { return char('0' + m.data[offset] % 10); }

char CFOMessage::DownloadIndicator(HostMessage m) const {
    return m_DownloadFlag.load() ? MachineDigit(m) : char(m.data[30]);
}

void CFOMessage::WriteLineHead(HostMessage m, char* line, char indicator) const {
    char time[16] = {};
    CUtility::ExchTimeToTimeText(HeaderTime(m), time);
    Append(line, time);
    Append(line, "  ");
    Append(line, platform::StringText(kTextMachineHead));
    AppendChar(line, indicator);
    Append(line, "  ");
}

int CFOMessage::InstrumentValue(HostMessage m, size_t offset) const {
    return m_Session.GetUtility().GetPriceDecimals(FieldString(m.data + offset, 10));
}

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
    if (!h) return;
    char* line = r->lines[0];
    const CTextMap& e = m_ErrorTexts;
    const CTextMap& n = m_EnumTexts;
    bool slip = false;
    const std::vector<uint8_t> copy = Copy(m, kOrderSlipLength);
    switch (msgarea::HeaderCode(m)) {
    case 2001: if (!auction) h->OnOrderEntryConfirm(m, r, line); break;
    case 2005: if (auction) h->OnAuctionOrderMsg2005(m, r, line); break;
    case 2011: if (!auction) h->OnOrderMsg2011(m, r, line); break;
    case 2021: if (!auction) h->OnOrderMsg2021(m, r, line); break;
    case 2041: if (!auction) h->OnOrderModConfirm(m, r, line); break;
    case 2042: if (!auction) { h->OnOrderMsg2042(m, r, e, n, line); slip = true; } break;
    case 2044: if (auction) h->OnAuctionOrderMsg2044(m, r, line); break;
    case 2071: auction ? h->OnAuctionOrderMsg2071(m, r, line) : h->OnOrderCxlConfirm(m, r, line); break;
    case 2072: auction ? h->OnAuctionOrderMsg2072(m, r, e, n, line) : h->OnOrderMsg2072(m, r, e, n, line);
        slip = true;
        break;
    case 2073: auction ? h->OnAuctionOrderMsg2073(m, r, line) : h->OnOrderMsg2073(m, r, line); slip = true; break;
    case 2074: if (!auction) { h->OnOrderMsg2074(m, r, line); slip = true; } break;
    case 2075: auction ? h->OnAuctionOrderMsg2075(m, r, e, n, line) : h->OnOrderMsg2075(m, r, e, n, line);
        slip = true;
        break;
    case 2077: if (auction) h->OnAuctionOrderMsg2077(m, r, line); break;
    case 2081: if (!auction) h->OnOrderMsg2081(m, r, line); break;
    case 2231: auction ? h->OnAuctionOrderMsg2231(m, r, line, e, n) : h->OnOrderMsg2231(m, r, line, e, n);
        slip = true;
        break;
    case 9002: auction ? h->OnAuctionOrderMsg9002(m, r, line) : h->OnOrderMsg9002(m, r, line); slip = true; break;
    default: break;  // the line head alone
    }
    if (slip)
        if (CPrintThrdHndlr* p = GetPrintThrdHndlr()) p->QueueOnlineSlip2027(copy.data(), 1);
}

void CFOMessage::OnOrderMsg2101(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64);
    const int16_t code = msgarea::HeaderCode(m);
    bool tables = false, slip = false;
    switch (code) {
    case 2124: case 2125: case 2126: case 2130: case 2131: case 2132: case 2136: case 9004: slip = true; break;
    case 2127: case 2134: case 2135: tables = true; break;
    case 2133: case 2154: case 2155: case 2156: tables = slip = true; break;
    default: break;
    }
    const std::vector<uint8_t> copy = slip ? Copy(m, kSpreadSlipLength) : std::vector<uint8_t>();
    if (h) {
        if (tables)
            h->OnOrderConfirmUnsolicited(code, m, r, r->lines[0], m_ErrorTexts, m_EnumTexts);
        else
            h->OnOrderConfirmUnsolicited(code, m, r, r->lines[0]);
    }
    if (slip)
        if (CPrintThrdHndlr* p = GetPrintThrdHndlr()) p->QueueOnlineSlip2030(copy.data(), 1);
}

void CFOMessage::OnMsg2009(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    if (COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64)) h->OnOrderMsg2009(m, r, r->lines[0]);
}

void CFOMessage::OnMsg2008(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64);
    if (!h) return;
    switch (msgarea::HeaderCode(m)) {
    case 2008: h->OnOrderMsg2008(m, r, r->lines[0]); break;
    case 2076: h->OnOrderMsg2076(m, r, r->lines[0]); break;
    case 2172: h->OnOrderMsg2172(m, r, r->lines[0]); break;
    default: break;
    }
}

void CFOMessage::OnRejectMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64);
    r->line_count = 2;
    if (!h) return;
    switch (msgarea::HeaderCode(m)) {
    case 2170: h->FormatRejectLine(m, m_EnumTexts, r, r->lines[0]); break;
    case 2171: h->FormatRejectLine2(m, m_EnumTexts, r, r->lines[0]); break;
    case 2173: h->FormatRejectLine3(m, m_EnumTexts, r, r->lines[0]); break;
    default: break;
    }
}

void CFOMessage::OnMassCancelReply(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    if (COTHostHelperFO* h = BeginHelperLine(m, r, flags, 64)) h->OnMassCancelReply(m, r, r->lines[0]);
}

// ---- Trades -----------------------------------------------------------------------

void CFOMessage::OnTradeMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 142);
    const bool auction = m.data[166] == '7';
    const std::vector<uint8_t> copy = Copy(m, kTradeSlipLength);
    char* line = r->lines[0];
    if (h) {
        const CTextMap& e = m_ErrorTexts;
        switch (msgarea::HeaderCode(m)) {
        case 2282: auction ? h->OnAuctionTradeMsg2282(m, r, line, e) : h->OnTradeMsg2282(m, r, line, e); break;
        case 2286: auction ? h->OnAuctionTradeMsg2286(m, r, line, e) : h->OnTradeMsg2286(m, r, line, e); break;
        case 2287: auction ? h->OnAuctionTradeMsg2287(m, r, line, e) : h->OnTradeMsg2287(m, r, line, e); break;
        case 2288: auction ? h->OnAuctionTradeMsg2288(m, r, line, e) : h->OnTradeMsg2288(m, r, line, e); break;
        default: break;
        }
    }
    // The auction book prints no trade slip.
    if (!auction)
        if (CPrintThrdHndlr* p = GetPrintThrdHndlr()) p->QueueOnlineSlip2029(copy.data(), 1);
}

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
    if (CPrintThrdHndlr* p = GetPrintThrdHndlr()) p->QueueOnlineSlip2029(copy.data(), 1);
}

void CFOMessage::OnTradeModCxlMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 50);
    if (!h) return;
    const bool auction = m.data[84] == '4';
    char* line = r->lines[0];
    switch (msgarea::HeaderCode(m)) {
    case 5441: auction ? h->FormatAuctionTradeLine(m, r, line) : h->FormatTradeLine3(m, r, line); break;
    case 5442: auction ? h->FormatAuctionTradeLine2(m, r, line) : h->FormatTradeLine2(m, r, line); break;
    case 5446: auction ? h->FormatAuctionTradeModText(m, r, line) : h->FormatTradeModText3(m, r, line); break;
    case 5447: auction ? h->FormatAuctionTradeModText2(m, r, line) : h->FormatTradeModText(m, r, line); break;
    case 5561: auction ? h->FormatAuctionTradeLine3(m, r, line) : h->FormatTradeLine(m, r, line); break;
    case 5566: auction ? h->FormatAuctionTradeModText3(m, r, line) : h->FormatTradeModText2(m, r, line); break;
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
    m_InstrumentValue = InstrumentValue(m, 142);
    char contract[24] = {};
    char name[17] = {};
    std::memcpy(name, d + 136, 16);
    CUtility::SplitSymbolSeries(name, contract);
    Append(line, contract);
    AppendChar(line, ' ');
    char date[16] = {}, time[16] = {};
    CUtility::ExchTimeToDateTimeText(r->expiry_date, date, time);
    Append(line, date);
    Append(line, "  ");
    if (r->price != -1) {
        char price[64];
        std::snprintf(price, sizeof price, BuildFloatFormat(-1, m_InstrumentValue, 1).c_str(), r->price / 10000000.0);
        Append(line, price);
        AppendChar(line, ' ');
    }
    if (std::strcmp(r->option_type, "XX") != 0) {
        Append(line, r->option_type);
        AppendChar(line, ' ');
    }
    const int16_t side = Reverse16(d + 68);
    if (side == 1) Append(line, platform::StringText(kTextTriggeredBuy));
    if (side == 2) Append(line, platform::StringText(kTextTriggeredSell));
    AppendChar(line, ' ');
    Append(line, platform::StringText((d[90] & 0x10) ? kTextMitTriggered : kTextStopLossTriggered));
    AppendChar(line, '\t');
}

void CFOMessage::OnMsg2012(HostMessage m, MSG_AREA_RECORD*, uint16_t*) {
    m_Session.m_Msg2012Flag.store(1);
    StoreMsg2012(m);
}
