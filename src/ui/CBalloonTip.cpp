/*
 * Shows a text in a balloon-shaped popup and takes it away when the cursor moves. Show stores the
 * text and anchor, then starts the show timer or calls ShowNow at once. ShowNow measures the
 * balloon, shapes and places the window and starts the hide timer, which keeps checking the cursor
 * against the anchor. Painting rebuilds the same shape from the stored text, font and icon. Create
 * must come first, since ShowNow does nothing without a window.
 */
#include "ui/CBalloonTip.h"

#include <mutex>

#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/Images.h"
#include "platform/gfx/SysColors.h"

namespace {
// Margins around the text, the corner ellipse, the tail and the icon's gap.
constexpr int kMarginX = 12;
// Also the overlap of tail and body: the tail starts this far above the body's lower edge, so the
// two join without a gap.
constexpr int kMarginY = 10;
constexpr int kCornerW = 12;
constexpr int kCornerH = 10;
constexpr int kTailHeight = 25;
constexpr int kTailTip = 12;
constexpr int kTailBase = 25;
constexpr int kIconGap = 5;
// The same flags measure and draw the text, so the balloon fits it. DT_NOPREFIX keeps an ampersand
// as a plain character.
constexpr UINT kTextFormat = DT_LEFT | DT_TOP | DT_NOPREFIX | DT_EXPANDTABS;

void RegisterBalloonClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc{};
        if (::GetClassInfo(nullptr, CBalloonTip::kClassName, &wc)) return;
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        // A system colour is passed as a class brush by its index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = CBalloonTip::kClassName;
        ::RegisterClass(&wc);  // a failure shows as Create failing
    });
}
}  // namespace

BEGIN_MESSAGE_MAP(CBalloonTip, CWnd)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CBalloonTip::CBalloonTip() { RegisterBalloonClass(); }

// Destroys the window while the object is still a CBalloonTip, so OnDestroy can stop the timer.
CBalloonTip::~CBalloonTip() {
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CBalloonTip::Create(CWnd* parent) {
    // The window starts without a size; ShowNow gives it one.
    const BOOL ok = CreateEx(0, kClassName, nullptr, WS_POPUP, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr, nullptr);
    // Sets the default font, so a font of the caller's own has to be set after Create.
    SetFont(nullptr);
    return ok;
}

// Keeps only the handle, so the caller's font must outlive its use here.
HFONT CBalloonTip::SetFont(CFont* font) {
    const HFONT old = m_hFont;
    m_hFont = font ? static_cast<HFONT>(*font) : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    return old;
}

HICON CBalloonTip::SetIcon(HICON icon) {
    const HICON old = m_hIcon;
    m_hIcon = icon;
    // Cleared first, so that no icon, or one whose data can't be read, takes up no space.
    m_iconSize = SIZE{0, 0};
    ICONINFO info{};
    if (icon && ::GetIconInfo(icon, &info)) {
        // An icon's hotspot is its centre, so twice the hotspot is the size: 16 gives 32.
        m_iconSize = SIZE{static_cast<LONG>((info.xHotspot * 2) & 0xFF), static_cast<LONG>((info.yHotspot * 2) & 0xFF)};
        ::DeleteObject(info.hbmMask);
        ::DeleteObject(info.hbmColor);
        if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return old;
}

UINT CBalloonTip::SetShowDelay(UINT ms) {
    const UINT old = m_nShowDelay;
    m_nShowDelay = ms;
    return old;
}

UINT CBalloonTip::SetHideInterval(UINT ms) {
    const UINT old = m_nHideInterval;
    m_nHideInterval = ms;
    return old;
}

BOOL CBalloonTip::SetDelayedShow(BOOL on) {
    const BOOL old = m_bDelayedShow;
    m_bDelayedShow = on != FALSE;
    return old;
}

void CBalloonTip::KillKeptTimer() {
    if (m_nTimer && m_hWnd) KillTimer(m_nTimer);
    m_nTimer = 0;
}

void CBalloonTip::Show(const std::string& text, const POINT* pt) {
    if (text.empty()) HideIfMoved();
    if (pt) {
        m_anchor = *pt;
    } else {
        ::GetCursorPos(&m_anchor);
    }
    m_bTailRight = m_anchor.x - m_size.cx >= 0;  // it fits left of the anchor
    m_strText = text;
    if (m_bDelayedShow) {
        // Setting a timer with the same id restarts its wait, so with quick calls only the last
        // text appears.
        m_nTimer = SetTimer(kShowTimer, m_nShowDelay);
    } else {
        ShowNow();
    }
}

// Works out the shape for both ShowNow and OnPaint. A text of 100 by 13 without an icon gives a
// body of 124 by 33 and a window of 124 by 58.
void CBalloonTip::BuildRegion(CDC* dc, CRgn& region, SIZE& size) {
    HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), m_hFont);
    CRect r(0, 0, 0, 0);
    dc->DrawText(m_strText, &r, kTextFormat | DT_CALCRECT);
    ::SelectObject(dc->GetSafeHdc(), oldFont);
    r.InflateRect(kMarginX, kMarginY);
    if (m_hIcon) {
        r.right += m_iconSize.cx + kIconGap;
        if (r.Height() < m_iconSize.cy) r.bottom = r.top + m_iconSize.cy;
    }
    const int w = r.Width(), h = r.Height();
    POINT tail[3];
    if (m_bTailRight) {
        // For that body the right-hand tail has its base from 87 to 112 at height 23 and its tip
        // at (112, 48).
        tail[0] = {w - kTailTip, h - kMarginY};
        tail[1] = {w - kTailTip, h + kTailHeight - kMarginY};
        tail[2] = {w - kTailTip - kTailBase, h - kMarginY};
    } else {
        tail[0] = {kTailTip, h - kMarginY};
        tail[1] = {kTailTip, h + kTailHeight - kMarginY};
        tail[2] = {kTailTip + kTailBase, h - kMarginY};
    }
    CRgn body, spike;
    body.CreateRoundRectRgn(0, 0, w, h, kCornerW, kCornerH);
    spike.CreatePolygonRgn(tail, 3, ALTERNATE);
    // CombineRgn writes into an existing region, so an empty one is made first.
    region.CreateRectRgn(0, 0, 0, 0);
    region.CombineRgn(&body, &spike, RGN_OR);
    size = SIZE{w, h + kTailHeight};
}

