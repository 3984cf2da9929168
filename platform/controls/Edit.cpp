/*
 * Keeps the text of an edit window in one string and turns window messages into changes of it.
 * Handle sends keys, clipboard commands and edit messages to small helpers, which first set the
 * selection, held as anchor_ and caret_, and then call Replace to put text in its place. Deleting
 * is the same step with an empty string, while Undo swaps in a saved copy instead. Both paths end
 * in Changed, which copies the text to the window, brings the scroll state up to date, redraws and
 * tells the parent. Paint, hit testing and scrolling work from the same string, with line starts
 * worked out afresh on each call.
 */
#include "platform/controls/Edit.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/controls/ControlClasses.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/Services.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

namespace {
// Stands in for "no limit" when EM_LIMITTEXT is given zero or less.
constexpr int kMaxLimit = 0x7FFFFFFE;
// Bits of wParam in EM_SETMARGINS that say which of the two margins the message sets.
constexpr UINT EC_LEFTMARGIN = 0x1;
constexpr UINT EC_RIGHTMARGIN = 0x2;

// The cast matters: isalnum is undefined for negative values, and a plain char above 0x7F can be
// negative.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
}  // namespace

Edit::Edit(HWND hwnd) : Control(hwnd) {}

// Has the same length as text_, one mask character per byte, so a caret position or selection
// bound taken from text_ also indexes the shown string. A password character of zero is drawn as
// '*'.
std::string Edit::Shown() const {
    if (Style() & ES_PASSWORD) return std::string(text_.size(), passwordChar_ ? passwordChar_ : '*');
    return text_;
}

// Goes straight to DefWindowProc. Sending WM_SETTEXT to the window would come back through Handle
// and replace the text a second time.
void Edit::SyncWindowText() { DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str())); }

// Runs after text_, anchor_ and caret_ have their new values, since the scroll range and the
// caret's line are computed from them. The scroll bar gets its new range first; if ScrollToCaret
// then moves the top line, SetTopLine updates the bar again.
void Edit::Changed() {
    SyncWindowText();
    UpdateScrollBar();
    ScrollToCaret();
    Redraw();
    // The parent hears of the change before the new text shows, then after;
    // the text a window is made with is not a change.
    if (creating_) return;
    const HWND self = hwnd_;  // the parent may destroy the edit when it hears of the change
    Command(EN_UPDATE);
    if (IsWindow(self)) Command(EN_CHANGE);
}

// Works in stages: filter the new text, cut it to what may go in, save the undo state, splice,
// then report. The source decides which rules hold: kUser obeys the limit and the window width,
// kProgram the limit alone, kSetText neither.
bool Edit::Replace(std::string insert, Source source) {
    // A single line takes the text up to its first line break, so pasting "ab\r\ncd" puts in "ab".
    if (!Multiline()) {
        const size_t nl = insert.find_first_of("\r\n");
        if (nl != std::string::npos) insert.resize(nl);
    }
    const DWORD style = Style();
    if (style & ES_UPPERCASE)
        for (char& c : insert) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE)
        for (char& c : insert) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    // The bounds are forced into the text because substr throws when its start lies past the end.
    const int start = std::clamp(SelStart(), 0, static_cast<int>(text_.size()));
    const int end = std::clamp(SelEnd(), start, static_cast<int>(text_.size()));
    bool maxed = false;
    if (source != Source::kSetText) {
        // The selected characters are about to go, so they count as free room. With a limit of 10,
        // 8 characters of text and 3 of them selected, room is 10 - (8 - 3) = 5. It turns negative
        // when WM_SETTEXT has put in more than the limit, hence the floor of zero below.
        const long room = static_cast<long>(limit_) - (static_cast<long>(text_.size()) - (end - start));
        if (room < static_cast<long>(insert.size())) {
            insert.resize(static_cast<size_t>(std::max(0L, room)));
            maxed = true;
        }
        // Without automatic scrolling a single line takes only what fits in the window.
        if (source == Source::kUser && !Multiline() && !(style & ES_AUTOHSCROLL) && !insert.empty()) {
            const RECT rc = Client();
            const int avail = (rc.right - rc.left) - marginLeft_ - marginRight_;
            std::string shown = (style & ES_PASSWORD) ? std::string(text_.size(), passwordChar_) : text_;
            // Drops characters from the end of the insertion until the whole resulting line fits
            // between the margins, so the longest prefix that fits goes in. The line is measured
            // as a whole, with the mask characters when it is a password.
            while (!insert.empty()) {
                std::string candidate = text_.substr(0, static_cast<size_t>(start)) + insert +
                                        text_.substr(static_cast<size_t>(end));
                if (style & ES_PASSWORD) candidate.assign(candidate.size(), passwordChar_);
                if (TextWidth(Font(), candidate) <= avail) break;
                insert.pop_back();
                maxed = true;
            }
        }
    }
    // The parent hears that text was cut before the shortened text goes in. It may destroy the
    // window in reply, in which case no member may be touched afterwards.
    if (maxed) {
        const HWND self = hwnd_;
        Command(EN_MAXTEXT);
        if (!IsWindow(self)) return false;
    }
    // With nothing to insert and nothing selected the text stays as it is, so the saved undo state
    // and the modified flag are kept and no change is reported.
    if (insert.empty() && start == end && source != Source::kSetText) return !maxed;

    // One level of undo is kept, as a full copy of the text and selection from before the splice.
    // Text set from outside starts afresh, with nothing to go back to.
    if (source == Source::kSetText) {
        canUndo_ = false;
    } else {
        undoText_ = text_;
        undoAnchor_ = anchor_;
        undoCaret_ = caret_;
        canUndo_ = true;
    }
    text_ = text_.substr(0, static_cast<size_t>(start)) + insert + text_.substr(static_cast<size_t>(end));
    // Newly set text is shown from its beginning and counts as unmodified. After any other
    // replacement the caret stands behind the inserted text with nothing selected.
    if (source == Source::kSetText) {
        anchor_ = caret_ = 0;
        xOffset_ = 0;
        topLine_ = 0;
        modified_ = false;
    } else {
        anchor_ = caret_ = start + static_cast<int>(insert.size());
        modified_ = true;
    }
    Changed();
    return true;
}

