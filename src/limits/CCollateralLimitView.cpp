/*
 * Shows the set limits of all codes in a modal list that can be sorted, printed and exported.
 * Opening the dialog sends one request, whose answer may come in several parts; ReadViewRecords
 * appends each part to m_Rows, and the list is filled only when the last part has arrived. Sorting
 * reorders m_Rows and rewrites the list from it, while printing and export read the list itself
 * and so follow what is on screen. The sort directions live in a static array shared by all views.
 */
#include "limits/CCollateralLimitView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "limits/CCollateralLimit.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/display/Input.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/FrameWnd.h"
#include "platform/sys/File.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/UiServices.h"

namespace collateral {

namespace {
// Strips trailing nulls as well as blanks, so a field padded either way compares and sorts the
// same.
std::string Trimmed(const uint8_t* p, size_t n) {
    std::string s(reinterpret_cast<const char*>(p), n);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}
double LimitValue(const COLL_LIMIT_VIEW_INFO& r) { return std::strtod(r.setLimit.c_str(), nullptr); }
}  // namespace

// Appends to rows without clearing them, which lets the parts of one answer add up; the caller
// clears them on failure.
bool ReadViewRecords(const HostMessage& reply, std::vector<COLL_LIMIT_VIEW_INFO>& rows) {
    if (!reply.Has(kViewCountAt, 2)) return false;
    int16_t error = 0;
    std::memcpy(&error, reply.data + 12, 2);
    const int count = reply.Be16(kViewCountAt);
    // The whole part is checked before the first row is added, so a false return leaves rows as
    // they were.
    if (error != 0 || count < 0 || !reply.Has(kViewRecordsAt, static_cast<size_t>(count) * kViewRecordLength))
        return false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* r = reply.data + kViewRecordsAt + static_cast<size_t>(i) * kViewRecordLength;
        COLL_LIMIT_VIEW_INFO row;
        row.code = Trimmed(r + kViewCodeAt, 12);
        row.name = Trimmed(r + kViewNameAt, 25);
        const double set = wire::GetBeDouble(r);
        // A negative value is kept as the stored mark for unlimited, not as the word shown. Other
        // amounts become text in lakhs: 125000000.0 gives "12.50".
        if (set < 0) {
            row.setLimit = kStoredUnlimited;
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "%3.2f", set / kLakhUnits);
            row.setLimit = text;
        }
        rows.push_back(row);
    }
    return true;
}

// The flags outlive the dialog, and the directions of columns 1 and 2 carry over to the next view.
// The clamp keeps any column number inside the array.
int& SortFlag(int column) {
    static int flags[CCollateralLimitView::kColumns] = {};
    return flags[std::clamp(column, 0, CCollateralLimitView::kColumns - 1)];
}

// Reads the column's flag but does not change it; callers do that afterwards. With the flag at 0,
// codes and names run from A to Z but limits run from the largest down, so 12.50 comes before
// 5.00.
void SortRows(std::vector<COLL_LIMIT_VIEW_INFO>& rows, int column) {
    const bool flag = SortFlag(column) != 0;
    // A strict ordering: equal keys compare equal, so the sort stays sound.
    std::stable_sort(rows.begin(), rows.end(), [&](const COLL_LIMIT_VIEW_INFO& a, const COLL_LIMIT_VIEW_INFO& b) {
        switch (column) {
            case 0: return flag ? a.code > b.code : a.code < b.code;
            case 1: return flag ? a.name > b.name : a.name < b.name;
            default: return flag ? LimitValue(a) < LimitValue(b) : LimitValue(a) > LimitValue(b);
        }
    });
}

// Quotes a field only when it holds a comma or a quote mark, and doubles the marks inside: A "B"
// becomes "A ""B""".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace collateral

using namespace collateral;

namespace {
constexpr int kCdMarket = 1;
constexpr int kReportFont = 7;
constexpr const char* kWaiting = "Waiting for Host to reply...";
constexpr const char* kTitles[CCollateralLimitView::kColumns] = {"TM/Participant ID", "TM/Participant Name",
                                                                 "Set Limit"};
constexpr int kWidths[CCollateralLimitView::kColumns] = {100, 210, 100};
}  // namespace

