// Give-up and participant trade messages and the collateral limit: the
// give-up requests' and the collateral limit's lines (one each, no record),
// and the local give-up records and trade records the confirmations and the
// participant trades keep current.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "localdb/CKorvexDB.h"
#include "localdb/KeptRead.h"
#include "localdb/OrderQueryTypes.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

using msgarea::Append;
using platform::StringText;

namespace {

// A table text and a blank.
std::string Word(UINT id) { return std::string(StringText(id)) + " "; }

// The market number handed to the user database with the give-up and trade records.
constexpr int16_t kCd = 1;
// The order number is an eight-byte double at 42, so its last byte is at 49.
constexpr size_t kGiveUpRequestBytes = 50;  // through the order number at 42
constexpr size_t kCollateralBytes = sizeof(COLLATERAL_MESSAGE);  // through the limit at 58
constexpr size_t kGiveUpBytes = sizeof(GIVEUP_MESSAGE);
constexpr size_t kParticipantTradeBytes = 209;  // the trade layout through its character at 208
constexpr int16_t kAuctionBook = 7;

// Copies a blank-padded field into a terminated one. At most N - 1 characters fit, so a source as
// wide as the target loses its last character to the terminator. Blanks and zero bytes are cut
// from the end only; an all-blank field gives an empty text.
template <size_t N>
void TrimmedText(char (&to)[N], const uint8_t* from, size_t n) {
    std::memset(to, 0, N);
    if (n > N - 1) n = N - 1;
    while (n > 0 && (from[n - 1] == ' ' || from[n - 1] == '\0')) --n;
    std::memcpy(to, from, n);
}

// A participant trade's give-up status, 'P' unless the host gives one of the three
// a give-up list knows: any other byte would list a trade as neither pending nor done.
char GiveUpState(uint8_t byte) { return byte == 'A' || byte == 'R' ? static_cast<char>(byte) : 'P'; }

// Order and trade number together name one give-up. The flag is the same N for all callers, so a
// read and the rewrite that follows it address the same record.
GVUP_ORDER_TRADE_KEY GiveUpKey(double order, int32_t trade) {
    GVUP_ORDER_TRADE_KEY key{};
    key.order_number = order;
    key.trade_number = trade;
    key.flag = 'N';
    return key;
}

}  // namespace

// The caller chooses the time: requests and the collateral limit pass the header's, the
// confirmations and participant trades pass one from the message body. Only the last decimal digit
// of the byte at 37 is shown, so 12 prints as 2.
void COTHostHelperFOImpl::AppendMessagePrefix(HostMessage m, int32_t time, char* line) {
    char text[16] = {};
    CUtility::ExchTimeToTimeText(time, text);
    char buf[48];
    Append(line, (msgarea::BoundedText(buf, sizeof buf) << text << "  " << StringText(kTextMachine)
                  << static_cast<char>('0' + m.data[37] % 10) << "  ").Text());
}

// Serves both request outcomes; the header code tells them apart, and any code but 4501 counts as
// the rejection. The message names no contract, so the contract fields are cleared rather than
// left with what the record held before.
void COTHostHelperFOImpl::OnMsg4501(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < kGiveUpRequestBytes || record == nullptr) return;
    std::memset(record->instrument_name, 0, sizeof record->instrument_name);
    std::memset(record->symbol, 0, sizeof record->symbol);
    std::memset(record->option_type, 0, sizeof record->option_type);
    std::memset(record->member_id, 0, sizeof record->member_id);
    record->expiry_date = 0;
    record->price = 0;
    std::memcpy(record->category, msgarea::HeaderCode(m) == 4501 ? "GAR" : "GRR", 4);
    record->message_time = msgarea::HeaderTime(m);
    FormatMsg4501Line(m, line);
    record->line_count = 1;
}

// Reads up to offset 49, which the length check in OnMsg4501 covers; another caller must check
// that itself.
void COTHostHelperFOImpl::FormatMsg4501Line(HostMessage m, char* line) {
    AppendMessagePrefix(m, msgarea::HeaderTime(m), line);
    Append(line, Word(msgarea::HeaderCode(m) == 4501 ? kTextGiveUpApprove : kTextGiveUpReject));
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %.0f  \t", StringText(kTextRequestedAgainst), m.BeDouble(42));
    Append(line, buf);
}

