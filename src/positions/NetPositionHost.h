#pragma once
// The host's net position inquiry: the request of one page and the reading of
// its reply, bounded by the bytes that arrived.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "positions/ContractPosition.h"
#include "positions/OwnPositionBuild.h"

namespace positions {

// One page request; big-endian on the wire except the header's code and
// length, which the interactive connection converts when it sends.
struct NET_POSITION_REQUEST {
  std::uint8_t header_0[10];
  std::uint8_t code[2];            // 10
  std::uint8_t header_12[26];
  std::uint8_t length[2];          // 38
  char own_member[5];              // 40: zero for member type 1
  char entered_member[5];          // 45: blank-padded
  std::uint8_t member_type[2];     // 50
  std::uint8_t branch[2];          // 52
  std::uint8_t user[4];            // 54
  std::uint8_t resume_token[4];    // 58
  char side;                       // 62: 'A', 'L', 'S'
  char scope[3];                   // 63: "ALL", "PRO", "CLI"; zero otherwise
  char day;                        // 66: 'D'
  char cumulative;                 // 67: 'Y' or 'N'
  char participant[12];            // 68: blanks unless a participant is asked
};
static_assert(sizeof(NET_POSITION_REQUEST) == 80);

// One record of the reply.
struct NET_POSITION_RECORD {
  std::uint8_t token[4];
  std::uint8_t net_quantity[4];
  std::uint8_t net_value[8];  // a double in host units, big-endian
};
static_assert(sizeof(NET_POSITION_RECORD) == 16);

inline constexpr std::size_t kNetPositionCountOffset = 40;
inline constexpr std::size_t kNetPositionRecordsOffset = 42;

struct NetPositionRequestFields {
  std::string ownMember;
  std::string enteredMember;
  std::int16_t memberType = 0;
  std::int16_t branch = 0;
  std::int32_t user = 0;
  std::int32_t resumeToken = 0;
  SideSelector side = SideSelector::All;
  PositionScope scope = PositionScope::All;
  bool cumulative = false;
  std::string participant;  // scope Participant
};

NET_POSITION_REQUEST BuildNetPositionRequest(const NetPositionRequestFields& fields);

struct HostNetPosition {
  std::int32_t token;
  std::int32_t netQuantity;
  double netValueHostUnits;
};

struct NetPositionReply {
  std::int16_t error = 0;
  std::vector<HostNetPosition> records;  // only those wholly inside the bytes that arrived
  bool countInvalid = false;             // negative, or more than arrived
};

// Reads a 1772 reply whose header is already in machine order.
NetPositionReply ReadNetPositionReply(const HostMessage& message, std::int16_t error);

// The shown value of a host record in hundredths of a lakh: 0 below 100,000
// host units, else negated and rounded away from zero.
std::int64_t HostValueLakhs(double netValueHostUnits);

}  // namespace positions
