/*
 * Runs a property page that fetches, shows, edits and uploads four rows of limits, leaving the
 * choice of helper, record layout and checks to virtual hooks. User actions come in through
 * OnCommand and host replies through WindowProc, which unlocks the message and hands it to
 * OnHostData. While m_Upload is running it takes the replies; otherwise the hooks classify them by
 * code. m_Awaited remembers whether the last thing sent was a manual change or an upload line, and
 * m_nMarket which market is chosen. OnInitDialog registers the page with the session, and the
 * entry must be released before the page object goes away.
 */
#include "limits/CLimitsPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "limits/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/FrameWnd.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/sys/StringTable.h"
#include "platform/window/Window.h"
#include "platform/window/WindowConstants.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kUploadTextNotThisMarket = 12;
constexpr int kIntegerDigits = 11, kDecimals = 2;
// Eleven digits, the point and two decimals make 14 characters.
constexpr int kNewLimitCharacters = kIntegerDigits + 1 + kDecimals;
// Edits hold lakhs while the record holds wire units: an entry of 2.5 is stored as 2.5e12.
constexpr double kWirePerLakh = 1e12;
// Byte offsets in a reply: the code takes bytes 10 and 11, the error bytes 12 and 13.
constexpr size_t kCodeAt = 10, kErrorAt = 12;

std::string T(int id) { return platform::StringText(static_cast<UINT>(id)); }

// The host header's fields, in the terminal's order.
int16_t HeaderField(const HostMessage& m, size_t at) {
    // A field the reply does not hold reads as 0, which OnHostData takes as "no error" for the
    // error field. The bytes are copied because the offset need not be aligned for an int16_t.
    int16_t v = 0;
    if (m.Has(at, 2)) std::memcpy(&v, m.data + at, 2);
    return v;
}

}  // namespace

// The upload receives *this while the derived page is not yet constructed, so nothing called from
// here may reach the pure virtual hooks.
CLimitsPage::CLimitsPage(const Ids& ids, limits::LimitFile file, std::initializer_list<int16_t> modifyReplies)
    : CPropertyPage(ids.templateId), m_Ids(ids), m_Upload(file, *this, modifyReplies) {}

// Covers a page destroyed without WM_DESTROY having released the entry; after a normal close
// m_bRegistered is already false and this does nothing.
CLimitsPage::~CLimitsPage() { ReleaseRegistry(); }

const CMarketSession& CLimitsPage::Session(int market) {
    // Without an application session callers still get a valid reference, to one default session
    // shared by all such calls.
    static CMarketSession none;
    CAppSession* s = GetAppSession();
    return s ? s->GetMarketSession(market) : none;
}

bool CLimitsPage::Dealer() const { return Session(kMarketCD).m_UserType == 0; }

std::string CLimitsPage::MemberId() {
    const CMarketSession& cd = Session(kMarketCD);
    // The length is capped at 5, so an id that fills all five characters needs no terminating
    // zero.
    return std::string(cd.m_MemberId, strnlen(cd.m_MemberId, 5));
}

// ---- Controls ---------------------------------------------------------------------------------------------

std::string CLimitsPage::ItemText(UINT id) const {
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
    if (!h) return {};
    const int n = ::GetWindowTextLength(h);
    // One character more than the text, for the terminator GetWindowText writes; the resize below
    // removes it. Five characters are read into a buffer of six and returned as five.
    std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    ::GetWindowText(h, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}
std::string CLimitsPage::StatusText() const { return ItemText(kStatus); }
void CLimitsPage::SetText(UINT id, const std::string& text) {
    // An id with no control on the page is silently skipped, here and in Enable and Focus.
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetWindowText(h, text.c_str());
}
void CLimitsPage::Enable(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, on ? TRUE : FALSE);
}
void CLimitsPage::Enable(std::initializer_list<UINT> ids, bool on) {
    for (UINT id : ids) Enable(id, on);
}
void CLimitsPage::EnableEdits(bool on) {
    for (UINT id : kNewLimit) Enable(id, on);
}
void CLimitsPage::EnableUploadControls(bool on) { Enable({kFileName, kBrowse, kUpload}, on); }
bool CLimitsPage::Checked(UINT id) const {
    return ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
// BM_SETCHECK sends no BN_CLICKED, so neither OnUnlimitedClicked nor a market handler runs.
// Callers must set the dependent controls themselves.
void CLimitsPage::Check(UINT id, bool on) {
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}
void CLimitsPage::Focus(UINT id) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetFocus(h);
}
void CLimitsPage::EmptyList() { ::SendDlgItemMessage(m_hWnd, static_cast<int>(m_Ids.list), CB_RESETCONTENT, 0, 0); }