// A start of -1 drops the selection and leaves the caret in place; an end of -1, or one past the
// text, means the end of the text. Start may exceed end: with 5 characters, (9, 2) gives anchor 5
// and caret 2, which SelStart and SelEnd read as 2 to 5.
void Edit::SetSel(int start, int end, bool scroll) {
    const int len = static_cast<int>(text_.size());
    if (start == -1) {
        start = end = caret_;
    }
    if (end < 0 || end > len) end = len;
    if (start < 0 || start > len) start = len;
    anchor_ = start;
    caret_ = end;
    if (scroll) ScrollToCaret();
    Redraw();
}

// Extending leaves the anchor where it is, so the selection runs from there to the new caret;
// otherwise both move together and the selection is empty. Callers may pass a position one step
// outside the text, as it is clamped here.
void Edit::MoveCaret(int pos, bool extend) {
    pos = std::clamp(pos, 0, static_cast<int>(text_.size()));
    caret_ = pos;
    if (!extend) anchor_ = pos;
    ScrollToCaret();
    Redraw();
}

// Masked text is kept off the clipboard, and an empty selection leaves the clipboard's present
// content alone.
void Edit::Copy() {
    if (SelStart() == SelEnd() || (Style() & ES_PASSWORD)) return;
    Services().SetClipboardText(hwnd_, text_.substr(static_cast<size_t>(SelStart()),
                                                    static_cast<size_t>(SelEnd() - SelStart())));
}

void Edit::Cut() {
    // Password text is refused here too: Copy would do nothing with it, and the Replace that
    // follows would then delete text that was not copied.
    if (ReadOnly() || (Style() & ES_PASSWORD) || SelStart() == SelEnd()) return;
    Copy();
    Replace("", Source::kUser);
}

void Edit::Paste() {
    if (ReadOnly()) return;
    std::string clip;
    if (!Services().GetClipboardText(clip)) return;
    // Pasted text goes through the same line-break, case, limit and width rules as typed text.
    Replace(clip, Source::kUser);
}

// Swaps the current state with the saved one instead of discarding it, and leaves canUndo_ set, so
// a second undo brings the undone change back. The text counts as modified either way.
void Edit::Undo() {
    if (!canUndo_ || ReadOnly()) return;
    std::swap(text_, undoText_);
    std::swap(anchor_, undoAnchor_);
    std::swap(caret_, undoCaret_);
    modified_ = true;
    Changed();
}

