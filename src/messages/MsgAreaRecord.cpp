/*
 * Turns big-endian body fields into native values and builds bounded text lines. The Reverse
 * functions share one byte reader and write the value back over the field, so each field must be
 * converted only once. Append and BoundedText cut rather than overflow, the first at the fixed
 * line length, the second at its caller's size.
 */
#include "messages/MsgAreaRecord.h"

#include "runtime/CUtility.h"

namespace msgarea {

namespace {
// Shifts the bytes in, highest first: 01 02 gives 0x0102, which is 258.
uint64_t ReadBig(uint8_t* field, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | field[i];
    return v;
}
}  // namespace

int16_t Reverse16(uint8_t* field) {
    const int16_t v = int16_t(uint16_t(ReadBig(field, 2)));
    std::memcpy(field, &v, 2);
    return v;
}

int32_t Reverse32(uint8_t* field) {
    const int32_t v = int32_t(uint32_t(ReadBig(field, 4)));
    std::memcpy(field, &v, 4);
    return v;
}

int64_t Reverse64(uint8_t* field) {
    const int64_t v = int64_t(ReadBig(field, 8));
    std::memcpy(field, &v, 8);
    return v;
}

double ReverseDouble(uint8_t* field) {
    const uint64_t bits = ReadBig(field, 8);
    double v;
    std::memcpy(&v, &bits, 8);
    std::memcpy(field, &v, 8);
    return v;
}

void Append(char* line, const char* text, size_t n) {
    if (text == nullptr) return;
    // A line without a NUL in its first 150 bytes counts as full; the buffer needs 151 bytes for
    // the NUL written below.
    size_t used = strnlen(line, kMsgLineChars);
    for (size_t i = 0; i < n && text[i] != '\0' && used < kMsgLineChars; ++i) line[used++] = text[i];
    line[used] = '\0';
}

void AppendChar(char* line, char c) {
    const char text[2] = {c, '\0'};
    Append(line, text, 1);
}

std::string FieldString(const uint8_t* field, size_t n) {
    size_t len = 0;
    while (len < n && field[len] != '\0') ++len;
    while (len > 0 && field[len - 1] == ' ') --len;
    return std::string(reinterpret_cast<const char*>(field), len);
}

void CopyTrimmed(char* dest, size_t size, const uint8_t* field, size_t n) {
    // Leaves room for the NUL when the field would fill dest; size must not be 0.
    const std::string s = FieldString(field, n < size ? n : size - 1);
    std::memcpy(dest, s.data(), s.size());
    dest[s.size()] = '\0';
}

BoundedText& BoundedText::operator<<(const char* piece) {
    if (piece == nullptr) return *this;
    // One byte stays free for the NUL: a size of 4 keeps three characters, a size of 0 none.
    for (; *piece != '\0' && m_Used + 1 < m_Size; ++piece) m_Buffer[m_Used++] = *piece;
    if (m_Size != 0) m_Buffer[m_Used] = '\0';
    return *this;
}

BoundedText& BoundedText::operator<<(char c) {
    const char piece[2] = {c, '\0'};
    return *this << piece;
}

BoundedText& BoundedText::Whole(int64_t v) {
    char digits[24];
    FormatDigits(digits, v);
    return *this << digits;
}

BoundedText& BoundedText::Rounded(double v) {
    char digits[400];  // any double's whole digits
    FormatFloat(digits, sizeof digits, v, -1, 0, 0);
    return *this << digits;
}

void TrimLine(char* line) {
    size_t len = strnlen(line, kMsgLineChars);
    while (len > 0 && line[len - 1] == ' ') line[--len] = '\0';
}

}  // namespace msgarea
