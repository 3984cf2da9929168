#include <gtest/gtest.h>

#include "app/UserLayout.h"

using namespace userlayout;

TEST(UserLayout, PaneInfo) {
    const auto panes = ParsePaneInfo("1,0,MW1:3,0,MW3");
    ASSERT_EQ(panes.size(), 2u);
    EXPECT_EQ(panes[0].number, 1);
    EXPECT_EQ(panes[0].title, "MW1");
    EXPECT_EQ(panes[1].number, 3);
    EXPECT_EQ(panes[1].second, 0);
    EXPECT_EQ(panes[1].title, "MW3");
    EXPECT_EQ(FormatPaneInfo(panes), "1,0,MW1:3,0,MW3");
    EXPECT_TRUE(ParsePaneInfo("").empty());
    // At most five entries, read or written; a number that is not one reads 0.
    EXPECT_EQ(ParsePaneInfo("1,0,A:2,0,B:3,0,C:4,0,D:5,0,E:6,0,F").size(), 5u);
    std::vector<PANE_ENTRY> many;
    for (int i = 1; i <= 7; ++i) many.push_back({i, 0, "P" + std::to_string(i)});
    EXPECT_EQ(FormatPaneInfo(many), "1,0,P1:2,0,P2:3,0,P3:4,0,P4:5,0,P5");
    EXPECT_EQ(ParsePaneInfo("x,y,T")[0].number, 0);
    EXPECT_EQ(ParsePaneInfo("7")[0].title, "");
    EXPECT_EQ(FormatPaneInfo({{1, 0, "A"}, {0, 0, "gap"}, {3, 0, "C"}}), "1,0,A");
}

TEST(UserLayout, ToolButtonsRoundTrip) {
    std::vector<TOOL_ITEM> bar = {{7002}, {0}, {0}, {32771, true}, {7008}, {0}};
    const std::string text = FormatToolButtons(bar);
    EXPECT_EQ(text, "7002,0,-32771,7008,0");  // two separators as one 0, the last item kept

    std::vector<TOOL_ITEM> fresh = {{7008}, {32771}, {0}, {7002}};
    ApplyToolButtons("7002,0,-32771,99999,abc", fresh);
    ASSERT_EQ(fresh.size(), 4u);
    EXPECT_EQ(fresh[0].id, 7002);
    EXPECT_EQ(fresh[2].id, 32771);
    EXPECT_TRUE(fresh[2].hidden);
    EXPECT_FALSE(fresh[0].hidden);
}

TEST(UserLayout, ScaleFactors) {
    struct C {
        int size;
        const char* stored;
        int fallback;
        float scale;
    };
    const C cases[] = {{1024, "", 800, 1.28f}, {768, "", 600, 1.28f}, {1024, "1280", 800, 0.8f},
                       {1024, "0", 800, 1.28f}, {1024, "-5", 800, 1.28f}, {600, "abc", 600, 1.0f}};
    for (const C& c : cases) EXPECT_FLOAT_EQ(ScaleFor(c.size, c.stored, c.fallback), c.scale) << c.stored;
}
