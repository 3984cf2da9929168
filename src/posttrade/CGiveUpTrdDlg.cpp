/*
 * Runs the dialog that lists give-up trades and lets the user approve, reject, upload, print and
 * save them. A view button, the buy/sell box or Refresh goes through Reload, which reads the
 * controls into m_Filter, has the model load m_Rows and fills the list from them. Approvals and
 * rejections, from selected rows or an upload file, re-read the record first, then go out through
 * the model, which may park them until OnInvitation flushes its queue. Answers come back as window
 * messages to OnHostData, which compares them with m_LastTrade, m_LastOrder and m_LastBuySell and
 * writes upload results while m_UploadInProgress is set. Requests still parked at closing must be
 * released, or their records would stay claimed.
 */
#include "posttrade/CGiveUpTrdDlg.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/CAppRegistry.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/HostWire.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Input.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "posttrade/CBulkTradeLink.h"
#include "app/CKORVEXApp.h"
#include "platform/framework/FrameWnd.h"
#include "printing/CPrintView.h"
#include "ui/UiServices.h"
#include "posttrade/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/SplitFields.h"

// Static, so it outlives the dialog: after an approve-all, a reopened dialog still asks for a
// second click on Approve or Reject. It falls back to false on certain market broadcasts, on a
// refused approve-all, or when the dialog opens with a market status other than kMarketOpen.
bool CGiveUpTrdDlg::s_ApproveAll = false;
bool CGiveUpTrdDlg::s_SortAscending = true;
int CGiveUpTrdDlg::s_SortColumn = 0;

namespace {

using C = CGiveUpTrdDlg;

constexpr int16_t kCd = 1;
constexpr int16_t kMarketOpen = 2;  // the normal market's status that allows Approve All
// Market-status broadcasts.
constexpr int16_t kMarketOpenMsg = 6511;
constexpr int16_t kMarketClosedMsg = 6521;
constexpr int16_t kPreOpenEndMsg = 6522;
constexpr int16_t kPostCloseMsg = 6531;
// Upper bound on how much of an error message is read, counted from its first byte. With the text
// starting at byte 50, at most 290 - 50 = 240 bytes of text are shown.
constexpr size_t kErrorCopyBytes = 290;
constexpr size_t kErrorTextAt = 50;
constexpr const char* kFileFilter = "Text Files(*.TXT)|*.txt|Word Files(*.DOC)|*.doc|All files(*.*)|*.*|";

const char* T(int id) { return platform::StringText(static_cast<UINT>(id)); }

// Heading and width of one list column.
struct ColumnDef {
    const char* heading;
    int width;
};
// Indexed by GiveUpColumn, so the order here must follow that enum: a heading moved alone would
// stand over another column's texts.
constexpr ColumnDef kColumns[kGvColumns] = {
    {"Trd. No.", 50}, {"B/S", 20},        {"Broker", 50},    {"Participant", 100}, {"Instr", 60},
    {"Symbol", 90},   {"Expiry Dt.", 75}, {"Strike Pr.", 55}, {"Opt Ty.", 40},     {"Trd Qty", 50},
    {"Trd Price", 70}, {"St.GvUp ", 20},  {"O/C", 20},       {"Cover/Uncover", 20}, {"Ord No.", 105},
};

// Puts the dialog's layout together in code and registers it under kTemplate. The base class looks
// the layout up by that id, so this has to run before CDialog is constructed.
void RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = C::kTemplate;
    t.caption = T(kTextGvUpCaption);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE;
    t.cx = 444;
    t.cy = 220;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    const DWORD radio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    // WS_GROUP on the first radio button opens the group, so that the automatic radio buttons
    // clear one another. The items with id 0xFFFF are plain labels that the code never looks up.
    // The combo box's height of 60 includes its dropped-down list.
    t.items = {
        {C::kPending, "Button", "Pen&ding Trades", radio | WS_GROUP, 0, 8, 6, 70, 10},
        {C::kApproved, "Button", "Approved &Trades", radio, 0, 82, 6, 72, 10},
        {C::kRejected, "Button", "Re&jected Trades", radio, 0, 158, 6, 72, 10},
        {C::kBuySellLabel, "Static", "&Buy/ Sell", WS_VISIBLE, 0, 236, 7, 34, 10},
        {C::kBuySell, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 272, 5, 48, 60},
        {C::kParticipantLabel, "Static", "Parti&cipant", WS_VISIBLE, 0, 326, 7, 40, 10},
        {C::kParticipant, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_UPPERCASE | ES_AUTOHSCROLL, 0, 368,
         5, 68, 12},
        {C::kList, "SysListView32", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 8,
         20, 428, 118},
        {C::kApprove, "Button", "A&pprove", button, 0, 8, 142, 48, 14},
        {C::kApproveAll, "Button", "&Approve All", button, 0, 60, 142, 52, 14},
        {C::kReject, "Button", "&Reject", button, 0, 116, 142, 48, 14},
        {C::kRefresh, "Button", "Re&fresh", button, 0, 168, 142, 48, 14},
        {C::kPrint, "Button", "Pri&nt", button, 0, 220, 142, 48, 14},
        {C::kSave, "Button", "&Save", button, 0, 272, 142, 48, 14},
        {C::kSaveAll, "Button", "Sa&ve All", button, 0, 324, 142, 52, 14},
        {C::kExit, "Button", "&Exit", button, 0, 388, 142, 48, 14},
        {0xFFFF, "Static", "File Name", WS_VISIBLE, 0, 8, 164, 36, 10},
        {C::kFileName, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 46, 162, 300, 12},
        {C::kBrowse, "Button", "....", button, 0, 350, 162, 24, 12},
        {C::kUpload, "Button", "&Upload", button, 0, 388, 161, 48, 14},
        {C::kStatus, "Static", "", WS_VISIBLE | SS_CENTER, 0, 8, 182, 428, 10},
        {0xFFFF, "Static", T(kTextGvUpRefreshHint), WS_VISIBLE, 0, 8, 198, 300, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Day, month and year of a DDMMMYYYY text; false when it is none.
bool DateKey(const std::string& s, int& key) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Two digits of day, three letters of month and four digits of year make nine characters; this
    // also keeps the substr calls below within the text.
    if (s.size() != 9) return false;
    std::string month = s.substr(2, 3);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : month) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int m = 0; m < 12; ++m) {
        if (month == kMonths[m]) {
            // Year, month and day are weighted so that a plain integer comparison is
            // chronological: 25JAN2024 gives 2024 * 10000 + 1 * 100 + 25 = 20240125, which sorts
            // before 01FEB2024 with 20240201.
            key = std::atoi(s.substr(5, 4).c_str()) * 10000 + (m + 1) * 100 + std::atoi(s.substr(0, 2).c_str());
            return true;
        }
    }
    return false;
}

