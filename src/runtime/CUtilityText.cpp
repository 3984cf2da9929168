// Character classes, fixed-width blank-padded texts, and lists of texts.
#include <cctype>
#include <cstring>

#include "runtime/CUtility.h"
#include "runtime/RuntimeTexts.h"

int CUtility::IsDigit(int c) { return c >= '0' && c <= '9' ? 1 : 0; }
int CUtility::IsAlpha(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? 1 : 0; }
int CUtility::IsAlphaNumeric(int c) { return IsAlpha(c) || IsDigit(c) ? 1 : 0; }
int CUtility::IsUpper(int c) { return c >= 'A' && c <= 'Z' ? 1 : 0; }
int CUtility::IsGraph(int c) { return c >= 0 && c < 256 && std::isgraph(c) ? 1 : 0; }
int CUtility::IsSpace(int c) { return c >= 0 && c < 256 && std::isspace(c) ? 1 : 0; }

void CUtility::TrimRight(char* text) {
    if (text == nullptr) return;
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') --n;
    text[n] = '\0';
}

void CUtility::TrimRightLen(char* text) { TrimRight(text); }

void CUtility::TrimRightStr(std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void CUtility::TrimRightIfBlank(std::string& text) { TrimRightStr(text); }

void CUtility::TrimRightCopy(std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    text = last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

void CUtility::TrimLeft(char* text) {
    if (text == nullptr) return;
    size_t lead = 0;
    while (text[lead] == ' ') ++lead;
    if (lead != 0) std::memmove(text, text + lead, std::strlen(text + lead) + 1);
}

int CUtility::CutAtBlank(char* text, int n) {
    if (text == nullptr) return n;
    for (int i = 0; i < n && text[i] != '\0'; ++i) {
        if (text[i] == ' ') {
            text[i] = '\0';
            return i;
        }
    }
    return n;
}

void CUtility::PadLeft(std::string& text, int n) {
    if (n > 0) text.insert(0, static_cast<size_t>(n), ' ');
}

int CUtility::PadLeftText(char* text, int n) {
    if (text == nullptr || n < 0 || n >= kPadLimit) return 0;
    const size_t len = strnlen(text, kPadLimit);
    if (len + static_cast<size_t>(n) >= static_cast<size_t>(kPadLimit)) return 0;
    std::memmove(text + n, text, len + 1);
    std::memset(text, ' ', static_cast<size_t>(n));
    return 1;
}

void CUtility::Spaces(std::string& text, int n) {
    if (n > 0 && n < kPadLimit) text.append(static_cast<size_t>(n), ' ');
}

void CUtility::Zeros(std::string& text, int n) {
    if (n > 0 && n < kPadLimit) text.append(static_cast<size_t>(n), '0');
}

void CUtility::AppendZeros(std::string& text, int from, int to) {
    if (to > from) text.append(static_cast<size_t>(int64_t{to} - from), '0');
}

int CUtility::PadRightText(char* text, int n) {
    if (text == nullptr || n < 0 || n >= kPadLimit) return 0;
    const size_t len = strnlen(text, kPadLimit);
    if (len >= static_cast<size_t>(kPadLimit)) return 0;
    size_t blanks = 0;
    while (blanks < len && text[len - 1 - blanks] == ' ') ++blanks;
    if (blanks == 0) {
        if (len + static_cast<size_t>(n) >= static_cast<size_t>(kPadLimit)) return 0;
        std::memset(text + len, ' ', static_cast<size_t>(n));
        text[len + static_cast<size_t>(n)] = '\0';
    } else if (blanks > static_cast<size_t>(n)) {
        text[len - blanks + static_cast<size_t>(n)] = '\0';
    }
    return 1;
}

int CUtility::IsBlankText(const char* text, int n) {
    if (text == nullptr) return 0;
    for (int i = 0; i < n; ++i)
        if (text[i] != ' ') return 0;  // also stops at the terminating NUL
    return 1;
}

int CUtility::GetTextLength(const std::string& text) { return static_cast<int>(strnlen(text.c_str(), text.size())); }

std::string CUtility::LastSevenChars(char* text) {
    if (text == nullptr) return std::string();
    TrimRight(text);
    const size_t n = std::strlen(text);
    return std::string(n > 7 ? text + n - 7 : text);
}

int CUtility::CompareTrimmed(const char* first, const char* second) {
    char a[6] = {}, b[6] = {};
    if (first != nullptr) std::memcpy(a, first, strnlen(first, 5));
    if (second != nullptr) std::memcpy(b, second, strnlen(second, 5));
    TrimRight(a);
    TrimRight(b);
    return std::strcmp(a, b);
}

std::string CUtility::ToCString(const char* text, int) { return text != nullptr ? std::string(text) : std::string(); }

void CUtility::KeepDigits(std::string& text) {
    std::string digits;
    for (char c : text)
        if (IsDigit(static_cast<unsigned char>(c))) digits += c;
    text = digits;
}

int CUtility::CountChar(const std::string& text, char ch) {
    int n = 0;
    for (char c : text) n += c == ch ? 1 : 0;
    return n;
}

static std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

int CUtility::MatchKeyword(std::string& text, UINT id) {
    if (text.empty()) return 1;
    const std::string stored = runtime::Text(id);
    if (stored.empty() || Upper(text) != Upper(stored)) return 0;
    text = stored;
    return 1;
}

std::string CUtility::JoinWithCommas(const std::vector<std::string>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i != 0) out += ',';
        out += list[i];
    }
    return out;
}

