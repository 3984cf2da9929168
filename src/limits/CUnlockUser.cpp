#include "limits/CUnlockUser.h"

#include <cctype>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "limits/TextIds.h"
#include "limits/UserAdminRecords.h"
#include "limits/UserList.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/sys/StringTable.h"

using namespace useradmin;

namespace {

constexpr int16_t kNoError = 0;
// The reasons in the order they are added; the combo shows them in capitals, sorted.
constexpr const char* kReasons[] = {"VSAT/LL down", "VSAT/LL slow", "VSAT/LL fluctuation"};

const platform::fw::DialogTemplate& Layout() {
    static const platform::fw::DialogTemplate t = [] {
        using D = CUnlockUser;
        platform::fw::DialogTemplate d;
        d.id = D::IDD;
        d.caption = "Unlock User";
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        d.cx = 191;
        d.cy = 183;
        const DWORD label = WS_VISIBLE | SS_LEFT;
        const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        d.items = {
            {0xFFFF, "Button", "", WS_VISIBLE | BS_GROUPBOX, 0, 6, 4, 179, 160},
            {0xFFFF, "Static", "User ID", label, 0, 14, 18, 60, 9},
            {D::kUser, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 78, 16, 60,
             90},
            {D::kGetDetails, "Button", "&Get Details", button | BS_DEFPUSHBUTTON, 0, 124, 34, 54, 14},
            {0xFFFF, "Static", "Primary IP", label, 0, 14, 54, 60, 9},
            {D::kPrimary, "Edit", "", WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 0, 78, 52, 100, 12},
            {0xFFFF, "Static", "Secondary IPs", label, 0, 14, 70, 60, 9},
            {D::kAddresses, WC_LISTVIEW, "",
             WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
             0, 78, 70, 100, 48},
            {0xFFFF, "Static", "Reason for unlocking:", label, 0, 14, 126, 80, 9},
            {D::kReason, "ComboBox", "",
             WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_UPPERCASE, 0, 96, 124, 82, 60},
            {D::kSendRequest, "Button", "&Send Request", button, 0, 40, 144, 60, 14},
            {D::kExit, "Button", "E&xit", button, 0, 110, 144, 50, 14},
            {D::kStatusLine, "Static", "", label, 0, 8, 168, 177, 10},
        };
        return d;
    }();
    return t;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An 18-character address: up to its first zero byte, without trailing blanks.
std::string Address(const HostMessage& reply, size_t at) { return reply.Text(at, kAddressWidth); }

}  // namespace

CUnlockUser::CUnlockUser(CWnd* parent, MarketSink sink)
    : CUserAdminDialog(IDD, kKindUnlockUser, kStatusLine, parent, std::move(sink)) {
    m_lpDialogTemplate = &Layout();
}

CUnlockUser::~CUnlockUser() = default;

BOOL CUnlockUser::OnInitDialog() {
    CDialog::OnInitDialog();
    FillReasonList();
    if (Item(kAddresses)) {
        m_Addresses.SubclassDlgItem(kAddresses, this);
        m_Addresses.SetExtendedStyle(m_Addresses.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        m_Addresses.InsertColumn(0, "", LVCFMT_LEFT, kAddressColumnWidth);
        m_Addresses.SetBkColor(kAddressColour);
        m_Addresses.SetTextBkColor(kAddressColour);
    }
    EnableDetails(false);
    Enable(kGetDetails, false);
    Register();
    if (SendUserListRequest()) SetStatusText(kTextWaiting);
    return TRUE;
}

BOOL CUnlockUser::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kUser && code == CBN_SELCHANGE) return OnUserSelChange(), TRUE;
    if (id == kSendRequest && code == BN_CLICKED) return OnSendRequest(), TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

// Enter presses the default button: "&Get Details", "&Send Request" once details are
// shown, "E&xit" after the unlock.
void CUnlockUser::OnOK() {
    if (DefaultButton() == kExit) return OnCancel();
    if (DefaultButton() == kSendRequest) {
        if (IsEnabled(kSendRequest)) OnSendRequest();
        return;
    }
    if (IsEnabled(kGetDetails)) OnGetDetails();
}

void CUnlockUser::FillReasonList() {
    ::SendDlgItemMessage(m_hWnd, kReason, CB_RESETCONTENT, 0, 0);
    for (const char* reason : kReasons) {
        const std::string text = Upper(reason);
        ::SendDlgItemMessage(m_hWnd, kReason, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SelectFirst(kReason);
}

bool CUnlockUser::SendUserListRequest() {
    return Post(kMarketCD, userlist::Request(TC_UNLOCK_LIST_REQ, Session(kMarketCD), userlist::kNoBranch));
}

void CUnlockUser::SendUserDetailsRequest(int32_t user) { Post(kMarketCD, UserIdRequest(TC_USER_DETAILS_REQ, user)); }

void CUnlockUser::SendUnlockRequest(int32_t user, const std::string& reason) {
    const CMarketSession& cd = Session(kMarketCD);
    Post(kMarketCD, UnlockRequest(user, m_Echo, std::string(cd.m_MemberId, strnlen(cd.m_MemberId, 5)), reason));
}

void CUnlockUser::ClearDetails() {
    SetText(kPrimary, "");
    SelectFirst(kReason);
    if (m_Addresses.GetSafeHwnd()) m_Addresses.DeleteAllItems();
}

void CUnlockUser::EnableDetails(bool on) {
    for (UINT id : {kPrimary, kReason, kSendRequest, kAddresses, kGetDetails}) Enable(id, on);
}

void CUnlockUser::OnUserSelChange() {
    ClearDetails();
    EnableDetails(false);
    Enable(kGetDetails, true);
    m_Lock = 0;
}

void CUnlockUser::OnGetDetails() {
    int64_t user = 0;
    if (!ParseUserId(Text(kUser), user)) return;
    if (user == Session(kMarketCD).m_UserId) {
        SetStatusText(kTextSelf);
        return;
    }
    std::memset(m_Echo, 0, sizeof m_Echo);
    SendUserDetailsRequest(static_cast<int32_t>(user));
    SetStatusText(kTextWaiting);
    for (UINT id : {kSendRequest, kGetDetails, kExit}) Enable(id, false);
    m_Lock = 0;
}

void CUnlockUser::OnSendRequest() {
    SetStatusText(" ");
    int64_t user = 0;
    if (!ParseUserId(Text(kUser), user)) return;
    const std::string reason = Text(kReason);
    if (reason.empty()) {
        SetStatusText(kTextSelectReason);
        return;
    }
    // Sent again on a second press: the host answers a duplicate itself.
    if (m_Lock == 'Y' || m_Lock == 'y') SendUnlockRequest(static_cast<int32_t>(user), reason);
    else SetStatusText(kTextAlreadyUnlocked);
}

void CUnlockUser::OnHostData(const HostMessage& reply) {
    const int16_t code = ReplyCode(reply);
    if (code != TC_UNLOCK_LIST_REPLY && code != TC_USER_DETAILS_REPLY && code != TC_USER_UNLOCKED) return;
    const int16_t error = ErrorCode(reply.data, reply.length);
    if (error != kNoError) return ShowErrorText(reply, error);
    if (code == TC_UNLOCK_LIST_REPLY) return OnUserList(reply);
    if (code == TC_USER_UNLOCKED) {
        Enable(kSendRequest, false);
        SetStatusText(kTextUnlockSent);
        Focus(kExit);
        MakeDefault(kExit);
        return;
    }
    if (ParseUserDetails(reply)) {
        EnableDetails(true);
        Enable(kExit, true);
        Focus(kReason);
        MakeDefault(kSendRequest);
        SetStatusText(" ");
    } else {
        Enable(kSendRequest, false);
        Enable(kGetDetails, true);
        Enable(kExit, true);
        Focus(kGetDetails);
        MakeDefault(kGetDetails);
    }
}

void CUnlockUser::OnUserList(const HostMessage& reply) {
    std::vector<int32_t> ids;
    if (userlist::Parse(reply, ids)) {
        userlist::Merge(Item(kUser), ids, {Session(kMarketCD).m_UserId});
        SelectFirst(kUser);
        Enable(kGetDetails, true);
        SetStatusText("");
    } else {
        SetStatusText(platform::StringText(kTextErrorInResponse));
    }
    Focus(kUser);
}

bool CUnlockUser::ParseUserDetails(const HostMessage& reply) {
    if (m_Addresses.GetSafeHwnd()) m_Addresses.DeleteAllItems();
    // A reply shorter than its layout holds no address to trust.
    if (!reply.Has(0, sizeof(USER_DETAILS_REPLY))) {
        SetStatusText(kTextInvalidAddress);
        SetText(kPrimary, "");
        return false;
    }
    const std::string user = std::to_string(reply.Be32(offsetof(USER_DETAILS_REPLY, user_id)));
    const LRESULT at = ::SendDlgItemMessage(m_hWnd, kUser, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(user.c_str()));
    if (at != CB_ERR) ::SendDlgItemMessage(m_hWnd, kUser, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    std::memcpy(m_Echo, reply.data + offsetof(USER_DETAILS_REPLY, echo), sizeof m_Echo);
    const std::string primary = Address(reply, offsetof(USER_DETAILS_REPLY, primary));
    if (primary.empty()) {
        SetStatusText(kTextInvalidAddress);
        SetText(kPrimary, "");
        return false;
    }
    SetText(kPrimary, primary);
    for (int entry = 0; entry < kSecondaryAddresses; ++entry) {
        const std::string address =
            Address(reply, offsetof(USER_DETAILS_REPLY, secondary) + static_cast<size_t>(entry) * kAddressWidth);
        if (address.empty()) break;
        if (m_Addresses.GetSafeHwnd()) m_Addresses.InsertItem(0, address.c_str());
    }
    m_Lock = static_cast<char>(reply.data[offsetof(USER_DETAILS_REPLY, lock)]);
    return true;
}

void CUnlockUser::ShowErrorText(const HostMessage& reply, int16_t error) {
    const int32_t user = error == ERR_UNLOCK_NO_LINE || error == ERR_UNLOCK_NO_LINE_2 ? reply.Be32(kUserAt) : 0;
    SetStatusText(ErrorText(error, user));
    for (UINT id : {kUser, kGetDetails, kExit}) Enable(id, true);
}

std::string CUnlockUser::ErrorText(int16_t error, int32_t user) {
    if (error == ERR_UNLOCK_NO_LINE) return "User " + std::to_string(user) + " Already Unlocked ";
    if (error == ERR_UNLOCK_NO_LINE_2) return "Duplicate request for user " + std::to_string(user);
    return {};
}
