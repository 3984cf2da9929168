// Running menus: popup windows for each open level, the modal loop that takes
// the thread's keys and mouse while a menu is open, the menu bar of a frame and
// the system menu.
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/controls/ControlDefs.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/MenuModel.h"
#include "platform/display/Display.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/DefaultProcFilter.h"
#include "platform/window/NonClient.h"

namespace platform::controls {

namespace {

constexpr int kItemPadX = 20;   // check-mark column
constexpr int kArrowPad = 18;   // popup-arrow column
constexpr int kSeparatorHeight = 8;
constexpr int kBarItemPad = 8;
constexpr UINT kNcMouseLast = 0x00A9;  // the last non-client mouse message

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
int ItemHeight() { return LineHeight(MenuFont()) + 6; }

// The text without '&' markers ("&&" stays one '&'), split at the tab.
void SplitLabel(const std::string& text, std::string& label, std::string& keys) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        plain += text[i];
    }
    const size_t tab = plain.find('\t');
    label = plain.substr(0, tab);
    keys = tab == std::string::npos ? std::string() : plain.substr(tab + 1);
}

// The label as it is drawn: its '&' markers kept, so that the text drawing
// underlines the mnemonic letter.
std::string MarkedLabel(const std::string& text) { return text.substr(0, text.find('\t')); }

struct Level {
    HMENU menu = nullptr;
    HWND wnd = nullptr;
    int sel = -1;
    std::vector<RECT> rects;  // item rectangles in the popup's client
};

class Tracker;
thread_local Tracker* t_active = nullptr;

// The bar item a frame's menu bar shows highlighted while its menu runs.
std::mutex g_barMutex;
std::map<HWND, int> g_barHot;

void SetBarHot(HWND hwnd, int index) {
    {
        std::lock_guard<std::mutex> lock(g_barMutex);
        if (index < 0) g_barHot.erase(hwnd);
        else g_barHot[hwnd] = index;
    }
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

int BarHot(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_barMutex);
    auto it = g_barHot.find(hwnd);
    return it == g_barHot.end() ? -1 : it->second;
}

// Bar item rectangles in screen coordinates.
std::vector<RECT> BarItemRects(HWND hwnd) {
    std::vector<RECT> out;
    NonClientParts parts{};
    MenuData* bar = MenuFromHandle(GetMenu(hwnd));
    if (!bar || !GetNonClientParts(hwnd, &parts) || parts.menuBar.right <= parts.menuBar.left) return out;
    RECT win{};
    GetWindowRect(hwnd, &win);
    int x = parts.menuBar.left;
    for (const MenuItemData& it : bar->items) {
        std::string label, keys;
        SplitLabel(it.text, label, keys);
        const int w = TextWidth(MenuFont(), label) + 2 * kBarItemPad;
        out.push_back(RECT{win.left + x, win.top + parts.menuBar.top, win.left + x + w, win.top + parts.menuBar.bottom});
        x += w;
    }
    return out;
}

