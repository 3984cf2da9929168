// The MDI child frame of every window: creates its view (here or on the UI
// thread its creation record names), enforces the state record's geometry,
// size bounds, caption, focus and z-order modes, holds further views of the
// same class as tab panes, and saves and restores its state for themes.
#pragma once

#include <cstdint>
#include <string>

#include "common/CFocusFrame.h"
#include "common/WndCreateInfo.h"
#include "platform/framework/Mdi.h"
#include "ui/FrameState.h"

class CMDIChildView;
class CKXTabCtrl;
class CGEdit;
class CScrollBar;

class CMDIChild : public CMDIChildWnd, public CFocusFrame {
    DECLARE_DYNCREATE(CMDIChild)
public:
    static constexpr UINT kTabStripId = 102;
    static constexpr UINT kTabScrollBarId = 103;
    static constexpr UINT kTitleEditId = 7777;
    static constexpr int kTabArea = 18;  // height of the bottom tab area

    CMDIChild();
    ~CMDIChild() override;

    // ---- Showing and focus ---------------------------------------------------
    void ShowFrame(int show);
    uint8_t SetFocusMode(uint8_t mode);
    uint8_t RestoreFocusMode();
    uint8_t SetFocusModes(uint8_t mode);
    uint8_t GetFocusMode() const { return m_nFocusMode; }
    uint8_t GetDefaultFocusMode() const { return m_nDefaultFocusMode; }
    int HasCaption() const;

    // CFocusFrame
    uint8_t GetViewMode() const override { return m_State.view_mode; }
    uint8_t GetFocusReturn() const override { return m_nFocusMode == 1 ? 1 : 0; }
    void FocusActiveView() override;

    // ---- Panes ----------------------------------------------------------------
    int AddPane(int select);
    int RemovePane(int paneNumber, int destroy);
    int StartPaneRename(int tab);
    int SetPaneTitleFromEdit(int accept);
    int CreateTabStrip();
    int HideTabStrip(int keepSize);
    int IsTabStripVisible() const;
    int GetCurrentPane() const;
    int GetPaneData(int tab) const;
    int SelectPane(int tab);
    int SelectAdjacentPane(int direction, int wrap);
    void ShowCurrentPane();
    void PlaceTabScrollBar();
    int SetNumberedTabs(int flag);
    void SetTabScrollBar(int flag) { m_bTabScrollBar = flag; }

    // ---- Themes ---------------------------------------------------------------
    int SaveFrameState();
    // blob: the stored bytes (the record, then the title), or null.
    void RestoreFrameState(const BYTE* blob, size_t length);
    void ScaleSavedRect();
    void ApplyDefaultGeometry();
    void ApplyTabMode();

    // ---- Access ---------------------------------------------------------------
    FRAME_STATE& GetState() { return m_State; }
    const FRAME_STATE& GetState() const { return m_State; }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& t) { m_strTitle = t; }
    int GetWindowId() const { return m_nWindowId; }
    CMDIChildView* GetView() const { return m_pView; }
    // The view's destruction notice: a view made on another thread is deleted
    // there, and the frame must not keep its pointer.
    void ForgetView(const CMDIChildView* view) {
        if (m_pView == view) m_pView = nullptr;
    }
    CKXTabCtrl* GetTabCtrl() const { return m_pTabCtrl; }
    CScrollBar* GetTabScrollBar() const { return m_pTabScroll; }
    CGEdit* GetTitleEdit() const { return m_pTitleEdit; }
    int GetRetitleState() const { return m_nRetitleState; }
    int GetRightClickedTab() const { return m_nRClickTab; }
    int GetTabStripShown() const { return m_bTabStripShown; }
    // Takes the record (the window factory's), released with the frame.
    void SetCreateInfo(WND_CREATE_INFO* info) { m_pCreateInfo = info; }
    WND_CREATE_INFO* GetCreateInfo() const { return m_pCreateInfo; }
    // The view of a tab, or null.
    CMDIChildView* GetTabView(int tab) const;
    // The client area less the tab area (or the bottom strip of a lone scroll bar).
    CRect PaneRect() const;

    // Made by the frame or, for a view on another UI thread, by that thread's
    // window: constructs the record's view, registers its class, creates it in
    // the frame and registers it in the window registry.
    static CWnd* CreateLocalView(WND_CREATE_INFO* info, DWORD style);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL DestroyWindow() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg LRESULT OnNcRButtonDblClk(WPARAM, LPARAM);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnMoving(UINT side, LPRECT rect);
    afx_msg void OnWindowPosChanged(WINDOWPOS* wp);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    afx_msg void OnDestroy();
    afx_msg void OnFileClose();
    afx_msg void OnAddPane();
    afx_msg void OnRenamePane();
    afx_msg void OnRemovePane();

private:
    CMDIChildView* FindOwnView() const;
    void KeepZOrder();
    void SetFreeFlags(int flag);
    void PlaceTabStrip();
    void LayoutPanes();
    int TabAreaWidth() const;
    void InsertTab(int index, CMDIChildView* view, const std::string& text);
    void DiscardTitleEdit();
    bool EnsureTabStrip();
    void DeleteOtherPanes();
    int ViewKind() const;
    // A frame's first showing, unless a theme placed it: its kind's own place,
    // moved on by a caption where a shown frame stands already.
    void PlaceNewFrame();
    bool CoversAShownFrame(const RECT& r) const;
    bool m_bPlaced = false;

public:
    // How far the bars that a saved or default rectangle counts on are missing.
    static int BarsOffset();
    int m_nReserved0 = 0;
    int m_bTabStripShown = 0;
    int m_nRClickTab = -1;
    int m_nWindowId = -1;
    FRAME_STATE m_State{};
    std::string m_strTitle;
    CMDIChildView* m_pView = nullptr;
    WND_CREATE_INFO* m_pCreateInfo = nullptr;
    CKXTabCtrl* m_pTabCtrl = nullptr;
    CScrollBar* m_pTabScroll = nullptr;
    CGEdit* m_pTitleEdit = nullptr;
    int m_nRetitleState = 0;
    int m_bNumberedTabs = 0;
    int m_nReserved1 = 1;
    void* m_pReserved = nullptr;
    uint8_t m_nFocusMode = 2;
    uint8_t m_nDefaultFocusMode = 2;
    int m_bTabScrollBar = 0;
};
