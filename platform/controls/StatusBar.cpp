// The status bar ("msctls_statusbar32"): a strip along the bottom of its
// parent split into panes with text, or one simple pane; it keeps itself at
// the parent's bottom edge whenever it is sized.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/BarDefs.h"
#include "platform/controls/Control.h"
#include "platform/controls/Drawing.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

constexpr int kMaxParts = 256;

class StatusBar : public Control {
public:
    explicit StatusBar(HWND hwnd) : Control(hwnd) {}
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    struct Pane {
        std::string text;
        UINT flags = 0;
        LPARAM data = 0;  // an owner-drawn pane's value
    };
    int Height() const { return std::max(minHeight_, LineHeight(Font()) + 8); }
    void Place() {
        HWND parent = GetParent(hwnd_);
        if (!parent || placing_ || (Style() & (CCS_NOPARENTALIGN | CCS_NORESIZE))) return;
        placing_ = true;
        RECT pc{};
        GetClientRect(parent, &pc);
        const bool top = (Style() & CCS_BOTTOM) == CCS_TOP;
        MoveWindow(hwnd_, 0, top ? 0 : pc.bottom - Height(), pc.right, Height(), TRUE);
        placing_ = false;
    }
    int PaneCount() const { return simple_ ? 1 : static_cast<int>(rights_.size()); }
    RECT PaneRect(int i) const {
        const RECT c = Client();
        if (simple_) return RECT{0, 2, c.right, c.bottom};
        const int left = i == 0 ? 0 : rights_[static_cast<size_t>(i - 1)] + 2;
        int right = rights_[static_cast<size_t>(i)];
        if (right < 0 || right > c.right) right = c.right;
        return RECT{std::min<int>(left, c.right), 2, right, c.bottom};
    }
    Pane* PaneAt(int part) {
        if (part == static_cast<int>(SB_SIMPLEID)) return &simplePane_;
        if (part < 0 || part >= static_cast<int>(panes_.size())) return nullptr;
        return &panes_[static_cast<size_t>(part)];
    }
    int PartAt(POINT p) const {
        for (int i = 0; i < PaneCount(); ++i)
            if (Contains(PaneRect(i), p)) return simple_ ? static_cast<int>(SB_SIMPLEID) : i;
        return -1;
    }
    void NotifyMouse(UINT code, POINT p) {
        NMMOUSE nm{};
        const int part = PartAt(p);
        nm.dwItemSpec = static_cast<DWORD_PTR>(static_cast<intptr_t>(part));
        nm.pt = p;
        Notify(nm.hdr, code);
    }

    std::vector<int> rights_{-1};
    std::vector<Pane> panes_{Pane{}};
    Pane simplePane_;
    bool simple_ = false;
    bool placing_ = false;
    int minHeight_ = 0;
    COLORREF bk_ = CLR_DEFAULT;
};

void StatusBar::Paint(HDC dc) {
    const RECT c = Client();
    FillSolid(dc, c, bk_ == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : bk_);
    for (int i = 0; i < PaneCount(); ++i) {
        const Pane& pane = simple_ ? simplePane_ : panes_[static_cast<size_t>(i)];
        RECT r = PaneRect(i);
        if (r.right <= r.left) continue;
        if (!(pane.flags & SBT_NOBORDERS)) {
            const bool raised = (pane.flags & SBT_POPOUT) != 0;
            const COLORREF tl = GetSysColor(raised ? COLOR_3DHILIGHT : COLOR_3DSHADOW);
            const COLORREF br = GetSysColor(raised ? COLOR_3DSHADOW : COLOR_3DHILIGHT);
            FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, tl);
            FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
            FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
            FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
        }
        Inflate(r, -1, -1);
        if (pane.flags & SBT_OWNERDRAW) {
            DRAWITEMSTRUCT dis{};
            dis.CtlID = static_cast<UINT>(Id());
            dis.itemID = static_cast<UINT>(simple_ ? SB_SIMPLEID : static_cast<UINT>(i));
            dis.hwndItem = hwnd_;
            dis.hDC = dc;
            dis.rcItem = r;
            dis.itemData = static_cast<ULONG_PTR>(pane.data);
            if (HWND target = NotifyTarget()) SendMessage(target, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        // A tab in the text centres what follows it; a second tab right-aligns it.
        std::string left = pane.text, centre, right;
        const size_t t1 = left.find('\t');
        if (t1 != std::string::npos) {
            centre = left.substr(t1 + 1);
            left.resize(t1);
            const size_t t2 = centre.find('\t');
            if (t2 != std::string::npos) {
                right = centre.substr(t2 + 1);
                centre.resize(t2);
            }
        }
        RECT tr{r.left + 2, r.top, r.right - 2, r.bottom};
        const UINT f = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        const COLORREF fg = GetSysColor(COLOR_BTNTEXT);
        DrawTextIn(dc, Font(), left, tr, f | DT_LEFT | DT_END_ELLIPSIS, fg);
        if (!centre.empty()) DrawTextIn(dc, Font(), centre, tr, f | DT_CENTER, fg);
        if (!right.empty()) DrawTextIn(dc, Font(), right, tr, f | DT_RIGHT, fg);
    }
    if (Style() & SBARS_SIZEGRIP) {
        for (int k = 0; k < 3; ++k) {
            const int off = 4 + k * 4;
            for (int d = 0; d < 2; ++d) {
                HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(d == 0 ? COLOR_3DHILIGHT : COLOR_3DSHADOW));
                HGDIOBJ old = SelectObject(dc, pen);
                MoveToEx(dc, c.right - off + d, c.bottom - 1, nullptr);
                LineTo(dc, c.right, c.bottom - off - 1 + d);
                SelectObject(dc, old);
                DeleteObject(pen);
            }
        }
    }
}

