// The order value limits of branches and users (5124, 5716, 5128, 5730) and
// the users' order and spread limits (5133, 5254, 5732, 5771; 5721 of the
// capital market, which the host does not simulate).
#include "sim/AdminCodes.h"
#include "sim/AdminDesk.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {

// BRANCH_LIMIT_RECORD (136 bytes).
constexpr size_t kBranchRecordSize = 136;
constexpr size_t kBranchMember = 40, kBranchName = 45, kBranchId = 70, kBranchAmounts = 72;
// USER_LIMIT_RECORD (208 bytes): two groups of eight amounts, the branch's
// four beside the user's four.
constexpr size_t kUserRecordSize = 208;
constexpr size_t kUserMember = 40, kUserBranch = 46, kUserName = 48, kUserId = 74;
constexpr size_t kFuturesGroup = 80, kOptionsGroup = 144, kUserHalf = 32;
// The limits body of 5134, 5255, 5733 and 5772 (66 bytes).
constexpr size_t kLimitsSize = 66;
constexpr size_t kLimitsMember = 40, kLimitsUser = 46, kLimitsQuantity = 50, kLimitsValue = 58;
constexpr size_t kNameWidth = 25, kMemberWidth = 5;

void PutAmounts(Bytes& m, size_t at, const double (&a)[4]) {
    for (size_t i = 0; i < 4; ++i) PutF64(m, at + 8 * i, a[i]);
}

// A set request's buy and sell set limits at `at` and `at + 8`; the used
// limits stay the host's.
void TakeSetLimits(const Bytes& m, size_t at, double (&a)[4]) {
    a[ValueLimits::kBuySet] = GetF64(m, at);
    a[ValueLimits::kSellSet] = GetF64(m, at + 8);
}

const BranchSetting* FindBranch(const HostConfig& c, int16_t id) {
    for (const BranchSetting& b : c.admin.branches)
        if (b.id == id) return &b;
    return nullptr;
}

}  // namespace

Bytes AdminDesk::BranchRecord(const Bytes& request, int16_t branch, uint32_t now) const {
    Bytes m = Answer(request, kBranchRecordSize, now);
    const BranchSetting* b = FindBranch(config_, branch);
    const ValueLimits& l = BranchLimitsOf(branch);
    PutText(m, kBranchMember, kMemberWidth, GetText(request, kBranchMember, kMemberWidth));
    PutText(m, kBranchName, kNameWidth, b ? b->name : "");
    PutI16(m, kBranchId, branch);
    PutAmounts(m, kBranchAmounts, l.futures);
    PutAmounts(m, kBranchAmounts + 32, l.options);
    return m;
}

Bytes AdminDesk::UserRecord(const Bytes& request, const UserEntry& u, uint32_t now) const {
    Bytes m = Answer(request, kUserRecordSize, now);
    const ValueLimits& branch = BranchLimitsOf(u.branch);
    const ValueLimits& own = UserLimitsOf(u.id);
    PutText(m, kUserMember, kMemberWidth, GetText(request, kUserMember, kMemberWidth));
    PutI16(m, kUserBranch, u.branch);
    PutText(m, kUserName, kNameWidth, u.name.substr(0, kNameWidth));
    PutI32(m, kUserId, u.id);
    PutAmounts(m, kFuturesGroup, branch.futures);
    PutAmounts(m, kFuturesGroup + kUserHalf, own.futures);
    PutAmounts(m, kOptionsGroup, branch.options);
    PutAmounts(m, kOptionsGroup + kUserHalf, own.options);
    return m;
}

std::vector<Bytes> AdminDesk::OnBranchLimits(const AdminSession&, const Bytes& msg, uint32_t now,
                                             std::vector<std::string>& notes) {
    const int16_t id = GetI16(msg, kBranchId);
    if (!FindBranch(config_, id))
        return Refuse(msg, kErrNotFound, "Branch does Not Exist.", now, notes, "branch " + std::to_string(id));
    const bool set = MsgCode(msg) == kTcBranchLimitSet;
    if (set) {
        ValueLimits& l = branchLimits_.try_emplace(id, BranchLimitsOf(id)).first->second;
        TakeSetLimits(msg, kBranchAmounts, l.futures);
        TakeSetLimits(msg, kBranchAmounts + 32, l.options);
    }
    notes.push_back("branch limits of branch " + std::to_string(id) + (set ? " set" : " answered"));
    return {BranchRecord(msg, id, now)};
}

std::vector<Bytes> AdminDesk::OnUserValueLimits(const AdminSession&, const Bytes& msg, uint32_t now,
                                                std::vector<std::string>& notes) {
    const UserEntry& u = *config_.FindUser(GetI32(msg, kUserId));  // the rights check found him
    const bool set = MsgCode(msg) == kTcUserLimitSet;
    if (set) {
        ValueLimits& l = userLimits_.try_emplace(u.id, UserLimitsOf(u.id)).first->second;
        TakeSetLimits(msg, kFuturesGroup + kUserHalf, l.futures);
        TakeSetLimits(msg, kOptionsGroup + kUserHalf, l.options);
    }
    notes.push_back("user limits of user " + std::to_string(u.id) + (set ? " set" : " answered"));
    return {UserRecord(msg, u, now)};
}

std::vector<Bytes> AdminDesk::OnOrderLimits(const AdminSession&, const Bytes& msg, uint32_t now,
                                            std::vector<std::string>& notes) {
    const uint16_t code = MsgCode(msg);
    const bool spread = code == kTcSpdLimitInq || code == kTcSpdLimitSet;
    const bool set = code == kTcOrdLimitSet || code == kTcSpdLimitSet;
    const int32_t user = GetI32(msg, kLimitsUser);
    if (set)
        (spread ? spreadLimits_ : orderLimits_)[user] =
            OrderLimits{GetF64(msg, kLimitsQuantity), GetF64(msg, kLimitsValue)};
    const OrderLimits l = OrderLimitsOf(user, spread);
    Bytes m = Answer(msg, kLimitsSize, now);
    PutText(m, kLimitsMember, kMemberWidth, GetText(msg, kLimitsMember, kMemberWidth));
    PutI32(m, kLimitsUser, user);
    PutF64(m, kLimitsQuantity, l.quantity);
    PutF64(m, kLimitsValue, l.value);
    notes.push_back(std::string(spread ? "spread" : "order") + " limits of user " + std::to_string(user) +
                    (set ? " set" : " answered"));
    return {m};
}

std::vector<Bytes> AdminDesk::OnCapitalMarketLimits(const AdminSession&, const Bytes& msg, uint32_t now,
                                                    std::vector<std::string>& notes) {
    // The demo member trades currency derivatives only.
    return Refuse(msg, kErrFunctionNotAvailable, "", now, notes, "the capital market is not simulated");
}

}  // namespace hostsim