void COTHostHelperFOImpl::OnCollateralMsg(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < kCollateralBytes || record == nullptr) return;
    // A message with an error code changes neither the record nor the line.
    if (msgarea::HeaderError(m) != 0) return;
    std::memcpy(record->category, "SPD", 4);
    record->message_time = msgarea::HeaderTime(m);
    record->line_count = 1;
    FormatCollateralLine(m, line);
}

void COTHostHelperFOImpl::FormatCollateralLine(HostMessage m, char* line) {
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    // Without a session the type is 0, which selects the broker's wording below.
    const int type = session != nullptr ? session->m_UserType : 0;
    AppendMessagePrefix(m, msgarea::HeaderTime(m), line);
    Append(line, Word(type >= 2 && type <= 4 ? kTextMemberLimit : kTextBrokerLimit));
    // The twelve characters are taken at full width, with their padding.
    Append(line, std::string(reinterpret_cast<const char*>(m.data + 45), 12) + " " + Word(kTextSetTo));
    const double limit = m.BeDouble(58);
    // A negative limit stands for no limit. Otherwise the amount is scaled down and printed with
    // two decimals, right-aligned in ten places.
    if (limit >= 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s  %10.2f %s", StringText(kTextRupees), limit / CUtility::kCdPriceScale,
                      StringText(kTextLakhs));
        Append(line, buf);
    } else {
        Append(line, StringText(kTextUnlimited));
    }
    Append(line, "\t");
}

// Turns a confirmation into a give-up record. On a null or short message it returns without
// writing to out, so a caller with an uninitialised record has to check the length first, as
// StoreGiveUpOutcome does. The offsets are those of the confirmation and differ from the
// participant trade's in BuildGiveUpRecord.
void COTHostHelperFOImpl::UnpackGiveUpRecord(HostMessage m, ldb_gvup_info* out) {
    if (out == nullptr || m.data == nullptr || m.length < kGiveUpBytes) return;
    const uint8_t* d = m.data;
    *out = ldb_gvup_info{};
    ldb_gvup_info& r = *out;
    r.order_number = m.BeDouble(42);
    r.trade_number = m.Be32(50);
    TrimmedText(r.instrument_name, d + 54, 6);
    TrimmedText(r.symbol, d + 60, 10);
    const int16_t book = m.Be16(98);
    // The auction book has no expiry; the stored record takes 0, while FillGiveUpRecord gives the
    // message area -1.
    r.expiry_date = book == kAuctionBook ? 0 : m.Be32(70);
    r.strike_price = m.Be32(74);
    TrimmedText(r.option_type, d + 78, 2);
    r.ca_level = m.Be16(80);
    r.buy_sell = m.Be16(96);
    r.trade_quantity = m.Be32(82);
    r.trade_price = m.Be32(86);
    TrimmedText(r.broker_id, d + 90, 5);
    // This field holds the book type, the same value that decided the expiry.
    r.trade_state = book;
    r.list_value = m.Be32(100);
    // The message's flag character (104) and give-up status (119) where the
    // record's readers take them: the status at 84, the flag at 68.
    r.flag_character = static_cast<char>(d[104]);
    r.open_close = static_cast<char>(d[105]);
    r.cover_uncover = 'U';
    TrimmedText(r.participant, d + 107, 12);
    r.giveup_state = static_cast<char>(d[119]);
    r.record_flag = static_cast<char>(d[120]);
}

