// One host message as it arrived, and the one reader of the big-endian fields
// every host message carries: a field that lies past the bytes that arrived
// reads 0 or empty and marks the view short, so a short or hostile message
// is never read out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/WireBytes.h"

// A host message: its header already in PC order, its body big-endian until
// an operation reverses the fields it reads in place.
struct HostMessage {
    uint8_t* data = nullptr;
    size_t length = 0;
    // Set by a read that reached past `length`.
    mutable bool isShort = false;

    // Whether n bytes at `at` arrived.
    bool Has(size_t at, size_t n) const { return data != nullptr && at <= length && n <= length - at; }
    bool Short() const { return isShort; }

    int16_t Be16(size_t at) const { return Take(at, 2) ? static_cast<int16_t>(wire::GetBe16(data + at)) : 0; }
    int32_t Be32(size_t at) const { return Take(at, 4) ? static_cast<int32_t>(wire::GetBe32(data + at)) : 0; }
    int64_t Be64(size_t at) const { return Take(at, 8) ? static_cast<int64_t>(wire::GetBe64(data + at)) : 0; }
    double BeDouble(size_t at) const { return Take(at, 8) ? wire::GetBeDouble(data + at) : 0.0; }
    // The n-byte text field at `at` up to its first NUL, without trailing blanks.
    std::string Text(size_t at, size_t n) const {
        if (!Take(at, n)) return {};
        const char* p = reinterpret_cast<const char*>(data + at);
        size_t len = 0;
        while (len < n && p[len] != '\0') ++len;
        while (len > 0 && p[len - 1] == ' ') --len;
        return std::string(p, len);
    }

private:
    bool Take(size_t at, size_t n) const {
        if (Has(at, n)) return true;
        isShort = true;
        return false;
    }
};
