// Slider (track bar): a thumb on a channel between a minimum and a maximum.
// Keys and clicks move it by a line or a page, dragging moves it freely; the
// parent hears WM_HSCROLL/WM_VSCROLL with the TB_ codes, and NM_RELEASEDCAPTURE
// when the mouse lets go.
#include <algorithm>

#include "platform/controls/Control.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

constexpr int kThumbLength = 11;
constexpr int kEnds = 8;  // room at each end of the channel

class TrackBar : public Control {
public:
    explicit TrackBar(HWND hwnd) : Control(hwnd) {}

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
            case TBM_GETPOS: return pos_;
            case TBM_SETPOS:
                pos_ = Clamp(static_cast<int>(lParam));
                if (wParam) Redraw();
                return 0;
            case TBM_GETRANGEMIN: return min_;
            case TBM_GETRANGEMAX: return max_;
            case TBM_SETRANGE:
                min_ = static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)));
                max_ = std::max(min_, static_cast<int>(static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)))));
                pos_ = Clamp(pos_);
                if (wParam) Redraw();
                return 0;
            case TBM_SETRANGEMIN:
                min_ = static_cast<int>(lParam);
                max_ = std::max(min_, max_);
                pos_ = Clamp(pos_);
                if (wParam) Redraw();
                return 0;
            case TBM_SETRANGEMAX:
                max_ = std::max(min_, static_cast<int>(lParam));
                pos_ = Clamp(pos_);
                if (wParam) Redraw();
                return 0;
            case TBM_SETPAGESIZE: {
                const int old = page_;
                page_ = static_cast<int>(lParam);
                return old;
            }
            case TBM_GETPAGESIZE: return page_;
            case TBM_SETLINESIZE: {
                const int old = line_;
                line_ = static_cast<int>(lParam);
                return old;
            }
            case TBM_GETLINESIZE: return line_;
            case TBM_SETTICFREQ:
                ticFreq_ = std::max(1, static_cast<int>(wParam));
                Redraw();
                return 0;
            case TBM_GETTHUMBRECT:
                if (lParam) *reinterpret_cast<RECT*>(lParam) = ThumbRect();
                return 0;
            case TBM_GETCHANNELRECT:
                if (lParam) *reinterpret_cast<RECT*>(lParam) = ChannelRect();
                return 0;
            case WM_GETDLGCODE: return DLGC_WANTARROWS;
            case WM_KEYDOWN: {
                UINT code;
                switch (wParam) {
                    case vk::kLeft:
                    case vk::kUp: code = TB_LINEUP; break;
                    case vk::kRight:
                    case vk::kDown: code = TB_LINEDOWN; break;
                    case vk::kPrior: code = TB_PAGEUP; break;
                    case vk::kNext: code = TB_PAGEDOWN; break;
                    case vk::kHome: code = TB_TOP; break;
                    case vk::kEnd: code = TB_BOTTOM; break;
                    default: return 0;
                }
                Move(code);
                return 0;
            }
            case WM_KEYUP:
                if (wParam >= vk::kPrior && wParam <= vk::kDown) Scroll(TB_ENDTRACK);
                return 0;
            case WM_LBUTTONDOWN: {
                if (!HasFocus()) SetFocus(hwnd_);
                const POINT p = PointOf(lParam);
                SetCapture(hwnd_);
                if (Contains(ThumbRect(), p)) {
                    dragging_ = true;
                    const RECT t = ThumbRect();
                    grab_ = Vertical() ? p.y - t.top : p.x - t.left;
                } else {
                    paging_ = true;
                    const RECT t = ThumbRect();
                    const bool before = Vertical() ? p.y < t.top : p.x < t.left;
                    Move(before ? TB_PAGEUP : TB_PAGEDOWN);
                }
                return 0;
            }
            case WM_MOUSEMOVE:
                if (dragging_) {
                    const POINT p = PointOf(lParam);
                    const int v = PosFromPixel((Vertical() ? p.y : p.x) - grab_ + kThumbLength / 2);
                    if (v != pos_) {
                        pos_ = v;
                        Redraw();
                        Scroll(TB_THUMBTRACK);
                    }
                }
                return 0;
            case WM_LBUTTONUP:
                if (!dragging_ && !paging_) return 0;
                if (dragging_) Scroll(TB_THUMBPOSITION);
                dragging_ = paging_ = false;
                Scroll(TB_ENDTRACK);
                if (GetCapture() == hwnd_) ReleaseCapture();
                {
                    NMHDR hdr{};
                    Notify(hdr, NM_RELEASEDCAPTURE);
                }
                return 0;
            case WM_CAPTURECHANGED:
                // Another window took the mouse: the thumb no longer follows it.
                if ((dragging_ || paging_) && reinterpret_cast<HWND>(lParam) != hwnd_) {
                    dragging_ = paging_ = false;
                    Redraw();
                }
                return 0;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                Redraw();
                return 0;
            default:
                return Control::Handle(msg, wParam, lParam);
        }
    }

    void Paint(HDC dc) override {
        HBRUSH brush = CtlColor(WM_CTLCOLORSTATIC, dc);
        const RECT rc = Client();
        FillRect(dc, &rc, brush);
        RECT ch = ChannelRect();
        DrawFrame3d(dc, ch, true);
        if (!(Style() & TBS_NOTICKS)) {
            const COLORREF tick = GetSysColor(COLOR_BTNTEXT);
            auto mark = [&](int v) {
                const int at = PixelFromPos(v);
                if (Vertical()) FillSolid(dc, RECT{rc.right - 5, at, rc.right - 2, at + 1}, tick);
                else FillSolid(dc, RECT{at, rc.bottom - 5, at + 1, rc.bottom - 2}, tick);
            };
            // The ends always; the marks between them with TBS_AUTOTICKS.
            mark(min_);
            mark(max_);
            if ((Style() & TBS_AUTOTICKS) && (max_ - min_) / ticFreq_ <= 200)
                for (int v = min_ + ticFreq_; v < max_; v += ticFreq_) mark(v);
        }
        DrawButtonFace(dc, ThumbRect(), dragging_);
        if (HasFocus()) {
            RECT f = rc;
            DrawFocusRect(dc, &f);
        }
    }

