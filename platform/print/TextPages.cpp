/*
 * Raw bytes become printable pages in three steps: the bytes are placed on a grid of rows and
 * columns, the longest line decides pitch and orientation, and the pages are then wrapped and
 * broken to that layout. The layout should be chosen from the same pages that are later wrapped,
 * since it is fitted to their longest line.
 */
#include "platform/print/TextPages.h"

#include <algorithm>
#include <cmath>

namespace platform::print {
namespace {

constexpr double kPitches[] = {10, 12, 15, 17.1};
constexpr int kLinesPerInch = 6;

int Columns(const PageGeometry& page, double cpi) {
    // The small addend saves a column when rounding leaves the product just under a whole number:
    // 8 inches at 10 per inch must give 80, not 79.
    return static_cast<int>(std::floor(page.PrintableWidth() * cpi / kPrinterDpi + 1e-9));
}

}  // namespace

std::vector<TextPage> SplitTextPages(std::string_view bytes) {
    std::vector<TextPage> pages(1);
    size_t row = 0, col = 0;
    // Unsigned, so that bytes from 0x80 up are kept as text and do not compare as below 0x20.
    for (unsigned char c : bytes) {
        switch (c) {
            case '\n': ++row; continue;
            case '\r': col = 0; continue;
            case '\f':
                pages.emplace_back();
                row = col = 0;
                continue;
            // Columns 0 to 7 go to 8, column 8 goes to 16.
            case '\t': col = (col / 8 + 1) * 8; continue;
            case '\b':
                if (col > 0) --col;
                continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7F) continue;
        TextPage& page = pages.back();
        // Rows and blanks come into being when a character lands beyond them. "ab\ncd" gives "ab"
        // and "  cd", while line feeds at the end of a page add no rows.
        if (page.size() <= row) page.resize(row + 1);
        std::string& line = page[row];
        if (line.size() <= col) line.resize(col + 1, ' ');
        line[col] = static_cast<char>(c);
        ++col;
    }
    // A form feed at the very end ends the last page; it starts no empty one.
    if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
    return pages;
}

TextLayout ChooseTextLayout(const std::vector<TextPage>& pages, const DEVMODE* base) {
    size_t longest = 0;
    for (const auto& page : pages)
        for (const auto& line : page) longest = std::max(longest, line.size());
    DEVMODE mode = base ? *base : DEVMODE{};
    TextLayout layout;
    // All pitches are tried on portrait first, so a line that fits at 17.1 never turns the page.
    for (bool landscape : {false, true}) {
        mode.dmFields |= DM_ORIENTATION;
        mode.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        const PageGeometry page = GeometryFor(&mode);
        for (double cpi : kPitches) {
            layout = TextLayout{landscape, cpi, Columns(page, cpi),
                                std::max(1, page.PrintableHeight() * kLinesPerInch / kPrinterDpi)};
            if (static_cast<size_t>(layout.columns) >= longest) return layout;
        }
    }
    return layout;  // the narrowest pitch on landscape; long lines wrap
}

std::vector<TextPage> PrintedPages(const std::vector<TextPage>& pages, const TextLayout& layout) {
    std::vector<TextPage> out;
    // At least 1, as a width of 0 would never advance start and the loop below would not end.
    const size_t columns = static_cast<size_t>(std::max(1, layout.columns));
    const size_t perPage = static_cast<size_t>(std::max(1, layout.linesPerPage));
    for (const auto& page : pages) {
        TextPage printed;
        for (const auto& line : page) {
            size_t start = 0;
            // The body runs once even for an empty line, which keeps its place on the page. With
            // 80 columns, 200 characters give 80, 80 and 40; exactly 80 give one line.
            do {
                // Checked before a line is added, so a page that is exactly full is not followed
                // by an empty one.
                if (printed.size() == perPage) {
                    out.push_back(std::move(printed));
                    printed.clear();
                }
                printed.push_back(line.substr(start, columns));
                start += columns;
            } while (start < line.size());
        }
        out.push_back(std::move(printed));
    }
    return out;
}

}  // namespace platform::print
