// What the session answers about the main frame: its toolbar height, the part
// of its client area the standard windows may use, and the way back to the
// logon view for the other market.
#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "common/WindowKinds.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Mdi.h"
#include "runtime/CUtility.h"

namespace {

constexpr UINT kLogonAccelerators = 143;

CControlBar* ToolBarOf(CWnd* frame) {
    auto* f = dynamic_cast<CFrameWnd*>(frame);
    if (!f || !::IsWindow(f->GetSafeHwnd())) return nullptr;
    CControlBar* bar = f->GetControlBar(ID_VIEW_TOOLBAR);
    return bar && ::IsWindow(bar->GetSafeHwnd()) ? bar : nullptr;
}

// The height of the frame of a registered view; 0 when there is none, or
// when `visibleOnly` and the frame is hidden.
int FrameHeight(CWnd* view, bool visibleOnly) {
    if (!view || !::IsWindow(view->GetSafeHwnd())) return 0;
    HWND frame = ::GetParent(view->GetSafeHwnd());
    if (!frame || (visibleOnly && !::IsWindowVisible(frame))) return 0;
    RECT r{};
    ::GetWindowRect(frame, &r);
    return r.bottom - r.top;
}

}  // namespace

int CAppSession::IsCDAdminLoggedOn() const {
    const CMarketSession& cd = GetMarketSession(1);
    return cd.m_LoggedOn.load() != 0 && cd.m_UserType == 6 ? 1 : 0;
}

int CAppSession::GetBarHeight() const {
    CControlBar* bar = ToolBarOf(GetMainFrame());
    if (!bar) return 0;
    RECT r{};
    ::GetWindowRect(bar->GetSafeHwnd(), &r);
    return r.bottom - r.top - 2;
}

int CAppSession::GetFreeClientRect(RECT& out) const {
    CWnd* frame = GetMainFrame();
    if (!frame || !::IsWindow(frame->GetSafeHwnd())) return 0;
    RECT r{};
    ::GetClientRect(frame->GetSafeHwnd(), &r);
    if (r.right <= r.left || r.bottom <= r.top) return 0;
    r.top += FrameHeight(GetRegisteredWindow(kKindCMTicker, 0), true);
    r.top += FrameHeight(GetRegisteredWindow(kKindFOTicker, 0), true);
    CControlBar* bar = ToolBarOf(frame);
    if (bar && bar->IsVisible() && !bar->IsFloating()) r.bottom -= GetBarHeight();
    r.bottom -= FrameHeight(GetRegisteredWindow(kKindMessageWindow, 0), false);
    out = r;
    return 1;
}

void CAppSession::ShowLogonForOtherMarket() {
    CWnd* logon = GetRegisteredWindow(kKindLogon, 0);
    if (m_MessageDownloadInProgress || !logon || !::IsWindow(logon->GetSafeHwnd()) || IsWindowShown(logon) ||
        GetLoggedOnMarketCount() == 2)
        return;
    CWnd* frame = GetMainFrame();
    const HWND main = frame ? frame->GetSafeHwnd() : nullptr;
    if (m_MenuShown && main) {
        // The flag stays set: the menu comes back when the logon view is left.
        ::SetMenu(main, nullptr);
        ::DrawMenuBar(main);
    }
    logon->EnableWindow(TRUE);
    m_LogonViewOpened = 1;
    CUtility::ShowLogonView();
    // A logon view is hidden with its frame (logon completion hides the
    // frame), so the frame comes back with it.
    if (HWND logonFrame = ::GetParent(logon->GetSafeHwnd()); logonFrame && logonFrame != main)
        ::ShowWindow(logonFrame, SW_SHOW);
    if (CKORVEXApp* app = GetKorvexApp()) app->RestoreFullMessageWindow();
    LoadMainFrameAccelerators(kLogonAccelerators);
    CControlBar* bar = ToolBarOf(frame);
    if (main && ::IsWindow(main) && bar && bar->IsVisible()) {
        m_ToolbarWasVisible = 1;
        ::PostMessage(main, WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    } else {
        m_ToolbarWasVisible = 0;
    }
}
