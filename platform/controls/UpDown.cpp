// Spin (up-down) control: two arrows that step a position within a range,
// optionally shown in a buddy edit (UDS_SETBUDDYINT) that it sits beside
// (UDS_ALIGNRIGHT/LEFT). Each step asks the parent first (UDN_DELTAPOS, an
// answer of 1 refuses), then tells it WM_VSCROLL/WM_HSCROLL SB_THUMBPOSITION.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/controls/Control.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/Subclass.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;

std::string WithThousands(int v) {
    // Built front to back rather than by inserting into the digits, which
    // g++ 12 at -O2 misreads as an overlapping copy.
    const std::string digits = std::to_string(std::abs(static_cast<long long>(v)));
    std::string out = v < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

class UpDown : public Control {
public:
    explicit UpDown(HWND hwnd) : Control(hwnd) {}

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
            case WM_CREATE:
                if (Style() & UDS_AUTOBUDDY) SetBuddy(GetWindow(hwnd_, GW_HWNDPREV));
                return 0;
            case WM_DESTROY:
                if (buddy_) RemoveMessageHook(buddy_, hwnd_);
                return 0;
            case UDM_SETBUDDY: {
                HWND old = buddy_;
                SetBuddy(reinterpret_cast<HWND>(wParam));
                return reinterpret_cast<LRESULT>(old);
            }
            case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(buddy_);
            case UDM_SETRANGE:
                upper_ = static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)));
                lower_ = static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)));
                return 0;
            case UDM_SETRANGE32:
                lower_ = static_cast<int>(wParam);
                upper_ = static_cast<int>(lParam);
                return 0;
            case UDM_GETRANGE:
                return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(upper_), static_cast<WORD>(lower_)));
            case UDM_GETRANGE32:
                if (wParam) *reinterpret_cast<int*>(wParam) = lower_;
                if (lParam) *reinterpret_cast<int*>(lParam) = upper_;
                return 0;
            case UDM_SETPOS:
            case UDM_SETPOS32: {
                const int old = pos_;
                pos_ = Clamp(msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)))
                                               : static_cast<int>(lParam));
                ShowInBuddy();
                return old;
            }
            case UDM_GETPOS:
            case UDM_GETPOS32: {
                bool error = false;
                ReadBuddy(&error);
                if (msg == UDM_GETPOS32) {
                    if (lParam) *reinterpret_cast<BOOL*>(lParam) = error;
                    return pos_;
                }
                return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pos_), error ? 1 : 0));
            }
            case WM_LBUTTONDOWN: {
                const POINT p = PointOf(lParam);
                const RECT rc = Client();
                const bool horz = (Style() & UDS_HORZ) != 0;
                pressedUp_ = horz ? p.x >= rc.right / 2 : p.y < rc.bottom / 2;
                pressed_ = true;
                SetCapture(hwnd_);
                Step(pressedUp_ ? 1 : -1);
                SetTimer(hwnd_, kRepeatTimer, 400, nullptr);
                Redraw();
                return 0;
            }
            case WM_TIMER:
                if (wParam == kRepeatTimer && pressed_) {
                    SetTimer(hwnd_, kRepeatTimer, 100, nullptr);
                    Step(pressedUp_ ? 1 : -1);
                }
                return 0;
            case WM_LBUTTONUP:
                if (!pressed_) return 0;
                pressed_ = false;
                KillTimer(hwnd_, kRepeatTimer);
                if (GetCapture() == hwnd_) ReleaseCapture();
                Scroll(SB_ENDSCROLL);
                Redraw();
                return 0;
            case WM_CAPTURECHANGED:
                // Another window took the mouse (a message box, a menu): the button is no longer held.
                if (pressed_ && reinterpret_cast<HWND>(lParam) != hwnd_) {
                    pressed_ = false;
                    KillTimer(hwnd_, kRepeatTimer);
                    Redraw();
                }
                return 0;
            case WM_KEYDOWN:
                if (wParam == vk::kUp || wParam == vk::kDown) {
                    Step(wParam == vk::kUp ? 1 : -1);
                    Scroll(SB_ENDSCROLL);
                }
                return 0;
            default:
                return Control::Handle(msg, wParam, lParam);
        }
    }

    void Paint(HDC dc) override {
        const RECT rc = Client();
        const bool horz = (Style() & UDS_HORZ) != 0;
        RECT a = rc, b = rc;
        if (horz) {
            a.right = b.left = rc.right / 2;
        } else {
            a.bottom = b.top = rc.bottom / 2;
        }
        // a: down/left, b: up/right for horizontal; a: up, b: down for vertical.
        const COLORREF ink = Enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
        DrawButtonFace(dc, a, pressed_ && (horz ? !pressedUp_ : pressedUp_));
        DrawButtonFace(dc, b, pressed_ && (horz ? pressedUp_ : !pressedUp_));
        DrawArrow(dc, a, horz ? ArrowDir::kLeft : ArrowDir::kUp, ink);
        DrawArrow(dc, b, horz ? ArrowDir::kRight : ArrowDir::kDown, ink);
    }

