/*
 * Loads stored give-up trades into display rows, sends approval requests to the host, and reads
 * and writes the comma-separated trade file and its two result files. Loading reads the whole
 * table, filters it and formats each kept record. An upload line is first split by
 * ParseUploadLine, then checked by ValidateUploadLine, which records a failed line through
 * WriteResultFiles. Database and host are reached through a link looked up on each call. The
 * object owns one error file handle, which may stay open over many lines and is closed by the
 * destructor.
 */
#include "posttrade/CGiveUpTrd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/HostWire.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "posttrade/CBulkTradeLink.h"
#include "posttrade/TextIds.h"
#include "runtime/CUtility.h"

using namespace ordertrade;

namespace {

constexpr int16_t kAuctionBook = 7;  // carries no expiry date
constexpr int kDefaultDecimals = 7;
// Stored prices are integers with seven implied decimals: 1234500000 divided by this is 123.45.
constexpr double kPriceScale = 10000000.0;
constexpr int16_t kAnyCaLevel = 99;
constexpr int16_t kFirstDerivativeInstrument = 201;
constexpr int16_t kBuy = 1;
constexpr int16_t kSell = 2;
constexpr char kRecordShown = 'N';

// The give-up trade file's field widths, in order.
constexpr int kFileWidths[CGiveUpTrd::kFileFields] = {8, 4, 6, 13, 7, 10, 12, 11, 3, 13, 11, 5, 4, 4, 16, 20, 10};
// The file fields an upload keeps, in the order of GiveUpUploadField.
constexpr int kUploadFileFields[kUpFields] = {0, 1, 3, 4, 5, 6, 7, 8, 11, 14};

const char* T(int id) { return platform::StringText(static_cast<UINT>(id)); }

// Wire fields have a fixed width and may lack a terminator, so the length comes from the caller.
// The text ends at the first NUL, then loses its trailing blanks; blanks inside it stay.
std::string WireText(const uint8_t* p, size_t n) {
    std::string s(reinterpret_cast<const char*>(p), n);
    const size_t end = s.find('\0');
    if (end != std::string::npos) s.resize(end);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string WithoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

// Bounded by n, so a text that fills its limit needs no terminator within it.
std::string Cut(const char* text, size_t n) { return std::string(text, strnlen(text, n)); }

std::string Char(char c) { return c != '\0' ? std::string(1, c) : std::string(); }

// Padded with blanks to width; a longer text is kept whole.
void Pad(std::string& out, const std::string& text, size_t width) {
    out += text;
    if (text.size() < width) out.append(width - text.size(), ' ');
}

// "DDMMMYYYY" as "DD MMM YYYY"; blanks when there is no date.
std::string SpacedDate(const std::string& date) {
    // The empty form is 11 blanks, as wide as a real date: "28MAR2024" becomes "28 MAR 2024", also
    // 11 characters. Columns therefore line up either way.
    if (WithoutBlanks(date).empty() || date.size() < 9) return std::string(11, ' ');
    return date.substr(0, 2) + " " + date.substr(2, 3) + " " + date.substr(5, 4);
}

std::string PriceText(double value, int decimals, size_t cut) {
    char buf[48];
    FormatFloat(buf, sizeof buf, value, -1, decimals, 1);
    return Cut(buf, cut);
}

// Text that is not a number reads as 0 rather than failing, so a bad upload line shows up as a
// record that is not found. The flag limits the key to the same 'N' records that AppendLoaded
// shows.
GVUP_ORDER_TRADE_KEY KeyOf(const std::string& order, const std::string& trade) {
    GVUP_ORDER_TRADE_KEY key{};
    key.order_number = std::strtod(order.c_str(), nullptr);
    key.trade_number = static_cast<int32_t>(std::strtod(trade.c_str(), nullptr));
    key.flag = kRecordShown;
    return key;
}

}  // namespace

CGiveUpTrd::CGiveUpTrd(CBulkTradeLink* link) : m_Link(link) {}

CGiveUpTrd::~CGiveUpTrd() { CloseErrorFile(); }

// A link given to the constructor wins. Otherwise the installed one is fetched at each call, so it
// may be installed after this object is made; the result can be null and callers test for that.
CBulkTradeLink* CGiveUpTrd::Link() const { return m_Link != nullptr ? m_Link : GetBulkTradeLink(); }

int CGiveUpTrd::SymbolDecimals(const char* symbol) {
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link != nullptr ? link->Db() : nullptr;
    ldb_security_info s{};
    // Answers the precision, the default one for a symbol it does not know.
    return db != nullptr ? db->GetSymbolContractInfo(symbol, &s) : kDefaultDecimals;
}

// Adds to rows without clearing them, so a caller who wants a fresh list must empty it first. A
// null filter skips the side and participant tests but not the state test.
void CGiveUpTrd::AppendLoaded(char status, const GIVEUP_FILTER* filter, std::vector<DISPLAY_GVUP_INFO>& rows) {
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link != nullptr ? link->Db() : nullptr;
    std::vector<ldb_gvup_info> records;
    if (db == nullptr) return;
    db->ReadMultipleGvUpInfo(records, kCdMarket);  // a failed read leaves no records
    for (size_t i = 0; i < records.size(); ++i) {
        const ldb_gvup_info& r = records[i];
        if (r.record_flag != kRecordShown) continue;
        const char s = r.giveup_state;
        // A NUL status means the three states P, A and R together, not every state: a record in
        // another state is shown only when its own letter is asked for.
        if (status != '\0' ? s != status : (s != 'P' && s != 'A' && s != 'R')) continue;
        if (filter != nullptr) {
            // Any text other than "BUY" or "SELL" lets both sides through.
            if (filter->buySell == "BUY" && r.buy_sell != kBuy) continue;
            if (filter->buySell == "SELL" && r.buy_sell != kSell) continue;
            if (!filter->participant.empty() && filter->participant != localdb::TrimmedField(r.participant)) continue;
        }
        rows.emplace_back();
        // The row is added first and filled in place, which avoids copying its texts.
        BuildDisplayRow(records, i, rows.back());
    }
}

int CGiveUpTrd::LoadGiveUpTrades(const GIVEUP_FILTER& filter, std::vector<DISPLAY_GVUP_INFO>& rows) {
    // An unknown participant ends the load with 0 and leaves rows as they were. A result of 1
    // means the filter was accepted, even if no record matched it.
    if (!filter.participant.empty() && !IsParticipantValid(filter.participant)) return 0;
    AppendLoaded(filter.status, &filter, rows);
    return 1;
}

int CGiveUpTrd::LoadPendingGiveUpTrades(std::vector<DISPLAY_GVUP_INFO>& rows) {
    AppendLoaded('P', nullptr, rows);
    return 1;
}

int CGiveUpTrd::LoadAllGiveUpTrades(std::vector<DISPLAY_GVUP_INFO>& rows) {
    AppendLoaded('\0', nullptr, rows);
    return 1;
}

// The row is cleared before the index is checked, so a bad index gives an empty row and not the
// previous contents. Columns without a value, such as the strike of a contract that has none, stay
// empty strings.
void CGiveUpTrd::BuildDisplayRow(const std::vector<ldb_gvup_info>& records, size_t index, DISPLAY_GVUP_INFO& row) {
    row = DISPLAY_GVUP_INFO{};
    if (index >= records.size()) return;
    const ldb_gvup_info& r = records[index];
    char buf[64];
    // The number is right-aligned in 8 characters and then stripped: 1234 is printed with four
    // leading blanks and ends as "1234".
    std::snprintf(buf, sizeof buf, "%8.0f", static_cast<double>(r.trade_number));
    row.text[kGvColTrade] = WithoutBlanks(Cut(buf, 8));
    row.text[kGvColBuySell] = r.buy_sell == kBuy ? "B" : "S";
    row.text[kGvColBroker] = localdb::TrimmedField(r.broker_id);
    row.text[kGvColParticipant] = localdb::TrimmedField(r.participant);
    row.text[kGvColInstrument] = localdb::TrimmedField(r.instrument_name);
    const std::string symbol = localdb::TrimmedField(r.symbol);
    row.text[kGvColSymbol] = symbol;
    // trade_state holds the book type here; BuildGiveUpRequest sends it in that field.
    if (r.trade_state == kAuctionBook) {
        row.text[kGvColExpiry] = std::string(10, ' ');
    } else {
        char date[16] = {};
        CUtility::ExchTimeToDateTimeText(r.expiry_date, date, nullptr);
        row.text[kGvColExpiry] = date;
    }
    const int decimals = SymbolDecimals(symbol.c_str());
    // -1 marks a contract without a strike. It has to be tested before scaling, or it would be
    // shown as a tiny negative price.
    if (r.strike_price != -1) row.text[kGvColStrike] = PriceText(r.strike_price / kPriceScale, decimals, 9);
    const std::string option = localdb::TrimmedField(r.option_type);
    // "XX" stands for no option type and is shown as empty; ValidateUploadLine turns the empty
    // field back into "XX".
    if (option != "XX") row.text[kGvColOptionType] = option;
    std::snprintf(buf, sizeof buf, "%10.0f", static_cast<double>(r.trade_quantity));
    row.text[kGvColQuantity] = WithoutBlanks(Cut(buf, 10));
    row.text[kGvColPrice] = WithoutBlanks(PriceText(r.trade_price / kPriceScale, decimals, 9));
    row.text[kGvColStatus] = Char(r.giveup_state);
    row.text[kGvColOpenClose] = Char(r.open_close);
    row.text[kGvColCover] = Char(r.cover_uncover);
    std::snprintf(buf, sizeof buf, "%16.0f", r.order_number);
    row.text[kGvColOrder] = WithoutBlanks(Cut(buf, 16));
    // Kept as a number; FormatFileLine turns it into date and time when the row is written out.
    row.giveup_time = r.list_value;
}

int CGiveUpTrd::IsParticipantValid(const std::string& participant) {
    char id[13] = {};
    std::memcpy(id, participant.data(), participant.size() < sizeof id ? participant.size() : sizeof id);
    if (id[0] == '\0') return 0;
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link != nullptr ? link->Db() : nullptr;
    if (db == nullptr) return 0;
    // The id is a 12-character field; the 13th byte only ever ends it.
    id[12] = '\0';
    ldb_participant_info info{};
    // The database answers 0 for success, while this method answers 1, so the sense is reversed
    // here.
    return db->GetParticpantInfo(kCdMarket, id, &info) == 0 ? 1 : 0;
}

// Fills a zeroed message, so fields not set below go out as zero. The code and length in the
// header stay in the machine's byte order while the numbers of the body are big-endian; mixing the
// two helpers would send wrong values. The size assertion keeps the final copy within the caller's
// buffer.
void CGiveUpTrd::BuildGiveUpRequest(const ldb_gvup_info& r, int16_t code, uint8_t (&out)[kRequestBytes]) {
    GIVEUP_MESSAGE q{};
    static_assert(sizeof q == kRequestBytes);
    PutNative(q.header.code, code);
    PutNative(q.header.length, static_cast<int16_t>(kRequestBytes));
    PutBeDouble(q.order_number, r.order_number);
    PutBe32(q.fill_number, r.trade_number);
    PutText(q.instrument, r.instrument_name);
    PutText(q.symbol, r.symbol);
    // The auction book has no expiry, so -1 is sent whatever the record holds.
    PutBe32(q.expiry, r.trade_state == kAuctionBook ? -1 : r.expiry_date);
    PutBe32(q.strike, r.strike_price);
    PutText(q.option_type, r.option_type);
    PutBe16(q.ca_level, r.ca_level);
    PutBe32(q.quantity, r.trade_quantity);
    PutBe32(q.price, r.trade_price);
    PutText(q.broker, r.broker_id);
    PutBe16(q.side, r.buy_sell);
    PutBe16(q.book_type, r.trade_state);
    PutBe32(q.activity_time, 0);
    q.status[0] = static_cast<uint8_t>(r.flag_character);
    q.open_close[0] = static_cast<uint8_t>(r.open_close);
    PutText(q.participant, r.participant);
    std::memcpy(out, &q, sizeof q);
}

// Answers 1 when the request was posted or parked, and 0 when it was neither. A caller therefore
// cannot take 1 as proof that the host already has it.
int CGiveUpTrd::SendGiveUpRequest(const ldb_gvup_info& record, int16_t code) {
    CBulkTradeLink* link = Link();
    if (link == nullptr) return 0;
    uint8_t request[kRequestBytes];
    BuildGiveUpRequest(record, code, request);
    if (link->IsTcpLink()) {
        // Three outcomes: negative is a failure, zero means the queue has taken the request, and a
        // positive answer falls through to the post below. Posting after a zero would send the
        // request twice.
        const int answer = link->CanSendOrQueue(request, &m_Queue, sizeof request);
        if (answer < 0) return 0;   // had to wait and could not be parked
        if (answer == 0) return 1;  // parked until the next invitation
    }
    return link->PostToHost(request, sizeof request) == 1 ? 1 : 0;
}

// The message is the header followed directly by a 5-byte member id. Without a link the id is
// built from an empty string.
void CGiveUpTrd::BuildApproveAll(uint8_t (&out)[kApproveAllBytes]) {
    std::memset(out, 0, sizeof out);
    OT_MSG_HEADER header{};
    PutNative(header.code, static_cast<int16_t>(kGiveUpApproveAll));
    PutNative(header.length, static_cast<int16_t>(kApproveAllBytes));
    std::memcpy(out, &header, sizeof header);
    CBulkTradeLink* link = Link();
    const std::string member = link != nullptr ? link->MemberId() : std::string();
    uint8_t id[5];
    PutText(id, member.c_str());
    std::memcpy(out + sizeof header, id, sizeof id);
}

int CGiveUpTrd::SendApproveAll() {
    CBulkTradeLink* link = Link();
    if (link == nullptr) return 0;
    uint8_t request[kApproveAllBytes];
    BuildApproveAll(request);
    return link->PostToHost(request, sizeof request) == 1 ? 1 : 0;
}

// Swaps three fields in place, so a second call on the same buffer puts them back as they were. A
// short or null reply is left untouched. FormatApprovedLine reads its numbers as big-endian and
// needs them in the host's order.
void CGiveUpTrd::ReverseReplyKeys(uint8_t* reply, size_t length) {
    if (reply == nullptr || length < kRequestBytes) return;
    CUtility::ReverseBytes(reply + 42, 8);
    CUtility::ReverseBytes(reply + 50, 4);
    CUtility::ReverseBytes(reply + 96, 2);
}

// Writes the display columns in order, then the give-up time, then blanks for what remains. Each
// field is padded to its width in kFileWidths and commas stand between fields, with none at the
// end.
std::string CGiveUpTrd::FormatFileLine(const DISPLAY_GVUP_INFO& row) {
    std::string line;
    for (int f = 0; f < kFileFields; ++f) {
        std::string text;
        if (f < kGvColumns) {
            text = f == kGvColExpiry ? SpacedDate(row.text[f]) : row.text[f];
        } else if (f == kGvColumns) {
            char date[16] = {}, time[16] = {};
            CUtility::ExchTimeToDateTimeText(row.giveup_time, date, time);
            // The date takes 11 characters, so with a blank and a time such as "10:15:30" the text
            // fills the 20 characters of its column.
            text = SpacedDate(date) + " " + time;
        }
        // The padding also matters to the reader: an empty column becomes blanks, so its commas
        // are not adjacent and ParseUploadLine still counts it as a field.
        Pad(line, text, static_cast<size_t>(kFileWidths[f]));
        if (f + 1 < kFileFields) line += ',';
    }
    return line;
}

// Splits the line first and picks the upload's fields by position afterwards. Since adjacent
// commas count as one, "12,,B" has two parts and "B" moves up to position 1; an empty column must
// hold a blank to keep its place. Parts beyond kFileFields are ignored.
int CGiveUpTrd::ParseUploadLine(const std::string& line, GiveUpUploadFields& fields) {
    for (auto& f : fields) f.clear();
    std::vector<std::string> parts;
    size_t at = 0;
    while (at < line.size() && parts.size() < static_cast<size_t>(kFileFields)) {
        const size_t comma = line.find(',', at);
        const size_t end = comma == std::string::npos ? line.size() : comma;
        if (end > at) parts.push_back(line.substr(at, end - at));  // consecutive commas are one separator
        at = end + 1;
    }
    for (int k = 0; k < kUpFields; ++k) {
        const size_t from = static_cast<size_t>(kUploadFileFields[k]);
        // A short line still fills the fields it reaches, although the result is 0. Removing
        // blanks also turns "28 MAR 2024" into "28MAR2024" before the expiry is converted.
        if (from < parts.size()) fields[k] = WithoutBlanks(parts[from]);
    }
    return parts.size() >= static_cast<size_t>(kFileFields) ? 1 : 0;
}

// Expects fields already filled from this same line, and uses the line itself just for the error
// file. The order of the tests decides which code is reported: a contract problem is found before
// a missing record, and that before a bad participant.
int CGiveUpTrd::ValidateUploadLine(const std::string& line, GiveUpUploadFields& fields) {
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link != nullptr ? link->Db() : nullptr;
    auto fail = [&](int code) {
        WriteResultFiles(line, code);
        return static_cast<int>(kGiveUpLineFailed);
    };
    ldb_gvup_info record{};
    const bool found =
        db != nullptr && db->ReadGiveUpInfo(kCdMarket, KeyOf(fields[kUpOrder], fields[kUpTrade]), &record) == 0;
    const std::string& instrument = fields[kUpInstrument];
    if (instrument.size() > 6) return fail(kGiveUpBadContract);
    ldb_instrument_info info{};
    // An instrument that cannot be looked up gets -1, which falls below the derivative range in
    // the next test. It is refused there if the line has an expiry; without one it goes on to the
    // later checks.
    const int16_t number =
        db != nullptr && db->GetInstrumentInfo(instrument.c_str(), &info) == 0 ? info.instrument_id : int16_t{-1};
    if (number < kFirstDerivativeInstrument && !fields[kUpExpiry].empty()) return fail(kGiveUpBadContract);
    // This also covers a missing database, since found is then false. The contract reads below use
    // db without testing it and rely on this return.
    if (!found) return fail(kGiveUpNoRecord);
    const std::string& status = fields[kUpStatus];
    // Already approved lines leave before the participant and contract checks, and nothing is
    // written for them.
    if (status == "A" || status == "a") return kGiveUpLineOld;
    if (status != "P" && status != "p") return fail(kGiveUpNoRecord);
    if (!IsParticipantValid(fields[kUpParticipant])) return fail(kGiveUpBadParticipant);

    CONTRACT_DESC desc{};
    std::snprintf(desc.instrument_name, sizeof desc.instrument_name, "%s", instrument.c_str());
    std::snprintf(desc.symbol, sizeof desc.symbol, "%.10s", fields[kUpSymbol].c_str());
    // The derivatives contracts of the master are stored under series "XX".
    std::snprintf(desc.series, sizeof desc.series, "XX");
    std::snprintf(desc.option_type, sizeof desc.option_type, "%.2s",
                  fields[kUpOptionType].empty() ? "XX" : fields[kUpOptionType].c_str());
    // The book type comes from the stored record, not from the uploaded line, which has no such
    // field.
    desc.expiry_date = record.trade_state == kAuctionBook ? 0 : CUtility::ExpiryTextToExchTime(fields[kUpExpiry].c_str());
    // -1 stays when the strike is empty, the same mark the stored records use.
    desc.strike_price = -1;
    if (!fields[kUpStrike].empty()) {
        std::string strike = fields[kUpStrike];
        // The text is converted in place and then read as an integer, because strike_price has no
        // decimal point.
        CUtility::ToImpliedDecimalText(strike);
        desc.strike_price = static_cast<int32_t>(std::strtoll(strike.c_str(), nullptr, 10));
    }
    desc.ca_level = kAnyCaLevel;
    ldb_security_info contract{};
    if (db->LDBReadContract(desc, &contract) == 0) return kGiveUpLineGood;
    // Second try with no expiry and option type "GS"; names, series, strike and level stay as in
    // the first. The line fails only when both reads find nothing.
    desc.expiry_date = -1;
    std::snprintf(desc.option_type, sizeof desc.option_type, "GS");
    if (db->LDBReadContract(desc, &contract) == 0) return kGiveUpLineGood;
    return fail(kGiveUpBadContract);
}

// Builds the line with the columns and widths of kFileWidths, directly from the big-endian reply
// and without the local record. Gives an empty string for a null or short reply. The reply is
// copied into the structure first, so the caller's bytes are not changed.
std::string CGiveUpTrd::FormatApprovedLine(const uint8_t* reply, size_t length) {
    if (reply == nullptr || length < kRequestBytes) return std::string();
    GIVEUP_MESSAGE m;
    std::memcpy(&m, reply, sizeof m);
    const std::string symbol = WireText(m.symbol, sizeof m.symbol);
    const int decimals = SymbolDecimals(symbol.c_str());
    const int32_t strike = GetBe32(m.strike);
    // Without a strike both the strike and the option type columns are blank, yet still padded so
    // that the later columns keep their place.
    const bool noStrike = strike == -1;
    char buf[64];
    std::string out;
    auto field = [&](const std::string& text, size_t width) {
        Pad(out, text, width);
        out += ',';
    };
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(GetBe32(m.fill_number)));
    field(buf, 8);
    field(GetBe16(m.side) == kBuy ? "B" : "S", 4);
    field(WireText(m.broker, sizeof m.broker), 6);
    field(WireText(m.participant, sizeof m.participant), 13);
    field(WireText(m.instrument, sizeof m.instrument), 7);
    field(symbol, 10);
    std::string expiry;
    if (GetBe16(m.book_type) != kAuctionBook) {
        char date[16] = {};
        CUtility::ExchTimeToDateTimeTextSp(GetBe32(m.expiry), date, nullptr, 1);
        expiry = date;
    }
    field(expiry, 12);
    std::string strikeText;
    if (!noStrike) {
        // buf is shared by several columns, so each result must be copied out before the next
        // number is formatted.
        CUtility::FormatPriceText(strike, buf, decimals, kCdMarket);
        strikeText = buf;
    }
    field(strikeText, 11);
    field(noStrike ? std::string() : WireText(m.option_type, sizeof m.option_type), 3);
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(GetBe32(m.quantity)));
    field(buf, 13);
    CUtility::FormatPriceText(GetBe32(m.price), buf, decimals, kCdMarket);
    field(buf, 11);
    // Taken from status_2, whereas BuildGiveUpRequest fills status.
    field(Char(static_cast<char>(m.status_2[0])), 5);
    field(Char(static_cast<char>(m.open_close[0])), 4);
    field("U", 4);
    std::snprintf(buf, sizeof buf, "%.0f", GetBeDouble(m.order_number));
    // From here on nothing is padded: the order number and the time follow at their own length.
    out += buf;
    out += ',';
    char date[16] = {}, time[16] = {};
    CUtility::ExchTimeToDateTimeTextSp(GetBe32(m.activity_time), date, time, 1);
    out += std::string(date) + " " + time;
    return out;
}

