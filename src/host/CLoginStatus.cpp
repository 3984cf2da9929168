/*
 * Keeps one progress dialog in the session's object table and drives it through Report and
 * Advance. Report creates it when first asked to show it, while Advance just moves one that is
 * already visible. Both check that they run on the frame's thread and look the dialog up again on
 * each call, so no pointer is kept that could outlive the window.
 */
#include "host/CLoginStatus.h"

#include "app/CAppSession.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/Framework.h"

namespace {

// The frame's dialog: it goes with its window (the frame's end, or the
// object table emptied at log-off), and its slot forgets it first.
class CKeptLoginStatus : public CLoginStatus {
public:
    using CLoginStatus::CLoginStatus;

protected:
    // The slot is emptied only if it still holds this object, so another dialog stored there is
    // not forgotten. It must happen before the delete, as the table would otherwise keep a
    // dangling pointer.
    void PostNcDestroy() override {
        if (CAppSession* s = GetAppSession(); s && s->GetObjectEntry(kObjectSlot).object == this)
            s->ClearObjectEntry(kObjectSlot);
        delete this;
    }
};

// The frame, when the caller runs on its thread (only that thread touches
// the dialog).
CWnd* FrameOnThisThread(CAppSession* s) {
    CWnd* frame = s ? s->GetMainFrame() : nullptr;
    if (!frame || !::IsWindow(frame->GetSafeHwnd())) return nullptr;
    return ::GetWindowThreadProcessId(frame->GetSafeHwnd(), nullptr) == ::GetCurrentThreadId() ? frame : nullptr;
}

// A table entry counts only while its window exists; otherwise the caller gets null and Report
// makes a new dialog.
CWnd* KeptDialog(CAppSession& s) {
    CWnd* dialog = s.GetObjectEntry(CLoginStatus::kObjectSlot).window;
    return CAppSession::IsValidWindow(dialog) && ::IsWindow(dialog->GetSafeHwnd()) ? dialog : nullptr;
}

void ShowAndPaint(CWnd& dialog) {
    dialog.ShowWindow(SW_SHOWNA);
    dialog.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace

void CLoginStatus::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    // Without WS_VISIBLE the new dialog stays hidden until Report has filled in its text and
    // position.
    t.style = WS_POPUP | WS_BORDER | DS_SETFONT | DS_CENTER;
    t.cx = 200;
    t.cy = 44;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.items = {
        {kText, "Static", "", WS_VISIBLE | SS_LEFT, 0, 8, 6, 184, 10},
        {kProgress, "msctls_progress32", "", WS_VISIBLE | WS_BORDER, 0, 8, 22, 184, 12},
    };
    platform::fw::RegisterDialogTemplate(t);
}

void CLoginStatus::Report(const char* text, int progress, int show) {
    CAppSession* s = GetAppSession();
    CWnd* frame = FrameOnThisThread(s);
    if (!frame) return;
    CWnd* dialog = KeptDialog(*s);
    if (!dialog) {
        // A request to hide a dialog that does not exist creates none.
        if (!show) return;
        auto* made = new CKeptLoginStatus(frame);
        // A window that cannot be made deletes its object (PostNcDestroy).
        if (!made->Create(IDD, frame)) return;
        // Stored only once the window exists. Object and window are the same pointer, and
        // PostNcDestroy compares the first.
        s->SetObjectEntry(kObjectSlot, OBJECT_TABLE_ENTRY{made, made, ::GetCurrentThreadId()});
        made->SendDlgItemMessage(kProgress, PBM_SETRANGE32, 0, kProgressRange);
        dialog = made;
    }
    dialog->SetDlgItemText(kText, text ? text : "");
    dialog->SendDlgItemMessage(kProgress, PBM_SETPOS, static_cast<WPARAM>(progress), 0);
    if (!show) {
        dialog->ShowWindow(SW_HIDE);
        return;
    }
    ShowAndPaint(*dialog);
}

void CLoginStatus::Advance(const char* text, int step, int show) {
    CAppSession* s = GetAppSession();
    if (!FrameOnThisThread(s)) return;
    CWnd* dialog = KeptDialog(*s);
    // A hidden dialog takes no steps, so its bar stays where the last Report put it.
    if (!dialog || !dialog->IsWindowVisible()) return;
    dialog->SendDlgItemMessage(kProgress, PBM_DELTAPOS, static_cast<WPARAM>(step), 0);
    dialog->SetDlgItemText(kText, text ? text : "");
    if (show) ShowAndPaint(*dialog);
    else dialog->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}
