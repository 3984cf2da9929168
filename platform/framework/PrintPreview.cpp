// Print preview: a window over the main frame's client that draws the view's
// pages through its OnPrint on contexts answering the printer's capabilities
// and metrics, scaled to the window; one or two pages, zoom, next and previous.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "platform/controls/ControlDefs.h"
#include "platform/controls/Mnemonic.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/View.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/SysColors.h"
#include "platform/print/PageGeometry.h"
#include "platform/print/PrintTarget.h"

namespace {

// Pixels at the top kept for the buttons; pages are drawn from kBarHeight + kGap, that is 46,
// downwards.
constexpr int kBarHeight = 30;
constexpr int kGap = 16;

using platform::fw::kPreviewClose;
using platform::fw::kPreviewNext;
using platform::fw::kPreviewPages;
using platform::fw::kPreviewPrev;
using platform::fw::kPreviewPrint;
using platform::fw::kPreviewStatus;
using platform::fw::kPreviewZoomIn;
using platform::fw::kPreviewZoomOut;

// This thread's open preview. Set once the window is complete and cleared in OnDestroy;
// PreviewWindow tests the handle as well.
thread_local HWND t_preview = nullptr;

// Lives on the heap and deletes itself when its window is destroyed. It keeps the view as a
// handle, since the view may go first, and owns the print info from CountPages until OnDestroy.
class CPreviewWnd : public CWnd {
public:
    CPreviewWnd(HWND view, HWND frame, std::unique_ptr<CPrintInfo> info)
        : view_(view), frame_(frame), info_(std::move(info)) {
        // The printer's settings give the page its size and offsets; all later scaling starts from
        // this geometry.
        page_ = platform::print::GeometryFor(info_->m_pPD ? info_->m_pPD->GetDevMode() : nullptr);
    }

    bool Open() {
        // Over the frame's client area, as a window of its own that the frame
        // owns: it comes in front of the frame's other windows (the sheet or
        // dialog that asked for it) rather than under them.
        RECT client{};
        ::GetClientRect(frame_, &client);
        ::MapWindowPoints(frame_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        // A class background brush given as a system colour is the colour's index plus one.
        if (!CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_APPWORKSPACE + 1))),
                      "Print Preview", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, client.left, client.top,
                      client.right - client.left, client.bottom - client.top, frame_, nullptr))
            return false;
        struct Button {
            UINT id;
            const char* text;
            int width;
        } buttons[] = {{kPreviewPrint, "&Print...", 60},    {kPreviewNext, "&Next Page", 70},
                       {kPreviewPrev, "Pre&v Page", 70},    {kPreviewPages, "&Two Page", 70},
                       {kPreviewZoomIn, "Zoom &In", 60},    {kPreviewZoomOut, "Zoom &Out", 60},
                       {kPreviewClose, "&Close", 60}};
        // Each button starts 4 pixels after the one before: Print at 4 is 60 wide, so Next is at
        // 68 and Prev at 142. The status text follows the last button.
        int x = 4;
        for (const auto& b : buttons) {
            ::CreateWindowEx(0, WC_BUTTON, b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 4, b.width, 22, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<uintptr_t>(b.id)), nullptr, nullptr);
            x += b.width + 4;
        }
        ::CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE, x + 8, 8, 120, 16, m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(kPreviewStatus)), nullptr, nullptr);
        // Must come before Show, which writes the page total and enables Next and Prev by it.
        CountPages();
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        t_preview = m_hWnd;
        Show();
        ::SetFocus(m_hWnd);
        return true;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        switch (LOWORD(wParam)) {
            // The sum is made in signed int, because going back from page 1 in UINT would wrap to
            // a huge number; Go then clamps it.
            case kPreviewNext: Go(static_cast<int>(current_) + Step()); return TRUE;
            case kPreviewPrev: Go(static_cast<int>(current_) - Step()); return TRUE;
            case kPreviewPages:
                twoPages_ = !twoPages_;
                ::SetDlgItemText(m_hWnd, kPreviewPages, twoPages_ ? "&One Page" : "&Two Page");
                Show();
                return TRUE;
            // Zoom multiplies the fitted size and stays between 1 and 4. Steps in are 1, 1.5,
            // 2.25, 3.375, 4; from 4 the way out is about 2.67, 1.78, 1.19, 1.
            case kPreviewZoomIn: zoom_ = std::min(zoom_ * 1.5, 4.0); Show(); return TRUE;
            case kPreviewZoomOut: zoom_ = std::max(zoom_ / 1.5, 1.0); Show(); return TRUE;
            case kPreviewPrint: {
                // Printing starts afresh on the main frame, as its own command.
                HWND frame = frame_;
                // End destroys the window and, through PostNcDestroy, this object, so no member
                // may be read after it; hence the local copy of the frame. The command is posted
                // so that it runs after this handler has returned.
                End();
                ::PostMessage(frame, WM_COMMAND, ID_FILE_PRINT, 0);
                return TRUE;
            }
            case kPreviewClose: End(); return TRUE;
            default: return CWnd::OnCommand(wParam, lParam);
        }
    }

    void End() { DestroyWindow(); }

