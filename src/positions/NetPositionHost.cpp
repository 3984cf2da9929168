/*
 * Builds the fixed 80-byte request for one page of net positions and turns the reply bytes into
 * records in machine order. The reader takes no more records than the message has room for,
 * whatever count it states. HostValueLakhs then converts a record's raw value for display.
 */
#include "positions/NetPositionHost.h"

#include <cmath>
#include <cstring>

#include "common/WireBytes.h"

namespace positions {

namespace {
// Fills the whole field with the pad first, so short text leaves no stray bytes. Longer text is
// cut and no terminator is added: "AB" in five blank-padded bytes is "AB" and three blanks.
void PutText(char* out, std::size_t size, const std::string& text, char pad) {
  std::memset(out, pad, size);
  std::memcpy(out, text.data(), std::min(size, text.size()));
}
}  // namespace

NET_POSITION_REQUEST BuildNetPositionRequest(const NetPositionRequestFields& f) {
  NET_POSITION_REQUEST r;
  // Zeroes the header bytes and the scope field, which the Participant and Account cases below
  // leave untouched.
  std::memset(&r, 0, sizeof r);
  std::memset(r.participant, ' ', sizeof r.participant);
  const std::uint16_t code = static_cast<std::uint16_t>(TC_NET_POSITION_REQ);
  const std::uint16_t length = sizeof(NET_POSITION_REQUEST);
  std::memcpy(r.code, &code, sizeof code);
  std::memcpy(r.length, &length, sizeof length);
  if (f.memberType != 1) PutText(r.own_member, sizeof r.own_member, f.ownMember, '\0');
  PutText(r.entered_member, sizeof r.entered_member, f.enteredMember, ' ');
  wire::PutBe16(r.member_type, static_cast<std::uint16_t>(f.memberType));
  wire::PutBe16(r.branch, static_cast<std::uint16_t>(f.branch));
  wire::PutBe32(r.user, static_cast<std::uint32_t>(f.user));
  wire::PutBe32(r.resume_token, static_cast<std::uint32_t>(f.resumeToken));
  // 'L' and 'S' match the long and short leg pairs that LegCounts selects for Open and Close.
  r.side = f.side == SideSelector::Open ? 'L' : f.side == SideSelector::Close ? 'S' : 'A';
  switch (f.scope) {
    case PositionScope::All:
      std::memcpy(r.scope, "ALL", 3);
      break;
    case PositionScope::Proprietary:
      std::memcpy(r.scope, "PRO", 3);
      break;
    case PositionScope::AllClients:
      std::memcpy(r.scope, "CLI", 3);
      break;
    case PositionScope::Participant:
      PutText(r.participant, sizeof r.participant, f.participant, ' ');
      break;
    case PositionScope::Account:
      break;
  }
  r.day = 'D';
  r.cumulative = f.cumulative ? 'Y' : 'N';
  return r;
}

// A reply with an error returns before its body is read, so its records stay empty and
// countInvalid stays false.
NetPositionReply ReadNetPositionReply(const HostMessage& message, std::int16_t error) {
  NetPositionReply reply;
  reply.error = error;
  if (error != 0) return reply;
  const int count = message.Be16(kNetPositionCountOffset);
  if (message.Short()) {
    reply.countInvalid = true;
    return reply;
  }
  // Comparing first keeps the unsigned subtraction from wrapping on a short message. A length of
  // 80 leaves 38 bytes, room for 2 whole records; a stated count of 3 then sets countInvalid and
  // still yields those 2.
  const std::size_t room =
      message.length > kNetPositionRecordsOffset ? (message.length - kNetPositionRecordsOffset) / 16 : 0;
  if (count < 0 || static_cast<std::size_t>(count) > room) reply.countInvalid = true;
  const std::size_t n = count < 0 ? 0 : std::min(static_cast<std::size_t>(count), room);
  reply.records.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kNetPositionRecordsOffset + i * sizeof(NET_POSITION_RECORD);
    reply.records.push_back({message.Be32(at), message.Be32(at + 4), message.BeDouble(at + 8)});
  }
  return reply;
}

std::int64_t HostValueLakhs(double netValueHostUnits) {
  // The limit applies to the magnitude, so -99,999 gives 0 as well. NaN and infinities stop here
  // because llround has no usable result for them.
  if (!std::isfinite(netValueHostUnits) || std::fabs(netValueHostUnits) < 100'000.0) return 0;
  // Whole host units are money units; the value is far inside 2^63.
  const double bounded = std::fmax(std::fmin(-netValueHostUnits, 9.0e18), -9.0e18);
  return LakhsAwayFromZero(static_cast<MoneyUnits>(std::llround(bounded)));
}

}  // namespace positions
