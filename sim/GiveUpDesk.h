// The host's give-up trades: a fill given up to a participant (`giveup`)
// waits for its member's approval (4500) or rejection (4503), or for the
// member's approve-all (4513). The desk keeps each give-up's state and
// reads and writes the give-up layouts: the 122-byte give-up record of the
// requests and their confirmations 4502 and 4505, the 46-byte approve-all
// and the 290-byte give-up flag messages 4511 and 4512. Pure: the order
// desk hands it the requests and sends what it gives back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/OrderRequests.h"

namespace hostsim {

enum : uint16_t {
    kTcGiveUpApprove = 4500,
    kTcGiveUpApproved = 4502,
    kTcGiveUpReject = 4503,
    kTcGiveUpRejected = 4505,
    kTcParticipantTrade = 4508,
    kTcGiveUpApproveError = 4511,
    kTcGiveUpRejectError = 4512,
    kTcGiveUpApproveAll = 4513,
};

constexpr size_t kGiveUpRecordSize = 122;
constexpr size_t kApproveAllSize = 46;
constexpr size_t kGiveUpFlagSize = 290;

inline bool IsGiveUpRequest(uint16_t code) {
    return code == kTcGiveUpApprove || code == kTcGiveUpReject || code == kTcGiveUpApproveAll;
}

// The 122-byte give-up record as the requests carry it.
struct GiveUpRecord {
    double orderNumber = 0;  // 42
    int32_t tradeNumber = 0; // 50
    std::string instrument, symbol;
    int32_t expiry = 0, strike = 0;
    std::string optionType;
    int16_t caLevel = 0;
    int32_t quantity = 0, price = 0;
    std::string broker;       // 90
    int16_t side = 0, book = 0;
    uint8_t flag = 0;         // 104, echoed in the confirmation
    uint8_t openClose = 0;
    std::string participant;  // 107
};
GiveUpRecord DecodeGiveUp(const Bytes& m);
// `last-request` of 4500, 4503 (the record) and 4513 (the member id).
NameValues DescribeGiveUpRequest(const Bytes& m);

class GiveUpDesk {
public:
    struct GiveUp {
        int32_t fill = 0;
        double order = 0;
        std::string member, participant;
        char state = 'P';  // pending, approved, rejected
    };

    // A new pending give-up; false when the fill's order has one already.
    bool Add(const GiveUp& g);
    // The reply to 4500 (approve) or 4503 (reject) of a user of `member`:
    // 4502 or 4505 echoing the request, or the 4511 or 4512 that says why not.
    Bytes Answer(const Bytes& request, const std::string& member, uint32_t now);
    // 4513: the member's pending give-ups, in fill order, approved now.
    std::vector<GiveUp> ApproveAll(const std::string& member);
    // `giveups`: one line each, in fill order.
    std::vector<std::string> Lines() const;

    // 4511 (approve) or 4512 (reject) of a give-up: trade and order numbers as
    // 8-byte integers at header offsets 14 and 30, the text's length at 48
    // and the text at 50.
    static Bytes FlagMessage(uint16_t code, int32_t fill, double order, uint16_t error, const std::string& text,
                             uint32_t now);
    // The error message of a request (4511 for an approval or approve-all,
    // 4512 for a rejection), naming the request's numbers.
    static Bytes RequestError(const Bytes& request, uint16_t error, const std::string& text, uint32_t now);

private:
    std::map<std::pair<int32_t, double>, GiveUp> giveUps_;  // by fill, then order
};

}  // namespace hostsim