int CUtility::SplitCsvFields(int index, const char* text, std::string& out, char delimiter) {
    if (text == nullptr || index < 0) return 0;
    const std::string s = text;
    size_t start = 0;
    for (int field = 0;; ++field) {
        const size_t end = s.find(delimiter, start);
        if (end == std::string::npos || end == start) return 0;  // no delimiter follows, or an empty field
        if (field == index) {
            out = s.substr(start, end - start);
            return 1;
        }
        start = end + 1;
    }
}

void CUtility::SplitCommas(const std::string& text, std::vector<std::string>& array) {
    array.clear();
    size_t start = 0;
    for (size_t end; (end = text.find(',', start)) != std::string::npos; start = end + 1)
        array.push_back(text.substr(start, end - start));
    if (start < text.size()) array.push_back(text.substr(start));
}

void CUtility::SplitCommasLine(const std::string& text, std::vector<std::string>& array) {
    array.clear();
    if (text.empty()) return;
    size_t start = 0;
    for (size_t end; (end = text.find(',', start)) != std::string::npos; start = end + 1)
        array.push_back(text.substr(start, end - start));
    std::string rest = text.substr(start);
    std::erase(rest, '\n');
    array.push_back(rest);
}

int CUtility::SplitText(std::vector<std::string>& array, const std::string& text, char delimiter) {
    std::string s = text;
    std::erase(s, '\r');
    std::erase(s, '\n');
    if (s.empty()) return 0;
    size_t empties = 0, start = 0;
    for (size_t end; (end = s.find(delimiter, start)) != std::string::npos; start = end + 1) {
        if (end == start) ++empties;
        array.push_back(s.substr(start, end - start));
    }
    if (start < s.size()) array.push_back(s.substr(start));
    return array.size() == empties + 1 ? 0 : 1;
}

void CUtility::SplitAtPoint(std::string& before, std::string& after, const std::string& text) {
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        before.clear();
        after = text;
        return;
    }
    before = text.substr(0, point);
    after = text.substr(point + 1);
}

void CUtility::JoinLongs(int32_t first, int32_t second, std::string& out) {
    out = std::to_string(first) + std::to_string(second);
}

void CUtility::MakeFileName(const char* name, const char* extension, std::string& buffer) {
    buffer = std::string(name != nullptr ? name : "") + "." + (extension != nullptr ? extension : "");
}

int CUtility::PackStrings(const std::vector<std::string>& array, char* buffer, int count, size_t bufferSize) {
    if (buffer == nullptr) return 0;
    const size_t n = count < 0 ? 0 : std::min(static_cast<size_t>(count), array.size());
    size_t used = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t len = array[i].size() + 1;
        if (len > bufferSize - used) break;
        std::memcpy(buffer + used, array[i].c_str(), len);
        used += len;
    }
    return static_cast<int>(used);
}

int CUtility::PackedStringsSize(const std::vector<std::string>& array, int count) {
    const size_t n = count < 0 ? 0 : std::min(static_cast<size_t>(count), array.size());
    size_t total = 0;
    for (size_t i = 0; i < n; ++i) total += array[i].size() + 1;
    return static_cast<int>(total);
}

int CUtility::UnpackStrings(std::vector<std::string>& array, const char* buffer, int count, size_t bufferSize) {
    array.clear();
    if (buffer == nullptr) return 0;
    size_t used = 0;
    for (int i = 0; i < count; ++i) {
        const void* nul = std::memchr(buffer + used, '\0', bufferSize - used);
        if (nul == nullptr) break;  // the rest is not a terminated text
        const size_t len = static_cast<size_t>(static_cast<const char*>(nul) - (buffer + used));
        array.emplace_back(buffer + used, len);
        used += len + 1;
    }
    return static_cast<int>(used);
}
