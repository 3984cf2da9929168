// The activity log's texts: a page row's eighteen cells, and the copied,
// exported and printed lines made from the two grids' text lines.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "inquiry/ActivityLogRecords.h"
#include "ui/ListExport.h"

namespace activitylog {

constexpr int kColumns = 18;
constexpr int kHeaderColumns = 10;

// The cells of one row; bookType the inquiry's code (4 auction), decimals
// the contract's price precision.
std::array<std::string, kColumns> RowCells(const ACTIVITY_LOG_ROW& row, int bookType, int decimals);

// What the three outputs put around the grids' lines.
std::vector<std::string> CopyLines(const std::vector<std::string>& header, const std::vector<std::string>& activity);
std::vector<std::string> ExportLines(const std::vector<std::string>& header, const std::vector<std::string>& activity);
// The print view's list: its title and footer first, then the lines.
std::vector<std::string> PrintLines(std::vector<std::string> header, const std::vector<std::string>& activity);

// The separators of the grids' text lines.
inline const char* kCopySeparator = "\t";
// An export to a path ending in "txt" (any case) takes seven blanks, else "      ,".
using ui::ExportSeparator;
inline const char* kPrintHeaderSeparator = "      ";
inline const char* kPrintActivitySeparator = "  ";

}  // namespace activitylog
