/*
 * Filters text as it is typed and checks a dialog's fields before a request. The typing rules get
 * the text after a keystroke and the caret, judge the character just before the caret, and hand
 * back the text to show with its caret. The checks return the first fault they meet, so their
 * order decides which message appears; a fault with empty text means the input passed.
 * CheckDayInterval must run ValidTime before it computes with the digits. Nothing is kept between
 * calls.
 */
#include "charts/ChartInput.h"

#include <cctype>
#include <cstring>

#include "runtime/CUtility.h"

namespace charts {
namespace {

// The cast matters: isdigit and isalpha are undefined for a negative char, which a byte above 127
// is where char is signed.
bool IsDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }
bool IsLetter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }

// The caller must have checked that caret lies within 1 to the text's size. "12x" with caret 3
// becomes "12" with caret 2.
TYPED_TEXT Removed(const std::string& text, int caret) {
    TYPED_TEXT t{text, caret - 1};
    t.text.erase(static_cast<size_t>(caret - 1), 1);
    return t;
}

// Whether the character at a 0-based position suits a pattern of 'd'
// digits, 'a' letters and ':' itself.
bool Suits(const char* pattern, size_t at, char ch) {
    // A position past the pattern suits nothing, which also keeps pattern[at] within the string.
    if (at >= std::strlen(pattern)) return false;
    switch (pattern[at]) {
    case 'd':
        return IsDigit(ch);
    case 'a':
        return IsLetter(ch);
    default:
        return ch == pattern[at];
    }
}

TYPED_TEXT ApplyPattern(const char* pattern, const std::string& text, int caret) {
    if (caret < 1 || caret > static_cast<int>(text.size())) return {text, caret};
    const size_t at = static_cast<size_t>(caret - 1);
    // The length test catches a character that suits its place but was put into a full field: a
    // tenth character goes, since "ddaaadddd" has nine.
    if (!Suits(pattern, at, text[at]) || text.size() > std::strlen(pattern)) return Removed(text, caret);
    return {text, caret};
}

// Reads t[0] to t[4], so the caller must have checked for five characters. fault is set only when
// the result is false.
bool ValidTime(const std::string& t, const char*& fault) {
    if (t[0] > '2' || (t[0] == '2' && t[1] > '3') || !IsDigit(t[0]) || !IsDigit(t[1])) {
        fault = "Hour should be in the Range 0 to 23";
        return false;
    }
    // A wrong separator is reported with the minute message too.
    if (t[2] != ':' || !IsDigit(t[3]) || !IsDigit(t[4]) || t[3] > '5') {
        fault = "Minute should be in the Range 0 to 59";
        return false;
    }
    return true;
}

}  // namespace

TYPED_TEXT ApplyTimeTyping(const std::string& text, int caret) {
    if (caret < 1 || caret > static_cast<int>(text.size())) return {text, caret};
    const size_t at = static_cast<size_t>(caret - 1);
    const char ch = text[at];
    if (text.size() > 5) return Removed(text, caret);
    // "12" followed by '3' arrives as "123" with caret 3 and leaves as "12:3" with caret 4. A
    // digit from 6 up cannot begin the minutes, so it falls through and is removed.
    if (at == 2 && IsDigit(ch) && ch < '6') {
        TYPED_TEXT t{text, caret + 1};
        t.text.insert(at, 1, ':');
        // When the added ':' would make six characters, the typed digit is dropped instead.
        if (t.text.size() > 5) return Removed(text, caret);
        return t;
    }
    // The second hour digit depends on the first: after '2' only 0 to 3 fit, so "24" goes back to
    // "2".
    const bool fits = (at == 0 && IsDigit(ch) && ch <= '2') ||
                      (at == 1 && IsDigit(ch) && !(text[0] == '2' && ch > '3')) || (at == 2 && ch == ':') ||
                      (at == 3 && IsDigit(ch) && ch <= '5') || (at == 4 && IsDigit(ch));
    return fits ? TYPED_TEXT{text, caret} : Removed(text, caret);
}

TYPED_TEXT ApplyDateTyping(const std::string& text, int caret) { return ApplyPattern("ddaaadddd", text, caret); }

TYPED_TEXT ApplyExpiryTyping(const std::string& text, int caret) { return ApplyPattern("aaadddd", text, caret); }

FIELD_FAULT CheckRequired(const std::string& symbol, const std::string& expiry, const std::string& strike,
                          bool strikeNeeded, const std::string& start, const std::string& end) {
    if (symbol.empty()) return {"Please Enter Symbol", kFieldSymbol};
    if (expiry.empty()) return {"Please Enter Expiry Date", kFieldExpiry};
    if (strikeNeeded && strike.empty()) return {"Please Enter Strike Price", kFieldStrike};
    if (start.empty()) return {"Please Enter Start Time/Date", kFieldStart};
    if (end.empty()) return {"Please Enter End Time/Date", kFieldEnd};
    return {};
}

FIELD_FAULT CheckDayInterval(const std::string& start, const std::string& end) {
    if (start.size() < 5) return {"Enter Complete Start Time in HH:MM format", kFieldStart};
    const char* fault = nullptr;
    if (!ValidTime(start, fault)) return {fault, kFieldStart};
    if (end.size() < 5) return {"Enter Complete End Time in HH:MM format", kFieldEnd};
    if (!ValidTime(end, fault)) return {fault, kFieldEnd};
    // Minutes since midnight make the times comparable: "09:55" is 595 and "15:30" is 930.
    const int startMinutes = TimeHours(start) * 60 + TimeMinutes(start);
    const int endMinutes = TimeHours(end) * 60 + TimeMinutes(end);
    if (startMinutes > endMinutes) return {"Start Time should be less than End Time", kFieldStart};
    return {};
}

FIELD_FAULT CheckHistoricalInterval(const std::string& start, const std::string& end, int32_t today,
                                    int32_t& startTime, int32_t& endTime) {
    if (start.size() < 9) return {"Enter Complete Start Date in DDMMMYYYY format", kFieldStart};
    if (end.size() < 9) return {"Enter Complete End Date in DDMMMYYYY format", kFieldEnd};
    // One buffer serves both dates, so the start must be converted before the end's text
    // overwrites it. startTime is therefore already written when the end date is refused; use the
    // outputs only after an ok() result.
    char normal[16] = {};
    if (CUtility::NormaliseDateText(start.c_str(), normal, 0) == 0) return {"Enter Valid Start Date", kFieldStart};
    startTime = CUtility::ExpiryTextToExchTime(normal);
    if (CUtility::NormaliseDateText(end.c_str(), normal, 0) == 0) return {"Enter Valid End Date", kFieldEnd};
    endTime = CUtility::ExpiryTextToExchTime(normal);
    if (startTime > today) return {"Start Date should not be greater than Current Date", kFieldStart};
    if (endTime > today) return {"End Date should not be greater than Current Date", kFieldEnd};
    if (startTime >= endTime) return {"Start Date should be less than End Date", kFieldStart};
    return {};
}

FIELD_FAULT ContractFault(char wrong) {
    switch (wrong) {
    case 'S':
        return {"Enter Valid Symbol", kFieldSymbol};
    case 'E':
        return {"Enter Valid Expiry", kFieldExpiry};
    case 'K':
        return {"Enter Valid Strike Price", kFieldStrike};
    // A character other than these three yields a result whose ok() is true.
    default:
        return {};
    }
}

}  // namespace charts
