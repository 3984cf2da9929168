#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

using Strings = std::vector<std::string>;

TEST(CharacterClasses, AsciiOnlyAndSafeForAnyCode) {
    EXPECT_TRUE(CUtility::IsDigit('0') && CUtility::IsDigit('9'));
    EXPECT_FALSE(CUtility::IsDigit('a') || CUtility::IsDigit(0xB2));
    EXPECT_TRUE(CUtility::IsAlpha('z') && CUtility::IsAlpha('A'));
    EXPECT_FALSE(CUtility::IsAlpha('1') || CUtility::IsAlpha(0xE9));
    EXPECT_TRUE(CUtility::IsAlphaNumeric('7') && !CUtility::IsAlphaNumeric('_'));
    EXPECT_TRUE(CUtility::IsUpper('Q') && !CUtility::IsUpper('q'));
    EXPECT_TRUE(CUtility::IsGraph('!') && !CUtility::IsGraph(' '));
    EXPECT_TRUE(CUtility::IsSpace('\t') && !CUtility::IsSpace('x'));
    for (int c : {-1, -200, 256, 100000}) {
        EXPECT_EQ(CUtility::IsGraph(c), 0);
        EXPECT_EQ(CUtility::IsSpace(c), 0);
    }
}

TEST(Trimming, CutsBlanksOnlyAtTheirEnd) {
    struct Case {
        const char* in;
        const char* right;
        const char* left;
    };
    const Case cases[] = {
        {"ABC  ", "ABC", "ABC  "}, {"     ", "", ""}, {"A B  ", "A B", "A B  "}, {"  AB ", "  AB", "AB "},
        {"", "", ""},           {"\tA\t", "\tA\t", "\tA\t"},
    };
    for (const auto& c : cases) {
        char buf[16];
        std::strcpy(buf, c.in);
        CUtility::TrimRight(buf);
        EXPECT_STREQ(buf, c.right) << c.in;
        std::strcpy(buf, c.in);
        CUtility::TrimLeft(buf);
        EXPECT_STREQ(buf, c.left) << c.in;
        std::string s = c.in;
        CUtility::TrimRightStr(s);
        EXPECT_EQ(s, c.right);
        s = c.in;
        CUtility::TrimRightCopy(s);
        EXPECT_EQ(s, c.right);
    }
    CUtility::TrimRight(nullptr);
    CUtility::TrimLeft(nullptr);
}

TEST(Padding, StaysBelowOneHundredCharacters) {
    char buf[128] = "ABC";
    EXPECT_EQ(CUtility::PadLeftText(buf, 2), 1);
    EXPECT_STREQ(buf, "  ABC");
    EXPECT_EQ(CUtility::PadLeftText(buf, 95), 0);  // 100 characters: refused, untouched
    EXPECT_STREQ(buf, "  ABC");
    EXPECT_EQ(CUtility::PadLeftText(buf, -1), 0);
    EXPECT_EQ(CUtility::PadLeftText(buf, 94), 1);
    EXPECT_EQ(std::strlen(buf), 99u);

    std::string s;
    CUtility::Spaces(s, 3);
    CUtility::Zeros(s, 2);
    CUtility::AppendZeros(s, 4, 6);
    CUtility::AppendZeros(s, 6, 4);
    EXPECT_EQ(s, "   0000");
    for (int n : {100, 1000, -5}) {
        CUtility::Spaces(s, n);
        CUtility::Zeros(s, n);
    }
    EXPECT_EQ(s, "   0000");
    s = "X";
    CUtility::PadLeft(s, 2);
    CUtility::PadLeft(s, -3);
    EXPECT_EQ(s, "  X");
}

TEST(PadRightText, EndsTheTextWithNBlanks) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"ABC", "ABC "}, {"ABC   ", "ABC "}, {"ABC ", "ABC "}, {"", " "}};
    for (const auto& c : cases) {
        char buf[128];
        std::strcpy(buf, c.in);
        EXPECT_EQ(CUtility::PadRightText(buf, 1), 1);
        EXPECT_STREQ(buf, c.out) << '"' << c.in << '"';
    }
    char full[128];
    std::memset(full, 'x', 99);
    full[99] = '\0';
    EXPECT_EQ(CUtility::PadRightText(full, 1), 0);  // would reach 100
    EXPECT_EQ(std::strlen(full), 99u);
}

TEST(FixedTexts, BlankTestsCutsAndComparisons) {
    EXPECT_EQ(CUtility::IsBlankText("   x", 3), 1);
    EXPECT_EQ(CUtility::IsBlankText("   x", 4), 0);
    EXPECT_EQ(CUtility::IsBlankText("  ", 10), 0);  // stops at the end of the text
    char cut[] = "AB CD";
    EXPECT_EQ(CUtility::CutAtBlank(cut, 5), 2);
    EXPECT_STREQ(cut, "AB");
    char none[] = "ABCD";
    EXPECT_EQ(CUtility::CutAtBlank(none, 3), 3);
    EXPECT_EQ(CUtility::CutAtBlank(none, 50), 50);  // no blank before the NUL
    EXPECT_STREQ(none, "ABCD");
    EXPECT_EQ(CUtility::GetTextLength(std::string("ab\0cd", 5)), 2);
    char seven[] = "05JAN2009   ";
    EXPECT_EQ(CUtility::LastSevenChars(seven), "JAN2009");
    EXPECT_STREQ(seven, "05JAN2009");
    EXPECT_EQ(CUtility::CompareTrimmed("AB   ", "AB"), 0);
    EXPECT_EQ(CUtility::CompareTrimmed("ABCDEFGH", "ABCDE"), 0);  // five characters at most
    EXPECT_LT(CUtility::CompareTrimmed("AA", "AB"), 0);
    EXPECT_EQ(CUtility::CompareTrimmed(nullptr, ""), 0);
    std::string d = "a1-b2 c3";
    CUtility::KeepDigits(d);
    EXPECT_EQ(d, "123");
    EXPECT_EQ(CUtility::CountChar("a,b,,c", ','), 3);
    EXPECT_EQ(CUtility::ToCString("abc", 7), "abc");
    EXPECT_EQ(CUtility::ToCString(nullptr, 0), "");
}

