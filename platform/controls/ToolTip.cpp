// Tooltips: a popup that shows a tool's text after the pointer rests on it.
// Tools are windows (TTF_IDISHWND) or rectangles of a window, with a text or
// a callback (TTN_NEEDTEXT to the tool's window). Tracking tools show only
// when activated, at the position given (TTF_ABSOLUTE: exactly there). The
// balloon style draws a rounded tip; TTF_CENTERTIP centres it under the tool.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/Subclass.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr int kMargin = 3;
constexpr int kBalloonMargin = 8;

// Copies at most size - 1 characters and a terminating zero.
void CopyText(char* out, const std::string& text, size_t size) {
    const size_t n = std::min(text.size(), size - 1);
    memcpy(out, text.data(), n);
    out[n] = '\0';
}

class ToolTip : public Control {
public:
    explicit ToolTip(HWND hwnd) : Control(hwnd) {}
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    struct Tool {
        UINT flags = 0;
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        RECT rect{0, 0, 0, 0};
        std::string text;
        bool callback = false;
        LPARAM lParam = 0;
        bool trackActive = false;
    };

    Tool* Find(const TOOLINFO* ti);
    HWND ToolWindow(const Tool& t) const { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }
    int ToolAt(HWND hwnd, POINT clientPt) const;
    void Relay(const MSG& m);
    void Show(int index, POINT screenPt);
    void Pop();
    std::string TextOf(Tool& t);
    SIZE Measure(const std::string& text) const;
    void Hook(const Tool& t);
    void FillInfo(const Tool& t, TOOLINFO* ti) const;
    bool Balloon() const { return (Style() & TTS_BALLOON) != 0; }

    std::vector<Tool> tools_;
    bool active_ = true;
    int current_ = -1;    // the tool under the pointer
    int shown_ = -1;      // the tool whose tip shows
    POINT lastPt_{0, 0};  // screen
    POINT trackPt_{0, 0};
    UINT delays_[4] = {0, 100, 5000, 500};  // automatic, reshow, autopop, initial
    COLORREF bk_ = CLR_INVALID;
    COLORREF ink_ = CLR_INVALID;
    int maxWidth_ = -1;
    std::string shownText_;
};

ToolTip::Tool* ToolTip::Find(const TOOLINFO* ti) {
    if (!ti) return nullptr;
    for (auto& t : tools_)
        if (t.hwnd == ti->hwnd && t.id == ti->uId) return &t;
    return nullptr;
}

int ToolTip::ToolAt(HWND hwnd, POINT clientPt) const {
    for (size_t i = 0; i < tools_.size(); ++i) {
        const Tool& t = tools_[i];
        if (t.flags & TTF_TRACK) continue;
        if (t.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.id) == hwnd) return static_cast<int>(i);
        } else if (t.hwnd == hwnd && Contains(t.rect, clientPt)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ToolTip::Hook(const Tool& t) {
    if (!(t.flags & TTF_SUBCLASS)) return;
    HWND target = ToolWindow(t);
    HWND self = hwnd_;
    AddMessageHook(target, self, [self](HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
        if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_NCMOUSEMOVE) {
            MSG m{h, msg, wParam, lParam, 0, {0, 0}};
            SendMessage(self, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
        }
        return false;  // the window still gets its message
    });
}

void ToolTip::FillInfo(const Tool& t, TOOLINFO* ti) const {
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->lParam = t.lParam;
    if (ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACK) {
        if (t.callback) ti->lpszText = LPSTR_TEXTCALLBACK;
        else CopyText(ti->lpszText, t.text, 80);  // the caller's buffer holds 80 characters by contract
    }
}

std::string ToolTip::TextOf(Tool& t) {
    if (!t.callback) return t.text;
    NMTTDISPINFO di{};
    di.hdr.hwndFrom = hwnd_;
    di.hdr.idFrom = t.id;
    di.hdr.code = TTN_NEEDTEXTA;
    di.lpszText = di.szText;
    di.uFlags = t.flags;
    di.lParam = t.lParam;
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&di));
    std::string text;
    if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACK && reinterpret_cast<uintptr_t>(di.lpszText) > 0xFFFF) {
        // szText may hold up to 79 characters and is read no further than its end.
        if (di.lpszText == di.szText) text.assign(di.szText, strnlen(di.szText, sizeof di.szText));
        else text = di.lpszText;
    }
    // The owner may change the tool's flags while it answers (tracking, centring).
    t.flags = (t.flags & TTF_SUBCLASS) | (di.uFlags & ~TTF_SUBCLASS);
    if (di.uFlags & TTF_DI_SETITEM) {
        t.text = text;
        t.callback = false;
    }
    return text;
}

SIZE ToolTip::Measure(const std::string& text) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    int w = 0;
    int count = 0;
    for (auto& line : lines) {
        int lw = TextWidth(Font(), line);
        if (maxWidth_ > 0 && lw > maxWidth_) {
            count += (lw + maxWidth_ - 1) / maxWidth_;
            lw = maxWidth_;
        } else {
            ++count;
        }
        w = std::max(w, lw);
    }
    const int m = Balloon() ? kBalloonMargin : kMargin;
    return SIZE{w + 2 * m + 2, count * LineHeight(Font()) + 2 * m + 2};
}