void CCollateralLimitView::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "Collateral Limit View";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 317;
    t.cy = 187;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    t.items = {
        {1170, "Static", "PCM ID", WS_VISIBLE | SS_LEFT, 0, 7, 9, 30, 9},
        {kMemberId, "Edit", "", WS_VISIBLE | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, 0, 40, 7, 50, 12},
        {1171, "Static", "PCM Name", WS_VISIBLE | SS_LEFT, 0, 100, 9, 40, 9},
        {kMemberName, "Edit", "", WS_VISIBLE | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, 0, 142, 7, 168, 12},
        {kList, WC_LISTVIEW, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7, 24, 303,
         130},
        {kPrint, "Button", "&Print", button, 0, 140, 160, 50, 14},
        {kExport, "Button", "&Export", button, 0, 200, 160, 50, 14},
        {IDCANCEL, "Button", "E&xit", button | BS_DEFPUSHBUTTON, 0, 260, 160, 50, 14},
        {kStatus, "Static", "", WS_VISIBLE | SS_LEFT, 0, 7, 176, 303, 9},
    };
    platform::fw::RegisterDialogTemplate(t);
}

CCollateralLimitView::CCollateralLimitView(CWnd* parent, limits::RequestSink sink)
    : CDialog(IDD, parent), m_Sink(std::move(sink)) {
    RegisterTemplate();
}

CCollateralLimitView::~CCollateralLimitView() {
    // HandleLimits counts on this flag being 0 for its first sort and leaves it at 1. Without the
    // reset the next view would open from Z to A.
    SortFlag(0) = 0;
    if (CAppSession* s = GetAppSession()) s->UnregisterWindow(kKindCollateralLimitView, this);
}

std::string CCollateralLimitView::Text(UINT id) const {
    char text[256] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
    return text;
}

void CCollateralLimitView::InsertColumns() {
    // Dragging a header changes only the display order. Column indexes stay the same, so sorting
    // and export are not affected.
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                            LVS_EX_GRIDLINES);
    for (int k = 0; k < kColumns; ++k) m_List.InsertColumn(k, kTitles[k], LVCFMT_LEFT, kWidths[k]);
}

BOOL CCollateralLimitView::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!GetDlgItem(kList)) return TRUE;
    // m_List has to be attached to the control before InsertColumns and the later list calls use
    // it.
    m_List.SubclassDlgItem(kList, this);
    // Entered once the window exists: the host's replies are routed to its handle.
    CAppSession* s = GetAppSession();
    if (s) s->RegisterWindow(kKindCollateralLimitView, this, ::GetCurrentThreadId(), 1);
    InsertColumns();
    if (s) {
        const CMarketSession& m = s->GetMarketSession(s->GetCurrentMarket());
        SetDlgItemText(kMemberId, localdb::FieldText(m.m_MemberId).c_str());
        std::string name = localdb::FieldText(m.m_MemberNameText);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        SetDlgItemText(kMemberName, name.c_str());
    }
    // Both stay off until a complete answer has filled the list, since they work from its
    // contents.
    GetDlgItem(kExport)->EnableWindow(FALSE);
    GetDlgItem(kPrint)->EnableWindow(FALSE);
    if (RequestLimits()) SetDlgItemText(kStatus, kWaiting);
    return TRUE;
}

bool CCollateralLimitView::RequestLimits() {
    uint8_t out[kViewRequestLength] = {};
    CAppSession* s = GetAppSession();
    // The user id is big-endian, while the code and length below are copied in machine order.
    // Without a session the id sent is 0.
    wire::PutBe32(out, static_cast<uint32_t>(s ? s->GetMarketSession(kCdMarket).m_UserId : 0));
    out[8] = ' ';
    out[9] = ' ';
    const int16_t code = TC_COLL_LIMIT_VIEW_REQ, length = static_cast<int16_t>(sizeof out);
    std::memcpy(out + 10, &code, 2);
    std::memcpy(out + 38, &length, 2);
    // Also opens the gate in HandleLimits, which drops any reply while this flag is false.
    m_bWaiting = m_Sink && m_Sink(out, sizeof out);
    return m_bWaiting;
}