// The counterpart of UnpackGiveUpRecord for the participant trade layout, with the same silent
// return on a short message. Order number (40) and trade number (96) must stay the offsets
// StoreMsg4509 builds its key from, or a later message would not find the record.
void COTHostHelperFOImpl::BuildGiveUpRecord(HostMessage m, ldb_gvup_info* out) {
    if (out == nullptr || m.data == nullptr || m.length < kParticipantTradeBytes) return;
    const uint8_t* d = m.data;
    *out = ldb_gvup_info{};
    ldb_gvup_info& r = *out;
    r.order_number = m.BeDouble(40);
    r.trade_number = m.Be32(96);
    TrimmedText(r.instrument_name, d + 136, 6);
    TrimmedText(r.symbol, d + 142, 10);
    // Here the book type is a digit character, not a number: '7' becomes 7, the auction book.
    const int16_t book = static_cast<int16_t>(d[166] - '0');
    r.expiry_date = book == kAuctionBook ? 0 : m.Be32(152);
    r.strike_price = m.Be32(156);
    TrimmedText(r.option_type, d + 160, 2);
    r.ca_level = m.Be16(162);
    r.buy_sell = m.Be16(68);
    r.trade_quantity = m.Be32(100);
    r.trade_price = m.Be32(104);
    TrimmedText(r.broker_id, d + 48, 5);
    r.trade_state = book;
    r.list_value = m.Be32(114);
    // Fixed to the flag that GiveUpKey puts into its keys.
    r.flag_character = 'N';
    r.open_close = static_cast<char>(d[164]);
    r.cover_uncover = 'U';
    TrimmedText(r.participant, d + 182, 12);
    r.giveup_state = GiveUpState(d[208]);
    // A cancelled trade is marked in its record, not removed.
    r.record_flag = msgarea::HeaderCode(m) == 4510 ? 'Y' : 'N';
}

namespace {

// 4506/4507 on the trade record of the user's order book: the trade's current
// entry becomes history and an entry with the give-up's outcome is added.
template <typename Record>
void MarkGivenUpTrade(CKorvexDB& db, HostMessage m, int (CKorvexDB::*read)(const ORDER_INDEX_L_KEY*, Record*, int16_t),
                      int (CKorvexDB::*rewrite)(const ORDER_INDEX_L_REWRITE*),
                      int (CKorvexDB::*add)(int16_t, const Record*)) {
    // The side is part of the key, so a trade number is looked up together with buy or sell.
    const ORDER_INDEX_L_KEY key{m.Be32(50), 2, m.Be16(96)};
    Record trade{};
    // A trade the database does not hold is left alone; no entry is made up from the message.
    if ((db.*read)(&key, &trade, kCd) != 0) return;
    // The copy is taken before the outcome is written into trade, so the history entry keeps the
    // old time, status and give-up state.
    Record retired = trade;
    retired.row_kind = rowkind::kSuperseded;
    const ORDER_INDEX_L_REWRITE block{kCd, key, &retired};
    // The old entry is retired before the new one is added. If that fails nothing is added, since
    // the trade would otherwise have two current entries.
    if ((db.*rewrite)(&block) != 0) return;
    const bool approved = msgarea::HeaderCode(m) == 4506;
    // Only the time, kind, status and give-up state change; the new entry takes all else from the
    // one read. Approval gives status 17 with A, rejection 18 with R.
    trade.activity_time = m.Be32(100);
    trade.row_kind = rowkind::kFill;
    trade.status = approved ? 17 : 18;
    trade.giveup_state = approved ? 'A' : 'R';
    (db.*add)(kCd, &trade);
}

}  // namespace