// Whole entries only: an id that begins another (1 beside 12) is still new.
void CLimitsPage::AddListId(int32_t id) {
    // Ids are kept in the list as decimal text, which OnFetch turns back into a number.
    const std::string text = std::to_string(id);
    // A start index of -1 searches the list from its first entry.
    if (::SendDlgItemMessage(m_hWnd, static_cast<int>(m_Ids.list), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(text.c_str())) != CB_ERR)
        return;
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(m_Ids.list), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CLimitsPage::ShowStatus(const std::string& text) {
    if (HWND h = ::GetDlgItem(m_hWnd, kStatus)) ::SetWindowText(h, text.c_str());
    // Showing a status also moves the focus to the fetch button, so a caller that wants it
    // elsewhere must set it afterwards.
    Focus(m_Ids.fetch);
}

void CLimitsPage::ClearFields() {
    // Emptying a new-limit edit raises EN_CHANGE and so runs OnNewLimitUpdate. Enabled states are
    // left alone: an edit disabled by its "Unlimited" box stays disabled until the caller enables
    // it.
    for (int row = 0; row < 4; ++row) {
        SetText(kNewLimit[row], "");
        SetText(kSetLimit[row], "");
        SetText(kUsedLimit[row], "");
        Check(kUnlimitedBox[row], false);
    }
}

// ---- Opening and the market -------------------------------------------------------------------------------

BOOL CLimitsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (UINT id : kNewLimit)
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), EM_LIMITTEXT, kNewLimitCharacters, 0);
    // If neither market is allowed the page still opens, on the capital market, where OnSelectCM
    // disables fetching, editing and uploading.
    const bool cd = MayUse(kMarketCD), cm = MayUse(kMarketCM);
    CAppSession* s = GetAppSession();
    // With both markets allowed the derivatives market is taken whatever the
    // current market: the capital market's side has no helper, and its
    // choice button stays hidden, so it could not be left.
    m_nMarket = cd ? kMarketCD : kMarketCM;
    Enable(kSelectCD, cd);
    Enable(kSelectCM, cm);
    // The page is the open window of its kind: the kind's replies reach it.
    if (s) m_bRegistered = s->SetRegistryEntry(m_Ids.kind, 0, this, ::GetCurrentThreadId());
    // Checking the button does not simulate a click, so the handler is called directly below. By
    // then the page is registered, and a reply to anything StartDerivatives requests can find it.
    Check(m_nMarket == kMarketCD ? kSelectCD : kSelectCM, true);
    if (m_nMarket == kMarketCD) OnSelectCD();
    else OnSelectCM();
    return TRUE;
}

BOOL CLimitsPage::OnSetActive() {
    // Modify starts disabled whenever the page becomes active, whatever its state was when the
    // user left.
    Enable(m_Ids.modify, false);
    return CPropertyPage::OnSetActive();
}

void CLimitsPage::OnSelectCD() {
    ClearFields();
    EmptyList();
    EnableUploadControls(true);
    // The old helper goes before a new one is made, and both the helper and m_nMarket are in place
    // before StartDerivatives runs.
    DropHelper();
    MakeHelper();
    m_nMarket = kMarketCD;
    StartDerivatives();
    // The file name stays in its field while an upload is still running.
    if (!m_Upload.Running()) SetText(kFileName, "");
}

// No limits helper serves the capital market: the page only says so.
void CLimitsPage::OnSelectCM() {
    DropHelper();
    m_nMarket = kMarketCM;
    ClearFields();
    EmptyList();
    Enable({m_Ids.fetch, m_Ids.modify, kPrint}, false);
    EnableEdits(false);
    for (UINT id : kUnlimitedBox) Enable(id, false);
    EnableUploadControls(false);
    ShowStatus(CUtility::GetUploadStatusText(kUploadTextNotThisMarket));
}

void CLimitsPage::OnFetch() {
    // Without a helper there is nothing to send through, so the click has no effect.
    if (!HasHelper()) return;
    EnableUploadControls(false);
    // An empty list text gives atoi 0, and the request then goes out for id 0.
    RequestLimits(std::atoi(ItemText(m_Ids.list).c_str()));
    ShowStatus(T(kTextSendingLimitToHost));
}

