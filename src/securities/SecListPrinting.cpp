/*
 * Builds the text lines of the two list reports and holds the pointer to the view that prints
 * them. Both builders put the title, closing text and column header at positions 0, 1 and 2 and
 * then add one line per row, so an empty list still gives three lines.
 */
#include "securities/SecListPrinting.h"

namespace {

// Not owned: the installed target must outlive its use, or be replaced by null first.
CSecListPrintTarget* g_PrintTarget = nullptr;

// Each column but the last padded with blanks to its width (a longer text
// stands as it is); the last appended as it stands.
std::string Columns(const std::vector<std::string>& texts, const std::vector<size_t>& widths) {
    std::string line;
    for (size_t i = 0; i < texts.size(); ++i) {
        line += texts[i];
        // The size test guards the unsigned subtraction. "N" at width 6 gets five blanks; a text
        // over its width pushes the rest of the line right.
        if (i < widths.size() && texts[i].size() < widths[i]) line.append(widths[i] - texts[i].size(), ' ');
    }
    return line;
}

}  // namespace

void SetSecListPrintTarget(CSecListPrintTarget* target) { g_PrintTarget = target; }
CSecListPrintTarget* GetSecListPrintTarget() { return g_PrintTarget; }

namespace seclist {

std::vector<std::string> ContractListLines(const std::vector<SecListRow>& rows) {
    std::vector<std::string> lines = {" Security List Print Info", "End of Report",
                                      std::string("Mkt   ") + "Instr       " + "Symbol          " + "Ser     " +
                                          "Exp Date         " + "Str Price     " + "Opt     " + "Security Name     "};
    // Equal to the lengths of the header pieces above, so change both together; the eighth text
    // has no width and ends the line.
    const std::vector<size_t> widths = {6, 12, 16, 8, 17, 14, 8};
    for (const SecListRow& r : rows)
        lines.push_back(Columns({r.texts[0], r.texts[1], r.texts[2], r.texts[3], r.texts[4], r.texts[5], r.texts[6],
                                 r.texts[7]},
                                widths));
    return lines;
}

std::vector<std::string> PortfolioListLines(const std::vector<SecListRow>& rows, const std::string& name) {
    std::vector<std::string> lines = {" Portfolio List Print Info" + std::string(16, ' ') + "     PORTFOLIO : " + name,
                                      "End of Report",
                                      std::string("Mkt       ") + "Instr           " + "Symbol              " +
                                          "Ser         " + "Exp Date             " + "Str Price         " + "Opt    "};
    // Six widths for seven texts, again matching the header pieces: the strike column starts at
    // 10+16+20+12+21 = 79.
    const std::vector<size_t> widths = {10, 16, 20, 12, 21, 18};
    for (const SecListRow& r : rows)
        lines.push_back(
            Columns({r.texts[0], r.texts[1], r.texts[2], r.texts[3], r.texts[4], r.texts[5], r.texts[6]}, widths));
    return lines;
}

}  // namespace seclist