// Both result files live in the "CD" folder under the link's data folder, or under the utility's
// path when there is no link.
std::string CGiveUpTrd::ResultFolder() const {
    CBulkTradeLink* link = Link();
    return (link != nullptr ? link->DataFolder() : CUtility::GetPath(kCdMarket, 0)) + "\\CD";
}
std::string CGiveUpTrd::ApprovePath() const { return ResultFolder() + "\\Giveup_Approve.txt"; }
std::string CGiveUpTrd::ErrorPath() const { return ResultFolder() + "\\Giveup_Error.txt"; }

// Opens and closes the file for a single entry, so nothing stays open between calls. Just the
// result folder is created beforehand, so path has to lie in it. A failed open shows a message box
// and returns false.
bool CGiveUpTrd::AppendEntry(const std::string& path, const std::string& entry, const char* openFailure) {
    platform::CreateFolderTree(ResultFolder());
    platform::CrtFile* f = platform::FOpen(path, "a");
    if (f == nullptr) {
        AfxMessageBox((std::string(openFailure) + path).c_str());
        return false;
    }
    // The line break goes in front, so an entry starts on its own line whatever the file ended
    // with; a new file begins with an empty line.
    platform::FPuts(("\n" + entry).c_str(), f);
    platform::FClose(f);
    return true;
}

