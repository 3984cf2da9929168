#include "posttrade/BulkTradeLines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/TransactionCodes.h"
#include "ordertrade/HostWire.h"
#include "runtime/CUtility.h"

namespace posttrade {

namespace {

constexpr size_t kSideWidth = 1;      // the side's column is two bytes wide
constexpr size_t kUserIdWidth = 5;
constexpr size_t kAccountRestMax = 10;  // the ninth field to the end of the line

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A column's text without its trailing blanks.
template <size_t N>
std::string_view Column(const char (&column)[N]) {
    std::string_view s(column, N);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (!IsDigit(c)) return false;
    return !s.empty();
}
bool AllLetters(std::string_view s) {
    for (char c : s)
        if (!IsLetter(c)) return false;
    return !s.empty();
}
bool AllLettersOrDigits(std::string_view s) {
    for (char c : s)
        if (!IsLetter(c) && !IsDigit(c)) return false;
    return !s.empty();
}
bool NonZero(std::string_view digits) {
    for (char c : digits)
        if (c != '0') return true;
    return false;
}
// A checked field of at most nine digits.
int32_t Whole(std::string_view digits) {
    int32_t v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}

// Futures are told by their instrument alone, in the checks and the request.
bool IsFutures(std::string_view instrument) { return instrument.substr(0, 2) == "FU"; }

bool IsStrikeText(std::string_view s) {
    size_t digits = 0, point = std::string_view::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            ++digits;
        } else if (s[i] == '.' && point == std::string_view::npos) {
            point = i;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    return point == std::string_view::npos || s.size() - point - 1 <= 4;
}

// Whether the expiry is a strict date text (DDMONYYYY), and its exchange
// time of 14:30. A file names few expiries: the thread keeps the last one,
// checked and converted, for the next line's check and request.
bool ExpiryTime(std::string_view expiry, int32_t& time) {
    struct Kept {
        bool filled = false;
        char text[16];
        size_t size = 0;
        bool valid = false;
        int32_t time = 0;
    };
    thread_local Kept kept;
    if (kept.filled && expiry.size() == kept.size && std::memcmp(kept.text, expiry.data(), kept.size) == 0) {
        time = kept.time;
        return kept.valid;
    }
    bool valid = false;
    time = 0;
    char out[16] = {};
    if (AllLettersOrDigits(expiry) && CUtility::NormaliseDateText(std::string(expiry).c_str(), out, 1) == 1) {
        valid = true;
        int16_t parts[3] = {1980, 1, 1};
        time = CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, out, nullptr, nullptr));
    }
    if (expiry.size() <= sizeof kept.text) {
        kept.filled = true;
        std::memcpy(kept.text, expiry.data(), expiry.size());
        kept.size = expiry.size();
        kept.valid = valid;
        kept.time = time;
    }
    return valid;
}

// Cuts the line's columns one after the other, keeping the first error.
class LineCutter {
public:
    explicit LineCutter(std::string_view line) : m_Line(line) {}

