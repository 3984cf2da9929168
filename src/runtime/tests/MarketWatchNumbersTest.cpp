#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"

namespace {

// Sets both arrays from (number, value, name) rows.
struct Row {
    int32_t number, value;
    const char* name;
};
void SetList(const std::vector<Row>& rows) {
    MarketWatchEntries.clear();
    MarketWatchNames.clear();
    for (const auto& r : rows) {
        MarketWatchEntries.push_back({r.number, r.value});
        MarketWatchNames.push_back(r.name);
    }
}

class MarketWatchNumbersTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = {MarketWatchEntries, MarketWatchNames}; }
    void TearDown() override {
        MarketWatchEntries = saved_.first;
        MarketWatchNames = saved_.second;
    }
    std::pair<std::vector<MARKET_WATCH_ENTRY>, std::vector<std::string>> saved_;
};

TEST_F(MarketWatchNumbersTest, StartsWithFiveFreeSlots) {
    ASSERT_EQ(MarketWatchEntries.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(MarketWatchEntries[i][0], 0);
        EXPECT_EQ(MarketWatchEntries[i][1], -1);
        EXPECT_EQ(MarketWatchNames[i], "");
    }
}

TEST_F(MarketWatchNumbersTest, AddingTakesFreeSlotsAndUnusedNumbers) {
    SetList({{1, 10, "MW1"}, {3, 30, "MW3"}, {0, -1, ""}, {0, -1, ""}});
    EXPECT_EQ(CUtility::GetFirstFreeMarketWatchSlot(), 2);
    EXPECT_EQ(CUtility::GetUnusedMarketWatchNumber(), 2);
    EXPECT_EQ(CUtility::AddMarketWatch("", -1), 2);
    EXPECT_EQ(MarketWatchEntries[2], (MARKET_WATCH_ENTRY{2, 0}));
    EXPECT_EQ(MarketWatchNames[2], "MW2");
    EXPECT_EQ(CUtility::AddMarketWatch("", 7), 4);
    EXPECT_EQ(MarketWatchEntries[3][1], 7);
    // The end of a list of four: a fifth entry is appended.
    EXPECT_EQ(CUtility::AddMarketWatch("", 0), 5);
    EXPECT_EQ(MarketWatchEntries.size(), 5u);
    // All five in use.
    const auto before = MarketWatchEntries;
    EXPECT_EQ(CUtility::AddMarketWatch("", 0), 100);
    EXPECT_EQ(MarketWatchEntries, before);

    SetList({{1, 0, "MW1"}, {-2, 0, "Rates"}, {0, -1, ""}});
    EXPECT_EQ(CUtility::GetUnusedMarketWatchNumber(), 3);  // a closed 2 keeps its number
    EXPECT_EQ(CUtility::AddMarketWatch("rATES", 0), 2);    // reopened by name, any case
    EXPECT_EQ(MarketWatchEntries[1][0], 2);
    EXPECT_EQ(CUtility::AddMarketWatch("Nothing", 0), -1);
}