LRESULT StatusBar::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            Place();
            return 0;
        case WM_SIZE:
            Place();
            Redraw();
            return 0;
        case WM_SETTEXT: {
            const char* t = reinterpret_cast<const char*>(lParam);
            panes_[0].text = t ? t : "";
            Redraw();
            return DefWindowProc(hwnd_, msg, wParam, lParam);
        }
        case WM_LBUTTONUP: NotifyMouse(NM_CLICK, PointOf(lParam)); return 0;
        case WM_LBUTTONDBLCLK: NotifyMouse(NM_DBLCLK, PointOf(lParam)); return 0;
        case WM_RBUTTONUP: NotifyMouse(NM_RCLICK, PointOf(lParam)); return 0;
        case WM_RBUTTONDBLCLK: NotifyMouse(NM_RDBLCLK, PointOf(lParam)); return 0;
        case SB_SETPARTS: {
            const auto* rights = reinterpret_cast<const int*>(lParam);
            const int n = static_cast<int>(wParam);
            if (!rights || n <= 0 || n > kMaxParts) return FALSE;
            rights_.assign(rights, rights + n);
            panes_.resize(static_cast<size_t>(n));
            Redraw();
            return TRUE;
        }
        case SB_GETPARTS: {
            auto* out = reinterpret_cast<int*>(lParam);
            const int n = static_cast<int>(rights_.size());
            if (out)
                for (int i = 0; i < std::min(n, static_cast<int>(wParam)); ++i) out[i] = rights_[static_cast<size_t>(i)];
            return n;
        }
        case SB_SETTEXT: {
            Pane* pane = PaneAt(static_cast<int>(wParam & 0xFF));
            if (!pane) return FALSE;
            pane->flags = static_cast<UINT>(wParam) & 0xFF00u;
            if (pane->flags & SBT_OWNERDRAW) pane->data = lParam;
            else pane->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            Redraw();
            return TRUE;
        }
        case SB_GETTEXT:
        case SB_GETTEXTLENGTH: {
            Pane* pane = PaneAt(static_cast<int>(wParam & 0xFF));
            if (!pane) return 0;
            if (pane->flags & SBT_OWNERDRAW) return pane->data;
            if (msg == SB_GETTEXT && lParam) std::strcpy(reinterpret_cast<char*>(lParam), pane->text.c_str());
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pane->text.size()), static_cast<WORD>(pane->flags)));
        }
        case SB_GETRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            const int i = static_cast<int>(wParam);
            if (!r || i < 0 || i >= PaneCount()) return FALSE;
            *r = PaneRect(i);
            return TRUE;
        }
        case SB_SIMPLE: simple_ = wParam != 0; Redraw(); return 0;
        case SB_ISSIMPLE: return simple_ ? TRUE : FALSE;
        case SB_SETMINHEIGHT: minHeight_ = static_cast<int>(wParam); Place(); return 0;
        case SB_GETBORDERS: {
            auto* b = reinterpret_cast<int*>(lParam);
            if (!b) return FALSE;
            b[0] = 0;
            b[1] = 2;
            b[2] = 2;
            return TRUE;
        }
        case SB_SETBKCOLOR: {
            const COLORREF old = bk_;
            bk_ = static_cast<COLORREF>(lParam);
            Redraw();
            return static_cast<LRESULT>(old);
        }
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterStatusBarClass() { return RegisterControlClass(STATUSCLASSNAME, &ControlProc<StatusBar>, CS_DBLCLKS); }

}  // namespace platform::controls
