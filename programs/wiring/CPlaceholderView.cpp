/*
 * Paints one centred line of text in a view and answers for its window kind, which is read from
 * the parent frame whenever it is needed. OnPaint takes its text from Notice; Notice and
 * GetWindowKind both start from Kind, where -1 stands for no usable frame.
 */
#include "wiring/CPlaceholderView.h"

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "platform/framework/MessageMap.h"
#include "platform/framework/WindowDCs.h"
#include "common/WindowMessages.h"
#include "runtime/CUtility.h"
#include "ui/CMDIChild.h"

IMPLEMENT_DYNCREATE(CPlaceholderView, CMDIChildView)

BEGIN_MESSAGE_MAP(CPlaceholderView, CMDIChildView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

LRESULT CPlaceholderView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the base class, which never sees this message; a zero lParam carries
    // nothing to free.
    if (message == WM_HOST_DATA) {
        if (lParam) CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    return CMDIChildView::WindowProc(message, wParam, lParam);
}

int CPlaceholderView::Kind() const {
    auto* frame = dynamic_cast<CMDIChild*>(CWnd::FromHandle(::GetParent(m_hWnd)));
    return frame && frame->GetCreateInfo() ? frame->GetCreateInfo()->kind : -1;
}

int CPlaceholderView::GetWindowKind() {
    const int kind = Kind();
    if (kind < 0) return -1;
    // These two kinds leave out the window count. Another kind, say 12 with three windows listed,
    // answers 12003, or 12000 without a session.
    if (kind == 7 || kind == 4) return kind * 1000;
    CAppSession* s = GetAppSession();
    return kind * 1000 + (s ? s->g_WindowList.Count(kind) : 0);
}

void CPlaceholderView::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(236, 231, 213));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    const std::string text = Notice(dc);
    dc.DrawText(text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

std::string CPlaceholderView::Notice(CDC& dc) const {
    const std::string title = shell::KindTitle(Kind());
    if (title.empty()) return "";
    const std::string full = title + ": not available in this version";
    CRect r;
    GetClientRect(&r);
    return dc.GetTextExtent(full).cx <= r.Width() ? full : title + ": not available";
}
