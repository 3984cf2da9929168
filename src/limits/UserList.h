// The member's user list as every user list of the limits and user
// administration windows asks for it, reads it and merges it into a combo:
// the 48-byte request (5126, 5135, 5116), the reply's ids bounded by what
// arrived, and the combo's entries added in reply order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/Window.h"

class CMarketSession;
struct HostMessage;

namespace userlist {

constexpr int kMaxUsers = 100;
constexpr size_t kRequestLength = 48, kCountAt = 40, kIdsAt = 48;

enum Branch : int { kNoBranch = 0, kManagersBranch = 1 };
// The request of `code`: the session's member id over five blanks, a zero,
// and at 46 the session's branch when `branch` asks for it and the session
// is a branch manager's, else 0.
std::vector<uint8_t> Request(int16_t code, const CMarketSession& session, Branch branch = kManagersBranch);

// The reply's ids; false (ids empty) for a count outside 0 to 100 or ids
// past the bytes that arrived.
bool Parse(const HostMessage& reply, std::vector<int32_t>& ids);

// Adds the ids as decimal texts to the combo in reply order, leaving out the
// ids in `skip`: all of them into an empty combo, else only the texts that no
// entry equals.
void Merge(HWND combo, const std::vector<int32_t>& ids, const std::vector<int32_t>& skip = {});

}  // namespace userlist
