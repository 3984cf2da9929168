// Host (big-endian) field order, header swaps and the appending of host numbers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/sys/ExchangeTime.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"

namespace {

// The exchange's local time of day at a Unix time, in seconds. A zone's
// offset from UTC changes only on a quarter hour, so the shift from UTC's
// time of day found last is kept on the thread for its quarter hour while the
// exchange zone setting and TZ stay the same: every request's header is
// stamped on the interactive thread, where the C library takes its zone lock
// and walks its rules. False when the time cannot be converted.
bool LocalTimeOfDay(int64_t unixSeconds, int64_t& secondsOfDay) {
    struct Kept {
        int64_t quarter = -1;
        uint64_t zone = 0;
        const char* tz = nullptr;
        int64_t shift = 0;  // local time of day minus UTC's, modulo a day
    };
    thread_local Kept kept;
    constexpr int64_t kDay = 86400;
    const int64_t utc = (unixSeconds % kDay + kDay) % kDay;
    const int64_t quarter = (unixSeconds - utc) / 900 + utc / 900;  // floor(unixSeconds / 900)
    const uint64_t zone = platform::ExchangeZoneVersion();
    const char* tz = std::getenv("TZ");
    if (kept.quarter != quarter || kept.zone != zone || kept.tz != tz) {
        std::tm tm{};
        if (!runtime::ExchangeLocalTime(unixSeconds, tm)) return false;
        const int64_t local = int64_t{tm.tm_hour} * 3600 + tm.tm_min * 60 + tm.tm_sec;
        kept = Kept{quarter, zone, tz, ((local - utc) % kDay + kDay) % kDay};
    }
    secondsOfDay = (utc + kept.shift) % kDay;
    return true;
}

uint8_t* At(void* message, size_t offset) { return static_cast<uint8_t*>(message) + offset; }

// Copies a text field of at most srcWidth bytes (it may fill the field without
// a NUL) into a dstWidth-byte field, always terminated.
void CopyField(void* record, size_t dstOffset, size_t dstWidth, const void* src, size_t srcWidth) {
    char* dst = static_cast<char*>(record) + dstOffset;
    const char* s = static_cast<const char*>(src);
    size_t n = strnlen(s, srcWidth);
    if (n > dstWidth - 1) n = dstWidth - 1;
    std::memset(dst, 0, dstWidth);
    std::memcpy(dst, s, n);
}

void ClearField(void* record, size_t offset, size_t width) { std::memset(static_cast<char*>(record) + offset, 0, width); }

bool IsXX(const void* field, size_t width) {
    char buf[8] = {};
    std::memcpy(buf, field, width < sizeof buf ? width : sizeof buf - 1);
    return std::strncmp(buf, "XX", 2) == 0 && (buf[2] == '\0' || buf[2] == ' ');
}

int32_t ReadInt32(const void* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Where one leg's texts are found in a two-leg contract record and put in the
// order/trade request record. A source offset of 0 means the record has no such field.
struct LegLayout {
    size_t instrument, symbol, series, expiry, strike, optionType;
};
struct SlipLayout {
    LegLayout src[2];
};

constexpr LegLayout kRequestLegs[2] = {{27, 34, 45, 48, 60, 72}, {152, 159, 170, 173, 185, 197}};
constexpr size_t kRequestBook = 24;
constexpr size_t kBookWidth = 3, kInstrumentWidth = 7, kSymbolWidth = 11, kSeriesWidth = 3, kDateWidth = 12,
                 kStrikeWidth = 12, kOptionWidth = 3;

constexpr SlipLayout kWithSeries = {{{12, 19, 30, 36, 40, 44}, {50, 57, 68, 72, 76, 80}}};
constexpr SlipLayout kNoSeries = {{{12, 19, 0, 32, 36, 40}, {43, 50, 0, 64, 68, 72}}};

void FillSlip(const void* legs, void* request, const SlipLayout& layout) {
    if (legs == nullptr || request == nullptr) return;
    const uint8_t* in = static_cast<const uint8_t*>(legs);
    for (int leg = 0; leg < 2; ++leg) {
        const LegLayout& s = layout.src[leg];
        const LegLayout& d = kRequestLegs[leg];
        CopyField(request, d.instrument, kInstrumentWidth, in + s.instrument, kInstrumentWidth);
        CopyField(request, d.symbol, kSymbolWidth, in + s.symbol, kSymbolWidth);
        if (s.series != 0) {
            if (IsXX(in + s.series, kSeriesWidth))
                ClearField(request, d.series, kSeriesWidth);
            else
                CopyField(request, d.series, kSeriesWidth, in + s.series, kSeriesWidth);
        }
        char date[16] = {};
        CUtility::ExchTimeToDateTimeTextSp(ReadInt32(in + s.expiry), date, nullptr, 0);
        CopyField(request, d.expiry, kDateWidth, date, sizeof date);
        if (IsXX(in + s.optionType, kOptionWidth)) {
            ClearField(request, d.optionType, kOptionWidth);
            ClearField(request, d.strike, kStrikeWidth);
        } else {
            CopyField(request, d.optionType, kOptionWidth, in + s.optionType, kOptionWidth);
            char strike[16];
            std::snprintf(strike, sizeof strike, "%d", ReadInt32(in + s.strike));
            CopyField(request, d.strike, kStrikeWidth, strike, sizeof strike);
        }
    }
    // The letter of book type 1 (normal market).
    CopyField(request, kRequestBook, kBookWidth, "N", 2);
}

}  // namespace

void CUtility::ReverseBytes(void* field, int n) {
    if (field == nullptr || n < 1 || n > 8) return;
    uint8_t tmp[8];
    std::memcpy(tmp, field, static_cast<size_t>(n));
    uint8_t* p = static_cast<uint8_t*>(field);
    for (int i = 0; i < n; ++i) p[i] = tmp[n - 1 - i];
}

void CUtility::SwapHeaderBytes(void* message) {
    if (message == nullptr) return;
    ReverseBytes(At(message, 10), 2);
    ReverseBytes(At(message, 12), 2);
    ReverseBytes(At(message, 38), 2);
    ReverseBytes(At(message, 4), 4);
}

void CUtility::SwapBcastHeaderBytes(void* message) {
    if (message == nullptr) return;
    ReverseBytes(At(message, 10), 2);
    ReverseBytes(At(message, 38), 2);
    ReverseBytes(At(message, 12), 2);
    ReverseBytes(At(message, 4), 4);
}

void CUtility::SwapIndexBcastFields(void* message) {
    if (message == nullptr) return;
    for (size_t offset : {4, 40, 44, 48, 52, 72}) ReverseBytes(At(message, offset), 4);
}

void CUtility::StampHeaderTime(uint8_t* hour, uint8_t* minute, uint8_t* second, uint8_t* hundredths) {
    StampHeaderTimeAt(runtime::PcTimeMs(), hour, minute, second, hundredths);
}

void CUtility::StampHeaderTimeAt(int64_t nowMs, uint8_t* hour, uint8_t* minute, uint8_t* second,
                                 uint8_t* hundredths) {
    int64_t secondsOfDay = 0;
    if (!LocalTimeOfDay(nowMs / 1000, secondsOfDay)) secondsOfDay = 0;
    const int64_t ms = nowMs % 1000;
    const int64_t h = secondsOfDay * 100 + ms / 10;
    if (hour != nullptr) *hour = static_cast<uint8_t>(h / 360000 % 24);
    if (minute != nullptr) *minute = static_cast<uint8_t>(h / 6000 % 60);
    if (second != nullptr) *second = static_cast<uint8_t>(h / 100 % 60);
    if (hundredths != nullptr) *hundredths = static_cast<uint8_t>(h % 100);
}

double CUtility::BytesToDouble(const void* field) {
    if (field == nullptr) return 0.0;
    const uint8_t* b = static_cast<const uint8_t*>(field);
    double v = 0.0;
    for (int i = 0; i < 8; ++i) v = v * 256.0 + b[i];
    return v;
}

void CUtility::FormatAmount(const void* amount, std::string& text, int noBlank) {
    if (amount == nullptr) return;
    uint8_t raw[4];
    std::memcpy(raw, amount, 4);
    ReverseBytes(raw, 4);
    const int32_t value = ReadInt32(raw);
    // "%9.0f" of a whole number: its digits after the blanks skipped below.
    char buf[24];
    if (value > 999999999)
        std::memcpy(buf, "***", 4);
    else
        FormatDigits(buf, value);
    size_t skipped = 0;
    while (buf[skipped] == ' ') ++skipped;
    if (noBlank == 0) text += ' ';
    text.append(buf + skipped, strnlen(buf + skipped, 10 - skipped));
}

void CUtility::AppendDouble(std::string& text, const void* field) {
    if (field == nullptr) return;
    uint8_t raw[8];
    std::memcpy(raw, field, 8);
    ReverseBytes(raw, 8);
    double v;
    std::memcpy(&v, raw, sizeof v);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    text += buf;
    for (LineCounter = 0; LineCounter < 2; ++LineCounter) text += ' ';
}

void CUtility::AppendLong(std::string& text, const void* field) {
    if (field == nullptr) return;
    uint8_t raw[4];
    std::memcpy(raw, field, 4);
    ReverseBytes(raw, 4);
    text += std::to_string(ReadInt32(raw));
    for (LineCounter = 0; LineCounter < 2; ++LineCounter) text += ' ';
}

void CUtility::AppendShort(std::string& text, const void* field) {
    if (field == nullptr) return;
    uint8_t raw[2];
    std::memcpy(raw, field, 2);
    ReverseBytes(raw, 2);
    int16_t v;
    std::memcpy(&v, raw, sizeof v);
    text += std::to_string(v);
    for (LineCounter = 0; LineCounter < 2; ++LineCounter) text += ' ';
}

void CUtility::FillSlipRecord(const void* legs, void* request) { FillSlip(legs, request, kWithSeries); }

void CUtility::FillSlipRecordNoSeries(const void* legs, void* request) { FillSlip(legs, request, kNoSeries); }
