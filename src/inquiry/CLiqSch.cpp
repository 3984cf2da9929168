/*
 * Checks a derivatives contract, asks the host for its schedule and turns the fixed-layout reply
 * into a table of two sides. Validate comes first: through LookUpContract it stores the token and
 * the normal-market status. SendRequest then sends that token, and ProcessReply uses the token
 * again for the price decimals and the status to decide on the ATO row. The base CLiqSch accepts
 * everything and sends nothing.
 */
#include "inquiry/CLiqSch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/HostMessage.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "inquiry/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "messages/MessageGlobals.h"
#include "orderentry/TextIds.h"
#include "platform/display/Sound.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kCdMarket = 1;
// Two doubles of 8 bytes each, at 52 and 60, fill the space up to the sides at 68.
constexpr size_t kTotalsAt = 52;
constexpr size_t kSidesAt = 68;
// The step from one entry to the next; the reader takes the first 16 of these 20 bytes.
constexpr size_t kEntrySize = 20;
// Directly after the ten range entries: 10 * 20 = 200, counted from the start of the side.
constexpr size_t kAtoAt = 200;
constexpr int kRanges = 10;

// Returns 0 so that a check can refuse in one return statement. Either output may be null; a given
// errorText must hold kErrorTextSize bytes, and longer text is cut.
int Fail(char* errorText, int* errorField, const char* text, int field) {
    if (errorText) std::snprintf(errorText, CLiqSchFO::kErrorTextSize, "%s", text);
    if (errorField) *errorField = field;
    ::MessageBeep(0xFFFFFFFF);
    return 0;
}

// Fills on the right only; longer text is kept whole and widens its column.
std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Cuts text to N - 1 characters and always terminates it. N is deduced, so the target must be a
// real array and not a pointer.
template <size_t N>
void Copy(char (&to)[N], const char* from) {
    const size_t n = strnlen(from, N - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

}  // namespace

// ---- The base: a helper that asks nothing --------------------------------------------------------

void CLiqSch::ProcessReply(const uint8_t*, size_t, LIQ_SCHEDULE_TABLE*, int*) {}
int CLiqSch::SendRequest() { return 1; }
int CLiqSch::Validate(const LIQ_CONTRACT_DESC&, char*, int*, int) { return 1; }
CLiqSch::~CLiqSch() = default;

// ---- The reply reader ---------------------------------------------------------------------------

namespace liqsch {

// Gives 68 + 2 * 208 = 484 bytes for a multi-stream reply and 68 + 2 * 220 = 508 for the other.
size_t SideSize(bool multiStream) { return multiStream ? 208 : 220; }
size_t ReplyLength(bool multiStream) { return kSidesAt + 2 * SideSize(multiStream); }

std::string RangeText(uint32_t lower, uint32_t upper, int decimals) {
    char low[32] = {}, high[32] = {};
    CUtility::FormatPrice(static_cast<double>(lower), low, decimals, kCdMarket);
    CUtility::FormatPrice(static_cast<double>(upper), high, decimals, kCdMarket);
    // Prices of up to ten characters give 10 + 8 + 10 + 2 = 30 characters, which keeps the rows
    // aligned.
    return Padded(low, 10) + "     to " + Padded(high, 10) + "  ";
}

// A total travels as a double: one that is no number shows 0, one beyond the
// shown field's range its nearest end (a plain conversion of either is undefined).
int32_t TotalQuantity(double total) {
    // Tested first because clamp hands a NaN through unchanged. A total of 3e9 ends as 2147483647,
    // and fractions are dropped.
    if (std::isnan(total)) return 0;
    return static_cast<int32_t>(std::clamp(total, double(INT32_MIN), double(INT32_MAX)));
}

bool ReadReply(const uint8_t* reply, size_t length, bool multiStream, bool ato, int decimals,
               LIQ_SCHEDULE_TABLE& table) {
    if (reply == nullptr || length < ReplyLength(multiStream)) return false;
    HostMessage m{const_cast<uint8_t*>(reply), length};
    const size_t side = SideSize(multiStream);
    // The rows are built in a local table and copied out at the end, so a refused reply leaves the
    // caller's table as it was.
    LIQ_SCHEDULE_TABLE out;
    for (int s = 0; s < 2; ++s) {
        const size_t base = kSidesAt + side * static_cast<size_t>(s);
        LIQ_SCHEDULE_TABLE::Row* rows = out.rows + s * LIQ_SCHEDULE_TABLE::kRowsPerSide;
        int first = 0;
        // The ATO row takes row 0 and moves the ten ranges down by one, so a side needs eleven
        // rows. For the second side of a multi-stream reply, base is 68 + 208 = 276, quantity is
        // read at 476 and orders at 480, ending exactly at byte 484.
        if (ato) {
            rows[0].range = std::string(11, ' ') + "ATO" + std::string(12, ' ');
            rows[0].quantity = m.Be32(base + kAtoAt);
            rows[0].orders = m.Be32(base + kAtoAt + 4);
            first = 1;
        }
        for (int j = 0; j < kRanges; ++j) {
            const size_t at = base + kEntrySize * static_cast<size_t>(j);
            LIQ_SCHEDULE_TABLE::Row& row = rows[first + j];
            // Prices are never negative: the field is read unsigned, so one
            // past the largest shows "***" and not a negative price.
            row.range = RangeText(static_cast<uint32_t>(m.Be32(at)), static_cast<uint32_t>(m.Be32(at + 4)), decimals);
            row.quantity = m.Be32(at + 8);
            row.orders = m.Be32(at + 12);
        }
    }
    out.totalBuy = TotalQuantity(m.BeDouble(kTotalsAt));
    out.totalSell = TotalQuantity(m.BeDouble(kTotalsAt + 8));
    if (m.Short()) return false;
    table = out;
    return true;
}

}  // namespace liqsch

// ---- The derivatives helper ------------------------------------------------------------------------

CLiqSchFO::~CLiqSchFO() = default;

// Refuses at the first failing check and sets errorField to the field concerned. The database is
// read only after all required texts are there.
int CLiqSchFO::Validate(const LIQ_CONTRACT_DESC& desc, char* errorText, int* errorField, int instrumentType) {
    CAppSession* s = GetAppSession();
    const int16_t status = s ? s->GetMarketSession(kCdMarket).m_MarketStatus[0] : -1;
    if (status != 0 && status != marketstatus::kPreOpen && status != marketstatus::kPostClose)
        return Fail(errorText, errorField, "Market is not open for trading.", 2);
    if (std::strcmp(desc.instrument_name, "EQUITY") == 0)
        return Fail(errorText, errorField, platform::StringText(kTextInvalidInstrumentType), 2);
    if (desc.symbol[0] == '\0') return Fail(errorText, errorField, platform::StringText(kTextSymbolRequired), 3);
    if (desc.expiry_date[0] == '\0') return Fail(errorText, errorField, platform::StringText(kTextExpiryRequired), 5);
    // Types above 1000 need a strike. LookUpContract uses the same limit to build its key, so the
    // two must change together.
    if (instrumentType > 1000 && desc.strike_price[0] == '\0')
        return Fail(errorText, errorField, platform::StringText(kTextStrikeRequired), 6);
    return LookUpContract(desc, errorText, errorField, instrumentType);
}

int CLiqSchFO::LookUpContract(const LIQ_CONTRACT_DESC& desc, char* errorText, int* errorField, int instrumentType) {
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    CONTRACT_DESC key{};
    Copy(key.instrument_name, desc.instrument_name);
    Copy(key.symbol, desc.symbol);
    Copy(key.series, "XX");
    int16_t parts[3] = {1980, 1, 1};
    key.expiry_date =
        CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, desc.expiry_date, nullptr, nullptr));
    if (instrumentType > 1000) {
        // Works on a copy because the conversion rewrites the text in place. Base 10 keeps a
        // leading zero from being read as octal.
        std::string strike = desc.strike_price;
        CUtility::ToImpliedDecimalText(strike);
        key.strike_price = static_cast<int32_t>(std::strtol(strike.c_str(), nullptr, 10));
        Copy(key.option_type, desc.option_type);
    } else {
        // Contracts without a strike are looked up with -1 and "XX" in these key fields, not with
        // zero and empty text.
        key.strike_price = -1;
        Copy(key.option_type, "XX");
    }
    key.ca_level = 99;
    ldb_security_info contract{};
    // A missing database is reported the same way as a contract that was not found.
    if (!db || db->LDBReadContract(key, &contract) != 0)
        return Fail(errorText, errorField, platform::StringText(kTextNotAValidContract), 2);
    if (contract.token < 1001) return Fail(errorText, errorField, platform::StringText(kTextDataNotAvailable), 2);
    if (contract.market_state[0].status == marketstatus::kSuspended)
        return Fail(errorText, errorField, platform::StringText(kTextSuspendedInNormalMarket), 2);
    // Reached only when every check has passed, so a refused contract does not replace the token
    // and status stored earlier.
    SetContract(contract.token, contract.market_state[0].status);
    return 1;
}

