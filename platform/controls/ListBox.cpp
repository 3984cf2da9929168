#include "platform/controls/ListBox.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/controls/ControlClasses.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/Services.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {
bool PrefixMatch(const std::string& item, const char* prefix) {
    const size_t n = strlen(prefix);
    return item.size() >= n && strncasecmp(item.c_str(), prefix, n) == 0;
}
}  // namespace

int ListBox::ItemHeight() const {
    if (itemHeight_ > 0) return itemHeight_;
    return LineHeight(Font()) + 2;
}

bool ListBox::FitWholeItems() {
    // A list box shows whole items only, unless it asks for its height as
    // given (a combo box sizes its own list).
    if (combo_ || fitting_ || (Style() & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE))) return false;
    const RECT rc = Client();
    const int h = static_cast<int>(rc.bottom - rc.top), item = ItemHeight();
    const int extra = h % item;
    if (h <= item || extra == 0) return false;
    RECT wr{};
    GetWindowRect(hwnd_, &wr);
    fitting_ = true;
    SetWindowPos(hwnd_, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    fitting_ = false;
    SetTop(top_);
    UpdateScrollBar();
    return true;
}

int ListBox::Visible() const {
    const RECT rc = Client();
    return std::max(1, static_cast<int>(rc.bottom - rc.top) / ItemHeight());
}

int ListBox::Insert(int index, LPARAM value, bool sorted) {
    Item item;
    if (HasStrings()) item.text = value ? reinterpret_cast<const char*>(value) : "";
    else item.data = static_cast<ULONG_PTR>(value);
    if (sorted && HasStrings()) {
        // After every item that does not sort after it, so equal texts keep their order.
        auto it = std::upper_bound(items_.begin(), items_.end(), item.text, [](const std::string& t, const Item& i) {
            return strcasecmp(t.c_str(), i.text.c_str()) < 0;
        });
        index = static_cast<int>(it - items_.begin());
    } else if (index < 0 || index > Count()) {
        index = Count();
    }
    items_.insert(items_.begin() + index, std::move(item));
    if (cur_ >= index) ++cur_;
    UpdateScrollBar();
    Redraw();
    return index;
}

int ListBox::Find(int start, const char* text, bool exact) const {
    const int n = Count();
    if (n == 0 || !text) return static_cast<int>(LB_ERR);
    if (start < -1 || start >= n) start = -1;
    // From the item after start, round to start itself.
    for (int step = 1; step <= n; ++step) {
        const int i = (start + step) % n;
        const std::string& t = items_[static_cast<size_t>(i)].text;
        if (exact ? strcasecmp(t.c_str(), text) == 0 : PrefixMatch(t, text)) return i;
    }
    return static_cast<int>(LB_ERR);
}

void ListBox::SetCur(int index, bool notify) {
    if (index >= Count()) index = Count() - 1;
    if (index < -1) index = -1;
    const bool changed = index != cur_ || (!Multi() && index >= 0 && !items_[static_cast<size_t>(index)].selected);
    if (!Multi())
        for (auto& i : items_) i.selected = false;
    cur_ = index;
    if (!Multi() && index >= 0) items_[static_cast<size_t>(index)].selected = true;
    if (index >= 0) EnsureVisible(index);
    Redraw();
    if (changed && notify) Notify(LBN_SELCHANGE);
}

void ListBox::ToggleAt(int index, bool notify) {
    if (index < 0 || index >= Count()) return;
    items_[static_cast<size_t>(index)].selected = !items_[static_cast<size_t>(index)].selected;
    cur_ = index;
    Redraw();
    if (notify) Notify(LBN_SELCHANGE);
}

int ListBox::ItemFromY(int y) const {
    const int i = top_ + y / ItemHeight();
    return (y < 0 || i >= Count()) ? -1 : i;
}

void ListBox::SetTop(int top) {
    top = std::clamp(top, 0, std::max(0, Count() - Visible()));
    if (top == top_) return;
    top_ = top;
    UpdateScrollBar();
    Redraw();
}

void ListBox::EnsureVisible(int index) {
    if (index < top_) SetTop(index);
    else if (index >= top_ + Visible()) SetTop(index - Visible() + 1);
}

void ListBox::UpdateScrollBar() {
    // The bar comes and goes with the items; whether the list has one at all is its style at creation.
    if (!vscroll_) return;
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count() - 1),
                  static_cast<UINT>(Visible()), top_, 0};
    if (Style() & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
}

