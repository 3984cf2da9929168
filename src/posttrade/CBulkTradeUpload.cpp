/*
 * Runs a bulk upload from the chosen path to the result file for both dialogs. UploadFile reads
 * the input, hands each line to the derived class, which sends through SendRequest, and then
 * writes the result file. Requests held back by the host's allowance wait in m_Queue, while
 * m_QueuedRecords keeps the indexes of their records; WM_INVITATION drains the queue. Upload and
 * Browse stay disabled until the queue is empty, and cancelling while requests wait changes their
 * result columns first.
 */
#include "posttrade/CBulkTradeUpload.h"

#include <cstdio>

#include "common/WindowMessages.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/WholeFile.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "posttrade/BulkTradeLines.h"
#include "posttrade/CBulkTradeLink.h"
#include "posttrade/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

namespace {

constexpr int kOnlyCsvStatus = 19;  // the upload status text of a file other than .csv

const char* T(int id) { return platform::StringText(static_cast<UINT>(id)); }

// Registers the layout under the dialog's own template id. The path and browse ids are shared by
// both dialogs; the upload, cancel and status ids come from the setup.
void RegisterTemplate(const CBulkTradeUpload::Setup& s) {
    using C = CBulkTradeUpload;
    platform::fw::DialogTemplate t;
    t.id = s.templateId;
    t.caption = s.caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE;
    t.cx = 250;
    t.cy = 74;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD button = WS_VISIBLE | WS_TABSTOP;
    t.items = {
        {0xFFFF, "Button", "File Path", WS_VISIBLE | BS_GROUPBOX, 0, 6, 4, 238, 30},
        {C::kPath, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 12, 16, 198, 12},
        {C::kBrowse, "Button", ".....", button, 0, 214, 16, 24, 12},
        {s.upload, "Button", "&Upload", button | BS_DEFPUSHBUTTON, 0, 68, 40, 54, 14},
        {s.cancel, "Button", "&Cancel", button, 0, 128, 40, 54, 14},
        {s.status, "Static", "", WS_VISIBLE, 0, 6, 60, 238, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

// The whole input in binary: every byte reaches the line engine (a text
// read would stop at a Ctrl+Z). False when it cannot be read.
bool ReadInput(const std::string& path, std::string& bytes) {
    if (!platform::FileExists(path)) return false;
    platform::CrtFilePtr in(platform::FOpen(path, "rb"));
    if (!in) return false;
    bytes.clear();
    char block[65536];
    size_t n = 0;
    while ((n = platform::FRead(block, 1, sizeof block, in.get())) > 0) bytes.append(block, n);
    return true;
}

}  // namespace

// The comma expression registers the template before the CDialog base receives its id. It works on
// the parameter because m_Setup is not constructed until after the base.
CBulkTradeUpload::CBulkTradeUpload(const Setup& setup, CWnd* parent)
    : CDialog((RegisterTemplate(setup), setup.templateId), parent), m_Setup(setup) {}

CBulkTradeUpload::~CBulkTradeUpload() = default;

CBulkTradeLink* CBulkTradeUpload::Link() const { return GetBulkTradeLink(); }

BOOL CBulkTradeUpload::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CBulkTradeLink* link = Link()) link->SetWindowEntry(m_Setup.kind, this);
    SetDefID(m_Setup.upload);
    SetStatus(" ");
    Focus(kPath);
    // FALSE keeps the focus just set on the path edit; TRUE would let the dialog manager choose
    // the focus itself.
    return FALSE;
}

// The base OnOK is not called, so Enter does not close the dialog.
void CBulkTradeUpload::OnOK() {
    // Enter in the path edit, which stays enabled in some dialogs, uploads
    // only while the button itself would.
    HWND upload = ::GetDlgItem(m_hWnd, static_cast<int>(m_Setup.upload));
    if (upload && ::IsWindowEnabled(upload)) OnUpload();
}

BOOL CBulkTradeUpload::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id == kBrowse) {
            OnBrowse();
            return TRUE;
        }
        if (id == m_Setup.upload) {
            OnUpload();
            return TRUE;
        }
        // The button's id comes from the setup (4 in the cancellation dialog), not IDCANCEL, so it
        // has to be routed to OnCancel here.
        if (id == m_Setup.cancel) {
            OnCancel();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CBulkTradeUpload::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INVITATION) {
        OnInvitation();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

std::string CBulkTradeUpload::GetStatusText() const {
    char text[256] = {};
    ::GetWindowText(::GetDlgItem(m_hWnd, static_cast<int>(m_Setup.status)), text, sizeof text);
    return text;
}

void CBulkTradeUpload::SetStatus(const std::string& text) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(m_Setup.status))) ::SetWindowText(h, text.c_str());
}

void CBulkTradeUpload::Focus(UINT id) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::SetFocus(h);
}

void CBulkTradeUpload::EnableControls(bool on) {
    for (UINT id : {m_Setup.upload, static_cast<UINT>(kBrowse), static_cast<UINT>(kPath)}) {
        if (id == kPath && m_Setup.pathStaysEnabled) continue;
        if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, on ? TRUE : FALSE);
    }
}

void CBulkTradeUpload::ShowCounts() {
    char text[64];
    // Shows sent lines, then the rest: 10 read and 7 sent give 7 and 3. Requests still queued
    // already count as sent.
    std::snprintf(text, sizeof text, T(kTextBulkCounts), static_cast<int>(m_Sent), static_cast<int>(m_Read - m_Sent));
    SetStatus(text);
}

