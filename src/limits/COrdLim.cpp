/*
 * Runs a property page that shows, changes and bulk-loads order limits for two markets. For the CD
 * market, choosing the market or a user leads to inquiries through the link, and host replies come
 * back as window messages that OnHostData sorts into the upload, CdReply or CmReply. The CM market
 * needs no inquiry, because its limits are read from the market session. What the last inquiry
 * reply showed is remembered, so a set request can be compared with it before it is sent. Two
 * flags keep the page's own writes to its edits apart from typing, and m_Origin tells replies to a
 * single set from those to an upload.
 */
#include "limits/COrdLim.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/InquirySessionValues.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "limits/UserList.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/window/Window.h"
#include "platform/window/WindowConstants.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

namespace {

using namespace ordlim;

// The user types the page treats specially; OnSelectCD handles every other value in its default
// branch, which sends no inquiry.
constexpr int16_t kDealer = 0, kCorporateManager = 4, kBranchManager = 5;
constexpr int kValueDigits = 7, kValueDecimals = 2, kQuantityCharacters = 10, kPathCharacters = 260;

// Called from the constructor's initialiser list, so it runs for each page object; the once flag
// keeps the registration to a single time per process.
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using P = COrdLim;
        const DWORD label = WS_VISIBLE;
        // Right-aligned style shared by the four limit edits; the two spread edits take it with
        // WS_VISIBLE masked out and stay hidden until OnSelectCD shows them.
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT;
        const DWORD box = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
        const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        platform::fw::DialogTemplate t;
        t.id = P::IDD;
        t.caption = "Order Limits";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 250;
        t.cy = 196;
        t.fontFace = "Tahoma";
        t.items = {
            // The market choice stays hidden: the page follows the current market.
            {P::kSelectCM, "Button", "CM", WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 150, 6, 30, 10},
            {P::kSelectCD, "Button", "CD", WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 190, 6, 30, 10},
            {P::kUserLabel, "Static", "User ID", 0, 0, 10, 8, 40, 9},
            {P::kUserList, "ComboBox", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 56, 6, 70, 80},
            {P::kCheckLimits, "Button", "&Check Limits", WS_TABSTOP | BS_PUSHBUTTON, 0, 136, 5, 60, 14},
            {0xFFFF, "Button", "Order Limits", WS_VISIBLE | BS_GROUPBOX, 0, 4, 24, 242, 44},
            {0xFFFF, "Static", "Order &Value (in lacs)", label, 0, 10, 37, 74, 9},
            {P::kValue, "Edit", "", edit, 0, 86, 35, 64, 12},
            {0xFFFF, "Static", "Order &Quantity", label, 0, 10, 52, 74, 9},
            {P::kQuantity, "Edit", "", edit, 0, 86, 50, 64, 12},
            {P::kUnlimited, "Button", "&Unlimited", box, 0, 156, 36, 50, 10},
            {P::kSet, "Button", "&Set", button, 0, 190, 49, 50, 14},
            {P::kSpreadGroup, "Button", "Spread Order Limits", BS_GROUPBOX, 0, 4, 72, 242, 44},
            {P::kSpreadValueLabel, "Static", "Order &Value (in lacs)", 0, 0, 10, 85, 74, 9},
            {P::kSpreadValue, "Edit", "", edit & ~DWORD(WS_VISIBLE), 0, 86, 83, 64, 12},
            {P::kSpreadQuantityLabel, "Static", "Order &Quantity", 0, 0, 10, 100, 74, 9},
            {P::kSpreadQuantity, "Edit", "", edit & ~DWORD(WS_VISIBLE), 0, 86, 98, 64, 12},
            {P::kSpreadUnlimited, "Button", "&Unlimited", box & ~DWORD(WS_VISIBLE), 0, 156, 84, 50, 10},
            {P::kSetSpread, "Button", "S&et Spread", button & ~DWORD(WS_VISIBLE), 0, 190, 97, 50, 14},
            {0xFFFF, "Button", "Upload", WS_VISIBLE | BS_GROUPBOX, 0, 4, 120, 242, 32},
            {0xFFFF, "Static", "File", label, 0, 10, 135, 16, 9},
            {P::kFileName, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 28, 133, 136, 12},
            {P::kBrowse, "Button", "...", button, 0, 166, 133, 20, 12},
            {P::kUpload, "Button", "Upload", button, 0, 190, 132, 50, 14},
            {P::kStatus, "Static", "", WS_VISIBLE | SS_LEFT, 0, 8, 160, 238, 28},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

// Marks a stretch in which the page writes its own edits. Setting an edit's text sends EN_CHANGE
// at once, so EditChanged runs inside the SetText call and has to see the flag by then. The
// destructor puts back the earlier value, not false, so an inner guard cannot end an outer one
// early.
struct ShowingGuard {
    explicit ShowingGuard(bool& flag) : flag(flag), was(flag) { flag = true; }
    ~ShowingGuard() { flag = was; }
    bool& flag;
    bool was;
};

// The length is capped at 5 characters, so a member id that fills its field without a terminating
// zero is still read within bounds.
std::string Member(const CMarketSession& s) { return std::string(s.m_MemberId, strnlen(s.m_MemberId, 5)); }

class AppOrdLimLink : public IOrdLimLink {
public:
    // Market 0 takes the CM connection and any other value the CD one. The result is false both
    // when there is no session and when the pooled message was not posted.
    bool Post(int market, const std::vector<uint8_t>& request) override {
        CAppSession* s = GetAppSession();
        const int conn = market == 0 ? kConnInteractiveCM : kConnInteractiveCD;
        return s && s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(conn), WM_SEND_TO_HOST, 0,
                                                      request.data(), request.size()) == 1;
    }
    // The send allowance applies to a TCP link alone: with no link information, or a link of
    // another kind, the answer is 1 and the caller posts at once. Without a session it is -1, so
    // the request is neither sent nor parked.
    int CanSendOrQueue(const std::vector<uint8_t>& request, CPendingMsgQ* queue) override {
        CAppSession* s = GetAppSession();
        if (!s) return -1;
        CInteractiveLinkInfo* info = s->GetInteractiveLinkInfo(s->GetConnectionWindowHandle(kConnInteractiveCD));
        if (!info || !info->IsTcpLink()) return 1;
        return s->GetUtility().CanSendOrQueue(request.data(), queue, request.size(), 1, 1);
    }
    void FlushPendingQueue(CPendingMsgQ* queue, int market) override {
        if (CAppSession* s = GetAppSession()) s->GetUtility().FlushPendingQueue(queue, market);
    }
};

}  // namespace

