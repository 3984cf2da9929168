/*
 * Runs the report-view list control: it stores or requests row contents, lays out columns and an
 * optional header, paints, and turns input into selection, checks and notifications. Messages
 * enter through Handle; selection, focus and check changes go down through SetState to ApplyState,
 * which informs the parent. Rows sit in items_, or for owner data exist as ownerCount_ plus a
 * sparse map of states, with texts and images requested through LVN_GETDISPINFO. Geometry is
 * computed from top_, xOffset_ and the column widths, so a change to rows or columns is followed
 * by UpdateScrollBars or Layout. A notified parent may change or destroy the list, which is why
 * many paths recheck IsWindow and Valid afterwards.
 */
#include "platform/controls/ListView.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/DragImage.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/Services.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {
// The margin on each side of a cell's text. Painting, autosizing and label highlighting share it,
// so a text 80 pixels wide needs 92.
constexpr int kTextPad = 6;
// The side of the check box square. Column 0's content starts kCheckSize + 4 = 17 pixels further
// right when check boxes are on, and the same sum appears in painting, autosizing and
// LVM_GETITEMRECT.
constexpr int kCheckSize = 13;
constexpr int kImageSize = 16;
// The pointer has to move further than this on one axis before a press becomes a drag: 4 pixels is
// still a click, 5 begins dragging.
constexpr int kDragDistance = 4;
// The size of the buffer offered to the parent for callback texts, terminator included, so a text
// copied into it holds at most 259 characters. A parent that points pszText at its own string is
// not bound by this.
constexpr int kMaxText = 260;
constexpr UINT kSelFocus = LVIS_SELECTED | LVIS_FOCUSED;

// CLR_NONE gets the same treatment as CLR_DEFAULT, so a list with no background colour is filled
// with the system colour and not left transparent.
COLORREF Resolve(COLORREF c, int sysColour) { return c == CLR_DEFAULT || c == CLR_NONE ? GetSysColor(sysColour) : c; }

// The tick's offsets are fixed for a box of kCheckSize pixels; a change of that size needs new
// offsets here.
void DrawCheckBox(HDC dc, const RECT& box, bool checked) {
    FillSolid(dc, box, GetSysColor(COLOR_WINDOW));
    DrawBox(dc, box, GetSysColor(COLOR_3DSHADOW));
    if (!checked) return;
    // A tick of three short strokes, two pixels thick.
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    // The second pass draws the same path one pixel lower, which gives the thickness. In a box at
    // 0,0 the first pass runs from 3,5 to 5,7 and on towards 10,2.
    for (int t = 0; t < 2; ++t) {
        MoveToEx(dc, box.left + 3, box.top + 5 + t, nullptr);
        LineTo(dc, box.left + 5, box.top + 7 + t);
        LineTo(dc, box.left + 10, box.top + 2 + t);
    }
    // The previous pen has to go back into the DC first, because a pen that is still selected must
    // not be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}
}  // namespace

ListView::~ListView() = default;

// --- Geometry ------------------------------------------------------------------

int ListView::RowHeight() const {
    // An image list or check boxes raise the row to at least 17 pixels: a 13-pixel line gives 16
    // without them and 17 with them. Hit testing, scrolling and painting divide by this height, so
    // they have to use the same value.
    const int text = LineHeight(Font()) + 3;
    return std::max(text, (small_ || (exStyle_ & LVS_EX_CHECKBOXES)) ? kImageSize + 1 : 0);
}

// The height of the band above the first row, which is 0 outside report view or with
// LVS_NOCOLUMNHEADER. A real header window is measured, so rows begin exactly where it ends;
// without one this is the band in which Paint draws the captions itself.
int ListView::HeaderHeight() const {
    if ((Style() & LVS_NOCOLUMNHEADER) || (Style() & LVS_TYPEMASK) != LVS_REPORT) return 0;
    if (header_) {
        RECT r{};
        GetWindowRect(header_, &r);
        return r.bottom - r.top;
    }
    return LineHeight(Font()) + 6;
}

// Counts whole rows and never returns less than 1, so page sizes and clamps still work in a tiny
// window. With a client height of 200, a header of 20 and rows of 17 it gives 180 / 17 = 10; the
// partly visible eleventh row is not counted.
int ListView::VisibleRows() const {
    const RECT c = Client();
    return std::max(1, (c.bottom - HeaderHeight()) / RowHeight());
}

int ListView::TotalWidth() const {
    int w = 0;
    for (const Column& c : columns_) w += c.cx;
    return w;
}

// Accepts col equal to the number of columns and then gives the right edge of the last one, which
// the grid lines rely on. With widths 100 and 50 and xOffset_ 30, column 1 starts at 70 and index
// 2 yields 120.
int ListView::ColumnLeft(int col) const {
    int x = -xOffset_;
    for (int i = 0; i < col && i < static_cast<int>(columns_.size()); ++i) x += columns_[static_cast<size_t>(i)].cx;
    return x;
}

// Does no range check: a row above top_ simply gets a position above the first visible row. The
// rectangle covers the columns or the client width, whichever is wider.
RECT ListView::RowRect(int i) const {
    const int y = HeaderHeight() + (i - top_) * RowHeight();
    return RECT{-xOffset_, y, -xOffset_ + std::max(TotalWidth(), static_cast<int>(Client().right)), y + RowHeight()};
}

// A column index past the end gives an empty rectangle, so a list that has no columns yet has
// zero-width cells.
RECT ListView::CellRect(int i, int col) const {
    RECT r = RowRect(i);
    r.left = ColumnLeft(col);
    r.right = r.left + (col < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(col)].cx : 0);
    return r;
}

// Centres the box in the row: in a 17-pixel row it starts (17 - 13) / 2 = 2 pixels down. HitTest
// repeats the same 2-pixel left margin, so both have to change together.
RECT ListView::CheckRect(int i) const {
    const RECT cell = CellRect(i, 0);
    const int top = cell.top + (cell.bottom - cell.top - kCheckSize) / 2;
    return RECT{cell.left + 2, top, cell.left + 2 + kCheckSize, top + kCheckSize};
}

// Places the header and then the scroll bars. Call it after anything that alters column widths,
// fonts, row height or the client size.
void ListView::Layout() {
    // Changing a scroll bar can resize the client area and send WM_SIZE, which calls Layout again;
    // the flag stops that recursion.
    if (inLayout_) return;
    inLayout_ = true;
    // Showing or hiding a bar changes the client area, which may change the other bar.
    for (int pass = 0; pass < 2; ++pass) {
        const RECT c = Client();
        if (header_) {
            HDLAYOUT hl{};
            RECT area{0, 0, c.right, c.bottom};
            WINDOWPOS wp{};
            // The header reads the area through prc and writes its answer through pwpos. Of that
            // answer the height alone is taken, and a failed call or a zero height falls back to
            // the value HeaderHeight uses without a header.
            hl.prc = &area;
            hl.pwpos = &wp;
            int height = LineHeight(Font()) + 6;
            if (SendMessage(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&hl)) && wp.cy > 0) height = wp.cy;
            // The header window is shifted left by xOffset_ so that its items stay above the
            // scrolled columns, and widened by the same amount so that its right end does not move
            // in.
            MoveWindow(header_, -xOffset_, 0, std::max(TotalWidth(), static_cast<int>(c.right)) + xOffset_, height,
                       TRUE);
        }
        // This may clamp xOffset_ after the header was placed with the old value; the second pass
        // then puts the header at the corrected offset.
        UpdateScrollBars();
    }
    inLayout_ = false;
}

// Brings top_ and xOffset_ back into range before publishing them, so callers can shrink the list
// or widen the window without adjusting the scroll position.
void ListView::UpdateScrollBars() {
    if (Style() & LVS_NOSCROLL) return;
    const RECT c = Client();
    const int rows = VisibleRows();
    // The outer max covers lists shorter than the window: 3 rows with 10 visible give min(top_,
    // -7), and then 0.
    top_ = std::max(0, std::min(top_, Count() - rows));
    xOffset_ = std::max(0, std::min(xOffset_, TotalWidth() - static_cast<int>(c.right)));
    // The range's upper end is inclusive. With 100 rows and 10 visible the range is 0 to 99 and
    // the last thumb position is 99 - 10 + 1 = 90, which matches the clamp on top_.
    SCROLLINFO v{sizeof v, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count() - 1), static_cast<UINT>(rows), top_, 0};
    SetScrollInfo(hwnd_, SB_VERT, &v, TRUE);
    SCROLLINFO h{sizeof h, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, TotalWidth() - 1),
                 static_cast<UINT>(std::max(0, static_cast<int>(c.right))), xOffset_, 0};
    SetScrollInfo(hwnd_, SB_HORZ, &h, TRUE);
}

// Clamps both targets itself, so callers pass raw results such as top_ - 3 or Count(). Nothing is
// redrawn when the clamped position equals the present one.
void ListView::ScrollTo(int top, int xOffset) {
    const RECT c = Client();
    top = std::max(0, std::min(top, Count() - VisibleRows()));
    xOffset = std::max(0, std::min(xOffset, TotalWidth() - static_cast<int>(c.right)));
    if (top == top_ && xOffset == xOffset_) return;
    const bool moved = xOffset != xOffset_;
    top_ = top;
    xOffset_ = xOffset;
    // A horizontal move has to shift the header window as well, which needs the full Layout; a
    // vertical move leaves the header where it is.
    if (moved) Layout();
    else UpdateScrollBars();
    Redraw();
}

// Scrolls by the least amount that shows the whole row. With top_ 0 and 10 visible rows, row 25
// moves top_ to 25 - 10 + 1 = 16, so it becomes the last whole row.
void ListView::EnsureVisible(int i) {
    if (!Valid(i)) return;
    const int rows = VisibleRows();
    if (i < top_) ScrollTo(i, xOffset_);
    else if (i >= top_ + rows) ScrollTo(i - rows + 1, xOffset_);
}

