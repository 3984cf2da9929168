// Static control: text (left, centred, right, with or without word wrap),
// filled and framed rectangles, etched lines, a picture, a sunken edge.
#include <algorithm>

#include "platform/controls/Control.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Drawing.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

class Static : public Control {
public:
    explicit Static(HWND hwnd) : Control(hwnd) {}

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
            case WM_NCHITTEST:
                // Clicks pass through to the window below unless the static reports them.
                return (Style() & SS_NOTIFY) ? 1 : -1;
            case WM_LBUTTONDOWN:
                if (Style() & SS_NOTIFY) Command(STN_CLICKED);
                return 0;
            case WM_LBUTTONDBLCLK:
                if (Style() & SS_NOTIFY) Command(STN_DBLCLK);
                return 0;
            case WM_GETDLGCODE:
                return DLGC_STATIC;
            case STM_SETIMAGE:
            case STM_SETICON: {
                HANDLE old = image_;
                image_ = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
                Redraw();
                return reinterpret_cast<LRESULT>(old);
            }
            case STM_GETIMAGE:
            case STM_GETICON:
                return reinterpret_cast<LRESULT>(image_);
            default:
                return Control::Handle(msg, wParam, lParam);
        }
    }

    void Paint(HDC dc) override {
        RECT rc = Client();
        const DWORD style = Style();
        const DWORD type = style & SS_TYPEMASK;
        switch (type) {
            case SS_BLACKRECT: FillSolid(dc, rc, GetSysColor(COLOR_WINDOWFRAME)); return;
            case SS_GRAYRECT: FillSolid(dc, rc, GetSysColor(COLOR_BTNSHADOW)); return;
            case SS_WHITERECT: FillSolid(dc, rc, GetSysColor(COLOR_WINDOW)); return;
            case SS_BLACKFRAME: DrawBox(dc, rc, GetSysColor(COLOR_WINDOWFRAME)); return;
            case SS_GRAYFRAME: DrawBox(dc, rc, GetSysColor(COLOR_BTNSHADOW)); return;
            case SS_WHITEFRAME: DrawBox(dc, rc, GetSysColor(COLOR_WINDOW)); return;
            default: break;
        }
        HBRUSH brush = LabelBackground(dc);
        FillRect(dc, &rc, brush);
        if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME) {
            RECT line = rc;
            if (type == SS_ETCHEDHORZ) line.bottom = line.top + 2;
            if (type == SS_ETCHEDVERT) line.right = line.left + 2;
            DrawEdge(dc, &line, EDGE_ETCHED, BF_RECT);
            return;
        }
        if (style & SS_SUNKEN) DrawFrame3d(dc, rc, true);
        if (type == SS_BITMAP || type == SS_ICON) {
            PaintImage(dc, rc, (style & SS_CENTERIMAGE) != 0);
            return;
        }
        if (type == SS_OWNERDRAW) {
            DRAWITEMSTRUCT dis{ODT_STATIC, static_cast<UINT>(Id()), 0, ODA_DRAWENTIRE, Enabled() ? 0u : ODS_DISABLED,
                               hwnd_, dc, Client(), 0};
            if (HWND p = NotifyTarget()) SendMessage(p, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
            return;
        }
        UINT fmt = DT_NOCLIP;
        if (type == SS_CENTER) fmt |= DT_CENTER;
        else if (type == SS_RIGHT) fmt |= DT_RIGHT;
        if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) fmt |= DT_SINGLELINE;
        else fmt |= DT_WORDBREAK;
        if (style & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
        if (style & SS_ENDELLIPSIS) fmt |= DT_END_ELLIPSIS;
        const COLORREF ink = Enabled() ? CDC::FromHandle(dc)->GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
        DrawTextIn(dc, Font(), Text(), rc, fmt, ink);
    }

private:
    void PaintImage(HDC dc, const RECT& rc, bool centre) {
        if (!image_) return;
        BITMAP bm{};
        if (!GetObject(image_, sizeof bm, &bm)) return;
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, image_);
        int x = rc.left, y = rc.top;
        if (centre) {
            x = rc.left + ((rc.right - rc.left) - bm.bmWidth) / 2;
            y = rc.top + ((rc.bottom - rc.top) - bm.bmHeight) / 2;
        }
        BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }

    HANDLE image_ = nullptr;
};

}  // namespace

bool RegisterStaticClass() { return RegisterControlClass(WC_STATIC, &ControlProc<Static>, CS_DBLCLKS); }

}  // namespace platform::controls
