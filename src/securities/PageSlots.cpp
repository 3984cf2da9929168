/*
 * Sets and clears the session's object-table entries by reading an entry, testing or changing its
 * fields and writing the result back.
 */
#include "securities/PageSlots.h"

#include "app/CAppSession.h"
#include "platform/window/Window.h"
#include "platform/window/WindowConstants.h"

namespace securities {

void SetPageSlot(int slot, CWnd* page, bool objectField, bool windowField) {
    CAppSession* s = GetAppSession();
    if (!s) return;
    // Starting from the stored entry keeps the field whose flag is false.
    OBJECT_TABLE_ENTRY entry = s->GetObjectEntry(slot);
    if (objectField) entry.object = page;
    if (windowField) entry.window = page;
    entry.thread_id = ::GetCurrentThreadId();
    s->SetObjectEntry(slot, entry);
}

void ClearPageSlot(int slot, const CWnd* page) {
    CAppSession* s = GetAppSession();
    if (!s || !page) return;
    const OBJECT_TABLE_ENTRY entry = s->GetObjectEntry(slot);
    // A slot since taken over by another page is left alone.
    if (entry.object == page || entry.window == page) s->ClearObjectEntry(slot);
}

}  // namespace securities
