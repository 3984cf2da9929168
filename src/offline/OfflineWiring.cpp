#include "offline/OfflineWiring.h"

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/OrderFlags.h"
#include "common/WindowMessages.h"
#include "offline/COfflnOrd.h"
#include "runtime/CKorvThread.h"
#include "runtime/SessionLink.h"
#include "runtime/ThreadObjectFactory.h"

namespace {

constexpr int kReqOfflineOrders = 8;     // the thread window's request, and the sheet's object slot
constexpr int kInteractiveThread = 2;    // the interactive connection's thread

}  // namespace

// The offline order helper takes the installed order-entry link and the
// program's file writer unless given others. The sheet is made on the
// interactive connection's thread, opened from the menu.
void InstallOffline() {
    ThreadObjectFactory::SetModelessCreator(kReqOfflineOrders, [](CWnd* parent) {
        auto* sheet = new COfflnOrd;
        if (!sheet->Create(parent, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0)) {
            delete sheet;
            return MODELESS_OBJECT{};
        }
        return MODELESS_OBJECT{sheet, sheet, &sheet->ListPage()};
    });
    shell::Hooks& hooks = shell::GetHooks();
    hooks.showToolWindow = [other = hooks.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command != ID_OFFLINE_ORDER_ENTRY) {
            if (other) other(frame, command, slot);
            return;
        }
        CSessionLink* link = GetSessionLink();
        if (!link) return;
        if (!link->GetObjectEntry(kReqOfflineOrders).window)
            if (HWND thread = CKorvThread::GetThreadWindow(kInteractiveThread))
                ::SendMessage(thread, WM_THREAD_CREATE_HANDLER, kReqOfflineOrders, 0);
        if (CWnd* sheet = link->GetObjectEntry(kReqOfflineOrders).window) ::ShowWindow(sheet->GetSafeHwnd(), SW_SHOWNORMAL);
    };
    hooks.isOfflineEntryRunning = [] { return g_OfflineSending.load(); };
}