// Three-way comparison, -1, 0 or 1, that needs nothing but operator< and therefore serves numbers
// and strings alike.
template <typename V>
int Order(V a, V b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// The comma expression registers the template before the base class receives its id. The file
// dialogs' folders start as the link's user folder and stay empty without a link; OnInitDialog may
// replace them with the saved ones.
CGiveUpTrdDlg::CGiveUpTrdDlg(CWnd* parent, CBulkTradeLink* link)
    : CDialog((RegisterTemplate(), kTemplate), parent), m_Link(link), m_Model(std::make_unique<CGiveUpTrd>(link)) {
    if (CBulkTradeLink* l = Link()) {
        const std::string folder = l->UserFolder();
        m_SaveFolder = m_SaveAllFolder = m_UploadFolder = folder;
    }
}

// The parked requests go first, while the model and its queue still exist; members are destroyed
// after this body. Clearing the window entry keeps the link from holding a pointer to a dialog
// that is gone.
CGiveUpTrdDlg::~CGiveUpTrdDlg() {
    ReleaseParkedRequests();
    if (CBulkTradeLink* l = Link()) l->SetWindowEntry(kKindGiveUpTrdDlg, nullptr);
}

// Looked up on each call, so a dialog built without a link uses whichever one is installed at that
// moment. The result can be null and callers have to check it.
CBulkTradeLink* CGiveUpTrdDlg::Link() const { return m_Link != nullptr ? m_Link : GetBulkTradeLink(); }

// Prepares the controls, restores the folders and shows the pending trades. The list columns must
// exist before FillList runs, and s_ApproveAll must be settled before EnableApproveAllIfOpen reads
// it.
BOOL CGiveUpTrdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CBulkTradeLink* link = Link();
    if (link != nullptr) link->SetWindowEntry(kKindGiveUpTrdDlg, this);
    m_List.SubclassDlgItem(kList, this);
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP);
    for (int c = 0; c < kGvColumns; ++c) m_List.InsertColumn(c, kColumns[c].heading, LVCFMT_LEFT, kColumns[c].width);
    HWND box = ::GetDlgItem(m_hWnd, kBuySell);
    // The order matters: Reload maps selection 1 to BUY, 2 to SELL and everything else to ALL.
    for (const char* s : {"ALL", "BUY", "SELL"}) ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    ::SendMessage(box, CB_SETCURSEL, 0, 0);
    ::SendMessage(::GetDlgItem(m_hWnd, kParticipant), EM_LIMITTEXT, 12, 0);
    // The folders of the file dialogs: the save and save-all folders, then the upload folder.
    CAppRegistry registry;
    std::string paths;
    if (registry.GetUserValue("GvUpPath", paths, kCd) && !paths.empty()) {
        // OnExit stores both folders in one value as "save|saveall". A value without the bar gives
        // the save folder alone and leaves the save-all folder empty.
        const std::vector<std::string> folders = runtime::SplitFields(paths, '|', 2);
        m_SaveFolder = folders[0];
        m_SaveAllFolder = folders.size() > 1 ? folders[1] : std::string();
    }
    std::string upload;
    if (registry.GetUserValue("GvUpUploadPath", upload, kCd) && !upload.empty()) m_UploadFolder = upload;
    CheckRadioButton(kPending, kApproved, kPending);
    m_RejectedView = m_ApprovedView = false;
    m_RejectClicks = m_ApproveClicks = 0;
    const int status = link != nullptr ? link->NormalMarketStatus() : 0;
    // An approve-all remembered from an earlier dialog counts only while the market still has the
    // status that allows one.
    if (status != kMarketOpen) s_ApproveAll = false;
    EnableApproveAllIfOpen();
    // Both buttons act on selected rows, and nothing is selected yet; OnRowSelected turns them on.
    Enable(kReject, false);
    Enable(kApprove, false);
    m_Rows.clear();
    m_Model->LoadPendingGiveUpTrades(m_Rows);
    FillList();
    m_List.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE would move it from the
    // list to the first control.
    return FALSE;
}

