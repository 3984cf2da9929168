/*
 * Builds the host's messages as byte buffers and converts between Unix time, calendar dates and
 * exchange time. Each builder gets a zero-filled buffer with a filled header from NewMessage and
 * then writes its fields at fixed offsets, so bytes it does not set stay 0. Sequence and stream
 * numbers are not part of building: the stamp functions add them to a finished message.
 */
#include "sim/Messages.h"

#include <ctime>

namespace hostsim {

// A length below the header size is raised to it, so the header writes always have room. The
// length field counts the whole message in 16 bits, which limits a message to 65535 bytes.
Bytes NewMessage(uint16_t code, size_t length, uint32_t exchTime, uint16_t error) {
    Bytes m(length < kHeaderSize ? kHeaderSize : length, 0);
    PutU32(m, kHdrTime, exchTime);
    PutU16(m, kHdrCode, code);
    PutU16(m, kHdrError, error);
    PutU16(m, kHdrLength, static_cast<uint16_t>(m.size()));
    return m;
}

uint32_t ExchangeTimeFromUnix(int64_t unixSeconds) {
    // Exchange time 0 is 1 January 1980 00:00 at UTC+05:30, whatever the
    // zone of the machine the host runs on.
    int64_t v = unixSeconds - kExchangeEpochUnix;
    // Without the clamp, a time before 1980 would wrap to a date far in the future.
    return v < 0 ? 0u : static_cast<uint32_t>(v);
}

uint32_t ExchangeDateFromCivil(int year, int month, int day) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    // The date's midnight at the exchange: days since 1980 in whole days.
    int64_t days = (int64_t(timegm(&t)) - 315532800) / 86400;
    // Example: 2 January 1980 is day 1 and gives 86400; earlier dates than 1980 give 0.
    return days < 0 ? 0u : static_cast<uint32_t>(days * 86400);
}

void ExchangeCivilDate(uint32_t exchTime, int& year, int& month, int& day) {
    // Whole exchange days since 1980 are whole days since 1 January 1980 UTC.
    const time_t midnight = time_t(exchTime / 86400) * 86400 + 315532800;
    struct tm t {};
    // Read as UTC, because local time would shift the date by the machine's zone.
    gmtime_r(&midnight, &t);
    year = t.tm_year + 1900;
    month = t.tm_mon + 1;
    day = t.tm_mday;
}

uint32_t ExchangeTimeNow() { return ExchangeTimeFromUnix(static_cast<int64_t>(std::time(nullptr))); }

void StampInteractive(Bytes& m, uint64_t sequence, int stream) {
    PutU64(m, kHdrSequence, sequence);
    // MessageLog::Keep files a message by this byte, so stamping has to come before keeping.
    if (m.size() > kHdrStream) m[kHdrStream] = static_cast<uint8_t>(stream);
}

void StampBroadcastStream(Bytes& m, int stream) {
    // The broadcast stream goes out as text, unlike the single binary byte of an interactive
    // message.
    PutText(m, kHdrStreamText, 7, std::to_string(stream));
}

Bytes BuildInvitation(uint16_t count) {
    Bytes m = NewMessage(kTcInvitation, 42);
    PutU16(m, 40, count);
    return m;
}

Bytes BuildErrorReply(uint16_t code, uint16_t error, const std::string& text, uint32_t exchTime) {
    // The text field takes bytes 54 to 181, so the reply is 182 bytes long whatever the text.
    Bytes m = NewMessage(code, 182, exchTime, error);
    PutText(m, 54, 128, text);
    return m;
}

static Bytes Wrap(uint16_t code, const Bytes& inner, uint32_t exchTime) {
    Bytes m = NewMessage(code, kHeaderSize + inner.size(), exchTime);
    // The inner message is copied with its own header, behind the outer one.
    std::copy(inner.begin(), inner.end(), m.begin() + kHeaderSize);
    return m;
}

Bytes WrapUpdate(const Bytes& inner, uint32_t exchTime) { return Wrap(kTcLdbUpdateWrapper, inner, exchTime); }
Bytes WrapDownload(const Bytes& inner, uint32_t exchTime) { return Wrap(kTcMsgDownloadData, inner, exchTime); }

Bytes BuildUserReply(uint16_t code, const UserEntry& u, uint32_t t, const std::string& memberName,
                     uint64_t downloadPoint) {
    Bytes m = NewMessage(code, kLogonPlainLength, t);
    PutI32(m, 40, u.id);
    PutText(m, 76, 26, u.name);
    PutText(m, 106, 5, u.member);
    m[111] = 0;
    PutI16(m, 112, u.branch);
    PutU32(m, 118, t - t % 86400);  // the host's database date
    m[122] = u.level;
    PutText(m, 123, 50, memberName);
    m[173] = ' ';
    PutI16(m, 174, u.type);
    PutU64(m, 176, downloadPoint);
    PutText(m, 184, 14, "");
    m[198] = 'A';
    m[200] = 0x80;  // eligible for the normal market
    PutI16(m, 202, u.category);
    m[204] = u.view;
    PutText(m, 205, 25, u.name);
    m[230] = u.crossBranch;
    m[231] = u.adminInquiry;
    return m;
}

Bytes BuildGeneralMessage(const std::string& text, uint32_t exchTime) {
    // With the text cut at 239 bytes, the longest message is 319 bytes.
    std::string t = text.substr(0, 239);
    Bytes m = NewMessage(kTcGeneralMessage, 80 + t.size(), exchTime);
    PutU16(m, 40, 0);           // every user
    PutText(m, 42, 5, "");      // every member
    PutText(m, 47, 3, "GEN");
    m[76] = 0x80;               // carries a text
    PutU16(m, 78, static_cast<uint16_t>(t.size()));
    PutText(m, 80, t.size(), t);
    return m;
}

}  // namespace hostsim
