#include "limits/CResetUserDlg.h"

#include <cstdio>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "limits/TextIds.h"
#include "limits/UserAdminRecords.h"
#include "limits/UserList.h"
#include "platform/controls/ControlDefs.h"
#include "platform/sys/StringTable.h"

using namespace useradmin;

namespace {

constexpr int16_t kNoError = 0, kCorporateManager = 4, kBranchManager = 5;
// The users a market's reset can name: the capital market's ids are 16 bits.
constexpr int64_t kFirstUser = 1, kLastCmUser = 32767, kLastCdUser = 99999;
constexpr size_t kCmReplyLength = 42, kCdReplyLength = 44;

const platform::fw::DialogTemplate& Layout() {
    static const platform::fw::DialogTemplate t = [] {
        using D = CResetUserDlg;
        platform::fw::DialogTemplate d;
        d.id = D::IDD;
        d.caption = "Reset User Id";
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        d.cx = 141;
        d.cy = 81;
        d.items = {
            // The market is chosen when the dialog opens; its buttons stay hidden.
            {D::kSelectCM, "Button", "CM", WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 30, 6, 30, 10},
            {D::kSelectCD, "Button", "CD", WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 80, 6, 30, 10},
            {D::kUserLabel, "Static", "User Id:", WS_VISIBLE | SS_LEFT, 0, 10, 22, 34, 9},
            {D::kUser, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 46, 20,
             84, 80},
            {D::kReset, "Button", "&Reset", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 20, 42, 46, 14},
            {D::kExit, "Button", "E&xit", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 76, 42, 46, 14},
            {D::kStatusLine, "Static", "", WS_VISIBLE | SS_LEFT, 0, 6, 64, 130, 12},
        };
        return d;
    }();
    return t;
}

bool Qualifies(const CMarketSession& s) {
    return s.m_LoggedOn.load() != 0 && (s.m_UserType == kCorporateManager || s.m_UserType == kBranchManager);
}

}  // namespace

CResetUserDlg::CResetUserDlg(CWnd* parent, MarketSink sink)
    : CUserAdminDialog(IDD, kKindResetUserDlg, kStatusLine, parent, std::move(sink)) {
    m_lpDialogTemplate = &Layout();
}

CResetUserDlg::~CResetUserDlg() = default;

BOOL CResetUserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const bool cd = Qualifies(Session(kMarketCD)), cm = Qualifies(Session(kMarketCM));
    m_nMarket = kMarketCD;
    if (!cd) {
        Enable(kSelectCD, false);
        m_nMarket = kMarketCM;
    }
    if (!cm) {
        Enable(kSelectCM, false);
        m_nMarket = kMarketCD;
    }
    if (cd && cm) {
        CAppSession* s = GetAppSession();
        m_nMarket = s && s->GetCurrentMarket() == kMarketCM ? kMarketCM : kMarketCD;
    }
    Register();
    ::SendDlgItemMessage(m_hWnd, m_nMarket == kMarketCD ? kSelectCD : kSelectCM, BM_SETCHECK, BST_CHECKED, 0);
    if (m_nMarket == kMarketCD) SelectCD();
    else SelectCM();
    return TRUE;
}

BOOL CResetUserDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kUser && code == CBN_SELCHANGE) return OnUserSelChange(), TRUE;
    if (id == kUser && code == CBN_EDITCHANGE) return OnUserEditUpdate(), TRUE;
    if (id == kSelectCM && code == BN_CLICKED) return SelectCM(), TRUE;
    if (id == kSelectCD && code == BN_CLICKED) return SelectCD(), TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

void CResetUserDlg::SelectCM() { SelectMarket(kMarketCM); }
void CResetUserDlg::SelectCD() { SelectMarket(kMarketCD); }

void CResetUserDlg::SelectMarket(int market) {
    ::SendDlgItemMessage(m_hWnd, kUser, CB_RESETCONTENT, 0, 0);
    m_nMarket = market;
    Post(market, userlist::Request(TC_USER_LIST_REQ, Session(market)));
}

void CResetUserDlg::OnUserSelChange() { SetStatusText(" "); }