std::unique_ptr<IOrdLimLink> MakeAppOrdLimLink() { return std::make_unique<AppOrdLimLink>(); }

// The comma expression registers the template before the base class receives its id. The upload
// gets this page as its ILimitUploadPage, together with the two reply codes that belong to upload
// records.
COrdLim::COrdLim(std::unique_ptr<IOrdLimLink> link)
    : CPropertyPage((RegisterTemplate(), IDD)),
      m_Link(std::move(link)),
      m_Upload(limits::LimitFile::kOrderLimits, *this, {TC_DEALER_LIMIT_MSG, TC_DEALER_SPREAD_LIMIT_MSG}) {}

// The registry entry is released only while it still points at this page, so a page that has since
// taken the same slot keeps its registration.
COrdLim::~COrdLim() {
    if (!m_bRegistered) return;
    if (CAppSession* s = GetAppSession(); s && s->GetRegisteredWindow(kKindOrdLim, 0) == this)
        s->ReleaseRegistryEntry(kKindOrdLim, 0);
}

// Without a session, callers still get a valid reference, to one default-constructed object that
// they all share. It lives as long as the process, so the reference may be held.
CMarketSession& COrdLim::Session(int market) {
    static CMarketSession none;
    CAppSession* s = GetAppSession();
    return s ? s->GetMarketSession(market) : none;
}

bool COrdLim::LoggedOn(int market) { return Session(market).m_LoggedOn.load() != 0; }
int16_t COrdLim::UserType() const { return Session(kMarketCD).m_UserType; }
std::string COrdLim::MemberId() { return Member(Session(kMarketCD)); }
// An empty selection gives 0, since atoi finds no digits in an empty text.
int32_t COrdLim::SelectedUser() const { return std::atoi(Text(kUserList).c_str()); }

// ---- Controls -------------------------------------------------------------------------------------------------

std::string COrdLim::Text(UINT id) const {
    // Before the window exists the result is an empty string, so the method can be called on a
    // page that has not been created.
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
    if (!h) return {};
    const int n = ::GetWindowTextLength(h);
    // The extra character is room for the terminating zero that GetWindowText writes; the resize
    // below cuts it off again.
    std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    ::GetWindowText(h, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}
void COrdLim::SetText(UINT id, const std::string& text) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetWindowText(h, text.c_str());
}
void COrdLim::Enable(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, on ? TRUE : FALSE);
}
void COrdLim::Show(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::ShowWindow(h, on ? SW_SHOW : SW_HIDE);
}
bool COrdLim::Checked(UINT id) const {
    return ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void COrdLim::Check(UINT id, bool on) {
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}
void COrdLim::Focus(UINT id) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetFocus(h);
}
void COrdLim::EnableGroup(const Group& g, bool on) {
    for (UINT id : {g.value, g.quantity, g.unlimited, g.set}) Enable(id, on);
}

