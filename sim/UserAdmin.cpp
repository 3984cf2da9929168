// The member's users as its managers look after them: the password status
// and its reset (5322, 5740), the reset of a logged-on user (5723, 5584), the
// trade modification, trade cancellation and COL switches (5277, 5298,
// 5738, 5744) and the details and unlock of a locked user (5118, 5427).
#include "sim/AdminCodes.h"
#include "sim/AdminDesk.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {

// Requests and replies here share this offset for the user; only the 5723 request and its reply
// hold it in 16 bits.
constexpr size_t kUserAt = 40;
// PWD_STATUS_REPLY (58 bytes): user 40, status 44, reference 54; the reset
// request carries the reference back at 54.
constexpr size_t kPasswordReplySize = 58, kStatusAt = 44, kPasswordReferenceAt = 54;
// The reset replies: the user at 40, 16 bits (5724) or 32 (5585).
constexpr size_t kResetCmReplySize = 42, kResetCdReplySize = 44;
// USER_STATUS_REPLY (50 bytes): user 40, status 44, reference 46; the change
// request carries the new status at 44 and the reference at 46.
constexpr size_t kSwitchReplySize = 50, kSwitchReferenceAt = 46;
// USER_DETAILS_REPLY (321 bytes).
constexpr size_t kDetailsSize = 321, kPrimaryAt = 46, kAddressWidth = 18, kSecondaryCount = 14;
// The addresses end exactly here: one primary and 14 secondary fields of 18 bytes from 46 give 46
// + 15 * 18 = 316. The echo takes 316 to 319 and the lock flag the last byte.
constexpr size_t kEchoAt = 316, kLockAt = 320;
// UNLOCK_USER_REQUEST: the echo at 80, the reason at 89.
constexpr size_t kUnlockEchoAt = 80, kReasonAt = 89, kReasonWidth = 25;
constexpr size_t kUnlockReplySize = 44;

// The values index kFacilityNames and the arrays in Switches, so a new facility needs its place in
// each of them.
enum Facility : int { kTradeModification = 0, kTradeCancellation = 1, kCol = 2 };
const char* const kFacilityNames[] = {"trade modification", "trade cancellation", "COL"};

// The facility a switch request names: 5298 and 5744 COL; 5277 and 5738 by
// the header's marker, "TX" the trade cancellation, else the modification.
Facility FacilityOf(const Bytes& msg) {
    // The COL codes are settled first, so the marker is not looked at for them.
    const uint16_t code = MsgCode(msg);
    if (code == kTcColStatusReq || code == kTcColStatusSet) return kCol;
    return msg[kHdrMark] == 'T' && msg[kHdrMark + 1] == 'X' ? kTradeCancellation : kTradeModification;
}

}  // namespace

std::vector<Bytes> AdminDesk::OnPasswordStatus(const AdminSession&, const Bytes& msg, uint32_t now,
                                               std::vector<std::string>& notes) {
    // The lookup is dereferenced at once, so the user must already be known to exist when this is
    // called. The same holds for the password reset, the details and the unlock.
    const UserEntry& u = *config_.FindUser(GetI32(msg, kUserAt));
    const uint32_t reference = FreshReference();
    // Overwrites any earlier reference, so after two status inquiries only the second reply can be
    // used for a reset.
    passwordReferences_[u.id] = reference;
    Bytes m = Answer(msg, kPasswordReplySize, now);
    PutI32(m, kUserAt, u.id);
    m[kStatusAt] = uint8_t(u.status);
    PutU32(m, kPasswordReferenceAt, reference);
    notes.push_back("password status of user " + std::to_string(u.id) + " answered: " + std::string(1, u.status));
    return {m};
}

