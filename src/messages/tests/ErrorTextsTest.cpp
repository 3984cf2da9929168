/*
 * Checks the formatter's text tables and its wrapping of long texts. The table test compares
 * sizes, sample entries and absent codes; the wrapping test gives FormatWrapped a fresh record for
 * each case and looks at the resulting lines, tabs included.
 */
#include "FormatterFixture.h"

using namespace fmttest;

namespace {

TEST_F(FormatterTest, ErrorAndReasonTexts) {
    const CTextMap& e = fmt_->GetErrorTexts();
    EXPECT_EQ(e.size(), 173u);
    struct Case { int code; const char* text; };
    const Case kCases[] = {
        {16017, "Cambio en el internio. Por favor revise los campos."},
        {16501, "Invalid ExPl "},
        {16583, "can't be the  Broker ID."},
        {16556, "Quantity Less Than Minimum Lot Size."},
        {16557, "Quantity Less Than Minimum Lot Size."},
        {16793, "Order entered has invalid data"},
        {16794, "Order entered has invalid data"},
        {16613, "C"},
        {16614, "F"},
        {16319, "AON attribute not allowed."},
        {16320, "MF attribute not allowed."},
    };
    for (const auto& c : kCases) {
        auto it = e.find(c.code);
        ASSERT_NE(it, e.end()) << c.code;
        EXPECT_STREQ(it->second, c.text) << c.code;
    }
    EXPECT_EQ(e.count(16001), 0u);
    // The lookup gets a copy, so it cannot change the formatter's own table.
    CTextMap copy = e;
    EXPECT_STREQ(CFOMessage::GetErrorText(copy, 16001), "");  // an absent code reads empty
    const CTextMap& n = fmt_->GetEnumTexts();
    EXPECT_EQ(n.size(), 19u);
    EXPECT_STREQ(n.at(6), "BROKER");
    EXPECT_STREQ(n.at(7), "BROKER");
    EXPECT_STREQ(n.at(35), "Normal market is in postclose -");
    EXPECT_EQ(n.count(16), 0u);
}

struct Wrapped {
    int16_t lineCount = 0;
    MSG_AREA_RECORD record{};
};

TEST_F(FormatterTest, WrappingLongTexts) {
    auto wrap = [&](const std::string& text, bool continuation, const char* prefix = "P") {
        Wrapped w;
        std::memset(&w.record, 0, sizeof w.record);
        std::strcpy(w.record.lines[0], prefix);
        // The prefix already occupies the first line, so the count starts at 1.
        w.lineCount = 1;
        fmt_->FormatWrapped(text.c_str(), w.record.lines[0], int16_t(text.size()), 0, &w.lineCount, continuation);
        return w;
    };
    const std::string hundred(100, 'a');
    Wrapped w = wrap(hundred, false);
    EXPECT_EQ(w.lineCount, 2);
    // With no blank to break at, the cut falls after 80 characters; the other 20 go behind two
    // tabs.
    EXPECT_EQ(std::string(w.record.lines[0]), "P" + std::string(80, 'a') + "\t");
    EXPECT_EQ(std::string(w.record.lines[1]), "\t\t" + std::string(20, 'a') + "\t");

    std::string blank(200, 'b');
    blank[75] = ' ';
    w = wrap(blank, false);
    // The blank at index 75 moves the break forward: the first line takes characters 0 to 75,
    // blank included.
    EXPECT_EQ(std::string(w.record.lines[0]), "P" + blank.substr(0, 76) + "\t");
    EXPECT_EQ(std::string(w.record.lines[1]).substr(0, 3), "\t\tb");

    // With continuation set, a tab separates prefix and text; the trailing blanks are dropped.
    w = wrap("short text  ", true);
    EXPECT_EQ(w.lineCount, 1);
    EXPECT_EQ(std::string(w.record.lines[0]), "P\tshort text\t");

    // 500 characters would need seven lines of 80; the record's four take 320 and the rest is
    // dropped.
    w = wrap(std::string(500, 'c'), false);
    EXPECT_EQ(w.lineCount, 4);
    for (int i = 0; i < 4; ++i) EXPECT_LE(std::strlen(w.record.lines[i]), kMsgLineChars);
    EXPECT_EQ(std::string(w.record.lines[3]), "\t\t" + std::string(80, 'c') + "\t");

    // A text of only blanks, tabs and newlines adds nothing, not even the closing tab.
    w = wrap("   \t\n", false);
    EXPECT_EQ(std::string(w.record.lines[0]), "P");
}

}  // namespace
