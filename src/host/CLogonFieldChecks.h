// The logon view's field checks, in the order Confirm runs them, and the
// two entries of a new password. Kept apart from the window so that the
// view only moves focus and texts as a check's outcome says. The first
// new-password entry is held as a salted one-way verifier, never as text.
#pragma once

#include <string>

namespace logon_text {
inline constexpr const char* kUserIdMissing = "The User Id must be entered";
inline constexpr const char* kMemberMissing = "Trading Member must be entered";
inline constexpr const char* kOtherMember = "Logging into multiple markets from different member id is not allowed";
inline constexpr const char* kPasswordMissing = "The Password must be entered";
inline constexpr const char* kPasswordMustChange = "Password must be changed";
inline constexpr const char* kPasswordPolicy = "Password set is not in lines of the password policy.";
inline constexpr const char* kSamePassword =
    "New Password entered is the same as the current one -please enter another.";
inline constexpr const char* kNewPasswordInvalid = "New Password entered not valid";
inline constexpr const char* kRetypeNewPassword = "Retype New Password to confirm";
inline constexpr const char* kBadConfirmation = "Invalid Password confirmation - Please confirm";
inline constexpr const char* kTypedTwiceWrong = "New Password incorrectly typed twice - Please re-enter all fields";
}  // namespace logon_text

// The view's control numbers the checks name.
enum LogonField { kFieldNone = -1, kFieldUserId = 1, kFieldMemberId = 2, kFieldPassword = 3, kFieldNewPassword = 4 };

struct LogonCheckResult {
    bool passed = true;
    std::string text;              // for the status line, or the message box
    bool messageBox = false;       // the text goes in a message box
    int focus = kFieldNone;        // the field to focus
    int clear = kFieldNone;        // the field to empty
    bool resetView = false;        // the whole form starts again
};

class CLogonFieldChecks {
public:
    // otherMarketMember: the member id of the other market when it is
    // logged on, else empty.
    LogonCheckResult CheckUserId(const std::string& userId) const;
    LogonCheckResult CheckMemberId(const std::string& memberId, const std::string& otherMarketMember) const;
    // The default initial password is compared whole (an empty setting
    // means none).
    LogonCheckResult CheckPassword(const std::string& password, const std::string& newPassword,
                                   const std::string& defaultPassword);
    LogonCheckResult CheckNewPassword(const std::string& password, const std::string& newPassword,
                                      const std::string& defaultPassword);
    // Back to the first entry; the held verifier is wiped.
    void Reset();

    bool PasswordChangeDemanded() const { return m_PasswordChangeDemanded; }
    int NewPasswordState() const { return m_NewPasswordState; }

private:
    bool m_PasswordChangeDemanded = false;
    int m_NewPasswordState = 1;  // 1 first entry, 2 confirmation
    int m_Attempt = 1;
    std::string m_FirstEntry;    // verifier of the first entry
};
