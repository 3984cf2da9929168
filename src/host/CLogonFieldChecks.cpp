/*
 * Decides whether the logon form's entries pass and, when they do not, which text, focus and field
 * to clear go back to the caller. The two id checks keep no state, while the password checks
 * remember between calls that a change was demanded and how far the double entry of a new password
 * has come. A new password therefore takes at least two calls: one stores its verifier and
 * refuses, a later one compares against it.
 */
#include "host/CLogonFieldChecks.h"

#include <cstdlib>

#include "host/LogonWire.h"
#include "localdb/PasswordVerifier.h"

namespace {
LogonCheckResult Refuse(const char* text, int focus, int clear = kFieldNone) {
    LogonCheckResult r;
    r.passed = false;
    r.text = text;
    r.focus = focus;
    r.clear = clear;
    return r;
}
}  // namespace

LogonCheckResult CLogonFieldChecks::CheckUserId(const std::string& userId) const {
    // atol gives 0 for text without a leading number, so "abc" and "0" are refused, while "12ab"
    // reads as 12 and passes.
    if (userId.empty() || std::atol(userId.c_str()) == 0)
        return Refuse(logon_text::kUserIdMissing, kFieldUserId, kFieldUserId);
    return {};
}

LogonCheckResult CLogonFieldChecks::CheckMemberId(const std::string& memberId,
                                                  const std::string& otherMarketMember) const {
    if (memberId.empty()) return Refuse(logon_text::kMemberMissing, kFieldMemberId);
    // Only the other market's id loses its trailing blanks: a stored "AB1  " matches a typed
    // "AB1".
    std::string other = otherMarketMember;
    while (!other.empty() && other.back() == ' ') other.pop_back();
    if (!other.empty() && other != memberId) {
        LogonCheckResult r = Refuse(logon_text::kOtherMember, kFieldMemberId);
        r.messageBox = true;
        return r;
    }
    return {};
}

LogonCheckResult CLogonFieldChecks::CheckPassword(const std::string& password, const std::string& newPassword,
                                                  const std::string& defaultPassword) {
    // The demand below also empties the password field, so an empty password has to pass from then
    // until Reset.
    if (m_PasswordChangeDemanded) return {};
    if (password.empty()) return Refuse(logon_text::kPasswordMissing, kFieldPassword);
    if (newPassword.empty() && !defaultPassword.empty() && password == defaultPassword) {
        m_PasswordChangeDemanded = true;
        return Refuse(logon_text::kPasswordMustChange, kFieldNewPassword, kFieldPassword);
    }
    return {};
}

LogonCheckResult CLogonFieldChecks::CheckNewPassword(const std::string& password, const std::string& newPassword,
                                                     const std::string& defaultPassword) {
    if (newPassword.empty()) return {};
    if (m_NewPasswordState == 1) {
        if (newPassword.size() < 8) return Refuse(logon_text::kPasswordPolicy, kFieldNewPassword, kFieldNewPassword);
        if (newPassword == password) return Refuse(logon_text::kSamePassword, kFieldNewPassword, kFieldNewPassword);
        if (!defaultPassword.empty() && newPassword == defaultPassword)
            return Refuse(logon_text::kNewPasswordInvalid, kFieldNewPassword, kFieldNewPassword);
        m_FirstEntry = localdb::MakePasswordVerifier(newPassword);
        m_NewPasswordState = 2;
        return Refuse(logon_text::kRetypeNewPassword, kFieldNewPassword, kFieldNewPassword);
    }
    if (localdb::CheckPasswordVerifier(newPassword, m_FirstEntry)) return {};
    // The first mismatch keeps the stored entry and allows one more try; the second drops it and
    // restarts the form.
    if (m_Attempt == 1) {
        m_Attempt = 2;
        return Refuse(logon_text::kBadConfirmation, kFieldNewPassword, kFieldNewPassword);
    }
    LogonCheckResult r = Refuse(logon_text::kTypedTwiceWrong, kFieldUserId);
    r.resetView = true;
    Reset();
    return r;
}

void CLogonFieldChecks::Reset() {
    m_PasswordChangeDemanded = false;
    m_NewPasswordState = 1;
    m_Attempt = 1;
    // Overwritten first, because clear() only sets the length to zero and may leave the bytes in
    // memory.
    logon_wire::WipeBytes(m_FirstEntry.data(), m_FirstEntry.size());
    m_FirstEntry.clear();
}
