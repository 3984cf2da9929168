#include "app/CPosition.h"

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"

namespace {

constexpr int kBand = 23;
constexpr int kRow = 17;

HWND FrameOf(CWnd* view) { return view ? ::GetParent(view->GetSafeHwnd()) : nullptr; }

bool Visible(CWnd* view) {
    HWND f = FrameOf(view);
    return f && ::IsWindowVisible(f);
}

}  // namespace

void CPosition::FullMessageGeometry(int screenHeight, int captionHeight, int used, int& height, int& rows) {
    height = screenHeight - captionHeight - 36 - used;
    rows = height / kRow;
}

void CPosition::Arrange(int kind) {
    CAppSession* s = GetAppSession();
    CWnd* main = s ? s->GetMainFrame() : nullptr;
    if (!main || !::IsWindow(main->GetSafeHwnd())) return;
    RECT c{};
    ::GetClientRect(main->GetSafeHwnd(), &c);
    CWnd* cm = s->GetRegisteredWindow(kKindCMTicker, 0);
    CWnd* cd = s->GetRegisteredWindow(kKindFOTicker, 0);
    const int bar = s->GetBarHeight();
    switch (kind) {
        case kKindCMTicker:
            if (Visible(cm)) ::MoveWindow(FrameOf(cm), c.left, Visible(cd) ? kBand : 0, c.right, kBand, TRUE);
            break;
        case kKindFOTicker:
            if (Visible(cd)) ::MoveWindow(FrameOf(cd), c.left, 0, c.right, kBand, TRUE);
            break;
        case kKindMessageWindow: {
            TASK_INFO entry{};
            if (!s->GetRegistryEntry(kKindMessageWindow, 0, entry) || !Visible(entry.window)) return;
            const int h = entry.height;
            ::MoveWindow(FrameOf(entry.window), c.left, c.bottom - h - bar, c.right, h, TRUE);
            break;
        }
        case kKindFullMessageWindow: {
            CWnd* full = s->GetRegisteredWindow(kKindFullMessageWindow, 0);
            if (!full || Visible(full) || !cd) return;
            const int tickers = (Visible(cm) ? 1 : 0) + (Visible(cd) ? 1 : 0);
            const int used = bar + tickers * kBand;
            int height = 0, rows = 0;
            FullMessageGeometry(::GetSystemMetrics(SM_CYSCREEN), ::GetSystemMetrics(SM_CYCAPTION), used, height, rows);
            s->m_FullMessageRows = rows;
            ::MoveWindow(FrameOf(full), c.left, tickers * kBand, c.right, height, TRUE);
            if (HWND list = ::GetWindow(full->GetSafeHwnd(), GW_CHILD))
                ::MoveWindow(list, 0, 0, static_cast<int>(c.right - 34.5), rows * kRow, TRUE);
            break;
        }
        default: break;
    }
}