// Two of the four codes update the give-up record, the other two the trade record; other codes do
// nothing. The auction flag matters for the trade record alone, where it selects the table.
void COTHostHelperFOImpl::StoreGiveUpOutcome(HostMessage m, bool auction) {
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr || m.data == nullptr || m.length < kGiveUpBytes) return;
    // Works on a copy, so that the trimming further down does not reach the message, which
    // OnGiveUpMsg still needs for the slip and the line.
    uint8_t copy[kGiveUpBytes];
    std::memcpy(copy, m.data, sizeof copy);
    HostMessage c{copy, sizeof copy};
    const int16_t code = msgarea::HeaderCode(c);
    if (code == TC_GIVEUP_REPLY || code == TC_GIVEUP_REPLY_2) {
        const GVUP_ORDER_TRADE_KEY key = GiveUpKey(c.BeDouble(42), c.Be32(50));
        ldb_gvup_info found{};
        // Only a known give-up is updated. What was read serves as proof that it exists; the
        // record written back is built wholly from the message.
        if (db->ReadGiveUpInfo(kCd, key, &found) != 0) return;
        ldb_gvup_info rebuilt;
        UnpackGiveUpRecord(c, &rebuilt);
        db->RewriteGiveUpInfoLDB(kCd, key, &rebuilt);
        return;
    }
    if (code != TC_GIVEUP_REPLY_3 && code != TC_GIVEUP_REPLY_4) return;
    size_t n = 12;  // the participant without its trailing blanks
    while (n > 0 && copy[107 + n - 1] == ' ') copy[107 + --n] = '\0';
    // One template body serves both tables; the member pointers supply the matching read, rewrite
    // and add.
    if (auction)
        MarkGivenUpTrade<ldb_auction_order_info>(*db, c, &CKorvexDB::ReadAuctionOrderTradeIndexL,
                                                 &CKorvexDB::RewriteAuctionOrderInfoLDB,
                                                 &CKorvexDB::AddAuctionOrderInfoLDB);
    else
        MarkGivenUpTrade<ldb_order_info>(*db, c, &CKorvexDB::ReadOrderTradeIndexL, &CKorvexDB::RewriteOrderInfoLDB,
                                         &CKorvexDB::AddOrderInfoLDB);
}

// These two fix the table themselves and do not look at the book type at 98, so the caller has to
// pick the right one.
void COTHostHelperFOImpl::StoreGiveUp(HostMessage m) { StoreGiveUpOutcome(m, false); }
void COTHostHelperFOImpl::StoreAuctionGiveUp(HostMessage m) { StoreGiveUpOutcome(m, true); }

// Expects a message and record already checked by OnGiveUpMsg.
void COTHostHelperFOImpl::FillGiveUpRecord(HostMessage m, MSG_AREA_RECORD* record) {
    const uint8_t* d = m.data;
    msgarea::CopyTrimmed(record->instrument_name, sizeof record->instrument_name, d + 54, 6);
    msgarea::CopyTrimmed(record->symbol, sizeof record->symbol, d + 60, 10);
    record->expiry_date = m.Be16(98) == kAuctionBook ? -1 : m.Be32(70);
    record->price = m.Be32(74);
    msgarea::CopyTrimmed(record->option_type, sizeof record->option_type, d + 78, 2);
    msgarea::CopyTrimmed(record->member_id, sizeof record->member_id, d + 90, 5);
    const int16_t code = msgarea::HeaderCode(m);
    // Any code beyond the first three falls to TRJ. Each text is copied with its terminator.
    std::memcpy(record->category,
                code == TC_GIVEUP_REPLY     ? "CAP"
                : code == TC_GIVEUP_REPLY_2 ? "CRJ"
                : code == TC_GIVEUP_REPLY_3 ? "GPX"
                                            : "TRJ",
                4);
    record->line_count = 2;
    record->message_time = msgarea::HeaderTime(m);
    record->copy_flag = d[37] != 0 ? '1' : '0';
}

// Operations 41 and 42: the book type of the message chooses the trade records.
void COTHostHelperFOImpl::OnGiveUpMsg(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < kGiveUpBytes || record == nullptr) return;
    FillGiveUpRecord(m, record);
    // The record of the message area is filled first and does not depend on the database: a
    // missing database or an unknown trade still gives a slip and a line.
    StoreGiveUpOutcome(m, m.Be16(98) == kAuctionBook);
    if (COTHostLink* link = GetLink()) link->QueueGiveUpSlip(m.data, kGiveUpBytes);
    // A null line skips the text only; record, database and slip are done by then.
    if (line != nullptr) FormatGiveUpLine(m, record, line);
}
// No separate auction handling is needed, because OnGiveUpMsg reads the book type from the
// message.
void COTHostHelperFOImpl::OnGiveUpMsgAuction(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    OnGiveUpMsg(m, record, line);
}

