// The report texts of the depth windows: two grids' text lines side by side,
// block by block, as copy, print and export lay them out.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CGridCtrl;

namespace depth {

// The text lines of the grid's visible rows and columns, cells joined by sep,
// the column titles first when asked.
std::vector<std::string> GridLines(CGridCtrl& grid, bool titles, const std::string& sep);

// One block: line i of left beside line i of right while both have one, each
// pair written as `blanks` empty lines, then prefix + left + join + right.
void PairBlock(const std::vector<std::string>& left, const std::vector<std::string>& right, const std::string& prefix,
               const std::string& join, int blanks, std::vector<std::string>& out);

// The lines joined, each followed by CR LF (the clipboard's and the files' form).
std::string JoinCrLf(const std::vector<std::string>& lines);

// Asks for the export file (a text or a comma-separated one) named fileName
// at first and has write make it; when sayFailure, a file that cannot be
// written is said.
void ExportThroughDialog(const char* fileName, bool sayFailure, const std::function<bool(const std::string&)>& write);

// The last three characters of a path are "txt" in any case.
bool EndsWithTxt(const std::string& path);

}  // namespace depth
