// The IP-address control ("SysIPAddress32"): four fields of 0..255 between
// dots, each blank until typed in; read and set as a number or as text.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/controls/Control.h"
#include "platform/controls/DateDefs.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

class IpAddress : public Control {
public:
    explicit IpAddress(HWND hwnd) : Control(hwnd) {}
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    RECT FieldRect(int i) const {
        RECT c = Client();
        Inflate(c, -2, -2);
        const int w = (c.right - c.left) / 4;
        return RECT{c.left + i * w, c.top, c.left + (i + 1) * w, c.bottom};
    }
    bool Blank() const { return std::all_of(std::begin(fields_), std::end(fields_), [](int v) { return v < 0; }); }
    DWORD Address() const {
        DWORD a = 0;
        for (int v : fields_) a = (a << 8) | static_cast<DWORD>(v < 0 ? 0 : v);
        return a;
    }
    void UpdateText() {
        char buf[48];  // room for four full-width ints, as the compiler counts
        std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", std::max(0, fields_[0]), std::max(0, fields_[1]),
                      std::max(0, fields_[2]), std::max(0, fields_[3]));
        DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Blank() ? "0.0.0.0" : buf));
        Redraw();
    }
    // A user's change of a field: the parent sees it and may correct the value.
    void UserSet(int field, int value) {
        if (value >= 0) value = std::clamp(value, lo_[field], hi_[field]);
        NMIPADDRESS nm{};
        nm.iField = field;
        nm.iValue = value;
        const HWND self = hwnd_;  // the parent may destroy the control while it answers
        Notify(nm.hdr, IPN_FIELDCHANGED);
        if (!IsWindow(self)) return;
        if (nm.iValue >= 0) nm.iValue = std::clamp(nm.iValue, lo_[field], hi_[field]);
        fields_[field] = nm.iValue < 0 ? -1 : nm.iValue;
        UpdateText();
        Command(EN_CHANGE);
    }
    void Next() {
        if (cur_ < 3) {
            ++cur_;
            typed_ = 0;
            Redraw();
        }
    }

    int fields_[4] = {-1, -1, -1, -1};
    int lo_[4] = {0, 0, 0, 0};
    int hi_[4] = {255, 255, 255, 255};
    int cur_ = 0;
    int typed_ = 0;  // digits typed into the current field
};

void IpAddress::Paint(HDC dc) {
    RECT c = Client();
    FillSolid(dc, c, GetSysColor(COLOR_BTNFACE));
    DrawFrame3d(dc, c, true);
    const bool enabled = Enabled();
    FillSolid(dc, c, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    const COLORREF fg = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < 4; ++i) {
        RECT r = FieldRect(i);
        if (i < 3) {
            RECT dot{r.right - 4, r.top, r.right + 4, r.bottom};
            DrawTextIn(dc, Font(), ".", dot, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX, fg);
        }
        if (fields_[i] < 0) continue;  // a blank field shows nothing
        const bool cur = HasFocus() && i == cur_;
        const std::string t = std::to_string(fields_[i]);
        RECT tr{r.left + 2, r.top, r.right - 4, r.bottom};
        if (cur) {
            const int w = TextWidth(Font(), t);
            const int x = (tr.left + tr.right - w) / 2;
            FillSolid(dc, RECT{x, tr.top + 1, x + w, tr.bottom - 1}, GetSysColor(COLOR_HIGHLIGHT));
        }
        DrawTextIn(dc, Font(), t, tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX,
                   cur ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg);
    }
}

