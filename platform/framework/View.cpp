// CView: painting through OnDraw, activation in its frame, the print commands.
#include "platform/framework/View.h"

#include "platform/gfx/CDC.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CView::CView() = default;
CView::~CView() = default;

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr,
                                                          reinterpret_cast<HBRUSH>(static_cast<intptr_t>(5 + 1)));
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

void CView::PostNcDestroy() { delete this; }

CFrameWnd* CView::GetParentFrame() const {
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
        if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h))) return f;
    return nullptr;
}

int CView::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }

void CView::OnDestroy() {
    if (CFrameWnd* f = GetParentFrame(); f && f->GetActiveView() == this) f->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::OnInitialUpdate() { Invalidate(); }
void CView::OnDraw(CDC*) {}
void CView::OnPrepareDC(CDC*, CPrintInfo* info) {
    // A document of unknown length prints one page unless the view says otherwise.
    if (info && info->GetMaxPage() == 0xFFFF) info->m_bContinuePrinting = info->m_nCurPage == 1;
}
void CView::OnActivateView(BOOL activate, CView*, CView*) {
    if (activate && m_hWnd) SetFocus();
}

void CView::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (dc) {
        OnPrepareDC(CDC::FromHandle(dc));
        OnDraw(CDC::FromHandle(dc));
    }
    ::EndPaint(m_hWnd, &ps);
}

int CView::OnMouseActivate(CWnd*, UINT, UINT) {
    // A click makes this the frame's active view (and its MDI child the active child).
    if (CFrameWnd* f = GetParentFrame()) {
        f->SetActiveView(this);
        if (f->GetStyle() & WS_CHILD) ::SendMessage(::GetParent(f->m_hWnd), WM_MDIACTIVATE,
                                                    reinterpret_cast<WPARAM>(f->m_hWnd), 0);
    }
    return 1;  // activate
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnFilePrint() {
    CPrintInfo info;
    PrintDocument(info);
}

void CView::OnFilePrintDirect() {
    CPrintInfo info;
    info.m_bDirect = TRUE;
    PrintDocument(info);
}

void CView::OnFilePrintPreview() { PrintPreview(); }
