#include <algorithm>

#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/ScrollBars.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {
int Length(const RECT& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }
int Thickness(const RECT& r, bool vertical) { return vertical ? r.right - r.left : r.bottom - r.top; }
}  // namespace

int ScrollBarModel::MaxPos() const {
    const int page = static_cast<int>(info.nPage);
    return std::max(info.nMin, info.nMax - std::max(page - 1, 0));
}

int ScrollBarModel::Set(const SCROLLINFO& si) {
    if (si.fMask & SIF_RANGE) {
        info.nMin = si.nMin;
        info.nMax = std::max(si.nMin, si.nMax);
    }
    if (si.fMask & SIF_PAGE) {
        const unsigned span = static_cast<unsigned>(info.nMax - info.nMin + 1);
        info.nPage = std::min(si.nPage, span);
    }
    if (si.fMask & SIF_POS) info.nPos = si.nPos;
    info.nPos = std::clamp(info.nPos, info.nMin, MaxPos());
    return info.nPos;
}

void ScrollBarModel::Get(SCROLLINFO& si) const {
    if (si.fMask & SIF_RANGE) {
        si.nMin = info.nMin;
        si.nMax = info.nMax;
    }
    if (si.fMask & SIF_PAGE) si.nPage = info.nPage;
    if (si.fMask & SIF_POS) si.nPos = info.nPos;
    if (si.fMask & SIF_TRACKPOS) si.nTrackPos = info.nTrackPos;
}

RECT ScrollBarModel::ThumbRect(const RECT& bar) const {
    const int len = Length(bar, vertical), arrow = std::min(Thickness(bar, vertical), len / 2);
    const int track = len - 2 * arrow;
    const int range = info.nMax - info.nMin + 1;
    if (track <= 0 || range <= 0 || Disabled()) return RECT{0, 0, 0, 0};
    int size = info.nPage ? static_cast<int>(static_cast<long long>(track) * static_cast<int>(info.nPage) / range)
                          : arrow;
    size = std::clamp(size, std::min(8, track), track);
    const int span = MaxPos() - info.nMin;
    const int pos = pressed_ == Part::kThumb ? info.nTrackPos : info.nPos;
    const int off = span > 0 ? static_cast<int>(static_cast<long long>(track - size) * (pos - info.nMin) / span) : 0;
    const int start = arrow + off;
    return vertical ? RECT{bar.left, bar.top + start, bar.right, bar.top + start + size}
                    : RECT{bar.left + start, bar.top, bar.left + start + size, bar.bottom};
}

ScrollBarModel::Part ScrollBarModel::HitTest(const RECT& bar, POINT p) const {
    if (!Contains(bar, p)) return Part::kNone;
    const int len = Length(bar, vertical), arrow = std::min(Thickness(bar, vertical), len / 2);
    const int at = vertical ? p.y - bar.top : p.x - bar.left;
    if (at < arrow) return Part::kArrowLow;
    if (at >= len - arrow) return Part::kArrowHigh;
    const RECT t = ThumbRect(bar);
    if (t.right > t.left) {
        if (Contains(t, p)) return Part::kThumb;
        const int ts = vertical ? t.top - bar.top : t.left - bar.left;
        return at < ts ? Part::kPageLow : Part::kPageHigh;
    }
    return Part::kNone;
}

int ScrollBarModel::PosFromPoint(const RECT& bar, POINT p) const {
    const int len = Length(bar, vertical), arrow = std::min(Thickness(bar, vertical), len / 2);
    const RECT t = ThumbRect(bar);
    const int size = vertical ? t.bottom - t.top : t.right - t.left;
    const int track = len - 2 * arrow - size;
    if (track <= 0) return info.nMin;
    const int at = (vertical ? p.y - bar.top : p.x - bar.left) - arrow - dragOffset_;
    const int span = MaxPos() - info.nMin;
    const long long pos = info.nMin + (static_cast<long long>(std::clamp(at, 0, track)) * span + track / 2) / track;
    return static_cast<int>(pos);
}

