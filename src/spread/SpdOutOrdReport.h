// The text reports of the spread outstanding-orders window: the same blocks
// of lines (legs, filters, both grids side by side, totals) for the print
// view, the clipboard and an export file, which differ only in their first
// and last lines and their separators.
#pragma once

#include <string>
#include <vector>
#include "ui/ListExport.h"

namespace spdoutord {

// What the window shows, as text.
struct REPORT_SOURCE {
    std::vector<std::string> labels;   // labels 0-5, 12, 6-10, in this order
    std::vector<std::string> inputs;   // member, branch, user, account filter
    std::string as_of;
    std::vector<std::string> buy_lines;   // the buy grid's title line and rows
    std::vector<std::string> sell_lines;
    std::string total_buy_title, total_buy, total_sell_title, total_sell;
};

// Blanks in front up to 12 characters; C12 first cuts to 12.
std::string R12(const std::string& text);
std::string C12(const std::string& text);

std::vector<std::string> PrintLines(const REPORT_SOURCE& source);
std::vector<std::string> CopyLines(const REPORT_SOURCE& source);
// The text type (a path ending in "txt", any case) or the comma type.
using ui::IsTextExport;
std::vector<std::string> ExportLines(const REPORT_SOURCE& source, bool textType);

}  // namespace spdoutord
