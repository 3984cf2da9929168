// The month calendar ("SysMonthCal32"): one month at a time with its title
// and arrows, the day grid and today's date; the selection moves by mouse and
// keys across month and year ends and is reported to the parent.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/controls/Control.h"
#include "platform/controls/DateMath.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Services.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

constexpr int kCellW = 25;
constexpr int kMargin = 4;

class MonthCal : public Control {
public:
    explicit MonthCal(HWND hwnd) : Control(hwnd) {
        today_ = Today();
        sel_ = today_;
    }
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    int CellH() const { return LineHeight(Font()) + 3; }
    int TitleH() const { return LineHeight(Font()) + 10; }
    int GridTop() const { return TitleH() + CellH() + 2; }
    SIZE MinSize() const {
        const int w = kMargin * 2 + 7 * kCellW;
        const int h = GridTop() + 6 * CellH() + ((Style() & MCS_NOTODAY) ? 0 : CellH() + 4) + kMargin;
        return SIZE{w, h};
    }
    // The first date shown in the grid (the week that holds the 1st).
    SYSTEMTIME GridStart() const {
        const SYSTEMTIME first = MakeDate(sel_.wYear, sel_.wMonth, 1);
        const int startDow = (firstDay_ + 1) % 7;  // firstDay_ 0 = Monday
        int back = (first.wDayOfWeek - startDow + 7) % 7;
        if (back == 0) back = 7;  // a whole week of the month before, as the classic look has it
        return AddDays(first, -back);
    }
    RECT CellRect(int index) const {
        const int col = index % 7, row = index / 7;
        const int x = kMargin + col * kCellW, y = GridTop() + row * CellH();
        return RECT{x, y, x + kCellW, y + CellH()};
    }
    RECT PrevArrow() const { return RECT{kMargin, 3, kMargin + 18, TitleH() - 3}; }
    RECT NextArrow() const {
        const int r = kMargin + 7 * kCellW;
        return RECT{r - 18, 3, r, TitleH() - 3};
    }
    RECT TodayRect() const {
        const int y = GridTop() + 6 * CellH() + 2;
        return RECT{kMargin, y, kMargin + 7 * kCellW, y + CellH()};
    }
    bool InRange(const SYSTEMTIME& d) const {
        if ((rangeFlags_ & GDTR_MIN) && CompareDates(d, min_) < 0) return false;
        if ((rangeFlags_ & GDTR_MAX) && CompareDates(d, max_) > 0) return false;
        return true;
    }
    SYSTEMTIME Clamp(SYSTEMTIME d) const {
        if ((rangeFlags_ & GDTR_MIN) && CompareDates(d, min_) < 0) d = MakeDate(min_.wYear, min_.wMonth, min_.wDay);
        if ((rangeFlags_ & GDTR_MAX) && CompareDates(d, max_) > 0) d = MakeDate(max_.wYear, max_.wMonth, max_.wDay);
        return d;
    }
    // Notifications go to the window that was the parent at creation, even
    // after the calendar is moved under another parent to escape clipping.
    LRESULT Send(NMHDR& hdr, UINT code) {
        hdr.hwndFrom = hwnd_;
        hdr.idFrom = static_cast<UINT_PTR>(Id());
        hdr.code = code;
        HWND target = IsWindow(owner_) ? owner_ : NotifyTarget();
        return target ? SendMessage(target, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
    }
    void Notify(UINT code) {
        NMSELCHANGE nm{};
        nm.stSelStart = nm.stSelEnd = sel_;
        Send(nm.nmhdr, code);
    }
    void MoveTo(SYSTEMTIME d, bool select) {
        d = Clamp(d);
        const bool changed = CompareDates(d, sel_) != 0;
        sel_ = d;
        Redraw();
        const HWND self = hwnd_;  // a parent may destroy a popup calendar on its notifications
        if (changed) Notify(MCN_SELCHANGE);
        if (select && IsWindow(self)) Notify(MCN_SELECT);
    }

    HWND owner_ = nullptr;
    SYSTEMTIME sel_{};
    SYSTEMTIME today_{};
    SYSTEMTIME min_{}, max_{};
    DWORD rangeFlags_ = 0;
    int firstDay_ = 6;  // Sunday
    bool todaySet_ = false;
    COLORREF colours_[6] = {CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
};

COLORREF Pick(COLORREF c, int sys) { return c == CLR_DEFAULT ? GetSysColor(sys) : c; }

void MonthCal::Paint(HDC dc) {
    const RECT c = Client();
    FillSolid(dc, c, Pick(colours_[MCSC_BACKGROUND], COLOR_WINDOW));
    // Title: month and year between the arrows.
    RECT title{0, 0, c.right, TitleH()};
    FillSolid(dc, title, Pick(colours_[MCSC_TITLEBK], COLOR_ACTIVECAPTION));
    const COLORREF titleText = Pick(colours_[MCSC_TITLETEXT], COLOR_CAPTIONTEXT);
    const std::string caption = std::string(MonthName(sel_.wMonth, true)) + " " + std::to_string(sel_.wYear);
    DrawTextIn(dc, Font(), caption, title, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX, titleText);
    DrawArrow(dc, PrevArrow(), ArrowDir::kLeft, titleText);
    DrawArrow(dc, NextArrow(), ArrowDir::kRight, titleText);
    // Day names.
    const COLORREF text = Pick(colours_[MCSC_TEXT], COLOR_WINDOWTEXT);
    for (int col = 0; col < 7; ++col) {
        RECT r = CellRect(col);
        r.top = TitleH();
        r.bottom = TitleH() + CellH();
        const std::string name = std::string(DayName((firstDay_ + 1 + col) % 7, false)).substr(0, 2);
        DrawTextIn(dc, Font(), name, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX, text);
    }
    FillSolid(dc, RECT{kMargin, GridTop() - 2, kMargin + 7 * kCellW, GridTop() - 1}, GetSysColor(COLOR_3DSHADOW));
    // The grid.
    const SYSTEMTIME start = GridStart();
    const bool focused = HasFocus();
    for (int i = 0; i < 42; ++i) {
        const SYSTEMTIME d = AddDays(start, i);
        const RECT r = CellRect(i);
        const bool inMonth = d.wMonth == sel_.wMonth;
        const bool isSel = CompareDates(d, sel_) == 0;
        COLORREF fg = inMonth ? text : Pick(colours_[MCSC_TRAILINGTEXT], COLOR_GRAYTEXT);
        if (!InRange(d)) fg = GetSysColor(COLOR_GRAYTEXT);
        if (isSel) {
            FillSolid(dc, r, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
            fg = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
        }
        if (!(Style() & MCS_NOTODAYCIRCLE) && CompareDates(d, today_) == 0) DrawBox(dc, r, RGB(192, 0, 0));
        DrawTextIn(dc, Font(), std::to_string(d.wDay), r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX, fg);
    }
    if (!(Style() & MCS_NOTODAY)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Today: %02d/%02d/%04d", today_.wDay, today_.wMonth, today_.wYear);
        DrawTextIn(dc, Font(), buf, TodayRect(), DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, text);
    }
}

LRESULT MonthCal::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            owner_ = NotifyTarget();
            // Made without a size, the calendar takes the size it needs.
            RECT r = Client();
            if (r.right == 0 || r.bottom == 0) {
                const SIZE s = MinSize();
                SetWindowPos(hwnd_, nullptr, 0, 0, s.cx + 4, s.cy + 4, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return 0;
        }
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: Redraw(); return 0;
        case WM_KEYDOWN: {
            const bool ctrl = Services().IsKeyDown(vk::kControl);
            switch (wParam) {
                case vk::kLeft: MoveTo(AddDays(sel_, -1), false); return 0;
                case vk::kRight: MoveTo(AddDays(sel_, 1), false); return 0;
                case vk::kUp: MoveTo(AddDays(sel_, -7), false); return 0;
                case vk::kDown: MoveTo(AddDays(sel_, 7), false); return 0;
                case vk::kPrior: MoveTo(AddMonths(sel_, ctrl ? -12 : -1), false); return 0;
                case vk::kNext: MoveTo(AddMonths(sel_, ctrl ? 12 : 1), false); return 0;
                case vk::kHome: MoveTo(MakeDate(sel_.wYear, sel_.wMonth, 1), false); return 0;
                case vk::kEnd: MoveTo(MakeDate(sel_.wYear, sel_.wMonth, DaysInMonth(sel_.wYear, sel_.wMonth)), false); return 0;
                case vk::kReturn: Notify(MCN_SELECT); return 0;
                default: return 0;
            }
        }
        case WM_LBUTTONDBLCLK: {
            // The second click of a double click picks the day again, then says so.
            const HWND self = hwnd_;
            Handle(WM_LBUTTONDOWN, wParam, lParam);
            if (!IsWindow(self)) return 0;
            NMHDR hdr{};
            Send(hdr, NM_DBLCLK);
            return 0;
        }
        case WM_LBUTTONDOWN: {
            if (!HasFocus() && !(GetWindowLongPtr(hwnd_, GWL_STYLE) & WS_POPUP)) SetFocus(hwnd_);
            const POINT p = PointOf(lParam);
            if (Contains(PrevArrow(), p)) {
                MoveTo(AddMonths(sel_, -1), false);
                return 0;
            }
            if (Contains(NextArrow(), p)) {
                MoveTo(AddMonths(sel_, 1), false);
                return 0;
            }
            if (!(Style() & MCS_NOTODAY) && Contains(TodayRect(), p)) {
                MoveTo(today_, true);
                return 0;
            }
            const SYSTEMTIME start = GridStart();
            for (int i = 0; i < 42; ++i)
                if (Contains(CellRect(i), p)) {
                    const SYSTEMTIME d = AddDays(start, i);
                    if (InRange(d)) MoveTo(d, true);
                    return 0;
                }
            return 0;
        }
        case MCM_GETCURSEL: {
            auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
            if (!st) return FALSE;
            *st = sel_;
            return TRUE;
        }
        case MCM_SETCURSEL: {
            const auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
            if (!st) return FALSE;
            SYSTEMTIME d = *st;
            d.wHour = d.wMinute = d.wSecond = d.wMilliseconds = 0;
            if (!ValidDate(d) || !InRange(d)) return FALSE;
            sel_ = MakeDate(d.wYear, d.wMonth, d.wDay);
            Redraw();
            return TRUE;
        }
        case MCM_GETMAXSELCOUNT: return 1;
        case MCM_SETMAXSELCOUNT: return wParam == 1;
        case MCM_GETMINREQRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) return FALSE;
            const SIZE s = MinSize();
            *r = RECT{0, 0, s.cx, s.cy};
            return TRUE;
        }
        case MCM_SETCOLOR:
        case MCM_GETCOLOR: {
            if (wParam > 5) return static_cast<LRESULT>(CLR_INVALID);
            const COLORREF old = colours_[wParam];
            if (msg == MCM_SETCOLOR) {
                colours_[wParam] = static_cast<COLORREF>(lParam);
                Redraw();
            }
            return static_cast<LRESULT>(old);
        }
        case MCM_SETTODAY: {
            const auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
            today_ = st ? MakeDate(st->wYear, st->wMonth, st->wDay) : Today();
            todaySet_ = st != nullptr;
            Redraw();
            return 0;
        }
        case MCM_GETTODAY: {
            auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
            if (!st) return FALSE;
            *st = todaySet_ ? today_ : Today();
            return TRUE;
        }
        case MCM_SETFIRSTDAYOFWEEK: {
            const LRESULT old = firstDay_;
            firstDay_ = static_cast<int>(lParam) % 7;
            Redraw();
            return old;
        }
        case MCM_GETFIRSTDAYOFWEEK: return firstDay_;
        case MCM_SETRANGE: {
            const auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
            rangeFlags_ = static_cast<DWORD>(wParam) & (GDTR_MIN | GDTR_MAX);
            if (st && (rangeFlags_ & GDTR_MIN)) min_ = st[0];
            if (st && (rangeFlags_ & GDTR_MAX)) max_ = st[1];
            sel_ = Clamp(sel_);
            Redraw();
            return TRUE;
        }
        case MCM_GETRANGE: {
            auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
            if (st) {
                st[0] = min_;
                st[1] = max_;
            }
            return static_cast<LRESULT>(rangeFlags_);
        }
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterMonthCalClass() { return RegisterControlClass(MONTHCAL_CLASS, &ControlProc<MonthCal>, CS_DBLCLKS); }

}  // namespace platform::controls
