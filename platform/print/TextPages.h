// The text-to-page renderer of raw jobs: bytes as a line printer takes them,
// laid out on pages of the printer and drawn with the default font.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/print/PageGeometry.h"

namespace platform::print {

// Lines of text (code page 1252) per page. LF goes to the next line in the
// same column, CR to column 0, FF to a new page, TAB to the next multiple of
// 8, BS back one column (what follows overwrites); other bytes below 0x20 and
// 0x7F are dropped, so no escape sequence reaches a printer.
using TextPage = std::vector<std::string>;
std::vector<TextPage> SplitTextPages(std::string_view bytes);

// The layout that fits: the largest of 10, 12, 15 and 17.1 characters per inch
// that holds the longest line on portrait, else on landscape, else the
// narrowest on landscape with long lines wrapped.
struct TextLayout {
    bool landscape = false;
    double cpi = 10;
    int columns = 0;       // characters per printed line
    int linesPerPage = 0;  // at 6 lines per inch
};
TextLayout ChooseTextLayout(const std::vector<TextPage>& pages, const DEVMODE* base);

// The pages as they are printed: wrapped to the layout's columns and broken
// where a page holds no more lines.
std::vector<TextPage> PrintedPages(const std::vector<TextPage>& pages, const TextLayout& layout);

}  // namespace platform::print
