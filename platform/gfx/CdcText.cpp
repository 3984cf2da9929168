// Text output and measurement.
#include <algorithm>
#include <cstring>

#include "platform/gfx/CDC.h"
#include "platform/gfx/TextEngine.h"

namespace text = platform::gfx::text;

namespace {

// A line ready to be drawn. underline counts bytes in text after the prefixes are gone, so a step
// that cuts text has to shift the index or drop it.
struct Line {
    std::string text;
    int underline = -1;  // index of the mnemonic character, -1 for none
};

// Removes '&' prefixes ("&&" is a literal '&') and notes the underlined character.
Line StripPrefix(std::string_view s, bool hideUnderline) {
    Line out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The character after a prefix is copied as it stands, so the second half of "&&" is not
        // read as a prefix itself. "Save && E&xit" gives "Save & Exit" with underline 8. With
        // several prefixes the last one wins.
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&' && !hideUnderline) out.underline = static_cast<int>(out.text.size());
        } else if (s[i] == '&') {
            continue;  // a trailing '&' shows nothing
        }
        out.text += s[i];
    }
    return out;
}

// What text laid out in box may touch: glyphs reach past their advance and
// above their ascent, so a margin of the font's height goes around the box
// (half of it above and below).
RECT InkBounds(const RECT& box, int height) {
    const int across = height + 2, up = height / 2 + 2;
    return RECT{box.left - across, box.top - up, box.right + across, box.bottom + up};
}

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The text's box as DrawText places lines of `width` at most, from `top`.
RECT PlacedBox(const RECT& rect, UINT format, int width, int top, int height) {
    // Has to follow the same alignment arithmetic as the drawing code, or the bounds would miss
    // the text. In a box from 10 to 110 a width of 40 starts at 40 when centred and at 70 when
    // right-aligned.
    int x = rect.left;
    if (format & DT_CENTER) x = rect.left + (rect.right - rect.left - width) / 2;
    else if (format & DT_RIGHT) x = rect.right - width;
    return RECT{x, top, x + width, top + height};
}

// Shows a shaped line with its top-left at (x, y).
void ShowLayout(cairo_t* cr, const text::FontInfo& f, PangoLayout* layout, int baseline, int x, int y,
                COLORREF colour) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    platform::gfx::SetSourceColour(cr, colour);
    // Puts the layout's baseline on the font's ascent line. With y 100, ascent 12 and baseline 14
    // the layout starts at 98 and its baseline lands on 112. The scaling comes after this, so it
    // does not move x.
    cairo_translate(cr, x, y + f.tm.tmAscent - baseline);
    if (f.xScale != 1.0) cairo_scale(cr, f.xScale, 1.0);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    // cairo_restore does not bring back the path, so the point set for Pango is cleared here and
    // cannot join the next shape drawn.
    cairo_new_path(cr);
}

}  // namespace

// A printer target passes on its own resolution; any other target, or none, leaves the TextDevice
// defaults. Measuring and drawing both come through here, so widths and glyphs belong to the same
// font.
const text::FontInfo& CDC::ResolvedFont() const {
    text::TextDevice device;
    if (target_ && target_->Technology() == DT_RASPRINTER) {
        device.print = true;
        device.dpiX = target_->DeviceCaps(LOGPIXELSX);
        device.dpiY = target_->DeviceCaps(LOGPIXELSY);
    }
    return text::Resolve(Font(), device);
}

void CDC::DrawTextLine(cairo_t* cr, int x, int y, std::string_view line, int underline) {
    const auto& f = ResolvedFont();
    if (underline >= 0) {
        // This layout belongs to the call and is released below, while the one from text::Shape is
        // not released here.
        PangoLayout* layout = text::ShapeUnderlined(f, line, underline);
        ShowLayout(cr, f, layout, PANGO_PIXELS(pango_layout_get_baseline(layout)), x, y, s_.textColour);
        g_object_unref(layout);
    } else {
        const text::Shaped s = text::Shape(f, Font().serial, line);
        ShowLayout(cr, f, s.layout, s.baseline, x, y, s_.textColour);
    }
}

