/*
 * Turns grids into text lines, sets two lists of lines side by side and joins the result into one
 * text. GridLines comes first; PairBlock appends to the caller's list, so several blocks can
 * follow one another, and JoinCrLf ends each line. ExportThroughDialog leaves the writing to a
 * callback that gets the chosen path.
 */
#include "depth/DepthReport.h"

#include <cctype>
#include <cstdio>

#include "depth/TextIds.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ui/CGridCtrl.h"
#include "ui/ListExport.h"

namespace depth {

std::vector<std::string> GridLines(CGridCtrl& grid, bool titles, const std::string& sep) {
    std::vector<std::string> lines;
    grid.GetRangeText(lines, -2, -2, -2, -2, titles ? TRUE : FALSE, TRUE, sep);
    return lines;
}

void PairBlock(const std::vector<std::string>& left, const std::vector<std::string>& right, const std::string& prefix,
               const std::string& join, int blanks, std::vector<std::string>& out) {
    for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
        for (int b = 0; b < blanks; ++b) out.emplace_back();
        out.push_back(prefix + left[i] + join + right[i]);
    }
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

void ExportThroughDialog(const char* fileName, bool sayFailure, const std::function<bool(const std::string&)>& write) {
    std::string path;
    // The order of the tests matters: without a chosen path write is not called, and the message
    // needs both a failed write and sayFailure.
    if (!ui::AskExportPath(nullptr, fileName, path) || write(path) || !sayFailure) return;
    char text[600];
    std::snprintf(text, sizeof text, platform::StringText(kTextCouldNotOpenFile), path.c_str());
    AfxMessageBox(text, MB_OK);
}

bool EndsWithTxt(const std::string& path) {
    if (path.size() < 3) return false;
    const std::string tail = path.substr(path.size() - 3);
    // The casts are needed because tolower is undefined for negative char values.
    return std::tolower(static_cast<unsigned char>(tail[0])) == 't' &&
           std::tolower(static_cast<unsigned char>(tail[1])) == 'x' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 't';
}

}  // namespace depth