// Takes the characters made from key presses, with Ctrl combinations arriving as control codes.
// Keys that make no character are handled in OnKeyDown.
void Edit::OnChar(UINT ch) {
    switch (ch) {
        case 0x01: SetSel(0, -1); return;   // Ctrl+A
        case 0x03: Copy(); return;          // Ctrl+C
        case 0x16: Paste(); return;         // Ctrl+V
        case 0x18: Cut(); return;           // Ctrl+X
        case 0x1A: Undo(); return;          // Ctrl+Z
        case 0x08:
            if (ReadOnly()) return;
            // With no selection, Backspace first selects the character before the caret and then
            // deletes the selection: a caret at 3 moves the anchor to 2, and Replace removes the
            // range 2 to 3. At the start of the text there is nothing to delete.
            if (SelStart() == SelEnd()) {
                if (caret_ == 0) return;
                anchor_ = caret_ - 1;
            }
            Replace("", Source::kUser);
            return;
        default: break;
    }
    // Enter becomes the two-character line break that LineStarts and the line-end trimming expect.
    // Without ES_WANTRETURN, or in a single line, '\r' falls through and is dropped below as a
    // control code.
    if (ch == '\r' && Multiline() && (Style() & ES_WANTRETURN) && !ReadOnly()) {
        Replace("\r\n", Source::kUser);
        return;
    }
    // This range check also has to come before isdigit, which is defined for unsigned char values
    // and EOF only.
    if (ch < 0x20 || ch > 0xFF || ReadOnly()) return;
    if ((Style() & ES_NUMBER) && !std::isdigit(static_cast<int>(ch))) return;
    Replace(std::string(1, static_cast<char>(ch)), Source::kUser);
}

void Edit::OnKeyDown(UINT key) {
    ControlServices& s = Services();
    const bool shift = s.IsKeyDown(vk::kShift), ctrl = s.IsKeyDown(vk::kControl);
    const int len = static_cast<int>(text_.size());
    switch (key) {
        case vk::kLeft:
        case vk::kRight: {
            const bool left = key == vk::kLeft;
            // A plain arrow with text selected collapses the selection to the side of the arrow
            // instead of moving on from the caret: with 2 to 5 selected, Left goes to 2 and Right
            // to 5.
            if (!shift && SelStart() != SelEnd() && !ctrl) {
                MoveCaret(left ? SelStart() : SelEnd(), false);
                return;
            }
            int pos = caret_ + (left ? -1 : 1);
            // Left skips the separators before the caret and then the word, landing on the word's
            // start; Right skips the rest of the word and then the separators, landing on the next
            // word. In "foo bar", Left from 7 gives 4 and Right from 0 gives 4.
            if (ctrl) {
                pos = caret_;
                if (left) {
                    while (pos > 0 && !IsWordChar(text_[static_cast<size_t>(pos - 1)])) --pos;
                    while (pos > 0 && IsWordChar(text_[static_cast<size_t>(pos - 1)])) --pos;
                } else {
                    while (pos < len && IsWordChar(text_[static_cast<size_t>(pos)])) ++pos;
                    while (pos < len && !IsWordChar(text_[static_cast<size_t>(pos)])) ++pos;
                }
            }
            MoveCaret(pos, shift);
            return;
        }
        case vk::kHome:
        case vk::kEnd:
            if (Multiline() && !ctrl) {
                // The line's end is the next line's start less its line-break characters, so End
                // stops before the break. For "ab\r\ncd" the starts are 0 and 4, and End on the
                // first line steps back from 4 to 2.
                const auto starts = LineStarts();
                const int line = LineOf(caret_);
                int lineEnd = line + 1 < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line + 1)] : len;
                while (lineEnd > starts[static_cast<size_t>(line)] &&
                       (text_[static_cast<size_t>(lineEnd - 1)] == '\n' || text_[static_cast<size_t>(lineEnd - 1)] == '\r'))
                    --lineEnd;
                MoveCaret(key == vk::kHome ? starts[static_cast<size_t>(line)] : lineEnd, shift);
            } else {
                MoveCaret(key == vk::kHome ? 0 : len, shift);
            }
            return;
        case vk::kUp:
        case vk::kDown:
        case vk::kPrior:
        case vk::kNext:
            if (Multiline()) {
                const auto starts = LineStarts();
                const RECT rc = Client();
                // Whole lines that fit in the window, at least one, so that the page keys still
                // move in a window lower than a line.
                const int page = std::max(1, static_cast<int>((rc.bottom - rc.top) / LineHeight(Font())));
                const int step = (key == vk::kUp || key == vk::kDown) ? 1 : page;
                const int dir = (key == vk::kUp || key == vk::kPrior) ? -1 : 1;
                const int line = std::clamp(LineOf(caret_) + dir * step, 0, static_cast<int>(starts.size()) - 1);
                MoveCaret(starts[static_cast<size_t>(line)], shift);
            }
            return;
        case vk::kDelete:
            if (ReadOnly()) return;
            if (shift) {
                Cut();
                return;
            }
            // With no selection, Delete selects the character after the caret by moving the
            // anchor, which leaves the caret itself in place. At the end of the text there is
            // nothing to select.
            if (SelStart() == SelEnd()) {
                if (caret_ >= len) return;
                anchor_ = caret_ + 1;
            }
            Replace("", Source::kUser);
            return;
        case vk::kInsert:
            if (ctrl) Copy();
            else if (shift) Paste();
            return;
        default: return;
    }
}

