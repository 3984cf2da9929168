// Progress bar: a range, a position and a step; drawn as blocks, or smooth.
#include <algorithm>

#include "platform/controls/Control.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Drawing.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

constexpr COLORREF kDefaultColour = 0xFF000000;  // CLR_DEFAULT

struct PBRANGE {
    int iLow;
    int iHigh;
};

class Progress : public Control {
public:
    explicit Progress(HWND hwnd) : Control(hwnd) {}

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
            case PBM_SETRANGE:
            case PBM_SETRANGE32: {
                const LRESULT old = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(min_), static_cast<WORD>(max_)));
                if (msg == PBM_SETRANGE) {
                    min_ = LOWORD(static_cast<uintptr_t>(lParam));
                    max_ = HIWORD(static_cast<uintptr_t>(lParam));
                } else {
                    min_ = static_cast<int>(wParam);
                    max_ = static_cast<int>(lParam);
                }
                if (max_ < min_) std::swap(min_, max_);
                pos_ = std::clamp(pos_, min_, max_);
                Redraw();
                return old;
            }
            case PBM_GETRANGE: {
                if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{min_, max_};
                return wParam ? min_ : max_;
            }
            case PBM_SETPOS: return SetPos(static_cast<int>(wParam));
            case PBM_DELTAPOS: return SetPos(pos_ + static_cast<int>(wParam));
            case PBM_GETPOS: return pos_;
            case PBM_SETSTEP: {
                const int old = step_;
                step_ = static_cast<int>(wParam);
                return old;
            }
            case PBM_STEPIT: {
                // Past the end it starts again from the beginning.
                const int old = pos_;
                int next = pos_ + step_;
                if (next > max_) next = min_ + (next - max_ - 1) % std::max(1, max_ - min_ + 1);
                if (next < min_) next = max_;
                pos_ = next;
                Redraw();
                return old;
            }
            case PBM_SETBARCOLOR: {
                const COLORREF old = bar_;
                bar_ = static_cast<COLORREF>(lParam);
                Redraw();
                return static_cast<LRESULT>(old);
            }
            case PBM_SETBKCOLOR: {
                const COLORREF old = bk_;
                bk_ = static_cast<COLORREF>(lParam);
                Redraw();
                return static_cast<LRESULT>(old);
            }
            default:
                return Control::Handle(msg, wParam, lParam);
        }
    }

    void Paint(HDC dc) override {
        RECT rc = Client();
        FillSolid(dc, rc, bk_ == kDefaultColour ? GetSysColor(COLOR_BTNFACE) : bk_);
        DrawFrame3d(dc, rc, true);
        const bool vertical = (Style() & PBS_VERTICAL) != 0;
        const int span = std::max(1, max_ - min_);
        const int len = vertical ? rc.bottom - rc.top : rc.right - rc.left;
        const int filled = static_cast<int>(static_cast<long long>(len) * (pos_ - min_) / span);
        const COLORREF colour = bar_ == kDefaultColour ? GetSysColor(COLOR_HIGHLIGHT) : bar_;
        if (Style() & PBS_SMOOTH) {
            RECT f = vertical ? RECT{rc.left, rc.bottom - filled, rc.right, rc.bottom}
                              : RECT{rc.left, rc.top, rc.left + filled, rc.bottom};
            FillSolid(dc, f, colour);
            return;
        }
        const int thick = vertical ? rc.right - rc.left : rc.bottom - rc.top;
        const int block = std::max(2, thick * 2 / 3);
        for (int at = 0; at < filled; at += block + 2) {
            const int end = std::min(filled, at + block);
            RECT b = vertical ? RECT{rc.left, rc.bottom - end, rc.right, rc.bottom - at}
                              : RECT{rc.left + at, rc.top, rc.left + end, rc.bottom};
            FillSolid(dc, b, colour);
        }
    }

private:
    int SetPos(int v) {
        const int old = pos_;
        pos_ = std::clamp(v, min_, max_);
        if (pos_ != old) Redraw();
        return old;
    }

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int step_ = 10;
    COLORREF bar_ = kDefaultColour;
    COLORREF bk_ = kDefaultColour;
};

}  // namespace

bool RegisterProgressClass() { return RegisterControlClass(PROGRESS_CLASS, &ControlProc<Progress>, 0); }

}  // namespace platform::controls
