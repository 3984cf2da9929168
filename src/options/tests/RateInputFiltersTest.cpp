// The typing filters of the rate and volatility edits, as the edits run them
// after each character, and the reading of typed values into stored units.
#include <gtest/gtest.h>

#include <string>

#include "options/RateInputFilters.h"
#include "options/SettingsText.h"

namespace {

using options::EditText;

// Types each character at the caret and runs the filter after it, as an
// edit does on every change.
std::string Typed(const std::string& keys, EditText (*filter)(const EditText&)) {
    EditText e;
    for (char c : keys) {
        e.text.insert(static_cast<size_t>(e.caret), 1, c);
        ++e.caret;
        e = filter(e);
    }
    return e.text;
}

TEST(RateInputFilter, KeepsTwoDigitsEachSideOfOnePoint) {
    struct Case {
        const char* keys;
        const char* kept;
    };
    const Case cases[] = {
        {"123", "12"},      {"6.505", "6.50"}, {"6.5.", "6.5"}, {".5", ".5"},   {"12.34", "12.34"},
        {"1a2", "12"},      {"-7", "7"},       {"..", "."},     {"6.50", "6.50"}, {"12.", "12."},
    };
    for (const Case& c : cases) EXPECT_EQ(Typed(c.keys, options::FilterRateInput), c.kept) << c.keys;
}

TEST(RateInputFilter, PutsTheCaretBackWhereTheRefusedCharacterWas) {
    // A letter typed between the digits goes; the caret is set where it was.
    EXPECT_EQ(options::FilterRateInput({"1x2", 2}), (EditText{"12", 2}));
    // An untouched text keeps its caret.
    EXPECT_EQ(options::FilterRateInput({"12", 1}), (EditText{"12", 1}));
}

TEST(VolatilityInputFilter, KeepsThreeDigitsBeforeThePointAndFourAfter) {
    struct Case {
        const char* keys;
        const char* kept;
    };
    const Case cases[] = {
        {"1234", "123"}, {"12.3456", "12.3456"}, {"12.34567", "12.3456"}, {"1.2.3", "1.23"},
        {"7a5", "75"},   {"123.4", "123.4"},     {".00015", ".0001"},
    };
    for (const Case& c : cases) EXPECT_EQ(Typed(c.keys, options::FilterVolatilityInput), c.kept) << c.keys;
}

TEST(VolatilityInputFilter, APastedTextIsCutToItsDecimalsWithTheCaretAtTheEnd) {
    struct Case {
        const char* pasted;
        const char* kept;
    };
    const Case cases[] = {
        {"12.34567", "12.3456"}, {"1234", "123"}, {"12x.5", "12.5"}, {"9.9.99999", "9.9999"}, {"abc", ""},
    };
    for (const Case& c : cases) {
        const EditText kept = options::FilterVolatilityInput({c.pasted, 0});
        EXPECT_EQ(kept.text, c.kept) << c.pasted;
        EXPECT_EQ(kept.caret, static_cast<int>(kept.text.size())) << c.pasted;
    }
}

TEST(SettingsText, TypedValuesAreTruncatedIntoStoredUnits) {
    struct Case {
        const char* text;
        int decimals;
        int32_t stored;
    };
    const Case cases[] = {
        {"12.3456", 4, 123456}, {"6.50", 2, 650}, {"6.505", 2, 650}, {"6.", 2, 600}, {".", 2, 0},
        {"", 4, 0},             {"0.001", 2, 0},  {"7.5", 4, 75000}, {".5", 2, 50}, {"99.99", 2, 9999},
    };
    for (const Case& c : cases) EXPECT_EQ(options::ScaledValue(c.text, c.decimals), c.stored) << c.text;
}

TEST(SettingsText, StoredUnitsShowWithTheirDecimals) {
    EXPECT_EQ(options::ScaledText(125000, 4), "12.5000");
    EXPECT_EQ(options::ScaledText(650, 2), "6.50");
    EXPECT_EQ(options::ScaledText(0, 4), "0.0000");
    EXPECT_EQ(options::ScaledText(5, 2), "0.05");
}

}  // namespace
