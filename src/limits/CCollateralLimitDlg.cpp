/*
 * Runs the page as a small state machine around m_nState. A button handler copies the controls
 * into members and sends a request through the helper, which sets the pending state. The reply
 * comes back to the window as WM_HOST_DATA, is parsed into m_Display and picks the next state, and
 * UpdateControls then enables and focuses controls to match. OnInitDialog starts the chain by
 * registering the window and asking for the code list, so the registration has to come before the
 * request.
 */
#include "limits/CCollateralLimitDlg.h"

#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "limits/CCollateralLimitView.h"
#include "platform/display/Sound.h"
#include "platform/display/Input.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/StdCtrls.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/UiServices.h"

IMPLEMENT_DYNCREATE(CCollateralLimitDlg, CPropertyPage)

using namespace collateral;

namespace {

constexpr int kCdMarket = 1;
constexpr int kSharedDialogFont = 6;
constexpr int kReportFont = 7;
constexpr const char* kSending = "Sending Message To Host - Please wait.";
constexpr const char* kModified = "Modify successful.";
constexpr const char* kPrinting = "Printing ...";
constexpr size_t kRuleWidth = 102;

// The helper stores the returned reference, so the fallback is a static object that outlives any
// page rather than a local one.
const CMarketSession& CdSession() {
    static CMarketSession none;
    CAppSession* s = GetAppSession();
    return s ? s->GetMarketSession(kCdMarket) : none;
}

std::string Ltrim(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

void CCollateralLimitDlg::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "Collateral Limit Setup";
    t.style = WS_CHILD | DS_SETFONT;
    t.cx = 383;
    t.cy = 180;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD label = WS_VISIBLE | SS_LEFT;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    const DWORD shown = WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
    // Inside this class kUnlimited is the check box's id and hides the text constant of the same
    // name in namespace collateral. Write collateral::kUnlimited where the text is meant.
    t.items = {
        {0xFFFF, "Static", "TM/ Participant Code:", label, 0, 7, 9, 80, 9},
        {kCodes, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 90, 6, 90, 100},
        {kQuery, "Button", "&OK", button, 0, 188, 5, 44, 14},
        {0xFFFF, "Button", "Collateral Limit", WS_VISIBLE | BS_GROUPBOX, 0, 5, 26, 373, 132},
        {kUnlimited, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 14, 40, 10, 10},
        {1001, "Static", "Unlimited", label, 0, 26, 41, 50, 9},
        {1000, "Static", "New Limit Value in Lakhs", label, 0, 90, 41, 92, 9},
        {kNewLimit, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 186, 39, 60, 12},
        {kCodeLabel, "Static", "TM/ Participant Code", label, 0, 14, 62, 100, 9},
        {kCode, "Edit", "", shown, 0, 118, 60, 80, 12},
        {kNameLabel, "Static", "TM/ Participant Name", label, 0, 14, 78, 100, 9},
        {kName, "Edit", "", shown, 0, 118, 76, 150, 12},
        {1014, "Static", "Set Limit (Rs. in Lakhs)", label, 0, 14, 94, 100, 9},
        {kSetLimit, "Edit", "", shown, 0, 118, 92, 80, 12},
        {1018, "Static", "Used Limit (Rs. in Lakhs)", label, 0, 14, 110, 100, 9},
        {kUsedLimit, "Edit", "", shown, 0, 118, 108, 80, 12},
        {1019, "Static", "Remaining Limit (Rs. in Lakhs", label, 0, 14, 126, 100, 9},
        {kRemaining, "Edit", "", shown, 0, 118, 124, 80, 12},
        {kModify, "Button", "&Modify", button, 0, 300, 60, 60, 14},
        {kPrint, "Button", "&Print", button, 0, 300, 80, 60, 14},
        {kViewAll, "Button", "View &All", button, 0, 300, 100, 60, 14},
        {kStatus, "Static", "", label, 0, 5, 164, 373, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

CCollateralLimitDlg::CCollateralLimitDlg(std::unique_ptr<CCollateralLimit> helper)
    : CPropertyPage(IDD), m_pHelper(helper ? std::move(helper) : std::make_unique<CCollateralLimit>(CdSession())) {
    // The base class has been given only the template's id so far; the template itself must be
    // registered before the window is created from it.
    RegisterTemplate();
}

// Undoes the registration made in OnInitDialog, with the same kind and pointer. It also runs for a
// page whose window was never created.
CCollateralLimitDlg::~CCollateralLimitDlg() {
    if (CAppSession* s = GetAppSession()) s->UnregisterWindow(kKindCollateralLimitDlg, this);
}

// The buffer holds 255 characters and a terminator, so longer text is cut. It starts zeroed, so a
// control that cannot be read gives an empty string.
std::string CCollateralLimitDlg::Text(UINT id) const {
    char text[256] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CCollateralLimitDlg::SetText(UINT id, const std::string& text) { SetDlgItemText(id, text.c_str()); }

void CCollateralLimitDlg::Enable(UINT id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

void CCollateralLimitDlg::Focus(UINT id) {
    if (CWnd* w = GetDlgItem(id)) w->SetFocus();
}

// Both steps are needed: the button styles change which button is drawn as the default, and
// DM_SETDEFID changes which one the Enter key presses.
void CCollateralLimitDlg::SetDefault(UINT id) {
    for (UINT button : {static_cast<UINT>(kQuery), static_cast<UINT>(kModify)})
        if (CWnd* w = GetDlgItem(button))
            w->SendMessage(BM_SETSTYLE, button == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    SendMessage(DM_SETDEFID, id, 0);
}

BOOL CCollateralLimitDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Entered once the window exists: the host's replies are routed to its handle.
    if (CAppSession* s = GetAppSession()) s->RegisterWindow(kKindCollateralLimitDlg, this, ::GetCurrentThreadId(), 1);
    m_nState = kCodeListAsked;
    if (CFont* font = ui::Services().GetAppFont(kSharedDialogFont))
        for (UINT id : {kCodes, kNewLimit, kCode, kName})
            GetDlgItem(id)->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    // Nothing can be used until the code list arrives; UpdateControls switches the controls on as
    // the states allow.
    for (UINT id : {kUnlimited, kQuery, kCodes, kNewLimit, kViewAll, kModify, kPrint}) Enable(id, false);
    RequestCodeList();
    // Seven characters is also the longest text NewLimitKeyStays accepts, so the two limits have
    // to change together.
    SendDlgItemMessage(kNewLimit, EM_LIMITTEXT, kNewLimitWidth);
    return TRUE;
}

void CCollateralLimitDlg::RequestCodeList() {
    if (m_pHelper->SendCodeListRequest(m_nState)) {
        UpdateControls();
        // Must follow UpdateControls, which blanks the status line in the asked and sent states.
        SetText(kStatus, kSending);
    } else {
        Focus(kCodes);
    }
}

LRESULT CCollateralLimitDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOST_DATA) {
        const CPooledMessage pooled(wParam, lParam);
        // The HostMessage only points into the pooled buffer, so HandleReply has to copy whatever
        // it keeps before pooled goes out of scope.
        if (pooled) HandleReply(HostMessage{const_cast<uint8_t*>(pooled.data()), pooled.length()});
        return 0;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// Handles a reply in three steps: an error of any kind first, then the code list, then a limit
// record. The 14 bytes required here reach to the end of the error field at offset 12.
void CCollateralLimitDlg::HandleReply(const HostMessage& reply) {
    if (!reply.Has(0, 14)) return;
    int16_t code = 0, error = 0;  // the header is in machine order
    std::memcpy(&code, reply.data + 10, 2);
    std::memcpy(&error, reply.data + 12, 2);
    // Checked before the transaction code, because the state, not the code, decides which error
    // state follows.
    if (error != 0) {
        m_pHelper->SetErrorReply(m_Display, reply, m_nState);
        SetText(kStatus, m_Display.message);
        m_nState = m_Display.nextState;
        UpdateControls();
        // UpdateControls blanks the status for states 1 to 5, so the host's text is left standing
        // only for the error states 6 to 8.
        if (m_nState > kLimitShown) SetText(kStatus, m_Display.message);
        return;
    }
    if (code == TC_COLL_CODE_LIST_REPLY) {
        // On failure the helper has already filled in both the message and the next state.
        if (!m_pHelper->ParseCodeList(m_Display, reply)) {
            m_nState = m_Display.nextState;
            UpdateControls();
            SetText(kStatus, m_Display.message);
            return;
        }
        m_nState = kCodeListShown;
        for (const std::string& c : m_Display.codes)
            SendDlgItemMessage(kCodes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.c_str()));
        // The box is created with CBS_SORT, so index 0 is the first code in sort order, which need
        // not be the first one the host sent.
        SendDlgItemMessage(kCodes, CB_SETCURSEL, 0);
    } else if ((code == TC_COLL_LIMIT_INQ_REPLY || code == TC_COLLATERAL_MSG) &&
               m_pHelper->ParseLimitReply(m_Display, reply)) {
        // Inquiry and setting replies share one record layout, so after a setting the page shows
        // the figures the host returned, not those typed.
        m_nState = kLimitShown;
        SetText(kCode, m_Display.code);
        SetText(kCodeLabel, m_Display.codeLabel);
        SetText(kNameLabel, m_Display.nameLabel);
        SetText(kName, m_Display.name);
        SetText(kSetLimit, Ltrim(m_Display.setLimit));
        SetText(kUsedLimit, Ltrim(m_Display.usedLimit));
        SetText(kRemaining, Ltrim(m_Display.remainingLimit));
        SetText(kNewLimit, "");
    } else {
        // A reply with another code, or one the helper rejects, leaves m_nState and the shown
        // figures as they were.
        UpdateControls();
        return;
    }
    UpdateControls();
    // Comes after UpdateControls on purpose: the kLimitShown case moves the focus to OK and the
    // status is blanked, so the success text and the focus on Modify would be lost if set earlier.
    if (code == TC_COLLATERAL_MSG) {
        SetText(kStatus, kModified);
        Focus(kModify);
    }
}

// Input() reads these members and not the controls, so this must run before each request or the
// previous values are sent.
void CCollateralLimitDlg::TakeFields() {
    m_strCode = Text(kCode);
    m_strName = Text(kName);
    m_strNewLimit = Text(kNewLimit);
    m_bUnlimited = IsDlgButtonChecked(kUnlimited) == BST_CHECKED;
    m_strCodes = Text(kCodes);
    m_strSetLimit = Text(kSetLimit);
    m_strUsedLimit = Text(kUsedLimit);
}

COLL_LIMIT_INPUT CCollateralLimitDlg::Input() const {
    COLL_LIMIT_INPUT in;
    in.unlimited = m_bUnlimited != FALSE;
    in.newLimit = m_strNewLimit;
    in.setLimit = m_strSetLimit;
    in.usedLimit = m_strUsedLimit;
    // The code is taken from the selection box, not from the read-only code field. The two agree
    // at Modify, because OnCodeSelChange disables that button until a new inquiry has been
    // answered.
    in.code = m_strCodes;
    in.name = m_strName;
    // Holds the answer from the last OnQuery; OnModify does not look at the selection again.
    in.codeChosen = m_bCodeChosen;
    return in;
}

void CCollateralLimitDlg::OnQuery() {
    TakeFields();
    // CB_GETCURSEL gives -1 when nothing is selected; the request's code field then stays blank.
    m_bCodeChosen = static_cast<int>(SendDlgItemMessage(kCodes, CB_GETCURSEL)) >= 0;
    if (m_pHelper->SendLimitRequest(Input(), CCollateralLimit::kQueryCommand, m_nState)) {
        UpdateControls();
        SetText(kStatus, kSending);
    } else {
        Focus(kCodes);
        // The helper has set kLimitAsked even though the sink refused, so the state is replaced
        // here. The controls are not touched.
        m_nState = kQueryError;
    }
}

void CCollateralLimitDlg::OnModify() {
    TakeFields();
    if (m_pHelper->SendLimitRequest(Input(), CCollateralLimit::kModifyCommand, m_nState)) {
        UpdateControls();
        SetText(kStatus, kSending);
    } else {
        // Replaces the kModifySent that the helper sets before posting.
        m_nState = kModifyError;
    }
}

// Each case changes only the controls it names; the others keep what earlier states gave them. A
// new state therefore has to be thought through together with the states that can lead to it.
void CCollateralLimitDlg::UpdateControls() {
    switch (m_nState) {
        case kCodeListAsked:
        case kLimitAsked:
            for (UINT id : {kCodes, kNewLimit, kModify, kPrint}) Enable(id, false);
            Focus(kCodes);
            break;
        case kModifySent: break;
        case kCodeListShown:
        case kQueryError:
            Enable(kCodes, true);
            Enable(kQuery, true);
            SetDefault(kQuery);
            Focus(kCodes);
            Enable(kViewAll, true);
            break;
        case kLimitShown:
            // The limit just shown starts with the box unticked, so a tick left from an earlier
            // setting cannot be sent again unnoticed.
            CheckDlgButton(kUnlimited, BST_UNCHECKED);
            for (UINT id : {kUnlimited, kQuery, kCodes, kNewLimit, kModify, kPrint}) Enable(id, true);
            SetDefault(kQuery);
            Focus(kQuery);
            break;
        case kCodeListError:
            Enable(kCodes, true);
            Focus(kCodes);
            break;
        case kModifyError:
            for (UINT id : {kUnlimited, kQuery, kCodes, kNewLimit, kModify, kPrint}) Enable(id, true);
            SetText(kNewLimit, "");
            // Reads the check box before the next line clears it. In the other order the focus
            // would go to the new limit box every time.
            Focus(IsDlgButtonChecked(kUnlimited) == BST_CHECKED ? kUnlimited : kNewLimit);
            CheckDlgButton(kUnlimited, BST_UNCHECKED);
            SetDefault(kQuery);
            break;
        default: break;
    }
    // Covers the five states without an error. The error states are left out so that their message
    // stays readable.
    if (m_nState >= kCodeListAsked && m_nState <= kLimitShown) SetText(kStatus, "");
}

// The tick and a typed limit exclude each other: ticking empties and disables the edit box, and
// OnNewLimitUpdate disables the tick while an accepted number is being typed.
void CCollateralLimitDlg::OnUnlimitedClicked() {
    SetText(kStatus, "");
    if (IsDlgButtonChecked(kUnlimited) == BST_CHECKED) {
        SetText(kNewLimit, "");
        Enable(kNewLimit, false);
        SetDefault(kModify);
    } else {
        Enable(kNewLimit, true);
        Focus(kNewLimit);
    }
}

// Runs on EN_UPDATE, when the new character is already in the text and the caret stands just
// behind it. The character is judged there and taken out again if it breaks the rule.
void CCollateralLimitDlg::OnNewLimitUpdate() {
    CWnd* edit = GetDlgItem(kNewLimit);
    if (!edit) return;
    std::string text = Text(kNewLimit);
    // Emptying the box makes the unlimited choice available again.
    if (text.empty()) Enable(kUnlimited, true);
    DWORD selStart = 0, selEnd = 0;
    edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    const int p = static_cast<int>(selStart);
    if (p <= 0) return;
    if (NewLimitKeyStays(text, p)) {
        Enable(kUnlimited, false);
        CheckDlgButton(kUnlimited, BST_UNCHECKED);
        SetDefault(kModify);
        SetText(kStatus, "");
        return;
    }
    // Typing 7 after "123456" gives p = 7 with no point, which is refused; index 6 is erased, the
    // text is "123456" again and the caret returns to 6.
    text.erase(static_cast<size_t>(p - 1), 1);
    edit->SetWindowText(text.c_str());
    edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(p - 1), p - 1);
    ::MessageBeep(MB_OK);
}

// Wipes the previous code's figures and disables Modify and Print, so that neither can act on one
// code's limits under another code's name. A fresh inquiry brings them back.
void CCollateralLimitDlg::OnCodeSelChange() {
    for (UINT id : {kModify, kPrint, kUnlimited, kNewLimit}) Enable(id, false);
    for (UINT id : {kNewLimit, kUsedLimit, kCode, kName, kRemaining, kSetLimit, kStatus}) SetText(id, "");
    CheckDlgButton(kUnlimited, BST_UNCHECKED);
}

// The data line comes from m_Display, the last reply read, and not from the controls. The last
// line explains the "UL" that the helper prints for an unlimited amount.
std::vector<std::string> CCollateralLimitDlg::ReportLines() const {
    char time[16] = {}, date[16] = {};
    CUtility::ExchTimeToTimeText(0, time);
    if (CAppSession* s = GetAppSession()) s->GetUtility().ExchTimeToDateText(0, date);
    const std::string rule(kRuleWidth, '-');
    std::string line;
    m_pHelper->FormatReportLine(m_Display, line);
    return {std::string(time) + "               POSITION LIMIT               " + date,
            "END OF REPORT",
            rule,
            "TM/PART ID  TM/PART NAME                     SetLt(Rs.in Lakhs) UsedLt(Rs.in Lakhs) RemLt(Rs.in Lakhs)",
            rule,
            line,
            rule,
            "UL  -->   Unlimited"};
}

void CCollateralLimitDlg::OnPrint() {
    CPrintView* view = GetPrintView();
    // The print view's line buffer is shared, so it must not be replaced while a job is still
    // printing from it.
    if (!view || view->IsPrinting()) return;
    SetText(kStatus, kPrinting);
    CUtility::SetStdCursor(IDC_WAIT);
    view->m_lines.clear();
    const std::vector<std::string> lines = ReportLines();
    view->m_lines.insert(view->m_lines.end(), lines.begin(), lines.end());
    if (CFont* font = ui::Services().GetAppFont(kReportFont)) view->SetListingFont(static_cast<HFONT>(font->GetSafeHandle()));
    // The lines and font have to be in place first. SendMessage returns after the command was
    // handled, so the cursor and status are reset afterwards.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    CUtility::SetStdCursor(IDC_ARROW);
    SetText(kStatus, "");
}

// DoModal returns when the view closes, so a local object lives long enough. The view registers
// under its own window kind and gets its own replies.
void CCollateralLimitDlg::OnViewAll() {
    CCollateralLimitView view(nullptr);
    view.DoModal();
}

// Button ids end here whatever their notification; the edit and combo box notifications also go on
// to the base class.
BOOL CCollateralLimitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
        case kQuery: if (code == BN_CLICKED) OnQuery(); return TRUE;
        case kModify: if (code == BN_CLICKED) OnModify(); return TRUE;
        case kUnlimited: if (code == BN_CLICKED) OnUnlimitedClicked(); return TRUE;
        case kPrint: if (code == BN_CLICKED) OnPrint(); return TRUE;
        case kViewAll: if (code == BN_CLICKED) OnViewAll(); return TRUE;
        case kNewLimit: if (code == EN_UPDATE) OnNewLimitUpdate(); return CPropertyPage::OnCommand(wParam, lParam);
        case kCodes: if (code == CBN_SELCHANGE) OnCodeSelChange(); return CPropertyPage::OnCommand(wParam, lParam);
        default: return CPropertyPage::OnCommand(wParam, lParam);
    }
}