// Expects the checks of OnMsg4508 or OnMsg4509. The strike goes into the record's price field, not
// the traded price, which stands at 104.
void COTHostHelperFOImpl::FillParticipantTradeRecord(HostMessage m, MSG_AREA_RECORD* record) {
    const uint8_t* d = m.data;
    msgarea::CopyTrimmed(record->instrument_name, sizeof record->instrument_name, d + 136, 6);
    msgarea::CopyTrimmed(record->symbol, sizeof record->symbol, d + 142, 10);
    record->expiry_date = m.Be32(152);
    record->price = m.Be32(156);
    msgarea::CopyTrimmed(record->option_type, sizeof record->option_type, d + 160, 2);
    msgarea::CopyTrimmed(record->member_id, sizeof record->member_id, d + 48, 5);
    std::memcpy(record->category, "PRT", 4);
    record->line_count = 2;
    record->message_time = msgarea::HeaderTime(m);
}

// Adds without looking for an earlier record, unlike StoreMsg4509, which rewrites one.
void COTHostHelperFOImpl::StoreMsg4508(HostMessage m) {
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr || m.data == nullptr || m.length < kParticipantTradeBytes) return;
    // Left uninitialised because the length check above guarantees that BuildGiveUpRecord fills
    // it.
    ldb_gvup_info r;
    BuildGiveUpRecord(m, &r);
    db->AddGiveUpInfoLDB(kCd, &r);
}

void COTHostHelperFOImpl::StoreMsg4509(HostMessage m) {
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr || m.data == nullptr || m.length < kParticipantTradeBytes) return;
    const GVUP_ORDER_TRADE_KEY key = GiveUpKey(m.BeDouble(40), m.Be32(96));
    ldb_gvup_info found{};
    // A change to a trade that was never stored is dropped, not added.
    if (db->ReadGiveUpInfo(kCd, key, &found) != 0) return;
    ldb_gvup_info r;
    BuildGiveUpRecord(m, &r);
    // Replaces the whole record with the message's values; nothing of the record read is carried
    // over.
    db->RewriteGiveUpInfoLDB(kCd, key, &r);
}

void COTHostHelperFOImpl::OnMsg4508(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < kParticipantTradeBytes || record == nullptr) return;
    FillParticipantTradeRecord(m, record);
    StoreMsg4508(m);
    if (line != nullptr) FormatParticipantTradeLine(m, record, line);
}

// Also fits code 4510: BuildGiveUpRecord then sets the record flag to Y and the line says
// cancelled.
void COTHostHelperFOImpl::OnMsg4509(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < kParticipantTradeBytes || record == nullptr) return;
    FillParticipantTradeRecord(m, record);
    StoreMsg4509(m);
    if (line != nullptr) FormatParticipantTradeLine(m, record, line);
}

// Touches the database alone; no line or message area record comes of it.
void COTHostHelperFOImpl::OnMsg4511(HostMessage m, MSG_AREA_RECORD*, char*) { StoreMsg4511(m); }

void COTHostHelperFOImpl::StoreMsg4511(HostMessage m) {
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    // The last field read is the eight-byte double at 30, which ends at byte 37.
    if (db == nullptr || m.data == nullptr || m.length < 38) return;
    // Both numbers arrive as doubles here, so the trade number is cast down to the key's integer:
    // 12345.0 becomes 12345.
    const GVUP_ORDER_TRADE_KEY key =
        GiveUpKey(CUtility::BytesToDouble(m.data + 30), static_cast<int32_t>(CUtility::BytesToDouble(m.data + 14)));
    ldb_gvup_info found{};
    if (db->ReadGiveUpInfo(kCd, key, &found) != 0) return;
    // Clears the mark and leaves other values alone. Unlike the other rewrites, this one writes
    // back the record as read, so the remaining fields survive.
    if (found.in_process == 1) found.in_process = 0;
    db->RewriteGiveUpInfoLDB(kCd, key, &found);
}

namespace {

// Trailing blanks cut and one blank after the last character.
std::string Padded(const uint8_t* field, size_t n) { return msgarea::FieldString(field, n) + " "; }

std::string DateText(int32_t exchangeTime) {
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(exchangeTime, date, nullptr);
    return date;
}

}  // namespace

