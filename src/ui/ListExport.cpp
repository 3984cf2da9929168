#include "ui/ListExport.h"

#include <cctype>

#include "platform/framework/CommonDialogs.h"
#include "platform/sys/WholeFile.h"
#include "ui/CGridCtrl.h"

namespace ui {

bool IsTextExport(const std::string& path) {
    if (path.size() < 3) return false;
    std::string tail = path.substr(path.size() - 3);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == "txt";
}

std::string ExportSeparator(const std::string& path) {
    return IsTextExport(path) ? std::string(7, ' ') : std::string(6, ' ') + ",";
}

bool AskExportPath(CWnd* owner, const char* fileName, std::string& path, bool showReadOnly) {
    const DWORD flags = (showReadOnly ? 0 : OFN_HIDEREADONLY) | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    CFileDialog dialog(FALSE, ".csv.txt", fileName, flags,
                       "Text Files (*.txt)|*.txt|Comma Separated Files (*.csv)|*.csv||", owner);
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.GetPathName();
    return true;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines, LineEnd end) {
    const char* const ending = end == LineEnd::kCrLf ? "\r\n" : "\n";
    std::string text;
    for (const std::string& l : lines) text += l + ending;
    auto write = [&](platform::CrtFile* f) {
        return text.empty() || platform::FWrite(text.data(), 1, text.size(), f) == text.size();
    };
    return platform::ReplaceWholeFile(path, write, end == LineEnd::kCrLf ? "wb" : "wt");
}

std::vector<std::string> GridLines(CGridCtrl* grid, bool heading, const std::string& separator) {
    std::vector<std::string> lines;
    if (grid) grid->GetRangeText(lines, -2, -2, -2, -2, heading ? TRUE : FALSE, TRUE, separator);
    return lines;
}

}  // namespace ui
