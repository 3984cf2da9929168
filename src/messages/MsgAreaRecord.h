// The message-area record the formatter fills (the user database's message
// record, one definition), the host message it reads, and the bounded line
// appends every formatting operation uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/HostMessage.h"
#include "localdb/records/UserRecords.h"

using MSG_AREA_RECORD = ldb_message_info;

constexpr size_t kMsgLineChars = 150;  // a line holds at most 150 characters and its NUL
constexpr int kMsgMaxLines = 4;

namespace msgarea {

// Header fields (PC order).
inline int32_t HeaderTime(const HostMessage& m) {
    int32_t t;
    std::memcpy(&t, m.data + 4, 4);
    return t;
}
inline int16_t HeaderCode(const HostMessage& m) {
    int16_t c;
    std::memcpy(&c, m.data + 10, 2);
    return c;
}
inline int16_t HeaderError(const HostMessage& m) {
    int16_t c;
    std::memcpy(&c, m.data + 12, 2);
    return c;
}

// A big-endian body field turned into PC order in place; its value.
int16_t Reverse16(uint8_t* field);
int32_t Reverse32(uint8_t* field);
int64_t Reverse64(uint8_t* field);
double ReverseDouble(uint8_t* field);

// Appends up to n characters of text (stopping at a NUL) so that the line
// never passes 150 characters.
void Append(char* line, const char* text, size_t n = kMsgLineChars);
inline void Append(char* line, const std::string& text) { Append(line, text.c_str(), text.size()); }
void AppendChar(char* line, char c);
// A text field of n bytes, copied to dest (size bytes) without its trailing
// blanks and NULs, NUL-terminated.
void CopyTrimmed(char* dest, size_t size, const uint8_t* field, size_t n);
// The field's characters up to n, without trailing blanks and NULs.
std::string FieldString(const uint8_t* field, size_t n);
// Cuts the line's trailing blanks.
void TrimLine(char* line);

// A text put together piece by piece in a buffer of `size` bytes and cut as
// one formatted print into the buffer would cut it: the pieces a line's
// print took ("%s", "%ld", "%.0f"), without the print's format read for
// every message.
class BoundedText {
public:
    BoundedText(char* buffer, size_t size) : m_Buffer(buffer), m_Size(size) {
        if (m_Size != 0) m_Buffer[0] = '\0';
    }
    BoundedText& operator<<(const char* piece);
    BoundedText& operator<<(char c);
    BoundedText& Whole(int64_t v);    // "%ld"
    BoundedText& Rounded(double v);   // "%.0f"
    const char* Text() const { return m_Buffer; }

private:
    char* m_Buffer;
    size_t m_Size;
    size_t m_Used = 0;
};

}  // namespace msgarea
