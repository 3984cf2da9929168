// Tooltips of framework windows: one tooltip control per thread, fed with the
// tool that OnToolHitTest names under the pointer of each mouse move.
#include <set>

#include "platform/framework/CommCtrls.h"

namespace {
struct ToolTipState {
    std::set<HWND> windows;  // windows with tooltips enabled
    // Made on first use; deleted only once its window is gone (it goes with its
    // owner), never while the window is being destroyed.
    CToolTipCtrl* tip = nullptr;
    HWND lastWnd = nullptr;
    INT_PTR lastHit = -1;
    TOOLINFO lastTool{};
    bool hasTool = false;
};
// A thread's windows may be destroyed after its thread_local objects are
// (the queue's end destroys those left open at the thread's exit); this flag,
// trivially destructible, stays readable to the thread's very end.
thread_local bool g_stateGone = false;
struct ToolTipStateHolder : ToolTipState {
    ~ToolTipStateHolder() { g_stateGone = true; }
};
thread_local ToolTipStateHolder g_state;

void DropTool() {
    if (g_state.hasTool && g_state.tip && g_state.tip->m_hWnd) {
        g_state.tip->Pop();
        g_state.tip->SendToolInfo(TTM_DELTOOL, &g_state.lastTool);
    }
    g_state.hasTool = false;
}
}  // namespace

BOOL CWnd::EnableToolTips(BOOL enable) {
    if (g_stateGone) return FALSE;
    const BOOL was = g_state.windows.count(m_hWnd) != 0;
    if (enable) {
        g_state.windows.insert(m_hWnd);
    } else {
        g_state.windows.erase(m_hWnd);
        if (g_state.lastWnd == m_hWnd) {
            DropTool();
            g_state.lastWnd = nullptr;
            g_state.lastHit = -1;
        }
    }
    return was;
}

void AfxForgetToolTips(HWND hwnd) {
    if (g_stateGone) return;
    if (g_state.windows.erase(hwnd) && g_state.lastWnd == hwnd) {
        DropTool();
        g_state.lastWnd = nullptr;
        g_state.lastHit = -1;
    }
    if (g_state.tip && g_state.tip->m_hWnd == hwnd) g_state.hasTool = false;
}

void AfxRelayToolTip(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_stateGone) return;
    if (!wnd->m_hWnd || !g_state.windows.count(wnd->m_hWnd)) return;
    if (g_state.tip && (!g_state.tip->m_hWnd || !::IsWindow(g_state.tip->m_hWnd))) {
        g_state.tip->m_hWnd = nullptr;
        delete g_state.tip;
        g_state.tip = nullptr;
        g_state.hasTool = false;
    }
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    const INT_PTR hit = wnd->OnToolHitTest(pt, &ti);
    if (hit != g_state.lastHit || wnd->m_hWnd != g_state.lastWnd) {
        // A changed answer drops the tip; the next tool is asked for its text anew.
        DropTool();
        if (hit > 0 && ti.hwnd) {
            if (!g_state.tip) {
                g_state.tip = new CToolTipCtrl;
                g_state.tip->Create(wnd->GetTopLevelParent() ? wnd->GetTopLevelParent() : wnd);
            }
            if (!ti.lpszText) ti.lpszText = LPSTR_TEXTCALLBACK;
            if (!(ti.uFlags & TTF_IDISHWND)) {
                CRect client;
                wnd->GetClientRect(&client);
                if (ti.rect.right <= ti.rect.left || ti.rect.bottom <= ti.rect.top) ti.rect = client;
            }
            g_state.tip->SendToolInfo(TTM_ADDTOOL, &ti);
            g_state.lastTool = ti;
            g_state.hasTool = true;
        }
        g_state.lastHit = hit;
        g_state.lastWnd = wnd->m_hWnd;
    }
    if (g_state.hasTool) {
        MSG m{wnd->m_hWnd, message, wParam, lParam, 0, {0, 0}};
        g_state.tip->RelayEvent(&m);
    }
}