// Gives the decimals and multiplier for a symbol. Without a database the default figures are
// returned.
COTHostHelperFOImpl::ContractFigures COTHostHelperFOImpl::LookUpContract(const uint8_t* symbol) {
    ContractFigures f;
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr) return f;
    const std::string name = msgarea::FieldString(symbol, 10);
    // Kept on this thread while the contracts are not committed to (every
    // trade line asks); a contract not found, or a refused read, is asked
    // again. A found record carries its symbol.
    struct SymbolName {
        // Ten characters of the symbol and a terminator.
        char text[11];
    };
    // One kept record per thread, so no lock is needed around it.
    thread_local localdb::Kept<SymbolName, ldb_security_info> kept;
    // Zeroed before the copy, so that the bytes behind a short name are the same each time and
    // equal symbols give equal keys.
    SymbolName key{};
    std::strncpy(key.text, name.c_str(), sizeof key.text - 1);
    ldb_security_info found{};
    ldb_security_info unknown{};  // the values an unknown contract reads as
    // The contracts' read stamp goes with the key; it is what ties the kept record to the state of
    // the contracts.
    const int r = localdb::KeepOrRead(kept, *db, 0, db->ReadStamp(CKorvexDB::ReadSet::kContracts, 0), key, &found,
                                      [&](ldb_security_info* v) {
                                          db->GetSymbolContractInfo(name.c_str(), v);
                                          // Success is judged by the symbol in the record. For an
                                          // unknown contract the values the read left are saved in
                                          // unknown and 1 is returned, so they serve this line
                                          // without being kept.
                                          if (v->symbol[0] != '\0') return 0;
                                          unknown = *v;
                                          return 1;
                                      });
    const ldb_security_info& s = r == 0 ? found : unknown;
    f.decimals = s.price_precision;
    f.multiplier = s.price_multiplier;
    return f;
}

// Used by both line formatters for the price and the trade's value, so the two show them alike.
std::string COTHostHelperFOImpl::PriceAndAmount(const uint8_t* instrument, const uint8_t* symbol, int32_t quantity,
                                                int32_t price) {
    const ContractFigures f = LookUpContract(symbol);
    char text[CUtility::kPriceTextSize + 1] = {};
    CUtility::FormatPriceText(price, text, f.decimals, 1);
    std::string out = Word(kTextOrderLineAt);
    out += text;
    const std::string name = msgarea::FieldString(instrument, 6);
    char amount[48];
    std::snprintf(amount, sizeof amount, " %s %.2lf", StringText(kTextGiveUpAmount),
                  CUtility::ComputeTradeValue(static_cast<double>(quantity) * f.multiplier, price, name.c_str(), 0));
    return out + amount;
}

// Writes the two lines that FillGiveUpRecord announced in line_count. Fields are read by offset
// without checks; OnGiveUpMsg has made them.
void COTHostHelperFOImpl::FormatGiveUpLine(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    const uint8_t* d = m.data;
    const int16_t code = msgarea::HeaderCode(m);
    // Shows the time at 100, the one that is also stored with the give-up or the trade, not the
    // header's.
    AppendMessagePrefix(m, m.Be32(100), line);
    Append(line, Word(code == TC_GIVEUP_REPLY || code == TC_GIVEUP_REPLY_3 ? kTextGiveUpApproveConfirmed : kTextGiveUpRejectConfirmed));
    Append(line, std::to_string(m.Be32(50)) + "  ");
    Append(line, Word(kTextGiveUpParticipant) + Padded(d + 107, 12) + Word(kTextFrom) + Padded(d + 90, 5));
    Append(line, StringText(m.Be16(96) == 1 ? kTextBuyAgainst : kTextSellAgainst));
    line = NextLine(record, line);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f  ", m.BeDouble(42));
    Append(line, buf);
    Append(line, d[105] == 'O' ? std::string("O ") : d[105] == 'C' ? std::string("C ") : Word(kTextNoOpenClose));
    Append(line, d[106] == 'V' ? "V " : "U ");
    char name[32];
    CUtility::SplitSymbolSeries(reinterpret_cast<const char*>(d + 54), name);
    std::string contract = name;
    // For an all-blank name the search returns npos, and adding 1 wraps to 0, so the whole text is
    // erased.
    contract.erase(contract.find_last_not_of(' ') + 1);
    Append(line, contract + " ");
    // Twelve blanks take the place of the date for the auction book.
    Append(line, m.Be16(98) == kAuctionBook ? std::string(12, ' ') : DateText(m.Be32(70)));
    Append(line, " ");
    const int32_t strike = m.Be32(74);
    // A strike of -1 and an option type of XX mean that the contract has none; they are left out
    // instead of printed.
    if (strike != -1) Append(line, PriceText(d + 60, strike) + " ");
    if (std::memcmp(d + 78, "XX", 2) != 0) Append(line, msgarea::FieldString(d + 78, 2) + " ");
    const int32_t quantity = m.Be32(82);
    Append(line, Word(kTextQuantity) + std::to_string(quantity) + " " + PriceAndAmount(d + 54, d + 60, quantity, m.Be32(86)));
    Append(line, "\t");
}

