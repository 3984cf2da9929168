// A view: the window in a frame's pane that draws the frame's content and is
// the first to see the frame's commands; it carries the print cycle's hooks.
#pragma once

#include <string>

#include "platform/framework/FrameWnd.h"

class CDC;

class CPrintDialog;

// What one print run knows: the printer dialog that chose the printer, the
// pages and the page being printed.
struct CPrintInfo {
    CPrintInfo() = default;
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD = nullptr;  // owned; made by DoPreparePrinting
    BOOL m_bDirect = FALSE;   // no print dialog
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;  // unknown: pages go on while the view's OnPrepareDC says so
    UINT m_nJobNumber = 0;
    std::string m_strPageDesc = "Page %u";
    RECT m_rectDraw{};
    void* m_lpUserData = nullptr;
    void SetMinPage(UINT n) { m_nMinPage = n; }
    void SetMaxPage(UINT n) { m_nMaxPage = n; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The range the dialog chose, else all pages.
    UINT GetFromPage() const;
    UINT GetToPage() const;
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

    // The print cycle, in this order: OnPreparePrinting (which calls
    // DoPreparePrinting: the print dialog, or the default printer when direct
    // or previewing), OnBeginPrinting, then per page OnPrepareDC and OnPrint,
    // and OnEndPrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    BOOL DoPreparePrinting(CPrintInfo* info);
    // The print job's title (the printed file is named for it), asked once the
    // printing has begun: the window's text unless the view knows better.
    virtual std::string GetPrintTitle();
    // Runs the cycle on the chosen printer, with the "Printing" box between pages.
    void PrintDocument(CPrintInfo& info);
    // Opens print preview over the main frame's client (default printer's page).
    void PrintPreview();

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
// The "Printing" box the calling thread shows while a view's document prints, or nullptr.
HWND PrintingWindow();
// The box's line "Page %u".
constexpr UINT kPrintingPageText = 1303;
// The print preview window the calling thread shows, or nullptr; its buttons and page line.
HWND PreviewWindow();
constexpr UINT kPreviewPrint = 1401;
constexpr UINT kPreviewNext = 1402;
constexpr UINT kPreviewPrev = 1403;
constexpr UINT kPreviewPages = 1404;
constexpr UINT kPreviewZoomIn = 1405;
constexpr UINT kPreviewZoomOut = 1406;
constexpr UINT kPreviewClose = 0xE300;  // also the frame's command that ends a preview
constexpr UINT kPreviewStatus = 1408;
}  // namespace platform::fw
