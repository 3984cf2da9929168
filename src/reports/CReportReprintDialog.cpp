/*
 * Lets the user pick one of two kept reports, set its copies from 0 to 9 and print it again.
 * OnInitDialog chooses the market; m_Market then decides which request file RequestFiles hands
 * out, and m_SelectedRow which row Change and Reprint act on. A row picked by mouse or arrow key
 * goes through ShowRow, which enables the copy controls. OnReprint finds the report file, and
 * SpoolReports reads a spool copy of it and hands the lines to the print view. Changed copies go
 * to the request file object, which SaveCopies has rewrite its file on a change of market or when
 * the dialog ends.
 */
#include "reports/CReportReprintDialog.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Framework.h"
#include "platform/framework/FrameWnd.h"
#include "platform/print/Printers.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/MessageBox.h"
#include "printing/CPrintView.h"
#include "reports/ReportFiles.h"
#include "reports/ReportHost.h"
#include "reports/ReprintLines.h"

namespace {

constexpr const char* kSelected = " report has been selected";
constexpr const char* kNothingSelected = "No report has been selected";
constexpr const char* kCopiesRange = "Number of copies should be between 0 and 9 only";
constexpr const char* kSelectedForPrinting = " report has been selected for Printing";
constexpr const char* kSpooled = " report has been spooled for Printing";
constexpr const char* kNoCopies = "Printing not done as number Of copies for the selected report is 0 ";
constexpr const char* kNotFound = "File for Printing Not Found";
constexpr const char* kNotLoggedIn = "Status not available as you are not logged in to the other market";
constexpr const char* kBusy = " report cannot be printed now: another print is in progress";
constexpr const char* kNotRead = " report could not be read: ";
constexpr const char* kNotSaved = "Copies could not be saved: ";
constexpr const char* kSpoolName = "ReprintSpool.tmp";

// OnChangeCopies compares one character with '0' + kMaxCopies and OnReprint accepts one character,
// so a limit above 9 needs both changed.
constexpr int kMaxCopies = 9;
constexpr int kColumnTitle = 0;
constexpr int kColumnCopies = 1;
constexpr int kColumnDate = 2;
constexpr int kColumnTime = 3;

// The request-file entry and kept file of each row.
struct ReprintRow {
    // Passed to GetEntry and SetCopies, so a row reads and changes the same entry.
    int entry;
    // Becomes the extension of the kept file, TRPT0000.A04 for row 0.
    const char* fileKind;
};
// The position here is the row number in the list: FillReportList inserts in this order, and
// EntryOfRow and FindSelectedReportFile index by it. Both markets use the same table.
constexpr ReprintRow kReprintRows[CReportReprintDialog::kRows] = {{3, "A04"}, {7, "A08"}};

struct Column {
    const char* heading;
    int width;
};
constexpr Column kColumns[] = {
    {"Report Title", 140}, {"Copies", 45}, {"Last Generated Date", 115}, {"Last Generated Time", 115}};

// SaveCopies clears errno beforehand, so 0 means the rewrite failed without an error number, and a
// general text is given instead.
std::string ErrorReason(int error) {
    return error != 0 ? std::strerror(error) : std::string("the file could not be written");
}

}  // namespace

BEGIN_MESSAGE_MAP(CReportReprintDialog, CDialog)
    ON_NOTIFY(NM_CLICK, CReportReprintDialog::kReportList, OnReportListClick)
    ON_NOTIFY(LVN_KEYDOWN, CReportReprintDialog::kReportList, OnReportListKeyDown)
    ON_NOTIFY(NM_SETFOCUS, CReportReprintDialog::kReportList, OnReportListSetFocus)
    ON_CBN_SELCHANGE(CReportReprintDialog::kMarketSelector, OnMarketChange)
    ON_BN_CLICKED(CReportReprintDialog::kChange, OnChangeCopies)
    ON_BN_CLICKED(CReportReprintDialog::kReprint, OnReprint)
    ON_BN_CLICKED(CReportReprintDialog::kExit, OnExit)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CReportReprintDialog::CReportReprintDialog(CWnd* parent) : CDialog(IDD, parent) {
    // The template has to be registered under IDD before a dialog window can be made from it.
    RegisterTemplate();
    // Market 0 keeps its own request file too: its market statistics row
    // reprints the capital market's kept copy.
    m_pRequestFiles[0] = std::make_unique<CCMRRQData>();
    m_pRequestFiles[1] = std::make_unique<CFORRQData>();
}