// ---- Opening and the markets ------------------------------------------------------------------------------------

BOOL COrdLim::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // A market can be chosen only while its session is logged on. OnHostData repeats both lines
    // after a reply, because AfterSend disables the two choices.
    Enable(kSelectCD, LoggedOn(kMarketCD));
    Enable(kSelectCM, LoggedOn(kMarketCM));
    for (UINT id : {kQuantity, kSpreadQuantity})
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), EM_LIMITTEXT, kQuantityCharacters, 0);
    ::SendDlgItemMessage(m_hWnd, kFileName, EM_LIMITTEXT, kPathCharacters, 0);
    // The page is the open window of its kind: the kind's replies reach it.
    if (CAppSession* s = GetAppSession()) m_bRegistered = s->SetRegistryEntry(kKindOrdLim, 0, this, ::GetCurrentThreadId());
    CAppSession* s = GetAppSession();
    // With no session the page opens on the CD market.
    const bool cd = s ? s->GetCurrentMarket() == kMarketCD : true;
    // Setting the check by message sends no BN_CLICKED, so the matching select method has to be
    // called directly below.
    Check(cd ? kSelectCD : kSelectCM, true);
    if (cd) OnSelectCD();
    else OnSelectCM();
    SetDefault(kCheckLimits);
    return TRUE;
}

// Resets the page for the CD market and then starts the loading that fits the user type. The
// groups stay disabled until replies or a limits check enable them.
void COrdLim::OnSelectCD() {
    m_nMarket = kMarketCD;
    if (m_Queue.GetCount() > 0) return;  // inquiries of this market still wait for the host
    m_Queue.DeleteList();
    // Forget the limits remembered for an earlier selection, so the next set is not compared with
    // values that are no longer on the page.
    m_OrderShown = {};
    m_SpreadShown = {};
    for (UINT id : {kUserLabel, kUserList, kCheckLimits, kSpreadGroup, kSpreadValueLabel, kSpreadQuantityLabel,
                    kSpreadValue, kSpreadQuantity, kSpreadUnlimited, kSetSpread})
        Show(id, true);
    Enable(kCheckLimits, false);
    EnableGroup(kOrderGroup, false);
    EnableGroup(kSpreadGroupIds, false);
    for (UINT id : {kFileName, kBrowse, kUpload}) Enable(id, false);
    SetText(kStatus, "");
    ::SendDlgItemMessage(m_hWnd, kUserList, CB_RESETCONTENT, 0, 0);
    // A running upload keeps its file name on display.
    if (!m_Upload.Running()) SetText(kFileName, "");
    const CMarketSession& cd = Session(kMarketCD);
    switch (UserType()) {
        case kCorporateManager:
        case kBranchManager: {
            // A manager first needs the list of users. The inquiries for his own limits wait until
            // that list arrives in CdReply, which is what m_bUserListRequested records; it is set
            // only if the request was posted.
            Enable(kUserList, true);
            SetText(kStatus, kTextSendingToHost);
            // A branch manager's request names his branch; a corporate manager's carries 0.
            const int16_t branch = UserType() == kBranchManager ? InquirySessionValues::BranchId(cd) : 0;
            if (m_Link->Post(kMarketCD, UserListRequest(Member(cd), branch))) {
                m_bUserListRequested = true;
                SetText(kStatus, kTextWaitingForHost);
            }
            break;
        }
        case kDealer: {
            // A dealer sees nobody but himself: his id becomes the list's single entry, the list
            // is locked, and both inquiries go out at once without a list request.
            const std::string own = std::to_string(cd.m_UserId);
            ::SendDlgItemMessage(m_hWnd, kUserList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(own.c_str()));
            ::SendDlgItemMessage(m_hWnd, kUserList, CB_SETCURSEL, 0, 0);
            Enable(kUserList, false);
            SendInquiries(cd.m_UserId);
            break;
        }
        default: Enable(kUserList, false); break;  // the control users, the inquiry user, the administrator
    }
}

// Nothing is asked of the host here; the limits come from the CM session.
void COrdLim::OnSelectCM() {
    m_nMarket = kMarketCM;
    for (UINT id : {kFileName, kBrowse, kUpload}) Enable(id, false);  // the upload belongs to the CD market
    ShowSessionLimits();
}

