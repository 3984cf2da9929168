/*
 * Walks the session's registered market watch handler entries to the first one with a window and
 * sends it the reload message, waiting for its return.
 */
#include "options/DecoderRates.h"

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"

namespace options {

void ReloadDecoderRates() {
    CAppSession* s = GetAppSession();
    if (!s) return;
    for (const TASK_INFO& entry : s->GetRegisteredEntries(kKindMktWatchThrdHndlr)) {
        // An entry without a window is passed over, so a later one can still be told.
        if (!entry.window) continue;
        ::SendMessage(entry.window->GetSafeHwnd(), WM_MW_RELOAD_RATES, 0, 0);
        return;
    }
}

}  // namespace options
