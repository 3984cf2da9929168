// The toolbar ("ToolbarWindow32"): a row of buttons drawn from a strip of
// small images, separators, per-button data, check and enable states, flat
// or raised look, tips asked of the parent, and rearranging by Shift+drag
// (within the bar to move a button, off it to delete one).
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/controls/BarDefs.h"
#include "platform/controls/Control.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Services.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

constexpr int kSeparatorWidth = 8;
CommandTextSource g_tipSource = nullptr;

class Toolbar : public Control {
public:
    explicit Toolbar(HWND hwnd) : Control(hwnd) {}
    ~Toolbar() override {
        if (ownList_) ownList_->DeleteImageList();
    }

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    bool Flat() const { return (Style() & TBSTYLE_FLAT) != 0; }
    int Count() const { return static_cast<int>(buttons_.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    int IndexOf(int cmd) const {
        for (int i = 0; i < Count(); ++i)
            if (buttons_[static_cast<size_t>(i)].idCommand == cmd) return i;
        return -1;
    }
    bool IsSep(const TBBUTTON& b) const { return (b.fsStyle & BTNS_SEP) != 0; }
    int ButtonWidth(const TBBUTTON& b) const {
        if (IsSep(b)) return b.iBitmap > 0 ? b.iBitmap : kSeparatorWidth;
        return buttonSize_.cx;
    }
    RECT ItemRect(int i) const {
        int x = indent_;
        for (int k = 0; k < i; ++k) {
            const TBBUTTON& b = buttons_[static_cast<size_t>(k)];
            if (!(b.fsState & TBSTATE_HIDDEN)) x += ButtonWidth(b);
        }
        const TBBUTTON& b = buttons_[static_cast<size_t>(i)];
        const int w = (b.fsState & TBSTATE_HIDDEN) ? 0 : ButtonWidth(b);
        return RECT{x, 2, x + w, 2 + buttonSize_.cy};
    }
    int HitButton(POINT p) const {
        for (int i = 0; i < Count(); ++i) {
            const RECT r = ItemRect(i);
            if (r.right > r.left && Contains(r, p)) return i;
        }
        return -1;
    }
    // The place a dropped button takes: before the first visible button whose
    // middle lies right of the point.
    int DropIndex(POINT p) const {
        for (int i = 0; i < Count(); ++i) {
            const RECT r = ItemRect(i);
            if (r.right > r.left && p.x < (r.left + r.right) / 2) return i;
        }
        return Count();
    }
    int BarHeight() const { return buttonSize_.cy + 4 + ((Style() & CCS_NODIVIDER) ? 0 : 2); }

    LRESULT NotifyBar(UINT code, int item, const TBBUTTON* button) {
        NMTOOLBAR nm{};
        nm.iItem = item;
        if (button) nm.tbButton = *button;
        if (Valid(item)) nm.rcButton = ItemRect(item);
        return SendNotify(nm.hdr, code);
    }
    LRESULT SendNotify(NMHDR& hdr, UINT code) {
        hdr.hwndFrom = hwnd_;
        hdr.idFrom = static_cast<UINT_PTR>(Id());
        hdr.code = code;
        HWND target = Target();
        return target ? SendMessage(target, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
    }
    HWND Target() const { return notifyParent_ ? notifyParent_ : NotifyTarget(); }
    void NotifyMouse(UINT code, int index, POINT p) {
        NMMOUSE nm{};
        nm.dwItemSpec = Valid(index) ? static_cast<DWORD_PTR>(buttons_[static_cast<size_t>(index)].idCommand)
                                     : static_cast<DWORD_PTR>(-1);
        nm.dwItemData = Valid(index) ? buttons_[static_cast<size_t>(index)].dwData : 0;
        nm.pt = p;
        nm.dwHitInfo = index;
        SendNotify(nm.hdr, code);
    }

    bool Insert(int at, const TBBUTTON& b) {
        at = std::clamp(at, 0, Count());
        buttons_.insert(buttons_.begin() + at, b);
        Changed();
        return true;
    }
    bool Delete(int i) {
        if (!Valid(i)) return false;
        const HWND self = hwnd_;
        NotifyBar(TBN_DELETINGBUTTON, i, &buttons_[static_cast<size_t>(i)]);
        if (!IsWindow(self) || !Valid(i)) return false;
        buttons_.erase(buttons_.begin() + i);
        if (hot_ >= Count()) hot_ = -1;
        Changed();
        return true;
    }
    bool MoveButton(int from, int to) {
        if (!Valid(from) || !Valid(to)) return false;
        const TBBUTTON b = buttons_[static_cast<size_t>(from)];
        buttons_.erase(buttons_.begin() + from);
        buttons_.insert(buttons_.begin() + to, b);
        Changed();
        return true;
    }
    void Changed() {
        SyncTools();
        Redraw();
    }
    void SetStateBits(int cmd, BYTE bits, bool on) {
        const int i = IndexOf(cmd);
        if (!Valid(i)) return;
        BYTE& s = buttons_[static_cast<size_t>(i)].fsState;
        const BYTE old = s;
        s = on ? static_cast<BYTE>(s | bits) : static_cast<BYTE>(s & ~bits);
        if (old != s) {
            if (bits & TBSTATE_HIDDEN) Changed();
            else InvalidateButton(i);
        }
    }
    void InvalidateButton(int i) {
        if (!Valid(i)) return;
        RECT r = ItemRect(i);
        InvalidateRect(hwnd_, &r, TRUE);
    }
    void Click(int i) {
        TBBUTTON& b = buttons_[static_cast<size_t>(i)];
        if (b.fsStyle & BTNS_CHECK) {
            if ((b.fsStyle & BTNS_GROUP) == BTNS_GROUP) {
                // A check group: this one down, the others of its run up.
                int lo = i, hi = i;
                while (lo > 0 && (buttons_[static_cast<size_t>(lo - 1)].fsStyle & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) --lo;
                while (hi + 1 < Count() && (buttons_[static_cast<size_t>(hi + 1)].fsStyle & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) ++hi;
                for (int k = lo; k <= hi; ++k) buttons_[static_cast<size_t>(k)].fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
                b.fsState |= TBSTATE_CHECKED;
            } else {
                b.fsState ^= TBSTATE_CHECKED;
            }
        }
        const int cmd = b.idCommand;
        Redraw();
        if (HWND target = Target())
            SendMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(cmd), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd_));
    }

    void Dropped(POINT p) {
        const int from = dragIndex_;
        dragIndex_ = -1;
        if (!Valid(from)) return;
        const RECT c = Client();
        const TBBUTTON button = buttons_[static_cast<size_t>(from)];
        const HWND self = hwnd_;
        if (!Contains(c, p)) {
            if (NotifyBar(TBN_QUERYDELETE, from, &button) && IsWindow(self) && Valid(from) && Delete(from) &&
                IsWindow(self))
                NotifyBar(TBN_TOOLBARCHANGE, -1, nullptr);
            return;
        }
        int to = DropIndex(p);
        if (to == from || to == from + 1) return;  // dropped where it already is
        if (!NotifyBar(TBN_QUERYINSERT, to, &button) || !IsWindow(self) || !Valid(from)) return;
        if (to > from) --to;
        MoveButton(from, std::min(to, Count() - 1));
        NotifyBar(TBN_TOOLBARCHANGE, -1, nullptr);
    }

    void AutoSize() {
        HWND parent = GetParent(hwnd_);
        if (!parent || (Style() & (CCS_NORESIZE | CCS_NOPARENTALIGN))) return;
        RECT pc{};
        GetClientRect(parent, &pc);
        const bool bottom = (Style() & CCS_BOTTOM) == CCS_BOTTOM;
        MoveWindow(hwnd_, 0, bottom ? pc.bottom - BarHeight() : 0, pc.right, BarHeight(), TRUE);
    }

    // Tips: every button is a tool of the tooltip, whose text is asked for.
    void SyncTools() {
        if (!tips_) return;
        for (int cmd : toolIds_) {
            TOOLINFO ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = hwnd_;
            ti.uId = static_cast<UINT_PTR>(cmd);
            SendMessage(tips_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        }
        toolIds_.clear();
        for (int i = 0; i < Count(); ++i) {
            const TBBUTTON& b = buttons_[static_cast<size_t>(i)];
            if (IsSep(b) || (b.fsState & TBSTATE_HIDDEN)) continue;
            TOOLINFO ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = hwnd_;
            ti.uId = static_cast<UINT_PTR>(b.idCommand);
            ti.rect = ItemRect(i);
            ti.lpszText = LPSTR_TEXTCALLBACK;
            SendMessage(tips_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
            toolIds_.push_back(b.idCommand);
        }
    }
    LRESULT TipText(NMTTDISPINFO* di) {
        di->szText[0] = '\0';
        di->lpszText = di->szText;
        // The parent answers first, as for the command's tip of a frame.
        if (HWND target = Target()) SendMessage(target, WM_NOTIFY, di->hdr.idFrom, reinterpret_cast<LPARAM>(di));
        if ((!di->lpszText || !*di->lpszText) && g_tipSource) {
            std::string text = g_tipSource(static_cast<UINT>(di->hdr.idFrom));
            const size_t nl = text.find('\n');  // "prompt\ntip": the tip is the second part
            if (nl != std::string::npos) text = text.substr(nl + 1);
            std::strncpy(di->szText, text.c_str(), sizeof di->szText - 1);
            di->szText[sizeof di->szText - 1] = '\0';
            di->lpszText = di->szText;
        }
        return 0;
    }
    void Relay(UINT msg, WPARAM wParam, LPARAM lParam) {
        if (!tips_) return;
        MSG m{hwnd_, msg, wParam, lParam, 0, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}};
        SendMessage(tips_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }

    int AddBitmap(int count, const TBADDBITMAP* ab) {
        if (!ab) return -1;
        if (!ownList_) {
            ownList_ = std::make_unique<CImageList>();
            ownList_->Create(bitmapSize_.cx, bitmapSize_.cy, ILC_COLOR24 | ILC_MASK, count, 4);
            if (!images_) images_ = ownList_->GetSafeHandle();
        }
        // Light grey is the background of toolbar strips.
        const COLORREF mask = RGB(192, 192, 192);
        int first = -1;
        if (!ab->hInst) {
            first = ownList_->Add(CBitmap::FromHandle(reinterpret_cast<HBITMAP>(ab->nID)), mask);
        } else {
            CBitmap bmp;
            if (bmp.LoadBitmap(static_cast<UINT>(ab->nID))) first = ownList_->Add(&bmp, mask);
        }
        return first;
    }

    void PaintButton(HDC dc, int i) {
        const TBBUTTON& b = buttons_[static_cast<size_t>(i)];
        RECT r = ItemRect(i);
        if (r.right <= r.left) return;
        if (IsSep(b)) {
            if (Flat()) {
                const int x = (r.left + r.right) / 2 - 1;
                FillSolid(dc, RECT{x, r.top + 1, x + 1, r.bottom - 1}, GetSysColor(COLOR_3DSHADOW));
                FillSolid(dc, RECT{x + 1, r.top + 1, x + 2, r.bottom - 1}, GetSysColor(COLOR_3DHILIGHT));
            }
            return;
        }
        const bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
        const bool down = (b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
        if (b.fsState & TBSTATE_CHECKED) FillSolid(dc, r, GetSysColor(COLOR_3DHILIGHT));
        if (!Flat()) {
            DrawButtonFace(dc, r, down);
            if (b.fsState & TBSTATE_CHECKED) {
                RECT in = r;
                Inflate(in, -2, -2);
                FillSolid(dc, in, GetSysColor(COLOR_3DHILIGHT));
            }
        } else if (down || (i == hot_ && enabled)) {
            // Flat buttons show their edge only under the mouse or when down.
            const COLORREF tl = GetSysColor(down ? COLOR_3DSHADOW : COLOR_3DHILIGHT);
            const COLORREF br = GetSysColor(down ? COLOR_3DHILIGHT : COLOR_3DSHADOW);
            FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, tl);
            FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
            FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
            FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
        }
        CImageList* list = images_ ? CImageList::FromHandle(images_) : nullptr;
        if (!list || b.iBitmap < 0 || b.iBitmap >= list->GetImageCount()) return;
        const int off = down ? 1 : 0;
        const int x = r.left + (r.right - r.left - bitmapSize_.cx) / 2 + off;
        const int y = r.top + (r.bottom - r.top - bitmapSize_.cy) / 2 + off;
        list->Draw(CDC::FromHandle(dc), b.iBitmap, POINT{x, y}, ILD_TRANSPARENT);
        if (!enabled) {
            // Disabled: every other pixel in the face colour, a dimmed picture.
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            for (int yy = 0; yy < bitmapSize_.cy; ++yy)
                for (int xx = (yy & 1); xx < bitmapSize_.cx; xx += 2) SetPixel(dc, x + xx, y + yy, face);
        }
    }

    std::vector<TBBUTTON> buttons_;
    std::vector<int> toolIds_;
    std::unique_ptr<CImageList> ownList_;
    HIMAGELIST images_ = nullptr;
    SIZE bitmapSize_{16, 15};
    SIZE buttonSize_{23, 22};
    int indent_ = 0;
    int hot_ = -1;
    int pressed_ = -1;
    int dragIndex_ = -1;
    DWORD exStyle_ = 0;
    HWND notifyParent_ = nullptr;
    HWND tips_ = nullptr;
};

void Toolbar::Paint(HDC dc) {
    const RECT c = Client();
    FillSolid(dc, c, GetSysColor(COLOR_BTNFACE));
    if (!(Style() & CCS_NODIVIDER)) {
        FillSolid(dc, RECT{0, 0, c.right, 1}, GetSysColor(COLOR_3DSHADOW));
        FillSolid(dc, RECT{0, 1, c.right, 2}, GetSysColor(COLOR_3DHILIGHT));
    }
    for (int i = 0; i < Count(); ++i) PaintButton(dc, i);
}

LRESULT Toolbar::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            if (Style() & TBSTYLE_TOOLTIPS) {
                tips_ = CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_, nullptr,
                                       nullptr, nullptr);
            }
            AutoSize();
            return 0;
        case WM_DESTROY:
            if (tips_ && IsWindow(tips_)) DestroyWindow(tips_);
            tips_ = nullptr;
            return 0;
        case WM_STYLECHANGED:
            Redraw();
            return 0;
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            if (hdr && tips_ && hdr->hwndFrom == tips_ && hdr->code == TTN_GETDISPINFO)
                return TipText(reinterpret_cast<NMTTDISPINFO*>(hdr));
            return 0;
        }
        case WM_MOUSEMOVE: {
            Relay(msg, wParam, lParam);
            const POINT p = PointOf(lParam);
            if (dragIndex_ >= 0) return 0;
            const int hit = HitButton(p);
            if (hit != hot_) {
                InvalidateButton(hot_);
                hot_ = (Valid(hit) && !IsSep(buttons_[static_cast<size_t>(hit)])) ? hit : -1;
                InvalidateButton(hot_);
            }
            if (Valid(pressed_)) {
                BYTE& s = buttons_[static_cast<size_t>(pressed_)].fsState;
                const bool over = hit == pressed_;
                const BYTE next = over ? static_cast<BYTE>(s | TBSTATE_PRESSED) : static_cast<BYTE>(s & ~TBSTATE_PRESSED);
                if (next != s) {
                    s = next;
                    InvalidateButton(pressed_);
                }
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            Relay(msg, wParam, lParam);
            const POINT p = PointOf(lParam);
            const int hit = HitButton(p);
            const HWND self = hwnd_;  // the parent may close the bar's frame on a notification
            if (msg == WM_LBUTTONDBLCLK) NotifyMouse(NM_DBLCLK, hit, p);
            if (!IsWindow(self) || !Valid(hit)) return 0;
            if (Services().IsKeyDown(vk::kShift) && (Style() & CCS_ADJUSTABLE)) {
                dragIndex_ = hit;  // rearranging: the button follows the mouse until it is let go
                SetCapture(hwnd_);
                return 0;
            }
            TBBUTTON& b = buttons_[static_cast<size_t>(hit)];
            if (IsSep(b) || !(b.fsState & TBSTATE_ENABLED)) return 0;
            NotifyBar(TBN_BEGINDRAG, b.idCommand, &b);
            if (!IsWindow(self) || !Valid(hit)) return 0;
            pressed_ = hit;
            b.fsState |= TBSTATE_PRESSED;
            InvalidateButton(hit);
            SetCapture(hwnd_);
            return 0;
        }
        case WM_LBUTTONUP: {
            Relay(msg, wParam, lParam);
            const POINT p = PointOf(lParam);
            // Letting the capture go resets the press, so the press is read first.
            const int was = pressed_;
            const bool dragging = dragIndex_ >= 0;
            const int dragged = dragIndex_;
            const bool over = Valid(was) && (buttons_[static_cast<size_t>(was)].fsState & TBSTATE_PRESSED) != 0 &&
                              HitButton(p) == was;
            if (GetCapture() == hwnd_) ReleaseCapture();
            pressed_ = -1;
            if (dragging) {
                dragIndex_ = dragged;
                Dropped(p);
                return 0;
            }
            if (!Valid(was)) return 0;
            TBBUTTON& b = buttons_[static_cast<size_t>(was)];
            b.fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
            InvalidateButton(was);
            const HWND self = hwnd_;
            NotifyBar(TBN_ENDDRAG, b.idCommand, &b);
            if (over && IsWindow(self) && Valid(was)) Click(was);
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (Valid(pressed_)) buttons_[static_cast<size_t>(pressed_)].fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
            pressed_ = -1;
            dragIndex_ = -1;
            Redraw();
            return 0;
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK: {
            Relay(msg, wParam, lParam);
            const POINT p = PointOf(lParam);
            NotifyMouse(msg == WM_RBUTTONUP ? NM_RCLICK : NM_RDBLCLK, HitButton(p), p);
            return 0;
        }
        case WM_SIZE:
            return 0;

        case TB_BUTTONSTRUCTSIZE: return 0;
        case TB_ADDBUTTONS:
        case TB_INSERTBUTTON: {
            const auto* src = reinterpret_cast<const TBBUTTON*>(lParam);
            if (!src) return FALSE;
            if (msg == TB_INSERTBUTTON) return Insert(static_cast<int>(wParam), *src) ? TRUE : FALSE;
            for (WPARAM k = 0; k < wParam; ++k) Insert(Count(), src[k]);
            return TRUE;
        }
        case TB_DELETEBUTTON: return Delete(static_cast<int>(wParam)) ? TRUE : FALSE;
        case TB_GETBUTTON: {
            auto* out = reinterpret_cast<TBBUTTON*>(lParam);
            if (!out || !Valid(static_cast<int>(wParam))) return FALSE;
            *out = buttons_[wParam];
            return TRUE;
        }
        case TB_BUTTONCOUNT: return Count();
        case TB_COMMANDTOINDEX: return IndexOf(static_cast<int>(wParam));
        case TB_MOVEBUTTON: return MoveButton(static_cast<int>(wParam), static_cast<int>(lParam)) ? TRUE : FALSE;
        case TB_GETITEMRECT:
        case TB_GETRECT: {
            const int i = msg == TB_GETITEMRECT ? static_cast<int>(wParam) : IndexOf(static_cast<int>(wParam));
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r || !Valid(i)) return FALSE;
            *r = ItemRect(i);
            return TRUE;
        }
        case TB_ENABLEBUTTON: SetStateBits(static_cast<int>(wParam), TBSTATE_ENABLED, LOWORD(lParam) != 0); return Valid(IndexOf(static_cast<int>(wParam)));
        case TB_CHECKBUTTON: SetStateBits(static_cast<int>(wParam), TBSTATE_CHECKED, LOWORD(lParam) != 0); return Valid(IndexOf(static_cast<int>(wParam)));
        case TB_PRESSBUTTON: SetStateBits(static_cast<int>(wParam), TBSTATE_PRESSED, LOWORD(lParam) != 0); return Valid(IndexOf(static_cast<int>(wParam)));
        case TB_HIDEBUTTON: SetStateBits(static_cast<int>(wParam), TBSTATE_HIDDEN, LOWORD(lParam) != 0); return Valid(IndexOf(static_cast<int>(wParam)));
        case TB_INDETERMINATE: SetStateBits(static_cast<int>(wParam), TBSTATE_INDETERMINATE, LOWORD(lParam) != 0); return Valid(IndexOf(static_cast<int>(wParam)));
        case TB_MARKBUTTON: SetStateBits(static_cast<int>(wParam), TBSTATE_MARKED, LOWORD(lParam) != 0); return Valid(IndexOf(static_cast<int>(wParam)));
        case TB_ISBUTTONENABLED:
        case TB_ISBUTTONCHECKED:
        case TB_ISBUTTONPRESSED:
        case TB_ISBUTTONHIDDEN:
        case TB_ISBUTTONINDETERMINATE: {
            const int i = IndexOf(static_cast<int>(wParam));
            if (!Valid(i)) return 0;
            const BYTE bit = msg == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                             : msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                             : msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                             : msg == TB_ISBUTTONHIDDEN  ? TBSTATE_HIDDEN
                                                         : TBSTATE_INDETERMINATE;
            return (buttons_[static_cast<size_t>(i)].fsState & bit) ? TRUE : FALSE;
        }
        case TB_SETSTATE: {
            const int i = IndexOf(static_cast<int>(wParam));
            if (!Valid(i)) return FALSE;
            const bool hideChange = ((buttons_[static_cast<size_t>(i)].fsState ^ LOWORD(lParam)) & TBSTATE_HIDDEN) != 0;
            buttons_[static_cast<size_t>(i)].fsState = static_cast<BYTE>(LOWORD(lParam));
            if (hideChange) Changed();
            else InvalidateButton(i);
            return TRUE;
        }
        case TB_GETSTATE: {
            const int i = IndexOf(static_cast<int>(wParam));
            return Valid(i) ? buttons_[static_cast<size_t>(i)].fsState : -1;
        }
        case TB_GETBUTTONINFO:
        case TB_SETBUTTONINFO: {
            auto* info = reinterpret_cast<TBBUTTONINFO*>(lParam);
            if (!info) return -1;
            const int i = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : IndexOf(static_cast<int>(wParam));
            if (!Valid(i)) return -1;
            TBBUTTON& b = buttons_[static_cast<size_t>(i)];
            if (msg == TB_GETBUTTONINFO) {
                if (info->dwMask & TBIF_COMMAND) info->idCommand = b.idCommand;
                if (info->dwMask & TBIF_IMAGE) info->iImage = b.iBitmap;
                if (info->dwMask & TBIF_STATE) info->fsState = b.fsState;
                if (info->dwMask & TBIF_STYLE) info->fsStyle = b.fsStyle;
                if (info->dwMask & TBIF_LPARAM) info->lParam = b.dwData;
                if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(ButtonWidth(b));
                return i;
            }
            if (info->dwMask & TBIF_COMMAND) b.idCommand = info->idCommand;
            if (info->dwMask & TBIF_IMAGE) b.iBitmap = info->iImage;
            if (info->dwMask & TBIF_STATE) b.fsState = info->fsState;
            if (info->dwMask & TBIF_STYLE) b.fsStyle = info->fsStyle;
            if (info->dwMask & TBIF_LPARAM) b.dwData = info->lParam;
            if ((info->dwMask & TBIF_SIZE) && IsSep(b)) b.iBitmap = info->cx;
            Changed();
            return TRUE;
        }
        case TB_SETCMDID:
            if (!Valid(static_cast<int>(wParam))) return FALSE;
            buttons_[wParam].idCommand = static_cast<int>(lParam);
            SyncTools();
            return TRUE;
        case TB_CHANGEBITMAP: {
            const int i = IndexOf(static_cast<int>(wParam));
            if (!Valid(i)) return FALSE;
            buttons_[static_cast<size_t>(i)].iBitmap = static_cast<int>(lParam);
            InvalidateButton(i);
            return TRUE;
        }
        case TB_GETBITMAP: {
            const int i = IndexOf(static_cast<int>(wParam));
            return Valid(i) ? buttons_[static_cast<size_t>(i)].iBitmap : -1;
        }
        case TB_ADDBITMAP: return AddBitmap(static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
        case TB_SETIMAGELIST: {
            HIMAGELIST old = images_;
            images_ = reinterpret_cast<HIMAGELIST>(lParam);
            if (images_) {
                int cx = 0, cy = 0;
                if (CImageList::FromHandle(images_)->GetIconSize(&cx, &cy)) bitmapSize_ = SIZE{cx, cy};
            }
            Redraw();
            return reinterpret_cast<LRESULT>(old);
        }
        case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(images_);
        case TB_SETBITMAPSIZE:
            bitmapSize_ = SIZE{LOWORD(lParam), HIWORD(lParam)};
            buttonSize_ = SIZE{std::max<LONG>(buttonSize_.cx, bitmapSize_.cx + 7), std::max<LONG>(buttonSize_.cy, bitmapSize_.cy + 7)};
            Changed();
            return TRUE;
        case TB_SETBUTTONSIZE:
            buttonSize_ = SIZE{LOWORD(lParam), HIWORD(lParam)};
            Changed();
            return TRUE;
        case TB_GETBUTTONSIZE: return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(buttonSize_.cx), static_cast<WORD>(buttonSize_.cy)));
        case TB_AUTOSIZE: AutoSize(); return 0;
        case TB_SETINDENT: indent_ = static_cast<int>(wParam); Changed(); return TRUE;
        case TB_SETPARENT: {
            HWND old = Target();
            notifyParent_ = reinterpret_cast<HWND>(wParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(tips_);
        case TB_SETTOOLTIPS: tips_ = reinterpret_cast<HWND>(wParam); SyncTools(); return 0;
        case TB_SETSTYLE: {
            SetWindowLongPtr(hwnd_, GWL_STYLE, static_cast<LONG_PTR>((Style() & 0xFFFF0000u) | (static_cast<DWORD>(lParam) & 0xFFFFu)));
            Redraw();
            return 0;
        }
        case TB_GETSTYLE: return static_cast<LRESULT>(Style() & 0xFFFFu);
        case TB_HITTEST: {
            const auto* p = reinterpret_cast<const POINT*>(lParam);
            if (!p) return -1;
            const int i = HitButton(*p);
            if (!Valid(i)) return -1;
            return IsSep(buttons_[static_cast<size_t>(i)]) ? -i - 1 : i;
        }
        case TB_GETHOTITEM: return hot_;
        case TB_SETHOTITEM: {
            const int old = hot_;
            hot_ = static_cast<int>(wParam);
            Redraw();
            return old;
        }
        case TB_GETMAXSIZE: {
            auto* s = reinterpret_cast<SIZE*>(lParam);
            if (!s) return FALSE;
            int w = indent_;
            for (const TBBUTTON& b : buttons_)
                if (!(b.fsState & TBSTATE_HIDDEN)) w += ButtonWidth(b);
            *s = SIZE{w, buttonSize_.cy};
            return TRUE;
        }
        case TB_SETEXTENDEDSTYLE: {
            const DWORD old = exStyle_;
            exStyle_ = static_cast<DWORD>(lParam);
            return static_cast<LRESULT>(old);
        }
        case TB_GETEXTENDEDSTYLE: return static_cast<LRESULT>(exStyle_);
        case TB_SETROWS:
        case TB_CUSTOMIZE: return 0;
        case TB_GETROWS: return 1;
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

}  // namespace

void SetToolbarTipSource(CommandTextSource source) { g_tipSource = source; }

bool RegisterToolbarClass() { return RegisterControlClass(TOOLBARCLASSNAME, &ControlProc<Toolbar>, CS_DBLCLKS); }

}  // namespace platform::controls