// Fills the order group from the session's stored limits, scaled for the current market. The guard
// matters to CmReply, which writes an error text before calling this: unguarded, the quantity
// write would reach EditChanged and blank that text.
void COrdLim::ShowSessionLimits() {
    const ShowingGuard showing(m_bShowing);
    const CMarketSession& s = Session(m_nMarket);
    const double perLakh = m_nMarket == kMarketCM ? kCmPerLakh : kCdPerLakh;
    const double value = s.m_UserLimitValues[0], quantity = s.m_UserLimitValues[1];
    SetText(kValue, ValueText(value, perLakh));
    SetText(kQuantity, QuantityText(quantity));
    Enable(kUnlimited, true);
    // Only when both limits hold the unlimited value does the box get its check. With an unlimited
    // value and a quantity of 500, for example, limited is true, the box is cleared and both edits
    // can be typed in.
    const bool limited = value != ordlim::kUnlimited || quantity != ordlim::kUnlimited;
    Check(kUnlimited, !limited);
    Enable(kValue, limited);
    Enable(kQuantity, limited);
    Enable(kSet, true);
}

// ---- Inquiries --------------------------------------------------------------------------------------------------

void COrdLim::SendInquiry(const std::vector<uint8_t>& request) {
    // Only the answer 1 posts now. On 0 the request is parked in m_Queue, and OnInvitation flushes
    // it later.
    if (m_Link->CanSendOrQueue(request, &m_Queue) == 1) m_Link->Post(kMarketCD, request);
}

// Order limits and spread limits are separate host requests with separate replies, so each group
// is filled on its own when its reply arrives.
void COrdLim::SendInquiries(int32_t user) {
    const std::string member = MemberId();
    SendInquiry(LimitInquiry(TC_USER_LIMITS_REQ, member, user));
    SendInquiry(LimitInquiry(TC_SPD_LIMIT_INQ, member, user));
}

// The queue is flushed to the market whose radio button is checked; with neither checked it stays
// as it is.
void COrdLim::OnInvitation() {
    if (Checked(kSelectCD)) m_Link->FlushPendingQueue(&m_Queue, kMarketCD);
    else if (Checked(kSelectCM)) m_Link->FlushPendingQueue(&m_Queue, kMarketCM);
}

void COrdLim::OnCheckLimits() {
    const int32_t user = SelectedUser();
    // The upload controls stay locked until a CD reply arrives; CdReply opens them again for
    // anyone but a dealer.
    for (UINT id : {kFileName, kBrowse, kUpload}) Enable(id, false);
    if (m_nMarket == kMarketCD) {
        SendInquiries(user);
        const CMarketSession& cd = Session(kMarketCD);
        // A branch manager may look at his own limits but not change them. CdReply applies the
        // same rule when the reply comes, so the two conditions must be kept in step.
        const bool ownAsBranchManager = user == cd.m_UserId && UserType() == kBranchManager;
        EnableGroup(kOrderGroup, !ownAsBranchManager);
        EnableGroup(kSpreadGroupIds, !ownAsBranchManager);
    }
    SetText(kStatus, " ");
}

// Clears both groups, since their figures belonged to the user chosen before. Nothing is requested
// yet: Check Limits becomes the default button, so Enter fetches the new user's limits.
void COrdLim::OnUserSelChange() {
    const ShowingGuard showing(m_bShowing);
    for (UINT id : {kValue, kQuantity, kSpreadValue, kSpreadQuantity}) SetText(id, "");
    Check(kUnlimited, false);
    Check(kSpreadUnlimited, false);
    EnableGroup(kOrderGroup, false);
    EnableGroup(kSpreadGroupIds, false);
    SetDefault(kCheckLimits);
}

void COrdLim::OnUserSetFocus() { SetDefault(kCheckLimits); }

// ---- Editing ----------------------------------------------------------------------------------------------------

void COrdLim::UnlimitedClicked(const Group& g) {
    const ShowingGuard showing(m_bShowing);
    const bool on = Checked(g.unlimited);
    if (on) {
        SetText(g.value, "");
        SetText(g.quantity, "");
    }
    Enable(g.value, !on);
    Enable(g.quantity, !on);
    SetDefault(g.set);
}
void COrdLim::OnUnlimited() { UnlimitedClicked(kOrderGroup); }
void COrdLim::OnSpreadUnlimited() { UnlimitedClicked(kSpreadGroupIds); }