// Sends control notifications to their handlers. The buy/sell box reloads the list at once,
// whereas typing a participant only checks the character, and the new text takes effect with the
// next reload.
BOOL CGiveUpTrdDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kBuySell && code == CBN_SELCHANGE) {
        OnRefresh();
        return TRUE;
    }
    if (id == kParticipant && code == EN_CHANGE && !m_Filling) {
        // Letters and digits only: the character before the caret is dropped, with a beep.
        HWND edit = ::GetDlgItem(m_hWnd, kParticipant);
        char text[32] = {};
        ::GetWindowText(edit, text, sizeof text);
        DWORD start = 0, end = 0;
        ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const size_t len = std::strlen(text);
        // The caret stands just behind the character typed last. With "AB-C" and the caret at 3,
        // text[2] is '-', so the field becomes "ABC" and the caret goes to 2. The test on start
        // keeps the index inside the text.
        if (start > 0 && start <= len && !CUtility::IsAlphaNumeric(text[start - 1])) {
            std::string kept(text);
            kept.erase(start - 1, 1);
            // SetWindowText raises EN_CHANGE again before it returns; the flag stops that nested
            // notification from running this check on the corrected text.
            m_Filling = true;
            ::SetWindowText(edit, kept.c_str());
            ::SendMessage(edit, EM_SETSEL, start - 1, start - 1);
            m_Filling = false;
            CUtility::Beep();
        }
        return TRUE;
    }
    if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kRefresh: OnRefresh(); return TRUE;
    case kPending: OnPendingTrades(); return TRUE;
    case kApproved: OnApprovedTrades(); return TRUE;
    case kRejected: OnRejectedTrades(); return TRUE;
    case kApprove: OnApprove(); return TRUE;
    case kReject: OnReject(); return TRUE;
    case kApproveAll: OnApproveAll(); return TRUE;
    case kPrint: OnPrint(); return TRUE;
    case kSave: OnSave(); return TRUE;
    case kSaveAll: OnSaveAll(); return TRUE;
    case kBrowse: OnBrowse(); return TRUE;
    case kUpload: UploadClientFile(); return TRUE;
    case kExit: OnExit(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

// Header clicks sort the list, and clicks or item changes go to OnRowSelected. Item changes also
// arise from code, for example when FillList sets the focus, so OnRowSelected has to cope with an
// empty selection.
BOOL CGiveUpTrdDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr != nullptr && hdr->idFrom == kList) {
        if (hdr->code == LVN_COLUMNCLICK) {
            SortBy(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            return TRUE;
        }
        if (hdr->code == NM_CLICK || hdr->code == LVN_ITEMCHANGED) {
            OnRowSelected();
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// Handles the two messages posted by the session: the invitation to send parked requests, and host
// data, where lParam is a message handle and the high word of wParam the length in bytes.
LRESULT CGiveUpTrdDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INVITATION) {
        OnInvitation();
        return 0;
    }
    if (message == WM_HOST_DATA) {
        void* data = nullptr;
        if (lParam != 0 && CUtility::LockMessage(lParam, &data, 1) && data != nullptr)
            OnHostData(static_cast<const uint8_t*>(data), HIWORD(wParam));
        // Freed even when locking failed or gave no data, since the receiver owns the handle.
        // OnHostData must therefore not keep the pointer beyond its call.
        if (lParam != 0) CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CGiveUpTrdDlg::SetStatus(const std::string& text) { SetDlgItemText(kStatus, text.c_str()); }

std::string CGiveUpTrdDlg::GetStatusText() const { return ItemText(kStatus); }

// Text of a control, cut at 1023 characters. The zeroed buffer makes a missing control read as an
// empty string.
std::string CGiveUpTrdDlg::ItemText(UINT id) const {
    char text[1024] = {};
    ::GetWindowText(::GetDlgItem(m_hWnd, static_cast<int>(id)), text, sizeof text);
    return text;
}

// A control that does not exist is skipped.
void CGiveUpTrdDlg::Enable(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, on ? TRUE : FALSE);
}

bool CGiveUpTrdDlg::Checked(UINT id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

void CGiveUpTrdDlg::Focus(UINT id) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetFocus(h);
}

// Reads m_RejectedView, s_ApproveAll and m_ApproveAllPending, so callers must update these first.
// It switches the button off as well as on.
void CGiveUpTrdDlg::EnableApproveAllIfOpen() {
    // Only while the normal market is closed for the day and no approve-all is outstanding.
    CBulkTradeLink* link = Link();
    const bool open = link != nullptr && link->NormalMarketStatus() == kMarketOpen && !m_RejectedView &&
                      !s_ApproveAll && !m_ApproveAllPending;
    Enable(kApproveAll, open);
}

// Takes the filter from the controls, loads the rows and shows them. On false the participant was
// not accepted, and both the list and m_Rows are left empty. SaveToFile later reuses the m_Filter
// set here.
bool CGiveUpTrdDlg::Reload() {
    m_List.DeleteAllItems();
    SetStatus("");
    // The fallback is the pending view, so a state with neither of the other two buttons checked
    // still gives a usable filter.
    m_Filter.status = Checked(kRejected) ? 'R' : (Checked(kApproved) ? 'A' : 'P');
    const int sel = static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, kBuySell), CB_GETCURSEL, 0, 0));
    m_Filter.buySell = sel == 1 ? "BUY" : (sel == 2 ? "SELL" : "ALL");
    m_Filter.participant = ItemText(kParticipant);
    m_Rows.clear();
    if (m_Model->LoadGiveUpTrades(m_Filter, m_Rows) == 0) {
        SetStatus(T(kTextGvUpInvalidParticipant));
        return false;
    }
    FillList();
    return true;
}

