// The program's label: a static control with its own text and background
// colours (its view paints it with them while it is enabled) that reports a
// left-button press to its parent with a CTRL_NOTIFY record of code 513.
#pragma once

#include "common/CtrlNotify.h"
#include "platform/framework/StdCtrls.h"

class CFont;

class CGStatic : public CStatic {
    DECLARE_DYNCREATE(CGStatic)
public:
    CGStatic() = default;
    CGStatic(const char* text, DWORD style, const RECT& rect, CWnd* parent, CFont* font, COLORREF textColour,
             COLORREF backColour, UINT id);

    COLORREF GetBackColour() const { return m_crBack; }
    void SetBackColour(COLORREF c) { m_crBack = c; }
    COLORREF GetTextColour() const { return m_crText; }
    void SetTextColour(COLORREF c) { m_crText = c; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    CTRL_NOTIFY m_click{};
};