BOOL CDC::TextOut(int x, int y, LPCSTR str, int count) {
    if (!str || count < 0) return FALSE;
    return ExtTextOut(x, y, 0, nullptr, str, static_cast<UINT>(count), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR str, UINT count, const int* dx) {
    auto lock = Lock();
    // A null str becomes empty text whatever count says, so a call with ETO_OPAQUE can still fill
    // its rectangle.
    std::string_view s(str ? str : "", str ? count : 0);
    const auto& f = ResolvedFont();
    int width = 0;
    if (dx) {
        // dx holds one advance for each byte, and their sum serves as the width for alignment: 8,
        // 8 and 10 give 26.
        for (size_t i = 0; i < s.size(); ++i) width += dx[i];
    } else {
        width = text::Width(f, Font().serial, s);
    }
    int height = f.tm.tmHeight;
    bool updateCp = (s_.textAlign & TA_UPDATECP) != 0;
    if (updateCp) {
        x = s_.current.x;
        y = s_.current.y;
    }
    // TA_CENTER includes the TA_RIGHT bit, so it works as the mask for the horizontal choice, and
    // the result has to be compared for equality. TA_BASELINE does the same for TA_BOTTOM below.
    UINT h = s_.textAlign & TA_CENTER;
    int left = x;
    if (h == TA_CENTER) left = x - width / 2;
    else if (h == TA_RIGHT) left = x - width;
    UINT v = s_.textAlign & TA_BASELINE;
    int top = y;
    if (v == TA_BASELINE) top = y - f.tm.tmAscent;
    else if (v == TA_BOTTOM) top = y - height;
    // Right-aligned text leaves the point at its left edge, left-aligned text at its right edge,
    // ready for the next run: from x 100 with width 30 that is 70 or 130.
    if (updateCp) s_.current.x = h == TA_RIGHT ? left : left + width;
    // Clipped to its rectangle, the call changes nothing outside it.
    RECT bounds = InkBounds(RECT{left, top, left + width, top + height}, height);
    if (rect && (options & ETO_CLIPPED)) bounds = *rect;
    else if (rect && (options & ETO_OPAQUE)) bounds = Union(bounds, *rect);
    cairo_t* cr = Begin(&bounds);
    if (!cr) return FALSE;

    cairo_save(cr);
    // Set before the fills, so the text background is cut to the rectangle as well as the glyphs.
    if (rect && (options & ETO_CLIPPED)) {
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        cairo_clip(cr);
    }
    if (rect && (options & ETO_OPAQUE)) {
        platform::gfx::SetSourceColour(cr, s_.bkColour);
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        cairo_fill(cr);
    }
    if (s_.bkMode == OPAQUE && !s.empty()) {
        platform::gfx::SetSourceColour(cr, s_.bkColour);
        cairo_rectangle(cr, left, top, width, height);
        cairo_fill(cr);
    }
    if (dx) {
        int pos = left;
        for (size_t i = 0; i < s.size(); ++i) {
            DrawTextLine(cr, pos, top, s.substr(i, 1), -1);
            pos += dx[i];
        }
    } else if (!s.empty()) {
        DrawTextLine(cr, left, top, s, -1);
    }
    cairo_restore(cr);
    return TRUE;
}

// Works in stages: split at line breaks, strip prefixes, wrap, trim with dots, measure, then draw.
// Simple single lines leave early for DrawSingleLine, so a change to placement or return values
// has to be made in both.
int CDC::DrawText(LPCSTR str, int count, LPRECT rect, UINT format) {
    if (!str || !rect) return 0;
    std::string_view all(str, count < 0 ? std::strlen(str) : static_cast<size_t>(count));
    const auto& f = ResolvedFont();
    const uint64_t serial = Font().serial;
    auto width = [&](std::string_view t) { return text::Width(f, serial, t); };
    int lineHeight = f.tm.tmHeight + ((format & DT_EXTERNALLEADING) ? f.tm.tmExternalLeading : 0);
    int boxWidth = rect->right - rect->left;

    // One line with nothing to strip, split or cut (a grid's cell, a label):
    // shaped once, measured once, drawn from the same layout.
    if ((format & DT_SINGLELINE) && (format & DT_NOPREFIX) && all.find_first_of("\r\n\t") == std::string_view::npos) {
        const text::Shaped shaped = all.empty() ? text::Shaped{} : text::Shape(f, serial, all);
        const int w = shaped.width;
        // A line too wide for the box goes on to the general path when a flag asks for dots, as
        // trimming happens there.
        if (!(w > boxWidth && (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))))
            return DrawSingleLine(all, shaped.layout, shaped.baseline, w, lineHeight, rect, format);
    }

    // Tabs: expanded to stops by the shaper, or shown as a blank without the flag.
    std::string body(all);
    if (!(format & DT_EXPANDTABS))
        for (char& c : body)
            if (c == '\t') c = ' ';

    // Split into lines.
    std::vector<std::string> raw;
    // Breaks are dropped, not replaced by a blank: "a\r\nb" becomes "ab".
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : body)
            if (c != '\r' && c != '\n') one += c;
        raw.push_back(one);
    } else {
        std::string cur;
        for (size_t i = 0; i < body.size(); ++i) {
            char c = body[i];
            if (c == '\r' || c == '\n') {
                raw.push_back(cur);
                cur.clear();
                if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
            } else {
                cur += c;
            }
        }
        // Pushed even when empty, so raw has at least one entry and "a\n" counts as two lines.
        raw.push_back(cur);
    }

    // Mnemonic prefixes, word breaking, ellipsis.
    std::vector<Line> lines;
    bool prefix = !(format & DT_NOPREFIX);
    for (const std::string& r : raw) {
        Line l = prefix ? StripPrefix(r, (format & DT_HIDEPREFIX) != 0) : Line{r, -1};
        // A box of no width, which a caller may pass when measuring, leaves the lines unbroken.
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && boxWidth > 0 && width(l.text) > boxWidth) {
            // Greedy breaking at blanks; a word wider than the box keeps its own line.
            size_t start = 0;
            int underline = l.underline;
            while (start < l.text.size()) {
                // lastFit is the end of the longest run of words known to fit, npos while none
                // does. With room for seven equally wide characters, "one two three" is tried at
                // 3, 7 and 13; 7 is kept, giving "one two" and then "three".
                size_t end = start, lastFit = std::string::npos;
                while (end <= l.text.size()) {
                    size_t next = l.text.find(' ', end);
                    if (next == std::string::npos) next = l.text.size();
                    if (width(std::string_view(l.text).substr(start, next - start)) > boxWidth) break;
                    lastFit = next;
                    end = next + 1;
                }
                if (lastFit == std::string::npos) {
                    lastFit = l.text.find(' ', start);
                    if (lastFit == std::string::npos) lastFit = l.text.size();
                }
                Line piece{l.text.substr(start, lastFit - start), -1};
                // Moves the underline into the piece's own count: index 9 in a piece from 8 to 13
                // becomes 1.
                if (underline >= static_cast<int>(start) && underline < static_cast<int>(lastFit))
                    piece.underline = underline - static_cast<int>(start);
                lines.push_back(piece);
                start = lastFit;
                while (start < l.text.size() && l.text[start] == ' ') ++start;
            }
            if (l.text.empty()) lines.push_back(l);
        } else {
            lines.push_back(l);
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        for (Line& l : lines) {
            if (width(l.text) <= boxWidth) continue;
            // The longest start that fits with "..." after it.
            size_t lo = 0, hi = l.text.size();
            // Binary search for the cut. mid is rounded up so that lo = mid moves on; rounded
            // down, the loop would hang once hi is lo + 1. With 10 characters of which 6 fit, mid
            // goes 5, 8, 6, 7 and lo ends at 6.
            while (lo < hi) {
                size_t mid = (lo + hi + 1) / 2;
                if (width(l.text.substr(0, mid) + "...") <= boxWidth) lo = mid;
                else hi = mid - 1;
            }
            // When even the dots are too wide, lo stays 0 and only "..." is left.
            l.text = l.text.substr(0, lo) + "...";
            // An underline at or past the cut would land on the dots.
            if (l.underline >= static_cast<int>(lo)) l.underline = -1;
        }
    }

    int textHeight = static_cast<int>(lines.size()) * lineHeight;
    int maxWidth = 0;
    for (const Line& l : lines) maxWidth = std::max(maxWidth, width(l.text));

    if (format & DT_CALCRECT) {
        if (lines.size() == 1 && lines[0].text.empty() && all.empty()) {
            rect->right = rect->left;
            rect->bottom = rect->top;
            return 0;
        }
        rect->right = rect->left + maxWidth;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int top = rect->top;
    int result = textHeight;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
        // The result runs from the box's top to the text's bottom. A box from 0 to 40 with a 16
        // pixel line gives top 12 and result 28 when centred, top 24 and result 40 at the bottom.
        if (format & (DT_VCENTER | DT_BOTTOM)) result = top - rect->top + lineHeight;
    }

    auto lock = Lock();
    // Clipped text cannot leave the rectangle, so that is enough; unclipped, the widest line's box
    // also covers the shorter ones.
    const RECT bounds = format & DT_NOCLIP
                            ? Union(*rect, InkBounds(PlacedBox(*rect, format, maxWidth, top, textHeight), lineHeight))
                            : *rect;
    cairo_t* cr = Begin(&bounds);
    if (!cr) return 0;
    cairo_save(cr);
    if (!(format & DT_NOCLIP)) {
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        cairo_clip(cr);
    }
    for (const Line& l : lines) {
        int w = width(l.text);
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (boxWidth - w) / 2;
        else if (format & DT_RIGHT) x = rect->right - w;
        // Uses the whole line height, external leading included, so the backgrounds of stacked
        // lines meet without a gap.
        if (s_.bkMode == OPAQUE && w > 0) {
            platform::gfx::SetSourceColour(cr, s_.bkColour);
            cairo_rectangle(cr, x, top, w, lineHeight);
            cairo_fill(cr);
        }
        if (!l.text.empty()) DrawTextLine(cr, x, top, l.text, l.underline);
        top += lineHeight;
    }
    cairo_restore(cr);
    return result;
}