void CBulkTradeUpload::OnBrowse() {
    SetStatus("");
    CBulkTradeLink* link = Link();
    const std::string folder = (link ? link->UserFolder() : std::string()) + "\\";
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       "Comma Separated Files (*.csv)|*.csv|", this);
    // The structure holds only the pointer, so folder must live until DoModal has returned.
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    if (platform::FileExists(path)) {
        SetDlgItemText(kPath, path.c_str());
    } else {
        SetStatus(m_Setup.fileMissing);
    }
}

void CBulkTradeUpload::OnUpload() {
    // The queue and the index list are emptied together, because OnCancel pairs them counting from
    // the end.
    m_Queue.DeleteList();
    m_QueuedRecords.clear();
    SetStatus(" ");
    // Room for 1023 characters and the terminator; longer text is cut.
    char path[1024] = {};
    ::GetWindowText(::GetDlgItem(m_hWnd, kPath), path, sizeof path);
    UploadFile(path);
    Focus(m_Setup.upload);
}

// The checks run in a fixed order: blank path, readable file, .csv extension, at least one line.
// The first to fail sets its status text and returns 0, with nothing sent and no control disabled.
// A missing file is therefore reported as missing whatever its extension.
int CBulkTradeUpload::UploadFile(const std::string& path) {
    m_Sent = m_Read = 0;
    ClearRecords();
    m_QueuedRecords.clear();
    m_ResultPath.clear();
    m_ResultWritten = false;
    if (path.empty()) {
        SetStatus(m_Setup.pathBlank);
        return 0;
    }
    // Read only: a read-only input uploads all the same.
    std::string bytes;
    if (!ReadInput(path, bytes)) {
        SetStatus(m_Setup.fileMissing);
        return 0;
    }
    if (!CUtility::HasFileExtension(path, {".csv"})) {
        SetStatus(CUtility::GetUploadStatusText(kOnlyCsvStatus));
        return 0;
    }
    // The views point into bytes, which must stay alive and unchanged until the loop below has
    // ended.
    const std::vector<std::string_view> lines = posttrade::SplitUploadLines(bytes);
    if (lines.empty()) {
        SetStatus(m_Setup.noRecords);
        return 0;
    }
    EnableControls(false);
    SetStatus(T(kTextBulkInProgress));
    // An invitation handled in mid-pass may find the queue empty; without this flag OnInvitation
    // would enable the controls and show counts while lines are still left.
    m_Uploading = true;
    for (std::string_view line : lines) {
        // The error is reset for each line, and the line counts as read whether or not it is then
        // refused.
        m_Error = 0;
        ++m_Read;
        ProcessLine(line);
    }
    m_Uploading = false;
    m_ResultPath = posttrade::UploadResultPath(path);
    // Good lines have been posted or queued by now, so the 0 returned from here does not mean that
    // nothing was sent.
    if (!WriteResultFile()) {
        SetStatus(T(kTextBulkCannotCreateOut));
        // Nothing left to wait for: no invitation would give the controls back.
        if (m_Queue.GetCount() == 0) EnableControls(true);
        return 0;
    }
    m_ResultWritten = true;
    // With requests still waiting, the controls and the counts are left to the invitation that
    // empties the queue.
    if (m_Queue.GetCount() == 0) {
        EnableControls(true);
        Focus(m_Setup.upload);
        ShowCounts();
    }
    return 1;
}

bool CBulkTradeUpload::WriteResultFile() {
    std::string out;
    AppendResultLines(out);
    return platform::ReplaceWholeFile(m_ResultPath, out.data(), out.size());
}

int CBulkTradeUpload::SendRequest(const TRADE_MOD_REQUEST& request) {
    CBulkTradeLink* link = Link();
    if (link == nullptr) return 0;
    if (link->IsTcpLink()) {
        const int answer = link->CanSendOrQueue(&request, &m_Queue, sizeof request);
        // Below 0 the request is refused, 0 means it now waits in m_Queue, and a positive answer
        // falls through to the direct post below.
        if (answer < 0) return 0;  // had to wait but could not be parked
        if (answer == 0) {
            // The line's record is appended after its request.
            m_QueuedRecords.push_back(RecordCount());
            ++m_Sent;
            return 1;
        }
    }
    if (link->PostToHost(&request, sizeof request) != 1) return 0;
    ++m_Sent;
    return 1;
}

void CBulkTradeUpload::OnInvitation() {
    if (CBulkTradeLink* link = Link()) link->FlushPendingQueue(&m_Queue);
    // An invitation taken while the client master runs inside an upload only
    // sends; the upload itself finishes the controls.
    if (m_Uploading || m_Queue.GetCount() > 0) return;
    EnableControls(true);
    Focus(m_Setup.upload);
    ShowCounts();
}

void CBulkTradeUpload::OnCancel() {
    const int waiting = m_Queue.GetCount();
    if (waiting > 0) {
        if (AfxMessageBox(m_Setup.abortQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        // The result file said " S " for requests that now never leave.
        const size_t first = m_QueuedRecords.size() - static_cast<size_t>(waiting);
        // The waiting requests belong to the newest entries: with 5 entries and 2 waiting, first
        // is 3, so entries 3 and 4 are marked. An entry's value is the record index, which can be
        // larger because refused or directly posted lines have records but no entry.
        for (size_t i = first; i < m_QueuedRecords.size(); ++i) MarkNotSent(m_QueuedRecords[i]);
        // Rewrites the whole file from the marked records, but only where the pass had managed to
        // write one.
        if (m_ResultWritten) WriteResultFile();
        m_Queue.DeleteList();
        m_QueuedRecords.clear();
    }
    SetStatus(" ");
    // The registry entry is taken back before the dialog ends, so it does not go on naming a
    // window that is closing.
    if (CBulkTradeLink* link = Link()) link->SetWindowEntry(m_Setup.kind, nullptr);
    EndDialog(IDCANCEL);
}
