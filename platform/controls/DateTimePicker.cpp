// The date-time picker ("SysDateTimePick32"): a date or time shown in a
// format of fields ("ddMMMyyyy", "HH:mm" ...), each field stepped with the
// arrow keys or typed in; a drop-down calendar, or an up-down pair for times.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/DateMath.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Services.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

constexpr int kButtonW = 16;
constexpr UINT kDownKey = 0x28;

class DateTimePicker : public Control {
public:
    explicit DateTimePicker(HWND hwnd) : Control(hwnd) {
        st_ = Today();
        st_.wHour = st_.wMinute = st_.wSecond = 0;
    }
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    bool TimeStyle() const { return (Style() & DTS_TIMEFORMAT) == DTS_TIMEFORMAT; }
    bool UpDown() const { return (Style() & DTS_UPDOWN) != 0; }
    std::string DefaultFormat() const {
        if (TimeStyle()) return "HH:mm:ss";
        if ((Style() & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT) return "dd/MM/yyyy";
        if (Style() & DTS_LONGDATEFORMAT) return "dd MMMM yyyy";
        return "dd/MM/yyyy";
    }
    void SetFormat(const std::string& format) {
        format_ = format.empty() ? DefaultFormat() : format;
        fields_ = ParseFormat(format_);
        current_ = -1;
        for (int i = 0; i < static_cast<int>(fields_.size()) && current_ < 0; ++i)
            if (Editable(i)) current_ = i;
        typed_.clear();
        UpdateText();
    }
    bool Editable(int i) const {
        if (i < 0 || i >= static_cast<int>(fields_.size())) return false;
        const std::string& t = fields_[static_cast<size_t>(i)].token;
        return !t.empty() && !(t[0] == 'd' && t.size() >= 3);  // a weekday name follows the date
    }
    void UpdateText() {
        const std::string text = valid_ ? FormatDateTime(st_, format_) : std::string();
        DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        Redraw();
    }
    void Changed() {
        UpdateText();
        NMDATETIMECHANGE nm{};
        nm.dwFlags = valid_ ? GDT_VALID : GDT_NONE;
        nm.st = st_;
        Notify(nm.nmhdr, DTN_DATETIMECHANGE);
    }
    SYSTEMTIME Clamp(SYSTEMTIME d) const {
        if ((rangeFlags_ & GDTR_MIN) && CompareDates(d, min_) < 0) d = min_;
        if ((rangeFlags_ & GDTR_MAX) && CompareDates(d, max_) > 0) d = max_;
        return d;
    }
    void Set(SYSTEMTIME d) {
        d = Clamp(d);
        d.wDayOfWeek = static_cast<WORD>(DayOfWeek(d.wYear, d.wMonth, d.wDay));
        const bool same = valid_ && std::equal(reinterpret_cast<const char*>(&d), reinterpret_cast<const char*>(&d) + sizeof d,
                                               reinterpret_cast<const char*>(&st_));
        st_ = d;
        valid_ = true;
        if (!same) Changed();
        else UpdateText();
    }
    // Steps the current field by delta, wrapping within the field.
    void Step(int delta) {
        if (!Editable(current_)) return;
        const char kind = fields_[static_cast<size_t>(current_)].token[0];
        SYSTEMTIME d = st_;
        auto wrap = [](int v, int lo, int hi) { return lo + (((v - lo) % (hi - lo + 1)) + (hi - lo + 1)) % (hi - lo + 1); };
        switch (kind) {
            case 'd': d.wDay = static_cast<WORD>(wrap(d.wDay + delta, 1, DaysInMonth(d.wYear, d.wMonth))); break;
            case 'M':
                d.wMonth = static_cast<WORD>(wrap(d.wMonth + delta, 1, 12));
                d.wDay = static_cast<WORD>(std::min<int>(d.wDay, DaysInMonth(d.wYear, d.wMonth)));
                break;
            case 'y':
                d.wYear = static_cast<WORD>(std::clamp(d.wYear + delta, 1601, 9999));
                d.wDay = static_cast<WORD>(std::min<int>(d.wDay, DaysInMonth(d.wYear, d.wMonth)));
                break;
            case 'h':
            case 'H': d.wHour = static_cast<WORD>(wrap(d.wHour + delta, 0, 23)); break;
            case 'm': d.wMinute = static_cast<WORD>(wrap(d.wMinute + delta, 0, 59)); break;
            case 's': d.wSecond = static_cast<WORD>(wrap(d.wSecond + delta, 0, 59)); break;
            case 't': d.wHour = static_cast<WORD>((d.wHour + 12) % 24); break;
            default: return;
        }
        typed_.clear();
        Set(d);
    }
    void MoveField(int dir) {
        for (int i = current_ + dir; i >= 0 && i < static_cast<int>(fields_.size()); i += dir)
            if (Editable(i)) {
                current_ = i;
                typed_.clear();
                Redraw();
                return;
            }
    }
    // Digits typed into a numeric field; the field is left when it is full.
    void Digit(char c) {
        if (!Editable(current_)) return;
        const std::string& token = fields_[static_cast<size_t>(current_)].token;
        const char kind = token[0];
        if (kind == 't' || ((kind == 'M' || kind == 'd') && token.size() >= 3)) return;
        typed_ += c;
        const int v = std::stoi(typed_);
        const size_t width = kind == 'y' && token.size() >= 3 ? 4 : 2;
        SYSTEMTIME d = st_;
        switch (kind) {
            case 'd': if (v >= 1 && v <= DaysInMonth(d.wYear, d.wMonth)) d.wDay = static_cast<WORD>(v); break;
            case 'M':
                if (v >= 1 && v <= 12) {
                    d.wMonth = static_cast<WORD>(v);
                    d.wDay = static_cast<WORD>(std::min<int>(d.wDay, DaysInMonth(d.wYear, v)));
                }
                break;
            case 'y':
                if (width == 4 && typed_.size() == 4 && v >= 1601) d.wYear = static_cast<WORD>(v);
                else if (width == 2 && typed_.size() == 2) d.wYear = static_cast<WORD>(v < 50 ? 2000 + v : 1900 + v);
                d.wDay = static_cast<WORD>(std::min<int>(d.wDay, DaysInMonth(d.wYear, d.wMonth)));
                break;
            case 'h': if (v >= 1 && v <= 12) d.wHour = static_cast<WORD>((v % 12) + (d.wHour >= 12 ? 12 : 0)); break;
            case 'H': if (v <= 23) d.wHour = static_cast<WORD>(v); break;
            case 'm': if (v <= 59) d.wMinute = static_cast<WORD>(v); break;
            case 's': if (v <= 59) d.wSecond = static_cast<WORD>(v); break;
            default: break;
        }
        const std::string keep = typed_;
        const HWND self = hwnd_;  // the parent may destroy the picker on the change
        Set(d);
        if (!IsWindow(self)) return;
        typed_ = keep;
        // Full, or no further digit could make a valid value.
        const int next = v * 10;
        const int max = kind == 'd' ? 31 : kind == 'M' ? 12 : kind == 'H' ? 23 : kind == 'h' ? 12 : kind == 'y' ? 9999 : 59;
        if (typed_.size() >= width || next > max) {
            typed_.clear();
            MoveField(+1);
        }
    }

    void DropDown() {
        if (calendar_ || UpDown()) return;
        RECT win{};
        GetWindowRect(hwnd_, &win);
        calendar_ = CreateWindowEx(WS_EX_TOPMOST, MONTHCAL_CLASS, "", WS_POPUP | WS_BORDER, win.left, win.bottom, 0, 0,
                                   hwnd_, nullptr, nullptr, nullptr);
        if (!calendar_) return;
        RECT need{};
        SendMessage(calendar_, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
        MoveWindow(calendar_, win.left, win.bottom, need.right + 2, need.bottom + 2, FALSE);
        if (rangeFlags_) {
            SYSTEMTIME range[2] = {min_, max_};
            SendMessage(calendar_, MCM_SETRANGE, rangeFlags_, reinterpret_cast<LPARAM>(range));
        }
        SendMessage(calendar_, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st_));
        if (mcFont_) SendMessage(calendar_, WM_SETFONT, reinterpret_cast<WPARAM>(mcFont_), FALSE);
        NMHDR hdr{};
        const HWND self = hwnd_;
        Notify(hdr, DTN_DROPDOWN);
        if (!IsWindow(self)) return;
        if (calendar_) ShowWindow(calendar_, SW_SHOWNOACTIVATE);
    }
    void CloseUp(bool accept) {
        if (!calendar_) return;
        HWND cal = calendar_;
        calendar_ = nullptr;
        SYSTEMTIME picked{};
        const bool have = accept && SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&picked));
        DestroyWindow(cal);
        NMHDR hdr{};
        const HWND self = hwnd_;
        Notify(hdr, DTN_CLOSEUP);
        if (!IsWindow(self)) return;
        if (have) {
            picked.wHour = st_.wHour;
            picked.wMinute = st_.wMinute;
            picked.wSecond = st_.wSecond;
            Set(picked);
        }
    }
    RECT ButtonRect() const {
        const RECT c = Client();
        return RECT{c.right - kButtonW - 2, 2, c.right - 2, c.bottom - 2};
    }

    SYSTEMTIME st_{};
    bool valid_ = true;
    std::string format_;
    std::vector<DateField> fields_;
    int current_ = -1;
    std::string typed_;
    SYSTEMTIME min_{}, max_{};
    DWORD rangeFlags_ = 0;
    HWND calendar_ = nullptr;
    HFONT mcFont_ = nullptr;
    COLORREF mcColours_[6] = {CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
};