// Takes the layout from DrawText, so the text is not shaped a second time. Empty text comes
// without a shaped layout, which is why the layout is used only when line has characters.
int CDC::DrawSingleLine(std::string_view line, PangoLayout* layout, int baseline, int w, int lineHeight, LPRECT rect,
                        UINT format) {
    if (format & DT_CALCRECT) {
        if (line.empty()) {
            rect->right = rect->left;
            rect->bottom = rect->top;
            return 0;
        }
        rect->right = rect->left + w;
        rect->bottom = rect->top + lineHeight;
        return lineHeight;
    }
    int top = rect->top;
    int result = lineHeight;
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
    if (format & (DT_VCENTER | DT_BOTTOM)) result = top - rect->top + lineHeight;

    auto lock = Lock();
    const RECT bounds = format & DT_NOCLIP
                            ? Union(*rect, InkBounds(PlacedBox(*rect, format, w, top, lineHeight), lineHeight))
                            : *rect;
    cairo_t* cr = Begin(&bounds);
    if (!cr) return 0;
    cairo_save(cr);
    if (!(format & DT_NOCLIP)) {
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        cairo_clip(cr);
    }
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - w) / 2;
    else if (format & DT_RIGHT) x = rect->right - w;
    if (s_.bkMode == OPAQUE && w > 0) {
        platform::gfx::SetSourceColour(cr, s_.bkColour);
        cairo_rectangle(cr, x, top, w, lineHeight);
        cairo_fill(cr);
    }
    if (!line.empty()) ShowLayout(cr, ResolvedFont(), layout, baseline, x, top, s_.textColour);
    cairo_restore(cr);
    return result;
}

