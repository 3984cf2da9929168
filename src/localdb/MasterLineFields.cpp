#include "localdb/MasterLineFields.h"

#include <cstdlib>
#include <cstring>

#include "localdb/FieldText.h"

namespace masterline {

std::string Text(const char* buf, int pos, int width) { return localdb::FieldText(buf + pos, size_t(width)); }

std::string TextTrimmed(const char* buf, int pos, int width) {
    return localdb::TrimmedField(buf + pos, size_t(width));
}

std::string TextNoBlanks(const char* buf, int pos, int width) {
    std::string s = Text(buf, pos, width), out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

int32_t Decimal(const char* buf, int pos, int width) {
    std::string s = Text(buf, pos, width);
    return static_cast<int32_t>(strtol(s.c_str(), nullptr, 10));
}

double Real(const char* buf, int pos, int width) {
    std::string s = Text(buf, pos, width);
    return strtod(s.c_str(), nullptr);
}

void CopyField(char* dest, size_t size, const std::string& text, bool allowFull) {
    memset(dest, 0, size);
    size_t limit = allowFull ? size : size - 1;
    memcpy(dest, text.data(), text.size() < limit ? text.size() : limit);
}

}  // namespace masterline