LRESULT CALLBACK_PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class Tracker {
public:
    Tracker(HWND owner, UINT flags, bool system) : owner_(owner), flags_(flags), system_(system) {}

    UINT RunPopup(HMENU menu, POINT at) {
        if (!Notify(menu, 0)) return 0;
        Open(menu, at, flags_);
        return Loop();
    }

    UINT RunBar(int index) {
        bar_ = GetMenu(owner_);
        MenuData* bar = MenuFromHandle(bar_);
        if (!bar || bar->items.empty()) return 0;
        barRects_ = BarItemRects(owner_);
        SendMessage(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(bar_), 0);
        OpenBarItem(std::clamp(index, 0, static_cast<int>(bar->items.size()) - 1));
        const UINT r = Loop();
        SetBarHot(owner_, -1);
        return r;
    }

    void PaintLevel(HWND wnd, HDC dc) {
        for (Level& lv : levels_)
            if (lv.wnd == wnd) PaintPopup(lv, dc);
    }

private:
    bool Notify(HMENU menu, int index) {
        if (!(flags_ & TPM_NONOTIFY))
            SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                        MAKELPARAM(static_cast<WORD>(index), system_ ? 1 : 0));
        return IsWindow(owner_) && MenuFromHandle(menu);
    }

    void Layout(Level& lv, SIZE& size) {
        MenuData* m = MenuFromHandle(lv.menu);
        lv.rects.clear();
        int y = 3, labelW = 0, keysW = 0;
        for (const MenuItemData& it : m->items) {
            std::string label, keys;
            SplitLabel(it.text, label, keys);
            labelW = std::max(labelW, TextWidth(MenuFont(), label));
            keysW = std::max(keysW, TextWidth(MenuFont(), keys));
            const int h = (it.flags & MF_SEPARATOR) ? kSeparatorHeight : ItemHeight();
            lv.rects.push_back(RECT{3, y, 0, y + h});
            y += h;
        }
        const int width = kItemPadX + labelW + (keysW ? keysW + 24 : 0) + kArrowPad + 6;
        for (RECT& r : lv.rects) r.right = width - 3;
        size = SIZE{width, y + 3};
    }

    void Open(HMENU menu, POINT at, UINT align) {
        Level lv;
        lv.menu = menu;
        SIZE size{};
        Layout(lv, size);
        int x = at.x, y = at.y;
        if (align & TPM_CENTERALIGN) x -= size.cx / 2;
        else if (align & TPM_RIGHTALIGN) x -= size.cx;
        if (align & TPM_BOTTOMALIGN) y -= size.cy;
        else if (align & TPM_VCENTERALIGN) y -= size.cy / 2;
        x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - size.cx));
        y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - size.cy));
        RegisterPopupClass();
        lv.wnd = CreateWindowEx(WS_EX_TOPMOST, POPUPMENU_CLASS, "", WS_POPUP, x, y, size.cx, size.cy, owner_, nullptr,
                                nullptr, nullptr);
        if (lv.wnd) SetWindowLongPtr(lv.wnd, 0, reinterpret_cast<LONG_PTR>(this));
        levels_.push_back(lv);
        if (lv.wnd) ShowWindow(lv.wnd, SW_SHOWNOACTIVATE);
    }

    void CloseFrom(size_t level) {
        while (levels_.size() > level) {
            if (IsWindow(levels_.back().wnd)) DestroyWindow(levels_.back().wnd);
            levels_.pop_back();
        }
    }

    void OpenBarItem(int index) {
        CloseFrom(0);
        barIndex_ = index;
        SetBarHot(owner_, index);
        MenuData* bar = MenuFromHandle(bar_);
        if (!bar || index < 0 || index >= static_cast<int>(bar->items.size())) return;
        const MenuItemData& it = bar->items[static_cast<size_t>(index)];
        if (!(it.flags & MF_POPUP) || (it.flags & (MF_GRAYED | MF_DISABLED))) return;
        if (!Notify(it.sub, index)) return;
        const RECT r = index < static_cast<int>(barRects_.size()) ? barRects_[static_cast<size_t>(index)] : RECT{0, 0, 0, 0};
        Open(it.sub, POINT{r.left, r.bottom}, 0);
        Move(+1);
    }

    void OpenSub(Level& lv) {
        MenuData* m = MenuFromHandle(lv.menu);
        if (!m || lv.sel < 0) return;
        const MenuItemData it = m->items[static_cast<size_t>(lv.sel)];
        if (!(it.flags & MF_POPUP) || (it.flags & (MF_GRAYED | MF_DISABLED))) return;
        const int sel = lv.sel;
        RECT win{};
        GetWindowRect(lv.wnd, &win);
        const RECT r = lv.rects[static_cast<size_t>(sel)];
        const size_t depth = static_cast<size_t>(&lv - levels_.data()) + 1;
        CloseFrom(depth);
        if (!Notify(it.sub, sel)) return;
        Open(it.sub, POINT{win.right - 3, win.top + r.top - 3}, 0);
    }

    Level& Top() { return levels_.back(); }

    void Select(Level& lv, int index) {
        if (lv.sel == index) return;
        lv.sel = index;
        if (lv.wnd) InvalidateRect(lv.wnd, nullptr, TRUE);
        MenuData* m = MenuFromHandle(lv.menu);
        if (m && index >= 0) {
            const MenuItemData& it = m->items[static_cast<size_t>(index)];
            const UINT id = (it.flags & MF_POPUP) ? static_cast<UINT>(index) : it.id;
            SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(it.flags)),
                        reinterpret_cast<LPARAM>(lv.menu));
        }
    }

    void Move(int dir) {
        Level& lv = Top();
        MenuData* m = MenuFromHandle(lv.menu);
        if (!m || m->items.empty()) return;
        const int n = static_cast<int>(m->items.size());
        int i = lv.sel;
        for (int step = 0; step < n; ++step) {
            i = (i < 0 && dir < 0) ? n - 1 : (i + dir + n) % n;
            if (ItemSelectable(m->items[static_cast<size_t>(i)])) {
                Select(lv, i);
                return;
            }
        }
    }

    // Enter, a mnemonic or a click on an item of level lv.
    void Activate(Level& lv, int index) {
        MenuData* m = MenuFromHandle(lv.menu);
        if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
        Select(lv, index);
        const MenuItemData& it = m->items[index];
        if (it.flags & MF_SEPARATOR) return;
        if (it.flags & MF_POPUP) {
            OpenSub(lv);
            if (levels_.size() > 1) Move(+1);
            return;
        }
        result_ = (it.flags & (MF_GRAYED | MF_DISABLED)) ? 0 : it.id;
        done_ = true;
    }

    // A command item of the bar itself (not a popup) runs when chosen.
    void ChooseBarItem(int index) {
        MenuData* bar = MenuFromHandle(bar_);
        if (!bar || index < 0 || index >= static_cast<int>(bar->items.size())) return;
        const MenuItemData& it = bar->items[static_cast<size_t>(index)];
        if (it.flags & MF_POPUP) {
            OpenBarItem(index);
            return;
        }
        result_ = (it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) ? 0 : it.id;
        done_ = true;
    }

    void Key(UINT key) {
        if (levels_.empty()) {
            // On the bar with no popup open (a command item, or a grayed popup).
            if (key == vk::kEscape || key == vk::kMenu || key == vk::kF10) done_ = true;
            else if (bar_ && (key == vk::kLeft || key == vk::kRight)) StepBar(key == vk::kRight ? 1 : -1);
            else if (bar_ && (key == vk::kReturn || key == vk::kDown)) ChooseBarItem(barIndex_);
            return;
        }
        switch (key) {
            case vk::kEscape:
                if (levels_.size() > 1) CloseFrom(levels_.size() - 1);
                else done_ = true;
                return;
            case vk::kUp: Move(-1); return;
            case vk::kDown:
                if (levels_.empty()) return;
                Move(+1);
                return;
            case vk::kHome:
                Top().sel = -1;
                Move(+1);
                return;
            case vk::kEnd:
                Top().sel = -1;
                Move(-1);
                return;
            case vk::kRight: {
                Level& lv = Top();
                MenuData* m = MenuFromHandle(lv.menu);
                if (m && lv.sel >= 0 && (m->items[static_cast<size_t>(lv.sel)].flags & MF_POPUP)) {
                    OpenSub(lv);
                    if (levels_.size() > 1) Move(+1);
                } else if (bar_) {
                    StepBar(+1);
                }
                return;
            }
            case vk::kLeft:
                if (levels_.size() > 1) CloseFrom(levels_.size() - 1);
                else if (bar_) StepBar(-1);
                return;
            case vk::kReturn:
                Activate(Top(), Top().sel);
                if (Top().sel < 0) done_ = true;
                return;
            case vk::kMenu:
            case vk::kF10:
                done_ = true;
                return;
            default: return;
        }
    }

    void StepBar(int dir) {
        MenuData* bar = MenuFromHandle(bar_);
        if (!bar || bar->items.empty()) return;
        const int n = static_cast<int>(bar->items.size());
        OpenBarItem((barIndex_ + dir + n) % n);
    }

    void Char(UINT ch) {
        const char c = static_cast<char>(std::tolower(static_cast<int>(ch & 0xFF)));
        if (levels_.empty()) return;
        Level& lv = Top();
        MenuData* m = MenuFromHandle(lv.menu);
        if (!m) return;
        std::vector<int> hits;
        for (size_t i = 0; i < m->items.size(); ++i)
            if (Mnemonic(m->items[i].text) == c) hits.push_back(static_cast<int>(i));
        if (hits.size() == 1) {
            Activate(lv, hits[0]);
        } else if (hits.size() > 1) {
            auto next = std::upper_bound(hits.begin(), hits.end(), lv.sel);
            Select(lv, next == hits.end() ? hits[0] : *next);
        }
    }

    void Mouse(const MSG& m) {
        POINT pt{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        const bool nc = m.message >= WM_NCMOUSEMOVE && m.message <= kNcMouseLast;
        if (!nc && m.hwnd) ClientToScreen(m.hwnd, &pt);
        UINT kind = m.message;
        if (nc) kind = m.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
        for (size_t li = levels_.size(); li-- > 0;) {
            Level& lv = levels_[li];
            RECT win{};
            if (!lv.wnd || !GetWindowRect(lv.wnd, &win) || !Contains(win, pt)) continue;
            int hit = -1;
            for (size_t i = 0; i < lv.rects.size(); ++i)
                if (pt.y - win.top >= lv.rects[i].top && pt.y - win.top < lv.rects[i].bottom) hit = static_cast<int>(i);
            if (kind == WM_MOUSEMOVE) {
                if (hit >= 0 && hit != lv.sel) {
                    CloseFrom(li + 1);
                    Select(lv, hit);
                    MenuData* md = MenuFromHandle(lv.menu);
                    if (md && (md->items[static_cast<size_t>(hit)].flags & MF_POPUP)) OpenSub(levels_[li]);
                }
            } else if (kind == WM_LBUTTONUP || (kind == WM_RBUTTONUP && (flags_ & TPM_RIGHTBUTTON))) {
                if (hit >= 0) Activate(lv, hit);
            }
            return;
        }
        if (kind == WM_LBUTTONDOWN || kind == WM_RBUTTONDOWN || kind == WM_MBUTTONDOWN) {
            for (size_t i = 0; bar_ && i < barRects_.size(); ++i)
                if (Contains(barRects_[i], pt)) {
                    MenuData* bar = MenuFromHandle(bar_);
                    const bool popup = bar && (bar->items[i].flags & MF_POPUP);
                    if (!popup) ChooseBarItem(static_cast<int>(i));
                    else if (static_cast<int>(i) == barIndex_) done_ = true;
                    else OpenBarItem(static_cast<int>(i));
                    return;
                }
            done_ = true;  // a press outside every menu dismisses it
        } else if (kind == WM_MOUSEMOVE && bar_) {
            for (size_t i = 0; i < barRects_.size(); ++i)
                if (Contains(barRects_[i], pt) && static_cast<int>(i) != barIndex_) OpenBarItem(static_cast<int>(i));
        }
    }

    UINT Loop() {
        Tracker* outer = t_active;
        t_active = this;
        SendMessage(owner_, WM_ENTERMENULOOP, bar_ ? FALSE : TRUE, 0);
        HWND capture = levels_.empty() ? nullptr : levels_[0].wnd;
        if (capture) SetCapture(capture);
        while (!done_ && IsWindow(owner_)) {
            MSG m{};
            if (!GetMessage(&m, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(m.wParam));  // the thread's loop still ends
                break;
            }
            switch (m.message) {
                case WM_KEYDOWN:
                case WM_SYSKEYDOWN:
                    // A letter's character follows, for the item it names.
                    TranslateMessage(&m);
                    Key(static_cast<UINT>(m.wParam));
                    break;
                case WM_CHAR:
                case WM_SYSCHAR: Char(static_cast<UINT>(m.wParam)); break;
                case WM_KEYUP:
                case WM_SYSKEYUP: break;
                default:
                    if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                        (m.message >= WM_NCMOUSEMOVE && m.message <= kNcMouseLast))
                        Mouse(m);
                    else DispatchMessage(&m);
            }
            if (levels_.empty() && !bar_) done_ = true;
        }
        if (GetCapture() == capture && capture) ReleaseCapture();
        CloseFrom(0);
        if (IsWindow(owner_)) SendMessage(owner_, WM_EXITMENULOOP, bar_ ? FALSE : TRUE, 0);
        t_active = outer;
        return result_;
    }

    void PaintPopup(Level& lv, HDC dc) {
        RECT c{};
        GetClientRect(lv.wnd, &c);
        FillSolid(dc, c, GetSysColor(COLOR_MENU));
        RECT frame = c;
        DrawFrame3d(dc, frame, false);
        MenuData* m = MenuFromHandle(lv.menu);
        if (!m) return;
        for (size_t i = 0; i < m->items.size() && i < lv.rects.size(); ++i) {
            const MenuItemData& it = m->items[i];
            RECT r = lv.rects[i];
            if (it.flags & MF_SEPARATOR) {
                const int y = (r.top + r.bottom) / 2 - 1;
                FillSolid(dc, RECT{r.left + 1, y, r.right - 1, y + 1}, GetSysColor(COLOR_3DSHADOW));
                FillSolid(dc, RECT{r.left + 1, y + 1, r.right - 1, y + 2}, GetSysColor(COLOR_3DHILIGHT));
                continue;
            }
            const bool sel = static_cast<int>(i) == lv.sel;
            const bool gray = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
            if (sel) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
            const COLORREF fg = gray ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
            std::string label, keys;
            SplitLabel(it.text, label, keys);
            if (it.flags & MF_CHECKED) {
                HPEN pen = CreatePen(PS_SOLID, 1, fg);
                HGDIOBJ old = SelectObject(dc, pen);
                const int cx = r.left + 6, cy = (r.top + r.bottom) / 2;
                for (int t = 0; t < 2; ++t) {
                    MoveToEx(dc, cx, cy - 1 + t, nullptr);
                    LineTo(dc, cx + 2, cy + 1 + t);
                    LineTo(dc, cx + 7, cy - 4 + t);
                }
                SelectObject(dc, old);
                DeleteObject(pen);
            }
            RECT tr{r.left + kItemPadX, r.top, r.right - kArrowPad, r.bottom};
            DrawTextIn(dc, MenuFont(), MarkedLabel(it.text), tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT, fg);
            if (!keys.empty()) DrawTextIn(dc, MenuFont(), keys, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT, fg);
            if (it.flags & MF_POPUP) {
                RECT ar{r.right - kArrowPad + 4, r.top + 4, r.right - 4, r.bottom - 4};
                DrawArrow(dc, ar, ArrowDir::kRight, fg);
            }
        }
    }

    static void RegisterPopupClass() {
        WNDCLASS wc{};
        if (GetClassInfo(nullptr, POPUPMENU_CLASS, &wc)) return;
        wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
        wc.lpfnWndProc = &CALLBACK_PopupProc;
        wc.cbWndExtra = static_cast<int>(sizeof(LONG_PTR));
        wc.lpszClassName = POPUPMENU_CLASS;
        RegisterClass(&wc);
    }

    HWND owner_;
    UINT flags_;
    bool system_;
    HMENU bar_ = nullptr;
    int barIndex_ = -1;
    std::vector<RECT> barRects_;
    std::vector<Level> levels_;
    UINT result_ = 0;
    bool done_ = false;
};