// Rebuilds the list from m_Rows in their present order, so item i shows m_Rows[i]. Anything that
// reorders m_Rows must call this again to keep the two in step.
void CGiveUpTrdDlg::FillList() {
    // Drawing is held back while rows are inserted, which avoids flicker; it has to be switched on
    // again before Invalidate can show the result.
    m_List.SetRedraw(FALSE);
    m_List.DeleteAllItems();
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        const int at = m_List.InsertItem(static_cast<int>(i), m_Rows[i].text[0].c_str());
        for (int c = 1; c < kGvColumns; ++c) m_List.SetItemText(at, c, m_Rows[i].text[c].c_str());
        m_List.SetItemData(at, i);
    }
    m_List.SetRedraw(TRUE);
    m_List.Invalidate();
    // The first row gets the focus rectangle but is not selected, so refilling the list does not
    // make a trade ready for approval.
    if (!m_Rows.empty()) m_List.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
}

void CGiveUpTrdDlg::OnRefresh() { Reload(); }

// Empties the file name and switches the three upload controls together. Uploading is offered in
// the pending view only, so the approved and rejected views pass false.
void CGiveUpTrdDlg::ClearUpload(bool enable) {
    SetDlgItemText(kFileName, "");
    for (UINT id : {static_cast<UINT>(kFileName), static_cast<UINT>(kBrowse), static_cast<UINT>(kUpload)})
        Enable(id, enable);
}

// m_RejectedView is cleared before EnableApproveAllIfOpen, which reads it. Approve and Reject go
// off at the end because the reload has dropped the selection.
void CGiveUpTrdDlg::OnPendingTrades() {
    ClearUpload(true);
    m_RejectedView = false;
    EnableApproveAllIfOpen();
    if (Reload()) m_ApprovedView = false;
    Enable(kReject, false);
    Enable(kApprove, false);
}

void CGiveUpTrdDlg::OnApprovedTrades() {
    ClearUpload(false);
    m_ApprovedView = true;
    m_RejectedView = false;
    Reload();
    Enable(kReject, false);
    Enable(kApprove, false);
}

// Approve All is switched off outright here, and m_RejectedView keeps EnableApproveAllIfOpen and
// the market broadcast from switching it on again while this view is shown.
void CGiveUpTrdDlg::OnRejectedTrades() {
    ClearUpload(false);
    m_RejectedView = true;
    if (Reload()) m_ApprovedView = false;
    Enable(kApproveAll, false);
    Enable(kReject, false);
    Enable(kApprove, false);
}

// Only rows of the pending view can be approved or rejected. Selecting such a row also restarts
// the second-click count, so a warning given for one selection does not confirm another.
void CGiveUpTrdDlg::OnRowSelected() {
    if (m_List.GetSelectedCount() > 0) {
        const bool actionable = !m_RejectedView && !m_ApprovedView;
        Enable(kReject, actionable);
        Enable(kApprove, actionable);
        if (actionable) m_RejectClicks = m_ApproveClicks = 0;
    }
    SetStatus("");
}

// Shared by both buttons; the button id selects the transaction code. Each selected row is looked
// up again in the database, because the list may be older than the record, and is sent only if the
// trade is still pending and not yet requested.
void CGiveUpTrdDlg::ApproveOrReject(UINT button) {
    m_ApproveAllPending = false;
    // From here on, answers are no longer treated as results of an upload.
    m_UploadInProgress = false;
    if (s_ApproveAll) {
        int16_t& clicks = button == kReject ? m_RejectClicks : m_ApproveClicks;
        // After an approve-all, the first click only shows a warning and the second acts. The
        // counters are separate: Approve followed by Reject gives two warnings, and no request is
        // sent until one of them is clicked again.
        if (++clicks == 1) {
            SetStatus(T(button == kReject ? kTextGvUpRejectAgain : kTextGvUpApproveAgain));
            return;
        }
        m_RejectClicks = m_ApproveClicks = 0;
    }
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link != nullptr ? link->Db() : nullptr;
    if (m_List.GetSelectedCount() == 0 || db == nullptr) {
        Focus(kBuySell);
    } else {
        bool first = true;
        for (int item = m_List.GetNextItem(-1, LVNI_SELECTED); item >= 0;
             item = m_List.GetNextItem(item, LVNI_SELECTED)) {
            // A short pause between rows, left out before the first, spaces the requests.
            if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            first = false;
            // The list texts are the source of the key: the order number is handled as a double
            // throughout, the trade number as a 32-bit integer.
            const double order = std::strtod(m_List.GetItemText(item, kGvColOrder).c_str(), nullptr);
            const int32_t trade = static_cast<int32_t>(std::strtod(m_List.GetItemText(item, kGvColTrade).c_str(), nullptr));
            GVUP_ORDER_TRADE_KEY key{order, trade, 'N', {}};
            ldb_gvup_info record{};
            const int found = db->GetGiveupStruct(key, &record, order, trade, kCd);
            if (found == kLdbLockRefused) {
                SetStatus(T(kTextGvUpBusy));  // nothing was read: nothing is sent for this row
                continue;
            }
            // No live record was found for this row, so the run ends here and any later selected
            // rows are not sent.
            if (found == 1) {
                SetStatus(T(kTextGvUpCancelled));
                Enable(kReject, false);
                Enable(kApprove, false);
                return;
            }
            // Kept for OnHostData, which compares answers with these. They are set before the
            // state checks, so they name the last record read, even when it was skipped.
            m_LastTrade = record.trade_number;
            m_LastOrder = record.order_number;
            m_LastBuySell = record.buy_sell;
            // Tested ahead of the already-requested case, so a trade that is approved or rejected
            // by now is reported as done and not as being sent.
            if (record.giveup_state != 'P') {
                SetStatus(T(kTextGvUpAlreadyDone));
                continue;
            }
            if (found == 2) {  // already requested: waits for its answer, never sent twice
                SetStatus(T(kTextGvUpSending));
                continue;
            }
            // A return of 0 means posting failed, and the remaining rows are not tried. A request
            // parked in the queue counts as success.
            if (m_Model->SendGiveUpRequest(record, button == kApprove ? kGiveUpApprove : kGiveUpReject) == 0) {
                Enable(kReject, false);
                Enable(kApprove, false);
                return;
            }
            SetStatus(T(kTextGvUpSending));
        }
    }
    Enable(kReject, false);
    Enable(kApprove, false);
}

