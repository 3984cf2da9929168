// Header control: a row of column headings with widths, texts and formats,
// shown in an order of their own. Dividers are dragged to resize (the parent
// may refuse in HDN_BEGINTRACK); with HDS_BUTTONS headings click; with
// HDS_DRAGDROP they are dragged to a new place. Width changes made by the
// owner with HDM_SETITEM are reported like the user's.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/CutTexts.h"
#include "platform/controls/Drawing.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {

constexpr int kDividerSlop = 4;  // pixels either side of a divider that grab it
constexpr int kDragStart = 5;    // pixels a heading moves before it is being dragged

// Items are stored by index, the number the owner uses, while order_ says where each one is shown.
// Moving a heading therefore changes order_ alone, and the index the owner knows stays valid.
class Header : public Control {
public:
    explicit Header(HWND hwnd) : Control(hwnd) {}
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    struct Item {
        int width = 0;
        std::string text;
        // HDITEM formats as given by the owner: Paint reads the alignment, sort arrow and
        // owner-draw bits from it.
        int fmt = HDF_LEFT | HDF_STRING;
        LPARAM lParam = 0;
        int image = 0;
        HBITMAP bitmap = nullptr;
    };
    // The state of a mouse action. A press on a divider starts kTrack and one on a heading kPress,
    // which may turn into kDrag once the mouse has moved far enough; EndMouse or a lost capture
    // returns to kNone.
    enum class Mode { kNone, kPress, kTrack, kDrag };

    int Count() const { return static_cast<int>(items_.size()); }
    RECT ItemRect(int index) const;        // by item index, from the display order
    int HitTest(POINT p, UINT& flags) const;
    LRESULT Send(UINT code, int item, int button, HDITEM* hi) const;
    // Sets a width as a change of the item: HDN_ITEMCHANGING (may refuse) then HDN_ITEMCHANGED.
    bool ChangeItem(int index, const HDITEM& change);
    void Apply(Item& item, const HDITEM& hi);
    void EndMouse();
    int DropPosition(int x) const;

    std::vector<Item> items_;
    // Must stay a permutation of 0 to Count() - 1. Inserting, deleting and reordering keep it so,
    // and drawing and hit testing index items_ with its values unchecked.
    std::vector<int> order_;   // display position -> item index
    Mode mode_ = Mode::kNone;
    int active_ = -1;          // the item pressed, tracked or dragged
    int trackStartX_ = 0;
    int trackStartWidth_ = 0;
    POINT downAt_{0, 0};
    int dragX_ = 0;
    bool pressedInside_ = false;
};

// Adds up widths in display order until it reaches the item, since no positions are stored. An
// index that is not in the order gives an empty rectangle.
RECT Header::ItemRect(int index) const {
    const RECT rc = Client();
    int x = 0;
    for (int item : order_) {
        const int w = items_[static_cast<size_t>(item)].width;
        if (item == index) return RECT{x, 0, x + w, rc.bottom};
        x += w;
    }
    return RECT{0, 0, 0, 0};
}

int Header::HitTest(POINT p, UINT& flags) const {
    const RECT rc = Client();
    if (p.y < 0 || p.y >= rc.bottom || p.x < 0) {
        flags = HHT_NOWHERE;
        return -1;
    }
    int x = 0;
    // The divider after a heading is checked first, so a narrow heading can still be widened.
    for (size_t pos = 0; pos < order_.size(); ++pos) {
        const int item = order_[pos];
        x += items_[static_cast<size_t>(item)].width;
        // The band is inclusive: a divider at 50 is grabbed from 46 to 54. With widths 50 and 0,
        // both headings end at 50 and the second is returned, so a heading closed to nothing can
        // be dragged open again.
        if (std::abs(p.x - x) <= kDividerSlop) {
            // Of several headings ending here (zero widths), the last one is grabbed.
            size_t last = pos;
            while (last + 1 < order_.size() && items_[static_cast<size_t>(order_[last + 1])].width == 0) ++last;
            flags = HHT_ONDIVIDER;
            return order_[last];
        }
    }
    x = 0;
    for (int item : order_) {
        const int w = items_[static_cast<size_t>(item)].width;
        if (p.x >= x && p.x < x + w) {
            flags = HHT_ONHEADER;
            return item;
        }
        x += w;
    }
    flags = HHT_NOWHERE;
    return -1;
}