void CLiqSchFO::BuildRequest(uint8_t* out) const {
    // The caller's buffer must hold kRequestLength bytes; clearing it first keeps stray memory out
    // of the fields not set below.
    std::memset(out, 0, kRequestLength);
    out[8] = ' ';
    out[9] = ' ';
    const int16_t code = TC_LIQ_SCHEDULE_REQ, length = static_cast<int16_t>(kRequestLength);
    // Code and length are copied in the machine's own byte order, unlike the token and the field
    // after it, which are written big-endian.
    std::memcpy(out + 10, &code, 2);
    std::memcpy(out + 38, &length, 2);
    wire::PutBe32(out + 40, static_cast<uint32_t>(m_nToken));
    wire::PutBe16(out + 44, 1);
}

// Needs a successful Validate before it, which supplies the token. A 1 means the message was
// posted, not that the host has answered.
int CLiqSchFO::SendRequest() {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    uint8_t request[kRequestLength];
    BuildRequest(request);
    return s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kCdMarket), WM_SEND_TO_HOST, 0, request,
                                             sizeof request) == 1
               ? 1
               : 0;
}

void CLiqSchFO::ProcessReply(const uint8_t* reply, size_t length, LIQ_SCHEDULE_TABLE* table, int* atoFlag) {
    if (!table || !atoFlag) return;
    CAppSession* s = GetAppSession();
    int decimals = s ? s->GetUtility().GetPriceDecimalsByToken(m_nToken) : -1;
    // Covers both a missing session and a token whose decimals are not known.
    if (decimals < 0) decimals = 7;
    // Uses the status stored at validation, not the market's status when the reply arrives.
    const bool ato = m_nNormalStatus == 1;
    // The download mode sets the expected length: with multi-stream off, a reply of 484 bytes
    // falls short of 508, the flag becomes -1 and the table keeps its old rows.
    if (liqsch::ReadReply(reply, length, g_MultiStreamDownload.load() != 0, ato, decimals, *table))
        *atoFlag = ato ? 1 : 0;
    else
        *atoFlag = -1;  // too short: the dialog shows the error
}