// Marks the approve-all as outstanding before it is sent. m_ApproveAllPending lets OnHostData tell
// an error answer to this request from one to a single trade, while s_ApproveAll makes later
// single clicks ask for confirmation.
void CGiveUpTrdDlg::OnApproveAll() {
    s_ApproveAll = true;
    m_ApproveAllPending = true;
    m_UploadInProgress = false;
    if (m_Model->SendApproveAll()) SetStatus(T(kTextGvUpAllAccepted));
    Enable(kApproveAll, false);
}

// The session can take more requests now, so those the model parked are handed to the link.
void CGiveUpTrdDlg::OnInvitation() {
    if (CBulkTradeLink* link = Link()) link->FlushPendingQueue(&m_Model->PendingQueue());
}

// Reads the transaction code and reacts to market broadcasts, approve or reject answers and
// errors. Every length is checked before the matching offsets are read; messages that are too
// short or have another code are ignored.
void CGiveUpTrdDlg::OnHostData(const uint8_t* data, size_t length) {
    if (data == nullptr || length < sizeof(OT_MSG_HEADER)) return;
    int16_t code = 0;
    // Copied with memcpy because the message bytes need not be aligned for a 16-bit read. The code
    // is used as it comes, unlike the text length further down, whose bytes are reversed.
    std::memcpy(&code, data + 10, sizeof code);
    switch (code) {
    case kMarketOpenMsg:
    case kPreOpenEndMsg:
    case kPostCloseMsg:
        // These broadcasts end the effect of an earlier approve-all, so single approvals need just
        // one click again.
        s_ApproveAll = false;
        return;
    case kMarketClosedMsg:
        // The broadcast may reach the dialog before the session keeps its status.
        if (!m_RejectedView && !m_ApproveAllPending) Enable(kApproveAll, true);
        return;
    case kGiveUpApproved:
    case kGiveUpRejected: {
        if (length < CGiveUpTrd::kRequestBytes) return;  // a short copy changes nothing
        SetStatus("");
        if (m_UploadInProgress)
            m_Model->WriteResultFiles(m_Model->FormatApprovedLine(data, length), kGiveUpApproved);
        uint8_t copy[CGiveUpTrd::kRequestBytes];
        // The received bytes are const, and FormatApprovedLine above expects them as the host sent
        // them. The key fields are therefore turned to the terminal's order in a private copy, and
        // only after the line has been written.
        std::memcpy(copy, data, sizeof copy);
        CGiveUpTrd::ReverseReplyKeys(copy, sizeof copy);
        int32_t trade = 0;
        int16_t side = 0;
        std::memcpy(&trade, copy + 50, sizeof trade);
        std::memcpy(&side, copy + 96, sizeof side);
        // Both the trade number and the side must match: a trade number alone does not tell the
        // buy side from the sell side.
        const bool last = trade == m_LastTrade && side == m_LastBuySell;
        Focus(kBuySell);
        if (m_UploadInProgress)
            SetStatus(T(m_Model->ApprovedLines() != 0 ? kTextGvUpUploaded : kTextGvUpCheckErrors));
        // An upload counts as running until the answer to its last sent line arrives; after that,
        // answers no longer go to the result files.
        if (last) m_UploadInProgress = false;
        return;
    }
    case kGiveUpError:
    case kGiveUpAuctionError: {
        // Also protects the subtraction for room below, which is unsigned and would wrap for a
        // message shorter than 50 bytes.
        if (length < kErrorTextAt) return;
        // The host's text, read within the copy: at most the bytes after offset 50, control bytes dropped.
        int16_t textLength = 0;
        std::memcpy(&textLength, data + 48, sizeof textLength);
        CUtility::ReverseBytes(&textLength, sizeof textLength);
        // A message of 400 bytes that announces 500 bytes of text gives room = 290 - 50 = 240, and
        // 240 bytes are read. One of exactly 50 bytes gives 0 and an empty status.
        const size_t room = std::min(length, kErrorCopyBytes) - kErrorTextAt;
        const size_t n = textLength < 0 ? 0 : std::min(static_cast<size_t>(textLength), room);
        std::string text;
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = data[kErrorTextAt + i];
            if (c == 0) break;
            if (c >= 0x20) text += static_cast<char>(c);
        }
        SetStatus(text);
        // The error answers the outstanding approve-all, so both flags are taken back before the
        // button's state is worked out again; with either still set it would stay disabled.
        if (m_ApproveAllPending) {
            m_ApproveAllPending = false;
            s_ApproveAll = false;
            EnableApproveAllIfOpen();
        }
        // In an error message the trade number, like the order number, is an 8-byte double, so
        // these are not the offsets used for the approve and reject answers.
        const double trade = CUtility::BytesToDouble(data + 14);
        const double order = CUtility::BytesToDouble(data + 30);
        const bool last = trade == m_LastTrade && order == m_LastOrder;
        if (m_UploadInProgress) {
            // The error answer carries no upload line, so the original text is looked up among the
            // lines sent and written with the code for a refusal by the host.
            const std::string line = FindUploadedLine(static_cast<int32_t>(trade), order);
            if (!line.empty()) m_Model->WriteResultFiles(line, kGiveUpHostRefused);
        }
        Focus(kBuySell);
        if (m_UploadInProgress) {
            SetStatus(T(m_Model->ApprovedLines() != 0 ? kTextGvUpUploaded : kTextGvUpCheckErrors));
        }
        if (last) m_UploadInProgress = false;
        return;
    }
    default:
        return;
    }
}

