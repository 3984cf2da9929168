#include "sim/Messages.h"

#include <ctime>

namespace hostsim {

Bytes NewMessage(uint16_t code, size_t length, uint32_t exchTime, uint16_t error) {
    Bytes m(length < kHeaderSize ? kHeaderSize : length, 0);
    PutU32(m, kHdrTime, exchTime);
    PutU16(m, kHdrCode, code);
    PutU16(m, kHdrError, error);
    PutU16(m, kHdrLength, static_cast<uint16_t>(m.size()));
    return m;
}

uint32_t ExchangeTimeFromUnix(int64_t unixSeconds) {
    // 1980-01-01 00:00:00 UTC; the exchange counts in its local zone.
    constexpr int64_t kEpoch1980 = 315532800;
    time_t t = static_cast<time_t>(unixSeconds);
    struct tm local {};
    localtime_r(&t, &local);
    int64_t v = unixSeconds + local.tm_gmtoff - kEpoch1980;
    return v < 0 ? 0u : static_cast<uint32_t>(v);
}

uint32_t ExchangeTimeNow() { return ExchangeTimeFromUnix(static_cast<int64_t>(std::time(nullptr))); }

void StampInteractive(Bytes& m, uint64_t sequence, int stream) {
    PutU64(m, kHdrSequence, sequence);
    if (m.size() > kHdrStream) m[kHdrStream] = static_cast<uint8_t>(stream);
}

void StampBroadcastStream(Bytes& m, int stream) {
    PutText(m, kHdrStreamText, 7, std::to_string(stream));
}

Bytes BuildInvitation(uint16_t count) {
    Bytes m = NewMessage(kTcInvitation, 42);
    PutU16(m, 40, count);
    return m;
}

Bytes BuildErrorReply(uint16_t code, uint16_t error, const std::string& text, uint32_t exchTime) {
    Bytes m = NewMessage(code, 182, exchTime, error);
    PutText(m, 54, 128, text);
    return m;
}

static Bytes Wrap(uint16_t code, const Bytes& inner, uint32_t exchTime) {
    Bytes m = NewMessage(code, kHeaderSize + inner.size(), exchTime);
    std::copy(inner.begin(), inner.end(), m.begin() + kHeaderSize);
    return m;
}

Bytes WrapUpdate(const Bytes& inner, uint32_t exchTime) { return Wrap(kTcLdbUpdateWrapper, inner, exchTime); }
Bytes WrapDownload(const Bytes& inner, uint32_t exchTime) { return Wrap(kTcMsgDownloadData, inner, exchTime); }

Bytes BuildGeneralMessage(const std::string& text, uint32_t exchTime) {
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
