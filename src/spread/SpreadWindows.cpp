#include "spread/SpreadWindows.h"

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "runtime/CUtility.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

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

int NumberedKind(int kind) {
    constexpr int kKindStep = 1000;
    CAppSession* s = GetAppSession();
    return kind * kKindStep + (s ? s->g_WindowList.Count(kind) : 0);
}

void RunColourConfig(int kind, CWnd* window) {
    g_ColourTargetKind = kind;
    g_ColourTargetInstance = CUtility::FindWindowIndex(kind, window);
    CSysConfiguration::Run(ui::Services().GetMainFrame(), 2);
}

void FitFrameToFixedSize(CMDIChild* f) {
    if (!f || !::IsWindow(f->GetSafeHwnd())) return;
    const FRAME_STATE& st = f->GetState();
    if (st.min_width <= 0 || st.min_height <= 0 || st.min_width != st.max_width || st.min_height != st.max_height)
        return;
    CRect r;
    f->GetWindowRect(&r);
    if (r.Width() == st.min_width && r.Height() == st.min_height) return;
    f->SetWindowPos(nullptr, 0, 0, st.min_width, st.min_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FixSizeToRect(FRAME_STATE& st) {
    st.min_width = st.max_width = st.rect.right - st.rect.left;
    st.min_height = st.max_height = st.rect.bottom - st.rect.top;
}

void SetFrameLevel(CMDIChild& f, int level) {
    f.GetState().zorder_level = level;
    if (CAppSession* s = GetAppSession()) s->UpdateZOrder(&f, level);
}

double ScreenScaleX() {
    double x = 1, y = 1;
    return ui::Services().GetScreenScale(x, y) ? x : ::GetSystemMetrics(SM_CXSCREEN) / 800.0;
}

double ScreenScaleY() {
    double x = 1, y = 1;
    return ui::Services().GetScreenScale(x, y) ? y : ::GetSystemMetrics(SM_CYSCREEN) / 600.0;
}

}  // namespace spread
