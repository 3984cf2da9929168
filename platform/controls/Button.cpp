// Buttons: push and default push, check boxes (two and three states, manual
// and automatic), radio buttons (automatic ones keep their group to one
// checked), group boxes and owner-drawn buttons. A click, Space, BM_CLICK or
// the mnemonic changes the state first and then tells the parent BN_CLICKED.
#include <algorithm>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/display/Display.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

class Button : public Control {
public:
    explicit Button(HWND hwnd) : Control(hwnd) {}

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
            case WM_GETDLGCODE:
                switch (Type()) {
                    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                    case BS_PUSHBUTTON:
                    case BS_OWNERDRAW:
                    case BS_USERBUTTON:
                    case BS_PUSHBOX: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                    case BS_RADIOBUTTON:
                    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
                    case BS_GROUPBOX: return DLGC_STATIC;
                    default: return DLGC_BUTTON;
                }
            case WM_LBUTTONDBLCLK:
                if (Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON || Type() == BS_OWNERDRAW ||
                    (Style() & BS_NOTIFY)) {
                    Command(BN_DOUBLECLICKED);
                    return 0;
                }
                [[fallthrough]];
            case WM_LBUTTONDOWN:
                if (Type() == BS_GROUPBOX) return 0;
                if (!HasFocus()) SetFocus(hwnd_);
                SetCapture(hwnd_);
                mouseDown_ = true;
                SetPushed(true);
                return 0;
            case WM_MOUSEMOVE:
                if (mouseDown_) SetPushed(Contains(Client(), PointOf(lParam)));
                return 0;
            case WM_LBUTTONUP:
                if (!mouseDown_) return 0;
                mouseDown_ = false;
                if (GetCapture() == hwnd_) ReleaseCapture();
                if (pushed_) {
                    SetPushed(false);
                    if (Contains(Client(), PointOf(lParam))) Click();
                }
                return 0;
            case WM_CAPTURECHANGED:
                if (mouseDown_ && reinterpret_cast<HWND>(lParam) != hwnd_) {
                    mouseDown_ = false;
                    SetPushed(false);
                }
                return 0;
            case WM_KEYDOWN:
                if (wParam == vk::kSpace && Type() != BS_GROUPBOX) {
                    spaceDown_ = true;
                    SetPushed(true);
                }
                return 0;
            case WM_KEYUP:
                if (wParam == vk::kSpace && spaceDown_) {
                    spaceDown_ = false;
                    SetPushed(false);
                    Click();
                }
                return 0;
            case WM_CHAR:
                return 0;
            case WM_SETFOCUS:
                focus_ = true;
                action_ = ODA_FOCUS;
                Redraw();
                if (Style() & BS_NOTIFY) Command(BN_SETFOCUS);
                return 0;
            case WM_KILLFOCUS:
                focus_ = false;
                action_ = ODA_FOCUS;
                spaceDown_ = false;
                if (pushed_ && !mouseDown_) SetPushed(false);
                Redraw();
                if (Style() & BS_NOTIFY) Command(BN_KILLFOCUS);
                return 0;
            case BM_CLICK:
                Click();
                return 0;
            case BM_GETCHECK:
                return check_;
            case BM_SETCHECK: {
                const UINT t = Type();
                if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_GROUPBOX || t == BS_OWNERDRAW) return 0;
                UINT v = static_cast<UINT>(wParam);
                if (v == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) v = BST_CHECKED;
                if (v != check_) {
                    check_ = v;
                    Redraw();
                }
                return 0;
            }
            case BM_GETSTATE:
                return check_ | (pushed_ ? BST_PUSHED : 0) | (focus_ ? BST_FOCUS : 0);
            case BM_SETSTATE:
                SetPushed(wParam != 0);
                return 0;
            case BM_SETSTYLE: {
                const DWORD style = (Style() & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
                SetWindowLongPtr(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style));
                if (LOWORD(lParam)) Redraw();
                return 0;
            }
            case BM_SETIMAGE: {
                HANDLE old = image_;
                image_ = reinterpret_cast<HANDLE>(lParam);
                Redraw();
                return reinterpret_cast<LRESULT>(old);
            }
            case BM_GETIMAGE:
                return reinterpret_cast<LRESULT>(image_);
            case WM_ENABLE:
                if (!wParam && (Style() & BS_NOTIFY)) Command(BN_DISABLE);
                return Control::Handle(msg, wParam, lParam);
            case WM_NCHITTEST:
                // A group box's buttons often lie above it in the z-order and within it: the mouse goes to them.
                if (Type() == BS_GROUPBOX) return HTTRANSPARENT;
                return Control::Handle(msg, wParam, lParam);
            case WM_CREATE:
            case WM_SIZE:
            case WM_SETFONT:
            case WM_SETTEXT: {
                const LRESULT r = Control::Handle(msg, wParam, lParam);
                if (Type() == BS_GROUPBOX) ShapeGroup();
                return r;
            }
            default:
                return Control::Handle(msg, wParam, lParam);
        }
    }

    void Paint(HDC dc) override {
        switch (Type()) {
            case BS_OWNERDRAW: PaintOwnerDraw(dc); break;
            case BS_GROUPBOX: PaintGroup(dc); break;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                if (Style() & BS_PUSHLIKE) PaintPush(dc, pushed_ || check_ == BST_CHECKED);
                else PaintCheck(dc);
                break;
            default: PaintPush(dc, pushed_); break;
        }
        action_ = ODA_DRAWENTIRE;
    }

