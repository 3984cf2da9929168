// What the list windows share to export and print: the separator an export
// path's ending chooses, the shown cells of a grid as lines, and the lines
// written to a file whole.
#pragma once

#include <string>
#include <vector>

class CGridCtrl;
class CWnd;

namespace ui {

// Whether an export path names a text file: it ends in "txt", in any case.
bool IsTextExport(const std::string& path);
// Between two cells of an exported line: seven blanks in a text file, six
// blanks and a comma in any other.
std::string ExportSeparator(const std::string& path);

// What the windows that say so tell when their export file cannot be written.
inline constexpr const char* kTextExportFileBusy =
    "The action can\xE2\x80\x99t be completed because file is open in another program.";

// Asks owner's user for the file to export to, a text or a comma-separated
// one, offering fileName first (the read-only box hidden unless showReadOnly);
// false when the dialog is cancelled.
bool AskExportPath(CWnd* owner, const char* fileName, std::string& path, bool showReadOnly = false);

// How each written line ends on the disk.
enum class LineEnd {
    kText,  // written in text mode: LF, and so every line break, becomes CR LF
    kCrLf,  // written in binary: CR LF after each line, the text as it is
};

// Replaces the file at path by the lines, whole or not at all; false when it
// cannot be written (the file that was there stays as it was).
bool WriteLines(const std::string& path, const std::vector<std::string>& lines, LineEnd end = LineEnd::kText);

// The cells a grid shows (its visible rows and columns), a line a row with
// separator between the cells; heading puts the column titles first.
std::vector<std::string> GridLines(CGridCtrl* grid, bool heading, const std::string& separator);

}  // namespace ui
