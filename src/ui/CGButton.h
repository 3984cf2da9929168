// The program's push button: reports Tab, Enter and Esc to its parent view
// with a CTRL_NOTIFY record, then handles the key as any button would.
#pragma once

#include "platform/framework/StdCtrls.h"

class CGButton : public CButton {
    DECLARE_DYNCREATE(CGButton)
public:
    CGButton() = default;
    CGButton(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    ~CGButton() override;
    UINT GetId() const { return m_nId; }

protected:
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nId = 0;
};
