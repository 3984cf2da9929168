// Frame windows: a frame lays out its control bars and its one pane (a view
// or the MDI client), routes commands from the active view to itself and on
// to the application, refuses menu and accelerator commands that an update
// handler disables, and updates popup menus before they open.
#pragma once

#include <vector>

#include "platform/framework/CMenu.h"
#include "platform/framework/CWnd.h"

class CView;
class CControlBar;
class CDocument;

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
constexpr UINT ID_FILE_PRINT = 0xE107;          // 57607
constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;   // 57608
constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;  // 57609
constexpr UINT ID_EDIT_COPY = 0xE122;           // 57634
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
constexpr UINT ID_NEXT_PANE = 0xE150;
constexpr UINT ID_PREV_PANE = 0xE151;
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

// Docking sides of a control bar (its style bits).
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
constexpr DWORD CBRS_SIZE_FIXED = 0x0080;

// What a frame is created with: the view class to make in its pane.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
    CView* m_pLastView = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0,
                CCreateContext* context = nullptr);
    // The frame from resource `id`: its menu, accelerators and title (string `id`).
    virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);

    virtual void RecalcLayout(BOOL notify = TRUE);
    // The pane's rectangle after the bars, in client coordinates.
    void GetPaneRect(LPRECT rect) const;

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    // The frame whose view is active: this one, or the active MDI child.
    virtual CFrameWnd* GetActiveFrame();
    CFrameWnd* GetParentFrame() const;
    virtual void ActivateFrame(int cmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    // Control bars.
    void EnableDocking(DWORD dockStyle);
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
    void FloatControlBar(CControlBar* bar, CPoint point, DWORD style = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id) const;
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;  // frames are made with new and delete themselves
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;
    UINT m_nIDHelp = 0;
    std::string m_strTitle;
    static const RECT rectDefault;
    static constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    // The window that fills the pane (the view, or the MDI client).
    virtual HWND PaneWindow() const;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg BOOL OnBarCheck(UINT id);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* ui);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);

    CView* m_pViewActive = nullptr;
    DWORD m_dockStyle = 0;
    std::vector<CControlBar*> m_listControlBars;
    bool m_inRecalcLayout = false;
    CCreateContext* m_pCreateContext = nullptr;
    bool m_ownAccelTable = false;  // loaded by LoadFrame: freed with the window
};

#define ON_WM_INITMENUPOPUP()                                                                                 \
    AFX_WM_(WM_INITMENUPOPUP, AFX_THIS_->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), \
                                                         LOWORD(lParam), static_cast<BOOL>(HIWORD(lParam)));  \
            return 0;)
#define ON_WM_MDIACTIVATE()                                                                                  \
    AFX_WM_(WM_MDIACTIVATE,                                                                                  \
            AFX_THIS_->OnMDIActivate(reinterpret_cast<HWND>(lParam) == AFX_THIS_->m_hWnd,                    \
                                     CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),                       \
                                     CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));                      \
            return 0;)