private:
    UINT Type() const { return Style() & BS_TYPEMASK; }

    void SetPushed(bool on) {
        if (pushed_ == on) return;
        pushed_ = on;
        action_ = ODA_SELECT;
        Redraw();
        if (Style() & BS_NOTIFY) Command(on ? BN_HILITE : BN_UNHILITE);
    }

    void Click() {
        if (!Enabled()) return;
        switch (Type()) {
            case BS_AUTOCHECKBOX:
                check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
                Redraw();
                break;
            case BS_AUTO3STATE:
                check_ = (check_ + 1) % 3;
                Redraw();
                break;
            case BS_AUTORADIOBUTTON: CheckInGroup(); break;
            default: break;
        }
        Command(BN_CLICKED);
    }

    // Checks this radio button and clears the other automatic ones of its group.
    void CheckInGroup() {
        HWND parent = GetParent(hwnd_);
        if (parent) {
            // The group runs from the nearest WS_GROUP at or before this button to the next WS_GROUP.
            std::vector<HWND> kids;
            for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
            auto self = std::find(kids.begin(), kids.end(), hwnd_);
            if (self != kids.end()) {
                auto first = self;
                while (first != kids.begin() && !(GetWindowLongPtr(*first, GWL_STYLE) & WS_GROUP)) --first;
                for (auto it = first; it != kids.end(); ++it) {
                    if (it != first && (GetWindowLongPtr(*it, GWL_STYLE) & WS_GROUP)) break;
                    if (*it == hwnd_) continue;
                    if ((GetWindowLongPtr(*it, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                        ControlFromWindow(*it))
                        SendMessage(*it, BM_SETCHECK, BST_UNCHECKED, 0);
                }
            }
        }
        check_ = BST_CHECKED;
        Redraw();
    }

    COLORREF Ink(HDC dc) const { return Enabled() ? CDC::FromHandle(dc)->GetTextColor() : GetSysColor(COLOR_GRAYTEXT); }

    void PaintPush(HDC dc, bool down) {
        HBRUSH brush = CtlColor(WM_CTLCOLORBTN, dc);
        RECT rc = Client();
        FillRect(dc, &rc, brush);
        const COLORREF ink = Ink(dc);
        if (Type() == BS_DEFPUSHBUTTON) {
            DrawBox(dc, rc, GetSysColor(COLOR_WINDOWFRAME));
            Inflate(rc, -1, -1);
        }
        DrawButtonFace(dc, rc, down);
        RECT text = rc;
        Inflate(text, -2, -2);
        if (down) OffsetBy(text, 1, 1);
        DrawTextIn(dc, Font(), Text(), text, AlignFormat(DT_CENTER) | DT_SINGLELINE | DT_VCENTER, ink);
        if (focus_) {
            RECT f = rc;
            Inflate(f, -3, -3);
            DrawFocusRect(dc, &f);
        }
    }

    void PaintCheck(HDC dc) {
        HBRUSH brush = LabelBackground(dc);
        const RECT rc = Client();
        FillRect(dc, &rc, brush);
        const COLORREF ink = Ink(dc);
        const int box = 13;
        const bool leftText = (Style() & BS_LEFTTEXT) != 0;
        const int top = rc.top + ((rc.bottom - rc.top) - box) / 2;
        RECT b = leftText ? RECT{rc.right - box, top, rc.right, top + box} : RECT{rc.left, top, rc.left + box, top + box};
        const bool radio = Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON;
        const COLORREF fill = (pushed_ || !Enabled()) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
        if (radio) {
            HBRUSH fb = CreateSolidBrush(fill);
            HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
            HGDIOBJ ob = SelectObject(dc, fb), op = SelectObject(dc, pen);
            Ellipse(dc, b.left, b.top, b.right, b.bottom);
            SelectObject(dc, ob);
            SelectObject(dc, op);
            DeleteObject(fb);
            DeleteObject(pen);
            if (check_ == BST_CHECKED) {
                HBRUSH dot = CreateSolidBrush(ink);
                HPEN dp = CreatePen(PS_SOLID, 1, ink);
                HGDIOBJ o1 = SelectObject(dc, dot), o2 = SelectObject(dc, dp);
                Ellipse(dc, b.left + 4, b.top + 4, b.right - 4, b.bottom - 4);
                SelectObject(dc, o1);
                SelectObject(dc, o2);
                DeleteObject(dot);
                DeleteObject(dp);
            }
        } else {
            RECT inner = b;
            DrawFrame3d(dc, inner, true);
            FillSolid(dc, inner, check_ == BST_INDETERMINATE ? GetSysColor(COLOR_BTNFACE) : fill);
            if (check_ != BST_UNCHECKED) {
                const COLORREF mark = check_ == BST_INDETERMINATE ? GetSysColor(COLOR_BTNSHADOW) : ink;
                HPEN pen = CreatePen(PS_SOLID, 1, mark);
                HGDIOBJ op = SelectObject(dc, pen);
                // A tick three pixels thick.
                for (int d = 0; d < 3; ++d) {
                    MoveToEx(dc, b.left + 3, b.top + 5 + d, nullptr);
                    LineTo(dc, b.left + 5, b.top + 7 + d);
                    LineTo(dc, b.left + 10, b.top + 2 + d);
                }
                SelectObject(dc, op);
                DeleteObject(pen);
            }
        }
        RECT text = rc;
        if (leftText) text.right = b.left - 4;
        else text.left = b.right + 4;
        DrawTextIn(dc, Font(), Text(), text, AlignFormat(DT_LEFT) | DT_SINGLELINE | DT_VCENTER, ink);
        if (focus_) {
            RECT f = text;
            const int w = TextWidth(Font(), Text()), h = LineHeight(Font());
            f.right = std::min<LONG>(f.right, f.left + w + 2);
            f.top = rc.top + ((rc.bottom - rc.top) - h) / 2 - 1;
            f.bottom = f.top + h + 2;
            DrawFocusRect(dc, &f);
        }
    }

    // A group box is only its frame and caption: its inside shows the windows below it.
    void ShapeGroup() {
        const RECT rc = Client();
        const int h = LineHeight(Font());
        HRGN shape = CreateRectRgn(0, h / 2, rc.right, rc.bottom);
        HRGN part = CreateRectRgn(2, h / 2 + 2, rc.right - 2, rc.bottom - 2);
        CombineRgn(shape, shape, part, RGN_DIFF);
        DeleteObject(part);
        const std::string text = Text();
        if (!text.empty()) {
            part = CreateRectRgn(8, 0, 8 + TextWidth(Font(), text) + 4, h);
            CombineRgn(shape, shape, part, RGN_OR);
            DeleteObject(part);
        }
        if (!SetWindowRgn(hwnd_, shape, TRUE)) DeleteObject(shape);  // no screen to shape it on
    }

    void PaintGroup(HDC dc) {
        HBRUSH brush = LabelBackground(dc);
        const RECT rc = Client();
        FillRect(dc, &rc, brush);
        const int h = LineHeight(Font());
        RECT frame{rc.left, rc.top + h / 2, rc.right, rc.bottom};
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        const std::string text = Text();
        if (!text.empty()) {
            const int w = TextWidth(Font(), text);
            RECT t{rc.left + 8, rc.top, rc.left + 8 + w + 4, rc.top + h};
            FillRect(dc, &t, brush);
            DrawTextIn(dc, Font(), text, RECT{t.left + 2, t.top, t.right, t.bottom}, DT_LEFT | DT_SINGLELINE, Ink(dc));
        }
    }

    void PaintOwnerDraw(HDC dc) {
        UINT state = 0;
        if (pushed_) state |= ODS_SELECTED;
        if (focus_) state |= ODS_FOCUS;
        if (!Enabled()) state |= ODS_DISABLED;
        DRAWITEMSTRUCT dis{ODT_BUTTON, static_cast<UINT>(Id()), 0, action_, state, hwnd_, dc, Client(), 0};
        if (HWND p = NotifyTarget()) SendMessage(p, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
    }

    UINT AlignFormat(UINT fallback) const {
        switch (Style() & BS_CENTER) {
            case BS_LEFT: return DT_LEFT;
            case BS_RIGHT: return DT_RIGHT;
            case BS_CENTER: return DT_CENTER;
            default: return fallback;
        }
    }

    static void OffsetBy(RECT& r, int dx, int dy) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }

    UINT check_ = BST_UNCHECKED;
    bool pushed_ = false;
    bool focus_ = false;
    bool mouseDown_ = false;
    bool spaceDown_ = false;
    UINT action_ = ODA_DRAWENTIRE;
    HANDLE image_ = nullptr;
};

}  // namespace

bool RegisterButtonClass() { return RegisterControlClass(WC_BUTTON, &ControlProc<Button>, CS_DBLCLKS); }

}  // namespace platform::controls
