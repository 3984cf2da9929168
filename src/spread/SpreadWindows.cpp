#include "spread/SpreadWindows.h"

#include "app/CAppFactory.h"
#include "app/CAppSession.h"

namespace spread {

CWnd* TakeSpreadWindow(int kind) {
    CAppSession* s = GetAppSession();
    if (!s) return nullptr;
    if (s->g_WindowList.Count(kind) == 0) {
        // The new window stays hidden until the task has handed it its data.
        if (CMDIChildWnd* frame = CAppFactory().Create(kind, true)) {
            frame->ShowWindow(SW_HIDE);
            s->g_WindowList.SetShown(kind, s->g_WindowList.Count(kind) - 1, 0);
        }
    }
    if (CWnd* free = s->TakeFreeWindow(kind, CWindowRegistry::Capacity(kind))) return free;
    return s->GetRegisteredWindow(kind, 0);
}

}  // namespace spread
