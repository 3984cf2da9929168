/*
 * Sends Tab, Enter and Esc to the parent as a WM_NOTIFY record before the button's own key
 * handling, which is skipped if the window no longer exists.
 */
#include "ui/CGButton.h"

#include "common/CtrlNotify.h"
#include "platform/display/Keys.h"

IMPLEMENT_DYNCREATE(CGButton, CButton)

BEGIN_MESSAGE_MAP(CGButton, CButton)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CGButton::CGButton(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) : m_nId(id) {
    Create(text, style | WS_CHILD, rect, parent, id);
}

CGButton::~CGButton() = default;

void CGButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    const HWND self = m_hWnd;
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
        CTRL_NOTIFY n{};
        n.hdr.hwndFrom = m_hWnd;
        n.hdr.idFrom = m_nId;
        n.hdr.code = key;
        // Low word the repeat count, high word the key flags: 1 and 0x0F give 0x000F0001.
        n.value = static_cast<int32_t>(MAKELONG(repeat, flags));
        // Sent: the record lives only during the call.
        if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_NOTIFY, m_nId, reinterpret_cast<LPARAM>(&n));
        if (!::IsWindow(self)) return;  // the view may close on Esc
    }
    Default();
}
