/*
 * Reads a position file in fixed records of 119 bytes and stores each accepted line as a net
 * position under its contract token and account. Upload drives the work: a line with the wrong
 * length or commas is skipped up to its line feed, and any other goes through CheckRecord, which
 * also finds the contract whose token the record needs. Rejections are written into the same open
 * file, over bytes the line already has, so the offsets of later lines never move. The last error
 * is shared state: CheckRecord sets it and Upload then writes its code into the line.
 */
#include "localdb/upload/CUploadNp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "localdb/LdbHost.h"
#include "runtime/CUtility.h"

namespace {

// Each comma sits directly behind a field, so the fields start one column later: the comma at 10
// ends the account in columns 0 to 9, and the instrument starts at 11. The layout checks and the
// field reads both rest on these columns, so they must change together.
constexpr int kCommaColumns[] = {10, 17, 28, 39, 51, 54, 64, 74, 84, 94, 106};
constexpr int kQuantityColumns[] = {55, 65, 75, 85};
constexpr int kAccount = 0, kInstrument = 11, kSymbol = 18, kExpiry = 29, kStrike = 40, kOptionType = 52;
constexpr int kPrice = 95, kResult = 107;

// The field from `col` up to the next comma (or the line's content end).
std::string FieldToComma(const char* line, int col) {
    std::string s;
    for (int i = col; i < CUploadNp::kLineBytes - 2 && line[i] != ',' && line[i] != '\r' && line[i] != '\n'; ++i)
        s.push_back(line[i]);
    return s;
}

// Decides by the instrument's numeric id whether the strike and option type columns are used: 201
// and 1000 count as futures, 200 and 1001 do not.
bool IsFutures(int16_t code) { return code >= 201 && code <= 1000; }

// Nine digits at most keep a quantity within int32_t (999999999).
constexpr int kQuantityWidth = 9, kPriceWidth = 11;

// The price field without its trailing blanks.
std::string PriceField(const char* line) {
    std::string s(line + kPrice, kPriceWidth);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

// Reads up to column 106 without a length check, so the caller must pass a full line; Upload tests
// the width first.
bool CUploadNp::CheckLineFormat(const char* line) {
    for (int c : kCommaColumns)
        if (line[c] != ',') return false;
    return true;
}

bool CUploadNp::IsPriceText(const char* text) {
    for (const char* p = text; *p && *p != ','; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '.') return false;
    return true;
}

// Blanks are skipped, not treated as an end: "1 2" would give 12. CheckRecord therefore passes
// only the text before the first blank. No digits at all gives 0.
int32_t CUploadNp::QuantityValue(const char* text) {
    std::string digits;
    for (const char* p = text; *p && *p != ','; ++p) {
        if (std::isdigit(static_cast<unsigned char>(*p))) digits.push_back(*p);
        else if (*p != ' ') return 0;
    }
    return int32_t(std::strtol(digits.c_str(), nullptr, 10));
}

// A field that starts with a blank gives an empty string, so values must be left-aligned in their
// columns.
std::string CUploadNp::CutAtBlank(const char* text, int width) {
    std::string s;
    for (int i = 0; i < width && text[i] != ' ' && text[i] != '\0'; ++i) s.push_back(text[i]);
    return s;
}

// Only the latest error is kept, and accepted lines do not clear it. Whether an upload had
// rejections is told by the count, not by the code.
void CUploadNp::SetError(int32_t code, const std::string& text) {
    errorCode_ = code;
    errorText_ = text;
}

// Expects a line that already passed the width and comma checks. On success contract holds the
// record that was found; the first failed check ends the test, so a line gets one code even when
// several fields are bad.
bool CUploadNp::CheckRecord(const char* line, CONTRACT_DESC& desc, ldb_security_info& contract) {
    const std::string broker = localdb::Host().SessionBrokerId(LDB_MARKET_CD);
    if (std::strncmp(line + kAccount, broker.c_str(), broker.size()) == 0) {
        SetError(532, "Broker Id cannot be clients A/C no");
        return false;
    }
    if (line[kAccount] == ' ' || line[kAccount] == '\0') {
        SetError(532, "Invalid Account No");
        return false;
    }
    const std::string instrument = CutAtBlank(line + kInstrument, 6);
    ldb_instrument_info inst{};
    if (db_.GetInstrumentInfo(instrument.c_str(), &inst) != 0) {
        SetError(513, "");
        return false;
    }
    desc = CONTRACT_DESC{};
    std::memcpy(desc.instrument_name, instrument.data(), instrument.size());
    const std::string symbol = CutAtBlank(line + kSymbol, 10);
    std::memcpy(desc.symbol, symbol.data(), symbol.size());
    std::memcpy(desc.series, "XX", 2);
    desc.expiry_date = CUtility::ExpiryTextToExchTime(CutAtBlank(line + kExpiry, 10).c_str());
    desc.ca_level = 99;
    // Futures take a fixed strike of -1 and option type "XX" for the lookup, whatever the file
    // holds in those columns.
    if (IsFutures(inst.instrument_id)) {
        desc.strike_price = -1;
        std::memcpy(desc.option_type, "XX", 2);
    } else {
        desc.strike_price = int32_t(std::strtol(std::string(line + kStrike, 9).c_str(), nullptr, 10));
        const std::string opt = CutAtBlank(line + kOptionType, 2);
        std::memcpy(desc.option_type, opt.data(), opt.size());
    }
    if (db_.LDBReadContract(desc, &contract) != 0) {
        SetError(513, "");
        return false;
    }
    // A wholly blank quantity counts as zero, but at least one of the four must be nonzero. "12"
    // followed by seven blanks passes; seven blanks followed by "12" is refused, because the cut
    // text is empty and digits follow it.
    bool any = false;
    for (int col : kQuantityColumns) {
        // A quantity is stored up to its first blank, so it is tested over
        // that span; anything after the blank (a right-aligned quantity, or
        // "0 5") is refused rather than stored as something else.
        const std::string span = CutAtBlank(line + col, kQuantityWidth);
        for (int i = int(span.size()); i < kQuantityWidth; ++i) {
            if (line[col + i] != ' ') {
                SetError(18011, "");
                return false;
            }
        }
        if (QuantityValue(span.c_str()) != 0) any = true;
    }
    if (!any) {
        SetError(18011, "");
        return false;
    }
    // The price is its field without the trailing blanks: an empty one, or
    // one that begins with a blank, is no price.
    const std::string priceText = PriceField(line);
    if (priceText.empty() || priceText[0] == ' ' || !IsPriceText(priceText.c_str())) {
        SetError(513, "");
        return false;
    }
    const std::string price = FieldToComma(line, kPrice);
    size_t zeros = 0;
    for (char ch : price) zeros += ch == '0';
    if (zeros == 10) {
        SetError(18017, "Invalid market price");
        return false;
    }
    return true;
}

void CUploadNp::SkipToLineEnd(int64_t start, int64_t& contentEnd, int64_t& next) {
    platform::FSeek64(file_.get(), start, SEEK_SET);
    int64_t pos = start;
    int prev = -1;
    for (int c = platform::FGetc(file_.get()); c != EOF; c = platform::FGetc(file_.get())) {
        ++pos;
        if (c == '\n') {
            // pos is already past the line feed, so one is taken off for it and one more for a
            // carriage return. For "abc" with CR LF starting at 0, pos is 5, the content ends at 3
            // and the next line starts at 5.
            contentEnd = pos - 1 - (prev == '\r' ? 1 : 0);
            next = pos;
            return;
        }
        prev = c;
    }
    contentEnd = next = pos;  // the last line without a line feed ends at the end of the file
}

void CUploadNp::WriteWithin(int64_t start, int64_t end, const std::string& text, bool alignEnd) {
    const int64_t room = end - start;
    if (room <= 0) return;
    // Text longer than the room is cut at its right end, so the line feed and the neighbouring
    // lines are never overwritten. An empty line has no room and gets no code, though Upload still
    // counts it.
    const int64_t n = std::min<int64_t>(room, int64_t(text.size()));
    platform::FSeek64(file_.get(), alignEnd ? end - n : start, SEEK_SET);
    platform::FWrite(text.data(), 1, size_t(n), file_.get());
    platform::FFlush(file_.get());
}

int CUploadNp::Upload(const std::string& path) {
    file_.reset(platform::FOpen(path, "r+b"));
    if (!file_) {
        SetError(0, "Could not open file " + path);
        errorCount_ = -1;
        return errorCount_;
    }
    errorCount_ = 0;
    char line[kLineBytes + 1];
    for (;;) {
        const int64_t start = platform::FTell64(file_.get());
        // The buffer is one byte longer than a line and cleared on each pass, so the text is
        // always terminated and a short last read keeps nothing of the line before.
        std::memset(line, 0, sizeof line);
        platform::FSeek64(file_.get(), start, SEEK_SET);
        const size_t n = platform::FRead(line, 1, kLineBytes, file_.get());
        if (n == 0) break;
        int64_t contentEnd = 0, next = 0;
        // A line that is not exactly its width (its line feed comes early or
        // late, or the file ends) is never read as a record: the next line
        // starts after its own line feed.
        const bool whole = n == size_t(kLineBytes) && line[kLineBytes - 2] == '\r' && line[kLineBytes - 1] == '\n';
        // The order matters: the commas are looked at only when the full width was read. The code
        // goes over the last characters of the content, so 50 characters of content get ",548" in
        // columns 46 to 49.
        if (!whole || !CheckLineFormat(line)) {
            SetError(548, "Invalid data record format");
            SkipToLineEnd(start, contentEnd, next);
            char text[16];
            std::snprintf(text, sizeof text, ",%d", 548);
            WriteWithin(start, contentEnd, text, true);
            ++errorCount_;
            platform::FSeek64(file_.get(), next, SEEK_SET);
            continue;
        }
        next = start + kLineBytes;
        CONTRACT_DESC desc{};
        ldb_security_info contract{};
        if (!CheckRecord(line, desc, contract)) {
            char code[16];
            // Padding to ten characters fills the result columns 107 to 116 exactly, which erases
            // a longer earlier value and leaves the CR LF at 117 and 118 alone.
            std::snprintf(code, sizeof code, "%-10d", int(errorCode_));
            WriteWithin(start + kResult, start + kResult + 10, std::string(code, 10), false);
            ++errorCount_;
            platform::FSeek64(file_.get(), next, SEEK_SET);
            continue;
        }
        ldb_opnp_info rec{};
        const std::string account = CutAtBlank(line + kAccount, 10);
        std::memcpy(rec.account_number, account.data(), account.size());
        int32_t* q[4] = {&rec.bought_to_open, &rec.bought_to_close, &rec.sold_to_open, &rec.sold_to_close};
        for (int i = 0; i < 4; ++i)
            *q[i] = int32_t(std::strtol(CutAtBlank(line + kQuantityColumns[i], kQuantityWidth).c_str(), nullptr, 10));
        rec.market_price = std::strtod(PriceField(line).c_str(), nullptr);
        rec.token = contract.token;
        // The account is copied from the zero-filled record, so the bytes behind a short account
        // are the same each time and lines for one account and contract build the same key.
        OPNP_TOKEN_ACC_KEY key{};
        key.token = rec.token;
        std::memcpy(key.account_number, rec.account_number, sizeof key.account_number);
        if (const int r = db_.UpdateNetPos(key, rec, LDB_MARKET_CD); r != 0) {
            // A line that could not be stored is not reported as loaded.
            SetError(r, "");
            char code[16];
            std::snprintf(code, sizeof code, "%-10d", r);
            WriteWithin(start + kResult, start + kResult + 10, std::string(code, 10), false);
            ++errorCount_;
        }
        // Every path returns to the next line's start, since a write may have moved the position.
        // The seek also allows the stream to change from writing back to reading.
        platform::FSeek64(file_.get(), next, SEEK_SET);
    }
    file_.reset();
    return errorCount_;
}