private:
    int Clamp(int v) const { return std::clamp(v, std::min(lower_, upper_), std::max(lower_, upper_)); }

    void SetBuddy(HWND buddy) {
        if (buddy_) RemoveMessageHook(buddy_, hwnd_);
        buddy_ = IsWindow(buddy) ? buddy : nullptr;
        if (!buddy_) return;
        const DWORD style = Style();
        if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
            // Take the buddy's edge: the buddy shrinks by the spin's width.
            RECT br{};
            GetWindowRect(buddy_, &br);
            HWND parent = GetParent(hwnd_);
            POINT tl{br.left, br.top};
            ScreenToClient(parent, &tl);
            RECT mine = Client();
            const int w = mine.right > 0 ? mine.right : GetSystemMetrics(SM_CXVSCROLL);
            const int bw = br.right - br.left, bh = br.bottom - br.top;
            if (style & UDS_ALIGNRIGHT) {
                MoveWindow(buddy_, tl.x, tl.y, std::max(0, bw - w), bh, TRUE);
                MoveWindow(hwnd_, tl.x + std::max(0, bw - w), tl.y, w, bh, TRUE);
            } else {
                MoveWindow(buddy_, tl.x + w, tl.y, std::max(0, bw - w), bh, TRUE);
                MoveWindow(hwnd_, tl.x, tl.y, w, bh, TRUE);
            }
        }
        if (style & UDS_ARROWKEYS) {
            HWND self = hwnd_;
            AddMessageHook(buddy_, self, [self](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
                if (msg != WM_KEYDOWN || (wParam != vk::kUp && wParam != vk::kDown)) return false;
                SendMessage(self, WM_KEYDOWN, wParam, lParam);
                *result = 0;
                return true;
            });
        }
    }

    void ReadBuddy(bool* error) {
        if (!buddy_ || !(Style() & UDS_SETBUDDYINT)) return;
        char buf[64] = {};
        GetWindowText(buddy_, buf, sizeof buf);
        std::string digits;
        for (const char* c = buf; *c; ++c)
            if (*c != ',') digits += *c;
        char* end = nullptr;
        const long v = std::strtol(digits.c_str(), &end, 10);
        if (digits.empty() || (end && *end)) {
            if (error) *error = true;
            return;
        }
        pos_ = Clamp(static_cast<int>(v));
    }

    void ShowInBuddy() {
        if (!buddy_ || !(Style() & UDS_SETBUDDYINT)) return;
        const std::string text = (Style() & UDS_NOTHOUSANDS) ? std::to_string(pos_) : WithThousands(pos_);
        SetWindowText(buddy_, text.c_str());
    }

    void Scroll(UINT code) {
        if (HWND p = NotifyTarget())
            SendMessage(p, (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                        MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos_)), reinterpret_cast<LPARAM>(hwnd_));
    }

    // dir +1: the up (right) arrow, which moves toward the upper end of the range.
    void Step(int dir) {
        ReadBuddy(nullptr);
        const int delta = (upper_ >= lower_ ? 1 : -1) * dir;
        NMUPDOWN nm{};
        nm.iPos = pos_;
        nm.iDelta = delta;
        if (Notify(nm.hdr, UDN_DELTAPOS)) return;  // the parent refuses
        const int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
        long next = static_cast<long>(pos_) + nm.iDelta;
        if (next > hi) next = (Style() & UDS_WRAP) ? lo : hi;
        if (next < lo) next = (Style() & UDS_WRAP) ? hi : lo;
        pos_ = static_cast<int>(next);
        ShowInBuddy();
        Scroll(SB_THUMBPOSITION);
    }

    HWND buddy_ = nullptr;
    int lower_ = 100;  // the conventional default range runs from 100 down to 0
    int upper_ = 0;
    int pos_ = 0;
    bool pressed_ = false;
    bool pressedUp_ = false;
};

}  // namespace

bool RegisterUpDownClass() { return RegisterControlClass(UPDOWN_CLASS, &ControlProc<UpDown>, 0); }

}  // namespace platform::controls
