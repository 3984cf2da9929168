#include "sim/IndexMessages.h"

#include <cstdio>

#include "sim/ConfigText.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {

constexpr size_t kIndexFirstEntry = 42;
constexpr size_t kIndexEntrySize = 8;
constexpr size_t kErrorTextWidth = 128;

// "09:15" or "09:15:30" of the day of `now`, or an exchange time.
bool ParseTime(const std::string& s, uint32_t now, uint32_t& t) {
    int h = 0, m = 0, sec = 0;
    char tail = 0;
    const int n = std::sscanf(s.c_str(), "%d:%d:%d%c", &h, &m, &sec, &tail);
    if (s.find(':') != std::string::npos) {
        if (n < 2 || n > 3 || h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
        t = now - now % 86400 + uint32_t(h * 3600 + m * 60 + sec);
        return true;
    }
    long v = 0;
    if (!ToLong(s, v) || v < 0 || v > 0xFFFFFFFFL) return false;
    t = uint32_t(v);
    return true;
}

// "5123.45" in hundredths.
bool ParseHundredths(const std::string& s, int32_t& out) {
    const size_t dot = s.find('.');
    long whole = 0, frac = 0;
    if (!ToLong(s.substr(0, dot), whole) || whole < 0 || whole > 20000000) return false;
    if (dot != std::string::npos) {
        const std::string f = s.substr(dot + 1);
        if (f.empty() || f.size() > 2 || !ToLong(f, frac) || frac < 0) return false;
        if (f.size() == 1) frac *= 10;
    }
    out = int32_t(whole * 100 + frac);
    return true;
}

}  // namespace

Bytes BuildMainIndexValues(const std::vector<IndexValue>& values, uint32_t now, int count) {
    Bytes m = NewMessage(kTcMainIndexValues, kIndexFirstEntry + values.size() * kIndexEntrySize, now);
    PutI16(m, 40, int16_t(count < 0 ? int(values.size()) : count));
    for (size_t i = 0; i < values.size(); ++i) {
        PutU32(m, kIndexFirstEntry + i * kIndexEntrySize, values[i].time);
        PutI32(m, kIndexFirstEntry + i * kIndexEntrySize + 4, values[i].value);
    }
    return m;
}

Bytes BuildMainIndexError(uint16_t error, const std::string& text, int market, uint32_t now) {
    const size_t at = market == 0 ? 52 : 54;
    Bytes m = NewMessage(kTcMainIndexValues, at + kErrorTextWidth, now, error);
    PutText(m, at, kErrorTextWidth, text);
    return m;
}

std::vector<IndexValue> WalkValues(MainIndex& index, uint32_t now, int n) {
    std::vector<IndexValue> out;
    for (int i = 0; i < n; ++i) out.push_back({now - uint32_t(60 * (n - 1 - i)), index.Step()});
    return out;
}

bool ParseIndexValues(const std::string& list, uint32_t now, std::vector<IndexValue>& out, std::string& error) {
    out.clear();
    for (const std::string& item : SplitFields(list, ',')) {
        const size_t colon = item.rfind(':');
        IndexValue v;
        if (colon == std::string::npos || !ParseTime(item.substr(0, colon), now, v.time) ||
            !ParseHundredths(item.substr(colon + 1), v.value)) {
            error = "values are TIME:VALUE,... (TIME HH:MM[:SS] or an exchange time, VALUE such as 5123.45), not " +
                    item;
            return false;
        }
        out.push_back(v);
    }
    if (out.empty()) error = "values names no value";
    return !out.empty();
}

bool ParseIndexMaps(const std::string& list, std::vector<IndexMap>& out, std::string& error) {
    out.clear();
    for (const std::string& item : SplitFields(list, ',')) {
        const std::vector<std::string> f = SplitFields(item, ':');
        long n = 0;
        if (f.size() != 4 || f[0].empty() || f[0].size() > 26 || f[1].size() > 10 || f[2].size() != 1 ||
            !ToLong(f[3], n) || n < INT32_MIN || n > INT32_MAX) {
            error = "entries are NAME:SHORT:C:N,... (name at most 26 characters, short name 10, one character), not " +
                    item;
            return false;
        }
        out.push_back({f[0], f[1], uint8_t(f[2][0]), int32_t(n)});
    }
    if (out.empty()) error = "entries names no entry";
    return !out.empty();
}

Bytes BuildIndexInquiryReply(const MainIndex& x, uint32_t now) {
    Bytes m = NewMessage(kTcIndexInquiryReply, kIndexInquiryReplySize, now);
    PutI16(m, 40, 1);
    PutI32(m, 42, x.WeekHigh52());
    PutI32(m, 46, x.WeekLow52());
    PutI32(m, 50, x.PreviousClose());
    PutI32(m, 54, x.Open());
    PutI32(m, 58, x.High());
    PutI32(m, 62, x.Low());
    PutI32(m, 66, x.Current());
    m[70] = x.NetChange() > 0 ? '+' : ' ';
    PutI32(m, 72, x.PercentChange());
    PutI32(m, 76, x.NetChange());
    return m;
}

Bytes BuildIndexInquiryValue(int16_t value, uint32_t now) {
    Bytes m = NewMessage(kTcIndexInquiryValue, kIndexInquiryValueSize, now);
    PutI16(m, 40, value);
    return m;
}

}  // namespace hostsim