// Finds the sent upload line with this trade and order number by parsing the stored lines again.
// If several match, the last one wins; the result is empty when none does.
std::string CGiveUpTrdDlg::FindUploadedLine(int32_t trade, double order) const {
    std::string found;
    for (const std::string& line : m_UploadedLines) {
        GiveUpUploadFields f;
        CGiveUpTrd::ParseUploadLine(line, f);
        if (static_cast<int32_t>(std::strtod(f[kUpTrade].c_str(), nullptr)) == trade &&
            std::strtod(f[kUpOrder].c_str(), nullptr) == order)
            found = line;
    }
    return found;
}

// Three-way comparison of two rows by one column, chosen by what the text holds: numbers by value,
// dates by calendar, anything else as plain text. SortBy applies the direction.
int CGiveUpTrdDlg::CompareRows(const DISPLAY_GVUP_INFO& a, const DISPLAY_GVUP_INFO& b, int column) {
    const std::string& x = a.text[column];
    const std::string& y = b.text[column];
    switch (column) {
    case kGvColTrade:
        return Order(std::atoll(x.c_str()), std::atoll(y.c_str()));
    case kGvColBroker: {
        const bool lx = !x.empty() && IsLetter(x[0]);
        const bool ly = !y.empty() && IsLetter(y[0]);
        if (lx && ly) return Order(x, y);
        // Broker codes starting with a letter come after all others: "12" sorts before "A1". Two
        // codes without a leading letter are compared as numbers.
        if (lx != ly) return lx ? 1 : -1;
        return Order(std::atoll(x.c_str()), std::atoll(y.c_str()));
    }
    case kGvColExpiry: {
        int kx = 0, ky = 0;
        // Both texts must be dates for the dates to decide; otherwise the price column decides.
        if (DateKey(x, kx) && DateKey(y, ky)) return Order(kx, ky);  // equal dates compare equal
        return CompareRows(a, b, kGvColPrice);
    }
    case kGvColPrice:
        return Order(std::atoll(x.c_str()), std::atoll(y.c_str()));
    case kGvColOrder:
        return Order(std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr));
    default:
        return Order(x, y);
    }
}

std::string CGiveUpTrdDlg::PrintHeaderLine() {
    static const char* const kLabels[kGvColumns] = {
        "Trd.No ", "B/S ", "TM_Id ", "Participant   ", "Instru ", "Symbol     ", "Expiry      ", "St.Pri   ",
        "Op ",     "Volume     ", "Mar.Pr   ", "Stat ", "O/C ", "U/V ", "Ord.No"};
    std::string line;
    for (const char* label : kLabels) line += label;
    return line;
}

// One listing line: fourteen columns filled up to fixed widths, then the order number without
// padding. A trade number "12345" gets three blanks to fill its 8 places.
std::string CGiveUpTrdDlg::FormatPrintLine(const DISPLAY_GVUP_INFO& row) {
    static constexpr size_t kWidths[kGvColumns - 1] = {8, 4, 6, 14, 7, 11, 12, 11, 3, 11, 11, 5, 4, 4};
    std::string line;
    for (int c = 0; c < kGvColumns - 1; ++c) {
        line += row.text[c];
        // Padded on the right; a longer text is kept whole.
        if (row.text[c].size() < kWidths[c]) line.append(kWidths[c] - row.text[c].size(), ' ');
    }
    return line + row.text[kGvColumns - 1];
}

// Prints m_Rows, that is, the rows as loaded and sorted on screen, without reading the database
// again. A listing still being printed is left alone, because the view's lines are about to be
// replaced.
void CGiveUpTrdDlg::OnPrint() {
    CPrintView* view = GetPrintView();
    if (view != nullptr && view->IsPrinting()) return;
    if (m_Rows.empty()) {
        SetStatus(T(kTextGvUpNoPrintData));
        return;
    }
    if (view == nullptr) return;
    CUtility::SetStdCursor(IDC_WAIT);
    view->m_lines.clear();
    // The first three entries are the title, the closing text and the column headings; the trades
    // start at the fourth.
    view->m_lines.push_back("GIVEUP TRADES");
    view->m_lines.push_back("End of Report");
    view->m_lines.push_back(PrintHeaderLine());
    for (const DISPLAY_GVUP_INFO& row : m_Rows) view->m_lines.push_back(FormatPrintLine(row));
    if (CFont* font = ui::Services().GetAppFont(7)) view->SetListingFont(static_cast<HFONT>(font->GetSafeHandle()));
    CKORVEXApp* app = GetKorvexApp();
    if (app != nullptr) app->SetPrinterLandscape();
    // SendMessage returns only after the print command has been handled, so landscape is in force
    // during it and portrait is restored afterwards.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    if (app != nullptr) app->SetPrinterPortrait();
    CUtility::SetStdCursor(IDC_ARROW);
}