// Shared by the four edits; value tells the value edit, which allows decimals, from the quantity
// edit, which does not.
void COrdLim::EditChanged(const Group& g, bool value) {
    // The page's own writes are no typing: they keep the status line.
    if (m_bFiltering || m_bShowing) return;
    // Without this flag, a correction made by the filter would send EN_CHANGE and enter this
    // method again from inside itself.
    m_bFiltering = true;  // the correction changes the text again
    HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(value ? g.value : g.quantity));
    if (value) CUtility::FilterNumericInput(h, kValueDigits, kValueDecimals);
    else CUtility::FilterNumericInput(h, kQuantityCharacters, 0);
    m_bFiltering = false;
    // Only typing in a quantity edit clears the status line; a message stays while a value is
    // typed.
    if (!value) SetText(kStatus, "");
    if (h && ::IsWindowEnabled(h)) SetDefault(g.set);
}
void COrdLim::OnValueChanged() { EditChanged(kOrderGroup, true); }
void COrdLim::OnQuantityChanged() { EditChanged(kOrderGroup, false); }
void COrdLim::OnSpreadValueChanged() { EditChanged(kSpreadGroupIds, true); }
void COrdLim::OnSpreadQuantityChanged() { EditChanged(kSpreadGroupIds, false); }

GroupInput COrdLim::ReadInput(const Group& g) const { return {Checked(g.unlimited), Text(g.value), Text(g.quantity)}; }

// ---- Setting ----------------------------------------------------------------------------------------------------

void COrdLim::AfterSend(const Group& g) {
    SetText(kStatus, kTextSending);
    for (UINT id : {UINT(kSelectCM), UINT(kSelectCD), g.value, g.quantity, g.unlimited, g.set}) Enable(id, false);
}

void COrdLim::SetLimits() {
    // Must be set before the reply arrives: OnHostData drops dealer limit messages on the CD
    // market unless the last set came from the page itself.
    m_Origin = kSingleSet;
    SetDecision d;
    if (m_nMarket == kMarketCD) {
        // For CD the entries are compared with what the last inquiry reply put on the page, and
        // the request is for the user selected in the list.
        d = DecideSet(ReadInput(kOrderGroup), m_OrderShown, kCdPerLakh);
        if (d.outcome == kSend)
            m_Link->Post(kMarketCD, LimitSetting(TC_ORD_LIMIT_SET, MemberId(), SelectedUser(), d.quantity, d.value));
    } else {
        // For CM the comparison is with the session's stored limits, and the request is for the
        // logged-on user, whatever the list shows.
        const CMarketSession& cm = Session(kMarketCM);
        ShownLimits shown;
        shown.value = cm.m_UserLimitValues[0];
        shown.quantity = cm.m_UserLimitValues[1];
        shown.kind = shown.value == ordlim::kUnlimited ? ShownLimits::kUnlimitedKind : ShownLimits::kLimitedKind;
        d = DecideSet(ReadInput(kOrderGroup), shown, kCmPerLakh);
        if (d.outcome == kSend)
            m_Link->Post(kMarketCM, LimitSetting(TC_ORD_LIMIT_SET_CM, Member(cm), cm.m_UserId, d.quantity, d.value));
    }
    // Only kSend has posted anything; the other outcomes explain themselves in the status line,
    // and a missing entry also takes the focus to its edit.
    switch (d.outcome) {
        case kUnchanged: SetText(kStatus, kTextValuesNotChanged); break;
        case kValueMissing: SetText(kStatus, kTextValueNotEntered); Focus(kValue); break;
        case kQuantityMissing: SetText(kStatus, kTextQuantityNotEntered); Focus(kQuantity); break;
        case kSend: AfterSend(kOrderGroup); break;
    }
}

// The spread counterpart of SetLimits. Spread limits exist for the CD market alone here, so the
// scale and the connection are fixed.
void COrdLim::OnSetSpreadLimits() {
    m_Origin = kSingleSet;
    const SetDecision d = DecideSet(ReadInput(kSpreadGroupIds), m_SpreadShown, kCdPerLakh);
    switch (d.outcome) {
        case kUnchanged: SetText(kStatus, kTextSpreadNotChanged); break;
        case kValueMissing: SetText(kStatus, kTextSpreadValueNotEntered); Focus(kSpreadValue); break;
        case kQuantityMissing: SetText(kStatus, kTextSpreadQuantityNotEntered); Focus(kSpreadQuantity); break;
        case kSend:
            m_Link->Post(kMarketCD,
                         LimitSetting(TC_SPD_LIMIT_SET, Member(Session(m_nMarket)), SelectedUser(), d.quantity, d.value));
            AfterSend(kSpreadGroupIds);
            break;
    }
}

// ---- Replies ----------------------------------------------------------------------------------------------------