void ListBox::OnKey(UINT key) {
    if (Count() == 0) return;
    int target = cur_;
    switch (key) {
        case vk::kUp: target = cur_ <= 0 ? 0 : cur_ - 1; break;
        case vk::kDown: target = cur_ < 0 ? 0 : std::min(Count() - 1, cur_ + 1); break;
        case vk::kPrior: target = std::max(0, cur_ - (Visible() - 1)); break;
        case vk::kNext: target = std::min(Count() - 1, std::max(0, cur_) + (Visible() - 1)); break;
        case vk::kHome: target = 0; break;
        case vk::kEnd: target = Count() - 1; break;
        case vk::kSpace:
            if (Multi()) ToggleAt(std::max(0, cur_), true);
            return;
        default: return;
    }
    if (Style() & LBS_EXTENDEDSEL) {
        // The arrows select the item they reach; with Shift, the run from the anchor.
        ExtendedClick(target, Services().IsKeyDown(vk::kShift), false);
        return;
    }
    if (Multi()) {
        cur_ = target;
        EnsureVisible(target);
        Redraw();
        return;
    }
    SetCur(target, true);
}

void ListBox::ExtendedClick(int index, bool shift, bool ctrl) {
    if (index < 0 || index >= Count()) return;
    if (ctrl) {
        anchor_ = index;
        ToggleAt(index, true);
        return;
    }
    if (!shift || anchor_ < 0) anchor_ = index;
    const int lo = std::min(anchor_, index), hi = std::max(anchor_, index);
    for (int i = 0; i < Count(); ++i) items_[static_cast<size_t>(i)].selected = i >= lo && i <= hi;
    cur_ = index;
    EnsureVisible(index);
    Redraw();
    Notify(LBN_SELCHANGE);
}

void ListBox::OnChar(char c) {
    if (!HasStrings() || c < 0x20 || Multi()) return;
    const char prefix[2] = {c, 0};
    const int i = Find(cur_, prefix, false);
    if (i >= 0) SetCur(i, true);
}

