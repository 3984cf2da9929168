#include "spread/SpdOutOrdReport.h"

#include <algorithm>
#include <cctype>

namespace spdoutord {

namespace {

const std::string kFiller(104, ' ');
const std::string kPrintHalf = "     |";
const std::string kCopyHalf = "     |";
const std::string kTextHalf = "      |      ";
const std::string kCommaHalf = "      ,";

std::string LabelLine(const REPORT_SOURCE& s) {
    std::string line;
    for (size_t i = 0; i < s.labels.size(); ++i) {
        line += R12(s.labels[i]);
        if (i == 5) line += " ";
        else if (i + 1 < s.labels.size()) line += "  ";
    }
    return line;
}

std::string InputLine(const REPORT_SOURCE& s) {
    std::string line = "    ";
    for (const std::string& t : s.inputs) line += R12(t) + "  ";
    return line + std::string(21, ' ') + "TIME: " + s.as_of;
}

void AddGridBlock(const REPORT_SOURCE& s, const std::string& half, std::vector<std::string>& out) {
    const size_t n = std::max(s.buy_lines.size(), s.sell_lines.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string& buy = i < s.buy_lines.size() ? s.buy_lines[i] : kFiller;
        const std::string& sell = i < s.sell_lines.size() ? s.sell_lines[i] : kFiller;
        out.push_back(buy + half + sell);
    }
}

std::string TotalsLine(const REPORT_SOURCE& s, const std::string& middle) {
    return "\t\t" + std::string(27, ' ') + C12(s.total_buy_title) + C12(s.total_buy) + middle +
           C12(s.total_sell_title) + C12(s.total_sell);
}

std::vector<std::string> FileLines(const REPORT_SOURCE& s, const std::string& half, const std::string& middle) {
    std::vector<std::string> out{std::string(41, ' ') + "Spread Outstanding Orders Report", "", LabelLine(s), "",
                                 InputLine(s), ""};
    AddGridBlock(s, half, out);
    out.push_back("");
    out.push_back(TotalsLine(s, middle));
    out.push_back("");
    out.push_back(std::string(41, ' ') + "End of Spread Outstanding Orders Report");
    return out;
}

}  // namespace

std::string R12(const std::string& text) {
    return text.size() >= 12 ? text : std::string(12 - text.size(), ' ') + text;
}

std::string C12(const std::string& text) { return R12(text.substr(0, 12)); }

std::vector<std::string> PrintLines(const REPORT_SOURCE& s) {
    std::vector<std::string> out{"Spread Outstanding Orders", "End of Report", "", LabelLine(s), "", InputLine(s), ""};
    AddGridBlock(s, kPrintHalf, out);
    out.push_back("");
    out.push_back(TotalsLine(s, std::string(51, ' ') + "|" + std::string(27, ' ')));
    return out;
}

std::vector<std::string> CopyLines(const REPORT_SOURCE& s) {
    return FileLines(s, kCopyHalf, std::string(42, ' ') + "|" + std::string(38, ' '));
}

std::vector<std::string> ExportLines(const REPORT_SOURCE& s, bool textType) {
    const std::string& half = textType ? kTextHalf : kCommaHalf;
    return FileLines(s, half, std::string(33, ' ') + half + std::string(38, ' '));
}

}  // namespace spdoutord