void COrdLim::OnHostData(const HostMessage& reply, int market) {
    // While an upload runs, every reply goes to it and nothing else on the page is updated, not
    // even by a reply to an earlier inquiry.
    if (m_Upload.Running()) {
        m_Upload.OnUploadReply(reply);
        return;
    }
    int16_t code = 0, error = 0;
    if (!ReadHeader(reply, code, error)) return;
    const bool cd = Checked(kSelectCD);
    // With CD selected, limit messages that do not follow a single set are ignored: those that
    // come before anything was sent, and late replies to upload records after the upload has
    // ended.
    if ((code == TC_DEALER_LIMIT_MSG || code == TC_DEALER_SPREAD_LIMIT_MSG) && cd && m_Origin != kSingleSet) return;
    if (market == kMarketCM) CmReply(reply);
    else if (market == kMarketCD && cd) CdReply(reply);
    Enable(kSelectCD, LoggedOn(kMarketCD));
    Enable(kSelectCM, LoggedOn(kMarketCM));
}

// Puts a CD reply into one group and selects its user in the list. The set button is left alone,
// because the callers decide whether the group may be edited.
void COrdLim::ShowReplyLimits(const Group& g, const LimitsReply& r) {
    const ShowingGuard showing(m_bShowing);
    SetText(g.value, ValueText(r.value, kCdPerLakh));
    SetText(g.quantity, QuantityText(r.quantity));
    Enable(g.unlimited, true);
    const bool limited = r.value != ordlim::kUnlimited || r.quantity != ordlim::kUnlimited;
    Check(g.unlimited, !limited);
    // An unlimited reply leaves the edits empty, the same state that UnlimitedClicked produces, so
    // ReadInput gives the same result for both.
    if (!limited) {
        SetText(g.value, "");
        SetText(g.quantity, "");
    }
    Enable(g.value, limited);
    Enable(g.quantity, limited);
    // Selecting by message sends no CBN_SELCHANGE, so OnUserSelChange does not run and wipe the
    // figures just written.
    const std::string user = std::to_string(r.user);
    ::SendDlgItemMessage(m_hWnd, kUserList, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(user.c_str()));
}

// Handles three kinds of CD reply: the user list, answers to the two inquiries, and confirmations
// of a set. The order of the tests matters: a list reply has no limits body and must leave before
// ReadLimitsReply, and errors are dealt with before a short reply is dropped.
void COrdLim::CdReply(const HostMessage& reply) {
    const bool dealer = UserType() == kDealer;
    for (UINT id : {kFileName, kBrowse, kUpload}) Enable(id, !dealer);
    int16_t code = 0, error = 0;
    ReadHeader(reply, code, error);
    const CMarketSession& own = Session(kMarketCD);
    if (code == TC_USER_LIST_REPLY) {
        std::vector<int32_t> ids;
        // A list that cannot be read leaves the page unchanged without a message; only a host
        // error is shown.
        if (error != 0 || !ReadUserList(reply, ids)) {
            if (error != 0) SetText(kStatus, CdErrorText(error));
            return;
        }
        userlist::Merge(::GetDlgItem(m_hWnd, kUserList), ids);
        Focus(kUserList);
        const std::string self = std::to_string(own.m_UserId);
        ::SendDlgItemMessage(m_hWnd, kUserList, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(self.c_str()));
        SetText(kStatus, "");
        Enable(kCheckLimits, true);
        // Only the list that OnSelectCD asked for starts the inquiries for the manager's own
        // limits; a further list reply merely merges its ids.
        if (m_bUserListRequested) {
            SendInquiries(own.m_UserId);
            m_bUserListRequested = false;
        }
        return;
    }
    LimitsReply r;
    const bool full = ReadLimitsReply(reply, r);
    const bool spread = code == TC_SPD_LIMIT_REPLY || code == TC_DEALER_SPREAD_LIMIT_MSG;
    const Group& g = spread ? kSpreadGroupIds : kOrderGroup;
    if (error != 0) {
        // A refusal may come without the limits body: its text still shows.
        if (full && code == TC_DEALER_LIMIT_MSG) ShowReplyLimits(kOrderGroup, r);
        if (full && code == TC_DEALER_SPREAD_LIMIT_MSG) ShowReplyLimits(kSpreadGroupIds, r);
        // After a refusal both groups are opened with Unlimited cleared, so the entries can be
        // corrected and sent again.
        Check(kUnlimited, false);
        Check(kSpreadUnlimited, false);
        EnableGroup(kOrderGroup, true);
        EnableGroup(kSpreadGroupIds, true);
        Focus(kUserList);
        SetText(kStatus, CdErrorText(error));
        return;
    }
    if (!full) return;  // a short reply changes nothing
    if (code == TC_USER_LIMITS_REPLY || code == TC_SPD_LIMIT_REPLY) {
        // The reply is shown first because the remembered limits are then read back from the
        // edits, not taken from the reply. A later set is thus compared with the figures in the
        // form the user sees, after scaling and formatting.
        ShowReplyLimits(g, r);
        (spread ? m_SpreadShown : m_OrderShown) = ReadGroup(ReadInput(g), r.user, kCdPerLakh);
        // Has to come before the next test, which locks the whole group, set button included, for
        // a dealer and for a branch manager's own limits.
        Enable(g.set, true);
        if ((r.user == own.m_UserId && UserType() == kBranchManager) || dealer) EnableGroup(g, false);
        Focus(kUserList);
    } else if (code == TC_DEALER_LIMIT_MSG || code == TC_DEALER_SPREAD_LIMIT_MSG) {
        // A confirmed change to the logged-on user's own order limits also updates the session's
        // copy. Spread limits are not stored there.
        if (!spread && r.user == own.m_UserId) {
            Session(kMarketCD).m_UserLimitValues[0] = r.value;
            Session(kMarketCD).m_UserLimitValues[1] = r.quantity;
        }
        ShowReplyLimits(g, r);
        (spread ? m_SpreadShown : m_OrderShown) = {};
        // After a confirmed set the group stays locked, and its remembered limits have been
        // dropped; Check Limits opens it for another change.
        EnableGroup(g, false);
        SetText(kStatus, kTextUpdateSuccessful);
        Focus(kUserList);
    }
}