// Works out which entries apply from the present selection, style and undo state, shows the menu,
// then runs the chosen command through the same helpers as the keyboard.
void Edit::ContextMenu(POINT screen) {
    const bool sel = SelStart() != SelEnd(), ro = ReadOnly(), pw = (Style() & ES_PASSWORD) != 0;
    std::string clip;
    // Reading the clipboard serves here as the test for whether it holds text; the text itself is
    // not used.
    const bool canPaste = !ro && Services().GetClipboardText(clip);
    std::vector<MenuEntry> entries = {
        {kEditMenuUndo, "&Undo", canUndo_ && !ro},
        {0, "", true},
        {kEditMenuCut, "Cu&t", sel && !ro && !pw},
        {kEditMenuCopy, "&Copy", sel && !pw},
        {kEditMenuPaste, "&Paste", canPaste},
        {kEditMenuDelete, "&Delete", sel && !ro},
        {0, "", true},
        {kEditMenuSelectAll, "Select &All", !(SelStart() == 0 && SelEnd() == static_cast<int>(text_.size()))},
    };
    if (!HasFocus()) SetFocus(hwnd_);
    switch (Services().TrackPopupMenu(hwnd_, screen, entries)) {
        case kEditMenuUndo: Undo(); break;
        case kEditMenuCut: Cut(); break;
        case kEditMenuCopy: Copy(); break;
        case kEditMenuPaste: Paste(); break;
        case kEditMenuDelete: Replace("", Source::kUser); break;
        case kEditMenuSelectAll: SetSel(0, -1); break;
        default: break;
    }
}

