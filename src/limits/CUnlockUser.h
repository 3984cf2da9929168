// "Unlock User" (window kind 76): a corporate manager of the derivatives
// market fetches another user's registered addresses and lock flag from the
// host and asks the host to unlock the user, giving one of a fixed list of
// reasons.
#pragma once

#include <cstdint>
#include <string>

#include "limits/CUserAdminDialog.h"
#include "platform/framework/CommCtrls.h"

class CUnlockUser : public CUserAdminDialog {
public:
    enum : UINT {
        IDD = 228,
        kUser = 1128, kGetDetails = IDOK, kPrimary = 1213, kAddresses = 1244, kReason = 1239, kSendRequest = 1240,
        kExit = IDCANCEL, kStatusLine = 1193,
    };
    static constexpr const char* kTextWaiting = "Request sent to Host - Please Wait...";
    static constexpr const char* kTextSelf = "CM can not request For self";
    static constexpr const char* kTextInvalidAddress = "Invalid IP Address";
    static constexpr const char* kTextSelectReason = "Select reason for unlocking";
    static constexpr const char* kTextAlreadyUnlocked = "User already unlocked";
    static constexpr const char* kTextUnlockSent = "Unlock Request Sent successfully";
    static constexpr int kAddressColumnWidth = 125;
    static constexpr COLORREF kAddressColour = RGB(212, 208, 200);

    explicit CUnlockUser(CWnd* parent = nullptr, useradmin::MarketSink sink = useradmin::InteractiveSink());
    ~CUnlockUser() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    void OnUserSelChange();
    void OnGetDetails();
    void OnSendRequest();
    CListCtrl& Addresses() { return m_Addresses; }
    char LockFlag() const { return m_Lock; }
    // A refusal's text: 16810 and 16811 name the reply's user; others are empty.
    static std::string ErrorText(int16_t error, int32_t user);

protected:
    void OnHostData(const HostMessage& reply) override;

private:
    bool SendUserListRequest();
    void SendUserDetailsRequest(int32_t user);
    void SendUnlockRequest(int32_t user, const std::string& reason);
    void FillReasonList();
    void OnUserList(const HostMessage& reply);
    bool ParseUserDetails(const HostMessage& reply);
    void ClearDetails();
    void EnableDetails(bool on);
    void ShowErrorText(const HostMessage& reply, int16_t error);

    CListCtrl m_Addresses;
    char m_Lock = 0;
    uint8_t m_Echo[4] = {};
};
