// The text lines the order book writes its page as: the export file, the
// clipboard text and the print view's lines, each built from the grids'
// lines (CGridCtrl::GetRangeText) taken with the separators named here.
#pragma once

#include <string>
#include <vector>

namespace orderbook {

// The grids' lines of one page, each list taken with one separator.
struct PAGE_LINES {
    std::vector<std::string> header;
    std::vector<std::string> buy;   // with the column headings first
    std::vector<std::string> sell;  // with the column headings first
    std::vector<std::string> total_buy;
    std::vector<std::string> total_sell;
};

struct EXPORT_SEPARATORS {
    std::string column;
    std::string side;
};

// Blanks between columns and a bar between the sides for a path ending in
// "txt" (any case); a comma after blanks otherwise.
EXPORT_SEPARATORS ExportSeparators(const std::string& path);
std::vector<std::string> ExportLines(const PAGE_LINES& page, const EXPORT_SEPARATORS& separators);
// The clipboard's text: the export's lines with tabs, each ended by "\r\n".
std::string CopyText(const PAGE_LINES& page);

// Separators the print lines are taken with.
inline const std::string kPrintHeaderSeparator(6, ' ');
inline const std::string kPrintOrderSeparator(2, ' ');
inline const std::string kPrintTotalSeparator(3, ' ');
// The print view's lines: its page title and closing line first.
std::vector<std::string> PrintLines(const PAGE_LINES& page);

}  // namespace orderbook