void ToolTip::Show(int index, POINT screenPt) {
    if (index < 0 || index >= static_cast<int>(tools_.size())) return;
    Tool& t = tools_[static_cast<size_t>(index)];
    const std::string text = TextOf(t);
    if (text.empty()) {
        Pop();
        return;
    }
    shownText_ = text;
    DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const SIZE sz = Measure(text);
    int x = screenPt.x, y = screenPt.y;
    if (t.flags & TTF_TRACK) {
        x = trackPt_.x;
        y = trackPt_.y;
        if (!(t.flags & TTF_ABSOLUTE)) {
            x += 2;
            y += 2;
        }
    } else if (t.flags & TTF_CENTERTIP) {
        RECT r = t.rect;
        HWND w = ToolWindow(t);
        if (t.flags & TTF_IDISHWND) GetClientRect(w, &r);
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ClientToScreen(w, &tl);
        ClientToScreen(w, &br);
        x = (tl.x + br.x) / 2 - sz.cx / 2;
        y = br.y + 2;
    } else {
        y += 20;  // below the pointer
    }
    if (!(t.flags & TTF_ABSOLUTE)) {
        x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - static_cast<int>(sz.cx)));
        y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - static_cast<int>(sz.cy)));
    }
    NMHDR hdr{hwnd_, t.id, TTN_SHOW};
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
    SetWindowPos(hwnd_, HWND_TOPMOST, x, y, sz.cx, sz.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    shown_ = index;
    Redraw();
    KillTimer(hwnd_, kShowTimer);
    if (!(t.flags & TTF_TRACK)) SetTimer(hwnd_, kPopTimer, delays_[TTDT_AUTOPOP], nullptr);
}

void ToolTip::Pop() {
    KillTimer(hwnd_, kShowTimer);
    KillTimer(hwnd_, kPopTimer);
    if (shown_ < 0) return;
    const Tool& t = tools_[static_cast<size_t>(shown_)];
    shown_ = -1;
    ShowWindow(hwnd_, SW_HIDE);
    NMHDR hdr{hwnd_, t.id, TTN_POP};
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
}