LRESULT CCollateralLimitView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOST_DATA) {
        const CPooledMessage pooled(wParam, lParam);
        if (pooled) {
            const HostMessage reply{const_cast<uint8_t*>(pooled.data()), pooled.length()};
            int16_t code = 0;
            // A message too short to hold a code leaves it at 0. Host messages with a code other
            // than the view reply's are dropped, but still count as handled.
            if (reply.Has(10, 2)) std::memcpy(&code, reply.data + 10, 2);
            if (code == TC_COLL_LIMIT_VIEW_REPLY) HandleLimits(reply);
        }
        return 0;
    }
    if (message == WM_NOTIFY && lParam != 0) {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The list reports header clicks to this window; other notifications go on to the base
        // class.
        if (nm->hdr.idFrom == kList && nm->hdr.code == LVN_COLUMNCLICK) {
            OnColumnClick(nm->iSubItem);
            return 0;
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// The rows keep the stored mark, which sorting relies on; the word "Unlimited" is put in only on
// the way to the list.
std::string CCollateralLimitView::ShownLimit(const COLL_LIMIT_VIEW_INFO& row) const {
    return row.setLimit == kStoredUnlimited ? kUnlimited : row.setLimit;
}

void CCollateralLimitView::HandleLimits(const HostMessage& reply) {
    // Parts that arrive after an error, or after the last part, are ignored instead of being added
    // to finished rows.
    if (!m_bWaiting) return;
    int16_t error = 0;
    if (reply.Has(12, 2)) std::memcpy(&error, reply.data + 12, 2);
    if (error != 0) {
        // The host's own text rather than rows it did not send.
        m_bWaiting = false;
        m_Rows.clear();
        SetDlgItemText(kStatus, limits::LimitReplyErrorText(reply).c_str());
        return;
    }
    if (!ReadViewRecords(reply, m_Rows)) {
        // A part that cannot be read spoils the answer: nothing is shown as if whole.
        m_bWaiting = false;
        m_Rows.clear();
        SetDlgItemText(kStatus, kBadResponse);
        return;
    }
    // Only the part marked 'F' ends the answer. Parts of 40, 40 and 12 rows thus gather in m_Rows
    // and fill the list once, with 92 rows.
    if (reply.data[kViewLastAt] != 'F') return;
    m_bWaiting = false;
    m_List.DeleteAllItems();
    // Sorts by code with the flag still at 0, so from A to Z. Setting it to 1 afterwards makes the
    // first click on that column reverse the order.
    SortRows(m_Rows, 0);
    SortFlag(0) = 1;
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        const int row = m_List.InsertItem(static_cast<int>(i), m_Rows[i].code.c_str());
        m_List.SetItemText(row, 1, m_Rows[i].name.c_str());
        m_List.SetItemText(row, 2, ShownLimit(m_Rows[i]).c_str());
    }
    GetDlgItem(kExport)->EnableWindow(TRUE);
    GetDlgItem(kPrint)->EnableWindow(TRUE);
    SetDlgItemText(kStatus, "");
    m_List.SetFocus();
}

// Sorts with the current flag and then flips it, so repeated clicks alternate. With its flag at 0,
// the limit column shows the largest first and on the next click the smallest.
void CCollateralLimitView::OnColumnClick(int column) {
    if (column < 0 || column >= kColumns) return;
    SortRows(m_Rows, column);
    SortFlag(column) = SortFlag(column) ? 0 : 1;
    RefreshRows();
}

void CCollateralLimitView::RefreshRows() {
    // Bounded by both counts: a click while parts are still arriving sorts the rows gathered so
    // far, but the list is empty and nothing is written.
    for (size_t i = 0; i < m_Rows.size() && static_cast<int>(i) < m_List.GetItemCount(); ++i) {
        const int row = static_cast<int>(i);
        m_List.SetItemText(row, 0, m_Rows[i].code.c_str());
        m_List.SetItemText(row, 1, m_Rows[i].name.c_str());
        m_List.SetItemText(row, 2, ShownLimit(m_Rows[i]).c_str());
    }
    m_List.Invalidate();
    // Only the focus mark moves to the top row; the selection is not changed.
    if (m_List.GetItemCount() > 0) m_List.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
}

std::vector<std::string> CCollateralLimitView::ReportLines() {
    std::vector<std::string> lines = {"COLLATERAL LIMIT VIEW", "END OF REPORT",
                                      " PCM_ID : " + Text(kMemberId) + "\tPCM_NAME : " + Text(kMemberName)};
    std::vector<std::string> list;
    // When the list cannot be turned into text, the result is empty without even the title lines,
    // and OnPrint takes that as nothing to print.
    if (!CUtility::PrintListCtrl(m_List.GetSafeHwnd(), list, 0, 0, m_List.GetItemCount() - 1, kColumns - 1, 1, 1,
                                 "   ", 1))
        return {};
    for (const std::string& l : list) lines.push_back(" " + l);
    return lines;
}

void CCollateralLimitView::OnPrint() {
    CPrintView* view = GetPrintView();
    // Leaves before clearing m_lines, because a running job may still be using the shared buffer.
    if (!view || view->IsPrinting() || !m_List.GetSafeHwnd()) return;
    CUtility::SetStdCursor(IDC_WAIT);
    view->m_lines.clear();
    if (CFont* font = ui::Services().GetAppFont(kReportFont)) view->SetListingFont(static_cast<HFONT>(font->GetSafeHandle()));
    const std::vector<std::string> lines = ReportLines();
    if (!lines.empty()) {
        view->m_lines = lines;
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    }
    CUtility::SetStdCursor(IDC_ARROW);
}

void CCollateralLimitView::OnExport() {
    // The overwrite prompt matters, because ExportToFile truncates an existing file as soon as it
    // opens it.
    CFileDialog dialog(FALSE, ".csv", "CollateralLimitExport", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       "Comma Separated Value Files (*.csv)|*.csv||", nullptr);
    if (dialog.DoModal() != IDOK) return;
    if (!ExportToFile(dialog.GetPathName())) ::MessageBox(m_hWnd, "Failed to write to file.", "VRAN-FXD", MB_OK);
}

bool CCollateralLimitView::ExportToFile(const std::string& path) {
    platform::CrtFilePtr file(platform::OpenFile(path, platform::kFileWrite | platform::kFileCreate |
                                                           platform::kFileTruncate | platform::kFileText));
    if (!file) return false;
    std::string text;
    // The comma goes before each title but the first. The titles hold no comma or quote mark, so
    // they need no CsvField.
    for (int k = 0; k < kColumns; ++k) text += std::string(k ? "," : "") + kTitles[k];
    text += "\n";
    for (int r = 0; r < m_List.GetItemCount(); ++r) {
        // Taken from the list and not from m_Rows, so the file has the order on screen and the
        // word "Unlimited".
        for (int k = 0; k < kColumns; ++k) text += std::string(k ? "," : "") + CsvField(m_List.GetItemText(r, k));
        text += "\n";
    }
    const bool whole = platform::FWrite(text.data(), 1, text.size(), file.get()) == text.size();
    // The close is part of the result, since buffered data may fail to reach the disk only then.
    // It stands before the && so the file is closed even after a short write, and release() keeps
    // the smart pointer from closing it again.
    return platform::FClose(file.release()) == 0 && whole;
}

BOOL CCollateralLimitView::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
            case kPrint: OnPrint(); return TRUE;
            case kExport: OnExport(); return TRUE;
            default: break;
        }
    }
    // The Exit button has the id IDCANCEL and is left to the base class, which closes the dialog.
    return CDialog::OnCommand(wParam, lParam);
}