// A second click on the same column reverses the direction; another column starts ascending. The
// column is checked first because it indexes the row texts.
void CGiveUpTrdDlg::SortBy(int column) {
    if (column < 0 || column >= kGvColumns) return;
    if (column == m_LastSortColumn) {
        s_SortAscending = !s_SortAscending;
    } else {
        m_LastSortColumn = column;
        s_SortAscending = true;
    }
    s_SortColumn = column;
    const bool ascending = s_SortAscending;
    // Stable: rows that compare equal keep their order in the list.
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [&](const DISPLAY_GVUP_INFO& a, const DISPLAY_GVUP_INFO& b) {
        const int r = CompareRows(a, b, column);
        // Descending tests r > 0 and does not negate the ascending result: rows that compare equal
        // must give false in both directions, as stable_sort requires.
        return ascending ? r < 0 : r > 0;
    });
    FillList();
}

// Writes one line per trade and returns 1, or 0 with a status text. The rows are read afresh,
// either all of them or by the filter of the last reload, so a participant typed since then has no
// effect and the order need not be that of the sorted list.
int CGiveUpTrdDlg::SaveToFile(const std::string& path, bool all) {
    platform::CrtFile* f = platform::FOpen(path, "w");
    if (f == nullptr) {
        SetStatus(T(kTextGvUpOpenFailed));
        return 0;
    }
    std::vector<DISPLAY_GVUP_INFO> rows;
    if (all) {
        m_Model->LoadAllGiveUpTrades(rows);
    } else {
        m_Model->LoadGiveUpTrades(m_Filter, rows);
    }
    if (rows.empty()) {
        platform::FClose(f);
        SetStatus(T(kTextGvUpNoSaveData));
        return 0;
    }
    for (const DISPLAY_GVUP_INFO& row : rows) platform::FPuts((CGiveUpTrd::FormatFileLine(row) + "\n").c_str(), f);
    platform::FClose(f);
    return 1;
}

namespace {

// The part before the last slash or backslash, without it; empty when there is none.
// "C:\data\out.txt" gives "C:\data". The file dialogs add the backslash again, which also makes
// "C:" a proper root folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// Saves the trades of the current filter. The folder is remembered only after a successful save,
// and OnExit stores it for the next session.
void CGiveUpTrdDlg::OnSave() {
    SetStatus("");
    if (m_List.GetItemCount() == 0) {
        SetStatus(T(kTextGvUpNoSaveData));
        return;
    }
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, kFileFilter,
                       this);
    // A named string, because m_ofn keeps only the pointer and the text must live until DoModal
    // has returned.
    const std::string folder = m_SaveFolder + "\\";
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() == IDOK && SaveToFile(dialog.GetPathName(), false)) {
        m_SaveFolder = FolderOf(dialog.GetPathName());
        SetStatus(T(kTextGvUpSaved));
        return;
    }
    SetStatus(T(kTextGvUpNotSaved));
    Focus(kSave);
}

// Like OnSave, but for the trades of every status and with a folder of its own. The list may be
// empty here, since SaveToFile loads the rows itself.
void CGiveUpTrdDlg::OnSaveAll() {
    SetStatus("");
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, kFileFilter,
                       this);
    const std::string folder = m_SaveAllFolder + "\\";
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() == IDOK && SaveToFile(dialog.GetPathName(), true)) {
        m_SaveAllFolder = FolderOf(dialog.GetPathName());
        SetStatus(T(kTextGvUpAllSaved));
        return;
    }
    SetStatus(T(kTextGvUpNotSaved));
    Focus(kSaveAll);
}

// Puts the chosen file's path into the edit field and sends nothing; UploadClientFile reads the
// path from there.
void CGiveUpTrdDlg::OnBrowse() {
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kFileFilter,
                       this);
    const std::string folder = m_UploadFolder + "\\";
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    if (platform::FileExists(path)) {
        m_UploadFolder = FolderOf(path);
        SetDlgItemText(kFileName, path.c_str());
    } else {
        SetStatus(T(kTextGvUpNoFile));
    }
}