CReportReprintDialog::~CReportReprintDialog() = default;

void CReportReprintDialog::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "Report Reprint Selector";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 266;
    t.cy = 162;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    // Items with id 0xFFFF are labels and frames the code does not address. LVS_SHOWSELALWAYS
    // keeps the chosen row visible while the focus is in the copies edit or on a button.
    t.items = {
        {0xFFFF, "Static", "List Of Latest Downloaded Reports", WS_VISIBLE | SS_LEFT, 0, 8, 6, 200, 9},
        {kReportList, WC_LISTVIEW, "",
         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 8, 17, 250, 58},
        {0xFFFF, "Button", "Selections : ", WS_VISIBLE | BS_GROUPBOX, 0, 8, 80, 130, 56},
        {0xFFFF, "Static", "Mkt Selector", WS_VISIBLE | SS_LEFT, 0, 16, 96, 50, 9},
        {kMarketSelector, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 72, 94, 56, 40},
        {0xFFFF, "Static", "No Of Copies", WS_VISIBLE | SS_LEFT, 0, 16, 116, 50, 9},
        {kCopiesEdit, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0, 72, 114, 20, 12},
        {kCopiesSpin, UPDOWN_CLASS, "", WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 92, 114, 10,
         12},
        {0xFFFF, "Button", "Commands : ", WS_VISIBLE | BS_GROUPBOX, 0, 144, 80, 114, 56},
        {kChange, "Button", "&Change", button, 0, 152, 94, 46, 14},
        {kReprint, "Button", "&Reprint", button, 0, 204, 94, 46, 14},
        {kExit, "Button", "&Exit", button, 0, 178, 114, 46, 14},
        {kStatus, "Static", "", WS_VISIBLE | SS_CENTER, 0, 8, 144, 250, 10},
    };
    platform::fw::RegisterDialogTemplate(t);
}

void CReportReprintDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kCopiesEdit, m_Copies);
    DDV_MinMaxInt(dx, m_Copies, 0, 10);
}

BOOL CReportReprintDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_ReportList.SubclassDlgItem(kReportList, this);
    m_MarketSelector = ::GetDlgItem(m_hWnd, kMarketSelector);
    m_CopiesEdit = ::GetDlgItem(m_hWnd, kCopiesEdit);
    m_CopiesSpin = ::GetDlgItem(m_hWnd, kCopiesSpin);
    m_ChangeButton = ::GetDlgItem(m_hWnd, kChange);
    m_ReprintButton = ::GetDlgItem(m_hWnd, kReprint);
    m_ExitButton = ::GetDlgItem(m_hWnd, kExit);
    m_StatusText = ::GetDlgItem(m_hWnd, kStatus);
    m_ReportList.SetExtendedStyle(m_ReportList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // UDS_SETBUDDYINT makes the spin write its position into its buddy, so it has to be told which
    // edit that is.
    SendDlgItemMessage(kCopiesSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_CopiesEdit), 0);
    // The low word is the upper limit and the high word the lower one: MAKELONG(9, 0) means 0 to
    // 9.
    SendDlgItemMessage(kCopiesSpin, UDM_SETRANGE, 0, MAKELONG(kMaxCopies, 0));

    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        m_ReportList.InsertColumn(i, kColumns[i].heading, LVCFMT_LEFT, kColumns[i].width);
    for (int market = 0; market < 2; ++market)
        SendDlgItemMessage(kMarketSelector, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(CAppSession::GetMarketSuffix(market).c_str()));
    // The last logged-on market wins: with both logged on the dialog opens on market 1, with
    // neither m_Market stays -1.
    m_Market = -1;
    for (int market = 0; market < 2; ++market)
        if (GetReportHost().IsMarketLoggedOn(market)) m_Market = static_cast<int16_t>(market);
    SelectMarketName(m_Market);

    EnableCopyControls(false);
    SendDlgItemMessage(kCopiesEdit, EM_LIMITTEXT, 1, 0);
    if (m_Market < 0) {
        // Nothing to show without a logged-on market: only Exit works.
        ::EnableWindow(m_MarketSelector, FALSE);
        m_ReportList.EnableWindow(FALSE);
        SetStatus(kNotLoggedIn);
        if (m_ExitButton) ::SetFocus(m_ExitButton);
        return FALSE;
    }
    FillReportList();
    // The focus is set by hand, and the FALSE returned below tells the dialog manager to leave it
    // there.
    m_ReportList.SetFocus();
    return FALSE;
}

