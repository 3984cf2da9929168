/*
 * Opens an alert pop-up a pixel at a time on one timer, keeps it up on a second one, then hides it
 * at zero size, ready to open again. Create sets the font, place and times and starts the growth;
 * SetText may restart it. OnTimer goes by the height reached so far, so whatever hides the pop-up
 * must set that height back to 0. Mouse clicks reach Collapse, which ends either phase.
 */
#include "marketwatch/CPopupMessage.h"

#include <cstdio>

#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/SysColors.h"
#include "runtime/SessionLink.h"

BEGIN_MESSAGE_MAP(CPopupMessage, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_NCHITTEST()
    ON_WM_CLOSE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr char kCloseMark[] = "Close";
constexpr int kCloseStrip = 12;

}  // namespace

CPopupMessage::CPopupMessage() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = "Popup Message";
    AfxRegisterClass(&wc);  // registered once for the program
}

// The window goes before the font it paints with. A font handed in by the caller is not deleted
// here.
CPopupMessage::~CPopupMessage() {
    if (GetSafeHwnd()) DestroyWindow();
    if (m_bOwnsFont) m_OwnFont.DeleteObject();
}

void CPopupMessage::SetColours(const COLORREF* textColour, const COLORREF* backColour) {
    m_bCustomColours = textColour && backColour;
    if (m_bCustomColours) {
        m_crText = *textColour;
        m_crBack = *backColour;
    }
}

void CPopupMessage::Create(const std::string& text, const RECT& rect, int displayMs, const COLORREF* textColour,
                           const COLORREF* backColour, CFont* font, int stepMs) {
    CSessionLink* link = GetSessionLink();
    CWnd* owner = link ? link->GetMainFrame() : nullptr;
    // The framework's default class takes double clicks, which close the pop-up.
    if (!CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE | WS_DLGFRAME, 0, 0, 0, 0,
                  owner ? owner->GetSafeHwnd() : nullptr, nullptr))
        return;
    // A caller's font is borrowed: only the pointer is kept, so the font must outlive its use in
    // OnPaint and GetCloseRect. Without one, a font from an earlier call stays.
    if (font) {
        if (m_bOwnsFont) m_OwnFont.DeleteObject();
        m_pFont = font;
        m_bOwnsFont = false;
    } else if (!m_pFont) {
        LOGFONT lf{};
        lf.lfHeight = 80;
        lf.lfWeight = 700;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
        m_OwnFont.CreatePointFontIndirect(&lf);
        m_pFont = &m_OwnFont;
        m_bOwnsFont = true;
    }
    m_Text = text;
    m_Rect = rect;
    m_nStepMs = stepMs;
    m_nDisplayMs = displayMs;
    SetColours(textColour, backColour);
    SetTimer(kOpenTimer, static_cast<UINT>(m_nStepMs), nullptr);
}

std::string CPopupMessage::SetText(const std::string& text, int displayMs, const COLORREF* textColour,
                                   const COLORREF* backColour) {
    std::string old = m_Text;
    m_Text = text;
    // Compared before the new time is stored. On a fully open pop-up the next tick finds nothing
    // left to grow and starts the display timer anew: a change from 5000 to 8000 ms gives 8000 ms
    // from that tick.
    if (displayMs != 0 && displayMs != m_nDisplayMs) SetTimer(kOpenTimer, static_cast<UINT>(m_nStepMs), nullptr);
    m_nDisplayMs = displayMs;
    SetColours(textColour, backColour);
    if (GetSafeHwnd()) {
        Invalidate();
        // Collapse and the display timer leave the height at 0, so a hidden pop-up grows from the
        // top again.
        if (!IsWindowVisible()) SetTimer(kOpenTimer, static_cast<UINT>(m_nStepMs), nullptr);
    }
    return old;
}

RECT CPopupMessage::SetRect(const RECT& rect) {
    const RECT old = m_Rect;
    // Nothing moves here: OnTimer reads the rectangle at each tick, so a growing pop-up takes it
    // up at the next step.
    m_Rect = rect;
    return old;
}

