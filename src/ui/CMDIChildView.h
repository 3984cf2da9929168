// The view from which every MDI window derives: numbered controls and labels
// made through its control factory, one routing of the controls' CTRL_NOTIFY
// records to nineteen virtual hooks, control colours, Tab navigation, Esc that
// puts the window away, the caption toggle, and forwarders to its frame's panes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/CWnd.h"
#include "platform/gfx/GdiObjects.h"
#include "ui/CControlFactory.h"
#include "ui/SettingsFields.h"

class CMDIChild;
class CGStatic;
struct OT_INIT_INFO;

class CMDIChildView : public CWnd {
    DECLARE_DYNCREATE(CMDIChildView)
public:
    CMDIChildView();
    ~CMDIChildView() override;

    // ---- The nineteen hooks, in slot order ----------------------------------
    virtual int SetPaneTitle(const std::string& title);
    virtual void SetFocusFlag(int value);
    virtual int ShowView(int request, int extra);
    virtual int GetSelection(OT_INIT_INFO* info);
    virtual void InitFrameDefaults();
    // The blob is the window's own bytes as its SaveWindowState made them (or
    // null); length is what the theme holds, so an override never reads past it.
    virtual void RestoreWindowState(const BYTE* blob, size_t length);
    // Allocates the blob with new[]; the caller releases it with delete[].
    virtual uint16_t SaveWindowState(BYTE** blob);
    virtual int RestoreSettings();
    virtual int StoreSettings(int unused);
    virtual int GetWindowKind();
    virtual void SyncFrameScrollBar();
    virtual void OnControlEnter(int id, LPARAM value);
    virtual void OnNavigationKey(int id);
    virtual void OnControlKey(int id, int key, LPARAM value);
    virtual void OnDefaultAction();
    virtual void OnEscape();
    virtual void OnArrowKey(int id);
    virtual void OnControlClick(int keyFlags, int x, int y);
    virtual void OnClick(int x, int y);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // ---- Controls (n: control or label number) ------------------------------
    int CreateButtonCtrl(const char* text, DWORD style, const RECT& rect, CWnd* parent, int n);
    int CreateEditCtrl(const char* text, DWORD style, const RECT& rect, CWnd* parent, int n, uint32_t kindWord,
                       int notifyValue = 0, BOOL autoComplete = FALSE, int listSubKind = 0);
    int CreateLabelCtrl(const char* text, DWORD style, const RECT& rect, CWnd* parent, int fontIndex,
                        COLORREF textColour, COLORREF backColour, int n);
    int AddCtrlListItem(int n, const char* text, UINT number);
    void SetCtrlListWrap(int n, BOOL flag);
    void ClearCtrlList(int n);
    int FindCtrlListItem(int n, const char* text, UINT start);
    UINT GetCtrlListData(int n);
    void SetCtrlKind(int n, int kind);
    void LimitCtrlText(int n, int length);
    void FocusNextCtrl(int id);
    int GetHeaderHeight() const { return m_nHeaderHeight1 + m_nHeaderHeight2; }
    CWnd* GetCtrl(int n) const;
    CGStatic* GetLabel(int n) const;

    // ---- The frame's panes, reached through the view ------------------------
    int AddPane(int select);
    int GetCurrentPane();
    int GetPaneData(int tab);
    int SelectAdjacentPane(int direction, int wrap);
    int CreateTabStrip();
    int HideTabStrip(int keepSize);
    int IsTabStripVisible();
    int StartPaneRename(int tab);
    int RemovePane(int paneNumber, int destroy);
    int GetRightClickedTab();
    int GetTabStripShown();
    BOOL IsCaptionShown() const;

    // ---- Caption and visibility ----------------------------------------------
    void RelayoutCaption(int flag);
    void ApplyCaptionMode();
    void UpdateViewVisibility();

    CMDIChild* GetFrame() const;

    // ---- The frame's fields of a stored settings text --------------------------
    // The frame's screen rectangle as it would stand with the main frame's tool
    // bar and menu shown, so that a window saved while they were hidden comes
    // back in place (an empty one moved so without a frame).
    CRect SettingsFrameRect() const;
    // The frame's caption as the settings keep it: " " for none, unless keepEmpty.
    std::string SettingsCaption(bool keepEmpty = false) const;
    // The fields a stored text starts with: the frame rectangle, the caption
    // flag and the caption.
    void AddFrameSettings(ui::SettingsLine& line, int captionShown, bool keepEmptyCaption = false) const;
    // A stored caption (" " for none) onto the frame and its title.
    void ApplySettingsCaption(const std::string& caption);

    // ---- Members (the frame and the pane machinery read them) ---------------
    CMDIChild* m_pFrame = nullptr;
    int m_nWindowKind = -1;
    int m_nReserved1 = 0;
    int m_nPaneNumber = 0;
    std::string m_strTitle;
    COLORREF m_crTabBack;
    COLORREF m_crTabText = 0;
    POINT m_ptReserved{0, 0};
    int m_nReserved2 = 0;
    CControlFactory m_Factory;
    int m_nHeaderHeight1 = 0;
    int m_nHeaderHeight2 = 0;
    // Sized by the derived view before it creates controls; owned.
    std::vector<CWnd*> m_Controls;
    std::vector<CGStatic*> m_Labels;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    // Another thread reads or writes this view's colour record through its kind's row.
    afx_msg LRESULT OnColourRecord(WPARAM request, LPARAM buffer);

    // The window's own menu commands, first to last: OnCommand hands each one
    // chosen from a menu (lParam 0) to handler, before the controls see it.
    void ForwardMenuCommands(UINT first, UINT last, std::function<void(UINT)> handler);
    // Hands a menu command of that range to the handler; false for any other command.
    bool ForwardMenuCommand(WPARAM wParam, LPARAM lParam);

private:
    bool ValidSlot(int n) const { return n >= 0 && n < static_cast<int>(m_Controls.size()); }
    bool HasCtrl(int n) const { return ValidSlot(n) && m_Controls[static_cast<size_t>(n)] != nullptr; }
    class CGEdit* EditAt(int n) const;
    void MoveCaption(bool hasCaption, int heightStep);
    void FitViewAboveTabs();
    void SetOwnFreeFlags(int flag, bool onlyClear);

    CBrush* m_pCtlBrush = nullptr;
    UINT m_nFirstMenuCommand = 1;
    UINT m_nLastMenuCommand = 0;
    std::function<void(UINT)> m_MenuCommand;
};
