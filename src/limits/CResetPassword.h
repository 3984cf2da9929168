// "Reset Password" (window kind 71): a corporate manager of the derivatives
// market asks the host for a user's status and resets the password of a
// disabled or inactive user to the segment's default password, which the
// dialog reads from its setting only to build the request and never shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "limits/CUserAdminDialog.h"

class CResetPassword : public CUserAdminDialog {
public:
    enum : UINT {
        IDD = 216,
        kUserLabel = 1177, kUser = 1176, kCheckStatus = 1035, kUserId = 1178, kStatus = 1179,
        kReset = IDOK, kExit = IDCANCEL, kStatusLine = 1049,
    };
    static constexpr const char* kTextSending = "Sending Message To Host - Please wait.";
    static constexpr const char* kTextActiveUser = "Password can not be reset for ACTIVE user.";
    static constexpr const char* kTextSendingReset = "Sending Reset Password Request to Host.";
    static constexpr const char* kTextResetDone = "Password has been reset successfully.";
    static constexpr const char* kTextNoDefaultPassword = "Default password not configured.";
    static constexpr const char* kTextUnknownError = "Unknown Error.";
    // The default password: read when a reset is built, wiped after it.
    using PasswordSource = std::function<std::string()>;
    static PasswordSource SettingPassword();

    explicit CResetPassword(CWnd* parent = nullptr, useradmin::MarketSink sink = useradmin::InteractiveSink(),
                            PasswordSource password = SettingPassword());
    ~CResetPassword() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {
        if (IsEnabled(kReset)) OnReset();
    }

    void OnCheckStatus();
    void OnReset();
    void OnUserSelChange();
    void OnUserSetFocus();
    static std::string ErrorText(int16_t error);

protected:
    void OnHostData(const HostMessage& reply) override;

private:
    void SendUserListRequest();
    void SendStatusRequest(int32_t user);
    void OnUserList(const HostMessage& reply);
    void OnStatusReply(const HostMessage& reply);
    void OnResetReply();
    void ShowErrorText(int16_t error) { SetStatusText(ErrorText(error)); }
    void ClearFields();

    PasswordSource m_Password;
    uint8_t m_Reference[4] = {};
    char m_Status = 0;
};