LRESULT CALLBACK_PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* tracker = reinterpret_cast<Tracker*>(GetWindowLongPtr(hwnd, 0));
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc && tracker) tracker->PaintLevel(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            if (wParam && tracker) tracker->PaintLevel(hwnd, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEACTIVATE: return 3;  // MA_NOACTIVATE
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// --- System menus ------------------------------------------------------------------------

std::mutex g_sysMutex;
// Never destroyed: a window's system menu is freed when the next lookup
// finds its window gone, and one still held at exit is not a leak.
std::map<HWND, HMENU>& g_sysMenus = *new std::map<HWND, HMENU>;

HMENU StandardSystemMenu() {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return m;
}

void TrackSystemMenu(HWND hwnd) {
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    if (!sys) return;
    RECT win{};
    GetWindowRect(hwnd, &win);
    NonClientParts parts{};
    POINT at{win.left, win.top};
    if (GetNonClientParts(hwnd, &parts) && parts.caption.bottom > parts.caption.top)
        at = POINT{win.left + parts.caption.left, win.top + parts.caption.bottom};
    const UINT cmd = RunPopupMenu(sys, TPM_RETURNCMD, at, hwnd, true);
    if (cmd && IsWindow(hwnd)) SendMessage(hwnd, WM_SYSCOMMAND, cmd, 0);
}

thread_local bool t_altAlone = false;

}  // namespace

HMENU ExistingSystemMenu(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_sysMutex);
    auto it = g_sysMenus.find(hwnd);
    return it == g_sysMenus.end() ? nullptr : it->second;
}

