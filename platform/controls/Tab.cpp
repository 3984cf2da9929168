// The tab control ("SysTabControl32"): a row (or, vertical, a column) of tabs
// or buttons with text, image and data; owner-drawn items; a change of tab
// asked of the parent first (TCN_SELCHANGING may refuse) and then reported.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/BarDefs.h"
#include "platform/controls/Control.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

class Tab : public Control {
public:
    explicit Tab(HWND hwnd) : Control(hwnd) {}
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    struct Item {
        std::string text;
        LPARAM lParam = 0;
        int image = -1;
        DWORD state = 0;
    };
    bool Vertical() const { return (Style() & TCS_VERTICAL) != 0; }
    bool Buttons() const { return (Style() & TCS_BUTTONS) != 0; }
    bool Bottom() const { return (Style() & TCS_BOTTOM) != 0 && !Vertical(); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    int TabHeight() const { return itemSize_.cy > 0 ? itemSize_.cy : LineHeight(Font()) + 8; }
    int TabWidth(int i) const {
        if ((Style() & TCS_FIXEDWIDTH) && itemSize_.cx > 0) return itemSize_.cx;
        const Item& it = items_[static_cast<size_t>(i)];
        int w = TextWidth(Font(), it.text) + 2 * padding_.cx;
        if (images_ && it.image >= 0) w += 16 + 3;
        return std::max(w, minWidth_);
    }
    // A vertical strip given a whole item size lays each tab on its side: the
    // width runs along the strip and the height across it, which is then the
    // strip's thickness. Without one, tabs are as thick as their titles.
    bool SidewaysSize() const { return Vertical() && itemSize_.cx > 0 && itemSize_.cy > 0; }
    int StripSize() const {
        if (!Vertical()) return TabHeight() + 2;
        if (SidewaysSize()) return itemSize_.cy;
        int w = 0;
        for (int i = 0; i < Count(); ++i) w = std::max(w, TabWidth(i));
        return w + 2;
    }
    RECT ItemRect(int i) const {
        const RECT c = Client();
        if (Vertical()) {
            const int w = StripSize() - 2;
            const int length = SidewaysSize() ? itemSize_.cx : TabHeight();
            const int y = 2 + i * length;
            return RECT{2, y, 2 + w, y + length};
        }
        int x = 2;
        for (int k = 0; k < i; ++k) x += TabWidth(k) + (Buttons() ? 3 : 0);
        const int top = Bottom() ? c.bottom - TabHeight() - 2 : 2;
        return RECT{x, top, x + TabWidth(i), top + TabHeight()};
    }
    int HitTest(POINT p) const {
        for (int i = 0; i < Count(); ++i)
            if (Contains(ItemRect(i), p)) return i;
        return -1;
    }
    RECT DisplayRect(RECT r) const {
        if (Vertical()) r.left += StripSize();
        else if (Bottom()) r.bottom -= StripSize();
        else r.top += StripSize();
        if (!Buttons()) Inflate(r, -2, -2);
        return r;
    }
    // The user's change of tab: the parent may refuse it.
    void Choose(int i) {
        if (!Valid(i) || i == cur_) return;
        NMHDR hdr{};
        const HWND self = hwnd_;  // the parent may destroy the strip while it answers
        if (Notify(hdr, TCN_SELCHANGING)) return;
        if (!IsWindow(self) || !Valid(i)) return;
        cur_ = i;
        focus_ = i;
        Redraw();
        NMHDR done{};
        Notify(done, TCN_SELCHANGE);
    }
    // Tips: one tool per tab, its text asked of the parent by the tab's index.
    void SyncTools() {
        if (!tips_) return;
        for (int k = 0; k < toolCount_; ++k) {
            TOOLINFO ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = hwnd_;
            ti.uId = static_cast<UINT_PTR>(k);
            SendMessage(tips_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        }
        for (int k = 0; k < Count(); ++k) {
            TOOLINFO ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = hwnd_;
            ti.uId = static_cast<UINT_PTR>(k);
            ti.rect = ItemRect(k);
            ti.lpszText = LPSTR_TEXTCALLBACK;
            SendMessage(tips_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        }
        toolCount_ = Count();
    }
    void Relay(UINT msg, WPARAM wParam, LPARAM lParam) {
        if (!tips_) return;
        MSG m{hwnd_, msg, wParam, lParam, 0, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}};
        SendMessage(tips_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
    void Changed() {
        SyncTools();
        Redraw();
    }

    void PaintItem(HDC dc, int i) {
        RECT r = ItemRect(i);
        const bool sel = i == cur_;
        if (Buttons()) {
            if ((Style() & TCS_FLATBUTTONS) && !sel) {
                // Flat buttons draw no edge until chosen.
            } else {
                DrawButtonFace(dc, r, sel);
            }
        } else {
            if (sel) Inflate(r, 2, 2);
            FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
            const COLORREF light = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW);
            if (Vertical()) {
                FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, light);
                FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, light);
                FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, shadow);
            } else if (Bottom()) {
                FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, light);
                FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, shadow);
                FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, shadow);
            } else {
                FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
                FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, light);
                FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, shadow);
            }
        }
        const Item& it = items_[static_cast<size_t>(i)];
        if (Style() & TCS_OWNERDRAWFIXED) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_TAB;
            dis.CtlID = static_cast<UINT>(Id());
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = sel ? ODS_SELECTED : 0;
            if (sel && HasFocus()) dis.itemState |= ODS_FOCUS;
            dis.hwndItem = hwnd_;
            dis.hDC = dc;
            dis.rcItem = r;
            Inflate(dis.rcItem, -2, -2);
            dis.itemData = static_cast<ULONG_PTR>(it.lParam);
            if (HWND target = NotifyTarget()) SendMessage(target, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
            return;
        }
        RECT tr = r;
        if (images_ && it.image >= 0) {
            CImageList::FromHandle(images_)->Draw(CDC::FromHandle(dc), it.image,
                                                  POINT{tr.left + padding_.cx, tr.top + (tr.bottom - tr.top - 16) / 2},
                                                  ILD_TRANSPARENT);
            tr.left += 16 + 3;
        }
        DrawTextIn(dc, Font(), it.text, tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX,
                   GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        if (sel && HasFocus() && !(Style() & TCS_FOCUSNEVER)) {
            RECT fr = r;
            Inflate(fr, -3, -3);
            DrawFocusRect(dc, &fr);
        }
    }

    std::vector<Item> items_;
    int cur_ = -1;
    int focus_ = -1;
    SIZE itemSize_{0, 0};
    SIZE padding_{6, 3};
    int minWidth_ = 0;
    HIMAGELIST images_ = nullptr;
    HWND tips_ = nullptr;
    int toolCount_ = 0;
};