    // Fields 1 to 7: up to the next comma; a missing comma is 27008.
    template <size_t N>
    void Field(char (&column)[N], char& comma, bool upper, int32_t tooLong, size_t longest = N) {
        const size_t end = m_Line.find(',', m_Pos);
        std::string_view text;
        if (end == std::string_view::npos) {
            Fail(kErrCommaMissing);
            text = m_Line.substr(m_Pos);
            m_Pos = m_Line.size();
        } else {
            text = m_Line.substr(m_Pos, end - m_Pos);
            m_Pos = end + 1;
        }
        Copy(column, text, upper, tooLong, longest);
        comma = ',';
    }
    // Field 8, the user id: up to a comma, else a CR, else its first five
    // characters. commaNeeded: a modification line goes on after it.
    template <size_t N>
    void UserId(char (&column)[N], char& comma, bool commaNeeded) {
        const std::string_view rest = m_Line.substr(m_Pos);
        const size_t end = rest.find(',');
        std::string_view text;
        if (end != std::string_view::npos) {
            text = rest.substr(0, end);
            m_Pos += end + 1;
        } else {
            if (commaNeeded) Fail(kErrCommaMissing);
            const size_t cr = rest.find('\r');
            text = cr != std::string_view::npos ? rest.substr(0, cr) : rest.substr(0, kUserIdWidth);
            m_Pos = m_Line.size();
            m_Ended = true;
        }
        Copy(column, text, false, kErrUserId, kUserIdWidth);
        comma = ',';
    }
    // Field 9, the new account: up to a comma, else a CR, else ten
    // characters; the whole rest of the line may not pass ten.
    template <size_t N>
    void Account(char (&column)[N], char& comma) {
        const std::string_view rest = m_Ended ? std::string_view() : m_Line.substr(m_Pos);
        size_t end = rest.find(',');
        if (end == std::string_view::npos) end = rest.find('\r');
        if (end == std::string_view::npos) end = rest.size() < kAccountRestMax ? rest.size() : kAccountRestMax;
        if (rest.size() > kAccountRestMax) Fail(kErrNewAccount);
        Copy(column, rest.substr(0, end), true, kErrNewAccount, N);
        comma = ',';
    }
    void Fail(int32_t error) {
        if (m_Error == kBulkLineGood) m_Error = error;
    }
    int32_t Error() const { return m_Error; }

private:
    template <size_t N>
    void Copy(char (&column)[N], std::string_view text, bool upper, int32_t tooLong, size_t longest) {
        std::memset(column, ' ', N);
        if (text.size() > longest) {
            // Kept as given, cut to the column.
            std::memcpy(column, text.data(), longest);
            Fail(tooLong);
            return;
        }
        for (size_t i = 0; i < text.size(); ++i) column[i] = upper ? Upper(text[i]) : text[i];
    }

    std::string_view m_Line;
    size_t m_Pos = 0;
    bool m_Ended = false;
    int32_t m_Error = kBulkLineGood;
};

template <class Record>
void CutCommonFields(LineCutter& cut, Record& r, bool commaAfterUserId) {
    cut.Field(r.trade_number, r.comma_9, false, kErrTradeNumber);
    cut.Field(r.instrument, r.comma_16, true, kErrInstrument);
    cut.Field(r.symbol, r.comma_27, true, kErrSymbol);
    cut.Field(r.expiry, r.comma_37, true, kErrExpiry);
    cut.Field(r.strike, r.comma_50, false, kErrStrike);
    cut.Field(r.option_type, r.comma_53, true, kErrOptionType);
    cut.Field(r.side, r.comma_56, false, kErrSide, kSideWidth);
    cut.UserId(r.user_id, r.comma_62, commaAfterUserId);
}

// The checks of the first eight fields in their order: the first failure's number.
template <class Record>
int32_t CheckCommonFields(const Record& r) {
    const std::string_view trade = Column(r.trade_number), instrument = Column(r.instrument),
                           symbol = Column(r.symbol), strike = Column(r.strike), option = Column(r.option_type),
                           side = Column(r.side), user = Column(r.user_id);
    if (!AllDigits(trade) || !NonZero(trade)) return kErrTradeNumber;
    if (!AllLetters(instrument)) return kErrInstrument;
    if (symbol.empty() || symbol.find(' ') != std::string_view::npos) return kErrSymbol;
    int32_t expiry = 0;
    if (!ExpiryTime(Column(r.expiry), expiry)) return kErrExpiry;
    const bool futures = IsFutures(instrument);
    if (futures ? strike != "-1" : !IsStrikeText(strike)) return kErrStrike;
    if (futures ? option != "XX" : !AllLetters(option)) return kErrOptionType;
    if (side != "1" && side != "2") return kErrSide;
    if (!AllDigits(user) || !NonZero(user)) return kErrUserId;
    return kBulkLineGood;
}

