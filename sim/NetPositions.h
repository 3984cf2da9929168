// The host's net positions (1771 -> 1772): per contract token, the net
// quantity and value of the book's fills that pass the request's filters,
// with the carried positions of `position` when the request asks for them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/Codes.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kNetPositionRequestSize = 80;
constexpr size_t kNetPositionRecordSize = 16;
constexpr size_t kNetPositionFirstRecord = 42;
// A pooled buffer would hold 61 records (1018 bytes), but the gateway frames
// no message above kMaxMessage: 59 records (986 bytes) go.
constexpr int kNetPositionPageMax = int((kMaxMessage - kNetPositionFirstRecord) / kNetPositionRecordSize);
static_assert(kNetPositionPageMax == 59);

struct NetPosition {
    int32_t token = 0;
    int64_t quantity = 0;  // bought - sold
    int64_t value = 0;     // bought - sold, host units x quantity x multiplier
};

// The request's filters; empty texts and zeros ask for all.
struct NetFilter {
    std::string member;
    int32_t user = 0;
    int16_t branch = 0;     // of the fill's user (0: all)
    int16_t proClient = 0;  // 1 client, 2 own account
    std::string participant;
    bool carried = false;
};
NetFilter NetFilterOf(const Bytes& request);

// A carried position of a user (`position USER TOKEN QTY VALUE`).
using CarriedPositions = std::map<std::pair<int32_t, int32_t>, NetPosition>;  // by (user, token)

// Ascending by token: each token with a fill or a carried position that
// passes the filters. `users` gives each user's member and branch; a user
// it does not name (the other member of `quote`) has no branch.
struct UserPlace {
    std::string member;
    int16_t branch = 0;
};
std::vector<NetPosition> NetPositionsOf(const OrderBook& book, const CarriedPositions& carried,
                                        const std::map<int32_t, UserPlace>& users, const NetFilter& f);

// One 1772 page: the positions after `resume`, at most `perPage` of them.
Bytes BuildNetPositionPage(const std::vector<NetPosition>& all, int32_t resume, int perPage, uint32_t exchTime);

}  // namespace hostsim
