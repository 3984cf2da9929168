// The terminal's one tooltip control: windows attach tips to a rectangle of
// themselves or to a whole control.
#pragma once

#include "platform/framework/CommCtrls.h"

class CKorvexTip : public CToolTipCtrl {
    DECLARE_DYNAMIC(CKorvexTip)
public:
    // A tool over a rectangle of the window; the tooltip's answer.
    LRESULT AddRectTool(CWnd* window, LPCSTR text, const RECT& rect, UINT_PTR toolId);
    // A tool over a whole control, identified by its window handle.
    LRESULT AddControlTool(CWnd* control, LPCSTR text);
};
