// The print dialogs are modeless, one a session, each kept in its slot of the
// session's object table while it is open.
#pragma once

#include "app/CAppSession.h"

namespace printdialog {

// The session's open dialog of that class, or null.
template <typename Dialog>
Dialog* Open() {
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<Dialog*>(s->GetObjectEntry(Dialog::kObjectSlot).window) : nullptr;
}

// Shows the session's dialog of that class, created and entered in its slot
// the first time.
template <typename Dialog>
void Show(CWnd* parent) {
    CAppSession* s = GetAppSession();
    if (!s) return;
    Dialog* dialog = Open<Dialog>();
    if (!dialog) {
        dialog = new Dialog(parent);
        if (!dialog->Create(Dialog::IDD, parent)) {
            delete dialog;
            return;
        }
        s->SetObjectEntry(Dialog::kObjectSlot, {dialog, dialog, ::GetCurrentThreadId()});
    }
    dialog->ShowWindow(SW_SHOWNORMAL);
}

// The dialog's end: frees its slot if it still holds it.
template <typename Dialog>
void Forget(const Dialog* dialog) {
    if (CAppSession* s = GetAppSession(); s && s->GetObjectEntry(Dialog::kObjectSlot).window == dialog)
        s->ClearObjectEntry(Dialog::kObjectSlot);
}

}  // namespace printdialog
