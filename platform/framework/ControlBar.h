// Control bars: windows docked along a frame's top or bottom (or sides), or
// floating in a small tool window, laid out by the frame; they update their
// items from the frame's update handlers when the thread is idle.
#pragma once

#include <vector>

#include "platform/controls/BarDefs.h"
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

// A toolbar: the toolbar control ("ToolbarWindow32") as a control bar. Its
// buttons are the control's TBBUTTON records (a separator has BTNS_SEP, each
// button its own data word); the control's TB_ messages work on the bar's
// window. The frame's update handlers enable and check the buttons when the
// thread is idle; clicks and TBN_/NM_ notifications go to the frame, docked
// or floating.
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    // ctrlStyle: the control's own styles (TBSTYLE_FLAT, CCS_ADJUSTABLE ...);
    // CBRS_TOOLTIPS in style gives the buttons tips.
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
    // The strip registered under `id` (RegisterToolBarResource); FALSE when none is.
    BOOL LoadToolBar(UINT id);
    // Buttons for the ids (0 = separator), enabled; image i for the i-th button.
    BOOL SetButtons(const UINT* ids, int count);
    // The buttons' images: one strip of images side by side, light grey
    // (192, 192, 192) transparent; the bar keeps its own copy.
    BOOL SetBitmap(HBITMAP strip);
    void SetSizes(SIZE button, SIZE image);
    int GetCount() const;
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void GetItemRect(int index, LPRECT rect) const;
    BOOL IsButtonEnabled(UINT id) const;
    BOOL IsButtonChecked(UINT id) const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    // A change of the buttons' number, visibility or size refits the small
    // window of a floating bar.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();

private:
    void FitFloatingWindow();
};

namespace platform::fw {
// Toolbar strips declared in code: the command ids of the buttons (0 = separator).
void RegisterToolBarResource(UINT id, std::vector<UINT> buttons);
}  // namespace platform::fw