SIZE CDC::GetTextExtent(LPCSTR str, int count) const {
    // A count of -1 does not mean "up to the terminator" here as it does in DrawText; it gives no
    // width but still the font's height.
    if (!str || count <= 0) {
        const auto& f = ResolvedFont();
        return {0, f.tm.tmHeight};
    }
    const auto& f = ResolvedFont();
    return {text::Width(f, Font().serial, std::string_view(str, count)), f.tm.tmHeight};
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const {
    if (!tm) return FALSE;
    *tm = ResolvedFont().tm;
    return TRUE;
}

int CDC::GetTextFace(int size, LPSTR face) const {
    const char* name = Font().font.lfFaceName;
    int n = static_cast<int>(std::strlen(name));
    // Answers with the size needed, terminator included: "Arial" gives 6.
    if (!face || size <= 0) return n + 1;
    // strncpy adds no terminator when the name fills the space, so the next line does. "Arial"
    // into 4 bytes gives "Ari" and returns 3.
    std::strncpy(face, name, size - 1);
    face[size - 1] = '\0';
    return std::min(n, size - 1);
}

BOOL CDC::GetCharWidth(UINT first, UINT last, int* widths) const {
    // widths needs last - first + 1 entries. The limit of 255 keeps each code in one byte and
    // keeps c from wrapping round past last.
    if (!widths || last < first || last > 255) return FALSE;
    const auto& f = ResolvedFont();
    for (UINT c = first; c <= last; ++c) {
        char ch = static_cast<char>(c);
        widths[c - first] = text::Width(f, Font().serial, std::string_view(&ch, 1));
    }
    return TRUE;
}