private:
    bool Vertical() const { return (Style() & TBS_VERT) != 0; }
    int Clamp(int v) const { return std::clamp(v, min_, max_); }
    int Length() const {
        const RECT rc = Client();
        return std::max(1, static_cast<int>(Vertical() ? rc.bottom : rc.right) - 2 * kEnds);
    }
    int PixelFromPos(int v) const {
        const int span = std::max(1, max_ - min_);
        return kEnds + static_cast<int>(static_cast<long long>(Length()) * (v - min_) / span);
    }
    int PosFromPixel(int px) const {
        const int span = max_ - min_;
        const long long v = min_ + (static_cast<long long>(std::clamp(px - kEnds, 0, Length())) * span + Length() / 2) / Length();
        return Clamp(static_cast<int>(v));
    }
    RECT ChannelRect() const {
        const RECT rc = Client();
        if (Vertical()) {
            const int cx = rc.right / 2;
            return RECT{cx - 2, kEnds, cx + 2, rc.bottom - kEnds};
        }
        const int cy = rc.bottom / 2;
        return RECT{kEnds, cy - 2, rc.right - kEnds, cy + 2};
    }
    RECT ThumbRect() const {
        const RECT rc = Client();
        const int at = PixelFromPos(pos_);
        if (Vertical()) return RECT{2, at - kThumbLength / 2, rc.right - 6, at + kThumbLength / 2 + 1};
        return RECT{at - kThumbLength / 2, 2, at + kThumbLength / 2 + 1, rc.bottom - 6};
    }
    void Scroll(UINT code) {
        const bool withPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
        if (HWND p = NotifyTarget())
            SendMessage(p, Vertical() ? WM_VSCROLL : WM_HSCROLL,
                        MAKEWPARAM(static_cast<WORD>(code), withPos ? static_cast<WORD>(pos_) : 0),
                        reinterpret_cast<LPARAM>(hwnd_));
    }
    void Move(UINT code) {
        int v = pos_;
        switch (code) {
            case TB_LINEUP: v -= line_; break;
            case TB_LINEDOWN: v += line_; break;
            case TB_PAGEUP: v -= page_; break;
            case TB_PAGEDOWN: v += page_; break;
            case TB_TOP: v = min_; break;
            case TB_BOTTOM: v = max_; break;
            default: break;
        }
        pos_ = Clamp(v);
        Redraw();
        Scroll(code);
    }

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int line_ = 1;
    int page_ = 20;
    int ticFreq_ = 1;
    bool dragging_ = false;
    bool paging_ = false;
    int grab_ = 0;
};

}  // namespace

bool RegisterTrackBarClass() { return RegisterControlClass(TRACKBAR_CLASS, &ControlProc<TrackBar>, 0); }

}  // namespace platform::controls