void CLimitsPage::OnListChange() {
    // The shown limits belong to the id chosen before, so they are cleared and can be neither
    // modified nor printed under the new one.
    Enable({m_Ids.modify, kPrint}, false);
    ClearFields();
    // The edits stay off in one case, a dealer on the user limits page. A dealer on another kind
    // of page, or a non-dealer on either, may type.
    EnableEdits(m_Ids.kind != kKindUserLimits || !Dealer());
}

void CLimitsPage::OnUnlimitedClicked(int row) {
    // Box and edit exclude each other: ticking empties and disables the edit, so no typed number
    // is left beside "Unlimited".
    if (Checked(kUnlimitedBox[row])) {
        SetText(kNewLimit[row], "");
        Enable(kNewLimit[row], false);
    } else {
        Enable(kNewLimit[row], true);
        Focus(kNewLimit[row]);
    }
}

void CLimitsPage::OnNewLimitUpdate(int row) {
    // The filter's own change sends EN_CHANGE before it returns, and the nested call stops here
    // instead of filtering again. The flag is per row, so other rows are unaffected.
    if (m_bFiltering[row]) return;
    m_bFiltering[row] = true;  // the correction changes the text again
    CUtility::FilterNumericInput(::GetDlgItem(m_hWnd, static_cast<int>(kNewLimit[row])), kIntegerDigits, kDecimals);
    m_bFiltering[row] = false;
}

// ---- Limits -----------------------------------------------------------------------------------------------

bool CLimitsPage::Short(const HostMessage& reply) const { return reply.length < RecordLength(); }

void CLimitsPage::TakeNewLimit(int row, double& held) const {
    // The box outranks the edit, and an empty edit leaves `held` as it was, so the caller must
    // pass in the current limit. With the box clear, "2.50" gives 2.5 * 1e12 = 2.5e12.
    if (Checked(kUnlimitedBox[row])) {
        held = limits::kUnlimited;
        return;
    }
    const std::string text = ItemText(kNewLimit[row]);
    // The filter lets only digits and one point through; a lone point is 0.
    if (!text.empty()) held = std::strtod(text.c_str(), nullptr) * kWirePerLakh;
}

void CLimitsPage::ShowSetLimit(int row, double wire) {
    // An exact comparison works because kUnlimited is a marker that TakeNewLimit stores as it is,
    // not the result of a calculation.
    const bool unlimited = wire == limits::kUnlimited;
    SetText(kSetLimit[row], limits::SetLimitText(wire));
    Check(kUnlimitedBox[row], unlimited);
    // The edit is left blank rather than filled with the set limit, so an untouched row reads as
    // "no change" in TakeNewLimit.
    SetText(kNewLimit[row], "");
    Enable(kNewLimit[row], !unlimited);
}

void CLimitsPage::SentModify() {
    // Lets the reply pass the DropsUnawaited test in OnHostData.
    m_Awaited = Awaited::kManual;
    ShowStatus(T(kTextSendingLimitToHost));
    // ShowStatus has already moved the focus to the fetch button, so Modify does not hold it while
    // being disabled. Modify stays off until the host refuses the change or its reply cannot be
    // taken.
    Enable(m_Ids.modify, false);
    Enable(kPrint, true);
}

limits::LimitReportRows CLimitsPage::ShownRows() const {
    limits::LimitReportRows rows;
    // The rows are read back from the controls, so the report matches the screen.
    for (int row = 0; row < 4; ++row) rows.rows[row] = {ItemText(kSetLimit[row]), ItemText(kUsedLimit[row])};
    return rows;
}

// ---- The host's replies -----------------------------------------------------------------------------------

