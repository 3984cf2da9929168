#include "platform/sys/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sys/FileHook.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Refuses every rename, as a file system that cannot take one would.
struct RefusedRename : platform::FileHook {
    platform::FileHookResult CopyFile(const std::string&, const std::string&, bool) override {
        return platform::FileHookResult::kNotMine;
    }
    platform::FileHookResult RenameFile(const std::string&, const std::string&) override {
        return platform::FileHookResult::kFailed;
    }
    platform::FileHookResult DeleteFile(const std::string&) override { return platform::FileHookResult::kNotMine; }
};

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp_.path + "/D/User7");
        platform::SetDriveMap({{'D', tmp_.path + "/D"}});
        std::ofstream(Disk("User7/limits.dat")) << "old";
    }
    void TearDown() override {
        platform::RegisterFileHook(nullptr);
        platform::ResetDriveMap();
    }
    std::string Disk(const std::string& rel) const { return tmp_.path + "/D/" + rel; }
    std::string Read(const std::string& rel) const {
        std::ifstream in(Disk(rel));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testsupport::TempFolder tmp_{"wholefile"};
};

TEST_F(WholeFileTest, TheNewContentTakesTheFilesPlaceAndNoTemporaryFileStays) {
    ASSERT_TRUE(platform::ReplaceWholeFile("D:\\User7\\limits.dat", "new content", 11));
    EXPECT_EQ(Read("User7/limits.dat"), "new content");
    EXPECT_FALSE(fs::exists(Disk("User7/limits.dat.tmp")));
    // A file not there before is made; text mode writes CR LF.
    ASSERT_TRUE(platform::ReplaceWholeFile(
        "D:\\User7\\rows.txt", [](platform::CrtFile* f) { return platform::FPuts("a\n", f) >= 0; }, "wt"));
    EXPECT_EQ(Read("User7/rows.txt"), "a\r\n");
}

TEST_F(WholeFileTest, AStaleReadOnlyTemporaryFileIsReplaced) {
    std::ofstream(Disk("User7/limits.dat.tmp")) << "a crash's piece";
    chmod(Disk("User7/limits.dat.tmp").c_str(), 0444);
    ASSERT_TRUE(platform::ReplaceWholeFile("D:\\User7\\limits.dat", "new", 3));
    EXPECT_EQ(Read("User7/limits.dat"), "new");
    EXPECT_FALSE(fs::exists(Disk("User7/limits.dat.tmp")));
}

// Every way the new content can fail to arrive whole leaves the old file as it was.
TEST_F(WholeFileTest, AnyFailureKeepsTheOldFile) {
    EXPECT_FALSE(platform::ReplaceWholeFile("D:\\User7\\limits.dat", [](platform::CrtFile* f) {
        platform::FPuts("half", f);
        return false;  // a write that did not go through
    }));
    EXPECT_FALSE(fs::exists(Disk("User7/limits.dat.tmp")));

    fs::create_directories(Disk("User7/limits.dat.tmp"));  // nothing can be written there
    EXPECT_FALSE(platform::ReplaceWholeFile("D:\\User7\\limits.dat", "new", 3));
    fs::remove(Disk("User7/limits.dat.tmp"));

    RefusedRename refused;
    platform::RegisterFileHook(&refused);
    EXPECT_FALSE(platform::ReplaceWholeFile("D:\\User7\\limits.dat", "new", 3));
    EXPECT_FALSE(fs::exists(Disk("User7/limits.dat.tmp")));
    platform::RegisterFileHook(nullptr);

    EXPECT_FALSE(platform::ReplaceWholeFile("D:\\NoFolder\\limits.dat", "new", 3));
    EXPECT_FALSE(platform::ReplaceWholeFile("A:\\limits.dat", "new", 3));  // no such drive
    EXPECT_EQ(Read("User7/limits.dat"), "old");
}

}  // namespace