// The result has at least one entry, 0, even for empty text, so callers may index the line that
// LineOf returns. Lines end at '\n' alone, with no wrapping at the window's edge, and a final '\n'
// opens an empty last line: "a\n" gives 0 and 2.
std::vector<int> Edit::LineStarts() const {
    std::vector<int> starts{0};
    if (!Multiline()) return starts;
    for (size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n') starts.push_back(static_cast<int>(i + 1));
    return starts;
}

int Edit::LineOf(int pos) const {
    const auto starts = LineStarts();
    auto it = std::upper_bound(starts.begin(), starts.end(), pos);
    return static_cast<int>(it - starts.begin()) - 1;
}

void Edit::SetTopLine(int line) {
    const int count = static_cast<int>(LineStarts().size());
    const RECT rc = Client();
    const int visible = std::max(1, static_cast<int>((rc.bottom - rc.top) / LineHeight(Font())));
    // The last line may rise no higher than the bottom of the window: 10 lines with 4 visible
    // allow a top line of 0 to 6. Text that fits entirely stays at 0, so callers can pass values
    // out of range.
    line = std::clamp(line, 0, std::max(0, count - visible));
    // Without a real move the bar and the window are left alone, which spares a redraw at either
    // end of the text.
    if (line == topLine_) return;
    topLine_ = line;
    UpdateScrollBar();
    Redraw();
}

void Edit::UpdateScrollBar() {
    if (!Multiline() || !vscroll_) return;
    const RECT rc = Client();
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    // nMax is the last line, inclusive, and nPage the visible lines. Windows limits the thumb to
    // nMax - nPage + 1, so 10 lines with 4 visible give 9 - 4 + 1 = 6, the same highest top line
    // that SetTopLine allows.
    si.nMax = static_cast<int>(LineStarts().size()) - 1;
    si.nPage = static_cast<UINT>(std::max(1, static_cast<int>((rc.bottom - rc.top) / LineHeight(Font()))));
    si.nPos = topLine_;
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
}

// Centring and right alignment hold while a single line fits between the margins. With a width of
// 100, margins of 1 and text 40 wide, right gives 100 - 1 - 40 = 59 and centre 1 + (98 - 40) / 2 =
// 30. Wider text is placed from the left, shifted by the scroll offset.
int Edit::TextLeft() const {
    const RECT rc = Client();
    const int width = rc.right - rc.left;
    const DWORD align = Style() & (ES_CENTER | ES_RIGHT);
    if (align == ES_LEFT || Multiline()) return marginLeft_ - xOffset_;
    const int tw = TextWidth(Font(), Shown());
    const int avail = width - marginLeft_ - marginRight_;
    if (tw > avail) return marginLeft_ - xOffset_;
    if (align == ES_RIGHT) return width - marginRight_ - tw;
    return marginLeft_ + (avail - tw) / 2;
}

// Measures every prefix of the shown text and takes the character boundary nearest to x, so a
// click on the right half of a character lands behind it. On a tie the earlier boundary stays, and
// points outside the text give its start or end.
int Edit::CharFromX(int x) const {
    const std::string shown = Shown();
    int lineStart = 0, lineEnd = static_cast<int>(shown.size());
    (void)lineStart;
    const int left = TextLeft();
    int best = 0, bestDist = 1 << 30;
    for (int i = 0; i <= lineEnd; ++i) {
        const int px = left + TextWidth(Font(), shown.substr(0, static_cast<size_t>(i)));
        const int d = std::abs(px - x);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

void Edit::ScrollToCaret() {
    if (Multiline()) {
        const RECT rc = Client();
        const int visible = std::max(1, static_cast<int>((rc.bottom - rc.top) / LineHeight(Font())));
        const int line = LineOf(caret_);
        if (line < topLine_) SetTopLine(line);
        else if (line >= topLine_ + visible) SetTopLine(line - visible + 1);
        return;
    }
    // A single line without automatic scrolling keeps the start of its text
    // in view, however narrow the window (typing stops at the right edge).
    if (!(Style() & ES_AUTOHSCROLL)) {
        xOffset_ = 0;
        return;
    }
    const RECT rc = Client();
    const int avail = std::max(1, static_cast<int>(rc.right - rc.left) - marginLeft_ - marginRight_);
    const std::string shown = Shown();
    const int total = TextWidth(Font(), shown);
    if (total <= avail) {
        xOffset_ = 0;
        return;
    }
    const int cx = TextWidth(Font(), shown.substr(0, static_cast<size_t>(caret_)));
    // Leaves a quarter of the window free beyond the caret, so typing on does not scroll at each
    // character. With 100 pixels available, text 400 wide and the caret at 150, the offset goes
    // from 0 to 150 - 100 + 25 = 75.
    if (cx - xOffset_ > avail) xOffset_ = std::min(total - avail, cx - avail + avail / 4);
    if (cx < xOffset_) xOffset_ = std::max(0, cx - avail / 4);
    // After a deletion the old offset may be too large; this pulls the end of the text back to the
    // right edge. Text 150 wide in 100 pixels allows at most 50.
    xOffset_ = std::clamp(xOffset_, 0, std::max(0, total - avail));
}

LRESULT Edit::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            vscroll_ = (Style() & WS_VSCROLL) != 0;
            disabledLook_ = (Style() & WS_DISABLED) != 0;
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // The window's title at creation becomes the first text. creating_ is set just around
            // the Replace so that Changed does its work without telling the parent.
            if (cs && cs->lpszName && *cs->lpszName) {
                anchor_ = 0;
                caret_ = static_cast<int>(text_.size());
                creating_ = true;
                Replace(cs->lpszName, Source::kSetText);
                creating_ = false;
            }
            return 0;
        }
        case WM_SETTEXT:
            // Selects all of the old text, since Replace swaps out the selection and nothing more.
            anchor_ = 0;
            caret_ = static_cast<int>(text_.size());
            Replace(lParam ? reinterpret_cast<const char*>(lParam) : "", Source::kSetText);
            return TRUE;
        case WM_ENABLE:
            // The look follows this handling, not the window's state: a
            // subclass that keeps WM_ENABLE from here keeps the enabled look.
            disabledLook_ = wParam == 0;
            Redraw();
            return 0;
        case WM_CHAR:
            OnChar(static_cast<UINT>(wParam));
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(static_cast<UINT>(wParam));
            return 0;
        case WM_GETDLGCODE:
            // The flags answer the dialog manager: arrows and characters come to the edit instead
            // of moving the focus, and a multi-line edit also asks for keys such as Enter.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (Multiline() ? DLGC_WANTALLKEYS : 0);
        case WM_SETFOCUS:
            Redraw();
            Command(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            // Ends a selection being dragged, so later mouse moves do not extend it. The redraw is
            // needed because the caret and, without ES_NOHIDESEL, the highlight are drawn with the
            // focus only.
            mouseSelecting_ = false;
            Redraw();
            Command(EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN: {
            if (!HasFocus()) SetFocus(hwnd_);
            // A plain click sets the anchor and the caret together, and the moves that follow
            // shift just the caret. With Shift the old anchor stays, so the click itself extends
            // the selection.
            MoveCaret(CharFromX(GET_X_LPARAM(lParam)), (wParam & 0x0004) != 0 /*MK_SHIFT*/);
            mouseSelecting_ = true;
            SetCapture(hwnd_);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (mouseSelecting_) MoveCaret(CharFromX(GET_X_LPARAM(lParam)), true);
            return 0;
        case WM_LBUTTONUP:
            if (mouseSelecting_) {
                mouseSelecting_ = false;
                if (GetCapture() == hwnd_) ReleaseCapture();
            }
            return 0;
        case WM_LBUTTONDBLCLK: {
            // Grows the clicked position in both directions over word characters: at 5 in "foo
            // bar" it selects 4 to 7. Between two separators neither loop moves, and the selection
            // is empty.
            int s = CharFromX(GET_X_LPARAM(lParam)), e = s;
            const int len = static_cast<int>(text_.size());
            while (s > 0 && IsWordChar(text_[static_cast<size_t>(s - 1)])) --s;
            while (e < len && IsWordChar(text_[static_cast<size_t>(e)])) ++e;
            SetSel(s, e);
            return 0;
        }
        case WM_RBUTTONUP: {
            POINT pt = PointOf(lParam);
            ClientToScreen(hwnd_, &pt);
            // Sent as a message instead of calling ContextMenu directly, so the right button and
            // the keyboard take the same route through the window procedure. WM_CONTEXTMENU
            // carries screen coordinates, hence the conversion first.
            SendMessage(hwnd_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(static_cast<WORD>(pt.x),
                                                                                           static_cast<WORD>(pt.y)));
            return 0;
        }
        case WM_CONTEXTMENU: {
            POINT pt = PointOf(lParam);
            // A position of -1 means the menu was opened from the keyboard; it then appears at the
            // window's top left corner.
            if (lParam == -1) {
                pt = POINT{0, 0};
                ClientToScreen(hwnd_, &pt);
            }
            ContextMenu(pt);
            return 0;
        }
        case WM_CUT: Cut(); return 0;
        case WM_COPY: Copy(); return 0;
        case WM_PASTE: Paste(); return 0;
        case WM_CLEAR:
            if (!ReadOnly()) Replace("", Source::kUser);
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            Undo();
            return canUndo_;
        case EM_CANUNDO: return canUndo_;
        case EM_EMPTYUNDOBUFFER: canUndo_ = false; return 0;
        // The pointers receive the full positions. The return value packs both into 16-bit halves,
        // so it is exact for positions up to 65535.
        case EM_GETSEL: {
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart());
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd());
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(SelStart()), static_cast<WORD>(SelEnd())));
        }
        case EM_SETSEL:
            SetSel(static_cast<int>(static_cast<intptr_t>(wParam)), static_cast<int>(lParam));
            return 0;
        case EM_REPLACESEL: {
            Replace(lParam ? reinterpret_cast<const char*>(lParam) : "", Source::kProgram);
            // Replace has already saved an undo state; a caller that passes zero does not want the
            // change undone, so the state is dropped again.
            if (!wParam) canUndo_ = false;
            return 0;
        }
        case EM_SETCUEBANNER:
            cue_ = lParam ? reinterpret_cast<const char*>(lParam) : "";
            Redraw();
            return TRUE;
        case EM_GETCUEBANNER:
            if (lParam && wParam > 0) {
                char* out = reinterpret_cast<char*>(lParam);
                // Leaves room for the terminator: a buffer of 5 takes "Sear" out of "Search" and
                // then the zero byte.
                const size_t n = std::min(cue_.size(), static_cast<size_t>(wParam) - 1);
                cue_.copy(out, n);
                out[n] = '\0';
            }
            return TRUE;
        case EM_LIMITTEXT: {
            const int n = static_cast<int>(wParam);
            // The limit applies to later insertions; text already longer than the new limit is not
            // cut.
            limit_ = n <= 0 ? kMaxLimit : n;
            return 0;
        }
        case EM_GETLIMITTEXT: return limit_;
        case EM_GETMODIFY: return modified_;
        case EM_SETMODIFY: modified_ = wParam != 0; return 0;
        case EM_SETREADONLY: {
            const DWORD style = Style();
            // ReadOnly reads the style on each call, so changing the bit here takes effect at the
            // next key or paint.
            SetWindowLongPtr(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
            Redraw();
            return TRUE;
        }
        case EM_SETPASSWORDCHAR: {
            passwordChar_ = static_cast<char>(wParam);
            const DWORD style = Style();
            // A password character of zero clears the style, and the text is drawn in the clear
            // from then on.
            SetWindowLongPtr(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(wParam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
            Redraw();
            return 0;
        }
        case EM_GETPASSWORDCHAR: return (Style() & ES_PASSWORD) ? static_cast<unsigned char>(passwordChar_) : 0;
        case EM_SETMARGINS:
            if (wParam & EC_LEFTMARGIN) marginLeft_ = LOWORD(static_cast<uintptr_t>(lParam));
            if (wParam & EC_RIGHTMARGIN) marginRight_ = HIWORD(static_cast<uintptr_t>(lParam));
            Redraw();
            return 0;
        case EM_GETMARGINS:
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(marginLeft_), static_cast<WORD>(marginRight_)));
        case EM_GETLINECOUNT: return static_cast<LRESULT>(LineStarts().size());
        case EM_LINEFROMCHAR: return LineOf(static_cast<intptr_t>(wParam) < 0 ? caret_ : static_cast<int>(wParam));
        case EM_LINEINDEX: {
            const auto starts = LineStarts();
            const int line = static_cast<intptr_t>(wParam) < 0 ? LineOf(caret_) : static_cast<int>(wParam);
            return line < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line)] : -1;
        }
        case EM_LINELENGTH:
        case EM_GETLINE: {
            const auto starts = LineStarts();
            // The two messages count differently: EM_GETLINE is given a line number, EM_LINELENGTH
            // a character position whose line is looked up, with a negative one meaning the
            // caret's line.
            int line = msg == EM_GETLINE ? static_cast<int>(wParam)
                                         : (static_cast<intptr_t>(wParam) < 0 ? LineOf(caret_) : LineOf(static_cast<int>(wParam)));
            if (line < 0 || line >= static_cast<int>(starts.size())) return 0;
            const int s = starts[static_cast<size_t>(line)];
            int e = line + 1 < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line + 1)] : static_cast<int>(text_.size());
            while (e > s && (text_[static_cast<size_t>(e - 1)] == '\n' || text_[static_cast<size_t>(e - 1)] == '\r')) --e;
            if (msg == EM_LINELENGTH) return e - s;
            char* buf = reinterpret_cast<char*>(lParam);
            if (!buf) return 0;
            WORD cap = 0;
            memcpy(&cap, buf, sizeof cap);  // the buffer's size comes in its first word
            // Copies no more than the buffer holds and adds no terminator, so the caller must use
            // the returned count.
            const int n = std::min<int>(cap, e - s);
            memcpy(buf, text_.data() + s, static_cast<size_t>(n));
            return n;
        }
        case EM_GETFIRSTVISIBLELINE: return Multiline() ? topLine_ : 0;
        case EM_LINESCROLL:
            if (Multiline()) SetTopLine(topLine_ + static_cast<int>(lParam));
            return TRUE;
        case EM_SCROLL: {
            const RECT rc = Client();
            const int page = std::max(1, static_cast<int>((rc.bottom - rc.top) / LineHeight(Font())));
            const int old = topLine_;
            switch (wParam) {
                case SB_LINEUP: SetTopLine(topLine_ - 1); break;
                case SB_LINEDOWN: SetTopLine(topLine_ + 1); break;
                case SB_PAGEUP: SetTopLine(topLine_ - page); break;
                case SB_PAGEDOWN: SetTopLine(topLine_ + page); break;
                default: return 0;
            }
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(topLine_ - old), TRUE));
        }
        case EM_SCROLLCARET: ScrollToCaret(); Redraw(); return TRUE;
        case EM_POSFROMCHAR: {
            const int pos = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(text_.size()));
            const int x = TextLeft() + TextWidth(Font(), Shown().substr(0, static_cast<size_t>(pos)));
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(x), 0));
        }
        case EM_CHARFROMPOS:
            return CharFromX(GET_X_LPARAM(lParam));
        case WM_VSCROLL:
            if (Multiline()) {
                const RECT rc = Client();
                const int page = std::max(1, static_cast<int>((rc.bottom - rc.top) / LineHeight(Font())));
                switch (LOWORD(wParam)) {
                    case SB_LINEUP: SetTopLine(topLine_ - 1); break;
                    case SB_LINEDOWN: SetTopLine(topLine_ + 1); break;
                    case SB_PAGEUP: SetTopLine(topLine_ - page); break;
                    case SB_PAGEDOWN: SetTopLine(topLine_ + page); break;
                    case SB_TOP: SetTopLine(0); break;
                    case SB_BOTTOM: SetTopLine(1 << 20); break;
                    case SB_THUMBTRACK:
                    case SB_THUMBPOSITION: SetTopLine(HIWORD(wParam)); break;
                    default: break;
                }
            }
            return 0;
        case WM_MOUSEWHEEL:
            // One wheel notch is 120 and moves 3 lines, upwards when positive. Multiplying before
            // dividing lets finer wheels count too: a delta of 40 gives 120 / 120 = 1 line.
            if (Multiline()) SetTopLine(topLine_ - 3 * static_cast<SHORT>(HIWORD(wParam)) / 120);
            return 0;
        // A new size changes how many lines or pixels are visible, so both the bar's page and the
        // scroll position have to be worked out again.
        case WM_SIZE:
            UpdateScrollBar();
            ScrollToCaret();
            return 0;
        default:
            return Control::Handle(msg, wParam, lParam);
    }
}