void CReportReprintDialog::OnOK() { Invalidate(); }

void CReportReprintDialog::OnCancel() { OnClose(); }

// Null while m_Market is -1, which callers test for. The dialog keeps ownership.
CRRQData* CReportReprintDialog::RequestFiles() const {
    return m_Market == 0 || m_Market == 1 ? m_pRequestFiles[m_Market].get() : nullptr;
}

int CReportReprintDialog::EntryOfRow(int row) const {
    return row >= 0 && row < kRows ? kReprintRows[row].entry : -1;
}

// Empty for a row outside the list, so callers can take an empty title as no report.
std::string CReportReprintDialog::RowTitle(int row) const {
    return row >= 0 && row < m_ReportList.GetItemCount() ? m_ReportList.GetItemText(row, kColumnTitle) : "";
}

std::string CReportReprintDialog::StatusText() const {
    std::string text;
    GetDlgItemText(kStatus, text);
    return text;
}

void CReportReprintDialog::SetStatus(const std::string& text) { SetDlgItemText(kStatus, text.c_str()); }

// The list and Exit are left alone, so a row can still be picked to bring these four controls
// back.
void CReportReprintDialog::EnableCopyControls(bool enable) {
    for (HWND w : {m_CopiesSpin, m_CopiesEdit, m_ChangeButton, m_ReprintButton})
        if (w) ::EnableWindow(w, enable ? TRUE : FALSE);
}

// A market of -1 clears the selection. CB_SETCURSEL sends no CBN_SELCHANGE, so OnMarketChange can
// call this without being started again.
void CReportReprintDialog::SelectMarketName(int market) {
    SendDlgItemMessage(kMarketSelector, CB_SETCURSEL, static_cast<WPARAM>(market), 0);
}

void CReportReprintDialog::FillReportList() {
    CRRQData* files = RequestFiles();
    if (!files) return;
    files->Load();
    // When the first load leaves m_Loaded at 0 the load is tried once more, and the flag is set
    // here only if that call returns 1. The rows are filled either way.
    if (!files->m_Loaded && files->Load() == 1) files->m_Loaded = 1;
    for (int row = 0; row < kRows; ++row) {
        RRQ_ENTRY_TEXTS texts;
        files->GetEntry(texts, kReprintRows[row].entry);
        m_ReportList.InsertItem(row, texts.title);
        m_ReportList.SetItemText(row, kColumnCopies, texts.copies);
        m_ReportList.SetItemText(row, kColumnDate, texts.date);
        m_ReportList.SetItemText(row, kColumnTime, texts.time);
    }
}

void CReportReprintDialog::ShowRow(int row) {
    // Stored before the title is checked, since Change and Reprint work from m_SelectedRow and not
    // from the list's own selection.
    m_SelectedRow = static_cast<int16_t>(row);
    const std::string title = RowTitle(row);
    if (title.empty()) {
        SetStatus(kNothingSelected);
        EnableCopyControls(false);
        return;
    }
    SetStatus(title + kSelected);
    const std::string copies = m_ReportList.GetItemText(row, kColumnCopies);
    SetDlgItemText(kCopiesEdit, copies.c_str());
    EnableCopyControls(true);
}

void CReportReprintDialog::OnReportListClick(NMHDR*, LRESULT* result) {
    const int row = m_ReportList.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) ShowRow(row);
    if (result) *result = 0;
}

// LVN_KEYDOWN comes before the list moves its selection, so the new row is worked out here from
// the old one. It stops at both ends: with two rows Down goes from 0 to 1 and then stays at 1, and
// Up stays at 0.
void CReportReprintDialog::OnReportListKeyDown(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    if (!header || ::GetFocus() != m_ReportList.GetSafeHwnd()) return;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
    if (key != VK_UP && key != VK_DOWN) return;
    int row = m_ReportList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) row = m_SelectedRow;
    const int last = m_ReportList.GetItemCount() - 1;
    if (last < 0) return;
    row = key == VK_UP ? (row > 0 ? row - 1 : 0) : (row < last ? row + 1 : last);
    m_SelectedRow = static_cast<int16_t>(row);
    if (!RowTitle(row).empty()) ShowRow(row);
}

