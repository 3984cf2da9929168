// The fixed-width text fields of records and keys: zero-filled copies in,
// texts out (with or without their trailing blanks) and comparisons within a
// field's width. Every record family reads and writes its texts through these,
// and so do the order records of order entry and order trade (the namespace
// is the record families', who use them most).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace localdb {

// Copies a text into a fixed field: zero-filled, at most size - 1 characters.
inline void SetText(char* dest, size_t size, const char* text) {
    std::memset(dest, 0, size);
    if (!text) return;
    size_t n = strnlen(text, size - 1);
    std::memcpy(dest, text, n);
}
template <size_t N>
void SetText(char (&field)[N], const char* text) {
    SetText(field, N, text);
}
template <size_t N>
void SetText(char (&field)[N], const std::string& text) {
    SetText(field, N, text.c_str());
}

// The same for the key value of a blank-padded text: at most `width` of its
// characters (and at most size - 1), trailing blanks cut.
inline void SetTrimmedText(char* dest, size_t size, const char* text, size_t width) {
    std::memset(dest, 0, size);
    if (!text) return;
    size_t n = strnlen(text, width < size - 1 ? width : size - 1);
    std::memcpy(dest, text, n);
    while (n > 0 && dest[n - 1] == ' ') dest[--n] = '\0';
}

// The text of a fixed field (stops at its width when it is not zero-ended).
inline std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

// The same without its trailing blanks.
inline std::string TrimmedField(const char* field, size_t size) {
    std::string s = FieldText(field, size);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
template <size_t N>
std::string TrimmedField(const char (&field)[N]) {
    return TrimmedField(field, N);
}

// Equal texts within a fixed width.
inline bool SameField(const char* a, const char* b, size_t width) { return std::strncmp(a, b, width) == 0; }

// Whether a fixed field begins with a text (an empty text matches everything).
inline bool FieldStartsWith(const char* field, size_t width, const std::string& prefix) {
    return FieldText(field, width).starts_with(prefix);
}

}  // namespace localdb