void CLimitsPage::OnHostData(const HostMessage& reply) {
    // This test comes first: during an upload error replies also belong to the upload, and none of
    // the handling below runs.
    if (m_Upload.Running()) {
        m_Upload.OnUploadReply(reply);
        return;
    }
    if (!HasHelper()) return;
    const int16_t code = HeaderField(reply, kCodeAt);
    const int16_t error = HeaderField(reply, kErrorAt);
    // A reply the page drops when unawaited is let through only after SentModify; after an upload
    // line it is ignored without touching the status or the controls.
    if (DropsUnawaited(code) && m_Awaited != Awaited::kManual) return;
    // The error is looked at before the kind of reply, so a failed reply is never parsed. A
    // refused modification gives the Modify button back.
    if (error != 0) {
        ShowStatus(ErrorText(reply));
        if (IsModifyReply(code)) Enable(m_Ids.modify, true);
    } else if (IsListReply(code)) {
        std::vector<int32_t> ids;
        // A list may arrive in several replies: AddListId adds to what is there and skips ids
        // already listed.
        if (ParseList(reply, ids)) {
            for (int32_t id : ids) AddListId(id);
            // CB_SETCURSEL sends no CBN_SELCHANGE, so choosing the first entry below does not run
            // OnListChange.
            Focus(m_Ids.list);
            ::SendDlgItemMessage(m_hWnd, static_cast<int>(m_Ids.list), CB_SETCURSEL, 0, 0);
            ShowStatus("");
            Enable(m_Ids.fetch, true);
        } else {
            ShowStatus(T(kTextErrorInResponse));
        }
    } else if (IsLimitsReply(code)) {
        const bool taken = ParseLimits(reply);
        if (taken) ShowLimits();
        // Three outcomes: a record taken clears the status, a short one shows the error text, and
        // a full-length one that ParseLimits refuses also clears it, without changing the shown
        // limits.
        ShowStatus(taken || !Short(reply) ? "" : T(kTextErrorInResponse));
    } else if (IsModifyReply(code)) {
        // Another member's reply, or a short one, is no success: Modify may be pressed again.
        if (ParseLimits(reply)) {
            ShowLimits();
            ShowStatus(T(kTextModifySuccessful));
        } else {
            // A full-length reply that was refused leaves the "sending" status standing.
            if (Short(reply)) ShowStatus(T(kTextErrorInResponse));
            Enable(m_Ids.modify, true);
        }
    }
    // Reached for codes no branch recognised too, but not after the early returns above.
    AfterReply(error != 0);
}

LRESULT CLimitsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HOST_DATA: {
            void* data = nullptr;
            // lParam is the message handle and the high word of wParam its length in bytes.
            if (lParam != 0 && CUtility::LockMessage(lParam, &data, 1) && data != nullptr) {
                // The reply points into the locked block, which is freed right after OnHostData
                // returns, so handlers must copy whatever they keep.
                HostMessage reply{static_cast<uint8_t*>(data), HIWORD(wParam)};
                OnHostData(reply);
            }
            // The block is released even when it could not be locked; otherwise it would leak.
            if (lParam != 0) CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        // Posted by PostUploadProgress.
        case WM_UPLOAD_PROGRESS: m_Upload.OnUploadProgress(); return 0;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLOREDIT: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            const bool edit = message == WM_CTLCOLOREDIT;
            ::SetTextColor(dc, RGB(0, 0, 0));
            ::SetBkColor(dc, edit ? RGB(255, 255, 255) : RGB(192, 192, 192));
            // Windows paints the control's background with the returned brush and does not take
            // ownership. The brushes are members, so they outlive the painting.
            return reinterpret_cast<LRESULT>(static_cast<HBRUSH>((edit ? m_White : m_Grey).GetSafeHandle()));
        }
        case WM_ERASEBKGND: {
            // The page's own grey under its controls' grey.
            RECT r{};
            ::GetClientRect(m_hWnd, &r);
            ::FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(m_Grey.GetSafeHandle()));
            // A nonzero result tells Windows the background is already erased.
            return 1;
        }
        case WM_DESTROY: OnDestroyPage(); break;
        default: break;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// Closing the sheet stops an upload and writes what it did.
void CLimitsPage::OnDestroyPage() {
    // The child controls still exist during WM_DESTROY, so ending the upload can still restore
    // them and write the status. The call is made even if no upload is running.
    m_Upload.FinishUpload(limits::CLimitUpload::kStopped);
    ReleaseRegistry();
}

void CLimitsPage::ReleaseRegistry() {
    if (!m_bRegistered) return;
    // Cleared first, so a second call, from the destructor, returns at once.
    m_bRegistered = false;
    // The entry is released only while it still names this page; another page may have taken the
    // same kind since.
    if (CAppSession* s = GetAppSession(); s && s->GetRegisteredWindow(m_Ids.kind, 0) == this)
        s->ReleaseRegistryEntry(m_Ids.kind, 0);
}