TEST(MatchKeyword, IgnoresCaseAndTakesTheStoredText) {
    platform::AddTestString(64001, "Day");
    std::string s = "DAY";
    EXPECT_EQ(CUtility::MatchKeyword(s, 64001), 1);
    EXPECT_EQ(s, "Day");
    s = "days";
    EXPECT_EQ(CUtility::MatchKeyword(s, 64001), 0);
    EXPECT_EQ(s, "days");
    s = "";
    EXPECT_EQ(CUtility::MatchKeyword(s, 64001), 1);
    s = "x";
    EXPECT_EQ(CUtility::MatchKeyword(s, 64999), 0);  // no such text
    platform::ClearTestStrings();
}

TEST(SplitCsvFields, NeverReturnsThePieceAfterTheLastDelimiter) {
    struct Case {
        int index;
        const char* text;
        int result;
        const char* field;
    };
    const Case cases[] = {
        {2, "a,b,c,", 1, "c"}, {2, "a,b,c", 0, ""}, {0, "a,b", 1, "a"},  {1, "a,,c,", 0, ""},
        {5, "a,b,", 0, ""},    {-1, "a,b,", 0, ""}, {0, "", 0, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(CUtility::SplitCsvFields(c.index, c.text, out, ','), c.result) << c.text << " " << c.index;
        EXPECT_EQ(out, c.field) << c.text;
    }
    std::string out;
    EXPECT_EQ(CUtility::SplitCsvFields(0, nullptr, out, ','), 0);
}

TEST(SplitLists, PiecesAndTheRest) {
    Strings a = {"old"};
    CUtility::SplitCommas("a,,b,", a);
    EXPECT_EQ(a, (Strings{"a", "", "b"}));
    CUtility::SplitCommas("a,b\n", a);
    EXPECT_EQ(a, (Strings{"a", "b\n"}));
    CUtility::SplitCommasLine("a,b\n", a);
    EXPECT_EQ(a, (Strings{"a", "b"}));
    CUtility::SplitCommasLine("a,\n", a);
    EXPECT_EQ(a, (Strings{"a", ""}));
    CUtility::SplitCommasLine("", a);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(CUtility::JoinWithCommas({"x", "y", "z"}), "x,y,z");
    EXPECT_EQ(CUtility::JoinWithCommas({}), "");

    Strings t;
    EXPECT_EQ(CUtility::SplitText(t, "a|b|c\r\n", '|'), 1);
    EXPECT_EQ(t, (Strings{"a", "b", "c"}));
    t.clear();
    EXPECT_EQ(CUtility::SplitText(t, "abc", '|'), 0);  // one piece and no empty one
    t.clear();
    EXPECT_EQ(CUtility::SplitText(t, "||x", '|'), 0);   // two empty pieces and the rest
    t.clear();
    EXPECT_EQ(CUtility::SplitText(t, "\r\n", '|'), 0);
    EXPECT_TRUE(t.empty());

    std::string before, after;
    CUtility::SplitAtPoint(before, after, "12.50");
    EXPECT_EQ(before, "12");
    EXPECT_EQ(after, "50");
    CUtility::SplitAtPoint(before, after, "1250");
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "1250");
    std::string j;
    CUtility::JoinLongs(12, -3, j);
    EXPECT_EQ(j, "12-3");
    CUtility::MakeFileName("report", "txt", j);
    EXPECT_EQ(j, "report.txt");
}

TEST(PackedStrings, RoundTripWithinTheBuffer) {
    const Strings in = {"ab", "", "cde"};
    EXPECT_EQ(CUtility::PackedStringsSize(in, 3), 8);
    EXPECT_EQ(CUtility::PackedStringsSize(in, 10), 8);  // a count beyond the array counts what is there
    EXPECT_EQ(CUtility::PackedStringsSize(in, -2), 0);
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(CUtility::PackStrings(in, buf, 3, sizeof buf), 8);
    EXPECT_EQ(std::memcmp(buf, "ab\0\0cde\0#", 9), 0);
    Strings out = {"stale"};
    EXPECT_EQ(CUtility::UnpackStrings(out, buf, 3, 8), 8);
    EXPECT_EQ(out, in);

    // A small buffer takes only the texts that fit whole.
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(CUtility::PackStrings(in, buf, 3, 5), 4);
    EXPECT_EQ(buf[4], '#');
    // A count beyond the texts, or a text without its NUL, stops the unpacking.
    EXPECT_EQ(CUtility::UnpackStrings(out, "ab\0cd", 5, 5), 3);
    EXPECT_EQ(out, (Strings{"ab"}));
    EXPECT_EQ(CUtility::UnpackStrings(out, "ab\0", 9, 3), 3);
    EXPECT_EQ(CUtility::UnpackStrings(out, nullptr, 1, 0), 0);
}