bool ScrollBarModel::MouseDown(const RECT& bar, POINT p, const Emit& emit) {
    if (Disabled()) return false;
    const Part part = HitTest(bar, p);
    if (part == Part::kNone) return false;
    if ((part == Part::kArrowLow && (disabledArrows & ESB_DISABLE_LEFT)) ||
        (part == Part::kArrowHigh && (disabledArrows & ESB_DISABLE_RIGHT)))
        return false;
    pressed_ = part;
    last_ = p;
    switch (part) {
        case Part::kArrowLow: emit(SB_LINEUP, 0); break;
        case Part::kArrowHigh: emit(SB_LINEDOWN, 0); break;
        case Part::kPageLow: emit(SB_PAGEUP, 0); break;
        case Part::kPageHigh: emit(SB_PAGEDOWN, 0); break;
        case Part::kThumb: {
            // The thumb stands at the track position while pressed: it starts
            // where the bar's position is, so the grip is measured from there.
            info.nTrackPos = info.nPos;
            const RECT t = ThumbRect(bar);
            dragOffset_ = vertical ? p.y - t.top : p.x - t.left;
            break;
        }
        default: break;
    }
    return true;
}

void ScrollBarModel::MouseMove(const RECT& bar, POINT p, const Emit& emit) {
    last_ = p;
    if (pressed_ != Part::kThumb) return;
    const int pos = PosFromPoint(bar, p);
    if (pos == info.nTrackPos) return;
    info.nTrackPos = pos;
    emit(SB_THUMBTRACK, pos);
}

void ScrollBarModel::MouseUp(const RECT& bar, POINT p, const Emit& emit) {
    (void)bar;
    (void)p;
    const Part was = pressed_;
    pressed_ = Part::kNone;
    if (was == Part::kNone) return;
    if (was == Part::kThumb) emit(SB_THUMBPOSITION, info.nTrackPos);
    emit(SB_ENDSCROLL, 0);
}

void ScrollBarModel::Repeat(const RECT& bar, const Emit& emit) {
    if (pressed_ == Part::kNone || pressed_ == Part::kThumb) return;
    const Part now = HitTest(bar, last_);
    if (now != pressed_) return;  // the pointer left the part it pressed
    switch (pressed_) {
        case Part::kArrowLow: emit(SB_LINEUP, 0); break;
        case Part::kArrowHigh: emit(SB_LINEDOWN, 0); break;
        case Part::kPageLow: emit(SB_PAGEUP, 0); break;
        case Part::kPageHigh: emit(SB_PAGEDOWN, 0); break;
        default: break;
    }
}

bool ScrollBarModel::Key(UINT key, const Emit& emit) {
    UINT code;
    switch (key) {
        case vk::kUp:
        case vk::kLeft: code = SB_LINEUP; break;
        case vk::kDown:
        case vk::kRight: code = SB_LINEDOWN; break;
        case vk::kPrior: code = SB_PAGEUP; break;
        case vk::kNext: code = SB_PAGEDOWN; break;
        case vk::kHome: code = SB_TOP; break;
        case vk::kEnd: code = SB_BOTTOM; break;
        default: return false;
    }
    emit(code, 0);
    emit(SB_ENDSCROLL, 0);
    return true;
}

void ScrollBarModel::Paint(HDC dc, const RECT& bar, bool enabled) const {
    FillSolid(dc, bar, GetSysColor(COLOR_SCROLLBAR));
    const int len = Length(bar, vertical), arrow = std::min(Thickness(bar, vertical), len / 2);
    const bool active = enabled && !Disabled();
    RECT low = vertical ? RECT{bar.left, bar.top, bar.right, bar.top + arrow}
                        : RECT{bar.left, bar.top, bar.left + arrow, bar.bottom};
    RECT high = vertical ? RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom}
                         : RECT{bar.right - arrow, bar.top, bar.right, bar.bottom};
    const COLORREF on = GetSysColor(COLOR_BTNTEXT), off = GetSysColor(COLOR_GRAYTEXT);
    DrawButtonFace(dc, low, pressed_ == Part::kArrowLow);
    DrawArrow(dc, low, vertical ? ArrowDir::kUp : ArrowDir::kLeft,
              active && !(disabledArrows & ESB_DISABLE_LEFT) ? on : off);
    DrawButtonFace(dc, high, pressed_ == Part::kArrowHigh);
    DrawArrow(dc, high, vertical ? ArrowDir::kDown : ArrowDir::kRight,
              active && !(disabledArrows & ESB_DISABLE_RIGHT) ? on : off);
    const RECT t = ThumbRect(bar);
    if (active && t.right > t.left) DrawButtonFace(dc, t, false);
}

}  // namespace platform::controls
