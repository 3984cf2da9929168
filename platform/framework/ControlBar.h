// Control bars: windows docked along a frame's top or bottom (or sides), or
// floating in a small tool window, laid out by the frame; they update their
// items from the frame's update handlers when the thread is idle.
#pragma once

#include <vector>

#include "platform/framework/FrameWnd.h"

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // The size the bar takes when docked: full length, its own thickness.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
    // Updates the bar's items from the target's handlers.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);

    void EnableDocking(DWORD style);
    BOOL IsFloating() const { return m_pFloatWnd != nullptr; }
    BOOL IsVisible() const;
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }

    DWORD m_dwStyle = CBRS_TOP;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CWnd* m_pFloatWnd = nullptr;  // the tool window while floating
    int m_nThickness = 26;        // pixels across the bar

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM);
    afx_msg void OnPaint();
};

// A toolbar: a strip of command buttons (a separator is id 0) that it draws
// itself, enabled and checked by the frame's update handlers.
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
    // The strip registered under `id` (RegisterToolBarResource).
    BOOL LoadToolBar(UINT id);
    BOOL SetButtons(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void GetItemRect(int index, LPRECT rect) const;
    BOOL IsButtonEnabled(UINT id) const;
    BOOL IsButtonChecked(UINT id) const;
    void SetButtonText(int index, LPCSTR text);

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    INT_PTR OnToolHitTest(CPoint point, void* toolInfo) const override;

    struct Button {
        UINT id = 0;
        bool enabled = true;
        bool checked = false;
        std::string text;
    };
    const std::vector<Button>& Buttons() const { return m_buttons; }
    CSize m_sizeButton{23, 22};

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);

private:
    std::vector<Button> m_buttons;
    int m_pressed = -1;
};

namespace platform::fw {
// Toolbar strips declared in code: the command ids of the buttons (0 = separator).
void RegisterToolBarResource(UINT id, std::vector<UINT> buttons);
}  // namespace platform::fw
