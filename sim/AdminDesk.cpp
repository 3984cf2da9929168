#include "sim/AdminDesk.h"

#include <algorithm>

#include "sim/AdminCodes.h"
#include "sim/ErrorTexts.h"
#include "sim/Messages.h"
#include "sim/OrderDesk.h"

namespace hostsim {

namespace {

enum : int16_t { kTypeCorporateManager = 4, kTypeBranchManager = 5 };

// Who may send a request: anyone, a corporate manager, a corporate or branch
// manager, or a manager and, for himself alone, any other user.
enum class Right { Anyone, Corporate, Manager, OwnOrManager };

struct AdminRequest {
    uint16_t code;
    size_t length;
    size_t memberAt;     // the member id's 5 bytes (0: the request names none)
    Right right;
    uint16_t refusal;    // the error for a requester without the right
    size_t targetAt;     // the user the request names (0: none)
    size_t targetWidth;  // 2 or 4 bytes
};

constexpr uint16_t kNoRefusal = 0;
constexpr AdminRequest kRequests[] = {
    {kTcUnlockListReq, 48, 40, Right::Corporate, kErrNotAuthorised, 0, 0},
    {kTcUserDetailsReq, 44, 0, Right::Corporate, kErrNotAuthorised, 40, 4},
    {kTcBranchListReq, 46, 40, Right::Corporate, kErrInvalidUser, 0, 0},
    {kTcBranchLimitReq, 136, 40, Right::Corporate, kErrInvalidUser, 0, 0},
    {kTcUserListReq, 48, 40, Right::Manager, kErrInvalidUser, 0, 0},
    {kTcUserLimitReq, 208, 40, Right::OwnOrManager, kErrInvalidUser, 74, 4},
    {kTcUserLimitsReq, 50, 40, Right::OwnOrManager, kErrInvalidUser, 46, 4},
    {kTcPwdUserListReq, 48, 40, Right::Corporate, kErrInvalidUser, 0, 0},
    {kTcSpdLimitInq, 66, 40, Right::OwnOrManager, kErrInvalidUser, 46, 4},
    {kTcTrdStatusReq, 44, 0, Right::Corporate, kErrNotAuthorised, 40, 4},
    {kTcColStatusReq, 44, 0, Right::Corporate, kErrNotAuthorised, 40, 4},
    {kTcCollCodeListReq, 46, 40, Right::Anyone, kNoRefusal, 0, 0},
    {kTcCollLimitInq, 116, 40, Right::Anyone, kNoRefusal, 0, 0},
    {kTcCollLimitViewReq, 414, 0, Right::Anyone, kNoRefusal, 0, 0},
    {kTcPwdStatusReq, 44, 0, Right::Corporate, kErrInvalidUser, 40, 4},
    {kTcUnlockUserReq, 114, 84, Right::Corporate, kErrNotAuthorised, 40, 4},
    {kTcResetUserCd, 278, 0, Right::Manager, kErrNotAuthorised, 40, 4},
    {kTcBranchLimitSet, 136, 40, Right::Corporate, kErrInvalidUser, 0, 0},
    {kTcCollLimitSet, 116, 40, Right::Corporate, kErrInvalidUser, 0, 0},
    {kTcOrdLimitSetCm, 68, 40, Right::Anyone, kNoRefusal, 0, 0},
    {kTcResetUserCm, 210, 0, Right::Manager, kErrNotAuthorised, 40, 2},
    {kTcUserLimitSet, 208, 40, Right::Manager, kErrInvalidUser, 74, 4},
    {kTcOrdLimitSet, 66, 40, Right::Manager, kErrInvalidUser, 46, 4},
    {kTcTrdStatusSet, 52, 0, Right::Corporate, kErrNotAuthorised, 40, 4},
    {kTcResetPasswordReq, 58, 0, Right::Corporate, kErrInvalidUser, 40, 4},
    {kTcColStatusSet, 52, 0, Right::Corporate, kErrNotAuthorised, 40, 4},
    {kTcSpdLimitSet, 66, 40, Right::Manager, kErrInvalidUser, 46, 4},
};

const AdminRequest* Find(uint16_t code) {
    for (const AdminRequest& r : kRequests)
        if (r.code == code) return &r;
    return nullptr;
}

// The host's texts of the codes it refuses the administration's requests
// with; every one ends in a full stop, up to which the terminal keeps it.
struct AdminText {
    uint16_t code;
    const char* text;
};
constexpr AdminText kTexts[] = {
    {kErrInvalidUser, "Invalid User."},
    {kErrResubmit, "Please re-submit your value."},
    {kErrOtherMember, "Invalid Trading Member Id."},
    {kErrFunctionNotAvailable, "Function Not Available."},
    {kErrActiveUserStatus, "Invalid user status Password cannot be changed."},
    {kErrStatusUnchanged, "Status unchanged."},
    {kErrAdminNotified, "System could not complete your transaction - ADMIN notified."},
    {kErrInvalidDealer, "Invalid Dealer Id entered."},
    {kErrNotFound, "User does Not Exist."},
    {kErrUploadStopped, "The upload was stopped by the exchange."},
    {kErrLogOffSelf, "User can not log off self."},
    {kErrLimitAboveCm, "The value lmt exceeds the lmt set by CM."},
    {kErrAlreadyReset, "User is already reset."},
    {kErrNotAuthorised, "Not authorised for this user."},
    {kErrAlreadyUnlocked, "User Already Unlocked."},
};

std::string TextOf(uint16_t error) {
    for (const AdminText& t : kTexts)
        if (t.code == error) return t.text;
    return ErrorText(error);
}

int32_t Target(const AdminRequest& r, const Bytes& msg) {
    return r.targetWidth == 2 ? GetI16(msg, r.targetAt) : GetI32(msg, r.targetAt);
}

constexpr size_t kTextWidth = 128;
constexpr size_t kListIds = 48;          // the first id of a list reply
constexpr size_t kMaxListIds = 238;      // 48 + 4 x 238 bytes fit a frame of 1001
constexpr size_t kPasswordAt = 45, kPasswordWidth = 8;

}  // namespace

bool IsAdminRequest(uint16_t code) { return Find(code) != nullptr; }

size_t AdminRequestLength(uint16_t code) {
    const AdminRequest* r = Find(code);
    return r ? r->length : 0;
}

namespace {
// Masks the secret of the message that starts at `at` of `b`.
Bytes Masked(Bytes b, size_t at) {
    if (GetU16(b, at + kHdrCode) == kTcResetPasswordReq && InRange(b, at + kPasswordAt, kPasswordWidth))
        std::fill_n(b.begin() + long(at + kPasswordAt), kPasswordWidth, uint8_t('*'));
    return b;
}
}  // namespace

Bytes WithoutSecrets(const Bytes& message) { return Masked(message, 0); }

Bytes FrameWithoutSecrets(const Bytes& frame) { return Masked(frame, kFrameOverhead); }

AdminDesk::AdminDesk(HostConfig& config, OrderDesk& orders)
    : config_(config),
      orders_(orders),
      branchLimits_(config.admin.branchLimits),
      userLimits_(config.admin.userValueLimits),
      orderLimits_(config.admin.orderLimits),
      spreadLimits_(config.admin.spreadLimits),
      collateral_(config.admin.collateral),
      nextReference_(0x2F00A001u ^ (config.seed * 0x9E3779B1u)) {}

std::vector<int32_t> AdminDesk::TakeLogoffs() {
    std::vector<int32_t> out;
    out.swap(logoffs_);
    return out;
}

uint32_t AdminDesk::FreshReference() {
    nextReference_ = nextReference_ * 1664525u + 1013904223u;
    return nextReference_;
}

const ValueLimits& AdminDesk::BranchLimitsOf(int16_t branch) const {
    static const ValueLimits kNone{};
    auto it = branchLimits_.find(branch);
    return it == branchLimits_.end() ? kNone : it->second;
}

const ValueLimits& AdminDesk::UserLimitsOf(int32_t user) const {
    static const ValueLimits kNone{};
    auto it = userLimits_.find(user);
    return it == userLimits_.end() ? kNone : it->second;
}

OrderLimits AdminDesk::OrderLimitsOf(int32_t user, bool spread) const {
    const auto& table = spread ? spreadLimits_ : orderLimits_;
    auto it = table.find(user);
    if (it != table.end()) return it->second;
    // Every user without a line of his own has the host's one pair.
    return OrderLimits{config_.userLimits[0], config_.userLimits[1]};
}

Bytes AdminDesk::Answer(const Bytes& request, size_t length, uint32_t now) const {
    Bytes m = NewMessage(uint16_t(MsgCode(request) + 1), length, now);
    m[kHdrMark] = request[kHdrMark];
    m[kHdrMark + 1] = request[kHdrMark + 1];
    return m;
}

Bytes AdminDesk::Refusal(const Bytes& request, uint16_t error, const std::string& text, uint32_t now) const {
    const uint16_t reply = uint16_t(MsgCode(request) + 1);
    // The text sits at 54, but where the terminal reads a reply's body at
    // 54 and on: after the limits of 5134, 5255, 5733 and 5772 (which the
    // order limits page shows), and at 52 in the capital market's 5722.
    size_t textAt = 54;
    if (reply == kTcUserLimitsReply || reply == kTcSpdLimitReply || reply == kTcOrdLimitSetReply ||
        reply == kTcSpdLimitSetReply)
        textAt = 66;
    if (reply == kTcOrdLimitSetCmReply) textAt = 52;
    Bytes m = WithoutSecrets(request);
    if (m.size() < textAt + kTextWidth) m.resize(textAt + kTextWidth, 0);
    PutU16(m, kHdrCode, reply);
    PutU16(m, kHdrError, error);
    PutU32(m, kHdrTime, now);
    PutU16(m, kHdrLength, uint16_t(m.size()));
    PutText(m, textAt, kTextWidth, text.empty() ? TextOf(error) : text);
    // A refused list lists nothing; the collateral view's last (and only) message.
    if (reply == kTcBranchListReply || reply == kTcUserListReply || reply == kTcPwdUserListReply ||
        reply == kTcUnlockListReply)
        PutI16(m, 40, 0);
    if (reply == kTcCollCodeListReply) PutI16(m, 42, 0);
    if (reply == kTcCollLimitViewReply) {
        m[40] = 'F';
        PutI16(m, 42, 0);
    }
    return m;
}

std::vector<Bytes> AdminDesk::Refuse(const Bytes& request, uint16_t error, const std::string& text, uint32_t now,
                                     std::vector<std::string>& notes, const std::string& why) const {
    notes.push_back("request " + std::to_string(MsgCode(request)) + " refused with " + std::to_string(error) + ": " +
                    why);
    return {Refusal(request, error, text, now)};
}

std::vector<const UserEntry*> AdminDesk::MembersUsers(const AdminSession& s, bool ownBranchOnly) const {
    std::vector<const UserEntry*> out;
    for (const UserEntry& u : config_.users)
        if (u.member == s.member && (!ownBranchOnly || u.branch == s.branch)) out.push_back(&u);
    std::sort(out.begin(), out.end(), [](const UserEntry* a, const UserEntry* b) { return a->id < b->id; });
    return out;
}

uint16_t AdminDesk::RightsRefusal(const AdminSession& s, const Bytes& msg, std::string& text) const {
    const AdminRequest& r = *Find(MsgCode(msg));
    const bool corporate = s.type == kTypeCorporateManager, branchManager = s.type == kTypeBranchManager;
    const bool manager = corporate || branchManager;
    if ((r.right == Right::Corporate && !corporate) || (r.right == Right::Manager && !manager)) return r.refusal;
    if (!r.targetAt) return 0;
    const int32_t target = Target(r, msg);
    // Any other user asks for his own limits only (a control user also for
    // the dealer he acts for).
    if (r.right == Right::OwnOrManager && !manager && target != s.user && target != s.actsFor) return r.refusal;
    const UserEntry* u = config_.FindUser(target);
    if (!u || u->member != s.member)
        return r.code == kTcResetUserCm || r.code == kTcResetUserCd ? kErrInvalidDealer : kErrNotFound;
    if (branchManager && u->branch != s.branch) {
        text = "Not authorised for a user of another branch.";
        return kErrNotAuthorised;
    }
    return 0;
}

std::vector<Bytes> AdminDesk::OnRequest(const AdminSession& s, const Bytes& msg, uint32_t now,
                                        std::vector<std::string>& notes) {
    const uint16_t code = MsgCode(msg);
    const AdminRequest* r = Find(code);
    if (!r) return {};
    if (msg.size() != r->length || MsgLength(msg) != msg.size()) {
        notes.push_back("fault: request " + std::to_string(code) + " of " + std::to_string(msg.size()) +
                        " bytes (length field " + std::to_string(MsgLength(msg)) + "), its layout has " +
                        std::to_string(r->length) + ": not answered");
        ++orders_.faults;
        return {};
    }
    OrderDesk::Rejection rj;
    if (orders_.TakeRejection(code, rj)) return Refuse(msg, rj.error, rj.text, now, notes, "as scripted");
    if (r->memberAt && GetText(msg, r->memberAt, 5) != s.member) {
        notes.push_back("fault: request " + std::to_string(code) + " names member '" + GetText(msg, r->memberAt, 5) +
                        "', the requester's is " + s.member);
        ++orders_.faults;
        return Refuse(msg, kErrOtherMember, "", now, notes, "another member's id");
    }
    std::string text;
    if (uint16_t error = RightsRefusal(s, msg, text))
        return Refuse(msg, error, text, now, notes,
                      "user " + std::to_string(s.user) + " of type " + std::to_string(s.type) + " may not" +
                          (r->targetAt ? " act on user " + std::to_string(Target(*r, msg)) : std::string(" ask it")));
    return (this->*HandlerOf(code))(s, msg, now, notes);
}

AdminDesk::Handler AdminDesk::HandlerOf(uint16_t code) {
    switch (code) {
        case kTcBranchListReq: return &AdminDesk::OnBranchList;
        case kTcUserListReq: case kTcPwdUserListReq: case kTcUnlockListReq: return &AdminDesk::OnUserList;
        case kTcBranchLimitReq: case kTcBranchLimitSet: return &AdminDesk::OnBranchLimits;
        case kTcUserLimitReq: case kTcUserLimitSet: return &AdminDesk::OnUserValueLimits;
        case kTcUserLimitsReq: case kTcSpdLimitInq: case kTcOrdLimitSet: case kTcSpdLimitSet:
            return &AdminDesk::OnOrderLimits;
        case kTcOrdLimitSetCm: return &AdminDesk::OnCapitalMarketLimits;
        case kTcCollCodeListReq: return &AdminDesk::OnCollateralCodes;
        case kTcCollLimitInq: case kTcCollLimitSet: return &AdminDesk::OnCollateralLimit;
        case kTcCollLimitViewReq: return &AdminDesk::OnCollateralView;
        case kTcPwdStatusReq: return &AdminDesk::OnPasswordStatus;
        case kTcResetPasswordReq: return &AdminDesk::OnPasswordReset;
        case kTcResetUserCm: case kTcResetUserCd: return &AdminDesk::OnUserReset;
        case kTcTrdStatusReq: case kTcColStatusReq: return &AdminDesk::OnSwitchStatus;
        case kTcTrdStatusSet: case kTcColStatusSet: return &AdminDesk::OnSwitchChange;
        case kTcUserDetailsReq: return &AdminDesk::OnUserDetails;
        default: return &AdminDesk::OnUnlock;  // kTcUnlockUserReq
    }
}

std::vector<Bytes> AdminDesk::OnBranchList(const AdminSession&, const Bytes& msg, uint32_t now,
                                           std::vector<std::string>& notes) {
    std::vector<int16_t> ids;
    for (const BranchSetting& b : config_.admin.branches) ids.push_back(b.id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.size() > kMaxListIds) ids.resize(kMaxListIds);
    Bytes m = Answer(msg, kListIds + 2 * ids.size(), now);
    PutI16(m, 40, int16_t(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) PutI16(m, kListIds + 2 * i, ids[i]);
    notes.push_back("branch list answered with " + std::to_string(ids.size()) + " branches");
    return {m};
}

std::vector<Bytes> AdminDesk::OnUserList(const AdminSession& s, const Bytes& msg, uint32_t now,
                                         std::vector<std::string>& notes) {
    // A branch manager's list is his branch's, whatever the request's branch field says.
    std::vector<const UserEntry*> users = MembersUsers(s, s.type == kTypeBranchManager);
    if (users.size() > kMaxListIds) users.resize(kMaxListIds);
    Bytes m = Answer(msg, kListIds + 4 * users.size(), now);
    PutI16(m, 40, int16_t(users.size()));
    for (size_t i = 0; i < users.size(); ++i) PutI32(m, kListIds + 4 * i, users[i]->id);
    notes.push_back("user list " + std::to_string(MsgCode(msg)) + " answered with " + std::to_string(users.size()) +
                    " users" + (s.type == kTypeBranchManager ? " of branch " + std::to_string(s.branch) : ""));
    return {m};
}

}  // namespace hostsim
