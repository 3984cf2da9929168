/*
 * Turns the grid lines of one order-book page into export lines, clipboard text and print lines.
 * Export and clipboard share one body with buy and sell side by side, differing in separator,
 * title and line endings, while print lists the buy side and then the sell side. Nothing is kept
 * between calls, and the lines must arrive with their column separators in place, since only the
 * one between the sides is added here.
 */
#include "orderbook/OrderBookReport.h"
#include "ui/ListExport.h"

#include <algorithm>
#include <cctype>

namespace orderbook {

namespace {

const std::string kTitleIndent(47, ' ');

std::vector<std::string> PageBody(const PAGE_LINES& page, const std::string& side) {
    std::vector<std::string> out;
    for (const std::string& l : page.header) {
        out.emplace_back();
        out.push_back(std::string(12, ' ') + l);
    }
    // Stops at the shorter list so both indexes stay valid: five buy lines and three sell lines
    // give three joined lines.
    const size_t pairs = std::min(page.buy.size(), page.sell.size());
    for (size_t i = 0; i < pairs; ++i) {
        out.emplace_back();
        out.push_back(page.buy[i] + " " + side + page.sell[i]);
    }
    const size_t totals = std::min(page.total_buy.size(), page.total_sell.size());
    for (size_t i = 0; i < totals; ++i) {
        out.emplace_back();
        out.emplace_back();
        out.push_back(std::string(9, ' ') + page.total_buy[i] + side + page.total_sell[i]);
    }
    out.emplace_back();
    out.push_back(kTitleIndent + "End of OUTSTANDING  ORDERS  REPORT");
    return out;
}

void AddSide(std::vector<std::string>& out, const char* title, const std::vector<std::string>& orders,
             const std::vector<std::string>& totals) {
    out.emplace_back(title);
    out.emplace_back();
    for (const std::string& l : orders) {
        out.emplace_back();
        out.push_back(l);
    }
    for (const std::string& l : totals) {
        out.emplace_back();
        out.emplace_back();
        out.push_back(l);
    }
    out.emplace_back();
    out.push_back(std::string(101, '-'));
    for (int i = 0; i < 4; ++i) out.emplace_back();
}

}  // namespace

EXPORT_SEPARATORS ExportSeparators(const std::string& path) {
    return {ui::ExportSeparator(path), ui::IsTextExport(path) ? "      |      " : "      ,"};
}

// Reads only separators.side; separators.column has to be applied earlier, when the grid lines are
// taken.
std::vector<std::string> ExportLines(const PAGE_LINES& page, const EXPORT_SEPARATORS& separators) {
    std::vector<std::string> out{kTitleIndent + "OUTSTANDING  ORDERS  REPORT"};
    const std::vector<std::string> body = PageBody(page, separators.side);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::string CopyText(const PAGE_LINES& page) {
    std::string text = kTitleIndent + "OUTSTANDING  ORDER  REPORT\r\n";
    for (const std::string& l : PageBody(page, "\t")) text += l + "\r\n";
    return text;
}

std::vector<std::string> PrintLines(const PAGE_LINES& page) {
    // The title and closing line hold indexes 0 and 1 and the page's own lines follow from index
    // 2, so an entry added ahead of them moves both.
    std::vector<std::string> out{"OUTSTANDING ORDERS  REPORT", "End of OUTSTANDING ORDERS  REPORT"};
    for (const std::string& l : page.header) {
        out.emplace_back();
        out.push_back(l);
    }
    for (int i = 0; i < 4; ++i) out.emplace_back();
    AddSide(out, "BUY DATA:- ", page.buy, page.total_buy);
    AddSide(out, "SELL DATA:- ", page.sell, page.total_sell);
    return out;
}

}  // namespace orderbook
