// The market by order window's report: its grids as text lines, laid out for
// the print view, an export file and the clipboard.
#include <cstdio>

#include "depth/CMBO.h"
#include "depth/DepthReport.h"
#include "depth/TextIds.h"
#include "platform/display/Clipboard.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "printing/CPrintView.h"
#include "ui/CGridCtrl.h"
#include "ui/ListExport.h"

namespace {

const std::string kTitle = "MARKET  BY  ORDER  REPORT";
const std::string kEnd = "End of MARKET  BY  ORDER  REPORT";
const std::string kPad47(47, ' ');

// n must not be negative: the cast would turn -1 into a huge size and the string constructor would
// throw.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

}  // namespace

using depth::GridLines;
using depth::PairBlock;

// The buy book's pointer is tested on behalf of the whole set, so the grids have to exist
// together. Without it the result is empty, and a caller can tell that from a report, which has at
// least its title.
std::vector<std::string> CMBO::PrintLines() {
    std::vector<std::string> out;
    if (!m_pGrids[kBuyBook]) return out;
    out.push_back(kTitle);
    out.push_back(kEnd);
    // Header lines get a blank line before them and auction lines one after, so the two blocks
    // stand directly under each other with space around the pair.
    for (const std::string& line : GridLines(G(kHeader), false, Blanks(5))) {
        out.emplace_back();
        out.push_back(line);
    }
    for (const std::string& line : GridLines(G(kAuction), false, Blanks(8))) {
        out.push_back(Blanks(11) + line);
        out.emplace_back();
    }
    PairBlock(GridLines(G(kBuyBook), true, "  "), GridLines(G(kSellBook), true, "  "), "", "   |   ", 1, out);
    PairBlock(GridLines(G(kBuyTotal), false, Blanks(5)), GridLines(G(kSellTotal), false, Blanks(5)), "\t    ",
              "\t\t          |   ", 2, out);
    return out;
}

// The export's and the copy's lines: the same indents, the separators of the form.
static void BodyLines(CGridCtrl* const (&g)[6], const std::string& cell, const std::string& side,
                      std::vector<std::string>& out) {
    out.push_back(kPad47 + kTitle);
    // With one header row this adds an empty line and then the row behind 12 blanks.
    for (const std::string& line : GridLines(*g[0], false, cell)) {
        out.emplace_back();
        out.push_back(Blanks(12) + line);
    }
    for (const std::string& line : GridLines(*g[1], false, cell)) {
        out.push_back(Blanks(4) + line);
        out.emplace_back();
    }
    // The books' separator is one blank longer than the totals' below, so the copy has a blank and
    // a tab here but a bare tab there.
    PairBlock(GridLines(*g[2], true, cell), GridLines(*g[3], true, cell), "", " " + side, 1, out);
    PairBlock(GridLines(*g[4], false, cell), GridLines(*g[5], false, cell), Blanks(9), side, 2, out);
    out.emplace_back();
    out.push_back(kPad47 + kEnd);
}

std::vector<std::string> CMBO::ExportLines(const std::string& path) {
    std::vector<std::string> out;
    if (!m_pGrids[kBuyBook]) return out;
    // The path only chooses the separators; nothing is written to it here. A text file gets blanks
    // between cells and a bar between the sides, while another name gets commas for both.
    const bool txt = depth::EndsWithTxt(path);
    // BodyLines addresses these by position: 0 header, 1 auction, 2 and 3 the books, 4 and 5 the
    // totals. Another order would print the wrong grid under the wrong indent.
    CGridCtrl* const grids[6] = {&G(kHeader), &G(kAuction), &G(kBuyBook), &G(kSellBook), &G(kBuyTotal), &G(kSellTotal)};
    BodyLines(grids, txt ? Blanks(7) : "      ,", txt ? "      |      " : "      ,", out);
    return out;
}

std::vector<std::string> CMBO::CopyLines() {
    std::vector<std::string> out;
    if (!m_pGrids[kBuyBook]) return out;
    CGridCtrl* const grids[6] = {&G(kHeader), &G(kAuction), &G(kBuyBook), &G(kSellBook), &G(kBuyTotal), &G(kSellTotal)};
    // Tabs between cells and between sides let a spreadsheet split the pasted lines into columns.
    BodyLines(grids, "\t", "\t", out);
    return out;
}

