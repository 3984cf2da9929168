// The string table generator: what it writes for good files and what it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/Process.h"
#include "test-support/TempFolder.h"

namespace {

// Runs the build's collector on the given files; returns its exit code and output file.
int Generate(const testsupport::TempFolder& dir, const std::vector<std::string>& files, std::string& cpp) {
    std::vector<std::string> argv = {VRAN_STRGEN, dir.path + "/out.cpp"};
    for (const auto& f : files) argv.push_back(f);
    int code = platform::RunProcess(argv);
    std::ifstream in(dir.path + "/out.cpp", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    cpp = ss.str();
    return code;
}

std::string Write(const testsupport::TempFolder& dir, const std::string& name, const std::string& text) {
    std::string path = dir.path + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(StringTableBuild, CollectsFilesAndConvertsToWindows1252) {
    testsupport::TempFolder dir;
    std::string a = Write(dir, "a.txt", "# shell texts\n7026  \"&Help\"\n0x10 \"tab\\there \\\"q\\\" \\\\ \\x80\"\n");
    std::string b = Write(dir, "b.txt", "\n  20 \"caf\xC3\xA9 \xE2\x82\xAC\"  # trailing comment\n");
    std::string cpp;
    ASSERT_EQ(Generate(dir, {a, b}, cpp), 0);
    EXPECT_NE(cpp.find("{16u, \"tab\\011here \\\"q\\\" \\\\ \\200\"}"), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("{20u, \"caf\\351 \\200\"}"), std::string::npos) << cpp;  // e-acute and the euro sign
    EXPECT_NE(cpp.find("{7026u, \"&Help\"}"), std::string::npos) << cpp;
    EXPECT_LT(cpp.find("{16u"), cpp.find("{20u"));  // sorted by id
}

TEST(StringTableBuild, RefusesDuplicatesAndBadLines) {
    testsupport::TempFolder dir;
    std::string a = Write(dir, "a.txt", "100 \"one\"\n");
    const char* bad[] = {
        "100 \"again\"\n",          // duplicate id across files
        "70000 \"too big\"\n",
        "12 no quotes\n",
        "13 \"unterminated\n",
        "14 \"\xE2\x98\x83\"\n",    // outside code page 1252
        "15 \"bad \\q escape\"\n",
        "x1 \"bad id\"\n",
    };
    for (const char* text : bad) {
        std::string b = Write(dir, "b.txt", text);
        std::string cpp;
        EXPECT_EQ(Generate(dir, {a, b}, cpp), 1) << text;
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(StringTableBuild, WritesEachFilesNamedIdsToItsHeader) {
    testsupport::TempFolder dir;
    std::string a = Write(dir, "a.txt", "63702 kTextBuy \"BUY\"\n63703\t\"SELL\"\n0x20\tkTextTab2 \"tab\"  # note\n");
    std::string b = Write(dir, "b.txt", "61611 kTextMarketBuy \"BUY\"\n");
    std::vector<std::string> argv = {VRAN_STRGEN, dir.path + "/out.cpp", "--ids", dir.path + "/a.h", a,
                                     "--ids", dir.path + "/b.h", b};
    ASSERT_EQ(platform::RunProcess(argv), 0);
    std::string ha = ReadFile(dir.path + "/a.h");
    EXPECT_NE(ha.find("#pragma once"), std::string::npos) << ha;
    EXPECT_NE(ha.find("inline constexpr int kTextBuy = 63702;"), std::string::npos) << ha;
    EXPECT_NE(ha.find("inline constexpr int kTextTab2 = 32;"), std::string::npos) << ha;
    EXPECT_EQ(ha.find("63703"), std::string::npos) << ha;  // a line without a name is in the table only
    EXPECT_EQ(ha.find("kTextMarketBuy"), std::string::npos) << ha;
    EXPECT_NE(ReadFile(dir.path + "/b.h").find("inline constexpr int kTextMarketBuy = 61611;"), std::string::npos);
    std::string cpp = ReadFile(dir.path + "/out.cpp");
    EXPECT_NE(cpp.find("{63702u, \"BUY\"}"), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("{63703u, \"SELL\"}"), std::string::npos) << cpp;
}

TEST(StringTableBuild, RefusesNamesUsedTwiceOrMalformed) {
    testsupport::TempFolder dir;
    std::string a = Write(dir, "a.txt", "100 kTextOne \"one\"\n");
    const char* bad[] = {
        "101 kTextOne \"again in the other file\"\n",
        "101 kTextTwo \"two\"\n102 kTextTwo \"twice in one file\"\n",
        "101 TextTwo \"no k\"\n",
        "101 kTexttwo \"no capital after kText\"\n",
        "101 kText \"nothing after kText\"\n",
        "101 kText_Two \"underscore\"\n",
        "101 kTextTwo kTextThree \"two names\"\n",
        "101 kTextTwo\n",
    };
    for (const char* text : bad) {
        std::string b = Write(dir, "b.txt", text);
        std::vector<std::string> argv = {VRAN_STRGEN, dir.path + "/out.cpp", "--ids", dir.path + "/a.h", a,
                                         "--ids", dir.path + "/b.h", b};
        EXPECT_EQ(platform::RunProcess(argv), 1) << text;
    }
}

}  // namespace
