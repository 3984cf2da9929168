// The view's print cycle: the printer chosen by the print dialog (or the
// default one), the document's pages through the view's OnPrint on a printer
// context, and the modeless "Printing" box whose Cancel gives the document up.
#include <cstdio>
#include <vector>

#include "platform/framework/CDialog.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/View.h"
#include "platform/gfx/CDC.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/Printers.h"
#include "platform/window/MessageBox.h"

namespace {

// The boxes open on this thread, newest last. It is a list because PumpPending can dispatch a
// command that starts another print inside the first; PrintingWindow then answers the inner box,
// and the outer one again once the inner has closed.
thread_local std::vector<HWND> t_printing;

constexpr UINT kPrintingDocument = 1301;
constexpr UINT kPrintingPrinter = 1302;
constexpr UINT kPrintingPage = platform::fw::kPrintingPageText;

// "Printing": the document, the printer and the page; Cancel asks the cycle to stop.
class CPrintingDlg : public CDialog {
public:
    bool Open(const std::string& document, const std::string& printer, CWnd* owner) {
        templ_.caption = "Printing";
        templ_.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
        templ_.cx = 180;
        templ_.cy = 70;
        templ_.items = {
            {kPrintingDocument, WC_STATIC, document, WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 7, 7, 166, 10},
            {kPrintingPrinter, WC_STATIC, "on " + printer, WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 7, 19, 166, 10},
            {kPrintingPage, WC_STATIC, "", WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, 7, 31, 166, 10},
            {IDCANCEL, WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 65, 49, 50, 14},
        };
        if (!CreateIndirect(templ_, owner)) return false;
        t_printing.push_back(m_hWnd);
        return true;
    }
    void Close() {
        if (!m_hWnd) return;
        // Taken off the list before DestroyWindow, while m_hWnd still names the window.
        std::erase(t_printing, m_hWnd);
        DestroyWindow();
    }
    // UpdateWindow paints the new text at once; left to the message pump, it would appear after
    // the page had already been printed.
    void ShowPage(const std::string& pageDesc, UINT page) {
        char text[128];
        std::snprintf(text, sizeof text, pageDesc.c_str(), page);
        ::SetDlgItemText(m_hWnd, kPrintingPage, text);
        ::UpdateWindow(m_hWnd);
    }
    bool Cancelled() const { return cancelled_; }
    // The base OnCancel is not called, so the box stays up. PrintDocument reads the flag after
    // each pump, aborts the job and closes the box itself.
    void OnCancel() override { cancelled_ = true; }

private:
    platform::fw::DialogTemplate templ_;
    bool cancelled_ = false;
};

// What the thread was sent meanwhile, so the box answers and no window freezes.
void PumpPending() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit taken off the queue here is posted again, so that the thread's own message loop
        // still sees it and ends.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

void Tell(const std::string& text) { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

namespace platform::fw {
HWND PrintingWindow() { return t_printing.empty() ? nullptr : t_printing.back(); }
}  // namespace platform::fw

// Owns the dialog that DoPreparePrinting stored; PrintDocument reads the printer from it, so it
// must live as long as the info.
CPrintInfo::~CPrintInfo() { delete m_pPD; }

// The dialog's numbers count when the user chose a range; otherwise, or with no dialog, the
// document's own limits do.
UINT CPrintInfo::GetFromPage() const { return m_pPD && m_pPD->PrintRange() ? m_pPD->GetFromPage() : m_nMinPage; }
UINT CPrintInfo::GetToPage() const { return m_pPD && m_pPD->PrintRange() ? m_pPD->GetToPage() : m_nMaxPage; }

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    if (!info) return FALSE;
    DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION;
    // A page range makes no sense when the end is unknown (0xFFFF) or there is one page at most:
    // limits 1 to 1 disable it, 1 to 5 leave it on.
    if (info->GetMaxPage() == 0xFFFF || info->GetMinPage() >= info->GetMaxPage()) flags |= PD_NOPAGENUMS;
    auto* dialog = new CPrintDialog(FALSE, flags, this);
    dialog->m_pd.nMinPage = static_cast<WORD>(info->GetMinPage());
    dialog->m_pd.nMaxPage = static_cast<WORD>(info->GetMaxPage());
    dialog->m_pd.nFromPage = dialog->m_pd.nMinPage;
    dialog->m_pd.nToPage = dialog->m_pd.nMaxPage;
    // A second call on the same info replaces the earlier dialog, which is owned here.
    delete info->m_pPD;
    info->m_pPD = dialog;
    // Direct printing and preview take the default printer without showing the dialog.
    if (info->m_bDirect || info->m_bPreview) {
        if (dialog->GetDefaults()) return TRUE;
        Tell("No printer is available.");
        return FALSE;
    }
    return dialog->DoModal() == IDOK ? TRUE : FALSE;
}

std::string CView::GetPrintTitle() {
    std::string title;
    GetWindowText(title);
    return title;
}

void CView::PrintDocument(CPrintInfo& info) {
    if (!OnPreparePrinting(&info) || !info.m_pPD) return;
    CPrintDialog& chosen = *info.m_pPD;
    const std::string printer = chosen.GetDeviceName();
    CDC dc;
    if (!platform::print::CreatePrinterDC(dc, printer.c_str(), chosen.GetDevMode())) {
        Tell(platform::print::LastPrintError());
        return;
    }
    // From here on each way out must call OnEndPrinting, as the failed StartDoc below does.
    OnBeginPrinting(&dc, &info);
    const std::string title = GetPrintTitle();
    DOCINFO doc;
    doc.lpszDocName = title.c_str();
    const int job = dc.StartDoc(&doc);
    if (job <= 0) {
        OnEndPrinting(&dc, &info);
        Tell(platform::print::LastPrintError());
        return;
    }
    info.m_nJobNumber = static_cast<UINT>(job);
    CPrintingDlg box;
    box.Open(title, printer, GetParentFrame() ? static_cast<CWnd*>(GetParentFrame()) : this);
    bool failed = false;
    // The last page is asked for again on each pass, so a view that changes its maximum while
    // printing is followed. With 0xFFFF the view is expected to clear m_bContinuePrinting in
    // OnPrepareDC, which ends the loop before that page is started.
    for (UINT page = info.GetFromPage(); page <= info.GetToPage() && info.m_bContinuePrinting; ++page) {
        info.m_nCurPage = page;
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) break;
        box.ShowPage(info.m_strPageDesc, page);
        info.m_rectDraw = RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
        if (dc.StartPage() <= 0) {
            failed = true;
            break;
        }
        OnPrint(&dc, &info);
        if (dc.EndPage() <= 0) {
            failed = true;
            break;
        }
        PumpPending();
        if (box.Cancelled()) break;
    }
    // Cancel drops the whole job even when it was pressed during the last page. A view that stops
    // through m_bContinuePrinting has simply finished, and its pages go out with EndDoc.
    const bool cancelled = box.Cancelled();
    if (failed || cancelled) dc.AbortDoc();
    else if (dc.EndDoc() <= 0) failed = true;
    box.Close();
    OnEndPrinting(&dc, &info);
    if (failed) Tell(platform::print::LastPrintError());
}
