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

}  // namespace
