#include "ui/CKorvexTip.h"

IMPLEMENT_DYNAMIC(CKorvexTip, CToolTipCtrl)

LRESULT CKorvexTip::AddRectTool(CWnd* window, LPCSTR text, const RECT& rect, UINT_PTR toolId) {
    if (!window) return 0;
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = window->GetSafeHwnd();
    ti.uId = toolId;
    ti.hinst = nullptr;
    ti.lpszText = const_cast<LPSTR>(text);
    ti.rect = rect;
    return SendToolInfo(TTM_ADDTOOL, &ti);
}

LRESULT CKorvexTip::AddControlTool(CWnd* control, LPCSTR text) {
    if (!control || !control->GetSafeHwnd()) return 0;
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = ::GetParent(control->GetSafeHwnd());
    ti.uId = reinterpret_cast<UINT_PTR>(control->GetSafeHwnd());
    ti.lpszText = const_cast<LPSTR>(text);
    return SendToolInfo(TTM_ADDTOOL, &ti);
}
