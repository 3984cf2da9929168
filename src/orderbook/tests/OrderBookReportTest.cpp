// The order book page as export, clipboard and print lines.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "orderbook/OrderBookReport.h"

namespace {

using orderbook::PAGE_LINES;

// The first line of either side is its heading, so this is two buys against one sell.
PAGE_LINES Page() {
    PAGE_LINES p;
    p.header = {"NORMAL\t\tFUTCUR"};
    p.buy = {"Book Qty", "RL   10", "RL   20"};
    p.sell = {"Book Qty", "RL    5"};  // fewer sell lines: pairs end with them
    p.total_buy = {"Total Buy 30"};
    p.total_sell = {"Total Sell 5"};
    return p;
}

// The last extension decides, in either case: "a.csv.txt" gets the text layout of spaces and a
// bar. Other names, even one without an extension like "x", get commas.
TEST(OrderBookReport, SeparatorsFollowTheChosenExtension) {
    struct Case {
        const char* path;
        std::string column, side;
    } cases[] = {
        {"/tmp/a.TXT", std::string(7, ' '), "      |      "},
        {"/tmp/a.csv.txt", std::string(7, ' '), "      |      "},
        {"/tmp/a.csv", "      ,", "      ,"},
        {"x", "      ,", "      ,"},
    };
    for (const Case& c : cases) {
        const orderbook::EXPORT_SEPARATORS s = orderbook::ExportSeparators(c.path);
        EXPECT_EQ(s.column, c.column) << c.path;
        EXPECT_EQ(s.side, c.side) << c.path;
    }
}

// The heading and the first order are paired, each pair followed by a blank line. The second buy,
// "RL   20", has no sell line beside it and is left out, while the totals still follow.
TEST(OrderBookReport, ExportPairsTheSidesAndEndsWithTheEndLine) {
    const std::string side = "      |      ";
    const std::vector<std::string> expected = {
        std::string(47, ' ') + "OUTSTANDING  ORDERS  REPORT",
        "",
        std::string(12, ' ') + "NORMAL\t\tFUTCUR",
        "",
        "Book Qty " + side + "Book Qty",
        "",
        "RL   10 " + side + "RL    5",
        "",
        "",
        std::string(9, ' ') + "Total Buy 30" + side + "Total Sell 5",
        "",
        std::string(47, ' ') + "End of OUTSTANDING  ORDERS  REPORT",
    };
    EXPECT_EQ(orderbook::ExportLines(Page(), {std::string(7, ' '), side}), expected);
}

// The opening title says ORDER and the end line ORDERS, so both are checked in full. Comparing
// rfind from position 0 with 0 tests that the text starts with the title.
TEST(OrderBookReport, CopyUsesTabsAndItsOwnTitle) {
    const std::string text = orderbook::CopyText(Page());
    EXPECT_EQ(text.rfind(std::string(47, ' ') + "OUTSTANDING  ORDER  REPORT\r\n", 0), 0u);
    EXPECT_NE(text.find("RL   10 \tRL    5\r\n"), std::string::npos);
    const std::string end = std::string(47, ' ') + "End of OUTSTANDING  ORDERS  REPORT\r\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST(OrderBookReport, PrintLinesBeginWithTheTitlesAndGiveEachSideItsBlock) {
    const std::vector<std::string> lines = orderbook::PrintLines(Page());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "OUTSTANDING ORDERS  REPORT");
    // In print the end line stands second, directly after the title, not at the bottom.
    EXPECT_EQ(lines[1], "End of OUTSTANDING ORDERS  REPORT");
    // Printing gives the sides separate blocks, so "RL   20" appears here although the paired
    // export drops it.
    const std::vector<std::string> buyBlock = {"BUY DATA:- ", "", "", "Book Qty", "", "RL   10", "", "RL   20",
                                               "", "", "Total Buy 30", "", std::string(101, '-'), "", "", "", ""};
    const auto at = std::find(lines.begin(), lines.end(), "BUY DATA:- ");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(buyBlock.size())), buyBlock);
    // The buy block has 17 lines. The sell block has one order fewer, which saves that line and
    // the blank after it: 17 - 2 = 15, so it must be the last thing printed.
    EXPECT_EQ(lines.end()[-15], "SELL DATA:- ");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(101, '-')), 2);
}

}  // namespace
