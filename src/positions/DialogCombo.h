// A dialog's combo box for the length of one use.
#pragma once

#include "platform/framework/StdCtrls.h"

namespace positions {

// The framework hands a child as a plain window, and its combo-box
// operations need the combo-box class.
struct ComboOf {
    CComboBox box;
    ComboOf(const CWnd& dialog, UINT id) {
        if (HWND h = ::GetDlgItem(dialog.m_hWnd, static_cast<int>(id))) box.Attach(h);
    }
    ~ComboOf() {
        if (box.m_hWnd) box.Detach();
    }
    CComboBox* get() { return box.m_hWnd ? &box : nullptr; }
};

}  // namespace positions