// Closes a handle left from an earlier run before opening again, as it would otherwise be lost.
// While the file is open, WriteResultFiles adds failed upload lines through it instead of
// reopening it for each one.
bool CGiveUpTrd::OpenErrorFile() {
    CloseErrorFile();
    platform::CreateFolderTree(ResultFolder());
    m_ErrorFile = platform::FOpen(ErrorPath(), "a");
    return m_ErrorFile != nullptr;
}

void CGiveUpTrd::CloseErrorFile() {
    if (m_ErrorFile != nullptr) platform::FClose(m_ErrorFile);
    // Clearing the pointer lets this run again without closing twice, as happens when the
    // destructor follows an explicit close.
    m_ErrorFile = nullptr;
}

// Sends a line to the approval or the error file by its code; codes not listed write nothing. In
// the error file the code follows the line's last character with no separator.
void CGiveUpTrd::WriteResultFiles(const std::string& line, int code) {
    switch (code) {
    case kGiveUpApproved:
        // Counted only after the entry was written, so a file that could not be opened does not
        // raise the total.
        if (AppendEntry(ApprovePath(), line, T(kTextGvUpCannotOpenFile))) ++m_ApprovedLines;
        break;
    case kGiveUpHostRefused:
        AppendEntry(ErrorPath(), line + std::to_string(code), T(kTextGvUpCannotOpenError));
        break;
    case kGiveUpBadContract:
    case kGiveUpBadParticipant:
    case kGiveUpNoRecord:
        // Uses the open handle when there is one. Otherwise the line is added through a single
        // open and close, so validation also works without OpenErrorFile.
        if (m_ErrorFile != nullptr) {
            platform::FPuts(("\n" + line + std::to_string(code)).c_str(), m_ErrorFile);
        } else {
            AppendEntry(ErrorPath(), line + std::to_string(code), T(kTextGvUpCannotOpenError));
        }
        break;
    default:
        break;
    }
}
