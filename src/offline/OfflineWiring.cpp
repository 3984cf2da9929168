#include "offline/OfflineWiring.h"

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/OrderFlags.h"
#include "common/WindowMessages.h"
#include "common/WindowKinds.h"
#include "offline/CCloseOut.h"
#include "offline/CCloseoutOfflnOrd.h"
#include "offline/COfflnOrd.h"
#include "runtime/CKorvThread.h"
#include "runtime/SessionLink.h"
#include "runtime/ThreadObjectFactory.h"

namespace {

constexpr int kReqOfflineOrders = 8;     // the thread window's request, and the sheet's object slot
constexpr int kReqCloseoutOffline = 35;  // the same for the close-out offline sheet
constexpr int kSlotCloseOut = 30;        // the close-out order dialog, on the main thread
constexpr int kInteractiveThread = 2;    // the interactive connection's thread

// Asks the interactive connection's thread for the sheet of the request when
// there is none, and shows it.
void ShowSheet(CSessionLink* link, int request) {
    if (!link->GetObjectEntry(request).window)
        if (HWND thread = CKorvThread::GetThreadWindow(kInteractiveThread))
            ::SendMessage(thread, WM_THREAD_CREATE_HANDLER, static_cast<WPARAM>(request), 0);
    if (CWnd* sheet = link->GetObjectEntry(request).window) ::ShowWindow(sheet->GetSafeHwnd(), SW_SHOWNORMAL);
}

// The close-out offline command: an offline sheet sending keeps everything
// as it is; an idle one is closed first.
void OpenCloseoutSheet() {
    CSessionLink* link = GetSessionLink();
    if (!link) return;
    if (CWnd* offline = link->GetObjectEntry(kReqOfflineOrders).window) {
        if (g_OfflineSending.load() != 0) return;
        ::SendMessage(offline->GetSafeHwnd(), WM_CLOSE, 0, 0);
    }
    ShowSheet(link, kReqCloseoutOffline);
}

// The close-out order command: both offline sheets are closed first, unless
// one of them sends, and then nothing happens at all.
void OpenCloseOut() {
    CSessionLink* link = GetSessionLink();
    if (!link) return;
    const CWnd* offline = link->GetObjectEntry(kReqOfflineOrders).window;
    const CWnd* closeout = link->GetObjectEntry(kReqCloseoutOffline).window;
    if ((offline && g_OfflineSending.load() != 0) || (closeout && g_CloseoutSending.load() != 0)) return;
    for (int request : {kReqOfflineOrders, kReqCloseoutOffline})
        if (CWnd* sheet = link->GetObjectEntry(request).window) ::SendMessage(sheet->GetSafeHwnd(), WM_CLOSE, 0, 0);
    CWnd* dialog = link->GetObjectEntry(kSlotCloseOut).window;
    if (!dialog) {
        auto* made = new CCloseOut;
        if (!made->Open()) return;  // a dialog that failed to open is gone already
        const DWORD thread = ::GetCurrentThreadId();
        link->SetObjectEntry(kSlotCloseOut, {made, made, thread});
        link->SetRegistryEntry(kKindCloseOut, 0, made, thread);
        dialog = made;
    }
    ::ShowWindow(dialog->GetSafeHwnd(), SW_SHOWNORMAL);
}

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
    ThreadObjectFactory::SetModelessCreator(kReqCloseoutOffline, [](CWnd* parent) {
        auto* sheet = new CCloseoutOfflnOrd;
        if (!sheet->Create(parent, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0)) {
            delete sheet;
            return MODELESS_OBJECT{};
        }
        return MODELESS_OBJECT{sheet, sheet, &sheet->ListPage()};
    });
    shell::Hooks& hooks = shell::GetHooks();
    hooks.showToolWindow = [other = hooks.showToolWindow](CWnd* frame, unsigned command, int slot) {
        if (command == ID_CLOSEOUT_OFFLINE_ORDER_ENTRY) return OpenCloseoutSheet();
        if (command == ID_CLOSEOUT_ORDER_ENTRY) return OpenCloseOut();
        if (command != ID_OFFLINE_ORDER_ENTRY) {
            if (other) other(frame, command, slot);
            return;
        }
        if (CSessionLink* link = GetSessionLink()) ShowSheet(link, kReqOfflineOrders);
    };
    hooks.isOfflineEntryRunning = [] { return g_OfflineSending.load(); };
}
