#include "limits/CTrdModStatus.h"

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

constexpr int16_t kNoError = 0;
constexpr size_t kMarkerAt = 8;
constexpr const char kNoMarker[2] = {' ', ' '}, kCancellationMarker[2] = {'T', 'X'};

const platform::fw::DialogTemplate& Layout() {
    static const platform::fw::DialogTemplate t = [] {
        using D = CTrdModStatus;
        platform::fw::DialogTemplate d;
        d.id = D::IDD;
        d.caption = "Trade Mod/COL/Trade Cxl Status";
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        d.cx = 273;
        d.cy = 315;
        const DWORD button = WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON;
        const DWORD shown = WS_VISIBLE | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL;
        const DWORD label = WS_VISIBLE | SS_LEFT;
        d.items = {
            {0xFFFF, "Static", "User Id", label, 0, 20, 14, 40, 9},
            {D::kUser, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 70, 12, 90,
             120},
        };
        struct Group {
            const char *caption, *check, *change;
            UINT user, status, checkId, changeId;
        };
        const Group groups[] = {
            {"Trade Mod Status", "&Check Status", "Change &Status", D::kTradeModUser, D::kTradeModStatus,
             D::kCheckTradeMod, D::kChangeTradeMod},
            {"COL Status", "Ch&eck Status", "Change S&tatus", D::kColUser, D::kColStatus, D::kCheckCol, D::kChangeCol},
            {"Trade Cxl Status", "C&heck Status", "Change St&atus", D::kTradeCxlUser, D::kTradeCxlStatus,
             D::kCheckTradeCxl, D::kChangeTradeCxl},
        };
        int y = 36;
        for (const Group& g : groups) {
            d.items.push_back({0xFFFF, "Button", g.caption, WS_VISIBLE | BS_GROUPBOX, 0, 10, y, 253, 76});
            d.items.push_back({0xFFFF, "Static", "User Id", label, 0, 22, y + 18, 40, 9});
            d.items.push_back({g.user, "Edit", "", shown, 0, 70, y + 16, 90, 12});
            d.items.push_back({0xFFFF, "Static", "Status", label, 0, 22, y + 36, 40, 9});
            d.items.push_back({g.status, "Edit", "", shown, 0, 70, y + 34, 90, 12});
            d.items.push_back({g.checkId, "Button", g.check, button, 0, 70, y + 55, 70, 14});
            d.items.push_back({g.changeId, "Button", g.change, button, 0, 150, y + 55, 70, 14});
            y += 82;
        }
        d.items.push_back({D::kExit, "Button", "E&xit", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 112, 282, 50, 14});
        d.items.push_back({D::kStatusLine, "Static", "", label, 0, 10, 301, 253, 10});
        return d;
    }();
    return t;
}

std::string Sending() { return platform::StringText(kTextSendingLimitToHost); }

}  // namespace

const CTrdModStatus::Controls& CTrdModStatus::ControlsOf(Facility f) {
    static const Controls controls[kFacilities] = {
        {kTradeModUser, kTradeModStatus, kCheckTradeMod, kChangeTradeMod, 'Y', 'N'},
        {kTradeCxlUser, kTradeCxlStatus, kCheckTradeCxl, kChangeTradeCxl, 'Y', 'N'},
        {kColUser, kColStatus, kCheckCol, kChangeCol, '1', '0'},
    };
    return controls[f];
}

CTrdModStatus::CTrdModStatus(CWnd* parent, MarketSink sink)
    : CUserAdminDialog(IDD, kKindTrdModStatus, kStatusLine, parent, std::move(sink)) {
    m_lpDialogTemplate = &Layout();
}

CTrdModStatus::~CTrdModStatus() = default;

BOOL CTrdModStatus::OnInitDialog() {
    CDialog::OnInitDialog();
    Register();
    SendUserListRequest();
    SetStatusText(Sending());
    MakeDefault(kCheckTradeMod);
    return TRUE;
}