template <size_t N>
void PutColumn(uint8_t (&field)[N], std::string_view text) {
    std::memset(field, ' ', N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

template <class Record>
void BuildCommonRequest(const Record& r, int16_t code, TRADE_MOD_REQUEST& q) {
    using namespace ordertrade;
    std::memset(&q, 0, sizeof q);
    q.header.initials[0] = 'B';
    q.header.initials[1] = 'T';
    PutNative(q.header.code, code);
    PutNative(q.header.length, static_cast<int16_t>(sizeof q));
    PutColumn(q.instrument, Column(r.instrument));
    PutColumn(q.symbol, Column(r.symbol));
    int32_t expiry = 0;
    ExpiryTime(Column(r.expiry), expiry);
    PutBe32(q.expiry, expiry);
    int32_t strike = -1;
    if (!IsFutures(Column(r.instrument))) {
        std::string text(Column(r.strike));
        CUtility::ToImpliedDecimalText(text);
        strike = static_cast<int32_t>(std::strtoll(text.c_str(), nullptr, 10));
    }
    PutBe32(q.strike, strike);
    std::memcpy(q.option_type, r.option_type, sizeof q.option_type);
    PutBe32(q.trade_number, Whole(Column(r.trade_number)));
    PutBlanks(q.buy_broker);
    PutBlanks(q.sell_broker);
    PutBe32(q.user, Whole(Column(r.user_id)));
    q.requesting_side[0] = static_cast<uint8_t>(r.side[0]);
    PutBlanks(q.buy_account);
    PutBlanks(q.sell_account);
    PutBlanks(q.buy_participant);
    PutBlanks(q.sell_participant);
}

void PutResult(char (&result)[10], const char* text) {
    std::memset(result, ' ', sizeof result);
    std::memcpy(result, text, strnlen(text, sizeof result));
}

}  // namespace

std::vector<std::string_view> SplitUploadLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (end < bytes.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

int32_t CutCancelLine(std::string_view line, OFFLN_TRADE_CXL_REC& r) {
    std::memset(&r, 0, sizeof r);
    LineCutter cut(line);
    CutCommonFields(cut, r, false);
    r.line_end[0] = '\r';
    r.line_end[1] = '\n';
    if (cut.Error() == kBulkLineGood) cut.Fail(CheckCommonFields(r));
    return cut.Error();
}

int32_t CutModifyLine(std::string_view line, OFFLN_TRADE_MOD_REC& r) {
    std::memset(&r, 0, sizeof r);
    LineCutter cut(line);
    CutCommonFields(cut, r, true);
    cut.Account(r.account, r.comma_73);
    r.line_end[0] = '\r';
    r.line_end[1] = '\n';
    if (cut.Error() == kBulkLineGood) cut.Fail(CheckCommonFields(r));
    if (cut.Error() == kBulkLineGood && !AllLettersOrDigits(Column(r.account))) cut.Fail(kErrNewAccount);
    return cut.Error();
}

void SetErrorResult(char (&result)[10], int32_t error) {
    char text[16];
    std::snprintf(text, sizeof text, "ERR #%d", static_cast<int>(error));
    PutResult(result, text);
}
void SetSentResult(char (&result)[10]) { PutResult(result, " S "); }
void SetNotSentResult(char (&result)[10]) { PutResult(result, "NOT SENT"); }

int RecordSide(const OFFLN_TRADE_MOD_REC& r) { return r.side[0] == '2' ? 2 : 1; }
std::string RecordAccount(const OFFLN_TRADE_MOD_REC& r) { return std::string(Column(r.account)); }

void BuildCancelRequest(const OFFLN_TRADE_CXL_REC& r, TRADE_MOD_REQUEST& q) {
    BuildCommonRequest(r, TC_TRADE_CANCEL, q);
}

void BuildModifyRequest(const OFFLN_TRADE_MOD_REC& r, const MOD_CLIENT_FIELDS& c, TRADE_MOD_REQUEST& q) {
    using namespace ordertrade;
    BuildCommonRequest(r, TC_TRADE_MODIFY, q);
    const bool buy = RecordSide(r) == 1;
    // The other side's member field is zero bytes, its texts blanks.
    std::memset(q.buy_broker, 0, sizeof q.buy_broker);
    std::memset(q.sell_broker, 0, sizeof q.sell_broker);
    PutColumn(buy ? q.buy_broker : q.sell_broker, c.memberId);
    PutColumn(buy ? q.buy_account : q.sell_account, Column(r.account));
    PutColumn(buy ? q.buy_participant : q.sell_participant, c.participant);
    PutBlanks(q.buy_pan);
    PutBlanks(q.sell_pan);
    PutColumn(buy ? q.buy_pan : q.sell_pan, c.pan);
}

std::string UploadResultPath(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    const bool inName = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (inName ? path.substr(0, dot) : path) + ".out";
}

}  // namespace posttrade