protected:
    void PostNcDestroy() override { delete this; }
    // However the preview ends (its buttons, Esc, its frame closing), the view hears of it once.
    afx_msg void OnDestroy() {
        if (t_preview == m_hWnd) t_preview = nullptr;
        // Closes what CountPages began with OnBeginPrinting. If the view's window has already gone
        // there is nobody to tell, and the step is skipped.
        if (CView* view = View()) {
            info_->m_bPreview = TRUE;
            CDC dc;
            dc.AttachTarget(std::make_shared<platform::print::PreviewTarget>(page_, 0.01));
            view->OnEndPrinting(&dc, info_.get());
        }
        CWnd::OnDestroy();
    }
    // Pages are not cached: each paint has the view draw the visible ones again at the current
    // scale.
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        const double scale = Scale(client);
        const int w = static_cast<int>(page_.width * scale), h = static_cast<int>(page_.height * scale);
        const UINT shown = Shown();
        // Centres the row of pages. With a client 1000 wide and two pages of 400, (1000 - 2 * 416
        // + 16) / 2 gives 92 on either side. A row too wide for the window starts at kGap, so its
        // left edge stays in sight.
        int x = std::max(kGap, (static_cast<int>(client.right) - static_cast<int>(shown) * (w + kGap) + kGap) / 2);
        for (UINT i = 0; i < shown; ++i) {
            auto picture = Render(current_ + i, scale);
            dc.FillSolidRect(x + 4, kBarHeight + kGap + 4, w, h, RGB(64, 64, 64));  // the page's shadow
            // Without a picture, because the view has gone, the grey shadow alone is painted.
            if (picture) dc.DrawImage(x, kBarHeight + kGap, w, h, picture->Picture());
            x += w + kGap;
        }
    }
    // The keys do not look at whether Next or Prev is enabled; they rely on Go to keep the page in
    // range.
    afx_msg void OnKeyDown(UINT key, UINT, UINT) {
        if (key == VK_NEXT) OnCommand(kPreviewNext, 0);
        else if (key == VK_PRIOR) OnCommand(kPreviewPrev, 0);
        else if (key == VK_ESCAPE) End();
    }
    // Alt and a button's underlined letter presses it (Alt+P prints).
    afx_msg void OnSysChar(UINT ch, UINT repeat, UINT flags) {
        // Lowered so that Alt+P and Alt+Shift+P find the same button. A zero key ends the search
        // at once and goes to the base class.
        const char key = static_cast<char>(std::tolower(static_cast<int>(ch & 0xFF)));
        for (HWND b = ::GetWindow(m_hWnd, GW_CHILD); key && b; b = ::GetWindow(b, GW_HWNDNEXT)) {
            char text[32] = {};
            ::GetWindowText(b, text, sizeof text);
            if (::IsWindowEnabled(b) && platform::controls::Mnemonic(text) == key) {
                OnCommand(static_cast<WPARAM>(::GetDlgCtrlID(b)), 0);
                return;
            }
        }
        CWnd::OnSysChar(ch, repeat, flags);
    }
    DECLARE_MESSAGE_MAP()

