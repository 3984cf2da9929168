#include "limits/CResetPassword.h"

#include <cstring>

#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "host/HostLinkServices.h"
#include "host/LogonWire.h"
#include "limits/UserAdminRecords.h"
#include "limits/UserList.h"
#include "limits/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/sys/StringTable.h"

using namespace useradmin;

namespace {

const platform::fw::DialogTemplate& Layout() {
    static const platform::fw::DialogTemplate t = [] {
        using D = CResetPassword;
        platform::fw::DialogTemplate d;
        d.id = D::IDD;
        d.caption = "Reset Password";
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        d.cx = 209;
        d.cy = 130;
        const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        const DWORD shown = WS_VISIBLE | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL;
        d.items = {
            {D::kUserLabel, "Static", "User ID", WS_VISIBLE | SS_LEFT, 0, 12, 12, 40, 9},
            {D::kUser, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 56, 10, 70,
             90},
            {D::kCheckStatus, "Button", "&Check Status", button, 0, 136, 9, 62, 14},
            {0xFFFF, "Button", "User Status", WS_VISIBLE | BS_GROUPBOX, 0, 7, 30, 195, 52},
            {0xFFFF, "Static", "ID", WS_VISIBLE | SS_LEFT, 0, 16, 46, 36, 9},
            {D::kUserId, "Edit", "", shown, 0, 56, 44, 70, 12},
            {0xFFFF, "Static", "Status", WS_VISIBLE | SS_LEFT, 0, 16, 63, 36, 9},
            {D::kStatus, "Edit", "", shown, 0, 56, 61, 70, 12},
            {D::kReset, "Button", "&Reset", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, 0, 56, 90, 50,
             14},
            {D::kExit, "Button", "E&xit", button, 0, 116, 90, 50, 14},
            {D::kStatusLine, "Static", "", WS_VISIBLE | SS_LEFT, 0, 7, 112, 195, 12},
        };
        return d;
    }();
    return t;
}

constexpr int16_t kNoError = 0;

}  // namespace

CResetPassword::PasswordSource CResetPassword::SettingPassword() {
    return [] { return GetHostSettings().GetValue(kMarketCD, "DefaultInitialPassword"); };
}

CResetPassword::CResetPassword(CWnd* parent, MarketSink sink, PasswordSource password)
    : CUserAdminDialog(IDD, kKindResetPassword, kStatusLine, parent, std::move(sink)), m_Password(std::move(password)) {
    m_lpDialogTemplate = &Layout();
}

CResetPassword::~CResetPassword() = default;

BOOL CResetPassword::OnInitDialog() {
    CDialog::OnInitDialog();
    Register();
    SetStatusText(platform::StringText(kTextSendingLimitToHost));
    SendUserListRequest();
    MakeDefault(kCheckStatus);
    return TRUE;
}

BOOL CResetPassword::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kUser && code == CBN_SELCHANGE) return OnUserSelChange(), TRUE;
    if (id == kUser && code == CBN_SETFOCUS) return OnUserSetFocus(), TRUE;
    if (id == kCheckStatus && code == BN_CLICKED) return OnCheckStatus(), TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

void CResetPassword::SendUserListRequest() {
    Post(kMarketCD, userlist::Request(TC_PWD_USER_LIST_REQ, Session(kMarketCD)));
}

void CResetPassword::SendStatusRequest(int32_t user) { Post(kMarketCD, UserIdRequest(TC_PWD_STATUS_REQ, user)); }

void CResetPassword::OnUserSelChange() { ClearFields(); }

void CResetPassword::OnUserSetFocus() { MakeDefault(kCheckStatus); }

void CResetPassword::ClearFields() {
    SetText(kUserId, "");
    SetText(kStatus, "");
    SetStatusText("");
    Enable(kReset, false);
}

void CResetPassword::OnCheckStatus() {
    int64_t user = 0;
    if (!ParseUserId(Text(kUser), user)) return;
    SendStatusRequest(static_cast<int32_t>(user));
}

void CResetPassword::OnReset() {
    if (m_Status == 'A') {
        SetStatusText(kTextActiveUser);
        return;
    }
    int64_t user = 0;
    if (!ParseUserId(Text(kUser), user)) return;
    // The default password lives only in the request being built.
    std::string password = m_Password ? m_Password() : std::string();
    if (password.empty()) {
        SetStatusText(kTextNoDefaultPassword);
        return;
    }
    std::vector<uint8_t> request = ResetPasswordRequest(static_cast<int32_t>(user), m_Status, password, m_Reference);
    logon_wire::WipeBytes(password.data(), password.size());
    Post(kMarketCD, request);
    logon_wire::WipeBytes(request.data(), request.size());
    Enable(kReset, false);
    Focus(kUser);
    SetStatusText(kTextSendingReset);
}

void CResetPassword::OnHostData(const HostMessage& reply) {
    const int16_t code = ReplyCode(reply);
    const int16_t error = ErrorCode(reply.data, reply.length);
    if (code == TC_PWD_USER_LIST_REPLY) {
        if (error != kNoError) ShowErrorText(error);
        else OnUserList(reply);
        return;
    }
    if (code != TC_PWD_STATUS_REPLY && code != TC_RESET_PASSWORD_REPLY) return;
    if (error != kNoError) ShowErrorText(error);
    else if (code == TC_PWD_STATUS_REPLY) OnStatusReply(reply);
    else OnResetReply();
    Enable(kUser, true);
}

void CResetPassword::OnUserList(const HostMessage& reply) { FillUserList(reply, kUser, kExit); }

void CResetPassword::OnStatusReply(const HostMessage& reply) {
    if (!reply.Has(0, sizeof(PWD_STATUS_REPLY))) return;
    std::memcpy(m_Reference, reply.data + offsetof(PWD_STATUS_REPLY, reference), sizeof m_Reference);
    ClearFields();
    SetText(kUserId, std::to_string(reply.Be32(offsetof(PWD_STATUS_REPLY, user_id))));
    m_Status = static_cast<char>(reply.data[offsetof(PWD_STATUS_REPLY, status)]);
    if (m_Status == 'D' || m_Status == 'I') {
        SetText(kStatus, m_Status == 'D' ? "DISABLED" : "INACTIVE");
        Enable(kReset, true);
        Focus(kReset);
        MakeDefault(kReset);
        return;
    }
    SetStatusText(kTextActiveUser);
    Focus(kUser);
    SetText(kStatus, "ACTIVE");
    Enable(kReset, false);
}

void CResetPassword::OnResetReply() {
    if (m_Status == 'D') SetText(kStatus, "INACTIVE");
    SetStatusText(kTextResetDone);
}

std::string CResetPassword::ErrorText(int16_t error) {
    switch (error) {
        case ERR_INVALID_USER: return "Invalid user. Only Corporate manager can reset the password.";
        case ERR_RESUBMIT: return "Please re-submit your value.";
        case ERR_INVALID_USER_STATUS: return "Invalid user status Password cannot be changed.";
        case ERR_ADMIN_NOTIFIED: return "System could not complete your transaction - ADMIN notified";
        case ERR_USER_DISABLED: return "Control disabled User.";
        case ERR_USER_DELETED:
        case ERR_USER_DELETED_2:
        case ERR_USER_DELETED_3: return "User is deleted.";
        case ERR_NOT_FOUND: return "User does Not Exist";
        case ERR_NOT_AUTHORISED_CD:
        case ERR_WRONG_USER_TYPE: return "Can not change status, User should be dealer/Branch Manager/Admin/Inquiry.";
        default: return kTextUnknownError;
    }
}
