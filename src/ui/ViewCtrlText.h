// Reads and writes the text of a view's numbered control, so that a view
// without that control reads it as empty and ignores a write to it.
#pragma once

#include <string>

#include "ui/CMDIChildView.h"

namespace ui {

inline std::string CtrlText(const CMDIChildView& view, int n) {
    std::string text;
    if (CWnd* c = view.GetCtrl(n)) c->GetWindowText(text);
    return text;
}

inline void SetCtrlText(const CMDIChildView& view, int n, const std::string& text) {
    if (CWnd* c = view.GetCtrl(n)) c->SetWindowText(text.c_str());
}

}  // namespace ui
