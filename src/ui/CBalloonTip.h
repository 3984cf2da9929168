// A popup shaped like a speech balloon: a rounded rectangle with a tail whose
// tip points at an anchor (normally the cursor). It shows a text, optionally
// with an icon, after a delay and hides as soon as the cursor leaves the anchor.
#pragma once

#include <string>

#include "platform/framework/CWnd.h"
#include "platform/gfx/GdiObjects.h"

class CBalloonTip : public CWnd {
public:
    static constexpr UINT_PTR kShowTimer = 100;
    static constexpr UINT_PTR kHideTimer = 101;
    static constexpr const char* kClassName = "Balloon Tip";

    CBalloonTip();
    ~CBalloonTip() override;

    BOOL Create(CWnd* parent);
    // nullptr: the default GUI font. Returns the old font.
    HFONT SetFont(CFont* font);
    HICON SetIcon(HICON icon);
    UINT SetShowDelay(UINT ms);
    UINT SetHideInterval(UINT ms);
    BOOL SetDelayedShow(BOOL on);
    // pt nullptr: at the cursor.
    void Show(const std::string& text, const POINT* pt = nullptr);
    void ShowNow();
    // Hides the balloon when the cursor is no longer on the anchor.
    void HideIfMoved();
    // The balloon's shape for the text, icon and tail; size gets the window's
    // size, tail included.
    void BuildRegion(CDC* dc, CRgn& region, SIZE& size);

    SIZE GetBalloonSize() const { return m_size; }
    SIZE GetIconSize() const { return m_iconSize; }
    bool IsTailRight() const { return m_bTailRight; }
    POINT GetAnchor() const { return m_anchor; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void KillKeptTimer();

    HFONT m_hFont = nullptr;
    std::string m_strText;
    HICON m_hIcon = nullptr;
    SIZE m_size{0, 0};
    SIZE m_iconSize{0, 0};
    POINT m_anchor{0, 0};
    UINT_PTR m_nTimer = 0;
    UINT m_nShowDelay = 500;
    UINT m_nHideInterval = 500;
    bool m_bTailRight = true;
    bool m_bDelayedShow = true;
};