LRESULT ListBox::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (cs && cs->lpCreateParams && (Style() & WS_POPUP)) combo_ = static_cast<HWND>(cs->lpCreateParams);
            vscroll_ = (Style() & WS_VSCROLL) != 0;
            UpdateScrollBar();
            if (Style() & LBS_OWNERDRAWFIXED) {
                MEASUREITEMSTRUCT mis{ODT_LISTBOX, static_cast<UINT>(Id()), 0, 0,
                                      static_cast<UINT>(LineHeight(Font()) + 2), 0};
                if (HWND p = NotifyTarget()) SendMessage(p, WM_MEASUREITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&mis));
                itemHeight_ = static_cast<int>(mis.itemHeight);
            }
            return 0;
        }
        case kLbmSetComboMode:
            combo_ = reinterpret_cast<HWND>(wParam);
            return 0;
        case LB_ADDSTRING: return Insert(-1, lParam, (Style() & LBS_SORT) != 0);
        case LB_INSERTSTRING: return Insert(static_cast<int>(wParam), lParam, false);
        case LB_DELETESTRING: {
            const int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count()) return LB_ERR;
            items_.erase(items_.begin() + i);
            if (cur_ == i) cur_ = -1;
            else if (cur_ > i) --cur_;
            SetTop(top_);
            UpdateScrollBar();
            Redraw();
            return Count();
        }
        case LB_RESETCONTENT:
            items_.clear();
            cur_ = -1;
            top_ = 0;
            UpdateScrollBar();
            Redraw();
            return 0;
        case LB_GETCOUNT: return Count();
        case LB_GETTEXT:
        case LB_GETTEXTLEN: {
            const int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count()) return LB_ERR;
            const Item& it = items_[static_cast<size_t>(i)];
            if (!HasStrings()) {
                if (msg == LB_GETTEXT && lParam) memcpy(reinterpret_cast<void*>(lParam), &it.data, sizeof it.data);
                return sizeof it.data;
            }
            if (msg == LB_GETTEXT && lParam) memcpy(reinterpret_cast<char*>(lParam), it.text.c_str(), it.text.size() + 1);
            return static_cast<LRESULT>(it.text.size());
        }
        case LB_GETITEMDATA: {
            const int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count()) return LB_ERR;
            return static_cast<LRESULT>(items_[static_cast<size_t>(i)].data);
        }
        case LB_SETITEMDATA: {
            const int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count()) return LB_ERR;
            items_[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
            return 0;
        }
        case LB_SETCURSEL: {
            if (Multi()) return LB_ERR;
            const int i = static_cast<int>(wParam);
            if (i < -1 || i >= Count()) {
                SetCur(-1, false);
                return LB_ERR;
            }
            SetCur(i, false);
            return i < 0 ? LB_ERR : i;
        }
        case LB_GETCURSEL:
            if (Multi()) return cur_;
            return cur_ >= 0 && items_[static_cast<size_t>(cur_)].selected ? cur_ : LB_ERR;
        case LB_SETSEL: {
            if (!Multi()) return LB_ERR;
            const int i = static_cast<int>(lParam);
            if (i == -1) {
                for (auto& it : items_) it.selected = wParam != 0;
            } else {
                if (i < 0 || i >= Count()) return LB_ERR;
                items_[static_cast<size_t>(i)].selected = wParam != 0;
                cur_ = i;
            }
            Redraw();
            return 0;
        }
        case LB_GETSEL: {
            const int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count()) return LB_ERR;
            return items_[static_cast<size_t>(i)].selected ? 1 : 0;
        }
        case LB_GETSELCOUNT: {
            if (!Multi()) return LB_ERR;
            return std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; });
        }
        case LB_GETSELITEMS: {
            if (!Multi()) return LB_ERR;
            int* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            for (int i = 0; i < Count() && n < static_cast<int>(wParam); ++i)
                if (items_[static_cast<size_t>(i)].selected) {
                    if (out) out[n] = i;
                    ++n;
                }
            return n;
        }
        case LB_FINDSTRING: return Find(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam), false);
        case LB_FINDSTRINGEXACT: return Find(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam), true);
        case LB_SELECTSTRING: {
            const int i = Find(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam), false);
            if (i >= 0 && !Multi()) SetCur(i, false);
            return i;
        }
        case LB_GETTOPINDEX: return top_;
        case LB_SETTOPINDEX:
            if (static_cast<int>(wParam) >= Count() && Count() > 0) return LB_ERR;
            SetTop(static_cast<int>(wParam));
            return 0;
        case LB_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            const int i = static_cast<int>(wParam);
            if (!r || i < 0 || i >= Count()) return LB_ERR;
            const RECT rc = Client();
            *r = RECT{0, (i - top_) * ItemHeight(), rc.right, (i - top_ + 1) * ItemHeight()};
            return 0;
        }
        case LB_GETITEMHEIGHT: return ItemHeight();
        case LB_SETITEMHEIGHT:
            itemHeight_ = std::max(1, static_cast<int>(LOWORD(static_cast<uintptr_t>(lParam))));
            UpdateScrollBar();
            Redraw();
            return 0;
        case LB_ITEMFROMPOINT: {
            const int i = ItemFromY(GET_Y_LPARAM(lParam));
            return i < 0 ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::max(0, Count() - 1)), 1)) : i;
        }
        case LB_SETCARETINDEX:
            if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count()) return LB_ERR;
            cur_ = static_cast<int>(wParam);
            EnsureVisible(cur_);
            Redraw();
            return 0;
        case LB_GETCARETINDEX: return cur_;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            Redraw();
            Notify(LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            Redraw();
            Notify(LBN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN:
            OnKey(static_cast<UINT>(wParam));
            return 0;
        case WM_CHAR:
            OnChar(static_cast<char>(wParam));
            return 0;
        case WM_LBUTTONDOWN: {
            const POINT p = PointOf(lParam);
            if (combo_) {
                if (!Contains(Client(), p)) {
                    SendMessage(combo_, kCbmListChosen, static_cast<WPARAM>(-1), 0);
                    return 0;
                }
                comboPressed_ = true;
                const int i = ItemFromY(p.y);
                if (i >= 0) SetCur(i, false);
                return 0;
            }
            if (!HasFocus()) SetFocus(hwnd_);
            const int i = ItemFromY(p.y);
            if (i < 0) return 0;
            if (Style() & LBS_EXTENDEDSEL) {
                ExtendedClick(i, (wParam & 0x0004) != 0 /*MK_SHIFT*/, (wParam & 0x0008) != 0 /*MK_CONTROL*/);
                return 0;
            }
            if (Multi()) {
                ToggleAt(i, true);
                return 0;
            }
            const HWND self = hwnd_;  // the parent may destroy the list when it hears of the change
            SetCur(i, true);
            if (!IsWindow(self)) return 0;
            tracking_ = true;
            SetCapture(hwnd_);
            return 0;
        }
        case WM_MOUSEMOVE: {
            const POINT p = PointOf(lParam);
            if (combo_) {
                if (Contains(Client(), p)) {
                    const int i = ItemFromY(p.y);
                    if (i >= 0 && i != cur_) SetCur(i, false);
                }
                return 0;
            }
            if (tracking_) {
                const int i = ItemFromY(std::clamp<int>(p.y, 0, std::max<int>(0, Client().bottom - 1)));
                if (i >= 0) SetCur(i, true);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            const POINT p = PointOf(lParam);
            if (combo_) {
                const bool chosen = comboPressed_ && Contains(Client(), p);
                comboPressed_ = false;
                // Last: the combo's parent may destroy the combo, and this list with it, on the choice.
                if (chosen) SendMessage(combo_, kCbmListChosen, static_cast<WPARAM>(ItemFromY(p.y)), 0);
                return 0;
            }
            if (tracking_) {
                tracking_ = false;
                if (GetCapture() == hwnd_) ReleaseCapture();
            }
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            if (combo_) return Handle(WM_LBUTTONDOWN, wParam, lParam);
            const int i = ItemFromY(GET_Y_LPARAM(lParam));
            if (i >= 0) {
                const HWND self = hwnd_;
                if (!Multi()) SetCur(i, true);
                if (IsWindow(self)) Notify(LBN_DBLCLK);
            }
            return 0;
        }
        case WM_VSCROLL:
            switch (LOWORD(wParam)) {
                case SB_LINEUP: SetTop(top_ - 1); break;
                case SB_LINEDOWN: SetTop(top_ + 1); break;
                case SB_PAGEUP: SetTop(top_ - Visible()); break;
                case SB_PAGEDOWN: SetTop(top_ + Visible()); break;
                case SB_TOP: SetTop(0); break;
                case SB_BOTTOM: SetTop(Count()); break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: SetTop(HIWORD(wParam)); break;
                default: break;
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the mouse: the selection no longer follows it.
            if (reinterpret_cast<HWND>(lParam) != hwnd_) tracking_ = false;
            return 0;
        case WM_MOUSEWHEEL:
            SetTop(top_ - 3 * static_cast<SHORT>(HIWORD(wParam)) / 120);
            return 0;
        case WM_SIZE:
            if (FitWholeItems()) return 0;  // sized again, to whole items
            SetTop(top_);
            UpdateScrollBar();
            return 0;
        case WM_SETFONT: {
            const LRESULT r = Control::Handle(msg, wParam, lParam);
            FitWholeItems();
            return r;
        }
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

void ListBox::Paint(HDC dc) {
    HBRUSH brush = CtlColor(WM_CTLCOLORLISTBOX, dc);
    const RECT rc = Client();
    FillRect(dc, &rc, brush);
    const COLORREF ink = Enabled() ? CDC::FromHandle(dc)->GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
    const int h = ItemHeight();
    const bool focus = HasFocus() || combo_;
    for (int i = top_, y = 0; i < Count() && y < rc.bottom; ++i, y += h) {
        const Item& it = items_[static_cast<size_t>(i)];
        RECT r{0, y, rc.right, y + h};
        if (OwnerDraw()) {
            UINT state = it.selected ? ODS_SELECTED : 0;
            if (focus && i == cur_) state |= ODS_FOCUS;
            if (!Enabled()) state |= ODS_DISABLED;
            DRAWITEMSTRUCT dis{ODT_LISTBOX, static_cast<UINT>(Id()), static_cast<UINT>(i), ODA_DRAWENTIRE, state,
                               hwnd_, dc, r, it.data};
            if (HWND p = NotifyTarget()) SendMessage(p, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        if (it.selected) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        RECT t = r;
        t.left += 2;
        DrawTextIn(dc, Font(), it.text, t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                   it.selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
        if (focus && i == cur_ && !combo_) DrawFocusRect(dc, &r);
    }
}

bool RegisterListBoxClass() {
    return RegisterControlClass(WC_LISTBOX, &ControlProc<ListBox>, CS_DBLCLKS) &&
           RegisterControlClass(WC_COMBOLBOX, &ControlProc<ListBox>, CS_DBLCLKS | CS_SAVEBITS);
}

}  // namespace platform::controls