private:
    // Looks the view up afresh on each call. Null when its window has gone or the handle is not a
    // CView, so callers must test the result.
    CView* View() const {
        return ::IsWindow(view_) ? dynamic_cast<CView*>(CWnd::FromHandlePermanent(view_)) : nullptr;
    }
    // Two-page mode still shows one page when the current page is the last: of 5 pages, page 5
    // stands alone.
    UINT Shown() const { return twoPages_ && current_ < pages_ ? 2 : 1; }
    int Step() const { return twoPages_ ? 2 : 1; }
    // Fits one page's height below the bar with a gap above and below, then applies the zoom. A
    // client 862 high leaves 800, so a page 1600 high gets 0.5, or 0.75 after one zoom in. The
    // floor of 0.01 keeps the scale positive when the window is shorter than the bar and gaps.
    double Scale(const RECT& client) const {
        const double fit = static_cast<double>(client.bottom - kBarHeight - 2 * kGap) / page_.height;
        return std::max(0.01, fit * zoom_);
    }
    void CountPages() {
        // The view lays its document out for the printer's page, as it does when printing.
        if (CView* view = View()) {
            CDC dc;
            // Nothing drawn on this target is shown; it is there so that the view can measure the
            // printer's page, and so its scale is tiny.
            dc.AttachTarget(std::make_shared<platform::print::PreviewTarget>(page_, 0.01));
            view->OnBeginPrinting(&dc, info_.get());
        }
        // Read after OnBeginPrinting, where the view may have set its maximum. A known number is
        // taken as it is.
        pages_ = info_->GetMaxPage();
        if (pages_ != 0xFFFF) return;
        CView* view = View();
        CDC dc;
        dc.AttachTarget(std::make_shared<platform::print::PreviewTarget>(page_, 0.01));
        // With an open end, the view is asked page by page through OnPrepareDC until it clears
        // m_bContinuePrinting. If it does so for page 4, the total is 3. The cap of 999 ends the
        // count for a view that never says stop.
        for (pages_ = 0; view && pages_ < 999;) {
            info_->m_nCurPage = pages_ + 1;
            info_->m_bContinuePrinting = TRUE;
            view->OnPrepareDC(&dc, info_.get());
            if (!info_->m_bContinuePrinting) break;
            ++pages_;
        }
        // The probe usually ends with the flag cleared, so it is set again for what follows. A
        // document with no pages still counts as one.
        info_->m_bContinuePrinting = TRUE;
        pages_ = std::max(1u, pages_);
    }
    void Go(int page) {
        current_ = static_cast<UINT>(std::clamp(page, static_cast<int>(info_->GetMinPage()), static_cast<int>(pages_)));
        Show();
    }
    // Next is enabled while pages remain after the last one shown: at page 3 of 4 in two-page
    // mode, 3 + 2 - 1 is 4, so it is off.
    void Show() {
        char text[64];
        std::snprintf(text, sizeof text, "Page %u of %u", current_, pages_);
        ::SetDlgItemText(m_hWnd, kPreviewStatus, text);
        ::EnableWindow(::GetDlgItem(m_hWnd, kPreviewNext), current_ + Shown() - 1 < pages_);
        ::EnableWindow(::GetDlgItem(m_hWnd, kPreviewPrev), current_ > info_->GetMinPage());
        Invalidate();
    }
    std::shared_ptr<platform::print::PreviewTarget> Render(UINT page, double scale) {
        CView* view = View();
        if (!view || page > pages_) return nullptr;
        auto target = std::make_shared<platform::print::PreviewTarget>(page_, scale);
        CDC dc;
        platform::gfx::Region printable = platform::gfx::Region::FromRect(
            page_.offsetX, page_.offsetY, page_.width - page_.offsetX, page_.height - page_.offsetY);
        // The origin is moved by the page's offsets, so the view's 0,0 is the corner of the
        // printable area as on the printer, and drawing is clipped to that area.
        dc.AttachTarget(target, POINT{page_.offsetX, page_.offsetY}, &printable);
        info_->m_nCurPage = page;
        // Set for each page, since an earlier OnPrepareDC may have cleared it.
        info_->m_bContinuePrinting = TRUE;
        info_->m_rectDraw = RECT{0, 0, page_.PrintableWidth(), page_.PrintableHeight()};
        view->OnPrepareDC(&dc, info_.get());
        view->OnPrint(&dc, info_.get());
        dc.DeleteDC();
        return target;
    }

    HWND view_;
    HWND frame_;
    std::unique_ptr<CPrintInfo> info_;
    platform::print::PageGeometry page_;
    UINT pages_ = 1;
    UINT current_ = 1;
    bool twoPages_ = false;
    double zoom_ = 1.0;
};

BEGIN_MESSAGE_MAP(CPreviewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_WM_SYSCHAR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

}  // namespace

namespace platform::fw {
HWND PreviewWindow() { return t_preview && ::IsWindow(t_preview) ? t_preview : nullptr; }
}  // namespace platform::fw

void CView::PrintPreview() {
    auto info = std::make_unique<CPrintInfo>();
    // Must be set before OnPreparePrinting: DoPreparePrinting reads it to take the default printer
    // instead of showing the dialog.
    info->m_bPreview = TRUE;
    if (!OnPreparePrinting(info.get()) || !info->m_pPD) return;
    HWND frame = ::GetAncestor(m_hWnd, GA_ROOT);
    // The info passes to the preview window here, and the local pointer is empty afterwards.
    auto* preview = new CPreviewWnd(m_hWnd, frame, std::move(info));
    if (!preview->Open()) delete preview;
}