// The parent gets a pointer to the caller's HDITEM, so it can change the values in its reply, and
// its answer is returned. For the messages that ask permission, callers take nonzero as a refusal.
LRESULT Header::Send(UINT code, int item, int button, HDITEM* hi) const {
    NMHEADER nm{};
    nm.iItem = item;
    nm.iButton = button;
    nm.pitem = hi;
    return Control::Notify(nm.hdr, code);
}

// Copies just the fields named in the mask, so the others keep their values. Negative widths
// become 0. LPSTR_TEXTCALLBACK is a marker and not a string, so it must not be read as text.
// HDI_ORDER is left to the callers, as the place is not part of the item.
void Header::Apply(Item& item, const HDITEM& hi) {
    if (hi.mask & HDI_WIDTH) item.width = std::max(0, hi.cxy);
    if ((hi.mask & HDI_TEXT) && hi.pszText && hi.pszText != LPSTR_TEXTCALLBACK) item.text = hi.pszText;
    if (hi.mask & HDI_FORMAT) item.fmt = hi.fmt;
    if (hi.mask & HDI_LPARAM) item.lParam = hi.lParam;
    if (hi.mask & HDI_IMAGE) item.image = hi.iImage;
    if (hi.mask & HDI_BITMAP) item.bitmap = hi.hbm;
}

bool Header::ChangeItem(int index, const HDITEM& change) {
    if (index < 0 || index >= Count()) return false;
    // The parent is shown a copy, and what gets applied is the change as it was asked for. The
    // parent can refuse it but not alter it here.
    HDITEM hi = change;
    if (Send(HDN_ITEMCHANGING, index, 0, &hi)) return false;
    Apply(items_[static_cast<size_t>(index)], change);
    Redraw();
    HDITEM done = change;
    Send(HDN_ITEMCHANGED, index, 0, &done);
    return true;
}

// A heading gives way at its middle. With widths 100 and 60, x = 40 gives position 0 and x = 120
// gives 1, as the second middle is at 130. Beyond the last middle the last position is returned,
// or 0 for an empty header.
int Header::DropPosition(int x) const {
    int left = 0;
    for (size_t pos = 0; pos < order_.size(); ++pos) {
        const int w = items_[static_cast<size_t>(order_[pos])].width;
        if (x < left + w / 2) return static_cast<int>(pos);
        left += w;
    }
    return std::max(0, Count() - 1);
}

void Header::EndMouse() {
    // The mode is cleared before the capture is released, because ReleaseCapture sends
    // WM_CAPTURECHANGED straight away; its handler then finds nothing to cancel.
    mode_ = Mode::kNone;
    active_ = -1;
    if (GetCapture() == hwnd_) ReleaseCapture();
    Redraw();
    NMHDR hdr{};
    Control::Notify(hdr, NM_RELEASEDCAPTURE);
}