void CResetUserDlg::OnUserEditUpdate() {
    if (m_bEditing) return;  // the shortened text puts itself back
    SetStatusText(" ");
    const std::string text = Text(kUser);
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == text.size()) return;
    m_bEditing = true;
    SetText(kUser, text.substr(0, digits));
    m_bEditing = false;
}

void CResetUserDlg::OnExit() { EndDialog(IDOK); }

void CResetUserDlg::Refuse(const char* text) {
    SetStatusText(text);
    Focus(kExit);
}

bool CResetUserDlg::SendResetCM(int64_t user) {
    // The capital market's id field is 16 bits: a larger id would name another user.
    if (user < kFirstUser || user > kLastCmUser) return Refuse(platform::StringText(kTextInvalidDealerId)), false;
    return Post(kMarketCM, ResetUserCmRequest(static_cast<int16_t>(user)));
}

bool CResetUserDlg::SendResetCD(int64_t user) {
    if (user == Session(kMarketCD).m_UserId) return Refuse(platform::StringText(kTextCannotLogOffSelf)), false;
    if (user < kFirstUser || user > kLastCdUser) return Refuse(platform::StringText(kTextInvalidDealerId)), false;
    return Post(kMarketCD, ResetUserCdRequest(static_cast<int32_t>(user)));
}

void CResetUserDlg::OnReset() {
    int64_t user = 0;
    if (!ParseUserId(Text(kUser), user)) user = 0;
    const bool posted = m_nMarket == kMarketCM ? SendResetCM(user) : SendResetCD(user);
    if (!posted) return;
    Enable(kUser, false);
    Enable(kReset, false);
}

void CResetUserDlg::OnHostData(const HostMessage& reply) {
    const int16_t code = ReplyCode(reply);
    if (code == TC_USER_LIST_REPLY) OnUserList(reply);
    else if (code == TC_RESET_USER_CM_REPLY || code == TC_RESET_USER_CD_REPLY) OnResetReply(reply);
}

void CResetUserDlg::OnUserList(const HostMessage& reply) {
    if (ErrorCode(reply.data, reply.length) != kNoError) {
        Enable(kUser, true);
        Enable(kReset, true);
        return;
    }
    if (FillUserList(reply, kUser, kExit)) Focus(kExit);
}

void CResetUserDlg::OnResetReply(const HostMessage& reply) {
    const int16_t error = ErrorCode(reply.data, reply.length);
    if (error != kNoError) {
        ShowErrorText(error);
    } else {
        const bool cm = m_nMarket == kMarketCM;
        if (!reply.Has(0, cm ? kCmReplyLength : kCdReplyLength)) return;
        const int32_t user = cm ? reply.Be16(kUserAt) : reply.Be32(kUserAt);
        char text[64];
        std::snprintf(text, sizeof text, kTextResetDone, user);
        SetStatusText(text);
        Focus(kExit);
    }
    Enable(kUser, true);
    Enable(kReset, true);
    Focus(kUser);
    SelectFirst(kUser);
}

void CResetUserDlg::ShowErrorText(int16_t error) {
    const std::string text = ErrorText(m_nMarket, error);
    if (!text.empty()) SetStatusText(text);
    Focus(kExit);
}

std::string CResetUserDlg::ErrorText(int market, int16_t error) {
    UINT id = 0;
    if (error == ERR_INVALID_DEALER) id = kTextInvalidDealerId;
    else if (market == kMarketCM) {
        switch (error) {
            case ERR_LOG_OFF_SELF: id = kTextCannotLogOffSelf; break;
            case ERR_CONTROL_USER_SIGNED_ON: id = kTextControlUserSignedOn; break;
            case ERR_USER_ALREADY_RESET: id = kTextUserAlreadyReset; break;
            case ERR_NOT_AUTHORISED_TO_RESET: id = kTextNotAuthorisedToReset; break;
            default: break;
        }
    } else {
        switch (error) {
            case ERR_USER_DELETED: id = kTextUserDeleted; break;
            case ERR_USER_ALREADY_RESET_CD: id = kTextUserAlreadyReset; break;
            case ERR_NOT_AUTHORISED_CD: id = kTextNotAuthorisedToReset; break;
            case ERR_CONTROL_USER_SIGNED_ON_CD: id = kTextControlUserSignedOn; break;
            default: break;
        }
    }
    return id != 0 ? platform::StringText(id) : std::string();
}