void ToolTip::Relay(const MSG& m) {
    if (!active_) return;
    POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    POINT screen = p;
    ClientToScreen(m.hwnd, &screen);
    switch (m.message) {
        case WM_MOUSEMOVE: {
            lastPt_ = screen;
            const int tool = ToolAt(m.hwnd, p);
            if (tool == current_) return;
            current_ = tool;
            const bool wasShown = shown_ >= 0;
            if (wasShown) Pop();
            if (tool >= 0)
                SetTimer(hwnd_, kShowTimer, wasShown ? delays_[TTDT_RESHOW] : delays_[TTDT_INITIAL], nullptr);
            return;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MOUSEWHEEL:
            Pop();
            current_ = -1;
            return;
        default: return;
    }
}

LRESULT ToolTip::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_DESTROY:
            RemoveHooksOf(hwnd_);
            return 0;
        case WM_NCHITTEST: return -1;  // the pointer goes through to the tool
        case TTM_ADDTOOL: {
            const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
            if (!ti) return FALSE;
            Tool t;
            t.flags = ti->uFlags;
            t.hwnd = ti->hwnd;
            t.id = ti->uId;
            t.rect = ti->rect;
            t.lParam = ti->lParam;
            t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
            if (!t.callback && ti->lpszText && reinterpret_cast<uintptr_t>(ti->lpszText) > 0xFFFF) t.text = ti->lpszText;
            if (Tool* existing = Find(ti)) *existing = t;
            else tools_.push_back(t);
            Hook(t);
            return TRUE;
        }
        case TTM_DELTOOL: {
            const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
            for (size_t i = 0; ti && i < tools_.size(); ++i)
                if (tools_[i].hwnd == ti->hwnd && tools_[i].id == ti->uId) {
                    if (shown_ == static_cast<int>(i)) Pop();
                    if (tools_[i].flags & TTF_SUBCLASS) RemoveMessageHook(ToolWindow(tools_[i]), hwnd_);
                    tools_.erase(tools_.begin() + static_cast<long>(i));
                    current_ = shown_ = -1;
                    break;
                }
            return 0;
        }
        case TTM_NEWTOOLRECT: {
            const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
            if (Tool* t = Find(ti)) t->rect = ti->rect;
            return 0;
        }
        case TTM_UPDATETIPTEXT: {
            const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
            if (Tool* t = Find(ti)) {
                t->callback = ti->lpszText == LPSTR_TEXTCALLBACK;
                t->text = (!t->callback && ti->lpszText) ? ti->lpszText : "";
                if (shown_ >= 0 && &tools_[static_cast<size_t>(shown_)] == t) {
                    shownText_ = t->text;
                    DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shownText_.c_str()));
                    Redraw();
                }
            }
            return 0;
        }
        case TTM_GETTOOLINFO:
        case TTM_GETTEXT: {
            auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
            const Tool* t = Find(ti);
            if (!t) return FALSE;
            if (msg == TTM_GETTEXT) {
                if (ti->lpszText) CopyText(ti->lpszText, t->text, wParam ? static_cast<size_t>(wParam) : 80);
                return TRUE;
            }
            FillInfo(*t, ti);
            return TRUE;
        }
        case TTM_SETTOOLINFO: {
            const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
            if (Tool* t = Find(ti)) {
                t->flags = ti->uFlags;
                t->rect = ti->rect;
                t->lParam = ti->lParam;
                t->callback = ti->lpszText == LPSTR_TEXTCALLBACK;
                if (!t->callback && ti->lpszText) t->text = ti->lpszText;
            }
            return 0;
        }
        case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(tools_.size());
        case TTM_ACTIVATE:
            active_ = wParam != 0;
            if (!active_) Pop();
            return 0;
        case TTM_SETDELAYTIME: {
            const int ms = static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)));
            const UINT which = static_cast<UINT>(wParam);
            if (which == TTDT_AUTOMATIC) {
                const UINT base = ms < 0 ? 500 : static_cast<UINT>(ms);
                delays_[TTDT_INITIAL] = base;
                delays_[TTDT_AUTOPOP] = base * 10;
                delays_[TTDT_RESHOW] = base / 5;
            } else if (which <= TTDT_INITIAL) {
                const UINT defaults[4] = {500, 100, 5000, 500};
                delays_[which] = ms < 0 ? defaults[which] : static_cast<UINT>(ms);
            }
            return 0;
        }
        case TTM_GETDELAYTIME: return wParam <= TTDT_INITIAL ? delays_[wParam] : 0;
        case TTM_RELAYEVENT:
            if (lParam) Relay(*reinterpret_cast<const MSG*>(lParam));
            return 0;
        case TTM_TRACKPOSITION:
            trackPt_ = POINT{static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam))),
                             static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)))};
            if (shown_ >= 0 && (tools_[static_cast<size_t>(shown_)].flags & TTF_TRACK)) Show(shown_, trackPt_);
            return 0;
        case TTM_TRACKACTIVATE: {
            const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
            Tool* t = Find(ti);
            if (!t) return 0;
            t->trackActive = wParam != 0;
            const int index = static_cast<int>(t - tools_.data());
            if (wParam) Show(index, trackPt_);
            else if (shown_ == index) Pop();
            return 0;
        }
        case TTM_POP: Pop(); return 0;
        case TTM_UPDATE:
            if (shown_ >= 0) Show(shown_, lastPt_);
            return 0;
        case TTM_SETTIPBKCOLOR: bk_ = static_cast<COLORREF>(wParam); Redraw(); return 0;
        case TTM_SETTIPTEXTCOLOR: ink_ = static_cast<COLORREF>(wParam); Redraw(); return 0;
        case TTM_SETMAXTIPWIDTH: {
            const int old = maxWidth_;
            maxWidth_ = static_cast<int>(lParam);
            return old;
        }
        case TTM_GETMAXTIPWIDTH: return maxWidth_;
        case WM_TIMER:
            if (wParam == kShowTimer) {
                KillTimer(hwnd_, kShowTimer);
                if (current_ >= 0) Show(current_, lastPt_);
            } else if (wParam == kPopTimer) {
                Pop();
            }
            return 0;
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

void ToolTip::Paint(HDC dc) {
    const RECT rc = Client();
    const COLORREF bk = bk_ != CLR_INVALID ? bk_ : GetSysColor(COLOR_INFOBK);
    const COLORREF ink = ink_ != CLR_INVALID ? ink_ : GetSysColor(COLOR_INFOTEXT);
    RECT text = rc;
    if (Balloon()) {
        FillSolid(dc, rc, GetSysColor(COLOR_WINDOW));
        HBRUSH b = CreateSolidBrush(bk);
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
        HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, pen);
        RoundRect(dc, rc.left, rc.top, rc.right, rc.bottom, 12, 12);
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(b);
        DeleteObject(pen);
        Inflate(text, -kBalloonMargin, -kBalloonMargin);
    } else {
        FillSolid(dc, rc, bk);
        DrawBox(dc, rc, GetSysColor(COLOR_WINDOWFRAME));
        Inflate(text, -kMargin - 1, -kMargin - 1);
    }
    DrawTextIn(dc, Font(), shownText_, text, DT_LEFT | DT_NOPREFIX | (maxWidth_ > 0 ? DT_WORDBREAK : 0), ink);
}

}  // namespace

bool RegisterToolTipClass() { return RegisterControlClass(TOOLTIPS_CLASS, &ControlProc<ToolTip>, CS_SAVEBITS); }

}  // namespace platform::controls
