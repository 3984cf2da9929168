// The one splitter of settings texts, the reader of their fields by index and
// the writer that ends each field with its separator.
#include <gtest/gtest.h>

#include "runtime/SplitFields.h"
#include "ui/SettingsFields.h"

namespace {

using Pieces = std::vector<std::string>;

// A text with n separators splits into n + 1 pieces, so an empty text still gives one empty piece.
// Once the limit is reached, the last piece keeps its separators: with a limit of 2,
// "9:30|17:0|1:0|f.csv" is cut at the first '|' alone.
TEST(SplitFields, KeepsEveryPieceAndTheRestPastTheMost) {
    struct Case {
        const char* text;
        // The largest number of pieces; size_t's -1 is its greatest value and so sets no practical
        // limit.
        size_t most;
        Pieces pieces;
    };
    const Case cases[] = {
        {"", static_cast<size_t>(-1), {""}},
        {"a|b", static_cast<size_t>(-1), {"a", "b"}},
        {"a|b|", static_cast<size_t>(-1), {"a", "b", ""}},
        {"|a||", static_cast<size_t>(-1), {"", "a", "", ""}},
        {"9:30|17:0|1:0|f.csv", 2, {"9:30", "17:0|1:0|f.csv"}},
        {"9:30", 2, {"9:30"}},
        {"a|b", 1, {"a|b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(runtime::SplitFields(c.text, '|', c.most), c.pieces) << c.text;
}

// kTerminated drops one empty piece after the last separator, not a run of them: "a||" splits into
// "a", "" and "" and counts 2. kSeparated counts all three.
TEST(SettingsFields, ATerminatedTextHasNoFieldAfterItsLastSeparator) {
    struct Case {
        const char* text;
        ui::SettingsFields::Ending ending;
        size_t count;
    };
    const Case cases[] = {
        {"", ui::SettingsFields::kTerminated, 0},      {"", ui::SettingsFields::kSeparated, 1},
        {"a|b|", ui::SettingsFields::kTerminated, 2},  {"a|b|", ui::SettingsFields::kSeparated, 3},
        {"a|b", ui::SettingsFields::kTerminated, 2},   {"a||", ui::SettingsFields::kTerminated, 2},
        {" |", ui::SettingsFields::kTerminated, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::SettingsFields(c.text, '|', c.ending).Count(), c.count) << c.text;
}

TEST(SettingsFields, FieldsByIndexWithTheirDefaults) {
    const ui::SettingsFields f("12|x|-3|7y| |2147483648|");
    EXPECT_EQ(f.Text(1), "x");
    EXPECT_EQ(f.Text(9, "none"), "none");
    int n = 5;
    EXPECT_TRUE(f.Number(0, n));
    EXPECT_EQ(n, 12);
    n = 5;
    // Refused in turn: no digits, digits with a letter behind them, a blank, one more than
    // INT_MAX, and an index past the last field.
    for (size_t i : {1u, 3u, 4u, 5u, 9u}) {
        EXPECT_FALSE(f.Number(i, n)) << i;
        EXPECT_EQ(n, 5) << i;  // left as it was
    }
    EXPECT_TRUE(f.Number(2, n));
    EXPECT_EQ(n, -3);
    // The leading number reads what strtol reads, 0 for none or past the range.
    EXPECT_EQ(f.LeadingNumber(3), 7);
    EXPECT_EQ(f.LeadingNumber(1), 0);
    EXPECT_EQ(f.LeadingNumber(5), 0);
    EXPECT_EQ(f.LeadingNumber(9), 0);
}

TEST(SettingsFields, RectanglesOfFourWholeNumbers) {
    struct Case {
        const char* field;
        // The bound is inclusive and holds for both signs: -100000 and 100000 pass, 100001 does
        // not.
        long bound;
        // Decides whether a comma after the fourth number ends that number or opens an empty fifth
        // field, which makes the rectangle unreadable.
        ui::SettingsFields::Ending commas;
        bool read;
    };
    const Case cases[] = {
        {"1,-2,300,40", INT_MAX, ui::SettingsFields::kTerminated, true},
        {"1,-2,300,40,", INT_MAX, ui::SettingsFields::kTerminated, true},
        {"1,-2,300,40,", INT_MAX, ui::SettingsFields::kSeparated, false},
        {"1,2,3", INT_MAX, ui::SettingsFields::kTerminated, false},
        {"1,2,3,4,5", INT_MAX, ui::SettingsFields::kTerminated, false},
        {"a,b,c,d", INT_MAX, ui::SettingsFields::kTerminated, false},
        {"1,2,3,4x", INT_MAX, ui::SettingsFields::kTerminated, false},
        {"1,2,3,100001", 100000, ui::SettingsFields::kTerminated, false},
        {"-100000,2,3,100000", 100000, ui::SettingsFields::kTerminated, true},
    };
    for (const Case& c : cases) {
        // The nines show whether a refused field has left the caller's rectangle alone.
        RECT r{9, 9, 9, 9};
        const std::string text = std::string(c.field) + "|";
        EXPECT_EQ(ui::SettingsFields(text).Rect(0, r, c.bound, c.commas), c.read) << c.field;
        if (!c.read) {
            EXPECT_EQ(r.left, 9) << c.field;
        }
    }
    RECT r{};
    ASSERT_TRUE(ui::SettingsFields("1,-2,300,40|").Rect(0, r));
    EXPECT_EQ(ui::RectText(r), "1,-2,300,40");
    EXPECT_FALSE(ui::SettingsFields("1,-2,300,40|").Rect(1, r));
}

TEST(SettingsLine, EndsEachFieldWithItsSeparatorAndReadsBack) {
    ui::SettingsLine line;
    // Add returns the line itself, so calls chain. A rectangle takes one field, with commas inside
    // it.
    line.Add(RECT{6, 144, 1030, 352}).Add(1).Add(" ").Add("").Add(-1);
    EXPECT_EQ(line.Text(), "6,144,1030,352|1| ||-1|");
    const ui::SettingsFields back(line.Text());
    // The empty text still takes a field, seen as "||", and the closing '|' does not add a sixth.
    ASSERT_EQ(back.Count(), 5u);
    EXPECT_EQ(back.Text(2), " ");
    EXPECT_EQ(back.Text(3), "");
    EXPECT_EQ(back.LeadingNumber(4), -1);
    ui::SettingsLine pairs(':');
    EXPECT_EQ(pairs.Add(9).Add(30).Text(), "9:30:");
}

}  // namespace
