/*
 * Creates the label with its colours and font, and passes a left press on to the parent before the
 * control's default handling.
 */
#include "ui/CGStatic.h"

#include "platform/gfx/GdiObjects.h"

IMPLEMENT_DYNCREATE(CGStatic, CStatic)

BEGIN_MESSAGE_MAP(CGStatic, CStatic)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CGStatic::CGStatic(const char* text, DWORD style, const RECT& rect, CWnd* parent, CFont* font, COLORREF textColour,
                   COLORREF backColour, UINT id)
    : m_crBack(backColour), m_crText(textColour) {
    // The font is sent only once the window exists.
    if (Create(text, style | WS_CHILD, rect, parent, id) && font)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

void CGStatic::OnLButtonDown(UINT flags, CPoint pt) {
    m_click.hdr.hwndFrom = m_hWnd;
    m_click.hdr.idFrom = 0;
    m_click.hdr.code = 513;
    m_click.value = static_cast<int32_t>(flags);
    m_click.x = pt.x;
    m_click.y = pt.y;
    // The parent gets its own copy, valid while it handles it.
    if (HWND parent = ::GetParent(m_hWnd)) ::PostNotify(parent, &m_click, sizeof m_click);
    // Runs with or without a parent, so the control still handles the press itself.
    Default();
}
