// MDI: a frame whose pane is the MDI client, holding child frames that are
// activated, cascaded, tiled, maximised and restored inside it. Commands go
// to the active child (and its view) before the frame.
#pragma once

#include <vector>

#include "platform/framework/FrameWnd.h"

constexpr UINT MDITILE_VERTICAL = 0x0000;
constexpr UINT MDITILE_HORIZONTAL = 0x0001;
constexpr UINT MDITILE_SKIPDISABLED = 0x0002;

class CMDIChildWnd;

// The client window that keeps the children in activation order (active first).
class CMDIClientWnd : public CWnd {
public:
    BOOL Create(CWnd* frame, HMENU windowMenu);
    CMDIChildWnd* GetActive() const;
    const std::vector<CMDIChildWnd*>& Children() const { return children_; }
    // In the order they were made: the window menu's order.
    const std::vector<CMDIChildWnd*>& CreationOrder() const { return created_; }
    void Activate(CMDIChildWnd* child);
    void Next(bool previous);
    void Cascade();
    void Tile(UINT how);
    void ArrangeIcons();
    void Maximize(CMDIChildWnd* child);
    void Restore(CMDIChildWnd* child);
    void Add(CMDIChildWnd* child);
    void Remove(CMDIChildWnd* child);
    HMENU m_hWindowMenu = nullptr;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<CMDIChildWnd*> Arrangeable() const;
    void UpdateWindowMenu();
    std::vector<CMDIChildWnd*> children_;  // activation order, the active one first
    std::vector<CMDIChildWnd*> created_;
    CMDIChildWnd* active_ = nullptr;
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    virtual BOOL CreateClient(LPCREATESTRUCT cs, CMenu* windowMenu);
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDITile(int how = MDITILE_HORIZONTAL);
    void MDIIconArrange();
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    CMDIClientWnd& Client() { return m_wndClient; }

    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    HWND m_hWndMDIClient = nullptr;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    HWND PaneWindow() const override;
    afx_msg void OnWindowCascade();
    afx_msg void OnWindowTileHorz();
    afx_msg void OnWindowTileVert();
    afx_msg void OnWindowArrange();
    afx_msg void OnWindowNext();
    afx_msg void OnWindowPick(UINT id);

    CMDIClientWnd m_wndClient;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    BOOL Create(LPCSTR className, LPCSTR title,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CMDIFrameWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL LoadFrame(UINT id, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();
    BOOL DestroyWindow() override;
    void ActivateFrame(int cmdShow = -1) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
    afx_msg void OnDestroy();

private:
    friend class CMDIClientWnd;
    CMDIFrameWnd* m_pMDIFrame = nullptr;
};
