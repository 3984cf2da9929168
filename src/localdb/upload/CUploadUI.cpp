/*
 * Shows how far an upload has come in a small dialog: for each file a check box and a text line,
 * below them a bar and a status line. The public setters turn into messages to child controls, so
 * the controls hold what is shown and the class has no fields. A new text makes its static control
 * repaint, which reaches OnDrawItem and ends in DrawLeaderLine. RegisterTemplate has to run before
 * the dialog is created, and the window has to exist before a setter can show anything.
 * OnShowWindow prepares the controls for the next run.
 */
#include "localdb/upload/CUploadUI.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/controls/ControlDefs.h"
#include "platform/framework/Framework.h"
#include "platform/gfx/GdiCalls.h"

BEGIN_MESSAGE_MAP(CUploadUI, CDialog)
    ON_WM_SHOWWINDOW()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {

// A file's line reads "name....result": in a proportional font the dots of
// the rows end at different places, so each row draws its name at the left,
// its result at the right edge and as many dots as fill the gap.
void DrawLeaderLine(CDC& dc, const CRect& r, std::string_view text) {
    // Three dots mark a leader, so the single dot in "Participant.txt" doesn't count and that text
    // is drawn as it is.
    const size_t dots = text.find("...");
    if (dots == std::string_view::npos) {
        dc.TextOut(r.left, r.top, text);
        return;
    }
    const std::string_view name = text.substr(0, dots);
    // Skips the whole run of dots. A text that ends in dots has an empty result, and its dots then
    // run to the right edge.
    const size_t resultAt = text.find_first_not_of('.', dots);
    const std::string_view result = resultAt == std::string_view::npos ? std::string_view{} : text.substr(resultAt);
    const int nameEnd = r.left + dc.GetTextExtent(name).cx;
    const int resultStart = r.right - dc.GetTextExtent(result).cx;
    // At least 1, because the gap is divided by it.
    const int dotWidth = std::max<int>(1, dc.GetTextExtent(".").cx);
    // Whole dots only: a gap of 100 pixels and dots of 3 give 33 dots with 1 pixel over. A
    // negative gap, where name and result overlap, falls under the test below.
    const int count = (resultStart - nameEnd) / dotWidth;
    if (count < 1) {  // too long for the row: as it stands, cut at the edge
        dc.TextOut(r.left, r.top, text);
        return;
    }
    dc.TextOut(r.left, r.top, name);
    // Laid back from the result, so the dots end at the result in each row and the pixel left over
    // shows beside the name.
    dc.TextOut(resultStart - count * dotWidth, r.top, std::string(size_t(count), '.'));
    dc.TextOut(resultStart, r.top, result);
}

}  // namespace

CUploadUI::CUploadUI(CWnd* parent) : CDialog(IDD, parent) {}

void CUploadUI::RegisterTemplate() {
    using platform::fw::DialogItem;
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "Upload Process";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 227;
    t.cy = 169;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    // Disabled, so the user can't tick a box; CheckDlgButton in Mark still can.
    const DWORD check = BS_AUTOCHECKBOX | WS_DISABLED;
    // Owner-drawn statics keep their text but leave the painting to OnDrawItem, which reads the
    // text back.
    const DWORD line = SS_OWNERDRAW;
    t.items = {
        {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, 0, 88, 146, 50, 14},
        {IDC_PARTICIPANT_CHECK, "Button", "CD Participant", WS_VISIBLE | check, 0, 10, 12, 80, 12},
        {IDC_PARTICIPANT_TEXT, "Static", "Participant.txt", WS_VISIBLE | line, 0, 95, 14, 122, 10},
        {IDC_CONTRACT_CHECK, "Button", "CD Contract", WS_VISIBLE | check, 0, 10, 32, 80, 12},
        {IDC_CONTRACT_TEXT, "Static", "Contract.txt", WS_VISIBLE | line, 0, 95, 34, 122, 10},
        {IDC_SPREAD_CHECK, "Button", "CD Spread Contract", WS_VISIBLE | check, 0, 10, 52, 80, 12},
        {IDC_SPREAD_TEXT, "Static", "Spread Contracts", WS_VISIBLE | line, 0, 95, 54, 122, 10},
        // The combination row is kept but never shown.
        {IDC_COMB_CHECK, "Button", "", check, 0, 10, 72, 80, 12},
        {IDC_COMB_TEXT, "Static", "Combination Contracts", line, 0, 95, 74, 122, 10},
        {IDC_PROGRESS, PROGRESS_CLASS, "", WS_VISIBLE | WS_BORDER, 0, 10, 98, 207, 12},
        {IDC_STATUS, "Static", "", WS_VISIBLE | SS_CENTER, 0, 10, 120, 207, 12},
    };
    platform::fw::RegisterDialogTemplate(t);
}