void Tab::Paint(HDC dc) {
    const RECT c = Client();
    FillSolid(dc, c, GetSysColor(COLOR_BTNFACE));
    if (!Buttons()) {
        RECT body = DisplayRect(c);
        Inflate(body, 2, 2);
        DrawFrame3d(dc, body, false);
    }
    for (int i = 0; i < Count(); ++i)
        if (i != cur_) PaintItem(dc, i);
    if (Valid(cur_)) PaintItem(dc, cur_);  // the chosen tab overlaps its neighbours
}

LRESULT Tab::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            if (Style() & TCS_TOOLTIPS)
                tips_ = CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_, nullptr,
                                       nullptr, nullptr);
            return 0;
        case WM_DESTROY:
            if (tips_ && IsWindow(tips_)) DestroyWindow(tips_);
            tips_ = nullptr;
            return 0;
        case WM_SIZE: SyncTools(); return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            Relay(msg, wParam, lParam);
            return 0;
        case WM_NOTIFY: {
            // The tip's text comes from the parent, which sees the tab's index as the id.
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            HWND target = NotifyTarget();
            if (hdr && tips_ && hdr->hwndFrom == tips_ && target) return SendMessage(target, WM_NOTIFY, hdr->idFrom, lParam);
            return 0;
        }
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: Redraw(); return 0;
        case WM_LBUTTONDOWN: {
            Relay(msg, wParam, lParam);
            const int hit = HitTest(PointOf(lParam));
            const HWND self = hwnd_;
            if ((Style() & TCS_FOCUSONBUTTONDOWN) && !(Style() & TCS_FOCUSNEVER)) SetFocus(hwnd_);
            Choose(hit);
            if (!IsWindow(self)) return 0;
            NMHDR hdr{};
            Notify(hdr, NM_CLICK);
            return 0;
        }
        case WM_RBUTTONUP: {
            NMHDR hdr{};
            Notify(hdr, NM_RCLICK);
            return 0;
        }
        case WM_KEYDOWN: {
            NMTCKEYDOWN kd{};
            kd.wVKey = static_cast<WORD>(wParam);
            const HWND self = hwnd_;
            Notify(kd.hdr, TCN_KEYDOWN);
            if (!IsWindow(self)) return 0;
            const bool back = wParam == vk::kLeft || wParam == vk::kUp;
            const bool fwd = wParam == vk::kRight || wParam == vk::kDown;
            if ((back || fwd) && Count() > 0) Choose(std::clamp(cur_ + (fwd ? 1 : -1), 0, Count() - 1));
            return 0;
        }
        case TCM_GETITEMCOUNT: return Count();
        case TCM_INSERTITEM: {
            const auto* src = reinterpret_cast<const TCITEM*>(lParam);
            if (!src) return -1;
            Item it;
            if ((src->mask & TCIF_TEXT) && src->pszText) it.text = src->pszText;
            if (src->mask & TCIF_PARAM) it.lParam = src->lParam;
            if (src->mask & TCIF_IMAGE) it.image = src->iImage;
            if (src->mask & TCIF_STATE) it.state = src->dwState & src->dwStateMask;
            const int at = std::clamp(static_cast<int>(wParam), 0, Count());
            items_.insert(items_.begin() + at, it);
            if (cur_ >= at) ++cur_;
            if (cur_ < 0) cur_ = 0;  // the first tab is chosen as soon as there is one
            Changed();
            return at;
        }
        case TCM_SETITEM:
        case TCM_GETITEM: {
            auto* t = reinterpret_cast<TCITEM*>(lParam);
            const int i = static_cast<int>(wParam);
            if (!t || !Valid(i)) return FALSE;
            Item& it = items_[static_cast<size_t>(i)];
            if (msg == TCM_SETITEM) {
                if ((t->mask & TCIF_TEXT) && t->pszText) it.text = t->pszText;
                if (t->mask & TCIF_PARAM) it.lParam = t->lParam;
                if (t->mask & TCIF_IMAGE) it.image = t->iImage;
                if (t->mask & TCIF_STATE) it.state = (it.state & ~t->dwStateMask) | (t->dwState & t->dwStateMask);
                Changed();
                return TRUE;
            }
            if ((t->mask & TCIF_TEXT) && t->pszText && t->cchTextMax > 0) {
                const size_t n = std::min(it.text.size(), static_cast<size_t>(t->cchTextMax - 1));
                std::memcpy(t->pszText, it.text.data(), n);
                t->pszText[n] = '\0';
            }
            if (t->mask & TCIF_PARAM) t->lParam = it.lParam;
            if (t->mask & TCIF_IMAGE) t->iImage = it.image;
            if (t->mask & TCIF_STATE) t->dwState = it.state & t->dwStateMask;
            return TRUE;
        }
        case TCM_DELETEITEM: {
            const int i = static_cast<int>(wParam);
            if (!Valid(i)) return FALSE;
            items_.erase(items_.begin() + i);
            // Removing the chosen tab leaves none chosen; the others keep theirs.
            if (cur_ == i) cur_ = -1;
            else if (cur_ > i) --cur_;
            if (focus_ >= Count()) focus_ = -1;
            Changed();
            return TRUE;
        }
        case TCM_DELETEALLITEMS:
            items_.clear();
            cur_ = focus_ = -1;
            Changed();
            return TRUE;
        case TCM_GETCURSEL: return cur_;
        case TCM_SETCURSEL: {
            const int old = cur_;
            const int i = static_cast<int>(wParam);
            if (!Valid(i)) return -1;
            cur_ = focus_ = i;
            Redraw();
            return old;
        }
        case TCM_GETCURFOCUS: return focus_ >= 0 ? focus_ : cur_;
        case TCM_SETCURFOCUS:
            if (Valid(static_cast<int>(wParam))) Choose(static_cast<int>(wParam));
            return 0;
        case TCM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r || !Valid(static_cast<int>(wParam))) return FALSE;
            *r = ItemRect(static_cast<int>(wParam));
            return TRUE;
        }
        case TCM_HITTEST: {
            auto* ht = reinterpret_cast<TCHITTESTINFO*>(lParam);
            if (!ht) return -1;
            const int i = HitTest(ht->pt);
            ht->flags = i >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
            return i;
        }
        case TCM_ADJUSTRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) return 0;
            if (wParam) {
                // From a display rectangle to the window rectangle around it.
                const RECT d = DisplayRect(RECT{0, 0, 1000, 1000});
                r->left -= d.left;
                r->top -= d.top;
                r->right += 1000 - d.right;
                r->bottom += 1000 - d.bottom;
            } else {
                *r = DisplayRect(*r);
            }
            return 0;
        }
        case TCM_SETITEMSIZE: {
            const SIZE old = itemSize_;
            itemSize_ = SIZE{LOWORD(lParam), HIWORD(lParam)};
            Changed();
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(old.cx), static_cast<WORD>(old.cy)));
        }
        case TCM_SETPADDING: padding_ = SIZE{LOWORD(lParam), HIWORD(lParam)}; Redraw(); return 0;
        case TCM_SETMINTABWIDTH: {
            const int old = minWidth_;
            minWidth_ = static_cast<int>(lParam);
            Redraw();
            return old;
        }
        case TCM_GETROWCOUNT: return Count() > 0 ? 1 : 0;
        case TCM_SETIMAGELIST: {
            HIMAGELIST old = images_;
            images_ = reinterpret_cast<HIMAGELIST>(lParam);
            Redraw();
            return reinterpret_cast<LRESULT>(old);
        }
        case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(images_);
        case TCM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(tips_);
        case TCM_SETTOOLTIPS:
            tips_ = reinterpret_cast<HWND>(wParam);
            toolCount_ = 0;
            SyncTools();
            return 0;
        case TCM_SETITEMEXTRA: return TRUE;
        case TCM_DESELECTALL: return 0;
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterTabClass() { return RegisterControlClass(WC_TABCONTROL, &ControlProc<Tab>, CS_DBLCLKS); }

}  // namespace platform::controls
