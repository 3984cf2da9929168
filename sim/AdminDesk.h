// The host's side of the member's administration: branch and user order
// value limits, order and spread limits, collateral limits, user lists,
// password status and reset, user reset, the trade modification, COL and
// trade cancellation switches, user details and unlock. Each request is
// checked against the requester's rights as the exchange checks them and
// answered with its code plus one. Pure: a request in, the replies out; the
// users a reset logs off are taken by the server.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/HostConfig.h"
#include "sim/Wire.h"

namespace hostsim {

class OrderDesk;

// Who asks: the logged-on user, the dealer a control user acts for, the
// user's type, member and branch.
struct AdminSession {
    int32_t user = 0;
    int32_t actsFor = 0;
    int16_t type = 0;
    std::string member;
    int16_t branch = 0;
};

// Whether `code` is a request of the administration, and its length.
bool IsAdminRequest(uint16_t code);
size_t AdminRequestLength(uint16_t code);
// A copy of a message without the secrets it may carry (the new password of
// 5740 becomes "********"), for the transcript and every reply that repeats
// the request. `frame` takes a whole received frame, whose message follows
// the frame's own fields.
Bytes WithoutSecrets(const Bytes& message);
Bytes FrameWithoutSecrets(const Bytes& frame);

class AdminDesk {
public:
    // The desk keeps the configuration's limits and collateral from here on;
    // passwords, statuses and locks stay in the configuration's users.
    AdminDesk(HostConfig& config, OrderDesk& orders);

    // Answers one well-framed request of IsAdminRequest's codes. A request of
    // a wrong length, or naming another member, is a fault of the terminal
    // (counted in the order desk's `faults`).
    std::vector<Bytes> OnRequest(const AdminSession& s, const Bytes& msg, uint32_t now,
                                 std::vector<std::string>& notes);
    // The users whose interactive connections a reset closes, once each.
    std::vector<int32_t> TakeLogoffs();
    // Whether a connection is logged on as the user; the server sets it (none: nobody is).
    std::function<bool(int32_t)> userLoggedOn;

    // The stored limits (also for tests and commands).
    const ValueLimits& BranchLimitsOf(int16_t branch) const;
    const ValueLimits& UserLimitsOf(int32_t user) const;
    OrderLimits OrderLimitsOf(int32_t user, bool spread) const;

private:
    struct Switches {
        // Trade modification, trade cancellation, COL.
        char status[3] = {'Y', 'Y', '1'};
        uint32_t reference[3] = {0, 0, 0};
        bool given[3] = {false, false, false};
    };
    using Handler = std::vector<Bytes> (AdminDesk::*)(const AdminSession&, const Bytes&, uint32_t,
                                                       std::vector<std::string>&);
    // The check of the requester's rights and of the user or member the
    // request names; 0 when it may go on.
    uint16_t RightsRefusal(const AdminSession& s, const Bytes& msg, std::string& text) const;
    Bytes Answer(const Bytes& request, size_t length, uint32_t now) const;
    Bytes Refusal(const Bytes& request, uint16_t error, const std::string& text, uint32_t now) const;
    std::vector<Bytes> Refuse(const Bytes& request, uint16_t error, const std::string& text, uint32_t now,
                              std::vector<std::string>& notes, const std::string& why) const;
    std::vector<const UserEntry*> MembersUsers(const AdminSession& s, bool ownBranchOnly) const;
    uint32_t FreshReference();

    // Lists (AdminDesk.cpp).
    std::vector<Bytes> OnBranchList(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnUserList(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    // Value, order and spread limits (LimitsDesk.cpp).
    std::vector<Bytes> OnBranchLimits(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnUserValueLimits(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnOrderLimits(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnCapitalMarketLimits(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    Bytes BranchRecord(const Bytes& request, int16_t branch, uint32_t now) const;
    Bytes UserRecord(const Bytes& request, const UserEntry& u, uint32_t now) const;
    // Collateral (CollateralDesk.cpp).
    std::vector<Bytes> OnCollateralCodes(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnCollateralLimit(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnCollateralView(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    // Users (UserAdmin.cpp).
    std::vector<Bytes> OnPasswordStatus(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnPasswordReset(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnUserReset(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnSwitchStatus(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnSwitchChange(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnUserDetails(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    std::vector<Bytes> OnUnlock(const AdminSession&, const Bytes&, uint32_t, std::vector<std::string>&);
    static Handler HandlerOf(uint16_t code);

    HostConfig& config_;
    OrderDesk& orders_;
    std::map<int16_t, ValueLimits> branchLimits_;
    std::map<int32_t, ValueLimits> userLimits_;
    std::map<int32_t, OrderLimits> orderLimits_, spreadLimits_;
    std::vector<CollateralSetting> collateral_;
    std::map<int32_t, Switches> switches_;
    std::map<int32_t, uint32_t> passwordReferences_;  // the last one each user's status reply gave
    std::map<int32_t, uint32_t> echoes_;              // the last echo value of each user's details
    uint32_t nextReference_;
    std::vector<int32_t> logoffs_;
};

}  // namespace hostsim
