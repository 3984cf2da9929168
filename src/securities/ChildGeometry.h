// A child window's rectangle in its parent's client area, and its move there.
#pragma once

#include "platform/framework/CWnd.h"

namespace securities {

inline CRect ChildRect(CWnd& child) {
    CRect r;
    if (!child.GetSafeHwnd()) return r;
    child.GetWindowRect(&r);
    if (HWND parent = ::GetParent(child.GetSafeHwnd())) {
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ::ScreenToClient(parent, &a);
        ::ScreenToClient(parent, &b);
        r = CRect(a.x, a.y, b.x, b.y);
    }
    return r;
}

inline void MoveChild(CWnd& child, const RECT& r) {
    if (child.GetSafeHwnd()) child.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

}  // namespace securities
