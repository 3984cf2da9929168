// The market by price window's report: its grids as text lines, laid out for
// the clipboard, the print view and an export file.
#include <cstdio>
#include <memory>

#include "depth/CMBP.h"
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

// The blanks between the words are part of the heading and are printed as they stand.
const std::string kTitle = "MARKET  BY  PRICE  REPORT";
const std::string kEnd = "End of MARKET  BY  PRICE  REPORT";
const std::string kPad47(47, ' ');

// The count must not be negative: the cast would turn it into a huge size and the string's
// constructor would throw.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

}  // namespace

using depth::GridLines;
using depth::PairBlock;

// Blocks A and B: the header rows in two pairs, the same in every form.
static void HeaderBlocks(CGridCtrl& h1, CGridCtrl& h2, CGridCtrl& h3, CGridCtrl& h4, std::vector<std::string>& out) {
    PairBlock(GridLines(h1, true, "  "), GridLines(h2, true, "  "), Blanks(23), "", 0, out);
    PairBlock(GridLines(h3, true, "  "), GridLines(h4, true, "  "), Blanks(14), "\t      ", 0, out);
}

std::vector<std::string> CMBP::CopyLines() {
    std::vector<std::string> out;
    // One depth grid stands for all of them here. Before the grids exist the result is empty,
    // without even a title.
    if (!m_pGrids[kBuyDepth]) return out;
    out.push_back(kPad47 + kTitle);
    HeaderBlocks(G(kHeader1), G(kHeader2), G(kHeader3), G(kHeader4), out);
    PairBlock(GridLines(G(kBuyDepth), true, "\t"), GridLines(G(kSellDepth), true, "\t"), "", " \t", 1, out);
    // The totals are taken without the flag that the header and depth grids pass as true.
    PairBlock(GridLines(G(kBuyTotals), false, "\t"), GridLines(G(kSellTotals), false, "\t"), Blanks(9), "\t", 2, out);
    out.emplace_back();
    out.push_back(kPad47 + kEnd);
    return out;
}

std::vector<std::string> CMBP::PrintLines() {
    std::vector<std::string> out;
    if (!m_pGrids[kBuyDepth]) return out;
    out.push_back(kTitle);
    // The end line comes second, straight after the title, and not last as in the other two
    // layouts. The body starts at the third line, so a caller has to take these two from the
    // front.
    out.push_back(kEnd);
    HeaderBlocks(G(kHeader1), G(kHeader2), G(kHeader3), G(kHeader4), out);
    PairBlock(GridLines(G(kBuyDepth), true, "  "), GridLines(G(kSellDepth), true, "  "), Blanks(9), "\t|   ", 1, out);
    out.emplace_back();
    // ShowTotals fills this cell only for some instruments, and its text decides whether the
    // caption appears. The stars of an invalid cost count as text, so the caption stays for them.
    const bool carry = !G(kBuyTotals).GetCellText(0, 0).empty();
    // The 13 blanks are as wide as the caption they replace, so the total captions keep their
    // place on the line.
    const std::string cost = carry ? "Cost of Carry" : Blanks(13);
    out.push_back(Blanks(12) + cost + Blanks(5) + "Total Buy" + "                 |       " + " " + "Total Sell" + "  " +
                  cost);
    PairBlock(GridLines(G(kBuyTotals), false, "   "), GridLines(G(kSellTotals), false, "  "), Blanks(17),
              "\t\t        |     ", 1, out);
    return out;
}

std::vector<std::string> CMBP::ExportLines(const std::string& path) {
    std::vector<std::string> out;
    if (!m_pGrids[kBuyDepth]) return out;
    // The path's ending picks the separators: wide blanks and a bar for text, blanks ending in a
    // comma for other files.
    const bool txt = depth::EndsWithTxt(path);
    const std::string C = txt ? "       " : "      ,";
    const std::string J = txt ? "      |      " : "      ,";
    out.push_back(kPad47 + kTitle);
    HeaderBlocks(G(kHeader1), G(kHeader2), G(kHeader3), G(kHeader4), out);
    PairBlock(GridLines(G(kBuyDepth), true, C), GridLines(G(kSellDepth), true, C), "", " " + J, 1, out);
    // The totals use the same two separators as the depth rows, so both blocks follow the chosen
    // file form.
    PairBlock(GridLines(G(kBuyTotals), false, C), GridLines(G(kSellTotals), false, C), Blanks(9), J, 2, out);
    out.emplace_back();
    out.push_back(kPad47 + kEnd);
    return out;
}