void Edit::Paint(HDC dc) {
    const bool staticLook = ReadOnly() || !LooksEnabled();
    // Has to come before the colours are read from dc below, because whoever answers the colour
    // message may set the text and background colours on it.
    HBRUSH brush = CtlColor(staticLook ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc);
    const RECT rc = Client();
    FillRect(dc, &rc, brush);
    CDC* cdc = CDC::FromHandle(dc);
    const COLORREF ink = LooksEnabled() ? cdc->GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
    HFONT font = Font();
    const int lh = LineHeight(font);
    const bool showSel = (HasFocus() || (Style() & ES_NOHIDESEL)) && SelStart() != SelEnd();
    const std::string shown = Shown();

    auto drawRun = [&](int x, int y, int from, int to) {
        // One line's characters [from, to) at x, with the selected part highlighted.
        const int s = std::clamp(SelStart(), from, to), e = std::clamp(SelEnd(), from, to);
        // Draws the characters [a, b) and moves px on by their width, so consecutive calls join
        // up. An empty range draws nothing.
        auto seg = [&](int a, int b, bool selected, int& px) {
            if (a >= b) return;
            const std::string t = shown.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
            const int w = TextWidth(font, t);
            if (selected) FillSolid(dc, RECT{px, y, px + w, y + lh}, GetSysColor(COLOR_HIGHLIGHT));
            DrawTextIn(dc, font, t, RECT{px, y, px + w + 2, y + lh}, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP,
                       selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
            px += w;
        };
        int px = x;
        // Clamping the selection to the run covers every overlap. For characters 4 to 8 with 2 to
        // 6 selected, the first part is empty, 4 to 6 is highlighted and 6 to 8 is plain; a line
        // outside the selection ends up as plain text alone.
        if (showSel) {
            seg(from, s, false, px);
            seg(s, e, true, px);
            seg(e, to, false, px);
        } else {
            seg(from, to, false, px);
        }
    };

    if (!Multiline()) {
        const int x = TextLeft();
        // Centres the line vertically; in a window lower than the line it starts at the top
        // instead of above it.
        const int y = std::max(0, static_cast<int>((rc.bottom - rc.top) - lh) / 2);
        if (shown.empty() && !cue_.empty() && !HasFocus()) {
            // Half way between the ink and the background: read as a caption, not as a value.
            const COLORREF bk = cdc->GetBkColor();
            auto mid = [](int a, int b) { return static_cast<BYTE>((a + b) / 2); };
            const COLORREF dim = RGB(mid(GetRValue(ink), GetRValue(bk)), mid(GetGValue(ink), GetGValue(bk)),
                                     mid(GetBValue(ink), GetBValue(bk)));
            DrawTextIn(dc, font, cue_, RECT{x, y, rc.right, y + lh},
                       DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, dim);
            return;
        }
        drawRun(x, y, 0, static_cast<int>(shown.size()));
        if (HasFocus()) {
            const int cx = x + TextWidth(font, shown.substr(0, static_cast<size_t>(caret_)));
            FillSolid(dc, RECT{cx, y, cx + 1, y + lh}, ink);
        }
        return;
    }
    const auto starts = LineStarts();
    int y = 0;
    // Starts at the first visible line and goes on while a line's top is inside the window, so a
    // last line that shows just in part is drawn as well.
    for (size_t line = static_cast<size_t>(topLine_); line < starts.size() && y < rc.bottom; ++line, y += lh) {
        int e = line + 1 < starts.size() ? starts[line + 1] : static_cast<int>(text_.size());
        while (e > starts[line] && (text_[static_cast<size_t>(e - 1)] == '\n' || text_[static_cast<size_t>(e - 1)] == '\r')) --e;
        drawRun(marginLeft_, y, starts[line], e);
        if (HasFocus() && LineOf(caret_) == static_cast<int>(line) && !ReadOnly()) {
            const int cx = marginLeft_ + TextWidth(font, shown.substr(static_cast<size_t>(starts[line]),
                                                                       static_cast<size_t>(caret_ - starts[line])));
            FillSolid(dc, RECT{cx, y, cx + 1, y + lh}, ink);
        }
    }
}

}  // namespace platform::controls

namespace platform::controls {
// CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, on which selecting a word depends.
bool RegisterEditClass() { return RegisterControlClass(WC_EDIT, &ControlProc<Edit>, CS_DBLCLKS); }
}  // namespace platform::controls
