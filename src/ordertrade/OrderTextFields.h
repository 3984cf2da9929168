// Reading the texts of an ORDER_INFO: each within its area (a text without a
// NUL stops at the area's end); a text that holds no number reads 0, as the
// field captions do.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/FieldText.h"
#include "runtime/CUtility.h"
#include "runtime/HostUnits.h"

namespace ordertrade {

using localdb::FieldText;
// Copies a text into an area of a record in use, cut to fit and NUL-ended;
// the bytes after the NUL keep what the record held (a zeroed record takes
// localdb::SetText instead).
template <size_t N>
inline void OverwriteText(char (&out)[N], const char* text) {
    const size_t n = std::min(std::strlen(text), N - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}
template <size_t N>
inline void OverwriteText(char (&out)[N], const std::string& text) {
    OverwriteText(out, text.c_str());
}
inline bool EqualsNoCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
inline bool StartsWithNoCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    return a.size() >= n && EqualsNoCase(a.substr(0, n), b);
}
// A decimal integer at the start of the text (after blanks); 0 otherwise.
inline int32_t Number(const std::string& s) {
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}
template <size_t N>
inline int32_t Number(const char (&f)[N]) {
    return Number(FieldText(f));
}
inline bool HasDigit(const std::string& s) {
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c))) return true;
    return false;
}
// A price text in host units (value x 10^7); 0 when the text holds no number.
inline int32_t Price(const std::string& s) { return static_cast<int32_t>(runtime::HostUnits(s)); }
template <size_t N>
inline int32_t Price(const char (&f)[N]) {
    return Price(FieldText(f));
}
// "HH:MM" as minutes.
inline int32_t PeriodMinutes(const std::string& s) {
    const size_t colon = s.find(':');
    if (colon == std::string::npos) return Number(s) * 60;
    return Number(s.substr(0, colon)) * 60 + Number(s.substr(colon + 1));
}

}  // namespace ordertrade