void DateTimePicker::Paint(HDC dc) {
    RECT c = Client();
    FillSolid(dc, c, GetSysColor(COLOR_BTNFACE));
    RECT field = c;
    DrawFrame3d(dc, field, true);
    const bool enabled = Enabled();
    FillSolid(dc, field, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    int x = field.left + 2;
    const COLORREF fg = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (valid_) {
        for (size_t i = 0; i < fields_.size(); ++i) {
            const std::string piece = fields_[i].token.empty() ? fields_[i].literal : FormatField(st_, fields_[i].token);
            const int w = TextWidth(Font(), piece);
            RECT r{x, field.top, x + w, field.bottom};
            const bool cur = HasFocus() && static_cast<int>(i) == current_ && !calendar_;
            if (cur) FillSolid(dc, RECT{r.left, r.top + 1, r.right, r.bottom - 1}, GetSysColor(COLOR_HIGHLIGHT));
            DrawTextIn(dc, Font(), piece, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX,
                       cur ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg);
            x += w;
        }
    }
    const RECT b = ButtonRect();
    if (UpDown()) {
        RECT up{b.left, b.top, b.right, (b.top + b.bottom) / 2}, down{b.left, (b.top + b.bottom) / 2, b.right, b.bottom};
        DrawButtonFace(dc, up, false);
        DrawButtonFace(dc, down, false);
        Inflate(up, -3, -2);
        Inflate(down, -3, -2);
        DrawArrow(dc, up, ArrowDir::kUp, GetSysColor(COLOR_BTNTEXT));
        DrawArrow(dc, down, ArrowDir::kDown, GetSysColor(COLOR_BTNTEXT));
    } else {
        DrawButtonFace(dc, b, calendar_ != nullptr);
        RECT a = b;
        Inflate(a, -4, -5);
        DrawArrow(dc, a, ArrowDir::kDown, GetSysColor(COLOR_BTNTEXT));
    }
}

LRESULT DateTimePicker::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            SetFormat("");
            return 0;
        case WM_DESTROY:
            if (calendar_ && IsWindow(calendar_)) DestroyWindow(calendar_);
            calendar_ = nullptr;
            return 0;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS: Redraw(); return 0;
        case WM_KILLFOCUS:
            typed_.clear();
            Redraw();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            const bool alt = msg == WM_SYSKEYDOWN || Services().IsKeyDown(vk::kMenu);
            if (calendar_) {
                // While the calendar is down it takes the keys; Enter keeps its date.
                if (wParam == vk::kReturn) CloseUp(true);
                else if (wParam == vk::kEscape || wParam == vk::kF4 || (alt && wParam == kDownKey)) CloseUp(false);
                else SendMessage(calendar_, WM_KEYDOWN, wParam, lParam);
                return 0;
            }
            switch (wParam) {
                case vk::kLeft: MoveField(-1); return 0;
                case vk::kRight: MoveField(+1); return 0;
                case vk::kUp: Step(+1); return 0;
                case vk::kDown:
                    if (alt) DropDown();
                    else Step(-1);
                    return 0;
                case vk::kPrior: Step(+10); return 0;  // faster stepping, as the up-down pair's acceleration
                case vk::kNext: Step(-10); return 0;
                case vk::kF4: DropDown(); return 0;
                default: return msg == WM_SYSKEYDOWN ? DefWindowProc(hwnd_, msg, wParam, lParam) : 0;
            }
        }
        case WM_CHAR:
            if (wParam >= '0' && wParam <= '9') Digit(static_cast<char>(wParam));
            else if (!Editable(current_) || (current_ + 1 < static_cast<int>(fields_.size()) &&
                                             fields_[static_cast<size_t>(current_ + 1)].literal.find(static_cast<char>(wParam)) != std::string::npos))
                MoveField(+1);  // a separator typed moves on, as in the text it stands for
            return 0;
        case WM_LBUTTONDOWN: {
            if (!HasFocus()) SetFocus(hwnd_);
            const POINT p = PointOf(lParam);
            const RECT b = ButtonRect();
            if (Contains(b, p)) {
                if (UpDown()) Step(p.y < (b.top + b.bottom) / 2 ? +1 : -1);
                else if (calendar_) CloseUp(false);
                else DropDown();
                return 0;
            }
            // A click on a field makes it the current one.
            int x = 4;
            for (size_t i = 0; i < fields_.size(); ++i) {
                const std::string piece = fields_[i].token.empty() ? fields_[i].literal : FormatField(st_, fields_[i].token);
                const int w = TextWidth(Font(), piece);
                if (p.x >= x && p.x < x + w && Editable(static_cast<int>(i))) {
                    current_ = static_cast<int>(i);
                    typed_.clear();
                    Redraw();
                }
                x += w;
            }
            return 0;
        }
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            if (hdr && calendar_ && hdr->hwndFrom == calendar_ && hdr->code == MCN_SELECT) CloseUp(true);
            return 0;
        }
        case WM_SETTEXT: {
            // Text in the picker's own format sets its date.
            const char* text = reinterpret_cast<const char*>(lParam);
            SYSTEMTIME d = st_;
            if (!text || !ParseDateTime(text, format_, d)) return FALSE;
            Set(d);
            return TRUE;
        }
        case DTM_GETSYSTEMTIME: {
            auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
            if (!st) return GDT_ERROR;
            if (!valid_) return GDT_NONE;
            *st = st_;
            return GDT_VALID;
        }
        case DTM_SETSYSTEMTIME: {
            if (static_cast<LRESULT>(wParam) == GDT_NONE) {
                if (!(Style() & DTS_SHOWNONE)) return FALSE;
                valid_ = false;
                UpdateText();
                return TRUE;
            }
            const auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
            if (!st || !ValidDate(*st)) return FALSE;
            st_ = Clamp(*st);
            st_.wDayOfWeek = static_cast<WORD>(DayOfWeek(st_.wYear, st_.wMonth, st_.wDay));
            valid_ = true;
            typed_.clear();
            UpdateText();
            return TRUE;
        }
        case DTM_SETFORMAT:
            SetFormat(lParam ? reinterpret_cast<const char*>(lParam) : "");
            return TRUE;
        case DTM_SETRANGE: {
            const auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
            rangeFlags_ = static_cast<DWORD>(wParam) & (GDTR_MIN | GDTR_MAX);
            if (st && (rangeFlags_ & GDTR_MIN)) min_ = st[0];
            if (st && (rangeFlags_ & GDTR_MAX)) max_ = st[1];
            if (valid_) {
                st_ = Clamp(st_);
                UpdateText();
            }
            return TRUE;
        }
        case DTM_GETRANGE: {
            auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
            if (st) {
                st[0] = min_;
                st[1] = max_;
            }
            return static_cast<LRESULT>(rangeFlags_);
        }
        case DTM_GETMONTHCAL: return reinterpret_cast<LRESULT>(calendar_);
        case DTM_SETMCCOLOR:
        case DTM_GETMCCOLOR: {
            if (wParam > 5) return static_cast<LRESULT>(CLR_INVALID);
            const COLORREF old = mcColours_[wParam];
            if (msg == DTM_SETMCCOLOR) mcColours_[wParam] = static_cast<COLORREF>(lParam);
            return static_cast<LRESULT>(old);
        }
        case DTM_SETMCFONT: mcFont_ = reinterpret_cast<HFONT>(wParam); return 0;
        case DTM_GETMCFONT: return reinterpret_cast<LRESULT>(mcFont_);
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterDateTimePickerClass() {
    return RegisterControlClass(DATETIMEPICK_CLASS, &ControlProc<DateTimePicker>, 0);
}

}  // namespace platform::controls