void EndAltTap() { t_altAlone = false; }

UINT RunPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner, bool systemMenu) {
    if (!MenuFromHandle(menu) || !IsWindow(owner) || t_active) return 0;
    Tracker tracker(owner, flags, systemMenu);
    return tracker.RunPopup(menu, at);
}

void TrackMenuBar(HWND hwnd, int index) {
    if (!IsWindow(hwnd) || !GetMenu(hwnd) || t_active) return;
    Tracker tracker(hwnd, 0, false);
    const UINT cmd = tracker.RunBar(index);
    if (cmd && IsWindow(hwnd)) PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(cmd), 0), 0);
}

void PaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar) {
    FillSolid(windowDc, bar, GetSysColor(COLOR_MENU));
    MenuData* m = MenuFromHandle(GetMenu(hwnd));
    if (!m) return;
    const int hot = BarHot(hwnd);
    int x = bar.left;
    for (size_t i = 0; i < m->items.size(); ++i) {
        std::string label, keys;
        SplitLabel(m->items[i].text, label, keys);
        const int w = TextWidth(MenuFont(), label) + 2 * kBarItemPad;
        RECT r{x, bar.top, x + w, bar.bottom};
        const bool gray = (m->items[i].flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (static_cast<int>(i) == hot) FillSolid(windowDc, r, GetSysColor(COLOR_HIGHLIGHT));
        DrawTextIn(windowDc, MenuFont(), MarkedLabel(m->items[i].text), r, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                   gray ? GetSysColor(COLOR_GRAYTEXT)
                        : GetSysColor(static_cast<int>(i) == hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        x += w;
    }
}

bool MenuDefaultHandling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT dummy = 0;
    if (!result) result = &dummy;
    const bool hasBar = GetMenu(hwnd) != nullptr;
    const bool hasSys = (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_SYSMENU) != 0;
    switch (msg) {
        case WM_SYSKEYDOWN:
            if (wParam == vk::kMenu) {
                t_altAlone = !(lParam & (1L << 30));  // not a repeat
                return false;
            }
            t_altAlone = false;
            if (wParam == vk::kF10 && hasBar) {
                TrackMenuBar(hwnd, 0);
                *result = 0;
                return true;
            }
            return false;
        case WM_KEYDOWN:
            t_altAlone = false;
            return false;
        case WM_SYSKEYUP:
            if (wParam == vk::kMenu && t_altAlone && hasBar) {
                t_altAlone = false;
                TrackMenuBar(hwnd, 0);
                *result = 0;
                return true;
            }
            t_altAlone = false;
            return false;
        case WM_SYSCHAR: {
            t_altAlone = false;
            if (wParam == ' ' && hasSys) {
                TrackSystemMenu(hwnd);
                *result = 0;
                return true;
            }
            MenuData* bar = MenuFromHandle(GetMenu(hwnd));
            if (!bar) return false;
            const char c = static_cast<char>(std::tolower(static_cast<int>(wParam & 0xFF)));
            for (size_t i = 0; i < bar->items.size(); ++i)
                if (Mnemonic(bar->items[i].text) == c) {
                    TrackMenuBar(hwnd, static_cast<int>(i));
                    *result = 0;
                    return true;
                }
            return false;
        }
        case WM_NCLBUTTONDOWN:
            if (wParam == static_cast<WPARAM>(HTMENU) && hasBar) {
                const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                const std::vector<RECT> rects = BarItemRects(hwnd);
                for (size_t i = 0; i < rects.size(); ++i)
                    if (Contains(rects[i], pt)) {
                        TrackMenuBar(hwnd, static_cast<int>(i));
                        break;
                    }
                *result = 0;
                return true;
            }
            if (wParam == static_cast<WPARAM>(HTSYSMENU) && hasSys) {
                TrackSystemMenu(hwnd);
                *result = 0;
                return true;
            }
            return false;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) != SC_KEYMENU) return false;
            if (lParam == ' ' && hasSys) TrackSystemMenu(hwnd);
            else if (hasBar) {
                LRESULT ignored = 0;
                if (lParam == 0 || !MenuDefaultHandling(hwnd, WM_SYSCHAR, static_cast<WPARAM>(lParam), 0, &ignored))
                    TrackMenuBar(hwnd, 0);
            }
            *result = 0;
            return true;
        default:
            return false;
    }
}