std::vector<Bytes> AdminDesk::OnPasswordReset(const AdminSession& s, const Bytes& msg, uint32_t now,
                                              std::vector<std::string>& notes) {
    UserEntry& u = *config_.FindUser(GetI32(msg, kUserAt));
    // The reference is good for the user's last status reply, and once.
    auto ref = passwordReferences_.find(u.id);
    // A user whose status was never asked has no entry and is refused the same way as one with a
    // wrong reference.
    if (ref == passwordReferences_.end() || ref->second != GetU32(msg, kPasswordReferenceAt))
        return Refuse(msg, kErrResubmit, "", now, notes, "not the reference of user " + std::to_string(u.id) +
                                                             "'s last status reply");
    // This refusal comes before the erase, so the reference stays good and the reset can be
    // repeated with it once the user is no longer active.
    if (u.status == 'A')
        return Refuse(msg, kErrActiveUserStatus, "", now, notes, "user " + std::to_string(u.id) + " is active");
    // Spent only when the reset goes through. The reply hands out no new reference, so another
    // reset needs another status inquiry.
    passwordReferences_.erase(ref);
    // The default initial password, which is good only for setting a new one.
    u.password.clear();
    u.expired = false;
    // Only 'D' changes, to 'I'; any other status is kept. The reply below carries the status after
    // this step.
    if (u.status == 'D') u.status = 'I';
    Bytes m = Answer(msg, kPasswordReplySize, now);
    PutI32(m, kUserAt, u.id);
    m[kStatusAt] = uint8_t(u.status);
    notes.push_back("password of user " + std::to_string(u.id) + " reset to the default initial password by user " +
                    std::to_string(s.user) + ", status " + std::string(1, u.status));
    return {m};
}

std::vector<Bytes> AdminDesk::OnUserReset(const AdminSession& s, const Bytes& msg, uint32_t now,
                                          std::vector<std::string>& notes) {
    // The two reset requests differ in the width of the user field, in the errors and in the reply
    // size, so this flag runs through the whole method.
    const bool capital = MsgCode(msg) == kTcResetUserCm;
    const int32_t user = capital ? GetI16(msg, kUserAt) : GetI32(msg, kUserAt);
    // The first kind has an error of its own for this case; the other uses the general
    // not-authorised error and so has to spell the reason out in the text.
    if (user == s.user)
        return Refuse(msg, capital ? kErrLogOffSelf : kErrNotAuthorised, capital ? "" : "User can not log off self.",
                      now, notes, "user " + std::to_string(user) + " resets himself");
    // userLoggedOn is a callback that may be unset; then nobody counts as logged on and every
    // reset of another user is refused.
    if (!userLoggedOn || !userLoggedOn(user))
        return Refuse(msg, kErrAlreadyReset, "", now, notes, "user " + std::to_string(user) + " is not logged on");
    // The log-off is only queued here; this method ends no session itself.
    logoffs_.push_back(user);
    Bytes m = Answer(msg, capital ? kResetCmReplySize : kResetCdReplySize, now);
    // The field must match the reply size: 40 + 2 = 42 bytes or 40 + 4 = 44. A 32-bit write into
    // the shorter reply would be dropped whole.
    if (capital) PutI16(m, kUserAt, int16_t(user));
    else PutI32(m, kUserAt, user);
    notes.push_back("user " + std::to_string(user) + " reset by user " + std::to_string(s.user) + ": logged off");
    return {m};
}

std::vector<Bytes> AdminDesk::OnSwitchStatus(const AdminSession&, const Bytes& msg, uint32_t now,
                                             std::vector<std::string>& notes) {
    const int32_t user = GetI32(msg, kUserAt);
    const Facility f = FacilityOf(msg);
    Switches& w = switches_[user];
    // Each facility has its own reference, so asking for the COL status leaves a pending trade
    // modification reference valid.
    w.reference[f] = FreshReference();
    // Marks the reference as outstanding. Comparing numbers alone would not show whether one was
    // ever given or has already been used.
    w.given[f] = true;
    Bytes m = Answer(msg, kSwitchReplySize, now);
    PutI32(m, kUserAt, user);
    m[kStatusAt] = uint8_t(w.status[f]);
    PutU32(m, kSwitchReferenceAt, w.reference[f]);
    notes.push_back(std::string(kFacilityNames[f]) + " status of user " + std::to_string(user) + " answered: " +
                    std::string(1, w.status[f]));
    return {m};
}

