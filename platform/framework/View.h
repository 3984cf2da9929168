// A view: the window in a frame's pane that draws the frame's content and is
// the first to see the frame's commands; it carries the print cycle's hooks.
#pragma once

#include <functional>

#include "platform/framework/FrameWnd.h"

class CDC;

// What one print run knows: the pages and the page being printed.
struct CPrintInfo {
    BOOL m_bDirect = FALSE;   // no print dialog
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    RECT m_rectDraw{};
    void* m_lpUserData = nullptr;
    void SetMinPage(UINT n) { m_nMinPage = n; }
    void SetMaxPage(UINT n) { m_nMaxPage = n; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CFrameWnd* GetParentFrame() const;
    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* dc);
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);

    // The print cycle: the print layer calls them in this order.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    BOOL DoPreparePrinting(CPrintInfo* info);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;  // views are made with new and delete themselves

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* top, UINT hitTest, UINT message);
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    afx_msg void OnFilePrintPreview();
};

namespace platform::fw {
// The print layer runs a view's print cycle: `direct` for 57608, `preview` for 57609.
using PrintRunner = std::function<void(CView& view, CPrintInfo& info)>;
void SetPrintRunner(PrintRunner runner);  // empty: printing commands do nothing past OnPreparePrinting
}  // namespace platform::fw
