#include <algorithm>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/framework/CWnd.h"

// Operations of the session on the windows of its registry and tables.

bool CAppSession::IsValidWindow(const CWnd* window) { return window && ::IsWindow(window->GetSafeHwnd()); }

bool CAppSession::IsWindowShown(const CWnd* window) {
    return IsValidWindow(window) && ::IsWindowVisible(window->GetSafeHwnd());
}

HWND CAppSession::GetRegisteredWindowHandle(int kind, int index) const { return g_WindowList.GetHandle(kind, index); }

HWND CAppSession::GetConnectionWindowHandle(int entry) const {
    CWnd* w = g_ConnectionWindows.GetWindow(entry);
    return w ? w->GetSafeHwnd() : nullptr;
}

CInteractiveLinkInfo* CAppSession::GetInteractiveLinkInfo(HWND window) const {
    if (!::IsWindow(window)) return nullptr;
    // Only the windows of the connection table are connection windows.
    CWnd* w = g_ConnectionWindows.FindWindow(window);
    return w ? dynamic_cast<CInteractiveLinkInfo*>(w) : nullptr;
}

BOOL CAppSession::PostToRegisteredWindow(int kind, int index, UINT message, WPARAM wParam, LPARAM lParam) {
    if (kind < 0 || kind >= kWindowKindCount || index < 0 || index >= CWindowRegistry::Capacity(kind)) return 0;
    // By the handle: the poster may be another thread than the window's.
    const HWND w = g_WindowList.GetHandle(kind, index);
    if (!w || !::IsWindow(w)) return 0;
    return ::PostMessage(w, message, wParam, lParam);
}

CWnd* CAppSession::GetMarketWatch() const { return g_WindowList.GetWindow(kKindMarketWatch, 0); }

bool CAppSession::IsMarketWatchUsable() const {
    CWnd* mw = GetMarketWatch();
    return IsValidWindow(mw) && ::IsWindowEnabled(mw->GetSafeHwnd()) && ::IsWindowVisible(mw->GetSafeHwnd());
}

int CAppSession::EnableMarketWatch(int flag) {
    CWnd* mw = GetMarketWatch();
    if (!IsValidWindow(mw)) return 0;
    ::EnableWindow(mw->GetSafeHwnd(), flag == 1);
    return 1;
}

LRESULT CAppSession::NotifyOptionChain() {
    CWnd* chain = g_WindowList.GetWindow(kKindOptionChain, 0);
    if (!IsWindowShown(chain)) return 0;
    return ::SendMessage(chain->GetSafeHwnd(), WM_OC_REPOSITION, 0, 0);
}

int CAppSession::TrackWindow(CWnd* window, int toFront, int remove) {
    auto it = std::find(m_TrackedWindows.begin(), m_TrackedWindows.end(), window);
    // Removing compares the pointer only: the window may be gone already
    // (the connection loss closes the windows before it empties the list).
    if (remove) {
        if (it == m_TrackedWindows.end()) return 0;
        m_TrackedWindows.erase(it);
        return 1;
    }
    if (!IsValidWindow(window)) return 0;
    if (it == m_TrackedWindows.end()) {
        if (toFront)
            m_TrackedWindows.push_front(window);
        else
            m_TrackedWindows.push_back(window);
    }
    return 1;
}

void CAppSession::DeleteOwnedWindows() {
    // The interactive, unused and broadcast entries and the print handler
    // belong to the session; the report links belong to the logon view.
    for (int entry = kConnInteractiveCM; entry <= kConnBroadcast; ++entry) {
        CWnd* w = g_ConnectionWindows.GetWindow(entry);
        g_ConnectionWindows.SetWindow(entry, nullptr, 0);
        delete w;
    }
    delete m_pPrintHandler.exchange(nullptr);
}