LRESULT Header::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case HDM_GETITEMCOUNT: return Count();
        case HDM_INSERTITEM: {
            const auto* hi = reinterpret_cast<const HDITEM*>(lParam);
            if (!hi) return -1;
            const int index = std::clamp(static_cast<int>(wParam), 0, Count());
            Item item;
            item.fmt = HDF_LEFT | HDF_STRING;
            Apply(item, *hi);
            items_.insert(items_.begin() + index, item);
            // Items from the insertion point on have moved up by one, so their entries are
            // renumbered before the new index joins them. Order {1, 0} with a new item at index 1
            // becomes {2, 0} and then, at place 1, {2, 1, 0}.
            for (int& o : order_)
                if (o >= index) ++o;
            int pos = (hi->mask & HDI_ORDER) ? std::clamp(hi->iOrder, 0, static_cast<int>(order_.size()))
                                             : std::min(index, static_cast<int>(order_.size()));
            order_.insert(order_.begin() + pos, index);
            Redraw();
            return index;
        }
        case HDM_DELETEITEM: {
            const int index = static_cast<int>(wParam);
            if (index < 0 || index >= Count()) return FALSE;
            items_.erase(items_.begin() + index);
            // The entry goes first and the higher indexes then close the gap: deleting item 1 from
            // order {2, 0, 1} leaves {2, 0}, renumbered to {1, 0}.
            order_.erase(std::find(order_.begin(), order_.end(), index));
            for (int& o : order_)
                if (o > index) --o;
            Redraw();
            return TRUE;
        }
        case HDM_GETITEM: {
            auto* hi = reinterpret_cast<HDITEM*>(lParam);
            const int index = static_cast<int>(wParam);
            if (!hi || index < 0 || index >= Count()) return FALSE;
            const Item& it = items_[static_cast<size_t>(index)];
            if (hi->mask & HDI_WIDTH) hi->cxy = it.width;
            if ((hi->mask & HDI_TEXT) && hi->pszText && hi->cchTextMax > 0) {
                // Long texts are cut to leave room for the terminator, so the caller's buffer ends
                // with a zero byte in either case.
                const size_t n = std::min(it.text.size(), static_cast<size_t>(hi->cchTextMax - 1));
                memcpy(hi->pszText, it.text.data(), n);
                hi->pszText[n] = '\0';
            }
            if (hi->mask & HDI_FORMAT) hi->fmt = it.fmt;
            if (hi->mask & HDI_LPARAM) hi->lParam = it.lParam;
            if (hi->mask & HDI_IMAGE) hi->iImage = it.image;
            if (hi->mask & HDI_BITMAP) hi->hbm = it.bitmap;
            if (hi->mask & HDI_ORDER)
                hi->iOrder = static_cast<int>(std::find(order_.begin(), order_.end(), index) - order_.begin());
            return TRUE;
        }
        case HDM_SETITEM: {
            const auto* hi = reinterpret_cast<const HDITEM*>(lParam);
            const int index = static_cast<int>(wParam);
            if (!hi || index < 0 || index >= Count()) return FALSE;
            if (hi->mask & HDI_ORDER) {
                // The place is clamped after the item has been taken out, against the shorter
                // list. With 4 items, an order of 9 becomes 3, which puts the item last.
                order_.erase(std::find(order_.begin(), order_.end(), index));
                order_.insert(order_.begin() + std::clamp(hi->iOrder, 0, static_cast<int>(order_.size())), index);
            }
            return ChangeItem(index, *hi) ? TRUE : FALSE;
        }
        case HDM_LAYOUT: {
            auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
            if (!layout || !layout->prc || !layout->pwpos) return FALSE;
            // The height follows the font, with 6 pixels added. A hidden header takes no height,
            // so the owner keeps its whole rectangle.
            const int h = (Style() & HDS_HIDDEN) ? 0 : LineHeight(Font()) + 6;
            RECT& r = *layout->prc;
            *layout->pwpos = WINDOWPOS{hwnd_, nullptr, r.left, r.top, r.right - r.left, h, SWP_NOZORDER};
            // Takes the header's strip off the top of the owner's rectangle, after the window
            // position has been filled in from the old top. With a top of 0 and a height of 22,
            // the header covers 0 to 22 and the owner's content starts at 22.
            r.top += h;
            return TRUE;
        }
        case HDM_HITTEST: {
            auto* ht = reinterpret_cast<HDHITTESTINFO*>(lParam);
            if (!ht) return -1;
            ht->iItem = HitTest(ht->pt, ht->flags);
            return ht->iItem;
        }
        case HDM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            const int index = static_cast<int>(wParam);
            if (!r || index < 0 || index >= Count()) return FALSE;
            *r = ItemRect(index);
            return TRUE;
        }
        case HDM_ORDERTOINDEX: {
            const int pos = static_cast<int>(wParam);
            // A position out of range is handed back unchanged.
            return pos >= 0 && pos < Count() ? order_[static_cast<size_t>(pos)] : pos;
        }
        case HDM_GETORDERARRAY: {
            int* out = reinterpret_cast<int*>(lParam);
            if (!out || static_cast<int>(wParam) < Count()) return FALSE;
            std::copy(order_.begin(), order_.end(), out);
            return TRUE;
        }
        case HDM_SETORDERARRAY: {
            const int* in = reinterpret_cast<const int*>(lParam);
            if (!in || static_cast<int>(wParam) != Count()) return FALSE;
            std::vector<int> next(in, in + wParam), check = next;
            // Sorted, a valid order reads 0, 1, 2 and so on. {2, 0, 1} passes; {0, 0, 2} fails at
            // the second place, and the present order is kept.
            std::sort(check.begin(), check.end());
            for (int i = 0; i < Count(); ++i)
                if (check[static_cast<size_t>(i)] != i) return FALSE;  // not a permutation
            order_ = next;
            Redraw();
            return TRUE;
        }
        case WM_LBUTTONDOWN: {
            const POINT p = PointOf(lParam);
            UINT flags = 0;
            const int item = HitTest(p, flags);
            if (item < 0) return 0;
            downAt_ = p;
            if (flags & HHT_ONDIVIDER) {
                HDITEM hi{};
                hi.mask = HDI_WIDTH;
                hi.cxy = items_[static_cast<size_t>(item)].width;
                if (Send(HDN_BEGINTRACK, item, 0, &hi)) return 0;  // the parent refuses
                mode_ = Mode::kTrack;
                active_ = item;
                trackStartX_ = p.x;
                // Read back after the parent has answered, so a width it put into the item becomes
                // the starting point of the drag.
                trackStartWidth_ = hi.cxy;
                SetCapture(hwnd_);
                return 0;
            }
            mode_ = Mode::kPress;
            active_ = item;
            pressedInside_ = true;
            // With the capture, moves and the button's release arrive here even when the mouse has
            // left the header.
            SetCapture(hwnd_);
            Redraw();
            return 0;
        }
        case WM_MOUSEMOVE: {
            const POINT p = PointOf(lParam);
            if (mode_ == Mode::kTrack) {
                HDITEM hi{};
                hi.mask = HDI_WIDTH;
                // Reckoned from the start of the drag and not from the last move, so clamping does
                // not build up an error. A width of 80 grabbed at x = 100 is 110 at x = 130; at x
                // = 10 it would be -10 and is held at 0.
                hi.cxy = std::max(0, trackStartWidth_ + (p.x - trackStartX_));
                // With HDS_FULLDRAG the width changes during the drag, with the usual change
                // notices. Otherwise the parent just hears of the proposed width, which is applied
                // on release, and a nonzero answer ends the drag.
                if (Style() & HDS_FULLDRAG) {
                    ChangeItem(active_, hi);
                } else if (Send(HDN_TRACK, active_, 0, &hi)) {
                    EndMouse();
                }
                return 0;
            }
            if (mode_ == Mode::kPress) {
                if ((Style() & HDS_DRAGDROP) && std::abs(p.x - downAt_.x) >= kDragStart) {
                    HDITEM hi{};
                    // If the parent refuses, the action stays a plain press and carries on below,
                    // so it can still end as a click.
                    if (!Send(HDN_BEGINDRAG, active_, 0, &hi)) {
                        mode_ = Mode::kDrag;
                        dragX_ = p.x;
                        Redraw();
                        return 0;
                    }
                }
                const bool inside = Contains(ItemRect(active_), p);
                // Redraws just when the mouse crosses the heading's edge, as that is when its
                // pressed look changes.
                if (inside != pressedInside_) {
                    pressedInside_ = inside;
                    Redraw();
                }
                return 0;
            }
            if (mode_ == Mode::kDrag) {
                dragX_ = p.x;
                Redraw();
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            const POINT p = PointOf(lParam);
            const int item = active_;
            const HWND self = hwnd_;  // the owner may destroy the header when it hears
            switch (mode_) {
                case Mode::kTrack: {
                    HDITEM hi{};
                    hi.mask = HDI_WIDTH;
                    hi.cxy = std::max(0, trackStartWidth_ + (p.x - trackStartX_));
                    Send(HDN_ENDTRACK, item, 0, &hi);
                    // The owner may have rebuilt its columns, or destroyed the header, meanwhile.
                    if (!IsWindow(self)) return 0;
                    // The item may no longer exist after the notice. An equal width is skipped, so
                    // a full drag that has already applied its last width is not reported twice.
                    if (item < Count() && hi.cxy != items_[static_cast<size_t>(item)].width) ChangeItem(item, hi);
                    break;
                }
                case Mode::kPress:
                    // A click needs the button to be pressed and released on the same heading;
                    // sliding off before letting go cancels it.
                    if (pressedInside_ && Contains(ItemRect(item), p) && (Style() & HDS_BUTTONS))
                        Send(HDN_ITEMCLICK, item, 0, nullptr);
                    break;
                case Mode::kDrag: {
                    const int pos = DropPosition(p.x);
                    HDITEM hi{};
                    hi.mask = HDI_ORDER;
                    hi.iOrder = pos;
                    // Zero lets the header move the heading itself; on a nonzero answer it leaves
                    // its order alone.
                    if (!Send(HDN_ENDDRAG, item, 0, &hi)) {
                        if (!IsWindow(self)) return 0;
                        // The item is looked up again after the notice, since the owner may have
                        // removed it while answering.
                        const auto at = std::find(order_.begin(), order_.end(), item);
                        if (at != order_.end()) {
                            order_.erase(at);
                            order_.insert(order_.begin() + std::clamp(pos, 0, static_cast<int>(order_.size())), item);
                        }
                    }
                    break;
                }
                case Mode::kNone: return 0;
            }
            // Every notice above may have destroyed the window, and EndMouse uses the header's
            // members.
            if (!IsWindow(self)) return 0;
            EndMouse();
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window has taken the mouse, so the action is dropped: the order stays, and a
            // width that was not yet applied is lost. The mode check skips the message caused by
            // EndMouse itself.
            if (mode_ != Mode::kNone && reinterpret_cast<HWND>(lParam) != hwnd_) {
                mode_ = Mode::kNone;
                active_ = -1;
                Redraw();
            }
            return 0;
        case WM_LBUTTONDBLCLK: {
            UINT flags = 0;
            const int item = HitTest(PointOf(lParam), flags);
            if (item < 0) return 0;
            Send((flags & HHT_ONDIVIDER) ? HDN_DIVIDERDBLCLICK : HDN_ITEMDBLCLICK, item, 0, nullptr);
            return 0;
        }
        case WM_RBUTTONUP: {
            NMHDR hdr{};
            Control::Notify(hdr, NM_RCLICK);
            return 0;
        }
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

void Header::Paint(HDC dc) {
    const RECT rc = Client();
    FillSolid(dc, rc, GetSysColor(COLOR_BTNFACE));
    const COLORREF ink = Enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    std::vector<DrawnText> drawn;
    int x = 0;
    for (int item : order_) {
        const Item& it = items_[static_cast<size_t>(item)];
        RECT r{x, 0, x + it.width, rc.bottom};
        // Moves on before the zero-width check, and r already holds this heading's place, so the
        // continue statements below cannot upset the position of the next heading.
        x += it.width;
        if (it.width <= 0) continue;
        const bool down = item == active_ && ((mode_ == Mode::kPress && pressedInside_ && (Style() & HDS_BUTTONS)) ||
                                              mode_ == Mode::kDrag);
        // The owner draws the whole heading, so the face, arrow and text below are skipped. The
        // item's index and its lParam tell it which heading is meant.
        if (it.fmt & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT dis{ODT_HEADER, static_cast<UINT>(Id()), static_cast<UINT>(item), ODA_DRAWENTIRE,
                               down ? ODS_SELECTED : 0u, hwnd_, dc, r, static_cast<ULONG_PTR>(it.lParam)};
            if (HWND p = NotifyTarget()) SendMessage(p, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        DrawButtonFace(dc, r, down);
        RECT t{r.left + 4, r.top + 1, r.right - 4, r.bottom - 1};
        if (it.fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
            // The arrow takes the last 10 pixels of the text area, and the text then gives up 12,
            // which leaves a gap of 2 between them.
            RECT a{t.right - 10, t.top, t.right, t.bottom};
            DrawArrow(dc, a, (it.fmt & HDF_SORTUP) ? ArrowDir::kUp : ArrowDir::kDown, GetSysColor(COLOR_BTNSHADOW));
            t.right -= 12;
        }
        UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        switch (it.fmt & HDF_JUSTIFYMASK) {
            case HDF_RIGHT: fmt |= DT_RIGHT; break;
            case HDF_CENTER: fmt |= DT_CENTER; break;
            default: fmt |= DT_LEFT; break;
        }
        // Shifts the text by a pixel right and down, so that it appears to sink with the pressed
        // face.
        if (down) {
            t.left += 1;
            t.top += 1;
        }
        DrawTextIn(dc, Font(), it.text, t, fmt, ink);
        // Notes whether the text is wider than the room left for it. This has to follow the arrow
        // and the pressed shift, because both narrow that room.
        drawn.push_back({item, it.text, TextWidth(Font(), it.text) > t.right - t.left});
    }
    NoteDrawnTexts(hwnd_, drawn, true);
    if (mode_ == Mode::kDrag) {
        // Where the dragged heading would land.
        int left = 0;
        const int pos = DropPosition(dragX_);
        for (int i = 0; i < pos; ++i) left += items_[static_cast<size_t>(order_[static_cast<size_t>(i)])].width;
        FillSolid(dc, RECT{left, 0, left + 2, rc.bottom}, GetSysColor(COLOR_HIGHLIGHT));
    }
}

}  // namespace

// CS_DBLCLKS is needed for the double-click messages that become HDN_DIVIDERDBLCLICK and
// HDN_ITEMDBLCLICK.
bool RegisterHeaderClass() { return RegisterControlClass(WC_HEADER, &ControlProc<Header>, CS_DBLCLKS); }

}  // namespace platform::controls
