/*
 * Turns the typed contract fields into request keys and caption texts, and reply bytes into stored
 * records. CheckContractFields guards both text builders, which rely on it for lengths and digits
 * and so do not test them again. A request starts with Prepare on the store, after which
 * ProcessBlockRecords adds the records of each reply block and reports what it took. Failures come
 * back as letters, empty texts or flags, not as exceptions of this code's own.
 */
#include "charts/ChartData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/net/Sockets.h"
#include "runtime/CUtility.h"

namespace charts {
namespace {

constexpr const char* kSymbolPlaceholder = "SYMBOL";
constexpr const char* kStrikePlaceholder = "STRIKE";
constexpr size_t kSymbolWidth = 10;
constexpr size_t kKeyLimit = sizeof(CHART_REQUEST::key) - 1;

std::string RightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// "MMM" of the expiry as two digits; empty for no month.
std::string MonthDigits(const std::string& expiry) {
    std::string month = Upper(expiry.substr(0, 3));
    const std::string before = month;
    // The call rewrites the text in place, so a text left unchanged means that no month was
    // recognised.
    CUtility::MonthTextToNumber(month);
    return month == before ? std::string() : month;
}

// A plain non-negative decimal number: digits with at most one point.
bool ParseStrike(const std::string& text, double& value) {
    // Signs, exponents and blanks are refused, so strtod reads the whole text. "5." and ".5" pass,
    // "." and "1.2.3" do not; value is written only on success.
    if (text.empty()) return false;
    int points = 0;
    int digits = 0;
    for (char ch : text) {
        if (ch == '.') {
            if (++points > 1) return false;
        } else if (std::isdigit(static_cast<unsigned char>(ch))) {
            ++digits;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

std::string StrikeKeyText(double strike) {
    char text[64];
    // Zeros fill the text to at least 11 characters with 7 decimals: 45.25 becomes "045.2500000".
    // 1000 becomes "1000.0000000", 12 characters, which CheckContractFields refuses.
    std::snprintf(text, sizeof text, "%011.7f", strike);
    return text;
}

}  // namespace

char CheckContractFields(const CHART_CONTRACT& c) {
    // Fields are tested in the order symbol, expiry, strike, and the first wrong one is reported.
    // Blanks after the symbol do not count towards its 10 characters.
    const std::string symbol = RightTrimmed(c.symbol);
    if (symbol.empty() || symbol.size() > kSymbolWidth || Upper(symbol) == kSymbolPlaceholder) return 'S';
    // The length test comes first, so the loop below can index characters 3 to 6 for the year.
    if (c.expiry.size() != 7 || MonthDigits(c.expiry).empty()) return 'E';
    for (size_t i = 3; i < 7; ++i)
        if (!std::isdigit(static_cast<unsigned char>(c.expiry[i]))) return 'E';
    if (IsOptionsCode(c.code)) {
        double strike = 0;
        if (Upper(c.strike) == kStrikePlaceholder || !ParseStrike(c.strike, strike)) return 'K';
        // The key's strike is 11 characters wide; a wider one would not fit.
        if (StrikeKeyText(strike).size() != 11) return 'K';
        // The option type fills a two-character place in the key, so another length would shift
        // what follows it.
        if (c.optionType.size() != 2) return 'K';
    }
    return 0;
}

std::string BuildContractText(const CHART_CONTRACT& c, int mode, int decimals) {
    if (const char wrong = CheckContractFields(c)) return std::string(1, wrong);
    const std::string symbol = Upper(RightTrimmed(c.symbol));
    const std::string expiry = Upper(c.expiry);
    const bool options = IsOptionsCode(c.code);
    std::string strike;
    if (options) {
        double value = 0;
        // The result can be ignored: the field check above has already parsed this strike.
        ParseStrike(c.strike, value);
        char text[64];
        std::snprintf(text, sizeof text, BuildFloatFormat(-1, decimals, 1).c_str(), value);
        strike = text;
    }
    if (mode == 0) return c.instrument + symbol + expiry + (options ? strike + c.optionType : std::string());
    std::string caption = c.instrument + " " + symbol + " " + expiry;
    if (options) caption += " " + strike + " " + c.optionType;
    return caption;
}

std::string BuildHistoricalKey(const CHART_CONTRACT& c) {
    if (!IsFuturesCode(c.code) && !IsOptionsCode(c.code)) return std::string();
    if (CheckContractFields(c) != 0) return std::string();
    std::string symbol = Upper(RightTrimmed(c.symbol));
    // Pads the symbol with blanks to its fixed 10 places; the check has limited it to 10, so
    // nothing is cut.
    symbol.resize(kSymbolWidth, ' ');
    std::string key = c.instrument + symbol + MonthDigits(c.expiry) + c.expiry.substr(3, 4);
    if (IsFuturesCode(c.code)) {
        // Futures fill the strike and option type places with 11 and 2 characters, so the ending
        // stands at the same position for both kinds.
        key += "000.0000000";
        key += "  ";
    } else {
        double strike = 0;
        ParseStrike(c.strike, strike);
        key += StrikeKeyText(strike);
        key += c.optionType;
    }
    key += "00";
    // A key that is too long is given up, not cut, because a shortened key would no longer name
    // the contract.
    return key.size() <= kKeyLimit ? key : std::string();
}

CHART_REQUEST MakeDayRequest(int32_t token) {
    CHART_REQUEST r{};
    r.type = CHART_REQ_DAY;
    r.token = token;
    return r;
}

CHART_REQUEST MakeHistoricalRequest(const std::string& key) {
    CHART_REQUEST r{};
    r.type = CHART_REQ_HISTORICAL;
    // The struct starts zeroed and at most kKeyLimit bytes are copied, so the last byte of the
    // field stays NUL.
    std::memcpy(r.key, key.data(), std::min(key.size(), kKeyLimit));
    return r;
}

// ---- Stores -----------------------------------------------------------------

void CChartStore::Prepare(int16_t kind) {
    // Both kinds are emptied, since m_nCount is shared and must count the records of one request
    // only.
    Clear();
    if (kind == CHART_REQ_DAY) m_Day.reserve(kDayStep);
    if (kind == CHART_REQ_HISTORICAL) m_Historical.reserve(kHistoricalStep);
}

void CChartStore::Clear() {
    m_Day = {};
    m_Historical = {};
    m_nCount = 0;
}

template <class T>
bool CChartStore::Add(std::vector<T>& v, const T& r, size_t step) {
    if (v.size() >= kMaxRecords) return false;
    // Room is added by a fixed step when the vector is full, for example from 2500 to 5000 day
    // records.
    if (v.size() == v.capacity()) v.reserve(v.capacity() + step);
    v.push_back(r);
    ++m_nCount;
    return true;
}

bool CChartStore::AddDay(const DAY_ALL_VALUES& r) { return Add(m_Day, r, kDayStep); }
bool CChartStore::AddHistorical(const HIST_ALL_VALUES& r) { return Add(m_Historical, r, kHistoricalStep); }

// ---- Reply blocks -------------------------------------------------------------

BLOCK_RESULT ProcessBlockRecords(const uint8_t* bytes, size_t length, CChartStore& store) {
    BLOCK_RESULT result;
    if (bytes == nullptr || length != sizeof(CHART_REPLY_BLOCK)) return result;
    CHART_REPLY_BLOCK block;
    // The block and each record are copied out of the bytes, which need not be aligned for the
    // structs.
    std::memcpy(&block, bytes, sizeof block);
    result.whole = true;
    // Type, status and count are reported before the type is judged, so the caller also learns
    // them from a block without records.
    result.type = block.type;
    result.status = block.status;
    result.named = block.count;
    int fits = 0;
    size_t width = 0;
    if (block.type == CHART_REQ_DAY) {
        fits = kMaxDayRecordsPerBlock;
        width = sizeof(DAY_ALL_VALUES);
    } else if (block.type == CHART_REQ_HISTORICAL) {
        fits = kMaxHistRecordsPerBlock;
        width = sizeof(HIST_ALL_VALUES);
    } else {
        return result;
    }
    // If 20 records fit, a count of 25 sets clipped and takes 20, while -1 takes none and is not
    // clipped.
    const int count = std::max(0, static_cast<int>(block.count));
    result.clipped = count > fits;
    const int take = std::min(count, fits);
    for (int i = 0; i < take; ++i) {
        const uint8_t* at = block.records + width * static_cast<size_t>(i);
        bool stored = false;
        if (block.type == CHART_REQ_DAY) {
            DAY_ALL_VALUES r;
            std::memcpy(&r, at, sizeof r);
            stored = store.AddDay(r);
        } else {
            HIST_ALL_VALUES r;
            std::memcpy(&r, at, sizeof r);
            stored = store.AddHistorical(r);
        }
        // The first refusal ends the block; taken then counts only the records that were stored.
        if (!stored) {
            result.full = true;
            break;
        }
        ++result.taken;
    }
    return result;
}

bool ParseServerAddress(const std::string& address, const std::string& port, sockaddr_in& out) {
    // The result is cleared first, so a failed call leaves a zeroed address and not the caller's
    // old one.
    out = {};
    in_addr a{};
    if (address.empty() || inet_pton(AF_INET, address.c_str(), &a) != 1) return false;
    // Five digits at most keep the number within a long; the range test then refuses 0 and values
    // such as 70000.
    if (port.empty() || port.size() > 5) return false;
    for (char ch : port)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    const long number = std::strtol(port.c_str(), nullptr, 10);
    if (number < 1 || number > 65535) return false;
    out.sin_family = AF_INET;
    out.sin_addr = a;
    // The port is stored in network byte order, as the socket calls expect.
    out.sin_port = htons(static_cast<uint16_t>(number));
    return true;
}

}  // namespace charts