BOOL CLimitsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    for (int row = 0; row < 4; ++row) {
        // EN_CHANGE arrives for text set by the program as well as for typing.
        if (id == kNewLimit[row] && code == EN_CHANGE) {
            OnNewLimitUpdate(row);
            return TRUE;
        }
        if (id == kUnlimitedBox[row] && code == BN_CLICKED) {
            OnUnlimitedClicked(row);
            return TRUE;
        }
    }
    if (id == m_Ids.list && code == CBN_SELCHANGE) {
        OnListChange();
        return TRUE;
    }
    // Esc is the sheet's Cancel, on the branch page too, which keeps a hidden Exit.
    if (id == IDCANCEL && GetSheet() && GetSheet()->GetSafeHwnd()) {
        GetSheet()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                reinterpret_cast<LPARAM>(::GetDlgItem(GetSheet()->GetSafeHwnd(), IDCANCEL)));
        return TRUE;
    }
    if (code == BN_CLICKED) {
        // The comma runs the handler, which returns nothing, and then yields TRUE.
        if (id == m_Ids.fetch) return OnFetch(), TRUE;
        if (id == m_Ids.modify) return OnModify(), TRUE;
        if (id == kPrint) return OnPrint(), TRUE;
        if (id == kBrowse) return OnBrowse(), TRUE;
        if (id == kUpload) return OnUpload(), TRUE;
        // Clicking the market already chosen does nothing; otherwise the shown limits would be
        // cleared and the helper rebuilt.
        if (id == kSelectCD) return (m_nMarket != kMarketCD ? OnSelectCD() : void()), TRUE;
        if (id == kSelectCM) return (m_nMarket != kMarketCM ? OnSelectCM() : void()), TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- Print and upload -------------------------------------------------------------------------------------

void CLimitsPage::OnPrint() {
    CPrintView* view = GetPrintView();
    // While the view is printing its lines must not be replaced, so the request is ignored.
    if (!view || view->IsPrinting()) return;
    view->m_lines.clear();
    const std::vector<std::string> lines = ReportLines();
    view->m_lines.insert(view->m_lines.end(), lines.begin(), lines.end());
    // SendMessage returns only after the command is handled, so the lines have to be complete
    // before it.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
}

void CLimitsPage::OnBrowse() {
    CFileDialog dialog(TRUE, "csv", nullptr, OFN_HIDEREADONLY,
                       "Comma Separated Values (*.csv)|*.csv|Plain Text (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK) return;
    // Choosing a file only fills the field; the name is read from there when Upload is pressed, so
    // a typed path works as well.
    SetText(kFileName, dialog.GetPathName());
}

// The button reads "Stop" during an upload and its clicks arrive here too, so CLimitUpload has to
// tell the two cases apart.
void CLimitsPage::OnUpload() { m_Upload.OnUpload(ItemText(kFileName)); }

void CLimitsPage::SendUploadRecord(const limits::LIMIT_UPLOAD_RECORD& record) {
    // Set before sending, so an earlier manual modification no longer counts as awaited.
    m_Awaited = Awaited::kUploadLine;
    SendHelperUpload(record);
}

void CLimitsPage::PostUploadProgress() {
    // Posting returns at once, and the progress is handled later from the window's own message
    // queue.
    if (m_hWnd) ::PostMessage(m_hWnd, WM_UPLOAD_PROGRESS, 0, 0);
}

void CLimitsPage::SetUploadRunning(bool running) {
    if (running) {
        // Calls must alternate between true and false: a second true would record the controls as
        // already disabled, and the later restore would leave them so.
        m_SavedStates.clear();
        std::vector<UINT> ids = {m_Ids.list, m_Ids.fetch, m_Ids.modify, kPrint, IDCANCEL};
        ids.insert(ids.end(), std::begin(kNewLimit), std::end(kNewLimit));
        ids.insert(ids.end(), std::begin(kUnlimitedBox), std::end(kUnlimitedBox));
        for (UINT id : ids)
            if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) {
                // The state is saved before the control is disabled. A Modify button that was off
                // before the upload is therefore off again after it.
                m_SavedStates.emplace_back(id, ::IsWindowEnabled(h) != FALSE);
                ::EnableWindow(h, FALSE);
            }
        Enable({kFileName, kBrowse}, false);
        SetText(kUpload, "Stop");
    } else {
        for (const auto& [id, on] : m_SavedStates) Enable(id, on);
        m_SavedStates.clear();
        // These two are not saved; they come back enabled whatever they were before.
        Enable({kFileName, kBrowse}, true);
        SetText(kUpload, "Upload");
    }
}