// Answers a CM set. Both outcomes redraw from the session if CM is on display, which also unlocks
// what AfterSend locked: a refusal brings back the old limits, a confirmation shows the new ones.
void COrdLim::CmReply(const HostMessage& reply) {
    int16_t code = 0, error = 0;
    ReadHeader(reply, code, error);
    if (error != 0) {
        SetText(kStatus, CmErrorText(reply));
        if (m_nMarket == kMarketCM) ShowSessionLimits();
        return;
    }
    LimitsReply r;
    if (code != TC_ORD_LIMIT_SET_CM_REPLY || !ReadLimitsReply(reply, r)) return;
    CMarketSession& cm = Session(kMarketCM);
    // Limits confirmed for another user must not overwrite the logged-on user's session values.
    if (r.user != cm.m_UserId) return;
    cm.m_UserLimitValues[0] = r.value;
    cm.m_UserLimitValues[1] = r.quantity;
    if (m_nMarket == kMarketCM) ShowSessionLimits();
    SetText(kStatus, kTextUpdateSuccessful);
}

// ---- Upload -----------------------------------------------------------------------------------------------------

void COrdLim::OnBrowse() {
    CFileDialog dialog(TRUE, "csv", nullptr, OFN_HIDEREADONLY,
                       "Comma Separated Values (*.csv)|*.csv|Plain Text (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK) return;
    SetText(kFileName, dialog.GetPathName());
}

// The same button also serves while an upload runs, when SetUploadRunning has labelled it "Stop";
// the upload object gets the click either way.
void COrdLim::OnUpload() { m_Upload.OnUpload(Text(kFileName)); }

void COrdLim::SendUploadRecord(const limits::LIMIT_UPLOAD_RECORD& r) {
    // Marks the reply as an upload's, so one that arrives after the upload has ended is not taken
    // for a single set.
    m_Origin = kUploadSet;
    const std::string member(r.member_id, strnlen(r.member_id, 5));
    // Type '1' is an order limit; any other type is sent as a spread limit.
    const int16_t code = r.limit_type == '1' ? TC_ORD_LIMIT_SET : TC_SPD_LIMIT_SET;
    m_Link->Post(kMarketCD, LimitSetting(code, member, r.user_id, r.quantity, r.value));
}

// Posted rather than called, so the next upload step runs from the message loop after the current
// handler has returned.
void COrdLim::PostUploadProgress() {
    if (m_hWnd) ::PostMessage(m_hWnd, WM_UPLOAD_PROGRESS, 0, 0);
}

// Locks the page for an upload and restores it afterwards. The Upload button is not locked, since
// it is the way to stop.
void COrdLim::SetUploadRunning(bool running) {
    if (running) {
        m_SavedStates.clear();
        for (UINT id : {kSelectCM, kSelectCD, kUserList, kCheckLimits, kValue, kQuantity, kUnlimited, kSet,
                        kSpreadValue, kSpreadQuantity, kSpreadUnlimited, kSetSpread})
            if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) {
                // The earlier state is kept per control, because some were already disabled: a set
                // button that was locked before the upload is locked again after it, not opened.
                m_SavedStates.emplace_back(id, ::IsWindowEnabled(h) != FALSE);
                ::EnableWindow(h, FALSE);
            }
        Enable(kFileName, false);
        Enable(kBrowse, false);
        SetText(kUpload, "Stop");
    } else {
        for (const auto& [id, on] : m_SavedStates) Enable(id, on);
        m_SavedStates.clear();
        Enable(kFileName, true);
        Enable(kBrowse, true);
        SetText(kUpload, "Upload");
    }
}

