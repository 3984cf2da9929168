// Builders of the host messages the simulator sends, and readers of the fields
// it takes from the terminal's requests. Every builder returns a complete
// message whose header (code, error, length, time) is big-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Codes.h"
#include "sim/HostConfig.h"
#include "sim/Wire.h"

namespace hostsim {

inline uint16_t MsgCode(const Bytes& m) { return GetU16(m, kHdrCode); }
inline uint16_t MsgError(const Bytes& m) { return GetU16(m, kHdrError); }
inline uint16_t MsgLength(const Bytes& m) { return GetU16(m, kHdrLength); }

// A zero-filled message of `length` bytes with its code, length and time set.
Bytes NewMessage(uint16_t code, size_t length, uint32_t exchTime = 0, uint16_t error = 0);

// Exchange time: seconds since 1 January 1980 00:00 at UTC+05:30, the
// exchange's zone; the same on every machine.
constexpr int64_t kExchangeEpochUnix = 315513000;
uint32_t ExchangeTimeFromUnix(int64_t unixSeconds);
// The exchange time of a date's midnight at the exchange.
uint32_t ExchangeDateFromCivil(int year, int month, int day);
// The calendar date at the exchange of an exchange time.
void ExchangeCivilDate(uint32_t exchTime, int& year, int& month, int& day);
uint32_t ExchangeTimeNow();

// Sets the stamp of an interactive message: sequence in 22-29, stream at 37.
void StampInteractive(Bytes& m, uint64_t sequence, int stream);
// Sets the stream number of a broadcast message as decimal text at offset 30.
void StampBroadcastStream(Bytes& m, int stream);

// The invitation (15000) granting `count` frames.
Bytes BuildInvitation(uint16_t count);

// An error reply of any code: header with the error code and the host's text
// at offset 54 (128 characters), as refused replies carry it.
Bytes BuildErrorReply(uint16_t code, uint16_t error, const std::string& text, uint32_t exchTime);

// 7304 wrapping one update message (whose header is already big-endian).
Bytes WrapUpdate(const Bytes& inner, uint32_t exchTime);
// 7021 carrying one stored message.
Bytes WrapDownload(const Bytes& inner, uint32_t exchTime);

// The 278-byte plain body of a logon reply (2301, 2311, and the report
// connection's 1901) for user `u`.
Bytes BuildUserReply(uint16_t code, const UserEntry& u, uint32_t exchTime, const std::string& memberName,
                     uint64_t downloadPoint);

// General message 6501 with a text to all members.
Bytes BuildGeneralMessage(const std::string& text, uint32_t exchTime);

}  // namespace hostsim