void CReportReprintDialog::OnReportListSetFocus(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
}

void CReportReprintDialog::OnChangeCopies() {
    SetStatus(" ");
    // One digit and nothing else: the text is read here, so no framework box
    // answers a letter or an empty edit.
    std::string text;
    GetDlgItemText(kCopiesEdit, text);
    // Refused before the row or the request file is touched: an empty edit fails on its size, a
    // letter on the range.
    if (text.size() != 1 || text[0] < '0' || text[0] > '0' + kMaxCopies) {
        SetStatus(kCopiesRange);
        m_ReportList.SetFocus();
        return;
    }
    m_Copies = text[0] - '0';
    m_ReportList.SetItemText(m_SelectedRow, kColumnCopies, text.c_str());
    // Reprint stays enabled, so the new number can be printed at once, while another change needs
    // the row picked again.
    for (HWND w : {m_CopiesEdit, m_ChangeButton, m_CopiesSpin})
        if (w) ::EnableWindow(w, FALSE);
    if (CRRQData* files = RequestFiles()) {
        // The digit goes in as a character, '5' and not 5.
        files->SetCopies(EntryOfRow(m_SelectedRow), text[0]);
        m_CopiesChanged = true;
    }
    m_ReportList.SetFocus();
}

// The selected-for-printing text goes up first and gives way to the not-found text when the file
// is missing. path comes back empty without a valid market and row, but holds the name tried when
// the file does not exist.
int CReportReprintDialog::FindSelectedReportFile(std::string& path) {
    const std::string title = RowTitle(m_SelectedRow);
    SetStatus(title + kSelectedForPrinting);
    path.clear();
    if (m_Market < 0 || m_SelectedRow < 0 || m_SelectedRow >= kRows) return 0;
    // Nothing is put between folder and name, so ReportFolderOf has to supply the trailing
    // backslash.
    path = ReportFolderOf(m_Market) + "TRPT" + "0000" + "." + kReprintRows[m_SelectedRow].fileKind;
    if (!platform::FileExists(path)) {
        SetStatus(kNotFound);
        return 0;
    }
    return 1;
}

// ExpandCopyFile takes the source first, this method the destination.
bool CReportReprintDialog::CopyReportFile(const std::string& destination, const std::string& source) {
    return platform::ExpandCopyFile(source, destination);
}

bool CReportReprintDialog::SpoolReports(const std::string& reportPath, int copies) {
    const std::string title = RowTitle(m_SelectedRow);
    const std::string spool = reportfiles::FolderOf(reportPath) + "\\" + kSpoolName;
    std::vector<std::string> lines;
    std::string reason;
    // The copy is what prints: the report file may be replaced while it does.
    bool read = CopyReportFile(spool, reportPath);
    // Read at once, before the DeleteFile below can replace the error with its own.
    if (!read) reason = platform::FileErrorText(platform::LastFileError());
    if (read) read = ReadReprintLines(spool, lines, reason);
    // The lines are in memory by now, so the spool file is no longer needed. It is deleted after a
    // failure too, when a partial copy may be there.
    platform::DeleteFile(spool);
    if (!read) {
        SetStatus(title + kNotRead + reason);
        return false;
    }
    if (lines.empty()) return false;
    CPrintView* view = GetReportHost().GetPrintView();
    // The view's m_lines is replaced below, which must not happen under a print that is still
    // running.
    if (!view || view->IsPrinting()) {
        SetStatus(title + kBusy);
        return false;
    }
    GetReportHost().SetPrinterLandscape();
    // The print dialog starts from the row's copies; other windows' prints keep theirs.
    const platform::print::ApplicationPrinter before = platform::print::GetApplicationPrinter();
    platform::print::ApplicationPrinter printer = before;
    printer.mode.dmFields |= DM_COPIES;
    printer.mode.dmCopies = static_cast<short>(copies);
    platform::print::SetApplicationPrinter(printer);
    // Title, footer and heading come first; a shorter file prints its lines as they are.
    view->SetUseHeadings(lines.size() > 3 ? 1 : 0);
    // The heading test above needs the size before this move empties the vector: four lines turn
    // headings on, three do not.
    view->m_lines = std::move(lines);
    // SendMessage returns only after the command is handled, so the copies are not put back before
    // the print has used them.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    // The settings are read again instead of restoring the old ones whole, so other choices made
    // during the print are kept. Only the copies go back: the DM_COPIES bit is cleared and then
    // taken from before, so it ends set only if it was set at the start.
    platform::print::ApplicationPrinter after = platform::print::GetApplicationPrinter();
    after.mode.dmCopies = before.mode.dmCopies;
    after.mode.dmFields = (after.mode.dmFields & ~DM_COPIES) | (before.mode.dmFields & DM_COPIES);
    platform::print::SetApplicationPrinter(after);
    return true;
}