// Expects the length check of its callers: the open/close, cover and book bytes are read directly,
// up to 206.
void COTHostHelperFOImpl::FormatParticipantTradeLine(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    const uint8_t* d = m.data;
    const int16_t code = msgarea::HeaderCode(m);
    AppendMessagePrefix(m, m.Be32(114), line);
    // A rejected trade names its participant in the field at 194, the others in the one at 182;
    // both are twelve wide.
    Append(line, Word(kTextParticipantTrade) + Padded(d + (code == TC_GIVEUP_TRADE_REJECTED ? 194 : 182), 12));
    Append(line, Word(kTextBy) + Padded(d + 48, 5));
    // The side is shown only when the code is neither 4509 nor 4510; for those the word for the
    // change takes its place.
    Append(line, Word(code == 4509 ? kTextGiveUpModified : code == 4510 ? kTextGiveUpCancelled : m.Be16(68) == 1 ? kTextOrderLineBuy : kTextOrderLineSell));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %.0f  ", StringText(kTextAgainstOrder), m.BeDouble(40));
    Append(line, buf);
    Append(line, d[164] == 'O' ? std::string("O ") : d[164] == 'C' ? std::string("C ") : Word(kTextNoOpenCloseShort));
    Append(line, d[206] == 'V' ? "V " : "U ");
    char name[18];
    FormatContractName(reinterpret_cast<const char*>(d + 136), name);
    std::string contract = name;
    contract.erase(contract.find_last_not_of(' ') + 1);
    Append(line, contract);
    line = NextLine(record, line);
    // Compared as a character, because this layout carries the book type as a digit.
    if (d[166] != '7') Append(line, DateText(m.Be32(152)));
    Append(line, "  ");
    const int32_t strike = m.Be32(156);
    if (strike != -1) Append(line, PriceText(d + 142, strike) + " ");
    if (std::memcmp(d + 160, "XX", 2) != 0) Append(line, msgarea::FieldString(d + 160, 2) + " ");
    Append(line, CUtility::GetBookTypeLetter(CUtility::GetMarketType(static_cast<int16_t>(d[166] - '0'))) + " ");
    std::string quantity;
    // Takes the raw bytes of the quantity, while PriceAndAmount below gets the converted number.
    CUtility::FormatAmount(d + 100, quantity, 1);
    Append(line, quantity + " " + PriceAndAmount(d + 136, d + 142, m.Be32(100), m.Be32(104)) + " ");
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    const char* broker = session != nullptr ? session->m_MemberId : "";
    // Only the first five characters of the client field are compared with the member id. When
    // they match, nothing is said about a client.
    if (std::strncmp(reinterpret_cast<const char*>(d + 58), broker, 5) != 0) {
        Append(line, Word(kTextForClient));
        // A field starting with CLI prints the client wording without a name after it.
        if (std::memcmp(d + 58, "CLI", 3) != 0) Append(line, Padded(d + 58, 10));
    }
    Append(line, StringText(kTextTradeNumber) + std::to_string(m.Be32(96)) + "  \t");
}