BOOL CTrdModStatus::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kUser && code == CBN_SELCHANGE) return OnUserSelChange(), TRUE;
    if (code == BN_CLICKED) {
        switch (id) {
            case kCheckTradeMod: return OnCheckTradeModStatus(), TRUE;
            case kCheckCol: return OnCheckColStatus(), TRUE;
            case kCheckTradeCxl: return OnCheckTradeCxlStatus(), TRUE;
            case kChangeTradeMod: return OnChangeTradeModStatus(), TRUE;
            case kChangeCol: return OnChangeColStatus(), TRUE;
            case kChangeTradeCxl: return OnChangeTradeCxlStatus(), TRUE;
            default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CTrdModStatus::SendUserListRequest() { Post(kMarketCD, userlist::Request(TC_USER_LIST_REQ, Session(kMarketCD))); }

void CTrdModStatus::OnUserSelChange() {
    for (int f = 0; f < kFacilities; ++f) {
        const Controls& c = ControlsOf(static_cast<Facility>(f));
        SetText(c.user, "");
        SetText(c.status, "");
        Enable(c.check, true);
        Enable(c.change, false);
    }
    SetStatusText("");
}

void CTrdModStatus::Check(Facility f) {
    int64_t user = 0;
    if (!ParseUserId(Text(kUser), user)) return;
    if (f == kCol) Post(kMarketCD, UserIdRequest(TC_COL_STATUS_REQ, static_cast<int32_t>(user)));
    else
        Post(kMarketCD, UserIdRequest(TC_TRD_STATUS_REQ, static_cast<int32_t>(user),
                                      f == kTradeCancellation ? kCancellationMarker : kNoMarker));
    Enable(ControlsOf(f).check, false);
    Enable(kUser, false);
    SetStatusText(Sending());
}

void CTrdModStatus::Change(Facility f) {
    const Controls& c = ControlsOf(f);
    int64_t user = 0;
    if (!ParseUserId(Text(c.user), user)) return;
    // The request asks for the status opposite to the one shown.
    const char status = m_State[f] == kDisabled ? c.enabled : c.disabled;
    if (f == kCol)
        Post(kMarketCD, StatusSetRequest(TC_COL_STATUS_SET, static_cast<int32_t>(user), status, m_Reference[f], kNoMarker));
    else
        Post(kMarketCD, StatusSetRequest(TC_TRD_STATUS_SET, static_cast<int32_t>(user), status, m_Reference[f],
                                         f == kTradeCancellation ? kCancellationMarker : kNoMarker));
    Enable(c.change, false);
    SetStatusText(Sending());
}

CTrdModStatus::Facility CTrdModStatus::FacilityOf(const HostMessage& reply) {
    const int16_t code = ReplyCode(reply);
    if (code == TC_COL_STATUS_REPLY || code == TC_COL_STATUS_SET_REPLY) return kCol;
    return reply.data[kMarkerAt] == 'T' && reply.data[kMarkerAt + 1] == 'X' ? kTradeCancellation : kTradeModification;
}

void CTrdModStatus::OnHostData(const HostMessage& reply) {
    const int16_t code = ReplyCode(reply);
    switch (code) {
        case TC_USER_LIST_REPLY: OnUserList(reply); return;
        case TC_TRD_STATUS_REPLY:
        case TC_COL_STATUS_REPLY: OnStatusReply(reply, false); break;
        case TC_TRD_STATUS_SET_REPLY:
        case TC_COL_STATUS_SET_REPLY: OnStatusReply(reply, true); break;
        default: return;
    }
    // The COL buttons come back after every COL answer, refused or not.
    if (code == TC_COL_STATUS_REPLY || code == TC_COL_STATUS_SET_REPLY) {
        Enable(kUser, true);
        Enable(kCheckCol, true);
        Enable(kChangeCol, true);
        Focus(kChangeCol);
    }
}

void CTrdModStatus::OnUserList(const HostMessage& reply) {
    std::vector<int32_t> ids;
    if (!userlist::Parse(reply, ids)) {
        SetStatusText(platform::StringText(kTextErrorInResponse));
        Focus(kExit);
        return;
    }
    userlist::Merge(Item(kUser), ids);
    Focus(kUser);
    SelectFirst(kUser);
    SetStatusText("");
    for (UINT id : {kCheckTradeMod, kCheckCol, kCheckTradeCxl}) Enable(id, true);
}

void CTrdModStatus::Show(Facility f, int32_t user, char status) {
    const Controls& c = ControlsOf(f);
    SetText(c.user, std::to_string(user));
    const bool enabled = status == c.enabled;
    SetText(c.status, enabled ? kTextEnable : kTextDisable);
    m_State[f] = enabled ? kEnabled : kDisabled;
}

void CTrdModStatus::OnStatusReply(const HostMessage& reply, bool change) {
    const int16_t error = ErrorCode(reply.data, reply.length);
    if (error != kNoError) return ShowErrorText(error);
    if (!reply.Has(0, sizeof(USER_STATUS_REPLY))) return;
    const Facility f = FacilityOf(reply);
    const Controls& c = ControlsOf(f);
    const int32_t user = reply.Be32(offsetof(USER_STATUS_REPLY, user_id));
    const char status = static_cast<char>(reply.data[offsetof(USER_STATUS_REPLY, status)]);
    if (!change) m_Reference[f] = reply.Be32(offsetof(USER_STATUS_REPLY, reference));
    SetText(c.user, "");
    SetText(c.status, "");
    if (!change) SetStatusText("");
    Show(f, user, status);
    const bool trade = f != kCol;
    if (trade) {
        if (!change) MakeDefault(c.change);
        Enable(kUser, true);
        Enable(c.check, true);
        Enable(c.change, true);
        Focus(c.change);
    } else if (!change) {
        Focus(kChangeCol);
        MakeDefault(kChangeCol);
    }
    if (change) SetStatusText(platform::StringText(kTextModifySuccessful));
}

void CTrdModStatus::ShowErrorText(int16_t error) {
    const std::string text = ErrorText(error);
    if (!text.empty()) SetStatusText(text);
    Focus(kExit);
}

std::string CTrdModStatus::ErrorText(int16_t error) {
    switch (error) {
        case ERR_FUNCTION_NOT_AVAILABLE: return "Function not available";
        case ERR_STATUS_UNCHANGED: return "Status unchanged";
        case ERR_ADMIN_NOTIFIED: return "System could not complete your transaction - ADMIN notified";
        case ERR_USER_DISABLED: return "User is disabled";
        case ERR_USER_DELETED:
        case ERR_USER_DELETED_2: return platform::StringText(kTextUserDeleted);
        case ERR_NOT_FOUND: return "User does Not Exist";
        case ERR_NOT_AUTHORISED_CD: return platform::StringText(kTextNotAuthorisedToReset);
        case ERR_TRADE_MODIFY_REJECTED: return "Facility not allowed";
        case ERR_TRADE_MODIFY_DISABLED: return "Trade modification for this User is disabled by Exchange";
        default: return {};
    }
}