// Returns the row for a point in column 0, or in another column when full-row select is on.
// Otherwise the result is -1, yet subItem still names the column that was hit, and
// LVM_SUBITEMHITTEST uses that to recover the row.
int ListView::HitTest(POINT p, UINT* flags, int* subItem) const {
    UINT f = LVHT_NOWHERE;
    int item = -1, sub = -1;
    const RECT c = Client();
    if (p.y < HeaderHeight()) f = LVHT_ABOVE;
    else if (p.y >= c.bottom) f = LVHT_BELOW;
    else {
        const int row = top_ + (p.y - HeaderHeight()) / RowHeight();
        if (row < Count()) {
            int x = -xOffset_;
            for (size_t col = 0; col < columns_.size(); ++col) {
                // Each column owns its left edge but not its right one, so neighbours never both
                // match and a column of width 0 cannot be hit.
                if (p.x >= x && p.x < x + columns_[col].cx) sub = static_cast<int>(col);
                x += columns_[col].cx;
            }
            if (sub == 0 || (sub > 0 && (exStyle_ & LVS_EX_FULLROWSELECT))) {
                item = row;
                int left = ColumnLeft(0) + 2;
                // The check zone reaches from the cell's left edge to 17 pixels in, slightly more
                // than the drawn box, so a near miss still counts as the box.
                if ((exStyle_ & LVS_EX_CHECKBOXES) && p.x < left + kCheckSize + 2) f = LVHT_ONITEMSTATEICON;
                else {
                    if (exStyle_ & LVS_EX_CHECKBOXES) left += kCheckSize + 2;
                    f = (small_ && sub == 0 && p.x < left + kImageSize) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
                }
            } else if (sub > 0) {
                item = -1;
            }
        }
    }
    if (flags) *flags = f;
    if (subItem) *subItem = sub;
    return item;
}

// --- Items -----------------------------------------------------------------------