// Sends an approval for each good line of the file. Lines that fail the check, are cancelled,
// locked or already requested are passed over, and reading goes on. The host's answers arrive
// later in OnHostData, which relies on the counters, m_UploadedLines and m_Last values left here.
void CGiveUpTrdDlg::UploadClientFile() {
    m_Model->ApprovedLines() = 0;
    m_Model->UploadedLines() = 0;
    m_UploadedLines.clear();
    m_UploadInProgress = false;
    const std::string path = ItemText(kFileName);
    if (path.empty()) {
        SetStatus(T(kTextGvUpEnterFile));
        Focus(kFileName);
        return;
    }
    if (!platform::FileExists(path)) {
        SetStatus(T(kTextGvUpCannotOpenGiven));
        Focus(kFileName);
        return;
    }
    SetStatus(T(kTextGvUpUploading));
    // The error file is opened before any line is read, so that nothing is sent when refused lines
    // could not be recorded. Each way out after this point has to close it again.
    if (!m_Model->OpenErrorFile()) {
        AfxMessageBox((std::string(T(kTextGvUpCannotOpenError)) + m_Model->ErrorPath()).c_str());
        return;
    }
    platform::CrtFile* in = platform::FOpen(path, "r");
    if (in == nullptr) {
        SetStatus(std::string(T(kTextGvUpFile)) + path + T(kTextGvUpCanNotOpen));
        m_Model->CloseErrorFile();
        return;
    }
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link != nullptr ? link->Db() : nullptr;
    int lastResult = 0;
    char buffer[1024];
    while (platform::FGets(buffer, sizeof buffer, in) != nullptr) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        // An empty line ends the upload; lines after it are not read.
        if (line.empty()) break;
        ++m_Model->UploadedLines();
        GiveUpUploadFields f;
        CGiveUpTrd::ParseUploadLine(line, f);
        lastResult = m_Model->ValidateUploadLine(line, f);
        // The status shows that there was an error, and the loop goes on with the next line.
        if (lastResult != kGiveUpLineGood) {
            SetStatus(T(kTextGvUpCheckErrors));
            continue;
        }
        const double order = std::strtod(f[kUpOrder].c_str(), nullptr);
        const int32_t trade = static_cast<int32_t>(std::strtod(f[kUpTrade].c_str(), nullptr));
        GVUP_ORDER_TRADE_KEY key{order, trade, 'N', {}};
        ldb_gvup_info record{};
        // Without a database the line is treated like a cancelled trade, so nothing is sent.
        const int found = db != nullptr ? db->GetGiveupStruct(key, &record, order, trade, kCd) : 1;
        if (found == kLdbLockRefused) {
            SetStatus(T(kTextGvUpBusy));
            continue;
        }
        if (found == 1) {
            SetStatus(T(kTextGvUpCancelled));
            continue;
        }
        if (found == 2) {  // already requested: not sent twice
            SetStatus(T(kTextGvUpSending));
            continue;
        }
        // These values are kept only after a successful send, so at the end m_LastTrade and its
        // companions name the last line sent, whose answer ends the upload.
        if (m_Model->SendGiveUpRequest(record, kGiveUpApprove) == 0) continue;
        SetStatus(T(kTextGvUpSending));
        m_LastTrade = record.trade_number;
        m_LastOrder = record.order_number;
        m_LastBuySell = record.buy_sell;
        m_UploadInProgress = true;
        // Only sent lines are stored, in their original text, for FindUploadedLine to fetch when
        // the host refuses one.
        m_UploadedLines.push_back(line);
    }
    platform::FClose(in);
    m_Model->CloseErrorFile();
    // Decided by the last line alone: its result replaces the status of the lines before it if
    // that trade was already approved.
    if (lastResult == kGiveUpLineOld) SetStatus(T(kTextGvUpOld));
    // Nothing was counted, so the file was empty or began with an empty line.
    if (m_Model->UploadedLines() == 0) SetStatus(T(kTextGvUpNotFormat));
}

// Called from OnExit and again from the destructor; the second call finds the queue empty and does
// nothing.
void CGiveUpTrdDlg::ReleaseParkedRequests() {
    // Parked requests are dropped; their records' claims are cleared so that
    // the trades can be approved or rejected again.
    CPendingMsgQ& queue = m_Model->PendingQueue();
    CBulkTradeLink* link = Link();
    CKorvexDB* db = link != nullptr ? link->Db() : nullptr;
    while (queue.GetCount() > 0) {
        const PENDING_MSG_RECORD* parked = queue.PeekFirst();
        // Only approve and reject requests have the 122 bytes that carry an order and trade
        // number. An approve-all request has 46, holds no claim on a single record and is simply
        // dropped.
        if (db != nullptr && parked != nullptr && parked->length >= static_cast<int32_t>(CGiveUpTrd::kRequestBytes)) {
            GIVEUP_MESSAGE q;
            std::memcpy(&q, parked->request, sizeof q);
            // The parked request is already in the host's byte order, so the key fields are
            // converted back before the record is looked up.
            GVUP_ORDER_TRADE_KEY key{ordertrade::GetBeDouble(q.order_number), ordertrade::GetBe32(q.fill_number), 'N', {}};
            ldb_gvup_info record{};
            // The record is rewritten only if it could be read and is still claimed.
            if (db->ReadGiveUpInfo(kCd, key, &record) == 0 && record.in_process != 0) {
                record.in_process = 0;
                db->RewriteGiveUpInfoLDB(kCd, key, &record);
            }
        }
        // Last in the loop, because parked points at the queue's own entry. It runs for every
        // entry, even one whose record was not found, so the loop comes to an end.
        queue.DropFirst();
    }
}

// Stores the folders under the names OnInitDialog reads, then frees the parked requests before the
// dialog ends.
void CGiveUpTrdDlg::OnExit() {
    CAppRegistry registry;
    registry.SetUserValue("GvUpPath", m_SaveFolder + "|" + m_SaveAllFolder, kCd);
    registry.SetUserValue("GvUpUploadPath", m_UploadFolder, kCd);
    ReleaseParkedRequests();
    EndDialog(IDOK);
}