int CPopupMessage::SetStepPeriod(int stepMs) {
    const int old = m_nStepMs;
    m_nStepMs = stepMs;
    return old;
}

// Moving or hiding the window may let this thread take a message another
// thread sends meanwhile, and that one may destroy and delete the pop-up (its
// dialog going at a logoff): nothing of the object is touched after those calls.
void CPopupMessage::OnTimer(UINT_PTR id) {
    const HWND self = m_hWnd;
    const RECT r = m_Rect;
    if (id == kOpenTimer) {
        if (m_nCurrentHeight < r.bottom - r.top) {
            // The old height is shown, then counted up: for a 100-pixel rectangle the ticks show
            // 0, 1 and so on to 99, and the one after ends the growth.
            const int shown = m_nCurrentHeight++;
            ::SetWindowPos(self, HWND_TOPMOST, r.left, r.top, r.right - r.left, shown, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            KillTimer(kOpenTimer);
            if (m_nDisplayMs != 0) SetTimer(kDisplayTimer, static_cast<UINT>(m_nDisplayMs), nullptr);
        }
    } else if (id == kDisplayTimer) {
        KillTimer(kDisplayTimer);
        m_nCurrentHeight = 0;
        ::ShowWindow(self, SW_HIDE);
        ::MoveWindow(self, 0, 0, 0, 0, TRUE);
    }
}

// A click can come while either timer runs, so both are stopped; an open timer left running would
// show the window again at its next tick.
void CPopupMessage::Collapse() {
    KillTimer(kOpenTimer);
    KillTimer(kDisplayTimer);
    ShowWindow(SW_HIDE);
    m_nCurrentHeight = 0;
    MoveWindow(0, 0, 0, 0);
}

CRect CPopupMessage::GetCloseRect() {
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    // Measured in the font OnPaint draws with, so that the clickable area fits the mark.
    CFont* old = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    const SIZE extent = dc.GetTextExtent(kCloseMark);
    if (old) dc.SelectObject(old);
    return CRect(client.right - extent.cx, client.top, client.right, client.top + extent.cy);
}

void CPopupMessage::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_bCustomColours) {
        dc.SetTextColor(m_crText);
        dc.SetBkColor(m_crBack);
        dc.FillSolidRect(&client, m_crBack);
    } else {
        dc.FillSolidRect(&client, RGB(255, 255, 255));
    }
    CFont* old = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    CRect strip(client.left, client.top, client.right, client.top + kCloseStrip);
    dc.DrawText(kCloseMark, &strip, DT_RIGHT);
    CRect body = client;
    // The text's area starts a quarter of the way down: at 25 in a client area 100 high.
    body.top += client.Height() / 4;
    dc.DrawText(m_Text, &body, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    if (old) dc.SelectObject(old);
}

LRESULT CPopupMessage::OnNcHitTest(CPoint point) {
    // Over a caption Windows sends non-client button messages, so a drag that starts on the mark
    // does not reach OnLButtonDown and close the pop-up.
    const LRESULT hit = CWnd::OnNcHitTest(point);
    // Ctrl+Shift held: the client area drags the pop-up as a caption would.
    if (hit == HTCLIENT && (::GetKeyState(VK_CONTROL) < 0) && (::GetKeyState(VK_SHIFT) < 0)) return HTCAPTION;
    return hit;
}

void CPopupMessage::OnClose() {}  // the system close command leaves it open

void CPopupMessage::OnLButtonDown(UINT, CPoint point) {
    // A single left click closes only on the mark; double clicks and right clicks close anywhere
    // in the client area.
    if (GetCloseRect().PtInRect(point)) Collapse();
    Default();
}

void CPopupMessage::OnLButtonDblClk(UINT, CPoint) {
    Collapse();
    Default();
}

void CPopupMessage::OnRButtonDown(UINT, CPoint) {
    Collapse();
    Default();
}