TEST_F(MarketWatchNumbersTest, EntriesCloseRemoveRenameAndCount) {
    SetList({{1, 600, "MW1"}, {2, 20, "MW2"}, {4, 40, "Mine"}, {0, -1, ""}, {0, -1, ""}});
    EXPECT_EQ(CUtility::GetMarketWatchValue(1), 0);  // above 500
    EXPECT_EQ(CUtility::GetMarketWatchValue(2), 20);
    EXPECT_EQ(CUtility::GetMarketWatchValue(3), -1);
    std::string name;
    EXPECT_EQ(CUtility::GetMarketWatchName(4, name), 1);
    EXPECT_EQ(name, "Mine");
    EXPECT_EQ(CUtility::GetMarketWatchName(5, name), 0);
    EXPECT_EQ(CUtility::FindMarketWatchNumber(-4), 2);

    EXPECT_EQ(CUtility::SetMarketWatchEntry(-2, 0), 1);  // closed, keeps its slot
    EXPECT_EQ(MarketWatchEntries[1][0], -2);
    EXPECT_EQ(CUtility::CountMarketWatches(), 3);
    std::vector<int> numbers;
    EXPECT_EQ(CUtility::GetOpenMarketWatchNumbers(numbers), 2);
    EXPECT_EQ(numbers, (std::vector<int>{1, 4}));
    EXPECT_EQ(CUtility::GetFreeMarketWatchNumbers(numbers), 3);
    EXPECT_EQ(numbers, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(CUtility::GetClosedMarketWatchNumbers(numbers, MarketWatchEntries), 1);
    EXPECT_EQ(numbers, (std::vector<int>{-2}));

    EXPECT_EQ(CUtility::RenameMarketWatch(1, "Mine"), 0);  // another entry's name
    EXPECT_EQ(MarketWatchNames[0], "MW1");
    EXPECT_EQ(CUtility::RenameMarketWatch(4, "Mine"), 1);  // its own name again
    EXPECT_EQ(CUtility::RenameMarketWatch(3, "X"), 0);

    EXPECT_EQ(CUtility::SetMarketWatchEntry(1, -1), 1);  // removed; the later entries move up
    EXPECT_EQ(MarketWatchEntries.size(), 4u);
    EXPECT_EQ(MarketWatchEntries[0][0], -2);
    EXPECT_EQ(MarketWatchNames[1], "Mine");
    EXPECT_EQ(CUtility::SetMarketWatchEntry(4, 99), 1);
    EXPECT_EQ(MarketWatchEntries[1][1], 99);
    EXPECT_EQ(CUtility::SetMarketWatchEntry(5, 1), 0);
    EXPECT_EQ(CUtility::GetPaneNumberAt(0), 2);
}

TEST_F(MarketWatchNumbersTest, DefinitionRowsWithinTheirBounds) {
    SetList({{1, 0, "MW1"}, {2, 0, "MW2"}, {0, -1, ""}});
    struct Case {
        int16_t s0, s1;
        int32_t l0, l1, l2, l3;
        int valid;
    };
    const Case cases[] = {
        {2, 500, 1001, 1, 0, 3, 1},   // first short equal to the count of market watches
        {3, 0, 1001, 1, 0, 0, 0},     {-1, 0, 1001, 1, 0, 0, 0},
        {0, 501, 1001, 1, 0, 0, 0},   {0, -1, 1001, 1, 0, 0, 0},
        {0, 0, 1001, 0, 0, 0, 0},     {0, 0, 1001, 8, 0, 0, 0},
        {0, 0, 1001, 0x10007, 0, 0, 1},  // only the low 16 bits are the row type
        {0, 0, 0, 1, 0, 0, 0},        {0, 0, 1001, 1, -1, 0, 0},
        {0, 0, 1001, 1, 0, 4, 0},     {0, 0, 1001, 7, 5, 0, 1},
    };
    for (const auto& c : cases) {
        char row[20];
        std::memcpy(row, &c.s0, 2);
        std::memcpy(row + 2, &c.s1, 2);
        std::memcpy(row + 4, &c.l0, 4);
        std::memcpy(row + 8, &c.l1, 4);
        std::memcpy(row + 12, &c.l2, 4);
        std::memcpy(row + 16, &c.l3, 4);
        EXPECT_EQ(CUtility::IsValidMarketWatchRow(row), c.valid) << c.s0 << " " << c.s1 << " " << c.l1;
    }
    EXPECT_EQ(CUtility::IsValidMarketWatchRow(nullptr), 0);
    // After a deletion the numbers keep their gaps: a listed number above the count (even closed) is valid.
    SetList({{1, 0, "MW1"}, {-3, 0, "MW3"}, {0, -1, ""}});
    char row[20] = {};
    const int16_t watch = 3;
    const int32_t token = 1001, type = 1;
    std::memcpy(row, &watch, 2);
    std::memcpy(row + 4, &token, 4);
    std::memcpy(row + 8, &type, 4);
    EXPECT_EQ(CUtility::IsValidMarketWatchRow(row), 1);
    const int16_t unlisted = 4;
    std::memcpy(row, &unlisted, 2);
    EXPECT_EQ(CUtility::IsValidMarketWatchRow(row), 0);
}

}  // namespace