// Takes the copies from the list column and not from the edit, so a number typed but not applied
// with Change is not used. Afterwards the controls are off until a row is picked again.
void CReportReprintDialog::OnReprint() {
    if (m_ReprintButton) ::EnableWindow(m_ReprintButton, FALSE);
    const std::string copiesText = m_ReportList.GetItemText(m_SelectedRow, kColumnCopies);
    // Empty text, a second character or a non-digit counts as 0 and ends in the no-copies message.
    const int copies = copiesText.size() == 1 && copiesText[0] >= '0' && copiesText[0] <= '9' ? copiesText[0] - '0' : 0;
    if (copies > 0) {
        std::string path;
        if (FindSelectedReportFile(path) && SpoolReports(path, copies))
            SetStatus(RowTitle(m_SelectedRow) + kSpooled);
    } else {
        SetStatus(kNoCopies);
    }
    EnableCopyControls(false);
    m_ReportList.SetFocus();
}

// The file is rewritten even when no copies changed. Without a market there is nothing to save,
// which counts as success.
bool CReportReprintDialog::SaveCopies() {
    CRRQData* files = RequestFiles();
    if (!files) return true;
    // errno keeps an old value until something sets it, so it is cleared to keep an earlier error
    // from being given as the reason.
    errno = 0;
    if (files->RewriteRequestFile()) {
        m_CopiesChanged = false;
        return true;
    }
    // Nothing changed is nothing lost: the user hears only of copies not kept.
    if (!m_CopiesChanged) return true;
    const std::string text = kNotSaved + ErrorReason(errno);
    SetStatus(text);
    return false;
}

void CReportReprintDialog::OnMarketChange() {
    const int chosen = static_cast<int>(SendDlgItemMessage(kMarketSelector, CB_GETCURSEL, 0, 0));
    // The selector index equals the market number, because OnInitDialog adds the names in that
    // order.
    const int market = chosen == 0 ? 0 : 1;
    if (GetReportHost().IsMarketLoggedOn(market)) {
        // Has to run before m_Market changes: RequestFiles picks the file by m_Market and would
        // otherwise give the new market's.
        SaveCopies();
        m_Market = static_cast<int16_t>(market);
        m_ReportList.DeleteAllItems();
        EnableCopyControls(false);
        FillReportList();
        m_ReportList.SetFocus();
        return;
    }
    // The choice is refused, and the selector goes back to the market whose rows are still listed.
    SelectMarketName(m_Market);
    SetStatus(kNotLoggedIn);
    EnableCopyControls(false);
    m_ReportList.SetFocus();
}

void CReportReprintDialog::OnExit() {
    // The status line goes away with the dialog, so its text is repeated in a box before
    // EndDialog.
    if (!SaveCopies()) AfxMessageBox(StatusText(), MB_OK | MB_ICONEXCLAMATION);
    EndDialog(0);
}

// Differs from OnExit only in the modal result, IDCANCEL instead of 0.
void CReportReprintDialog::OnClose() {
    if (!SaveCopies()) AfxMessageBox(StatusText(), MB_OK | MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
}

void InstallReportReprint() {
    shell::Hooks& hooks = shell::GetHooks();
    // The capture takes the earlier hook before the assignment replaces it. Without an earlier
    // hook, other commands are dropped here.
    hooks.showCommandDialog = [other = hooks.showCommandDialog](CWnd* frame, unsigned command) {
        if (command == ID_REPORT_REPRINT) {
            CReportReprintDialog dialog(nullptr);
            dialog.DoModal();
        } else if (other) {
            other(frame, command);
        }
    };
}