void CBalloonTip::ShowNow() {
    if (!m_hWnd) return;
    // SetWindowRgn takes over the handle, which is why it is detached below instead of being freed
    // here.
    CRgn region;
    {
        CClientDC dc(this);
        BuildRegion(&dc, region, m_size);
    }
    ::SetWindowRgn(m_hWnd, static_cast<HRGN>(region.Detach()), TRUE);
    // Puts the tail's tip on the anchor. With the tail on the right, the tip is 12 in from the
    // right edge, hence the plus 12; in height it lies 10 above the window's lower edge.
    const int left = m_bTailRight ? m_anchor.x - m_size.cx + kTailTip : m_anchor.x - kTailTip;
    const int top = m_anchor.y - m_size.cy + kMarginY;
    // The balloon must not take the focus from the window being used.
    SetWindowPos(&wndTop, left, top, m_size.cx, m_size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
    m_nTimer = SetTimer(kHideTimer, m_nHideInterval);
}

void CBalloonTip::HideIfMoved() {
    POINT p{};
    ::GetCursorPos(&p);
    // A move of one pixel is enough. An anchor away from the cursor therefore hides the balloon at
    // the first check.
    if (p.x == m_anchor.x && p.y == m_anchor.y) return;
    KillKeptTimer();
    if (m_hWnd) ShowWindow(SW_HIDE);
}

void CBalloonTip::OnPaint() {
    CPaintDC dc(this);
    CBrush fill, outer, inner;
    fill.CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
    outer.CreateSolidBrush(::GetSysColor(COLOR_SCROLLBAR));
    inner.CreateSolidBrush(::GetSysColor(COLOR_WINDOWTEXT));
    CRgn region;
    SIZE size{};
    BuildRegion(&dc, region, size);
    dc.FillRgn(&region, &fill);
    dc.FrameRgn(&region, &outer, 3, 3);
    // Drawn over the wider frame, leaving one pixel of text colour outside and two of the softer
    // colour within.
    dc.FrameRgn(&region, &inner, 1, 1);
    CRect text;
    GetClientRect(&text);
    text.left += kMarginX + (m_hIcon ? m_iconSize.cx + kIconGap : 0);
    text.top += kMarginY;
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), m_hFont);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_strText, &text, kTextFormat);
    if (m_hIcon) ::DrawIconEx(dc.GetSafeHdc(), kMarginX, kMarginY, m_hIcon, m_iconSize.cx, m_iconSize.cy, 0, nullptr,
                              DI_NORMAL);
    ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void CBalloonTip::OnDestroy() {
    KillKeptTimer();
    Default();
}

void CBalloonTip::OnTimer(UINT_PTR id) {
    if (id == kShowTimer) {
        // Must come before ShowNow, which stores the hide timer in the same field; killing
        // afterwards would stop that one. It also keeps the show timer from firing again.
        KillKeptTimer();
        ShowNow();
    } else if (id == kHideTimer) {
        HideIfMoved();
    }
    Default();
}