// Checks the reference, then the wanted value, then whether it changes anything. A request that
// fails several of these is answered for the first, and no refusal touches the stored state.
std::vector<Bytes> AdminDesk::OnSwitchChange(const AdminSession& s, const Bytes& msg, uint32_t now,
                                             std::vector<std::string>& notes) {
    const int32_t user = GetI32(msg, kUserAt);
    const Facility f = FacilityOf(msg);
    const char wanted = char(msg[kStatusAt]);
    // COL takes '1' or '0' and the two trade facilities 'Y' or 'N', so a 'Y' sent for COL is
    // refused.
    const bool valid = f == kCol ? wanted == '1' || wanted == '0' : wanted == 'Y' || wanted == 'N';
    Switches& w = switches_[user];
    const std::string who = std::string(kFacilityNames[f]) + " status of user " + std::to_string(user);
    // A status reply's reference is good for one change.
    if (!w.given[f] || w.reference[f] != GetU32(msg, kSwitchReferenceAt))
        return Refuse(msg, kErrAdminNotified, "", now, notes, who + ": a stale reference");
    if (!valid)
        return Refuse(msg, kErrAdminNotified, "", now, notes, who + ": no such status " + std::string(1, wanted));
    if (w.status[f] == wanted) return Refuse(msg, kErrStatusUnchanged, "", now, notes, who + " is already " + wanted);
    w.status[f] = wanted;
    // Cleared only after a successful change, so a request refused for its value can be sent again
    // with the same reference.
    w.given[f] = false;
    Bytes m = Answer(msg, kSwitchReplySize, now);
    PutI32(m, kUserAt, user);
    m[kStatusAt] = uint8_t(wanted);
    notes.push_back(who + " changed to " + std::string(1, wanted) + " by user " + std::to_string(s.user));
    return {m};
}

std::vector<Bytes> AdminDesk::OnUserDetails(const AdminSession&, const Bytes& msg, uint32_t now,
                                            std::vector<std::string>& notes) {
    const UserEntry& u = *config_.FindUser(GetI32(msg, kUserAt));
    const uint32_t echo = FreshReference();
    // Kept for OnUnlock, which accepts only the echo of the latest details reply; asking again
    // makes the earlier one stale.
    echoes_[u.id] = echo;
    Bytes m = Answer(msg, kDetailsSize, now);
    PutI32(m, kUserAt, u.id);
    // Entry 0 is the primary address and 1 to 14 are the secondary ones, hence the `<=`. Fields
    // beyond the user's list are filled with blanks.
    for (size_t i = 0; i <= kSecondaryCount; ++i)
        PutText(m, kPrimaryAt + kAddressWidth * i, kAddressWidth, i < u.addresses.size() ? u.addresses[i] : "");
    PutU32(m, kEchoAt, echo);
    m[kLockAt] = u.locked ? 'Y' : 'N';
    notes.push_back("details of user " + std::to_string(u.id) + " answered: " +
                    std::to_string(u.addresses.empty() ? 0 : u.addresses.size() - 1) + " secondary addresses, " +
                    (u.locked ? "locked" : "not locked"));
    return {m};
}

std::vector<Bytes> AdminDesk::OnUnlock(const AdminSession& s, const Bytes& msg, uint32_t now,
                                       std::vector<std::string>& notes) {
    UserEntry& u = *config_.FindUser(GetI32(msg, kUserAt));
    // The refusal keeps the user at 40, which the terminal's text names.
    if (!u.locked)
        return Refuse(msg, kErrAlreadyUnlocked, "", now, notes, "user " + std::to_string(u.id) + " is not locked");
    auto echo = echoes_.find(u.id);
    // The lock is tested before the echo, so an unlocked user gets the already-unlocked error
    // whatever echo is sent. A wrong echo does not use up the stored one.
    if (echo == echoes_.end() || echo->second != GetU32(msg, kUnlockEchoAt))
        return Refuse(msg, kErrAdminNotified, "", now, notes, "not the echo of user " + std::to_string(u.id) +
                                                                  "'s last details");
    // One details reply allows one unlock; if the user is locked again, the details must be asked
    // for again.
    echoes_.erase(echo);
    u.locked = false;
    Bytes m = Answer(msg, kUnlockReplySize, now);
    PutI32(m, kUserAt, u.id);
    // The reason is only written to the notes; it is neither checked nor stored, and a blank one
    // is accepted.
    notes.push_back("user " + std::to_string(u.id) + " unlocked by user " + std::to_string(s.user) + ", reason \"" +
                    GetText(msg, kReasonAt, kReasonWidth) + "\"");
    return {m};
}

}  // namespace hostsim