LRESULT IpAddress::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: UpdateText(); return 0;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            typed_ = 0;
            Redraw();
            return 0;
        case WM_LBUTTONDOWN: {
            if (!HasFocus()) SetFocus(hwnd_);
            const POINT p = PointOf(lParam);
            for (int i = 0; i < 4; ++i)
                if (Contains(FieldRect(i), p)) cur_ = i;
            typed_ = 0;
            Redraw();
            return 0;
        }
        case WM_CHAR: {
            const char ch = static_cast<char>(wParam);
            if (ch >= '0' && ch <= '9') {
                const int base = (typed_ == 0 || fields_[cur_] < 0) ? 0 : fields_[cur_];
                const int v = base * 10 + (ch - '0');
                ++typed_;
                const HWND self = hwnd_;
                UserSet(cur_, v);
                if (!IsWindow(self)) return 0;
                // Three digits, or a value no further digit could extend, ends the field.
                if (typed_ >= 3 || v * 10 > hi_[cur_]) Next();
            } else if (ch == '.' || ch == ' ') {
                if (typed_ > 0 || fields_[cur_] >= 0) Next();
            } else if (ch == '\b') {
                if (fields_[cur_] >= 0) {
                    const int v = fields_[cur_] / 10;
                    typed_ = std::max(0, typed_ - 1);
                    UserSet(cur_, fields_[cur_] < 10 ? -1 : v);
                } else if (cur_ > 0) {
                    --cur_;
                    typed_ = 0;
                    Redraw();
                }
            }
            return 0;
        }
        case WM_KEYDOWN:
            switch (wParam) {
                case vk::kLeft: if (cur_ > 0) --cur_; break;
                case vk::kRight: if (cur_ < 3) ++cur_; break;
                case vk::kHome: cur_ = 0; break;
                case vk::kEnd: cur_ = 3; break;
                case vk::kDelete: {
                    const HWND self = hwnd_;
                    UserSet(cur_, -1);
                    if (!IsWindow(self)) return 0;
                    break;
                }
                default: return 0;
            }
            typed_ = 0;
            Redraw();
            return 0;
        case WM_SETTEXT: {
            // "a.b.c.d"; an empty part leaves its field blank.
            const char* t = reinterpret_cast<const char*>(lParam);
            int parsed[4] = {-1, -1, -1, -1};
            const std::string s = t ? t : "";
            size_t pos = 0;
            for (int i = 0; i < 4; ++i) {
                const size_t dot = i < 3 ? s.find('.', pos) : s.size();
                if (dot == std::string::npos) return FALSE;
                const std::string part = s.substr(pos, dot - pos);
                if (part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return FALSE;
                if (!part.empty()) {
                    const int v = std::stoi(part);
                    if (v > 255) return FALSE;
                    parsed[i] = v;
                }
                pos = dot + 1;
            }
            if (s.empty()) std::fill(std::begin(parsed), std::end(parsed), -1);
            std::copy(std::begin(parsed), std::end(parsed), fields_);
            UpdateText();
            return TRUE;
        }
        case IPM_SETADDRESS: {
            const DWORD a = static_cast<DWORD>(lParam);
            for (int i = 0; i < 4; ++i) fields_[i] = static_cast<int>((a >> (24 - 8 * i)) & 0xFF);
            UpdateText();
            return TRUE;
        }
        case IPM_GETADDRESS: {
            if (auto* out = reinterpret_cast<DWORD*>(lParam)) *out = Address();
            return std::count_if(std::begin(fields_), std::end(fields_), [](int v) { return v >= 0; });
        }
        case IPM_CLEARADDRESS:
            std::fill(std::begin(fields_), std::end(fields_), -1);
            UpdateText();
            return 0;
        case IPM_ISBLANK: return Blank() ? TRUE : FALSE;
        case IPM_SETRANGE: {
            const int f = static_cast<int>(wParam);
            if (f < 0 || f > 3) return FALSE;
            lo_[f] = LOBYTE(LOWORD(lParam));
            hi_[f] = HIBYTE(LOWORD(lParam));
            if (lo_[f] > hi_[f]) std::swap(lo_[f], hi_[f]);
            if (fields_[f] >= 0) fields_[f] = std::clamp(fields_[f], lo_[f], hi_[f]);
            UpdateText();
            return TRUE;
        }
        case IPM_SETFOCUS: {
            const int f = static_cast<int>(wParam);
            cur_ = f >= 0 && f <= 3 ? f : 0;
            typed_ = 0;
            SetFocus(hwnd_);
            Redraw();
            return 0;
        }
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterIpAddressClass() { return RegisterControlClass(WC_IPADDRESS, &ControlProc<IpAddress>, 0); }

}  // namespace platform::controls