namespace {
DefaultProcFilter g_nextFilter = nullptr;

bool MenuFilter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (msg == WM_NCPAINT && GetMenu(hwnd)) {
        // The frame is drawn; the bar's items go over its menu-bar strip.
        NonClientParts parts{};
        if (GetNonClientParts(hwnd, &parts) && parts.menuBar.right > parts.menuBar.left) {
            if (HDC dc = GetWindowDC(hwnd)) {
                PaintMenuBar(hwnd, dc, parts.menuBar);
                ReleaseDC(hwnd, dc);
            }
        }
    }
    HWND target = hwnd;
    const bool key = msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP || msg == WM_SYSCHAR || msg == WM_KEYDOWN;
    if (key && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) target = GetAncestor(hwnd, GA_ROOT);
    if ((key || msg == WM_NCLBUTTONDOWN || msg == WM_SYSCOMMAND) && target &&
        MenuDefaultHandling(target, msg, wParam, lParam, result))
        return true;
    return g_nextFilter ? g_nextFilter(hwnd, msg, wParam, lParam, result) : false;
}
}  // namespace

void SetMenuBarHandling(bool on) {
    const DefaultProcFilter current = GetDefaultProcFilter();
    if (on && current != &MenuFilter) {
        g_nextFilter = current;
        SetDefaultProcFilter(&MenuFilter);
    } else if (!on && current == &MenuFilter) {
        SetDefaultProcFilter(g_nextFilter);
        g_nextFilter = nullptr;
    }
}

}  // namespace platform::controls

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    using namespace platform::controls;
    std::lock_guard<std::mutex> lock(g_sysMutex);
    // Menus of windows that are gone are freed here, on the next use.
    for (auto it = g_sysMenus.begin(); it != g_sysMenus.end();) {
        if (!IsWindow(it->first)) {
            DestroyMenu(it->second);
            it = g_sysMenus.erase(it);
        } else {
            ++it;
        }
    }
    if (!IsWindow(hwnd)) return nullptr;
    auto it = g_sysMenus.find(hwnd);
    if (revert) {
        if (it != g_sysMenus.end()) {
            DestroyMenu(it->second);
            g_sysMenus.erase(it);
        }
        return nullptr;
    }
    if (it != g_sysMenus.end()) return it->second;
    HMENU m = StandardSystemMenu();
    g_sysMenus[hwnd] = m;
    return m;
}

BOOL DrawMenuBar(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    const UINT cmd = platform::controls::RunPopupMenu(menu, flags, POINT{x, y}, owner, false);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(cmd);
    if (cmd) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(cmd), 0), 0);
    return cmd ? TRUE : FALSE;
}