void CUploadUI::OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    if (!show) return;  // closing keeps what the upload showed
    SetDlgItemText(IDC_PARTICIPANT_TEXT, "Participant");
    SetDlgItemText(IDC_CONTRACT_TEXT, "Contract");
    SetProgress(0);
    // The combination box is hidden but cleared too, since MarkCrossCurrUploaded ticks it like the
    // others.
    for (UINT id : {IDC_PARTICIPANT_CHECK, IDC_CONTRACT_CHECK, IDC_SPREAD_CHECK, IDC_COMB_CHECK})
        CheckDlgButton(int(id), BST_UNCHECKED);
}

void CUploadUI::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    // A null item and other kinds of owner-drawn control are left to the base class.
    if (item == nullptr || item->CtlType != ODT_STATIC) return CDialog::OnDrawItem(id, item);
    CWnd* control = GetDlgItem(id);
    if (control == nullptr) return;
    std::string text;
    control->GetWindowText(text);
    CDC* dc = CDC::FromHandle(item->hDC);
    // DrawLeaderLine measures with the font in the DC, so the control's own font has to be
    // selected first. The old one goes back afterwards, as the DC is only lent for this message.
    HGDIOBJ old = ::SelectObject(item->hDC, reinterpret_cast<HFONT>(control->SendMessage(WM_GETFONT)));
    dc->SetBkMode(TRANSPARENT);
    DrawLeaderLine(*dc, CRect(item->rcItem), text);
    ::SelectObject(item->hDC, old);
}

void CUploadUI::SetStatusText(const char* text) { SetDlgItemText(IDC_STATUS, text); }

// A state that is neither of the two constants leaves the line as it was.
void CUploadUI::SetState(UINT id, int state, const char* found, const char* notFound) {
    if (state == FILE_FOUND) SetDlgItemText(int(id), found);
    else if (state == FILE_NOT_FOUND) SetDlgItemText(int(id), notFound);
}

// The number of dots in these captions doesn't affect the layout as long as there are at least
// three: DrawLeaderLine works out its own.
void CUploadUI::SetParticipantFileState(int state) {
    SetState(IDC_PARTICIPANT_TEXT, state, "Participant............File Found", "Participant.........File Not Found");
}
void CUploadUI::SetContractFileState(int state) {
    SetState(IDC_CONTRACT_TEXT, state, "Contract................File Found", "Contract..............File Not Found");
}
void CUploadUI::SetSpdContractFileState(int state) {
    SetState(IDC_SPREAD_TEXT, state, "Spread Contract............File Found", "Spread Contract.........File Not Found");
}
void CUploadUI::SetCombContractFileState(int state) {
    SetState(IDC_COMB_TEXT, state, "Currency Combination Contract.......File Found",
             "Currency Combination Contract......File Not Found");
}

// The caption replaces the "File Found" text on the same line, so a row shows just its latest
// stage.
void CUploadUI::Mark(UINT check, UINT text, const char* caption) {
    CheckDlgButton(int(check), BST_CHECKED);
    SetDlgItemText(int(text), caption);
}

void CUploadUI::MarkParticipantUploaded() {
    Mark(IDC_PARTICIPANT_CHECK, IDC_PARTICIPANT_TEXT, "Participant File.............Uploaded");
}
void CUploadUI::MarkContractUploaded() {
    Mark(IDC_CONTRACT_CHECK, IDC_CONTRACT_TEXT, "Contract File...................Uploaded");
}
void CUploadUI::MarkSpdContractUploaded() {
    Mark(IDC_SPREAD_CHECK, IDC_SPREAD_TEXT, "Spread Contract...................Uploaded");
}
void CUploadUI::MarkCrossCurrUploaded() {
    Mark(IDC_COMB_CHECK, IDC_COMB_TEXT, "Cross Currency Contract...............Uploaded");
}

// With a step of 1, each StepProgress moves the bar by one unit of this range. PBM_SETRANGE32
// takes 32-bit limits, where PBM_SETRANGE holds 16 bits each.
void CUploadUI::SetProgressRange(int low, int high) {
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETSTEP, 1, 0);
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETRANGE32, WPARAM(low), LPARAM(high));
}
void CUploadUI::StepProgress() { SendDlgItemMessage(IDC_PROGRESS, PBM_STEPIT, 0, 0); }
void CUploadUI::SetProgress(int position) { SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, WPARAM(position), 0); }

// The template creates OK disabled; this call makes it available to the user.
void CUploadUI::EnableOk() {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
}

// Closes the dialog from code along the path a click on OK takes.
void CUploadUI::CloseAsOk() { OnOK(); }
