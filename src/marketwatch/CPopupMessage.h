// The alert pop-up: a small window with a dialog frame and no caption that
// grows open downwards at a place on the screen, shows a text with a "Close"
// mark, and hides itself after its display time (0: stays until clicked).
// Used on the thread that created it.
#pragma once

#include <string>

#include "platform/framework/CWnd.h"
#include "platform/gfx/GdiObjects.h"

class CPopupMessage : public CWnd {
public:
    static constexpr UINT_PTR kOpenTimer = 100;
    static constexpr UINT_PTR kDisplayTimer = 101;

    CPopupMessage();
    ~CPopupMessage() override;

    // text colour and background colour: both given, or the pop-up is black
    // on white; font null: its own 8-point bold Arial.
    void Create(const std::string& text, const RECT& rect, int displayMs, const COLORREF* textColour,
                const COLORREF* backColour, CFont* font, int stepMs);
    std::string SetText(const std::string& text, int displayMs, const COLORREF* textColour,
                        const COLORREF* backColour);
    RECT SetRect(const RECT& rect);
    int SetStepPeriod(int stepMs);

    const std::string& GetText() const { return m_Text; }
    int GetCurrentHeight() const { return m_nCurrentHeight; }
    // The "Close" mark in client coordinates.
    CRect GetCloseRect();

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnClose();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void SetColours(const COLORREF* textColour, const COLORREF* backColour);
    void Collapse();

    std::string m_Text;
    RECT m_Rect{};
    int m_nDisplayMs = 0;
    int m_nStepMs = 10;
    int m_nCurrentHeight = 0;
    bool m_bCustomColours = false;
    COLORREF m_crText = 0;
    COLORREF m_crBack = 0;
    CFont m_OwnFont;
    CFont* m_pFont = nullptr;
    bool m_bOwnsFont = false;
};