// Runs on WM_DESTROY, which a window receives before its children are destroyed, so ending the
// upload can still reach the page's controls.
void COrdLim::OnDestroyPage() {
    m_Queue.DeleteList();
    m_Upload.FinishUpload(limits::CLimitUpload::kStopped);
}

// ---- Messages ---------------------------------------------------------------------------------------------------

LRESULT COrdLim::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HOST_DATA: {
            void* data = nullptr;
            // The message is locked for reading, and its data is valid only until it is freed
            // below, so the handlers must not keep the pointer.
            if (lParam != 0 && CUtility::LockMessage(lParam, &data, 1) && data != nullptr) {
                HostMessage reply{static_cast<uint8_t*>(data), HIWORD(wParam)};
                // The low byte of wParam is the market and its high word goes into the reply
                // beside the data: 0x00500001 gives 80 and market 1, which is kMarketCD.
                OnHostData(reply, LOBYTE(LOWORD(wParam)));
            }
            // Freed even when the lock failed, as the page owns the message once it has been
            // delivered.
            if (lParam != 0) CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        case WM_INVITATION: OnInvitation(); return 0;
        case WM_UPLOAD_PROGRESS: m_Upload.OnUploadProgress(); return 0;
        // Breaks instead of returning, so the base class handles the destruction as well.
        case WM_DESTROY: OnDestroyPage(); break;
        default: break;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

BOOL COrdLim::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_CHANGE) {
        switch (id) {
            case kValue: return OnValueChanged(), TRUE;
            case kQuantity: return OnQuantityChanged(), TRUE;
            case kSpreadValue: return OnSpreadValueChanged(), TRUE;
            case kSpreadQuantity: return OnSpreadQuantityChanged(), TRUE;
            default: break;
        }
    }
    if (id == kUserList && code == CBN_SELCHANGE) return OnUserSelChange(), TRUE;
    if (id == kUserList && code == CBN_SETFOCUS) return OnUserSetFocus(), TRUE;
    if (code == BN_CLICKED) {
        switch (id) {
            // A click on the market already chosen does nothing; otherwise it would clear the page
            // and send the inquiries again.
            case kSelectCM: return (m_nMarket != kMarketCM ? OnSelectCM() : void()), TRUE;
            case kSelectCD: return (m_nMarket != kMarketCD ? OnSelectCD() : void()), TRUE;
            case kCheckLimits: return OnCheckLimits(), TRUE;
            case kUnlimited: return OnUnlimited(), TRUE;
            case kSpreadUnlimited: return OnSpreadUnlimited(), TRUE;
            case kSet: return SetLimits(), TRUE;
            case kSetSpread: return OnSetSpreadLimits(), TRUE;
            case kBrowse: return OnBrowse(), TRUE;
            case kUpload: return OnUpload(), TRUE;
            default: break;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// Enter on a button clicks it; elsewhere it clicks the page's default button.
BOOL COrdLim::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_hWnd) {
        char cls[16] = {};
        ::GetClassName(msg->hwnd, cls, sizeof cls);
        const UINT focusId = static_cast<UINT>(::GetDlgCtrlID(msg->hwnd));
        // The control id is trusted only for a direct child of the page, because a window nested
        // deeper has an id from its own parent's numbering.
        const bool onButton = ::GetParent(msg->hwnd) == m_hWnd && std::strcmp(cls, "Button") == 0;
        // After typing a quantity, for example, the focus is on an edit and m_nDefault is kSet, so
        // Enter runs SetLimits.
        const UINT target = onButton ? focusId : m_nDefault;
        if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(target))) {
            // A disabled target swallows the key, so Enter cannot send a request that the page has
            // locked.
            if (!::IsWindowEnabled(h)) return TRUE;
            SendMessage(WM_COMMAND, MAKEWPARAM(target, BN_CLICKED), reinterpret_cast<LPARAM>(h));
            return TRUE;
        }
    }
    return CPropertyPage::PreTranslateMessage(msg);
}