LRESULT ListView::InsertItem(const LVITEM& it) {
    // Owner-data rows have no stored items; their number changes through LVM_SETITEMCOUNT.
    if (OwnerData()) return -1;
    Item item;
    // At least one slot is made even before any column exists, because sorting reads texts[0]. The
    // three arrays are kept at the same length.
    const size_t subs = std::max<size_t>(1, columns_.size());
    item.texts.resize(subs);
    item.textCallback.resize(subs, false);
    item.images.resize(subs, -1);
    if (it.mask & LVIF_TEXT) {
        // LPSTR_TEXTCALLBACK is a marker value and not a readable string, so it must be tested
        // before the pointer is used as text.
        if (it.pszText == LPSTR_TEXTCALLBACK) item.textCallback[0] = true;
        else if (it.pszText) item.texts[0] = it.pszText;
    }
    if (it.mask & LVIF_IMAGE) item.images[0] = it.iImage;
    if (it.mask & LVIF_PARAM) item.lParam = it.lParam;
    if (it.mask & LVIF_INDENT) item.indent = it.iIndent;
    // The focus bit is never stored with an item. focus_ holds it for the whole list, so at most
    // one row can have it.
    if (it.mask & LVIF_STATE) item.state = it.state & it.stateMask & ~LVIS_FOCUSED;
    // With check boxes on, state image 1 means unchecked and 2 means checked, so a new item that
    // brings no image starts unchecked.
    if ((exStyle_ & LVS_EX_CHECKBOXES) && !(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
    // A negative index inserts at the front and one past the end appends.
    int at = std::clamp(it.iItem, 0, Count());
    // Sorted styles ignore the requested index and scan for the first item that belongs after the
    // new one. Equal texts do not stop the scan, so inserting "b" into "a", "b" gives index 2. The
    // comparison is case-sensitive, and a callback text counts as empty.
    if (Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        const bool down = (Style() & LVS_SORTDESCENDING) != 0;
        at = 0;
        while (at < Count()) {
            const int cmp = items_[static_cast<size_t>(at)].texts[0].compare(item.texts[0]);
            if (down ? cmp < 0 : cmp > 0) break;
            ++at;
        }
    }
    // The old selection is cleared while the indices still describe the list without the new item.
    if (SingleSel() && (item.state & LVIS_SELECTED)) SetState(-1, 0, LVIS_SELECTED);
    items_.insert(items_.begin() + at, std::move(item));
    // focus_ and mark_ are indices, so a row inserted at or before them pushes them down by one. A
    // value of -1 is unaffected, since at is never negative.
    if (focus_ >= at) ++focus_;
    if (mark_ >= at) ++mark_;
    NotifyList(LVN_INSERTITEM, at, 0, 0, 0, 0, POINT{0, 0});
    // Focus is given after the insertion through SetFocusItem, so that the row that had it loses
    // it with its own notification.
    if ((it.mask & LVIF_STATE) && (it.state & it.stateMask & LVIS_FOCUSED)) SetFocusItem(at);
    UpdateScrollBars();
    Redraw();
    return at;
}

bool ListView::DeleteItem(int i) {
    if (!Valid(i)) return false;
    if (!OwnerData()) {
        // The parent is told before the erase, while the index and lParam are still valid, so it
        // can release what lParam refers to.
        NotifyList(LVN_DELETEITEM, i, 0, 0, 0, 0, POINT{0, 0});
        if (!Valid(i)) return false;  // the parent changed the list meanwhile
        items_.erase(items_.begin() + i);
    } else {
        // States are keyed by row, so keys beyond the deleted row move down by one: with entries
        // 2, 5 and 7, deleting row 5 leaves 2 and 6.
        std::map<int, UINT> moved;
        for (auto [k, v] : ownerStates_)
            if (k != i) moved[k > i ? k - 1 : k] = v;
        ownerStates_.swap(moved);
        --ownerCount_;
    }
    // Deleting the focused row leaves the list without a focus; it does not pass to a neighbour.
    // The selection mark follows the same rule.
    if (focus_ == i) focus_ = -1;
    else if (focus_ > i) --focus_;
    if (mark_ == i) mark_ = -1;
    else if (mark_ > i) --mark_;
    UpdateScrollBars();
    Redraw();
    return true;
}

// Sends the notifications while the items still exist and clears afterwards, so each one can carry
// its lParam. WM_DESTROY comes through here too, which gives the parent its chance to free item
// data at the end.
void ListView::DeleteAll() {
    if (!OwnerData() && !items_.empty()) {
        // A parent that answers TRUE does not want one notification per item.
        const bool quiet = NotifyList(LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, POINT{0, 0}) != 0;
        if (!quiet)
            for (int i = 0; i < static_cast<int>(items_.size()); ++i) NotifyList(LVN_DELETEITEM, i, 0, 0, 0, 0, POINT{0, 0});
    }
    items_.clear();
    ownerStates_.clear();
    ownerCount_ = 0;
    focus_ = mark_ = -1;
    top_ = 0;
    // Forgetting the hinted range makes the next owner-data paint send a fresh LVN_ODCACHEHINT.
    cacheFrom_ = cacheTo_ = -1;
    UpdateScrollBars();
    Redraw();
}

// Changes the parts named in the mask. For owner data the state is all that can be set, since
// texts, images and lParam belong to the parent.
bool ListView::SetItem(const LVITEM& it) {
    if (!Valid(it.iItem)) return false;
    // Sub-item 0 is accepted even when there are no columns, as it holds the item's own text.
    if (it.iSubItem < 0 || (it.iSubItem > 0 && it.iSubItem >= static_cast<int>(columns_.size()))) return false;
    if (!OwnerData()) {
        Item& item = items_[static_cast<size_t>(it.iItem)];
        const size_t sub = static_cast<size_t>(it.iSubItem);
        // An item may hold fewer slots than there are columns, so its arrays grow together on
        // first use of a later sub-item.
        if (item.texts.size() <= sub) {
            item.texts.resize(sub + 1);
            item.textCallback.resize(sub + 1, false);
            item.images.resize(sub + 1, -1);
        }
        if (it.mask & LVIF_TEXT) {
            // Setting a text also settles who supplies it: an ordinary string or null turns the
            // callback off, and null stores an empty text.
            item.textCallback[sub] = it.pszText == LPSTR_TEXTCALLBACK;
            item.texts[sub] = (it.pszText && it.pszText != LPSTR_TEXTCALLBACK) ? it.pszText : "";
        }
        if (it.mask & LVIF_IMAGE) item.images[sub] = it.iImage;
        if (sub == 0 && (it.mask & LVIF_PARAM)) item.lParam = it.lParam;
        if (sub == 0 && (it.mask & LVIF_INDENT)) item.indent = it.iIndent;
    }
    // State belongs to the whole row and goes through SetState, so a parent that refuses the
    // change is obeyed and single selection is kept.
    if (it.iSubItem == 0 && (it.mask & LVIF_STATE)) SetState(it.iItem, it.state, it.stateMask);
    RedrawRow(it.iItem);
    return true;
}

// Fills in the fields named in the mask. Callback and owner-data values are requested from the
// parent during the call.
bool ListView::GetItem(LVITEM& it) {
    if (!Valid(it.iItem)) return false;
    const size_t sub = static_cast<size_t>(std::max(0, it.iSubItem));
    if (it.mask & LVIF_TEXT) {
        const std::string t = ItemText(it.iItem, it.iSubItem);
        if (it.pszText && it.cchTextMax > 0) {
            // The caller's size includes the terminator: with cchTextMax 10 at most 9 characters
            // are copied and the tenth byte is the zero.
            const size_t n = std::min(t.size(), static_cast<size_t>(it.cchTextMax - 1));
            std::memcpy(it.pszText, t.data(), n);
            it.pszText[n] = '\0';
        }
    }
    if (it.mask & LVIF_IMAGE) it.iImage = ItemImage(it.iItem, it.iSubItem);
    if (it.mask & LVIF_STATE) it.state = GetState(it.iItem) & it.stateMask;
    if (!OwnerData()) {
        const Item& item = items_[static_cast<size_t>(it.iItem)];
        if (it.mask & LVIF_PARAM) it.lParam = item.lParam;
        if (it.mask & LVIF_INDENT) it.iIndent = item.indent;
        (void)sub;
    } else if (it.mask & LVIF_PARAM) {
        it.lParam = 0;
    }
    return true;
}

// Returns the stored text, or asks the parent when the cell is a callback or the list is owner
// data. A sub-item that a stored row has no slot for yields an empty string without asking.
std::string ListView::ItemText(int i, int sub) {
    if (!Valid(i) || sub < 0) return std::string();
    if (!OwnerData()) {
        const Item& item = items_[static_cast<size_t>(i)];
        const size_t s = static_cast<size_t>(sub);
        if (s >= item.texts.size()) return std::string();
        if (!item.textCallback[s]) return item.texts[s];
    }
    NMLVDISPINFO di{};
    char buf[kMaxText] = {};
    di.item.mask = LVIF_TEXT;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    // The parent may write into buf or point pszText at a string of its own, so the result is read
    // back through pszText and copied before buf goes out of scope.
    di.item.pszText = buf;
    di.item.cchTextMax = kMaxText;
    if (!OwnerData()) di.item.lParam = items_[static_cast<size_t>(i)].lParam;
    Notify(di.hdr, LVN_GETDISPINFO);
    return di.item.pszText ? std::string(di.item.pszText) : std::string();
}

// Follows the same path as ItemText, with -1 meaning no image.
int ListView::ItemImage(int i, int sub) {
    if (!Valid(i) || sub < 0) return -1;
    if (!OwnerData()) {
        const Item& item = items_[static_cast<size_t>(i)];
        const size_t s = static_cast<size_t>(sub);
        if (s >= item.images.size()) return -1;
        if (item.images[s] != I_IMAGECALLBACK) return item.images[s];
    }
    NMLVDISPINFO di{};
    di.item.mask = LVIF_IMAGE;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    // Preset so that a parent that does not answer yields no image instead of image 0.
    di.item.iImage = -1;
    Notify(di.hdr, LVN_GETDISPINFO);
    return di.item.iImage;
}

// Builds the state from its separate stores: selection and state image from the row, focus from
// focus_. Code that needs a row's state should ask here, because the stored bits alone lack the
// focus.
UINT ListView::GetState(int i) const {
    if (!Valid(i)) return 0;
    UINT s = 0;
    if (OwnerData()) {
        auto it = ownerStates_.find(i);
        s = it == ownerStates_.end() ? 0 : it->second;
        // Owner-data rows absent from the map still count as unchecked, so the map need not hold
        // an entry for every unchecked row.
        if ((exStyle_ & LVS_EX_CHECKBOXES) && !(s & LVIS_STATEIMAGEMASK)) s |= INDEXTOSTATEIMAGEMASK(1);
    } else {
        s = items_[static_cast<size_t>(i)].state;
    }
    return (s & ~LVIS_FOCUSED) | (i == focus_ ? LVIS_FOCUSED : 0);
}

// Carries out one row's change: ask, store, repaint, report. An unchanged state returns true with
// no notification. False means the parent refused, the row vanished, or the window was destroyed.
bool ListView::ApplyState(int i, UINT newState, const POINT* action) {
    const UINT old = GetState(i);
    if (old == newState) return true;
    const POINT pt = action ? *action : POINT{0, 0};
    // The handle is copied because the check after a notification must not read this object, which
    // may have gone with its window.
    const HWND self = hwnd_;
    // A nonzero answer to LVN_ITEMCHANGING vetoes the change, and nothing has been modified yet.
    // Owner-data lists do not ask.
    if (!OwnerData() && NotifyList(LVN_ITEMCHANGING, i, 0, newState, old, LVIF_STATE, pt) != 0) return false;
    if (!IsWindow(self) || !Valid(i)) return false;
    if (newState & LVIS_FOCUSED) {
        const int was = focus_;
        focus_ = i;
        // The former focus row has to be repainted as well, or its focus rectangle would stay on
        // the screen.
        if (was != i && Valid(was)) RedrawRow(was);
    } else if (focus_ == i) {
        focus_ = -1;
    }
    const UINT stored = newState & ~LVIS_FOCUSED;
    // A state of zero is erased and not stored, which keeps the map to rows that have something
    // set.
    if (OwnerData()) {
        if (stored) ownerStates_[i] = stored;
        else ownerStates_.erase(i);
    } else {
        items_[static_cast<size_t>(i)].state = stored;
    }
    RedrawRow(i);
    NotifyList(LVN_ITEMCHANGED, i, 0, newState, old, LVIF_STATE, pt);
    return IsWindow(self) != FALSE;
}

// Sets the bits chosen by mask to their values in state and leaves the others alone. Row -1 means
// the whole list. Exclusive selection and the single focus are enforced here, before ApplyState
// touches the target row.
bool ListView::SetState(int i, UINT state, UINT mask) {
    if (i == -1) {
        if (OwnerData()) {
            // One notification for the whole list, as owner data has no per-row store to walk.
            const UINT value = state & mask & ~LVIS_FOCUSED;
            // Selecting all rows is the one case that needs a map entry for each row; other
            // changes to the whole list only have to visit existing entries.
            if ((mask & LVIS_SELECTED) && (value & LVIS_SELECTED) && !SingleSel()) {
                for (int k = 0; k < ownerCount_; ++k) ownerStates_[k] |= LVIS_SELECTED;
            }
            for (auto it = ownerStates_.begin(); it != ownerStates_.end();) {
                // For a row with state 0x2002, clearing the selection bit 0x0002 leaves its state
                // image 0x2000 and keeps the entry. A row with the selection alone drops to zero
                // and is erased.
                it->second = (it->second & ~(mask & ~LVIS_FOCUSED)) | value;
                it = it->second ? std::next(it) : ownerStates_.erase(it);
            }
            if ((mask & LVIS_FOCUSED) && !(state & LVIS_FOCUSED)) focus_ = -1;
            Redraw();
            NotifyList(LVN_ITEMCHANGED, -1, 0, state & mask, 0, LVIF_STATE, POINT{0, 0});
            return true;
        }
        bool all = true;
        const HWND self = hwnd_;
        for (int k = 0; k < Count(); ++k) {
            if ((state & mask & LVIS_FOCUSED)) continue;  // only one item holds the focus
            // The call stands before "&& all" so that one refused row does not end the walk. Rows
            // that already have the wanted bits are passed over without notification.
            if ((GetState(k) & mask) != (state & mask)) all = SetState(k, state, mask) && all;
            if (!IsWindow(self)) return false;
        }
        return all;
    }
    if (!Valid(i)) return false;
    const UINT next = (GetState(i) & ~mask) | (state & mask);
    const HWND self = hwnd_;
    // In single selection the other selected rows are cleared first, each with its own
    // notifications, so the parent sees the old row go before the new one arrives.
    if (SingleSel() && (next & LVIS_SELECTED) && !(GetState(i) & LVIS_SELECTED)) {
        for (int k = NextItem(-1, LVNI_SELECTED); k >= 0; k = NextItem(k, LVNI_SELECTED)) {
            if (k != i) ApplyState(k, GetState(k) & ~LVIS_SELECTED, nullptr);
            if (!IsWindow(self)) return false;
        }
    }
    // The old focus row gives up its bit through ApplyState, which notifies the parent. Moving
    // focus_ alone would leave that row's loss unreported.
    if ((next & LVIS_FOCUSED) && focus_ != i && Valid(focus_)) {
        ApplyState(focus_, GetState(focus_) & ~LVIS_FOCUSED, nullptr);
        if (!IsWindow(self)) return false;
    }
    if (!Valid(i)) return false;
    // The new state is computed again and not taken from next, because the notifications above may
    // have changed this row.
    return ApplyState(i, (GetState(i) & ~mask) | (state & mask), nullptr);
}

// Finds the first row after start that has all the wanted bits, or before it with LVNI_ABOVE; -1
// as start begins at the first row. With no bits wanted every row matches, so this is plain
// stepping.
int ListView::NextItem(int start, UINT flags) const {
    const UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED);
    if (flags & LVNI_ABOVE) {
        for (int i = start - 1; i >= 0; --i)
            if ((GetState(i) & want) == want) return i;
        return -1;
    }
    if (want == LVNI_FOCUSED) return (focus_ > start && Valid(focus_)) ? focus_ : -1;
    // The sparse map is walked instead of every row, so a long owner-data list costs no more than
    // its rows with state. upper_bound gives the first key greater than start, and the focus bit
    // is added because the map does not hold it.
    if (OwnerData() && want) {
        for (auto it = ownerStates_.upper_bound(start); it != ownerStates_.end(); ++it)
            if (((it->second | (it->first == focus_ ? LVIS_FOCUSED : 0)) & want) == want && Valid(it->first))
                return it->first;
        return -1;
    }
    for (int i = start + 1; i < Count(); ++i)
        if ((GetState(i) & want) == want) return i;
    return -1;
}

int ListView::SelectedCount() const {
    int n = 0;
    for (int i = NextItem(-1, LVNI_SELECTED); i >= 0; i = NextItem(i, LVNI_SELECTED)) ++n;
    return n;
}

// Moves the focus without touching the selection. An index out of range leaves the old focus in
// place.
void ListView::SetFocusItem(int i) {
    if (Valid(i)) SetState(i, LVIS_FOCUSED, LVIS_FOCUSED);
}

// The shared selection rule for mouse and keyboard. With toggle, row i alone is flipped; with
// range, the rows from mark_ to i are selected; additive keeps selected rows outside that span.
// Single selection ignores all three flags.
void ListView::Select(int i, bool additive, bool range, bool toggle) {
    if (!Valid(i)) return;
    if (SingleSel()) additive = range = toggle = false;
    if (toggle) {
        const HWND self = hwnd_;
        SetState(i, (GetState(i) & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        if (!IsWindow(self)) return;
        SetFocusItem(i);
        if (!IsWindow(self)) return;
        mark_ = i;
        return;
    }
    // Without a valid mark a range shrinks to the row itself. The bounds are then ordered, so a
    // mark at 5 and a click on 2 select rows 2 to 5.
    const int anchor = (range && Valid(mark_)) ? mark_ : i;
    const int lo = std::min(anchor, i), hi = std::max(anchor, i);
    // Each change is reported; a parent that destroys the list meanwhile ends the walk.
    const HWND self = hwnd_;
    if (!additive) {
        // The rows to drop are gathered before the first change, so the search is not mixed with
        // edits to the states or with the parent's reactions.
        std::vector<int> drop;
        for (int k = NextItem(-1, LVNI_SELECTED); k >= 0; k = NextItem(k, LVNI_SELECTED))
            if (k < lo || k > hi) drop.push_back(k);
        for (int k : drop) {
            SetState(k, 0, LVIS_SELECTED);
            if (!IsWindow(self)) return;
        }
    }
    for (int k = lo; k <= hi; ++k) {
        SetState(k, LVIS_SELECTED, LVIS_SELECTED);
        if (!IsWindow(self)) return;
    }
    SetFocusItem(i);
    if (!IsWindow(self)) return;
    // A range leaves mark_ alone, so later Shift selections turn on the same row: with the mark at
    // 5, Shift to 2 selects 2 to 5, and Shift to 8 then selects 5 to 8.
    if (!range) mark_ = i;
}

void ListView::ToggleCheck(int i) {
    if (!Valid(i)) return;
    // The state image index starts at bit 12, so 0x2000 >> 12 is 2, checked. Any other value turns
    // into checked, and the change passes through SetState, where the parent may refuse it.
    const UINT image = (GetState(i) & LVIS_STATEIMAGEMASK) >> 12;
    SetState(i, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

void ListView::RedrawRow(int i) const {
    // The upper bound lets one extra row through, because the row after the last whole one may be
    // partly visible.
    if (i < top_ || i > top_ + VisibleRows()) return;
    RECT r = RowRect(i);
    r.left = 0;
    r.right = Client().right;
    InvalidateRect(hwnd_, &r, TRUE);
}

// Searches from the row after start, by lParam if LVFI_PARAM is set and otherwise by column 0's
// text, ignoring case. A partial search matches the beginning of the text. Text searches may ask
// the parent for each row visited.
int ListView::FindItem(int start, const void* info) {
    const auto* fi = static_cast<const LVFINDINFO*>(info);
    if (!fi) return -1;
    const int n = Count();
    for (int step = 0; step < n; ++step) {
        int i = start + 1 + step;
        if (i >= n) {
            // With wrapping the start row itself comes last: in 5 rows with start 3 the order is
            // 4, 0, 1, 2, 3.
            if (!(fi->flags & LVFI_WRAP)) return -1;
            i -= n;
        }
        if (fi->flags & LVFI_PARAM) {
            if (!OwnerData() && items_[static_cast<size_t>(i)].lParam == fi->lParam) return i;
        } else if ((fi->flags & (LVFI_STRING | LVFI_PARTIAL)) && fi->psz) {
            const std::string t = ItemText(i, 0);
            const size_t len = std::strlen(fi->psz);
            if ((fi->flags & LVFI_PARTIAL) ? strncasecmp(t.c_str(), fi->psz, len) == 0
                                           : strcasecmp(t.c_str(), fi->psz) == 0)
                return i;
        }
    }
    return -1;
}

// The parent's function compares the lParams of two items, not their indices. Selection and checks
// travel with the items; equal items keep their order.
void ListView::SortItems(LPARAM compare, LPARAM param) {
    auto fn = reinterpret_cast<PFNLVCOMPARE>(compare);
    if (!fn || OwnerData()) return;
    // The focus is an index and would stay behind when items move, so it is found again through
    // the item's lParam. That identifies the row if the parent uses distinct values.
    const LPARAM focusParam = Valid(focus_) ? items_[static_cast<size_t>(focus_)].lParam : 0;
    const bool hadFocus = Valid(focus_);
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const Item& a, const Item& b) { return fn(a.lParam, b.lParam, param) < 0; });
    if (hadFocus)
        for (int i = 0; i < Count(); ++i)
            if (items_[static_cast<size_t>(i)].lParam == focusParam) focus_ = i;
    Redraw();
}

// --- Columns -----------------------------------------------------------------------

LRESULT ListView::InsertColumn(int at, const LVCOLUMN& c) {
    Column col;
    if (c.mask & LVCF_FMT) col.fmt = c.fmt;
    if (c.mask & LVCF_WIDTH) col.cx = std::max(0, c.cx);
    if ((c.mask & LVCF_TEXT) && c.pszText) col.text = c.pszText;
    // An index out of range is moved to the nearest end, and the clamped value is what the caller
    // gets back.
    at = std::clamp(at, 0, static_cast<int>(columns_.size()));
    col.subItem = (c.mask & LVCF_SUBITEM) ? c.iSubItem : at;
    columns_.insert(columns_.begin() + at, col);
    // Sub-item data follows its column.
    if (at > 0 || columns_.size() > 1)
        for (Item& item : items_) {
            const size_t pos = static_cast<size_t>(at);
            // columns_ already contains the new column, so size() - 1 is the old count. When two
            // columns become three at position 1, an item with one text is first padded to two,
            // and then gets an empty slot at 1.
            if (item.texts.size() < columns_.size() - 1) {
                item.texts.resize(columns_.size() - 1);
                item.textCallback.resize(columns_.size() - 1, false);
                item.images.resize(columns_.size() - 1, -1);
            }
            if (pos == 0) continue;  // column 0's data stays the item's own
            item.texts.insert(item.texts.begin() + static_cast<long>(pos), std::string());
            item.textCallback.insert(item.textCallback.begin() + static_cast<long>(pos), false);
            item.images.insert(item.images.begin() + static_cast<long>(pos), -1);
        }
    // The header item is built from columns_, so the column has to be inserted there first.
    SyncHeaderItem(at, true);
    Layout();
    Redraw();
    return at;
}

bool ListView::SetColumn(int col, const LVCOLUMN& c) {
    if (col < 0 || col >= static_cast<int>(columns_.size())) return false;
    Column& dst = columns_[static_cast<size_t>(col)];
    if (c.mask & LVCF_FMT) dst.fmt = c.fmt;
    if (c.mask & LVCF_WIDTH) dst.cx = std::max(0, c.cx);
    if ((c.mask & LVCF_TEXT) && c.pszText) dst.text = c.pszText;
    // The header keeps its own copy of the width, and OnHeaderNotify reads widths back from it, so
    // the copy must follow each change made here.
    SyncHeaderItem(col, false);
    Layout();
    Redraw();
    return true;
}

bool ListView::GetColumn(int col, LVCOLUMN& c) const {
    if (col < 0 || col >= static_cast<int>(columns_.size())) return false;
    const Column& src = columns_[static_cast<size_t>(col)];
    if (c.mask & LVCF_FMT) c.fmt = src.fmt;
    if (c.mask & LVCF_WIDTH) c.cx = src.cx;
    if (c.mask & LVCF_SUBITEM) c.iSubItem = src.subItem;
    // No separate display order is kept, so a column's order is its index.
    if (c.mask & LVCF_ORDER) c.iOrder = col;
    if ((c.mask & LVCF_TEXT) && c.pszText && c.cchTextMax > 0) {
        const size_t n = std::min(src.text.size(), static_cast<size_t>(c.cchTextMax - 1));
        std::memcpy(c.pszText, src.text.data(), n);
        c.pszText[n] = '\0';
    }
    return true;
}

// Sets a width in pixels, or measures one for the two LVSCW_AUTOSIZE values. Measuring goes
// through every row and may request each text from the parent.
bool ListView::SetColumnWidth(int col, int cx) {
    if (col < 0 || col >= static_cast<int>(columns_.size())) return false;
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        int w = 0;
        for (int i = 0; i < Count(); ++i) w = std::max(w, TextWidth(Font(), ItemText(i, col)));
        w += 2 * kTextPad;
        // Column 0 also needs room for its icon (18) and check box (17): an 80-pixel text takes 92
        // pixels in a plain column and 127 with both.
        if (col == 0) w += (small_ ? kImageSize + 2 : 0) + ((exStyle_ & LVS_EX_CHECKBOXES) ? kCheckSize + 4 : 0);
        if (cx == LVSCW_AUTOSIZE_USEHEADER) {
            // The heading has to fit as well, and the last column also takes up the free space to
            // its right: in a 400-pixel client with columns of 100, 100 and 50 it becomes at least
            // 200 wide.
            w = std::max(w, TextWidth(Font(), columns_[static_cast<size_t>(col)].text) + 2 * kTextPad + 6);
            if (col == static_cast<int>(columns_.size()) - 1)
                w = std::max(w, static_cast<int>(Client().right) - (TotalWidth() - columns_.back().cx));
        }
        cx = w;
    }
    columns_[static_cast<size_t>(col)].cx = std::max(0, cx);
    SyncHeaderItem(col, false);
    Layout();
    Redraw();
    return true;
}

// The heading's text sits 4 pixels inside each side of its item in the header.
void ListView::GrowColumnsToTexts() {
    // Applies the widths that PaintRow collected in grow_, together with what the headings need.
    // Swapping the map out empties it before SetColumnWidth runs, so later paints collect afresh.
    std::map<int, int> grow;
    grow.swap(grow_);
    for (size_t col = 0; col < columns_.size(); ++col) {
        const int title = columns_[col].text.empty() ? 0 : TextWidth(Font(), columns_[col].text) + 2 * 4 + 2;
        // Columns are widened here and never narrowed, and one of width 0 is taken as hidden and
        // stays so.
        if (columns_[col].cx > 0 && title > columns_[col].cx) grow[static_cast<int>(col)] = std::max(grow[static_cast<int>(col)], title);
    }
    for (const auto& [col, width] : grow)
        if (columns_[static_cast<size_t>(col)].cx > 0 && width > columns_[static_cast<size_t>(col)].cx) SetColumnWidth(col, width);
}

// Copies one column's text, width and alignment to the header control; without a header window
// there is nothing to do. Formats that are neither right nor centred count as left.
void ListView::SyncHeaderItem(int col, bool insert) {
    if (!header_) return;
    const Column& c = columns_[static_cast<size_t>(col)];
    HDITEM hi{};
    hi.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    hi.cxy = c.cx;
    hi.pszText = const_cast<char*>(c.text.c_str());
    hi.cchTextMax = static_cast<int>(c.text.size());
    hi.fmt = HDF_STRING | ((c.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? HDF_RIGHT
                           : (c.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? HDF_CENTER
                                                                           : HDF_LEFT);
    // The text pointer refers to the column's own string, which is enough because SendMessage
    // returns after the header has handled it.
    SendMessage(header_, insert ? HDM_INSERTITEM : HDM_SETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hi));
}

// --- Notifications -------------------------------------------------------------------

LRESULT ListView::NotifyList(UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed, POINT pt) {
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    nm.ptAction = pt;
    // Rows without stored data, such as owner-data rows or item -1, report an lParam of 0. The
    // parent's answer is returned, since some callers treat it as a veto or as a request for
    // quiet.
    if (!OwnerData() && Valid(item)) nm.lParam = items_[static_cast<size_t>(item)].lParam;
    return Notify(nm.hdr, code);
}

// Used for clicks and activation. The modifier keys are read at the moment of sending, and item
// may be -1 for a click on empty space.
void ListView::NotifyActivate(UINT code, int item, int sub, POINT pt) {
    NMITEMACTIVATE nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.ptAction = pt;
    if (!OwnerData() && Valid(item)) nm.lParam = items_[static_cast<size_t>(item)].lParam;
    if (Services().IsKeyDown(vk::kShift)) nm.uKeyFlags |= 0x0004;    // LVKF_SHIFT
    if (Services().IsKeyDown(vk::kControl)) nm.uKeyFlags |= 0x0002;  // LVKF_CONTROL
    if (Services().IsKeyDown(vk::kMenu)) nm.uKeyFlags |= 0x0001;     // LVKF_ALT
    Notify(nm.hdr, code);
}

// Asks the parent how to draw one stage. text and back go in as the defaults and come out with the
// parent's choice, and the returned CDRF flags decide whether the caller draws and which further
// stages are announced.
LRESULT ListView::CustomDraw(DWORD stage, HDC dc, const RECT& rc, int item, int sub, UINT itemState, LPARAM lp,
                             COLORREF& text, COLORREF& back) {
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = rc;
    cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(std::max(0, item));
    cd.nmcd.uItemState = itemState;
    cd.nmcd.lItemlParam = lp;
    cd.clrText = text;
    cd.clrTextBk = back;
    cd.iSubItem = sub;
    const LRESULT r = Notify(cd.nmcd.hdr, NM_CUSTOMDRAW);
    text = cd.clrText;
    back = cd.clrTextBk;
    return r;
}

LRESULT ListView::OnHeaderNotify(NMHDR* hdr) {
    // The parent sees the header's own notifications too.
    HWND target = NotifyTarget();
    // The parent is asked first, and its answer goes back to the header in every case, so it can
    // influence what the header does next.
    const LRESULT r = target ? SendMessage(target, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr)) : 0;
    const auto* nh = reinterpret_cast<const NMHEADER*>(hdr);
    switch (hdr->code) {
        case HDN_ITEMCHANGED:
        case HDN_TRACK:
        case HDN_ENDTRACK: {
            // After a change by the user the header holds the valid widths, so they are all copied
            // into columns_ before the layout.
            for (size_t col = 0; col < columns_.size(); ++col) {
                HDITEM hi{};
                hi.mask = HDI_WIDTH;
                if (SendMessage(header_, HDM_GETITEM, col, reinterpret_cast<LPARAM>(&hi))) columns_[col].cx = hi.cxy;
            }
            // While a divider is being dragged, the width carried by the notification takes
            // precedence over the one just read from the header.
            if (hdr->code == HDN_TRACK && nh->pitem && (nh->pitem->mask & HDI_WIDTH) && nh->iItem >= 0 &&
                nh->iItem < static_cast<int>(columns_.size()))
                columns_[static_cast<size_t>(nh->iItem)].cx = nh->pitem->cxy;
            Layout();
            Redraw();
            return r;
        }
        case HDN_ITEMCLICK:
            // Sent with item -1 and the column's index as the sub-item.
            if (!(Style() & LVS_NOSORTHEADER)) NotifyList(LVN_COLUMNCLICK, -1, nh->iItem, 0, 0, 0, POINT{0, 0});
            return r;
        case HDN_DIVIDERDBLCLICK:
            // A nonzero answer from the parent suppresses the automatic fit.
            if (!r) SetColumnWidth(nh->iItem, LVSCW_AUTOSIZE);
            return r;
        default:
            return r;
    }
}

// --- Keys and mouse --------------------------------------------------------------------

void ListView::OnKeyDown(UINT key) {
    NMLVKEYDOWN kd{};
    kd.wVKey = static_cast<WORD>(key);
    // The parent may close its window on a key; nothing of this object is used then.
    const HWND self = hwnd_;
    Notify(kd.hdr, LVN_KEYDOWN);
    if (!IsWindow(self) || Count() == 0) return;
    const bool shift = Services().IsKeyDown(vk::kShift);
    const bool ctrl = Services().IsKeyDown(vk::kControl);
    // A page is one row less than the window shows, so one row of context stays visible: 10
    // visible rows move by 9.
    const int page = std::max(1, VisibleRows() - 1);
    // -1 stands for no focus, so Down arrives at row 0; the other relative keys name row 0
    // explicitly.
    const int from = Valid(focus_) ? focus_ : -1;
    int to = -2;
    switch (key) {
        case vk::kUp: to = from < 0 ? 0 : from - 1; break;
        case vk::kDown: to = from + 1; break;
        case vk::kPrior: to = from < 0 ? 0 : from - page; break;
        case vk::kNext: to = from < 0 ? 0 : from + page; break;
        case vk::kHome: to = 0; break;
        case vk::kEnd: to = Count() - 1; break;
        case vk::kSpace:
            if (!Valid(focus_)) return;
            // Space acts on the focused row: it toggles the check box if there are any, with Ctrl
            // it flips the selection, and otherwise it selects the row.
            if (exStyle_ & LVS_EX_CHECKBOXES) ToggleCheck(focus_);
            else if (ctrl) Select(focus_, true, false, true);
            else if (!(GetState(focus_) & LVIS_SELECTED)) Select(focus_, false, false, false);
            return;
        case 'A':
            if (ctrl && !SingleSel()) SetState(-1, LVIS_SELECTED, LVIS_SELECTED);
            return;
        default: return;
    }
    // Brings overshooting moves back to the ends, so Up on row 0 stays there and a page past the
    // end reaches the last row.
    to = std::clamp(to, 0, Count() - 1);
    // Ctrl with an arrow moves the focus alone, so the user can walk to another row and press
    // Ctrl+Space there. With Shift the selection stretches from mark_.
    if (ctrl && !shift) SetFocusItem(to);
    else Select(to, false, shift, false);
    EnsureVisible(to);
}

void ListView::OnButtonDown(POINT p, bool right, bool dbl) {
    const HWND self = hwnd_;
    // Taking the focus sends messages that can run the parent's code, so the window is checked
    // before going on.
    if (!HasFocus()) SetFocus(self);
    if (!IsWindow(self)) return;
    UINT flags = 0;
    int sub = -1;
    const int item = HitTest(p, &flags, &sub);
    const bool ctrl = Services().IsKeyDown(vk::kControl);
    const bool shift = Services().IsKeyDown(vk::kShift);
    if (right) {
        // A right click on a selected row keeps the whole selection, so that a context menu can
        // apply to it. On an unselected row it selects that row, and on empty space it clears the
        // selection unless Ctrl is held.
        if (item >= 0 && !(GetState(item) & LVIS_SELECTED)) Select(item, false, false, false);
        else if (item < 0 && !ctrl) SetState(-1, 0, LVIS_SELECTED);
        NotifyActivate(dbl ? NM_RDBLCLK : NM_RCLICK, item, sub, p);
        return;
    }
    // A click on the check box leaves the selection alone and returns before a press is recorded,
    // so it cannot begin a drag.
    if (item >= 0 && (flags & LVHT_ONITEMSTATEICON) && (exStyle_ & LVS_EX_CHECKBOXES)) {
        ToggleCheck(item);
        if (!IsWindow(self)) return;
        SetFocusItem(item);
        if (!IsWindow(self)) return;
        NotifyActivate(dbl ? NM_DBLCLK : NM_CLICK, item, sub, p);
        return;
    }
    if (dbl) {
        // The plain double click comes first; the activation follows for a real row, and only if
        // the parent did not destroy the window in between.
        NotifyActivate(NM_DBLCLK, item, sub, p);
        if (item >= 0 && IsWindow(self)) NotifyActivate(LVN_ITEMACTIVATE, item, sub, p);
        return;
    }
    if (item >= 0) {
        // A click on a row already selected keeps the others until the button
        // comes up, so that a drag can carry the whole selection.
        if (!(GetState(item) & LVIS_SELECTED) || ctrl || shift) Select(item, ctrl && !shift, shift, ctrl && !shift);
        else SetFocusItem(item);
    } else if (!ctrl && !shift) {
        SetState(-1, 0, LVIS_SELECTED);
    }
    if (!IsWindow(self)) return;
    // Records the press for OnMouseMove and OnButtonUp, which decide between drag and click. The
    // capture makes the release arrive even outside the window.
    pressed_ = true;
    pressItem_ = item;
    pressPt_ = p;
    SetCapture(hwnd_);
}

void ListView::OnMouseMove(POINT p) {
    if (!pressed_ || pressItem_ < 0) return;
    if (std::abs(p.x - pressPt_.x) <= kDragDistance && std::abs(p.y - pressPt_.y) <= kDragDistance) return;
    // Clearing the flag ends the press, so the later button-up sends no click. The drag is
    // reported from the point of the press and not from where the threshold was crossed.
    pressed_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
    NotifyList(LVN_BEGINDRAG, pressItem_, 0, 0, 0, 0, pressPt_);
}

void ListView::OnButtonUp(POINT p) {
    if (!pressed_) return;
    pressed_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
    const bool mods = Services().IsKeyDown(vk::kControl) || Services().IsKeyDown(vk::kShift);
    const HWND self = hwnd_;
    // Completes the click that OnButtonDown put off: with no drag and no modifier, a press on one
    // of several selected rows now reduces the selection to that row.
    if (Valid(pressItem_) && !mods && SelectedCount() > 1) Select(pressItem_, false, false, false);
    if (!IsWindow(self)) return;
    int sub = -1;
    // The row reported is the one pressed, while the sub-item comes from where the button was
    // released.
    HitTest(p, nullptr, &sub);
    NotifyActivate(NM_CLICK, pressItem_, sub, p);
}

// Renders one row through PaintRow and returns it as a new image list, which is handed over to the
// caller. origin receives the cell's upper-left corner in client coordinates, from which the
// caller can work out the hot spot.
HIMAGELIST ListView::CreateDragImage(int i, POINT* origin) {
    if (!Valid(i)) return nullptr;
    RECT cell = CellRect(i, 0);
    if (exStyle_ & LVS_EX_FULLROWSELECT) cell.right = cell.left + TotalWidth();
    const int w = std::max(1, static_cast<int>(cell.right - cell.left));
    const int h = std::max(1, static_cast<int>(cell.bottom - cell.top));
    if (origin) *origin = POINT{cell.left, cell.top};
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(mem, w, h);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    // PaintRow works in client coordinates; moving the origin by the cell's position makes the row
    // land at 0,0 in the bitmap.
    SetViewportOrgEx(mem, -cell.left, -cell.top, nullptr);
    PaintRow(mem, i, RECT{cell.left, cell.top, cell.right, cell.bottom});
    SetViewportOrgEx(mem, 0, 0, nullptr);
    // The bitmap is taken out of the DC before the DC is deleted and before the image list uses
    // it.
    SelectObject(mem, oldBmp);
    DeleteDC(mem);
    HIMAGELIST list = NewDragImageList(w, h);
    if (list) CImageList::FromHandle(list)->Add(CBitmap::FromHandle(bmp), CLR_NONE);
    DeleteObject(bmp);
    return list;
}

// --- Painting ---------------------------------------------------------------------------

void ListView::PaintRow(HDC dc, int i, const RECT& client) {
    // Draws one row in a fixed order: the parent's item stage, the selection background, the
    // cells, the focus rectangle, and the post-paint stage. It relies on customDraw_, which Paint
    // sets from the parent's first answer.
    UINT state = GetState(i);
    const LPARAM lp = OwnerData() ? 0 : items_[static_cast<size_t>(i)].lParam;
    const RECT row = RowRect(i);
    const bool focused = HasFocus();
    // An unfocused list shows its selection only with LVS_SHOWSELALWAYS, and then in button
    // colours instead of highlight colours.
    const bool showSel = (state & LVIS_SELECTED) && (focused || (Style() & LVS_SHOWSELALWAYS));
    COLORREF text = Resolve(text_, COLOR_WINDOWTEXT);
    COLORREF back = Resolve(textBk_ == CLR_DEFAULT ? bk_ : textBk_, COLOR_WINDOW);
    UINT cdState = 0;
    if (state & LVIS_SELECTED) cdState |= CDIS_SELECTED;
    if (i == focus_ && focused) cdState |= CDIS_FOCUS;
    LRESULT itemCd = CDRF_DODEFAULT;
    if (customDraw_ & CDRF_NOTIFYITEMDRAW) itemCd = CustomDraw(CDDS_ITEMPREPAINT, dc, row, i, 0, cdState, lp, text, back);
    if (itemCd & CDRF_SKIPDEFAULT) return;
    // The parent's colours for the row are kept apart, so a colour chosen for one sub-item does
    // not carry over to the next cell.
    const COLORREF rowText = text, rowBack = back;
    const COLORREF selText = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const COLORREF selBack = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    const bool fullRow = (exStyle_ & LVS_EX_FULLROWSELECT) != 0;
    if (fullRow && showSel) {
        RECT r{row.left, row.top, std::max(row.left + TotalWidth(), static_cast<int>(client.right)), row.bottom};
        r.right = row.left + TotalWidth();
        FillSolid(dc, r, selBack);
    }
    // Column 0 carries the state image and icon; owner data gives both with its text.
    std::string t0;
    int image0 = -1;
    // One request fetches both text and image for column 0, which saves a second round trip to the
    // parent per row.
    if (OwnerData()) {
        NMLVDISPINFO di{};
        char buf[kMaxText] = {};
        di.item.mask = LVIF_TEXT | (small_ ? LVIF_IMAGE : 0);
        di.item.iItem = i;
        di.item.pszText = buf;
        di.item.cchTextMax = kMaxText;
        di.item.iImage = -1;
        Notify(di.hdr, LVN_GETDISPINFO);
        t0 = di.item.pszText ? di.item.pszText : "";
        image0 = di.item.iImage;
    }
    for (size_t col = 0; col < std::max<size_t>(1, columns_.size()); ++col) {
        if (columns_.empty()) break;
        RECT cell = CellRect(i, static_cast<int>(col));
        // Cells scrolled out of view are skipped before any custom-draw call or text request is
        // made for them.
        if (cell.right <= client.left || cell.left >= client.right) continue;
        COLORREF ct = rowText, cb = rowBack;
        if (itemCd & CDRF_NOTIFYSUBITEMDRAW) {
            ct = rowText;
            cb = rowBack;
            const LRESULT subCd =
                CustomDraw(CDDS_ITEMPREPAINT | CDDS_SUBITEM, dc, cell, i, static_cast<int>(col), cdState, lp, ct, cb);
            if (subCd & CDRF_SKIPDEFAULT) continue;
        }
        const bool selCell = showSel && (fullRow || col == 0);
        // With a full-row selection the background is already painted, and filling the cell would
        // cover it.
        if (!(fullRow && showSel)) FillSolid(dc, cell, Resolve(cb, COLOR_WINDOW));
        RECT content = cell;
        if (col == 0) {
            if (exStyle_ & LVS_EX_CHECKBOXES) {
                DrawCheckBox(dc, CheckRect(i), ((state & LVIS_STATEIMAGEMASK) >> 12) == 2);
                content.left += kCheckSize + 4;
            }
            if (small_) {
                const int img = OwnerData() ? image0 : ItemImage(i, 0);
                if (img >= 0)
                    CImageList::FromHandle(small_)->Draw(
                        CDC::FromHandle(dc), img, POINT{content.left + 1, content.top + (content.bottom - content.top - kImageSize) / 2},
                        ILD_TRANSPARENT);
                // The indent applies even when the item has no image, so that column 0's texts
                // line up. Later columns shift their text only for an image that is drawn.
                content.left += kImageSize + 2;
            }
        }
        if (col > 0 && small_ && (exStyle_ & LVS_EX_SUBITEMIMAGES)) {
            const int img = ItemImage(i, static_cast<int>(col));
            if (img >= 0) {
                CImageList::FromHandle(small_)->Draw(
                    CDC::FromHandle(dc), img, POINT{content.left + 2, content.top + (content.bottom - content.top - kImageSize) / 2},
                    ILD_TRANSPARENT);
                content.left += kImageSize + 3;
            }
        }
        const std::string t = (col == 0 && OwnerData()) ? t0 : ItemText(i, static_cast<int>(col));
        if (selCell && !fullRow) {
            RECT label = content;
            // Without full-row select the highlight is as wide as the text plus its margins, and
            // ends at the cell's edge at the latest.
            label.right = std::min(cell.right, content.left + TextWidth(Font(), t) + 2 * kTextPad);
            FillSolid(dc, label, selBack);
        }
        RECT tr = content;
        tr.left += kTextPad;
        tr.right -= kTextPad;
        const int justify = columns_[col].fmt & LVCFMT_JUSTIFYMASK;
        const UINT align = justify == LVCFMT_RIGHT ? DT_RIGHT : justify == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        // A cell no wider than its two margins has no room for text; nothing is drawn or noted for
        // it.
        if (tr.right > tr.left) {
            DrawTextIn(dc, Font(), t, tr, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS,
                       selCell ? selText : Resolve(ct, COLOR_WINDOWTEXT));
            const int textWidth = t.empty() ? 0 : TextWidth(Font(), t);
            // The key joins row and column: row 3, column 2 gives 3 * 1024 + 2 = 3074. Captions
            // use negative keys, so the two kinds cannot meet. The last field tells whether the
            // text was cut.
            drawn_.push_back({static_cast<long long>(i) * 1024 + static_cast<long long>(col), t,
                              textWidth > tr.right - tr.left});
            // Notes the width at which this text would fit: a 100-pixel column with 88 pixels for
            // text and a text of 110 needs 122. The widths are applied after the rows are painted,
            // so the layout does not shift between rows.
            if (fitToTexts_ && textWidth > tr.right - tr.left) {
                int& need = grow_[static_cast<int>(col)];
                need = std::max(need, columns_[col].cx + textWidth - static_cast<int>(tr.right - tr.left));
            }
        }
    }
    if (i == focus_ && focused) {
        RECT fr = row;
        fr.right = row.left + (fullRow ? TotalWidth() : (columns_.empty() ? 0 : columns_[0].cx));
        DrawFocusRect(dc, &fr);
    }
    if (itemCd & CDRF_NOTIFYPOSTPAINT) CustomDraw(CDDS_ITEMPOSTPAINT, dc, row, i, 0, cdState, lp, text, back);
}

void ListView::Paint(HDC dc) {
    drawn_.clear();
    const RECT client = Client();
    RECT box{};
    // An empty or unavailable clip box is treated as the whole client area, so a paint never ends
    // up with no rows because of it.
    if (GetClipBox(dc, &box) == 0 || box.right <= box.left) box = client;
    FillSolid(dc, client, Resolve(bk_, COLOR_WINDOW));
    const int hh = HeaderHeight();
    if (!header_ && hh > 0) {
        // No header control: the column captions are drawn in its place.
        for (size_t col = 0; col < columns_.size(); ++col) {
            RECT r{ColumnLeft(static_cast<int>(col)), 0, ColumnLeft(static_cast<int>(col)) + columns_[col].cx, hh};
            DrawButtonFace(dc, r, false);
            Inflate(r, -kTextPad, 0);
            DrawTextIn(dc, Font(), columns_[col].text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS,
                       GetSysColor(COLOR_BTNTEXT));
            drawn_.push_back({-1 - static_cast<long long>(col), columns_[col].text,
                              TextWidth(Font(), columns_[col].text) > r.right - r.left});
        }
    }
    COLORREF text = Resolve(text_, COLOR_WINDOWTEXT), back = Resolve(bk_, COLOR_WINDOW);
    // The answer is kept in a member because PaintRow needs it to know whether to announce each
    // item.
    customDraw_ = CustomDraw(CDDS_PREPAINT, dc, client, 0, 0, 0, 0, text, back);
    if (customDraw_ & CDRF_SKIPDEFAULT) return;
    const int rh = RowHeight();
    // Limits the work to rows that touch the clip box. With a header of 20, rows of 17, top_ 5 and
    // a box from 37 to 71, first is 5 + 17 / 17 = 6 and last is 5 + 50 / 17 = 7; the extra -1 is
    // there because the box's bottom is exclusive.
    const int first = top_ + std::max(0, static_cast<int>(box.top) - hh) / rh;
    const int last = std::min(Count() - 1, top_ + std::max(0, static_cast<int>(box.bottom) - hh - 1) / rh);
    // The parent is told which rows are about to be requested, so that it can load them together.
    // Repaints inside the range last announced send no new hint.
    if (OwnerData() && first <= last && (first < cacheFrom_ || last > cacheTo_)) {
        NMLVCACHEHINT hint{};
        hint.iFrom = first;
        hint.iTo = last;
        Notify(hint.hdr, LVN_ODCACHEHINT);
        cacheFrom_ = first;
        cacheTo_ = last;
    }
    // Keeps rows and grid lines from being drawn over the header band.
    IntersectClipRect(dc, 0, hh, client.right, client.bottom);
    // The window is checked for each row, since the callbacks inside PaintRow run the parent's
    // code.
    for (int i = first; i <= last && IsWindow(hwnd_); ++i) PaintRow(dc, i, client);
    // A paint of the whole client drew every visible text: the rest are gone.
    const bool whole = box.left <= client.left && box.top <= client.top && box.right >= client.right &&
                       box.bottom >= client.bottom;
    if (IsWindow(hwnd_)) NoteDrawnTexts(hwnd_, drawn_, whole);
    if (fitToTexts_ && IsWindow(hwnd_)) GrowColumnsToTexts();
    if (exStyle_ & LVS_EX_GRIDLINES) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
        HGDIOBJ old = SelectObject(dc, pen);
        // Each line lies on the last pixel row of its item, at 36 for a header of 20 and rows of
        // 17, and the lines continue below the last item.
        for (int y = hh + rh - 1; y < client.bottom; y += rh) {
            MoveToEx(dc, 0, y, nullptr);
            LineTo(dc, std::min(static_cast<int>(client.right), ColumnLeft(static_cast<int>(columns_.size()))), y);
        }
        for (size_t col = 1; col <= columns_.size(); ++col) {
            const int x = ColumnLeft(static_cast<int>(col)) - 1;
            MoveToEx(dc, x, hh, nullptr);
            LineTo(dc, x, client.bottom);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (customDraw_ & CDRF_NOTIFYPOSTPAINT) CustomDraw(CDDS_POSTPAINT, dc, client, 0, 0, 0, 0, text, back);
}

// --- Messages ------------------------------------------------------------------------------

LRESULT ListView::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Routes window messages and the LVM interface to the methods above. An index from wParam is
    // cast to int, which lets -1 pass through as "all rows" or "before the first". Anything not
    // listed goes to the base class.
    switch (msg) {
        case WM_CREATE:
            if ((Style() & LVS_TYPEMASK) == LVS_REPORT && !(Style() & LVS_NOCOLUMNHEADER)) {
                // The heading looks like a button only if clicking it is allowed. The window is
                // created with no size, because Layout positions it right afterwards.
                const DWORD hs = WS_CHILD | WS_VISIBLE | HDS_HORZ | ((Style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
                header_ = CreateWindowEx(0, WC_HEADER, "", hs, 0, 0, 0, 0, hwnd_, nullptr, nullptr, nullptr);
                if (header_) SendMessage(header_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), 0);
            }
            Layout();
            return 0;
        case WM_DESTROY:
            DeleteAll();
            return 0;
        case WM_SIZE:
            Layout();
            Redraw();
            return 0;
        case WM_SETFONT: {
            // The base class handles the font first, because row and header heights in Layout are
            // measured from Font().
            const LRESULT r = Control::Handle(msg, wParam, lParam);
            if (header_) SendMessage(header_, WM_SETFONT, wParam, lParam);
            Layout();
            return r;
        }
        case WM_GETDLGCODE:
            // Asks a dialog to leave arrow keys and characters to the list instead of using them
            // for navigation.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            // Selection colours and the focus rectangle depend on the focus, so everything is
            // redrawn.
            Redraw();
            NMHDR hdr{};
            Notify(hdr, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
            return 0;
        }
        case WM_KEYDOWN:
            OnKeyDown(static_cast<UINT>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            OnButtonDown(PointOf(lParam), msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK,
                         msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(PointOf(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(PointOf(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            // Losing the capture cancels the press, so a later release is not taken for a click.
            pressed_ = false;
            return 0;
        case WM_MOUSEWHEEL: {
            const int delta = static_cast<SHORT>(HIWORD(wParam));
            // One notch is 120 and moves three rows, with positive values going up: -240 gives
            // top_ + 6. The cast to SHORT beforehand keeps the sign.
            ScrollTo(top_ - (delta / 120) * 3, xOffset_);
            return 0;
        }
        case WM_VSCROLL:
        case WM_HSCROLL: {
            const bool vert = msg == WM_VSCROLL;
            const int pos = vert ? top_ : xOffset_;
            const int line = vert ? 1 : 8;
            // A page leaves one row, or 8 pixels horizontally, of the old view visible.
            const int page = vert ? std::max(1, VisibleRows() - 1) : std::max(8, static_cast<int>(Client().right) - 8);
            int to = pos;
            switch (LOWORD(wParam)) {
                case SB_LINEUP: to = pos - line; break;
                case SB_LINEDOWN: to = pos + line; break;
                case SB_PAGEUP: to = pos - page; break;
                case SB_PAGEDOWN: to = pos + page; break;
                case SB_TOP: to = 0; break;
                // These values lie beyond the last valid position; ScrollTo brings them back.
                case SB_BOTTOM: to = vert ? Count() : TotalWidth(); break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: {
                    // The 16-bit position of the message is too small for long lists.
                    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
                    // The message's own position serves as the fallback if the scroll bar cannot
                    // be queried.
                    to = GetScrollInfo(hwnd_, vert ? SB_VERT : SB_HORZ, &si) ? si.nTrackPos : HIWORD(wParam);
                    break;
                }
                default: return 0;
            }
            if (vert) ScrollTo(to, xOffset_);
            else ScrollTo(top_, to);
            return 0;
        }
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            if (hdr && header_ && hdr->hwndFrom == header_) return OnHeaderNotify(hdr);
            return 0;
        }

        case LVM_GETBKCOLOR: return static_cast<LRESULT>(bk_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : bk_);
        case LVM_SETBKCOLOR: bk_ = static_cast<COLORREF>(lParam); Redraw(); return TRUE;
        case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(Resolve(text_, COLOR_WINDOWTEXT));
        case LVM_SETTEXTCOLOR: text_ = static_cast<COLORREF>(lParam); Redraw(); return TRUE;
        case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(textBk_);
        case LVM_SETTEXTBKCOLOR: textBk_ = static_cast<COLORREF>(lParam); Redraw(); return TRUE;
        case LVM_GETIMAGELIST:
            // There are two slots: LVSIL_STATE has its own, and every other kind shares small_.
            return reinterpret_cast<LRESULT>(static_cast<int>(wParam) == LVSIL_STATE ? state_ : small_);
        case LVM_SETIMAGELIST: {
            HIMAGELIST& slot = static_cast<int>(wParam) == LVSIL_STATE ? state_ : small_;
            HIMAGELIST old = slot;
            slot = reinterpret_cast<HIMAGELIST>(lParam);
            // The first image list can make rows taller, which changes the number of visible rows.
            // The previous list is returned and not destroyed here.
            Layout();
            Redraw();
            return reinterpret_cast<LRESULT>(old);
        }
        case LVM_GETITEMCOUNT: return Count();
        case LVM_SETITEMCOUNT:
            if (OwnerData()) {
                ownerCount_ = std::max(0, static_cast<int>(wParam));
                // States of rows past the new end are dropped, so they do not reappear if the
                // count grows again.
                ownerStates_.erase(ownerStates_.lower_bound(ownerCount_), ownerStates_.end());
                if (focus_ >= ownerCount_) focus_ = -1;
                if (mark_ >= ownerCount_) mark_ = -1;
                cacheFrom_ = cacheTo_ = -1;
                UpdateScrollBars();
                if (!(lParam & LVSICF_NOINVALIDATEALL)) Redraw();
            } else {
                // With stored items the count merely reserves memory; no rows are created.
                items_.reserve(static_cast<size_t>(wParam));
            }
            return TRUE;
        case LVM_GETITEM: return lParam && GetItem(*reinterpret_cast<LVITEM*>(lParam)) ? TRUE : FALSE;
        case LVM_SETITEM: return lParam && SetItem(*reinterpret_cast<const LVITEM*>(lParam)) ? TRUE : FALSE;
        case LVM_INSERTITEM: return lParam ? InsertItem(*reinterpret_cast<const LVITEM*>(lParam)) : -1;
        case LVM_DELETEITEM: return DeleteItem(static_cast<int>(wParam)) ? TRUE : FALSE;
        case LVM_DELETEALLITEMS: DeleteAll(); return TRUE;
        case LVM_GETNEXTITEM: return NextItem(static_cast<int>(wParam), static_cast<UINT>(lParam));
        case LVM_GETSELECTEDCOUNT: return SelectedCount();
        case LVM_SETITEMSTATE: {
            const auto* it = reinterpret_cast<const LVITEM*>(lParam);
            return it && SetState(static_cast<int>(wParam), it->state, it->stateMask) ? TRUE : FALSE;
        }
        case LVM_GETITEMSTATE: return static_cast<LRESULT>(GetState(static_cast<int>(wParam)) & static_cast<UINT>(lParam));
        case LVM_GETITEMTEXT: {
            auto* it = reinterpret_cast<LVITEM*>(lParam);
            if (!it || !it->pszText || it->cchTextMax <= 0) return 0;
            const std::string t = ItemText(static_cast<int>(wParam), it->iSubItem);
            const size_t n = std::min(t.size(), static_cast<size_t>(it->cchTextMax - 1));
            std::memcpy(it->pszText, t.data(), n);
            it->pszText[n] = '\0';
            return static_cast<LRESULT>(n);
        }
        case LVM_SETITEMTEXT: {
            const auto* src = reinterpret_cast<const LVITEM*>(lParam);
            if (!src) return FALSE;
            // The message carries the row in wParam, so a complete item is put together for
            // SetItem, which does the checking.
            LVITEM it{};
            it.mask = LVIF_TEXT;
            it.iItem = static_cast<int>(wParam);
            it.iSubItem = src->iSubItem;
            it.pszText = src->pszText;
            return SetItem(it) ? TRUE : FALSE;
        }
        case LVM_GETITEMRECT:
        case LVM_GETSUBITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            const int i = static_cast<int>(wParam);
            if (!r || !Valid(i)) return FALSE;
            // On entry the rectangle carries the request: the part wanted in left and, for
            // sub-items, the column in top. Both must be read before the result overwrites them.
            const int code = r->left;
            const int sub = msg == LVM_GETSUBITEMRECT ? r->top : 0;
            if (sub < 0 || sub >= std::max(1, static_cast<int>(columns_.size()))) return FALSE;
            RECT out = (msg == LVM_GETITEMRECT && code == LVIR_BOUNDS) ? RowRect(i) : CellRect(i, sub);
            // RowRect may reach to the client's edge, but the reported bounds end with the last
            // column.
            if (msg == LVM_GETITEMRECT && code == LVIR_BOUNDS) out.right = out.left + TotalWidth();
            if (sub == 0 && code == LVIR_ICON) {
                out.left += (exStyle_ & LVS_EX_CHECKBOXES) ? kCheckSize + 4 : 0;
                out.right = out.left + (small_ ? kImageSize + 2 : 0);
            } else if (sub == 0 && code == LVIR_LABEL) {
                // The label begins after the check box and icon: 17 + 18 = 35 pixels into the cell
                // when both are present.
                out.left += ((exStyle_ & LVS_EX_CHECKBOXES) ? kCheckSize + 4 : 0) + (small_ ? kImageSize + 2 : 0);
            }
            *r = out;
            return TRUE;
        }
        case LVM_HITTEST:
        case LVM_SUBITEMHITTEST: {
            auto* ht = reinterpret_cast<LVHITTESTINFO*>(lParam);
            if (!ht) return -1;
            int sub = -1;
            ht->iItem = HitTest(ht->pt, &ht->flags, &sub);
            if (msg == LVM_SUBITEMHITTEST) {
                // HitTest gives no row for a later column unless full-row select is on; here the
                // row is worked out from the vertical position, so sub-item hits work in either
                // mode.
                if (ht->iItem < 0 && sub >= 0) {
                    UINT f = 0;
                    const int row = top_ + (ht->pt.y - HeaderHeight()) / RowHeight();
                    if (ht->pt.y >= HeaderHeight() && row < Count()) {
                        ht->iItem = row;
                        f = LVHT_ONITEMLABEL;
                    }
                    if (f) ht->flags = f;
                }
                ht->iSubItem = ht->iItem >= 0 ? std::max(0, sub) : -1;
            }
            return ht->iItem;
        }
        case LVM_ENSUREVISIBLE: EnsureVisible(static_cast<int>(wParam)); return Valid(static_cast<int>(wParam));
        case LVM_SCROLL:
            // The vertical distance arrives in pixels and is turned into whole rows: 40 pixels
            // with 17-pixel rows scroll by 2. The horizontal distance stays in pixels.
            ScrollTo(top_ + static_cast<int>(lParam) / RowHeight(), xOffset_ + static_cast<int>(wParam));
            return TRUE;
        case LVM_REDRAWITEMS:
            // The requested span is cut to the rows on screen, so a huge range costs no long loop.
            for (int i = std::max(static_cast<int>(wParam), top_);
                 i <= std::min(static_cast<int>(lParam), top_ + VisibleRows()); ++i)
                RedrawRow(i);
            return TRUE;
        case LVM_UPDATE: RedrawRow(static_cast<int>(wParam)); return TRUE;
        case LVM_GETTOPINDEX: return top_;
        case LVM_GETCOUNTPERPAGE: return VisibleRows();
        case LVM_GETCOLUMN: return lParam && GetColumn(static_cast<int>(wParam), *reinterpret_cast<LVCOLUMN*>(lParam));
        case LVM_SETCOLUMN:
            return lParam && SetColumn(static_cast<int>(wParam), *reinterpret_cast<const LVCOLUMN*>(lParam));
        case LVM_INSERTCOLUMN:
            return lParam ? InsertColumn(static_cast<int>(wParam), *reinterpret_cast<const LVCOLUMN*>(lParam)) : -1;
        case LVM_DELETECOLUMN: {
            const int col = static_cast<int>(wParam);
            if (col < 0 || col >= static_cast<int>(columns_.size())) return FALSE;
            columns_.erase(columns_.begin() + col);
            // Column 0's texts belong to the item itself and stay when that column goes, just as
            // InsertColumn leaves them in place. Items with too few slots have nothing to remove.
            if (col > 0)
                for (Item& item : items_)
                    if (static_cast<size_t>(col) < item.texts.size()) {
                        item.texts.erase(item.texts.begin() + col);
                        item.textCallback.erase(item.textCallback.begin() + col);
                        item.images.erase(item.images.begin() + col);
                    }
            if (header_) SendMessage(header_, HDM_DELETEITEM, wParam, 0);
            Layout();
            Redraw();
            return TRUE;
        }
        case LVM_GETCOLUMNWIDTH: {
            const int col = static_cast<int>(wParam);
            return col >= 0 && col < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(col)].cx : 0;
        }
        // The width is read as a signed 16-bit value so that the negative LVSCW_AUTOSIZE constants
        // survive.
        case LVM_SETCOLUMNWIDTH: return SetColumnWidth(static_cast<int>(wParam), static_cast<SHORT>(LOWORD(lParam)));
        case LVM_GETHEADER: return reinterpret_cast<LRESULT>(header_);
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            const DWORD old = exStyle_;
            // A mask of 0 means all bits, so the style is replaced as a whole; otherwise bits
            // outside the mask keep their value.
            const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
            exStyle_ = (exStyle_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
            // Switching check boxes on gives stored items without a state image the unchecked one.
            // Owner-data rows need no such pass, since GetState supplies it.
            if ((exStyle_ & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
                for (Item& item : items_)
                    if (!(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
            Layout();
            Redraw();
            return static_cast<LRESULT>(old);
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(exStyle_);
        case LVM_SETFITTOTEXTS: {
            const bool old = fitToTexts_;
            fitToTexts_ = wParam != 0;
            if (fitToTexts_) {
                // Headings can be fitted at once; the redraw then measures the visible cells,
                // whose needs are applied at the end of that paint.
                GrowColumnsToTexts();
                Redraw();
            }
            return old ? TRUE : FALSE;
        }
        case LVM_GETSELECTIONMARK: return mark_;
        case LVM_SETSELECTIONMARK: {
            const int old = mark_;
            // The value is stored unchecked, because Select tests the mark before it uses it as an
            // anchor.
            mark_ = static_cast<int>(lParam);
            return old;
        }
        case LVM_CREATEDRAGIMAGE:
            return reinterpret_cast<LRESULT>(CreateDragImage(static_cast<int>(wParam), reinterpret_cast<POINT*>(lParam)));
        case LVM_FINDITEM: return FindItem(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
        // The comparison function comes in lParam and the value passed on to it in wParam.
        case LVM_SORTITEMS: SortItems(lParam, static_cast<LPARAM>(wParam)); return TRUE;
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

bool RegisterListViewClass() {
    // CS_DBLCLKS is required for Windows to send the double-click messages that Handle turns into
    // NM_DBLCLK and LVN_ITEMACTIVATE.
    return RegisterControlClass(WC_LISTVIEW, &ControlProc<ListView>, CS_DBLCLKS);
}

}  // namespace platform::controls
